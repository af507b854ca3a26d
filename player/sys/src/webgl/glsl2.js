// ---------------------------------------------------------------------------
// GLSL ES 3.00's types in the shader declarations' tables (glsl.js), added
// when WebGL 2 is first used: only a WebGL 2 context compiles such shaders.

import { GL } from './constants.js';
import { GLSL_TYPES, TYPE_INFO } from './glsl.js';
import { GL2 } from './constants2.js';

Object.assign(GLSL_TYPES, {
  uint: GL2.UNSIGNED_INT, uvec2: GL2.UNSIGNED_INT_VEC2, uvec3: GL2.UNSIGNED_INT_VEC3, uvec4: GL2.UNSIGNED_INT_VEC4,
  mat2x3: GL2.FLOAT_MAT2x3, mat2x4: GL2.FLOAT_MAT2x4, mat3x2: GL2.FLOAT_MAT3x2, mat3x4: GL2.FLOAT_MAT3x4,
  mat4x2: GL2.FLOAT_MAT4x2, mat4x3: GL2.FLOAT_MAT4x3, mat2x2: GL.FLOAT_MAT2, mat3x3: GL.FLOAT_MAT3, mat4x4: GL.FLOAT_MAT4,
  sampler3D: GL2.SAMPLER_3D, sampler2DArray: GL2.SAMPLER_2D_ARRAY, sampler2DShadow: GL2.SAMPLER_2D_SHADOW,
  samplerCubeShadow: GL2.SAMPLER_CUBE_SHADOW, sampler2DArrayShadow: GL2.SAMPLER_2D_ARRAY_SHADOW,
  isampler2D: GL2.INT_SAMPLER_2D, isampler3D: GL2.INT_SAMPLER_3D, isamplerCube: GL2.INT_SAMPLER_CUBE,
  isampler2DArray: GL2.INT_SAMPLER_2D_ARRAY, usampler2D: GL2.UNSIGNED_INT_SAMPLER_2D, usampler3D: GL2.UNSIGNED_INT_SAMPLER_3D,
  usamplerCube: GL2.UNSIGNED_INT_SAMPLER_CUBE, usampler2DArray: GL2.UNSIGNED_INT_SAMPLER_2D_ARRAY,
});

// Per type: scalar kind, components, attribute slots taken (unsigned
// integers, matrices of columns x rows, samplers).
(function () {
  const add = function (type, kind, components, slots) { TYPE_INFO[type] = { kind: kind, components: components, slots: slots }; };
  add(GL2.UNSIGNED_INT, 'u', 1, 1); add(GL2.UNSIGNED_INT_VEC2, 'u', 2, 1); add(GL2.UNSIGNED_INT_VEC3, 'u', 3, 1); add(GL2.UNSIGNED_INT_VEC4, 'u', 4, 1);
  for (const [type, columns, rows] of [[GL2.FLOAT_MAT2x3, 2, 3], [GL2.FLOAT_MAT2x4, 2, 4], [GL2.FLOAT_MAT3x2, 3, 2],
    [GL2.FLOAT_MAT3x4, 3, 4], [GL2.FLOAT_MAT4x2, 4, 2], [GL2.FLOAT_MAT4x3, 4, 3]]) add(type, 'm', columns * rows, columns);
  for (const type of [GL2.SAMPLER_3D, GL2.SAMPLER_2D_ARRAY, GL2.SAMPLER_2D_SHADOW, GL2.SAMPLER_CUBE_SHADOW, GL2.SAMPLER_2D_ARRAY_SHADOW,
    GL2.INT_SAMPLER_2D, GL2.INT_SAMPLER_3D, GL2.INT_SAMPLER_CUBE, GL2.INT_SAMPLER_2D_ARRAY, GL2.UNSIGNED_INT_SAMPLER_2D,
    GL2.UNSIGNED_INT_SAMPLER_3D, GL2.UNSIGNED_INT_SAMPLER_CUBE, GL2.UNSIGNED_INT_SAMPLER_2D_ARRAY]) add(type, 's', 1, 1);
})();
