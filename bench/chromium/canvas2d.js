#!/usr/bin/env node
// The 2D canvas scenes of bench/js/canvas2d.js in headless Chromium on the
// player's own GL (ANGLE over Mesa's llvmpipe), for the bench's side-by-side
// rows. Prints "canvas2d.<mode>.chromium_<measure> <ns>" lines: the first
// getContext('2d'), then per block of frames the median frame, each frame
// ending with a readback that waits for the GPU (the canvas copied into a
// WebGL texture and one pixel of it read, or the text object's WebGL
// context's pixel), as the library's frames end with glFinish; and, for the
// sprite game, that readback alone. Usage: canvas2d.js ROUNDS. Exits 0 with
// a message on stderr and no samples when Chromium or playwright-core (from
// NODE_PATH) cannot be had.
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const BLOCK = 40;
const WARMUP_BLOCKS = 6;
const rounds = Math.max(1, parseInt(process.argv[2] || '5', 10));
const MODES = [
  { name: 'sprites-720', width: 1280, height: 720, make: 'makeSpriteGame(1280, 720)' },
  { name: 'sprites-1080', width: 1920, height: 1080, make: 'makeSpriteGame(1920, 1080)' },
  { name: 'text', width: 256, height: 256, make: 'makeTextObject()' },
];

function give_up(why) {
  process.stderr.write('chromium 2D bench: ' + why + '\n');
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

const scene = fs.readFileSync(path.join(__dirname, '..', 'js', 'canvas2d.js'));
const page = Buffer.from('<!DOCTYPE html><html><body style="margin:0;overflow:hidden"><script src="canvas2d.js"></script></body></html>');

function sample(mode, measure, ms) {
  process.stdout.write('canvas2d.' + mode + '.chromium_' + measure + ' ' + Math.round(ms * 1e6) + '\n');
}

// In the page: the scene, and a frame that waits for the GPU.
function setUp(make) {
  const made = eval(make);
  window.__scene = made;
  window.__firstContextMs = made.firstContextMs;
  let sync;
  if (made.gl) {
    const px = new Uint8Array(4);
    sync = function () { made.gl.readPixels(0, 0, 1, 1, made.gl.RGBA, made.gl.UNSIGNED_BYTE, px); };
  } else {
    const canvas = document.querySelector('canvas');
    const probe = document.createElement('canvas');
    probe.width = probe.height = 1;
    const gl = probe.getContext('webgl');
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    const framebuffer = gl.createFramebuffer();
    const px = new Uint8Array(4);
    sync = function () {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
      gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
    };
  }
  window.__frames = 0;
  // One block of frames: the median frame in ms. kind: 'frame' (the text
  // object's update in even blocks), 'base' (the text object without it),
  // 'sync' (the readback alone).
  window.__block = function (kind, frames) {
    const times = [];
    for (let i = 0; i < frames; i++) {
      const start = performance.now();
      if (kind === 'frame') made.frame(Math.floor(window.__frames++ / frames) % 2 === 0);
      else if (kind === 'base') made.frame(false);
      sync();
      times.push(performance.now() - start);
    }
    times.sort(function (a, b) { return a - b; });
    return times[times.length >> 1];
  };
}

(async function () {
  const server = http.createServer(function (request, response) {
    const body = request.url.indexOf('canvas2d.js') >= 0 ? scene : page;
    response.writeHead(200, { 'content-type': request.url.indexOf('.js') >= 0 ? 'text/javascript' : 'text/html', 'cache-control': 'no-store' });
    response.end(body);
  });
  await new Promise(function (resolve) { server.listen(0, '127.0.0.1', resolve); });
  const timer = setTimeout(function () { give_up('timed out'); }, 20 * 60 * 1000);
  let browser;
  try {
    browser = await chromium.launch({ executablePath: executable,
      args: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist', '--no-first-run', '--disable-background-networking'] });
  } catch (e) {
    give_up('Chromium did not start: ' + e.message.split('\n')[0]);
  }
  for (const mode of MODES) {
    const tab = await browser.newPage({ viewport: { width: mode.width, height: mode.height }, deviceScaleFactor: 1 });
    await tab.goto('http://127.0.0.1:' + server.address().port + '/index.html');
    await tab.evaluate(setUp, mode.make);
    sample(mode.name, 'first_context', await tab.evaluate('window.__firstContextMs'));
    for (let i = 0; i < WARMUP_BLOCKS; i++) await tab.evaluate('window.__block("frame", ' + BLOCK + ')');
    for (let round = 0; round < rounds; round++) {
      sample(mode.name, 'frame', await tab.evaluate('window.__block("frame", ' + BLOCK + ')'));
      if (mode.name === 'text') sample(mode.name, 'base_frame', await tab.evaluate('window.__block("base", ' + BLOCK + ')'));
      else sample(mode.name, 'sync', await tab.evaluate('window.__block("sync", ' + BLOCK + ')'));
    }
    await tab.close();
  }
  await browser.close();
  clearTimeout(timer);
  server.close();
})().catch(function (e) { give_up(e && e.stack ? e.stack : String(e)); });
