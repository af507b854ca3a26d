// ---------------------------------------------------------------------------
// Web Storage over the native getItem/setItem/removeItem. The native calls
// cannot list keys, so the keys set through this object are kept in an index
// stored under a reserved key; key(), length and clear() know those keys.

import { rawStorage } from '../core/raw.js';
import { domTypeError, argumentsRequired } from '../core/errors.js';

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

function nativeStorageBackend() {
  let index = null;
  function loadIndex() {
    if (index !== null) return index;
    index = [];
    let text;
    try { text = rawStorage.getItem ? rawStorage.getItem(STORAGE_INDEX_KEY) : undefined; } catch (e) { text = undefined; }
    if (typeof text === 'string' && text) {
      try {
        const list = JSON.parse(text);
        if (Array.isArray(list)) index = list.filter(function (k) { return typeof k === 'string'; });
      } catch (e) { index = []; }
    }
    return index;
  }
  function saveIndex() {
    if (!rawStorage.setItem) return;
    if (index.length) rawStorage.setItem(STORAGE_INDEX_KEY, JSON.stringify(index));
    else if (rawStorage.removeItem) rawStorage.removeItem(STORAGE_INDEX_KEY);
  }
  return {
    get: function (key) {
      if (key === STORAGE_INDEX_KEY || !rawStorage.getItem) return null;
      const value = rawStorage.getItem(key);
      return typeof value === 'string' ? value : null;
    },
    set: function (key, value) {
      if (key === STORAGE_INDEX_KEY) throw new Error("vornix.js: the storage key '" + key + "' is reserved");
      if (rawStorage.setItem) rawStorage.setItem(key, value);
      const keys = loadIndex();
      if (keys.indexOf(key) < 0) { keys.push(key); saveIndex(); }
    },
    remove: function (key) {
      if (key === STORAGE_INDEX_KEY) return;
      if (rawStorage.removeItem) rawStorage.removeItem(key);
      const keys = loadIndex();
      const at = keys.indexOf(key);
      if (at >= 0) { keys.splice(at, 1); saveIndex(); }
    },
    keys: function () { return loadIndex().slice(); },
    clear: function () {
      const keys = loadIndex();
      if (rawStorage.removeItem) for (const key of keys) rawStorage.removeItem(key);
      keys.length = 0;
      saveIndex();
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
