// vornix.js: the stock bootstrap script.
//
// The library gives scripts raw namespaces: _gl (OpenGL ES 2.0 calls on plain
// integers), _utils, _audio, console, localStorage. This script builds a small
// browser page on top of them, so that games and WebGL libraries written for
// the browser run as they are: window, document with a WebGL canvas, timers and
// animation frames driven by the frame callback, touch/mouse/pointer events,
// gamepads, Web Storage, console, Audio, and a WebGL 1 context that keeps the
// state the raw calls cannot report. Then it loads the game named by _file.
//
// What the raw API cannot provide at all is listed in README-bootstrap.md.

(function (global) {
'use strict';

// ---------------------------------------------------------------------------
// The raw namespaces, captured before any game script can replace them.

function captureMembers(object) {
  const copy = Object.create(null);
  if (object === null || (typeof object !== 'object' && typeof object !== 'function')) return copy;
  for (const key of Object.getOwnPropertyNames(object)) copy[key] = object[key];
  return copy;
}

const G = captureMembers(global._gl);
const rawUtils = captureMembers(global._utils);
const rawAudio = captureMembers(global._audio);
const rawConsole = captureMembers(global.console);
const rawStorage = captureMembers(global.localStorage);
const rawApp = captureMembers(global._app);

function rawLog(text) {
  if (typeof rawConsole.log === 'function') rawConsole.log(String(text));
}

const noop = function () {};

// Runs invoke(item) for every item even when some of them throw. The last
// exception thrown propagates once all have run, from where it was thrown,
// so that the library's error report names the game's file and line.
function invokeEach(items, invoke, start) {
  let i = start || 0;
  let finished = false;
  try {
    for (; i < items.length; i++) invoke(items[i]);
    finished = true;
  } finally {
    if (!finished) invokeEach(items, invoke, i + 1);
  }
}

// ---------------------------------------------------------------------------
// Console: arguments joined and formatted as a browser console does, one line
// handed to the native log per call.

function inspect(value, depth, seen) {
  if (value === null) return 'null';
  switch (typeof value) {
    case 'undefined': return 'undefined';
    case 'string': return depth === 0 ? value : "'" + value.replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n') + "'";
    case 'number': return Object.is(value, -0) ? '-0' : String(value);
    case 'bigint': return String(value) + 'n';
    case 'boolean': return String(value);
    case 'symbol': return value.toString();
    case 'function': return 'ƒ ' + (value.name || '(anonymous)') + '()';
  }
  if (value instanceof Error) {
    const head = String(value.name) + (value.message ? ': ' + value.message : '');
    const stack = typeof value.stack === 'string' ? value.stack : '';
    return stack.indexOf(head) === 0 ? stack : head;
  }
  if (seen.indexOf(value) >= 0) return '[Circular]';
  if (depth > 2) return Array.isArray(value) ? '[…]' : '{…}';
  seen = seen.concat([value]);
  try {
    if (Array.isArray(value)) {
      const parts = [];
      const shown = Math.min(value.length, 100);
      for (let i = 0; i < shown; i++) parts.push(i in value ? inspect(value[i], depth + 1, seen) : 'empty');
      if (value.length > shown) parts.push('… ' + (value.length - shown) + ' more');
      return (depth === 0 && value.length > 1 ? '(' + value.length + ') ' : '') + '[' + parts.join(', ') + ']';
    }
    if (ArrayBuffer.isView(value) && !(value instanceof DataView)) {
      const parts = [];
      const shown = Math.min(value.length, 100);
      for (let i = 0; i < shown; i++) parts.push(inspect(value[i], depth + 1, seen));
      if (value.length > shown) parts.push('… ' + (value.length - shown) + ' more');
      return value.constructor.name + '(' + value.length + ') [' + parts.join(', ') + ']';
    }
    if (value instanceof ArrayBuffer) return 'ArrayBuffer(' + value.byteLength + ')';
    if (value instanceof Map) {
      const parts = [];
      for (const [k, v] of value) parts.push(inspect(k, depth + 1, seen) + ' => ' + inspect(v, depth + 1, seen));
      return 'Map(' + value.size + ') {' + parts.join(', ') + '}';
    }
    if (value instanceof Set) {
      const parts = [];
      for (const v of value) parts.push(inspect(v, depth + 1, seen));
      return 'Set(' + value.size + ') {' + parts.join(', ') + '}';
    }
    if (value instanceof Date) return isNaN(value.getTime()) ? 'Invalid Date' : value.toISOString();
    if (value instanceof RegExp) return String(value);
    if (typeof Node === 'function' && value instanceof Node && typeof value.nodeName === 'string') {
      return '<' + value.nodeName.toLowerCase() + (value.id ? ' id="' + value.id + '"' : '') + '>';
    }
    const parts = [];
    const keys = Object.keys(value);
    for (const key of keys.slice(0, 100)) {
      let shownValue;
      try { shownValue = inspect(value[key], depth + 1, seen); } catch (e) { shownValue = '(…)'; }
      parts.push((/^[A-Za-z_$][\w$]*$/.test(key) ? key : "'" + key + "'") + ': ' + shownValue);
    }
    if (keys.length > 100) parts.push('…');
    const ctor = value.constructor;
    const prefix = ctor && typeof ctor === 'function' && ctor !== Object && ctor.name ? ctor.name + ' ' : '';
    return prefix + '{' + parts.join(', ') + '}';
  } catch (e) {
    return '[object]';
  }
}

function formatConsoleArguments(args) {
  const out = [];
  let rest = 0;
  if (typeof args[0] === 'string' && args.length > 1 && args[0].indexOf('%') >= 0) {
    let next = 1;
    const text = args[0].replace(/%([sdifoOc%])/g, function (match, code) {
      if (code === '%') return '%';
      if (next >= args.length) return match;
      const arg = args[next++];
      switch (code) {
        case 's': return typeof arg === 'string' ? arg : inspect(arg, 1, []);
        case 'd': case 'i': {
          if (typeof arg === 'symbol') return 'NaN';
          const n = Number(arg);
          return String(isNaN(n) ? NaN : Math.trunc(n));
        }
        case 'f': return typeof arg === 'symbol' ? 'NaN' : String(Number(arg));
        case 'o': case 'O': return inspect(arg, 1, []);
        case 'c': return '';
      }
      return match;
    });
    out.push(text);
    rest = next;
  } else if (args.length > 0) {
    out.push(inspect(args[0], 0, []));
    rest = 1;
  }
  for (let i = rest; i < args.length; i++) out.push(inspect(args[i], 0, []));
  return out.join(' ');
}

const consoleState = { indent: '', counts: new Map(), timers: new Map() };

function consoleWrite(prefix, args) {
  let text = formatConsoleArguments(args);
  if (consoleState.indent) text = consoleState.indent + text.replace(/\n/g, '\n' + consoleState.indent);
  rawLog(prefix + text);
}

const pageConsole = {
  log: function () { consoleWrite('', arguments); },
  info: function () { consoleWrite('', arguments); },
  debug: function () { consoleWrite('', arguments); },
  warn: function () { consoleWrite('warning: ', arguments); },
  error: function () { consoleWrite('error: ', arguments); },
  trace: function () {
    const stack = String(new Error().stack || '').split('\n').slice(2).join('\n');
    consoleWrite('', Array.prototype.concat.apply([], [Array.from(arguments), ['\n' + stack]]));
  },
  dir: function (value) { consoleWrite('', [inspect(value, 1, [])]); },
  dirxml: function () { consoleWrite('', arguments); },
  table: function () { consoleWrite('', arguments); },
  assert: function (condition) {
    if (condition) return;
    const rest = Array.prototype.slice.call(arguments, 1);
    if (typeof rest[0] === 'string') rest[0] = 'Assertion failed: ' + rest[0];
    else rest.unshift('Assertion failed');
    consoleWrite('error: ', rest);
  },
  group: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
  groupCollapsed: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
  groupEnd: function () { consoleState.indent = consoleState.indent.slice(2); },
  count: function (label) {
    label = label === undefined ? 'default' : String(label);
    const n = (consoleState.counts.get(label) || 0) + 1;
    consoleState.counts.set(label, n);
    consoleWrite('', [label + ': ' + n]);
  },
  countReset: function (label) { consoleState.counts.delete(label === undefined ? 'default' : String(label)); },
  time: function (label) { consoleState.timers.set(label === undefined ? 'default' : String(label), performanceNow()); },
  timeLog: function (label) {
    label = label === undefined ? 'default' : String(label);
    const start = consoleState.timers.get(label);
    if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
    consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms'].concat(Array.prototype.slice.call(arguments, 1)));
  },
  timeEnd: function (label) {
    label = label === undefined ? 'default' : String(label);
    const start = consoleState.timers.get(label);
    if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
    consoleState.timers.delete(label);
    consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms']);
  },
  clear: noop,
  profile: noop,
  profileEnd: noop,
  timeStamp: noop,
};

// Messages the bootstrap itself writes, once each.
const warnedOnce = new Set();
function warnOnce(text) {
  if (warnedOnce.has(text)) return;
  warnedOnce.add(text);
  rawLog('vornix.js: ' + text);
}

// ---------------------------------------------------------------------------
// Clock. The engine offers Date.now only, so times have millisecond
// resolution; performance.now never goes backwards.

const timeOrigin = Date.now();
let lastNow = 0;
function performanceNow() {
  const t = Date.now() - timeOrigin;
  if (t > lastNow) lastNow = t;
  return lastNow;
}

// ---------------------------------------------------------------------------
// Web Storage over the native getItem/setItem/removeItem. The native calls
// cannot list keys, so the keys set through this object are kept in an index
// stored under a reserved key; key(), length and clear() know those keys.

const STORAGE_INDEX_KEY = '__vornix_storage_keys__';

function requireArguments(count, actual, what) {
  if (actual < count) {
    throw new TypeError("Failed to execute '" + what + "': " + count + ' argument' + (count > 1 ? 's' : '') +
      ' required, but only ' + actual + ' present.');
  }
}

class Storage {
  constructor(backend) {
    if (backend === undefined || backend === null || typeof backend.get !== 'function') throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_backend', { value: backend });
  }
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

// ---------------------------------------------------------------------------
// Events.

class Event {
  constructor(type, init) {
    if (arguments.length < 1) throw new TypeError("Failed to construct 'Event': 1 argument required, but only 0 present.");
    init = init || {};
    this.type = String(type);
    this.bubbles = !!init.bubbles;
    this.cancelable = !!init.cancelable;
    this.composed = !!init.composed;
    this.defaultPrevented = false;
    this.isTrusted = false;
    this.timeStamp = performanceNow();
    this.target = null;
    this.currentTarget = null;
    this.eventPhase = 0;
    this.returnValue = true;
    Object.defineProperty(this, '_flags', { value: { stop: false, stopImmediate: false, passive: false, dispatching: false }, writable: true });
  }
  get srcElement() { return this.target; }
  get cancelBubble() { return this._flags.stop; }
  set cancelBubble(value) { if (value) this._flags.stop = true; }
  preventDefault() {
    if (this.cancelable && !this._flags.passive) { this.defaultPrevented = true; this.returnValue = false; }
  }
  stopPropagation() { this._flags.stop = true; }
  stopImmediatePropagation() { this._flags.stop = true; this._flags.stopImmediate = true; }
  composedPath() {
    const path = [];
    for (let node = this.target; node; node = node._eventParent ? node._eventParent() : null) path.push(node);
    return path;
  }
  initEvent(type, bubbles, cancelable) {
    this.type = String(type);
    this.bubbles = !!bubbles;
    this.cancelable = !!cancelable;
  }
}
Event.NONE = 0;
Event.CAPTURING_PHASE = 1;
Event.AT_TARGET = 2;
Event.BUBBLING_PHASE = 3;

class CustomEvent extends Event {
  constructor(type, init) {
    super(type, init);
    this.detail = init && init.detail !== undefined ? init.detail : null;
  }
}

class UIEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.view = init.view || null;
    this.detail = init.detail || 0;
  }
}

class MouseEvent extends UIEvent {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.screenX = init.screenX || 0;
    this.screenY = init.screenY || 0;
    this.clientX = init.clientX || 0;
    this.clientY = init.clientY || 0;
    this.pageX = init.pageX !== undefined ? init.pageX : this.clientX;
    this.pageY = init.pageY !== undefined ? init.pageY : this.clientY;
    this.offsetX = init.offsetX !== undefined ? init.offsetX : this.clientX;
    this.offsetY = init.offsetY !== undefined ? init.offsetY : this.clientY;
    this.movementX = init.movementX || 0;
    this.movementY = init.movementY || 0;
    this.button = init.button || 0;
    this.buttons = init.buttons || 0;
    this.ctrlKey = !!init.ctrlKey;
    this.shiftKey = !!init.shiftKey;
    this.altKey = !!init.altKey;
    this.metaKey = !!init.metaKey;
    this.relatedTarget = init.relatedTarget || null;
  }
  get x() { return this.clientX; }
  get y() { return this.clientY; }
  get which() { return this.button + 1; }
  getModifierState() { return false; }
}

class WheelEvent extends MouseEvent {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.deltaX = init.deltaX || 0;
    this.deltaY = init.deltaY || 0;
    this.deltaZ = init.deltaZ || 0;
    this.deltaMode = init.deltaMode || 0;
  }
}

class PointerEvent extends MouseEvent {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.pointerId = init.pointerId || 0;
    this.width = init.width || 1;
    this.height = init.height || 1;
    this.pressure = init.pressure || 0;
    this.tangentialPressure = 0;
    this.tiltX = 0;
    this.tiltY = 0;
    this.twist = 0;
    this.pointerType = init.pointerType || '';
    this.isPrimary = !!init.isPrimary;
  }
  getCoalescedEvents() { return [this]; }
  getPredictedEvents() { return []; }
}

class Touch {
  constructor(init) {
    init = init || {};
    this.identifier = init.identifier;
    this.target = init.target || null;
    this.clientX = init.clientX || 0;
    this.clientY = init.clientY || 0;
    this.pageX = init.pageX !== undefined ? init.pageX : this.clientX;
    this.pageY = init.pageY !== undefined ? init.pageY : this.clientY;
    this.screenX = init.screenX !== undefined ? init.screenX : this.clientX;
    this.screenY = init.screenY !== undefined ? init.screenY : this.clientY;
    this.radiusX = init.radiusX !== undefined ? init.radiusX : 1;
    this.radiusY = init.radiusY !== undefined ? init.radiusY : 1;
    this.rotationAngle = init.rotationAngle || 0;
    this.force = init.force !== undefined ? init.force : 1;
  }
}

function touchList(touches) {
  const list = touches.slice();
  Object.defineProperty(list, 'item', { value: function (i) { return this[i] || null; } });
  return list;
}

class TouchEvent extends UIEvent {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.touches = touchList(init.touches || []);
    this.targetTouches = touchList(init.targetTouches || []);
    this.changedTouches = touchList(init.changedTouches || []);
    this.ctrlKey = !!init.ctrlKey;
    this.shiftKey = !!init.shiftKey;
    this.altKey = !!init.altKey;
    this.metaKey = !!init.metaKey;
  }
}

class KeyboardEvent extends UIEvent {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.key = init.key || '';
    this.code = init.code || '';
    this.location = init.location || 0;
    this.repeat = !!init.repeat;
    this.keyCode = init.keyCode || 0;
    this.charCode = init.charCode || 0;
    this.ctrlKey = !!init.ctrlKey;
    this.shiftKey = !!init.shiftKey;
    this.altKey = !!init.altKey;
    this.metaKey = !!init.metaKey;
  }
  get which() { return this.keyCode; }
  getModifierState() { return false; }
}

class FocusEvent extends UIEvent {}

class MessageEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.data = init.data !== undefined ? init.data : null;
    this.origin = init.origin || '';
    this.lastEventId = '';
    this.source = init.source || null;
    this.ports = [];
  }
}

class ErrorEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.message = init.message || '';
    this.filename = init.filename || '';
    this.lineno = init.lineno || 0;
    this.colno = init.colno || 0;
    this.error = init.error;
  }
}

class ProgressEvent extends Event {
  constructor(type, init) {
    super(type, init);
    init = init || {};
    this.lengthComputable = !!init.lengthComputable;
    this.loaded = init.loaded || 0;
    this.total = init.total || 0;
  }
}

class GamepadEvent extends Event {
  constructor(type, init) {
    super(type, init);
    this.gamepad = init && init.gamepad || null;
  }
}

class WebGLContextEvent extends Event {
  constructor(type, init) {
    super(type, init);
    this.statusMessage = init && init.statusMessage || '';
  }
}

function listenerOptions(options) {
  if (typeof options === 'boolean') return { capture: options, once: false, passive: false };
  options = options || {};
  return { capture: !!options.capture, once: !!options.once, passive: !!options.passive };
}

class EventTarget {
  constructor() {
    Object.defineProperty(this, '_listeners', { value: new Map(), writable: true });
  }
  addEventListener(type, callback, options) {
    if (callback === null || callback === undefined) return;
    if (typeof callback !== 'function' && typeof callback !== 'object') {
      throw new TypeError("Failed to execute 'addEventListener' on 'EventTarget': The callback provided as parameter 2 is not an object.");
    }
    const opts = listenerOptions(options);
    type = String(type);
    let list = this._listeners.get(type);
    if (!list) { list = []; this._listeners.set(type, list); }
    for (const entry of list) if (entry.callback === callback && entry.capture === opts.capture) return;
    list.push({ callback: callback, capture: opts.capture, once: opts.once, passive: opts.passive, removed: false });
  }
  removeEventListener(type, callback, options) {
    const capture = listenerOptions(options).capture;
    const list = this._listeners.get(String(type));
    if (!list) return;
    for (let i = 0; i < list.length; i++) {
      if (list[i].callback === callback && list[i].capture === capture) {
        list[i].removed = true;
        list.splice(i, 1);
        return;
      }
    }
  }
  dispatchEvent(event) {
    if (!(event instanceof Event)) {
      throw new TypeError("Failed to execute 'dispatchEvent' on 'EventTarget': parameter 1 is not of type 'Event'.");
    }
    if (event._flags.dispatching) throw new Error('InvalidStateError: The event is already being dispatched.');
    return dispatchEventOn(this, event);
  }
  _eventParent() { return null; }
}

// Capture, target and bubble phases as the DOM defines them; an `on<type>`
// handler property runs after the listeners of its node. Every listener runs
// even when an earlier one throws (see invokeEach).
function dispatchEventOn(target, event) {
  const path = [];
  for (let node = target; node; node = node._eventParent()) path.push(node);
  const steps = [];
  for (let i = path.length - 1; i > 0; i--) steps.push({ node: path[i], phase: Event.CAPTURING_PHASE, capture: true });
  steps.push({ node: target, phase: Event.AT_TARGET, capture: true });
  steps.push({ node: target, phase: Event.AT_TARGET, capture: false });
  if (event.bubbles) for (let i = 1; i < path.length; i++) steps.push({ node: path[i], phase: Event.BUBBLING_PHASE, capture: false });

  const calls = [];
  for (const step of steps) {
    const list = step.node._listeners.get(event.type);
    if (list) for (const entry of list.slice()) if (entry.capture === step.capture) calls.push({ step: step, entry: entry });
    if (!step.capture) {
      const handler = step.node['on' + event.type];
      if (typeof handler === 'function') calls.push({ step: step, handler: handler });
    }
  }
  event.target = target;
  event._flags.dispatching = true;
  let stoppedAt = null;
  try {
    invokeEach(calls, function (call) {
      const node = call.step.node;
      if (event._flags.stopImmediate || (event._flags.stop && stoppedAt !== node)) return;
      if (call.entry && call.entry.removed) return;
      event.currentTarget = node;
      event.eventPhase = call.step.phase;
      try {
        if (call.handler) {
          const result = call.handler.call(node, event);
          if (result === false && event.type !== 'mouseover' && event.type !== 'error') event.preventDefault();
          return;
        }
        const entry = call.entry;
        if (entry.once) node.removeEventListener(event.type, entry.callback, { capture: entry.capture });
        event._flags.passive = entry.passive;
        if (typeof entry.callback === 'function') entry.callback.call(node, event);
        else if (entry.callback && typeof entry.callback.handleEvent === 'function') entry.callback.handleEvent(event);
      } finally {
        event._flags.passive = false;
        if (event._flags.stop && stoppedAt === null) stoppedAt = node;
      }
    });
  } finally {
    event._flags.dispatching = false;
    event.currentTarget = null;
    event.eventPhase = Event.NONE;
  }
  return !event.defaultPrevented;
}

// ---------------------------------------------------------------------------
// The page: one document whose size is the drawing surface's.

const surface = {
  width: typeof G._getWindowWidth === 'function' ? G._getWindowWidth() | 0 : 0,
  height: typeof G._getWindowHeight === 'function' ? G._getWindowHeight() | 0 : 0,
};

function makeStyle() {
  const style = {};
  Object.defineProperties(style, {
    setProperty: { value: function (name, value) { this[cssName(name)] = value === null ? '' : String(value); } },
    getPropertyValue: { value: function (name) { const v = this[cssName(name)]; return v === undefined ? '' : String(v); } },
    removeProperty: { value: function (name) { const key = cssName(name); const v = this[key]; delete this[key]; return v === undefined ? '' : String(v); } },
    cssText: {
      get: function () {
        return Object.keys(this).map(function (k) { return k.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }) + ': ' + this[k] + ';'; }, this).join(' ');
      },
      set: function (text) {
        for (const k of Object.keys(this)) delete this[k];
        for (const part of String(text).split(';')) {
          const at = part.indexOf(':');
          if (at > 0) this[cssName(part.slice(0, at).trim())] = part.slice(at + 1).trim();
        }
      },
    },
  });
  return style;
}

function cssName(name) {
  return String(name).replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); });
}

class Node extends EventTarget {
  constructor(nodeType, nodeName) {
    super();
    this.nodeType = nodeType;
    this.nodeName = nodeName;
    this.parentNode = null;
    this.childNodes = [];
  }
  get ownerDocument() { return this === document ? null : document; }
  get parentElement() { return this.parentNode instanceof Element ? this.parentNode : null; }
  get firstChild() { return this.childNodes[0] || null; }
  get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; }
  get nextSibling() {
    if (!this.parentNode) return null;
    const siblings = this.parentNode.childNodes;
    return siblings[siblings.indexOf(this) + 1] || null;
  }
  get previousSibling() {
    if (!this.parentNode) return null;
    const siblings = this.parentNode.childNodes;
    const at = siblings.indexOf(this);
    return at > 0 ? siblings[at - 1] : null;
  }
  get isConnected() {
    let node = this;
    while (node.parentNode) node = node.parentNode;
    return node === document;
  }
  get textContent() { return this.childNodes.map(function (c) { return c.textContent; }).join(''); }
  set textContent(text) {
    for (const child of this.childNodes) child.parentNode = null;
    this.childNodes = [];
    if (text !== null && text !== undefined && String(text) !== '') this.appendChild(new Text(String(text)));
  }
  hasChildNodes() { return this.childNodes.length > 0; }
  contains(other) {
    for (let node = other; node; node = node.parentNode) if (node === this) return true;
    return false;
  }
  appendChild(child) { return this.insertBefore(child, null); }
  insertBefore(child, reference) {
    if (!(child instanceof Node)) throw new TypeError("Failed to execute 'insertBefore' on 'Node': parameter 1 is not of type 'Node'.");
    if (child.contains(this)) throw new Error('HierarchyRequestError: The new child element contains the parent.');
    if (child.parentNode) child.parentNode.removeChild(child);
    const at = reference ? this.childNodes.indexOf(reference) : -1;
    if (reference && at < 0) throw new Error('NotFoundError: The node before which the new node is to be inserted is not a child of this node.');
    if (at < 0) this.childNodes.push(child); else this.childNodes.splice(at, 0, child);
    child.parentNode = this;
    if (child.isConnected) connectedSubtree(child);
    return child;
  }
  removeChild(child) {
    const at = this.childNodes.indexOf(child);
    if (at < 0) throw new Error('NotFoundError: The node to be removed is not a child of this node.');
    this.childNodes.splice(at, 1);
    child.parentNode = null;
    return child;
  }
  replaceChild(child, old) {
    this.insertBefore(child, old);
    return this.removeChild(old);
  }
  cloneNode() { return this; }
  _eventParent() { return this.parentNode || null; }
}
Node.ELEMENT_NODE = 1;
Node.TEXT_NODE = 3;
Node.DOCUMENT_NODE = 9;

class Text extends Node {
  constructor(data) {
    super(3, '#text');
    this.data = data === undefined ? '' : String(data);
  }
  get textContent() { return this.data; }
  set textContent(text) { this.data = String(text); }
  get nodeValue() { return this.data; }
}

function classList(element) {
  const tokens = function () { return String(element.className).split(/\s+/).filter(Boolean); };
  return {
    contains: function (name) { return tokens().indexOf(String(name)) >= 0; },
    add: function () {
      const list = tokens();
      for (const name of arguments) if (list.indexOf(String(name)) < 0) list.push(String(name));
      element.className = list.join(' ');
    },
    remove: function () {
      const drop = Array.from(arguments, String);
      element.className = tokens().filter(function (t) { return drop.indexOf(t) < 0; }).join(' ');
    },
    toggle: function (name, force) {
      const has = this.contains(name);
      const want = force === undefined ? !has : !!force;
      if (want && !has) this.add(name);
      if (!want && has) this.remove(name);
      return want;
    },
    get length() { return tokens().length; },
    item: function (i) { return tokens()[i] || null; },
    toString: function () { return String(element.className); },
  };
}

class Element extends Node {
  constructor(tagName) {
    super(1, String(tagName).toUpperCase());
    this.tagName = this.nodeName;
    this.localName = String(tagName).toLowerCase();
    this.namespaceURI = 'http://www.w3.org/1999/xhtml';
    Object.defineProperty(this, '_attributes', { value: new Map() });
    this.style = makeStyle();
    this.classList = classList(this);
  }
  get id() { return this.getAttribute('id') || ''; }
  set id(value) { this.setAttribute('id', value); }
  get className() { return this.getAttribute('class') || ''; }
  set className(value) { this.setAttribute('class', value); }
  get children() { return this.childNodes.filter(function (c) { return c instanceof Element; }); }
  get childElementCount() { return this.children.length; }
  get firstElementChild() { return this.children[0] || null; }
  get lastElementChild() { const c = this.children; return c[c.length - 1] || null; }
  get attributes() {
    return Array.from(this._attributes, function (pair) { return { name: pair[0], value: pair[1] }; });
  }
  getAttribute(name) {
    const value = this._attributes.get(String(name).toLowerCase());
    return value === undefined ? null : value;
  }
  setAttribute(name, value) {
    name = String(name).toLowerCase();
    this._attributes.set(name, String(value));
    this._attributeChanged(name, String(value));
  }
  removeAttribute(name) {
    name = String(name).toLowerCase();
    this._attributes.delete(name);
    this._attributeChanged(name, null);
  }
  hasAttribute(name) { return this._attributes.has(String(name).toLowerCase()); }
  _attributeChanged() {}
  get innerHTML() { return this.textContent; }
  set innerHTML(text) { this.textContent = text; }
  get outerHTML() { return '<' + this.localName + '>' + this.innerHTML + '</' + this.localName + '>'; }
  get clientWidth() { return surface.width; }
  get clientHeight() { return surface.height; }
  get clientLeft() { return 0; }
  get clientTop() { return 0; }
  get scrollWidth() { return this.clientWidth; }
  get scrollHeight() { return this.clientHeight; }
  get scrollLeft() { return 0; }
  set scrollLeft(v) {}
  get scrollTop() { return 0; }
  set scrollTop(v) {}
  getBoundingClientRect() { return rect(0, 0, this.clientWidth, this.clientHeight); }
  getClientRects() { return [this.getBoundingClientRect()]; }
  querySelector(selector) { return querySelectorAll(this, selector, true)[0] || null; }
  querySelectorAll(selector) { return querySelectorAll(this, selector, false); }
  getElementsByTagName(name) { return descendants(this).filter(tagMatcher(name)); }
  getElementsByClassName(names) { return descendants(this).filter(classMatcher(names)); }
  matches(selector) { return parseSelectorList(selector).some(function (chain) { return matchesChain(this, chain); }, this); }
  closest(selector) {
    for (let node = this; node instanceof Element; node = node.parentNode) if (node.matches(selector)) return node;
    return null;
  }
  remove() { if (this.parentNode) this.parentNode.removeChild(this); }
  append() { for (const child of arguments) this.appendChild(child instanceof Node ? child : new Text(child)); }
  prepend() { for (const child of Array.from(arguments).reverse()) this.insertBefore(child instanceof Node ? child : new Text(child), this.firstChild); }
  focus() {}
  blur() {}
  click() { this.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })); }
  scrollIntoView() {}
  setPointerCapture() {}
  releasePointerCapture() {}
  hasPointerCapture() { return false; }
  requestPointerLock() {}
  requestFullscreen() { return Promise.resolve(); }
  animate() { return { cancel: noop, finish: noop, play: noop, pause: noop }; }
}

class HTMLElement extends Element {
  constructor(tagName) {
    super(tagName);
    this.dataset = {};
    this.hidden = false;
    this.tabIndex = -1;
    this.title = '';
  }
  get offsetWidth() { return this.clientWidth; }
  get offsetHeight() { return this.clientHeight; }
  get offsetLeft() { return 0; }
  get offsetTop() { return 0; }
  get offsetParent() { return this.parentNode === document ? null : this.parentNode; }
}

function rect(x, y, width, height) {
  return { x: x, y: y, left: x, top: y, width: width, height: height, right: x + width, bottom: y + height, toJSON: function () { return this; } };
}

function descendants(root) {
  const out = [];
  (function walk(node) {
    for (const child of node.childNodes) {
      if (child instanceof Element) { out.push(child); walk(child); }
    }
  })(root);
  return out;
}

function tagMatcher(name) {
  name = String(name).toUpperCase();
  return function (e) { return name === '*' || e.tagName === name; };
}

function classMatcher(names) {
  const wanted = String(names).split(/\s+/).filter(Boolean);
  return function (e) { return wanted.every(function (n) { return e.classList.contains(n); }); };
}

// Selectors: compound selectors (tag, #id, .class, [attr], [attr=value]) joined
// by descendant or child combinators, in comma-separated lists.
function parseSelectorList(text) {
  return String(text).split(',').map(function (part) {
    const chain = [];
    const tokens = part.trim().replace(/\s*>\s*/g, ' > ').split(/\s+/).filter(Boolean);
    let combinator = ' ';
    for (const token of tokens) {
      if (token === '>') { combinator = '>'; continue; }
      chain.push({ combinator: combinator, test: compoundMatcher(token) });
      combinator = ' ';
    }
    if (!chain.length) throw new SyntaxError("'" + text + "' is not a valid selector.");
    return chain;
  });
}

function compoundMatcher(token) {
  const tests = [];
  const re = /(^[a-zA-Z][\w-]*|^\*)|#([\w-]+)|\.([\w-]+)|\[\s*([\w-]+)\s*(?:([~|^$*]?=)\s*(?:"([^"]*)"|'([^']*)'|([^\]\s]*)))?\s*\]/g;
  let match;
  let consumed = 0;
  while ((match = re.exec(token)) !== null) {
    if (match.index !== consumed) break;
    consumed = re.lastIndex;
    if (match[1]) tests.push(tagMatcher(match[1]));
    else if (match[2]) { const id = match[2]; tests.push(function (e) { return e.id === id; }); }
    else if (match[3]) tests.push(classMatcher(match[3]));
    else if (match[4]) {
      const name = match[4];
      const op = match[5];
      const value = match[6] !== undefined ? match[6] : match[7] !== undefined ? match[7] : match[8];
      tests.push(function (e) {
        const actual = e.getAttribute(name);
        if (actual === null) return false;
        if (!op) return true;
        switch (op) {
          case '=': return actual === value;
          case '~=': return actual.split(/\s+/).indexOf(value) >= 0;
          case '^=': return actual.indexOf(value) === 0;
          case '$=': return actual.slice(-value.length) === value;
          case '*=': return actual.indexOf(value) >= 0;
          case '|=': return actual === value || actual.indexOf(value + '-') === 0;
        }
        return false;
      });
    }
  }
  if (consumed !== token.length) throw new SyntaxError("'" + token + "' is not a valid selector.");
  return function (e) { return tests.every(function (t) { return t(e); }); };
}

function matchesChain(element, chain) {
  let i = chain.length - 1;
  if (!chain[i].test(element)) return false;
  let node = element;
  while (i > 0) {
    const combinator = chain[i].combinator;
    i--;
    if (combinator === '>') {
      node = node.parentNode;
      if (!(node instanceof Element) || !chain[i].test(node)) return false;
    } else {
      do { node = node.parentNode; } while (node instanceof Element && !chain[i].test(node));
      if (!(node instanceof Element)) return false;
    }
  }
  return true;
}

function querySelectorAll(root, selector, firstOnly) {
  const chains = parseSelectorList(selector);
  const out = [];
  for (const element of descendants(root)) {
    if (chains.some(function (chain) { return matchesChain(element, chain); })) {
      out.push(element);
      if (firstOnly) break;
    }
  }
  return out;
}
