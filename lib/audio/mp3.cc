// MP3 through minimp3 (its npm package's headers), built in here. Like
// Chromium's decoder, a file whose first frame is an encoder's Xing/Info
// frame is read without that frame, and the encoder's delay and padding it
// names are cut off, so that the samples are the ones that were encoded.
#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/decoders.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define MINIMP3_IMPLEMENTATION
#define MINIMP3_FLOAT_OUTPUT
#define MINIMP3_NO_STDIO
#include <minimp3.h>
#pragma GCC diagnostic pop

namespace vx::audio {

namespace {

// The decoder's own delay, which encoders' delays do not count.
constexpr size_t kDecoderDelay = 529;

struct FrameHeader {
  bool ok = false;
  bool mpeg1 = false;
  bool mono = false;
  size_t bytes = 0;
  size_t samples = 0;
};

FrameHeader read_header(const unsigned char* h, size_t room) {
  FrameHeader f;
  if (room < 4 || h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return f;
  int version = (h[1] >> 3) & 3;  // 3 MPEG1, 2 MPEG2, 0 MPEG2.5
  int layer = (h[1] >> 1) & 3;    // 1: layer III
  int bitrate_index = h[2] >> 4, rate_index = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
  if (version == 1 || layer != 1 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) return f;
  static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  static const int kRates[3] = {44100, 48000, 32000};
  f.mpeg1 = version == 3;
  int rate = kRates[rate_index] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  int bitrate = kBitrates[f.mpeg1 ? 0 : 1][bitrate_index] * 1000;
  f.samples = f.mpeg1 ? 1152 : 576;
  f.bytes = f.samples / 8 * static_cast<size_t>(bitrate) / static_cast<size_t>(rate) + static_cast<size_t>(padding);
  f.mono = (h[3] >> 6) == 3;
  f.ok = true;
  return f;
}

size_t id3_size(const unsigned char* b, size_t n) {
  if (n < 10 || memcmp(b, "ID3", 3) != 0) return 0;
  return 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F)) +
         ((b[5] & 0x10) ? 10 : 0);
}

// The end of the frames: before an ID3v1 tag ("TAG" and 125 bytes) and an
// APEv2 tag, which the decoder would otherwise take for the last frame's
// junk and lose that frame with it.
size_t frames_end(const unsigned char* b, size_t n) {
  if (n >= 128 && memcmp(b + n - 128, "TAG", 3) == 0) n -= 128;
  if (n >= 32 && memcmp(b + n - 32, "APETAGEX", 8) == 0) {
    const unsigned char* footer = b + n - 32;
    size_t tag =
        static_cast<size_t>(footer[12]) | footer[13] << 8 | footer[14] << 16 | static_cast<size_t>(footer[15]) << 24;
    if ((footer[23] & 0x80) != 0) tag += 32;  // a header before the items too
    if (tag <= n) n -= tag;
  }
  return n;
}

}  // namespace

bool decode_mp3(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate) {
  size = frames_end(bytes, size);
  size_t start = id3_size(bytes, size);
  if (start >= size) return false;
  // The encoder's frame, if the first frame is one: its counts, then skip it.
  bool gapless = false;
  size_t frames = 0, delay = 0, padding = 0;
  FrameHeader first = read_header(bytes + start, size - start);
  if (first.ok && start + first.bytes <= size) {
    size_t side = first.mpeg1 ? (first.mono ? 17 : 32) : (first.mono ? 9 : 17);
    const unsigned char* tag = bytes + start + 4 + side;
    if (tag + 8 <= bytes + size && (memcmp(tag, "Xing", 4) == 0 || memcmp(tag, "Info", 4) == 0)) {
      uint32_t flags = static_cast<uint32_t>(tag[4]) << 24 | tag[5] << 16 | tag[6] << 8 | tag[7];
      const unsigned char* p = tag + 8;
      if (flags & 1) {
        if (p + 4 <= bytes + size) frames = static_cast<size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        p += 4;
      }
      if (flags & 2) p += 4;
      if (flags & 4) p += 100;
      if (flags & 8) p += 4;
      // The LAME tag: 21 bytes in, 12 bits of delay and 12 of padding.
      if (p + 24 <= bytes + size && frames > 0) {
        const unsigned char* d = p + 21;
        delay = static_cast<size_t>(d[0]) << 4 | d[1] >> 4;
        padding = static_cast<size_t>(d[1] & 0x0F) << 8 | d[2];
        gapless = true;
      }
      start += first.bytes;
    }
  }
  mp3dec_t decoder;
  mp3dec_init(&decoder);
  std::vector<float> pcm(MINIMP3_MAX_SAMPLES_PER_FRAME);
  channels = 0;
  rate = 0;
  size_t at = start;
  while (at < size) {
    mp3dec_frame_info_t info;
    int remaining = size - at > 1 << 30 ? 1 << 30 : static_cast<int>(size - at);
    int samples = mp3dec_decode_frame(&decoder, bytes + at, remaining, pcm.data(), &info);
    if (info.frame_bytes <= 0) break;
    const FrameHeader header = read_header(bytes + at, size - at);
    at += static_cast<size_t>(info.frame_bytes);
    if (samples <= 0) {
      // A whole frame whose main data reaches back past what the bit
      // reservoir holds (the decoder gives nothing for it): Chromium's
      // decoder gives the frame's length all the same, so the stream keeps
      // its length and the frames after it their times.
      if (channels == 0 || !header.ok || header.bytes != static_cast<size_t>(info.frame_bytes)) continue;
      interleaved.insert(interleaved.end(), header.samples * static_cast<size_t>(channels), 0.0f);
      continue;
    }
    if (channels == 0) {
      channels = info.channels;
      rate = info.hz;
    }
    if (info.channels != channels) continue;  // a stream that changes its channels keeps its first
    interleaved.insert(interleaved.end(), pcm.begin(), pcm.begin() + samples * channels);
  }
  if (channels <= 0 || interleaved.empty()) return false;
  if (gapless) {
    size_t total = interleaved.size() / static_cast<size_t>(channels);
    size_t skip = delay + kDecoderDelay;
    size_t wanted = frames * first.samples;
    wanted = wanted > delay + padding ? wanted - delay - padding : 0;
    if (skip < total) {
      size_t keep = std::min(wanted, total - skip);
      interleaved.erase(interleaved.begin(), interleaved.begin() + static_cast<long>(skip * channels));
      interleaved.resize(keep * static_cast<size_t>(channels));
    }
  }
  return !interleaved.empty();
}

}  // namespace vx::audio
