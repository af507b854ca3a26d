// ---------------------------------------------------------------------------
// The WebGL 1 context's framebuffers and renderbuffers, and reading pixels
// from them.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { WebGLTexture, WebGLRenderbuffer, WebGLFramebuffer } from './objects.js';
import { isCubeFace, imageByteSize, makeOpaque } from './pixels.js';
import { glName, VALID, defineMethods, WebGLRenderingContext } from './context.js';
import { newGLName, drawingBufferTouched } from './canvases.js';

// Why a framebuffer of this status is no place to draw or read, as ANGLE
// says it.
function incompleteReason(status) {
  return status === GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT ? 'Framebuffer is incomplete: No attachments and default size is zero.' :
    'Framebuffer is incomplete.';
}

defineMethods(WebGLRenderingContext, class {
  // ----- framebuffers and renderbuffers

  createFramebuffer() {
    const name = this._freeFramebuffers.length ? this._freeFramebuffers.pop() : this._owned('framebuffer', newGLName('framebuffer'));
    const framebuffer = new WebGLFramebuffer(CONTEXT_TOKEN, this, name);
    this._framebuffers.add(framebuffer);
    return framebuffer;
  }
  bindFramebuffer(target, framebuffer) {
    this._checkArgs('bindFramebuffer', 2, arguments.length);
    if (!this._bindable(framebuffer, WebGLFramebuffer, 'bindFramebuffer', 2)) return;
    if ((target >>> 0) !== GL.FRAMEBUFFER) return this._error(GL.INVALID_ENUM, 'bindFramebuffer', 'invalid target');
    framebuffer = framebuffer || null;
    if (framebuffer) framebuffer._bound = true;
    this._framebuffer = framebuffer;
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
  }
  isFramebuffer(framebuffer) {
    return this._isLive(framebuffer, WebGLFramebuffer, 'isFramebuffer') && framebuffer._bound && rawGL.isFramebuffer(framebuffer._name);
  }
  deleteFramebuffer(framebuffer) {
    if (!this._startDelete(framebuffer, WebGLFramebuffer, 'deleteFramebuffer')) return;
    this._framebuffers.delete(framebuffer);
    if (framebuffer._bound) {
      // Detach everything, so that its attachments are no longer held.
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer._name);
      const points = new Set([GL.COLOR_ATTACHMENT0, GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT].concat(Array.from(framebuffer._attachments.keys())));
      points.delete(GL.DEPTH_STENCIL_ATTACHMENT);
      for (const point of points) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, point, GL.RENDERBUFFER, 0);
      framebuffer._attachments.clear();
      if (this._framebuffer === framebuffer) this._framebuffer = null;
      this._restoreFramebufferBinding();
    }
    this._freeFramebuffers.push(framebuffer._name);
  }
  _attachedAnywhere(object) {
    for (const framebuffer of this._framebuffers) {
      for (const attachment of framebuffer._attachments.values()) if (attachment.object === object) return true;
    }
    return false;
  }
  // A deleted texture or renderbuffer leaves the bound framebuffer, as in GL.
  _detachEverywhere(object) {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return;
    for (const [point, attachment] of Array.from(framebuffer._attachments)) {
      if (attachment.object !== object) continue;
      for (const glPoint of point === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [point]) {
        rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, glPoint, GL.RENDERBUFFER, 0);
      }
      framebuffer._attachments.delete(point);
    }
  }
  framebufferTexture2D(target, attachment, textarget, texture, level) {
    this._checkArgs('framebufferTexture2D', 5, arguments.length);
    target >>>= 0; attachment >>>= 0; textarget >>>= 0; level |= 0;
    if (!this._check(texture, WebGLTexture, 'framebufferTexture2D', 4, true, GL.INVALID_OPERATION)) return;
    if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0) return this._error(GL.INVALID_ENUM, 'framebufferTexture2D', 'invalid attachment');
    const framebuffer = this._framebuffer;
    if (!framebuffer) return this._error(GL.INVALID_OPERATION, 'framebufferTexture2D', 'no framebuffer bound');
    if (level !== 0) return this._glError(GL.INVALID_VALUE, 'glFramebufferTexture2D', 'Mipmap level must be 0 when attaching a texture.');
    // Detaching (a null texture) ignores textarget; a texture never bound has no target to attach as.
    if (texture && !texture._target) return this._glError(GL.INVALID_OPERATION, 'glFramebufferTexture2D', 'No Texture is bound to the specified target.');
    if (texture && textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return this._glError(GL.INVALID_ENUM, 'glFramebufferTexture2D', 'Invalid or unsupported texture target.');
    texture = texture || null;
    if (texture && texture._target && (texture._target === GL.TEXTURE_2D) !== (textarget === GL.TEXTURE_2D)) {
      return this._glError(GL.INVALID_OPERATION, 'glFramebufferTexture2D', 'Textarget must match the texture target type.');
    }
    const name = texture ? this._textureName(texture, 0) : 0;
    for (const point of attachment === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [attachment]) {
      rawGL.framebufferTexture2D(GL.FRAMEBUFFER, point, texture ? textarget : GL.TEXTURE_2D, name, 0);
    }
    this._recordAttachment(framebuffer, attachment, texture ? { object: texture, textarget: textarget, level: 0 } : null);
  }
  framebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer) {
    this._checkArgs('framebufferRenderbuffer', 4, arguments.length);
    target >>>= 0; attachment >>>= 0; renderbuffertarget >>>= 0;
    if (!this._check(renderbuffer, WebGLRenderbuffer, 'framebufferRenderbuffer', 4, true, GL.INVALID_OPERATION)) return;
    if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0 || renderbuffertarget !== GL.RENDERBUFFER) {
      return this._error(GL.INVALID_ENUM, 'framebufferRenderbuffer', 'invalid target');
    }
    const framebuffer = this._framebuffer;
    if (!framebuffer) return this._error(GL.INVALID_OPERATION, 'framebufferRenderbuffer', 'no framebuffer bound');
    renderbuffer = renderbuffer || null;
    let points = [attachment];
    if (attachment === GL.DEPTH_STENCIL_ATTACHMENT) {
      points = renderbuffer && renderbuffer._glFormat === GL.DEPTH_COMPONENT16 ? [GL.DEPTH_ATTACHMENT] : [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT];
      if (points.length === 1) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.STENCIL_ATTACHMENT, GL.RENDERBUFFER, 0);
    }
    for (const point of points) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, point, GL.RENDERBUFFER, glName(renderbuffer));
    this._recordAttachment(framebuffer, attachment, renderbuffer ? { object: renderbuffer, textarget: 0, level: 0 } : null);
  }
  _recordAttachment(framebuffer, point, attachment) {
    if (attachment) framebuffer._attachments.set(point, attachment);
    else framebuffer._attachments.delete(point);
    // The combined point and the separate depth/stencil points share GL's points.
    if (point === GL.DEPTH_STENCIL_ATTACHMENT) {
      framebuffer._attachments.delete(GL.DEPTH_ATTACHMENT);
      framebuffer._attachments.delete(GL.STENCIL_ATTACHMENT);
    } else if (point === GL.DEPTH_ATTACHMENT || point === GL.STENCIL_ATTACHMENT) {
      const both = framebuffer._attachments.get(GL.DEPTH_STENCIL_ATTACHMENT);
      if (both) {
        framebuffer._attachments.delete(GL.DEPTH_STENCIL_ATTACHMENT);
        const other = point === GL.DEPTH_ATTACHMENT ? GL.STENCIL_ATTACHMENT : GL.DEPTH_ATTACHMENT;
        framebuffer._attachments.set(other, both);
      }
    }
  }
  // Reading from a framebuffer object that is not complete is
  // INVALID_FRAMEBUFFER_OPERATION of the call `fn` (recorded here; true
  // when so).
  _framebufferIncomplete(fn) {
    const status = this._framebuffer ? this.checkFramebufferStatus(GL.FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
    if (status === GL.FRAMEBUFFER_COMPLETE) return false;
    this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
    return true;
  }
  // The same for the framebuffer reads come from (one binding here).
  _readFramebufferIncomplete(fn) { return this._framebufferIncomplete(fn); }
  _readsDrawingBuffer() { return !this._framebuffer; }
  checkFramebufferStatus(target) {
    this._checkArgs('checkFramebufferStatus', 1, arguments.length);
    if ((target >>> 0) !== GL.FRAMEBUFFER) { this._error(GL.INVALID_ENUM, 'checkFramebufferStatus', 'invalid target'); return 0; }
    const framebuffer = this._framebuffer;
    if (!framebuffer) return GL.FRAMEBUFFER_COMPLETE;
    // WebGL's own rules on the depth and stencil points.
    const a = framebuffer._attachments;
    if (!a.size) return GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT;
    const both = a.get(GL.DEPTH_STENCIL_ATTACHMENT);
    if (both && (a.has(GL.DEPTH_ATTACHMENT) || a.has(GL.STENCIL_ATTACHMENT))) return GL.FRAMEBUFFER_UNSUPPORTED;
    const formatAt = function (point) {
      const at = a.get(point);
      if (!at || !(at.object instanceof WebGLRenderbuffer)) return 0;
      return at.object._format;
    };
    if (formatAt(GL.DEPTH_ATTACHMENT) && formatAt(GL.DEPTH_ATTACHMENT) !== GL.DEPTH_COMPONENT16 ||
        formatAt(GL.STENCIL_ATTACHMENT) && formatAt(GL.STENCIL_ATTACHMENT) !== GL.STENCIL_INDEX8 ||
        both && both.object instanceof WebGLRenderbuffer && both.object._format !== GL.DEPTH_STENCIL) {
      return GL.FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
    }
    return rawGL.checkFramebufferStatus(GL.FRAMEBUFFER);
  }
  getFramebufferAttachmentParameter(target, attachment, pname) {
    this._checkArgs('getFramebufferAttachmentParameter', 3, arguments.length);
    target >>>= 0; attachment >>>= 0; pname >>>= 0;
    if (target !== GL.FRAMEBUFFER) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid target'); return null; }
    if (VALID.attachment.indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
    const framebuffer = this._framebuffer;
    if (!framebuffer) { this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'no framebuffer bound'); return null; }
    const at = framebuffer._attachments.get(attachment);
    if (!at) {
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
      this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
      return null;
    }
    const isTexture = at.object instanceof WebGLTexture;
    switch (pname) {
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
    }
    this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
    return null;
  }

  createRenderbuffer() {
    const name = this._freeRenderbuffers.length ? this._freeRenderbuffers.pop() : this._owned('renderbuffer', newGLName('renderbuffer'));
    return new WebGLRenderbuffer(CONTEXT_TOKEN, this, name);
  }
  bindRenderbuffer(target, renderbuffer) {
    this._checkArgs('bindRenderbuffer', 2, arguments.length);
    if (!this._bindable(renderbuffer, WebGLRenderbuffer, 'bindRenderbuffer', 2)) return;
    if ((target >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'bindRenderbuffer', 'invalid target');
    renderbuffer = renderbuffer || null;
    if (renderbuffer) renderbuffer._bound = true;
    this._renderbuffer = renderbuffer;
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(renderbuffer));
  }
  isRenderbuffer(renderbuffer) {
    return this._isLive(renderbuffer, WebGLRenderbuffer, 'isRenderbuffer') && renderbuffer._bound && rawGL.isRenderbuffer(renderbuffer._name);
  }
  deleteRenderbuffer(renderbuffer) {
    if (!this._startDelete(renderbuffer, WebGLRenderbuffer, 'deleteRenderbuffer')) return;
    this._detachEverywhere(renderbuffer);
    if (this._renderbuffer === renderbuffer) this._renderbuffer = null;
    if (renderbuffer._bound) {
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, renderbuffer._name);
      rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, 0, 0);
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
    }
    if (!this._attachedAnywhere(renderbuffer)) this._freeRenderbuffers.push(renderbuffer._name);
  }
  renderbufferStorage(target, internalformat, width, height) {
    this._checkArgs('renderbufferStorage', 4, arguments.length);
    target >>>= 0; internalformat >>>= 0; width |= 0; height |= 0;
    if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'renderbufferStorage', 'invalid target');
    const formats = [GL.RGBA4, GL.RGB565, GL.RGB5_A1, GL.DEPTH_COMPONENT16, GL.STENCIL_INDEX8, GL.DEPTH_STENCIL];
    if (formats.indexOf(internalformat) < 0 && !(internalformat === EXT.SRGB8_ALPHA8_EXT && this._extensionEnabled('EXT_sRGB'))) {
      return this._error(GL.INVALID_ENUM, 'renderbufferStorage', 'invalid internalformat');
    }
    const renderbuffer = this._renderbuffer;
    if (!renderbuffer) return this._error(GL.INVALID_OPERATION, 'renderbufferStorage', 'no bound renderbuffer');
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'renderbufferStorage', 'size < 0');
    if (width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
      return this._glError(GL.INVALID_VALUE, 'renderbufferStorage', 'Desired resource size is greater than max renderbuffer size.');
    }
    let glFormat = internalformat;
    if (internalformat === GL.DEPTH_STENCIL) {
      this._probeExtensions();
      glFormat = this._packedDepthStencil ? EXT.DEPTH24_STENCIL8_OES : GL.DEPTH_COMPONENT16;
      if (!this._packedDepthStencil) warnOnce('DEPTH_STENCIL renderbuffers have no stencil here: the GL lacks packed depth-stencil');
    }
    rawGL.renderbufferStorage(GL.RENDERBUFFER, glFormat, width, height);
    this._storedRenderbuffer(renderbuffer, width, height, internalformat, glFormat);
  }
  // What a renderbuffer's storage is, as the script asked for it and as GL has it.
  _storedRenderbuffer(renderbuffer, width, height, format, glFormat) {
    renderbuffer._width = width;
    renderbuffer._height = height;
    renderbuffer._format = format;
    renderbuffer._glFormat = glFormat;
  }
  // The renderbuffer a query of target asks about, or null after the error.
  _queriedRenderbuffer(target) {
    if ((target >>> 0) !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM, 'getRenderbufferParameter', 'invalid target'); return null; }
    if (!this._renderbuffer) this._error(GL.INVALID_OPERATION, 'getRenderbufferParameter', 'no renderbuffer bound');
    return this._renderbuffer;
  }
  getRenderbufferParameter(target, pname) {
    this._checkArgs('getRenderbufferParameter', 2, arguments.length);
    pname >>>= 0;
    const rb = this._queriedRenderbuffer(target);
    if (!rb) return null;
    const sizes = {};
    sizes[GL.RGBA4] = [4, 4, 4, 4, 0, 0];
    sizes[GL.RGB565] = [5, 6, 5, 0, 0, 0];
    sizes[GL.RGB5_A1] = [5, 5, 5, 1, 0, 0];
    sizes[GL.DEPTH_COMPONENT16] = [0, 0, 0, 0, 16, 0];
    sizes[GL.STENCIL_INDEX8] = [0, 0, 0, 0, 0, 8];
    sizes[GL.DEPTH_STENCIL] = rb._glFormat === EXT.DEPTH24_STENCIL8_OES ? [0, 0, 0, 0, 24, 8] : [0, 0, 0, 0, 16, 0];
    sizes[EXT.SRGB8_ALPHA8_EXT] = [8, 8, 8, 8, 0, 0];
    const s = rb._width && rb._height ? sizes[rb._format] : [0, 0, 0, 0, 0, 0];
    switch (pname) {
      case GL.RENDERBUFFER_WIDTH: return rb._width;
      case GL.RENDERBUFFER_HEIGHT: return rb._height;
      case GL.RENDERBUFFER_INTERNAL_FORMAT: return rb._format;
      case GL.RENDERBUFFER_RED_SIZE: return s[0];
      case GL.RENDERBUFFER_GREEN_SIZE: return s[1];
      case GL.RENDERBUFFER_BLUE_SIZE: return s[2];
      case GL.RENDERBUFFER_ALPHA_SIZE: return s[3];
      case GL.RENDERBUFFER_DEPTH_SIZE: return s[4];
      case GL.RENDERBUFFER_STENCIL_SIZE: return s[5];
    }
    this._error(GL.INVALID_ENUM, 'getRenderbufferParameter', 'invalid parameter name');
    return null;
  }

  // pixels outside it are left as they were, as WebGL asks.
  readPixels(x, y, width, height, format, type, pixels) {
    this._checkArgs('readPixels', 7, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
    if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
    if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
    if ([GL.ALPHA, GL.RGB, GL.RGBA].indexOf(format) < 0) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid format');
    // FLOAT is a readPixels type only with a float colour buffer extension.
    const floatRead = this._extensionEnabled('OES_texture_float') || this._extensionEnabled('WEBGL_color_buffer_float');
    if ([GL.UNSIGNED_BYTE, GL.UNSIGNED_SHORT_5_6_5, GL.UNSIGNED_SHORT_4_4_4_4, GL.UNSIGNED_SHORT_5_5_5_1].indexOf(type) < 0 &&
        !(type === GL.FLOAT && floatRead)) {
      return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid type');
    }
    if (format !== GL.RGBA || type !== GL.UNSIGNED_BYTE) return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Invalid format and type combination.');
    if (!(pixels instanceof Uint8Array)) return this._error(GL.INVALID_OPERATION, 'readPixels', 'type UNSIGNED_BYTE but ArrayBufferView not Uint8Array or Uint8ClampedArray');
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'readPixels', 'invalid dimensions');
    const needed = imageByteSize(width, height, 4, this._packAlignment);
    if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'readPixels', 'buffer is not large enough for dimensions');
    if (this._readFramebufferIncomplete('glReadPixelsRobustANGLE')) return;
    if (width === 0 || height === 0) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    const size = this._readFramebufferSize();
    const x0 = Math.max(x, 0), y0 = Math.max(y, 0);
    const x1 = Math.min(x + width, size[0]), y1 = Math.min(y + height, size[1]);
    if (x1 <= x0 || y1 <= y0) return;
    if (typeof rawGL.readPixels !== 'function') {
      warnOnce('readPixels is missing from _gl; the pixels read as zero');
      new Uint8Array(pixels.buffer, pixels.byteOffset, needed).fill(0);
      return;
    }
    const stride = imageByteSize(width, 2, 4, this._packAlignment) - imageByteSize(width, 1, 4, this._packAlignment);
    const bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, needed);
    // A drawing buffer without alpha has none to read: it reads as opaque.
    const opaque = !this._attributes.alpha && this._readsDrawingBuffer();
    if (x0 === x && y0 === y && x1 === x + width && y1 === y + height) {
      rawGL.readPixels(x, y, width, height, GL.RGBA, GL.UNSIGNED_BYTE, bytes);
      if (opaque) makeOpaque(bytes, 0, width, height, stride);
      return;
    }
    // Part of the rectangle is outside: read what is inside, row by row into place.
    const inside = new Uint8Array((x1 - x0) * (y1 - y0) * 4);
    rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
    rawGL.readPixels(x0, y0, x1 - x0, y1 - y0, GL.RGBA, GL.UNSIGNED_BYTE, inside);
    rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
    const rowBytes = (x1 - x0) * 4;
    for (let row = 0; row < y1 - y0; row++) {
      bytes.set(inside.subarray(row * rowBytes, (row + 1) * rowBytes), (y0 - y + row) * stride + (x0 - x) * 4);
    }
    if (opaque) makeOpaque(bytes, (y0 - y) * stride + (x0 - x) * 4, x1 - x0, y1 - y0, stride);
  }
  // Width and height of the framebuffer that reads come from.
  _readFramebufferSize() {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return [this.drawingBufferWidth, this.drawingBufferHeight];
    const color = framebuffer._attachments.get(GL.COLOR_ATTACHMENT0);
    if (color && color.object instanceof WebGLTexture) {
      const level = this._level(color.object, color.textarget, color.level);
      return level ? [level.width, level.height] : [0, 0];
    }
    if (color && color.object instanceof WebGLRenderbuffer) return [color.object._width, color.object._height];
    return [0, 0];
  }
});

export { incompleteReason };
