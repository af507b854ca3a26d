// Spatial panning: the listener and PannerNode's equal-power panning with
// distance and cone gains, as Chromium computes them.
#include <algorithm>
#include <cmath>

#include "audio/graph.h"

namespace vx::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest finite float, used as both limits of the params so that they are in effect
// unbounded.
constexpr double kMaxFloat = 3.4028234663852886e38;

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double k) const { return {x * k, y * k, z * k}; }
  double dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  double length() const { return std::sqrt(dot(*this)); }
  // A zero vector is returned as it is, which avoids a division by zero; angle_between then gives
  // 0 for it.
  Vec normalized() const {
    double l = length();
    return l > 0 ? Vec{x / l, y / l, z / l} : *this;
  }
  bool zero() const { return x == 0 && y == 0 && z == 0; }
};

// In radians, from 0 to pi. The clamp matters for parallel vectors, where rounding can push the
// cosine just past 1 and acos would give NaN.
double angle_between(const Vec& a, const Vec& b) {
  double d = a.length() * b.length();
  if (d == 0) return 0;
  return std::acos(std::clamp(a.dot(b) / d, -1.0, 1.0));
}

Vec vec_of(const std::vector<std::unique_ptr<Param>>& params, int first, int i) {
  return {params[first]->values[i], params[first + 1]->values[i], params[first + 2]->values[i]};
}

// Position (0-2), forward (3-5) and up (6-8).
class Listener : public Node {
 public:
  // The defaults put the listener at the origin, facing -z with +y up. Panner reads these params
  // by index, so their order must not change.
  explicit Listener(Graph& graph) : Node(graph) {
    set_io(0, 0, 1);
    const double defaults[9] = {0, 0, 0, 0, 0, -1, 0, 1, 0};
    for (double d : defaults) add_param(d, -kMaxFloat, kMaxFloat);
  }
  const char* kind() const override { return "listener"; }
  // Nothing to render: the panners read the listener's param values themselves.
  void process(int64_t) override {}
};

class Panner : public Node {
 public:
  // set_property casts the number it is given to this enum, so the order of the names is part of
  // the interface.
  enum Distance { kLinear, kInverse, kExponential };
  explicit Panner(Graph& graph) : Node(graph) {
    set_io(1, 1, 2);
    channel_count = 2;
    count_mode = CountMode::kClampedMax;
    const double defaults[6] = {0, 0, 0, 1, 0, 0};
    for (double d : defaults) add_param(d, -kMaxFloat, kMaxFloat);
  }
  const char* kind() const override { return "panner"; }
  // A distance model outside 0 to 2 is clamped, so 7 selects kExponential. Unknown names are
  // ignored.
  void set_property(const std::string& name, double value) override {
    if (name == "distanceModel")
      distance_ = static_cast<Distance>(std::clamp(static_cast<int>(value), 0, 2));
    else if (name == "refDistance")
      ref_ = value;
    else if (name == "maxDistance")
      max_ = value;
    else if (name == "rolloffFactor")
      rolloff_ = value;
    else if (name == "coneInnerAngle")
      inner_ = value;
    else if (name == "coneOuterAngle")
      outer_ = value;
    else if (name == "coneOuterGain")
      outer_gain_ = value;
  }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    out.zero(2);
    if (in.silent) return;
    out.silent = false;
    Node* listener = graph_.listener();
    bool varies = false;
    for (auto& p : params) varies = varies || p->varies;
    for (auto& p : listener->params) varies = varies || p->varies;
    const bool mono = in.channels == 1;
    double azimuth = 0, gain = 1;
    float left_gain = 0, right_gain = 0, g = 1;
    // Where the source is, from the params at frame i: per frame while any
    // of them changes within the quantum, else once.
    auto place = [&](int i) {
      const Vec position = vec_of(params, 0, i), orientation = vec_of(params, 3, i);
      const Vec listener_position = vec_of(listener->params, 0, i), forward = vec_of(listener->params, 3, i),
                up_vector = vec_of(listener->params, 6, i);
      azimuth = 0;
      Vec source_listener = position - listener_position;
      if (!source_listener.zero()) {
        source_listener = source_listener.normalized();
        // With the default listener this is (0, 0, -1) x (0, 1, 0) = (1, 0, 0). The up vector is
        // then rebuilt from right and front, so the one given need not be at right angles to
        // forward.
        Vec right = forward.cross(up_vector).normalized();
        Vec front = forward.normalized();
        Vec up = right.cross(front);
        // Takes out the height, leaving the direction in the listener's horizontal plane.
        Vec projected = (source_listener - up * source_listener.dot(up)).normalized();
        // The angle is first measured from the right, 0 to 180, and unfolded to 360 for sources
        // behind. It is then turned to count from the front, positive to the right: right 0
        // becomes 90, front 90 becomes 0, left 180 becomes -90, and straight behind 270 becomes
        // -180.
        azimuth = angle_between(projected, right) * 180 / kPi;
        if (std::isnan(azimuth)) azimuth = 0;
        if (projected.dot(front) < 0) azimuth = 360 - azimuth;
        azimuth = azimuth >= 0 && azimuth <= 270 ? 90 - azimuth : 450 - azimuth;
      }
      gain =
          distance_gain((position - listener_position).length()) * cone_gain(position, orientation, listener_position);
      // Equal-power panning; the half behind the listener mirrors the front.
      azimuth = std::clamp(azimuth, -180.0, 180.0);
      // So 135, behind on the right, becomes 45, and -135 becomes -45.
      if (azimuth < -90)
        azimuth = -180 - azimuth;
      else if (azimuth > 90)
        azimuth = 180 - azimuth;
      // Mono spreads the whole arc over 0 to 1, so straight ahead is 0.5 and both sides get about
      // 0.707. Stereo uses each half of the arc separately: at azimuth 0 pan is 1, left_gain is 0
      // and right_gain is the full gain, so both channels pass straight through.
      double pan = mono ? (azimuth + 90) / 180 : azimuth <= 0 ? (azimuth + 90) / 90 : azimuth / 90;
      left_gain = static_cast<float>(std::cos(kPi / 2 * pan) * gain);
      right_gain = static_cast<float>(std::sin(kPi / 2 * pan) * gain);
      g = static_cast<float>(gain);
    };
    if (!varies) place(0);
    for (int i = 0; i < kQuantum; i++) {
      if (varies) place(i);
      if (mono) {
        out.data[0][i] = in.data[0][i] * left_gain;
        out.data[1][i] = in.data[0][i] * right_gain;
      } else if (azimuth <= 0) {
        // For a source on the left, the left input stays where it is and the right input is shared
        // between the two sides. The other branch mirrors this.
        out.data[0][i] = in.data[0][i] * g + in.data[1][i] * left_gain;
        out.data[1][i] = in.data[1][i] * right_gain;
      } else {
        out.data[0][i] = in.data[0][i] * left_gain;
        out.data[1][i] = in.data[1][i] * g + in.data[0][i] * right_gain;
      }
    }
  }

 private:
  // Nearer than ref_ the gain is 1. For linear, capping the rolloff at 1 keeps the gain from going
  // below 0, and the early return keeps the clamp's bounds in order. For inverse with ref_ and
  // rolloff_ 1, distance 4 gives 1 / (1 + 3) = 0.25. max_ counts only in the linear model.
  double distance_gain(double d) const {
    switch (distance_) {
      case kLinear: {
        if (max_ <= ref_) return 1;
        double c = std::clamp(d, ref_, max_);
        return 1 - std::min(rolloff_, 1.0) * (c - ref_) / (max_ - ref_);
      }
      case kInverse:
        if (ref_ <= 0) return 1;
        return ref_ / (ref_ + rolloff_ * (std::max(d, ref_) - ref_));
      case kExponential:
        if (ref_ <= 0) return 1;
        return std::pow(std::max(d, ref_) / ref_, -rolloff_);
    }
    return 1;
  }
  // The cone angles are full widths, so they are halved to compare with the angle off the axis.
  // With inner 60, outer 120 and outer gain 0.2, a listener 45 degrees off gives x = 15 / 30 = 0.5
  // and a gain of 0.5 + 0.1 = 0.6. Past both returns outer exceeds inner, so the division is
  // sound.
  double cone_gain(const Vec& position, const Vec& orientation, const Vec& listener) const {
    if (orientation.zero() || (inner_ == 360 && outer_ == 360)) return 1;
    double angle = angle_between(listener - position, orientation) * 180 / kPi;
    double inner = std::fabs(inner_) / 2, outer = std::fabs(outer_) / 2;
    if (angle <= inner) return 1;
    if (angle >= outer) return outer_gain_;
    double x = (angle - inner) / (outer - inner);
    return (1 - x) + outer_gain_ * x;
  }
  Distance distance_ = kInverse;
  double ref_ = 1, max_ = 10000, rolloff_ = 1;
  double inner_ = 360, outer_ = 360, outer_gain_ = 0;
};

}  // namespace

std::unique_ptr<Node> make_listener(Graph& graph) { return std::make_unique<Listener>(graph); }
std::unique_ptr<Node> make_panner(Graph& graph) { return std::make_unique<Panner>(graph); }

}  // namespace vx::audio
