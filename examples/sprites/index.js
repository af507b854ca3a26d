// Textured sprites: balls bounce over a sky, and the ship jumps to wherever
// the screen is touched and follows the finger while it stays down.
var width = 0;
var height = 0;
var program = 0;
var rectLocation = -1;
var textures = {};
var sizes = {};
var frame = 0;
var ship = { x: 0, y: 0 };
var pointers = {}; // pointer -> { x, y, down }

function compile(type, source) {
  var shader = _gl.createShader(type);
  _gl.shaderSource(shader, source);
  _gl.compileShader(shader);
  if (!_gl.getShaderParameter(shader, _gl.COMPILE_STATUS)) {
    console.log("shader did not compile: " + _gl.getShaderInfoLog(shader));
  }
  return shader;
}

function loadTexture(name) {
  var texture = _gl.createTexture();
  _gl.bindTexture(_gl.TEXTURE_2D, texture);
  _gl.texParameteri(_gl.TEXTURE_2D, _gl.TEXTURE_MIN_FILTER, _gl.NEAREST);
  _gl.texParameteri(_gl.TEXTURE_2D, _gl.TEXTURE_MAG_FILTER, _gl.NEAREST);
  _gl.texParameteri(_gl.TEXTURE_2D, _gl.TEXTURE_WRAP_S, _gl.CLAMP_TO_EDGE);
  _gl.texParameteri(_gl.TEXTURE_2D, _gl.TEXTURE_WRAP_T, _gl.CLAMP_TO_EDGE);
  // Fewer than eight arguments: the host decodes the named image and uploads it.
  var size = _gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, _gl.RGBA, _gl.UNSIGNED_BYTE, name);
  textures[name] = texture;
  sizes[name] = size;
  var header = _gl._getImageDimensions(name);
  if (header[0] != size[0] || header[1] != size[1]) {
    console.log("sprites: " + name + " header says " + header + " but decodes as " + size);
  }
  console.log("sprites: " + name + " is " + size[0] + "x" + size[1]);
}

function _documentLoaded(w, h) {
  width = w;
  height = h;
  ship.x = w / 2;
  ship.y = h / 2;
  program = _gl.createProgram();
  // rect: left, top, width, height in pixels, top-left origin like touches.
  _gl.attachShader(program, compile(_gl.VERTEX_SHADER,
    "attribute vec2 corner;\n" +
    "uniform vec4 rect;\n" +
    "uniform vec2 screen;\n" +
    "varying vec2 uv;\n" +
    "void main() {\n" +
    "  uv = corner;\n" +
    "  vec2 pixel = rect.xy + corner * rect.zw;\n" +
    "  gl_Position = vec4(pixel.x / screen.x * 2.0 - 1.0, 1.0 - pixel.y / screen.y * 2.0, 0.0, 1.0);\n" +
    "}\n"));
  _gl.attachShader(program, compile(_gl.FRAGMENT_SHADER,
    "precision mediump float;\n" +
    "uniform sampler2D image;\n" +
    "varying vec2 uv;\n" +
    "void main() { gl_FragColor = texture2D(image, uv); }\n"));
  _gl.linkProgram(program);
  _gl.useProgram(program);
  rectLocation = _gl.getUniformLocation(program, "rect");
  _gl.uniform2f(_gl.getUniformLocation(program, "screen"), w, h);
  _gl.uniform1i(_gl.getUniformLocation(program, "image"), 0);
  _gl.bindBuffer(_gl.ARRAY_BUFFER, _gl.createBuffer());
  _gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), _gl.STATIC_DRAW);
  var corner = _gl.getAttribLocation(program, "corner");
  _gl.enableVertexAttribArray(corner);
  _gl.vertexAttribPointer(corner, 2, _gl.FLOAT, false, 0, 0);
  loadTexture("sky.jpg");
  loadTexture("ball.png");
  loadTexture("ship.png");
  _gl.enable(_gl.BLEND);
  _gl.blendFunc(_gl.SRC_ALPHA, _gl.ONE_MINUS_SRC_ALPHA);
}

function draw(name, left, top, w, h) {
  _gl.bindTexture(_gl.TEXTURE_2D, textures[name]);
  _gl.uniform4f(rectLocation, left, top, w, h);
  _gl.drawArrays(_gl.TRIANGLE_STRIP, 0, 4);
}

// Position along [0, span] of something moving at speed and bouncing at both ends.
function bounce(start, speed, span) {
  var p = (start + speed * frame) % (2 * span);
  return p <= span ? p : 2 * span - p;
}

function _GLDrawFrame() {
  frame++;
  width = _gl._getWindowWidth();
  height = _gl._getWindowHeight();
  _gl.viewport(0, 0, width, height);
  _gl.useProgram(program);
  _gl.uniform2f(_gl.getUniformLocation(program, "screen"), width, height);
  draw("sky.jpg", 0, 0, width, height);
  var ball = sizes["ball.png"];
  for (var i = 0; i < 6; i++) {
    var x = bounce(37 * i, 3 + i, width - ball[0]);
    var y = bounce(53 * i + 11, 2 + i % 3, height - ball[1]);
    draw("ball.png", x, y, ball[0], ball[1]);
  }
  var s = sizes["ship.png"];
  draw("ship.png", ship.x - s[0] / 2, ship.y - s[1] / 2, s[0], s[1]);
}

function _mouseMoveCallback(pointer, x, y) {
  var p = pointers[pointer] || (pointers[pointer] = { x: 0, y: 0, down: false });
  p.x = x;
  p.y = y;
  if (p.down) {
    ship.x = x;
    ship.y = y;
  }
}

function _mouseDownCallback(pointer) {
  var p = pointers[pointer];
  p.down = true;
  ship.x = p.x;
  ship.y = p.y;
}

function _mouseUpCallback(pointer) {
  pointers[pointer].down = false;
}
