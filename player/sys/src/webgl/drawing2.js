// ---------------------------------------------------------------------------
// The WebGL 2 context's vertex arrays, instanced draws and transform feedback.

import { rawGL } from '../core/raw.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { WebGLProgram, WebGLActiveInfo } from './objects.js';
import { TYPE_INFO } from './glsl.js';
import { defineMethods } from './context.js';
import { GL2 } from './constants2.js';
import { WebGLVertexArrayObject, WebGLTransformFeedback } from './objects2.js';
import { WEBGL1, VALID2, WebGL2RenderingContext } from './context2.js';

defineMethods(WebGL2RenderingContext, class {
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
  _vertexAttrib(fn, index, values, count) {
    const at = index >>> 0;
    WEBGL1._vertexAttrib.call(this, fn, index, values, count);
    if (at < this._attribs.length) this._attribValueKinds[at] = 'f';
  }
  vertexAttribIPointer(index, size, type, stride, offset) {
    this._checkArgs('vertexAttribIPointer', 5, arguments.length);
    this._attribPointer('vertexAttribIPointer', index, size, type, false, stride, offset, true);
  }
  _attribComponentBytes(fn, size, type, integer) {
    const typeSize = VALID2.attribTypes.get(type);
    if (!typeSize || integer && VALID2.integerAttribTypes.indexOf(type) < 0) { this._glError(GL.INVALID_ENUM, fn, 'Invalid type.'); return 0; }
    if (size < 1 || size > 4) { this._glError(GL.INVALID_VALUE, fn, 'Vertex attribute size must be 1, 2, 3, or 4.'); return 0; }
    const packed = type === GL2.INT_2_10_10_10_REV || type === GL2.UNSIGNED_INT_2_10_10_10_REV;
    if (packed && size !== 4) {
      this._glError(GL.INVALID_OPERATION, fn, 'Type is INT_2_10_10_10_REV or UNSIGNED_INT_2_10_10_10_REV and size is not 4.');
      return 0;
    }
    return typeSize;
  }
  vertexAttribDivisor(index, divisor) {
    this._checkArgs('vertexAttribDivisor', 2, arguments.length);
    index = this._attribIndex('vertexAttribDivisor', index);
    if (index < 0) return;
    this._attribs[index].divisor = divisor >>> 0;
    rawGL.vertexAttribDivisor(index, divisor >>> 0);
  }
  _vertexAttribI(method, index, values, kind) {
    index = this._attribIndex(method, index);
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
    if (this._listLength(values, 'vertexAttribI4iv') < 4) return this._error(GL.INVALID_VALUE, 'vertexAttribI4iv', 'invalid array');
    this._vertexAttribI('vertexAttribI4iv', index, Array.prototype.slice.call(values, 0, 4), 'i');
  }
  vertexAttribI4uiv(index, values) {
    this._checkArgs('vertexAttribI4uiv', 2, arguments.length);
    if (this._listLength(values, 'vertexAttribI4uiv') < 4) return this._error(GL.INVALID_VALUE, 'vertexAttribI4uiv', 'invalid array');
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
    this._drawArrays('drawArraysInstanced', mode, first, count, instances);
  }
  drawElementsInstanced(mode, count, type, offset, instances) {
    this._checkArgs('drawElementsInstanced', 5, arguments.length);
    this._drawElements('drawElementsInstanced', mode, count, type, offset, instances);
  }
  drawRangeElements(mode, start, end, count, type, offset) {
    this._checkArgs('drawRangeElements', 6, arguments.length);
    if ((end >>> 0) < (start >>> 0)) return this._clientError(GL.INVALID_VALUE, 'drawRangeElements', 'end < start');
    this._drawElements('drawRangeElements', mode, count, type, offset, 1);
  }
  _checkDraw(fn, lastVertex, instances) {
    if (!WEBGL1._checkDraw.call(this, fn, lastVertex, instances)) return false;
    const feedback = this._transformFeedback;
    if (feedback._active && !feedback._paused && feedback._program !== this._program) {
      this._glError(GL.INVALID_OPERATION, fn, 'The active program has changed since transform feedback began.');
      return false;
    }
    // An incomplete framebuffer is told first, as GL would at the draw.
    const blocksBacked = this._uniformBlocksBacked();
    if (!blocksBacked || !this._attribKindsMatch()) {
      if (!this._framebufferIncomplete(fn)) {
        this._glError(GL.INVALID_OPERATION, fn, !blocksBacked ? 'It is undefined behaviour to have a used but unbound uniform buffer.' :
          'Vertex shader input type does not match the type of the bound vertex attribute.');
      }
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
      return this._error(GL.INVALID_OPERATION, 'deleteTransformFeedback', 'attempt to delete an active transform feedback object');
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
    if ((target >>> 0) !== GL2.TRANSFORM_FEEDBACK) return this._error(GL.INVALID_ENUM, 'bindTransformFeedback', 'target must be TRANSFORM_FEEDBACK');
    const current = this._transformFeedback;
    if (current._active && !current._paused) {
      return this._error(GL.INVALID_OPERATION, 'bindTransformFeedback', 'transform feedback is active and not paused');
    }
    const next = feedback || this._defaultTransformFeedback;
    rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, next._name);
    next._bound = true;
    this._transformFeedback = next;
  }
  beginTransformFeedback(primitiveMode) {
    this._checkArgs('beginTransformFeedback', 1, arguments.length);
    primitiveMode >>>= 0;
    if (primitiveMode !== GL.POINTS && primitiveMode !== GL.LINES && primitiveMode !== GL.TRIANGLES) return this._error(GL.INVALID_ENUM, 'beginTransformFeedback', 'invalid transform feedback primitive mode');
    const feedback = this._transformFeedback;
    const program = this._program;
    if (feedback._active || !program || !program._linked) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'no program object is active');
    const varyings = program._feedbackVaryings || { names: [], mode: GL2.INTERLEAVED_ATTRIBS };
    if (!varyings.names.length) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'current active program does not specify any transform feedback varyings to record');
    const needed = varyings.mode === GL2.INTERLEAVED_ATTRIBS ? 1 : varyings.names.length;
    for (let i = 0; i < needed; i++) {
      if (!feedback._buffers[i].buffer) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'not all transform feedback buffers are bound');
    }
    this._collectGLErrors();
    rawGL.beginTransformFeedback(primitiveMode);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, 'beginTransformFeedback', 'Transform feedback could not begin.');
    feedback._active = true;
    feedback._paused = false;
    feedback._program = program;
  }
  endTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active) return this._error(GL.INVALID_OPERATION, 'endTransformFeedback', 'transform feedback is not active');
    rawGL.endTransformFeedback();
    feedback._active = false;
    feedback._paused = false;
    feedback._program = null;
    for (const b of feedback._buffers) if (b.buffer) b.buffer._version++;
    for (const b of feedback._buffers) if (b.buffer && b.buffer._shadow) this._bufferChanged(GL2.TRANSFORM_FEEDBACK_BUFFER, b.buffer, 0, 0);
  }
  pauseTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active || feedback._paused) return this._error(GL.INVALID_OPERATION, 'pauseTransformFeedback', 'transform feedback is not active');
    rawGL.pauseTransformFeedback();
    feedback._paused = true;
  }
  resumeTransformFeedback() {
    const feedback = this._transformFeedback;
    if (!feedback._active || !feedback._paused || feedback._program !== this._program) return this._error(GL.INVALID_OPERATION, 'resumeTransformFeedback', 'the current program is not the same as when beginTransformFeedback was called');
    rawGL.resumeTransformFeedback();
    feedback._paused = false;
  }
  transformFeedbackVaryings(program, varyings, bufferMode) {
    this._checkArgs('transformFeedbackVaryings', 3, arguments.length);
    if (!this._check(program, WebGLProgram, 'transformFeedbackVaryings', 1, false)) return;
    const length = this._listLength(varyings, 'transformFeedbackVaryings');
    bufferMode >>>= 0;
    if (bufferMode !== GL2.INTERLEAVED_ATTRIBS && bufferMode !== GL2.SEPARATE_ATTRIBS) return this._error(GL.INVALID_ENUM, 'transformFeedbackVaryings', 'invalid buffer mode');
    const names = [];
    for (let i = 0; i < length; i++) names.push(String(varyings[i]));
    if (bufferMode === GL2.SEPARATE_ATTRIBS && names.length > this._limit(GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS)) {
      return this._error(GL.INVALID_VALUE, 'transformFeedbackVaryings', 'too many varyings');
    }
    rawGL.transformFeedbackVaryings(program._name, names, bufferMode);
    program._pendingFeedbackVaryings = { names: names, mode: bufferMode };
  }
  getTransformFeedbackVarying(program, index) {
    this._checkArgs('getTransformFeedbackVarying', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getTransformFeedbackVarying', 1, false)) return null;
    const count = program._linked && program._feedbackVaryings ? program._feedbackVaryings.names.length : 0;
    if ((index >>> 0) >= count) { this._error(GL.INVALID_VALUE, 'getTransformFeedbackVarying', 'invalid index'); return null; }
    const info = rawGL.getTransformFeedbackVarying(program._name, index >>> 0);
    if (!info) { this._error(GL.INVALID_VALUE, 'getTransformFeedbackVarying', 'invalid index'); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, info[2], info[1], info[0]);
  }
});
