// Web Storage over the native getItem/setItem/removeItem, and the console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

test('localStorage answers as Web Storage does', function () {
  const page = createPage();
  const checks = [
    ['localStorage.getItem("missing")', null],
    ['localStorage.setItem("n", 5), typeof localStorage.getItem("n")', 'string'],
    ['localStorage.getItem("n")', '5'],
    ['localStorage.setItem("o", {}), localStorage.getItem("o")', '[object Object]'],
    ['localStorage.setItem("u", undefined), localStorage.getItem("u")', 'undefined'],
    ['localStorage.length', 3],
    ['[0, 1, 2].map(function (i) { return localStorage.key(i); }).join()', 'n,o,u'],
    ['localStorage.key(3)', null],
    ['localStorage.removeItem("o"), localStorage.getItem("o")', null],
    ['localStorage.length', 2],
    ['localStorage.score = 12, localStorage.getItem("score")', '12'],
    ['localStorage.score', '12'],
    ['"score" in localStorage', true],
    ['delete localStorage.score, localStorage.getItem("score")', null],
    ['Object.keys(localStorage).join()', 'n,u'],
    ['typeof localStorage.getItem', 'function'],
    ['localStorage instanceof Storage', true],
    ['Object.prototype.toString.call(localStorage)', '[object Storage]'],
    ['localStorage.getItem("__vornix_storage_keys__")', null],
  ];
  for (const [source, expected] of checks) assert.deepStrictEqual(page.run(source), expected, source);
  for (const source of ['localStorage.getItem()', 'localStorage.setItem("k")', 'localStorage.setItem("k", Symbol())']) {
    assert.strictEqual(page.run('(function () { try { ' + source + '; return "no error"; } catch (e) { return e.name; } })()'), 'TypeError', source);
  }
  page.run('localStorage.clear()');
  assert.strictEqual(page.run('localStorage.length'), 0);
  assert.strictEqual(page.store.size, 0, 'clear removes the keys from the native store, index included');
});

test('the key index persists: a later run lists the keys an earlier one stored', function () {
  const store = new Map();
  createPage({ store: store }).run('localStorage.setItem("a", "1"); localStorage.setItem("b", "2");');
  assert.strictEqual(store.get('a'), '1');
  const again = createPage({ store: store });
  assert.strictEqual(again.run('localStorage.length'), 2);
  assert.strictEqual(again.run('localStorage.key(1)'), 'b');
  assert.strictEqual(again.run('localStorage.getItem("a")'), '1');
});

test('sessionStorage keeps values for the run only', function () {
  const page = createPage();
  assert.strictEqual(page.run('sessionStorage.setItem("k", 1), sessionStorage.getItem("k")'), '1');
  assert.strictEqual(page.store.size, 0);
  assert.strictEqual(page.run('sessionStorage.getItem("nope")'), null);
});

test('console methods join and format their arguments into one log line', function () {
  const page = createPage();
  const cases = [
    ['console.log("a", 1, true, null, undefined)', 'a 1 true null undefined'],
    ['console.log("%s is %d years, %i, %f", "Ann", 42.9, "7", "1.5")', 'Ann is 42 years, 7, 1.5'],
    ['console.log("100%% sure", 3)', '100% sure 3'],
    ['console.log("%c styled", "color: red")', ' styled'],
    ['console.log("extra %s", "a", "b")', 'extra a b'],
    ['console.log([1, "two", [3]])', "(3) [1, 'two', [3]]"],
    ['console.log({ a: 1, b: "x", c: { d: [] } })', "{a: 1, b: 'x', c: {d: []}}"],
    ['console.log(new Float32Array([0.5, 2]))', 'Float32Array(2) [0.5, 2]'],
    ['console.log(-0, 12n, Symbol("s"))', '-0 12n Symbol(s)'],
    ['var loop = {}; loop.self = loop; console.log(loop)', '{self: [Circular]}'],
    ['console.info("i")', 'i'],
    ['console.debug("d")', 'd'],
    ['console.warn("careful", 1)', 'warning: careful 1'],
    ['console.error("bad")', 'error: bad'],
    ['console.assert(1 === 2, "math")', 'error: Assertion failed: math'],
    ['console.count(); console.count()', 'default: 2'],
  ];
  for (const [source, expected] of cases) {
    page.run(source);
    assert.strictEqual(page.log[page.log.length - 1], expected, source);
  }
  page.run('console.error(new TypeError("boom"))');
  assert.match(page.log[page.log.length - 1], /^error: TypeError: boom\n\s+at /);
  page.run('console.group("g"); console.log("inside"); console.groupEnd(); console.log("outside")');
  assert.deepStrictEqual(page.log.slice(-3), ['g', '  inside', 'outside']);
});

test('Audio elements speak the player protocol: channel, name, loop, command', function () {
  const page = createPage({ files: { 'index.js': '' } });
  page.boot();
  page.run('var a = new Audio("sounds/boom.wav"); a.loop = true; a.volume = 0.5; a.play(); a.pause(); a.play(); a.currentTime = 0; a.play();');
  const audio = plain(page.callsNamed('audio').map(function (c) { return c.slice(1); }));
  const channel = audio[0][0];
  assert.deepStrictEqual(audio, [
    [channel, 'sounds/boom.wav', false, 4],
    [channel, '0.5', false, 5],
    [channel, 'sounds/boom.wav', true, 0],
    [channel, 'sounds/boom.wav', true, 2],
    [channel, 'sounds/boom.wav', true, 3],
    [channel, 'sounds/boom.wav', true, 0],
  ]);
  assert.notStrictEqual(page.run('new Audio("x.wav")._media.channel'), channel, 'each element has a channel of its own');
  assert.strictEqual(page.run('navigator.vibrate([100, 50, 100])'), true);
  assert.deepStrictEqual(plain(page.callsNamed('vibrate')), [['vibrate', '100,50,100']]);
});
