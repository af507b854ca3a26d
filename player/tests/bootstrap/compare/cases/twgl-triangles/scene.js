// A quad of four coloured corners drawn with an index buffer, striped by a
// uniform array, through twgl's program, buffer and uniform helpers.
const gl = document.getElementById('c').getContext('webgl', { antialias: false });
const programInfo = twgl.createProgramInfo(gl, ['vs', 'fs']);
const arrays = {
  position: { numComponents: 2, data: [-0.9, -0.9, 0.9, -0.9, 0.9, 0.9, -0.9, 0.9, -0.3, -0.3, 0.3, -0.3, 0.0, 0.4] },
  color: { numComponents: 3, data: [1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1] },
  indices: [0, 1, 2, 0, 2, 3, 4, 5, 6],
};
const bufferInfo = twgl.createBufferInfoFromArrays(gl, arrays);
window.framesDrawn = 0;

function render() {
  twgl.resizeCanvasToDisplaySize(gl.canvas);
  gl.viewport(0, 0, gl.canvas.width, gl.canvas.height);
  gl.clearColor(0.1, 0.1, 0.15, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  const uniforms = {
    time: 0.25,
    resolution: [gl.canvas.width, gl.canvas.height],
    tint: [1, 1, 1, 0.35, 0.35, 0.35],
  };
  gl.useProgram(programInfo.program);
  twgl.setBuffersAndAttributes(gl, programInfo, bufferInfo);
  twgl.setUniforms(programInfo, uniforms);
  twgl.drawBufferInfo(gl, bufferInfo);
  window.framesDrawn++;
  requestAnimationFrame(render);
}
requestAnimationFrame(render);
