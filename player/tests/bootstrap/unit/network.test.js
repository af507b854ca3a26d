// The page's network over a host that the test plays (fake-raw-api's
// options.network): what fetch, XMLHttpRequest and WebSocket ask of the host,
// and the events and states they make of the host's answers, in Chromium's
// order; limits, and a host without a network.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

const URL_BASE = 'http://127.0.0.1:8080';

function pageWith(code, options) {
  const p = createPage(Object.assign({ network: true, files: { 'index.js': code } }, options));
  p.boot();
  return p;
}

// Lets the page's promise reactions run (they are microtasks of node's loop here).
function settle() { return new Promise(function (resolve) { setImmediate(resolve); }); }

function requests(p) { return p.net.calls.filter(function (c) { return c[0] === 'netRequest'; }); }

test('XMLHttpRequest over the network: the request the host gets, and the events in Chromium\'s order', function () {
  const p = pageWith(`
    var seen = [];
    var x = new XMLHttpRequest();
    x.onreadystatechange = function () { seen.push('rs' + x.readyState); };
    for (const type of ['loadstart', 'progress', 'load', 'loadend', 'error', 'abort', 'timeout']) {
      x.addEventListener(type, function (e) { seen.push(type + ' ' + e.loaded + '/' + e.total + (e.lengthComputable ? '' : '?')); });
    }
    x.open('post', '${URL_BASE}/scores?x=1');
    x.setRequestHeader('X-Game', 'a');
    x.setRequestHeader('x-game', 'b');
    x.setRequestHeader('Cookie', 'not sent');
    x.send('{"score":1}');
  `);
  const sent = plain(requests(p));
  assert.strictEqual(sent.length, 1);
  const [, id, method, url, headers, body, timeout, most, follow] = sent[0];
  assert.deepStrictEqual([method, url, body, timeout, most, follow],
    ['POST', URL_BASE + '/scores?x=1', Array.from(Buffer.from('{"score":1}')), 60000, 256 * 1024 * 1024, true]);
  assert.deepStrictEqual(headers.split('\n').filter(Boolean).sort(),
    ['accept: */*', 'content-type: text/plain;charset=UTF-8', 'user-agent: ' + p.run('navigator.userAgent'), 'x-game: a, b']);
  assert.deepStrictEqual(plain(p.run('seen')), ['rs1', 'loadstart 0/0?']);
  p.net.push('HEAD', id, 201, 0, URL_BASE + '/scores?x=1\ncontent-type: application/json\ncontent-length: 7\nset-cookie: hidden\nx-b: 1\nx-b: 2\n');
  p.frame();
  assert.deepStrictEqual(plain(p.run('[x.readyState, x.status, x.statusText, x.responseText, x.getResponseHeader("X-B"), x.getResponseHeader("set-cookie"), x.getAllResponseHeaders()]')),
    [2, 201, 'Created', '', '1, 2', null, 'content-length: 7\r\ncontent-type: application/json\r\nx-b: 1, 2\r\n']);
  p.net.push('DATA', id, 0, 0, '', Buffer.from('{"a":'));
  p.frame();
  assert.strictEqual(p.run('x.responseText'), '{"a":');
  p.net.push('DATA', id, 0, 0, '', Buffer.from('1}'));
  p.net.push('DONE', id, 7);
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['rs1', 'loadstart 0/0?', 'rs2', 'rs3', 'progress 5/7', 'rs3', 'progress 7/7',
    'rs4', 'load 7/7', 'loadend 7/7']);
  assert.strictEqual(p.run('x.response'), '{"a":1}');
  assert.strictEqual(p.run('x.responseURL'), URL_BASE + '/scores?x=1');
});

test('XMLHttpRequest ends with error, abort or timeout as Chromium ends it, and stops the host\'s transfer', function () {
  const p = pageWith(`
    var seen = {};
    function watch(name, x) {
      seen[name] = [];
      x.onreadystatechange = function () { seen[name].push('rs' + x.readyState); };
      for (const type of ['load', 'error', 'abort', 'timeout', 'loadend']) x.addEventListener(type, function () { seen[name].push(type); });
      x.upload.addEventListener('error', function () { seen[name].push('upload error'); });
      x.upload.addEventListener('loadend', function () { seen[name].push('upload loadend'); });
      return x;
    }
    var failing = watch('failing', new XMLHttpRequest()); failing.open('POST', '${URL_BASE}/a'); failing.send('body');
    var aborted = watch('aborted', new XMLHttpRequest()); aborted.open('GET', '${URL_BASE}/b'); aborted.send();
    var late = watch('late', new XMLHttpRequest()); late.open('GET', '${URL_BASE}/c'); late.timeout = 500; late.send();
  `);
  const [failing, aborted, late] = plain(requests(p)).map(function (c) { return c[1]; });
  p.net.push('FAIL', failing, 1, 0, 'cannot connect to 127.0.0.1:8080 (connection refused)');
  p.net.push('HEAD', aborted, 200, 0, URL_BASE + '/b\n');
  p.net.push('DATA', aborted, 0, 0, '', Buffer.from('part'));
  p.frame();
  p.run('aborted.abort()');
  p.frame(600);
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), {
    failing: ['rs1', 'rs4', 'upload error', 'upload loadend', 'error', 'loadend'],
    aborted: ['rs1', 'rs2', 'rs3', 'rs4', 'abort', 'loadend'],
    late: ['rs1', 'rs4', 'timeout', 'loadend'],
  });
  assert.deepStrictEqual(plain(p.run('[failing.status, failing.readyState, aborted.readyState, aborted.status, late.status]')), [0, 4, 0, 0, 0]);
  const cancels = p.net.calls.filter(function (c) { return c[0] === 'netCancel'; }).map(function (c) { return c[1]; });
  assert.deepStrictEqual(cancels.sort(), [aborted, late].sort());
  assert.ok(p.log.some(function (line) { return line === 'vornix.js: XMLHttpRequest POST ' + URL_BASE + '/a failed (network): cannot connect to 127.0.0.1:8080 (connection refused)'; }), p.log.join('\n'));
  // Events of a transfer the page gave up come to nothing.
  p.net.push('DONE', aborted, 4);
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen.aborted')), ['rs1', 'rs2', 'rs3', 'rs4', 'abort', 'loadend']);
});

test('fetch: bodies and their content types, the head settles it, the body follows, and a cut body rejects', async function () {
  const p = pageWith(`
    var out = {};
    var form = new FormData(); form.append('name', 'ada');
    var bodies = [['text', 'hi'], ['json', JSON.stringify({ a: 1 })], ['params', new URLSearchParams({ q: 'a b' })],
      ['blob', new Blob(['xy'], { type: 'image/png' })], ['bytes', new Uint16Array([258])], ['form', form]];
    for (const [name, body] of bodies) fetch('http://bodies.example/' + name, { method: 'PUT', body: body });
    var answered = fetch('${URL_BASE}/answer').then(function (r) {
      out.head = [r.status, r.ok, r.statusText, r.url, r.redirected, r.type, r.headers.get('content-type')];
      return r.json();
    }).then(function (j) { out.json = j; });
    var cut = fetch('${URL_BASE}/cut').then(function (r) { out.cutHead = r.status; return r.text(); }).catch(function (e) { out.cut = String(e); });
    try { fetch('${URL_BASE}/x', { method: 'GET', body: 'no' }).catch(function (e) { out.getBody = String(e); }); } catch (e) { out.getBody = 'threw'; }
    fetch('${URL_BASE}/x', { method: 'TRACE' }).catch(function (e) { out.trace = String(e); });
  `);
  const sent = plain(requests(p));
  const byPath = {};
  for (const c of sent) byPath[c[3].replace(/^http:\/\/[^/]*\//, '')] = c;
  const typeOf = function (name) { return (byPath[name][4].split('\n').find(function (l) { return l.startsWith('content-type: '); }) || '').slice(14); };
  assert.strictEqual(typeOf('text'), 'text/plain;charset=UTF-8');
  assert.strictEqual(typeOf('params'), 'application/x-www-form-urlencoded;charset=UTF-8');
  assert.deepStrictEqual(Buffer.from(byPath.params[5]).toString(), 'q=a+b');
  assert.strictEqual(typeOf('blob'), 'image/png');
  assert.strictEqual(typeOf('bytes'), '');
  assert.deepStrictEqual(byPath.bytes[5], [2, 1]);
  assert.match(typeOf('form'), /^multipart\/form-data; boundary=----VornixFormBoundary[A-Za-z0-9]{16}$/);
  const boundary = typeOf('form').split('boundary=')[1];
  assert.strictEqual(Buffer.from(byPath.form[5]).toString(),
    '--' + boundary + '\r\nContent-Disposition: form-data; name="name"\r\n\r\nada\r\n--' + boundary + '--\r\n');
  p.net.push('HEAD', byPath.answer[1], 404, 2, URL_BASE + '/moved\ncontent-type: application/json\n');
  p.net.push('HEAD', byPath.cut[1], 200, 0, URL_BASE + '/cut\n');
  p.frame();
  await settle();
  assert.deepStrictEqual(plain(p.run('out.head')), [404, false, 'Not Found', URL_BASE + '/moved', true, 'cors', 'application/json']);
  assert.strictEqual(p.run('out.json'), undefined);
  p.net.push('DATA', byPath.answer[1], 0, 0, '', Buffer.from('{"n":'));
  p.net.push('DATA', byPath.answer[1], 0, 0, '', Buffer.from('5}'));
  p.net.push('DONE', byPath.answer[1], 6);
  p.net.push('DATA', byPath.cut[1], 0, 0, '', Buffer.from('part'));
  p.net.push('FAIL', byPath.cut[1], 1, 0, 'the connection ended before the response did (4 bytes came): closed');
  p.frame();
  await settle();
  assert.deepStrictEqual(plain(p.run('out')), { head: [404, false, 'Not Found', URL_BASE + '/moved', true, 'cors', 'application/json'],
    json: { n: 5 }, cutHead: 200, cut: 'TypeError: network error',
    getBody: "TypeError: Failed to construct 'Request': Request with GET/HEAD method cannot have body.",
    trace: "TypeError: Failed to construct 'Request': 'TRACE' HTTP method is unsupported." });
});

test('fetch waits its turn past 6 requests to one host and 32 in all; an abort rejects and frees the slot', async function () {
  const p = pageWith(`
    var out = [];
    var controller = new AbortController();
    for (let i = 0; i < 8; i++) fetch('${URL_BASE}/n' + i, i === 7 ? { signal: controller.signal } : undefined)
      .then(function (r) { out.push(i + ' ' + r.status); }, function (e) { out.push(i + ' ' + e.name + ' ' + (e instanceof DOMException)); });
    for (let i = 0; i < 40; i++) fetch('http://host' + i + '.example/');
  `);
  const first = plain(requests(p));
  assert.deepStrictEqual(first.filter(function (c) { return c[3].startsWith(URL_BASE); }).map(function (c) { return c[3]; }),
    [0, 1, 2, 3, 4, 5].map(function (i) { return URL_BASE + '/n' + i; }));
  assert.strictEqual(first.length, 32);
  // The aborted one leaves the queue without reaching the host.
  p.run('controller.abort()');
  p.net.push('HEAD', first[0][1], 200, 0, URL_BASE + '/n0\n');
  p.net.push('DONE', first[0][1], 0);
  p.frame();
  await settle();
  const next = plain(requests(p)).slice(32);
  assert.deepStrictEqual(next.map(function (c) { return c[3]; }), [URL_BASE + '/n6']);
  assert.deepStrictEqual(plain(p.run('out')).sort(), ['0 200', '7 AbortError true']);
  assert.ok(!p.net.calls.some(function (c) { return c[0] === 'netCancel'; }), 'a request still waiting needs no cancel');
});

test('WebSocket: the host\'s socket, its states, bufferedAmount, messages by binaryType, and clean and failed closes', async function () {
  const p = pageWith(`
    var seen = [];
    var ws = new WebSocket('http://127.0.0.1:8080/play?room=1', ['chat', 'v2']);
    ws.binaryType = 'arraybuffer';
    ws.onopen = function () { seen.push('open ' + ws.readyState + ' ' + ws.protocol); };
    ws.onmessage = function (e) { seen.push(typeof e.data === 'string' ? 'text ' + e.data + ' ' + e.origin : 'bytes ' + new Uint8Array(e.data).join(',')); };
    ws.onerror = function () { seen.push('error ' + ws.readyState); };
    ws.onclose = function (e) { seen.push('close ' + e.code + ' ' + e.reason + ' ' + e.wasClean + ' ' + ws.readyState); };
    var other = new WebSocket('ws://127.0.0.1:8080/other');
    other.onerror = function () { seen.push('other error'); };
    other.onclose = function (e) { seen.push('other close ' + e.code + ' ' + e.wasClean); };
    var wrong = new WebSocket('ws://127.0.0.1:8080/', 'chat');
    wrong.onclose = function (e) { seen.push('wrong close ' + e.code); };
  `);
  const opens = plain(p.net.calls.filter(function (c) { return c[0] === 'netSocketOpen'; }));
  assert.deepStrictEqual(opens.map(function (c) { return [c[2], c[3]]; }),
    [['ws://127.0.0.1:8080/play?room=1', 'chat,v2'], ['ws://127.0.0.1:8080/other', ''], ['ws://127.0.0.1:8080/', 'chat']]);
  const [ws, other, wrong] = opens.map(function (c) { return c[1]; });
  assert.strictEqual(p.run('ws.readyState'), 0);
  p.net.push('SOCKET_OPEN', ws, 0, 0, 'v2');
  p.net.push('SOCKET_OPEN', wrong, 0, 0, '');
  p.frame();
  p.run("ws.send('héllo'); ws.send(new Uint8Array([1, 2]).subarray(1)); seen.push('buffered ' + ws.bufferedAmount)");
  assert.deepStrictEqual(plain(p.net.calls.filter(function (c) { return c[0] === 'netSocketSend'; })),
    [['netSocketSend', ws, Array.from(Buffer.from('héllo')), true], ['netSocketSend', ws, [2], false]]);
  p.net.push('SOCKET_SENT', ws, 6);
  p.net.push('SOCKET_MESSAGE', ws, 1, 0, '', Buffer.from('hi ✓'));
  p.net.push('SOCKET_MESSAGE', ws, 0, 0, '', Buffer.from([9, 8]));
  p.net.push('SOCKET_CLOSED', other, 1006, 0, 'cannot open a WebSocket to 127.0.0.1:8080: connection refused');
  p.frame();
  p.run("seen.push('buffered ' + ws.bufferedAmount); ws.close(4000, 'bye'); seen.push('closing ' + ws.readyState)");
  assert.deepStrictEqual(plain(p.net.calls.filter(function (c) { return c[0] === 'netSocketClose'; })), [['netSocketClose', ws, 4000, 'bye']]);
  p.net.push('SOCKET_CLOSED', ws, 4000, 1, 'bye');
  p.frame();
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['open 1 v2', 'wrong close 1006', 'buffered 7', 'text hi ✓ ws://127.0.0.1:8080', 'bytes 9,8',
    'other error', 'other close 1006 false', 'buffered 1', 'closing 2', 'close 4000 bye true 3']);
  assert.ok(p.net.calls.some(function (c) { return c[0] === 'netCancel' && c[1] === wrong; }), 'a socket without the protocol asked for is dropped');
  assert.ok(p.log.some(function (l) { return l.startsWith("vornix.js: WebSocket connection to 'ws://127.0.0.1:8080/other' failed: cannot open"); }), p.log.join('\n'));
});

test('navigator.onLine and the online and offline events follow the host', function () {
  const p = pageWith(`
    var events = [];
    window.addEventListener('online', function () { events.push('online ' + navigator.onLine); });
    window.onoffline = function () { events.push('offline ' + navigator.onLine); };
  `);
  assert.strictEqual(p.run('navigator.onLine'), true);
  p.net.push('OFFLINE', 0);
  p.frame();
  p.net.push('OFFLINE', 0);
  p.net.push('ONLINE', 0);
  p.frame();
  assert.deepStrictEqual(plain(p.run('events')), ['offline false', 'online true']);
  // A host that starts offline says so at the first read.
  const offline = createPage({ network: true, files: { 'index.js': '' } });
  offline.net.setOnline(false);
  offline.boot();
  assert.strictEqual(offline.run('navigator.onLine'), false);
});

test('a host without the network: onLine is false, requests and sockets fail, and the console says why once', async function () {
  const p = createPage({ files: { 'index.js': `
    var out = [];
    fetch('${URL_BASE}/a').catch(function (e) { out.push('fetch ' + e); });
    fetch('${URL_BASE}/b').catch(function (e) { out.push('fetch ' + e); });
    var x = new XMLHttpRequest(); x.open('GET', '${URL_BASE}/c'); x.onerror = function () { out.push('xhr error ' + x.status); }; x.send();
    var ws = new WebSocket('ws://127.0.0.1:8080/'); ws.onclose = function (e) { out.push('ws close ' + e.code); };
    out.push('onLine ' + navigator.onLine);
  ` } });
  p.boot();
  p.frame();
  await settle();
  assert.deepStrictEqual(plain(p.run('out')).sort(), ['fetch TypeError: Failed to fetch', 'fetch TypeError: Failed to fetch',
    'onLine false', 'ws close 1006', 'xhr error 0'].sort());
  const said = p.log.filter(function (l) { return /host has no network/.test(l); });
  assert.deepStrictEqual(said, ["vornix.js: GET " + URL_BASE + "/a fails: this app's host has no network (its VornixUtils lacks the net* methods)"]);
});

test('the game\'s own files still load as assets, and no asset request reaches the network', async function () {
  const p = createPage({ network: true, files: { 'data/level.json': '{"name": "cave"}', 'index.js': `
    var out = [];
    fetch('data/level.json').then(function (r) { return r.json(); }).then(function (j) { out.push('fetch ' + j.name); });
    fetch('http://localhost/data/level.json').then(function (r) { return r.text(); }).then(function (t) { out.push('origin ' + t.length); });
    var x = new XMLHttpRequest(); x.open('GET', 'data/level.json', false); x.send(); out.push('sync ' + x.status + ' ' + x.responseText);
  ` } });
  p.boot();
  p.frame();
  await settle();
  assert.deepStrictEqual(plain(p.run('out')).sort(), ['fetch cave', 'origin 16', 'sync 200 {"name": "cave"}'].sort());
  assert.deepStrictEqual(plain(requests(p)), []);
});

test('navigator.sendBeacon posts to the network without waiting, and refuses what it cannot send', function () {
  const p = pageWith(`
    var answers = [navigator.sendBeacon('${URL_BASE}/beacon', 'event=start'), navigator.sendBeacon('stats.txt', 'x'),
      navigator.sendBeacon('${URL_BASE}/big', new Uint8Array(65537)), navigator.sendBeacon('${URL_BASE}/empty')];
  `);
  assert.deepStrictEqual(plain(p.run('answers')), [true, false, false, true]);
  const sent = plain(requests(p)).map(function (c) { return [c[2], c[3], c[5] && Buffer.from(c[5]).toString()]; });
  assert.deepStrictEqual(sent, [['POST', URL_BASE + '/beacon', 'event=start'], ['POST', URL_BASE + '/empty', null]]);
  const offline = createPage({ files: { 'index.js': '' } });
  offline.boot();
  assert.strictEqual(offline.run("navigator.sendBeacon('" + URL_BASE + "/beacon', 'x')"), false);
});

test('XMLHttpRequest reads bytes through responseText with the charset x-user-defined, as old loaders do', function () {
  const p = pageWith(`
    var x = new XMLHttpRequest();
    x.open('GET', '${URL_BASE}/bytes');
    x.overrideMimeType('text/plain; charset=x-user-defined');
    x.send();
    var y = new XMLHttpRequest();
    y.open('GET', '${URL_BASE}/text');
    y.send();
  `);
  const [x, y] = plain(requests(p)).map(function (c) { return c[1]; });
  p.net.push('HEAD', x, 200, 0, URL_BASE + '/bytes\ncontent-type: application/octet-stream\n');
  p.net.push('DATA', x, 0, 0, '', Buffer.from([0, 65, 127, 128, 200, 255]));
  p.net.push('DONE', x, 6);
  p.net.push('HEAD', y, 200, 0, URL_BASE + '/text\ncontent-type: text/plain\n');
  p.net.push('DATA', y, 0, 0, '', Buffer.from('é', 'utf8'));
  p.net.push('DONE', y, 2);
  p.frame();
  assert.deepStrictEqual(plain(p.run('Array.from(x.responseText, function (c) { return c.charCodeAt(0) & 0xff; })')), [0, 65, 127, 128, 200, 255]);
  assert.deepStrictEqual(plain(p.run('Array.from(x.responseText, function (c) { return c.charCodeAt(0); })')), [0, 65, 127, 0xf780, 0xf7c8, 0xf7ff]);
  assert.strictEqual(p.run('y.responseText'), 'é');
});

test('IPv6 loopback addresses reach the host whole, for requests and sockets', function () {
  const p = pageWith(`
    fetch('http://[::1]:8080/scores.json?a=1');
    var ws = new WebSocket('ws://[::1]:9090/play');
    var parsed = new URL('http://[::1]:8080/x');
    var parts = [parsed.hostname, parsed.port, parsed.host, parsed.pathname];
  `);
  assert.deepStrictEqual(plain(requests(p)).map(function (c) { return c[3]; }), ['http://[::1]:8080/scores.json?a=1']);
  assert.deepStrictEqual(plain(p.net.calls.filter(function (c) { return c[0] === 'netSocketOpen'; })).map(function (c) { return c[2]; }),
    ['ws://[::1]:9090/play']);
  assert.deepStrictEqual(plain(p.run('parts')), ['[::1]', '8080', '[::1]:8080', '/x']);
});
