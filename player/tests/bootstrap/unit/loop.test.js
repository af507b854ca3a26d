// The frame loop: tasks, timers and animation frames, all run from the
// library's frame callback, in the order a browser gives them.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

function booted(script) {
  const page = createPage({ files: { 'index.js': script } });
  page.boot();
  return page;
}

test('timers run earliest first, then in the order they were set, before animation frames', function () {
  const page = booted(`
    var order = [];
    setTimeout(function () { order.push('t30'); }, 30);
    setTimeout(function () { order.push('t10a'); }, 10);
    setTimeout(function (a, b) { order.push('t10b:' + a + b); }, 10, 'x', 'y');
    setTimeout(function () { order.push('t0'); });
    requestAnimationFrame(function () { order.push('raf'); });
    setTimeout("order.push('string')", 0);
  `);
  page.run('order.push("booted")');
  page.frame(5);
  assert.deepStrictEqual(plain(page.run('order')), ['booted', 't0', 'string', 'raf']);
  page.frame(20);
  assert.deepStrictEqual(plain(page.run('order')).slice(4), ['t10a', 't10b:xy']);
  page.frame(20);
  assert.deepStrictEqual(plain(page.run('order')).slice(6), ['t30']);
});

test('intervals repeat until cleared, also from inside their own callback', function () {
  const page = booted(`
    var ticks = 0;
    var id = setInterval(function () { ticks++; if (ticks === 3) clearInterval(id); }, 10);
  `);
  for (let i = 0; i < 6; i++) page.frame(10);
  assert.strictEqual(page.run('ticks'), 3);
});

test('a timer set or cleared while timers run waits for, or misses, the next frame', function () {
  const page = booted(`
    var seen = [];
    var later;
    setTimeout(function () { seen.push('a'); setTimeout(function () { seen.push('nested'); }, 0); clearTimeout(later); }, 0);
    later = setTimeout(function () { seen.push('cleared'); }, 0);
  `);
  page.frame();
  assert.deepStrictEqual(plain(page.run('seen')), ['a']);
  page.frame();
  assert.deepStrictEqual(plain(page.run('seen')), ['a', 'nested']);
});

test('animation frames: one call per request, a shared timestamp, requests made during a frame wait', function () {
  const page = booted(`
    var stamps = [];
    var calls = 0;
    var second;
    function loop(t) { calls++; stamps.push(t); requestAnimationFrame(loop); }
    requestAnimationFrame(loop);
    requestAnimationFrame(function (t) { stamps.push(t); cancelAnimationFrame(second); });
    second = requestAnimationFrame(function () { stamps.push('cancelled by the one before'); });
  `);
  page.frame(16);
  const first = plain(page.run('stamps'));
  assert.strictEqual(first.length, 2);
  assert.strictEqual(first[0], first[1]);
  page.frame(16);
  page.frame(16);
  assert.strictEqual(page.run('calls'), 3);
  const stamps = plain(page.run('stamps'));
  assert.ok(stamps[3] > stamps[2] && stamps[2] > stamps[0], 'timestamps grow: ' + stamps);
  assert.throws(function () { page.run('requestAnimationFrame(5)'); }, /parameter 1 is not of type 'Function'/);
});

test('a throwing callback does not stop the others, and its exception still reaches the library', function () {
  const page = booted(`
    var ran = [];
    requestAnimationFrame(function () { ran.push(1); throw new Error('first'); });
    requestAnimationFrame(function () { ran.push(2); });
    requestAnimationFrame(function () { ran.push(3); throw new Error('third'); });
    requestAnimationFrame(function () { ran.push(4); });
  `);
  assert.throws(function () { page.frame(); }, /third/);
  assert.deepStrictEqual(plain(page.run('ran')), [1, 2, 3, 4]);
  page.frame();
  assert.deepStrictEqual(plain(page.run('ran')), [1, 2, 3, 4], 'no callback runs twice');
});

test('window.onerror and error listeners see uncaught exceptions; what they handle goes no further', function () {
  const page = booted(`
    var seen = [];
    window.onerror = function (message, file, line, column, error) {
      seen.push([message, file, line > 0, column > 0, error && error.message].join('|'));
      return error && error.message === 'handled by onerror';
    };
    addEventListener('error', function (e) {
      seen.push('listener ' + e.message + ' ' + (e instanceof ErrorEvent) + ' ' + (e.error && e.error.message));
      if (e.error && e.error.message === 'handled by a listener') e.preventDefault();
    });
    function thrower(text) { return function () { throw new Error(text); }; }
  `);
  page.run('requestAnimationFrame(thrower("handled by onerror")); requestAnimationFrame(thrower("handled by a listener"));');
  page.frame();
  assert.deepStrictEqual(plain(page.run('seen')), [
    'Uncaught Error: handled by onerror|index.js|true|true|handled by onerror',
    'listener Uncaught Error: handled by onerror true handled by onerror',
    'Uncaught Error: handled by a listener|index.js|true|true|handled by a listener',
    'listener Uncaught Error: handled by a listener true handled by a listener',
  ]);
  // Not handled: seen once, then on to the library, whose report it reaches.
  page.run('seen.length = 0; setTimeout(thrower("nobody"), 0);');
  assert.throws(function () { page.frame(); }, /nobody/);
  assert.strictEqual(plain(page.run('seen')).length, 2);
});

test('unhandled rejections fire unhandledrejection; those not handled reach the library', function () {
  const page = booted(`
    var seen = [];
    addEventListener('unhandledrejection', function (e) {
      seen.push([e instanceof PromiseRejectionEvent, e.promise instanceof Promise, String(e.reason)].join());
      if (e.reason === 'quiet') e.preventDefault();
    });
    window.onunhandledrejection = function (e) { seen.push('property ' + String(e.reason)); };
    var p = Promise.resolve();
  `);
  page.reject('p', '"quiet"');
  page.frame();
  assert.deepStrictEqual(plain(page.run('seen')), ['true,true,quiet', 'property quiet']);
  page.reject('p', 'new RangeError("loud")');
  assert.throws(function () { page.frame(); }, /RangeError: loud/);
  page.reject('p', '7');
  assert.throws(function () { page.frame(); }, /Uncaught \(in promise\) 7/);
  page.frame();
  assert.strictEqual(plain(page.run('seen')).length, 6, 'each rejection once');
});

test('performance.now counts microseconds of the monotonic clock from the start and never goes back', function () {
  const page = booted('var t0 = performance.now();');
  page.advance(250);
  assert.strictEqual(page.run('performance.now() - t0'), 250);
  page.advance(-100);
  assert.strictEqual(page.run('performance.now() - t0'), 250);
  page.advance(100.0126);
  assert.strictEqual(page.run('Math.round((performance.now() - t0) * 1e6)'), 250012000, 'cut to whole microseconds');
});

test('with a fixed clock, a loop that works until some time has passed ends, after the same turns on every run', function () {
  const game = `
    var turns = [], frames = [];
    function work() { var t0 = performance.now(), n = 0; while (performance.now() - t0 < 4) n++; turns.push(n); }
    requestAnimationFrame(function first(t) { frames.push(t); work(); requestAnimationFrame(function second(t) {
      frames.push(t);
      // Reads past the next frame's start push it on.
      for (var i = 0; i < 5000; i++) performance.now();
      setTimeout(function () { frames.push('timer ' + performance.now()); }, 1000 / 60);
      requestAnimationFrame(function third(t) { frames.push(t); requestAnimationFrame(function (t) { frames.push(t); }); });
    }); });
    work();
  `;
  const runs = [1, 2].map(function () {
    const page = createPage({ statement: "_file='index.js';_fixedFps=60;", files: { 'index.js': game } });
    page.boot();
    for (let i = 0; i < 4; i++) page.frame(i === 1 ? 500 : 1);
    return plain(page.run('[turns, frames]'));
  });
  assert.deepStrictEqual(runs[0], runs[1], 'the runs repeat');
  const [turns, frames] = runs[0];
  // Each read after the first moves the clock 5 us: 799 turns in 4 ms.
  assert.deepStrictEqual(turns, [799, 799], 'turns of the 4 ms loop at the boot and in frame 1');
  const step = 1000 / 60;
  // Frame 2's 5000 reads end past frame 3's start, which waits for them; the
  // timer set then for one frame's time runs in frame 3 all the same (its
  // callback reads first), and frame 4 is back on time.
  const pushed = 2 * step + 5000 * 0.005;
  assert.deepStrictEqual(frames, [step, 2 * step, 'timer ' + pushed, pushed, 4 * step]);
});

test('a surface of a new size resizes the page and fires resize before the frame callbacks', function () {
  const page = booted(`
    var sizes = [];
    addEventListener('resize', function () { sizes.push('resize ' + innerWidth + 'x' + innerHeight); });
    requestAnimationFrame(function () { sizes.push('frame ' + innerWidth); });
  `);
  page.resize(640, 480);
  page.frame();
  assert.deepStrictEqual(plain(page.run('sizes')), ['resize 640x480', 'frame 640']);
  page.frame();
  assert.strictEqual(page.run('sizes.length'), 2);
});

test('a start-up statement that sets _fixedFps makes each frame one step of the clock, whatever the wall clock does', function () {
  const cases = [
    // [statement, wall-clock advance per frame, the times wanted in frames 1 to 3]
    ["_file='index.js';_fixedFps=60;", 5, [1000 / 60, 2000 / 60, 50]],
    ["_file='index.js';_fixedFps=50;", 1000, [20, 40, 60]],
    ["_file='index.js';", 7, [7, 14, 21]],
    ["_file='index.js';_fixedFps=0;", 7, [7, 14, 21]],
    ["_file='index.js';_fixedFps='60';", 7, [7, 14, 21]],
  ];
  for (const [statement, advance, wanted] of cases) {
    const page = createPage({ statement: statement, files: { 'index.js': `
      var seen = [], timer = 0, bootNow = performance.now();
      function loop(t) { seen.push([t, performance.now()]); requestAnimationFrame(loop); }
      requestAnimationFrame(loop);
      setTimeout(function () { timer = performance.now(); }, 30);
    ` } });
    page.boot();
    for (let i = 0; i < 3; i++) page.frame(advance);
    assert.strictEqual(page.run('bootNow'), 0, statement + ': the boot runs at 0');
    const seen = plain(page.run('seen'));
    assert.deepStrictEqual(seen.map(function (s) { return s[0]; }), wanted, statement + ': animation frame times');
    const due = wanted.find(function (t) { return t >= 30; });
    // With a fixed clock, the timer's read in its frame moves the clock on.
    const fixed = /_fixedFps=\d/.test(statement) && !/_fixedFps=0/.test(statement);
    const nows = wanted.map(function (t) { return fixed && t === due ? t + 0.005 : t; });
    assert.deepStrictEqual(seen.map(function (s) { return s[1]; }), nows, statement + ': performance.now in the frames');
    assert.strictEqual(page.run('timer'), due === undefined ? 0 : due, statement + ': a 30 ms timer runs in the first frame at 30 ms or later');
  }
});

test('with a fixed clock Date follows the frames, not the wall clock; without one it is the wall clock', function () {
  const game = `
    var seen = [], bootDate = Date.now(), bootNew = new Date().getTime();
    function loop() {
      seen.push([Date.now() - bootDate, new Date().getTime() - bootDate]);
      if (seen.length < 3) requestAnimationFrame(loop);
    }
    requestAnimationFrame(loop);
    // (The test's wall clock stands still within a frame: only a fixed
    // clock can end this loop.)
    var spins = 0, t0 = Date.now();
    if (typeof _fixedFps === 'number') while (Date.now() - t0 < 2) spins++;
    var kept = [new Date(0).getTime(), new Date(2024, 0, 2).getFullYear(), Date.UTC(2000, 0), Date.parse('2000-01-01T00:00:00Z'),
      new Date() instanceof Date, Date.prototype.constructor === Date, typeof Date(), Object.getPrototypeOf(new Date()) === Date.prototype,
      (class Later extends Date {}).prototype instanceof Date, new (class Later extends Date {})(5).getTime(), Date.name, Date.length];
  `;
  const cases = [
    // [statement, wall-clock ms per frame, Date.now - boot in frames 1 to 3]
    ["_file='index.js';_fixedFps=60;", 1000, [16, 33, 50]],
    ["_file='index.js';_fixedFps=50;", 3, [20, 40, 60]],
    ["_file='index.js';", 7, [7, 14, 21]],
  ];
  for (const [statement, advance, wanted] of cases) {
    const page = createPage({ statement: statement, files: { 'index.js': game } });
    page.boot();
    for (let i = 0; i < 3; i++) page.frame(advance);
    const seen = plain(page.run('seen'));
    assert.deepStrictEqual(seen.map(function (s) { return s[0]; }), wanted, statement + ': Date.now in the frames');
    // (The test's wall clock is Date.now alone.)
    const fixed = /_fixedFps=\d/.test(statement);
    if (fixed) assert.deepStrictEqual(seen.map(function (s) { return s[1]; }), wanted, statement + ': new Date() agrees with Date.now');
    assert.deepStrictEqual(plain(page.run('kept')), [0, 2024, 946684800000, 946684800000, true, true, 'string', true, true, 5, 'Date', 7],
      statement + ': the rest of Date is as the engine has it');
    if (fixed) {
      // A game drawing through its own _GLDrawFrame does not move the
      // fixed clock: its Date is the wall clock.
      const raw = createPage({ statement: statement, files: { 'index.js': 'var dates = [Date.now()]; function _GLDrawFrame() { dates.push(Date.now()); }' } });
      raw.boot();
      for (let i = 0; i < 2; i++) raw.frame(advance);
      const dates = plain(raw.run('dates'));
      assert.deepStrictEqual([dates[1] - dates[0], dates[2] - dates[0]], [advance, 2 * advance], statement + ': Date.now of a game with its own frame function');
      // 5 us a read: a loop that waits for Date.now to move 2 ms ends.
      assert.ok(page.run('spins') >= 200 && page.run('spins') <= 800, statement + ': a wait on Date.now ends after ' + page.run('spins') + ' turns');
    }
  }
});

test('timers run earliest first, then in the order set, among thousands pending and cleared', function () {
  const page = booted(`
    var fired = [], ids = [], seed = 7;
    function random() { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed / 0x7fffffff; }
    for (var i = 0; i < 3000; i++) {
      (function (i) { ids.push(setTimeout(function () { fired.push(i); }, Math.floor(random() * 40))); })(i);
    }
    // Most are cleared (the heap is rebuilt without them), some twice.
    for (var i = 0; i < 3000; i++) if (i % 3 !== 0) clearTimeout(ids[i]);
    clearTimeout(ids[1]);
    var ticks = 0, interval = setInterval(function () { if (++ticks === 3) clearInterval(interval); }, 10);
    setTimeout(function () { setTimeout(function () { fired.push('set while running'); }, 0); }, 0);
  `);
  const delays = [];
  let seed = 7;
  const random = function () { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed / 0x7fffffff; };
  for (let i = 0; i < 3000; i++) delays.push(Math.floor(random() * 40));
  const wanted = [];
  for (let i = 0; i < 3000; i += 3) wanted.push(i);
  wanted.sort(function (a, b) { return delays[a] - delays[b] || a - b; });
  page.advance(100);
  page.frame(0);
  const fired = plain(page.run('fired'));
  assert.deepStrictEqual(fired, wanted, 'every live timer, by due time and then by the order set');
  page.frame(0);
  assert.strictEqual(page.run('fired[fired.length - 1]'), 'set while running', 'a timer set while timers run waits a frame');
  for (let i = 0; i < 4; i++) page.frame(10);
  assert.strictEqual(page.run('ticks'), 3, 'an interval runs until cleared');
});
