// Sound: the page's Web Audio graphs rendered natively, the decoders, and
// the output that plays the mix.
//
// Threads. Unlike the rest of the library, sound runs on threads of its own:
// - the output thread (started with the first real-time context, ended never:
//   it lives as long as the process, like the engine host) renders every
//   real-time graph one render quantum of 128 frames at a time, mixes them
//   and hands the mix to the sink (a sound device, a WAV recording, or
//   nothing, paced by the wall clock);
// - the decoder thread (started with the first decode) turns encoded files
//   into samples.
// What they share with the render thread (the game thread, which runs every
// script) is only: the command queue (script calls become commands that the
// output thread applies between quanta; a mutex that the output thread only
// tries, so a game thread that holds it never makes the output wait), the
// event queue back (ended sources, decoded files, finished recordings;
// taken by the bootstrap during each entry call), sample memory held by
// shared ownership, and a few atomics (the rendered position, param values).
// Nothing the output thread does waits on the game thread, so a frame that
// stalls or a collection does not cut what plays. Memory the output thread
// lets go of is freed on the game thread.
//
// Offline contexts render the same graph classes synchronously, on the game
// thread, without the queue.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx::audio {

constexpr int kQuantum = 128;
constexpr int kMaxChannels = 32;
constexpr double kDefaultSampleRate = 48000;

class Graph;

// Sample memory shared between script (an ArrayBuffer's storage) and the
// graphs that read it: the owner keeps it alive as long as either holds it.
struct Samples {
  std::shared_ptr<void> owner;  // keeps `data` alive
  const float* data = nullptr;  // channels * length floats, channel after channel
  int channels = 0;
  size_t length = 0;
  double sample_rate = 0;
  const float* channel(int c) const { return data + static_cast<size_t>(c) * length; }
};

// What script learns back, in entry calls.
struct Event {
  enum Kind { kEnded = 1, kDecoded = 2, kStateChanged = 3 };
  int graph;  // the graph, or the decode job for kDecoded
  int node;
  int kind;
};

// ----- the engine: real-time graphs, the output, the command queue

// How the mix leaves: chosen once per process (the first configure wins).
struct OutputChoice {
  std::string record_path;  // non-empty: a WAV file of everything rendered
  bool device = true;       // play on the sound device where there is one
  bool gated = false;       // render only as far as the page's clock allows
};

// Sets how the mix leaves; false when it was set before.
bool configure_output(const OutputChoice& choice);
// The page's clock in milliseconds, once a frame (gated output: the output
// renders up to it, and this waits until it has).
void page_clock(double milliseconds);

// Real-time graphs: made here, then driven through post().
int create_realtime_graph(double sample_rate);
Graph* realtime_graph(int id);  // for reads on the game thread only
// Runs `command` on the graph's owning thread: at once for an offline
// graph, between two quanta on the output thread for a real-time one.
void post(Graph* graph, std::function<void(Graph&)> command);
void close_graph(int id);
double output_rate();
// Hands memory the output thread lets go of to the game thread, which frees
// it (BackingStores are the engine's to destroy there).
void retire(std::shared_ptr<void> memory);

// Offline graphs, rendered on the caller's thread.
int create_offline_graph(double sample_rate, int channels, size_t length);
Graph* offline_graph(int id);
Graph* any_graph(int id);
// Renders the whole offline graph: channels * length floats.
std::shared_ptr<std::vector<float>> render_offline(int id);
void drop_offline_graph(int id);

// The events since the last call, oldest first. Also frees, on this
// thread, what the output thread let go of.
std::vector<Event> take_events();
void push_event(const Event& event);

// ----- decoding (decode.cc)

struct Decoded {
  bool ok = false;
  std::string error;
  double sample_rate = 0;
  int channels = 0;
  size_t length = 0;
  std::vector<float> samples;  // channel after channel
  // What a media element gives as its duration, in seconds, where the
  // container says otherwise than the samples (Ogg: Chromium's demuxer
  // counts from the first packet's timestamp); 0 for the samples' length.
  double media_duration = 0;
};
// Decodes WAV, Ogg Vorbis, Ogg Opus, MP3, FLAC and AAC in MP4 by their
// contents; a file it cannot read gives ok false and a reason.
Decoded decode_file(const unsigned char* bytes, size_t size);
// Whether the decoders read a MIME type ("probably", "maybe" or "").
const char* can_play_type(const std::string& type);
// Queues a decode on the decoder thread, resampled to `sample_rate` (0: the
// file's own rate); its kDecoded event names the job.
int queue_decode(std::vector<unsigned char> bytes, double sample_rate);
// The samples at another rate (windowed-sinc interpolation).
void resample(Decoded& decoded, double sample_rate);
std::unique_ptr<Decoded> take_decoded(int job);
// Waits until every decode queued so far has finished (the fixed clock's
// frames see them at the same frame on every run).
void finish_decodes();

// ----- output sinks (output.cc)

class Sink {
 public:
  virtual ~Sink() = default;
  // Takes frames * 2 interleaved floats; may block until the device has room.
  virtual void write(const float* interleaved, int frames) = 0;
  virtual bool paced() const = 0;  // true when write() itself keeps real time
};
std::unique_ptr<Sink> open_device_sink(double sample_rate);  // null without a device
std::unique_ptr<Sink> open_wav_sink(const std::string& path, double sample_rate);

}  // namespace vx::audio
