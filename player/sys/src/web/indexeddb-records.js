// ---------------------------------------------------------------------------
// IndexedDB's records: where they live in the host's store, values as text,
// keys in their order, and key ranges (web/indexeddb.js has the databases,
// transactions, requests and cursors over them).

import { rawStorage } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { failedTo } from '../core/errors.js';
import { DOMException } from '../dom/exception.js';

const IDB_PREFIX = '__vornix_idb__';
const IDB_SEGMENT = 256;
const IDB_KEY = {};

function idbError(name, owner, method, detail) {
  return new DOMException(failedTo(owner, method, detail), name);
}

// ----- the host's store

function idbStoreRead(key) {
  let text;
  try { text = rawStorage.getItem ? rawStorage.getItem(key) : undefined; } catch (e) { text = undefined; }
  return typeof text === 'string' ? text : null;
}
function idbStoreWrite(key, text) { if (rawStorage.setItem) rawStorage.setItem(key, text); }
function idbStoreRemove(key) { if (rawStorage.removeItem) rawStorage.removeItem(key); }

function idbDatabaseListKey() { return IDB_PREFIX + 'databases'; }
function idbSchemaKey(db) { return IDB_PREFIX + 'schema/' + db; }
function idbSegmentKey(db, store, n) { return IDB_PREFIX + 'keys/' + JSON.stringify([db, store]) + '/' + n; }
function idbRecordKey(db, store, encodedKey) { return IDB_PREFIX + 'value/' + JSON.stringify([db, store]) + '/' + encodedKey; }

function idbReadJSON(key, fallback) {
  const text = idbStoreRead(key);
  if (text === null) return fallback;
  try { return JSON.parse(text); } catch (e) { return fallback; }
}

// ----- values as text: a structured clone of the value, with shared and
// cyclic parts kept

function idbBytesToBase64(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  return deferred('web').btoa(binary);
}
function idbBase64ToBytes(text) {
  const binary = deferred('web').atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function idbEncodeValue(value) {
  const seen = new Map();
  const web = deferred('web');
  function encode(v) {
    if (v === undefined) return ['u'];
    if (v === null || typeof v === 'boolean' || typeof v === 'string') return v;
    if (typeof v === 'number') return Number.isFinite(v) && !Object.is(v, -0) ? v : ['N', String(v)];
    if (typeof v === 'bigint') return ['I', String(v)];
    if (seen.has(v)) return ['#', seen.get(v)];
    const id = seen.size;
    seen.set(v, id);
    const tag = Object.prototype.toString.call(v).slice(8, -1);
    if (Array.isArray(v)) return ['A', id, v.length, Object.keys(v).map(function (k) { return [k, encode(v[k])]; })];
    if (tag === 'Date') return ['D', id, v.getTime()];
    if (tag === 'RegExp') return ['R', id, v.source, v.flags];
    if (tag === 'ArrayBuffer') return ['B', id, idbBytesToBase64(new Uint8Array(v))];
    if (ArrayBuffer.isView(v)) return ['V', id, tag, encode(v.buffer), v.byteOffset, tag === 'DataView' ? v.byteLength : v.length];
    if (v instanceof Map) return ['M', id, Array.from(v, function (pair) { return [encode(pair[0]), encode(pair[1])]; })];
    if (v instanceof Set) return ['S', id, Array.from(v, encode)];
    if (tag === 'Boolean' || tag === 'Number' || tag === 'String') return ['P', id, tag, encode(v.valueOf())];
    if (v instanceof Error) return ['E', id, v.name, v.message];
    if (web.Blob && v instanceof web.Blob) return ['L', id, v.type, idbBytesToBase64(v._bytes), v instanceof web.File ? v.name : null];
    return ['O', id, Object.keys(v).map(function (k) { return [k, encode(v[k])]; })];
  }
  return JSON.stringify(encode(value));
}

function idbDecodeValue(text) {
  const made = [];
  const web = deferred('web');
  function decode(e) {
    if (!Array.isArray(e)) return e;
    switch (e[0]) {
      case 'u': return undefined;
      case 'N': return Number(e[1]);
      case 'I': return BigInt(e[1]);
      case '#': return made[e[1]];
      case 'A': { const a = new Array(e[2]); made[e[1]] = a; for (const [k, v] of e[3]) a[k] = decode(v); return a; }
      case 'D': return (made[e[1]] = new Date(e[2]));
      case 'R': return (made[e[1]] = new RegExp(e[2], e[3]));
      case 'B': return (made[e[1]] = idbBase64ToBytes(e[2]).buffer);
      case 'V': {
        const buffer = decode(e[3]);
        const Kind = e[2] === 'DataView' ? DataView : global[e[2]];
        return (made[e[1]] = new Kind(buffer, e[4], e[5]));
      }
      case 'M': { const m = new Map(); made[e[1]] = m; for (const [k, v] of e[2]) m.set(decode(k), decode(v)); return m; }
      case 'S': { const s = new Set(); made[e[1]] = s; for (const v of e[2]) s.add(decode(v)); return s; }
      case 'P': return (made[e[1]] = Object(decode(e[3])));
      case 'E': { const kind = global[e[2]] && global[e[2]].prototype instanceof Error ? global[e[2]] : Error; return (made[e[1]] = new kind(e[3])); }
      case 'L': {
        const bytes = idbBase64ToBytes(e[3]);
        return (made[e[1]] = e[4] !== null ? new web.File([bytes], e[4], { type: e[2] }) : new web.Blob([bytes], { type: e[2] }));
      }
      case 'O': { const o = {}; made[e[1]] = o; for (const [k, v] of e[2]) o[k] = decode(v); return o; }
    }
    return undefined;
  }
  return decode(JSON.parse(text));
}

// ----- keys

// A valid key as a comparable form: [type rank, value]; null for a value
// that is no key. Ranks: number 1, date 2, string 3, binary 4, array 5.
function idbKeyForm(key, seen) {
  if (typeof key === 'number') return Number.isNaN(key) ? null : [1, key];
  if (typeof key === 'string') return [3, key];
  const tag = Object.prototype.toString.call(key).slice(8, -1);
  if (tag === 'Date') { const t = key.getTime(); return Number.isNaN(t) ? null : [2, t]; }
  if (tag === 'ArrayBuffer') return [4, Array.from(new Uint8Array(key))];
  if (ArrayBuffer.isView(key)) return [4, Array.from(new Uint8Array(key.buffer, key.byteOffset, key.byteLength))];
  if (Array.isArray(key)) {
    seen = seen || new Set();
    if (seen.has(key)) return null;
    seen.add(key);
    const items = [];
    for (let i = 0; i < key.length; i++) { const f = idbKeyForm(key[i], seen); if (f === null) return null; items.push(f); }
    return [5, items];
  }
  return null;
}

function idbCompareForms(a, b) {
  if (a[0] !== b[0]) return a[0] < b[0] ? -1 : 1;
  if (a[0] === 4 || a[0] === 5) {
    for (let i = 0; i < Math.min(a[1].length, b[1].length); i++) {
      const c = a[0] === 4 ? a[1][i] - b[1][i] : idbCompareForms(a[1][i], b[1][i]);
      if (c) return c < 0 ? -1 : 1;
    }
    return a[1].length - b[1].length < 0 ? -1 : a[1].length === b[1].length ? 0 : 1;
  }
  return a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0;
}

// The key a script sees for a form.
function idbKeyOfForm(form) {
  switch (form[0]) {
    case 1: case 3: return form[1];
    case 2: return new Date(form[1]);
    case 4: return new Uint8Array(form[1]).buffer;
    default: return form[1].map(idbKeyOfForm);
  }
}

function idbRequireKey(key, owner, method) {
  const form = idbKeyForm(key);
  if (form === null) throw idbError('DataError', owner, method, 'The parameter is not a valid key.');
  return form;
}

// The value at a key path: undefined where the path leads nowhere.
function idbValueAtPath(value, path) {
  if (Array.isArray(path)) return path.map(function (p) { return idbValueAtPath(value, p); });
  if (path === '') return value;
  let v = value;
  for (const part of String(path).split('.')) {
    if (v === null || v === undefined || typeof v !== 'object' && typeof v !== 'string') return undefined;
    if (part === 'length' && (typeof v === 'string' || Array.isArray(v))) { v = v.length; continue; }
    if (!Object.prototype.hasOwnProperty.call(Object(v), part)) return undefined;
    v = v[part];
  }
  return v;
}
function idbSetAtPath(value, path, key) {
  const parts = String(path).split('.');
  let v = value;
  for (let i = 0; i < parts.length - 1; i++) {
    if (v[parts[i]] === undefined) v[parts[i]] = {};
    v = v[parts[i]];
  }
  v[parts[parts.length - 1]] = key;
}

// ----- key ranges

class IDBKeyRange {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBKeyRange': Illegal constructor");
  }
  static only(value) { return idbMakeRange(value, value, false, false, 'only'); }
  static lowerBound(lower, idbOpen) { return idbMakeRange(lower, undefined, !!idbOpen, true, 'lowerBound'); }
  static upperBound(upper, idbOpen) { return idbMakeRange(undefined, upper, true, !!idbOpen, 'upperBound'); }
  static bound(lower, upper, lowerOpen, upperOpen) {
    const range = idbMakeRange(lower, upper, !!lowerOpen, !!upperOpen, 'bound');
    const c = idbCompareForms(range._lowerForm, range._upperForm);
    if (c > 0 || (c === 0 && (lowerOpen || upperOpen))) throw idbError('DataError', 'IDBKeyRange', 'bound', 'The lower key is greater than the upper key.');
    return range;
  }
  includes(key) { return idbRangeHolds(this, idbRequireKey(key, 'IDBKeyRange', 'includes')); }
}

function idbMakeRange(lower, upper, lowerOpen, upperOpen, method) {
  const range = Object.create(IDBKeyRange.prototype);
  const lowerForm = lower === undefined ? null : idbRequireKey(lower, 'IDBKeyRange', method);
  const upperForm = upper === undefined ? null : idbRequireKey(upper, 'IDBKeyRange', method);
  Object.defineProperties(range, {
    _lowerForm: { value: lowerForm }, _upperForm: { value: upperForm },
    lower: { value: lowerForm && idbKeyOfForm(lowerForm), enumerable: true },
    upper: { value: upperForm && idbKeyOfForm(upperForm), enumerable: true },
    lowerOpen: { value: lowerOpen, enumerable: true }, upperOpen: { value: upperOpen, enumerable: true },
  });
  return range;
}

function idbRangeHolds(range, form) {
  if (range._lowerForm) { const c = idbCompareForms(form, range._lowerForm); if (c < 0 || (c === 0 && range.lowerOpen)) return false; }
  if (range._upperForm) { const c = idbCompareForms(form, range._upperForm); if (c > 0 || (c === 0 && range.upperOpen)) return false; }
  return true;
}

// A query (a key or a range) as a range; null for none (everything).
function idbQueryRange(query, owner, method) {
  if (query === undefined || query === null) return null;
  if (query instanceof IDBKeyRange) return query;
  const form = idbRequireKey(query, owner, method);
  const range = Object.create(IDBKeyRange.prototype);
  Object.defineProperties(range, { _lowerForm: { value: form }, _upperForm: { value: form }, lowerOpen: { value: false }, upperOpen: { value: false } });
  return range;
}

export { IDB_PREFIX, IDB_SEGMENT, IDB_KEY, idbError, idbStoreRead, idbStoreWrite, idbStoreRemove, idbDatabaseListKey,
  idbSchemaKey, idbSegmentKey, idbRecordKey, idbReadJSON, idbEncodeValue, idbDecodeValue, idbKeyForm, idbCompareForms,
  idbKeyOfForm, idbRequireKey, idbValueAtPath, idbSetAtPath, IDBKeyRange, idbRangeHolds, idbQueryRange };
