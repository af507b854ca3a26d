// ---------------------------------------------------------------------------
// Geometry interfaces: DOMPoint and DOMMatrix (with their read-only
// parents), as Chromium has them: a matrix is 4x4, column-major in m11..m44,
// with a..f its 2D part, and remembers whether it is 2D.

import { failedTo, domTypeError } from '../core/errors.js';

const MATRIX_KEYS = ['m11', 'm12', 'm13', 'm14', 'm21', 'm22', 'm23', 'm24', 'm31', 'm32', 'm33', 'm34', 'm41', 'm42', 'm43', 'm44'];
const pointValues = new WeakMap();
const matrixValues = new WeakMap();

class DOMPointReadOnly {
  constructor(x, y, z, w) {
    pointValues.set(this, [x === undefined ? 0 : +x, y === undefined ? 0 : +y, z === undefined ? 0 : +z, w === undefined ? 1 : +w]);
  }
  static fromPoint(other) {
    other = other || {};
    return new this(other.x, other.y, other.z, other.w);
  }
  get x() { return pointValues.get(this)[0]; }
  get y() { return pointValues.get(this)[1]; }
  get z() { return pointValues.get(this)[2]; }
  get w() { return pointValues.get(this)[3]; }
  matrixTransform(matrix) {
    const m = matrixValues.get(matrix instanceof DOMMatrixReadOnly ? matrix : DOMMatrixReadOnly.fromMatrix(matrix)).m;
    const [x, y, z, w] = pointValues.get(this);
    return new DOMPoint(m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
      m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w);
  }
  toJSON() { return { x: this.x, y: this.y, z: this.z, w: this.w }; }
}

class DOMPoint extends DOMPointReadOnly {
  get x() { return pointValues.get(this)[0]; }
  set x(v) { pointValues.get(this)[0] = +v; }
  get y() { return pointValues.get(this)[1]; }
  set y(v) { pointValues.get(this)[1] = +v; }
  get z() { return pointValues.get(this)[2]; }
  set z(v) { pointValues.get(this)[2] = +v; }
  get w() { return pointValues.get(this)[3]; }
  set w(v) { pointValues.get(this)[3] = +v; }
}

const IDENTITY_MATRIX = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];

// a * b, both column-major.
function matrixProduct(a, b) {
  const out = new Array(16);
  for (let col = 0; col < 4; col++) {
    for (let row = 0; row < 4; row++) {
      let sum = 0;
      for (let k = 0; k < 4; k++) sum += a[k * 4 + row] * b[col * 4 + k];
      out[col * 4 + row] = sum;
    }
  }
  return out;
}

function matrixFromInit(init, owner) {
  if (init === undefined) return { m: IDENTITY_MATRIX.slice(), is2D: true };
  if (typeof init === 'string') {
    if (init.trim() === '' || init.trim() === 'none') return { m: IDENTITY_MATRIX.slice(), is2D: true };
    const m = /^\s*matrix(3d)?\(([^)]*)\)\s*$/.exec(init);
    if (!m) throw new SyntaxError(failedTo(owner, null, "Failed to parse '" + init + "'."));
    return matrixFromInit(m[2].split(',').map(Number), owner);
  }
  if (Array.isArray(init) || ArrayBuffer.isView(init)) {
    const list = Array.from(init, Number);
    if (list.length === 6) return { m: [list[0], list[1], 0, 0, list[2], list[3], 0, 0, 0, 0, 1, 0, list[4], list[5], 0, 1], is2D: true };
    if (list.length === 16) return { m: list, is2D: false };
    throw domTypeError(owner, null, 'The sequence must contain 6 elements for a 2D matrix or 16 elements for a 3D matrix.');
  }
  throw domTypeError(owner, null, "The provided value is not of type '(DOMString or sequence<unrestricted double>)'.");
}

class DOMMatrixReadOnly {
  constructor(init) {
    matrixValues.set(this, matrixFromInit(init, new.target === DOMMatrix ? 'DOMMatrix' : 'DOMMatrixReadOnly'));
  }
  static fromMatrix(other) {
    if (other instanceof DOMMatrixReadOnly) {
      const v = matrixValues.get(other);
      return matrixOfValues(this, v.m.slice(), v.is2D);
    }
    other = other || {};
    const is2D = other.is2D !== undefined ? !!other.is2D :
      ['m13', 'm14', 'm23', 'm24', 'm31', 'm32', 'm34', 'm43'].every(function (k) { return !other[k]; }) &&
      (other.m33 === undefined || other.m33 === 1) && (other.m44 === undefined || other.m44 === 1);
    const m = IDENTITY_MATRIX.slice();
    const alias = { m11: 'a', m12: 'b', m21: 'c', m22: 'd', m41: 'e', m42: 'f' };
    MATRIX_KEYS.forEach(function (key, i) {
      const value = other[key] !== undefined ? other[key] : alias[key] !== undefined ? other[alias[key]] : undefined;
      if (value !== undefined) m[i] = +value;
    });
    return matrixOfValues(this, m, is2D);
  }
  static fromFloat32Array(array) { return new this(Array.from(array)); }
  static fromFloat64Array(array) { return new this(Array.from(array)); }
  get a() { return matrixValues.get(this).m[0]; }
  get b() { return matrixValues.get(this).m[1]; }
  get c() { return matrixValues.get(this).m[4]; }
  get d() { return matrixValues.get(this).m[5]; }
  get e() { return matrixValues.get(this).m[12]; }
  get f() { return matrixValues.get(this).m[13]; }
  get is2D() { return matrixValues.get(this).is2D; }
  get isIdentity() { const m = matrixValues.get(this).m; return m.every(function (v, i) { return v === IDENTITY_MATRIX[i]; }); }
  multiply(other) { return DOMMatrix.fromMatrix(this).multiplySelf(other); }
  translate(tx, ty, tz) { return DOMMatrix.fromMatrix(this).translateSelf(tx, ty, tz); }
  scale(sx, sy, sz, ox, oy, oz) { return DOMMatrix.fromMatrix(this).scaleSelf(sx, sy, sz, ox, oy, oz); }
  scaleNonUniform(sx, sy) { return DOMMatrix.fromMatrix(this).scaleSelf(sx, sy === undefined ? 1 : sy, 1); }
  rotate(rx, ry, rz) { return DOMMatrix.fromMatrix(this).rotateSelf(rx, ry, rz); }
  rotateAxisAngle(x, y, z, angle) { return DOMMatrix.fromMatrix(this).rotateAxisAngleSelf(x, y, z, angle); }
  skewX(sx) { return DOMMatrix.fromMatrix(this).skewXSelf(sx); }
  skewY(sy) { return DOMMatrix.fromMatrix(this).skewYSelf(sy); }
  flipX() { return this.multiply(new DOMMatrix([-1, 0, 0, 1, 0, 0])); }
  flipY() { return this.multiply(new DOMMatrix([1, 0, 0, -1, 0, 0])); }
  inverse() { return DOMMatrix.fromMatrix(this).invertSelf(); }
  transformPoint(point) { return DOMPointReadOnly.fromPoint(point).matrixTransform(this); }
  toFloat32Array() { return new Float32Array(matrixValues.get(this).m); }
  toFloat64Array() { return new Float64Array(matrixValues.get(this).m); }
  toJSON() {
    const out = { a: this.a, b: this.b, c: this.c, d: this.d, e: this.e, f: this.f };
    MATRIX_KEYS.forEach((key) => { out[key] = this[key]; });
    out.is2D = this.is2D;
    out.isIdentity = this.isIdentity;
    return out;
  }
  toString() {
    const v = matrixValues.get(this);
    const list = v.is2D ? [v.m[0], v.m[1], v.m[4], v.m[5], v.m[12], v.m[13]] : v.m;
    return (v.is2D ? 'matrix(' : 'matrix3d(') + list.join(', ') + ')';
  }
}
MATRIX_KEYS.forEach(function (key, i) {
  Object.defineProperty(DOMMatrixReadOnly.prototype, key, { get: function () { return matrixValues.get(this).m[i]; }, configurable: true });
});

function matrixOfValues(Kind, m, is2D) {
  const matrix = Object.create(Kind.prototype);
  matrixValues.set(matrix, { m: m, is2D: is2D });
  return matrix;
}

class DOMMatrix extends DOMMatrixReadOnly {
  multiplySelf(other) {
    const o = other instanceof DOMMatrixReadOnly ? other : DOMMatrixReadOnly.fromMatrix(other);
    const v = matrixValues.get(this), w = matrixValues.get(o);
    v.m = matrixProduct(v.m, w.m);
    v.is2D = v.is2D && w.is2D;
    return this;
  }
  preMultiplySelf(other) {
    const o = other instanceof DOMMatrixReadOnly ? other : DOMMatrixReadOnly.fromMatrix(other);
    const v = matrixValues.get(this), w = matrixValues.get(o);
    v.m = matrixProduct(w.m, v.m);
    v.is2D = v.is2D && w.is2D;
    return this;
  }
  translateSelf(tx, ty, tz) {
    tx = +(tx || 0); ty = +(ty || 0); tz = +(tz || 0);
    const t = IDENTITY_MATRIX.slice();
    t[12] = tx; t[13] = ty; t[14] = tz;
    return applyToMatrix(this, t, tz === 0);
  }
  scaleSelf(sx, sy, sz, ox, oy, oz) {
    sx = sx === undefined ? 1 : +sx; sy = sy === undefined ? sx : +sy; sz = sz === undefined ? 1 : +sz;
    ox = +(ox || 0); oy = +(oy || 0); oz = +(oz || 0);
    this.translateSelf(ox, oy, oz);
    const s = IDENTITY_MATRIX.slice();
    s[0] = sx; s[5] = sy; s[10] = sz;
    applyToMatrix(this, s, sz === 1);
    return this.translateSelf(-ox, -oy, -oz);
  }
  rotateSelf(rx, ry, rz) {
    if (ry === undefined && rz === undefined) { rz = rx === undefined ? 0 : rx; rx = 0; ry = 0; }
    rx = +(rx || 0); ry = +(ry || 0); rz = +(rz || 0);
    if (rz) this.rotateAxisAngleSelf(0, 0, 1, rz);
    if (ry) this.rotateAxisAngleSelf(0, 1, 0, ry);
    if (rx) this.rotateAxisAngleSelf(1, 0, 0, rx);
    return this;
  }
  rotateAxisAngleSelf(x, y, z, angle) {
    x = +(x || 0); y = +(y || 0); z = +(z || 0);
    const length = Math.hypot(x, y, z);
    if (!length) return this;
    x /= length; y /= length; z /= length;
    const [c, s] = cosineAndSine(+(angle || 0));
    const t = 1 - c;
    const r = [t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
      t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, 0, 0, 0, 1];
    return applyToMatrix(this, r, x === 0 && y === 0);
  }
  skewXSelf(sx) {
    const k = IDENTITY_MATRIX.slice();
    k[4] = Math.tan((+(sx || 0)) * Math.PI / 180);
    return applyToMatrix(this, k, true);
  }
  skewYSelf(sy) {
    const k = IDENTITY_MATRIX.slice();
    k[1] = Math.tan((+(sy || 0)) * Math.PI / 180);
    return applyToMatrix(this, k, true);
  }
  invertSelf() {
    const v = matrixValues.get(this);
    const inverse = matrixInverse(v.m);
    if (inverse === null) { v.m = v.m.map(function () { return NaN; }); v.is2D = false; }
    else v.m = inverse;
    return this;
  }
  setMatrixValue(text) {
    const v = matrixFromInit(String(text), 'DOMMatrix');
    matrixValues.set(this, v);
    return this;
  }
}
for (const [key, i] of [['a', 0], ['b', 1], ['c', 4], ['d', 5], ['e', 12], ['f', 13]].concat(MATRIX_KEYS.map(function (k, i) { return [k, i]; }))) {
  Object.defineProperty(DOMMatrix.prototype, key, {
    get: function () { return matrixValues.get(this).m[i]; },
    set: function (value) {
      const v = matrixValues.get(this);
      v.m[i] = +value;
      if ([2, 3, 6, 7, 8, 9, 11, 14].indexOf(i) >= 0 && +value !== 0) v.is2D = false;
      if ((i === 10 || i === 15) && +value !== 1) v.is2D = false;
    },
    configurable: true,
  });
}

// Right angles give exact values, as Chromium's do.
function cosineAndSine(degrees) {
  const turn = ((degrees % 360) + 360) % 360;
  if (turn === 0) return [1, 0];
  if (turn === 90) return [0, 1];
  if (turn === 180) return [-1, 0];
  if (turn === 270) return [0, -1];
  const rad = degrees * Math.PI / 180;
  return [Math.cos(rad), Math.sin(rad)];
}

function applyToMatrix(matrix, by, keeps2D) {
  const v = matrixValues.get(matrix);
  v.m = matrixProduct(v.m, by);
  v.is2D = v.is2D && keeps2D;
  return matrix;
}

// The inverse of a 4x4 matrix (column-major), or null when it has none.
function matrixInverse(m) {
  const inv = new Array(16);
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (!det || !isFinite(det)) return null;
  return inv.map(function (x) { return x / det; });
}

export { DOMPointReadOnly, DOMPoint, DOMMatrixReadOnly, DOMMatrix };
