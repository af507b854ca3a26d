// What the frame scenes share: their program, their two 16x16 textures and
// sprites that move in straight lines and bounce off the edges of the
// surface. The C++ twins make theirs with bench/sprites.h, by the same
// formulas.

// A linked program of the two shaders, in use; `what` names it in errors.
function buildProgram(gl, what, vertexSource, fragmentSource) {
  function compile(type, source) {
    var shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(what + ' shader: ' + gl.getShaderInfoLog(shader));
    return shader;
  }
  var program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexSource));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentSource));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(what + ' program: ' + gl.getProgramInfoLog(program));
  gl.useProgram(program);
  return program;
}

// Two 16x16 RGBA textures, sampled nearest; texImage is the texImage2D of gl.
function makeSpriteTextures(gl, texImage) {
  var textures = [];
  for (var t = 0; t < 2; t++) {
    var pixels = new Uint8Array(16 * 16 * 4);
    for (var p = 0; p < 16 * 16; p++) {
      pixels[4 * p] = t ? 255 : (p * 7) & 255;
      pixels[4 * p + 1] = t ? (p * 3) & 255 : 128;
      pixels[4 * p + 2] = (p * 11) & 255;
      pixels[4 * p + 3] = 255;
    }
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    texImage.call(gl, gl.TEXTURE_2D, 0, gl.RGBA, 16, 16, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    textures.push(texture);
  }
  return textures;
}

// x, y, dx, dy of each sprite, in pixels.
function makeMotion(count, width, height, size) {
  var motion = new Float64Array(count * 4);
  for (var i = 0; i < count; i++) {
    motion[4 * i] = (i * 37) % (width - size);
    motion[4 * i + 1] = (i * 91) % (height - size);
    motion[4 * i + 2] = ((i % 7) - 3) * 0.5 + 0.25;
    motion[4 * i + 3] = ((i % 5) - 2) * 0.5 + 0.25;
  }
  return motion;
}

// One step of the sprite whose x is at motion[m]; it turns back at an edge
// (x beyond 0 to right, y beyond 0 to bottom).
function moveSprite(motion, m, right, bottom) {
  var x = motion[m] + motion[m + 2], y = motion[m + 1] + motion[m + 3];
  if (x < 0 || x > right) { motion[m + 2] = -motion[m + 2]; x = motion[m] + motion[m + 2]; }
  if (y < 0 || y > bottom) { motion[m + 3] = -motion[m + 3]; y = motion[m + 1] + motion[m + 3]; }
  motion[m] = x;
  motion[m + 1] = y;
}
