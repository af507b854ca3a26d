// Worker processes: the driver runs this executable again as one worker per
// process (the library boots once per process) and reads its samples.
#pragma once

#include <string>
#include <vector>

#include "samples.h"

namespace vxbench {

// Runs `/proc/self/exe --worker ARGS...`, adds what it printed to `out`,
// and records it as failed unless it exits with status 0.
void run_worker(const std::vector<std::string>& args, Collected& out);

// The worker side: runs the worker that `--worker NAME ARG...` names on a
// thread of its own and gives its exit status.
int worker_main(int argc, char** argv);

}  // namespace vxbench
