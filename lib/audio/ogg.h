// The Ogg container: pages checked by their CRC, packets put together from
// the pages' segments, for one logical stream at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::audio {

class OggReader {
 public:
  OggReader(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  struct Packet {
    const unsigned char* data;
    size_t size;
    // The granule position of the page on which the packet ends, when it is
    // the last packet that ends there; -1 otherwise.
    int64_t granule;
    bool last;  // it ends on the stream's last page
  };

  // The next whole packet of the stream whose serial number the first page
  // gave. False at the end of the data; a damaged page (its CRC wrong, or cut
  // short) ends the stream there, and a packet it left unfinished is dropped.
  bool next(Packet& packet);

  // True once a page was refused for its checksum or its layout.
  bool damaged() const { return damaged_; }

 private:
  bool read_page();

  const unsigned char* bytes_;
  size_t size_;
  size_t at_ = 0;
  bool have_serial_ = false;
  uint32_t serial_ = 0;
  bool damaged_ = false;
  bool ended_ = false;
  // The current page: its segment sizes, the position of its body, and the
  // next segment to read.
  unsigned char segments_[255] = {};
  int segment_count_ = 0;
  int next_segment_ = 0;
  size_t body_ = 0;
  int64_t page_granule_ = -1;
  bool page_last_ = false;
  bool continued_ = false;  // the page goes on with a packet begun before it
  std::vector<unsigned char> partial_;
  std::vector<unsigned char> packet_;  // the packet last answered
};

}  // namespace vx::audio
