// Touch reports become calls of the bootstrap's callbacks.
#include <cmath>

#include "host/app.h"
#include "host/entry_call.h"
#include "script/js.h"

namespace {

// Truncation toward zero into the signed 32-bit range; NaN gives 0.
int32_t touch_coordinate(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

// One touch report: the entry call, the engine entered, and the three
// engine integers that every callback of the report shares.
struct TouchReport {
  TouchReport(JNIEnv* env, jint pointer, jdouble x, jdouble y)
      : call(env), isolate_scope(js->isolate), handle_scope(js->isolate) {
    values[0] = v8::Integer::New(js->isolate, pointer);
    values[1] = v8::Integer::New(js->isolate, touch_coordinate(x));
    values[2] = v8::Integer::New(js->isolate, touch_coordinate(y));
  }
  vx::EntryCall call;
  v8::Isolate::Scope isolate_scope;
  v8::HandleScope handle_scope;
  v8::Local<v8::Value> values[3];
};

}  // namespace

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onTouchEvent(JNIEnv* env, jobject, jint pointer, jdouble x, jdouble y,
                                                            jboolean down, jboolean up) {
  if (!app_was_inited) return;
  TouchReport report(env, pointer, x, y);
  js->callFunction("_mouseMoveCallback", 3, report.values);
  if (down) js->callFunction("_mouseDownCallback", 1, report.values);
  if (up) js->callFunction("_mouseUpCallback", 1, report.values);
}

VX_EXPORT void Java_net_halvo_vornix_VornixLib_onMultitouchCoordinates(JNIEnv* env, jobject, jint pointer, jdouble x,
                                                                       jdouble y) {
  if (!app_was_inited) return;
  TouchReport report(env, pointer, x, y);
  js->callFunction("_touchCoordinatesCallback", 3, report.values);
}
