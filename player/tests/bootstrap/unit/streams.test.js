// ReadableStream and a Response's body as one: what loaders that report a
// download's progress read (Emscripten's file packager reads
// response.body.getReader() to the end), with Chromium's answers for a body
// read twice, a locked stream, released readers and sources that pull,
// cancel and fail.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

const URL_BASE = 'http://127.0.0.1:8080';

function page(script, options) {
  const p = createPage(Object.assign({ files: { 'index.js': script } }, options));
  p.boot();
  return p;
}

async function frames(p, count) {
  for (let i = 0; i < count; i++) { p.frame(); await new Promise(setImmediate); }
}

// The file packager's loop: every chunk until done, then the bytes joined.
const READ_ALL = `
  function readAll(response, out) {
    var reader = response.body.getReader(), chunks = [];
    function next() {
      return reader.read().then(function (r) {
        if (r.done) { out.chunks = chunks.length; out.bytes = [].concat.apply([], chunks.map(function (c) { return Array.from(c); })); return; }
        if (!(r.value instanceof Uint8Array)) out.notBytes = true;
        chunks.push(r.value);
        return next();
      });
    }
    return next();
  }`;

test('an asset\'s body read through its stream to the end, and what the body says afterwards', async function () {
  const p = page(READ_ALL + `
    var out = {};
    fetch('game.data').then(function (response) {
      out.before = [response.bodyUsed, response.body instanceof ReadableStream, response.body === response.body, response.body.locked];
      return readAll(response, out).then(function () {
        out.after = [response.bodyUsed, response.body.locked];
        return response.arrayBuffer().catch(function (e) { out.again = e.constructor.name + ': ' + e.message; });
      });
    });
    fetch('game.data').then(function (response) {
      response.body.getReader();
      return response.arrayBuffer().catch(function (e) { out.locked = e.message; });
    });
    fetch('game.data').then(function (response) {
      return response.arrayBuffer().then(function () { out.readFirst = [response.bodyUsed, response.body.locked]; });
    });
    out.none = [new Response().body, new Response(null).body, new Request('a').body];`,
  { binaries: { 'game.data': [7, 0, 255, 1, 2] } });
  await frames(p, 6);
  assert.deepStrictEqual(plain(p.run('out')), {
    before: [false, true, true, false],
    chunks: 1, bytes: [7, 0, 255, 1, 2],
    after: [true, true],
    again: "TypeError: Failed to execute 'arrayBuffer' on 'Response': body stream is locked",
    locked: "Failed to execute 'arrayBuffer' on 'Response': body stream is locked",
    readFirst: [true, true],
    none: [null, null, null],
  });
});

test('a network body read through its stream once all of it has come', async function () {
  const p = page(READ_ALL + `
    var out = {};
    fetch('${URL_BASE}/pack.data').then(function (response) {
      out.status = response.status;
      return readAll(response, out);
    });`, { network: true });
  const id = plain(p.net.calls.filter(function (c) { return c[0] === 'netRequest'; }))[0][1];
  p.net.push('HEAD', id, 200, 0, URL_BASE + '/pack.data\ncontent-length: 4\n');
  await frames(p, 2);
  assert.strictEqual(p.run('out.bytes'), undefined, 'nothing is read before the body has come');
  p.net.push('DATA', id, 0, 0, '', Buffer.from([1, 2]));
  p.net.push('DATA', id, 0, 0, '', Buffer.from([3, 4]));
  p.net.push('DONE', id, 4);
  await frames(p, 3);
  assert.deepStrictEqual(plain(p.run('out')), { status: 200, chunks: 1, bytes: [1, 2, 3, 4] });
});

test('a stream made by script: its source\'s start, pull, cancel and error, its readers and iteration', async function () {
  const p = page(`
    var out = {};
    var pulls = 0;
    var counted = new ReadableStream({
      pull: function (controller) { pulls++; if (pulls > 3) controller.close(); else controller.enqueue(pulls); },
    });
    (async function () {
      var seen = [];
      for await (var chunk of counted) seen.push(chunk);
      out.iterated = seen;
      out.lockedAfter = counted.locked;
    })();
    var started = new ReadableStream({ start: function (c) { c.enqueue('a'); c.enqueue('b'); c.close(); } });
    var reader = started.getReader();
    try { started.getReader(); } catch (e) { out.second = e.constructor.name + ': ' + e.message; }
    function told(r) { return r.done + ' ' + r.value; }
    Promise.all([reader.read(), reader.read(), reader.read(), reader.closed]).then(function (r) { out.started = [told(r[0]), told(r[1]), told(r[2]), r[3] === undefined]; });
    var never = new ReadableStream({ cancel: function (why) { out.cancelledWith = why; } });
    var waiting = never.getReader();
    waiting.read().catch(function (e) { out.released = e.constructor.name + ': ' + e.message; });
    waiting.releaseLock();
    waiting.read().catch(function (e) { out.afterRelease = e.message; });
    never.cancel('enough').then(function (v) { out.cancelled = v === undefined; });
    var failing = new ReadableStream({ pull: function () { throw new RangeError('bad source'); } });
    failing.getReader().read().catch(function (e) { out.failed = e.constructor.name + ': ' + e.message; });
    try { new ReadableStream({}, { highWaterMark: -1 }); } catch (e) { out.mark = e.constructor.name; }
    try { new ReadableStream().getReader({ mode: 'byob' }); } catch (e) { out.byob = e.constructor.name + ': ' + e.message; }
    try { new ReadableStreamDefaultController(); } catch (e) { out.illegal = e.message; }
    var closing = new ReadableStream({ start: function (c) { c.close(); try { c.enqueue(1); } catch (e) { out.enqueueClosed = e.constructor.name; } } });
    closing.getReader().read().then(function (r) { out.closedRead = told(r); });`);
  await frames(p, 3);
  assert.deepStrictEqual(plain(p.run('out')), {
    iterated: [1, 2, 3], lockedAfter: false,
    second: "TypeError: Failed to execute 'getReader' on 'ReadableStream': ReadableStreamDefaultReader constructor can only accept " +
      'readable streams that are not yet locked to a reader',
    started: ['false a', 'false b', 'true undefined', true],
    released: 'TypeError: Releasing Default reader',
    afterRelease: "Failed to execute 'read' on 'ReadableStreamDefaultReader': This readable stream reader has been released and cannot be " +
      'used to read from its previous owner stream',
    cancelledWith: 'enough', cancelled: true,
    failed: 'RangeError: bad source',
    mark: 'RangeError', byob: "TypeError: Failed to execute 'getReader' on 'ReadableStream': Cannot use a BYOB reader with a non-byte stream",
    illegal: "Failed to construct 'ReadableStreamDefaultController': Illegal constructor",
    enqueueClosed: 'TypeError', closedRead: 'true undefined',
  });
});

test('a Response made of a stream, as three.js\'s loaders wrap a download to count its progress, reads as its chunks joined', async function () {
  const p = page(`
    var out = { progress: [] };
    fetch('model.bin').then(function (response) {
      var reader = response.body.getReader();
      var stream = new ReadableStream({
        start: function (controller) {
          (function readData() {
            reader.read().then(function (r) {
              if (r.done) { controller.close(); return; }
              out.progress.push(r.value.byteLength);
              controller.enqueue(r.value);
              controller.enqueue(new Uint8Array([9]));
              readData();
            });
          })();
        },
      });
      var wrapped = new Response(stream);
      out.same = wrapped.body === stream;
      return wrapped.arrayBuffer();
    }).then(function (buffer) { out.bytes = Array.from(new Uint8Array(buffer)); });
    var locked = new ReadableStream();
    locked.getReader();
    try { new Response(locked); } catch (e) { out.locked = e.message; }
    new Response(new ReadableStream({ start: function (c) { c.enqueue('text'); c.close(); } })).text()
      .catch(function (e) { out.notBytes = e.constructor.name + ': ' + e.message; });`,
  { binaries: { 'model.bin': [1, 2, 3] } });
  await frames(p, 4);
  assert.deepStrictEqual(plain(p.run('out')), {
    progress: [3], same: true, bytes: [1, 2, 3, 9],
    locked: "Failed to construct 'Response': Response body object should not be disturbed or locked",
    notBytes: 'TypeError: Failed to fetch',
  });
});
