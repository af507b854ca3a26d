// Resampling of decoded files to the context's rate, as Chromium's
// decodeAudioData resamples them, so that the samples agree to the float's
// rounding: every output sample is a windowed-sinc convolution of 32 input
// samples, the kernel read from 32 sub-sample phases and interpolated
// linearly between the two nearest.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio.h"

namespace vx::audio {

namespace {

constexpr int kKernelSize = 32;
constexpr int kPhases = 32;

// (kPhases + 1) kernels of kKernelSize taps, phase after phase.
std::vector<float> make_kernels(double ratio) {
  std::vector<float> kernels(static_cast<size_t>(kKernelSize * (kPhases + 1)));
  // A Blackman window (alpha 0.16); the cut-off at the lower Nyquist
  // frequency, lowered a little further to keep aliasing out.
  const double alpha = 0.16, a0 = 0.5 * (1 - alpha), a1 = 0.5, a2 = 0.5 * alpha;
  const double cutoff = (ratio > 1 ? 1 / ratio : 1.0) * 0.9;
  const int half = kKernelSize / 2;
  for (int phase = 0; phase <= kPhases; phase++) {
    const double offset = static_cast<double>(phase) / kPhases;
    for (int i = 0; i < kKernelSize; i++) {
      const double s = cutoff * M_PI * (i - half - offset);
      const double sinc = (s == 0 ? 1.0 : std::sin(s) / s) * cutoff;
      const double x = (i - offset) / kKernelSize;
      const double window = a0 - a1 * std::cos(2 * M_PI * x) + a2 * std::cos(4 * M_PI * x);
      kernels[static_cast<size_t>(i + phase * kKernelSize)] = static_cast<float>(sinc * window);
    }
  }
  return kernels;
}

// One channel: `in` of `length` samples to `out_length` samples. Output
// sample j is centred on input position j * ratio; beyond either end the
// input is silence.
void resample_channel(const float* in, size_t length, float* out, size_t out_length, double ratio,
                      const std::vector<float>& kernels) {
  constexpr size_t kHalf = kKernelSize / 2;
  std::vector<float> padded(length + 2 * kKernelSize + 2, 0.0f);
  for (size_t i = 0; i < length; i++) padded[kHalf + i] = in[i];
  for (size_t j = 0; j < out_length; j++) {
    const double position = static_cast<double>(j) * ratio;
    const size_t whole = static_cast<size_t>(position);
    const double phase_at = (position - static_cast<double>(whole)) * kPhases;
    const int phase = static_cast<int>(phase_at);
    const float* k1 = kernels.data() + static_cast<size_t>(phase * kKernelSize);
    const float* k2 = k1 + kKernelSize;
    const float* x = padded.data() + whole;
    // Four running sums a kernel, added pairwise at the end (the order of
    // Chromium's vector code, and one a compiler can vectorise).
    float lanes1[4] = {0, 0, 0, 0}, lanes2[4] = {0, 0, 0, 0};
    for (int i = 0; i < kKernelSize; i += 4) {
      for (int l = 0; l < 4; l++) {
        lanes1[l] += x[i + l] * k1[i + l];
        lanes2[l] += x[i + l] * k2[i + l];
      }
    }
    const float sum1 = (lanes1[0] + lanes1[2]) + (lanes1[1] + lanes1[3]);
    const float sum2 = (lanes2[0] + lanes2[2]) + (lanes2[1] + lanes2[3]);
    const double between = phase_at - phase;
    out[j] = static_cast<float>((1.0 - between) * sum1 + between * sum2);
  }
}

}  // namespace

void resample(Decoded& d, double rate) {
  // Chromium takes the context's rate as a float.
  const double to_rate = static_cast<float>(rate);
  if (!d.ok || !(to_rate > 0) || to_rate == d.sample_rate) return;
  const double ratio = d.sample_rate / to_rate;
  const double scaled = static_cast<double>(d.length) / ratio;
  // A file of a very low rate made into a sound longer than a buffer can
  // be (2^31 samples) is refused, not allocated.
  if (!(scaled * d.channels < 2147483648.0)) {
    d = Decoded();
    d.error = "the sound at the context's rate would be longer than a buffer can be";
    return;
  }
  const size_t out_length = scaled >= 1 ? static_cast<size_t>(scaled) : 0;
  std::vector<float> out(out_length * static_cast<size_t>(d.channels));
  const std::vector<float> kernels = make_kernels(ratio);
  for (int c = 0; c < d.channels; c++) {
    resample_channel(d.samples.data() + static_cast<size_t>(c) * d.length, d.length,
                     out.data() + static_cast<size_t>(c) * out_length, out_length, ratio, kernels);
  }
  d.samples = std::move(out);
  d.length = out_length;
  d.sample_rate = to_rate;
}

}  // namespace vx::audio
