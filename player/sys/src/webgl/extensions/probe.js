// ---------------------------------------------------------------------------
// The WebGL 1 context's extensions: which the GL behind _gl has, found by a
// probe at first use, and the objects getExtension answers (webgl/extensions.js).

import { rawGL } from '../../core/raw.js';
import { GL, EXT } from '../constants.js';
import { EXTENSIONS } from '../extensions.js';
import { glName, defineMethods, WebGLRenderingContext } from '../context.js';
import { guardExtension, newGLName } from '../canvases.js';

let probedGL = null;

defineMethods(WebGLRenderingContext, class {
  // ----- extensions: offered only where a probe shows the GL behind _gl has
  // the feature, or where the context can provide it itself.

  _probeExtensions() {
    if (this._probed) return this._probed;
    if (probedGL === null) probedGL = this._probeGL();
    this._probed = probedGL.extensions;
    this._packedDepthStencil = probedGL.packedDepthStencil;
    return this._probed;
  }
  // What the GL has, found once for every context on it (a few shader
  // compiles, float textures and renderbuffers: some 20 ms, which the 2D
  // canvas's backend would pay again through its own context).
  _probeGL() {
    this._collectGLErrors();
    const self = this;
    const probed = new Map();
    const compiles = function (source) {
      const shader = rawGL.createShader(GL.FRAGMENT_SHADER);
      rawGL.shaderSource(shader, source);
      rawGL.compileShader(shader);
      const ok = rawGL.getShaderParameter(shader, GL.COMPILE_STATUS) !== 0;
      rawGL.deleteShader(shader);
      return ok;
    };
    const scratch = this._scratchObjects();
    const unit = this._textureUnits[this._activeUnit];
    rawGL.bindTexture(GL.TEXTURE_2D, scratch.texture);
    const texImageWorks = function (format, type, pixels) {
      rawGL._texImage2D(GL.TEXTURE_2D, 0, format, 1, 1, 0, format, type, pixels);
      return !self._glErrorsSince();
    };
    const renderable = function () {
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, scratch.framebuffer);
      rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, scratch.texture, 0);
      const ok = rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
      rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
      self._restoreFramebufferBinding();
      self._glErrorsSince();
      return ok;
    };
    probed.set('OES_standard_derivatives', compiles('#extension GL_OES_standard_derivatives : require\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(dFdx(gl_FragCoord.x)); }\n'));
    probed.set('EXT_shader_texture_lod', compiles('#extension GL_EXT_shader_texture_lod : require\nprecision mediump float;\nuniform sampler2D s;\nvoid main() { gl_FragColor = texture2DLodEXT(s, vec2(0.5), 0.0); }\n'));
    probed.set('EXT_frag_depth', compiles('#extension GL_EXT_frag_depth : require\nprecision mediump float;\nvoid main() { gl_FragDepthEXT = 0.5; gl_FragColor = vec4(1.0); }\n'));
    const floatTextures = texImageWorks(GL.RGBA, GL.FLOAT, new Float32Array(4));
    probed.set('OES_texture_float', floatTextures);
    probed.set('WEBGL_color_buffer_float', floatTextures && renderable());
    const halfFloatTextures = texImageWorks(GL.RGBA, EXT.HALF_FLOAT_OES, new Uint16Array(4));
    probed.set('OES_texture_half_float', halfFloatTextures);
    probed.set('EXT_color_buffer_half_float', halfFloatTextures && renderable());
    probed.set('WEBGL_depth_texture',
      texImageWorks(GL.DEPTH_COMPONENT, GL.UNSIGNED_SHORT, new Uint16Array(2)) &&
      texImageWorks(GL.DEPTH_STENCIL, EXT.UNSIGNED_INT_24_8_WEBGL, new Uint32Array(1)));
    // EXT_sRGB is not offered: some GLs take its formats without an error
    // and then sample the texture as black, and nothing here can tell.
    probed.set('EXT_sRGB', false);
    rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 1, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    rawGL.texParameterf(GL.TEXTURE_2D, EXT.TEXTURE_MAX_ANISOTROPY_EXT, 1);
    probed.set('EXT_texture_filter_anisotropic', !this._glErrorsSince());
    rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
    // An element buffer must be bound, or the draw is not even made.
    const indices = this._owned('buffer', newGLName('buffer'));
    rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, indices);
    rawGL.bufferData(GL.ELEMENT_ARRAY_BUFFER, new Uint32Array(1), GL.STATIC_DRAW);
    rawGL.drawElements(GL.POINTS, 0, GL.UNSIGNED_INT, 0);
    probed.set('OES_element_index_uint', !this._glErrorsSince());
    rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(this._elementArrayBuffer));
    this._freeBuffers.push(indices);
    rawGL.blendEquation(EXT.MIN_EXT);
    probed.set('EXT_blend_minmax', !this._glErrorsSince());
    rawGL.blendEquationSeparate(this._blendEquation[0], this._blendEquation[1]);
    const rb = this._owned('renderbuffer', newGLName('renderbuffer'));
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, rb);
    rawGL.renderbufferStorage(GL.RENDERBUFFER, EXT.DEPTH24_STENCIL8_OES, 1, 1);
    const packedDepthStencil = !this._glErrorsSince();
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
    this._freeRenderbuffers.push(rb);
    probed.set('OES_vertex_array_object', true);
    probed.set('ANGLE_instanced_arrays', true);
    probed.set('KHR_parallel_shader_compile', true);
    probed.set('WEBGL_lose_context', true);
    probed.set('WEBGL_debug_shaders', true);
    this._glErrorsSince();
    return { extensions: probed, packedDepthStencil: packedDepthStencil };
  }

  getSupportedExtensions() {
    const names = [];
    for (const [name, ok] of this._probeExtensions()) if (ok) names.push(name);
    return names;
  }

  getExtension(name) {
    if (arguments.length < 1) this._checkArgs('getExtension', 1, 0);
    const wanted = String(name).toLowerCase();
    if (this._extensions.has(wanted)) return this._extensions.get(wanted);
    let canonical = null;
    for (const [known, ok] of this._probeExtensions()) if (ok && known.toLowerCase() === wanted) canonical = known;
    if (canonical === null) return null;
    const extension = guardExtension(this, this._makeExtension(canonical));
    this._extensions.set(wanted, extension);
    return extension;
  }

  _extensionEnabled(name) { return this._extensions.has(name.toLowerCase()); }

  _makeExtension(name) { return EXTENSIONS[name](this); }
});
