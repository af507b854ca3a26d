// The tables the driver prints (Markdown), from what the workers printed.
#pragma once

#include "samples.h"

namespace vxbench {

// call_samples: how many samples each call row has (processes × rounds).
void print_tables(const Collected& c, int call_samples);

}  // namespace vxbench
