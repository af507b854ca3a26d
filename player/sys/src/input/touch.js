// ---------------------------------------------------------------------------
// Touch reports as touch, pointer and mouse events. Pointer 0 also drives the
// mouse events, unless the page cancels its touchstart or pointerdown, which
// in a browser stops the compatibility mouse events too.

import { MouseEvent, PointerEvent, Touch, TouchEvent, dispatchEventOn } from '../dom/events.js';
import { Element } from '../dom/nodes.js';
import { elementBox, pointerTargetAtPoint } from '../dom/layout.js';
import { document } from '../dom/document.js';
import { invokeEach } from '../page/errors.js';

const activeTouches = new Map();    // pointer → touch record
const hoverPositions = new Map();   // pointer → [x, y] while not down
let touchIdentifierCounter = 0;
let lastMouse = [0, 0];

// What a touch at (x, y) lands on: the topmost shown canvas of the document
// there (dom/layout.js), else the body.
function inputTarget(x, y) {
  return pointerTargetAtPoint(x, y) || document.body || document.documentElement || document;
}

// A point relative to the target's box (offsetX, offsetY).
function offsetIn(target, x, y) {
  if (!(target instanceof Element)) return [x, y];
  const box = elementBox(target);
  return [x - box.x, y - box.y];
}

function touchObject(record) {
  return new Touch({ identifier: record.identifier, target: record.target, clientX: record.x, clientY: record.y });
}

function dispatchTouch(type, changed) {
  const all = Array.from(activeTouches.values());
  const touches = all.map(touchObject);
  const changedTouch = touchObject(changed);
  const event = new TouchEvent(type, {
    bubbles: true,
    cancelable: type !== 'touchcancel',
    composed: true,
    view: global,
    touches: touches,
    targetTouches: all.filter(function (r) { return r.target === changed.target; }).map(touchObject),
    changedTouches: [changedTouch],
  });
  dispatchEventOn(changed.target, event);
  return event;
}

function dispatchPointer(type, record, buttons, pointerType, primary) {
  const event = new PointerEvent(type, {
    bubbles: true,
    cancelable: true,
    composed: true,
    view: global,
    pointerId: record.pointerId,
    pointerType: pointerType,
    isPrimary: primary,
    clientX: record.x,
    clientY: record.y,
    screenX: record.x,
    screenY: record.y,
    offsetX: offsetIn(record.target, record.x, record.y)[0],
    offsetY: offsetIn(record.target, record.x, record.y)[1],
    button: type === 'pointermove' ? -1 : 0,
    buttons: buttons,
    pressure: buttons ? 0.5 : 0,
    movementX: record.dx || 0,
    movementY: record.dy || 0,
  });
  dispatchEventOn(record.target, event);
  return event;
}

function dispatchMouse(type, target, x, y, buttons) {
  const event = new MouseEvent(type, {
    bubbles: true,
    cancelable: true,
    composed: true,
    view: global,
    clientX: x,
    clientY: y,
    screenX: x,
    screenY: y,
    offsetX: offsetIn(target, x, y)[0],
    offsetY: offsetIn(target, x, y)[1],
    movementX: x - lastMouse[0],
    movementY: y - lastMouse[1],
    button: 0,
    buttons: buttons,
    detail: type === 'click' || type === 'mousedown' || type === 'mouseup' ? 1 : 0,
  });
  lastMouse = [x, y];
  dispatchEventOn(target, event);
  return event;
}

function touchMoved(pointer, x, y) {
  const record = activeTouches.get(pointer);
  if (!record) {
    const previous = hoverPositions.get(pointer);
    hoverPositions.set(pointer, [x, y]);
    if (pointer === 0 && (!previous || previous[0] !== x || previous[1] !== y)) {
      const target = inputTarget(x, y);
      const hover = { pointerId: 1, x: x, y: y, target: target, dx: previous ? x - previous[0] : 0, dy: previous ? y - previous[1] : 0 };
      dispatchPointer('pointermove', hover, 0, 'mouse', true);
      dispatchMouse('mousemove', target, x, y, 0);
    }
    return;
  }
  if (record.x === x && record.y === y) return;
  record.dx = x - record.x;
  record.dy = y - record.y;
  record.x = x;
  record.y = y;
  invokeEach([
    function () { dispatchPointer('pointermove', record, 1, 'touch', record.primary); },
    function () { dispatchTouch('touchmove', record); },
    function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mousemove', record.target, x, y, 1); },
  ], function (step) { step(); });
}

function touchDown(pointer) {
  if (activeTouches.has(pointer)) return;
  const at = hoverPositions.get(pointer) || [0, 0];
  hoverPositions.delete(pointer);
  const identifier = touchIdentifierCounter++;
  const record = {
    identifier: identifier,
    pointerId: identifier + 2,
    x: at[0],
    y: at[1],
    dx: 0,
    dy: 0,
    target: inputTarget(at[0], at[1]),
    primary: pointer === 0,
    mouseSuppressed: false,
  };
  activeTouches.set(pointer, record);
  invokeEach([
    function () { if (dispatchPointer('pointerdown', record, 1, 'touch', record.primary).defaultPrevented) record.mouseSuppressed = true; },
    function () { if (dispatchTouch('touchstart', record).defaultPrevented) record.mouseSuppressed = true; },
    function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mousedown', record.target, record.x, record.y, 1); },
  ], function (step) { step(); });
}

function touchUp(pointer) {
  const record = activeTouches.get(pointer);
  if (!record) return;
  activeTouches.delete(pointer);
  hoverPositions.set(pointer, [record.x, record.y]);
  invokeEach([
    function () { dispatchPointer('pointerup', record, 0, 'touch', record.primary); },
    function () { if (dispatchTouch('touchend', record).defaultPrevented) record.mouseSuppressed = true; },
    function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mouseup', record.target, record.x, record.y, 0); },
    function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('click', record.target, record.x, record.y, 0); },
  ], function (step) { step(); });
}

export { inputTarget, touchMoved, touchDown, touchUp };
