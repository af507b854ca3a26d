// The controller table: written by controller reports, read by scripts.
#include <cstring>

#include "host/controllers.h"
#include "host/entry_call.h"
#include "script/natives.h"

float gamepadvalues[vx::kControllers * vx::kControllerValues] = {};

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onControllerEvent(JNIEnv* env, jobject, jint index, jboolean connected,
                                                                 jbooleanArray buttons, jfloatArray axes) {
  vx::EntryCall call(env, vx::EntryCall::HostClass::not_needed);
  // A controller the table has no record for changes nothing.
  if (index < 0 || index >= vx::kControllers) return;
  // Records lie back to back, 24 floats each: index 2 starts at float 48.
  float* record = gamepadvalues + index * vx::kControllerValues;
  record[vx::kConnectedValue] = connected ? 1.0f : 0.0f;
  // A disconnect clears the flag alone: buttons and axes keep their last reported values, so a
  // reader has to look at the flag first.
  if (!connected) return;
  // Only what fits the record is copied: 17 buttons, 6 axes.
  if (buttons != nullptr) {
    jsize count = env->GetArrayLength(buttons);
    // The cap also keeps the region copy inside `states`. An array shorter than 17 leaves the
    // record's remaining buttons as they were.
    if (count > vx::kButtons) count = vx::kButtons;
    jboolean states[vx::kButtons];
    env->GetBooleanArrayRegion(buttons, 0, count, states);
    for (jsize i = 0; i < count; ++i) record[vx::kFirstButtonValue + i] = states[i] ? 1.0f : 0.0f;
  }
  if (axes != nullptr) {
    jsize count = env->GetArrayLength(axes);
    if (count > vx::kAxes) count = vx::kAxes;
    env->GetFloatArrayRegion(axes, 0, count, record + vx::kFirstAxisValue);
  }
}

void __utils_getGamepadValues(const vx::Args& args) {
  vx::Bytes target = vx::view_buffer_contents(args[0]);
  if (!target.present || target.data == nullptr) return;
  // The copy starts at byte 0 of the whole buffer, wherever the view on it begins. A 96-byte
  // buffer gets controller 0's record alone; in a longer one, bytes past 384 stay untouched.
  size_t length = target.length < sizeof(gamepadvalues) ? target.length : sizeof(gamepadvalues);
  memcpy(target.data, gamepadvalues, length);
}
