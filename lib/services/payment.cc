// _paymentSystem: plain pass-throughs to the host's payment methods.
#include "script/natives.h"
#include "services/services.h"

using vx::Args;
using vx::HostMethod;
using vx::LocalRef;
using vx::TextArg;

void __paymentSystem_init(const Args& args) {
  vx::log("__paymentSystem_init");
  vx::forward_text<HostMethod::paymentInit>(args);
}

void __paymentSystem_getType(const Args& args) {
  vx::log("__paymentSystem_getType");
  LocalRef<jstring> answer = vx::call_host<HostMethod::paymentGetType>();
  // A null answer and a host that threw look the same here: the return value stays unset, so the
  // script gets undefined, not an empty string.
  if (!answer) return;
  v8::Local<v8::String> type;
  if (vx::engine_string(args.GetIsolate(), answer.get()).ToLocal(&type)) args.GetReturnValue().Set(type);
}

void __paymentSystem_exit(const Args&) { vx::call_host<HostMethod::paymentExit>(); }

void __paymentSystem_requestPayment(const Args& args) {
  vx::log("__paymentSystem_requestPayment");
  TextArg text(args, 0);
  // Without a text the host is never asked, and the script gets the exception of its own toString
  // instead of false.
  if (!text) return;
  // A host that threw gave no answer: the payment is not approved.
  jboolean approved = vx::call_host_with_text<HostMethod::paymentRequestPayment>(text);
  vx::set_boolean(args, approved != JNI_FALSE);
}

void __paymentSystem_checkReceipt(const Args& args) {
  TextArg text(args, 0);
  if (!text) return;
  // Gives 0 also when the host method is missing or threw, or no Java string could be made; the
  // script cannot tell these from a host answer of 0.
  vx::set_integer(args, vx::call_host_with_text<HostMethod::paymentCheckReceipt>(text));
}
