// Ogg Vorbis through stb_vorbis (Debian's libstb-dev), built in here.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/decoders.h"

// The decoder's own source, compiled into this file only.
extern "C" {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include VX_STB_VORBIS_SOURCE
#pragma GCC diagnostic pop
}

namespace vx::audio {

namespace {

// The channels in the order Chromium gives them (front left, right, centre,
// LFE, then the rear and side pairs) from Vorbis's order: entry i names the
// Vorbis channel that becomes channel i.
constexpr int kChannelOrder[8][8] = {
    {0},
    {0, 1},
    {0, 2, 1},
    {0, 1, 2, 3},
    {0, 2, 1, 3, 4},
    {0, 2, 1, 5, 3, 4},
    {0, 2, 1, 6, 5, 3, 4},
    {0, 2, 1, 7, 5, 6, 3, 4},
};

// What the stream's packets say of its length, read from its Ogg pages.
struct StreamLength {
  bool known = false;
  size_t samples = 0;   // all the audio packets decode to, untrimmed
  size_t last = 0;      // the last packet's share of those
  int64_t first = 0;    // the first packet's length as its timestamps count it (it gives no samples)
  int64_t start = 0;    // the first packet's timestamp
  int64_t end = 0;      // the granule position of the stream's last page
  int first_block = 0;  // the block sizes of the first and the last audio packet
  int last_block = 0;
  size_t next_link = 0;  // where a chained stream's next link begins (0: none)
};

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint64_t le64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

// Walks the first logical stream's packets: each audio packet's mode gives
// its block size, and a packet gives a quarter of its block and a quarter of
// the one before it.
StreamLength measure(const stb_vorbis* v, const unsigned char* bytes, size_t size) {
  StreamLength out;
  int mode_bits = 0;
  while ((1 << mode_bits) < v->mode_count) mode_bits++;
  auto block_of = [&](const std::vector<unsigned char>& packet) -> int {
    if (packet.empty() || (packet[0] & 1) != 0) return 0;
    int mode = (packet[0] >> 1) & ((1 << mode_bits) - 1);
    if (mode >= v->mode_count) return 0;
    return v->mode_config[mode].blockflag ? v->blocksize_1 : v->blocksize_0;
  };
  const int mode0_block = v->mode_count > 0 && v->mode_config[0].blockflag ? v->blocksize_1 : v->blocksize_0;
  uint32_t serial = 0;
  bool have_serial = false;
  int packets = 0, previous = 0;
  int64_t page_durations = 0;
  bool start_known = false;
  std::vector<unsigned char> packet;
  for (size_t at = 0; at + 27 <= size && memcmp(bytes + at, "OggS", 4) == 0;) {
    const unsigned char* page = bytes + at;
    const int segments = page[26];
    if (at + 27 + static_cast<size_t>(segments) > size) break;
    size_t body = 0;
    for (int i = 0; i < segments; i++) body += page[27 + i];
    if (at + 27 + static_cast<size_t>(segments) + body > size) break;
    const uint32_t page_serial = le32(page + 14);
    if (!have_serial) {
      serial = page_serial;
      have_serial = true;
    }
    if (page_serial != serial) {
      // A chained file: another stream begins here, after this one's end.
      if ((page[5] & 2) != 0) out.next_link = at;
      break;
    }
    const unsigned char* data = page + 27 + segments;
    for (int i = 0; i < segments; i++) {
      packet.insert(packet.end(), data, data + page[27 + i]);
      data += page[27 + i];
      if (page[27 + i] == 255) continue;
      if (++packets > 3 && !packet.empty()) {
        int block = block_of(packet);
        if (block > 0) {
          if (previous == 0) {
            out.first = (mode0_block + block) / 4;
            out.first_block = block;
            page_durations += out.first;
          } else {
            out.last = static_cast<size_t>((previous + block) / 4);
            out.samples += out.last;
            page_durations += static_cast<int64_t>(out.last);
          }
          previous = block;
          out.last_block = block;
        }
      }
      packet.clear();
    }
    const int64_t granule = static_cast<int64_t>(le64(page + 6));
    if (granule != -1 && previous != 0) {
      if (!start_known) {
        // Timestamps start where the first audio page's granule position
        // puts them, unless that page is also the last.
        const bool last_page = (page[5] & 4) != 0;
        out.start = last_page ? 0 : granule - page_durations;
        start_known = true;
      }
      out.end = granule;
    }
    at += 27 + static_cast<size_t>(segments) + body;
  }
  out.known = start_known && out.samples > 0;
  return out;
}

// The decoder opened with all its memory in one block of ours, so that
// whatever it leaves behind when a damaged header makes it give up goes with
// the block: a block too small to open the stream in is doubled, up to
// 256 MiB.
struct OpenVorbis {
  std::vector<char> memory;
  stb_vorbis* v = nullptr;
  OpenVorbis(const unsigned char* bytes, size_t size) {
    if (size > INT_MAX) return;
    for (size_t block = 1 << 18; block <= (1u << 28) && v == nullptr; block *= 2) {
      memory.assign(block, 0);
      stb_vorbis_alloc alloc{memory.data(), static_cast<int>(block)};
      int error = 0;
      v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, &alloc);
      if (v == nullptr && error != VORBIS_outofmem) break;
    }
  }
  ~OpenVorbis() {
    if (v != nullptr) stb_vorbis_close(v);
  }
  OpenVorbis(const OpenVorbis&) = delete;
  OpenVorbis& operator=(const OpenVorbis&) = delete;
};

}  // namespace

namespace {

// The links of a chained file read one after another, at most this many.
constexpr int kMostLinks = 64;

bool decode_links(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate,
                  int link) {
  OpenVorbis open(bytes, size);
  stb_vorbis* v = open.v;
  if (v == nullptr) return false;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  rate = info.sample_rate;
  if (channels < 1 || channels > 32) return false;
  std::vector<float> chunk(4096 * static_cast<size_t>(channels));
  for (;;) {
    int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  // The length Chromium gives: every packet's samples, less what the last
  // page's granule position trims off the end, but never more than the last
  // packet holds. Its timestamps count the first packet, which decodes to
  // nothing, so the trim ends the samples that much before the granule
  // position (which this decoder honours) does.
  const StreamLength length = measure(v, bytes, size);
  const size_t channel_count = static_cast<size_t>(channels);
  size_t frames = interleaved.size() / channel_count;
  if (length.known) {
    const int64_t trim = length.start + length.first + static_cast<int64_t>(length.samples) - length.end;
    const size_t cut = trim <= 0 ? 0 : std::min(length.last, static_cast<size_t>(trim));
    frames = length.samples - cut;
  } else {
    const size_t short_half = static_cast<size_t>(v->blocksize_0 / 2);
    frames = frames > short_half ? frames - short_half : 0;
  }
  interleaved.resize(frames * channel_count);
  if (channels >= 3 && channels <= 8) {
    const int* order = kChannelOrder[channels - 1];
    std::vector<float> frame(channel_count);
    for (size_t f = 0; f < frames; f++) {
      float* at = interleaved.data() + f * channel_count;
      for (size_t c = 0; c < channel_count; c++) frame[c] = at[order[c]];
      std::copy(frame.begin(), frame.end(), at);
    }
  }
  // A chained file's next link, when it has the same channels and rate,
  // follows as Chromium's decoder gives it: the previous link's last block
  // and the next one's first overlap into a stretch of their own (a quarter
  // of each), which is silence here, then the next link's samples.
  if (length.next_link > 0 && length.next_link < size && !interleaved.empty() && link + 1 < kMostLinks) {
    std::vector<float> rest;
    int rest_channels = 0;
    double rest_rate = 0;
    OpenVorbis next(bytes + length.next_link, size - length.next_link);
    const StreamLength next_length =
        next.v != nullptr ? measure(next.v, bytes + length.next_link, size - length.next_link) : StreamLength();
    if (next.v != nullptr && next_length.known &&
        decode_links(bytes + length.next_link, size - length.next_link, rest, rest_channels, rest_rate, link + 1) &&
        rest_channels == channels && rest_rate == rate) {
      const size_t between = static_cast<size_t>(length.last_block / 4 + next_length.first_block / 4);
      interleaved.insert(interleaved.end(), between * channel_count, 0.0f);
      interleaved.insert(interleaved.end(), rest.begin(), rest.end());
    }
  }
  return !interleaved.empty();
}

}  // namespace

bool decode_vorbis(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                   double& rate) {
  return decode_links(bytes, size, interleaved, channels, rate, 0);
}

double vorbis_media_duration(const unsigned char* bytes, size_t size) {
  OpenVorbis open(bytes, size);
  if (open.v == nullptr) return 0;
  const StreamLength length = measure(open.v, bytes, size);
  const double rate = open.v->sample_rate;
  if (!length.known || !(rate > 0)) return 0;
  return static_cast<double>(length.end + length.first) / rate;
}

}  // namespace vx::audio
