// One Opus stream's decoder, for the containers that carry Opus (Ogg in
// opus.cc, WebM in webm.cc): made from the stream's identification header
// (OpusHead), it decodes packet after packet at 48 kHz.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct OpusMSDecoder;

namespace vx::audio {

class OpusStream {
 public:
  OpusStream();
  ~OpusStream();
  // From an OpusHead (RFC 7845); false when it is not one this decoder
  // reads.
  bool open(const unsigned char* head, size_t size);
  int channels() const { return channels_; }
  // The samples the encoder put before the sound, at 48 kHz.
  int pre_skip() const { return pre_skip_; }
  // Appends the packet's samples (interleaved) and answers how many frames
  // they were, or -1 when the decoder refuses the packet.
  int decode(const unsigned char* packet, size_t size, std::vector<float>& interleaved);

 private:
  struct Deleter {
    void operator()(OpusMSDecoder* d) const;
  };
  std::unique_ptr<OpusMSDecoder, Deleter> decoder_;
  int channels_ = 0;
  int pre_skip_ = 0;
  std::vector<float> chunk_;
};

}  // namespace vx::audio
