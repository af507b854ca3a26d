// The "runtime": draws with WebGL through the canvas the page gave it, once
// the page has loaded (the page's <body onload>).
Module.start = function () {
  var gl = Module.canvas.getContext('webgl', { antialias: false });
  if (!gl) throw new Error('no WebGL');
  gl.clearColor(0.1, 0.1, 0.2, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.enable(gl.SCISSOR_TEST);
  var colours = [[0.9, 0.2, 0.2], [0.2, 0.8, 0.3], [0.2, 0.4, 0.9], [0.9, 0.8, 0.2]];
  for (var i = 0; i < 4; i++) {
    gl.scissor(20 + i * 72, 40 + (i % 2) * 60, 60, 100);
    gl.clearColor(colours[i][0], colours[i][1], colours[i][2], 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
  }
  if (document.title !== 'Page and script') throw new Error('the title is ' + document.title);
  Module.print('started');
};
