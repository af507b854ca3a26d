#include "support/log_capture.h"

#include <android/log.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace vxsupport {

namespace {

// The library logs from any thread it is called on.
std::mutex lines_mutex;
std::vector<CapturedLine> lines;
// Read without the lock first: a benchmark's loop may log millions of lines
// that nobody keeps, and should pay nothing for them.
std::atomic<bool> keeping{true};
void (*watcher)(const char*) = nullptr;
// VORNIX_TEST_LOG=1 echoes every line to stderr, for a test that dies
// before it can print what it captured.
const bool echo_to_stderr = getenv("VORNIX_TEST_LOG") != nullptr;

void capture(const struct __android_logger_data* data, const char* message) {
  if (message == nullptr) message = "";
  if (watcher != nullptr) watcher(message);
  if (echo_to_stderr) fprintf(stderr, "[log] %s\n", message);
  if (!keeping.load(std::memory_order_relaxed)) return;
  CapturedLine line{now_ns(), data->priority, data->tag ? data->tag : "", message};
  std::lock_guard<std::mutex> lock(lines_mutex);
  lines.push_back(std::move(line));
}

}  // namespace

double now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void capture_log(void (*watch)(const char*)) {
  watcher = watch;
  __android_log_set_logger(capture);
}

void keep_log(bool on) { keeping = on; }

std::vector<CapturedLine> log_lines() {
  std::lock_guard<std::mutex> lock(lines_mutex);
  return lines;
}

std::vector<CapturedLine> take_log_lines() {
  std::lock_guard<std::mutex> lock(lines_mutex);
  std::vector<CapturedLine> out;
  out.swap(lines);
  return out;
}

void clear_log_lines() {
  std::lock_guard<std::mutex> lock(lines_mutex);
  lines.clear();
}

void remove_log_lines(const std::function<bool(size_t, size_t, const CapturedLine&)>& drop) {
  std::lock_guard<std::mutex> lock(lines_mutex);
  std::vector<CapturedLine> kept;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!drop(i, lines.size(), lines[i])) kept.push_back(std::move(lines[i]));
  lines.swap(kept);
}

}  // namespace vxsupport
