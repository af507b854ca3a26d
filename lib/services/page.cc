// alert, console, localStorage, _app and _audio.
//
// When a text argument has no string form (its toString threw), the host is
// not called and the exception reaches the script.
#include <cstring>

#include "script/debugger.h"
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

// While a debugger is on, each console line goes to its console too, with
// the stack of the game's call: the page's "warning: " and "error: " lines as
// warnings and errors.
void show_in_debugger(const char* line) {
  if (!vx::inspector_on() || line == nullptr) return;
  static const struct {
    const char* prefix;
    const char* level;
  } levels[] = {{"warning: ", "warning"}, {"error: ", "error"}};
  for (const auto& level : levels) {
    size_t n = strlen(level.prefix);
    if (strncmp(line, level.prefix, n) == 0) {
      vx::inspector_console(level.level, line + n);
      return;
    }
  }
  vx::inspector_console("log", line);
}

}  // namespace

void __console_log(const Args& args) {
  TextArg text(args, 0);
  if (!text) return;
  vx::Utf8Arg utf8(args.GetIsolate(), text.value());
  vx::log("JS.console: %s", utf8.get() != nullptr ? utf8.get() : "");
  vx::call_host_with_text<HostMethod::log>(text);
  show_in_debugger(utf8.get());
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
