// ---------------------------------------------------------------------------
// ResizeObserver: after each frame's animation callbacks, every observed
// element whose size changed (the first observation always counts) is
// reported to its observer, as a browser does between layout and paint.
// Sizes are what the elements report: there is no layout.

import { domTypeError, notOfType } from '../core/errors.js';
import { Element, rect } from './nodes.js';
import { invokeEach } from '../page/errors.js';

const resizeObservers = new Set();

function resizeEntry(target) {
  const width = target.clientWidth, height = target.clientHeight;
  const size = [{ inlineSize: width, blockSize: height }];
  return {
    target: target,
    contentRect: rect(0, 0, width, height),
    contentBoxSize: size,
    borderBoxSize: size,
    devicePixelContentBoxSize: size,
  };
}

class ResizeObserver {
  constructor(callback) {
    if (typeof callback !== 'function') throw domTypeError('ResizeObserver', null, "The callback provided as parameter 1 is not a function.");
    Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map() } });
  }
  observe(target) {
    if (!(target instanceof Element)) throw domTypeError('ResizeObserver', 'observe', notOfType(1, 'Element'));
    this._observer.targets.set(target, null);
    resizeObservers.add(this);
  }
  unobserve(target) {
    this._observer.targets.delete(target);
    if (!this._observer.targets.size) resizeObservers.delete(this);
  }
  disconnect() {
    this._observer.targets.clear();
    resizeObservers.delete(this);
  }
}

function deliverResizeObservations() {
  if (!resizeObservers.size) return;
  invokeEach(Array.from(resizeObservers), function (observer) {
    const state = observer._observer;
    const entries = [];
    for (const [target, last] of state.targets) {
      const size = target.clientWidth + 'x' + target.clientHeight;
      if (size === last) continue;
      state.targets.set(target, size);
      entries.push(resizeEntry(target));
    }
    if (entries.length) state.callback.call(observer, entries, observer);
  });
}

export { ResizeObserver, deliverResizeObservations };
