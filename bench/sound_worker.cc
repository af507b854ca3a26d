// The sound worker, through the stock bootstrap (bench/js/sound.js):
// "offline" decodes each codec's file with decodeAudioData and renders the
// 32 voices offline, both in milliseconds per second of audio, as Chromium
// does the same in chromium_sound_worker; "realtime" plays the 32 voices in
// a real-time AudioContext and reads the CPU time the library's output
// thread spends per second of the audio clock.
#include <GLES2/gl2.h>
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <v8.h>

#include "samples.h"
#include "stack.h"
#include "workers.h"

namespace vxbench {

namespace {

using samples::Sound;

constexpr char kResultMarker[] = "SOUND-BENCH ";
constexpr char kFailedMarker[] = "SOUND-BENCH-FAILED ";
constexpr char kClockMarker[] = "SOUND-CLOCK ";
// The output thread names itself so (lib/audio/engine.cc).
constexpr char kOutputThread[] = "vornix-audio";

// The real-time voices: warm-up, then each round, in seconds of the audio clock.
constexpr double kRealtimeWarmup = 1.0;
constexpr double kRealtimeRound = 3.0;

const char* const kFiles[] = {"sound.wav", "sound-44k.wav", "sound.ogg", "sound.opus",
                              "sound.mp3", "sound.m4a",     "sound.flac"};

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The CPU time (ns) of this process's thread of that name, or -1.
double thread_cpu_ns(const char* name) {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  double found = -1;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::string dir = std::string("/proc/self/task/") + entry->d_name;
    std::ifstream comm(dir + "/comm");
    std::string thread_name;
    std::getline(comm, thread_name);
    if (thread_name != name) continue;
    // schedstat: the time on the CPU in ns first.
    std::ifstream schedstat(dir + "/schedstat");
    double on_cpu = -1;
    if (schedstat >> on_cpu) found = on_cpu;
    break;
  }
  closedir(tasks);
  return found;
}

}  // namespace

int sound_worker(const std::string& mode, int rounds) {
  const bool realtime = mode == "realtime";
  if (!realtime && mode != "offline") {
    fprintf(stderr, "vornix-bench: no sound mode %s\n", mode.c_str());
    return 2;
  }
  Stack stack;
  for (const char* file : kFiles) stack.put_asset(file, read_file(std::string(VORNIX_BENCH_SOUND_DIR) + "/" + file));
  stack.put_asset("vornix.js", read_file(VORNIX_STOCK_BOOTSTRAP));
  std::string glue =
      realtime ? "\nvar __clock = soundRealtime();\n"
                 "function __loop() { console.log('SOUND-CLOCK ' + __clock()); requestAnimationFrame(__loop); }\n"
               : "\nsoundBench(" + std::to_string(rounds) +
                     ").then(function (r) {\n"
                     "  var line = [];\n"
                     "  Object.keys(r.decode).forEach(function (k) { r.decode[k].forEach(function (v) { line.push(k, "
                     "v); }); });\n"
                     "  r.mix.forEach(function (v) { line.push('mix', v); });\n"
                     "  r.failed.forEach(function (k) { line.push('failed', k); });\n"
                     "  console.log('SOUND-BENCH ' + line.join(' '));\n"
                     "}, function (e) { console.log('SOUND-BENCH-FAILED ' + e); });\n"
                     "function __loop() { requestAnimationFrame(__loop); }\n";
  glue += "requestAnimationFrame(__loop);\n";
  stack.put_asset("index.js", read_file(std::string(VORNIX_BENCH_JS_DIR) + "/sound.js") + glue);
  stack.surface_changed(kSurfaceWidth, kSurfaceHeight);
  auto failed = [&](const char* when) {
    std::string error = stack.last_error();
    if (error.empty()) return false;
    fprintf(stderr, "vornix-bench: the sound worker (%s) failed %s: %s\n", mode.c_str(), when, error.c_str());
    return true;
  };
  if (failed("to boot")) return 1;
  // The machine's line, when the sound rows run alone.
  samples::emit_info(samples::Info::renderer, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  samples::emit_info(samples::Info::v8, v8::V8::GetVersion());
  samples::emit_info(samples::Info::jvm, stack.java_property("java.vm.version"));

  if (!realtime) {
    // Frames back to back, so that a decode's end is seen at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    std::string log;
    while (std::chrono::steady_clock::now() < deadline) {
      stack.draw_frame();
      log = stack.last_log();
      if (starts_with(log, kResultMarker) || starts_with(log, kFailedMarker)) break;
      if (failed("while measured")) return 1;
    }
    if (!starts_with(log, kResultMarker)) {
      fprintf(stderr, "vornix-bench: the sound worker gave no result (last log: %s)\n", log.c_str());
      return 1;
    }
    std::istringstream words(log.substr(sizeof(kResultMarker) - 1));
    std::string name, value;
    while (words >> name >> value) {
      if (name == "failed") {
        fprintf(stderr, "vornix-bench: the library does not decode the %s file here: its row is left out\n",
                value.c_str());
        continue;
      }
      // ms per second of audio, kept as ns like every time sample
      samples::emit(samples::sound(name, name == "mix" ? Sound::mix : Sound::decode), std::stod(value) * 1e6);
    }
    return 0;
  }

  // A frame every 10 ms, as a game's; the clock the page logs is the
  // audio clock as of that frame.
  auto clock_now = [&]() {
    stack.draw_frame();
    std::string log = stack.last_log();
    return starts_with(log, kClockMarker) ? std::stod(log.substr(sizeof(kClockMarker) - 1)) : -1.0;
  };
  auto run_until = [&](double seconds) {
    double t = clock_now();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (t < seconds && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      t = clock_now();
    }
    return t;
  };
  double clock = run_until(kRealtimeWarmup);
  if (failed("to start") || clock < kRealtimeWarmup) {
    fprintf(stderr, "vornix-bench: the real-time context's clock did not run (at %.3f s)\n", clock);
    return 1;
  }
  for (int round = 0; round < rounds; ++round) {
    double cpu = thread_cpu_ns(kOutputThread), from = clock_now();
    double to = run_until(from + kRealtimeRound);
    double cpu_after = thread_cpu_ns(kOutputThread);
    if (cpu < 0 || cpu_after < 0 || !(to > from)) {
      fprintf(stderr, "vornix-bench: no output thread '%s' to read\n", kOutputThread);
      return 1;
    }
    samples::emit(samples::sound("mix", Sound::realtime_cpu), (cpu_after - cpu) / (to - from));
  }
  return failed("while played") ? 1 : 0;
}

}  // namespace vxbench
