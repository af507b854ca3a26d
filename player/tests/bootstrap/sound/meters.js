#!/usr/bin/env node
// Plays meters/ in the player headless with gc() (--js-flags=--expose-gc)
// and checks its METERS lines: an offline context's analyser and compressor,
// fed by a looping source still playing when the rendering ended, and those
// of a closed real-time context, lose their readings in the library once
// script dropped them and they were collected; those of nodes still held
// keep theirs.
//
// Environment: PLAYER (the player's launcher), WORK (scratch folder).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const here = __dirname;
const repo = path.resolve(here, '..', '..', '..', '..');
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
const work = path.resolve(process.env.WORK || path.join(here, '..', 'out', 'meters'));

// Each line the page must print.
const EXPECT = [
  'offline before: analyser compressor',
  'held before: analyser compressor',
  'live before: analyser compressor',
  'offline after: - -',
  'live after: - -',
  'held after: analyser compressor',
];

fs.mkdirSync(work, { recursive: true });
const result = spawnSync(player, [path.join(here, 'meters'), '--frames', '600', '--no-screenshot', '--no-audio',
  '--js-flags=--expose-gc'], { encoding: 'utf8', timeout: 120000, cwd: work });
const log = (result.stdout || '') + (result.stderr || '');
const lines = log.split('\n').map(function (l) { return l.replace(/^\[game\] /, ''); })
  .filter(function (l) { return /^METERS /.test(l); }).map(function (l) { return l.slice(7); });
const problems = [];
if (result.status !== 0) problems.push('the player ended with status ' + result.status);
for (const want of EXPECT) if (lines.indexOf(want) < 0) problems.push('no line "' + want + '"');
for (const l of lines) if (EXPECT.indexOf(l) < 0) problems.push('unexpected "' + l + '"');
console.log((problems.length ? 'FAILED ' : 'ok     ') + 'meters: ' + (problems.length ? problems.join('; ') : lines.join(' | ')));
if (problems.length) console.log(log.split('\n').slice(-30).join('\n'));
process.exit(problems.length ? 1 : 0);
