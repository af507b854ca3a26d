// The mix for a device that takes whole buffers in turn and says when it has
// played one (OpenSL ES's buffer queue on Android below API 26): a ring of
// buffers of 16-bit stereo samples that the output thread fills quantum by
// quantum and hands over when full, waiting, as the other devices' writes
// do, while every buffer is with the device. Kept apart from the device so
// that its arithmetic is tested off one.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vx::audio {

// How many buffers of how many frames: two, so that one plays while the
// other waits (the AAudio path's buffer of two bursts); each as long as the
// device's own buffer when it is known (its fast path takes only that), else
// about 10 ms, and never shorter than 1 ms.
struct QueuePlan {
  int frames;
  int buffers;
};
inline QueuePlan plan_queue(double rate, int device_frames) {
  const int least = std::max(1, static_cast<int>(std::ceil(rate / 1000)));
  const int frames = device_frames > 0 ? device_frames : static_cast<int>(std::ceil(rate * 0.01));
  return {std::max(least, frames), 2};
}

// A float sample as a 16-bit one: clamped to [-1, 1], scaled by 32767 and
// rounded to the nearest.
inline int16_t to_int16(float v) {
  if (!(v > -1.0f)) return v == v ? -32767 : 0;  // NaN is silence
  if (v >= 1.0f) return 32767;
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

class BufferQueue {
 public:
  // `enqueue` hands one full buffer (frames of interleaved stereo) to the
  // device and says whether it took it; it is called outside the lock, on
  // the writing thread.
  BufferQueue(QueuePlan plan, std::function<bool(const int16_t*, int)> enqueue)
      : plan_(plan),
        enqueue_(std::move(enqueue)),
        storage_(static_cast<size_t>(plan.frames) * 2 * static_cast<size_t>(plan.buffers)) {}

  // On the output thread: the samples, copied into the buffer being filled;
  // each buffer that fills goes to the device. Waits at most `patience` for
  // a buffer the device has played; false when none came back in time or
  // the device refused one (the rest of the samples are then dropped).
  bool write(const float* interleaved, int frames, std::chrono::milliseconds patience) {
    int done = 0;
    while (done < frames) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!free_.wait_for(lock, patience, [&] { return in_flight_ < plan_.buffers; })) return false;
      }
      int16_t* buffer = storage_.data() + static_cast<size_t>(filling_) * static_cast<size_t>(plan_.frames) * 2;
      const int n = std::min(frames - done, plan_.frames - filled_);
      for (int i = 0; i < 2 * n; i++) buffer[2 * filled_ + i] = to_int16(interleaved[2 * done + i]);
      filled_ += n;
      done += n;
      if (filled_ < plan_.frames) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        in_flight_++;
      }
      filling_ = (filling_ + 1) % plan_.buffers;
      filled_ = 0;
      if (!enqueue_(buffer, plan_.frames)) {
        std::lock_guard<std::mutex> lock(mutex_);
        in_flight_--;
        return false;
      }
    }
    return true;
  }

  // On the device's thread: it has played the oldest buffer it was given.
  void played() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (in_flight_ > 0) in_flight_--;
      // Nothing left with the device: it runs dry until the next buffer.
      if (in_flight_ == 0) underruns_++;
    }
    free_.notify_one();
  }

  int in_flight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return in_flight_;
  }
  int underruns() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return underruns_;
  }
  const QueuePlan& plan() const { return plan_; }

 private:
  const QueuePlan plan_;
  std::function<bool(const int16_t*, int)> enqueue_;
  std::vector<int16_t> storage_;
  int filling_ = 0;  // the buffer being filled (the writer's alone)
  int filled_ = 0;   // frames in it
  mutable std::mutex mutex_;
  std::condition_variable free_;
  int in_flight_ = 0;  // buffers with the device
  int underruns_ = 0;
};

// The device outputs in order of preference; the first that opens plays.
// `opened` tells which (its name), or nullptr when none did.
template <typename Sink>
struct OutputCandidate {
  const char* name;
  std::function<std::unique_ptr<Sink>()> open;
};
template <typename Sink>
std::unique_ptr<Sink> first_output_that_opens(const std::vector<OutputCandidate<Sink>>& candidates,
                                              const char** opened) {
  for (const auto& candidate : candidates) {
    if (auto sink = candidate.open()) {
      if (opened != nullptr) *opened = candidate.name;
      return sink;
    }
  }
  if (opened != nullptr) *opened = nullptr;
  return nullptr;
}

}  // namespace vx::audio
