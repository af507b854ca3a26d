#include "gl/gl.h"

#define VX_PASS(name, gl_function) \
  void __##name(const vx::Args& args) { vx::pass_through<gl_function>(args); }
#include "gl/passthrough.def"
#undef VX_PASS
