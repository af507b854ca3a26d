// A stand-in for Android's libaaudio.so, for the test of the library's
// AAudio output (audio_aaudio_test.cc): a stream builder and a stream, with
// the functions the output looks up, keeping what it is told and the
// samples written to it. The stream runs at the rate the test chose for the
// "device", whatever rate was asked for, as a device may; a test can also
// have the stream refuse to open. It tells the test through the
// fake_aaudio_* functions.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Builder {
  int32_t format = 0, channels = 0, rate = 0, performance = 0;
};
struct Stream {
  int32_t rate;
  int32_t buffer = 0;
};

struct State {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<float> written;
  int32_t device_rate = 48000;
  bool refuse = false;
  int live = 0;  // builders and streams not deleted or closed
};
State& state() {
  static auto* s = new State();
  return *s;
}
void event(const std::string& what) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().events.push_back(what);
}
constexpr int32_t kBurst = 192;

}  // namespace

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

VX_EXPORT int32_t AAudio_createStreamBuilder(Builder** out) {
  *out = new Builder();
  std::lock_guard<std::mutex> lock(state().mutex);
  state().live++;
  state().events.push_back("builder");
  return 0;
}
VX_EXPORT void AAudioStreamBuilder_setFormat(Builder* b, int32_t v) {
  b->format = v;
  event("format " + std::to_string(v));
}
VX_EXPORT void AAudioStreamBuilder_setChannelCount(Builder* b, int32_t v) {
  b->channels = v;
  event("channels " + std::to_string(v));
}
VX_EXPORT void AAudioStreamBuilder_setSampleRate(Builder* b, int32_t v) {
  b->rate = v;
  event("rate " + std::to_string(v));
}
VX_EXPORT void AAudioStreamBuilder_setPerformanceMode(Builder* b, int32_t v) {
  b->performance = v;
  event("performance " + std::to_string(v));
}
VX_EXPORT int32_t AAudioStreamBuilder_openStream(Builder*, Stream** out) {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (state().refuse) {
    state().events.push_back("open refused");
    return -899;  // AAUDIO_ERROR_INTERNAL
  }
  *out = new Stream{state().device_rate};
  state().live++;
  state().events.push_back("opened at " + std::to_string(state().device_rate));
  return 0;
}
VX_EXPORT int32_t AAudioStreamBuilder_delete(Builder* b) {
  delete b;
  std::lock_guard<std::mutex> lock(state().mutex);
  state().live--;
  state().events.push_back("builder deleted");
  return 0;
}
VX_EXPORT int32_t AAudioStream_requestStart(Stream*) {
  event("started");
  return 0;
}
VX_EXPORT int32_t AAudioStream_write(Stream*, const void* samples, int32_t frames, int64_t timeout) {
  std::lock_guard<std::mutex> lock(state().mutex);
  if (timeout <= 0) state().events.push_back("a write that would not wait");
  const auto* p = static_cast<const float*>(samples);
  state().written.insert(state().written.end(), p, p + 2 * frames);
  return frames;
}
VX_EXPORT int32_t AAudioStream_getSampleRate(Stream* s) { return s->rate; }
VX_EXPORT int32_t AAudioStream_getFramesPerBurst(Stream*) { return kBurst; }
VX_EXPORT int32_t AAudioStream_setBufferSizeInFrames(Stream* s, int32_t frames) {
  s->buffer = frames;
  event("buffer " + std::to_string(frames));
  return frames;
}
VX_EXPORT int32_t AAudioStream_close(Stream* s) {
  delete s;
  std::lock_guard<std::mutex> lock(state().mutex);
  state().live--;
  state().events.push_back("closed");
  return 0;
}

// The test's side.
VX_EXPORT void fake_aaudio_reset(int32_t device_rate, int refuse) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().events.clear();
  state().written.clear();
  state().device_rate = device_rate;
  state().refuse = refuse != 0;
}
VX_EXPORT size_t fake_aaudio_written(float* out, size_t most) {
  std::lock_guard<std::mutex> lock(state().mutex);
  for (size_t i = 0; i < most && i < state().written.size(); i++) out[i] = state().written[i];
  return state().written.size();
}
VX_EXPORT size_t fake_aaudio_report(char* out, size_t room, int* live) {
  std::lock_guard<std::mutex> lock(state().mutex);
  std::string text;
  for (const auto& e : state().events) text += e + "\n";
  if (live != nullptr) *live = state().live;
  size_t n = text.size() < room ? text.size() : (room > 0 ? room - 1 : 0);
  for (size_t i = 0; i < n; i++) out[i] = text[i];
  if (room > 0) out[n] = 0;
  return text.size();
}
