// ---------------------------------------------------------------------------
// Fill and stroke styles of the 2D canvas that are not colours: gradients and
// patterns, and ImageData.

import { parseCssColor } from './colors.js';
import { fontError } from './fonts.js';
import { finiteNumbers, indexSizeError, matrixOfInit } from './paths.js';

const GRADIENT_TOKEN = {};

class CanvasGradient {
  constructor(token, kind, geometry) {
    if (token !== GRADIENT_TOKEN) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_kind', { value: kind });
    Object.defineProperty(this, '_geometry', { value: geometry });
    Object.defineProperty(this, '_stops', { value: [] });
    Object.defineProperty(this, '_shader', { value: null, writable: true });
  }
  addColorStop(offset, color) {
    offset = +offset;
    if (!(offset >= 0 && offset <= 1)) {
      throw indexSizeError('addColorStop', 'CanvasGradient', 'The provided value (' + offset + ') is outside the range (0.0, 1.0).');
    }
    const rgba = parseCssColor(color);
    if (!rgba) throw fontError("Failed to execute 'addColorStop' on 'CanvasGradient': The value provided ('" + color + "') could not be parsed as a color.", 'SyntaxError');
    // Stops at one offset keep the order they were added in.
    let i = this._stops.length;
    while (i > 0 && this._stops[i - 1].offset > offset) i--;
    this._stops.splice(i, 0, { offset: offset, rgba: rgba });
    if (this._shader) { this._shader.delete(); this._shader = null; }
  }
  // The shader, in the user space of the draw; null draws nothing.
  _makeShader(CK) {
    if (this._shader) return this._shader;
    const stops = this._stops;
    if (!stops.length) return null;
    const colors = new Float32Array(stops.length * 4);
    const positions = [];
    stops.forEach(function (s, i) {
      colors.set([s.rgba[0] / 255, s.rgba[1] / 255, s.rgba[2] / 255, s.rgba[3] / 255], i * 4);
      positions.push(s.offset);
    });
    const g = this._geometry;
    // Colours are interpolated unpremultiplied, as browsers' canvases do.
    const flags = 0;
    if (this._kind === 'linear') {
      this._shader = CK.Shader.MakeLinearGradient([g[0], g[1]], [g[2], g[3]], colors, positions, CK.TileMode.Clamp, null, flags);
    } else if (this._kind === 'radial') {
      this._shader = CK.Shader.MakeTwoPointConicalGradient([g[0], g[1]], g[2], [g[3], g[4]], g[5], colors, positions, CK.TileMode.Clamp, null, flags);
    } else {
      // Conic: clockwise from the angle, around (x, y).
      const degrees = g[0] * 180 / Math.PI;
      const m = CK.Matrix.multiply(CK.Matrix.translated(g[1], g[2]), CK.Matrix.rotated(g[0]));
      this._shader = CK.Shader.MakeSweepGradient(0, 0, colors, positions, CK.TileMode.Clamp, m, flags, 0, 360);
      void degrees;
    }
    return this._shader;
  }
  // One stop: the shader draws its colour everywhere.
  _single() { return this._stops.length === 1 ? this._stops[0].rgba : null; }
}

const PATTERN_TOKEN = {};

class CanvasPattern {
  constructor(token, image, repetition) {
    if (token !== PATTERN_TOKEN) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_image', { value: image });
    Object.defineProperty(this, '_repetition', { value: repetition });
    Object.defineProperty(this, '_matrix', { value: [1, 0, 0, 1, 0, 0], writable: true });
  }
  setTransform(transform) {
    const m = transform === undefined ? [1, 0, 0, 1, 0, 0] : matrixOfInit(transform);
    if (finiteNumbers.apply(null, m)) this._matrix = m;
  }
  _makeShader(CK, smoothing) {
    const r = this._repetition;
    const tx = r === 'repeat' || r === 'repeat-x' ? CK.TileMode.Repeat : CK.TileMode.Decal;
    const ty = r === 'repeat' || r === 'repeat-y' ? CK.TileMode.Repeat : CK.TileMode.Decal;
    const m = this._matrix;
    return this._image.makeShaderOptions(tx, ty, smoothing ? CK.FilterMode.Linear : CK.FilterMode.Nearest, CK.MipmapMode.None,
      [m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
  }
}

function imageDataError(text) {
  return fontError("Failed to construct 'ImageData': " + text, 'IndexSizeError');
}

class ImageData {
  constructor(a, b, c, d) {
    let data, width, height;
    if (a instanceof Uint8ClampedArray) {
      data = a;
      width = b >>> 0;
      if (!width || data.length % 4 || (data.length / 4) % width) {
        throw imageDataError('The input data length is not a multiple of (4 * width).');
      }
      height = c === undefined ? data.length / 4 / width : c >>> 0;
      if (height * width * 4 !== data.length) throw imageDataError('The input data length is not equal to (4 * width * height).');
      void d;
    } else {
      if (arguments.length < 2) throw new TypeError("Failed to construct 'ImageData': 2 arguments required, but only " + arguments.length + ' present.');
      width = Math.abs(Math.trunc(+a) || 0);
      height = Math.abs(Math.trunc(+b) || 0);
      if (!width || !height) throw imageDataError('The source ' + (!width ? 'width' : 'height') + ' is zero or not a number.');
      data = new Uint8ClampedArray(width * height * 4);
    }
    Object.defineProperty(this, 'data', { value: data, enumerable: true });
    Object.defineProperty(this, 'width', { value: width, enumerable: true });
    Object.defineProperty(this, 'height', { value: height, enumerable: true });
    Object.defineProperty(this, 'colorSpace', { value: 'srgb', enumerable: true });
  }
}

export { GRADIENT_TOKEN, CanvasGradient, PATTERN_TOKEN, CanvasPattern, ImageData };
