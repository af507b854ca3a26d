// ---------------------------------------------------------------------------
// Binary data: Blob, File, FileReader, object URLs, data: URLs, base64 of
// bytes, and PNG in both directions (deflate's stored form out, inflate in).

import { rawUtils } from '../core/raw.js';
import { PAGE_ORIGIN, assetNameOf, loadTextAsset } from './assets.js';
import { ProgressEvent, EventTarget, dispatchEventOn } from '../dom/events.js';
import { queueTask } from './timers.js';
import { invokeEach } from '../page/errors.js';
import { utf8Encode, utf8Decode, btoa, atob } from './encoding.js';
import { contentTypeOf } from './fetch.js';

// A blob holds its bytes; one made from a whole asset also remembers the
// asset, so that an image of its object URL is decoded by the host.
class Blob {
  constructor(parts, options) {
    const chunks = [];
    let size = 0;
    let asset = null;
    if (parts !== undefined && parts !== null) {
      if (typeof parts !== 'object' || typeof parts[Symbol.iterator] !== 'function') {
        throw new TypeError("Failed to construct 'Blob': The provided value cannot be converted to a sequence.");
      }
      for (const part of parts) {
        let bytes;
        if (part instanceof Blob) { bytes = part._bytes; if (asset === null && chunks.length === 0) asset = part._asset; }
        else if (part instanceof ArrayBuffer) bytes = new Uint8Array(part.slice(0));
        else if (ArrayBuffer.isView(part)) bytes = new Uint8Array(part.buffer.slice(part.byteOffset, part.byteOffset + part.byteLength));
        else bytes = utf8Encode(String(part));
        chunks.push(bytes);
        size += bytes.length;
      }
    }
    const bytes = chunks.length === 1 ? chunks[0] : new Uint8Array(size);
    if (chunks.length !== 1) {
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
    }
    if (chunks.length !== 1) asset = null;
    const type = options && options.type !== undefined ? String(options.type) : '';
    Object.defineProperty(this, '_bytes', { value: bytes });
    Object.defineProperty(this, '_asset', { value: asset, writable: true });
    Object.defineProperty(this, '_type', { value: /^[\x20-\x7e]*$/.test(type) ? type.toLowerCase() : '' });
  }
  get size() { return this._bytes.length; }
  get type() { return this._type; }
  slice(start, end, type) {
    const size = this._bytes.length;
    const clamp = function (v, d) { v = v === undefined ? d : Math.trunc(Number(v)) || 0; return v < 0 ? Math.max(size + v, 0) : Math.min(v, size); };
    const from = clamp(start, 0), to = clamp(end, size);
    return new Blob([this._bytes.subarray(from, Math.max(from, to))], { type: type === undefined ? '' : type });
  }
  arrayBuffer() { return Promise.resolve(this._bytes.slice().buffer); }
  text() { return Promise.resolve(utf8Decode(this._bytes)); }
}

class File extends Blob {
  constructor(parts, name, options) {
    if (arguments.length < 2) throw new TypeError("Failed to construct 'File': 2 arguments required, but only " + arguments.length + ' present.');
    super(parts, options);
    Object.defineProperty(this, '_fileName', { value: String(name) });
    Object.defineProperty(this, '_lastModified', { value: options && options.lastModified !== undefined ? Number(options.lastModified) : Date.now() });
  }
  get name() { return this._fileName; }
  get lastModified() { return this._lastModified; }
}

// A blob made from an asset's bytes (fetch, XMLHttpRequest).
function assetBlob(name, bytes, type) {
  const blob = new Blob([bytes], { type: type });
  blob._asset = name;
  return blob;
}

class FileReader extends EventTarget {
  constructor() {
    super();
    this.readyState = 0;
    this.result = null;
    this.error = null;
    Object.defineProperty(this, '_reading', { value: 0, writable: true });
  }
  _read(blob, method, convert) {
    if (!(blob instanceof Blob)) throw new TypeError("Failed to execute '" + method + "' on 'FileReader': parameter 1 is not of type 'Blob'.");
    if (this.readyState === 1) throw new Error("InvalidStateError: Failed to execute '" + method + "' on 'FileReader': The object is already busy reading Blobs.");
    this.readyState = 1;
    this.result = null;
    const reader = this;
    const reading = ++this._reading;
    queueTask(function () {
      if (reader._reading !== reading) return;
      const total = blob.size;
      dispatchEventOn(reader, new ProgressEvent('loadstart', { loaded: 0, total: total, lengthComputable: true }));
      reader.result = convert(blob);
      reader.readyState = 2;
      invokeEach(['progress', 'load', 'loadend'], function (type) {
        dispatchEventOn(reader, new ProgressEvent(type, { loaded: total, total: total, lengthComputable: true }));
      });
    });
  }
  readAsArrayBuffer(blob) { this._read(blob, 'readAsArrayBuffer', function (b) { return b._bytes.slice().buffer; }); }
  readAsText(blob) { this._read(blob, 'readAsText', function (b) { return utf8Decode(b._bytes); }); }
  readAsDataURL(blob) { this._read(blob, 'readAsDataURL', function (b) { return 'data:' + (b.type || 'application/octet-stream') + ';base64,' + bytesToBase64(b._bytes); }); }
  readAsBinaryString(blob) { this._read(blob, 'readAsBinaryString', function (b) { return bytesToLatin1(b._bytes); }); }
  abort() {
    if (this.readyState !== 1) return;
    this._reading++;
    this.readyState = 2;
    this.result = null;
    const reader = this;
    invokeEach(['abort', 'loadend'], function (type) { dispatchEventOn(reader, new ProgressEvent(type, {})); });
  }
}
FileReader.EMPTY = 0;
FileReader.LOADING = 1;
FileReader.DONE = 2;
for (const type of ['loadstart', 'progress', 'load', 'abort', 'error', 'loadend']) FileReader.prototype['on' + type] = null;

// ----- object URLs: blob:http://localhost/<number>

const objectURLs = new Map();
let objectURLCounter = 0;

function createObjectURL(blob) {
  if (!(blob instanceof Blob)) throw new TypeError("Failed to execute 'createObjectURL' on 'URL': Overload resolution failed.");
  const url = 'blob:' + PAGE_ORIGIN + '/' + (++objectURLCounter).toString(16).padStart(8, '0') + '-vornix';
  objectURLs.set(url, blob);
  return url;
}
function revokeObjectURL(url) { objectURLs.delete(String(url)); }

// ----- data: URLs

// The bytes and type of a data: URL, or null when it is malformed.
function parseDataURL(url) {
  const match = /^data:([^,]*?)(;base64)?,(.*)$/is.exec(String(url));
  if (!match) return null;
  const type = match[1] ? match[1].split(';')[0].trim().toLowerCase() : 'text/plain';
  let bytes;
  if (match[2]) {
    try { bytes = base64ToBytes(decodeURIComponent(match[3])); } catch (e) { return null; }
  } else {
    let text;
    try { text = decodeURIComponent(match[3]); } catch (e) { text = match[3]; }
    bytes = utf8Encode(text);
  }
  return { type: type, bytes: bytes };
}

// What a URL names: an asset, a blob or data: bytes, or nothing (null).
function resourceOf(url) {
  url = String(url);
  if (/^data:/i.test(url)) {
    const data = parseDataURL(url);
    return data ? { kind: 'bytes', bytes: data.bytes, type: data.type, asset: null } : null;
  }
  if (/^blob:/i.test(url)) {
    const blob = objectURLs.get(url);
    return blob ? { kind: 'bytes', bytes: blob._bytes, type: blob.type, asset: blob._asset } : null;
  }
  const name = assetNameOf(url);
  return name === null ? null : { kind: 'asset', asset: name, type: contentTypeOf(name) };
}

// The bytes of an asset; an empty array when it is missing.
function loadBinaryAsset(name) {
  if (typeof rawUtils.loadBinaryAsset === 'function') {
    const buffer = rawUtils.loadBinaryAsset(name);
    if (buffer instanceof ArrayBuffer) return new Uint8Array(buffer);
  }
  // Without the native reader, text assets at least arrive whole.
  return utf8Encode(loadTextAsset(name));
}

// ----- base64 of bytes

function bytesToLatin1(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return out;
}
function bytesToBase64(bytes) { return btoa(bytesToLatin1(bytes)); }
function base64ToBytes(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// ----- PNG

const CRC_TABLE = (function () {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(bytes, start, end) {
  let c = -1;
  for (let i = start; i < end; i++) c = CRC_TABLE[(c ^ bytes[i]) & 255] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

// RGBA (straight alpha, top row first) as a PNG: 8-bit RGBA, no filter,
// zlib's stored blocks.
function encodePNG(rgba, width, height) {
  const raw = new Uint8Array((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) raw.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  const blocks = Math.max(1, Math.ceil(raw.length / 65535));
  const zlib = new Uint8Array(2 + raw.length + blocks * 5 + 4);
  zlib[0] = 0x78; zlib[1] = 0x01;
  let at = 2;
  for (let b = 0; b < blocks; b++) {
    const from = b * 65535, length = Math.min(65535, raw.length - from);
    zlib[at++] = b === blocks - 1 ? 1 : 0;
    zlib[at++] = length & 255; zlib[at++] = length >> 8;
    zlib[at++] = ~length & 255; zlib[at++] = (~length >> 8) & 255;
    zlib.set(raw.subarray(from, from + length), at);
    at += length;
  }
  let a = 1, bsum = 0;
  for (let i = 0; i < raw.length; i++) { a = (a + raw[i]) % 65521; bsum = (bsum + a) % 65521; }
  const adler = (bsum << 16 | a) >>> 0;
  zlib[at++] = adler >>> 24; zlib[at++] = adler >>> 16 & 255; zlib[at++] = adler >>> 8 & 255; zlib[at++] = adler & 255;
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width); view.setUint32(4, height);
  header[8] = 8; header[9] = 6;
  const chunks = [['IHDR', header], ['IDAT', zlib], ['IEND', new Uint8Array(0)]];
  let total = 8;
  for (const c of chunks) total += 12 + c[1].length;
  const png = new Uint8Array(total);
  png.set([137, 80, 78, 71, 13, 10, 26, 10]);
  let p = 8;
  for (const [type, data] of chunks) {
    const dv = new DataView(png.buffer);
    dv.setUint32(p, data.length);
    for (let i = 0; i < 4; i++) png[p + 4 + i] = type.charCodeAt(i);
    png.set(data, p + 8);
    dv.setUint32(p + 8 + data.length, crc32(png, p + 4, p + 8 + data.length));
    p += 12 + data.length;
  }
  return png;
}

// zlib's inflate (RFC 1950/1951): stored, fixed and dynamic Huffman blocks.
function inflate(data) {
  let pos = 2, bit = 0;
  let out = new Uint8Array(Math.max(1024, data.length * 4));
  let length = 0;
  const need = function (n) {
    if (length + n <= out.length) return;
    const bigger = new Uint8Array(Math.max(out.length * 2, length + n));
    bigger.set(out.subarray(0, length));
    out = bigger;
  };
  const bits = function (n) {
    let v = 0;
    for (let i = 0; i < n; i++) {
      if (pos >= data.length) throw new Error('inflate: data ends early');
      v |= ((data[pos] >> bit) & 1) << i;
      if (++bit === 8) { bit = 0; pos++; }
    }
    return v;
  };
  const table = function (lengths) {
    const counts = new Uint16Array(16), offsets = new Uint16Array(16);
    for (const l of lengths) counts[l]++;
    counts[0] = 0;
    for (let i = 1; i < 16; i++) offsets[i] = offsets[i - 1] + counts[i - 1];
    const symbols = new Uint16Array(lengths.length);
    for (let i = 0; i < lengths.length; i++) if (lengths[i]) symbols[offsets[lengths[i]]++] = i;
    return { counts: counts, symbols: symbols };
  };
  const decode = function (t) {
    let code = 0, first = 0, index = 0;
    for (let len = 1; len < 16; len++) {
      code |= bits(1);
      const count = t.counts[len];
      if (code - first < count) return t.symbols[index + code - first];
      index += count; first += count; first <<= 1; code <<= 1;
    }
    throw new Error('inflate: bad code');
  };
  const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
  const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  const DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  const DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
  let fixed = null;
  for (;;) {
    const last = bits(1), type = bits(2);
    if (type === 0) {
      if (bit) { bit = 0; pos++; }
      const n = data[pos] | data[pos + 1] << 8;
      pos += 4;
      need(n);
      out.set(data.subarray(pos, pos + n), length);
      length += n;
      pos += n;
    } else if (type === 1 || type === 2) {
      let lit, dist;
      if (type === 1) {
        if (!fixed) {
          const l = new Uint8Array(288);
          l.fill(8, 0, 144); l.fill(9, 144, 256); l.fill(7, 256, 280); l.fill(8, 280, 288);
          fixed = [table(l), table(new Uint8Array(30).fill(5))];
        }
        lit = fixed[0]; dist = fixed[1];
      } else {
        const hlit = bits(5) + 257, hdist = bits(5) + 1, hclen = bits(4) + 4;
        const order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
        const codeLengths = new Uint8Array(19);
        for (let i = 0; i < hclen; i++) codeLengths[order[i]] = bits(3);
        const lengthTable = table(codeLengths);
        const lengths = new Uint8Array(hlit + hdist);
        for (let i = 0; i < hlit + hdist;) {
          const sym = decode(lengthTable);
          if (sym < 16) lengths[i++] = sym;
          else if (sym === 16) { const prev = lengths[i - 1]; for (let r = bits(2) + 3; r > 0; r--) lengths[i++] = prev; }
          else if (sym === 17) i += bits(3) + 3;
          else i += bits(7) + 11;
        }
        lit = table(lengths.subarray(0, hlit));
        dist = table(lengths.subarray(hlit));
      }
      for (;;) {
        const sym = decode(lit);
        if (sym < 256) { need(1); out[length++] = sym; continue; }
        if (sym === 256) break;
        const li = sym - 257;
        if (li >= 29) throw new Error('inflate: bad length');
        const n = LENGTH_BASE[li] + bits(LENGTH_EXTRA[li]);
        const di = decode(dist);
        if (di >= 30) throw new Error('inflate: bad distance');
        const back = DIST_BASE[di] + bits(DIST_EXTRA[di]);
        if (back > length) throw new Error('inflate: distance too far');
        need(n);
        for (let i = 0; i < n; i++, length++) out[length] = out[length - back];
      }
    } else {
      throw new Error('inflate: bad block type');
    }
    if (last) break;
  }
  return out.subarray(0, length);
}

// A PNG's pixels as RGBA with straight alpha, top row first; null for
// anything that is not a PNG this reader takes (8-bit and 16-bit depths,
// every colour type, palettes with transparency; no interlacing).
function decodePNG(bytes) {
  if (bytes.length < 8 || bytes[0] !== 137 || bytes[1] !== 80 || bytes[2] !== 78 || bytes[3] !== 71) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
  let palette = null, transparency = null;
  const idat = [];
  for (let p = 8; p + 8 <= bytes.length;) {
    const size = view.getUint32(p);
    const type = String.fromCharCode(bytes[p + 4], bytes[p + 5], bytes[p + 6], bytes[p + 7]);
    const data = bytes.subarray(p + 8, p + 8 + size);
    if (type === 'IHDR') { width = view.getUint32(p + 8); height = view.getUint32(p + 12); depth = data[8]; colour = data[9]; interlace = data[12]; }
    else if (type === 'PLTE') palette = data;
    else if (type === 'tRNS') transparency = data;
    else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    p += 12 + size;
  }
  if (!width || !height || interlace || (depth !== 8 && depth !== 16 && !(colour === 3 || colour === 0))) return null;
  let total = 0;
  for (const d of idat) total += d.length;
  const compressed = new Uint8Array(total);
  let at = 0;
  for (const d of idat) { compressed.set(d, at); at += d.length; }
  let raw;
  try { raw = inflate(compressed); } catch (e) { return null; }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
  if (!channels) return null;
  const bitsPerPixel = channels * depth;
  const stride = Math.ceil(width * bitsPerPixel / 8);
  const bpp = Math.max(1, bitsPerPixel >> 3);
  if (raw.length < (stride + 1) * height) return null;
  const lines = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const outAt = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? lines[outAt + x - bpp] : 0;
      const b = y > 0 ? lines[outAt - stride + x] : 0;
      const c = x >= bpp && y > 0 ? lines[outAt - stride + x - bpp] : 0;
      let v = line[x];
      switch (filter) {
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: { const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; break; }
      }
      lines[outAt + x] = v;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  const sample = function (y, index) {
    if (depth === 8) return lines[y * stride + index];
    if (depth === 16) return lines[y * stride + index * 2];
    const perByte = 8 / depth;
    const byte = lines[y * stride + Math.floor(index / perByte)];
    return (byte >> (8 - depth * (index % perByte + 1))) & ((1 << depth) - 1);
  };
  const scale = depth < 8 ? 255 / ((1 << depth) - 1) : 1;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const o = (y * width + x) * 4;
      if (colour === 3) {
        const index = sample(y, x);
        rgba[o] = palette ? palette[index * 3] : 0; rgba[o + 1] = palette ? palette[index * 3 + 1] : 0; rgba[o + 2] = palette ? palette[index * 3 + 2] : 0;
        rgba[o + 3] = transparency && index < transparency.length ? transparency[index] : 255;
      } else if (colour === 0 || colour === 4) {
        const g = Math.round(sample(y, x * channels) * scale);
        rgba[o] = rgba[o + 1] = rgba[o + 2] = g;
        rgba[o + 3] = colour === 4 ? sample(y, x * channels + 1) : 255;
      } else {
        rgba[o] = sample(y, x * channels); rgba[o + 1] = sample(y, x * channels + 1); rgba[o + 2] = sample(y, x * channels + 2);
        rgba[o + 3] = colour === 6 ? sample(y, x * channels + 3) : 255;
      }
    }
  }
  return { rgba: rgba, width: width, height: height };
}

export { Blob, File, assetBlob, createObjectURL, revokeObjectURL, resourceOf, loadBinaryAsset, bytesToBase64,
  encodePNG, decodePNG };
