// ---------------------------------------------------------------------------
// WebGL 2 texture and renderbuffer formats (those of OpenGL ES 3.0): per
// internal format its format, the types it takes, what its texels are, its
// bits per channel, whether it renders (color: 'c', or with
// EXT_color_buffer_float: 'f'; depth/stencil: 'd') and filters (with
// OES_texture_float_linear: 'f').

import { rgbaToFormat } from './pixels.js';
import { GL2 } from './constants2.js';

const FORMATS2 = (function () {
  const table = new Map();
  // internalformat format types kind bits(r.g.b.a.d.s) renders filters
  const rows = [
    'R8 RED UNSIGNED_BYTE n 8.0.0.0.0.0 c y', 'R8_SNORM RED BYTE n 8.0.0.0.0.0 - y',
    'R16F RED HALF_FLOAT,FLOAT f 16.0.0.0.0.0 f y', 'R32F RED FLOAT f 32.0.0.0.0.0 f f',
    'R8UI RED_INTEGER UNSIGNED_BYTE u 8.0.0.0.0.0 c -', 'R8I RED_INTEGER BYTE i 8.0.0.0.0.0 c -',
    'R16UI RED_INTEGER UNSIGNED_SHORT u 16.0.0.0.0.0 c -', 'R16I RED_INTEGER SHORT i 16.0.0.0.0.0 c -',
    'R32UI RED_INTEGER UNSIGNED_INT u 32.0.0.0.0.0 c -', 'R32I RED_INTEGER INT i 32.0.0.0.0.0 c -',
    'RG8 RG UNSIGNED_BYTE n 8.8.0.0.0.0 c y', 'RG8_SNORM RG BYTE n 8.8.0.0.0.0 - y',
    'RG16F RG HALF_FLOAT,FLOAT f 16.16.0.0.0.0 f y', 'RG32F RG FLOAT f 32.32.0.0.0.0 f f',
    'RG8UI RG_INTEGER UNSIGNED_BYTE u 8.8.0.0.0.0 c -', 'RG8I RG_INTEGER BYTE i 8.8.0.0.0.0 c -',
    'RG16UI RG_INTEGER UNSIGNED_SHORT u 16.16.0.0.0.0 c -', 'RG16I RG_INTEGER SHORT i 16.16.0.0.0.0 c -',
    'RG32UI RG_INTEGER UNSIGNED_INT u 32.32.0.0.0.0 c -', 'RG32I RG_INTEGER INT i 32.32.0.0.0.0 c -',
    'RGB8 RGB UNSIGNED_BYTE n 8.8.8.0.0.0 c y', 'SRGB8 RGB UNSIGNED_BYTE n 8.8.8.0.0.0 - y',
    'RGB565 RGB UNSIGNED_BYTE,UNSIGNED_SHORT_5_6_5 n 5.6.5.0.0.0 c y', 'RGB8_SNORM RGB BYTE n 8.8.8.0.0.0 - y',
    'R11F_G11F_B10F RGB UNSIGNED_INT_10F_11F_11F_REV,HALF_FLOAT,FLOAT f 11.11.10.0.0.0 f y',
    'RGB9_E5 RGB UNSIGNED_INT_5_9_9_9_REV,HALF_FLOAT,FLOAT f 9.9.9.0.0.0 - y',
    'RGB16F RGB HALF_FLOAT,FLOAT f 16.16.16.0.0.0 - y', 'RGB32F RGB FLOAT f 32.32.32.0.0.0 - f',
    'RGB8UI RGB_INTEGER UNSIGNED_BYTE u 8.8.8.0.0.0 - -', 'RGB8I RGB_INTEGER BYTE i 8.8.8.0.0.0 - -',
    'RGB16UI RGB_INTEGER UNSIGNED_SHORT u 16.16.16.0.0.0 - -', 'RGB16I RGB_INTEGER SHORT i 16.16.16.0.0.0 - -',
    'RGB32UI RGB_INTEGER UNSIGNED_INT u 32.32.32.0.0.0 - -', 'RGB32I RGB_INTEGER INT i 32.32.32.0.0.0 - -',
    'RGBA8 RGBA UNSIGNED_BYTE n 8.8.8.8.0.0 c y', 'SRGB8_ALPHA8 RGBA UNSIGNED_BYTE n 8.8.8.8.0.0 c y',
    'RGBA8_SNORM RGBA BYTE n 8.8.8.8.0.0 - y',
    'RGB5_A1 RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_5_5_5_1,UNSIGNED_INT_2_10_10_10_REV n 5.5.5.1.0.0 c y',
    'RGBA4 RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_4_4_4_4 n 4.4.4.4.0.0 c y',
    'RGB10_A2 RGBA UNSIGNED_INT_2_10_10_10_REV n 10.10.10.2.0.0 c y',
    'RGBA16F RGBA HALF_FLOAT,FLOAT f 16.16.16.16.0.0 f y', 'RGBA32F RGBA FLOAT f 32.32.32.32.0.0 f f',
    'RGBA8UI RGBA_INTEGER UNSIGNED_BYTE u 8.8.8.8.0.0 c -', 'RGBA8I RGBA_INTEGER BYTE i 8.8.8.8.0.0 c -',
    'RGB10_A2UI RGBA_INTEGER UNSIGNED_INT_2_10_10_10_REV u 10.10.10.2.0.0 c -',
    'RGBA16UI RGBA_INTEGER UNSIGNED_SHORT u 16.16.16.16.0.0 c -', 'RGBA16I RGBA_INTEGER SHORT i 16.16.16.16.0.0 c -',
    'RGBA32UI RGBA_INTEGER UNSIGNED_INT u 32.32.32.32.0.0 c -', 'RGBA32I RGBA_INTEGER INT i 32.32.32.32.0.0 c -',
    'DEPTH_COMPONENT16 DEPTH_COMPONENT UNSIGNED_SHORT,UNSIGNED_INT d 0.0.0.0.16.0 d -',
    'DEPTH_COMPONENT24 DEPTH_COMPONENT UNSIGNED_INT d 0.0.0.0.24.0 d -',
    'DEPTH_COMPONENT32F DEPTH_COMPONENT FLOAT d 0.0.0.0.32.0 d -',
    'DEPTH24_STENCIL8 DEPTH_STENCIL UNSIGNED_INT_24_8 d 0.0.0.0.24.8 d -',
    'DEPTH32F_STENCIL8 DEPTH_STENCIL FLOAT_32_UNSIGNED_INT_24_8_REV d 0.0.0.0.32.8 d -',
    // Unsized: the WebGL 1 formats, which WebGL 2 keeps.
    'RGB RGB UNSIGNED_BYTE,UNSIGNED_SHORT_5_6_5 n 8.8.8.0.0.0 c y',
    'RGBA RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_4_4_4_4,UNSIGNED_SHORT_5_5_5_1 n 8.8.8.8.0.0 c y',
    'LUMINANCE_ALPHA LUMINANCE_ALPHA UNSIGNED_BYTE n 8.0.0.8.0.0 - y', 'LUMINANCE LUMINANCE UNSIGNED_BYTE n 8.0.0.0.0.0 - y',
    'ALPHA ALPHA UNSIGNED_BYTE n 0.0.0.8.0.0 - y',
  ];
  for (const row of rows) {
    const f = row.split(' ');
    table.set(GL2[f[0]], {
      name: f[0], format: GL2[f[1]], types: f[2].split(',').map(function (t) { return GL2[t]; }), kind: f[3],
      bits: f[4].split('.').map(Number), renders: f[5], filters: f[6], sized: f[0] !== f[1],
    });
  }
  return table;
})();

// Renderbuffer formats beyond the texture ones: stencil alone, and WebGL's
// DEPTH_STENCIL (made as DEPTH24_STENCIL8).
const RENDERBUFFER_ONLY_FORMATS2 = new Map([
  [GL2.STENCIL_INDEX8, { name: 'STENCIL_INDEX8', kind: 'd', bits: [0, 0, 0, 0, 0, 8], renders: 'd' }],
  [GL2.DEPTH_STENCIL, { name: 'DEPTH_STENCIL', kind: 'd', bits: [0, 0, 0, 0, 24, 8], renders: 'd' }],
]);

// Components of a format, integer formats included.
function formatComponents2(format) {
  switch (format) {
    case GL2.RED: case GL2.RED_INTEGER: case GL2.ALPHA: case GL2.LUMINANCE: case GL2.DEPTH_COMPONENT: return 1;
    case GL2.RG: case GL2.RG_INTEGER: case GL2.LUMINANCE_ALPHA: case GL2.DEPTH_STENCIL: return 2;
    case GL2.RGB: case GL2.RGB_INTEGER: return 3;
    case GL2.RGBA: case GL2.RGBA_INTEGER: return 4;
  }
  return 0;
}

// Bytes per pixel of a format/type pair (0 when unknown).
function bytesPerPixel2(format, type) {
  switch (type) {
    case GL2.UNSIGNED_BYTE: case GL2.BYTE: return format === GL2.DEPTH_STENCIL ? 0 : formatComponents2(format);
    case GL2.UNSIGNED_SHORT: case GL2.SHORT: case GL2.HALF_FLOAT: return format === GL2.DEPTH_STENCIL ? 0 : 2 * formatComponents2(format);
    case GL2.UNSIGNED_INT: case GL2.INT: case GL2.FLOAT: return format === GL2.DEPTH_STENCIL ? 0 : 4 * formatComponents2(format);
    case GL2.UNSIGNED_SHORT_5_6_5: case GL2.UNSIGNED_SHORT_4_4_4_4: case GL2.UNSIGNED_SHORT_5_5_5_1: return 2;
    case GL2.UNSIGNED_INT_2_10_10_10_REV: case GL2.UNSIGNED_INT_10F_11F_11F_REV: case GL2.UNSIGNED_INT_5_9_9_9_REV:
    case GL2.UNSIGNED_INT_24_8: return 4;
    case GL2.FLOAT_32_UNSIGNED_INT_24_8_REV: return 8;
  }
  return 0;
}

// The typed array WebGL 2 takes for pixels of a type (null: only null pixels).
function typedArrayFor2(type) {
  switch (type) {
    case GL2.BYTE: return Int8Array;
    case GL2.UNSIGNED_BYTE: return Uint8Array;
    case GL2.SHORT: return Int16Array;
    case GL2.UNSIGNED_SHORT: case GL2.UNSIGNED_SHORT_5_6_5: case GL2.UNSIGNED_SHORT_4_4_4_4: case GL2.UNSIGNED_SHORT_5_5_5_1:
    case GL2.HALF_FLOAT: return Uint16Array;
    case GL2.INT: return Int32Array;
    case GL2.UNSIGNED_INT: case GL2.UNSIGNED_INT_2_10_10_10_REV: case GL2.UNSIGNED_INT_10F_11F_11F_REV:
    case GL2.UNSIGNED_INT_5_9_9_9_REV: case GL2.UNSIGNED_INT_24_8: return Uint32Array;
    case GL2.FLOAT: return Float32Array;
  }
  return null;
}

function typedArrayMatches2(type, view) {
  const Type = typedArrayFor2(type);
  if (!Type) return false;
  return view instanceof Type || Type === Uint8Array && view instanceof Uint8ClampedArray;
}

// A float as the bits of a half float (rounded to nearest).
function toHalfFloat(value) {
  const f = new Float32Array([value]);
  const bits = new Uint32Array(f.buffer)[0];
  const sign = bits >>> 16 & 0x8000;
  const exponent = (bits >>> 23 & 0xff) - 127 + 15;
  if (exponent >= 31) return sign | 0x7c00;
  if (exponent <= 0) return sign | Math.round((bits & 0x7fffff | 0x800000) / Math.pow(2, 14 - exponent));
  return sign | exponent << 10 | Math.round((bits & 0x7fffff) / 0x2000);
}

// 8-bit RGBA pixels in another format/type of WebGL 2, rows tightly packed;
// null for a pair images do not convert to (integer, depth and packed
// float formats).
function rgbaToFormat2(rgba, width, height, format, type) {
  const channels = { [GL2.RED]: [0], [GL2.RG]: [0, 1], [GL2.RGB]: [0, 1, 2], [GL2.RGBA]: [0, 1, 2, 3],
    [GL2.LUMINANCE]: [0], [GL2.LUMINANCE_ALPHA]: [0, 3], [GL2.ALPHA]: [3] }[format];
  if (!channels) return null;
  if (type === GL2.UNSIGNED_SHORT_5_6_5 || type === GL2.UNSIGNED_SHORT_4_4_4_4 || type === GL2.UNSIGNED_SHORT_5_5_5_1) {
    return rgbaToFormat(rgba, width, height, format, type, 1);
  }
  const count = width * height;
  const n = channels.length;
  let out;
  if (type === GL2.UNSIGNED_BYTE) out = new Uint8Array(count * n);
  else if (type === GL2.FLOAT) out = new Float32Array(count * n);
  else if (type === GL2.HALF_FLOAT) out = new Uint16Array(count * n);
  else return null;
  for (let i = 0; i < count; i++) {
    for (let c = 0; c < n; c++) {
      const v = rgba[i * 4 + channels[c]];
      out[i * n + c] = type === GL2.UNSIGNED_BYTE ? v : type === GL2.FLOAT ? v / 255 : toHalfFloat(v / 255);
    }
  }
  return new Uint8Array(out.buffer);
}

export { FORMATS2, RENDERBUFFER_ONLY_FORMATS2, formatComponents2, bytesPerPixel2, typedArrayFor2,
  typedArrayMatches2, rgbaToFormat2 };
