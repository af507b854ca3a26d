// The decoders built into the library for FLAC and Ogg Opus, through
// _audio.decode: FLAC files that ffmpeg's encoder makes in each of its
// layouts decode to exactly the samples they were made from; Opus files
// decode to their length, channels and sound; damaged files decode to what
// is left readable, or are refused, and never bring the process down.
// ffmpeg (tools/install.sh installs it) makes the files from WAV files
// written here.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// decodeNow(bytes, rate) waits (10 s at most) for the decoder thread and
// answers [rate, channels, length, planar samples] or the reason it gave;
// ints(samples, bits) turns floats back into the integers they were made
// from (Chromium's scaling: below zero by the most negative value, above by
// the most positive); asset(name) an asset's bytes.
const char* kHelpers = R"(
function decodeNow(bytes, rate) {
  const job = _audio.decode(bytes, rate || 0);
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const events = _audio.events();
    for (let i = 0; i < events.length; i += 3) if (events[i] === job && events[i + 2] === 2) return _audio.decoded(job);
  }
  return 'timed out';
}
function ints(buffer, bits) {
  const s = new Float32Array(buffer), out = new Array(s.length);
  const low = Math.pow(2, bits - 1), high = low - 1;
  for (let i = 0; i < s.length; i++) out[i] = Math.round(s[i] * (s[i] < 0 ? low : high));
  return out;
}
function asset(name) { return _utils.loadBinaryAsset(name); }
// The floats a FLAC file of `bits` must decode to: the integers of a PCM
// WAV file (channel after channel), widened to 16 bits (up to 16) or 32, and
// scaled as ints() undoes.
function expectedFromWav(buffer, bits) {
  const view = new DataView(buffer), channels = view.getUint16(22, true), bytes = bits / 8;
  const frames = (buffer.byteLength - 44) / (channels * bytes), out = new Float32Array(frames * channels);
  const width = bits > 16 ? 32 : 16, low = Math.fround(1 / Math.pow(2, width - 1)), high = Math.fround(1 / (Math.pow(2, width - 1) - 1));
  for (let f = 0; f < frames; f++) for (let c = 0; c < channels; c++) {
    const at = 44 + (f * channels + c) * bytes;
    let x = bits === 16 ? view.getInt16(at, true) : (view.getUint8(at) | view.getUint8(at + 1) << 8 | view.getInt8(at + 2) << 16);
    x = x * Math.pow(2, width - bits);
    out[c * frames + f] = Math.fround(Math.fround(x) * (x < 0 ? low : high));
  }
  return out;
}
)";

std::string with_helpers(const std::string& code) { return std::string(kHelpers) + code; }

void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) s[at + i] = static_cast<char>(v >> (8 * i));
}
void put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A PCM WAV file whose quarters show each way a FLAC encoder codes a
// subframe: a tone with a little noise (predictors), silence (constants),
// full-scale noise (verbatim or escape-coded residuals, and both extremes),
// and a tone in steps of 16 (wasted low bits).
std::string test_wav(int channels, int bits, int rate, int frames) {
  const int bytes = bits / 8;
  std::string s(44 + static_cast<size_t>(frames) * channels * bytes, '\0');
  s.replace(0, 4, "RIFF");
  put32(s, 4, static_cast<uint32_t>(s.size() - 8));
  s.replace(8, 8, "WAVEfmt ");
  put32(s, 16, 16);
  put16(s, 20, 1);
  put16(s, 22, static_cast<uint16_t>(channels));
  put32(s, 24, static_cast<uint32_t>(rate));
  put32(s, 28, static_cast<uint32_t>(rate * channels * bytes));
  put16(s, 32, static_cast<uint16_t>(channels * bytes));
  put16(s, 34, static_cast<uint16_t>(bits));
  s.replace(36, 4, "data");
  put32(s, 40, static_cast<uint32_t>(s.size() - 44));
  const double top = std::pow(2.0, bits - 1);
  uint32_t noise = 12345;
  auto random = [&] {
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / 16777216.0 * 2 - 1;
  };
  size_t at = 44;
  for (int f = 0; f < frames; f++) {
    for (int c = 0; c < channels; c++) {
      const double tone = std::sin(2 * M_PI * 440.0 * (c + 1) * f / rate);
      double v = 0;
      const int quarter = 4 * f / frames;
      if (quarter == 0) v = 0.5 * tone + 0.01 * random();
      if (quarter == 2) v = random() * 1.2;
      if (quarter == 3) v = 0.4 * tone;
      int64_t x = static_cast<int64_t>(std::lround(v * top));
      if (x > top - 1) x = static_cast<int64_t>(top - 1);
      if (x < -top) x = static_cast<int64_t>(-top);
      if (quarter == 3) x = x / 16 * 16;
      for (int b = 0; b < bytes; b++) s[at++] = static_cast<char>(static_cast<uint64_t>(x) >> (8 * b));
    }
  }
  return s;
}

// A folder of its own for the files of one test, removed after it.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/vornix-codecs-XXXXXX";
    dir_ = mkdtemp(name) ? name : "";
  }
  ~Scratch() {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // ffmpeg from `input` to `output` with the encoder's options; true when it
  // made a file.
  bool encode(const std::string& input, const std::string& options, const std::string& output) const {
    std::string command = "ffmpeg -nostdin -v error -y -i '" + path(input) + "' " + options + " '" + path(output) + "'";
    return std::system(command.c_str()) == 0 && !read(output).empty();
  }

 private:
  std::string dir_;
};

std::string committed(const char* name) {
  std::ifstream in(std::string(VORNIX_SOUND_FILES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// WebM's EBML: a variable-length integer at p (its length marker kept for
// IDs, taken off for sizes), and one written in `bytes` bytes.
uint64_t ebml_vint(const std::string& s, size_t& p, bool keep_marker) {
  const unsigned char first = static_cast<unsigned char>(s[p]);
  int n = 1;
  while (n <= 8 && !(first & (0x80 >> (n - 1)))) n++;
  uint64_t v = keep_marker ? first : first & (0xFF >> n);
  for (int i = 1; i < n; i++) v = v << 8 | static_cast<unsigned char>(s[p + i]);
  p += n;
  return v;
}
std::string ebml_size(uint64_t v, int bytes) {
  std::string out(bytes, '\0');
  for (int i = bytes - 1; i >= 0; i--, v >>= 8) out[i] = static_cast<char>(v);
  out[0] = static_cast<char>(out[0] | (0x80 >> (bytes - 1)));
  return out;
}

// tone.webm with its SimpleBlocks laced two frames to a block, Xiph's way
// (sizes as runs of 255) or EBML's (a size, then signed differences); the
// segment's size made unknown, as a live stream's. Block groups (the last
// block and its DiscardPadding) stay as they are.
std::string laced_webm(const std::string& in, bool xiph, int& laced_blocks) {
  laced_blocks = 0;
  size_t p = 0;
  ebml_vint(in, p, true);  // the EBML header
  const uint64_t header_size = ebml_vint(in, p, false);
  p += header_size;
  std::string out = in.substr(0, p);
  ebml_vint(in, p, true);  // the segment
  ebml_vint(in, p, false);
  out += std::string("\x18\x53\x80\x67\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12);
  while (p < in.size()) {
    const size_t start = p;
    const uint64_t id = ebml_vint(in, p, true);
    const uint64_t size = ebml_vint(in, p, false);
    const size_t body = p, end = p + size;
    if (id != 0x1F43B675) {
      out += in.substr(start, end - start);
      p = end;
      continue;
    }
    // A cluster: its blocks rewritten, everything else kept.
    std::string children;
    std::vector<std::string> pending;  // unlaced frames waiting for a partner
    std::string pending_header;        // the track and timecode of the first
    auto flush = [&] {
      if (pending.empty()) return;
      std::string block = pending_header;
      if (pending.size() == 1) {
        block += '\x80';
        block += pending[0];
      } else {
        block += static_cast<char>(xiph ? 0x82 : 0x86);
        block += static_cast<char>(pending.size() - 1);
        if (xiph) {
          for (size_t n = pending[0].size();; n -= 255) {
            block += static_cast<char>(n >= 255 ? 255 : n);
            if (n < 255) break;
          }
        } else {
          block += ebml_size(pending[0].size(), 2);
        }
        block += pending[0] + pending[1];
        laced_blocks++;
      }
      children += std::string("\xA3", 1) + ebml_size(block.size(), 4) + block;
      pending.clear();
    };
    for (p = body; p < end;) {
      const size_t child = p;
      const uint64_t child_id = ebml_vint(in, p, true);
      const uint64_t child_size = ebml_vint(in, p, false);
      const std::string data = in.substr(p, child_size);
      p += child_size;
      if (child_id == 0xA3 && (static_cast<unsigned char>(data[3]) & 0x06) == 0) {
        if (pending.empty()) pending_header = data.substr(0, 3);
        pending.push_back(data.substr(4));
        if (pending.size() == 2) flush();
      } else {
        flush();
        children += in.substr(child, p - child);
      }
    }
    flush();
    out += std::string("\x1F\x43\xB6\x75", 4) + ebml_size(children.size(), 8) + children;
    p = end;
  }
  return out;
}
}  // namespace

TEST_F(VornixTest, FlacFilesOfEveryLayoutDecodeToExactlyTheSamplesTheyWereMadeFrom) {
  rt.boot_for_eval();
  Scratch scratch;
  struct Case {
    const char* name;
    int channels, bits, rate;
    const char* options;
  };
  // Rates outside the header's table are written in kHz (12000), in Hz
  // (11025) or in tens of Hz (37800).
  const Case cases[] = {
      {"default", 2, 16, 44100, ""},
      {"fixed predictors", 2, 16, 44100, "-compression_level 0"},
      {"LPC up to order 32", 2, 16, 48000, "-compression_level 12 -max_prediction_order 32"},
      {"LPC, low-precision coefficients", 2, 16, 22050, "-lpc_coeff_precision 5 -lpc_type cholesky"},
      {"channels apart", 2, 16, 44100, "-ch_mode indep"},
      {"left and side", 2, 16, 44100, "-ch_mode left_side"},
      {"side and right", 2, 16, 44100, "-ch_mode right_side"},
      {"mid and side", 2, 16, 44100, "-ch_mode mid_side"},
      {"blocks of 1000 frames", 2, 16, 12000, "-frame_size 1000"},
      {"blocks of 192 frames", 1, 16, 11025, "-frame_size 192"},
      {"exact Rice parameters, many partitions", 2, 16, 37800,
       "-exact_rice_parameters 1 -min_partition_order 0 -max_partition_order 8"},
      {"no prediction", 1, 16, 8000, "-lpc_type none"},
      {"six channels", 6, 16, 48000, ""},
      {"24 bits", 2, 24, 96000, "-sample_fmt s32"},
      {"24 bits, mid and side, order 32", 2, 24, 44100,
       "-sample_fmt s32 -ch_mode mid_side -compression_level 12 -max_prediction_order 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = c.rate / 5 + 77;  // not a whole number of blocks
    scratch.write("in.wav", test_wav(c.channels, c.bits, c.rate, frames));
    ASSERT_TRUE(scratch.encode("in.wav", std::string("-c:a flac ") + c.options, "out.flac"));
    rt.put_asset("in.wav", scratch.read("in.wav"));
    rt.put_asset("out.flac", scratch.read("out.flac"));
    const std::string bits = std::to_string(c.bits);
    EXPECT_EQ(rt.eval(with_helpers(
                  "const b = decodeNow(asset('out.flac'));"
                  "if (typeof b === 'string') throw new Error(b);"
                  "const x = expectedFromWav(asset('in.wav'), " +
                  bits +
                  "), y = new Float32Array(b[3]);"
                  "let differ = 0; for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) differ++;"
                  "[b[0], b[1], b[2], y.length === x.length ? 'differ ' + differ : 'samples ' + y.length].join(' ')")),
              std::to_string(c.rate) + " " + std::to_string(c.channels) + " " + std::to_string(frames) + " differ 0");
  }
}

TEST_F(VornixTest, OpusFilesDecodeToTheLengthChannelsAndSoundTheyWereMadeFrom) {
  rt.boot_for_eval();
  Scratch scratch;
  struct Case {
    const char* name;
    int channels;
    const char* options;
    const char* file;  // out.opus (Ogg) or out.webm
    int early;         // frames dropped beyond the encoder's delay
  };
  // SILK (speech), CELT (music) and hybrid frames, short and long packets,
  // and six channels mapped onto coupled streams; in Ogg and in WebM. In
  // WebM the delay (312 frames, 6.5 ms) is dropped as Chromium drops it,
  // rounded up to the millisecond: 24 frames more.
  const Case cases[] = {
      {"music, stereo", 2, "-b:a 128k -application audio", "out.opus", 0},
      {"speech, mono", 1, "-b:a 24k -application voip", "out.opus", 0},
      {"hybrid, short frames", 2, "-b:a 48k -application voip -frame_duration 10", "out.opus", 0},
      {"long packets", 2, "-b:a 96k -frame_duration 60", "out.opus", 0},
      {"2.5 ms frames", 1, "-b:a 96k -frame_duration 2.5", "out.opus", 0},
      {"six channels", 6, "-b:a 256k -mapping_family 1", "out.opus", 0},
      {"WebM, music, stereo", 2, "-b:a 128k -application audio", "out.webm", 24},
      {"WebM, speech, mono", 1, "-b:a 24k -application voip", "out.webm", 24},
      {"WebM, six channels", 6, "-b:a 256k -mapping_family 1", "out.webm", 24},
  };
  const int rate = 48000, frames = 48000 / 4 + 123;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch.write("in.wav", test_wav(c.channels, 16, rate, frames));
    ASSERT_TRUE(scratch.encode("in.wav", std::string("-c:a libopus ") + c.options, c.file));
    rt.put_asset("in.wav", scratch.read("in.wav"));
    rt.put_asset("out", scratch.read(c.file));
    // The first quarter (a tone) as heard: the error's energy beside the
    // tone's, where encoder and decoder have settled, shows the sound is
    // the one encoded, in time with it and in its channel (a frame off or a
    // channel out of place, the error is as loud as the tone or louder).
    // Six channels: the LFE channel (the fourth) is left out, as the encoder
    // keeps only its lowest frequencies.
    EXPECT_EQ(
        rt.eval(with_helpers(
            "const a = decodeNow(asset('in.wav')), b = decodeNow(asset('out')), early = " + std::to_string(c.early) +
            ";"
            "if (typeof b === 'string') throw new Error(b);"
            "const x = new Float32Array(a[3]), y = new Float32Array(b[3]), n = b[2];"
            "let worst = 0;"
            "for (let ch = 0; ch < b[1]; ch++) { let e = 0, s = 0;"
            "  for (let i = 1000; i < a[2] / 4 - 200; i++) { const d = x[ch * a[2] + i] - y[ch * n + i - early];"
            "    e += d * d; s += x[ch * a[2] + i] * x[ch * a[2] + i]; }"
            "  if (!(b[1] === 6 && ch === 3)) worst = Math.max(worst, e / s); }"
            "[b[0], b[1], b[2], worst < 0.3 ? 'heard' : 'error energy ' + worst].join(' ')")),
        "48000 " + std::to_string(c.channels) + " " + std::to_string(frames - c.early) + " heard");
  }
}

TEST_F(VornixTest, AnOpusStreamsOutputGainScalesItsSound) {
  rt.boot_for_eval();
  rt.put_asset("tone.opus", committed("tone.opus"));
  // The header's gain (Q7.8 dB) set to -6.0206 dB, the page's checksum made
  // anew: every sample halves. The same change without the new checksum
  // leaves a damaged first page, and nothing to read.
  EXPECT_EQ(rt.eval(with_helpers(R"(
    function crc(page) {
      let c = 0;
      for (let i = 0; i < page.length; i++) {
        c ^= (i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (let k = 0; k < 8; k++) c = c & 0x80000000 ? (c << 1) ^ 0x04C11DB7 : c << 1;
      }
      return c >>> 0;
    }
    const plain = decodeNow(asset('tone.opus'));
    const bytes = new Uint8Array(asset('tone.opus'));
    const pageSize = 27 + bytes[26] + Array.from(bytes.subarray(27, 27 + bytes[26])).reduce(function (a, b) { return a + b; }, 0);
    const gain = Math.round(-6.0206 * 256);
    bytes[28 + 16] = gain & 255; bytes[28 + 17] = (gain >> 8) & 255;
    const unsigned = decodeNow(bytes.slice().buffer);
    new DataView(bytes.buffer).setUint32(22, crc(bytes.subarray(0, pageSize)), true);
    const quieter = decodeNow(bytes.buffer);
    const p = new Float32Array(plain[3]), q = new Float32Array(quieter[3]);
    let worst = 0, loudest = 0;
    for (let i = 0; i < p.length; i++) { worst = Math.max(worst, Math.abs(q[i] * 2 - p[i])); loudest = Math.max(loudest, Math.abs(p[i])); }
    [typeof unsigned, quieter[2] === plain[2], loudest > 0.4, worst < 1e-4 ? 'halved' : worst].join(' ')
  )")),
            "string true true halved");
}

TEST_F(VornixTest, ADamagedFlacFrameIsKeptWhenItDecodesAndLostWhenItsHeaderIsBroken) {
  rt.boot_for_eval();
  rt.put_asset("tone.flac", committed("tone.flac"));
  // tone.flac's frames hold 4096 frames each; its second frame's header is
  // at byte 12143. One bit changed in the middle of the file: that frame
  // fails its CRC-16 but decodes, and is kept with its damage (as Chromium
  // keeps it), every other block as it was. The second frame's header
  // changed: its CRC-8 fails, the frame is not found, and the rest decodes.
  struct Case {
    const char* damage;
    const char* answer;
  };
  const Case cases[] = {
      {"bytes[bytes.length >> 1] ^= 0x10", "lost 0, damage within one block"},
      {"bytes[12143 + 3] ^= 0x40", "lost 4096, the rest as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    EXPECT_EQ(rt.eval(with_helpers(std::string(R"(
    const whole = decodeNow(asset('tone.flac'));
    const bytes = new Uint8Array(asset('tone.flac'));
    if (bytes[12143] !== 0xFF || bytes[12144] !== 0xF8) throw new Error('tone.flac is not the file this test knows');
    )") + c.damage + R"(;
    const damaged = decodeNow(bytes.buffer);
    const a = ints(whole[3], 16), b = ints(damaged[3], 16), n = whole[2], m = damaged[2];
    // The first and last samples that differ, over both channels, with the
    // damaged sound's start and end lined up with the whole one's.
    let first = 0;
    while (first < m && a[first] === b[first] && a[n + first] === b[m + first]) first++;
    let tail = 0;
    while (tail < m && a[n - 1 - tail] === b[m - 1 - tail] && a[2 * n - 1 - tail] === b[2 * m - 1 - tail]) tail++;
    m === n ? 'lost 0, ' + (first < m && Math.floor(first / 4096) === Math.floor((n - 1 - tail) / 4096) ? 'damage within one block' : 'damage from ' + first + ' to ' + (n - 1 - tail))
            : 'lost ' + (n - m) + ', ' + (first + tail === m && first % 4096 === 0 ? 'the rest as it was' : 'differs from ' + first)
    )")),
              c.answer);
  }
}

TEST_F(VornixTest, DamagedFlacOpusAndWebmFilesDecodeOrAreRefusedButNeverCrash) {
  rt.boot_for_eval();
  rt.put_asset("tone.flac", committed("tone.flac"));
  rt.put_asset("tone.opus", committed("tone.opus"));
  rt.put_asset("tone.webm", committed("tone.webm"));
  // For each file, 150 copies each damaged at random (bytes changed, a
  // stretch zeroed or filled with 0xFF, the end cut off, a stretch
  // repeated): each one is either decoded, to a length no longer than the
  // whole file's (a repeated stretch can add frames: at most as many as it
  // repeated; in WebM a damaged DiscardPadding leaves a packet's end in), or
  // refused with a reason.
  EXPECT_EQ(rt.eval(with_helpers(R"(
    let seed = 7;
    function random(n) { seed = (seed * 1103515245 + 12345) >>> 0; return (seed >>> 8) % n; }
    const counts = [];
    ['tone.flac', 'tone.opus', 'tone.webm'].forEach(function (name) {
      const original = new Uint8Array(asset(name));
      const whole = decodeNow(original.slice().buffer);
      // WebM: damage to a block's DiscardPadding leaves that packet's end
      // in (120 ms at most).
      const slack = name === 'tone.webm' ? 5760 : 0;
      let decoded = 0, refused = 0, wrong = [];
      for (let round = 0; round < 150; round++) {
        let bytes = original.slice();
        const kind = round % 5, at = random(bytes.length), span = 1 + random(64);
        let extra = 0;
        if (kind === 0) for (let i = 0; i < 1 + random(8); i++) bytes[random(bytes.length)] = random(256);
        if (kind === 1) bytes.fill(0, at, at + span);
        if (kind === 2) bytes.fill(255, at, at + span);
        if (kind === 3) bytes = bytes.slice(0, random(bytes.length));
        if (kind === 4) {
          const piece = bytes.slice(at, at + 4096 + random(4096));
          const longer = new Uint8Array(bytes.length + piece.length);
          longer.set(bytes.subarray(0, at)); longer.set(piece, at); longer.set(bytes.subarray(at), at + piece.length);
          bytes = longer; extra = 8192 * 4;
        }
        const r = decodeNow(bytes.buffer);
        if (typeof r === 'string') { if (r.length > 5 && r !== 'timed out') refused++; else wrong.push(r); }
        else if (r[2] > 0 && r[2] <= whole[2] + extra + slack && r[1] === whole[1]) decoded++;
        else wrong.push(r.slice(0, 3).join());
      }
      counts.push(name + ': ' + (decoded + refused) + (wrong.length ? ' wrong ' + wrong.slice(0, 3).join(' / ') : ''));
    });
    counts.join(', ')
  )")),
            "tone.flac: 150, tone.opus: 150, tone.webm: 150");
}

TEST_F(VornixTest, LacedWebmBlocksDecodeToTheSamplesOfTheirUnlacedFrames) {
  rt.boot_for_eval();
  const std::string plain = committed("tone.webm");
  rt.put_asset("plain.webm", plain);
  for (bool xiph : {true, false}) {
    SCOPED_TRACE(xiph ? "Xiph lacing" : "EBML lacing");
    int laced_blocks = 0;
    const std::string laced = laced_webm(plain, xiph, laced_blocks);
    EXPECT_GE(laced_blocks, 10);
    rt.put_asset("laced.webm", laced);
    EXPECT_EQ(rt.eval(with_helpers(R"(
      const a = decodeNow(asset('plain.webm')), b = decodeNow(asset('laced.webm'));
      if (typeof b === 'string') throw new Error(b);
      const x = new Float32Array(a[3]), y = new Float32Array(b[3]);
      let differ = 0;
      for (let i = 0; i < x.length; i++) if (x[i] !== y[i]) differ++;
      [b[2] === a[2] ? 'same length' : b[2] + ' frames, not ' + a[2], 'differ ' + differ].join(', ')
    )")),
              "same length, differ 0");
  }
}
