// An OpenGL ES 2.0 context on Mesa's EGL surfaceless platform, drawing into
// a pbuffer of the given size, made current on the calling thread.
#pragma once

#include <string>

namespace vxsupport {

// False, with the reason in `why`, when no such context can be had.
bool make_current_pbuffer_context(int width, int height, std::string* why);

}  // namespace vxsupport
