// The mix on Android through OpenSL ES, for devices without AAudio.
#include "audio/opensl.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "audio/buffer_queue.h"
#include "host/log.h"

namespace vx::audio {

namespace {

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

}  // namespace

std::unique_ptr<Sink> open_opensl_sink(double rate, const char* library_name) {
  void* library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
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

}  // namespace vx::audio
