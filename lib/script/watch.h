// The watch of entry calls: a call into the scripts (the boot, a frame, a
// touch) that has not returned after the call limit is stopped where it is,
// and its report says where that was. A thread of the library's own, started
// only when the settings give a limit; time the script spends paused in the
// debugger does not count.
#pragma once

#include <v8.h>

namespace vx {

// Starts the watch (once per process) with a limit of `seconds` per call.
void watch_calls(v8::Isolate* isolate, double seconds);

// The entry call in progress begins and ends (any thread may ask; only the
// entry thread calls these).
void watched_call_begins();
void watched_call_ends();

// The script is paused (in the debugger) from now, or runs again.
void watch_pause(bool paused);

}  // namespace vx
