// twgl.js's WebGL 2 path: GLSL ES 3.00 shaders, a vertex array object
// (createVertexArrayInfo), 64 instanced quads (a per-instance offset, colour
// and layer through vertexAttribDivisor; an integer attribute read with
// vertexAttribIPointer), a 2D texture array of four layers (texImage3D),
// a uniform block (createUniformBlockInfo, bindBufferRange) and an image
// texture; texelFetch reads the image's texels directly.
const gl = document.getElementById('c').getContext('webgl2', { antialias: false });
requireWebGL2(gl, 'twgl.js');
const vs = `#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 offset;
layout(location = 2) in vec4 colour;
layout(location = 3) in uint layer;
uniform Scene {
  vec2 scale;
  float angle;
  vec4 tint;
};
out vec2 v_texcoord;
out vec4 v_colour;
flat out uint v_layer;
void main() {
  float c = cos(angle), s = sin(angle);
  vec2 p = mat2(c, s, -s, c) * position * scale;
  v_texcoord = position * 0.5 + 0.5;
  v_colour = colour * tint;
  v_layer = layer;
  gl_Position = vec4(p + offset, 0.0, 1.0);
}`;
const fs = `#version 300 es
precision highp float;
precision highp sampler2DArray;
in vec2 v_texcoord;
in vec4 v_colour;
flat in uint v_layer;
uniform sampler2DArray u_layers;
uniform sampler2D u_image;
out vec4 outColour;
void main() {
  vec4 pattern = texture(u_layers, vec3(v_texcoord, float(v_layer)));
  vec4 texel = texelFetch(u_image, ivec2(v_texcoord * 63.0), 0);
  outColour = vec4(mix(pattern.rgb, texel.rgb, 0.35) * v_colour.rgb, 1.0);
}`;
const programInfo = twgl.createProgramInfo(gl, [vs, fs]);
const offsets = [], colours = [], layers = [];
for (let i = 0; i < 64; i++) {
  offsets.push(-0.875 + (i % 8) * 0.25, -0.875 + Math.floor(i / 8) * 0.25);
  colours.push(0.5 + 0.5 * Math.sin(i), 0.5 + 0.5 * Math.sin(i * 1.7 + 1), 0.5 + 0.5 * Math.sin(i * 2.3 + 2), 1);
  layers.push(i % 4);
}
const bufferInfo = twgl.createBufferInfoFromArrays(gl, {
  position: { numComponents: 2, data: [-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1] },
  offset: { numComponents: 2, data: offsets, divisor: 1 },
  colour: { numComponents: 4, data: colours, divisor: 1 },
  layer: { numComponents: 1, data: new Uint8Array(layers), divisor: 1, type: gl.UNSIGNED_BYTE },
});
const vertexArrayInfo = twgl.createVertexArrayInfo(gl, programInfo, bufferInfo);
// Four 8x8 layers: stripes, rings, a checker and a diagonal, each in two colours.
const size = 8;
const texels = new Uint8Array(size * size * 4 * 4);
for (let layer = 0; layer < 4; layer++) {
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const on = [x & 2, (Math.max(Math.abs(x - 3.5), Math.abs(y - 3.5)) | 0) & 1, (x + y) & 1, x > y][layer];
      texels.set(on ? [255, 255, 255, 255] : [40 + layer * 50, 60, 200 - layer * 40, 255], ((layer * size + y) * size + x) * 4);
    }
  }
}
const layerTexture = twgl.createTexture(gl, { target: gl.TEXTURE_2D_ARRAY, width: size, height: size, depth: 4, src: texels,
  internalFormat: gl.RGBA8, min: gl.NEAREST, mag: gl.NEAREST });
const sceneBlock = twgl.createUniformBlockInfo(gl, programInfo, 'Scene');
window.framesDrawn = 0;
twgl.createTexture(gl, { src: 'checker.png', min: gl.NEAREST, mag: gl.NEAREST }, function (err, image) {
  if (err) { console.error('checker.png did not load: ' + err); return; }
  function render() {
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.clearColor(0.12, 0.1, 0.16, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.useProgram(programInfo.program);
    twgl.setBlockUniforms(sceneBlock, { scale: [0.1, 0.1], angle: 0.35, tint: [1, 0.95, 0.85, 1] });
    twgl.setUniformBlock(gl, programInfo, sceneBlock);
    twgl.setUniforms(programInfo, { u_layers: layerTexture, u_image: image });
    twgl.setBuffersAndAttributes(gl, programInfo, vertexArrayInfo);
    twgl.drawBufferInfo(gl, vertexArrayInfo, gl.TRIANGLES, 6, 0, 64);
    gl.bindVertexArray(null);
    window.framesDrawn++;
    requestAnimationFrame(render);
  }
  requestAnimationFrame(render);
});
