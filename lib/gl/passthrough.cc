// The pass-through functions, one from each VX_PASS row of the list.
#include "gl/gl.h"

#define VX_PASS(name, gl_function) \
  void __##name(const vx::Args& args) { vx::pass_through<gl_function>(args); }
#define VX_PASS_IF(name, gl_function, allowed) \
  void __##name(const vx::Args& args) { vx::pass_through_if<gl_function, allowed>(args); }
#include "script/namespaces.def"
