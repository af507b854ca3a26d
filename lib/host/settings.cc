/*
 * Gathers the engine's start-up settings from Java system properties, some with a device property
 * as fallback, into one process-wide record. Reading them needs an entry call in progress, because
 * it goes through that call's JNI environment; later callers get the stored record without
 * touching JNI. The remaining functions find the device's memory, set or measured, and turn a
 * memory size into a script heap size.
 */
#include "host/settings.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "host/entry_call.h"
#include "host/log.h"

namespace vx {

namespace {

EngineSettings& current() {
  // Never deleted, so references handed out stay valid even while the process exits.
  static EngineSettings& settings = *new EngineSettings();
  return settings;
}

// java.lang.System.getProperty(name), or "" when unset or unreadable.
std::string java_property(const char* name) {
  std::string value;
  JNIEnv* env = jnienv;
  if (env == nullptr) return value;
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) {
    env->ExceptionClear();
    return value;
  }
  jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
  jstring key = get != nullptr ? env->NewStringUTF(name) : nullptr;
  jobject answer = key != nullptr ? env->CallStaticObjectMethod(system, get, key) : nullptr;
  // Covers a failed method lookup, a failed key string and a throwing getProperty alike; the
  // exception has to be cleared before further JNI calls are made.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    answer = nullptr;
  }
  if (answer != nullptr) {
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(answer), nullptr);
    if (chars != nullptr) {
      value = chars;
      env->ReleaseStringUTFChars(static_cast<jstring>(answer), chars);
    } else {
      env->ExceptionClear();
    }
    env->DeleteLocalRef(answer);
  }
  if (key != nullptr) env->DeleteLocalRef(key);
  env->DeleteLocalRef(system);
  return value;
}

// A debug system property of the device ("" elsewhere). The C library has
// the reader; it is looked up at run time, so the library links the same
// against every C library.
std::string device_property(const char* name) {
#ifdef __ANDROID__
  using Getter = int (*)(const char*, char*);
  static Getter getter = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "__system_property_get"));
  if (getter == nullptr) return std::string();
  char value[92] = {0};  // the longest value the device keeps, with its NUL
  if (getter(name, value) <= 0) return std::string();
  return std::string(value);
#else
  (void)name;
  return std::string();
#endif
}

// An empty Java value counts as unset, so it cannot blank out a device property.
std::string either(const char* java_name, const char* device_name) {
  std::string value = java_property(java_name);
  return value.empty() && device_name != nullptr ? device_property(device_name) : value;
}

}  // namespace

EngineSettings read_engine_settings() {
  EngineSettings& settings = current();
  settings.js_flags = either("vornix.jsFlags", "debug.vornix.js_flags");
  settings.inspect = either("vornix.inspect", "debug.vornix.inspect");
  std::string memory = either("vornix.deviceMemory", nullptr);
  if (!memory.empty()) {
    char* end = nullptr;
    unsigned long long megabytes = strtoull(memory.c_str(), &end, 10);
    // "2048" gives 2048 << 20 = 2147483648 bytes; "2048MB" is refused because parsing stops at the
    // M. The bound of 2^24 megabytes keeps the shifted result within 2^44. A refused value leaves
    // the field as it was.
    if (end != memory.c_str() && *end == '\0' && megabytes > 0 && megabytes <= (1ull << 24)) {
      settings.device_memory = static_cast<uint64_t>(megabytes) << 20;
    } else {
      log("JS: device memory '%s' ignored (a whole number of megabytes wanted)", memory.c_str());
    }
  }
  std::string limit = either("vornix.callLimit", nullptr);
  if (!limit.empty()) {
    char* end = nullptr;
    double seconds = strtod(limit.c_str(), &end);
    // strtod also accepts "nan" and "inf"; both fail this range test.
    if (end != limit.c_str() && *end == '\0' && seconds >= 0 && seconds <= 86400) {
      settings.call_limit = seconds;
    } else {
      log("JS: call limit '%s' ignored (seconds from 0 to 86400 wanted)", limit.c_str());
    }
  }
  return settings;
}

const EngineSettings& engine_settings() { return current(); }

uint64_t device_memory_to_size_for() {
  if (current().device_memory > 0) return current().device_memory;
#ifdef __ANDROID__
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  // Widened before multiplying: 1048576 pages of 4096 bytes make 4 GB, too much for a 32-bit long.
  if (pages > 0 && page_size > 0) return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
#endif
  return 0;
}

// 2 GB gives 512 MB; 256 MB is raised from 64 to 128 MB; 8 GB is cut from 2 GB to 1 GB. A memory
// of 0 also yields 128 MB.
uint64_t script_heap_for(uint64_t memory) {
  constexpr uint64_t kMegabyte = 1ull << 20;
  uint64_t heap = memory / 4;
  if (heap < 128 * kMegabyte) heap = 128 * kMegabyte;
  if (heap > 1024 * kMegabyte) heap = 1024 * kMegabyte;
  return heap;
}

}  // namespace vx
