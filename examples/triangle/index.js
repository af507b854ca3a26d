// A triangle with a red, a green and a blue corner on a dark blue ground.
var program = 0;
var width = 0;
var height = 0;

function compile(type, source) {
  var shader = _gl.createShader(type);
  _gl.shaderSource(shader, source);
  _gl.compileShader(shader);
  if (!_gl.getShaderParameter(shader, _gl.COMPILE_STATUS)) {
    console.log("shader did not compile: " + _gl.getShaderInfoLog(shader));
  }
  return shader;
}

function _documentLoaded(w, h) {
  width = w;
  height = h;
  program = _gl.createProgram();
  _gl.attachShader(program, compile(_gl.VERTEX_SHADER,
    "attribute vec2 position;\n" +
    "attribute vec3 color;\n" +
    "varying vec3 tint;\n" +
    "void main() { tint = color; gl_Position = vec4(position, 0.0, 1.0); }\n"));
  _gl.attachShader(program, compile(_gl.FRAGMENT_SHADER,
    "precision mediump float;\n" +
    "varying vec3 tint;\n" +
    "void main() { gl_FragColor = vec4(tint, 1.0); }\n"));
  _gl.linkProgram(program);
  if (!_gl.getProgramParameter(program, _gl.LINK_STATUS)) {
    console.log("program did not link: " + _gl.getProgramInfoLog(program));
  }
  // x, y, r, g, b for each corner: bottom left red, bottom right green, top blue.
  var corners = new Float32Array([
    -0.8, -0.8, 1, 0, 0,
     0.8, -0.8, 0, 1, 0,
     0.0,  0.8, 0, 0, 1]);
  _gl.bindBuffer(_gl.ARRAY_BUFFER, _gl.createBuffer());
  _gl.bufferData(_gl.ARRAY_BUFFER, corners, _gl.STATIC_DRAW);
  var position = _gl.getAttribLocation(program, "position");
  var color = _gl.getAttribLocation(program, "color");
  _gl.enableVertexAttribArray(position);
  _gl.vertexAttribPointer(position, 2, _gl.FLOAT, false, 20, 0);
  _gl.enableVertexAttribArray(color);
  _gl.vertexAttribPointer(color, 3, _gl.FLOAT, false, 20, 8);
  console.log("triangle: " + w + "x" + h);
}

function _GLDrawFrame() {
  _gl.viewport(0, 0, _gl._getWindowWidth(), _gl._getWindowHeight());
  _gl.clearColor(0.1, 0.1, 0.3, 1.0);
  _gl.clear(_gl.COLOR_BUFFER_BIT);
  _gl.useProgram(program);
  _gl.drawArrays(_gl.TRIANGLES, 0, 3);
}
