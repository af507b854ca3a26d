// ---------------------------------------------------------------------------
// The WebGL 2 context's programs: what GL reports of them.

import { rawGL } from '../core/raw.js';
import { GL } from './constants.js';
import { WebGLProgram } from './objects.js';
import { zeroInitializeVariables } from './glsl.js';
import { defineMethods } from './context.js';
import { GL2 } from './constants2.js';
import { WEBGL1, WebGL2RenderingContext } from './context2.js';

defineMethods(WebGL2RenderingContext, class {
  // ----- programs: what GL reports (ES 3.0 names its active variables)

  _glslText(source) { return zeroInitializeVariables(source); }
  linkProgram(program) {
    this._checkArgs('linkProgram', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'linkProgram', 1, false)) return;
    const feedback = this._transformFeedback;
    if (feedback._active && feedback._program === program) {
      return this._glError(GL.INVALID_OPERATION, 'linkProgram', 'Cannot link program while program is associated with an active transform feedback object.');
    }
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
    if (!this._checkVariableName('getFragDataLocation', name)) return -1;
    if (!program._linked) { this._glError(GL.INVALID_OPERATION, 'glGetFragDataLocation', 'Program not linked.'); return -1; }
    return rawGL.getFragDataLocation(program._name, name);
  }
  _linkedProgram(program, method) {
    if (!this._check(program, WebGLProgram, method, 1, false)) return false;
    if (!program._linked) { this._error(GL.INVALID_OPERATION, method, 'program not linked'); return false; }
    return true;
  }
  getUniformBlockIndex(program, name) {
    this._checkArgs('getUniformBlockIndex', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniformBlockIndex', 1, false)) return GL2.INVALID_INDEX;
    name = String(name);
    if (!this._checkVariableName('getUniformBlockIndex', name)) return GL2.INVALID_INDEX;
    return rawGL.getUniformBlockIndex(program._name, name) >>> 0;
  }
  _uniformBlockIndex(fn, program, index) {
    index >>>= 0;
    if (index >= rawGL.getProgramParameter(program._name, GL2.ACTIVE_UNIFORM_BLOCKS)) { this._error(GL.INVALID_VALUE, fn, 'invalid uniform block index'); return -1; }
    return index;
  }
  getActiveUniformBlockName(program, index) {
    this._checkArgs('getActiveUniformBlockName', 2, arguments.length);
    if (!this._linkedProgram(program, 'getActiveUniformBlockName')) return null;
    index = this._uniformBlockIndex('getActiveUniformBlockName', program, index);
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
    if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM, 'getActiveUniformBlockParameter', 'invalid parameter name'); return null; }
    index = this._uniformBlockIndex('getActiveUniformBlockParameter', program, index);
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
    if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM, 'getActiveUniforms', 'invalid parameter name'); return null; }
    const count = rawGL.getProgramParameter(program._name, GL.ACTIVE_UNIFORMS);
    const list = [];
    for (let i = 0; i < length; i++) {
      const index = Number(indices[i]) >>> 0;
      if (index >= count) { this._error(GL.INVALID_VALUE, 'getActiveUniforms', 'uniform index greater than ACTIVE_UNIFORMS'); return null; }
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
    index = this._uniformBlockIndex('uniformBlockBinding', program, index);
    if (index < 0) return;
    if ((binding >>> 0) >= this._uniformBufferBindings.length) return this._glError(GL.INVALID_VALUE, 'glUniformBlockBinding', 'Index must be less than MAX_UNIFORM_BUFFER_BINDINGS.');
    rawGL.uniformBlockBinding(program._name, index, binding >>> 0);
    if (program._linked.blocks && program._linked.blocks[index]) program._linked.blocks[index].binding = binding >>> 0;
  }
});
