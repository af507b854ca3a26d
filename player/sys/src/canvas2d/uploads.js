// ---------------------------------------------------------------------------
// A 2D canvas as an image source (texImage2D, createImageBitmap, toDataURL)
// and where a canvas used as a texture source keeps its pixels.
//
// An engine's text object, or a canvas texture, draws a small canvas again
// and uploads it into a WebGL texture at each change. On the GPU each update
// is a render pass for the canvas's target and a draw copying it into the
// page's texture, and GL waits for each before the next (on llvmpipe an
// update of a 256x64 canvas took 1.4-2.8 ms, of a 1024x1024 one about 6
// ms); drawn in memory and uploaded as pixels it took 0.5-0.8 ms, and about
// 1 ms at 1024x1024. So a canvas on the GPU that was uploaded goes on in
// memory once its picture starts over (it is resized or reset, or cleared
// whole), when nothing it holds needs reading back.

import { warnOnce } from '../core/console.js';
import { glName } from '../webgl/context.js';
import { flushGPUTarget, releaseGPUTarget } from './gpu.js';
import { CanvasRenderingContext2D } from './context.js';

// Uploaded canvases up to this many pixels move into memory (the largest
// measured).
const TEXTURE_SOURCE_MEMORY_AREA = 1024 * 1024;

// The canvas as an image: straight alpha, top row first. In memory the
// premultiplied pixels come as well, as they are (a view into the
// rasteriser's memory, valid until its next allocation), for an upload that
// wants them so; the straight ones are made when first read.
CanvasRenderingContext2D.prototype._imageSource = function () {
  const context = this, width = this._width, height = this._height;
  if (this._gpu) {
    flushGPUTarget(this._gpu, this._target);
    return { kind: 'pixels', rgba: new Uint8Array(this._readStraight(0, 0, width, height).buffer), width: width, height: height };
  }
  const source = { kind: 'pixels', width: width, height: height, premultipliedRGBA: this._premultipliedPixels() };
  Object.defineProperty(source, 'rgba', { configurable: true, enumerable: true, get: function () {
    const rgba = new Uint8Array(context._readStraight(0, 0, width, height).buffer);
    Object.defineProperty(source, 'rgba', { value: rgba, enumerable: true });
    return rgba;
  } });
  return source;
};

// The canvas for texImage2D on the GPU: its target's framebuffer (rows
// bottom first, premultiplied), after its pending work; null when the
// context draws into memory.
CanvasRenderingContext2D.prototype._glSource = function () {
  if (!this._gpu) return null;
  if (!this._uploaded) Object.defineProperty(this, '_uploaded', { value: true });
  flushGPUTarget(this._gpu, this._target);
  return { kind: 'framebuffer', framebuffer: glName(this._target.framebuffer), texture: glName(this._target.texture),
    width: this._width, height: this._height, premultipliedPixels: true };
};

// Whether a picture of width x height that starts over is drawn in memory
// rather than on the GPU, where the canvas was: the GPU target is then
// given back. Answers false when the canvas stays where it is.
CanvasRenderingContext2D.prototype._startsInMemory = function (width, height) {
  if (!this._gpu || !this._uploaded || width * height > TEXTURE_SOURCE_MEMORY_AREA) return false;
  releaseGPUTarget(this._gpu, this._target);
  this._target = this._remains.target = null;
  this._surface = this._remains.surface = null;
  this._gpu = this._remains.gpu = null;
  return true;
};

// clearRect(x, y, w, h) of a canvas that moves into memory when it is
// cleared whole: whether it did (then the new buffer is the cleared canvas).
// Only without a clip, which the GPU canvas holds, and on a canvas with
// alpha, whose clear leaves transparent black as a new buffer does.
CanvasRenderingContext2D.prototype._clearedIntoMemory = function (x, y, w, h) {
  if (!this._gpu || !this._uploaded || this._state.clipped || !this._attributes.alpha) return false;
  const m = this._state.matrix;
  if (m[1] !== 0 || m[2] !== 0) return false;
  const xs = [m[0] * x + m[4], m[0] * (x + w) + m[4]], ys = [m[3] * y + m[5], m[3] * (y + h) + m[5]];
  if (Math.min(xs[0], xs[1]) > 0 || Math.min(ys[0], ys[1]) > 0 || Math.max(xs[0], xs[1]) < this._width || Math.max(ys[0], ys[1]) < this._height) return false;
  if (!this._startsInMemory(this._width, this._height)) return false;
  try {
    this._newRasterSurface(this._width, this._height);
  } catch (e) {
    warnOnce('a 2D canvas of ' + this._width + 'x' + this._height + ' has no buffer (' + (e && e.message) + '): it draws nothing');
    this._newRasterSurface(1, 1);
    this._width = this._height = 1;
    this._unusable = true;
  }
  this._skCanvas = this._surface.getCanvas();
  // The outermost save of the state, as a reset makes it.
  this._skCanvas.save();
  this._changed();
  return true;
};

export { TEXTURE_SOURCE_MEMORY_AREA };
