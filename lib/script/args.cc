/*
 * Turns script values into C++ numbers, UTF-8 text and raw bytes, and C++ results into script
 * values. Argument conversions that can run script code, such as an object's valueOf, go through
 * NativeCall::held. A failed number conversion yields a fallback, 0 for integers and NaN for
 * doubles. Text is measured first, then written into storage of that size.
 */
#include "script/args.h"

#include <cstdlib>

namespace vx {

NativeCall* NativeCall::current_ = nullptr;

namespace detail {

int32_t int32_general(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  return NativeCall::held(isolate, [&] { return v->Int32Value(isolate->GetCurrentContext()).FromMaybe(0); });
}

int64_t int64_general(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  return NativeCall::held(isolate, [&] { return v->IntegerValue(isolate->GetCurrentContext()).FromMaybe(0); });
}

double number_general(v8::Isolate* isolate, v8::Local<v8::Value> v) {
  return NativeCall::held(isolate, [&] {
    return v->NumberValue(isolate->GetCurrentContext()).FromMaybe(std::numeric_limits<double>::quiet_NaN());
  });
}

}  // namespace detail

v8::MaybeLocal<v8::String> string_of_argument(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsString()) return value.As<v8::String>();
  return NativeCall::held(isolate, [&] { return value->ToString(isolate->GetCurrentContext()); });
}

// The same conversion as string_of_argument, but made directly, without NativeCall::held.
v8::MaybeLocal<v8::String> to_string(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value->IsString()) return value.As<v8::String>();
  return value->ToString(isolate->GetCurrentContext());
}

// Lone surrogates are written as U+FFFD, and no terminator is added, so each writer below stores
// its own.
static constexpr int kUtf8Flags = v8::String::REPLACE_INVALID_UTF8 | v8::String::NO_NULL_TERMINATION;

Utf8Arg::Utf8Arg(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::Local<v8::String> s;
  if (!string_of_argument(isolate, value).ToLocal(&s)) return;
  // One byte per character when the string is one-byte ASCII-ish; the exact
  // UTF-8 length otherwise.
  size_t capacity = s->Utf8Length(isolate);
  // The strict comparison keeps one byte for the terminator: text of exactly sizeof(inline_) bytes
  // goes to the heap.
  char* out = capacity < sizeof(inline_) ? inline_ : static_cast<char*>(malloc(capacity + 1));
  if (out == nullptr) return;
  size_ = s->WriteUtf8(isolate, out, static_cast<int>(capacity), nullptr, kUtf8Flags);
  out[size_] = '\0';
  text_ = out;
}

Utf8Arg::~Utf8Arg() {
  if (text_ != inline_) free(text_);
}

// The caller owns the copy and releases it with free; null means the allocation failed.
char* utf8_dup(v8::Isolate* isolate, v8::Local<v8::String> s) {
  size_t capacity = s->Utf8Length(isolate);
  char* out = static_cast<char*>(malloc(capacity + 1));
  if (out == nullptr) return nullptr;
  size_t n = s->WriteUtf8(isolate, out, static_cast<int>(capacity), nullptr, kUtf8Flags);
  out[n] = '\0';
  return out;
}

// Describes the whole buffer behind the view: a 4-byte view at offset 8 of a 64-byte buffer gives
// 64 bytes from the buffer's start.
Bytes view_buffer_contents(v8::Local<v8::Value> value) {
  Bytes bytes;
  if (!value->IsArrayBufferView()) return bytes;
  v8::Local<v8::ArrayBuffer> buffer = value.As<v8::ArrayBufferView>()->Buffer();
  bytes.data = buffer_data(buffer);
  bytes.length = buffer->ByteLength();
  bytes.present = true;
  return bytes;
}

void set_string(const Args& args, const char* utf8) {
  v8::Local<v8::String> s;
  if (v8::String::NewFromUtf8(args.GetIsolate(), utf8).ToLocal(&s)) args.GetReturnValue().Set(s);
}

void set_int_pair(const Args& args, int32_t first, int32_t second) {
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Value> elements[2] = {v8::Integer::New(isolate, first), v8::Integer::New(isolate, second)};
  args.GetReturnValue().Set(v8::Array::New(isolate, elements, 2));
}

}  // namespace vx
