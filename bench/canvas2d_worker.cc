// The 2D canvas worker, through the stock bootstrap: the first
// getContext('2d') (the rasteriser read and compiled), a 2D-canvas game's
// frame of 300 drawImage calls on a 640x480 canvas, and an engine's text
// object updated and uploaded into a WebGL texture, in alternating blocks
// against the same frame without the update.
#include <GLES2/gl2.h>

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

// The game's script: the scene file plus a loop the mode chooses.
std::string glue(const std::string& mode) {
  if (mode == "sprites") {
    return R"JS(
var __game = makeSpriteGame();
console.log('canvas2d first context ' + __game.firstContextMs);
function __loop() { __game.frame(); requestAnimationFrame(__loop); }
requestAnimationFrame(__loop);
)JS";
  }
  // Blocks of kBlock frames take turns: the text changes in even blocks.
  return R"JS(
var __frames = 0;
var __text = makeTextObject();
console.log('canvas2d first context ' + __text.firstContextMs);
function __loop() { __text.frame(Math.floor(__frames++ / 40) % 2 === 0); requestAnimationFrame(__loop); }
requestAnimationFrame(__loop);
)JS";
}

const char* const kSystemFiles[] = {"canvas2d/canvaskit.wasm", "canvas2d/canvaskit.js", "fonts/DejaVuSans.ttf",
                                    "fonts/DejaVuSans-Bold.ttf"};

}  // namespace

int canvas2d_worker(const std::string& mode, int rounds) {
  Stack stack;
  const std::string system = std::string(VORNIX_SYSTEM_DIR) + "/";
  for (const char* file : kSystemFiles) stack.put_asset(std::string("/Sys/") + file, read_file(system + file));
  stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
  stack.put_asset("index.js", read_file(std::string(VORNIX_BENCH_JS_DIR) + "/canvas2d.js") + glue(mode));
  auto emit = [&](Canvas2D measure, double value) { samples::emit(samples::canvas2d(mode, measure), value); };
  stack.surface_changed(kSurfaceWidth, kSurfaceHeight);
  auto failed = [&](const char* when) {
    std::string error = stack.last_error();
    if (error.empty()) return false;
    fprintf(stderr, "vornix-bench: the 2D canvas %s failed %s: %s\n", mode.c_str(), when, error.c_str());
    return true;
  };
  if (failed("to boot")) return 1;
  std::string log = stack.last_log();
  const std::string marker = "canvas2d first context ";
  size_t at = log.find(marker);
  if (at == std::string::npos) {
    fprintf(stderr, "vornix-bench: the 2D canvas %s did not report its first context (log: %s)\n", mode.c_str(), log.c_str());
    return 1;
  }
  emit(Canvas2D::first_context, std::stod(log.substr(at + marker.size())) * 1e6);
  // Warm-up (an even number of blocks, so that the text object updates in
  // the first timed block): the engine's optimising compiler
  // and the rasteriser's caches.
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
    if (mode != "sprites") block(Canvas2D::base_frame, Canvas2D::base_frame_instructions);
  }
  if (failed("while timed")) return 1;
  return 0;
}

}  // namespace vxbench
