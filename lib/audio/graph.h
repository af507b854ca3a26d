// The render graph: buses, params with their automation, nodes and the
// graph that pulls them one quantum at a time. Used on one thread at a time:
// the output thread for a real-time graph, the game thread for an offline one.
#pragma once

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio.h"

namespace vx::audio {

// A quantum of samples in up to kMaxChannels channels.
struct Bus {
  int channels = 1;
  bool silent = true;
  float data[kMaxChannels][kQuantum];
  void zero(int count) {
    channels = count;
    silent = true;
    for (int c = 0; c < count; c++) memset(data[c], 0, sizeof data[c]);
  }
  // Adds `from`, up- or down-mixed to this bus's channels.
  void mix_in(const Bus& from, bool discrete);
};

enum class CountMode { kMax, kClampedMax, kExplicit };

// One automation event; times in seconds of the graph's clock.
struct ParamEvent {
  enum Type { kSetValue, kLinear, kExponential, kTarget, kCurve };
  ParamEvent(Type t, double at, double v, double tau = 0) : type(t), time(at), value(v), time_constant(tau) {}
  Type type;
  double time;
  double value;
  double time_constant = 0;  // kTarget
  double duration = 0;       // kCurve
  std::shared_ptr<std::vector<float>> curve;
};

class Node;

struct Param {
  double default_value = 0;
  double min_value = -3.4028234663852886e38;
  double max_value = 3.4028234663852886e38;
  bool a_rate = true;
  double intrinsic = 0;  // the value with no automation
  std::vector<ParamEvent> events;
  std::vector<std::pair<Node*, int>> inputs;  // connected outputs
  float values[kQuantum];
  bool varies = false;               // values differ within the quantum
  bool uniform = false;              // every one of values[] is values[0]
  std::atomic<float> last_value{0};  // read by the game thread
  // The connected outputs mixed, made with the first connection: a bus is
  // 16 KiB, and most params never have one, so that the params of the
  // nodes a quantum renders sit closer together in memory.
  std::unique_ptr<Bus> input_bus;

  void init(double def, double lo, double hi, bool audio_rate) {
    default_value = intrinsic = def;
    min_value = lo;
    max_value = hi;
    a_rate = audio_rate;
    last_value.store(static_cast<float>(def), std::memory_order_relaxed);
  }
  void insert(ParamEvent event);
  void cancel(double time, bool hold, double now, double rate);
  void set_value(double value, double now);
  // Fills values[] for the quantum starting at `frame` (graph frames).
  void compute(Graph& graph, int64_t frame, double rate);
  double value_at(double frame, double rate) const;
};

struct Output {
  Bus bus;
  int channels = 1;
  std::vector<std::pair<Node*, int>> to_nodes;   // (node, input)
  std::vector<std::pair<Node*, int>> to_params;  // (node, param)
};

struct Input {
  std::vector<std::pair<Node*, int>> from;  // (node, output)
  Bus bus;
};

class Node {
 public:
  explicit Node(Graph& graph) : graph_(graph) {}
  virtual ~Node() = default;
  virtual const char* kind() const = 0;

  int id = 0;
  std::vector<Input> inputs;
  std::vector<Output> outputs;
  std::vector<std::unique_ptr<Param>> params;
  int channel_count = 2;
  CountMode count_mode = CountMode::kMax;
  bool discrete = false;
  bool released = false;  // script holds it no more
  int64_t rendered_quantum = -1;
  bool in_progress = false;

  // Renders this quantum's outputs from the inputs' buses.
  virtual void process(int64_t frame) = 0;
  // Numeric properties by name (enumerated ones as their index).
  virtual void set_property(const std::string& name, double value) {
    (void)name;
    (void)value;
  }
  virtual void set_samples(const Samples& samples) { (void)samples; }
  virtual void set_curve(std::shared_ptr<std::vector<float>> curve) { (void)curve; }
  virtual void set_wave(std::shared_ptr<class PeriodicWave> wave) { (void)wave; }
  virtual void start(double when, double offset, double duration) {
    (void)when;
    (void)offset;
    (void)duration;
  }
  virtual void stop(double when) { (void)when; }
  // A source that ended: it makes no more sound and may go.
  virtual bool finished() const { return false; }
  virtual bool is_source() const { return false; }
  virtual bool started() const { return false; }

  void pull(int64_t quantum, int64_t frame);
  void pull_inputs(int64_t quantum, int64_t frame);
  int computed_channels(int input) const;
  Graph& graph() { return graph_; }

 protected:
  Param* add_param(double def, double lo, double hi, bool a_rate = true) {
    params.push_back(std::make_unique<Param>());
    params.back()->init(def, lo, hi, a_rate);
    return params.back().get();
  }
  void set_io(int input_count, int output_count, int output_channels) {
    inputs.resize(input_count);
    outputs.resize(output_count);
    for (Output& o : outputs) o.channels = output_channels;
  }
  Graph& graph_;
};

// Frees a node the graph let go of: at once for an offline graph, on the
// game thread for a real-time one (engine.cc).
void discard_node(std::unique_ptr<Node> node, bool offline);

// Makes a node of a kind by its name, or null for an unknown kind.
std::unique_ptr<Node> make_node(Graph& graph, const std::string& kind, double option);

class Graph {
 public:
  Graph(int id, double sample_rate, int channels, size_t offline_length);
  ~Graph();

  const int id;
  const double sample_rate;
  const int channels;           // the destination's
  const size_t offline_length;  // 0: real time
  int64_t frame = 0;            // frames rendered
  bool suspended = false;
  bool closed = false;
  std::atomic<int64_t> shown_frame{0};  // frame, for the game thread

  Node* node(int id);
  Node* destination() { return destination_; }
  // The listener of spatial panning (node 2), its params rendered for this quantum.
  Node* listener();
  int add(std::unique_ptr<Node> node);  // returns its id
  bool connect(int from, int output, int to, int input, int param);
  void disconnect(int from, int output, int to, int input, int param);
  void release(int node);
  // Renders one quantum into out (channels of the destination).
  const Bus& render_quantum();
  double time() const { return static_cast<double>(frame) / sample_rate; }
  void topology_changed() {}
  int next_id = 1;

 private:
  void remove_node(Node* node);
  void collect();
  std::vector<std::unique_ptr<Node>> nodes_;
  Node* destination_ = nullptr;
  Node* listener_ = nullptr;
  int64_t quantum_ = 0;
};

// The kinds of spatial.cc, dynamics.cc and analysis.cc.
std::unique_ptr<Node> make_listener(Graph& graph);
std::unique_ptr<Node> make_panner(Graph& graph);
// `reduction`: the gain change in dB of the last quantum, for the game thread.
std::unique_ptr<Node> make_compressor(Graph& graph, std::shared_ptr<std::atomic<float>> reduction);
std::unique_ptr<Node> make_convolver(Graph& graph);
// iir.cc: a filter of that many feedforward and feedback coefficients, which
// it is then given as the properties "feedforward" and "feedback", in order.
constexpr int kMaxIirCoefficients = 20;
std::unique_ptr<Node> make_iir(Graph& graph, int feedforward, int feedback);
// An analyser's last samples, shared with the game thread that reads them.
struct AnalyserTap {
  static constexpr int kSize = 32768;
  std::mutex mutex;
  float ring[kSize] = {};
  int64_t written = 0;  // samples ever written
};
std::unique_ptr<Node> make_analyser(Graph& graph, std::shared_ptr<AnalyserTap> tap);
// Frequency data of the last fft_size samples (Blackman window, smoothed with
// `previous` by `smoothing`), in decibels.
void analyse(const float* samples, int fft_size, double smoothing, std::vector<double>& previous, float* decibels);

// Up/down mixing helpers.
void copy_bus(Bus& to, const Bus& from, int channels, bool discrete);

// Periodic waves (wave.cc): band-limited tables as Chromium's oscillators use.
class PeriodicWave {
 public:
  PeriodicWave(double sample_rate, const std::vector<float>& real, const std::vector<float>& imag, bool normalize);
  // 0 sine, 1 square, 2 sawtooth, 3 triangle; made once per rate (game thread only).
  static std::shared_ptr<PeriodicWave> basic(double sample_rate, int type);
  void tables_for(float frequency, const float*& lower, const float*& higher, float& factor) const;
  int size() const { return size_; }
  float rate_scale() const { return rate_scale_; }

 private:
  void build(std::vector<float> real, std::vector<float> imag, bool normalize);
  int size_;
  int ranges_;
  float lowest_frequency_;
  float rate_scale_;
  float cents_per_range_ = 400;
  std::vector<std::vector<float>> tables_;
};

}  // namespace vx::audio
