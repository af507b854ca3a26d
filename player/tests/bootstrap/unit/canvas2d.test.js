// The 2D context on the real rasteriser (the files the build puts into
// player/sys/): styles and fonts as browsers read them back, measureText as
// Chromium measures the same font, pixels, paths, state, and the sprite loop
// against the rasteriser it stands in for.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { createPage, plain, collectUntil } = require('./fake-raw-api');

const SYS = path.resolve(__dirname, '..', '..', '..', 'sys');
const CODE = path.join(SYS, 'canvas2d', 'canvaskit.wasm');
const missing = fs.existsSync(CODE) ? false : 'the build has not made ' + CODE + ' (node tools/build-canvas2d.js)';

let systemFiles = null;
function page(script) {
  if (!systemFiles) {
    systemFiles = { binaries: {}, files: { '/Sys/canvas2d/canvaskit.js': fs.readFileSync(path.join(SYS, 'canvas2d', 'canvaskit.js'), 'utf8') } };
    systemFiles.binaries['/Sys/canvas2d/canvaskit.wasm'] = fs.readFileSync(CODE);
    for (const font of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) systemFiles.binaries['/Sys/fonts/' + font] = fs.readFileSync(path.join(SYS, 'fonts', font));
  }
  const p = createPage({ files: Object.assign({ 'index.js': script || '' }, systemFiles.files), binaries: systemFiles.binaries });
  p.boot();
  assert.deepStrictEqual(p.log.filter(function (l) { return /script error|not available/.test(l); }), []);
  return p;
}

const CONTEXT = "var canvas = document.createElement('canvas'); canvas.width = 64; canvas.height = 48; var ctx = canvas.getContext('2d');";

test('colours in every CSS form read back as browsers serialise them; others are ignored', { skip: missing }, function () {
  const p = page(CONTEXT);
  const cases = [
    ['red', '#ff0000'], ['RED', '#ff0000'], ['RebeccaPurple', '#663399'], ['#0a0', '#00aa00'], ['blue', '#0000ff'],
    ['#123456', '#123456'], ['#abcdef80', 'rgba(171, 205, 239, 0.5)'], ['rgb(200, 100, 50)', '#c86432'], ['#08f8', 'rgba(0, 136, 255, 0.533)'],
    ['rgba(255,0,0,0.3)', 'rgba(255, 0, 0, 0.3)'], ['rgba(1,2,3,0.123456)', 'rgba(1, 2, 3, 0.12)'], ['rgb(10% 60% 90%)', '#1a99e6'],
    ['rgb(255 0 128 / 40%)', 'rgba(255, 0, 128, 0.4)'], ['hsl(120 50% 50% / 50%)', 'rgba(64, 191, 64, 0.5)'],
    ['hsla(30, 100%, 50%, 0.7)', 'rgba(255, 128, 0, 0.7)'], ['hwb(90 10% 20%)', '#73cc1a'], ['transparent', 'rgba(0, 0, 0, 0)'],
    ['rgb(300, -5, 20.6)', '#ff0015'], ['#fff', '#ffffff'],
    // Not colours: the previous value stays.
    ['bogus', '#ffffff'], ['#12', '#ffffff'], ['rgb(1, 2)', '#ffffff'], ['hsl(10, 20, 30)', '#ffffff'],
  ];
  const got = plain(p.run('[' + cases.map(function (c) { return '(ctx.fillStyle = ' + JSON.stringify(c[0]) + ', ctx.fillStyle)'; }).join(', ') + ']'));
  assert.deepStrictEqual(got, cases.map(function (c) { return c[1]; }));
});

test('the font shorthand reads back as browsers serialise it; others are ignored', { skip: missing }, function () {
  const p = page(CONTEXT);
  // As Chromium reads them back (each set after '18px serif').
  const cases = [
    ['bold 20px TestSans', 'bold 20px TestSans'], ['italic 700 12px/30px TestSans, serif', 'italic bold 12px TestSans, serif'],
    ['2em TestSans', '32px TestSans'], ['12pt sans-serif', '16px sans-serif'], ['small-caps 300 condensed 9.5px "A B", monospace', '300 small-caps 9.5px "A B", monospace'],
    ['italic small-caps bold 10px x', 'italic bold small-caps 10px x'], ['oblique 10px x', 'italic 10px x'], ['lighter 10px x', '100 10px x'],
    ['10px Arial Black', '10px "Arial Black"'], ['xx-small x', '9px x'], ['larger x', '19.2px x'], ['10.123456px x', '10.1235px x'],
    ['large serif', '18px serif'], ['italic', '18px serif'], ['20px', '18px serif'], ['10px 3d', '18px serif'], ['-1px x', '18px serif'],
  ];
  const got = plain(p.run('[' + cases.map(function (c) { return "(ctx.font = '18px serif', ctx.font = " + JSON.stringify(c[0]) + ', ctx.font)'; }).join(', ') + ']'));
  assert.deepStrictEqual(got, cases.map(function (c) { return c[1]; }));
  assert.strictEqual(p.run("document.createElement('canvas').getContext('2d').font"), '10px sans-serif');
});

test('measureText gives what Chromium gives for the same face', { skip: missing }, function () {
  const p = page(CONTEXT);
  // Chromium's numbers for DejaVu Sans (as @font-face), 16px and 12px.
  const keys = ['width', 'actualBoundingBoxLeft', 'actualBoundingBoxRight', 'actualBoundingBoxAscent', 'actualBoundingBoxDescent',
    'fontBoundingBoxAscent', 'fontBoundingBoxDescent', 'alphabeticBaseline', 'hangingBaseline', 'ideographicBaseline'];
  const measure = function (text, extra) {
    return plain(p.run("ctx.font = '16px sans-serif'; " + (extra || '') + "; var m = ctx.measureText(" + JSON.stringify(text) + '); ' +
      JSON.stringify(keys) + '.map(function (k) { return m[k]; })'));
  };
  assert.deepStrictEqual(measure('Hello World'), [91.4921875, -1, 90.3359375, 12, 0, 15, 4, 0, 12, -4]);
  // Kerning: AV is narrower than A and V apart.
  assert.deepStrictEqual(measure('AV')[0], 20.8671875);
  assert.deepStrictEqual(measure('W', "ctx.font = '40px sans-serif'")[0], 39.55078125);
  // Alignment and baselines move the boxes, not the width: top, middle and
  // bottom by the em box (the face's typographic metrics), hanging and
  // ideographic by the rounded ascent and descent.
  const centred = measure('Hello World', "ctx.textAlign = 'center'; ctx.textBaseline = 'top'");
  assert.strictEqual(centred[0], 91.4921875);
  assert.strictEqual(centred[1], 91.4921875 / 2 - 1);
  assert.deepStrictEqual(centred.slice(5, 8), [2.84375, 16.15625, -12.15625]);
  const baselines = ['top', 'hanging', 'middle', 'ideographic', 'bottom'].map(function (b) {
    // Chromium computes these in single precision.
    return measure('Hg', "ctx.font = '12px sans-serif'; ctx.textBaseline = '" + b + "'").slice(5, 10).map(function (v) { return Math.round(v * 1e4) / 1e4; });
  });
  assert.deepStrictEqual(baselines, [
    [1.875, 12.125, -9.125, -0.325, -12.125], [2.2, 11.8, -8.8, 0, -11.8], [7.875, 6.125, -3.125, 5.675, -6.125],
    [14, 0, 3, 11.8, 0], [13.875, 0.125, 2.875, 11.675, -0.125]]);
});

// Shaping keeps a builder for each face and size used last: each line is
// shaped on its own, whichever lines came before at that size, and as
// before once the builders kept were replaced by those of other sizes.
test('lines shaped one after another at a size, and after many other sizes, measure as alone', { skip: missing }, function () {
  const p = page(CONTEXT);
  const measured = plain(p.run("var w = []; ctx.font = '16px sans-serif'; w.push(ctx.measureText('AV').width, ctx.measureText('Hello World').width);" +
    " for (var s = 17; s <= 60; s++) { ctx.font = s + 'px sans-serif'; ctx.measureText('size ' + s); }" +
    " ctx.font = '40px sans-serif'; w.push(ctx.measureText('W').width); ctx.font = '16px sans-serif'; w.push(ctx.measureText('AV Hello World').width); w"));
  assert.deepStrictEqual(measured.slice(0, 3), [20.8671875, 91.4921875, 39.55078125]);
  const alone = plain(page(CONTEXT).run("ctx.font = '16px sans-serif'; ctx.measureText('AV Hello World').width"));
  assert.strictEqual(measured[3], alone);
});

test('pixels: fills, alpha, clearRect, getImageData and putImageData', { skip: missing }, function () {
  const p = page(CONTEXT);
  const px = function (x, y) { return plain(p.run('Array.from(ctx.getImageData(' + x + ', ' + y + ', 1, 1).data)')); };
  p.run("ctx.fillStyle = '#204080'; ctx.fillRect(0, 0, 64, 48); ctx.globalAlpha = 0.5; ctx.fillStyle = '#ffffff'; ctx.fillRect(10, 10, 10, 10); ctx.globalAlpha = 1;");
  assert.deepStrictEqual(px(1, 1), [32, 64, 128, 255]);
  assert.deepStrictEqual(px(15, 15), [144, 160, 192, 255]);
  p.run('ctx.clearRect(30, 30, 4, 4)');
  assert.deepStrictEqual(px(31, 31), [0, 0, 0, 0]);
  // Straight alpha in and out, outside the canvas as zeros, a dirty rectangle.
  p.run('var d = ctx.createImageData(2, 2); d.data.set([255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 64, 10, 20, 30, 0]); ctx.putImageData(d, 40, 20);');
  assert.deepStrictEqual(plain(p.run('Array.from(ctx.getImageData(40, 20, 2, 2).data)')), [255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 64, 0, 0, 0, 0]);
  assert.deepStrictEqual(plain(p.run('Array.from(ctx.getImageData(63, 47, 2, 1).data)')), [32, 64, 128, 255, 0, 0, 0, 0]);
  p.run('ctx.putImageData(d, 0, 0, 1, 0, 1, 1)');
  assert.deepStrictEqual([px(0, 0), px(1, 0)], [[32, 64, 128, 255], [0, 255, 0, 255]]);
  assert.throws(function () { p.run('ctx.getImageData(0, 0, 0, 4)'); }, /IndexSizeError|source width is 0/);
  // Resizing clears the canvas and the state.
  p.run("ctx.fillStyle = 'red'; canvas.width = 64;");
  assert.deepStrictEqual([px(1, 1), p.run('ctx.fillStyle')], [[0, 0, 0, 0], '#000000']);
});

test('paths: fill rules, transforms, points in paths and strokes, points kept as the transform changes, and the errors', { skip: missing }, function () {
  const p = page(CONTEXT);
  p.run('ctx.beginPath(); ctx.rect(0, 0, 40, 40); ctx.rect(10, 10, 20, 20);');
  assert.deepStrictEqual(plain(p.run("[ctx.isPointInPath(15, 15), ctx.isPointInPath(15, 15, 'evenodd'), ctx.isPointInPath(5, 5, 'evenodd'), ctx.isPointInPath(45, 5)]")),
    [true, false, true, false]);
  // Points given under a transform stay where they were put when it changes.
  p.run('ctx.beginPath(); ctx.translate(20, 0); ctx.moveTo(0, 0); ctx.lineTo(10, 0); ctx.lineTo(10, 10); ctx.closePath(); ctx.resetTransform();');
  assert.deepStrictEqual(plain(p.run('[ctx.isPointInPath(28, 2), ctx.isPointInPath(8, 2)]')), [true, false]);
  p.run('ctx.lineWidth = 4; ctx.beginPath(); ctx.moveTo(0, 20); ctx.lineTo(60, 20);');
  assert.deepStrictEqual(plain(p.run('[ctx.isPointInStroke(30, 21.5), ctx.isPointInStroke(30, 23)]')), [true, false]);
  const path2d = plain(p.run("var q = new Path2D('M0 0 h10 v10 h-10 z'); var r = new Path2D(); r.addPath(q, { e: 20 }); [ctx.isPointInPath(q, 5, 5), ctx.isPointInPath(r, 25, 5), ctx.isPointInPath(r, 5, 5)]"));
  assert.deepStrictEqual(path2d, [true, true, false]);
  for (const call of ['ctx.arc(0, 0, -1, 0, 1)', 'ctx.arcTo(0, 0, 1, 1, -2)', 'ctx.ellipse(0, 0, -1, 1, 0, 0, 1)']) {
    assert.throws(function () { p.run(call); }, /IndexSizeError|negative/, call);
  }
  assert.throws(function () { p.run('ctx.roundRect(0, 0, 10, 10, [1, 2, 3, 4, 5])'); }, /RangeError|radii/);
  assert.throws(function () { p.run("ctx.fill('sideways')"); }, /TypeError|CanvasFillRule/);
  assert.throws(function () { p.run('ctx.drawImage(canvas, 1)'); }, /TypeError|arities/);
  assert.throws(function () { p.run('ctx.drawImage({}, 0, 0)'); }, /TypeError/);
  // Non-finite arguments are ignored, as in browsers.
  assert.strictEqual(p.run('ctx.beginPath(); ctx.moveTo(NaN, 0); ctx.lineTo(Infinity, 3); ctx.isPointInPath(0, 0)'), false);
  // The current path keeps the points where they were put on the canvas while
  // the transform changes between them (across saves, turns and a transform
  // that cannot be inverted, under which points are ignored, as in Chromium).
  const cases = [
    ['moved between points', 'ctx.moveTo(0, 0); ctx.lineTo(10, 0); ctx.translate(20, 0); ctx.lineTo(10, 10); ctx.lineTo(0, 10); ctx.closePath();',
      [[15, 5, true], [5, 5, false], [25, 9, true]]],
    ['turned inside a save', 'ctx.save(); ctx.translate(10, 10); ctx.rotate(Math.PI / 2); ctx.moveTo(0, 0); ctx.lineTo(10, 0); ctx.restore(); ctx.lineTo(0, 20); ctx.closePath();',
      [[7, 17, true], [3, 12, false], [12, 15, false]]],
    ['a transform that cannot be inverted between', 'ctx.moveTo(0, 0); ctx.lineTo(20, 0); ctx.scale(0, 0); ctx.lineTo(5, 5); ctx.setTransform(1, 0, 0, 1, 0, 0); ctx.lineTo(20, 20); ctx.lineTo(0, 20); ctx.closePath();',
      [[15, 5, true], [5, 15, true], [25, 5, false]]],
    ['queried under another transform', 'ctx.rect(0, 0, 10, 10); ctx.translate(30, 0); ctx.scale(2, 2);', [[5, 5, true], [35, 5, false]]],
  ];
  for (const [name, build, points] of cases) {
    const got = plain(p.run('ctx.reset(); ctx.beginPath(); ' + build + ' [' + points.map(function (q) { return 'ctx.isPointInPath(' + q[0] + ', ' + q[1] + ')'; }).join(', ') + ']'));
    assert.deepStrictEqual(got, points.map(function (q) { return q[2]; }), name);
  }
  // A fill under a later transform covers where the points were put.
  const pixel = function (x, y) { return plain(p.run('Array.from(ctx.getImageData(' + x + ', ' + y + ', 1, 1).data)')); };
  p.run('ctx.reset(); ctx.beginPath(); ctx.rect(0, 0, 10, 10); ctx.translate(30, 0); ctx.rotate(0.3); ctx.fill(); ctx.resetTransform(); ctx.lineTo(10, 40); ctx.lineTo(0, 40); ctx.fill();');
  assert.deepStrictEqual([pixel(5, 5), pixel(35, 5), pixel(2, 30)], [[0, 0, 0, 255], [0, 0, 0, 0], [0, 0, 0, 255]]);
});

test('save and restore keep styles, transforms and clips, each level of the stack its own', { skip: missing }, function () {
  const p = page(CONTEXT);
  const px = function (x, y) { return plain(p.run('Array.from(ctx.getImageData(' + x + ', ' + y + ', 1, 1).data)')); };
  p.run("ctx.save(); ctx.fillStyle = 'blue'; ctx.translate(5, 5); ctx.beginPath(); ctx.rect(0, 0, 10, 10); ctx.clip(); ctx.fillRect(-5, -5, 64, 48);");
  assert.deepStrictEqual([px(7, 7), px(20, 20)], [[0, 0, 255, 255], [0, 0, 0, 0]]);
  p.run('ctx.restore(); ctx.fillRect(20, 20, 5, 5);');
  assert.deepStrictEqual([px(21, 21), p.run('ctx.fillStyle'), plain(p.run('[ctx.getTransform().e, ctx.getLineDash().length]'))],
    [[0, 0, 0, 255], '#000000', [0, 0]]);
  // A clip made without a save lasts until the canvas is reset.
  p.run('ctx.beginPath(); ctx.rect(0, 0, 2, 2); ctx.clip(); ctx.fillRect(0, 0, 64, 48);');
  assert.deepStrictEqual(px(30, 30), [0, 0, 0, 0]);
  p.run('canvas.height = 48; ctx.fillRect(0, 0, 64, 48);');
  assert.deepStrictEqual(px(30, 30), [0, 0, 0, 255]);
  // Each saved state keeps its own values, however deep the stack, and what
  // the getters give cannot change them.
  const read = '[ctx.fillStyle, ctx.globalAlpha, ctx.lineWidth, ctx.getLineDash().join(), ctx.getTransform().e, ctx.font, ctx.globalCompositeOperation]';
  const levels = [
    "ctx.fillStyle = '#102030'; ctx.globalAlpha = 0.5; ctx.lineWidth = 3; ctx.setLineDash([1, 2]); ctx.translate(5, 0); ctx.font = 'bold 12px serif'; ctx.globalCompositeOperation = 'multiply';",
    "ctx.fillStyle = '#405060'; ctx.globalAlpha = 0.25; ctx.lineWidth = 7; ctx.setLineDash([4]); ctx.translate(2, 0); ctx.font = '20px monospace'; ctx.globalCompositeOperation = 'xor';",
    "ctx.fillStyle = '#708090'; ctx.globalAlpha = 1; ctx.lineWidth = 1; ctx.setLineDash([]); ctx.resetTransform(); ctx.font = '9px sans-serif'; ctx.globalCompositeOperation = 'copy';",
  ];
  const seen = [plain(p.run('ctx.reset(); ' + read))];
  for (const level of levels) seen.push(plain(p.run('ctx.save(); ' + level + ' ctx.getLineDash().push(99); ' + read)));
  assert.deepStrictEqual(seen[1], ['#102030', 0.5, 3, '1,2', 5, 'bold 12px serif', 'multiply']);
  for (let i = levels.length - 1; i >= 0; i--) assert.deepStrictEqual(plain(p.run('ctx.restore(); ' + read)), seen[i], 'after restoring to level ' + i);
});

test('the sprite loop draws what the rasteriser draws', { skip: missing }, function () {
  const p = page(CONTEXT + `
    var sprite = document.createElement('canvas'); sprite.width = 20; sprite.height = 16;
    var s = sprite.getContext('2d');
    for (var y = 0; y < 16; y++) for (var x = 0; x < 20; x++) {
      s.fillStyle = 'rgba(' + x * 12 + ',' + y * 15 + ',' + (x * y) % 255 + ',' + ((x + y) % 4 + 1) / 4 + ')'; s.fillRect(x, y, 1, 1);
    }
    var tile = document.createElement('canvas'); tile.width = 8; tile.height = 8;
    var t = tile.getContext('2d'); t.fillStyle = '#c84'; t.fillRect(0, 0, 8, 8); t.fillStyle = '#48c'; t.fillRect(2, 2, 3, 3);
    // Draws one way, then the same under a clip of the whole canvas, which
    // the sprite loop leaves to the rasteriser; the largest difference.
    function compare(draw) {
      var out = [];
      for (var clip = 0; clip < 2; clip++) {
        ctx.reset();
        ctx.fillStyle = '#345'; ctx.fillRect(0, 0, 64, 48);
        ctx.fillStyle = 'rgba(200, 100, 50, 0.5)'; ctx.fillRect(10, 10, 30, 30);
        if (clip) { ctx.beginPath(); ctx.rect(0, 0, 64, 48); ctx.clip(); }
        draw();
        out.push(ctx.getImageData(0, 0, 64, 48).data);
      }
      var worst = 0;
      for (var i = 0; i < out[0].length; i++) worst = Math.max(worst, Math.abs(out[0][i] - out[1][i]));
      return worst;
    }`);
  const cases = [
    ['whole pixels', 'ctx.drawImage(sprite, 5, 7)', 2],
    ['an opaque tile on whole pixels', 'ctx.drawImage(tile, 3, 4); ctx.drawImage(tile, 11, 4)', 0],
    ['between pixels', 'ctx.drawImage(sprite, 5.3, 7.6)', 2],
    ['scaled up', 'ctx.drawImage(sprite, 3.2, 4.1, 47, 37)', 2],
    ['scaled down', 'ctx.drawImage(sprite, 3.2, 4.1, 11, 9)', 2],
    ['a part', 'ctx.drawImage(sprite, 4, 3, 9, 8, 10.4, 12.2, 30, 25)', 2],
    ['mirrored', 'ctx.translate(60, 0); ctx.scale(-1.5, 1); ctx.drawImage(sprite, 2.3, 5.7)', 2],
    ['faded', 'ctx.globalAlpha = 0.37; ctx.drawImage(sprite, 20.25, 20.75, 33, 21)', 2],
    ['nearest', 'ctx.imageSmoothingEnabled = false; ctx.drawImage(sprite, 3.2, 4.1, 47, 37)', 0],
    ['past the edges', 'ctx.drawImage(sprite, -7.3, -5.2, 40, 30)', 2],
    // Turned: antialiased edges as a sum of exact cuts, a little off at corners.
    ['turned', 'ctx.translate(30, 24); ctx.rotate(0.3); ctx.drawImage(sprite, -10, -8)', 24],
    ['turned a part, faded', 'ctx.translate(35, 25); ctx.rotate(2.5); ctx.globalAlpha = 0.6; ctx.drawImage(sprite, 2, 2, 12, 10, -15, -12, 30, 24)', 24],
    ['skewed', 'ctx.transform(1, 0.4, -0.3, 1.1, 20, 5); ctx.drawImage(sprite, 5.5, 6.25)', 24],
  ];
  for (const [name, draw, bound] of cases) {
    const worst = p.run('compare(function () { ' + draw + ' })');
    assert.ok(worst <= bound, name + ': differs by up to ' + worst + ' (bound ' + bound + ')');
  }
});

test('FontFace and document.fonts: faces from bytes and from url(), check and ready', { skip: missing }, async function () {
  const p = page(CONTEXT + `
    var bytes = _utils.loadBinaryAsset('/Sys/fonts/DejaVuSans-Bold.ttf');
    var face = new FontFace('Game Bold', bytes, { weight: 'bold' });
    var fromUrl = new FontFace('Game Url', 'url(/Sys/fonts/DejaVuSans.ttf)');
    var broken = new FontFace('Game Broken', 'url(missing.ttf)');
    document.fonts.add(face); document.fonts.add(fromUrl); document.fonts.add(broken);
    var results = [];
    fromUrl.load().then(function (f) { results.push('loaded ' + f.family); });
    broken.load().catch(function (e) { results.push(e.name); });
  `);
  assert.deepStrictEqual(plain(p.run("[face.status, fromUrl.status, document.fonts.status, document.fonts.check('12px \"Game Bold\"'), document.fonts.size]")),
    ['loaded', 'loading', 'loading', true, 3]);
  p.frame();
  // The promises settle once this turn's microtasks have run.
  await new Promise(setImmediate);
  assert.deepStrictEqual(plain(p.run("[fromUrl.status, broken.status, document.fonts.status, results.sort()]")),
    ['loaded', 'error', 'loaded', ['NetworkError', 'loaded Game Url']]);
  // A page face draws: the same width as the runtime's own copy of it.
  assert.strictEqual(p.run("ctx.font = 'bold 16px \"Game Bold\"'; var a = ctx.measureText('Wave').width; ctx.font = 'bold 16px sans-serif'; a === ctx.measureText('Wave').width"), true);
});

test('FontFace reads url() sources that are object URLs and data: URLs', { skip: missing }, async function () {
  const p = page(CONTEXT + `
    var bytes = new Uint8Array(_utils.loadBinaryAsset('/Sys/fonts/DejaVuSans-Bold.ttf'));
    var blobURL = URL.createObjectURL(new Blob([bytes], { type: 'font/ttf' }));
    var binary = ''; for (var i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    var faces = [new FontFace('From Blob', 'url(' + blobURL + ')'), new FontFace('From Data', 'url("data:font/ttf;base64,' + btoa(binary) + '")'),
      new FontFace('Revoked', 'url(blob:http://localhost/none)')];
    var results = [];
    faces.forEach(function (f) { document.fonts.add(f); f.load().then(function () { results.push(f.family + ' loaded'); }, function (e) { results.push(f.family + ' ' + e.name); }); });
  `);
  p.frame();
  await new Promise(setImmediate);
  assert.deepStrictEqual(plain(p.run('results.sort()')), ['From Blob loaded', 'From Data loaded', 'Revoked NetworkError']);
  assert.strictEqual(p.run("ctx.font = 'bold 16px \"From Blob\"'; var a = ctx.measureText('Wave').width; ctx.font = '16px \"From Data\"'; var b = ctx.measureText('Wave').width;" +
    " ctx.font = 'bold 16px sans-serif'; a === ctx.measureText('Wave').width && b === a"), true);
});

test('a 2D canvas the page drops is collected, and the rasteriser\'s memory and its texture are given back', { skip: missing }, async function () {
  const p = page(`
    var screen = document.createElement('canvas').getContext('webgl');
    var remains = (function () {
      var canvas = document.createElement('canvas');
      document.body.appendChild(canvas);
      var ctx = canvas.getContext('2d');
      ctx.font = '12px sans-serif';
      ctx.fillText('text', 2, 20);
      ctx.drawImage(canvas, 0, 0);
      return ctx._remains;
    })();`);
  p.frame();  // composited: the canvas has its texture
  p.run('document.body.removeChild(document.body.lastChild);');
  // As in a running page, a frame passes after the removal: the frame that
  // showed the canvas holds it until the next one.
  p.frame();
  const texture = p.run('remains.texture');
  assert.ok(texture > 0);
  p.clearCalls();
  assert.ok(await collectUntil(function () { return p.run('remains.surface.isDeleted()'); }), 'the canvas was collected');
  assert.deepStrictEqual(plain(p.run('[remains.surface.isDeleted(), remains.paint.isDeleted(), remains.paths[0].builder.isDeleted(), ' +
    'Array.from(remains.fonts.values()).every(function (f) { return f.isDeleted(); }), remains.fonts.size > 0]')), [true, true, true, true, true]);
  // _gl cannot delete a texture: it is emptied and serves the next one.
  const emptied = p.calls.slice(p.calls.findIndex(function (c) { return c[0] === 'bindTexture' && c[2] === texture; }));
  assert.deepStrictEqual(emptied[1].slice(0, 6), ['_texImage2D', 0xde1, 0, 0x1908, 0, 0]);
  p.clearCalls();
  assert.strictEqual(p.run('var again = document.createElement("canvas"); document.body.appendChild(again); again.getContext("2d").fillRect(0, 0, 1, 1); 0'), 0);
  p.frame();
  assert.deepStrictEqual(p.callsNamed('createTexture'), []);
  assert.ok(p.callsNamed('bindTexture').some(function (c) { return c[2] === texture; }), 'the next canvas shows with that texture');
});

test('an OffscreenCanvas 2D context draws as a canvas\'s, is a drawImage source, and its bitmap leaves it transparent', { skip: missing }, async function () {
  const p = page(`
    var offscreen = new OffscreenCanvas(8, 4);
    var octx = offscreen.getContext('2d');
    octx.fillStyle = '#ff0000'; octx.fillRect(0, 0, 8, 4);
    octx.fillStyle = '#0000ff';
    var canvas = document.createElement('canvas'); canvas.width = 8; canvas.height = 4;
    var ctx = canvas.getContext('2d');
    ctx.drawImage(offscreen, 0, 0);
    var fromBitmap = null;
    createImageBitmap(offscreen).then(function (b) { fromBitmap = [b.width, b.height]; });`);
  assert.deepStrictEqual(plain(p.run(`[octx instanceof OffscreenCanvasRenderingContext2D, octx instanceof CanvasRenderingContext2D,
    octx.canvas === offscreen, Array.from(ctx.getImageData(1, 1, 1, 1).data)]`)), [true, true, true, [255, 0, 0, 255]]);
  p.run('var bitmap = offscreen.transferToImageBitmap();');
  assert.deepStrictEqual(plain(p.run(`[bitmap.width, bitmap.height, Array.from(bitmap._image.pixels.slice(0, 4)),
    Array.from(octx.getImageData(1, 1, 1, 1).data), octx.fillStyle]`)), [8, 4, [255, 0, 0, 255], [0, 0, 0, 0], '#0000ff']);
  p.run('octx.fillRect(0, 0, 1, 1); ctx.drawImage(bitmap, 0, 0); ctx.drawImage(offscreen, 0, 0);');
  assert.deepStrictEqual(plain(p.run('[Array.from(ctx.getImageData(0, 0, 1, 1).data), Array.from(ctx.getImageData(2, 2, 1, 1).data)]')),
    [[0, 0, 255, 255], [255, 0, 0, 255]]);
  p.frame();
  await new Promise(setImmediate);
  assert.deepStrictEqual(plain(p.run('fromBitmap')), [8, 4]);
});

// The fake GL records calls and reads back no pixels: the GPU backend's
// start-up check (a clear read back) fails there, so the contexts draw into
// memory, as they do in every test of this file, and say why once.
test('where GL does not give back what it drew, 2D contexts draw into memory, with one warning', { skip: missing }, function () {
  const p = page(CONTEXT + " var other = document.createElement('canvas').getContext('2d');");
  assert.deepStrictEqual(plain(p.run('[ctx._gpu, other._gpu, ctx._pixels !== null]')), [null, null, true]);
  const warnings = p.log.filter(function (l) { return /without the GPU/.test(l); });
  assert.strictEqual(warnings.length, 1, p.log.join('\n'));
  assert.match(warnings[0], /2D canvases draw without the GPU: the GL did not give back what the backend drew/);
});

// A canvas shown at its own size on whole pixels is composited with the
// nearest texel (the same picture, one texel read a pixel); scaled, or
// between pixels, with the linear filter; image-rendering pixelated always
// with the nearest.
test('the compositor takes the nearest texel for a 2D canvas shown at its size on whole pixels, else the linear filter', { skip: missing }, function () {
  const p = page(CONTEXT + ' document.body.appendChild(canvas); ctx.fillRect(0, 0, 8, 8);');
  const NEAREST = 0x2600, LINEAR = 0x2601, MIN_FILTER = 0x2801, MAG_FILTER = 0x2800;
  const cases = [
    ['position: absolute; left: 0; top: 0; width: 64px; height: 48px', NEAREST],
    ['position: absolute; left: 10px; top: 3px; width: 64px; height: 48px', NEAREST],
    ['position: absolute; left: 10.5px; top: 3px; width: 64px; height: 48px', LINEAR],
    ['position: absolute; left: 0; top: 0; width: 128px; height: 96px', LINEAR],
    ['position: absolute; left: 0; top: 0; width: 63px; height: 48px', LINEAR],
    // A lone canvas without a size of its own is stretched over the surface.
    ['', LINEAR],
    ['image-rendering: pixelated; position: absolute; left: 0; top: 0; width: 128px; height: 96px', NEAREST],
  ];
  for (const [style, filter] of cases) {
    p.run('canvas.style.cssText = ' + JSON.stringify(style) + ';');
    p.frame();
    p.clearCalls();
    p.frame();
    const texture = p.run('ctx._remains.texture');
    const at = p.calls.findIndex(function (c) { return c[0] === 'bindTexture' && c[2] === texture; });
    const set = p.calls.slice(at).filter(function (c) { return c[0] === 'texParameteri'; }).slice(0, 2).map(function (c) { return [c[2], c[3]]; });
    assert.deepStrictEqual(set, [[MIN_FILTER, filter], [MAG_FILTER, filter]], style || 'stretched');
  }
});
