// The sprite-batch scene: 2,000 textured 4x4-pixel quads that move and bounce
// off the edges, in 8 batches of 250. Every frame rewrites each batch's
// vertices (x, y, u, v per corner) into its own vertex buffer with
// bufferSubData and draws it with drawElements, switching the texture and
// the tint between batches. bench/scene.cc is the same frame in C++, call
// for call; keep the two in step.
//
// gl: the raw _gl namespace or a WebGL context, whose calls have the same
// shape for everything used here. texImage: the texImage2D of that object.
function makeSpriteScene(gl, width, height, texImage) {
  var QUADS = 2000, BATCHES = 8, PER_BATCH = QUADS / BATCHES, SIZE = 4;

  var program = buildProgram(gl, 'scene',
    'attribute vec2 position; attribute vec2 uv; uniform mat4 projection; varying vec2 v_uv;\n' +
    'void main() { v_uv = uv; gl_Position = projection * vec4(position, 0.0, 1.0); }',
    'precision mediump float; uniform sampler2D image; uniform vec4 tint; varying vec2 v_uv;\n' +
    'void main() { gl_FragColor = texture2D(image, v_uv) * tint; }');
  var positionLocation = gl.getAttribLocation(program, 'position');
  var uvLocation = gl.getAttribLocation(program, 'uv');
  var projectionLocation = gl.getUniformLocation(program, 'projection');
  var tintLocation = gl.getUniformLocation(program, 'tint');
  var imageLocation = gl.getUniformLocation(program, 'image');
  gl.uniform1i(imageLocation, 0);

  // Pixels to clip space, y down.
  var projection = new Float32Array([2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1]);

  var textures = makeSpriteTextures(gl, texImage);

  var indices = new Uint16Array(PER_BATCH * 6);
  for (var q = 0; q < PER_BATCH; q++) {
    indices.set([4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3], 6 * q);
  }
  var indexBuffer = gl.createBuffer();
  gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indexBuffer);
  gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);

  var batches = [];
  for (var b = 0; b < BATCHES; b++) {
    var vertices = new Float32Array(PER_BATCH * 16);
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.DYNAMIC_DRAW);
    batches.push({ buffer: buffer, vertices: vertices });
  }

  var motion = makeMotion(QUADS, width, height, SIZE);
  var right = width - SIZE, bottom = height - SIZE;

  function update(batch, vertices) {
    var first = batch * PER_BATCH;
    for (var k = 0; k < PER_BATCH; k++) {
      var m = 4 * (first + k);
      moveSprite(motion, m, right, bottom);
      var x = motion[m], y = motion[m + 1];
      var v = 16 * k;
      vertices[v] = x;         vertices[v + 1] = y;         vertices[v + 2] = 0;  vertices[v + 3] = 0;
      vertices[v + 4] = x + SIZE; vertices[v + 5] = y;      vertices[v + 6] = 1;  vertices[v + 7] = 0;
      vertices[v + 8] = x + SIZE; vertices[v + 9] = y + SIZE; vertices[v + 10] = 1; vertices[v + 11] = 1;
      vertices[v + 12] = x;    vertices[v + 13] = y + SIZE; vertices[v + 14] = 0; vertices[v + 15] = 1;
    }
  }

  var frameNumber = 0;
  return function frame() {
    frameNumber++;
    gl.viewport(0, 0, width, height);
    gl.clearColor(0.1, 0.1, 0.15, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.useProgram(program);
    gl.uniformMatrix4fv(projectionLocation, false, projection);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.enableVertexAttribArray(positionLocation);
    gl.enableVertexAttribArray(uvLocation);
    for (var b = 0; b < BATCHES; b++) {
      var batch = batches[b];
      update(b, batch.vertices);
      gl.bindBuffer(gl.ARRAY_BUFFER, batch.buffer);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, batch.vertices);
      gl.vertexAttribPointer(positionLocation, 2, gl.FLOAT, false, 16, 0);
      gl.vertexAttribPointer(uvLocation, 2, gl.FLOAT, false, 16, 8);
      gl.bindTexture(gl.TEXTURE_2D, textures[b & 1]);
      gl.uniform4f(tintLocation, 1, 1 - b / 16, 0.5 + b / 16, 0.9);
      gl.drawElements(gl.TRIANGLES, PER_BATCH * 6, gl.UNSIGNED_SHORT, 0);
    }
    return frameNumber;
  };
}
