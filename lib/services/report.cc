// The error report of the engine host, and the engine's out-of-memory
// handling, which ends in the same host call.
#include "script/report.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "script/debugger.h"
#include "script/stops.h"
#include "services/services.h"

namespace vx {

namespace {

// A text of the report: a heap text (malloc) that it owns, or a fixed one.
class ReportText {
 public:
  explicit ReportText(const char* fixed) : fixed_(fixed) {}
  ~ReportText() { free(owned_); }
  ReportText(const ReportText&) = delete;
  ReportText& operator=(const ReportText&) = delete;
  // Takes `text` over; null (no text, or no memory for it) keeps what was there.
  void own(char* text) {
    if (text == nullptr) return;
    free(owned_);
    owned_ = text;
  }
  void fix(const char* text) {
    free(owned_);
    owned_ = nullptr;
    fixed_ = text;
  }
  bool fixed() const { return owned_ == nullptr; }
  char* owned() const { return owned_; }
  const char* get() const { return owned_ != nullptr ? owned_ : fixed_; }

 private:
  char* owned_ = nullptr;
  const char* fixed_;
};

// A failed script, as the report gives it to the log and to the host. The
// engine strings are the exact texts (the host gets them as UTF-16); where
// there is none the host gets the UTF-8 text that the log shows. Texts that
// cannot be had are written as fixed placeholders.
struct ScriptError {
  ReportText exception_text{"(exception without a string form)"};
  ReportText script_text{"(unknown script)"};
  ReportText stack_text{""};
  v8::Local<v8::String> exception;
  v8::Local<v8::String> script;
  int line = 0;
  bool terminated = false;
};

// The string form of a value, under a try-catch of its own so that a
// throwing toString goes no further; empty when it has none.
v8::Local<v8::String> string_form(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::Local<v8::String> text;
  if (value.IsEmpty()) return text;
  v8::TryCatch inner(isolate);
  if (!to_string(isolate, value).ToLocal(&text)) text.Clear();
  return text;
}

char* utf8_or_null(v8::Isolate* isolate, v8::Local<v8::String> text) {
  return text.IsEmpty() ? nullptr : utf8_dup(isolate, text);
}

// First step: what failed, as texts. `exception` and `stack` are empty for a
// terminated script, `message` where the engine gave none.
void describe(v8::Isolate* isolate, bool terminated, v8::Local<v8::Value> exception, v8::Local<v8::Value> stack,
              v8::Local<v8::Message> message, ScriptError& error) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  error.terminated = terminated;
  if (error.terminated) {
    // Where the script was when it was stopped, as the stop found it.
    Stop stop = take_stop();
    error.exception_text.fix(stop.reason == StopReason::time
                                 ? "Error: script terminated (it did not return within the call limit)"
                                 : "Error: script terminated (out of memory)");
    if (!stop.stack.empty()) {
      std::string stack = std::string(error.exception_text.get()) + "\n" + stop.stack;
      error.stack_text.own(strdup(stack.c_str()));
    }
    if (!stop.script.empty()) {
      error.script_text.own(strdup(stop.script.c_str()));
      error.line = stop.line;
    }
  } else {
    error.exception = string_form(isolate, exception);
    error.exception_text.own(utf8_or_null(isolate, error.exception));
  }
  error.stack_text.own(utf8_or_null(isolate, string_form(isolate, stack)));
  if (message.IsEmpty()) return;
  error.script = string_form(isolate, message->GetScriptResourceName());
  error.script_text.own(utf8_or_null(isolate, error.script));
  error.line = message->GetLineNumber(context).FromMaybe(0);
  // Where the exception has no string form of its own (or no stack is left
  // to make one), the engine's message text still says what was thrown.
  if (!error.terminated && error.exception_text.fixed()) {
    error.exception_text.own(utf8_dup(isolate, message->Get()));
    const char prefix[] = "Uncaught ";
    char* text = error.exception_text.owned();
    if (text != nullptr && strncmp(text, prefix, sizeof(prefix) - 1) == 0)
      memmove(text, text + sizeof(prefix) - 1, strlen(text) - sizeof(prefix) + 2);
  }
}

// Second step: the log line of the service that failed. Each format is
// written out here, where the compiler checks it against its arguments.
void log_report(FailedService service, const char* name, const ScriptError& error) {
  switch (service) {
    case FailedService::run:
      log("Error compiling/running script: %s:%d:%s:\n%s", name, error.line, error.exception_text.get(),
          error.stack_text.get());
      return;
    case FailedService::call:
      log("Error calling: %s:%d:%s:\n%s", name, error.line, error.exception_text.get(), error.stack_text.get());
      return;
  }
}

// Third step: the host's error method with (exception text, script name,
// line); the one place where the library calls it.
void send_report(v8::Isolate* isolate, const ScriptError& error) {
  LocalRef<jstring> exception(error.exception.IsEmpty() ? java_string(error.exception_text.get())
                                                        : java_string(isolate, error.exception));
  LocalRef<jstring> script(error.script.IsEmpty() ? java_string(error.script_text.get())
                                                  : java_string(isolate, error.script));
  call_host<HostMethod::error>(exception.get(), script.get(), static_cast<jint>(error.line));
}

}  // namespace

void report_script_error(v8::Isolate* isolate, v8::TryCatch& try_catch, FailedService service, const char* name) {
  // The library terminates a script for one reason only: its heap ran out
  // (near_heap_limit and after_full_collection below). So a terminated
  // script is reported as out of memory; a termination leaves no exception
  // and no stack.
  bool terminated = try_catch.HasTerminated() || stop_made();
  // The exception and message before the stack: a stack getter that throws
  // leaves its own exception in the try-catch.
  v8::Local<v8::Value> exception = try_catch.Exception();
  v8::Local<v8::Message> message = try_catch.Message();
  v8::Local<v8::Value> stack;
  if (!terminated && !try_catch.StackTrace(isolate->GetCurrentContext()).ToLocal(&stack)) stack.Clear();
  ScriptError error;
  describe(isolate, terminated, exception, stack, message, error);
  log_report(service, name, error);
  send_report(isolate, error);
  if (!error.terminated) inspector_exception(isolate, exception, message);
  if (error.terminated) isolate->CancelTerminateExecution();
}

void report_task_error(v8::Isolate* isolate, v8::Local<v8::Message> message, v8::Local<v8::Value> exception) {
  v8::Local<v8::Value> stack;
  {
    v8::TryCatch stack_getter_catch(isolate);  // a throwing stack getter gives no stack
    if (exception.IsEmpty() || !v8::TryCatch::StackTrace(isolate->GetCurrentContext(), exception).ToLocal(&stack))
      stack.Clear();
  }
  ScriptError error;
  describe(isolate, false, exception, stack, message, error);
  log_report(FailedService::call, kEngineTaskName, error);
  send_report(isolate, error);
}

void report_thrown_value(v8::Isolate* isolate, v8::Local<v8::Value> exception, v8::Local<v8::String> name, int line) {
  v8::Local<v8::Value> stack;
  {
    v8::TryCatch stack_getter_catch(isolate);  // a throwing stack getter gives no stack
    if (!v8::TryCatch::StackTrace(isolate->GetCurrentContext(), exception).ToLocal(&stack)) stack.Clear();
  }
  // The engine places an Error where it was made, and a SyntaxError where
  // its text went wrong, as it placed them when they were thrown.
  v8::Local<v8::Message> message = v8::Exception::CreateMessage(isolate, exception);
  ScriptError error;
  describe(isolate, false, exception, stack, message, error);
  if (!name.IsEmpty()) {
    error.script = name;
    error.script_text.own(utf8_dup(isolate, name));
    error.line = line;
  }
  log_report(FailedService::call, kUncaughtName, error);
  send_report(isolate, error);
}

void report_missing_context(const char* name) {
  ScriptError error;
  error.exception_text.fix("no script context");
  log_report(FailedService::run, name, error);
}

namespace {

// The engine's heap limit is near: stop the running script instead of
// letting the engine abort the process, and give it room to unwind.
size_t near_heap_limit(void* data, size_t current_limit, size_t) {
  auto* isolate = static_cast<v8::Isolate*>(data);
  log("JS: script heap limit of %zu bytes reached; terminating the script", current_limit);
  stop_script(isolate, StopReason::memory);
  return current_limit + 64 * 1024 * 1024;
}

// The near-limit callback above comes too late, or not at all, in some of
// the engine's allocation paths, which go from a last-resort collection
// straight to the fatal handler. So after every full collection the live
// data is measured too: above this share of the limit a script is about to
// exhaust the heap, and it is stopped while it can still unwind.
constexpr double kLiveShareThatTerminates = 0.5;

void after_full_collection(v8::Isolate* isolate, v8::GCType, v8::GCCallbackFlags, void*) {
  v8::HeapStatistics heap;
  isolate->GetHeapStatistics(&heap);
  if (heap.used_heap_size() < kLiveShareThatTerminates * static_cast<double>(heap.heap_size_limit())) return;
  if (isolate->IsExecutionTerminating()) return;
  log("JS: %zu of %zu bytes of the script heap live after a full collection; terminating the script",
      heap.used_heap_size(), heap.heap_size_limit());
  stop_script(isolate, StopReason::memory);
}

// Memory that cannot be had at all: the engine cannot go on. Say so in the
// log and to the host (whose error method is all it has to hear of it), then
// end the process with a distinct status.
void out_of_memory(const char* location, OutOfMemoryDetails details) {
  log("JS: out of memory (%s, %s); the process exits", location != nullptr ? location : "engine",
      script_heap_ran_out(details) ? "script heap" : "process");
  ScriptError error;
  error.exception_text.fix("Error: out of memory; the process exits");
  error.script_text.fix("(engine)");
  send_report(nullptr, error);
  _exit(70);
}

}  // namespace

void install_engine_fault_handlers(v8::Isolate* isolate) {
  isolate->AddNearHeapLimitCallback(near_heap_limit, isolate);
  // The room given to unwind is taken back once the heap has shrunk again;
  // otherwise every stopped script would raise the limit for good.
  isolate->AutomaticallyRestoreInitialHeapLimit(0.5);
  isolate->AddGCEpilogueCallback(after_full_collection, nullptr, v8::kGCTypeMarkSweepCompact);
  isolate->SetOOMErrorHandler(out_of_memory);
}

}  // namespace vx
