// ---------------------------------------------------------------------------
// structuredClone, and the message channels of the page: MessageChannel with
// its two MessagePorts, and BroadcastChannel between the page's own
// channels of one name. Messages are structured clones, delivered in later
// tasks, in the order posted.

import { deferred } from '../core/deferred.js';
import { failedTo, domTypeError } from '../core/errors.js';
import { DOMException } from '../dom/exception.js';
import { EventTarget, MessageEvent, dispatchEventOn } from '../dom/events.js';
import { queueTask } from './timers.js';

const PORT_KEY = {};

function dataCloneError(value, owner, method) {
  let shown;
  try { shown = typeof value === 'symbol' ? value.toString() : typeof value === 'function' ? String(value) : '#<' + (value && value.constructor && value.constructor.name || 'Object') + '>'; } catch (e) { shown = 'The value'; }
  return new DOMException(failedTo(owner, method, shown + ' could not be cloned.'), 'DataCloneError');
}

const CLONED_ERROR_KINDS = { Error: Error, EvalError: EvalError, RangeError: RangeError, ReferenceError: ReferenceError,
  SyntaxError: SyntaxError, TypeError: TypeError, URIError: URIError };

// The structured clone of `value`: the same graph (shared and cyclic parts
// included) of copies; functions, symbols, DOM objects and the like cannot
// be cloned (DataCloneError, worded for `owner`.`method`).
function cloneValue(value, owner, method) {
  const memory = new Map();
  const web = deferred('web');
  function copy(v) {
    if (v === null || (typeof v !== 'object' && typeof v !== 'function')) {
      if (typeof v === 'symbol') throw dataCloneError(v, owner, method);
      return v;
    }
    if (memory.has(v)) return memory.get(v);
    if (typeof v === 'function') throw dataCloneError(v, owner, method);
    const tag = Object.prototype.toString.call(v).slice(8, -1);
    let out;
    if (Array.isArray(v)) {
      out = new Array(v.length);
      memory.set(v, out);
      for (const key of Object.keys(v)) out[key] = copy(v[key]);
      return out;
    }
    switch (tag) {
      case 'Boolean': out = Object(Boolean.prototype.valueOf.call(v)); break;
      case 'Number': out = Object(Number.prototype.valueOf.call(v)); break;
      case 'String': out = Object(String.prototype.valueOf.call(v)); break;
      case 'BigInt': out = Object(BigInt.prototype.valueOf.call(v)); break;
      case 'Date': out = new Date(Date.prototype.getTime.call(v)); break;
      case 'RegExp': out = new RegExp(v.source, v.flags); break;
      case 'ArrayBuffer': out = ArrayBuffer.prototype.slice.call(v, 0); break;
      case 'DataView': out = new DataView(copy(v.buffer), v.byteOffset, v.byteLength); break;
      default:
        if (ArrayBuffer.isView(v)) {
          out = new (Object.getPrototypeOf(v).constructor)(copy(v.buffer), v.byteOffset, v.length);
        } else if (v instanceof Map) {
          out = new Map();
          memory.set(v, out);
          for (const [key, item] of v) out.set(copy(key), copy(item));
          return out;
        } else if (v instanceof Set) {
          out = new Set();
          memory.set(v, out);
          for (const item of v) out.add(copy(item));
          return out;
        } else if (v instanceof Error) {
          const name = Object.prototype.hasOwnProperty.call(CLONED_ERROR_KINDS, v.name) ? v.name : 'Error';
          out = new CLONED_ERROR_KINDS[name](v.message);
          if (typeof v.stack === 'string') out.stack = v.stack;
        } else if (web.Blob && v instanceof web.Blob) {
          out = v instanceof web.File ? new web.File([v], v.name, { type: v.type, lastModified: v.lastModified }) : v.slice(0, v.size, v.type);
        } else if (tag === 'Object' || Object.getPrototypeOf(v) === null) {
          if (v instanceof EventTarget || (typeof Promise === 'function' && v instanceof Promise)) throw dataCloneError(v, owner, method);
          out = {};
          memory.set(v, out);
          for (const key of Object.keys(v)) out[key] = copy(v[key]);
          return out;
        } else {
          throw dataCloneError(v, owner, method);
        }
    }
    memory.set(v, out);
    return out;
  }
  return copy(value);
}

function structuredClone(value) {
  if (arguments.length < 1) throw domTypeError('Window', 'structuredClone', '1 argument required, but only 0 present.');
  return cloneValue(value, 'Window', 'structuredClone');
}

// ----- MessageChannel and MessagePort

const portStates = new WeakMap();

class MessagePort extends EventTarget {
  constructor(key) {
    if (key !== PORT_KEY) throw new TypeError("Failed to construct 'MessagePort': Illegal constructor");
    super();
    portStates.set(this, { other: null, started: false, closed: false, queue: [], onmessage: null });
  }
  postMessage(message) {
    const state = portStates.get(this);
    const data = cloneValue(message, 'MessagePort', 'postMessage');
    if (state.closed || !state.other) return;
    const target = state.other;
    portStates.get(target).queue.push(data);
    deliverPortMessagesSoon(target);
  }
  start() {
    const state = portStates.get(this);
    if (state.started) return;
    state.started = true;
    deliverPortMessagesSoon(this);
  }
  close() {
    const state = portStates.get(this);
    state.closed = true;
    state.queue.length = 0;
    if (state.other) portStates.get(state.other).other = null;
    state.other = null;
  }
  get onmessage() { return portStates.get(this).onmessage; }
  set onmessage(handler) {
    portStates.get(this).onmessage = typeof handler === 'function' ? handler : null;
    // Setting the handler starts the port, as in browsers.
    this.start();
  }
}

function deliverPortMessagesSoon(port) {
  const state = portStates.get(port);
  if (!state.started || state.closed || !state.queue.length || state.pending) return;
  state.pending = true;
  queueTask(function () {
    state.pending = false;
    while (state.started && !state.closed && state.queue.length) {
      const data = state.queue.shift();
      dispatchEventOn(port, new MessageEvent('message', { data: data }));
    }
  });
}

class MessageChannel {
  constructor() {
    const port1 = new MessagePort(PORT_KEY), port2 = new MessagePort(PORT_KEY);
    portStates.get(port1).other = port2;
    portStates.get(port2).other = port1;
    Object.defineProperty(this, 'port1', { value: port1, enumerable: true });
    Object.defineProperty(this, 'port2', { value: port2, enumerable: true });
  }
}

// ----- BroadcastChannel

const channelsByName = new Map();
const channelStates = new WeakMap();

class BroadcastChannel extends EventTarget {
  constructor(name) {
    if (arguments.length < 1) throw domTypeError('BroadcastChannel', null, '1 argument required, but only 0 present.');
    super();
    name = String(name);
    channelStates.set(this, { name: name, closed: false, onmessage: null });
    if (!channelsByName.has(name)) channelsByName.set(name, new Set());
    channelsByName.get(name).add(this);
  }
  get name() { return channelStates.get(this).name; }
  postMessage(message) {
    const state = channelStates.get(this);
    if (state.closed) throw new DOMException(failedTo('BroadcastChannel', 'postMessage', 'Channel is closed'), 'InvalidStateError');
    const data = cloneValue(message, 'BroadcastChannel', 'postMessage');
    const others = Array.from(channelsByName.get(state.name) || []).filter((channel) => channel !== this);
    for (const channel of others) {
      // Each receiver gets a clone of its own.
      const copy = cloneValue(data, 'BroadcastChannel', 'postMessage');
      queueTask(function () {
        if (!channelStates.get(channel).closed) dispatchEventOn(channel, new MessageEvent('message', { data: copy, origin: 'http://localhost' }));
      });
    }
  }
  close() {
    const state = channelStates.get(this);
    state.closed = true;
    const set = channelsByName.get(state.name);
    if (set) set.delete(this);
  }
  get onmessage() { return channelStates.get(this).onmessage; }
  set onmessage(handler) { channelStates.get(this).onmessage = typeof handler === 'function' ? handler : null; }
}

export { structuredClone, cloneValue, MessageChannel, MessagePort, BroadcastChannel };
