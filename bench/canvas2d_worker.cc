// The 2D canvas worker, through the stock bootstrap (bench/js/canvas2d.js):
// the first getContext('2d') (the rasteriser read and compiled, its GPU
// backend started), a 2D sprite game's frame on a canvas of the surface's
// size (1280x720 or 1920x1080), an engine's text object updated and uploaded
// into a WebGL texture in alternating blocks against the same frame without
// the update, and a 2D canvas made and dropped every frame against resident
// memory. The same scenes run in headless Chromium in chromium2d_worker.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "samples.h"
#include "stack.h"
#include "statistics.h"
#include "workers.h"

namespace vxbench {

namespace {

using samples::Canvas2D;

constexpr int kBlock = 40;
// The churn's frames before its two windows of memory readings, and in each.
// Dropped canvases go back when the collector finds them, in bursts, so the
// resident memory saws up and down: each window's highest reading is kept.
constexpr int kChurnWarmup = 1000;
constexpr int kChurnWindow = 1000;
constexpr int kChurnReadingEvery = 20;

struct Mode {
  const char* name;
  int width, height;
  const char* make;  // the scene's maker, called by the game's script
};
const Mode kModes[] = {
    {"sprites-720", 1280, 720, "makeSpriteGame(1280, 720)"},
    {"sprites-1080", 1920, 1080, "makeSpriteGame(1920, 1080)"},
    {"text", kSurfaceWidth, kSurfaceHeight, "makeTextObject()"},
    {"churn", kSurfaceWidth, kSurfaceHeight, "makeCanvasChurn()"},
};

// The game's script: the scene file plus a loop. Blocks of kBlock frames
// take turns for the text object: the text changes in even blocks.
std::string glue(const Mode& mode) {
  return std::string("\nvar __frames = 0;\nvar __scene = ") + mode.make + ";\n" +
         "console.log('canvas2d first context ' + __scene.firstContextMs);\n"
         "function __loop() { __scene.frame(" +
         (std::string(mode.name) == "text" ? "Math.floor(__frames++ / " + std::to_string(kBlock) + ") % 2 === 0" : "") +
         "); requestAnimationFrame(__loop); }\nrequestAnimationFrame(__loop);\n";
}

const char* const kSystemFiles[] = {"canvas2d/canvaskit.wasm", "canvas2d/canvaskit.js", "fonts/DejaVuSans.ttf",
                                    "fonts/DejaVuSans-Bold.ttf"};

}  // namespace

int canvas2d_worker(const std::string& mode_name, int rounds) {
  const Mode* mode = nullptr;
  for (const Mode& m : kModes) {
    if (mode_name == m.name) mode = &m;
  }
  if (mode == nullptr) {
    fprintf(stderr, "vornix-bench: no 2D canvas mode %s\n", mode_name.c_str());
    return 2;
  }
  Stack stack(mode->width, mode->height);
  const std::string system = std::string(VORNIX_SYSTEM_DIR) + "/";
  for (const char* file : kSystemFiles) stack.put_asset(std::string("/Sys/") + file, read_file(system + file));
  stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
  stack.put_asset("index.js", read_file(std::string(VORNIX_BENCH_JS_DIR) + "/canvas2d.js") + glue(*mode));
  auto emit = [&](Canvas2D measure, double value) { samples::emit(samples::canvas2d(mode_name, measure), value); };
  stack.surface_changed(mode->width, mode->height);
  auto failed = [&](const char* when) {
    std::string error = stack.last_error();
    if (error.empty()) return false;
    fprintf(stderr, "vornix-bench: the 2D canvas %s failed %s: %s\n", mode_name.c_str(), when, error.c_str());
    return true;
  };
  if (failed("to boot")) return 1;
  std::string log = stack.last_log();
  const std::string marker = "canvas2d first context ";
  size_t at = log.find(marker);
  if (at == std::string::npos) {
    fprintf(stderr, "vornix-bench: the 2D canvas %s did not report its first context (log: %s)\n", mode_name.c_str(),
            log.c_str());
    return 1;
  }
  if (mode_name != "churn") emit(Canvas2D::first_context, std::stod(log.substr(at + marker.size())) * 1e6);

  if (mode_name == "churn") {
    // The highest resident memory of a window of frames after the warm-up,
    // and of the next: what each canvas held must have gone back, so the
    // second is no higher.
    for (int i = 0; i < kChurnWarmup; ++i) stack.draw_frame();
    auto window_peak = [&]() {
      long peak = 0;
      for (int i = 0; i < kChurnWindow; ++i) {
        stack.draw_frame();
        if (i % kChurnReadingEvery == 0) {
          glFinish();
          peak = std::max(peak, resident_kib());
        }
      }
      return peak;
    };
    long first = window_peak();
    long second = window_peak();
    if (failed("while made and dropped")) return 1;
    emit(Canvas2D::churn_resident_kib, static_cast<double>(first));
    emit(Canvas2D::churn_added_kib, static_cast<double>(second - first));
    return 0;
  }

  // Warm-up (an even number of blocks, so that the text object updates in
  // the first timed block): the engine's optimising compiler, the
  // rasteriser's caches and the GL's shader programs.
  for (int i = 0; i < 6 * kBlock; ++i) {
    stack.draw_frame();
    glFinish();
  }
  if (failed("in its first frames")) return 1;

  // Instructions retired by this thread (the engine and the rasteriser run
  // on it; Mesa's own threads are not counted), which load does not disturb.
  InstructionCounter counter;
  std::vector<double> times, instructions;
  auto block = [&](Canvas2D time_key, Canvas2D instructions_key) {
    times.clear();
    instructions.clear();
    for (int i = 0; i < kBlock; ++i) {
      long long before = counter.available() ? counter.read() : 0;
      double start = now_ns();
      stack.draw_frame();
      glFinish();
      times.push_back(now_ns() - start);
      if (counter.available()) instructions.push_back(static_cast<double>(counter.read() - before));
    }
    emit(time_key, median(times));
    if (!instructions.empty()) emit(instructions_key, median(instructions));
  };
  for (int round = 0; round < rounds; ++round) {
    block(Canvas2D::frame, Canvas2D::frame_instructions);
    // The text object's blocks line up with these: an updating one, then
    // one that only draws.
    if (mode_name == "text") block(Canvas2D::base_frame, Canvas2D::base_frame_instructions);
  }
  if (failed("while timed")) return 1;
  return 0;
}

}  // namespace vxbench
