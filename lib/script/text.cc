// _utils.decodeUTF8 and _utils.encodeUTF8: the engine's own conversions
// between strings and UTF-8 bytes, in one pass over the text and with no
// copy beyond the result.
#include <climits>
#include <cstring>

#include "script/engine_versions.h"
#include "script/natives.h"

namespace {

// The bytes of an ArrayBuffer or of a view's own range; none for anything
// else (and for a detached buffer).
struct ByteRange {
  const char* data = nullptr;
  size_t length = 0;
  bool present = false;
};

ByteRange bytes_of(v8::Local<v8::Value> value) {
  ByteRange range;
  if (value->IsArrayBuffer()) {
    v8::Local<v8::ArrayBuffer> buffer = value.As<v8::ArrayBuffer>();
    range.data = static_cast<const char*>(vx::buffer_data(buffer));
    range.length = buffer->ByteLength();
    range.present = true;
  } else if (value->IsArrayBufferView()) {
    v8::Local<v8::ArrayBufferView> view = value.As<v8::ArrayBufferView>();
    range.data = reinterpret_cast<const char*>(vx::view_data(view));
    range.length = view->ByteLength();
    range.present = true;
  }
  if (range.data == nullptr) range.length = 0;
  return range;
}

}  // namespace

// _utils.decodeUTF8(bytes): the text of an ArrayBuffer or view as UTF-8,
// each ill-formed sequence read as U+FFFD as the Encoding Standard says
// (zero bytes are characters like any other); the empty string for
// anything that holds no bytes. Undefined when the text is longer than the
// engine's longest string.
void __utils_decodeUTF8(const vx::Args& args) {
  ByteRange range = bytes_of(args[0]);
  if (range.length == 0) {
    args.GetReturnValue().SetEmptyString();
    return;
  }
  if (range.length > static_cast<size_t>(INT_MAX)) return;
  v8::Local<v8::String> text;
  if (!v8::String::NewFromUtf8(args.GetIsolate(), range.data, v8::NewStringType::kNormal,
                               static_cast<int>(range.length))
           .ToLocal(&text))
    return;
  args.GetReturnValue().Set(text);
}

// _utils.encodeUTF8(text): the string conversion of the argument as UTF-8 in
// a new ArrayBuffer, a lone surrogate written as U+FFFD.
void __utils_encodeUTF8(const vx::Args& args) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::String> text;
  if (!vx::string_of_argument(isolate, args[0]).ToLocal(&text)) return;
  int length = text->Utf8Length(isolate);
  v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(isolate, static_cast<size_t>(length));
  if (length > 0) {
    void* data = vx::buffer_data(buffer);
    if (data == nullptr) return;
    text->WriteUtf8(isolate, static_cast<char*>(data), length, nullptr,
                    v8::String::NO_NULL_TERMINATION | v8::String::REPLACE_INVALID_UTF8);
  }
  args.GetReturnValue().Set(buffer);
}
