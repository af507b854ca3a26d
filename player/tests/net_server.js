// The loopback servers of the network tests: HTTP with the answers a game
// meets (JSON, an echo, bytes, errors, redirects, a cut, a slow and a huge
// answer), a WebSocket echo and a socket that drops, and HTTPS with a
// certificate nobody trusts. Listens on 127.0.0.1 (and the same HTTP answers
// on ::1 where the machine has it), on ports the system picks, prints
// "ready HTTP_PORT HTTPS_PORT REFUSED_PORT IPV6_PORT" (IPV6_PORT 0 without
// ::1) and ends by itself after --life seconds (default 90), or at SIGTERM.
//
//   node net_server.js [--pfx FILE --passphrase TEXT] [--life SECONDS]
'use strict';

const http = require('http');
const https = require('https');
const net = require('net');
const crypto = require('crypto');
const fs = require('fs');

const args = process.argv.slice(2);
const option = function (name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const life = Number(option('--life', '90')) * 1000;

// Every socket, so that the end is prompt even with requests held open.
const sockets = new Set();
const track = function (server) {
  server.on('connection', function (socket) {
    sockets.add(socket);
    socket.on('close', function () { sockets.delete(socket); });
  });
  return server;
};

function answer(request, response) {
  const url = new URL(request.url, 'http://127.0.0.1');
  const chunks = [];
  request.on('data', function (c) { chunks.push(c); });
  request.on('end', function () {
    const body = Buffer.concat(chunks);
    const route = url.pathname;
    if (route === '/scores.json') {
      response.writeHead(200, { 'content-type': 'application/json', 'x-served-by': 'loopback' });
      response.end(JSON.stringify({ scores: [{ name: 'ada', points: 120 }, { name: 'bob', points: 95 }] }));
    } else if (route === '/echo') {
      // What the request was: method, headers and body (as text and as bytes).
      response.writeHead(200, { 'content-type': 'application/json' });
      response.end(JSON.stringify({ method: request.method, headers: request.headers, body: body.toString('utf8'),
        bytes: Array.from(body), query: url.search }));
    } else if (route === '/bytes') {
      const bytes = Buffer.alloc(256);
      for (let i = 0; i < 256; i++) bytes[i] = i;
      response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': 256 });
      response.end(bytes);
    } else if (route.startsWith('/status/')) {
      const status = Number(route.slice(8));
      response.writeHead(status, { 'content-type': 'text/plain' });
      response.end('status ' + status);
    } else if (route === '/redirect') {
      response.writeHead(302, { location: '/scores.json' });
      response.end();
    } else if (route === '/see-other') {
      response.writeHead(303, { location: '/echo?after=303' });
      response.end();
    } else if (route === '/redirect-away') {
      // Off the network: no host follows this.
      response.writeHead(302, { location: 'file:///etc/hostname' });
      response.end();
    } else if (route === '/redirect-loop') {
      response.writeHead(302, { location: '/redirect-loop?n=' + (Number(url.searchParams.get('n') || 0) + 1) });
      response.end();
    } else if (route === '/cut') {
      // Announces 100000 bytes, sends 1000 and closes.
      response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': 100000 });
      response.write(Buffer.alloc(1000, 7));
      setTimeout(function () { request.socket.destroy(); }, 50);
    } else if (route === '/slow') {
      // The head at once, then nothing until the client gives up.
      response.writeHead(200, { 'content-type': 'text/plain' });
      response.write('a little');
    } else if (route === '/hang') {
      // No answer at all.
    } else if (route === '/huge-announced') {
      // 2 GiB announced; never sent.
      response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': String(2 * 1024 * 1024 * 1024) });
      response.write(Buffer.alloc(65536));
    } else if (route === '/huge') {
      // An answer with no length that does not end: at most 300 MiB go,
      // fast, until the client stops reading.
      response.writeHead(200, { 'content-type': 'application/octet-stream' });
      const block = Buffer.alloc(1 << 20, 1);
      let sent = 0;
      const more = function () {
        while (sent < 300) {
          sent++;
          if (!response.write(block)) { response.once('drain', more); return; }
        }
        response.end();
      };
      request.socket.on('close', function () { sent = 300; });
      more();
    } else if (route === '/progress') {
      // 4 pieces of 1000 bytes, 50 ms apart, with a length.
      response.writeHead(200, { 'content-type': 'text/plain', 'content-length': 4000 });
      let pieces = 0;
      const next = function () {
        response.write(Buffer.alloc(1000, 0x61));
        if (++pieces < 4) setTimeout(next, 50); else response.end();
      };
      next();
    } else {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('no route ' + route);
    }
  });
}

// ----- WebSocket (RFC 6455): enough for an echo, a drop and a clean close.

function frame(opcode, payload) {
  const length = payload.length;
  const head = length < 126 ? Buffer.from([0x80 | opcode, length])
    : length < 65536 ? Buffer.from([0x80 | opcode, 126, length >> 8, length & 255])
      : Buffer.concat([Buffer.from([0x80 | opcode, 127, 0, 0, 0, 0]), Buffer.from([length >>> 24, (length >> 16) & 255, (length >> 8) & 255, length & 255])]);
  return Buffer.concat([head, payload]);
}

function upgrade(request, socket) {
  const url = new URL(request.url, 'http://127.0.0.1');
  const key = request.headers['sec-websocket-key'];
  if (!key) { socket.destroy(); return; }
  const accept = crypto.createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
  const offered = String(request.headers['sec-websocket-protocol'] || '').split(',').map(function (p) { return p.trim(); }).filter(Boolean);
  const chosen = url.pathname === '/ws-no-protocol' ? null : offered.find(function (p) { return p === 'chat.v2' || p === 'chat'; });
  socket.write('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n' +
    'Sec-WebSocket-Accept: ' + accept + '\r\n' + (chosen ? 'Sec-WebSocket-Protocol: ' + chosen + '\r\n' : '') + '\r\n');
  if (url.pathname === '/ws-drop') {
    // Open, one message, then the connection goes without a close.
    socket.write(frame(1, Buffer.from('going away')));
    setTimeout(function () { socket.destroy(); }, 100);
    return;
  }
  if (url.pathname === '/ws-server-close') {
    socket.write(frame(8, Buffer.concat([Buffer.from([0x0f, 0xa1]), Buffer.from('server says bye')])));
  }
  let pending = Buffer.alloc(0);
  let message = [];
  let messageOpcode = 0;
  socket.on('data', function (data) {
    pending = Buffer.concat([pending, data]);
    while (pending.length >= 2) {
      const fin = (pending[0] & 0x80) !== 0;
      const opcode = pending[0] & 0x0f;
      let length = pending[1] & 0x7f;
      let at = 2;
      if (length === 126) { if (pending.length < 4) return; length = pending.readUInt16BE(2); at = 4; }
      else if (length === 127) { if (pending.length < 10) return; length = Number(pending.readBigUInt64BE(2)); at = 10; }
      const masked = (pending[1] & 0x80) !== 0;
      const mask = masked ? pending.subarray(at, at + 4) : null;
      if (masked) at += 4;
      if (pending.length < at + length) return;
      const payload = Buffer.from(pending.subarray(at, at + length));
      if (mask) for (let i = 0; i < payload.length; i++) payload[i] ^= mask[i & 3];
      pending = pending.subarray(at + length);
      if (opcode === 8) {
        // The client's close: answered with its own code and reason, then the end.
        socket.write(frame(8, payload));
        socket.end();
        return;
      }
      if (opcode === 9) { socket.write(frame(10, payload)); continue; }
      if (opcode === 10) continue;
      if (opcode !== 0) messageOpcode = opcode;
      message.push(payload);
      if (fin) {
        socket.write(frame(messageOpcode, Buffer.concat(message)));
        message = [];
      }
    }
  });
  socket.on('error', function () {});
}

const plain = track(http.createServer(answer));
plain.on('upgrade', upgrade);
const servers = [plain];
let secure = null;
if (option('--pfx', null)) {
  secure = track(https.createServer({ pfx: fs.readFileSync(option('--pfx')), passphrase: option('--passphrase', '') }, answer));
  servers.push(secure);
}

// A port that refuses: taken, then let go, so nothing listens there.
const probe = net.createServer();
probe.listen(0, '127.0.0.1', function () {
  const refusedPort = probe.address().port;
  probe.close(function () {
    plain.listen(0, '127.0.0.1', function () {
      const v6 = track(http.createServer(answer));
      v6.on('upgrade', upgrade);
      const done = function (v6Port) {
        process.stdout.write('ready ' + plain.address().port + ' ' + (secure ? secure.address().port : 0) + ' ' + refusedPort +
          ' ' + v6Port + '\n');
      };
      const withV6 = function () {
        v6.once('error', function () { done(0); });
        v6.listen(0, '::1', function () { servers.push(v6); done(v6.address().port); });
      };
      if (secure) secure.listen(0, '127.0.0.1', withV6); else withV6();
    });
  });
});

function end() {
  for (const socket of sockets) socket.destroy();
  for (const server of servers) server.close();
  process.exit(0);
}
setTimeout(end, life);
process.on('SIGTERM', end);
