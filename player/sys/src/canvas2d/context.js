// ---------------------------------------------------------------------------
// CanvasRenderingContext2D: the canvas's pixels are drawn by the
// rasteriser's GPU backend into a texture of the canvas's own (gpu.js), as a
// browser's accelerated canvas draws them. Without GL they are a
// premultiplied RGBA buffer in the rasteriser's memory, drawn by its raster
// code and uploaded as a texture when the canvas is shown or used as a
// texture source.

import { rawGL, rawUtils } from '../core/raw.js';
import { warnOnce } from '../core/console.js';
import { OffscreenCanvas, isCanvas, HTMLImageElement, imagePixels, ImageBitmap } from '../dom/elements.js';
import { GL } from '../webgl/constants.js';
import { glName } from '../webgl/context.js';
import { glStateChanged, newGLName, spareTexture, canvasPixels } from '../webgl/canvases.js';
import { parseCssColor, serializeCssColor } from './colors.js';
import { FONT_STRETCH_KEYWORDS, parseCssFont, fontError } from './fonts.js';
import { State2D, defaultState2D, isIdentityMatrix, sameMatrix, IDENTITY_2D } from './state.js';
import { canvasKit } from './kit.js';
import { finiteNumbers, PathState, definePathMethods, Path2D, matrixOfInit } from './paths.js';
import { GRADIENT_TOKEN, CanvasGradient, PATTERN_TOKEN, CanvasPattern, ImageData } from './styles.js';
import { imageTexels, blitScaled, blitAffine } from './blit.js';
import { gpu2D, activateGPUTarget, flushGPUTarget, makeGPUTarget, releaseGPUTarget, clearGPUTarget } from './gpu.js';
import { batchSprite, drawPendingSprites, readNoEdges } from './sprites.js';

const CONTEXT_2D_TOKEN = {};

const COMPOSITE_OPERATIONS = {
  'source-over': 'SrcOver', 'source-in': 'SrcIn', 'source-out': 'SrcOut', 'source-atop': 'SrcATop',
  'destination-over': 'DstOver', 'destination-in': 'DstIn', 'destination-out': 'DstOut', 'destination-atop': 'DstATop',
  lighter: 'Plus', copy: 'Src', xor: 'Xor', multiply: 'Multiply', screen: 'Screen', overlay: 'Overlay', darken: 'Darken',
  lighten: 'Lighten', 'color-dodge': 'ColorDodge', 'color-burn': 'ColorBurn', 'hard-light': 'HardLight',
  'soft-light': 'SoftLight', difference: 'Difference', exclusion: 'Exclusion', hue: 'Hue', saturation: 'Saturation',
  color: 'Color', luminosity: 'Luminosity',
};
// Operations whose result outside the drawn shape changes the canvas: drawn
// through a layer that covers the whole clip.
const FULL_CANVAS_OPERATIONS = new Set(['source-in', 'source-out', 'destination-in', 'destination-atop', 'copy']);
const LINE_CAPS = { butt: 'Butt', round: 'Round', square: 'Square' };
const LINE_JOINS = { miter: 'Miter', round: 'Round', bevel: 'Bevel' };
const TEXT_ALIGNS = ['start', 'end', 'left', 'right', 'center'];
const TEXT_BASELINES = ['top', 'hanging', 'middle', 'alphabetic', 'ideographic', 'bottom'];
function multiplyMatrix(m, n) {
  return [
    m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5],
  ];
}

function invertMatrix(m) {
  const det = m[0] * m[3] - m[1] * m[2];
  if (!det || !isFinite(det)) return null;
  return [m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det];
}

function skMatrix(m) { return [m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]; }

function styleToValue(style) {
  if (style.gradient) return style.gradient;
  if (style.pattern) return style.pattern;
  return serializeCssColor(style.rgba);
}

function contextError(method, text, name) {
  return fontError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': " + text, name);
}

// 255 / alpha for each alpha: straight colour from premultiplied.
let unpremultiplyTable = null;
function unpremultiplyFactors() {
  if (!unpremultiplyTable) {
    unpremultiplyTable = new Float64Array(256);
    for (let a = 1; a < 256; a++) unpremultiplyTable[a] = 255 / a;
  }
  return unpremultiplyTable;
}

// An image's pixels for the rasteriser, made once per image load: decoded by
// the rasteriser from the asset's bytes (the decoders browsers use), or
// from the pixels the page decoded (data: and object URLs). Answers the
// drawImage source { image, width, height } (kept with it), or null.
function decodedImage(CK, image) {
  if (image.decoded && image.decoded.sequence === image.sequence && image.decoded.pixels === image.pixels) return image.decoded.source;
  let decoded = null;
  if (image.pixels) {
    decoded = CK.MakeImage({ width: image.width, height: image.height, colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, image.pixels, image.width * 4);
  } else {
    const bytes = typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(image.asset) : null;
    const encoded = bytes && bytes.byteLength ? CK.MakeImageFromEncoded(bytes) : null;
    if (encoded) {
      // Decoded once into memory: an encoded image is decoded again at every draw.
      const info = { width: encoded.width(), height: encoded.height(), colorType: CK.ColorType.RGBA_8888,
        alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
      const pixels = encoded.readPixels(0, 0, info);
      encoded.delete();
      if (pixels) decoded = CK.MakeImage(info, pixels, info.width * 4);
    }
    if (!decoded) {
      const pixels = imagePixels({ _image: image });
      if (pixels) decoded = CK.MakeImage({ width: pixels.width, height: pixels.height, colorType: CK.ColorType.RGBA_8888,
        alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, pixels.rgba, pixels.width * 4);
    }
  }
  if (!decoded) warnOnce('an image could not be decoded for a 2D canvas; it draws nothing');
  if (image.decoded && image.decoded.image) image.decoded.image.delete();
  const source = decoded ? { image: decoded, width: decoded.width(), height: decoded.height() } : null;
  Object.defineProperty(image, 'decoded', { value: { sequence: image.sequence, pixels: image.pixels, image: decoded, source: source }, writable: true, configurable: true });
  return source;
}

// Straight RGBA pixels as an image the caller deletes after the draw.
function temporaryImage(CK, pixels) {
  if (!pixels || !pixels.width || !pixels.height) return null;
  const image = CK.MakeImage({ width: pixels.width, height: pixels.height, colorType: CK.ColorType.RGBA_8888,
    alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, pixels.rgba, pixels.width * 4);
  return image ? { image: image, width: pixels.width, height: pixels.height, temporary: true } : null;
}

// The shared paint of a context, whose setters call into the rasteriser
// only when the value changes (each call costs about as much as a draw's
// other work): a draw sets everything it needs, mostly as it was.
const KEPT_PAINT_SETTINGS = ['setAntiAlias', 'setShader', 'setPathEffect', 'setImageFilter', 'setMaskFilter', 'setBlendMode',
  'setDither', 'setColorInt', 'setStyle', 'setStrokeWidth', 'setStrokeCap', 'setStrokeJoin', 'setStrokeMiter'];
function settingsKeepingPaint(CK) {
  const paint = new CK.Paint();
  const last = new Map();
  for (const name of KEPT_PAINT_SETTINGS) {
    const plain = paint[name];
    Object.defineProperty(paint, name, { value: function (value) {
      if (last.has(name) && last.get(name) === value) return;
      last.set(name, value);
      plain.call(this, value);
    } });
  }
  // The alpha is part of the colour.
  for (const name of ['setAlphaf', 'setColor', 'setColorComponents']) {
    const plain = paint[name];
    Object.defineProperty(paint, name, { value: function () {
      last.delete('setColorInt');
      return plain.apply(this, arguments);
    } });
  }
  return paint;
}

// Text as the canvas draws it: white space characters become spaces.
function canvasText(text) {
  return String(text).replace(/[\t\n\f\r\v]/g, ' ');
}

// The snapshots of a canvas read back for the edges of the sprites drawn
// from it (sprites.js); the later ones are not.
const SNAPSHOTS_READ_FOR_EDGES = 8;

// Chromium's limits of a 2D canvas's buffer.
const MAX_CANVAS_SIDE = 65535;
const MAX_CANVAS_AREA = 16384 * 16384;

class CanvasRenderingContext2D {
  constructor(token, canvas, attributes) {
    if (token !== CONTEXT_2D_TOKEN) throw new TypeError('Illegal constructor');
    const CK = canvasKit();
    Object.defineProperty(this, '_CK', { value: CK });
    Object.defineProperty(this, '_canvas', { value: canvas });
    Object.defineProperty(this, '_attributes', { value: {
      alpha: !(attributes && attributes.alpha === false), colorSpace: 'srgb', desynchronized: false,
      willReadFrequently: !!(attributes && attributes.willReadFrequently),
    } });
    Object.defineProperty(this, '_state', { value: defaultState2D(), writable: true });
    Object.defineProperty(this, '_stack', { value: [], writable: true });
    Object.defineProperty(this, '_path', { value: new PathState(CK) });
    Object.defineProperty(this, '_pathMatrix', { value: IDENTITY_2D, writable: true });
    Object.defineProperty(this, '_paint', { value: settingsKeepingPaint(CK) });
    Object.defineProperty(this, '_surface', { value: null, writable: true });
    // The GPU backend's state and this context's target on it (gpu.js), or
    // null when the context draws into memory: as in Chromium, one that
    // says it will be read often is kept there (each read of the GPU's
    // pixels waits for its work).
    Object.defineProperty(this, '_gpu', { value: this._attributes.willReadFrequently ? null : gpu2D(CK), writable: true });
    Object.defineProperty(this, '_target', { value: null, writable: true });
    Object.defineProperty(this, '_skCanvas', { value: null, writable: true });
    Object.defineProperty(this, '_words', { value: null, writable: true });
    Object.defineProperty(this, '_pixels', { value: null, writable: true });
    Object.defineProperty(this, '_unusable', { value: false, writable: true });
    Object.defineProperty(this, '_width', { value: 0, writable: true });
    Object.defineProperty(this, '_height', { value: 0, writable: true });
    Object.defineProperty(this, '_version', { value: 0, writable: true });
    Object.defineProperty(this, '_snapshot', { value: null, writable: true });
    Object.defineProperty(this, '_snapshots', { value: 0, writable: true });
    Object.defineProperty(this, '_source', { value: null, writable: true });
    Object.defineProperty(this, '_fonts', { value: new Map() });
    // What the rasteriser and GL hold for the context, kept current here and
    // freed once the page has dropped the canvas (dom/elements.js).
    Object.defineProperty(this, '_remains', { value: { release: release2DRemains, CK: CK, paint: this._paint,
      paths: [this._path], fonts: this._fonts, surface: null, pixels: null, snapshot: null, texture: 0, gpu: this._gpu, target: null } });
    this._reset();
  }
  get canvas() { return this._canvas; }
  getContextAttributes() { return Object.assign({}, this._attributes); }

  // A new, cleared buffer of the canvas's size and the default state, as
  // when the canvas is resized.
  _reset() {
    const CK = this._CK;
    let width = Math.max(1, this._canvas.width >>> 0), height = Math.max(1, this._canvas.height >>> 0);
    // A canvas past Chromium's limits (a side over 65535 pixels, or more than
    // 16384 x 16384 in all), or one whose buffer cannot be had, has none, as
    // there: it draws nothing, reads as transparent black and its data URL
    // is 'data:,'. It keeps a buffer of one pixel that nothing shows.
    let unusable = width > MAX_CANVAS_SIDE || height > MAX_CANVAS_SIDE || width * height > MAX_CANVAS_AREA;
    if (unusable) width = height = 1;
    this._startsInMemory(width, height);
    if (this._surface && width === this._width && height === this._height) {
      this._canvasOf().restoreToCount(1);
      this._canvasOf().clear(CK.TRANSPARENT);
    } else {
      if (this._gpu) this._newGPUTarget(width, height);
      if (!this._gpu) {
        try {
          this._newRasterSurface(width, height);
        } catch (e) {
          warnOnce('a 2D canvas of ' + width + 'x' + height + ' has no buffer (' + (e && e.message) + '): it draws nothing');
          this._newRasterSurface(1, 1);
          width = height = 1;
          unusable = true;
        }
      }
      this._width = width;
      this._height = height;
      this._skCanvas = this._surface.getCanvas();
    }
    this._unusable = unusable;
    // Clips of the outermost state go into this save, so that a reset ends them.
    this._canvasOf().save();
    if (!this._attributes.alpha) this._canvasOf().clear(CK.BLACK);
    this._state = defaultState2D();
    this._stack = [];
    this._path.clear();
    this._pathMatrix = this._state.matrix;
    this._changed();
  }
  _newGPUTarget(width, height) {
    if (this._target) releaseGPUTarget(this._gpu, this._target);
    this._target = this._remains.target = makeGPUTarget(this._gpu, width, height);
    this._surface = this._remains.surface = this._target ? this._target.surface : null;
    if (!this._target) {
      warnOnce('a 2D canvas of ' + width + 'x' + height + ' could not have a GL target; it draws without the GPU');
      this._gpu = this._remains.gpu = null;
    }
  }
  _newRasterSurface(width, height) {
    const CK = this._CK;
    if (this._pixels) { this._surface.delete(); CK.Free(this._pixels); }
    this._pixels = CK.Malloc(Uint8Array, width * height * 4);
    this._pixels.toTypedArray().fill(0);
    this._surface = CK.MakeRasterDirectSurface({ width: width, height: height, colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB }, this._pixels, width * 4);
    this._remains.surface = this._surface;
    this._remains.pixels = this._pixels;
  }
  // The rasteriser's canvas, for a draw or a change of its state: on the
  // GPU, after the sprites still pending (sprites.js).
  _canvasOf() {
    if (this._gpu) {
      activateGPUTarget(this._gpu, this._target);
      drawPendingSprites(this._gpu);
    }
    return this._skCanvas;
  }
  _changed() {
    this._version++;
    if (this._snapshot) { this._snapshot.delete(); this._snapshot = null; this._remains.snapshot = null; }
  }
  // The premultiplied RGBA bytes of the canvas, top row first (a view into
  // the rasteriser's memory: valid until its next allocation).
  _premultipliedPixels() {
    return new Uint8Array(this._CK.HEAPU8.buffer, this._pixels.byteOffset, this._width * this._height * 4);
  }
  // The same pixels as 32-bit words, kept until the rasteriser's memory grows
  // (which gives it a new buffer) or the canvas is resized.
  _pixelWords() {
    const buffer = this._CK.HEAPU8.buffer;
    let words = this._words;
    if (!words || words.buffer !== buffer || words.byteOffset !== this._pixels.byteOffset || words.length !== this._width * this._height) {
      words = new Uint32Array(buffer, this._pixels.byteOffset, this._width * this._height);
      this._words = words;
    }
    return words;
  }
  // _imageSource and _glSource, the canvas as an image and texture source: uploads.js.
  // The texture the compositor shows: the premultiplied pixels, uploaded
  // when they changed since the last frame.
  _compositeTexture() {
    if (this._gpu) {
      flushGPUTarget(this._gpu, this._target);
      return glName(this._target.texture);
    }
    if (!this._texture) {
      Object.defineProperty(this, '_texture', { value: newGLName('texture', GL.TEXTURE_2D) });
      this._remains.texture = this._texture;
      Object.defineProperty(this, '_shownVersion', { value: -1, writable: true });
      rawGL.bindTexture(GL.TEXTURE_2D, this._texture);
      for (const [pname, value] of [[GL.TEXTURE_MIN_FILTER, GL.LINEAR], [GL.TEXTURE_MAG_FILTER, GL.LINEAR],
        [GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE], [GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE]]) rawGL.texParameteri(GL.TEXTURE_2D, pname, value);
    }
    if (this._shownVersion !== this._version) {
      this._shownVersion = this._version;
      rawGL.bindTexture(GL.TEXTURE_2D, this._texture);
      rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, this._width, this._height, 0, GL.RGBA, GL.UNSIGNED_BYTE, this._premultipliedPixels());
    }
    return this._texture;
  }
  _canvasResized() { this._reset(); }
  // After OffscreenCanvas.transferToImageBitmap: transparent black, the
  // state kept.
  _clearBitmap() {
    this._changed();
    if (this._gpu) clearGPUTarget(this._gpu, this._target);
    else this._premultipliedPixels().fill(0);
  }
  // Whether the compositor's texture has its rows top first.
  get _rowsTopFirst() { return !this._gpu; }
  // The canvas as an image for drawImage and patterns, kept until it changes.
  _image() {
    if (!this._snapshot) {
      this._snapshot = this._remains.snapshot = this._snapshotNow();
      // A canvas drawn again and again is not read back for its sprites' edges.
      if (++this._snapshots > SNAPSHOTS_READ_FOR_EDGES) readNoEdges(this._snapshot);
    }
    return this._snapshot;
  }
  // The canvas as a drawImage source: { image, width, height, copy() (an
  // image of its own for a pattern) }, kept while the picture stays.
  _asSource() {
    const image = this._image();
    if (!this._source || this._source.image !== image) {
      const context = this;
      this._source = { image: image, width: this._width, height: this._height, copy: function () { return context._snapshotNow(); } };
    }
    return this._source;
  }
  // A new image of the canvas as it is now. On the GPU the copy is made at
  // once, while framebuffer 0 still means this canvas.
  _snapshotNow() {
    if (!this._gpu) return this._surface.makeImageSnapshot();
    this._canvasOf();
    const image = this._surface.makeImageSnapshot();
    this._surface.flush();
    return image;
  }
  // Straight (not premultiplied) RGBA bytes of a rectangle, zero outside.
  _readStraight(x, y, width, height) {
    const out = new Uint8ClampedArray(width * height * 4);
    if (this._unusable) return out;
    const left = Math.max(0, x), top = Math.max(0, y);
    const right = Math.min(this._width, x + width), bottom = Math.min(this._height, y + height);
    if (right <= left || bottom <= top) return out;
    // Premultiplied words of the rectangle's part on the canvas: `stride`
    // words a row, the first at (originX, originY).
    let words, stride, originX, originY;
    if (this._gpu) {
      const CK = this._CK;
      flushGPUTarget(this._gpu, this._target);
      const bytes = this._skCanvas.readPixels(left, top, { width: right - left, height: bottom - top, colorType: CK.ColorType.RGBA_8888,
        alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB });
      if (!bytes) return out;
      words = new Uint32Array(bytes.buffer, bytes.byteOffset, (right - left) * (bottom - top));
      stride = right - left; originX = left; originY = top;
    } else {
      words = this._pixelWords();
      stride = this._width; originX = 0; originY = 0;
    }
    const outWords = new Uint32Array(out.buffer);
    const factors = unpremultiplyFactors();
    for (let r = top; r < bottom; r++) {
      let o = (r - y) * width + (left - x);
      const row = (r - originY) * stride - originX;
      for (let i = row + left, end = row + right; i < end; i++, o++) {
        const p = words[i];
        const a = p >>> 24;
        if (a === 255) { outWords[o] = p; continue; }
        if (a === 0) continue;
        // A clamped array rounds what it is given.
        const k = factors[a];
        out[o * 4] = (p & 255) * k;
        out[o * 4 + 1] = (p >>> 8 & 255) * k;
        out[o * 4 + 2] = (p >>> 16 & 255) * k;
        out[o * 4 + 3] = a;
      }
    }
    return out;
  }

  // ----- state

  // The rasteriser keeps only the clip: its save is made when a clip is
  // set in a state that has none of its own yet.
  save() {
    this._stack.push(this._state);
    this._state = new State2D(this._state);
  }
  restore() {
    if (!this._stack.length) return;
    if (this._state.ownClip) this._canvasOf().restore();
    this._state = this._stack.pop();
  }
  reset() {
    this._canvasOf().restoreToCount(1);
    this._reset();
  }
  isContextLost() { return false; }
  // No element of the page takes focus: there is no focus ring to draw.
  drawFocusIfNeeded() {}

  // ----- transforms: the current path stays in the current user space.

  _setMatrix(m) { this._state.matrix = m; }
  // The current path in the current user space. Its points stay where they
  // were given on the canvas when the transform changes: the path is kept in
  // the space of the transform it was last brought to (_pathMatrix), and
  // moved into the current one only when it is used or added to, so that
  // draws under changing transforms do not move it each time. A transform
  // that cannot be inverted leaves it where it is.
  _currentPath() {
    const m = this._state.matrix, before = this._pathMatrix;
    if (before === m) return this._path;
    if (this._path.hasCurrentPoint && !sameMatrix(before, m)) {
      const inverse = invertMatrix(m);
      if (!inverse) return this._path;
      this._path.transform(multiplyMatrix(inverse, before));
    }
    this._pathMatrix = m;
    return this._path;
  }
  scale(x, y) {
    x = +x; y = +y;
    if (finiteNumbers(x, y)) this._setMatrix(multiplyMatrix(this._state.matrix, [x, 0, 0, y, 0, 0]));
  }
  rotate(angle) {
    angle = +angle;
    if (!isFinite(angle)) return;
    const c = Math.cos(angle), s = Math.sin(angle);
    this._setMatrix(multiplyMatrix(this._state.matrix, [c, s, -s, c, 0, 0]));
  }
  translate(x, y) {
    x = +x; y = +y;
    if (finiteNumbers(x, y)) this._setMatrix(multiplyMatrix(this._state.matrix, [1, 0, 0, 1, x, y]));
  }
  transform(a, b, c, d, e, f) {
    const m = [+a, +b, +c, +d, +e, +f];
    if (finiteNumbers.apply(null, m)) this._setMatrix(multiplyMatrix(this._state.matrix, m));
  }
  setTransform(a, b, c, d, e, f) {
    let m;
    if (arguments.length === 0) m = [1, 0, 0, 1, 0, 0];
    else if (arguments.length === 1 && a !== null && typeof a === 'object') m = matrixOfInit(a);
    else m = [+a, +b, +c, +d, +e, +f];
    if (finiteNumbers.apply(null, m)) this._setMatrix(m);
  }
  resetTransform() { this._setMatrix([1, 0, 0, 1, 0, 0]); }
  getTransform() {
    const m = this._state.matrix;
    const init = { a: m[0], b: m[1], c: m[2], d: m[3], e: m[4], f: m[5] };
    return typeof global.DOMMatrix === 'function' ? new global.DOMMatrix([m[0], m[1], m[2], m[3], m[4], m[5]]) :
      Object.assign(init, { m11: m[0], m12: m[1], m21: m[2], m22: m[3], m41: m[4], m42: m[5], is2D: true,
        isIdentity: m[0] === 1 && m[1] === 0 && m[2] === 0 && m[3] === 1 && m[4] === 0 && m[5] === 0 });
  }

  // ----- compositing and styles

  get globalAlpha() { return this._state.globalAlpha; }
  set globalAlpha(v) { v = +v; if (v >= 0 && v <= 1) this._state.globalAlpha = v; }
  get globalCompositeOperation() { return this._state.composite; }
  set globalCompositeOperation(v) { v = String(v); if (v in COMPOSITE_OPERATIONS) this._state.composite = v; }
  get imageSmoothingEnabled() { return this._state.smoothing; }
  set imageSmoothingEnabled(v) { this._state.smoothing = !!v; }
  get imageSmoothingQuality() { return this._state.smoothingQuality; }
  set imageSmoothingQuality(v) { v = String(v); if (v === 'low' || v === 'medium' || v === 'high') this._state.smoothingQuality = v; }
  get fillStyle() { return styleToValue(this._state.fill); }
  set fillStyle(v) { const s = this._styleOf(v); if (s) this._state.fill = s; }
  get strokeStyle() { return styleToValue(this._state.stroke); }
  set strokeStyle(v) { const s = this._styleOf(v); if (s) this._state.stroke = s; }
  _styleOf(v) {
    if (v instanceof CanvasGradient) return { gradient: v };
    if (v instanceof CanvasPattern) return { pattern: v };
    const rgba = parseCssColor(v);
    return rgba ? { rgba: rgba } : null;
  }
  get shadowOffsetX() { return this._state.shadowOffsetX; }
  set shadowOffsetX(v) { v = +v; if (isFinite(v)) this._state.shadowOffsetX = v; }
  get shadowOffsetY() { return this._state.shadowOffsetY; }
  set shadowOffsetY(v) { v = +v; if (isFinite(v)) this._state.shadowOffsetY = v; }
  get shadowBlur() { return this._state.shadowBlur; }
  set shadowBlur(v) { v = +v; if (v >= 0 && isFinite(v)) this._state.shadowBlur = v; }
  get shadowColor() { return serializeCssColor(this._state.shadowColor); }
  set shadowColor(v) { const rgba = parseCssColor(v); if (rgba) this._state.shadowColor = rgba; }
  get filter() { return this._state.filter; }
  set filter(v) {
    v = String(v);
    if (v !== 'none') warnOnce('CanvasRenderingContext2D.filter is not supported; it stays "none"');
  }

  // ----- line styles

  get lineWidth() { return this._state.lineWidth; }
  set lineWidth(v) { v = +v; if (v > 0 && isFinite(v)) this._state.lineWidth = v; }
  get lineCap() { return this._state.lineCap; }
  set lineCap(v) { v = String(v); if (v in LINE_CAPS) this._state.lineCap = v; }
  get lineJoin() { return this._state.lineJoin; }
  set lineJoin(v) { v = String(v); if (v in LINE_JOINS) this._state.lineJoin = v; }
  get miterLimit() { return this._state.miterLimit; }
  set miterLimit(v) { v = +v; if (v > 0 && isFinite(v)) this._state.miterLimit = v; }
  get lineDashOffset() { return this._state.dashOffset; }
  set lineDashOffset(v) { v = +v; if (isFinite(v)) this._state.dashOffset = v; }
  setLineDash(segments) {
    if (segments === null || typeof segments !== 'object' || typeof segments[Symbol.iterator] !== 'function') {
      throw new TypeError("Failed to execute 'setLineDash' on 'CanvasRenderingContext2D': The provided value cannot be converted to a sequence.");
    }
    const list = Array.from(segments, Number);
    if (list.some(function (n) { return !(n >= 0) || !isFinite(n); })) return;
    this._state.dash = list.length % 2 ? list.concat(list) : list;
  }
  getLineDash() { return this._state.dash.slice(); }

  // ----- text styles

  get font() { return this._state.font.text; }
  set font(v) { const f = parseCssFont(v); if (f) this._state.font = f; }
  get textAlign() { return this._state.textAlign; }
  set textAlign(v) { v = String(v); if (TEXT_ALIGNS.indexOf(v) >= 0) this._state.textAlign = v; }
  get textBaseline() { return this._state.textBaseline; }
  set textBaseline(v) { v = String(v); if (TEXT_BASELINES.indexOf(v) >= 0) this._state.textBaseline = v; }
  get direction() { return this._state.direction; }
  set direction(v) { v = String(v); if (v === 'ltr' || v === 'rtl' || v === 'inherit') this._state.direction = v; }
  get letterSpacing() { return this._state.letterSpacing; }
  set letterSpacing(v) { if (/^\s*-?(\d+\.?\d*|\.\d+)px\s*$/.test(String(v))) this._state.letterSpacing = String(v).trim(); }
  get wordSpacing() { return this._state.wordSpacing; }
  set wordSpacing(v) { if (/^\s*-?(\d+\.?\d*|\.\d+)px\s*$/.test(String(v))) this._state.wordSpacing = String(v).trim(); }
  get fontKerning() { return this._state.fontKerning; }
  set fontKerning(v) { v = String(v); if (v === 'auto' || v === 'normal' || v === 'none') this._state.fontKerning = v; }
  get fontStretch() { return this._state.fontStretch; }
  set fontStretch(v) { v = String(v); if (v === 'normal' || FONT_STRETCH_KEYWORDS.indexOf(v) >= 0) this._state.fontStretch = v; }
  get fontVariantCaps() { return this._state.fontVariantCaps; }
  set fontVariantCaps(v) { this._state.fontVariantCaps = String(v); }
  get textRendering() { return this._state.textRendering; }
  set textRendering(v) { this._state.textRendering = String(v); }
  get lang() { return this._state.lang; }
  set lang(v) { this._state.lang = String(v); }

  // ----- style objects

  createLinearGradient(x0, y0, x1, y1) {
    const g = [+x0, +y0, +x1, +y1];
    if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createLinearGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
    return new CanvasGradient(GRADIENT_TOKEN, 'linear', g);
  }
  createRadialGradient(x0, y0, r0, x1, y1, r1) {
    const g = [+x0, +y0, +r0, +x1, +y1, +r1];
    if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createRadialGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
    if (g[2] < 0 || g[5] < 0) throw contextError('createRadialGradient', 'The ' + (g[2] < 0 ? 'r0' : 'r1') + ' provided is less than 0.', 'IndexSizeError');
    return new CanvasGradient(GRADIENT_TOKEN, 'radial', g);
  }
  createConicGradient(startAngle, x, y) {
    const g = [+startAngle, +x, +y];
    if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createConicGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
    return new CanvasGradient(GRADIENT_TOKEN, 'conic', g);
  }
  createPattern(image, repetition) {
    const source = this._sourceImage('createPattern', image);
    if (!source) return null;
    const r = repetition === null || repetition === undefined || repetition === '' ? 'repeat' : String(repetition);
    if (['repeat', 'repeat-x', 'repeat-y', 'no-repeat'].indexOf(r) < 0) {
      throw contextError('createPattern', "The provided type ('" + r + "') is not one of 'repeat', 'no-repeat', 'repeat-x', or 'repeat-y'.", 'SyntaxError');
    }
    // The pattern keeps the source's pixels as they are now.
    const CK = this._CK;
    const image2 = source.copy ? source.copy() : source.image;
    void CK;
    return new CanvasPattern(PATTERN_TOKEN, image2, r);
  }

  // ----- paints

  // Sets the shared paint up for a style and returns it, or null when the
  // draw would leave nothing.
  _paintFor(style, stroke) {
    const CK = this._CK;
    const s = this._state;
    const paint = this._paint;
    paint.setAntiAlias(true);
    paint.setShader(null);
    paint.setPathEffect(null);
    paint.setImageFilter(null);
    paint.setMaskFilter(null);
    paint.setBlendMode(CK.BlendMode.SrcOver);
    // Gradients are dithered, as browsers draw them.
    paint.setDither(!!style.gradient);
    if (style.rgba) {
      const a = Math.round(style.rgba[3] * s.globalAlpha);
      if (style.rgba[3] && !a && s.composite === 'source-over') return null;
      paint.setColorInt(CK.ColorAsInt(style.rgba[0], style.rgba[1], style.rgba[2], a));
    } else {
      const single = style.gradient ? style.gradient._single() : null;
      if (single) {
        paint.setColorInt(CK.ColorAsInt(single[0], single[1], single[2], Math.round(single[3] * s.globalAlpha)));
      } else {
        const shader = style.gradient ? style.gradient._makeShader(CK) : style.pattern._makeShader(CK, s.smoothing);
        if (!shader) return null;
        paint.setColorInt(CK.ColorAsInt(0, 0, 0, 255));
        paint.setAlphaf(s.globalAlpha);
        paint.setShader(shader);
        if (style.pattern) shader.delete();
      }
    }
    if (stroke) {
      paint.setStyle(CK.PaintStyle.Stroke);
      paint.setStrokeWidth(s.lineWidth);
      paint.setStrokeCap(CK.StrokeCap[LINE_CAPS[s.lineCap]]);
      paint.setStrokeJoin(CK.StrokeJoin[LINE_JOINS[s.lineJoin]]);
      paint.setStrokeMiter(s.miterLimit);
      if (s.dash.length && s.dash.some(function (d) { return d > 0; })) {
        const effect = CK.PathEffect.MakeDash(s.dash, s.dashOffset);
        paint.setPathEffect(effect);
        effect.delete();
      }
    } else {
      paint.setStyle(CK.PaintStyle.Fill);
    }
    return paint;
  }

  _shadowVisible() {
    const s = this._state;
    return s.shadowColor[3] > 0 && (s.shadowBlur > 0 || s.shadowOffsetX !== 0 || s.shadowOffsetY !== 0);
  }

  // Runs draw(canvas, paint, blend) with the current transform (none when
  // `device`: draw gives device coordinates), clip, shadow and compositing,
  // as a browser composites a canvas draw; blend is the paint's blend mode.
  _draw(paint, draw, device) {
    if (!paint) return;
    const CK = this._CK;
    const s = this._state;
    const canvas = this._canvasOf();
    const blend = CK.BlendMode[COMPOSITE_OPERATIONS[s.composite]];
    const full = FULL_CANVAS_OPERATIONS.has(s.composite);
    // The rasteriser's canvas is left untransformed between draws: a draw
    // under the identity needs no save, concat and restore.
    const matrix = device ? IDENTITY_2D : s.matrix;
    const m = isIdentityMatrix(matrix) ? null : skMatrix(matrix);
    if (full) {
      const layer = new CK.Paint();
      layer.setBlendMode(blend);
      canvas.saveLayer(layer);
      layer.delete();
    } else {
      paint.setBlendMode(blend);
    }
    if (this._shadowVisible()) {
      const sigma = s.shadowBlur / 2;
      const c = s.shadowColor;
      const filter = CK.ImageFilter.MakeDropShadowOnly(s.shadowOffsetX, s.shadowOffsetY, sigma, sigma,
        CK.Color(c[0], c[1], c[2], c[3] / 255), null);
      const layer = new CK.Paint();
      layer.setImageFilter(filter);
      if (!full) layer.setBlendMode(blend);
      canvas.saveLayer(layer);
      const blendBefore = full ? null : blend;
      paint.setBlendMode(CK.BlendMode.SrcOver);
      if (m) { canvas.save(); canvas.concat(m); }
      draw(canvas, paint, CK.BlendMode.SrcOver);
      if (m) canvas.restore();
      canvas.restore();
      layer.delete();
      filter.delete();
      if (blendBefore !== null) paint.setBlendMode(blendBefore);
    }
    if (m) { canvas.save(); canvas.concat(m); }
    draw(canvas, paint, full ? CK.BlendMode.SrcOver : blend);
    if (m) canvas.restore();
    if (full) canvas.restore();
    this._changed();
  }

  // ----- rectangles

  clearRect(x, y, w, h) {
    x = +x; y = +y; w = +w; h = +h;
    if (!finiteNumbers(x, y, w, h) || !w || !h || this._clearedIntoMemory(x, y, w, h)) return;
    const CK = this._CK;
    const paint = this._paint;
    paint.setShader(null); paint.setPathEffect(null); paint.setImageFilter(null); paint.setMaskFilter(null);
    paint.setStyle(CK.PaintStyle.Fill);
    paint.setAntiAlias(true);
    paint.setColorInt(0);
    paint.setBlendMode(CK.BlendMode.Clear);
    const canvas = this._canvasOf();
    canvas.save();
    canvas.concat(skMatrix(this._state.matrix));
    canvas.drawRect(CK.LTRBRect(Math.min(x, x + w), Math.min(y, y + h), Math.max(x, x + w), Math.max(y, y + h)), paint);
    canvas.restore();
    this._changed();
  }
  fillRect(x, y, w, h) {
    x = +x; y = +y; w = +w; h = +h;
    if (!finiteNumbers(x, y, w, h) || !w || !h) return;
    const CK = this._CK;
    const rect = CK.LTRBRect(Math.min(x, x + w), Math.min(y, y + h), Math.max(x, x + w), Math.max(y, y + h));
    this._draw(this._paintFor(this._state.fill, false), function (canvas, paint) { canvas.drawRect(rect, paint); });
  }
  strokeRect(x, y, w, h) {
    x = +x; y = +y; w = +w; h = +h;
    if (!finiteNumbers(x, y, w, h)) return;
    const path = new PathState(this._CK);
    if (!w && !h) return;
    if (!w || !h) {
      path.moveTo(x, y);
      path.lineTo(x + w, y + h);
    } else {
      path.moveTo(x, y); path.lineTo(x + w, y); path.lineTo(x + w, y + h); path.lineTo(x, y + h); path.close();
    }
    this._strokePath(path);
    path.builder.delete();
  }

  // ----- paths

  beginPath() {
    this._path.clear();
    this._pathMatrix = this._state.matrix;
  }
  _pathArgument(method, path, rule) {
    if (path instanceof Path2D) return { path: path._path, rule: rule };
    return { path: this._currentPath(), rule: path };
  }
  _fillRule(method, rule) {
    if (rule === undefined) return 'nonzero';
    rule = String(rule);
    if (rule !== 'nonzero' && rule !== 'evenodd') {
      throw new TypeError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': The provided value '" + rule + "' is not a valid enum value of type CanvasFillRule.");
    }
    return rule;
  }
  fill(path, rule) {
    const a = this._pathArgument('fill', path, rule);
    const fillRule = this._fillRule('fill', a.rule);
    if (!a.path.hasCurrentPoint) return;
    const snapshot = a.path.snapshot(fillRule);
    this._draw(this._paintFor(this._state.fill, false), function (canvas, paint) { canvas.drawPath(snapshot, paint); });
    snapshot.delete();
  }
  stroke(path) {
    this._strokePath(path instanceof Path2D ? path._path : this._currentPath());
  }
  _strokePath(pathState) {
    if (!pathState.hasCurrentPoint) return;
    const snapshot = pathState.snapshot('nonzero');
    this._draw(this._paintFor(this._state.stroke, true), function (canvas, paint) { canvas.drawPath(snapshot, paint); });
    snapshot.delete();
  }
  clip(path, rule) {
    const a = this._pathArgument('clip', path, rule);
    const fillRule = this._fillRule('clip', a.rule);
    const CK = this._CK;
    const canvas = this._canvasOf();
    // The clip is kept by the rasteriser's save and restore, in device space.
    const snapshot = a.path.snapshot(fillRule);
    const builder = new CK.PathBuilder(snapshot);
    snapshot.delete();
    builder.transform(skMatrix(this._state.matrix));
    const device = builder.snapshot();
    builder.delete();
    device.setFillType(fillRule === 'evenodd' ? CK.FillType.EvenOdd : CK.FillType.Winding);
    if (!this._state.ownClip) {
      canvas.save();
      this._state.ownClip = true;
    }
    canvas.clipPath(device, CK.ClipOp.Intersect, true);
    device.delete();
    this._state.clipped = true;
  }
  isPointInPath(path, x, y, rule) {
    let state, px, py, r;
    if (path instanceof Path2D) { state = path._path; px = +x; py = +y; r = rule; } else { state = this._currentPath(); px = +path; py = +x; r = y; }
    const fillRule = this._fillRule('isPointInPath', r);
    if (!finiteNumbers(px, py) || !state.hasCurrentPoint) return false;
    const inverse = invertMatrix(this._state.matrix);
    if (!inverse) return false;
    const ux = inverse[0] * px + inverse[2] * py + inverse[4], uy = inverse[1] * px + inverse[3] * py + inverse[5];
    const snapshot = state.snapshot(fillRule);
    const inside = snapshot.contains(ux, uy);
    snapshot.delete();
    return inside;
  }
  isPointInStroke(path, x, y) {
    let state, px, py;
    if (path instanceof Path2D) { state = path._path; px = +x; py = +y; } else { state = this._currentPath(); px = +path; py = +x; }
    if (!finiteNumbers(px, py) || !state.hasCurrentPoint) return false;
    const inverse = invertMatrix(this._state.matrix);
    if (!inverse) return false;
    const ux = inverse[0] * px + inverse[2] * py + inverse[4], uy = inverse[1] * px + inverse[3] * py + inverse[5];
    const CK = this._CK;
    const s = this._state;
    const snapshot = state.snapshot('nonzero');
    const stroked = snapshot.makeStroked({ width: s.lineWidth, miter_limit: s.miterLimit,
      cap: CK.StrokeCap[LINE_CAPS[s.lineCap]], join: CK.StrokeJoin[LINE_JOINS[s.lineJoin]] });
    const inside = stroked ? stroked.contains(ux, uy) : false;
    snapshot.delete();
    if (stroked) stroked.delete();
    return inside;
  }

  // ----- images

  // { image: a rasteriser image, width, height } of a drawImage source, or
  // null when it has nothing to draw yet. Throws as browsers do for the rest.
  _sourceImage(method, source) {
    const CK = this._CK;
    if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
      const image = source._image;
      if (image.asset === null && image.pixels === null) {
        if (image.failed) throw contextError(method, 'The HTMLImageElement provided is in the \'broken\' state.', 'InvalidStateError');
        return null;
      }
      if (!image.width || !image.height) return null;
      return decodedImage(CK, image);
    }
    if (isCanvas(source)) {
      if (!source.width || !source.height) throw contextError(method, 'The image argument is a canvas element with a width or height of 0.', 'InvalidStateError');
      const context = source._context;
      if (context instanceof CanvasRenderingContext2D) {
        return context._asSource();
      }
      return temporaryImage(CK, canvasPixels(source));
    }
    if (source instanceof ImageData) return temporaryImage(CK, { rgba: source.data, width: source.width, height: source.height });
    throw new TypeError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': The provided value is not of type '(CSSImageValue or HTMLCanvasElement or HTMLImageElement or HTMLVideoElement or ImageBitmap or OffscreenCanvas or SVGImageElement or VideoFrame)'.");
  }
  drawImage(image, a, b, c, d, e, f, g, h) {
    const n = arguments.length;
    if (n < 3) throw new TypeError("Failed to execute 'drawImage' on 'CanvasRenderingContext2D': 3 arguments required, but only " + n + ' present.');
    if (n !== 3 && n !== 5 && n !== 9) {
      throw new TypeError("Failed to execute 'drawImage' on 'CanvasRenderingContext2D': Valid arities are: [3, 5, 9], but " + n + ' arguments provided.');
    }
    const source = this._sourceImage('drawImage', image);
    if (!source) return;
    let sx = 0, sy = 0, sw = source.width, sh = source.height, dx, dy, dw, dh;
    if (n === 3) { dx = +a; dy = +b; dw = sw; dh = sh; } else if (n === 5) { dx = +a; dy = +b; dw = +c; dh = +d; } else {
      sx = +a; sy = +b; sw = +c; sh = +d; dx = +e; dy = +f; dw = +g; dh = +h;
    }
    if (!finiteNumbers(sx, sy, sw, sh, dx, dy, dw, dh) || !sw || !sh || !dw || !dh) { if (source.temporary) source.image.delete(); return; }
    // Negative sizes flip the rectangles onto their other corner.
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    if (dw < 0) { dx += dw; dw = -dw; }
    if (dh < 0) { dy += dh; dh = -dh; }
    // A source rectangle past the image is cut, and the destination with it.
    const scaleX = dw / sw, scaleY = dh / sh;
    const left = Math.max(sx, 0), top = Math.max(sy, 0);
    const right = Math.min(sx + sw, source.width), bottom = Math.min(sy + sh, source.height);
    if (right <= left || bottom <= top) { if (source.temporary) source.image.delete(); return; }
    dx += (left - sx) * scaleX; dy += (top - sy) * scaleY;
    dw = (right - left) * scaleX; dh = (bottom - top) * scaleY;
    sx = left; sy = top; sw = right - left; sh = bottom - top;
    if (source.temporary) readNoEdges(source.image);
    this._drawImageRect(source.image, sx, sy, sw, sh, dx, dy, dw, dh);
    if (source.temporary) source.image.delete();
  }
  _drawImageRect(image, sx, sy, sw, sh, dx, dy, dw, dh) {
    const CK = this._CK;
    const s = this._state;
    const m = s.matrix;
    let filter = CK.FilterMode.Nearest, mipmap = CK.MipmapMode.None;
    if (s.smoothing) {
      filter = CK.FilterMode.Linear;
      if (s.smoothingQuality !== 'low') mipmap = CK.MipmapMode.Linear;
    }
    // Sprites are drawn here (blit.js).
    if (!this._gpu && s.composite === 'source-over' && !s.clipped && mipmap === CK.MipmapMode.None && !this._shadowVisible()) {
      const texels = imageTexels(CK, image);
      const det = m[0] * m[3] - m[1] * m[2];
      if (texels && det) {
        const target = this._pixelWords();
        if (m[1] === 0 && m[2] === 0) {
          blitScaled(target, this._width, this._height, texels, image.width(), sx, sy, sw, sh, dx, dy, dw, dh,
            m[0], m[3], m[4], m[5], s.globalAlpha, s.smoothing, image._opaque);
        } else {
          blitAffine(target, this._width, this._height, texels, image.width(), sx, sy, sw, sh, dx, dy, dw, dh, m, s.globalAlpha, s.smoothing);
        }
        this._changed();
        return;
      }
    }
    // Runs of plain sprite draws go to the GPU as one draw (sprites.js).
    if (this._gpu && s.composite === 'source-over' && mipmap === CK.MipmapMode.None && !this._shadowVisible()) {
      if (!Math.round(255 * s.globalAlpha)) return;
      activateGPUTarget(this._gpu, this._target);
      if (batchSprite(this, image, sx, sy, sw, sh, dx, dy, dw, dh, filter)) {
        this._changed();
        return;
      }
    }
    const paint = this._paintFor({ rgba: [0, 0, 0, 255] }, false);
    if (!paint) return;
    // Images are antialiased only where the transform turns them.
    paint.setAntiAlias(!((m[1] === 0 && m[2] === 0) || (m[0] === 0 && m[3] === 0)));
    const src = CK.XYWHRect(sx, sy, sw, sh), dst = CK.XYWHRect(dx, dy, dw, dh);
    this._draw(paint, function (canvas, p) { canvas.drawImageRectOptions(image, src, dst, filter, mipmap, p); });
  }

  // ----- pixels

  createImageData(a, b) {
    if (a instanceof ImageData) return new ImageData(a.width, a.height);
    if (arguments.length < 2) throw new TypeError("Failed to execute 'createImageData' on 'CanvasRenderingContext2D': 2 arguments required, but only " + arguments.length + ' present.');
    const w = Math.abs(Math.trunc(+a) || 0), h = Math.abs(Math.trunc(+b) || 0);
    if (!w || !h) throw contextError('createImageData', 'The source ' + (!w ? 'width' : 'height') + ' is zero or not a number.', 'IndexSizeError');
    return new ImageData(w, h);
  }
  getImageData(sx, sy, sw, sh) {
    if (arguments.length < 4) throw new TypeError("Failed to execute 'getImageData' on 'CanvasRenderingContext2D': 4 arguments required, but only " + arguments.length + ' present.');
    sx = Math.trunc(+sx); sy = Math.trunc(+sy); sw = Math.trunc(+sw); sh = Math.trunc(+sh);
    if (!finiteNumbers(sx, sy, sw, sh)) throw new TypeError("Failed to execute 'getImageData' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
    if (!sw || !sh) throw contextError('getImageData', 'The source ' + (!sw ? 'width' : 'height') + ' is 0.', 'IndexSizeError');
    if (sw < 0) { sx += sw; sw = -sw; }
    if (sh < 0) { sy += sh; sh = -sh; }
    return new ImageData(this._readStraight(sx, sy, sw, sh), sw, sh);
  }
  putImageData(imageData, dx, dy, dirtyX, dirtyY, dirtyWidth, dirtyHeight) {
    if (!(imageData instanceof ImageData)) throw new TypeError("Failed to execute 'putImageData' on 'CanvasRenderingContext2D': parameter 1 is not of type 'ImageData'.");
    dx = Math.trunc(+dx); dy = Math.trunc(+dy);
    let x0 = 0, y0 = 0, x1 = imageData.width, y1 = imageData.height;
    if (arguments.length >= 7) {
      let rx = Math.trunc(+dirtyX), ry = Math.trunc(+dirtyY), rw = Math.trunc(+dirtyWidth), rh = Math.trunc(+dirtyHeight);
      if (!finiteNumbers(rx, ry, rw, rh)) return;
      if (rw < 0) { rx += rw; rw = -rw; }
      if (rh < 0) { ry += rh; rh = -rh; }
      x0 = Math.max(0, rx); y0 = Math.max(0, ry); x1 = Math.min(imageData.width, rx + rw); y1 = Math.min(imageData.height, ry + rh);
    }
    if (!finiteNumbers(dx, dy)) return;
    // Within the canvas.
    x0 = Math.max(x0, -dx); y0 = Math.max(y0, -dy);
    x1 = Math.min(x1, this._width - dx); y1 = Math.min(y1, this._height - dy);
    if (x1 <= x0 || y1 <= y0) return;
    const w = x1 - x0, hgt = y1 - y0;
    const rows = new Uint8Array(w * hgt * 4);
    for (let r = 0; r < hgt; r++) {
      const from = ((y0 + r) * imageData.width + x0) * 4;
      rows.set(imageData.data.subarray(from, from + w * 4), r * w * 4);
    }
    const CK = this._CK;
    this._canvasOf().writePixels(rows, w, hgt, dx + x0, dy + y0, CK.AlphaType.Unpremul, CK.ColorType.RGBA_8888, CK.ColorSpace.SRGB);
    this._changed();
  }
}

definePathMethods(CanvasRenderingContext2D.prototype, 'CanvasRenderingContext2D', function (context) {
  // Points are given in the current user space; a transform that cannot be
  // inverted adds nothing, as in browsers.
  if (invertMatrix(context._state.matrix)) return context._currentPath();
  if (!context._discardedPath) {
    Object.defineProperty(context, '_discardedPath', { value: new PathState(context._CK) });
    context._remains.paths.push(context._discardedPath);
  }
  context._discardedPath.clear();
  return context._discardedPath;
});

// The canvas of a 2D context was collected: the rasteriser's memory and the
// texture the compositor showed it with go back.
function release2DRemains(remains) {
  if (remains.snapshot) remains.snapshot.delete();
  // A GPU target's surface goes with it.
  if (remains.target) releaseGPUTarget(remains.gpu, remains.target);
  else if (remains.surface) remains.surface.delete();
  if (remains.pixels) remains.CK.Free(remains.pixels);
  remains.paint.delete();
  for (const path of remains.paths) path.builder.delete();
  for (const font of remains.fonts.values()) font.delete();
  if (remains.texture) {
    spareTexture(remains.texture, GL.TEXTURE_2D, 1);
    glStateChanged();
  }
}

// The '2d' factory of CONTEXT_FACTORIES (dom/elements.js).
function make2DContext(canvas, attributes) {
  if (!canvasKit()) return null;
  const kind = canvas instanceof OffscreenCanvas ? OffscreenCanvasRenderingContext2D : CanvasRenderingContext2D;
  return new kind(CONTEXT_2D_TOKEN, canvas, attributes);
}

// The 2D context of an OffscreenCanvas: the same drawing.
class OffscreenCanvasRenderingContext2D extends CanvasRenderingContext2D {}

export { multiplyMatrix, skMatrix, canvasText, CanvasRenderingContext2D, make2DContext };
