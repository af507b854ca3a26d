// What differs between the engine versions the library is built against:
// V8 10.0 (the Android engine package), 10.2 (Debian's libnode) and 11.
// Every use of an interface that is not the same in all of them goes
// through here, so the other sources read the same on each.
#pragma once

#include <v8-version.h>
#include <v8.h>

#define VX_V8_AT_LEAST(major, minor) \
  (V8_MAJOR_VERSION > (major) || (V8_MAJOR_VERSION == (major) && V8_MINOR_VERSION >= (minor)))

namespace vx {

// The first byte of an ArrayBuffer's storage. 10.0 has no ArrayBuffer::Data:
// the backing store, which the buffer keeps alive, gives the same address.
inline void* buffer_data(v8::Local<v8::ArrayBuffer> buffer) {
#if VX_V8_AT_LEAST(10, 2)
  return buffer->Data();
#else
  return buffer->GetBackingStore()->Data();
#endif
}

// The first byte of a view's own range, or null where its buffer has no
// storage.
inline unsigned char* view_data(v8::Local<v8::ArrayBufferView> view) {
  auto* start = static_cast<unsigned char*>(buffer_data(view->Buffer()));
  return start == nullptr ? nullptr : start + view->ByteOffset();
}

// What the engine tells an out-of-memory handler about the memory that ran
// out: 10.0 and 10.2 pass a flag (the script heap or not), 11 a struct.
#if VX_V8_AT_LEAST(11, 0)
using OutOfMemoryDetails = const v8::OOMDetails&;
inline bool script_heap_ran_out(const v8::OOMDetails& details) { return details.is_heap_oom; }
#else
using OutOfMemoryDetails = bool;
inline bool script_heap_ran_out(bool is_heap) { return is_heap; }
#endif

// Hands the engine the start-up snapshot embedded at build time, where the
// engine needs one (script/snapshot.cc); before V8::Initialize.
void give_engine_its_snapshot();

}  // namespace vx

#include <v8-inspector.h>

namespace vx {

// A debugger's session on the inspector: 11 asks how far the client is
// trusted (fully: it is the developer's own DevTools).
inline std::unique_ptr<v8_inspector::V8InspectorSession> connect_inspector_session(
    v8_inspector::V8Inspector* inspector, int context_group, v8_inspector::V8Inspector::Channel* channel) {
#if VX_V8_AT_LEAST(11, 0)
  return inspector->connect(context_group, channel, v8_inspector::StringView(),
                            v8_inspector::V8Inspector::kFullyTrusted);
#else
  return inspector->connect(context_group, channel, v8_inspector::StringView());
#endif
}

}  // namespace vx
