// The 2D canvas benchmarks, through the stock bootstrap and, the same file,
// in headless Chromium (bench/chromium/canvas2d.js):
// - makeSpriteGame(width, height): a 2D sprite game's frame on a canvas of
//   the surface's size shown on the screen: 64x64 tiles over the canvas, 500
//   sprites from one atlas (each turned, scaled and with its own
//   globalAlpha), 20 fillText calls and four paths.
// - makeTextObject(): an engine's text object: a 2D canvas with two lines of
//   changing text, measured and fitted to them, uploaded into a WebGL
//   texture that a quad shows.
// - makeCanvasChurn(): a 2D canvas made, drawn on and dropped every frame.
// Each answers { frame(), firstContextMs }: frame() draws one frame.

// The sprites' atlas: 16 frames of 64x64, soft-edged.
function makeSpriteAtlas() {
  const atlas = document.createElement('canvas');
  atlas.width = 256;
  atlas.height = 256;
  const c = atlas.getContext('2d');
  for (let i = 0; i < 16; i++) {
    const x = (i % 4) * 64, y = (i >> 2) * 64;
    const g = c.createRadialGradient(x + 32, y + 32, 3, x + 32, y + 32, 30);
    g.addColorStop(0, 'hsl(' + i * 22 + ', 90%, 70%)');
    g.addColorStop(1, 'hsla(' + i * 22 + ', 90%, 30%, 0)');
    c.fillStyle = g;
    c.beginPath();
    c.arc(x + 32, y + 32, 30, 0, Math.PI * 2);
    c.fill();
    c.fillStyle = '#fff';
    c.fillRect(x + 29, y + 6, 6, 26);
  }
  return atlas;
}

// Two opaque 64x64 background tiles side by side, as a tile map has.
function makeTiles() {
  const tiles = document.createElement('canvas');
  tiles.width = 128;
  tiles.height = 64;
  const c = tiles.getContext('2d');
  for (let k = 0; k < 2; k++) {
    const g = c.createLinearGradient(k * 64, 0, k * 64 + 64, 64);
    g.addColorStop(0, k ? '#305030' : '#204060');
    g.addColorStop(1, k ? '#204020' : '#103050');
    c.fillStyle = g;
    c.fillRect(k * 64, 0, 64, 64);
    c.strokeStyle = '#405870';
    c.strokeRect(k * 64 + 0.5, 0.5, 63, 63);
  }
  return tiles;
}

function makeSpriteGame(width, height) {
  const started = performance.now();
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  document.body.appendChild(canvas);
  const ctx = canvas.getContext('2d');
  const firstContextMs = performance.now() - started;
  const atlas = makeSpriteAtlas(), tiles = makeTiles();
  let t = 0;
  function frame() {
    for (let y = 0; y < height; y += 64) {
      for (let x = 0; x < width; x += 64) ctx.drawImage(tiles, (((x >> 6) + (y >> 6)) & 1) * 64, 0, 64, 64, x, y, 64, 64);
    }
    for (let i = 0; i < 500; i++) {
      const f = i % 16;
      const x = (i * 97 + t * (1 + i % 5)) % (width + 40) - 20, y = (i * 61 + t * (1 + i % 3)) % (height + 40) - 20;
      const s = 0.5 + (i % 7) / 6;
      ctx.save();
      ctx.globalAlpha = 0.3 + (i % 8) / 10;
      ctx.translate(x, y);
      ctx.rotate((i + t) * 0.05);
      ctx.scale(s, s);
      ctx.drawImage(atlas, (f % 4) * 64, (f >> 2) * 64, 64, 64, -32, -32, 64, 64);
      ctx.restore();
    }
    // Four paths: a radar, a triangle, a curve and a rounded panel.
    ctx.strokeStyle = 'rgba(120, 255, 120, 0.8)';
    ctx.lineWidth = 3;
    ctx.beginPath();
    ctx.arc(width - 120, 120, 80, 0, Math.PI * 2);
    ctx.moveTo(width - 120, 120);
    ctx.lineTo(width - 120 + 80 * Math.cos(t * 0.1), 120 + 80 * Math.sin(t * 0.1));
    ctx.stroke();
    ctx.fillStyle = 'rgba(255, 80, 40, 0.7)';
    ctx.beginPath();
    ctx.moveTo(100, height - 100);
    ctx.lineTo(220, height - 180);
    ctx.lineTo(300, height - 60);
    ctx.closePath();
    ctx.fill();
    ctx.strokeStyle = '#fc2';
    ctx.lineWidth = 4;
    ctx.beginPath();
    ctx.moveTo(400, height - 80);
    ctx.bezierCurveTo(500, height - 200, 600, height, 700, height - 120);
    ctx.stroke();
    ctx.fillStyle = 'rgba(0, 0, 0, 0.5)';
    ctx.beginPath();
    ctx.roundRect(10, 10, 360, 300, 12);
    ctx.fill();
    // Twenty lines of text, half of them changing every frame.
    ctx.fillStyle = '#fff';
    for (let i = 0; i < 20; i++) {
      ctx.font = (i % 2 ? 'bold ' : '') + (12 + (i % 4) * 2) + 'px sans-serif';
      ctx.fillText('Player ' + i + '  score ' + (i % 2 ? (t * 37 + i * 1013) % 100000 : i * 1013), 20, 30 + i * 14);
    }
    t++;
  }
  return { frame: frame, firstContextMs: firstContextMs };
}

// A 2D canvas made every frame for a moment (a label drawn, then dropped):
// what it held must go back once the collector has found it.
function makeCanvasChurn() {
  let t = 0;
  function frame() {
    const canvas = document.createElement('canvas');
    canvas.width = 256;
    canvas.height = 64;
    const c = canvas.getContext('2d');
    c.fillStyle = '#234';
    c.fillRect(0, 0, 256, 64);
    c.fillStyle = '#fff';
    c.font = '16px sans-serif';
    c.fillText('Label ' + t++, 8, 40);
  }
  return { frame: frame, firstContextMs: 0 };
}

// The text object: `update` says whether the frame changes the text (and
// uploads it) or only draws the quad with the texture as it is.
function makeTextObject() {
  const screen = document.createElement('canvas');
  document.body.appendChild(screen);
  const gl = screen.getContext('webgl');
  const started = performance.now();
  const text = document.createElement('canvas');
  text.width = 256;
  text.height = 64;
  const c = text.getContext('2d');
  const firstContextMs = performance.now() - started;
  const program = gl.createProgram();
  const vs = gl.createShader(gl.VERTEX_SHADER), fs = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(vs, 'attribute vec2 p; varying vec2 uv; void main() { uv = vec2(p.x, 1.0 - p.y) * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }');
  gl.shaderSource(fs, 'precision mediump float; uniform sampler2D t; varying vec2 uv; void main() { gl_FragColor = texture2D(t, uv); }');
  gl.compileShader(vs);
  gl.compileShader(fs);
  gl.attachShader(program, vs);
  gl.attachShader(program, fs);
  gl.linkProgram(program);
  gl.useProgram(program);
  const buffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.enable(gl.BLEND);
  gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
  let t = 0;
  function frame(update) {
    if (update || t === 0) {
      // As an engine's text object does: the lines measured, the canvas
      // made to fit them (which clears it and resets its state), then drawn.
      const score = 'Score ' + (t * 13), level = 'Level ' + (1 + (t >> 4)) + ' - time ' + t;
      c.font = 'bold 22px sans-serif';
      const scoreWidth = c.measureText(score).width;
      c.font = '14px sans-serif';
      const levelWidth = c.measureText(level).width;
      text.width = Math.ceil(Math.max(scoreWidth + 3, levelWidth)) + 16;
      text.height = 64;
      c.font = 'bold 22px sans-serif';
      c.fillStyle = '#ffd040';
      c.strokeStyle = '#000';
      c.lineWidth = 3;
      c.strokeText(score, 8, 28);
      c.fillText(score, 8, 28);
      c.font = '14px sans-serif';
      c.fillStyle = '#fff';
      c.fillText(level, 8, 54);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, text);
    }
    gl.clearColor(0.1, 0.15, 0.2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    t++;
  }
  return { frame: frame, firstContextMs: firstContextMs, gl: gl };
}
