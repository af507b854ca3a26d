/*
 * Connects the engine's inspector to the debugger's server and runs the loops that hold the game
 * while it is paused. The server's thread only queues events and asks for an interrupt; the entry
 * thread takes them, in turn() while the game runs or in a blocking loop while it is paused, and
 * passes messages to the inspector session. Replies and notifications come back through the
 * Channel methods and go out as UTF-8. One Debugger serves the whole process, and the free
 * functions at the end do nothing, or return an empty result, without it.
 */
#include "script/inspector.h"

#include <v8-inspector.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "host/log.h"
#include "script/devtools_server.h"
#include "script/engine_versions.h"
#include "script/js.h"
#include "script/watch.h"

namespace vx {

namespace {

constexpr int kContextGroup = 1;

// Turns the inspector's Latin-1 or UTF-16 text into the UTF-8 that a WebSocket text frame must
// hold. In Latin-1, 0xe9 becomes c3 a9.
std::string utf8_of(const v8_inspector::StringView& view) {
  std::string out;
  if (view.is8Bit()) {
    // Latin-1.
    for (size_t i = 0; i < view.length(); ++i) {
      uint8_t c = view.characters8()[i];
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
      }
    }
    return out;
  }
  const uint16_t* s = view.characters16();
  size_t n = view.length();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    // Joins a surrogate pair into one code point: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 =
    // 0x1f600, written as f0 9f 98 80. The second half is consumed here, so the loop must skip it.
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < n && s[i + 1] >= 0xdc00 && s[i + 1] < 0xe000) {
      c = 0x10000 + ((c - 0xd800) << 10) + (s[i + 1] - 0xdc00);
      ++i;
    } else if (c >= 0xd800 && c < 0xe000) {
      // Half a pair has no valid UTF-8 form, so the replacement character stands in for it.
      c = 0xfffd;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

// Both the client the inspector calls back and the channel it answers on. Apart from arrived(),
// which the server's thread calls, its methods run on the entry thread, so pending_ is the one
// field that needs to be atomic.
class Debugger : public v8_inspector::V8InspectorClient, public v8_inspector::V8Inspector::Channel {
 public:
  Debugger(JS& host, bool break_at_start) : host_(host), isolate_(host.isolate), break_at_start_(break_at_start) {}

  // Listens first, so that a port in use fails before an inspector exists. The server's thread
  // starts last, when the inspector its events need is there and knows the context.
  bool start(const std::string& where) {
    std::string error;
    if (!server_.listen(where, &error)) {
      log("Debugger: cannot listen: %s", error.c_str());
      return false;
    }
    v8::HandleScope scope(isolate_);
    v8::Local<v8::Context> context = v8::Local<v8::Context>::New(isolate_, host_.context);
    inspector_ = v8_inspector::V8Inspector::create(isolate_, this);
    // Uncaught errors reach the debugger's console with their stacks.
    isolate_->SetCaptureStackTraceForUncaughtExceptions(true, 32);
    const char name[] = "vornix";
    v8_inspector::V8ContextInfo info(
        context, kContextGroup, v8_inspector::StringView(reinterpret_cast<const uint8_t*>(name), sizeof(name) - 1));
    inspector_->contextCreated(info);
    server_.start([this]() { arrived(); });
    log("Debugger listening on %s (ws://%s/%s)%s", server_.address().c_str(), server_.address().c_str(),
        server_.id().c_str(), break_at_start_ ? "; the game waits for it" : "");
    return true;
  }

  // Everything that came, on the entry thread. What the debugger asks of a
  // running game (a heap snapshot, the end of a profile) is no part of the
  // call's time: the watches count it as paused, as the pause loop is.
  void turn() {
    // Cleared before the queue is drained: an event that comes meanwhile sets it again, and at
    // worst the next turn finds an empty queue. Without events a turn costs this one exchange.
    if (!pending_.exchange(false)) return;
    // An interrupt can land here from script that the debugger evaluates during a pause. The loop
    // around it has already told the watches, and ending the pause here would start their clock
    // too early.
    const bool already_paused = in_pause_loop_ || waiting_for_debugger_;
    if (!already_paused) {
      watch_pause(true);
      log("JS: serving the debugger");
    }
    devtools::Server::Event event;
    while (server_.take(&event, false)) handle(event);
    if (!already_paused) {
      watch_pause(false);
      log("JS: running again after the debugger");
    }
  }

  void script_starts() {
    if (!break_at_start_) return;
    // Cleared before the wait, so only the first script is held.
    break_at_start_ = false;
    // Waits for a debugger that says to run, as a browser's paused page does.
    log("Debugger: the game waits for a debugger on %s", server_.address().c_str());
    watch_pause(true);
    log("JS: paused in the debugger");
    waiting_for_debugger_ = true;
    // Ends when the debugger says to run, or when it disconnects; both reach waiting_for_debugger_
    // through handle().
    while (waiting_for_debugger_) {
      devtools::Server::Event event;
      server_.take(&event, true);
      handle(event);
    }
    watch_pause(false);
    log("JS: running again after the debugger");
    // A debugger that left during the wait has no session, and the script then starts without a
    // break.
    if (session_) {
      const char reason[] = "Break on start";
      session_->schedulePauseOnNextStatement(
          v8_inspector::StringView(reinterpret_cast<const uint8_t*>(reason), sizeof(reason) - 1),
          v8_inspector::StringView());
    }
  }

  // V8InspectorClient
  void runMessageLoopOnPause(int) override {
    // The inspector calls this at a breakpoint and expects it to return only when script may go
    // on. A nested call returns at once, leaving the outer loop in charge.
    if (in_pause_loop_) return;
    in_pause_loop_ = true;
    quit_pause_ = false;
    watch_pause(true);
    log("JS: paused in the debugger");
    while (!quit_pause_) {
      devtools::Server::Event event;
      // Blocks the entry thread until something comes. Resuming is itself a message: handling it
      // makes the inspector call quitMessageLoopOnPause, which ends the loop.
      server_.take(&event, true);
      handle(event);
    }
    watch_pause(false);
    log("JS: running again after the debugger");
    in_pause_loop_ = false;
  }
  void quitMessageLoopOnPause() override { quit_pause_ = true; }
  void runIfWaitingForDebugger(int) override { waiting_for_debugger_ = false; }
  v8::Local<v8::Context> ensureDefaultContextInGroup(int) override {
    return v8::Local<v8::Context>::New(isolate_, host_.context);
  }
  double currentTimeMS() override {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }

  // Channel
  void sendResponse(int, std::unique_ptr<v8_inspector::StringBuffer> message) override {
    // The call's number is already inside the message, so the parameter is not needed.
    server_.send(utf8_of(message->string()));
  }
  void sendNotification(std::unique_ptr<v8_inspector::StringBuffer> message) override {
    server_.send(utf8_of(message->string()));
  }
  // Each notification is written as it comes, so there is nothing held back to flush.
  void flushProtocolNotifications() override {}

  // Reports an uncaught error to the attached debugger; without a session it is dropped. It opens
  // no HandleScope of its own, so the caller must have one open. An empty message is allowed and
  // leaves the text and place blank.
  void exception(v8::Local<v8::Value> thrown, v8::Local<v8::Message> message) {
    if (!session_) return;
    v8::Local<v8::Context> context = v8::Local<v8::Context>::New(isolate_, host_.context);
    std::string url, detail;
    int line = 0, column = 0, script_id = 0;
    std::unique_ptr<v8_inspector::V8StackTrace> trace;
    if (!message.IsEmpty()) {
      v8::String::Utf8Value name(isolate_, message->GetScriptResourceName());
      if (*name != nullptr) url = *name;
      v8::String::Utf8Value text(isolate_, message->Get());
      if (*text != nullptr) detail = *text;
      line = message->GetLineNumber(context).FromMaybe(0);
      column = message->GetStartColumn(context).FromMaybe(0);
      script_id = message->GetScriptOrigin().ScriptId();
      v8::Local<v8::StackTrace> stack = message->GetStackTrace();
      if (!stack.IsEmpty()) trace = inspector_->createStackTrace(stack);
    }
    const char uncaught[] = "Uncaught";
    auto view = [](const std::string& text) {
      return v8_inspector::StringView(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    // GetLineNumber counts from 1 but GetStartColumn from 0, so the column gets one added: an
    // error at a line's first character is reported at column 1. The 8 is the length of "Uncaught"
    // without its terminator.
    inspector_->exceptionThrown(context, v8_inspector::StringView(reinterpret_cast<const uint8_t*>(uncaught), 8),
                                thrown, view(detail), view(url), static_cast<unsigned>(line),
                                static_cast<unsigned>(column + 1), std::move(trace), script_id);
  }

  v8::Global<v8::Object> engine_console;

 private:
  void arrived() {
    // Set before the interrupt is asked for, or turn() could run, see nothing pending and leave
    // the event behind. If no script is running, the next inspector_turn() takes the event and a
    // late interrupt finds nothing to do.
    pending_ = true;
    // A running script takes them at its next interrupt check.
    isolate_->RequestInterrupt([](v8::Isolate*, void* self) { static_cast<Debugger*>(self)->turn(); }, this);
  }

  void handle(const devtools::Server::Event& event) {
    switch (event.kind) {
      case devtools::Server::Event::connected:
        session_ = connect_inspector_session(inspector_.get(), kContextGroup, this);
        break;
      case devtools::Server::Event::message:
        // Messages without a session are dropped.
        if (session_) {
          // A scope for each message, so that handles do not pile up during a long pause.
          v8::HandleScope scope(isolate_);
          session_->dispatchProtocolMessage(
              v8_inspector::StringView(reinterpret_cast<const uint8_t*>(event.text.data()), event.text.size()));
        }
        break;
      case devtools::Server::Event::disconnected:
        // A game left paused by a debugger that went away runs on.
        session_.reset();
        quit_pause_ = true;
        waiting_for_debugger_ = false;
        break;
    }
  }

  JS& host_;
  v8::Isolate* isolate_;
  devtools::Server server_;
  std::unique_ptr<v8_inspector::V8Inspector> inspector_;
  // Null while no debugger is attached; declared after inspector_ so that it is destroyed before
  // it.
  std::unique_ptr<v8_inspector::V8InspectorSession> session_;
  std::atomic<bool> pending_{false};
  bool break_at_start_;
  bool waiting_for_debugger_ = false;
  bool in_pause_loop_ = false;
  bool quit_pause_ = false;
};

Debugger* debugger = nullptr;  // lives as long as the process, as the engine host
// Allocated once and not freed, so no Global is destroyed at process exit. It is separate from
// Debugger, so a console can be kept whether or not one exists.
v8::Global<v8::Object>& kept_console() {
  static v8::Global<v8::Object>& console = *new v8::Global<v8::Object>();
  return console;
}

}  // namespace

// "brk:9229" listens on 9229 and holds the first script; "9229" only listens. A second call or an
// empty `where` does nothing.
void start_inspector(JS& host, const std::string& where) {
  if (debugger != nullptr || where.empty()) return;
  bool brk = where.rfind("brk:", 0) == 0;
  auto* made = new Debugger(host, brk);
  if (!made->start(brk ? where.substr(4) : where)) {
    // A failed start() returns before the server's thread exists, so nothing still points at the
    // object.
    delete made;
    return;
  }
  debugger = made;
}

bool inspector_on() { return debugger != nullptr; }

void inspector_turn() {
  if (debugger != nullptr) debugger->turn();
}

void inspector_script_starts(const char*) {
  if (debugger != nullptr) debugger->script_starts();
}

void inspector_exception(v8::Isolate*, v8::Local<v8::Value> exception, v8::Local<v8::Message> message) {
  // A termination can leave no exception value, and then there is nothing to report.
  if (debugger != nullptr && !exception.IsEmpty()) debugger->exception(exception, message);
}

void keep_engine_console(v8::Isolate* isolate, v8::Local<v8::Value> console) {
  // A value that is not an object leaves the one kept before in place.
  if (console->IsObject()) kept_console().Reset(isolate, console.As<v8::Object>());
}

// Callers must test the result with IsEmpty(): it is empty without a debugger or when no console
// was kept.
v8::Local<v8::Object> inspector_console(v8::Isolate* isolate) {
  if (debugger == nullptr || kept_console().IsEmpty()) return v8::Local<v8::Object>();
  return kept_console().Get(isolate);
}

}  // namespace vx
