// The page's platform objects beyond what the comparison with Chromium
// checks (compare/run.js, "platform"): digests, random bytes from the
// system, and messages crossing channels in later tasks.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const nodeCrypto = require('crypto');
const { createPage, plain } = require('./fake-raw-api.js');

function booted(script) {
  const page = createPage({ files: { 'index.js': script || '' } });
  page.boot();
  return page;
}

async function settle(page) {
  for (let i = 0; i < 3; i++) { await new Promise(function (resolve) { setImmediate(resolve); }); page.frame(); }
  await new Promise(function (resolve) { setImmediate(resolve); });
}

test('crypto.subtle.digest gives the SHA-1 and SHA-2 digests, at every length around the block edges', async function () {
  const page = booted('var digests = {};');
  const lengths = [0, 1, 3, 55, 56, 63, 64, 65, 111, 112, 119, 127, 128, 129, 1000];
  const algorithms = ['SHA-1', 'SHA-256', 'SHA-384', 'SHA-512'];
  for (const length of lengths) {
    for (const algorithm of algorithms) {
      page.run(`(function () {
        var bytes = new Uint8Array(${length}); for (var i = 0; i < bytes.length; i++) bytes[i] = (i * 31 + 7) & 255;
        crypto.subtle.digest(${length % 2 ? `{ name: '${algorithm.toLowerCase()}' }` : `'${algorithm}'`}, ${length === 3 ? 'bytes.buffer' : 'bytes'}).then(function (d) {
          digests['${algorithm} ${length}'] = Array.from(new Uint8Array(d), function (x) { return (x + 256).toString(16).slice(1); }).join('');
        });
      })()`);
    }
  }
  page.run('var refused; crypto.subtle.digest("MD5", new Uint8Array(1)).catch(function (e) { refused = e.name + ": " + e.message; });' +
    'var unsupported; crypto.subtle.importKey("raw", new Uint8Array(16), "AES-GCM", false, ["encrypt"]).catch(function (e) { unsupported = e.name; });');
  await settle(page);
  const digests = plain(page.run('digests'));
  for (const length of lengths) {
    const bytes = Buffer.alloc(length);
    for (let i = 0; i < length; i++) bytes[i] = (i * 31 + 7) & 255;
    for (const algorithm of algorithms) {
      assert.strictEqual(digests[algorithm + ' ' + length], nodeCrypto.createHash(algorithm.replace('-', '').toLowerCase()).update(bytes).digest('hex'), algorithm + ' of ' + length + ' bytes');
    }
  }
  assert.strictEqual(page.run('refused'), "NotSupportedError: Failed to execute 'digest' on 'SubtleCrypto': Algorithm: Unrecognized name");
  assert.strictEqual(page.run('unsupported'), 'NotSupportedError');
});

test('crypto.getRandomValues takes its bytes from the system, in the view\'s own range', function () {
  const page = booted();
  page.clearCalls();
  assert.strictEqual(page.run('var all = new Uint8Array(64); var part = new Uint32Array(all.buffer, 16, 8); crypto.getRandomValues(part) === part'), true);
  assert.deepStrictEqual(plain(page.callsNamed('randomBytes')), [['randomBytes', 32]]);
  assert.strictEqual(page.run('all.slice(0, 16).every(function (x) { return x === 0; }) && all.slice(48).every(function (x) { return x === 0; })'), true);
  assert.ok(page.run('new Set(all.slice(16, 48)).size') > 8, 'the range holds random bytes');
  const uuids = plain(page.run('var u = []; for (var i = 0; i < 50; i++) u.push(crypto.randomUUID()); u'));
  assert.strictEqual(new Set(uuids).size, 50);
});

test('MessageChannel delivers clones in later tasks, in order, once its port is started', async function () {
  const page = booted(`
    var got = [], ch = new MessageChannel(), data = { n: 1 };
    ch.port1.postMessage(data); data.n = 2; ch.port1.postMessage(data);
    ch.port2.addEventListener('message', function (e) { got.push('listener ' + e.data.n); });
    got.push('posted');
  `);
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')), ['posted'], 'a port with only a listener waits for start()');
  page.run('ch.port2.start()');
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')), ['posted', 'listener 1', 'listener 2']);
  page.run('ch.port1.onmessage = function (e) { got.push("back " + e.data); }; ch.port2.postMessage("x"); ch.port2.close(); ch.port2.postMessage("lost");');
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')).slice(3), ['back x']);
  assert.strictEqual(page.run('(function () { try { ch.port1.postMessage(function () {}); } catch (e) { return e.name; } })()'), 'DataCloneError');
});

test('BroadcastChannel reaches the other channels of its name, not itself', async function () {
  const page = booted(`
    var got = [], a = new BroadcastChannel('saves'), b = new BroadcastChannel('saves'), c = new BroadcastChannel('other');
    [a, b, c].forEach(function (ch, i) { ch.onmessage = function (e) { got.push(i + ':' + e.data.slot); }; });
    a.postMessage({ slot: 1 });
  `);
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')), ['1:1']);
  // A channel closed before its message's task gets nothing.
  page.run('a.postMessage({ slot: 2 }); b.close(); a.postMessage({ slot: 3 });');
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')), ['1:1']);
  page.run('var d = new BroadcastChannel("saves"); d.onmessage = function (e) { got.push("3:" + e.data.slot); }; a.postMessage({ slot: 4 });');
  await settle(page);
  assert.deepStrictEqual(plain(page.run('got')), ['1:1', '3:4']);
});
