// Calls into the host utility class, by the rows of services/host_methods.def:
// arguments of the row's types, method IDs looked up once, every Java
// exception contained.
#pragma once

#include <jni.h>
#include <v8.h>

#include <type_traits>

#include "host/entry_call.h"
#include "script/args.h"
#include "services/host_methods.h"

namespace vx {

// A JNI local reference, deleted when it goes out of scope.
template <typename T>
class LocalRef {
 public:
  LocalRef() = default;
  explicit LocalRef(T ref) : ref_(ref) {}
  LocalRef(LocalRef&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
  ~LocalRef() {
    if (ref_ != nullptr) jnienv->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef& operator=(LocalRef&&) = delete;
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  T ref_ = nullptr;
};

// The method ID of a row on the host class of the entry call in progress:
// looked up once (again only when entry calls find a new class), null with
// the failure logged and cleared when the class lacks the method.
jmethodID host_method_id(HostMethod method);

// Whether the host class of the entry call in progress has the method.
bool host_has(HostMethod method);

// Call after every JNI call that may raise: a Java exception left pending is
// written to the log ("Host method NAME threw: ...") and cleared, so the
// next JNI call is safe. True when there was one; the caller then treats
// the answer as absent.
bool host_failed(const char* name);
inline bool host_failed(HostMethod method) { return host_failed(row_of(method).name); }

namespace detail {
template <HostMethod method, typename F = typename HostMethodType<method>::Type>
struct HostCall;

template <HostMethod method, typename R, typename... P>
struct HostCall<method, R(P...)> {
  static auto call(P... args) {
    jmethodID id = host_method_id(method);
    if constexpr (std::is_void_v<R>) {
      if (id == nullptr) return false;
      jnienv->CallStaticVoidMethod(utilsClass, id, args...);
      return !host_failed(method);
    } else if constexpr (std::is_same_v<R, jboolean>) {
      if (id == nullptr) return jboolean{JNI_FALSE};
      jboolean answer = jnienv->CallStaticBooleanMethod(utilsClass, id, args...);
      return host_failed(method) ? jboolean{JNI_FALSE} : answer;
    } else if constexpr (std::is_same_v<R, jint>) {
      if (id == nullptr) return jint{0};
      jint answer = jnienv->CallStaticIntMethod(utilsClass, id, args...);
      return host_failed(method) ? jint{0} : answer;
    } else {
      if (id == nullptr) return LocalRef<R>();
      LocalRef<R> answer(static_cast<R>(jnienv->CallStaticObjectMethod(utilsClass, id, args...)));
      if (host_failed(method)) return LocalRef<R>();
      return answer;
    }
  }
};
}  // namespace detail

// Calls a host method with arguments of its row's types. The answer: for a
// void method whether it was made and returned, for a boolean or int the
// value, for an object a local reference owned by the caller; absent (false,
// 0, null) when the method cannot be had or threw.
template <HostMethod method, typename... A>
auto call_host(A... args) {
  return detail::HostCall<method>::call(args...);
}

// Java strings hold UTF-16, like the engine: texts cross whole, characters
// outside the Basic Multilingual Plane, NULs and lone surrogates included.
jstring java_string(v8::Isolate* isolate, v8::Local<v8::String> text);
// From UTF-8 (names the library itself holds); invalid bytes become U+FFFD.
jstring java_string(const char* utf8);
// An engine string of a Java string; empty for null.
v8::MaybeLocal<v8::String> engine_string(v8::Isolate* isolate, jstring text);

// A script argument by string conversion, kept as an engine string so that
// it can go to Java whole and to the log as UTF-8. Empty when ToString threw.
class TextArg {
 public:
  TextArg(const Args& args, int i);
  explicit operator bool() const { return !text_.IsEmpty(); }
  v8::Local<v8::String> value() const { return text_; }
  LocalRef<jstring> to_java() const { return LocalRef<jstring>(java_string(isolate_, text_)); }

 private:
  v8::Isolate* isolate_;
  v8::Local<v8::String> text_;
};

// A host method whose one argument is a script text, called with it as a
// Java string; not called (the answer absent) when that cannot be made.
template <HostMethod method>
auto call_host_with_text(const TextArg& text) {
  LocalRef<jstring> java_text = text.to_java();
  using Answer = decltype(call_host<method>(java_text.get()));
  if (!java_text) return Answer{};
  return call_host<method>(java_text.get());
}

// A native that hands its first argument's text to a host method whose
// answer it does not read; the host is not called without a text.
template <HostMethod method>
void forward_text(const Args& args) {
  TextArg text(args, 0);
  if (text) call_host_with_text<method>(text);
}

}  // namespace vx
