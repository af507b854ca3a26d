#include <cstdlib>
#include <cstring>

#include "services/services.h"

namespace vx {

int readAsset(const char* name, char** out) {
  log("readAsset %s", name);
  int count = 0;
  char* buffer = nullptr;
  LocalRef<jstring> java_name(java_string(name));
  LocalRef<jbyteArray> bytes = call_host<HostMethod::readAsset>(java_name.get());
  if (bytes) {
    jsize length = jnienv->GetArrayLength(bytes.get());
    buffer = static_cast<char*>(calloc(static_cast<size_t>(length) + 1, 1));
    if (buffer != nullptr) {
      // Copies straight from the Java array: nothing to release after.
      jnienv->GetByteArrayRegion(bytes.get(), 0, length, reinterpret_cast<jbyte*>(buffer));
      count = length;
    } else {
      log("readAsset %s: no memory for %d bytes", name, static_cast<int>(length));
    }
  }
  // The buffer and the count always agree: an empty text for nothing read.
  if (buffer == nullptr) buffer = static_cast<char*>(calloc(1, 1));
  *out = buffer;
  return count;
}

}  // namespace vx
