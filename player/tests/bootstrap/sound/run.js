#!/usr/bin/env node
// Renders the offline graphs of graphs.js in headless Chromium and in the
// player, and compares them sample by sample.
//
// Environment: PLAYER (the player's launcher; default the default build's),
// CHROMIUM (default: chromium on PATH), WORK (scratch folder), SOUND_DUMP
// (print where samples differ), SOUND_SAVE (a folder to write both sides'
// samples to, as raw floats). Arguments:
// case names (default all). Exit status 0 when every case matches, 1 when one
// does not, 77 when Chromium or the npm packages cannot be had.
'use strict';

const fs = require('fs');
const path = require('path');
const { skip, chromiumPathOrSkip } = require('./reference');
const { spawnSync } = require('child_process');
const { CASES: GRAPH_CASES, HELPERS, ANSWERS } = require('./graphs');
const { MADE_CASES, makeFixtures } = require('./fixtures');
const { INTERFACE_MEMBERS } = require('./interfaces');
const { IIR_CASES, IIR_ANSWERS } = require('./iir');

const here = __dirname;
const packageDir = path.resolve(here, '..');
const repo = path.resolve(packageDir, '..', '..', '..');
const work = path.resolve(process.env.WORK || path.join(packageDir, 'out', 'sound'));
const CASES = GRAPH_CASES.concat(IIR_CASES, MADE_CASES);
const madeDir = path.join(work, 'files');


const chromiumPath = chromiumPathOrSkip();
const playwrightDir = path.join(packageDir, 'node_modules', 'playwright-core');
if (!fs.existsSync(path.join(playwrightDir, 'package.json'))) skip('playwright-core is not installed (npm ci in ' + packageDir + ')');
const { chromium } = require(playwrightDir);
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player);
  process.exit(1);
}

// The expression that renders one case and answers its samples, channel
// after channel, as base64 of their float bytes (or 'ERROR: ...').
function renderExpression(testCase) {
  const result = testCase.file || testCase.made
    ? `const file = Uint8Array.from(atob('${fs.readFileSync(testCase.made ? path.join(madeDir, testCase.made) : path.join(here, 'files', testCase.file)).toString('base64')}'),
        function (c) { return c.charCodeAt(0); });
    const rendered = await ctx.decodeAudioData(file.buffer);`
    : `${testCase.build}
    const rendered = await ctx.startRendering();`;
  return `(async function () {
${HELPERS}
  try {
    const ctx = new OfflineAudioContext(${testCase.channels}, ${testCase.length}, ${testCase.rate});
    ${result}
    const all = new Float32Array(rendered.numberOfChannels * rendered.length);
    for (let c = 0; c < rendered.numberOfChannels; c++) all.set(rendered.getChannelData(c), c * rendered.length);
    const bytes = new Uint8Array(all.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return 'SHAPE ' + rendered.numberOfChannels + ' ' + rendered.length + ' ' + rendered.sampleRate + ' ' + btoa(text);
  } catch (e) {
    return 'ERROR: ' + e.name + ': ' + e.message;
  }
})()`;
}

function answerExpression(answer) {
  return `(async function () {
  try {
    const ctx = new OfflineAudioContext(1, 128, 44100);
    return 'ANSWER ' + await (${answer.expression});
  } catch (e) {
    return 'ERROR: ' + e.name + ': ' + e.message;
  }
})()`;
}

function decode(text) {
  if (text.startsWith('ANSWER ')) return text.slice(7);
  if (text.startsWith('ERROR')) return text;
  const [, channels, length, rate, base64] = text.split(' ');
  const bytes = Buffer.from(base64, 'base64');
  const samples = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
  samples.shape = channels + ' channels of ' + length + ' frames at ' + rate + ' Hz';
  return samples;
}

async function inChromium(cases, answers) {
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--autoplay-policy=no-user-gesture-required'] });
  const page = await browser.newPage();
  await page.setContent('<!DOCTYPE html><title>sound</title>');
  const out = {};
  for (const c of cases) out[c.name] = decode(await page.evaluate(renderExpression(c)));
  for (const a of answers) out[a.name] = decode(await page.evaluate(answerExpression(a)));
  await browser.close();
  return out;
}

function inPlayer(cases, answers) {
  const dir = path.join(work, 'page');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const lines = cases.map(function (c) {
    return `${renderExpression(c)}.then(function (r) { console.log(${JSON.stringify('SOUND-RESULT ' + c.name + ' ')} + r); });`;
  }).concat(answers.map(function (a) {
    return `${answerExpression(a)}.then(function (r) { console.log(${JSON.stringify('SOUND-RESULT ' + a.name + ' ')} + r); });`;
  }));
  fs.writeFileSync(path.join(dir, 'index.js'), lines.join('\n') + '\n');
  const result = spawnSync(player, [dir, '--frames', '60000', '--no-screenshot', '--no-audio'],
    { encoding: 'utf8', timeout: 120000, maxBuffer: 1 << 28, env: Object.assign({}, process.env, { JAVA_OPTS: '-Xcheck:jni' }) });
  const out = {};
  for (const line of (result.stdout || '').split('\n')) {
    const m = /SOUND-RESULT (\S+) (.*)$/.exec(line);
    if (m) out[m[1]] = decode(m[2]);
  }
  if (!Object.keys(out).length) throw new Error('the player printed no result (status ' + result.status + '):\n' + result.stdout + result.stderr);
  return out;
}

function compare(testCase, reference, ours) {
  // A file Chromium refuses must be refused with the same error.
  if (typeof reference === 'string' && typeof ours === 'string') return { ok: reference === ours, text: 'Chromium: ' + reference + ', ours: ' + ours };
  if (typeof reference === 'string') return { ok: false, text: 'Chromium: ' + reference };
  if (ours === undefined) return { ok: false, text: 'the player gave no result' };
  if (typeof ours === 'string') return { ok: false, text: 'ours: ' + ours };
  const decoded = testCase.file || testCase.made;
  if (ours.length !== reference.length && process.env.SOUND_DUMP && decoded) {
    const a = reference.length / testCase.channels, b = ours.length / testCase.channels;
    let best = null;
    for (let shift = -400; shift <= 400; shift++) {
      let worst = 0;
      for (let i = 1000; i < Math.min(a, b) - 1000; i++) worst = Math.max(worst, Math.abs(reference[i] - ours[i + shift]));
      if (!best || worst < best.worst) best = { shift: shift, worst: worst };
    }
    console.log('  best alignment: ours shifted by ' + best.shift + ', largest difference ' + best.worst);
  }
  if (process.env.SOUND_SAVE) {
    fs.writeFileSync(path.join(process.env.SOUND_SAVE, testCase.name + '.chromium.f32'), Buffer.from(reference.buffer, reference.byteOffset, reference.byteLength));
    fs.writeFileSync(path.join(process.env.SOUND_SAVE, testCase.name + '.ours.f32'), Buffer.from(ours.buffer, ours.byteOffset, ours.byteLength));
  }
  if (ours.shape !== reference.shape) return { ok: false, text: 'ours: ' + ours.shape + ', Chromium\'s: ' + reference.shape };
  if (ours.length !== reference.length) {
    return { ok: false, text: 'lengths differ: ' + ours.length + ' and Chromium\'s ' + reference.length + ' (all channels)' };
  }
  let worst = 0, at = 0, peak = 0;
  // `unlike` frames at the end (a damaged frame each decoder fills its own
  // way) count for the length only.
  const perChannel = reference.length / testCase.channels;
  for (let i = 0; i < reference.length; i++) {
    if (testCase.unlike && i % perChannel >= perChannel - testCase.unlike) continue;
    if (testCase.unlikeRange && i % perChannel >= testCase.unlikeRange[0] && i % perChannel < testCase.unlikeRange[1]) continue;
    const d = Math.abs(reference[i] - ours[i]);
    peak = Math.max(peak, Math.abs(reference[i]));
    if (!(d <= worst)) { worst = d; at = i; }
  }
  if (process.env.SOUND_DUMP) {
    let shown = 0;
    for (let i = 0; i < reference.length && shown < 12; i++) {
      if (Math.abs(reference[i] - ours[i]) > testCase.tolerance / 4) { console.log('  frame ' + i + ': Chromium ' + reference[i] + ', ours ' + ours[i]); shown++; }
    }
  }
  // A rendering of silence proves nothing about the graph.
  if (peak < 1e-3) return { ok: false, text: 'Chromium rendered (nearly) silence: the case shows nothing' };
  const frames = decoded ? reference.length / testCase.channels : testCase.length;
  const channel = Math.floor(at / frames), frame = at % frames;
  return {
    ok: worst <= testCase.tolerance,
    text: 'largest difference ' + worst.toExponential(2) + ' (allowed ' + testCase.tolerance.toExponential(1) + ') at channel ' + channel +
      ' frame ' + frame + ': Chromium ' + reference[at] + ', ours ' + ours[at],
  };
}

(async function main() {
  const names = process.argv.slice(2);
  const cases = names.length ? CASES.filter(function (c) { return names.indexOf(c.name) >= 0; }) : CASES;
  const allAnswers = ANSWERS.concat([INTERFACE_MEMBERS], IIR_ANSWERS);
  const answers = names.length ? allAnswers.filter(function (a) { return names.indexOf(a.name) >= 0; }) : allAnswers;
  fs.mkdirSync(work, { recursive: true });
  if (cases.some(function (c) { return c.made; })) makeFixtures(madeDir);
  const reference = await inChromium(cases, answers);
  const ours = inPlayer(cases, answers);
  let failed = 0;
  for (const a of answers) {
    const ok = reference[a.name] === ours[a.name];
    if (!ok) failed++;
    if (a.listed && !ok) {
      // A list of items: name what only one side has.
      const theirs = String(reference[a.name]).split('; '), mine = String(ours[a.name]).split('; ');
      const only = function (list, other) {
        const left = list.filter(function (item) { return item && other.indexOf(item) < 0; });
        return left.length ? left : ['(nothing)'];
      };
      console.log('FAILED ' + a.name + ':\n   only in Chromium:\n     ' + only(theirs, mine).join('\n     ') +
        '\n   only in ours:\n     ' + only(mine, theirs).join('\n     '));
      continue;
    }
    console.log((ok ? 'ok     ' : 'FAILED ') + a.name + ': ' + (ok ? (a.listed ? reference[a.name].split('; ').length + ' items equal' : reference[a.name]) :
      'Chromium: ' + reference[a.name] + '\n   ours: ' + ours[a.name]));
  }
  for (const c of cases) {
    const r = compare(c, reference[c.name], ours[c.name]);
    if (!r.ok) failed++;
    console.log((r.ok ? 'ok     ' : 'FAILED ') + c.name + ': ' + r.text);
  }
  console.log((cases.length + answers.length - failed) + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})().catch(function (e) {
  console.log('FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
