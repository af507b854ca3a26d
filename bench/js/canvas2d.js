// The 2D canvas benchmarks, through the stock bootstrap:
// - makeSpriteGame(): a 2D-canvas game's frame on a 640x480 canvas shown on
//   the screen: a background of 80 opaque tiles, 300 drawImage calls of
//   sprites with soft edges (moved, scaled, mirrored, faded, turned), bars
//   and a text overlay.
// - makeTextObject(): an engine's text object: a 2D canvas with two lines of
//   changing text, uploaded into a WebGL texture that a quad shows.
// Each answers { frame(), firstContextMs }: frame() draws one frame.

function makeSprite(size, hue) {
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const c = canvas.getContext('2d');
  const g = c.createRadialGradient(size / 2, size / 2, 2, size / 2, size / 2, size / 2);
  g.addColorStop(0, 'hsl(' + hue + ', 90%, 70%)');
  g.addColorStop(1, 'hsla(' + hue + ', 90%, 30%, 0)');
  c.fillStyle = g;
  c.beginPath();
  c.arc(size / 2, size / 2, size / 2, 0, Math.PI * 2);
  c.fill();
  c.fillStyle = '#fff';
  c.fillRect(size / 2 - 2, 4, 4, size / 2);
  return canvas;
}

// An opaque background tile, as a tile map has.
function makeTile(size) {
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const c = canvas.getContext('2d');
  const g = c.createLinearGradient(0, 0, size, size);
  g.addColorStop(0, '#204060');
  g.addColorStop(1, '#103050');
  c.fillStyle = g;
  c.fillRect(0, 0, size, size);
  c.strokeStyle = '#305070';
  c.strokeRect(0.5, 0.5, size - 1, size - 1);
  return canvas;
}

function makeSpriteGame() {
  const started = Date.now();
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 480;
  document.body.appendChild(canvas);
  const ctx = canvas.getContext('2d');
  const firstContextMs = Date.now() - started;
  const tile = makeTile(64);
  const sprites = [makeSprite(32, 20), makeSprite(32, 120), makeSprite(32, 280)];
  let t = 0;
  function frame() {
    ctx.fillStyle = '#102030';
    ctx.fillRect(0, 0, 640, 480);
    for (let y = 0; y < 480; y += 64) for (let x = 0; x < 640; x += 64) ctx.drawImage(tile, x, y);
    for (let i = 0; i < 300; i++) {
      const sprite = sprites[i % 3];
      const x = (i * 97 + t * (1 + i % 5) * 0.7) % 680 - 20, y = (i * 61 + t * (i % 3) * 0.9) % 500 - 10;
      switch (i % 6) {
        case 0: case 1: ctx.drawImage(sprite, x, y); break;
        case 2: ctx.drawImage(sprite, x, y, 48, 48); break;
        case 3: ctx.save(); ctx.translate(x + 16, y); ctx.scale(-1, 1); ctx.drawImage(sprite, -16, 0); ctx.restore(); break;
        case 4: ctx.globalAlpha = 0.5; ctx.drawImage(sprite, 4, 4, 24, 24, x, y, 24, 24); ctx.globalAlpha = 1; break;
        default: ctx.save(); ctx.translate(x + 16, y + 16); ctx.rotate((i + t) * 0.05); ctx.drawImage(sprite, -16, -16); ctx.restore();
      }
    }
    for (let i = 0; i < 12; i++) {
      ctx.fillStyle = '#400';
      ctx.fillRect(20 + i * 50, 440, 40, 8);
      ctx.fillStyle = '#2c2';
      ctx.fillRect(20 + i * 50, 440, 40 * ((i * 7 + t) % 10) / 10, 8);
    }
    ctx.fillStyle = 'rgba(0, 0, 0, 0.6)';
    ctx.fillRect(10, 10, 200, 50);
    ctx.fillStyle = '#fff';
    ctx.font = 'bold 16px sans-serif';
    ctx.fillText('SCORE ' + (1000 + t * 37), 20, 32);
    ctx.font = '12px sans-serif';
    ctx.fillText('Frame ' + t, 20, 50);
    t++;
  }
  return { frame: frame, firstContextMs: firstContextMs };
}

// The text object: `update` says whether the frame changes the text (and
// uploads it) or only draws the quad with the texture as it is.
function makeTextObject() {
  const screen = document.createElement('canvas');
  document.body.appendChild(screen);
  const gl = screen.getContext('webgl');
  const started = Date.now();
  const text = document.createElement('canvas');
  text.width = 256;
  text.height = 64;
  const c = text.getContext('2d');
  const firstContextMs = Date.now() - started;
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
      c.clearRect(0, 0, 256, 64);
      c.font = 'bold 22px sans-serif';
      c.fillStyle = '#ffd040';
      c.strokeStyle = '#000';
      c.lineWidth = 3;
      c.strokeText('Score ' + (t * 13), 8, 28);
      c.fillText('Score ' + (t * 13), 8, 28);
      c.font = '14px sans-serif';
      c.fillStyle = '#fff';
      c.fillText('Level ' + (1 + (t >> 4)) + ' - time ' + t, 8, 54);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, text);
    }
    gl.clearColor(0.1, 0.15, 0.2, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    t++;
  }
  return { frame: frame, firstContextMs: firstContextMs };
}
