#!/usr/bin/env node
// Sound benchmarks, each a ratio measured in one run against Chromium on the
// same machine:
// - decoding: milliseconds of decodeAudioData per second of audio, for each
//   codec's file (player/tests/bootstrap/sound/files), ours and Chromium's;
// - mixing: the CPU the mix of 32 voices (a looping buffer through a gain, a
//   stereo panner and a lowpass filter each) takes per second of audio,
//   rendered offline for 10 s, ours and Chromium's.
// Usage: node bench/sound/run.js [ROUNDS]. Needs the default build's player
// (or PLAYER) and Chromium with playwright-core (player/tests/bootstrap's).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const repo = path.resolve(__dirname, '..', '..');
const files = path.join(repo, 'player', 'tests', 'bootstrap', 'sound', 'files');
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
const rounds = Math.max(3, parseInt(process.argv[2] || '15', 10));
const CODECS = [['WAV', 'tone.wav'], ['Ogg Vorbis', 'tone.ogg'], ['MP3', 'tone.mp3']];

// The page's measurements, as one expression whose value is a JSON text.
function expression() {
  const data = {};
  for (const [, file] of CODECS) data[file] = fs.readFileSync(path.join(files, file)).toString('base64');
  return `(async function () {
  const data = ${JSON.stringify(data)};
  const now = function () { return typeof performance !== 'undefined' && !globalThis._fixedFps ? performance.now() : Date.now(); };
  const out = { decode: {}, mix: [] };
  const ctx = new OfflineAudioContext(2, 128, 44100);
  for (const name of Object.keys(data)) {
    const bytes = Uint8Array.from(atob(data[name]), function (c) { return c.charCodeAt(0); });
    const times = [];
    let seconds = 0;
    for (let r = 0; r < ${rounds}; r++) {
      const copy = bytes.slice().buffer;
      const t0 = now();
      const b = await ctx.decodeAudioData(copy);
      times.push(now() - t0);
      seconds = b.duration;
    }
    times.sort(function (a, b) { return a - b; });
    out.decode[name] = times[times.length >> 1] / seconds;
  }
  for (let r = 0; r < 3; r++) {
    const mix = new OfflineAudioContext(2, 48000 * 10, 48000);
    const noise = mix.createBuffer(1, 48000, 48000);
    const d = noise.getChannelData(0);
    let seed = 1;
    for (let i = 0; i < d.length; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; d[i] = seed / 0x7fffffff - 0.5; }
    for (let v = 0; v < 32; v++) {
      const s = mix.createBufferSource();
      s.buffer = noise;
      s.loop = true;
      const g = mix.createGain();
      g.gain.value = 1 / 32;
      const p = mix.createStereoPanner();
      p.pan.value = v / 16 - 1;
      const f = mix.createBiquadFilter();
      f.frequency.value = 500 + 100 * v;
      s.connect(g).connect(p).connect(f).connect(mix.destination);
      s.start(v * 0.01);
    }
    const t0 = now();
    await mix.startRendering();
    out.mix.push((now() - t0) / 10);
  }
  out.mix.sort(function (a, b) { return a - b; });
  out.mix = out.mix[1];
  return JSON.stringify(out);
})()`;
}

function ours() {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'vornix-sound-bench-'));
  fs.writeFileSync(path.join(dir, 'index.js'), expression() + '.then(function (r) { console.log("SOUND-BENCH " + r); });\n');
  const result = spawnSync(player, [dir, '--frames', '200000', '--realtime', '--no-screenshot', '--no-audio'],
    { encoding: 'utf8', timeout: 300000, maxBuffer: 1 << 26 });
  fs.rmSync(dir, { recursive: true, force: true });
  const line = (result.stdout || '').split('\n').find(function (l) { return l.indexOf('SOUND-BENCH ') >= 0; });
  if (!line) throw new Error('the player gave no measurement:\n' + result.stdout + result.stderr);
  return JSON.parse(line.slice(line.indexOf('SOUND-BENCH ') + 12));
}

async function chromium() {
  const { chromium } = require(path.join(repo, 'player', 'tests', 'bootstrap', 'node_modules', 'playwright-core'));
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium' });
  const page = await browser.newPage();
  await page.setContent('<!DOCTYPE html>');
  const result = JSON.parse(await page.evaluate(expression()));
  await browser.close();
  return result;
}

(async function main() {
  const reference = await chromium();
  const mine = ours();
  const row = function (name, a, b) {
    console.log(name.padEnd(46) + a.toFixed(2).padStart(9) + b.toFixed(2).padStart(11) + (a / b).toFixed(2).padStart(8));
  };
  console.log('sound'.padEnd(46) + 'ours'.padStart(9) + 'Chromium'.padStart(11) + 'ratio'.padStart(8));
  for (const [codec, file] of CODECS) row('decode ' + codec + ' (ms per s of audio)', mine.decode[file], reference.decode[file]);
  row('mix 32 voices, gain+pan+filter (ms per s)', mine.mix, reference.mix);
})().catch(function (e) {
  console.log('sound bench: ' + (e && e.stack || e));
  process.exit(1);
});
