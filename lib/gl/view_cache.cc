// The views met last, by which a data argument met again is read at once
// (gl/view_bytes.h).
#include "gl/view_bytes.h"

namespace vx::views {

// Like the engine, they live until the process ends: never destroyed, so
// no handle is released at exit.
KnownView* const known_views = new KnownView[kKnownViews];
const KnownView* last_known = known_views;
namespace {
unsigned next_known_view = 0;
}  // namespace

V8_NOINLINE const KnownView* find_known(v8::Local<v8::Value> value) {
  for (unsigned i = 0; i < kKnownViews; ++i) {
    if (known_views[i].view == value) return last_known = &known_views[i];
  }
  return nullptr;
}

// Whether scripts can change the length of `buffer` while views on it stay
// attached. Engines before 11 offer no resizable buffers (the feature is
// behind a flag the library does not set) and their interface cannot tell.
static bool length_can_change(v8::Local<v8::ArrayBuffer> buffer) {
#if VX_V8_AT_LEAST(11, 0)
  return buffer->MaxByteLength() != buffer->ByteLength();
#else
  (void)buffer;
  return false;
#endif
}

void remember(v8::Local<v8::Value> value, v8::Local<v8::ArrayBuffer> buffer, const void* data, size_t length) {
  if (length_can_change(buffer)) return;
  KnownView& slot = known_views[next_known_view++ % kKnownViews];
  slot.view.Reset(v8::Isolate::GetCurrent(), value);
  slot.view.SetWeak();
  slot.data = data;
  slot.length = length;
}

// The last views given whose storage the engine kept inline, held weakly.
// Such a view has no buffer to remember, and the fast path may not make
// one; a view given again is given a buffer of its own on the regular path
// and remembered then, so that from the third upload on it costs what any
// view met again costs.
namespace {
KnownView* const inline_views = new KnownView[kKnownViews];
unsigned next_inline_view = 0;
}  // namespace

bool given_inline_before(v8::Local<v8::Value> value) {
  for (unsigned i = 0; i < kKnownViews; ++i)
    if (inline_views[i].view == value) return true;
  return false;
}

void note_inline(v8::Local<v8::Value> value) {
  KnownView& slot = inline_views[next_inline_view++ % kKnownViews];
  slot.view.Reset(v8::Isolate::GetCurrent(), value);
  slot.view.SetWeak();
}

}  // namespace vx::views
