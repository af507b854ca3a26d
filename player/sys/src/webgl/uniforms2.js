// ---------------------------------------------------------------------------
// The WebGL 2 context's uniforms: unsigned integers, matrices of other shapes,
// sub-arrays and uniform blocks.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { GL } from './constants.js';
import { WebGLUniformLocation } from './objects.js';
import { TYPE_INFO } from './glsl.js';
import { floatArray } from './pixels.js';
import { defineMethods } from './context.js';
import { WebGL2RenderingContext } from './context2.js';

defineMethods(WebGL2RenderingContext, class {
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
    if (srcOffset > length || srcLength && srcOffset + srcLength > length) { this._error(GL.INVALID_VALUE, method, 'invalid srcOffset'); return null; }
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
    if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
    if (length % components) return this._error(GL.INVALID_VALUE, method, 'invalid size');
    const count = length / components;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');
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
    if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
    if (length % per) return this._error(GL.INVALID_VALUE, method, 'invalid size');
    const count = length / per;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');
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
    if (!program || location._program !== program || location._linkCount !== program._linkCount) {
      this._error(GL.INVALID_OPERATION, method, 'location is not from the associated program');
      return -1;
    }
    const info = location._uniform ? TYPE_INFO[location._uniform.type] : null;
    if (info && (info.kind !== 'm' || info.components !== components)) { this._glError(GL.INVALID_OPERATION, method, 'Uniform type does not match uniform method.'); return -1; }
    return location._location;
  }
});
