// ---------------------------------------------------------------------------
// The WebGL 1 context's vertex arrays, vertex attributes and draws, with the
// checks WebGL makes before a draw.

import { rawGL } from '../core/raw.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { WebGLTexture, WebGLVertexArrayObjectOES } from './objects.js';
import { TYPE_INFO } from './glsl.js';
import { glName, attribTypeSize, defineMethods, WebGLRenderingContext } from './context.js';
import { drawingBufferTouched } from './canvases.js';

// ANGLE's words for a draw mode it does not take (0xE is GL_PATCHES, a mode
// of tessellation shaders).
function invalidDrawMode(mode) {
  return mode === 0xe ? 'GL_EXT_tessellation_shader extension not enabled.' : 'Invalid draw mode.';
}

defineMethods(WebGLRenderingContext, class {
  // ----- vertex array objects, kept by the context: binding one puts its
  // attribute arrays and element buffer on GL.

  // The vertex array type and the names its calls have in errors: the
  // extension's here, WebGL 2's own in a WebGL 2 context.
  _newVertexArray(attribCount) { return new WebGLVertexArrayObjectOES(CONTEXT_TOKEN, this, attribCount); }
  _vertexArrayCall(name) { return 'OESVertexArrayObject.' + name + 'OES'; }
  _createVertexArray() {
    const vertexArray = this._newVertexArray(this._attribs.length);
    this._vertexArrays.add(vertexArray);
    return vertexArray;
  }
  _isVertexArray(vertexArray) {
    return this._isLive(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('isVertexArray')) && vertexArray._bound;
  }
  _deleteVertexArray(vertexArray) {
    if (!this._startDelete(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('deleteVertexArray'))) return;
    if (this._vertexArray === vertexArray) this._bindVertexArray(null);
    this._vertexArrays.delete(vertexArray);
    this._releaseIfUnused(vertexArray._elementArrayBuffer);
    for (const attrib of vertexArray._attribs) this._releaseIfUnused(attrib.buffer);
  }
  _bindVertexArray(vertexArray) {
    if (!this._bindable(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('bindVertexArray'), 1)) return;
    const next = vertexArray || this._defaultVertexArray;
    const previous = this._vertexArray;
    if (next === previous) return;
    next._bound = true;
    for (let i = 0; i < next._attribs.length; i++) {
      const to = next._attribs[i], from = previous._attribs[i];
      if (to.buffer && (to.buffer !== from.buffer || !this._sameAttribPointer(to, from))) {
        rawGL.bindBuffer(GL.ARRAY_BUFFER, to.buffer._name);
        this._specifyAttribPointer(i, to);
      }
      if (to.enabled !== from.enabled) { if (to.enabled) rawGL.enableVertexAttribArray(i); else rawGL.disableVertexAttribArray(i); }
    }
    rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    if (next._elementArrayBuffer !== previous._elementArrayBuffer) rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(next._elementArrayBuffer));
    this._vertexArray = next;
    this._attribs = next._attribs;
  }

  // ----- vertex attributes

  // The attribute index `index` given to the call `fn`, or -1 after the
  // error (Chromium checks it in its GPU process for the generic values).
  _attribIndex(fn, index) {
    index >>>= 0;
    if (index < this._attribs.length) return index;
    if (/^vertexAttribI?[1-4]/.test(fn)) this._glError(GL.INVALID_VALUE, fn, 'Index must be less than MAX_VERTEX_ATTRIBS.');
    else this._error(GL.INVALID_VALUE, fn, 'index out of range');
    return -1;
  }
  enableVertexAttribArray(index) {
    this._checkArgs('enableVertexAttribArray', 1, arguments.length);
    index = this._attribIndex('enableVertexAttribArray', index);
    if (index < 0) return;
    this._attribs[index].enabled = true;
    rawGL.enableVertexAttribArray(index);
  }
  disableVertexAttribArray(index) {
    this._checkArgs('disableVertexAttribArray', 1, arguments.length);
    index = this._attribIndex('disableVertexAttribArray', index);
    if (index < 0) return;
    this._attribs[index].enabled = false;
    rawGL.disableVertexAttribArray(index);
  }
  vertexAttribPointer(index, size, type, normalized, stride, offset) {
    this._checkArgs('vertexAttribPointer', 6, arguments.length);
    this._attribPointer('vertexAttribPointer', index, size, type, !!normalized, stride, offset, false);
  }
  // The size of one component of an attribute array of `type`, or 0 after
  // the error (the WebGL 2 context knows more types, and integer arrays).
  _attribComponentBytes(fn, size, type) {
    const typeSize = attribTypeSize(type);
    if (size < 1 || size > 4) { this._glError(GL.INVALID_VALUE, fn, 'Vertex attribute size must be 1, 2, 3, or 4.'); return 0; }
    if (!typeSize) { this._glError(GL.INVALID_ENUM, fn, 'Invalid type.'); return 0; }
    return typeSize;
  }
  // Checked in Chromium's order: the WebGL layer's (index, offset, buffer),
  // then its GPU process's.
  _attribPointer(fn, index, size, type, normalized, stride, offset, integer) {
    index = this._attribIndex(fn, index);
    if (index < 0) return;
    size |= 0; type >>>= 0; stride |= 0;
    offset = Math.trunc(Number(offset)) || 0;
    if (offset < 0) return this._error(GL.INVALID_VALUE, fn, 'offset < 0');
    if (!this._arrayBuffer && offset !== 0) return this._error(GL.INVALID_OPERATION, fn, 'no ARRAY_BUFFER is bound and offset is non-zero');
    const typeSize = this._attribComponentBytes(fn, size, type, integer);
    if (!typeSize) return;
    if (stride < 0) return this._glError(GL.INVALID_VALUE, fn, 'Negative stride.');
    if (stride > 255) return this._glError(GL.INVALID_VALUE, fn, 'Stride is over the maximum stride allowed by WebGL.');
    if (stride % typeSize) return this._glError(GL.INVALID_OPERATION, fn, 'Stride must be a multiple of the passed in datatype.');
    if (offset % typeSize) return this._glError(GL.INVALID_OPERATION, fn, 'Offset must be a multiple of the passed in datatype.');
    const attrib = this._attribs[index];
    const replaced = attrib.buffer;
    attrib.buffer = this._arrayBuffer;
    if (replaced !== attrib.buffer) this._releaseIfUnused(replaced);
    attrib.size = size;
    attrib.type = type;
    attrib.normalized = normalized;
    attrib.stride = stride;
    attrib.offset = offset;
    attrib.integer = integer;
    if (integer) rawGL.vertexAttribIPointer(index, size, type, stride, offset);
    else rawGL.vertexAttribPointer(index, size, type, normalized, stride, offset);
  }
  _vertexAttrib(fn, index, values, count) {
    index = this._attribIndex(fn, index);
    if (index < 0) return;
    const value = this._attribValues[index];
    value[0] = +values[0];
    value[1] = count > 1 ? +values[1] : 0;
    value[2] = count > 2 ? +values[2] : 0;
    value[3] = count > 3 ? +values[3] : 1;
    rawGL.vertexAttrib4f(index, value[0], value[1], value[2], value[3]);
  }
  vertexAttrib1f(index, x) { this._checkArgs('vertexAttrib1f', 2, arguments.length); this._vertexAttrib('vertexAttrib1f', index, [x], 1); }
  vertexAttrib2f(index, x, y) { this._checkArgs('vertexAttrib2f', 3, arguments.length); this._vertexAttrib('vertexAttrib2f', index, [x, y], 2); }
  vertexAttrib3f(index, x, y, z) { this._checkArgs('vertexAttrib3f', 4, arguments.length); this._vertexAttrib('vertexAttrib3f', index, [x, y, z], 3); }
  vertexAttrib4f(index, x, y, z, w) { this._checkArgs('vertexAttrib4f', 5, arguments.length); this._vertexAttrib('vertexAttrib4f', index, [x, y, z, w], 4); }
  _vertexAttribv(method, index, values, count) {
    this._checkArgs(method, 2, arguments.length - 2);
    if (this._listLength(values, method) < count) return this._error(GL.INVALID_VALUE, method, 'invalid array');
    this._vertexAttrib(method, index, values, count);
  }
  vertexAttrib1fv(index, values) { this._vertexAttribv('vertexAttrib1fv', index, values, 1); }
  vertexAttrib2fv(index, values) { this._vertexAttribv('vertexAttrib2fv', index, values, 2); }
  vertexAttrib3fv(index, values) { this._vertexAttribv('vertexAttrib3fv', index, values, 3); }
  vertexAttrib4fv(index, values) { this._vertexAttribv('vertexAttrib4fv', index, values, 4); }
  getVertexAttrib(index, pname) {
    this._checkArgs('getVertexAttrib', 2, arguments.length);
    index = this._attribIndex('getVertexAttrib', index);
    if (index < 0) return null;
    const a = this._attribs[index];
    switch (pname >>> 0) {
      case GL.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING: return a.buffer;
      case GL.VERTEX_ATTRIB_ARRAY_ENABLED: return a.enabled;
      case GL.VERTEX_ATTRIB_ARRAY_SIZE: return a.size;
      case GL.VERTEX_ATTRIB_ARRAY_STRIDE: return a.stride;
      case GL.VERTEX_ATTRIB_ARRAY_TYPE: return a.type;
      case GL.VERTEX_ATTRIB_ARRAY_NORMALIZED: return a.normalized;
      case GL.CURRENT_VERTEX_ATTRIB: return new Float32Array(this._attribValues[index]);
      case EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: if (this._extensionEnabled('ANGLE_instanced_arrays')) return a.divisor; break;
    }
    this._error(GL.INVALID_ENUM, 'getVertexAttrib', 'invalid parameter name');
    return null;
  }
  getVertexAttribOffset(index, pname) {
    this._checkArgs('getVertexAttribOffset', 2, arguments.length);
    index = this._attribIndex('getVertexAttribOffset', index);
    if (index < 0) return 0;
    if ((pname >>> 0) !== GL.VERTEX_ATTRIB_ARRAY_POINTER) { this._glError(GL.INVALID_ENUM, 'glGetVertexAttribPointervRobustANGLE', 'The <pname> is unknown.'); return 0; }
    return this._attribs[index].offset;
  }
  // Puts the state of attribute `from` (as the script set it) on GL's
  // attribute `to`; programs whose attributes were moved by
  // bindAttribLocation read their attributes this way while they draw.
  _applyAttrib(to, from) {
    const a = this._attribs[from];
    if (a.buffer) {
      rawGL.bindBuffer(GL.ARRAY_BUFFER, a.buffer._name);
      this._specifyAttribPointer(to, a);
    }
    if (a.enabled && a.buffer) rawGL.enableVertexAttribArray(to); else rawGL.disableVertexAttribArray(to);
    this._applyAttribValue(to, from);
  }
  // How GL is told an attribute array and a generic value (a WebGL 2
  // context adds integer arrays and values, and divisors).
  _specifyAttribPointer(index, a) { rawGL.vertexAttribPointer(index, a.size, a.type, a.normalized, a.stride, a.offset); }
  _sameAttribPointer(a, b) {
    return a.size === b.size && a.type === b.type && a.normalized === b.normalized && a.stride === b.stride && a.offset === b.offset;
  }
  _applyAttribValue(to, from) {
    const value = this._attribValues[from];
    rawGL.vertexAttrib4f(to, value[0], value[1], value[2], value[3]);
  }

  // ----- drawing

  // WebGL's checks before a draw: a linked program, no enabled attribute
  // without a buffer, and no attribute read beyond its buffer.
  // lastVertex: the highest vertex read (-1: none); instances: how many are
  // drawn, which bounds what attributes with a divisor read.
  // Front and back stencil settings must match only with the stencil test
  // on (whether or not the framebuffer has a stencil buffer, as in Chromium),
  // compared on 8 stencil bits (a reference clamped to them).
  _stencilFacesAgree() {
    if (!this._enabled.get(GL.STENCIL_TEST)) return true;
    const front = this._stencil[0], back = this._stencil[1];
    if (front.ref === back.ref && front.valueMask === back.valueMask && front.writeMask === back.writeMask) return true;
    const max = 0xff;
    const clamp = function (ref) { return Math.min(Math.max(ref, 0), max); };
    return clamp(front.ref) === clamp(back.ref) && (front.valueMask & max) === (back.valueMask & max) &&
      (front.writeMask & max) === (back.writeMask & max);
  }
  // The program a draw `fn` draws with, checked first, as Chromium's WebGL
  // layer does.
  _programInUse(fn) {
    const program = this._program;
    if (program && program._linked) return true;
    this._error(GL.INVALID_OPERATION, fn, 'no valid shader program in use');
    return false;
  }
  // A framebuffer with nothing attached, which GL would refuse to draw into
  // (INVALID_FRAMEBUFFER_OPERATION of the call fn; true when so).
  _framebufferEmpty(fn) {
    if (!this._framebuffer || this._framebuffer._attachments.size) return false;
    this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, 'Framebuffer is incomplete: No attachments and default size is zero.');
    return true;
  }
  // Whether the program samples a texture that the bound framebuffer draws
  // into: a feedback loop, which WebGL refuses.
  _feedbackLoop() {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return false;
    const attached = new Set();
    for (const at of framebuffer._attachments.values()) if (at.object instanceof WebGLTexture) attached.add(at.object);
    if (!attached.size) return false;
    for (const uniform of this._program._linked.uniforms) {
      const info = TYPE_INFO[uniform.type];
      if (!info || info.kind !== 's') continue;
      for (let e = 0; e < uniform.size; e++) {
        const unit = this._textureUnits[uniform.values ? uniform.values[e] : 0];
        if (!unit) continue;
        for (const field of ['texture2D', 'cube', 'texture3D', 'texture2DArray']) if (unit[field] && attached.has(unit[field])) return true;
      }
    }
    return false;
  }
  _checkDraw(fn, lastVertex, instances) {
    const program = this._program;
    if (this._framebufferEmpty(fn)) return false;
    if (this._feedbackLoop()) {
      this._glError(GL.INVALID_OPERATION, fn, 'Feedback loop formed between Framebuffer and active Texture.');
      return false;
    }
    if (!this._stencilFacesAgree()) {
      this._glError(GL.INVALID_OPERATION, fn, 'Stencil reference and mask values must be the same for front facing and back facing triangles.');
      return false;
    }
    const attribs = this._attribs;
    for (let i = 0; i < attribs.length; i++) {
      if (attribs[i].enabled && !attribs[i].buffer) { this._error(GL.INVALID_OPERATION, fn, 'no buffer is bound to enabled attribute'); return false; }
    }
    if (this._divisorsSet) {
      let divided = 0, undivided = 0;
      for (let i = 0; i < attribs.length; i++) if (attribs[i].enabled) { if (attribs[i].divisor) divided++; else undivided++; }
      // Some enabled array must advance per vertex.
      if (divided && !undivided) { this._glError(GL.INVALID_OPERATION, fn, 'At least one enabled attribute must have a divisor of zero.'); return false; }
    }
    if (lastVertex < 0) return true;
    for (const attribute of program._linked.attributes) {
      for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
        const a = attribs[attribute.scriptLocation + s];
        if (!a || !a.enabled) continue;
        const last = a.divisor ? Math.ceil(instances / a.divisor) - 1 : lastVertex;
        if (last < 0) continue;
        const elementBytes = this._attribElementBytes(a);
        const stride = a.stride || elementBytes;
        if (a.offset + last * stride + elementBytes > a.buffer._size) { this._glError(GL.INVALID_OPERATION, fn, 'Vertex buffer is not big enough for the draw call'); return false; }
      }
    }
    return true;
  }
  _attribElementBytes(a) { return a.size * attribTypeSize(a.type); }
  // Makes the draw `times` times (instances that no attribute tells apart).
  _drawWithProgramAttributes(draw, times) {
    const moved = this._program._linked.moved;
    if (!moved.length) { for (let i = 0; i < times; i++) draw(); return; }
    for (const pair of moved) this._applyAttrib(pair[0], pair[1]);
    try {
      for (let i = 0; i < times; i++) draw();
    } finally {
      for (const pair of moved) this._applyAttrib(pair[0], pair[0]);
      rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    }
  }
  drawArrays(mode, first, count) {
    this._checkArgs('drawArrays', 3, arguments.length);
    this._drawArrays('drawArrays', mode, first, count, 1);
  }
  drawElements(mode, count, type, offset) {
    this._checkArgs('drawElements', 4, arguments.length);
    this._drawElements('drawElements', mode, count, type, offset, 1);
  }
  // In Chromium's order: the WebGL layer's checks, its GL client's, then
  // its GPU process's.
  _drawArrays(fn, mode, first, count, instances) {
    mode >>>= 0; first |= 0; count |= 0; instances |= 0;
    if (!this._programInUse(fn)) return;
    if (count < 0) return this._clientError(GL.INVALID_VALUE, fn, 'count < 0');
    if (instances < 0) return this._clientError(GL.INVALID_VALUE, fn, 'primcount < 0');
    if (mode > GL.TRIANGLE_FAN) return this._glError(GL.INVALID_ENUM, fn, invalidDrawMode(mode));
    if (first < 0) return this._glError(GL.INVALID_VALUE, fn, 'Negative start.');
    if (!this._checkDraw(fn, count && instances ? first + count - 1 : -1, instances) || count === 0 || instances === 0) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    this._issueDrawArrays(mode, first, count, instances);
  }
  // The GL draws of a checked draw call: here instances are drawn one by
  // one (OpenGL ES 2.0 has no instanced draws).
  _issueDrawArrays(mode, first, count, instances) {
    if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawArrays(mode, first, count); }, instances); return; }
    const self = this;
    this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawArrays(mode, first, count); }); }, 1);
  }
  _issueDrawElements(mode, count, type, offset, instances) {
    if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawElements(mode, count, type, offset); }, instances); return; }
    const self = this;
    this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawElements(mode, count, type, offset); }); }, 1);
  }
  // Bytes of an index type (0: not one the context takes).
  _indexBytes(type) {
    if (type === GL.UNSIGNED_BYTE) return 1;
    if (type === GL.UNSIGNED_SHORT) return 2;
    if (type === GL.UNSIGNED_INT && this._extensionEnabled('OES_element_index_uint')) return 4;
    return 0;
  }
  _drawElements(fn, mode, count, type, offset, instances) {
    mode >>>= 0; count |= 0; type >>>= 0; instances |= 0;
    offset = Math.trunc(Number(offset)) || 0;
    const indexBytes = this._indexBytes(type);
    if (type === GL.UNSIGNED_INT && !indexBytes) return this._error(GL.INVALID_ENUM, fn, 'invalid type');
    if (offset < 0) return this._error(GL.INVALID_VALUE, fn, 'offset < 0');
    if (!this._programInUse(fn)) return;
    if (count < 0) return this._clientError(GL.INVALID_VALUE, fn, 'count < 0');
    if (instances < 0) return this._clientError(GL.INVALID_VALUE, fn, 'primcount < 0');
    if (mode > GL.TRIANGLE_FAN) return this._glError(GL.INVALID_ENUM, fn, invalidDrawMode(mode));
    if (!indexBytes) return this._glError(GL.INVALID_ENUM, fn, 'Invalid enum provided.');
    const elements = this._elementArrayBuffer;
    if (!elements) return this._glError(GL.INVALID_OPERATION, fn, 'Must have element array buffer bound.');
    if (offset % indexBytes) return this._glError(GL.INVALID_OPERATION, fn, 'Offset must be a multiple of the passed in datatype.');
    // No index is read when count is 0, so the range is not checked then.
    if (count && offset + count * indexBytes > elements._size) return this._glError(GL.INVALID_OPERATION, fn, 'Insufficient buffer size.');
    if (!this._checkDraw(fn, count && instances ? this._maxIndex(elements, indexBytes, offset, count) : -1, instances) || count === 0 || instances === 0) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    this._issueDrawElements(mode, count, type, offset, instances);
  }

  _maxIndex(buffer, indexBytes, offset, count) {
    const key = indexBytes + ':' + offset + ':' + count;
    if (!buffer._maxIndexCache) buffer._maxIndexCache = new Map();
    const cached = buffer._maxIndexCache.get(key);
    if (cached !== undefined) return cached;
    const shadow = buffer._shadow;
    const Type = indexBytes === 1 ? Uint8Array : indexBytes === 2 ? Uint16Array : Uint32Array;
    const indices = new Type(shadow.buffer, shadow.byteOffset + offset, count);
    // With primitive restart (WebGL 2) the type's largest value is no index.
    const restart = this._primitiveRestart ? (indexBytes === 1 ? 0xff : indexBytes === 2 ? 0xffff : 0xffffffff) : -1;
    let max = 0;
    for (let i = 0; i < indices.length; i++) if (indices[i] > max && indices[i] !== restart) max = indices[i];
    if (buffer._maxIndexCache.size > 64) buffer._maxIndexCache.clear();
    buffer._maxIndexCache.set(key, max);
    return max;
  }

  // Reads through _gl.readPixels, clipped to the framebuffer: bytes for
});
