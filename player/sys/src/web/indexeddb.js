// ---------------------------------------------------------------------------
// IndexedDB over the host's key-value store, for saves (localforage, and the
// file systems of compiled engines, which keep a record per file).
//
// A database is read whole from the store when first opened and kept in
// memory; every change a request makes is written through at once, one
// record per value, each durable when the host's write returns (as
// localStorage's writes are), so what a completed request stored survives a
// crash. The store holds, under keys beginning with IDB_PREFIX: the list of
// databases; each database's schema (version, object stores, indexes, key
// generators); each object store's keys, in segments of IDB_SEGMENT; and one
// record per value, a structured clone written as text. An aborted
// transaction puts back what it changed.
//
// Requests run in the page's tasks: those a callback makes on its own
// transaction run in the same turn, and a transaction completes in a later
// task once none are left, so requests made from promise callbacks (which run
// after the task) still belong to it.

import { domTypeError } from '../core/errors.js';
import { DOMException } from '../dom/exception.js';
import { Event, EventTarget, dispatchEventOn } from '../dom/events.js';
import { queueTask } from './timers.js';
import { IDB_SEGMENT, IDB_KEY, idbError, idbStoreRead, idbStoreWrite, idbStoreRemove, idbDatabaseListKey, idbSchemaKey,
  idbSegmentKey, idbRecordKey, idbReadJSON, idbEncodeValue, idbDecodeValue, idbKeyForm, idbCompareForms, idbKeyOfForm,
  idbRequireKey, idbValueAtPath, idbSetAtPath, idbRangeHolds, idbQueryRange } from './indexeddb-records.js';

// ----- databases in memory

// name -> { name, version, stores: Map(name -> store), connections: Set }
const idbOpenDatabases = new Map();

function idbStoreOfSchema(dbName, name, schema) {
  return { db: dbName, name: name, keyPath: schema.keyPath === undefined ? null : schema.keyPath, autoIncrement: !!schema.autoIncrement,
    next: schema.next || 1, indexes: new Map(Object.entries(schema.indexes || {})), records: new Map(), segments: [], segmentOf: new Map() };
}

function idbLoadDatabase(name) {
  if (idbOpenDatabases.has(name)) return idbOpenDatabases.get(name);
  const schema = idbReadJSON(idbSchemaKey(name), null);
  const db = { name: name, version: schema ? schema.version : 0, stores: new Map(), connections: new Set(), exists: !!schema };
  if (schema) {
    for (const storeName of Object.keys(schema.stores || {})) {
      const store = idbStoreOfSchema(name, storeName, schema.stores[storeName]);
      for (let n = 0; ; n++) {
        const keys = idbReadJSON(idbSegmentKey(name, storeName, n), null);
        if (!Array.isArray(keys)) break;
        store.segments.push([]);
        for (const encoded of keys) {
          if (typeof encoded !== 'string' || store.records.has(encoded)) continue;
          const text = idbStoreRead(idbRecordKey(name, storeName, encoded));
          if (text === null) continue;
          store.records.set(encoded, text);
          store.segments[n].push(encoded);
          store.segmentOf.set(encoded, n);
        }
      }
      db.stores.set(storeName, store);
    }
  }
  idbOpenDatabases.set(name, db);
  return db;
}

function idbSaveSchema(db) {
  const stores = {};
  for (const [name, store] of db.stores) {
    stores[name] = { keyPath: store.keyPath, autoIncrement: store.autoIncrement, next: store.next, indexes: Object.fromEntries(store.indexes) };
  }
  idbStoreWrite(idbSchemaKey(db.name), JSON.stringify({ version: db.version, stores: stores }));
  const names = idbReadJSON(idbDatabaseListKey(), []);
  if (names.indexOf(db.name) < 0) { names.push(db.name); idbStoreWrite(idbDatabaseListKey(), JSON.stringify(names)); }
  db.exists = true;
}

function idbWriteSegment(store, n) {
  const keys = store.segments[n];
  if (keys.length || n + 1 < store.segments.length) idbStoreWrite(idbSegmentKey(store.db, store.name, n), JSON.stringify(keys));
  else idbStoreRemove(idbSegmentKey(store.db, store.name, n));
}

// The record of `encoded` becomes `text` (null: removed), through to the host.
function idbPutRecord(store, encoded, text) {
  if (text === null) {
    if (!store.records.has(encoded)) return;
    store.records.delete(encoded);
    idbStoreRemove(idbRecordKey(store.db, store.name, encoded));
    const n = store.segmentOf.get(encoded);
    store.segmentOf.delete(encoded);
    const list = store.segments[n];
    list.splice(list.indexOf(encoded), 1);
    idbWriteSegment(store, n);
    while (store.segments.length && !store.segments[store.segments.length - 1].length) {
      store.segments.pop();
      idbStoreRemove(idbSegmentKey(store.db, store.name, store.segments.length));
    }
    return;
  }
  const known = store.records.has(encoded);
  store.records.set(encoded, text);
  idbStoreWrite(idbRecordKey(store.db, store.name, encoded), text);
  if (known) return;
  let n = store.segments.length - 1;
  if (n < 0 || store.segments[n].length >= IDB_SEGMENT) { store.segments.push([]); n++; }
  store.segments[n].push(encoded);
  store.segmentOf.set(encoded, n);
  idbWriteSegment(store, n);
}

function idbRemoveStoreRecords(store) {
  for (const encoded of Array.from(store.records.keys())) idbStoreRemove(idbRecordKey(store.db, store.name, encoded));
  for (let n = store.segments.length - 1; n >= 0; n--) idbStoreRemove(idbSegmentKey(store.db, store.name, n));
  store.records.clear();
  store.segments = [];
  store.segmentOf.clear();
}

// Records of a store in key order, within a range: [form, encoded].
function idbSortedRecords(store, range) {
  const out = [];
  for (const encoded of store.records.keys()) {
    const form = JSON.parse(encoded);
    if (!range || idbRangeHolds(range, form)) out.push([form, encoded]);
  }
  out.sort(function (a, b) { return idbCompareForms(a[0], b[0]); });
  return out;
}

// Entries of an index in its order: [index key form, primary form, encoded].
function idbIndexEntries(store, index, range) {
  const out = [];
  for (const [encoded, text] of store.records) {
    const value = idbDecodeValue(text);
    const at = idbValueAtPath(value, index.keyPath);
    const keys = index.multiEntry && Array.isArray(at) ? at : [at];
    const primary = JSON.parse(encoded);
    const taken = new Set();
    for (const k of keys) {
      const form = idbKeyForm(k);
      if (form === null) continue;
      const id = JSON.stringify(form);
      if (taken.has(id)) continue;
      taken.add(id);
      if (!range || idbRangeHolds(range, form)) out.push([form, primary, encoded]);
    }
  }
  out.sort(function (a, b) { return idbCompareForms(a[0], b[0]) || idbCompareForms(a[1], b[1]); });
  return out;
}

// ----- events and requests

class IDBVersionChangeEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.oldVersion = init.oldVersion || 0;
    this.newVersion = init.newVersion === undefined ? null : init.newVersion;
  }
}

const idbRequestStates = new WeakMap();

class IDBRequest extends EventTarget {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBRequest': Illegal constructor");
    super();
    idbRequestStates.set(this, { readyState: 'pending', result: undefined, error: null, source: null, transaction: null });
    this.onsuccess = null;
    this.onerror = null;
  }
  get readyState() { return idbRequestStates.get(this).readyState; }
  get result() {
    const state = idbRequestStates.get(this);
    if (state.readyState !== 'done') throw new DOMException("Failed to read the 'result' property from 'IDBRequest': The request has not finished.", 'InvalidStateError');
    return state.result;
  }
  get error() { return idbRequestStates.get(this).error; }
  get source() { return idbRequestStates.get(this).source; }
  get transaction() { return idbRequestStates.get(this).transaction; }
}

class IDBOpenDBRequest extends IDBRequest {
  constructor(key) {
    super(key);
    this.onupgradeneeded = null;
    this.onblocked = null;
  }
}

function idbNewRequest(Kind, source, transaction) {
  const request = new Kind(IDB_KEY);
  const state = idbRequestStates.get(request);
  state.source = source;
  state.transaction = transaction;
  return request;
}

function idbSucceed(request, result) {
  const state = idbRequestStates.get(request);
  state.readyState = 'done';
  state.result = result;
  state.error = null;
  dispatchEventOn(request, new Event('success'));
}

// The error event, then (unless prevented) the transaction's and the
// database's; true when the page prevented it.
function idbFail(request, error) {
  const state = idbRequestStates.get(request);
  state.readyState = 'done';
  state.result = undefined;
  state.error = error;
  const event = new Event('error', { bubbles: true, cancelable: true });
  dispatchEventOn(request, event);
  const transaction = state.transaction;
  if (!event.defaultPrevented && transaction) {
    dispatchEventOn(transaction, new Event('error', { bubbles: true, cancelable: true }));
    const connection = idbTransactionStates.get(transaction).db;
    if (connection) dispatchEventOn(connection, new Event('error', { bubbles: true, cancelable: true }));
  }
  return event.defaultPrevented;
}

// ----- transactions

const idbTransactionStates = new WeakMap();

class IDBTransaction extends EventTarget {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBTransaction': Illegal constructor");
    super();
    this.oncomplete = null;
    this.onerror = null;
    this.onabort = null;
  }
  get db() { return idbTransactionStates.get(this).db; }
  get mode() { return idbTransactionStates.get(this).mode; }
  get error() { return idbTransactionStates.get(this).error; }
  get durability() { return 'default'; }
  get objectStoreNames() { return idbNameList(idbTransactionStates.get(this).storeNames); }
  objectStore(name) {
    const state = idbTransactionStates.get(this);
    if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'objectStore', 'The transaction has finished.');
    name = String(name);
    if (state.storeNames.indexOf(name) < 0 || !state.database.stores.has(name)) {
      throw idbError('NotFoundError', 'IDBTransaction', 'objectStore', 'The specified object store was not found.');
    }
    if (!state.handles.has(name)) state.handles.set(name, idbMakeObjectStore(this, state.database.stores.get(name)));
    return state.handles.get(name);
  }
  abort() {
    const state = idbTransactionStates.get(this);
    if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'abort', 'The transaction has finished.');
    idbAbortTransaction(this, null);
  }
  commit() {
    const state = idbTransactionStates.get(this);
    if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'commit', 'The transaction has finished.');
    state.commitAsked = true;
  }
}

function idbNewTransaction(connection, database, storeNames, mode) {
  const transaction = new IDBTransaction(IDB_KEY);
  idbTransactionStates.set(transaction, { db: connection, database: database, storeNames: storeNames, mode: mode, error: null,
    queue: [], undo: [], handles: new Map(), finished: false, scheduled: false, onFinish: null });
  idbScheduleTransaction(transaction);
  return transaction;
}

function idbScheduleTransaction(transaction) {
  const state = idbTransactionStates.get(transaction);
  if (state.scheduled || state.finished) return;
  state.scheduled = true;
  queueTask(function () { idbRunTransaction(transaction); });
}

// Runs the queued requests (and those their callbacks add); with none left,
// waits one more task for requests from promise callbacks, then completes.
function idbRunTransaction(transaction) {
  const state = idbTransactionStates.get(transaction);
  state.scheduled = false;
  if (state.finished) return;
  if (!state.queue.length) {
    if (!state.idleOnce && !state.commitAsked) { state.idleOnce = true; idbScheduleTransaction(transaction); return; }
    idbFinishTransaction(transaction);
    return;
  }
  state.idleOnce = false;
  while (state.queue.length && !state.finished) {
    const [request, operation] = state.queue.shift();
    let result, error = null;
    try { result = operation(); } catch (e) { error = e; }
    if (error === null) {
      try { idbSucceed(request, result); } catch (e) { idbAbortTransaction(transaction, null); throw e; }
    } else if (!idbFail(request, error)) {
      idbAbortTransaction(transaction, error);
    }
  }
  idbScheduleTransaction(transaction);
}

function idbFinishTransaction(transaction) {
  const state = idbTransactionStates.get(transaction);
  state.finished = true;
  state.undo.length = 0;
  dispatchEventOn(transaction, new Event('complete'));
  if (state.onFinish) state.onFinish(true);
}

function idbAbortTransaction(transaction, error) {
  const state = idbTransactionStates.get(transaction);
  if (state.finished) return;
  state.finished = true;
  state.error = error;
  // What the transaction changed, put back, newest first.
  for (let i = state.undo.length - 1; i >= 0; i--) state.undo[i]();
  state.undo.length = 0;
  const pending = state.queue.splice(0, state.queue.length);
  queueTask(function () {
    for (const [request] of pending) {
      const r = idbRequestStates.get(request);
      r.readyState = 'done';
      r.error = idbError('AbortError', 'IDBTransaction', null, 'The transaction was aborted.');
      dispatchEventOn(request, new Event('error', { bubbles: true, cancelable: true }));
    }
    dispatchEventOn(transaction, new Event('abort'));
    if (state.onFinish) state.onFinish(false);
  });
}

// Queues an operation on the transaction: a request whose result is what it
// answers. Refused once the transaction has finished.
function idbQueueRequest(transaction, source, owner, method, operation) {
  const state = idbTransactionStates.get(transaction);
  if (state.finished) throw idbError('TransactionInactiveError', owner, method, 'The transaction has finished.');
  const request = idbNewRequest(IDBRequest, source, transaction);
  state.queue.push([request, operation]);
  idbScheduleTransaction(transaction);
  return request;
}

function idbRequireWritable(transaction, owner, method) {
  if (idbTransactionStates.get(transaction).mode === 'readonly') throw idbError('ReadOnlyError', owner, method, 'The transaction is read-only.');
}

// ----- object stores and indexes

function idbNameList(names) {
  const list = names.slice().sort();
  Object.defineProperty(list, 'contains', { value: function (name) { return list.indexOf(String(name)) >= 0; } });
  Object.defineProperty(list, 'item', { value: function (i) { return i < list.length ? list[i] : null; } });
  return list;
}

class IDBObjectStore {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBObjectStore': Illegal constructor");
  }
  get name() { return this._store.name; }
  get keyPath() { return this._store.keyPath; }
  get autoIncrement() { return this._store.autoIncrement; }
  get indexNames() { return idbNameList(Array.from(this._store.indexes.keys())); }
  get transaction() { return this._transaction; }
  put(value, key) { return this._write(value, key, false, 'put'); }
  add(value, key) { return this._write(value, key, true, 'add'); }
  _write(value, key, mustBeNew, method) {
    const store = this._store, transaction = this._transaction;
    idbRequireWritable(transaction, 'IDBObjectStore', method);
    if (store.keyPath !== null && key !== undefined) throw idbError('DataError', 'IDBObjectStore', method, 'The object store uses in-line keys and the key parameter was provided.');
    // The clone is taken now, as in browsers: later changes to the value do not count.
    const clone = idbDecodeValue(idbEncodeValue(value));
    let form = null;
    if (store.keyPath !== null) {
      const at = idbValueAtPath(clone, store.keyPath);
      if (at !== undefined) form = idbRequireKey(at, 'IDBObjectStore', method);
      else if (!store.autoIncrement) throw idbError('DataError', 'IDBObjectStore', method, 'Evaluating the object store\'s key path did not yield a value.');
    } else if (key !== undefined) {
      form = idbRequireKey(key, 'IDBObjectStore', method);
    } else if (!store.autoIncrement) {
      throw idbError('DataError', 'IDBObjectStore', method, 'The object store uses out-of-line keys and has no key generator and the key parameter was not provided.');
    }
    return idbQueueRequest(transaction, this, 'IDBObjectStore', method, function () {
      let useForm = form;
      if (useForm === null) {
        useForm = [1, store.next++];
        if (store.keyPath !== null) idbSetAtPath(clone, store.keyPath, useForm[1]);
      } else if (store.autoIncrement && useForm[0] === 1 && useForm[1] >= store.next) {
        store.next = Math.floor(useForm[1]) + 1;
      }
      const encoded = JSON.stringify(useForm);
      if (mustBeNew && store.records.has(encoded)) throw idbError('ConstraintError', 'IDBObjectStore', method, 'Key already exists in the object store.');
      for (const [name, index] of store.indexes) {
        if (!index.unique) continue;
        const mine = idbKeyForm(idbValueAtPath(clone, index.keyPath));
        if (mine === null) continue;
        for (const entry of idbIndexEntries(store, index, null)) {
          if (entry[2] !== encoded && idbCompareForms(entry[0], mine) === 0) {
            throw idbError('ConstraintError', 'IDBObjectStore', method, "Unable to add key to index '" + name + "': at least one key does not satisfy the uniqueness requirements.");
          }
        }
      }
      idbRemember(transaction, store, encoded);
      idbPutRecord(store, encoded, idbEncodeValue(clone));
      if (store.autoIncrement) idbSaveSchema(idbTransactionStates.get(transaction).database);
      return idbKeyOfForm(useForm);
    });
  }
  get(query) {
    const range = idbRequireRange(query, 'IDBObjectStore', 'get');
    const store = this._store;
    return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'get', function () {
      const first = idbSortedRecords(store, range)[0];
      return first ? idbDecodeValue(store.records.get(first[1])) : undefined;
    });
  }
  getKey(query) {
    const range = idbRequireRange(query, 'IDBObjectStore', 'getKey');
    const store = this._store;
    return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'getKey', function () {
      const first = idbSortedRecords(store, range)[0];
      return first ? idbKeyOfForm(first[0]) : undefined;
    });
  }
  getAll(query, count) { return this._list(query, count, 'getAll', function (store, r) { return idbDecodeValue(store.records.get(r[1])); }); }
  getAllKeys(query, count) { return this._list(query, count, 'getAllKeys', function (store, r) { return idbKeyOfForm(r[0]); }); }
  _list(query, count, method, make) {
    const range = idbQueryRange(query, 'IDBObjectStore', method);
    const store = this._store;
    const most = count === undefined || count === 0 ? Infinity : count >>> 0;
    return idbQueueRequest(this._transaction, this, 'IDBObjectStore', method, function () {
      return idbSortedRecords(store, range).slice(0, most).map(function (r) { return make(store, r); });
    });
  }
  count(query) {
    const range = idbQueryRange(query, 'IDBObjectStore', 'count');
    const store = this._store;
    return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'count', function () { return idbSortedRecords(store, range).length; });
  }
  delete(query) {
    idbRequireWritable(this._transaction, 'IDBObjectStore', 'delete');
    const range = idbRequireRange(query, 'IDBObjectStore', 'delete');
    const store = this._store, transaction = this._transaction;
    return idbQueueRequest(transaction, this, 'IDBObjectStore', 'delete', function () {
      for (const r of idbSortedRecords(store, range)) { idbRemember(transaction, store, r[1]); idbPutRecord(store, r[1], null); }
      return undefined;
    });
  }
  clear() {
    idbRequireWritable(this._transaction, 'IDBObjectStore', 'clear');
    const store = this._store, transaction = this._transaction;
    return idbQueueRequest(transaction, this, 'IDBObjectStore', 'clear', function () {
      for (const encoded of Array.from(store.records.keys())) { idbRemember(transaction, store, encoded); idbPutRecord(store, encoded, null); }
      return undefined;
    });
  }
  openCursor(query, direction) { return idbOpenCursor(this, this._store, null, query, direction, true, 'IDBObjectStore'); }
  openKeyCursor(query, direction) { return idbOpenCursor(this, this._store, null, query, direction, false, 'IDBObjectStore'); }
  createIndex(name, keyPath, options) {
    const state = idbTransactionStates.get(this._transaction);
    if (state.mode !== 'versionchange') throw idbError('InvalidStateError', 'IDBObjectStore', 'createIndex', 'The database is not running a version change transaction.');
    name = String(name);
    if (this._store.indexes.has(name)) throw idbError('ConstraintError', 'IDBObjectStore', 'createIndex', "An index with the specified name already exists.");
    options = options || {};
    const index = { keyPath: keyPath, unique: !!options.unique, multiEntry: !!options.multiEntry };
    const store = this._store;
    store.indexes.set(name, index);
    state.undo.push(function () { store.indexes.delete(name); });
    idbSaveSchema(state.database);
    return this.index(name);
  }
  deleteIndex(name) {
    const state = idbTransactionStates.get(this._transaction);
    if (state.mode !== 'versionchange') throw idbError('InvalidStateError', 'IDBObjectStore', 'deleteIndex', 'The database is not running a version change transaction.');
    name = String(name);
    const index = this._store.indexes.get(name);
    if (!index) throw idbError('NotFoundError', 'IDBObjectStore', 'deleteIndex', 'The specified index was not found.');
    const store = this._store;
    store.indexes.delete(name);
    state.undo.push(function () { store.indexes.set(name, index); });
    idbSaveSchema(state.database);
  }
  index(name) {
    name = String(name);
    const index = this._store.indexes.get(name);
    if (!index) throw idbError('NotFoundError', 'IDBObjectStore', 'index', 'The specified index was not found.');
    const handle = Object.create(IDBIndex.prototype);
    Object.defineProperties(handle, { _store: { value: this._store }, _index: { value: index }, _name: { value: name },
      objectStore: { value: this }, _transaction: { value: this._transaction } });
    return handle;
  }
}

function idbMakeObjectStore(transaction, store) {
  const handle = Object.create(IDBObjectStore.prototype);
  Object.defineProperties(handle, { _store: { value: store }, _transaction: { value: transaction } });
  return handle;
}

function idbRequireRange(query, owner, method) {
  if (query === undefined) throw domTypeError(owner, method, '1 argument required, but only 0 present.');
  return idbQueryRange(query, owner, method);
}

// Keeps what a record was, to put back if the transaction aborts.
function idbRemember(transaction, store, encoded) {
  const before = store.records.has(encoded) ? store.records.get(encoded) : null;
  idbTransactionStates.get(transaction).undo.push(function () { idbPutRecord(store, encoded, before); });
}

class IDBIndex {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBIndex': Illegal constructor");
  }
  get name() { return this._name; }
  get keyPath() { return this._index.keyPath; }
  get unique() { return this._index.unique; }
  get multiEntry() { return this._index.multiEntry; }
  get(query) { return this._first(query, 'get', true); }
  getKey(query) { return this._first(query, 'getKey', false); }
  _first(query, method, withValue) {
    const range = idbRequireRange(query, 'IDBIndex', method);
    const store = this._store, index = this._index;
    return idbQueueRequest(this._transaction, this, 'IDBIndex', method, function () {
      const first = idbIndexEntries(store, index, range)[0];
      if (!first) return undefined;
      return withValue ? idbDecodeValue(store.records.get(first[2])) : idbKeyOfForm(first[1]);
    });
  }
  getAll(query, count) { return this._list(query, count, 'getAll', true); }
  getAllKeys(query, count) { return this._list(query, count, 'getAllKeys', false); }
  _list(query, count, method, withValue) {
    const range = idbQueryRange(query, 'IDBIndex', method);
    const store = this._store, index = this._index;
    const most = count === undefined || count === 0 ? Infinity : count >>> 0;
    return idbQueueRequest(this._transaction, this, 'IDBIndex', method, function () {
      return idbIndexEntries(store, index, range).slice(0, most).map(function (e) { return withValue ? idbDecodeValue(store.records.get(e[2])) : idbKeyOfForm(e[1]); });
    });
  }
  count(query) {
    const range = idbQueryRange(query, 'IDBIndex', 'count');
    const store = this._store, index = this._index;
    return idbQueueRequest(this._transaction, this, 'IDBIndex', 'count', function () { return idbIndexEntries(store, index, range).length; });
  }
  openCursor(query, direction) { return idbOpenCursor(this, this._store, this._index, query, direction, true, 'IDBIndex'); }
  openKeyCursor(query, direction) { return idbOpenCursor(this, this._store, this._index, query, direction, false, 'IDBIndex'); }
}

// ----- cursors

class IDBCursor {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBCursor': Illegal constructor");
  }
  get source() { return this._c.source; }
  get direction() { return this._c.direction; }
  get key() { return this._c.entry ? idbKeyOfForm(this._c.entry[0]) : undefined; }
  get primaryKey() { return this._c.entry ? idbKeyOfForm(this._c.index ? this._c.entry[1] : this._c.entry[0]) : undefined; }
  get request() { return this._c.request; }
  continue(key) {
    const c = this._c;
    if (!c.gotValue) throw idbError('InvalidStateError', 'IDBCursor', 'continue', 'The cursor is being iterated or has iterated past its end.');
    const target = key === undefined ? null : idbRequireKey(key, 'IDBCursor', 'continue');
    c.gotValue = false;
    idbRequeueCursor(this, function (entry) { return target === null || (c.backwards ? idbCompareForms(entry[0], target) <= 0 : idbCompareForms(entry[0], target) >= 0); }, 1);
  }
  advance(count) {
    count = Number(count);
    if (!(count >= 1)) throw domTypeError('IDBCursor', 'advance', 'A count argument with value 0 (zero) was supplied, must be greater than 0.');
    const c = this._c;
    if (!c.gotValue) throw idbError('InvalidStateError', 'IDBCursor', 'advance', 'The cursor is being iterated or has iterated past its end.');
    c.gotValue = false;
    idbRequeueCursor(this, function () { return true; }, Math.floor(count));
  }
  delete() {
    const c = this._c;
    idbRequireWritable(c.transaction, 'IDBCursor', 'delete');
    const encoded = c.index ? c.entry[2] : c.entry[1];
    return idbQueueRequest(c.transaction, this, 'IDBCursor', 'delete', function () {
      idbRemember(c.transaction, c.store, encoded);
      idbPutRecord(c.store, encoded, null);
      return undefined;
    });
  }
  update(value) {
    const c = this._c;
    idbRequireWritable(c.transaction, 'IDBCursor', 'update');
    const encoded = c.index ? c.entry[2] : c.entry[1];
    const clone = idbDecodeValue(idbEncodeValue(value));
    if (c.store.keyPath !== null) {
      const at = idbKeyForm(idbValueAtPath(clone, c.store.keyPath));
      if (at === null || JSON.stringify(at) !== encoded) throw idbError('DataError', 'IDBCursor', 'update', 'The effective object store of this cursor uses in-line keys and evaluating the key path of the value parameter results in a different value than the cursor\'s effective key.');
    }
    return idbQueueRequest(c.transaction, this, 'IDBCursor', 'update', function () {
      idbRemember(c.transaction, c.store, encoded);
      idbPutRecord(c.store, encoded, idbEncodeValue(clone));
      return idbKeyOfForm(JSON.parse(encoded));
    });
  }
}
class IDBCursorWithValue extends IDBCursor {
  get value() { return this._c.entry ? idbDecodeValue(this._c.store.records.get(this._c.index ? this._c.entry[2] : this._c.entry[1])) : undefined; }
}

function idbOpenCursor(source, store, index, query, direction, withValue, owner) {
  const range = idbQueryRange(query, owner, withValue ? 'idbOpenCursor' : 'openKeyCursor');
  direction = direction === undefined ? 'next' : String(direction);
  if (['next', 'nextunique', 'prev', 'prevunique'].indexOf(direction) < 0) {
    throw domTypeError(owner, withValue ? 'idbOpenCursor' : 'openKeyCursor', "The provided value '" + direction + "' is not a valid enum value of type IDBCursorDirection.");
  }
  const transaction = source._transaction;
  const cursor = Object.create((withValue ? IDBCursorWithValue : IDBCursor).prototype);
  const c = { source: source, direction: direction, store: store, index: index, range: range, transaction: transaction,
    backwards: direction.indexOf('prev') === 0, unique: /unique$/.test(direction), position: null, entry: null, gotValue: false, request: null };
  Object.defineProperty(cursor, '_c', { value: c });
  const request = idbQueueRequest(transaction, source, owner, withValue ? 'idbOpenCursor' : 'openKeyCursor', function () { return idbStepCursor(cursor, function () { return true; }, 1); });
  c.request = request;
  return request;
}

// Moves the cursor past its position to the `steps`-th entry that `wanted`
// accepts: the cursor, or null at the end.
function idbStepCursor(cursor, wanted, steps) {
  const c = cursor._c;
  let entries = c.index ? idbIndexEntries(c.store, c.index, c.range) : idbSortedRecords(c.store, c.range);
  if (c.backwards) entries = entries.reverse();
  const compare = function (a, b) { return idbCompareForms(a[0], b[0]) || (c.index ? idbCompareForms(a[1], b[1]) : 0); };
  let found = null;
  for (const entry of entries) {
    if (c.position !== null) {
      const order = compare(entry, c.position);
      if (c.backwards ? order >= 0 : order <= 0) continue;
      if (c.unique && idbCompareForms(entry[0], c.position[0]) === 0) continue;
    }
    if (!wanted(entry)) continue;
    if (--steps > 0) { c.position = entry; continue; }
    found = entry;
    break;
  }
  c.entry = found;
  if (found) c.position = found;
  c.gotValue = !!found;
  return found ? cursor : null;
}

function idbRequeueCursor(cursor, wanted, steps) {
  const c = cursor._c;
  const state = idbTransactionStates.get(c.transaction);
  if (state.finished) throw idbError('TransactionInactiveError', 'IDBCursor', 'continue', 'The transaction has finished.');
  const r = idbRequestStates.get(c.request);
  r.readyState = 'pending';
  state.queue.push([c.request, function () { return idbStepCursor(cursor, wanted, steps); }]);
  idbScheduleTransaction(c.transaction);
}

// ----- connections

const idbConnectionStates = new WeakMap();

class IDBDatabase extends EventTarget {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBDatabase': Illegal constructor");
    super();
    this.onabort = null;
    this.onclose = null;
    this.onerror = null;
    this.onversionchange = null;
  }
  get name() { return idbConnectionStates.get(this).database.name; }
  get version() { return idbConnectionStates.get(this).version; }
  get objectStoreNames() { return idbNameList(Array.from(idbConnectionStates.get(this).database.stores.keys())); }
  createObjectStore(name, options) {
    const state = idbConnectionStates.get(this);
    const upgrade = state.upgrade;
    if (!upgrade) throw idbError('InvalidStateError', 'IDBDatabase', 'createObjectStore', 'The database is not running a version change transaction.');
    name = String(name);
    const database = state.database;
    if (database.stores.has(name)) throw idbError('ConstraintError', 'IDBDatabase', 'createObjectStore', 'An object store with the specified name already exists.');
    options = options || {};
    const keyPath = options.keyPath === undefined || options.keyPath === null ? null : Array.isArray(options.keyPath) ? options.keyPath.map(String) : String(options.keyPath);
    if (options.autoIncrement && (keyPath === '' || Array.isArray(keyPath))) {
      throw idbError('InvalidAccessError', 'IDBDatabase', 'createObjectStore', 'The autoIncrement option was set but the keyPath option was empty or an array.');
    }
    const store = idbStoreOfSchema(database.name, name, { keyPath: keyPath, autoIncrement: !!options.autoIncrement });
    database.stores.set(name, store);
    const tState = idbTransactionStates.get(upgrade);
    tState.storeNames.push(name);
    tState.undo.push(function () { idbRemoveStoreRecords(store); database.stores.delete(name); idbSaveSchema(database); });
    idbSaveSchema(database);
    return upgrade.objectStore(name);
  }
  deleteObjectStore(name) {
    const state = idbConnectionStates.get(this);
    if (!state.upgrade) throw idbError('InvalidStateError', 'IDBDatabase', 'deleteObjectStore', 'The database is not running a version change transaction.');
    name = String(name);
    const database = state.database;
    const store = database.stores.get(name);
    if (!store) throw idbError('NotFoundError', 'IDBDatabase', 'deleteObjectStore', 'The specified object store was not found.');
    const records = new Map(store.records);
    idbRemoveStoreRecords(store);
    database.stores.delete(name);
    idbTransactionStates.get(state.upgrade).undo.push(function () {
      database.stores.set(name, store);
      for (const [encoded, text] of records) idbPutRecord(store, encoded, text);
      idbSaveSchema(database);
    });
    idbSaveSchema(database);
  }
  transaction(storeNames, mode) {
    const state = idbConnectionStates.get(this);
    if (state.closed) throw idbError('InvalidStateError', 'IDBDatabase', 'transaction', 'The database connection is closing.');
    if (state.upgrade && !idbTransactionStates.get(state.upgrade).finished) {
      throw idbError('InvalidStateError', 'IDBDatabase', 'transaction', 'A version change transaction is running.');
    }
    const names = typeof storeNames === 'string' ? [storeNames] : Array.from(storeNames || [], String);
    if (!names.length) throw idbError('InvalidAccessError', 'IDBDatabase', 'transaction', 'The storeNames parameter was empty.');
    for (const name of names) {
      if (!state.database.stores.has(name)) throw idbError('NotFoundError', 'IDBDatabase', 'transaction', 'One of the specified object stores was not found.');
    }
    mode = mode === undefined ? 'readonly' : String(mode);
    if (mode !== 'readonly' && mode !== 'readwrite') {
      throw domTypeError('IDBDatabase', 'transaction', "The provided value '" + mode + "' is not a valid enum value of type IDBTransactionMode.");
    }
    return idbNewTransaction(this, state.database, names, mode);
  }
  close() {
    const state = idbConnectionStates.get(this);
    state.closed = true;
    state.database.connections.delete(this);
  }
}

// ----- the factory

function idbOpen(name, version) {
  if (arguments.length < 1) throw domTypeError('IDBFactory', 'idbOpen', '1 argument required, but only 0 present.');
  name = String(name);
  if (version !== undefined) {
    version = Number(version);
    if (!(version >= 1) || version > Number.MAX_SAFE_INTEGER) throw domTypeError('IDBFactory', 'idbOpen', "Value is outside the 'unsigned long long' value range.");
    version = Math.floor(version);
  }
  const request = idbNewRequest(IDBOpenDBRequest, null, null);
  queueTask(function () {
    const database = idbLoadDatabase(name);
    const wanted = version === undefined ? Math.max(database.version, 1) : version;
    if (wanted < database.version) {
      idbFail(request, idbError('VersionError', 'IDBFactory', 'idbOpen', 'The requested version (' + wanted + ') is less than the existing version (' + database.version + ').'));
      return;
    }
    const connection = new IDBDatabase(IDB_KEY);
    idbConnectionStates.set(connection, { database: database, version: database.version, upgrade: null, closed: false });
    database.connections.add(connection);
    if (wanted === database.version) { idbConnectionStates.get(connection).version = wanted; idbSucceed(request, connection); return; }
    // Other connections are told, then the version changes.
    for (const other of Array.from(database.connections)) {
      if (other !== connection) dispatchEventOn(other, new IDBVersionChangeEvent('versionchange', { oldVersion: database.version, newVersion: wanted }));
    }
    const oldVersion = database.version;
    const upgrade = idbNewTransaction(connection, database, Array.from(database.stores.keys()), 'versionchange');
    const connectionState = idbConnectionStates.get(connection);
    connectionState.upgrade = upgrade;
    connectionState.version = wanted;
    database.version = wanted;
    idbSaveSchema(database);
    idbTransactionStates.get(upgrade).undo.unshift(function () {
      database.version = oldVersion;
      connectionState.version = oldVersion;
      if (oldVersion === 0) idbDeleteDatabaseNow(name); else idbSaveSchema(database);
    });
    idbTransactionStates.get(upgrade).onFinish = function (committed) {
      connectionState.upgrade = null;
      idbRequestStates.get(request).transaction = null;
      if (committed) idbSucceed(request, connection);
      else idbFail(request, idbError('AbortError', 'IDBFactory', 'idbOpen', 'The version change transaction was aborted.'));
    };
    const r = idbRequestStates.get(request);
    r.readyState = 'done';
    r.result = connection;
    r.transaction = upgrade;
    dispatchEventOn(request, new IDBVersionChangeEvent('upgradeneeded', { oldVersion: oldVersion, newVersion: wanted }));
  });
  return request;
}

function idbDeleteDatabaseNow(name) {
  const database = idbLoadDatabase(name);
  for (const store of database.stores.values()) idbRemoveStoreRecords(store);
  database.stores.clear();
  idbStoreRemove(idbSchemaKey(name));
  const names = idbReadJSON(idbDatabaseListKey(), []).filter(function (n) { return n !== name; });
  if (names.length) idbStoreWrite(idbDatabaseListKey(), JSON.stringify(names)); else idbStoreRemove(idbDatabaseListKey());
  idbOpenDatabases.delete(name);
  return database.version;
}

class IDBFactory {
  constructor(key) {
    if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBFactory': Illegal constructor");
  }
  open(name, version) { return idbOpen.apply(null, arguments); }
  deleteDatabase(name) {
    if (arguments.length < 1) throw domTypeError('IDBFactory', 'deleteDatabase', '1 argument required, but only 0 present.');
    name = String(name);
    const request = idbNewRequest(IDBOpenDBRequest, null, null);
    queueTask(function () {
      const database = idbLoadDatabase(name);
      for (const connection of Array.from(database.connections)) {
        dispatchEventOn(connection, new IDBVersionChangeEvent('versionchange', { oldVersion: database.version, newVersion: null }));
      }
      const oldVersion = idbDeleteDatabaseNow(name);
      const r = idbRequestStates.get(request);
      r.readyState = 'done';
      r.result = undefined;
      dispatchEventOn(request, new IDBVersionChangeEvent('success', { oldVersion: oldVersion, newVersion: null }));
    });
    return request;
  }
  databases() {
    const names = idbReadJSON(idbDatabaseListKey(), []);
    return Promise.resolve(names.map(function (name) { return { name: name, version: idbLoadDatabase(name).version }; }));
  }
  cmp(first, second) {
    return idbCompareForms(idbRequireKey(first, 'IDBFactory', 'cmp'), idbRequireKey(second, 'IDBFactory', 'cmp'));
  }
}

const indexedDB = new IDBFactory(IDB_KEY);

export { indexedDB, IDBFactory, IDBDatabase, IDBTransaction, IDBObjectStore, IDBIndex, IDBCursor, IDBCursorWithValue,
  IDBRequest, IDBOpenDBRequest, IDBVersionChangeEvent };
