// The bytes of a typed array, DataView or ArrayBuffer argument, read
// without copying its buffer, and the views met last that make reading one
// again cost one engine call. The buffer uploads and the uniform arrays
// read their data arguments so, on the regular path and on the fast one.
#pragma once

#include <cstddef>

#include "gl/gl.h"

namespace vx::views {

// The whole buffers behind the views given last that have one, held weakly.
// A view's buffer is fixed for the view's life, and the buffer's memory
// stays where it is until the buffer is detached, which leaves every view
// on it empty: a view met again costs one engine call (its length, to see
// that it is not detached) instead of five. A buffer whose length scripts
// can change (a resizable one) is never held: its length is read anew.
struct KnownView {
  v8::Global<v8::Value> view;
  const void* data = nullptr;
  size_t length = 0;
};
constexpr unsigned kKnownViews = 4;
// The cache (gl/view_cache.cc), process-wide: see host/globals.h.
extern KnownView* const known_views;
// The one found last, looked at first: a loop that uploads one view again
// and again finds it at once.
extern const KnownView* last_known;

const KnownView* find_known(v8::Local<v8::Value> value);

V8_INLINE const KnownView* known(v8::Local<v8::Value> value) {
  const KnownView* found = last_known;
  if (V8_UNLIKELY(!(found->view == value))) {
    found = find_known(value);
    if (found == nullptr) return nullptr;
  }
  return value.As<v8::ArrayBufferView>()->ByteLength() != 0 ? found : nullptr;
}

// Holds `value` (a view on `buffer`, whose bytes are data and length) for
// the next look-up; a buffer whose length can change is not held.
void remember(v8::Local<v8::Value> value, v8::Local<v8::ArrayBuffer> buffer, const void* data, size_t length);
// The views given last whose storage the engine kept inline.
bool given_inline_before(v8::Local<v8::Value> value);
void note_inline(v8::Local<v8::Value> value);

// Bytes of a view without copying its buffer. A small typed array that the
// engine keeps inline has no separate buffer yet, and then the view spans
// its whole buffer from byte 0: its contents are copied out to `scratch`
// rather than making the engine allocate a buffer for it. The copy also
// tells the view's length when it is shorter than `scratch` (inline arrays
// are far shorter): one engine call fewer than asking for the length first.
//
// On the fast path there is no handle scope of the engine's around the
// call, and nothing may be allocated in the engine's heap: the handles the
// engine makes here (the buffer, and those of its own copy) get a scope of
// their own, opened only for a view not met before, and a view whose buffer
// the engine would have to make (inline, but as long as `scratch` or
// longer) is left to the regular path (`regular_path_needed`).
struct ViewBytes {
  const void* data = nullptr;
  size_t length = 0;
  bool present = false;
  bool regular_path_needed = false;
  alignas(16) unsigned char scratch[128];

  ViewBytes(v8::Local<v8::Value> value, bool accept_array_buffer, bool fast_path = false) {
    if (const KnownView* seen = known(value)) {
      data = seen->data;
      length = seen->length;
      present = true;
    } else if (value->IsArrayBufferView()) {
      if (fast_path) {
        v8::HandleScope scope(v8::Isolate::GetCurrent());
        read_view(value, true);
      } else {
        read_view(value, false);
      }
    } else if (accept_array_buffer && value->IsArrayBuffer()) {
      whole_buffer(value.As<v8::ArrayBuffer>());
      present = true;
    }
  }

 private:
  void read_view(v8::Local<v8::Value> value, bool fast_path) {
    auto view = value.As<v8::ArrayBufferView>();
    if (!view->HasBuffer()) {
      if (given_inline_before(value)) {
        if (fast_path) {
          regular_path_needed = true;
          return;
        }
        v8::Local<v8::ArrayBuffer> buffer = view->Buffer();
        whole_buffer(buffer);
        remember(value, buffer, data, length);
        present = true;
        return;
      }
      size_t copied = view->CopyContents(scratch, sizeof(scratch));
      if (copied < sizeof(scratch)) {
        length = copied;
        data = scratch;
        note_inline(value);
      } else if (fast_path) {
        regular_path_needed = true;
        return;
      } else {
        whole_buffer(view->Buffer());
      }
    } else {
      v8::Local<v8::ArrayBuffer> buffer = view->Buffer();
      whole_buffer(buffer);
      remember(value, buffer, data, length);
    }
    present = true;
  }

  void whole_buffer(v8::Local<v8::ArrayBuffer> buffer) {
    data = vx::buffer_data(buffer);
    length = buffer->ByteLength();
  }
};

}  // namespace vx::views
