/*
 * Answers the debugger's HTTP requests and carries its WebSocket session between the socket and
 * the entry thread. One detached thread accepts, reads and parses; what it learns goes into a
 * queue that the entry thread empties with take(), while send() writes to the socket straight from
 * the entry thread. listen() must succeed before start(), because the thread reads the descriptor,
 * address and id without a lock. Three mutexes split the shared state: one for the queue, one for
 * the session's descriptor and writes, one for the asset hand-over.
 */
#include "script/devtools_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <v8.h>

#include "host/log.h"
#include "script/devtools_protocol.h"

namespace vx::devtools {

namespace {

// One send may take only part of the bytes, so the loop moves on by what was taken until nothing
// is left; a size of 0 succeeds without a call. MSG_NOSIGNAL turns a write to a closed connection
// into an error return, where SIGPIPE would by default end the process. On false, part of the data
// may already be out.
bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string json_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      snprintf(code, sizeof(code), "\\u%04x", c);
      out += code;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The caller still owns `fd` and closes it, which keeps the promise of "Connection: close".
void respond(int fd, const char* status, const char* type, const std::string& body) {
  std::string head = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                     "; charset=UTF-8\r\nCache-Control: no-cache\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n";
  if (write_all(fd, head.data(), head.size())) write_all(fd, body.data(), body.size());
}

// Lays 128 random bits out as a version 4 UUID: 0x4000 sets the version digit and 0x8000 the
// variant bits. With b = 0x12345678 the second and third groups are 5678 and 4234. The 36
// characters and their terminator fit the 40 bytes.
std::string random_id() {
  std::random_device random;
  char text[40];
  unsigned a = random(), b = random(), c = random(), d = random();
  snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%04x%08x", a, b & 0xffff, ((b >> 16) & 0x0fff) | 0x4000,
           (c & 0x3fff) | 0x8000, c >> 16, d);
  return text;
}

// How long a client may take to send a request's head.
constexpr int kHeadMillis = 3000;

}  // namespace

bool Server::listen(const std::string& where, std::string* error) {
  bool port_only = !where.empty() && where.find_first_not_of("0123456789") == std::string::npos;
  int fd;
  if (port_only) {
    // strtol stops at LONG_MAX on overflow, so an overlong run of digits fails the range check
    // too.
    long port = strtol(where.c_str(), nullptr, 10);
    if (port < 1 || port > 65535) {
      *error = "the port " + where + " is outside 1 to 65535";
      return false;
    }
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      *error = strerror(errno);
      return false;
    }
    int on = 1;
    // Lets a restarted game bind the port again while connections of the last run linger in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      *error = std::string("127.0.0.1:") + where + ": " + strerror(errno);
      close(fd);
      return false;
    }
    address_ = "127.0.0.1:" + where;
  } else {
    // An abstract socket: its name is not in the file system, and on a
    // device only adb and the app's own user reach it.
    if (where.size() + 2 > sizeof(sockaddr_un{}.sun_path)) {
      *error = "the socket name '" + where + "' is too long";
      return false;
    }
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      *error = strerror(errno);
      return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte of sun_path stays zero, which is what marks the name as abstract; the name
    // follows without a terminator.
    memcpy(address.sun_path + 1, where.data(), where.size());
    // Every byte within this length is part of an abstract name, so padding must not be counted:
    // for "game" it is the offset of sun_path plus 5.
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + where.size());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      *error = "localabstract:" + where + ": " + strerror(errno);
      close(fd);
      return false;
    }
    address_ = "localabstract:" + where;
  }
  if (::listen(fd, 8) != 0) {
    *error = strerror(errno);
    close(fd);
    return false;
  }
  listen_fd_ = fd;
  id_ = random_id();
  return true;
}

// The callback is stored before the thread that reads it exists. Nothing joins the thread and it
// holds `this`, so the Server must outlive it.
void Server::start(std::function<void()> arrived) {
  arrived_ = std::move(arrived);
  std::thread([this]() { serve(); }).detach();
}

// The callback runs after the lock is released, so it may call take() itself.
void Server::queue(Event::Kind kind, std::string text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(Event{kind, std::move(text)});
  }
  changed_.notify_all();
  if (arrived_) arrived_();
}

bool Server::take(Event* event, bool wait) {
  std::unique_lock<std::mutex> hold(lock_);
  // The condition is tested before sleeping and after each wake, so an event queued earlier is not
  // missed and a spurious wake returns nothing.
  if (wait) changed_.wait(hold, [this]() { return !events_.empty(); });
  if (events_.empty()) return false;
  *event = std::move(events_.front());
  events_.pop_front();
  return true;
}

bool Server::has_session() {
  std::lock_guard<std::mutex> hold(write_lock_);
  return session_fd_ >= 0;
}

void Server::send(const std::string& text) {
  // Held over header and payload together, so that a pong from the server's thread cannot land
  // between them and break the framing.
  std::lock_guard<std::mutex> hold(write_lock_);
  if (session_fd_ < 0) return;
  std::string header = frame_header(kText, text.size());
  if (!write_all(session_fd_, header.data(), header.size()) || !write_all(session_fd_, text.data(), text.size())) {
    // The reader sees the end of the connection and says so.
    shutdown(session_fd_, SHUT_RDWR);
  }
}

void Server::serve() {
  for (;;) {
    int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // A signal or a client that gave up before it was accepted costs nothing; other errors end
      // the thread.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      log("Debugger: the server stops: %s", strerror(errno));
      return;
    }
    serve_request(client);
  }
}

// One request: the target list, the version, or the WebSocket of the session
// (which this thread then serves until it ends, answering further HTTP
// requests as they come).
void Server::serve_request(int fd) {
  std::string head;
  HttpRequest request;
  size_t used = 0;
  HeadResult result = HeadResult::incomplete;
  // A head may come in pieces, so all that has been read is parsed again after each read.
  while (result == HeadResult::incomplete) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kHeadMillis) <= 0) break;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
    result = parse_http_head(head.data(), head.size(), &request, &used);
  }
  if (result != HeadResult::complete) {
    if (result == HeadResult::bad) respond(fd, "400 Bad Request", "text/plain", "bad request\n");
    close(fd);
    return;
  }
  // The Host header is the address as the client sees it, which keeps the links right behind a
  // forwarded port.
  std::string host = request.host.empty() ? address_ : request.host;
  std::string ws = host + "/" + id_;
  if (request.upgrade) {
    if (request.path != "/" + id_ || request.websocket_key.empty()) {
      respond(fd, "404 Not Found", "text/plain", "no such target\n");
      close(fd);
      return;
    }
    {
      // A second debugger gets here through serve_session, which hands over requests that come
      // during a session. The check and the later assignment can lock separately because only the
      // server's thread changes session_fd_.
      std::lock_guard<std::mutex> hold(write_lock_);
      if (session_fd_ >= 0) {
        respond(fd, "409 Conflict", "text/plain", "a debugger is attached already\n");
        close(fd);
        return;
      }
    }
    std::string answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        websocket_accept(request.websocket_key) + "\r\n\r\n";
    // The handshake goes out before session_fd_ is set: from then on send() may write, and a frame
    // ahead of the 101 answer would spoil it.
    if (!write_all(fd, answer.data(), answer.size())) {
      close(fd);
      return;
    }
    {
      std::lock_guard<std::mutex> hold(write_lock_);
      session_fd_ = fd;
    }
    log("Debugger attached");
    // Queued before any frame is read, so the entry thread has its session when the first message
    // comes.
    queue(Event::connected, std::string());
    // Bytes that came after the head belong to the session.
    pending_ = head.substr(used);
    serve_session();
    return;
  }
  if (request.method != "GET") {
    respond(fd, "405 Method Not Allowed", "text/plain", "GET only\n");
  } else if (request.path == "/json" || request.path == "/json/list") {
    // `ws` can hold the client's own Host header and is escaped; `id_` has only hex digits and
    // dashes.
    std::string body =
        "[ {\n  \"description\": \"vornix game\",\n"
        "  \"devtoolsFrontendUrl\": \"devtools://devtools/bundled/js_app.html?experiments=true&v8only=true&ws=" +
        json_escape(ws) +
        "\",\n  \"devtoolsFrontendUrlCompat\": "
        "\"devtools://devtools/bundled/inspector.html?experiments=true&v8only=true&ws=" +
        json_escape(ws) + "\",\n  \"faviconUrl\": \"\",\n  \"id\": \"" + id_ +
        "\",\n  \"title\": \"vornix game\",\n  \"type\": \"node\",\n  \"url\": \"\",\n"
        "  \"webSocketDebuggerUrl\": \"ws://" +
        json_escape(ws) + "\"\n} ]\n";
    respond(fd, "200 OK", "application/json", body);
  } else if (request.path.rfind("/assets/", 0) == 0) {
    serve_asset(fd, request.path.substr(8));
  } else if (request.path == "/json/version") {
    std::string body =
        std::string("{\n  \"Browser\": \"vornix/1.0\",\n  \"Protocol-Version\": \"1.3\",\n  \"V8-Version\": \"") +
        v8::V8::GetVersion() + "\"\n}\n";
    respond(fd, "200 OK", "application/json", body);
  } else {
    respond(fd, "404 Not Found", "text/plain", "not found\n");
  }
  close(fd);
}

// The game's own files, read through the host on the entry thread as every
// asset is; a name that leaves the game's folder is refused here.
void Server::serve_asset(int fd, const std::string& path) {
  std::string name = path.substr(0, path.find_first_of("?#"));
  bool allowed =
      !name.empty() && name[0] != '/' && name.find('\\') == std::string::npos && name.find('%') == std::string::npos;
  // Checks each segment between slashes: "maps/a.js" passes, while "a//b", "a/" and "a/../b" fail
  // on an empty or dotted one. The loop runs while start <= size so that the empty segment after a
  // trailing slash is seen.
  for (size_t start = 0; allowed && start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") allowed = false;
    start = end + 1;
  }
  if (!allowed) {
    respond(fd, "404 Not Found", "text/plain", "not a file of the game\n");
    return;
  }
  {
    std::lock_guard<std::mutex> hold(asset_lock_);
    // Cleared before the event is queued, since an answer may come at once and clearing it
    // afterwards would lose it.
    asset_ready_ = false;
  }
  queue(Event::asset, name);
  std::unique_lock<std::mutex> hold(asset_lock_);
  // The game takes it at its next call into the library (each frame).
  if (!asset_answered_.wait_for(hold, std::chrono::seconds(10), [this]() { return asset_ready_; })) {
    hold.unlock();
    respond(fd, "503 Service Unavailable", "text/plain", "the game did not answer\n");
    return;
  }
  std::string bytes = std::move(asset_bytes_);
  bool found = asset_found_;
  asset_ready_ = false;
  // Released before the reply is written, so a slow client does not hold up answer_asset on the
  // entry thread.
  hold.unlock();
  if (!found) {
    respond(fd, "404 Not Found", "text/plain", "no such file in the game\n");
    return;
  }
  const bool is_json = name.size() > 4 && (name.compare(name.size() - 4, 4, ".map") == 0 ||
                                           (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0));
  respond(fd, "200 OK", is_json ? "application/json" : "text/plain", bytes);
}

// The flag and the bytes change under one lock, so the waiting thread sees either no answer or a
// whole one.
void Server::answer_asset(bool found, std::string bytes) {
  {
    std::lock_guard<std::mutex> hold(asset_lock_);
    asset_found_ = found;
    asset_bytes_ = std::move(bytes);
    asset_ready_ = true;
  }
  asset_answered_.notify_all();
}

// Alternates between taking frames out of `bytes` and polling for more. A partial frame stays in
// `bytes` until later reads complete it.
void Server::serve_session() {
  int fd;
  {
    std::lock_guard<std::mutex> hold(write_lock_);
    fd = session_fd_;
  }
  FrameReader reader;
  std::string bytes = std::move(pending_);
  const char* why = "the debugger closed the connection";
  for (;;) {
    // Whole frames first, then more bytes.
    bool bad = false, closed = false;
    for (;;) {
      // One read can hold several frames, so feeding goes on until the reader uses nothing more.
      size_t used = 0;
      FrameReader::Event event = reader.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &used);
      if (used > 0) bytes.erase(0, used);
      if (event == FrameReader::Event::message) {
        queue(Event::message, reader.message());
      } else if (event == FrameReader::Event::ping) {
        // The same lock as in send(), as both threads write to this socket.
        std::lock_guard<std::mutex> hold(write_lock_);
        std::string pong = frame_header(kPong, reader.payload().size()) + reader.payload();
        write_all(fd, pong.data(), pong.size());
      } else if (event == FrameReader::Event::close) {
        closed = true;
        break;
      } else if (event == FrameReader::Event::bad) {
        bad = true;
        why = reader.error();
        break;
      }
      if (used == 0) break;
    }
    if (bad || closed) break;
    // Watches the listening socket as well, since this thread is the one that accepts and is busy
    // here for the whole session.
    pollfd p[2] = {{fd, POLLIN, 0}, {listen_fd_, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[1].revents & POLLIN) {
      // The target list while a session is open (chrome://inspect asks).
      int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) serve_request(client);
    }
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  {
    // Closing and clearing under the lock keeps send() from writing to a descriptor that is
    // closed, or whose number already belongs to another connection.
    std::lock_guard<std::mutex> hold(write_lock_);
    std::string close_frame = frame_header(kClose, 0);
    write_all(fd, close_frame.data(), close_frame.size());
    close(fd);
    session_fd_ = -1;
  }
  log("Debugger detached (%s)", why);
  // This thread accepts the next debugger only after this, so a session's end is queued ahead of
  // the next one's start.
  queue(Event::disconnected, std::string());
}

}  // namespace vx::devtools
