// Decoding: the formats read by their first bytes, each decoder giving
// float samples channel after channel, then resampled to the context's rate
// (resample.cc) as Chromium's decodeAudioData does. Decodes run on a thread of their own.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "audio/audio.h"
#include "audio/decoders.h"
#include "audio/ogg.h"

namespace vx::audio {

namespace {

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

Decoded failure(const char* why) {
  Decoded d;
  d.error = why;
  return d;
}

float scale_s16(int v) { return static_cast<float>(v) * (v < 0 ? 1.0f / 32768.0f : 1.0f / 32767.0f); }

// G.711 to 16-bit linear (the ITU's segment and step layout).
int a_law(unsigned char code) {
  code ^= 0x55;
  int step = code & 0x0F, segment = (code & 0x70) >> 4;
  int v = segment != 0 ? (step * 2 + 1 + 32) << (segment + 2) : (step * 2 + 1) << 3;
  return (code & 0x80) != 0 ? v : -v;
}
int mu_law(unsigned char code) {
  code = static_cast<unsigned char>(~code);
  constexpr int kBias = 0x84;
  int v = (((code & 0x0F) << 3) + kBias) << ((code & 0x70) >> 4);
  return (code & 0x80) != 0 ? kBias - v : v - kBias;
}

// RIFF WAVE: PCM of 8, 16, 24 and 32 bits, 32-bit float, A-law and mu-law.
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
  // Chromium reads the integer widths, 32-bit float and G.711's A-law and
  // mu-law; 64-bit float it refuses, and so does this reader.
  constexpr int kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7;
  if (!((format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (format == kFloat && bits == 32) ||
        ((format == kALaw || format == kMuLaw) && bits == 8))) {
    return failure("the WAV file's sample format is not PCM, 32-bit float or G.711");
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
      if (format == kFloat) {
        memcpy(&v, p, 4);
      } else if (format == kALaw || format == kMuLaw) {
        v = scale_s16(format == kALaw ? a_law(p[0]) : mu_law(p[0]));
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
          // Widened to 32 bits, the low byte zero, and scaled as 32-bit
          // samples are (as Chromium reads them).
          x = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                   static_cast<uint32_t>(p[2]) << 24);
          top = 2147483648.0;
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
  // A media element's duration where the container's differs from the
  // samples' (nullptr: the samples').
  double (*media_duration)(const unsigned char* bytes, size_t size);
};

// Ogg Opus: Chromium's element counts the last granule position from the
// start of decoding, pre-skip and all.
double opus_media_duration(const unsigned char* bytes, size_t size) {
  OggReader ogg(bytes, size);
  OggReader::Packet packet;
  int64_t granule = -1;
  while (ogg.next(packet))
    if (packet.granule >= 0) granule = packet.granule;
  return granule > 0 ? static_cast<double>(granule) / 48000.0 : 0;
}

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
#ifdef VX_HAVE_OPUS
bool is_webm(const unsigned char* b, size_t n) { return n >= 4 && memcmp(b, "\x1A\x45\xDF\xA3", 4) == 0; }
#endif
// Raw AAC in ADTS frames: a sync word of twelve ones, then the MPEG-4/2 bit
// and a layer of 0 (where MP3's layer is never 0).
bool is_adts(const unsigned char* b, size_t n) { return n >= 7 && b[0] == 0xFF && (b[1] & 0xF6) == 0xF0; }

bool opus_available() {
#ifdef VX_HAVE_OPUS
  return true;
#else
  return platform_codecs_available();
#endif
}

const Format kFormats[] = {
    {"Ogg Vorbis", is_ogg_vorbis, decode_vorbis, vorbis_media_duration},
#ifdef VX_HAVE_MP3
    {"MP3", is_mp3, decode_mp3, nullptr},
#endif
    {"MP4", is_mp4, decode_platform, nullptr},
#ifdef VX_HAVE_OPUS
    {"Ogg Opus", is_ogg_opus, decode_opus, opus_media_duration},
#else
    {"Ogg Opus", is_ogg_opus, decode_platform, opus_media_duration},
#endif
    {"FLAC", is_flac, decode_flac, nullptr},
#ifdef VX_HAVE_OPUS
    {"WebM", is_webm, decode_webm, webm_media_duration},
#endif
    {"AAC (ADTS)", is_adts, decode_platform, nullptr},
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
    Decoded d = planar(std::move(interleaved), channels, rate);
    if (d.ok && format.media_duration != nullptr) d.media_duration = format.media_duration(bytes, size);
    return d;
  }
  return failure("the data is in no format the decoders read");
}

namespace {

bool always() { return true; }
bool have_webm() {
#ifdef VX_HAVE_OPUS
  return true;
#else
  return false;
#endif
}
bool have_mp3() {
#ifdef VX_HAVE_MP3
  return true;
#else
  return false;
#endif
}

// The types canPlayType knows, as Chromium answers them: a type alone is
// "maybe" for containers of several codecs and "probably" for a codec's own
// type; with codecs="..." every codec named must be one the row lists
// (a name ending in '.' stands for every name it begins) for "probably".
// A row whose decoder is not there answers "".
struct MediaType {
  const char* names[3];
  const char* alone;
  const char* codecs[5];
  bool (*available)();
  bool (*codec_available)(const std::string& codec);
};

bool codec_decodes(const std::string& codec) { return codec != "opus" || opus_available(); }
bool any_codec(const std::string&) { return true; }

const MediaType kMediaTypes[] = {
    {{"audio/wav", "audio/x-wav", nullptr}, "maybe", {"1"}, always, any_codec},
    {{"audio/ogg", "application/ogg", nullptr}, "maybe", {"vorbis", "opus"}, always, codec_decodes},
    {{"audio/mpeg", "audio/mp3", nullptr}, "probably", {"mp3"}, have_mp3, any_codec},
    {{"audio/flac", nullptr}, "probably", {"flac"}, always, any_codec},
    {{"audio/mp4", "audio/x-m4a", "video/mp4"},
     "maybe",
     {"mp4a.40.", "mp4a.67", "mp4a.69", "mp4a.6b"},
     platform_codecs_available,
     any_codec},
    {{"audio/aac", nullptr}, "probably", {"mp4a.40."}, platform_codecs_available, any_codec},
    // WebM with Opus in it (not Vorbis, which these decoders do not read there).
    {{"audio/webm", nullptr}, "maybe", {"opus"}, have_webm, any_codec},
};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trimmed(const std::string& text, const char* junk) {
  const size_t first = text.find_first_not_of(junk);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(junk) - first + 1);
}

// The names of a type's codecs="..." parameter; `named` false without one.
std::vector<std::string> codecs_of(const std::string& mime, bool& named) {
  std::vector<std::string> out;
  named = false;
  size_t at = mime.find(';');
  while (at != std::string::npos) {
    const size_t next = mime.find(';', at + 1);
    const std::string parameter = mime.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const size_t equals = parameter.find('=');
    if (equals != std::string::npos && lower(trimmed(parameter.substr(0, equals), " \t")) == "codecs") {
      named = true;
      const std::string list = trimmed(parameter.substr(equals + 1), " \t\"");
      size_t from = 0;
      for (;;) {
        const size_t comma = list.find(',', from);
        const std::string codec =
            lower(trimmed(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from), " \t"));
        if (!codec.empty()) out.push_back(codec);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    at = next;
  }
  return out;
}

}  // namespace

const char* can_play_type(const std::string& mime) {
  const std::string type = lower(trimmed(mime.substr(0, mime.find(';')), " \t"));
  bool named = false;
  const std::vector<std::string> codecs = codecs_of(mime, named);
  for (const MediaType& row : kMediaTypes) {
    bool matches = false;
    for (const char* name : row.names) matches = matches || (name != nullptr && type == name);
    if (!matches) continue;
    if (!row.available()) return "";
    if (!named) return row.alone;
    if (codecs.empty()) return "";
    for (const std::string& codec : codecs) {
      bool known = false;
      for (const char* listed : row.codecs) {
        if (listed == nullptr) continue;
        const std::string name = listed;
        known = known || (name.back() == '.' ? codec.size() > name.size() && codec.compare(0, name.size(), name) == 0
                                             : codec == name);
      }
      if (!known || !row.codec_available(codec)) return "";
    }
    return "probably";
  }
  return "";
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
