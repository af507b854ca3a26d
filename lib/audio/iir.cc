// IIRFilterNode: a general recursive filter of up to 20 feedforward and 20
// feedback coefficients, run in double per channel as Chromium's does (the
// coefficients normalised by the first feedback one; histories in rings of
// 32 frames; every sum in the same order).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "audio/graph.h"

namespace vx::audio {

namespace {

constexpr int kHistory = 32;  // a power of two above the longest filter
static_assert(kHistory > kMaxIirCoefficients, "the rings must hold every tap");

class Iir : public Node {
 public:
  Iir(Graph& graph, int feedforward, int feedback)
      : Node(graph),
        feedforward_count_(std::clamp(feedforward, 1, kMaxIirCoefficients)),
        feedback_count_(std::clamp(feedback, 1, kMaxIirCoefficients)) {
    set_io(1, 1, 1);
  }
  const char* kind() const override { return "iir"; }
  // The coefficients come one by one, feedforward ones then feedback ones,
  // in order; until all have come the node is silent.
  void set_property(const std::string& name, double value) override {
    if (name == "feedforward" && static_cast<int>(feedforward_.size()) < feedforward_count_)
      feedforward_.push_back(value);
    if (name == "feedback" && static_cast<int>(feedback_.size()) < feedback_count_) feedback_.push_back(value);
    if (ready() && !normalised_) normalise();
  }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    const int channels = in.channels;
    if (!ready() || channels < 1) {
      out.zero(std::max(channels, 1));
      return;
    }
    if (channels != static_cast<int>(state_.size())) state_.assign(static_cast<size_t>(channels), State{});
    out.channels = channels;
    out.silent = false;
    for (int c = 0; c < channels; c++) filter(in.data[c], out.data[c], state_[static_cast<size_t>(c)]);
  }

 private:
  struct State {
    std::array<double, kHistory> x{};
    std::array<double, kHistory> y{};
    int index = 0;
  };
  bool ready() const {
    return static_cast<int>(feedforward_.size()) == feedforward_count_ &&
           static_cast<int>(feedback_.size()) == feedback_count_;
  }
  void normalise() {
    normalised_ = true;
    const double a0 = feedback_[0];
    if (a0 == 1 || a0 == 0) return;  // (a zero is refused before the node is made)
    for (double& b : feedforward_) b /= a0;
    for (size_t k = 1; k < feedback_.size(); k++) feedback_[k] /= a0;
    feedback_[0] = 1;
  }
  void filter(const float* in, float* out, State& s) const {
    const int mask = kHistory - 1;
    const int common = std::min(feedforward_count_, feedback_count_);
    for (int n = 0; n < kQuantum; n++) {
      const double x = in[n];
      double y = feedforward_[0] * x;
      int k = 1;
      for (; k < common; k++) {
        const int at = (s.index - k) & mask;
        y += feedforward_[static_cast<size_t>(k)] * s.x[static_cast<size_t>(at)] -
             feedback_[static_cast<size_t>(k)] * s.y[static_cast<size_t>(at)];
      }
      for (int j = k; j < feedforward_count_; j++)
        y += feedforward_[static_cast<size_t>(j)] * s.x[static_cast<size_t>((s.index - j) & mask)];
      for (int j = k; j < feedback_count_; j++)
        y -= feedback_[static_cast<size_t>(j)] * s.y[static_cast<size_t>((s.index - j) & mask)];
      s.x[static_cast<size_t>(s.index)] = x;
      s.y[static_cast<size_t>(s.index)] = y;
      s.index = (s.index + 1) & mask;
      out[n] = static_cast<float>(y);
    }
  }
  const int feedforward_count_;
  const int feedback_count_;
  std::vector<double> feedforward_;
  std::vector<double> feedback_;
  bool normalised_ = false;
  std::vector<State> state_;
};

}  // namespace

std::unique_ptr<Node> make_iir(Graph& graph, int feedforward, int feedback) {
  return std::make_unique<Iir>(graph, feedforward, feedback);
}

}  // namespace vx::audio
