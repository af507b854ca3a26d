// The 2D canvas scenes of canvas2d_worker in headless Chromium on the same
// GL (ANGLE over Mesa's llvmpipe): bench/chromium/canvas2d.js drives the
// browser and prints samples of the keys canvas2d.<mode>.chromium_*, which
// this worker passes on. Without node, Chromium or the driver's npm
// packages it prints none (the rows then read n/a) and says why.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workers.h"

namespace vxbench {

int chromium2d_worker(int rounds) {
  std::string command = std::string("NODE_PATH='") + VORNIX_BENCH_NODE_MODULES + "' node '" +
                        VORNIX_BENCH_CHROMIUM_SCRIPT + "' " + std::to_string(rounds);
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) {
    fprintf(stderr, "vornix-bench: could not start %s\n", command.c_str());
    return 0;
  }
  char line[4096];
  while (fgets(line, sizeof(line), out) != nullptr) {
    fputs(line, stdout);
    fflush(stdout);
  }
  int status = pclose(out);
  if (status != 0)
    fprintf(stderr, "vornix-bench: Chromium's 2D canvas rows are missing (the driver ended with status %d)\n", status);
  return 0;
}

}  // namespace vxbench
