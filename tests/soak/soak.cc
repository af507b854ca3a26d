// The soak: many frames of a scene that allocates on every frame, with touch
// and controller reports and storage calls in between, through the real JVM
// host (checked JNI). It samples the resident memory as it goes, prints the
// curve, and fails when
//   - the resident memory after the warm-up (the first fifth) grows by more
//     than its bound, or the peaks of the process heap in use (malloc: the
//     library, the engine, the JVM's native side) rise by more than theirs,
//   - a frame does not call _GLDrawFrame exactly once (the scene counts its
//     calls and says the count on every sampled frame),
//   - the JVM warns (checked JNI warns when a native frame's local
//     references outgrow their capacity, so a leaked reference per host
//     call shows on the frames that make many), or a script error is
//     reported.
//
//   vornix-soak [--frames N] [--samples K] [--bound-mib M] [--heap-bound-mib M]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "harness/runtime.h"
#include "support/memory.h"

namespace {

// Every frame: garbage of several kinds, GL uploads and a draw; every tenth
// frame 40 storage calls; the pad and touch state read and kept.
const char kScene[] = R"JS(
var frames = 0, touches = 0, moves = 0, lastPad = null, kept = [];
var program, buffer, colour;
function _documentLoaded(w, h) {
  var vs = _gl.createShader(_gl.VERTEX_SHADER);
  _gl.shaderSource(vs, 'attribute vec2 p; uniform vec4 m[2]; void main() { gl_Position = vec4(p, 0.0, 1.0) + m[0] * 0.0; }');
  _gl.compileShader(vs);
  var fs = _gl.createShader(_gl.FRAGMENT_SHADER);
  _gl.shaderSource(fs, 'precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }');
  _gl.compileShader(fs);
  program = _gl.createProgram();
  _gl.attachShader(program, vs);
  _gl.attachShader(program, fs);
  _gl.linkProgram(program);
  _gl.useProgram(program);
  colour = _gl.getUniformLocation(program, 'c');
  buffer = _gl.createBuffer();
  _gl.bindBuffer(_gl.ARRAY_BUFFER, buffer);
  var p = _gl.getAttribLocation(program, 'p');
  _gl.enableVertexAttribArray(p);
  _gl.vertexAttribPointer(p, 2, _gl.FLOAT, false, 0, 0);
}
function _GLDrawFrame() {
  frames++;
  var t = frames * 0.01;
  // Garbage: objects, arrays, strings, closures, typed arrays.
  var sprites = [];
  for (var i = 0; i < 50; i++) sprites.push({ x: Math.sin(t + i), y: Math.cos(t - i), name: 'sprite' + i });
  var text = JSON.stringify(sprites.slice(0, 5)) + frames;
  var vertices = new Float32Array(sprites.length * 6);
  sprites.forEach(function (s, k) { vertices[k * 6] = s.x * 0.1; vertices[k * 6 + 1] = s.y * 0.1; });
  _gl.clearColor(0.1, 0.2, (frames % 100) / 100, 1);
  _gl.clear(_gl.COLOR_BUFFER_BIT);
  _gl.bufferData(_gl.ARRAY_BUFFER, vertices, _gl.DYNAMIC_DRAW);
  _gl.uniform4fv(_gl.getUniformLocation(program, 'm'), [t, 0, 0, 0, 0, t, 0, 0]);
  _gl.uniform4f(colour, 1, text.length % 2, 0, 1);
  _gl.drawArrays(_gl.TRIANGLES, 0, sprites.length * 3);
  lastPad = _utils.getGamepadValues();
  // A little that lives a while, then goes.
  kept.push(text);
  if (kept.length > 300) kept.splice(0, 100);
  if (frames % 10 === 0) {
    for (var k = 0; k < 10; k++) {
      localStorage.setItem('slot' + k, text);
      if (localStorage.getItem('slot' + k) !== text) throw new Error('storage lost slot ' + k);
      localStorage.removeItem('slot' + k);
      localStorage.setItem('score', String(frames + k));
    }
  }
  if (frames % __soakEvery === 0) console.log('soak frame ' + frames + ' touches ' + touches + ' moves ' + moves);
}
function _mouseDownCallback(p) { touches++; }
function _mouseUpCallback(p) { touches++; }
function _mouseMoveCallback(p, x, y) { moves++; var trail = [p, x, y].join(); }
function _touchCoordinatesCallback(p, x, y) { moves++; }
)JS";

}  // namespace

int main(int argc, char** argv) {
  long frames = 100000;
  // Bounds for a run after its warm-up. The resident memory still takes in
  // pages of the fixed Java heap and of the engine's heap as they are first
  // used; the process heap's peaks must not rise.
  double bound_mib = 40;
  double heap_bound_mib = 6;
  int samples = 40;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc)
      frames = atol(argv[++i]);
    else if (arg == "--bound-mib" && i + 1 < argc)
      bound_mib = atof(argv[++i]);
    else if (arg == "--samples" && i + 1 < argc)
      samples = atoi(argv[++i]);
    else if (arg == "--heap-bound-mib" && i + 1 < argc)
      heap_bound_mib = atof(argv[++i]);
    else {
      fprintf(stderr, "usage: vornix-soak [--frames N] [--samples K] [--bound-mib M] [--heap-bound-mib M]\n");
      return 2;
    }
  }
  long every = std::max(1L, frames / samples);
  // A fixed Java heap, small as an app's, so that the resident memory shows
  // the library and the engine rather than the JVM's growing its heap: with
  // the default (a quarter of the machine) the young generation alone fills
  // for most of a run before its first collection.
  if (getenv("JAVA_TOOL_OPTIONS") == nullptr) setenv("JAVA_TOOL_OPTIONS", "-Xms64m -Xmx64m -Xmn16m", 1);
  vxtest::Runtime& rt = vxtest::Runtime::get();
  rt.put_asset("vornix.js", std::string("var __soakEvery = ") + std::to_string(every) + ";\n" + kScene);
  rt.surface_changed(320, 240);

  std::vector<bool> buttons(17);
  std::vector<float> axes(6);
  struct Sample {
    long frame;
    long kib;
    double malloc_mib;  // the process heap in use (library, engine, JVM natives)
    double java_mib;    // the Java heap in use
  };
  std::vector<Sample> curve;
  std::vector<std::string> failures;
  auto started = std::chrono::steady_clock::now();
  for (long frame = 1; frame <= frames; ++frame) {
    if (frame % 7 == 0) {
      int pointer = static_cast<int>(frame % 3);
      rt.touch(pointer, frame % 320, frame % 240, frame % 14 == 0, frame % 21 == 0);
      rt.multitouch(pointer, (frame * 3) % 320, (frame * 5) % 240);
    }
    if (frame % 13 == 0) {
      for (size_t b = 0; b < buttons.size(); ++b) buttons[b] = ((frame >> b) & 1) != 0;
      for (size_t a = 0; a < axes.size(); ++a) axes[a] = static_cast<float>((frame % 200) / 100.0 - 1.0);
      rt.controller(static_cast<int>(frame % 4), frame % 52 != 0, &buttons, &axes);
    }
    rt.draw_frame();
    // The recording host keeps every call it sees; let them go young, so
    // that its records do not pile up in the Java heap between samples.
    if (frame % 100 == 1 && frame % every != 1) rt.clear_host_calls();
    if (frame % every == 0 || frame == frames) {
      // What the scene said on this frame, then the records are let go:
      // they belong to the recording host, not to the library.
      std::string said;
      int errors = 0;
      for (auto& call : rt.host_calls()) {
        if (call.size() == 2 && call[0] == "log" && call[1].rfind("soak frame ", 0) == 0) said = call[1];
        if (!call.empty() && call[0] == "error") {
          ++errors;
          if (failures.size() < 5) failures.push_back("script error: " + (call.size() > 1 ? call[1] : ""));
        }
      }
      rt.clear_host_calls();
      rt.clear_log();
      if (frame % every == 0) {
        std::string want = "soak frame " + std::to_string(frame) + " ";
        if (said.rfind(want, 0) != 0)
          failures.push_back("frame " + std::to_string(frame) + ": the scene said '" + said + "'");
      }
      if (rt.jvm_output().find("WARNING") != std::string::npos) {
        failures.push_back("the JVM warned:\n" + rt.jvm_output());
        break;
      }
      curve.push_back(
          {frame, vxsupport::resident_kib(), vxsupport::malloc_in_use_mib(), vxsupport::java_heap(rt.env()).used_mib});
      fprintf(stderr, "soak: frame %7ld  resident %7.1f MiB (%s)  malloc %6.1f MiB  java %6.1f MiB  %s\n", frame,
              curve.back().kib / 1024.0, vxsupport::resident_by_kind().c_str(), curve.back().malloc_mib,
              curve.back().java_mib, said.c_str());
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  if (curve.empty()) {
    for (auto& f : failures) printf("vornix-soak: FAILED: %s\n", f.c_str());
    return 1;
  }
  // The curve, and the growth after the warm-up (the first fifth).
  size_t warm = std::min(curve.size() - 1, std::max<size_t>(1, curve.size() / 5) - 1);
  long warm_kib = curve[warm].kib;
  long low = warm_kib, high = warm_kib;
  for (size_t i = warm; i < curve.size(); ++i) {
    low = std::min(low, curve[i].kib);
    high = std::max(high, curve[i].kib);
  }
  printf(
      "vornix-soak: resident memory over %ld frames (MiB; each # is 1 MiB above %.0f MiB), with the\n"
      "process heap in use (malloc) and the Java heap in use:\n",
      frames, low / 1024.0 - 1);
  printf("    frame resident  malloc    java\n");
  size_t step = std::max<size_t>(1, curve.size() / 20);  // at most about 20 rows
  for (size_t i = step - 1; i < curve.size(); i += step) {
    const Sample& s = curve[i];
    int bar = static_cast<int>((s.kib - low) / 1024) + 1;
    printf("  %7ld %7.1f %7.1f %7.1f %s\n", s.frame, s.kib / 1024.0, s.malloc_mib, s.java_mib,
           std::string(std::max(0, std::min(bar, 100)), '#').c_str());
  }
  // The process heap in use goes up and down with the collections of the
  // engine: what counts is whether its peaks rise. Compare the highest value
  // of the second half of the samples after the warm-up with the first.
  size_t middle = warm + (curve.size() - warm) / 2;
  double first_peak = 0, second_peak = 0;
  for (size_t i = warm; i < curve.size(); ++i)
    (i < middle ? first_peak : second_peak) = std::max(i < middle ? first_peak : second_peak, curve[i].malloc_mib);
  double growth_mib = (high - warm_kib) / 1024.0;
  double heap_rise_mib = second_peak - first_peak;
  printf(
      "vornix-soak: %ld frames in %.1f s (%.0f frames/s); after the warm-up (frame %ld, %.1f MiB) the resident\n"
      "memory ends at %.1f MiB, highest %.1f MiB: growth %.1f MiB (bound %.1f MiB); peak process heap in use\n"
      "%.1f MiB then %.1f MiB: rise %.1f MiB (bound %.1f MiB)\n",
      frames, seconds, frames / seconds, curve[warm].frame, warm_kib / 1024.0, curve.back().kib / 1024.0, high / 1024.0,
      growth_mib, bound_mib, first_peak, second_peak, heap_rise_mib, heap_bound_mib);
  if (growth_mib > bound_mib)
    failures.push_back("resident memory grew by " + std::to_string(growth_mib) + " MiB after the warm-up");
  if (first_peak == 0 && second_peak == 0) {
    // The sanitizer's allocator keeps no such count; its leak check at exit
    // stands in for this one there.
    printf("vornix-soak: the process heap in use is not known under this allocator: not checked\n");
  } else if (heap_rise_mib > heap_bound_mib) {
    failures.push_back("the peak process heap in use rose by " + std::to_string(heap_rise_mib) + " MiB");
  }
  for (auto& f : failures) printf("vornix-soak: FAILED: %s\n", f.c_str());
  if (failures.empty())
    printf("vornix-soak: ok: every frame called _GLDrawFrame once, no JVM warning, no script error\n");
  return failures.empty() ? 0 : 1;
}
