// The _gl constant table.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

// Current GLES2 headers dropped this one enumerant; its value is fixed by
// OpenGL ES 2.0 itself.
#ifndef GL_STENCIL_INDEX
#define GL_STENCIL_INDEX 0x1901
#endif

namespace vx {

struct ConstantRow {
  const char* name;
  int32_t value;
};

constexpr ConstantRow kConstants[] = {
#define VX_CONSTANT(name) {#name, GL_##name},
#include "gl/constants.def"
#undef VX_CONSTANT
};

}  // namespace vx
