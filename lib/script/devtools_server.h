// The debugger's server: HTTP for the target list (/json/list, /json,
// /json/version) and one WebSocket session at a time for the protocol's
// messages, on a thread of its own. It listens on 127.0.0.1 at a port, or on
// a device at an abstract Unix socket (for `adb forward tcp:9229
// localabstract:NAME`). The messages go to the entry thread through a queue;
// the answers are written from there.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace vx::devtools {

class Server {
 public:
  // What the entry thread takes from the queue.
  struct Event {
    // asset: a GET of /assets/NAME (the game's own files, for the source
    // maps and the sources they name); the entry thread reads NAME through
    // the host and hands the bytes to answer_asset.
    enum Kind { connected, message, disconnected, asset } kind;
    std::string text;
  };

  // Listens at `where`: a port number, or (on a device) the name of an
  // abstract socket. False, with the reason in `error`, when it cannot.
  bool listen(const std::string& where, std::string* error);

  // Serves on a thread of its own from now on; `arrived` is called on that
  // thread whenever an event is queued.
  void start(std::function<void()> arrived);

  // The next event, or false when there is none (with `wait`, blocks until
  // there is one).
  bool take(Event* event, bool wait);

  // Writes one text message to the session, if there is one. From the entry
  // thread.
  void send(const std::string& text);

  bool has_session();

  // The answer to the asset event being served: its bytes, or not found.
  void answer_asset(bool found, std::string bytes);

  // What the target list and the log name it by.
  std::string address() const { return address_; }
  std::string id() const { return id_; }

 private:
  void serve();
  void serve_request(int fd);
  void serve_session();
  void queue(Event::Kind kind, std::string text);
  void end_session();
  void serve_asset(int fd, const std::string& name);

  int listen_fd_ = -1;
  std::string address_;  // "127.0.0.1:9229" or "localabstract:NAME"
  std::string id_;
  std::function<void()> arrived_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Event> events_;
  std::mutex write_lock_;  // one writer of the session at a time
  int session_fd_ = -1;    // guarded by write_lock_
  std::string pending_;    // bytes read with the session's request, after its head

  std::mutex asset_lock_;
  std::condition_variable asset_answered_;
  bool asset_ready_ = false;  // guarded by asset_lock_, as the two below
  bool asset_found_ = false;
  std::string asset_bytes_;
};

}  // namespace vx::devtools
