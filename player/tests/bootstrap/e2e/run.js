#!/usr/bin/env node
// The stock bootstrap on the real library in the desktop player: input
// reports, storage across runs, the frame loop, images and error reports,
// each checked on what the game logs.
//
// Environment: PLAYER (the player's launcher; default: the default build's),
// WORK (scratch folder). Prints one line per check and "N passed, N failed".
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');

const repo = path.resolve(__dirname, '..', '..', '..', '..');
const player = process.env.PLAYER || path.join(repo, 'build', 'default', 'player', 'vornix-player');
const work = path.resolve(process.env.WORK || fs.mkdtempSync(path.join(os.tmpdir(), 'vornix-bootstrap-')));
if (!fs.existsSync(player)) {
  console.log('FAILED: no player at ' + player + ' (build it, or set PLAYER)');
  process.exit(1);
}

// A small PNG of the given size (one colour, or the RGBA of each pixel in
// turn), made here.
function png(width, height, pixels) {
  const zlib = require('zlib');
  const crcTable = [];
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable.push(c >>> 0);
  }
  const crc = function (buf) { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = function (type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'ascii');
    data.copy(out, 8);
    out.writeUInt32BE(crc(Buffer.concat([Buffer.from(type, 'ascii'), data])), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; header[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) raw.set(pixels ? pixels.slice((y * width + x) * 4, (y * width + x) * 4 + 4) : [200, 100, 50, 255], y * (width * 4 + 1) + 1 + x * 4);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

function game(name, files) {
  const dir = path.join(work, name);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const file of Object.keys(files)) {
    if (files[file] === null) continue;
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    fs.writeFileSync(path.join(dir, file), files[file]);
  }
  return dir;
}

// Every run is under checked JNI; any warning of it fails the check.
const JNI_WARNING = /WARNING in native method|FATAL ERROR in native method|^WARNING: JNI/m;

function play(dir, args) {
  const result = spawnSync(player, [dir, '--no-screenshot', '--no-audio', '--size', '200x100'].concat(args), {
    encoding: 'utf8', timeout: 120000,
    env: Object.assign({}, process.env, { VORNIX_SYS_DIR: path.join(repo, 'player', 'sys'), JAVA_OPTS: '-Xcheck:jni' }),
  });
  const out = (result.stdout || '') + (result.stderr || '');
  if (JNI_WARNING.test(out)) throw new Error('the JVM warned about JNI use:\n' + out);
  return {
    status: result.status,
    out: out,
    game: out.split('\n').filter(function (l) { return l.indexOf('[game] ') === 0; }).map(function (l) { return l.slice(7); }),
    // Each error line ends with the frame it came in; the checks here name
    // the error alone.
    errors: out.split('\n').filter(function (l) { return l.indexOf('[error] ') === 0; })
      .map(function (l) { return l.slice(8).replace(/ \((boot|frame \d+)\)$/, ''); }),
  };
}

const checks = [];
function check(name, fn) { checks.push([name, fn]); }
function same(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  if (a !== e) throw new Error(what + ':\n  got      ' + a + '\n  expected ' + e);
}

check('touch reports become pointer, touch and mouse events; controllers become gamepads', function () {
  const dir = game('input', {
    'index.js': `
      var canvas = document.createElement('canvas');
      document.body.appendChild(canvas);
      canvas.getContext('webgl');
      ['pointerdown', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown', 'mouseup', 'click'].forEach(function (type) {
        canvas.addEventListener(type, function (e) {
          var t = e.changedTouches ? e.changedTouches[0] : e;
          console.log(type + ' ' + (e.changedTouches ? '#' + t.identifier + ' of ' + e.touches.length + ' ' : '') + t.clientX + ',' + t.clientY);
        });
      });
      addEventListener('gamepadconnected', function (e) { console.log('gamepadconnected ' + e.gamepad.index + ' ' + e.gamepad.mapping); });
      var reported = false;
      requestAnimationFrame(function poll() {
        var pad = navigator.getGamepads()[1];
        if (pad && pad.buttons[0].pressed && !reported) {
          reported = true;
          console.log('pad 1: A ' + pad.buttons[0].value + ', right trigger ' + pad.buttons[7].value + ', left x ' + pad.axes[0]);
        }
        requestAnimationFrame(poll);
      });
    `,
  });
  fs.writeFileSync(path.join(dir, 'input.txt'), [
    '2 tap 0 10.7 20.2',
    '3 down 0 50 60',
    '4 move 0 55 66',
    '4 down 1 150 80',
    '5 touch 1 151 81',
    '6 up 1 151 81',
    '6 up 0 55 66',
    '7 pad 1 press 0',
    '7 pad 1 axis 0 -0.5 5 0.75',
  ].join('\n') + '\n');
  const run = play(dir, ['--frames', '10', '--input', path.join(dir, 'input.txt')]);
  same(run.errors, [], 'script errors');
  same(run.game, [
    'pointerdown 10,20', 'touchstart #0 of 1 10,20', 'mousedown 10,20',
    'pointerup 10,20', 'touchend #0 of 0 10,20', 'mouseup 10,20', 'click 10,20',
    'pointerdown 50,60', 'touchstart #1 of 1 50,60', 'mousedown 50,60',
    'touchmove #1 of 1 55,66',
    'pointerdown 150,80', 'touchstart #2 of 2 150,80',
    'touchmove #2 of 2 151,81',
    'pointerup 151,81', 'touchend #2 of 1 151,81',
    'pointerup 55,66', 'touchend #1 of 0 55,66', 'mouseup 55,66', 'click 55,66',
    'gamepadconnected 1 standard',
    'pad 1: A 1, right trigger 0.75, left x -0.5',
  ], 'events');
});

check('localStorage keeps strings and its key list across runs of the host store', function () {
  const storage = path.join(work, 'storage');
  fs.rmSync(storage, { recursive: true, force: true });
  const dir = game('storage', {
    'index.js': `
      var runs = Number(localStorage.getItem('runs')) + 1;
      localStorage.setItem('runs', runs);
      if (runs === 1) { localStorage.best = 42; localStorage.setItem('name', 'Ann'); localStorage.setItem('gone', 'x'); localStorage.removeItem('gone'); }
      var keys = [];
      for (var i = 0; i < localStorage.length; i++) keys.push(localStorage.key(i));
      console.log('run ' + runs + ': ' + keys.join(',') + ' best=' + typeof localStorage.getItem('best') + ' ' + localStorage.best +
        ' missing=' + localStorage.getItem('missing') + ' gone=' + localStorage.getItem('gone'));
      if (runs === 2) { localStorage.clear(); console.log('cleared: ' + localStorage.length + ' ' + localStorage.getItem('name')); }
    `,
  });
  const first = play(dir, ['--frames', '1', '--storage', storage]);
  const second = play(dir, ['--frames', '1', '--storage', storage]);
  const third = play(dir, ['--frames', '1', '--storage', storage]);
  same(first.game.concat(second.game, third.game), [
    'run 1: runs,best,name best=string 42 missing=null gone=null',
    'run 2: runs,best,name best=string 42 missing=null gone=null',
    'cleared: 0 null',
    'run 1: runs,best,name best=string 42 missing=null gone=null',
  ], 'storage: the third run starts afresh after the clear');
});

check('localStorage: a thousand keys over runs, each write as cheap as the first, and a quota given by --storage-quota', function () {
  const storage = path.join(work, 'storage-many');
  fs.rmSync(storage, { recursive: true, force: true });
  const dir = game('storage-many', {
    'index.js': `
      var start = localStorage.length;
      for (var i = 0; i < 500; i++) localStorage.setItem('k' + (start + i), 'v' + i);
      var seen = new Set(); for (var i = 0; i < localStorage.length; i++) seen.add(localStorage.key(i));
      var full = '';
      try { localStorage.setItem('big', 'x'.repeat(20000)); } catch (e) { full = e.name; }
      console.log(start + ' -> ' + localStorage.length + ' distinct ' + seen.size + ' last ' + localStorage.getItem('k' + (start + 499)) + ' ' + full);
    `,
  });
  const quota = ['--frames', '1', '--storage', storage, '--storage-quota', '40000'];
  const runs = [play(dir, quota), play(dir, quota)];
  same(runs[0].game.concat(runs[1].game), ['0 -> 500 distinct 500 last v499 QuotaExceededError', '500 -> 1000 distinct 1000 last v499 QuotaExceededError'], 'keys across runs');
});

check('IndexedDB keeps a save in the host store: a later run reads it back', function () {
  const storage = path.join(work, 'storage-idb');
  fs.rmSync(storage, { recursive: true, force: true });
  const dir = game('storage-idb', {
    'index.js': `
      var request = indexedDB.open('saves', 1);
      request.onupgradeneeded = function () { request.result.createObjectStore('slots'); };
      request.onsuccess = function () {
        var db = request.result;
        var read = db.transaction('slots').objectStore('slots').get('slot1');
        read.onsuccess = function () {
          var save = read.result;
          console.log(save ? 'found level ' + save.level + ' bytes ' + save.data.length + ' sum ' + save.data.reduce(function (a, b) { return a + b; }, 0) : 'no save');
          if (save) return;
          var data = new Uint8Array(100000); for (var i = 0; i < data.length; i++) data[i] = i & 7;
          var tx = db.transaction('slots', 'readwrite');
          tx.objectStore('slots').put({ level: 4, data: data }, 'slot1');
          tx.oncomplete = function () { console.log('saved'); };
        };
      };
    `,
  });
  const runs = [play(dir, ['--frames', '12', '--storage', storage]), play(dir, ['--frames', '12', '--storage', storage])];
  same(runs[0].errors.concat(runs[1].errors), [], 'script errors');
  same(runs[0].game.concat(runs[1].game), ['no save', 'saved', 'found level 4 bytes 100000 sum 350000'], 'the save across runs');
});

// Encoded images of 4x3 (JPEG, written by the JDK's ImageIO), 2x2 (GIF) and
// 1x1 (lossless WebP, transparent); all but the WebP one colour, (200, 100, 50).
const JPEG_4X3 = '/9j/4AAQSkZJRgABAgAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAARCAADAAQDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwCOiiivmj7A/9k=';
const GIF_2X2 = 'R0lGODlhAgACAIAAAMhkMgAAACwAAAAAAgACAAACAoRRADs=';
const WEBP_1X1 = 'UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==';

check('images from data: and object URLs in JPEG, GIF and WebP are decoded; an SVG one fails with a warning', function () {
  const dir = game('encoded-images', {
    'index.js': `
      var results = [], sources = [
        ['jpeg', 'data:image/jpeg;base64,${JPEG_4X3}'], ['gif', 'data:image/gif;base64,${GIF_2X2}'],
        ['webp', URL.createObjectURL(new Blob([Uint8Array.from(atob('${WEBP_1X1}'), function (c) { return c.charCodeAt(0); })], { type: 'image/webp' }))],
        ['svg', 'data:image/svg+xml,' + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>')],
      ];
      var ctx = document.createElement('canvas').getContext('2d');
      sources.forEach(function (s) {
        var img = new Image();
        img.onload = function () {
          ctx.clearRect(0, 0, 8, 8); ctx.drawImage(img, 0, 0);
          var p = ctx.getImageData(0, 0, 1, 1).data;
          results.push(s[0] + ' ' + img.naturalWidth + 'x' + img.naturalHeight + ' ' + (Math.abs(p[0] - 200) < 6 && Math.abs(p[1] - 100) < 6 && Math.abs(p[2] - 50) < 6 ? 'coloured' : 'alpha ' + p[3]));
        };
        img.onerror = function () { results.push(s[0] + ' error'); };
        img.src = s[1];
      });
      var frames = 0; requestAnimationFrame(function f() { if (++frames === 4) console.log(results.sort().join(', ')); else requestAnimationFrame(f); });
    `,
  });
  const run = play(dir, ['--frames', '6']);
  same(run.errors, [], 'script errors');
  same(run.game, ['gif 2x2 coloured, jpeg 4x3 coloured, svg error, webp 1x1 alpha 0'], 'decoded images');
  if (!/SVG images are not drawn/.test(run.out)) throw new Error('no warning for the SVG image:\n' + run.out);
});

check('timers, tasks and animation frames run in order from the frames, and errors name the game file and line', function () {
  const dir = game('loop', {
    'index.js': [
      'var log = [];',
      'setTimeout(function () { log.push("timeout"); }, 0);',
      'requestAnimationFrame(function (t) { log.push("frame " + (typeof t)); });',
      'requestAnimationFrame(function () { throw new Error("from a frame"); });',
      'requestAnimationFrame(function () { log.push("after the throw"); });',
      'Promise.resolve().then(function () { log.push("microtask"); });',
      'var img = new Image();',
      'img.onload = function () { log.push("image " + img.naturalWidth + "x" + img.naturalHeight); };',
      'img.src = "pics/dot.png";',
      'var missing = new Image();',
      'missing.onerror = function () { log.push("missing image"); };',
      'missing.src = "pics/none.png";',
      'var frames = 0;',
      'requestAnimationFrame(function count() { if (++frames === 3) console.log(log.join(", ")); requestAnimationFrame(count); });',
    ].join('\n'),
  });
  fs.mkdirSync(path.join(dir, 'pics'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'pics', 'dot.png'), png(3, 2));
  const run = play(dir, ['--frames', '5']);
  same(run.game, ['microtask, timeout, image 3x2, missing image, frame number, after the throw'], 'order');
  same(run.errors.length, 1, 'one error report');
  if (run.errors[0].indexOf('index.js:4:') !== 0 || run.errors[0].indexOf('from a frame') < 0) throw new Error('error report: ' + run.errors[0]);
});

check('module scripts: errors reach the page and the report with the module file and line; a missing module fires error', function () {
  const dir = game('module-errors', {
    'index.html': [
      '<!doctype html>',
      '<script type="module" src="/assets/a.js"></script>',
      '<script type="module" src="/assets/syntax.js"></script>',
      '<script type="module" src="/assets/missing.js" onerror="console.log(\'error event\')"></script>',
      '<script type="module">',
      'window.addEventListener("error", function (e) { console.log("window error: " + e.message + " @ " + e.filename + ":" + e.lineno); });',
      '</script>',
      '<script type="module">',
      '',
      '  throw new TypeError("inline");',
      '</script>',
    ].join('\n'),
    'index.js': '// the page is index.html\n',
    'assets/a.js': 'export const a = 1;\nfunction f() {\n  null.x;\n}\nf();\n',
    'assets/syntax.js': 'let x = 1;\nlet x = 2;\n',
  });
  const run = play(dir, ['--frames', '3']);
  same(run.game, [
    'window error: Uncaught SyntaxError: Identifier \'x\' has already been declared @ assets/syntax.js:2',
    'error event',
    'window error: Uncaught TypeError: Cannot read properties of null (reading \'x\') @ assets/a.js:3',
    'window error: Uncaught TypeError: inline @ index.html:10',
  ], 'what the page saw');
  same(run.errors.filter(function (l) { return /^\S+:\d+: /.test(l); }), [
    'assets/syntax.js:2: SyntaxError: Identifier \'x\' has already been declared',
    'assets/a.js:3: TypeError: Cannot read properties of null (reading \'x\')',
    'index.html:10: TypeError: inline',
  ], 'reports');
  if (run.out.indexOf('Failed to load module script: no asset for http://localhost/assets/missing.js') < 0) throw new Error('no word of the missing module:\n' + run.out);
});

for (const [version, Context] of [['webgl', 'WebGLRenderingContext'], ['webgl2', 'WebGL2RenderingContext']]) check('random ' + Context + ' calls never crash the player and throw only the TypeErrors WebGL throws', function () {
  const dir = game('random-' + version, {
    'index.js': `
      var gl = document.createElement('canvas').getContext('${version}');
      var seed = 0;
      function random() { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed / 0x7fffffff; }
      var objects = [gl.createBuffer(), gl.createTexture(), gl.createFramebuffer(), gl.createRenderbuffer(), gl.createProgram(),
        gl.createShader(gl.VERTEX_SHADER), gl.createShader(gl.FRAGMENT_SHADER)];
      var enums = Object.keys(${Context}).map(function (k) { return ${Context}[k]; });
      function value() {
        var r = random();
        if (r < 0.3) return enums[Math.floor(random() * enums.length)];
        if (r < 0.45) return Math.floor(random() * 300) - 20;
        if (r < 0.55) return objects[Math.floor(random() * objects.length)];
        if (r < 0.6) return null;
        if (r < 0.65) return new Float32Array(Math.floor(random() * 40));
        if (r < 0.7) return new Uint8Array(Math.floor(random() * 300));
        if (r < 0.73) return new Uint16Array(Math.floor(random() * 40));
        if (r < 0.76) return [1, 2, 3, 4];
        if (r < 0.8) return random() * 2;
        if (r < 0.83) return 'precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }';
        if (r < 0.86) return 'attribute vec4 p; void main() { gl_Position = p; }';
        if (r < 0.9) return 1e9;
        return undefined;
      }
      var methods = Object.getOwnPropertyNames(${Context}.prototype).filter(function (k) {
        var d = Object.getOwnPropertyDescriptor(${Context}.prototype, k);
        return typeof d.value === 'function' && k[0] !== '_' && k !== 'constructor';
      });
      var odd = [];
      for (var round = 1; round <= 3; round++) {
        seed = round;
        for (var i = 0; i < 15000; i++) {
          var m = methods[Math.floor(random() * methods.length)];
          var n = random() < 0.8 ? gl[m].length + (m === 'texImage2D' && random() < 0.5 ? 6 : 0) : Math.floor(random() * 10);
          var args = [];
          for (var j = 0; j < n; j++) args.push(value());
          try {
            var result = gl[m].apply(gl, args);
            if (result instanceof WebGLObject) objects.push(result);
          } catch (e) {
            if (!(e instanceof TypeError) || !/^(Failed to execute|Illegal)/.test(e.message)) odd.push(m + ': ' + e);
          }
          if (objects.length > 60) objects.splice(7, 20);
        }
      }
      console.log('random calls done; unexpected exceptions: ' + (odd.length ? odd.slice(0, 5).join(' | ') : 'none'));
    `,
  });
  const run = play(dir, ['--frames', '2']);
  same(run.errors, [], 'script errors');
  // The wrong calls tell the console why, each as a WebGL error line, and
  // stop after Chromium's number with its line saying so.
  const told = run.game.slice(0, -1);
  same(told.filter(function (l) { return !/^warning: (WebGL: [A-Z_]+: \w+: |\[\.WebGL-0x[0-9a-f]+\] GL_[A-Z_]+: gl\w+: |GL_[A-Z_]+ : gl\w+: )/.test(l); }),
    ['warning: WebGL: too many errors, no more errors will be reported to the console for this context. (index.js:37)'], 'console lines other than errors');
  same(told.length, 257, 'console lines of the context');
  same(run.game.slice(-1), ['random calls done; unexpected exceptions: none'], 'outcome (status ' + run.status + ')');
  same(run.status, 0, 'player status');
});

// WebGL 2 on the player's OpenGL ES 3 context, read back from GL: each case
// draws (or captures) and prints what it read; on an OpenGL ES 2.0 context
// (--gles2) getContext('webgl2') answers null and WebGL 1 still draws.
const WEBGL2_PROGRAM = `
  function program(vs, fs, varyings) {
    function shader(type, source) {
      var s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(s));
      return s;
    }
    var p = gl.createProgram();
    gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
    gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs));
    if (varyings) gl.transformFeedbackVaryings(p, varyings, gl.INTERLEAVED_ATTRIBS);
    gl.linkProgram(p);
    if (!gl.getProgramParameter(p, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(p));
    gl.useProgram(p);
    return p;
  }
  function quad(location) {
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(location);
    gl.vertexAttribPointer(location, 2, gl.FLOAT, false, 0, 0);
  }
  function pixel(x, y) { var p = new Uint8Array(4); gl.readPixels(x, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p); return Array.from(p).join(','); }
  var FLAT_FS = '#version 300 es\\nprecision mediump float;\\nin vec4 color;\\nout vec4 outColor;\\nvoid main() { outColor = color; }';
`;
const WEBGL2_CASES = [
  ['a vertex array with an instanced attribute draws two quads in the colour of a uniform block', `
    program('#version 300 es\\nlayout(location = 0) in vec2 p;\\nlayout(location = 1) in vec2 offset;\\n' +
      'void main() { gl_Position = vec4(p * 0.25 + offset, 0.0, 1.0); }',
      '#version 300 es\\nprecision mediump float;\\nlayout(std140) uniform Colors { vec4 fill; vec4 unused; };\\nout vec4 outColor;\\n' +
      'void main() { outColor = fill; }');
    var vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    quad(0);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, 0.5]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 0, 0);
    gl.vertexAttribDivisor(1, 1);
    gl.bindVertexArray(null);
    var ubo = gl.createBuffer();
    gl.bindBufferBase(gl.UNIFORM_BUFFER, 2, ubo);
    gl.bufferData(gl.UNIFORM_BUFFER, new Float32Array([0, 1, 0, 1, 1, 1, 1, 1]), gl.STATIC_DRAW);
    gl.uniformBlockBinding(gl.getParameter(gl.CURRENT_PROGRAM), 0, 2);
    gl.clearColor(1, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.bindVertexArray(vao);
    gl.drawArraysInstanced(gl.TRIANGLE_STRIP, 0, 4, 2);
    console.log([pixel(50, 25), pixel(150, 75), pixel(50, 75), pixel(150, 25)].join(' ') + ' error ' + gl.getError());
  `, '0,255,0,255 0,255,0,255 255,0,0,255 255,0,0,255 error 0'],
  ['drawBuffers writes two colour attachments at once, read back through readBuffer', `
    program('#version 300 es\\nin vec2 p;\\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }',
      '#version 300 es\\nprecision mediump float;\\nlayout(location = 0) out vec4 first;\\nlayout(location = 1) out vec4 second;\\n' +
      'void main() { first = vec4(1.0, 0.0, 0.0, 1.0); second = vec4(0.0, 0.0, 1.0, 1.0); }');
    quad(0);
    var fb = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    for (var i = 0; i < 2; i++) {
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0 + i, gl.TEXTURE_2D, t, 0);
    }
    gl.drawBuffers([gl.COLOR_ATTACHMENT0, gl.COLOR_ATTACHMENT1]);
    gl.viewport(0, 0, 4, 4);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    var first = pixel(1, 1);
    gl.readBuffer(gl.COLOR_ATTACHMENT1);
    console.log(gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE, first, pixel(2, 2), 'error ' + gl.getError());
  `, 'true 255,0,0,255 0,0,255,255 error 0'],
  ['a 3D texture is sampled at its second slice', `
    program('#version 300 es\\nin vec2 p;\\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }',
      '#version 300 es\\nprecision mediump float;\\nprecision mediump sampler3D;\\nuniform sampler3D volume;\\nout vec4 outColor;\\n' +
      'void main() { outColor = texture(volume, vec3(0.5, 0.5, 0.75)); }');
    quad(0);
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_3D, t);
    gl.texParameteri(gl.TEXTURE_3D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_3D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    var texels = new Uint8Array(2 * 2 * 2 * 4);
    for (var i = 0; i < 4; i++) { texels.set([255, 255, 0, 255], i * 4); texels.set([0, 128, 255, 255], 16 + i * 4); }
    gl.texImage3D(gl.TEXTURE_3D, 0, gl.RGBA8, 2, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    console.log(pixel(100, 50) + ' error ' + gl.getError());
  `, '0,128,255,255 error 0'],
  ['transform feedback captures what the vertex shader wrote, read back with getBufferSubData', `
    program('#version 300 es\\nin float x;\\nout float doubled;\\nvoid main() { doubled = x * 2.0 + 1.0; gl_Position = vec4(0.0); }',
      '#version 300 es\\nprecision mediump float;\\nout vec4 outColor;\\nvoid main() { outColor = vec4(1.0); }', ['doubled']);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([1, 2, 3, 4]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 1, gl.FLOAT, false, 0, 0);
    var out = gl.createBuffer();
    gl.bindBuffer(gl.TRANSFORM_FEEDBACK_BUFFER, out);
    gl.bufferData(gl.TRANSFORM_FEEDBACK_BUFFER, 16, gl.STATIC_READ);
    var feedback = gl.createTransformFeedback();
    gl.bindTransformFeedback(gl.TRANSFORM_FEEDBACK, feedback);
    gl.bindBufferBase(gl.TRANSFORM_FEEDBACK_BUFFER, 0, out);
    gl.enable(gl.RASTERIZER_DISCARD);
    gl.beginTransformFeedback(gl.POINTS);
    gl.drawArrays(gl.POINTS, 0, 4);
    gl.endTransformFeedback();
    gl.disable(gl.RASTERIZER_DISCARD);
    gl.bindTransformFeedback(gl.TRANSFORM_FEEDBACK, null);
    var result = new Float32Array(4);
    gl.getBufferSubData(gl.TRANSFORM_FEEDBACK_BUFFER, 0, result);
    console.log(Array.from(result).join(',') + ' error ' + gl.getError());
  `, '3,5,7,9 error 0'],
  ['contexts take turns on GL: a second WebGL 2 context with rasterizer discard and a sampler, and a WebGL 1 one, leave the first drawing', `
    var second = document.createElement('canvas');
    second.width = 8; second.height = 8;
    var gl2 = second.getContext('webgl2');
    gl2.clearColor(0, 0, 1, 1);
    gl2.clear(gl2.COLOR_BUFFER_BIT);
    gl2.enable(gl2.RASTERIZER_DISCARD);
    var sampler = gl2.createSampler();
    gl2.samplerParameteri(sampler, gl2.TEXTURE_MIN_FILTER, gl2.LINEAR_MIPMAP_LINEAR);
    gl2.bindSampler(0, sampler);
    var gl1 = document.createElement('canvas').getContext('webgl');
    gl1.clearColor(1, 1, 0, 1);
    gl1.clear(gl1.COLOR_BUFFER_BIT);
    program('#version 300 es\\nin vec2 p;\\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }',
      '#version 300 es\\nprecision mediump float;\\nuniform sampler2D t;\\nout vec4 outColor;\\nvoid main() { outColor = texture(t, vec2(0.5)); }');
    quad(0);
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([0, 255, 0, 255]));
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    var own = pixel(100, 50);
    var p2 = new Uint8Array(4), p1 = new Uint8Array(4);
    gl2.readPixels(4, 4, 1, 1, gl2.RGBA, gl2.UNSIGNED_BYTE, p2);
    gl1.readPixels(0, 0, 1, 1, gl1.RGBA, gl1.UNSIGNED_BYTE, p1);
    console.log(own, Array.from(p2).join(','), Array.from(p1).join(','), gl2.isEnabled(gl2.RASTERIZER_DISCARD), 'errors ' + gl.getError() + gl2.getError() + gl1.getError());
  `, '0,255,0,255 0,0,255,255 255,255,0,255 true errors 000'],
  ['an image the context premultiplies by drawing is drawn without the sampler the script bound', `
    var source = document.createElement('canvas');
    source.width = 2; source.height = 2;
    var g = source.getContext('webgl2');
    g.clearColor(1, 0, 0, 1);
    g.clear(g.COLOR_BUFFER_BIT);
    var sampler = gl.createSampler();
    gl.samplerParameteri(sampler, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindSampler(0, sampler);
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.bindSampler(0, null);
    var fb = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
    console.log(pixel(1, 1) + ' error ' + gl.getError());
  `, '255,0,0,255 error 0'],
  ['readPixels writes into a pixel pack buffer at an offset; texImage2D and texSubImage2D read from an unpack buffer at an offset', `
    gl.clearColor(0, 1, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    var pack = gl.createBuffer();
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, pack);
    gl.bufferData(gl.PIXEL_PACK_BUFFER, 16, gl.STREAM_READ);
    gl.readPixels(10, 10, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 8);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    var got = new Uint8Array(16);
    gl.bindBuffer(gl.COPY_READ_BUFFER, pack);
    gl.getBufferSubData(gl.COPY_READ_BUFFER, 0, got);
    var unpack = gl.createBuffer();
    gl.bindBuffer(gl.PIXEL_UNPACK_BUFFER, unpack);
    gl.bufferData(gl.PIXEL_UNPACK_BUFFER, new Uint8Array([9, 9, 9, 9, 255, 0, 255, 255]), gl.STATIC_DRAW);
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, 4);
    var part = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, part);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 2, 1);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 4);
    gl.bindBuffer(gl.PIXEL_UNPACK_BUFFER, null);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
    var whole = pixel(0, 0);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, part, 0);
    console.log(Array.from(got).join(','), whole, pixel(0, 0), pixel(1, 0), 'error ' + gl.getError());
  `, '0,0,0,0,0,0,0,0,0,255,0,255,0,0,0,0 255,0,255,255 0,0,0,0 255,0,255,255 error 0'],
  ['a lost WebGL 2 context answers as lost', `
    var lost = document.createElement('canvas').getContext('webgl2');
    lost.getExtension('WEBGL_lose_context').loseContext();
    console.log(lost.isContextLost(), lost.createVertexArray(), lost.clientWaitSync(null, 0, 0) === lost.WAIT_FAILED,
      lost.getFragDataLocation(null, 'o'), lost.getError() === lost.CONTEXT_LOST_WEBGL, lost.getError(), gl.isContextLost());
  `, 'true null true -1 true 0 false'],
];

check('WebGL 2 draws on OpenGL ES 3: instancing, vertex arrays, uniform blocks, draw buffers, 3D textures, transform feedback, several contexts, loss', function () {
  const files = { 'index.js': `
    var canvas = document.createElement('canvas');
    canvas.width = 200; canvas.height = 100;
    var gl = canvas.getContext('webgl2');
    console.log(String(gl) + ' ' + (gl instanceof WebGLRenderingContext));
    ${WEBGL2_PROGRAM}
    var cases = [${WEBGL2_CASES.map(function (c) { return 'function () {' + c[1] + '}'; }).join(',\n')}];
    cases.forEach(function (run, i) {
      try { run(); } catch (e) { console.log('case ' + i + ': ' + e); }
      gl.useProgram(null);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      gl.viewport(0, 0, 200, 100);
      gl.bindVertexArray(null);
      for (var a = 0; a < 4; a++) { gl.disableVertexAttribArray(a); gl.vertexAttribDivisor(a, 0); }
    });
  ` };
  const run = play(game('webgl2', files), ['--frames', '1']);
  same(run.errors, [], 'script errors');
  same(run.game, ['[object WebGL2RenderingContext] false'].concat(WEBGL2_CASES.map(function (c) { return c[2]; })),
    WEBGL2_CASES.map(function (c, i) { return i + ': ' + c[0]; }).join('; '));
});

// The WebGL 1 paths that differ on OpenGL ES 3 (a flipped upload drawn
// through the context's own program, a second context taking GL, a shader
// marked '#version 300 es') run on both GLs without an error.
check("on an OpenGL ES 2.0 context (--gles2) getContext('webgl2') answers null and WebGL 1 draws", function () {
  const dir = game('webgl2-on-gles2', { 'index.js': `
    var canvas = document.createElement('canvas');
    var second = document.createElement('canvas');
    var gl = second.getContext('webgl');
    var other = document.createElement('canvas').getContext('webgl');
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, { width: 1, height: 2, data: new Uint8Array([0, 0, 255, 255, 255, 0, 0, 255]) });
    other.clearColor(1, 1, 1, 1);
    other.clear(other.COLOR_BUFFER_BIT);
    gl.clearColor(0, 1, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    var p = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);
    var s = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(s, '#version 300 es\\nin vec4 q; void main() { gl_Position = q; }');
    gl.compileShader(s);
    console.log(canvas.getContext('webgl2') + ' ' + typeof WebGL2RenderingContext + ' ' + Array.from(p).join(',') + ' ' +
      gl.getShaderParameter(s, gl.COMPILE_STATUS) + ' ' + gl.getError() + other.getError());
  ` });
  for (const [args, expected] of [[['--gles2'], 'null function 0,255,0,255 false 00'], [[], '[object WebGL2RenderingContext] function 0,255,0,255 false 00']]) {
    const run = play(dir, ['--frames', '1'].concat(args));
    same(run.errors, [], 'script errors ' + args.join(' '));
    same(run.game, [expected], args.length ? 'on OpenGL ES 2.0' : 'on OpenGL ES 3');
  }
});

// 2D contexts draw on the GPU here (the unit tests' fake GL leaves them in
// memory): several at once, each keeping its own pixels in the order drawn,
// across frames, resizes, GPU copies and texImage2D. Each case logs what it
// reads; rectangles on whole pixels have exact colours.
check('2D canvases on the GPU keep their own pixels in order, across frames, and give them to getImageData, drawImage, patterns and texImage2D', function () {
  const dir = game('canvas2d-gpu', {
    'index.js': `
      function make(w, h) { var c = document.createElement('canvas'); c.width = w; c.height = h; return c.getContext('2d'); }
      function at(ctx, x, y) { return Array.from(ctx.getImageData(x, y, 1, 1).data).join(','); }
      var a = make(8, 4), b = make(8, 4);
      document.body.appendChild(a.canvas);
      console.log('gpu ' + !!a._gpu + ', read often ' + !!document.createElement('canvas').getContext('2d', { willReadFrequently: true })._gpu);
      // Draws on one, then the other, then the first again.
      a.fillStyle = '#f00'; a.fillRect(0, 0, 4, 4);
      b.fillStyle = '#00f'; b.fillRect(0, 0, 8, 4);
      a.fillStyle = '#0f0'; a.fillRect(4, 0, 4, 4);
      console.log('interleaved ' + at(a, 1, 1) + ' ' + at(a, 6, 1) + ' ' + at(b, 1, 1));
      // A copy of a drawn into b, then a changed: b keeps the copy.
      b.drawImage(a.canvas, 2, 0);
      a.fillStyle = '#fff'; a.fillRect(0, 0, 8, 4);
      console.log('copied ' + at(b, 1, 1) + ' ' + at(b, 3, 1) + ' ' + at(b, 7, 1));
      // A pattern of b, a clip and destination-out on a third canvas.
      var c = make(8, 4);
      c.fillStyle = c.createPattern(b.canvas, 'repeat'); c.fillRect(0, 0, 8, 4);
      c.save(); c.beginPath(); c.rect(0, 0, 4, 4); c.clip();
      c.globalCompositeOperation = 'destination-out'; c.fillStyle = 'rgba(0, 0, 0, 0.5)'; c.fillRect(0, 0, 8, 4);
      c.restore();
      console.log('pattern ' + at(c, 1, 1) + ' ' + at(c, 7, 1));
      // Straight and premultiplied texImage2D against getImageData.
      var d = make(2, 1);
      d.fillStyle = 'rgba(200, 100, 50, 0.5)'; d.fillRect(0, 0, 1, 1);
      var gl = make.call(null, 1, 1) && document.createElement('canvas').getContext('webgl');
      var framebuffer = gl.createFramebuffer();
      [false, true].forEach(function (premultiply) {
        var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiply);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, d.canvas);
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, t, 0);
        var px = new Uint8Array(8); gl.readPixels(0, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        console.log('texture ' + (premultiply ? 'premultiplied ' : 'straight ') + Array.from(px).join(',') + ' (getImageData ' + at(d, 0, 0) + ')');
      });
      // texSubImage2D of a 2D canvas at an offset, over what the texture held.
      var e = make(2, 1);
      e.fillStyle = '#f00'; e.fillRect(0, 0, 1, 1); e.fillStyle = '#00f'; e.fillRect(1, 0, 1, 1);
      var sub = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, sub);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(32).fill(40));
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, e.canvas);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, sub, 0);
      var row = new Uint8Array(16); gl.readPixels(0, 1, 4, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
      console.log('texture part ' + Array.from(row).join(','));
      var frames = 0;
      function frame() {
        frames++;
        if (frames === 1) { a.fillStyle = '#f0f'; a.fillRect(0, 0, 2, 2); }
        if (frames === 3) {
          console.log('after frames ' + at(a, 0, 0) + ' ' + at(a, 3, 3));
          a.canvas.width = 6;
          console.log('resized ' + a.canvas.width + ' ' + at(a, 0, 0));
          a.fillStyle = '#0ff'; a.fillRect(5, 0, 1, 1);
          console.log('after resize ' + at(a, 5, 0) + ' ' + at(a, 4, 0));
        }
        requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    `,
  });
  const run = play(dir, ['--frames', '5']);
  same(run.errors, [], 'script errors');
  same(run.game, [
    'gpu true, read often false',
    'interleaved 255,0,0,255 0,255,0,255 0,0,255,255',
    'copied 0,0,255,255 255,0,0,255 0,255,0,255',
    'pattern 0,0,255,127 0,255,0,255',
    'texture straight 199,100,50,128,0,0,0,0 (getImageData 199,100,50,128)',
    'texture premultiplied 100,50,25,128,0,0,0,0 (getImageData 199,100,50,128)',
    'texture part 40,40,40,40,255,0,0,255,0,0,255,255,40,40,40,40',
    'after frames 255,0,255,255 255,255,255,255',
    'resized 6 0,0,0,0',
    'after resize 0,255,255,255 0,0,0,0',
  ], 'what the game read');
});

// An engine's text object draws a small canvas again and uploads it at each
// change: a 2D canvas on the GPU that was uploaded goes on in memory once its
// picture starts over (cleared whole without a clip, resized), keeping its
// state, and gives the same texels; a partial clear or one under a clip
// leaves it where it is. A texture uploaded again from a canvas of its size
// holds the new picture alone (blending on in the page's context), and one
// of another format (RGB) is made RGBA.
check('2D canvases uploaded as textures go on in memory once their picture starts over, with the same texels and state', function () {
  const dir = game('canvas2d-uploads', {
    'index.js': `
      function make(w, h) { var c = document.createElement('canvas'); c.width = w; c.height = h; return c.getContext('2d'); }
      function at(ctx, x, y) { return Array.from(ctx.getImageData(x, y, 1, 1).data).join(','); }
      var gl = document.createElement('canvas').getContext('webgl');
      var framebuffer = gl.createFramebuffer();
      function texels(canvas, premultiply, texture) {
        texture = texture || gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiply);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, canvas);
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        var px = new Uint8Array(canvas.width * 4);
        gl.readPixels(0, 0, canvas.width, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        return Array.from(px).join(',') + (gl.getError() ? ' error' : '');
      }
      function where(ctx) { return ctx._gpu ? 'gpu' : 'memory'; }
      // Uploaded, then cleared whole under a transform: in memory, with the
      // transform and styles kept.
      var a = make(3, 1);
      a.fillStyle = '#f00'; a.fillRect(0, 0, 3, 1);
      console.log('a ' + where(a) + ' ' + texels(a.canvas, false));
      a.translate(1, 0); a.fillStyle = 'rgba(200, 100, 50, 0.5)';
      a.clearRect(0, 0, 2, 1);
      console.log('a partly cleared ' + where(a) + ' ' + at(a, 0, 0) + ' ' + at(a, 1, 0));
      a.clearRect(-1, 0, 3, 1);
      a.fillRect(0, 0, 1, 1);
      console.log('a cleared ' + where(a) + ' ' + at(a, 0, 0) + ' ' + at(a, 1, 0) + ' | ' + texels(a.canvas, false) + ' | ' + texels(a.canvas, true));
      // Under a clip a clear of the whole canvas keeps it on the GPU, the
      // clip holding.
      var b = make(2, 1);
      b.fillStyle = '#0f0'; b.fillRect(0, 0, 2, 1);
      texels(b.canvas, false);
      b.save(); b.beginPath(); b.rect(0, 0, 1, 1); b.clip();
      b.clearRect(0, 0, 2, 1);
      b.fillStyle = '#00f'; b.fillRect(0, 0, 2, 1);
      b.restore();
      console.log('b clipped ' + where(b) + ' ' + texels(b.canvas, false));
      b.clearRect(0, 0, 2, 1);
      console.log('b cleared ' + where(b) + ' ' + texels(b.canvas, false));
      // Resized after an upload: in memory; a canvas never uploaded stays.
      var c = make(2, 1), d = make(2, 1);
      texels(c.canvas, false);
      c.canvas.width = 4; d.canvas.width = 4;
      c.fillStyle = '#00f'; c.fillRect(3, 0, 1, 1); d.clearRect(0, 0, 4, 1);
      console.log('c resized ' + where(c) + ' ' + texels(c.canvas, false) + ', d ' + where(d));
      // One texture given a canvas of its size twice, blending on: the
      // second picture alone. Then a LUMINANCE texture of the size: RGBA.
      var e = make(2, 1), f = make(2, 1), shared = gl.createTexture();
      e.fillStyle = '#f00'; e.fillRect(0, 0, 2, 1);
      f.fillStyle = '#00f'; f.fillRect(1, 0, 1, 1);
      texels(e.canvas, false, shared);
      gl.enable(gl.BLEND); gl.blendFunc(gl.ONE, gl.ONE);
      console.log('same size ' + texels(f.canvas, false, shared));
      gl.disable(gl.BLEND);
      var rgb = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, rgb);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 2, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array([9, 9, 9, 9, 9, 9]));
      console.log('was RGB ' + texels(f.canvas, false, rgb));
    `,
  });
  const run = play(dir, ['--frames', '1']);
  same(run.errors, [], 'script errors');
  same(run.game, [
    'a gpu 255,0,0,255,255,0,0,255,255,0,0,255',
    'a partly cleared gpu 255,0,0,255 0,0,0,0',
    'a cleared memory 0,0,0,0 199,100,50,128 | 0,0,0,0,199,100,50,128,0,0,0,0 | 0,0,0,0,100,50,25,128,0,0,0,0',
    'b clipped gpu 0,0,255,255,0,255,0,255',
    'b cleared memory 0,0,0,0,0,0,0,0',
    'c resized memory 0,0,0,0,0,0,0,0,0,0,0,0,0,0,255,255, d gpu',
    'same size 0,0,0,0,0,0,255,255',
    'was RGB 0,0,0,0,0,0,255,255',
  ], 'what the game read');
});

// Runs of drawImage calls from one image go to the GPU as one draw: the
// draws keep their order against everything else on the canvas and on other
// canvases, each sprite shows its image as it was when drawn, and the
// pixels are those of single draws (a canvas kept in memory draws each
// sprite alone): turned sprites keep antialiased edges where their image's
// edge is opaque. Exact colours on whole pixels; the rest within a bound.
check('runs of sprites on the GPU keep the order of draws, what they were drawn from, and the pixels of single draws', function () {
  const dir = game('canvas2d-sprite-runs', {
    'index.js': `
      function make(w, h, options) { var c = document.createElement('canvas'); c.width = w; c.height = h; return c.getContext('2d', options); }
      function at(ctx, x, y) { return Array.from(ctx.getImageData(x, y, 1, 1).data).join(','); }
      function row(ctx, y, n) { var out = []; for (var x = 0; x < n; x++) out.push(at(ctx, x, y)); return out.join(' '); }
      function filled(color) { var c = make(2, 2); c.fillStyle = color; c.fillRect(0, 0, 2, 2); return c; }
      function pending() { return x._gpu.sprites ? x._gpu.sprites.count : 0; }
      var red = filled('#f00'), blue = filled('#00f');
      var x = make(8, 4), y = make(8, 4);
      document.body.appendChild(x.canvas);
      // Sprites, a rectangle over two of them, more sprites over it, another image.
      x.drawImage(red.canvas, 0, 0); x.drawImage(red.canvas, 2, 0);
      console.log('pending ' + pending());
      x.fillStyle = '#0f0'; x.fillRect(1, 0, 2, 2);
      console.log('pending after a rectangle ' + pending());
      x.drawImage(red.canvas, 2, 0); x.drawImage(blue.canvas, 4, 0); x.drawImage(red.canvas, 5, 0);
      console.log('order ' + row(x, 0, 8));
      // An image changed between two sprites of it.
      var changing = filled('#f00');
      x.drawImage(changing.canvas, 0, 2);
      changing.fillStyle = '#00f'; changing.fillRect(0, 0, 2, 2);
      x.drawImage(changing.canvas, 2, 2);
      // Another canvas drawn between two sprites of this one.
      y.fillStyle = '#ff0'; y.fillRect(0, 0, 8, 4);
      x.drawImage(red.canvas, 4, 2);
      console.log('sources ' + row(x, 2, 6) + ' | other ' + at(y, 4, 2));
      // A clip set and undone between sprites.
      x.drawImage(red.canvas, 0, 0, 8, 4);
      x.save(); x.beginPath(); x.rect(0, 0, 4, 4); x.clip(); x.drawImage(blue.canvas, 0, 0, 8, 4); x.restore();
      x.drawImage(red.canvas, 6, 2);
      console.log('clip ' + at(x, 1, 1) + ' ' + at(x, 5, 1) + ' ' + at(x, 6, 3));
      // The canvas drawn into itself and into another while sprites are pending.
      x.drawImage(blue.canvas, 0, 0);
      x.drawImage(x.canvas, 0, 0, 2, 2, 6, 0, 2, 2);
      y.drawImage(x.canvas, 0, 0);
      console.log('copies ' + at(x, 6, 0) + ' ' + at(y, 1, 1));
      // Alpha of each sprite; one that leaves nothing.
      var z = make(4, 1);
      z.globalAlpha = 0.5; z.drawImage(red.canvas, 0, 0);
      z.globalAlpha = 0.001; z.drawImage(blue.canvas, 2, 0);
      console.log('alpha ' + row(z, 0, 4));
      // A resize while sprites are pending: they go with the old picture.
      z.globalAlpha = 1; z.drawImage(blue.canvas, 0, 0);
      z.canvas.width = 4;
      z.drawImage(red.canvas, 2, 0);
      console.log('resized ' + row(z, 0, 4));

      // A sprite sheet of a soft cell (transparent about its edges), a gap and
      // an opaque cell, drawn by the GPU and by a canvas in memory.
      var sheet = make(40, 16);
      var g = sheet.createRadialGradient(8, 8, 1, 8, 8, 5);
      g.addColorStop(0, 'rgba(255, 240, 120, 1)'); g.addColorStop(1, 'rgba(200, 40, 160, 0.5)');
      sheet.fillStyle = g; sheet.beginPath(); sheet.arc(8, 8, 5, 0, Math.PI * 2); sheet.fill();
      sheet.fillStyle = '#2a6'; sheet.fillRect(24, 0, 16, 16); sheet.fillStyle = '#fd4'; sheet.fillRect(28, 4, 8, 8);
      function scene(ctx) {
        ctx.fillStyle = '#234'; ctx.fillRect(0, 0, 64, 48);
        for (var ty = 0; ty < 48; ty += 16) for (var tx = 0; tx < 64; tx += 16) ctx.drawImage(sheet.canvas, 24, 0, 16, 16, tx, ty, 16, 16);
        for (var i = 0; i < 12; i++) {
          ctx.save();
          ctx.globalAlpha = 0.35 + (i % 4) * 0.2;
          ctx.translate(6 + i * 5, 8 + (i % 3) * 14);
          ctx.rotate(i * 0.7);
          ctx.scale(0.6 + (i % 5) * 0.3, 0.6 + (i % 5) * 0.3);
          ctx.drawImage(sheet.canvas, 0, 0, 16, 16, -8, -8, 16, 16);
          ctx.restore();
        }
        // Mirrored, stretched, and turned and stretched.
        ctx.save(); ctx.translate(60, 4); ctx.scale(-1, 1); ctx.drawImage(sheet.canvas, 24, 0, 16, 16, 0, 0, 16, 16); ctx.restore();
        ctx.drawImage(sheet.canvas, 24, 0, 16, 16, 2, 30, 30, 9.5);
        ctx.save(); ctx.translate(44, 36); ctx.rotate(-0.4); ctx.scale(1.7, 0.8); ctx.drawImage(sheet.canvas, 0, 0, 16, 16, -8, -8, 16, 16); ctx.restore();
        if (ctx === gpu) console.log('pending tiles and sprites ' + gpu._gpu.sprites.count);
        // Rectangles whose edge crosses the opaque cell: drawn alone.
        ctx.translate(20, 20); ctx.rotate(1); ctx.drawImage(sheet.canvas, 0, 0, 26, 16, -13, -8, 26, 16); ctx.resetTransform();
        ctx.translate(40, 30); ctx.rotate(0.5); ctx.drawImage(sheet.canvas, 24, 0, 16, 16, -8, -8, 16, 16); ctx.resetTransform();
      }
      var gpu = make(64, 48), memory = make(64, 48, { willReadFrequently: true });
      scene(gpu); scene(memory);
      var a = gpu.getImageData(0, 0, 64, 48).data, b = memory.getImageData(0, 0, 64, 48).data, worst = 0;
      for (var i = 0; i < a.length; i++) worst = Math.max(worst, Math.abs(a[i] - b[i]));
      // The canvas in memory draws turned sprites within 24 of the rasteriser
      // (the unit tests); single draws on the GPU came within 23 of it here.
      console.log('single draws: ' + (worst <= 40 ? 'within 40' : 'differ by ' + worst));
      // An opaque edge turned keeps its antialiased edge pixels.
      var edge = make(32, 32);
      edge.translate(16, 16); edge.rotate(0.5); edge.drawImage(sheet.canvas, 24, 0, 16, 16, -8, -8, 16, 16);
      var e = edge.getImageData(0, 0, 32, 32).data, partial = 0;
      for (var i = 3; i < e.length; i += 4) if (e[i] > 20 && e[i] < 235) partial++;
      console.log('turned opaque edge: ' + (partial >= 20 ? 'antialiased' : partial + ' partial pixels'));
    `,
  });
  const run = play(dir, ['--frames', '2']);
  same(run.errors, [], 'script errors');
  same(run.game, [
    'pending 2',
    'pending after a rectangle 0',
    'order 255,0,0,255 0,255,0,255 255,0,0,255 255,0,0,255 0,0,255,255 255,0,0,255 255,0,0,255 0,0,0,0',
    'sources 255,0,0,255 255,0,0,255 0,0,255,255 0,0,255,255 255,0,0,255 255,0,0,255 | other 255,255,0,255',
    'clip 0,0,255,255 255,0,0,255 255,0,0,255',
    'copies 0,0,255,255 0,0,255,255',
    'alpha 255,0,0,128 255,0,0,128 0,0,0,0 0,0,0,0',
    'resized 0,0,0,0 0,0,0,0 255,0,0,255 255,0,0,255',
    'pending tiles and sprites 27',
    'single draws: within 40',
    'turned opaque edge: antialiased',
  ], 'what the game read');
});

// The engine's own tasks, which the library runs after the boot and each
// frame: WebAssembly's promises settle before the next frame; canvases the
// game drops are collected and what their contexts held is freed. The game
// keeps its last 50 frames' garbage, so the old generation grows and the
// collector makes full collections, which canvases need (they live long
// enough to be promoted).
// The texels a texture gets from an image bitmap of a transparent and a
// half-transparent red pixel, and from the image itself, for each
// premultiplyAlpha and unpack flag: what Chromium reads back (its bitmaps
// reach WebGL premultiplied unless made with 'none'; the flag applies to
// images only). PixiJS 8 makes its textures from default bitmaps.
check('image bitmaps reach WebGL 1 and 2 premultiplied unless made with premultiplyAlpha none, as in Chromium', function () {
  const page = function (type) {
    return `(async function () {
      var gl = document.createElement('canvas').getContext('${type}');
      if (!gl) { console.log('no ${type}'); return; }
      var blob = await (await fetch('px.png')).blob();
      var image = new Image();
      image.src = 'px.png';
      await image.decode();
      var rows = [];
      var cases = [[undefined, false], [undefined, true], ['none', false], ['none', true], ['premultiply', false], ['default', true], ['image', false], ['image', true]];
      for (var i = 0; i < cases.length; i++) {
        var option = cases[i][0];
        var source = option === 'image' ? image : await createImageBitmap(blob, option ? { premultiplyAlpha: option } : undefined);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, cases[i][1]);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
        gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
        var texels = new Uint8Array(8);
        gl.readPixels(0, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, texels);
        rows.push((option || 'unset') + ' ' + cases[i][1] + ': ' + Array.from(texels).join(','));
      }
      console.log('${type} ' + rows.join(' | '));
    })();`;
  };
  const straight = '255,0,0,0,255,0,0,128', premultiplied = '0,0,0,0,128,0,0,128';
  const expected = ['unset false: ' + premultiplied, 'unset true: ' + premultiplied, 'none false: ' + straight, 'none true: ' + straight,
    'premultiply false: ' + premultiplied, 'default true: ' + premultiplied, 'image false: ' + straight, 'image true: ' + premultiplied].join(' | ');
  for (const type of ['webgl', 'webgl2']) {
    const dir = game('bitmap-alpha-' + type, { 'index.js': page(type), 'px.png': png(2, 1, [255, 0, 0, 0, 255, 0, 0, 128]) });
    const run = play(dir, ['--frames', '60']);
    same(run.errors, [], 'errors');
    if (run.game[0] === 'no webgl2') continue;
    same(run.game, [type + ' ' + expected], 'texels on ' + type);
  }
});

check('WebAssembly promises settle before the next frame, and dropped canvases give back what their contexts held', function () {
  const dir = game('engine-tasks', {
    'index.js': `
      var bytes = new Uint8Array([0,97,115,109,1,0,0,0, 1,5,1,96,0,1,127, 3,2,1,0, 7,7,1,3,97,110,115,0,0, 10,6,1,4,0,65,42,11]);
      var frames = 0, remains = [], kept = [];
      WebAssembly.instantiate(bytes).then(function (r) { console.log('boot: ' + r.instance.exports.ans() + ' before frame ' + (frames + 1)); });
      var screen = document.createElement('canvas').getContext('webgl');
      function frame() {
        frames++;
        if (frames === 3) WebAssembly.compile(bytes).then(function () { console.log('compiled in frame 3, settled before frame ' + (frames + 1)); });
        if (frames <= 100) {
          var canvas = document.createElement('canvas');
          canvas.width = 128; canvas.height = 128;
          var context = canvas.getContext(frames % 2 ? 'webgl' : '2d');
          if (frames % 2) { context.clearColor(1, 0, 0, 1); context.clear(context.COLOR_BUFFER_BIT); context.createTexture(); }
          else context.fillRect(0, 0, 10, 10);
          remains.push(context._remains);
        }
        var garbage = [];
        for (var i = 0; i < 20000; i++) garbage.push({ i: i, text: 'x' + i });
        kept[frames % 50] = garbage;
        screen.clear(screen.COLOR_BUFFER_BIT);
        if (frames === 300) {
          var released = remains.filter(function (r) { return r.lost || (r.surface && r.surface.isDeleted()); }).length;
          console.log('released: ' + released + ' of ' + remains.length);
        }
        requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    `,
  });
  const run = play(dir, ['--frames', '301']);
  same(run.errors, [], 'script errors');
  // Until the collector has caught up, more than 16 contexts live: the
  // oldest are lost, each with the browser's warning.
  const outcome = run.game.filter(function (l) { return l !== 'warning: WARNING: Too many active WebGL contexts. Oldest context will be lost.'; });
  same(outcome, ['boot: 42 before frame 1', 'compiled in frame 3, settled before frame 4', 'released: 100 of 100'], 'outcome (status ' + run.status + ')');
  same(run.status, 0, 'player status');
});

// A run of the player that the check watches as it goes: onLine(line,
// pid) for every line of its output. Ends with its status and output, or
// fails past `seconds`.
function watch(dir, args, seconds, onLine) {
  return new Promise(function (resolve, reject) {
    const child = spawn(player, [dir, '--no-screenshot', '--no-audio', '--size', '200x100'].concat(args), {
      env: Object.assign({}, process.env, { VORNIX_SYS_DIR: path.join(repo, 'player', 'sys'), JAVA_OPTS: '-Xcheck:jni' }),
    });
    let out = '', pending = '';
    const timer = setTimeout(function () { child.kill('SIGKILL'); reject(new Error('the run took more than ' + seconds + ' s')); }, seconds * 1000);
    const take = function (data) {
      out += data;
      pending += data;
      let at;
      while ((at = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, at);
        pending = pending.slice(at + 1);
        onLine(line, child.pid);
      }
    };
    child.stdout.on('data', take);
    child.stderr.on('data', function (data) { out += data; });
    child.on('close', function (status) { clearTimeout(timer); resolve({ status: status, out: out }); });
  });
}

function residentMiB(pid) {
  const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync('/proc/' + pid + '/status', 'utf8'));
  return m ? parseInt(m[1], 10) / 1024 : NaN;
}

// The growth of resident memory between frames 3,000 and 6,000 of a game
// that makes a 2D canvas, draws on it and drops it every frame (before,
// about 37 MiB each thousand frames). What the collector and the caches
// take settles in the first thousands; a bound, not a speed.
check('2D canvases made and dropped every frame keep memory bounded', async function () {
  const dir = game('canvas-churn', { 'index.js': `
    var frame = 0;
    var screen = document.createElement('canvas');
    screen.width = innerWidth; screen.height = innerHeight;
    document.body.appendChild(screen);
    var gl = screen.getContext('webgl');
    requestAnimationFrame(function tick() {
      frame++;
      var canvas = document.createElement('canvas');
      canvas.width = 256; canvas.height = 256;
      var c = canvas.getContext('2d');
      c.fillStyle = '#f80';
      c.fillRect(0, 0, 128, 128);
      c.fillText('frame ' + frame, 10, 20);
      gl.clearColor(0, 0, frame % 2, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (frame === 3000 || frame === 6000) console.log('frame ' + frame);
      requestAnimationFrame(tick);
    });
  ` });
  const resident = {};
  const run = await watch(dir, ['--frames', '6001'], 400, function (line, pid) {
    const m = /^\[game\] frame (\d+)$/.exec(line);
    if (m) resident[m[1]] = residentMiB(pid);
  });
  same(run.status, 0, 'player status:\n' + run.out);
  if (!(resident[3000] > 0 && resident[6000] > 0)) throw new Error('no resident memory read at frames 3000 and 6000:\n' + run.out);
  const growth = resident[6000] - resident[3000];
  if (growth > 64) throw new Error('resident memory grew by ' + growth.toFixed(1) + ' MiB from frame 3000 (' + resident[3000].toFixed(0) + ' MiB) to 6000');
});

let passed = 0;
let failed = 0;
// Arguments: words of the checks to run (default all).
const wantedChecks = process.argv.slice(2);
(async function () {
  for (const [name, fn] of checks) {
    if (wantedChecks.length && !wantedChecks.some(function (word) { return name.indexOf(word) >= 0; })) continue;
    try {
      await fn();
      console.log('ok    ' + name);
      passed++;
    } catch (e) {
      console.log('FAIL  ' + name + '\n' + e.message);
      failed++;
    }
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})();
