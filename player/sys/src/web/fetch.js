// ---------------------------------------------------------------------------
// fetch and XMLHttpRequest over assets (read whole
// through _utils.loadBinaryAsset), object URLs and data: URLs; an empty
// asset reads as a missing one (status 404).

import { resolveURL } from './assets.js';
import { failedTo, domTypeError } from '../core/errors.js';
import { Event, ProgressEvent, EventTarget, dispatchEventOn } from '../dom/events.js';
import { queueTask } from './timers.js';
import { invokeEach } from '../page/errors.js';
import { utf8Encode, utf8Decode } from './encoding.js';
import { Blob, assetBlob, resourceOf, loadBinaryAsset } from './binary.js';

class Headers {
  constructor(init) {
    Object.defineProperty(this, '_map', { value: new Map() });
    if (init) for (const key of Object.keys(init)) this.set(key, init[key]);
  }
  get(name) { const v = this._map.get(String(name).toLowerCase()); return v === undefined ? null : v; }
  set(name, value) { this._map.set(String(name).toLowerCase(), String(value)); }
  has(name) { return this._map.has(String(name).toLowerCase()); }
  append(name, value) { this.set(name, this.has(name) ? this.get(name) + ', ' + value : value); }
  delete(name) { this._map.delete(String(name).toLowerCase()); }
  forEach(callback) { for (const [k, v] of this._map) callback(v, k, this); }
}

function contentTypeOf(name) {
  const ext = String(name).toLowerCase().replace(/^.*\./, '');
  return { json: 'application/json', js: 'text/javascript', html: 'text/html', txt: 'text/plain', glsl: 'text/plain',
    vert: 'text/plain', frag: 'text/plain', xml: 'text/xml', css: 'text/css', svg: 'image/svg+xml', wasm: 'application/wasm',
    png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp' }[ext] || 'application/octet-stream';
}

// WebAssembly.compileStreaming and instantiateStreaming on a Response (or a
// promise of one) from fetch: its bytes compiled whole, as the browser
// requires of an application/wasm answer.
function wasmBytesOf(source, method) {
  return Promise.resolve(source).then(function (response) {
    if (!(response instanceof Response)) throw domTypeError('WebAssembly', method, "An argument must be provided, which must be a Response or Promise<Response> object");
    if (!response.ok) throw domTypeError('WebAssembly', method, 'HTTP status code is not ok');
    if (String(response.headers.get('content-type') || '').split(';')[0].trim() !== 'application/wasm') {
      throw domTypeError('WebAssembly', method, "Incorrect response MIME type. Expected 'application/wasm'.");
    }
    return response.arrayBuffer();
  });
}
function compileStreaming(source) {
  return wasmBytesOf(source, 'compileStreaming').then(function (bytes) { return WebAssembly.compile(bytes); });
}
function instantiateStreaming(source, imports) {
  return wasmBytesOf(source, 'instantiateStreaming').then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
}

// The bytes of a body: text as UTF-8, buffers and views copied, blobs' own.
function bodyBytes(body) {
  if (body === undefined || body === null) return new Uint8Array(0);
  if (body instanceof Blob) return body._bytes;
  if (body instanceof ArrayBuffer) return new Uint8Array(body.slice(0));
  if (ArrayBuffer.isView(body)) return new Uint8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength));
  return utf8Encode(String(body));
}

class Response {
  constructor(body, init) {
    init = init || {};
    Object.defineProperty(this, '_bytes', { value: bodyBytes(body) });
    Object.defineProperty(this, '_asset', { value: init._asset || null });
    this.status = init.status === undefined ? 200 : init.status;
    this.statusText = init.statusText || (this.status === 200 ? 'OK' : 'Not Found');
    this.ok = this.status >= 200 && this.status < 300;
    this.headers = init.headers instanceof Headers ? init.headers : new Headers(init.headers);
    this.url = init.url || '';
    this.type = 'basic';
    this.redirected = false;
    this.bodyUsed = false;
  }
  _consume(method) {
    if (this.bodyUsed) return Promise.reject(domTypeError('Response', method, 'body stream already read'));
    this.bodyUsed = true;
    return Promise.resolve(this._bytes);
  }
  text() { return this._consume('text').then(utf8Decode); }
  json() { return this._consume('json').then(function (bytes) { return JSON.parse(utf8Decode(bytes)); }); }
  arrayBuffer() { return this._consume('arrayBuffer').then(function (bytes) { return bytes.slice().buffer; }); }
  blob() {
    const response = this;
    return this._consume('blob').then(function (bytes) {
      const type = response.headers.get('content-type') || '';
      return response._asset ? assetBlob(response._asset, bytes, type) : new Blob([bytes], { type: type });
    });
  }
  clone() {
    if (this.bodyUsed) throw new TypeError("Failed to execute 'clone' on 'Response': Response body is already used");
    const copy = new Response(this._bytes, { status: this.status, statusText: this.statusText, headers: this.headers, url: this.url, _asset: this._asset });
    return copy;
  }
}

// What a URL holds: {status, bytes, type, asset}, or null when it cannot be
// fetched (another origin, a revoked object URL, a malformed data: URL).
// An empty asset answers 404 like a missing one.
function fetchResource(url) {
  const resource = resourceOf(url);
  if (resource === null) return null;
  if (resource.kind === 'bytes') return { status: 200, bytes: resource.bytes, type: resource.type, asset: resource.asset };
  const bytes = loadBinaryAsset(resource.asset);
  return { status: bytes.length ? 200 : 404, bytes: bytes, type: resource.type, asset: bytes.length ? resource.asset : null };
}

function fetch(input, init) {
  const url = typeof input === 'object' && input !== null && input.url ? input.url : String(input);
  const method = (init && init.method || 'GET').toUpperCase();
  return new Promise(function (resolve, reject) {
    queueTask(function () {
      const found = method === 'GET' || method === 'HEAD' ? fetchResource(url) : null;
      if (found === null) {
        reject(new TypeError('Failed to fetch'));
        return;
      }
      resolve(new Response(method === 'HEAD' ? null : found.bytes, { status: found.status, url: /^(data|blob):/i.test(url) ? url : resolveURL(url),
        headers: { 'content-type': found.type, 'content-length': String(found.bytes.length) }, _asset: found.asset }));
    });
  });
}

class XMLHttpRequest extends EventTarget {
  constructor() {
    super();
    this.readyState = 0;
    this.status = 0;
    this.statusText = '';
    this.responseType = '';
    this.response = null;
    this.responseText = '';
    this.responseURL = '';
    this.timeout = 0;
    this.withCredentials = false;
    this.upload = new EventTarget();
    Object.defineProperty(this, '_request', { value: { url: '', method: 'GET', sent: false, type: '', loaded: 0 }, writable: true });
  }
  open(method, url) {
    this._request = { url: String(url), method: String(method).toUpperCase(), sent: false, type: '', loaded: 0 };
    this.readyState = 1;
    this._fire('readystatechange');
  }
  setRequestHeader() {}
  overrideMimeType() {}
  getResponseHeader(name) { return String(name).toLowerCase() === 'content-type' && this.readyState === 4 ? this._request.type : null; }
  getAllResponseHeaders() { return this.readyState === 4 ? 'content-type: ' + this._request.type + '\r\n' : ''; }
  abort() { this._request.sent = false; this.readyState = 0; }
  send() {
    const request = this._request;
    if (this.readyState !== 1 || request.sent) throw new Error('InvalidStateError: ' + failedTo('XMLHttpRequest', 'send', "The object's state must be OPENED."));
    request.sent = true;
    const xhr = this;
    queueTask(function () {
      if (xhr._request !== request || !request.sent) return;
      const found = fetchResource(request.url);
      if (found === null) {
        xhr.readyState = 4;
        xhr._fire('readystatechange');
        xhr._fire('error');
        xhr._fire('loadend');
        return;
      }
      request.type = found.type;
      request.loaded = found.bytes.length;
      xhr.status = found.status;
      xhr.statusText = found.status === 200 ? 'OK' : 'Not Found';
      xhr.responseURL = /^(data|blob):/i.test(request.url) ? request.url : resolveURL(request.url);
      const text = function () { return utf8Decode(found.bytes); };
      switch (xhr.responseType) {
        case 'json': xhr.responseText = ''; try { xhr.response = found.bytes.length ? JSON.parse(text()) : null; } catch (e) { xhr.response = null; } break;
        case 'arraybuffer': xhr.responseText = ''; xhr.response = found.bytes.slice().buffer; break;
        case 'blob': xhr.responseText = ''; xhr.response = found.asset ? assetBlob(found.asset, found.bytes, found.type) : new Blob([found.bytes], { type: found.type }); break;
        default: xhr.responseText = text(); xhr.response = xhr.responseText;
      }
      xhr.readyState = 4;
      invokeEach(['readystatechange', 'load', 'loadend'], function (type) { xhr._fire(type); });
    });
  }
  _fire(type) {
    const init = { loaded: this._request.loaded, total: this._request.loaded, lengthComputable: true };
    dispatchEventOn(this, type === 'readystatechange' ? new Event(type) : new ProgressEvent(type, init));
  }
}
XMLHttpRequest.UNSENT = 0;
XMLHttpRequest.OPENED = 1;
XMLHttpRequest.HEADERS_RECEIVED = 2;
XMLHttpRequest.LOADING = 3;
XMLHttpRequest.DONE = 4;

export { contentTypeOf, compileStreaming, instantiateStreaming, fetchResource, fetch };
