/*
 * Stops a running script and keeps the record of why and where it stopped. A first stop_script
 * call stores its reason and requests an interrupt; stop_at_interrupt then takes the reason on the
 * script's thread, and stop_here records the stack before terminating. A second call while the
 * reason still waits terminates directly and records no place. The waiting reason and the record
 * are shared between threads under stop_lock, and take_stop empties both.
 */
#include "script/stops.h"

#include <atomic>
#include <mutex>

#include "script/args.h"

namespace vx {

namespace {

std::mutex& stop_lock() {
  // Never destroyed, so a thread that asks for a stop during process exit still finds a live
  // mutex.
  static std::mutex& lock = *new std::mutex();
  return lock;
}
// Guarded by stop_lock: the stop asked for and not yet made, and the last
// one made.
StopReason asked = StopReason::none;
Stop& made() {
  static Stop& stop = *new Stop();
  return stop;
}

constexpr int kMostFramesKept = 32;

void stop_here(v8::Isolate* isolate, StopReason reason) {
  Stop stop;
  stop.reason = reason;
  // Read before the lock is taken, so other threads do not wait while frames are turned into text.
  stop.stack = current_stack(isolate, kMostFramesKept, &stop.script, &stop.line);
  {
    std::lock_guard<std::mutex> hold(stop_lock());
    made() = std::move(stop);
  }
  isolate->TerminateExecution();
}

void stop_at_interrupt(v8::Isolate* isolate, void*) {
  StopReason reason;
  {
    std::lock_guard<std::mutex> hold(stop_lock());
    reason = asked;
    asked = StopReason::none;
  }
  if (reason != StopReason::none) stop_here(isolate, reason);
}

}  // namespace

bool stop_made() {
  std::lock_guard<std::mutex> hold(stop_lock());
  return made().reason != StopReason::none;
}

void stop_script(v8::Isolate* isolate, StopReason reason) {
  bool again;
  {
    std::lock_guard<std::mutex> hold(stop_lock());
    again = asked != StopReason::none;
    if (!again) asked = reason;
    // The interrupt asked for before may still come: it then finds nothing
    // to do, rather than stop whatever script runs by then.
    if (again) {
      asked = StopReason::none;
      made() = Stop{reason, std::string(), std::string(), 0};
    }
  }
  if (again) {
    isolate->TerminateExecution();
    return;
  }
  isolate->RequestInterrupt(stop_at_interrupt, nullptr);
}

Stop take_stop() {
  std::lock_guard<std::mutex> hold(stop_lock());
  Stop stop = std::move(made());
  made() = Stop();
  // Drops a request whose interrupt has not come yet: stop_at_interrupt then finds none and leaves
  // the next script running.
  asked = StopReason::none;
  return stop;
}

std::string current_stack(v8::Isolate* isolate, int most_frames, std::string* script, int* line) {
  std::string text;
  v8::HandleScope scope(isolate);
  v8::Local<v8::StackTrace> trace = v8::StackTrace::CurrentStackTrace(isolate, most_frames);
  for (int i = 0; i < trace->GetFrameCount(); ++i) {
    v8::Local<v8::StackFrame> frame = trace->GetFrame(isolate, i);
    v8::String::Utf8Value function(isolate, frame->GetFunctionName());
    v8::String::Utf8Value name(isolate, frame->GetScriptNameOrSourceURL());
    std::string where = std::string(*name != nullptr && name.length() > 0 ? *name : "<anonymous>") + ":" +
                        std::to_string(frame->GetLineNumber()) + ":" + std::to_string(frame->GetColumn());
    if (!text.empty()) text += "\n";
    if (*function != nullptr && function.length() > 0) {
      text += std::string("    at ") + *function + " (" + where + ")";
    } else {
      text += "    at " + where;
    }
    // Frame 0 is the innermost. Without frames, neither output is written and the caller's values
    // stay.
    if (i == 0) {
      if (script != nullptr && *name != nullptr) *script = *name;
      if (line != nullptr) *line = frame->GetLineNumber();
    }
  }
  return text;
}

}  // namespace vx
