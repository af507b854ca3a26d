// ---------------------------------------------------------------------------
// crypto: random values from the system's cryptographic generator
// (_utils.randomBytes), version 4 UUIDs, and crypto.subtle.digest (SHA-1 and
// SHA-2, computed here). The other SubtleCrypto operations are refused with
// NotSupportedError.

import { rawUtils } from '../core/raw.js';
import { failedTo, domTypeError, notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { DOMException } from '../dom/exception.js';

const CRYPTO_KEY = {};
const MOST_RANDOM_BYTES = 65536;

const INTEGER_ARRAYS = ['Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array',
  'Uint32Array', 'BigInt64Array', 'BigUint64Array'];

function fillRandomBytes(bytes) {
  if (typeof rawUtils.randomBytes === 'function') { rawUtils.randomBytes(bytes); return; }
  warnOnce('crypto: this library gives no system random numbers; Math.random stands in');
  for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(Math.random() * 256);
}

function viewTypeName(view) {
  return Object.prototype.toString.call(view).slice(8, -1);
}

class Crypto {
  constructor(key) {
    if (key !== CRYPTO_KEY) throw new TypeError("Failed to construct 'Crypto': Illegal constructor");
  }
  get subtle() { return subtle; }
  getRandomValues(array) {
    if (arguments.length < 1) throw domTypeError('Crypto', 'getRandomValues', '1 argument required, but only 0 present.');
    if (!ArrayBuffer.isView(array)) throw domTypeError('Crypto', 'getRandomValues', notOfType(1, 'ArrayBufferView'));
    const kind = viewTypeName(array);
    if (INTEGER_ARRAYS.indexOf(kind) < 0) {
      throw new DOMException(failedTo('Crypto', 'getRandomValues', "The provided ArrayBufferView is of type '" +
        kind.replace(/Array$/, '') + "', which is not an integer array type."), 'TypeMismatchError');
    }
    if (array.byteLength > MOST_RANDOM_BYTES) {
      throw new DOMException(failedTo('Crypto', 'getRandomValues', "The ArrayBufferView's byte length (" + array.byteLength +
        ') exceeds the number of bytes of entropy available via this API (' + MOST_RANDOM_BYTES + ').'), 'QuotaExceededError');
    }
    fillRandomBytes(new Uint8Array(array.buffer, array.byteOffset, array.byteLength));
    return array;
  }
  randomUUID() {
    const b = new Uint8Array(16);
    fillRandomBytes(b);
    b[6] = b[6] & 0x0f | 0x40;
    b[8] = b[8] & 0x3f | 0x80;
    const hex = Array.from(b, function (x) { return (x + 256).toString(16).slice(1); }).join('');
    return hex.slice(0, 8) + '-' + hex.slice(8, 12) + '-' + hex.slice(12, 16) + '-' + hex.slice(16, 20) + '-' + hex.slice(20);
  }
  get [Symbol.toStringTag]() { return 'Crypto'; }
}

// ----- SHA-1 and SHA-2

function hashPaddedBlocks(bytes, blockSize, lengthBytes) {
  const total = Math.ceil((bytes.length + 1 + lengthBytes) / blockSize) * blockSize;
  const out = new Uint8Array(total);
  out.set(bytes);
  out[bytes.length] = 0x80;
  const bits = bytes.length * 8;
  const view = new DataView(out.buffer);
  view.setUint32(total - 4, bits >>> 0);
  view.setUint32(total - 8, Math.floor(bits / 4294967296));
  return view;
}

function rotateRight32(x, n) { return (x >>> n) | (x << (32 - n)); }

function sha1(bytes) {
  const view = hashPaddedBlocks(bytes, 64, 8);
  const h = [0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0];
  const w = new Int32Array(80);
  for (let at = 0; at < view.byteLength; at += 64) {
    for (let i = 0; i < 16; i++) w[i] = view.getInt32(at + 4 * i);
    for (let i = 16; i < 80; i++) { const x = w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16]; w[i] = (x << 1) | (x >>> 31); }
    let [a, b, c, d, e] = h;
    for (let i = 0; i < 80; i++) {
      const f = i < 20 ? (b & c) | (~b & d) : i < 40 ? b ^ c ^ d : i < 60 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
      const k = i < 20 ? 0x5a827999 : i < 40 ? 0x6ed9eba1 : i < 60 ? 0x8f1bbcdc : 0xca62c1d6;
      const t = (((a << 5) | (a >>> 27)) + f + e + k + w[i]) | 0;
      e = d; d = c; c = (b << 30) | (b >>> 2); b = a; a = t;
    }
    h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0; h[4] = (h[4] + e) | 0;
  }
  return bigEndianWords(h);
}

const SHA256_K = [
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
  0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
  0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
  0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
  0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
  0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2];

function sha256(bytes) {
  const view = hashPaddedBlocks(bytes, 64, 8);
  const h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
  const w = new Int32Array(64);
  for (let at = 0; at < view.byteLength; at += 64) {
    for (let i = 0; i < 16; i++) w[i] = view.getInt32(at + 4 * i);
    for (let i = 16; i < 64; i++) {
      const s0 = rotateRight32(w[i - 15], 7) ^ rotateRight32(w[i - 15], 18) ^ (w[i - 15] >>> 3);
      const s1 = rotateRight32(w[i - 2], 17) ^ rotateRight32(w[i - 2], 19) ^ (w[i - 2] >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
    }
    let [a, b, c, d, e, f, g, hh] = h;
    for (let i = 0; i < 64; i++) {
      const t1 = (hh + (rotateRight32(e, 6) ^ rotateRight32(e, 11) ^ rotateRight32(e, 25)) + ((e & f) ^ (~e & g)) + SHA256_K[i] + w[i]) | 0;
      const t2 = ((rotateRight32(a, 2) ^ rotateRight32(a, 13) ^ rotateRight32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
      hh = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
    }
    const add = [a, b, c, d, e, f, g, hh];
    for (let i = 0; i < 8; i++) h[i] = (h[i] + add[i]) | 0;
  }
  return bigEndianWords(h);
}

function bigEndianWords(words) {
  const out = new ArrayBuffer(words.length * 4);
  const view = new DataView(out);
  words.forEach(function (word, i) { view.setUint32(4 * i, word >>> 0); });
  return out;
}

// SHA-512's constants and rounds in BigInt: exact, and fast enough for what
// a game hashes.
const SHA512_K = [
  '428a2f98d728ae22', '7137449123ef65cd', 'b5c0fbcfec4d3b2f', 'e9b5dba58189dbbc', '3956c25bf348b538', '59f111f1b605d019',
  '923f82a4af194f9b', 'ab1c5ed5da6d8118', 'd807aa98a3030242', '12835b0145706fbe', '243185be4ee4b28c', '550c7dc3d5ffb4e2',
  '72be5d74f27b896f', '80deb1fe3b1696b1', '9bdc06a725c71235', 'c19bf174cf692694', 'e49b69c19ef14ad2', 'efbe4786384f25e3',
  '0fc19dc68b8cd5b5', '240ca1cc77ac9c65', '2de92c6f592b0275', '4a7484aa6ea6e483', '5cb0a9dcbd41fbd4', '76f988da831153b5',
  '983e5152ee66dfab', 'a831c66d2db43210', 'b00327c898fb213f', 'bf597fc7beef0ee4', 'c6e00bf33da88fc2', 'd5a79147930aa725',
  '06ca6351e003826f', '142929670a0e6e70', '27b70a8546d22ffc', '2e1b21385c26c926', '4d2c6dfc5ac42aed', '53380d139d95b3df',
  '650a73548baf63de', '766a0abb3c77b2a8', '81c2c92e47edaee6', '92722c851482353b', 'a2bfe8a14cf10364', 'a81a664bbc423001',
  'c24b8b70d0f89791', 'c76c51a30654be30', 'd192e819d6ef5218', 'd69906245565a910', 'f40e35855771202a', '106aa07032bbd1b8',
  '19a4c116b8d2d0c8', '1e376c085141ab53', '2748774cdf8eeb99', '34b0bcb5e19b48a8', '391c0cb3c5c95a63', '4ed8aa4ae3418acb',
  '5b9cca4f7763e373', '682e6ff3d6b2b8a3', '748f82ee5defb2fc', '78a5636f43172f60', '84c87814a1f0ab72', '8cc702081a6439ec',
  '90befffa23631e28', 'a4506cebde82bde9', 'bef9a3f7b2c67915', 'c67178f2e372532b', 'ca273eceea26619c', 'd186b8c721c0c207',
  'eada7dd6cde0eb1e', 'f57d4f7fee6ed178', '06f067aa72176fba', '0a637dc5a2c898a6', '113f9804bef90dae', '1b710b35131c471b',
  '28db77f523047d84', '32caab7b40c72493', '3c9ebe0a15c9bebc', '431d67c49c100d4c', '4cc5d4becb3e42b6', '597f299cfc657e2a',
  '5fcb6fab3ad6faec', '6c44198c4a475817'].map(function (hex) { return BigInt('0x' + hex); });
const SHA512_START = ['6a09e667f3bcc908', 'bb67ae8584caa73b', '3c6ef372fe94f82b', 'a54ff53a5f1d36f1', '510e527fade682d1',
  '9b05688c2b3e6c1f', '1f83d9abfb41bd6b', '5be0cd19137e2179'];
const SHA384_START = ['cbbb9d5dc1059ed8', '629a292a367cd507', '9159015a3070dd17', '152fecd8f70e5939', '67332667ffc00b31',
  '8eb44a8768581511', 'db0c2e0d64f98fa7', '47b5481dbefa4fa4'];

function sha512Family(bytes, start, words) {
  const view = hashPaddedBlocks(bytes, 128, 16);
  const mask = (1n << 64n) - 1n;
  const rot = function (x, n) { return ((x >> BigInt(n)) | (x << BigInt(64 - n))) & mask; };
  const h = start.map(function (hex) { return BigInt('0x' + hex); });
  const w = new Array(80);
  for (let at = 0; at < view.byteLength; at += 128) {
    for (let i = 0; i < 16; i++) w[i] = view.getBigUint64(at + 8 * i);
    for (let i = 16; i < 80; i++) {
      const s0 = rot(w[i - 15], 1) ^ rot(w[i - 15], 8) ^ (w[i - 15] >> 7n);
      const s1 = rot(w[i - 2], 19) ^ rot(w[i - 2], 61) ^ (w[i - 2] >> 6n);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) & mask;
    }
    let [a, b, c, d, e, f, g, hh] = h;
    for (let i = 0; i < 80; i++) {
      const t1 = (hh + (rot(e, 14) ^ rot(e, 18) ^ rot(e, 41)) + ((e & f) ^ (~e & mask & g)) + SHA512_K[i] + w[i]) & mask;
      const t2 = ((rot(a, 28) ^ rot(a, 34) ^ rot(a, 39)) + ((a & b) ^ (a & c) ^ (b & c))) & mask;
      hh = g; g = f; f = e; e = (d + t1) & mask; d = c; c = b; b = a; a = (t1 + t2) & mask;
    }
    const add = [a, b, c, d, e, f, g, hh];
    for (let i = 0; i < 8; i++) h[i] = (h[i] + add[i]) & mask;
  }
  const out = new ArrayBuffer(words * 8);
  const outView = new DataView(out);
  for (let i = 0; i < words; i++) outView.setBigUint64(8 * i, h[i]);
  return out;
}

const DIGESTS = {
  'SHA-1': sha1,
  'SHA-256': sha256,
  'SHA-384': function (bytes) { return sha512Family(bytes, SHA384_START, 6); },
  'SHA-512': function (bytes) { return sha512Family(bytes, SHA512_START, 8); },
};

function bytesOfBufferSource(data, method) {
  if (data instanceof ArrayBuffer) return new Uint8Array(data.slice(0));
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
  throw domTypeError('SubtleCrypto', method, notOfType(2, '(ArrayBuffer or ArrayBufferView)'));
}

class SubtleCrypto {
  constructor(key) {
    if (key !== CRYPTO_KEY) throw new TypeError("Failed to construct 'SubtleCrypto': Illegal constructor");
  }
  digest(algorithm, data) {
    try {
      const name = typeof algorithm === 'string' ? algorithm : algorithm && algorithm.name;
      const digest = DIGESTS[String(name).toUpperCase()];
      const bytes = bytesOfBufferSource(data, 'digest');
      if (!digest) throw new DOMException(failedTo('SubtleCrypto', 'digest', 'Algorithm: Unrecognized name'), 'NotSupportedError');
      return Promise.resolve(digest(bytes));
    } catch (e) {
      return Promise.reject(e);
    }
  }
  get [Symbol.toStringTag]() { return 'SubtleCrypto'; }
}
for (const method of ['encrypt', 'decrypt', 'sign', 'verify', 'generateKey', 'deriveKey', 'deriveBits', 'importKey', 'exportKey',
  'wrapKey', 'unwrapKey']) {
  Object.defineProperty(SubtleCrypto.prototype, method, {
    value: function () {
      return Promise.reject(new DOMException(failedTo('SubtleCrypto', method, 'this runtime offers digest only'), 'NotSupportedError'));
    },
    writable: true, configurable: true,
  });
}

const subtle = new SubtleCrypto(CRYPTO_KEY);
const crypto = new Crypto(CRYPTO_KEY);

export { Crypto, SubtleCrypto, crypto };
