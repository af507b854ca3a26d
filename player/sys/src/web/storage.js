// ---------------------------------------------------------------------------
// Web Storage over the native getItem/setItem/removeItem. The native calls
// cannot list keys, so the keys set through this object are kept in an index
// stored under a reserved key; key(), length and clear() know those keys.

import { rawStorage } from '../core/raw.js';
import { domTypeError, argumentsRequired, failedTo } from '../core/errors.js';

const STORAGE_INDEX_KEY = '__vornix_storage_keys__';

function requireArguments(count, actual, what) {
  if (actual < count) throw domTypeError('Storage', what, argumentsRequired(count, actual));
}

// Kept apart from the objects, which own no properties: their named
// properties are the stored items.
const storageBackends = new WeakMap();

class Storage {
  constructor(backend) {
    if (backend === undefined || backend === null || typeof backend.get !== 'function') throw new TypeError('Illegal constructor');
    storageBackends.set(this, backend);
  }
  get _backend() { return storageBackends.get(this); }
  get length() { return this._backend.keys().length; }
  key(index) {
    requireArguments(1, arguments.length, 'key');
    const keys = this._backend.keys();
    index = Number(index) >>> 0;
    return index < keys.length ? keys[index] : null;
  }
  getItem(key) {
    requireArguments(1, arguments.length, 'getItem');
    const value = this._backend.get(`${key}`);
    return value === undefined || value === null ? null : value;
  }
  setItem(key, value) {
    requireArguments(2, arguments.length, 'setItem');
    this._backend.set(`${key}`, `${value}`);
  }
  removeItem(key) {
    requireArguments(1, arguments.length, 'removeItem');
    this._backend.remove(`${key}`);
  }
  clear() { this._backend.clear(); }
}

// The key index lives in segments of at most INDEX_SEGMENT keys: the
// reserved key itself (the first segment, which is also where a store of an
// earlier bootstrap kept every key) and the reserved key followed by 1, 2...
// Adding or removing a key rewrites one segment, so a write costs the same
// whatever the store holds; each write of the host is durable when it
// returns, a value before the index that names it.
const INDEX_SEGMENT = 256;

function indexSegmentKey(n) { return n === 0 ? STORAGE_INDEX_KEY : STORAGE_INDEX_KEY + n; }
// The index's keys, and those IndexedDB keeps its databases under, are the
// bootstrap's own: localStorage neither shows nor takes them.
function isIndexKey(key) {
  return key === STORAGE_INDEX_KEY || (key.indexOf(STORAGE_INDEX_KEY) === 0 && /^\d+$/.test(key.slice(STORAGE_INDEX_KEY.length))) ||
    key.indexOf('__vornix_idb__') === 0;
}

// Chromium's quota for an origin's localStorage: 10 MiB of keys and values,
// counted as UTF-16. A start-up statement may set another (_storageQuota=N;).
const DEFAULT_STORAGE_QUOTA = 10 * 1024 * 1024;
function storageQuota() {
  const quota = global._storageQuota;
  return typeof quota === 'number' && quota >= 0 ? quota : DEFAULT_STORAGE_QUOTA;
}
function itemBytes(key, value) { return 2 * (key.length + value.length); }

function quotaExceeded(key) {
  const message = failedTo('Storage', 'setItem', "Setting the value of '" + key + "' exceeded the quota.");
  if (typeof global.DOMException === 'function') return new global.DOMException(message, 'QuotaExceededError');
  const error = new Error(message);
  error.name = 'QuotaExceededError';
  return error;
}

function nativeStorageBackend() {
  let segments = null;        // arrays of keys
  let segmentOf = null;       // key -> its segment
  let keyList = null;         // every key in order, made again after a change
  let used = -1;              // bytes the items take, counted at the first write

  function readText(key) {
    let text;
    try { text = rawStorage.getItem ? rawStorage.getItem(key) : undefined; } catch (e) { text = undefined; }
    return typeof text === 'string' ? text : null;
  }
  function writeSegment(n) {
    if (!rawStorage.setItem) return;
    const keys = segments[n];
    if (keys.length || n + 1 < segments.length) rawStorage.setItem(indexSegmentKey(n), JSON.stringify(keys));
    else if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(n));
  }
  function load() {
    if (segments !== null) return;
    segments = [];
    segmentOf = new Map();
    let oversized = false;
    for (let n = 0; ; n++) {
      const text = readText(indexSegmentKey(n));
      if (text === null) break;
      let list = [];
      try { list = JSON.parse(text); } catch (e) { list = []; }
      if (!Array.isArray(list)) list = [];
      const keys = [];
      // A key in two segments (a move cut short) counts once.
      for (const key of list) if (typeof key === 'string' && !segmentOf.has(key)) { segmentOf.set(key, n); keys.push(key); }
      segments.push(keys);
      if (keys.length > INDEX_SEGMENT) oversized = true;
    }
    if (oversized) splitSegments();
  }
  // An index of an earlier bootstrap, in one segment: the keys beyond the
  // first segment's share go to new segments first, then the first shrinks.
  function splitSegments() {
    const all = [].concat.apply([], segments);
    const old = segments.length;
    segments = [];
    for (let i = 0; i < all.length; i += INDEX_SEGMENT) segments.push(all.slice(i, i + INDEX_SEGMENT));
    segmentOf = new Map();
    segments.forEach(function (keys, n) { for (const key of keys) segmentOf.set(key, n); });
    for (let n = segments.length - 1; n >= 0; n--) writeSegment(n);
    for (let n = segments.length; n < old; n++) if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(n));
  }
  function usage() {
    if (used < 0) {
      used = 0;
      for (const keys of segments) for (const key of keys) { const value = readText(key); if (value !== null) used += itemBytes(key, value); }
    }
    return used;
  }
  return {
    get: function (key) {
      if (isIndexKey(key) || !rawStorage.getItem) return null;
      return readText(key);
    },
    set: function (key, value) {
      if (isIndexKey(key)) throw new Error("vornix.js: the storage key '" + key + "' is reserved");
      load();
      const known = segmentOf.has(key);
      const old = known ? readText(key) : null;
      const after = usage() - (old !== null ? itemBytes(key, old) : 0) + itemBytes(key, value);
      if (after > storageQuota() && after > usage()) throw quotaExceeded(key);
      if (rawStorage.setItem) rawStorage.setItem(key, value);
      used = after;
      if (known) return;
      let n = segments.length - 1;
      if (n < 0 || segments[n].length >= INDEX_SEGMENT) { segments.push([]); n++; }
      segments[n].push(key);
      segmentOf.set(key, n);
      keyList = null;
      writeSegment(n);
    },
    remove: function (key) {
      if (isIndexKey(key)) return;
      load();
      const n = segmentOf.get(key);
      if (used >= 0 && n !== undefined) { const old = readText(key); if (old !== null) used -= itemBytes(key, old); }
      if (rawStorage.removeItem) rawStorage.removeItem(key);
      if (n === undefined) return;
      segments[n].splice(segments[n].indexOf(key), 1);
      segmentOf.delete(key);
      keyList = null;
      writeSegment(n);
      // Empty segments at the end go.
      while (segments.length && segments[segments.length - 1].length === 0) {
        segments.pop();
        if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(segments.length));
      }
    },
    keys: function () {
      load();
      if (keyList === null) keyList = [].concat.apply([], segments);
      return keyList;
    },
    clear: function () {
      load();
      if (rawStorage.removeItem) {
        for (const keys of segments) for (const key of keys) rawStorage.removeItem(key);
        for (let n = segments.length - 1; n >= 0; n--) rawStorage.removeItem(indexSegmentKey(n));
      }
      segments = [];
      segmentOf = new Map();
      keyList = null;
      used = 0;
    },
  };
}

function memoryStorageBackend() {
  const map = new Map();
  return {
    get: function (key) { return map.has(key) ? map.get(key) : null; },
    set: function (key, value) { map.set(key, value); },
    remove: function (key) { map.delete(key); },
    keys: function () { return Array.from(map.keys()); },
    clear: function () { map.clear(); },
  };
}

// Named properties (storage.foo = 'x', storage.foo, delete storage.foo) map to
// items, as in a browser; the Storage methods stay reachable.
function storageWithNamedProperties(backend) {
  const storage = new Storage(backend);
  return new Proxy(storage, {
    get: function (target, name, receiver) {
      if (typeof name === 'symbol' || name in target) {
        const value = Reflect.get(target, name, target);
        return typeof value === 'function' ? value.bind(target) : value;
      }
      return backend.get(name);
    },
    set: function (target, name, value) {
      if (typeof name === 'symbol' || name in Storage.prototype) return Reflect.set(target, name, value);
      backend.set(name, `${value}`);
      return true;
    },
    has: function (target, name) {
      if (typeof name === 'symbol' || name in target) return name in target;
      return backend.get(name) !== null;
    },
    deleteProperty: function (target, name) {
      if (typeof name === 'symbol' || name in target) return Reflect.deleteProperty(target, name);
      backend.remove(name);
      return true;
    },
    ownKeys: function () { return backend.keys(); },
    getOwnPropertyDescriptor: function (target, name) {
      if (typeof name === 'symbol') return undefined;
      const value = backend.get(name);
      if (value === null) return undefined;
      return { value: value, writable: true, enumerable: true, configurable: true };
    },
    defineProperty: function (target, name, descriptor) {
      if (typeof name === 'symbol') return false;
      backend.set(name, `${descriptor.value}`);
      return true;
    },
  });
}

export { Storage, nativeStorageBackend, memoryStorageBackend, storageWithNamedProperties };
