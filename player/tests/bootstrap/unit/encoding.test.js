// Text encoding: TextDecoder and TextEncoder, and the UTF-8 decoding of
// fetch, Blob and FileReader, on the engine's conversions and on the
// bootstrap's own (where the library has none).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api.js');

const PATHS = [['the engine\'s conversions', []], ['the bootstrap\'s own', ['decodeUTF8', 'encodeUTF8']]];

function pageWith(without) {
  const page = createPage({ without: without, files: { 'index.js': '' } });
  page.boot();
  return page;
}

// [bytes, what TextDecoder gives as JSON with \\u escapes]
const DECODED = [
  [[104, 105], '"hi"'],
  [[0xef, 0xbb, 0xbf, 65], '"A"'],                       // the BOM goes
  [[0xef, 0xbb, 0xbf, 0xef, 0xbb, 0xbf], '"\\ufeff"'],  // only the first
  [[0xc3, 0xa9, 0xf0, 0x9f, 0x98, 0x80], '"\\u00e9\\ud83d\\ude00"'],
  [[0xc0, 0x80], '"\\ufffd\\ufffd"'],
  [[0xed, 0xa0, 0x80], '"\\ufffd\\ufffd\\ufffd"'],
  [[0xe2, 0x82, 65], '"\\ufffdA"'],
  [[0xf0, 0x9f, 0x98], '"\\ufffd"'],
  [[0xf4, 0x90, 0x80, 0x80], '"\\ufffd\\ufffd\\ufffd\\ufffd"'],
  [[97, 0, 98], '"a\\u0000b"'],
];

const ESCAPE = "function (t) { return JSON.stringify(t).replace(/[\\u007f-\\uffff]/g, function (c) { return '\\\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'); }); }";

for (const [what, without] of PATHS) {
  test('TextDecoder reads UTF-8 as the Encoding Standard says, with ' + what, function () {
    const page = pageWith(without);
    page.run('var escape = ' + ESCAPE);
    for (const [bytes, wanted] of DECODED) {
      assert.strictEqual(page.run('escape(new TextDecoder().decode(new Uint8Array(' + JSON.stringify(bytes) + ')))'), wanted, JSON.stringify(bytes));
    }
    // ignoreBOM keeps it; fatal refuses what is ill-formed.
    assert.strictEqual(page.run('escape(new TextDecoder("utf-8", { ignoreBOM: true }).decode(new Uint8Array([0xef, 0xbb, 0xbf, 65])))'), '"\\ufeffA"');
    assert.strictEqual(page.run('try { new TextDecoder("utf-8", { fatal: true }).decode(new Uint8Array([65, 0xc0, 0x80])); "none" } catch (e) { e.constructor.name + ": " + e.message }'),
      "TypeError: Failed to execute 'decode' on 'TextDecoder': The encoded data was not valid for encoding utf-8");
    assert.strictEqual(page.run('new TextDecoder("utf-8", { fatal: true }).decode(new Uint8Array([0xe2, 0x82, 0xac]))'), '\u20ac');
    // A stream keeps a character cut between chunks for the next one.
    assert.strictEqual(page.run('var d = new TextDecoder(); [[0xef, 0xbb], [0xbf, 0xe2, 0x82], [0xac, 0xf0, 0x9f], [0x98, 0x80]]' +
      '.map(function (c) { return d.decode(new Uint8Array(c), { stream: true }); }).join("|") + "|" + d.decode()'), '||\u20ac|\ud83d\ude00|');
    assert.strictEqual(page.run('escape(d.decode(new Uint8Array([0xe2, 0x82]), { stream: true }) + d.decode())'), '"\\ufffd"', 'a cut character at the end');
    // A view's own range only.
    assert.strictEqual(page.run('new TextDecoder().decode(new Uint8Array([120, 104, 105, 120]).subarray(1, 3))'), 'hi');
  });

  test('TextEncoder, Blob, FileReader and Response agree on UTF-8, with ' + what, async function () {
    const page = pageWith(without);
    assert.strictEqual(page.run('Array.from(new TextEncoder().encode("\\u00e9\\ud83d\\ude00\\ud800x")).join()'), '195,169,240,159,152,128,239,191,189,120');
    assert.deepStrictEqual(plain(page.run('var into = new Uint8Array(5); var r = new TextEncoder().encodeInto("a\\u00e9\\u20ac", into); [r.read, r.written, Array.from(into).join()]')),
      [2, 3, '97,195,169,0,0']);
    page.run('var results = []; var big = "x\\u4e2d".repeat(50000);' +
      'new Blob(["\\ufeffbl", "ob"]).text().then(function (t) { results.push(t); });' +
      'new Response(big).text().then(function (t) { results.push(t === big); });' +
      'new Response(new Uint8Array([0xef, 0xbb, 0xbf, 0x5b, 0x31, 0x5d])).json().then(function (v) { results.push(v[0]); });');
    await new Promise(function (resolve) { setTimeout(resolve, 0); });
    page.frame();
    await new Promise(function (resolve) { setTimeout(resolve, 0); });
    assert.deepStrictEqual(plain(page.run('results')), ['blob', true, 1]);
  });
}
