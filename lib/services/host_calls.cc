#include "services/host_calls.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/log.h"

namespace vx {

bool host_failed(const char* method) {
  if (!jnienv->ExceptionCheck()) return false;
  jthrowable thrown = jnienv->ExceptionOccurred();
  jnienv->ExceptionClear();
  std::string text = "(no description)";
  jclass throwable_class = jnienv->FindClass("java/lang/Throwable");
  if (throwable_class != nullptr) {
    jmethodID to_string = jnienv->GetMethodID(throwable_class, "toString", "()Ljava/lang/String;");
    if (to_string != nullptr) {
      auto description = static_cast<jstring>(jnienv->CallObjectMethod(thrown, to_string));
      if (!jnienv->ExceptionCheck() && description != nullptr) {
        const char* chars = jnienv->GetStringUTFChars(description, nullptr);
        if (chars != nullptr) {
          text = chars;
          jnienv->ReleaseStringUTFChars(description, chars);
        }
      }
      jnienv->ExceptionClear();
      if (description != nullptr) jnienv->DeleteLocalRef(description);
    }
    jnienv->DeleteLocalRef(throwable_class);
  }
  jnienv->ExceptionClear();
  jnienv->DeleteLocalRef(thrown);
  log("Host method %s threw: %s", method, text.c_str());
  return true;
}

jmethodID host_method_id(HostMethod method) {
  // A method ID stays valid while its class is loaded: each is looked up
  // once, on the class entry calls find, and again only when they find
  // another. A required method the class lacks is looked up (and logged)
  // each time; an optional one is looked up once per class, and its absence
  // is remembered without a word (a host without it is no fault).
  static jmethodID ids[kHostMethodCount] = {};
  static bool absent[kHostMethodCount] = {};
  static uint32_t ids_generation = 0;
  if (jnienv == nullptr || utilsClass == nullptr) return nullptr;
  if (ids_generation != host_class_generation()) {
    for (jmethodID& id : ids) id = nullptr;
    for (bool& lacking : absent) lacking = false;
    ids_generation = host_class_generation();
  }
  const size_t index = static_cast<size_t>(method);
  jmethodID& id = ids[index];
  if (id != nullptr) return id;
  if (absent[index]) return nullptr;
  const HostMethodRow& row = row_of(method);
  jmethodID found = jnienv->GetStaticMethodID(utilsClass, row.name, row.signature);
  if (row.optional) {
    if (jnienv->ExceptionCheck()) jnienv->ExceptionClear();
    if (found == nullptr) absent[index] = true;
    id = found;
    return id;
  }
  if (host_failed(row.name)) return nullptr;
  id = found;
  return id;
}

bool host_has(HostMethod method) { return host_method_id(method) != nullptr; }

namespace {

// Room for a text's UTF-16 units while it crosses: on the stack for short
// texts, else from the heap (null when the heap has none).
class Utf16Buffer {
 public:
  explicit Utf16Buffer(size_t length)
      : units_(length <= kInline ? inline_ : static_cast<uint16_t*>(malloc(length * sizeof(uint16_t)))) {}
  ~Utf16Buffer() {
    if (units_ != inline_) free(units_);
  }
  Utf16Buffer(const Utf16Buffer&) = delete;
  Utf16Buffer& operator=(const Utf16Buffer&) = delete;
  uint16_t* units() const { return units_; }
  jchar* java_units() const { return reinterpret_cast<jchar*>(units_); }

 private:
  static constexpr size_t kInline = 256;
  uint16_t inline_[kInline];
  uint16_t* units_;
};

}  // namespace

// Each way a text is copied once by the library, into the buffer, and once
// by the receiving side (the JVM or the engine) into its own string.
jstring java_string(v8::Isolate* isolate, v8::Local<v8::String> text) {
  int length = text->Length();
  Utf16Buffer buffer(static_cast<size_t>(length));
  if (buffer.units() == nullptr) {
    log("NewString: no memory for a text of %d units", length);
    return nullptr;
  }
  text->Write(isolate, buffer.units(), 0, length, v8::String::NO_NULL_TERMINATION);
  jstring result = jnienv->NewString(buffer.java_units(), length);
  // Only a string that cannot be had leaves an exception, and then no string.
  if (result == nullptr) host_failed("NewString");
  return result;
}

// UTF-8 to UTF-16, each invalid byte giving U+FFFD.
static void utf8_to_utf16(const unsigned char* s, size_t n, std::vector<jchar>& out) {
  size_t i = 0;
  while (i < n) {
    unsigned c = s[i];
    unsigned cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if (c >= 0xC2 && c < 0xE0 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if (c >= 0xE0 && c < 0xF0 && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
      if (cp < 0x800) cp = 0xFFFD;
    } else if (c >= 0xF0 && c < 0xF5 && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
               (s[i + 3] & 0xC0) == 0x80) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      out.push_back(static_cast<jchar>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<jchar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<jchar>(cp));
    }
    i += len;
  }
}

jstring java_string(const char* utf8) {
  std::vector<jchar> units;
  utf8_to_utf16(reinterpret_cast<const unsigned char*>(utf8), strlen(utf8), units);
  jstring result = jnienv->NewString(units.data(), static_cast<jsize>(units.size()));
  if (result == nullptr) host_failed("NewString");
  return result;
}

v8::MaybeLocal<v8::String> engine_string(v8::Isolate* isolate, jstring text) {
  if (text == nullptr) return {};
  jsize length = jnienv->GetStringLength(text);
  Utf16Buffer buffer(static_cast<size_t>(length));
  if (buffer.units() == nullptr) return {};
  jnienv->GetStringRegion(text, 0, length, buffer.java_units());
  return v8::String::NewFromTwoByte(isolate, buffer.units(), v8::NewStringType::kNormal, length);
}

TextArg::TextArg(const Args& args, int i) : isolate_(args.GetIsolate()) {
  if (!string_of_argument(isolate_, args[i]).ToLocal(&text_)) text_.Clear();
}

}  // namespace vx
