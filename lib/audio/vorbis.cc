// Ogg Vorbis through stb_vorbis (Debian's libstb-dev), built in here.
#include <climits>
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

bool decode_vorbis(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                   double& rate) {
  if (size > INT_MAX) return false;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, nullptr);
  if (v == nullptr) return false;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  rate = info.sample_rate;
  if (channels < 1 || channels > 32) {
    stb_vorbis_close(v);
    return false;
  }
  std::vector<float> chunk(4096 * static_cast<size_t>(channels));
  for (;;) {
    int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(), static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  // Chromium's decoder gives half a short block less at the end; so does
  // this one, so that lengths agree.
  size_t short_half = static_cast<size_t>(v->blocksize_0 / 2) * static_cast<size_t>(channels);
  interleaved.resize(interleaved.size() > short_half ? interleaved.size() - short_half : 0);
  stb_vorbis_close(v);
  return !interleaved.empty();
}

}  // namespace vx::audio
