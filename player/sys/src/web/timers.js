// ---------------------------------------------------------------------------
// Tasks, timers and animation frames, all run from the frame callback.

import { noop } from '../core/raw.js';
import { timeOrigin, performanceNow, pagePerformanceNow, timerClock } from '../core/clock.js';
import { domTypeError, notOfType } from '../core/errors.js';
import { invokeEach } from '../page/errors.js';

let taskQueue = [];
function queueTask(task) { taskQueue.push(task); }

function runTasks() {
  const tasks = taskQueue;
  taskQueue = [];
  invokeEach(tasks, function (task) { task(); });
}

// Pending timers: by id, and in a binary heap by (due, order), so that a
// frame looks only at the timers due, however many wait. A cleared timer
// leaves the heap when it comes to the top, or when cleared ones are most
// of it.
const timers = new Map();
const timerHeap = [];
let clearedInHeap = 0;
let timerIdCounter = 0;
let timerOrderCounter = 0;

function timerBefore(a, b) { return a.due < b.due || (a.due === b.due && a.order < b.order); }

function heapPush(timer) {
  let i = timerHeap.length;
  timerHeap.push(timer);
  while (i > 0) {
    const parent = (i - 1) >> 1;
    if (!timerBefore(timer, timerHeap[parent])) break;
    timerHeap[i] = timerHeap[parent];
    i = parent;
  }
  timerHeap[i] = timer;
}

function heapPop() {
  const top = timerHeap[0];
  const last = timerHeap.pop();
  if (timerHeap.length) {
    let i = 0;
    const n = timerHeap.length;
    for (;;) {
      const left = 2 * i + 1;
      if (left >= n) break;
      const child = left + 1 < n && timerBefore(timerHeap[left + 1], timerHeap[left]) ? left + 1 : left;
      if (!timerBefore(timerHeap[child], last)) break;
      timerHeap[i] = timerHeap[child];
      i = child;
    }
    timerHeap[i] = last;
  }
  return top;
}

function isLive(timer) { return timers.get(timer.id) === timer; }

// Rebuilt without the cleared timers once they are most of the heap.
function dropClearedTimers() {
  if (clearedInHeap < 1024 || clearedInHeap * 2 < timerHeap.length) return;
  const live = timerHeap.filter(isLive);
  timerHeap.length = 0;
  clearedInHeap = 0;
  live.sort(function (a, b) { return timerBefore(a, b) ? -1 : timerBefore(b, a) ? 1 : 0; });
  for (const timer of live) timerHeap.push(timer);
}

function timerCallback(handler) {
  if (typeof handler === 'function') return handler;
  const code = String(handler);
  return function () { (0, eval)(code); };
}

function addTimer(handler, delay, args, repeat) {
  const id = ++timerIdCounter;
  delay = Number(delay);
  if (!(delay > 0)) delay = 0;
  const timer = {
    id: id,
    callback: timerCallback(handler),
    args: args,
    due: timerClock() + delay,
    interval: repeat ? delay : -1,
    order: ++timerOrderCounter,
  };
  timers.set(id, timer);
  heapPush(timer);
  return id;
}

function setTimeout(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), false); }
function setInterval(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), true); }
function clearTimeout(id) {
  if (timers.delete(Number(id))) {
    clearedInHeap++;
    dropClearedTimers();
  }
}
const clearInterval = clearTimeout;

// Runs the timers due at `now`, earliest first and, at the same time, in the
// order they were set. A timer set while they run waits for the next frame.
function runTimers(now) {
  const due = [];
  while (timerHeap.length && timerHeap[0].due <= now) {
    const timer = heapPop();
    if (isLive(timer)) due.push(timer);
    else clearedInHeap--;
  }
  invokeEach(due, function (timer) {
    if (!isLive(timer)) { clearedInHeap--; return; }
    if (timer.interval < 0) {
      timers.delete(timer.id);
    } else {
      timer.due = now + timer.interval;
      timer.order = ++timerOrderCounter;
      heapPush(timer);
    }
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
  now: pagePerformanceNow,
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
