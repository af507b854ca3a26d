// Four panels: (1) an image uploaded with UNPACK_FLIP_Y_WEBGL, (2) an image
// with alpha uploaded premultiplied and blended, (3) a texture drawn through
// a framebuffer with a depth attachment, (4) a LUMINANCE texture updated in
// part with texSubImage2D.
const gl = document.getElementById('c').getContext('webgl', { antialias: false });
const vs = `
attribute vec2 position;
uniform vec4 u_rect;
varying vec2 v_uv;
void main() {
  v_uv = position;
  gl_Position = vec4(u_rect.xy + position * u_rect.zw, 0.0, 1.0);
}`;
const fs = `
precision mediump float;
varying vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() { gl_FragColor = texture2D(u_texture, v_uv) * u_tint; }`;
const solidFs = `
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }`;
const textured = twgl.createProgramInfo(gl, [vs, fs]);
const solid = twgl.createProgramInfo(gl, [vs, solidFs]);
const quad = twgl.createBufferInfoFromArrays(gl, { position: { numComponents: 2, data: [0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1] } });
window.framesDrawn = 0;

const fbi = twgl.createFramebufferInfo(gl, [
  { format: gl.RGBA, type: gl.UNSIGNED_BYTE, min: gl.NEAREST, mag: gl.NEAREST, wrap: gl.CLAMP_TO_EDGE },
  { format: gl.DEPTH_STENCIL },
], 64, 64);
twgl.bindFramebufferInfo(gl, null);

const luminance = twgl.createTexture(gl, {
  format: gl.LUMINANCE, width: 8, height: 8, min: gl.NEAREST, mag: gl.NEAREST,
  src: new Uint8Array(64).map(function (_, i) { return (i * 4) & 255; }),
});
gl.bindTexture(gl.TEXTURE_2D, luminance);
gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
gl.texSubImage2D(gl.TEXTURE_2D, 0, 2, 3, 3, 2, gl.LUMINANCE, gl.UNSIGNED_BYTE, new Uint8Array([255, 200, 150, 100, 50, 0]));
gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);

twgl.createTextures(gl, {
  flipped: { src: 'arrow.png', flipY: true, min: gl.NEAREST, mag: gl.NEAREST, wrap: gl.CLAMP_TO_EDGE },
  premultiplied: { src: 'gradient.png', premultiplyAlpha: true, min: gl.NEAREST, mag: gl.NEAREST, wrap: gl.CLAMP_TO_EDGE },
}, function (err, textures) {
  if (err) { console.error('textures did not load: ' + err); return; }
  function panel(programInfo, x, y, uniforms) {
    gl.useProgram(programInfo.program);
    twgl.setBuffersAndAttributes(gl, programInfo, quad);
    twgl.setUniforms(programInfo, Object.assign({ u_rect: [x, y, 0.9, 0.9] }, uniforms));
    twgl.drawBufferInfo(gl, quad);
  }
  function render() {
    // Into the framebuffer: a red square behind a green one, by depth.
    twgl.bindFramebufferInfo(gl, fbi);
    gl.enable(gl.DEPTH_TEST);
    gl.clearColor(0, 0, 0.5, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    panel(solid, -0.8, -0.8, { u_color: [1, 0, 0, 1], u_rect: [-0.8, -0.8, 1.2, 1.2] });
    panel(solid, -0.3, -0.3, { u_color: [0, 1, 0, 1], u_rect: [-0.3, -0.3, 1.2, 1.2] });
    gl.disable(gl.DEPTH_TEST);
    twgl.bindFramebufferInfo(gl, null);

    gl.clearColor(0.3, 0.3, 0.3, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    panel(textured, -0.95, 0.05, { u_texture: textures.flipped, u_tint: [1, 1, 1, 1] });
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    panel(textured, 0.05, 0.05, { u_texture: textures.premultiplied, u_tint: [1, 1, 1, 1] });
    gl.disable(gl.BLEND);
    panel(textured, -0.95, -0.95, { u_texture: fbi.attachments[0], u_tint: [1, 1, 1, 1] });
    panel(textured, 0.05, -0.95, { u_texture: luminance, u_tint: [1, 0.8, 0.6, 1] });
    window.framesDrawn++;
    requestAnimationFrame(render);
  }
  requestAnimationFrame(render);
});
