// ---------------------------------------------------------------------------
// Clock. The engine offers Date.now only, so times have millisecond
// resolution; performance.now never goes backwards.

const timeOrigin = Date.now();
let lastNow = 0;
function performanceNow() {
  const t = Date.now() - timeOrigin;
  if (t > lastNow) lastNow = t;
  return lastNow;
}
