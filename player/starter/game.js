// A ball that goes where you touch (or click, in `./vornix run . --window`).
// Replace this with your game: the page has WebGL 1, requestAnimationFrame,
// pointer and touch events, Image, Audio, localStorage and console
// (docs/raw-api.md describes the raw API underneath).
var canvas = document.getElementById('game');
canvas.width = window.innerWidth;
canvas.height = window.innerHeight;
var gl = canvas.getContext('webgl');

function compile(type, source) {
  var shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

// One textured square, placed in pixels.
var program = gl.createProgram();
gl.attachShader(program, compile(gl.VERTEX_SHADER,
  'attribute vec2 corner; uniform vec2 centre; uniform vec2 extent; uniform vec2 screen; varying vec2 uv;' +
  'void main() {' +
  '  uv = corner * 0.5 + 0.5;' +
  '  vec2 pixel = centre + corner * extent;' +
  '  gl_Position = vec4(pixel / screen * 2.0 - 1.0, 0.0, 1.0) * vec4(1.0, -1.0, 1.0, 1.0);' +
  '}'));
gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
  'precision mediump float; uniform sampler2D image; varying vec2 uv;' +
  'void main() { gl_FragColor = texture2D(image, vec2(uv.x, 1.0 - uv.y)); }'));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
var cornerAttribute = gl.getAttribLocation(program, 'corner');
gl.enableVertexAttribArray(cornerAttribute);
gl.vertexAttribPointer(cornerAttribute, 2, gl.FLOAT, false, 0, 0);
gl.enable(gl.BLEND);
gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);

var ball = { x: canvas.width / 2, y: canvas.height / 2, radius: 16, ready: false };
var target = { x: ball.x, y: ball.y };

var texture = gl.createTexture();
var image = new Image();
image.onload = function () {
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  ball.radius = image.width / 2;
  ball.ready = true;
  console.log('game: ball.png is ' + image.width + 'x' + image.height);
};
image.onerror = function () { console.error('game: ball.png did not load'); };
image.src = 'ball.png';

// Touches move the ball; their count is kept across runs
// (`./vornix storage THIS_FOLDER` shows it).
var taps = Number(localStorage.getItem('taps')) || 0;
canvas.addEventListener('pointerdown', function (event) {
  target.x = event.clientX;
  target.y = event.clientY;
  taps++;
  localStorage.setItem('taps', String(taps));
});

var last = 0;
function frame(time) {
  var seconds = Math.min((time - last) / 1000, 0.1);
  last = time;
  // Move a tenth of the way to the target every 1/60 s.
  var pull = 1 - Math.pow(0.9, seconds * 60);
  ball.x += (target.x - ball.x) * pull;
  ball.y += (target.y - ball.y) * pull;

  gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
  gl.clearColor(0.1, 0.12, 0.25, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  if (ball.ready) {
    gl.uniform2f(gl.getUniformLocation(program, 'centre'), ball.x, ball.y);
    gl.uniform2f(gl.getUniformLocation(program, 'extent'), ball.radius, ball.radius);
    gl.uniform2f(gl.getUniformLocation(program, 'screen'), gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
