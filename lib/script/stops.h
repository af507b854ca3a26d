// Stopping a running script from outside it (its heap is running out, or a
// call has run past its time), in two steps: an interrupt on the script's
// thread first notes where the script is (its stack), then terminates it.
// The report of the terminated call says why and where.
#pragma once

#include <v8.h>

#include <string>

namespace vx {

enum class StopReason { none, memory, time };

// Asks the script to stop at its next interrupt check. From any thread.
// Asked again before the interrupt came (the script is in a long native
// step), the script is terminated at once, without its place.
void stop_script(v8::Isolate* isolate, StopReason reason);

// Whether a stop was made that no report took yet: a task of the engine's
// that was terminated may end without the termination reaching its caller.
bool stop_made();

// What the last stop found, for the report of the terminated call; taking
// it clears it.
struct Stop {
  StopReason reason = StopReason::none;
  std::string stack;   // "    at f (file:line:column)" lines, as an Error's stack gives them
  std::string script;  // the script of the innermost frame, or empty
  int line = 0;
};
Stop take_stop();

// The stack of the script running now, as an Error's stack writes it
// ("    at name (script:line:column)", one line each); on the script's thread.
std::string current_stack(v8::Isolate* isolate, int most_frames, std::string* script, int* line);

}  // namespace vx
