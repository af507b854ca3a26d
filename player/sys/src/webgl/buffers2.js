// ---------------------------------------------------------------------------
// The WebGL 2 context's buffers: more targets, reading back and copies.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { GL } from './constants.js';
import { WebGLBuffer } from './objects.js';
import { glName, defineMethods } from './context.js';
import { GL2 } from './constants2.js';
import { WEBGL1, VALID2, viewRange, WebGL2RenderingContext } from './context2.js';

defineMethods(WebGL2RenderingContext, class {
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
    if (buffer && !this._bufferTargetAllowed('bindBuffer', buffer, target)) return;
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
  _bufferTargetAllowed(fn, buffer, target) {
    // The copy targets take buffers of either kind.
    if (target === GL2.COPY_READ_BUFFER || target === GL2.COPY_WRITE_BUFFER) return true;
    const kind = target === GL.ELEMENT_ARRAY_BUFFER ? GL.ELEMENT_ARRAY_BUFFER : GL.ARRAY_BUFFER;
    if (buffer._target && buffer._target !== kind) { this._error(GL.INVALID_OPERATION, fn, this._targetConflict(buffer._target)); return false; }
    buffer._target = kind;
    if (kind === GL.ARRAY_BUFFER) buffer._shadow = null;
    return true;
  }
  _targetConflict(first) {
    return first === GL.ELEMENT_ARRAY_BUFFER ? 'element array buffers can not be bound to a different target' :
      'buffers bound to non ELEMENT_ARRAY_BUFFER targets can not be bound to ELEMENT_ARRAY_BUFFER target';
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
      if (!range) return this._error(GL.INVALID_VALUE, 'bufferData', 'srcOffset + length too large');
      data = range;
    }
    WEBGL1.bufferData.call(this, target, data, usage);
  }
  bufferSubData(target, offset, data, srcOffset, length) {
    this._checkArgs('bufferSubData', 3, arguments.length);
    if (arguments.length > 3 && ArrayBuffer.isView(data)) {
      const range = viewRange(data, srcOffset, length);
      if (!range) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'srcOffset + length too large');
      data = range;
    }
    WEBGL1.bufferSubData.call(this, target, offset, data);
  }
  getBufferSubData(target, srcByteOffset, dstBuffer, dstOffset, length) {
    this._checkArgs('getBufferSubData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    if (!ArrayBuffer.isView(dstBuffer)) throw this._typeError('getBufferSubData', notOfType(3, 'ArrayBufferView'));
    if (!bound[0]) return this._error(GL.INVALID_ENUM, 'getBufferSubData', 'invalid target');
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION, 'getBufferSubData', 'no buffer');
    const offset = Math.trunc(Number(srcByteOffset)) || 0;
    if (offset < 0) return this._error(GL.INVALID_VALUE, 'getBufferSubData', 'srcByteOffset < 0');
    const range = viewRange(dstBuffer, dstOffset || 0, length || 0);
    if (!range) return this._error(GL.INVALID_VALUE, 'getBufferSubData', 'overflow of dstData');
    if (offset + range.byteLength > buffer._size) return this._glError(GL.INVALID_VALUE, 'glMapBufferRange', 'Mapped range does not fit into buffer dimensions.');
    if (bound[0] === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) {
      return this._error(GL.INVALID_OPERATION, 'getBufferSubData', 'buffer in use for transform feedback');
    }
    if (range.byteLength) rawGL.getBufferSubData(bound[0], offset, range);
  }
  copyBufferSubData(readTarget, writeTarget, readOffset, writeOffset, size) {
    this._checkArgs('copyBufferSubData', 5, arguments.length);
    const read = this._boundBuffer(readTarget), write = this._boundBuffer(writeTarget);
    if (!read[0] || !write[0]) return this._error(GL.INVALID_ENUM, 'copyBufferSubData', 'invalid target');
    if (!read[1] || !write[1]) return this._error(GL.INVALID_OPERATION, 'copyBufferSubData', 'no buffer');
    readOffset = Math.trunc(Number(readOffset)) || 0;
    writeOffset = Math.trunc(Number(writeOffset)) || 0;
    size = Math.trunc(Number(size)) || 0;
    if (readOffset < 0 || writeOffset < 0 || size < 0 || readOffset + size > read[1]._size || writeOffset + size > write[1]._size) {
      return this._error(GL.INVALID_VALUE, 'copyBufferSubData', 'buffer overflow');
    }
    if (read[1] === write[1] && Math.abs(readOffset - writeOffset) < size) return this._glError(GL.INVALID_VALUE, 'glCopyBufferSubData', 'The read and write copy regions alias memory.');
    if ((read[1]._target === GL.ELEMENT_ARRAY_BUFFER) !== (write[1]._target === GL.ELEMENT_ARRAY_BUFFER)) {
      return this._error(GL.INVALID_OPERATION, 'copyBufferSubData', 'Cannot copy into an element buffer destination from a non-element buffer source');
    }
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
    else return this._error(GL.INVALID_ENUM, method, 'invalid target');
    if (index >= bindings.length) return this._error(GL.INVALID_VALUE, method, 'index out of range');
    offset = Math.trunc(Number(offset)) || 0;
    size = Math.trunc(Number(size)) || 0;
    if (ranged && buffer && (offset < 0 || size <= 0)) return this._glError(GL.INVALID_VALUE, method, 'Invalid buffer binding size.');
    if (ranged && target === GL2.UNIFORM_BUFFER && offset % this._limit(GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT)) {
      return this._glError(GL.INVALID_VALUE, method, 'Offset must be multiple of value of UNIFORM_BUFFER_OFFSET_ALIGNMENT.');
    }
    if (ranged && target === GL2.TRANSFORM_FEEDBACK_BUFFER && (offset % 4 || size % 4)) return this._glError(GL.INVALID_VALUE, method, 'Offset and size must be multiple of 4.');
    if (target === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) {
      return this._glError(GL.INVALID_OPERATION, method, 'Attempt to bind a transform feedback buffer while transform feedback is active.');
    }
    if (buffer && !this._bufferTargetAllowed(method, buffer, target)) return;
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
      default: this._error(GL.INVALID_ENUM, 'getIndexedParameter', 'invalid parameter name'); return null;
    }
    if (index >= bindings.length) { this._error(GL.INVALID_VALUE, 'getIndexedParameter', 'index out of range'); return null; }
    return bindings[index][field];
  }
});
