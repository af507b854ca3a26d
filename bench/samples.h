// What the workers print and the driver reads: one "<key> <value>" line per
// sample, "info.<name> <text>" for a fact about the machine. Every key is
// made here, so the two sides cannot drift apart.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vxbench {
namespace samples {

// One loop of a call task, per call: calls.<task>.<measure>.
enum class Call {
  library,               // ns: the script loop through the library
  native,                // ns: the same GL or JNI call from a C++ loop
  empty,                 // ns: the script loop on the mirror engine (empty natives)
  empty_fast,            // ns: the same on the mirror whose empty natives have empty fast twins
  library_instructions,  // instructions retired, the same four loops
  native_instructions,
  empty_instructions,
  empty_fast_instructions,
};
std::string call(const std::string& task, Call measure);
// The upload tasks' names: "<function>_<bytes>".
std::string upload_task(const std::string& function, size_t bytes);
// JNI round trips from C++ with a text each way: to a method that gives its
// text back, and to the host method localStorage.getItem calls.
constexpr char kJniEchoTask[] = "jni_echo";
constexpr char kHostGetTask[] = "host_get";

// A boot, split into its phases (ns or instructions) and what it added to
// the resident set (KiB): boot.<bootstrap>.<measure> for the library,
// bare.<measure> / alone.<measure> for a bare engine.
enum class Boot {
  call,    // the JNI call up to the entry's first log line
  engine,  // platform and engine initialisation
  isolate,
  registration,  // the library's templates
  context,
  statement,  // the start-up statement (and global seating)
  bootstrap,  // reading and running the bootstrap
  loaded,     // _documentLoaded
  total,
  total_instructions,
  isolate_instructions,
  registration_instructions,
  context_instructions,
  first_script,  // the bare engine: its first script (empty) compiled and run, after the boot
  resident_kib,  // resident set after the boot
  boot_kib,      // resident set added by the boot
};
std::string boot(const std::string& bootstrap, Boot measure);     // bootstrap: "empty", "stock" or "stock-webgl"
std::string bare_boot(const std::string& setting, Boot measure);  // setting: "stack" or "alone"

// The sprite-batch scene: scene.<mode>.<measure>.
enum class Scene {
  resident_booted_kib,  // resident set after the boot
  boot_kib,             // added by the boot
  frames_kib,           // added by the first 1,000 frames
  more_frames_kib,      // added by the next 1,000
  same_pixels,          // 1 when the library and its twin drew the same frame
  library_frame,        // ns: median frame of a block, up to glFinish's return
  native_frame,
  library_submit,  // ns: the same up to the frame call's return
  native_submit,
};
std::string scene(const std::string& mode, Scene measure);  // mode: "raw", "stock", "stock-composited"

// The 2D canvas: canvas2d.<mode>.<measure>, mode "sprites-720" and
// "sprites-1080" (the game's frame at 1280x720 and 1920x1080), "text" (the
// text object) or "churn" (a canvas made and dropped every frame).
enum class Canvas2D {
  first_context,       // ns: the first getContext('2d'), the rasteriser read and compiled
  frame,               // ns: median frame of a block, up to glFinish's return
  base_frame,          // ns: the text object's frame without the text update
  frame_instructions,  // instructions retired by the frame's thread
  base_frame_instructions,
  // The same scenes in headless Chromium on the same GL (chromium2d_worker):
  chromium_first_context,  // ns
  chromium_frame,          // ns: median frame of a block, up to a readback that waits for the GPU
  chromium_base_frame,
  chromium_sync,       // ns: that readback alone, on a frame that draws nothing
  churn_resident_kib,  // the highest resident memory of 1,000 frames after the churn's warm-up
  churn_added_kib,     // how much higher that of the next 1,000 was
};
std::string canvas2d(const std::string& mode, Canvas2D measure);

// Sound: sound.<name>.<measure>, name a codec's file ("wav", "wav-44k",
// "vorbis", "opus", "mp3", "aac", "flac") or "mix" (the 32 voices).
enum class Sound {
  decode,           // ns of decodeAudioData per second of audio
  chromium_decode,  // the same in headless Chromium
  mix,              // ns per second of audio of the voices rendered offline
  chromium_mix,
  realtime_cpu,  // ns of the output thread's CPU per second of the audio clock, the voices in real time
};
std::string sound(const std::string& name, Sound measure);

enum class Info { renderer, v8, jvm };

// The writing side (a worker).
void emit(const std::string& key, double value);
void emit_info(Info name, const std::string& text);

}  // namespace samples

// The reading side (the driver): everything the workers printed.
class Collected {
 public:
  void add_line(const std::string& line);
  void add_failure(const std::string& worker) { failures_.push_back(worker); }

  // The samples of a key, in the order printed (empty when none came).
  const std::vector<double>& get(const std::string& key) const;
  std::string info(samples::Info name) const;  // "?" when none came
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, std::string> info_;
  std::vector<std::string> failures_;
};

}  // namespace vxbench
