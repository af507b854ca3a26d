// Reading active-variable candidates from shader sources: the preprocessor
// cases WebGL libraries rely on, and the names GL gives struct and array
// members.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage, plain } = require('./fake-raw-api');

const page = createPage();
const internals = page.global.__vornix;
const GL = internals.constants;

function declarations(source, defines) {
  return internals.parseGlslDeclarations(internals.preprocessGlsl(source, defines || {}));
}

function leafNames(source) {
  const out = [];
  for (const u of declarations(source).uniforms) {
    for (const leaf of internals.uniformLeaves(u)) out.push(leaf.name + ':' + leaf.type + ':' + leaf.declaredSize);
  }
  return out;
}

test('declarations survive the preprocessor as a compiler would see them', function () {
  const cases = [
    ['plain', 'uniform vec3 a;\nuniform highp mat4 b, c;\nattribute vec2 p;', ['a', 'b', 'c'], ['p']],
    ['comments hide declarations', '// uniform float x;\n/* uniform float y;\nuniform float z; */\nuniform float w;', ['w'], []],
    ['#ifdef and #else', '#define USE_MAP\n#ifdef USE_MAP\nuniform sampler2D map;\n#else\nuniform vec3 color;\n#endif', ['map'], []],
    ['#ifndef', '#ifndef FLAT\nuniform float shade;\n#endif', ['shade'], []],
    ['#if with defined() and arithmetic', '#define N 3\n#if defined(N) && N * 2 > 5\nuniform float yes;\n#elif 1\nuniform float no;\n#endif', ['yes'], []],
    ['#elif taken', '#if 0\nuniform float a;\n#elif 2 > 1\nuniform float b;\n#else\nuniform float c;\n#endif', ['b'], []],
    ['nested sections', '#if 1\n#if 0\nuniform float a;\n#endif\nuniform float b;\n#endif', ['b'], []],
    ['#undef', '#define X\n#undef X\n#ifdef X\nuniform float a;\n#endif', [], []],
    ['function bodies are not declarations', 'uniform float a;\nvoid f(float x) { float y = x; }\nvoid main() { gl_Position = vec4(a); }', ['a'], []],
    ['prototypes are skipped', 'vec3 shade(vec3 c);\nuniform vec3 tint;', ['tint'], []],
    ['attributes of every type', 'attribute vec4 position;\nattribute mat3 basis;\nattribute float w;', [], ['position', 'basis', 'w']],
    ['an object macro as the type', '#define COLOR vec4\nuniform COLOR tint;', ['tint'], []],
  ];
  for (const [name, source, uniforms, attributes] of cases) {
    const d = declarations(source);
    assert.deepStrictEqual(plain(d.uniforms.map(function (u) { return u.name; })), uniforms, name + ': uniforms');
    assert.deepStrictEqual(plain(d.attributes.map(function (a) { return a.name; })), attributes, name + ': attributes');
  }
});

test('array sizes come from literals, macros, function-like macros and const ints', function () {
  const source = [
    '#define LIGHTS 2',
    '#define TWICE(x) ((x) * 2)',
    'const int BONES = 3 + 1;',
    'uniform vec3 a[4];',
    'uniform vec3 b[LIGHTS];',
    'uniform vec4 c[TWICE(LIGHTS)];',
    'uniform mat4 d[BONES];',
    'uniform float e[0x10];',
  ].join('\n');
  assert.deepStrictEqual(plain(declarations(source).uniforms.map(function (u) { return u.name + '[' + u.arraySize + ']'; })),
    ['a[4]', 'b[2]', 'c[4]', 'd[4]', 'e[16]']);
});

test('struct uniforms expand to the member names GL reports', function () {
  const source = [
    'struct Light { vec3 color; float intensity[2]; };',
    'struct Material { Light glow; sampler2D map; };',
    'uniform Light sun;',
    'uniform Light lamps[2];',
    'uniform Material material;',
    'uniform struct { bool on; } flag;',
  ].join('\n');
  assert.deepStrictEqual(leafNames(source), [
    'sun.color:' + GL.FLOAT_VEC3 + ':1',
    'sun.intensity[0]:' + GL.FLOAT + ':2',
    'lamps[0].color:' + GL.FLOAT_VEC3 + ':1',
    'lamps[0].intensity[0]:' + GL.FLOAT + ':2',
    'lamps[1].color:' + GL.FLOAT_VEC3 + ':1',
    'lamps[1].intensity[0]:' + GL.FLOAT + ':2',
    'material.glow.color:' + GL.FLOAT_VEC3 + ':1',
    'material.glow.intensity[0]:' + GL.FLOAT + ':2',
    'material.map:' + GL.SAMPLER_2D + ':1',
    'flag.on:' + GL.BOOL + ':1',
  ]);
});

test('a three.js-style light block reads as its active struct members', function () {
  const source = [
    '#define NUM_DIR_LIGHTS 1',
    '#define NUM_POINT_LIGHTS 0',
    '#if NUM_DIR_LIGHTS > 0',
    '  struct DirectionalLight { vec3 direction; vec3 color; };',
    '  uniform DirectionalLight directionalLights[ NUM_DIR_LIGHTS ];',
    '#endif',
    '#if NUM_POINT_LIGHTS > 0',
    '  struct PointLight { vec3 position; };',
    '  uniform PointLight pointLights[ NUM_POINT_LIGHTS ];',
    '#endif',
    '#pragma unroll_loop_start',
    'uniform bool isOrthographic;',
  ].join('\n');
  assert.deepStrictEqual(leafNames(source), [
    'directionalLights[0].direction:' + GL.FLOAT_VEC3 + ':1',
    'directionalLights[0].color:' + GL.FLOAT_VEC3 + ':1',
    'isOrthographic:' + GL.BOOL + ':1',
  ]);
});

test('the fragment shader sees GL_FRAGMENT_PRECISION_HIGH and GL_ES', function () {
  const source = '#if defined(GL_ES) && defined(GL_FRAGMENT_PRECISION_HIGH)\nuniform highp float hi;\n#else\nuniform float lo;\n#endif';
  assert.deepStrictEqual(plain(declarations(source, { GL_FRAGMENT_PRECISION_HIGH: 1 }).uniforms.map(function (u) { return u.name; })), ['hi']);
  assert.deepStrictEqual(plain(declarations(source).uniforms.map(function (u) { return u.name; })), ['lo']);
});

test('variables declared without a value start at zero, as WebGL gives them; struct members, arrays and qualified ones stay', function () {
  const source = [
    '#define N 2',
    'precision mediump float;',
    'uniform vec3 u; attribute vec4 a; varying vec2 v;',
    'vec3 dDiffuseLight;',
    'highp mat3 m, n; // comment',
    'float f; int i; bool b; ivec2 iv; bvec3 bv;',
    'struct Light {',
    '  vec3 color;',
    '  float power;',
    '};',
    'struct Plain { vec2 p; };',
    'Light light;',
    'vec4 list[N];',
    'const float k = 1.0;',
    'vec3 shade(vec3 x);',
    'void main() {',
    '  vec3 ret;',
    '  float t = 2.0;',
    '  for (int j = 0; j < 2; j++) { vec2 q; }',
    '}'].join('\n');
  const out = internals.zeroInitializeVariables(source).split('\n');
  assert.deepStrictEqual(out, [
    '#define N 2',
    'precision mediump float;',
    'uniform vec3 u; attribute vec4 a; varying vec2 v;',
    'vec3 dDiffuseLight = vec3(0.0);',
    'highp mat3 m = mat3(0.0), n = mat3(0.0);  ',
    'float f = 0.0; int i = 0; bool b = false; ivec2 iv = ivec2(0); bvec3 bv = bvec3(false);',
    'struct Light {',
    '  vec3 color;',
    '  float power;',
    '};',
    'struct Plain { vec2 p; };',
    'Light light;',
    'vec4 list[N];',
    'const float k = 1.0;',
    'vec3 shade(vec3 x);',
    'void main() {',
    '  vec3 ret = vec3(0.0);',
    '  float t = 2.0;',
    '  for (int j = 0; j < 2; j++) { vec2 q = vec2(0.0); }',
    '}']);
});

test('GL compiles the zero-initialized text; the script reads back its own', function () {
  const p = createPage({ files: { 'index.js': 'var gl = document.createElement("canvas").getContext("webgl"); var s = gl.createShader(gl.FRAGMENT_SHADER); gl.shaderSource(s, "vec3 c;\\nvoid main() { gl_FragColor = vec4(c, 1.0); }");' } });
  p.boot();
  assert.strictEqual(p.run('gl.getShaderSource(s)'), 'vec3 c;\nvoid main() { gl_FragColor = vec4(c, 1.0); }');
  assert.strictEqual(p.callsNamed('shaderSource').pop()[2], 'vec3 c = vec3(0.0);\nvoid main() { gl_FragColor = vec4(c, 1.0); }');
});
