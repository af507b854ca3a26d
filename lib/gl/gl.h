// The _gl binding: conversions by GL parameter type, and the row template
// that makes a pass-through function and its fast twin of a GL function.
#pragma once

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>  // the ES 3.0 rows, registered only on an ES 3 context
#include <v8-fast-api-calls.h>

#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "script/natives.h"

namespace vx {

// One converter per C++ parameter type. GLenum, GLuint and GLbitfield are
// unsigned int; GLint and GLsizei are int (the integer conversion keeps the
// same 32 bits as int32 conversion); GLfloat and GLclampf are float;
// GLboolean is unsigned char.
//
// Fast is the type the parameter takes on the fast path, where optimised
// code calls a C function directly. The engine takes that path only for
// numbers and converts them itself exactly as the regular path does
// numbers: ToInt32 for the integer types (whose low 32 bits are the integer
// conversion as well), rounding to the nearest float for float. Every other
// value (undefined, booleans, strings, objects) takes the regular path.
template <typename T>
struct GlArg;
template <>
struct GlArg<GLuint> {
  V8_INLINE static GLuint read(const Args& args, int i) { return uint32_arg(args, i); }
  using Fast = uint32_t;
};
template <>
struct GlArg<GLint> {
  V8_INLINE static GLint read(const Args& args, int i) { return int32_arg(args, i); }
  using Fast = int32_t;
};
template <>
struct GlArg<GLfloat> {
  V8_INLINE static GLfloat read(const Args& args, int i) { return float_arg(args, i); }
  using Fast = float;
};
template <>
struct GlArg<GLboolean> {
  V8_INLINE static GLboolean read(const Args& args, int i) { return flag_arg(args, i); }
  using Fast = int32_t;  // the flag is its low 8 bits
};

// GLintptr and GLsizeiptr (byte offsets and sizes into GL buffers) take the
// integer conversion at full width. Values beyond a quarter of their range
// go to GL as that quarter, which no buffer reaches, so that GL refuses them
// alike: drivers add an offset to a size unchecked (Mesa does), and two
// values each past half the range would wrap to a sum inside the buffer.
// On the fast path they come as numbers, converted the same way.
template <>
struct GlArg<GLintptr> {
  static constexpr int64_t kBeyondEveryBuffer = std::numeric_limits<GLintptr>::max() / 4;
  V8_INLINE static GLintptr bounded(int64_t value) {
    if (value > kBeyondEveryBuffer) return kBeyondEveryBuffer;
    if (value < -kBeyondEveryBuffer) return -kBeyondEveryBuffer;
    return static_cast<GLintptr>(value);
  }
  V8_INLINE static GLintptr read(const Args& args, int i) { return bounded(int64_arg(args, i)); }
  using Fast = double;
  V8_INLINE static GLintptr from_fast(double value) { return bounded(double_to_int64(value)); }
};
static_assert(std::is_same_v<GLintptr, GLsizeiptr>, "one converter serves both");

// What the fast path's value of a parameter becomes: the engine's number
// conversion is the regular conversion for every type but the wide ones.
template <typename P>
V8_INLINE P from_fast(typename GlArg<P>::Fast value) {
  if constexpr (std::is_same_v<P, GLintptr>) {
    return GlArg<P>::from_fast(value);
  } else {
    return static_cast<P>(value);
  }
}

// A GL function's result as the native function's result: GL names and
// enum values as an integer result, GLboolean as a boolean result.
template <typename R>
struct GlResult;
template <>
struct GlResult<void> {
  using Fast = void;
};
template <>
struct GlResult<GLuint> {
  static void set(const Args& args, GLuint value) { set_integer(args, static_cast<int32_t>(value)); }
  using Fast = int32_t;
  static Fast fast(GLuint value) { return static_cast<int32_t>(value); }
};
template <>
struct GlResult<GLboolean> {
  static void set(const Args& args, GLboolean value) { set_boolean(args, value != GL_FALSE); }
  using Fast = bool;
  static Fast fast(GLboolean value) { return value != GL_FALSE; }
};

// The script arguments of a hand-written native function, read left to right
// as a pass-through reads its GL function's parameters, into a tuple whose
// elements are bound by name (auto [target, offset] = ...): no argument is
// named by a counted index.
// - gl_args<gl_function>(args): by the GL function's parameter types; a
//   pointer parameter is a byte offset into a bound buffer there, read at
//   full width (offset_pointer in gl/buffers.cc makes the pointer).
// - gl_leading_args<gl_function>(args): the same up to the GL function's
//   first pointer parameter, which is a data argument of the script's;
// - script_args<T...>(args): by the types given, where the script's
//   arguments are not the GL function's (a data argument is taken as it is,
//   a v8::Local<v8::Value>; int64_t reads a byte offset at full width; bool
//   reads a boolean conversion).
template <typename T>
struct ScriptArg {
  using Type = T;
  V8_INLINE static T read(const Args& args, int i) { return GlArg<T>::read(args, i); }
};
template <>
struct ScriptArg<const void*> {
  using Type = int64_t;
  V8_INLINE static int64_t read(const Args& args, int i) { return int64_arg(args, i); }
};
template <>
struct ScriptArg<int64_t> {
  using Type = int64_t;
  V8_INLINE static int64_t read(const Args& args, int i) { return int64_arg(args, i); }
};
template <>
struct ScriptArg<bool> {
  using Type = bool;
  V8_INLINE static bool read(const Args& args, int i) { return boolean_arg(args, i); }
};
template <>
struct ScriptArg<v8::Local<v8::Value>> {
  using Type = v8::Local<v8::Value>;
  V8_INLINE static v8::Local<v8::Value> read(const Args& args, int i) { return args[i]; }
};

template <typename... T, size_t... I>
V8_INLINE std::tuple<typename ScriptArg<T>::Type...> read_script_args(const Args& args, std::index_sequence<I...>) {
  // A braced list converts left to right: argument 0 first, as scripts see it.
  return std::tuple<typename ScriptArg<T>::Type...>{ScriptArg<T>::read(args, static_cast<int>(I))...};
}

template <typename... T>
V8_INLINE std::tuple<typename ScriptArg<T>::Type...> script_args(const Args& args) {
  return read_script_args<T...>(args, std::index_sequence_for<T...>());
}

template <typename R, typename... P>
V8_INLINE std::tuple<typename ScriptArg<P>::Type...> gl_args_of(R (*)(P...), const Args& args) {
  return script_args<P...>(args);
}

template <auto gl_function>
V8_INLINE auto gl_args(const Args& args) {
  return gl_args_of(gl_function, args);
}

// The scalar parameters a GL function takes before its first pointer: where
// the pointer is a data argument of the script's (pixels, a view).
template <typename... P>
constexpr size_t leading_scalars() {
  size_t n = 0;
  bool pointer_met = false;
  ((pointer_met = pointer_met || std::is_pointer_v<P>, n += pointer_met ? 0 : 1), ...);
  return n;
}

template <typename Tuple, size_t... I>
V8_INLINE auto script_args_of(const Args& args, std::index_sequence<I...>) {
  return std::tuple<typename ScriptArg<std::tuple_element_t<I, Tuple>>::Type...>{
      ScriptArg<std::tuple_element_t<I, Tuple>>::read(args, static_cast<int>(I))...};
}

template <typename R, typename... P>
V8_INLINE auto gl_leading_args_of(R (*)(P...), const Args& args) {
  return script_args_of<std::tuple<P...>>(args, std::make_index_sequence<leading_scalars<P...>()>());
}

// The leading scalar arguments by the GL function's parameter types, up to
// its first pointer parameter.
template <auto gl_function>
V8_INLINE auto gl_leading_args(const Args& args) {
  return gl_leading_args_of(gl_function, args);
}

// The receiver of a fast function; no native function consults it.
using Receiver = v8::Local<v8::Object>;

// The engine's description of a fast function, made once.
template <auto fast_function>
const v8::CFunction* fast_function_info() {
  static const v8::CFunction info = v8::CFunction::Make(fast_function);
  return &info;
}

// Draws read every enabled attribute array. An array that never had a
// buffer would be read from client memory, at an address that the draw's
// counts choose: such a draw is not made.
bool enabled_arrays_have_buffers();
// After a vertexAttribPointer call: whether `index` now reads a buffer.
void note_attribute_pointer(GLuint index);
// A new surface may come with a new context, whose arrays are all unset;
// binding another vertex array object brings other arrays.
void forget_attribute_pointers();

// Whether the current context is OpenGL ES 3.0 or later, by its GL_VERSION.
bool context_is_es3();

// Whether the read framebuffer's read buffer has an image. On OpenGL ES 3
// scripts choose the read buffer; Mesa faults in glReadPixels and
// glCopyTexImage2D when it is NONE on the default framebuffer or names an
// attachment without an image, where GL would refuse the call: then the
// call is not made.
bool read_buffer_has_image();

// Told apart by type: a function's address compared with null is no
// constant expression where the null checks of the sanitizer build apply.
template <auto allowed>
constexpr bool kChecked = !std::is_same_v<decltype(allowed), std::nullptr_t>;

template <auto gl_function, auto allowed, typename R, typename... P, size_t... I>
V8_INLINE void call_converted(const Args& args, std::index_sequence<I...>) {
  // A braced list converts left to right: argument 0 first, as scripts see it.
  std::tuple<P...> values{GlArg<P>::read(args, static_cast<int>(I))...};
  if constexpr (kChecked<allowed>) {
    if (!allowed()) return;
  }
  if constexpr (std::is_void_v<R>) {
    std::apply(gl_function, values);
  } else {
    GlResult<R>::set(args, std::apply(gl_function, values));
  }
}

template <auto gl_function, auto allowed, typename R, typename... P>
typename GlResult<R>::Fast fast_call_converted(Receiver, typename GlArg<P>::Fast... values) {
  if constexpr (kChecked<allowed>) {
    static_assert(std::is_void_v<R>, "a checked row makes no GL call, so it has no result");
    if (!allowed()) return;
  }
  if constexpr (std::is_void_v<R>) {
    gl_function(from_fast<P>(values)...);
  } else {
    return GlResult<R>::fast(gl_function(from_fast<P>(values)...));
  }
}

// A pass-through row: the regular function converts each argument by its
// GL parameter's type, then makes the one GL call and hands back its
// result, if any; the fast twin does the same with what the engine has
// converted. No allocation, no handle scope, no error query. With
// `allowed`, the GL call is made only when allowed() says it is safe.
template <auto gl_function, auto allowed = nullptr>
struct PassThrough {
  template <typename R, typename... P>
  V8_INLINE static void call(R (*)(P...), const Args& args) {
    call_converted<gl_function, allowed, R, P...>(args, std::index_sequence_for<P...>());
  }
  template <typename R, typename... P>
  static const v8::CFunction* fast(R (*)(P...)) {
    return fast_function_info<fast_call_converted<gl_function, allowed, R, P...>>();
  }

  template <typename R, typename... P>
  static auto twin(R (*)(P...)) -> decltype(&fast_call_converted<gl_function, allowed, R, P...>);

  V8_INLINE static void regular(const Args& args) { call(gl_function, args); }
  static const v8::CFunction* fast() { return fast(gl_function); }
  using Twin = std::remove_pointer_t<decltype(twin(gl_function))>;  // the fast twin's signature
};

// What a uniform-array function's GL function takes: its element type, and
// whether it is a matrix function (which takes a transpose flag).
template <typename F>
struct UniformFunction;
template <typename E>
struct UniformFunction<void (*)(GLint, GLsizei, const E*)> {
  using Element = E;
  static constexpr bool kMatrix = false;
};
template <>
struct UniformFunction<void (*)(GLint, GLsizei, GLboolean, const GLfloat*)> {
  using Element = GLfloat;
  static constexpr bool kMatrix = true;
};

// The signatures of the hand-written fast twins, by row (the receiver
// first), and of the uniform-array twins. Each twin is checked against its
// signature where it is defined; the benchmark's empty twins take the same.
namespace twin_signature {
using createBuffer = int32_t(Receiver);
using createFramebuffer = int32_t(Receiver);
using createRenderbuffer = int32_t(Receiver);
using createTexture = int32_t(Receiver);
using createVertexArray = int32_t(Receiver);
using createSampler = int32_t(Receiver);
using createQuery = int32_t(Receiver);
using createTransformFeedback = int32_t(Receiver);
using getShaderParameter = int32_t(Receiver, uint32_t object, uint32_t pname);
using getProgramParameter = int32_t(Receiver, uint32_t object, uint32_t pname);
using bufferData = void(Receiver, uint32_t target, v8::Local<v8::Value> data, uint32_t usage,
                        v8::FastApiCallbackOptions&);
using bufferSubData = void(Receiver, uint32_t target, double offset, v8::Local<v8::Value> data,
                           v8::FastApiCallbackOptions&);
using vertexAttribPointer = void(Receiver, uint32_t index, int32_t size, uint32_t type, int32_t normalized,
                                 uint32_t stride, double offset);
using drawElements = void(Receiver, uint32_t mode, uint32_t count, uint32_t type, double offset);
// The transpose flag of a matrix comes by boolean conversion, which the engine makes.
using uniformVector = void(Receiver, uint32_t location, v8::Local<v8::Value> data, v8::FastApiCallbackOptions&);
using uniformMatrix = void(Receiver, uint32_t location, bool transpose, v8::Local<v8::Value> data,
                           v8::FastApiCallbackOptions&);
}  // namespace twin_signature

template <auto gl_function>
using UniformTwin = std::conditional_t<UniformFunction<decltype(gl_function)>::kMatrix, twin_signature::uniformMatrix,
                                       twin_signature::uniformVector>;

}  // namespace vx
