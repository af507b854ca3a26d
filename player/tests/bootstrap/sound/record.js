#!/usr/bin/env node
// Records a page's sound headless (--audio-out) twice and checks that the
// recording holds what the page played, where it played it, and that the
// two runs recorded the same bytes.
//
// Environment: PLAYER (the player's launcher), WORK (scratch folder).
'use strict';

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const { spawnSync } = require('child_process');

const here = __dirname;
const repo = path.resolve(here, '..', '..', '..', '..');
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
const work = path.resolve(process.env.WORK || path.join(here, '..', 'out', 'recording'));
const RATE = 48000;

function record(name, scene, extra) {
  const page = path.join(work, 'page-' + scene);
  fs.rmSync(page, { recursive: true, force: true });
  fs.mkdirSync(page, { recursive: true });
  fs.copyFileSync(path.join(here, scene, 'index.js'), path.join(page, 'index.js'));
  fs.copyFileSync(path.join(here, 'files', 'tone.ogg'), path.join(page, 'tone.ogg'));
  const file = path.join(work, name + '.wav');
  fs.rmSync(file, { force: true });
  const result = spawnSync(player, [page, '--frames', '120', '--no-screenshot', '--audio-out', file].concat(extra || []),
    { encoding: 'utf8', timeout: 120000, env: Object.assign({}, process.env, { JAVA_OPTS: '-Xcheck:jni' }) });
  const log = (result.stdout || '') + (result.stderr || '');
  if (result.status !== 0 || !fs.existsSync(file)) throw new Error('the player failed (status ' + result.status + '):\n' + log);
  if (/RECORDING-PROBLEM/.test(log)) throw new Error(log);
  return { bytes: fs.readFileSync(file), log: log };
}

// The stereo float samples of our WAV recording.
function samples(bytes) {
  if (bytes.toString('latin1', 0, 4) !== 'RIFF' || bytes.readUInt16LE(20) !== 3 || bytes.readUInt16LE(22) !== 2 ||
      bytes.readUInt32LE(24) !== RATE || bytes.readUInt32LE(40) !== bytes.length - 44) {
    throw new Error('the recording is not a whole stereo float WAV file at 48 kHz');
  }
  const data = new Float32Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
  const left = new Float32Array(data.length / 2), right = new Float32Array(data.length / 2);
  for (let i = 0; i < left.length; i++) { left[i] = data[2 * i]; right[i] = data[2 * i + 1]; }
  return [left, right];
}

function peak(channel, from, to) {
  let p = 0;
  for (let i = Math.round(from * RATE); i < Math.round(to * RATE); i++) p = Math.max(p, Math.abs(channel[i]));
  return p;
}

// Rising zero crossings a second.
function pitch(channel, from, to) {
  let crossings = 0;
  for (let i = Math.round(from * RATE) + 1; i < Math.round(to * RATE); i++) if (channel[i - 1] < 0 && channel[i] >= 0) crossings++;
  return crossings / (to - from);
}

const checks = [];
function check(what, ok, detail) {
  checks.push({ what: what, ok: ok, detail: detail });
}

try {
  fs.mkdirSync(work, { recursive: true });
  const first = record('first', 'recording');
  const second = record('second', 'recording');
  const [left, right] = samples(first.bytes);
  check('the recording lasts the 120 frames of the run (2 s, in whole quanta)', Math.abs(left.length - 2 * RATE) < 128, left.length + ' frames');
  check('two runs record the same bytes', first.bytes.equals(second.bytes),
    crypto.createHash('sha1').update(first.bytes).digest('hex') + ' and ' + crypto.createHash('sha1').update(second.bytes).digest('hex'));
  // Sample by sample, on the fixed clock: the tone is the context's sine from
  // frame 24000 (0.5 s) to 33600 (0.7 s), the element's sound is its file's
  // decoded samples from frame 48000 (the page's 1 s, when its timer played
  // it), and everything else is silence.
  const toneStart = 24000, toneEnd = 33600, elementStart = 48000;
  let toneWorst = 0;
  for (let k = 0; k < toneEnd - toneStart; k++) {
    const v = 0.5 * Math.sin(2 * Math.PI * 1000 * k / RATE);
    toneWorst = Math.max(toneWorst, Math.abs(left[toneStart + k] - v), Math.abs(right[toneStart + k] - v));
  }
  check('the tone is a 1 kHz sine at half amplitude from frame 24000 (0.5 s) to 33600 (0.7 s)',
    toneWorst < 2e-4 && left[toneStart + 1] !== 0 && left[toneEnd - 1] !== 0, 'largest difference from the sine ' + toneWorst.toExponential(2));
  const decodedLine = /RECORDING-DECODED (\d+) (\S+)/.exec(first.log);
  if (!decodedLine) throw new Error('the page did not decode its file:\n' + first.log.slice(-2000));
  const frames = Number(decodedLine[1]);
  const raw = Buffer.from(decodedLine[2], 'base64');
  const decoded = new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
  let elementWorst = 0;
  for (let i = 0; i < frames; i++) {
    elementWorst = Math.max(elementWorst, Math.abs(left[elementStart + i] - decoded[i]), Math.abs(right[elementStart + i] - decoded[frames + i]));
  }
  check('the element\'s sound is its file\'s samples, from frame 48000 (the page\'s 1 s) on', frames > 20000 && elementWorst === 0,
    frames + ' frames, largest difference ' + elementWorst);
  let stray = 0, strayAt = -1;
  for (let i = 0; i < left.length; i++) {
    if ((i >= toneStart && i < toneEnd) || (i >= elementStart && i < elementStart + frames)) continue;
    if (left[i] !== 0 || right[i] !== 0) { stray++; if (strayAt < 0) strayAt = i; }
  }
  check('silence everywhere else', stray === 0, stray + ' frames of sound outside the two' + (strayAt >= 0 ? ', the first at ' + strayAt : ''));
  check('the element plays 440 Hz left and 660 Hz right', Math.abs(pitch(left, 1.05, 1.45) - 440) < 10 && Math.abs(pitch(right, 1.05, 1.45) - 660) < 10,
    pitch(left, 1.05, 1.45) + ' Hz and ' + pitch(right, 1.05, 1.45) + ' Hz');
  check('the element says it ended, paused, at its duration (its Ogg container\'s, as Chromium gives it)', /RECORDING-ENDED 0\.503 true/.test(first.log),
    (/RECORDING-ENDED [^\n]*/.exec(first.log) || ['no ended event'])[0]);
} catch (e) {
  check('recording', false, e.message);
}
// A ScriptProcessorNode's buffers, asked for ahead of time, play without a
// gap, and an analyser after it finds their pitch.
try {
  const scripted = record('script', 'script');
  const [left] = samples(scripted.bytes);
  let worst = 1, at = 0;
  for (let t = 0.3; t + 0.01 <= 1.9; t += 0.01) {
    const p = peak(left, t, t + 0.01);
    if (p < worst) { worst = p; at = t; }
  }
  check('a script processor\'s buffers play one after another, without a gap', worst > 0.45 && Math.abs(pitch(left, 0.3, 1.9) - 440) < 5,
    pitch(left, 0.3, 1.9).toFixed(1) + ' Hz; the quietest 10 ms, at ' + at.toFixed(2) + ' s, peaks at ' + worst.toFixed(3));
  const found = /RECORDING-PEAK (\d+)/.exec(scripted.log);
  check('the analyser\'s loudest bin is the sine\'s', found !== null && Math.abs(Number(found[1]) - 440) <= 24, found ? found[0] : scripted.log);
} catch (e) {
  check('script processor', false, e.message);
}
// On the wall clock the output keeps its own pace: a frame that stalls for
// half a second, and collections, leave no gap in a tone already playing.
try {
  const stalled = record('stall', 'stall', ['--realtime', '--verbose']);
  // A busy machine can hold the output thread back by tens of milliseconds;
  // an output tied to the game thread would fall the whole stall behind.
  const late = Array.from(stalled.log.matchAll(/audio: the output fell (\d+) ms behind the clock/g), (m) => Number(m[1]));
  const latest = late.length ? Math.max(...late) : 0;
  check('the output keeps the wall clock\'s pace while the game thread stalls', latest < 250 && /audio: output paced by the clock/.test(stalled.log),
    late.length ? 'at most ' + latest + ' ms late' : 'never late');
  const [left] = samples(stalled.bytes);
  // The tone is measured from where it begins: on a loaded machine the page
  // can make its context some tens of milliseconds after the output started.
  let onset = 0;
  while (onset < left.length && Math.abs(left[onset]) < 0.25) onset++;
  const begins = onset / RATE;
  let worst = 1, at = 0;
  for (let t = begins + 0.02; t + 0.01 <= Math.min(begins + 1.45, left.length / RATE - 0.05); t += 0.01) {
    const p = peak(left, t, t + 0.01);
    if (p < worst) { worst = p; at = t; }
  }
  check('a stalled frame and collections do not cut a playing tone', begins < 1 && left.length / RATE > begins + 1.45 && worst > 0.45,
    'the tone begins at ' + begins.toFixed(3) + ' s; the quietest 10 ms, at ' + at.toFixed(2) + ' s, peaks at ' + worst.toFixed(3) + ' of 0.5 (' + (left.length / RATE).toFixed(2) + ' s recorded)');
} catch (e) {
  check('stall', false, e.message);
}
let failed = 0;
for (const c of checks) {
  if (!c.ok) failed++;
  console.log((c.ok ? 'ok     ' : 'FAILED ') + c.what + ' (' + c.detail + ')');
}
console.log((checks.length - failed) + ' passed, ' + failed + ' failed');
process.exit(failed ? 1 : 0);
