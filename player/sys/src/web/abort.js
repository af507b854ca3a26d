// ---------------------------------------------------------------------------
// AbortController and AbortSignal: how a page stops a fetch, an
// XMLHttpRequest or work of its own; and the DOMExceptions calls throw.

import { domTypeError, failedTo } from '../core/errors.js';
import { Event, EventTarget, dispatchEventOn } from '../dom/events.js';
import { setTimeout } from './timers.js';
import { noop } from '../core/raw.js';
import { DOMException } from '../dom/exception.js';

// The DOMException a failed call throws, worded as the browser words it.
function domException(name, owner, method, detail) {
  return new DOMException(failedTo(owner, method, detail), name);
}

class AbortSignal extends EventTarget {
  constructor(key) {
    if (key !== ABORT_SIGNAL_KEY) throw new TypeError("Failed to construct 'AbortSignal': Illegal constructor");
    super();
    Object.defineProperty(this, '_state', { value: { aborted: false, reason: undefined } });
  }
  get aborted() { return this._state.aborted; }
  get reason() { return this._state.reason; }
  throwIfAborted() { if (this._state.aborted) throw this._state.reason; }
  static abort(reason) {
    const signal = new AbortSignal(ABORT_SIGNAL_KEY);
    signal._state.aborted = true;
    signal._state.reason = reason === undefined ? new DOMException('signal is aborted without reason', 'AbortError') : reason;
    return signal;
  }
  static timeout(milliseconds) {
    const delay = Number(milliseconds);
    if (!(delay >= 0) || delay > Number.MAX_SAFE_INTEGER) {
      throw domTypeError('AbortSignal', 'timeout', "Value is outside the 'unsigned long long' value range.");
    }
    const signal = new AbortSignal(ABORT_SIGNAL_KEY);
    setTimeout(function () { abortSignal(signal, new DOMException('signal timed out', 'TimeoutError')); }, delay);
    return signal;
  }
  static any(signals) {
    if (signals === null || typeof signals !== 'object' || typeof signals[Symbol.iterator] !== 'function') {
      throw domTypeError('AbortSignal', 'any', 'The provided value cannot be converted to a sequence.');
    }
    const list = Array.from(signals);
    for (const s of list) if (!(s instanceof AbortSignal)) throw domTypeError('AbortSignal', 'any', "Failed to convert value to 'AbortSignal'.");
    const combined = new AbortSignal(ABORT_SIGNAL_KEY);
    const already = list.find(function (s) { return s.aborted; });
    if (already) {
      combined._state.aborted = true;
      combined._state.reason = already.reason;
      return combined;
    }
    for (const s of list) onAbort(s, function () { abortSignal(combined, s.reason); });
    return combined;
  }
}
const ABORT_SIGNAL_KEY = {};
AbortSignal.prototype.onabort = null;

// Aborts a signal once: its reason is set, then 'abort' goes to its listeners.
function abortSignal(signal, reason) {
  if (signal._state.aborted) return;
  signal._state.aborted = true;
  signal._state.reason = reason === undefined ? new DOMException('signal is aborted without reason', 'AbortError') : reason;
  dispatchEventOn(signal, new Event('abort'));
}

// Runs `callback` once when the signal aborts (at once if it has); the
// function returned stops that.
function onAbort(signal, callback) {
  if (signal._state.aborted) { callback(); return noop; }
  const listener = function () { callback(); };
  signal.addEventListener('abort', listener, { once: true });
  return function () { signal.removeEventListener('abort', listener); };
}

class AbortController {
  constructor() {
    Object.defineProperty(this, '_signal', { value: new AbortSignal(ABORT_SIGNAL_KEY) });
  }
  get signal() { return this._signal; }
  abort(reason) { abortSignal(this._signal, reason); }
}

export { AbortController, AbortSignal, abortSignal, onAbort, domException };
