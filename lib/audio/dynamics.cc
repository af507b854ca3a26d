// DynamicsCompressorNode and ConvolverNode.
#include <algorithm>
#include <cmath>
#include <complex>

#include "audio/graph.h"

namespace vx::audio {

namespace {

// ----- DynamicsCompressorNode: Chromium's compressor, in its arithmetic
// (single precision throughout). The gain is worked out from the input as it
// comes and applied to the input 6 ms later (the look-ahead), once every 32
// frames for the envelope's rate and frame by frame for the detector and the
// gain; the static curve is a knee that meets the ratio's line smoothly; the
// makeup gain is the curve's loss at full scale, to the power 0.6. After
// its input has been silent for the look-ahead and the meter's release
// (1.625 s) the node stops, its state held, as Chromium's nodes stop.

constexpr float kPiOverTwo = 1.57079632679489661923f;
constexpr int kMaxPreDelayFrames = 1024;
constexpr int kPreDelayMask = kMaxPreDelayFrames - 1;
constexpr int kDivisionFrames = 32;
constexpr float kMeteringReleaseTime = 0.325f;

float decibels_to_linear(float db) { return std::pow(10.0f, 0.05f * db); }
float linear_to_decibels(float linear) { return 20 * std::log10(linear); }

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
    const float rate = static_cast<float>(graph.sample_rate);
    metering_release_ = 1 - std::exp(-1 / (rate * kMeteringReleaseTime));
    pre_delay_frames_ = std::min(static_cast<int>(0.006f * rate), kMaxPreDelayFrames - 1);
    write_index_ = pre_delay_frames_;
    tail_frames_ = static_cast<int64_t>(pre_delay_frames_) + static_cast<int64_t>(5 * kMeteringReleaseTime * rate);
  }
  const char* kind() const override { return "compressor"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    out.zero(2);
    if (in.silent) {
      silent_frames_ += kQuantum;
      if (silent_frames_ > tail_frames_ + kQuantum) return;
    } else {
      silent_frames_ = 0;
    }
    out.silent = false;
    // A mono input is compressed as both channels of a stereo one.
    const float* source[2];
    static const float zeros[kQuantum] = {};
    source[0] = in.silent ? zeros : in.data[0];
    source[1] = in.silent ? zeros : in.data[in.channels > 1 ? 1 : 0];
    const float rate = static_cast<float>(graph_.sample_rate);
    const float k = curve(threshold_->values[0], knee_->values[0], ratio_->values[0]);
    const float makeup = std::pow(1 / saturate(1, k), 0.6f);
    const float attack_frames = std::max(0.001f, attack_->values[0]) * rate;
    const float release_frames = rate * release_->values[0];
    const float saturation_release_frames = 0.0025f * rate;
    // The adaptive release: a polynomial through the release times of four
    // zones of compression (-12, -8, -4 and 0 dB from the gain wanted).
    const float y1 = release_frames * 0.09f, y2 = release_frames * 0.16f, y3 = release_frames * 0.42f,
                y4 = release_frames * 0.98f;
    const float ka = 0.9999999999999998f * y1 + 1.8432219684323923e-16f * y2 - 1.9373394351676423e-16f * y3 +
                     8.824516011816245e-18f * y4;
    const float kb =
        -1.5788320352845888f * y1 + 2.3305837032074286f * y2 - 0.9141194204840429f * y3 + 0.1623677525612032f * y4;
    const float kc =
        0.5334142869106424f * y1 - 1.272736789213631f * y2 + 0.9258856042207512f * y3 - 0.18656310191776226f * y4;
    const float kd =
        0.08783463138207234f * y1 - 0.1694162967925622f * y2 + 0.08588057951595272f * y3 - 0.00429891410546283f * y4;
    const float ke =
        -0.042416883008123074f * y1 + 0.1115693827987602f * y2 - 0.09764676325265872f * y3 + 0.028494263462021576f * y4;
    int frame = 0;
    for (int division = 0; division < kQuantum / kDivisionFrames; division++) {
      if (!std::isfinite(detector_average_)) detector_average_ = 1;
      const float desired_gain = detector_average_;
      // Pre-warped, so that the sine warp below gives the gain wanted.
      const float scaled_desired_gain = std::asin(desired_gain) / kPiOverTwo;
      float envelope_rate;
      const bool releasing = scaled_desired_gain > compressor_gain_;
      float difference_db = linear_to_decibels(compressor_gain_ / scaled_desired_gain);
      if (releasing) {
        max_attack_difference_db_ = -1;
        if (!std::isfinite(difference_db)) difference_db = -1;
        // More compression releases faster.
        float x = 0.25f * (std::clamp(difference_db, -12.0f, 0.0f) + 12);
        const float x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
        const float frames = ka + kb * x + kc * x2 + kd * x3 + ke * x4;
        envelope_rate = decibels_to_linear(5 / frames);
      } else {
        if (!std::isfinite(difference_db)) difference_db = 1;
        // Still attacking: at the rate of the largest difference met so far.
        if (max_attack_difference_db_ == -1 || max_attack_difference_db_ < difference_db)
          max_attack_difference_db_ = difference_db;
        const float effective = std::max(0.5f, max_attack_difference_db_);
        envelope_rate = 1 - std::pow(0.25f / effective, 1 / attack_frames);
      }
      for (int i = 0; i < kDivisionFrames; i++, frame++) {
        float input = 0;
        for (int c = 0; c < 2; c++) {
          const float sample = source[c][frame];
          delay_[c][write_index_] = sample;
          input = std::max(input, std::fabs(sample));
        }
        const float shaped = saturate(input, k);
        const float attenuation = input <= 0.0001f ? 1 : shaped / input;
        const float attenuation_db = std::max(2.0f, -linear_to_decibels(attenuation));
        const float saturation_release_rate = decibels_to_linear(attenuation_db / saturation_release_frames) - 1;
        const float detector_rate = attenuation > detector_average_ ? saturation_release_rate : 1;
        detector_average_ += (attenuation - detector_average_) * detector_rate;
        detector_average_ = std::min(1.0f, detector_average_);
        if (!std::isfinite(detector_average_)) detector_average_ = 1;
        if (envelope_rate < 1) {
          compressor_gain_ += (scaled_desired_gain - compressor_gain_) * envelope_rate;
        } else {
          compressor_gain_ = std::min(1.0f, compressor_gain_ * envelope_rate);
        }
        // The sine warp smooths the exponential's sharp turns.
        const float warped = std::sin(kPiOverTwo * compressor_gain_);
        const float total_gain = makeup * warped;
        const float real_gain_db = static_cast<float>(20 * std::log10(static_cast<double>(warped)));
        if (real_gain_db < metering_gain_)
          metering_gain_ = real_gain_db;
        else
          metering_gain_ += (real_gain_db - metering_gain_) * metering_release_;
        for (int c = 0; c < 2; c++) out.data[c][frame] = delay_[c][read_index_] * total_gain;
        read_index_ = (read_index_ + 1) & kPreDelayMask;
        write_index_ = (write_index_ + 1) & kPreDelayMask;
      }
      if (std::fpclassify(detector_average_) == FP_SUBNORMAL) detector_average_ = 0;
      if (std::fpclassify(compressor_gain_) == FP_SUBNORMAL) compressor_gain_ = 0;
    }
    reduction_->store(metering_gain_, std::memory_order_relaxed);
  }

 private:
  // The knee: linear up to the threshold, then approaching its asymptote.
  float knee_curve(float x, float k) const {
    if (x < linear_threshold_) return x;
    return linear_threshold_ + (1 - std::exp(-k * (x - linear_threshold_))) / k;
  }
  // The whole curve: the knee, then the ratio's line.
  float saturate(float x, float k) const {
    if (x < knee_threshold_) return knee_curve(x, k);
    const float y_db = knee_output_db_ + slope_ * (linear_to_decibels(x) - knee_threshold_db_);
    return decibels_to_linear(y_db);
  }
  // The knee's slope in dB at x.
  float slope_at(float x, float k) const {
    if (x < linear_threshold_) return 1;
    const float x2 = static_cast<float>(x * 1.001);
    const float x_db = linear_to_decibels(x), x2_db = linear_to_decibels(x2);
    const float y_db = linear_to_decibels(knee_curve(x, k)), y2_db = linear_to_decibels(knee_curve(x2, k));
    return (y2_db - y_db) / (x2_db - x_db);
  }
  // The knee's sharpness whose slope at the knee's end is the ratio's.
  float k_at_slope(float desired) const {
    const float x = decibels_to_linear(threshold_db_ + knee_db_);
    float low = 0.1f, high = 10000, k = 5;
    for (int i = 0; i < 15; i++) {
      if (slope_at(x, k) < desired)
        high = k;
      else
        low = k;
      k = std::sqrt(low * high);
    }
    return k;
  }
  // The curve for these settings (worked out again only when they change).
  float curve(float threshold, float knee, float ratio) {
    if (threshold != threshold_db_ || knee != knee_db_ || ratio != ratio_value_) {
      threshold_db_ = threshold;
      linear_threshold_ = decibels_to_linear(threshold);
      knee_db_ = knee;
      ratio_value_ = ratio;
      slope_ = 1 / ratio;
      const float k = k_at_slope(1 / ratio);
      knee_threshold_db_ = threshold + knee;
      knee_threshold_ = decibels_to_linear(knee_threshold_db_);
      knee_output_db_ = linear_to_decibels(knee_curve(knee_threshold_, k));
      k_ = k;
    }
    return k_;
  }
  Param* threshold_;
  Param* knee_;
  Param* ratio_;
  Param* attack_;
  Param* release_;
  float threshold_db_ = NAN, knee_db_ = NAN, ratio_value_ = NAN;
  float linear_threshold_ = 0, slope_ = 1, knee_threshold_db_ = 0, knee_threshold_ = 0, knee_output_db_ = 0, k_ = 1;
  float detector_average_ = 0, compressor_gain_ = 1, metering_gain_ = 1, max_attack_difference_db_ = -1;
  float metering_release_;
  float delay_[2][kMaxPreDelayFrames] = {};
  int pre_delay_frames_, read_index_ = 0, write_index_;
  int64_t silent_frames_ = 0, tail_frames_;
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
