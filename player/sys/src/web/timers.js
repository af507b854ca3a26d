// ---------------------------------------------------------------------------
// Tasks, timers and animation frames, all run from the frame callback.

import { noop } from '../core/raw.js';
import { timeOrigin, performanceNow } from '../core/clock.js';
import { domTypeError, notOfType } from '../core/errors.js';
import { invokeEach } from '../page/errors.js';

let taskQueue = [];
function queueTask(task) { taskQueue.push(task); }

function runTasks() {
  const tasks = taskQueue;
  taskQueue = [];
  invokeEach(tasks, function (task) { task(); });
}

const timers = new Map();
let timerIdCounter = 0;
let timerOrderCounter = 0;

function timerCallback(handler) {
  if (typeof handler === 'function') return handler;
  const code = String(handler);
  return function () { (0, eval)(code); };
}

function addTimer(handler, delay, args, repeat) {
  const id = ++timerIdCounter;
  delay = Number(delay);
  if (!(delay > 0)) delay = 0;
  timers.set(id, {
    id: id,
    callback: timerCallback(handler),
    args: args,
    due: performanceNow() + delay,
    interval: repeat ? delay : -1,
    order: ++timerOrderCounter,
  });
  return id;
}

function setTimeout(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), false); }
function setInterval(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), true); }
function clearTimeout(id) { timers.delete(Number(id)); }
const clearInterval = clearTimeout;

// Runs the timers due at `now`, earliest first and, at the same time, in the
// order they were set. A timer set while they run waits for the next frame.
function runTimers(now) {
  const due = [];
  for (const timer of timers.values()) if (timer.due <= now) due.push(timer);
  due.sort(function (a, b) { return a.due - b.due || a.order - b.order; });
  invokeEach(due, function (timer) {
    if (timers.get(timer.id) !== timer) return;
    if (timer.interval < 0) timers.delete(timer.id);
    else { timer.due = now + timer.interval; timer.order = ++timerOrderCounter; }
    timer.callback.apply(global, timer.args);
  });
}

let animationCallbacks = new Map();
let runningAnimationCallbacks = null;
let animationIdCounter = 0;

function requestAnimationFrame(callback) {
  if (typeof callback !== 'function') {
    throw domTypeError('Window', 'requestAnimationFrame', notOfType(1, 'Function'));
  }
  const id = ++animationIdCounter;
  animationCallbacks.set(id, callback);
  return id;
}

function cancelAnimationFrame(id) {
  id = Number(id);
  animationCallbacks.delete(id);
  if (runningAnimationCallbacks) runningAnimationCallbacks.delete(id);
}

function runAnimationFrames(timestamp) {
  runningAnimationCallbacks = animationCallbacks;
  animationCallbacks = new Map();
  const running = runningAnimationCallbacks;
  try {
    invokeEach(Array.from(running.keys()), function (id) {
      const callback = running.get(id);
      if (!callback) return;
      running.delete(id);
      callback.call(global, timestamp);
    });
  } finally {
    runningAnimationCallbacks = null;
  }
}

let idleIdCounter = 0;
const idleTimers = new Map();
function requestIdleCallback(callback, options) {
  const id = ++idleIdCounter;
  const timeout = options && options.timeout > 0 ? options.timeout : 0;
  idleTimers.set(id, setTimeout(function () {
    idleTimers.delete(id);
    callback({ didTimeout: false, timeRemaining: function () { return 0; } });
  }, timeout));
  return id;
}
function cancelIdleCallback(id) {
  const timer = idleTimers.get(id);
  if (timer !== undefined) clearTimeout(timer);
  idleTimers.delete(id);
}

function queueMicrotask(callback) {
  if (typeof callback !== 'function') throw domTypeError('Window', 'queueMicrotask', notOfType(1, 'Function'));
  Promise.resolve().then(callback);
}

const performance = {
  timeOrigin: timeOrigin,
  now: performanceNow,
  mark: function (name) { return { name: String(name), entryType: 'mark', startTime: performanceNow(), duration: 0 }; },
  measure: function (name) { return { name: String(name), entryType: 'measure', startTime: 0, duration: 0 }; },
  clearMarks: noop,
  clearMeasures: noop,
  getEntries: function () { return []; },
  getEntriesByName: function () { return []; },
  getEntriesByType: function () { return []; },
  toJSON: function () { return { timeOrigin: timeOrigin }; },
};

export { queueTask, runTasks, setTimeout, setInterval, clearTimeout, clearInterval, runTimers,
  requestAnimationFrame, cancelAnimationFrame, runAnimationFrames, requestIdleCallback, cancelIdleCallback,
  queueMicrotask, performance };
