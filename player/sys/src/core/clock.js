// ---------------------------------------------------------------------------
// Clock. The engine offers Date.now only, so times have millisecond
// resolution; performance.now never goes backwards.
//
// A host can fix the clock for runs that must repeat exactly (the desktop
// player does so headless): a start-up statement that sets _fixedFps, such as
// _file='index.js';_fixedFps=60; makes every frame advance the page's clock
// by 1000/_fixedFps ms whatever the wall clock does. performance.now, the
// timestamps of animation frames and the timers then follow the frames:
// frame N runs at N steps, and the boot at 0. Date stays the wall clock.

const fixedFrameStep = typeof global._fixedFps === 'number' && global._fixedFps > 0 && global._fixedFps <= 1000
  ? 1000 / global._fixedFps : 0;
const timeOrigin = Date.now();
let lastNow = 0;
function performanceNow() {
  if (fixedFrameStep) return lastNow;
  const t = Date.now() - timeOrigin;
  if (t > lastNow) lastNow = t;
  return lastNow;
}

// Called at the start of every frame.
let fixedFrames = 0;
function advanceFixedClock() {
  if (fixedFrameStep) lastNow = ++fixedFrames * fixedFrameStep;
}

export { timeOrigin, performanceNow, advanceFixedClock, fixedFrameStep };
