// The decoders built into the library, each giving interleaved float samples.
#pragma once

#include <cstddef>
#include <vector>

namespace vx::audio {

// Ogg Vorbis (stb_vorbis).
bool decode_vorbis(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                   double& rate);
// The duration Chromium's media element gives an Ogg Vorbis file: from the
// first packet's timestamp (a first packet's length before the samples) to
// the last granule position; 0 when the stream does not say.
double vorbis_media_duration(const unsigned char* bytes, size_t size);
#ifdef VX_HAVE_MP3
// MP3 (minimp3).
bool decode_mp3(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);
#endif
#ifdef VX_HAVE_OPUS
// Ogg Opus (libopus's decoder, with the Ogg reader of ogg.h).
bool decode_opus(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);
#endif
#ifdef VX_HAVE_OPUS
// Opus in WebM (webm.cc).
bool decode_webm(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);
// A WebM file's duration as its container gives it (0: none given), which
// Chromium's element reports.
double webm_media_duration(const unsigned char* bytes, size_t size);
#endif
// FLAC (flac.cc).
bool decode_flac(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);

}  // namespace vx::audio

namespace vx::audio {

// AAC in MP4/M4A (and Ogg Opus where libopus is not built in) through the
// platform's decoders, when the system has them (loaded at run time):
// libavformat/libavcodec on the desktop, the media NDK's
// AMediaExtractor/AMediaCodec on Android.
bool platform_codecs_available();
// Called on the game thread before a decode is queued: takes from Java what
// the platform's decoding needs later on the decoder thread.
void prepare_platform_decoding();
bool decode_platform(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                     double& rate);

}  // namespace vx::audio
