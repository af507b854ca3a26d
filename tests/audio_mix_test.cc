// The mixer's two ways through a quantum: where params hold still, buffer
// sources, filters and panners take a steady path (the filter's coefficients
// made once, the source's frames between the buffer's edges without the
// checks at them); where anything moves, they go frame by frame. Both must
// give the same samples, bit for bit.
#include <string>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// mix(build, channels): renders 4096 frames at 48 kHz of `channels` channels
// after build(g, steady) made the graph, its params held still (steady) or
// as ramps from a value to the same value (which move nothing, but make the
// nodes go frame by frame); answers the frames that differ between the two
// and whether the steady render is sound at all.
// noise(g, node, channels, length, rate): hands the node a buffer of noise.
const char* kHelpers = R"(
const FRAMES = 4096;
function noise(g, node, channels, length, rate) {
  const data = new Float32Array(channels * length);
  let seed = 5;
  for (let i = 0; i < data.length; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; data[i] = seed / 0x7fffffff - 0.5; }
  _audio.buffer(g, node, data.buffer, channels, length, rate);
}
// A param at `value`: set at once, or held by a ramp to the same value past the render's end.
function hold(g, node, index, value, steady) {
  if (steady) { _audio.param(g, node, index, 0, 0, value, 0); return; }
  _audio.param(g, node, index, 1, 0, value, 0);
  _audio.param(g, node, index, 2, 1, value, 0);
}
function mix(build, channels) {
  const out = [];
  for (const steady of [true, false]) {
    const g = _audio.createContext(48000, FRAMES, channels);
    build(g, steady);
    out.push(new Float32Array(_audio.render(g)));
  }
  let differ = 0, sound = 0;
  for (let i = 0; i < out[0].length; i++) {
    if (out[0][i] !== out[1][i]) differ++;
    if (out[0][i] !== 0) sound++;
  }
  return differ + ' ' + (sound > out[0].length / 2);
}
)";

}  // namespace

TEST_F(VornixTest, SourcesFiltersAndPannersGiveTheSameSamplesSteadyAsFrameByFrame) {
  rt.boot_for_eval();
  struct Case {
    const char* what;
    int channels;  // the destination's
    const char* build;
  };
  // A buffer source's frame-by-frame path is also the one a duration takes:
  // one longer than the render ends nothing, so both must play the same.
  // clang-format off
  const Case cases[] = {
      {"a looping mono buffer at 44.1 kHz, played at 0.83", 1,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 1, 3000, 44100);"
       "_audio.property(g, s, 'loop', 1); hold(g, s, 0, 0.83, steady);"
       "_audio.connect(g, s, 0, 1, 0, -1); _audio.start(g, s, 10.5 / 48000, 0, steady ? -1 : 1000);"},
      {"a looping stereo buffer inside its loop points, played at 1.7", 2,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 2, 5000, 48000);"
       "_audio.property(g, s, 'loop', 1); _audio.property(g, s, 'loopStart', 0.01); _audio.property(g, s, 'loopEnd', 0.05);"
       "hold(g, s, 0, 1.7, steady); _audio.connect(g, s, 0, 1, 0, -1); _audio.start(g, s, 0, 0.002, steady ? -1 : 1000);"},
      {"three channels played through to the end of the buffer at 0.6, with a detune", 3,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 3, 2000, 22050);"
       "hold(g, s, 0, 0.6, steady); hold(g, s, 1, -250, steady);"
       "_audio.connect(g, s, 0, 1, 0, -1); _audio.start(g, s, 0, 0, steady ? -1 : 1000);"},
      {"a mono buffer at its own rate (every frame on a sample)", 1,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 1, 4096, 48000);"
       "hold(g, s, 0, 1, steady); _audio.connect(g, s, 0, 1, 0, -1); _audio.start(g, s, 0, 0, steady ? -1 : 1000);"},
      {"a stereo lowpass (both channels side by side)", 2,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 2, 4096, 48000); _audio.start(g, s, 0, 0, -1);"
       "const f = _audio.createNode(g, 'biquad', 0); hold(g, f, 0, 900, steady); hold(g, f, 2, 4, steady);"
       "_audio.connect(g, s, 0, f, 0, -1); _audio.connect(g, f, 0, 1, 0, -1);"},
      {"a three-channel peaking filter (a pair, then one)", 3,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 3, 4096, 48000); _audio.start(g, s, 0, 0, -1);"
       "const f = _audio.createNode(g, 'biquad', 0); _audio.property(g, f, 'type', 5); hold(g, f, 0, 3000, steady);"
       "hold(g, f, 2, 2, steady); hold(g, f, 3, 9, steady);"
       "_audio.connect(g, s, 0, f, 0, -1); _audio.connect(g, f, 0, 1, 0, -1);"},
      {"a mono highpass", 1,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 1, 4096, 48000); _audio.start(g, s, 0, 0, -1);"
       "const f = _audio.createNode(g, 'biquad', 0); _audio.property(g, f, 'type', 1); hold(g, f, 0, 2500, steady);"
       "_audio.connect(g, s, 0, f, 0, -1); _audio.connect(g, f, 0, 1, 0, -1);"},
      {"a mono source panned left of centre", 2,
       "const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 1, 4096, 48000); _audio.start(g, s, 0, 0, -1);"
       "const p = _audio.createNode(g, 'stereoPanner', 0); hold(g, p, 0, -0.4, steady);"
       "_audio.connect(g, s, 0, p, 0, -1); _audio.connect(g, p, 0, 1, 0, -1);"},
      {"a stereo source panned to each side through a gain", 2,
       "for (const side of [-0.7, 0.3]) { const s = _audio.createNode(g, 'bufferSource', 0); noise(g, s, 2, 4096, 48000);"
       "  _audio.start(g, s, 0, 0, -1); const p = _audio.createNode(g, 'stereoPanner', 0); hold(g, p, 0, side, steady);"
       "  const n = _audio.createNode(g, 'gain', 0); hold(g, n, 0, 0.6, steady);"
       "  _audio.connect(g, s, 0, p, 0, -1); _audio.connect(g, p, 0, n, 0, -1); _audio.connect(g, n, 0, 1, 0, -1); }"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rt.eval(std::string(kHelpers) + "mix(function (g, steady) { " + c.build + " }, " +
                      std::to_string(c.channels) + ")"),
              "0 true");
  }
}

TEST_F(VornixTest, ASineOscillatorKeepsItsPhaseForwardsAndBackwardsAcrossItsTable) {
  rt.boot_for_eval();
  // A sine read from its table goes round it thousands of times in 4096
  // frames, forwards for a positive frequency and backwards for a negative
  // one (the sine of the negative angle); its samples stay within the
  // table's interpolation of the sine, 1e-4, all along.
  struct Case {
    const char* frequency;
    const char* detune;  // cents
    double hertz;        // what the two make
  };
  const Case cases[] = {
      {"1000", "0", 1000}, {"-1000", "0", -1000}, {"3000", "1200", 6000}, {"-440", "-1200", -220}, {"23.5", "0", 23.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frequency) + " Hz, " + c.detune + " cents");
    EXPECT_EQ(
        rt.eval(std::string("const g = _audio.createContext(48000, 4096, 1);"
                            "const o = _audio.createNode(g, 'oscillator', 0);"
                            "_audio.param(g, o, 0, 0, 0, ") +
                c.frequency + ", 0); _audio.param(g, o, 1, 0, 0, " + c.detune +
                ", 0); _audio.connect(g, o, 0, 1, 0, -1); _audio.start(g, o, 0, 0, -1);"
                "const s = new Float32Array(_audio.render(g)); let worst = 0;"
                "for (let i = 0; i < s.length; i++) worst = Math.max(worst, Math.abs(s[i] - Math.sin(2 * Math.PI * " +
                std::to_string(c.hertz) +
                " * i / 48000)));"
                "worst < 1e-4 ? 'follows' : 'off by ' + worst"),
        "follows");
  }
}
