// GL names, parameter queries, logs, locations and shader sources (the name
// tests, errors and program and shader creation are pass-through rows).
#include <cstring>

#include "gl/gl.h"
#include "host/app.h"

using vx::Args;

namespace {

// A new GL name, as an integer result.
template <void (*generate)(GLsizei, GLuint*)>
struct CreateName {
  static int32_t make() {
    GLuint name = 0;
    generate(1, &name);
    return static_cast<int32_t>(name);
  }
  static void regular(const Args& args) { vx::set_integer(args, make()); }
  static int32_t fast(vx::Receiver) { return make(); }
};

// The first GLint written by GL. A query GL refuses writes nothing; the
// answer is then 0 rather than whatever the stack held. An OpenGL ES 3.1
// program's COMPUTE_WORK_GROUP_SIZE is three values: GL gets room for four.
template <void (*query)(GLuint, GLenum, GLint*)>
struct QueryParameter {
  static int32_t make(GLuint object, GLenum pname) {
    GLint values[4] = {};
    query(object, pname, values);
    return values[0];
  }
  static void regular(const Args& args) {
    const auto [object, pname] = vx::script_args<GLuint, GLenum>(args);
    vx::set_integer(args, make(object, pname));
  }
  static int32_t fast(vx::Receiver, uint32_t object, uint32_t pname) { return make(object, pname); }
};

// The log in a 256-byte buffer of the call; empty when GL writes nothing.
template <void (*read_log)(GLuint, GLsizei, GLsizei*, GLchar*)>
void info_log(const Args& args) {
  const auto [object] = vx::script_args<GLuint>(args);
  char buffer[256];
  buffer[0] = '\0';
  GLsizei length = 0;
  read_log(object, sizeof(buffer), &length, buffer);
  buffer[sizeof(buffer) - 1] = '\0';
  vx::set_string(args, buffer);
}

template <GLint (*locate)(GLuint, const GLchar*)>
void location(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  const auto [program] = vx::script_args<GLuint>(args);
  vx::Utf8Arg name(args, 1);
  // A name without a string form is looked up by nobody: not found.
  vx::set_integer(args, name ? locate(program, name.get()) : -1);
}

}  // namespace

// A native function and its fast twin, made by one template.
#define VX_TWINS(name, family)                                                     \
  void __##name(const Args& args) { family::regular(args); }                       \
  static_assert(std::is_same_v<decltype(family::fast), vx::twin_signature::name>); \
  const v8::CFunction* vx::fast::name() { return vx::fast_function_info<family::fast>(); }
VX_TWINS(createBuffer, CreateName<glGenBuffers>)
VX_TWINS(createFramebuffer, CreateName<glGenFramebuffers>)
VX_TWINS(createRenderbuffer, CreateName<glGenRenderbuffers>)
VX_TWINS(createTexture, CreateName<glGenTextures>)
VX_TWINS(createVertexArray, CreateName<glGenVertexArrays>)
VX_TWINS(createSampler, CreateName<glGenSamplers>)
VX_TWINS(createQuery, CreateName<glGenQueries>)
VX_TWINS(createTransformFeedback, CreateName<glGenTransformFeedbacks>)
VX_TWINS(getShaderParameter, QueryParameter<glGetShaderiv>)
VX_TWINS(getProgramParameter, QueryParameter<glGetProgramiv>)
#undef VX_TWINS

void __getShaderInfoLog(const Args& args) { info_log<glGetShaderInfoLog>(args); }
void __getProgramInfoLog(const Args& args) { info_log<glGetProgramInfoLog>(args); }

void __getUniformLocation(const Args& args) { location<glGetUniformLocation>(args); }
void __getAttribLocation(const Args& args) { location<glGetAttribLocation>(args); }

void __shaderSource(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  const auto [shader] = vx::script_args<GLuint>(args);
  vx::Utf8Arg source(args, 1);
  if (!source) return;  // no text: GL keeps the shader's source
  const GLchar* sources[1] = {source.get()};
  const GLint lengths[1] = {-1};
  glShaderSource(shader, 1, sources, lengths);
}

void __getWindowWidth(const Args& args) { vx::set_integer(args, screenwidth); }
void __getWindowHeight(const Args& args) { vx::set_integer(args, screenheight); }
