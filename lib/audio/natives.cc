// The _audio extensions: the stock bootstrap's Web Audio objects and media
// elements are thin wrappers over these. Every one converts its arguments
// like any native function and ignores calls that name no graph or node.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "audio/decoders.h"
#include "audio/graph.h"
#include "host/entry_call.h"
#include "host/log.h"
#include "script/natives.h"

namespace {

using vx::audio::Graph;
using vx::audio::Node;

constexpr double kMinRate = 3000, kMaxRate = 768000;
// Offline renders hold at most this many samples (all channels).
constexpr double kMaxOfflineSamples = 32.0 * 1024 * 1024;

Graph* graph_arg(const vx::Args& args, int i) { return vx::audio::any_graph(vx::int32_arg(args, i)); }

// Node calls: run on the graph's thread, for the node if it is still there.
void on_node(const vx::Args& args, std::function<void(Graph&, Node&)> command) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  int id = vx::int32_arg(args, 1);
  vx::audio::post(graph, [id, command = std::move(command)](Graph& g) {
    if (Node* n = g.node(id)) command(g, *n);
  });
}

std::shared_ptr<std::vector<float>> floats_of(v8::Local<v8::Value> value) {
  if (!value->IsFloat32Array()) return nullptr;
  auto view = value.As<v8::Float32Array>();
  auto out = std::make_shared<std::vector<float>>(view->Length());
  if (!out->empty()) view->CopyContents(out->data(), out->size() * sizeof(float));
  return out;
}

// A Java system property (the player's choices), or empty.
std::string java_property(const char* name) {
  if (jnienv == nullptr) return "";
  JNIEnv* env = jnienv;
  std::string out;
  jclass system = env->FindClass("java/lang/System");
  if (system != nullptr) {
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = env->NewStringUTF(name);
    if (get != nullptr && key != nullptr) {
      auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
      if (!env->ExceptionCheck() && value != nullptr) {
        const char* chars = env->GetStringUTFChars(value, nullptr);
        if (chars != nullptr) {
          out = chars;
          env->ReleaseStringUTFChars(value, chars);
        }
      }
      if (value != nullptr) env->DeleteLocalRef(value);
    }
    if (key != nullptr) env->DeleteLocalRef(key);
    env->DeleteLocalRef(system);
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  return out;
}

v8::Local<v8::ArrayBuffer> buffer_of_floats(v8::Isolate* isolate, std::shared_ptr<std::vector<float>> samples) {
  auto* holder = new std::shared_ptr<std::vector<float>>(std::move(samples));
  auto store = v8::ArrayBuffer::NewBackingStore(
      (*holder)->data(), (*holder)->size() * sizeof(float),
      [](void*, size_t, void* data) { delete static_cast<std::shared_ptr<std::vector<float>>*>(data); }, holder);
  return v8::ArrayBuffer::New(isolate, std::move(store));
}

// What the game thread reads of nodes that the output thread renders:
// analysers' taps and compressors' reductions, by graph and node.
struct Meters {
  std::shared_ptr<vx::audio::AnalyserTap> tap;
  std::vector<double> smoothed;
  std::shared_ptr<std::atomic<float>> reduction;
};
std::map<std::pair<int, int>, Meters>& meters() {
  static auto* m = new std::map<std::pair<int, int>, Meters>();
  return *m;
}

}  // namespace

// configure(gated): the output, as the host chose it (the player's system
// properties vornix.audioOut, a WAV file to record, and vornix.audio=off);
// gated, the output follows the page's clock. Only the first call counts.
void __audio_configure(const vx::Args& args) {
  vx::audio::OutputChoice choice;
  choice.gated = vx::boolean_arg(args, 0);
  choice.record_path = java_property("vornix.audioOut");
  choice.device = java_property("vornix.audio") != "off";
  vx::set_boolean(args, vx::audio::configure_output(choice));
}

// clock(ms): the page's time, once a frame.
void __audio_clock(const vx::Args& args) { vx::audio::page_clock(vx::number_arg(args, 0)); }

// createContext(sampleRate, length, channels): a graph; real time when
// length is 0, else offline of that many frames. 0 when refused.
void __audio_createContext(const vx::Args& args) {
  double rate = vx::number_arg(args, 0);
  double length = vx::number_arg(args, 1);
  int channels = vx::int32_arg(args, 2);
  if (!(length >= 0) || length == 0) {
    vx::set_integer(args, vx::audio::create_realtime_graph(rate));
    return;
  }
  if (!(rate >= kMinRate && rate <= kMaxRate) || channels < 1 || channels > vx::audio::kMaxChannels ||
      length * channels > kMaxOfflineSamples) {
    vx::set_integer(args, 0);
    return;
  }
  vx::set_integer(args, vx::audio::create_offline_graph(rate, channels, static_cast<size_t>(length)));
}

void __audio_closeContext(const vx::Args& args) { vx::audio::close_graph(vx::int32_arg(args, 0)); }

void __audio_suspendContext(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  bool suspended = vx::boolean_arg(args, 1);
  vx::audio::post(graph, [suspended](Graph& g) { g.suspended = suspended; });
}

// contextTime(graph): seconds rendered.
void __audio_contextTime(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  double t = graph == nullptr
                 ? 0
                 : static_cast<double>(graph->shown_frame.load(std::memory_order_acquire)) / graph->sample_rate;
  args.GetReturnValue().Set(t);
}

// createNode(graph, kind, option): the node's id, 0 for an unknown kind.
void __audio_createNode(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  vx::Utf8Arg kind(args, 1);
  double option = vx::number_arg(args, 2);
  if (graph == nullptr || !kind) {
    vx::set_integer(args, 0);
    return;
  }
  std::unique_ptr<Node> node;
  Meters meter;
  if (strcmp(kind.get(), "analyser") == 0) {
    meter.tap = std::make_shared<vx::audio::AnalyserTap>();
    node = vx::audio::make_analyser(*graph, meter.tap);
  } else if (strcmp(kind.get(), "compressor") == 0) {
    meter.reduction = std::make_shared<std::atomic<float>>(0.0f);
    node = vx::audio::make_compressor(*graph, meter.reduction);
  } else {
    node = vx::audio::make_node(*graph, kind.get(), option);
  }
  if (!node) {
    vx::set_integer(args, 0);
    return;
  }
  int id = graph->next_id++;
  node->id = id;
  if (meter.tap || meter.reduction) meters()[{graph->id, id}] = std::move(meter);
  Node* raw = node.release();
  vx::audio::post(graph, [raw](Graph& g) { g.add(std::unique_ptr<Node>(raw)); });
  vx::set_integer(args, id);
}

void __audio_release(const vx::Args& args) {
  meters().erase({vx::int32_arg(args, 0), vx::int32_arg(args, 1)});
  on_node(args, [](Graph& g, Node& n) { g.release(n.id); });
}

// connect(graph, from, output, to, input, param): param -1 for the input.
void __audio_connect(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  int from = vx::int32_arg(args, 1), output = vx::int32_arg(args, 2), to = vx::int32_arg(args, 3);
  int input = vx::int32_arg(args, 4), param = vx::int32_arg(args, 5);
  vx::audio::post(graph, [=](Graph& g) { g.connect(from, output, to, input, param); });
}

// disconnect(graph, from, output, to, input, param): -1 matches any.
void __audio_disconnect(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  int from = vx::int32_arg(args, 1), output = vx::int32_arg(args, 2), to = vx::int32_arg(args, 3);
  int input = vx::int32_arg(args, 4), param = vx::int32_arg(args, 5);
  vx::audio::post(graph, [=](Graph& g) { g.disconnect(from, output, to, input, param); });
}

// param(graph, node, index, type, time, value, extra): 0 the value now, 1
// setValueAtTime, 2 linear ramp, 3 exponential ramp, 4 setTargetAtTime
// (extra: the time constant), 5 cancelScheduledValues, 6 cancelAndHoldAtTime.
void __audio_param(const vx::Args& args) {
  int index = vx::int32_arg(args, 2), type = vx::int32_arg(args, 3);
  double asked_time = vx::number_arg(args, 4), value = vx::number_arg(args, 5), extra = vx::number_arg(args, 6);
  if (!std::isfinite(asked_time) || !std::isfinite(value) || !std::isfinite(extra)) return;
  on_node(args, [=](Graph& g, Node& n) {
    if (index < 0 || index >= static_cast<int>(n.params.size())) return;
    vx::audio::Param& p = *n.params[static_cast<size_t>(index)];
    using E = vx::audio::ParamEvent;
    // An event for a time already rendered (setValueAtTime(v, 0) while
    // playing, as engines write it) takes the time of the quantum about to
    // be rendered, as Chromium moves it.
    const double time = std::max(asked_time, type <= 4 ? g.time() : asked_time);
    switch (type) {
      case 0: p.set_value(value, g.time()); break;
      case 1: p.insert({E::kSetValue, time, value}); break;
      case 2:
      case 3:
        // A ramp with nothing before it starts from the value now.
        if (p.events.empty()) p.insert({E::kSetValue, g.time(), p.intrinsic});
        p.insert({type == 2 ? E::kLinear : E::kExponential, time, value});
        break;
      case 4: p.insert({E::kTarget, time, value, extra}); break;
      case 5: p.cancel(time, false, g.time(), g.sample_rate); break;
      case 6: p.cancel(time, true, g.time(), g.sample_rate); break;
      default: break;
    }
  });
}

// paramCurve(graph, node, index, values, time, duration)
void __audio_paramCurve(const vx::Args& args) {
  int index = vx::int32_arg(args, 2);
  auto curve = floats_of(args[3]);
  double time = vx::number_arg(args, 4), duration = vx::number_arg(args, 5);
  if (!curve || curve->size() < 2 || !std::isfinite(time) || !(duration > 0) || !std::isfinite(duration)) return;
  on_node(args, [=](Graph& g, Node& n) {
    if (index < 0 || index >= static_cast<int>(n.params.size())) return;
    vx::audio::ParamEvent e{vx::audio::ParamEvent::kCurve, std::max(time, g.time()), curve->back()};
    e.duration = duration;
    e.curve = curve;
    n.params[static_cast<size_t>(index)]->insert(e);
  });
}

// property(graph, node, name, value)
void __audio_property(const vx::Args& args) {
  vx::Utf8Arg name(args, 2);
  if (!name) return;
  std::string key = name.get();
  double value = vx::number_arg(args, 3);
  on_node(args, [key, value](Graph&, Node& n) { n.set_property(key, value); });
}

// channels(graph, node, count, mode, discrete): mode 0 max, 1 clamped-max, 2 explicit.
void __audio_channels(const vx::Args& args) {
  int count = vx::int32_arg(args, 2), mode = vx::int32_arg(args, 3);
  bool discrete = vx::boolean_arg(args, 4);
  if (count < 1 || count > vx::audio::kMaxChannels || mode < 0 || mode > 2) return;
  on_node(args, [=](Graph& g, Node& n) {
    n.channel_count = count;
    n.count_mode = static_cast<vx::audio::CountMode>(mode);
    n.discrete = discrete;
    g.topology_changed();
  });
}

// buffer(graph, node, arrayBuffer, channels, length, sampleRate): the node
// plays (or convolves with) the samples in the buffer's storage, shared
// with script as Chromium shares an AudioBuffer's channels.
void __audio_buffer(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  vx::audio::Samples samples;
  if (args[2]->IsArrayBuffer()) {
    auto buffer = args[2].As<v8::ArrayBuffer>();
    int channels = vx::int32_arg(args, 3);
    double length = vx::number_arg(args, 4), rate = vx::number_arg(args, 5);
    std::shared_ptr<v8::BackingStore> store = buffer->GetBackingStore();
    if (channels < 1 || channels > vx::audio::kMaxChannels || !(length >= 1) ||
        !(rate >= kMinRate && rate <= kMaxRate) || store->Data() == nullptr ||
        static_cast<double>(store->ByteLength()) < length * channels * sizeof(float)) {
      return;
    }
    samples.data = static_cast<const float*>(store->Data());
    samples.owner = std::shared_ptr<void>(store, store->Data());
    samples.channels = channels;
    samples.length = static_cast<size_t>(length);
    samples.sample_rate = rate;
  } else if (!args[2]->IsNull()) {
    return;
  }
  int id = vx::int32_arg(args, 1);
  vx::audio::post(graph, [id, samples](Graph& g) {
    if (Node* n = g.node(id)) n->set_samples(samples);
  });
}

// curve(graph, node, values or null): a wave shaper's curve.
void __audio_curve(const vx::Args& args) {
  auto curve = floats_of(args[2]);
  on_node(args, [curve](Graph&, Node& n) { n.set_curve(curve); });
}

// wave(graph, node, type) with type 0 sine, 1 square, 2 sawtooth, 3
// triangle; or wave(graph, node, real, imag, disableNormalization).
void __audio_wave(const vx::Args& args) {
  Graph* graph = graph_arg(args, 0);
  if (graph == nullptr) return;
  std::shared_ptr<vx::audio::PeriodicWave> wave;
  if (args[2]->IsFloat32Array()) {
    auto real = floats_of(args[2]), imag = floats_of(args[3]);
    if (!real || !imag || real->size() != imag->size() || real->size() < 2) return;
    wave = std::make_shared<vx::audio::PeriodicWave>(graph->sample_rate, *real, *imag, !vx::boolean_arg(args, 4));
  } else {
    wave = vx::audio::PeriodicWave::basic(graph->sample_rate, vx::int32_arg(args, 2));
  }
  on_node(args, [wave](Graph&, Node& n) { n.set_wave(wave); });
}

// start(graph, node, when, offset, duration): duration < 0 for all of it.
void __audio_start(const vx::Args& args) {
  double when = vx::number_arg(args, 2), offset = vx::number_arg(args, 3), duration = vx::number_arg(args, 4);
  if (!std::isfinite(when)) return;
  if (!std::isfinite(offset)) offset = 0;
  if (!(duration >= 0) || !std::isfinite(duration)) duration = -1;
  on_node(args, [=](Graph&, Node& n) { n.start(when, offset, duration); });
}

void __audio_stop(const vx::Args& args) {
  double when = vx::number_arg(args, 2);
  if (!std::isfinite(when)) return;
  on_node(args, [=](Graph&, Node& n) { n.stop(when); });
}

// render(graph): an offline graph's whole rendering, channel after channel;
// the graph is gone afterwards.
void __audio_render(const vx::Args& args) {
  int id = vx::int32_arg(args, 0);
  auto samples = vx::audio::render_offline(id);
  if (!samples) return;
  vx::audio::drop_offline_graph(id);
  args.GetReturnValue().Set(buffer_of_floats(args.GetIsolate(), std::move(samples)));
}

// events(): [graph, node, kind, ...] since the last call; kind 1 a source
// ended, 2 a decode finished (graph: the job).
void __audio_events(const vx::Args& args) {
  std::vector<vx::audio::Event> events = vx::audio::take_events();
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> out = v8::Array::New(isolate, static_cast<int>(events.size() * 3));
  uint32_t i = 0;
  for (const auto& e : events) {
    for (int v : {e.graph, e.node, e.kind}) {
      if (out->Set(context, i++, v8::Integer::New(isolate, v)).IsNothing()) return;
    }
  }
  args.GetReturnValue().Set(out);
}

// decode(bytes, sampleRate): a job for the decoder thread, whose samples
// come at sampleRate (0: the file's own); its event comes with events().
void __audio_decode(const vx::Args& args) {
  std::vector<unsigned char> bytes;
  if (args[0]->IsArrayBuffer()) {
    auto buffer = args[0].As<v8::ArrayBuffer>();
    const auto* data = static_cast<const unsigned char*>(vx::buffer_data(buffer));
    if (data != nullptr) bytes.assign(data, data + buffer->ByteLength());
  } else if (args[0]->IsArrayBufferView()) {
    auto view = args[0].As<v8::ArrayBufferView>();
    bytes.resize(view->ByteLength());
    if (!bytes.empty()) view->CopyContents(bytes.data(), bytes.size());
  }
  double rate = vx::number_arg(args, 1);
  if (!(rate >= kMinRate && rate <= kMaxRate)) rate = 0;
  vx::audio::prepare_platform_decoding();
  vx::set_integer(args, vx::audio::queue_decode(std::move(bytes), rate));
}

// decoded(job): [sampleRate, channels, length, samples, mediaDuration] or
// the reason the file could not be read (a string); undefined for an
// unknown job. mediaDuration is what a media element gives as its duration
// (seconds), 0 when that is the samples' length.
void __audio_decoded(const vx::Args& args) {
  std::unique_ptr<vx::audio::Decoded> decoded = vx::audio::take_decoded(vx::int32_arg(args, 0));
  if (!decoded) return;
  v8::Isolate* isolate = args.GetIsolate();
  if (!decoded->ok) {
    vx::set_string(args, decoded->error.c_str());
    return;
  }
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  auto samples = std::make_shared<std::vector<float>>(std::move(decoded->samples));
  v8::Local<v8::Value> values[] = {
      v8::Number::New(isolate, decoded->sample_rate), v8::Integer::New(isolate, decoded->channels),
      v8::Number::New(isolate, static_cast<double>(decoded->length)), buffer_of_floats(isolate, std::move(samples)),
      v8::Number::New(isolate, decoded->media_duration)};
  constexpr uint32_t kCount = sizeof(values) / sizeof(values[0]);
  v8::Local<v8::Array> out = v8::Array::New(isolate, kCount);
  for (uint32_t i = 0; i < kCount; i++) {
    if (out->Set(context, i, values[i]).IsNothing()) return;
  }
  args.GetReturnValue().Set(out);
}

// canPlayType(mime): "probably", "maybe" or "".
void __audio_canPlayType(const vx::Args& args) {
  vx::Utf8Arg type(args, 0);
  if (!type) return;
  vx::set_string(args, vx::audio::can_play_type(type.get()));
}

// analyser(graph, node, view, what, fftSize, smoothing, minDecibels,
// maxDecibels): fills a Float32Array (what 0 time domain, 2 frequency in dB)
// or Uint8Array (1 time domain, 3 frequency between the decibel bounds) with
// at most fftSize values (frequency: fftSize / 2) of the analyser's last input.
void __audio_analyser(const vx::Args& args) {
  auto found = meters().find({vx::int32_arg(args, 0), vx::int32_arg(args, 1)});
  int what = vx::int32_arg(args, 3), fft_size = vx::int32_arg(args, 4);
  double smoothing = vx::number_arg(args, 5), low = vx::number_arg(args, 6), high = vx::number_arg(args, 7);
  if (found == meters().end() || !found->second.tap || !args[2]->IsArrayBufferView() || what < 0 || what > 3 ||
      fft_size < 32 || fft_size > vx::audio::AnalyserTap::kSize || (fft_size & (fft_size - 1)) != 0 ||
      !(smoothing >= 0 && smoothing <= 1)) {
    return;
  }
  const bool floats = what == 0 || what == 2;
  if (floats ? !args[2]->IsFloat32Array() : !args[2]->IsUint8Array()) return;
  auto view = args[2].As<v8::ArrayBufferView>();
  void* data = vx::view_data(view);
  if (data == nullptr) return;
  const size_t room = floats ? view->ByteLength() / sizeof(float) : view->ByteLength();
  std::vector<float> last(static_cast<size_t>(fft_size));
  {
    vx::audio::AnalyserTap& tap = *found->second.tap;
    std::lock_guard<std::mutex> lock(tap.mutex);
    for (int i = 0; i < fft_size; i++) {
      int64_t at = tap.written - fft_size + i;
      last[static_cast<size_t>(i)] = at < 0 ? 0 : tap.ring[at % vx::audio::AnalyserTap::kSize];
    }
  }
  if (what < 2) {
    const size_t count = std::min(room, last.size());
    for (size_t i = 0; i < count; i++) {
      if (floats) {
        static_cast<float*>(data)[i] = last[i];
      } else {
        double v = 128 * (1 + last[i]);
        static_cast<uint8_t*>(data)[i] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
    return;
  }
  std::vector<float> decibels(static_cast<size_t>(fft_size / 2));
  vx::audio::analyse(last.data(), fft_size, smoothing, found->second.smoothed, decibels.data());
  const size_t count = std::min(room, decibels.size());
  for (size_t i = 0; i < count; i++) {
    if (floats) {
      static_cast<float*>(data)[i] = decibels[i];
    } else {
      double scaled = high > low ? 255 / (high - low) * (decibels[i] - low) : 0;
      if (!std::isfinite(scaled)) scaled = 0;
      static_cast<uint8_t*>(data)[i] = static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
    }
  }
}

// reduction(graph, node): a compressor's gain change in dB, the last quantum's.
void __audio_reduction(const vx::Args& args) {
  auto found = meters().find({vx::int32_arg(args, 0), vx::int32_arg(args, 1)});
  double value = found == meters().end() || !found->second.reduction
                     ? 0
                     : found->second.reduction->load(std::memory_order_relaxed);
  args.GetReturnValue().Set(value);
}
