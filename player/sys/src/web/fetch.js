// ---------------------------------------------------------------------------
// fetch, Headers, Request and Response: over the game's assets (read whole
// through _utils.loadBinaryAsset; an empty asset reads as a missing one,
// status 404), object URLs and data: URLs, and over the network the host
// carries (web/network.js) for http: and https: URLs of other origins.
//
// There is no origin to protect: an app is no web page, so nothing is held
// back from the game as cross-origin (no CORS checks, no opaque answers).

import { noop } from '../core/raw.js';
import { resolveURL } from './assets.js';
import { domTypeError, notOfType, argumentsRequired } from '../core/errors.js';
import { navigator } from '../input/gamepad.js';
import { queueTask } from './timers.js';
import { utf8Decode } from './encoding.js';
import { Blob, assetBlob, resourceOf, loadBinaryAsset } from './binary.js';
import { onAbort } from './abort.js';
import { ReadableStream, bodyStream, streamDisturbed, readAllBytes } from './streams.js';
import { isNetworkURL, networkURLOf, startRequest, cancelRequest, requestBodyOf, requestHeaderText, normalizedMethod, parseResponseHead, ByteSink, STATUS_TEXTS, HTTP_TOKEN, sayNetworkFailure, hostHasNetwork } from './network.js';

// A header's name, checked, in lower case.
function headerName(name, method) {
  const text = String(name);
  if (!HTTP_TOKEN.test(text)) throw domTypeError('Headers', method, "Invalid name");
  return text.toLowerCase();
}

// A header's value, without the white space around it, checked.
function headerValue(value, method) {
  const text = String(value).replace(/^[\t\n\r ]+|[\t\n\r ]+$/g, '');
  if (/[\0\r\n]/.test(text)) throw domTypeError('Headers', method, 'Invalid value');
  if (/[^\x00-\xff]/.test(text)) throw domTypeError('Headers', method, 'String contains non ISO-8859-1 code point.');
  return text;
}

class Headers {
  constructor(init) {
    Object.defineProperty(this, '_map', { value: new Map() });
    if (init === undefined || init === null) return;
    if (init instanceof Headers) {
      for (const [name, value] of init._map) this._map.set(name, value);
      return;
    }
    if (typeof init !== 'object' && typeof init !== 'function') {
      throw domTypeError('Headers', null, "The provided value is not of type '(record<ByteString, ByteString> or sequence<sequence<ByteString>>)'.");
    }
    if (typeof init[Symbol.iterator] === 'function') {
      for (const pair of init) {
        const list = pair !== null && typeof pair === 'object' && typeof pair[Symbol.iterator] === 'function' ? Array.from(pair) : [];
        if (list.length !== 2) throw domTypeError('Headers', null, 'Invalid value');
        this.append(list[0], list[1]);
      }
    } else {
      for (const key of Object.keys(init)) this.append(key, init[key]);
    }
  }
  append(name, value) {
    const key = headerName(name, 'append');
    const text = headerValue(value, 'append');
    const had = this._map.get(key);
    this._map.set(key, had === undefined ? text : had + ', ' + text);
  }
  set(name, value) { this._map.set(headerName(name, 'set'), headerValue(value, 'set')); }
  get(name) { const v = this._map.get(headerName(name, 'get')); return v === undefined ? null : v; }
  has(name) { return this._map.has(headerName(name, 'has')); }
  delete(name) { this._map.delete(headerName(name, 'delete')); }
  getSetCookie() { return []; }
  forEach(callback, thisArg) {
    if (typeof callback !== 'function') throw domTypeError('Headers', 'forEach', notOfType(1, 'Function'));
    for (const [name, value] of this.entries()) callback.call(thisArg, value, name, this);
  }
  // In name order, as the browser iterates them.
  entries() { return Array.from(this._map).sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; })[Symbol.iterator](); }
  keys() { return Array.from(this.entries(), function (e) { return e[0]; })[Symbol.iterator](); }
  values() { return Array.from(this.entries(), function (e) { return e[1]; })[Symbol.iterator](); }
  [Symbol.iterator]() { return this.entries(); }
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



// A body, for Request and Response alike: its bytes now, or a promise of
// them while they come from the network.
function bodyOf(owner, bytes, pending) {
  Object.defineProperty(owner, '_body', { value: { bytes: bytes, pending: pending || null, used: false, stream: null } });
}

const BodyMethods = {
  get bodyUsed() { return this._body.used; },
  // The body as a stream: null for none, as in Chromium; reading it uses the
  // body up as the methods below do.
  get body() {
    const body = this._body;
    if (body.stream) return body.stream;
    if (body.bytes === null && !body.pending) return null;
    if (!body.stream) {
      body.stream = bodyStream(function () {
        body.used = true;
        return body.pending || Promise.resolve(body.bytes || new Uint8Array(0));
      });
      if (body.used) body.stream.getReader();
    }
    return body.stream;
  },
  _consume(method) {
    const owner = this.constructor.name;
    if (this._body.stream && this._body.stream.locked) return Promise.reject(domTypeError(owner, method, 'body stream is locked'));
    if (this._body.used || (this._body.stream && streamDisturbed(this._body.stream))) {
      return Promise.reject(domTypeError(owner, method, 'body stream already read'));
    }
    this._body.used = true;
    if (this._body.fromStream) return readAllBytes(this._body.stream);
    // A body read whole leaves its stream locked, as in Chromium.
    if (this._body.stream) this._body.stream.getReader();
    return this._body.pending || Promise.resolve(this._body.bytes || new Uint8Array(0));
  },
  text() { return this._consume('text').then(utf8Decode); },
  json() { return this._consume('json').then(function (bytes) { return JSON.parse(utf8Decode(bytes)); }); },
  arrayBuffer() { return this._consume('arrayBuffer').then(function (bytes) { return bytes.slice().buffer; }); },
  bytes() { return this._consume('bytes').then(function (bytes) { return bytes.slice(); }); },
  blob() {
    const owner = this;
    return this._consume('blob').then(function (bytes) {
      const type = owner.headers.get('content-type') || '';
      return owner._asset ? assetBlob(owner._asset, bytes, type) : new Blob([bytes], { type: type });
    });
  },
  formData() {
    return this._consume('formData').then(function (bytes) {
      return Promise.reject(new TypeError("Failed to execute 'formData' on 'Response': Failed to fetch"));
    });
  },
};

function withBodyMethods(klass) {
  for (const name of Object.getOwnPropertyNames(BodyMethods)) {
    Object.defineProperty(klass.prototype, name, Object.getOwnPropertyDescriptor(BodyMethods, name));
  }
}

class Request {
  constructor(input, init) {
    if (arguments.length < 1) throw domTypeError('Request', null, argumentsRequired(1, 0));
    init = init || {};
    const from = input instanceof Request ? input : null;
    const url = from ? from.url : requestURLOf(String(input), 'Request', null);
    const method = init.method !== undefined ? normalizedMethod(init.method, 'Request', null) : from ? from.method : 'GET';
    const headers = new Headers(init.headers !== undefined ? init.headers : from ? from.headers : undefined);
    let bytes = from && init.body === undefined ? from._body.bytes : null;
    if (init.body !== undefined && init.body !== null) {
      if (method === 'GET' || method === 'HEAD') throw domTypeError('Request', null, 'Request with GET/HEAD method cannot have body.');
      const body = requestBodyOf(init.body);
      bytes = body.bytes;
      if (body.type !== null && !headers.has('content-type')) headers.set('content-type', body.type);
    }
    const redirect = init.redirect !== undefined ? String(init.redirect) : from ? from.redirect : 'follow';
    if (['follow', 'error', 'manual'].indexOf(redirect) < 0) {
      throw domTypeError('Request', null, "The provided value '" + redirect + "' is not a valid enum value of type RequestRedirect.");
    }
    const signal = init.signal !== undefined ? init.signal : from ? from.signal : null;
    Object.defineProperty(this, '_request', { value: { url: url, method: method, headers: headers, redirect: redirect,
      signal: signal || null, keepalive: !!init.keepalive } });
    bodyOf(this, bytes, null);
  }
  get url() { return this._request.url; }
  get method() { return this._request.method; }
  get headers() { return this._request.headers; }
  get redirect() { return this._request.redirect; }
  get signal() { return this._request.signal; }
  get mode() { return 'cors'; }
  get credentials() { return 'same-origin'; }
  get cache() { return 'default'; }
  get destination() { return ''; }
  get referrer() { return 'about:client'; }
  get keepalive() { return this._request.keepalive; }
  get _asset() { return null; }
  clone() {
    if (this._body.used) throw domTypeError('Request', 'clone', 'Request body is already used');
    return new Request(this, { body: this._body.bytes === null ? undefined : this._body.bytes });
  }
}
withBodyMethods(Request);

// The URL a request goes to: the page's assets, data: and blob: URLs as
// they are resolved today, the network's as absolute URLs.
function requestURLOf(url, owner, method) {
  if (/^(data|blob):/i.test(url)) return url;
  if (isNetworkURL(url)) {
    try { return networkURLOf(url); } catch (e) { throw domTypeError(owner, method, 'Failed to parse URL from ' + url); }
  }
  // What is neither an asset nor the network fails when fetched, as before.
  const resolved = resolveURL(url);
  return resolved === null ? url : resolved;
}

class Response {
  constructor(body, init) {
    init = init || {};
    const status = init.status === undefined ? 200 : Number(init.status);
    if (!init._internal && !(status >= 200 && status <= 599)) {
      throw new RangeError("Failed to construct 'Response': The status provided (" + status + ') is outside the range [200, 599].');
    }
    const headers = init.headers instanceof Headers && init._internal ? init.headers : new Headers(init.headers);
    let bytes = null;
    const fromStream = body instanceof ReadableStream;
    if (init._bytes !== undefined) {
      bytes = init._bytes;
    } else if (fromStream) {
      if (body.locked || streamDisturbed(body)) throw domTypeError('Response', null, 'Response body object should not be disturbed or locked');
    } else if (body !== undefined && body !== null) {
      const prepared = requestBodyOf(body);
      bytes = prepared.bytes;
      if (prepared.type !== null && !headers.has('content-type')) headers.set('content-type', prepared.type);
    }
    Object.defineProperty(this, '_response', { value: {
      status: status, statusText: init.statusText === undefined ? '' : String(init.statusText), headers: headers,
      url: init.url || '', type: init.type || 'default', redirected: !!init.redirected } });
    Object.defineProperty(this, '_asset', { value: init._asset || null });
    bodyOf(this, bytes, init._pending);
    // A body made of a stream is that stream, read when the body is.
    if (fromStream) Object.assign(this._body, { stream: body, fromStream: true });
  }
  get status() { return this._response.status; }
  get statusText() { return this._response.statusText; }
  get ok() { return this._response.status >= 200 && this._response.status < 300; }
  get headers() { return this._response.headers; }
  get url() { return this._response.url; }
  get type() { return this._response.type; }
  get redirected() { return this._response.redirected; }
  clone() {
    if (this._body.used) throw new TypeError("Failed to execute 'clone' on 'Response': Response body is already used");
    const r = this._response;
    return new Response(null, { _internal: true, status: r.status, statusText: r.statusText, headers: new Headers(r.headers),
      url: r.url, type: r.type, redirected: r.redirected, _asset: this._asset, _bytes: this._body.bytes,
      _pending: this._body.pending });
  }
  static error() { return new Response(null, { _internal: true, status: 0, type: 'error' }); }
  static json(data, init) {
    const text = JSON.stringify(data);
    if (text === undefined) throw domTypeError('Response', 'json', 'The data is not JSON serializable');
    const headers = new Headers(init && init.headers);
    if (!headers.has('content-type')) headers.set('content-type', 'application/json');
    return new Response(text, Object.assign({}, init, { headers: headers }));
  }
  static redirect(url, status) {
    status = status === undefined ? 302 : Number(status);
    if ([301, 302, 303, 307, 308].indexOf(status) < 0) throw new RangeError("Failed to execute 'redirect' on 'Response': Invalid status code");
    return new Response(null, { _internal: true, status: status, headers: { location: String(url) } });
  }
}
withBodyMethods(Response);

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


// The headers a request goes with: the page's, then what the browser adds
// when the page has not said (forbidden ones are left out in the host's text).
function outgoingHeaders(headers) {
  const pairs = Array.from(headers._map);
  if (!headers._map.has('accept')) pairs.push(['accept', '*/*']);
  if (!headers._map.has('user-agent')) pairs.push(['user-agent', navigator.userAgent]);
  return requestHeaderText(pairs);
}

// The response headers a page sees: Set-Cookie is the network layer's.
function responseHeadersOf(pairs) {
  const headers = new Headers();
  for (const [name, value] of pairs) {
    if (name === 'set-cookie' || name === 'set-cookie2') continue;
    const had = headers._map.get(name);
    headers._map.set(name, had === undefined ? value : had + ', ' + value);
  }
  return headers;
}

function isRedirectStatus(status) { return status === 301 || status === 302 || status === 303 || status === 307 || status === 308; }

function fetch(input, init) {
  let request;
  try {
    request = new Request(input, init);
  } catch (e) {
    return Promise.reject(e);
  }
  const r = request._request;
  if (r.signal && r.signal.aborted) return Promise.reject(r.signal.reason);
  if (isNetworkURL(r.url)) return fetchFromNetwork(request);
  return new Promise(function (resolve, reject) {
    queueTask(function () {
      if (r.signal && r.signal.aborted) { reject(r.signal.reason); return; }
      const found = r.method === 'GET' || r.method === 'HEAD' ? fetchResource(r.url) : null;
      if (found === null) {
        reject(new TypeError('Failed to fetch'));
        return;
      }
      resolve(new Response(null, { _internal: true, _bytes: r.method === 'HEAD' ? new Uint8Array(0) : found.bytes,
        status: found.status, statusText: found.status === 200 ? 'OK' : 'Not Found', url: r.url, type: 'basic',
        headers: new Headers({ 'content-type': found.type, 'content-length': String(found.bytes.length) }), _asset: found.asset }));
    });
  });
}

// A fetch the host carries: it settles when the head comes; the body's
// bytes follow, and reading them waits for the last.
function fetchFromNetwork(request) {
  const r = request._request;
  const what = 'fetch ' + r.method + ' ' + r.url;
  return new Promise(function (resolve, reject) {
    let response = null;
    let sink = null;
    let settleBody = null;
    let failBody = null;
    let finished = false;
    let stopAbort = noop;
    let id = 0;
    const end = function (error) {
      if (finished) return;
      finished = true;
      stopAbort();
      if (response === null) reject(error);
      else failBody(error);
    };
    const handler = {
      head: function (status, redirects, text) {
        if (finished) return;
        const head = parseResponseHead(text);
        const headers = responseHeadersOf(head.headers);
        if (r.redirect !== 'follow' && isRedirectStatus(status) && headers.has('location')) {
          cancelRequest(id);
          if (r.redirect === 'manual') {
            finished = true;
            stopAbort();
            resolve(new Response(null, { _internal: true, status: 0, url: head.url, type: 'opaqueredirect', _bytes: new Uint8Array(0) }));
          } else {
            sayNetworkFailure(what, 'redirect', 'the answer is a redirect, and the request says redirect: "error"');
            end(new TypeError('Failed to fetch'));
          }
          return;
        }
        sink = new ByteSink(Number(headers.get('content-length')) || 0);
        const pending = new Promise(function (settle, fail) { settleBody = settle; failBody = fail; });
        // A body the game never reads is no unhandled rejection.
        pending.catch(noop);
        response = new Response(null, { _internal: true, status: status, statusText: STATUS_TEXTS[status] || '',
          headers: headers, url: head.url, type: 'cors', redirected: redirects > 0, _pending: pending });
        resolve(response);
      },
      data: function (bytes) { if (sink !== null && !finished) sink.add(bytes); },
      done: function () {
        if (finished) return;
        finished = true;
        stopAbort();
        if (response === null) reject(new TypeError('Failed to fetch'));
        else settleBody(sink.take());
      },
      fail: function (reason, message) {
        if (finished) return;
        sayNetworkFailure(what, reason, message);
        end(new TypeError(response === null ? 'Failed to fetch' : 'network error'));
      },
    };
    id = startRequest({ method: r.method, url: r.url, headers: outgoingHeaders(r.headers), body: request._body.bytes,
      follow: r.redirect === 'follow', handler: handler });
    if (r.signal) stopAbort = onAbort(r.signal, function () { cancelRequest(id); end(r.signal.reason); });
  });
}

// navigator.sendBeacon: a POST the page does not wait for, to the network
// only, of at most 64 KiB as in Chromium; false when it cannot go.
function sendBeacon(url, data) {
  const target = String(url);
  if (!isNetworkURL(target) || !hostHasNetwork()) return false;
  let request;
  try {
    request = new Request(target, { method: 'POST', body: data === undefined ? null : data, keepalive: true });
  } catch (e) {
    return false;
  }
  if (request._body.bytes !== null && request._body.bytes.length > 65536) return false;
  fetchFromNetwork(request).catch(noop);
  return true;
}

export { sendBeacon, Headers, Request, Response, contentTypeOf, compileStreaming, instantiateStreaming, fetchResource, fetch,
  outgoingHeaders, responseHeadersOf, isRedirectStatus, requestURLOf };
