// Process-wide state shared by the entry points and the native functions.
// Written and read only on the render thread that makes the entry calls.
#pragma once

#include <jni.h>

#include <cstdint>

class JS;

extern char m_file[64];            // start-up statement, NUL-terminated
extern JNIEnv* jnienv;             // environment of the entry call in progress
extern jclass utilsClass;          // host utility class, a local reference
extern JS* js;                     // the engine host, made by the first surface report
extern int32_t screenwidth;
extern int32_t screenheight;
extern uint8_t app_was_inited;     // set once the boot has run
extern float gamepadvalues[96];    // 4 controllers of 24 values

namespace vx {
constexpr int kControllers = 4;
constexpr int kControllerValues = 24;
constexpr int kButtons = 17;
constexpr int kAxes = 6;
constexpr const char* kUtilsClassPath = "net/halvo/vornix/VornixUtils";
}  // namespace vx

namespace vx {
// An entry call from Java: stores the environment and looks the host class
// up for every call into Java made meanwhile; the class reference is
// released when the entry call ends.
class EntryCall {
 public:
  explicit EntryCall(JNIEnv* env);
  ~EntryCall();
  EntryCall(const EntryCall&) = delete;
  EntryCall& operator=(const EntryCall&) = delete;
};

// One line in the Android log: info priority, tag "Quillet".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace vx
