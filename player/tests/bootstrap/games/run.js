#!/usr/bin/env node
// Plays complete games in the player and in headless Chromium and prints,
// for each, the errors of both and how far the last pictures differ.
//
//   node player/tests/bootstrap/games/run.js [options] GAME_DIR|LIST_FILE ...
//   ./vornix compare-games [options] GAME_DIR|LIST_FILE ...
//
// A game is a folder with its index.html (served as the root of an origin in
// Chromium, played with --main index.html in the player). A list file names
// game folders, one a line, relative to the list; '#' starts a comment. A
// folder may hold a game.json with what the comparison needs:
//   width, height     the page's size (800x600)
//   frames            the player's frames (300), at its fixed 60 frames a second
//   seconds           Chromium's wait before its picture (frames / 60)
//   libraries         npm libraries copied in beside the game (see
//                     ../compare/fixtures.js: phaser, pixi-v8, ...)
//   allowedFraction   the share of pixels that may differ by more than
//                     threshold (24 of 255) for --strict to pass (0.02)
//   expectChromiumErrors  errors Chromium is known to give (0)
// Options: --strict (exit 1 unless every game runs without an error in both
// and its pictures are as close as allowed: the ctest over the committed
// set), --out DIR (pictures and logs; default /tmp/vornix-games), --chromium
// PATH, --player PATH.
'use strict';

const fs = require('fs');
const path = require('path');
const http = require('http');
const { spawnSync } = require('child_process');

const here = __dirname;
const packageDir = path.resolve(here, '..');
const repo = path.resolve(packageDir, '..', '..', '..');
const SKIP = 77;

function option(args, name, fallback) {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const value = args[at + 1];
  args.splice(at, 2);
  return value;
}

const args = process.argv.slice(2);
const strict = args.indexOf('--strict') >= 0;
if (strict) args.splice(args.indexOf('--strict'), 1);
const out = path.resolve(option(args, '--out', process.env.WORK || '/tmp/vornix-games'));
const chromiumOption = option(args, '--chromium', process.env.CHROMIUM || null);
const player = path.resolve(option(args, '--player', process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player')));
if (!args.length || args.some(function (a) { return a.startsWith('--'); })) {
  console.error('usage: run.js [--strict] [--out DIR] [--chromium PATH] [--player PATH] GAME_DIR|LIST_FILE ...');
  process.exit(2);
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch (e) { /* next */ }
    }
  }
  return null;
}

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
}

// The npm packages this needs (Chromium's driver, PNG), installed from the
// lock file beside the browser comparison when missing.
for (const needed of ['playwright-core', 'pngjs', 'esbuild', 'phaser', 'pixi.js-v8', 'jquery1']) {
  if (fs.existsSync(path.join(packageDir, 'node_modules', needed, 'package.json'))) continue;
  const npm = findOnPath(['npm']);
  if (!npm) skip('npm is not installed, and the comparison needs ' + needed);
  const result = spawnSync(npm, ['ci', '--no-audit', '--no-fund'], { cwd: packageDir, stdio: 'inherit' });
  if (result.status !== 0) skip('npm ci failed in ' + packageDir);
}
const { PNG } = require(path.join(packageDir, 'node_modules', 'pngjs'));
const { chromium } = require(path.join(packageDir, 'node_modules', 'playwright-core'));
const fixtures = require(path.join(packageDir, 'compare', 'fixtures.js'));
const chromiumPath = chromiumOption || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
if (!chromiumPath) skip('no Chromium on PATH (Debian: apt-get install chromium); give --chromium PATH');
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player + ' (build it, or give --player PATH)');
  process.exit(1);
}

// The game folders the arguments name, in order.
function gameFolders(list) {
  const folders = [];
  for (const item of list) {
    const full = path.resolve(item);
    if (fs.statSync(full).isDirectory()) { folders.push(full); continue; }
    for (const raw of fs.readFileSync(full, 'utf8').split('\n')) {
      const line = raw.replace(/#.*$/, '').trim();
      if (line) folders.push(path.resolve(path.dirname(full), line));
    }
  }
  return folders;
}

function loadGame(folder) {
  const file = path.join(folder, 'game.json');
  const config = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  const game = Object.assign({ width: 800, height: 600, frames: 300, libraries: [], threshold: 24, allowedFraction: 0.02,
    expectChromiumErrors: 0 }, config);
  game.name = path.basename(folder);
  game.source = folder;
  if (game.seconds === undefined) game.seconds = game.frames / 60;
  return game;
}

// A copy of the game with the libraries it names, so that both play the
// same files and the source folder stays as it is.
function stage(game) {
  const dir = path.join(out, 'games', game.name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(game.source, dir, { recursive: true });
  for (const library of game.libraries) fixtures.library(packageDir, library, dir);
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(game.source + ' has no index.html');
  return dir;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif', '.webp': 'image/webp', '.svg': 'image/svg+xml', '.json': 'application/json',
  '.xml': 'text/xml', '.wasm': 'application/wasm', '.mp3': 'audio/mpeg', '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.ttf': 'font/ttf',
  '.woff': 'font/woff', '.woff2': 'font/woff2', '.fnt': 'text/plain', '.txt': 'text/plain', '.tmx': 'text/xml', '.atlas': 'text/plain' };

// One origin a game, its folder as the root (paths starting with '/' name
// the game's files, as in the player).
function serve(root) {
  const server = http.createServer(function (request, response) {
    let url = decodeURIComponent(request.url.split('?')[0]);
    if (url === '/') url = '/index.html';
    if (url === '/favicon.ico') { response.writeHead(204); response.end(); return; }
    const file = path.normalize(path.join(root, url));
    if ((file !== root && !file.startsWith(root + path.sep)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream', 'cache-control': 'no-store' });
    response.end(fs.readFileSync(file));
  });
  return new Promise(function (resolve) { server.listen(0, '127.0.0.1', function () { resolve(server); }); });
}

async function playInChromium(browser, game, dir, picture) {
  const server = await serve(dir);
  const errors = [];
  const page = await browser.newPage({ viewport: { width: game.width, height: game.height }, deviceScaleFactor: 1 });
  page.on('pageerror', function (e) { errors.push('page error: ' + String(e.message || e).split('\n')[0]); });
  // (A failed load is told by its answer, with its URL.)
  page.on('console', function (m) {
    if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push('console.error: ' + m.text().split('\n')[0]);
  });
  page.on('response', function (r) { if (r.status() >= 400) errors.push(r.status() + ' ' + r.url().replace(/^http:\/\/127\.0\.0\.1:\d+/, '')); });
  // Only the game's own origin is reached; other addresses are refused and
  // named (the player has only the game's files either).
  const origin = 'http://127.0.0.1:' + server.address().port + '/';
  const refused = new Set();
  await page.route('**/*', function (route) {
    const url = route.request().url();
    if (url.startsWith(origin) || /^(data|blob):/.test(url)) return route.continue();
    refused.add(url.replace(/[?#].*$/, ''));
    return route.abort();
  });
  try {
    await page.goto(origin + 'index.html', { waitUntil: 'load', timeout: 30000 });
    await page.waitForTimeout(game.seconds * 1000);
    await page.screenshot({ path: picture });
  } catch (e) {
    errors.push('Chromium: ' + e.message.split('\n')[0]);
  }
  await page.close();
  server.close();
  // (Not counted as errors: the game was not given those addresses.)
  for (const url of refused) console.log('      Chromium was refused: ' + url);
  return errors.filter(function (e) { return !/net::ERR_FAILED|ERR_BLOCKED/.test(e); });
}

function playInPlayer(game, dir, picture) {
  const result = spawnSync(player, [dir, '--main', 'index.html', '--frames', String(game.frames), '--size', game.width + 'x' + game.height,
    '--screenshot', picture, '--no-audio'], { encoding: 'utf8', timeout: 300000,
    env: Object.assign({}, process.env, { VORNIX_SYS_DIR: process.env.SYS_DIR || path.join(repo, 'player', 'sys') }) });
  const log = (result.stdout || '') + (result.stderr || '');
  fs.writeFileSync(picture.replace(/\.png$/, '.log'), log);
  const errors = [];
  const lines = log.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    // An error report: its first line, and where it happened.
    if (/^\[game\] error|^\[error\] /.test(line) && !/^.*0 script errors reported/.test(line)) errors.push(line.trim());
  }
  const count = /(\d+) script errors? reported/.exec(log);
  if (count && Number(count[1]) > 0 && !errors.length) errors.push(count[0]);
  if (result.status !== 0) errors.push('the player ended with status ' + result.status + (result.error ? ' (' + result.error.message + ')' : ''));
  const warnings = lines.filter(function (l) { return /vornix\.js: /.test(l); }).map(function (l) { return l.trim(); });
  return { errors: errors, warnings: Array.from(new Set(warnings)) };
}

// The share of pixels whose colour differs by more than the threshold, with
// a picture that marks them (red) over the Chromium one (darkened).
function difference(a, b, game, diffFile) {
  if (a.width !== b.width || a.height !== b.height) return { fraction: 1, text: 'sizes differ: ' + a.width + 'x' + a.height + ' and ' + b.width + 'x' + b.height };
  const diff = new PNG({ width: a.width, height: a.height });
  let bad = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    const over = d > game.threshold;
    if (over) bad++;
    diff.data[i] = over ? 255 : a.data[i] >> 2;
    diff.data[i + 1] = over ? 0 : a.data[i + 1] >> 2;
    diff.data[i + 2] = over ? 0 : a.data[i + 2] >> 2;
    diff.data[i + 3] = 255;
  }
  fs.writeFileSync(diffFile, PNG.sync.write(diff));
  const fraction = bad / (a.width * a.height);
  return { fraction: fraction, text: (100 * fraction).toFixed(2) + '% of pixels differ by more than ' + game.threshold };
}

function readPng(file) { return fs.existsSync(file) ? PNG.sync.read(fs.readFileSync(file)) : null; }

async function main() {
  const games = gameFolders(args).map(loadGame);
  fs.mkdirSync(path.join(out, 'pictures'), { recursive: true });
  let browser;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath, args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--force-color-profile=srgb', '--autoplay-policy=no-user-gesture-required'] });
  } catch (e) {
    skip('Chromium at ' + chromiumPath + ' does not start: ' + e.message.split('\n')[0]);
  }
  let passed = 0, failed = 0;
  for (const game of games) {
    const base = path.join(out, 'pictures', game.name);
    let dir;
    try { dir = stage(game); } catch (e) { console.log('FAIL  ' + game.name + ': ' + e.message); failed++; continue; }
    const chromiumErrors = await playInChromium(browser, game, dir, base + '-chromium.png');
    const ours = playInPlayer(game, dir, base + '-player.png');
    const a = readPng(base + '-chromium.png'), b = readPng(base + '-player.png');
    const diff = a && b ? difference(a, b, game, base + '-diff.png') : { fraction: 1, text: 'no picture from ' + (a ? 'the player' : 'Chromium') };
    const ok = ours.errors.length === 0 && chromiumErrors.length === game.expectChromiumErrors && diff.fraction <= game.allowedFraction;
    console.log((ok ? 'ok    ' : 'FAIL  ') + game.name + ': ' + diff.text + ' (allowed ' + (100 * game.allowedFraction).toFixed(2) + '%)');
    for (const line of chromiumErrors) console.log('      Chromium: ' + line);
    for (const line of ours.errors) console.log('      player:   ' + line);
    for (const line of ours.warnings) console.log('      player warns: ' + line);
    console.log('      pictures: ' + base + '-{chromium,player,diff}.png; the player\'s log: ' + base + '-player.log');
    if (ok) passed++; else failed++;
  }
  await browser.close();
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(strict && failed ? 1 : 0);
}

main().catch(function (e) { console.error(e); process.exit(1); });
