// A stand-in for Android's libOpenSLES.so, for the test of the library's
// OpenSL ES output (audio_opensl_test.cc): the engine, the output mix and an
// audio player with its simple buffer queue, their function tables laid out
// whole as the platform's headers (OpenSL ES 1.0.1 and its Android
// extensions) lay them out. A device thread "plays" each queued buffer (it
// keeps its samples) and calls the queue's callback, as the platform does.
// It checks what it is asked: the player's data format and locators, no
// buffer queued past the queue's length, no call into a table entry the
// output has no business calling, every object destroyed, the player before
// the mix and the mix before the engine; and it tells the test through the
// fake_opensles_* functions.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using SLresult = uint32_t;
struct SLInterfaceID_ {
  uint32_t time_low;
  uint16_t time_mid, time_hi_and_version, clock_seq;
  uint8_t node[6];
};
using SLInterfaceID = const SLInterfaceID_*;

constexpr SLresult kSuccess = 0, kParameterInvalid = 2, kBufferInsufficient = 7, kFeatureUnsupported = 12;

const SLInterfaceID_ kEngineId{1, 0, 0, 0, {}}, kPlayId{2, 0, 0, 0, {}}, kQueueId{3, 0, 0, 0, {}};

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> events;  // in order
  std::vector<std::string> errors;
  std::vector<int16_t> played;
  int live = 0;  // objects made and not destroyed
  bool fail_player = false;
};
State& state() {
  static auto* s = new State();
  return *s;
}
void event(const std::string& what) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().events.push_back(what);
}
void error(const std::string& what) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().errors.push_back(what);
}

// Reached through an entry the output should never call (a table read at
// the wrong place lands here).
SLresult unexpected() {
  error("a call into a table entry the output does not use");
  return kFeatureUnsupported;
}
void* const kUnexpected = reinterpret_cast<void*>(&unexpected);

// ----- objects: the engine, the output mix, the player

struct Object;
using ObjectSelf = Object* const*;
struct ObjectTable {
  SLresult (*Realize)(ObjectSelf, uint32_t);
  void* Resume;
  void* GetState;
  SLresult (*GetInterface)(ObjectSelf, SLInterfaceID, void*);
  void* RegisterCallback;
  void* AbortAsyncOperation;
  void (*Destroy)(ObjectSelf);
  void* SetPriority;
  void* GetPriority;
  void* SetLossOfControlInterfaces;
};

struct Interface {
  const void* table;
  Object* owner;
};

struct Player;
struct Object {
  const ObjectTable* table;
  enum Kind { kEngine, kMix, kPlayer } kind;
  bool realized = false;
  Interface engine_interface{nullptr, this};
  Interface play_interface{nullptr, this};
  Interface queue_interface{nullptr, this};
  // The player's queue and device.
  uint32_t buffers = 0;
  std::deque<std::vector<int16_t>> queued;
  void (*callback)(void*, void*) = nullptr;
  void* context = nullptr;
  bool playing = false;
  bool stopping = false;
  std::thread device;
};
Object* of(ObjectSelf self) { return reinterpret_cast<Object*>(const_cast<Object**>(self)); }
const char* name_of(const Object* o) {
  return o->kind == Object::kEngine ? "engine" : o->kind == Object::kMix ? "mix" : "player";
}

// The device: plays the oldest buffer, keeps its samples, tells the queue.
void play_loop(Object* player) {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&] { return player->stopping || (player->playing && !player->queued.empty()); });
    if (player->stopping) return;
    std::vector<int16_t> buffer = std::move(player->queued.front());
    player->queued.pop_front();
    s.played.insert(s.played.end(), buffer.begin(), buffer.end());
    auto callback = player->callback;
    void* context = player->context;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (callback != nullptr) callback(&player->queue_interface, context);
    lock.lock();
    s.changed.notify_all();
  }
}

SLresult realize(ObjectSelf self, uint32_t async) {
  Object* o = of(self);
  if (async != 0) error(std::string(name_of(o)) + " realized asynchronously");
  if (o->realized) error(std::string(name_of(o)) + " realized twice");
  o->realized = true;
  event(std::string(name_of(o)) + " realized");
  return kSuccess;
}

void destroy(ObjectSelf self) {
  Object* o = of(self);
  if (o->kind == Object::kPlayer && o->device.joinable()) {
    {
      std::lock_guard<std::mutex> lock(state().mutex);
      o->stopping = true;
    }
    state().changed.notify_all();
    o->device.join();
  }
  event(std::string(name_of(o)) + " destroyed");
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().live--;
  }
  delete o;
}

SLresult get_interface(ObjectSelf self, SLInterfaceID id, void* out);

const ObjectTable kObjectTable = {realize,     kUnexpected, kUnexpected, get_interface, kUnexpected,
                                  kUnexpected, destroy,     kUnexpected, kUnexpected,   kUnexpected};

Object* make(Object::Kind kind) {
  auto* o = new Object();
  o->table = &kObjectTable;
  o->kind = kind;
  std::lock_guard<std::mutex> lock(state().mutex);
  state().live++;
  return o;
}

// ----- the engine interface

using EngineSelf = Interface* const*;
struct EngineTable {
  void* CreateLEDDevice;
  void* CreateVibraDevice;
  SLresult (*CreateAudioPlayer)(EngineSelf, ObjectSelf*, void*, void*, uint32_t, const SLInterfaceID*, const uint32_t*);
  void* CreateAudioRecorder;
  void* CreateMidiPlayer;
  void* CreateListener;
  void* Create3DGroup;
  SLresult (*CreateOutputMix)(EngineSelf, ObjectSelf*, uint32_t, const SLInterfaceID*, const uint32_t*);
  void* CreateMetadataExtractor;
  void* CreateExtensionObject;
  void* QueryNumSupportedInterfaces;
  void* QuerySupportedInterfaces;
  void* QueryNumSupportedExtensions;
  void* QuerySupportedExtension;
  void* IsExtensionSupported;
};

struct DataSource {
  void* locator;
  void* format;
};

SLresult create_output_mix(EngineSelf, ObjectSelf* out, uint32_t, const SLInterfaceID*, const uint32_t*) {
  Object* mix = make(Object::kMix);
  *out = reinterpret_cast<ObjectSelf>(mix);
  event("mix created");
  return kSuccess;
}

SLresult create_audio_player(EngineSelf, ObjectSelf* out, void* source, void* sink, uint32_t count,
                             const SLInterfaceID* ids, const uint32_t* required) {
  const auto* src = static_cast<const DataSource*>(source);
  const auto* snk = static_cast<const DataSource*>(sink);
  const auto* locator = static_cast<const uint32_t*>(src->locator);
  const auto* format = static_cast<const uint32_t*>(src->format);
  // SLDataLocator_AndroidSimpleBufferQueue, SLDataFormat_PCM, SLDataLocator_OutputMix.
  if (locator[0] != 0x800007BD) error("the player's source is not the Android simple buffer queue");
  if (locator[1] < 1) error("the queue has no buffers");
  const uint32_t expected_format[7] = {2, 2, 48000000, 16, 16, 3, 2};
  if (memcmp(format, expected_format, sizeof expected_format) != 0) {
    std::string text = "the format is";
    for (int i = 0; i < 7; i++) text += " " + std::to_string(format[i]);
    error(text);
  }
  struct OutputLocator {
    uint32_t type;
    ObjectSelf mix;
  };
  const auto* output = static_cast<const OutputLocator*>(snk->locator);
  if (output->type != 4 || output->mix == nullptr || of(output->mix)->kind != Object::kMix)
    error("the player's sink is not the output mix");
  bool asks_queue = false;
  for (uint32_t i = 0; i < count; i++) asks_queue = asks_queue || (ids[i] == &kQueueId && required[i] == 1);
  if (!asks_queue) error("the player does not require the buffer queue interface");
  if (state().fail_player) {
    event("player refused");
    return kParameterInvalid;
  }
  Object* player = make(Object::kPlayer);
  player->buffers = locator[1];
  *out = reinterpret_cast<ObjectSelf>(player);
  event("player created with " + std::to_string(player->buffers) + " buffers");
  return kSuccess;
}

const EngineTable kEngineTable = {kUnexpected, kUnexpected, create_audio_player, kUnexpected, kUnexpected,
                                  kUnexpected, kUnexpected, create_output_mix,   kUnexpected, kUnexpected,
                                  kUnexpected, kUnexpected, kUnexpected,         kUnexpected, kUnexpected};

// ----- the play and queue interfaces

using PlaySelf = Interface* const*;
struct PlayTable {
  SLresult (*SetPlayState)(PlaySelf, uint32_t);
  void* GetPlayState;
  void* GetDuration;
  void* GetPosition;
  void* RegisterCallback;
  void* SetCallbackEventsMask;
  void* GetCallbackEventsMask;
  void* SetMarkerPosition;
  void* ClearMarkerPosition;
  void* GetMarkerPosition;
  void* SetPositionUpdatePeriod;
  void* GetPositionUpdatePeriod;
};

// An interface handed out is the address of an Interface, whose first
// member is its table.
Object* owner(const void* self) { return static_cast<const Interface*>(self)->owner; }

SLresult set_play_state(PlaySelf self, uint32_t play_state) {
  Object* player = owner(self);
  event("play state " + std::to_string(play_state));
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    player->playing = play_state == 3;
  }
  state().changed.notify_all();
  return kSuccess;
}

const PlayTable kPlayTable = {set_play_state, kUnexpected, kUnexpected, kUnexpected, kUnexpected, kUnexpected,
                              kUnexpected,    kUnexpected, kUnexpected, kUnexpected, kUnexpected, kUnexpected};

using QueueSelf = Interface* const*;
struct QueueTable {
  SLresult (*Enqueue)(QueueSelf, const void*, uint32_t);
  void* Clear;
  void* GetState;
  SLresult (*RegisterCallback)(QueueSelf, void (*)(void*, void*), void*);
};

SLresult enqueue(QueueSelf self, const void* samples, uint32_t bytes) {
  Object* player = owner(self);
  if (bytes == 0 || bytes % 4 != 0) error("a buffer of " + std::to_string(bytes) + " bytes (not whole stereo frames)");
  std::lock_guard<std::mutex> lock(state().mutex);
  if (player->queued.size() >= player->buffers) {
    state().errors.push_back("a buffer queued into a full queue");
    return kBufferInsufficient;
  }
  const auto* p = static_cast<const int16_t*>(samples);
  player->queued.emplace_back(p, p + bytes / 2);
  state().changed.notify_all();
  return kSuccess;
}

SLresult register_callback(QueueSelf self, void (*callback)(void*, void*), void* context) {
  Object* player = owner(self);
  std::lock_guard<std::mutex> lock(state().mutex);
  player->callback = callback;
  player->context = context;
  state().events.push_back("queue callback registered");
  return kSuccess;
}

const QueueTable kQueueTable = {enqueue, kUnexpected, kUnexpected, register_callback};

SLresult get_interface(ObjectSelf self, SLInterfaceID id, void* out) {
  Object* o = of(self);
  if (!o->realized) error(std::string("an interface of the ") + name_of(o) + " asked before it was realized");
  Interface* i = nullptr;
  if (o->kind == Object::kEngine && id == &kEngineId) {
    o->engine_interface.table = &kEngineTable;
    i = &o->engine_interface;
  } else if (o->kind == Object::kPlayer && id == &kPlayId) {
    o->play_interface.table = &kPlayTable;
    i = &o->play_interface;
    if (!o->device.joinable()) o->device = std::thread(play_loop, o);
  } else if (o->kind == Object::kPlayer && id == &kQueueId) {
    o->queue_interface.table = &kQueueTable;
    i = &o->queue_interface;
  }
  if (i == nullptr) {
    error(std::string("an interface the ") + name_of(o) + " does not have");
    return kFeatureUnsupported;
  }
  // An interface is a pointer to a pointer to its table: here, to the
  // Interface whose first member is the table.
  *static_cast<Interface**>(out) = i;
  return kSuccess;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) extern const SLInterfaceID SL_IID_ENGINE;
__attribute__((visibility("default"))) extern const SLInterfaceID SL_IID_PLAY;
__attribute__((visibility("default"))) extern const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE;
const SLInterfaceID SL_IID_ENGINE = &kEngineId;
const SLInterfaceID SL_IID_PLAY = &kPlayId;
const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE = &kQueueId;

__attribute__((visibility("default"))) SLresult slCreateEngine(ObjectSelf* out, uint32_t options, const void*, uint32_t,
                                                               const SLInterfaceID*, const uint32_t*) {
  if (options != 0) error("engine options given");
  *out = reinterpret_cast<ObjectSelf>(make(Object::kEngine));
  event("engine created");
  return kSuccess;
}

// The test's side.
__attribute__((visibility("default"))) void fake_opensles_reset(int fail_player) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().events.clear();
  state().errors.clear();
  state().played.clear();
  state().fail_player = fail_player != 0;
}
// Waits (up to `seconds`) until the device has played `samples` 16-bit
// samples; answers how many it has.
__attribute__((visibility("default"))) size_t fake_opensles_wait_played(size_t samples, double seconds) {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return s.played.size() >= samples; });
  return s.played.size();
}
__attribute__((visibility("default"))) size_t fake_opensles_played(int16_t* out, size_t most) {
  std::lock_guard<std::mutex> lock(state().mutex);
  const size_t n = std::min(most, state().played.size());
  if (n > 0) memcpy(out, state().played.data(), n * sizeof(int16_t));
  return state().played.size();
}
// The events, then the errors, each line ending in a newline; and the
// objects still alive.
__attribute__((visibility("default"))) size_t fake_opensles_report(char* out, size_t room, int* live) {
  std::lock_guard<std::mutex> lock(state().mutex);
  std::string text;
  for (const auto& e : state().events) text += e + "\n";
  for (const auto& e : state().errors) text += "error: " + e + "\n";
  if (live != nullptr) *live = state().live;
  const size_t n = std::min(room > 0 ? room - 1 : 0, text.size());
  if (room > 0) {
    memcpy(out, text.data(), n);
    out[n] = 0;
  }
  return text.size();
}
}
