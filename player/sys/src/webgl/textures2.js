// ---------------------------------------------------------------------------
// The WebGL 2 context's textures (3D and array textures, immutable storage,
// WebGL 2's formats) and samplers.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { WebGLTexture } from './objects.js';
import { CUBE_FACES, isCubeFace, imageByteSize, arrayTypeMismatch, flipRows, premultiplyRows } from './pixels.js';
import { glName, glFunctionName, glEnum, defineMethods, textureUnitTouched } from './context.js';
import { newGLName } from './canvases.js';
import { GL2 } from './constants2.js';
import { WebGLSampler } from './objects2.js';
import { FORMATS2, formatComponents2, bytesPerPixel2, typedArrayFor2, typedArrayMatches2, rgbaToFormat2 } from './formats2.js';
import { WEBGL1, VALID2, viewRange, WebGL2RenderingContext } from './context2.js';

// The parameters a sampler has.
const SAMPLER_PARAMETERS = [GL.TEXTURE_MIN_FILTER, GL.TEXTURE_MAG_FILTER, GL.TEXTURE_WRAP_S, GL.TEXTURE_WRAP_T, GL2.TEXTURE_WRAP_R,
  GL2.TEXTURE_COMPARE_MODE, GL2.TEXTURE_COMPARE_FUNC, GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD];

defineMethods(WebGL2RenderingContext, class {
  // ----- textures

  _textureTargetOf(target) {
    if (VALID2.textureTargets.indexOf(target) >= 0) return target;
    if (isCubeFace(target)) return GL.TEXTURE_CUBE_MAP;
    return 0;
  }
  _unitField(target) {
    if (target === GL2.TEXTURE_3D) return 'texture3D';
    if (target === GL2.TEXTURE_2D_ARRAY) return 'texture2DArray';
    return WEBGL1._unitField.call(this, target);
  }
  _boundTexture(target) {
    const unit = this._textureUnits[this._activeUnit];
    if (target === GL2.TEXTURE_3D) return unit.texture3D;
    if (target === GL2.TEXTURE_2D_ARRAY) return unit.texture2DArray;
    return WEBGL1._boundTexture.call(this, target);
  }
  deleteTexture(texture) {
    const live = texture instanceof WebGLTexture && texture._context === this && !texture._deleted;
    const target = live ? texture._target : 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) {
      return WEBGL1.deleteTexture.call(this, texture);
    }
    if (!this._startDelete(texture, WebGLTexture, 'deleteTexture')) return;
    this._detachEverywhere(texture);
    const active = this._activeUnit;
    for (let i = 0; i < this._textureUnits.length; i++) {
      const unit = this._textureUnits[i];
      const field = target === GL2.TEXTURE_3D ? 'texture3D' : 'texture2DArray';
      if (unit[field] !== texture) continue;
      rawGL.activeTexture(GL.TEXTURE0 + i);
      rawGL.bindTexture(target, 0);
      unit[field] = null;
    }
    rawGL.activeTexture(GL.TEXTURE0 + active);
    // Names of immutable textures cannot be given new storage: they are not used again.
    if (texture._immutable) return;
    rawGL.bindTexture(target, texture._name);
    for (let level = 0; level < (texture._levels.get(target) || []).length; level++) {
      rawGL.texImage3D(target, level, GL.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
    }
    rawGL.bindTexture(target, glName(this._boundTexture(target)));
    this._glErrorsSince();
    if (!this._attachedAnywhere(texture)) this._freeTextures.get(target).push(texture._name);
  }
  _setLevel2(texture, target, level, width, height, depth, internalformat, format, type) {
    let levels = texture._levels.get(target);
    if (!levels) { levels = []; texture._levels.set(target, levels); }
    levels[level] = { width: width, height: height, depth: depth, internalformat: internalformat, format: format, type: type };
  }
  _texParameter(target, pname, param, isFloat) {
    target >>>= 0; pname >>>= 0;
    const fn = isFloat ? 'texParameterf' : 'texParameteri';
    if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid target');
    const texture = this._boundTexture(target);
    const value = isFloat ? +param : param | 0;
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: case GL.TEXTURE_MAG_FILTER: case GL.TEXTURE_WRAP_S: case GL.TEXTURE_WRAP_T:
        if (target === GL.TEXTURE_2D || target === GL.TEXTURE_CUBE_MAP) return WEBGL1._texParameter.call(this, target, pname, param, isFloat);
        break;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
        if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter, EXT_texture_filter_anisotropic not enabled');
        if (!(value >= 1)) return this._glError(GL.INVALID_VALUE, fn, 'Parameter outside of bounds.');
        break;
      case GL2.TEXTURE_WRAP_R: case GL2.TEXTURE_COMPARE_MODE: case GL2.TEXTURE_COMPARE_FUNC:
      case GL2.TEXTURE_MIN_LOD: case GL2.TEXTURE_MAX_LOD: case GL2.TEXTURE_BASE_LEVEL: case GL2.TEXTURE_MAX_LEVEL:
        break;
      default: return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter name');
    }
    if (!texture) return this._error(GL.INVALID_OPERATION, 'texParameter', 'no texture bound to target');
    this._collectGLErrors();
    if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
    if (!this._glErrorsSince()) texture._parameters2 = Object.assign(texture._parameters2 || {}, { [pname]: value });
    else if (pname === GL2.TEXTURE_WRAP_R) this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter');
    else if (pname === GL2.TEXTURE_BASE_LEVEL) this._glError(GL.INVALID_VALUE, fn, 'Negative base level.');
    else if (pname === GL2.TEXTURE_MAX_LEVEL) this._glError(GL.INVALID_VALUE, fn, 'Negative max level.');
    else this._glError(GL.INVALID_ENUM, fn, 'Unknown parameter value.');
    if (pname === GL.TEXTURE_MIN_FILTER) texture._minFilter = value;
    else if (pname === GL.TEXTURE_MAG_FILTER) texture._magFilter = value;
    else if (pname === GL.TEXTURE_WRAP_S) texture._wrapS = value;
    else if (pname === GL.TEXTURE_WRAP_T) texture._wrapT = value;
    else if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT) texture._anisotropy = value;
  }
  getTexParameter(target, pname) {
    this._checkArgs('getTexParameter', 2, arguments.length);
    target >>>= 0; pname >>>= 0;
    if (VALID2.textureTargets.indexOf(target) < 0) { this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid target'); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION, 'getTexParameter', 'no texture bound to target'); return null; }
    const set = texture._parameters2 || {};
    const given = function (fallback) { return pname in set ? set[pname] : fallback; };
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
      case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
      case GL.TEXTURE_WRAP_S: return texture._wrapS;
      case GL.TEXTURE_WRAP_T: return texture._wrapT;
      case GL2.TEXTURE_WRAP_R: return given(GL.REPEAT);
      case GL2.TEXTURE_COMPARE_MODE: return given(GL.NONE);
      case GL2.TEXTURE_COMPARE_FUNC: return given(GL.LEQUAL);
      case GL2.TEXTURE_MIN_LOD: return given(-1000);
      case GL2.TEXTURE_MAX_LOD: return given(1000);
      case GL2.TEXTURE_BASE_LEVEL: return given(0);
      case GL2.TEXTURE_MAX_LEVEL: return given(1000);
      case GL2.TEXTURE_IMMUTABLE_FORMAT: return !!texture._immutable;
      case GL2.TEXTURE_IMMUTABLE_LEVELS: return texture._immutable ? texture._immutable.levels : 0;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
    }
    this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid parameter name');
    return null;
  }

  // Checks a format/type pair for internalformat; answers null or the
  // error: { code, reason } (INVALID_OPERATION is found by Chromium's GPU
  // process, in the upload's GL call).
  _formatError(internalformat, format, type) {
    const entry = FORMATS2.get(internalformat);
    if (!entry) return { code: GL.INVALID_VALUE, reason: 'invalid internalformat' };
    if (!formatComponents2(format) || !bytesPerPixel2(format, type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) {
      if (!VALID2.attribTypes.has(type) && !typedArrayFor2(type)) return { code: GL.INVALID_ENUM, reason: 'invalid type' };
    }
    if (!typedArrayFor2(type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) return { code: GL.INVALID_ENUM, reason: 'invalid type' };
    if (!formatComponents2(format)) return { code: GL.INVALID_ENUM, reason: 'invalid format' };
    if (entry.format !== format || entry.types.indexOf(type) < 0) return { code: GL.INVALID_OPERATION, reason: 'Invalid combination of format, type and internalFormat.' };
    return null;
  }
  // Checks the arguments of an image upload (target, format, type, size): the
  // bound texture, or null after the error.
  _checkImage(fn, target, level, internalformat, width, height, depth, border, format, type, dimensions) {
    const textureTarget = this._textureTargetOf(target);
    const wanted = dimensions === 3 ? textureTarget === GL2.TEXTURE_3D || textureTarget === GL2.TEXTURE_2D_ARRAY :
      target === GL.TEXTURE_2D || isCubeFace(target);
    if (!wanted) { this._error(GL.INVALID_ENUM, fn, 'invalid texture target'); return null; }
    const error = this._formatError(internalformat, format, type);
    if (error && error.code !== GL.INVALID_OPERATION) { this._error(error.code, fn, error.reason); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target'); return null; }
    const max = textureTarget === GL2.TEXTURE_3D ? this._limit(GL2.MAX_3D_TEXTURE_SIZE) : this._limits.maxTextureSize;
    const maxDepth = textureTarget === GL2.TEXTURE_2D_ARRAY ? this._limit(GL2.MAX_ARRAY_TEXTURE_LAYERS) : max;
    let invalid = null;
    if (level < 0) invalid = 'level < 0';
    else if (Math.pow(2, level) > max) invalid = 'level out of range';
    else if (width < 0 || height < 0 || depth < 0) invalid = 'width, height or depth < 0';
    else if (width > max >> level || height > max >> level) invalid = 'width or height out of range';
    else if (depth > (textureTarget === GL2.TEXTURE_3D ? max >> level : maxDepth)) invalid = 'depth out of range';
    else if (isCubeFace(target) && width !== height) invalid = 'width != height for cube map';
    else if (border !== 0) invalid = 'border != 0';
    if (invalid !== null) { this._error(GL.INVALID_VALUE, fn, invalid); return null; }
    const robust = glFunctionName(fn) + 'RobustANGLE';
    if (error) { this._glError(error.code, robust, error.reason); return null; }
    if (texture._immutable) { this._glError(GL.INVALID_OPERATION, robust, 'Texture is immutable.'); return null; }
    const kind = FORMATS2.get(internalformat).kind;
    if (kind === 'd' && (textureTarget === GL2.TEXTURE_3D)) {
      this._glError(GL.INVALID_OPERATION, robust, 'Format cannot be GL_DEPTH_COMPONENT or GL_DEPTH_STENCIL if target is GL_TEXTURE_3D.');
      return null;
    }
    return texture;
  }
  // Bytes an upload reads from client memory under the unpack state.
  _unpackBytes(width, height, depth, format, type) {
    if (!width || !height || !depth) return 0;
    const pixel = bytesPerPixel2(format, type);
    const rowPixels = this._unpackRowLength || width;
    const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
    const imageRows = this._unpackImageHeight || height;
    const rows = (this._unpackSkipImages + depth - 1) * imageRows + this._unpackSkipRows + height - 1;
    return rows * stride + (this._unpackSkipPixels + width) * pixel;
  }
  // The source of an upload's texels: null (none), a pixel unpack buffer
  // offset, a view's bytes, or an image source; undefined after an error.
  _pixelSource(method, value, srcOffset, position, width, height, depth, format, type) {
    const unpackBuffer = this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER);
    const bound = 'a buffer is bound to PIXEL_UNPACK_BUFFER';
    if (typeof value === 'number') {
      if (!unpackBuffer) { this._error(GL.INVALID_OPERATION, method, 'no bound PIXEL_UNPACK_BUFFER'); return undefined; }
      const offset = Math.trunc(value) || 0;
      if (offset < 0) { this._error(GL.INVALID_VALUE, method, 'offset < 0'); return undefined; }
      const Type = typedArrayFor2(type);
      const robust = glFunctionName(method) + 'RobustANGLE';
      if (Type && offset % Type.BYTES_PER_ELEMENT) {
        this._glError(GL.INVALID_OPERATION, robust, 'Data is not evenly divisible into the number of bytes needed to store in memory a datum indicated by type.');
        return undefined;
      }
      if (offset + this._unpackBytes(width, height, depth, format, type) > unpackBuffer._size) {
        this._glError(GL.INVALID_OPERATION, robust, 'The provided parameters overflow with the provided buffer.');
        return undefined;
      }
      return { offset: offset };
    }
    if (value === null || value === undefined) {
      if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
      return null;
    }
    if (ArrayBuffer.isView(value)) {
      if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
      if (!typedArrayMatches2(type, value)) { this._error(GL.INVALID_OPERATION, method, arrayTypeMismatch(type)); return undefined; }
      const range = viewRange(value, srcOffset || 0, 0);
      if (!range) { this._error(GL.INVALID_VALUE, method, 'srcOffset is out of range'); return undefined; }
      if (range.byteLength < this._unpackBytes(width, height, depth, format, type)) { this._error(GL.INVALID_OPERATION, method, 'ArrayBufferView not big enough for request'); return undefined; }
      return { bytes: range };
    }
    if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
    const image = this._imageSource(method, value);
    return image ? { image: image } : undefined;
  }
  // The bytes of a view upload after the WebGL unpack flags (tightly laid
  // out uploads only).
  _flaggedBytes(bytes, width, height, depth, format, type) {
    if (!this._unpackFlipY && !this._unpackPremultiplyAlpha) return bytes;
    if (this._unpackRowLength || this._unpackSkipRows || this._unpackSkipPixels || this._unpackImageHeight || this._unpackSkipImages || depth > 1) {
      warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL apply only to tightly laid out 2D uploads here');
      return bytes;
    }
    const pixel = bytesPerPixel2(format, type);
    let out = new Uint8Array(bytes.buffer, bytes.byteOffset, imageByteSize(width, height, pixel, this._unpackAlignment));
    if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, this._unpackAlignment);
    if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, this._unpackAlignment);
    return out;
  }

  texImage2D(target, level, internalformat) {
    const count = arguments.length;
    if (count === 6) {
      target >>>= 0; level |= 0; internalformat >>>= 0;
      const format = arguments[3] >>> 0, type = arguments[4] >>> 0;
      const image = this._imageSource('texImage2D', arguments[5]);
      if (!image) return;
      // Image sources do not read from a pixel unpack buffer.
      if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'a buffer is bound to PIXEL_UNPACK_BUFFER');
      return this._texImage2DFrom(target, level, internalformat, image.width, image.height, 0, format, type, { image: image });
    }
    if (count < 9 || count > 10) throw this._typeError('texImage2D', 'Valid arities are: [6, 9, 10], but ' + count + ' arguments provided.');
    target >>>= 0; level |= 0; internalformat >>>= 0;
    const width = arguments[3] | 0, height = arguments[4] | 0, border = arguments[5] | 0;
    const format = arguments[6] >>> 0, type = arguments[7] >>> 0;
    const value = arguments[8];
    if (value !== null && value !== undefined && typeof value !== 'number' && !ArrayBuffer.isView(value) && typeof value !== 'object') {
      throw this._typeError('texImage2D', notOfType(9, 'ArrayBufferView'));
    }
    const texture = this._checkImage('texImage2D', target, level, internalformat, width, height, 1, border, format, type, 2);
    if (!texture) return;
    const source = this._pixelSource('texImage2D', value, arguments[9], null, width, height, 1, format, type);
    if (source === undefined) return;
    this._texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture);
  }
  _texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture) {
    if (!texture) texture = this._checkImage('texImage2D', target, level, internalformat, width, height, 1, border, format, type, 2);
    if (!texture) return;
    if (source && source.image) {
      const image = source.image;
      if (image.width !== width || image.height !== height) return this._error(GL.INVALID_VALUE, 'texImage2D', 'the image is not of the size given');
      if ((internalformat === GL.RGBA || internalformat === GL2.RGBA8) && format === GL.RGBA && type === GL.UNSIGNED_BYTE) {
        // Straight from the image source, as WebGL 1 uploads it.
        // The context's own drawing (a flip or premultiplication) samples without the script's sampler.
        const sampler = this._textureUnits[this._activeUnit].sampler;
        if (sampler) rawGL.bindSampler(this._activeUnit, 0);
        try {
          WEBGL1._uploadImage.call(this, texture, target, level, format, type, image, null);
        } finally {
          if (sampler) rawGL.bindSampler(this._activeUnit, sampler._name);
        }
        const made = this._level(texture, target, level);
        if (made) this._setLevel2(texture, target, level, made.width, made.height, 1, internalformat, format, type);
        return;
      }
      const bytes = this._imageBytes(image, format, type);
      if (!bytes) return;
      source = { bytes: bytes, packed: true };
    }
    this._collectGLErrors();
    if (source && source.offset) {
      this._fromUnpackOffset(source.offset, this._unpackBytes(width, height, 1, format, type), function () {
        rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
      });
    } else if (source && source.bytes) {
      const bytes = source.packed ? source.bytes : this._flaggedBytes(source.bytes, width, height, 1, format, type);
      if (source.packed) this._withTightUnpack(function () { rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes); });
      else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes);
    } else {
      rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
    }
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, 'glTexImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    this._setLevel2(texture, target, level, width, height, 1, internalformat, format, type);
  }
  // _gl's _texImage2D reads an unpack buffer from its start: the `size`
  // bytes at `offset` are copied to the start of a scratch buffer of the
  // context's own, bound as the unpack buffer while upload runs.
  _fromUnpackOffset(offset, size, upload) {
    const s = this._scratchObjects();
    if (!s.unpack) s.unpack = this._owned('buffer', newGLName('buffer'));
    rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, s.unpack);
    rawGL.bufferData(GL2.COPY_WRITE_BUFFER, new Uint8Array(size), GL2.STREAM_DRAW);
    rawGL.copyBufferSubData(GL2.PIXEL_UNPACK_BUFFER, GL2.COPY_WRITE_BUFFER, offset, 0, size);
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, s.unpack);
    try {
      upload();
    } finally {
      rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)));
      rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, glName(this._genericBuffers.get(GL2.COPY_WRITE_BUFFER)));
    }
  }
  // Runs upload with the unpack state of tightly packed rows (alignment 1,
  // no row length or skips), for texels the context laid out itself.
  _withTightUnpack(upload) {
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 1);
    for (const pname of VALID2.pixelStore.keys()) if (pname >= GL2.UNPACK_ROW_LENGTH || pname === GL2.UNPACK_SKIP_IMAGES || pname === GL2.UNPACK_IMAGE_HEIGHT) rawGL.pixelStorei(pname, 0);
    try { upload(); } finally {
      rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
      for (const [pname, field] of VALID2.pixelStore) rawGL.pixelStorei(pname, this[field]);
    }
  }
  // An image source's texels in format/type, rows tightly packed, with the
  // unpack flags applied; null after an error.
  _imageBytes(image, format, type) {
    const rgba = this._imageRgba(image);
    if (!rgba) return null;
    const bytes = rgbaToFormat2(rgba, image.width, image.height, format, type);
    if (!bytes) { this._error(GL.INVALID_OPERATION, 'texImage2D', 'an image can not be converted to this format and type'); return null; }
    return bytes;
  }
  // Straight (or, with UNPACK_PREMULTIPLY_ALPHA_WEBGL, premultiplied) RGBA
  // of an image source, top row first (flipped with UNPACK_FLIP_Y_WEBGL).
  _imageRgba(image) {
    const width = image.width, height = image.height;
    let rgba;
    if (image.kind === 'pixels') {
      rgba = new Uint8Array(image.rgba.buffer, image.rgba.byteOffset, width * height * 4);
    } else {
      const s = this._scratchObjects();
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
      let framebuffer = image.framebuffer;
      if (image.kind === 'asset') {
        rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
        const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
        rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[this._activeUnit].texture2D));
        if (!Array.isArray(size) || !(size[0] > 0)) {
          rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
          this._error(GL.INVALID_VALUE, 'texImage2D', 'the image could not be decoded');
          return null;
        }
        rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, s.texture, 0);
        framebuffer = s.framebuffer;
      }
      rgba = new Uint8Array(width * height * 4);
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
      rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
      for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, 0);
      rawGL.readPixels(0, 0, width, height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
      for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, this[VALID2.pixelStore.get(pname)]);
      rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER)));
      if (image.kind === 'asset') rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
      // A framebuffer reads bottom row first; an asset's texels were top row first.
      if (image.kind === 'framebuffer') rgba = flipRows(rgba, width, height, 4, 1);
      // A 2D canvas on the GPU keeps premultiplied pixels: straight ones
      // unless premultiplied ones are asked for.
      if (image.premultipliedPixels && !this._unpackPremultiplyAlpha) rgba = unpremultiplyRows(rgba);
    }
    const flip = this._unpackFlipY && !image.bitmap;
    // A bitmap says for itself (createImageBitmap's premultiplyAlpha).
    const premultiply = image.bitmap ? image.premultiplied === true : this._unpackPremultiplyAlpha && image.kind !== 'framebuffer';
    if (premultiply) rgba = premultiplyRows(rgba, width, height, GL.RGBA, 1);
    if (flip) rgba = flipRows(rgba, width, height, 4, 1);
    return rgba;
  }

  texSubImage2D(target, level, xoffset, yoffset) {
    const count = arguments.length;
    target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0;
    let width, height, format, type, source;
    if (count === 7) {
      format = arguments[4] >>> 0; type = arguments[5] >>> 0;
      const image = this._imageSource('texSubImage2D', arguments[6]);
      if (!image) return;
      width = image.width; height = image.height;
      if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'a buffer is bound to PIXEL_UNPACK_BUFFER');
      source = { image: image };
    } else if (count === 9 || count === 10) {
      width = arguments[4] | 0; height = arguments[5] | 0; format = arguments[6] >>> 0; type = arguments[7] >>> 0;
      const value = arguments[8];
      if (value === null || value === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'no pixels');
      source = this._pixelSource('texSubImage2D', value, arguments[9], null, width, height, 1, format, type);
      if (source === undefined) return;
    } else {
      throw this._typeError('texSubImage2D', 'Valid arities are: [7, 9, 10], but ' + count + ' arguments provided.');
    }
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'texSubImage2D', 'invalid texture target');
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'no texture bound to target');
    const current = this._level(texture, target, level);
    if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'level < 0');
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'width, height or depth < 0');
    if (xoffset < 0 || yoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'size < 0');
    if (!current || current.internalformat === undefined) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Level of detail outside of range.');
    if (xoffset + width > current.width || yoffset + height > current.height) return this._glError(GL.INVALID_VALUE, 'glTexSubImage2DRobustANGLE', 'Offset overflows texture dimensions.');
    const error = this._formatError(current.internalformat, format, type);
    if (error && error.code === GL.INVALID_ENUM) return this._error(error.code, 'texSubImage2D', error.reason);
    if (error) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    if (width === 0 || height === 0) return;
    let bytes;
    if (source.image) {
      bytes = this._imageBytes(source.image, format, type);
      if (!bytes) return;
    } else if (source.bytes) {
      bytes = this._tightBytes(source.bytes, width, height, format, type);
    } else {
      bytes = source.offset;
    }
    this._subImage2D(texture, target, level, xoffset, yoffset, width, height, current, format, type, bytes);
  }
  // A view's texels as tightly packed rows, after the unpack state and flags.
  _tightBytes(bytes, width, height, format, type) {
    const pixel = bytesPerPixel2(format, type);
    const row = width * pixel;
    const rowPixels = this._unpackRowLength || width;
    const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
    let out = new Uint8Array(row * height);
    const start = this._unpackSkipRows * stride + this._unpackSkipPixels * pixel;
    for (let y = 0; y < height; y++) out.set(bytes.subarray(start + y * stride, start + y * stride + row), y * row);
    if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, 1);
    if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, 1);
    return out;
  }
  // _gl has no texSubImage2D: the texels go into one layer of a scratch
  // array texture of the same internal format (texSubImage3D exists), which
  // is copied into place from a framebuffer. Formats no framebuffer takes
  // can only be replaced whole, by specifying the image again.
  // pixels: the texels laid out tightly, or an offset into the bound pixel
  // unpack buffer (read under the script's unpack state).
  _subImage2D(texture, target, level, x, y, width, height, current, format, type, pixels) {
    const whole = x === 0 && y === 0 && width === current.width && height === current.height;
    const fromBuffer = typeof pixels === 'number';
    const self = this;
    this._collectGLErrors();
    if (whole && !texture._immutable) {
      const upload = function () { rawGL._texImage2D(target, level, current.internalformat, width, height, 0, format, type, fromBuffer ? undefined : pixels); };
      if (fromBuffer) this._fromUnpackOffset(pixels, this._unpackBytes(width, height, 1, format, type), upload);
      else this._withTightUnpack(upload);
      const failed = this._glErrorsSince();
      if (failed) this._glError(failed, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
      return;
    }
    const s = this._scratchObjects();
    if (!s.layers) s.layers = this._owned('texture', newGLName('texture', GL2.TEXTURE_2D_ARRAY), GL2.TEXTURE_2D_ARRAY);
    const unit = this._textureUnits[this._activeUnit];
    rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, s.layers);
    // The layer's storage comes from no buffer; its texels from the bytes, or
    // from the script's unpack buffer without the 3D-only unpack state.
    const unpackBuffer = glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER));
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, 0);
    this._withTightUnpack(function () {
      rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, current.internalformat, width, height, 1, 0, format, type, null);
      if (!fromBuffer) rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
    });
    rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, unpackBuffer);
    if (fromBuffer) {
      rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, 0);
      rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, 0);
      rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
      rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, this._unpackImageHeight);
      rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, this._unpackSkipImages);
    }
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, s.framebuffer);
    rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, s.layers, 0, 0);
    rawGL.readBuffer(GL.COLOR_ATTACHMENT0);
    const complete = rawGL.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
    if (complete) rawGL.copyTexSubImage2D(target, level, x, y, 0, 0, width, height);
    rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, 0, 0, 0);
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, GL2.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
    rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, glName(unit.texture2DArray));
    const failed = this._glErrorsSince();
    if (!complete || failed) {
      warnOnce('texSubImage2D of part of a ' + FORMATS2.get(current.internalformat).name + ' texture is not supported');
      self._error(GL.INVALID_OPERATION, 'texSubImage2D', 'part of a texture of this format can not be replaced here');
    }
  }

  texStorage2D(target, levels, internalformat, width, height) {
    this._checkArgs('texStorage2D', 5, arguments.length);
    this._texStorage(2, target, levels, internalformat, width, height, 1);
  }
  texStorage3D(target, levels, internalformat, width, height, depth) {
    this._checkArgs('texStorage3D', 6, arguments.length);
    this._texStorage(3, target, levels, internalformat, width, height, depth);
  }
  _texStorage(dimensions, target, levels, internalformat, width, height, depth) {
    target >>>= 0; levels |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0;
    const targets = dimensions === 2 ? [GL.TEXTURE_2D, GL.TEXTURE_CUBE_MAP] : [GL2.TEXTURE_3D, GL2.TEXTURE_2D_ARRAY];
    const fn = dimensions === 2 ? 'texStorage2D' : 'texStorage3D';
    if (targets.indexOf(target) < 0) {
      return this._glError(GL.INVALID_ENUM, fn, `The ${glEnum(target)} <target> is not supported in the current context or its dimensionality does not match the command.`);
    }
    const entry = FORMATS2.get(internalformat);
    if (!entry || !entry.sized) {
      return this._glError(GL.INVALID_ENUM, fn, 'The <internalformat> is not a sized or compressed texture format or it is unsupported in the current context.');
    }
    const texture = this._boundTexture(target);
    if (!texture) return this._glError(GL.INVALID_OPERATION, fn, 'Zero is bound to target.');
    if (levels <= 0) return this._glError(GL.INVALID_VALUE, fn, 'The <levels> value is not positive.');
    if (width <= 0 || height <= 0 || depth <= 0) return this._glError(GL.INVALID_VALUE, fn, 'One or more image dimensions are not positive.');
    if (texture._immutable) return this._glError(GL.INVALID_OPERATION, fn, 'Texture is immutable.');
    if (levels > Math.floor(Math.log2(Math.max(width, height, target === GL2.TEXTURE_3D ? depth : 1))) + 1) {
      return this._glError(GL.INVALID_OPERATION, fn, 'The <levels> value is greater than the maximum possible for the texture target, internal format, or dimensions.');
    }
    this._collectGLErrors();
    if (dimensions === 2) rawGL.texStorage2D(target, levels, internalformat, width, height);
    else rawGL.texStorage3D(target, levels, internalformat, width, height, depth);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, fn, failed === GL.OUT_OF_MEMORY ? 'Out of memory.' : 'Invalid texture storage.');
    texture._immutable = { levels: levels };
    // Its name cannot be given other storage: it is not used again.
    this._ownedNames.texture.delete(texture._name);
    const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
    for (const face of faces) {
      let w = width, h = height, d = depth;
      for (let level = 0; level < levels; level++) {
        this._setLevel2(texture, face, level, w, h, d, internalformat, entry.format, entry.types[0]);
        w = Math.max(1, w >> 1); h = Math.max(1, h >> 1);
        if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
      }
    }
  }

  texImage3D(target, level, internalformat, width, height, depth, border, format, type, source, srcOffset) {
    this._checkArgs('texImage3D', 10, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0; border |= 0; format >>>= 0; type >>>= 0;
    const texture = this._checkImage('texImage3D', target, level, internalformat, width, height, depth, border, format, type, 3);
    if (!texture) return;
    const pixels = this._pixels3D('texImage3D', source, srcOffset, width, height, depth, format, type);
    if (pixels === undefined) return;
    this._collectGLErrors();
    rawGL.texImage3D(target, level, internalformat, width, height, depth, 0, format, type, pixels);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, 'glTexImage3DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    this._setLevel2(texture, target, level, width, height, depth, internalformat, format, type);
  }
  texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, source, srcOffset) {
    this._checkArgs('texSubImage3D', 11, arguments.length);
    target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0; zoffset |= 0; width |= 0; height |= 0; depth |= 0; format >>>= 0; type >>>= 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM, 'texSubImage3D', 'invalid texture target');
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage3D', 'no texture bound to target');
    const current = this._level(texture, target, level);
    if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'level < 0');
    if (width < 0 || height < 0 || depth < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'width, height or depth < 0');
    if (xoffset < 0 || yoffset < 0 || zoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'size < 0');
    if (!current) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage3DRobustANGLE', 'Level of detail outside of range.');
    if (xoffset + width > current.width || yoffset + height > current.height || zoffset + depth > current.depth) return this._glError(GL.INVALID_VALUE, 'glTexSubImage3DRobustANGLE', 'Offset overflows texture dimensions.');
    const error = this._formatError(current.internalformat, format, type);
    if (error && error.code === GL.INVALID_ENUM) return this._error(error.code, 'texSubImage3D', error.reason);
    if (error) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage3DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
    if (source === null || source === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'no pixels');
    const pixels = this._pixels3D('texSubImage3D', source, srcOffset, width, height, depth, format, type);
    if (pixels === undefined) return;
    rawGL.texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels);
  }
  // What texImage3D/texSubImage3D give _gl: null, an unpack buffer offset
  // or a view (image sources become tightly packed bytes); undefined after an error.
  _pixels3D(method, value, srcOffset, width, height, depth, format, type) {
    const source = this._pixelSource(method, value, srcOffset, null, width, height, depth, format, type);
    if (source === undefined) return undefined;
    if (source === null) return null;
    if (source.offset !== undefined) return source.offset;
    if (source.bytes) {
      if (this._unpackFlipY || this._unpackPremultiplyAlpha) warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL do not apply to 3D uploads here');
      return source.bytes;
    }
    warnOnce(method + ' from an image source is not supported');
    this._error(GL.INVALID_OPERATION, method, 'an image source can not be uploaded to a 3D texture here');
    return undefined;
  }
  copyTexSubImage3D(target, level, xoffset, yoffset, zoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage3D', 9, arguments.length);
    target >>>= 0;
    if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM, 'copyTexSubImage3D', 'invalid texture target');
    if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage3D', 'no texture bound to target');
    if (this._readFramebufferIncomplete('copyTexSubImage3D')) return;
    rawGL.copyTexSubImage3D(target, level | 0, xoffset | 0, yoffset | 0, zoffset | 0, x | 0, y | 0, width | 0, height | 0);
  }
  copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
    this._checkArgs('copyTexImage2D', 8, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0;
    const entry = FORMATS2.get(internalformat);
    if (!entry) return this._error(GL.INVALID_ENUM, 'copyTexImage2D', 'invalid internalformat');
    const texture = this._checkImage('copyTexImage2D', target, level, internalformat, width | 0, height | 0, 1, border | 0, entry.format, entry.types[0], 2);
    if (!texture || this._readFramebufferIncomplete('copyTexImage2D')) return;
    this._collectGLErrors();
    rawGL.copyTexImage2D(target, level, internalformat, x | 0, y | 0, width | 0, height | 0, 0);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, 'copyTexImage2D', 'Invalid copy texture format combination.');
    this._setLevel2(texture, target, level, width | 0, height | 0, 1, internalformat, entry.format, entry.types[0]);
  }
  copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage2D', 8, arguments.length);
    target >>>= 0;
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'copyTexSubImage2D', 'invalid texture target');
    if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage2D', 'no texture bound to target');
    if (this._readFramebufferIncomplete('copyTexSubImage2D')) return;
    rawGL.copyTexSubImage2D(target, level | 0, xoffset | 0, yoffset | 0, x | 0, y | 0, width | 0, height | 0);
  }
  generateMipmap(target) {
    this._checkArgs('generateMipmap', 1, arguments.length);
    target >>>= 0;
    if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM, 'generateMipmap', 'invalid target');
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION, 'generateMipmap', 'no texture bound to target');
    const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
    const base = this._level(texture, faces[0], 0);
    if (!base) return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
    const entry = FORMATS2.get(base.internalformat);
    if (!entry || entry.kind === 'd' || entry.kind === 'u' || entry.kind === 'i' || entry.renders === '-' && entry.sized || entry.filters !== 'y' && !(entry.filters === 'f' && this._extensionEnabled('OES_texture_float_linear'))) {
      return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
    }
    this._collectGLErrors();
    rawGL.generateMipmap(target);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, 'generateMipmap', 'Cube map texture is not cube complete.');
    for (const face of faces) {
      let w = base.width, h = base.height, d = base.depth, level = 0;
      while (w > 1 || h > 1 || target === GL2.TEXTURE_3D && d > 1) {
        w = Math.max(1, w >> 1); h = Math.max(1, h >> 1); if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
        level++;
        if (!texture._immutable || level < texture._immutable.levels) this._setLevel2(texture, face, level, w, h, d, base.internalformat, base.format, base.type);
      }
    }
  }
  compressedTexImage2D(target, level, internalformat) {
    this._checkArgs('compressedTexImage2D', 7, arguments.length);
    this._error(GL.INVALID_ENUM, 'compressedTexImage2D', 'invalid format');
  }
  compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
    this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
    this._error(GL.INVALID_ENUM, 'compressedTexSubImage2D', 'invalid format');
  }
  // No compressed format is offered.
  compressedTexImage3D(target, level, internalformat) {
    this._checkArgs('compressedTexImage3D', 8, arguments.length);
    this._noCompressedFormat('compressedTexImage3D', target);
  }
  compressedTexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format) {
    this._checkArgs('compressedTexSubImage3D', 10, arguments.length);
    this._noCompressedFormat('compressedTexSubImage3D', target);
  }
  // A 3D target without a texture is told first, then the format.
  _noCompressedFormat(fn, target) {
    target >>>= 0;
    if ((target === GL2.TEXTURE_3D || target === GL2.TEXTURE_2D_ARRAY) && !this._boundTexture(target)) {
      return this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target');
    }
    this._error(GL.INVALID_ENUM, fn, 'invalid format');
  }

  // ----- samplers

  createSampler() {
    const name = this._owned('sampler', rawGL.createSampler());
    return name ? new WebGLSampler(CONTEXT_TOKEN, this, name) : null;
  }
  deleteSampler(sampler) {
    if (!this._startDelete(sampler, WebGLSampler, 'deleteSampler')) return;
    for (let i = 0; i < this._textureUnits.length; i++) if (this._textureUnits[i].sampler === sampler) this._textureUnits[i].sampler = null;
    rawGL.deleteSampler(sampler._name);
    this._ownedNames.sampler.delete(sampler._name);
  }
  isSampler(sampler) {
    this._checkArgs('isSampler', 1, arguments.length);
    return this._isLive(sampler, WebGLSampler, 'isSampler') && rawGL.isSampler(sampler._name);
  }
  bindSampler(unit, sampler) {
    this._checkArgs('bindSampler', 2, arguments.length);
    if (!this._bindable(sampler, WebGLSampler, 'bindSampler', 2)) return;
    unit >>>= 0;
    if (unit >= this._textureUnits.length) return this._error(GL.INVALID_VALUE, 'bindSampler', 'texture unit out of range');
    sampler = sampler || null;
    textureUnitTouched(unit);
    rawGL.bindSampler(unit, glName(sampler));
    this._textureUnits[unit].sampler = sampler;
  }
  samplerParameteri(sampler, pname, param) {
    this._checkArgs('samplerParameteri', 3, arguments.length);
    this._samplerParameter('samplerParameteri', sampler, pname, param | 0, false);
  }
  samplerParameterf(sampler, pname, param) {
    this._checkArgs('samplerParameterf', 3, arguments.length);
    this._samplerParameter('samplerParameterf', sampler, pname, +param, true);
  }
  _samplerParameter(method, sampler, pname, value, isFloat) {
    // Chromium names both calls samplerParameter in its errors.
    if (sampler instanceof WebGLSampler && sampler._context === this && sampler._deleted) {
      return this._error(GL.INVALID_OPERATION, 'samplerParameter', 'attempt to use a deleted object');
    }
    if (!this._check(sampler, WebGLSampler, method, 1, false, GL.INVALID_OPERATION)) return;
    pname >>>= 0;
    if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && !this._extensionEnabled('EXT_texture_filter_anisotropic')) {
      return this._error(GL.INVALID_ENUM, 'samplerParameter', 'invalid parameter name');
    }
    // GL checks the parameter and its value as WebGL 2 does; the reason is
    // told as Chromium words it.
    this._collectGLErrors();
    if (isFloat) rawGL.samplerParameterf(sampler._name, pname, value); else rawGL.samplerParameteri(sampler._name, pname, value);
    const failed = this._glErrorsSince();
    if (failed) this._error(failed, 'samplerParameter', SAMPLER_PARAMETERS.indexOf(pname) < 0 ? 'invalid parameter name' : 'invalid parameter');
  }
  getSamplerParameter(sampler, pname) {
    this._checkArgs('getSamplerParameter', 2, arguments.length);
    if (!this._check(sampler, WebGLSampler, 'getSamplerParameter', 1, false, GL.INVALID_OPERATION)) return null;
    pname >>>= 0;
    const floats = [GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD, EXT.TEXTURE_MAX_ANISOTROPY_EXT];
    if (SAMPLER_PARAMETERS.indexOf(pname) < 0 && !(pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && this._extensionEnabled('EXT_texture_filter_anisotropic'))) {
      this._error(GL.INVALID_ENUM, 'getSamplerParameter', 'invalid parameter name');
      return null;
    }
    const value = rawGL.getSamplerParameter(sampler._name, pname);
    return floats.indexOf(pname) >= 0 ? value : value | 0;
  }
});

// Straight RGBA from premultiplied RGBA bytes (rounded, as a canvas's
// getImageData gives them).
function unpremultiplyRows(rgba) {
  for (let i = 0; i < rgba.length; i += 4) {
    const a = rgba[i + 3];
    if (a === 0 || a === 255) continue;
    for (let c = 0; c < 3; c++) rgba[i + c] = Math.min(255, Math.round(rgba[i + c] * 255 / a));
  }
  return rgba;
}
