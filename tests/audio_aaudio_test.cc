// The AAudio output (Android 8.0 and later) run against a stand-in for the
// platform's library (support/fake_aaudio.cc): the stream it asks for, the
// samples it writes at the device's rate, and the stream closed at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/aaudio.h"

extern "C" {
void fake_aaudio_reset(int32_t device_rate, int refuse);
size_t fake_aaudio_written(float* out, size_t most);
size_t fake_aaudio_report(char* out, size_t room, int* live);
}

namespace {

std::string report(int* live) {
  std::vector<char> text(1 << 16);
  fake_aaudio_report(text.data(), text.size(), live);
  return text.data();
}

// A slow sine on the left, its negative on the right, at 48 kHz.
float at_48k(double frame, int channel) {
  const double v = 0.8 * std::sin(2 * M_PI * 300 * frame / 48000);
  return static_cast<float>(channel == 0 ? v : -v);
}

std::vector<float> mix(int quanta) {
  std::vector<float> out(static_cast<size_t>(quanta) * 128 * 2);
  for (size_t f = 0; f < out.size() / 2; f++) {
    out[2 * f] = at_48k(static_cast<double>(f), 0);
    out[2 * f + 1] = at_48k(static_cast<double>(f), 1);
  }
  return out;
}

}  // namespace

TEST(AudioAAudio, AtTheMixsRateTheStreamGetsEverySampleAsItIs) {
  fake_aaudio_reset(48000, 0);
  auto sink = vx::audio::open_aaudio_sink(48000, VX_FAKE_AAUDIO);
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->paced());
  const std::vector<float> samples = mix(40);
  for (int q = 0; q < 40; q++) sink->write(samples.data() + static_cast<size_t>(q) * 256, 128);
  std::vector<float> written(samples.size() + 1);
  ASSERT_EQ(fake_aaudio_written(written.data(), written.size()), samples.size());
  size_t wrong = 0;
  for (size_t i = 0; i < samples.size(); i++) wrong += written[i] != samples[i];
  EXPECT_EQ(wrong, 0u);
  sink.reset();
  int live = -1;
  // Float, stereo, the mix's rate, low latency (12); the buffer two bursts
  // of the device's (192 frames each here).
  EXPECT_EQ(report(&live),
            "builder\nformat 2\nchannels 2\nrate 48000\nperformance 12\nopened at 48000\nbuilder deleted\n"
            "buffer 384\nstarted\nclosed\n");
  EXPECT_EQ(live, 0);
}

TEST(AudioAAudio, AtAnotherDeviceRateTheMixIsResampledWithoutASeamBetweenQuanta) {
  fake_aaudio_reset(44100, 0);
  auto sink = vx::audio::open_aaudio_sink(48000, VX_FAKE_AAUDIO);
  ASSERT_NE(sink, nullptr);
  // One second of the mix in quanta: 44100 frames at the device's rate (one
  // more or less for where the last quantum ends), each the sine at its own
  // time, a 48 kHz frame late (the interpolation's delay), across every
  // boundary between quanta.
  const int quanta = 375;
  const std::vector<float> samples = mix(quanta);
  for (int q = 0; q < quanta; q++) sink->write(samples.data() + static_cast<size_t>(q) * 256, 128);
  std::vector<float> written(200000);
  const size_t count = fake_aaudio_written(written.data(), written.size()) / 2;
  EXPECT_NEAR(static_cast<double>(count), 44100.0, 1.0);
  double worst = 0;
  for (size_t f = 1; f < count && f < written.size() / 2; f++) {
    const double time_48k = static_cast<double>(f) * 48000.0 / 44100.0 - 1;
    for (int c = 0; c < 2; c++)
      worst = std::max(worst, std::fabs(static_cast<double>(written[2 * f + c]) - at_48k(time_48k, c)));
  }
  // Linear interpolation of a 300 Hz sine at 48 kHz errs by under 2e-4.
  EXPECT_LT(worst, 2e-4);
}

TEST(AudioAAudio, AStreamTheDeviceRefusesLeavesNoSinkAndNoBuilder) {
  fake_aaudio_reset(48000, 1);
  EXPECT_EQ(vx::audio::open_aaudio_sink(48000, VX_FAKE_AAUDIO), nullptr);
  int live = -1;
  EXPECT_EQ(report(&live),
            "builder\nformat 2\nchannels 2\nrate 48000\nperformance 12\nopen refused\nbuilder deleted\n");
  EXPECT_EQ(live, 0);
}

TEST(AudioAAudio, NoLibraryNoSink) { EXPECT_EQ(vx::audio::open_aaudio_sink(48000, "libaaudio-not-here.so"), nullptr); }
