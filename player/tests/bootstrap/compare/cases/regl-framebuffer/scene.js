// A scene of two overlapping triangles drawn with depth into a regl
// framebuffer (color texture + depth-stencil), then that texture and a
// texture made from an array, shown on two quads.
const regl = createREGL({ canvas: document.getElementById('view'), attributes: { antialias: false } });
const target = regl.framebuffer({ width: 128, height: 128, depthStencil: true });
const pattern = regl.texture({
  width: 4, height: 4, mag: 'nearest', min: 'nearest',
  data: new Uint8Array(64).map(function (_, i) { return [255, 128, 0, 255][i % 4] * (((i >> 2) ^ (i >> 4)) & 1) + 40; }),
});
const triangles = regl({
  vert: `
  attribute vec3 position;
  attribute vec3 color;
  varying vec3 v_color;
  void main() { v_color = color; gl_Position = vec4(position, 1); }`,
  frag: `
  precision mediump float;
  varying vec3 v_color;
  void main() { gl_FragColor = vec4(v_color, 1); }`,
  attributes: {
    position: [[-0.9, -0.9, 0.5], [0.6, -0.8, 0.5], [-0.2, 0.9, 0.5], [-0.6, -0.2, 0.2], [0.9, -0.6, 0.8], [0.5, 0.8, 0.2]],
    color: [[1, 0.2, 0.2], [1, 0.2, 0.2], [1, 0.2, 0.2], [0.2, 0.4, 1], [0.2, 1, 0.4], [0.2, 0.4, 1]],
  },
  count: 6,
  depth: { enable: true, func: 'less' },
  framebuffer: target,
});
const show = regl({
  vert: `
  attribute vec2 corner;
  uniform vec4 rect;
  varying vec2 uv;
  void main() { uv = corner; gl_Position = vec4(rect.xy + corner * rect.zw, 0, 1); }`,
  frag: `
  precision mediump float;
  uniform sampler2D image;
  varying vec2 uv;
  void main() { gl_FragColor = texture2D(image, uv); }`,
  attributes: { corner: [[0, 0], [1, 0], [0, 1], [1, 1]] },
  primitive: 'triangle strip',
  count: 4,
  uniforms: { image: regl.prop('image'), rect: regl.prop('rect') },
  depth: { enable: false },
});
window.framesDrawn = 0;
regl.frame(function () {
  regl.clear({ color: [0, 0, 0, 1], depth: 1, stencil: 0, framebuffer: target });
  triangles();
  regl.clear({ color: [0.25, 0.25, 0.3, 1] });
  show([{ image: target, rect: [-0.95, -0.5, 1.0, 1.0] }, { image: pattern, rect: [0.1, -0.5, 0.85, 0.85] }]);
  window.framesDrawn++;
});
