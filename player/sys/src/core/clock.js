// ---------------------------------------------------------------------------
// Clock. performance.now comes from the system's monotonic clock
// (_utils.monotonicTime) in microseconds, and never goes backwards; where the
// library has no such clock it comes from Date.now, in milliseconds.
//
// A host can fix the clock for runs that must repeat exactly (the desktop
// player does so headless): a start-up statement that sets _fixedFps, such as
// _file='index.js';_fixedFps=60; makes every frame start 1000/_fixedFps ms
// after the one before whatever the wall clock does, and the boot at 0. The
// timestamps of animation frames and the timers follow the frames. Within a
// frame each read of performance.now moves the clock on by FIXED_READ_STEP, so
// that a loop that works "until 4 ms have passed" ends, after the same number
// of turns on every run; a frame whose reads pass the next frame's start
// pushes that start on.
//
// Date follows the fixed clock too: Date.now() and new Date() are the wall
// time of the boot plus the page's time, and reading them moves the clock as
// a read of performance.now does. Engines that time their tweens and fades
// with Date.now (Phaser's tweens, Howler's fades) then keep the frames' pace,
// as they would in a browser drawing every frame on time, and a run repeats.
// Without a fixed clock Date is the engine's own, and so it is for a game that
// draws its frames through its own _GLDrawFrame: the bootstrap's clock does
// not move for it, and the wall clock is all its Date can follow.

import { rawUtils } from './raw.js';

const fixedFrameStep = typeof global._fixedFps === 'number' && global._fixedFps > 0 && global._fixedFps <= 1000
  ? 1000 / global._fixedFps : 0;
const FIXED_READ_STEP = 0.005;
const monotonicTime = typeof rawUtils.monotonicTime === 'function' && typeof rawUtils.monotonicTime() === 'number'
  ? rawUtils.monotonicTime : null;
const wallDateNow = Date.now;
const timeOrigin = wallDateNow();
const monotonicOrigin = monotonicTime !== null ? monotonicTime() : 0;

// The clock's value now, in ms from the start.
let lastNow = 0;
// With a fixed clock: the current frame's start and the reads made since.
let frameStart = 0;
let readsInFrame = 0;

function wallNow() {
  if (monotonicTime === null) return wallDateNow() - timeOrigin;
  return Math.floor((monotonicTime() - monotonicOrigin) * 1000) / 1000;
}

// The clock as the page's own code reads it (event timestamps, media times),
// without moving it.
function performanceNow() {
  if (fixedFrameStep) return lastNow;
  const t = wallNow();
  if (t > lastNow) lastNow = t;
  return lastNow;
}

// performance.now(): with a fixed clock, each read moves it on.
function pagePerformanceNow() {
  if (!fixedFrameStep) return performanceNow();
  const t = lastNow;
  readsInFrame++;
  lastNow = frameStart + readsInFrame * FIXED_READ_STEP;
  return t;
}

// What timers count from: the frame's start with a fixed clock (so that a
// timer set for one frame's time is due in the next frame, however many
// reads came first), the clock otherwise.
function timerClock() {
  return fixedFrameStep ? frameStart : performanceNow();
}

// Called at the start of every frame.
let fixedFrames = 0;
function advanceFixedClock() {
  if (!fixedFrameStep) return;
  const scheduled = ++fixedFrames * fixedFrameStep;
  frameStart = scheduled > lastNow ? scheduled : lastNow;
  lastNow = frameStart;
  readsInFrame = 0;
}

// Date on the fixed clock: the constructor's own prototype, statics and
// parsing, with the current time taken from the page's clock. The proxy is
// what `Date` and `Date.prototype.constructor` are, so instanceof, subclasses
// and Date.prototype stay as they were.
let dateOnPageClock = false;
function keepDateOnWallClock() { dateOnPageClock = false; }
function fixDateToPageClock() {
  const EngineDate = global.Date;
  dateOnPageClock = true;
  function pageDateNow() { return dateOnPageClock ? Math.floor(timeOrigin + pagePerformanceNow()) : wallDateNow(); }
  EngineDate.now = { now() { return pageDateNow(); } }.now;
  const PageDate = new Proxy(EngineDate, {
    construct(target, args, newTarget) { return Reflect.construct(target, args.length ? args : [pageDateNow()], newTarget); },
    apply() { return String(new EngineDate(pageDateNow())); },
  });
  EngineDate.prototype.constructor = PageDate;
  global.Date = PageDate;
}
if (fixedFrameStep) fixDateToPageClock();

export { timeOrigin, performanceNow, pagePerformanceNow, timerClock, advanceFixedClock, fixedFrameStep, keepDateOnWallClock };
