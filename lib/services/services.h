// The host services: calls into the host utility class and what is built
// on them.
#pragma once

#include "host/log.h"
#include "services/host_calls.h"

namespace vx {

// Reads a whole asset through the host into a NUL-terminated heap buffer
// owned by the caller; returns the byte count, 0 when nothing was read.
int readAsset(const char* name, char** out);

}  // namespace vx
