// The instanced sprite scene, a WebGL 2 frame: 4,000 textured 4x4-pixel
// sprites that move and bounce off the edges, in 4 batches of 1,000. Each
// batch is a vertex array object: a quad's corners and indices shared by all,
// and a buffer of its own with one instance per sprite (x, y, the half of
// the texture it shows, a shade), read once per instance. Every frame
// rewrites each batch's instances with bufferSubData and draws the batch
// with one drawElementsInstanced, switching the texture and the tint
// between batches. bench/instanced_scene.cc is the same frame in C++, call
// for call; keep the two in step.
//
// gl: _gl on an OpenGL ES 3.0 context or a WebGL 2 context, whose calls have
// the same shape for everything used here. texImage: the texImage2D of that
// object.
function makeInstancedScene(gl, width, height, texImage) {
  var SPRITES = 4000, BATCHES = 4, PER_BATCH = SPRITES / BATCHES, SIZE = 4;

  var program = buildProgram(gl, 'instanced',
    '#version 300 es\n' +
    'layout(location = 0) in vec2 corner; layout(location = 1) in vec4 sprite;\n' +
    'uniform mat4 projection; out vec2 v_uv; out float v_shade;\n' +
    'void main() { v_uv = vec2(sprite.z + corner.x * 0.5, corner.y); v_shade = sprite.w;\n' +
    '  gl_Position = projection * vec4(sprite.xy + corner * 4.0, 0.0, 1.0); }',
    '#version 300 es\n' +
    'precision mediump float; uniform sampler2D image; uniform vec4 tint; in vec2 v_uv; in float v_shade;\n' +
    'out vec4 color;\n' +
    'void main() { color = texture(image, v_uv) * tint * vec4(v_shade, v_shade, v_shade, 1.0); }');
  var projectionLocation = gl.getUniformLocation(program, 'projection');
  var tintLocation = gl.getUniformLocation(program, 'tint');
  gl.uniform1i(gl.getUniformLocation(program, 'image'), 0);

  // Pixels to clip space, y down.
  var projection = new Float32Array([2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1]);

  var textures = makeSpriteTextures(gl, texImage);

  var cornerBuffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, cornerBuffer);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 1, 0, 1, 1, 0, 1]), gl.STATIC_DRAW);
  var indexBuffer = gl.createBuffer();

  var batches = [];
  for (var b = 0; b < BATCHES; b++) {
    var vertexArray = gl.createVertexArray();
    gl.bindVertexArray(vertexArray);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (b === 0) gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 0, 2, 3]), gl.STATIC_DRAW);
    gl.bindBuffer(gl.ARRAY_BUFFER, cornerBuffer);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 8, 0);
    var instances = new Float32Array(PER_BATCH * 4);
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, instances, gl.DYNAMIC_DRAW);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 4, gl.FLOAT, false, 16, 0);
    gl.vertexAttribDivisor(1, 1);
    batches.push({ vertexArray: vertexArray, buffer: buffer, instances: instances });
  }
  gl.bindVertexArray(null);

  var motion = makeMotion(SPRITES, width, height, SIZE);
  var right = width - SIZE, bottom = height - SIZE;

  function update(batch, instances) {
    var first = batch * PER_BATCH;
    for (var k = 0; k < PER_BATCH; k++) {
      var m = 4 * (first + k);
      moveSprite(motion, m, right, bottom);
      var v = 4 * k;
      instances[v] = motion[m];
      instances[v + 1] = motion[m + 1];
      instances[v + 2] = (k & 1) * 0.5;
      instances[v + 3] = 0.5 + (k % 5) * 0.125;
    }
  }

  var frameNumber = 0;
  return function frame() {
    frameNumber++;
    gl.viewport(0, 0, width, height);
    gl.clearColor(0.05, 0.1, 0.1, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.useProgram(program);
    gl.uniformMatrix4fv(projectionLocation, false, projection);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.activeTexture(gl.TEXTURE0);
    for (var b = 0; b < BATCHES; b++) {
      var batch = batches[b];
      update(b, batch.instances);
      gl.bindVertexArray(batch.vertexArray);
      gl.bindBuffer(gl.ARRAY_BUFFER, batch.buffer);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, batch.instances);
      gl.bindTexture(gl.TEXTURE_2D, textures[b & 1]);
      gl.uniform4f(tintLocation, 1, 1 - b / 8, 0.5 + b / 8, 0.85);
      gl.drawElementsInstanced(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0, PER_BATCH);
    }
    gl.bindVertexArray(null);
    return frameNumber;
  };
}
