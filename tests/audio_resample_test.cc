// Decoding at another rate: the library's resampler against the kernel it
// is made of (Chromium's, whose samples bootstrap_sound holds against
// Chromium's own), computed here frame by frame in script, for ratios up
// and down, whole and odd.
#include <string>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// The script each case runs, entered at check(): noiseWav() builds a file and keeps the same
// samples per channel, decodeNow() polls the decoder's events until its job is done, and
// reference() computes what should come out. The samples go through Math.fround before they are
// kept, so the reference works on exactly the 32-bit values the file holds. The kernel has 33 rows
// for 32 phases because reference() reads row phase + 1, and phase can be 31. Taps that fall
// before or after the input count as zero. The decoded samples are read channel after channel,
// channel c from c * r[2], though the file interleaves them.
const char* kHelpers = R"(
// A WAV file of 32-bit float noise, `channels` interleaved.
function noiseWav(channels, rate, frames) {
  const data = frames * channels * 4, out = new DataView(new ArrayBuffer(44 + data));
  const text = function (at, s) { for (let i = 0; i < s.length; i++) out.setUint8(at + i, s.charCodeAt(i)); };
  text(0, 'RIFF'); out.setUint32(4, 36 + data, true); text(8, 'WAVEfmt '); out.setUint32(16, 16, true);
  out.setUint16(20, 3, true); out.setUint16(22, channels, true); out.setUint32(24, rate, true);
  out.setUint32(28, rate * channels * 4, true); out.setUint16(32, channels * 4, true); out.setUint16(34, 32, true);
  text(36, 'data'); out.setUint32(40, data, true);
  const samples = [];
  let seed = 3;
  for (let c = 0; c < channels; c++) samples.push(new Float32Array(frames));
  for (let f = 0; f < frames; f++) {
    for (let c = 0; c < channels; c++) {
      seed = (seed * 1103515245 + 12345) & 0x7fffffff;
      const v = Math.fround(seed / 0x7fffffff - 0.5);
      samples[c][f] = v;
      out.setFloat32(44 + (f * channels + c) * 4, v, true);
    }
  }
  return { bytes: out.buffer, samples: samples };
}
// Chromium's kernel: 33 phases of 32 taps of a Blackman-windowed sinc, its
// cut-off at 0.9 of the lower Nyquist frequency; output frame i sits at
// input position i * from / to, and is the two nearest phases' sums,
// interpolated.
function kernels(ratio) {
  const cutoff = (ratio > 1 ? 1 / ratio : 1) * 0.9, rows = [];
  for (let p = 0; p <= 32; p++) {
    const offset = p / 32, row = new Float32Array(32);
    for (let i = 0; i < 32; i++) {
      const s = cutoff * Math.PI * (i - 16 - offset), x = (i - offset) / 32;
      row[i] = (s === 0 ? 1 : Math.sin(s) / s) * cutoff * (0.42 - 0.5 * Math.cos(2 * Math.PI * x) + 0.08 * Math.cos(4 * Math.PI * x));
    }
    rows.push(row);
  }
  return rows;
}
function reference(input, from, to) {
  const ratio = from / to, k = kernels(ratio);
  const out = new Float32Array(Math.floor(input.length / ratio));
  const at = function (n) { return n >= 0 && n < input.length ? input[n] : 0; };
  for (let i = 0; i < out.length; i++) {
    const position = i * ratio, whole = Math.floor(position), phaseAt = (position - whole) * 32, phase = Math.floor(phaseAt);
    let sum1 = 0, sum2 = 0;
    for (let j = 0; j < 32; j++) { const x = at(whole - 16 + j); sum1 += x * k[phase][j]; sum2 += x * k[phase + 1][j]; }
    const between = phaseAt - phase;
    out[i] = (1 - between) * sum1 + between * sum2;
  }
  return out;
}
// Waits (at most 10 s) for the decoder thread, and answers what it made.
function decodeNow(bytes, rate) {
  const job = _audio.decode(bytes, rate);
  const until = Date.now() + 10000;
  while (Date.now() < until) {
    const events = _audio.events();
    for (let i = 0; i < events.length; i += 3) if (events[i] === job && events[i + 2] === 2) return _audio.decoded(job);
  }
  return 'timed out';
}
// The decoded length, and the largest difference from the reference over every channel.
function check(channels, from, to, frames) {
  const file = noiseWav(channels, from, frames);
  const r = decodeNow(file.bytes, to);
  if (!Array.isArray(r)) return String(r);
  const all = new Float32Array(r[3]);
  let worst = 0;
  for (let c = 0; c < channels; c++) {
    const expected = reference(file.samples[c], from, to);
    if (r[2] !== expected.length) return 'length ' + r[2] + ' for ' + expected.length;
    for (let i = 0; i < expected.length; i++) worst = Math.max(worst, Math.abs(all[c * r[2] + i] - expected[i]));
  }
  return r[0] + ' ' + r[2] + ' ' + (worst < 1e-6 ? 'close' : 'off by ' + worst);
}
)";

}  // namespace

// The expected length is the input's frames divided by from / to, rounded down: 1500 frames from
// 22050 to 48000 come to 3265.3, so 3265. A different length is answered before any sample is
// compared, as the loop relies on both having the same one.
TEST_F(VornixTest, DecodedSamplesAtAnotherRateAreTheResamplingKernelsSums) {
  rt.boot_for_eval();
  struct Case {
    int channels, from, to, frames;
    const char* answer;  // the rate, the length, and whether every sample is within 1e-6 of the reference
  };
  // Going up, the kernel's cut-off stays at 0.9; going down it shrinks with the ratio, so 96000 to
  // 48000 gives 0.45. That case also lands every output frame on a whole input position, using row
  // 0 alone, while 8000 to 48000 moves a sixth of a frame at a time and has to interpolate between
  // rows.
  const Case cases[] = {
      {2, 44100, 48000, 2205, "48000 2400 close"}, {1, 22050, 48000, 1500, "48000 3265 close"},
      {2, 48000, 44100, 2400, "44100 2205 close"},  // down: the cut-off at 44.1 kHz's Nyquist
      {3, 8000, 48000, 400, "48000 2400 close"},   {1, 96000, 48000, 3000, "48000 1500 close"},  // down by a whole 2
      {2, 44056, 48000, 1000, "48000 1089 close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // The whole answer is compared as text, so a timeout, a wrong length or the worst difference
    // shows up in the failure message. A NaN sample fails too: Math.max carries it into worst, and
    // NaN < 1e-6 is false. The noise starts from the same seed in every call, so a failing case
    // repeats with the same input.
    EXPECT_EQ(rt.eval(std::string(kHelpers) + "check(" + std::to_string(c.channels) + ", " + std::to_string(c.from) +
                      ", " + std::to_string(c.to) + ", " + std::to_string(c.frames) + ")"),
              c.answer);
  }
}
