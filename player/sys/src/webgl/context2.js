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

// The GL extension each WebGL 2 extension stands on (null: the context's own).
const WEBGL2_EXTENSION_SOURCES = [
  ['EXT_color_buffer_float', 'GL_EXT_color_buffer_float'],
  ['EXT_color_buffer_half_float', 'GL_EXT_color_buffer_half_float'],
  ['EXT_float_blend', 'GL_EXT_float_blend'],
  ['EXT_texture_filter_anisotropic', 'GL_EXT_texture_filter_anisotropic'],
  ['OES_texture_float_linear', 'GL_OES_texture_float_linear'],
  ['KHR_parallel_shader_compile', null],
  ['WEBGL_debug_shaders', null],
  ['WEBGL_lose_context', null],
];

const WEBGL2_EXTENSIONS = {
  EXT_color_buffer_float: function () { return {}; },
  EXT_color_buffer_half_float: function () {
    return { RGBA16F_EXT: 0x881a, RGB16F_EXT: 0x881b, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
  },
  EXT_float_blend: function () { return {}; },
  OES_texture_float_linear: function () { return {}; },
  EXT_texture_filter_anisotropic: EXTENSIONS.EXT_texture_filter_anisotropic,
  KHR_parallel_shader_compile: EXTENSIONS.KHR_parallel_shader_compile,
  WEBGL_debug_shaders: EXTENSIONS.WEBGL_debug_shaders,
  WEBGL_lose_context: EXTENSIONS.WEBGL_lose_context,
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
    for (let i = 0; i < this._textureUnits.length; i++) {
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

  // ----- vertex arrays: WebGL 2's own type and names

  _newVertexArray(attribCount) { return new WebGLVertexArrayObject(CONTEXT_TOKEN, this, attribCount); }
  _vertexArrayCall(name) { return name; }
  createVertexArray() { return this._createVertexArray(); }
  deleteVertexArray(vertexArray) { this._checkArgs('deleteVertexArray', 1, arguments.length); this._deleteVertexArray(vertexArray); }
  isVertexArray(vertexArray) { this._checkArgs('isVertexArray', 1, arguments.length); return this._isVertexArray(vertexArray); }
  bindVertexArray(vertexArray) { this._checkArgs('bindVertexArray', 1, arguments.length); this._bindVertexArray(vertexArray); }

  // An attribute array as GL is to read it: integer arrays through
  // vertexAttribIPointer, and each with its divisor.
  _specifyAttribPointer(index, a) {
    if (a.integer) rawGL.vertexAttribIPointer(index, a.size, a.type, a.stride, a.offset);
    else rawGL.vertexAttribPointer(index, a.size, a.type, a.normalized, a.stride, a.offset);
    rawGL.vertexAttribDivisor(index, a.divisor);
  }
  _sameAttribPointer(a, b) { return WEBGL1._sameAttribPointer.call(this, a, b) && a.integer === b.integer && a.divisor === b.divisor; }
  _applyAttribValue(to, from) {
    const bits = this._attribIntegers[from];
    switch (this._attribValueKinds[from]) {
      case 'i': rawGL.vertexAttribI4i(to, bits[0] | 0, bits[1] | 0, bits[2] | 0, bits[3] | 0); break;
      case 'u': rawGL.vertexAttribI4ui(to, bits[0], bits[1], bits[2], bits[3]); break;
      default: WEBGL1._applyAttribValue.call(this, to, from);
    }
  }
  _attribElementBytes(a) {
    if (a.type === GL2.INT_2_10_10_10_REV || a.type === GL2.UNSIGNED_INT_2_10_10_10_REV) return 4;
    return a.size * VALID2.attribTypes.get(a.type);
  }
  _vertexAttrib(index, values, count) {
    const at = index >>> 0;
    WEBGL1._vertexAttrib.call(this, index, values, count);
    if (at < this._attribs.length) this._attribValueKinds[at] = 'f';
  }
  vertexAttribIPointer(index, size, type, stride, offset) {
    this._checkArgs('vertexAttribIPointer', 5, arguments.length);
    this._attribPointer(index, size, type, false, stride, offset, true);
  }
  _attribComponentBytes(size, type, integer) {
    const typeSize = VALID2.attribTypes.get(type);
    if (!typeSize || integer && VALID2.integerAttribTypes.indexOf(type) < 0) { this._error(GL.INVALID_ENUM); return 0; }
    if (size < 1 || size > 4) { this._error(GL.INVALID_VALUE); return 0; }
    const packed = type === GL2.INT_2_10_10_10_REV || type === GL2.UNSIGNED_INT_2_10_10_10_REV;
    if (packed && size !== 4) { this._error(GL.INVALID_OPERATION); return 0; }
    return typeSize;
  }
  vertexAttribDivisor(index, divisor) {
    this._checkArgs('vertexAttribDivisor', 2, arguments.length);
    index = this._attribIndex(index);
    if (index < 0) return;
    this._attribs[index].divisor = divisor >>> 0;
    rawGL.vertexAttribDivisor(index, divisor >>> 0);
  }
  _vertexAttribI(method, index, values, kind) {
    index = this._attribIndex(index);
    if (index < 0) return;
    const bits = this._attribIntegers[index];
    for (let i = 0; i < 4; i++) bits[i] = values[i] >>> 0;
    this._attribValueKinds[index] = kind;
    this._applyAttribValue(index, index);
  }
  vertexAttribI4i(index, x, y, z, w) { this._checkArgs('vertexAttribI4i', 5, arguments.length); this._vertexAttribI('vertexAttribI4i', index, [x, y, z, w], 'i'); }
  vertexAttribI4ui(index, x, y, z, w) { this._checkArgs('vertexAttribI4ui', 5, arguments.length); this._vertexAttribI('vertexAttribI4ui', index, [x, y, z, w], 'u'); }
  vertexAttribI4iv(index, values) {
    this._checkArgs('vertexAttribI4iv', 2, arguments.length);
    if (this._listLength(values, 'vertexAttribI4iv') < 4) return this._error(GL.INVALID_VALUE);
    this._vertexAttribI('vertexAttribI4iv', index, Array.prototype.slice.call(values, 0, 4), 'i');
  }
  vertexAttribI4uiv(index, values) {
    this._checkArgs('vertexAttribI4uiv', 2, arguments.length);
    if (this._listLength(values, 'vertexAttribI4uiv') < 4) return this._error(GL.INVALID_VALUE);
    this._vertexAttribI('vertexAttribI4uiv', index, Array.prototype.slice.call(values, 0, 4), 'u');
  }
  getVertexAttrib(index, pname) {
    this._checkArgs('getVertexAttrib', 2, arguments.length);
    const at = index >>> 0;
    if (at < this._attribs.length) {
      switch (pname >>> 0) {
        case GL2.VERTEX_ATTRIB_ARRAY_DIVISOR: return this._attribs[at].divisor;
        case GL2.VERTEX_ATTRIB_ARRAY_INTEGER: return !!this._attribs[at].integer;
        case GL.CURRENT_VERTEX_ATTRIB: {
          const kind = this._attribValueKinds[at];
          if (kind === 'i') return new Int32Array(this._attribIntegers[at].slice().buffer);
          if (kind === 'u') return this._attribIntegers[at].slice();
          break;
        }
        case EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: return this._attribs[at].divisor;
      }
    }
    return WEBGL1.getVertexAttrib.call(this, index, pname);
  }

  // ----- drawing: real instanced draws

  _indexBytes(type) {
    if (type === GL.UNSIGNED_BYTE) return 1;
    if (type === GL.UNSIGNED_SHORT) return 2;
    if (type === GL.UNSIGNED_INT) return 4;
    return 0;
  }
  _issueDrawArrays(mode, first, count, instances) {
    this._drawWithProgramAttributes(function () {
      if (instances === 1) rawGL.drawArrays(mode, first, count);
      else rawGL.drawArraysInstanced(mode, first, count, instances);
    }, 1);
  }
  _issueDrawElements(mode, count, type, offset, instances) {
    this._drawWithProgramAttributes(function () {
      if (instances === 1) rawGL.drawElements(mode, count, type, offset);
      else rawGL.drawElementsInstanced(mode, count, type, offset, instances);
    }, 1);
  }
  drawArraysInstanced(mode, first, count, instances) {
    this._checkArgs('drawArraysInstanced', 4, arguments.length);
    this._drawArrays(mode, first, count, instances);
  }
  drawElementsInstanced(mode, count, type, offset, instances) {
    this._checkArgs('drawElementsInstanced', 5, arguments.length);
    this._drawElements(mode, count, type, offset, instances);
  }
  drawRangeElements(mode, start, end, count, type, offset) {
    this._checkArgs('drawRangeElements', 6, arguments.length);
    if ((end >>> 0) < (start >>> 0)) return this._error(GL.INVALID_VALUE);
    this._drawElements(mode, count, type, offset, 1);
  }
  _checkDraw(lastVertex, instances) {
    if (!WEBGL1._checkDraw.call(this, lastVertex, instances)) return false;
    const feedback = this._transformFeedback;
    if (feedback._active && !feedback._paused && feedback._program !== this._program) { this._error(GL.INVALID_OPERATION); return false; }
    // An incomplete framebuffer is told first, as GL would at the draw.
    if (!this._attribKindsMatch() || !this._uniformBlocksBacked()) {
      if (!this._framebufferIncomplete()) this._error(GL.INVALID_OPERATION);
      return false;
    }
    return true;
  }
  // Every uniform block of the program has a buffer bound at its binding
  // that holds the whole block.
  _uniformBlocksBacked() {
    const blocks = this._program._linked.blocks;
    if (!blocks) return true;
    for (const block of blocks) {
      const bound = this._uniformBufferBindings[block.binding];
      if (!bound || !bound.buffer) return false;
      const room = bound.buffer._size - bound.offset;
      if ((bound.size ? Math.min(bound.size, room) : room) < block.size) return false;
    }
    return true;
  }
  // Each attribute the program reads gets values of its own base type
  // (float, int or unsigned): from an enabled array by its pointer's kind and
  // type, else from its generic value.
  _attribKindsMatch() {
    for (const attribute of this._program._linked.attributes) {
      const info = TYPE_INFO[attribute.type];
      const wanted = info.kind === 'i' || info.kind === 'u' ? info.kind : 'f';
      for (let s = 0; s < info.slots; s++) {
        const at = attribute.scriptLocation + s;
        const a = this._attribs[at];
        if (!a) continue;
        const given = !a.enabled ? this._attribValueKinds[at] : !a.integer ? 'f' :
          a.type === GL.BYTE || a.type === GL.SHORT || a.type === GL.INT ? 'i' : 'u';
        if (given !== wanted) return false;
      }
    }
    return true;
  }

  // ----- state

  enable(cap) {
    this._checkArgs('enable', 1, arguments.length);
    this._setCapability(cap, true);
  }
  disable(cap) {
    this._checkArgs('disable', 1, arguments.length);
    this._setCapability(cap, false);
  }
  _blendEquationValid(mode) { return WEBGL1._blendEquationValid.call(this, mode) || mode === GL2.MIN || mode === GL2.MAX; }
  hint(target, mode) {
    this._checkArgs('hint', 2, arguments.length);
    if ((target >>> 0) === GL2.FRAGMENT_SHADER_DERIVATIVE_HINT) {
      mode >>>= 0;
      if (VALID.hintMode.indexOf(mode) < 0) return this._error(GL.INVALID_ENUM);
      this._hints.set(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
      rawGL.hint(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
      return;
    }
    WEBGL1.hint.call(this, target, mode);
  }
  pixelStorei(pname, param) {
    this._checkArgs('pixelStorei', 2, arguments.length);
    const field = VALID2.pixelStore.get(pname >>> 0);
    if (!field) return WEBGL1.pixelStorei.call(this, pname, param);
    param |= 0;
    if (param < 0) return this._error(GL.INVALID_VALUE);
    this[field] = param;
    rawGL.pixelStorei(pname >>> 0, param);
  }

  // ----- buffers: more targets, read back, copies

  _usageValid(usage) { return VALID2.usage.indexOf(usage) >= 0; }
  // A buffer not yet bound as data may still become an element buffer.
  _keepsShadow(buffer) { return buffer._target !== GL.ARRAY_BUFFER; }
  bindBuffer(target, buffer) {
    this._checkArgs('bindBuffer', 2, arguments.length);
    target >>>= 0;
    if (!VALID2.genericTargets.has(target)) return this._bindBuffer(target, buffer);
    if (!this._bindable(buffer, WebGLBuffer, 'bindBuffer', 2)) return;
    buffer = buffer || null;
    if (buffer && !this._bufferTargetAllowed(buffer, target)) return;
    rawGL.bindBuffer(target, glName(buffer));
    this._genericBuffers.set(target, buffer);
  }
  // WebGL 1's binding of ARRAY_BUFFER/ELEMENT_ARRAY_BUFFER, with WebGL 2's
  // rule: element buffers are bound only as such, other buffers anywhere else.
  _bindBuffer(target, buffer) {
    if (target === GL.ARRAY_BUFFER && buffer instanceof WebGLBuffer && buffer._context === this && !buffer._deleted && !buffer._target) {
      buffer._target = GL.ARRAY_BUFFER;
      buffer._shadow = null;
    }
    WEBGL1.bindBuffer.call(this, target, buffer);
  }
  // A buffer's kind is fixed by its first binding other than a copy target:
  // element indices, or data (recorded as ARRAY_BUFFER) for every other target.
  _bufferTargetAllowed(buffer, target) {
    // The copy targets take buffers of either kind.
    if (target === GL2.COPY_READ_BUFFER || target === GL2.COPY_WRITE_BUFFER) return true;
    const kind = target === GL.ELEMENT_ARRAY_BUFFER ? GL.ELEMENT_ARRAY_BUFFER : GL.ARRAY_BUFFER;
    if (buffer._target && buffer._target !== kind) { this._error(GL.INVALID_OPERATION); return false; }
    buffer._target = kind;
    if (kind === GL.ARRAY_BUFFER) buffer._shadow = null;
    return true;
  }
  _boundBuffer(target) {
    target >>>= 0;
    if (VALID2.genericTargets.has(target)) return [target, this._genericBuffers.get(target)];
    return WEBGL1._boundBuffer.call(this, target);
  }
  bufferData(target, data, usage, srcOffset, length) {
    this._checkArgs('bufferData', 3, arguments.length);
    if (arguments.length > 3 && ArrayBuffer.isView(data)) {
      const range = viewRange(data, srcOffset, length);
      if (!range) return this._error(GL.INVALID_VALUE);
      data = range;
    }
    WEBGL1.bufferData.call(this, target, data, usage);
  }
  bufferSubData(target, offset, data, srcOffset, length) {
    this._checkArgs('bufferSubData', 3, arguments.length);
    if (arguments.length > 3 && ArrayBuffer.isView(data)) {
      const range = viewRange(data, srcOffset, length);
      if (!range) return this._error(GL.INVALID_VALUE);
      data = range;
    }
    WEBGL1.bufferSubData.call(this, target, offset, data);
  }
  getBufferSubData(target, srcByteOffset, dstBuffer, dstOffset, length) {
    this._checkArgs('getBufferSubData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    if (!ArrayBuffer.isView(dstBuffer)) throw this._typeError('getBufferSubData', notOfType(3, 'ArrayBufferView'));
    if (!bound[0]) return this._error(GL.INVALID_ENUM);
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION);
    const offset = Math.trunc(Number(srcByteOffset)) || 0;
    if (offset < 0) return this._error(GL.INVALID_VALUE);
    const range = viewRange(dstBuffer, dstOffset || 0, length || 0);
    if (!range) return this._error(GL.INVALID_VALUE);
    if (offset + range.byteLength > buffer._size) return this._error(GL.INVALID_VALUE);
    if (bound[0] === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) return this._error(GL.INVALID_OPERATION);
    if (range.byteLength) rawGL.getBufferSubData(bound[0], offset, range);
  }
  copyBufferSubData(readTarget, writeTarget, readOffset, writeOffset, size) {
    this._checkArgs('copyBufferSubData', 5, arguments.length);
    const read = this._boundBuffer(readTarget), write = this._boundBuffer(writeTarget);
    if (!read[0] || !write[0]) return this._error(GL.INVALID_ENUM);
    if (!read[1] || !write[1]) return this._error(GL.INVALID_OPERATION);
    readOffset = Math.trunc(Number(readOffset)) || 0;
    writeOffset = Math.trunc(Number(writeOffset)) || 0;
    size = Math.trunc(Number(size)) || 0;
    if (readOffset < 0 || writeOffset < 0 || size < 0 || readOffset + size > read[1]._size || writeOffset + size > write[1]._size) {
      return this._error(GL.INVALID_VALUE);
    }
    if (read[1] === write[1] && Math.abs(readOffset - writeOffset) < size) return this._error(GL.INVALID_VALUE);
    if ((read[1]._target === GL.ELEMENT_ARRAY_BUFFER) !== (write[1]._target === GL.ELEMENT_ARRAY_BUFFER)) return this._error(GL.INVALID_OPERATION);
    rawGL.copyBufferSubData(read[0], write[0], readOffset, writeOffset, size);
    this._bufferChanged(write[0], write[1], writeOffset, size);
  }
  // After GL wrote a buffer's bytes itself: the copy kept of an element
  // buffer reads them back.
  _bufferChanged(target, buffer, offset, size) {
    buffer._version++;
    buffer._maxIndexCache = null;
    if (buffer._shadow && size > 0) rawGL.getBufferSubData(target, offset, new Uint8Array(buffer._shadow.buffer, buffer._shadow.byteOffset + offset, size));
  }
  deleteBuffer(buffer) {
    const live = buffer instanceof WebGLBuffer && buffer._context === this && !buffer._deleted;
    WEBGL1.deleteBuffer.call(this, buffer);
    if (!live || !buffer._deleted) return;
    for (const [target, bound] of this._genericBuffers) {
      if (bound === buffer) { this._genericBuffers.set(target, null); rawGL.bindBuffer(target, 0); }
    }
    for (let i = 0; i < this._uniformBufferBindings.length; i++) {
      const b = this._uniformBufferBindings[i];
      if (b.buffer === buffer) { b.buffer = null; b.offset = b.size = 0; rawGL.bindBufferBase(GL2.UNIFORM_BUFFER, i, 0); }
    }
    const feedback = this._transformFeedback._buffers;
    for (let i = 0; i < feedback.length; i++) {
      if (feedback[i].buffer === buffer) { feedback[i].buffer = null; feedback[i].offset = feedback[i].size = 0; rawGL.bindBufferBase(GL2.TRANSFORM_FEEDBACK_BUFFER, i, 0); }
    }
  }
  bindBufferBase(target, index, buffer) {
    this._checkArgs('bindBufferBase', 3, arguments.length);
    this._bindIndexed('bindBufferBase', target, index, buffer, 0, 0, false);
  }
  bindBufferRange(target, index, buffer, offset, size) {
    this._checkArgs('bindBufferRange', 5, arguments.length);
    this._bindIndexed('bindBufferRange', target, index, buffer, offset, size, true);
  }
  _bindIndexed(method, target, index, buffer, offset, size, ranged) {
    target >>>= 0; index >>>= 0;
    if (!this._bindable(buffer, WebGLBuffer, method, 3)) return;
    buffer = buffer || null;
    let bindings;
    if (target === GL2.UNIFORM_BUFFER) bindings = this._uniformBufferBindings;
    else if (target === GL2.TRANSFORM_FEEDBACK_BUFFER) bindings = this._transformFeedback._buffers;
    else return this._error(GL.INVALID_ENUM);
    if (index >= bindings.length) return this._error(GL.INVALID_VALUE);
    offset = Math.trunc(Number(offset)) || 0;
    size = Math.trunc(Number(size)) || 0;
    if (ranged && buffer && (offset < 0 || size <= 0)) return this._error(GL.INVALID_VALUE);
    if (ranged && target === GL2.UNIFORM_BUFFER && offset % this._limit(GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT)) return this._error(GL.INVALID_VALUE);
    if (ranged && target === GL2.TRANSFORM_FEEDBACK_BUFFER && (offset % 4 || size % 4)) return this._error(GL.INVALID_VALUE);
    if (target === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) return this._error(GL.INVALID_OPERATION);
    if (buffer && !this._bufferTargetAllowed(buffer, target)) return;
    if (ranged && buffer) rawGL.bindBufferRange(target, index, buffer._name, offset, size);
    else rawGL.bindBufferBase(target, index, glName(buffer));
    bindings[index] = { buffer: buffer, offset: ranged ? offset : 0, size: ranged ? size : 0 };
    this._genericBuffers.set(target, buffer);
  }
  getIndexedParameter(target, index) {
    this._checkArgs('getIndexedParameter', 2, arguments.length);
    target >>>= 0; index >>>= 0;
    let bindings, field;
    switch (target) {
      case GL2.UNIFORM_BUFFER_BINDING: bindings = this._uniformBufferBindings; field = 'buffer'; break;
      case GL2.UNIFORM_BUFFER_START: bindings = this._uniformBufferBindings; field = 'offset'; break;
      case GL2.UNIFORM_BUFFER_SIZE: bindings = this._uniformBufferBindings; field = 'size'; break;
      case GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING: bindings = this._transformFeedback._buffers; field = 'buffer'; break;
      case GL2.TRANSFORM_FEEDBACK_BUFFER_START: bindings = this._transformFeedback._buffers; field = 'offset'; break;
      case GL2.TRANSFORM_FEEDBACK_BUFFER_SIZE: bindings = this._transformFeedback._buffers; field = 'size'; break;
      default: this._error(GL.INVALID_ENUM); return null;
    }
    if (index >= bindings.length) { this._error(GL.INVALID_VALUE); return null; }
    return bindings[index][field];
  }

  // ----- textures

  _textureTargetOf(target) {
    if (VALID2.textureTargets.indexOf(target) >= 0) return target;
    if (isCubeFace(target)) return GL.TEXTURE_CUBE_MAP;
    return 0;
  }
  _unitField(target) {
    if (target === GL2.TEXTURE_3D) return 'texture3D';
    if (target === GL2.TEXTURE_2D_ARRAY) return 'texture2DArray';
    return WEBGL1._unitField.call(this, target);
  }
  _boundTexture(target) {
    const unit = this._textureUnits[this._activeUnit];
    if (target === GL2.TEXTURE_3D) return unit.texture3D;
    if (target === GL2.TEXTURE_2D_ARRAY) return unit.texture2DArray;
    return WEBGL1._boundTexture.call(this, target);
  }
  deleteTexture(texture) {
    const live = texture instanceof WebGLTexture && texture._context === this && !texture._deleted;
    const target = live ? texture._target : 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) {
      return WEBGL1.deleteTexture.call(this, texture);
    }
    if (!this._startDelete(texture, WebGLTexture, 'deleteTexture')) return;
    this._detachEverywhere(texture);
    const active = this._activeUnit;
    for (let i = 0; i < this._textureUnits.length; i++) {
      const unit = this._textureUnits[i];
      const field = target === GL2.TEXTURE_3D ? 'texture3D' : 'texture2DArray';
      if (unit[field] !== texture) continue;
      rawGL.activeTexture(GL.TEXTURE0 + i);
      rawGL.bindTexture(target, 0);
      unit[field] = null;
    }
    rawGL.activeTexture(GL.TEXTURE0 + active);
    // Names of immutable textures cannot be given new storage: they are not used again.
    if (texture._immutable) return;
    rawGL.bindTexture(target, texture._name);
    for (let level = 0; level < (texture._levels.get(target) || []).length; level++) {
      rawGL.texImage3D(target, level, GL.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
    }
    rawGL.bindTexture(target, glName(this._boundTexture(target)));
    this._glErrorsSince();
    if (!this._attachedAnywhere(texture)) this._freeTextures.get(target).push(texture._name);
  }
  _setLevel2(texture, target, level, width, height, depth, internalformat, format, type) {
    let levels = texture._levels.get(target);
    if (!levels) { levels = []; texture._levels.set(target, levels); }
    levels[level] = { width: width, height: height, depth: depth, internalformat: internalformat, format: format, type: type };
  }
  _texParameter(target, pname, param, isFloat) {
    target >>>= 0; pname >>>= 0;
    if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    const value = isFloat ? +param : param | 0;
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: case GL.TEXTURE_MAG_FILTER: case GL.TEXTURE_WRAP_S: case GL.TEXTURE_WRAP_T:
        if (target === GL.TEXTURE_2D || target === GL.TEXTURE_CUBE_MAP) return WEBGL1._texParameter.call(this, target, pname, param, isFloat);
        break;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
        if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM);
        if (!(value >= 1)) return this._error(GL.INVALID_VALUE);
        break;
      case GL2.TEXTURE_WRAP_R: case GL2.TEXTURE_COMPARE_MODE: case GL2.TEXTURE_COMPARE_FUNC:
      case GL2.TEXTURE_MIN_LOD: case GL2.TEXTURE_MAX_LOD: case GL2.TEXTURE_BASE_LEVEL: case GL2.TEXTURE_MAX_LEVEL:
        break;
      default: return this._error(GL.INVALID_ENUM);
    }
    if (!texture) return this._error(GL.INVALID_OPERATION);
    this._collectGLErrors();
    if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
    if (!this._glErrorsSince()) texture._parameters2 = Object.assign(texture._parameters2 || {}, { [pname]: value });
    else this._error(pname === GL2.TEXTURE_BASE_LEVEL || pname === GL2.TEXTURE_MAX_LEVEL ? GL.INVALID_VALUE : GL.INVALID_ENUM);
    if (pname === GL.TEXTURE_MIN_FILTER) texture._minFilter = value;
    else if (pname === GL.TEXTURE_MAG_FILTER) texture._magFilter = value;
    else if (pname === GL.TEXTURE_WRAP_S) texture._wrapS = value;
    else if (pname === GL.TEXTURE_WRAP_T) texture._wrapT = value;
    else if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT) texture._anisotropy = value;
  }
  getTexParameter(target, pname) {
    this._checkArgs('getTexParameter', 2, arguments.length);
    target >>>= 0; pname >>>= 0;
    if (VALID2.textureTargets.indexOf(target) < 0) { this._error(GL.INVALID_ENUM); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION); return null; }
    const set = texture._parameters2 || {};
    const given = function (fallback) { return pname in set ? set[pname] : fallback; };
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
      case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
      case GL.TEXTURE_WRAP_S: return texture._wrapS;
      case GL.TEXTURE_WRAP_T: return texture._wrapT;
      case GL2.TEXTURE_WRAP_R: return given(GL.REPEAT);
      case GL2.TEXTURE_COMPARE_MODE: return given(GL.NONE);
      case GL2.TEXTURE_COMPARE_FUNC: return given(GL.LEQUAL);
      case GL2.TEXTURE_MIN_LOD: return given(-1000);
      case GL2.TEXTURE_MAX_LOD: return given(1000);
      case GL2.TEXTURE_BASE_LEVEL: return given(0);
      case GL2.TEXTURE_MAX_LEVEL: return given(1000);
      case GL2.TEXTURE_IMMUTABLE_FORMAT: return !!texture._immutable;
      case GL2.TEXTURE_IMMUTABLE_LEVELS: return texture._immutable ? texture._immutable.levels : 0;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }

  // Checks a format/type pair for internalformat; answers the error or 0.
  _formatError(internalformat, format, type) {
    const entry = FORMATS2.get(internalformat);
    if (!entry) return GL.INVALID_VALUE;
    if (!formatComponents2(format) || !bytesPerPixel2(format, type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) {
      if (!VALID2.attribTypes.has(type) && !typedArrayFor2(type)) return GL.INVALID_ENUM;
    }
    if (!typedArrayFor2(type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) return GL.INVALID_ENUM;
    if (!formatComponents2(format)) return GL.INVALID_ENUM;
    if (entry.format !== format || entry.types.indexOf(type) < 0) return GL.INVALID_OPERATION;
    return 0;
  }
  // Checks the arguments of an image upload (target, format, type, size): the
  // bound texture, or null after the error.
  _checkImage(target, level, internalformat, width, height, depth, border, format, type, dimensions) {
    const textureTarget = this._textureTargetOf(target);
    const wanted = dimensions === 3 ? textureTarget === GL2.TEXTURE_3D || textureTarget === GL2.TEXTURE_2D_ARRAY :
      target === GL.TEXTURE_2D || isCubeFace(target);
    if (!wanted) { this._error(GL.INVALID_ENUM); return null; }
    const error = this._formatError(internalformat, format, type);
    if (error === GL.INVALID_ENUM || error === GL.INVALID_VALUE) { this._error(error); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION); return null; }
    const max = textureTarget === GL2.TEXTURE_3D ? this._limit(GL2.MAX_3D_TEXTURE_SIZE) : this._limits.maxTextureSize;
    const maxDepth = textureTarget === GL2.TEXTURE_2D_ARRAY ? this._limit(GL2.MAX_ARRAY_TEXTURE_LAYERS) : max;
    if (level < 0 || width < 0 || height < 0 || depth < 0 || border !== 0 || (1 << level) > max ||
        width > max >> level || height > max >> level || depth > (textureTarget === GL2.TEXTURE_3D ? max >> level : maxDepth) ||
        isCubeFace(target) && width !== height) {
      this._error(GL.INVALID_VALUE);
      return null;
    }
    if (error) { this._error(error); return null; }
    if (texture._immutable) { this._error(GL.INVALID_OPERATION); return null; }
    const kind = FORMATS2.get(internalformat).kind;
    if (kind === 'd' && (textureTarget === GL2.TEXTURE_3D)) { this._error(GL.INVALID_OPERATION); return null; }
    return texture;
  }
  // Bytes an upload reads from client memory under the unpack state.
  _unpackBytes(width, height, depth, format, type) {
    if (!width || !height || !depth) return 0;
    const pixel = bytesPerPixel2(format, type);
    const rowPixels = this._unpackRowLength || width;
    const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
    const imageRows = this._unpackImageHeight || height;
    const rows = (this._unpackSkipImages + depth - 1) * imageRows + this._unpackSkipRows + height - 1;
    return rows * stride + (this._unpackSkipPixels + width) * pixel;
  }
  // The source of an upload's texels: null (none), a pixel unpack buffer
  // offset, a view's bytes, or an image source; undefined after an error.
  _pixelSource(method, value, srcOffset, position, width, height, depth, format, type) {
    const unpackBuffer = this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER);
    if (typeof value === 'number') {
      if (!unpackBuffer) { this._error(GL.INVALID_OPERATION); return undefined; }
      const offset = Math.trunc(value) || 0;
      if (offset < 0) { this._error(GL.INVALID_VALUE); return undefined; }
      const Type = typedArrayFor2(type);
      if (Type && offset % Type.BYTES_PER_ELEMENT || offset + this._unpackBytes(width, height, depth, format, type) > unpackBuffer._size) {
        this._error(GL.INVALID_OPERATION);
        return undefined;
      }
      return { offset: offset };
    }
    if (value === null || value === undefined) {
      if (unpackBuffer) { this._error(GL.INVALID_OPERATION); return undefined; }
      return null;
    }
    if (ArrayBuffer.isView(value)) {
      if (unpackBuffer) { this._error(GL.INVALID_OPERATION); return undefined; }
      if (!typedArrayMatches2(type, value)) { this._error(GL.INVALID_OPERATION); return undefined; }
      const range = viewRange(value, srcOffset || 0, 0);
      if (!range) { this._error(GL.INVALID_VALUE); return undefined; }
      if (range.byteLength < this._unpackBytes(width, height, depth, format, type)) { this._error(GL.INVALID_OPERATION); return undefined; }
      return { bytes: range };
    }
    if (unpackBuffer) { this._error(GL.INVALID_OPERATION); return undefined; }
    const image = this._imageSource(method, value);
    return image ? { image: image } : undefined;
  }
  // The bytes of a view upload after the WebGL unpack flags (tightly laid
  // out uploads only).
  _flaggedBytes(bytes, width, height, depth, format, type) {
    if (!this._unpackFlipY && !this._unpackPremultiplyAlpha) return bytes;
    if (this._unpackRowLength || this._unpackSkipRows || this._unpackSkipPixels || this._unpackImageHeight || this._unpackSkipImages || depth > 1) {
      warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL apply only to tightly laid out 2D uploads here');
      return bytes;
    }
    const pixel = bytesPerPixel2(format, type);
    let out = new Uint8Array(bytes.buffer, bytes.byteOffset, imageByteSize(width, height, pixel, this._unpackAlignment));
    if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, this._unpackAlignment);
    if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, this._unpackAlignment);
    return out;
  }

  texImage2D(target, level, internalformat) {
    const count = arguments.length;
    if (count === 6) {
      target >>>= 0; level |= 0; internalformat >>>= 0;
      const format = arguments[3] >>> 0, type = arguments[4] >>> 0;
      const image = this._imageSource('texImage2D', arguments[5]);
      if (!image) return;
      // Image sources do not read from a pixel unpack buffer.
      if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION);
      return this._texImage2DFrom(target, level, internalformat, image.width, image.height, 0, format, type, { image: image });
    }
    if (count < 9 || count > 10) throw this._typeError('texImage2D', 'Valid arities are: [6, 9, 10], but ' + count + ' arguments provided.');
    target >>>= 0; level |= 0; internalformat >>>= 0;
    const width = arguments[3] | 0, height = arguments[4] | 0, border = arguments[5] | 0;
    const format = arguments[6] >>> 0, type = arguments[7] >>> 0;
    const value = arguments[8];
    if (value !== null && value !== undefined && typeof value !== 'number' && !ArrayBuffer.isView(value) && typeof value !== 'object') {
      throw this._typeError('texImage2D', notOfType(9, 'ArrayBufferView'));
    }
    const texture = this._checkImage(target, level, internalformat, width, height, 1, border, format, type, 2);
    if (!texture) return;
    const source = this._pixelSource('texImage2D', value, arguments[9], null, width, height, 1, format, type);
    if (source === undefined) return;
    this._texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture);
  }
  _texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture) {
    if (!texture) texture = this._checkImage(target, level, internalformat, width, height, 1, border, format, type, 2);
    if (!texture) return;
    if (source && source.image) {
      const image = source.image;
      if (image.width !== width || image.height !== height) return this._error(GL.INVALID_VALUE);
      if ((internalformat === GL.RGBA || internalformat === GL2.RGBA8) && format === GL.RGBA && type === GL.UNSIGNED_BYTE) {
        // Straight from the image source, as WebGL 1 uploads it.
        // The context's own drawing (a flip or premultiplication) samples without the script's sampler.
        const sampler = this._textureUnits[this._activeUnit].sampler;
        if (sampler) rawGL.bindSampler(this._activeUnit, 0);
        try {
          WEBGL1._uploadImage.call(this, texture, target, level, format, type, image, null);
        } finally {
          if (sampler) rawGL.bindSampler(this._activeUnit, sampler._name);
        }
        const made = this._level(texture, target, level);
        if (made) this._setLevel2(texture, target, level, made.width, made.height, 1, internalformat, format, type);
        return;
      }
      const bytes = this._imageBytes(image, format, type);
      if (!bytes) return;
      source = { bytes: bytes, packed: true };
    }
    this._collectGLErrors();
    if (source && source.offset) {
      this._fromUnpackOffset(source.offset, this._unpackBytes(width, height, 1, format, type), function () {
        rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
      });
    } else if (source && source.bytes) {
      const bytes = source.packed ? source.bytes : this._flaggedBytes(source.bytes, width, height, 1, format, type);
      if (source.packed) this._withTightUnpack(function () { rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes); });
      else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes);
    } else {
      rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
    }
    if (this._glErrorsSince()) return this._error(GL.INVALID_OPERATION);
    this._setLevel2(texture, target, level, width, height, 1, internalformat, format, type);
  }
  // _gl's _texImage2D reads an unpack buffer from its start: the `size`
  // bytes at `offset` are copied to the start of a scratch buffer of the
  // context's own, bound as the unpack buffer while upload runs.
  _fromUnpackOffset(offset, size, upload) {
    const s = this._scratchObjects();
    if (!s.unpack) s.unpack = this._owned('buffer', newGLName('buffer'));
    rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, s.unpack);
    rawGL.bufferData(GL2.COPY_WRITE_BUFFER, new Uint8Array(size), GL2.STREAM_DRAW);
    rawGL.copyBufferSubData(GL2.PIXEL_UNPACK_BUFFER, GL2.COPY_WRITE_BUFFER, offset, 0, size);
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, s.unpack);
    try {
      upload();
    } finally {
      rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)));
      rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, glName(this._genericBuffers.get(GL2.COPY_WRITE_BUFFER)));
    }
  }
  // Runs upload with the unpack state of tightly packed rows (alignment 1,
  // no row length or skips), for texels the context laid out itself.
  _withTightUnpack(upload) {
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 1);
    for (const pname of VALID2.pixelStore.keys()) if (pname >= GL2.UNPACK_ROW_LENGTH || pname === GL2.UNPACK_SKIP_IMAGES || pname === GL2.UNPACK_IMAGE_HEIGHT) rawGL.pixelStorei(pname, 0);
    try { upload(); } finally {
      rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
      for (const [pname, field] of VALID2.pixelStore) rawGL.pixelStorei(pname, this[field]);
    }
  }
  // An image source's texels in format/type, rows tightly packed, with the
  // unpack flags applied; null after an error.
  _imageBytes(image, format, type) {
    const rgba = this._imageRgba(image);
    if (!rgba) return null;
    const bytes = rgbaToFormat2(rgba, image.width, image.height, format, type);
    if (!bytes) { this._error(GL.INVALID_OPERATION); return null; }
    return bytes;
  }
  // Straight (or, with UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiplied) RGBA
  // of an image source, top row first (flipped with UNPACK_FLIP_Y_WEBGL).
  _imageRgba(image) {
    const width = image.width, height = image.height;
    let rgba;
    if (image.kind === 'pixels') {
      rgba = new Uint8Array(image.rgba.buffer, image.rgba.byteOffset, width * height * 4);
    } else {
      const s = this._scratchObjects();
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
      let framebuffer = image.framebuffer;
      if (image.kind === 'asset') {
        rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
        const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
        rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[this._activeUnit].texture2D));
        if (!Array.isArray(size) || !(size[0] > 0)) { rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName()); this._error(GL.INVALID_VALUE); return null; }
        rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, s.texture, 0);
        framebuffer = s.framebuffer;
      }
      rgba = new Uint8Array(width * height * 4);
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
      rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
      for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, 0);
      rawGL.readPixels(0, 0, width, height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
      for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, this[VALID2.pixelStore.get(pname)]);
      rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER)));
      if (image.kind === 'asset') rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
      // A framebuffer reads bottom row first; an asset's texels were top row first.
      if (image.kind === 'framebuffer') rgba = flipRows(rgba, width, height, 4, 1);
    }
    const flip = this._unpackFlipY && !image.bitmap;
    const premultiply = this._unpackPremultiplyAlpha && !image.bitmap && image.kind !== 'framebuffer';
    if (premultiply) rgba = premultiplyRows(rgba, width, height, GL.RGBA, 1);
    if (flip) rgba = flipRows(rgba, width, height, 4, 1);
    return rgba;
  }

  texSubImage2D(target, level, xoffset, yoffset) {
    const count = arguments.length;
    target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0;
    let width, height, format, type, source;
    if (count === 7) {
      format = arguments[4] >>> 0; type = arguments[5] >>> 0;
      const image = this._imageSource('texSubImage2D', arguments[6]);
      if (!image) return;
      width = image.width; height = image.height;
      if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION);
      source = { image: image };
    } else if (count === 9 || count === 10) {
      width = arguments[4] | 0; height = arguments[5] | 0; format = arguments[6] >>> 0; type = arguments[7] >>> 0;
      const value = arguments[8];
      if (value === null || value === undefined) return this._error(GL.INVALID_VALUE);
      source = this._pixelSource('texSubImage2D', value, arguments[9], null, width, height, 1, format, type);
      if (source === undefined) return;
    } else {
      throw this._typeError('texSubImage2D', 'Valid arities are: [7, 9, 10], but ' + count + ' arguments provided.');
    }
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const current = this._level(texture, target, level);
    if (level < 0 || xoffset < 0 || yoffset < 0 || width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    if (!current || current.internalformat === undefined) return this._error(GL.INVALID_OPERATION);
    if (xoffset + width > current.width || yoffset + height > current.height) return this._error(GL.INVALID_VALUE);
    const error = this._formatError(current.internalformat, format, type);
    if (error) return this._error(error === GL.INVALID_VALUE ? GL.INVALID_OPERATION : error);
    if (width === 0 || height === 0) return;
    let bytes;
    if (source.image) {
      bytes = this._imageBytes(source.image, format, type);
      if (!bytes) return;
    } else if (source.bytes) {
      bytes = this._tightBytes(source.bytes, width, height, format, type);
    } else {
      bytes = source.offset;
    }
    this._subImage2D(texture, target, level, xoffset, yoffset, width, height, current, format, type, bytes);
  }
  // A view's texels as tightly packed rows, after the unpack state and flags.
  _tightBytes(bytes, width, height, format, type) {
    const pixel = bytesPerPixel2(format, type);
    const row = width * pixel;
    const rowPixels = this._unpackRowLength || width;
    const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
    let out = new Uint8Array(row * height);
    const start = this._unpackSkipRows * stride + this._unpackSkipPixels * pixel;
    for (let y = 0; y < height; y++) out.set(bytes.subarray(start + y * stride, start + y * stride + row), y * row);
    if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, 1);
    if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, 1);
    return out;
  }
  // _gl has no texSubImage2D: the texels go into one layer of a scratch
  // array texture of the same internal format (texSubImage3D exists), which
  // is copied into place from a framebuffer. Formats no framebuffer takes
  // can only be replaced whole, by specifying the image again.
  // pixels: the texels laid out tightly, or an offset into the bound pixel
  // unpack buffer (read under the script's unpack state).
  _subImage2D(texture, target, level, x, y, width, height, current, format, type, pixels) {
    const whole = x === 0 && y === 0 && width === current.width && height === current.height;
    const fromBuffer = typeof pixels === 'number';
    const self = this;
    this._collectGLErrors();
    if (whole && !texture._immutable) {
      const upload = function () { rawGL._texImage2D(target, level, current.internalformat, width, height, 0, format, type, fromBuffer ? undefined : pixels); };
      if (fromBuffer) this._fromUnpackOffset(pixels, this._unpackBytes(width, height, 1, format, type), upload);
      else this._withTightUnpack(upload);
      if (this._glErrorsSince()) this._error(GL.INVALID_OPERATION);
      return;
    }
    const s = this._scratchObjects();
    if (!s.layers) s.layers = this._owned('texture', newGLName('texture', GL2.TEXTURE_2D_ARRAY), GL2.TEXTURE_2D_ARRAY);
    const unit = this._textureUnits[this._activeUnit];
    rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, s.layers);
    // The layer's storage comes from no buffer; its texels from the bytes, or
    // from the script's unpack buffer without the 3D-only unpack state.
    const unpackBuffer = glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER));
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, 0);
    this._withTightUnpack(function () {
      rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, current.internalformat, width, height, 1, 0, format, type, null);
      if (!fromBuffer) rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
    });
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, unpackBuffer);
    if (fromBuffer) {
      rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, 0);
      rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, 0);
      rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
      rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, this._unpackImageHeight);
      rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, this._unpackSkipImages);
    }
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, s.framebuffer);
    rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, s.layers, 0, 0);
    rawGL.readBuffer(GL.COLOR_ATTACHMENT0);
    const complete = rawGL.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
    if (complete) rawGL.copyTexSubImage2D(target, level, x, y, 0, 0, width, height);
    rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, 0, 0, 0);
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, GL2.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
    rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, glName(unit.texture2DArray));
    const failed = this._glErrorsSince();
    if (!complete || failed) {
      warnOnce('texSubImage2D of part of a ' + FORMATS2.get(current.internalformat).name + ' texture is not supported');
      self._error(GL.INVALID_OPERATION);
    }
  }

  texStorage2D(target, levels, internalformat, width, height) {
    this._checkArgs('texStorage2D', 5, arguments.length);
    this._texStorage(2, target, levels, internalformat, width, height, 1);
  }
  texStorage3D(target, levels, internalformat, width, height, depth) {
    this._checkArgs('texStorage3D', 6, arguments.length);
    this._texStorage(3, target, levels, internalformat, width, height, depth);
  }
  _texStorage(dimensions, target, levels, internalformat, width, height, depth) {
    target >>>= 0; levels |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0;
    const targets = dimensions === 2 ? [GL.TEXTURE_2D, GL.TEXTURE_CUBE_MAP] : [GL2.TEXTURE_3D, GL2.TEXTURE_2D_ARRAY];
    if (targets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM);
    const entry = FORMATS2.get(internalformat);
    if (!entry || !entry.sized) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    if (width <= 0 || height <= 0 || depth <= 0 || levels <= 0) return this._error(GL.INVALID_VALUE);
    if (texture._immutable) return this._error(GL.INVALID_OPERATION);
    if (levels > Math.floor(Math.log2(Math.max(width, height, target === GL2.TEXTURE_3D ? depth : 1))) + 1) return this._error(GL.INVALID_OPERATION);
    this._collectGLErrors();
    if (dimensions === 2) rawGL.texStorage2D(target, levels, internalformat, width, height);
    else rawGL.texStorage3D(target, levels, internalformat, width, height, depth);
    if (this._glErrorsSince()) return this._error(GL.INVALID_VALUE);
    texture._immutable = { levels: levels };
    // Its name cannot be given other storage: it is not used again.
    this._ownedNames.texture.delete(texture._name);
    const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
    for (const face of faces) {
      let w = width, h = height, d = depth;
      for (let level = 0; level < levels; level++) {
        this._setLevel2(texture, face, level, w, h, d, internalformat, entry.format, entry.types[0]);
        w = Math.max(1, w >> 1); h = Math.max(1, h >> 1);
        if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
      }
    }
  }

  texImage3D(target, level, internalformat, width, height, depth, border, format, type, source, srcOffset) {
    this._checkArgs('texImage3D', 10, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0; border |= 0; format >>>= 0; type >>>= 0;
    const texture = this._checkImage(target, level, internalformat, width, height, depth, border, format, type, 3);
    if (!texture) return;
    const pixels = this._pixels3D('texImage3D', source, srcOffset, width, height, depth, format, type);
    if (pixels === undefined) return;
    this._collectGLErrors();
    rawGL.texImage3D(target, level, internalformat, width, height, depth, 0, format, type, pixels);
    if (this._glErrorsSince()) return this._error(GL.INVALID_OPERATION);
    this._setLevel2(texture, target, level, width, height, depth, internalformat, format, type);
  }
  texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, source, srcOffset) {
    this._checkArgs('texSubImage3D', 11, arguments.length);
    target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0; zoffset |= 0; width |= 0; height |= 0; depth |= 0; format >>>= 0; type >>>= 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const current = this._level(texture, target, level);
    if (level < 0 || xoffset < 0 || yoffset < 0 || zoffset < 0 || width < 0 || height < 0 || depth < 0) return this._error(GL.INVALID_VALUE);
    if (!current) return this._error(GL.INVALID_OPERATION);
    if (xoffset + width > current.width || yoffset + height > current.height || zoffset + depth > current.depth) return this._error(GL.INVALID_VALUE);
    const error = this._formatError(current.internalformat, format, type);
    if (error) return this._error(error === GL.INVALID_VALUE ? GL.INVALID_OPERATION : error);
    if (source === null || source === undefined) return this._error(GL.INVALID_VALUE);
    const pixels = this._pixels3D('texSubImage3D', source, srcOffset, width, height, depth, format, type);
    if (pixels === undefined) return;
    rawGL.texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels);
  }
  // What texImage3D/texSubImage3D give _gl: null, an unpack buffer offset
  // or a view (image sources become tightly packed bytes); undefined after an error.
  _pixels3D(method, value, srcOffset, width, height, depth, format, type) {
    const source = this._pixelSource(method, value, srcOffset, null, width, height, depth, format, type);
    if (source === undefined) return undefined;
    if (source === null) return null;
    if (source.offset !== undefined) return source.offset;
    if (source.bytes) {
      if (this._unpackFlipY || this._unpackPremultiplyAlpha) warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL do not apply to 3D uploads here');
      return source.bytes;
    }
    warnOnce(method + ' from an image source is not supported');
    this._error(GL.INVALID_OPERATION);
    return undefined;
  }
  copyTexSubImage3D(target, level, xoffset, yoffset, zoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage3D', 9, arguments.length);
    target >>>= 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM);
    if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION);
    if (this._readFramebufferIncomplete()) return;
    rawGL.copyTexSubImage3D(target, level | 0, xoffset | 0, yoffset | 0, zoffset | 0, x | 0, y | 0, width | 0, height | 0);
  }
  copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
    this._checkArgs('copyTexImage2D', 8, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0;
    const entry = FORMATS2.get(internalformat);
    if (!entry) return this._error(GL.INVALID_ENUM);
    const texture = this._checkImage(target, level, internalformat, width | 0, height | 0, 1, border | 0, entry.format, entry.types[0], 2);
    if (!texture || this._readFramebufferIncomplete()) return;
    this._collectGLErrors();
    rawGL.copyTexImage2D(target, level, internalformat, x | 0, y | 0, width | 0, height | 0, 0);
    if (this._glErrorsSince()) return this._error(GL.INVALID_OPERATION);
    this._setLevel2(texture, target, level, width | 0, height | 0, 1, internalformat, entry.format, entry.types[0]);
  }
  copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage2D', 8, arguments.length);
    target >>>= 0;
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM);
    if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION);
    if (this._readFramebufferIncomplete()) return;
    rawGL.copyTexSubImage2D(target, level | 0, xoffset | 0, yoffset | 0, x | 0, y | 0, width | 0, height | 0);
  }
  generateMipmap(target) {
    this._checkArgs('generateMipmap', 1, arguments.length);
    target >>>= 0;
    if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
    const base = this._level(texture, faces[0], 0);
    if (!base) return this._error(GL.INVALID_OPERATION);
    const entry = FORMATS2.get(base.internalformat);
    if (!entry || entry.kind === 'd' || entry.kind === 'u' || entry.kind === 'i' || entry.renders === '-' && entry.sized || entry.filters !== 'y' && !(entry.filters === 'f' && this._extensionEnabled('OES_texture_float_linear'))) {
      return this._error(GL.INVALID_OPERATION);
    }
    this._collectGLErrors();
    rawGL.generateMipmap(target);
    if (this._glErrorsSince()) return this._error(GL.INVALID_OPERATION);
    for (const face of faces) {
      let w = base.width, h = base.height, d = base.depth, level = 0;
      while (w > 1 || h > 1 || target === GL2.TEXTURE_3D && d > 1) {
        w = Math.max(1, w >> 1); h = Math.max(1, h >> 1); if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
        level++;
        if (!texture._immutable || level < texture._immutable.levels) this._setLevel2(texture, face, level, w, h, d, base.internalformat, base.format, base.type);
      }
    }
  }
  compressedTexImage2D(target, level, internalformat) {
    this._checkArgs('compressedTexImage2D', 7, arguments.length);
    this._error(GL.INVALID_ENUM);
  }
  compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
    this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
    this._error(GL.INVALID_ENUM);
  }
  // No compressed format is offered.
  compressedTexImage3D(target, level, internalformat) {
    this._checkArgs('compressedTexImage3D', 8, arguments.length);
    this._error(GL.INVALID_ENUM);
  }
  compressedTexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format) {
    this._checkArgs('compressedTexSubImage3D', 10, arguments.length);
    this._error(GL.INVALID_ENUM);
  }

  // ----- samplers

  createSampler() {
    const name = this._owned('sampler', rawGL.createSampler());
    return name ? new WebGLSampler(CONTEXT_TOKEN, this, name) : null;
  }
  deleteSampler(sampler) {
    if (!this._startDelete(sampler, WebGLSampler, 'deleteSampler')) return;
    for (let i = 0; i < this._textureUnits.length; i++) if (this._textureUnits[i].sampler === sampler) this._textureUnits[i].sampler = null;
    rawGL.deleteSampler(sampler._name);
    this._ownedNames.sampler.delete(sampler._name);
  }
  isSampler(sampler) {
    this._checkArgs('isSampler', 1, arguments.length);
    return this._isLive(sampler, WebGLSampler, 'isSampler') && rawGL.isSampler(sampler._name);
  }
  bindSampler(unit, sampler) {
    this._checkArgs('bindSampler', 2, arguments.length);
    if (!this._bindable(sampler, WebGLSampler, 'bindSampler', 2)) return;
    unit >>>= 0;
    if (unit >= this._textureUnits.length) return this._error(GL.INVALID_VALUE);
    sampler = sampler || null;
    rawGL.bindSampler(unit, glName(sampler));
    this._textureUnits[unit].sampler = sampler;
  }
  samplerParameteri(sampler, pname, param) {
    this._checkArgs('samplerParameteri', 3, arguments.length);
    this._samplerParameter('samplerParameteri', sampler, pname, param | 0, false);
  }
  samplerParameterf(sampler, pname, param) {
    this._checkArgs('samplerParameterf', 3, arguments.length);
    this._samplerParameter('samplerParameterf', sampler, pname, +param, true);
  }
  _samplerParameter(method, sampler, pname, value, isFloat) {
    if (!this._check(sampler, WebGLSampler, method, 1, false, GL.INVALID_OPERATION)) return;
    pname >>>= 0;
    if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && !this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM);
    if (isFloat) rawGL.samplerParameterf(sampler._name, pname, value); else rawGL.samplerParameteri(sampler._name, pname, value);
  }
  getSamplerParameter(sampler, pname) {
    this._checkArgs('getSamplerParameter', 2, arguments.length);
    if (!this._check(sampler, WebGLSampler, 'getSamplerParameter', 1, false, GL.INVALID_OPERATION)) return null;
    pname >>>= 0;
    const floats = [GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD, EXT.TEXTURE_MAX_ANISOTROPY_EXT];
    const known = [GL.TEXTURE_MIN_FILTER, GL.TEXTURE_MAG_FILTER, GL.TEXTURE_WRAP_S, GL.TEXTURE_WRAP_T, GL2.TEXTURE_WRAP_R,
      GL2.TEXTURE_COMPARE_MODE, GL2.TEXTURE_COMPARE_FUNC, GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD];
    if (known.indexOf(pname) < 0 && !(pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && this._extensionEnabled('EXT_texture_filter_anisotropic'))) {
      this._error(GL.INVALID_ENUM);
      return null;
    }
    const value = rawGL.getSamplerParameter(sampler._name, pname);
    return floats.indexOf(pname) >= 0 ? value : value | 0;
  }

  // ----- queries

  createQuery() {
    const name = this._owned('query', rawGL.createQuery());
    return name ? new WebGLQuery(CONTEXT_TOKEN, this, name) : null;
  }
  deleteQuery(query) {
    if (!this._startDelete(query, WebGLQuery, 'deleteQuery')) return;
    if (query._active) { rawGL.endQuery(query._target); this._activeQueries.set(query._target, null); query._active = false; }
    rawGL.deleteQuery(query._name);
    this._ownedNames.query.delete(query._name);
  }
  isQuery(query) {
    this._checkArgs('isQuery', 1, arguments.length);
    return this._isLive(query, WebGLQuery, 'isQuery') && query._target !== 0 && rawGL.isQuery(query._name);
  }
  _queryTarget(target) {
    target >>>= 0;
    return VALID2.queryTargets.indexOf(target) >= 0 ? target : 0;
  }
  beginQuery(target, query) {
    this._checkArgs('beginQuery', 2, arguments.length);
    if (!this._check(query, WebGLQuery, 'beginQuery', 2, false, GL.INVALID_OPERATION)) return;
    const t = this._queryTarget(target);
    if (!t) return this._error(GL.INVALID_ENUM);
    // The two occlusion targets share one slot.
    const occlusion = t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN;
    const busy = occlusion ? this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE) : this._activeQueries.get(t);
    if (busy || query._active) return this._error(GL.INVALID_OPERATION);
    if (query._target && query._target !== t) return this._error(GL.INVALID_OPERATION);
    rawGL.beginQuery(t, query._name);
    query._target = t;
    query._active = true;
    query._available = false;
    this._activeQueries.set(t, query);
  }
  endQuery(target) {
    this._checkArgs('endQuery', 1, arguments.length);
    const t = this._queryTarget(target);
    if (!t) return this._error(GL.INVALID_ENUM);
    const query = this._activeQueries.get(t);
    if (!query) return this._error(GL.INVALID_OPERATION);
    rawGL.endQuery(t);
    query._active = false;
    this._activeQueries.set(t, null);
    // Results show to the script from a later task, as WebGL has it.
    query._available = false;
    queueTask(function () { query._available = true; });
  }
  getQuery(target, pname) {
    this._checkArgs('getQuery', 2, arguments.length);
    const t = this._queryTarget(target);
    if (!t) { this._error(GL.INVALID_ENUM); return null; }
    if ((pname >>> 0) !== GL2.CURRENT_QUERY) { this._error(GL.INVALID_ENUM); return null; }
    if (t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN) {
      const query = this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE);
      return query && query._target === t ? query : null;
    }
    return this._activeQueries.get(t);
  }
  getQueryParameter(query, pname) {
    this._checkArgs('getQueryParameter', 2, arguments.length);
    if (!this._check(query, WebGLQuery, 'getQueryParameter', 1, false, GL.INVALID_OPERATION)) return null;
    pname >>>= 0;
    if (pname !== GL2.QUERY_RESULT && pname !== GL2.QUERY_RESULT_AVAILABLE) { this._error(GL.INVALID_ENUM); return null; }
    if (query._active || !query._target) { this._error(GL.INVALID_OPERATION); return null; }
    if (!query._available) return pname === GL2.QUERY_RESULT_AVAILABLE ? false : 0;
    if (pname === GL2.QUERY_RESULT_AVAILABLE) return rawGL.getQueryParameter(query._name, pname) !== 0;
    const result = rawGL.getQueryParameter(query._name, pname);
    return query._target === GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN ? result : result !== 0;
  }

  // ----- syncs

  fenceSync(condition, flags) {
    this._checkArgs('fenceSync', 2, arguments.length);
    if ((condition >>> 0) !== GL2.SYNC_GPU_COMMANDS_COMPLETE) { this._error(GL.INVALID_ENUM); return null; }
    if ((flags >>> 0) !== 0) { this._error(GL.INVALID_VALUE); return null; }
    const name = rawGL.fenceSync(GL2.SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!name) return null;
    const sync = new WebGLSync(CONTEXT_TOKEN, this, name);
    queueTask(function () { sync._ready = true; });
    return sync;
  }
  isSync(sync) {
    this._checkArgs('isSync', 1, arguments.length);
    return this._isLive(sync, WebGLSync, 'isSync') && !!rawGL.isSync(sync._name);
  }
  deleteSync(sync) {
    if (!this._startDelete(sync, WebGLSync, 'deleteSync')) return;
    rawGL.deleteSync(sync._name);
  }
  // A sync shows signaled to the script from the task after its fence, as
  // WebGL has it; the GL is asked then.
  _syncSignaled(sync) {
    if (!sync._ready) return false;
    if (!sync._signaled) sync._signaled = rawGL.getSyncParameter(sync._name, GL2.SYNC_STATUS) === GL2.SIGNALED;
    return sync._signaled;
  }
  clientWaitSync(sync, flags, timeout) {
    this._checkArgs('clientWaitSync', 3, arguments.length);
    if (!this._check(sync, WebGLSync, 'clientWaitSync', 1, false, GL.INVALID_OPERATION)) return GL2.WAIT_FAILED;
    if ((flags >>> 0) & ~GL2.SYNC_FLUSH_COMMANDS_BIT) { this._error(GL.INVALID_VALUE); return GL2.WAIT_FAILED; }
    if (Number(timeout) > 0) { this._error(GL.INVALID_OPERATION); return GL2.WAIT_FAILED; }
    if (this._syncSignaled(sync)) return GL2.ALREADY_SIGNALED;
    return GL2.TIMEOUT_EXPIRED;
  }
  waitSync(sync, flags, timeout) {
    this._checkArgs('waitSync', 3, arguments.length);
    if (!this._check(sync, WebGLSync, 'waitSync', 1, false, GL.INVALID_OPERATION)) return;
    if ((flags >>> 0) !== 0 || Number(timeout) !== -1) return this._error(GL.INVALID_VALUE);
    rawGL.waitSync(sync._name, 0, -1);
  }
  getSyncParameter(sync, pname) {
    this._checkArgs('getSyncParameter', 2, arguments.length);
    if (!this._check(sync, WebGLSync, 'getSyncParameter', 1, false, GL.INVALID_OPERATION)) return null;
    switch (pname >>> 0) {
      case GL2.OBJECT_TYPE: return GL2.SYNC_FENCE;
      case GL2.SYNC_CONDITION: return GL2.SYNC_GPU_COMMANDS_COMPLETE;
      case GL2.SYNC_FLAGS: return 0;
      case GL2.SYNC_STATUS: return this._syncSignaled(sync) ? GL2.SIGNALED : GL2.UNSIGNALED;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }

  // ----- transform feedback

  createTransformFeedback() {
    const name = this._owned('transformFeedback', rawGL.createTransformFeedback());
    if (!name) return null;
    const feedback = new WebGLTransformFeedback(CONTEXT_TOKEN, this, name);
    feedback._buffers = this._newTransformFeedbackBindings();
    return feedback;
  }
  deleteTransformFeedback(feedback) {
    if (feedback instanceof WebGLTransformFeedback && feedback._context === this && !feedback._deleted && feedback._active) {
      return this._error(GL.INVALID_OPERATION);
    }
    if (!this._startDelete(feedback, WebGLTransformFeedback, 'deleteTransformFeedback')) return;
    if (this._transformFeedback === feedback) this._transformFeedback = this._defaultTransformFeedback;
    rawGL.deleteTransformFeedback(feedback._name);
    this._ownedNames.transformFeedback.delete(feedback._name);
  }
  isTransformFeedback(feedback) {
    this._checkArgs('isTransformFeedback', 1, arguments.length);
    return this._isLive(feedback, WebGLTransformFeedback, 'isTransformFeedback') && feedback._bound && rawGL.isTransformFeedback(feedback._name);
  }
  bindTransformFeedback(target, feedback) {
    this._checkArgs('bindTransformFeedback', 2, arguments.length);
    if (!this._bindable(feedback, WebGLTransformFeedback, 'bindTransformFeedback', 2)) return;
    if ((target >>> 0) !== GL2.TRANSFORM_FEEDBACK) return this._error(GL.INVALID_ENUM);
    const current = this._transformFeedback;
    if (current._active && !current._paused) return this._error(GL.INVALID_OPERATION);
    const next = feedback || this._defaultTransformFeedback;
    rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, next._name);
    next._bound = true;
    this._transformFeedback = next;
  }
  beginTransformFeedback(primitiveMode) {
    this._checkArgs('beginTransformFeedback', 1, arguments.length);
    primitiveMode >>>= 0;
    if (primitiveMode !== GL.POINTS && primitiveMode !== GL.LINES && primitiveMode !== GL.TRIANGLES) return this._error(GL.INVALID_ENUM);
    const feedback = this._transformFeedback;
    const program = this._program;
    if (feedback._active || !program || !program._linked) return this._error(GL.INVALID_OPERATION);
    const varyings = program._feedbackVaryings || { names: [], mode: GL2.INTERLEAVED_ATTRIBS };
    if (!varyings.names.length) return this._error(GL.INVALID_OPERATION);
    const needed = varyings.mode === GL2.INTERLEAVED_ATTRIBS ? 1 : varyings.names.length;
    for (let i = 0; i < needed; i++) if (!feedback._buffers[i].buffer) return this._error(GL.INVALID_OPERATION);
    this._collectGLErrors();
    rawGL.beginTransformFeedback(primitiveMode);
    if (this._glErrorsSince()) return this._error(GL.INVALID_OPERATION);
    feedback._active = true;
    feedback._paused = false;
    feedback._program = program;
  }
  endTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active) return this._error(GL.INVALID_OPERATION);
    rawGL.endTransformFeedback();
    feedback._active = false;
    feedback._paused = false;
    feedback._program = null;
    for (const b of feedback._buffers) if (b.buffer) b.buffer._version++;
    for (const b of feedback._buffers) if (b.buffer && b.buffer._shadow) this._bufferChanged(GL2.TRANSFORM_FEEDBACK_BUFFER, b.buffer, 0, 0);
  }
  pauseTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active || feedback._paused) return this._error(GL.INVALID_OPERATION);
    rawGL.pauseTransformFeedback();
    feedback._paused = true;
  }
  resumeTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active || !feedback._paused || feedback._program !== this._program) return this._error(GL.INVALID_OPERATION);
    rawGL.resumeTransformFeedback();
    feedback._paused = false;
  }
  transformFeedbackVaryings(program, varyings, bufferMode) {
    this._checkArgs('transformFeedbackVaryings', 3, arguments.length);
    if (!this._check(program, WebGLProgram, 'transformFeedbackVaryings', 1, false)) return;
    const length = this._listLength(varyings, 'transformFeedbackVaryings');
    bufferMode >>>= 0;
    if (bufferMode !== GL2.INTERLEAVED_ATTRIBS && bufferMode !== GL2.SEPARATE_ATTRIBS) return this._error(GL.INVALID_ENUM);
    const names = [];
    for (let i = 0; i < length; i++) names.push(String(varyings[i]));
    if (bufferMode === GL2.SEPARATE_ATTRIBS && names.length > this._limit(GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS)) return this._error(GL.INVALID_VALUE);
    rawGL.transformFeedbackVaryings(program._name, names, bufferMode);
    program._pendingFeedbackVaryings = { names: names, mode: bufferMode };
  }
  getTransformFeedbackVarying(program, index) {
    this._checkArgs('getTransformFeedbackVarying', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getTransformFeedbackVarying', 1, false)) return null;
    const count = program._linked && program._feedbackVaryings ? program._feedbackVaryings.names.length : 0;
    if ((index >>> 0) >= count) { this._error(GL.INVALID_VALUE); return null; }
    const info = rawGL.getTransformFeedbackVarying(program._name, index >>> 0);
    if (!info) { this._error(GL.INVALID_VALUE); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, info[2], info[1], info[0]);
  }

  // ----- programs: what GL reports (ES 3.0 names its active variables)

  _glslText(source) { return zeroInitializeVariables(source); }
  linkProgram(program) {
    this._checkArgs('linkProgram', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'linkProgram', 1, false)) return;
    const feedback = this._transformFeedback;
    if (feedback._active && feedback._program === program) return this._error(GL.INVALID_OPERATION);
    WEBGL1.linkProgram.call(this, program);
    if (!program._linked) return;
    program._feedbackVaryings = program._pendingFeedbackVaryings || null;
    // Each uniform block's size and binding, for the checks of every draw.
    const blocks = [];
    const count = rawGL.getProgramParameter(program._name, GL2.ACTIVE_UNIFORM_BLOCKS);
    for (let i = 0; i < count; i++) {
      blocks.push({ size: rawGL.getActiveUniformBlockParameter(program._name, i, GL2.UNIFORM_BLOCK_DATA_SIZE),
        binding: rawGL.getActiveUniformBlockParameter(program._name, i, GL2.UNIFORM_BLOCK_BINDING) });
    }
    program._linked.blocks = blocks;
  }
  _declaredVariables(program) {
    const p = program._name;
    const uniforms = [];
    const attributes = [];
    const uniformCount = rawGL.getProgramParameter(p, GL.ACTIVE_UNIFORMS);
    for (let i = 0; i < uniformCount; i++) {
      const info = rawGL.getActiveUniform(p, i);
      if (!info) continue;
      const size = info[0], type = info[1], name = info[2];
      const array = /\[0\]$/.test(name);
      uniforms.push({ name: name, base: array ? name.slice(0, -3) : name, array: array, type: type, size: size, values: null });
    }
    const attributeCount = rawGL.getProgramParameter(p, GL.ACTIVE_ATTRIBUTES);
    for (let i = 0; i < attributeCount; i++) {
      const info = rawGL.getActiveAttrib(p, i);
      if (!info || /^gl_/.test(info[2])) continue;
      const location = rawGL.getAttribLocation(p, info[2]);
      attributes.push({ name: info[2], type: info[1], location: location, scriptLocation: location });
    }
    return { uniforms: uniforms, attributes: attributes };
  }
  getProgramParameter(program, pname) {
    this._checkArgs('getProgramParameter', 2, arguments.length);
    switch (pname >>> 0) {
      case GL2.ACTIVE_UNIFORM_BLOCKS:
      case GL2.TRANSFORM_FEEDBACK_BUFFER_MODE:
      case GL2.TRANSFORM_FEEDBACK_VARYINGS:
        if (!this._check(program, WebGLProgram, 'getProgramParameter', 1, false)) return null;
        if ((pname >>> 0) === GL2.ACTIVE_UNIFORM_BLOCKS) return program._linked ? rawGL.getProgramParameter(program._name, pname >>> 0) : 0;
        if ((pname >>> 0) === GL2.TRANSFORM_FEEDBACK_VARYINGS) return program._linked && program._feedbackVaryings ? program._feedbackVaryings.names.length : 0;
        return program._linked && program._feedbackVaryings ? program._feedbackVaryings.mode : GL2.INTERLEAVED_ATTRIBS;
    }
    return WEBGL1.getProgramParameter.call(this, program, pname);
  }
  getFragDataLocation(program, name) {
    this._checkArgs('getFragDataLocation', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getFragDataLocation', 1, false)) return -1;
    name = String(name);
    if (!this._checkVariableName(name)) return -1;
    if (!program._linked) { this._error(GL.INVALID_OPERATION); return -1; }
    return rawGL.getFragDataLocation(program._name, name);
  }
  _linkedProgram(program, method) {
    if (!this._check(program, WebGLProgram, method, 1, false)) return false;
    if (!program._linked) { this._error(GL.INVALID_OPERATION); return false; }
    return true;
  }
  getUniformBlockIndex(program, name) {
    this._checkArgs('getUniformBlockIndex', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniformBlockIndex', 1, false)) return GL2.INVALID_INDEX;
    name = String(name);
    if (!this._checkVariableName(name)) return GL2.INVALID_INDEX;
    return rawGL.getUniformBlockIndex(program._name, name) >>> 0;
  }
  _uniformBlockIndex(program, index) {
    index >>>= 0;
    if (index >= rawGL.getProgramParameter(program._name, GL2.ACTIVE_UNIFORM_BLOCKS)) { this._error(GL.INVALID_VALUE); return -1; }
    return index;
  }
  getActiveUniformBlockName(program, index) {
    this._checkArgs('getActiveUniformBlockName', 2, arguments.length);
    if (!this._linkedProgram(program, 'getActiveUniformBlockName')) return null;
    index = this._uniformBlockIndex(program, index);
    if (index < 0) return null;
    const name = rawGL.getActiveUniformBlockName(program._name, index);
    return typeof name === 'string' ? name : null;
  }
  getActiveUniformBlockParameter(program, index, pname) {
    this._checkArgs('getActiveUniformBlockParameter', 3, arguments.length);
    if (!this._linkedProgram(program, 'getActiveUniformBlockParameter')) return null;
    pname >>>= 0;
    const known = [GL2.UNIFORM_BLOCK_BINDING, GL2.UNIFORM_BLOCK_DATA_SIZE, GL2.UNIFORM_BLOCK_ACTIVE_UNIFORMS,
      GL2.UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, GL2.UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, GL2.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER];
    if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM); return null; }
    index = this._uniformBlockIndex(program, index);
    if (index < 0) return null;
    const value = rawGL.getActiveUniformBlockParameter(program._name, index, pname);
    switch (pname) {
      case GL2.UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES: return new Uint32Array(value || []);
      case GL2.UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER: case GL2.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER: return value !== 0;
    }
    return value;
  }
  getUniformIndices(program, names) {
    this._checkArgs('getUniformIndices', 2, arguments.length);
    const length = this._listLength(names, 'getUniformIndices');
    if (!this._linkedProgram(program, 'getUniformIndices')) return null;
    const list = [];
    for (let i = 0; i < length; i++) list.push(String(names[i]));
    const indices = rawGL.getUniformIndices(program._name, list);
    return Array.from(indices || [], function (i) { return i >>> 0; });
  }
  getActiveUniforms(program, indices, pname) {
    this._checkArgs('getActiveUniforms', 3, arguments.length);
    const length = this._listLength(indices, 'getActiveUniforms');
    if (!this._linkedProgram(program, 'getActiveUniforms')) return null;
    pname >>>= 0;
    const known = [GL2.UNIFORM_TYPE, GL2.UNIFORM_SIZE, GL2.UNIFORM_BLOCK_INDEX, GL2.UNIFORM_OFFSET, GL2.UNIFORM_ARRAY_STRIDE,
      GL2.UNIFORM_MATRIX_STRIDE, GL2.UNIFORM_IS_ROW_MAJOR];
    if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM); return null; }
    const count = rawGL.getProgramParameter(program._name, GL.ACTIVE_UNIFORMS);
    const list = [];
    for (let i = 0; i < length; i++) {
      const index = Number(indices[i]) >>> 0;
      if (index >= count) { this._error(GL.INVALID_VALUE); return null; }
      list.push(index);
    }
    const values = [];
    // _gl takes at most 64 indices a call.
    for (let start = 0; start < list.length; start += 64) {
      const part = rawGL.getActiveUniforms(program._name, list.slice(start, start + 64), pname) || [];
      for (const v of part) values.push(v);
    }
    if (pname === GL2.UNIFORM_IS_ROW_MAJOR) return values.map(function (v) { return v !== 0; });
    if (pname === GL2.UNIFORM_BLOCK_INDEX) return values.map(function (v) { return v; });
    return values;
  }
  uniformBlockBinding(program, index, binding) {
    this._checkArgs('uniformBlockBinding', 3, arguments.length);
    if (!this._linkedProgram(program, 'uniformBlockBinding')) return;
    index = this._uniformBlockIndex(program, index);
    if (index < 0) return;
    if ((binding >>> 0) >= this._uniformBufferBindings.length) return this._error(GL.INVALID_VALUE);
    rawGL.uniformBlockBinding(program._name, index, binding >>> 0);
    if (program._linked.blocks && program._linked.blocks[index]) program._linked.blocks[index].binding = binding >>> 0;
  }

  // ----- uniforms: unsigned integers, matrices of other shapes, sub-arrays

  _uniformUnsigned(method, location, values) {
    const gl = this._uniformLocation(location, method, 'u', values.length);
    if (gl < 0) return;
    const v = values.map(function (x) { return x >>> 0; });
    switch (values.length) {
      case 1: rawGL.uniform1ui(gl, v[0]); break;
      case 2: rawGL.uniform2ui(gl, v[0], v[1]); break;
      case 3: rawGL.uniform3ui(gl, v[0], v[1], v[2]); break;
      case 4: rawGL.uniform4ui(gl, v[0], v[1], v[2], v[3]); break;
    }
    this._rememberUniform(location, v, 1);
  }
  uniform1ui(location, x) { this._checkArgs('uniform1ui', 2, arguments.length); this._uniformUnsigned('uniform1ui', location, [x]); }
  uniform2ui(location, x, y) { this._checkArgs('uniform2ui', 3, arguments.length); this._uniformUnsigned('uniform2ui', location, [x, y]); }
  uniform3ui(location, x, y, z) { this._checkArgs('uniform3ui', 4, arguments.length); this._uniformUnsigned('uniform3ui', location, [x, y, z]); }
  uniform4ui(location, x, y, z, w) { this._checkArgs('uniform4ui', 5, arguments.length); this._uniformUnsigned('uniform4ui', location, [x, y, z, w]); }

  // values[srcOffset, srcOffset + srcLength) of a uniform array argument.
  _uniformValues(method, values, srcOffset, srcLength) {
    const length = this._listLength(values, method);
    srcOffset >>>= 0; srcLength >>>= 0;
    if (srcOffset > length || srcLength && srcOffset + srcLength > length) { this._error(GL.INVALID_VALUE); return null; }
    if (!srcOffset && !srcLength) return values;
    return Array.prototype.slice.call(values, srcOffset, srcLength ? srcOffset + srcLength : length);
  }
  _uniformArray(method, location, kind, components, values, srcOffset, srcLength) {
    const part = this._uniformValues(method, values, srcOffset, srcLength);
    if (part === null) return;
    if (kind !== 'u') return this._uniformVector(method, location, kind, components, part);
    const length = part.length;
    const gl = this._uniformLocation(location, method, kind, components);
    if (gl < 0) return;
    if (length === 0 || length % components) return this._error(GL.INVALID_VALUE);
    const count = length / components;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._error(GL.INVALID_OPERATION);
    // _gl takes the elements by int32 conversion, whose bits are the unsigned values.
    const unsigned = Uint32Array.from(part, function (x) { return x >>> 0; });
    const data = new Int32Array(unsigned.buffer);
    switch (components) {
      case 1: rawGL.uniform1uiv(gl, data); break;
      case 2: rawGL.uniform2uiv(gl, data); break;
      case 3: rawGL.uniform3uiv(gl, data); break;
      case 4: rawGL.uniform4uiv(gl, data); break;
    }
    this._rememberUniform(location, unsigned, count);
  }
  uniform1fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1fv', 2, arguments.length); this._uniformArray('uniform1fv', location, 'f', 1, v, srcOffset, srcLength); }
  uniform2fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2fv', 2, arguments.length); this._uniformArray('uniform2fv', location, 'f', 2, v, srcOffset, srcLength); }
  uniform3fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3fv', 2, arguments.length); this._uniformArray('uniform3fv', location, 'f', 3, v, srcOffset, srcLength); }
  uniform4fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4fv', 2, arguments.length); this._uniformArray('uniform4fv', location, 'f', 4, v, srcOffset, srcLength); }
  uniform1iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1iv', 2, arguments.length); this._uniformArray('uniform1iv', location, 'i', 1, v, srcOffset, srcLength); }
  uniform2iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2iv', 2, arguments.length); this._uniformArray('uniform2iv', location, 'i', 2, v, srcOffset, srcLength); }
  uniform3iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3iv', 2, arguments.length); this._uniformArray('uniform3iv', location, 'i', 3, v, srcOffset, srcLength); }
  uniform4iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4iv', 2, arguments.length); this._uniformArray('uniform4iv', location, 'i', 4, v, srcOffset, srcLength); }
  uniform1uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1uiv', 2, arguments.length); this._uniformArray('uniform1uiv', location, 'u', 1, v, srcOffset, srcLength); }
  uniform2uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2uiv', 2, arguments.length); this._uniformArray('uniform2uiv', location, 'u', 2, v, srcOffset, srcLength); }
  uniform3uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3uiv', 2, arguments.length); this._uniformArray('uniform3uiv', location, 'u', 3, v, srcOffset, srcLength); }
  uniform4uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4uiv', 2, arguments.length); this._uniformArray('uniform4uiv', location, 'u', 4, v, srcOffset, srcLength); }
  uniformMatrix2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2fv', location, 2, 2, transpose, v, srcOffset, srcLength); }
  uniformMatrix3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3fv', location, 3, 3, transpose, v, srcOffset, srcLength); }
  uniformMatrix4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4fv', location, 4, 4, transpose, v, srcOffset, srcLength); }
  uniformMatrix2x3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2x3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2x3fv', location, 2, 3, transpose, v, srcOffset, srcLength); }
  uniformMatrix3x2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3x2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3x2fv', location, 3, 2, transpose, v, srcOffset, srcLength); }
  uniformMatrix2x4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2x4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2x4fv', location, 2, 4, transpose, v, srcOffset, srcLength); }
  uniformMatrix4x2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4x2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4x2fv', location, 4, 2, transpose, v, srcOffset, srcLength); }
  uniformMatrix3x4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3x4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3x4fv', location, 3, 4, transpose, v, srcOffset, srcLength); }
  uniformMatrix4x3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4x3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4x3fv', location, 4, 3, transpose, v, srcOffset, srcLength); }
  // A matrix of columns × rows; WebGL 2 takes transposed matrices.
  _uniformMatrix(method, location, columns, rows, transpose, values, srcOffset, srcLength) {
    const part = this._uniformValues(method, values, srcOffset, srcLength);
    if (part === null) return;
    const per = columns * rows;
    const length = part.length;
    const gl = this._uniformMatrixLocation(location, method, per);
    if (gl < 0) return;
    if (length === 0 || length % per) return this._error(GL.INVALID_VALUE);
    const count = length / per;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._error(GL.INVALID_OPERATION);
    const data = floatArray(part);
    switch (method) {
      case 'uniformMatrix2fv': rawGL.uniformMatrix2fv(gl, !!transpose, data); break;
      case 'uniformMatrix3fv': rawGL.uniformMatrix3fv(gl, !!transpose, data); break;
      case 'uniformMatrix4fv': rawGL.uniformMatrix4fv(gl, !!transpose, data); break;
      case 'uniformMatrix2x3fv': rawGL.uniformMatrix2x3fv(gl, !!transpose, data); break;
      case 'uniformMatrix3x2fv': rawGL.uniformMatrix3x2fv(gl, !!transpose, data); break;
      case 'uniformMatrix2x4fv': rawGL.uniformMatrix2x4fv(gl, !!transpose, data); break;
      case 'uniformMatrix4x2fv': rawGL.uniformMatrix4x2fv(gl, !!transpose, data); break;
      case 'uniformMatrix3x4fv': rawGL.uniformMatrix3x4fv(gl, !!transpose, data); break;
      case 'uniformMatrix4x3fv': rawGL.uniformMatrix4x3fv(gl, !!transpose, data); break;
    }
    this._rememberUniform(location, data, count);
  }
  _uniformMatrixLocation(location, method, components) {
    if (location === null || location === undefined) return -1;
    if (!(location instanceof WebGLUniformLocation)) throw this._typeError(method, notOfType(1, 'WebGLUniformLocation'));
    const program = this._program;
    if (!program || location._program !== program || location._linkCount !== program._linkCount) { this._error(GL.INVALID_OPERATION); return -1; }
    const info = location._uniform ? TYPE_INFO[location._uniform.type] : null;
    if (info && (info.kind !== 'm' || info.components !== components)) { this._error(GL.INVALID_OPERATION); return -1; }
    return location._location;
  }

  // ----- framebuffers: read and draw bindings, layers, several colour
  // attachments, blits

  _attachmentValid(attachment) {
    if (VALID.attachment.indexOf(attachment) >= 0) return true;
    return attachment > GL.COLOR_ATTACHMENT0 && attachment < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS);
  }
  bindFramebuffer(target, framebuffer) {
    this._checkArgs('bindFramebuffer', 2, arguments.length);
    if (!this._bindable(framebuffer, WebGLFramebuffer, 'bindFramebuffer', 2)) return;
    target >>>= 0;
    if (target !== GL.FRAMEBUFFER && target !== GL2.DRAW_FRAMEBUFFER && target !== GL2.READ_FRAMEBUFFER) return this._error(GL.INVALID_ENUM);
    framebuffer = framebuffer || null;
    if (framebuffer) framebuffer._bound = true;
    if (target !== GL2.READ_FRAMEBUFFER) {
      this._framebuffer = framebuffer;
      rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
    }
    if (target !== GL2.DRAW_FRAMEBUFFER) {
      this._readFramebuffer = framebuffer;
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    }
  }
  deleteFramebuffer(framebuffer) {
    const live = framebuffer instanceof WebGLFramebuffer && framebuffer._context === this && !framebuffer._deleted;
    const wasRead = live && this._readFramebuffer === framebuffer;
    // Its name is used again: its draw and read buffers go back to GL's defaults.
    if (live && framebuffer._bound) {
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer._name);
      resetFramebufferES3();
      this._restoreFramebufferBinding();
    }
    WEBGL1.deleteFramebuffer.call(this, framebuffer);
    if (wasRead && framebuffer._deleted) {
      this._readFramebuffer = null;
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    }
  }
  // The framebuffer a target names, and GL's target for it.
  _targetFramebuffer(target) {
    target >>>= 0;
    if (target === GL.FRAMEBUFFER || target === GL2.DRAW_FRAMEBUFFER) return [GL2.DRAW_FRAMEBUFFER, this._framebuffer];
    if (target === GL2.READ_FRAMEBUFFER) return [GL2.READ_FRAMEBUFFER, this._readFramebuffer];
    return [0, null];
  }
  framebufferTexture2D(target, attachment, textarget, texture, level) {
    this._checkArgs('framebufferTexture2D', 5, arguments.length);
    this._attach('framebufferTexture2D', target, attachment, texture, function (glTarget, point, name) {
      rawGL.framebufferTexture2D(glTarget, point, texture ? textarget >>> 0 : GL.TEXTURE_2D, name, level | 0);
    }, function (t) {
      textarget >>>= 0;
      if (textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return GL.INVALID_ENUM;
      if (t._target !== (textarget === GL.TEXTURE_2D ? GL.TEXTURE_2D : GL.TEXTURE_CUBE_MAP)) return GL.INVALID_OPERATION;
      if ((level | 0) < 0) return GL.INVALID_VALUE;
      return 0;
    }, { textarget: textarget >>> 0, level: level | 0, layer: 0 });
  }
  framebufferTextureLayer(target, attachment, texture, level, layer) {
    this._checkArgs('framebufferTextureLayer', 5, arguments.length);
    this._attach('framebufferTextureLayer', target, attachment, texture, function (glTarget, point, name) {
      rawGL.framebufferTextureLayer(glTarget, point, name, level | 0, layer | 0);
    }, function (t) {
      if (t._target !== GL2.TEXTURE_3D && t._target !== GL2.TEXTURE_2D_ARRAY) return GL.INVALID_OPERATION;
      if ((level | 0) < 0 || (layer | 0) < 0) return GL.INVALID_VALUE;
      return 0;
    }, { textarget: 0, level: level | 0, layer: layer | 0 }, 3);
  }
  framebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer) {
    this._checkArgs('framebufferRenderbuffer', 4, arguments.length);
    if (!this._check(renderbuffer, WebGLRenderbuffer, 'framebufferRenderbuffer', 4, true, GL.INVALID_OPERATION)) return;
    if ((renderbuffertarget >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM);
    this._attach('framebufferRenderbuffer', target, attachment, renderbuffer, function (glTarget, point, name) {
      rawGL.framebufferRenderbuffer(glTarget, point, GL.RENDERBUFFER, name);
    }, null, { textarget: 0, level: 0, layer: 0 });
  }
  // The shared part of the attach calls. attach(glTarget, point, name)
  // makes the GL call; check(texture) answers an error for a texture.
  _attach(method, target, attachment, object, attach, check, where, objectParameter) {
    attachment >>>= 0;
    const isRenderbuffer = method === 'framebufferRenderbuffer';
    if (!isRenderbuffer && !this._check(object, WebGLTexture, method, objectParameter || 4, true, GL.INVALID_OPERATION)) return;
    const bound = this._targetFramebuffer(target);
    if (!bound[0] || !this._attachmentValid(attachment)) return this._error(GL.INVALID_ENUM);
    const framebuffer = bound[1];
    if (!framebuffer) return this._error(GL.INVALID_OPERATION);
    object = object || null;
    if (object && !isRenderbuffer) {
      if (!object._target) return this._error(GL.INVALID_OPERATION);
      const error = check(object);
      if (error) return this._error(error);
    }
    const name = object ? (isRenderbuffer ? object._name : this._textureName(object, 0)) : 0;
    const points = attachment === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [attachment];
    for (const point of points) attach(bound[0], point, name);
    this._recordAttachment(framebuffer, attachment, object ? Object.assign({ object: object }, where) : null);
  }
  checkFramebufferStatus(target) {
    this._checkArgs('checkFramebufferStatus', 1, arguments.length);
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) { this._error(GL.INVALID_ENUM); return 0; }
    const framebuffer = bound[1];
    if (!framebuffer) return GL.FRAMEBUFFER_COMPLETE;
    const a = framebuffer._attachments;
    if (!a.size) return GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT;
    const both = a.get(GL.DEPTH_STENCIL_ATTACHMENT);
    const depth = a.get(GL.DEPTH_ATTACHMENT), stencil = a.get(GL.STENCIL_ATTACHMENT);
    // Separate depth and stencil images must be one image (WebGL 2).
    if (!both && depth && stencil && depth.object !== stencil.object) return GL.FRAMEBUFFER_UNSUPPORTED;
    return rawGL.checkFramebufferStatus(bound[0]);
  }
  _framebufferIncomplete() {
    if (!this._framebuffer || this.checkFramebufferStatus(GL2.DRAW_FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE) return false;
    this._error(GL.INVALID_FRAMEBUFFER_OPERATION);
    return true;
  }
  _readFramebufferIncomplete() {
    if (!this._readFramebuffer || this.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE) return false;
    this._error(GL.INVALID_FRAMEBUFFER_OPERATION);
    return true;
  }
  getFramebufferAttachmentParameter(target, attachment, pname) {
    this._checkArgs('getFramebufferAttachmentParameter', 3, arguments.length);
    attachment >>>= 0; pname >>>= 0;
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) { this._error(GL.INVALID_ENUM); return null; }
    const framebuffer = bound[1];
    if (!framebuffer) {
      // The default framebuffer's own points.
      if ([GL.BACK, GL2.DEPTH, GL2.STENCIL].indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM); return null; }
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL2.FRAMEBUFFER_DEFAULT;
      const bits = this._colorBits();
      switch (pname) {
        case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: return attachment === GL.BACK ? bits[0] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE: return attachment === GL.BACK ? bits[1] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: return attachment === GL.BACK ? bits[2] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE: return attachment === GL.BACK ? bits[3] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: return attachment === GL2.DEPTH ? bits[4] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: return attachment === GL2.STENCIL ? bits[5] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: return GL2.UNSIGNED_NORMALIZED;
        case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: return GL.LINEAR;
      }
      this._error(GL.INVALID_ENUM);
      return null;
    }
    if (!this._attachmentValid(attachment)) { this._error(GL.INVALID_ENUM); return null; }
    const at = framebuffer._attachments.get(attachment);
    if (!at) {
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME) return null;
      this._error(GL.INVALID_OPERATION);
      return null;
    }
    const isTexture = at.object instanceof WebGLTexture;
    switch (pname) {
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
      case GL2.FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER: if (isTexture) return at.layer || 0; break;
      case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE:
      case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE:
      case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: {
        const bits = this._attachmentBits(at);
        return bits[pname - GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE];
      }
      case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: {
        if (attachment === GL.DEPTH_STENCIL_ATTACHMENT) { this._error(GL.INVALID_OPERATION); return null; }
        const entry = this._attachmentFormat(at);
        if (!entry) return GL.NONE;
        return { n: GL2.UNSIGNED_NORMALIZED, f: GL.FLOAT, u: GL.UNSIGNED_INT, i: GL.INT, d: entry.name.indexOf('32F') >= 0 ? GL.FLOAT : GL2.UNSIGNED_NORMALIZED }[entry.kind];
      }
      case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: {
        const entry = this._attachmentFormat(at);
        return entry && /^SRGB/.test(entry.name) ? GL2.SRGB : GL.LINEAR;
      }
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }
  _attachmentFormat(at) {
    if (at.object instanceof WebGLRenderbuffer) return FORMATS2.get(at.object._format) || RENDERBUFFER_ONLY_FORMATS2.get(at.object._format) || null;
    const level = this._level(at.object, at.textarget || at.object._target, at.level);
    return level && level.internalformat !== undefined ? FORMATS2.get(level.internalformat) : null;
  }
  _attachmentBits(at) {
    const entry = this._attachmentFormat(at);
    return entry ? entry.bits : [0, 0, 0, 0, 0, 0];
  }
  _colorBits() {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return WEBGL1._colorBits.call(this);
    const bits = [0, 0, 0, 0, 0, 0];
    const a = framebuffer._attachments;
    const color = a.get(GL.COLOR_ATTACHMENT0);
    if (color) { const b = this._attachmentBits(color); for (let i = 0; i < 4; i++) bits[i] = b[i]; }
    for (const point of [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT, GL.DEPTH_STENCIL_ATTACHMENT]) {
      const at = a.get(point);
      if (!at) continue;
      const b = this._attachmentBits(at);
      if (point !== GL.STENCIL_ATTACHMENT) bits[4] = Math.max(bits[4], b[4]);
      if (point !== GL.DEPTH_ATTACHMENT) bits[5] = Math.max(bits[5], b[5]);
    }
    return bits;
  }
  _readsDrawingBuffer() { return !this._readFramebuffer; }
  _readFramebufferSize() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return [this.drawingBufferWidth, this.drawingBufferHeight];
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const color = framebuffer._attachments.get(point);
    if (color && color.object instanceof WebGLTexture) {
      const level = this._level(color.object, color.textarget || color.object._target, color.level);
      return level ? [level.width, level.height] : [0, 0];
    }
    if (color && color.object instanceof WebGLRenderbuffer) return [color.object._width, color.object._height];
    return [0, 0];
  }
  blitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter) {
    this._checkArgs('blitFramebuffer', 10, arguments.length);
    mask >>>= 0; filter >>>= 0;
    if (filter !== GL.NEAREST && filter !== GL.LINEAR) return this._error(GL.INVALID_ENUM);
    if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._error(GL.INVALID_VALUE);
    if (mask & (GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT) && filter !== GL.NEAREST) return this._error(GL.INVALID_OPERATION);
    if (this._framebufferIncomplete() || this._readFramebufferIncomplete()) return;
    const source = mask & GL.COLOR_BUFFER_BIT && !this._framebuffer ? this._multisampledReadColour() : null;
    if (source) {
      // A multisampled image is resolved only into a buffer of its own format;
      // the drawing buffer's is RGB8 without alpha and RGBA8 with it, whatever
      // the surface behind it has (RGBA8).
      if (source._glFormat !== (this._attributes.alpha ? GL2.RGBA8 : GL2.RGB8)) return this._error(GL.INVALID_OPERATION);
      if (source._glFormat !== GL2.RGBA8) {
        this._presented = false;
        this._blitThroughResolve(source, [srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0], mask, filter);
        return;
      }
    }
    if (!this._framebuffer) this._presented = false;
    rawGL.blitFramebuffer(srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0, mask, filter);
  }
  // The read framebuffer's colour renderbuffer when it is multisampled.
  _multisampledReadColour() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return null;
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const colour = framebuffer._attachments.get(point);
    return colour && colour.object instanceof WebGLRenderbuffer && colour.object._samples > 0 ? colour.object : null;
  }
  // GL resolves only between equal formats, and the surface is RGBA8: the
  // colour is resolved into a single-sample renderbuffer of the source's
  // format and size first, then copied to the drawing buffer with the
  // rectangles asked for; depth and stencil go directly.
  _blitThroughResolve(source, rect, mask, filter) {
    if (!this._resolveTarget) {
      this._resolveTarget = { framebuffer: this._owned('framebuffer', newGLName('framebuffer')),
        renderbuffer: this._owned('renderbuffer', newGLName('renderbuffer')), format: 0, width: 0, height: 0 };
    }
    const target = this._resolveTarget;
    rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, target.framebuffer);
    if (target.format !== source._glFormat || target.width !== source._width || target.height !== source._height) {
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, target.renderbuffer);
      rawGL.renderbufferStorage(GL.RENDERBUFFER, source._glFormat, source._width, source._height);
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
      rawGL.framebufferRenderbuffer(GL2.DRAW_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.RENDERBUFFER, target.renderbuffer);
      target.format = source._glFormat; target.width = source._width; target.height = source._height;
    }
    rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[0], rect[1], rect[2], rect[3], GL.COLOR_BUFFER_BIT, GL.NEAREST);
    rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, target.framebuffer);
    rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], GL.COLOR_BUFFER_BIT, filter);
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    const rest = mask & ~GL.COLOR_BUFFER_BIT;
    if (rest) rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], rest, filter);
  }
  drawBuffers(buffers) {
    this._checkArgs('drawBuffers', 1, arguments.length);
    const length = this._listLength(buffers, 'drawBuffers');
    const list = [];
    for (let i = 0; i < length; i++) list.push(Number(buffers[i]) >>> 0);
    if (list.length > this._limit(GL2.MAX_DRAW_BUFFERS)) return this._error(GL.INVALID_VALUE);
    const framebuffer = this._framebuffer;
    if (!framebuffer) {
      if (list.length !== 1 || list[0] !== GL.BACK && list[0] !== GL.NONE) return this._error(GL.INVALID_OPERATION);
      this._defaultDrawBuffers = list;
      rawGL.drawBuffers([this._onDrawingBuffer(list[0])]);
      return;
    }
    for (let i = 0; i < list.length; i++) {
      if (list[i] !== GL.NONE && list[i] !== GL.COLOR_ATTACHMENT0 + i) {
        return this._error(list[i] === GL.BACK || list[i] >= GL.COLOR_ATTACHMENT0 && list[i] < GL.COLOR_ATTACHMENT0 + 16 ? GL.INVALID_OPERATION : GL.INVALID_ENUM);
      }
    }
    framebuffer._drawBuffers = list;
    rawGL.drawBuffers(list);
  }
  readBuffer(src) {
    this._checkArgs('readBuffer', 1, arguments.length);
    src >>>= 0;
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) {
      if (src !== GL.BACK && src !== GL.NONE) return this._error(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + 16 ? GL.INVALID_OPERATION : GL.INVALID_ENUM);
      this._defaultReadBuffer = src;
      rawGL.readBuffer(this._onDrawingBuffer(src));
      return;
    }
    if (src !== GL.NONE && !(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS))) {
      return this._error(src === GL.BACK ? GL.INVALID_OPERATION : GL.INVALID_ENUM);
    }
    framebuffer._readBuffer = src;
    rawGL.readBuffer(src);
  }
  invalidateFramebuffer(target, attachments) {
    this._checkArgs('invalidateFramebuffer', 2, arguments.length);
    this._invalidate('invalidateFramebuffer', target, attachments, null);
  }
  invalidateSubFramebuffer(target, attachments, x, y, width, height) {
    this._checkArgs('invalidateSubFramebuffer', 6, arguments.length);
    this._invalidate('invalidateSubFramebuffer', target, attachments, [x | 0, y | 0, width | 0, height | 0]);
  }
  _invalidate(method, target, attachments, rect) {
    const length = this._listLength(attachments, method);
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) return this._error(GL.INVALID_ENUM);
    if (rect && (rect[2] < 0 || rect[3] < 0)) return this._error(GL.INVALID_VALUE);
    const list = [];
    for (let i = 0; i < length; i++) {
      const a = Number(attachments[i]) >>> 0;
      const valid = bound[1] ? this._attachmentValid(a) : a === GL2.COLOR || a === GL2.DEPTH || a === GL2.STENCIL;
      if (!valid) return this._error(GL.INVALID_ENUM);
      list.push(a);
    }
    // The contents stay: nothing here relies on them going.
  }
  // Clears of one draw buffer.
  _clearBuffer(method, buffer, drawbuffer, values, srcOffset, kind) {
    buffer >>>= 0; drawbuffer |= 0;
    const length = this._listLength(values, method);
    srcOffset >>>= 0;
    const needed = buffer === GL2.COLOR ? 4 : 1;
    if (buffer !== GL2.COLOR && buffer !== GL2.DEPTH && buffer !== GL2.STENCIL) return this._error(GL.INVALID_ENUM);
    if (kind === 'f' && buffer === GL2.STENCIL || kind !== 'f' && buffer === GL2.DEPTH || kind === 'u' && buffer !== GL2.COLOR) return this._error(GL.INVALID_ENUM);
    if (length - srcOffset < needed || srcOffset > length) return this._error(GL.INVALID_VALUE);
    if (drawbuffer < 0 || buffer === GL2.COLOR && drawbuffer >= this._limit(GL2.MAX_DRAW_BUFFERS) || buffer !== GL2.COLOR && drawbuffer !== 0) return this._error(GL.INVALID_VALUE);
    if (this._framebufferIncomplete()) return;
    const part = Array.prototype.slice.call(values, srcOffset, srcOffset + needed);
    const data = kind === 'f' ? new Float32Array(part) : kind === 'i' ? new Int32Array(part) : new Uint32Array(part);
    if (!this._framebuffer) this._presented = false;
    if (kind === 'f') rawGL.clearBufferfv(buffer, drawbuffer, data);
    else if (kind === 'i') rawGL.clearBufferiv(buffer, drawbuffer, data);
    else rawGL.clearBufferuiv(buffer, drawbuffer, data);
  }
  clearBufferfv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferfv', 3, arguments.length); this._clearBuffer('clearBufferfv', buffer, drawbuffer, values, srcOffset, 'f'); }
  clearBufferiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferiv', 3, arguments.length); this._clearBuffer('clearBufferiv', buffer, drawbuffer, values, srcOffset, 'i'); }
  clearBufferuiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferuiv', 3, arguments.length); this._clearBuffer('clearBufferuiv', buffer, drawbuffer, values, srcOffset, 'u'); }
  clearBufferfi(buffer, drawbuffer, depth, stencil) {
    this._checkArgs('clearBufferfi', 4, arguments.length);
    if ((buffer >>> 0) !== GL2.DEPTH_STENCIL) return this._error(GL.INVALID_ENUM);
    if ((drawbuffer | 0) !== 0) return this._error(GL.INVALID_VALUE);
    if (this._framebufferIncomplete()) return;
    if (!this._framebuffer) this._presented = false;
    rawGL.clearBufferfi(GL2.DEPTH_STENCIL, 0, +depth, stencil | 0);
  }

  // ----- renderbuffers: WebGL 2's formats, multisampling

  renderbufferStorage(target, internalformat, width, height) {
    this._checkArgs('renderbufferStorage', 4, arguments.length);
    this._renderbufferStorage('renderbufferStorage', target, 0, internalformat, width, height);
  }
  renderbufferStorageMultisample(target, samples, internalformat, width, height) {
    this._checkArgs('renderbufferStorageMultisample', 5, arguments.length);
    this._renderbufferStorage('renderbufferStorageMultisample', target, samples, internalformat, width, height);
  }
  _renderbufferRenders(internalformat) {
    const entry = FORMATS2.get(internalformat) || RENDERBUFFER_ONLY_FORMATS2.get(internalformat);
    if (!entry || !entry.sized && internalformat !== GL.DEPTH_STENCIL && entry !== RENDERBUFFER_ONLY_FORMATS2.get(internalformat)) return false;
    if (entry.renders === 'c' || entry.renders === 'd') return true;
    return entry.renders === 'f' && this._extensionEnabled('EXT_color_buffer_float') ||
      entry.renders === 'f' && /16F/.test(entry.name) && this._extensionEnabled('EXT_color_buffer_half_float');
  }
  _renderbufferStorage(method, target, samples, internalformat, width, height) {
    target >>>= 0; samples |= 0; internalformat >>>= 0; width |= 0; height |= 0;
    if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM);
    if (!this._renderbufferRenders(internalformat)) return this._error(GL.INVALID_ENUM);
    const renderbuffer = this._renderbuffer;
    if (!renderbuffer) return this._error(GL.INVALID_OPERATION);
    if (samples < 0 || width < 0 || height < 0 || width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
      return this._error(GL.INVALID_VALUE);
    }
    const entry = FORMATS2.get(internalformat);
    if (samples > 0 && entry && (entry.kind === 'u' || entry.kind === 'i')) return this._error(GL.INVALID_OPERATION);
    if (samples > this._limit(GL2.MAX_SAMPLES)) return this._error(GL.INVALID_OPERATION);
    const glFormat = internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat;
    this._collectGLErrors();
    if (samples) rawGL.renderbufferStorageMultisample(GL.RENDERBUFFER, samples, glFormat, width, height);
    else rawGL.renderbufferStorage(GL.RENDERBUFFER, glFormat, width, height);
    const failed = this._glErrorsSince();
    if (failed) return this._error(failed);
    this._storedRenderbuffer(renderbuffer, width, height, internalformat, glFormat);
    renderbuffer._samples = samples;
  }
  getRenderbufferParameter(target, pname) {
    this._checkArgs('getRenderbufferParameter', 2, arguments.length);
    pname >>>= 0;
    const rb = this._queriedRenderbuffer(target);
    if (!rb) return null;
    if (pname === GL2.RENDERBUFFER_SAMPLES) return rb._samples || 0;
    if (pname >= GL.RENDERBUFFER_RED_SIZE && pname <= GL.RENDERBUFFER_STENCIL_SIZE) {
      const entry = FORMATS2.get(rb._format) || RENDERBUFFER_ONLY_FORMATS2.get(rb._format);
      if (!entry || !rb._width || !rb._height) return 0;
      return entry.bits[[GL.RENDERBUFFER_RED_SIZE, GL.RENDERBUFFER_GREEN_SIZE, GL.RENDERBUFFER_BLUE_SIZE, GL.RENDERBUFFER_ALPHA_SIZE,
        GL.RENDERBUFFER_DEPTH_SIZE, GL.RENDERBUFFER_STENCIL_SIZE].indexOf(pname)];
    }
    return WEBGL1.getRenderbufferParameter.call(this, target, pname);
  }
  getInternalformatParameter(target, internalformat, pname) {
    this._checkArgs('getInternalformatParameter', 3, arguments.length);
    target >>>= 0; internalformat >>>= 0; pname >>>= 0;
    if (target !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM); return null; }
    if (pname !== GL2.SAMPLES) { this._error(GL.INVALID_ENUM); return null; }
    if (!this._renderbufferRenders(internalformat)) { this._error(GL.INVALID_ENUM); return null; }
    const entry = FORMATS2.get(internalformat);
    if (entry && (entry.kind === 'u' || entry.kind === 'i')) return new Int32Array(0);
    const samples = rawGL.getInternalformatParameter(GL.RENDERBUFFER, internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat, GL2.SAMPLES);
    return new Int32Array(Array.isArray(samples) ? samples : samples ? [samples] : []);
  }

  // ----- reading pixels: WebGL 2's format/type pairs, pack buffers

  readPixels(x, y, width, height, format, type, pixels, dstOffset) {
    this._checkArgs('readPixels', 7, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
    const packBuffer = this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER);
    const intoBuffer = typeof pixels === 'number';
    if (intoBuffer !== !!packBuffer) {
      if (!intoBuffer && (pixels === null || pixels === undefined)) return this._error(GL.INVALID_VALUE);
      if (!intoBuffer && !ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
      return this._error(GL.INVALID_OPERATION);
    }
    let range = null;
    if (!intoBuffer) {
      if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE);
      if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
      const plain = format === GL.RGBA && type === GL.UNSIGNED_BYTE && !dstOffset && !this._packRowLength && !this._packSkipRows && !this._packSkipPixels;
      if (plain) return WEBGL1.readPixels.call(this, x, y, width, height, format, type, pixels);
    }
    if (!formatComponents2(format) || !typedArrayFor2(type)) return this._error(GL.INVALID_ENUM);
    if (!intoBuffer) {
      range = viewRange(pixels, dstOffset || 0, 0);
      if (!range) return this._error(GL.INVALID_VALUE);
    } else if (pixels < 0) {
      return this._error(GL.INVALID_VALUE);
    }
    if (this._readFramebufferIncomplete()) return;
    const read = this._readFormat();
    const accepted = format === GL.RGBA && (type === GL.UNSIGNED_BYTE && read.kind === 'n' || type === GL.FLOAT && read.kind === 'f' ||
      type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
      format === GL.RGBA_INTEGER && (type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
      format === read.format && type === read.type;
    if (!accepted) return this._error(GL.INVALID_OPERATION);
    if (!intoBuffer && !typedArrayMatches2(type, pixels)) return this._error(GL.INVALID_OPERATION);
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    const offset = intoBuffer ? Math.trunc(pixels) || 0 : 0;
    if (intoBuffer && offset % typedArrayFor2(type).BYTES_PER_ELEMENT) return this._error(GL.INVALID_OPERATION);
    if (!width || !height) return;
    const pixel = bytesPerPixel2(format, type);
    const stride = Math.ceil((this._packRowLength || width) * pixel / this._packAlignment) * this._packAlignment;
    const needed = (this._packSkipRows + height - 1) * stride + (this._packSkipPixels + width) * pixel;
    if (intoBuffer ? offset + needed > packBuffer._size : range.byteLength < needed) return this._error(GL.INVALID_OPERATION);
    // GL writes every pixel of the rectangle; those outside the framebuffer are left as they were.
    const size = this._readFramebufferSize();
    if (x < 0 || y < 0 || x + width > size[0] || y + height > size[1]) {
      warnOnce('readPixels of a rectangle beyond the framebuffer in this format reads what GL gives outside it');
    }
    if (!intoBuffer) return rawGL.readPixels(x, y, width, height, format, type, range);
    // _gl reads into memory only: the pixels are read into a copy of the
    // buffer's bytes there (so that what GL leaves untouched stays), which
    // then goes back into the buffer.
    const bytes = new Uint8Array(needed);
    rawGL.getBufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
    rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
    rawGL.readPixels(x, y, width, height, format, type, bytes);
    rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, packBuffer._name);
    rawGL.bufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
    packBuffer._version++;
    packBuffer._maxIndexCache = null;
    if (packBuffer._shadow) packBuffer._shadow.set(bytes, offset);
  }
  // The read buffer's format: its kind ('n', 'f', 'u', 'i') and the
  // implementation's own format/type pair.
  _readFormat() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const at = framebuffer._attachments.get(point);
    const entry = at ? this._attachmentFormat(at) : null;
    if (!entry) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
    return { kind: entry.kind, format: entry.format, type: entry.types[0] };
  }

  // ----- extensions: what the GL names, each only where it has it

  _probeExtensions() {
    if (this._probed) return this._probed;
    const names = new Set();
    const count = rawGL.getInteger64(ES3.NUM_EXTENSIONS);
    for (let i = 0; i < count; i++) {
      const name = rawGL.getStringi(ES3.EXTENSIONS, i);
      if (typeof name === 'string') names.add(name);
    }
    this._glErrorsSince();
    const probed = new Map();
    for (const [name, source] of WEBGL2_EXTENSION_SOURCES) probed.set(name, source === null || names.has(source));
    this._probed = probed;
    return probed;
  }
  _makeExtension(name) { return WEBGL2_EXTENSIONS[name](this); }

  // ----- queries of state

  getParameter(pname) {
    this._checkArgs('getParameter', 1, arguments.length);
    pname >>>= 0;
    const unit = this._textureUnits[this._activeUnit];
    switch (pname) {
      case GL.VERSION: return 'WebGL 2.0 (OpenGL ES 3.0 vornix)';
      case GL.SHADING_LANGUAGE_VERSION: return 'WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 vornix)';
      case GL.RENDERER: return 'vornix WebGL 2 over OpenGL ES 3.0';
      case GL2.COPY_READ_BUFFER_BINDING: case GL2.COPY_WRITE_BUFFER_BINDING: case GL2.PIXEL_PACK_BUFFER_BINDING:
      case GL2.PIXEL_UNPACK_BUFFER_BINDING: case GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING: case GL2.UNIFORM_BUFFER_BINDING:
        for (const [target, binding] of VALID2.genericTargets) if (binding === pname) return this._genericBuffers.get(target);
        break;
      case GL2.DRAW_FRAMEBUFFER_BINDING: return this._framebuffer;
      case GL2.READ_FRAMEBUFFER_BINDING: return this._readFramebuffer;
      case GL2.READ_BUFFER: {
        const framebuffer = this._readFramebuffer;
        if (!framebuffer) return this._defaultReadBuffer;
        return framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
      }
      case GL2.RASTERIZER_DISCARD: return this._enabled.get(pname);
      case GL2.SAMPLER_BINDING: return unit.sampler;
      case GL2.TEXTURE_BINDING_3D: return unit.texture3D;
      case GL2.TEXTURE_BINDING_2D_ARRAY: return unit.texture2DArray;
      case GL2.TRANSFORM_FEEDBACK_BINDING: return this._transformFeedback === this._defaultTransformFeedback ? null : this._transformFeedback;
      case GL2.TRANSFORM_FEEDBACK_ACTIVE: return this._transformFeedback._active;
      case GL2.TRANSFORM_FEEDBACK_PAUSED: return this._transformFeedback._paused;
      case GL2.VERTEX_ARRAY_BINDING: return this._vertexArray === this._defaultVertexArray ? null : this._vertexArray;
      case GL2.FRAGMENT_SHADER_DERIVATIVE_HINT: return this._hints.get(pname);
      case GL2.MAX_CLIENT_WAIT_TIMEOUT_WEBGL: return 0;
      case GL2.MAX_SERVER_WAIT_TIMEOUT: return 0;
      case GL.IMPLEMENTATION_COLOR_READ_FORMAT: return this._readFormat().format;
      case GL.IMPLEMENTATION_COLOR_READ_TYPE: return this._readFormat().type;
      case GL.MAX_VERTEX_UNIFORM_VECTORS: case GL.MAX_FRAGMENT_UNIFORM_VECTORS: case GL.MAX_VARYING_VECTORS:
      case GL.MAX_TEXTURE_IMAGE_UNITS: case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS:
      case GL2.MAX_3D_TEXTURE_SIZE: case GL2.MAX_ARRAY_TEXTURE_LAYERS: case GL2.MAX_COLOR_ATTACHMENTS:
      case GL2.MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_COMBINED_UNIFORM_BLOCKS:
      case GL2.MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS: case GL2.MAX_DRAW_BUFFERS: case GL2.MAX_ELEMENT_INDEX:
      case GL2.MAX_ELEMENTS_INDICES: case GL2.MAX_ELEMENTS_VERTICES: case GL2.MAX_FRAGMENT_INPUT_COMPONENTS:
      case GL2.MAX_FRAGMENT_UNIFORM_BLOCKS: case GL2.MAX_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_PROGRAM_TEXEL_OFFSET:
      case GL2.MAX_SAMPLES: case GL2.MAX_TEXTURE_LOD_BIAS: case GL2.MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS:
      case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS: case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS:
      case GL2.MAX_UNIFORM_BLOCK_SIZE: case GL2.MAX_UNIFORM_BUFFER_BINDINGS: case GL2.MAX_VARYING_COMPONENTS:
      case GL2.MAX_VERTEX_OUTPUT_COMPONENTS: case GL2.MAX_VERTEX_UNIFORM_BLOCKS: case GL2.MAX_VERTEX_UNIFORM_COMPONENTS:
      case GL2.MIN_PROGRAM_TEXEL_OFFSET: case GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT:
        return this._limit(pname);
      case EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT:
        if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._limit(pname);
        break;
      case EXT.VERTEX_ARRAY_BINDING_OES: case EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES:
        break;
      default: {
        const field = VALID2.pixelStore.get(pname);
        if (field) return this[field];
        if (pname >= GL2.DRAW_BUFFER0 && pname < GL2.DRAW_BUFFER0 + this._limit(GL2.MAX_DRAW_BUFFERS)) {
          const i = pname - GL2.DRAW_BUFFER0;
          if (!this._framebuffer) return i === 0 ? this._defaultDrawBuffers[0] : GL.NONE;
          const list = this._framebuffer._drawBuffers || [GL.COLOR_ATTACHMENT0];
          return i < list.length ? list[i] : GL.NONE;
        }
        return WEBGL1.getParameter.call(this, pname);
      }
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }
}

// The constants, WebGL 1's and WebGL 2's, on the constructor first, while
// it is in dictionary mode: the engine gives a class's constructor fast mode
// again when a loop reads a property of it (WebGL2RenderingContext.prototype
// below), and each of the constants then took a new layout (8 ms).
beforeManyProperties(WebGL2RenderingContext);
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext, name, { value: GL2[name], enumerable: true });

// Every WebGL 1 member that WebGL 2 does not replace, on its own prototype
// (in dictionary mode first: the constants among them are hundreds), then
// its constants. The interface's name (Symbol.toStringTag, which WebGL 1's
// prototype has by now) is its own.
beforeManyProperties(WebGL2RenderingContext.prototype);
for (const key of Reflect.ownKeys(WEBGL1)) {
  if (key === 'constructor' || key === Symbol.toStringTag || Object.prototype.hasOwnProperty.call(WebGL2RenderingContext.prototype, key)) continue;
  Object.defineProperty(WebGL2RenderingContext.prototype, key, Object.getOwnPropertyDescriptor(WEBGL1, key));
}
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext.prototype, name, { value: GL2[name], enumerable: true });
