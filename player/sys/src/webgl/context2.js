// ---------------------------------------------------------------------------
// The WebGL 2 context over _gl's OpenGL ES 3.0 functions.
//
// It is the WebGL 1 context's machinery (its state, checks, errors, objects
// and the canvas model) with WebGL 2's additions: every member of
// WebGLRenderingContext's prototype that WebGL 2 does not replace is shared
// (copied onto this prototype, as a browser's two interfaces each have all
// their members). Replaced members call WebGL 1's through WEBGL1 where WebGL 2
// only widens what is accepted. Where OpenGL ES 3.0 checks a call as WebGL 2
// does, GL's own error is the answer.
//
// This file holds the class, its state and its use of GL shared with other
// users; its calls are in files by concern beside their WebGL 1 twins
// (textures2.js beside textures.js, ...), and interface2.js completes the
// prototype once they have all run.

import { rawGL } from '../core/raw.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL } from './constants.js';
import { hideOwnState } from './objects.js';
import { glName, WebGLRenderingContext, textureUnitsToRestore } from './context.js';
import { GL2, ES3 } from './constants2.js';
import { WebGLTransformFeedback } from './objects2.js';

const WEBGL1 = WebGLRenderingContext.prototype;

const VALID2 = {
  usage: [GL2.STREAM_DRAW, GL2.STATIC_DRAW, GL2.DYNAMIC_DRAW, GL2.STREAM_READ, GL2.STATIC_READ, GL2.DYNAMIC_READ,
    GL2.STREAM_COPY, GL2.STATIC_COPY, GL2.DYNAMIC_COPY],
  // Buffer targets other than ARRAY_BUFFER and ELEMENT_ARRAY_BUFFER, by their binding query.
  genericTargets: new Map([[GL2.COPY_READ_BUFFER, GL2.COPY_READ_BUFFER_BINDING], [GL2.COPY_WRITE_BUFFER, GL2.COPY_WRITE_BUFFER_BINDING],
    [GL2.PIXEL_PACK_BUFFER, GL2.PIXEL_PACK_BUFFER_BINDING], [GL2.PIXEL_UNPACK_BUFFER, GL2.PIXEL_UNPACK_BUFFER_BINDING],
    [GL2.TRANSFORM_FEEDBACK_BUFFER, GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING], [GL2.UNIFORM_BUFFER, GL2.UNIFORM_BUFFER_BINDING]]),
  textureTargets: [GL2.TEXTURE_2D, GL2.TEXTURE_CUBE_MAP, GL2.TEXTURE_3D, GL2.TEXTURE_2D_ARRAY],
  attribTypes: new Map([[GL2.BYTE, 1], [GL2.UNSIGNED_BYTE, 1], [GL2.SHORT, 2], [GL2.UNSIGNED_SHORT, 2], [GL2.INT, 4],
    [GL2.UNSIGNED_INT, 4], [GL2.HALF_FLOAT, 2], [GL2.FLOAT, 4], [GL2.INT_2_10_10_10_REV, 4], [GL2.UNSIGNED_INT_2_10_10_10_REV, 4]]),
  integerAttribTypes: [GL2.BYTE, GL2.UNSIGNED_BYTE, GL2.SHORT, GL2.UNSIGNED_SHORT, GL2.INT, GL2.UNSIGNED_INT],
  // Pixel-store parameters of OpenGL ES 3.0, with their context fields.
  pixelStore: new Map([[GL2.PACK_ROW_LENGTH, '_packRowLength'], [GL2.PACK_SKIP_ROWS, '_packSkipRows'],
    [GL2.PACK_SKIP_PIXELS, '_packSkipPixels'], [GL2.UNPACK_ROW_LENGTH, '_unpackRowLength'],
    [GL2.UNPACK_IMAGE_HEIGHT, '_unpackImageHeight'], [GL2.UNPACK_SKIP_ROWS, '_unpackSkipRows'],
    [GL2.UNPACK_SKIP_PIXELS, '_unpackSkipPixels'], [GL2.UNPACK_SKIP_IMAGES, '_unpackSkipImages']]),
  queryTargets: [GL2.ANY_SAMPLES_PASSED, GL2.ANY_SAMPLES_PASSED_CONSERVATIVE, GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN],
};

// A view's elements from srcOffset (elements), length of them (0: to the
// end); null when the range is outside the view.
function viewRange(view, srcOffset, length) {
  srcOffset >>>= 0; length >>>= 0;
  const count = view instanceof DataView ? view.byteLength : view.length;
  if (srcOffset > count || length && srcOffset + length > count) return null;
  const elementBytes = view instanceof DataView ? 1 : view.BYTES_PER_ELEMENT;
  const n = length || count - srcOffset;
  return new Uint8Array(view.buffer, view.byteOffset + srcOffset * elementBytes, n * elementBytes);
}

class WebGL2RenderingContext {
  constructor(token, canvas, attributes, drawingBuffer) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    this._init(canvas, attributes, drawingBuffer);
  }

  _init(canvas, attributes, drawingBuffer) {
    WEBGL1._init.call(this, canvas, attributes, drawingBuffer);
    this._enabled.set(GL2.RASTERIZER_DISCARD, false);
    this._hints.set(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, GL.DONT_CARE);
    for (const unit of this._textureUnits) { unit.texture3D = null; unit.texture2DArray = null; unit.sampler = null; }
    this._freeTextures.set(GL2.TEXTURE_3D, []);
    this._freeTextures.set(GL2.TEXTURE_2D_ARRAY, []);
    this._genericBuffers = new Map();
    for (const target of VALID2.genericTargets.keys()) this._genericBuffers.set(target, null);
    this._uniformBufferBindings = [];
    for (let i = 0; i < this._limit(GL2.MAX_UNIFORM_BUFFER_BINDINGS); i++) this._uniformBufferBindings.push({ buffer: null, offset: 0, size: 0 });
    // Generic values set by vertexAttribI4i/ui: their kind, and their 32 bits
    // each (the float values stay WebGL 1's).
    this._attribValueKinds = this._attribs.map(function () { return 'f'; });
    this._attribIntegers = this._attribs.map(function () { return new Uint32Array(4); });
    this._readFramebuffer = null;
    this._defaultDrawBuffers = [GL.BACK];
    this._defaultReadBuffer = GL.BACK;
    this._defaultTransformFeedback = new WebGLTransformFeedback(CONTEXT_TOKEN, this, 0);
    this._defaultTransformFeedback._buffers = this._newTransformFeedbackBindings();
    this._transformFeedback = this._defaultTransformFeedback;
    this._activeQueries = new Map();
    for (const target of VALID2.queryTargets) this._activeQueries.set(target, null);
    // WebGL 2 draws with primitive restart at the type's largest index, always.
    this._primitiveRestart = true;
    for (const field of VALID2.pixelStore.values()) this[field] = 0;
    Object.assign(this._ownedNames, { sampler: new Set(), query: new Set(), transformFeedback: new Set() });
    hideOwnState(this);
  }

  _interfaceName() { return 'WebGL2RenderingContext'; }

  // A limit of GL's, asked once.
  _limit(pname) {
    if (!this._limits.es3) this._limits.es3 = new Map();
    if (!this._limits.es3.has(pname)) this._limits.es3.set(pname, rawGL.getInteger64(pname));
    return this._limits.es3.get(pname);
  }
  _newTransformFeedbackBindings() {
    const bindings = [];
    for (let i = 0; i < this._limit(GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS); i++) bindings.push({ buffer: null, offset: 0, size: 0 });
    return bindings;
  }

  // ----- GL shared with other users

  _applyGLState() {
    WEBGL1._applyGLState.call(this);
    if (this._primitiveRestart) rawGL.enable(ES3.PRIMITIVE_RESTART_FIXED_INDEX);
    for (let i = 0, units = textureUnitsToRestore(this); i < units; i++) {
      const unit = this._textureUnits[i];
      rawGL.activeTexture(GL.TEXTURE0 + i);
      rawGL.bindTexture(GL2.TEXTURE_3D, glName(unit.texture3D));
      rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, glName(unit.texture2DArray));
      rawGL.bindSampler(i, glName(unit.sampler));
    }
    rawGL.activeTexture(GL.TEXTURE0 + this._activeUnit);
    for (const [target, buffer] of this._genericBuffers) rawGL.bindBuffer(target, glName(buffer));
    for (let i = 0; i < this._uniformBufferBindings.length; i++) this._applyIndexedBinding(GL2.UNIFORM_BUFFER, i, this._uniformBufferBindings[i]);
    for (const [pname, field] of VALID2.pixelStore) rawGL.pixelStorei(pname, this[field]);
    this._applyDefaultBuffers(this._defaultDrawBuffers[0], this._defaultReadBuffer);
    const feedback = this._transformFeedback;
    rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, feedback._name);
    if (feedback === this._defaultTransformFeedback) {
      for (let i = 0; i < feedback._buffers.length; i++) this._applyIndexedBinding(GL2.TRANSFORM_FEEDBACK_BUFFER, i, feedback._buffers[i]);
    }
    if (feedback._active && !feedback._paused) rawGL.resumeTransformFeedback();
    rawGL.bindBuffer(GL2.TRANSFORM_FEEDBACK_BUFFER, glName(this._genericBuffers.get(GL2.TRANSFORM_FEEDBACK_BUFFER)));
    rawGL.bindBuffer(GL2.UNIFORM_BUFFER, glName(this._genericBuffers.get(GL2.UNIFORM_BUFFER)));
    this._glErrorsSince();
  }
  _applyIndexedBinding(target, index, binding) {
    if (binding.buffer && binding.size) rawGL.bindBufferRange(target, index, binding.buffer._name, binding.offset, binding.size);
    else rawGL.bindBufferBase(target, index, glName(binding.buffer));
  }

  // Before another user takes GL: the state of ES 3.0 that WebGL 1 contexts,
  // the compositor and 2D contexts do not set for themselves goes back to
  // GL's defaults (an active transform feedback is paused).
  _releaseGL() {
    const feedback = this._transformFeedback;
    if (feedback._active && !feedback._paused) rawGL.pauseTransformFeedback();
    rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, 0);
    rawGL.disable(GL2.RASTERIZER_DISCARD);
    rawGL.disable(ES3.PRIMITIVE_RESTART_FIXED_INDEX);
    for (let i = 0; i < this._textureUnits.length; i++) if (this._textureUnits[i].sampler) rawGL.bindSampler(i, 0);
    for (const target of [GL2.PIXEL_PACK_BUFFER, GL2.PIXEL_UNPACK_BUFFER]) rawGL.bindBuffer(target, 0);
    for (const pname of VALID2.pixelStore.keys()) rawGL.pixelStorei(pname, 0);
    for (let i = 0; i < this._attribs.length; i++) if (this._attribs[i].divisor) rawGL.vertexAttribDivisor(i, 0);
    this._applyDefaultBuffers(GL.BACK, GL.BACK);
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._drawingBuffer.framebuffer);
    // The script's own errors were collected before; these calls make none of its.
    this._glErrorsSince();
  }

  // The default framebuffer's draw and read buffers on GL: as named on the
  // surface, the colour attachment on a drawing buffer of the canvas's own.
  _onDrawingBuffer(buffer) { return this._drawingBuffer.direct || buffer === GL.NONE ? buffer : GL.COLOR_ATTACHMENT0; }
  _applyDefaultBuffers(draw, read) {
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._drawingBuffer.framebuffer);
    rawGL.drawBuffers([this._onDrawingBuffer(draw)]);
    rawGL.readBuffer(this._onDrawingBuffer(read));
    this._restoreFramebufferBinding();
  }
  _restoreFramebufferBinding() {
    rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
  }
  _readFramebufferName() { return this._readFramebuffer ? this._readFramebuffer._name : this._drawingBuffer.framebuffer; }
}

export { WEBGL1, VALID2, viewRange, WebGL2RenderingContext };
