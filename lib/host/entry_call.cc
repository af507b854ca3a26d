#include "host/entry_call.h"

#include "host/log.h"

JNIEnv* jnienv = nullptr;
jclass utilsClass = nullptr;

namespace vx {

namespace {
constexpr const char kUtilsClassPath[] = "net/halvo/vornix/VornixUtils";
}  // namespace

EntryCall::EntryCall(JNIEnv* env, HostClass host_class) : looked_up_(host_class == HostClass::look_up) {
  jnienv = env;
  if (!looked_up_) return;
  utilsClass = env->FindClass(kUtilsClassPath);
  if (utilsClass == nullptr) {
    env->ExceptionClear();
    log("JNI: host class %s not found", kUtilsClassPath);
  }
}

EntryCall::~EntryCall() {
  if (!looked_up_) return;
  if (utilsClass != nullptr) jnienv->DeleteLocalRef(utilsClass);
  utilsClass = nullptr;
}

}  // namespace vx
