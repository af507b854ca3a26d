// Where the mix goes: a WAV recording, and the sound device (PulseAudio on
// the desktop, AAudio or OpenSL ES on Android), each reached through the
// loader so that the library needs none of them to load.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/aaudio.h"
#include "audio/audio.h"
#include "audio/buffer_queue.h"
#include "audio/opensl.h"
#include "host/log.h"

namespace vx::audio {

namespace {

void put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A stereo 32-bit float WAV file holding exactly the samples of the mix. Its
// header is brought up to date after every write, so that the file is whole
// whenever the process ends.
class WavSink : public Sink {
 public:
  WavSink(int fd, double rate) : fd_(fd) {
    unsigned char header[44] = {};
    memcpy(header, "RIFF", 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 3);  // IEEE float
    put16(header + 22, 2);
    put32(header + 24, static_cast<uint32_t>(rate));
    put32(header + 28, static_cast<uint32_t>(rate) * 8);
    put16(header + 32, 8);
    put16(header + 34, 32);
    memcpy(header + 36, "data", 4);
    update(header);
    ok_ = ::write(fd_, header, sizeof header) == static_cast<ssize_t>(sizeof header);
  }
  ~WavSink() override { close(fd_); }
  void write(const float* interleaved, int frames) override {
    if (!ok_) return;
    const size_t bytes = static_cast<size_t>(frames) * 2 * sizeof(float);
    const char* p = reinterpret_cast<const char*>(interleaved);
    size_t done = 0;
    while (done < bytes) {
      ssize_t n = ::write(fd_, p + done, bytes - done);
      if (n <= 0) {
        ok_ = false;
        log("audio: the recording stopped: it could not be written");
        return;
      }
      done += static_cast<size_t>(n);
    }
    data_bytes_ += bytes;
    unsigned char header[44];
    update(header);
    if (pwrite(fd_, header + 4, 4, 4) != 4 || pwrite(fd_, header + 40, 4, 40) != 4) ok_ = false;
  }
  bool paced() const override { return false; }

 private:
  void update(unsigned char* header) {
    uint64_t data = std::min<uint64_t>(data_bytes_, 0xFFFFFFFFull - 36);
    put32(header + 4, static_cast<uint32_t>(36 + data));
    put32(header + 40, static_cast<uint32_t>(data));
  }
  int fd_;
  bool ok_ = false;
  uint64_t data_bytes_ = 0;
};

#ifndef __ANDROID__
// PulseAudio's simple interface, declared as its ABI has it.
struct PaSampleSpec {
  int format;
  uint32_t rate;
  uint8_t channels;
};
struct PaBufferAttr {
  uint32_t maxlength, tlength, prebuf, minreq, fragsize;
};
constexpr int kPaFloat32LE = 5;
constexpr int kPaStreamPlayback = 1;
using PaNew = void* (*)(const char*, const char*, int, const char*, const char*, const PaSampleSpec*, const void*,
                        const PaBufferAttr*, int*);
using PaWrite = int (*)(void*, const void*, size_t, int*);
using PaFree = void (*)(void*);

class PulseSink : public Sink {
 public:
  PulseSink(void* connection, PaWrite write, PaFree free) : connection_(connection), write_(write), free_(free) {}
  ~PulseSink() override { free_(connection_); }
  void write(const float* interleaved, int frames) override {
    int error = 0;
    if (write_(connection_, interleaved, static_cast<size_t>(frames) * 2 * sizeof(float), &error) < 0 && !failed_) {
      failed_ = true;
      log("audio: the sound device stopped taking samples (%d)", error);
    }
  }
  bool paced() const override { return true; }

 private:
  void* connection_;
  PaWrite write_;
  PaFree free_;
  bool failed_ = false;
};
#endif

}  // namespace

std::unique_ptr<Sink> open_wav_sink(const std::string& path, double rate) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  return std::make_unique<WavSink>(fd, rate);
}

#ifndef __ANDROID__
std::unique_ptr<Sink> open_device_sink(double rate) {
  void* library = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto open_stream = reinterpret_cast<PaNew>(dlsym(library, "pa_simple_new"));
  auto write = reinterpret_cast<PaWrite>(dlsym(library, "pa_simple_write"));
  auto free = reinterpret_cast<PaFree>(dlsym(library, "pa_simple_free"));
  if (open_stream == nullptr || write == nullptr || free == nullptr) return nullptr;
  PaSampleSpec sample_format{kPaFloat32LE, static_cast<uint32_t>(rate), 2};
  // About 30 ms in the server's buffer: the latency, and the room that
  // lets a late quantum pass unheard.
  const uint32_t bytes_per_frame = 2 * sizeof(float);
  PaBufferAttr attr{static_cast<uint32_t>(-1), static_cast<uint32_t>(rate * 0.03) * bytes_per_frame,
                    static_cast<uint32_t>(-1), kQuantum * bytes_per_frame, static_cast<uint32_t>(-1)};
  int error = 0;
  void* connection =
      open_stream(nullptr, "vornix", kPaStreamPlayback, nullptr, "game", &sample_format, nullptr, &attr, &error);
  if (connection == nullptr) return nullptr;
  return std::make_unique<PulseSink>(connection, write, free);
}
#else
// AAudio where the device has it (API 26 and later), else OpenSL ES.
std::unique_ptr<Sink> open_device_sink(double rate) {
  const char* opened = nullptr;
  auto sink =
      first_output_that_opens<Sink>({{"AAudio", [rate] { return open_aaudio_sink(rate, "libaaudio.so"); }},
                                     {"OpenSL ES", [rate] { return open_opensl_sink(rate, "libOpenSLES.so"); }}},
                                    &opened);
  if (sink == nullptr) {
    log("audio: neither AAudio nor OpenSL ES gave an output on this device: sound is not played");
  } else {
    log("audio: playing through %s", opened);
  }
  return sink;
}
#endif

}  // namespace vx::audio
