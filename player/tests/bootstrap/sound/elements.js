#!/usr/bin/env node
// <audio> elements in headless Chromium and in the player: for each scene
// of element-scenes.js the page writes lines (events in the order they
// came, property values at set points), and both sides' lines must be the
// same. Files are made with ffmpeg (fixtures.js's tone) for every codec;
// Chromium reads them from a loopback server, the player as assets.
//
// Environment: PLAYER, CHROMIUM, WORK as for run.js. Arguments: scene names
// (default all). Exit status 0 when every scene agrees, 1 when one does
// not, 77 when Chromium or the npm packages cannot be had.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { skip, findOnPath, chromiumPathOrSkip } = require('./reference');
const { spawnSync } = require('child_process');
const { SCENES, FILES, PRELUDE } = require('./element-scenes');

const here = __dirname;
const packageDir = path.resolve(here, '..');
const repo = path.resolve(packageDir, '..', '..', '..');
const work = path.resolve(process.env.WORK || path.join(packageDir, 'out', 'elements'));


const chromiumPath = chromiumPathOrSkip();
const playwrightDir = path.join(packageDir, 'node_modules', 'playwright-core');
if (!fs.existsSync(path.join(playwrightDir, 'package.json'))) skip('playwright-core is not installed (npm ci in ' + packageDir + ')');
if (!findOnPath(['ffmpeg'])) skip('no ffmpeg on PATH (tools/install.sh installs it)');
const { chromium } = require(playwrightDir);
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player);
  process.exit(1);
}

// The page folder: the sound files and, for the player, index.js running
// every scene one after another.
function makePage(scenes) {
  const dir = path.join(work, 'page');
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const f of FILES) {
    const r = spawnSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', '-f', 'lavfi', '-i',
      'aevalsrc=0.5*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=' + f.rate + ':d=' + f.seconds].concat(f.args, [path.join(dir, f.name)]),
    { encoding: 'utf8' });
    if (r.status !== 0) throw new Error('ffmpeg could not make ' + f.name + ': ' + r.stderr);
  }
  fs.writeFileSync(path.join(dir, 'broken.ogg'), Buffer.from('OggS' + 'this is no stream at all'.repeat(20)));
  // Chromium's page (the player, finding no index.html, runs index.js).
  fs.writeFileSync(path.join(dir, 'blank.html'), '<!DOCTYPE html><title>elements</title><body></body>');
  const runs = scenes.map(function (s) {
    return `  lines = []; try { await (${s.run})(); } catch (e) { log('threw ' + e.name + ': ' + e.message); }
  console.log('ELEMENT-SCENE ${s.name} ' + JSON.stringify(lines));`;
  });
  fs.writeFileSync(path.join(dir, 'index.js'), PRELUDE + '\n(async function () {\n' + runs.join('\n') + '\n  console.log("ELEMENT-SCENES-DONE");\n})();\n');
  return dir;
}

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wav': 'audio/wav', '.ogg': 'audio/ogg', '.mp3': 'audio/mpeg',
    '.m4a': 'audio/mp4', '.opus': 'audio/ogg', '.flac': 'audio/flac', '.aac': 'audio/aac', '.webm': 'audio/webm' };
  const server = http.createServer(function (request, response) {
    const file = path.normalize(path.join(root, decodeURIComponent(request.url.split('?')[0])));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const bytes = fs.readFileSync(file);
    // Ranges, as a media element asks for them.
    const range = /bytes=(\d+)-(\d*)/.exec(request.headers.range || '');
    if (range) {
      const start = Number(range[1]), end = range[2] ? Math.min(Number(range[2]), bytes.length - 1) : bytes.length - 1;
      response.writeHead(206, { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'accept-ranges': 'bytes',
        'content-range': 'bytes ' + start + '-' + end + '/' + bytes.length, 'content-length': end - start + 1 });
      response.end(bytes.subarray(start, end + 1));
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'accept-ranges': 'bytes',
      'content-length': bytes.length });
    response.end(bytes);
  });
  return new Promise(function (resolve) { server.listen(0, '127.0.0.1', function () { resolve(server); }); });
}

async function inChromium(dir, scenes) {
  const server = await serve(dir);
  const browser = await chromium.launch({ executablePath: chromiumPath, args: ['--autoplay-policy=no-user-gesture-required'] });
  const out = {};
  try {
    for (const s of scenes) {
      const page = await browser.newPage();
      await page.goto('http://127.0.0.1:' + server.address().port + '/blank.html');
      out[s.name] = await page.evaluate(`(async function () {
${PRELUDE}
  lines = [];
  try { await (${s.run})(); } catch (e) { log('threw ' + e.name + ': ' + e.message); }
  return lines;
})()`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  return out;
}

function inPlayer(dir) {
  const result = spawnSync(player, [dir, '--frames', '4000', '--no-screenshot', '--audio-out', path.join(work, 'elements.wav')],
    { encoding: 'utf8', timeout: 240000, maxBuffer: 1 << 26, env: Object.assign({}, process.env, { JAVA_OPTS: '-Xcheck:jni' }) });
  const out = {};
  for (const line of (result.stdout || '').split('\n')) {
    const m = /ELEMENT-SCENE (\S+) (.*)$/.exec(line);
    if (m) out[m[1]] = JSON.parse(m[2]);
  }
  if (!/ELEMENT-SCENES-DONE/.test(result.stdout || '')) {
    out.problem = 'the player did not finish the scenes (status ' + result.status + '):\n' + (result.stdout || '').slice(-3000) + (result.stderr || '').slice(-2000);
  }
  return out;
}

(async function main() {
  const names = process.argv.slice(2);
  const scenes = names.length ? SCENES.filter(function (s) { return names.indexOf(s.name) >= 0; }) : SCENES;
  fs.mkdirSync(work, { recursive: true });
  const dir = makePage(scenes);
  const reference = await inChromium(dir, scenes);
  const ours = inPlayer(dir);
  if (ours.problem) console.log(ours.problem);
  let failed = 0;
  for (const s of scenes) {
    const a = reference[s.name] || [], b = ours[s.name];
    const same = b !== undefined && JSON.stringify(a) === JSON.stringify(b);
    if (!same) failed++;
    console.log((same ? 'ok     ' : 'FAILED ') + s.name + (same ? ' (' + a.length + ' lines)' : ''));
    if (!same) {
      const n = Math.max(a.length, b ? b.length : 0);
      for (let i = 0; i < n; i++) {
        const x = a[i], y = b ? b[i] : undefined;
        console.log('   ' + (x === y ? '  ' : '!=') + ' Chromium: ' + x + (x === y ? '' : '\n         ours:     ' + y));
      }
    }
  }
  console.log((scenes.length - failed) + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})().catch(function (e) {
  console.log('FAILED: ' + (e && e.stack || e));
  process.exit(1);
});
