// The WebGL 2 context over the raw calls, on a fake whose _gl has the
// OpenGL ES 3.0 functions (the es3 condition of the registration list): when
// it is offered, what it gives GL, what it keeps, and the errors of wrong calls.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

function page(script, options) {
  const p = createPage(Object.assign({ files: { 'index.js': script || '' }, conditions: { es3: true } }, options));
  p.boot();
  assert.deepStrictEqual(p.log.filter(function (l) { return /script error/.test(l); }), []);
  return p;
}
const GL2 = 'var gl = document.createElement("canvas").getContext("webgl2");';

test("getContext('webgl2') answers a WebGL2RenderingContext only where _gl has the OpenGL ES 3.0 functions", function () {
  const probe = `var canvas = document.createElement('canvas'); var gl = canvas.getContext('webgl2');
    var answer = [String(gl), gl instanceof WebGLRenderingContext, canvas.getContext('webgl') instanceof WebGLRenderingContext,
      canvas.getContext('webgl2') === gl];`;
  // Without the functions the canvas has no context, so 'webgl' still makes one.
  for (const [conditions, expected] of [
    [{}, ['null', false, true, true]],
    [{ es3: true }, ['[object WebGL2RenderingContext]', false, false, true]],
  ]) {
    const p = page(probe, { conditions: conditions });
    assert.deepStrictEqual(plain(p.run('answer')), expected, JSON.stringify(conditions));
  }
  const p = page('');
  // Every WebGL 1 member is one of WebGL 2's; its constants are WebGL 1's and more.
  assert.deepStrictEqual(plain(p.run(`Object.getOwnPropertyNames(WebGLRenderingContext.prototype).filter(function (k) {
    return !(k in WebGL2RenderingContext.prototype); })`)), []);
  assert.deepStrictEqual(plain(p.run('[WebGL2RenderingContext.TEXTURE_3D, WebGL2RenderingContext.prototype.TRIANGLES, WebGL2RenderingContext.TIMEOUT_IGNORED, ' +
    'typeof WebGL2RenderingContext.prototype.texImage3D, Object.getPrototypeOf(WebGL2RenderingContext.prototype) === Object.prototype]')),
  [0x806f, 4, -1, 'function', true]);
});

test('instanced draws are made by GL, each vertex array keeping its divisors and integer arrays', function () {
  const p = page(GL2 + `
    var vs = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(vs, '#version 300 es\\nin vec4 p; void main() { gl_Position = p; }'); gl.compileShader(vs);
    var fs = gl.createShader(gl.FRAGMENT_SHADER); gl.shaderSource(fs, '#version 300 es\\nprecision mediump float; out vec4 o; void main() { o = vec4(1.0); }'); gl.compileShader(fs);
    var program = gl.createProgram(); gl.attachShader(program, vs); gl.attachShader(program, fs); gl.linkProgram(program); gl.useProgram(program);
    var vao = gl.createVertexArray(); gl.bindVertexArray(vao);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0);
    gl.enableVertexAttribArray(1); gl.vertexAttribIPointer(1, 2, gl.INT, 0, 0); gl.vertexAttribDivisor(1, 3);
    gl.bindVertexArray(null);
  `, { activeAttributes: [[1, 0x8b52, 'p']], attributes: { p: 0 } });
  p.clearCalls();
  p.run('gl.bindVertexArray(vao); gl.drawArraysInstanced(gl.TRIANGLES, 0, 2, 5); gl.drawArrays(gl.TRIANGLES, 0, 2);');
  const GL = p.global.__vornix.constants;
  assert.deepStrictEqual(plain(p.callsNamed('vertexAttribIPointer')), [['vertexAttribIPointer', 1, 2, GL.INT, 0, 0]]);
  assert.ok(p.callsNamed('vertexAttribDivisor').some(function (c) { return c[1] === 1 && c[2] === 3; }), 'the divisor goes back on GL with its array');
  assert.deepStrictEqual(plain(p.callsNamed('drawArraysInstanced')), [['drawArraysInstanced', GL.TRIANGLES, 0, 2, 5]]);
  assert.strictEqual(p.callsNamed('drawArrays').length, 1, 'one instance is a plain draw, not one draw per instance');
  assert.deepStrictEqual(plain(p.run(`[gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_DIVISOR), gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_INTEGER),
    gl.getParameter(gl.VERTEX_ARRAY_BINDING) === vao, gl.getError()]`)), [3, true, true, 0]);
  // Another vertex array has none of it.
  p.run('gl.bindVertexArray(gl.createVertexArray());');
  assert.deepStrictEqual(plain(p.run('[gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_DIVISOR), gl.getVertexAttrib(1, gl.VERTEX_ATTRIB_ARRAY_ENABLED)]')), [0, false]);
});

// Wrong calls and the error each leaves, as Chromium answers them (the
// comparison's glerrors2 checks many more against Chromium itself).
const WRONG_CALLS = [
  ['var b = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b); gl.bindBuffer(gl.UNIFORM_BUFFER, b)', 'INVALID_OPERATION'],
  ['var b = gl.createBuffer(); gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b); gl.bindBuffer(gl.COPY_READ_BUFFER, b)', 'NO_ERROR'],
  ['var b = gl.createBuffer(); gl.bindBuffer(gl.UNIFORM_BUFFER, b); gl.bufferData(gl.UNIFORM_BUFFER, 64, gl.STATIC_DRAW); gl.bindBufferRange(gl.UNIFORM_BUFFER, 0, b, 4, 16)', 'INVALID_VALUE'],
  ['gl.bindBufferBase(gl.UNIFORM_BUFFER, 24, gl.createBuffer())', 'INVALID_VALUE'],
  ['gl.bindBuffer(gl.COPY_READ_BUFFER, gl.createBuffer()); gl.getBufferSubData(gl.COPY_READ_BUFFER, 0, new Uint8Array(4))', 'INVALID_VALUE'],
  ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA32F, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_OPERATION'],
  ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, 0x1234, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_VALUE'],
  ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, 1, 1, 0, gl.RED, gl.UNSIGNED_BYTE, new Uint8Array(0))', 'INVALID_OPERATION'],
  ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, 4, 4); gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, 4, 4, 0, gl.RGBA, gl.UNSIGNED_BYTE, null)', 'INVALID_OPERATION'],
  ['gl.bindTexture(gl.TEXTURE_2D, gl.createTexture()); gl.texStorage2D(gl.TEXTURE_2D, 4, gl.RGBA8, 4, 4)', 'INVALID_OPERATION'],
  ['gl.bindTexture(gl.TEXTURE_3D, gl.createTexture()); gl.texImage3D(gl.TEXTURE_3D, 0, gl.DEPTH_COMPONENT16, 1, 1, 1, 0, gl.DEPTH_COMPONENT, gl.UNSIGNED_SHORT, null)', 'INVALID_OPERATION'],
  ['var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.beginQuery(gl.ANY_SAMPLES_PASSED_CONSERVATIVE, gl.createQuery())', 'INVALID_OPERATION'],
  ['gl.clientWaitSync(gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0), 0, 1000)', 'INVALID_OPERATION'],
  ['gl.beginTransformFeedback(gl.POINTS)', 'INVALID_OPERATION'],
  ['gl.drawBuffers([gl.COLOR_ATTACHMENT0])', 'INVALID_OPERATION'],
  ['gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer()); gl.drawBuffers([gl.COLOR_ATTACHMENT1])', 'INVALID_OPERATION'],
  ['gl.blitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, gl.DEPTH_BUFFER_BIT, gl.LINEAR)', 'INVALID_OPERATION'],
  ['gl.clearBufferfv(gl.COLOR, 0, [1, 2])', 'INVALID_VALUE'],
  ['gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.vertexAttribIPointer(0, 4, gl.FLOAT, 0, 0)', 'INVALID_ENUM'],
  ['gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.vertexAttribPointer(0, 3, gl.INT_2_10_10_10_REV, false, 0, 0)', 'INVALID_OPERATION'],
  ['gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4), 10)', 'INVALID_VALUE'],
  // the program reads 'p' (an ivec4 at 0) and 'q' (a float at 1): values of another base type
  ['gl.bindFramebuffer(gl.FRAMEBUFFER, null); gl.useProgram(program); gl.vertexAttribI4ui(0, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['gl.useProgram(program); gl.vertexAttribI4i(0, 1, 2, 3, 4); gl.vertexAttribI4i(1, 1, 2, 3, 4); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['gl.useProgram(program); gl.vertexAttribI4i(0, 1, 2, 3, 4); gl.vertexAttrib1f(1, 1); gl.drawArrays(gl.POINTS, 0, 1)', 'NO_ERROR'],
  ['gl.useProgram(program); gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW); ' +
   'gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 4, gl.INT, false, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['gl.useProgram(program); gl.vertexAttribIPointer(0, 4, gl.INT, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)', 'NO_ERROR'],
  ['gl.useProgram(program); gl.vertexAttribIPointer(0, 4, gl.UNSIGNED_BYTE, 0, 0); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  // its uniform block of 32 bytes needs a buffer of that much at its binding (0, then 3)
  ['gl.vertexAttribIPointer(0, 4, gl.INT, 0, 0); gl.uniformBlockBinding(program, 0, 3); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['var u = gl.createBuffer(); gl.bindBuffer(gl.UNIFORM_BUFFER, u); gl.bufferData(gl.UNIFORM_BUFFER, 512, gl.STATIC_DRAW); ' +
   'gl.bindBufferRange(gl.UNIFORM_BUFFER, 3, u, 256, 16); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['gl.bindBufferRange(gl.UNIFORM_BUFFER, 3, u, 256, 32); gl.drawArrays(gl.POINTS, 0, 1)', 'NO_ERROR'],
  ['gl.bindBufferBase(gl.UNIFORM_BUFFER, 3, null); gl.drawArrays(gl.POINTS, 0, 1)', 'INVALID_OPERATION'],
  ['gl.enable(gl.RASTERIZER_DISCARD); gl.blendEquation(gl.MAX); gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 4)', 'NO_ERROR'],
];

test('wrong calls leave the GL errors WebGL 2 gives, and make no GL call', function () {
  const p = page(GL2 + `
    var vs = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(vs, '#version 300 es\\nin ivec4 p; in float q; void main() { gl_Position = vec4(p) * q; }');
    gl.compileShader(vs);
    var program = gl.createProgram(); gl.attachShader(program, vs); gl.linkProgram(program);
    var block = gl.createBuffer(); gl.bindBufferBase(gl.UNIFORM_BUFFER, 0, block); gl.bufferData(gl.UNIFORM_BUFFER, 64, gl.STATIC_DRAW);
  `, { activeAttributes: [[1, 0x8b55, 'p'], [1, 0x1406, 'q']], attributes: { p: 0, q: 1 }, uniformBlocks: [32] });
  const names = {};
  for (const n of ['NO_ERROR', 'INVALID_ENUM', 'INVALID_VALUE', 'INVALID_OPERATION']) names[p.run('gl.' + n)] = n;
  for (const [call, expected] of WRONG_CALLS) {
    p.run('while (gl.getError()) {}');
    const setup = call.slice(0, call.lastIndexOf(';') + 1);
    const last = call.slice(call.lastIndexOf(';') + 1);
    p.run(setup);
    p.clearCalls();
    p.run(last);
    assert.strictEqual(names[p.run('gl.getError()')], expected, call);
    const made = p.calls.map(function (c) { return c[0]; }).filter(function (n) { return n !== 'getError'; });
    if (expected !== 'NO_ERROR') {
      const called = last.match(/gl\.(\w+)\(/)[1];
      assert.ok(made.indexOf(called) < 0, call + ' made the GL call ' + called);
    }
  }
});

test('textures: sized formats go to GL as given, storage is immutable, and part of a 2D image goes through an array layer', function () {
  const p = page(GL2 + 'var t = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t);');
  const GL = p.global.__vornix.constants;
  p.clearCalls();
  p.run('gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA16F, 2, 2, 0, gl.RGBA, gl.HALF_FLOAT, new Uint16Array(16));');
  const upload = p.callsNamed('_texImage2D')[0];
  assert.deepStrictEqual(plain(upload.slice(1, 9)), [GL.TEXTURE_2D, 0, 0x881a, 2, 2, 0, GL.RGBA, 0x140b]);
  p.run('var s = gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, s); gl.texStorage2D(gl.TEXTURE_2D, 3, gl.RGBA8, 4, 4);');
  assert.deepStrictEqual(plain(p.run('[gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_IMMUTABLE_FORMAT), gl.getTexParameter(gl.TEXTURE_2D, gl.TEXTURE_IMMUTABLE_LEVELS), gl.getError()]')),
    [true, 3, 0]);
  p.clearCalls();
  p.run('gl.texSubImage2D(gl.TEXTURE_2D, 1, 1, 0, 1, 2, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]));');
  assert.strictEqual(p.run('gl.getError()'), 0);
  const names = p.calls.map(function (c) { return c[0]; });
  const layer = p.callsNamed('texSubImage3D')[0];
  assert.deepStrictEqual(plain([layer[1], layer[6], layer[7], layer[8], Array.from(layer[11])]), [0x8c1a, 1, 2, 1, [1, 2, 3, 4, 5, 6, 7, 8]]);
  assert.deepStrictEqual(plain(p.callsNamed('copyTexSubImage2D')), [['copyTexSubImage2D', GL.TEXTURE_2D, 1, 1, 0, 0, 0, 1, 2]]);
  assert.ok(names.indexOf('framebufferTextureLayer') < names.indexOf('copyTexSubImage2D'));
  assert.deepStrictEqual(plain(p.run('gl.getParameter(gl.TEXTURE_BINDING_2D) === s')), true);
});

test('query results and sync status show from the task after, as WebGL has it', function () {
  const p = page(GL2 + `
    var q = gl.createQuery(); gl.beginQuery(gl.ANY_SAMPLES_PASSED, q); gl.endQuery(gl.ANY_SAMPLES_PASSED);
    var sync = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    var now = [gl.getQueryParameter(q, gl.QUERY_RESULT_AVAILABLE), gl.getSyncParameter(sync, gl.SYNC_STATUS) === gl.UNSIGNALED,
      gl.clientWaitSync(sync, 0, 0) === gl.TIMEOUT_EXPIRED];
  `);
  assert.deepStrictEqual(plain(p.run('now')), [false, true, true]);
  p.frame();
  assert.deepStrictEqual(plain(p.run(`[gl.getQueryParameter(q, gl.QUERY_RESULT_AVAILABLE), gl.getQueryParameter(q, gl.QUERY_RESULT),
    gl.getSyncParameter(sync, gl.SYNC_STATUS) === gl.SIGNALED, gl.clientWaitSync(sync, 0, 0) === gl.ALREADY_SIGNALED, gl.getError()]`)),
  [true, true, true, true, 0]);
});

test("active uniforms and attributes are GL's, and the extensions those the GL names", function () {
  const p = page(GL2 + `
    var vs = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(vs, '#version 300 es\\nin vec4 p; uniform mat2x3 m; void main() { gl_Position = p; }'); gl.compileShader(vs);
    var program = gl.createProgram(); gl.attachShader(program, vs); gl.linkProgram(program);
  `, {
    activeUniforms: [[1, 0x8b65, 'm'], [4, 0x8dc6, 'v[0]']], activeAttributes: [[1, 0x8b52, 'p']],
    uniforms: { m: 3, 'v[0]': 4 }, attributes: { p: 0 },
    glExtensions: ['GL_EXT_color_buffer_float', 'GL_OES_texture_float_linear', 'GL_EXT_something_else'],
  });
  assert.deepStrictEqual(plain(p.run(`[gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS), gl.getActiveUniform(program, 1).name,
    gl.getActiveUniform(program, 1).size, gl.getActiveUniform(program, 0).type === gl.FLOAT_MAT2x3, gl.getActiveAttrib(program, 0).name]`)),
  [2, 'v[0]', 4, true, 'p']);
  // Unsigned uniforms go to GL as their bits, and read back unsigned.
  p.clearCalls();
  p.run('gl.useProgram(program); gl.uniform2uiv(gl.getUniformLocation(program, "v[0]"), [1, 4294967295, 7, 8, 9, 10], 2, 2);');
  assert.deepStrictEqual(plain(Array.from(p.callsNamed('uniform2uiv')[0][2])), [7, 8]);
  p.run('gl.uniform2uiv(gl.getUniformLocation(program, "v[0]"), [1, 4294967295]);');
  assert.deepStrictEqual(plain(Array.from(p.callsNamed('uniform2uiv')[1][2])), [1, -1]);
  assert.deepStrictEqual(plain(p.run('var u = gl.getUniform(program, gl.getUniformLocation(program, "v[0]")); [u instanceof Uint32Array, Array.from(u), gl.getError()]')),
    [true, [1, 4294967295], 0]);
  p.run('gl.uniform2iv(gl.getUniformLocation(program, "v[0]"), [1, 2]);');
  assert.strictEqual(p.run('gl.getError()'), p.run('gl.INVALID_OPERATION'), 'an unsigned uniform takes no signed setter');
  assert.deepStrictEqual(plain(p.run('gl.getSupportedExtensions()')),
    ['EXT_color_buffer_float', 'OES_texture_float_linear', 'KHR_parallel_shader_compile', 'WEBGL_debug_shaders', 'WEBGL_lose_context']);
  assert.strictEqual(p.run('gl.getExtension("EXT_texture_filter_anisotropic")'), null);
  // Float renderbuffers only with the extension enabled.
  p.run('gl.bindRenderbuffer(gl.RENDERBUFFER, gl.createRenderbuffer()); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA32F, 4, 4);');
  assert.strictEqual(p.run('gl.getError()'), p.run('gl.INVALID_ENUM'));
  p.run('gl.getExtension("EXT_color_buffer_float"); gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA32F, 4, 4);');
  assert.strictEqual(p.run('gl.getError()'), 0);
});

test('a WebGL 2 context gives GL to another with the OpenGL ES 3.0 state others do not set at its defaults, and takes it back', function () {
  // The WebGL 1 context made first shares GL before WebGL 2 is first used.
  for (const contexts of [
    "var gl = document.createElement('canvas').getContext('webgl2'); var other = document.createElement('canvas').getContext('webgl');",
    "var other = document.createElement('canvas').getContext('webgl'); var gl = document.createElement('canvas').getContext('webgl2');",
  ]) sharesGL(contexts);
});

function sharesGL(contexts) {
  const p = page(contexts + `
    gl.enable(gl.RASTERIZER_DISCARD);
    gl.bindSampler(2, gl.createSampler());
    gl.bindBuffer(gl.PIXEL_UNPACK_BUFFER, gl.createBuffer());
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 7);
  `);
  const GL = p.global.__vornix.constants;
  p.clearCalls();
  p.run('other.clear(other.COLOR_BUFFER_BIT);');
  const before = p.calls.slice(0, p.calls.findIndex(function (c) { return c[0] === 'clear'; }));
  const has = function (calls, name, args) {
    return calls.some(function (c) { return c[0] === name && args.every(function (a, i) { return c[i + 1] === a; }); });
  };
  for (const [name, args] of [['disable', [0x8c89]], ['disable', [0x8d69]], ['bindSampler', [2, 0]], ['bindBuffer', [0x88ec, 0]], ['pixelStorei', [0x0cf2, 0]]]) {
    assert.ok(has(before, name, args), name + ' ' + args + ' before the WebGL 1 context draws');
  }
  p.clearCalls();
  // A member of WebGL 2's own (not one it shares with WebGL 1).
  p.run('gl.clearBufferfv(gl.COLOR, 0, [0, 0, 0, 1]);');
  for (const [name, args] of [['enable', [0x8c89]], ['enable', [0x8d69]], ['pixelStorei', [0x0cf2, 7]], ['bindBuffer', [0x88ec]]]) {
    assert.ok(has(p.calls, name, args), name + ' ' + args + ' when the WebGL 2 context draws again');
  }
  assert.strictEqual(p.run('gl.getError()'), GL.NO_ERROR);
  // Once GL is no longer shared (the WebGL 2 context alone, on the surface),
  // the methods both interfaces have are the same plain ones again.
  p.run('gl.canvas.width = 320; gl.canvas.height = 240; document.body.appendChild(gl.canvas);');
  p.frame();
  p.run("other.getExtension('WEBGL_lose_context').loseContext();");
  assert.strictEqual(p.run('WebGL2RenderingContext.prototype.clear === WebGLRenderingContext.prototype.clear'), true, contexts);
}

test('the WebGL 2 context and its objects keep their state out of sight: no enumerable own properties', function () {
  const p = page(GL2 + `
    var objects = [gl, gl.createVertexArray(), gl.createQuery(), gl.createSampler(), gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0),
      gl.createTransformFeedback()];
    gl.bindVertexArray(objects[1]); gl.bindSampler(0, objects[3]); gl.beginQuery(gl.ANY_SAMPLES_PASSED, objects[2]);
    gl.bindTransformFeedback(gl.TRANSFORM_FEEDBACK, objects[5]);
  `);
  assert.deepStrictEqual(plain(p.run('objects.map(function (o) { return Object.keys(o).join(); })')), ['', '', '', '', '', '']);
  assert.deepStrictEqual(plain(p.run('objects.slice(1).map(function (o) { return o instanceof WebGLObject && o.constructor.name; })')),
    ['WebGLVertexArrayObject', 'WebGLQuery', 'WebGLSampler', 'WebGLSync', 'WebGLTransformFeedback']);
});

test("a WebGL 1 context on OpenGL ES 3 compiles GLSL ES 1.00 only; a WebGL 2 context gives GL '#version 300 es' as it stands", function () {
  const source = '#version 300 es\\nin vec4 p; void main() { gl_Position = p; }';
  const p = page(`
    var gl1 = document.createElement('canvas').getContext('webgl');
    var gl2 = document.createElement('canvas').getContext('webgl2');
    [gl1, gl2].forEach(function (gl) { var s = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(s, '${source}'); });
  `);
  const texts = p.callsNamed('shaderSource').map(function (c) { return c[2].split('\n')[0]; }).slice(-2);
  assert.deepStrictEqual(texts, ['#version 100', '#version 300 es']);
});

test('a buffer filled on a copy target keeps its bytes for the index checks once bound as an element buffer; integer generic values keep 32 bits', function () {
  const p = page(GL2 + `
    var vs = gl.createShader(gl.VERTEX_SHADER); gl.shaderSource(vs, '#version 300 es\\nin vec4 p; void main() { gl_Position = p; }'); gl.compileShader(vs);
    var program = gl.createProgram(); gl.attachShader(program, vs); gl.linkProgram(program); gl.useProgram(program);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0); gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0);
    var indices = gl.createBuffer();
    gl.bindBuffer(gl.COPY_WRITE_BUFFER, indices); gl.bufferData(gl.COPY_WRITE_BUFFER, new Uint16Array([0, 1, 9]), gl.STATIC_DRAW);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indices);
  `, { activeAttributes: [[1, 0x8b52, 'p']], attributes: { p: 0 } });
  const GL = p.global.__vornix.constants;
  p.clearCalls();
  p.run('gl.drawElements(gl.TRIANGLES, 3, gl.UNSIGNED_SHORT, 0);');
  assert.strictEqual(p.run('gl.getError()'), GL.INVALID_OPERATION, 'index 9 reads past the 4 vertices of the array');
  assert.strictEqual(p.callsNamed('drawElements').length, 0);
  p.run('gl.drawElements(gl.TRIANGLES, 2, gl.UNSIGNED_SHORT, 0);');
  assert.deepStrictEqual([p.run('gl.getError()'), p.callsNamed('drawElements').length], [0, 1]);
  // The largest index of its type restarts the primitive: it reads no vertex.
  p.run('gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 65535, 2, 3]), gl.STATIC_DRAW); gl.drawElements(gl.TRIANGLE_STRIP, 5, gl.UNSIGNED_SHORT, 0);');
  assert.deepStrictEqual([p.run('gl.getError()'), p.callsNamed('drawElements').length], [0, 2]);
  p.run('gl.vertexAttribI4i(2, -1, 2147483647, -2147483648, 16777217); gl.vertexAttribI4ui(3, 4294967295, 16777217, 0, 1);');
  assert.deepStrictEqual(plain(p.run('[Array.from(gl.getVertexAttrib(2, gl.CURRENT_VERTEX_ATTRIB)), Array.from(gl.getVertexAttrib(3, gl.CURRENT_VERTEX_ATTRIB)), ' +
    'gl.getVertexAttrib(2, gl.CURRENT_VERTEX_ATTRIB) instanceof Int32Array]')),
  [[-1, 2147483647, -2147483648, 16777217], [4294967295, 16777217, 0, 1], true]);
  assert.deepStrictEqual(plain(p.callsNamed('vertexAttribI4ui').slice(-1)), [['vertexAttribI4ui', 3, 4294967295, 16777217, 0, 1]]);
});

test('a multisampled image resolves into the drawing buffer only from its format (RGB8 without alpha, RGBA8 with it); RGB8 goes through a renderbuffer of its own', function () {
  const setup = function (alpha, format) {
    return `var gl = document.createElement('canvas').getContext('webgl2', { alpha: ${alpha} });
      var fb = gl.createFramebuffer(); gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
      var rb = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, rb);
      gl.renderbufferStorageMultisample(gl.RENDERBUFFER, 4, gl.${format}, 8, 8);
      gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, rb);
      gl.bindFramebuffer(gl.DRAW_FRAMEBUFFER, null);`;
  };
  for (const [alpha, format, error, blits] of [[false, 'RGB8', 0, 2], [true, 'RGBA8', 0, 1], [false, 'RGBA8', 'INVALID_OPERATION', 0],
    [true, 'RGB8', 'INVALID_OPERATION', 0]]) {
    const p = page(setup(alpha, format));
    const GL = p.global.__vornix.constants;
    p.clearCalls();
    p.run('gl.blitFramebuffer(0, 0, 8, 8, 0, 0, 4, 4, gl.COLOR_BUFFER_BIT, gl.LINEAR);');
    const label = 'alpha ' + alpha + ', ' + format;
    assert.strictEqual(p.run('gl.getError()'), error ? GL[error] : 0, label);
    const made = p.callsNamed('blitFramebuffer');
    assert.strictEqual(made.length, blits, label);
    if (blits === 2) {
      // Resolved at its own size, then scaled with the filter asked for.
      assert.deepStrictEqual(plain(made.map(function (c) { return c.slice(1); })),
        [[0, 0, 8, 8, 0, 0, 8, 8, GL.COLOR_BUFFER_BIT, GL.NEAREST], [0, 0, 8, 8, 0, 0, 4, 4, GL.COLOR_BUFFER_BIT, GL.LINEAR]], label);
      assert.deepStrictEqual(plain(p.callsNamed('renderbufferStorage').map(function (c) { return c.slice(2); })), [[0x8051, 8, 8]], label);
      p.clearCalls();
      p.run('gl.blitFramebuffer(0, 0, 8, 8, 0, 0, 8, 8, gl.COLOR_BUFFER_BIT, gl.NEAREST);');
      assert.strictEqual(p.callsNamed('renderbufferStorage').length, 0, 'the resolve buffer is kept while its size and format serve');
    }
  }
});

test('the drawing buffer of a context without alpha reads as opaque in both contexts; framebuffers and contexts with alpha read as GL gives', function () {
  // GL answers alpha 40 for every pixel read (the fake's pixel).
  for (const [kind, alpha, target, x, expected] of [
    ['webgl', false, 'null', 0, [255, 255]], ['webgl2', false, 'null', 0, [255, 255]],
    ['webgl', true, 'null', 0, [40, 40]], ['webgl2', true, 'null', 0, [40, 40]],
    ['webgl', false, 'gl.createFramebuffer()', 0, [40, 40]], ['webgl2', false, 'gl.createFramebuffer()', 0, [40, 40]],
    // A rectangle half outside: the pixel outside keeps what the view held (7).
    ['webgl', false, 'null', -1, [7, 255]], ['webgl2', false, 'null', -1, [7, 255]],
  ]) {
    const p = page(`var gl = document.createElement('canvas').getContext('${kind}', { alpha: ${alpha} });
      var target = ${target};
      if (target) { gl.bindFramebuffer(gl.FRAMEBUFFER, target); var rb = gl.createRenderbuffer(); gl.bindRenderbuffer(gl.RENDERBUFFER, rb);
        gl.renderbufferStorage(gl.RENDERBUFFER, gl.RGBA4, 4, 4); gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.RENDERBUFFER, rb); }
      var px = new Uint8Array(8).fill(7); gl.readPixels(${x}, 0, 2, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);`);
    const label = kind + ' alpha ' + alpha + ' ' + target + ' x ' + x;
    assert.strictEqual(p.run('gl.getError()'), 0, label);
    assert.deepStrictEqual(plain(p.run('[px[3], px[7]]')), expected, label);
  }
});

test('a deleted buffer that a vertex array held goes once that array points elsewhere, by either pointer call', function () {
  for (const repoint of ['gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0)', 'gl.vertexAttribIPointer(0, 4, gl.INT, 0, 0)']) {
    const p = page(GL2 + `
      var a = gl.createVertexArray(); gl.bindVertexArray(a);
      var vertices = gl.createBuffer(); gl.bindBuffer(gl.ARRAY_BUFFER, vertices); gl.bufferData(gl.ARRAY_BUFFER, 64, gl.STATIC_DRAW);
      gl.vertexAttribPointer(0, 4, gl.FLOAT, false, 0, 0);
      gl.bindVertexArray(null); gl.bindBuffer(gl.ARRAY_BUFFER, null);
      var name = vertices._name; gl.deleteBuffer(vertices);
    `);
    assert.notStrictEqual(p.run('gl.createBuffer()._name'), p.run('name'), 'held by the array, its name is kept');
    p.run('gl.bindVertexArray(a); gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer()); ' + repoint + ';');
    assert.strictEqual(p.run('gl.getError()'), 0);
    assert.strictEqual(p.run('gl.createBuffer()._name'), p.run('name'), repoint + ': its name serves the next buffer');
  }
});
