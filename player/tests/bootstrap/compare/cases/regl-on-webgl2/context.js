// regl has no WebGL 2 path of its own (it draws with WebGL 1 calls and
// GLSL ES 1.00), but takes any context through its gl option: the scene of
// regl-framebuffer (a framebuffer with a colour texture and depth-stencil, a
// data texture) runs here on a WebGL 2 context handed to regl.
const webgl2 = document.getElementById('view').getContext('webgl2', { antialias: false });
requireWebGL2(webgl2, 'regl');
const createWebGL1REGL = createREGL;
window.createREGL = function (options) { return createWebGL1REGL(Object.assign({}, options, { gl: webgl2 })); };
