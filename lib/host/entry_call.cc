#include "host/entry_call.h"

#include "host/log.h"
#include "script/watch.h"

JNIEnv* jnienv = nullptr;
jclass utilsClass = nullptr;

namespace vx {

namespace {
constexpr const char kUtilsClassPath[] = "net/halvo/vornix/VornixUtils";

// The class the last entry calls found, held weakly: it neither keeps the
// class loaded nor outlives it (a weak reference to an unloaded class
// compares unequal to every live one).
jweak known_class = nullptr;
uint32_t generation = 0;

void note_host_class(JNIEnv* env, jclass found) {
  if (known_class != nullptr && env->IsSameObject(known_class, found)) return;
  if (known_class != nullptr) env->DeleteWeakGlobalRef(known_class);
  known_class = env->NewWeakGlobalRef(found);
  ++generation;
}
}  // namespace

uint32_t host_class_generation() { return generation; }

EntryCall::EntryCall(JNIEnv* env, HostClass host_class) : looked_up_(host_class == HostClass::look_up) {
  watched_call_begins();
  jnienv = env;
  if (!looked_up_) return;
  utilsClass = env->FindClass(kUtilsClassPath);
  if (utilsClass == nullptr) {
    env->ExceptionClear();
    log("JNI: host class %s not found", kUtilsClassPath);
    return;
  }
  note_host_class(env, utilsClass);
}

EntryCall::~EntryCall() {
  watched_call_ends();
  if (!looked_up_) return;
  if (utilsClass != nullptr) jnienv->DeleteLocalRef(utilsClass);
  utilsClass = nullptr;
}

}  // namespace vx
