// Band-limited wave tables for oscillators: for each pitch range, one period
// holding only the partials below Nyquist at that range's highest pitch,
// three ranges an octave; playback interpolates between the two tables of
// the pitch's range, as Chromium's oscillators do.
#include <cmath>
#include <complex>
#include <map>
#include <utility>

#include "audio/fft.h"
#include "audio/graph.h"

namespace vx::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBandsPerOctave = 3;

int table_size(double sample_rate) {
  if (sample_rate <= 24000) return 2048;
  if (sample_rate <= 88200) return 4096;
  return 16384;
}

}  // namespace

PeriodicWave::PeriodicWave(double sample_rate, const std::vector<float>& real, const std::vector<float>& imag,
                           bool normalize) {
  size_ = table_size(sample_rate);
  ranges_ = static_cast<int>(std::lround(kBandsPerOctave * std::log2(static_cast<double>(size_))));
  lowest_frequency_ = static_cast<float>(sample_rate / 2 / (size_ / 2));
  rate_scale_ = static_cast<float>(size_ / sample_rate);
  build(real, imag, normalize);
}

void PeriodicWave::build(std::vector<float> real, std::vector<float> imag, bool normalize) {
  const size_t half = static_cast<size_t>(size_ / 2);
  const size_t components = std::min({real.size(), imag.size(), half});
  double scale = 1;
  tables_.assign(static_cast<size_t>(ranges_), {});
  for (int range = 0; range < ranges_; range++) {
    // The partials kept in this range: fewer by a third of an octave a range.
    double culling = std::pow(2.0, -range * static_cast<double>(cents_per_range_) / 1200);
    size_t partials = static_cast<size_t>(culling * static_cast<double>(half));
    std::vector<std::complex<double>> x(static_cast<size_t>(size_));
    for (size_t k = 1; k < std::min(components, partials + 1); k++) {
      // a cos + b sin is the real part of (a - ib) e^(i theta); the mirror
      // bin makes the sum real and doubles it.
      std::complex<double> bin(real[k], -static_cast<double>(imag[k]));
      x[k] = bin;
      x[static_cast<size_t>(size_) - k] = std::conj(bin);
    }
    fft(x, true);
    std::vector<float> table(static_cast<size_t>(size_));
    for (size_t n = 0; n < table.size(); n++) table[n] = static_cast<float>(x[n].real() / 2);
    if (normalize && range == 0) {
      float peak = 0;
      for (float v : table) peak = std::max(peak, std::fabs(v));
      if (peak > 0) scale = 1.0 / peak;
    }
    for (float& v : table) v = static_cast<float>(v * scale);
    tables_[static_cast<size_t>(range)] = std::move(table);
  }
}

std::shared_ptr<PeriodicWave> PeriodicWave::basic(double sample_rate, int type) {
  static std::map<std::pair<double, int>, std::shared_ptr<PeriodicWave>> made;
  type = std::clamp(type, 0, 3);
  auto key = std::make_pair(sample_rate, type);
  auto found = made.find(key);
  if (found != made.end()) return found->second;
  const size_t half = static_cast<size_t>(table_size(sample_rate) / 2);
  std::vector<float> real(half, 0.0f), imag(half, 0.0f);
  for (size_t n = 1; n < half; n++) {
    // Fourier sine coefficients of odd waves with a rising start.
    float pi_factor = static_cast<float>(2 / (static_cast<double>(n) * kPi));
    float b = 0;
    switch (type) {
      case 0: b = n == 1 ? 1 : 0; break;
      case 1: b = pi_factor * ((n & 1) ? 2 : 0); break;
      case 2: b = pi_factor * ((n & 1) ? 1 : -1); break;
      case 3: b = (n & 1) ? 4 * pi_factor * pi_factor * ((((n - 1) >> 1) & 1) ? -1 : 1) : 0; break;
    }
    imag[n] = b;
  }
  auto wave = std::make_shared<PeriodicWave>(sample_rate, real, imag, true);
  made[key] = wave;
  return wave;
}

void PeriodicWave::tables_for(float frequency, const float*& lower, const float*& higher, float& factor) const {
  frequency = std::fabs(frequency);
  float ratio = frequency > 0 ? frequency / lowest_frequency_ : 0.5f;
  float cents = std::log2(ratio) * 1200;
  // One range up, so that partials go before they would alias.
  float range = 1 + cents / cents_per_range_;
  range = std::clamp(range, 0.0f, static_cast<float>(ranges_ - 1));
  unsigned first = static_cast<unsigned>(range);
  unsigned second = first < static_cast<unsigned>(ranges_ - 1) ? first + 1 : first;
  lower = tables_[second].data();
  higher = tables_[first].data();
  factor = range - static_cast<float>(first);
}

}  // namespace vx::audio
