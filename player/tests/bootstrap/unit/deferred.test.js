// Deferred groups: the page, canvas and web code compiled on first use, and a page
// that sees no difference but the accessor globals before that use.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

test('the canvas and web groups are compiled on first use, and behave as if they had been there from the start', function () {
  const cases = [
    ['WebGLRenderingContext', 'read first', 'var C = WebGLRenderingContext;', 'C === WebGLRenderingContext && typeof C.prototype.getError === "function"'],
    ['WebGLRenderingContext', 'getContext first', 'var gl = document.createElement("canvas").getContext("webgl");',
      'gl instanceof WebGLRenderingContext && Object.prototype.toString.call(gl) === "[object WebGLRenderingContext]" && ' +
      'Object.prototype.toString.call(gl.createBuffer()) === "[object WebGLBuffer]" && gl.createBuffer() instanceof WebGLObject'],
    ['WebGLRenderingContext', 'written first', 'WebGLRenderingContext = 5;', 'WebGLRenderingContext === 5'],
    ['Response', 'fetch first', 'var answer = fetch("missing.txt");',
      'answer instanceof Promise && typeof Response === "function" && Object.prototype.toString.call(new URL("http://a/")) === "[object URL]"'],
    ['TextEncoder', 'an interface first', 'var bytes = new TextEncoder().encode("\\u00e9");', 'bytes.length === 2 && atob(btoa("ab")) === "ab"'],
    ['WebGLRenderingContext', 'a game that replaces eval',
      'var calls = 0; eval = function () { calls++; }; var gl = document.createElement("canvas").getContext("webgl");',
      'gl.getError() === 0 && calls === 0 && eval("1") === undefined && calls === 1'],
  ];
  for (const [name, what, game, check] of cases) {
    const p = createPage({ files: { 'index.js': 'var before = Object.getOwnPropertyDescriptor(window, "' + name + '");\n' + game } });
    p.boot();
    assert.deepStrictEqual(p.log.filter(function (l) { return /error/.test(l); }), [], what);
    assert.strictEqual(p.run('typeof before.get'), 'function', what + ': not compiled before its first use');
    assert.strictEqual(p.run(check), true, what);
    assert.deepStrictEqual(plain(p.run('void ' + name + '; var d = Object.getOwnPropertyDescriptor(window, "' + name + '"); [typeof d.get, d.writable, d.enumerable, d.configurable]')),
      ['undefined', true, true, true], what + ': a plain global once used');
  }
});

test('a game compiles only the groups it uses: none for a game that touches no page global', function () {
  const cases = [
    ['an empty game', '', []],
    ['a raw-callback game', 'var frames = 0; function _GLDrawFrame() { frames++; } _gl.viewport(0, 0, 1, 1);', []],
    ['a window handler', 'onload = function () {};', ['page']],
    ['the console', 'console.log("x");', ['page']],
    ['a timer', 'setTimeout(function () {}, 0);', ['page']],
    ['a WebGL game', 'document.createElement("canvas").getContext("webgl");', ['page', 'canvas']],
    ['a WebGL game where WebGL 2 is offered', 'document.createElement("canvas").getContext("webgl");', ['page', 'canvas'], { es3: true }],
    ['a WebGL 2 game', 'document.createElement("canvas").getContext("webgl2");', ['page', 'canvas', 'webgl2'], { es3: true }],
    ['a WebGL 2 interface touched', 'typeof WebGL2RenderingContext;', ['page', 'canvas', 'webgl2']],
    ['a 2D canvas asked for', 'document.createElement("canvas").getContext("2d");', ['page', 'canvas', 'canvas2d']],
    ['an image', 'var img = new Image(); img.src = "pic.png";', ['page', 'web']],
    ['a URL', 'new URL("a/b", location.href);', ['page', 'web']],
  ];
  for (const [what, game, groups, conditions] of cases) {
    const p = createPage({ files: { 'index.js': game }, images: { 'pic.png': [4, 4] }, conditions: conditions || {} });
    p.boot();
    p.frame();
    p.frame();
    assert.deepStrictEqual(plain(p.run('__vornix.compiledGroups')), groups, what);
  }
});

test('a page compiled during the game, after the boot, by a handler or by a touch sees what it would have seen from the start', function () {
  const loading = createPage({ files: { 'index.js': `
    var seen = [document.readyState];
    document.addEventListener('DOMContentLoaded', function () { seen.push('DOMContentLoaded ' + document.readyState); });
    addEventListener('load', function () { seen.push('load ' + document.readyState); });
  ` } });
  loading.boot();
  assert.deepStrictEqual(plain(loading.run('seen')), ['loading', 'DOMContentLoaded interactive', 'load complete']);

  const handler = createPage({ files: { 'index.js': 'var seen = []; onload = function (e) { seen.push(e.type + " " + document.readyState); };' } });
  handler.boot();
  assert.deepStrictEqual(plain(handler.run('seen')), ['load complete'], 'window.onload alone');

  const later = createPage({ files: { 'index.js': 'var frames = 0; function _GLDrawFrame() { frames++; }' } });
  later.boot();
  later.frame();
  assert.deepStrictEqual(plain(later.run('__vornix.compiledGroups')), [], 'a raw-callback game');
  assert.strictEqual(later.run('document.readyState + " " + typeof requestAnimationFrame'), 'complete function', 'after the boot');
  assert.deepStrictEqual(plain(later.run('[frames, __vornix.compiledGroups]')), [1, ['page']]);

  const touched = createPage({ files: { 'index.js': '' } });
  touched.boot();
  touched.global._mouseMoveCallback(0, 3, 4);
  touched.global._mouseDownCallback(0);
  assert.deepStrictEqual(plain(touched.run('__vornix.compiledGroups')), ['page'], 'a touch');
  touched.run('var downs = 0; document.body.addEventListener("pointerup", function () { downs++; });');
  touched.global._mouseUpCallback(0);
  assert.strictEqual(touched.run('downs'), 1, 'the touch that compiled the page goes on');

  const rejected = createPage({ files: { 'index.js': 'var p = Promise.resolve();' } });
  rejected.boot();
  rejected.frame();
  rejected.reject('p', 'new RangeError("loud")');
  assert.throws(function () { rejected.frame(); }, /RangeError: loud/, 'a rejection before the page is in use');
});

test('until the page group is compiled, its globals and the console methods are accessors; then plain values', function () {
  const p = createPage({ files: { 'index.js': '' } });
  p.boot();
  const kinds = function () {
    return plain(p.run('["document", "setTimeout", "Event", "localStorage"].map(function (k) { return typeof Object.getOwnPropertyDescriptor(window, k).get; })' +
      '.concat(["log", "warn"].map(function (k) { return typeof Object.getOwnPropertyDescriptor(console, k).get; }))'));
  };
  assert.deepStrictEqual(kinds(), ['function', 'function', 'function', 'function', 'function', 'function']);
  assert.strictEqual(p.run('"document" in window && "ontouchstart" in window && typeof console.log'), 'function');
  assert.deepStrictEqual(plain(p.run('__vornix.compiledGroups')), ['page'], 'typeof console.log compiles it');
  assert.deepStrictEqual(kinds().slice(4), ['undefined', 'undefined'], 'every console method is plain once compiled');
  assert.deepStrictEqual(plain(p.run('void document; void setTimeout; ' +
    '["document", "setTimeout"].map(function (k) { var d = Object.getOwnPropertyDescriptor(window, k); return [typeof d.get, d.writable, d.enumerable]; })')),
    [['undefined', true, true], ['undefined', true, true]]);
  assert.strictEqual(p.run('Object.prototype.toString.call(document) + " " + Object.prototype.toString.call(new Event("x"))'),
    '[object HTMLDocument] [object Event]');
});

test('every global a deferred group makes answers its interface once read, from the group it is listed under', function () {
  const p = createPage({ files: { 'index.js': '' } });
  p.boot();
  const lazy = plain(p.run('Object.getOwnPropertyNames(window).filter(function (k) { var d = Object.getOwnPropertyDescriptor(window, k); ' +
    'return typeof d.get === "function" && typeof d.set === "function" && !/^(inner|outer)(Width|Height)$/.test(k); })'));
  for (const key of ['document', 'setTimeout', 'fetch', 'WebGLRenderingContext', 'ImageData']) assert.ok(lazy.includes(key), key);
  const missing = plain(p.run(JSON.stringify(lazy) + '.filter(function (k) { var v = window[k]; ' +
    'var d = Object.getOwnPropertyDescriptor(window, k); return v === undefined || v === null || typeof d.get === "function"; })'));
  assert.deepStrictEqual(missing, []);
  assert.deepStrictEqual(plain(p.run('__vornix.compiledGroups')).sort(), ['audio', 'canvas', 'canvas2d', 'html', 'page', 'platform', 'web', 'webgl2']);
});
