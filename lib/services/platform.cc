// _utils.monotonicTime and _utils.randomBytes: the system's clock and its
// random numbers, for performance.now and crypto.
#include <stdlib.h>
#include <time.h>

#include "script/engine_versions.h"
#include "script/natives.h"

// _utils.monotonicTime(): milliseconds of the system's monotonic clock, with
// its full resolution (nanoseconds as a fraction); it never goes back.
void __utils_monotonicTime(const vx::Args& args) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  args.GetReturnValue().Set(static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6);
}

// _utils.randomBytes(view): fills the view's own range with random bytes of
// the system's cryptographic generator; anything but a view is left alone.
void __utils_randomBytes(const vx::Args& args) {
  if (!args[0]->IsArrayBufferView()) return;
  v8::Local<v8::ArrayBufferView> view = args[0].As<v8::ArrayBufferView>();
  unsigned char* data = vx::view_data(view);
  if (data == nullptr) return;
  arc4random_buf(data, view->ByteLength());
}
