// Shared pieces of the _gl tests: script helpers that build shader programs
// through _gl itself, and readers of GL state and pixels.
#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "harness/runtime.h"

namespace gltest {

// Bootstrap text: program(vs, fs) compiles, links and uses a program made
// through _gl, and answers its name (0 when something failed to build).
inline const char kProgramHelpers[] = R"JS(
function shader(type, source) {
  var s = _gl.createShader(type);
  _gl.shaderSource(s, source);
  _gl.compileShader(s);
  return s;
}
function program(vsSource, fsSource) {
  var p = _gl.createProgram();
  _gl.attachShader(p, shader(_gl.VERTEX_SHADER, vsSource));
  _gl.attachShader(p, shader(_gl.FRAGMENT_SHADER, fsSource));
  _gl.linkProgram(p);
  if (_gl.getProgramParameter(p, _gl.LINK_STATUS) !== 1) return 0;
  _gl.useProgram(p);
  return p;
}
var plainFragment = 'precision mediump float; void main() { gl_FragColor = vec4(1.0); }';
)JS";

inline int number(const std::string& text) { return std::stoi(text); }

inline std::vector<GLint> integers(GLenum pname, int count) {
  std::vector<GLint> values(static_cast<size_t>(count), -12345);
  glGetIntegerv(pname, values.data());
  return values;
}

inline std::vector<GLfloat> floats(GLenum pname, int count) {
  std::vector<GLfloat> values(static_cast<size_t>(count), -12345.0f);
  glGetFloatv(pname, values.data());
  return values;
}

// The bytes of the buffer bound to `target`, through a read mapping.
inline std::vector<unsigned char> buffer_bytes(GLenum target) {
  GLint size = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (size == 0) return bytes;
  auto* mapped = static_cast<const unsigned char*>(glMapBufferRange(target, 0, size, GL_MAP_READ_BIT));
  if (mapped != nullptr) bytes.assign(mapped, mapped + size);
  glUnmapBuffer(target);
  return bytes;
}

// RGBA pixels of a texture's level 0, read through a framebuffer of its own.
inline std::vector<unsigned char> texture_pixels(GLuint texture, int width, int height) {
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0xEE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    pixels.clear();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

// Errors left in GL, oldest first, and GL's error state cleared.
inline std::vector<GLenum> drain_errors() {
  std::vector<GLenum> errors;
  for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 64; e = glGetError()) errors.push_back(e);
  return errors;
}

}  // namespace gltest
