// The pass-through functions and their fast twins, from the VX_PASS rows of
// the list.
#include "gl/gl.h"

#define VX_PASS(name, gl_function)                                                     \
  void __##name(const vx::Args& args) { vx::PassThrough<gl_function>::regular(args); } \
  const v8::CFunction* vx::fast::name() { return vx::PassThrough<gl_function>::fast(); }
#define VX_PASS_IF(name, gl_function, allowed)                                                  \
  void __##name(const vx::Args& args) { vx::PassThrough<gl_function, allowed>::regular(args); } \
  const v8::CFunction* vx::fast::name() { return vx::PassThrough<gl_function, allowed>::fast(); }
#include "script/namespaces.def"
