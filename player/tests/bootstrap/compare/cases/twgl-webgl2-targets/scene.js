// twgl.js's WebGL 2 path off screen: a framebuffer with two colour textures
// (RGBA8, drawn at once through drawBuffers and two outputs of one shader)
// and a DEPTH_COMPONENT24 depth texture, cleared with clearBuffer*; the two
// textures shown side by side with texture(), and a corner of the first
// copied to the screen by blitFramebuffer.
const gl = document.getElementById('c').getContext('webgl2', { antialias: false });
requireWebGL2(gl, 'twgl.js');
const sceneProgram = twgl.createProgramInfo(gl, [`#version 300 es
in vec3 position;
in vec3 colour;
out vec3 v_colour;
out float v_depth;
void main() { v_colour = colour; v_depth = position.z; gl_Position = vec4(position, 1.0); }`, `#version 300 es
precision highp float;
in vec3 v_colour;
in float v_depth;
layout(location = 0) out vec4 albedo;
layout(location = 1) out vec4 shade;
void main() {
  albedo = vec4(v_colour, 1.0);
  shade = vec4(vec3(0.5 + 0.5 * v_depth), 1.0) * vec4(0.4, 0.9, 1.0, 1.0);
}`]);
const showProgram = twgl.createProgramInfo(gl, [`#version 300 es
in vec2 corner;
uniform vec4 rect;
out vec2 uv;
void main() { uv = corner; gl_Position = vec4(rect.xy + corner * rect.zw, 0.0, 1.0); }`, `#version 300 es
precision highp float;
uniform sampler2D image;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(image, uv); }`]);
const triangles = twgl.createBufferInfoFromArrays(gl, {
  position: { numComponents: 3, data: [-0.9, -0.9, 0.5, 0.6, -0.8, 0.5, -0.2, 0.9, 0.5, -0.6, -0.2, 0.2, 0.9, -0.6, 0.8, 0.5, 0.8, -0.6] },
  colour: { numComponents: 3, data: [1, 0.2, 0.2, 1, 0.2, 0.2, 1, 0.2, 0.2, 0.2, 0.4, 1, 0.2, 1, 0.4, 0.2, 0.4, 1] },
});
const quad = twgl.createBufferInfoFromArrays(gl, { corner: { numComponents: 2, data: [0, 0, 1, 0, 0, 1, 1, 1] } });
const sceneArrays = twgl.createVertexArrayInfo(gl, sceneProgram, triangles);
const quadArrays = twgl.createVertexArrayInfo(gl, showProgram, quad);
const target = twgl.createFramebufferInfo(gl, [
  { internalFormat: gl.RGBA8, format: gl.RGBA, type: gl.UNSIGNED_BYTE, min: gl.NEAREST, mag: gl.NEAREST },
  { internalFormat: gl.RGBA8, format: gl.RGBA, type: gl.UNSIGNED_BYTE, min: gl.NEAREST, mag: gl.NEAREST },
  { internalFormat: gl.DEPTH_COMPONENT24, format: gl.DEPTH_COMPONENT, type: gl.UNSIGNED_INT, attachmentPoint: gl.DEPTH_ATTACHMENT,
    min: gl.NEAREST, mag: gl.NEAREST },
], 96, 96);
gl.drawBuffers([gl.COLOR_ATTACHMENT0, gl.COLOR_ATTACHMENT1]);
const status = gl.checkFramebufferStatus(gl.FRAMEBUFFER);
if (status !== gl.FRAMEBUFFER_COMPLETE) throw new Error('the framebuffer is incomplete: 0x' + status.toString(16));
window.framesDrawn = 0;
function render() {
  twgl.bindFramebufferInfo(gl, target);
  gl.enable(gl.DEPTH_TEST);
  gl.clearBufferfv(gl.COLOR, 0, [0.05, 0.05, 0.1, 1]);
  gl.clearBufferfv(gl.COLOR, 1, [0.3, 0.1, 0.1, 1]);
  gl.clearBufferfi(gl.DEPTH_STENCIL, 0, 1, 0);
  gl.useProgram(sceneProgram.program);
  twgl.setBuffersAndAttributes(gl, sceneProgram, sceneArrays);
  twgl.drawBufferInfo(gl, sceneArrays);
  gl.disable(gl.DEPTH_TEST);
  twgl.bindFramebufferInfo(gl, null);
  gl.clearColor(0.25, 0.25, 0.3, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(showProgram.program);
  twgl.setBuffersAndAttributes(gl, showProgram, quadArrays);
  twgl.setUniforms(showProgram, { image: target.attachments[0], rect: [-0.95, -0.3, 0.9, 0.9] });
  twgl.drawBufferInfo(gl, quadArrays, gl.TRIANGLE_STRIP);
  twgl.setUniforms(showProgram, { image: target.attachments[1], rect: [0.05, -0.3, 0.9, 0.9] });
  twgl.drawBufferInfo(gl, quadArrays, gl.TRIANGLE_STRIP);
  gl.bindVertexArray(null);
  gl.bindFramebuffer(gl.READ_FRAMEBUFFER, target.framebuffer);
  gl.readBuffer(gl.COLOR_ATTACHMENT0);
  gl.blitFramebuffer(0, 0, 48, 48, 16, 16, 80, 80, gl.COLOR_BUFFER_BIT, gl.NEAREST);
  gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
  window.framesDrawn++;
  requestAnimationFrame(render);
}
requestAnimationFrame(render);
