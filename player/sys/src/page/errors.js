// ---------------------------------------------------------------------------
// Uncaught exceptions and unhandled rejections, as the page sees them: the
// `error` event (and window.onerror) and the `unhandledrejection` event; what
// the page does not handle goes on to the library's error report.

import { domTypeError } from '../core/errors.js';
import { Event, ErrorEvent, dispatchEventOn } from '../dom/events.js';
import { windowNode } from '../dom/document.js';

class PromiseRejectionEvent extends Event {
  constructor(type, init) {
    super(type, init);
    if (!init || !('promise' in init)) throw domTypeError('PromiseRejectionEvent', null, "required member promise is undefined.");
    this.promise = init.promise;
    this.reason = init.reason;
  }
}

// Runs invoke(item) for every item even when some of them throw. The last
// exception thrown propagates once all have run, from where it was thrown,
// so that the library's error report names the game's file and line. While
// the page listens for `error`, each exception is shown to it first, and
// one it handles goes no further.
function invokeEach(items, invoke, start) {
  let i = start || 0;
  let finished = false;
  try {
    for (; i < items.length; i++) {
      if (!pageListensForErrors()) { invoke(items[i]); continue; }
      try {
        invoke(items[i]);
      } catch (e) {
        if (!exceptionHandledByPage(e)) throw e;
      }
    }
    finished = true;
  } finally {
    if (!finished) invokeEach(items, invoke, i + 1);
  }
}

const errorsShownToPage = new WeakSet();

function pageListensForErrors() {
  if (typeof global.onerror === 'function') return true;
  const listeners = windowNode._listeners.get('error');
  return !!(listeners && listeners.length);
}

// Where an Error was thrown, from the first frame of its stack.
function errorLocation(error) {
  const stack = error !== null && typeof error === 'object' ? String(error.stack || '') : '';
  const frame = /(?:\(|at )([^\s()]+):(\d+):(\d+)\)?/.exec(stack.split('\n').slice(1).join('\n'));
  return frame ? { filename: frame[1], lineno: +frame[2], colno: +frame[3] } : { filename: '', lineno: 0, colno: 0 };
}

// Fires `error` on the window for an exception no script caught (once per
// exception object, however many levels it passes), placed at `place` or
// where its stack says. True when the page handled it: window.onerror
// answered true or a listener called preventDefault.
function exceptionHandledByPage(exception, place) {
  // A rejection had its own event, unhandledrejection; it fires no `error`.
  if (exception instanceof UncaughtInPromise) return false;
  const isObject = exception !== null && (typeof exception === 'object' || typeof exception === 'function');
  if (isObject) {
    if (errorsShownToPage.has(exception)) return false;
    errorsShownToPage.add(exception);
  }
  const where = place || errorLocation(exception);
  const message = 'Uncaught ' + (exception instanceof Error ? exception.name + ': ' + exception.message : String(exception));
  let handled = false;
  const handler = global.onerror;
  if (typeof handler === 'function') {
    try { handled = handler.call(global, message, where.filename, where.lineno, where.colno, exception) === true; } catch (e) { /* shown nowhere, as its own */ }
  }
  const event = new ErrorEvent('error', { message: message, filename: where.filename, lineno: where.lineno, colno: where.colno, error: exception, cancelable: true });
  // The handler property had its call above, with its five arguments.
  global.onerror = null;
  try {
    dispatchEventOn(windowNode, event);
  } catch (e) {
    // A listener's own exception is not this one's to report.
  } finally {
    if (global.onerror === null) global.onerror = handler;
  }
  return handled || event.defaultPrevented;
}

// The rejections no handler took since the last frame (takeRejections()):
// `unhandledrejection` for each; those the page does not handle reach the
// library's error report as uncaught exceptions (from here, with the
// reason's own text).
function dispatchUnhandledRejections(rejections) {
  if (!rejections.length) return;
  invokeEach(rejections, function (pair) {
    const event = new PromiseRejectionEvent('unhandledrejection', { promise: pair[0], reason: pair[1], cancelable: true });
    dispatchEventOn(windowNode, event);
    if (event.defaultPrevented) return;
    throw new UncaughtInPromise(pair[1], pair[2]);
  });
}

// What reaches the library's report for a rejection nobody handled, worded
// as the browser's console words it: "Uncaught (in promise)" and the
// reason, with the reason's own stack (an Error's) or the stack of where the
// promise was rejected.
class UncaughtInPromise {
  constructor(reason, rejectedAt) {
    let text;
    try { text = reason instanceof Error ? reason.name + ': ' + reason.message : String(reason); } catch (e) { text = '(a reason without a string form)'; }
    this.text = 'Uncaught (in promise) ' + text;
    let frames = '';
    if (reason instanceof Error) {
      const stack = String(reason.stack || '');
      const at = stack.search(/\n\s+at /);
      frames = at >= 0 ? stack.slice(at) : '';
    } else if (typeof rejectedAt === 'string' && rejectedAt) {
      frames = '\n' + rejectedAt;
    }
    this.stack = this.text + frames;
  }
  toString() { return this.text; }
}

export { PromiseRejectionEvent, invokeEach, dispatchUnhandledRejections, errorLocation, exceptionHandledByPage };
