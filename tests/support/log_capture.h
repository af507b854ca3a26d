// The Android log, captured in the process: every line the library writes
// through liblog is kept with its priority, tag and time (CLOCK_MONOTONIC).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vxsupport {

struct CapturedLine {
  double time_ns;
  int priority;
  std::string tag;
  std::string message;
};

// Monotonic time in nanoseconds, the clock of CapturedLine::time_ns.
double now_ns();

// Installs the capture as liblog's logger. `watch`, when given, sees every
// line's message as it is written, kept or not.
void capture_log(void (*watch)(const char* message) = nullptr);
// Lines are kept only while keeping is on (on at first).
void keep_log(bool on);
std::vector<CapturedLine> log_lines();
std::vector<CapturedLine> take_log_lines();  // and forget them
void clear_log_lines();
// Forgets the kept lines for which `drop(index, count, line)` holds.
void remove_log_lines(const std::function<bool(size_t, size_t, const CapturedLine&)>& drop);

}  // namespace vxsupport
