// ---------------------------------------------------------------------------
// ResizeObserver: after each frame's animation callbacks, every observed
// element whose size changed (the first observation always counts) is
// reported to its observer, as a browser does between layout and paint.
// Sizes are what the elements report: there is no layout.

import { domTypeError, notOfType } from '../core/errors.js';
import { Element, rect, Node } from './nodes.js';
import { invokeEach } from '../page/errors.js';
import { queueMicrotask } from '../web/timers.js';
import { surface } from '../core/surface.js';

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

// ---------------------------------------------------------------------------
// MutationObserver: changes to the children, attributes and text of observed
// nodes (and with subtree, of their descendants) are recorded as they happen
// and delivered in a microtask, every observer's records in one call.

const mutationObservers = new Set();
let mutationDeliveryQueued = false;

const MUTATION_OPTIONS = ['childList', 'attributes', 'characterData', 'subtree', 'attributeOldValue', 'characterDataOldValue'];

function mutationRecord(type, target, details) {
  return {
    type: type,
    target: target,
    addedNodes: details.addedNodes || [],
    removedNodes: details.removedNodes || [],
    previousSibling: details.previousSibling || null,
    nextSibling: details.nextSibling || null,
    attributeName: details.attributeName === undefined ? null : details.attributeName,
    attributeNamespace: null,
    oldValue: null,
  };
}

// A change of `type` to `target`: a record for every observer that watches
// it (the node itself, or an ancestor with subtree).
function queueMutation(type, target, details) {
  for (const observer of mutationObservers) {
    const state = observer._observer;
    for (let node = target; node; node = node.parentNode) {
      const options = state.targets.get(node);
      if (!options || (node !== target && !options.subtree) || !options[type]) continue;
      if (type === 'attributes' && options.attributeFilter && options.attributeFilter.indexOf(details.attributeName) < 0) continue;
      const record = mutationRecord(type, target, details);
      if ((type === 'attributes' && options.attributeOldValue) || (type === 'characterData' && options.characterDataOldValue)) {
        record.oldValue = details.oldValue === undefined ? null : details.oldValue;
      }
      state.records.push(record);
      if (!mutationDeliveryQueued) {
        mutationDeliveryQueued = true;
        queueMicrotask(deliverMutations);
      }
      break;
    }
  }
}

function deliverMutations() {
  mutationDeliveryQueued = false;
  invokeEach(Array.from(mutationObservers), function (observer) {
    const records = observer.takeRecords();
    if (records.length) observer._observer.callback.call(observer, records, observer);
  });
}

class MutationObserver {
  constructor(callback) {
    if (typeof callback !== 'function') throw domTypeError('MutationObserver', null, 'The callback provided as parameter 1 is not a function.');
    Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map(), records: [] } });
  }
  observe(target, options) {
    if (!(target instanceof Node)) throw domTypeError('MutationObserver', 'observe', notOfType(1, 'Node'));
    const given = options === undefined || options === null ? {} : Object(options);
    const chosen = {};
    for (const key of MUTATION_OPTIONS) chosen[key] = !!given[key];
    chosen.attributeFilter = given.attributeFilter === undefined ? null : Array.from(given.attributeFilter, String);
    // As the standard has it: old values or a filter imply attributes.
    if (given.attributes === undefined && (chosen.attributeOldValue || chosen.attributeFilter)) chosen.attributes = true;
    if (given.characterData === undefined && chosen.characterDataOldValue) chosen.characterData = true;
    const failed = "Failed to execute 'observe' on 'MutationObserver': ";
    if (chosen.attributeOldValue && !chosen.attributes) throw new TypeError(failed + "The options object may only set 'attributeOldValue' to true when 'attributes' is true or not present.");
    if (chosen.attributeFilter && !chosen.attributes) throw new TypeError(failed + "The options object may only set 'attributeFilter' when 'attributes' is true or not present.");
    if (chosen.characterDataOldValue && !chosen.characterData) throw new TypeError(failed + "The options object may only set 'characterDataOldValue' to true when 'characterData' is true or not present.");
    if (!chosen.childList && !chosen.attributes && !chosen.characterData) {
      throw new TypeError(failed + "The options object must set at least one of 'attributes', 'characterData', or 'childList' to true.");
    }
    this._observer.targets.set(target, chosen);
    mutationObservers.add(this);
  }
  takeRecords() {
    const records = this._observer.records;
    this._observer.records = [];
    return records;
  }
  disconnect() {
    this._observer.targets.clear();
    this._observer.records = [];
    mutationObservers.delete(this);
  }
}

// ---------------------------------------------------------------------------
// IntersectionObserver: with no layout, every element in the document is
// where the surface is, so an observed element in the document is reported
// intersecting whole (and one outside it not intersecting) after the frame
// that observed it, and again when that changes.

const intersectionObservers = new Set();

class IntersectionObserver {
  constructor(callback, options) {
    if (typeof callback !== 'function') throw domTypeError('IntersectionObserver', null, 'The callback provided as parameter 1 is not a function.');
    const given = options === undefined || options === null ? {} : Object(options);
    const thresholds = given.threshold === undefined ? [0] : [].concat(given.threshold).map(Number);
    for (const t of thresholds) {
      if (!(t >= 0 && t <= 1)) throw new RangeError("Failed to construct 'IntersectionObserver': Threshold values must be numbers between 0 and 1");
    }
    Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map() } });
    this.root = given.root === undefined ? null : given.root;
    this.rootMargin = given.rootMargin === undefined ? '0px 0px 0px 0px' : String(given.rootMargin);
    this.thresholds = thresholds.sort(function (a, b) { return a - b; });
  }
  observe(target) {
    if (!(target instanceof Element)) throw domTypeError('IntersectionObserver', 'observe', notOfType(1, 'Element'));
    if (!this._observer.targets.has(target)) this._observer.targets.set(target, null);
    intersectionObservers.add(this);
  }
  unobserve(target) {
    this._observer.targets.delete(target);
    if (!this._observer.targets.size) intersectionObservers.delete(this);
  }
  disconnect() {
    this._observer.targets.clear();
    intersectionObservers.delete(this);
  }
  takeRecords() { return []; }
}

function deliverIntersections(now) {
  if (!intersectionObservers.size) return;
  invokeEach(Array.from(intersectionObservers), function (observer) {
    const state = observer._observer;
    const entries = [];
    for (const [target, last] of state.targets) {
      const inside = target.isConnected;
      if (inside === last) continue;
      state.targets.set(target, inside);
      const box = target.getBoundingClientRect();
      const viewport = rect(0, 0, surface.width, surface.height);
      entries.push({
        time: now, target: target, rootBounds: viewport, boundingClientRect: box,
        intersectionRect: inside ? box : rect(0, 0, 0, 0), isIntersecting: inside, intersectionRatio: inside ? 1 : 0, isVisible: false,
      });
    }
    if (entries.length) state.callback.call(observer, entries, observer);
  });
}

export { ResizeObserver, deliverResizeObservations, mutationObservers, queueMutation, MutationObserver,
  IntersectionObserver, deliverIntersections };
