// alert, console, localStorage, _app and _audio.
//
// When a text argument has no string form (its toString threw), the host is
// not called and the exception reaches the script.
#include <cstring>

#include "script/inspector.h"
#include "script/natives.h"
#include "services/services.h"

using vx::Args;
using vx::HostMethod;
using vx::LocalRef;
using vx::TextArg;

void __alert(const Args& args) {
  vx::log("__alert");
  vx::Utf8Arg message(args, 0);  // converted for its effects only
}

namespace {

// While a debugger is on, each console line goes to the engine's console
// too, which the inspector shows with the script's stack: the page's
// "warning: " and "error: " lines as warnings and errors.
void show_in_debugger(v8::Isolate* isolate, v8::Local<v8::String> text) {
  v8::Local<v8::Object> console = vx::inspector_console(isolate);
  if (console.IsEmpty()) return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const char* method = "log";
  v8::Local<v8::String> shown = text;
  static const struct {
    const char* prefix;
    const char* method;
  } levels[] = {{"warning: ", "warn"}, {"error: ", "error"}};
  v8::String::Utf8Value head(isolate, text);
  for (const auto& level : levels) {
    size_t n = strlen(level.prefix);
    if (*head != nullptr && static_cast<size_t>(head.length()) >= n && strncmp(*head, level.prefix, n) == 0) {
      method = level.method;
      v8::Local<v8::String> rest;
      if (v8::String::NewFromUtf8(isolate, *head + n, v8::NewStringType::kNormal, head.length() - static_cast<int>(n))
              .ToLocal(&rest))
        shown = rest;
      break;
    }
  }
  v8::TryCatch quiet(isolate);  // the debugger's view is no part of the page
  v8::Local<v8::Value> function;
  v8::Local<v8::String> key;
  if (!v8::String::NewFromUtf8(isolate, method).ToLocal(&key) || !console->Get(context, key).ToLocal(&function) ||
      !function->IsFunction())
    return;
  v8::Local<v8::Value> argv[] = {shown};
  v8::Local<v8::Value> ignored;
  if (!function.As<v8::Function>()->Call(context, console, 1, argv).ToLocal(&ignored)) return;
}

}  // namespace

void __console_log(const Args& args) {
  TextArg text(args, 0);
  if (!text) return;
  vx::Utf8Arg utf8(args.GetIsolate(), text.value());
  vx::log("JS.console: %s", utf8.get() != nullptr ? utf8.get() : "");
  vx::call_host_with_text<HostMethod::log>(text);
  show_in_debugger(args.GetIsolate(), text.value());
}

void __localStorage_getItem(const Args& args) {
  TextArg key(args, 0);
  if (!key) return;
  LocalRef<jstring> answer = vx::call_host_with_text<HostMethod::storeGetString>(key);
  if (!answer) return;
  v8::Local<v8::String> value;
  if (vx::engine_string(args.GetIsolate(), answer.get()).ToLocal(&value)) args.GetReturnValue().Set(value);
}

void __localStorage_setItem(const Args& args) {
  TextArg key(args, 0);
  if (!key) return;
  TextArg value(args, 1);
  if (!value) return;
  LocalRef<jstring> java_key = key.to_java();
  LocalRef<jstring> java_value = value.to_java();
  if (!java_key || !java_value) return;
  vx::call_host<HostMethod::storeSetString>(java_key.get(), java_value.get());
}

void __localStorage_removeItem(const Args& args) { vx::forward_text<HostMethod::storeRemove>(args); }

void __app_vibrate(const Args& args) {
  vx::log("__vibrate");
  vx::forward_text<HostMethod::vibrate>(args);
}

void __app_execute(const Args& args) {
  vx::log("__execute");
  vx::forward_text<HostMethod::execute>(args);
}

// The four values go to the host as they are converted; what they mean
// (the player's audio reads a channel, a sound name, a loop flag and a
// command) is the host's business.
void __audio_handle(const Args& args) {
  jint channel = vx::int32_arg(args, 0);
  TextArg name(args, 1);
  jboolean loop = vx::flag_arg(args, 2) != 0 ? JNI_TRUE : JNI_FALSE;
  jint command = vx::int32_arg(args, 3);
  if (!name) return;
  LocalRef<jstring> java_name = name.to_java();
  if (!java_name) return;
  vx::call_host<HostMethod::handleAudio>(channel, java_name.get(), loop, command);
}
