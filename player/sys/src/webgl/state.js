// ---------------------------------------------------------------------------
// The WebGL 1 context's state (capabilities, blending, depth, stencil, pixel
// storage) and the queries of it (getParameter).

import { rawGL } from '../core/raw.js';
import { warnOnce } from '../core/console.js';
import { GL, EXT } from './constants.js';
import { WebGLTexture, WebGLRenderbuffer } from './objects.js';
import { formatComponents } from './pixels.js';
import { VALID, glEnum, defineMethods, WebGLRenderingContext } from './context.js';
import { drawingBufferTouched } from './canvases.js';

defineMethods(WebGLRenderingContext, class {
  // ----- state

  _setCapability(cap, on) {
    cap >>>= 0;
    if (!this._enabled.has(cap)) return this._error(GL.INVALID_ENUM, on ? 'enable' : 'disable', 'invalid capability');
    this._enabled.set(cap, on);
    if (on) rawGL.enable(cap); else rawGL.disable(cap);
  }
  enable(cap) { this._checkArgs('enable', 1, arguments.length); this._setCapability(cap, true); }
  disable(cap) { this._checkArgs('disable', 1, arguments.length); this._setCapability(cap, false); }
  isEnabled(cap) {
    cap >>>= 0;
    if (!this._enabled.has(cap)) { this._error(GL.INVALID_ENUM, 'isEnabled', 'invalid capability'); return false; }
    return this._enabled.get(cap);
  }

  viewport(x, y, width, height) {
    this._checkArgs('viewport', 4, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0;
    if (width < 0 || height < 0) return this._clientError(GL.INVALID_VALUE, 'viewport', 'negative width/height');
    this._viewport.set([x, y, width, height]);
    rawGL.viewport(x, y, width, height);
  }
  scissor(x, y, width, height) {
    this._checkArgs('scissor', 4, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0;
    if (width < 0) return this._clientError(GL.INVALID_VALUE, 'scissor', 'width < 0');
    if (height < 0) return this._clientError(GL.INVALID_VALUE, 'scissor', 'height < 0');
    this._scissor.set([x, y, width, height]);
    rawGL.scissor(x, y, width, height);
  }
  clearColor(r, g, b, a) {
    this._checkArgs('clearColor', 4, arguments.length);
    this._clearColor.set([+r, +g, +b, +a]);
    rawGL.clearColor(+r, +g, +b, +a);
  }
  clearDepth(depth) {
    this._checkArgs('clearDepth', 1, arguments.length);
    depth = Math.min(1, Math.max(0, +depth));
    this._clearDepth = depth;
    rawGL.clearDepthf(depth);
  }
  clearStencil(s) {
    this._checkArgs('clearStencil', 1, arguments.length);
    this._clearStencil = s | 0;
    rawGL.clearStencil(s | 0);
  }
  clear(mask) {
    this._checkArgs('clear', 1, arguments.length);
    mask >>>= 0;
    if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._error(GL.INVALID_VALUE, 'clear', 'invalid mask');
    if (this._framebufferEmpty('clear')) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this, mask);
    rawGL.clear(mask);
  }
  colorMask(r, g, b, a) {
    this._checkArgs('colorMask', 4, arguments.length);
    this._colorMask = [!!r, !!g, !!b, !!a];
    rawGL.colorMask(!!r, !!g, !!b, !!a);
  }
  depthMask(flag) {
    this._checkArgs('depthMask', 1, arguments.length);
    this._depthMask = !!flag;
    rawGL.depthMask(!!flag);
  }
  depthFunc(func) {
    this._checkArgs('depthFunc', 1, arguments.length);
    func >>>= 0;
    if (VALID.compare.indexOf(func) < 0) return this._glError(GL.INVALID_ENUM, 'depthFunc', `Enum ${glEnum(func)} is currently not supported.`);
    this._depthFunc = func;
    rawGL.depthFunc(func);
  }
  depthRange(zNear, zFar) {
    this._checkArgs('depthRange', 2, arguments.length);
    // Compared as given, before GL's clamp to [0, 1].
    if (+zNear > +zFar) return this._error(GL.INVALID_OPERATION, 'depthRange', 'zNear > zFar');
    zNear = Math.min(1, Math.max(0, +zNear));
    zFar = Math.min(1, Math.max(0, +zFar));
    this._depthRange.set([zNear, zFar]);
    rawGL.depthRangef(zNear, zFar);
  }
  cullFace(mode) {
    this._checkArgs('cullFace', 1, arguments.length);
    mode >>>= 0;
    if (VALID.face.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'glCullFace', 'Cull mode not recognized.');
    this._cullFace = mode;
    rawGL.cullFace(mode);
  }
  frontFace(mode) {
    this._checkArgs('frontFace', 1, arguments.length);
    mode >>>= 0;
    if (mode !== GL.CW && mode !== GL.CCW) return this._glError(GL.INVALID_ENUM, 'frontFace', `Enum ${glEnum(mode)} is currently not supported.`);
    this._frontFace = mode;
    rawGL.frontFace(mode);
  }
  lineWidth(width) {
    this._checkArgs('lineWidth', 1, arguments.length);
    width = +width;
    if (!(width > 0)) return this._glError(GL.INVALID_VALUE, 'glLineWidth', 'Invalid width.');
    this._lineWidth = width;
    rawGL.lineWidth(width);
  }
  polygonOffset(factor, units) {
    this._checkArgs('polygonOffset', 2, arguments.length);
    this._polygonOffset = [+factor, +units];
    rawGL.polygonOffset(+factor, +units);
  }
  sampleCoverage(value, invert) {
    this._checkArgs('sampleCoverage', 2, arguments.length);
    value = Math.min(1, Math.max(0, +value));
    this._sampleCoverage = [value, !!invert];
    rawGL.sampleCoverage(value, !!invert);
  }
  hint(target, mode) {
    this._checkArgs('hint', 2, arguments.length);
    target >>>= 0; mode >>>= 0;
    const known = target === GL.GENERATE_MIPMAP_HINT ||
      target === EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES && this._extensionEnabled('OES_standard_derivatives');
    if (!known) return this._error(GL.INVALID_ENUM, 'hint', 'invalid target');
    if (VALID.hintMode.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'hint', `Enum ${glEnum(mode)} is currently not supported.`);
    this._hints.set(target, mode);
    rawGL.hint(target, mode);
  }
  _blendEquationValid(mode) {
    return VALID.blendEquation.indexOf(mode) >= 0 || (mode === EXT.MIN_EXT || mode === EXT.MAX_EXT) && this._extensionEnabled('EXT_blend_minmax');
  }
  blendEquation(mode) {
    this._checkArgs('blendEquation', 1, arguments.length);
    mode >>>= 0;
    if (!this._blendEquationValid(mode)) return this._error(GL.INVALID_ENUM, 'blendEquation', 'invalid mode');
    this._blendEquation = [mode, mode];
    rawGL.blendEquation(mode);
  }
  blendEquationSeparate(modeRGB, modeAlpha) {
    this._checkArgs('blendEquationSeparate', 2, arguments.length);
    modeRGB >>>= 0; modeAlpha >>>= 0;
    if (!this._blendEquationValid(modeRGB) || !this._blendEquationValid(modeAlpha)) return this._error(GL.INVALID_ENUM, 'blendEquationSeparate', 'invalid mode');
    this._blendEquation = [modeRGB, modeAlpha];
    rawGL.blendEquationSeparate(modeRGB, modeAlpha);
  }
  // The factors of blendFunc or blendFuncSeparate's fn: a destination of
  // SRC_ALPHA_SATURATE is refused by Chromium's WebGL layer, others by its
  // GPU process.
  _blendFactorsValid(fn, src, dst) {
    if (VALID.blendFactor.indexOf(src) < 0 || VALID.blendFactor.indexOf(dst) < 0) {
      this._glError(GL.INVALID_ENUM, fn, 'Invalid blend function.');
      return false;
    }
    if (dst === GL.SRC_ALPHA_SATURATE) {
      this._error(GL.INVALID_ENUM, fn, 'invalid value, WEBGL_blend_func_extended not enabled');
      return false;
    }
    const color = function (f) { return f === GL.CONSTANT_COLOR || f === GL.ONE_MINUS_CONSTANT_COLOR; };
    const alpha = function (f) { return f === GL.CONSTANT_ALPHA || f === GL.ONE_MINUS_CONSTANT_ALPHA; };
    if (color(src) && alpha(dst) || alpha(src) && color(dst)) {
      this._error(GL.INVALID_OPERATION, fn, 'incompatible src and dst');
      return false;
    }
    return true;
  }
  blendFunc(src, dst) {
    this._checkArgs('blendFunc', 2, arguments.length);
    src >>>= 0; dst >>>= 0;
    if (!this._blendFactorsValid('blendFunc', src, dst)) return;
    this._blendFunc = [src, dst, src, dst];
    rawGL.blendFunc(src, dst);
  }
  blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha) {
    this._checkArgs('blendFuncSeparate', 4, arguments.length);
    srcRGB >>>= 0; dstRGB >>>= 0; srcAlpha >>>= 0; dstAlpha >>>= 0;
    if (!this._blendFactorsValid('blendFuncSeparate', srcRGB, dstRGB)) return;
    if (VALID.blendFactor.indexOf(srcAlpha) < 0 || VALID.blendFactor.indexOf(dstAlpha) < 0) return this._glError(GL.INVALID_ENUM, 'blendFuncSeparate', 'Invalid blend function.');
    if (dstAlpha === GL.SRC_ALPHA_SATURATE) return this._error(GL.INVALID_ENUM, 'blendFuncSeparate', 'invalid value, WEBGL_blend_func_extended not enabled');
    this._blendFunc = [srcRGB, dstRGB, srcAlpha, dstAlpha];
    rawGL.blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
  }
  blendColor(r, g, b, a) {
    this._checkArgs('blendColor', 4, arguments.length);
    this._blendColor.set([+r, +g, +b, +a]);
    rawGL.blendColor(+r, +g, +b, +a);
  }
  _stencilFaces(face) {
    face >>>= 0;
    if (face === GL.FRONT) return [0];
    if (face === GL.BACK) return [1];
    if (face === GL.FRONT_AND_BACK) return [0, 1];
    return null;
  }
  stencilFunc(func, ref, mask) {
    this._checkArgs('stencilFunc', 3, arguments.length);
    this._stencilFunc('stencilFunc', GL.FRONT_AND_BACK, func, ref, mask);
  }
  stencilFuncSeparate(face, func, ref, mask) {
    this._checkArgs('stencilFuncSeparate', 4, arguments.length);
    this._stencilFunc('stencilFuncSeparate', face, func, ref, mask);
  }
  _stencilFunc(fn, face, func, ref, mask) {
    const faces = this._stencilFaces(face);
    func >>>= 0;
    if (!faces) return this._error(GL.INVALID_ENUM, fn, 'invalid face');
    if (VALID.compare.indexOf(func) < 0) return this._error(GL.INVALID_ENUM, fn, 'invalid function');
    for (const f of faces) { this._stencil[f].func = func; this._stencil[f].ref = ref | 0; this._stencil[f].valueMask = mask >>> 0; }
    rawGL.stencilFuncSeparate(face >>> 0, func, ref | 0, mask >>> 0);
  }
  stencilMask(mask) {
    this._checkArgs('stencilMask', 1, arguments.length);
    this.stencilMaskSeparate(GL.FRONT_AND_BACK, mask);
  }
  stencilMaskSeparate(face, mask) {
    this._checkArgs('stencilMaskSeparate', 2, arguments.length);
    const faces = this._stencilFaces(face);
    if (!faces) return this._error(GL.INVALID_ENUM, 'stencilMaskSeparate', 'invalid face');
    for (const f of faces) this._stencil[f].writeMask = mask >>> 0;
    rawGL.stencilMaskSeparate(face >>> 0, mask >>> 0);
  }
  stencilOp(fail, zfail, zpass) {
    this._checkArgs('stencilOp', 3, arguments.length);
    this._stencilOp('stencilOp', GL.FRONT_AND_BACK, fail, zfail, zpass);
  }
  stencilOpSeparate(face, fail, zfail, zpass) {
    this._checkArgs('stencilOpSeparate', 4, arguments.length);
    this._stencilOp('stencilOpSeparate', face, fail, zfail, zpass);
  }
  _stencilOp(fn, face, fail, zfail, zpass) {
    const faces = this._stencilFaces(face);
    fail >>>= 0; zfail >>>= 0; zpass >>>= 0;
    if (!faces || VALID.stencilOp.indexOf(fail) < 0 || VALID.stencilOp.indexOf(zfail) < 0 || VALID.stencilOp.indexOf(zpass) < 0) {
      return this._glError(GL.INVALID_ENUM, fn, 'Invalid stencil.');
    }
    for (const f of faces) { this._stencil[f].fail = fail; this._stencil[f].zfail = zfail; this._stencil[f].zpass = zpass; }
    rawGL.stencilOpSeparate(face >>> 0, fail, zfail, zpass);
  }
  pixelStorei(pname, param) {
    this._checkArgs('pixelStorei', 2, arguments.length);
    pname >>>= 0;
    switch (pname) {
      case GL.PACK_ALIGNMENT:
      case GL.UNPACK_ALIGNMENT:
        param |= 0;
        if (param !== 1 && param !== 2 && param !== 4 && param !== 8) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'invalid parameter for alignment');
        if (pname === GL.PACK_ALIGNMENT) this._packAlignment = param; else this._unpackAlignment = param;
        rawGL.pixelStorei(pname, param);
        return;
      case GL.UNPACK_FLIP_Y_WEBGL: this._unpackFlipY = !!param; return;
      case GL.UNPACK_PREMULTIPLY_ALPHA_WEBGL: this._unpackPremultiplyAlpha = !!param; return;
      case GL.UNPACK_COLORSPACE_CONVERSION_WEBGL:
        param >>>= 0;
        if (param !== GL.NONE && param !== GL.BROWSER_DEFAULT_WEBGL) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'invalid parameter for UNPACK_COLORSPACE_CONVERSION_WEBGL');
        this._unpackColorspaceConversion = param;
        return;
    }
    this._error(GL.INVALID_ENUM, 'pixelStorei', 'invalid parameter name');
  }
  // No compressed format is offered, so every format is unknown here.
  compressedTexImage2D(target, level, internalformat) {
    this._checkArgs('compressedTexImage2D', 7, arguments.length);
    this._error(GL.INVALID_ENUM, 'compressedTexImage2D', 'invalid format');
  }
  compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
    this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
    this._error(GL.INVALID_ENUM, 'compressedTexSubImage2D', 'invalid format');
  }
  get drawingBufferFormat() { return GL.RGBA8; }
  // The drawing buffer is the surface, whose size the host decides.
  drawingBufferStorage(format, width, height) {
    this._checkArgs('drawingBufferStorage', 3, arguments.length);
    if ((format >>> 0) !== GL.RGBA8) return this._error(GL.INVALID_ENUM, 'drawingBufferStorage', 'invalid internalformat');
    if ((width | 0) !== this.drawingBufferWidth || (height | 0) !== this.drawingBufferHeight) {
      warnOnce('the drawing buffer keeps the size of its canvas; drawingBufferStorage(' + width + ', ' + height + ') is ignored');
    }
  }
  finish() { rawGL.finish(); }
  flush() { rawGL.flush(); }
  getContextAttributes() { return Object.assign({}, this._attributes); }

  // ----- queries of state

  _colorBits() {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return [8, 8, 8, this._attributes.alpha ? 8 : 0, this._attributes.depth ? 24 : 0, this._attributes.stencil ? 8 : 0];
    const bits = [0, 0, 0, 0, 0, 0];
    const color = framebuffer._attachments.get(GL.COLOR_ATTACHMENT0);
    if (color && color.object instanceof WebGLTexture) {
      const level = this._level(color.object, color.textarget, color.level);
      if (level) {
        const size = level.type === GL.FLOAT ? 32 : level.type === EXT.HALF_FLOAT_OES ? 16 : 8;
        const packed = { [GL.UNSIGNED_SHORT_5_6_5]: [5, 6, 5, 0], [GL.UNSIGNED_SHORT_4_4_4_4]: [4, 4, 4, 4], [GL.UNSIGNED_SHORT_5_5_5_1]: [5, 5, 5, 1] }[level.type];
        if (packed) { bits[0] = packed[0]; bits[1] = packed[1]; bits[2] = packed[2]; bits[3] = packed[3]; }
        else {
          const c = formatComponents(level.format);
          if (level.format === GL.ALPHA) bits[3] = size;
          else { bits[0] = size; if (c >= 3) { bits[1] = bits[2] = size; } if (c === 4 || level.format === GL.LUMINANCE_ALPHA) bits[3] = size; }
        }
      }
    } else if (color && color.object instanceof WebGLRenderbuffer) {
      const table = { [GL.RGBA4]: [4, 4, 4, 4], [GL.RGB565]: [5, 6, 5, 0], [GL.RGB5_A1]: [5, 5, 5, 1], [EXT.SRGB8_ALPHA8_EXT]: [8, 8, 8, 8] }[color.object._format];
      if (table) for (let i = 0; i < 4; i++) bits[i] = table[i];
    }
    const depthOf = function (at) {
      if (!at) return [0, 0];
      if (at.object instanceof WebGLRenderbuffer) {
        if (at.object._format === GL.DEPTH_COMPONENT16) return [16, 0];
        if (at.object._format === GL.STENCIL_INDEX8) return [0, 8];
        if (at.object._format === GL.DEPTH_STENCIL) return at.object._glFormat === EXT.DEPTH24_STENCIL8_OES ? [24, 8] : [16, 0];
      }
      return at.object instanceof WebGLTexture ? [24, 8] : [0, 0];
    };
    const a = framebuffer._attachments;
    const d = depthOf(a.get(GL.DEPTH_ATTACHMENT)), s = depthOf(a.get(GL.STENCIL_ATTACHMENT)), ds = depthOf(a.get(GL.DEPTH_STENCIL_ATTACHMENT));
    bits[4] = Math.max(d[0], ds[0]);
    bits[5] = Math.max(s[1], ds[1]);
    return bits;
  }

  getParameter(pname) {
    this._checkArgs('getParameter', 1, arguments.length);
    pname >>>= 0;
    const unit = this._textureUnits[this._activeUnit];
    switch (pname) {
      case GL.ACTIVE_TEXTURE: return GL.TEXTURE0 + this._activeUnit;
      case GL.ALIASED_LINE_WIDTH_RANGE: return new Float32Array([1, 1]);
      case GL.ALIASED_POINT_SIZE_RANGE: return new Float32Array([1, 1]);
      case GL.RED_BITS: return this._colorBits()[0];
      case GL.GREEN_BITS: return this._colorBits()[1];
      case GL.BLUE_BITS: return this._colorBits()[2];
      case GL.ALPHA_BITS: return this._colorBits()[3];
      case GL.DEPTH_BITS: return this._colorBits()[4];
      case GL.STENCIL_BITS: return this._colorBits()[5];
      case GL.ARRAY_BUFFER_BINDING: return this._arrayBuffer;
      case GL.ELEMENT_ARRAY_BUFFER_BINDING: return this._elementArrayBuffer;
      case GL.FRAMEBUFFER_BINDING: return this._framebuffer;
      case GL.RENDERBUFFER_BINDING: return this._renderbuffer;
      case GL.CURRENT_PROGRAM: return this._program;
      case GL.TEXTURE_BINDING_2D: return unit.texture2D;
      case GL.TEXTURE_BINDING_CUBE_MAP: return unit.cube;
      case GL.BLEND: case GL.CULL_FACE: case GL.DEPTH_TEST: case GL.DITHER: case GL.POLYGON_OFFSET_FILL:
      case GL.SAMPLE_ALPHA_TO_COVERAGE: case GL.SAMPLE_COVERAGE: case GL.SCISSOR_TEST: case GL.STENCIL_TEST:
        return this._enabled.get(pname);
      case GL.BLEND_COLOR: return new Float32Array(this._blendColor);
      case GL.BLEND_EQUATION_RGB: return this._blendEquation[0];
      case GL.BLEND_EQUATION_ALPHA: return this._blendEquation[1];
      case GL.BLEND_SRC_RGB: return this._blendFunc[0];
      case GL.BLEND_DST_RGB: return this._blendFunc[1];
      case GL.BLEND_SRC_ALPHA: return this._blendFunc[2];
      case GL.BLEND_DST_ALPHA: return this._blendFunc[3];
      case GL.COLOR_CLEAR_VALUE: return new Float32Array(this._clearColor);
      case GL.COLOR_WRITEMASK: return this._colorMask.slice();
      case GL.COMPRESSED_TEXTURE_FORMATS: return new Uint32Array(0);
      case GL.CULL_FACE_MODE: return this._cullFace;
      case GL.DEPTH_CLEAR_VALUE: return this._clearDepth;
      case GL.DEPTH_FUNC: return this._depthFunc;
      case GL.DEPTH_RANGE: return new Float32Array(this._depthRange);
      case GL.DEPTH_WRITEMASK: return this._depthMask;
      case GL.FRONT_FACE: return this._frontFace;
      case GL.GENERATE_MIPMAP_HINT: return this._hints.get(pname);
      case GL.IMPLEMENTATION_COLOR_READ_FORMAT: return GL.RGBA;
      case GL.IMPLEMENTATION_COLOR_READ_TYPE: return GL.UNSIGNED_BYTE;
      case GL.LINE_WIDTH: return this._lineWidth;
      case GL.MAX_COMBINED_TEXTURE_IMAGE_UNITS: return this._limits.maxCombinedTextureUnits;
      case GL.MAX_CUBE_MAP_TEXTURE_SIZE: return this._limits.maxCubeMapTextureSize;
      case GL.MAX_RENDERBUFFER_SIZE: return this._limits.maxRenderbufferSize;
      case GL.MAX_TEXTURE_SIZE: return this._limits.maxTextureSize;
      case GL.MAX_VERTEX_ATTRIBS: return this._limits.maxVertexAttribs;
      case GL.MAX_VIEWPORT_DIMS: return new Int32Array([this._limits.maxViewportDims, this._limits.maxViewportDims]);
      case GL.MAX_TEXTURE_IMAGE_UNITS: return this._linkedLimit('maxTextureImageUnits');
      case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS: return this._linkedLimit('maxVertexTextureImageUnits');
      case GL.MAX_VERTEX_UNIFORM_VECTORS: return this._linkedLimit('maxVertexUniformVectors');
      case GL.MAX_FRAGMENT_UNIFORM_VECTORS: return this._linkedLimit('maxFragmentUniformVectors');
      case GL.MAX_VARYING_VECTORS: return this._linkedLimit('maxVaryingVectors');
      case GL.PACK_ALIGNMENT: return this._packAlignment;
      case GL.UNPACK_ALIGNMENT: return this._unpackAlignment;
      case GL.POLYGON_OFFSET_FACTOR: return this._polygonOffset[0];
      case GL.POLYGON_OFFSET_UNITS: return this._polygonOffset[1];
      case GL.SAMPLE_BUFFERS: return 0;
      case GL.SAMPLES: return 0;
      case GL.SAMPLE_COVERAGE_VALUE: return this._sampleCoverage[0];
      case GL.SAMPLE_COVERAGE_INVERT: return this._sampleCoverage[1];
      case GL.SCISSOR_BOX: return new Int32Array(this._scissor);
      case GL.VIEWPORT: return new Int32Array(this._viewport);
      case GL.STENCIL_CLEAR_VALUE: return this._clearStencil;
      case GL.STENCIL_FUNC: return this._stencil[0].func;
      case GL.STENCIL_REF: return this._stencil[0].ref;
      case GL.STENCIL_VALUE_MASK: return this._stencil[0].valueMask;
      case GL.STENCIL_WRITEMASK: return this._stencil[0].writeMask;
      case GL.STENCIL_FAIL: return this._stencil[0].fail;
      case GL.STENCIL_PASS_DEPTH_FAIL: return this._stencil[0].zfail;
      case GL.STENCIL_PASS_DEPTH_PASS: return this._stencil[0].zpass;
      case GL.STENCIL_BACK_FUNC: return this._stencil[1].func;
      case GL.STENCIL_BACK_REF: return this._stencil[1].ref;
      case GL.STENCIL_BACK_VALUE_MASK: return this._stencil[1].valueMask;
      case GL.STENCIL_BACK_WRITEMASK: return this._stencil[1].writeMask;
      case GL.STENCIL_BACK_FAIL: return this._stencil[1].fail;
      case GL.STENCIL_BACK_PASS_DEPTH_FAIL: return this._stencil[1].zfail;
      case GL.STENCIL_BACK_PASS_DEPTH_PASS: return this._stencil[1].zpass;
      case GL.SUBPIXEL_BITS: return 4;
      case GL.UNPACK_FLIP_Y_WEBGL: return this._unpackFlipY;
      case GL.UNPACK_PREMULTIPLY_ALPHA_WEBGL: return this._unpackPremultiplyAlpha;
      case GL.UNPACK_COLORSPACE_CONVERSION_WEBGL: return this._unpackColorspaceConversion;
      case GL.VENDOR: return 'vornix';
      case GL.RENDERER: return 'vornix WebGL over OpenGL ES 2.0';
      case GL.VERSION: return 'WebGL 1.0 (OpenGL ES 2.0 vornix)';
      case GL.SHADING_LANGUAGE_VERSION: return 'WebGL GLSL ES 1.0 (OpenGL ES GLSL ES 1.0 vornix)';
      case EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES:
        if (this._extensionEnabled('OES_standard_derivatives')) return this._hints.get(pname);
        break;
      case EXT.VERTEX_ARRAY_BINDING_OES:
        if (this._extensionEnabled('OES_vertex_array_object')) return this._vertexArray === this._defaultVertexArray ? null : this._vertexArray;
        break;
      case EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT:
        // The extension's guaranteed minimum; _gl cannot ask for more.
        if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return 2;
        break;
    }
    this._error(GL.INVALID_ENUM, 'getParameter', 'invalid parameter name');
    return null;
  }
});
