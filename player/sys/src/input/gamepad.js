// ---------------------------------------------------------------------------
// Gamepads. The host's controller table holds, per controller, a connected
// flag, 17 buttons and 6 axes in the standard layout (axes 4 and 5 being the
// analog triggers, which the standard mapping reports as buttons 6 and 7).

import { rawUtils, rawApp } from '../core/raw.js';
import { performanceNow } from '../core/clock.js';
import { GamepadEvent, dispatchEventOn } from '../dom/events.js';
import { windowNode } from '../dom/document.js';
import { invokeEach } from '../page/errors.js';
import { networkOnline } from '../web/online.js';
import { deferred } from '../core/deferred.js';

const CONTROLLERS = 4;
const CONTROLLER_FLOATS = 24;
const controllerTable = new Float32Array(CONTROLLERS * CONTROLLER_FLOATS);
const gamepads = [null, null, null, null];
const BUTTON_PRESS_THRESHOLD = 0.1;

class GamepadButton {
  constructor() { this.pressed = false; this.touched = false; this.value = 0; }
}

class Gamepad {
  constructor(index) {
    this.id = 'Vornix controller ' + index + ' (STANDARD GAMEPAD)';
    this.index = index;
    this.connected = true;
    this.mapping = 'standard';
    this.timestamp = performanceNow();
    this.axes = [0, 0, 0, 0];
    this.buttons = [];
    for (let i = 0; i < 17; i++) this.buttons.push(new GamepadButton());
    this.vibrationActuator = null;
    this.hapticActuators = [];
  }
}

function readControllers() {
  if (typeof rawUtils.getGamepadValues !== 'function') return [];
  controllerTable.fill(0);
  rawUtils.getGamepadValues(controllerTable);
  const changes = [];
  for (let c = 0; c < CONTROLLERS; c++) {
    const base = c * CONTROLLER_FLOATS;
    const connected = controllerTable[base] !== 0;
    let pad = gamepads[c];
    if (!connected) {
      if (pad) { pad.connected = false; gamepads[c] = null; changes.push(['gamepaddisconnected', pad]); }
      continue;
    }
    if (!pad) { pad = new Gamepad(c); gamepads[c] = pad; changes.push(['gamepadconnected', pad]); }
    let changed = false;
    for (let b = 0; b < 17; b++) {
      let value = controllerTable[base + 1 + b];
      if (b === 6) value = Math.max(value, controllerTable[base + 22]);
      if (b === 7) value = Math.max(value, controllerTable[base + 23]);
      const button = pad.buttons[b];
      if (button.value !== value) {
        changed = true;
        button.value = value;
        button.pressed = value > BUTTON_PRESS_THRESHOLD;
        button.touched = button.pressed;
      }
    }
    for (let a = 0; a < 4; a++) {
      const value = controllerTable[base + 18 + a];
      if (pad.axes[a] !== value) { pad.axes[a] = value; changed = true; }
    }
    if (changed) pad.timestamp = performanceNow();
  }
  return changes;
}

function dispatchControllerChanges(changes) {
  invokeEach(changes, function (change) {
    dispatchEventOn(windowNode, new GamepadEvent(change[0], { gamepad: change[1] }));
  });
}

const navigator = {
  userAgent: 'Mozilla/5.0 (Linux; Android) AppleWebKit/537.36 (KHTML, like Gecko) Mobile vornix/1.0',
  appName: 'Netscape',
  appVersion: '5.0 (Linux; Android) vornix/1.0',
  appCodeName: 'Mozilla',
  product: 'Gecko',
  vendor: '',
  platform: 'Linux',
  language: 'en-US',
  languages: ['en-US', 'en'],
  get onLine() { return networkOnline(); },
  cookieEnabled: false,
  hardwareConcurrency: 1,
  maxTouchPoints: 5,
  pdfViewerEnabled: false,
  webdriver: false,
  doNotTrack: null,
  getGamepads: function () {
    readControllers();
    return gamepads.slice();
  },
  vibrate: function (pattern) {
    const text = Array.isArray(pattern) ? pattern.map(function (v) { return Number(v) >>> 0; }).join(',') : String(Number(pattern) >>> 0);
    if (typeof rawApp.vibrate === 'function') rawApp.vibrate(text);
    return true;
  },
  sendBeacon: function (url, data) { return deferred('web').sendBeacon(url, data); },
  javaEnabled: function () { return false; },
};

export { GamepadButton, Gamepad, readControllers, dispatchControllerChanges, navigator };
