// Which attribute arrays read a buffer: indexed draws are made only when
// every enabled array has one, and asking GL costs a query each.
#include <cstdint>

#include "gl/gl.h"

namespace {
// Arrays known to read a buffer: set only after GL confirms the binding.
// No _gl call deletes a buffer, so a bit once set stays true for the context.
uint64_t arrays_with_buffer = 0;
GLint array_count = -1;
}  // namespace

namespace vx {

void forget_attribute_pointers() {
  arrays_with_buffer = 0;
  array_count = -1;
}

static GLint attribute_array_count() {
  if (array_count < 0) {
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &array_count);
    if (array_count > 64) array_count = 64;
    if (array_count < 0) array_count = 0;
  }
  return array_count;
}

void note_attribute_pointer(GLuint index) {
  // Past the last array GL made no change (and a query would add an error).
  if (index >= static_cast<GLuint>(attribute_array_count())) return;
  GLint buffer = 0;
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
  if (buffer != 0) arrays_with_buffer |= uint64_t{1} << index;
}

bool enabled_arrays_have_buffers() {
  GLint count = attribute_array_count();
  for (GLint i = 0; i < count; ++i) {
    if (arrays_with_buffer & (uint64_t{1} << i)) continue;
    GLint enabled = 0;
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    if (!enabled) continue;
    note_attribute_pointer(static_cast<GLuint>(i));
    if (!(arrays_with_buffer & (uint64_t{1} << i))) return false;
  }
  return true;
}

}  // namespace vx
