// ---------------------------------------------------------------------------
// The WebGL 1 context over _gl: the class with its state, error recording
// and object checks. Its calls are in files by concern (textures, buffers,
// framebuffers, programs, uniforms, drawing, state, limits and extensions),
// each putting them on the class with defineMethods.

import { rawGL, beforeManyProperties } from '../core/raw.js';
import { domTypeError, notOfType, argumentsRequired } from '../core/errors.js';
import { pageConsole } from '../core/console.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { WEBGL_CONSTANTS, GL, EXT } from './constants.js';
import { hideOwnState } from './objects.js';
import { TYPE_INFO } from './glsl.js';

function glName(object) { return object ? object._name : 0; }

// Whether _gl has the OpenGL ES 3.0 functions (registered only on such a GL),
// which WebGL 2 stands on.
const GL_IS_ES3 = typeof rawGL.bindVertexArray === 'function';

const VALID = {
  blendEquation: [GL.FUNC_ADD, GL.FUNC_SUBTRACT, GL.FUNC_REVERSE_SUBTRACT],
  blendFactor: [GL.ZERO, GL.ONE, GL.SRC_COLOR, GL.ONE_MINUS_SRC_COLOR, GL.DST_COLOR, GL.ONE_MINUS_DST_COLOR,
    GL.SRC_ALPHA, GL.ONE_MINUS_SRC_ALPHA, GL.DST_ALPHA, GL.ONE_MINUS_DST_ALPHA, GL.CONSTANT_COLOR,
    GL.ONE_MINUS_CONSTANT_COLOR, GL.CONSTANT_ALPHA, GL.ONE_MINUS_CONSTANT_ALPHA, GL.SRC_ALPHA_SATURATE],
  compare: [GL.NEVER, GL.LESS, GL.EQUAL, GL.LEQUAL, GL.GREATER, GL.NOTEQUAL, GL.GEQUAL, GL.ALWAYS],
  stencilOp: [GL.KEEP, GL.ZERO, GL.REPLACE, GL.INCR, GL.DECR, GL.INVERT, GL.INCR_WRAP, GL.DECR_WRAP],
  face: [GL.FRONT, GL.BACK, GL.FRONT_AND_BACK],
  capability: [GL.BLEND, GL.CULL_FACE, GL.DEPTH_TEST, GL.DITHER, GL.POLYGON_OFFSET_FILL,
    GL.SAMPLE_ALPHA_TO_COVERAGE, GL.SAMPLE_COVERAGE, GL.SCISSOR_TEST, GL.STENCIL_TEST],
  usage: [GL.STREAM_DRAW, GL.STATIC_DRAW, GL.DYNAMIC_DRAW],
  hintMode: [GL.FASTEST, GL.NICEST, GL.DONT_CARE],
  minFilter: [GL.NEAREST, GL.LINEAR, GL.NEAREST_MIPMAP_NEAREST, GL.LINEAR_MIPMAP_NEAREST, GL.NEAREST_MIPMAP_LINEAR, GL.LINEAR_MIPMAP_LINEAR],
  magFilter: [GL.NEAREST, GL.LINEAR],
  wrap: [GL.REPEAT, GL.CLAMP_TO_EDGE, GL.MIRRORED_REPEAT],
  attachment: [GL.COLOR_ATTACHMENT0, GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT, GL.DEPTH_STENCIL_ATTACHMENT],
};

function attribTypeSize(type) {
  switch (type) {
    case GL.BYTE: case GL.UNSIGNED_BYTE: return 1;
    case GL.SHORT: case GL.UNSIGNED_SHORT: return 2;
    case GL.FLOAT: return 4;
  }
  return 0;
}

// method names a method of the context, or 'Interface.method' one of an
// extension's.
function typeError(method, text, owner) {
  const dot = method.indexOf('.');
  if (dot < 0) return domTypeError(owner || 'WebGLRenderingContext', method, text);
  return domTypeError(method.slice(0, dot), method.slice(dot + 1), text);
}

// The names of errors on the console.
const ERROR_NAMES = new Map([[GL.INVALID_ENUM, 'INVALID_ENUM'], [GL.INVALID_VALUE, 'INVALID_VALUE'],
  [GL.INVALID_OPERATION, 'INVALID_OPERATION'], [GL.OUT_OF_MEMORY, 'OUT_OF_MEMORY'],
  [GL.INVALID_FRAMEBUFFER_OPERATION, 'INVALID_FRAMEBUFFER_OPERATION'], [GL.CONTEXT_LOST_WEBGL, 'CONTEXT_LOST_WEBGL']]);
// Chromium prints this many errors of a context on the console, then a line
// saying that it stops.
const CONSOLE_ERRORS_PER_CONTEXT = 256;
const TOO_MANY_ERRORS = 'WebGL: too many errors, no more errors will be reported to the console for this context.';
// The runtime's own scripts, whose frames are not where a game made a call.
const RUNTIME_SCRIPT = /(?:^|\/)vornix(?:-[a-z0-9]+)?\.js$/;
let contextsMade = 0;

// The game's file and line where the call being made was made: the first
// frame of the stack that is not the runtime's own; null when there is none.
function callerLocation() {
  let stack = '';
  const limit = Error.stackTraceLimit;
  try {
    Error.stackTraceLimit = 50;
    stack = String(new Error().stack);
  } catch (error) {
    return null;
  } finally {
    Error.stackTraceLimit = limit;
  }
  for (const line of stack.split('\n').slice(1)) {
    const frame = /\(?([^()\s]+?):(\d+):\d+\)?$/.exec(line.trim());
    if (frame && !RUNTIME_SCRIPT.test(frame[1])) return frame[1] + ':' + frame[2];
  }
  return null;
}

// The GL function a call of the context is made with, as Chromium's GPU-side
// messages name it: drawArrays is glDrawArrays; a name that starts with
// 'gl' is one already.
function glFunctionName(fn) {
  return /^gl[A-Z]/.test(fn) ? fn : 'gl' + fn[0].toUpperCase() + fn.slice(1);
}

// An enum as ANGLE's messages print it: 0x0B71.
function glEnum(value) {
  return '0x' + (value >>> 0).toString(16).toUpperCase().padStart(4, '0');
}

function checkArgs(method, count, actual) {
  if (actual < count) throw typeError(method, argumentsRequired(count, actual));
}

// The setters that a uniform type accepts: f/i with a component count, or m
// (matrix) with its order.
function uniformSetterFits(uniform, kind, components) {
  const info = TYPE_INFO[uniform.type];
  if (!info) return true;
  if (kind === 'm') return info.kind === 'm' && info.components === components * components;
  if (info.components !== components) return false;
  if (info.kind === 'b') return true;
  if (info.kind === 's') return kind === 'i';
  return info.kind === kind;
}

// Puts the members of `methods`, a class written in a file of the context's,
// on the prototype of the context class `target`, with the attributes the
// class's own members have. A name that is there already is a mistake of
// the file's (the later one would win unseen), so it throws.
function defineMethods(target, methods) {
  const prototype = target.prototype;
  const from = methods.prototype;
  for (const key of Reflect.ownKeys(from)) {
    if (key === 'constructor') continue;
    if (Object.prototype.hasOwnProperty.call(prototype, key)) throw new Error(`${target.name}: ${String(key)} is defined twice`);
    Object.defineProperty(prototype, key, Object.getOwnPropertyDescriptor(from, key));
  }
}

class WebGLRenderingContext {
  constructor(token, canvas, attributes, drawingBuffer) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    this._init(canvas, attributes, drawingBuffer);
  }

  // The state every context starts with (a WebGL 2 context adds its own).
  _init(canvas, attributes, drawingBuffer) {
    attributes = attributes || {};
    Object.defineProperty(this, '_canvas', { value: canvas });
    // Where the default framebuffer is: the surface, or a framebuffer of the
    // canvas's own (webgl/canvases.js).
    this._drawingBuffer = drawingBuffer;
    this._lost = false;
    this._lostErrorPending = false;
    this._attributes = {
      alpha: attributes.alpha !== false,
      depth: attributes.depth !== false,
      stencil: !!attributes.stencil,
      antialias: false,
      premultipliedAlpha: attributes.premultipliedAlpha !== false,
      preserveDrawingBuffer: !!attributes.preserveDrawingBuffer,
      powerPreference: attributes.powerPreference || 'default',
      failIfMajorPerformanceCaveat: !!attributes.failIfMajorPerformanceCaveat,
      desynchronized: false,
      xrCompatible: false,
    };
    this._errors = [];
    // Errors told on the console so far, and the name Chromium's GPU-side
    // messages give the context.
    this._consoleErrors = 0;
    this._consoleName = '[.WebGL-0x' + (0x1000 * ++contextsMade).toString(16).padStart(12, '0') + ']';
    this._limits = null;
    this._probed = null;
    this._extensions = new Map();     // enabled extension objects by lower-case name
    this._freeBuffers = [];
    this._freeTextures = new Map([[GL.TEXTURE_2D, []], [GL.TEXTURE_CUBE_MAP, []]]);
    this._freeRenderbuffers = [];
    this._freeFramebuffers = [];
    // Every GL name the context holds, in use or free, by kind: freed with
    // the context when it is lost or its canvas is collected (canvases.js).
    // Textures by name with their target.
    this._ownedNames = { buffer: new Set(), texture: new Map(), framebuffer: new Set(), renderbuffer: new Set(),
      shader: new Set(), program: new Set() };
    this._framebuffers = new Set();
    this._scratch = null;
    this._keepArrayShadows = false;   // set by ANGLE_instanced_arrays
    this._divisorsSet = false;        // once any attribute had a divisor
    this._packedDepthStencil = null;  // known once the extensions are probed
    this._presented = false;          // shown at a frame's end, not drawn since

    this._readLimitsAtStart();
    this._textureUnits = [];
    for (let i = 0; i < this._limits.maxCombinedTextureUnits; i++) this._textureUnits.push({ texture2D: null, cube: null });
    // Attribute arrays and the element buffer belong to the bound vertex
    // array object (the default one unless OES_vertex_array_object binds
    // another); the generic attribute values belong to the context.
    this._defaultVertexArray = this._newVertexArray(this._limits.maxVertexAttribs);
    this._vertexArray = this._defaultVertexArray;
    this._vertexArrays = new Set();
    this._attribs = this._vertexArray._attribs;
    this._attribValues = [];
    for (let i = 0; i < this._limits.maxVertexAttribs; i++) this._attribValues.push(new Float32Array([0, 0, 0, 1]));

    this._activeUnit = 0;
    this._arrayBuffer = null;
    this._framebuffer = null;
    this._renderbuffer = null;
    this._program = null;
    this._viewport = new Int32Array([0, 0, drawingBuffer.width(), drawingBuffer.height()]);
    this._scissor = new Int32Array([0, 0, drawingBuffer.width(), drawingBuffer.height()]);
    this._clearColor = new Float32Array([0, 0, 0, 0]);
    this._clearDepth = 1;
    this._clearStencil = 0;
    this._colorMask = [true, true, true, true];
    this._depthMask = true;
    this._enabled = new Map(VALID.capability.map(function (c) { return [c, c === GL.DITHER]; }));
    this._blendColor = new Float32Array([0, 0, 0, 0]);
    this._blendEquation = [GL.FUNC_ADD, GL.FUNC_ADD];
    this._blendFunc = [GL.ONE, GL.ZERO, GL.ONE, GL.ZERO];   // srcRGB, dstRGB, srcAlpha, dstAlpha
    this._depthFunc = GL.LESS;
    this._depthRange = new Float32Array([0, 1]);
    this._cullFace = GL.BACK;
    this._frontFace = GL.CCW;
    this._lineWidth = 1;
    this._polygonOffset = [0, 0];
    this._sampleCoverage = [1, false];
    this._stencil = [0, 1].map(function () {
      return { func: GL.ALWAYS, ref: 0, valueMask: 0xffffffff, fail: GL.KEEP, zfail: GL.KEEP, zpass: GL.KEEP, writeMask: 0xffffffff };
    });
    this._hints = new Map([[GL.GENERATE_MIPMAP_HINT, GL.DONT_CARE], [EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES, GL.DONT_CARE]]);
    this._packAlignment = 4;
    this._unpackAlignment = 4;
    this._unpackFlipY = false;
    this._unpackPremultiplyAlpha = false;
    this._unpackColorspaceConversion = GL.BROWSER_DEFAULT_WEBGL;
    hideOwnState(this);
  }

  // The GL framebuffer that the bound one stands for: the drawing buffer's
  // when the script has none bound.
  // `name`, a new GL name of the context's own (0 when GL made none); a
  // texture's with the target it is bound to.
  _owned(kind, name, target) {
    if (!name) return name;
    if (kind === 'texture') this._ownedNames.texture.set(name, target);
    else this._ownedNames[kind].add(name);
    return name;
  }
  _framebufferName() { return this._framebuffer ? this._framebuffer._name : this._drawingBuffer.framebuffer; }

  // Puts the whole of this context's GL state on GL, after another context
  // (or the compositor) used it: every value the context keeps is the one
  // it last gave GL.
  _applyGLState() {
    for (const [cap, on] of this._enabled) { if (on) rawGL.enable(cap); else rawGL.disable(cap); }
    rawGL.blendColor(this._blendColor[0], this._blendColor[1], this._blendColor[2], this._blendColor[3]);
    rawGL.blendEquationSeparate(this._blendEquation[0], this._blendEquation[1]);
    rawGL.blendFuncSeparate(this._blendFunc[0], this._blendFunc[1], this._blendFunc[2], this._blendFunc[3]);
    rawGL.clearColor(this._clearColor[0], this._clearColor[1], this._clearColor[2], this._clearColor[3]);
    rawGL.clearDepthf(this._clearDepth);
    rawGL.clearStencil(this._clearStencil);
    rawGL.colorMask(this._colorMask[0], this._colorMask[1], this._colorMask[2], this._colorMask[3]);
    rawGL.depthMask(this._depthMask);
    rawGL.depthFunc(this._depthFunc);
    rawGL.depthRangef(this._depthRange[0], this._depthRange[1]);
    rawGL.cullFace(this._cullFace);
    rawGL.frontFace(this._frontFace);
    rawGL.lineWidth(this._lineWidth);
    rawGL.polygonOffset(this._polygonOffset[0], this._polygonOffset[1]);
    rawGL.sampleCoverage(this._sampleCoverage[0], this._sampleCoverage[1]);
    const faces = [GL.FRONT, GL.BACK];
    for (let f = 0; f < 2; f++) {
      const face = this._stencil[f];
      rawGL.stencilFuncSeparate(faces[f], face.func, face.ref, face.valueMask);
      rawGL.stencilOpSeparate(faces[f], face.fail, face.zfail, face.zpass);
      rawGL.stencilMaskSeparate(faces[f], face.writeMask);
    }
    for (const [target, mode] of this._hints) rawGL.hint(target, mode);
    rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
    rawGL.viewport(this._viewport[0], this._viewport[1], this._viewport[2], this._viewport[3]);
    rawGL.scissor(this._scissor[0], this._scissor[1], this._scissor[2], this._scissor[3]);
    for (let i = 0, units = textureUnitsToRestore(this); i < units; i++) {
      rawGL.activeTexture(GL.TEXTURE0 + i);
      rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[i].texture2D));
      rawGL.bindTexture(GL.TEXTURE_CUBE_MAP, glName(this._textureUnits[i].cube));
    }
    rawGL.activeTexture(GL.TEXTURE0 + this._activeUnit);
    for (let i = 0; i < this._attribs.length; i++) this._applyAttrib(i, i);
    rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(this._elementArrayBuffer));
    rawGL.useProgram(glName(this._program));
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
    // What GL refuses here (a hint it lacks) is no error of the script's.
    this._glErrorsSince();
  }

  // Back to the bound framebuffer after the context's own use of another.
  _restoreFramebufferBinding() { rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName()); }

  get _elementArrayBuffer() { return this._vertexArray._elementArrayBuffer; }
  set _elementArrayBuffer(buffer) { this._vertexArray._elementArrayBuffer = buffer; }


  // TypeErrors name the context's own interface (a WebGL 2 context's is
  // WebGL2RenderingContext), or an extension's for 'Interface.method'.
  _interfaceName() { return 'WebGLRenderingContext'; }
  _typeError(method, text) { return typeError(method, text, this._interfaceName()); }
  _checkArgs(method, count, actual) {
    if (actual < count) throw this._typeError(method, argumentsRequired(count, actual));
  }
  _listLength(values, what) {
    if (values === null || typeof values !== 'object' || typeof values.length !== 'number') {
      throw this._typeError(what, 'The provided value cannot be converted to a sequence.');
    }
    return values.length;
  }

  get canvas() { return this._canvas; }
  get drawingBufferWidth() { return this._drawingBuffer.width(); }
  get drawingBufferHeight() { return this._drawingBuffer.height(); }
  get drawingBufferColorSpace() { return 'srgb'; }
  set drawingBufferColorSpace(value) {}
  get unpackColorSpace() { return 'srgb'; }
  set unpackColorSpace(value) {}

  // ----- errors and object checks

  // Records error `code` of the call `fn` (its name in the interface) and
  // tells the console why, as Chromium words it:
  // "WebGL: INVALID_ENUM: drawArrays: invalid mode".
  _error(code, fn, reason) {
    this._recordError(code);
    this._tellConsole(`WebGL: ${ERROR_NAMES.get(code)}: ${fn}: ${reason}`);
  }

  // The same for the checks Chromium makes in its GPU process, whose
  // messages name the GL function (fn's, or one named 'glName') and are
  // worded as there:
  // "[.WebGL-0x...] GL_INVALID_VALUE: glVertexAttribPointer: Negative stride."
  _glError(code, fn, reason) {
    this._recordError(code);
    this._tellConsole(`${this._consoleName} GL_${ERROR_NAMES.get(code)}: ${glFunctionName(fn)}: ${reason}`);
  }

  // And for those its GL client library makes before a call goes there:
  // "GL_INVALID_VALUE : glDrawArrays: count < 0".
  _clientError(code, fn, reason) {
    this._recordError(code);
    this._tellConsole(`GL_${ERROR_NAMES.get(code)} : ${glFunctionName(fn)}: ${reason}`);
  }

  _recordError(code) {
    if (this._errors.indexOf(code) < 0) this._errors.push(code);
  }

  // The first CONSOLE_ERRORS_PER_CONTEXT errors go to the console with the
  // game's file and line, then one line saying that no more will.
  _tellConsole(text) {
    if (this._consoleErrors > CONSOLE_ERRORS_PER_CONTEXT) return;
    this._consoleErrors++;
    if (this._consoleErrors > CONSOLE_ERRORS_PER_CONTEXT) text = TOO_MANY_ERRORS;
    const where = callerLocation();
    pageConsole.warn(where === null ? text : `${text} (${where})`);
  }

  // Moves pending GL errors into the context's own list, so that the
  // context's own GL calls can read getError for themselves.
  _collectGLErrors() {
    for (let i = 0; i < 16; i++) {
      const code = rawGL.getError();
      if (!code) return;
      // GL's own error: GL gives no reason, so the console is not told.
      this._recordError(code);
    }
  }

  _glErrorsSince() {
    let found = 0;
    for (let i = 0; i < 16; i++) {
      const code = rawGL.getError();
      if (!code) break;
      found = found || code;
    }
    return found;
  }

  // GL keeps one flag per error code: a code the context recorded and GL
  // raised as well is answered once.
  getError() {
    if (!this._errors.length) return rawGL.getError();
    this._collectGLErrors();
    return this._errors.shift();
  }

  isContextLost() { return this._lost; }

  // The shared start of the is*, delete* and bind* calls.

  // is*: false for null, another context's object or a deleted one; a
  // TypeError for anything that is not a Type.
  _isLive(object, Type, method) {
    if (object === null || object === undefined) return false;
    if (!(object instanceof Type)) throw this._typeError(method, notOfType(1, Type.name));
    return object._context === this && !object._deleted;
  }

  // delete*: true when the object is to be deleted now (it is then marked
  // deleted); false for null, an object deleted before, or one _check refuses.
  _startDelete(object, Type, method) {
    // Deleting an object again does nothing.
    if (object instanceof Type && object._context === this && object._deleted) return false;
    // Chromium names every delete call 'delete' here.
    if (object instanceof Type && object._context !== this) { this._error(GL.INVALID_OPERATION, 'delete', 'object does not belong to this context'); return false; }
    if (!this._check(object, Type, method, 1, true)) return false;
    if (!object || object._deleted) return false;
    object._deleted = true;
    return true;
  }

  // bind*: null unbinds; a deleted object or another context's gives
  // INVALID_OPERATION.
  _bindable(object, Type, method, parameter) {
    return this._check(object, Type, method, parameter, true, GL.INVALID_OPERATION);
  }

  // Checks an object argument: throws TypeError for a wrong type (and for
  // null where WebGL takes no null); answers false, after recording the
  // error, for an object of another context or a deleted one. parameter is
  // the argument's position, for the message.
  _check(object, Type, method, parameter, nullable, deletedError) {
    if (object === null || object === undefined) {
      if (nullable) return true;
      throw this._typeError(method, notOfType(parameter, Type.name));
    }
    if (!(object instanceof Type)) throw this._typeError(method, notOfType(parameter, Type.name));
    if (object._context !== this) { this._error(GL.INVALID_OPERATION, method, 'object does not belong to this context'); return false; }
    // GL keeps a deleted program while it is current: it can still be
    // asked about and its uniforms set, but not used anew.
    if (object._deleted && !(object === this._program && !deletedError)) {
      this._error(deletedError || GL.INVALID_VALUE, method, 'attempt to use a deleted object');
      return false;
    }
    return true;
  }
}

// Constants on the constructor and prototype, as the browser defines them.
beforeManyProperties(WebGLRenderingContext);
beforeManyProperties(WebGLRenderingContext.prototype);
for (const name of Object.keys(WEBGL_CONSTANTS)) {
  const descriptor = { value: WEBGL_CONSTANTS[name], enumerable: true };
  Object.defineProperty(WebGLRenderingContext, name, descriptor);
  Object.defineProperty(WebGLRenderingContext.prototype, name, descriptor);
}

// Texture units any context made active or gave a sampler, counted from 0:
// GL's units past them still hold what they held at the start (nothing),
// as every context's own record of them says, so a context that claims GL
// puts back only these (GL has some 200 on llvmpipe, a claim's largest part).
let textureUnitsTouched = 1;
function textureUnitTouched(unit) { if (unit >= textureUnitsTouched) textureUnitsTouched = unit + 1; }
function textureUnitsToRestore(context) { return Math.min(context._textureUnits.length, textureUnitsTouched); }

export { glName, GL_IS_ES3, VALID, attribTypeSize, glFunctionName, glEnum, checkArgs, uniformSetterFits,
  defineMethods, WebGLRenderingContext, textureUnitTouched, textureUnitsToRestore };
