// The real stack a benchmark runs on: an OpenGL ES 2.0 context (Mesa, EGL
// surfaceless with a pbuffer) current on this thread, a JVM started through
// the invocation API with the bench host installed, libvornix loaded by the
// Java class VornixLib, and the Android log captured with time stamps.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/jvm.h"
#include "support/log_capture.h"

namespace vxbench {

// Monotonic time in nanoseconds (the clock of the log's time stamps).
using vxsupport::now_ns;

// Resident set size of this process, in KiB.
long resident_kib();

// Instructions retired in user space by this thread, from the CPU's counter
// (the kernel's perf events); immune to other load on the machine. -1 when
// the counter cannot be opened.
class InstructionCounter {
 public:
  InstructionCounter();
  ~InstructionCounter();
  bool available() const { return fd_ >= 0; }
  long long read() const;

 private:
  int fd_ = -1;
};

// The time of the first return of the engine calls the library makes while
// it boots, taken by the probes in probes.cc (0 until they happen).
struct BootProbes {
  double engine_initialised = 0;  // v8::V8::Initialize returned
  double isolate_created = 0;     // v8::Isolate::New returned
  double context_requested = 0;   // v8::Context::New entered
  double context_created = 0;     // v8::Context::New returned
  // Instructions retired by the booting thread at the same points, counted
  // from the return of v8::V8::Initialize.
  long long isolate_instructions = 0, registration_instructions = 0, context_instructions = 0;
};
BootProbes& boot_probes();

using LogStamp = vxsupport::CapturedLine;

// Surface size of the pbuffer the workers draw into (unless they ask for
// another).
constexpr int kSurfaceWidth = 256;
constexpr int kSurfaceHeight = 256;

class Stack {
 public:
  explicit Stack(int width = kSurfaceWidth, int height = kSurfaceHeight);
  JNIEnv* env() const { return jvm_.env(); }

  void put_asset(const std::string& name, const std::string& bytes);
  void put_stored(const std::string& key, const std::string& value);
  std::string last_log();    // the last text the library handed to the host's log
  std::string last_error();  // the last script error reported to the host, or ""
  std::string java_property(const char* name);

  // The entry points, called through VornixLib as an app would.
  void surface_changed(int width, int height) { jvm_.surface_changed(width, height); }
  void draw_frame() { jvm_.draw_frame(); }
  void touch_move(int pointer, int x, int y) { jvm_.touch(pointer, x, y, false, false); }

  // Log lines are kept (with their time) only while recording.
  void record_log(bool on);
  std::vector<LogStamp> take_log();

  jclass host_class() const { return jvm_.host_class(); }

 private:
  // Made in this order: the log capture and the GL context come before the
  // JVM, which loads the library.
  struct Setup {
    Setup(int width, int height);
  } setup_;
  vxsupport::Jvm jvm_;
};

// Reads a file whole; aborts when it cannot.
std::string read_file(const std::string& path);

}  // namespace vxbench
