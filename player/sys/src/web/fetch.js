// ---------------------------------------------------------------------------
// Text assets through fetch and XMLHttpRequest. The raw API reads assets as
// UTF-8 text, so binary assets cannot be read this way; an empty asset reads
// as a missing one (status 404).

function utf8Encode(text) {
  text = String(text);
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    let code = text.charCodeAt(i);
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.length) {
      const low = text.charCodeAt(i + 1);
      if (low >= 0xdc00 && low < 0xe000) { code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00); i++; }
      else code = 0xfffd;
    } else if (code >= 0xd800 && code < 0xe000) {
      code = 0xfffd;
    }
    if (code < 0x80) bytes.push(code);
    else if (code < 0x800) bytes.push(0xc0 | code >> 6, 0x80 | code & 63);
    else if (code < 0x10000) bytes.push(0xe0 | code >> 12, 0x80 | code >> 6 & 63, 0x80 | code & 63);
    else bytes.push(0xf0 | code >> 18, 0x80 | code >> 12 & 63, 0x80 | code >> 6 & 63, 0x80 | code & 63);
  }
  return new Uint8Array(bytes);
}

function utf8Decode(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    let code = 0xfffd;
    let need = 0;
    if (b < 0x80) { code = b; need = 0; }
    else if (b >= 0xc2 && b < 0xe0) { code = b & 31; need = 1; }
    else if (b >= 0xe0 && b < 0xf0) { code = b & 15; need = 2; }
    else if (b >= 0xf0 && b < 0xf5) { code = b & 7; need = 3; }
    else { out += '\ufffd'; i++; continue; }
    let j = 1;
    for (; j <= need; j++) {
      const c = bytes[i + j];
      if (c === undefined || (c & 0xc0) !== 0x80) break;
      code = code << 6 | c & 63;
    }
    if (j <= need) { out += '\ufffd'; i += j; continue; }
    i += need + 1;
    out += String.fromCodePoint(code);
  }
  return out;
}

class TextEncoder {
  get encoding() { return 'utf-8'; }
  encode(text) { return utf8Encode(text === undefined ? '' : text); }
}

class TextDecoder {
  constructor(label) {
    const name = label === undefined ? 'utf-8' : String(label).trim().toLowerCase();
    if (name !== 'utf-8' && name !== 'utf8' && name !== 'unicode-1-1-utf-8') throw new RangeError("Failed to construct 'TextDecoder': The encoding label provided ('" + label + "') is invalid.");
  }
  get encoding() { return 'utf-8'; }
  decode(input) {
    if (input === undefined) return '';
    if (input instanceof ArrayBuffer) return utf8Decode(new Uint8Array(input));
    if (ArrayBuffer.isView(input)) return utf8Decode(new Uint8Array(input.buffer, input.byteOffset, input.byteLength));
    throw new TypeError("Failed to execute 'decode' on 'TextDecoder': The provided value is not of type '(ArrayBuffer or ArrayBufferView)'.");
  }
}

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function btoa(text) {
  text = String(text);
  let out = '';
  for (let i = 0; i < text.length; i += 3) {
    const a = text.charCodeAt(i), b = text.charCodeAt(i + 1), c = text.charCodeAt(i + 2);
    if (a > 255 || b > 255 || c > 255) throw new Error("InvalidCharacterError: Failed to execute 'btoa' on 'Window': The string to be encoded contains characters outside of the Latin1 range.");
    const n = a << 16 | (b || 0) << 8 | (c || 0);
    out += BASE64[n >> 18 & 63] + BASE64[n >> 12 & 63] + (i + 1 < text.length ? BASE64[n >> 6 & 63] : '=') + (i + 2 < text.length ? BASE64[n & 63] : '=');
  }
  return out;
}
function atob(text) {
  text = String(text).replace(/[\t\n\f\r ]/g, '');
  if (text.length % 4 === 0) text = text.replace(/==?$/, '');
  if (text.length % 4 === 1 || /[^A-Za-z0-9+/]/.test(text)) throw new Error("InvalidCharacterError: Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.");
  let out = '';
  let bits = 0, count = 0;
  for (let i = 0; i < text.length; i++) {
    bits = bits << 6 | BASE64.indexOf(text[i]);
    count += 6;
    if (count >= 8) { count -= 8; out += String.fromCharCode(bits >> count & 255); }
  }
  return out;
}

class URLSearchParams {
  constructor(init) {
    Object.defineProperty(this, '_pairs', { value: [], writable: true });
    if (typeof init === 'string') {
      for (const part of init.replace(/^\?/, '').split('&')) {
        if (!part) continue;
        const at = part.indexOf('=');
        const decode = function (t) { try { return decodeURIComponent(t.replace(/\+/g, ' ')); } catch (e) { return t; } };
        this._pairs.push(at < 0 ? [decode(part), ''] : [decode(part.slice(0, at)), decode(part.slice(at + 1))]);
      }
    } else if (init && typeof init === 'object') {
      for (const key of Object.keys(init)) this._pairs.push([key, String(init[key])]);
    }
  }
  get(name) { const pair = this._pairs.find(function (p) { return p[0] === String(name); }); return pair ? pair[1] : null; }
  getAll(name) { return this._pairs.filter(function (p) { return p[0] === String(name); }).map(function (p) { return p[1]; }); }
  has(name) { return this._pairs.some(function (p) { return p[0] === String(name); }); }
  append(name, value) { this._pairs.push([String(name), String(value)]); }
  set(name, value) { this.delete(name); this.append(name, value); }
  delete(name) { this._pairs = this._pairs.filter(function (p) { return p[0] !== String(name); }); }
  forEach(callback) { for (const p of this._pairs) callback(p[1], p[0], this); }
  keys() { return this._pairs.map(function (p) { return p[0]; })[Symbol.iterator](); }
  values() { return this._pairs.map(function (p) { return p[1]; })[Symbol.iterator](); }
  entries() { return this._pairs.map(function (p) { return [p[0], p[1]]; })[Symbol.iterator](); }
  [Symbol.iterator]() { return this.entries(); }
  toString() {
    const encode = function (t) { return encodeURIComponent(t).replace(/%20/g, '+'); };
    return this._pairs.map(function (p) { return encode(p[0]) + '=' + encode(p[1]); }).join('&');
  }
}

// URLs of the hierarchical schemes, enough to resolve and take apart the
// addresses a game uses; relative ones resolve against the base, or the page.
class URL {
  constructor(url, base) {
    url = String(url);
    let absolute = /^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(url) ? url : null;
    if (absolute === null) {
      const root = base === undefined ? PAGE_ORIGIN + documentPath : new URL(base).href;
      const m = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(\/\/[^\/?#]*)?([^?#]*)/.exec(root);
      if (!m) throw new TypeError("Failed to construct 'URL': Invalid URL");
      if (url.indexOf('//') === 0) absolute = m[1] + url;
      else if (url[0] === '/') absolute = m[1] + (m[2] || '') + url;
      else if (url[0] === '?') absolute = m[1] + (m[2] || '') + m[3] + url;
      else if (url[0] === '#') absolute = root.replace(/#.*$/, '') + url;
      else absolute = m[1] + (m[2] || '') + m[3].slice(0, m[3].lastIndexOf('/') + 1) + url;
    }
    const parts = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(?:\/\/([^\/?#@]*@)?([^\/?#:]*)(?::(\d*))?)?([^?#]*)(\?[^#]*)?(#.*)?$/.exec(absolute);
    if (!parts) throw new TypeError("Failed to construct 'URL': Invalid URL");
    this.protocol = parts[1].toLowerCase();
    this.username = '';
    this.password = '';
    this.hostname = (parts[3] || '').toLowerCase();
    this.port = parts[4] || '';
    const hierarchical = absolute.slice(parts[1].length, parts[1].length + 2) === '//';
    this.pathname = hierarchical ? normalizePath(parts[5] || '/') + ((parts[5] || '').slice(-1) === '/' && parts[5].length > 1 ? '/' : '') : parts[5];
    if (hierarchical && this.pathname === '//') this.pathname = '/';
    this.hash = parts[7] && parts[7] !== '#' ? parts[7] : '';
    this.searchParams = new URLSearchParams(parts[6] || '');
    Object.defineProperty(this, '_search', { value: parts[6] && parts[6] !== '?' ? parts[6] : '', writable: true });
    Object.defineProperty(this, '_hierarchical', { value: hierarchical });
  }
  get search() { return this._search; }
  set search(value) { value = String(value); this._search = value && value[0] !== '?' ? '?' + value : value; this.searchParams = new URLSearchParams(value); }
  get host() { return this.hostname + (this.port ? ':' + this.port : ''); }
  get origin() { return this._hierarchical ? this.protocol + '//' + this.host : 'null'; }
  get href() { return this.protocol + (this._hierarchical ? '//' + this.host : '') + this.pathname + this.search + this.hash; }
  toString() { return this.href; }
  toJSON() { return this.href; }
  static createObjectURL() { throw new Error('NotSupportedError: object URLs are not supported'); }
  static revokeObjectURL() {}
}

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
    vert: 'text/plain', frag: 'text/plain', xml: 'text/xml', css: 'text/css', svg: 'image/svg+xml' }[ext] || 'application/octet-stream';
}

class Response {
  constructor(body, init) {
    init = init || {};
    Object.defineProperty(this, '_text', { value: body === undefined || body === null ? '' : String(body) });
    this.status = init.status === undefined ? 200 : init.status;
    this.statusText = init.statusText || (this.status === 200 ? 'OK' : 'Not Found');
    this.ok = this.status >= 200 && this.status < 300;
    this.headers = new Headers(init.headers);
    this.url = init.url || '';
    this.type = 'basic';
    this.redirected = false;
    this.bodyUsed = false;
  }
  _consume() {
    if (this.bodyUsed) return Promise.reject(new TypeError("Failed to execute 'text' on 'Response': body stream already read"));
    this.bodyUsed = true;
    return Promise.resolve(this._text);
  }
  text() { return this._consume(); }
  json() { return this._consume().then(JSON.parse); }
  arrayBuffer() { return this._consume().then(function (t) { return utf8Encode(t).buffer; }); }
  blob() { return Promise.reject(new TypeError('vornix.js: Blob bodies are not supported')); }
  clone() { return new Response(this._text, { status: this.status, headers: this.headers, url: this.url }); }
}

function fetch(input, init) {
  const url = typeof input === 'object' && input !== null && input.url ? input.url : String(input);
  const method = (init && init.method || 'GET').toUpperCase();
  return new Promise(function (resolve, reject) {
    queueTask(function () {
      const name = assetNameOf(url);
      if (name === null || method !== 'GET' && method !== 'HEAD') {
        reject(new TypeError('Failed to fetch'));
        return;
      }
      const text = loadTextAsset(name);
      const status = text === '' ? 404 : 200;
      resolve(new Response(method === 'HEAD' ? '' : text, { status: status, url: resolveURL(url), headers: { 'content-type': contentTypeOf(name) } }));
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
    Object.defineProperty(this, '_request', { value: { url: '', method: 'GET', sent: false }, writable: true });
  }
  open(method, url) {
    this._request = { url: String(url), method: String(method).toUpperCase(), sent: false };
    this.readyState = 1;
    this._fire('readystatechange');
  }
  setRequestHeader() {}
  overrideMimeType() {}
  getResponseHeader(name) { return String(name).toLowerCase() === 'content-type' && this.readyState === 4 ? contentTypeOf(this._request.url) : null; }
  getAllResponseHeaders() { return this.readyState === 4 ? 'content-type: ' + contentTypeOf(this._request.url) + '\r\n' : ''; }
  abort() { this._request.sent = false; this.readyState = 0; }
  send() {
    const request = this._request;
    if (this.readyState !== 1 || request.sent) throw new Error("InvalidStateError: Failed to execute 'send' on 'XMLHttpRequest': The object's state must be OPENED.");
    request.sent = true;
    const xhr = this;
    queueTask(function () {
      if (xhr._request !== request || !request.sent) return;
      const name = assetNameOf(request.url);
      if (name === null) {
        xhr.readyState = 4;
        xhr._fire('readystatechange');
        xhr._fire('error');
        xhr._fire('loadend');
        return;
      }
      const text = loadTextAsset(name);
      xhr.status = text === '' ? 404 : 200;
      xhr.statusText = text === '' ? 'Not Found' : 'OK';
      xhr.responseURL = resolveURL(request.url);
      xhr.responseText = text;
      switch (xhr.responseType) {
        case 'json': try { xhr.response = text ? JSON.parse(text) : null; } catch (e) { xhr.response = null; } break;
        case 'arraybuffer': xhr.response = utf8Encode(text).buffer; break;
        default: xhr.response = text;
      }
      xhr.readyState = 4;
      invokeEach(['readystatechange', 'load', 'loadend'], function (type) { xhr._fire(type); });
    });
  }
  _fire(type) {
    const init = { loaded: this.responseText.length, total: this.responseText.length, lengthComputable: true };
    dispatchEventOn(this, type === 'readystatechange' ? new Event(type) : new ProgressEvent(type, init));
  }
}
XMLHttpRequest.UNSENT = 0;
XMLHttpRequest.OPENED = 1;
XMLHttpRequest.HEADERS_RECEIVED = 2;
XMLHttpRequest.LOADING = 3;
XMLHttpRequest.DONE = 4;
