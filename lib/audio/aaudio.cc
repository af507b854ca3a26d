// The mix on Android through AAudio (API 26 and later).
#include "audio/aaudio.h"

#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/log.h"

namespace vx::audio {

namespace {

// AAudio (Android 8.0, API 26, and later), declared as its C interface has it.
using AAudioBuilder = void;
using AAudioStream = void;
constexpr int32_t kAAudioFormatFloat = 2;
constexpr int32_t kAAudioLowLatency = 12;
// Entry points looked up at run time by open_aaudio_sink. Each sink keeps its own copy, so the
// library must stay loaded as long as a sink lives.
struct AAudio {
  int32_t (*create_builder)(AAudioBuilder**);
  void (*set_format)(AAudioBuilder*, int32_t);
  void (*set_channels)(AAudioBuilder*, int32_t);
  void (*set_rate)(AAudioBuilder*, int32_t);
  void (*set_performance)(AAudioBuilder*, int32_t);
  int32_t (*open)(AAudioBuilder*, AAudioStream**);
  int32_t (*delete_builder)(AAudioBuilder*);
  int32_t (*start)(AAudioStream*);
  int32_t (*write)(AAudioStream*, const void*, int32_t, int64_t);
  int32_t (*rate)(AAudioStream*);
  int32_t (*burst)(AAudioStream*);
  int32_t (*set_buffer)(AAudioStream*, int32_t);
  int32_t (*close)(AAudioStream*);
};

// F is deduced from the field passed in, so the symbol is cast to exactly that field's signature.
// A missing symbol gives false, which ends the caller's && chain.
template <typename F>
bool find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// The mix on the device through AAudio, in low-latency mode, its buffer two
// bursts long; at a device rate other than the mix's, linearly resampled.
class AAudioSink : public Sink {
 public:
  // step_ is how many mix frames one device frame advances: a 48000 mix on a 96000 device gives
  // 0.5. The rate is read from the opened stream because the device may not grant the one
  // requested.
  AAudioSink(const AAudio& api, AAudioStream* stream, double rate)
      : api_(api), stream_(stream), step_(rate / api.rate(stream)) {}
  ~AAudioSink() override { api_.close(stream_); }
  void write(const float* interleaved, int frames) override {
    const float* out = interleaved;
    int count = frames;
    if (step_ != 1) {
      resampled_.clear();
      // Output runs one input frame late, so interpolation never needs a frame from the next
      // block: position p lies between frames k - 1 and k, and last_ stands in for frame -1. With
      // step 0.5, positions 0, 0.5 and 1 give last_, the midpoint of last_ and frame 0, then frame
      // 0.
      for (; position_ < frames; position_ += step_) {
        int k = static_cast<int>(position_);
        float f = static_cast<float>(position_ - k);
        for (int c = 0; c < 2; c++) {
          float a = k == 0 ? last_[c] : interleaved[2 * (k - 1) + c], b = interleaved[2 * k + c];
          resampled_.push_back(a + (b - a) * f);
        }
      }
      // Carries the overshoot into the next block so that the spacing stays even across the seam.
      // With 128 frames and step 1.5 the loop ends at 129, and the next block starts at 1.
      position_ -= frames;
      last_[0] = interleaved[2 * (frames - 1)];
      last_[1] = interleaved[2 * (frames - 1) + 1];
      out = resampled_.data();
      count = static_cast<int>(resampled_.size() / 2);
    }
    // Blocks until the device has room (a second at most).
    if (api_.write(stream_, out, count, 1000000000LL) < 0 && !failed_) {
      failed_ = true;
      log("audio: the sound device stopped taking samples");
    }
  }
  bool paced() const override { return true; }

 private:
  AAudio api_;
  AAudioStream* stream_;
  double step_;
  double position_ = 0;
  float last_[2] = {0, 0};
  // A member so that its capacity is reused from block to block.
  std::vector<float> resampled_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Sink> open_aaudio_sink(double rate, const char* library_name) {
  void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;  // below Android 8.0 (API 26)
  AAudio api{};
  bool found = find(library, "AAudio_createStreamBuilder", api.create_builder) &&
               find(library, "AAudioStreamBuilder_setFormat", api.set_format) &&
               find(library, "AAudioStreamBuilder_setChannelCount", api.set_channels) &&
               find(library, "AAudioStreamBuilder_setSampleRate", api.set_rate) &&
               find(library, "AAudioStreamBuilder_setPerformanceMode", api.set_performance) &&
               find(library, "AAudioStreamBuilder_openStream", api.open) &&
               find(library, "AAudioStreamBuilder_delete", api.delete_builder) &&
               find(library, "AAudioStream_requestStart", api.start) &&
               find(library, "AAudioStream_write", api.write) &&
               find(library, "AAudioStream_getSampleRate", api.rate) &&
               find(library, "AAudioStream_getFramesPerBurst", api.burst) &&
               find(library, "AAudioStream_setBufferSizeInFrames", api.set_buffer) &&
               find(library, "AAudioStream_close", api.close);
  if (!found) return nullptr;
  AAudioBuilder* builder = nullptr;
  if (api.create_builder(&builder) != 0 || builder == nullptr) return nullptr;
  api.set_format(builder, kAAudioFormatFloat);
  api.set_channels(builder, 2);
  api.set_rate(builder, static_cast<int32_t>(rate));
  api.set_performance(builder, kAAudioLowLatency);
  AAudioStream* stream = nullptr;
  int32_t opened = api.open(builder, &stream);
  // The builder is needed only to open the stream, so it goes before the result is checked, on
  // success and failure alike.
  api.delete_builder(builder);
  // The rate becomes a divisor in the sink's constructor, so it must be positive.
  if (opened != 0 || stream == nullptr || api.rate(stream) <= 0) return nullptr;
  api.set_buffer(stream, 2 * api.burst(stream));
  if (api.start(stream) != 0) {
    // No sink owns the stream yet; once one is made, its destructor does the closing.
    api.close(stream);
    return nullptr;
  }
  return std::make_unique<AAudioSink>(api, stream, rate);
}

}  // namespace vx::audio
