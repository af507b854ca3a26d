/*
 * Connects V8's inspector to a socket server so that a DevTools client can debug the game's
 * script. The server's callback only marks work as pending and asks V8 for an interrupt. The
 * events are then taken from the server in turn(), or in one of two blocking loops: the wait
 * before the first script and the pause at a breakpoint. Replies and notifications come back
 * through the Channel overrides, which turn them into UTF-8 and send them. One Debugger holds the
 * session and the flags, and the free functions at the end do nothing until start_inspector has
 * succeeded.
 */
#include "script/debugger.h"

#include <v8-inspector.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "host/log.h"
#include "script/devtools_server.h"
#include "script/engine_versions.h"
#include "script/js.h"
#include "script/watch.h"
#include "services/services.h"

namespace vx {

namespace {

// The context is registered and each session connected under this same group; with different
// numbers the session would not see the context.
constexpr int kContextGroup = 1;

// The inspector hands over text as 8-bit or as 16-bit units, and both become UTF-8 here, the
// encoding WebSocket text must have.
std::string utf8_of(const v8_inspector::StringView& view) {
  std::string out;
  if (view.is8Bit()) {
    // Latin-1.
    for (size_t i = 0; i < view.length(); ++i) {
      uint8_t c = view.characters8()[i];
      // Below 0x80 the byte stands as it is; the rest take two bytes, so 0xe9 becomes 0xc3 0xa9.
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
    // Two surrogate halves make one code point: 0xd83d 0xde00 gives 0x10000 + 0xf400 + 0x200 =
    // 0x1f600. The extra step of i skips the second half.
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < n && s[i + 1] >= 0xdc00 && s[i + 1] < 0xe000) {
      c = 0x10000 + ((c - 0xd800) << 10) + (s[i + 1] - 0xdc00);
      ++i;
    } else if (c >= 0xd800 && c < 0xe000) {
      // Half a pair alone has no valid UTF-8 form, so the replacement character takes its place.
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

std::string json_text(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      // Only values from 0 to 0x1f get here, so the result is six characters and a terminator,
      // which fit in the eight bytes.
      snprintf(code, sizeof(code), "\\u%04x", c);
      out += code;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

// The plain string value of `"key":"..."` at or after `from`, with where
// the value starts and ends; false when absent or escaped.
bool plain_field(const std::string& json, const std::string& key, size_t from, size_t* start, size_t* end) {
  // The pattern has no room for spaces, so it matches only compact JSON. The opening quote keeps
  // the key from matching the tail of a longer name.
  std::string head = "\"" + key + "\":\"";
  size_t at = json.find(head, from);
  if (at == std::string::npos) return false;
  *start = at + head.size();
  *end = json.find('"', *start);
  // A backslash before the closing quote means an escaped value, perhaps cut short at an escaped
  // quote, so it is refused. With no backslash at all, find gives npos, which passes the test. The
  // caller may use start and end only after true.
  return *end != std::string::npos && json.find('\\', *start) >= *end;
}

// The runtime's own scripts, whose frames head a console call of the game.
// The bootstrap comes from the start-up snapshot, without a name (code a game
// evals has none either: its caller then heads the stack).
bool runtime_script(const std::string& name) {
  if (name.empty() || name.rfind("/Sys/", 0) == 0 || name == "vornix.js") return true;
  // The prefix has seven characters and the ending three, so a size above 10 asks for at least one
  // between them: "vornix-a.js" counts, "vornix-.js" does not.
  return name.rfind("vornix-", 0) == 0 && name.size() > 10 && name.compare(name.size() - 3, 3, ".js") == 0;
}

// Serves as both the inspector's client and the session's channel. Both hold a plain pointer to
// this object, so it must stay where it is for as long as they exist.
class Debugger : public v8_inspector::V8InspectorClient, public v8_inspector::V8Inspector::Channel {
 public:
  Debugger(JS& host, bool break_at_start) : host_(host), isolate_(host.isolate), break_at_start_(break_at_start) {}

  // Listens first, so that a failure returns before an inspector exists and the caller can simply
  // delete the object.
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
    // The view takes a length, not a terminator, hence the size less one.
    const char name[] = "vornix";
    v8_inspector::V8ContextInfo info(
        context, kContextGroup, v8_inspector::StringView(reinterpret_cast<const uint8_t*>(name), sizeof(name) - 1));
    inspector_->contextCreated(info);
    // Comes after the inspector and its context are made, because a connected event makes a
    // session from inspector_, which must not be null by then.
    server_.start([this]() { arrived(); });
    log("Debugger listening on %s (ws://%s/%s)%s", server_.address().c_str(), server_.address().c_str(),
        server_.id().c_str(), break_at_start_ ? "; the game waits for it" : "");
    return true;
  }

  // Everything that came, on the entry thread. What the debugger asks of a
  // running game (a heap snapshot, the end of a profile) is no part of the
  // call's time: the watches count it as paused, as the pause loop is.
  void turn() {
    // The flag is cleared before the queue is drained. An event that arrives during the drain sets
    // it again and brings another turn, at worst one that finds nothing.
    if (!pending_.exchange(false)) return;
    // An interrupt can run this inside one of the blocking loops, when a message makes script run.
    // The loop has paused the watches already, and ending that pause here would count the rest of
    // the wait as the call's time.
    const bool already_paused = in_pause_loop_ || waiting_for_debugger_;
    if (!already_paused) {
      watch_pause(true);
      log("JS: serving the debugger");
    }
    // The loops that wait pass true to take; here false is passed and the drain ends when nothing
    // more is returned.
    devtools::Server::Event event;
    while (server_.take(&event, false)) handle(event);
    if (!already_paused) {
      watch_pause(false);
      log("JS: running again after the debugger");
    }
  }

  void script_starts() {
    if (!break_at_start_) return;
    // Cleared before the wait, so later scripts, or one started from within the loop, go straight
    // through.
    break_at_start_ = false;
    // Waits for a debugger that says to run, as a browser's paused page does.
    log("Debugger: the game waits for a debugger on %s", server_.address().c_str());
    watch_pause(true);
    log("JS: paused in the debugger");
    // Set before the loop, and cleared from inside handle(): by the client's request to run,
    // through runIfWaitingForDebugger, or by its disconnecting.
    waiting_for_debugger_ = true;
    while (waiting_for_debugger_) {
      devtools::Server::Event event;
      server_.take(&event, true);
      handle(event);
    }
    watch_pause(false);
    log("JS: running again after the debugger");
    // There is no session when the wait ended by a disconnect; the game then runs without a break.
    // Otherwise the pause is only scheduled here and takes effect at the first statement run after
    // this returns.
    if (session_) {
      const char reason[] = "Break on start";
      session_->schedulePauseOnNextStatement(
          v8_inspector::StringView(reinterpret_cast<const uint8_t*>(reason), sizeof(reason) - 1),
          v8_inspector::StringView());
    }
  }

  // V8InspectorClient
  void runMessageLoopOnPause(int) override {
    // V8 calls this at a break, and the script stays stopped until it returns. A nested call
    // leaves at once, so only the outer loop takes events.
    if (in_pause_loop_) return;
    in_pause_loop_ = true;
    // A disconnect outside a pause leaves this flag true; without the reset the next breakpoint
    // would run on at once.
    quit_pause_ = false;
    watch_pause(true);
    log("JS: paused in the debugger");
    // A resume or step command is dispatched by handle(), and the inspector then calls
    // quitMessageLoopOnPause, which ends the loop.
    while (!quit_pause_) {
      devtools::Server::Event event;
      server_.take(&event, true);
      handle(event);
    }
    watch_pause(false);
    log("JS: running again after the debugger");
    in_pause_loop_ = false;
  }
  // Called while the pause loop is still on the stack, so it can only set a flag; the loop sees it
  // once handle() returns.
  void quitMessageLoopOnPause() override { quit_pause_ = true; }
  void runIfWaitingForDebugger(int) override { waiting_for_debugger_ = false; }
  // The host has a single context here, so the group number makes no difference.
  v8::Local<v8::Context> ensureDefaultContextInGroup(int) override {
    return v8::Local<v8::Context>::New(isolate_, host_.context);
  }
  // Milliseconds of wall time since 1970, as the protocol's timestamps are; a steady clock would
  // give DevTools meaningless dates.
  double currentTimeMS() override {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  }

  // Channel
  void sendResponse(int, std::unique_ptr<v8_inspector::StringBuffer> message) override {
    server_.send(utf8_of(message->string()));
  }
  // Script announcements are notifications, so only these go through the source map rewrite;
  // responses are sent as they are.
  void sendNotification(std::unique_ptr<v8_inspector::StringBuffer> message) override {
    server_.send(with_fetchable_source_map(utf8_of(message->string())));
  }
  // Nothing is held back on this side: each message goes to the server as it comes.
  void flushProtocolNotifications() override {}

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
      // Messages carry a stack because start() turned on its capture, up to 32 frames.
      if (!stack.IsEmpty()) trace = inspector_->createStackTrace(stack);
    }
    const char uncaught[] = "Uncaught";
    // The view does not copy, so the string behind it must live until exceptionThrown returns.
    auto view = [](const std::string& text) {
      return v8_inspector::StringView(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    // V8 gives the line counted from 1 but the start column from 0, and the inspector wants both
    // from 1, hence the one added to the column alone. The 8 is the length of "Uncaught".
    inspector_->exceptionThrown(context, v8_inspector::StringView(reinterpret_cast<const uint8_t*>(uncaught), 8),
                                thrown, view(detail), view(url), static_cast<unsigned>(line),
                                static_cast<unsigned>(column + 1), std::move(trace), script_id);
  }

  // A console line of the page, shown as the engine's console shows one,
  // with the stack from the game's call: the runtime's console frames on top
  // are left out, so the message links to the game's line.
  void console_message(const char* level, const std::string& text) {
    // The notification is written by hand and does not pass through the session, so this check
    // stands in for the inspector's own test of whether the client enabled the Runtime domain.
    if (!session_ || !runtime_enabled_) return;
    v8::HandleScope scope(isolate_);
    v8::Local<v8::Context> context = v8::Local<v8::Context>::New(isolate_, host_.context);
    v8::Local<v8::StackTrace> stack = v8::StackTrace::CurrentStackTrace(isolate_, 32);
    std::string frames;
    bool in_game = false;
    for (int i = 0; i < stack->GetFrameCount(); ++i) {
      v8::Local<v8::StackFrame> frame = stack->GetFrame(isolate_, i);
      v8::String::Utf8Value script(isolate_, frame->GetScriptName());
      v8::String::Utf8Value function(isolate_, frame->GetFunctionName());
      std::string url = *script != nullptr ? *script : "";
      // Skips only the runtime frames at the top. Of vornix.js, game.js, vornix.js the last two
      // are kept, since in_game stays true after the first game frame. The last frame is never
      // skipped, so a stack of runtime frames alone still gives one.
      if (!in_game && runtime_script(url) && i + 1 < stack->GetFrameCount()) continue;
      in_game = true;
      if (!frames.empty()) frames += ",";
      // V8 counts lines and columns from 1, the protocol from 0. The protocol also wants the
      // script id as a string.
      frames += "{\"functionName\":" + json_text(*function != nullptr ? *function : "") + ",\"scriptId\":\"" +
                std::to_string(frame->GetScriptId()) + "\",\"url\":" + json_text(url) +
                ",\"lineNumber\":" + std::to_string(frame->GetLineNumber() - 1) +
                ",\"columnNumber\":" + std::to_string(frame->GetColumn() - 1) + "}";
    }
    char timestamp[32];
    snprintf(timestamp, sizeof(timestamp), "%.3f", currentTimeMS());
    // The level goes in unescaped, so it must be a plain type name of the protocol, such as "log"
    // or "warning". The text and the frames' names are escaped by json_text.
    server_.send(std::string("{\"method\":\"Runtime.consoleAPICalled\",\"params\":{\"type\":\"") + level +
                 "\",\"args\":[{\"type\":\"string\",\"value\":" + json_text(text) + "}],\"executionContextId\":" +
                 std::to_string(v8_inspector::V8ContextInfo::executionContextId(context)) +
                 ",\"timestamp\":" + timestamp +
                 (frames.empty() ? std::string() : ",\"stackTrace\":{\"callFrames\":[" + frames + "]}") + "}}");
  }

 private:
  // The engine names a script's source map as the script does, e.g.
  // "game.js.map" beside "game.js", which DevTools cannot fetch: a relative
  // one becomes this server's URL of that asset of the game.
  std::string with_fetchable_source_map(std::string message) {
    if (message.find("\"method\":\"Debugger.scriptParsed\"") == std::string::npos) return message;
    const std::string& address = server_.address();
    // Only a loopback address with a port can be made into an http URL; when the server listens on
    // anything else, the message stays as it is.
    if (address.rfind("127.0.0.1:", 0) != 0) return message;
    size_t params = message.find("\"params\":");
    size_t url_start, url_end, map_start, map_end;
    // Equal offsets mean an empty source map field, that is, a script without a map.
    if (params == std::string::npos || !plain_field(message, "url", params, &url_start, &url_end) ||
        !plain_field(message, "sourceMapURL", params, &map_start, &map_end) || map_start == map_end)
      return message;
    std::string map = message.substr(map_start, map_end - map_start);
    if (map.find(':') != std::string::npos || map[0] == '/') return message;  // absolute, data: too
    std::string url = message.substr(url_start, url_end - url_start);
    // A script name with a colon has a scheme of its own and is no path among the assets.
    if (url.find(':') != std::string::npos) return message;
    size_t slash = url.rfind('/');
    // Keeps the slash: "lib/game.js" gives "lib/", so its "game.js.map" is fetched as
    // /assets/lib/game.js.map. A name without a slash gives an empty folder.
    std::string folder = slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
    if (!folder.empty() && folder[0] == '/') return message;  // the runtime's own
    return message.substr(0, map_start) + "http://" + address + "/assets/" + folder + map + message.substr(map_end);
  }

  void arrived() {
    // Set before the interrupt is asked for, or turn() could run first, find it false and leave
    // the event waiting. Nothing else is done here, since the session may be touched only on the
    // entry thread.
    pending_ = true;
    // A running script takes them at its next interrupt check.
    isolate_->RequestInterrupt([](v8::Isolate*, void* self) { static_cast<Debugger*>(self)->turn(); }, this);
  }

  // Called from turn() and from both blocking loops, so a case here may run while the script is
  // stopped in the middle of a statement.
  void handle(const devtools::Server::Event& event) {
    switch (event.kind) {
      case devtools::Server::Event::connected:
        session_ = connect_inspector_session(inspector_.get(), kContextGroup, this);
        break;
      case devtools::Server::Event::message:
        // The console's lines go to a session that asked for them, as the
        // engine's own do.
        if (event.text.find("\"Runtime.enable\"") != std::string::npos) runtime_enabled_ = true;
        // Messages without a session are dropped. The scope frees the handles of each message,
        // which matters in a long pause, where the outer scope does not end.
        if (session_) {
          v8::HandleScope scope(isolate_);
          session_->dispatchProtocolMessage(
              v8_inspector::StringView(reinterpret_cast<const uint8_t*>(event.text.data()), event.text.size()));
        }
        break;
      case devtools::Server::Event::disconnected:
        // A game left paused by a debugger that went away runs on.
        session_.reset();
        runtime_enabled_ = false;
        // Both flags are set, as either loop may be the one waiting. The other flag does no harm:
        // each loop sets its own before it starts.
        quit_pause_ = true;
        waiting_for_debugger_ = false;
        break;
      case devtools::Server::Event::asset: {
        char* content = nullptr;
        int count = readAsset(event.text.c_str(), &content);
        // A count below zero becomes length 0, as the cast would otherwise make it a huge size.
        // The bytes are copied before the buffer is freed.
        std::string bytes(content != nullptr ? content : "", static_cast<size_t>(count > 0 ? count : 0));
        free(content);
        // An empty or missing file reads as none.
        server_.answer_asset(count > 0, std::move(bytes));
        break;
      }
    }
  }

  JS& host_;
  v8::Isolate* isolate_;
  devtools::Server server_;
  std::unique_ptr<v8_inspector::V8Inspector> inspector_;
  // Declared after inspector_ and so destroyed before it: a session must not outlive its
  // inspector.
  std::unique_ptr<v8_inspector::V8InspectorSession> session_;
  // Atomic because the server's callback may set it while turn() is clearing it.
  std::atomic<bool> pending_{false};
  bool break_at_start_;
  bool waiting_for_debugger_ = false;
  bool in_pause_loop_ = false;
  bool quit_pause_ = false;
  bool runtime_enabled_ = false;
};

Debugger* debugger = nullptr;  // lives as long as the process, as the engine host

}  // namespace

// A second call changes nothing while a debugger is on. With "brk:9229" the prefix is cut off and
// the server listens on "9229".
void start_inspector(JS& host, const std::string& where) {
  if (debugger != nullptr || where.empty()) return;
  bool brk = where.rfind("brk:", 0) == 0;
  auto* made = new Debugger(host, brk);
  if (!made->start(brk ? where.substr(4) : where)) {
    delete made;
    return;
  }
  // Set only after a successful start, so after a failure the functions below stay without effect
  // and a later call may try again.
  debugger = made;
}

bool inspector_on() { return debugger != nullptr; }

void inspector_turn() {
  if (debugger != nullptr) debugger->turn();
}

void inspector_script_starts(const char*) {
  if (debugger != nullptr) debugger->script_starts();
}

// An empty exception is dropped here, since the inspector needs a value to describe.
void inspector_exception(v8::Isolate*, v8::Local<v8::Value> exception, v8::Local<v8::Message> message) {
  if (debugger != nullptr && !exception.IsEmpty()) debugger->exception(exception, message);
}

void inspector_console(const char* level, const std::string& text) {
  if (debugger != nullptr) debugger->console_message(level, text);
}

}  // namespace vx
