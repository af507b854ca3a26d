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

namespace vx::audio {

// AAC in MP4/M4A, Ogg Opus and FLAC through the platform's decoders, when the
// system has them (loaded at run time).
bool platform_codecs_available();
bool decode_platform(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                     double& rate);

}  // namespace vx::audio
