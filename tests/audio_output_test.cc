// The Android sound paths' parts that need no device: which output is
// chosen, the buffer queue that feeds OpenSL ES below API 26 (its plan, its
// 16-bit samples, the order and count of buffers handed over, the wait while
// the device holds every buffer), checked against a stand-in device; and
// which frames of the platform's AAC decoder are the sound.
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/buffer_queue.h"
#include "audio/trim.h"

using vx::audio::BufferQueue;
using vx::audio::OutputCandidate;
using vx::audio::plan_queue;
using vx::audio::QueuePlan;

namespace {

struct FakeSink {
  const char* name;
};

// A ramp of distinct stereo samples, in quanta of 128 frames.
std::vector<float> ramp(int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < out.size(); i++) out[i] = static_cast<float>(static_cast<int>(i % 4001) - 2000) / 2000.0f;
  return out;
}

}  // namespace

TEST(AudioOutput, TheQueueHasTwoBuffersOfTheDevicesLengthOrTenMilliseconds) {
  struct Case {
    double rate;
    int device_frames;
    int frames;
  };
  const Case cases[] = {
      {48000, 0, 480},   {44100, 0, 441}, {8000, 0, 80},  // 10 ms
      {48000, 192, 192},                                  // the device's own buffer
      {48000, 16, 48},                                    // never under 1 ms
      {22050, 0, 221},                                    // rounded up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, device buffer " << c.device_frames);
    const QueuePlan plan = plan_queue(c.rate, c.device_frames);
    EXPECT_EQ(plan.frames, c.frames);
    EXPECT_EQ(plan.buffers, 2);
  }
}

TEST(AudioOutput, FloatSamplesBecomeClampedRounded16BitOnes) {
  struct Case {
    float in;
    int out;
  };
  const Case cases[] = {
      {0.0f, 0},
      {1.0f, 32767},
      {-1.0f, -32767},
      {2.5f, 32767},
      {-7.0f, -32767},
      {0.5f, 16384},
      {-0.25f, -8192},
      {1e-6f, 0},
      {0.99999f, 32767},
      {std::numeric_limits<float>::infinity(), 32767},
      {-std::numeric_limits<float>::infinity(), -32767},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(vx::audio::to_int16(c.in), c.out);
  }
}

TEST(AudioOutput, EveryFrameReachesTheDeviceOnceInOrderInWholeBuffers) {
  // Buffers of 300 frames, filled by quanta of 128 (so that quanta straddle
  // buffers); a device thread plays each buffer a little after it came.
  const QueuePlan plan{300, 2};
  std::vector<int16_t> heard;
  std::atomic<int> handed{0}, most_with_device{0};
  BufferQueue* queue_pointer = nullptr;
  std::vector<std::thread> players;
  BufferQueue queue(plan, [&](const int16_t* samples, int frames) {
    EXPECT_EQ(frames, plan.frames);
    heard.insert(heard.end(), samples, samples + 2 * frames);
    handed++;
    most_with_device = std::max(most_with_device.load(), queue_pointer->in_flight());
    players.emplace_back([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      queue_pointer->played();
    });
    return true;
  });
  queue_pointer = &queue;
  const int quanta = 30;
  const std::vector<float> mix = ramp(128 * quanta);
  for (int q = 0; q < quanta; q++) {
    ASSERT_TRUE(queue.write(mix.data() + 2 * 128 * q, 128, std::chrono::seconds(10)));
  }
  for (auto& t : players) t.join();
  // 3840 frames: 12 whole buffers (3600 frames) handed over, 240 waiting
  // for the next quantum.
  EXPECT_EQ(handed.load(), 12);
  ASSERT_EQ(heard.size(), static_cast<size_t>(2 * 3600));
  size_t wrong = 0;
  for (size_t i = 0; i < heard.size(); i++) wrong += heard[i] != vx::audio::to_int16(mix[i]);
  EXPECT_EQ(wrong, 0u);
  EXPECT_LE(most_with_device.load(), plan.buffers);
  EXPECT_EQ(queue.in_flight(), 0);
}

TEST(AudioOutput, AWriteWaitsWhileTheDeviceHoldsEveryBufferAndGoesOnWhenOneIsPlayed) {
  const QueuePlan plan{128, 2};
  int handed = 0;
  BufferQueue queue(plan, [&](const int16_t*, int) {
    handed++;
    return true;
  });
  const std::vector<float> mix = ramp(128 * 3);
  // Two buffers go; the third has nowhere to be written until the device
  // gives one back, so the write gives up after its patience.
  EXPECT_FALSE(queue.write(mix.data(), 128 * 3, std::chrono::milliseconds(50)));
  EXPECT_EQ(handed, 2);
  EXPECT_EQ(queue.in_flight(), 2);
  // A buffer played a little later, on the device's thread: the waiting
  // write goes on.
  std::thread device([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.played();
  });
  EXPECT_TRUE(queue.write(mix.data() + 2 * 256, 128, std::chrono::seconds(10)));
  device.join();
  EXPECT_EQ(handed, 3);
  EXPECT_EQ(queue.in_flight(), 2);
}

TEST(AudioOutput, TheDeviceRunningDryIsCountedAndARefusedBufferFailsTheWrite) {
  const QueuePlan plan{128, 2};
  bool take = true;
  int handed = 0;
  BufferQueue queue(plan, [&](const int16_t*, int) {
    handed++;
    return take;
  });
  const std::vector<float> mix = ramp(128);
  ASSERT_TRUE(queue.write(mix.data(), 128, std::chrono::seconds(1)));
  ASSERT_TRUE(queue.write(mix.data(), 128, std::chrono::seconds(1)));
  queue.played();
  EXPECT_EQ(queue.underruns(), 0);  // one buffer still playing
  queue.played();
  EXPECT_EQ(queue.underruns(), 1);  // nothing behind the last one
  take = false;
  EXPECT_FALSE(queue.write(mix.data(), 128, std::chrono::seconds(1)));
  EXPECT_EQ(handed, 3);
  EXPECT_EQ(queue.in_flight(), 0);  // the refused buffer is not with the device
}

TEST(AudioOutput, TheFirstOutputThatOpensIsChosenAndTheLaterOnesAreNotTried) {
  struct Case {
    bool aaudio_opens, opensl_opens;
    const char* chosen;
    int opensl_tries;
  };
  const Case cases[] = {
      {true, true, "AAudio", 0},      // API 26 and later
      {false, true, "OpenSL ES", 1},  // below API 26, or AAudio refused a stream
      {false, false, nullptr, 1},     // no output at all
      {true, false, "AAudio", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.aaudio_opens << c.opensl_opens);
    int opensl_tries = 0;
    std::vector<OutputCandidate<FakeSink>> candidates = {
        {"AAudio", [&] { return c.aaudio_opens ? std::make_unique<FakeSink>(FakeSink{"AAudio"}) : nullptr; }},
        {"OpenSL ES",
         [&] {
           opensl_tries++;
           return c.opensl_opens ? std::make_unique<FakeSink>(FakeSink{"OpenSL ES"}) : nullptr;
         }},
    };
    const char* opened = "unset";
    std::unique_ptr<FakeSink> sink = vx::audio::first_output_that_opens(candidates, &opened);
    if (c.chosen == nullptr) {
      EXPECT_EQ(sink, nullptr);
      EXPECT_EQ(opened, nullptr);
    } else {
      ASSERT_NE(sink, nullptr);
      EXPECT_STREQ(sink->name, c.chosen);
      EXPECT_STREQ(opened, c.chosen);
    }
    EXPECT_EQ(opensl_tries, c.opensl_tries);
  }
}

TEST(AndroidAac, AStreamKeepsTheFramesBetweenItsPrimingAndPaddingForItsDuration) {
  struct Case {
    size_t decoded;
    int64_t delay, padding, duration_us;
    double rate;
    size_t first, end;
  };
  const Case cases[] = {
      {45056, 0, 0, 0, 44100, 0, 45056},                // nothing said: every frame
      {45056, 2112, 0, 0, 44100, 2112, 45056},          // priming only
      {45056, 2112, 844, 0, 44100, 2112, 44212},        // priming and padding
      {45056, 1024, 0, 1000000, 44100, 1024, 45056},    // the duration past the end: every frame after the priming
      {46080, 1024, 0, 1000000, 44100, 1024, 45124},    // one second after the priming, no more
      {46080, 0, 0, 500000, 48000, 0, 24000},           // the duration alone
      {46080, 1024, 2000, 500000, 44100, 1024, 23074},  // the shorter of padding and duration wins
      {1000, 2112, 0, 0, 44100, 1000, 1000},            // priming longer than the stream: nothing
      {1000, 0, 5000, 0, 44100, 0, 0},                  // padding longer than the stream: nothing
      {1000, -5, -7, -1, 44100, 0, 1000},               // negative values say nothing
      {2048, 0, 0, 10, 44100, 0, 2048},                 // a duration of under a frame says nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.decoded << " " << c.delay << " " << c.padding << " " << c.duration_us);
    const vx::audio::KeptFrames kept = vx::audio::kept_frames(c.decoded, c.delay, c.padding, c.duration_us, c.rate);
    EXPECT_EQ(kept.first, c.first);
    EXPECT_EQ(kept.end, c.end);
  }
}
