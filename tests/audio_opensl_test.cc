// The OpenSL ES output (Android below API 26) run against a stand-in for
// the platform's library (support/fake_opensles.cc), whose function tables
// are laid out as the platform's headers lay them out: what the output asks
// of it, and what its device thread hears.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/buffer_queue.h"
#include "audio/opensl.h"

extern "C" {
void fake_opensles_reset(int fail_player);
size_t fake_opensles_wait_played(size_t samples, double seconds);
size_t fake_opensles_played(int16_t* out, size_t most);
size_t fake_opensles_report(char* out, size_t room, int* live);
}

namespace {

std::string report(int* live) {
  std::vector<char> text(1 << 16);
  fake_opensles_report(text.data(), text.size(), live);
  return text.data();
}

}  // namespace

TEST(AudioOpenSl, TheMixReachesThePlayerInWholeBuffersInOrderAndEverythingIsTornDown) {
  fake_opensles_reset(0);
  auto sink = vx::audio::open_opensl_sink(48000, VX_FAKE_OPENSL);
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->paced());
  // 40 quanta of a sweep: 5120 frames, ten whole buffers of 480 frames
  // (10 ms) and 320 frames waiting for more.
  const int quanta = 40;
  std::vector<float> mix(static_cast<size_t>(quanta) * 128 * 2);
  for (size_t i = 0; i < mix.size(); i++) mix[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.01) * 0.9);
  for (int q = 0; q < quanta; q++) sink->write(mix.data() + static_cast<size_t>(q) * 256, 128);
  const size_t whole = 10 * 480 * 2;
  EXPECT_EQ(fake_opensles_wait_played(whole, 30), whole);
  std::vector<int16_t> played(whole + 1);
  EXPECT_EQ(fake_opensles_played(played.data(), played.size()), whole);
  size_t wrong = 0;
  for (size_t i = 0; i < whole; i++) wrong += played[i] != vx::audio::to_int16(mix[i]);
  EXPECT_EQ(wrong, 0u);
  sink.reset();
  int live = -1;
  EXPECT_EQ(report(&live),
            "engine created\nengine realized\nmix created\nmix realized\nplayer created with 2 buffers\n"
            "player realized\nqueue callback registered\nplay state 3\n"
            "player destroyed\nmix destroyed\nengine destroyed\n");
  EXPECT_EQ(live, 0);
}

TEST(AudioOpenSl, APlayerTheDeviceRefusesLeavesNoSinkAndNothingBehind) {
  fake_opensles_reset(1);
  EXPECT_EQ(vx::audio::open_opensl_sink(48000, VX_FAKE_OPENSL), nullptr);
  int live = -1;
  EXPECT_EQ(report(&live),
            "engine created\nengine realized\nmix created\nmix realized\nplayer refused\n"
            "mix destroyed\nengine destroyed\n");
  EXPECT_EQ(live, 0);
}

TEST(AudioOpenSl, NoLibraryNoSink) {
  EXPECT_EQ(vx::audio::open_opensl_sink(48000, "libOpenSLES-not-here.so"), nullptr);
}
