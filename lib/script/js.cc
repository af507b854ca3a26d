#include "script/js.h"

#include <libplatform/libplatform.h>
#include <pthread.h>

#include <cstring>
#include <memory>

#include "host/app.h"
#include "host/log.h"
#include "host/settings.h"
#include "script/args.h"
#include "script/debugger.h"
#include "script/modules.h"
#include "script/registration.h"
#include "script/report.h"
#include "script/stops.h"
#include "script/watch.h"

namespace {

// The engine needs a platform once per process before the first isolate; it
// lives as long as the process, like the isolate that uses it.
std::unique_ptr<v8::Platform>& engine_platform() {
  static std::unique_ptr<v8::Platform>& platform = *new std::unique_ptr<v8::Platform>();
  return platform;
}

void initialise_engine_once() {
  std::unique_ptr<v8::Platform>& platform = engine_platform();
  if (platform) return;
  // Optimised code calls the fast twins of native functions only with this
  // flag, which is off by default and counts only before the engine starts.
  v8::V8::SetFlagsFromString("--turbo-fast-api-calls");
  // Flags a developer asked for come after the library's own, so theirs win.
  const std::string& asked = vx::engine_settings().js_flags;
  if (!asked.empty()) {
    vx::log("JS: engine flags %s", asked.c_str());
    v8::V8::SetFlagsFromString(asked.c_str(), asked.size());
  }
  platform = v8::platform::NewDefaultPlatform();
  v8::V8::InitializePlatform(platform.get());
  vx::give_engine_its_snapshot();
  v8::V8::Initialize();
}

// True while run_engine_tasks runs the engine's tasks: the only time the
// engine hands script errors to the message listener (each task catches
// its own, verbosely); the library's services catch theirs silently.
bool running_engine_tasks = false;

void on_engine_task_message(v8::Local<v8::Message> message, v8::Local<v8::Value> exception) {
  if (!running_engine_tasks) return;
  vx::report_task_error(message->GetIsolate(), message, exception);
}

// A task may post another; past this many in one go the rest wait for the
// next call, so the call always ends.
constexpr int kMostTasksAtOnce = 1000;

}  // namespace

void fit_stack_limit_to_current_thread(v8::Isolate* isolate) {
  static thread_local uintptr_t limit = 0;
  static v8::Isolate* fitted_isolate = nullptr;
  static pthread_t fitted_thread;
  pthread_t self = pthread_self();
  if (fitted_isolate == isolate && pthread_equal(fitted_thread, self)) return;
  if (limit == 0) {
    pthread_attr_t attr;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(self, &attr) == 0) {
      pthread_attr_getstack(&attr, &low, &size);
      pthread_attr_destroy(&attr);
    }
    if (low == nullptr) return;
    // Room below the limit for the engine's own frames, native functions and
    // the JVM's calls into Java, which want their shadow pages free.
    size_t margin = size / 4;
    if (margin < 96 * 1024) margin = 96 * 1024;
    if (margin > 512 * 1024) margin = 512 * 1024;
    limit = reinterpret_cast<uintptr_t>(low) + margin;
  }
  isolate->SetStackLimit(limit);
  fitted_isolate = isolate;
  fitted_thread = self;
}

JS::Entered::Entered(JS& host)
    : isolate_scope_((fit_stack_limit_to_current_thread(host.isolate), host.isolate)),
      handle_scope_(host.isolate),
      context_(v8::Local<v8::Context>::New(host.isolate, host.context)) {
  if (!context_.IsEmpty()) context_scope_.emplace(context_);
}

JS::JS(v8::ArrayBuffer::Allocator* allocator) {
  initialise_engine_once();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator;
  // The script heap of a device of the memory the settings name (on a
  // device its own memory, unless they name another).
  uint64_t device_memory = vx::device_memory_to_size_for();
  if (device_memory > 0) params.constraints.set_max_old_generation_size_in_bytes(vx::script_heap_for(device_memory));
  isolate = v8::Isolate::New(params);
  vx::install_engine_fault_handlers(isolate);
  vx::track_unhandled_rejections(isolate);
  vx::install_module_callbacks(isolate);
  vx::watch_calls(isolate, vx::engine_settings().call_limit);
  isolate->AddMessageListenerWithErrorLevel(on_engine_task_message, v8::Isolate::kMessageError);

  v8::Isolate::Scope isolate_scope(isolate);
  v8::HandleScope handle_scope(isolate);
  vx::GlobalTemplates templates = vx::register_namespaces(isolate);

  v8::Local<v8::Context> created = v8::Context::New(isolate, nullptr, templates.global);
  context.Reset();
  if (created.IsEmpty()) return;
  context.Reset(isolate, created);
  v8::Context::Scope context_scope(created);
  vx::seat_global_members(isolate, created, templates.console);
}

vx::RunResult JS::run_javascript(const char* source, const char* name) {
  Entered entered(*this);
  if (!entered.ok()) {
    vx::report_missing_context(name);
    return vx::RunResult::failed();
  }
  vx::inspector_turn();
  // The game's own scripts (not the bootstrap, the start-up statement or the
  // runtime's files): the first may wait for a debugger.
  if (vx::inspector_on() && strcmp(name, "vornix.js") != 0 && strcmp(name, m_file) != 0 &&
      strncmp(name, "/Sys/", 5) != 0)
    vx::inspector_script_starts(name);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Context> ctx = entered.context();
  v8::Local<v8::String> source_string, name_value;
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> result;
  bool ran = v8::String::NewFromUtf8(isolate, source).ToLocal(&source_string) &&
             v8::String::NewFromUtf8(isolate, name).ToLocal(&name_value);
  if (ran) {
    v8::ScriptOrigin origin(isolate, name_value);
    ran = v8::Script::Compile(ctx, source_string, &origin).ToLocal(&script) && script->Run(ctx).ToLocal(&result);
  }
  // The outermost run also runs the microtasks its script queued, after the
  // script's own value is made: a promise callback stopped for want of
  // memory leaves the value but terminates the run.
  if (!ran || try_catch.HasTerminated()) {
    vx::report_script_error(isolate, try_catch, vx::FailedService::run, name);
    return vx::RunResult::failed();
  }
  // A completion value whose ToString throws has no string form; that is
  // no script error, so it is not reported.
  v8::TryCatch to_string_catch(isolate);
  v8::Local<v8::String> text;
  if (!vx::to_string(isolate, result).ToLocal(&text)) return vx::RunResult::completed(nullptr);
  return vx::RunResult::completed(vx::utf8_dup(isolate, text));
}

void JS::callFunction(const char* name, int argc, v8::Local<v8::Value>* argv) {
  Entered entered(*this);
  if (!entered.ok()) return;
  vx::inspector_turn();
  v8::Local<v8::Context> ctx = entered.context();
  v8::Local<v8::Object> global = ctx->Global();
  // The read of the global is under the try-catch too: a getter that throws
  // is reported like a throwing callback.
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> key;
  v8::Local<v8::Value> value;
  if (!v8::String::NewFromUtf8(isolate, name).ToLocal(&key) || !global->Get(ctx, key).ToLocal(&value)) {
    if (try_catch.HasCaught() || try_catch.HasTerminated())
      vx::report_script_error(isolate, try_catch, vx::FailedService::call, name);
    return;
  }
  if (!value->IsFunction()) return;
  v8::Local<v8::Value> result;
  // As with a run, the microtasks of the outermost call run after its value
  // is made; one stopped for want of memory terminates the call.
  if (!value.As<v8::Function>()->Call(ctx, global, argc, argv).ToLocal(&result) || try_catch.HasTerminated()) {
    vx::report_script_error(isolate, try_catch, vx::FailedService::call, name);
  }
}

void JS::run_engine_tasks() {
  Entered entered(*this);
  if (!entered.ok()) return;
  vx::inspector_turn();
  v8::Platform* platform = engine_platform().get();
  // A task stopped for want of memory is reported as a failed call is.
  v8::TryCatch try_catch(isolate);
  running_engine_tasks = true;
  // A task that was stopped may swallow its termination: the stop tells.
  for (int ran = 0; ran < kMostTasksAtOnce && !try_catch.HasTerminated() && !vx::stop_made(); ++ran) {
    if (v8::platform::PumpMessageLoop(platform, isolate)) continue;
    // A WebAssembly compile still working on the engine's threads posts its
    // end as a task: waiting for it makes the promise settle in this call on
    // every run, however busy the machine.
    if (!isolate->HasPendingBackgroundTasks()) break;
    v8::platform::PumpMessageLoop(platform, isolate, v8::platform::MessageLoopBehavior::kWaitForWork);
  }
  if (!try_catch.HasTerminated() && !vx::stop_made()) isolate->PerformMicrotaskCheckpoint();
  running_engine_tasks = false;
  if (try_catch.HasCaught() || try_catch.HasTerminated() || vx::stop_made())
    vx::report_script_error(isolate, try_catch, vx::FailedService::call, vx::kEngineTaskName);
}
