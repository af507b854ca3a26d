// alert, console, localStorage, _app and _audio.
//
// When a text argument has no string form (its toString threw), the host is
// not called and the exception reaches the script.
#include "script/natives.h"
#include "services/services.h"

using vx::Args;
using vx::LocalRef;
using vx::TextArg;

namespace {

// A void host method taking one text: log, storeRemove, vibrate, execute.
void call_with_text(const char* method, const TextArg& text) {
  vx::TextHostCall call(method, "(Ljava/lang/String;)V", text);
  if (!call) return;
  jnienv->CallStaticVoidMethod(utilsClass, call.method(), call.text());
  vx::host_failed(method);
}

}  // namespace

void __alert(const Args& args) {
  vx::log("__alert");
  vx::Utf8Arg message(args, 0);  // converted for its effects only
}

void __console_log(const Args& args) {
  TextArg text(args, 0);
  if (!text) return;
  vx::Utf8Arg utf8(args.GetIsolate(), text.value());
  vx::log("JS.console: %s", utf8.get() != nullptr ? utf8.get() : "");
  call_with_text("log", text);
}

void __localStorage_getItem(const Args& args) {
  TextArg key(args, 0);
  if (!key) return;
  vx::TextHostCall call("storeGetString", "(Ljava/lang/String;)Ljava/lang/String;", key);
  if (!call) return;
  LocalRef<jstring> answer(static_cast<jstring>(jnienv->CallStaticObjectMethod(utilsClass, call.method(), call.text())));
  if (vx::host_failed("storeGetString") || !answer) return;
  v8::Local<v8::String> value;
  if (vx::engine_string(args.GetIsolate(), answer.get()).ToLocal(&value)) args.GetReturnValue().Set(value);
}

void __localStorage_setItem(const Args& args) {
  TextArg key(args, 0);
  if (!key) return;
  TextArg value(args, 1);
  if (!value) return;
  jmethodID id = vx::host_method("storeSetString", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (id == nullptr) return;
  LocalRef<jstring> java_key(key.to_java());
  LocalRef<jstring> java_value(value.to_java());
  if (!java_key || !java_value) return;
  jnienv->CallStaticVoidMethod(utilsClass, id, java_key.get(), java_value.get());
  vx::host_failed("storeSetString");
}

void __localStorage_removeItem(const Args& args) {
  TextArg key(args, 0);
  if (key) call_with_text("storeRemove", key);
}

void __app_vibrate(const Args& args) {
  vx::log("__vibrate");
  TextArg text(args, 0);
  if (text) call_with_text("vibrate", text);
}

void __app_execute(const Args& args) {
  vx::log("__execute");
  TextArg text(args, 0);
  if (text) call_with_text("execute", text);
}

void __audio_handle(const Args& args) {
  int32_t id = static_cast<int32_t>(vx::uint32_arg(args, 0));
  TextArg path(args, 1);
  uint8_t flag = vx::flag_arg(args, 2);
  int32_t value = static_cast<int32_t>(vx::uint32_arg(args, 3));
  if (!path) return;
  jmethodID method = vx::host_method("handleAudio", "(ILjava/lang/String;ZI)V");
  if (method == nullptr) return;
  LocalRef<jstring> java_path(path.to_java());
  if (!java_path) return;
  jnienv->CallStaticVoidMethod(utilsClass, method, static_cast<jint>(id), java_path.get(),
                               static_cast<jboolean>(flag != 0), static_cast<jint>(value));
  vx::host_failed("handleAudio");
}
