// How every native function reads its arguments and sets its result.
//
// Each conversion tests for a plain number first and takes the engine's
// general path (which may run valueOf/toString) only for other values.
// When that script code throws, the conversion yields its fallback and the
// exception stays pending for the calling script.
#pragma once

#include <v8.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "script/engine_versions.h"

namespace vx {

using Args = v8::FunctionCallbackInfo<v8::Value>;

// ECMAScript ToInt32 of a number: truncation, then reduction modulo 2^32.
inline int32_t double_to_int32(double d) {
  if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int32_t>(d);
  if (!std::isfinite(d)) return 0;
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// The engine's IntegerValue of a number: truncation, NaN gives 0, values
// beyond the signed 64-bit range give the nearest bound.
inline int64_t double_to_int64(double d) {
  if (d != d) return 0;
  if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

// Script code that a conversion runs (valueOf, toString, an element getter)
// may throw, and the native function then carries on with the fallback
// value. The engine must not run further script code while an exception is
// pending, so a throwing conversion's exception is held by the native call
// in progress and thrown to the calling script when the native returns (the
// last one, if several throw).
class NativeCall {
 public:
  NativeCall() : outer_(current_) { current_ = this; }
  ~NativeCall() { current_ = outer_; }
  NativeCall(const NativeCall&) = delete;
  NativeCall& operator=(const NativeCall&) = delete;

  bool threw() const { return !thrown_.IsEmpty(); }
  void throw_to_script(v8::Isolate* isolate) { isolate->ThrowException(thrown_.Get(isolate)); }

  // Runs a general conversion; its exception, if any, is held.
  template <typename Convert>
  static auto held(v8::Isolate* isolate, Convert&& convert) {
    v8::TryCatch try_catch(isolate);
    auto result = convert();
    if (try_catch.HasCaught() && !try_catch.HasTerminated()) {
      if (current_ != nullptr) {
        current_->thrown_.Reset(isolate, try_catch.Exception());
      } else {
        try_catch.ReThrow();
      }
    }
    return result;
  }

 private:
  NativeCall* outer_;
  v8::Global<v8::Value> thrown_;
  // Entry calls come from one thread at a time: no thread-local needed.
  static NativeCall* current_;
};

// Every native function is registered through this: it holds the
// exceptions of its conversions and throws the last one on return.
template <void (*native)(const v8::FunctionCallbackInfo<v8::Value>&)>
void native_entry(const v8::FunctionCallbackInfo<v8::Value>& args) {
  NativeCall call;
  native(args);
  if (call.threw()) call.throw_to_script(args.GetIsolate());
}

namespace detail {
// Small integers are tagged in the handle's slot: read them without a call.
inline bool is_small_integer(v8::Local<v8::Value> v) {
  auto slot = *reinterpret_cast<v8::internal::Address*>(*v);
  return !v8::internal::Internals::HasHeapObjectTag(slot);
}
inline int32_t small_integer(v8::Local<v8::Value> v) {
  auto slot = *reinterpret_cast<v8::internal::Address*>(*v);
  return v8::internal::Internals::SmiValue(slot);
}

// Every other number is a heap number: an object whose map says so, with
// the double right after the map. Reading both inline saves two calls into
// the engine per argument. The layout is learnt from the engine the first
// time, from two numbers it makes, and the inline read is used only when it
// gives back exactly what the engine says; otherwise the engine is asked.
struct HeapNumberLayout {
  int instance_type = -1;
  bool trusted = false;
};

V8_INLINE int instance_type_of(v8::Local<v8::Value> v) {
  return v8::internal::Internals::GetInstanceType(*reinterpret_cast<v8::internal::Address*>(*v));
}
// The double is only tagged-size aligned (4 bytes where tagged values have
// 32 bits): it is copied out, never read through a double pointer.
V8_INLINE double heap_number_value(v8::Local<v8::Value> v) {
  auto object = *reinterpret_cast<v8::internal::Address*>(*v);
  double value;
  memcpy(&value, reinterpret_cast<const void*>(object + v8::internal::kApiTaggedSize - v8::internal::kHeapObjectTag),
         sizeof value);
  return value;
}

V8_NOINLINE inline HeapNumberLayout learn_heap_number_layout(v8::Isolate* isolate) {
  HeapNumberLayout layout;
  v8::HandleScope scope(isolate);
  const double samples[] = {0.3125, -1.5e300};
  for (double sample : samples) {
    v8::Local<v8::Value> n = v8::Number::New(isolate, sample);
    if (is_small_integer(n) || !n->IsNumber() || n.As<v8::Number>()->Value() != sample) return layout;
    int type = instance_type_of(n);
    if (layout.instance_type != -1 && type != layout.instance_type) return layout;
    if (heap_number_value(n) != sample) return layout;
    layout.instance_type = type;
  }
  // No string, undefined, null, boolean or object shares the number's type.
  v8::Local<v8::Value> others[] = {v8::String::Empty(isolate), v8::Undefined(isolate), v8::True(isolate),
                                   v8::Object::New(isolate)};
  for (v8::Local<v8::Value> other : others)
    if (instance_type_of(other) == layout.instance_type) return layout;
  layout.trusted = true;
  return layout;
}

// The instance type of heap numbers once learnt; kNotLearnt before, and
// kUntrusted when the inline read did not give the engine's answers.
constexpr int kNotLearnt = -2, kUntrusted = -1;
inline int heap_number_type = kNotLearnt;

V8_NOINLINE inline bool learnt_then_number(v8::Isolate* isolate, v8::Local<v8::Value> v, double* value) {
  if (heap_number_type == kNotLearnt) {
    HeapNumberLayout layout = learn_heap_number_layout(isolate);
    heap_number_type = layout.trusted ? layout.instance_type : kUntrusted;
  }
  if (heap_number_type != kUntrusted) {
    if (instance_type_of(v) != heap_number_type) return false;
    *value = heap_number_value(v);
    return true;
  }
  if (!v->IsNumber()) return false;
  *value = v.As<v8::Number>()->Value();
  return true;
}

// The value of `v`, a heap object, if it is a number, read inline when
// possible; false for any other value (which the general path converts).
V8_INLINE bool plain_number(v8::Isolate* isolate, v8::Local<v8::Value> v, double* value) {
  if (V8_LIKELY(instance_type_of(v) == heap_number_type)) {
    *value = heap_number_value(v);
    return true;
  }
  if (V8_UNLIKELY(heap_number_type < 0)) return learnt_then_number(isolate, v, value);
  return false;
}

int32_t int32_general(v8::Isolate* isolate, v8::Local<v8::Value> v);
int64_t int64_general(v8::Isolate* isolate, v8::Local<v8::Value> v);
double number_general(v8::Isolate* isolate, v8::Local<v8::Value> v);
}  // namespace detail

V8_INLINE int32_t int32_of(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  if (detail::is_small_integer(v)) return detail::small_integer(v);
  double d;
  if (detail::plain_number(isolate, v, &d)) return double_to_int32(d);
  return detail::int32_general(isolate, v);
}

V8_INLINE double number_of(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  if (detail::is_small_integer(v)) return detail::small_integer(v);
  double d;
  if (detail::plain_number(isolate, v, &d)) return d;
  return detail::number_general(isolate, v);
}

// int32 conversion (GLint): ToInt32; 0 when valueOf throws.
V8_INLINE int32_t int32_arg(const Args& args, int i) { return int32_of(args.GetIsolate(), args[i]); }

// Integer conversion to 32 bits (GLenum, GLuint, GLbitfield, GLsizei): the
// low 32 bits of the integer value. For numbers of 2^63 or more in magnitude
// it keeps the low 32 bits of the exact integer, so it always equals int32
// conversion bit for bit.
V8_INLINE uint32_t uint32_arg(const Args& args, int i) { return static_cast<uint32_t>(int32_arg(args, i)); }

// Integer conversion at full width (byte offsets, GLintptr, GLsizeiptr).
V8_INLINE int64_t int64_arg(const Args& args, int i) {
  v8::Local<v8::Value> v = args[i];
  if (detail::is_small_integer(v)) return detail::small_integer(v);
  double d;
  if (detail::plain_number(args.GetIsolate(), v, &d)) return double_to_int64(d);
  return detail::int64_general(args.GetIsolate(), v);
}

// Number conversion: ToNumber; NaN when valueOf throws.
V8_INLINE double number_arg(const Args& args, int i) { return number_of(args.GetIsolate(), args[i]); }

// Float conversion (GLfloat, GLclampf): the number rounded to 32 bits.
V8_INLINE float float_arg(const Args& args, int i) { return static_cast<float>(number_arg(args, i)); }

// Flag conversion (GLboolean): the low 8 bits of the int32 conversion.
V8_INLINE uint8_t flag_arg(const Args& args, int i) { return static_cast<uint8_t>(int32_arg(args, i)); }

// Boolean conversion: ToBoolean, which never runs script code. true and
// false are the engine's two boolean objects: compared inline, without a call.
V8_INLINE bool boolean_arg(const Args& args, int i) {
  v8::Local<v8::Value> v = args[i];
  v8::Isolate* isolate = args.GetIsolate();
  auto slot = *reinterpret_cast<v8::internal::Address*>(*v);
  using v8::internal::Internals;
  if (slot == *Internals::GetRoot(isolate, Internals::kTrueValueRootIndex)) return true;
  if (slot == *Internals::GetRoot(isolate, Internals::kFalseValueRootIndex)) return false;
  return v->BooleanValue(isolate);
}

// String conversion: ToString, then a NUL-terminated UTF-8 copy, released
// when the object goes out of scope. get() is null when ToString threw;
// the exception is then pending for the calling script.
class Utf8Arg {
 public:
  Utf8Arg(const Args& args, int i) : Utf8Arg(args.GetIsolate(), args[i]) {}
  Utf8Arg(v8::Isolate* isolate, v8::Local<v8::Value> value);
  ~Utf8Arg();
  Utf8Arg(const Utf8Arg&) = delete;
  Utf8Arg& operator=(const Utf8Arg&) = delete;

  const char* get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }
  size_t size() const { return size_; }  // bytes before the final NUL

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  char inline_[128];
};

// The string form of `value`, or an empty handle when ToString threw. The
// exception stays pending: for use under a try-catch of the caller's own.
v8::MaybeLocal<v8::String> to_string(v8::Isolate* isolate, v8::Local<v8::Value> value);

// The same for an argument: a throwing ToString's exception is held by the
// native call (see NativeCall).
v8::MaybeLocal<v8::String> string_of_argument(v8::Isolate* isolate, v8::Local<v8::Value> value);

// int32 and number conversion of any value, for elements of plain arrays.
inline int32_t int32_of(v8::Isolate* isolate, v8::Local<v8::Value> v);
inline double number_of(v8::Isolate* isolate, v8::Local<v8::Value> v);

// UTF-8 of an engine string into a heap text (lone surrogates become U+FFFD).
char* utf8_dup(v8::Isolate* isolate, v8::Local<v8::String> s);

// Buffer contents of a view: the whole ArrayBuffer behind it, made by the
// engine if need be, so that writes land in it. Empty for anything else.
struct Bytes {
  void* data = nullptr;
  size_t length = 0;
  bool present = false;
};
Bytes view_buffer_contents(v8::Local<v8::Value> value);

// Results.
inline void set_integer(const Args& args, int32_t value) { args.GetReturnValue().Set(value); }
inline void set_boolean(const Args& args, bool value) { args.GetReturnValue().Set(value); }
void set_string(const Args& args, const char* utf8);
void set_int_pair(const Args& args, int32_t first, int32_t second);

}  // namespace vx
