// The _audio extensions on their own, without the bootstrap: sample-exact
// scheduling and automation of offline graphs, the ended events, buffers
// shared with script, decoding, and calls that make no sense.
#include <fstream>
#include <sstream>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// Helpers in scope of every case: render(build, length, rate) makes an
// offline graph of one channel, lets build(graph) fill it and answers the
// rendered samples; span(samples) the first and the end of the frames that
// are not zero; wav(bits, format, channels, rate, values) a WAV file.
const char* kHelpers = R"(
function render(build, length, rate) {
  const g = _audio.createContext(rate || 48000, length, 1);
  build(g);
  return new Float32Array(_audio.render(g));
}
function constant(g, value) {
  const n = _audio.createNode(g, 'constantSource', 0);
  if (value !== undefined) _audio.param(g, n, 0, 0, 0, value, 0);
  return n;
}
function span(s) {
  let first = -1, end = -1;
  for (let i = 0; i < s.length; i++) if (s[i] !== 0) { if (first < 0) first = i; end = i + 1; }
  return first + '-' + end;
}
function wav(bits, format, channels, rate, values) {
  const bytesPer = bits / 8, frames = values.length / channels, data = frames * channels * bytesPer;
  const out = new DataView(new ArrayBuffer(44 + data));
  const text = function (at, s) { for (let i = 0; i < s.length; i++) out.setUint8(at + i, s.charCodeAt(i)); };
  text(0, 'RIFF'); out.setUint32(4, 36 + data, true); text(8, 'WAVEfmt '); out.setUint32(16, 16, true);
  out.setUint16(20, format, true); out.setUint16(22, channels, true); out.setUint32(24, rate, true);
  out.setUint32(28, rate * channels * bytesPer, true); out.setUint16(32, channels * bytesPer, true); out.setUint16(34, bits, true);
  text(36, 'data'); out.setUint32(40, data, true);
  values.forEach(function (v, i) {
    const at = 44 + i * bytesPer;
    if (format === 3) out.setFloat32(at, v, true);
    else if (bits === 8) out.setUint8(at, v + 128);
    else if (bits === 16) out.setInt16(at, v, true);
    else if (bits === 24) { out.setUint8(at, v & 255); out.setUint8(at + 1, (v >> 8) & 255); out.setUint8(at + 2, (v >> 16) & 255); }
    else out.setInt32(at, v, true);
  });
  return out.buffer;
}
// Waits (at most 10 s) for the decoder thread, and answers what it made.
function decodeNow(bytes, rate) {
  const job = _audio.decode(bytes, rate || 0);
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const events = _audio.events();
    for (let i = 0; i < events.length; i += 3) if (events[i] === job && events[i + 2] === 2) return _audio.decoded(job);
  }
  return 'timed out';
}
)";

std::string with_helpers(const std::string& code) { return std::string(kHelpers) + code; }

}  // namespace

TEST_F(VornixTest, SourcesPlayFromTheFirstFrameAtOrAfterTheirStartToTheFirstAtOrAfterTheirStop) {
  rt.boot_for_eval();
  struct Case {
    const char* start;
    const char* stop;
    const char* span;
  };
  // Frames at 48 kHz; quanta are 128 frames long.
  // clang-format off
  const Case cases[] = {
      {"100 / 48000", "200 / 48000", "100-200"},   {"130.5 / 48000", "255.2 / 48000", "131-256"},
      {"0", "128 / 48000", "0-128"},               {"127 / 48000", "129 / 48000", "127-129"},
      {"300 / 48000", "299 / 48000", "-1--1"},     {"1000 / 48000", "99", "1000-1024"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.stop);
    EXPECT_EQ(rt.eval(with_helpers(
                  std::string("span(render(function (g) { const n = constant(g); _audio.connect(g, n, 0, 1, 0, -1);"
                              " _audio.start(g, n, ") +
                  c.start + ", 0, -1); _audio.stop(g, n, " + c.stop + "); }, 1024))")),
              c.span);
  }
}

TEST_F(VornixTest, AutomationTakesEffectOnTheFramesItsTimesName) {
  rt.boot_for_eval();
  struct Case {
    const char* events;  // on param 0 (gain) of the gain node g2
    const char* frames;  // frames read, at 3000 frames a second
    const char* values;
  };
  const Case cases[] = {
      // setValueAtTime: from the first frame at or after its time.
      {"_audio.param(g, g2, 0, 1, 10.5 / 3000, 0.25, 0)", "[9, 10, 11, 12]", "1,1,0.25,0.25"},
      // Linear and exponential ramps from the event before.
      {"_audio.param(g, g2, 0, 1, 0, 0, 0); _audio.param(g, g2, 0, 2, 300 / 3000, 1, 0)", "[0, 75, 150, 300, 400]",
       "0,0.25,0.5,1,1"},
      {"_audio.param(g, g2, 0, 1, 0, 1, 0); _audio.param(g, g2, 0, 3, 300 / 3000, 4, 0)", "[0, 150, 300]", "1,2,4"},
      // setTargetAtTime: one time constant in, 1 - 1/e of the way.
      {"_audio.param(g, g2, 0, 1, 0, 0, 0); _audio.param(g, g2, 0, 4, 100 / 3000, 1, 30 / 3000)", "[100, 130, 160]",
       "0,0.632121,0.864665"},
      // A curve over 4 frames of [0, 1, 0], then its last value.
      {"_audio.paramCurve(g, g2, 0, new Float32Array([0, 1, 0]), 200 / 3000, 4 / 3000)",
       "[199, 200, 201, 202, 203, 204, 260]", "1,0,0.5,1,0.5,0,0"},
      // Cancelling drops the events at or after its time; holding keeps the value there.
      {"_audio.param(g, g2, 0, 1, 0, 0, 0); _audio.param(g, g2, 0, 2, 300 / 3000, 1, 0); _audio.param(g, g2, 0, 5, 300 "
       "/ 3000, 0, 0)",
       "[0, 150, 300]", "0,0,0"},
      {"_audio.param(g, g2, 0, 1, 0, 0, 0); _audio.param(g, g2, 0, 2, 300 / 3000, 1, 0); _audio.param(g, g2, 0, 6, 150 "
       "/ 3000, 0, 0)",
       "[75, 150, 300]", "0.25,0.5,0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    EXPECT_EQ(rt.eval(with_helpers(
                  std::string("const s = render(function (g) { const n = constant(g);"
                              " const g2 = _audio.createNode(g, 'gain', 0); _audio.connect(g, n, 0, g2, 0, -1);"
                              " _audio.connect(g, g2, 0, 1, 0, -1); _audio.start(g, n, 0, 0, -1); ") +
                  c.events + "; }, 512, 3000); " + c.frames +
                  ".map(function (i) { return Math.round(s[i] * 1e6) / 1e6; }).join()")),
              c.values);
  }
}

TEST_F(VornixTest, EndedSourcesAreReportedOnceAndLeaveTheGraph) {
  rt.boot_for_eval();
  EXPECT_EQ(rt.eval(with_helpers(
                "_audio.events(); const g = _audio.createContext(48000, 2048, 1);"
                "const a = constant(g), b = constant(g), c = constant(g);"
                "[a, b, c].forEach(function (n) { _audio.connect(g, n, 0, 1, 0, -1); });"
                "_audio.start(g, a, 0, 0, -1); _audio.stop(g, a, 300 / 48000);"
                "_audio.start(g, b, 0, 0, -1);"  // never stops
                "_audio.start(g, c, 1000 / 48000, 0, -1); _audio.stop(g, c, 1100 / 48000);"
                "const s = new Float32Array(_audio.render(g)); const first = _audio.events(), second = _audio.events();"
                "const names = first.map(function (v, i) { return i % 3 === 0 ? (v === g ? 'g' : v) : v === a ? 'a' : "
                "v === c ? 'c' : v; });"
                "[names.join(), second.length, s[200], s[500], s[1050]].join(' ')")),
            "g,a,1,g,c,1 0 2 1 2");
}

TEST_F(VornixTest, ABufferSourcePlaysTheStorageScriptHandedItAndRefusesStorageTooShort) {
  rt.boot_for_eval();
  // The samples are read from the ArrayBuffer as the graph plays: what script
  // writes after handing it over is heard.
  EXPECT_EQ(
      rt.eval(with_helpers("const data = new Float32Array(8); const s = render(function (g) {"
                           "  const n = _audio.createNode(g, 'bufferSource', 0); _audio.connect(g, n, 0, 1, 0, -1);"
                           "  _audio.buffer(g, n, data.buffer, 1, 8, 48000); _audio.start(g, n, 0, 0, -1);"
                           "  data[3] = 0.5; data[7] = -1; }, 16);"
                           "Array.from(s.subarray(0, 10)).join()")),
      "0,0,0,0.5,0,0,0,-1,0,0");
  // A start a hair past a frame (as sums of buffer durations come out) starts
  // on that frame and plays the whole buffer.
  EXPECT_EQ(
      rt.eval(with_helpers(
          "const ones = new Float32Array(8).fill(1); span(render(function (g) {"
          "  const n = _audio.createNode(g, 'bufferSource', 0); _audio.connect(g, n, 0, 1, 0, -1);"
          "  _audio.buffer(g, n, ones.buffer, 1, 8, 48000); _audio.start(g, n, 100 / 48000 + 1e-12, 0, -1); }, 256))")),
      "100-108");
  // Two channels of 8 frames need 64 bytes: 60 are refused, and nothing plays.
  EXPECT_EQ(
      rt.eval(with_helpers("const short = new Float32Array(15).fill(1); span(render(function (g) {"
                           "  const n = _audio.createNode(g, 'bufferSource', 0); _audio.connect(g, n, 0, 1, 0, -1);"
                           "  _audio.buffer(g, n, short.buffer, 2, 8, 48000); _audio.start(g, n, 0, 0, -1); }, 16))")),
      "-1--1");
}

TEST_F(VornixTest, CallsThatNameNothingOrMakeNoSenseChangeNothing) {
  rt.boot_for_eval();
  const char* calls[] = {
      "_audio.createContext(1000, 10, 1)",         // rate below 3000
      "_audio.createContext(48000, 1e12, 2)",      // too long to render
      "_audio.createContext(48000, 10, 33)",       // too many channels
      "_audio.createNode(987654, 'gain', 0)",      // no such graph
      "_audio.createNode(g, 'nonsense', 0)",       // no such kind
      "_audio.connect(g, n, 7, 1, 0, -1)",         // no such output
      "_audio.connect(g, n, 0, 1, 5, -1)",         // no such input
      "_audio.connect(g, n, 0, n, 0, 9)",          // no such param
      "_audio.param(g, n, 0, 1, NaN, 5, 0)",       // no time
      "_audio.param(g, n, 42, 1, 0, 5, 0)",        // no such param
      "_audio.param(g, n, 0, 99, 0, 5, 0)",        // no such event
      "_audio.paramCurve(g, n, 0, [1, 2], 0, 1)",  // not a Float32Array
      "_audio.paramCurve(g, n, 0, new Float32Array(4), 0, -1)",
      "_audio.buffer(g, n, {}, 1, 8, 48000)",
      "_audio.buffer(g, n, new ArrayBuffer(64), 0, 8, 48000)",
      "_audio.channels(g, n, 0, 0, false)",
      "_audio.channels(g, n, 2, 7, false)",
      "_audio.wave(g, n, new Float32Array(3), new Float32Array(2), false)",
      "_audio.start(g, n, Infinity, 0, -1)",
      "_audio.render(123456)",
      "_audio.decoded(-5)",
      "_audio.disconnect(g, 99, -1, -1, -1, -1)",
      "_audio.release(g, 99)",
      "_audio.closeContext(-1)",
      "_audio.contextTime(4242)",
  };
  std::string code =
      "const g = _audio.createContext(48000, 256, 1); const n = _audio.createNode(g, 'constantSource', 0);"
      "const answers = [];";
  for (const char* call : calls) code += std::string("answers.push(String(") + call + "));";
  // Whatever was refused, the graph still renders the constant it was given.
  code +=
      "_audio.connect(g, n, 0, 1, 0, -1); _audio.param(g, n, 0, 0, 0, 0.5, 0); _audio.start(g, n, 0, 0, -1);"
      "const s = new Float32Array(_audio.render(g)); answers.join(' ') + ' | ' + s[0] + ' ' + s[255]";
  EXPECT_EQ(rt.eval(code),
            "0 0 0 0 0 undefined undefined undefined undefined undefined undefined undefined undefined undefined "
            "undefined undefined undefined undefined undefined undefined undefined undefined undefined undefined 0"
            " | 0.5 0.5");
}

TEST_F(VornixTest, WavFilesOfEveryPcmWidthFloatAndG711DecodeToTheirSamples) {
  rt.boot_for_eval();
  struct Case {
    const char* file;
    const char* samples;
  };
  // Integers scale as in Chromium: negative ones by the most negative value,
  // positive ones by the most positive, so that both ends reach 1.
  const Case cases[] = {
      {"wav(8, 1, 1, 8000, [0, 64, -128, 127])", "8000 1 4 0,0.503937,-1,1"},
      {"wav(16, 1, 2, 22050, [0, 16384, -32768, 32767])", "22050 2 2 0,-1,0.500015,1"},
      {"wav(24, 1, 1, 44100, [4194304, -8388608])", "44100 1 2 0.5,-1"},
      {"wav(32, 1, 1, 48000, [1073741824, -2147483648])", "48000 1 2 0.5,-1"},
      {"wav(32, 3, 1, 96000, [0.25, -0.75])", "96000 1 2 0.25,-0.75"},
      // G.711 (bytes written as value + 128): A-law 0xAA, the loudest
      // positive code, and 0x55, the quietest negative; mu-law 0xFF (zero)
      // and 0x00 (the loudest negative).
      {"wav(8, 6, 1, 8000, [42, -43])", "8000 1 2 0.984405,-0.000244"},
      {"wav(8, 7, 1, 8000, [127, -128])", "8000 1 2 0,-0.980347"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(
        rt.eval(with_helpers(std::string("const r = decodeNow(") + c.file +
                             "); typeof r === 'string' ? r : [r[0], r[1], r[2], Array.from(new Float32Array(r[3]))"
                             ".map(function (v) { return Math.round(v * 1e6) / 1e6; }).join()].join(' ')")),
        c.samples);
  }
}

TEST_F(VornixTest, DataNoDecoderReadsIsRefusedWithAReason) {
  rt.boot_for_eval();
  const char* files[] = {
      "new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]).buffer",
      "new ArrayBuffer(0)",
      "wav(16, 1, 1, 8000, [1, 2]).slice(0, 30)",  // cut inside its header
      "wav(12, 1, 1, 8000, [])",                   // 12-bit samples
      "wav(64, 3, 1, 8000, [0.5, 0.25])",          // 64-bit float, which Chromium refuses too
      "new Uint8Array(Array.from('OggS and nothing else, not a stream', function (ch) { return ch.charCodeAt(0); "
      "})).buffer",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(rt.eval(with_helpers(std::string("const r = decodeNow(") + file + "); typeof r + (r.length > 5)")),
              "stringtrue");
  }
}

TEST_F(VornixTest, DecodingResamplesToTheRateAsked) {
  rt.boot_for_eval();
  // A quarter second of a constant at 24 kHz, at 48 kHz: twice the frames,
  // and the constant kept away from the ends.
  EXPECT_EQ(
      rt.eval(with_helpers("const r = decodeNow(wav(16, 1, 1, 24000, new Array(6000).fill(8192)), 48000);"
                           "const s = new Float32Array(r[3]);"
                           "[r[0], r[2], Math.round(s[6000] * 1e4) / 1e4, Math.round(s[200] * 1e4) / 1e4].join()")),
      "48000,12000,0.25,0.25");
  // A file at 1 Hz would be 48,000 times its length at 48 kHz: past what a
  // buffer can hold, it is refused with a reason rather than allocated.
  EXPECT_EQ(rt.eval(with_helpers("const r = decodeNow(wav(16, 1, 1, 1, new Array(50000).fill(8192)), 48000);"
                                 "typeof r === 'string' && r.length > 5")),
            "true");
}

TEST_F(VornixTest, TheFormatsGamesShipDecodeToTheirSoundAtTheirLength) {
  rt.boot_for_eval();
  // files/: 0.5 s of 440 Hz left and 660 Hz right at 44.1 kHz, in each
  // format. The decoded length is the encoded one (MP3: its encoder's delay
  // and padding cut off; Vorbis: as Chromium, less half a short block), and
  // each channel crosses zero at its pitch.
  struct Case {
    const char* file;
    const char* answer;
  };
  const Case cases[] = {
      {"tone.wav", "44100 2 22050 440 660"},
      {"tone.ogg", "44100 2 21922 440 660"},  // half a short block less, as in Chromium
#ifdef VX_TEST_MP3
      {"tone.mp3", "44100 2 22050 440 660"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(VORNIX_SOUND_FILES) + "/" + c.file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    rt.put_asset(c.file, bytes.str());
    EXPECT_EQ(rt.eval(with_helpers(
                  std::string("const r = decodeNow(_utils.loadBinaryAsset('") + c.file +
                  "'));"
                  "if (typeof r === 'string') throw new Error(r);"
                  "const s = new Float32Array(r[3]), n = r[2];"
                  "const pitch = function (c) { let crossings = 0;"
                  "  for (let i = c * n + 2205; i < c * n + n - 2205; i++) if (s[i - 1] < 0 && s[i] >= 0) crossings++;"
                  "  return Math.round(crossings / ((n - 4410) / r[0]) / 10) * 10; };"
                  "[r[0], r[1], r[2], pitch(0), pitch(1)].join(' ')")),
              c.answer);
  }
}

TEST_F(VornixTest, A51VorbisFileDecodesEachChannelToItsOwnToneInWavOrder) {
  rt.boot_for_eval();
  // tone-5.1.ogg: half a second at 48 kHz, front left 330 Hz at 0.5, front
  // right 440 at 0.4, centre 550 at 0.3, LFE 60 at 0.5, rear left 770 at
  // 0.2 and rear right 880 at 0.1. Its five full channels share one
  // interleaved residue, which a decoder that reads only two channels' worth
  // of it turns into noise far above full scale.
  std::ifstream in(std::string(VORNIX_SOUND_FILES) + "/tone-5.1.ogg", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  rt.put_asset("tone-5.1.ogg", bytes.str());
  EXPECT_EQ(rt.eval(with_helpers("const r = decodeNow(_utils.loadBinaryAsset('tone-5.1.ogg'));"
                                 "if (typeof r === 'string') throw new Error(r);"
                                 "const s = new Float32Array(r[3]), n = r[2];"
                                 "const channel = function (c) { let crossings = 0, peak = 0;"
                                 "  for (let i = c * n + 2400; i < c * n + n - 2400; i++) {"
                                 "    if (s[i - 1] < 0 && s[i] >= 0) crossings++;"
                                 "    peak = Math.max(peak, Math.abs(s[i])); }"
                                 "  const pitch = Math.round(crossings / ((n - 4800) / r[0]) / 10) * 10;"
                                 "  return c === 3 ? pitch : pitch + '@' + peak.toFixed(1); };"
                                 "[r[0], r[1], [0, 1, 2, 3, 4, 5].map(channel).join(' ')].join(' ')")),
            "48000 6 330@0.5 440@0.4 550@0.3 60 770@0.2 880@0.1");
}

TEST_F(VornixTest, AnOggVorbisHeaderWithImpossibleLengthsIsReadOrRefusedWithoutHarm) {
  rt.boot_for_eval();
  // tone.ogg's comment header ("\x03vorbis", then the vendor string's
  // length, the vendor, the count of comments) rewritten: a vendor length of
  // -1, a count whose list overflows the decoder's sizes, and a count no
  // allocation can hold. A vendor that cannot be is refused; comments that
  // cannot be are passed over (they end the header) and the sound is read.
  // The decoder once wrote past its buffers or freed a list it never made.
  std::ifstream in(std::string(VORNIX_SOUND_FILES) + "/tone.ogg", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty());
  rt.put_asset("tone.ogg", bytes.str());
  struct Case {
    const char* what;
    const char* rewrite;  // script changing the file's bytes (`v`) at `at`, the comment header's type byte
    const char* answer;
  };
  const Case cases[] = {
      {"vendor length -1", "v.setInt32(at + 7, -1, true);", "refused"},
      {"comments overflowing their list", "v.setUint32(at + 11 + v.getUint32(at + 7, true), 0x20000001, true);",
       "2 channels"},
      {"comments past any allocation", "v.setUint32(at + 11 + v.getUint32(at + 7, true), 0x7fffffff, true);",
       "2 channels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rt.eval(with_helpers(std::string("const b = new Uint8Array(_utils.loadBinaryAsset('tone.ogg')).slice();"
                                               "const v = new DataView(b.buffer);"
                                               "let at = 0;"
                                               "while (!(b[at] === 3 && String.fromCharCode.apply(null, "
                                               "b.subarray(at + 1, at + 7)) === 'vorbis')) at++;") +
                                   c.rewrite +
                                   "const r = decodeNow(b.buffer);"
                                   "typeof r === 'string' ? 'refused' : r[1] + ' channels'")),
              std::string(c.answer));
  }
}

TEST_F(VornixTest, ACompressorLooksAheadAttacksReleasesAndSaysByHowMuchAsChromiumDoes) {
  rt.boot_for_eval();
  // Constants through the default compressor, output over input at chosen
  // frames, and the reduction reported after 0.5 s, as Chromium renders
  // them: nothing for the 6 ms look-ahead (288 frames), then the gain the
  // envelope has reached. Even a quiet input is turned down at first (the
  // detector starts from full reduction) and then brought up by the makeup
  // gain.
  struct Case {
    const char* level;
    const char* wanted;
  };
  const Case cases[] = {
      {"1", "0.000000 0.363994 0.409547 0.615117 0.755065 -7.85"},
      {"0.001", "0.000000 0.298939 0.409428 1.206717 1.524120 -3.69"},
  };
  for (const Case& c : cases) {
    std::string script = with_helpers(
        std::string("let node, graph; const s = render(function (g) {"
                    "  graph = g; const n = constant(g, ") +
        c.level +
        "); node = _audio.createNode(g, 'compressor', 0);"
        "  _audio.connect(g, n, 0, node, 0, -1); _audio.connect(g, node, 0, 1, 0, -1); _audio.start(g, n, 0, 0, -1);"
        "}, 24000);"
        "[100, 300, 1000, 5000, 23999].map(function (i) { return (s[i] / " +
        c.level + ").toFixed(6); }).join(' ') + ' ' + _audio.reduction(graph, node).toFixed(2)");
    EXPECT_EQ(rt.eval(script), c.wanted) << "a constant of " << c.level;
  }
}

TEST_F(VornixTest, AnAnalyserGivesItsInputsLastSamplesAndTheirSpectrum) {
  rt.boot_for_eval();
  EXPECT_EQ(
      rt.eval(with_helpers(
          "let g, a; render(function (graph) { g = graph; const o = _audio.createNode(g, 'oscillator', 0);"
          "  _audio.param(g, o, 0, 0, 0, 3000, 0); a = _audio.createNode(g, 'analyser', 0);"
          "  _audio.connect(g, o, 0, a, 0, -1); _audio.connect(g, a, 0, 1, 0, -1); _audio.start(g, o, 0, 0, -1); }, "
          "4800);"
          "const time = new Float32Array(1024), bytes = new Uint8Array(1024), spectrum = new Float32Array(512);"
          "_audio.analyser(g, a, time, 0, 1024, 0, -100, -30); _audio.analyser(g, a, bytes, 1, 1024, 0, -100, -30);"
          "_audio.analyser(g, a, spectrum, 2, 1024, 0, -100, -30);"
          "let peak = 0; for (let i = 0; i < 512; i++) if (spectrum[i] > spectrum[peak]) peak = i;"
          "const last = 4800 - 1024;"  // time[i] is frame last + i of a 3 kHz sine
          "[Math.abs(time[100] - Math.sin(2 * Math.PI * 3000 * (last + 100) / 48000)) < 1e-3,"
          " bytes[100] === Math.min(255, Math.floor(128 * (1 + time[100]))), Math.round(peak * 48000 / 1024)].join()")),
      "true,true,3000");
}
