// Starting the game: _file as a script or a page, script elements,
// workers' importScripts, load events, images and asset names.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

test('the game script runs under its own name, then DOMContentLoaded and load fire', function () {
  const p = createPage({ files: { 'game/main.js': `
    var order = [document.readyState];
    document.addEventListener('DOMContentLoaded', function () { order.push('DOMContentLoaded ' + document.readyState); });
    window.onload = function () { order.push('load ' + document.readyState); };
  ` }, file: 'game/main.js' });
  p.boot();
  assert.deepStrictEqual(plain(p.callsNamed('execScript')), [['execScript', 'game/main.js']]);
  assert.deepStrictEqual(plain(p.run('order')), ['loading', 'DOMContentLoaded interactive', 'load complete']);
  assert.strictEqual(p.run('location.href'), 'http://localhost/game/main.js');
});

test('a page runs its scripts in order, keeps its elements, and inline scripts keep their line numbers', function () {
  const html = [
    '<!DOCTYPE html>',
    '<html><head><title>A &amp; B</title>',
    '<style>canvas { width: 100% }</style>',
    '<script src="lib/first.js"></script>',
    '</head>',
    '<body class="game">',
    '<div id="hud"><span class="score big">0</span></div>',
    '<canvas id="screen" width="64" height="32"></canvas>',
    '<script type="x-shader/x-vertex" id="vs">attribute vec4 p; void main() { gl_Position = p; }</script>',
    '<script>',
    'order.push("inline " + document.getElementById("vs").textContent.length);',
    '</script>',
    '<script src="missing.js" onerror="order.push(\'missing\')"></script>',
    '<script type="module">order.push("module");</script>',
    '</body></html>',
  ].join('\n');
  const p = createPage({ files: { 'index.html': html, 'lib/first.js': 'var order = ["first"];' } });
  p.boot();
  assert.deepStrictEqual(plain(p.run('order')), ['first', 'inline ' + 'attribute vec4 p; void main() { gl_Position = p; }'.length, 'missing']);
  const inline = p.calls.find(function (c) { return c[0] === 'execScript' && c[1] === 'index.html'; });
  assert.ok(inline, 'the inline script runs under the page name');
  // The module script starts after every classic one, under the page's name.
  const started = p.calls.filter(function (c) { return c[0] === 'execScript' || c[0] === 'importModule'; }).map(function (c) { return c[0] + ' ' + c[1]; });
  assert.deepStrictEqual(plain(started), ['execScript lib/first.js', 'execScript index.html', 'importModule index.html']);
  assert.deepStrictEqual(plain(p.callsNamed('importModule')[0].slice(2)), ['http://localhost/index.html', 'order.push("module");']);
  const checks = [
    ['document.title', 'A & B'],
    ['document.body.className', 'game'],
    ['document.getElementById("screen") instanceof HTMLCanvasElement', true],
    ['document.getElementById("screen").width', 64],
    ['document.querySelector("#hud .score").className', 'score big'],
    ['document.querySelectorAll("div > span.big").length', 1],
    ['document.getElementsByTagName("script").length', 5],
    ['document.querySelector("canvas").getContext("webgl").drawingBufferWidth', 64],
    ['document.querySelector("canvas").getBoundingClientRect().width', 320 - 16],
    ['document.querySelector("canvas").getBoundingClientRect().top', 8],
  ];
  for (const [source, expected] of checks) assert.strictEqual(p.run(source), expected, source);
});

test('with no index.js, index.html is the game', function () {
  const p = createPage({ files: { 'index.html': '<script>var fromPage = true;</script>' } });
  p.boot();
  assert.strictEqual(p.run('fromPage'), true);
});

// Compilers to WebAssembly write index.html and the index.js it loads.
test('with index.html and index.js, the page is the game and loads the script', function () {
  const p = createPage({ files: {
    'index.html': '<body onload="order.push(\'onload\')"><canvas id="c"></canvas><script>var order = ["page"];</script><script src="index.js"></script></body>',
    'index.js': 'order.push("script " + !!document.getElementById("c"));',
  } });
  p.boot();
  assert.deepStrictEqual(plain(p.run('order')), ['page', 'script true', 'onload']);
  assert.strictEqual(p.run('location.href'), 'http://localhost/index.html');
});

// Libraries join document.baseURI and a relative name themselves.
test('document.baseURI is the page, or the folder of a script game', function () {
  const cases = [
    [{ files: { 'index.js': 'var a;' } }, 'http://localhost/'],
    [{ files: { 'game/main.js': 'var a;' }, file: 'game/main.js' }, 'http://localhost/game/'],
    [{ files: { 'levels/one.html': '<p>one</p>' }, file: 'levels/one.html' }, 'http://localhost/levels/one.html'],
  ];
  for (const [options, expected] of cases) {
    const p = createPage(options);
    p.boot();
    assert.strictEqual(p.run('document.baseURI'), expected);
    assert.strictEqual(p.run('document.body.baseURI'), expected);
    assert.strictEqual(p.run('new URL("sprite.png", document.baseURI).href'), expected.replace(/[^/]*$/, '') + 'sprite.png');
  }
});

test('a game written for the raw callbacks gets its own _documentLoaded call', function () {
  const p = createPage({ files: { 'index.js': 'var size; function _documentLoaded(w, h) { size = w + "x" + h; }' } });
  p.boot();
  assert.strictEqual(p.run('size'), '320x240');
});

test('script elements added by scripts load in a later task; inline ones run at once', function () {
  const p = createPage({ files: {
    'index.js': `
      var log = [];
      var s = document.createElement('script');
      s.src = 'extra.js';
      s.onload = function () { log.push('onload'); };
      document.head.appendChild(s);
      log.push('appended');
      var inline = document.createElement('script');
      inline.textContent = 'log.push("inline ran")';
      document.body.appendChild(inline);
      log.push('after inline');
    `,
    'extra.js': 'log.push("extra ran");',
  } });
  p.boot();
  assert.deepStrictEqual(plain(p.run('log')), ['appended', 'inline ran', 'after inline']);
  p.frame();
  assert.deepStrictEqual(plain(p.run('log')).slice(3), ['extra ran', 'onload']);
});

// Pages that download their runtime run it from an object URL.
test('script elements load from blob: and data: URLs, in the page and added by scripts', function () {
  const p = createPage({ files: {
    'index.html': '<script>var log = [];</script><script src="data:text/javascript,log.push(%22from%20data%22)"></script>' +
      '<script src="page.js"></script>',
    'page.js': `
      var blobURL = URL.createObjectURL(new Blob(['log.push("from a blob " + (document.currentScript !== null))'], { type: 'application/javascript' }));
      var s = document.createElement('script');
      s.src = blobURL;
      s.onload = function () { log.push('load'); };
      document.body.appendChild(s);
      var gone = document.createElement('script');
      gone.src = 'blob:http://localhost/no-such-blob';
      gone.onerror = function () { log.push('error'); };
      document.body.appendChild(gone);
    `,
  } });
  p.boot();
  p.frame();
  assert.deepStrictEqual(plain(p.run('log')), ['from data', 'from a blob true', 'load', 'error']);
  assert.ok(p.callsNamed('execScript').some(function (c) { return /^blob:http:\/\/localhost\//.test(c[1]); }));
});

// A library that finds importScripts takes the page for a worker and turns
// its page features off; workers keep it.
test('importScripts is a worker global only', function () {
  const p = createPage({ files: {
    'index.js': `
      var seen = [typeof importScripts, 'importScripts' in window, typeof document];
      var fromWorker = [];
      var w = new Worker('worker.js');
      w.onmessage = function (e) { fromWorker.push(e.data); };
    `,
    'worker.js': 'importScripts("helper.js"); postMessage(typeof importScripts + " " + helped);',
    'helper.js': 'self.helped = "helped";',
  } });
  p.boot();
  p.frame();
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['undefined', false, 'object']);
  assert.deepStrictEqual(plain(p.run('fromWorker')), ['function helped']);
});

test('asset names: relative to the page, on the page origin, and nothing else', function () {
  const p = createPage({ files: { 'levels/one.html': '<p>level one</p>' }, file: 'levels/one.html' });
  p.boot();
  const internals = p.global.__vornix;
  const cases = [
    ['tiles.png', 'levels/tiles.png'],
    ['./a/../b.png?v=2#x', 'levels/b.png'],
    ['/sounds/x.wav', 'sounds/x.wav'],
    ['../music%20theme.wav', 'music theme.wav'],
    ['http://localhost/top.png', 'top.png'],
    ['/Sys/vornix.js', '/Sys/vornix.js'],
    ['https://example.com/x.png', null],
    ['data:image/png;base64,AAAA', null],
    ['//cdn/x.js', null],
  ];
  for (const [url, name] of cases) assert.strictEqual(internals.assetNameOf(url), name, url);
});

test('images load in a later frame with the host dimensions, or fail with error', function () {
  const p = createPage({ files: { 'index.js': `
    var events = [];
    var good = new Image();
    good.onload = function () { events.push('load ' + good.width + 'x' + good.height + ' ' + good.naturalWidth + ' ' + good.complete); };
    good.src = 'art/hero.png';
    var bad = document.createElement('img');
    bad.addEventListener('error', function () { events.push('error ' + bad.complete + ' ' + bad.naturalWidth); });
    bad.src = 'art/none.png';
    var sized = new Image(10, 20);
    events.push('before ' + good.complete + ' ' + sized.width);
    good.decode().then(function () { events.push('decoded'); });
  ` }, images: { 'art/hero.png': [48, 24] } });
  p.boot();
  assert.deepStrictEqual(plain(p.run('events')), ['before false 10']);
  p.frame();
  assert.deepStrictEqual(plain(p.run('events')).slice(1, 3), ['load 48x24 48 true', 'error true 0']);
  assert.strictEqual(p.run('good.src'), 'http://localhost/art/hero.png');
  assert.deepStrictEqual(plain(p.callsNamed('_getImageDimensions').map(function (c) { return c[1]; })), ['art/hero.png', 'art/none.png']);
});

test('fetch and XMLHttpRequest read text assets, an empty one as 404', async function () {
  const p = createPage({ files: { 'index.js': `
    var out = [];
    fetch('data/level.json').then(function (r) { out.push('status ' + r.status); return r.json(); }).then(function (j) { out.push(j.name); });
    fetch('data/none.json').then(function (r) { out.push(r.ok + ' ' + r.status); });
    var xhr = new XMLHttpRequest();
    xhr.open('GET', 'data/level.json');
    xhr.responseType = 'json';
    xhr.onload = function () { out.push('xhr ' + xhr.status + ' ' + xhr.response.name); };
    xhr.send();
  `, 'data/level.json': '{"name": "cave"}' } });
  p.boot();
  p.frame();
  await new Promise(function (resolve) { setImmediate(resolve); });
  assert.deepStrictEqual(plain(p.run('out')).sort(), ['status 200', 'cave', 'false 404', 'xhr 200 cave'].sort());
});

test('URL resolves against the page or a base and takes addresses apart', function () {
  const p = createPage({ files: { 'levels/one.html': '<p>one</p>' }, file: 'levels/one.html' });
  p.boot();
  const cases = [
    ['new URL("art/a.png?x=1#top").href', 'http://localhost/levels/art/a.png?x=1#top'],
    ['new URL("../b.png", "http://localhost/levels/one.html").href', 'http://localhost/b.png'],
    ['new URL("/c.png", "http://localhost/levels/").pathname', '/c.png'],
    ['new URL("?page=2", "http://localhost/list.html").href', 'http://localhost/list.html?page=2'],
    ['new URL("HTTPS://Example.com:8080/p/q?a=1&b=two+words").searchParams.get("b")', 'two words'],
    ['new URL("https://example.com:8080/p").origin', 'https://example.com:8080'],
    ['new URL("https://example.com/p").host', 'example.com'],
    ['var u = new URL("http://localhost/x"); u.search = "k=v"; u.href', 'http://localhost/x?k=v'],
    ['String(new URLSearchParams({ a: 1, b: "x y" }))', 'a=1&b=x+y'],
    ['new URLSearchParams("?a=1&a=2&c").getAll("a").join()', '1,2'],
    ['new URLSearchParams("c").has("c")', true],
  ];
  for (const [source, expected] of cases) assert.strictEqual(p.run(source), expected, source);
});

test('getComputedStyle answers the element\'s own style over initial values, and its size', function () {
  const p = createPage({ files: { 'index.js': 'var c = document.createElement("canvas"); c.width = 64; c.height = 32; c.style.display = "block"; c.style.width = "50%"; document.body.appendChild(c); var d = document.createElement("div");' } });
  p.boot();
  // The canvas's box: half the body's width (the surface's less body's
  // margins), its height in the drawing buffer's proportions.
  assert.deepStrictEqual(plain(p.run(`var s = getComputedStyle(c), t = getComputedStyle(d);
    [s.display, s.width, s.height, s.paddingLeft, s.getPropertyValue('border-top-width'), s.getPropertyValue('box-sizing'), t.display, t.position]`)),
  ['block', '152px', '76px', '0px', '0px', 'content-box', 'block', 'static']);
  assert.throws(function () { p.run('getComputedStyle({})'); }, /parameter 1 is not of type 'Element'/);
});

test('ResizeObserver reports observed elements after the animation frames, then again when their size changes', function () {
  const p = createPage({ files: { 'index.js': `
    var c = document.createElement('canvas'), seen = [];
    c.style.cssText = 'position: absolute; width: 300px';
    document.body.appendChild(c);
    requestAnimationFrame(function () { seen.push('frame'); });
    var observer = new ResizeObserver(function (entries, self) {
      seen.push(entries.map(function (e) { return (e.target === c) + ' ' + e.contentRect.width + 'x' + e.contentRect.height + ' ' + e.contentBoxSize[0].inlineSize; }).join() + ' ' + (self === observer));
    });
    observer.observe(c);` } });
  p.boot();
  p.frame();
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['frame', 'true 300x150 300 true']);
  p.run('c.style.width = "100px";');
  p.frame();
  p.run('observer.unobserve(c); c.style.width = "50px";');
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['frame', 'true 300x150 300 true', 'true 100x50 100 true']);
  assert.throws(function () { p.run('new ResizeObserver(1)'); }, /parameter 1 is not a function/);
});
