// Declarations of every native function, from the registration list.
#pragma once

#include "script/args.h"

#define VX_FUNCTION(owner, name, native) void native(const vx::Args& args);
#include "script/namespaces.def"
