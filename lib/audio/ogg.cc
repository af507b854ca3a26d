// Ogg pages and packets (the container of Opus here; stb_vorbis reads its
// own).
#include "audio/ogg.h"

#include <cstring>

namespace vx::audio {

namespace {

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no
// reflection, starting from zero.
uint32_t page_crc(const unsigned char* page, size_t size) {
  static const auto table = [] {
    struct Table {
      uint32_t v[256];
    } t{};
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; k++) r = r & 0x80000000u ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t.v[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; i++) {
    // The checksum's own four bytes count as zeros.
    unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table.v[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

}  // namespace

bool OggReader::read_page() {
  while (!ended_) {
    // Pages begin with their capture pattern; bytes between pages are passed
    // over, as a reader that lost its place would.
    while (at_ + 4 <= size_ && memcmp(bytes_ + at_, "OggS", 4) != 0) at_++;
    if (at_ + 27 > size_) {
      ended_ = true;
      return false;
    }
    const unsigned char* page = bytes_ + at_;
    const int count = page[26];
    size_t body_size = 0;
    if (at_ + 27 + static_cast<size_t>(count) <= size_) {
      for (int i = 0; i < count; i++) body_size += page[27 + i];
    }
    const size_t page_size = 27 + static_cast<size_t>(count) + body_size;
    if (page[4] != 0 || at_ + 27 + static_cast<size_t>(count) > size_ || page_size > size_ - at_ ||
        page_crc(page, page_size) != le32(page + 22)) {
      damaged_ = true;
      ended_ = true;
      return false;
    }
    at_ += page_size;
    const uint32_t serial = le32(page + 14);
    if (!have_serial_) {
      have_serial_ = true;
      serial_ = serial;
    }
    if (serial != serial_) continue;  // another logical stream's page
    const unsigned char flags = page[5];
    uint64_t granule = 0;
    for (int i = 7; i >= 0; i--) granule = granule << 8 | page[6 + i];
    page_granule_ = static_cast<int64_t>(granule);
    page_last_ = (flags & 4) != 0;
    continued_ = (flags & 1) != 0;
    segment_count_ = count;
    memcpy(segments_, page + 27, static_cast<size_t>(count));
    next_segment_ = 0;
    body_ = static_cast<size_t>(page + 27 + count - bytes_);
    return true;
  }
  return false;
}

bool OggReader::next(Packet& packet) {
  for (;;) {
    if (next_segment_ >= segment_count_) {
      const bool had_partial = !partial_.empty();
      if (!read_page()) return false;
      if (!continued_ && had_partial) partial_.clear();  // its end was lost
      if (continued_ && !had_partial) {
        // The page goes on with a packet whose start this reader never saw:
        // its remaining segments are passed over.
        while (next_segment_ < segment_count_) {
          const unsigned char n = segments_[next_segment_++];
          body_ += n;
          if (n < 255) break;
        }
      }
      continue;
    }
    const unsigned char n = segments_[next_segment_];
    partial_.insert(partial_.end(), bytes_ + body_, bytes_ + body_ + n);
    body_ += n;
    next_segment_++;
    if (n == 255) continue;
    // A whole packet. Is it the last to end on this page?
    bool last_on_page = true;
    for (int i = next_segment_; i < segment_count_; i++) {
      if (segments_[i] < 255) last_on_page = false;
    }
    packet_.swap(partial_);
    partial_.clear();
    packet.data = packet_.data();
    packet.size = packet_.size();
    packet.granule = last_on_page ? page_granule_ : -1;
    packet.last = last_on_page && page_last_;
    return true;
  }
}

}  // namespace vx::audio
