// The WebGL 1 context over the raw calls: what it derives and tracks, and
// the errors and TypeErrors WebGL gives for wrong calls, made without any
// raw call that GL could turn into a crash.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

const SHADERS = `
  var vs = gl.createShader(gl.VERTEX_SHADER);
  gl.shaderSource(vs, [
    'struct Light { vec3 color; float power; };',
    'uniform Light u_light;',
    'uniform mat4 u_matrix;',
    'uniform vec3 u_arr[4];',
    'attribute vec4 position;',
    'attribute vec3 normal;',
    'attribute vec2 unused;',
    'void main() { gl_Position = u_matrix * position; }'].join('\\n'));
  gl.compileShader(vs);
  var fs = gl.createShader(gl.FRAGMENT_SHADER);
  gl.shaderSource(fs, 'precision mediump float;\\nuniform sampler2D u_tex;\\nuniform bool u_flag;\\nuniform vec4 u_color;\\nvoid main() { gl_FragColor = u_color; }');
  gl.compileShader(fs);
  var program = gl.createProgram();
  gl.attachShader(program, vs);
  gl.attachShader(program, fs);
  gl.linkProgram(program);
`;

function context(extra) {
  const p = createPage({
    files: { 'index.js': 'var gl = document.createElement("canvas").getContext("webgl");' + SHADERS + (extra || '') },
    uniforms: { 'u_light.color': 1, 'u_light.power': 2, u_matrix: 3, 'u_arr[0]': 4, 'u_arr[1]': 5, 'u_arr[2]': 6, u_tex: 7, u_flag: 8, u_color: 9 },
    attributes: { position: 0, normal: 1 },
  });
  p.boot();
  assert.deepStrictEqual(p.log.filter(function (l) { return /script error/.test(l); }), []);
  return p;
}

test('active uniforms and attributes come from the sources, confirmed by GL locations', function () {
  const p = context();
  const uniforms = plain(p.run(`
    var list = [];
    for (var i = 0; i < gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS); i++) {
      var info = gl.getActiveUniform(program, i);
      list.push(info.name + ' ' + info.type + ' ' + info.size);
    }
    list`));
  const GL = p.global.__vornix.constants;
  assert.deepStrictEqual(uniforms.sort(), [
    'u_light.color ' + GL.FLOAT_VEC3 + ' 1', 'u_light.power ' + GL.FLOAT + ' 1', 'u_matrix ' + GL.FLOAT_MAT4 + ' 1',
    'u_arr[0] ' + GL.FLOAT_VEC3 + ' 3', 'u_tex ' + GL.SAMPLER_2D + ' 1', 'u_flag ' + GL.BOOL + ' 1', 'u_color ' + GL.FLOAT_VEC4 + ' 1',
  ].sort(), 'the array is as long as its highest located element; u_light.power counts');
  assert.deepStrictEqual(plain(p.run(`[gl.getProgramParameter(program, gl.ACTIVE_ATTRIBUTES), gl.getActiveAttrib(program, 1).name,
    gl.getActiveAttrib(program, 0).type, gl.getActiveAttrib(program, 2)]`)), [2, 'normal', GL.FLOAT_VEC4, null]);
  assert.strictEqual(p.run('gl.getError()'), GL.INVALID_VALUE, 'an index past the end is INVALID_VALUE');
});

test('status queries answer booleans, other queries their WebGL types', function () {
  const p = context();
  const answers = plain(p.run(`[
    gl.getShaderParameter(vs, gl.COMPILE_STATUS), gl.getShaderParameter(vs, gl.SHADER_TYPE), gl.getShaderParameter(vs, gl.DELETE_STATUS),
    gl.getProgramParameter(program, gl.LINK_STATUS), gl.getProgramParameter(program, gl.ATTACHED_SHADERS),
    gl.getParameter(gl.VIEWPORT) instanceof Int32Array, Array.from(gl.getParameter(gl.VIEWPORT)),
    gl.getParameter(gl.COLOR_CLEAR_VALUE) instanceof Float32Array, gl.getParameter(gl.DEPTH_TEST), gl.getParameter(gl.DITHER),
    gl.getParameter(gl.MAX_VERTEX_ATTRIBS), gl.getParameter(gl.MAX_COMBINED_TEXTURE_IMAGE_UNITS),
    gl.getParameter(gl.MAX_TEXTURE_SIZE), gl.getParameter(gl.MAX_RENDERBUFFER_SIZE),
    gl.getParameter(gl.ALIASED_POINT_SIZE_RANGE) instanceof Float32Array, gl.getParameter(gl.CURRENT_PROGRAM),
    typeof gl.getParameter(gl.VERSION), gl.getParameter(gl.COLOR_WRITEMASK)]`));
  assert.deepStrictEqual(answers, [true, 0x8b31, false, true, 2, true, [0, 0, 300, 150], true, false, true, 16, 32, 4096, 4096, true, null, 'string', [true, true, true, true]]);
  p.run('gl.enable(gl.BLEND); gl.blendFunc(gl.SRC_ALPHA, gl.ONE); gl.clearColor(0.5, 0, 1, 1); gl.viewport(1, 2, 3, 4); gl.useProgram(program); gl.activeTexture(gl.TEXTURE3);');
  assert.deepStrictEqual(plain(p.run(`[gl.getParameter(gl.BLEND), gl.getParameter(gl.BLEND_SRC_RGB), gl.getParameter(gl.BLEND_DST_ALPHA),
    Array.from(gl.getParameter(gl.COLOR_CLEAR_VALUE)), Array.from(gl.getParameter(gl.VIEWPORT)), gl.getParameter(gl.CURRENT_PROGRAM) === program,
    gl.getParameter(gl.ACTIVE_TEXTURE) - gl.TEXTURE0]`)), [true, 0x302, 1, [0.5, 0, 1, 1], [1, 2, 3, 4], true, 3]);
});

// GL's limits are one set for every context on it: each is measured once
// (the linked ones by test programs, when first asked, each on its own) and
// a later context answers the same without measuring again.
test('limits are measured once for every context, each linked one only when asked', function () {
  const p = context();
  const GL = p.global.__vornix.constants;
  const probes = function (script) {
    p.clearCalls();
    const value = plain(p.run(script));
    return { value: value, sources: p.callsNamed('shaderSource').map(function (c) { return c[2]; }),
      // The start's probe: renderbuffers of RGBA4 in growing sizes.
      startProbes: p.callsNamed('renderbufferStorage').filter(function (c) { return c[2] === GL.RGBA4; }).length };
  };
  const first = probes('gl.getParameter(gl.MAX_VARYING_VECTORS)');
  assert.ok(first.sources.length > 0, 'the first context links test programs');
  assert.ok(first.sources.every(function (text) { return /varying vec4 v\[|gl_FragColor = vec4\(1\.0\)/.test(text); }), 'only the varyings are measured');
  const second = probes("var other = document.createElement('canvas').getContext('webgl'); [other.getParameter(other.MAX_VARYING_VECTORS), other.getParameter(other.MAX_VERTEX_ATTRIBS)]");
  assert.deepStrictEqual(second.value, [first.value, 16]);
  assert.deepStrictEqual(second.sources, [], 'the second context measures nothing again');
  assert.strictEqual(second.startProbes, 0, 'nor the limits of its start');
  const uniforms = probes('other.getParameter(other.MAX_VERTEX_UNIFORM_VECTORS)');
  assert.strictEqual(uniforms.value, 8192);
  assert.ok(uniforms.sources.length > 0 && uniforms.sources.some(function (text) { return /uniform vec4 u\[8192\]/.test(text); }));
  assert.deepStrictEqual(probes('gl.getParameter(gl.MAX_VERTEX_UNIFORM_VECTORS)').sources, []);
});

// What the GL has is probed once for every WebGL 1 context: a later context
// offers the same extensions and renderbuffer formats without probing.
test('extensions are probed once for every context, which all offer the same', function () {
  const p = context();
  p.clearCalls();
  const first = plain(p.run("gl.getSupportedExtensions()"));
  assert.ok(p.callsNamed('compileShader').length > 0, 'the first context probes');
  p.clearCalls();
  const second = plain(p.run("var other = document.createElement('canvas').getContext('webgl'); other.getSupportedExtensions()"));
  assert.deepStrictEqual(second, first);
  assert.deepStrictEqual(p.callsNamed('compileShader'), [], 'the second context does not probe again');
  const depthStencil = function (name) {
    p.clearCalls();
    p.run(name + '.bindRenderbuffer(' + name + '.RENDERBUFFER, ' + name + '.createRenderbuffer()); ' + name + '.renderbufferStorage(' + name + '.RENDERBUFFER, ' + name + '.DEPTH_STENCIL, 2, 2)');
    return p.callsNamed('renderbufferStorage').map(function (c) { return c[2]; });
  };
  assert.deepStrictEqual(depthStencil('other'), depthStencil('gl'));
});

// A context that takes GL back from another puts back the texture units that
// any context used, each as its own record says, and no others (GL's 32 here).
test('a context claiming GL puts back the texture units any context used, and only those', function () {
  const p = context("var other = document.createElement('canvas').getContext('webgl'); gl.getError(); other.getError();");
  const GL = p.global.__vornix.constants;
  const claim = function (script) {
    p.clearCalls();
    p.run(script);
    const units = [];
    let unit = null;
    for (const c of p.calls) {
      if (c[0] === 'activeTexture') unit = c[1] - GL.TEXTURE0;
      if (c[0] === 'bindTexture' && c[1] === GL.TEXTURE_2D && unit !== null) units[unit] = c[2];
    }
    return units;
  };
  p.run('var t = other.createTexture(); other.activeTexture(other.TEXTURE3); other.bindTexture(other.TEXTURE_2D, t); other.activeTexture(other.TEXTURE0);');
  // gl's units 0-3 are put back (3 to nothing, as gl's record has it).
  assert.deepStrictEqual(claim('gl.clear(gl.COLOR_BUFFER_BIT)'), [0, 0, 0, 0]);
  // And other's: its texture on unit 3.
  const name = claim('other.clear(other.COLOR_BUFFER_BIT)');
  assert.strictEqual(name.length, 4);
  assert.ok(name[3] > 0, 'the texture other bound on unit 3 is bound again');
  p.run('gl.activeTexture(gl.TEXTURE5); gl.activeTexture(gl.TEXTURE0);');
  assert.strictEqual(claim('other.clear(other.COLOR_BUFFER_BIT)').length, 6);
});

test('uniform values are kept for getUniform, typed as WebGL gives them', function () {
  const p = context(`
    gl.useProgram(program);
    gl.uniform4f(gl.getUniformLocation(program, 'u_color'), 1, 0.5, 0, 1);
    gl.uniform1i(gl.getUniformLocation(program, 'u_flag'), 7);
    gl.uniform3fv(gl.getUniformLocation(program, 'u_arr[1]'), [1, 2, 3, 4, 5, 6]);
    gl.uniform1f(gl.getUniformLocation(program, 'u_light.power'), 2.5);
  `);
  assert.deepStrictEqual(plain(p.run(`[
    Array.from(gl.getUniform(program, gl.getUniformLocation(program, 'u_color'))),
    gl.getUniform(program, gl.getUniformLocation(program, 'u_flag')),
    Array.from(gl.getUniform(program, gl.getUniformLocation(program, 'u_arr[2]'))),
    Array.from(gl.getUniform(program, gl.getUniformLocation(program, 'u_arr'))),
    gl.getUniform(program, gl.getUniformLocation(program, 'u_light.power')),
    gl.getUniform(program, gl.getUniformLocation(program, 'u_tex')),
    gl.getUniformLocation(program, 'nothing')]`)), [[1, 0.5, 0, 1], true, [4, 5, 6], [0, 0, 0], 2.5, 0, null]);
  const set = p.callsNamed('uniform3fv')[0];
  assert.strictEqual(set[1], 5, 'uniform3fv goes to the location of u_arr[1]');
  assert.strictEqual(set[2].constructor.name, 'Float32Array');
});

test('wrong calls give the WebGL error and make no raw call', function () {
  // [setup, the call, expected error name, raw function that must not be called]
  const cases = [
    ['', 'gl.bindBuffer(0x1234, gl.createBuffer())', 'INVALID_ENUM', 'bindBuffer'],
    ['', 'gl.bufferData(gl.ARRAY_BUFFER, 8, gl.STATIC_DRAW)', 'INVALID_OPERATION', 'bufferData'],
    ['var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);', 'gl.bufferData(gl.ARRAY_BUFFER, 8, 0x1234)', 'INVALID_ENUM', 'bufferData'],
    ['var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);', 'gl.bufferData(gl.ARRAY_BUFFER, null, gl.STATIC_DRAW)', 'INVALID_VALUE', 'bufferData'],
    ['var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b);', 'gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b)', 'INVALID_OPERATION', 'bindBuffer'],
    ['var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 8, gl.STATIC_DRAW);',
      'gl.bufferSubData(gl.ARRAY_BUFFER, 4, new Uint8Array(8))', 'INVALID_VALUE', 'bufferSubData'],
    ['var b = gl.createBuffer(); gl.deleteBuffer(b);', 'gl.bindBuffer(gl.ARRAY_BUFFER, b)', 'INVALID_OPERATION', 'bindBuffer'],
    ['', 'gl.vertexAttribPointer(0, 5, gl.FLOAT, false, 0, 0)', 'INVALID_VALUE', 'vertexAttribPointer'],
    ['', 'gl.vertexAttribPointer(99, 2, gl.FLOAT, false, 0, 0)', 'INVALID_VALUE', 'vertexAttribPointer'],
    ['gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());', 'gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 6, 0)', 'INVALID_OPERATION', 'vertexAttribPointer'],
    ['', 'gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 8)', 'INVALID_OPERATION', 'vertexAttribPointer'],
    ['', 'gl.vertexAttribPointer(0, 2, gl.FIXED || 0x140c, false, 0, 0)', 'INVALID_ENUM', 'vertexAttribPointer'],
    ['', 'gl.drawArrays(gl.TRIANGLES, 0, 3)', 'INVALID_OPERATION', 'drawArrays'],
    ['gl.useProgram(program);', 'gl.drawArrays(0x99, 0, 3)', 'INVALID_ENUM', 'drawArrays'],
    ['gl.useProgram(program);', 'gl.drawArrays(gl.TRIANGLES, -1, 3)', 'INVALID_VALUE', 'drawArrays'],
    ['gl.useProgram(program); gl.enableVertexAttribArray(5);', 'gl.drawArrays(gl.TRIANGLES, 0, 3)', 'INVALID_OPERATION', 'drawArrays'],
    ['gl.useProgram(program); var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 32, gl.STATIC_DRAW);' +
      'gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0); gl.enableVertexAttribArray(0);',
      'gl.drawArrays(gl.TRIANGLES, 0, 3)', 'INVALID_OPERATION', 'drawArrays'],
    ['gl.useProgram(program);', 'gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0)', 'INVALID_OPERATION', 'drawElements'],
    ['gl.useProgram(program); var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e); gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), gl.STATIC_DRAW);',
      'gl.drawElements(gl.TRIANGLES, 1, gl.UNSIGNED_SHORT, 1)', 'INVALID_OPERATION', 'drawElements'],
    ['gl.useProgram(program); var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e); gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint32Array([0, 1, 2]), gl.STATIC_DRAW);',
      'gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0)', 'INVALID_ENUM', 'drawElements'],
    ['gl.useProgram(program); var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e); gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 9]), gl.STATIC_DRAW);' +
      'var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0); gl.enableVertexAttribArray(0);',
      'gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0)', 'INVALID_OPERATION', 'drawElements'],
    ['', 'gl.enable(0x1234)', 'INVALID_ENUM', 'enable'],
    ['', 'gl.blendFunc(gl.CONSTANT_COLOR, gl.CONSTANT_ALPHA)', 'INVALID_OPERATION', 'blendFunc'],
    ['', 'gl.depthFunc(gl.ONE)', 'INVALID_ENUM', 'depthFunc'],
    ['', 'gl.viewport(0, 0, -1, 10)', 'INVALID_VALUE', 'viewport'],
    ['', 'gl.pixelStorei(gl.UNPACK_ALIGNMENT, 3)', 'INVALID_VALUE', 'pixelStorei'],
    ['', 'gl.activeTexture(gl.TEXTURE0 + 40)', 'INVALID_ENUM', 'activeTexture'],
    ['', 'gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST)', 'INVALID_OPERATION', 'texParameteri'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR_MIPMAP_LINEAR)', 'INVALID_ENUM', 'texParameteri'],
    ['var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);', 'gl.bindTexture(gl.TEXTURE_CUBE_MAP, t)', 'INVALID_OPERATION', 'bindTexture'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_OPERATION', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(15))', 'INVALID_OPERATION', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Float32Array(16))', 'INVALID_OPERATION', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.FLOAT, null)', 'INVALID_ENUM', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 1, gl.RGBA, 3, 3, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_VALUE', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 8192, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_VALUE', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_CUBE_MAP, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X, 0, gl.RGBA, 4, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_VALUE', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);',
      'gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, 2, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(16))', 'INVALID_VALUE', 'copyTexSubImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);',
      'gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 1, 1, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(4))', 'INVALID_OPERATION', 'copyTexSubImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.generateMipmap(gl.TEXTURE_2D)', 'INVALID_OPERATION', 'generateMipmap'],
    ['', 'gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.createTexture(), 0)', 'INVALID_OPERATION', 'framebufferTexture2D'],
    ['gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());', 'gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.createTexture(), 1)', 'INVALID_VALUE', 'framebufferTexture2D'],
    ['', 'gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 4, 4)', 'INVALID_OPERATION', 'renderbufferStorage'],
    ['gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer());', 'gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA, 4, 4)', 'INVALID_ENUM', 'renderbufferStorage'],
    ['', 'gl.uniform1f(gl.getUniformLocation(program, "u_color"), 1)', 'INVALID_OPERATION', 'uniform1f'],
    ['gl.useProgram(program);', 'gl.uniform1f(gl.getUniformLocation(program, "u_color"), 1)', 'INVALID_OPERATION', 'uniform1f'],
    ['gl.useProgram(program);', 'gl.uniform1f(gl.getUniformLocation(program, "u_tex"), 1)', 'INVALID_OPERATION', 'uniform1f'],
    ['gl.useProgram(program);', 'gl.uniform1i(gl.getUniformLocation(program, "u_tex"), 99)', 'INVALID_VALUE', 'uniform1i'],
    ['gl.useProgram(program);', 'gl.uniform4fv(gl.getUniformLocation(program, "u_color"), [1, 2, 3])', 'INVALID_VALUE', 'uniform4fv'],
    ['gl.useProgram(program);', 'gl.uniform4fv(gl.getUniformLocation(program, "u_color"), new Float32Array(8))', 'INVALID_OPERATION', 'uniform4fv'],
    ['gl.useProgram(program);', 'gl.uniformMatrix4fv(gl.getUniformLocation(program, "u_matrix"), true, new Float32Array(16))', 'INVALID_VALUE', 'uniformMatrix4fv'],
    ['gl.useProgram(program); var old = gl.getUniformLocation(program, "u_color"); gl.linkProgram(program);', 'gl.uniform4f(old, 1, 1, 1, 1)', 'INVALID_OPERATION', 'uniform4f'],
    ['', 'gl.getParameter(0x1234)', 'INVALID_ENUM', null],
    ['', 'gl.getProgramParameter(program, gl.INFO_LOG_LENGTH || 0x8b84)', 'INVALID_ENUM', null],
    ['', 'gl.getExtension("WEBGL_draw_buffers") === null ? gl.getParameter(0x85b5) : 0', 'INVALID_ENUM', null],
    ['', 'gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.FLOAT, new Float32Array(4))', 'INVALID_ENUM', 'readPixels'],
    ['gl.useProgram(program); gl.deleteProgram(program);', 'gl.useProgram(program)', 'INVALID_OPERATION', 'useProgram'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());',
      'gl.copyTexImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 0, 0, 1, 1, 0)', 'INVALID_FRAMEBUFFER_OPERATION', 'copyTexImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null); gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());',
      'gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1)', 'INVALID_FRAMEBUFFER_OPERATION', 'copyTexSubImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 0, 0, 1, 1)', 'INVALID_VALUE', 'copyTexSubImage2D'],
    ['gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());', 'gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.createTexture(), 0)',
      'INVALID_OPERATION', 'framebufferTexture2D'],
    ['gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());', 'gl.getFramebufferAttachmentParameter(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME)',
      'INVALID_ENUM', null],
    ['gl.useProgram(program); var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e); gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, 4, gl.STATIC_DRAW);',
      'gl.drawElements(gl.TRIANGLES, 1, gl.UNSIGNED_BYTE, 5)', 'INVALID_OPERATION', 'drawElements'],
    ['gl.enable(gl.STENCIL_TEST);', 'gl.stencilFuncSeparate(gl.FRONT, gl.ALWAYS, 1, 0xff); gl.useProgram(program); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION', 'drawArrays'],
    ['gl.enable(gl.STENCIL_TEST);', 'gl.stencilMaskSeparate(gl.BACK, 0x7f); gl.useProgram(program); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION', 'drawArrays'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, 0x8058, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_VALUE', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.texImage2D(gl.TEXTURE_2D, 0, gl.DEPTH_COMPONENT, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_SHORT, null)', 'INVALID_VALUE', '_texImage2D'],
    ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());', 'gl.copyTexImage2D(gl.TEXTURE_2D, 0, 0x8058, 0, 0, 1, 1, 0)', 'INVALID_ENUM', 'copyTexImage2D'],
  ];
  for (const [setup, call, error, raw] of cases) {
    const p = context(setup);
    assert.strictEqual(p.run('gl.getError()'), 0, setup + ' leaves no error');
    p.clearCalls();
    p.run(call);
    const GL = p.global.__vornix.constants;
    assert.strictEqual(p.run('gl.getError()'), GL[error], call + ' gives ' + error);
    assert.strictEqual(p.run('gl.getError()'), 0, call + ' records one error');
    if (raw) assert.deepStrictEqual(plain(p.callsNamed(raw)), [], call + ' makes no raw ' + raw + ' call');
  }
});

test('wrong argument types throw TypeError where WebGL does, and null objects are ignored where it allows them', function () {
  const p = context();
  const throwing = [
    'gl.compileShader(null)',
    'gl.attachShader(program, {})',
    'gl.bindBuffer(gl.ARRAY_BUFFER, gl.createTexture())',
    'gl.uniform1f({}, 1)',
    'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE)',
    'gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, {})',
    'gl.uniform1fv(gl.getUniformLocation(program, "u_arr"), 5)',
    'gl.getProgramParameter(null, gl.LINK_STATUS)',
    'gl.isBuffer(program)',
    'gl.viewport(0, 0)',
    'new WebGLBuffer()',
  ];
  for (const call of throwing) {
    assert.strictEqual(p.run('(function () { try { ' + call + '; return "returned"; } catch (e) { return e.name; } })()'), 'TypeError', call);
  }
  const quiet = ['gl.uniform1f(null, 1)', 'gl.deleteBuffer(null)', 'gl.bindBuffer(gl.ARRAY_BUFFER, null)', 'gl.useProgram(null)', 'gl.isTexture(null)'];
  for (const call of quiet) {
    p.run(call);
    assert.strictEqual(p.run('gl.getError()'), 0, call);
  }
});

test('bindAttribLocation moves attributes: the script sees its locations, GL gets them at draw time', function () {
  const p = context(`
    var moved = gl.createProgram();
    gl.attachShader(moved, vs);
    gl.attachShader(moved, fs);
    gl.bindAttribLocation(moved, 3, 'position');
    gl.linkProgram(moved);
    gl.useProgram(moved);
    var b = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, b);
    gl.bufferData(gl.ARRAY_BUFFER, 48, gl.STATIC_DRAW);
    gl.vertexAttribPointer(3, 4, gl.FLOAT, false, 0, 0);
    gl.enableVertexAttribArray(3);
  `);
  assert.deepStrictEqual(plain(p.run('[gl.getAttribLocation(moved, "position"), gl.getAttribLocation(moved, "normal")]')), [3, 1]);
  p.clearCalls();
  p.run('gl.drawArrays(gl.TRIANGLES, 0, 3)');
  assert.strictEqual(p.run('gl.getError()'), 0);
  const names = p.calls.map(function (c) { return c[0] + (c[0] === 'vertexAttribPointer' || /ableVertexAttribArray/.test(c[0]) ? ' ' + c[1] : ''); });
  const draw = names.indexOf('drawArrays');
  assert.ok(names.slice(0, draw).indexOf('vertexAttribPointer 0') >= 0, 'GL location 0 gets the state set on 3: ' + names);
  assert.ok(names.slice(0, draw).indexOf('enableVertexAttribArray 0') >= 0, names.join());
  assert.ok(names.slice(draw).indexOf('disableVertexAttribArray 0') >= 0, 'location 0 gets its own state back after the draw: ' + names);
});

test('extensions: offered only where the probe found them, enabling what they add', function () {
  const p = context();
  const names = plain(p.run('gl.getSupportedExtensions()'));
  assert.ok(names.indexOf('OES_element_index_uint') >= 0 && names.indexOf('OES_texture_float') >= 0, names.join());
  assert.ok(names.indexOf('EXT_shader_texture_lod') < 0, 'the fake refuses that shader, so it is not offered');
  assert.ok(names.indexOf('ANGLE_instanced_arrays') >= 0 && names.indexOf('WEBGL_draw_buffers') < 0);
  assert.deepStrictEqual(plain(p.run('gl.getSupportedExtensions().filter(function (n) { return typeof gl.getExtension(n) !== "object" || gl.getExtension(n) === null; })')), [],
    'every offered extension has an object');
  assert.strictEqual(p.run('gl.getExtension("oes_element_index_uint") === gl.getExtension("OES_element_index_uint")'), true);
  assert.strictEqual(p.run('gl.getExtension("WEBGL_draw_buffers")'), null);
  p.run(`gl.useProgram(program); var e = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, e);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint32Array([0, 0, 0]), gl.STATIC_DRAW); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_INT, 0);`);
  assert.strictEqual(p.run('gl.getError()'), 0, 'UNSIGNED_INT indices once the extension is on');
  assert.strictEqual(p.callsNamed('drawElements').filter(function (c) { return c[2] === 3; }).length, 1);
});

test('deleting again does nothing; a deleted program stays usable while it is current', function () {
  const p = context('var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); gl.useProgram(program); gl.deleteProgram(program);');
  p.run('gl.deleteTexture(t)');
  p.clearCalls();
  p.run('gl.deleteTexture(t); gl.deleteProgram(program)');
  assert.deepStrictEqual(plain(p.calls), []);
  assert.strictEqual(p.run('gl.getError()'), 0);
  assert.strictEqual(p.run('gl.getUniformLocation(program, "u_color") !== null && gl.getError()'), 0);
  p.run('gl.useProgram(null)');
  assert.strictEqual(p.run('gl.getUniformLocation(program, "u_color")'), null);
  assert.strictEqual(p.run('gl.getError()'), p.global.__vornix.constants.INVALID_VALUE);
});

test('getError returns the context\'s own errors and then GL\'s', function () {
  const p = context();
  p.run('gl.enable(0x1234)');
  p.pushGLError(0x505);
  assert.deepStrictEqual(plain(p.run('[gl.getError(), gl.getError(), gl.getError()]')), [0x500, 0x505, 0]);
  // One flag per code: a code both the context and GL raised is answered once.
  p.run('gl.enable(0x1234)');
  p.pushGLError(0x500);
  p.pushGLError(0x505);
  assert.deepStrictEqual(plain(p.run('[gl.getError(), gl.getError(), gl.getError()]')), [0x500, 0x505, 0]);
});

test('images upload through the host, flipped or premultiplied by drawing when asked', function () {
  const p = createPage({ files: { 'index.js': `
    var gl = document.createElement('canvas').getContext('webgl');
    var img = new Image();
    img.src = 'pic.png';
  ` }, images: { 'pic.png': [16, 8] }, attributes: { position: 0 } });
  p.boot();
  p.frame();
  p.clearCalls();
  p.run('var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);');
  const uploads = plain(p.callsNamed('_texImage2D'));
  assert.strictEqual(uploads.length, 1);
  assert.strictEqual(uploads[0].length, 7, 'the image form: six arguments');
  assert.strictEqual(uploads[0][6], 'pic.png');
  assert.strictEqual(p.callsNamed('drawArrays').length, 0);
  p.clearCalls();
  p.run('gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, img);');
  assert.strictEqual(p.callsNamed('drawArrays').length, 1, 'a flip is a draw into a scratch texture');
  assert.strictEqual(p.callsNamed('copyTexSubImage2D').length, 1, 'then a copy into the texture');
  assert.strictEqual(p.run('gl.getError()'), 0);
  const lastBind = p.callsNamed('bindTexture').pop();
  assert.strictEqual(lastBind[2], p.run('t._name'), 'the script\'s texture is bound again');
  assert.deepStrictEqual(plain(p.callsNamed('viewport').pop()), ['viewport', 0, 0, 300, 150], 'the viewport is put back');
});

// A vertex array `a` of the extension `vao`, bound, whose attribute 0 reads
// the buffer `vertices`.
const VERTEX_ARRAY = `
    var vao = gl.getExtension('OES_vertex_array_object');
    gl.useProgram(program);
    var a = vao.createVertexArrayOES();
    vao.bindVertexArrayOES(a);
    var vertices = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vertices);
    gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 16, 0);
    gl.enableVertexAttribArray(0);
`;

test('vertex array objects keep attribute arrays and the element buffer, and put them back on GL when bound', function () {
  const p = context(VERTEX_ARRAY + `
    var indices = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), gl.STATIC_DRAW);
    vao.bindVertexArrayOES(null);
  `);
  assert.deepStrictEqual(plain(p.run(`[gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING), gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_ENABLED),
    gl.getParameter(vao.VERTEX_ARRAY_BINDING_OES), vao.isVertexArrayOES(a)]`)), [null, false, null, true]);
  p.run('gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0)');
  assert.strictEqual(p.run('gl.getError()'), p.global.__vornix.constants.INVALID_OPERATION, 'the default array has no element buffer');
  p.clearCalls();
  p.run('vao.bindVertexArrayOES(a); gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0)');
  assert.strictEqual(p.run('gl.getError()'), 0);
  const names = p.calls.map(function (c) { return c[0] + (c[0] === 'vertexAttribPointer' || /ableVertexAttribArray/.test(c[0]) ? ' ' + c[1] : ''); });
  assert.deepStrictEqual(names.filter(function (n) { return /Attrib|drawElements/.test(n); }), ['vertexAttribPointer 0', 'enableVertexAttribArray 0', 'drawElements']);
  assert.strictEqual(p.run('gl.getParameter(gl.ELEMENT_ARRAY_BUFFER_BINDING) === indices && gl.getParameter(vao.VERTEX_ARRAY_BINDING_OES) === a'), true);
  p.run('vao.deleteVertexArrayOES(a)');
  assert.deepStrictEqual(plain(p.run('[gl.getParameter(vao.VERTEX_ARRAY_BINDING_OES), vao.isVertexArrayOES(a), gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_ENABLED)]')), [null, false, false]);
  assert.strictEqual(p.callsNamed('disableVertexAttribArray').length, 1, 'deleting the bound array goes back to the default one on GL too');
});

test('a buffer deleted while a vertex array that is not bound holds it stays in that array, its data and name kept until none holds it', function () {
  const p = context(VERTEX_ARRAY + `
    vao.bindVertexArrayOES(null);
    gl.bindBuffer(gl.ARRAY_BUFFER, null);
    var name = vertices._name;
    gl.deleteBuffer(vertices);
  `);
  assert.deepStrictEqual(p.callsNamed('bufferData').filter(function (c) { return c[2].length === 0; }), [], 'its data is kept');
  assert.notStrictEqual(p.run('gl.createBuffer()._name'), p.run('name'), 'its name is not given to a new buffer');
  p.run('vao.bindVertexArrayOES(a); gl.drawArrays(gl.TRIANGLES, 0, 3);');
  assert.deepStrictEqual(plain(p.run('[gl.getError(), gl.getVertexAttrib(0, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING) === vertices, gl.isBuffer(vertices)]')),
    [0, true, false], 'the array still draws from it');
  // Once the array lets go of it (here: deleted), it goes.
  p.clearCalls();
  p.run('vao.bindVertexArrayOES(null); vao.deleteVertexArrayOES(a);');
  const emptied = p.calls.findIndex(function (c) { return c[0] === 'bindBuffer' && c[2] === p.run('name'); });
  assert.ok(emptied >= 0 && p.calls[emptied + 1][0] === 'bufferData' && p.calls[emptied + 1][2].length === 0, 'its storage goes back');
  assert.strictEqual(p.run('gl.createBuffer()._name'), p.run('name'), 'and its name serves the next buffer');
  // Deleted while its array is bound, it leaves that array at once.
  p.run(`var b = vao.createVertexArrayOES(); vao.bindVertexArrayOES(b); var more = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, more);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 0, 0); gl.deleteBuffer(more);`);
  assert.strictEqual(p.run('gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)'), null);
});

test('a link whose bound attributes share a location fails, as WebGL requires', function () {
  const p = context(`
    gl.bindAttribLocation(program, 3, 'position');
    gl.bindAttribLocation(program, 3, 'normal');
    gl.linkProgram(program);`);
  const GL = p.global.__vornix.constants;
  assert.deepStrictEqual(plain(p.run(`[gl.getProgramParameter(program, gl.LINK_STATUS), gl.getProgramInfoLog(program),
    (gl.useProgram(program), gl.getError()), gl.getAttribLocation(program, 'position'), gl.getError()]`)),
  [false, "error: attributes 'position' and 'normal' are bound to the same location 3", GL.INVALID_OPERATION, -1, GL.INVALID_OPERATION]);
  assert.deepStrictEqual(plain(p.run(`gl.bindAttribLocation(program, 4, 'normal'); gl.linkProgram(program);
    [gl.getProgramParameter(program, gl.LINK_STATUS), gl.getProgramInfoLog(program), gl.getAttribLocation(program, 'normal')]`)),
  [true, '', 4]);
});

test('ANGLE_instanced_arrays is emulated: one draw per instance, divided attributes as values from the buffer', function () {
  const p = context(`
    gl.useProgram(program);
    var angle = gl.getExtension('ANGLE_instanced_arrays');
    var corners = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(12), gl.STATIC_DRAW);
    gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0); gl.enableVertexAttribArray(0);
    var offsets = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, offsets);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([1, 2, 3, 4, 5, 6]), gl.DYNAMIC_DRAW);
    gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 0, 0); gl.enableVertexAttribArray(1);
    angle.vertexAttribDivisorANGLE(1, 1);`);
  const GL = p.global.__vornix.constants;
  assert.strictEqual(p.run('gl.getVertexAttrib(1, angle.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE)'), 1);
  p.clearCalls();
  p.run('angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 2);');
  const relevant = p.calls.filter(function (c) { return c[0] === 'drawArrays' || (c[1] === 1 && /ertexAttrib/.test(c[0])); })
    .map(function (c) { return c.join(' '); });
  assert.deepStrictEqual(relevant, ['disableVertexAttribArray 1', 'vertexAttrib4f 1 1 2 3 1', 'drawArrays 4 0 3', 'vertexAttrib4f 1 4 5 6 1',
    'drawArrays 4 0 3', 'enableVertexAttribArray 1', 'vertexAttrib4f 1 0 0 0 1']);
  // Updates reach the copy; a plain draw is instance 0.
  p.clearCalls();
  p.run('gl.bufferSubData(gl.ARRAY_BUFFER, 0, new Float32Array([7])); gl.drawArrays(gl.TRIANGLES, 0, 3);');
  assert.deepStrictEqual(p.callsNamed('vertexAttrib4f')[0], ['vertexAttrib4f', 1, 7, 2, 3, 1]);
  // Three instances need a third element; every enabled array divided is refused.
  assert.strictEqual(p.run('angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 3); gl.getError()'), GL.INVALID_OPERATION);
  assert.strictEqual(p.run('angle.vertexAttribDivisorANGLE(0, 1); angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 1); gl.getError()'), GL.INVALID_OPERATION);
  assert.strictEqual(p.run('angle.vertexAttribDivisorANGLE(0, 0); angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, -1); gl.getError()'), GL.INVALID_VALUE);
  p.clearCalls();
  assert.strictEqual(p.run('angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 0); gl.getError()'), 0);
  assert.deepStrictEqual(p.callsNamed('drawArrays'), [], 'no instance, no draw');
  // Normalized bytes as OpenGL ES 2.0 maps them.
  p.clearCalls();
  p.run(`var colours = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, colours); gl.bufferData(gl.ARRAY_BUFFER, new Uint8Array([255, 0, 51, 0]), gl.STATIC_DRAW);
    gl.vertexAttribPointer(1, 3, gl.UNSIGNED_BYTE, true, 4, 0); angle.drawArraysInstancedANGLE(gl.TRIANGLES, 0, 3, 1);`);
  assert.deepStrictEqual(p.callsNamed('vertexAttrib4f')[0], ['vertexAttrib4f', 1, 1, 0, 0.2, 1]);
});

test('the context and its objects keep their state out of sight: no enumerable own properties', function () {
  const p = context(`
    gl.getSupportedExtensions(); gl.getParameter(gl.MAX_VARYING_VECTORS);
    gl.useProgram(program);
    var b = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, b); gl.bufferData(gl.ARRAY_BUFFER, 16, gl.STATIC_DRAW);
    var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
    var rb = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, rb); gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_STENCIL, 1, 1);
    var vao = gl.getExtension('OES_vertex_array_object').createVertexArrayOES();
    gl.drawArrays(gl.TRIANGLES, 0, 0);`);
  assert.deepStrictEqual(plain(p.run(`[gl, vs, program, b, t, fb, rb, vao, gl.getUniformLocation(program, 'u_color'), gl.getActiveAttrib(program, 0),
    gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT)].map(function (o) { return Object.keys(o).join(); })`)),
  ['', '', '', '', '', '', '', '', '', '', '']);
  assert.deepStrictEqual(plain(p.run(`var info = gl.getActiveAttrib(program, 1), format = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT);
    [info.name, 'name' in WebGLActiveInfo.prototype, format.precision, 'precision' in WebGLShaderPrecisionFormat.prototype]`)), ['normal', true, 23, true]);
});

test('a wrong call tells the console why, as Chromium words it, with the line of the game that made it', function () {
  const p = createPage({
    files: {
      'index.js': [
        'var gl = document.createElement("canvas").getContext("webgl");',
        'gl.drawArrays(gl.TRIANGLES, 0, 3);',
        'function wrapped(cap) {',
        '  gl.enable(cap);',
        '}',
        'wrapped(0x1234);',
        'gl.viewport(0, 0, -1, 1);',
        'gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());',
        'gl.vertexAttribPointer(0, 5, gl.FLOAT, false, 0, 0);',
        'var other = document.createElement("canvas").getContext("webgl");',
        'for (var i = 0; i < 300; i++) other.hint(0x1234, other.FASTEST);',
        'other.getError();',
        'other.cullFace(0x1234);',
        'gl.blendEquation(0x1234);',
      ].join('\n'),
    },
  });
  p.boot();
  // The address in a GPU-side line names the context, as Chromium's does.
  const lines = p.log.filter(function (l) { return /^warning: /.test(l); }).map(function (l) { return l.replace(/WebGL-0x[0-9a-f]{12}\]/, 'WebGL-ADDR]'); });
  assert.deepStrictEqual(lines.slice(0, 4), [
    'warning: WebGL: INVALID_OPERATION: drawArrays: no valid shader program in use (index.js:2)',
    // The game's own frame, not the runtime's, names the place.
    'warning: WebGL: INVALID_ENUM: enable: invalid capability (index.js:4)',
    // Checks Chromium makes in its GL client and in its GPU process read as there.
    'warning: GL_INVALID_VALUE : glViewport: negative width/height (index.js:7)',
    'warning: [.WebGL-ADDR] GL_INVALID_VALUE: glVertexAttribPointer: Vertex attribute size must be 1, 2, 3, or 4. (index.js:9)',
  ]);
  // Another context has a count of its own: 256 lines, then one saying that
  // no more come, and none after it even once its errors were read.
  const others = lines.slice(4, lines.length - 1);
  assert.strictEqual(others.length, 257);
  assert.ok(others.slice(0, 256).every(function (l) { return l === 'warning: WebGL: INVALID_ENUM: hint: invalid target (index.js:11)'; }));
  assert.strictEqual(others[256], 'warning: WebGL: too many errors, no more errors will be reported to the console for this context. (index.js:11)');
  assert.strictEqual(lines[lines.length - 1], 'warning: WebGL: INVALID_ENUM: blendEquation: invalid mode (index.js:14)');
});
