/*
 * Turns a pair of GLSL sources into a linked program for a caller with a current GL context, and
 * ends the process with GL's info log on stderr when a step is refused, so callers need no failure
 * check.
 */
#include "gl_util.h"

#include <cstdio>
#include <cstdlib>

namespace vxbench {

namespace {
GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    fprintf(stderr, "vornix-bench: shader did not compile: %s\n", log);
    exit(1);
  }
  return shader;
}
}  // namespace

GLuint build_program(const char* vertex_source, const char* fragment_source, const char* const* attributes,
                     int attribute_count) {
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
  // Bindings take effect only at the next link. A count of 0 skips the loop, so attributes may
  // then be null, as for shaders with layout locations.
  for (int i = 0; i < attribute_count; ++i) glBindAttribLocation(program, i, attributes[i]);
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    fprintf(stderr, "vornix-bench: program did not link: %s\n", log);
    exit(1);
  }
  return program;
}

}  // namespace vxbench
