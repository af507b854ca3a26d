// _paymentSystem: plain pass-throughs to the host's payment methods.
#include "script/natives.h"
#include "services/services.h"

using vx::Args;
using vx::LocalRef;
using vx::TextArg;

void __paymentSystem_init(const Args& args) {
  vx::log("__paymentSystem_init");
  TextArg text(args, 0);
  if (!text) return;
  vx::TextHostCall call("paymentInit", "(Ljava/lang/String;)V", text);
  if (!call) return;
  jnienv->CallStaticVoidMethod(utilsClass, call.method(), call.text());
  vx::host_failed("paymentInit");
}

void __paymentSystem_getType(const Args& args) {
  vx::log("__paymentSystem_getType");
  jmethodID id = vx::host_method("paymentGetType", "()Ljava/lang/String;");
  if (id == nullptr) return;
  LocalRef<jstring> answer(static_cast<jstring>(jnienv->CallStaticObjectMethod(utilsClass, id)));
  if (vx::host_failed("paymentGetType") || !answer) return;
  v8::Local<v8::String> type;
  if (vx::engine_string(args.GetIsolate(), answer.get()).ToLocal(&type)) args.GetReturnValue().Set(type);
}

void __paymentSystem_exit(const Args&) {
  jmethodID id = vx::host_method("paymentExit", "()V");
  if (id == nullptr) return;
  jnienv->CallStaticVoidMethod(utilsClass, id);
  vx::host_failed("paymentExit");
}

void __paymentSystem_requestPayment(const Args& args) {
  vx::log("__paymentSystem_requestPayment");
  TextArg text(args, 0);
  if (!text) return;
  vx::TextHostCall call("paymentRequestPayment", "(Ljava/lang/String;)Z", text);
  if (!call) return;
  jboolean approved = jnienv->CallStaticBooleanMethod(utilsClass, call.method(), call.text());
  // A host that threw gave no answer: the payment is not approved.
  if (vx::host_failed("paymentRequestPayment")) approved = JNI_FALSE;
  vx::set_boolean(args, approved != JNI_FALSE);
}

void __paymentSystem_checkReceipt(const Args& args) {
  TextArg text(args, 0);
  if (!text) return;
  vx::TextHostCall call("paymentCheckReceipt", "(Ljava/lang/String;)I", text);
  if (!call) return;
  jint result = jnienv->CallStaticIntMethod(utilsClass, call.method(), call.text());
  if (vx::host_failed("paymentCheckReceipt")) result = 0;
  vx::set_integer(args, result);
}
