// The JNI state of the entry call in progress. Every call into Java reads it;
// only EntryCall writes it.
#pragma once

#include <jni.h>

#include <cstdint>

// The JNI functions Java calls (JNI_OnLoad and the native methods of
// net.halvo.vornix.VornixLib): exported under their unmangled names.
#define VX_EXPORT extern "C" __attribute__((visibility("default")))

// The environment of the entry call in progress (the render thread's).
extern JNIEnv* jnienv;
// The host utility class net.halvo.vornix.VornixUtils as this entry call
// found it: a local reference, null outside the entry call.
extern jclass utilsClass;

namespace vx {

// An entry call from Java, for its whole length: stores the environment and,
// for every entry call that may call into Java, looks the host class up
// (FindClass, anew on each call) and deletes that local reference when the
// call ends, so that frames do not pile up local references.
class EntryCall {
 public:
  enum class HostClass { look_up, not_needed };
  explicit EntryCall(JNIEnv* env, HostClass host_class = HostClass::look_up);
  ~EntryCall();
  EntryCall(const EntryCall&) = delete;
  EntryCall& operator=(const EntryCall&) = delete;

 private:
  bool looked_up_;
};

// Changes whenever an entry call finds a host class other than the one
// before (a class loaded anew): what was looked up on the old class, such as
// method IDs, is to be looked up again. 0 before any class was found.
uint32_t host_class_generation();

}  // namespace vx
