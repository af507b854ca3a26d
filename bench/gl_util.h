// Small GL helpers for the native twins.
#pragma once

#include <GLES2/gl2.h>

namespace vxbench {

// Compiles and links a program, binding the given attributes to locations
// 0, 1, ... before the link; aborts with the info log when GL refuses.
GLuint build_program(const char* vertex_source, const char* fragment_source, const char* const* attributes,
                     int attribute_count);

}  // namespace vxbench
