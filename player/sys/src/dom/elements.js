// ---------------------------------------------------------------------------
// Elements with behaviour: canvas, image, script.

const CONTEXT_TOKEN = {};
let theContext = null;
let screenCanvas = null;

class HTMLCanvasElement extends HTMLElement {
  constructor() {
    super('canvas');
    Object.defineProperty(this, '_size', { value: { width: 300, height: 150 } });
    Object.defineProperty(this, '_context', { value: null, writable: true });
  }
  // The WebGL canvas is the drawing surface: its size is the surface's, and
  // assignments cannot resize it.
  get width() { return this._context ? surface.width : this._size.width; }
  set width(value) { this._setSize('width', value); }
  get height() { return this._context ? surface.height : this._size.height; }
  set height(value) { this._setSize('height', value); }
  _setSize(which, value) {
    const n = Number(value) >>> 0;
    this._size[which] = n;
    if (this._context && n !== (which === 'width' ? surface.width : surface.height)) {
      warnOnce('the WebGL canvas keeps the size of the surface (' + surface.width + 'x' + surface.height + '); ' + which + ' = ' + n + ' is ignored');
    }
  }
  _attributeChanged(name, value) {
    if ((name === 'width' || name === 'height') && value !== null) this._size[name] = parseInt(value, 10) >>> 0;
  }
  get clientWidth() { return this.width; }
  get clientHeight() { return this.height; }
  getBoundingClientRect() { return rect(0, 0, this.width, this.height); }
  getContext(type, attributes) {
    if (arguments.length < 1) throw domTypeError('HTMLCanvasElement', 'getContext', argumentsRequired(1, 0));
    type = String(type);
    if (type === 'webgl' || type === 'experimental-webgl') {
      if (this._context) return this._context;
      if (theContext) {
        warnOnce('there is one drawing surface, and another canvas already has its WebGL context');
        return null;
      }
      theContext = new WebGLRenderingContext(CONTEXT_TOKEN, this, attributes);
      this._context = theContext;
      screenCanvas = this;
      return theContext;
    }
    if (type === '2d' && !this._context) warnOnce("canvas.getContext('2d') is not supported; it answers null");
    return null;
  }
  toDataURL() { return 'data:,'; }
  toBlob(callback) { setTimeout(function () { callback(null); }, 0); }
}

class HTMLImageElement extends HTMLElement {
  constructor(width, height) {
    super('img');
    Object.defineProperty(this, '_image', { value: { asset: null, width: 0, height: 0, complete: true, sequence: 0, failed: false } });
    this.crossOrigin = null;
    this.decoding = 'auto';
    this.loading = 'eager';
    this.alt = '';
    if (width !== undefined) this.width = width;
    if (height !== undefined) this.height = height;
  }
  get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
  set src(value) { this.setAttribute('src', value); }
  get currentSrc() { return this._image.asset !== null ? this.src : ''; }
  get width() { const w = this.getAttribute('width'); return w !== null ? parseInt(w, 10) >>> 0 : this._image.width; }
  set width(value) { this.setAttribute('width', Number(value) >>> 0); }
  get height() { const h = this.getAttribute('height'); return h !== null ? parseInt(h, 10) >>> 0 : this._image.height; }
  set height(value) { this.setAttribute('height', Number(value) >>> 0); }
  get naturalWidth() { return this._image.width; }
  get naturalHeight() { return this._image.height; }
  get complete() { return this._image.complete; }
  _attributeChanged(name, value) {
    if (name === 'src') this._startLoad(value);
  }
  // Loading takes one task: the dimensions come from the host, and load or
  // error fires at the start of a later frame, as a browser loads images
  // asynchronously. The pixels are decoded when the image is uploaded.
  _startLoad(value) {
    const image = this._image;
    const sequence = ++image.sequence;
    image.asset = null;
    image.width = 0;
    image.height = 0;
    image.failed = false;
    if (value === null || value === '') { image.complete = true; return; }
    image.complete = false;
    const element = this;
    queueTask(function () {
      if (image.sequence !== sequence) return;
      const name = assetNameOf(value);
      let dimensions = null;
      if (name !== null && typeof rawGL._getImageDimensions === 'function') dimensions = rawGL._getImageDimensions(name);
      image.complete = true;
      if (Array.isArray(dimensions) && dimensions[0] > 0 && dimensions[1] > 0) {
        image.asset = name;
        image.width = dimensions[0] | 0;
        image.height = dimensions[1] | 0;
        element.dispatchEvent(new Event('load'));
      } else {
        image.failed = true;
        if (name === null) warnOnce("images load from the game's assets only, not from '" + value + "'");
        element.dispatchEvent(new Event('error'));
      }
    });
  }
  decode() {
    const element = this;
    return new Promise(function (resolve, reject) {
      const settle = function () {
        if (element._image.asset !== null) resolve();
        else reject(new Error('EncodingError: The source image cannot be decoded.'));
      };
      if (element._image.complete) { queueTask(settle); return; }
      element.addEventListener('load', settle, { once: true });
      element.addEventListener('error', settle, { once: true });
    });
  }
}

function Image(width, height) {
  if (!new.target) throw domTypeError('Image', null, "Please use the 'new' operator.");
  return new HTMLImageElement(width, height);
}
Image.prototype = HTMLImageElement.prototype;

function runScriptText(source, name) {
  if (typeof rawUtils.execScript === 'function') rawUtils.execScript(source, name);
}

class HTMLScriptElement extends HTMLElement {
  constructor() {
    super('script');
    Object.defineProperty(this, '_script', { value: { started: false, parserInserted: false } });
    this.async = true;
    this.defer = false;
    this.crossOrigin = null;
  }
  get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
  set src(value) { this.setAttribute('src', value); }
  get type() { return this.getAttribute('type') || ''; }
  set type(value) { this.setAttribute('type', value); }
  get text() { return this.textContent; }
  set text(value) { this.textContent = value; }
  _isClassicScript() {
    const type = this.type.trim().toLowerCase();
    return type === '' || type === 'text/javascript' || type === 'application/javascript';
  }
  // A script inserted by a running script: with src it loads in a later task,
  // inline text runs at once.
  _connected() {
    const state = this._script;
    if (state.started || state.parserInserted) return;
    if (!this._isClassicScript()) {
      if (this.type.trim().toLowerCase() === 'module') warnOnce('module scripts are not supported; classic scripts are');
      return;
    }
    const src = this.getAttribute('src');
    if (src === null && this.textContent === '') return;
    state.started = true;
    const element = this;
    if (src === null) {
      runScriptElement(element, element.textContent, documentPath.slice(1));
      return;
    }
    queueTask(function () {
      const name = assetNameOf(src);
      const text = name === null ? '' : loadTextAsset(name);
      if (text === '') {
        rawLog("vornix.js: no script '" + src + "'");
        element.dispatchEvent(new Event('error'));
        return;
      }
      runScriptElement(element, text, name);
      element.dispatchEvent(new Event('load'));
    });
  }
}

function runScriptElement(element, text, name) {
  const previous = document.currentScript;
  document.currentScript = element;
  try {
    runScriptText(text, name);
  } finally {
    document.currentScript = previous;
  }
}

function connectedSubtree(node) {
  if (node instanceof HTMLScriptElement) node._connected();
  for (const child of node.childNodes.slice()) connectedSubtree(child);
}
