#!/usr/bin/env node
// Plays small pages made after what real games and their engines do with
// sound (scenes/NAME) in the player, headless on the fixed clock, and checks
// the lines each printed: that the page got past its sound to where the game
// goes on, and that it saw what Chromium shows a page.
//
// Environment: PLAYER (the player's launcher), WORK (scratch folder).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const here = __dirname;
const repo = path.resolve(here, '..', '..', '..', '..');
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
const work = path.resolve(process.env.WORK || path.join(here, '..', 'out', 'scenes'));

// name: the folder under scenes/; files: from files/ beside it (a pair: the
// file and the name it gets); frames: how long it plays; expect: what it
// must print (every line a SCENE line; Chromium prints the same); refuse:
// what it must not; size: the surface (WxH); input: the lines of a touch
// timeline (player/README.md); audible: [from, to, peak] seconds of the recording in
// which every tenth of a second holds sound (louder than peak, else 0.3).
const SCENES = [
  { name: 'offline-decodes', files: ['tone.ogg'], frames: 120,
    expect: [/^SCENE decoded 8 in turn; frames waited ([12],){7}[12]$/], refuse: [/^SCENE (failed|wrong)/] },
  { name: 'markup-sources', files: ['tone.ogg', ['tone.ogg', 'tone.weird']], frames: 150, audible: [0.1, 2.4],
    expect: [
      /^SCENE at first: loop true, autoplay true, currentSrc ""$/,
      /^SCENE music playing tone\.ogg, duration true, error null, source errors missing\.ogg tone\.weird$/,
      /^SCENE music after 1\.5 s: paused false, looped true, networkState 1$/,
      /^SCENE broken after 1\.5 s: paused false, networkState 3, error null, readyState 0, currentSrc "gone\.mp3", play waiting$/,
    ], refuse: [] },
  { name: 'element-through-graph', files: ['tone.ogg'], frames: 120, audible: [0.1, 1.9, 0.2],
    expect: [/^SCENE playing, 0 inputs, 1 output$/, /^SCENE the analyser hears the element: loudest near 440 or 660 Hz true$/], refuse: [] },
  { name: 'start-button', files: [], frames: 120, size: '320x240', input: ['30 tap 0 20 20', '60 tap 0 160 130'], audible: [1.05, 1.45, 0.2],
    expect: [/^SCENE started by the button, running; the canvas was pressed at 20,20$/], refuse: [] },
  { name: 'told-running', files: [], frames: 90,
    expect: [/^SCENE made: running, told 0$/, /^SCENE resumed: running, told 1$/, /^SCENE after a second: told 1, running$/], refuse: [] },
];

// The loudest sample of each tenth of a second from `from` to `to` of a
// stereo float WAV recording at 48 kHz, the quietest of them first.
function quietestTenth(file, from, to) {
  const bytes = fs.readFileSync(file);
  const samples = new Float32Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
  let quietest = Infinity, at = from;
  for (let t = from; t + 0.1 <= to + 1e-9; t += 0.1) {
    let peak = 0;
    for (let i = Math.round(t * 48000) * 2; i < Math.round((t + 0.1) * 48000) * 2 && i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
    if (peak < quietest) { quietest = peak; at = t; }
  }
  return { peak: quietest, at: at };
}

function play(scene) {
  const page = path.join(work, scene.name);
  fs.rmSync(page, { recursive: true, force: true });
  fs.cpSync(path.join(here, 'scenes', scene.name), page, { recursive: true });
  for (const file of scene.files) {
    const [from, to] = Array.isArray(file) ? file : [file, file];
    fs.copyFileSync(path.join(here, 'files', from), path.join(page, to));
  }
  const main = fs.existsSync(path.join(page, 'index.html')) ? ['--main', 'index.html'] : [];
  if (scene.size) main.push('--size', scene.size);
  if (scene.input) {
    const timeline = path.join(work, scene.name + '.input');
    fs.writeFileSync(timeline, scene.input.join('\n') + '\n');
    main.push('--input', timeline);
  }
  const result = spawnSync(player, [page, '--frames', String(scene.frames), '--no-screenshot', '--audio-out', path.join(work, scene.name + '.wav')].concat(main),
    { encoding: 'utf8', timeout: 120000 });
  const log = (result.stdout || '') + (result.stderr || '');
  const lines = log.split('\n').map(function (l) { return l.replace(/^\[game\] /, ''); }).filter(function (l) { return /^SCENE /.test(l); });
  const errors = log.split('\n').filter(function (l) { return /^\[error\]/.test(l); });
  return { status: result.status, log: log, lines: lines, errors: errors, recording: path.join(work, scene.name + '.wav') };
}

let failed = 0;
fs.mkdirSync(work, { recursive: true });
for (const scene of SCENES) {
  const run = play(scene);
  const problems = [];
  if (run.status !== 0) problems.push('the player ended with status ' + run.status);
  for (const e of run.errors) problems.push(e);
  for (const want of scene.expect) if (!run.lines.some(function (l) { return want.test(l); })) problems.push('no line matches ' + want);
  for (const bad of scene.refuse) for (const l of run.lines) if (bad.test(l)) problems.push(l);
  if (scene.audible && run.status === 0) {
    const quiet = quietestTenth(run.recording, scene.audible[0], scene.audible[1]);
    if (!(quiet.peak > (scene.audible[2] || 0.3))) problems.push('the recording is quiet at ' + quiet.at.toFixed(1) + ' s (peak ' + quiet.peak + ')');
  }
  if (problems.length) failed++;
  console.log((problems.length ? 'FAILED ' : 'ok     ') + scene.name + ': ' + (problems.length ? problems.join('; ') : run.lines.join(' | ')));
  if (problems.length) console.log(run.log.split('\n').slice(-30).join('\n'));
}
console.log((SCENES.length - failed) + ' passed, ' + failed + ' failed');
process.exit(failed ? 1 : 0);
