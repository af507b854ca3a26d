// The _gl binding: conversions by GL parameter type, and the row template
// that makes a pass-through function of a GL function.
#pragma once

#include <GLES2/gl2.h>

#include <tuple>
#include <type_traits>
#include <utility>

#include "script/natives.h"

namespace vx {

// One converter per C++ parameter type. GLenum, GLuint and GLbitfield are
// unsigned int; GLint and GLsizei are int (the integer conversion keeps the
// same 32 bits as int32 conversion); GLfloat and GLclampf are float;
// GLboolean is unsigned char.
template <typename T>
struct GlArg;
template <>
struct GlArg<GLuint> {
  V8_INLINE static GLuint read(const Args& args, int i) { return uint32_arg(args, i); }
};
template <>
struct GlArg<GLint> {
  V8_INLINE static GLint read(const Args& args, int i) { return int32_arg(args, i); }
};
template <>
struct GlArg<GLfloat> {
  V8_INLINE static GLfloat read(const Args& args, int i) { return float_arg(args, i); }
};
template <>
struct GlArg<GLboolean> {
  V8_INLINE static GLboolean read(const Args& args, int i) { return flag_arg(args, i); }
};

// Draws read every enabled attribute array. An array that never had a
// buffer would be read from client memory, at an address that the draw's
// counts choose: such a draw is not made.
bool enabled_arrays_have_buffers();
// After a vertexAttribPointer call: whether `index` now reads a buffer.
void note_attribute_pointer(GLuint index);
// A new surface may come with a new context, whose arrays are all unset.
void forget_attribute_pointers();

template <auto gl_function, auto allowed, typename... P, size_t... I>
V8_INLINE void call_converted(const Args& args, std::index_sequence<I...>) {
  // A braced list converts left to right: argument 0 first, as scripts see it.
  std::tuple<P...> values{GlArg<P>::read(args, static_cast<int>(I))...};
  // Told apart by type: a function's address compared with null is no
  // constant expression where the null checks of the sanitizer build apply.
  if constexpr (!std::is_same_v<decltype(allowed), std::nullptr_t>) {
    if (!allowed()) return;
  }
  std::apply(gl_function, values);
}

template <auto gl_function, auto allowed, typename... P>
V8_INLINE void call_converted(void (*)(P...), const Args& args) {
  call_converted<gl_function, allowed, P...>(args, std::index_sequence_for<P...>());
}

// A pass-through: converts each argument by its GL parameter's type, then
// makes the one GL call. No allocation, no handle scope, no error query.
template <auto gl_function>
V8_INLINE void pass_through(const Args& args) {
  call_converted<gl_function, nullptr>(gl_function, args);
}

// The same, with the GL call made only when `allowed()` says it is safe.
template <auto gl_function, bool (*allowed)()>
V8_INLINE void pass_through_if(const Args& args) {
  call_converted<gl_function, allowed>(gl_function, args);
}

}  // namespace vx
