// The tables the driver prints (Markdown), from what the workers printed.
#pragma once

#include "samples.h"

namespace vxbench {

// The tables of a whole run, or of the sound or 2D canvas rows alone (with
// the machine's line).
enum class Tables { all, sound, canvas2d };

// call_samples: how many samples each call row has (processes × rounds).
void print_tables(const Collected& c, int call_samples, Tables which);

}  // namespace vxbench
