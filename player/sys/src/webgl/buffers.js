// ---------------------------------------------------------------------------
// The WebGL 1 context's buffers: bindings, data and the copies kept of it.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL } from './constants.js';
import { WebGLBuffer } from './objects.js';
import { ownedBytes } from './pixels.js';
import { glName, VALID, defineMethods, WebGLRenderingContext } from './context.js';
import { newGLName } from './canvases.js';

defineMethods(WebGLRenderingContext, class {
  // ----- buffers

  createBuffer() {
    const name = this._freeBuffers.length ? this._freeBuffers.pop() : this._owned('buffer', newGLName('buffer'));
    return new WebGLBuffer(CONTEXT_TOKEN, this, name);
  }
  bindBuffer(target, buffer) {
    this._checkArgs('bindBuffer', 2, arguments.length);
    target >>>= 0;
    if (!this._bindable(buffer, WebGLBuffer, 'bindBuffer', 2)) return;
    if (target !== GL.ARRAY_BUFFER && target !== GL.ELEMENT_ARRAY_BUFFER) return this._error(GL.INVALID_ENUM, 'bindBuffer', 'invalid target');
    buffer = buffer || null;
    if (buffer) {
      if (buffer._target && buffer._target !== target) return this._error(GL.INVALID_OPERATION, 'bindBuffer', this._targetConflict(buffer._target));
      buffer._target = target;
    }
    rawGL.bindBuffer(target, glName(buffer));
    if (target === GL.ARRAY_BUFFER) { this._arrayBuffer = buffer; return; }
    const replaced = this._elementArrayBuffer;
    this._elementArrayBuffer = buffer;
    if (replaced !== buffer) this._releaseIfUnused(replaced);
  }
  // Why a buffer first bound to `first` cannot be bound elsewhere (WebGL 2
  // keeps only element buffers apart).
  _targetConflict(first) { return 'buffers can not be used with multiple targets'; }
  _boundBuffer(target) {
    target >>>= 0;
    if (target === GL.ARRAY_BUFFER) return [target, this._arrayBuffer];
    if (target === GL.ELEMENT_ARRAY_BUFFER) return [target, this._elementArrayBuffer];
    return [0, null];
  }
  bufferData(target, data, usage) {
    this._checkArgs('bufferData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    usage >>>= 0;
    let bytes;
    if (data === null) return this._error(GL.INVALID_VALUE, 'bufferData', 'no data');
    if (data instanceof ArrayBuffer || ArrayBuffer.isView(data)) {
      bytes = ownedBytes(data);
    } else {
      const size = Math.trunc(Number(data)) || 0;
      if (!bound[0]) return this._error(GL.INVALID_ENUM, 'bufferData', 'invalid target');
      if (size < 0) return this._error(GL.INVALID_VALUE, 'bufferData', 'size < 0');
      try { bytes = new Uint8Array(size); } catch (e) { return this._error(GL.OUT_OF_MEMORY, 'bufferData', 'out of memory'); }
    }
    if (!bound[0] || !this._usageValid(usage)) return this._error(GL.INVALID_ENUM, 'bufferData', 'invalid usage');
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION, 'bufferData', 'no buffer');
    rawGL.bufferData(bound[0], bytes, usage);
    buffer._size = bytes.byteLength;
    buffer._usage = usage;
    buffer._version++;
    buffer._maxIndexCache = null;
    if (this._keepsShadow(buffer)) {
      buffer._shadow = bytes === data || bytes.buffer === data ? new Uint8Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)) :
        new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    }
  }
  _usageValid(usage) { return VALID.usage.indexOf(usage) >= 0; }
  // Whether a buffer keeps a copy of its bytes: element buffers, for the
  // index range checks, and with ANGLE_instanced_arrays every buffer.
  _keepsShadow(buffer) { return buffer._target === GL.ELEMENT_ARRAY_BUFFER || this._keepArrayShadows; }
  bufferSubData(target, offset, data) {
    this._checkArgs('bufferSubData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    if (!bound[0]) return this._error(GL.INVALID_ENUM, 'bufferSubData', 'invalid target');
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION, 'bufferSubData', 'no buffer');
    offset = Math.trunc(Number(offset)) || 0;
    if (data === null || data === undefined) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'no data');
    if (!(data instanceof ArrayBuffer || ArrayBuffer.isView(data))) throw this._typeError('bufferSubData', notOfType(3, 'ArrayBuffer'));
    if (offset < 0) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'offset < 0');
    const length = data.byteLength;
    if (offset + length > buffer._size) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'buffer overflow');
    const bytes = ownedBytes(data);
    rawGL.bufferSubData(bound[0], offset, bytes);
    buffer._version++;
    buffer._maxIndexCache = null;
    if (buffer._shadow) buffer._shadow.set(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength), offset);
  }
  getBufferParameter(target, pname) {
    this._checkArgs('getBufferParameter', 2, arguments.length);
    const bound = this._boundBuffer(target);
    pname >>>= 0;
    if (!bound[0]) { this._error(GL.INVALID_ENUM, 'getBufferParameter', 'invalid target'); return null; }
    if (pname !== GL.BUFFER_SIZE && pname !== GL.BUFFER_USAGE) { this._error(GL.INVALID_ENUM, 'getBufferParameter', 'invalid parameter name'); return null; }
    if (!bound[1]) { this._error(GL.INVALID_OPERATION, 'getBufferParameter', 'no buffer'); return null; }
    return pname === GL.BUFFER_SIZE ? bound[1]._size : bound[1]._usage;
  }
  isBuffer(buffer) {
    return this._isLive(buffer, WebGLBuffer, 'isBuffer') && buffer._target !== 0 && rawGL.isBuffer(buffer._name);
  }
  // _gl cannot delete buffers: the name's storage shrinks to nothing and the
  // name is used again by a later createBuffer.
  // The bound vertex array lets go of a deleted buffer; others keep using
  // it (its data stays) until they let go of it too.
  deleteBuffer(buffer) {
    if (!this._startDelete(buffer, WebGLBuffer, 'deleteBuffer')) return;
    if (this._arrayBuffer === buffer) { rawGL.bindBuffer(GL.ARRAY_BUFFER, 0); this._arrayBuffer = null; }
    if (this._elementArrayBuffer === buffer) { rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, 0); this._elementArrayBuffer = null; }
    for (const attrib of this._attribs) if (attrib.buffer === buffer) attrib.buffer = null;
    this._releaseIfUnused(buffer);
  }
  // A deleted buffer no vertex array holds: its storage and name go back.
  _releaseIfUnused(buffer) {
    if (!buffer || !buffer._deleted || buffer._released) return;
    for (const vertexArray of [this._defaultVertexArray].concat(Array.from(this._vertexArrays))) {
      if (vertexArray._elementArrayBuffer === buffer) return;
      for (const attrib of vertexArray._attribs) if (attrib.buffer === buffer) return;
    }
    buffer._released = true;
    if (buffer._target) {
      const current = buffer._target === GL.ARRAY_BUFFER ? this._arrayBuffer : this._elementArrayBuffer;
      rawGL.bindBuffer(buffer._target, buffer._name);
      rawGL.bufferData(buffer._target, new Uint8Array(0), GL.STATIC_DRAW);
      rawGL.bindBuffer(buffer._target, glName(current));
    }
    buffer._shadow = null;
    this._freeBuffers.push(buffer._name);
  }
});
