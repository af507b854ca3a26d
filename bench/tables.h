// The tables the driver prints (Markdown), from what the workers printed.
#pragma once

#include "samples.h"

namespace vxbench {

// call_samples: how many samples each call row has (processes × rounds);
// sound_only: the machine's line and the sound table alone.
void print_tables(const Collected& c, int call_samples, bool sound_only);

}  // namespace vxbench
