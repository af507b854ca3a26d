// The wire of the debugger: HTTP requests and WebSocket frames as DevTools
// and VS Code send them, parsed without any I/O so that every byte a client
// may send can be fuzzed. The server (script/devtools_server.cc) does the
// I/O; nothing here blocks or allocates without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx::devtools {

// The head of an HTTP request, at most kMostHeadBytes.
constexpr size_t kMostHeadBytes = 16 * 1024;

struct HttpRequest {
  std::string method;
  std::string path;           // the target, without a query
  std::string websocket_key;  // Sec-WebSocket-Key, for an upgrade
  std::string host;           // Host, as the client reached the server
  bool upgrade = false;       // Upgrade: websocket
};

enum class HeadResult { incomplete, complete, bad };

// Parses the head in `data` (the bytes read so far). On complete, `used` is
// the length of the head with its blank line.
HeadResult parse_http_head(const char* data, size_t size, HttpRequest* request, size_t* used);

// Sec-WebSocket-Accept for a key: base64 of SHA-1 of key + the protocol's GUID.
std::string websocket_accept(const std::string& key);

// A frame's header as sent by the server (unmasked, FIN set), before `length`
// bytes of payload of the given opcode.
std::string frame_header(uint8_t opcode, size_t length);

constexpr uint8_t kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA, kContinuation = 0x0;

// A whole message, at most this long once its fragments are joined: a
// client that sends more is closed.
constexpr size_t kMostMessageBytes = 64 * 1024 * 1024;

// The frames of one connection, fed the bytes as they come.
class FrameReader {
 public:
  enum class Event { none, message, ping, close, bad };

  // Takes the bytes of `data` that make up frames (`*used` of them; feed
  // the rest again with more). After `message`, message() is a whole text or
  // binary message; after `ping`, payload() is its payload.
  Event feed(const uint8_t* data, size_t size, size_t* used);

  const std::string& message() const { return message_; }
  const std::string& payload() const { return payload_; }
  const char* error() const { return error_; }

 private:
  std::string message_;  // the message being joined, or the last whole one
  std::string payload_;  // a control frame's payload
  bool in_message_ = false;
  bool message_done_ = false;
  const char* error_ = "";
};

}  // namespace vx::devtools
