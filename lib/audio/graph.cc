// Buses, params and the pull of the graph.
#include "audio/graph.h"

#include <algorithm>

namespace vx::audio {

namespace {

constexpr float kSqrtHalf = 0.70710678118654752f;

void add(float* to, const float* from, float scale = 1) {
  for (int i = 0; i < kQuantum; i++) to[i] += from[i] * scale;
}

// The speaker layouts mixing knows: mono, stereo, quad and 5.1; any other
// pair of channel counts mixes discretely.
bool speaker_layout(int channels) { return channels == 1 || channels == 2 || channels == 4 || channels == 6; }

}  // namespace

void Bus::mix_in(const Bus& from, bool discrete_mixing) {
  if (from.silent) return;
  silent = false;
  const int in = from.channels, out = channels;
  const auto& f = from.data;
  if (in == out || discrete_mixing || !speaker_layout(in) || !speaker_layout(out)) {
    // Discrete: channel by channel; extra input channels are dropped and
    // extra output channels stay as they were.
    for (int c = 0; c < std::min(in, out); c++) add(data[c], f[c]);
    return;
  }
  if (in < out) {  // up-mix
    if (in == 1) {
      if (out == 6) {
        add(data[2], f[0]);  // centre
      } else {
        add(data[0], f[0]);
        add(data[1], f[0]);
      }
    } else {  // stereo or quad into more: the front (and surround) pairs carry over
      for (int c = 0; c < in; c++) add(data[c], f[c]);
      if (in == 4 && out == 6) {  // quad's surrounds to 5.1's
        for (int i = 0; i < kQuantum; i++) {
          data[2][i] -= f[2][i];
          data[3][i] -= f[3][i];
          data[4][i] += f[2][i];
          data[5][i] += f[3][i];
        }
      }
    }
    return;
  }
  // down-mix
  if (out == 1) {
    for (int i = 0; i < kQuantum; i++) {
      float v;
      if (in == 2)
        v = 0.5f * (f[0][i] + f[1][i]);
      else if (in == 4)
        v = 0.25f * (f[0][i] + f[1][i] + f[2][i] + f[3][i]);
      else
        v = kSqrtHalf * (f[0][i] + f[1][i]) + f[2][i] + 0.5f * (f[4][i] + f[5][i]);
      data[0][i] += v;
    }
  } else if (out == 2) {
    for (int i = 0; i < kQuantum; i++) {
      if (in == 4) {
        data[0][i] += 0.5f * (f[0][i] + f[2][i]);
        data[1][i] += 0.5f * (f[1][i] + f[3][i]);
      } else {
        data[0][i] += f[0][i] + kSqrtHalf * (f[2][i] + f[4][i]);
        data[1][i] += f[1][i] + kSqrtHalf * (f[2][i] + f[5][i]);
      }
    }
  } else {  // 5.1 to quad
    for (int i = 0; i < kQuantum; i++) {
      data[0][i] += f[0][i] + kSqrtHalf * f[2][i];
      data[1][i] += f[1][i] + kSqrtHalf * f[2][i];
      data[2][i] += f[4][i];
      data[3][i] += f[5][i];
    }
  }
}

void copy_bus(Bus& to, const Bus& from, int channels, bool discrete) {
  to.zero(channels);
  to.mix_in(from, discrete);
}

// ----- params

void Param::insert(ParamEvent event) {
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](double t, const ParamEvent& e) { return t < e.time; });
  events.insert(at, std::move(event));
}

void Param::set_value(double value, double now) {
  if (events.empty()) {
    intrinsic = value;
    last_value.store(static_cast<float>(std::clamp(value, min_value, max_value)), std::memory_order_relaxed);
    return;
  }
  ParamEvent e{ParamEvent::kSetValue, now, value};
  insert(e);
}

void Param::cancel(double time, bool hold, double now, double rate) {
  (void)now;
  double held = value_at(time * rate, rate);
  // A ramp under way at `time` is cut there when holding: it ends at the
  // value it has reached.
  ParamEvent::Type cut = ParamEvent::kSetValue;
  for (const ParamEvent& e : events) {
    if (e.time >= time) {
      if (e.type == ParamEvent::kLinear || e.type == ParamEvent::kExponential) cut = e.type;
      break;
    }
  }
  events.erase(std::remove_if(events.begin(), events.end(), [&](const ParamEvent& e) { return e.time >= time; }),
               events.end());
  if (hold) insert(ParamEvent(cut, time, held));
}

namespace {

struct State {
  enum Kind { kHold, kTarget, kCurve } kind = kHold;
  double value = 0;
  double start = 0, target = 0, tau = 0;
  double duration = 0;
  const std::vector<float>* curve = nullptr;

  double at(double t) const {
    switch (kind) {
      case kHold: return value;
      case kTarget: return tau > 0 ? target + (value - target) * std::exp(-(t - start) / tau) : target;
      case kCurve: {
        const auto& c = *curve;
        const size_t n = c.size();
        if (n == 0) return value;
        if (t >= start + duration || n == 1) return c[n - 1];
        double position = (t - start) / duration * static_cast<double>(n - 1);
        if (position < 0) position = 0;
        size_t k = static_cast<size_t>(position);
        if (k >= n - 1) return c[n - 1];
        return c[k] + (c[k + 1] - c[k]) * (position - static_cast<double>(k));
      }
    }
    return value;
  }
};

}  // namespace

// The value at sample frame `n` (fractional for a time between frames). An
// event takes effect at the first frame at or after its time, found as
// Chromium finds it, time × rate against the frame: for a time the page read
// from currentTime that product can come out a hair above the whole frame,
// and the event then starts one frame later.
double Param::value_at(double n, double rate) const {
  const double t = n / rate;
  State state;
  state.value = intrinsic;
  double previous_time = 0;
  for (const ParamEvent& e : events) {
    const bool ahead = n < e.time * rate;
    if (e.type == ParamEvent::kLinear || e.type == ParamEvent::kExponential) {
      double v0 = state.at(previous_time);
      if (ahead) {
        double span = e.time - previous_time;
        if (span <= 0) return e.value;
        double fraction = (t - previous_time) / span;
        if (e.type == ParamEvent::kLinear) return v0 + (e.value - v0) * fraction;
        if (v0 * e.value <= 0) return v0;  // no exponential between opposite signs or from 0
        return v0 * std::pow(e.value / v0, fraction);
      }
      state = State();
      state.value = e.value;
      previous_time = e.time;
      continue;
    }
    if (ahead) return state.at(t);
    switch (e.type) {
      case ParamEvent::kSetValue:
        state = State();
        state.value = e.value;
        previous_time = e.time;
        break;
      case ParamEvent::kTarget: {
        double base = state.at(e.time);
        state = State();
        state.kind = State::kTarget;
        state.value = base;
        state.start = e.time;
        state.target = e.value;
        state.tau = e.time_constant;
        previous_time = e.time;
        break;
      }
      case ParamEvent::kCurve:
        state = State();
        state.kind = State::kCurve;
        state.start = e.time;
        state.duration = e.duration;
        state.curve = e.curve.get();
        state.value = e.curve && !e.curve->empty() ? e.curve->back() : 0;
        previous_time = e.time + e.duration;
        break;
      default: break;
    }
  }
  return state.at(t);
}

void Param::compute(Graph& graph, int64_t frame, double rate) {
  (void)graph;
  const double lo = min_value, hi = max_value;
  const double start = static_cast<double>(frame);
  bool constant =
      events.empty() || (events.back().time * rate <= start &&
                         (events.back().type == ParamEvent::kSetValue || events.back().type == ParamEvent::kLinear ||
                          events.back().type == ParamEvent::kExponential));
  if (constant || !a_rate) {
    float v = static_cast<float>(std::clamp(events.empty() ? intrinsic : value_at(start, rate), lo, hi));
    // A value that holds quantum after quantum is written once.
    if (!uniform || memcmp(&values[0], &v, sizeof v) != 0) {
      for (float& x : values) x = v;
      uniform = true;
    }
    varies = false;
  } else {
    for (int i = 0; i < kQuantum; i++) {
      values[i] = static_cast<float>(std::clamp(value_at(static_cast<double>(frame + i), rate), lo, hi));
    }
    varies = true;
    uniform = false;
  }
  if (!inputs.empty() && input_bus && !input_bus->silent) {
    // The connected outputs, mixed to mono, add to the value (audio rate, or
    // the quantum's first sample for a k-rate param).
    for (int i = 0; i < kQuantum; i++) {
      float v = values[a_rate ? i : 0] + input_bus->data[0][a_rate ? i : 0];
      values[i] = static_cast<float>(std::clamp(static_cast<double>(v), lo, hi));
    }
    varies = a_rate;
    uniform = false;
  }
  last_value.store(values[kQuantum - 1], std::memory_order_relaxed);
  // Events wholly before this quantum no longer matter: fold them away so
  // that evaluation stays short.
  const double end = static_cast<double>(frame + kQuantum);
  while (events.size() >= 2 && events[1].time * rate <= end) {
    ParamEvent& next = events[1];
    if (next.type == ParamEvent::kLinear || next.type == ParamEvent::kExponential) {
      if (next.time * rate > start) break;
      next.type = ParamEvent::kSetValue;
    } else if (next.type == ParamEvent::kTarget) {
      break;  // its base is the value the earlier events give at its time
    } else if (next.time * rate > start) {
      break;
    }
    events.erase(events.begin());
  }
}

// ----- nodes

int Node::computed_channels(int input) const {
  int widest = 1;
  for (const auto& [from, output] : inputs[input].from) widest = std::max(widest, from->outputs[output].bus.channels);
  switch (count_mode) {
    case CountMode::kMax: return widest;
    case CountMode::kClampedMax: return std::min(widest, channel_count);
    case CountMode::kExplicit: return channel_count;
  }
  return widest;
}

void Node::pull_inputs(int64_t quantum, int64_t frame) {
  for (size_t i = 0; i < inputs.size(); i++) {
    Input& in = inputs[i];
    for (const auto& [from, output] : in.from) from->pull(quantum, frame);
    const int channels = computed_channels(static_cast<int>(i));
    // A node met again inside its own pull (a cycle) gives the output it
    // made in the last quantum, as Chromium's do: a cycle through a delay
    // comes round one quantum later than the delay alone.
    if (in.from.size() == 1) {
      // One output of as many channels: its samples as they are (what adding
      // them to silence gives, but for the sign of a zero).
      const Bus& only = in.from[0].first->outputs[in.from[0].second].bus;
      if (only.channels == channels && !only.silent) {
        in.bus.channels = channels;
        in.bus.silent = false;
        memcpy(in.bus.data, only.data, sizeof in.bus.data[0] * static_cast<size_t>(channels));
        continue;
      }
    }
    in.bus.zero(channels);
    for (const auto& [from, output] : in.from) in.bus.mix_in(from->outputs[output].bus, discrete);
  }
}

void Node::pull(int64_t quantum, int64_t frame) {
  if (rendered_quantum == quantum || in_progress) return;
  in_progress = true;
  pull_inputs(quantum, frame);
  for (auto& param : params) {
    if (!param->inputs.empty()) {
      for (const auto& [from, output] : param->inputs) from->pull(quantum, frame);
      if (!param->input_bus) param->input_bus = std::make_unique<Bus>();
      param->input_bus->zero(1);
      for (const auto& [from, output] : param->inputs) param->input_bus->mix_in(from->outputs[output].bus, false);
    }
    param->compute(graph_, frame, graph_.sample_rate);
  }
  process(frame);
  in_progress = false;
  rendered_quantum = quantum;
}

// ----- the graph

namespace {

// The destination: its input, mixed to the graph's channels, is the mix.
class Destination : public Node {
 public:
  Destination(Graph& graph, int channels) : Node(graph) {
    set_io(1, 1, channels);
    channel_count = channels;
    count_mode = CountMode::kExplicit;
  }
  const char* kind() const override { return "destination"; }
  void process(int64_t) override { copy_bus(outputs[0].bus, inputs[0].bus, channel_count, discrete); }
};

}  // namespace

Graph::Graph(int graph_id, double rate, int channel_count, size_t length)
    : id(graph_id), sample_rate(rate), channels(channel_count), offline_length(length) {
  auto destination = std::make_unique<Destination>(*this, channel_count);
  destination_ = destination.get();
  add(std::move(destination));
  auto listener = make_listener(*this);
  listener_ = listener.get();
  add(std::move(listener));
}

Node* Graph::listener() {
  listener_->pull(quantum_, frame);
  return listener_;
}

Graph::~Graph() = default;

Node* Graph::node(int node_id) {
  for (auto& n : nodes_)
    if (n->id == node_id) return n.get();
  return nullptr;
}

int Graph::add(std::unique_ptr<Node> n) {
  if (n->id == 0) n->id = next_id++;
  int node_id = n->id;
  nodes_.push_back(std::move(n));
  return node_id;
}

bool Graph::connect(int from, int output, int to, int input, int param) {
  Node* a = node(from);
  Node* b = node(to);
  if (a == nullptr || b == nullptr || output < 0 || output >= static_cast<int>(a->outputs.size())) return false;
  Output& out = a->outputs[output];
  if (param >= 0) {
    if (param >= static_cast<int>(b->params.size())) return false;
    for (auto& p : out.to_params)
      if (p.first == b && p.second == param) return true;
    out.to_params.push_back({b, param});
    b->params[param]->inputs.push_back({a, output});
  } else {
    if (input < 0 || input >= static_cast<int>(b->inputs.size())) return false;
    for (auto& p : out.to_nodes)
      if (p.first == b && p.second == input) return true;
    out.to_nodes.push_back({b, input});
    b->inputs[input].from.push_back({a, output});
  }
  return true;
}

void Graph::disconnect(int from, int output, int to, int input, int param) {
  Node* a = node(from);
  if (a == nullptr) return;
  for (int o = 0; o < static_cast<int>(a->outputs.size()); o++) {
    if (output >= 0 && o != output) continue;
    Output& out = a->outputs[o];
    for (auto it = out.to_nodes.begin(); it != out.to_nodes.end();) {
      bool match = (to < 0 || it->first->id == to) && param < 0 && (input < 0 || it->second == input);
      if (!match && !(to < 0 && param < 0)) {
        ++it;
        continue;
      }
      if (!match) {
        ++it;
        continue;
      }
      auto& list = it->first->inputs[it->second].from;
      list.erase(std::remove(list.begin(), list.end(), std::make_pair(a, o)), list.end());
      it = out.to_nodes.erase(it);
    }
    for (auto it = out.to_params.begin(); it != out.to_params.end();) {
      bool match = (to < 0 || it->first->id == to) && (param < 0 ? input < 0 : it->second == param);
      if (!match) {
        ++it;
        continue;
      }
      auto& list = it->first->params[it->second]->inputs;
      list.erase(std::remove(list.begin(), list.end(), std::make_pair(a, o)), list.end());
      it = out.to_params.erase(it);
    }
  }
}

void Graph::release(int node_id) {
  Node* n = node(node_id);
  if (n != nullptr && n != destination_ && n != listener_) n->released = true;
}

void Graph::remove_node(Node* n) {
  disconnect(n->id, -1, -1, -1, -1);
  for (auto& in : n->inputs) {
    for (auto& [from, output] : in.from) {
      auto& list = from->outputs[output].to_nodes;
      for (auto it = list.begin(); it != list.end();) it = it->first == n ? list.erase(it) : it + 1;
    }
  }
  for (auto& param : n->params) {
    for (auto& [from, output] : param->inputs) {
      auto& list = from->outputs[output].to_params;
      for (auto it = list.begin(); it != list.end();) it = it->first == n ? list.erase(it) : it + 1;
    }
  }
}

const Bus& Graph::render_quantum() {
  ++quantum_;
  destination_->pull(quantum_, frame);
  // Everything else renders too, so that sources keep time and end, and
  // analysers see their input, whatever they are connected to.
  for (size_t i = 0; i < nodes_.size(); i++) nodes_[i]->pull(quantum_, frame);
  frame += kQuantum;
  shown_frame.store(frame, std::memory_order_release);
  collect();
  return destination_->outputs[0].bus;
}

void Graph::collect() {
  for (size_t i = 0; i < nodes_.size();) {
    Node* n = nodes_[i].get();
    bool fed = false;
    for (auto& in : n->inputs) fed = fed || !in.from.empty();
    for (auto& p : n->params) fed = fed || !p->inputs.empty();
    // A source that ended makes no more sound; a node that script let go of
    // goes once nothing feeds it (a source: once it cannot start any more).
    bool ended = n->finished();
    bool gone =
        n != destination_ && n != listener_ && (ended || (n->released && (n->is_source() ? !n->started() : !fed)));
    if (!gone) {
      i++;
      continue;
    }
    if (ended) push_event({id, n->id, Event::kEnded});
    remove_node(n);
    std::unique_ptr<Node> node = std::move(nodes_[i]);
    nodes_.erase(nodes_.begin() + static_cast<long>(i));
    discard_node(std::move(node), offline_length > 0);
  }
}

}  // namespace vx::audio
