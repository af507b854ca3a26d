// Deferred groups: the canvas and web code compiled on first use, and a page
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

test('a page that uses neither canvases nor web interfaces compiles neither group; each use compiles its own', function () {
  const cases = [
    ['an empty game', '', []],
    ['a WebGL game', 'document.createElement("canvas").getContext("webgl");', ['canvas']],
    ['a 2D canvas asked for', 'document.createElement("canvas").getContext("2d");', ['canvas']],
    ['an image', 'var img = new Image(); img.src = "pic.png";', ['web']],
    ['a URL', 'new URL("a/b", location.href);', ['web']],
  ];
  for (const [what, game, groups] of cases) {
    const p = createPage({ files: { 'index.js': game }, images: { 'pic.png': [4, 4] } });
    p.boot();
    p.frame();
    p.frame();
    assert.deepStrictEqual(plain(p.run('__vornix.compiledGroups')), groups, what);
  }
});
