// ---------------------------------------------------------------------------
// Elements with behaviour: canvas, image, script.

import { rawGL, rawLog } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { documentPath, resolveURL, assetNameOf, loadScriptText } from '../web/assets.js';
import { domTypeError, argumentsRequired } from '../core/errors.js';
import { warnOnce, noteOnce } from '../core/console.js';
import { Event, EventTarget } from './events.js';
import { HTMLElement } from './nodes.js';
import { queueTask } from '../web/timers.js';
import { document } from './document.js';
import { runScriptText } from '../page/game.js';
import { connectedModuleScript, isModuleScript, documentURL, isImportMap, readImportMap } from '../page/modules.js';

const CONTEXT_TOKEN = {};

// The context factories by getContext type (see webgl/canvases.js), and the
// canvases that have a context (weak references). The factories compile the
// canvas group on first use.
const CONTEXT_FACTORIES = new Map();
const canvasesWithContexts = new Set();

// Each canvas with a context, for what its context holds (GL objects, the
// rasteriser's memory): a context may give `_remains`, an object that holds
// those but not the context, with `release(remains)`, called once the page
// has dropped the canvas and the engine collected it (after a frame).
const droppedCanvases = new FinalizationRegistry(function (remains) {
  canvasesWithContexts.delete(remains.canvasRef);
  remains.release(remains);
});

// The canvases with a context that are still alive.
function* liveCanvasesWithContexts() {
  for (const ref of canvasesWithContexts) {
    const canvas = ref.deref();
    if (canvas) yield canvas;
  }
}
function webglContextOnFirstUse(canvas, attributes) {
  return deferred('canvas').makeWebGLContext(canvas, attributes, 1);
}
// WebGL 2 stands on _gl's OpenGL ES 3.0 functions, registered only when the
// GL is OpenGL ES 3.0 or later; without them there is no WebGL 2 context.
function webgl2ContextOnFirstUse(canvas, attributes) {
  if (typeof rawGL.bindVertexArray !== 'function') return null;
  return deferred('canvas').makeWebGLContext(canvas, attributes, 2);
}
CONTEXT_FACTORIES.set('webgl', webglContextOnFirstUse);
CONTEXT_FACTORIES.set('experimental-webgl', webglContextOnFirstUse);
CONTEXT_FACTORIES.set('webgl2', webgl2ContextOnFirstUse);
function isWebGLFactory(factory) { return factory === webglContextOnFirstUse || factory === webgl2ContextOnFirstUse; }
CONTEXT_FACTORIES.set('2d', function (canvas, attributes) { return deferred('canvas2d').make2DContext(canvas, attributes); });

// What both kinds of canvas (HTMLCanvasElement, OffscreenCanvas) hold: a
// size, one context and the factory that made it.
function initCanvas(canvas, width, height) {
  Object.defineProperty(canvas, '_size', { value: { width: width, height: height } });
  Object.defineProperty(canvas, '_context', { value: null, writable: true });
  Object.defineProperty(canvas, '_contextFactory', { value: null, writable: true });
}

// A canvas of a new size: its context takes it (a 2D context is reset).
function canvasResized(canvas) {
  const context = canvas._context;
  if (!context) return;
  if (isWebGLFactory(canvas._contextFactory)) deferred('canvas').webglCanvasResized(context);
  else if (typeof context._canvasResized === 'function') context._canvasResized();
}

// Contexts are made by the factory their type names (webgl/canvases.js);
// a canvas keeps the first one, and answers null for another kind.
function canvasContext(canvas, type, attributes) {
  const factory = CONTEXT_FACTORIES.get(type) || null;
  if (canvas._context) return factory === canvas._contextFactory ? canvas._context : null;
  if (!factory) {
    if (type === '2d') warnOnce("canvas.getContext('2d') is not supported; it answers null");
    return null;
  }
  const context = factory(canvas, attributes === null || typeof attributes !== 'object' ? {} : attributes);
  if (context) {
    canvas._context = context;
    canvas._contextFactory = factory;
    const canvasRef = new WeakRef(canvas);
    canvasesWithContexts.add(canvasRef);
    if (context._remains) {
      context._remains.canvasRef = canvasRef;
      droppedCanvases.register(canvas, context._remains);
    }
  }
  return context || null;
}

// The pixels of a canvas as PNG bytes (transparent black without a context).
function canvasPNG(canvas) {
  const { encodePNG } = deferred('web');
  const pixels = canvas._context ? deferred('canvas').canvasPixels(canvas) : { rgba: new Uint8Array(canvas.width * canvas.height * 4), width: canvas.width, height: canvas.height };
  return encodePNG(pixels.rgba, pixels.width, pixels.height);
}

class HTMLCanvasElement extends HTMLElement {
  constructor() {
    super('canvas');
    initCanvas(this, 300, 150);
  }
  // width and height are the drawing buffer's, at any size and at any
  // time; where the canvas shows and at what size is its style's
  // (dom/layout.js).
  get width() { return this._size.width; }
  set width(value) { this._setSize('width', value); }
  get height() { return this._size.height; }
  set height(value) { this._setSize('height', value); }
  _setSize(which, value) {
    this._size[which] = Number(value) >>> 0;
    this._resized();
  }
  _attributeChanged(name, value) {
    super._attributeChanged(name, value);
    if (name === 'width' || name === 'height') {
      const n = value === null ? NaN : parseInt(value, 10);
      this._size[name] = n >= 0 ? n : name === 'width' ? 300 : 150;
      this._resized();
    }
  }
  _resized() { canvasResized(this); }
  getContext(type, attributes) {
    if (arguments.length < 1) throw domTypeError('HTMLCanvasElement', 'getContext', argumentsRequired(1, 0));
    return canvasContext(this, String(type), attributes);
  }
  // PNG of the canvas's pixels; other types fall back to PNG, as browsers do.
  toDataURL() {
    if (this.width === 0 || this.height === 0 || this._context && this._context._unusable) return 'data:,';
    return 'data:image/png;base64,' + deferred('web').bytesToBase64(canvasPNG(this));
  }
  toBlob(callback) {
    if (typeof callback !== 'function') throw new TypeError("Failed to execute 'toBlob' on 'HTMLCanvasElement': parameter 1 is not of type 'BlobCallback'.");
    const blob = this.width > 0 && this.height > 0 ? new (deferred('web').Blob)([canvasPNG(this)], { type: 'image/png' }) : null;
    queueTask(function () { callback(blob); });
  }
}

// A canvas outside the document: the same contexts (a WebGL one always
// draws into a framebuffer of its own, never into the surface, and is not
// cleared at a frame's end), never shown; its pixels leave it as an
// ImageBitmap or a PNG blob.
const OFFSCREEN_CONTEXT_TYPES = ['2d', 'bitmaprenderer', 'webgl', 'webgl2', 'webgpu'];

function offscreenSize(value, failed) {
  const n = Number(value);
  if (!isFinite(n)) throw new TypeError(failed + ": Value is not of type 'unsigned long long'.");
  if (n < 0 || n > Number.MAX_SAFE_INTEGER) throw new TypeError(failed + ": Value is outside the 'unsigned long long' value range.");
  return Math.min(Math.trunc(n), 0xffffffff);
}

class OffscreenCanvas extends EventTarget {
  constructor(width, height) {
    if (arguments.length < 2) throw new TypeError("Failed to construct 'OffscreenCanvas': 2 arguments required, but only " + arguments.length + ' present.');
    super();
    const failed = "Failed to construct 'OffscreenCanvas'";
    initCanvas(this, offscreenSize(width, failed), offscreenSize(height, failed));
  }
  get width() { return this._size.width; }
  set width(value) { this._size.width = offscreenSize(value, "Failed to set the 'width' property on 'OffscreenCanvas'"); canvasResized(this); }
  get height() { return this._size.height; }
  set height(value) { this._size.height = offscreenSize(value, "Failed to set the 'height' property on 'OffscreenCanvas'"); canvasResized(this); }
  getContext(type, attributes) {
    if (arguments.length < 1) throw domTypeError('OffscreenCanvas', 'getContext', argumentsRequired(1, 0));
    type = String(type);
    if (OFFSCREEN_CONTEXT_TYPES.indexOf(type) < 0) {
      throw domTypeError('OffscreenCanvas', 'getContext', "The provided value '" + type + "' is not a valid enum value of type OffscreenRenderingContextType.");
    }
    return canvasContext(this, type, attributes);
  }
  // The pixels as a bitmap; the canvas then starts from transparent black.
  transferToImageBitmap() {
    if (!this._context) throw new Error("InvalidStateError: Failed to execute 'transferToImageBitmap' on 'OffscreenCanvas': Cannot transfer an ImageBitmap from an OffscreenCanvas with no context");
    const pixels = deferred('canvas').canvasPixels(this);
    if (isWebGLFactory(this._contextFactory)) deferred('canvas').webglBitmapTransferred(this._context);
    else if (typeof this._context._clearBitmap === 'function') this._context._clearBitmap();
    return new ImageBitmap(CONTEXT_TOKEN, { asset: null, pixels: pixels.rgba, width: pixels.width, height: pixels.height });
  }
  // A PNG blob of the pixels (other types fall back to PNG, as in toBlob).
  convertToBlob() {
    const canvas = this;
    return new Promise(function (resolve, reject) {
      if (canvas.width === 0 || canvas.height === 0) {
        reject(new Error("IndexSizeError: Failed to execute 'convertToBlob' on 'OffscreenCanvas': The size of the OffscreenCanvas is zero."));
        return;
      }
      const blob = new (deferred('web').Blob)([canvasPNG(canvas)], { type: 'image/png' });
      queueTask(function () { resolve(blob); });
    });
  }
}

// Both kinds of canvas, as image sources (texImage2D, drawImage, createImageBitmap).
function isCanvas(value) { return value instanceof HTMLCanvasElement || value instanceof OffscreenCanvas; }

class HTMLImageElement extends HTMLElement {
  constructor(width, height) {
    super('img');
    Object.defineProperty(this, '_image', { value: { asset: null, pixels: null, readBack: null, width: 0, height: 0, complete: true, sequence: 0, failed: false } });
    this.crossOrigin = null;
    this.decoding = 'auto';
    this.loading = 'eager';
    this.alt = '';
    if (width !== undefined) this.width = width;
    if (height !== undefined) this.height = height;
  }
  get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
  set src(value) { this.setAttribute('src', value); }
  get currentSrc() { return this._image.asset !== null || this._image.pixels !== null ? this.src : ''; }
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
    image.pixels = null;
    image.readBack = null;
    image.width = 0;
    image.height = 0;
    image.failed = false;
    if (value === null || value === '') { image.complete = true; return; }
    image.complete = false;
    const element = this;
    queueTask(function () {
      if (image.sequence !== sequence) return;
      const loaded = loadImageResource(value);
      image.complete = true;
      if (loaded) {
        image.asset = loaded.asset;
        image.pixels = loaded.pixels;
        image.width = loaded.width;
        image.height = loaded.height;
        element.dispatchEvent(new Event('load'));
      } else {
        image.failed = true;
        element.dispatchEvent(new Event('error'));
      }
    });
  }
  decode() {
    const element = this;
    return new Promise(function (resolve, reject) {
      const settle = function () {
        if (element._image.asset !== null || element._image.pixels !== null) resolve();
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
// An image from a URL: an asset (or a blob of one) the host decodes, or
// the PNG bytes of a data: or object URL decoded here. Null when it cannot
// be had.
function loadImageResource(url) {
  const { resourceOf } = deferred('web');
  const resource = resourceOf(url);
  if (resource === null) {
    warnOnce("images load from the game's assets, data: and object URLs only, not from '" + String(url).slice(0, 80) + "'");
    return null;
  }
  const asset = resource.asset;
  if (asset !== null && asset !== undefined && typeof rawGL._getImageDimensions === 'function') {
    const dimensions = rawGL._getImageDimensions(asset);
    if (Array.isArray(dimensions) && dimensions[0] > 0 && dimensions[1] > 0) {
      return { asset: asset, pixels: null, width: dimensions[0] | 0, height: dimensions[1] | 0 };
    }
    // The host decodes the formats its platform has; an SVG it never does.
    if (/\.svgz?$/i.test(asset)) warnOnce('SVG images are not drawn (' + asset + '); the image fires error');
    return null;
  }
  if (resource.kind !== 'bytes') return null;
  const decoded = decodeImageBytes(resource.bytes, resource.type, String(url).slice(0, 60));
  return decoded ? { asset: null, pixels: decoded.rgba, width: decoded.width, height: decoded.height } : null;
}

function looksLikeSVG(bytes, type) {
  if (/svg/i.test(type || '')) return true;
  const head = String.fromCharCode.apply(null, bytes.subarray(0, 256));
  return /^\s*(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*)*(<!DOCTYPE svg[^>]*>\s*)?<svg[\s>]/i.test(head);
}

// Encoded image bytes as pixels: PNG here, JPEG, GIF (its first frame),
// WebP and BMP through the 2D canvas's codecs. SVG is not drawn: a warning
// says so, and the image fails to load.
function decodeImageBytes(bytes, type, what) {
  const png = deferred('web').decodePNG(bytes);
  if (png) return png;
  if (looksLikeSVG(bytes, type)) {
    warnOnce('SVG images are not drawn (' + what + '); the image fires error');
    return null;
  }
  const decoded = deferred('canvas2d').decodeEncodedImage(bytes);
  if (!decoded) {
    const text = 'an image could not be decoded (' + what + ', ' + (type || 'no type') + '): it is none of PNG, JPEG, GIF, WebP and BMP';
    // A tiny image of a newer format is a page's probe of what the browser
    // decodes, which then takes another: worth a note, not a warning.
    if (bytes.length <= FORMAT_PROBE_BYTES && /^image\/(webp|avif|jxl|heic|heif)$/i.test(type || '')) noteOnce(text);
    else warnOnce(text);
  }
  return decoded;
}

// The largest image that counts as a format probe (the probes libraries
// carry are a few hundred bytes).
const FORMAT_PROBE_BYTES = 2048;

// Pixels of an image (RGBA, straight alpha, top row first): decoded here,
// or decoded by the host into a texture and read back. Null when the image
// holds none. For the 2D context's drawImage and getImageData.
let readBackObjects = null;
function imagePixels(image) {
  const state = image._image;
  if (state.pixels) return { rgba: state.pixels, width: state.width, height: state.height };
  if (state.asset === null) return null;
  if (!state.readBack) {
    const { GL, glStateChanged } = deferred('canvas');
    if (!readBackObjects) readBackObjects = { texture: rawGL.createTexture(), framebuffer: rawGL.createFramebuffer() };
    const texture = readBackObjects.texture, framebuffer = readBackObjects.framebuffer;
    rawGL.bindTexture(GL.TEXTURE_2D, texture);
    const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, state.asset);
    const rgba = new Uint8Array(state.width * state.height * 4);
    if (Array.isArray(size) && size[0] > 0 && typeof rawGL.readPixels === 'function') {
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
      rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, texture, 0);
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
      rawGL.readPixels(0, 0, state.width, state.height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
      rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
    }
    rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    while (rawGL.getError()) { /* this code's own */ }
    glStateChanged();
    // Texture rows as the host uploaded them: top row first.
    state.readBack = rgba;
  }
  return { rgba: state.readBack, width: state.width, height: state.height };
}

// ImageBitmap: decoded pixels, or an asset the host decodes. WebGL takes
// it as it is, whatever the unpack flags say.
class ImageBitmap {
  constructor(token, image) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_image', { value: image });
  }
  get width() { return this._image.width; }
  get height() { return this._image.height; }
  close() {
    const image = this._image;
    image.asset = null;
    image.pixels = null;
    image.width = 0;
    image.height = 0;
  }
}

// The image a createImageBitmap source holds, or null.
function bitmapImageOf(source) {
  if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
    const state = source._image;
    if (state.asset === null && state.pixels === null) return null;
    return { asset: state.asset, pixels: state.pixels, width: state.width, height: state.height };
  }
  if (source instanceof deferred('web').Blob) {
    if (source._asset !== null) {
      const dimensions = typeof rawGL._getImageDimensions === 'function' ? rawGL._getImageDimensions(source._asset) : null;
      if (Array.isArray(dimensions) && dimensions[0] > 0 && dimensions[1] > 0) {
        return { asset: source._asset, pixels: null, width: dimensions[0] | 0, height: dimensions[1] | 0 };
      }
    }
    const decoded = decodeImageBytes(source._bytes, source.type, 'a Blob');
    return decoded ? { asset: null, pixels: decoded.rgba, width: decoded.width, height: decoded.height } : null;
  }
  if (isCanvas(source)) {
    const pixels = deferred('canvas').canvasPixels(source);
    return { asset: null, pixels: pixels.rgba, width: pixels.width, height: pixels.height };
  }
  if (source && typeof source === 'object' && source.data && source.width >>> 0 === source.width && source.height >>> 0 === source.height &&
      source.data.length >= source.width * source.height * 4) {
    return { asset: null, pixels: new Uint8Array(source.data.buffer, source.data.byteOffset, source.width * source.height * 4).slice(), width: source.width, height: source.height };
  }
  return undefined;
}

function createImageBitmap(source, a, b, c, d, e) {
  const options = typeof a === 'object' && a !== null ? a : typeof e === 'object' && e !== null ? e : {};
  return new Promise(function (resolve, reject) {
    const image = bitmapImageOf(source);
    if (image === undefined) throw new TypeError("Failed to execute 'createImageBitmap' on 'Window': The provided value is not of type '(Blob or HTMLCanvasElement or HTMLImageElement or ImageBitmap or ImageData)'.");
    queueTask(function () {
      if (image === null) { reject(new Error('InvalidStateError: The source image could not be decoded.')); return; }
      // As in Chromium, a bitmap's texels reach WebGL premultiplied unless
      // it was made with premultiplyAlpha 'none' (the unpack flags do not
      // apply to bitmaps); its pixels stay straight for the 2D canvas.
      image.premultiplied = options.premultiplyAlpha !== 'none';
      if (options.imageOrientation === 'flipY') {
        const { flipRows } = deferred('canvas');
        let rgba = image.pixels;
        if (!rgba) {
          const read = imagePixels({ _image: { asset: image.asset, pixels: null, readBack: null, width: image.width, height: image.height } });
          rgba = read ? read.rgba : new Uint8Array(image.width * image.height * 4);
        }
        image.pixels = flipRows(new Uint8Array(rgba), image.width, image.height, 4, 1);
        image.asset = null;
      }
      resolve(new ImageBitmap(CONTEXT_TOKEN, image));
    });
  });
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
  get noModule() { return this.hasAttribute('nomodule'); }
  set noModule(value) { if (value) this.setAttribute('nomodule', ''); else this.removeAttribute('nomodule'); }
  static supports(type) { return ['classic', 'module', 'importmap'].indexOf(String(type)) >= 0; }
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
    if (isModuleScript(this)) { connectedModuleScript(this); return; }
    if (isImportMap(this)) { state.started = true; readImportMap(this.textContent, documentURL()); return; }
    if (!this._isClassicScript() || this.hasAttribute('nomodule')) return;
    const src = this.getAttribute('src');
    if (src === null && this.textContent === '') return;
    state.started = true;
    const element = this;
    if (src === null) {
      runScriptElement(element, element.textContent, documentPath.slice(1));
      return;
    }
    queueTask(function () {
      const { text, name } = classicScriptSource(src);
      if (text === null) {
        element.dispatchEvent(new Event('error'));
        return;
      }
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

// The text of a classic script's src and the name it runs under: an asset
// of the game, or the bytes of a blob: or data: URL (a page that downloads
// its runtime and runs it from an object URL, as compilers to WebAssembly
// write them). The text is null for a script refused and reported, '' for
// one that is missing.
function classicScriptSource(src) {
  const url = String(src).trim();
  if (/^(blob|data):/i.test(url)) {
    const { resourceOf, utf8Decode } = deferred('web');
    const resource = resourceOf(url);
    return { text: resource && resource.kind === 'bytes' ? utf8Decode(resource.bytes) : '', name: url };
  }
  const name = assetNameOf(url);
  return { text: name === null ? '' : loadScriptText(name), name: name };
}

// The body's handlers of window events are the window's (<body onload>
// sets window.onload), as attributes and as properties.
const BODY_WINDOW_HANDLERS = ['afterprint', 'beforeprint', 'beforeunload', 'blur', 'error', 'focus', 'hashchange',
  'languagechange', 'load', 'message', 'messageerror', 'offline', 'online', 'pagehide', 'pageshow', 'popstate',
  'rejectionhandled', 'resize', 'scroll', 'storage', 'unhandledrejection', 'unload'];

class HTMLBodyElement extends HTMLElement {
  constructor() { super('body'); }
  setAttribute(name, value) {
    const key = String(name).toLowerCase();
    if (key.startsWith('on') && BODY_WINDOW_HANDLERS.indexOf(key.slice(2)) >= 0) {
      this._attributes.set(key, String(value));
      global[key] = key === 'onerror' ? new Function('event', 'source', 'lineno', 'colno', 'error', String(value)) : new Function('event', String(value));
      return;
    }
    super.setAttribute(name, value);
  }
}
for (const type of BODY_WINDOW_HANDLERS) {
  Object.defineProperty(HTMLBodyElement.prototype, 'on' + type, {
    get: function () { return global['on' + type] === undefined ? null : global['on' + type]; },
    set: function (value) { global['on' + type] = typeof value === 'function' || (value !== null && typeof value === 'object') ? value : null; },
    configurable: true,
  });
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

export { CONTEXT_TOKEN, canvasesWithContexts, liveCanvasesWithContexts, HTMLCanvasElement, OffscreenCanvas,
  isCanvas, HTMLImageElement, Image, imagePixels, ImageBitmap, createImageBitmap, HTMLScriptElement,
  HTMLBodyElement, runScriptElement, connectedSubtree, classicScriptSource };
