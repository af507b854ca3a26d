// ---------------------------------------------------------------------------
// Events.

import { performanceNow } from '../core/clock.js';
import { rawLog } from '../core/raw.js';
import { domTypeError, notOfType, argumentsRequired } from '../core/errors.js';
import { windowNode } from './document.js';
import { invokeEach } from '../page/errors.js';

class Event {
  constructor(type, init) {
    if (arguments.length < 1) throw domTypeError('Event', null, argumentsRequired(1, 0));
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
    for (let node = this.target; node; node = node._eventParent ? node._eventParent() : null) path.push(asWindow(node));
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

// A phone has no keyboard: no key events come. A page that waits for them
// is told once how the keys of the player's window reach it instead.
const KEY_EVENTS = new Set(['keydown', 'keyup', 'keypress']);
let toldOfKeys = false;
function tellOfKeys(type) {
  if (toldOfKeys) return;
  toldOfKeys = true;
  rawLog('vornix.js: the page listens for ' + type + ', but no key events come on this runtime (a phone has no ' +
    "keyboard); the player's window keys reach the game as controller 0 (navigator.getGamepads()[0]: arrows, " +
    'z x a s, return, backspace; ./vornix run --help lists them)');
}

// The same for handler properties (onkeydown): looked at each frame.
function tellOfKeyHandlers(targets) {
  if (toldOfKeys) return;
  for (const target of targets) {
    if (!target) continue;
    for (const type of KEY_EVENTS) {
      if (typeof target['on' + type] === 'function') { tellOfKeys(type); return; }
    }
  }
}

class EventTarget {
  constructor() {
    Object.defineProperty(this, '_listeners', { value: new Map(), writable: true });
  }
  addEventListener(type, callback, options) {
    if (callback === null || callback === undefined) return;
    if (typeof callback !== 'function' && typeof callback !== 'object') {
      throw domTypeError('EventTarget', 'addEventListener', notOfType(2, 'Object'));
    }
    const opts = listenerOptions(options);
    type = String(type);
    if (KEY_EVENTS.has(type)) tellOfKeys(type);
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
      throw domTypeError('EventTarget', 'dispatchEvent', notOfType(1, 'Event'));
    }
    if (event._flags.dispatching) throw new Error('InvalidStateError: The event is already being dispatched.');
    return dispatchEventOn(this, event);
  }
  _eventParent() { return null; }
}

// The window's listeners live on a stand-in node, as the global object is no
// EventTarget of this script's making.
function asWindow(node) { return node === windowNode ? global : node; }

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
      const handler = asWindow(step.node)['on' + event.type];
      if (typeof handler === 'function') calls.push({ step: step, handler: handler });
    }
  }
  event.target = asWindow(target);
  event._flags.dispatching = true;
  let stoppedAt = null;
  try {
    invokeEach(calls, function (call) {
      const node = call.step.node;
      const self = asWindow(node);
      if (event._flags.stopImmediate || (event._flags.stop && stoppedAt !== node)) return;
      if (call.entry && call.entry.removed) return;
      event.currentTarget = self;
      event.eventPhase = call.step.phase;
      try {
        if (call.handler) {
          const result = call.handler.call(self, event);
          if (result === false && event.type !== 'mouseover' && event.type !== 'error') event.preventDefault();
          return;
        }
        const entry = call.entry;
        if (entry.once) node.removeEventListener(event.type, entry.callback, { capture: entry.capture });
        event._flags.passive = entry.passive;
        if (typeof entry.callback === 'function') entry.callback.call(self, event);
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

export { Event, CustomEvent, UIEvent, MouseEvent, WheelEvent, PointerEvent, Touch, TouchEvent, KeyboardEvent,
  FocusEvent, MessageEvent, ErrorEvent, ProgressEvent, GamepadEvent, WebGLContextEvent, EventTarget,
  dispatchEventOn, tellOfKeyHandlers };
