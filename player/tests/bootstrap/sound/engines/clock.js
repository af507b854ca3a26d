// Run in Chromium before a page's own scripts: the page gets the player's
// fixed clock, and its AudioContext renders offline in step with it, so that
// what a sound engine asks for lands at the same audio times as in the
// player's headless recording.
//
// The player draws frame k at k/60 s of the page's clock (the boot at 0),
// and each frame starts by rendering the output up to that time rounded
// down to a quantum of 128 frames; then come the due timers, the network's
// and the sound's answers, and the animation frames. Here the same frames
// are driven from an OfflineAudioContext that suspends at those quantum
// boundaries: the page's AudioContext is that offline context, made to look
// like a running real-time one. performance.now, Date, the timers and
// requestAnimationFrame follow the fixed clock as the player's do. Between
// frames the driver waits, in real time, for the page's loads and decodes,
// which on the fixed clock take no page time at all.
//
// window.__soundClock holds what the runner reads: `done`, `error`,
// `createdAt` (the frame in which the page made its first AudioContext, 0
// for the boot) and `samples` (the rendering, base64 of planar float32).
(function () {
  'use strict';
  const FRAMES = window.__soundClockFrames || 200;
  const RATE = 48000;
  const QUANTUM = 128;
  const FRAME_MS = 1000 / 60;
  const READ_STEP = 0.005;
  const realSetTimeout = window.setTimeout.bind(window);
  const RealDate = Date;
  const realDateNow = Date.now;
  const RealOffline = window.OfflineAudioContext;
  const state = { done: false, error: null, createdAt: -1, samples: null, frame: 0 };
  window.__soundClock = state;

  // ----- the fixed clock, as the player's bootstrap keeps it
  const dateOrigin = realDateNow();
  let fixedFrames = 0, frameStart = 0, lastNow = 0, reads = 0;
  function pageNow() {
    const t = lastNow;
    reads++;
    lastNow = frameStart + reads * READ_STEP;
    return t;
  }
  function advance() {
    const scheduled = ++fixedFrames * FRAME_MS;
    frameStart = scheduled > lastNow ? scheduled : lastNow;
    lastNow = frameStart;
    reads = 0;
  }
  Object.defineProperty(Performance.prototype, 'now', { value: function now() { return pageNow(); }, configurable: true, writable: true });
  function dateNow() { return Math.floor(dateOrigin + pageNow()); }
  RealDate.now = function now() { return dateNow(); };
  const PageDate = new Proxy(RealDate, {
    construct: function (target, args, newTarget) { return Reflect.construct(target, args.length ? args : [dateNow()], newTarget); },
    apply: function () { return new RealDate(dateNow()).toString(); },
  });
  RealDate.prototype.constructor = PageDate;
  window.Date = PageDate;

  // ----- timers and animation frames, run at frame starts
  const timers = new Map();
  let timerIds = 0, timerOrder = 0;
  function addTimer(handler, delay, args, repeat) {
    const id = ++timerIds;
    delay = Number(delay);
    if (!(delay > 0)) delay = 0;
    const callback = typeof handler === 'function' ? handler : function () { (0, eval)(String(handler)); };
    timers.set(id, { id: id, callback: callback, args: args, due: frameStart + delay, interval: repeat ? delay : -1, order: ++timerOrder });
    return id;
  }
  window.setTimeout = function setTimeout(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), false); };
  window.setInterval = function setInterval(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), true); };
  window.clearTimeout = window.clearInterval = function clearTimeout(id) { timers.delete(Number(id)); };
  function runTimers(now) {
    const due = Array.from(timers.values()).filter(function (t) { return t.due <= now; });
    due.sort(function (a, b) { return a.due - b.due || a.order - b.order; });
    for (const timer of due) {
      if (timers.get(timer.id) !== timer) continue;
      if (timer.interval < 0) timers.delete(timer.id);
      else { timer.due = now + timer.interval; timer.order = ++timerOrder; }
      report(function () { timer.callback.apply(window, timer.args); });
    }
  }
  let animation = new Map(), animationIds = 0, running = null;
  window.requestAnimationFrame = function requestAnimationFrame(callback) { const id = ++animationIds; animation.set(id, callback); return id; };
  window.cancelAnimationFrame = function cancelAnimationFrame(id) { animation.delete(Number(id)); if (running) running.delete(Number(id)); };
  function runAnimationFrames(now) {
    running = animation;
    animation = new Map();
    for (const id of Array.from(running.keys())) {
      const callback = running.get(id);
      if (!callback) continue;
      running.delete(id);
      report(function () { callback.call(window, now); });
    }
    running = null;
  }
  function report(f) {
    try { f(); } catch (e) { console.error('Uncaught ' + (e && e.stack || e)); }
  }

  // ----- loads and decodes in flight, waited for between frames
  let pending = 0;
  function track(promise) {
    pending++;
    const done = function () { realSetTimeout(function () { pending--; }, 0); };
    promise.then(done, done);
    return promise;
  }
  const send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.send = function () {
    const xhr = this;
    track(new Promise(function (resolve) { xhr.addEventListener('loadend', resolve); }));
    return send.apply(this, arguments);
  };
  const realFetch = window.fetch;
  window.fetch = function () { return track(realFetch.apply(this, arguments)); };
  for (const name of ['arrayBuffer', 'text', 'json', 'blob']) {
    const read = Response.prototype[name];
    Response.prototype[name] = function () { return track(read.apply(this, arguments)); };
  }
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function () { return track(decode.apply(this, arguments)); };
  const imageSource = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, 'src');
  Object.defineProperty(HTMLImageElement.prototype, 'src', {
    get: imageSource.get,
    set: function (value) {
      const image = this;
      track(new Promise(function (resolve) {
        image.addEventListener('load', resolve, { once: true });
        image.addEventListener('error', resolve, { once: true });
      }));
      imageSource.set.call(this, value);
    },
    configurable: true,
  });
  async function settle() {
    for (let quiet = 0; quiet < 2;) {
      await new Promise(function (resolve) { realSetTimeout(resolve, 0); });
      quiet = pending === 0 ? quiet + 1 : 0;
    }
  }

  // ----- AudioContexts: offline, stepped by the frames. An engine may close
  // its context and make another (Howler does, for a rate other than
  // 44.1 kHz): the contexts' renderings are mixed, each from the quantum in
  // which it was made, and a closed one is silent from the frame that closed
  // it, as the player's output mixes its graphs.
  function allowed(frame) { return Math.floor(frame * FRAME_MS / 1000 * RATE / QUANTUM) * QUANTUM; }
  const contexts = [];
  function HarnessAudioContext() {
    const entry = { createdAt: state.frame, closedAt: -1, rendering: null };
    if (state.createdAt < 0) state.createdAt = state.frame;
    // One frame past the last, so that every frame has a point to stop at.
    const context = entry.context = new RealOffline({ numberOfChannels: 2, length: allowed(FRAMES + 1) - allowed(state.frame), sampleRate: RATE });
    Object.defineProperties(context, {
      state: { get: function () { return entry.closedAt >= 0 ? 'closed' : 'running'; } },
      resume: { value: function () { return Promise.resolve(); } },
      suspend: { value: function () { return Promise.resolve(); } },
      close: { value: function () { if (entry.closedAt < 0) entry.closedAt = state.frame; return Promise.resolve(); } },
      baseLatency: { value: QUANTUM / RATE },
      outputLatency: { value: 0.03 },
    });
    contexts.push(entry);
    return context;
  }
  HarnessAudioContext.prototype = RealOffline.prototype;
  window.AudioContext = window.webkitAudioContext = HarnessAudioContext;

  // Renders each context on to frame k's start: the first time from its
  // beginning.
  async function renderTo(frame) {
    for (const entry of contexts) {
      const context = entry.context;
      const target = allowed(frame) - allowed(entry.createdAt);
      const suspended = RealOffline.prototype.suspend.call(context, target / RATE);
      if (!entry.rendering) entry.rendering = context.startRendering();
      else RealOffline.prototype.resume.call(context);
      await suspended;
      if (Math.round(context.currentTime * RATE) !== target) {
        throw new Error('the offline context suspended at ' + context.currentTime * RATE + ' for frame ' + frame);
      }
    }
  }

  async function drive() {
    await settle();
    for (let k = 1; k <= FRAMES; k++) {
      await renderTo(k);
      state.frame = k;
      advance();
      runTimers(frameStart);
      await settle();
      runAnimationFrames(frameStart);
      await settle();
    }
    if (!contexts.length) throw new Error('the page made no AudioContext');
    const start = allowed(state.createdAt);
    const length = allowed(FRAMES + 1) - start;
    const all = new Float32Array(2 * length);
    for (const entry of contexts) {
      if (entry.rendering) RealOffline.prototype.resume.call(entry.context);
      else entry.rendering = entry.context.startRendering();
      const rendered = await entry.rendering;
      const offset = allowed(entry.createdAt) - start;
      const end = entry.closedAt >= 0 ? allowed(entry.closedAt) - allowed(entry.createdAt) : rendered.length;
      for (let c = 0; c < 2; c++) {
        const data = rendered.getChannelData(c);
        for (let i = 0; i < end; i++) all[c * length + offset + i] += data[i];
      }
    }
    const bytes = new Uint8Array(all.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    state.samples = btoa(text);
  }

  window.addEventListener('load', function () {
    drive().then(function () { state.done = true; }, function (e) { state.error = String(e && e.stack || e); state.done = true; });
  });
})();
