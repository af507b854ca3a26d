// Decoding: the formats read by their first bytes, each decoder giving
// float samples channel after channel, then resampled to the context's rate
// as Chromium's decodeAudioData does. Decodes run on a thread of their own.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

#include "audio/audio.h"
#include "audio/decoders.h"

namespace vx::audio {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

Decoded failure(const char* why) {
  Decoded d;
  d.error = why;
  return d;
}

// RIFF WAVE: PCM of 8, 16, 24 and 32 bits, float of 32 and 64 bits.
Decoded decode_wav(const unsigned char* bytes, size_t size) {
  if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) return failure("not a WAV file");
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t data_size = 0;
  for (size_t at = 12; at + 8 <= size;) {
    uint32_t chunk = le32(bytes + at + 4);
    const unsigned char* body = bytes + at + 8;
    size_t room = size - at - 8;
    if (memcmp(bytes + at, "fmt ", 4) == 0 && chunk >= 16 && room >= 16) {
      format = le16(body);
      channels = le16(body + 2);
      rate = le32(body + 4);
      bits = le16(body + 14);
      if (format == 0xFFFE && chunk >= 40 && room >= 40) format = le16(body + 24);
    } else if (memcmp(bytes + at, "data", 4) == 0) {
      data = body;
      data_size = std::min<size_t>(chunk, room);
      break;
    }
    at += 8 + static_cast<size_t>(chunk) + (chunk & 1);
  }
  if (data == nullptr || channels < 1 || channels > kMaxChannels || rate < 1 || rate > 768000) {
    return failure("the WAV file has no readable format or data");
  }
  if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (format == 3 && (bits == 32 || bits == 64)))) {
    return failure("the WAV file's sample format is not PCM or float");
  }
  const size_t step = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
  const size_t frames = data_size / step;
  if (frames == 0) return failure("the WAV file holds no samples");
  Decoded d;
  d.ok = true;
  d.sample_rate = rate;
  d.channels = channels;
  d.length = frames;
  d.samples.resize(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; f++) {
    for (int c = 0; c < channels; c++) {
      const unsigned char* p = data + f * step + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
      float v = 0;
      if (format == 3 && bits == 32) {
        memcpy(&v, p, 4);
      } else if (format == 3) {
        double x;
        memcpy(&x, p, 8);
        v = static_cast<float>(x);
      } else {
        // As Chromium scales integers: negative values by the most negative
        // one, positive ones by the most positive, so that both ends are 1.
        int32_t x;
        double top;
        if (bits == 8) {
          x = static_cast<int>(p[0]) - 128;
          top = 128;
        } else if (bits == 16) {
          x = static_cast<int16_t>(le16(p));
          top = 32768;
        } else if (bits == 24) {
          x = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                   static_cast<uint32_t>(p[2]) << 24) >>
              8;
          top = 8388608;
        } else {
          x = static_cast<int32_t>(le32(p));
          top = 2147483648.0;
        }
        v = static_cast<float>(x) * (x < 0 ? 1.0f / static_cast<float>(top) : 1.0f / static_cast<float>(top - 1));
      }
      d.samples[static_cast<size_t>(c) * frames + f] = v;
    }
  }
  return d;
}

// From interleaved samples of a decoder to channel after channel.
Decoded planar(std::vector<float> interleaved, int channels, double rate) {
  Decoded d;
  if (channels < 1 || channels > kMaxChannels || !(rate > 0)) return failure("the stream's format is not readable");
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  if (frames == 0) return failure("the stream holds no samples");
  d.ok = true;
  d.sample_rate = rate;
  d.channels = channels;
  d.length = frames;
  d.samples.resize(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; f++)
    for (int c = 0; c < channels; c++) d.samples[static_cast<size_t>(c) * frames + f] = interleaved[f * channels + c];
  return d;
}

struct Format {
  const char* name;
  bool (*recognise)(const unsigned char* bytes, size_t size);
  bool (*decode)(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels, double& rate);
};

bool is_ogg_vorbis(const unsigned char* b, size_t n) {
  return n > 40 && memcmp(b, "OggS", 4) == 0 && memcmp(b + 28, "\x01vorbis", 7) == 0;
}
#ifdef VX_HAVE_MP3
bool is_mp3(const unsigned char* b, size_t n) {
  if (n >= 3 && memcmp(b, "ID3", 3) == 0) return true;
  return n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0;
}
#endif

bool is_mp4(const unsigned char* b, size_t n) { return n >= 12 && memcmp(b + 4, "ftyp", 4) == 0; }
bool is_ogg_opus(const unsigned char* b, size_t n) {
  return n > 36 && memcmp(b, "OggS", 4) == 0 && memcmp(b + 28, "OpusHead", 8) == 0;
}
bool is_flac(const unsigned char* b, size_t n) { return n >= 4 && memcmp(b, "fLaC", 4) == 0; }

bool opus_available() {
#ifdef VX_HAVE_OPUS
  return true;
#else
  return platform_codecs_available();
#endif
}

const Format kFormats[] = {
    {"Ogg Vorbis", is_ogg_vorbis, decode_vorbis},
#ifdef VX_HAVE_MP3
    {"MP3", is_mp3, decode_mp3},
#endif
    {"MP4", is_mp4, decode_platform},
#ifdef VX_HAVE_OPUS
    {"Ogg Opus", is_ogg_opus, decode_opus},
#else
    {"Ogg Opus", is_ogg_opus, decode_platform},
#endif
    {"FLAC", is_flac, decode_flac},
};

}  // namespace

Decoded decode_file(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr || size == 0) return failure("the data is empty");
  // An ID3v2 tag (its size in 7-bit bytes, a footer when flagged) before a
  // FLAC or Ogg stream is passed over, as Chromium does; before anything
  // else the data is read as MP3, whose decoder knows the tag itself.
  if (size >= 10 && memcmp(bytes, "ID3", 3) == 0) {
    const size_t tag = 10 +
                       (static_cast<size_t>(bytes[6] & 0x7F) << 21 | static_cast<size_t>(bytes[7] & 0x7F) << 14 |
                        static_cast<size_t>(bytes[8] & 0x7F) << 7 | static_cast<size_t>(bytes[9] & 0x7F)) +
                       (bytes[5] & 0x10 ? 10 : 0);
    if (tag + 4 <= size && (memcmp(bytes + tag, "fLaC", 4) == 0 || memcmp(bytes + tag, "OggS", 4) == 0))
      return decode_file(bytes + tag, size - tag);
  }
  if (size >= 4 && memcmp(bytes, "RIFF", 4) == 0) return decode_wav(bytes, size);
  for (const Format& format : kFormats) {
    if (!format.recognise(bytes, size)) continue;
    std::vector<float> interleaved;
    int channels = 0;
    double rate = 0;
    if (!format.decode(bytes, size, interleaved, channels, rate)) return failure("the stream could not be decoded");
    return planar(std::move(interleaved), channels, rate);
  }
  return failure("the data is in no format the decoders read");
}

const char* can_play_type(const std::string& mime) {
  std::string type = mime.substr(0, mime.find(';'));
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  while (!type.empty() && type.back() == ' ') type.pop_back();
  bool with_codecs = mime.find("codecs") != std::string::npos;
  std::string codecs =
      mime.substr(std::min(mime.size(), mime.find("codecs") == std::string::npos ? mime.size() : mime.find("codecs")));
  if (type == "audio/wav" || type == "audio/wave" || type == "audio/x-wav") return "maybe";
  if (type == "audio/ogg" || type == "application/ogg") {
    if (!with_codecs) return "maybe";
    if (codecs.find("vorbis") != std::string::npos) return "probably";
    return codecs.find("opus") != std::string::npos && opus_available() ? "probably" : "";
  }
  if (type == "audio/flac" || type == "audio/x-flac") return "probably";
  if (platform_codecs_available()) {
    if (type == "audio/mp4" || type == "audio/x-m4a" || type == "audio/aac") {
      if (!with_codecs) return "maybe";
      return codecs.find("mp4a.40") != std::string::npos ? "probably" : "";
    }
  }
#ifdef VX_HAVE_MP3
  if (type == "audio/mpeg" || type == "audio/mp3") return with_codecs ? "probably" : "maybe";
#endif
  return "";
}

// ----- resampling

namespace {

// Output frames of one period of the rates' ratio, at most, for which
// resample_by_phases tables the weights.
constexpr long kMostPhases = 2048;

// Resampling between rates in whole hertz whose ratio reduces to P output
// frames for Q input frames: output frame q * P + p sits at the same
// fraction past an input frame as frame p does, so the kernel's weights of
// each of the P phases are made once, and each output frame is a dot
// product with an input padded with zeros at both ends (no bounds to test).
// The weights are those the frame-by-frame path reads (`weight` is its
// kernel); only the sums' order differs, in double, far below a float's
// rounding. False (nothing done) when the rates do not fit.
template <typename Weight>
bool resample_by_phases(Decoded& d, double rate, long reach, double cutoff, const Weight& weight,
                        std::vector<float>& out, size_t out_length) {
  const long in_rate = std::lround(d.sample_rate), out_rate = std::lround(rate);
  if (static_cast<double>(in_rate) != d.sample_rate || static_cast<double>(out_rate) != rate || in_rate < 1 ||
      out_rate < 1) {
    return false;
  }
  const long divisor = std::gcd(in_rate, out_rate);
  const long phases = out_rate / divisor, step = in_rate / divisor;
  if (phases > kMostPhases) return false;
  const long taps = 2 * reach;
  // weights[p * taps + j]: input frame middle - reach + 1 + j of output frame p.
  std::vector<double> weights(static_cast<size_t>(phases * taps));
  for (long p = 0; p < phases; p++) {
    const double fraction = static_cast<double>(p * step % phases) / static_cast<double>(phases);
    for (long j = 0; j < taps; j++)
      weights[static_cast<size_t>(p * taps + j)] = weight((static_cast<double>(j - reach + 1) - fraction) * cutoff);
  }
  std::vector<double> padded(d.length + static_cast<size_t>(2 * reach + 2), 0.0);
  for (int c = 0; c < d.channels; c++) {
    const float* in = d.samples.data() + static_cast<size_t>(c) * d.length;
    for (size_t k = 0; k < d.length; k++) padded[k + static_cast<size_t>(reach)] = in[k];
    float* to = out.data() + static_cast<size_t>(c) * out_length;
    for (size_t i = 0; i < out_length; i++) {
      const size_t period = i / static_cast<size_t>(phases);
      const long p = static_cast<long>(i % static_cast<size_t>(phases));
      const size_t middle = period * static_cast<size_t>(step) + static_cast<size_t>(p * step / phases);
      // padded[middle + 1 + j] is input frame middle - reach + 1 + j.
      const double* x = padded.data() + middle + 1;
      const double* w = weights.data() + p * taps;
      double sums[4] = {0, 0, 0, 0};
      long j = 0;
      for (; j + 4 <= taps; j += 4) {
        sums[0] += x[j] * w[j];
        sums[1] += x[j + 1] * w[j + 1];
        sums[2] += x[j + 2] * w[j + 2];
        sums[3] += x[j + 3] * w[j + 3];
      }
      for (; j < taps; j++) sums[0] += x[j] * w[j];
      to[i] = static_cast<float>(((sums[0] + sums[1]) + (sums[2] + sums[3])) * cutoff);
    }
  }
  d.samples = std::move(out);
  d.length = out_length;
  d.sample_rate = rate;
  return true;
}

}  // namespace

void resample(Decoded& d, double rate) {
  if (!d.ok || !(rate > 0) || rate == d.sample_rate) return;
  const double ratio = rate / d.sample_rate;
  // The length as Chromium computes it: divided by the ratio of the rates the
  // other way round (24000 frames from 48 to 44.1 kHz make 22049, not 22050).
  const size_t out_length = static_cast<size_t>(static_cast<double>(d.length) / (d.sample_rate / rate));
  std::vector<float> out(out_length * static_cast<size_t>(d.channels));
  // A Blackman-windowed sinc of 32 zero crossings a side, its cut-off at the
  // lower of the two Nyquist frequencies, read from a table of 512 steps
  // between crossings.
  constexpr int kHalfTaps = 32, kSteps = 512;
  static const std::vector<float> kernel = [] {
    std::vector<float> k(static_cast<size_t>(kHalfTaps * kSteps + 2));
    for (size_t i = 0; i < k.size(); i++) {
      double x = static_cast<double>(i) / kSteps;
      double w = x / kHalfTaps;
      if (w >= 1) continue;
      double sinc = x == 0 ? 1 : std::sin(M_PI * x) / (M_PI * x);
      k[i] = static_cast<float>(sinc * (0.42 + 0.5 * std::cos(M_PI * w) + 0.08 * std::cos(2 * M_PI * w)));
    }
    return k;
  }();
  auto at = [&](double x) {
    x = std::fabs(x) * kSteps;
    size_t i = static_cast<size_t>(x);
    if (i + 1 >= kernel.size()) return 0.0;
    double f = x - static_cast<double>(i);
    return kernel[i] + (kernel[i + 1] - kernel[i]) * f;
  };
  const double cutoff = std::min(1.0, ratio);
  const long reach = static_cast<long>(std::ceil(kHalfTaps / cutoff));
  if (resample_by_phases(d, rate, reach, cutoff, at, out, out_length)) return;
  for (int c = 0; c < d.channels; c++) {
    const float* in = d.samples.data() + static_cast<size_t>(c) * d.length;
    float* to = out.data() + static_cast<size_t>(c) * out_length;
    for (size_t i = 0; i < out_length; i++) {
      double center = static_cast<double>(i) / ratio;
      long middle = static_cast<long>(std::floor(center));
      double sum = 0;
      for (long k = std::max(0L, middle - reach + 1); k <= middle + reach && k < static_cast<long>(d.length); k++) {
        sum += in[k] * at((static_cast<double>(k) - center) * cutoff);
      }
      to[i] = static_cast<float>(sum * cutoff);
    }
  }
  d.samples = std::move(out);
  d.length = out_length;
  d.sample_rate = rate;
}

// ----- the decoder thread

namespace {

struct Job {
  int id;
  std::vector<unsigned char> bytes;
  double rate;
};

struct Decoder {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  int busy = 0;  // jobs queued or decoding
  std::deque<Job> jobs;
  std::map<int, std::unique_ptr<Decoded>> done;
  bool started = false;
  int next = 1;
};

Decoder& decoder() {
  static Decoder* d = new Decoder();  // lives as long as the process, like its thread
  return *d;
}

void decoder_loop(Decoder* d) {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(d->mutex);
      d->wake.wait(lock, [&] { return !d->jobs.empty(); });
      job = std::move(d->jobs.front());
      d->jobs.pop_front();
    }
    auto result = std::make_unique<Decoded>(decode_file(job.bytes.data(), job.bytes.size()));
    if (job.rate > 0) resample(*result, job.rate);
    {
      std::lock_guard<std::mutex> lock(d->mutex);
      d->done[job.id] = std::move(result);
    }
    // Told only once the result can be taken (a page that hears of it at
    // once must find it), and counted done only once told, so that a frame
    // that waits for the decodes hears of every one.
    push_event({job.id, 0, Event::kDecoded});
    {
      std::lock_guard<std::mutex> lock(d->mutex);
      d->busy--;
    }
    d->idle.notify_all();
  }
}

}  // namespace

int queue_decode(std::vector<unsigned char> bytes, double rate) {
  Decoder& d = decoder();
  std::lock_guard<std::mutex> lock(d.mutex);
  int id = d.next++;
  d.jobs.push_back({id, std::move(bytes), rate});
  d.busy++;
  if (!d.started) {
    d.started = true;
    std::thread(decoder_loop, &d).detach();
  }
  d.wake.notify_one();
  return id;
}

void finish_decodes() {
  Decoder& d = decoder();
  std::unique_lock<std::mutex> lock(d.mutex);
  d.idle.wait_for(lock, std::chrono::seconds(60), [&] { return d.busy == 0; });
}

std::unique_ptr<Decoded> take_decoded(int job) {
  Decoder& d = decoder();
  std::lock_guard<std::mutex> lock(d.mutex);
  auto it = d.done.find(job);
  if (it == d.done.end()) return nullptr;
  std::unique_ptr<Decoded> out = std::move(it->second);
  d.done.erase(it);
  return out;
}

}  // namespace vx::audio
