/*
 * Parses and builds the bytes of the DevTools connection without touching a socket: the HTTP
 * request head, the handshake answer and the WebSocket frames. The caller keeps the received
 * bytes; parse_http_head and FrameReader::feed look at their front and report in used how many
 * they took, and an unfinished head or frame must be offered again with more data. After an
 * upgrade request is answered with websocket_accept, incoming frames go through feed, and outgoing
 * payloads follow a frame_header. Only FrameReader keeps state between calls, for messages split
 * over several frames.
 */
#include "script/devtools_protocol.h"

#include <cstring>

namespace vx::devtools {

namespace {

// Folds only A to Z, so the result does not depend on the locale.
bool same_ignoring_case(const std::string& a, const char* b) {
  size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Compares whole items of a comma list after trimming: "keep-alive, Upgrade" contains "upgrade",
// but "upgraded" does not.
bool contains_token(const std::string& value, const char* token) {
  size_t start = 0;
  // After a trailing comma, start equals the size; find and substr still accept that and give an
  // empty item.
  while (start <= value.size()) {
    size_t comma = value.find(',', start);
    std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = part.find_first_not_of(" \t");
    size_t b = part.find_last_not_of(" \t");
    if (a != std::string::npos && same_ignoring_case(part.substr(a, b - a + 1), token)) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

// SHA-1 of a short text (the WebSocket handshake's only use).
void sha1(const std::string& text, uint8_t out[20]) {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string data = text;
  uint64_t bits = static_cast<uint64_t>(text.size()) * 8;
  // Pads to whole 64-byte chunks, with the bit count in the last eight bytes. A 24-character key
  // and the 36-character suffix make 60 bytes: with 0x80 and zeros 120, with the count 128, so two
  // chunks.
  data.push_back(static_cast<char>(0x80));
  while (data.size() % 64 != 56) data.push_back('\0');
  for (int i = 7; i >= 0; --i) data.push_back(static_cast<char>((bits >> (i * 8)) & 0xff));
  // n must stay between 1 and 31, as a shift by 32 would be undefined; the calls here use 1, 5 and
  // 30.
  auto rotl = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
  for (size_t chunk = 0; chunk < data.size(); chunk += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const uint8_t*>(data.data() + chunk + 4 * i);
      // Reads big-endian through unsigned bytes, so neither the machine's byte order nor a signed
      // char changes the word.
      w[i] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    }
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      uint32_t t = rotl(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rotl(b, 30);
      b = a;
      a = t;
    }
    // Each chunk's result is added to the state the next one starts from, so the chunks must go in
    // order.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
}

// Three bytes become four digits, and "=" fills in for missing bytes: the 20-byte digest gives 28
// characters, the last one "=".
std::string base64(const uint8_t* data, size_t size) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < size; i += 3) {
    uint32_t v = uint32_t{data[i]} << 16;
    if (i + 1 < size) v |= uint32_t{data[i + 1]} << 8;
    if (i + 2 < size) v |= data[i + 2];
    out.push_back(digits[(v >> 18) & 63]);
    out.push_back(digits[(v >> 12) & 63]);
    out.push_back(i + 1 < size ? digits[(v >> 6) & 63] : '=');
    out.push_back(i + 2 < size ? digits[v & 63] : '=');
  }
  return out;
}

}  // namespace

// The request and used are meaningful only on complete; a bad head may leave the request partly
// filled.
HeadResult parse_http_head(const char* data, size_t size, HttpRequest* request, size_t* used) {
  const char* end = nullptr;
  // Adding to i, not subtracting from size, keeps the test right for fewer than three bytes. The
  // second bound counts the blank line as part of the limit.
  for (size_t i = 0; i + 3 < size && i + 4 <= kMostHeadBytes; ++i) {
    if (data[i] == '\r' && data[i + 1] == '\n' && data[i + 2] == '\r' && data[i + 3] == '\n') {
      end = data + i;
      break;
    }
  }
  // Without a blank line the caller is told to wait only below the limit, so an endless head
  // cannot make it gather bytes for ever.
  if (end == nullptr) return size >= kMostHeadBytes ? HeadResult::bad : HeadResult::incomplete;
  *used = static_cast<size_t>(end - data) + 4;
  std::string head(data, static_cast<size_t>(end - data));
  size_t line_end = head.find("\r\n");
  std::string first = head.substr(0, line_end);
  size_t space1 = first.find(' ');
  // In "GET /json HTTP/1.1" the spaces are at 3 and 9, so the target is the five characters from
  // 4.
  size_t space2 = space1 == std::string::npos ? std::string::npos : first.find(' ', space1 + 1);
  if (space1 == std::string::npos || space2 == std::string::npos) return HeadResult::bad;
  request->method = first.substr(0, space1);
  std::string target = first.substr(space1 + 1, space2 - space1 - 1);
  if (first.compare(space2 + 1, 5, "HTTP/") != 0 || target.empty() || target[0] != '/') return HeadResult::bad;
  size_t query = target.find_first_of("?#");
  request->path = target.substr(0, query);
  bool connection_upgrade = false, upgrade_websocket = false;
  size_t at = line_end == std::string::npos ? head.size() : line_end + 2;
  while (at < head.size()) {
    size_t next = head.find("\r\n", at);
    std::string line = head.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next == std::string::npos ? head.size() : next + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return HeadResult::bad;
    std::string name = line.substr(0, colon);
    size_t v = line.find_first_not_of(" \t", colon + 1);
    std::string value = v == std::string::npos ? std::string() : line.substr(v);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    // Values are joined by "or", so a header sent several times counts if one of its lines has the
    // token.
    if (same_ignoring_case(name, "connection"))
      connection_upgrade = connection_upgrade || contains_token(value, "upgrade");
    if (same_ignoring_case(name, "upgrade"))
      upgrade_websocket = upgrade_websocket || contains_token(value, "websocket");
    if (same_ignoring_case(name, "sec-websocket-key")) request->websocket_key = value;
    // A host name the target list can put in its URLs as it is.
    if (same_ignoring_case(name, "host") && value.find_first_of("\"\\/ ") == std::string::npos) request->host = value;
  }
  request->upgrade = connection_upgrade && upgrade_websocket;
  return HeadResult::complete;
}

// The fixed suffix is the WebSocket standard's. The raw digest is encoded, not its hex form.
std::string websocket_accept(const std::string& key) {
  uint8_t digest[20];
  sha1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", digest);
  return base64(digest, sizeof(digest));
}

// The high bit marks each frame as a whole message, and the mask bit stays clear, as a server's
// frames must be unmasked. A length of 300 is written as 126, 0x01, 0x2c.
std::string frame_header(uint8_t opcode, size_t length) {
  std::string header;
  header.push_back(static_cast<char>(0x80 | opcode));
  if (length < 126) {
    header.push_back(static_cast<char>(length));
  } else if (length <= 0xffff) {
    header.push_back(static_cast<char>(126));
    header.push_back(static_cast<char>((length >> 8) & 0xff));
    header.push_back(static_cast<char>(length & 0xff));
  } else {
    header.push_back(static_cast<char>(127));
    // Widened to 64 bits first, since a shift by 56 would be undefined where size_t has 32.
    for (int i = 7; i >= 0; --i) header.push_back(static_cast<char>((static_cast<uint64_t>(length) >> (8 * i)) & 0xff));
  }
  return header;
}

// Takes at most one frame, and only when all of it is there. None with used at 0 asks for more
// bytes; none with used above 0 means that a pong or an unfinished fragment was taken and the
// caller should go on with the rest.
FrameReader::Event FrameReader::feed(const uint8_t* data, size_t size, size_t* used) {
  *used = 0;
  // A finished message stays readable until the next call, even one with too few bytes, so the
  // caller must take it before feeding again.
  if (message_done_) {
    message_.clear();
    message_done_ = false;
  }
  if (size < 2) return Event::none;
  bool fin = (data[0] & 0x80) != 0;
  uint8_t opcode = data[0] & 0x0f;
  // These bits have a meaning only under a negotiated extension, and this reader handles none.
  if ((data[0] & 0x70) != 0) {
    error_ = "reserved bits set";
    return Event::bad;
  }
  bool masked = (data[1] & 0x80) != 0;
  if (!masked) {
    error_ = "a client frame without a mask";
    return Event::bad;
  }
  uint64_t length = data[1] & 0x7f;
  size_t at = 2;
  if (length == 126) {
    if (size < 4) return Event::none;
    length = (uint64_t{data[2]} << 8) | data[3];
    at = 4;
  } else if (length == 127) {
    if (size < 10) return Event::none;
    length = 0;
    for (int i = 0; i < 8; ++i) length = (length << 8) | data[2 + i];
    at = 10;
  }
  bool control = (opcode & 0x8) != 0;
  // Control frames may come between the fragments of a message, so the standard keeps them short
  // and whole.
  if (control && (length > 125 || !fin)) {
    error_ = "a control frame too long or fragmented";
    return Event::bad;
  }
  // Checked before the payload has arrived, so a huge announced length is refused from the header
  // alone. Earlier fragments count too. The subtraction cannot wrap, as message_ never grows past
  // the limit, while a sum with a 64-bit length could.
  if (!control && length > kMostMessageBytes - (in_message_ ? message_.size() : 0)) {
    error_ = "a message too long";
    return Event::bad;
  }
  if (size - at < 4) return Event::none;
  const uint8_t* mask = data + at;
  at += 4;
  if (size - at < length) return Event::none;
  const uint8_t* payload = data + at;
  size_t n = static_cast<size_t>(length);
  *used = at + n;
  // Control data goes to its own buffer, so a ping in the middle of a message leaves the gathered
  // fragments alone.
  std::string* into = control ? &payload_ : &message_;
  if (control) payload_.clear();
  switch (opcode) {
    case kContinuation:
      if (!in_message_) {
        error_ = "a continuation without a message";
        return Event::bad;
      }
      break;
    case kText:
    case kBinary:
      if (in_message_) {
        error_ = "a new message inside a fragmented one";
        return Event::bad;
      }
      in_message_ = true;
      message_.clear();
      break;
    case kClose:
    case kPing:
    case kPong: break;
    default: error_ = "an unknown opcode"; return Event::bad;
  }
  // Text and binary frames start at 0 after the clear, and a continuation appends. The mask starts
  // again with each frame, hence i and not start + i.
  size_t start = into->size();
  into->resize(start + n);
  for (size_t i = 0; i < n; ++i) (*into)[start + i] = static_cast<char>(payload[i] ^ mask[i % 4]);
  if (opcode == kClose) return Event::close;
  if (opcode == kPing) return Event::ping;
  if (opcode == kPong) return Event::none;
  // The fragment is stored and in_message_ stays true, so the next data frame must be a
  // continuation.
  if (!fin) return Event::none;
  in_message_ = false;
  message_done_ = true;
  return Event::message;
}

}  // namespace vx::devtools
