// The calls into the host utility class and what is built on them.
#pragma once

#include <jni.h>
#include <v8.h>

#include <string>

#include "host/entry_call.h"
#include "host/log.h"
#include "script/args.h"

namespace vx {

// A JNI local reference, deleted when it goes out of scope.
template <typename T>
class LocalRef {
 public:
  LocalRef() = default;
  explicit LocalRef(T ref) : ref_(ref) {}
  ~LocalRef() {
    if (ref_ != nullptr) jnienv->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  T ref_ = nullptr;
};

// The static method `name` of the host utility class, looked up anew. Null
// (with the failure logged and cleared) when the class lacks it.
jmethodID host_method(const char* name, const char* signature);

// Call after every host call: a Java exception that the host left pending is
// written to the log and cleared, so the next JNI call is safe. True when
// there was one; the caller then treats the answer as absent.
bool host_failed(const char* method);

// Java strings hold UTF-16, like the engine: texts cross whole, characters
// outside the Basic Multilingual Plane, NULs and lone surrogates included.
jstring java_string(v8::Isolate* isolate, v8::Local<v8::String> text);
// From UTF-8 (names the library itself holds); invalid bytes become U+FFFD.
jstring java_string(const char* utf8);
// An engine string of a Java string; empty for null.
v8::MaybeLocal<v8::String> engine_string(v8::Isolate* isolate, jstring text);

// A script argument by string conversion, kept as an engine string so that
// it can go to Java whole and to the log as UTF-8. Empty when ToString threw.
class TextArg {
 public:
  TextArg(const Args& args, int i);
  explicit operator bool() const { return !text_.IsEmpty(); }
  v8::Local<v8::String> value() const { return text_; }
  jstring to_java() const { return java_string(isolate_, text_); }

 private:
  v8::Isolate* isolate_;
  v8::Local<v8::String> text_;
};

// A host method that takes one text, looked up, with the text made into a
// Java string. False when either cannot be had: then no call is to be made.
class TextHostCall {
 public:
  TextHostCall(const char* name, const char* signature, const TextArg& text)
      : method_(host_method(name, signature)), text_(method_ != nullptr ? text.to_java() : nullptr) {}
  explicit operator bool() const { return method_ != nullptr && text_; }
  jmethodID method() const { return method_; }
  jstring text() const { return text_.get(); }

 private:
  jmethodID method_;
  LocalRef<jstring> text_;
};

// Reads a whole asset through the host into a NUL-terminated heap buffer
// owned by the caller; returns the byte count, 0 when nothing was read.
int readAsset(const char* name, char** out);

}  // namespace vx
