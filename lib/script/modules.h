// What the engine host needs from above it for ES modules: the engine's
// callbacks for dynamic import() and import.meta, made in
// services/modules.cc next to _utils.importModule.
#pragma once

#include <v8.h>

namespace vx {

// From now on import() and import.meta work in every script of the isolate.
void install_module_callbacks(v8::Isolate* isolate);

}  // namespace vx
