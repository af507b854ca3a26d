// ---------------------------------------------------------------------------
// Worker, run on the page's own thread: the worker's script runs once, in a
// scope of its own (self, postMessage, onmessage and listeners) over the page's
// globals, and messages cross in later tasks. Transferred objects are passed
// as they are; other data is passed without a copy.

import { MessageEvent, EventTarget, dispatchEventOn } from '../dom/events.js';
import { queueTask } from './timers.js';
import { utf8Decode } from './encoding.js';
import { fetchResource } from './fetch.js';

class Worker extends EventTarget {
  constructor(url) {
    super();
    if (arguments.length < 1) throw new TypeError("Failed to construct 'Worker': 1 argument required, but only 0 present.");
    const found = fetchResource(String(url));
    if (found === null || found.status !== 200) throw new Error("SecurityError: Failed to construct 'Worker': Script at '" + url + "' cannot be accessed.");
    const worker = this;
    const scope = new EventTarget();
    Object.defineProperty(this, '_worker', { value: { scope: scope, closed: false } });
    scope.onmessage = null;
    scope.self = scope;
    scope.postMessage = function (data) {
      if (worker._worker.closed) return;
      queueTask(function () {
        dispatchEventOn(worker, new MessageEvent('message', { data: data }));
      });
    };
    scope.close = function () { worker._worker.closed = true; };
    scope.importScripts = function () {
      for (const name of arguments) {
        const script = fetchResource(String(name));
        if (script) runWorkerScript(scope, utf8Decode(script.bytes));
      }
    };
    this.onmessage = null;
    this.onerror = null;
    const source = utf8Decode(found.bytes);
    queueTask(function () { if (!worker._worker.closed) runWorkerScript(scope, source); });
  }
  postMessage(data) {
    const state = this._worker;
    queueTask(function () {
      if (state.closed) return;
      dispatchEventOn(state.scope, new MessageEvent('message', { data: data }));
    });
  }
  terminate() { this._worker.closed = true; }
}

function runWorkerScript(scope, source) {
  // Sloppy code through the Function constructor: `with` puts the scope's
  // names before the page's globals.
  const run = new Function('__workerScope', 'with (__workerScope) {\n' + source + '\n}');
  run.call(scope, scope);
}

export { Worker };
