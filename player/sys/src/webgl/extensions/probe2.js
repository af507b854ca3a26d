// ---------------------------------------------------------------------------
// The WebGL 2 context's extensions: what the GL names, each only where it
// has it.

import { rawGL } from '../../core/raw.js';
import { EXTENSIONS } from '../extensions.js';
import { defineMethods } from '../context.js';
import { ES3 } from '../constants2.js';
import { WebGL2RenderingContext } from '../context2.js';

// The GL extension each WebGL 2 extension stands on (null: the context's own).
const WEBGL2_EXTENSION_SOURCES = [
  ['EXT_color_buffer_float', 'GL_EXT_color_buffer_float'],
  ['EXT_color_buffer_half_float', 'GL_EXT_color_buffer_half_float'],
  ['EXT_float_blend', 'GL_EXT_float_blend'],
  ['EXT_texture_filter_anisotropic', 'GL_EXT_texture_filter_anisotropic'],
  ['OES_texture_float_linear', 'GL_OES_texture_float_linear'],
  ['KHR_parallel_shader_compile', null],
  ['WEBGL_debug_shaders', null],
  ['WEBGL_lose_context', null],
];

const WEBGL2_EXTENSIONS = {
  EXT_color_buffer_float: function () { return {}; },
  EXT_color_buffer_half_float: function () {
    return { RGBA16F_EXT: 0x881a, RGB16F_EXT: 0x881b, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
  },
  EXT_float_blend: function () { return {}; },
  OES_texture_float_linear: function () { return {}; },
  EXT_texture_filter_anisotropic: EXTENSIONS.EXT_texture_filter_anisotropic,
  KHR_parallel_shader_compile: EXTENSIONS.KHR_parallel_shader_compile,
  WEBGL_debug_shaders: EXTENSIONS.WEBGL_debug_shaders,
  WEBGL_lose_context: EXTENSIONS.WEBGL_lose_context,
};

defineMethods(WebGL2RenderingContext, class {
  // ----- extensions: what the GL names, each only where it has it

  _probeExtensions() {
    if (this._probed) return this._probed;
    const names = new Set();
    const count = rawGL.getInteger64(ES3.NUM_EXTENSIONS);
    for (let i = 0; i < count; i++) {
      const name = rawGL.getStringi(ES3.EXTENSIONS, i);
      if (typeof name === 'string') names.add(name);
    }
    this._glErrorsSince();
    const probed = new Map();
    for (const [name, source] of WEBGL2_EXTENSION_SOURCES) probed.set(name, source === null || names.has(source));
    this._probed = probed;
    return probed;
  }
  _makeExtension(name) { return WEBGL2_EXTENSIONS[name](this); }
});
