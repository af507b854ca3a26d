/*
 * Prepares the process a benchmark runs in and reads its measures from the kernel. Stack builds
 * the log capture and the GL context first and the JVM after them, then passes assets and stored
 * values to the host as UTF-16 and brings the host's texts back as UTF-8. An unreadable file or a
 * context that cannot be made ends the process with status 1. The instruction counter and the
 * memory reading answer -1 instead, so a run can go on without them.
 */
#include "stack.h"

#include "support/egl_surface.h"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace vxbench {

namespace {

// Error lines always reach stderr: a benchmark that ran into a script error
// measured something else.
void watch_log(const char* message) {
  if (strncmp(message, "Error ", 6) == 0 || strstr(message, "threw") != nullptr)
    fprintf(stderr, "vornix-bench: library log: %s\n", message);
}

}  // namespace

InstructionCounter::InstructionCounter() {
  perf_event_attr attr;
  memset(&attr, 0, sizeof(attr));
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof(attr);
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  // Pid 0 with CPU -1 follows the calling thread on whichever CPU it runs, so the object must be
  // made on the thread to be measured. The attributes do not ask for a disabled start, so counting
  // begins here, and a refused call leaves fd_ negative.
  fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
  if (fd_ >= 0) close(fd_);
}

long long InstructionCounter::read() const {
  long long count = -1;
  if (fd_ < 0 || ::read(fd_, &count, sizeof(count)) != sizeof(count)) return -1;
  return count;
}

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The six characters of the label are skipped; strtol passes the blanks and stops before the
    // unit, so "VmRSS:   2048 kB" gives 2048.
    if (line.rfind("VmRSS:", 0) == 0) return strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

BootProbes& boot_probes() {
  static BootProbes probes;
  return probes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fprintf(stderr, "vornix-bench: cannot read %s\n", path.c_str());
    exit(1);
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Stack::Setup::Setup(int width, int height) {
  vxsupport::capture_log(watch_log);
  vxsupport::keep_log(false);
  std::string why;
  if (!vxsupport::make_current_pbuffer_context(width, height, &why)) {
    fprintf(stderr, "vornix-bench: %s\n", why.c_str());
    exit(1);
  }
}

Stack::Stack(int width, int height)
    : setup_(width, height), jvm_({"vornix-bench", VORNIX_BENCH_CLASSPATH, "net/halvo/vornix/bench/BenchHost"}) {}

void Stack::put_asset(const std::string& name, const std::string& bytes) {
  jvm_.put_asset(vxsupport::utf8_to_utf16(name), bytes);
}

void Stack::put_stored(const std::string& key, const std::string& value) {
  jvm_.put_stored(vxsupport::utf8_to_utf16(key), vxsupport::utf8_to_utf16(value));
}

namespace {
// Takes over the local reference and deletes it: no return to Java frees it here, and callers such
// as the sound worker ask for the last log on each frame. A null string reads as "".
std::string text_of(JNIEnv* env, jstring s) {
  if (s == nullptr) return "";
  std::string out = vxsupport::utf16_to_utf8(vxsupport::from_java(env, s));
  env->DeleteLocalRef(s);
  return out;
}
}  // namespace

std::string Stack::last_log() {
  auto s = static_cast<jstring>(env()->CallStaticObjectMethod(
      host_class(), env()->GetStaticMethodID(host_class(), "lastLog", "()Ljava/lang/String;")));
  jvm_.check("lastLog");
  return text_of(env(), s);
}

std::string Stack::last_error() {
  auto s = static_cast<jstring>(env()->CallStaticObjectMethod(
      host_class(), env()->GetStaticMethodID(host_class(), "lastError", "()Ljava/lang/String;")));
  jvm_.check("lastError");
  return text_of(env(), s);
}

std::string Stack::java_property(const char* name) {
  jclass system = env()->FindClass("java/lang/System");
  jstring key = env()->NewStringUTF(name);
  auto value = static_cast<jstring>(env()->CallStaticObjectMethod(
      system, env()->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;"), key));
  jvm_.check("System.getProperty");
  env()->DeleteLocalRef(key);
  env()->DeleteLocalRef(system);
  return text_of(env(), value);
}

void Stack::record_log(bool on) { vxsupport::keep_log(on); }

std::vector<LogStamp> Stack::take_log() { return vxsupport::take_log_lines(); }

}  // namespace vxbench
