// A cube from twgl's primitives with a texture per side group, loaded from
// images by twgl.createTextures; depth test and back-face culling; program
// attributes bound to fixed locations (twgl's attribLocations option).
const gl = document.getElementById('c').getContext('webgl', { antialias: false });
const m4 = twgl.m4;
const vs = `
uniform mat4 u_worldViewProjection;
uniform mat4 u_world;
attribute vec4 position;
attribute vec3 normal;
attribute vec2 texcoord;
varying vec2 v_texcoord;
varying vec3 v_normal;
void main() {
  v_texcoord = texcoord;
  v_normal = (u_world * vec4(normal, 0.0)).xyz;
  gl_Position = u_worldViewProjection * position;
}`;
const fs = `
precision mediump float;
varying vec2 v_texcoord;
varying vec3 v_normal;
uniform sampler2D u_diffuse;
uniform vec3 u_lightDir;
void main() {
  vec4 color = texture2D(u_diffuse, v_texcoord);
  float light = 0.35 + 0.65 * max(dot(normalize(v_normal), u_lightDir), 0.0);
  gl_FragColor = vec4(color.rgb * light, 1.0);
}`;
const programInfo = twgl.createProgramInfo(gl, [vs, fs], { attribLocations: { texcoord: 0, normal: 1, position: 2 } });
const cube = twgl.primitives.createCubeBufferInfo(gl, 1.4);
window.framesDrawn = 0;

twgl.createTextures(gl, {
  checker: { src: 'checker.png', min: gl.NEAREST, mag: gl.NEAREST },
  arrow: { src: 'arrow.png', min: gl.NEAREST, mag: gl.NEAREST, wrap: gl.CLAMP_TO_EDGE },
}, function (err, textures) {
  if (err) { console.error('textures did not load: ' + err); return; }
  function render() {
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.enable(gl.DEPTH_TEST);
    gl.enable(gl.CULL_FACE);
    gl.clearColor(0.2, 0.2, 0.25, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    const projection = m4.perspective(50 * Math.PI / 180, 1, 0.5, 10);
    const camera = m4.lookAt([1.8, 2.0, 3.0], [0, 0, 0], [0, 1, 0]);
    const view = m4.inverse(camera);
    const viewProjection = m4.multiply(projection, view);
    gl.useProgram(programInfo.program);
    twgl.setBuffersAndAttributes(gl, programInfo, cube);
    [[-0.8, textures.checker], [0.8, textures.arrow]].forEach(function (item) {
      const world = m4.multiply(m4.translation([item[0], 0, 0]), m4.rotationY(0.4));
      twgl.setUniforms(programInfo, {
        u_world: world,
        u_worldViewProjection: m4.multiply(viewProjection, world),
        u_lightDir: twgl.v3.normalize([0.3, 0.8, 0.6]),
        u_diffuse: item[1],
      });
      twgl.drawBufferInfo(gl, cube);
    });
    window.framesDrawn++;
    requestAnimationFrame(render);
  }
  requestAnimationFrame(render);
});
