// DynamicsCompressorNode and ConvolverNode.
#include <algorithm>
#include <cmath>
#include <complex>

#include "audio/graph.h"

namespace vx::audio {

namespace {

// ----- DynamicsCompressorNode: a soft-knee compressor on the loudest
// channel's level, with attack and release smoothing of the gain.

class Compressor : public Node {
 public:
  Compressor(Graph& graph, std::shared_ptr<std::atomic<float>> reduction)
      : Node(graph), reduction_(std::move(reduction)) {
    set_io(1, 1, 2);
    channel_count = 2;
    count_mode = CountMode::kClampedMax;
    threshold_ = add_param(-24, -100, 0, false);
    knee_ = add_param(30, 0, 40, false);
    ratio_ = add_param(12, 1, 20, false);
    attack_ = add_param(0.003, 0, 1, false);
    release_ = add_param(0.25, 0, 1, false);
  }
  const char* kind() const override { return "compressor"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    out.zero(in.channels);
    out.silent = in.silent && gain_db_ == 0;
    const double threshold = threshold_->values[0], knee = knee_->values[0], ratio = ratio_->values[0];
    const double rate = graph_.sample_rate;
    const double attack = std::exp(-1 / (std::max(attack_->values[0], 0.0001f) * rate));
    const double release = std::exp(-1 / (std::max(release_->values[0], 0.0001f) * rate));
    // Makeup gain as Chromium applies it: the curve's reduction at 0 dB, halved.
    const double makeup = -0.5 * reduction_at(0, threshold, knee, ratio);
    for (int i = 0; i < kQuantum; i++) {
      double level = 0;
      for (int c = 0; c < in.channels; c++) level = std::max(level, static_cast<double>(std::fabs(in.data[c][i])));
      double level_db = level > 1e-9 ? 20 * std::log10(level) : -180;
      double target = reduction_at(level_db, threshold, knee, ratio);
      double k = target < gain_db_ ? attack : release;
      gain_db_ = target + (gain_db_ - target) * k;
      float gain = static_cast<float>(std::pow(10.0, (gain_db_ + makeup) / 20));
      for (int c = 0; c < in.channels; c++) out.data[c][i] = in.data[c][i] * gain;
    }
    reduction_->store(static_cast<float>(gain_db_), std::memory_order_relaxed);
  }

 private:
  // The curve's gain change in dB (0 or less) at an input level.
  static double reduction_at(double level, double threshold, double knee, double ratio) {
    double over = level - threshold;
    double slope = 1 / ratio - 1;
    if (knee > 0 && 2 * over > -knee && 2 * over < knee)
      return slope * (over + knee / 2) * (over + knee / 2) / (2 * knee);
    return over > 0 ? slope * over : 0;
  }
  Param* threshold_;
  Param* knee_;
  Param* ratio_;
  Param* attack_;
  Param* release_;
  double gain_db_ = 0;
  std::shared_ptr<std::atomic<float>> reduction_;
};

// ----- ConvolverNode: uniformly partitioned convolution, one partition a
// quantum (FFTs of 256), the impulse response scaled as Chromium normalises.

using Complex = std::complex<float>;
constexpr int kFftSize = 2 * kQuantum;
constexpr int kBins = kFftSize / 2 + 1;

// The butterflies' factors of every stage, forward and inverse, made once
// with the same sums the stages once made each time.
struct Twiddles {
  Complex factors[2][kFftSize];  // [inverse][len / 2 + k] for the stage of length len
  Twiddles() {
    for (int inverse = 0; inverse < 2; inverse++) {
      for (size_t len = 2; len <= kFftSize; len <<= 1) {
        double angle = 2 * 3.14159265358979323846 / static_cast<double>(len) * (inverse ? 1 : -1);
        for (size_t k = 0; k < len / 2; k++) {
          factors[inverse][len / 2 + k] = Complex(static_cast<float>(std::cos(angle * static_cast<double>(k))),
                                                  static_cast<float>(std::sin(angle * static_cast<double>(k))));
        }
      }
    }
  }
};

// In place, on kFftSize values.
void fft(Complex* x, bool inverse) {
  static const Twiddles twiddles;
  const size_t n = kFftSize;
  for (size_t i = 1, j = 0; i < n; i++) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const Complex* factors = twiddles.factors[inverse ? 1 : 0] + len / 2;
    for (size_t i = 0; i < n; i += len) {
      for (size_t k = 0; k < len / 2; k++) {
        Complex u = x[i + k], v = x[i + k + len / 2] * factors[k];
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

struct Partitioned {
  std::vector<std::vector<Complex>> partitions;  // spectra of the response, a quantum each
};

class Convolver : public Node {
 public:
  explicit Convolver(Graph& graph) : Node(graph) {
    set_io(1, 1, 2);
    channel_count = 2;
    count_mode = CountMode::kClampedMax;
  }
  const char* kind() const override { return "convolver"; }
  void set_property(const std::string& name, double value) override {
    if (name == "normalize") normalize_ = value != 0;
  }
  void set_samples(const Samples& samples) override {
    responses_.clear();
    history_.clear();
    if (samples.data == nullptr) return;
    double scale = 1;
    if (normalize_) {
      double power = 0;
      for (int c = 0; c < samples.channels; c++)
        for (size_t i = 0; i < samples.length; i++)
          power += static_cast<double>(samples.channel(c)[i]) * samples.channel(c)[i];
      power = std::sqrt(power / (static_cast<double>(samples.channels) * static_cast<double>(samples.length)));
      power = std::max(power, 0.000125);
      scale = 1 / power * std::pow(10.0, -58 * 0.05) * (44100 / graph_.sample_rate);
      if (samples.channels == 4) scale *= 0.5;
    }
    const int channels = std::min(samples.channels, 4);
    for (int c = 0; c < channels; c++) {
      Partitioned p;
      for (size_t at = 0; at < samples.length; at += kQuantum) {
        std::vector<Complex> x(kFftSize);
        for (size_t i = 0; i < kQuantum && at + i < samples.length; i++)
          x[i] = static_cast<float>(samples.channel(c)[at + i] * scale);
        fft(x.data(), false);
        x.resize(kBins);
        p.partitions.push_back(std::move(x));
      }
      responses_.push_back(std::move(p));
    }
    retire(samples.owner);
  }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    out.zero(responses_.empty() ? 1 : 2);
    if (responses_.empty()) return;
    out.silent = false;
    // Paths: (input channel, response, output channel).
    const int inputs_count = in.channels >= 2 ? 2 : 1;
    struct Path {
      int from, response, to;
    };
    const int last = inputs_count - 1;
    const bool four = responses_.size() == 4, two = responses_.size() >= 2;
    const Path paths[4] = {{0, 0, 0}, {four ? 0 : last, four || two ? 1 : 0, 1}, {last, 2, 0}, {last, 3, 1}};
    const size_t path_count = four ? 4 : 2;
    const size_t partitions = responses_[0].partitions.size();
    // Made once per response: nothing is allocated quantum by quantum.
    if (history_.size() != 2) {
      history_.assign(2, std::vector<Complex>(partitions * kBins));
      newest_[0] = newest_[1] = 0;
    }
    if (overlap_.size() != 4) overlap_.assign(4, std::vector<float>(kQuantum, 0));
    // This quantum's input spectra: each channel's line is a ring of the
    // last `partitions` spectra, the newest at newest_.
    for (int c = 0; c < inputs_count; c++) {
      Complex* x = scratch_;
      for (int i = 0; i < kQuantum; i++) x[i] = c < in.channels ? in.data[c][i] : 0;
      std::fill(x + kQuantum, x + kFftSize, Complex());
      fft(x, false);
      newest_[c] = (newest_[c] + partitions - 1) % partitions;
      std::copy(x, x + kBins, history_[c].begin() + static_cast<long>(newest_[c] * kBins));
    }
    for (size_t k = 0; k < path_count; k++) {
      const Path& path = paths[k];
      const auto& response = responses_[path.response].partitions;
      const Complex* line = history_[path.from].data();
      Complex* sum = scratch_;
      std::fill(sum, sum + kFftSize, Complex());
      // The p-th newest spectrum with the response's p-th partition.
      for (size_t p = 0; p < response.size() && p < partitions; p++) {
        const Complex* spectrum = line + ((newest_[path.from] + p) % partitions) * kBins;
        for (int b = 0; b < kBins; b++) sum[b] += spectrum[b] * response[p][b];
      }
      for (int b = 1; b < kBins - 1; b++) sum[kFftSize - b] = std::conj(sum[b]);
      fft(sum, true);
      auto& tail = overlap_[k];
      for (int i = 0; i < kQuantum; i++) {
        out.data[path.to][i] += sum[i].real() / kFftSize + tail[i];
        tail[i] = sum[i + kQuantum].real() / kFftSize;
      }
    }
  }

 private:
  bool normalize_ = true;
  std::vector<Partitioned> responses_;
  std::vector<std::vector<Complex>> history_;  // per input channel: partitions spectra of kBins
  size_t newest_[2] = {0, 0};
  std::vector<std::vector<float>> overlap_;
  Complex scratch_[kFftSize];
};

}  // namespace

std::unique_ptr<Node> make_compressor(Graph& graph, std::shared_ptr<std::atomic<float>> reduction) {
  return std::make_unique<Compressor>(graph, std::move(reduction));
}
std::unique_ptr<Node> make_convolver(Graph& graph) { return std::make_unique<Convolver>(graph); }

}  // namespace vx::audio
