// ---------------------------------------------------------------------------
// Text encoding: UTF-8 for TextEncoder/TextDecoder and the asset readers,
// base64 for atob/btoa.

import { failedTo, domTypeError, notOfType } from '../core/errors.js';
import { rawUtils } from '../core/raw.js';

// The engine's own conversions (_utils.encodeUTF8 / decodeUTF8) take one
// pass and memory near the text's size; the loops below stand in where the
// library has none.

function utf8EncodeInScript(text) {
  const bytes = new Uint8Array(text.length * 3);
  let n = 0;
  for (let i = 0; i < text.length; i++) {
    let code = text.charCodeAt(i);
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.length) {
      const low = text.charCodeAt(i + 1);
      if (low >= 0xdc00 && low < 0xe000) { code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00); i++; }
      else code = 0xfffd;
    } else if (code >= 0xd800 && code < 0xe000) {
      code = 0xfffd;
    }
    if (code < 0x80) bytes[n++] = code;
    else if (code < 0x800) { bytes[n++] = 0xc0 | code >> 6; bytes[n++] = 0x80 | code & 63; }
    else if (code < 0x10000) { bytes[n++] = 0xe0 | code >> 12; bytes[n++] = 0x80 | code >> 6 & 63; bytes[n++] = 0x80 | code & 63; }
    else { bytes[n++] = 0xf0 | code >> 18; bytes[n++] = 0x80 | code >> 12 & 63; bytes[n++] = 0x80 | code >> 6 & 63; bytes[n++] = 0x80 | code & 63; }
  }
  return bytes.slice(0, n);
}

function utf8Encode(text) {
  text = String(text);
  if (typeof rawUtils.encodeUTF8 === 'function') {
    const buffer = rawUtils.encodeUTF8(text);
    if (buffer instanceof ArrayBuffer) return new Uint8Array(buffer);
  }
  return utf8EncodeInScript(text);
}

// The length of the sequence a lead byte starts, and the range its second
// byte must fall in (the Encoding Standard's decoder); 0 for a byte that
// starts none.
function sequenceOf(b) {
  if (b < 0x80) return [1, 0, 0];
  if (b >= 0xc2 && b < 0xe0) return [2, 0x80, 0xbf];
  if (b === 0xe0) return [3, 0xa0, 0xbf];
  if (b === 0xed) return [3, 0x80, 0x9f];
  if (b > 0xe0 && b < 0xf0) return [3, 0x80, 0xbf];
  if (b === 0xf0) return [4, 0x90, 0xbf];
  if (b === 0xf4) return [4, 0x80, 0x8f];
  if (b > 0xf0 && b < 0xf4) return [4, 0x80, 0xbf];
  return [0, 0, 0];
}

// Where the first ill-formed sequence starts, or -1; `end` of a sequence
// cut short counts as ill-formed unless `allowCut`.
function firstIllFormed(bytes, allowCut) {
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    if (b < 0x80) { i++; continue; }
    const [length, low, high] = sequenceOf(b);
    if (length === 0) return i;
    for (let k = 1; k < length; k++) {
      if (i + k >= bytes.length) return allowCut ? -1 : i;
      const c = bytes[i + k];
      if (k === 1 ? c < low || c > high : (c & 0xc0) !== 0x80) return i;
    }
    i += length;
  }
  return -1;
}

// How many bytes at the end start a sequence that more bytes could finish.
function unfinishedTail(bytes) {
  for (let back = 1; back <= 3 && back <= bytes.length; back++) {
    const b = bytes[bytes.length - back];
    if ((b & 0xc0) === 0x80) continue;
    const [length, low, high] = sequenceOf(b);
    if (length <= back) return 0;
    if (back > 1) {
      const second = bytes[bytes.length - back + 1];
      if (second < low || second > high) return 0;
    }
    return back;
  }
  return 0;
}

function utf8DecodeInScript(bytes) {
  const parts = [];
  let units = [];
  const flush = function () { parts.push(String.fromCharCode.apply(null, units)); units = []; };
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    if (b < 0x80) { units.push(b); i++; }
    else {
      const [length, low, high] = sequenceOf(b);
      let code = length === 2 ? b & 31 : length === 3 ? b & 15 : b & 7;
      let k = 1;
      for (; k < length && i + k < bytes.length; k++) {
        const c = bytes[i + k];
        if (k === 1 ? c < low || c > high : (c & 0xc0) !== 0x80) break;
        code = code << 6 | c & 63;
      }
      if (length === 0 || k < length) { units.push(0xfffd); i += Math.max(k, 1); }
      else if (code < 0x10000) { units.push(code); i += length; }
      else { code -= 0x10000; units.push(0xd800 + (code >> 10), 0xdc00 + (code & 1023)); i += length; }
    }
    if (units.length >= 8192) flush();
  }
  flush();
  return parts.join('');
}

// UTF-8 decode of the Encoding Standard: a leading BOM is dropped (unless
// keepBOM), each ill-formed sequence is U+FFFD.
function utf8Decode(bytes, keepBOM) {
  let start = 0;
  if (!keepBOM && bytes.length >= 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) start = 3;
  const view = start ? bytes.subarray(start) : bytes;
  if (typeof rawUtils.decodeUTF8 === 'function') {
    const text = rawUtils.decodeUTF8(view);
    if (typeof text !== 'string') throw new RangeError('Invalid string length');
    return text;
  }
  return utf8DecodeInScript(view);
}

class TextEncoder {
  get encoding() { return 'utf-8'; }
  encode(text) { return utf8Encode(text === undefined ? '' : text); }
  encodeInto(text, destination) {
    if (!(destination instanceof Uint8Array)) throw domTypeError('TextEncoder', 'encodeInto', notOfType(2, 'Uint8Array'));
    text = String(text);
    const bytes = utf8Encode(text);
    // Whole characters only: cut back to a sequence's first byte.
    let written = Math.min(bytes.length, destination.length);
    while (written > 0 && written < bytes.length && (bytes[written] & 0xc0) === 0x80) written--;
    destination.set(bytes.subarray(0, written));
    const read = utf8Decode(bytes.subarray(0, written), true).length;
    return { read: read, written: written };
  }
}

const decoderStates = new WeakMap();

class TextDecoder {
  constructor(label, options) {
    const name = label === undefined ? 'utf-8' : String(label).trim().toLowerCase();
    if (name !== 'utf-8' && name !== 'utf8' && name !== 'unicode-1-1-utf-8') throw new RangeError(failedTo('TextDecoder', null, "The encoding label provided ('" + label + "') is invalid."));
    options = options || {};
    decoderStates.set(this, { fatal: !!options.fatal, ignoreBOM: !!options.ignoreBOM, pending: null, started: false });
  }
  get encoding() { return 'utf-8'; }
  get fatal() { return decoderStates.get(this).fatal; }
  get ignoreBOM() { return decoderStates.get(this).ignoreBOM; }
  decode(input, options) {
    const state = decoderStates.get(this);
    let bytes;
    if (input === undefined) bytes = new Uint8Array(0);
    else if (input instanceof ArrayBuffer) bytes = new Uint8Array(input);
    else if (ArrayBuffer.isView(input)) bytes = new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
    else throw domTypeError('TextDecoder', 'decode', notOfType(1, 'ArrayBuffer'));
    const stream = !!(options && options.stream);
    if (state.pending) {
      const joined = new Uint8Array(state.pending.length + bytes.length);
      joined.set(state.pending);
      joined.set(bytes, state.pending.length);
      bytes = joined;
      state.pending = null;
    }
    if (stream) {
      const tail = unfinishedTail(bytes);
      if (tail) { state.pending = bytes.slice(bytes.length - tail); bytes = bytes.subarray(0, bytes.length - tail); }
    }
    if (state.fatal && firstIllFormed(bytes, false) >= 0) {
      state.pending = null;
      state.started = false;
      throw new TypeError(failedTo('TextDecoder', 'decode', 'The encoded data was not valid for encoding utf-8'));
    }
    // The BOM is looked for once per stream.
    const keepBOM = state.ignoreBOM || state.started;
    state.started = stream && (state.started || bytes.length > 0);
    if (!stream) state.started = false;
    return utf8Decode(bytes, keepBOM);
  }
}

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function btoa(text) {
  text = String(text);
  let out = '';
  for (let i = 0; i < text.length; i += 3) {
    const a = text.charCodeAt(i), b = text.charCodeAt(i + 1), c = text.charCodeAt(i + 2);
    if (a > 255 || b > 255 || c > 255) throw new Error('InvalidCharacterError: ' + failedTo('Window', 'btoa', 'The string to be encoded contains characters outside of the Latin1 range.'));
    const n = a << 16 | (b || 0) << 8 | (c || 0);
    out += BASE64[n >> 18 & 63] + BASE64[n >> 12 & 63] + (i + 1 < text.length ? BASE64[n >> 6 & 63] : '=') + (i + 2 < text.length ? BASE64[n & 63] : '=');
  }
  return out;
}
function atob(text) {
  text = String(text).replace(/[\t\n\f\r ]/g, '');
  if (text.length % 4 === 0) text = text.replace(/==?$/, '');
  if (text.length % 4 === 1 || /[^A-Za-z0-9+/]/.test(text)) throw new Error('InvalidCharacterError: ' + failedTo('Window', 'atob', 'The string to be decoded is not correctly encoded.'));
  let out = '';
  let bits = 0, count = 0;
  for (let i = 0; i < text.length; i++) {
    bits = bits << 6 | BASE64.indexOf(text[i]);
    count += 6;
    if (count >= 8) { count -= 8; out += String.fromCharCode(bits >> count & 255); }
  }
  return out;
}

export { utf8Encode, utf8Decode, TextEncoder, TextDecoder, btoa, atob };
