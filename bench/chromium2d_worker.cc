// The workers that run a scene in headless Chromium: a driver script under
// bench/chromium/ starts the browser and prints samples, which the worker
// passes on. Without node, Chromium or the driver's npm packages it prints
// none (the rows then read n/a) and says why.
// - chromium2d: the 2D canvas scenes of canvas2d_worker on the same GL
//   (ANGLE over Mesa's llvmpipe), keys canvas2d.<mode>.chromium_*;
// - chromium-sound: the offline sound scenes of sound_worker on the files it
//   reads, keys sound.<name>.chromium_*.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workers.h"

namespace vxbench {

namespace {

int pass_on(const char* script, const std::string& arguments, const char* rows) {
  std::string command = std::string("NODE_PATH='") + VORNIX_BENCH_NODE_MODULES + "' node '" +
                        VORNIX_BENCH_CHROMIUM_DIR + "/" + script + "' " + arguments;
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
    fprintf(stderr, "vornix-bench: Chromium's %s rows are missing (the driver ended with status %d)\n", rows, status);
  return 0;
}

}  // namespace

int chromium2d_worker(int rounds) { return pass_on("canvas2d.js", std::to_string(rounds), "2D canvas"); }

int chromium_sound_worker(int rounds) {
  return pass_on("sound.js", std::to_string(rounds) + " '" + VORNIX_BENCH_SOUND_DIR + "'", "sound");
}

}  // namespace vxbench
