// The node kinds, rendering as Chromium's do.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <utility>

#include "audio/graph.h"

namespace vx::audio {

namespace {

// Audio processing for a graph of nodes, worked out one quantum of kQuantum frames at a time.
// make_node() builds a node from its kind name; after that, process() reads the node's input buses
// and param values and writes its output buses. Sources share a base class that turns start and
// stop times into the range of frames to fill, and they keep a read position from quantum to
// quantum. Filters and delays likewise carry their history between calls, so quanta must be
// processed in order. Params that do not vary over a quantum let several nodes compute gains or
// coefficients once instead of per frame.
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxFloat = 3.4028234663852886e38;

// The first frame at or after a time.
int64_t frame_at(double seconds, double rate) {
  // Negated so that NaN gives frame 0 along with zero and negative times. The upper cut keeps the
  // cast from overflowing, and half of INT64_MAX leaves callers room to add to the result. The
  // small subtraction absorbs rounding: 480.00000005 gives frame 480, while 480.5 gives 481.
  double x = seconds * rate;
  if (!(x > 0)) return 0;
  if (x > 9e15) return INT64_MAX / 2;
  return static_cast<int64_t>(std::ceil(x - 1e-7));
}

// ----- scheduled sources: start, stop and the frames of a quantum they play

class ScheduledSource : public Node {
 public:
  using Node::Node;
  bool is_source() const override { return true; }
  bool started() const override { return state_ != kUnscheduled; }
  bool finished() const override { return state_ == kFinished; }
  // Only the first start counts. The offset and duration are ignored here; BufferSource overrides
  // this method to keep them.
  void start(double when, double, double) override {
    if (state_ != kUnscheduled) return;
    start_time_ = std::max(0.0, when);
    state_ = kScheduled;
  }
  // A stop before any start is dropped, not remembered. Until the source finishes, a later stop
  // replaces an earlier one.
  void stop(double when) override {
    if (state_ == kUnscheduled || state_ == kFinished) return;
    stop_time_ = std::max(0.0, when);
  }

 protected:
  // States move forward only. A source can go from kScheduled straight to kFinished when its stop
  // comes before it has played, and nothing restarts a finished one.
  enum State { kUnscheduled, kScheduled, kPlaying, kFinished };
  // Which frames of the quantum at `frame` play: [begin, end). Zeroes the
  // output first; finishes the source at its stop time.
  bool playing_frames(int64_t frame, int channels, int& begin, int& end, double& start_offset) {
    outputs[0].bus.zero(channels);
    start_offset = 0;
    if (state_ == kUnscheduled || state_ == kFinished) return false;
    const double rate = graph_.sample_rate;
    const int64_t start = frame_at(start_time_, rate);
    const int64_t last = frame + kQuantum;
    if (stop_time_ >= 0) {
      int64_t stop = frame_at(stop_time_, rate);
      // Tested before the start, so a source whose stop has passed finishes even if it never
      // played.
      if (stop <= frame) {
        state_ = kFinished;
        return false;
      }
    }
    // The state stays kScheduled here, so the start offset is still worked out in the quantum that
    // contains the start.
    if (start >= last) return false;
    if (state_ == kScheduled) {
      state_ = kPlaying;
      // At most 0: the first frame is at or after the start (a start a hair
      // past a frame, within rounding, starts on it).
      start_offset = std::min(0.0, start_time_ * rate - static_cast<double>(start));
    }
    begin = start > frame ? static_cast<int>(start - frame) : 0;
    end = kQuantum;
    if (stop_time_ >= 0) {
      int64_t stop = frame_at(stop_time_, rate);
      if (stop < last) {
        // A stop ahead of the start within the same quantum would give an end below begin; the max
        // makes the range empty instead, and the method returns false.
        end = std::max(begin, static_cast<int>(stop - frame));
        // Already finished while the frames up to the stop are still to be written, so a subclass
        // must go by the return value and the range, not by finished().
        state_ = kFinished;
      }
    }
    return begin < end;
  }
  void finish() { state_ = kFinished; }
  State state_ = kUnscheduled;
  double start_time_ = 0;
  // In seconds; negative means no stop has been set.
  double stop_time_ = -1;
};

// ----- AudioBufferSourceNode

class BufferSource : public ScheduledSource {
 public:
  explicit BufferSource(Graph& graph) : ScheduledSource(graph) {
    set_io(0, 1, 1);
    // process() reads only the first value of these two params, so playback speed holds for a
    // whole quantum.
    rate_ = add_param(1, -kMaxFloat, kMaxFloat, false);
    detune_ = add_param(0, -kMaxFloat, kMaxFloat, false);
  }
  const char* kind() const override { return "bufferSource"; }
  void set_samples(const Samples& samples) override {
    // The owner of the previous samples goes to retire() before the assignment, which would
    // otherwise drop it right here.
    retire(std::move(buffer_.owner));
    buffer_ = samples;
  }
  void set_property(const std::string& name, double value) override {
    if (name == "loop")
      loop_ = value != 0;
    else if (name == "loopStart")
      loop_start_ = value;
    else if (name == "loopEnd")
      loop_end_ = value;
    else if (name == "offsetToFrame")
      offset_to_frame_ = value != 0;
  }
  void start(double when, double offset, double duration) override {
    // Repeats the base class's check because that start() returns nothing: without it, a second
    // call would leave the schedule alone yet overwrite the offset and duration.
    if (state_ != kUnscheduled) return;
    ScheduledSource::start(when, 0, 0);
    offset_ = std::max(0.0, offset);
    duration_ = duration;
  }
  void process(int64_t frame) override {
    // With no buffer, the output is one silent channel.
    const int channels = buffer_.data != nullptr ? buffer_.channels : 1;
    int begin = 0, end = 0;
    double start_offset = 0;
    // Must be read before playing_frames(), which moves the state on to kPlaying. It marks the one
    // quantum in which the read position is set up.
    bool was_scheduled = state_ == kScheduled;
    if (!playing_frames(frame, channels, begin, end, start_offset)) return;
    if (buffer_.data == nullptr || buffer_.length == 0) {
      // Without samples a one-shot source ends at once, while a looping one keeps its state and
      // stays silent.
      if (!loop_) finish();
      return;
    }
    const double buffer_rate = buffer_.sample_rate;
    const double length = static_cast<double>(buffer_.length);
    const float detune = detune_->values[0];
    // Buffer frames to advance per output frame. A 44100 Hz buffer in a 48000 Hz graph at rate 1
    // gives 0.91875; a detune of 1200 cents doubles that. Negative values play backwards.
    double pitch =
        rate_->values[0] * (detune == 0 ? 1.0 : std::pow(2.0, detune / 1200.0)) * buffer_rate / graph_.sample_rate;
    // Zero freezes the read position, where an infinity or NaN would spoil index_ for good.
    if (!std::isfinite(pitch)) pitch = 0;
    if (was_scheduled) {
      // The offset to the nearest frame where script asked for it (Chromium
      // does so when the rate shows 1 as the source starts: the buffer's own
      // samples play, not blends of two), else where it falls.
      index_ = std::min(offset_to_frame_ ? std::round(offset_ * buffer_rate) : offset_ * buffer_rate, length);
      // A start between two frames: the source is that much further on at
      // the first frame it plays.
      index_ -= start_offset * pitch;
      // Counted in buffer frames, not output frames: one second of a 44100 Hz buffer is 44100,
      // used up by |pitch| per output frame. Only looping sources use it up.
      if (duration_ >= 0) remaining_ = duration_ * buffer_rate;
    }
    double loop_start = 0, loop_end = length;
    // Loop points count only if they form a proper range; otherwise the whole buffer loops.
    // Clamping to the buffer can collapse a range lying past its end, hence the second test below,
    // which also keeps the loop length above zero for the fmod.
    if (loop_ && loop_start_ >= 0 && loop_end_ > 0 && loop_start_ < loop_end_) {
      loop_start = std::clamp(loop_start_ * buffer_rate, 0.0, length);
      loop_end = std::clamp(loop_end_ * buffer_rate, 0.0, length);
      if (loop_end <= loop_start) {
        loop_start = 0;
        loop_end = length;
      }
    }
    // An offset past the loop's end is folded in at the start. With a loop from 100 to 200, an
    // index of 350 becomes 100 + fmod(250, 100) = 150.
    if (was_scheduled && loop_ && index_ >= loop_end)
      index_ = loop_start + std::fmod(index_ - loop_start, loop_end - loop_start);
    const double end_frame = loop_ ? loop_end : length;
    // Without a loop, a duration ends the sound where the buffer reaches the
    // frame nearest offset + duration, as Chromium ends it; with one, after
    // that much of the buffer has played.
    const double stop_frame =
        !loop_ && duration_ >= 0 ? std::min(length, std::round((offset_ + duration_) * buffer_rate)) : end_frame;
    const bool counting = loop_ && duration_ >= 0;
    Bus& bus = outputs[0].bus;
    bus.silent = false;
    const size_t last = buffer_.length - 1;
    // One pointer per channel, so the buffer may have no more than kMaxChannels channels.
    const float* sources[kMaxChannels];
    for (int c = 0; c < channels; c++) sources[c] = buffer_.channel(c);
    // Without a duration to count down, or a loop to go round backwards,
    // the frames between two of the buffer's (or the loop's) edges take the
    // plain path.
    const bool plain = !counting && (pitch >= 0 || !loop_);
    for (int i = begin; i < end; i++) {
      if (plain) {
        // The call returns the first frame it left unrendered, which the code below then handles
        // alone before the loop tries the plain path again. The one-channel version has its
        // channel count fixed at compile time.
        i = channels == 1 ? plain_frames<1>(i, end, pitch, stop_frame, sources, bus)
                          : plain_frames<0>(i, end, pitch, stop_frame, sources, bus, channels);
        if (i >= end) break;
      }
      // Checked before rendering, so the frame that uses up the last of the duration is still
      // heard.
      if (counting && remaining_ <= 0) {
        finish();
        break;
      }
      // A loop moves the position by one loop length and carries on; without one, leaving the
      // playable range at either end finishes the source. The frames left in the quantum keep the
      // zeros from playing_frames().
      if (loop_) {
        if (pitch >= 0 && index_ >= loop_end)
          index_ -= loop_end - loop_start;
        else if (pitch < 0 && index_ < loop_start)
          index_ += loop_end - loop_start;
      } else if (index_ >= stop_frame || index_ < 0) {
        finish();
        break;
      }
      // The floor; a cast where the index is neither negative nor huge.
      double whole =
          index_ >= 0 && index_ < 9e15 ? static_cast<double>(static_cast<int64_t>(index_)) : std::floor(index_);
      size_t k = static_cast<size_t>(whole);
      float f = static_cast<float>(index_ - whole);
      size_t k2 = k + 1;
      // k2 is taken from k before this clamp, so `beyond` below is judged by the true position and
      // not by the clamped one.
      k = std::min(k, last);
      // Past the last frame, the line through the last two goes on (as in
      // Chromium); a loop goes round to its start.
      bool beyond = static_cast<double>(k2) >= end_frame;
      // In a loop of frames 0 to 100, index 99.25 blends 0.75 of sample 99 with 0.25 of sample 0,
      // which keeps the seam continuous.
      if (beyond && loop_) k2 = static_cast<size_t>(loop_start);
      k2 = std::min(k2, last);
      // An index exactly on a frame copies the sample and never looks at its neighbour.
      if (f == 0) {
        for (int c = 0; c < channels; c++) bus.data[c][i] = sources[c][k];
      } else if (!beyond || loop_) {
        for (int c = 0; c < channels; c++) bus.data[c][i] = (1 - f) * sources[c][k] + f * sources[c][k2];
      } else {
        for (int c = 0; c < channels; c++) {
          const float* source = sources[c];
          // If the last two samples are 0.2 and 0.4, the imagined next one is 0.6, and f = 0.5
          // gives 0.5. A buffer of one frame has no slope, so its sample is held.
          float next = k > 0 ? 2 * source[k] - source[k - 1] : source[k];
          bus.data[c][i] = (1 - f) * source[k] + f * next;
        }
      }
      index_ += pitch;
      if (counting) remaining_ -= std::fabs(pitch);
    }
  }

 private:
  // From frame i on, while the index is at least 0 and the frame after it
  // comes before `edge` (nothing ends, wraps or reads past the end there),
  // the same interpolation as the frame-by-frame path; gives the first
  // frame it did not render. kChannels: 1, or 0 for `channels`.
  template <int kChannels>
  int plain_frames(int i, int end, double pitch, double edge, const float* const* sources, Bus& bus,
                   int channels = kChannels) {
    if (kChannels > 0) channels = kChannels;
    // Worked on as a local copy and stored back at the end; the frame-by-frame path continues from
    // index_, so both must agree on the position at every hand-over.
    double index = index_;
    for (; i < end; i++) {
      if (!(index >= 0 && index < edge)) break;
      const int64_t whole = static_cast<int64_t>(index);
      // The right-hand neighbour must lie before the edge as well, so the last frame before a loop
      // point or the end is left to the caller.
      if (static_cast<double>(whole + 1) >= edge) break;
      const float f = static_cast<float>(index - static_cast<double>(whole));
      for (int c = 0; c < channels; c++) {
        const float a = sources[c][whole], b = sources[c][whole + 1];
        const float between = (1 - f) * a + f * b;
        bus.data[c][i] = f == 0 ? a : between;
      }
      index += pitch;
    }
    index_ = index;
    return i;
  }
  Param* rate_;
  Param* detune_;
  // Samples to play, replaced as a whole by set_samples().
  Samples buffer_;
  bool loop_ = false;
  // Loop points in seconds of the buffer; process() converts them each quantum, so changes take
  // effect while playing.
  double loop_start_ = 0, loop_end_ = 0;
  // The first two are in seconds, with a negative duration meaning no limit; remaining_ is in
  // buffer frames.
  double offset_ = 0, duration_ = -1, remaining_ = 0;
  bool offset_to_frame_ = false;
  // Read position in buffer frames, fractional, carried from quantum to quantum.
  double index_ = 0;
};

// ----- OscillatorNode

class Oscillator : public ScheduledSource {
 public:
  explicit Oscillator(Graph& graph) : ScheduledSource(graph) {
    set_io(0, 1, 1);
    const double nyquist = graph.sample_rate / 2;
    frequency_ = add_param(440, -nyquist, nyquist);
    detune_ = add_param(0, -153600, 153600);
    wave_ = PeriodicWave::basic(graph.sample_rate, 0);
  }
  const char* kind() const override { return "oscillator"; }
  void set_wave(std::shared_ptr<PeriodicWave> wave) override {
    // A null wave is ignored, so wave_ is not cleared through here. index_ is left alone, so the
    // new wave goes on from the same table position.
    if (wave) wave_ = std::move(wave);
  }
  void process(int64_t frame) override {
    int begin = 0, end = 0;
    double start_offset = 0;
    if (!playing_frames(frame, 1, begin, end, start_offset)) return;
    Bus& bus = outputs[0].bus;
    bus.silent = false;
    const PeriodicWave& wave = *wave_;
    const float rate_scale = wave.rate_scale();
    // Wrapping with a mask works only when the table size is a power of two.
    const unsigned mask = static_cast<unsigned>(wave.size() - 1);
    const double size = wave.size();
    const float nyquist = static_cast<float>(graph_.sample_rate / 2);
    const bool varies = frequency_->varies || detune_->varies;
    const float* lower = nullptr;
    const float* higher = nullptr;
    float table_factor = 0;
    float increment = 0;
    // Sets the tables, their blend factor and the step for frame i. 440 Hz with a detune of 1200
    // cents becomes 880 Hz; the result is then held within half the sample rate either way. A
    // negative frequency steps backwards through the table.
    auto pitch_at = [&](int i) {
      const float detune = detune_->values[i];
      float frequency = frequency_->values[i] * (detune == 0 ? 1.0f : std::pow(2.0f, detune / 1200.0f));
      frequency = std::clamp(frequency, -nyquist, nyquist);
      wave.tables_for(frequency, lower, higher, table_factor);
      increment = frequency * rate_scale;
    };
    // With steady params one lookup serves the quantum; otherwise the call in the loop refreshes
    // it for each frame.
    if (!varies) pitch_at(0);
    for (int i = begin; i < end; i++) {
      if (varies) pitch_at(i);
      unsigned k = static_cast<unsigned>(index_);
      float f = static_cast<float>(index_ - k);
      unsigned k2 = (k + 1) & mask;
      k &= mask;
      float high = (1 - f) * higher[k] + f * higher[k2];
      float low = (1 - f) * lower[k] + f * lower[k2];
      bus.data[0][i] = (1 - table_factor) * high + table_factor * low;
      index_ += increment;
      // Wrapped into the table (which an index already there needs not).
      if (!(index_ >= 0 && index_ < size)) index_ -= std::floor(index_ / size) * size;
    }
  }

 private:
  Param* frequency_;
  Param* detune_;
  std::shared_ptr<PeriodicWave> wave_;
  // Position in the table, kept between quanta so that the waveform joins up without a click.
  double index_ = 0;
};

// ----- ConstantSourceNode

class ConstantSource : public ScheduledSource {
 public:
  explicit ConstantSource(Graph& graph) : ScheduledSource(graph) {
    set_io(0, 1, 1);
    offset_ = add_param(1, -kMaxFloat, kMaxFloat);
  }
  const char* kind() const override { return "constantSource"; }
  void process(int64_t frame) override {
    int begin = 0, end = 0;
    double start_offset = 0;
    if (!playing_frames(frame, 1, begin, end, start_offset)) return;
    outputs[0].bus.silent = false;
    for (int i = begin; i < end; i++) outputs[0].bus.data[0][i] = offset_->values[i];
  }

 private:
  Param* offset_;
};

// ----- GainNode

class Gain : public Node {
 public:
  explicit Gain(Graph& graph) : Node(graph) {
    set_io(1, 1, 1);
    gain_ = add_param(1, -kMaxFloat, kMaxFloat);
  }
  const char* kind() const override { return "gain"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    if (in.silent) {
      // A silent input skips the multiplication but still passes its channel count on.
      out.zero(in.channels);
      return;
    }
    out.channels = in.channels;  // every sample is written below
    out.silent = false;
    for (int c = 0; c < in.channels; c++) {
      // The restrict qualifiers promise that input and output samples do not overlap; a node
      // rendering in place would break that.
      const float* __restrict from = in.data[c];
      float* __restrict to = out.data[c];
      if (gain_->varies) {
        const float* __restrict gain = gain_->values;
        for (int i = 0; i < kQuantum; i++) to[i] = from[i] * gain[i];
      } else {
        const float gain = gain_->values[0];
        for (int i = 0; i < kQuantum; i++) to[i] = from[i] * gain;
      }
    }
  }

 private:
  Param* gain_;
};

// ----- StereoPannerNode: equal-power panning

class StereoPanner : public Node {
 public:
  explicit StereoPanner(Graph& graph) : Node(graph) {
    set_io(1, 1, 2);
    // Together with the clamped-max mode this limits the input to one or two channels, the only
    // layouts the panning formulas cover.
    channel_count = 2;
    count_mode = CountMode::kClampedMax;
    pan_ = add_param(0, -1, 1);
  }
  const char* kind() const override { return "stereoPanner"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    if (in.silent) {
      out.zero(2);
      return;
    }
    out.channels = 2;  // every sample is written below
    out.silent = false;
    const double half_pi = kPi / 2;
    const bool mono = in.channels == 1;
    // The gains at frame i: per frame while the pan moves, else once.
    float gain_l = 0, gain_r = 0;
    bool left_side = true;
    auto gains = [&](int i) {
      double pan = std::clamp(static_cast<double>(pan_->values[i]), -1.0, 1.0);
      // Mono spreads the pan over a quarter turn: pan 0 gives 45 degrees, about 0.707 on both
      // sides. Stereo uses a quarter turn for each half of the range: at pan 0 the left gain is
      // about 0 and the right 1, so both channels pass unchanged, and at -1 the right channel is
      // folded wholly into the left.
      double angle = mono ? (pan * 0.5 + 0.5) * half_pi : pan <= 0 ? (pan + 1) * half_pi : pan * half_pi;
      left_side = pan <= 0;
      gain_l = static_cast<float>(std::cos(angle));
      gain_r = static_cast<float>(std::sin(angle));
    };
    if (!pan_->varies) {
      // One pair of gains for the quantum, kept while the pan stays.
      const float pan = pan_->values[0];
      // Compared by bits, so a NaN pan matches itself instead of forcing new gains each quantum.
      // Mono is part of the key because the angle formula differs. Quanta with a moving pan do not
      // touch these fields, so the stored gains stay valid across them.
      if (!gains_made_ || memcmp(&pan, &gains_pan_, sizeof pan) != 0 || mono != gains_mono_) {
        gains(0);
        gains_made_ = true;
        gains_pan_ = pan;
        gains_mono_ = mono;
        gains_left_ = gain_l;
        gains_right_ = gain_r;
        gains_left_side_ = left_side;
      }
      pan_steady(in, out, mono, gains_left_, gains_right_, gains_left_side_);
      return;
    }
    for (int i = 0; i < kQuantum; i++) {
      gains(i);
      if (mono) {
        out.data[0][i] = in.data[0][i] * gain_l;
        out.data[1][i] = in.data[0][i] * gain_r;
      } else if (left_side) {
        out.data[0][i] = in.data[0][i] + in.data[1][i] * gain_l;
        out.data[1][i] = in.data[1][i] * gain_r;
      } else {
        out.data[0][i] = in.data[0][i] * gain_l;
        out.data[1][i] = in.data[1][i] + in.data[0][i] * gain_r;
      }
    }
  }

 private:
  // The same products and sums as the per-frame path, with gains that hold.
  static void pan_steady(const Bus& in, Bus& out, bool mono, float gain_l, float gain_r, bool left_side) {
    const float* __restrict l = in.data[0];
    // Mono input has no second channel to point at, so both pointers use the first.
    const float* __restrict r = in.data[mono ? 0 : 1];
    float* __restrict to_l = out.data[0];
    float* __restrict to_r = out.data[1];
    if (mono) {
      for (int i = 0; i < kQuantum; i++) {
        to_l[i] = l[i] * gain_l;
        to_r[i] = l[i] * gain_r;
      }
    } else if (left_side) {
      for (int i = 0; i < kQuantum; i++) {
        to_l[i] = l[i] + r[i] * gain_l;
        to_r[i] = r[i] * gain_r;
      }
    } else {
      for (int i = 0; i < kQuantum; i++) {
        to_l[i] = l[i] * gain_l;
        to_r[i] = r[i] + l[i] * gain_r;
      }
    }
  }
  Param* pan_;
  // The gains of the last steady pan.
  bool gains_made_ = false;
  float gains_pan_ = 0;
  bool gains_mono_ = false;
  float gains_left_ = 0, gains_right_ = 0;
  bool gains_left_side_ = true;
};

// ----- BiquadFilterNode

class Biquad : public Node {
 public:
  // The order matters: the "type" property arrives as a number and is cast to this enum, 0 for
  // lowpass up to 7 for allpass.
  enum Type { kLowpass, kHighpass, kBandpass, kLowshelf, kHighshelf, kPeaking, kNotch, kAllpass };
  explicit Biquad(Graph& graph) : Node(graph) {
    set_io(1, 1, 1);
    const double nyquist = graph.sample_rate / 2;
    frequency_ = add_param(350, 0, nyquist);
    detune_ = add_param(0, -153600, 153600);
    q_ = add_param(1, -kMaxFloat, kMaxFloat);
    gain_ = add_param(0, -kMaxFloat, 1541);
  }
  const char* kind() const override { return "biquad"; }
  void set_property(const std::string& name, double value) override {
    if (name == "type") type_ = static_cast<Type>(std::clamp(static_cast<int>(value), 0, 7));
  }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    const int channels = in.channels;
    // History kept for another channel layout does not belong to the new one, so a change of
    // channel count starts the filter from rest.
    if (channels != state_channels_) {
      state_channels_ = channels;
      for (auto& s : state_) s = {};
    }
    // Every sample of every channel is written below.
    out.channels = channels;
    // Set even for silent input, because the feedback keeps ringing after the sound stops.
    out.silent = false;
    const bool varies = frequency_->varies || detune_->varies || q_->varies || gain_->varies;
    if (!varies) {
      // The coefficients hold for the quantum: each channel runs through
      // them with its state in registers, two channels side by side.
      if (!coefficients_hold()) coefficients(0);
      // Five channels run as pairs 0-1 and 2-3, then channel 4 alone.
      int c = 0;
      for (; c + 1 < channels; c += 2)
        filter_pair(in.data[c], in.data[c + 1], out.data[c], out.data[c + 1], state_[c], state_[c + 1]);
      for (; c < channels; c++) filter(in.data[c], out.data[c], state_[c]);
      return;
    }
    // The per-frame loop overwrites the stored coefficients, so the key is cleared; otherwise a
    // later steady quantum could match it and run with the wrong ones.
    coefficients_for_ = -1;
    for (int i = 0; i < kQuantum; i++) {
      coefficients(i);
      for (int c = 0; c < channels; c++) {
        State& s = state_[c];
        double x = in.data[c][i];
        double y = b0_ * x + b1_ * s.x1 + b2_ * s.x2 - a1_ * s.y1 - a2_ * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = std::fabs(y) < 1e-30 ? 0 : y;  // no denormals in the feedback
        out.data[c][i] = static_cast<float>(y);
      }
    }
  }

 private:
  // Makes the coefficients for frame i from the params and type. Cases that break out early keep
  // the defaults, which pass the input through, or change only b0, which makes the filter a plain
  // gain. They cover the band edges and, where alpha divides by q, a q of zero or less.
  void coefficients(int i) {
    const double nyquist = graph_.sample_rate / 2;
    double frequency = frequency_->values[i] * std::pow(2.0, detune_->values[i] / 1200.0);
    // Fraction of half the sample rate: 12000 Hz at 48000 Hz gives 0.5. Detune can push the
    // frequency past the param's own limit, hence the clamp.
    double cutoff = std::clamp(frequency / nyquist, 0.0, 1.0);
    double q = q_->values[i];
    double gain = gain_->values[i];
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    // Square root of the linear gain: 40 dB gives A = 10, and A * A = 100 is the full gain.
    double A = std::pow(10.0, gain / 40);
    double w0 = kPi * cutoff;
    double cw = std::cos(w0), sw = std::sin(w0);
    switch (type_) {
      case kLowpass:
        if (cutoff >= 1) break;
        if (cutoff <= 0) {
          b0 = 0;
          break;
        }
        {
          // Here q is in decibels, so zero and negative values are valid. At cutoff 0.5 with q =
          // 0, cw is about 0, sw is 1 and alpha 0.5: b is 0.5, 1, 0.5 over a0 = 1.5, with a2 =
          // 0.5, which gives a gain of 1 at zero frequency.
          double alpha = sw / (2 * std::pow(10.0, q / 20));
          b0 = (1 - cw) / 2;
          b1 = 1 - cw;
          b2 = (1 - cw) / 2;
          a0 = 1 + alpha;
          a1 = -2 * cw;
          a2 = 1 - alpha;
        }
        break;
      case kHighpass:
        if (cutoff >= 1) {
          b0 = 0;
          break;
        }
        if (cutoff <= 0) break;
        {
          double alpha = sw / (2 * std::pow(10.0, q / 20));
          b0 = (1 + cw) / 2;
          b1 = -(1 + cw);
          b2 = (1 + cw) / 2;
          a0 = 1 + alpha;
          a1 = -2 * cw;
          a2 = 1 - alpha;
        }
        break;
      case kBandpass:
        // Neither edge leaves a band to pass, so the output is silence, unlike the peaking, notch
        // and allpass types, which pass the input there.
        if (cutoff <= 0 || cutoff >= 1) {
          b0 = 0;
          break;
        }
        if (q <= 0) break;
        {
          double alpha = sw / (2 * q);
          b0 = alpha;
          b1 = 0;
          b2 = -alpha;
          a0 = 1 + alpha;
          a1 = -2 * cw;
          a2 = 1 - alpha;
        }
        break;
      case kLowshelf:
        if (cutoff >= 1) {
          // With the corner at the top, the whole spectrum lies under the shelf and gets its full
          // gain. The high shelf mirrors this at a cutoff of 0.
          b0 = A * A;
          break;
        }
        if (cutoff <= 0) break;
        {
          // The shelves use a fixed slope and ignore q.
          double alpha = sw / 2 * std::sqrt(2.0);
          double k = 2 * std::sqrt(A) * alpha;
          b0 = A * ((A + 1) - (A - 1) * cw + k);
          b1 = 2 * A * ((A - 1) - (A + 1) * cw);
          b2 = A * ((A + 1) - (A - 1) * cw - k);
          a0 = (A + 1) + (A - 1) * cw + k;
          a1 = -2 * ((A - 1) + (A + 1) * cw);
          a2 = (A + 1) + (A - 1) * cw - k;
        }
        break;
      case kHighshelf:
        if (cutoff >= 1) break;
        if (cutoff <= 0) {
          b0 = A * A;
          break;
        }
        {
          double alpha = sw / 2 * std::sqrt(2.0);
          double k = 2 * std::sqrt(A) * alpha;
          b0 = A * ((A + 1) + (A - 1) * cw + k);
          b1 = -2 * A * ((A - 1) + (A + 1) * cw);
          b2 = A * ((A + 1) + (A - 1) * cw - k);
          a0 = (A + 1) - (A - 1) * cw + k;
          a1 = 2 * ((A - 1) - (A + 1) * cw);
          a2 = (A + 1) - (A - 1) * cw - k;
        }
        break;
      case kPeaking:
        if (cutoff <= 0 || cutoff >= 1) break;
        if (q <= 0) {
          b0 = A * A;
          break;
        }
        {
          double alpha = sw / (2 * q);
          b0 = 1 + alpha * A;
          b1 = -2 * cw;
          b2 = 1 - alpha * A;
          a0 = 1 + alpha / A;
          a1 = -2 * cw;
          a2 = 1 - alpha / A;
        }
        break;
      case kNotch:
        if (cutoff <= 0 || cutoff >= 1) break;
        if (q <= 0) {
          b0 = 0;
          break;
        }
        {
          double alpha = sw / (2 * q);
          b0 = 1;
          b1 = -2 * cw;
          b2 = 1;
          a0 = 1 + alpha;
          a1 = -2 * cw;
          a2 = 1 - alpha;
        }
        break;
      case kAllpass:
        if (cutoff <= 0 || cutoff >= 1) break;
        if (q <= 0) {
          // The signal is inverted, not passed: as q goes to 0, alpha grows and b0 / a0 tends to
          // -1.
          b0 = -1;
          break;
        }
        {
          double alpha = sw / (2 * q);
          b0 = 1 - alpha;
          b1 = -2 * cw;
          b2 = 1 + alpha;
          a0 = 1 + alpha;
          a1 = -2 * cw;
          a2 = 1 - alpha;
        }
        break;
    }
    // Dividing by a0 once here spares the recurrence a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
  }
  // The last two inputs and outputs of one channel, newest first. filter() and filter_pair() store
  // it back by position, so the member order must stay x1, x2, y1, y2.
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  // The same sums, in the same order, as the per-frame path above, but for
  // the flush of tiny values out of the feedback: that is done once, at the
  // quantum's end, off the chain of dependent operations that bounds how
  // fast a recursive filter runs (a value under 1e-30 there differs from
  // the zero the per-frame path would have left by less than itself).
  static double flushed(double v) { return std::fabs(v) < 1e-30 ? 0 : v; }
  void filter(const float* __restrict x, float* __restrict y, State& s) const {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    double x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
    for (int i = 0; i < kQuantum; i++) {
      double in = x[i];
      double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = in;
      y2 = y1;
      y1 = out;
      y[i] = static_cast<float>(out);
    }
    s = {x1, x2, flushed(y1), flushed(y2)};
  }
  // filter() for two channels in one loop. The channels share coefficients but no history, so the
  // results match two separate calls.
  void filter_pair(const float* __restrict xl, const float* __restrict xr, float* __restrict yl, float* __restrict yr,
                   State& sl, State& sr) const {
    const double b0 = b0_, b1 = b1_, b2 = b2_, a1 = a1_, a2 = a2_;
    double lx1 = sl.x1, lx2 = sl.x2, ly1 = sl.y1, ly2 = sl.y2;
    double rx1 = sr.x1, rx2 = sr.x2, ry1 = sr.y1, ry2 = sr.y2;
    for (int i = 0; i < kQuantum; i++) {
      double l = xl[i], r = xr[i];
      double lo = b0 * l + b1 * lx1 + b2 * lx2 - a1 * ly1 - a2 * ly2;
      double ro = b0 * r + b1 * rx1 + b2 * rx2 - a1 * ry1 - a2 * ry2;
      lx2 = lx1;
      lx1 = l;
      ly2 = ly1;
      ly1 = lo;
      rx2 = rx1;
      rx1 = r;
      ry2 = ry1;
      ry1 = ro;
      yl[i] = static_cast<float>(lo);
      yr[i] = static_cast<float>(ro);
    }
    sl = {lx1, lx2, flushed(ly1), flushed(ly2)};
    sr = {rx1, rx2, flushed(ry1), flushed(ry2)};
  }
  // Whether the coefficients were made from the params' values and the type
  // this quantum has (sines, cosines and powers a quantum saved); notes them.
  bool coefficients_hold() {
    const float now[4] = {frequency_->values[0], detune_->values[0], q_->values[0], gain_->values[0]};
    // A bitwise comparison, so NaN params count as unchanged. The cleared key of -1 equals no type
    // and always forces new coefficients.
    bool same = coefficients_for_ == type_ && memcmp(now, coefficients_of_, sizeof now) == 0;
    memcpy(coefficients_of_, now, sizeof now);
    coefficients_for_ = type_;
    return same;
  }
  Param* frequency_;
  Param* detune_;
  Param* q_;
  Param* gain_;
  Type type_ = kLowpass;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  State state_[kMaxChannels];
  int state_channels_ = 0;
  int coefficients_for_ = -1;  // the type the coefficients are of, -1 for none
  float coefficients_of_[4] = {};
};

// ----- DelayNode

class Delay : public Node {
 public:
  Delay(Graph& graph, double max_delay) : Node(graph) {
    set_io(1, 1, 1);
    max_delay = std::clamp(max_delay, 0.0, 180.0);
    delay_ = add_param(0, 0, max_delay);
    // Room for the longest delay plus the quantum written before reading, so that write cannot
    // overwrite samples still to be read; the rest covers the neighbour used for blending.
    size_ = static_cast<size_t>(std::ceil(max_delay * graph.sample_rate)) + 2 * kQuantum + 1;
  }
  const char* kind() const override { return "delay"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    // Lines are added when the input widens but never removed. A channel that goes away is fed
    // zeros below, so what it still holds plays out.
    if (static_cast<int>(lines_.size()) < in.channels) lines_.resize(in.channels, std::vector<float>(size_, 0.0f));
    // Write the quantum, then read it back delayed, so that delays shorter
    // than a quantum take this quantum's input.
    for (int c = 0; c < static_cast<int>(lines_.size()); c++) {
      for (int i = 0; i < kQuantum; i++)
        lines_[c][(written_ + i) % size_] = c < in.channels && !in.silent ? in.data[c][i] : 0;
    }
    Bus& out = outputs[0].bus;
    const int channels = static_cast<int>(lines_.size());
    out.zero(std::max(1, channels));
    out.silent = channels == 0;
    const double rate = graph_.sample_rate;
    for (int i = 0; i < kQuantum; i++) {
      // In float, as Chromium: 0.01 s is then 480 frames at 48 kHz, not a hair more.
      float frames = delay_->values[i] * static_cast<float>(rate);
      double position = static_cast<double>(written_ + i) - static_cast<double>(frames);
      while (position < 0) position += static_cast<double>(size_);
      size_t k = static_cast<size_t>(position);
      double f = position - static_cast<double>(k);
      size_t k1 = k % size_, k2 = (k + 1) % size_;
      for (int c = 0; c < channels; c++)
        out.data[c][i] = static_cast<float>((1 - f) * lines_[c][k1] + f * lines_[c][k2]);
    }
    written_ = (written_ + kQuantum) % size_;
  }

 private:
  Param* delay_;
  size_t size_;
  // Slot where the next quantum's first frame goes, shared by all the lines.
  size_t written_ = 0;
  std::vector<std::vector<float>> lines_;
};

// ----- WaveShaperNode

class WaveShaper : public Node {
 public:
  explicit WaveShaper(Graph& graph) : Node(graph) { set_io(1, 1, 1); }
  const char* kind() const override { return "waveShaper"; }
  void set_curve(std::shared_ptr<std::vector<float>> curve) override { curve_ = std::move(curve); }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    Bus& out = outputs[0].bus;
    out.zero(in.channels);
    out.silent = in.silent;
    for (int c = 0; c < in.channels; c++) {
      for (int i = 0; i < kQuantum; i++) out.data[c][i] = shape(in.data[c][i]);
    }
  }

 private:
  float shape(float x) const {
    if (!curve_ || curve_->empty()) return x;
    const auto& c = *curve_;
    const size_t n = c.size();
    // Position in the curve: with 5 points, an input of 0.25 gives 2 * 1.25 = 2.5, halfway between
    // points 2 and 3. Inputs outside -1 to 1 take the end points, and the upper test also keeps
    // c[k + 1] in range.
    double v = (static_cast<double>(n) - 1) / 2 * (static_cast<double>(x) + 1);
    if (v <= 0) return c[0];
    if (v >= static_cast<double>(n - 1)) return c[n - 1];
    size_t k = static_cast<size_t>(v);
    double f = v - static_cast<double>(k);
    return static_cast<float>((1 - f) * c[k] + f * c[k + 1]);
  }
  std::shared_ptr<std::vector<float>> curve_;
};

// ----- ChannelSplitterNode and ChannelMergerNode

class Splitter : public Node {
 public:
  Splitter(Graph& graph, int count) : Node(graph) {
    set_io(1, count, 1);
    channel_count = count;
    count_mode = CountMode::kExplicit;
    discrete = true;
  }
  const char* kind() const override { return "splitter"; }
  void process(int64_t) override {
    const Bus& in = inputs[0].bus;
    for (size_t o = 0; o < outputs.size(); o++) {
      Bus& out = outputs[o].bus;
      out.zero(1);
      // Outputs without a matching input channel, or with silent input, keep the zeros and the
      // silent flag.
      if (static_cast<int>(o) < in.channels && !in.silent) {
        memcpy(out.data[0], in.data[o], sizeof out.data[0]);
        out.silent = false;
      }
    }
  }
};

// The reverse of the splitter: each input is taken as mono, and input n becomes channel n of the
// one output. Silent inputs leave their channel at zero, so channel positions never shift.
class Merger : public Node {
 public:
  Merger(Graph& graph, int count) : Node(graph) {
    set_io(count, 1, count);
    channel_count = 1;
    count_mode = CountMode::kExplicit;
  }
  const char* kind() const override { return "merger"; }
  void process(int64_t) override {
    Bus& out = outputs[0].bus;
    out.zero(static_cast<int>(inputs.size()));
    for (size_t i = 0; i < inputs.size(); i++) {
      if (inputs[i].bus.silent) continue;
      memcpy(out.data[i], inputs[i].bus.data[0], sizeof out.data[i]);
      out.silent = false;
    }
  }
};

// ----- the output of a ScriptProcessorNode: its input (0) is script's to
// read, and what it plays comes into its second input (1) from the buffers
// script fills, each played at its time.

class ScriptOutput : public Node {
 public:
  explicit ScriptOutput(Graph& graph) : Node(graph) { set_io(2, 1, 2); }
  const char* kind() const override { return "script"; }
  // Only input 1 is heard; input 0 does not reach the output.
  void process(int64_t) override { copy_bus(outputs[0].bus, inputs[1].bus, inputs[1].bus.channels, discrete); }
};

}  // namespace

// Returns null for an unknown kind, so callers must check. What `option` means depends on the
// kind: maximum delay in seconds for "delay", number of outputs or inputs for the splitter and
// merger, packed counts for "iir". Other kinds ignore it.
std::unique_ptr<Node> make_node(Graph& graph, const std::string& kind, double option) {
  if (kind == "gain") return std::make_unique<Gain>(graph);
  if (kind == "bufferSource") return std::make_unique<BufferSource>(graph);
  if (kind == "oscillator") return std::make_unique<Oscillator>(graph);
  if (kind == "constantSource") return std::make_unique<ConstantSource>(graph);
  if (kind == "biquad") return std::make_unique<Biquad>(graph);
  if (kind == "stereoPanner") return std::make_unique<StereoPanner>(graph);
  if (kind == "delay") return std::make_unique<Delay>(graph, option);
  if (kind == "waveShaper") return std::make_unique<WaveShaper>(graph);
  if (kind == "splitter")
    return std::make_unique<Splitter>(graph, std::clamp(static_cast<int>(option), 1, kMaxChannels));
  if (kind == "merger") return std::make_unique<Merger>(graph, std::clamp(static_cast<int>(option), 1, kMaxChannels));
  if (kind == "panner") return make_panner(graph);
  if (kind == "convolver") return make_convolver(graph);
  if (kind == "iir") {
    // The option is feedforward count x 64 + feedback count.
    const int counts = std::isfinite(option) ? static_cast<int>(std::clamp(option, 0.0, 64.0 * 64 - 1)) : 0;
    return make_iir(graph, counts / 64, counts % 64);
  }
  if (kind == "script") return std::make_unique<ScriptOutput>(graph);
  return nullptr;
}

}  // namespace vx::audio
