// vornix-bench: the driver starts the worker processes (the library boots
// once per process), collects their samples and prints the tables of
// medians, spreads and ratios against the native twins, with the targets.
//   vornix-bench            the whole suite
//   vornix-bench --quick    fewer processes and rounds (a smoke run)
//   vornix-bench --sound    the sound rows alone (with --quick: fewer rounds)
//   vornix-bench --canvas2d the 2D canvas rows alone (with --quick: fewer rounds)
//   vornix-bench --worker NAME [ARG...]   one worker (used by the driver)
// Workers: processes.cc; samples and their keys: samples.h; statistics:
// statistics.cc; the tables: tables.cc.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "processes.h"
#include "samples.h"
#include "tables.h"

namespace vxbench {
namespace {

// Sound: the codecs' files are made first (with ffmpeg); each process of
// the library's decodes and offline mix is followed by one of Chromium's.
void drive_sound(Collected& c, bool quick, int processes) {
  std::string make_files = std::string("'") + VORNIX_BENCH_SOUND_TOOL + "' '" + VORNIX_BENCH_SOUND_DIR + "'";
  bool sound_files = system(make_files.c_str()) == 0;
  if (!sound_files) fprintf(stderr, "vornix-bench: the sound files could not be made: no decode or offline rows\n");
  int sound_rounds = quick ? 2 : 5;
  for (int i = 0; sound_files && i < processes; ++i) {
    fprintf(stderr, "vornix-bench: sound %d/%d\n", i + 1, processes);
    run_worker({"sound", "offline", std::to_string(sound_rounds)}, c);
    run_worker({"chromium-sound", std::to_string(sound_rounds)}, c);
  }
  run_worker({"sound", "realtime", std::to_string(sound_rounds)}, c);
}

// The 2D canvas: each process of the library's is followed by one of
// Chromium with the same scenes, so that each ratio pairs samples of the
// same turn; then the canvas made and dropped every frame. It needs the
// rasteriser the build puts into the system folder.
void drive_canvas2d(Collected& c, int processes, int rounds) {
  if (access(VORNIX_SYSTEM_DIR "/canvas2d/canvaskit.wasm", R_OK) != 0) return;
  for (int i = 0; i < processes; ++i) {
    fprintf(stderr, "vornix-bench: 2D canvas %d/%d\n", i + 1, processes);
    run_worker({"canvas2d", "sprites-720", std::to_string(rounds)}, c);
    run_worker({"canvas2d", "sprites-1080", std::to_string(rounds)}, c);
    run_worker({"canvas2d", "text", std::to_string(rounds)}, c);
    run_worker({"chromium2d", std::to_string(rounds)}, c);
  }
  run_worker({"canvas2d", "churn"}, c);
}

int drive(bool quick, Tables only) {
  Collected c;
  bool stock = access(VORNIX_STOCK_BOOTSTRAP, R_OK) == 0;
  int boot_runs = quick ? 2 : 9;
  int call_processes = quick ? 1 : 3, call_rounds = quick ? 2 : 7;
  int scene_processes = quick ? 1 : 2, scene_rounds = quick ? 3 : 10;
  if (only == Tables::sound) {
    if (stock) drive_sound(c, quick, scene_processes);
    print_tables(c, 0, only);
    return c.failures().empty() ? 0 : 1;
  }
  if (only == Tables::canvas2d) {
    if (stock) drive_canvas2d(c, scene_processes, scene_rounds);
    print_tables(c, 0, only);
    return c.failures().empty() ? 0 : 1;
  }
  for (int i = 0; i < boot_runs; ++i) {
    fprintf(stderr, "vornix-bench: boot %d/%d\n", i + 1, boot_runs);
    run_worker({"bare-boot", "stack"}, c);
    run_worker({"bare-boot", "alone"}, c);
    run_worker({"boot", "empty"}, c);
    if (stock) run_worker({"boot", "stock"}, c);
    if (stock) run_worker({"boot", "stock-webgl"}, c);
  }
  for (int i = 0; i < call_processes; ++i) {
    fprintf(stderr, "vornix-bench: calls %d/%d\n", i + 1, call_processes);
    run_worker({"calls", std::to_string(call_rounds)}, c);
  }
  for (int i = 0; i < scene_processes; ++i) {
    fprintf(stderr, "vornix-bench: scene %d/%d\n", i + 1, scene_processes);
    run_worker({"scene", "raw", std::to_string(scene_rounds)}, c);
    if (stock) run_worker({"scene", "stock", std::to_string(scene_rounds)}, c);
    if (stock) run_worker({"scene", "stock-composited", std::to_string(scene_rounds)}, c);
    run_worker({"scene", "instanced", std::to_string(scene_rounds)}, c);
    if (stock) run_worker({"scene", "instanced-stock", std::to_string(scene_rounds)}, c);
  }
  if (stock) drive_canvas2d(c, scene_processes, scene_rounds);
  if (stock) drive_sound(c, quick, scene_processes);
  print_tables(c, call_processes * call_rounds, Tables::all);
  return c.failures().empty() ? 0 : 1;
}

}  // namespace
}  // namespace vxbench

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "--worker") == 0) return vxbench::worker_main(argc, argv);
  bool quick = false;
  vxbench::Tables only = vxbench::Tables::all;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (strcmp(argv[i], "--sound") == 0) {
      only = vxbench::Tables::sound;
    } else if (strcmp(argv[i], "--canvas2d") == 0) {
      only = vxbench::Tables::canvas2d;
    } else {
      fprintf(stderr, "usage: vornix-bench [--quick] [--sound | --canvas2d]\n");
      return 2;
    }
  }
  return vxbench::drive(quick, only);
}
