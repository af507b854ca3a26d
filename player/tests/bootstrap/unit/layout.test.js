// Where the page's canvases are: style sheets and own styles, each
// element's box, what shows and in what order, where touches land, and the
// page's background.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

// A page of the given markup (the surface is 320 x 240).
function page(html, script) {
  const p = createPage({ file: 'index.html', files: { 'index.html': html + '<script>' + (script || '') + '</script>' } });
  p.boot();
  assert.deepStrictEqual(p.log.filter(function (l) { return /script error/.test(l); }), []);
  return p;
}

function box(p, selector) {
  return plain(p.run(`(function () { var r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map(function (v) { return Math.round(v * 100) / 100; }); })()`));
}

test('each canvas\'s box comes from its style and its containing block, in every unit', function () {
  // [style of the canvas (buffer 200 x 100), style of its parent div, box]
  const cases = [
    ['', '', [0, 0, 320, 240]],                                                   // no size: over the whole surface
    ['width: 100px; height: 50px', '', [8, 8, 100, 50]],                          // in body's margins
    ['width: 50%', '', [8, 8, 152, 76]],                                          // the other side in the buffer's proportions
    ['height: 50vh', '', [8, 8, 240, 120]],
    ['width: 10vw; height: 10vmax', '', [8, 8, 32, 32]],
    ['width: calc(100% - 4px); height: 2em', '', [8, 8, 300, 32]],
    ['width: 80px; height: 40px; margin: 10px 20px', '', [28, 18, 80, 40]],
    ['display: block; width: 100px; height: 10px; margin: 0 auto', '', [110, 8, 100, 10]],
    ['position: absolute; right: 10px; bottom: 5px; width: 64px; height: 32px', '', [246, 203, 64, 32]],
    ['position: absolute; left: 0; right: 0; top: 0; bottom: 0', '', [0, 0, 320, 240]],
    ['position: absolute; left: 28px; top: 53px', '', [28, 53, 200, 100]],              // placed: its buffer's size
    ['position: absolute; left: 50%; top: 50%; width: 100px; height: 60px; transform: translate(-50%, -50%)', '', [110, 90, 100, 60]],
    ['position: fixed; left: 5px; top: 6px; width: 10px; height: 10px', 'position: absolute; left: 100px; top: 100px', [5, 6, 10, 10]],
    ['position: absolute; left: 5px; top: 6px; width: 10px; height: 10px', 'position: absolute; left: 100px; top: 100px; width: 50px; height: 50px', [105, 106, 10, 10]],
    ['position: relative; left: 3px; top: -2px; width: 10px; height: 10px', 'width: 200px; height: 100px; margin-left: 20px', [31, 6, 10, 10]],
    ['width: 100px; height: 50px', 'display: flex; justify-content: center; align-items: center; height: 200px', [110, 83, 100, 50]],
    ['width: 100px; height: 50px', 'display: flex; flex-direction: column; justify-content: flex-end; height: 200px', [8, 158, 100, 50]],
  ];
  for (const [own, parent, expected] of cases) {
    const p = page(`<div id="p" style="${parent}"><canvas width="200" height="100" style="${own}"></canvas></div>`);
    assert.deepStrictEqual(box(p, 'canvas'), expected, 'canvas { ' + own + ' } in div { ' + parent + ' }');
  }
});

test('style sheets apply by specificity and order, own styles over them, !important over all', function () {
  const p = page(`<style>
      canvas { width: 10px; height: 10px; }
      #a { width: 20px !important; }
      .big { width: 30px; height: 30px; }
      div > canvas.big { height: 40px; }
      @media (max-width: 100px) { canvas { width: 99px; } }
      canvas:hover { width: 77px; }
      body { margin: 0 }
    </style>
    <div><canvas id="a" class="big" style="width: 50px"></canvas><canvas id="b" class="big"></canvas><canvas id="c" style="height: 5px"></canvas></div>`);
  assert.deepStrictEqual([box(p, '#a'), box(p, '#b'), box(p, '#c')], [[0, 0, 20, 40], [0, 0, 30, 40], [0, 0, 10, 5]]);
  // The style attribute and the style object are one.
  p.run('document.getElementById("c").setAttribute("style", "width: 7px; height: 8px")');
  assert.deepStrictEqual(box(p, '#c'), [0, 0, 7, 8]);
  assert.strictEqual(p.run('document.getElementById("c").style.width'), '7px');
});

// The canvases the frame composites, by id, bottom first, with their quads'
// opacity (the multiply uniform's alpha).
function composited(p) {
  p.clearCalls();
  p.frame();
  const ids = plain(p.run(`(function () {
    var byTexture = {};
    document.querySelectorAll('canvas').forEach(function (c) { if (c._context) byTexture[c._context._drawingBuffer.texture] = c.id; });
    return byTexture; })()`));
  const out = [];
  p.calls.forEach(function (call, i) {
    if (call[0] !== 'drawArrays') return;
    const bound = p.calls.slice(0, i).filter(function (c) { return c[0] === 'bindTexture' && c[1] === 0xde1; }).pop();
    const multiply = p.calls.slice(0, i).filter(function (c) { return c[0] === 'uniform4f'; }).pop();
    if (ids[bound[2]]) out.push(ids[bound[2]] + (multiply[5] !== 1 ? ' ' + multiply[5] : ''));
  });
  return out;
}

test('the document\'s canvases show in stacking order, with display, visibility and opacity as their styles and their ancestors\' say', function () {
  const p = page(`<style>canvas { position: absolute; width: 10px; height: 10px; }</style>
    <canvas id="a"></canvas><canvas id="b" style="z-index: -1"></canvas><canvas id="c" style="position: static"></canvas>
    <div style="opacity: 0.5"><canvas id="d" style="z-index: 5"></canvas><canvas id="e" style="opacity: 0.5"></canvas></div>
    <div style="visibility: hidden"><canvas id="f"></canvas><canvas id="g" style="visibility: visible"></canvas></div>
    <div style="display: none"><canvas id="h" style="visibility: visible"></canvas></div>
    <canvas id="i" hidden></canvas>`,
  `document.querySelectorAll('canvas').forEach(function (c) { c.getContext('webgl'); });
   var outside = document.createElement('canvas'); outside.getContext('webgl');`);
  // Negative z first, then the box in flow, then the positioned ones in
  // document order, then positive z.
  assert.deepStrictEqual(composited(p), ['b', 'c', 'a', 'e 0.25', 'g', 'd 0.5']);
  p.run('document.getElementById("d").style.display = "none"; document.getElementById("a").style.zIndex = "2"; document.getElementById("c").remove();');
  assert.deepStrictEqual(composited(p), ['b', 'e 0.25', 'g', 'a']);
});

test('a touch lands on the topmost shown canvas under the finger, with coordinates in the page and in the canvas', function () {
  const p = page(`<style>body { margin: 0 } canvas { position: absolute; }</style>
    <canvas id="game" style="left: 20px; top: 10px; width: 200px; height: 100px"></canvas>
    <canvas id="hud" style="left: 0; top: 0; width: 60px; height: 60px; z-index: 1"></canvas>
    <canvas id="glass" style="left: 0; top: 0; width: 320px; height: 240px; z-index: 2; pointer-events: none"></canvas>`,
  `// A probe context outside the document, made first, as engines make one.
   var probe = document.createElement('canvas').getContext('webgl');
   var seen = [];
   ['game', 'hud', 'glass'].forEach(function (id) { document.getElementById(id).getContext('webgl'); });
   document.addEventListener('pointerdown', function (e) { seen.push(e.target.id || e.target.nodeName); seen.push(e.clientX + ',' + e.clientY + ' ' + e.offsetX + ',' + e.offsetY); });`);
  const tap = function (x, y) {
    p.global._mouseMoveCallback(0, x, y);
    p.global._mouseDownCallback(0);
    p.global._mouseUpCallback(0);
  };
  tap(30, 20);
  tap(100, 50);
  tap(300, 200);
  assert.deepStrictEqual(plain(p.run('seen')), ['hud', '30,20 30,20', 'game', '100,50 80,40', 'BODY', '300,200 300,200']);
});

test('the page\'s background is the root\'s, else body\'s, white when neither has one', function () {
  const cases = [
    ['', [255, 255, 255]],
    ['<style>body { background: #102030 }</style>', [16, 32, 48]],
    ['<style>html { background-color: rgb(1, 2, 3) } body { background: red }</style>', [1, 2, 3]],
    ['<style>html { background: transparent } body { background: #102030 }</style>', [16, 32, 48]],
    ['<style>body { background: url(sky.png) no-repeat center / cover, #405060 }</style>', [64, 80, 96]],
  ];
  for (const [sheet, expected] of cases) {
    const p = page(sheet + '<canvas width="4" height="4" style="width: 4px"></canvas>', 'document.querySelector("canvas").getContext("webgl");');
    p.clearCalls();
    p.frame();
    const clear = p.callsNamed('clearColor').find(function (c) { return c[4] === 1; });
    assert.deepStrictEqual(clear.slice(1, 4).map(function (v) { return Math.round(v * 255); }), expected, sheet);
  }
});
