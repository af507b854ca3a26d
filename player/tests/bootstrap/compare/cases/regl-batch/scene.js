// regl makes its own full-page canvas; one command drawn as a batch with
// per-draw props, an element buffer, a uniform struct and alpha blending.
const regl = createREGL({ attributes: { antialias: false } });
const drawShape = regl({
  frag: `
  precision mediump float;
  struct Paint { vec4 color; float glow; };
  uniform Paint paint;
  varying float v_edge;
  void main() { gl_FragColor = vec4(paint.color.rgb * (1.0 - paint.glow * v_edge), paint.color.a); }`,
  vert: `
  precision mediump float;
  attribute vec2 position;
  attribute float edge;
  uniform vec2 offset;
  uniform float scale;
  uniform float angle;
  varying float v_edge;
  void main() {
    v_edge = edge;
    mat2 r = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    gl_Position = vec4(offset + r * position * scale, 0, 1);
  }`,
  attributes: {
    position: [[0, 0], [1, 0], [0.5, 0.866], [-0.5, 0.866], [-1, 0], [-0.5, -0.866], [0.5, -0.866]],
    edge: [0, 1, 1, 1, 1, 1, 1],
  },
  elements: [[0, 1, 2], [0, 2, 3], [0, 3, 4], [0, 4, 5], [0, 5, 6], [0, 6, 1]],
  uniforms: {
    'paint.color': regl.prop('color'),
    'paint.glow': regl.prop('glow'),
    offset: regl.prop('offset'),
    scale: regl.prop('scale'),
    angle: regl.prop('angle'),
  },
  blend: {
    enable: true,
    func: { srcRGB: 'src alpha', srcAlpha: 1, dstRGB: 'one minus src alpha', dstAlpha: 1 },
  },
  depth: { enable: false },
});
window.framesDrawn = 0;
regl.frame(function () {
  regl.clear({ color: [0.05, 0.05, 0.1, 1] });
  const shapes = [];
  for (let i = 0; i < 9; i++) {
    shapes.push({
      color: [0.3 + 0.07 * i, 0.9 - 0.08 * i, 0.2 + 0.09 * (i % 3), 0.75],
      glow: 0.6,
      offset: [-0.6 + 0.6 * (i % 3), -0.6 + 0.6 * Math.floor(i / 3)],
      scale: 0.22 + 0.02 * i,
      angle: 0.2 * i,
    });
  }
  drawShape(shapes);
  window.framesDrawn++;
});
