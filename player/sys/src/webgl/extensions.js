// ---------------------------------------------------------------------------
// WebGL 1 extensions: the object getExtension answers for each name the
// context may offer, made for that context. Which of them the GL has is found
// by the context's probe at first use.

import { EXT } from './constants.js';
import { WebGLShader } from './objects.js';
import { checkArgs } from './context.js';
import { loseContextExtension } from './canvases.js';

const EXTENSIONS = {
  OES_standard_derivatives: function () {
    return { FRAGMENT_SHADER_DERIVATIVE_HINT_OES: EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES };
  },
  EXT_shader_texture_lod: function () { return {}; },
  EXT_frag_depth: function () { return {}; },
  OES_texture_float: function () { return {}; },
  OES_texture_half_float: function () { return { HALF_FLOAT_OES: EXT.HALF_FLOAT_OES }; },
  WEBGL_color_buffer_float: function () {
    return { RGBA32F_EXT: 0x8814, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
  },
  EXT_color_buffer_half_float: function () {
    return { RGBA16F_EXT: 0x881a, RGB16F_EXT: 0x881b, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
  },
  WEBGL_depth_texture: function () { return { UNSIGNED_INT_24_8_WEBGL: EXT.UNSIGNED_INT_24_8_WEBGL }; },
  EXT_sRGB: function () {
    return { SRGB_EXT: EXT.SRGB_EXT, SRGB_ALPHA_EXT: EXT.SRGB_ALPHA_EXT, SRGB8_ALPHA8_EXT: EXT.SRGB8_ALPHA8_EXT,
      FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT: EXT.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT };
  },
  EXT_texture_filter_anisotropic: function () {
    return { TEXTURE_MAX_ANISOTROPY_EXT: EXT.TEXTURE_MAX_ANISOTROPY_EXT, MAX_TEXTURE_MAX_ANISOTROPY_EXT: EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT };
  },
  OES_element_index_uint: function () { return {}; },
  EXT_blend_minmax: function () { return { MIN_EXT: EXT.MIN_EXT, MAX_EXT: EXT.MAX_EXT }; },
  // Emulated: GL ES 2.0 has no instanced draws. Buffers filled from now on
  // keep a copy, from which each instance's values are read.
  ANGLE_instanced_arrays: function (context) {
    context._keepArrayShadows = true;
    return {
      VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE,
      vertexAttribDivisorANGLE: function (index, divisor) { context._vertexAttribDivisor(index, divisor, arguments.length); },
      drawArraysInstancedANGLE: function (mode, first, count, primcount) {
        checkArgs('ANGLEInstancedArrays.drawArraysInstancedANGLE', 4, arguments.length);
        context._drawArrays('drawArraysInstancedANGLE', mode, first, count, primcount);
      },
      drawElementsInstancedANGLE: function (mode, count, type, offset, primcount) {
        checkArgs('ANGLEInstancedArrays.drawElementsInstancedANGLE', 5, arguments.length);
        context._drawElements('drawElementsInstancedANGLE', mode, count, type, offset, primcount);
      },
    };
  },
  OES_vertex_array_object: function (context) {
    return {
      VERTEX_ARRAY_BINDING_OES: EXT.VERTEX_ARRAY_BINDING_OES,
      createVertexArrayOES: function () { return context._createVertexArray(); },
      deleteVertexArrayOES: function (vertexArray) { context._deleteVertexArray(vertexArray); },
      isVertexArrayOES: function (vertexArray) { return context._isVertexArray(vertexArray); },
      bindVertexArrayOES: function (vertexArray) { context._bindVertexArray(vertexArray); },
    };
  },
  WEBGL_lose_context: function (context) { return loseContextExtension(context); },
  // Compiling and linking finish within the call, so completion is immediate.
  KHR_parallel_shader_compile: function () {
    return { COMPLETION_STATUS_KHR: 0x91b1, maxShaderCompilerThreadsKHR: function () {} };
  },
  WEBGL_debug_shaders: function (context) {
    return {
      getTranslatedShaderSource: function (shader) {
        if (!context._check(shader, WebGLShader, 'WebGLDebugShaders.getTranslatedShaderSource', 1, false)) return null;
        return shader._compiledSource === null ? '' : shader._compiledSource;
      },
    };
  },
};

export { EXTENSIONS };
