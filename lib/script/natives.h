// Declarations of every native function and of the fast twins of those
// that have one, from the registration list.
#pragma once

#include "script/args.h"

namespace v8 {
class CFunction;
}  // namespace v8

#define VX_FUNCTION(owner, name, native) void native(const vx::Args& args);
#define VX_FAST_FUNCTION(owner, name, native, twin) \
  void native(const vx::Args& args);                \
  namespace vx::fast {                              \
  const v8::CFunction* twin();                      \
  }
#include "script/namespaces.def"
