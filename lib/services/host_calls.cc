#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/services.h"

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

jmethodID host_method(const char* name, const char* signature) {
  if (jnienv == nullptr || utilsClass == nullptr) return nullptr;
  jmethodID method = jnienv->GetStaticMethodID(utilsClass, name, signature);
  if (host_failed(name)) return nullptr;
  return method;
}

jstring java_string(v8::Isolate* isolate, v8::Local<v8::String> text) {
  int length = text->Length();
  uint16_t small[256];
  std::vector<uint16_t> large;
  uint16_t* units = small;
  if (length > static_cast<int>(sizeof(small) / sizeof(small[0]))) {
    large.resize(length);
    units = large.data();
  }
  text->Write(isolate, units, 0, length, v8::String::NO_NULL_TERMINATION);
  jstring result = jnienv->NewString(reinterpret_cast<const jchar*>(units), length);
  if (host_failed("NewString")) return nullptr;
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
  if (host_failed("NewString")) return nullptr;
  return result;
}

v8::MaybeLocal<v8::String> engine_string(v8::Isolate* isolate, jstring text) {
  if (text == nullptr) return {};
  jsize length = jnienv->GetStringLength(text);
  const jchar* chars = jnienv->GetStringChars(text, nullptr);
  if (chars == nullptr) {
    host_failed("GetStringChars");
    return {};
  }
  v8::MaybeLocal<v8::String> result =
      v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(chars), v8::NewStringType::kNormal, length);
  jnienv->ReleaseStringChars(text, chars);
  return result;
}

TextArg::TextArg(const Args& args, int i) : isolate_(args.GetIsolate()) {
  if (!string_of_argument(isolate_, args[i]).ToLocal(&text_)) text_.Clear();
}

}  // namespace vx
