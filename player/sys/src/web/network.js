// ---------------------------------------------------------------------------
// The network the host carries (_utils.net*): requests and sockets by id,
// the host's event batches handed to each, and the limits that keep a bad
// server from taking the game down. fetch, XMLHttpRequest and WebSocket are
// built on it.
//
// The host does the I/O on threads of its own; what it finished comes back
// in a batch that the page takes once a frame (takeNetworkEvents), so every
// callback runs on the game's thread, as a task of the frame.

import { rawLog, rawUtils } from '../core/raw.js';
import { resolveURL } from './assets.js';
import { URL, URLSearchParams } from './url.js';
import { queueTask } from './timers.js';
import { utf8Decode, utf8Encode } from './encoding.js';
import { invokeEach } from '../page/errors.js';
import { setHostOnline } from './online.js';
import { domTypeError } from '../core/errors.js';
import { FormData, multipartBody } from './formdata.js';
import { Blob } from './binary.js';

const NET_EVENT = { HEAD: 1, DATA: 2, DONE: 3, FAIL: 4, SOCKET_OPEN: 5, SOCKET_MESSAGE: 6, SOCKET_SENT: 7,
  SOCKET_CLOSED: 8, ONLINE: 9, OFFLINE: 10 };
const NET_FAILURE_NAMES = { 1: 'network', 2: 'timeout', 3: 'tls', 4: 'too-large', 5: 'redirect', 6: 'refused' };

// A response body larger than this fails: more would not fit the script's
// memory (and a text of it, the engine's longest string).
const MOST_RESPONSE_BYTES = 256 * 1024 * 1024;
// The host gives up on a server that sends nothing for this long.
const NETWORK_IDLE_TIMEOUT_MS = 60000;
// Requests in flight, to one host and in all; more wait their turn.
const MOST_REQUESTS_PER_HOST = 6;
const MOST_REQUESTS = 32;
const MOST_SOCKETS = 32;

let netIdCounter = 0;
// What each id in flight is told: an object with methods per event.
const netHandlers = new Map();
// Requests waiting for a free slot, oldest first.
const queuedRequests = [];
const requestsPerHost = new Map();
let requestsInFlight = 0;
let hostHasNoNetworkSaid = false;

function nextNetId() {
  netIdCounter = netIdCounter >= 0x7fffffff ? 1 : netIdCounter + 1;
  return netIdCounter;
}

// Whether the host carries the network at all (an app's host may not).
function hostHasNetwork() {
  return typeof rawUtils.netRequest === 'function' && typeof rawUtils.netOnline === 'function' &&
    rawUtils.netOnline() !== undefined;
}

// Said once: the page cannot reach the network in this app.
function sayNoNetwork(what) {
  if (hostHasNoNetworkSaid) return;
  hostHasNoNetworkSaid = true;
  rawLog('vornix.js: ' + what + ' fails: this app\'s host has no network (its VornixUtils lacks the net* methods)');
}

// Whether a URL goes to the network rather than to the game's own files:
// absolute http: and https: URLs on another origin than the page's.
function isNetworkURL(url) {
  const text = String(url).trim();
  if (!/^https?:\/\//i.test(text) && text.indexOf('//') !== 0) return false;
  return resolveURL(text) === null;
}

function networkURLOf(url) {
  const text = String(url).trim();
  return new URL(text.indexOf('//') === 0 ? 'http:' + text : text).href;
}

// Requests: start(request) with { method, url, headers (text), body (bytes
// or null), follow, handler }; the handler gets head(status, redirects, url,
// headers), data(bytes), done(), fail(reason, message). The id is the
// request's, for cancelRequest.
function startRequest(request) {
  request.id = nextNetId();
  request.host = (/^[a-z]+:\/\/([^\/?#]*)/i.exec(request.url) || ['', ''])[1].toLowerCase();
  request.handler.request = request;
  netHandlers.set(request.id, request.handler);
  if (requestsInFlight >= MOST_REQUESTS || (requestsPerHost.get(request.host) || 0) >= MOST_REQUESTS_PER_HOST) {
    queuedRequests.push(request);
  } else {
    sendRequest(request);
  }
  return request.id;
}

function sendRequest(request) {
  request.sent = true;
  requestsInFlight++;
  requestsPerHost.set(request.host, (requestsPerHost.get(request.host) || 0) + 1);
  let taken = false;
  if (hostHasNetwork()) {
    taken = rawUtils.netRequest(request.id, request.method, request.url, request.headers, request.body,
      NETWORK_IDLE_TIMEOUT_MS, MOST_RESPONSE_BYTES, request.follow) === true;
    if (!taken) failLater(request.id, 6, 'the host took no more requests');
  } else {
    sayNoNetwork(request.method + ' ' + request.url);
    failLater(request.id, 6, 'this app has no network');
  }
}

// A failure found before the host has the request still comes as a task.
function failLater(id, reason, message) {
  queueTask(function () { deliverNetworkEvent({ kind: NET_EVENT.FAIL, id: id, a: reason, b: 0, text: message, data: null }); });
}

// The request's slot is free: the next waiting one to a host with room goes.
function releaseRequest(id) {
  const handler = netHandlers.get(id);
  netHandlers.delete(id);
  const at = queuedRequests.findIndex(function (r) { return r.id === id; });
  if (at >= 0) { queuedRequests.splice(at, 1); return; }
  if (!handler || !handler.request || !handler.request.sent || handler.request.released) return;
  handler.request.released = true;
  requestsInFlight--;
  const host = handler.request.host;
  requestsPerHost.set(host, requestsPerHost.get(host) - 1);
  if (requestsPerHost.get(host) === 0) requestsPerHost.delete(host);
  for (let i = 0; i < queuedRequests.length && requestsInFlight < MOST_REQUESTS; i++) {
    const next = queuedRequests[i];
    if ((requestsPerHost.get(next.host) || 0) >= MOST_REQUESTS_PER_HOST) continue;
    queuedRequests.splice(i, 1);
    i--;
    sendRequest(next);
  }
}

// Stops a request: the host drops it and nothing more comes for it.
function cancelRequest(id) {
  const handler = netHandlers.get(id);
  if (!handler) return;
  if (handler.request && handler.request.sent && typeof rawUtils.netCancel === 'function') rawUtils.netCancel(id);
  releaseRequest(id);
}

// Sockets: openSocket(url, protocols text, handler) gives the id; the
// handler gets open(protocol), message(isText, bytes), sent(count),
// closed(code, clean, reason).
let socketsOpen = 0;
function openSocket(url, protocols, handler) {
  const id = nextNetId();
  netHandlers.set(id, handler);
  handler.counted = true;
  socketsOpen++;
  const closeLater = function (message) {
    queueTask(function () { deliverNetworkEvent({ kind: NET_EVENT.SOCKET_CLOSED, id: id, a: 1006, b: 0, text: message, data: null }); });
  };
  if (!hostHasNetwork()) {
    sayNoNetwork('WebSocket ' + url);
    closeLater('this app has no network');
  } else if (socketsOpen > MOST_SOCKETS) {
    closeLater('too many WebSockets are open (at most ' + MOST_SOCKETS + ')');
  } else if (rawUtils.netSocketOpen(id, url, protocols) !== true) {
    closeLater('the host took no more WebSockets');
  }
  return id;
}

function forgetSocket(id) {
  const handler = netHandlers.get(id);
  if (!handler) return;
  netHandlers.delete(id);
  if (handler.counted) socketsOpen--;
}

function cancelSocket(id) {
  if (!netHandlers.has(id)) return;
  if (typeof rawUtils.netCancel === 'function') rawUtils.netCancel(id);
  forgetSocket(id);
}

// The records of one batch: u8 kind, i32 id, i32 a, i32 b, i32 text length,
// the text (UTF-8), i32 byte count (-1: none), the bytes; big-endian. A
// record cut short ends the batch.
function decodeNetworkEvents(buffer) {
  const view = new DataView(buffer);
  const bytes = new Uint8Array(buffer);
  const events = [];
  let at = 0;
  while (at + 17 <= bytes.length) {
    const kind = view.getUint8(at);
    const id = view.getInt32(at + 1);
    const a = view.getInt32(at + 5);
    const b = view.getInt32(at + 9);
    const textLength = view.getInt32(at + 13);
    at += 17;
    if (textLength < 0 || at + textLength + 4 > bytes.length) break;
    const text = textLength > 0 ? utf8Decode(bytes.subarray(at, at + textLength)) : '';
    at += textLength;
    const count = view.getInt32(at);
    at += 4;
    let data = null;
    if (count >= 0) {
      if (at + count > bytes.length) break;
      data = bytes.subarray(at, at + count);
      at += count;
    }
    events.push({ kind: kind, id: id, a: a, b: b, text: text, data: data });
  }
  return events;
}

// The batch the host gave this frame, each event to its request or socket.
function deliverNetworkEvents(buffer) {
  invokeEach(decodeNetworkEvents(buffer), deliverNetworkEvent);
}

function deliverNetworkEvent(event) {
  if (event.kind === NET_EVENT.ONLINE || event.kind === NET_EVENT.OFFLINE) {
    setHostOnline(event.kind === NET_EVENT.ONLINE);
    return;
  }
  const handler = netHandlers.get(event.id);
  if (!handler) return;
  switch (event.kind) {
    case NET_EVENT.HEAD: handler.head(event.a, event.b, event.text); break;
    case NET_EVENT.DATA: handler.data(event.data || new Uint8Array(0)); break;
    case NET_EVENT.DONE: releaseRequest(event.id); handler.done(); break;
    case NET_EVENT.FAIL: releaseRequest(event.id); handler.fail(NET_FAILURE_NAMES[event.a] || 'network', event.text); break;
    case NET_EVENT.SOCKET_OPEN: handler.open(event.text); break;
    case NET_EVENT.SOCKET_MESSAGE: handler.message(event.a === 1, event.data || new Uint8Array(0)); break;
    case NET_EVENT.SOCKET_SENT: handler.sent(event.a); break;
    case NET_EVENT.SOCKET_CLOSED: forgetSocket(event.id); handler.closed(event.a, event.b === 1, event.text); break;
    default: break;
  }
}

// The head the host gives: the final URL on the first line, then one
// "name: value" line per header.
function parseResponseHead(text) {
  const lines = text.split('\n');
  const headers = [];
  for (let i = 1; i < lines.length; i++) {
    const colon = lines[i].indexOf(':');
    if (colon > 0) headers.push([lines[i].slice(0, colon).trim().toLowerCase(), lines[i].slice(colon + 1).trim()]);
  }
  return { url: lines[0], headers: headers };
}

// The bytes of a body as they come: room doubles, up to what was announced.
class ByteSink {
  constructor(expected) {
    this.bytes = new Uint8Array(expected > 0 && expected <= MOST_RESPONSE_BYTES ? expected : 16384);
    this.length = 0;
  }
  add(chunk) {
    if (this.length + chunk.length > this.bytes.length) {
      let size = this.bytes.length * 2;
      while (size < this.length + chunk.length) size *= 2;
      const grown = new Uint8Array(Math.min(size, Math.max(MOST_RESPONSE_BYTES, this.length + chunk.length)));
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    this.bytes.set(chunk, this.length);
    this.length += chunk.length;
  }
  take() { return this.length === this.bytes.length ? this.bytes : this.bytes.slice(0, this.length); }
}

// What Chromium calls a status, for hosts that do not pass the server's
// reason phrase on (HTTP/2 has none).
const STATUS_TEXTS = {
  100: 'Continue', 101: 'Switching Protocols', 200: 'OK', 201: 'Created', 202: 'Accepted',
  203: 'Non-Authoritative Information', 204: 'No Content', 205: 'Reset Content', 206: 'Partial Content',
  300: 'Multiple Choices', 301: 'Moved Permanently', 302: 'Found', 303: 'See Other', 304: 'Not Modified',
  307: 'Temporary Redirect', 308: 'Permanent Redirect', 400: 'Bad Request', 401: 'Unauthorized',
  402: 'Payment Required', 403: 'Forbidden', 404: 'Not Found', 405: 'Method Not Allowed', 406: 'Not Acceptable',
  407: 'Proxy Authentication Required', 408: 'Request Timeout', 409: 'Conflict', 410: 'Gone', 411: 'Length Required',
  412: 'Precondition Failed', 413: 'Payload Too Large', 414: 'URI Too Long', 415: 'Unsupported Media Type',
  416: 'Range Not Satisfiable', 417: 'Expectation Failed', 418: "I'm a teapot", 422: 'Unprocessable Entity',
  425: 'Too Early', 426: 'Upgrade Required', 428: 'Precondition Required', 429: 'Too Many Requests',
  431: 'Request Header Fields Too Large', 451: 'Unavailable For Legal Reasons', 500: 'Internal Server Error',
  501: 'Not Implemented', 502: 'Bad Gateway', 503: 'Service Unavailable', 504: 'Gateway Timeout',
  505: 'HTTP Version Not Supported', 511: 'Network Authentication Required',
};

// Request headers a page may not set (the network layer owns them); they are
// dropped, as the browser drops them.
function forbiddenRequestHeader(name) {
  return /^(accept-charset|accept-encoding|access-control-request-headers|access-control-request-method|connection|content-length|cookie|cookie2|date|dnt|expect|host|keep-alive|origin|referer|set-cookie|te|trailer|transfer-encoding|upgrade|via)$/.test(name) ||
    /^(proxy-|sec-)/.test(name);
}

const HTTP_TOKEN = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/;

// The method as the browser sends it: the six standard ones in capitals,
// others as written; null for what is no method, and the three that are
// refused are refused.
function normalizedMethod(method, owner, call) {
  const text = String(method);
  if (!HTTP_TOKEN.test(text)) throw domTypeError(owner, call, "'" + text + "' is not a valid HTTP method.");
  const upper = text.toUpperCase();
  if (upper === 'CONNECT' || upper === 'TRACE' || upper === 'TRACK') {
    throw domTypeError(owner, call, "'" + text + "' HTTP method is unsupported.");
  }
  return ['DELETE', 'GET', 'HEAD', 'OPTIONS', 'POST', 'PUT'].indexOf(upper) >= 0 ? upper : text;
}

// A request body as bytes and the content type it implies (null: none).
function requestBodyOf(body) {
  if (body === undefined || body === null) return { bytes: null, type: null };
  if (typeof body === 'string') return { bytes: utf8Encode(body), type: 'text/plain;charset=UTF-8' };
  if (body instanceof URLSearchParams) return { bytes: utf8Encode(body.toString()), type: 'application/x-www-form-urlencoded;charset=UTF-8' };
  if (body instanceof FormData) return multipartBody(body);
  if (body instanceof Blob) return { bytes: body._bytes, type: body.type || null };
  if (body instanceof ArrayBuffer) return { bytes: new Uint8Array(body.slice(0)), type: null };
  if (ArrayBuffer.isView(body)) return { bytes: new Uint8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength)), type: null };
  return { bytes: utf8Encode(String(body)), type: 'text/plain;charset=UTF-8' };
}

// The header lines the host sends, forbidden ones left out.
function requestHeaderText(pairs) {
  let text = '';
  for (const pair of pairs) if (!forbiddenRequestHeader(pair[0])) text += pair[0] + ': ' + pair[1] + '\n';
  return text;
}

// What a failure reads in the console, as the browser logs its net errors.
function sayNetworkFailure(what, reason, message) {
  rawLog('vornix.js: ' + what + ' failed (' + reason + '): ' + message);
}

export { ByteSink, HTTP_TOKEN, STATUS_TEXTS, cancelRequest, forbiddenRequestHeader, isNetworkURL, networkURLOf, normalizedMethod, parseResponseHead, requestBodyOf, requestHeaderText, sayNetworkFailure, startRequest, cancelSocket, openSocket, deliverNetworkEvents, hostHasNetwork };
