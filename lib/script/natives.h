// Declarations of every native function, from the registration list.
#pragma once

#include "script/args.h"

#define VX_NAMESPACE(name)
#define VX_CONSTANTS(owner)
#define VX_FUNCTION(owner, name, native) void native(const vx::Args& args);
#define VX_EXTENSION(owner, name, native) void native(const vx::Args& args);
#include "script/namespaces.def"
#undef VX_NAMESPACE
#undef VX_CONSTANTS
#undef VX_FUNCTION
#undef VX_EXTENSION
