// Which of a decoder's frames are the sound: an AAC encoder puts priming
// before it (the "encoder delay") and padding after it, and the container's
// duration says how long it is. Android's decoder gives every frame, so the
// media NDK path (media_codec.cc) cuts them itself; kept apart so that the
// arithmetic is tested off a device.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vx::audio {

struct KeptFrames {
  size_t first;  // frames dropped at the start
  size_t end;    // one past the last frame kept
};

// `decoded` frames at `rate`; delay and padding in frames, the duration in
// microseconds (each 0 or less when the container says nothing). The
// duration counts from the end of the priming.
inline KeptFrames kept_frames(size_t decoded, int64_t delay, int64_t padding, int64_t duration_us, double rate) {
  const size_t first = delay > 0 ? std::min(decoded, static_cast<size_t>(delay)) : 0;
  size_t end = decoded;
  if (padding > 0) end = end > first + static_cast<size_t>(padding) ? end - static_cast<size_t>(padding) : first;
  if (duration_us > 0 && rate > 0) {
    const double length = std::round(static_cast<double>(duration_us) * rate / 1e6);
    if (length >= 1 && length < static_cast<double>(end - first)) end = first + static_cast<size_t>(length);
  }
  return {first, end};
}

}  // namespace vx::audio
