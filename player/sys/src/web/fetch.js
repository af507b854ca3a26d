// ---------------------------------------------------------------------------
// Text assets through fetch and XMLHttpRequest. The raw API reads assets as
// UTF-8 text, so binary assets cannot be read this way; an empty asset reads
// as a missing one (status 404).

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
    if (this.bodyUsed) return Promise.reject(domTypeError('Response', 'text', 'body stream already read'));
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
    if (this.readyState !== 1 || request.sent) throw new Error('InvalidStateError: ' + failedTo('XMLHttpRequest', 'send', "The object's state must be OPENED."));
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
