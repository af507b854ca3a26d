#!/usr/bin/env node
// The offline sound scenes of bench/js/sound.js in headless Chromium, for the
// bench's side-by-side rows: each codec's file through decodeAudioData, and
// the 32 voices rendered offline, both in ms per second of audio. Prints
// "sound.<name>.chromium_decode <ns>" and "sound.mix.chromium_mix <ns>" lines,
// one per round. Usage: sound.js ROUNDS FILES_DIR (the files of
// bench/sound/make-files.sh). Exits 0 with a message on stderr and no samples
// when Chromium or playwright-core (from NODE_PATH) cannot be had.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const rounds = Math.max(1, parseInt(process.argv[2] || '5', 10));
const filesDir = process.argv[3] || '';

function give_up(why) {
  process.stderr.write('chromium sound bench: ' + why + '\n');
  process.exit(0);
}

let chromium;
try {
  chromium = require('playwright-core').chromium;
} catch (e) {
  give_up('playwright-core is not installed (npm ci in player/tests/bootstrap)');
}
const executable = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find(function (p) { return fs.existsSync(p); });
if (!executable) give_up('no Chromium (apt-get install chromium)');
if (!fs.existsSync(path.join(filesDir, 'sound.wav'))) give_up('no sound files in ' + filesDir);

const scene = fs.readFileSync(path.join(__dirname, '..', 'js', 'sound.js'));
const page = Buffer.from('<!DOCTYPE html><html><body><script src="sound.js"></script></body></html>');

(async function () {
  const server = http.createServer(function (request, response) {
    const name = decodeURIComponent(request.url.split('?')[0]).replace(/^\/+/, '');
    let body = page, type = 'text/html';
    if (name === 'sound.js') {
      body = scene;
      type = 'text/javascript';
    } else if (/^sound[\w-]*\.\w+$/.test(name) && fs.existsSync(path.join(filesDir, name))) {
      body = fs.readFileSync(path.join(filesDir, name));
      type = 'application/octet-stream';
    }
    response.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
    response.end(body);
  });
  await new Promise(function (resolve) { server.listen(0, '127.0.0.1', resolve); });
  const timer = setTimeout(function () { give_up('timed out'); }, 10 * 60 * 1000);
  let browser;
  try {
    browser = await chromium.launch({ executablePath: executable,
      args: ['--no-first-run', '--disable-background-networking', '--autoplay-policy=no-user-gesture-required'] });
  } catch (e) {
    give_up('Chromium did not start: ' + e.message.split('\n')[0]);
  }
  const tab = await browser.newPage();
  await tab.goto('http://127.0.0.1:' + server.address().port + '/index.html');
  const result = await tab.evaluate('soundBench(' + rounds + ')');
  for (const name of Object.keys(result.decode)) {
    for (const ms of result.decode[name]) process.stdout.write('sound.' + name + '.chromium_decode ' + Math.round(ms * 1e6) + '\n');
  }
  for (const ms of result.mix) process.stdout.write('sound.mix.chromium_mix ' + Math.round(ms * 1e6) + '\n');
  for (const name of result.failed) process.stderr.write('chromium sound bench: Chromium does not decode the ' + name + ' file\n');
  await browser.close();
  clearTimeout(timer);
  server.close();
})().catch(function (e) { give_up(e && e.stack ? e.stack : String(e)); });
