// Given to the WebGL 2 pages: the engine's context must be a WebGL 2 one (an
// engine that fell back to WebGL 1 would prove nothing here); the page tells
// the comparison through window.contextVersion.
window.requireWebGL2 = function (gl, engine) {
  if (typeof WebGL2RenderingContext === 'undefined' || !(gl instanceof WebGL2RenderingContext)) {
    throw new Error(engine + ' did not draw on a WebGL 2 context');
  }
  window.contextVersion = 2;
};
