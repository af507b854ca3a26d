// ---------------------------------------------------------------------------
// ANGLE_instanced_arrays, emulated on OpenGL ES 2.0: one draw per instance,
// each attribute with a divisor given as a constant value read from the copy
// of its buffer.

import { rawGL } from '../../core/raw.js';
import { warnOnce } from '../../core/console.js';
import { GL } from '../constants.js';
import { TYPE_INFO } from '../glsl.js';
import { attribTypeSize, defineMethods, WebGLRenderingContext } from '../context.js';

// Element `element` of an attribute array as four floats, from the copy of
// its buffer: missing components are 0, 0, 0, 1; normalized integers as
// OpenGL ES 2.0 maps them.
function instanceValue(a, element) {
  const value = [0, 0, 0, 1];
  const shadow = a.buffer._shadow;
  if (!shadow) {
    warnOnce('ANGLE_instanced_arrays: a buffer filled before the extension was enabled gives its instances zeros');
    return [0, 0, 0, 0];
  }
  const bytes = attribTypeSize(a.type);
  const view = new DataView(shadow.buffer, shadow.byteOffset, shadow.byteLength);
  const at = a.offset + element * (a.stride || a.size * bytes);
  for (let c = 0; c < a.size; c++) {
    const p = at + c * bytes;
    let v;
    switch (a.type) {
      case GL.BYTE: v = view.getInt8(p); if (a.normalized) v = (2 * v + 1) / 255; break;
      case GL.UNSIGNED_BYTE: v = view.getUint8(p); if (a.normalized) v /= 255; break;
      case GL.SHORT: v = view.getInt16(p, true); if (a.normalized) v = (2 * v + 1) / 65535; break;
      case GL.UNSIGNED_SHORT: v = view.getUint16(p, true); if (a.normalized) v /= 65535; break;
      default: v = view.getFloat32(p, true);
    }
    value[c] = v;
  }
  return value;
}

defineMethods(WebGLRenderingContext, class {
  // ----- instancing (ANGLE_instanced_arrays), emulated: one draw per
  // instance, each attribute with a divisor given as a constant value read
  // from the copy of its buffer.

  _vertexAttribDivisor(index, divisor, argumentCount) {
    this._checkArgs('ANGLEInstancedArrays.vertexAttribDivisorANGLE', 2, argumentCount);
    index = this._attribIndex('vertexAttribDivisorANGLE', index);
    if (index < 0) return;
    this._attribs[index].divisor = divisor >>> 0;
    if (divisor >>> 0) this._divisorsSet = true;
  }
  // The enabled attributes with a divisor that the program reads, with the
  // GL location each is read at.
  _dividedAttributes() {
    const found = [];
    const linked = this._program._linked;
    for (const attribute of linked.attributes) {
      for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
        const a = this._attribs[attribute.scriptLocation + s];
        if (a && a.enabled && a.divisor) found.push({ location: attribute.location + s, script: attribute.scriptLocation + s, attrib: a });
      }
    }
    return found;
  }
  _drawInstances(instances, draw) {
    const divided = this._dividedAttributes();
    if (!divided.length) {
      for (let i = 0; i < instances; i++) draw();
      return;
    }
    for (const d of divided) rawGL.disableVertexAttribArray(d.location);
    try {
      for (let i = 0; i < instances; i++) {
        for (const d of divided) {
          const v = instanceValue(d.attrib, Math.floor(i / d.attrib.divisor));
          rawGL.vertexAttrib4f(d.location, v[0], v[1], v[2], v[3]);
        }
        draw();
      }
    } finally {
      for (const d of divided) {
        rawGL.enableVertexAttribArray(d.location);
        const value = this._attribValues[d.script];
        rawGL.vertexAttrib4f(d.location, value[0], value[1], value[2], value[3]);
      }
    }
  }
});
