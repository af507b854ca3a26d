#!/usr/bin/env node
// Sound engines from npm (Phaser's Web Audio sound manager, Howler, PixiJS
// sound) play a sound, loop it, fade it and stop it at set frames
// (engines/timeline.js). The player records each page headless with
// --audio-out; Chromium renders the same page on the same fixed clock through
// an OfflineAudioContext stepped frame by frame (engines/clock.js). The two
// are compared sample by sample.
//
// Both run the engine's calls at the same frames and the same audio times,
// so the two renderings line up to the sample; what is left is each
// renderer's arithmetic (float rounding of ramps and pans, a decoded file
// read back exactly). A missing loop, a fade at the wrong time or of the
// wrong shape, a sound that goes on after its stop, a wrong gain or pan
// moves samples by 1e-2 or more; the tolerance is far below that and far
// above the rounding. The steps' frames and AudioContext times, as the
// engines saw them, must also be equal.
//
// Environment: PLAYER, CHROMIUM, WORK as for run.js; SOUND_DUMP=1 prints the
// first differing samples. Arguments: engine names (default all). Exit
// status 0 when every engine matches, 1 when one does not, 77 when Chromium or
// the npm packages cannot be had.
'use strict';

const fs = require('fs');
const path = require('path');
const { skip, chromiumPathOrSkip } = require('./reference');
const http = require('http');
const { spawnSync } = require('child_process');

const here = __dirname;
const packageDir = path.resolve(here, '..');
const repo = path.resolve(packageDir, '..', '..', '..');
const work = path.resolve(process.env.WORK || path.join(packageDir, 'out', 'engines'));
const modules = path.join(packageDir, 'node_modules');
const RATE = 48000;
const FRAMES = 300;
const QUANTUM = 128;


// Each engine's page: its folder under engines/, the library files it
// loads (from the npm packages), and how closely it must match.
const ENGINES = [
  { name: 'phaser', files: { 'phaser.js': ['phaser', 'dist', 'phaser.js'] }, tolerance: 1e-4 },
  { name: 'howler', files: { 'howler.js': ['howler', 'dist', 'howler.js'] }, tolerance: 1e-4 },
  { name: 'pixi', files: { 'pixi.js': ['pixi.js', 'dist', 'pixi.js'], 'pixi-sound.js': ['@pixi', 'sound', 'dist', 'pixi-sound.js'] }, tolerance: 1e-4 },
];

const chromiumPath = chromiumPathOrSkip();
for (const needed of [['playwright-core'], ['phaser'], ['howler'], ['pixi.js'], ['@pixi', 'sound']]) {
  if (!fs.existsSync(path.join(modules, ...needed, 'package.json'))) skip(needed.join('/') + ' is not installed (tools/install.sh, or npm ci in ' + packageDir + ')');
}
const { chromium } = require(path.join(modules, 'playwright-core'));
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player);
  process.exit(1);
}

// The sound the pages play: 0.3 s of stereo 16-bit PCM at 48 kHz (so that
// neither side resamples it), 337 Hz left and 503 Hz right, falling from
// 0.8 to 0.32 over its length, so that each restart of a loop shows; it ends
// away from a zero crossing, so that a sample more or less at an end shows.
function toneFile() {
  const frames = Math.round(0.3 * RATE);
  const bytes = Buffer.alloc(44 + frames * 4);
  bytes.write('RIFF', 0, 'latin1');
  bytes.writeUInt32LE(36 + frames * 4, 4);
  bytes.write('WAVEfmt ', 8, 'latin1');
  bytes.writeUInt32LE(16, 16);
  bytes.writeUInt16LE(1, 20);
  bytes.writeUInt16LE(2, 22);
  bytes.writeUInt32LE(RATE, 24);
  bytes.writeUInt32LE(RATE * 4, 28);
  bytes.writeUInt16LE(4, 32);
  bytes.writeUInt16LE(16, 34);
  bytes.write('data', 36, 'latin1');
  bytes.writeUInt32LE(frames * 4, 40);
  for (let i = 0; i < frames; i++) {
    const level = 0.8 * (1 - 0.6 * i / frames), t = i / RATE;
    bytes.writeInt16LE(Math.round(32767 * level * Math.sin(2 * Math.PI * 337 * t)), 44 + 4 * i);
    bytes.writeInt16LE(Math.round(32767 * level * Math.sin(2 * Math.PI * 503 * t)), 46 + 4 * i);
  }
  return bytes;
}

function stage(engine) {
  const dir = path.join(work, 'pages', engine.name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const file of fs.readdirSync(path.join(here, 'engines', engine.name))) {
    fs.copyFileSync(path.join(here, 'engines', engine.name, file), path.join(dir, file));
  }
  fs.copyFileSync(path.join(here, 'engines', 'timeline.js'), path.join(dir, 'timeline.js'));
  for (const [name, from] of Object.entries(engine.files)) fs.copyFileSync(path.join(modules, ...from), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'tone.wav'), toneFile());
  fs.writeFileSync(path.join(dir, 'index.js'), '// The page is index.html; the player runs it with --main index.html.\n');
  return dir;
}

// The lines the timeline logs, in both.
function stepLines(log) {
  return log.split('\n').map(function (line) { return line.replace(/^\[game\] /, '').trim(); })
    .filter(function (line) { return /^ENGINE-(STEP|PROBLEM) /.test(line); });
}

// ----- the player

function inPlayer(engine, dir) {
  const file = path.join(work, engine.name + '.wav');
  fs.rmSync(file, { force: true });
  const result = spawnSync(player, [dir, '--main', 'index.html', '--frames', String(FRAMES), '--size', '64x64', '--no-screenshot', '--audio-out', file],
    { encoding: 'utf8', timeout: 180000, env: Object.assign({}, process.env, { JAVA_OPTS: '-Xcheck:jni' }) });
  const log = (result.stdout || '') + (result.stderr || '');
  if (result.status !== 0 || !fs.existsSync(file)) throw new Error('the player failed (status ' + result.status + '):\n' + log);
  const bytes = fs.readFileSync(file);
  if (bytes.toString('latin1', 0, 4) !== 'RIFF' || bytes.readUInt16LE(20) !== 3 || bytes.readUInt16LE(22) !== 2 || bytes.readUInt32LE(24) !== RATE) {
    throw new Error('the recording is not a stereo float WAV file at 48 kHz');
  }
  const data = new Float32Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
  const frames = data.length / 2;
  const left = new Float32Array(frames), right = new Float32Array(frames);
  for (let i = 0; i < frames; i++) { left[i] = data[2 * i]; right[i] = data[2 * i + 1]; }
  const reported = /(\d+) script errors? reported/.exec(log);
  const errors = !reported ? ['the player did not say how many script errors it reported'] : Number(reported[1]) ? [reported[0] + ':\n' + log] : [];
  return { channels: [left, right], steps: stepLines(log), errors: errors, log: log };
}

// ----- Chromium

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wav': 'audio/wav' };
  const server = http.createServer(function (request, response) {
    const url = decodeURIComponent(request.url.split('?')[0]);
    if (url === '/favicon.ico') { response.writeHead(204); response.end(); return; }
    const file = path.normalize(path.join(root, url));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'cache-control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  return new Promise(function (resolve) { server.listen(0, '127.0.0.1', function () { resolve(server); }); });
}

async function inChromium(browser, port, engine) {
  const page = await browser.newPage();
  const log = [], errors = [];
  page.on('console', function (m) {
    if (m.type() === 'error') errors.push(m.text());
    else log.push(m.text());
  });
  page.on('pageerror', function (e) { errors.push(String(e)); });
  await page.addInitScript({ content: 'window.__soundClockFrames = ' + FRAMES + ';\n' + fs.readFileSync(path.join(here, 'engines', 'clock.js'), 'utf8') });
  await page.goto('http://127.0.0.1:' + port + '/' + engine.name + '/index.html');
  // Polled from here: the page's own timers are the fixed clock's.
  for (const until = Date.now() + 120000; !await page.evaluate(function () { return !!(window.__soundClock && window.__soundClock.done); });) {
    if (Date.now() > until) throw new Error('Chromium did not finish the page in 2 minutes');
    await new Promise(function (resolve) { setTimeout(resolve, 50); });
  }
  const state = await page.evaluate(function () { return { error: window.__soundClock.error, createdAt: window.__soundClock.createdAt, samples: window.__soundClock.samples }; });
  await page.close();
  if (state.error) throw new Error('Chromium\'s clock: ' + state.error);
  const bytes = Buffer.from(state.samples, 'base64');
  const all = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
  const frames = all.length / 2;
  return { channels: [all.subarray(0, frames), all.subarray(frames)], createdAt: state.createdAt, steps: stepLines(log.join('\n')), errors: errors };
}

// ----- comparison

function allowed(frame) { return Math.floor(frame / 60 * RATE / QUANTUM) * QUANTUM; }

function peak(channel, from, to) {
  let p = 0;
  for (let i = Math.max(0, from); i < Math.min(channel.length, to); i++) p = Math.max(p, Math.abs(channel[i]));
  return p;
}

function compare(engine, ours, reference) {
  const checks = [];
  function check(what, ok, detail) { checks.push({ what: engine.name + ': ' + what, ok: ok, detail: detail }); }
  check('no script error in the player', ours.errors.length === 0, ours.errors.slice(0, 3).join(' | ') || 'none');
  check('no script error in Chromium', reference.errors.length === 0, reference.errors.slice(0, 3).join(' | ') || 'none');
  check('the steps ran at their frames, at the same AudioContext times as in Chromium',
    ours.steps.length === 9 && ours.steps.join('\n') === reference.steps.join('\n'),
    'ours: ' + ours.steps.join('; ') + (ours.steps.join('\n') === reference.steps.join('\n') ? '' : '\n    Chromium: ' + reference.steps.join('; ')));
  // Chromium's own rendering must hold what the steps asked for, or the
  // comparison shows nothing: each sound where it was played, silence
  // between the loop's stop and the next sound, and while the fast loop is
  // paused.
  const [refLeft, refRight] = reference.channels;
  const base = allowed(reference.createdAt);
  const at = function (frame) { return allowed(frame) - base; };
  const heard = [['play', 20], ['loop', 50], ['replay', 165], ['fast', 200], ['resume', 245]].map(function ([name, frame]) {
    return name + ' ' + peak(refLeft, at(frame), at(frame) + 4800).toFixed(3) + '/' + peak(refRight, at(frame), at(frame) + 4800).toFixed(3);
  });
  const quiet = Math.max(peak(refLeft, at(151), at(165)), peak(refRight, at(151), at(165)), peak(refLeft, at(226), at(245)),
    peak(refRight, at(226), at(245)), peak(refLeft, at(281), at(FRAMES)));
  check('Chromium\'s rendering holds the sounds and the silence after the stop',
    heard.every(function (h) { return !/ 0\.0[0-4]\d/.test(h); }) && quiet < 1e-6, heard.join(', ') + '; after the stops and while paused ' + quiet.toExponential(1));
  // The player's recording starts at the page's time 0; Chromium's at the
  // quantum in which the page made its AudioContext.
  const [left, right] = ours.channels;
  const before = Math.max(peak(left, 0, base), peak(right, 0, base));
  const length = Math.min(refLeft.length, left.length - base);
  check('the recording is as long as the run', left.length >= allowed(FRAMES) && length >= allowed(FRAMES) - base,
    left.length + ' frames recorded, ' + refLeft.length + ' rendered from frame ' + base);
  let worst = 0, where = 0, channel = 0;
  const shown = [];
  for (let c = 0; c < 2; c++) {
    const mine = c ? right : left, theirs = c ? refRight : refLeft;
    for (let i = 0; i < length; i++) {
      const d = Math.abs(mine[base + i] - theirs[i]);
      if (!(d <= worst)) { worst = d; where = i; channel = c; }
      if (process.env.SOUND_DUMP && d > engine.tolerance && shown.length < 16) shown.push('  channel ' + c + ' at ' + ((base + i) / RATE).toFixed(5) + ' s: Chromium ' + theirs[i] + ', ours ' + mine[base + i]);
    }
  }
  for (const line of shown) console.log(line);
  const mine = channel ? right : left, theirs = channel ? refRight : refLeft;
  check('the recording matches Chromium\'s rendering', before === 0 && worst <= engine.tolerance,
    'largest difference ' + worst.toExponential(2) + ' (allowed ' + engine.tolerance.toExponential(1) + ') in channel ' + channel + ' at ' +
    ((base + where) / RATE).toFixed(5) + ' s (frame ' + Math.floor((base + where) * 60 / RATE) + '): Chromium ' + theirs[where] + ', ours ' + mine[base + where] +
    (before ? '; sound before the context was made: ' + before : ''));
  return checks;
}

(async function main() {
  const names = process.argv.slice(2);
  const engines = names.length ? ENGINES.filter(function (e) { return names.indexOf(e.name) >= 0; }) : ENGINES;
  fs.mkdirSync(work, { recursive: true });
  const dirs = engines.map(stage);
  const server = await serve(path.join(work, 'pages'));
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--autoplay-policy=no-user-gesture-required'] });
  const checks = [];
  try {
    for (let i = 0; i < engines.length; i++) {
      try {
        const reference = await inChromium(browser, server.address().port, engines[i]);
        const ours = inPlayer(engines[i], dirs[i]);
        checks.push(...compare(engines[i], ours, reference));
      } catch (e) {
        checks.push({ what: engines[i].name, ok: false, detail: e && e.stack || String(e) });
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  let failed = 0;
  for (const c of checks) {
    if (!c.ok) failed++;
    console.log((c.ok ? 'ok     ' : 'FAILED ') + c.what + ' (' + c.detail + ')');
  }
  console.log((checks.length - failed) + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})().catch(function (e) {
  console.log('FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
