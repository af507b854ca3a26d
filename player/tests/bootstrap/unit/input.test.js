// Touch reports as touch, pointer and mouse events; controllers as gamepads;
// event dispatch as the DOM defines it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

const RECORDER = `
  var canvas = document.createElement('canvas');
  document.body.appendChild(canvas);
  canvas.getContext('webgl');
  var seen = [];
  ['touchstart', 'touchmove', 'touchend', 'pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mousemove', 'mouseup', 'click']
    .forEach(function (type) {
      canvas.addEventListener(type, function (e) {
        var line = e.type;
        if (e.changedTouches) line += ' #' + e.changedTouches[0].identifier + ' ' + e.changedTouches[0].clientX + ',' + e.changedTouches[0].clientY + ' of ' + e.touches.length;
        else if (e.pointerType !== undefined) line += ' ' + e.pointerType + ' ' + e.clientX + ',' + e.clientY + (e.isPrimary ? ' primary' : '');
        else line += ' ' + e.clientX + ',' + e.clientY + ' buttons ' + e.buttons;
        seen.push(line);
      });
    });
`;

function page(script) {
  const p = createPage({ files: { 'index.js': RECORDER + (script || '') } });
  p.boot();
  return p;
}

// The library's calls for one touch report: move, then down and/or up.
function report(p, pointer, x, y, down, up) {
  p.global._mouseMoveCallback(pointer, x, y);
  if (down) p.global._mouseDownCallback(pointer);
  if (up) p.global._mouseUpCallback(pointer);
}

test('a tap and a drag of pointer 0 give touch, pointer and mouse events in browser order', function () {
  const p = page();
  report(p, 0, 10, 20, true, false);
  report(p, 0, 15, 25, false, false);
  report(p, 0, 15, 25, false, false);
  report(p, 0, 15, 25, false, true);
  assert.deepStrictEqual(plain(p.run('seen')), [
    'pointermove mouse 10,20 primary',
    'mousemove 10,20 buttons 0',
    'pointerdown touch 10,20 primary',
    'touchstart #0 10,20 of 1',
    'mousedown 10,20 buttons 1',
    'pointermove touch 15,25 primary',
    'touchmove #0 15,25 of 1',
    'mousemove 15,25 buttons 1',
    'pointerup touch 15,25 primary',
    'touchend #0 15,25 of 0',
    'mouseup 15,25 buttons 0',
    'click 15,25 buttons 0',
  ]);
});

test('a second finger has an identifier of its own, moves by coordinate reports and makes no mouse events', function () {
  const p = page();
  report(p, 0, 1, 1, true, false);
  report(p, 1, 50, 60, true, false);
  p.run('seen = []');
  p.global._touchCoordinatesCallback(1, 55, 66);
  report(p, 1, 55, 66, false, true);
  report(p, 0, 1, 1, false, true);
  report(p, 0, 5, 5, true, false);
  assert.deepStrictEqual(plain(p.run('seen')), [
    'pointermove touch 55,66',
    'touchmove #1 55,66 of 2',
    'pointerup touch 55,66',
    'touchend #1 55,66 of 1',
    'pointerup touch 1,1 primary',
    'touchend #0 1,1 of 0',
    'mouseup 1,1 buttons 0',
    'click 1,1 buttons 0',
    'pointermove mouse 5,5 primary',
    'mousemove 5,5 buttons 0',
    'pointerdown touch 5,5 primary',
    'touchstart #2 5,5 of 1',
    'mousedown 5,5 buttons 1',
  ]);
});

test('cancelling touchstart stops the mouse events of that touch, as in a browser', function () {
  const p = page('canvas.addEventListener("touchstart", function (e) { e.preventDefault(); }, { passive: false });');
  report(p, 0, 3, 4, true, false);
  report(p, 0, 3, 4, false, true);
  assert.deepStrictEqual(plain(p.run('seen.filter(function (s) { return /^mouse|^click/.test(s); })')), ['mousemove 3,4 buttons 0']);
});

test('dispatch: capture, target and bubble order; stopPropagation; once; handler properties; window last', function () {
  const p = createPage({ files: { 'index.js': `
    var order = [];
    var outer = document.createElement('div');
    var inner = document.createElement('span');
    document.body.appendChild(outer);
    outer.appendChild(inner);
    window.addEventListener('ping', function () { order.push('window capture'); }, true);
    outer.addEventListener('ping', function () { order.push('outer capture'); }, { capture: true });
    inner.addEventListener('ping', function (e) { order.push('inner ' + e.eventPhase); });
    inner.onping = function () { order.push('inner handler'); };
    outer.addEventListener('ping', function () { order.push('outer bubble once'); }, { once: true });
    document.addEventListener('ping', function (e) { order.push('document'); if (e.detail === 'stop') e.stopPropagation(); });
    window.addEventListener('ping', function (e) { order.push('window ' + (e.currentTarget === window)); });
  ` } });
  p.boot();
  p.run('inner.dispatchEvent(new CustomEvent("ping", { bubbles: true }))');
  p.run('inner.dispatchEvent(new CustomEvent("ping", { bubbles: true, detail: "stop" }))');
  assert.deepStrictEqual(plain(p.run('order')), [
    'window capture', 'outer capture', 'inner 2', 'inner handler', 'outer bubble once', 'document', 'window true',
    'window capture', 'outer capture', 'inner 2', 'inner handler', 'document',
  ]);
  assert.strictEqual(p.run('var e = new Event("x", { cancelable: true }); inner.addEventListener("x", function (e) { e.preventDefault(); }); inner.dispatchEvent(e)'), false);
});

test('controllers become standard-mapping gamepads, with connect and disconnect events', function () {
  const p = createPage({ files: { 'index.js': `
    var events = [];
    addEventListener('gamepadconnected', function (e) { events.push('connected ' + e.gamepad.index); });
    addEventListener('gamepaddisconnected', function (e) { events.push('disconnected ' + e.gamepad.index); });
  ` } });
  p.boot();
  assert.deepStrictEqual(plain(p.run('navigator.getGamepads()')), [null, null, null, null]);
  const c = p.controllers;
  c[24] = 1;                 // controller 1 connected
  c[24 + 1 + 0] = 1;         // A
  c[24 + 1 + 15] = 1;        // d-pad right
  c[24 + 18] = -0.5;         // left stick x
  c[24 + 23] = 0.75;         // right trigger as an axis
  p.frame();
  const pad = plain(p.run('navigator.getGamepads()[1]'));
  assert.strictEqual(pad.mapping, 'standard');
  assert.strictEqual(pad.connected, true);
  assert.strictEqual(pad.buttons.length, 17);
  assert.deepStrictEqual(pad.buttons[0], { pressed: true, touched: true, value: 1 });
  assert.deepStrictEqual(pad.buttons[15], { pressed: true, touched: true, value: 1 });
  assert.deepStrictEqual(pad.buttons[7], { pressed: true, touched: true, value: 0.75 });
  assert.deepStrictEqual(pad.buttons[6], { pressed: false, touched: false, value: 0 });
  assert.deepStrictEqual(pad.axes, [-0.5, 0, 0, 0]);
  c[24] = 0;
  p.frame();
  assert.strictEqual(p.run('navigator.getGamepads()[1]'), null);
  assert.deepStrictEqual(plain(p.run('events')), ['connected 1', 'disconnected 1']);
});
