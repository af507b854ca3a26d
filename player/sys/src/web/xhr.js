// ---------------------------------------------------------------------------
// XMLHttpRequest: the game's assets, object URLs and data: URLs as fetch
// reads them, and the network (web/network.js) for http: and https: URLs of
// other origins; one state machine for both, with the browser's events in
// the browser's order.

import { rawLog } from '../core/raw.js';
import { failedTo } from '../core/errors.js';
import { Event, ProgressEvent, EventTarget, dispatchEventOn } from '../dom/events.js';
import { queueTask, setTimeout, clearTimeout } from './timers.js';
import { invokeEach } from '../page/errors.js';
import { utf8Decode } from './encoding.js';
import { Blob, assetBlob } from './binary.js';
import { DOMException } from '../dom/exception.js';
import { isNetworkURL, startRequest, cancelRequest, requestBodyOf, normalizedMethod, parseResponseHead, ByteSink,
  STATUS_TEXTS, HTTP_TOKEN, forbiddenRequestHeader, sayNetworkFailure } from './network.js';
import { fetchResource, requestURLOf, outgoingHeaders, responseHeadersOf, Headers } from './fetch.js';

const XHR_STATES = { UNSENT: 0, OPENED: 1, HEADERS_RECEIVED: 2, LOADING: 3, DONE: 4 };
const XHR_RESPONSE_TYPES = ['', 'arraybuffer', 'blob', 'document', 'json', 'text'];

function xhrError(name, method, detail) {
  return new DOMException(failedTo('XMLHttpRequest', method, detail), name);
}

class XMLHttpRequestEventTarget extends EventTarget {}
for (const type of ['loadstart', 'progress', 'abort', 'error', 'load', 'timeout', 'loadend']) {
  XMLHttpRequestEventTarget.prototype['on' + type] = null;
}
class XMLHttpRequestUpload extends XMLHttpRequestEventTarget {}

class XMLHttpRequest extends XMLHttpRequestEventTarget {
  constructor() {
    super();
    Object.defineProperty(this, '_xhr', { value: freshXhrState(0) });
    Object.defineProperty(this, '_upload', { value: new XMLHttpRequestUpload() });
  }
  get upload() { return this._upload; }
  get readyState() { return this._xhr.readyState; }
  get status() { return this._xhr.status; }
  get statusText() { return this._xhr.statusText; }
  get responseURL() { return this._xhr.responseURL; }
  get responseXML() { return null; }
  get withCredentials() { return this._xhr.withCredentials; }
  set withCredentials(value) { this._xhr.withCredentials = !!value; }
  get timeout() { return this._xhr.timeout; }
  set timeout(value) {
    const x = this._xhr;
    x.timeout = Math.max(0, Math.trunc(Number(value)) || 0);
    if (x.sent && !x.async) return;
    if (x.sent) armXhrTimeout(this);
  }
  get responseType() { return this._xhr.responseType; }
  set responseType(value) {
    const x = this._xhr;
    if (x.readyState === XHR_STATES.LOADING || x.readyState === XHR_STATES.DONE) {
      throw new DOMException("Failed to set the 'responseType' property on 'XMLHttpRequest': The response type cannot be set if the object's state is LOADING or DONE.", 'InvalidStateError');
    }
    if (XHR_RESPONSE_TYPES.indexOf(String(value)) >= 0) x.responseType = String(value);
  }
  get responseText() {
    const x = this._xhr;
    if (x.responseType !== '' && x.responseType !== 'text') {
      throw new DOMException("Failed to read the 'responseText' property from 'XMLHttpRequest': The value is only accessible if the object's 'responseType' is '' or 'text' (was '" + x.responseType + "').", 'InvalidStateError');
    }
    if (x.readyState !== XHR_STATES.LOADING && x.readyState !== XHR_STATES.DONE) return '';
    if (x.error || x.sink === null) return '';
    if (x.text === null || x.textLength !== x.sink.length) {
      x.text = xhrText(x, x.sink.bytes.subarray(0, x.sink.length));
      x.textLength = x.sink.length;
    }
    return x.text;
  }
  get response() {
    const x = this._xhr;
    if (x.responseType === '' || x.responseType === 'text') return this.responseText;
    if (x.readyState !== XHR_STATES.DONE || x.error) return null;
    if (x.response === undefined) x.response = xhrResponseOf(x);
    return x.response;
  }
  open(method, url, async) {
    if (arguments.length < 2) throw new TypeError(failedTo('XMLHttpRequest', 'open', '2 arguments required, but only ' + arguments.length + ' present.'));
    const normalized = normalizedMethod(method, 'XMLHttpRequest', 'open');
    const target = requestURLOf(String(url), 'XMLHttpRequest', 'open');
    stopXhrTransfer(this);
    const x = this._xhr;
    const kept = { responseType: x.responseType, timeout: x.timeout, withCredentials: x.withCredentials };
    Object.assign(x, freshXhrState(x.generation + 1), kept);
    x.method = normalized;
    x.url = target;
    x.async = async === undefined || !!async;
    x.readyState = XHR_STATES.OPENED;
    dispatchEventOn(this, new Event('readystatechange'));
  }
  setRequestHeader(name, value) {
    const x = this._xhr;
    if (x.readyState !== XHR_STATES.OPENED || x.sent) {
      throw xhrError('InvalidStateError', 'setRequestHeader', "The object's state must be OPENED.");
    }
    const key = String(name);
    if (!HTTP_TOKEN.test(key)) throw xhrError('SyntaxError', 'setRequestHeader', "'" + key + "' is not a valid HTTP header field name.");
    const text = String(value).replace(/^[\t\n\r ]+|[\t\n\r ]+$/g, '');
    if (/[\0\r\n]/.test(text) || /[^\x00-\xff]/.test(text)) {
      throw xhrError('SyntaxError', 'setRequestHeader', "'" + text + "' is not a valid HTTP header field value.");
    }
    if (forbiddenRequestHeader(key.toLowerCase())) {
      rawLog('vornix.js: Refused to set unsafe header "' + key + '"');
      return;
    }
    x.headers.append(key, text);
  }
  overrideMimeType(mime) {
    const x = this._xhr;
    if (x.readyState === XHR_STATES.LOADING || x.readyState === XHR_STATES.DONE) {
      throw xhrError('InvalidStateError', 'overrideMimeType', "MimeType cannot be overridden when the state is LOADING or DONE.");
    }
    x.mime = String(mime);
  }
  getResponseHeader(name) {
    const x = this._xhr;
    if (x.readyState < XHR_STATES.HEADERS_RECEIVED || x.error) return null;
    return x.responseHeaders.get(String(name).toLowerCase());
  }
  getAllResponseHeaders() {
    const x = this._xhr;
    if (x.readyState < XHR_STATES.HEADERS_RECEIVED || x.error) return '';
    let text = '';
    for (const [name, value] of x.responseHeaders) text += name + ': ' + value + '\r\n';
    return text;
  }
  send(body) {
    const x = this._xhr;
    if (x.readyState !== XHR_STATES.OPENED || x.sent) throw xhrError('InvalidStateError', 'send', "The object's state must be OPENED.");
    const withBody = x.method !== 'GET' && x.method !== 'HEAD' && body !== undefined && body !== null;
    const prepared = withBody ? requestBodyOf(body) : { bytes: null, type: null };
    if (prepared.type !== null && !x.headers.has('content-type')) x.headers.set('content-type', prepared.type);
    x.sent = true;
    x.uploadDone = !withBody;
    x.uploadTotal = prepared.bytes ? prepared.bytes.length : 0;
    const xhr = this;
    const generation = x.generation;
    const network = isNetworkURL(x.url);
    if (!x.async) {
      if (network) {
        rawLog('vornix.js: a synchronous XMLHttpRequest cannot reach the network here (' + x.method + ' ' + x.url + '); make it asynchronous');
        x.readyState = XHR_STATES.DONE;
        x.error = true;
        x.sent = false;
        throw xhrError('NetworkError', 'send', "Failed to load '" + x.url + "'.");
      }
      // An asset is read now, and only DONE is announced, as the browser does.
      readXhrAsset(xhr, generation, true);
      return;
    }
    fireXhrProgress(this, 'loadstart', 0, 0, false);
    if (!x.uploadDone && uploadWatched(this)) fireXhrProgress(this._upload, 'loadstart', 0, x.uploadTotal, true);
    if (x.generation !== generation || !x.sent) return;
    x.sendTime = Date.now();
    armXhrTimeout(this);
    if (network) {
      x.id = startRequest({ method: x.method, url: x.url, headers: outgoingHeaders(x.headers), body: prepared.bytes,
        follow: true, handler: xhrHandler(this, generation) });
    } else {
      queueTask(function () { readXhrAsset(xhr, generation, false); });
    }
  }
  abort() {
    const x = this._xhr;
    const generation = x.generation;
    stopXhrTransfer(this);
    if ((x.readyState === XHR_STATES.OPENED && x.sent) || x.readyState === XHR_STATES.HEADERS_RECEIVED ||
        x.readyState === XHR_STATES.LOADING) {
      endXhrWithError(this, 'abort');
    }
    if (x.generation !== generation) return;
    if (x.readyState === XHR_STATES.DONE) {
      x.readyState = XHR_STATES.UNSENT;
      x.status = 0;
      x.statusText = '';
      x.error = true;
    }
  }
}
Object.assign(XMLHttpRequest, XHR_STATES);
Object.assign(XMLHttpRequest.prototype, XHR_STATES);
XMLHttpRequest.prototype.onreadystatechange = null;

function freshXhrState(generation) {
  return { generation: generation, readyState: XHR_STATES.UNSENT, status: 0, statusText: '', responseURL: '',
    responseType: '', timeout: 0, withCredentials: false, method: 'GET', url: '', async: true, headers: new Headers(),
    sent: false, id: 0, timer: 0, sendTime: 0, sink: null, text: null, textLength: 0, response: undefined,
    responseHeaders: new Map(), asset: null, total: 0, lengthComputable: false, error: false, mime: null,
    uploadDone: true, uploadTotal: 0 };
}

function uploadWatched(xhr) {
  const upload = xhr._upload;
  if (upload._listeners.size) return true;
  for (const type of ['loadstart', 'progress', 'abort', 'error', 'load', 'timeout', 'loadend']) {
    if (typeof upload['on' + type] === 'function') return true;
  }
  return false;
}

function fireXhrProgress(target, type, loaded, total, lengthComputable) {
  dispatchEventOn(target, new ProgressEvent(type, { loaded: loaded, total: total, lengthComputable: lengthComputable }));
}

// The request in flight, if any, stops: nothing more of it reaches the page.
function stopXhrTransfer(xhr) {
  const x = xhr._xhr;
  if (x.id) cancelRequest(x.id);
  x.id = 0;
  if (x.timer) clearTimeout(x.timer);
  x.timer = 0;
}

function armXhrTimeout(xhr) {
  const x = xhr._xhr;
  if (x.timer) clearTimeout(x.timer);
  x.timer = 0;
  if (!x.timeout || !x.sent) return;
  const generation = x.generation;
  x.timer = setTimeout(function () {
    if (x.generation !== generation || !x.sent) return;
    stopXhrTransfer(xhr);
    endXhrWithError(xhr, 'timeout');
  }, Math.max(0, x.sendTime + x.timeout - Date.now()));
}

// The request ends without a response: 'error', 'abort' or 'timeout'.
function endXhrWithError(xhr, type) {
  const x = xhr._xhr;
  const generation = x.generation;
  if (x.timer) clearTimeout(x.timer);
  x.timer = 0;
  x.id = 0;
  x.sent = false;
  x.error = true;
  x.readyState = XHR_STATES.DONE;
  x.status = 0;
  x.statusText = '';
  x.responseHeaders = new Map();
  const steps = [function () { dispatchEventOn(xhr, new Event('readystatechange')); }];
  if (!x.uploadDone) {
    x.uploadDone = true;
    if (uploadWatched(xhr)) {
      steps.push(function () { fireXhrProgress(xhr._upload, type, 0, 0, false); });
      steps.push(function () { fireXhrProgress(xhr._upload, 'loadend', 0, 0, false); });
    }
  }
  steps.push(function () { fireXhrProgress(xhr, type, 0, 0, false); });
  steps.push(function () { fireXhrProgress(xhr, 'loadend', 0, 0, false); });
  // A handler that opens the request again ends this one's events.
  invokeEach(steps, function (step) { if (x.generation === generation) step(); });
}

// What the transfer tells, as the browser tells it.
function xhrHandler(xhr, generation) {
  const x = xhr._xhr;
  const current = function () { return x.generation === generation && x.sent; };
  return {
    head: function (status, redirects, text) {
      if (!current()) return;
      const head = parseResponseHead(text);
      xhrHeadersReceived(xhr, status, STATUS_TEXTS[status] || '', head.url, responseHeadersOf(head.headers));
    },
    data: function (bytes) {
      if (!current()) return;
      x.sink.add(bytes);
      if (x.readyState === XHR_STATES.HEADERS_RECEIVED) x.readyState = XHR_STATES.LOADING;
      invokeEach([
        function () { dispatchEventOn(xhr, new Event('readystatechange')); },
        function () { if (current()) fireXhrProgress(xhr, 'progress', x.sink.length, x.total, x.lengthComputable); },
      ], function (step) { if (current()) step(); });
    },
    done: function () {
      if (!current()) return;
      x.id = 0;
      xhrDone(xhr);
    },
    fail: function (reason, message) {
      if (!current()) return;
      sayNetworkFailure('XMLHttpRequest ' + x.method + ' ' + x.url, reason, message);
      endXhrWithError(xhr, 'error');
    },
  };
}

function xhrHeadersReceived(xhr, status, statusText, url, headers) {
  const x = xhr._xhr;
  const generation = x.generation;
  x.status = status;
  x.statusText = statusText;
  x.responseURL = url;
  x.responseHeaders = new Map(headers.entries());
  const length = Number(headers.get('content-length'));
  x.lengthComputable = length > 0 && String(length) === String(headers.get('content-length')).trim();
  x.total = x.lengthComputable ? length : 0;
  x.sink = new ByteSink(x.total);
  x.readyState = XHR_STATES.HEADERS_RECEIVED;
  const steps = [];
  if (!x.uploadDone) {
    x.uploadDone = true;
    if (uploadWatched(xhr)) {
      for (const type of ['progress', 'load', 'loadend']) {
        steps.push(function () { fireXhrProgress(xhr._upload, type, x.uploadTotal, x.uploadTotal, true); });
      }
    }
  }
  steps.push(function () { dispatchEventOn(xhr, new Event('readystatechange')); });
  invokeEach(steps, function (step) { if (x.generation === generation) step(); });
}

function xhrDone(xhr) {
  const x = xhr._xhr;
  const generation = x.generation;
  if (x.timer) clearTimeout(x.timer);
  x.timer = 0;
  x.sent = false;
  x.readyState = XHR_STATES.DONE;
  invokeEach(['readystatechange', 'load', 'loadend'], function (type) {
    if (x.generation !== generation) return;
    if (type === 'readystatechange') dispatchEventOn(xhr, new Event(type));
    else fireXhrProgress(xhr, type, x.sink ? x.sink.length : 0, x.lengthComputable ? x.total : x.sink ? x.sink.length : 0, true);
  });
}

// An asset, object URL or data: URL, read whole; a synchronous request
// announces only its end.
function readXhrAsset(xhr, generation, synchronous) {
  const x = xhr._xhr;
  if (x.generation !== generation || !x.sent) return;
  const found = fetchResource(x.url);
  if (found === null) {
    if (synchronous) {
      x.readyState = XHR_STATES.DONE;
      x.error = true;
      x.sent = false;
      throw xhrError('NetworkError', 'send', "Failed to load '" + x.url + "'.");
    }
    endXhrWithError(xhr, 'error');
    return;
  }
  x.asset = found.asset;
  const headers = new Headers({ 'content-type': found.type, 'content-length': String(found.bytes.length) });
  if (synchronous) {
    x.status = found.status;
    x.statusText = found.status === 200 ? 'OK' : 'Not Found';
    x.responseURL = x.url;
    x.responseHeaders = new Map(headers.entries());
    x.total = found.bytes.length;
    x.lengthComputable = true;
    x.sink = new ByteSink(x.total);
    x.sink.add(found.bytes);
    x.readyState = XHR_STATES.DONE;
    x.sent = false;
    dispatchEventOn(xhr, new Event('readystatechange'));
    invokeEach(['load', 'loadend'], function (type) { fireXhrProgress(xhr, type, x.total, x.total, true); });
    return;
  }
  xhrHeadersReceived(xhr, found.status, found.status === 200 ? 'OK' : 'Not Found', x.url, headers);
  if (x.generation !== generation) return;
  const handler = xhrHandler(xhr, generation);
  if (found.bytes.length) handler.data(found.bytes);
  handler.done();
}

// The response as text: UTF-8, unless the type names the charset
// x-user-defined, the old way to read bytes through responseText (each byte
// a character of its own: 0x00-0x7F as they are, 0x80-0xFF as U+F780-U+F7FF).
function xhrText(x, bytes) {
  const type = x.mime !== null ? x.mime : x.responseHeaders.get('content-type') || '';
  if (!/;\s*charset\s*=\s*"?x-user-defined"?\s*(;|$)/i.test(type)) return utf8Decode(bytes);
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192) {
    const piece = bytes.subarray(at, Math.min(bytes.length, at + 8192));
    text += String.fromCharCode.apply(null, Array.from(piece, function (b) { return b < 0x80 ? b : 0xf700 + b; }));
  }
  return text;
}

function xhrResponseOf(x) {
  const bytes = x.sink ? x.sink.take() : new Uint8Array(0);
  const type = x.mime || x.responseHeaders.get('content-type') || '';
  switch (x.responseType) {
    case 'arraybuffer': return bytes.slice().buffer;
    case 'blob': return x.asset ? assetBlob(x.asset, bytes, type) : new Blob([bytes], { type: type });
    case 'json':
      try { return bytes.length ? JSON.parse(utf8Decode(bytes)) : null; } catch (e) { return null; }
    default: return null;
  }
}

export { XMLHttpRequest, XMLHttpRequestUpload, XMLHttpRequestEventTarget };
