// GL objects, name tests, errors, parameter queries, logs and locations.
#include <cstring>

#include "gl/gl.h"
#include "host/app.h"

using vx::Args;

namespace {

template <void (*generate)(GLsizei, GLuint*)>
void create_name(const Args& args) {
  GLuint name = 0;
  generate(1, &name);
  vx::set_integer(args, static_cast<int32_t>(name));
}

template <GLboolean (*test)(GLuint)>
void test_name(const Args& args) {
  vx::set_boolean(args, test(vx::uint32_arg(args, 0)) != GL_FALSE);
}

// One GLint written by GL. A query GL refuses writes nothing; the answer is
// then 0 rather than whatever the stack held.
template <void (*query)(GLuint, GLenum, GLint*)>
void query_parameter(const Args& args) {
  GLuint object = vx::uint32_arg(args, 0);
  GLenum pname = vx::uint32_arg(args, 1);
  GLint value = 0;
  query(object, pname, &value);
  vx::set_integer(args, value);
}

// The log in a 256-byte buffer of the call; empty when GL writes nothing.
template <void (*read_log)(GLuint, GLsizei, GLsizei*, GLchar*)>
void info_log(const Args& args) {
  GLuint object = vx::uint32_arg(args, 0);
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
  GLuint program = vx::uint32_arg(args, 0);
  vx::Utf8Arg name(args, 1);
  // A name without a string form is looked up by nobody: not found.
  vx::set_integer(args, name ? locate(program, name.get()) : -1);
}

}  // namespace

void __createBuffer(const Args& args) { create_name<glGenBuffers>(args); }
void __createFramebuffer(const Args& args) { create_name<glGenFramebuffers>(args); }
void __createRenderbuffer(const Args& args) { create_name<glGenRenderbuffers>(args); }
void __createTexture(const Args& args) { create_name<glGenTextures>(args); }

void __createShader(const Args& args) {
  vx::set_integer(args, static_cast<int32_t>(glCreateShader(vx::uint32_arg(args, 0))));
}
void __createProgram(const Args& args) { vx::set_integer(args, static_cast<int32_t>(glCreateProgram())); }

void __isBuffer(const Args& args) { test_name<glIsBuffer>(args); }
void __isEnabled(const Args& args) { test_name<glIsEnabled>(args); }
void __isFramebuffer(const Args& args) { test_name<glIsFramebuffer>(args); }
void __isProgram(const Args& args) { test_name<glIsProgram>(args); }
void __isRenderbuffer(const Args& args) { test_name<glIsRenderbuffer>(args); }
void __isShader(const Args& args) { test_name<glIsShader>(args); }
void __isTexture(const Args& args) { test_name<glIsTexture>(args); }

void __getError(const Args& args) { vx::set_integer(args, static_cast<int32_t>(glGetError())); }
void __checkFramebufferStatus(const Args& args) {
  vx::set_integer(args, static_cast<int32_t>(glCheckFramebufferStatus(vx::uint32_arg(args, 0))));
}

void __getShaderParameter(const Args& args) { query_parameter<glGetShaderiv>(args); }
void __getProgramParameter(const Args& args) { query_parameter<glGetProgramiv>(args); }
void __getShaderInfoLog(const Args& args) { info_log<glGetShaderInfoLog>(args); }
void __getProgramInfoLog(const Args& args) { info_log<glGetProgramInfoLog>(args); }

void __getUniformLocation(const Args& args) { location<glGetUniformLocation>(args); }
void __getAttribLocation(const Args& args) { location<glGetAttribLocation>(args); }

void __shaderSource(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  GLuint shader = vx::uint32_arg(args, 0);
  vx::Utf8Arg source(args, 1);
  if (!source) return;  // no text: GL keeps the shader's source
  const GLchar* sources[1] = {source.get()};
  const GLint lengths[1] = {-1};
  glShaderSource(shader, 1, sources, lengths);
}

void __getWindowWidth(const Args& args) { vx::set_integer(args, screenwidth); }
void __getWindowHeight(const Args& args) { vx::set_integer(args, screenheight); }
