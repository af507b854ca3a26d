// FLAC, decoded here (RFC 9639): the stream's STREAMINFO block gives the
// format, then each frame's header (checked by its CRC-8) gives its block
// size and channel layout, each channel's subframe is a constant, verbatim
// samples, or a fixed or LPC predictor with Rice-coded residuals, and the
// frame ends with a CRC-16, not checked here (nor by Chromium: a damaged
// frame that still decodes is kept). A frame that cannot be read (its
// header's CRC-8 wrong, a subframe that makes no sense or runs past the
// data) is passed over and the reader finds the next frame's sync code, as
// a decoder that lost its place does; a file with no readable frame is not
// read.
//
// Samples become floats as Chromium's decodeAudioData has them: up to 16
// bits as 16-bit integers, wider ones as 32-bit, each scaled by the most
// negative value below zero and by the most positive above.
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/audio.h"
#include "audio/decoders.h"

namespace vx::audio {

namespace {

// Bits read most significant first; reading past the end answers zeros and
// marks the reader spent.
class Bits {
 public:
  Bits(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool spent() const { return spent_; }
  size_t byte_position() const { return (position_ + 7) / 8; }
  void align() { position_ = (position_ + 7) & ~static_cast<size_t>(7); }

  // n from 0 to 32.
  uint32_t read(int n) {
    if (n > 32) {
      spent_ = true;
      return 0;
    }
    if (n == 0) return 0;
    if (position_ + static_cast<size_t>(n) > size_ * 8) {
      spent_ = true;
      position_ = size_ * 8;
      return 0;
    }
    uint64_t window = load(position_ / 8) << (position_ % 8);
    position_ += static_cast<size_t>(n);
    return static_cast<uint32_t>(window >> (64 - n));
  }
  // A two's-complement value of n bits, n from 1 to 33.
  int64_t read_signed(int n) {
    uint64_t v = n > 32 ? static_cast<uint64_t>(read(n - 32)) << 32 | read(32) : read(n);
    const uint64_t sign = uint64_t{1} << (n - 1);
    return static_cast<int64_t>((v ^ sign) - sign);
  }
  // A Rice-coded value with a k-bit remainder, folded (zigzag) as written:
  // its quotient in unary, then the remainder. Most come out of one window
  // of the data.
  uint64_t rice(int k) {
    if (position_ + 64 <= size_ * 8) {
      const int offset = static_cast<int>(position_ % 8);
      const uint64_t window = load(position_ / 8) << offset;
      if (window != 0) {
        const int lead = __builtin_clzll(window);
        if (lead + 1 + k <= 64 - offset) {
          const uint64_t low = k == 0 ? 0 : (window << lead << 1) >> (64 - k);
          position_ += static_cast<size_t>(lead + 1 + k);
          return static_cast<uint64_t>(lead) << k | low;
        }
      }
    }
    const uint64_t high = unary();
    if (high > 0xFFFFFFFFull) {
      spent_ = true;
      return 0;
    }
    return high << k | read(k);
  }
  // The number of 0 bits before the next 1.
  uint64_t unary() {
    uint64_t zeros = 0;
    while (position_ < size_ * 8) {
      const int offset = static_cast<int>(position_ % 8);
      const uint64_t window = load(position_ / 8) << offset;
      if (window != 0) {
        const int lead = __builtin_clzll(window);
        if (position_ + static_cast<size_t>(lead) >= size_ * 8) break;
        position_ += static_cast<size_t>(lead) + 1;
        return zeros + static_cast<uint64_t>(lead);
      }
      zeros += static_cast<uint64_t>(64 - offset);
      position_ += static_cast<size_t>(64 - offset);
    }
    spent_ = true;
    position_ = size_ * 8;
    return 0;
  }

 private:
  // Eight bytes from `at`, big-endian, zeros past the end.
  uint64_t load(size_t at) const {
    uint64_t v = 0;
    if (at + 8 <= size_) {
      memcpy(&v, bytes_ + at, 8);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
      v = __builtin_bswap64(v);
#endif
      return v;
    }
    for (size_t i = 0; i < 8; i++) v = v << 8 | (at + i < size_ ? bytes_[at + i] : 0);
    return v;
  }
  const unsigned char* bytes_;
  size_t size_;
  size_t position_ = 0;
  bool spent_ = false;
};

uint8_t crc8(const unsigned char* p, size_t n) {
  uint8_t crc = 0;
  for (size_t i = 0; i < n; i++) {
    crc ^= p[i];
    for (int k = 0; k < 8; k++) crc = static_cast<uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

struct StreamInfo {
  uint32_t rate = 0;
  int channels = 0;
  int bits = 0;
};

// A valid stream's samples never need more than 33 bits (a side channel of
// 32-bit audio); anything larger is damage, and refusing it keeps the
// predictors' sums inside 64 bits.
constexpr int64_t kLargestSample = int64_t{1} << 33;

bool in_range(int64_t v) { return v <= kLargestSample && v >= -kLargestSample; }

// Rice-coded residuals after `order` warm-up samples, into out[order..n).
bool read_residual(Bits& bits, int order, int block, int64_t* out) {
  const uint32_t method = bits.read(2);
  if (method > 1) return false;
  const int parameter_bits = method == 0 ? 4 : 5;
  const uint32_t escape = method == 0 ? 15 : 31;
  const int partition_order = static_cast<int>(bits.read(4));
  const int partitions = 1 << partition_order;
  if (block % partitions != 0) return false;
  const int per_partition = block >> partition_order;
  if (per_partition < order) return false;
  int at = order;
  for (int p = 0; p < partitions; p++) {
    const int count = p == 0 ? per_partition - order : per_partition;
    const uint32_t k = bits.read(parameter_bits);
    if (k == escape) {
      const int raw = static_cast<int>(bits.read(5));
      for (int i = 0; i < count; i++) out[at++] = raw == 0 ? 0 : bits.read_signed(raw);
    } else {
      for (int i = 0; i < count; i++) {
        const uint64_t folded = bits.rice(static_cast<int>(k));
        const int64_t v = static_cast<int64_t>(folded >> 1) ^ -static_cast<int64_t>(folded & 1);
        if (!in_range(v)) return false;
        out[at++] = v;
      }
    }
    if (bits.spent()) return false;
  }
  return true;
}

// One channel's subframe of `block` samples of `depth` bits.
bool read_subframe(Bits& bits, int depth, int block, int64_t* out) {
  if (bits.read(1) != 0) return false;
  const uint32_t type = bits.read(6);
  int wasted = 0;
  if (bits.read(1)) {
    const uint64_t k = bits.unary();
    if (k + 1 >= static_cast<uint64_t>(depth)) return false;
    wasted = static_cast<int>(k) + 1;
  }
  depth -= wasted;
  if (type == 0) {
    const int64_t v = bits.read_signed(depth);
    for (int i = 0; i < block; i++) out[i] = v;
  } else if (type == 1) {
    for (int i = 0; i < block; i++) out[i] = bits.read_signed(depth);
  } else if (type >= 8 && type <= 12) {
    // Fixed predictors of order 0 to 4.
    const int order = static_cast<int>(type - 8);
    if (order > block) return false;
    for (int i = 0; i < order; i++) out[i] = bits.read_signed(depth);
    if (!read_residual(bits, order, block, out)) return false;
    for (int i = order; i < block; i++) {
      int64_t prediction = 0;
      switch (order) {
        case 1: prediction = out[i - 1]; break;
        case 2: prediction = 2 * out[i - 1] - out[i - 2]; break;
        case 3: prediction = 3 * out[i - 1] - 3 * out[i - 2] + out[i - 3]; break;
        case 4: prediction = 4 * out[i - 1] - 6 * out[i - 2] + 4 * out[i - 3] - out[i - 4]; break;
        default: break;
      }
      out[i] += prediction;
      if (!in_range(out[i])) return false;
    }
  } else if (type >= 32) {
    const int order = static_cast<int>(type - 31);
    if (order > block) return false;
    for (int i = 0; i < order; i++) out[i] = bits.read_signed(depth);
    const int precision = static_cast<int>(bits.read(4)) + 1;
    if (precision == 16) return false;
    const int64_t shift = bits.read_signed(5);
    if (shift < 0) return false;
    int64_t coefficients[32];
    for (int i = 0; i < order; i++) coefficients[i] = bits.read_signed(precision);
    if (!read_residual(bits, order, block, out)) return false;
    for (int i = order; i < block; i++) {
      int64_t sum = 0;
      for (int j = 0; j < order; j++) sum += coefficients[j] * out[i - 1 - j];
      out[i] += sum >> shift;
      if (!in_range(out[i])) return false;
    }
  } else {
    return false;  // a reserved type
  }
  if (bits.spent()) return false;
  if (wasted > 0) {
    for (int i = 0; i < block; i++) out[i] = static_cast<int64_t>(static_cast<uint64_t>(out[i]) << wasted);
  }
  return true;
}

constexpr uint32_t kRates[12] = {0, 88200, 176400, 192000, 8000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
constexpr int kDepths[8] = {0, 8, 12, 0, 16, 20, 24, 32};

struct FrameHeader {
  int block;
  uint32_t assignment;
  int depth;
  int channels;
  size_t size;  // with its CRC-8
};

// The frame header at bytes[0..size), when there is one of the stream's
// format that passes its CRC-8.
bool read_header(const unsigned char* bytes, size_t size, const StreamInfo& info, FrameHeader& header) {
  if (size < 6 || bytes[0] != 0xFF || (bytes[1] & 0xFE) != 0xF8) return false;
  Bits bits(bytes, size);
  bits.read(16);
  const uint32_t block_code = bits.read(4), rate_code = bits.read(4);
  const uint32_t assignment = bits.read(4), depth_code = bits.read(3);
  if (bits.read(1) != 0 || block_code == 0 || rate_code == 15 || assignment > 10 || depth_code == 3) return false;
  // The frame or sample number, UTF-8-like: its first byte says its length.
  const uint32_t lead = bits.read(8);
  int more = 0;
  if (lead >= 0xC0) {
    if (lead >= 0xFE) return false;
    for (uint32_t m = lead << 1 & 0xFF; m & 0x80; m = m << 1 & 0xFF) more++;
  } else if (lead >= 0x80) {
    return false;
  }
  for (int i = 0; i < more; i++) {
    if ((bits.read(8) & 0xC0) != 0x80) return false;
  }
  int block = 0;
  if (block_code == 1)
    block = 192;
  else if (block_code <= 5)
    block = 576 << (block_code - 2);
  else if (block_code == 6)
    block = static_cast<int>(bits.read(8)) + 1;
  else if (block_code == 7)
    block = static_cast<int>(bits.read(16)) + 1;
  else
    block = 256 << (block_code - 8);
  uint32_t rate = rate_code == 0 ? info.rate : 0;
  if (rate_code >= 1 && rate_code <= 11)
    rate = kRates[rate_code];
  else if (rate_code == 12)
    rate = bits.read(8) * 1000;
  else if (rate_code == 13)
    rate = bits.read(16);
  else if (rate_code == 14)
    rate = bits.read(16) * 10;
  const int depth = depth_code == 0 ? info.bits : kDepths[depth_code];
  const int channels = assignment <= 7 ? static_cast<int>(assignment) + 1 : 2;
  const size_t header_size = bits.byte_position();
  if (bits.spent() || header_size >= size || crc8(bytes, header_size) != bytes[header_size]) return false;
  // Every frame has the stream's format.
  if (rate != info.rate || depth != info.bits || channels != info.channels) return false;
  header = {block, assignment, depth, channels, header_size + 1};
  return true;
}

// Decodes the frame at bytes[0..size) into channel after channel of
// `samples` (block values each); answers the frame's length in bytes, or 0,
// and whether the next frame's header (or the end of the data) follows it.
size_t read_frame(const unsigned char* bytes, size_t size, const StreamInfo& info, std::vector<int64_t>& samples,
                  int& block_out, bool& checked) {
  FrameHeader header;
  if (!read_header(bytes, size, info, header)) return 0;
  const int block = header.block, depth = header.depth, channels = header.channels;
  const uint32_t assignment = header.assignment;
  Bits bits(bytes, size);
  for (size_t i = 0; i < header.size; i++) bits.read(8);
  samples.assign(static_cast<size_t>(block) * static_cast<size_t>(channels), 0);
  for (int c = 0; c < channels; c++) {
    // The side channel carries one bit more.
    const bool side = (assignment == 8 && c == 1) || (assignment == 9 && c == 0) || (assignment == 10 && c == 1);
    if (!read_subframe(bits, depth + (side ? 1 : 0), block, samples.data() + static_cast<size_t>(c) * block)) return 0;
  }
  bits.align();
  const size_t body = bits.byte_position();
  if (body + 2 > size) return 0;
  // Where the next frame's header should be: at the end of this one's
  // CRC-16, or the end of the data.
  FrameHeader next;
  checked = body + 2 == size || read_header(bytes + body + 2, size - body - 2, info, next);
  int64_t* a = samples.data();
  int64_t* b = a + block;
  for (int i = 0; i < block && assignment >= 8; i++) {
    if (assignment == 8) {
      b[i] = a[i] - b[i];  // left, side: right = left - side
    } else if (assignment == 9) {
      a[i] += b[i];  // side, right: left = side + right
    } else {
      const int64_t mid = static_cast<int64_t>(static_cast<uint64_t>(a[i]) << 1) | (b[i] & 1);
      const int64_t side = b[i];
      a[i] = (mid + side) >> 1;
      b[i] = (mid - side) >> 1;
    }
  }
  block_out = block;
  return body + 2;
}

}  // namespace

bool decode_flac(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                 double& rate) {
  if (size < 8 || memcmp(bytes, "fLaC", 4) != 0) return false;
  // Metadata blocks, STREAMINFO first.
  StreamInfo info;
  size_t at = 4;
  bool last = false, first = true;
  while (!last) {
    if (at + 4 > size) return false;
    last = (bytes[at] & 0x80) != 0;
    const int type = bytes[at] & 0x7F;
    const size_t length = static_cast<size_t>(bytes[at + 1]) << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    at += 4;
    if (length > size - at) return false;
    if (first) {
      if (type != 0 || length < 34) return false;
      Bits b(bytes + at, length);
      for (int width : {16, 16, 24, 24}) b.read(width);  // block and frame sizes
      info.rate = b.read(20);
      info.channels = static_cast<int>(b.read(3)) + 1;
      info.bits = static_cast<int>(b.read(5)) + 1;
      first = false;
    }
    at += length;
  }
  if (info.rate == 0 || info.bits < 4 || info.channels > kMaxChannels) return false;
  channels = info.channels;
  rate = info.rate;
  const bool wide = info.bits > 16;
  const int up = (wide ? 32 : 16) - info.bits;
  std::vector<int64_t> samples;
  FrameHeader next;
  while (at + 2 <= size) {
    int block = 0;
    bool checked = false;
    const size_t frame = read_frame(bytes + at, size - at, info, samples, block, checked);
    if (frame == 0) {
      at++;
      continue;
    }
    if (checked) {
      at += frame;
    } else {
      // A frame that decodes is kept, as Chromium keeps it, even when damage
      // in its body left a few samples wrong (its CRC-16 is not checked, as
      // Chromium checks it not). Damage may have moved where its decoding
      // ended: when no header follows there, the next frame is the next
      // header found after its own.
      at++;
      while (at + 2 <= size && !read_header(bytes + at, size - at, info, next)) at++;
    }
    const size_t base = interleaved.size();
    interleaved.resize(base + static_cast<size_t>(block) * static_cast<size_t>(channels));
    float* out = interleaved.data() + base;
    for (int c = 0; c < channels; c++) {
      const int64_t* in = samples.data() + static_cast<size_t>(c) * static_cast<size_t>(block);
      for (int i = 0; i < block; i++) {
        // Clamped to the sample width, as a side channel's sums can stray
        // past it only in a damaged frame that still passed its checks.
        const int64_t top = wide ? INT32_MAX : INT16_MAX, bottom = wide ? INT32_MIN : INT16_MIN;
        int64_t v = static_cast<int64_t>(static_cast<uint64_t>(in[i]) << up);
        v = v > top ? top : v < bottom ? bottom : v;
        const float scale =
            wide ? (v < 0 ? 1.0f / 2147483648.0f : 1.0f / 2147483647.0f) : (v < 0 ? 1.0f / 32768.0f : 1.0f / 32767.0f);
        out[static_cast<size_t>(i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
            static_cast<float>(v) * scale;
      }
    }
  }
  return !interleaved.empty();
}

}  // namespace vx::audio
