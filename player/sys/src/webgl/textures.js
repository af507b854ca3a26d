// ---------------------------------------------------------------------------
// The WebGL 1 context's textures: units, bindings, parameters, uploads and
// copies, with the context's own scratch objects for the copies it draws.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { CONTEXT_TOKEN, isCanvas, HTMLImageElement, ImageBitmap } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { WebGLTexture } from './objects.js';
import { isPowerOfTwo, CUBE_FACES, isCubeFace, bytesPerPixel, imageByteSize, typedArrayMatches, arrayTypeMismatch, flipRows, premultiplyRows, rgbaToFormat, formatToRgba, linkedProgram, BLIT_VERTEX_SHADER, BLIT_FRAGMENT_SHADER } from './pixels.js';
import { glName, GL_IS_ES3, VALID, glEnum, defineMethods, WebGLRenderingContext, textureUnitTouched } from './context.js';
import { newGLName, canvasTextureSource, drawingBufferTouched } from './canvases.js';

defineMethods(WebGLRenderingContext, class {
  // Objects of the context's own: a texture and framebuffer for texture
  // copies, a second texture, and a program that draws one texture into
  // another (flipped and/or premultiplied).
  _scratchObjects() {
    if (this._scratch) return this._scratch;
    const texture = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
    const second = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
    for (const t of [texture, second]) {
      rawGL.bindTexture(GL.TEXTURE_2D, t);
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MIN_FILTER, GL.NEAREST);
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MAG_FILTER, GL.NEAREST);
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE);
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE);
    }
    rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[this._activeUnit].texture2D));
    this._scratch = { texture: texture, second: second, framebuffer: this._owned('framebuffer', newGLName('framebuffer')), program: 0, buffer: 0 };
    return this._scratch;
  }

  _blitProgram() {
    const scratch = this._scratchObjects();
    if (scratch.program) return scratch;
    const program = this._owned('program', linkedProgram(BLIT_VERTEX_SHADER, BLIT_FRAGMENT_SHADER));
    scratch.program = program;
    scratch.position = rawGL.getAttribLocation(program, 'position');
    scratch.source = rawGL.getUniformLocation(program, 'source');
    scratch.size = rawGL.getUniformLocation(program, 'size');
    scratch.origin = rawGL.getUniformLocation(program, 'origin');
    scratch.flip = rawGL.getUniformLocation(program, 'flip');
    scratch.premultiply = rawGL.getUniformLocation(program, 'premultiply');
    scratch.buffer = this._owned('buffer', newGLName('buffer'));
    rawGL.bindBuffer(GL.ARRAY_BUFFER, scratch.buffer);
    rawGL.bufferData(GL.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GL.STATIC_DRAW);
    rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    return scratch;
  }

  // Draws texture `from` (width × height) into texture `to`, flipping rows
  // and/or changing alpha (premultiply: 1 multiplies the colour by it, -1
  // divides it out, 0 leaves it), then puts back every state it touched.
  // `to` is made width × height, or with `into` ({ level, x, y }) drawn on
  // where it stands.
  _drawTextureInto(from, to, width, height, flip, premultiply, into) {
    const s = this._blitProgram();
    const unit = this._textureUnits[this._activeUnit];
    const level = into ? into.level : 0, x = into ? into.x : 0, y = into ? into.y : 0;
    rawGL.bindTexture(GL.TEXTURE_2D, to);
    if (!into) rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
    rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, to, level);
    const complete = s.position >= 0 && rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
    if (complete) {
      const enabled = [];
      for (const [cap, on] of this._enabled) if (on && cap !== GL.DITHER) { enabled.push(cap); rawGL.disable(cap); }
      rawGL.colorMask(true, true, true, true);
      rawGL.viewport(x, y, width, height);
      rawGL.useProgram(s.program);
      rawGL.uniform1i(s.source, this._activeUnit);
      rawGL.uniform2f(s.size, width, height);
      rawGL.uniform2f(s.origin, x, y);
      rawGL.uniform1f(s.flip, flip ? 1 : 0);
      rawGL.uniform1f(s.premultiply, premultiply);
      rawGL.bindTexture(GL.TEXTURE_2D, from);
      rawGL.bindBuffer(GL.ARRAY_BUFFER, s.buffer);
      rawGL.vertexAttribPointer(s.position, 2, GL.FLOAT, false, 0, 0);
      if (GL_IS_ES3) rawGL.vertexAttribDivisor(s.position, 0);
      rawGL.enableVertexAttribArray(s.position);
      rawGL.drawArrays(GL.TRIANGLES, 0, 3);
      this._applyAttrib(s.position, s.position);
      rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
      rawGL.useProgram(glName(this._program));
      rawGL.viewport(this._viewport[0], this._viewport[1], this._viewport[2], this._viewport[3]);
      rawGL.colorMask(this._colorMask[0], this._colorMask[1], this._colorMask[2], this._colorMask[3]);
      for (const cap of enabled) rawGL.enable(cap);
    }
    rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
    this._restoreFramebufferBinding();
    rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
    return complete;
  }

  // Copies `width` × `height` texels of texture `from` into the image
  // `target`/`level` of the texture bound on the active unit, at x, y.
  _copyTextureInto(from, target, level, x, y, width, height) {
    const s = this._scratchObjects();
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
    rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, from, 0);
    const complete = rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
    if (complete) rawGL.copyTexSubImage2D(target, level, x, y, 0, 0, width, height);
    rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
    this._restoreFramebufferBinding();
    return complete;
  }

  // ----- textures

  createTexture() { return new WebGLTexture(CONTEXT_TOKEN, this); }
  _textureName(texture, target) {
    if (!texture._name) {
      const free = target ? this._freeTextures.get(target) : null;
      texture._name = free && free.length ? free.pop() : this._owned('texture', newGLName('texture', target), target);
    }
    return texture._name;
  }
  activeTexture(texture) {
    this._checkArgs('activeTexture', 1, arguments.length);
    const unit = (texture >>> 0) - GL.TEXTURE0;
    if (unit < 0 || unit >= this._textureUnits.length) return this._error(GL.INVALID_ENUM, 'activeTexture', 'texture unit out of range');
    this._activeUnit = unit;
    textureUnitTouched(unit);
    rawGL.activeTexture(texture >>> 0);
  }
  bindTexture(target, texture) {
    this._checkArgs('bindTexture', 2, arguments.length);
    target >>>= 0;
    if (!this._bindable(texture, WebGLTexture, 'bindTexture', 2)) return;
    const field = this._unitField(target);
    if (!field) return this._error(GL.INVALID_ENUM, 'bindTexture', 'invalid target');
    texture = texture || null;
    if (texture) {
      if (texture._target && texture._target !== target) return this._error(GL.INVALID_OPERATION, 'bindTexture', 'textures can not be used with multiple targets');
      this._textureName(texture, target);
      texture._target = target;
    }
    rawGL.bindTexture(target, glName(texture));
    this._textureUnits[this._activeUnit][field] = texture;
  }
  // The field of a texture unit that holds a target's binding (null for a
  // target the context has not).
  _unitField(target) { return target === GL.TEXTURE_2D ? 'texture2D' : target === GL.TEXTURE_CUBE_MAP ? 'cube' : null; }
  _boundTexture(target) {
    const unit = this._textureUnits[this._activeUnit];
    if (target === GL.TEXTURE_2D) return unit.texture2D;
    if (target === GL.TEXTURE_CUBE_MAP || isCubeFace(target)) return unit.cube;
    return undefined;
  }
  isTexture(texture) {
    return this._isLive(texture, WebGLTexture, 'isTexture') && texture._target !== 0 && rawGL.isTexture(texture._name);
  }
  deleteTexture(texture) {
    if (!this._startDelete(texture, WebGLTexture, 'deleteTexture')) return;
    this._detachEverywhere(texture);
    const active = this._activeUnit;
    for (let i = 0; i < this._textureUnits.length; i++) {
      const unit = this._textureUnits[i];
      if (unit.texture2D !== texture && unit.cube !== texture) continue;
      rawGL.activeTexture(GL.TEXTURE0 + i);
      if (unit.texture2D === texture) { rawGL.bindTexture(GL.TEXTURE_2D, 0); unit.texture2D = null; }
      if (unit.cube === texture) { rawGL.bindTexture(GL.TEXTURE_CUBE_MAP, 0); unit.cube = null; }
    }
    rawGL.activeTexture(GL.TEXTURE0 + active);
    if (!texture._target) return;
    // Release the storage: every image goes to 0 × 0.
    const unit = this._textureUnits[active];
    rawGL.bindTexture(texture._target, texture._name);
    for (const [imageTarget, levels] of texture._levels) {
      for (let level = 0; level < levels.length; level++) {
        if (levels[level]) rawGL._texImage2D(imageTarget, level, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
      }
    }
    rawGL.bindTexture(texture._target, glName(texture._target === GL.TEXTURE_2D ? unit.texture2D : unit.cube));
    this._glErrorsSince();
    // A texture with immutable storage (WebGL 2's texStorage2D) keeps its name.
    if (!this._attachedAnywhere(texture) && !texture._immutable) this._freeTextures.get(texture._target).push(texture._name);
  }
  _level(texture, target, level) {
    const levels = texture._levels.get(target);
    return levels ? levels[level] || null : null;
  }
  _setLevel(texture, target, level, width, height, format, type) {
    let levels = texture._levels.get(target);
    if (!levels) { levels = []; texture._levels.set(target, levels); }
    levels[level] = { width: width, height: height, format: format, type: type };
  }
  texParameterf(target, pname, param) { this._checkArgs('texParameterf', 3, arguments.length); this._texParameter(target, pname, param, true); }
  texParameteri(target, pname, param) { this._checkArgs('texParameteri', 3, arguments.length); this._texParameter(target, pname, param, false); }
  // Chromium's WebGL layer names both calls texParameter; its GPU process
  // names the GL call (glTexParameterf or glTexParameteri).
  _texParameter(target, pname, param, isFloat) {
    target >>>= 0; pname >>>= 0;
    const fn = isFloat ? 'texParameterf' : 'texParameteri';
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid target');
    const texture = this._boundTexture(target);
    const value = isFloat ? +param : param | 0;
    let field;
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: if (VALID.minFilter.indexOf(value) < 0) return this._glError(GL.INVALID_ENUM, fn, 'Texture filter not recognized.'); field = '_minFilter'; break;
      case GL.TEXTURE_MAG_FILTER: if (VALID.magFilter.indexOf(value) < 0) return this._glError(GL.INVALID_ENUM, fn, 'Texture filter not recognized.'); field = '_magFilter'; break;
      case GL.TEXTURE_WRAP_S: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter'); field = '_wrapS'; break;
      case GL.TEXTURE_WRAP_T: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter'); field = '_wrapT'; break;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
        if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter, EXT_texture_filter_anisotropic not enabled');
        if (!(value >= 1)) return this._glError(GL.INVALID_VALUE, fn, 'Parameter outside of bounds.');
        field = '_anisotropy';
        break;
      default: return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter name');
    }
    if (!texture) return this._error(GL.INVALID_OPERATION, 'texParameter', 'no texture bound to target');
    texture[field] = value;
    if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
  }
  getTexParameter(target, pname) {
    this._checkArgs('getTexParameter', 2, arguments.length);
    target >>>= 0; pname >>>= 0;
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) { this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid target'); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION, 'getTexParameter', 'no texture bound to target'); return null; }
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
      case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
      case GL.TEXTURE_WRAP_S: return texture._wrapS;
      case GL.TEXTURE_WRAP_T: return texture._wrapT;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
    }
    this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid parameter name');
    return null;
  }

  _formatTypeAccepted(format, type) {
    switch (format) {
      case GL.ALPHA: case GL.RGB: case GL.RGBA: case GL.LUMINANCE: case GL.LUMINANCE_ALPHA: break;
      case GL.DEPTH_COMPONENT: case GL.DEPTH_STENCIL: if (!this._extensionEnabled('WEBGL_depth_texture')) return GL.INVALID_ENUM; break;
      case EXT.SRGB_EXT: case EXT.SRGB_ALPHA_EXT: if (!this._extensionEnabled('EXT_sRGB')) return GL.INVALID_ENUM; break;
      default: return GL.INVALID_ENUM;
    }
    switch (type) {
      case GL.UNSIGNED_BYTE: case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1: break;
      case GL.FLOAT: if (!this._extensionEnabled('OES_texture_float')) return GL.INVALID_ENUM; break;
      case EXT.HALF_FLOAT_OES: if (!this._extensionEnabled('OES_texture_half_float')) return GL.INVALID_ENUM; break;
      case GL.UNSIGNED_SHORT: case GL.UNSIGNED_INT: case EXT.UNSIGNED_INT_24_8_WEBGL:
        if (!this._extensionEnabled('WEBGL_depth_texture')) return GL.INVALID_ENUM;
        break;
      default: return GL.INVALID_ENUM;
    }
    // Depth images are of the depth types only, and those are of them only.
    const depthType = type === GL.UNSIGNED_SHORT || type === GL.UNSIGNED_INT || type === EXT.UNSIGNED_INT_24_8_WEBGL;
    if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) !== depthType) return GL.INVALID_OPERATION;
    if (format === GL.DEPTH_STENCIL && type !== EXT.UNSIGNED_INT_24_8_WEBGL || format === GL.DEPTH_COMPONENT && type === EXT.UNSIGNED_INT_24_8_WEBGL) {
      return GL.INVALID_OPERATION;
    }
    return bytesPerPixel(format, type) ? 0 : GL.INVALID_OPERATION;
  }

  // Why format and type, which _formatTypeAccepted refused as an enum, are
  // refused: the format, or else the type.
  _formatOrTypeReason(format) {
    return this._formatTypeAccepted(format, GL.UNSIGNED_BYTE) === GL.INVALID_ENUM ? 'invalid format' : 'invalid type';
  }

  // Checks a whole-image upload of the call fn (texImage2D or
  // copyTexImage2D); answers the bound texture or null. Chromium's GL
  // client checks copyTexImage2D's size and border itself.
  _checkTexImage(fn, target, level, internalformat, width, height, border, format, type) {
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) { this._error(GL.INVALID_ENUM, fn, 'invalid texture target'); return null; }
    // An internal format WebGL 1 does not know is INVALID_VALUE, before format and type are looked at.
    if (internalformat === 0) { this._glError(GL.INVALID_VALUE, 'glTexImage2DRobustANGLE', `Invalid internal format ${glEnum(0)}.`); return null; }
    if (this._formatTypeAccepted(internalformat, GL.UNSIGNED_BYTE) === GL.INVALID_ENUM) { this._error(GL.INVALID_VALUE, fn, 'invalid internalformat'); return null; }
    const formatError = this._formatTypeAccepted(format, type);
    if (formatError === GL.INVALID_ENUM) { this._error(formatError, fn, this._formatOrTypeReason(format)); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target'); return null; }
    const max = target === GL.TEXTURE_2D ? this._limits.maxTextureSize : this._limits.maxCubeMapTextureSize;
    const client = fn === 'copyTexImage2D';
    let invalid = null;
    if (level < 0) invalid = 'level < 0';
    else if (Math.pow(2, level) > max) invalid = 'level out of range';
    else if (width < 0 || height < 0) invalid = client ? (width < 0 ? 'width < 0' : 'height < 0') : 'width, height or depth < 0';
    else if (width > max >> level || height > max >> level) invalid = 'width or height out of range';
    else if (isCubeFace(target) && width !== height) invalid = 'width != height for cube map';
    else if (border !== 0) invalid = client ? 'border GL_INVALID_VALUE' : 'border != 0';
    if (invalid !== null) {
      if (client && /^(width|height|border) /.test(invalid)) this._clientError(GL.INVALID_VALUE, fn, invalid);
      else this._error(GL.INVALID_VALUE, fn, invalid);
      return null;
    }
    if (level > 0 && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) { this._glError(GL.INVALID_VALUE, 'glTexImage2DRobustANGLE', 'The texture is a non-power-of-two texture.'); return null; }
    if (internalformat !== format) { this._glError(GL.INVALID_OPERATION, 'glTexImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.'); return null; }
    if (formatError) { this._glError(GL.INVALID_OPERATION, 'glTexImage2DRobustANGLE', 'Invalid format and type combination.'); return null; }
    if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) && (target !== GL.TEXTURE_2D || level !== 0)) {
      this._error(GL.INVALID_OPERATION, fn, target !== GL.TEXTURE_2D ? 'invalid target for depth texture' : 'level must be 0 for depth formats');
      return null;
    }
    return texture;
  }

  // The texel bytes of an ArrayBufferView upload after the WebGL unpack flags.
  _unpackedPixels(pixels, width, height, format, type) {
    const pixelBytes = bytesPerPixel(format, type);
    let bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, imageByteSize(width, height, pixelBytes, this._unpackAlignment));
    if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE) bytes = premultiplyRows(bytes, width, height, format, this._unpackAlignment);
    if (this._unpackFlipY && height > 1) bytes = flipRows(bytes, width, height, pixelBytes, this._unpackAlignment);
    return bytes;
  }

  texImage2D(target, level, internalformat) {
    const count = arguments.length;
    if (count !== 6 && count !== 9) {
      throw this._typeError('texImage2D', 'Valid arities are: [6, 9], but ' + count + ' arguments provided.');
    }
    target >>>= 0; level |= 0; internalformat >>>= 0;
    if (count === 9) {
      const width = arguments[3] | 0, height = arguments[4] | 0, border = arguments[5] | 0;
      const format = arguments[6] >>> 0, type = arguments[7] >>> 0, pixels = arguments[8];
      if (pixels !== null && pixels !== undefined && !ArrayBuffer.isView(pixels)) throw this._typeError('texImage2D', notOfType(9, 'ArrayBufferView'));
      const texture = this._checkTexImage('texImage2D', target, level, internalformat, width, height, border, format, type);
      if (!texture) return;
      const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
      if (pixels === null || pixels === undefined) {
        // The library zero-fills 4 bytes per texel; larger images get a zero
        // buffer of their own size.
        if (needed <= 4 * width * height) rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
        else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, new Uint8Array(needed));
      } else {
        if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL)) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'format can not be set, only rendered to');
        if (!typedArrayMatches(type, pixels)) return this._error(GL.INVALID_OPERATION, 'texImage2D', arrayTypeMismatch(type));
        if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'ArrayBufferView not big enough for request');
        rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, this._unpackedPixels(pixels, width, height, format, type));
      }
      this._setLevel(texture, target, level, width, height, format, type);
      return;
    }
    const format = arguments[3] >>> 0, type = arguments[4] >>> 0, source = arguments[5];
    const image = this._imageSource('texImage2D', source);
    if (!image) return;
    const texture = this._checkTexImage('texImage2D', target, level, internalformat, image.width, image.height, 0, format, type);
    if (!texture) return;
    this._uploadImage(texture, target, level, format, type, image, null);
  }

  texSubImage2D(target, level, xoffset, yoffset) {
    const count = arguments.length;
    if (count !== 7 && count !== 9) {
      throw this._typeError('texSubImage2D', 'Valid arities are: [7, 9], but ' + count + ' arguments provided.');
    }
    target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0;
    let width, height, format, type, pixels = null, image = null;
    if (count === 9) {
      width = arguments[4] | 0; height = arguments[5] | 0; format = arguments[6] >>> 0; type = arguments[7] >>> 0; pixels = arguments[8];
      if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'no pixels');
      if (!ArrayBuffer.isView(pixels)) throw this._typeError('texSubImage2D', notOfType(9, 'ArrayBufferView'));
    } else {
      format = arguments[4] >>> 0; type = arguments[5] >>> 0;
      image = this._imageSource('texSubImage2D', arguments[6]);
      if (!image) return;
      width = image.width; height = image.height;
    }
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'texSubImage2D', 'invalid texture target');
    const formatError = this._formatTypeAccepted(format, type);
    if (formatError === GL.INVALID_ENUM) return this._error(formatError, 'texSubImage2D', this._formatOrTypeReason(format));
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'no texture bound to target');
    const current = this._level(texture, target, level);
    if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'level < 0');
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'width, height or depth < 0');
    if (xoffset < 0 || yoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'size < 0');
    if (!current) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    if (xoffset + width > current.width || yoffset + height > current.height) {
      return this._glError(GL.INVALID_VALUE, image ? 'glCopySubTextureCHROMIUM' : 'glTexSubImage2DRobustANGLE', 'Offset overflows texture dimensions.');
    }
    if (formatError || current.format !== format || current.type !== type) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    if (format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'format can not be set, only rendered to');
    if (width === 0 || height === 0) return;
    if (image) { this._uploadImage(texture, target, level, format, type, image, [xoffset, yoffset]); return; }
    const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
    if (!typedArrayMatches(type, pixels)) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', arrayTypeMismatch(type));
    if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'ArrayBufferView not big enough for request');
    const bytes = this._unpackedPixels(pixels, width, height, format, type);
    if (xoffset === 0 && yoffset === 0 && width === current.width && height === current.height) {
      // The whole image: the same as specifying it anew.
      rawGL._texImage2D(target, level, format, width, height, 0, format, type, bytes);
      return;
    }
    // _gl has no texSubImage2D: the texels go into a scratch texture, which
    // is then copied into place from a framebuffer.
    if (type === GL.FLOAT || type === EXT.HALF_FLOAT_OES) {
      warnOnce('texSubImage2D of part of a floating-point texture is not supported');
      return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'part of a floating-point texture can not be replaced here');
    }
    const rgba = formatToRgba(bytes, width, height, format, type, this._unpackAlignment);
    const s = this._scratchObjects();
    const unit = this._textureUnits[this._activeUnit];
    rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 4);
    rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
    rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
    if (!this._copyTextureInto(s.texture, target, level, xoffset, yoffset, width, height)) {
      warnOnce('texSubImage2D could not copy through a framebuffer');
      this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'the texels could not be copied into place');
    }
  }

  // What an image source argument holds: an asset image, RGBA pixels
  // (ImageData), or a canvas. Throws TypeError for other values.
  _imageSource(method, source) {
    if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
      const image = source._image;
      const bitmap = source instanceof ImageBitmap;
      const premultiplied = bitmap && image.premultiplied === true;
      if (image.pixels) return { kind: 'pixels', rgba: image.pixels, width: image.width, height: image.height, bitmap: bitmap, premultiplied: premultiplied };
      if (image.asset === null) { this._error(GL.INVALID_VALUE, method, 'no image'); return null; }
      return { kind: 'asset', asset: image.asset, width: image.width, height: image.height, bitmap: bitmap, premultiplied: premultiplied };
    }
    if (isCanvas(source)) {
      return canvasTextureSource(source);
    }
    if (source && typeof source === 'object' && (source.data instanceof Uint8ClampedArray || source.data instanceof Uint8Array) &&
        source.width >>> 0 === source.width && source.height >>> 0 === source.height) {
      if (source.data.length < source.width * source.height * 4) { this._error(GL.INVALID_VALUE, method, 'ImageData too small for its size'); return null; }
      return { kind: 'pixels', rgba: source.data, width: source.width, height: source.height };
    }
    throw this._typeError(method, "The provided value is not of type '(ImageBitmap or ImageData or HTMLImageElement or HTMLCanvasElement or HTMLVideoElement)'.");
  }

  // Uploads an image source to target/level, whole (at == null) or at an
  // offset. Asset images are decoded by the host straight into the texture
  // when nothing needs changing; otherwise into a scratch texture, then
  // flipped/premultiplied by drawing and copied into place.
  _uploadImage(texture, target, level, format, type, image, at) {
    const width = image.width, height = image.height;
    const flip = this._unpackFlipY && !image.bitmap;
    // A bitmap says for itself (createImageBitmap's premultiplyAlpha).
    const premultiply = image.bitmap ? image.premultiplied === true : this._unpackPremultiplyAlpha;
    if (image.kind === 'pixels') {
      // A 2D canvas in memory keeps premultiplied pixels: those go up as
      // they are, as a browser uploads its software canvas, rather than
      // made straight and multiplied again.
      const kept = premultiply ? image.premultipliedRGBA : undefined;
      let rgba = kept || image.rgba;
      if (premultiply && !kept) rgba = premultiplyRows(new Uint8Array(rgba.buffer, rgba.byteOffset, width * height * 4), width, height, GL.RGBA, 4);
      if (flip) rgba = flipRows(new Uint8Array(rgba.buffer, rgba.byteOffset, width * height * 4), width, height, 4, 4);
      const bytes = rgbaToFormat(rgba, width, height, format, type, this._unpackAlignment);
      const saved = [this._unpackFlipY, this._unpackPremultiplyAlpha];
      this._unpackFlipY = false;
      this._unpackPremultiplyAlpha = false;
      try {
        const view = type === GL.UNSIGNED_BYTE ? bytes : type === GL.FLOAT ? new Float32Array(bytes.buffer) : new Uint16Array(bytes.buffer);
        if (at) this.texSubImage2D(target, level, at[0], at[1], width, height, format, type, view);
        else this.texImage2D(target, level, format, width, height, 0, format, type, view);
      } finally {
        this._unpackFlipY = saved[0];
        this._unpackPremultiplyAlpha = saved[1];
      }
      return;
    }
    const s = this._scratchObjects();
    const unit = this._textureUnits[this._activeUnit];
    const plain = !flip && !premultiply && format === GL.RGBA && type === GL.UNSIGNED_BYTE;
    if (image.kind === 'asset' && plain && !at) {
      const size = rawGL._texImage2D(target, level, format, format, type, image.asset);
      if (Array.isArray(size) && size[0] > 0) this._setLevel(texture, target, level, size[0] | 0, size[1] | 0, GL.RGBA, GL.UNSIGNED_BYTE);
      else this._error(GL.INVALID_VALUE, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be decoded');
      return;
    }
    if (type === GL.FLOAT || type === EXT.HALF_FLOAT_OES) {
      warnOnce('images upload as 8-bit RGBA; a floating-point texture receives them unconverted');
    }
    // A texture of the source (a 2D canvas's on the GPU, rows bottom first)
    // is drawn straight into a plain RGBA level: one pass, no copies.
    const alpha = image.premultipliedPixels ? (premultiply ? 0 : -1) : (premultiply ? 1 : 0);
    if (image.texture && target === GL.TEXTURE_2D && format === GL.RGBA && type === GL.UNSIGNED_BYTE && (level === 0 || GL_IS_ES3)) {
      const bound = this._boundTexture(target);
      // A level of this size and format already is what the draw covers
      // whole: made again, GL would first wait for every draw still to
      // read or write its old storage (an engine's text texture, uploaded
      // again at each change of its text).
      const had = this._level(texture, target, level);
      const sameLevel = had !== null && had.width === width && had.height === height && had.format === format && had.type === type &&
        (had.internalformat === undefined || had.internalformat === GL.RGBA || had.internalformat === GL.RGBA8);
      if (!at && !sameLevel) {
        rawGL.bindTexture(GL.TEXTURE_2D, glName(bound));
        rawGL._texImage2D(target, level, format, width, height, 0, format, type);
        this._setLevel(texture, target, level, width, height, format, type);
      }
      if (this._drawTextureInto(image.texture, glName(bound), width, height, !flip, alpha, { level: level, x: at ? at[0] : 0, y: at ? at[1] : 0 })) return;
    }
    // The source texels, top row first, in scratch texture `source`.
    let source = s.texture;
    rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
    if (image.kind === 'asset') {
      const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
      if (!Array.isArray(size) || !(size[0] > 0)) {
        rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
        this._error(GL.INVALID_VALUE, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be decoded');
        return;
      }
    } else {
      // A canvas's framebuffer: its rows are bottom first, so the copy is
      // already flipped.
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, image.framebuffer);
      rawGL.copyTexImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 0, 0, width, height, 0);
      this._restoreFramebufferBinding();
    }
    const wantFlip = image.kind === 'framebuffer' ? !flip : flip;
    // A source of premultiplied pixels (a 2D canvas on the GPU) gives
    // straight ones unless premultiplied ones are asked for.
    if (wantFlip || alpha) {
      if (!this._drawTextureInto(s.texture, s.second, width, height, wantFlip, alpha)) {
        warnOnce('could not flip or premultiply an image through a framebuffer; it uploads unchanged');
      } else {
        source = s.second;
      }
    }
    rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
    if (!at) {
      const bound = this._boundTexture(target);
      rawGL.bindTexture(target === GL.TEXTURE_2D ? GL.TEXTURE_2D : GL.TEXTURE_CUBE_MAP, glName(bound));
      const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
      if (needed <= 4 * width * height) rawGL._texImage2D(target, level, format, width, height, 0, format, type);
      else rawGL._texImage2D(target, level, format, width, height, 0, format, type, new Uint8Array(needed));
      this._setLevel(texture, target, level, width, height, format, type);
    }
    if (!this._copyTextureInto(source, target, level, at ? at[0] : 0, at ? at[1] : 0, width, height)) {
      warnOnce('could not copy an image into a texture of this format');
      this._error(GL.INVALID_OPERATION, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be copied into a texture of this format');
    }
  }

  copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
    this._checkArgs('copyTexImage2D', 8, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0; x |= 0; y |= 0; width |= 0; height |= 0; border |= 0;
    if ([GL.ALPHA, GL.LUMINANCE, GL.LUMINANCE_ALPHA, GL.RGB, GL.RGBA].indexOf(internalformat) < 0) return this._error(GL.INVALID_ENUM, 'copyTexImage2D', 'invalid internalformat');
    const texture = this._checkTexImage('copyTexImage2D', target, level, internalformat, width, height, border, internalformat, GL.UNSIGNED_BYTE);
    if (!texture || this._readFramebufferIncomplete('copyTexImage2D')) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    rawGL.copyTexImage2D(target, level, internalformat, x, y, width, height, 0);
    this._setLevel(texture, target, level, width, height, internalformat, GL.UNSIGNED_BYTE);
  }
  copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage2D', 8, arguments.length);
    target >>>= 0; level |= 0;
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'copyTexSubImage2D', 'invalid texture target');
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage2D', 'no texture bound to target');
    const current = this._level(texture, target, level);
    xoffset |= 0; yoffset |= 0; width |= 0; height |= 0;
    if (level < 0) return this._error(GL.INVALID_VALUE, 'copyTexSubImage2D', 'level < 0');
    if (width < 0) return this._clientError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'width < 0');
    if (height < 0) return this._clientError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'height < 0');
    if (xoffset < 0 || yoffset < 0) return this._glError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'Negative offset.');
    if (!current || xoffset + width > current.width || yoffset + height > current.height) return this._glError(GL.INVALID_VALUE, 'glCopyTexSubImage2D', 'Offset overflows texture dimensions.');
    if (this._readFramebufferIncomplete('copyTexSubImage2D')) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    rawGL.copyTexSubImage2D(target, level, xoffset, yoffset, x | 0, y | 0, width, height);
  }
  generateMipmap(target) {
    this._checkArgs('generateMipmap', 1, arguments.length);
    target >>>= 0;
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM, 'generateMipmap', 'invalid target');
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'generateMipmap', 'no texture bound to target');
    const faces = target === GL.TEXTURE_2D ? [GL.TEXTURE_2D] : CUBE_FACES;
    const base = this._level(texture, faces[0], 0);
    if (!base || base.format === GL.DEPTH_COMPONENT || base.format === GL.DEPTH_STENCIL) {
      return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
    }
    if (!isPowerOfTwo(base.width) || !isPowerOfTwo(base.height)) return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'The texture is a non-power-of-two texture.');
    for (const face of faces) {
      const l = this._level(texture, face, 0);
      if (!l || l.width !== base.width || l.height !== base.height || l.format !== base.format || l.type !== base.type) {
        return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Cube map texture is not cube complete.');
      }
    }
    rawGL.generateMipmap(target);
    for (const face of faces) {
      let w = base.width, h = base.height, level = 0;
      while (w > 1 || h > 1) {
        w = Math.max(1, w >> 1); h = Math.max(1, h >> 1); level++;
        this._setLevel(texture, face, level, w, h, base.format, base.type);
      }
    }
  }
});
