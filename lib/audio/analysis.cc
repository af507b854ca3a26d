// AnalyserNode: its input passes through, and its last samples (mixed to
// mono) go to a tap the game thread reads for time-domain and frequency data.
#include <cmath>
#include <complex>

#include "audio/fft.h"
#include "audio/graph.h"

namespace vx::audio {

namespace {

class Analyser : public Node {
 public:
  Analyser(Graph& graph, std::shared_ptr<AnalyserTap> tap) : Node(graph), tap_(std::move(tap)) {
    set_io(1, 1, 2);
    channel_count = 2;
  }
  const char* kind() const override { return "analyser"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    copy_bus(out, in, in.channels, true);
    Bus mono;
    copy_bus(mono, in, 1, false);
    // Held only for this copy; the game thread holds it as briefly.
    std::lock_guard<std::mutex> lock(tap_->mutex);
    for (int i = 0; i < kQuantum; i++)
      tap_->ring[(tap_->written + i) % AnalyserTap::kSize] = mono.silent ? 0 : mono.data[0][i];
    tap_->written += kQuantum;
  }

 private:
  std::shared_ptr<AnalyserTap> tap_;
};

}  // namespace

std::unique_ptr<Node> make_analyser(Graph& graph, std::shared_ptr<AnalyserTap> tap) {
  return std::make_unique<Analyser>(graph, std::move(tap));
}

void analyse(const float* samples, int fft_size, double smoothing, std::vector<double>& previous, float* decibels) {
  const int bins = fft_size / 2;
  std::vector<std::complex<double>> x(static_cast<size_t>(fft_size));
  // Blackman window (alpha 0.16), as the analyser's definition has it.
  const double a0 = 0.42, a1 = 0.5, a2 = 0.08;
  for (int i = 0; i < fft_size; i++) {
    double w = a0 - a1 * std::cos(2 * M_PI * i / fft_size) + a2 * std::cos(4 * M_PI * i / fft_size);
    x[static_cast<size_t>(i)] = samples[i] * w;
  }
  fft(x, false);
  if (static_cast<int>(previous.size()) != bins) previous.assign(static_cast<size_t>(bins), 0.0);
  for (int k = 0; k < bins; k++) {
    double magnitude = std::abs(x[static_cast<size_t>(k)]) / fft_size;
    double smoothed = smoothing * previous[static_cast<size_t>(k)] + (1 - smoothing) * magnitude;
    if (!std::isfinite(smoothed)) smoothed = 0;
    previous[static_cast<size_t>(k)] = smoothed;
    decibels[k] = static_cast<float>(smoothed > 0 ? 20 * std::log10(smoothed) : -INFINITY);
  }
}

}  // namespace vx::audio
