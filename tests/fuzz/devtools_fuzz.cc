// libFuzzer target for the debugger's wire: every byte string as an HTTP
// request head, and as WebSocket frames fed in pieces of every size the
// input picks. Checks what must hold for any input: the parsers never read
// past what they are given, take no more than they were given, and a frame
// that the server would accept joins to the same bytes as one fed whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/devtools_protocol.h"

using vx::devtools::FrameReader;

namespace {

void check(bool ok) {
  if (!ok) abort();
}

// Feeds `data` to a reader in pieces of `piece` bytes (as reads deliver
// them) and returns the messages, joined with '|'; "!" after a bad frame.
std::string feed_in_pieces(const uint8_t* data, size_t size, size_t piece) {
  FrameReader reader;
  std::string buffered, out;
  size_t at = 0;
  while (at < size || !buffered.empty()) {
    if (at < size) {
      size_t n = piece < size - at ? piece : size - at;
      buffered.append(reinterpret_cast<const char*>(data + at), n);
      at += n;
    }
    for (;;) {
      size_t used = 0;
      FrameReader::Event event = reader.feed(reinterpret_cast<const uint8_t*>(buffered.data()), buffered.size(), &used);
      check(used <= buffered.size());
      buffered.erase(0, used);
      if (event == FrameReader::Event::bad) return out + "!";
      if (event == FrameReader::Event::close) return out + "#";
      if (event == FrameReader::Event::message) {
        check(reader.message().size() <= vx::devtools::kMostMessageBytes);
        out += reader.message() + "|";
      }
      if (used == 0) break;
    }
    if (at >= size) break;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As a request head.
  vx::devtools::HttpRequest request;
  size_t used = 0;
  vx::devtools::HeadResult head =
      vx::devtools::parse_http_head(reinterpret_cast<const char*>(data), size, &request, &used);
  if (head == vx::devtools::HeadResult::complete) {
    check(used <= size && used >= 4);
    check(!request.path.empty() && request.path[0] == '/');
    if (!request.websocket_key.empty()) check(vx::devtools::websocket_accept(request.websocket_key).size() == 28);
  }
  // As frames: whole, and in pieces of the size the first byte picks.
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 7;
  std::string whole = feed_in_pieces(data + 1, size - 1, size);
  std::string pieces = feed_in_pieces(data + 1, size - 1, piece);
  check(whole == pieces);
  return 0;
}
