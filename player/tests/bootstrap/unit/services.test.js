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

// A store that counts the host's writes and the bytes they carry.
class CountingStore extends Map {
  constructor(entries) { super(entries); this.writes = []; }
  set(key, value) { if (this.writes) this.writes.push([key, String(value).length]); return super.set(key, value); }
}

test('a new key costs the same whatever the store holds: the index is kept in segments', function () {
  const store = new CountingStore();
  const page = createPage({ store: store });
  page.run('for (var i = 0; i < 3000; i++) localStorage.setItem("key" + i, "v")');
  for (const count of [10, 3000]) {
    store.writes.length = 0;
    page.run('localStorage.setItem("new' + count + '", "v")');
    // The value, then one segment of the index.
    assert.strictEqual(store.writes.length, 2, 'writes for one new key');
    assert.ok(store.writes[1][1] < 256 * 12, 'the index write is one segment, not every key: ' + store.writes[1][1]);
  }
  const indexKeys = Array.from(store.keys()).filter(function (k) { return k.indexOf('__vornix_storage_keys__') === 0; });
  assert.strictEqual(indexKeys.length, Math.ceil(3002 / 256));
  for (const key of indexKeys) assert.ok(JSON.parse(store.get(key)).length <= 256, key);
  // Removing rewrites the one segment that holds the key.
  store.writes.length = 0;
  page.run('localStorage.removeItem("key5")');
  assert.deepStrictEqual(store.writes.map(function (w) { return w[0]; }), ['__vornix_storage_keys__']);
  const again = createPage({ store: store });
  assert.strictEqual(again.run('localStorage.length'), 3001);
  assert.strictEqual(again.run('localStorage.key(5)'), 'key6');
  assert.strictEqual(again.run('localStorage.key(3000)'), 'new3000');
  again.run('localStorage.clear()');
  assert.strictEqual(store.size, 0, 'clear takes every segment');
});

test('an index of an earlier bootstrap (every key in one list) is read, and split on the first write', function () {
  const keys = [];
  for (let i = 0; i < 700; i++) keys.push('old' + i);
  const earlier = new Map(keys.map(function (k) { return [k, 'x']; }).concat([['__vornix_storage_keys__', JSON.stringify(keys)]]));
  const page = createPage({ store: earlier });
  assert.strictEqual(page.run('localStorage.length'), 700);
  assert.strictEqual(page.run('localStorage.key(699)'), 'old699');
  page.run('localStorage.setItem("fresh", "y")');
  assert.deepStrictEqual(JSON.parse(earlier.get('__vornix_storage_keys__')), keys.slice(0, 256));
  assert.strictEqual(JSON.parse(earlier.get('__vornix_storage_keys__2')).length, 700 - 512 + 1);
  // A split cut short (the new segments written, the first not yet shrunk)
  // lists each key once.
  const cut = new Map(earlier);
  cut.set('__vornix_storage_keys__', JSON.stringify(keys));
  const afterCut = createPage({ store: cut });
  assert.strictEqual(afterCut.run('localStorage.length'), 701);
  assert.strictEqual(afterCut.run('new Set(Object.keys(localStorage)).size'), 701);
});

test('localStorage refuses a write past its quota with QuotaExceededError, as Chromium does', function () {
  const page = createPage({ statement: "_file='index.js';_storageQuota=100;" });
  const quotaError = "(function (f) { try { f(); return 'stored'; } catch (e) { return e.name + ': ' + e.message; } })";
  const checks = [
    // 2 bytes a character of key and value: 2 * (1 + 39) = 80 of 100.
    [quotaError + '(function () { localStorage.setItem("a", "x".repeat(39)); })', 'stored'],
    [quotaError + '(function () { localStorage.setItem("b", "x".repeat(9)); })', 'stored'],
    [quotaError + '(function () { localStorage.setItem("c", "x"); })',
      "QuotaExceededError: Failed to execute 'setItem' on 'Storage': Setting the value of 'c' exceeded the quota."],
    ['localStorage.getItem("c")', null],
    // A value that takes less room always fits; what is removed frees room;
    // the quota itself is room (22 + 20 + 58 = 100).
    [quotaError + '(function () { localStorage.setItem("a", "x".repeat(10)); localStorage.c = "x".repeat(20); })', 'stored'],
    [quotaError + '(function () { localStorage.removeItem("c"); localStorage.setItem("d", "x".repeat(28)); })', 'stored'],
    [quotaError + '(function () { localStorage.setItem("e", ""); })',
      "QuotaExceededError: Failed to execute 'setItem' on 'Storage': Setting the value of 'e' exceeded the quota."],
  ];
  for (const [source, expected] of checks) assert.deepStrictEqual(page.run(source), expected, source);
  // The default is 10 MiB, counted from what earlier runs stored: the
  // second run fills it to the byte.
  const store = new Map();
  const first = createPage({ store: store });
  first.run('localStorage.setItem("k", "x".repeat(5242879 - 1000))');
  const second = createPage({ store: store });
  assert.strictEqual(second.run(quotaError + '(function () { localStorage.setItem("j", "x".repeat(999)); })'), 'stored');
  assert.match(second.run(quotaError + '(function () { localStorage.setItem("i", ""); })'), /^QuotaExceededError/);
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

test('Without the library\'s sound, audio elements speak the player protocol: channel, name, loop, command', function () {
  const page = createPage({ files: { 'index.js': '' }, withoutSound: true });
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
