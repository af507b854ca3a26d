// ---------------------------------------------------------------------------
// The WebGL 2 context's framebuffers and renderbuffers (read and draw
// bindings, layers, multisampling) and reading pixels from them.

import { rawGL } from '../core/raw.js';
import { notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { GL } from './constants.js';
import { WebGLTexture, WebGLRenderbuffer, WebGLFramebuffer } from './objects.js';
import { isCubeFace, arrayTypeMismatch } from './pixels.js';
import { glName, VALID, glEnum, defineMethods } from './context.js';
import { newGLName, resetFramebufferES3, drawingBufferTouched } from './canvases.js';
import { GL2 } from './constants2.js';
import { FORMATS2, RENDERBUFFER_ONLY_FORMATS2, formatComponents2, bytesPerPixel2, typedArrayFor2,
  typedArrayMatches2 } from './formats2.js';
import { WEBGL1, viewRange, WebGL2RenderingContext } from './context2.js';
import { incompleteReason } from './framebuffers.js';

defineMethods(WebGL2RenderingContext, class {
  // ----- framebuffers: read and draw bindings, layers, several colour
  // attachments, blits

  _attachmentValid(attachment) {
    if (VALID.attachment.indexOf(attachment) >= 0) return true;
    return attachment > GL.COLOR_ATTACHMENT0 && attachment < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS);
  }
  bindFramebuffer(target, framebuffer) {
    this._checkArgs('bindFramebuffer', 2, arguments.length);
    if (!this._bindable(framebuffer, WebGLFramebuffer, 'bindFramebuffer', 2)) return;
    target >>>= 0;
    if (target !== GL.FRAMEBUFFER && target !== GL2.DRAW_FRAMEBUFFER && target !== GL2.READ_FRAMEBUFFER) return this._error(GL.INVALID_ENUM, 'bindFramebuffer', 'invalid target');
    framebuffer = framebuffer || null;
    if (framebuffer) framebuffer._bound = true;
    if (target !== GL2.READ_FRAMEBUFFER) {
      this._framebuffer = framebuffer;
      rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
    }
    if (target !== GL2.DRAW_FRAMEBUFFER) {
      this._readFramebuffer = framebuffer;
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    }
  }
  deleteFramebuffer(framebuffer) {
    const live = framebuffer instanceof WebGLFramebuffer && framebuffer._context === this && !framebuffer._deleted;
    const wasRead = live && this._readFramebuffer === framebuffer;
    // Its name is used again: its draw and read buffers go back to GL's defaults.
    if (live && framebuffer._bound) {
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer._name);
      resetFramebufferES3();
      this._restoreFramebufferBinding();
    }
    WEBGL1.deleteFramebuffer.call(this, framebuffer);
    if (wasRead && framebuffer._deleted) {
      this._readFramebuffer = null;
      rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    }
  }
  // The framebuffer a target names, and GL's target for it.
  _targetFramebuffer(target) {
    target >>>= 0;
    if (target === GL.FRAMEBUFFER || target === GL2.DRAW_FRAMEBUFFER) return [GL2.DRAW_FRAMEBUFFER, this._framebuffer];
    if (target === GL2.READ_FRAMEBUFFER) return [GL2.READ_FRAMEBUFFER, this._readFramebuffer];
    return [0, null];
  }
  framebufferTexture2D(target, attachment, textarget, texture, level) {
    this._checkArgs('framebufferTexture2D', 5, arguments.length);
    this._attach('framebufferTexture2D', target, attachment, texture, function (glTarget, point, name) {
      rawGL.framebufferTexture2D(glTarget, point, texture ? textarget >>> 0 : GL.TEXTURE_2D, name, level | 0);
    }, function (t) {
      textarget >>>= 0;
      if (textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return [GL.INVALID_ENUM, 'Invalid or unsupported texture target.', true];
      if (t._target !== (textarget === GL.TEXTURE_2D ? GL.TEXTURE_2D : GL.TEXTURE_CUBE_MAP)) return [GL.INVALID_OPERATION, 'Textarget must match the texture target type.', true];
      if ((level | 0) < 0) return [GL.INVALID_VALUE, 'Level of detail outside of range.', true];
      return null;
    }, { textarget: textarget >>> 0, level: level | 0, layer: 0 });
  }
  framebufferTextureLayer(target, attachment, texture, level, layer) {
    this._checkArgs('framebufferTextureLayer', 5, arguments.length);
    this._attach('framebufferTextureLayer', target, attachment, texture, function (glTarget, point, name) {
      rawGL.framebufferTextureLayer(glTarget, point, name, level | 0, layer | 0);
    }, function (t) {
      if (t._target !== GL2.TEXTURE_3D && t._target !== GL2.TEXTURE_2D_ARRAY) return [GL.INVALID_OPERATION, 'invalid texture type'];
      if ((layer | 0) < 0) return [GL.INVALID_VALUE, 'layer out of range'];
      if ((level | 0) < 0) return [GL.INVALID_VALUE, 'Level of detail outside of range.', true];
      return null;
    }, { textarget: 0, level: level | 0, layer: layer | 0 }, 3);
  }
  framebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer) {
    this._checkArgs('framebufferRenderbuffer', 4, arguments.length);
    if (!this._check(renderbuffer, WebGLRenderbuffer, 'framebufferRenderbuffer', 4, true, GL.INVALID_OPERATION)) return;
    if ((renderbuffertarget >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'framebufferRenderbuffer', 'invalid target');
    this._attach('framebufferRenderbuffer', target, attachment, renderbuffer, function (glTarget, point, name) {
      rawGL.framebufferRenderbuffer(glTarget, point, GL.RENDERBUFFER, name);
    }, null, { textarget: 0, level: 0, layer: 0 });
  }
  // The shared part of the attach calls. attach(glTarget, point, name)
  // makes the GL call; check(texture) answers null, or the error for a
  // texture: [code, reason, whether Chromium finds it in its GPU process].
  _attach(method, target, attachment, object, attach, check, where, objectParameter) {
    attachment >>>= 0;
    const isRenderbuffer = method === 'framebufferRenderbuffer';
    if (!isRenderbuffer && !this._check(object, WebGLTexture, method, objectParameter || 4, true, GL.INVALID_OPERATION)) return;
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) return this._error(GL.INVALID_ENUM, method, 'invalid target');
    if (!this._attachmentValid(attachment)) return this._error(GL.INVALID_ENUM, method, 'invalid attachment');
    const framebuffer = bound[1];
    if (!framebuffer) return this._error(GL.INVALID_OPERATION, method, 'no framebuffer bound');
    object = object || null;
    if (object && !isRenderbuffer) {
      if (!object._target) return this._glError(GL.INVALID_OPERATION, method, 'No Texture is bound to the specified target.');
      const error = check(object);
      if (error && error[2]) return this._glError(error[0], method, error[1]);
      if (error) return this._error(error[0], method, error[1]);
    }
    const name = object ? (isRenderbuffer ? object._name : this._textureName(object, 0)) : 0;
    const points = attachment === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [attachment];
    for (const point of points) attach(bound[0], point, name);
    this._recordAttachment(framebuffer, attachment, object ? Object.assign({ object: object }, where) : null);
  }
  checkFramebufferStatus(target) {
    this._checkArgs('checkFramebufferStatus', 1, arguments.length);
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) { this._error(GL.INVALID_ENUM, 'checkFramebufferStatus', 'invalid target'); return 0; }
    const framebuffer = bound[1];
    if (!framebuffer) return GL.FRAMEBUFFER_COMPLETE;
    const a = framebuffer._attachments;
    if (!a.size) return GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT;
    const both = a.get(GL.DEPTH_STENCIL_ATTACHMENT);
    const depth = a.get(GL.DEPTH_ATTACHMENT), stencil = a.get(GL.STENCIL_ATTACHMENT);
    // Separate depth and stencil images must be one image (WebGL 2).
    if (!both && depth && stencil && depth.object !== stencil.object) return GL.FRAMEBUFFER_UNSUPPORTED;
    return rawGL.checkFramebufferStatus(bound[0]);
  }
  _framebufferIncomplete(fn) {
    const status = this._framebuffer ? this.checkFramebufferStatus(GL2.DRAW_FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
    if (status === GL.FRAMEBUFFER_COMPLETE) return false;
    this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
    return true;
  }
  _readFramebufferIncomplete(fn) {
    const status = this._readFramebuffer ? this.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
    if (status === GL.FRAMEBUFFER_COMPLETE) return false;
    this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
    return true;
  }
  getFramebufferAttachmentParameter(target, attachment, pname) {
    this._checkArgs('getFramebufferAttachmentParameter', 3, arguments.length);
    attachment >>>= 0; pname >>>= 0;
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid target'); return null; }
    const framebuffer = bound[1];
    if (!framebuffer) {
      // The default framebuffer's own points.
      if ([GL.BACK, GL2.DEPTH, GL2.STENCIL].indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL2.FRAMEBUFFER_DEFAULT;
      const bits = this._colorBits();
      switch (pname) {
        case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: return attachment === GL.BACK ? bits[0] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE: return attachment === GL.BACK ? bits[1] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: return attachment === GL.BACK ? bits[2] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE: return attachment === GL.BACK ? bits[3] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: return attachment === GL2.DEPTH ? bits[4] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: return attachment === GL2.STENCIL ? bits[5] : 0;
        case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: return GL2.UNSIGNED_NORMALIZED;
        case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: return GL.LINEAR;
      }
      this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
      return null;
    }
    if (!this._attachmentValid(attachment)) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
    const at = framebuffer._attachments.get(attachment);
    if (!at) {
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME) return null;
      this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'invalid parameter name');
      return null;
    }
    const isTexture = at.object instanceof WebGLTexture;
    switch (pname) {
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
      case GL2.FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER: if (isTexture) return at.layer || 0; break;
      case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE:
      case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE:
      case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: {
        const bits = this._attachmentBits(at);
        return bits[pname - GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE];
      }
      case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: {
        if (attachment === GL.DEPTH_STENCIL_ATTACHMENT) {
          this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'component type can not be queried for DEPTH_STENCIL_ATTACHMENT');
          return null;
        }
        const entry = this._attachmentFormat(at);
        if (!entry) return GL.NONE;
        return { n: GL2.UNSIGNED_NORMALIZED, f: GL.FLOAT, u: GL.UNSIGNED_INT, i: GL.INT, d: entry.name.indexOf('32F') >= 0 ? GL.FLOAT : GL2.UNSIGNED_NORMALIZED }[entry.kind];
      }
      case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: {
        const entry = this._attachmentFormat(at);
        return entry && /^SRGB/.test(entry.name) ? GL2.SRGB : GL.LINEAR;
      }
    }
    this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
    return null;
  }
  _attachmentFormat(at) {
    if (at.object instanceof WebGLRenderbuffer) return FORMATS2.get(at.object._format) || RENDERBUFFER_ONLY_FORMATS2.get(at.object._format) || null;
    const level = this._level(at.object, at.textarget || at.object._target, at.level);
    return level && level.internalformat !== undefined ? FORMATS2.get(level.internalformat) : null;
  }
  _attachmentBits(at) {
    const entry = this._attachmentFormat(at);
    return entry ? entry.bits : [0, 0, 0, 0, 0, 0];
  }
  _colorBits() {
    const framebuffer = this._framebuffer;
    if (!framebuffer) return WEBGL1._colorBits.call(this);
    const bits = [0, 0, 0, 0, 0, 0];
    const a = framebuffer._attachments;
    const color = a.get(GL.COLOR_ATTACHMENT0);
    if (color) { const b = this._attachmentBits(color); for (let i = 0; i < 4; i++) bits[i] = b[i]; }
    for (const point of [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT, GL.DEPTH_STENCIL_ATTACHMENT]) {
      const at = a.get(point);
      if (!at) continue;
      const b = this._attachmentBits(at);
      if (point !== GL.STENCIL_ATTACHMENT) bits[4] = Math.max(bits[4], b[4]);
      if (point !== GL.DEPTH_ATTACHMENT) bits[5] = Math.max(bits[5], b[5]);
    }
    return bits;
  }
  _readsDrawingBuffer() { return !this._readFramebuffer; }
  _readFramebufferSize() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return [this.drawingBufferWidth, this.drawingBufferHeight];
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const color = framebuffer._attachments.get(point);
    if (color && color.object instanceof WebGLTexture) {
      const level = this._level(color.object, color.textarget || color.object._target, color.level);
      return level ? [level.width, level.height] : [0, 0];
    }
    if (color && color.object instanceof WebGLRenderbuffer) return [color.object._width, color.object._height];
    return [0, 0];
  }
  blitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter) {
    this._checkArgs('blitFramebuffer', 10, arguments.length);
    mask >>>= 0; filter >>>= 0;
    if (filter !== GL.NEAREST && filter !== GL.LINEAR) return this._glError(GL.INVALID_ENUM, 'glBlitFramebuffer', 'Invalid blit filter.');
    if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._glError(GL.INVALID_VALUE, 'glBlitFramebuffer', 'Invalid blit mask.');
    if (mask & (GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT) && filter !== GL.NEAREST) return this._glError(GL.INVALID_OPERATION, 'glBlitFramebuffer', 'Only nearest filtering can be used when blitting buffers other than the color buffer.');
    if (this._framebufferIncomplete('blitFramebuffer') || this._readFramebufferIncomplete('blitFramebuffer')) return;
    const source = mask & GL.COLOR_BUFFER_BIT && !this._framebuffer ? this._multisampledReadColour() : null;
    if (source) {
      // A multisampled image is resolved only into a buffer of its own format;
      // the drawing buffer's is RGB8 without alpha and RGBA8 with it, whatever
      // the surface behind it has (RGBA8).
      if (source._glFormat !== (this._attributes.alpha ? GL2.RGBA8 : GL2.RGB8)) {
        return this._glError(GL.INVALID_OPERATION, 'blitFramebuffer', 'Attempt to resolve a multisampled framebuffer into one of another format.');
      }
      if (source._glFormat !== GL2.RGBA8) {
        if (this._presented) drawingBufferTouched(this);
        this._blitThroughResolve(source, [srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0], mask, filter);
        return;
      }
    }
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    rawGL.blitFramebuffer(srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0, mask, filter);
  }
  // The read framebuffer's colour renderbuffer when it is multisampled.
  _multisampledReadColour() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return null;
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const colour = framebuffer._attachments.get(point);
    return colour && colour.object instanceof WebGLRenderbuffer && colour.object._samples > 0 ? colour.object : null;
  }
  // GL resolves only between equal formats, and the surface is RGBA8: the
  // colour is resolved into a single-sample renderbuffer of the source's
  // format and size first, then copied to the drawing buffer with the
  // rectangles asked for; depth and stencil go directly.
  _blitThroughResolve(source, rect, mask, filter) {
    if (!this._resolveTarget) {
      this._resolveTarget = { framebuffer: this._owned('framebuffer', newGLName('framebuffer')),
        renderbuffer: this._owned('renderbuffer', newGLName('renderbuffer')), format: 0, width: 0, height: 0 };
    }
    const target = this._resolveTarget;
    rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, target.framebuffer);
    if (target.format !== source._glFormat || target.width !== source._width || target.height !== source._height) {
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, target.renderbuffer);
      rawGL.renderbufferStorage(GL.RENDERBUFFER, source._glFormat, source._width, source._height);
      rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
      rawGL.framebufferRenderbuffer(GL2.DRAW_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.RENDERBUFFER, target.renderbuffer);
      target.format = source._glFormat; target.width = source._width; target.height = source._height;
    }
    rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[0], rect[1], rect[2], rect[3], GL.COLOR_BUFFER_BIT, GL.NEAREST);
    rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, target.framebuffer);
    rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], GL.COLOR_BUFFER_BIT, filter);
    rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
    const rest = mask & ~GL.COLOR_BUFFER_BIT;
    if (rest) rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], rest, filter);
  }
  drawBuffers(buffers) {
    this._checkArgs('drawBuffers', 1, arguments.length);
    const length = this._listLength(buffers, 'drawBuffers');
    const list = [];
    for (let i = 0; i < length; i++) list.push(Number(buffers[i]) >>> 0);
    if (list.length > this._limit(GL2.MAX_DRAW_BUFFERS)) return this._error(GL.INVALID_VALUE, 'drawBuffers', 'more than max draw buffers');
    const framebuffer = this._framebuffer;
    if (!framebuffer) {
      if (list.length !== 1) return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'the number of buffers is not 1');
      if (list[0] !== GL.BACK && list[0] !== GL.NONE) return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'BACK or NONE');
      this._defaultDrawBuffers = list;
      rawGL.drawBuffers([this._onDrawingBuffer(list[0])]);
      return;
    }
    for (let i = 0; i < list.length; i++) {
      if (list[i] !== GL.NONE && list[i] !== GL.COLOR_ATTACHMENT0 + i) {
        if (list[i] === GL.BACK || list[i] >= GL.COLOR_ATTACHMENT0 && list[i] < GL.COLOR_ATTACHMENT0 + 16) {
          return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'COLOR_ATTACHMENTi_EXT or NONE');
        }
        return this._error(GL.INVALID_ENUM, 'drawBuffers', 'invalid buffer');
      }
    }
    framebuffer._drawBuffers = list;
    rawGL.drawBuffers(list);
  }
  readBuffer(src) {
    this._checkArgs('readBuffer', 1, arguments.length);
    src >>>= 0;
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) {
      if (src !== GL.BACK && src !== GL.NONE) {
        return this._error(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + 16 ? GL.INVALID_OPERATION : GL.INVALID_ENUM, 'readBuffer', 'invalid read buffer');
      }
      this._defaultReadBuffer = src;
      rawGL.readBuffer(this._onDrawingBuffer(src));
      return;
    }
    if (src !== GL.NONE && !(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS))) {
      return this._error(src === GL.BACK ? GL.INVALID_OPERATION : GL.INVALID_ENUM, 'readBuffer', 'invalid read buffer');
    }
    framebuffer._readBuffer = src;
    rawGL.readBuffer(src);
  }
  invalidateFramebuffer(target, attachments) {
    this._checkArgs('invalidateFramebuffer', 2, arguments.length);
    this._invalidate('invalidateFramebuffer', target, attachments, null);
  }
  invalidateSubFramebuffer(target, attachments, x, y, width, height) {
    this._checkArgs('invalidateSubFramebuffer', 6, arguments.length);
    this._invalidate('invalidateSubFramebuffer', target, attachments, [x | 0, y | 0, width | 0, height | 0]);
  }
  _invalidate(method, target, attachments, rect) {
    const length = this._listLength(attachments, method);
    const bound = this._targetFramebuffer(target);
    if (!bound[0]) return this._error(GL.INVALID_ENUM, method, 'invalid target');
    if (rect && rect[2] < 0) return this._clientError(GL.INVALID_VALUE, method, 'width < 0');
    if (rect && rect[3] < 0) return this._clientError(GL.INVALID_VALUE, method, 'height < 0');
    const list = [];
    for (let i = 0; i < length; i++) {
      const a = Number(attachments[i]) >>> 0;
      const valid = bound[1] ? this._attachmentValid(a) : a === GL2.COLOR || a === GL2.DEPTH || a === GL2.STENCIL;
      if (!valid) return this._error(GL.INVALID_ENUM, method, 'invalid attachment');
      list.push(a);
    }
    // The contents stay: nothing here relies on them going.
  }
  // Clears of one draw buffer.
  _clearBuffer(method, buffer, drawbuffer, values, srcOffset, kind) {
    buffer >>>= 0; drawbuffer |= 0;
    const length = this._listLength(values, method);
    srcOffset >>>= 0;
    const needed = buffer === GL2.COLOR ? 4 : 1;
    const named = { [GL2.COLOR]: 'GL_COLOR_EXT', [GL2.DEPTH]: 'GL_DEPTH_EXT', [GL2.STENCIL]: 'GL_STENCIL_EXT' }[buffer] || glEnum(buffer);
    if (buffer !== GL2.COLOR && buffer !== GL2.DEPTH && buffer !== GL2.STENCIL ||
        kind === 'f' && buffer === GL2.STENCIL || kind !== 'f' && buffer === GL2.DEPTH || kind === 'u' && buffer !== GL2.COLOR) {
      return this._clientError(GL.INVALID_ENUM, method, 'buffer was ' + named);
    }
    if (length - srcOffset < needed || srcOffset > length) return this._error(GL.INVALID_VALUE, method, 'invalid array size / srcOffset');
    if (buffer !== GL2.COLOR && drawbuffer !== 0) return this._glError(GL.INVALID_VALUE, method, 'Draw buffer must be zero when using depth or stencil.');
    if (drawbuffer < 0 || drawbuffer >= this._limit(GL2.MAX_DRAW_BUFFERS)) return this._glError(GL.INVALID_VALUE, method, 'Index must be less than MAX_DRAW_BUFFERS.');
    if (this._framebufferIncomplete(method)) return;
    const part = Array.prototype.slice.call(values, srcOffset, srcOffset + needed);
    const data = kind === 'f' ? new Float32Array(part) : kind === 'i' ? new Int32Array(part) : new Uint32Array(part);
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    if (kind === 'f') rawGL.clearBufferfv(buffer, drawbuffer, data);
    else if (kind === 'i') rawGL.clearBufferiv(buffer, drawbuffer, data);
    else rawGL.clearBufferuiv(buffer, drawbuffer, data);
  }
  clearBufferfv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferfv', 3, arguments.length); this._clearBuffer('clearBufferfv', buffer, drawbuffer, values, srcOffset, 'f'); }
  clearBufferiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferiv', 3, arguments.length); this._clearBuffer('clearBufferiv', buffer, drawbuffer, values, srcOffset, 'i'); }
  clearBufferuiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferuiv', 3, arguments.length); this._clearBuffer('clearBufferuiv', buffer, drawbuffer, values, srcOffset, 'u'); }
  clearBufferfi(buffer, drawbuffer, depth, stencil) {
    this._checkArgs('clearBufferfi', 4, arguments.length);
    if ((buffer >>> 0) !== GL2.DEPTH_STENCIL) return this._glError(GL.INVALID_ENUM, 'clearBufferfi', `Enum ${glEnum(buffer)} is currently not supported.`);
    if ((drawbuffer | 0) !== 0) return this._glError(GL.INVALID_VALUE, 'clearBufferfi', 'Draw buffer must be zero when using depth or stencil.');
    if (this._framebufferIncomplete('clearBufferfi')) return;
    if (!this._framebuffer && this._presented) drawingBufferTouched(this);
    rawGL.clearBufferfi(GL2.DEPTH_STENCIL, 0, +depth, stencil | 0);
  }

  // ----- renderbuffers: WebGL 2's formats, multisampling

  renderbufferStorage(target, internalformat, width, height) {
    this._checkArgs('renderbufferStorage', 4, arguments.length);
    this._renderbufferStorage('renderbufferStorage', target, 0, internalformat, width, height);
  }
  renderbufferStorageMultisample(target, samples, internalformat, width, height) {
    this._checkArgs('renderbufferStorageMultisample', 5, arguments.length);
    this._renderbufferStorage('renderbufferStorageMultisample', target, samples, internalformat, width, height);
  }
  // Why a format no renderbuffer of this context takes is refused.
  _unrenderableReason(internalformat) {
    const entry = FORMATS2.get(internalformat) || RENDERBUFFER_ONLY_FORMATS2.get(internalformat);
    if (entry && entry.renders === 'f') return 'EXT_color_buffer_float not enabled';
    if (entry && /_SNORM$/.test(entry.name)) return 'EXT_render_snorm not enabled';
    return 'invalid internalformat';
  }
  _renderbufferRenders(internalformat) {
    const entry = FORMATS2.get(internalformat) || RENDERBUFFER_ONLY_FORMATS2.get(internalformat);
    if (!entry || !entry.sized && internalformat !== GL.DEPTH_STENCIL && entry !== RENDERBUFFER_ONLY_FORMATS2.get(internalformat)) return false;
    if (entry.renders === 'c' || entry.renders === 'd') return true;
    return entry.renders === 'f' && this._extensionEnabled('EXT_color_buffer_float') ||
      entry.renders === 'f' && /16F/.test(entry.name) && this._extensionEnabled('EXT_color_buffer_half_float');
  }
  _renderbufferStorage(method, target, samples, internalformat, width, height) {
    target >>>= 0; samples |= 0; internalformat >>>= 0; width |= 0; height |= 0;
    if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, method, 'invalid target');
    if (!this._renderbufferRenders(internalformat)) return this._error(GL.INVALID_ENUM, method, this._unrenderableReason(internalformat));
    const renderbuffer = this._renderbuffer;
    if (!renderbuffer) return this._error(GL.INVALID_OPERATION, method, 'no bound renderbuffer');
    if (samples < 0) return this._error(GL.INVALID_VALUE, method, 'samples < 0');
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, method, 'size < 0');
    if (width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
      return this._glError(GL.INVALID_VALUE, method, 'Desired resource size is greater than max renderbuffer size.');
    }
    const entry = FORMATS2.get(internalformat);
    if (samples > 0 && entry && (entry.kind === 'u' || entry.kind === 'i')) return this._error(GL.INVALID_OPERATION, method, 'for integer formats, samples > 0');
    if (samples > this._limit(GL2.MAX_SAMPLES)) {
      return this._glError(GL.INVALID_OPERATION, method, 'Samples value is negative or greater than maximum supported value for the format.');
    }
    const glFormat = internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat;
    this._collectGLErrors();
    if (samples) rawGL.renderbufferStorageMultisample(GL.RENDERBUFFER, samples, glFormat, width, height);
    else rawGL.renderbufferStorage(GL.RENDERBUFFER, glFormat, width, height);
    const failed = this._glErrorsSince();
    if (failed) return this._glError(failed, method, failed === GL.OUT_OF_MEMORY ? 'Out of memory.' : 'Invalid renderbuffer storage.');
    this._storedRenderbuffer(renderbuffer, width, height, internalformat, glFormat);
    renderbuffer._samples = samples;
  }
  getRenderbufferParameter(target, pname) {
    this._checkArgs('getRenderbufferParameter', 2, arguments.length);
    pname >>>= 0;
    const rb = this._queriedRenderbuffer(target);
    if (!rb) return null;
    if (pname === GL2.RENDERBUFFER_SAMPLES) return rb._samples || 0;
    if (pname >= GL.RENDERBUFFER_RED_SIZE && pname <= GL.RENDERBUFFER_STENCIL_SIZE) {
      const entry = FORMATS2.get(rb._format) || RENDERBUFFER_ONLY_FORMATS2.get(rb._format);
      if (!entry || !rb._width || !rb._height) return 0;
      return entry.bits[[GL.RENDERBUFFER_RED_SIZE, GL.RENDERBUFFER_GREEN_SIZE, GL.RENDERBUFFER_BLUE_SIZE, GL.RENDERBUFFER_ALPHA_SIZE,
        GL.RENDERBUFFER_DEPTH_SIZE, GL.RENDERBUFFER_STENCIL_SIZE].indexOf(pname)];
    }
    return WEBGL1.getRenderbufferParameter.call(this, target, pname);
  }
  getInternalformatParameter(target, internalformat, pname) {
    this._checkArgs('getInternalformatParameter', 3, arguments.length);
    target >>>= 0; internalformat >>>= 0; pname >>>= 0;
    if (target !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid target'); return null; }
    if (pname !== GL2.SAMPLES) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid parameter name'); return null; }
    if (!this._renderbufferRenders(internalformat)) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid internalformat'); return null; }
    const entry = FORMATS2.get(internalformat);
    if (entry && (entry.kind === 'u' || entry.kind === 'i')) return new Int32Array(0);
    const samples = rawGL.getInternalformatParameter(GL.RENDERBUFFER, internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat, GL2.SAMPLES);
    return new Int32Array(Array.isArray(samples) ? samples : samples ? [samples] : []);
  }

  // ----- reading pixels: WebGL 2's format/type pairs, pack buffers

  readPixels(x, y, width, height, format, type, pixels, dstOffset) {
    this._checkArgs('readPixels', 7, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
    const packBuffer = this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER);
    const intoBuffer = typeof pixels === 'number';
    if (intoBuffer !== !!packBuffer) {
      if (!intoBuffer && (pixels === null || pixels === undefined)) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
      if (!intoBuffer && !ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
      return this._error(GL.INVALID_OPERATION, 'readPixels', intoBuffer ? 'no PIXEL_PACK buffer bound' : 'PIXEL_PACK buffer should not be bound');
    }
    let range = null;
    if (!intoBuffer) {
      if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
      if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
      const plain = format === GL.RGBA && type === GL.UNSIGNED_BYTE && !dstOffset && !this._packRowLength && !this._packSkipRows && !this._packSkipPixels;
      if (plain) return WEBGL1.readPixels.call(this, x, y, width, height, format, type, pixels);
    }
    if (!formatComponents2(format)) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid format');
    if (!typedArrayFor2(type)) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid type');
    if (!intoBuffer) {
      range = viewRange(pixels, dstOffset || 0, 0);
      if (!range) return this._error(GL.INVALID_VALUE, 'readPixels', 'destination offset out of range');
    } else if (pixels < 0) {
      return this._error(GL.INVALID_VALUE, 'readPixels', 'offset < 0');
    }
    if (this._readFramebufferIncomplete('glReadPixelsRobustANGLE')) return;
    const read = this._readFormat();
    const accepted = format === GL.RGBA && (type === GL.UNSIGNED_BYTE && read.kind === 'n' || type === GL.FLOAT && read.kind === 'f' ||
      type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
      format === GL.RGBA_INTEGER && (type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
      format === read.format && type === read.type;
    if (!accepted) return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Invalid format and type combination.');
    if (!intoBuffer && !typedArrayMatches2(type, pixels)) return this._error(GL.INVALID_OPERATION, 'readPixels', arrayTypeMismatch(type));
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'readPixels', 'invalid dimensions');
    const offset = intoBuffer ? Math.trunc(pixels) || 0 : 0;
    if (intoBuffer && offset % typedArrayFor2(type).BYTES_PER_ELEMENT) {
      return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Offset must be a multiple of the passed in datatype.');
    }
    if (!width || !height) return;
    const pixel = bytesPerPixel2(format, type);
    const stride = Math.ceil((this._packRowLength || width) * pixel / this._packAlignment) * this._packAlignment;
    const needed = (this._packSkipRows + height - 1) * stride + (this._packSkipPixels + width) * pixel;
    if (intoBuffer ? offset + needed > packBuffer._size : range.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'readPixels', 'buffer is not large enough for dimensions');
    // GL writes every pixel of the rectangle; those outside the framebuffer are left as they were.
    const size = this._readFramebufferSize();
    if (x < 0 || y < 0 || x + width > size[0] || y + height > size[1]) {
      warnOnce('readPixels of a rectangle beyond the framebuffer in this format reads what GL gives outside it');
    }
    if (!intoBuffer) return rawGL.readPixels(x, y, width, height, format, type, range);
    // _gl reads into memory only: the pixels are read into a copy of the
    // buffer's bytes there (so that what GL leaves untouched stays), which
    // then goes back into the buffer.
    const bytes = new Uint8Array(needed);
    rawGL.getBufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
    rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
    rawGL.readPixels(x, y, width, height, format, type, bytes);
    rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, packBuffer._name);
    rawGL.bufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
    packBuffer._version++;
    packBuffer._maxIndexCache = null;
    if (packBuffer._shadow) packBuffer._shadow.set(bytes, offset);
  }
  // The read buffer's format: its kind ('n', 'f', 'u', 'i') and the
  // implementation's own format/type pair.
  _readFormat() {
    const framebuffer = this._readFramebuffer;
    if (!framebuffer) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
    const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
    const at = framebuffer._attachments.get(point);
    const entry = at ? this._attachmentFormat(at) : null;
    if (!entry) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
    return { kind: entry.kind, format: entry.format, type: entry.types[0] };
  }
});
