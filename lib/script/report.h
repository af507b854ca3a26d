// What the engine host needs from above it: the error report and the
// engine's out-of-memory handling, both made in services/report.cc, where
// the host utility class's error method is called.
#pragma once

#include <v8.h>

namespace vx {

// The service whose script failed; each writes a log line of its own.
enum class FailedService { run, call };

// The error report of a failed run or call: one log line (with `name`, the
// script name of a run or the name of the called function) and one call of
// the host's error method with the exception text, the script name and the
// line. A terminated script is reported, and the termination then ends.
void report_script_error(v8::Isolate* isolate, v8::TryCatch& try_catch, FailedService service, const char* name);

// What the reports of the engine's own tasks (below) name as the function
// called: the engine, not the library, called the script.
constexpr const char kEngineTaskName[] = "(engine task)";

// A script error in a task of the engine's (a finalization callback, say),
// which the engine caught and handed over with its message: reported as a
// failed call of kEngineTaskName.
void report_task_error(v8::Isolate* isolate, v8::Local<v8::Message> message, v8::Local<v8::Value> exception);

// What the reports of values the page gave up on (below) name as the
// function called.
constexpr const char kUncaughtName[] = "(uncaught)";

// The report of `exception`, a value thrown and caught elsewhere that no one
// handled (an ES module's error, say): a failed call of kUncaughtName, at
// the script `name` and `line`, or without a name where the engine places
// the value.
void report_thrown_value(v8::Isolate* isolate, v8::Local<v8::Value> exception, v8::Local<v8::String> name, int line);

// A run that found no context to run in: the run's log line alone.
void report_missing_context(const char* name);

// Stops scripts that exhaust the script heap (they end terminated), and ends
// the process when the engine cannot get memory at all.
void install_engine_fault_handlers(v8::Isolate* isolate);

}  // namespace vx
