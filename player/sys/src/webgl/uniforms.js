// ---------------------------------------------------------------------------
// The WebGL 1 context's uniforms: setters and getUniform.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { GL } from './constants.js';
import { WebGLProgram, WebGLUniformLocation } from './objects.js';
import { TYPE_INFO } from './glsl.js';
import { floatArray, intArray } from './pixels.js';
import { uniformSetterFits, defineMethods, WebGLRenderingContext } from './context.js';

defineMethods(WebGLRenderingContext, class {
  // ----- uniforms. Values are also kept for getUniform, which _gl lacks.

  // The GL location to set, or -1 after recording an error; null and
  // undefined locations are ignored, as in WebGL.
  _uniformLocation(location, method, kind, components) {
    if (location === null || location === undefined) return -1;
    if (!(location instanceof WebGLUniformLocation)) throw this._typeError(method, notOfType(1, 'WebGLUniformLocation'));
    const program = this._program;
    if (!program || location._program !== program || location._linkCount !== program._linkCount) {
      this._error(GL.INVALID_OPERATION, method, 'location is not from the associated program');
      return -1;
    }
    if (location._uniform && !uniformSetterFits(location._uniform, kind, components)) {
      this._glError(GL.INVALID_OPERATION, method, kind === 'm' ? 'Uniform type does not match uniform method.' : 'Uniform size does not match uniform method.');
      return -1;
    }
    return location._location;
  }
  _rememberUniform(location, values, count) {
    const uniform = location._uniform;
    if (!uniform) return;
    const info = TYPE_INFO[uniform.type];
    if (!uniform.values) {
      const Values = info.kind === 'i' || info.kind === 's' ? Int32Array : info.kind === 'u' ? Uint32Array : Float32Array;
      uniform.values = new Values(info.components * uniform.size);
    }
    const start = location._element * info.components;
    const n = Math.min(count * info.components, uniform.values.length - start);
    for (let i = 0; i < n; i++) {
      const v = values[i];
      uniform.values[start + i] = info.kind === 'b' ? (v ? 1 : 0) : v;
    }
  }
  _samplerValuesValid(fn, location, values, n) {
    const uniform = location._uniform;
    if (!uniform || TYPE_INFO[uniform.type].kind !== 's') return true;
    for (let i = 0; i < n; i++) {
      if (values[i] < 0 || values[i] >= this._textureUnits.length) { this._glError(GL.INVALID_VALUE, fn, 'Sampler uniform value out of range.'); return false; }
    }
    return true;
  }
  _uniformScalars(method, location, kind, values) {
    const gl = this._uniformLocation(location, method, kind, values.length);
    if (gl < 0) return;
    if (kind === 'i') {
      for (let i = 0; i < values.length; i++) values[i] |= 0;
      if (!this._samplerValuesValid(method, location, values, values.length)) return;
    } else {
      for (let i = 0; i < values.length; i++) values[i] = +values[i];
    }
    switch (kind + values.length) {
      case 'f1': rawGL.uniform1f(gl, values[0]); break;
      case 'f2': rawGL.uniform2f(gl, values[0], values[1]); break;
      case 'f3': rawGL.uniform3f(gl, values[0], values[1], values[2]); break;
      case 'f4': rawGL.uniform4f(gl, values[0], values[1], values[2], values[3]); break;
      case 'i1': rawGL.uniform1i(gl, values[0]); break;
      case 'i2': rawGL.uniform2i(gl, values[0], values[1]); break;
      case 'i3': rawGL.uniform3i(gl, values[0], values[1], values[2]); break;
      case 'i4': rawGL.uniform4i(gl, values[0], values[1], values[2], values[3]); break;
    }
    this._rememberUniform(location, values, 1);
  }
  uniform1f(location, x) { this._checkArgs('uniform1f', 2, arguments.length); this._uniformScalars('uniform1f', location, 'f', [x]); }
  uniform2f(location, x, y) { this._checkArgs('uniform2f', 3, arguments.length); this._uniformScalars('uniform2f', location, 'f', [x, y]); }
  uniform3f(location, x, y, z) { this._checkArgs('uniform3f', 4, arguments.length); this._uniformScalars('uniform3f', location, 'f', [x, y, z]); }
  uniform4f(location, x, y, z, w) { this._checkArgs('uniform4f', 5, arguments.length); this._uniformScalars('uniform4f', location, 'f', [x, y, z, w]); }
  uniform1i(location, x) { this._checkArgs('uniform1i', 2, arguments.length); this._uniformScalars('uniform1i', location, 'i', [x]); }
  uniform2i(location, x, y) { this._checkArgs('uniform2i', 3, arguments.length); this._uniformScalars('uniform2i', location, 'i', [x, y]); }
  uniform3i(location, x, y, z) { this._checkArgs('uniform3i', 4, arguments.length); this._uniformScalars('uniform3i', location, 'i', [x, y, z]); }
  uniform4i(location, x, y, z, w) { this._checkArgs('uniform4i', 5, arguments.length); this._uniformScalars('uniform4i', location, 'i', [x, y, z, w]); }

  _uniformVector(method, location, kind, components, values, transpose) {
    const length = this._listLength(values, method);
    const gl = this._uniformLocation(location, method, kind, components);
    if (gl < 0) return;
    const per = kind === 'm' ? components * components : components;
    if (kind === 'm' && transpose) return this._error(GL.INVALID_VALUE, method, 'transpose not FALSE');
    if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
    if (length % per) return this._error(GL.INVALID_VALUE, method, 'invalid size');
    const count = length / per;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');
    const data = kind === 'i' ? intArray(values) : floatArray(values);
    if (kind === 'i' && !this._samplerValuesValid(method, location, data, data.length)) return;
    switch (method) {
      case 'uniform1fv': rawGL.uniform1fv(gl, data); break;
      case 'uniform2fv': rawGL.uniform2fv(gl, data); break;
      case 'uniform3fv': rawGL.uniform3fv(gl, data); break;
      case 'uniform4fv': rawGL.uniform4fv(gl, data); break;
      case 'uniform1iv': rawGL.uniform1iv(gl, data); break;
      case 'uniform2iv': rawGL.uniform2iv(gl, data); break;
      case 'uniform3iv': rawGL.uniform3iv(gl, data); break;
      case 'uniform4iv': rawGL.uniform4iv(gl, data); break;
      case 'uniformMatrix2fv': rawGL.uniformMatrix2fv(gl, false, data); break;
      case 'uniformMatrix3fv': rawGL.uniformMatrix3fv(gl, false, data); break;
      case 'uniformMatrix4fv': rawGL.uniformMatrix4fv(gl, false, data); break;
    }
    this._rememberUniform(location, data, count);
  }
  uniform1fv(location, v) { this._checkArgs('uniform1fv', 2, arguments.length); this._uniformVector('uniform1fv', location, 'f', 1, v); }
  uniform2fv(location, v) { this._checkArgs('uniform2fv', 2, arguments.length); this._uniformVector('uniform2fv', location, 'f', 2, v); }
  uniform3fv(location, v) { this._checkArgs('uniform3fv', 2, arguments.length); this._uniformVector('uniform3fv', location, 'f', 3, v); }
  uniform4fv(location, v) { this._checkArgs('uniform4fv', 2, arguments.length); this._uniformVector('uniform4fv', location, 'f', 4, v); }
  uniform1iv(location, v) { this._checkArgs('uniform1iv', 2, arguments.length); this._uniformVector('uniform1iv', location, 'i', 1, v); }
  uniform2iv(location, v) { this._checkArgs('uniform2iv', 2, arguments.length); this._uniformVector('uniform2iv', location, 'i', 2, v); }
  uniform3iv(location, v) { this._checkArgs('uniform3iv', 2, arguments.length); this._uniformVector('uniform3iv', location, 'i', 3, v); }
  uniform4iv(location, v) { this._checkArgs('uniform4iv', 2, arguments.length); this._uniformVector('uniform4iv', location, 'i', 4, v); }
  uniformMatrix2fv(location, transpose, v) { this._checkArgs('uniformMatrix2fv', 3, arguments.length); this._uniformVector('uniformMatrix2fv', location, 'm', 2, v, transpose); }
  uniformMatrix3fv(location, transpose, v) { this._checkArgs('uniformMatrix3fv', 3, arguments.length); this._uniformVector('uniformMatrix3fv', location, 'm', 3, v, transpose); }
  uniformMatrix4fv(location, transpose, v) { this._checkArgs('uniformMatrix4fv', 3, arguments.length); this._uniformVector('uniformMatrix4fv', location, 'm', 4, v, transpose); }

  getUniform(program, location) {
    this._checkArgs('getUniform', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniform', 1, false)) return null;
    if (!(location instanceof WebGLUniformLocation)) throw this._typeError('getUniform', notOfType(2, 'WebGLUniformLocation'));
    if (location._program !== program || location._linkCount !== program._linkCount || !program._linked) {
      this._error(GL.INVALID_OPERATION, 'getUniform', 'location is not from the associated program');
      return null;
    }
    const uniform = location._uniform;
    if (!uniform) { warnOnce('getUniform of a uniform the context could not type answers null'); return null; }
    const info = TYPE_INFO[uniform.type];
    const start = location._element * info.components;
    const stored = uniform.values;
    const read = function (i) { return stored ? stored[start + i] : 0; };
    if (info.components === 1) {
      if (info.kind === 'b') return read(0) !== 0;
      return read(0);
    }
    const values = [];
    for (let i = 0; i < info.components; i++) values.push(read(i));
    if (info.kind === 'b') return values.map(function (v) { return v !== 0; });
    if (info.kind === 'i') return new Int32Array(values);
    if (info.kind === 'u') return new Uint32Array(values);
    return new Float32Array(values);
  }
});
