// ---------------------------------------------------------------------------
// Text encoding: UTF-8 for TextEncoder/TextDecoder and the asset readers,
// base64 for atob/btoa.

import { failedTo, domTypeError, notOfType } from '../core/errors.js';

function utf8Encode(text) {
  text = String(text);
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    let code = text.charCodeAt(i);
    if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.length) {
      const low = text.charCodeAt(i + 1);
      if (low >= 0xdc00 && low < 0xe000) { code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00); i++; }
      else code = 0xfffd;
    } else if (code >= 0xd800 && code < 0xe000) {
      code = 0xfffd;
    }
    if (code < 0x80) bytes.push(code);
    else if (code < 0x800) bytes.push(0xc0 | code >> 6, 0x80 | code & 63);
    else if (code < 0x10000) bytes.push(0xe0 | code >> 12, 0x80 | code >> 6 & 63, 0x80 | code & 63);
    else bytes.push(0xf0 | code >> 18, 0x80 | code >> 12 & 63, 0x80 | code >> 6 & 63, 0x80 | code & 63);
  }
  return new Uint8Array(bytes);
}

function utf8Decode(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length;) {
    const b = bytes[i];
    let code = 0xfffd;
    let need = 0;
    if (b < 0x80) { code = b; need = 0; }
    else if (b >= 0xc2 && b < 0xe0) { code = b & 31; need = 1; }
    else if (b >= 0xe0 && b < 0xf0) { code = b & 15; need = 2; }
    else if (b >= 0xf0 && b < 0xf5) { code = b & 7; need = 3; }
    else { out += '\ufffd'; i++; continue; }
    let j = 1;
    for (; j <= need; j++) {
      const c = bytes[i + j];
      if (c === undefined || (c & 0xc0) !== 0x80) break;
      code = code << 6 | c & 63;
    }
    if (j <= need) { out += '\ufffd'; i += j; continue; }
    i += need + 1;
    out += String.fromCodePoint(code);
  }
  return out;
}

class TextEncoder {
  get encoding() { return 'utf-8'; }
  encode(text) { return utf8Encode(text === undefined ? '' : text); }
}

class TextDecoder {
  constructor(label) {
    const name = label === undefined ? 'utf-8' : String(label).trim().toLowerCase();
    if (name !== 'utf-8' && name !== 'utf8' && name !== 'unicode-1-1-utf-8') throw new RangeError(failedTo('TextDecoder', null, "The encoding label provided ('" + label + "') is invalid."));
  }
  get encoding() { return 'utf-8'; }
  decode(input) {
    if (input === undefined) return '';
    if (input instanceof ArrayBuffer) return utf8Decode(new Uint8Array(input));
    if (ArrayBuffer.isView(input)) return utf8Decode(new Uint8Array(input.buffer, input.byteOffset, input.byteLength));
    throw domTypeError('TextDecoder', 'decode', notOfType(1, 'ArrayBuffer'));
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
