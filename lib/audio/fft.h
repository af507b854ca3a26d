// The radix-2 FFT that the analyser and the oscillators' wave tables share.
#pragma once

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace vx::audio {

// In place, unscaled, over a power-of-two length: forward
// X[k] = sum_n x[n] e^(-2 pi i k n / N), or with `inverse` the same sum with
// e^(+2 pi i k n / N).
inline void fft(std::vector<std::complex<double>>& x, bool inverse) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double angle = (inverse ? 2 : -2) * 3.14159265358979323846 / static_cast<double>(len);
    std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1, 0);
      for (size_t k = 0; k < len / 2; k++) {
        std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace vx::audio
