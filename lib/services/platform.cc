// _utils.monotonicTime and _utils.randomBytes: the system's clock and its
// random numbers, for performance.now and crypto; _utils.adjustExternalMemory:
// memory held outside the engine's heap, for its collector.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The most the engine is told is held outside its heap (1 TiB).
constexpr double kMostExternalBytes = 1099511627776.0;

// _utils.adjustExternalMemory(bytes): memory that script objects hold outside
// the engine's heap grew by `bytes` (shrank when negative), so that the
// collector runs sooner as it grows and objects the page dropped give theirs
// back. The engine's count stays within 0 and 1 TiB; anything but a finite
// number changes nothing (no conversion runs script). Answers the count.
void __utils_adjustExternalMemory(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  const double held = static_cast<double>(isolate->AdjustAmountOfExternalAllocatedMemory(0));
  double wanted = held;
  if (args.Length() > 0 && args[0]->IsNumber()) {
    const double delta = args[0].As<v8::Number>()->Value();
    if (std::isfinite(delta)) wanted = std::clamp(held + std::trunc(delta), 0.0, kMostExternalBytes);
  }
  const int64_t change = static_cast<int64_t>(wanted - held);
  const int64_t now = change ? isolate->AdjustAmountOfExternalAllocatedMemory(change) : static_cast<int64_t>(held);
  args.GetReturnValue().Set(static_cast<double>(now));
}
