/*
 * Passes the printf arguments on as a va_list, so Android's logger does the formatting.
 */
#include "host/log.h"

#include <android/log.h>

#include <cstdarg>

namespace vx {

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  __android_log_vprint(ANDROID_LOG_INFO, kLogTag, format, args);
  va_end(args);
}

}  // namespace vx
