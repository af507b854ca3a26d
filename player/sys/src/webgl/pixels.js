// ---------------------------------------------------------------------------
// Pixel data: texture targets, formats and sizes, the typed arrays the raw
// calls take, flips and premultiplication, and the shaders that do the same
// by drawing.

import { rawGL } from '../core/raw.js';
import { GL, EXT } from './constants.js';

function isPowerOfTwo(n) { return n > 0 && (n & (n - 1)) === 0; }

const CUBE_FACES = [GL.TEXTURE_CUBE_MAP_POSITIVE_X, GL.TEXTURE_CUBE_MAP_NEGATIVE_X, GL.TEXTURE_CUBE_MAP_POSITIVE_Y,
  GL.TEXTURE_CUBE_MAP_NEGATIVE_Y, GL.TEXTURE_CUBE_MAP_POSITIVE_Z, GL.TEXTURE_CUBE_MAP_NEGATIVE_Z];

function isCubeFace(target) { return target >= GL.TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL.TEXTURE_CUBE_MAP_NEGATIVE_Z; }

function formatComponents(format) {
  switch (format) {
    case GL.ALPHA: case GL.LUMINANCE: case GL.DEPTH_COMPONENT: case GL.DEPTH_STENCIL: return 1;
    case GL.LUMINANCE_ALPHA: return 2;
    case GL.RGB: case EXT.SRGB_EXT: return 3;
    case GL.RGBA: case EXT.SRGB_ALPHA_EXT: return 4;
  }
  return 0;
}

// Bytes per pixel of a format/type pair, 0 for pairs WebGL refuses.
function bytesPerPixel(format, type) {
  switch (type) {
    case GL.UNSIGNED_BYTE: return formatComponents(format);
    case GL.UNSIGNED_SHORT_5_6_5: return format === GL.RGB ? 2 : 0;
    case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1: return format === GL.RGBA ? 2 : 0;
    case GL.FLOAT: return 4 * formatComponents(format);
    case EXT.HALF_FLOAT_OES: return 2 * formatComponents(format);
    case GL.UNSIGNED_SHORT: return format === GL.DEPTH_COMPONENT ? 2 : 0;
    case GL.UNSIGNED_INT: return format === GL.DEPTH_COMPONENT ? 4 : 0;
    case EXT.UNSIGNED_INT_24_8_WEBGL: return format === GL.DEPTH_STENCIL ? 4 : 0;
  }
  return 0;
}

// Bytes GL reads for an image of the given rows under an unpack alignment.
function imageByteSize(width, height, pixelBytes, alignment) {
  if (width === 0 || height === 0) return 0;
  const row = width * pixelBytes;
  const stride = Math.ceil(row / alignment) * alignment;
  return stride * (height - 1) + row;
}

function typedArrayMatches(type, view) {
  switch (type) {
    case GL.UNSIGNED_BYTE: return view instanceof Uint8Array || view instanceof Uint8ClampedArray;
    case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1:
    case GL.UNSIGNED_SHORT: case EXT.HALF_FLOAT_OES: return view instanceof Uint16Array;
    case GL.FLOAT: return view instanceof Float32Array;
    case GL.UNSIGNED_INT: case EXT.UNSIGNED_INT_24_8_WEBGL: return view instanceof Uint32Array;
  }
  return false;
}

// Why pixels of `type` cannot be in a view of another kind, as Chromium
// says it (every type a kind of array takes is named by the kind's first).
function arrayTypeMismatch(type) {
  switch (type) {
    case 0x1401: return 'type UNSIGNED_BYTE but ArrayBufferView not Uint8Array or Uint8ClampedArray';
    case 0x1400: return 'type BYTE but ArrayBufferView not Int8Array';
    case 0x1402: return 'type SHORT but ArrayBufferView not Int16Array';
    case 0x140b: case EXT.HALF_FLOAT_OES: return 'type HALF_FLOAT_OES but ArrayBufferView is not NULL and not Uint16Array';
    case 0x1404: return 'type INT but ArrayBufferView not Int32Array';
    case GL.FLOAT: return 'type FLOAT but ArrayBufferView not Float32Array';
    case GL.UNSIGNED_SHORT: case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1:
      return 'type UNSIGNED_SHORT but ArrayBufferView not Uint16Array';
  }
  return 'type UNSIGNED_INT but ArrayBufferView not Uint32Array';
}

// An array over its own whole buffer, as the raw calls read whole buffers.
function ownedBytes(data) {
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (data.byteOffset === 0 && data.byteLength === data.buffer.byteLength) return data;
  return new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
}

function floatArray(values) {
  if (values instanceof Float32Array && values.byteOffset === 0 && values.byteLength === values.buffer.byteLength) return values;
  return new Float32Array(values);
}

function intArray(values) {
  if (values instanceof Int32Array && values.byteOffset === 0 && values.byteLength === values.buffer.byteLength) return values;
  return new Int32Array(values);
}

// Rows of pixel data flipped top to bottom, for UNPACK_FLIP_Y_WEBGL.
function flipRows(bytes, width, height, pixelBytes, alignment) {
  const row = width * pixelBytes;
  const stride = Math.ceil(row / alignment) * alignment;
  const out = new Uint8Array(bytes.length);
  for (let y = 0; y < height; y++) {
    out.set(bytes.subarray(y * stride, y * stride + row), (height - 1 - y) * stride);
  }
  return out;
}

// Straight to premultiplied alpha, for UNPACK_PREMULTIPLY_ALPHA_WEBGL on
// 8-bit data with alpha.
function premultiplyRows(bytes, width, height, format, alignment) {
  const components = format === GL.RGBA ? 4 : format === GL.LUMINANCE_ALPHA ? 2 : 0;
  if (!components) return bytes;
  const row = width * components;
  const stride = Math.ceil(row / alignment) * alignment;
  const out = new Uint8Array(bytes);
  for (let y = 0; y < height; y++) {
    for (let i = y * stride, end = y * stride + row; i < end; i += components) {
      const a = out[i + components - 1];
      for (let c = 0; c < components - 1; c++) out[i + c] = Math.round(out[i + c] * a / 255);
    }
  }
  return out;
}

// 8-bit RGBA pixels (such as ImageData) in another format/type, rows packed
// under the unpack alignment.
function rgbaToFormat(rgba, width, height, format, type, alignment) {
  const pixelBytes = bytesPerPixel(format, type);
  const row = width * pixelBytes;
  const stride = Math.ceil(row / alignment) * alignment;
  // RGBA bytes with no padding at the rows' ends are already what GL takes.
  if (format === GL.RGBA && type === GL.UNSIGNED_BYTE && stride === row) return new Uint8Array(rgba.buffer, rgba.byteOffset, row * height);
  const out = new Uint8Array(imageByteSize(width, height, pixelBytes, alignment));
  const view = new DataView(out.buffer);
  const little = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const s = (y * width + x) * 4;
      const r = rgba[s], g = rgba[s + 1], b = rgba[s + 2], a = rgba[s + 3];
      const d = y * stride + x * pixelBytes;
      switch (type) {
        case GL.UNSIGNED_BYTE:
          switch (format) {
            case GL.RGBA: out[d] = r; out[d + 1] = g; out[d + 2] = b; out[d + 3] = a; break;
            case GL.RGB: out[d] = r; out[d + 1] = g; out[d + 2] = b; break;
            case GL.LUMINANCE_ALPHA: out[d] = r; out[d + 1] = a; break;
            case GL.LUMINANCE: out[d] = r; break;
            case GL.ALPHA: out[d] = a; break;
          }
          break;
        case GL.UNSIGNED_SHORT_5_6_5: view.setUint16(d, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3, little); break;
        case GL.UNSIGNED_SHORT_4_4_4_4: view.setUint16(d, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4, little); break;
        case GL.UNSIGNED_SHORT_5_5_5_1: view.setUint16(d, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | a >> 7, little); break;
        case GL.FLOAT: {
          const values = format === GL.RGBA ? [r, g, b, a] : format === GL.RGB ? [r, g, b] : format === GL.LUMINANCE_ALPHA ? [r, a] : format === GL.LUMINANCE ? [r] : [a];
          for (let c = 0; c < values.length; c++) view.setFloat32(d + 4 * c, values[c] / 255, little);
          break;
        }
      }
    }
  }
  return out;
}

// Any supported pixel data as tightly packed 8-bit RGBA, for partial texture
// updates, which go through a copy from an RGBA framebuffer.
function formatToRgba(bytes, width, height, format, type, alignment) {
  const pixelBytes = bytesPerPixel(format, type);
  const stride = Math.ceil(width * pixelBytes / alignment) * alignment;
  const out = new Uint8Array(width * height * 4);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const little = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const s = y * stride + x * pixelBytes;
      const d = (y * width + x) * 4;
      let r = 0, g = 0, b = 0, a = 255;
      if (type === GL.UNSIGNED_BYTE) {
        switch (format) {
          case GL.RGBA: r = bytes[s]; g = bytes[s + 1]; b = bytes[s + 2]; a = bytes[s + 3]; break;
          case GL.RGB: r = bytes[s]; g = bytes[s + 1]; b = bytes[s + 2]; break;
          case GL.LUMINANCE_ALPHA: r = g = b = bytes[s]; a = bytes[s + 1]; break;
          case GL.LUMINANCE: r = g = b = bytes[s]; break;
          case GL.ALPHA: a = bytes[s]; break;
        }
      } else {
        const v = view.getUint16(s, little);
        if (type === GL.UNSIGNED_SHORT_5_6_5) {
          r = (v >> 11) << 3 | (v >> 11) >> 2; g = (v >> 5 & 63) << 2 | (v >> 5 & 63) >> 4; b = (v & 31) << 3 | (v & 31) >> 2;
        } else if (type === GL.UNSIGNED_SHORT_4_4_4_4) {
          r = (v >> 12) * 17; g = (v >> 8 & 15) * 17; b = (v >> 4 & 15) * 17; a = (v & 15) * 17;
        } else {
          r = (v >> 11) << 3 | (v >> 11) >> 2; g = (v >> 6 & 31) << 3 | (v >> 6 & 31) >> 2; b = (v >> 1 & 31) << 3 | (v >> 1 & 31) >> 2; a = v & 1 ? 255 : 0;
        }
      }
      out[d] = r; out[d + 1] = g; out[d + 2] = b; out[d + 3] = a;
    }
  }
  return out;
}

// A program of the bootstrap's own, compiled and linked through _gl; its
// shaders are deleted once linked.
function linkedProgram(vertexSource, fragmentSource) {
  const vs = rawGL.createShader(GL.VERTEX_SHADER);
  const fs = rawGL.createShader(GL.FRAGMENT_SHADER);
  rawGL.shaderSource(vs, vertexSource);
  rawGL.shaderSource(fs, fragmentSource);
  rawGL.compileShader(vs);
  rawGL.compileShader(fs);
  const program = rawGL.createProgram();
  rawGL.attachShader(program, vs);
  rawGL.attachShader(program, fs);
  rawGL.linkProgram(program);
  rawGL.deleteShader(vs);
  rawGL.deleteShader(fs);
  return program;
}

const BLIT_VERTEX_SHADER = 'attribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n';
const BLIT_FRAGMENT_SHADER = [
  '#ifdef GL_FRAGMENT_PRECISION_HIGH',
  'precision highp float;',
  '#else',
  'precision mediump float;',
  '#endif',
  'uniform sampler2D source;',
  'uniform vec2 size;',
  'uniform vec2 origin;',
  'uniform float flip;',
  'uniform float premultiply;',
  'void main() {',
  '  vec2 at = gl_FragCoord.xy - origin;',
  '  if (flip > 0.5) at.y = size.y - at.y;',
  '  vec4 color = texture2D(source, at / size);',
  '  if (premultiply > 0.5) color.rgb *= color.a;',
  '  else if (premultiply < -0.5 && color.a > 0.0) color.rgb /= color.a;',
  '  gl_FragColor = color;',
  '}',
  ''].join('\n');

// Sets the alpha of a rectangle of RGBA bytes (width x height pixels from
// byte start, rows stride bytes apart) to 255.
function makeOpaque(bytes, start, width, height, stride) {
  for (let row = 0; row < height; row++) {
    for (let i = start + row * stride + 3, end = i + width * 4; i < end; i += 4) bytes[i] = 255;
  }
}

export { isPowerOfTwo, CUBE_FACES, isCubeFace, formatComponents, bytesPerPixel, imageByteSize,
  typedArrayMatches, arrayTypeMismatch, ownedBytes, floatArray, intArray, flipRows, premultiplyRows,
  rgbaToFormat, formatToRgba, linkedProgram, BLIT_VERTEX_SHADER, BLIT_FRAGMENT_SHADER, makeOpaque };
