#include <android/log.h>

#include <cstdarg>

#include "host/globals.h"

namespace vx {
void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  __android_log_vprint(ANDROID_LOG_INFO, "Quillet", format, args);
  va_end(args);
}
}  // namespace vx
