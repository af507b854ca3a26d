// The checks of OES_vertex_array_object that the WebGL conformance suite's
// vertex-array cases make, written from what the extension requires: each
// answers "NAME: pass" or "NAME: FAIL (what it saw)". The comparison runs them
// in Chromium and in the player; both must pass every one.
'use strict';

function vertexArrayChecks(type) {
  var lines = [];
  function check(name, ok, seen) { lines.push(name + ': ' + (ok ? 'pass' : 'FAIL (' + seen + ')')); }
  function same(name, got, want) { check(name, got === want, 'got ' + String(got) + ', want ' + String(want)); }
  function errorOf(gl) { var e = gl.getError(); while (gl.getError()) { /* one answer */ } return e; }

  var canvas = document.createElement('canvas');
  canvas.width = 8; canvas.height = 8;
  var gl = canvas.getContext(type, { antialias: false, preserveDrawingBuffer: true });
  // WebGL 2's own calls stand in for the extension's there.
  function vertexArrays(context) {
    if (type === 'webgl') return context.getExtension('OES_vertex_array_object');
    return { VERTEX_ARRAY_BINDING_OES: context.VERTEX_ARRAY_BINDING,
      createVertexArrayOES: function () { return context.createVertexArray(); },
      deleteVertexArrayOES: function (v) { return context.deleteVertexArray(v); },
      isVertexArrayOES: function (v) { return context.isVertexArray(v); },
      bindVertexArrayOES: function (v) { return context.bindVertexArray(v); } };
  }

  // Before the extension is enabled its binding is no parameter (in WebGL 2 it always is).
  gl.getParameter(0x85b5);
  same('binding query before the extension is enabled', errorOf(gl), type === 'webgl' ? gl.INVALID_ENUM : gl.NO_ERROR);

  var ext = vertexArrays(gl);
  check('the extension is offered', !!ext, String(ext));
  same('VERTEX_ARRAY_BINDING_OES', ext.VERTEX_ARRAY_BINDING_OES, 0x85b5);
  same('no vertex array bound at first', gl.getParameter(ext.VERTEX_ARRAY_BINDING_OES), null);
  same('the binding query leaves no error', errorOf(gl), gl.NO_ERROR);

  // Objects: a name is a vertex array object from its first binding on.
  var vao = ext.createVertexArrayOES();
  check('createVertexArrayOES makes an object', vao !== null && typeof vao === 'object', String(vao));
  same('createVertexArrayOES leaves no error', errorOf(gl), gl.NO_ERROR);
  same('isVertexArrayOES before the first binding', ext.isVertexArrayOES(vao), false);
  ext.bindVertexArrayOES(vao);
  same('isVertexArrayOES once bound', ext.isVertexArrayOES(vao), true);
  same('the bound vertex array is the binding', gl.getParameter(ext.VERTEX_ARRAY_BINDING_OES), vao);
  ext.bindVertexArrayOES(null);
  same('isVertexArrayOES once unbound', ext.isVertexArrayOES(vao), true);
  same('binding null binds the default', gl.getParameter(ext.VERTEX_ARRAY_BINDING_OES), null);
  same('isVertexArrayOES(null)', ext.isVertexArrayOES(null), false);
  ext.deleteVertexArrayOES(vao);
  same('isVertexArrayOES of a deleted one', ext.isVertexArrayOES(vao), false);
  ext.deleteVertexArrayOES(vao);
  ext.deleteVertexArrayOES(null);
  same('deleting again, or null, leaves no error', errorOf(gl), gl.NO_ERROR);
  ext.bindVertexArrayOES(vao);
  same('binding a deleted one', errorOf(gl), gl.INVALID_OPERATION);
  var thrown = 'none';
  try { ext.bindVertexArrayOES(gl.createBuffer()); } catch (e) { thrown = e.name; }
  same('binding another kind of object throws', thrown, 'TypeError');

  // Deleting the bound vertex array binds the default one.
  vao = ext.createVertexArrayOES();
  ext.bindVertexArrayOES(vao);
  ext.deleteVertexArrayOES(vao);
  same('deleting the bound one binds the default', gl.getParameter(ext.VERTEX_ARRAY_BINDING_OES), null);
  same('which leaves no error', errorOf(gl), gl.NO_ERROR);

  // Attribute arrays and the element buffer belong to the vertex array.
  var count = gl.getParameter(gl.MAX_VERTEX_ATTRIBS);
  var states = [];
  for (var n = 0; n < count; n++) {
    gl.bindBuffer(gl.ARRAY_BUFFER, null);
    var state = { vao: ext.createVertexArrayOES(), enabled: n % 2 === 0 };
    states.push(state);
    ext.bindVertexArrayOES(state.vao);
    if (state.enabled) {
      gl.enableVertexAttribArray(n);
      state.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, state.buffer);
      gl.bufferData(gl.ARRAY_BUFFER, 1024, gl.STATIC_DRAW);
      gl.vertexAttribPointer(n, 1 + n % 4, gl.FLOAT, true, n * 4, n * 4);
      state.elements = gl.createBuffer();
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, state.elements);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, 1024, gl.STATIC_DRAW);
    } else {
      gl.disableVertexAttribArray(n);
    }
    ext.bindVertexArrayOES(null);
  }
  var mismatches = [];
  for (n = 0; n < count; n++) {
    state = states[n];
    ext.bindVertexArrayOES(state.vao);
    var seen = [gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_ENABLED), gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING),
      gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING)];
    var want = [state.enabled, state.buffer || null, state.elements || null];
    if (state.enabled) {
      seen.push(gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_SIZE), gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_TYPE),
        gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_NORMALIZED), gl.getVertexAttrib(n, gl.VERTEX_ATTRIB_ARRAY_STRIDE),
        gl.getVertexAttribOffset(n, gl.VERTEX_ATTRIB_ARRAY_POINTER));
      want.push(1 + n % 4, gl.FLOAT, true, n * 4, n * 4);
    }
    for (var k = 0; k < want.length; k++) if (seen[k] !== want[k]) mismatches.push('attribute ' + n + ' value ' + k);
  }
  ext.bindVertexArrayOES(null);
  check('each vertex array keeps its own attribute arrays and element buffer', mismatches.length === 0, mismatches.join(', '));
  same('the default vertex array kept none of them', gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_ENABLED), false);
  same('nor their element buffer', gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING), null);
  for (n = 0; n < count; n++) ext.deleteVertexArrayOES(states[n].vao);

  // Generic attribute values are the context's, not the vertex array's.
  var vao0 = ext.createVertexArrayOES(), vao1 = ext.createVertexArrayOES();
  ext.bindVertexArrayOES(vao0);
  gl.vertexAttrib4f(0, 0, 1, 2, 3);
  ext.bindVertexArrayOES(vao1);
  gl.vertexAttrib4f(0, 4, 5, 6, 7);
  ext.bindVertexArrayOES(vao0);
  same('generic attribute values belong to the context', Array.prototype.join.call(gl.getVertexAttrib(0, gl.CURRENT_VERTEX_ATTRIB)), '4,5,6,7');
  ext.bindVertexArrayOES(null);

  // The array buffer binding is not part of a vertex array.
  var arrayBuffer = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, arrayBuffer);
  ext.bindVertexArrayOES(vao1);
  same('binding a vertex array keeps the array buffer binding', gl.getParameter(gl.ARRAY_BUFFER_BINDING), arrayBuffer);
  gl.bindBuffer(gl.ARRAY_BUFFER, null);
  ext.bindVertexArrayOES(null);
  same('and unbinding it too', gl.getParameter(gl.ARRAY_BUFFER_BINDING), null);

  // Draws: each vertex array draws with its own arrays.
  var program = gl.createProgram();
  [[gl.VERTEX_SHADER, 'attribute vec2 position; attribute vec4 colour; varying vec4 v; void main() { v = colour; gl_Position = vec4(position, 0.0, 1.0); }'],
   [gl.FRAGMENT_SHADER, 'precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }']].forEach(function (source) {
    var shader = gl.createShader(source[0]);
    gl.shaderSource(shader, source[1]);
    gl.compileShader(shader);
    gl.attachShader(program, shader);
  });
  gl.bindAttribLocation(program, 0, 'position');
  gl.bindAttribLocation(program, 1, 'colour');
  gl.linkProgram(program);
  gl.useProgram(program);
  function arrayOf(values) {
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(values), gl.STATIC_DRAW);
    return buffer;
  }
  var quad = [-1, -1, 1, -1, -1, 1, 1, 1];
  function colours(r, g, b) { var c = []; for (var i = 0; i < 4; i++) c.push(r, g, b, 1); return c; }
  function vertexArrayOf(colour) {
    var made = ext.createVertexArrayOES();
    ext.bindVertexArrayOES(made);
    var buffers = { position: arrayOf(quad), colour: arrayOf(colour) };
    gl.bindBuffer(gl.ARRAY_BUFFER, buffers.position);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.bindBuffer(gl.ARRAY_BUFFER, buffers.colour);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 4, gl.FLOAT, false, 0, 0);
    ext.bindVertexArrayOES(null);
    gl.bindBuffer(gl.ARRAY_BUFFER, null);
    return { vao: made, buffers: buffers };
  }
  function drawn() {
    var pixel = new Uint8Array(4);
    gl.readPixels(4, 4, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return Array.prototype.join.call(pixel);
  }
  var red = vertexArrayOf(colours(1, 0, 0)), green = vertexArrayOf(colours(0, 1, 0));
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  ext.bindVertexArrayOES(red.vao);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  same('a draw reads the bound vertex array (red)', drawn(), '255,0,0,255');
  ext.bindVertexArrayOES(green.vao);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  same('a draw reads the bound vertex array (green)', drawn(), '0,255,0,255');
  ext.bindVertexArrayOES(red.vao);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  same('and the first one again (red)', drawn(), '255,0,0,255');
  // Elements through a vertex array's own element buffer.
  ext.bindVertexArrayOES(green.vao);
  var indices = gl.createBuffer();
  gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
  gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 2, 1, 3]), gl.STATIC_DRAW);
  ext.bindVertexArrayOES(red.vao);
  gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);
  same('drawElements without an element buffer in the bound vertex array', errorOf(gl), gl.INVALID_OPERATION);
  ext.bindVertexArrayOES(green.vao);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);
  same('drawElements with the vertex array\'s element buffer', drawn() + ' ' + errorOf(gl), '0,255,0,255 0');
  ext.bindVertexArrayOES(null);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  same('the default vertex array has no arrays enabled', drawn(), '0,0,0,255');

  // Buffers deleted while their vertex array is not bound stay in it.
  gl.deleteBuffer(red.buffers.position);
  gl.deleteBuffer(red.buffers.colour);
  same('a deleted buffer is no buffer any more', gl.isBuffer(red.buffers.colour), false);
  ext.bindVertexArrayOES(red.vao);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  same('an unbound vertex array still draws with the buffers deleted meanwhile', drawn() + ' ' + errorOf(gl), '255,0,0,255 0');
  // Deleting a buffer while its vertex array is bound detaches it.
  ext.bindVertexArrayOES(green.vao);
  gl.deleteBuffer(green.buffers.colour);
  same('deleting a buffer detaches it from the bound vertex array', gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), null);
  ext.bindVertexArrayOES(null);

  // Objects of another context are refused.
  var other = document.createElement('canvas').getContext(type);
  var otherExt = vertexArrays(other);
  var foreign = otherExt.createVertexArrayOES();
  ext.bindVertexArrayOES(foreign);
  same('binding another context\'s vertex array', errorOf(gl), gl.INVALID_OPERATION);
  ext.deleteVertexArrayOES(foreign);
  same('deleting another context\'s vertex array', errorOf(gl), gl.INVALID_OPERATION);
  same('isVertexArrayOES of another context\'s', ext.isVertexArrayOES(foreign), false);
  same('nothing else went wrong', errorOf(gl), gl.NO_ERROR);
  return JSON.stringify(lines);
}

// The checks' expression on a context of a type ('webgl' or 'webgl2').
module.exports = function (type) { return '(' + vertexArrayChecks.toString() + ')(' + JSON.stringify(type) + ')'; };
