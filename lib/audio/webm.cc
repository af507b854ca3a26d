// WebM (Matroska) audio: the EBML elements walked down to the first audio
// track and its blocks. An Opus track is decoded by libopus (opus.h): its
// CodecPrivate is the stream's OpusHead, the pre-skip is dropped, and a
// block's DiscardPadding cuts its end, as Chromium cuts them. Laced blocks
// (Xiph, fixed-size, EBML) are split into their frames.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "audio/decoders.h"
#include "audio/opus.h"

namespace vx::audio {

namespace {

constexpr uint32_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kTracks = 0x1654AE6B, kTrackEntry = 0xAE,
                   kTrackNumber = 0xD7, kTrackType = 0x83, kCodecId = 0x86, kCodecPrivate = 0x63A2,
                   kCodecDelay = 0x56AA, kCluster = 0x1F43B675, kBlockGroup = 0xA0, kBlock = 0xA1, kSimpleBlock = 0xA3,
                   kDiscardPadding = 0x75A2;
constexpr uint32_t kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1, kDuration = 0x4489, kClusterTimecode = 0xE7;
constexpr uint64_t kUnknownSize = ~uint64_t{0};

// The bytes still to read, one element at a time.
struct Reader {
  const unsigned char* p;
  const unsigned char* end;

  // A variable-length integer of 1 to 8 bytes: with its length marker kept
  // (element IDs) or taken off (sizes, track numbers). False past the end.
  bool vint(uint64_t& value, bool keep_marker, int* length = nullptr) {
    if (p >= end || *p == 0) return false;
    const int n = __builtin_clz(static_cast<unsigned>(*p)) - 23;  // leading zeros of the byte, plus one
    if (end - p < n) return false;
    uint64_t v = keep_marker ? *p : *p & (0xFFu >> n);
    bool all_ones = v == (0xFFu >> n);
    for (int i = 1; i < n; i++) {
      v = v << 8 | p[i];
      all_ones = all_ones && p[i] == 0xFF;
    }
    p += n;
    value = !keep_marker && all_ones ? kUnknownSize : v;
    if (length != nullptr) *length = n;
    return true;
  }
  // An element's ID and the end of its body (the data's end when its size
  // is unknown or runs past it).
  bool element(uint32_t& id, const unsigned char*& body_end) {
    uint64_t raw_id = 0, size = 0;
    int id_length = 0;
    if (!vint(raw_id, true, &id_length) || id_length > 4 || !vint(size, false)) return false;
    id = static_cast<uint32_t>(raw_id);
    body_end = size == kUnknownSize || size > static_cast<uint64_t>(end - p) ? end : p + size;
    return true;
  }
};

uint64_t unsigned_of(const unsigned char* p, const unsigned char* end) {
  uint64_t v = 0;
  for (int i = 0; p < end && i < 8; i++) v = v << 8 | *p++;
  return v;
}
int64_t signed_of(const unsigned char* p, const unsigned char* end) {
  const size_t n = static_cast<size_t>(end - p);
  if (n == 0 || n > 8) return 0;
  const uint64_t v = unsigned_of(p, end);
  const unsigned bits = static_cast<unsigned>(n) * 8;
  return bits == 64 ? static_cast<int64_t>(v) : static_cast<int64_t>(v << (64 - bits)) >> (64 - bits);
}

struct Track {
  uint64_t number = 0;
  uint64_t type = 0;
  std::string codec;
  const unsigned char* private_data = nullptr;
  size_t private_size = 0;
  uint64_t codec_delay_ns = 0;
};

struct Frame {
  const unsigned char* data;
  size_t size;
  int64_t time;        // the block's timecode, relative to its cluster's
  int64_t discard_ns;  // cut from the end of the block it ends
  bool last_of_block;
};

bool read_track(Reader r, Track& track) {
  while (r.p < r.end) {
    uint32_t id;
    const unsigned char* body_end;
    if (!r.element(id, body_end)) return false;
    if (id == kTrackNumber) track.number = unsigned_of(r.p, body_end);
    if (id == kTrackType) track.type = unsigned_of(r.p, body_end);
    if (id == kCodecId) track.codec.assign(reinterpret_cast<const char*>(r.p), static_cast<size_t>(body_end - r.p));
    if (id == kCodecPrivate) {
      track.private_data = r.p;
      track.private_size = static_cast<size_t>(body_end - r.p);
    }
    if (id == kCodecDelay) track.codec_delay_ns = unsigned_of(r.p, body_end);
    r.p = body_end;
  }
  return true;
}

// A block's frames, when it belongs to `track`.
bool read_block(const unsigned char* p, const unsigned char* end, uint64_t track, std::vector<Frame>& frames) {
  Reader r{p, end};
  uint64_t number = 0;
  if (!r.vint(number, false) || end - r.p < 3) return false;
  if (number != track) return true;
  const int lacing = (r.p[2] >> 1) & 3;
  const int64_t time = static_cast<int16_t>(r.p[0] << 8 | r.p[1]);
  r.p += 3;
  if (lacing == 0) {
    frames.push_back({r.p, static_cast<size_t>(end - r.p), time, 0, true});
    return true;
  }
  if (r.p >= end) return false;
  const size_t count = static_cast<size_t>(*r.p++) + 1;
  std::vector<size_t> sizes;
  if (lacing == 1) {  // Xiph: each size a run of bytes summed, 255 going on
    for (size_t i = 0; i + 1 < count; i++) {
      size_t n = 0;
      for (;;) {
        if (r.p >= end) return false;
        const unsigned char b = *r.p++;
        n += b;
        if (b != 255) break;
      }
      sizes.push_back(n);
    }
  } else if (lacing == 3) {  // EBML: the first size, then signed differences
    uint64_t first = 0;
    if (!r.vint(first, false) || first == kUnknownSize) return false;
    int64_t n = static_cast<int64_t>(first);
    sizes.push_back(static_cast<size_t>(first));
    for (size_t i = 1; i + 1 < count; i++) {
      uint64_t raw = 0;
      int length = 0;
      if (!r.vint(raw, false, &length) || raw == kUnknownSize) return false;
      n += static_cast<int64_t>(raw) - ((int64_t{1} << (7 * length - 1)) - 1);
      if (n < 0) return false;
      sizes.push_back(static_cast<size_t>(n));
    }
  }
  size_t total = 0;
  for (size_t s : sizes) total += s;
  const size_t room = static_cast<size_t>(end - r.p);
  if (lacing == 2) {  // fixed: equal sizes
    if (room % count != 0) return false;
    sizes.assign(count - 1, room / count);
    total = room - room / count;
  }
  if (total > room) return false;
  sizes.push_back(room - total);
  for (size_t i = 0; i < sizes.size(); i++) {
    frames.push_back({r.p, sizes[i], time, 0, i + 1 == sizes.size()});
    r.p += sizes[i];
  }
  return true;
}

double float_of(const unsigned char* p, const unsigned char* end) {
  const uint64_t bits = unsigned_of(p, end);
  if (end - p == 4) {
    float f;
    const uint32_t b32 = static_cast<uint32_t>(bits);
    memcpy(&f, &b32, 4);
    return f;
  }
  if (end - p != 8) return 0;
  double d;
  memcpy(&d, &bits, 8);
  return d;
}

}  // namespace

double webm_media_duration(const unsigned char* bytes, size_t size) {
  Reader top{bytes, bytes + size};
  uint32_t id = 0;
  const unsigned char* body_end;
  while (top.p < top.end && top.element(id, body_end) && id != kSegment) top.p = body_end;
  if (id != kSegment) return 0;
  Reader segment{top.p, body_end};
  while (segment.p < segment.end && segment.element(id, body_end)) {
    if (id == kInfo) {
      double duration = 0, scale = 1000000;
      Reader info{segment.p, body_end};
      const unsigned char* field_end;
      while (info.p < info.end && info.element(id, field_end)) {
        if (id == kTimecodeScale && unsigned_of(info.p, field_end) > 0)
          scale = static_cast<double>(unsigned_of(info.p, field_end));
        if (id == kDuration) duration = float_of(info.p, field_end);
        info.p = field_end;
      }
      const double seconds = duration * scale / 1e9;
      return seconds > 0 && seconds < 1e7 ? seconds : 0;
    }
    if (id == kCluster) return 0;  // no Info before the sound
    segment.p = body_end;
  }
  return 0;
}

bool decode_webm(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                 double& rate) {
  Reader top{bytes, bytes + size};
  uint32_t id;
  const unsigned char* body_end;
  if (!top.element(id, body_end) || id != kEbml) return false;
  top.p = body_end;
  // The segment: its tracks, then its clusters' blocks (clusters and block
  // groups are entered, everything else passed over).
  while (top.p < top.end && top.element(id, body_end) && id != kSegment) top.p = body_end;
  if (id != kSegment) return false;
  Reader segment{top.p, body_end};
  Track audio;
  bool have_track = false;
  std::vector<Frame> frames;
  // Where the first block starts: the cluster's timecode plus the block's,
  // in units of the timecode scale (in ns).
  uint64_t timecode_scale = 1000000;
  int64_t cluster_time = 0;
  bool first_known = false;
  double first_ticks = 0;
  while (segment.p < segment.end) {
    if (!segment.element(id, body_end)) break;
    if (id == kCluster || id == kBlockGroup) continue;  // their children follow
    if (id == kTracks && !have_track) {
      Reader tracks{segment.p, body_end};
      while (tracks.p < tracks.end) {
        const unsigned char* entry_end;
        if (!tracks.element(id, entry_end)) break;
        Track t;
        if (id == kTrackEntry && read_track(Reader{tracks.p, entry_end}, t) && t.type == 2 && !have_track) {
          audio = t;
          have_track = true;
        }
        tracks.p = entry_end;
      }
    } else if (id == kInfo) {
      Reader info{segment.p, body_end};
      const unsigned char* field_end;
      while (info.p < info.end && info.element(id, field_end)) {
        if (id == kTimecodeScale && unsigned_of(info.p, field_end) > 0) timecode_scale = unsigned_of(info.p, field_end);
        info.p = field_end;
      }
    } else if (id == kClusterTimecode) {
      cluster_time = static_cast<int64_t>(unsigned_of(segment.p, body_end) & 0x7FFFFFFFFFFFull);
    } else if ((id == kSimpleBlock || id == kBlock) && have_track) {
      const size_t before = frames.size();
      if (!read_block(segment.p, body_end, audio.number, frames)) return false;
      if (!first_known && frames.size() > before) {
        first_known = true;
        first_ticks = static_cast<double>(cluster_time + frames[before].time);
      }
    } else if (id == kDiscardPadding && !frames.empty()) {
      frames.back().discard_ns = signed_of(segment.p, body_end);
    }
    segment.p = body_end;
  }
  if (!have_track || audio.codec != "A_OPUS") return false;
  OpusStream stream;
  if (!stream.open(audio.private_data, audio.private_data ? audio.private_size : 0)) return false;
  channels = stream.channels();
  rate = 48000;
  for (const Frame& frame : frames) {
    if (frame.size == 0) continue;
    const size_t before = interleaved.size();
    const int decoded = stream.decode(frame.data, frame.size, interleaved);
    if (decoded < 0) return false;  // as with Ogg: a damaged stream is not read
    if (frame.discard_ns > 0 && frame.last_of_block) {
      // Never more than a packet holds (120 ms); a second bounds it.
      const int64_t ns = std::min<int64_t>(frame.discard_ns, 1000000000);
      const size_t cut =
          std::min(static_cast<size_t>(decoded), static_cast<size_t>((ns * 48000 + 500000000) / 1000000000));
      interleaved.resize(before + (static_cast<size_t>(decoded) - cut) * static_cast<size_t>(channels));
    }
  }
  // The encoder's delay. Where the track gives it as CodecDelay, Chromium's
  // demuxer moves every timestamp back by it, rounded to the timecode scale
  // (a millisecond by default: 6.5 ms become 7), and what then lies before
  // time 0 is dropped; without it, the header's pre-skip says.
  size_t skip = static_cast<size_t>(stream.pre_skip());
  if (audio.codec_delay_ns > 0 && audio.codec_delay_ns < 1000000000 && first_known) {
    const double scale = static_cast<double>(timecode_scale);
    const double start = first_ticks - std::round(static_cast<double>(audio.codec_delay_ns) / scale);
    skip = start < 0 && start * scale > -1e9 ? static_cast<size_t>(std::llround(-start * scale * 48000 / 1e9)) : 0;
  }
  const size_t total = interleaved.size() / static_cast<size_t>(channels);
  if (total <= skip) {
    interleaved.clear();
    return false;
  }
  interleaved.erase(interleaved.begin(), interleaved.begin() + static_cast<ptrdiff_t>(skip * channels));
  return true;
}

}  // namespace vx::audio
