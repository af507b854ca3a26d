// The frame worker: the sprite-batch scene through the library (on _gl
// directly, or through the stock bootstrap's WebGL context, straight into
// the surface or through the compositor), or the WebGL 2
// frame of instanced sprites (on _gl's OpenGL ES 3.0 members, or through the
// stock bootstrap's WebGL 2 context), against its native twin, frame by frame in alternating blocks; and resident
// memory after boot and after 1,000 frames.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "instanced_scene.h"
#include "samples.h"
#include "scene.h"
#include "stack.h"
#include "statistics.h"
#include "workers.h"

namespace vxbench {

namespace {

using samples::Scene;

// Appended to the scene's script, so makeSpriteScene is already defined. The frame function exists
// only after _documentLoaded; until then _GLDrawFrame draws nothing.
const char kRawGlue[] = R"JS(
var __frame = null;
function _documentLoaded(width, height) { __frame = makeSpriteScene(_gl, width, height, _gl._texImage2D); }
function _GLDrawFrame() { if (__frame !== null) __frame(); }
)JS";

const char kInstancedGlue[] = R"JS(
var __frame = null;
function _documentLoaded(width, height) { __frame = makeInstancedScene(_gl, width, height, _gl._texImage2D); }
function _GLDrawFrame() { if (__frame !== null) __frame(); }
)JS";

// The canvas takes the page's size, as a full-page game sizes its canvas:
// alone at the surface's size it draws straight into the surface. The
// page's background is black, which the frame's end draws under what the
// scene leaves translucent (its sprites' soft edges): the colours the
// surface shows stay the native twin's.
const char kStockWebGL2Glue[] = R"JS(
document.body.style.background = '#000';
var canvas = document.createElement('canvas');
canvas.width = innerWidth; canvas.height = innerHeight;
document.body.appendChild(canvas);
var gl = canvas.getContext('webgl2');
if (gl === null) throw new Error('no WebGL 2 context');
var frame = makeInstancedScene(gl, canvas.width, canvas.height, gl.texImage2D);
function loop() { frame(); requestAnimationFrame(loop); }
requestAnimationFrame(loop);
)JS";

const char kStockGlue[] = R"JS(
document.body.style.background = '#000';
var canvas = document.createElement('canvas');
canvas.width = innerWidth; canvas.height = innerHeight;
document.body.appendChild(canvas);
var gl = canvas.getContext('webgl', { preserveDrawingBuffer: COMPOSITED });
var frame = makeSpriteScene(gl, canvas.width, canvas.height, gl.texImage2D);
function loop() { frame(); requestAnimationFrame(loop); }
requestAnimationFrame(loop);
)JS";

// The colours the surface shows, without its alpha (which the page's
// compositing makes opaque where the scene left it translucent).
std::vector<uint8_t> read_back() {
  std::vector<uint8_t> pixels(kSurfaceWidth * kSurfaceHeight * 4);
  glReadPixels(0, 0, kSurfaceWidth, kSurfaceHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace

int scene_worker(const std::string& mode, int rounds) {
  Stack stack;
  std::string sprites = read_file(std::string(VORNIX_BENCH_JS_DIR) + "/sprites.js");
  std::string scene = sprites + read_file(std::string(VORNIX_BENCH_JS_DIR) + "/scene.js");
  if (mode == "stock" || mode == "stock-composited") {
    // Composited: a context that keeps its drawing buffer (and can be
    // transparent) renders into a framebuffer of its own, which the
    // compositor copies onto the surface every frame; the pixels stay the
    // same.
    stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
    stack.put_asset("index.js",
                    scene + "var COMPOSITED = " + (mode == "stock" ? "false" : "true") + ";\n" + kStockGlue);
  } else if (mode == "instanced") {
    stack.put_asset("vornix.js",
                    sprites + read_file(std::string(VORNIX_BENCH_JS_DIR) + "/instanced.js") + kInstancedGlue);
  } else if (mode == "instanced-stock") {
    stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
    stack.put_asset("index.js",
                    sprites + read_file(std::string(VORNIX_BENCH_JS_DIR) + "/instanced.js") + kStockWebGL2Glue);
  } else {
    stack.put_asset("vornix.js", scene + kRawGlue);
  }
  auto emit = [&](Scene measure, double value) { samples::emit(samples::scene(mode, measure), value); };
  long resident_before = resident_kib();
  stack.surface_changed(kSurfaceWidth, kSurfaceHeight);
  long resident_booted = resident_kib();
  auto failed = [&](const char* when) {
    std::string error = stack.last_error();
    if (error.empty()) return false;
    fprintf(stderr, "vornix-bench: the %s scene failed %s: %s\n", mode.c_str(), when, error.c_str());
    return true;
  };
  if (failed("to boot")) return 1;

  const int kMemoryFrames = 1000;
  for (int i = 0; i < kMemoryFrames; ++i) {
    stack.draw_frame();
    glFinish();
  }
  long resident_framed = resident_kib();
  for (int i = 0; i < kMemoryFrames; ++i) {
    stack.draw_frame();
    glFinish();
  }
  long resident_framed_more = resident_kib();
  if (failed("in its first frames")) return 1;
  emit(Scene::resident_booted_kib, static_cast<double>(resident_booted));
  emit(Scene::boot_kib, static_cast<double>(resident_booted - resident_before));
  emit(Scene::frames_kib, static_cast<double>(resident_framed - resident_booted));
  emit(Scene::more_frames_kib, static_cast<double>(resident_framed_more - resident_framed));

  // The twin catches up to the same frame number; then one frame of each
  // must leave the same pixels, or the two do not draw the same scene.
  std::unique_ptr<NativeScene> batches;
  std::unique_ptr<NativeInstancedScene> instanced;
  std::function<void()> native_frame;
  if (mode == "instanced" || mode == "instanced-stock") {
    instanced = std::make_unique<NativeInstancedScene>(kSurfaceWidth, kSurfaceHeight);
    native_frame = [&] { instanced->frame(); };
  } else {
    batches = std::make_unique<NativeScene>(kSurfaceWidth, kSurfaceHeight);
    native_frame = [&] { batches->frame(); };
  }
  for (int i = 0; i < 2 * kMemoryFrames; ++i) {
    native_frame();
    glFinish();
  }
  stack.draw_frame();
  std::vector<uint8_t> library_pixels = read_back();
  native_frame();
  std::vector<uint8_t> native_pixels = read_back();
  // Sprites are lit pixels over the dark clear colour.
  size_t lit = 0;
  for (size_t i = 0; i < library_pixels.size(); i += 4) lit += library_pixels[i] > 40;
  bool same = library_pixels == native_pixels && lit > 1000;
  emit(Scene::same_pixels, same ? 1 : 0);
  if (!same) {
    fprintf(stderr, "vornix-bench: the %s scene and its native twin drew different frames (%zu sprite pixels)\n",
            mode.c_str(), lit);
  }

  const int kBlock = 40;
  std::vector<double> frame_times, submit_times;
  for (int round = 0; round < rounds; ++round) {
    for (int side = 0; side < 2; ++side) {
      frame_times.clear();
      submit_times.clear();
      for (int i = 0; i < kBlock; ++i) {
        double start = now_ns();
        if (side == 0)
          stack.draw_frame();
        else
          native_frame();
        double submitted = now_ns();
        glFinish();
        double end = now_ns();
        submit_times.push_back(submitted - start);
        frame_times.push_back(end - start);
      }
      emit(side == 0 ? Scene::library_frame : Scene::native_frame, median(frame_times));
      emit(side == 0 ? Scene::library_submit : Scene::native_submit, median(submit_times));
    }
  }
  if (failed("while timed")) return 1;
  return 0;
}

}  // namespace vxbench
