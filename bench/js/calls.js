// The measured loops. The same text runs on the library's context and on the
// benchmark's own engine, whose namespaces have the library's shape with an
// empty native function behind every member. Set before this text: __order
// (task names in the driver's order), __tint, __matrix (uniform locations),
// __texture (a texture name).
var __tasks = {};
(function () {
  var gl = _gl;
  var storage = localStorage;
  var log = console;
  var audio = _audio;
  var tint = __tint, matrix = __matrix, texture = __texture;
  var BLEND = gl.BLEND, TEXTURE_2D = gl.TEXTURE_2D, ARRAY_BUFFER = gl.ARRAY_BUFFER, DYNAMIC_DRAW = gl.DYNAMIC_DRAW;
  var identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  var matrixTyped = new Float32Array(identity);
  var matrixPlain = identity.slice();
  var vectorTyped = new Float32Array([0.5, 0.25, 0.125, 1]);
  var vectorPlain = [0.5, 0.25, 0.125, 1];

  __tasks.uniform4f = function (n) { for (var i = 0; i < n; i++) gl.uniform4f(tint, 0.5, 0.25, 0.125, 1.0); };
  __tasks.viewport = function (n) { for (var i = 0; i < n; i++) gl.viewport(0, 0, 256, 256); };
  __tasks.enable = function (n) { for (var i = 0; i < n; i++) gl.enable(BLEND); };
  __tasks.bindTexture = function (n) { for (var i = 0; i < n; i++) gl.bindTexture(TEXTURE_2D, texture); };
  __tasks.uniformMatrix4fv_typed = function (n) { for (var i = 0; i < n; i++) gl.uniformMatrix4fv(matrix, false, matrixTyped); };
  __tasks.uniformMatrix4fv_plain = function (n) { for (var i = 0; i < n; i++) gl.uniformMatrix4fv(matrix, false, matrixPlain); };
  __tasks.uniform4fv_typed = function (n) { for (var i = 0; i < n; i++) gl.uniform4fv(tint, vectorTyped); };
  __tasks.uniform4fv_plain = function (n) { for (var i = 0; i < n; i++) gl.uniform4fv(tint, vectorPlain); };

  [1024, 65536, 1048576, 16777216].forEach(function (size) {
    var data = new Float32Array(size / 4);
    for (var k = 0; k < data.length; k++) data[k] = k & 255;
    __tasks['bufferData_' + size] = function (n) { for (var i = 0; i < n; i++) gl.bufferData(ARRAY_BUFFER, data, DYNAMIC_DRAW); };
    __tasks['bufferSubData_' + size] = function (n) { for (var i = 0; i < n; i++) gl.bufferSubData(ARRAY_BUFFER, 0, data); };
    __tasks['reserve_' + size] = function () { gl.bufferData(ARRAY_BUFFER, data, DYNAMIC_DRAW); };
  });

  __tasks.getItem = function (n) { for (var i = 0; i < n; i++) storage.getItem('bench-key'); };
  __tasks.consoleLog = function (n) { for (var i = 0; i < n; i++) log.log('bench line'); };
  __tasks.audioHandle = function (n) { for (var i = 0; i < n; i++) audio.handle(1, 'sound.ogg', true, 0); };
})();
__taskList = __order.map(function (name) {
  if (typeof __tasks[name] !== 'function') throw new Error('no task ' + name);
  return __tasks[name];
});
