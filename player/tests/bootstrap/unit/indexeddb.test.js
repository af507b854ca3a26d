// IndexedDB over the host's store: the calls saves make (a key-value store
// as localforage uses it, a file table with an index as compiled engines
// keep their files), what a later run reads back, and what an aborted
// transaction puts back.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api.js');

async function settle(page, frames) {
  for (let i = 0; i < (frames || 12); i++) { await new Promise(function (resolve) { setImmediate(resolve); }); page.frame(); }
  await new Promise(function (resolve) { setImmediate(resolve); });
}

function pageOn(store, script) {
  const page = createPage({ store: store, files: { 'index.js': script } });
  page.boot();
  return page;
}

// A key-value store used as localforage uses one: open with an upgrade that
// makes the store, then readwrite transactions of put, and get.
const KEY_VALUE = `
  var log = [];
  function openStore(then) {
    var request = indexedDB.open('localforage', 2);
    request.onupgradeneeded = function (e) {
      log.push('upgrade ' + e.oldVersion + '->' + e.newVersion);
      if (!request.result.objectStoreNames.contains('keyvaluepairs')) request.result.createObjectStore('keyvaluepairs');
    };
    request.onsuccess = function () { then(request.result); };
    request.onerror = function () { log.push('open error ' + request.error.name); };
  }
`;

test('a store opened, written and read as localforage does it, and read back by a later run', async function () {
  const store = new Map();
  const first = pageOn(store, KEY_VALUE + `
    openStore(function (db) {
      var tx = db.transaction('keyvaluepairs', 'readwrite');
      var kv = tx.objectStore('keyvaluepairs');
      kv.put({ level: 3, items: ['sword', 'key'], when: new Date(7), bytes: new Uint8Array([1, 2, 3]) }, 'save');
      kv.put('x', 'other');
      tx.oncomplete = function () {
        log.push('written');
        var read = db.transaction('keyvaluepairs').objectStore('keyvaluepairs').get('save');
        read.onsuccess = function () { log.push('read ' + read.result.level); };
      };
    });
  `);
  await settle(first);
  assert.deepStrictEqual(plain(first.run('log')), ['upgrade 0->2', 'written', 'read 3']);
  assert.strictEqual(first.run('localStorage.length'), 0, 'localStorage does not list the database');
  const second = pageOn(store, KEY_VALUE + `
    openStore(function (db) {
      var kv = db.transaction(['keyvaluepairs']).objectStore('keyvaluepairs');
      var save = kv.get('save'), keys = kv.getAllKeys(), count = kv.count();
      count.onsuccess = function () {
        var v = save.result;
        log.push([v.level, v.items.join('+'), v.when.getTime(), v.bytes instanceof Uint8Array, Array.from(v.bytes).join(''), keys.result.join(), count.result].join(' '));
      };
    });
  `);
  await settle(second);
  assert.deepStrictEqual(plain(second.run('log')), ['3 sword+key 7 true 123 other,save 2'], 'no upgrade: the version is kept');
});

test('a file table with an index, walked by cursors as compiled engines do', async function () {
  const store = new Map();
  const script = `
    var log = [];
    var request = indexedDB.open('/userfs', 21);
    request.onupgradeneeded = function () {
      var files = request.result.createObjectStore('FILE_DATA');
      files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      var tx = db.transaction(['FILE_DATA'], 'readwrite');
      var files = tx.objectStore('FILE_DATA');
      [['/userfs/b.save', 30], ['/userfs/a.save', 10], ['/userfs/c', 20]].forEach(function (f) {
        files.put({ timestamp: new Date(f[1]), mode: 33206, contents: new Uint8Array([f[1]]) }, f[0]);
      });
      tx.oncomplete = function () {
        var walkLog = [], backLog = [];
        var walk = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').index('timestamp').openKeyCursor();
        walk.onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor) { log.push(walkLog.concat('end').join(', ')); return; }
          walkLog.push(cursor.primaryKey + '@' + cursor.key.getTime());
          cursor.continue();
        };
        var back = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor(null, 'prev');
        back.onsuccess = function () {
          var cursor = back.result;
          if (cursor) { backLog.push(cursor.key + ' ' + cursor.value.contents[0]); cursor.continue(); }
          else log.push('prev ' + backLog.join(', '));
        };
        var range = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll(IDBKeyRange.bound('/userfs/a', '/userfs/b', false, true));
        range.onsuccess = function () { log.push('range ' + range.result.length); };
      };
    };
  `;
  const page = pageOn(store, script);
  await settle(page, 16);
  // Each walk in its own order: by the index (timestamps), backwards by key.
  assert.deepStrictEqual(plain(page.run('log')).sort(), [
    '/userfs/a.save@10, /userfs/c@20, /userfs/b.save@30, end', 'prev /userfs/c 20, /userfs/b.save 30, /userfs/a.save 10', 'range 1',
  ]);
});

test('an aborted transaction and a refused add put back what they changed', async function () {
  const store = new Map();
  const page = pageOn(store, `
    var log = [];
    var request = indexedDB.open('game', 1);
    request.onupgradeneeded = function () { request.result.createObjectStore('scores', { keyPath: 'id', autoIncrement: true }); };
    request.onsuccess = function () {
      var db = request.result;
      var tx = db.transaction('scores', 'readwrite');
      var scores = tx.objectStore('scores');
      var first = scores.add({ points: 5 });
      first.onsuccess = function () { log.push('key ' + first.result); };
      tx.oncomplete = function () {
        var bad = db.transaction('scores', 'readwrite');
        bad.objectStore('scores').put({ id: 1, points: 99 });
        var again = bad.objectStore('scores').add({ id: 1, points: 7 });
        again.onerror = function () { log.push('add refused: ' + again.error.name); };
        bad.onabort = function () {
          log.push('aborted');
          var check = db.transaction('scores').objectStore('scores').get(1);
          check.onsuccess = function () { log.push('points ' + check.result.points + ' id ' + check.result.id); };
        };
      };
    };
  `);
  await settle(page, 16);
  assert.deepStrictEqual(plain(page.run('log')), ['key 1', 'add refused: ConstraintError', 'aborted', 'points 5 id 1']);
  // What the store holds after it: the first value only.
  const later = pageOn(store, `
    var seen; indexedDB.open('game').onsuccess = function (e) {
      var all = e.target.result.transaction('scores').objectStore('scores').getAll();
      all.onsuccess = function () { seen = JSON.stringify(all.result); };
    };
  `);
  await settle(later);
  assert.strictEqual(later.run('seen'), '[{"points":5,"id":1}]');
});

test('keys compare as IndexedDB orders them, and what is no key is refused', function () {
  const page = pageOn(new Map(), '');
  assert.deepStrictEqual(plain(page.run('[[1, "a"], ["a", new Date(0)], [new Date(0), 5], [[1], "z"], [2, 10], ["a", "b"]].map(function (p) { return indexedDB.cmp(p[0], p[1]); })')),
    [-1, 1, 1, 1, -1, -1]);
  assert.strictEqual(page.run('(function () { try { indexedDB.cmp({}, 1); } catch (e) { return e.name; } })()'), 'DataError');
  assert.strictEqual(page.run('IDBKeyRange.bound(1, 5).includes(5) + " " + IDBKeyRange.upperBound(5, true).includes(5)'), 'true false');
});
