// The debugger: the engine's inspector over the Chrome DevTools protocol,
// served by script/devtools_server.cc. Off unless the settings ask for it
// (vornix.inspect, debug.vornix.inspect). The protocol's messages are handed
// to the inspector on the entry thread: at the start of each service call,
// through an interrupt while a script runs, and while the script is paused,
// in a loop that keeps the entry call from returning (the frame waits).
#pragma once

#include <v8.h>

#include <string>

class JS;

namespace vx {

// Starts the debugger for the host's context at `where` ("PORT",
// "brk:PORT", on a device "NAME" or "brk:NAME"); with brk the game's first
// script waits for a debugger and pauses before its first line.
void start_inspector(JS& host, const std::string& where);

// Whether the debugger is on.
bool inspector_on();

// Hands the inspector the messages that came; on the entry thread with the
// isolate and context entered. Cheap when there are none.
void inspector_turn();

// A script of the game is about to run (not the bootstrap): with brk, the
// first one waits for the debugger and pauses at its first line.
void inspector_script_starts(const char* name);

// A script error the library reports (uncaught): the debugger's console
// shows it too, with its stack. Nothing while the debugger is off.
void inspector_exception(v8::Isolate* isolate, v8::Local<v8::Value> exception, v8::Local<v8::Message> message);

// A console line of the page ("log", "warning", "error"): the debugger's
// console shows it with the stack of the game's call. Nothing while off.
void inspector_console(const char* level, const std::string& text);

}  // namespace vx
