// The library's log: every line goes to the Android log at info priority
// under one tag.
#pragma once

namespace vx {

constexpr char kLogTag[] = "Quillet";

// One line in `format` (printf): checked by the compiler at every call.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vx
