// Every canvas with a context: drawing buffers, GL state moving between
// contexts, lost contexts, compositing, and canvases as pixels.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const zlib = require('zlib');
const { createPage, plain, collectUntil } = require('./fake-raw-api');

function page(script, options) {
  const p = createPage(Object.assign({ files: { 'index.js': script || '' } }, options));
  p.boot();
  assert.deepStrictEqual(p.log.filter(function (l) { return /script error/.test(l); }), []);
  return p;
}

const TWO = `
  var first = document.createElement('canvas'), second = document.createElement('canvas');
  second.width = 64; second.height = 32;
  var a = first.getContext('webgl'), b = second.getContext('webgl');
`;

test('every context draws into a framebuffer of its canvas\'s size, until its canvas alone covers the surface at its size', function () {
  const p = page(TWO);
  assert.deepStrictEqual(plain(p.run(`[a !== null, b !== null, a !== b, first.getContext('webgl') === a, first.getContext('2d'),
    a.drawingBufferWidth, a.drawingBufferHeight, b.drawingBufferWidth, b.drawingBufferHeight, second.width, first.width]`)),
  [true, true, true, true, null, 300, 150, 64, 32, 64, 300]);
  // The default framebuffer of each is one of its own.
  const defaults = function () {
    return ['a', 'b'].map(function (name) {
      p.clearCalls();
      p.run(name + '.bindFramebuffer(' + name + '.FRAMEBUFFER, null);');
      return p.callsNamed('bindFramebuffer').pop()[2];
    });
  };
  const own = defaults();
  assert.ok(own[0] > 0 && own[1] > 0 && own[0] !== own[1], 'each binds a framebuffer of its own: ' + own);
  assert.deepStrictEqual(plain(p.run('[b.getParameter(b.VIEWPORT)[2], b.getParameter(b.VIEWPORT)[3], a.getParameter(a.VIEWPORT)[2]]')), [64, 32, 300]);
  // A new size gives the framebuffer new storage of that size.
  p.clearCalls();
  p.run('second.width = 100;');
  assert.ok(p.callsNamed('_texImage2D').some(function (c) { return c[4] === 100 && c[5] === 32; }));
  // In the document at the surface's size and alone there, the first draws
  // straight into the surface from the next frame on; its picture is copied
  // there first.
  p.run('first.width = 320; first.height = 240; document.body.appendChild(first);');
  p.clearCalls();
  p.frame();
  assert.strictEqual(p.callsNamed('drawArrays').length, 1, 'its picture is composited once');
  assert.deepStrictEqual(defaults(), [0, own[1]]);
  assert.deepStrictEqual(plain(p.run('[a.drawingBufferWidth, a.drawingBufferHeight, first.width, first.height]')), [320, 240, 320, 240]);
  // On the direct path nothing is copied: the one quad is the page's
  // background, drawn under what the canvas left transparent.
  p.clearCalls();
  p.frame();
  assert.strictEqual(p.callsNamed('drawArrays').length, 1);
  assert.ok(p.callsNamed('blendFunc').some(function (c) { return c[1] === 0x305 && c[2] === 1; }), 'ONE_MINUS_DST_ALPHA, ONE');
  assert.ok(!p.callsNamed('bindTexture').some(function (c) { return c[2] === own[0]; }));
  // A second canvas in the document: the first takes the surface's picture
  // into a framebuffer of its own again, and both are composited.
  p.run('document.body.appendChild(second); second.style.position = "absolute"; second.style.width = "64px";');
  p.clearCalls();
  p.frame();
  const copy = p.callsNamed('copyTexSubImage2D');
  assert.strictEqual(copy.length, 1, 'the surface\'s picture is kept');
  assert.deepStrictEqual(copy[0].slice(7), [320, 240]);
  assert.strictEqual(p.callsNamed('drawArrays').length, 2);
  assert.ok(defaults()[0] > 0, 'the first draws into a framebuffer again');
  // A canvas that takes another size leaves the surface at once (its buffer
  // is cleared anyway).
  p.run('second.remove();');
  p.frame();
  assert.deepStrictEqual(defaults()[0], 0);
  p.run('first.width = 200;');
  assert.ok(defaults()[0] > 0);
  assert.strictEqual(p.run('a.drawingBufferWidth'), 200);
});

test('calls that move to another context put that context\'s whole state on GL first', function () {
  const p = page(TWO + `
    a.clearColor(1, 0, 0, 1); a.enable(a.BLEND); a.viewport(1, 2, 3, 4);
    b.clearColor(0, 0, 1, 1);`);
  p.clearCalls();
  p.run('a.clear(a.COLOR_BUFFER_BIT);');
  const names = p.calls.map(function (c) { return c[0]; });
  const clearAt = names.lastIndexOf('clear');
  const before = p.calls.slice(0, clearAt);
  assert.deepStrictEqual(before.filter(function (c) { return c[0] === 'clearColor'; }).pop().slice(1), [1, 0, 0, 1]);
  assert.deepStrictEqual(before.filter(function (c) { return c[0] === 'viewport'; }).pop().slice(1), [1, 2, 3, 4]);
  assert.ok(before.some(function (c) { return c[0] === 'enable' && c[1] === 0xbe2; }), 'BLEND is enabled again');
  // A second call on the same context changes nothing more.
  p.clearCalls();
  p.run('a.clear(a.COLOR_BUFFER_BIT);');
  assert.deepStrictEqual(p.calls.map(function (c) { return c[0]; }), ['clear']);
  // Objects of one context are refused by the other.
  assert.strictEqual(p.run('var buffer = a.createBuffer(); b.bindBuffer(b.ARRAY_BUFFER, buffer); b.getError()'), 0x502);
  assert.strictEqual(p.run('a.bindBuffer(a.ARRAY_BUFFER, buffer); a.getError()'), 0);
});

test('a lost context answers as lost, gives up the screen, and tells its canvas in a later task', function () {
  const p = page(`
    var probe = document.createElement('canvas').getContext('webgl');
    var events = [];
    probe.canvas.addEventListener('webglcontextlost', function (e) { events.push(e.type + ' ' + (e instanceof WebGLContextEvent)); });
    var lose = probe.getExtension('WEBGL_lose_context');
    lose.loseContext();`);
  assert.deepStrictEqual(plain(p.run(`[probe.isContextLost(), probe.getError(), probe.getError(), probe.createBuffer(), probe.getParameter(probe.VIEWPORT),
    probe.isBuffer(null), probe.getAttribLocation(null, 'a'), events.length]`)), [true, 0x9242, 0, null, null, false, -1, 0]);
  p.clearCalls();
  p.run('probe.clear(probe.COLOR_BUFFER_BIT); probe.viewport(0, 0, 1, 1); lose.loseContext();');
  assert.deepStrictEqual(p.calls, [], 'a lost context makes no GL calls');
  p.frame();
  assert.deepStrictEqual(plain(p.run('events')), ['webglcontextlost true']);
  // The game's canvas then draws straight into the surface.
  p.run('var game = document.createElement("canvas"); game.width = 320; game.height = 240; document.body.appendChild(game); var gl = game.getContext("webgl");');
  p.frame();
  p.clearCalls();
  p.run('gl.bindFramebuffer(gl.FRAMEBUFFER, null);');
  assert.deepStrictEqual(p.callsNamed('bindFramebuffer').map(function (c) { return c[2]; }), [0], 'one call, unguarded: the context is alone');
  assert.deepStrictEqual(plain(p.run('[game.width, game.height, gl.drawingBufferWidth]')), [320, 240, 320]);
});

test('the document\'s canvases are composited at the end of each frame, in their boxes, in stacking order', function () {
  const p = page(TWO);
  p.clearCalls();
  p.frame();
  assert.deepStrictEqual(p.callsNamed('drawArrays'), [], 'canvases outside the document do not show');
  p.run(`document.body.appendChild(first); document.body.appendChild(second);
    second.style.cssText = 'position: absolute; right: 10px; top: 20px; width: 80px; height: 40px';`);
  p.clearCalls();
  p.frame();
  // The page's background (white here), then each canvas: the quad's box
  // in clip space is the box uniform set before each draw.
  const names = p.calls.map(function (c) { return c[0]; });
  const boxes = [];
  names.forEach(function (name, i) {
    if (name !== 'drawArrays') return;
    const box = p.calls.slice(0, i).filter(function (c) { return c[0] === 'uniform4f'; }).slice(-2)[0];
    boxes.push(box.slice(2).map(function (v) { return Math.round(v * 1000) / 1000; }));
  });
  assert.deepStrictEqual(boxes, [[-1, -1, 1, 1], [0.438, 0.5, 0.938, 0.833]], 'the first stretched over the surface, the second at right 10px, top 20px');
  assert.deepStrictEqual(p.callsNamed('clearColor').pop().slice(1), [1, 1, 1, 1]);
  assert.deepStrictEqual(plain(p.run('var r = second.getBoundingClientRect(); [r.left, r.top, r.width, r.height, second.clientWidth, first.clientHeight]')),
    [230, 20, 80, 40, 80, 240]);
  // z-index puts the first over the second; display: none takes it away.
  p.run('first.style.position = "relative"; first.style.zIndex = "3";');
  p.clearCalls();
  p.frame();
  const textures = p.callsNamed('bindTexture').filter(function (c) { return c[1] === 0xde1; }).map(function (c) { return c[2]; }).slice(-2);
  assert.deepStrictEqual(textures, plain(p.run('[b._drawingBuffer.texture, a._drawingBuffer.texture]')));
  p.run('second.style.display = "none";');
  p.clearCalls();
  p.frame();
  assert.strictEqual(p.callsNamed('drawArrays').length, 1);
});

test('readPixels reads through _gl, clipped to the framebuffer; toDataURL is a PNG of the pixels', function () {
  const p = page('var canvas = document.createElement("canvas"); var gl = canvas.getContext("webgl", { premultipliedAlpha: false });', { pixel: [200, 100, 50, 255] });
  assert.deepStrictEqual(plain(p.run('var out = new Uint8Array(8).fill(7); gl.readPixels(0, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, out); Array.from(out)')),
    [200, 100, 50, 255, 200, 100, 50, 255]);
  // One of two pixels is left of the framebuffer: its bytes stay as they were.
  assert.deepStrictEqual(plain(p.run('out.fill(7); gl.readPixels(-1, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, out); Array.from(out)')),
    [7, 7, 7, 7, 200, 100, 50, 255]);
  assert.deepStrictEqual(plain(p.run('out.fill(7); gl.readPixels(400, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, out); Array.from(out)')), [7, 7, 7, 7, 7, 7, 7, 7]);
  const url = p.run('canvas.toDataURL()');
  assert.match(url, /^data:image\/png;base64,/);
  const png = Buffer.from(url.slice(22), 'base64');
  assert.strictEqual(png.readUInt32BE(16), 300);
  assert.strictEqual(png.readUInt32BE(20), 150);
  const idat = png.indexOf('IDAT');
  const raw = zlib.inflateSync(png.subarray(idat + 4, idat + 4 + png.readUInt32BE(idat - 4)));
  assert.deepStrictEqual(Array.from(raw.subarray(0, 5)), [0, 200, 100, 50, 255], 'row filter 0, then the first pixel');
  assert.strictEqual(raw.length, (300 * 4 + 1) * 150);
  // toBlob calls back in a later task with a PNG blob.
  p.run('var blob = null; canvas.toBlob(function (b) { blob = b; });');
  assert.strictEqual(p.run('blob'), null);
  p.frame();
  assert.deepStrictEqual(plain(p.run('[blob instanceof Blob, blob.type, blob.size > 1000]')), [true, 'image/png', true]);
});

test('binary assets through fetch, XMLHttpRequest, Blob, FileReader, object URLs and data: URLs', async function () {
  const p = page(`
    var out = {};
    fetch('model.bin').then(function (r) { out.status = r.status; out.type = r.headers.get('content-type'); return r.arrayBuffer(); })
      .then(function (b) { out.fetched = Array.from(new Uint8Array(b)); });
    fetch('model.bin').then(function (r) { return r.blob(); }).then(function (b) {
      out.blob = [b instanceof Blob, b.size];
      var url = URL.createObjectURL(b.slice(1, 3, 'x/y'));
      return fetch(url).then(function (r) { return r.arrayBuffer(); }).then(function (c) {
        out.sliced = Array.from(new Uint8Array(c));
        URL.revokeObjectURL(url);
        return fetch(url).catch(function (e) { out.revoked = e instanceof TypeError; });
      });
    });
    var xhr = new XMLHttpRequest(); xhr.open('GET', 'model.bin'); xhr.responseType = 'arraybuffer';
    xhr.onload = function () { out.xhr = [xhr.status, xhr.response.byteLength]; }; xhr.send();
    fetch('data:text/plain;base64,aGk=').then(function (r) { return r.text(); }).then(function (t) { out.data = t; });
    fetch('data:,a%20b').then(function (r) { return r.text(); }).then(function (t) { out.plainData = t; });
    fetch('missing.bin').then(function (r) { out.missing = r.status; });
    var reader = new FileReader();
    reader.onload = function () { out.dataURL = reader.result; };
    reader.readAsDataURL(new Blob(['hi ', new Uint8Array([0xe2, 0x82, 0xac])], { type: 'text/plain' }));
    new Blob(['caf\\u00e9']).text().then(function (t) { out.text = t; });
    out.file = [new File(['abc'], 'a.txt').name, new File(['abc'], 'a.txt').size];`,
  { binaries: { 'model.bin': [0, 1, 255, 128] } });
  for (let i = 0; i < 4; i++) { p.frame(); await new Promise(setImmediate); }
  assert.deepStrictEqual(plain(p.run('out')), {
    status: 200, type: 'application/octet-stream', fetched: [0, 1, 255, 128], blob: [true, 4], sliced: [1, 255], revoked: true,
    xhr: [200, 4], data: 'hi', plainData: 'a b', missing: 404, dataURL: 'data:text/plain;base64,aGkg4oKs', text: 'caf\u00e9',
    file: ['a.txt', 3],
  });
});

// A 2 × 1 PNG: an opaque red and a half-transparent green pixel.
function tinyPng() {
  const { PNG } = require('../node_modules/pngjs');
  const png = new PNG({ width: 2, height: 1 });
  png.data.set([255, 0, 0, 255, 0, 255, 0, 128]);
  return PNG.sync.write(png);
}

test('images load from data: and object URLs of PNG bytes, decoded here, and upload those pixels', async function () {
  let bytes;
  try { bytes = tinyPng(); } catch (e) { test.skip('pngjs is not installed'); return; }
  const p = page(`
    var gl = document.createElement('canvas').getContext('webgl');
    var img = new Image(), seen = [];
    img.onload = function () { seen.push('load ' + img.width + 'x' + img.height); };
    img.onerror = function () { seen.push('error'); };
    img.src = 'data:image/png;base64,${bytes.toString('base64')}';
    var bad = new Image(); bad.onerror = function () { seen.push('bad error'); }; bad.src = 'data:image/jpeg;base64,AAAA';
    var bitmap = null;
    createImageBitmap(new Blob([new Uint8Array([${Array.from(bytes).join(',')}])])).then(function (b) { bitmap = b; });`);
  p.frame();
  await new Promise(setImmediate);
  p.frame();
  assert.deepStrictEqual(plain(p.run('seen')), ['load 2x1', 'bad error']);
  assert.deepStrictEqual(plain(p.run('[bitmap instanceof ImageBitmap, bitmap.width, bitmap.height]')), [true, 2, 1]);
  p.clearCalls();
  p.run('gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);');
  const upload = p.callsNamed('_texImage2D').pop();
  assert.deepStrictEqual(upload.slice(1, 9), [0xde1, 0, 0x1908, 2, 1, 0, 0x1908, 0x1401]);
  assert.deepStrictEqual(Array.from(upload[9]), [255, 0, 0, 255, 0, 255, 0, 128]);
});

test('without preserveDrawingBuffer a canvas reads as cleared once its frame was shown, until it draws again', function () {
  const p = page(`
    var plain = document.createElement('canvas'), kept = document.createElement('canvas');
    var a = plain.getContext('webgl'), b = kept.getContext('webgl', { preserveDrawingBuffer: true });
    var third = document.createElement('canvas'), c = third.getContext('webgl');
    document.body.appendChild(plain); document.body.appendChild(kept); document.body.appendChild(third);
    a.clear(a.COLOR_BUFFER_BIT); b.clear(b.COLOR_BUFFER_BIT);`, { pixel: [200, 100, 50, 255] });
  const pixels = function (name) {
    const url = p.run(name + '.toDataURL()');
    const png = Buffer.from(url.slice(22), 'base64');
    const idat = png.indexOf('IDAT');
    const raw = zlib.inflateSync(png.subarray(idat + 4, idat + 4 + png.readUInt32BE(idat - 4)));
    return Array.from(raw.subarray(1, 5));
  };
  assert.deepStrictEqual([pixels('plain'), pixels('kept')], [[200, 100, 50, 255], [200, 100, 50, 255]]);
  p.clearCalls();
  p.frame();
  assert.deepStrictEqual([pixels('plain'), pixels('kept')], [[0, 0, 0, 0], [200, 100, 50, 255]]);
  // The pictures stay shown: no framebuffer is cleared at the frame's end
  // (the one clear is the page's background on the surface).
  const clearsAtEnd = p.calls.filter(function (c) { return c[0] === 'clear' || c[0] === 'bindFramebuffer'; });
  assert.deepStrictEqual(clearsAtEnd.filter(function (c) { return c[0] === 'clear'; }).length, 1);
  p.clearCalls();
  p.frame();
  assert.strictEqual(p.callsNamed('drawArrays').length, 3, 'a canvas that did not draw is shown again');
  // Its next drawing starts from a cleared buffer: a clear of its own first,
  // then the context's state again.
  p.run('a.enable(a.SCISSOR_TEST); a.clearColor(0, 1, 0, 1);');
  p.clearCalls();
  p.run('a.clear(a.COLOR_BUFFER_BIT);');
  assert.deepStrictEqual(p.callsNamed('clear').map(function (c) { return c[1]; }), [0x4500, 0x4000]);
  const order = p.calls.map(function (c) { return c[0] + (c[0] === 'enable' || c[0] === 'disable' ? ' ' + c[1] : ''); });
  assert.ok(order.indexOf('disable 3089') < order.indexOf('clear') && order.lastIndexOf('enable 3089') < order.lastIndexOf('clear'),
    'the scissor is off for the clear of the buffer and on again for the script\'s: ' + order.join());
  assert.deepStrictEqual(p.callsNamed('clearColor').pop().slice(1), [0, 1, 0, 1]);
  assert.deepStrictEqual(pixels('plain'), [200, 100, 50, 255]);
  // A clear of everything, unscissored, is the clear itself.
  p.frame();
  p.run('a.disable(a.SCISSOR_TEST);');
  p.clearCalls();
  p.run('a.clear(a.COLOR_BUFFER_BIT | a.DEPTH_BUFFER_BIT | a.STENCIL_BUFFER_BIT);');
  assert.deepStrictEqual(p.callsNamed('clear').map(function (c) { return c[1]; }), [0x4500]);
});

test('WebAssembly compiles and instantiates modules, fetched ones through the streaming calls, and its promises settle', async function () {
  const p = page(`
    var out = {};
    WebAssembly.instantiateStreaming(fetch('empty.wasm'), {}).then(function (r) { out.instance = r.instance instanceof WebAssembly.Instance; });
    WebAssembly.compileStreaming(fetch('empty.wasm')).then(function (m) { out.module = m instanceof WebAssembly.Module; });
    WebAssembly.compileStreaming(fetch('empty.bin')).catch(function (e) { out.type = e instanceof TypeError && /MIME type/.test(e.message); });
    WebAssembly.compileStreaming(fetch('missing.wasm')).catch(function (e) { out.missing = /status/.test(e.message); });
    WebAssembly.compile(new Uint8Array([1, 2])).catch(function (e) { out.bad = e instanceof WebAssembly.CompileError; });
    WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0])).then(function (m) { return WebAssembly.instantiate(m); })
      .then(function (i) { out.fromModule = i instanceof WebAssembly.Instance; });`,
  { binaries: { 'empty.wasm': [0, 97, 115, 109, 1, 0, 0, 0], 'empty.bin': [0, 97, 115, 109, 1, 0, 0, 0] } });
  // The engine compiles on threads of its own (here node's): frames go on
  // until every promise has settled, however long the machine takes.
  for (let i = 0; i < 3 || (Object.keys(plain(p.run('out'))).length < 6 && i < 3000); i++) {
    p.frame();
    await new Promise(function (resolve) { setTimeout(resolve, i < 3 ? 0 : 5); });
  }
  assert.deepStrictEqual(plain(p.run('out')), { instance: true, module: true, type: true, missing: true, bad: true, fromModule: true });
});

// A second context with one object of every kind; `held` keeps its
// remains (which hold no reference to the context) and GL names.
const OBJECTS = `
  function objectsOn(gl) {
    var texture = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    var buffer = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, buffer); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW);
    var renderbuffer = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, renderbuffer);
    var framebuffer = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    var program = gl.createProgram(), shader = gl.createShader(gl.VERTEX_SHADER);
    return { remains: gl._remains, texture: texture._name, buffer: buffer._name, renderbuffer: renderbuffer._name,
      framebuffer: framebuffer._name, program: program._name, shader: shader._name };
  }
  var screen = document.createElement('canvas').getContext('webgl');
`;

// What the release of `held` did to GL, from the calls recorded meanwhile.
function releasedAsExpected(p, held) {
  const calls = p.calls;
  const after = function (name, bound) {
    const at = calls.findIndex(function (c) { return c[0] === name && c[c.length - 1] === bound; });
    return at < 0 ? [] : calls.slice(at + 1);
  };
  const emptied = after('bindTexture', held.texture).find(function (c) { return c[0] === '_texImage2D'; });
  const emptiedBuffer = after('bindBuffer', held.buffer).find(function (c) { return c[0] === 'bufferData'; });
  const emptiedStorage = after('bindRenderbuffer', held.renderbuffer).find(function (c) { return c[0] === 'renderbufferStorage'; });
  assert.ok(calls.some(function (c) { return c[0] === 'deleteProgram' && c[1] === held.program; }), 'the program is deleted');
  assert.ok(calls.some(function (c) { return c[0] === 'deleteShader' && c[1] === held.shader; }), 'the shader is deleted');
  assert.deepStrictEqual(emptied && emptied.slice(4, 6), [0, 0], 'the texture has no storage');
  assert.strictEqual(emptiedBuffer && emptiedBuffer[2].length, 0, 'the buffer has no storage');
  assert.deepStrictEqual(emptiedStorage && emptiedStorage.slice(3), [0, 0], 'the renderbuffer has no storage');
  assert.ok(after('bindFramebuffer', held.framebuffer).some(function (c) { return c[0] === 'framebufferRenderbuffer' && c[4] === 0; }),
    'the framebuffer\'s attachments are gone');
}

test('a lost context gives its GL objects back: programs and shaders deleted, the others emptied for the next context', function () {
  const p = page(OBJECTS + `
    var probe = document.createElement('canvas').getContext('webgl');
    var lose = probe.getExtension('WEBGL_lose_context');
    var held = objectsOn(probe);
    var owned = {};
    for (var kind in probe._ownedNames) owned[kind] = Array.from(probe._ownedNames[kind].keys());`);
  p.clearCalls();
  p.run('lose.loseContext();');
  releasedAsExpected(p, plain(p.run('held')));
  // The next context and its objects are made of those names: GL makes none.
  p.clearCalls();
  const names = plain(p.run('var next = document.createElement("canvas").getContext("webgl"); objectsOn(next)'));
  const owned = plain(p.run('owned'));
  for (const kind of ['texture', 'buffer', 'renderbuffer', 'framebuffer']) {
    assert.deepStrictEqual(p.callsNamed('create' + kind[0].toUpperCase() + kind.slice(1)), [], kind);
    assert.ok(owned[kind].indexOf(names[kind]) >= 0, kind + ' ' + names[kind] + ' was the lost context\'s');
  }
});

test('a canvas the page drops is collected, and its context gives its GL objects back and leaves the screen', async function () {
  const p = page(OBJECTS + `
    var guarded = null;
    var held = (function () {
      var gl = document.createElement('canvas').getContext('webgl');
      guarded = WebGLRenderingContext.prototype.clear;
      return objectsOn(gl);
    })();
    screen.canvas.width = 320; screen.canvas.height = 240; document.body.appendChild(screen.canvas);
    screen.clear(screen.COLOR_BUFFER_BIT);`);
  p.frame();
  p.clearCalls();
  assert.ok(await collectUntil(function () { return p.run('held.remains.lost'); }), 'the canvas was collected');
  releasedAsExpected(p, plain(p.run('held')));
  // One context is left, on the surface: its calls need no guard any more.
  assert.strictEqual(p.run('WebGLRenderingContext.prototype.clear !== guarded'), true);
  // A dropped screen's canvas leaves the surface to the next context.
  p.run('document.body.removeChild(screen.canvas); screen = null; held = { remains: (function () { var c = document.createElement("canvas"); c.width = 320; c.height = 240; document.body.appendChild(c); var gl = c.getContext("webgl"); return gl._remains; })() };');
  p.frame();
  assert.strictEqual(p.run('held.remains.drawingBuffer.direct'), true, 'the canvas drew into the surface');
  p.run('document.body.removeChild(document.querySelector("canvas"));');
  assert.ok(await collectUntil(function () { return p.run('held.remains.lost'); }));
  p.run('var game = document.createElement("canvas"); game.width = 320; game.height = 240; document.body.appendChild(game); var gl = game.getContext("webgl");');
  p.frame();
  p.clearCalls();
  p.run('gl.bindFramebuffer(gl.FRAMEBUFFER, null);');
  assert.deepStrictEqual(p.callsNamed('bindFramebuffer').map(function (c) { return c[2]; }), [0], 'the new context draws into the surface');
});

test('an OffscreenCanvas has the same contexts, never draws into the surface, and gives its pixels as a bitmap or a PNG blob', async function () {
  const p = page(`
    var offscreen = new OffscreenCanvas(64, 32);
    var gl = offscreen.getContext('webgl');
    var screen = document.createElement('canvas').getContext('webgl');
    var errors = [];
    [function () { new OffscreenCanvas(1); }, function () { new OffscreenCanvas(-1, 1); }, function () { offscreen.getContext(); },
     function () { offscreen.getContext('experimental-webgl'); }, function () { new OffscreenCanvas(1, 1).transferToImageBitmap(); }]
      .forEach(function (f) { try { f(); errors.push('none'); } catch (e) { errors.push(e.name + ': ' + e.message); } });
    gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);`, { pixel: [200, 100, 50, 255] });
  assert.deepStrictEqual(plain(p.run(`[gl instanceof WebGLRenderingContext, gl.canvas === offscreen, offscreen.getContext('webgl') === gl,
    offscreen.getContext('2d'), new OffscreenCanvas(1, 1).getContext('bitmaprenderer'), gl.drawingBufferWidth, gl.drawingBufferHeight,
    screen.drawingBufferWidth, offscreen instanceof EventTarget, String(offscreen)]`)),
  [true, true, true, null, null, 64, 32, 300, true, '[object OffscreenCanvas]']);
  assert.deepStrictEqual(plain(p.run('errors')), [
    "TypeError: Failed to construct 'OffscreenCanvas': 2 arguments required, but only 1 present.",
    "TypeError: Failed to construct 'OffscreenCanvas': Value is outside the 'unsigned long long' value range.",
    "TypeError: Failed to execute 'getContext' on 'OffscreenCanvas': 1 argument required, but only 0 present.",
    "TypeError: Failed to execute 'getContext' on 'OffscreenCanvas': The provided value 'experimental-webgl' is not a valid enum value of type OffscreenRenderingContextType.",
    "Error: InvalidStateError: Failed to execute 'transferToImageBitmap' on 'OffscreenCanvas': Cannot transfer an ImageBitmap from an OffscreenCanvas with no context"]);
  // The offscreen context draws into a framebuffer of its own, and never
  // shows, not even alone at the surface's size.
  p.run('offscreen.width = 320; offscreen.height = 240;');
  p.frame();
  p.clearCalls();
  p.run('gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);');
  const binds = p.callsNamed('bindFramebuffer').map(function (c) { return c[2]; });
  assert.ok(binds[0] > 0, String(binds));
  // Not shown at a frame's end, so not cleared then: its pixels stay until they leave as a bitmap.
  p.frame();
  p.run('var bitmap = offscreen.transferToImageBitmap();');
  assert.deepStrictEqual(plain(p.run('[bitmap instanceof ImageBitmap, bitmap.width, bitmap.height, Array.from(bitmap._image.pixels.slice(0, 4))]')),
    [true, 320, 240, [200, 100, 50, 255]]);
  // The bitmap uploads as its pixels; the canvas itself is a source too.
  p.clearCalls();
  p.run('screen.bindTexture(screen.TEXTURE_2D, screen.createTexture()); screen.texImage2D(screen.TEXTURE_2D, 0, screen.RGBA, screen.RGBA, screen.UNSIGNED_BYTE, bitmap);');
  assert.deepStrictEqual(p.callsNamed('_texImage2D').pop().slice(4, 6), [320, 240]);
  p.run('screen.texImage2D(screen.TEXTURE_2D, 0, screen.RGBA, screen.RGBA, screen.UNSIGNED_BYTE, offscreen);');
  assert.strictEqual(p.run('screen.getError()'), 0);
  p.run("var blobType = null; offscreen.convertToBlob().then(function (b) { blobType = b.type + ' ' + (b.size > 0); });");
  p.frame();
  await new Promise(setImmediate);
  assert.strictEqual(p.run('blobType'), 'image/png true');
});

test('at most 16 WebGL contexts live: the 17th loses the oldest, with the browser\'s warning', function () {
  const p = page(`
    var contexts = [], lost = [];
    for (var i = 0; i < 17; i++) {
      var canvas = document.createElement('canvas');
      canvas.addEventListener('webglcontextlost', (function (n) { return function () { lost.push(n); }; })(i));
      contexts.push(canvas.getContext('webgl'));
    }`);
  assert.deepStrictEqual(plain(p.run('contexts.map(function (c) { return c.isContextLost(); })')), [true].concat(new Array(16).fill(false)));
  assert.deepStrictEqual(p.log.filter(function (l) { return /Too many/.test(l); }), ['warning: WARNING: Too many active WebGL contexts. Oldest context will be lost.']);
  p.frame();
  assert.deepStrictEqual(plain(p.run('lost')), [0]);
  // A lost one no longer counts: the next goes at the 18th.
  p.run('contexts[1].getExtension("WEBGL_lose_context").loseContext(); contexts.push(document.createElement("canvas").getContext("webgl"));');
  assert.strictEqual(p.log.filter(function (l) { return /Too many/.test(l); }).length, 1);
  p.run('contexts.push(document.createElement("canvas").getContext("webgl"));');
  assert.deepStrictEqual(plain(p.run('contexts.map(function (c) { return c.isContextLost(); }).indexOf(false)')), 3);
});

test('a drawing buffer is clamped to GL\'s sizes and to 4096 x 4096 pixels, which drawingBufferWidth and drawingBufferHeight tell', function () {
  // The fake GL takes textures and renderbuffers of 4096 at most.
  const cases = [[100000, 100000, 4096, 4096], [100000, 10, 4096, 10], [5000, 300, 4096, 300], [300, 150, 300, 150], [0, 0, 0, 0]];
  for (const [width, height, bufferWidth, bufferHeight] of cases) {
    const p = page(`var canvas = document.createElement('canvas'); canvas.width = ${width}; canvas.height = ${height}; var gl = canvas.getContext('webgl');`);
    assert.deepStrictEqual(plain(p.run('[canvas.width, canvas.height, gl.drawingBufferWidth, gl.drawingBufferHeight, Array.from(gl.getParameter(gl.VIEWPORT))]')),
      [width, height, bufferWidth, bufferHeight, [0, 0, bufferWidth, bufferHeight]], width + 'x' + height);
    const storage = p.callsNamed('renderbufferStorage').filter(function (c) { return c[2] !== 0x8056; }).pop();
    assert.deepStrictEqual(storage.slice(3), [Math.max(bufferWidth, 1), Math.max(bufferHeight, 1)]);
  }
  // Past the area, both sides are scaled alike.
  const p = page("var canvas = document.createElement('canvas'); canvas.width = 4096; canvas.height = 8192; var gl = canvas.getContext('webgl');",
    { limits: { textureSize: 16384, renderbufferSize: 16384 } });
  assert.deepStrictEqual(plain(p.run('[gl.drawingBufferWidth, gl.drawingBufferHeight]')), [2896, 5792]);
});
