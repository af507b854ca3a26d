// AAC in MP4/M4A on the desktop (and Ogg Opus in a build without libopus),
// read by the platform's own decoders, loaded when first needed so the
// library links nothing new: libavformat/libavcodec (their headers give the
// layouts only; the functions are found with dlsym). Without the libraries
// these formats are simply not read, and canPlayType says so. Android's
// counterpart is media_codec.cc.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "audio/decoders.h"

#if defined(VX_HAVE_LIBAV)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}
#endif

namespace vx::audio {

#if defined(VX_HAVE_LIBAV)
namespace {

// One entry per function taken from the libraries; the table drives the
// declarations and the look-ups both.
#define VX_LIBAV_FUNCTIONS(X)               \
  X(avformat, avformat_alloc_context)       \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, avio_alloc_context)           \
  X(avformat, avio_context_free)            \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_malloc)                      \
  X(avutil, av_free)

// Each table entry becomes a member pointer whose type comes from the header's own declaration, so
// a call through it is checked like a direct one. The pointers may be used only when ok is true,
// which means that every look-up succeeded.
struct Libav {
#define VX_DECLARE(lib, name) decltype(&::name) name = nullptr;
  VX_LIBAV_FUNCTIONS(VX_DECLARE)
#undef VX_DECLARE
  bool ok = false;
};

// The first call does the loading and any other thread waits for it. A failure is remembered too:
// later calls get ok false without trying again. The handles are not closed, so the pointers stay
// good for the life of the process.
const Libav& libav() {
  static Libav lib;
  static std::once_flag once;
  std::call_once(once, [] {
    // The names carry major versions because the code reads struct fields directly, and their
    // layouts may change from one major version to the next. Each library is tried only if the one
    // before it opened, so one test of avformat covers all three.
    void* avutil = dlopen("libavutil.so.57", RTLD_NOW | RTLD_LOCAL);
    void* avcodec = avutil ? dlopen("libavcodec.so.59", RTLD_NOW | RTLD_LOCAL) : nullptr;
    void* avformat = avcodec ? dlopen("libavformat.so.59", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (avformat == nullptr) return;
    bool all = true;
#define VX_LOOK_UP(library, name)                                        \
  lib.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  all = all && lib.name != nullptr;
    VX_LIBAV_FUNCTIONS(VX_LOOK_UP)
#undef VX_LOOK_UP
    lib.ok = all;
  });
  return lib;
}

// A read position over the caller's bytes, which are borrowed and not copied. Both callbacks keep
// at between 0 and size, so size - at cannot wrap round.
struct Memory {
  const unsigned char* bytes;
  size_t size;
  size_t at;
};

// Called by libavformat to fill its buffer. It may give fewer bytes than wanted near the end, and
// reports the end as AVERROR_EOF, since a return of 0 does not mean end of file there.
int read_memory(void* opaque, uint8_t* buffer, int wanted) {
  auto* m = static_cast<Memory*>(opaque);
  size_t left = m->size - m->at;
  if (left == 0) return AVERROR_EOF;
  size_t n = std::min<size_t>(left, static_cast<size_t>(wanted));
  memcpy(buffer, m->bytes + m->at, n);
  m->at += n;
  return static_cast<int>(n);
}

int64_t seek_memory(void* opaque, int64_t offset, int whence) {
  auto* m = static_cast<Memory*>(opaque);
  // A question about the total size, not a move: the position must stay as it is.
  if (whence & AVSEEK_SIZE) return static_cast<int64_t>(m->size);
  // The mask drops flag bits such as AVSEEK_FORCE and leaves the plain SEEK_ value.
  int64_t base = (whence & 3) == SEEK_CUR   ? static_cast<int64_t>(m->at)
                 : (whence & 3) == SEEK_END ? static_cast<int64_t>(m->size)
                                            : 0;
  int64_t to = base + offset;
  // Landing exactly on size is allowed, and the next read then reports the end. A refused seek
  // leaves the position unchanged.
  if (to < 0 || to > static_cast<int64_t>(m->size)) return -1;
  m->at = static_cast<size_t>(to);
  return to;
}

// Integers to floats as Chromium scales them: the positive side by its
// largest value, the negative by its smallest, so both ends reach 1 exactly.
float from_s16(int16_t v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }
// The division is done in double because a float cannot hold 2147483647: it would round to
// 2147483648.
float from_s32(int32_t v) { return static_cast<float>(v < 0 ? v / 2147483648.0 : v / 2147483647.0); }

// Appends one decoded frame, whatever its sample layout, as interleaved floats.
bool append_frame(const AVFrame* frame, int channels, std::vector<float>& out) {
  const int n = frame->nb_samples;
  const auto format = static_cast<AVSampleFormat>(frame->format);
  // Planar formats keep a plane for each channel, indexed by frame; packed ones keep a single
  // plane, so in stereo channel 1 of frame 3 is at 3 * 2 + 1 = 7. extended_data is used because
  // data has room for only eight planes.
  auto sample = [&](int c, int i) -> float {
    switch (format) {
      case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(frame->extended_data[c])[i];
      case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(frame->extended_data[0])[i * channels + c];
      case AV_SAMPLE_FMT_S16P: return from_s16(reinterpret_cast<const int16_t*>(frame->extended_data[c])[i]);
      case AV_SAMPLE_FMT_S16:
        return from_s16(reinterpret_cast<const int16_t*>(frame->extended_data[0])[i * channels + c]);
      case AV_SAMPLE_FMT_S32P: return from_s32(reinterpret_cast<const int32_t*>(frame->extended_data[c])[i]);
      case AV_SAMPLE_FMT_S32:
        return from_s32(reinterpret_cast<const int32_t*>(frame->extended_data[0])[i * channels + c]);
      case AV_SAMPLE_FMT_DBLP: return static_cast<float>(reinterpret_cast<const double*>(frame->extended_data[c])[i]);
      default: return 0;
    }
  };
  // The format is checked before anything is appended, so a refused frame adds no samples and the
  // lambda's default is not reached.
  switch (format) {
    case AV_SAMPLE_FMT_FLTP:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_S16P:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32P:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_DBLP: break;
    default: return false;
  }
  for (int i = 0; i < n; i++)
    for (int c = 0; c < channels; c++) out.push_back(sample(c, i));
  return true;
}

}  // namespace

bool platform_codecs_available() { return libav().ok; }

// Decoded samples are appended, but the cut to the container's duration counts from the start of
// the vector, so it should come in empty. channels and rate are set as soon as the codec opens, so
// they, and some samples, may have been written even when the result is false.
bool decode_platform(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                     double& rate) {
  const Libav& av = libav();
  if (!av.ok || size == 0) return false;
  Memory memory{bytes, size, 0};
  constexpr int kBufferSize = 16384;
  // This has to come from av_malloc, since libavformat may free the buffer and put another in its
  // place.
  auto* buffer = static_cast<unsigned char*>(av.av_malloc(kBufferSize));
  if (buffer == nullptr) return false;
  AVIOContext* io = av.avio_alloc_context(buffer, kBufferSize, 0, &memory, read_memory, nullptr, seek_memory);
  if (io == nullptr) {
    av.av_free(buffer);
    return false;
  }
  AVFormatContext* format = av.avformat_alloc_context();
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  bool ok = false;
  if (format != nullptr) {
    format->pb = io;
    // Marks the I/O context as ours, so that closing the input leaves it to be freed at the end.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (av.avformat_open_input(&format, nullptr, nullptr, nullptr) < 0) format = nullptr;  // freed by the call
  }
  const AVCodec* decoder = nullptr;
  int stream = -1;
  if (format != nullptr && av.avformat_find_stream_info(format, nullptr) >= 0)
    stream = av.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream >= 0 && decoder != nullptr) codec = av.avcodec_alloc_context3(decoder);
  if (codec != nullptr && av.avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) >= 0 &&
      av.avcodec_open2(codec, decoder, nullptr) >= 0) {
    packet = av.av_packet_alloc();
    frame = av.av_frame_alloc();
    channels = codec->ch_layout.nb_channels;
    rate = codec->sample_rate;
    ok = packet != nullptr && frame != nullptr && channels > 0 && rate > 0;
    bool draining = false;
    // One packet goes in, then frames are taken until the decoder asks for more, so its output
    // never piles up. At the end of the input a null packet makes it give up the frames it still
    // holds, and AVERROR_EOF then ends the loop.
    while (ok) {
      if (!draining) {
        int got = av.av_read_frame(format, packet);
        // A read error counts as the end of the file, so what was decoded before it is kept.
        if (got < 0) {
          draining = true;
          av.avcodec_send_packet(codec, nullptr);
        } else {
          if (packet->stream_index == stream) av.avcodec_send_packet(codec, packet);
          av.av_packet_unref(packet);
        }
      }
      int r;
      while ((r = av.avcodec_receive_frame(codec, frame)) >= 0) {
        // The channel count was fixed when the codec opened; a frame with another count would
        // break the interleaving, so it fails the decode.
        if (frame->ch_layout.nb_channels != channels || !append_frame(frame, channels, interleaved)) ok = false;
      }
      if (r == AVERROR_EOF) break;
      if (r != AVERROR(EAGAIN)) ok = false;
    }
    // The container's duration ends the stream where the encoder's padding
    // begins (an MP4's edit list, as Chromium cuts it); the decoder already
    // dropped the priming at the start.
    const AVStream* audio = format->streams[stream];
    // A duration that is not known is negative and cuts nothing. For example, 88200 ticks of
    // 1/44100 are 2 seconds, or 88200 frames at 44100 Hz; 89088 decoded stereo frames are then cut
    // from 178176 floats to 176400. A stream shorter than its duration is not filled out.
    if (ok && audio->duration > 0 && audio->time_base.den > 0) {
      const double seconds = static_cast<double>(audio->duration) * audio->time_base.num / audio->time_base.den;
      const size_t frames = static_cast<size_t>(seconds * rate + 0.5);
      if (frames > 0 && frames * static_cast<size_t>(channels) < interleaved.size())
        interleaved.resize(frames * static_cast<size_t>(channels));
    }
    ok = ok && !interleaved.empty();
  }
  // Reached on success and failure alike, hence the null tests. The input is closed before the I/O
  // context it reads through.
  if (frame != nullptr) av.av_frame_free(&frame);
  if (packet != nullptr) av.av_packet_free(&packet);
  if (codec != nullptr) av.avcodec_free_context(&codec);
  if (format != nullptr) av.avformat_close_input(&format);
  // Freed through io, as the buffer may no longer be the one allocated above; avio_context_free
  // does not free it.
  av.av_free(io->buffer);
  av.avio_context_free(&io);
  return ok;
}

#elif !defined(__ANDROID__)

// Without the libav headers the same two functions exist, so callers need no condition of their
// own; the outputs are left untouched.
bool platform_codecs_available() { return false; }
bool decode_platform(const unsigned char*, size_t, std::vector<float>&, int&, double&) { return false; }

#endif

#ifndef __ANDROID__
// Decoding here needs nothing of Java (Android's does: media_codec.cc).
void prepare_platform_decoding() {}
#endif

}  // namespace vx::audio
