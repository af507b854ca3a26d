#!/usr/bin/env node
// Runs each page under cases/ in headless Chromium and in the desktop player
// (on the stock bootstrap), and compares the two pictures of the canvas.
//
// Environment: PLAYER (the player's launcher script; default: the default
// build's), SYS_DIR (the bootstrap's folder the player serves; default this
// checkout's player/sys), CHROMIUM (default: chromium on PATH), WORK (where
// pages and pictures go; default: ../out). Arguments: case names to run (default all);
// --llvmpipe also draws each page in a Chromium whose GL is the player's own
// (ANGLE over Mesa's llvmpipe) and prints two more figures per case, not
// counted: Chromium's two drivers against each other (what the GL alone
// changes), and the player against Chromium on llvmpipe (what is left for the
// bootstrap and the library).
// Exit status 0 when every case matches, 1 when one does not, 77 when
// Chromium or the npm packages cannot be had (the test is then skipped).
'use strict';

const fs = require('fs');
const path = require('path');
const http = require('http');
const { spawnSync, execFileSync } = require('child_process');

const here = __dirname;
const packageDir = path.resolve(here, '..');
const repo = path.resolve(packageDir, '..', '..', '..');
const work = path.resolve(process.env.WORK || path.join(packageDir, 'out'));
const SKIP = 77;

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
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

// The npm packages the pages use, installed from the lock file when missing.
function ensurePackages() {
  const needed = ['playwright-core', 'pngjs', 'twgl.js', 'regl', 'three', 'three-webgl2', 'pixi.js', 'pixi.js-v8', 'phaser', 'babylonjs',
    'playcanvas', 'playcanvas-v2', 'esbuild'];
  const missing = needed.filter(function (p) { return !fs.existsSync(path.join(packageDir, 'node_modules', p, 'package.json')); });
  if (!missing.length) return;
  const npm = findOnPath(['npm']);
  if (!npm) skip('npm is not installed, and the pages need ' + missing.join(', '));
  console.log('installing ' + missing.join(', ') + ' with npm');
  const result = spawnSync(npm, ['ci', '--no-audit', '--no-fund'], { cwd: packageDir, stdio: 'inherit' });
  if (result.status !== 0) skip('npm ci failed in ' + packageDir + ' (is the npm registry reachable?)');
}

ensurePackages();
const { PNG } = require(path.join(packageDir, 'node_modules', 'pngjs'));
const { chromium } = require(path.join(packageDir, 'node_modules', 'playwright-core'));
const fixtures = require('./fixtures');

const chromiumPath = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
if (!chromiumPath) skip('no Chromium on PATH (Debian: apt-get install chromium); set CHROMIUM to use another');
// The player runs under checked JNI; any warning of it fails the case.
const JNI_WARNING = /WARNING in native method|FATAL ERROR in native method|^WARNING: JNI/m;
function playerEnvironment() {
  return Object.assign({}, process.env, { VORNIX_SYS_DIR: process.env.SYS_DIR || path.join(repo, 'player', 'sys'), JAVA_OPTS: '-Xcheck:jni' });
}

const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player + ' (build it, or set PLAYER)');
  process.exit(1);
}

// ----- pages: each case folder plus the library files and images it names
//
// A case whose case.json says "picture": "page" is compared on the whole
// page, not its first canvas; "taps" are tapped in both, and the page's
// 'tap: ' log lines compared. A case whose case.json says "webgl2": true is
// a page written for WebGL 2:
// it is given webgl2.js, whose requireWebGL2(gl, engine) throws unless the
// engine drew on a WebGL 2 context, and in Chromium any page error or
// unhandled rejection fails it. "sceneFrom": NAME
// takes the scene.js of case NAME (the same scene on another context).

function loadCase(name) {
  const dir = path.join(here, 'cases', name);
  const config = JSON.parse(fs.readFileSync(path.join(dir, 'case.json'), 'utf8'));
  return Object.assign({ name: name, dir: dir, width: 256, height: 256, frames: 12, libraries: [], images: [], fonts: [],
    threshold: 24, allowedFraction: 0.005, webgl2: false }, config);
}

function stage(testCase) {
  const out = path.join(work, 'pages', testCase.name);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  for (const file of fs.readdirSync(testCase.dir)) {
    if (file !== 'case.json') fs.cpSync(path.join(testCase.dir, file), path.join(out, file), { recursive: true });
  }
  if (testCase.sceneFrom) fs.copyFileSync(path.join(here, 'cases', testCase.sceneFrom, 'scene.js'), path.join(out, 'scene.js'));
  for (const library of testCase.libraries) fixtures.library(packageDir, library, out);
  if (testCase.webgl2) fs.copyFileSync(path.join(here, 'webgl2.js'), path.join(out, 'webgl2.js'));
  for (const image of testCase.images) fixtures.image(PNG, image, out);
  // Fonts: the runtime's own faces (made by the build), given to Chromium
  // through @font-face in the page, and read from the page's folder by both.
  for (const font of testCase.fonts) {
    const from = path.join(repo, 'player', 'sys', 'fonts', font);
    if (!fs.existsSync(from)) throw new Error(from + ' is missing (the build makes it: node tools/build-canvas2d.js)');
    fs.copyFileSync(from, path.join(out, font));
  }
  // The player takes a folder with index.js or vornix.js for a game; the
  // page itself runs through --main index.html.
  if (!fs.existsSync(path.join(out, 'index.js'))) {
    fs.writeFileSync(path.join(out, 'index.js'), '// The page is index.html; the player runs it with --main index.html.\n');
  }
  return out;
}

// ----- Chromium

function serve(root) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.png': 'image/png', '.json': 'application/json' };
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

async function chromiumPicture(browser, port, testCase, file) {
  const page = await browser.newPage({ viewport: { width: testCase.width, height: testCase.height }, deviceScaleFactor: 1 });
  const problems = [];
  page.on('pageerror', function (e) { problems.push(String(e)); });
  page.on('console', function (m) { if (m.type() === 'error') problems.push(m.text()); });
  // A page written for the root of its site ("/assets/...", as bundlers
  // write them) is served from a server of its own.
  if (testCase.root) await page.goto('http://127.0.0.1:' + testCase.rootServer.address().port + '/index.html');
  else await page.goto('http://127.0.0.1:' + port + '/' + testCase.name + '/index.html');
  try {
    await page.waitForFunction(function (frames) { return window.framesDrawn >= frames; }, testCase.chromiumFrames || 3, { timeout: 30000 });
  } catch (e) {
    throw new Error('the page did not draw in Chromium' + (problems.length ? ': ' + problems.join('; ') : ''));
  }
  if (testCase.webgl2 && await page.evaluate(function () { return window.contextVersion; }) !== 2) {
    problems.push('the page did not report a WebGL 2 context (requireWebGL2)');
  }
  // "picture": "page" takes the whole page (the canvases where their
  // styles put them, over the page's background); else the first canvas.
  if (testCase.picture === 'page') await page.screenshot({ path: file });
  else await page.locator('canvas').first().screenshot({ path: file });
  // "taps": [[x, y], ...] clicks there in turn; the lines the page logs
  // starting with 'tap: ' are what its handlers saw.
  const taps = [];
  if (testCase.taps) {
    page.on('console', function (m) { if (m.text().indexOf('tap: ') === 0) taps.push(m.text().slice(5)); });
    for (const [x, y] of testCase.taps) {
      await page.mouse.click(x, y);
      await page.waitForTimeout(100);
    }
  }
  await page.close();
  problems.taps = taps;
  return problems;
}

// ----- the player

// The case's taps go in as an input timeline: one tap every other frame,
// ending ten frames before the last.
function playerPicture(testCase, pageDir, file) {
  const input = [];
  if (testCase.taps) {
    const timeline = path.join(pageDir, 'taps.txt');
    fs.writeFileSync(timeline, testCase.taps.map(function (at, i) { return (testCase.frames - 10 - 2 * (testCase.taps.length - i)) + ' tap 0 ' + at[0] + ' ' + at[1]; }).join('\n') + '\n');
    input.push('--input', timeline);
  }
  // The pictures are compared, not the time: a loaded machine took more than
  // the default 11 s frame limit to run a large engine's boot script.
  const result = spawnSync(player, [pageDir, '--main', 'index.html', '--frames', String(testCase.frames), '--size', testCase.width + 'x' + testCase.height,
    '--screenshot', file, '--no-audio', '--frame-limit', '60'].concat(input), { encoding: 'utf8', timeout: 120000, env: playerEnvironment() });
  const log = (result.stdout || '') + (result.stderr || '');
  if (JNI_WARNING.test(log)) throw new Error('the JVM warned about JNI use:\n' + log);
  if (result.status !== 0 || !fs.existsSync(file)) {
    throw new Error('the player failed (status ' + result.status + '):\n' + log);
  }
  return log;
}

// ----- comparison

function readPng(file) { return PNG.sync.read(fs.readFileSync(file)); }

function compare(a, b, testCase, diffFile) {
  if (a.width !== b.width || a.height !== b.height) {
    return { ok: false, text: 'sizes differ: ' + a.width + 'x' + a.height + ' and ' + b.width + 'x' + b.height };
  }
  const diff = new PNG({ width: a.width, height: a.height });
  let bad = 0;
  let worst = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    worst = Math.max(worst, d);
    const over = d > testCase.threshold;
    if (over) bad++;
    diff.data[i] = over ? 255 : a.data[i] >> 2;
    diff.data[i + 1] = over ? 0 : a.data[i + 1] >> 2;
    diff.data[i + 2] = over ? 0 : a.data[i + 2] >> 2;
    diff.data[i + 3] = 255;
  }
  const fraction = bad / (a.width * a.height);
  const ok = fraction <= testCase.allowedFraction;
  if (!ok) fs.writeFileSync(diffFile, PNG.sync.write(diff));
  return {
    ok: ok,
    text: bad + ' of ' + a.width * a.height + ' pixels differ by more than ' + testCase.threshold +
      ' (' + (100 * fraction).toFixed(3) + '%, allowed ' + (100 * testCase.allowedFraction).toFixed(3) + '%), largest difference ' + worst,
  };
}

// A picture that is one colour throughout proves nothing about the scene.
function distinctColours(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length && seen.size < 16; i += 4) seen.add(png.data[i] << 16 | png.data[i + 1] << 8 | png.data[i + 2]);
  return seen.size;
}

// A WebGL context interface (WebGLRenderingContext, WebGL2RenderingContext):
// methods, attributes and constants, as Chromium defines them and as the
// bootstrap does.
function listInterface(interfaceName) {
  return `(function () {
  var proto = ${interfaceName}.prototype;
  var out = { members: [], constants: {} };
  Object.getOwnPropertyNames(proto).forEach(function (key) {
    if (key === 'constructor') return;
    var d = Object.getOwnPropertyDescriptor(proto, key);
    if ('value' in d && typeof d.value !== 'function') out.constants[key] = d.value;
    else out.members.push(key);
  });
  out.members.sort();
  return JSON.stringify(out);
})()`;
}

// An expression's JSON text as Chromium evaluates it on a page with a canvas
// (served from port when it is given, for storage; else a blank page, which
// is not a secure context, so the interface has no XR members), and as the
// player does in a game of its own (printed after a marker in the log); ours
// null and a reason when the player printed none.
async function evaluateInBoth(browser, port, name, expression) {
  const dir = pageOfExpression(name, expression);
  const page = await browser.newPage();
  if (port) await page.goto('http://127.0.0.1:' + port + '/_' + name + '/index.html');
  else await page.setContent('<canvas></canvas>');
  const reference = JSON.parse(await page.evaluate(expression));
  await page.close();
  return Object.assign({ reference: reference }, evaluateInPlayer(name, dir));
}

// The page folder _NAME whose page prints the expression's JSON text after
// the marker RESULT-NAME (from index.js, which the page loads).
function pageOfExpression(name, expression) {
  const dir = path.join(work, 'pages', '_' + name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'index.html'), '<!DOCTYPE html><canvas></canvas><script src="index.js"></script>\n');
  fs.writeFileSync(path.join(dir, 'index.js'), 'console.log(' + JSON.stringify('RESULT-' + name.toUpperCase() + ' ') + ' + ' + expression + ');\n');
  return dir;
}

function evaluateInPlayer(name, dir) {
  const marker = 'RESULT-' + name.toUpperCase() + ' ';
  const result = spawnSync(player, [dir, '--frames', '1', '--no-screenshot', '--no-audio'], { encoding: 'utf8', timeout: 120000,
    env: playerEnvironment() });
  if (JNI_WARNING.test((result.stdout || '') + (result.stderr || ''))) {
    return { ours: null, problem: 'the JVM warned about JNI use:\n' + result.stdout + result.stderr };
  }
  const line = (result.stdout || '').split('\n').find(function (l) { return l.indexOf(marker) >= 0; });
  if (!line) return { ours: null, problem: 'the player printed no result:\n' + result.stdout + result.stderr };
  return { ours: JSON.parse(line.slice(line.indexOf(marker) + marker.length)), problem: null };
}

// Whether the player's pages get a WebGL 2 context (asked once).
let playerWebGL2;
function playerOffersWebGL2() {
  if (playerWebGL2 === undefined) {
    const probe = "JSON.stringify(!!document.createElement('canvas').getContext('webgl2'))";
    const both = evaluateInPlayer('webgl2', pageOfExpression('webgl2', probe));
    if (both.problem) throw new Error('asking the player for WebGL 2: ' + both.problem);
    playerWebGL2 = both.ours;
  }
  return playerWebGL2;
}

async function compareInterface(browser, name, interfaceName) {
  const both = await evaluateInBoth(browser, null, name, listInterface(interfaceName));
  if (both.problem) return { ok: false, text: both.problem };
  const reference = both.reference;
  const ours = both.ours;
  const problems = [];
  const missing = reference.members.filter(function (m) { return ours.members.indexOf(m) < 0; });
  if (missing.length) problems.push('members missing: ' + missing.join(', '));
  const extra = ours.members.filter(function (m) { return reference.members.indexOf(m) < 0 && m[0] !== '_'; });
  if (extra.length) problems.push('members Chromium lacks: ' + extra.join(', '));
  for (const name of Object.keys(reference.constants)) {
    if (!(name in ours.constants)) problems.push('constant missing: ' + name);
    else if (ours.constants[name] !== reference.constants[name]) problems.push(name + ' is ' + ours.constants[name] + ', not ' + reference.constants[name]);
  }
  for (const name of Object.keys(ours.constants)) if (!(name in reference.constants)) problems.push('constant Chromium lacks: ' + name);
  return {
    ok: problems.length === 0,
    text: problems.length ? problems.join('; ') : reference.members.length + ' members and ' + Object.keys(reference.constants).length + ' constants alike',
  };
}

// The 2D context's members, down its prototype chain, as Chromium defines
// them and as the bootstrap does; and the errors of its wrong calls.
const LIST_INTERFACE_2D = `(function () {
  var members = [];
  for (var p = CanvasRenderingContext2D.prototype; p && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
    Object.getOwnPropertyNames(p).forEach(function (key) { if (key !== 'constructor' && key[0] !== '_') members.push(key); });
  }
  var c = document.createElement('canvas').getContext('2d');
  var calls = ['c.arc(0, 0, -1, 0, 1)', 'c.arcTo(0, 0, 1, 1, -2)', 'c.ellipse(0, 0, -1, 1, 0, 0, 1)', 'c.drawImage(c.canvas, 1)',
    'c.getImageData(0, 0, 0, 1)', 'c.createImageData(0, 1)', 'c.createPattern(c.canvas, "sideways")', 'c.fill("sideways")',
    'c.createRadialGradient(0, 0, -1, 0, 0, 1)', 'c.createLinearGradient(0, 0, NaN, 1)', 'c.createLinearGradient(0, 0, 1, 1).addColorStop(2, "red")',
    'c.createLinearGradient(0, 0, 1, 1).addColorStop(0, "bogus")', 'c.roundRect(0, 0, 1, 1, [1, 2, 3, 4, 5])', 'c.roundRect(0, 0, 1, 1, -1)',
    'c.putImageData({}, 0, 0)', 'new ImageData(0, 1)', 'c.setLineDash(1)'];
  return JSON.stringify({ members: members.sort(), errors: calls.map(function (call) {
    try { eval(call); return call + ': no error'; } catch (e) { return call + ': ' + e.name + ': ' + e.message; }
  }) });
})()`;

async function compareInterface2D(browser) {
  const both = await evaluateInBoth(browser, null, 'interface2d', LIST_INTERFACE_2D);
  if (both.problem) return { ok: false, text: both.problem };
  const problems = [];
  const missing = both.reference.members.filter(function (m) { return both.ours.members.indexOf(m) < 0; });
  if (missing.length) problems.push('members missing: ' + missing.join(', '));
  const extra = both.ours.members.filter(function (m) { return both.reference.members.indexOf(m) < 0; });
  if (extra.length) problems.push('members Chromium lacks: ' + extra.join(', '));
  both.reference.errors.forEach(function (expected, i) {
    if (both.ours.errors[i] !== expected) problems.push('Chromium: ' + expected + '; ours: ' + both.ours.errors[i]);
  });
  return { ok: problems.length === 0, text: problems.length ? problems.join('\n') :
    both.reference.members.length + ' members and ' + both.reference.errors.length + ' error messages alike' };
}

// The messages of the TypeErrors that wrong calls throw, which scripts show
// and sometimes test: the bootstrap words them as Chromium does.
const WRONG_CALLS = [
  'gl.enable()', 'gl.viewport(0)', 'gl.uniform4f()', 'gl.isBuffer({})', 'gl.isTexture(1)', 'gl.isFramebuffer({})',
  'gl.isRenderbuffer({})', 'gl.isShader({})', 'gl.isProgram({})', 'gl.deleteTexture(1)', 'gl.uniform1f({}, 1)',
  'gl.getExtension()', 'gl.bindBuffer(gl.ARRAY_BUFFER, {})', 'gl.bindTexture(gl.TEXTURE_2D, 1)', 'gl.attachShader(null, null)',
  'gl.attachShader(gl.createProgram(), {})', 'gl.useProgram({})', 'gl.getUniform(null, {})', 'gl.shaderSource(1, "")',
  'gl.getExtension("OES_vertex_array_object").bindVertexArrayOES({})', 'gl.getExtension("OES_vertex_array_object").isVertexArrayOES(1)',
  'gl.getExtension("OES_vertex_array_object").deleteVertexArrayOES({})', 'gl.getExtension("WEBGL_debug_shaders").getTranslatedShaderSource({})',
  'new Event()', "document.createElement('canvas').getContext()",
  'document.body.insertBefore(1, null)', 'new TextDecoder().decode(1)', 'requestAnimationFrame(1)', 'queueMicrotask(1)',
  "new EventTarget().addEventListener('x', 1)", 'new EventTarget().dispatchEvent(1)', 'localStorage.getItem()',
  "localStorage.setItem('a')", 'localStorage.key()', 'sessionStorage.removeItem()',
];
function listErrors(type, calls) {
  return `(function () {
  var gl = document.createElement('canvas').getContext('${type}');
  return JSON.stringify(${JSON.stringify(calls)}.map(function (call) {
    try { eval(call); return call + ': no error'; }
    catch (e) { return call + ': ' + e.name + ': ' + e.message; }
  }));
})()`;
}
const LIST_ERRORS = listErrors('webgl', WRONG_CALLS);
// The context's calls on a WebGL 2 context (its messages name
// WebGL2RenderingContext), and WebGL 2's own.
const LIST_ERRORS_2 = listErrors('webgl2', WRONG_CALLS.filter(function (call) { return /^gl\.(?!getExtension)/.test(call); }).concat([
  'gl.bindVertexArray({})', 'gl.isVertexArray(1)', 'gl.deleteVertexArray({})', 'gl.bindSampler(0, {})', 'gl.isQuery({})',
  'gl.beginQuery(gl.ANY_SAMPLES_PASSED, null)', 'gl.clientWaitSync(null, 0, 0)', 'gl.bindTransformFeedback(gl.TRANSFORM_FEEDBACK, {})',
  'gl.bindBufferBase(gl.UNIFORM_BUFFER, 0, {})', 'gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 1, 1, 1, 0, gl.RGBA)', 'gl.drawBuffers(1)',
  'gl.uniform1ui()', 'gl.vertexAttribI4iv(0, 1)', 'gl.getBufferSubData(gl.ARRAY_BUFFER, 0, 1)', 'gl.texStorage2D(gl.TEXTURE_2D, 1)',
  'gl.getUniformIndices(gl.createProgram(), 1)', 'gl.transformFeedbackVaryings(gl.createProgram(), 1, gl.SEPARATE_ATTRIBS)',
]));

// The page's platform objects, each line one expression and what it gives
// (or the error's name and message): geometry, structured clones, crypto's
// checks, message channels' shapes.
const PLATFORM_EXPRESSIONS = [
  'new DOMMatrix().toString()', 'new DOMMatrix([1, 2, 3, 4, 5, 6]).toString()',
  'new DOMMatrix().translate(10, 20).scale(2).toString()', 'new DOMMatrix().rotate(90).toString()',
  'new DOMMatrix().rotate(30, 40, 50).toFloat64Array().map(function (v) { return v.toFixed(6); }).join()',
  'new DOMMatrix().translate(1, 2, 3).is2D', 'new DOMMatrix("matrix(2, 0, 0, 2, 5, 6)").inverse().toString()',
  'new DOMMatrix([0, 0, 0, 0, 0, 0]).inverse().is2D', 'new DOMMatrix().skewX(45).toString()',
  'JSON.stringify(new DOMMatrix([1, 2, 3, 4, 5, 6]).transformPoint({ x: 1, y: 1 }))',
  'JSON.stringify(new DOMMatrix().rotateAxisAngle(0, 0, 1, 90).transformPoint(new DOMPoint(1, 0, 0, 1)).toJSON(), function (k, v) { return typeof v === "number" ? +v.toFixed(9) : v; })',
  'new DOMMatrix().multiply(new DOMMatrix([2, 0, 0, 2, 0, 0])).a', 'DOMMatrix.fromMatrix({ a: 3, e: 7 }).toString()',
  'new DOMMatrix([1, 2, 3])', 'new DOMMatrix().isIdentity + " " + new DOMMatrix([1, 0, 0, 1, 1, 0]).isIdentity',
  'new DOMPoint(1, 2).w + " " + new DOMPointReadOnly(1, 2, 3, 4).z', 'Object.prototype.toString.call(new DOMPoint())',
  'var o = { d: new Date(5), r: /x/gi, m: new Map([[1, { n: 2 }]]), s: new Set([3]), b: new Uint8Array([1, 2]).subarray(1) }; o.self = o;' +
    ' var c = structuredClone(o); [c !== o, c.self === c, c.d.getTime(), c.r.flags, c.m.get(1).n, c.s.has(3), c.b.length, c.b.byteOffset, c.b.buffer.byteLength].join()',
  'var e = structuredClone(new RangeError("far")); e instanceof RangeError && e.message',
  'var a = [1, , 3]; a.x = 4; var c = structuredClone(a); [1 in c, c.length, c.x].join()',
  'structuredClone(function f() {})', 'structuredClone(Symbol("s"))', 'structuredClone({ f: Math.max })', 'structuredClone()',
  'structuredClone(new WeakMap())',
  'crypto.getRandomValues(new Float32Array(2))', 'crypto.getRandomValues(new Uint8Array(65537))', 'crypto.getRandomValues([1])',
  'crypto.getRandomValues(new Uint16Array(4)).length', 'crypto.getRandomValues(new BigInt64Array(1)).length',
  '/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(crypto.randomUUID())',
  'new Crypto()', 'Object.prototype.toString.call(crypto) + " " + Object.prototype.toString.call(crypto.subtle)',
  'var ch = new MessageChannel(); [ch.port1 instanceof MessagePort, ch.port1 instanceof EventTarget, ch.port2.onmessage].join()',
  'new MessagePort()', 'new BroadcastChannel("b").name', 'new BroadcastChannel()',
  'var bc = new BroadcastChannel("c"); bc.close(); bc.postMessage(1)',
  'typeof visualViewport.width + " " + visualViewport.scale + " " + visualViewport.offsetTop',
];
const LIST_PLATFORM = `JSON.stringify(${JSON.stringify(PLATFORM_EXPRESSIONS)}.map(function (source) {
  try { return source + ' => ' + String((0, eval)(source)); } catch (e) { return source + ' => ' + e.name + ': ' + e.message; }
}))`;

// The window's property names: its own, and those of its prototype chain
// up to Object.prototype.
const LIST_WINDOW_NAMES = `JSON.stringify((function () {
  var inherited = [];
  for (var p = Object.getPrototypeOf(window); p && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
    Object.getOwnPropertyNames(p).forEach(function (k) { if (k !== 'constructor' && inherited.indexOf(k) < 0) inherited.push(k); });
  }
  return { own: Object.getOwnPropertyNames(window).sort(), inherited: inherited.sort() };
})())`;

// The names README-bootstrap.md gives a reason for, under its heading of
// the window's names that Chromium's lacks: the first cell of each row, one
// or more names in backquotes.
function windowNamesWithReasons() {
  const text = fs.readFileSync(path.join(repo, 'player', 'sys', 'README-bootstrap.md'), 'utf8');
  const start = text.indexOf('\n### The window\'s names that Chromium\'s lacks');
  if (start < 0) return null;
  const section = text.slice(start + 1).split(/\n#{2,3} /)[0];
  const names = new Set();
  for (const row of section.split('\n')) {
    const cell = /^\| ([^|]+) \|/.exec(row);
    if (cell) for (const m of cell[1].matchAll(/`([^`]+)`/g)) names.add(m[1]);
  }
  return names;
}

// The page's window against Chromium's: a name ours has that Chromium's
// lacks (anywhere on the chain), or one that is own here and only inherited
// there (or the reverse), fails unless the README gives its reason. Names
// Chromium has and ours lacks are counted.
async function compareWindowNames(browser, port) {
  const both = await evaluateInBoth(browser, port, 'window', LIST_WINDOW_NAMES);
  if (both.problem) return { ok: false, text: both.problem };
  const reference = both.reference;
  const ours = both.ours;
  const theirs = new Set(reference.own.concat(reference.inherited));
  const reasons = windowNamesWithReasons();
  if (!reasons) return { ok: false, text: "README-bootstrap.md has no section \"The window's names that Chromium's lacks\"" };
  const all = Array.from(new Set(ours.own.concat(ours.inherited))).sort();
  const extra = all.filter(function (k) { return !theirs.has(k); });
  const ownHere = ours.own.filter(function (k) { return theirs.has(k) && reference.own.indexOf(k) < 0; });
  const inheritedHere = ours.inherited.filter(function (k) { return ours.own.indexOf(k) < 0 && reference.own.indexOf(k) >= 0; });
  const unexplained = extra.concat(ownHere, inheritedHere).filter(function (k) { return !reasons.has(k); });
  const missing = Array.from(theirs).filter(function (k) { return all.indexOf(k) < 0; });
  const listed = Array.from(reasons).filter(function (k) { return all.indexOf(k) < 0 || (theirs.has(k) && ownHere.indexOf(k) < 0 && inheritedHere.indexOf(k) < 0); });
  fs.writeFileSync(path.join(work, 'window-names-missing.txt'), missing.sort().join('\n') + '\n');
  const problems = [];
  if (unexplained.length) problems.push('names without a reason in README-bootstrap.md: ' + unexplained.join(', '));
  if (listed.length) problems.push('README-bootstrap.md gives a reason for names that are no longer extra: ' + listed.join(', '));
  return {
    ok: problems.length === 0,
    text: (problems.length ? problems.join('; ') + '; ' : '') + all.length + ' names (' + extra.length + ' that Chromium lacks, ' +
      ownHere.length + ' own here and inherited there, ' + inheritedHere.length + ' inherited here and own there, all with reasons); ' +
      missing.length + " of Chromium's " + theirs.size + ' missing (listed in ' + path.join(work, 'window-names-missing.txt') + ')',
  };
}

// Compares the lines a listing expression answers in Chromium and in ours,
// one by one; alike words the count when all match.
async function compareLines(browser, port, name, expression, alike) {
  const both = await evaluateInBoth(browser, port, name, expression);
  if (both.problem) return { ok: false, text: both.problem };
  const problems = [];
  both.reference.forEach(function (expected, i) {
    if (both.ours[i] !== expected) problems.push('Chromium: ' + expected + '\n   ours: ' + both.ours[i]);
  });
  return { ok: problems.length === 0, text: problems.length ? problems.join('\n') : both.reference.length + ' ' + alike };
}

// The GL errors of calls with invalid parameters, which a WebGL context
// reports through getError without calling GL: one row a call (each after
// its own setup: `buffer(target)` binds a new 16-byte buffer, `program()`
// uses a linked program with a vec4 uniform `u` and returns it, `texture()`
// binds a new texture), answered by the names of the errors it left.
const GL_ERROR_CALLS = [
  // vertexAttribPointer
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 0, gl.FLOAT, false, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 5, gl.FLOAT, false, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 256, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, -4, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, -4)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 6, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 2)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.SHORT, false, 3, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.UNSIGNED_INT, false, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.INT, false, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(99, 4, gl.FLOAT, false, 0, 0)',
  'gl.bindBuffer(gl.ARRAY_BUFFER, null); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 4)',
  'gl.bindBuffer(gl.ARRAY_BUFFER, null); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0)',
  // vertex attribute state
  'gl.enableVertexAttribArray(99)', 'gl.disableVertexAttribArray(-1)', 'gl.vertexAttrib4f(99, 0, 0, 0, 1)',
  'gl.vertexAttrib4fv(0, [1, 2])', 'gl.getVertexAttrib(99, gl.CURRENT_VERTEX_ATTRIB)', 'gl.getVertexAttrib(0, gl.FLOAT)',
  'gl.getVertexAttribOffset(0, gl.FLOAT)',
  // drawArrays / drawElements
  'program(); gl.drawArrays(gl.TRIANGLES + 10, 0, 3)', 'program(); gl.drawArrays(gl.TRIANGLES, -1, 3)',
  'program(); gl.drawArrays(gl.TRIANGLES, 0, -3)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 3, gl.FLOAT, 0)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 1)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, -3, gl.UNSIGNED_SHORT, 0)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, -2)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 30, gl.UNSIGNED_SHORT, 0)',
  'program(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, null); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0)',
  'gl.useProgram(null); gl.drawArrays(gl.TRIANGLES, 0, 3)',
  // bufferData / bufferSubData
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STATIC_DRAW + 1)',
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STREAM_READ)',
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, -1, gl.STATIC_DRAW)',
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.TEXTURE_2D, 16, gl.STATIC_DRAW)',
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, null, gl.STATIC_DRAW)',
  'gl.bindBuffer(gl.ARRAY_BUFFER, null); gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STATIC_DRAW)',
  'buffer(gl.ARRAY_BUFFER); gl.bufferSubData(gl.ARRAY_BUFFER, -1, new Uint8Array(4))',
  'buffer(gl.ARRAY_BUFFER); gl.bufferSubData(gl.ARRAY_BUFFER, 14, new Uint8Array(4))',
  'buffer(gl.ARRAY_BUFFER); gl.bufferSubData(gl.ELEMENT_ARRAY_BUFFER + 1, 0, new Uint8Array(4))',
  'gl.bindBuffer(gl.ARRAY_BUFFER, null); gl.bufferSubData(gl.ARRAY_BUFFER, 0, new Uint8Array(4))',
  'buffer(gl.ARRAY_BUFFER); gl.getBufferParameter(gl.ARRAY_BUFFER, gl.FLOAT)',
  'gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.getParameter(gl.ARRAY_BUFFER_BINDING))',
  // texImage2D / texSubImage2D / texParameter
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, gl.RGB, gl.UNSIGNED_SHORT_4_4_4_4, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_SHORT_5_6_5, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.LUMINANCE, 1, 1, 0, gl.LUMINANCE, gl.UNSIGNED_SHORT, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.FLOAT, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.DEPTH_COMPONENT, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_SHORT, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, 0x8058, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, 0x1234, 1, 1, 0, gl.RGBA, gl.FLOAT, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, 0, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, 0x8058, gl.RGBA, gl.UNSIGNED_BYTE, gl.canvas)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGBA, gl.UNSIGNED_BYTE, gl.canvas)',
  'texture(); gl.copyTexImage2D(gl.TEXTURE_2D, 0, 0x8058, 0, 0, 1, 1, 0)', 'texture(); gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.FLOAT, 0, 0, 1, 1, 0)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, -1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, -1, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 99, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 100000, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 1, gl.RGBA, 3, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Float32Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_SHORT_4_4_4_4, new Uint8Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'gl.bindTexture(gl.TEXTURE_CUBE_MAP, gl.createTexture()); gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X, 0, gl.RGBA, 2, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, -1, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texSubImage2D(gl.TEXTURE_2D, 1, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.REPEAT)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.LINEAR)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR_MIPMAP_LINEAR)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.FLOAT, gl.LINEAR)', 'gl.bindTexture(gl.TEXTURE_2D, null); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT)',
  'texture(); gl.generateMipmap(gl.TEXTURE_2D)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 3, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.generateMipmap(gl.TEXTURE_2D)',
  'texture(); gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, -1, 1, 0)', 'texture(); gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, 1, 1, 1)',
  'gl.activeTexture(gl.TEXTURE0 + gl.getParameter(gl.MAX_COMBINED_TEXTURE_IMAGE_UNITS))',
  'gl.activeTexture(gl.TEXTURE0 + gl.getParameter(gl.MAX_COMBINED_TEXTURE_IMAGE_UNITS) - 1); gl.activeTexture(gl.TEXTURE0)', 'gl.activeTexture(0)',
  // uniforms
  'program(); gl.uniform4f(gl.getUniformLocation(other(), "u"), 1, 2, 3, 4)',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), [1, 2, 3])',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), [1, 2, 3, 4, 5, 6, 7, 8])',
  'program(); gl.uniform1f(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), 1)',
  'program(); gl.uniform4i(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), 1, 2, 3, 4)',
  'program(); gl.uniformMatrix2fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), false, [1, 2, 3, 4])',
  'program(); gl.uniformMatrix4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), true, new Float32Array(16))',
  'program(); gl.uniformMatrix4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), false, new Float32Array(15))',
  'program(); gl.uniform1i(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), 1.5)',
  'program(); gl.uniform1f(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), 1)',
  'program(); gl.uniform1iv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), [])',
  'var l = (program(), gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u")); gl.useProgram(null); gl.uniform4f(l, 1, 2, 3, 4)',
  'program(); gl.uniform4f(null, 1, 2, 3, 4)',
  // pixelStorei, readPixels
  'gl.pixelStorei(gl.UNPACK_ALIGNMENT, 3)', 'gl.pixelStorei(gl.PACK_ALIGNMENT, 16)', 'gl.pixelStorei(gl.UNPACK_ALIGNMENT, 8)',
  'gl.pixelStorei(gl.FLOAT, 1)', 'gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, 1)',
  'gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.BROWSER_DEFAULT_WEBGL)', 'gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, 7)',
  'gl.readPixels(0, 0, 1, 1, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(4))', 'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.FLOAT, new Float32Array(4))',
  'gl.readPixels(0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))', 'gl.readPixels(0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Float32Array(4))',
  // fixed-function state
  'gl.lineWidth(NaN)', 'gl.lineWidth(0)', 'gl.lineWidth(-1)', 'gl.lineWidth(Infinity)',
  'gl.stencilFunc(gl.NEVER + 8, 0, 255)', 'gl.stencilFuncSeparate(gl.FRONT_AND_BACK + 1, gl.ALWAYS, 0, 255)',
  'gl.stencilOp(gl.KEEP, gl.KEEP, gl.NEVER)', 'gl.stencilOpSeparate(gl.BACK, gl.INCR_WRAP, gl.DECR_WRAP, gl.INVERT)',
  'gl.stencilOpSeparate(gl.FRONT_AND_BACK, gl.KEEP, gl.KEEP, 0x1234)', 'gl.stencilMaskSeparate(gl.NONE, 255)',
  'gl.stencilFuncSeparate(gl.FRONT, gl.ALWAYS, 1, 255)', 'gl.stencilFuncSeparate(gl.BACK, gl.ALWAYS, 1, 255); gl.drawArrays(gl.TRIANGLES, 0, 0)',
  ...[false, true].map(function (test) {
    return 'gl.' + (test ? 'enable' : 'disable') + '(gl.STENCIL_TEST); gl.stencilMask(255); gl.stencilFunc(gl.ALWAYS, 0, 255); ' +
      'gl.stencilMaskSeparate(gl.BACK, 1); program(); gl.drawArrays(gl.TRIANGLES, 0, 3)';
  }),
  'gl.enable(gl.STENCIL_TEST); gl.stencilMask(255); gl.stencilFunc(gl.ALWAYS, 0, 255); gl.stencilMaskSeparate(gl.BACK, 0x1ff); program(); gl.drawArrays(gl.TRIANGLES, 0, 3)',
  'gl.enable(gl.STENCIL_TEST); gl.stencilMask(255); gl.stencilFunc(gl.ALWAYS, 300, 255); gl.stencilFuncSeparate(gl.BACK, gl.ALWAYS, 256, 255); program(); gl.drawArrays(gl.TRIANGLES, 0, 3)',
  'gl.enable(gl.STENCIL_TEST); gl.stencilFunc(gl.ALWAYS, 0, 255); gl.stencilFuncSeparate(gl.BACK, gl.ALWAYS, 1, 255); program(); gl.drawArrays(gl.TRIANGLES, 0, 3)',
  'gl.enable(gl.STENCIL_TEST); gl.stencilFunc(gl.ALWAYS, 0, 255); gl.stencilFuncSeparate(gl.BACK, gl.ALWAYS, 1, 255); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); ' +
    'gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, (texture(), gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null), gl.getParameter(gl.TEXTURE_BINDING_2D)), 0); ' +
    'program(); gl.drawArrays(gl.TRIANGLES, 0, 3); gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.stencilFunc(gl.ALWAYS, 0, 255); gl.disable(gl.STENCIL_TEST)',
  'gl.blendFunc(gl.SRC_ALPHA, gl.SRC_ALPHA_SATURATE)', 'gl.blendFunc(gl.CONSTANT_COLOR, gl.CONSTANT_ALPHA)', 'gl.blendFunc(0x1234, gl.ONE)',
  'gl.blendFuncSeparate(gl.ONE, gl.ONE, gl.ONE_MINUS_CONSTANT_ALPHA, gl.CONSTANT_COLOR)', 'gl.blendEquation(0x8007)',
  'gl.blendEquationSeparate(gl.FUNC_ADD, gl.FUNC_ADD + 1)', 'gl.depthFunc(gl.NEVER - 1)', 'gl.cullFace(gl.FRONT_AND_BACK)', 'gl.cullFace(gl.LEFT)',
  'gl.frontFace(gl.FRONT)', 'gl.hint(gl.GENERATE_MIPMAP_HINT, gl.NICEST + 5)', 'gl.hint(gl.FRAGMENT_SHADER_DERIVATIVE_HINT_OES, gl.NICEST)',
  'gl.enable(gl.TEXTURE_2D)', 'gl.disable(0x0B10)', 'gl.isEnabled(gl.FLOAT)', 'gl.clear(0x10)', 'gl.viewport(0, 0, -1, 1)', 'gl.scissor(0, 0, 1, -1)',
  'gl.getParameter(0x1234)', 'gl.getParameter(gl.FLOAT)',
  // framebuffers, renderbuffers
  'gl.bindFramebuffer(gl.RENDERBUFFER, null)', 'gl.bindRenderbuffer(gl.FRAMEBUFFER, null)', 'gl.checkFramebufferStatus(gl.RENDERBUFFER)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA, 1, 1)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, -1, 1)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, null); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 1, 1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.createTexture(), 1); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0 + 1, gl.TEXTURE_2D, null, 0); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  // shaders, programs
  'gl.createShader(gl.FLOAT)', 'gl.getShaderParameter(gl.createShader(gl.VERTEX_SHADER), gl.FLOAT)',
  'gl.getProgramParameter(gl.createProgram(), gl.FLOAT)', 'gl.getShaderPrecisionFormat(gl.FLOAT, gl.HIGH_FLOAT)',
  'gl.getShaderPrecisionFormat(gl.VERTEX_SHADER, gl.FLOAT)', 'gl.bindAttribLocation(gl.createProgram(), 99, "a")',
  'gl.bindAttribLocation(gl.createProgram(), 0, "gl_Position")', 'gl.bindAttribLocation(gl.createProgram(), 0, "webgl_a")',
  'gl.getAttribLocation(gl.createProgram(), "a")', 'gl.getUniformLocation(gl.createProgram(), "u")', 'gl.getActiveUniform(program(), 99)',
  'gl.getActiveAttrib(program(), 99)', 'var s = gl.createShader(gl.VERTEX_SHADER); var p = gl.createProgram(); gl.attachShader(p, s); gl.attachShader(p, s)',
  'gl.detachShader(gl.createProgram(), gl.createShader(gl.VERTEX_SHADER))', 'gl.useProgram(gl.createProgram())',
  'var s = gl.createShader(gl.VERTEX_SHADER); var p = gl.createProgram(); gl.attachShader(p, s); gl.attachShader(p, gl.createShader(gl.VERTEX_SHADER))',
  'gl.linkProgram(gl.createProgram()); gl.useProgram(gl.createProgram())', 'var p = gl.createProgram(); gl.deleteProgram(p); gl.linkProgram(p)',
  'var s = gl.createShader(gl.VERTEX_SHADER); gl.deleteShader(s); gl.compileShader(s)', 'gl.getUniform(program(), gl.getUniformLocation(other(), "u"))',
  'gl.validateProgram(gl.createProgram())', 'gl.getAttachedShaders(gl.createProgram())',
  // more uniforms and attributes
  'program(); gl.uniform2f(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), 1, 2)',
  'program(); gl.uniform4iv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), [1, 2, 3, 4])',
  'program(); gl.uniform1fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), [1])',
  'program(); gl.uniform1iv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), [1, 2])',
  'program(); gl.uniformMatrix3fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), false, new Float32Array(9))',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), [])',
  'program(); gl.uniformMatrix4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), false, [])',
  'program(); gl.uniform1i(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "s"), -1)',
  'gl.vertexAttrib1fv(0, [])', 'gl.vertexAttrib2fv(0, new Float32Array(1))', 'gl.vertexAttrib1f(-1, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 1, gl.UNSIGNED_BYTE, false, 255, 1)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.BYTE, true, 0, 3)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 8, 0); gl.enableVertexAttribArray(0); program(); gl.drawArrays(gl.TRIANGLES, 0, 2); gl.disableVertexAttribArray(0)',
  // more textures
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.ALPHA, 1, 1, 0, gl.ALPHA, gl.UNSIGNED_SHORT_5_5_5_1, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, new Uint8Array(2))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, gl.RGB, gl.UNSIGNED_SHORT_5_6_5, new Uint16Array(1))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, gl.RGB, 0x1234, null)', 'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, 0x1234, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_3D || 0x806f, 0, gl.RGB, 1, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(3))',
  'texture(); gl.pixelStorei(gl.UNPACK_ALIGNMENT, 8); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 2, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(17)); gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 3, 2, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(21))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_SHORT_4_4_4_4, new Uint16Array(1))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, -1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, gl.canvas)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 1, 1, 0, 0, 2, 2)',
  'texture(); gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1)', 'texture(); gl.copyTexImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X, 0, gl.RGBA, 0, 0, 1, 1, 0)',
  'texture(); gl.texParameterf(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.MIRRORED_REPEAT)', 'texture(); gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_WRAP_T, gl.REPEAT)',
  'texture(); gl.getTexParameter(gl.TEXTURE_2D, gl.FLOAT)', 'texture(); gl.texParameteri(gl.TEXTURE_2D, 0x84fe, 4)',
  'texture(); gl.compressedTexImage2D(gl.TEXTURE_2D, 0, 0x83f0, 4, 4, 0, new Uint8Array(8))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.compressedTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, 0x83f0, new Uint8Array(8))',
  // more state
  'gl.pixelStorei(gl.UNPACK_ALIGNMENT, 0)', 'gl.pixelStorei(gl.PACK_ALIGNMENT, -4)', 'gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, -1)',
  'gl.pixelStorei(gl.UNPACK_ROW_LENGTH || 0x0cf2, 1)', 'gl.sampleCoverage(2, false)', 'gl.clearStencil(-5)', 'gl.stencilMask(-1)',
  'gl.polygonOffset(NaN, 1)', 'gl.depthRange(2, -1)', 'gl.depthRange(0.5, 0.25)', 'gl.depthRange(2, 1.5)', 'gl.depthRange(-1, -2)',
  'gl.depthRange(NaN, 0.5)', 'gl.clearColor(NaN, 2, -1, Infinity)',
  'gl.colorMask(1, 0, "x", null)', 'gl.blendColor(NaN, 0, 0, 0)', 'gl.hint(0x1234, gl.FASTEST)', 'gl.blendFuncSeparate(gl.ONE, gl.ONE, gl.ONE, gl.SRC_ALPHA_SATURATE)',
  'gl.blendFuncSeparate(gl.CONSTANT_COLOR, gl.CONSTANT_ALPHA, gl.ONE, gl.ONE)', 'gl.blendFuncSeparate(gl.ONE_MINUS_CONSTANT_ALPHA, gl.ONE_MINUS_CONSTANT_COLOR, gl.ONE, gl.ONE)',
  'gl.blendEquation(0x8008)', 'gl.stencilFunc(gl.ALWAYS, -1, -1)', 'gl.stencilOpSeparate(gl.FRONT_AND_BACK, gl.INCR, gl.DECR, gl.ZERO)',
  'gl.stencilOp(gl.KEEP, 0, gl.REPLACE)', 'gl.frontFace(0)', 'gl.viewport(0, 0, 100000, 100000)',
  'gl.getParameter(gl.MAX_VERTEX_ATTRIBS + 1)', 'gl.getBufferParameter(gl.TEXTURE_2D, gl.BUFFER_SIZE)', 'gl.isEnabled(gl.DITHER)',
  // characters WebGL refuses in source text (outside comments) and in names
  ...['$', '"', "'", '@', '`', '\\', '\u00e9', '\u0001', '\u007f'].map(function (c) {
    return 'gl.shaderSource(gl.createShader(gl.VERTEX_SHADER), "void main() { gl_Position = vec4(0.0); } " + ' + JSON.stringify(c) + ')';
  }),
  'gl.shaderSource(gl.createShader(gl.VERTEX_SHADER), "// $ \\" \\u00e9 @\\n/* ` \\u0001 */ void main() { gl_Position = vec4(0.0); }\\t\\r\\n\\u000b\\f")',
  'gl.shaderSource(gl.createShader(gl.VERTEX_SHADER), "void main() { gl_Position = vec4(0.0); } /* $ never closed")',
  'var s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, "void main() {}"); gl.shaderSource(s, "$"); if (gl.getShaderSource(s) !== "$") throw new Error(gl.getShaderSource(s))',
  // compiled: such a character fails outside comments, not inside one
  ...['void main() { gl_Position = vec4(0.0); } $', '// $ \u00e9\nvoid main() { /* @ */ gl_Position = vec4(0.0); }'].map(function (source) {
    return 'var s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, ' + JSON.stringify(source) + '); gl.compileShader(s); ' +
      'if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error("not compiled")';
  }),
  ...['a$', 'a"', 'a b', 'a\u00e9', 'a\\', '@', 'a.b', 'a[0]', ''].map(function (name) {
    return ['gl.bindAttribLocation(gl.createProgram(), 0, ' + JSON.stringify(name) + ')', 'gl.getAttribLocation(program(), ' + JSON.stringify(name) + ')',
      'gl.getUniformLocation(program(), ' + JSON.stringify(name) + ')'];
  }).flat(),
  'gl.bindAttribLocation(gl.createProgram(), 0, "webgl_a$")', 'gl.getUniformLocation(program(), "webgl_$")', 'gl.getAttribLocation(program(), "x".repeat(257))',
  // more framebuffers and renderbuffers
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_STENCIL, 1, 1)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 100000, 1)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.FLOAT)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, null); gl.getRenderbufferParameter(gl.RENDERBUFFER, gl.RENDERBUFFER_WIDTH)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, null); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  ...['null', 'texture()', 'gl.createTexture()'].map(function (texture) {
    return ['gl.TEXTURE_CUBE_MAP', '0x1234', 'gl.TEXTURE_CUBE_MAP_POSITIVE_X'].map(function (textarget) {
      return 'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, ' + textarget + ', ' +
        texture + ', 0); gl.bindFramebuffer(gl.FRAMEBUFFER, null)';
    });
  }).flat(),
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.clear(gl.COLOR_BUFFER_BIT); gl.clear(gl.COLOR_BUFFER_BIT); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); program(); gl.drawArrays(gl.TRIANGLES, 0, 3); gl.clear(gl.COLOR_BUFFER_BIT); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4)); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  'texture(); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, 1, 1, 0); gl.bindFramebuffer(gl.FRAMEBUFFER, null)',
  // buffers
  'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, 0, gl.DYNAMIC_DRAW)', 'buffer(gl.ARRAY_BUFFER); gl.bufferSubData(gl.ARRAY_BUFFER, 16, new Uint8Array(0))',
  'buffer(gl.ARRAY_BUFFER); gl.bufferSubData(gl.ARRAY_BUFFER, 17, new Uint8Array(0))', 'buffer(gl.ARRAY_BUFFER); gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(2), 0)',
  'var b = buffer(gl.ARRAY_BUFFER); gl.deleteBuffer(b); gl.bufferData(gl.ARRAY_BUFFER, 4, gl.STATIC_DRAW)',
  'var b = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b); gl.bindBuffer(gl.ARRAY_BUFFER, b)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 0, gl.UNSIGNED_BYTE, 17)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(0x99, 3, gl.UNSIGNED_BYTE, 0)',
  // deleted objects
  'var t = gl.createTexture(); gl.deleteTexture(t); gl.bindTexture(gl.TEXTURE_2D, t)', 'var b = gl.createBuffer(); gl.deleteBuffer(b); gl.bindBuffer(gl.ARRAY_BUFFER, b)',
  'var f = gl.createFramebuffer(); gl.deleteFramebuffer(f); gl.bindFramebuffer(gl.FRAMEBUFFER, f)', 'var r = gl.createRenderbuffer(); gl.deleteRenderbuffer(r); gl.bindRenderbuffer(gl.RENDERBUFFER, r)',
  'var p = program(); gl.deleteProgram(p); gl.getUniformLocation(p, "u")', 'var p = program(); gl.deleteProgram(p); gl.useProgram(p)',
  'var p = program(); gl.deleteProgram(p); gl.useProgram(null); gl.getUniformLocation(p, "u")',
  'var p = program(); gl.useProgram(null); gl.deleteProgram(p); gl.useProgram(p)', 'var p = program(); gl.deleteProgram(p); gl.getProgramParameter(p, gl.LINK_STATUS)',
 
  'var p = program(); gl.deleteProgram(p); gl.uniform4f(gl.getUniformLocation(p, "u"), 1, 2, 3, 4)', 'var s = gl.createShader(gl.VERTEX_SHADER); gl.deleteShader(s); gl.shaderSource(s, "")',
  'var s = gl.createShader(gl.VERTEX_SHADER); gl.deleteShader(s); gl.attachShader(gl.createProgram(), s)', 'var t = gl.createTexture(); gl.deleteTexture(t); gl.deleteTexture(t)',
  // objects of another context
  'var gl2 = document.createElement("canvas").getContext("webgl"); gl.bindBuffer(gl.ARRAY_BUFFER, gl2.createBuffer())',
  'var gl2 = document.createElement("canvas").getContext("webgl"); gl.bindTexture(gl.TEXTURE_2D, gl2.createTexture())',
  'var gl2 = document.createElement("canvas").getContext("webgl"); gl.useProgram(gl2.createProgram())',
  'var gl2 = document.createElement("canvas").getContext("webgl"); gl.deleteBuffer(gl2.createBuffer())',
  'var gl2 = document.createElement("canvas").getContext("webgl"); gl.isBuffer(gl2.createBuffer())',
  // extensions
  'var x = gl.getExtension("ANGLE_instanced_arrays"); program(); x.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, -1)',
  'var x = gl.getExtension("ANGLE_instanced_arrays"); program(); x.drawElementsInstancedANGLE(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 1, 1)',
  'var x = gl.getExtension("ANGLE_instanced_arrays"); x.vertexAttribDivisorANGLE(99, 1)',
  'var x = gl.getExtension("ANGLE_instanced_arrays"); program(); buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0); gl.enableVertexAttribArray(0); x.vertexAttribDivisorANGLE(0, 1); ' +
    'x.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 1); x.vertexAttribDivisorANGLE(0, 0); gl.disableVertexAttribArray(0)',
  'var x = gl.getExtension("OES_vertex_array_object"); var v = x.createVertexArrayOES(); x.deleteVertexArrayOES(v); x.bindVertexArrayOES(v)',
  'var x = gl.getExtension("OES_vertex_array_object"); x.bindVertexArrayOES(x.createVertexArrayOES()); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 4); x.bindVertexArrayOES(null)',
  'var x = gl.getExtension("OES_element_index_uint"); program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 2)',
  'var x = gl.getExtension("OES_texture_float"); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.FLOAT, new Uint8Array(16))',
  'var x = gl.getExtension("OES_texture_half_float"); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, x.HALF_FLOAT_OES, new Uint16Array(4))',
  'var x = gl.getExtension("WEBGL_depth_texture"); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.DEPTH_COMPONENT, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_BYTE, null)',
  'var x = gl.getExtension("WEBGL_depth_texture"); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.DEPTH_COMPONENT, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_SHORT, new Uint16Array(1))',
  'var x = gl.getExtension("EXT_texture_filter_anisotropic"); texture(); gl.texParameterf(gl.TEXTURE_2D, x.TEXTURE_MAX_ANISOTROPY_EXT, 0.5)',
  'var x = gl.getExtension("OES_standard_derivatives"); gl.hint(x.FRAGMENT_SHADER_DERIVATIVE_HINT_OES, gl.NICEST)',
  'var x = gl.getExtension("EXT_blend_minmax"); gl.blendEquation(x.MIN_EXT)',
];
// The list above on a WebGL 1 context, or GL2_ERROR_CALLS on a WebGL 2 one
// (its program in GLSL ES 3.00 with a uniform block B besides u, m and s).
function listGLErrors(type, calls, sources) {
  return `(function () {
  var gl = document.createElement('canvas').getContext('${type}', { stencil: true });
  var names = {};
  ['INVALID_ENUM', 'INVALID_VALUE', 'INVALID_OPERATION', 'OUT_OF_MEMORY', 'INVALID_FRAMEBUFFER_OPERATION'].forEach(function (n) { names[gl[n]] = n; });
  function buffer(target) { var b = gl.createBuffer(); gl.bindBuffer(target, b); gl.bufferData(target, 16, gl.STATIC_DRAW); return b; }
  function texture() { var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); return t; }
  function link() {
    var p = gl.createProgram();
    [[gl.VERTEX_SHADER, ${JSON.stringify(sources[0])}], [gl.FRAGMENT_SHADER, ${JSON.stringify(sources[1])}]].forEach(function (source) {
      var s = gl.createShader(source[0]); gl.shaderSource(s, source[1]); gl.compileShader(s); gl.attachShader(p, s);
    });
    gl.linkProgram(p);
    return p;
  }
  function program() { var p = link(); gl.useProgram(p); return p; }
  function other() { return link(); }
  return JSON.stringify(${JSON.stringify(calls)}.map(function (call) {
    while (gl.getError()) { /* start clean */ }
    var thrown = '';
    try { eval(call); } catch (e) { thrown = ' (threw ' + e.name + ')'; }
    var errors = [];
    for (var e = gl.getError(); e && errors.length < 4; e = gl.getError()) errors.push(names[e] || e);
    return call + ': ' + (errors.join(', ') || 'NO_ERROR') + thrown;
  }));
})()`;
}
const GL_ERROR_SOURCES = ['attribute vec4 a; uniform vec4 u; uniform mat4 m; void main() { gl_Position = m * a + u; }',
  'precision mediump float; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, vec2(0.5)); }'];
const LIST_GL_ERRORS = listGLErrors('webgl', GL_ERROR_CALLS, GL_ERROR_SOURCES);

// The console lines a context writes for wrong calls: each call of a list on
// a context of its own, written in the page's script (so that a line names
// the script and the call's line), between marker lines; then one context
// given 300 wrong calls, whose lines stop after a number with Chromium's
// "too many errors" line. Chromium reports the errors its GPU process finds
// a moment later: there the page waits between calls (window.glConsoleWait,
// set before the page loads), the player needs no wait.
function glConsolePage(type, calls, sources) {
  const lines = [
    '(async function () {',
    '  var gl;',
    '  function buffer(target) { var b = gl.createBuffer(); gl.bindBuffer(target, b); gl.bufferData(target, 16, gl.STATIC_DRAW); return b; }',
    '  function texture() { var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); return t; }',
    '  function link() {',
    '    var p = gl.createProgram();',
    `    [[gl.VERTEX_SHADER, ${JSON.stringify(sources[0])}], [gl.FRAGMENT_SHADER, ${JSON.stringify(sources[1])}]].forEach(function (source) {`,
    '      var s = gl.createShader(source[0]); gl.shaderSource(s, source[1]); gl.compileShader(s); gl.attachShader(p, s);',
    '    });',
    '    gl.linkProgram(p);',
    '    return p;',
    '  }',
    '  function program() { var p = link(); gl.useProgram(p); return p; }',
    '  function other() { return link(); }',
    '  var calls = [',
  ];
  for (const call of calls) lines.push('    function () { ' + call + '; },');
  lines.push('  ];',
    '  for (var i = 0; i < calls.length; i++) {',
    `    gl = document.createElement('canvas').getContext('${type}', { stencil: true });`,
    "    console.log('@@CALL ' + i);",
    '    try { calls[i](); } catch (e) { /* a TypeError is no console line of the context */ }',
    '    while (gl.getError()) { /* GL answers what it found */ }',
    '    if (window.glConsoleWait) await new Promise(function (done) { setTimeout(done, window.glConsoleWait); });',
    "    console.log('@@END ' + i);",
    "    gl.getExtension('WEBGL_lose_context').loseContext();",
    '  }',
    `  gl = document.createElement('canvas').getContext('${type}');`,
    "  console.log('@@CALL many');",
    '  for (var n = 0; n < 300; n++) gl.enable(0x1234);',
    "  console.log('@@END many');",
    "  console.log('@@DONE');",
    '})();');
  return lines.join('\n') + '\n';
}

// A WebGL error line as both consoles show it: the address Chromium's GPU
// messages carry is the context's and differs between runs.
function errorLine(text) {
  return text.replace(/^\[\.WebGL-0x[0-9a-f]+\]/, '[.WebGL-ADDR]');
}
const WEBGL_ERROR_LINE = /^(?:WebGL: |\[\.WebGL-0x[0-9a-f]+\] GL_|GL_[A-Z_]+ : )/;

// The lines between the markers, by call ('many' for the last), each
// { text, line } (line: the script line the console names, or null).
function consoleLinesByCall(messages) {
  const byCall = new Map();
  let current = null;
  for (const message of messages) {
    const marker = /^@@(CALL|END) (\S+)$/.exec(message.text);
    if (marker) { current = marker[1] === 'CALL' ? marker[2] : null; if (current !== null) byCall.set(current, []); continue; }
    if (current === null || !WEBGL_ERROR_LINE.test(message.text)) continue;
    byCall.get(current).push({ text: errorLine(message.text), line: message.line });
  }
  return byCall;
}

// Calls after whose error Chromium writes lines of its own way of doing
// them, which the player does otherwise: how many such lines end the list.
const CHROMIUM_OWN_LINES = new Map([
  // An image is put into a texture by copying it on the GPU, whose level the
  // failed upload left undefined.
  ['texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGBA, gl.UNSIGNED_BYTE, gl.canvas)', 1],
]);

async function compareConsoleLines(browser, port, name, type, calls, sources) {
  const dir = path.join(work, 'pages', '_' + name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'index.html'), '<!DOCTYPE html><canvas></canvas><script src="index.js"></script>\n');
  fs.writeFileSync(path.join(dir, 'index.js'), glConsolePage(type, calls, sources));
  const page = await browser.newPage();
  const messages = [];
  let done;
  const finished = new Promise(function (resolve) { done = resolve; });
  page.on('console', function (message) {
    const location = message.location();
    messages.push({ text: message.text(), line: location && /index\.js$/.test(location.url || '') ? location.lineNumber + 1 : null });
    if (message.text() === '@@DONE') done();
  });
  await page.addInitScript(function () { window.glConsoleWait = 30; });
  await page.goto('http://127.0.0.1:' + port + '/_' + name + '/index.html');
  await Promise.race([finished, new Promise(function (resolve) { setTimeout(resolve, 120000); })]);
  await page.close();
  const reference = consoleLinesByCall(messages);
  if (!reference.has('many')) return { ok: false, text: 'Chromium did not finish the page' };
  const result = spawnSync(player, [dir, '--frames', '1', '--no-screenshot', '--no-audio'], { encoding: 'utf8', timeout: 300000,
    env: playerEnvironment() });
  const ours = consoleLinesByCall((result.stdout || '').split('\n').map(function (line) {
    const warning = /^(?:\[game\] )?warning: (.*?)(?: \(([^()\s]+):(\d+)\))?$/.exec(line);
    if (warning) return { text: warning[1], line: /index\.js$/.test(warning[2] || '') ? Number(warning[3]) : null };
    return { text: line.replace(/^.*?(@@\S+(?: \S+)?)$/, '$1'), line: null };
  }));
  if (!ours.has('many')) return { ok: false, text: 'the player did not finish the page:\n' + result.stdout + result.stderr };
  const problems = [];
  calls.forEach(function (call, i) {
    let want = reference.get(String(i)) || [];
    const got = ours.get(String(i)) || [];
    // Lines of Chromium's own way of doing a call, after the call's error.
    if (CHROMIUM_OWN_LINES.has(call)) want = want.slice(0, want.length - CHROMIUM_OWN_LINES.get(call));
    const show = function (list) { return list.map(function (l) { return l.text + (l.line ? ' (line ' + l.line + ')' : ''); }).join(' // ') || '(nothing)'; };
    // Lines of the WebGL layer and of Chromium's GL client name the call's
    // line; its GPU process's come later and name none.
    const same = want.length === got.length && want.every(function (w, k) {
      return w.text === got[k].text && (w.line === null || /^\[/.test(w.text) || w.line === got[k].line);
    });
    if (!same) problems.push(call + '\n   Chromium: ' + show(want) + '\n   ours:     ' + show(got));
  });
  const many = [reference.get('many'), ours.get('many')];
  const summary = function (list) { return list.length + ' lines, the last "' + (list.length ? list[list.length - 1].text : '') + '"'; };
  if (summary(many[0]) !== summary(many[1])) problems.push('300 wrong calls on one context: Chromium ' + summary(many[0]) + '; ours ' + summary(many[1]));
  return { ok: problems.length === 0, text: problems.length ? problems.length + ' differ:\n' + problems.join('\n') :
    calls.length + ' wrong calls write the same console lines, and the lines stop as Chromium\'s do' };
}

// Wrong calls of WebGL 2's own (and of WebGL 1's calls it widens).
const GL2_ERROR_CALLS = [
  // buffers: element buffers stay element buffers; uniform and copy targets; indexed bindings
  'var b = buffer(gl.ELEMENT_ARRAY_BUFFER); gl.bindBuffer(gl.COPY_READ_BUFFER, b)',
  'var b = buffer(gl.ARRAY_BUFFER); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b)',
  'var b = buffer(gl.UNIFORM_BUFFER); gl.bindBuffer(gl.ARRAY_BUFFER, b)',
  'buffer(gl.UNIFORM_BUFFER); gl.bufferData(gl.UNIFORM_BUFFER, 16, 0x1234)',
  'gl.bufferData(gl.COPY_READ_BUFFER, 16, gl.STATIC_DRAW)',
  'buffer(gl.UNIFORM_BUFFER); gl.bufferData(gl.UNIFORM_BUFFER, new Float32Array(4), gl.STATIC_DRAW, 5)',
  'buffer(gl.UNIFORM_BUFFER); gl.bufferData(gl.UNIFORM_BUFFER, new Float32Array(4), gl.STATIC_DRAW, 2, 3)',
  'buffer(gl.UNIFORM_BUFFER); gl.bufferSubData(gl.UNIFORM_BUFFER, 0, new Float32Array(8), 2)',
  'var b = buffer(gl.ARRAY_BUFFER); gl.bindBufferRange(gl.UNIFORM_BUFFER, 0, b, 1, 4)',
  'var b = buffer(gl.ARRAY_BUFFER); gl.bindBufferRange(gl.UNIFORM_BUFFER, 0, b, 0, 0)',
  'var b = buffer(gl.ARRAY_BUFFER); gl.bindBufferRange(gl.TRANSFORM_FEEDBACK_BUFFER, 0, b, 2, 4)',
  'gl.bindBufferBase(gl.UNIFORM_BUFFER, 1000, gl.createBuffer())',
  'gl.bindBufferBase(gl.ARRAY_BUFFER, 0, gl.createBuffer())',
  'gl.bindBufferBase(gl.TRANSFORM_FEEDBACK_BUFFER, 0, buffer(gl.ELEMENT_ARRAY_BUFFER))',
  'buffer(gl.COPY_READ_BUFFER); buffer(gl.COPY_WRITE_BUFFER); gl.copyBufferSubData(gl.COPY_READ_BUFFER, gl.COPY_WRITE_BUFFER, 8, 0, 16)',
  'buffer(gl.COPY_READ_BUFFER); gl.copyBufferSubData(gl.COPY_READ_BUFFER, gl.COPY_WRITE_BUFFER, 0, 0, 4)',
  'var b = buffer(gl.COPY_READ_BUFFER); gl.bindBuffer(gl.COPY_WRITE_BUFFER, b); gl.copyBufferSubData(gl.COPY_READ_BUFFER, gl.COPY_WRITE_BUFFER, 0, 4, 8)',
  'buffer(gl.COPY_READ_BUFFER); gl.copyBufferSubData(gl.COPY_READ_BUFFER, 0x1234, 0, 0, 4)',
  'buffer(gl.COPY_READ_BUFFER); gl.getBufferSubData(gl.COPY_READ_BUFFER, 8, new Uint8Array(16))',
  'buffer(gl.COPY_READ_BUFFER); gl.getBufferSubData(gl.COPY_READ_BUFFER, 0, new Uint8Array(16), 20)',
  'buffer(gl.COPY_READ_BUFFER); gl.getBufferSubData(gl.COPY_READ_BUFFER, -1, new Uint8Array(4))',
  'gl.getBufferSubData(gl.COPY_READ_BUFFER, 0, new Uint8Array(4))',
  'gl.getIndexedParameter(gl.UNIFORM_BUFFER_BINDING, 1000)',
  'gl.getIndexedParameter(gl.ARRAY_BUFFER, 0)',
  // textures: sized formats and their format/type pairs, storage, 3D and array textures
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA32F, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, 0x1234, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, 1, 1, 0, gl.RED, 0x1234, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, 1, 1, 0, 0x1234, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(2))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Float32Array(4))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16), 8)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, 0)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.DEPTH_COMPONENT16, 1, 1, 0, gl.DEPTH_COMPONENT, gl.FLOAT, null)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA16F, 1, 1, 0, gl.RGBA, gl.HALF_FLOAT, new Float32Array(4))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA, 4, 4)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 4, gl.RGBA8, 4, 4)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 4, 4)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 0, 4)',
  'texture(); gl.texStorage2D(gl.TEXTURE_3D, 1, gl.RGBA8, 4, 4)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4)',
  'gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4)',
  'texture(); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texSubImage2D(gl.TEXTURE_2D, 0, 3, 3, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.FLOAT, new Float32Array(4))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(8))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texSubImage2D(gl.TEXTURE_2D, 1, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.texImage3D(gl.TEXTURE_3D, 0, gl.DEPTH_COMPONENT16, 1, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_SHORT, null)',
  'gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.texImage3D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 1, 1, -1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 2, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16))',
  'gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 1, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'gl.bindTexture(gl.TEXTURE_2D_ARRAY, gl.createTexture()); gl.texSubImage3D(gl.TEXTURE_2D_ARRAY, 0, 0, 0, 0, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'gl.bindTexture(gl.TEXTURE_2D_ARRAY, gl.createTexture()); gl.texStorage3D(gl.TEXTURE_2D_ARRAY, 1, gl.RGBA8, 2, 2, 2); gl.texSubImage3D(gl.TEXTURE_2D_ARRAY, 0, 0, 0, 1, 2, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(32))',
  'gl.bindTexture(gl.TEXTURE_2D_ARRAY, gl.createTexture()); gl.texStorage3D(gl.TEXTURE_2D_ARRAY, 1, gl.RGBA8, 2, 2, 2); gl.copyTexSubImage3D(gl.TEXTURE_3D, 0, 0, 0, 0, 0, 0, 1, 1)',
  'var t = texture(); gl.bindTexture(gl.TEXTURE_3D, t)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_R, 0x1234)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_BASE_LEVEL, -1)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_COMPARE_MODE, 0x1234)',
  'texture(); gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_COMPARE_FUNC, gl.NONE)',
  'texture(); gl.texParameterf(gl.TEXTURE_2D, gl.TEXTURE_MAX_LOD, 2.5)',
  'texture(); gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_IMMUTABLE_LEVELS)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.R32F, 1, 1, 0, gl.RED, gl.FLOAT, null); gl.generateMipmap(gl.TEXTURE_2D)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8UI, 1, 1, 0, gl.RGBA_INTEGER, gl.UNSIGNED_BYTE, null); gl.generateMipmap(gl.TEXTURE_2D)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 3, 5, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.generateMipmap(gl.TEXTURE_2D)',
  'gl.compressedTexImage3D(gl.TEXTURE_3D, 0, 0x1234, 4, 4, 1, 0, new Uint8Array(16))',
  // samplers
  'gl.samplerParameteri(gl.createSampler(), 0x1234, 0)',
  'gl.samplerParameteri(gl.createSampler(), gl.TEXTURE_MIN_FILTER, 0x1234)',
  'gl.samplerParameterf(gl.createSampler(), gl.TEXTURE_MIN_LOD, 1.5)',
  'gl.bindSampler(1000, gl.createSampler())',
  'var s = gl.createSampler(); gl.deleteSampler(s); gl.bindSampler(0, s)',
  'gl.getSamplerParameter(gl.createSampler(), 0x1234)',
  'var s = gl.createSampler(); gl.deleteSampler(s); gl.samplerParameteri(s, gl.TEXTURE_MIN_FILTER, gl.NEAREST)',
  // queries
  'gl.beginQuery(0x1234, gl.createQuery())',
  'gl.endQuery(gl.ANY_SAMPLES_PASSED)',
  'var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.beginQuery(gl.ANY_SAMPLES_PASSED_CONSERVATIVE, gl.createQuery()); gl.endQuery(gl.ANY_SAMPLES_PASSED)',
  'var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.getQueryParameter(q, gl.QUERY_RESULT); gl.endQuery(gl.ANY_SAMPLES_PASSED)',
  'gl.getQueryParameter(gl.createQuery(), gl.QUERY_RESULT)',
  'var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.endQuery(gl.ANY_SAMPLES_PASSED); gl.beginQuery(gl.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, q)',
  'var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.endQuery(gl.ANY_SAMPLES_PASSED); gl.getQueryParameter(q, 0x1234)',
  'gl.getQuery(gl.ANY_SAMPLES_PASSED, 0x1234)',
  'gl.getQuery(0x1234, gl.CURRENT_QUERY)',
  'var q = gl.createQuery(); gl.deleteQuery(q); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q)',
  // syncs
  'gl.fenceSync(0x1234, 0)',
  'gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 1)',
  'gl.clientWaitSync(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 0, 1000)',
  'gl.clientWaitSync(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 2, 0)',
  'gl.waitSync(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 0, 0)',
  'gl.waitSync(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 1, -1)',
  'gl.getSyncParameter(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 0x1234)',
  // transform feedback
  'gl.beginTransformFeedback(gl.POINTS)',
  'program(); gl.beginTransformFeedback(gl.TRIANGLE_STRIP)',
  'program(); gl.beginTransformFeedback(gl.POINTS)',
  'gl.endTransformFeedback()',
  'gl.pauseTransformFeedback()',
  'gl.resumeTransformFeedback()',
  'gl.bindTransformFeedback(0x1234, null)',
  'gl.transformFeedbackVaryings(gl.createProgram(), ["a"], 0x1234)',
  'gl.getTransformFeedbackVarying(program(), 0)',
  'var f = gl.createTransformFeedback(); gl.deleteTransformFeedback(f); gl.bindTransformFeedback(gl.TRANSFORM_FEEDBACK, f)',
  // framebuffers: draw and read buffers, blits, layers, clears, invalidation
  'gl.drawBuffers([gl.COLOR_ATTACHMENT0])',
  'gl.drawBuffers([gl.BACK, gl.BACK])',
  'gl.drawBuffers([gl.NONE])',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.drawBuffers([gl.COLOR_ATTACHMENT1])',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.drawBuffers([gl.BACK])',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.drawBuffers([gl.NONE, gl.COLOR_ATTACHMENT1])',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.drawBuffers([0x1234])',
  'gl.readBuffer(gl.COLOR_ATTACHMENT0)',
  'gl.readBuffer(0x1234)',
  'gl.bindFramebuffer(gl.READ_FRAMEBUFFER, gl.createFramebuffer()); gl.readBuffer(gl.BACK)',
  'gl.bindFramebuffer(gl.READ_FRAMEBUFFER, gl.createFramebuffer()); gl.readBuffer(gl.COLOR_ATTACHMENT1)',
  'gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, gl.COLOR_BUFFER_BIT, 0x1234)',
  'gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, 0x8, gl.NEAREST)',
  'gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, gl.DEPTH_BUFFER_BIT, gl.LINEAR)',
  'gl.bindFramebuffer(gl.READ_FRAMEBUFFER, gl.createFramebuffer()); gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, gl.COLOR_BUFFER_BIT, gl.NEAREST)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTextureLayer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, texture(), 0, 0)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.framebufferTextureLayer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.getParameter(gl.TEXTURE_BINDING_3D), 0, -1)',
  'gl.framebufferTextureLayer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, null, 0, 0)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0 + 100, gl.TEXTURE_2D, texture(), 0)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT3, gl.TEXTURE_2D, texture(), 0)',
  'gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture(), 0)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture(), -1)',
  'gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE)',
  'gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.BACK, gl.FRAMEBUFFER_ATTACHMENT_RED_SIZE)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_RED_SIZE)',
  'gl.clearBufferfv(gl.COLOR, 0, [1, 2])',
  'gl.clearBufferfv(gl.STENCIL, 0, [1])',
  'gl.clearBufferiv(gl.DEPTH, 0, [1])',
  'gl.clearBufferuiv(gl.DEPTH, 0, [1, 2, 3, 4])',
  'gl.clearBufferfi(gl.COLOR, 0, 1, 0)',
  'gl.clearBufferfv(gl.DEPTH, 1, [1])',
  'gl.clearBufferfv(gl.COLOR, 0, [1, 2, 3, 4], 2)',
  'gl.invalidateFramebuffer(gl.FRAMEBUFFER, [gl.COLOR_ATTACHMENT0])',
  'gl.invalidateFramebuffer(0x1234, [gl.COLOR])',
  'gl.invalidateSubFramebuffer(gl.FRAMEBUFFER, [gl.COLOR], 0, 0, -1, 1)',
  // renderbuffers
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorageMultisample(gl.RENDERBUFFER, 1000, gl.RGBA8, 4, 4)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorageMultisample(gl.RENDERBUFFER, 4, gl.RGBA8UI, 4, 4)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorageMultisample(gl.RENDERBUFFER, -1, gl.RGBA8, 4, 4)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA32F, 4, 4)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.R8_SNORM, 4, 4)',
  'gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGB8, 4, 4)',
  'gl.getInternalformatParameter(gl.TEXTURE_2D, gl.RGBA8, gl.SAMPLES)',
  'gl.getInternalformatParameter(gl.RENDERBUFFER, gl.RGBA8, 0x1234)',
  'gl.getInternalformatParameter(gl.RENDERBUFFER, gl.R8_SNORM, gl.SAMPLES)',
  // vertex attributes and draws
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribIPointer(0, 4, gl.FLOAT, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribIPointer(0, 5, gl.INT, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribIPointer(0, 4, gl.INT, 0, 2)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 3, gl.INT_2_10_10_10_REV, false, 0, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.HALF_FLOAT, false, 3, 0)',
  'buffer(gl.ARRAY_BUFFER); gl.vertexAttribPointer(0, 4, gl.UNSIGNED_INT, false, 0, 0)',
  'gl.vertexAttribDivisor(1000, 1)',
  'gl.vertexAttribI4iv(0, [1, 2])',
  'gl.vertexAttribI4ui(1000, 1, 2, 3, 4)',
  'gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_DIVISOR)',
  'gl.drawArraysInstanced(gl.TRIANGLES, 0, 3, -1)',
  'program(); gl.drawArraysInstanced(gl.TRIANGLES, 0, 3, 2)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawRangeElements(gl.TRIANGLES, 2, 1, 3, gl.UNSIGNED_SHORT, 0)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElements(gl.TRIANGLES, 4, gl.UNSIGNED_INT, 0)',
  'program(); buffer(gl.ELEMENT_ARRAY_BUFFER); gl.drawElementsInstanced(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 1, 2)',
  'var v = gl.createVertexArray(); gl.deleteVertexArray(v); gl.bindVertexArray(v)',
  // attribute values of another base type than the shader's (float here)
  'program(); buffer(gl.ARRAY_BUFFER); gl.enableVertexAttribArray(0); gl.vertexAttribIPointer(0, 4, gl.INT, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)',
  'program(); buffer(gl.ARRAY_BUFFER); gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)',
  'program(); gl.disableVertexAttribArray(0); gl.vertexAttribI4ui(0, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)',
  'program(); gl.disableVertexAttribArray(0); gl.vertexAttrib4f(0, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); program(); gl.enableVertexAttribArray(0); gl.vertexAttribIPointer(0, 4, gl.INT, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); program(); gl.enableVertexAttribArray(0); gl.vertexAttribIPointer(0, 4, gl.UNSIGNED_SHORT, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); program(); gl.disableVertexAttribArray(0); gl.vertexAttribI4i(0, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); program(); gl.disableVertexAttribArray(0); gl.vertexAttrib4f(0, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)',
  'gl.enable(gl.RASTERIZER_DISCARD); gl.disable(gl.RASTERIZER_DISCARD)',
  // programs and uniforms
  'program(); gl.uniform1ui(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), 1)',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), new Float32Array(8), 0, 3)',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), new Float32Array(8), 10)',
  'program(); gl.uniform4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "u"), new Float32Array(8), 4, 4)',
  'program(); gl.uniformMatrix4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), true, new Float32Array(16))',
  'program(); gl.uniformMatrix2x3fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), false, new Float32Array(6))',
  'program(); gl.uniformMatrix4fv(gl.getUniformLocation(gl.getParameter(gl.CURRENT_PROGRAM), "m"), false, new Float32Array(20), 2, 16)',
  'var p = program(); gl.uniformBlockBinding(p, 100, 0)',
  'var p = program(); gl.uniformBlockBinding(p, 0, 1000)',
  'var p = program(); gl.getActiveUniformBlockParameter(p, 0, 0x1234)',
  'var p = program(); gl.getActiveUniformBlockParameter(p, 5, gl.UNIFORM_BLOCK_BINDING)',
  'var p = program(); gl.getActiveUniformBlockName(p, 5)',
  'gl.getUniformBlockIndex(gl.createProgram(), "B")',
  'var p = program(); gl.getActiveUniforms(p, [100], gl.UNIFORM_TYPE)',
  'var p = program(); gl.getActiveUniforms(p, [0], 0x1234)',
  'gl.getFragDataLocation(gl.createProgram(), "o")',
  'gl.getProgramParameter(program(), gl.TRANSFORM_FEEDBACK_BUFFER_MODE)',
  // state
  'gl.pixelStorei(gl.UNPACK_ROW_LENGTH, -1)',
  'gl.pixelStorei(gl.PACK_SKIP_ROWS, -2)',
  'gl.getParameter(gl.DRAW_BUFFER0 + 100)',
  'gl.hint(gl.FRAGMENT_SHADER_DERIVATIVE_HINT, 0x1234)',
  'gl.blendEquation(gl.MAX)',
  'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.FLOAT, new Float32Array(4))',
  'gl.readPixels(0, 0, 1, 1, gl.RED, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4), 10)',
  'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0)',
  'buffer(gl.PIXEL_PACK_BUFFER); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4))',
  // with a pixel unpack buffer bound (the one above): offsets into it, no image sources
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, 0)',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, new ImageData(1, 1))',
  'texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)',
  'texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 1, 1); gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, gl.RGBA, gl.UNSIGNED_BYTE, new ImageData(1, 1))',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, 12)',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, 14)',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.R32F, 1, 1, 0, gl.RED, gl.FLOAT, 2)',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, -4)',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 2, 2); gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 4)',
  'buffer(gl.PIXEL_UNPACK_BUFFER); texture(); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 2, 2); gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 14)',
  // reading into a pixel pack buffer
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); buffer(gl.PIXEL_PACK_BUFFER); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 4)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); buffer(gl.PIXEL_PACK_BUFFER); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 14)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); buffer(gl.PIXEL_PACK_BUFFER); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, -1)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); buffer(gl.PIXEL_PACK_BUFFER); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.FLOAT, 0)',
  'gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0)',
];
const GL2_ERROR_SOURCES = [
  '#version 300 es\nin vec4 a; uniform vec4 u; uniform mat4 m; void main() { gl_Position = m * a + u; }',
  '#version 300 es\nprecision mediump float; uniform sampler2D s; uniform B { vec4 c; }; out vec4 o; void main() { o = texture(s, vec2(0.5)) + c; }'];
const LIST_GL2_ERRORS = listGLErrors('webgl2', GL2_ERROR_CALLS, GL2_ERROR_SOURCES);

// What a WebGL 1 context answers of its drawing buffer and framebuffers:
// the bit depths and sample counts getParameter gives (contexts without
// antialiasing, as the player's are), and what readPixels reads after a
// clear, a scissored clear and a draw, on canvases of other sizes than the
// page's, in the document and outside it.
const LIST_WEBGL_BUFFERS = `(function () {
  var out = [];
  var P = ['RED_BITS', 'GREEN_BITS', 'BLUE_BITS', 'ALPHA_BITS', 'DEPTH_BITS', 'STENCIL_BITS', 'SAMPLES', 'SAMPLE_BUFFERS'];
  var params = function (gl) { return P.map(function (p) { return p + ' ' + JSON.stringify(gl.getParameter(gl[p])); }).join(', '); };
  // The first context of the page is one of these: a canvas of another size
  // than the page's, in the document.
  var vs = 'attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); gl_PointSize = 1.0; }';
  var fs = 'precision mediump float; void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }';
  [[50, 30, true], [50, 30, false], [640, 480, true], [3, 700, false], [1, 1, true]].forEach(function (c) {
    var canvas = document.createElement('canvas');
    canvas.width = c[0];
    canvas.height = c[1];
    if (c[2]) document.body.appendChild(canvas);
    var gl = canvas.getContext('webgl', { antialias: false });
    var read = function (x, y) { var p = new Uint8Array(4); gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p); return Array.from(p).join(','); };
    var w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    gl.clearColor(1, 0.5, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    var cleared = [read(0, 0), read(w - 1, h - 1)];
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(w - 1, h - 1, 1, 1);
    gl.clearColor(0, 1, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.SCISSOR_TEST);
    var scissored = [read(w - 1, h - 1), read(0, 0)];
    var s1 = gl.createShader(gl.VERTEX_SHADER), s2 = gl.createShader(gl.FRAGMENT_SHADER), p = gl.createProgram();
    gl.shaderSource(s1, vs); gl.compileShader(s1); gl.shaderSource(s2, fs); gl.compileShader(s2);
    gl.attachShader(p, s1); gl.attachShader(p, s2); gl.linkProgram(p); gl.useProgram(p);
    var b = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, b);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1 + 1 / w, -1 + 1 / h]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.drawArrays(gl.POINTS, 0, 1);
    out.push(c[0] + 'x' + c[1] + (c[2] ? ' in the document' : ' outside it') + ': drawing buffer ' + w + 'x' + h + ', cleared ' + cleared.join(' ') +
      ', scissored ' + scissored.join(' ') + ', a point drawn ' + read(0, 0) + ', error ' + gl.getError());
  });
  [{ antialias: false }, { antialias: false, alpha: false }, { antialias: false, depth: false, stencil: true }].forEach(function (a) {
    var gl = document.createElement('canvas').getContext('webgl', a);
    out.push(JSON.stringify(a) + ': ' + params(gl));
    var f = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, f);
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
    var d = gl.createRenderbuffer();
    gl.bindRenderbuffer(gl.RENDERBUFFER, d);
    gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT16, 4, 4);
    gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER, d);
    out.push('  RGBA texture, 16-bit depth: ' + params(gl) + ' error ' + gl.getError());
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  });
  return JSON.stringify(out);
})()`;

// 2D canvases past the sizes a buffer is made for (a side over 65535, more
// than 16384 x 16384 in all) and just within them: what drawing, reading
// and toDataURL give.
const LIST_HUGE_2D = `(function () {
  return JSON.stringify([[100000, 100000], [70000, 1], [65536, 1], [65535, 1], [20000, 20000], [16385, 16384], [40000, 10]].map(function (size) {
    var canvas = document.createElement('canvas');
    canvas.width = size[0];
    canvas.height = size[1];
    var out = size.join('x') + ': ';
    try {
      var c = canvas.getContext('2d');
      c.fillStyle = 'red';
      c.fillRect(0, 0, 10, 10);
      c.drawImage(canvas, 5, 5);
      out += Array.from(c.getImageData(0, 0, 1, 1).data).join(',') + ' ' + canvas.toDataURL().slice(0, 22);
    } catch (e) {
      out += e.name + ': ' + e.message;
    }
    return out;
  }));
})()`;

// The vertex-array checks (vertex-arrays.js): every one must pass in
// Chromium, which shows the check is right, and in the player.
async function compareVertexArrays(browser, name, type) {
  const both = await evaluateInBoth(browser, null, name, require('./vertex-arrays')(type));
  if (both.problem) return { ok: false, text: both.problem };
  const problems = [];
  both.reference.forEach(function (line, i) {
    if (!/: pass$/.test(line)) problems.push('Chromium: ' + line);
    else if (both.ours[i] !== line) problems.push('ours: ' + both.ours[i]);
  });
  if (both.ours.length !== both.reference.length) problems.push('ours made ' + both.ours.length + ' checks, Chromium ' + both.reference.length);
  return { ok: problems.length === 0, text: problems.length ? problems.join('\n') :
    both.reference.length + (type === 'webgl' ? ' OES_vertex_array_object' : ' WebGL 2 vertex array') + ' checks pass in both' };
}

async function main() {
  const wanted = process.argv.slice(2).filter(function (a) { return a !== '--llvmpipe'; });
  const onLlvmpipe = process.argv.indexOf('--llvmpipe') >= 0;
  const names = fs.readdirSync(path.join(here, 'cases')).filter(function (n) { return !wanted.length || wanted.indexOf(n) >= 0; }).sort();
  fs.mkdirSync(path.join(work, 'pictures'), { recursive: true });
  const cases = names.map(loadCase);
  for (const testCase of cases) testCase.pageDir = stage(testCase);
  const server = await serve(path.join(work, 'pages'));
  const port = server.address().port;
  for (const testCase of cases) if (testCase.root) testCase.rootServer = await serve(testCase.pageDir);
  const args = ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb'];
  let browser;
  let llvmpipeBrowser = null;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath,
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu'].concat(args) });
    if (onLlvmpipe) {
      llvmpipeBrowser = await chromium.launch({ executablePath: chromiumPath,
        args: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'].concat(args) });
    }
  } catch (e) {
    server.close();
    skip('Chromium at ' + chromiumPath + ' does not start: ' + e.message.split('\n')[0]);
  }
  let passed = 0;
  let failed = 0;
  // WebGL 2's interface where the player offers it (an OpenGL ES 3 context).
  for (const [name, interfaceName] of [['interface', 'WebGLRenderingContext'], ['interface2', 'WebGL2RenderingContext']]) {
    if (wanted.length && wanted.indexOf(name) < 0) continue;
    if (name === 'interface2' && !playerOffersWebGL2()) { console.log('skip  interface2: the player offers no WebGL 2'); continue; }
    const result = await compareInterface(browser, name, interfaceName);
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + name + ': ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('interface2d') >= 0) {
    const result = await compareInterface2D(browser);
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'interface2d: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('window') >= 0) {
    const result = await compareWindowNames(browser, port);
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'window: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('platform') >= 0) {
    const result = await compareLines(browser, port, 'platform', LIST_PLATFORM, 'platform answers alike');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'platform: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('errors') >= 0) {
    const result = await compareLines(browser, port, 'errors', LIST_ERRORS, 'error messages alike');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'errors: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if ((!wanted.length || wanted.indexOf('errors2') >= 0) && playerOffersWebGL2()) {
    const result = await compareLines(browser, port, 'errors2', LIST_ERRORS_2, 'error messages of a WebGL 2 context alike');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'errors2: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('glerrors') >= 0) {
    const result = await compareLines(browser, null, 'glerrors', LIST_GL_ERRORS, 'wrong calls leave the same GL errors');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'glerrors: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  for (const [name, type, calls, sources] of [['glconsole', 'webgl', GL_ERROR_CALLS, GL_ERROR_SOURCES], ['glconsole2', 'webgl2', GL2_ERROR_CALLS, GL2_ERROR_SOURCES]]) {
    if (wanted.length && wanted.indexOf(name) < 0 || type === 'webgl2' && !playerOffersWebGL2()) continue;
    const result = await compareConsoleLines(browser, port, name, type, calls, sources);
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + name + ': ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if ((!wanted.length || wanted.indexOf('glerrors2') >= 0) && playerOffersWebGL2()) {
    const result = await compareLines(browser, null, 'glerrors2', LIST_GL2_ERRORS, 'wrong WebGL 2 calls leave the same GL errors');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'glerrors2: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('huge2d') >= 0) {
    const result = await compareLines(browser, port, 'huge2d', LIST_HUGE_2D, '2D canvases of huge sizes alike');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'huge2d: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  if (!wanted.length || wanted.indexOf('buffers') >= 0) {
    const result = await compareLines(browser, port, 'buffers', LIST_WEBGL_BUFFERS, 'answers about drawing buffers and framebuffers alike');
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + 'buffers: ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  // The same checks on WebGL 2's own vertex array calls where the player offers it.
  for (const [name, type] of [['vertexarrays', 'webgl'], ['vertexarrays2', 'webgl2']]) {
    if (wanted.length && wanted.indexOf(name) < 0 || type === 'webgl2' && !playerOffersWebGL2()) continue;
    const result = await compareVertexArrays(browser, name, type);
    console.log((result.ok ? 'ok    ' : 'FAIL  ') + name + ': ' + result.text);
    if (result.ok) passed++; else failed++;
  }
  for (const testCase of cases) {
    const base = path.join(work, 'pictures', testCase.name);
    try {
      const problems = await chromiumPicture(browser, port, testCase, base + '-chromium.png');
      const reference = readPng(base + '-chromium.png');
      const colours = distinctColours(reference);
      const chromiumFaults = [];
      if (colours < (testCase.minimumColours || 3)) chromiumFaults.push('the Chromium picture has only ' + colours + ' colours, so the scene did not draw');
      if (testCase.webgl2 && problems.length) chromiumFaults.push('Chromium said: ' + problems.join('; '));
      const chromiumFault = chromiumFaults.join('; ') || null;
      let onMesa = null;
      let drivers = '';
      if (llvmpipeBrowser) {
        await chromiumPicture(llvmpipeBrowser, port, testCase, base + '-chromium-llvmpipe.png');
        onMesa = readPng(base + '-chromium-llvmpipe.png');
        drivers = '\n      Chromium on SwiftShader against Chromium on llvmpipe: ' + compare(reference, onMesa, testCase, base + '-diff-drivers.png').text;
      }
      let log;
      try {
        log = playerPicture(testCase, testCase.pageDir, base + '-player.png');
      } catch (e) {
        if (chromiumFault) e.message = chromiumFault + '; ' + e.message;
        throw e;
      }
      const ours = readPng(base + '-player.png');
      const result = compare(reference, ours, testCase, base + '-diff.png');
      if (chromiumFault) { result.ok = false; result.text += '; ' + chromiumFault; }
      if (testCase.taps) {
        // What the engine's handlers saw of the taps, in both.
        const ours = log.split('\n').filter(function (l) { return l.indexOf('[game] tap: ') === 0; }).map(function (l) { return l.slice(12); });
        if (JSON.stringify(ours) !== JSON.stringify(problems.taps)) {
          result.ok = false;
          result.text += '; the taps reached the handlers as ' + JSON.stringify(ours) + ' in the player, ' + JSON.stringify(problems.taps) + ' in Chromium';
        } else result.text += '; taps alike: ' + JSON.stringify(ours);
        if (!problems.taps.length) { result.ok = false; result.text += '; no tap reached a handler in Chromium'; }
      }
      const errors = /script errors? reported/.test(log) && !/ 0 script errors reported/.test(log);
      if (errors) { result.ok = false; result.text += '; the player reported script errors:\n' + log; }
      // Engines catch some exceptions and log them (console.error): on a
      // WebGL 2 page such a line fails the case, as it does in Chromium.
      const logged = testCase.webgl2 ? log.split('\n').filter(function (l) { return l.startsWith('[game] error'); }) : [];
      if (logged.length && !errors) { result.ok = false; result.text += '; the page logged errors in the player:\n' + log; }
      if (problems.length && !testCase.webgl2) result.text += '; Chromium said: ' + problems.join('; ');
      if (onMesa) result.text += drivers + '\n      Chromium on llvmpipe against the player: ' + compare(onMesa, ours, testCase, base + '-diff-llvmpipe.png').text;
      console.log((result.ok ? 'ok    ' : 'FAIL  ') + testCase.name + ': ' + result.text);
      if (result.ok) passed++; else failed++;
    } catch (e) {
      console.log('FAIL  ' + testCase.name + ': ' + e.message);
      failed++;
    }
  }
  await browser.close();
  if (llvmpipeBrowser) await llvmpipeBrowser.close();
  server.close();
  for (const testCase of cases) if (testCase.rootServer) testCase.rootServer.close();
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}

main().catch(function (e) { console.error(e); process.exit(1); });
