// Where the mix goes: a WAV recording, and the sound device (PulseAudio on
// the desktop, AAudio or OpenSL ES on Android), each reached through the
// loader so that the library needs none of them to load.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/audio.h"
#include "audio/buffer_queue.h"
#include "host/log.h"

namespace vx::audio {

namespace {

void put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A stereo 32-bit float WAV file holding exactly the samples of the mix. Its
// header is brought up to date after every write, so that the file is whole
// whenever the process ends.
class WavSink : public Sink {
 public:
  WavSink(int fd, double rate) : fd_(fd) {
    unsigned char header[44] = {};
    memcpy(header, "RIFF", 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 3);  // IEEE float
    put16(header + 22, 2);
    put32(header + 24, static_cast<uint32_t>(rate));
    put32(header + 28, static_cast<uint32_t>(rate) * 8);
    put16(header + 32, 8);
    put16(header + 34, 32);
    memcpy(header + 36, "data", 4);
    update(header);
    ok_ = ::write(fd_, header, sizeof header) == static_cast<ssize_t>(sizeof header);
  }
  ~WavSink() override { close(fd_); }
  void write(const float* interleaved, int frames) override {
    if (!ok_) return;
    const size_t bytes = static_cast<size_t>(frames) * 2 * sizeof(float);
    const char* p = reinterpret_cast<const char*>(interleaved);
    size_t done = 0;
    while (done < bytes) {
      ssize_t n = ::write(fd_, p + done, bytes - done);
      if (n <= 0) {
        ok_ = false;
        log("audio: the recording stopped: it could not be written");
        return;
      }
      done += static_cast<size_t>(n);
    }
    data_bytes_ += bytes;
    unsigned char header[44];
    update(header);
    if (pwrite(fd_, header + 4, 4, 4) != 4 || pwrite(fd_, header + 40, 4, 40) != 4) ok_ = false;
  }
  bool paced() const override { return false; }

 private:
  void update(unsigned char* header) {
    uint64_t data = std::min<uint64_t>(data_bytes_, 0xFFFFFFFFull - 36);
    put32(header + 4, static_cast<uint32_t>(36 + data));
    put32(header + 40, static_cast<uint32_t>(data));
  }
  int fd_;
  bool ok_ = false;
  uint64_t data_bytes_ = 0;
};

#ifndef __ANDROID__
// PulseAudio's simple interface, declared as its ABI has it.
struct PaSampleSpec {
  int format;
  uint32_t rate;
  uint8_t channels;
};
struct PaBufferAttr {
  uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
constexpr int kPaFloat32LE = 5;
constexpr int kPaStreamPlayback = 1;
using PaNew = void* (*)(const char*, const char*, int, const char*, const char*, const PaSampleSpec*, const void*,
                        const PaBufferAttr*, int*);
using PaWrite = int (*)(void*, const void*, size_t, int*);
using PaFree = void (*)(void*);

class PulseSink : public Sink {
 public:
  PulseSink(void* connection, PaWrite write, PaFree free) : connection_(connection), write_(write), free_(free) {}
  ~PulseSink() override { free_(connection_); }
  void write(const float* interleaved, int frames) override {
    int error = 0;
    if (write_(connection_, interleaved, static_cast<size_t>(frames) * 2 * sizeof(float), &error) < 0 && !failed_) {
      failed_ = true;
      log("audio: the sound device stopped taking samples (%d)", error);
    }
  }
  bool paced() const override { return true; }

 private:
  void* connection_;
  PaWrite write_;
  PaFree free_;
  bool failed_ = false;
};
#endif

}  // namespace

std::unique_ptr<Sink> open_wav_sink(const std::string& path, double rate) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return std::make_unique<WavSink>(fd, rate);
}

#ifndef __ANDROID__
std::unique_ptr<Sink> open_device_sink(double rate) {
  void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto open_stream = reinterpret_cast<PaNew>(dlsym(library, "pa_simple_new"));
  auto write = reinterpret_cast<PaWrite>(dlsym(library, "pa_simple_write"));
  auto free = reinterpret_cast<PaFree>(dlsym(library, "pa_simple_free"));
  if (open_stream == nullptr || write == nullptr || free == nullptr) return nullptr;
  PaSampleSpec sample_format{kPaFloat32LE, static_cast<uint32_t>(rate), 2};
  // About 30 ms in the server's buffer: the latency, and the room that
  // lets a late quantum pass unheard.
  const uint32_t bytes_per_frame = 2 * sizeof(float);
  PaBufferAttr attr{static_cast<uint32_t>(-1), static_cast<uint32_t>(rate * 0.03) * bytes_per_frame,
                    static_cast<uint32_t>(-1), kQuantum * bytes_per_frame, static_cast<uint32_t>(-1)};
  int error = 0;
  void* connection =
      open_stream(nullptr, "vornix", kPaStreamPlayback, nullptr, "game", &sample_format, nullptr, &attr, &error);
  if (connection == nullptr) return nullptr;
  return std::make_unique<PulseSink>(connection, write, free);
}
#else
namespace {

// AAudio (Android 8.0, API 26, and later), declared as its C interface has it.
using AAudioBuilder = void;
using AAudioStream = void;
constexpr int32_t kAAudioFormatFloat = 2;
constexpr int32_t kAAudioLowLatency = 12;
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

template <typename F>
bool find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// The mix on the device through AAudio, in low-latency mode, its buffer two
// bursts long; at a device rate other than the mix's, linearly resampled.
class AAudioSink : public Sink {
 public:
  AAudioSink(const AAudio& api, AAudioStream* stream, double rate)
      : api_(api), stream_(stream), step_(rate / api.rate(stream)) {}
  ~AAudioSink() override { api_.close(stream_); }
  void write(const float* interleaved, int frames) override {
    const float* out = interleaved;
    int count = frames;
    if (step_ != 1) {
      resampled_.clear();
      for (; position_ < frames; position_ += step_) {
        int k = static_cast<int>(position_);
        float f = static_cast<float>(position_ - k);
        for (int c = 0; c < 2; c++) {
          float a = k == 0 ? last_[c] : interleaved[2 * (k - 1) + c], b = interleaved[2 * k + c];
          resampled_.push_back(a + (b - a) * f);
        }
      }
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
  std::vector<float> resampled_;
  bool failed_ = false;
};

std::unique_ptr<Sink> open_aaudio(double rate) {
  void* library = dlopen("libaaudio.so", RTLD_NOW | RTLD_LOCAL);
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
  api.delete_builder(builder);
  if (opened != 0 || stream == nullptr || api.rate(stream) <= 0) return nullptr;
  api.set_buffer(stream, 2 * api.burst(stream));
  if (api.start(stream) != 0) {
    api.close(stream);
    return nullptr;
  }
  return std::make_unique<AAudioSink>(api, stream, rate);
}

// OpenSL ES (every API level this library runs on), for devices without
// AAudio: declared as its C interface has it, in the parts used here (an
// interface is a pointer to a pointer to its table of functions; the tables
// are longer than declared, and only their leading entries are called).
using SLresult = uint32_t;
struct SLInterfaceID_;
using SLInterfaceID = const SLInterfaceID_*;
struct SLObjectItf_;
using SLObject = const SLObjectItf_* const*;
struct SLObjectItf_ {
  SLresult (*Realize)(SLObject, uint32_t async);
  SLresult (*Resume)(SLObject, uint32_t async);
  SLresult (*GetState)(SLObject, uint32_t*);
  SLresult (*GetInterface)(SLObject, SLInterfaceID, void*);
  SLresult (*RegisterCallback)(SLObject, void*, void*);
  void (*AbortAsyncOperation)(SLObject);
  void (*Destroy)(SLObject);
};
struct SLDataSource {
  void* locator;
  void* format;
};
using SLDataSink = SLDataSource;
struct SLEngineItf_;
using SLEngine = const SLEngineItf_* const*;
struct SLEngineItf_ {
  void* CreateLEDDevice;
  void* CreateVibraDevice;
  SLresult (*CreateAudioPlayer)(SLEngine, SLObject*, SLDataSource*, SLDataSink*, uint32_t, const SLInterfaceID*,
                                const uint32_t*);
  void* CreateAudioRecorder;
  void* CreateMidiPlayer;
  void* CreateListener;
  void* Create3DGroup;
  SLresult (*CreateOutputMix)(SLEngine, SLObject*, uint32_t, const SLInterfaceID*, const uint32_t*);
};
struct SLPlayItf_;
using SLPlay = const SLPlayItf_* const*;
struct SLPlayItf_ {
  SLresult (*SetPlayState)(SLPlay, uint32_t);
};
struct SLQueueItf_;
using SLQueue = const SLQueueItf_* const*;
struct SLQueueItf_ {
  SLresult (*Enqueue)(SLQueue, const void*, uint32_t);
  SLresult (*Clear)(SLQueue);
  SLresult (*GetState)(SLQueue, void*);
  SLresult (*RegisterCallback)(SLQueue, void (*)(SLQueue, void*), void*);
};
using SLCreateEngine = SLresult (*)(SLObject*, uint32_t, const void*, uint32_t, const SLInterfaceID*, const uint32_t*);
constexpr SLresult kSLSuccess = 0;
constexpr uint32_t kSLTrue = 1;
constexpr uint32_t kSLPlaying = 3;                      // SL_PLAYSTATE_PLAYING
constexpr uint32_t kSLOutputMixLocator = 4;             // SL_DATALOCATOR_OUTPUTMIX
constexpr uint32_t kSLSimpleQueueLocator = 0x800007BD;  // SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE
constexpr uint32_t kSLPcm = 2;                          // SL_DATAFORMAT_PCM
constexpr uint32_t kSLFrontLeftRight = 3;               // SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT
constexpr uint32_t kSLLittleEndian = 2;                 // SL_BYTEORDER_LITTLEENDIAN

// The mix on the device through an OpenSL ES player fed by its simple buffer
// queue, in 16-bit stereo at the mix's rate (the platform resamples): a
// BufferQueue of two buffers of about 10 ms, whose write blocks while both
// are with the device (a second at most), as AAudio's does.
class OpenSlSink : public Sink {
 public:
  OpenSlSink(SLObject engine, SLObject mix, double rate)
      : engine_(engine), mix_(mix), queue_(plan_queue(rate, 0), [this](const int16_t* samples, int frames) {
          return (*device_queue_)->Enqueue(device_queue_, samples, static_cast<uint32_t>(frames) * 4) == kSLSuccess;
        }) {}
  ~OpenSlSink() override {
    // The player first: once destroyed it calls back no more.
    if (player_ != nullptr) (*player_)->Destroy(player_);
    (*mix_)->Destroy(mix_);
    (*engine_)->Destroy(engine_);
  }
  // Makes the player; false when the device has none to give.
  bool start(SLEngine engine, double rate, const SLInterfaceID* ids) {
    struct {
      uint32_t type, buffers;
    } locator{kSLSimpleQueueLocator, static_cast<uint32_t>(queue_.plan().buffers)};
    struct {
      uint32_t type, channels, millihertz, bits, container, mask, order;
    } format{kSLPcm, 2, static_cast<uint32_t>(rate * 1000), 16, 16, kSLFrontLeftRight, kSLLittleEndian};
    struct {
      uint32_t type;
      SLObject mix;
    } output{kSLOutputMixLocator, mix_};
    SLDataSource source{&locator, &format};
    SLDataSink sink{&output, nullptr};
    const SLInterfaceID wanted[1] = {ids[1]};
    const uint32_t required[1] = {kSLTrue};
    if ((*engine)->CreateAudioPlayer(engine, &player_, &source, &sink, 1, wanted, required) != kSLSuccess) {
      player_ = nullptr;
      return false;
    }
    SLPlay play = nullptr;
    if ((*player_)->Realize(player_, 0) != kSLSuccess ||
        (*player_)->GetInterface(player_, ids[0], &play) != kSLSuccess ||
        (*player_)->GetInterface(player_, ids[1], &device_queue_) != kSLSuccess ||
        (*device_queue_)->RegisterCallback(device_queue_, on_played, &queue_) != kSLSuccess)
      return false;
    return (*play)->SetPlayState(play, kSLPlaying) == kSLSuccess;
  }
  void write(const float* interleaved, int frames) override {
    if (!queue_.write(interleaved, frames, std::chrono::milliseconds(1000)) && !failed_) {
      failed_ = true;
      log("audio: the sound device stopped taking samples");
    }
  }
  bool paced() const override { return true; }

 private:
  static void on_played(SLQueue, void* context) { static_cast<BufferQueue*>(context)->played(); }
  SLObject engine_;
  SLObject mix_;
  SLObject player_ = nullptr;
  SLQueue device_queue_ = nullptr;
  BufferQueue queue_;
  bool failed_ = false;
};

std::unique_ptr<Sink> open_opensl(double rate) {
  void* library = dlopen("libOpenSLES.so", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto create_engine = reinterpret_cast<SLCreateEngine>(dlsym(library, "slCreateEngine"));
  // The interface IDs are the library's variables.
  const char* names[] = {"SL_IID_PLAY", "SL_IID_ANDROIDSIMPLEBUFFERQUEUE", "SL_IID_ENGINE"};
  SLInterfaceID ids[3] = {};
  for (int i = 0; i < 3; i++) {
    auto* id = static_cast<const SLInterfaceID*>(dlsym(library, names[i]));
    if (id == nullptr || *id == nullptr) return nullptr;
    ids[i] = *id;
  }
  if (create_engine == nullptr) return nullptr;
  SLObject engine = nullptr;
  if (create_engine(&engine, 0, nullptr, 0, nullptr, nullptr) != kSLSuccess || engine == nullptr) return nullptr;
  SLEngine engine_calls = nullptr;
  SLObject mix = nullptr;
  if ((*engine)->Realize(engine, 0) != kSLSuccess ||
      (*engine)->GetInterface(engine, ids[2], &engine_calls) != kSLSuccess ||
      (*engine_calls)->CreateOutputMix(engine_calls, &mix, 0, nullptr, nullptr) != kSLSuccess || mix == nullptr) {
    (*engine)->Destroy(engine);
    return nullptr;
  }
  if ((*mix)->Realize(mix, 0) != kSLSuccess) {
    (*mix)->Destroy(mix);
    (*engine)->Destroy(engine);
    return nullptr;
  }
  auto sink = std::make_unique<OpenSlSink>(engine, mix, rate);
  if (!sink->start(engine_calls, rate, ids)) return nullptr;
  return sink;
}

}  // namespace

// AAudio where the device has it (API 26 and later), else OpenSL ES.
std::unique_ptr<Sink> open_device_sink(double rate) {
  const char* opened = nullptr;
  auto sink = first_output_that_opens<Sink>(
      {{"AAudio", [rate] { return open_aaudio(rate); }}, {"OpenSL ES", [rate] { return open_opensl(rate); }}}, &opened);
  if (sink == nullptr) {
    log("audio: neither AAudio nor OpenSL ES gave an output on this device: sound is not played");
  } else {
    log("audio: playing through %s", opened);
  }
  return sink;
}
#endif

}  // namespace vx::audio
