#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "services/services.h"

namespace vx {

namespace {

// UTF-8 of a value's string form; null when it has none. Runs under a
// try-catch of its own so that a throwing toString goes no further.
char* string_form(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) return nullptr;
  v8::TryCatch inner(isolate);
  v8::Local<v8::String> text;
  if (!to_string(isolate, value).ToLocal(&text)) return nullptr;
  return utf8_dup(isolate, text);
}

v8::MaybeLocal<v8::String> engine_string_form(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) return {};
  v8::TryCatch inner(isolate);
  return to_string(isolate, value);
}

}  // namespace

void report_script_error(v8::Isolate* isolate, v8::TryCatch& try_catch, const char* format, const char* name) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  bool terminated = try_catch.HasTerminated();
  v8::Local<v8::Value> exception = try_catch.Exception();
  v8::Local<v8::Value> stack;
  if (!terminated && !try_catch.StackTrace(context).ToLocal(&stack)) stack.Clear();
  v8::Local<v8::Message> message = try_catch.Message();

  // Texts that have no string form are written as fixed placeholders.
  char* exception_text = terminated ? strdup("Error: script terminated (out of memory)") : string_form(isolate, exception);
  char* stack_text = string_form(isolate, stack);
  char* script_name = nullptr;
  int line = 0;
  v8::Local<v8::String> script_name_string;
  if (!message.IsEmpty()) {
    script_name = string_form(isolate, message->GetScriptResourceName());
    if (!engine_string_form(isolate, message->GetScriptResourceName()).ToLocal(&script_name_string))
      script_name_string.Clear();
    line = message->GetLineNumber(context).FromMaybe(0);
  }
  // Where the exception has no string form of its own (or no stack is left
  // to make one), the engine's message text still says what was thrown.
  if (exception_text == nullptr && !message.IsEmpty()) {
    exception_text = utf8_dup(isolate, message->Get());
    const char prefix[] = "Uncaught ";
    if (exception_text != nullptr && strncmp(exception_text, prefix, sizeof(prefix) - 1) == 0)
      memmove(exception_text, exception_text + sizeof(prefix) - 1, strlen(exception_text) - sizeof(prefix) + 2);
  }
  const char* shown_exception = exception_text != nullptr ? exception_text : "(exception without a string form)";
  const char* shown_script = script_name != nullptr ? script_name : "(unknown script)";
  log(format, name, line, shown_exception, stack_text != nullptr ? stack_text : "");

  jmethodID error = host_method("error", "(Ljava/lang/String;Ljava/lang/String;I)V");
  if (error != nullptr) {
    // The exception text crosses as UTF-16 so that nothing of it is lost.
    v8::Local<v8::String> exception_string;
    jstring java_exception = nullptr;
    if (!terminated && engine_string_form(isolate, exception).ToLocal(&exception_string)) {
      java_exception = java_string(isolate, exception_string);
    } else {
      java_exception = java_string(shown_exception);
    }
    LocalRef<jstring> exception_ref(java_exception);
    LocalRef<jstring> script_ref(script_name_string.IsEmpty() ? java_string(shown_script)
                                                              : java_string(isolate, script_name_string));
    jnienv->CallStaticVoidMethod(utilsClass, error, exception_ref.get(), script_ref.get(), static_cast<jint>(line));
    host_failed("error");
  }
  free(exception_text);
  free(stack_text);
  free(script_name);
  if (terminated) isolate->CancelTerminateExecution();
}

namespace {

// The engine's heap limit is near: stop the running script instead of
// letting the engine abort the process, and give it room to unwind.
size_t near_heap_limit(void* data, size_t current_limit, size_t) {
  auto* isolate = static_cast<v8::Isolate*>(data);
  log("JS: script heap limit of %zu bytes reached; terminating the script", current_limit);
  isolate->TerminateExecution();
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
  isolate->TerminateExecution();
}

// Memory that cannot be had at all: the engine cannot go on. Say so in the
// log and to the host (whose error method is all it has to hear of it), then
// end the process with a distinct status.
void out_of_memory(const char* location, bool is_heap) {
  log("JS: out of memory (%s, %s); the process exits", location != nullptr ? location : "engine",
      is_heap ? "script heap" : "process");
  jmethodID error = host_method("error", "(Ljava/lang/String;Ljava/lang/String;I)V");
  if (error != nullptr) {
    LocalRef<jstring> text(java_string("Error: out of memory; the process exits"));
    LocalRef<jstring> script(java_string("(engine)"));
    jnienv->CallStaticVoidMethod(utilsClass, error, text.get(), script.get(), static_cast<jint>(0));
    host_failed("error");
  }
  _exit(70);
}

}  // namespace

void install_engine_fault_handlers(v8::Isolate* isolate) {
  isolate->AddNearHeapLimitCallback(near_heap_limit, isolate);
  isolate->AddGCEpilogueCallback(after_full_collection, nullptr, v8::kGCTypeMarkSweepCompact);
  isolate->SetOOMErrorHandler(out_of_memory);
}

}  // namespace vx
