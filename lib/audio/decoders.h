// The decoders built into the library, each giving interleaved float samples.
#pragma once

#include <cstddef>
#include <vector>

namespace vx::audio {

// Ogg Vorbis (stb_vorbis).
bool decode_vorbis(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                   double& rate);
#ifdef VX_HAVE_MP3
// MP3 (minimp3).
bool decode_mp3(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);
#endif

}  // namespace vx::audio
