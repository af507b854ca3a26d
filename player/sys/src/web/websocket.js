// ---------------------------------------------------------------------------
// WebSocket and CloseEvent, over the sockets the host opens.

import { Event, EventTarget, MessageEvent, dispatchEventOn } from '../dom/events.js';
import { URL } from './url.js';
import { PAGE_ORIGIN, documentPath } from './assets.js';
import { domException } from './abort.js';
import { HTTP_TOKEN, cancelSocket, openSocket } from './network.js';
import { argumentsRequired, domTypeError } from '../core/errors.js';
import { Blob } from './binary.js';
import { utf8Decode, utf8Encode } from './encoding.js';
import { rawLog, rawUtils } from '../core/raw.js';
import { queueTask } from './timers.js';

class CloseEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    Object.defineProperty(this, '_close', { value: {
      wasClean: !!init.wasClean, code: init.code === undefined ? 0 : Number(init.code) & 0xffff,
      reason: init.reason === undefined ? '' : String(init.reason) } });
  }
  get wasClean() { return this._close.wasClean; }
  get code() { return this._close.code; }
  get reason() { return this._close.reason; }
}

const SOCKET_STATES = { CONNECTING: 0, OPEN: 1, CLOSING: 2, CLOSED: 3 };

// The URL a socket is opened with: ws: and wss: as they are, http: and
// https: as ws: and wss:, relative URLs against the page; no fragment.
function socketURLOf(url) {
  let parsed;
  try {
    parsed = new URL(String(url), PAGE_ORIGIN + documentPath);
  } catch (e) {
    throw domException('SyntaxError', 'WebSocket', null, "The URL '" + String(url) + "' is invalid.");
  }
  const scheme = { 'ws:': 'ws:', 'wss:': 'wss:', 'http:': 'ws:', 'https:': 'wss:' }[parsed.protocol];
  if (!scheme) {
    throw domException('SyntaxError', 'WebSocket', null, "The URL's scheme must be either 'http', 'https', 'ws', or 'wss'. '" +
      parsed.protocol.slice(0, -1) + "' is not allowed.");
  }
  if (parsed.hash) {
    throw domException('SyntaxError', 'WebSocket', null, "The URL contains a fragment identifier ('" + parsed.hash +
      "'). Fragment identifiers are not allowed in WebSocket URLs.");
  }
  if (!parsed.hostname) throw domException('SyntaxError', 'WebSocket', null, "The URL '" + String(url) + "' is invalid.");
  return scheme + '//' + parsed.host + parsed.pathname + parsed.search;
}

function socketProtocolsOf(protocols) {
  if (protocols === undefined) return [];
  const list = typeof protocols === 'string' ? [protocols]
    : protocols !== null && typeof protocols === 'object' && typeof protocols[Symbol.iterator] === 'function'
      ? Array.from(protocols, String) : [String(protocols)];
  const seen = new Set();
  for (const protocol of list) {
    if (!HTTP_TOKEN.test(protocol)) throw domException('SyntaxError', 'WebSocket', null, "The subprotocol '" + protocol + "' is invalid.");
    if (seen.has(protocol)) throw domException('SyntaxError', 'WebSocket', null, "The subprotocol '" + protocol + "' is duplicated.");
    seen.add(protocol);
  }
  return list;
}

class WebSocket extends EventTarget {
  constructor(url, protocols) {
    if (arguments.length < 1) throw domTypeError('WebSocket', null, argumentsRequired(1, 0));
    super();
    const href = socketURLOf(url);
    const wanted = socketProtocolsOf(protocols);
    const socket = this;
    const state = { readyState: SOCKET_STATES.CONNECTING, bufferedAmount: 0, protocol: '', binaryType: 'blob',
      url: href, id: 0, wanted: wanted, failed: false };
    Object.defineProperty(this, '_socket', { value: state });
    state.id = openSocket(href, wanted.join(','), {
      open: function (protocol) { socketOpened(socket, protocol); },
      message: function (isText, bytes) { socketMessage(socket, isText, bytes); },
      sent: function (count) { state.bufferedAmount = Math.max(0, state.bufferedAmount - count); },
      closed: function (code, clean, reason) { socketClosed(socket, code, clean, reason); },
    });
  }
  get url() { return this._socket.url; }
  get readyState() { return this._socket.readyState; }
  get bufferedAmount() { return this._socket.bufferedAmount; }
  get protocol() { return this._socket.protocol; }
  get extensions() { return ''; }
  get binaryType() { return this._socket.binaryType; }
  set binaryType(value) {
    if (value === 'blob' || value === 'arraybuffer') this._socket.binaryType = value;
  }
  send(data) {
    if (arguments.length < 1) throw domTypeError('WebSocket', 'send', argumentsRequired(1, 0));
    const state = this._socket;
    if (state.readyState === SOCKET_STATES.CONNECTING) {
      throw domException('InvalidStateError', 'WebSocket', 'send', 'Still in CONNECTING state.');
    }
    const isText = !(data instanceof ArrayBuffer || ArrayBuffer.isView(data) || data instanceof Blob);
    const bytes = isText ? utf8Encode(String(data)) : data instanceof Blob ? data._bytes
      : data instanceof ArrayBuffer ? new Uint8Array(data.slice(0))
        : new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
    // After the close has begun, what is sent only counts, as in the browser.
    state.bufferedAmount += bytes.length;
    if (state.readyState !== SOCKET_STATES.OPEN) {
      rawLog('vornix.js: WebSocket is already in CLOSING or CLOSED state.');
      return;
    }
    if (rawUtils.netSocketSend(state.id, bytes, isText) !== true) {
      failSocket(this, 'the host did not take the message');
    }
  }
  close(code, reason) {
    const state = this._socket;
    if (code !== undefined) {
      code = Number(code) & 0xffff;
      if (code !== 1000 && (code < 3000 || code > 4999)) {
        throw domException('InvalidAccessError', 'WebSocket', 'close',
          'The close code must be either 1000, or between 3000 and 4999. ' + code + ' is neither.');
      }
    }
    const reasonText = reason === undefined ? '' : String(reason);
    if (utf8Encode(reasonText).length > 123) {
      throw domException('SyntaxError', 'WebSocket', 'close', 'The close reason must not be greater than 123 UTF-8 bytes.');
    }
    if (state.readyState === SOCKET_STATES.CLOSING || state.readyState === SOCKET_STATES.CLOSED) return;
    if (state.readyState === SOCKET_STATES.CONNECTING) {
      failSocket(this, 'WebSocket is closed before the connection is established.');
      return;
    }
    state.readyState = SOCKET_STATES.CLOSING;
    rawUtils.netSocketClose(state.id, code === undefined ? 1000 : code, reasonText);
  }
}
Object.assign(WebSocket, SOCKET_STATES);
Object.assign(WebSocket.prototype, SOCKET_STATES);
for (const type of ['open', 'message', 'error', 'close']) WebSocket.prototype['on' + type] = null;

function socketOpened(socket, protocol) {
  const state = socket._socket;
  if (state.readyState !== SOCKET_STATES.CONNECTING) return;
  if (state.wanted.length && state.wanted.indexOf(protocol) < 0) {
    failSocket(socket, "Error during WebSocket handshake: Sent non-empty 'Sec-WebSocket-Protocol' header but no response was received");
    return;
  }
  state.readyState = SOCKET_STATES.OPEN;
  state.protocol = protocol;
  dispatchEventOn(socket, new Event('open'));
}

function socketMessage(socket, isText, bytes) {
  const state = socket._socket;
  if (state.readyState !== SOCKET_STATES.OPEN && state.readyState !== SOCKET_STATES.CLOSING) return;
  const data = isText ? utf8Decode(bytes)
    : state.binaryType === 'arraybuffer' ? bytes.slice().buffer : new Blob([bytes]);
  const origin = state.url.replace(/^(wss?:\/\/[^\/?#]*).*$/, '$1');
  dispatchEventOn(socket, new MessageEvent('message', { data: data, origin: origin }));
}

function socketClosed(socket, code, clean, reason) {
  const state = socket._socket;
  if (state.readyState === SOCKET_STATES.CLOSED) return;
  state.readyState = SOCKET_STATES.CLOSED;
  if (!clean) {
    rawLog("vornix.js: WebSocket connection to '" + state.url + "' failed: " + reason);
    dispatchEventOn(socket, new Event('error'));
  }
  dispatchEventOn(socket, new CloseEvent('close', clean ? { wasClean: true, code: code, reason: reason }
    : { wasClean: false, code: 1006, reason: '' }));
}

// Fails a socket from the page's side: the host drops it, and error and
// close (1006) come as a task, as for a failure the host reports.
function failSocket(socket, message) {
  const state = socket._socket;
  if (state.failed || state.readyState === SOCKET_STATES.CLOSED) return;
  state.failed = true;
  cancelSocket(state.id);
  state.readyState = SOCKET_STATES.CLOSING;
  queueTask(function () { socketClosed(socket, 1006, false, message); });
}

export { WebSocket, CloseEvent };
