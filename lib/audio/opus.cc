// Ogg Opus through libopus's decoder, built into the library: the stream's
// header gives the channels and their mapping onto Opus streams, the
// samples the encoder put before the sound (pre-skip) are dropped, and the
// last page's granule position ends the sound where the encoder's padding
// begins. Opus always decodes at 48 kHz.
#include <opus_multistream.h>

#include <cstring>
#include <memory>

#include "audio/decoders.h"
#include "audio/ogg.h"
#include "audio/opus.h"

namespace vx::audio {

namespace {

constexpr int kMaxFrames = 5760;

struct Head {
  int channels = 0;
  int pre_skip = 0;
  int gain = 0;  // Q7.8 dB
  int streams = 0;
  int coupled = 0;
  unsigned char mapping[255] = {};
};

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The identification header ("OpusHead"), as RFC 7845 lays it out.
bool read_head(const unsigned char* p, size_t n, Head& head) {
  if (n < 19 || memcmp(p, "OpusHead", 8) != 0) return false;
  if ((p[8] >> 4) != 0) return false;  // a major version this reader does not know
  head.channels = p[9];
  head.pre_skip = le16(p + 10);
  head.gain = static_cast<int16_t>(le16(p + 16));
  const int family = p[18];
  if (head.channels < 1) return false;
  if (family == 0) {
    if (head.channels > 2) return false;
    head.streams = 1;
    head.coupled = head.channels - 1;
    head.mapping[0] = 0;
    head.mapping[1] = 1;
    return true;
  }
  if (family != 1 && family != 255) return false;
  if (family == 1 && head.channels > 8) return false;
  if (n < 21 + static_cast<size_t>(head.channels)) return false;
  head.streams = p[19];
  head.coupled = p[20];
  if (head.streams < 1 || head.coupled > head.streams || head.streams + head.coupled > 255) return false;
  // Family 1 orders its channels as Vorbis does (left, centre, right, ...);
  // the decoded sound has them in the order of WAV files (left, right,
  // centre, LFE, ...), as Chromium gives them.
  static const unsigned char kFromVorbisOrder[8][8] = {{0},
                                                       {0, 1},
                                                       {0, 2, 1},
                                                       {0, 1, 2, 3},
                                                       {0, 2, 1, 3, 4},
                                                       {0, 2, 1, 5, 3, 4},
                                                       {0, 2, 1, 6, 5, 3, 4},
                                                       {0, 2, 1, 7, 5, 6, 3, 4}};
  for (int c = 0; c < head.channels; c++) {
    const int from = family == 1 ? kFromVorbisOrder[head.channels - 1][c] : c;
    head.mapping[c] = p[21 + from];
    if (head.mapping[c] != 255 && head.mapping[c] >= head.streams + head.coupled) return false;
  }
  return true;
}

}  // namespace

void OpusStream::Deleter::operator()(OpusMSDecoder* d) const { opus_multistream_decoder_destroy(d); }
OpusStream::OpusStream() = default;
OpusStream::~OpusStream() = default;

bool OpusStream::open(const unsigned char* data, size_t size) {
  Head head;
  if (!read_head(data, size, head)) return false;
  int error = 0;
  decoder_.reset(
      opus_multistream_decoder_create(48000, head.channels, head.streams, head.coupled, head.mapping, &error));
  if (decoder_ == nullptr || error != OPUS_OK) return false;
  if (head.gain != 0) opus_multistream_decoder_ctl(decoder_.get(), OPUS_SET_GAIN(head.gain));
  channels_ = head.channels;
  pre_skip_ = head.pre_skip;
  // The longest Opus packet holds 120 ms.
  chunk_.resize(static_cast<size_t>(kMaxFrames) * static_cast<size_t>(channels_));
  return true;
}

int OpusStream::decode(const unsigned char* packet, size_t size, std::vector<float>& interleaved) {
  if (decoder_ == nullptr || size > 0x7FFFFFFF) return -1;
  const int frames = opus_multistream_decode_float(decoder_.get(), packet, static_cast<opus_int32>(size), chunk_.data(),
                                                   kMaxFrames, 0);
  if (frames < 0) return -1;
  interleaved.insert(interleaved.end(), chunk_.begin(), chunk_.begin() + static_cast<ptrdiff_t>(frames) * channels_);
  return frames;
}

bool decode_opus(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                 double& rate) {
  OggReader ogg(bytes, size);
  OggReader::Packet packet{};
  OpusStream stream;
  if (!ogg.next(packet) || !stream.open(packet.data, packet.size)) return false;
  if (!ogg.next(packet) || packet.size < 8 || memcmp(packet.data, "OpusTags", 8) != 0) return false;
  channels = stream.channels();
  rate = 48000;
  int64_t end_granule = -1;
  while (ogg.next(packet)) {
    if (packet.size == 0) continue;
    // Chromium reads no damaged Opus stream at all: a packet the decoder
    // refuses, like a page that fails its checksum or is cut short, makes
    // the file unreadable.
    if (stream.decode(packet.data, packet.size, interleaved) < 0) return false;
    if (packet.granule >= 0) end_granule = packet.granule;
  }
  if (ogg.damaged()) return false;
  size_t frames = interleaved.size() / static_cast<size_t>(channels);
  // Granule positions count the 48 kHz samples from the start of decoding,
  // pre-skip included: the last one says where the sound ends.
  if (end_granule >= 0 && static_cast<uint64_t>(end_granule) < frames) frames = static_cast<size_t>(end_granule);
  const size_t skip = static_cast<size_t>(stream.pre_skip());
  if (frames <= skip) {
    interleaved.clear();
    return false;
  }
  interleaved.erase(interleaved.begin(), interleaved.begin() + static_cast<ptrdiff_t>(skip * channels));
  interleaved.resize((frames - skip) * static_cast<size_t>(channels));
  return true;
}

}  // namespace vx::audio
