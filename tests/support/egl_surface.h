// An OpenGL ES context on Mesa's EGL surfaceless platform, drawing into a
// pbuffer of the given size, made current on the calling thread.
#pragma once

#include <string>

namespace vxsupport {

// The context's version: Mesa's newest ES (3.2 on llvmpipe), or a real 2.0
// one, whose GL_VERSION says "OpenGL ES 2.0" and which has no ES 3 functions.
enum class GlesVersion { newest, es2 };

// False, with the reason in `why`, when no such context can be had.
bool make_current_pbuffer_context(int width, int height, std::string* why, GlesVersion version = GlesVersion::newest);

}  // namespace vxsupport
