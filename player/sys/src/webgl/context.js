// ---------------------------------------------------------------------------
// The WebGL 1 context over _gl.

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

// Element `element` of an attribute array as four floats, from the copy of
// its buffer: missing components are 0, 0, 0, 1; normalized integers as
// OpenGL ES 2.0 maps them.
function instanceValue(a, element) {
  const value = [0, 0, 0, 1];
  const shadow = a.buffer._shadow;
  if (!shadow) {
    warnOnce('ANGLE_instanced_arrays: a buffer filled before the extension was enabled gives its instances zeros');
    return [0, 0, 0, 0];
  }
  const bytes = attribTypeSize(a.type);
  const view = new DataView(shadow.buffer, shadow.byteOffset, shadow.byteLength);
  const at = a.offset + element * (a.stride || a.size * bytes);
  for (let c = 0; c < a.size; c++) {
    const p = at + c * bytes;
    let v;
    switch (a.type) {
      case GL.BYTE: v = view.getInt8(p); if (a.normalized) v = (2 * v + 1) / 255; break;
      case GL.UNSIGNED_BYTE: v = view.getUint8(p); if (a.normalized) v /= 255; break;
      case GL.SHORT: v = view.getInt16(p, true); if (a.normalized) v = (2 * v + 1) / 65535; break;
      case GL.UNSIGNED_SHORT: v = view.getUint16(p, true); if (a.normalized) v /= 65535; break;
      default: v = view.getFloat32(p, true);
    }
    value[c] = v;
  }
  return value;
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
    for (let i = 0; i < this._textureUnits.length; i++) {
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

  // ----- vertex array objects, kept by the context: binding one puts its
  // attribute arrays and element buffer on GL.

  // The vertex array type and the names its calls have in errors: the
  // extension's here, WebGL 2's own in a WebGL 2 context.
  _newVertexArray(attribCount) { return new WebGLVertexArrayObjectOES(CONTEXT_TOKEN, this, attribCount); }
  _vertexArrayCall(name) { return 'OESVertexArrayObject.' + name + 'OES'; }
  _createVertexArray() {
    const vertexArray = this._newVertexArray(this._attribs.length);
    this._vertexArrays.add(vertexArray);
    return vertexArray;
  }
  _isVertexArray(vertexArray) {
    return this._isLive(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('isVertexArray')) && vertexArray._bound;
  }
  _deleteVertexArray(vertexArray) {
    if (!this._startDelete(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('deleteVertexArray'))) return;
    if (this._vertexArray === vertexArray) this._bindVertexArray(null);
    this._vertexArrays.delete(vertexArray);
    this._releaseIfUnused(vertexArray._elementArrayBuffer);
    for (const attrib of vertexArray._attribs) this._releaseIfUnused(attrib.buffer);
  }
  _bindVertexArray(vertexArray) {
    if (!this._bindable(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('bindVertexArray'), 1)) return;
    const next = vertexArray || this._defaultVertexArray;
    const previous = this._vertexArray;
    if (next === previous) return;
    next._bound = true;
    for (let i = 0; i < next._attribs.length; i++) {
      const to = next._attribs[i], from = previous._attribs[i];
      if (to.buffer && (to.buffer !== from.buffer || !this._sameAttribPointer(to, from))) {
        rawGL.bindBuffer(GL.ARRAY_BUFFER, to.buffer._name);
        this._specifyAttribPointer(i, to);
      }
      if (to.enabled !== from.enabled) { if (to.enabled) rawGL.enableVertexAttribArray(i); else rawGL.disableVertexAttribArray(i); }
    }
    rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    if (next._elementArrayBuffer !== previous._elementArrayBuffer) rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(next._elementArrayBuffer));
    this._vertexArray = next;
    this._attribs = next._attribs;
  }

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

  _error(code) {
    if (this._errors.indexOf(code) < 0) this._errors.push(code);
  }

  // Moves pending GL errors into the context's own list, so that the
  // context's own GL calls can read getError for themselves.
  _collectGLErrors() {
    for (let i = 0; i < 16; i++) {
      const code = rawGL.getError();
      if (!code) return;
      this._error(code);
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
    if (object._context !== this) { this._error(GL.INVALID_OPERATION); return false; }
    // GL keeps a deleted program while it is current: it can still be
    // asked about and its uniforms set, but not used anew.
    if (object._deleted && !(object === this._program && !deletedError)) { this._error(deletedError || GL.INVALID_VALUE); return false; }
    return true;
  }

  // ----- limits, measured where a GL error can tell them, else the OpenGL
  // ES 2.0 minimums.

  _readLimitsAtStart() {
    this._collectGLErrors();
    const self = this;
    const largestAccepted = function (low, high, accepts) {
      // The largest n in [low, high] with accepts(n), given accepts(low).
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (accepts(mid)) low = mid; else high = mid - 1;
      }
      return low;
    };
    const maxVertexAttribs = largestAccepted(8, 256, function (n) {
      rawGL.vertexAttrib4f(n - 1, 0, 0, 0, 1);
      return !self._glErrorsSince();
    });
    const maxCombinedTextureUnits = largestAccepted(8, 256, function (n) {
      rawGL.activeTexture(GL.TEXTURE0 + n - 1);
      return !self._glErrorsSince();
    });
    rawGL.activeTexture(GL.TEXTURE0);
    const texture = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
    rawGL.bindTexture(GL.TEXTURE_2D, texture);
    let maxTextureSize = 64;
    for (let size = 128; size <= 16384; size *= 2) {
      rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, size, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
      if (self._glErrorsSince()) break;
      maxTextureSize = size;
    }
    rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 1, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    rawGL.bindTexture(GL.TEXTURE_2D, 0);
    const renderbuffer = this._owned('renderbuffer', newGLName('renderbuffer'));
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, renderbuffer);
    let maxRenderbufferSize = 1;
    for (let size = 64; size <= 16384; size *= 2) {
      rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, size, 1);
      if (self._glErrorsSince()) break;
      maxRenderbufferSize = size;
    }
    rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, 1, 1);
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, 0);
    this._freeTextures.get(GL.TEXTURE_2D).push(texture);
    this._freeRenderbuffers.push(renderbuffer);
    this._glErrorsSince();
    this._limits = {
      maxVertexAttribs: maxVertexAttribs,
      maxCombinedTextureUnits: maxCombinedTextureUnits,
      maxTextureSize: maxTextureSize,
      maxCubeMapTextureSize: maxTextureSize,
      maxRenderbufferSize: maxRenderbufferSize,
      maxViewportDims: Math.max(maxTextureSize, maxRenderbufferSize, surface.width, surface.height),
      linked: null,   // limits measured by linking test programs, on first use
    };
  }

  // Limits that only a compile and link can tell: uniform vectors, varyings
  // and sampler counts, each the largest count a test program links with.
  _linkedLimits() {
    if (this._limits.linked) return this._limits.linked;
    this._collectGLErrors();
    const links = function (vertex, fragment) {
      const vs = rawGL.createShader(GL.VERTEX_SHADER);
      const fs = rawGL.createShader(GL.FRAGMENT_SHADER);
      const program = rawGL.createProgram();
      rawGL.shaderSource(vs, vertex);
      rawGL.shaderSource(fs, fragment);
      rawGL.compileShader(vs);
      rawGL.compileShader(fs);
      rawGL.attachShader(program, vs);
      rawGL.attachShader(program, fs);
      rawGL.linkProgram(program);
      const ok = rawGL.getShaderParameter(vs, GL.COMPILE_STATUS) !== 0 && rawGL.getShaderParameter(fs, GL.COMPILE_STATUS) !== 0 &&
        rawGL.getProgramParameter(program, GL.LINK_STATUS) !== 0;
      rawGL.deleteProgram(program);
      rawGL.deleteShader(vs);
      rawGL.deleteShader(fs);
      return ok;
    };
    const fragmentHead = 'precision mediump float;\n';
    // Counts double from the minimum until a link fails, so no test program
    // asks for far more than the GL has (some compilers crash on that). The
    // large counts stop there, at a power of two that links, to keep the
    // number of test links small; the small ones are searched exactly.
    const largest = function (low, high, accepts, exact) {
      if (!accepts(low)) return low === 1 ? 0 : low;
      let fails = high + 1;
      for (let n = low * 2; n <= high; n *= 2) {
        if (!accepts(n)) { fails = n; break; }
        low = n;
      }
      if (!exact) return low;
      high = Math.min(high, fails - 1);
      while (low < high) {
        const mid = (low + high + 1) >> 1;
        if (accepts(mid)) low = mid; else high = mid - 1;
      }
      return low;
    };
    const plainFragment = fragmentHead + 'void main() { gl_FragColor = vec4(1.0); }\n';
    const plainVertex = 'attribute vec4 p;\nvoid main() { gl_Position = p; }\n';
    const samplerSum = function (n) {
      let s = 'vec4 c = vec4(0.0);\n';
      for (let i = 0; i < n; i++) s += 'c += texture2D(t' + i + ', vec2(0.5));\n';
      let d = '';
      for (let i = 0; i < n; i++) d += 'uniform sampler2D t' + i + ';\n';
      return [d, s];
    };
    const limits = {
      maxVertexUniformVectors: largest(128, 8192, function (n) {
        return links('uniform vec4 u[' + n + '];\nattribute float i;\nvoid main() { gl_Position = u[int(i)]; }\n', plainFragment);
      }),
      maxFragmentUniformVectors: largest(16, 8192, function (n) {
        return links(plainVertex, fragmentHead + 'uniform vec4 u[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\n' +
          'for (int j = 0; j < ' + n + '; j++) c += u[j];\ngl_FragColor = c; }\n');
      }),
      maxVaryingVectors: largest(8, 256, function (n) {
        return links('attribute vec4 p;\nvarying vec4 v[' + n + '];\nvoid main() { for (int j = 0; j < ' + n + '; j++) v[j] = p * float(j);\ngl_Position = p; }\n',
          fragmentHead + 'varying vec4 v[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\nfor (int j = 0; j < ' + n + '; j++) c += v[j];\ngl_FragColor = c; }\n');
      }, true),
      maxTextureImageUnits: largest(8, Math.min(32, this._limits.maxCombinedTextureUnits), function (n) {
        const parts = samplerSum(n);
        return links(plainVertex, fragmentHead + parts[0] + 'void main() {\n' + parts[1] + 'gl_FragColor = c; }\n');
      }, true),
      maxVertexTextureImageUnits: largest(1, Math.min(32, this._limits.maxCombinedTextureUnits), function (n) {
        const parts = samplerSum(n);
        return links(parts[0] + 'attribute vec4 p;\nvoid main() {\n' + parts[1].replace(/texture2D\(([^,]+), vec2\(0\.5\)\)/g, 'texture2DLod($1, vec2(0.5), 0.0)') +
          'gl_Position = p + c; }\n', plainFragment);
      }, true),
    };
    this._glErrorsSince();
    this._limits.linked = limits;
    return limits;
  }

  // ----- extensions: offered only where a probe shows the GL behind _gl has
  // the feature, or where the context can provide it itself.

  _probeExtensions() {
    if (this._probed) return this._probed;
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
    this._packedDepthStencil = !this._glErrorsSince();
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
    this._freeRenderbuffers.push(rb);
    probed.set('OES_vertex_array_object', true);
    probed.set('ANGLE_instanced_arrays', true);
    probed.set('KHR_parallel_shader_compile', true);
    probed.set('WEBGL_lose_context', true);
    probed.set('WEBGL_debug_shaders', true);
    this._glErrorsSince();
    this._probed = probed;
    return probed;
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
    scratch.flip = rawGL.getUniformLocation(program, 'flip');
    scratch.premultiply = rawGL.getUniformLocation(program, 'premultiply');
    scratch.buffer = this._owned('buffer', newGLName('buffer'));
    rawGL.bindBuffer(GL.ARRAY_BUFFER, scratch.buffer);
    rawGL.bufferData(GL.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GL.STATIC_DRAW);
    rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    return scratch;
  }

  // Draws texture `from` (width × height) into texture `to`, flipping rows
  // and/or premultiplying alpha, then puts back every state it touched.
  _drawTextureInto(from, to, width, height, flip, premultiply) {
    const s = this._blitProgram();
    const unit = this._textureUnits[this._activeUnit];
    rawGL.bindTexture(GL.TEXTURE_2D, to);
    rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
    rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, to, 0);
    const complete = s.position >= 0 && rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
    if (complete) {
      const enabled = [];
      for (const [cap, on] of this._enabled) if (on && cap !== GL.DITHER) { enabled.push(cap); rawGL.disable(cap); }
      rawGL.colorMask(true, true, true, true);
      rawGL.viewport(0, 0, width, height);
      rawGL.useProgram(s.program);
      rawGL.uniform1i(s.source, this._activeUnit);
      rawGL.uniform2f(s.size, width, height);
      rawGL.uniform1f(s.flip, flip ? 1 : 0);
      rawGL.uniform1f(s.premultiply, premultiply ? 1 : 0);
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

  // ----- state

  _setCapability(cap, on, method) {
    cap >>>= 0;
    if (!this._enabled.has(cap)) return this._error(GL.INVALID_ENUM);
    this._enabled.set(cap, on);
    if (on) rawGL.enable(cap); else rawGL.disable(cap);
  }
  enable(cap) { this._checkArgs('enable', 1, arguments.length); this._setCapability(cap, true); }
  disable(cap) { this._checkArgs('disable', 1, arguments.length); this._setCapability(cap, false); }
  isEnabled(cap) {
    cap >>>= 0;
    if (!this._enabled.has(cap)) { this._error(GL.INVALID_ENUM); return false; }
    return this._enabled.get(cap);
  }

  viewport(x, y, width, height) {
    this._checkArgs('viewport', 4, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0;
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    this._viewport.set([x, y, width, height]);
    rawGL.viewport(x, y, width, height);
  }
  scissor(x, y, width, height) {
    this._checkArgs('scissor', 4, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0;
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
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
    if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._error(GL.INVALID_VALUE);
    if (!this._framebuffer) this._presented = false;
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
    if (VALID.compare.indexOf(func) < 0) return this._error(GL.INVALID_ENUM);
    this._depthFunc = func;
    rawGL.depthFunc(func);
  }
  depthRange(zNear, zFar) {
    this._checkArgs('depthRange', 2, arguments.length);
    zNear = Math.min(1, Math.max(0, +zNear));
    zFar = Math.min(1, Math.max(0, +zFar));
    if (zNear > zFar) return this._error(GL.INVALID_OPERATION);
    this._depthRange.set([zNear, zFar]);
    rawGL.depthRangef(zNear, zFar);
  }
  cullFace(mode) {
    this._checkArgs('cullFace', 1, arguments.length);
    mode >>>= 0;
    if (VALID.face.indexOf(mode) < 0) return this._error(GL.INVALID_ENUM);
    this._cullFace = mode;
    rawGL.cullFace(mode);
  }
  frontFace(mode) {
    this._checkArgs('frontFace', 1, arguments.length);
    mode >>>= 0;
    if (mode !== GL.CW && mode !== GL.CCW) return this._error(GL.INVALID_ENUM);
    this._frontFace = mode;
    rawGL.frontFace(mode);
  }
  lineWidth(width) {
    this._checkArgs('lineWidth', 1, arguments.length);
    width = +width;
    if (!(width > 0)) return this._error(GL.INVALID_VALUE);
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
    if (!known || VALID.hintMode.indexOf(mode) < 0) return this._error(GL.INVALID_ENUM);
    this._hints.set(target, mode);
    rawGL.hint(target, mode);
  }
  _blendEquationValid(mode) {
    return VALID.blendEquation.indexOf(mode) >= 0 || (mode === EXT.MIN_EXT || mode === EXT.MAX_EXT) && this._extensionEnabled('EXT_blend_minmax');
  }
  blendEquation(mode) {
    this._checkArgs('blendEquation', 1, arguments.length);
    mode >>>= 0;
    if (!this._blendEquationValid(mode)) return this._error(GL.INVALID_ENUM);
    this._blendEquation = [mode, mode];
    rawGL.blendEquation(mode);
  }
  blendEquationSeparate(modeRGB, modeAlpha) {
    this._checkArgs('blendEquationSeparate', 2, arguments.length);
    modeRGB >>>= 0; modeAlpha >>>= 0;
    if (!this._blendEquationValid(modeRGB) || !this._blendEquationValid(modeAlpha)) return this._error(GL.INVALID_ENUM);
    this._blendEquation = [modeRGB, modeAlpha];
    rawGL.blendEquationSeparate(modeRGB, modeAlpha);
  }
  _blendFactorsValid(src, dst) {
    if (VALID.blendFactor.indexOf(src) < 0 || VALID.blendFactor.indexOf(dst) < 0 || dst === GL.SRC_ALPHA_SATURATE) {
      this._error(GL.INVALID_ENUM);
      return false;
    }
    const color = function (f) { return f === GL.CONSTANT_COLOR || f === GL.ONE_MINUS_CONSTANT_COLOR; };
    const alpha = function (f) { return f === GL.CONSTANT_ALPHA || f === GL.ONE_MINUS_CONSTANT_ALPHA; };
    if (color(src) && alpha(dst) || alpha(src) && color(dst)) {
      this._error(GL.INVALID_OPERATION);
      return false;
    }
    return true;
  }
  blendFunc(src, dst) {
    this._checkArgs('blendFunc', 2, arguments.length);
    src >>>= 0; dst >>>= 0;
    if (!this._blendFactorsValid(src, dst)) return;
    this._blendFunc = [src, dst, src, dst];
    rawGL.blendFunc(src, dst);
  }
  blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha) {
    this._checkArgs('blendFuncSeparate', 4, arguments.length);
    srcRGB >>>= 0; dstRGB >>>= 0; srcAlpha >>>= 0; dstAlpha >>>= 0;
    if (!this._blendFactorsValid(srcRGB, dstRGB)) return;
    if (VALID.blendFactor.indexOf(srcAlpha) < 0 || VALID.blendFactor.indexOf(dstAlpha) < 0 || dstAlpha === GL.SRC_ALPHA_SATURATE) {
      return this._error(GL.INVALID_ENUM);
    }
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
    this.stencilFuncSeparate(GL.FRONT_AND_BACK, func, ref, mask);
  }
  stencilFuncSeparate(face, func, ref, mask) {
    this._checkArgs('stencilFuncSeparate', 4, arguments.length);
    const faces = this._stencilFaces(face);
    func >>>= 0;
    if (!faces || VALID.compare.indexOf(func) < 0) return this._error(GL.INVALID_ENUM);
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
    if (!faces) return this._error(GL.INVALID_ENUM);
    for (const f of faces) this._stencil[f].writeMask = mask >>> 0;
    rawGL.stencilMaskSeparate(face >>> 0, mask >>> 0);
  }
  stencilOp(fail, zfail, zpass) {
    this._checkArgs('stencilOp', 3, arguments.length);
    this.stencilOpSeparate(GL.FRONT_AND_BACK, fail, zfail, zpass);
  }
  stencilOpSeparate(face, fail, zfail, zpass) {
    this._checkArgs('stencilOpSeparate', 4, arguments.length);
    const faces = this._stencilFaces(face);
    fail >>>= 0; zfail >>>= 0; zpass >>>= 0;
    if (!faces || VALID.stencilOp.indexOf(fail) < 0 || VALID.stencilOp.indexOf(zfail) < 0 || VALID.stencilOp.indexOf(zpass) < 0) {
      return this._error(GL.INVALID_ENUM);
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
        if (param !== 1 && param !== 2 && param !== 4 && param !== 8) return this._error(GL.INVALID_VALUE);
        if (pname === GL.PACK_ALIGNMENT) this._packAlignment = param; else this._unpackAlignment = param;
        rawGL.pixelStorei(pname, param);
        return;
      case GL.UNPACK_FLIP_Y_WEBGL: this._unpackFlipY = !!param; return;
      case GL.UNPACK_PREMULTIPLY_ALPHA_WEBGL: this._unpackPremultiplyAlpha = !!param; return;
      case GL.UNPACK_COLORSPACE_CONVERSION_WEBGL:
        param >>>= 0;
        if (param !== GL.NONE && param !== GL.BROWSER_DEFAULT_WEBGL) return this._error(GL.INVALID_VALUE);
        this._unpackColorspaceConversion = param;
        return;
    }
    this._error(GL.INVALID_ENUM);
  }
  // No compressed format is offered, so every format is unknown here.
  compressedTexImage2D(target, level, internalformat) {
    this._checkArgs('compressedTexImage2D', 7, arguments.length);
    this._error(GL.INVALID_ENUM);
  }
  compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
    this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
    this._error(GL.INVALID_ENUM);
  }
  get drawingBufferFormat() { return GL.RGBA8; }
  // The drawing buffer is the surface, whose size the host decides.
  drawingBufferStorage(format, width, height) {
    this._checkArgs('drawingBufferStorage', 3, arguments.length);
    if ((format >>> 0) !== GL.RGBA8) return this._error(GL.INVALID_ENUM);
    if ((width | 0) !== this.drawingBufferWidth || (height | 0) !== this.drawingBufferHeight) {
      warnOnce('the drawing buffer keeps the size of its canvas; drawingBufferStorage(' + width + ', ' + height + ') is ignored');
    }
  }
  finish() { rawGL.finish(); }
  flush() { rawGL.flush(); }
  getContextAttributes() { return Object.assign({}, this._attributes); }

  // ----- buffers

  createBuffer() {
    const name = this._freeBuffers.length ? this._freeBuffers.pop() : this._owned('buffer', newGLName('buffer'));
    return new WebGLBuffer(CONTEXT_TOKEN, this, name);
  }
  bindBuffer(target, buffer) {
    this._checkArgs('bindBuffer', 2, arguments.length);
    target >>>= 0;
    if (!this._bindable(buffer, WebGLBuffer, 'bindBuffer', 2)) return;
    if (target !== GL.ARRAY_BUFFER && target !== GL.ELEMENT_ARRAY_BUFFER) return this._error(GL.INVALID_ENUM);
    buffer = buffer || null;
    if (buffer) {
      if (buffer._target && buffer._target !== target) return this._error(GL.INVALID_OPERATION);
      buffer._target = target;
    }
    rawGL.bindBuffer(target, glName(buffer));
    if (target === GL.ARRAY_BUFFER) { this._arrayBuffer = buffer; return; }
    const replaced = this._elementArrayBuffer;
    this._elementArrayBuffer = buffer;
    if (replaced !== buffer) this._releaseIfUnused(replaced);
  }
  _boundBuffer(target) {
    target >>>= 0;
    if (target === GL.ARRAY_BUFFER) return [target, this._arrayBuffer];
    if (target === GL.ELEMENT_ARRAY_BUFFER) return [target, this._elementArrayBuffer];
    return [0, null];
  }
  bufferData(target, data, usage) {
    this._checkArgs('bufferData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    usage >>>= 0;
    let bytes;
    if (data === null) return this._error(GL.INVALID_VALUE);
    if (data instanceof ArrayBuffer || ArrayBuffer.isView(data)) {
      bytes = ownedBytes(data);
    } else {
      const size = Math.trunc(Number(data)) || 0;
      if (!bound[0]) return this._error(GL.INVALID_ENUM);
      if (size < 0) return this._error(GL.INVALID_VALUE);
      try { bytes = new Uint8Array(size); } catch (e) { return this._error(GL.OUT_OF_MEMORY); }
    }
    if (!bound[0] || !this._usageValid(usage)) return this._error(GL.INVALID_ENUM);
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION);
    rawGL.bufferData(bound[0], bytes, usage);
    buffer._size = bytes.byteLength;
    buffer._usage = usage;
    buffer._version++;
    buffer._maxIndexCache = null;
    if (this._keepsShadow(buffer)) {
      buffer._shadow = bytes === data || bytes.buffer === data ? new Uint8Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)) :
        new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    }
  }
  _usageValid(usage) { return VALID.usage.indexOf(usage) >= 0; }
  // Whether a buffer keeps a copy of its bytes: element buffers, for the
  // index range checks, and with ANGLE_instanced_arrays every buffer.
  _keepsShadow(buffer) { return buffer._target === GL.ELEMENT_ARRAY_BUFFER || this._keepArrayShadows; }
  bufferSubData(target, offset, data) {
    this._checkArgs('bufferSubData', 3, arguments.length);
    const bound = this._boundBuffer(target);
    if (!bound[0]) return this._error(GL.INVALID_ENUM);
    const buffer = bound[1];
    if (!buffer) return this._error(GL.INVALID_OPERATION);
    offset = Math.trunc(Number(offset)) || 0;
    if (data === null || data === undefined) return this._error(GL.INVALID_VALUE);
    if (!(data instanceof ArrayBuffer || ArrayBuffer.isView(data))) throw this._typeError('bufferSubData', notOfType(3, 'ArrayBuffer'));
    if (offset < 0) return this._error(GL.INVALID_VALUE);
    const length = data.byteLength;
    if (offset + length > buffer._size) return this._error(GL.INVALID_VALUE);
    const bytes = ownedBytes(data);
    rawGL.bufferSubData(bound[0], offset, bytes);
    buffer._version++;
    buffer._maxIndexCache = null;
    if (buffer._shadow) buffer._shadow.set(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength), offset);
  }
  getBufferParameter(target, pname) {
    this._checkArgs('getBufferParameter', 2, arguments.length);
    const bound = this._boundBuffer(target);
    pname >>>= 0;
    if (!bound[0] || pname !== GL.BUFFER_SIZE && pname !== GL.BUFFER_USAGE) { this._error(GL.INVALID_ENUM); return null; }
    if (!bound[1]) { this._error(GL.INVALID_OPERATION); return null; }
    return pname === GL.BUFFER_SIZE ? bound[1]._size : bound[1]._usage;
  }
  isBuffer(buffer) {
    return this._isLive(buffer, WebGLBuffer, 'isBuffer') && buffer._target !== 0 && rawGL.isBuffer(buffer._name);
  }
  // _gl cannot delete buffers: the name's storage shrinks to nothing and the
  // name is used again by a later createBuffer.
  // The bound vertex array lets go of a deleted buffer; others keep using
  // it (its data stays) until they let go of it too.
  deleteBuffer(buffer) {
    if (!this._startDelete(buffer, WebGLBuffer, 'deleteBuffer')) return;
    if (this._arrayBuffer === buffer) { rawGL.bindBuffer(GL.ARRAY_BUFFER, 0); this._arrayBuffer = null; }
    if (this._elementArrayBuffer === buffer) { rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, 0); this._elementArrayBuffer = null; }
    for (const attrib of this._attribs) if (attrib.buffer === buffer) attrib.buffer = null;
    this._releaseIfUnused(buffer);
  }
  // A deleted buffer no vertex array holds: its storage and name go back.
  _releaseIfUnused(buffer) {
    if (!buffer || !buffer._deleted || buffer._released) return;
    for (const vertexArray of [this._defaultVertexArray].concat(Array.from(this._vertexArrays))) {
      if (vertexArray._elementArrayBuffer === buffer) return;
      for (const attrib of vertexArray._attribs) if (attrib.buffer === buffer) return;
    }
    buffer._released = true;
    if (buffer._target) {
      const current = buffer._target === GL.ARRAY_BUFFER ? this._arrayBuffer : this._elementArrayBuffer;
      rawGL.bindBuffer(buffer._target, buffer._name);
      rawGL.bufferData(buffer._target, new Uint8Array(0), GL.STATIC_DRAW);
      rawGL.bindBuffer(buffer._target, glName(current));
    }
    buffer._shadow = null;
    this._freeBuffers.push(buffer._name);
  }

  // ----- vertex attributes

  _attribIndex(index) {
    index >>>= 0;
    if (index >= this._attribs.length) { this._error(GL.INVALID_VALUE); return -1; }
    return index;
  }
  enableVertexAttribArray(index) {
    this._checkArgs('enableVertexAttribArray', 1, arguments.length);
    index = this._attribIndex(index);
    if (index < 0) return;
    this._attribs[index].enabled = true;
    rawGL.enableVertexAttribArray(index);
  }
  disableVertexAttribArray(index) {
    this._checkArgs('disableVertexAttribArray', 1, arguments.length);
    index = this._attribIndex(index);
    if (index < 0) return;
    this._attribs[index].enabled = false;
    rawGL.disableVertexAttribArray(index);
  }
  vertexAttribPointer(index, size, type, normalized, stride, offset) {
    this._checkArgs('vertexAttribPointer', 6, arguments.length);
    this._attribPointer(index, size, type, !!normalized, stride, offset, false);
  }
  // The size of one component of an attribute array of `type`, or 0 after
  // the error (the WebGL 2 context knows more types, and integer arrays).
  _attribComponentBytes(size, type) {
    const typeSize = attribTypeSize(type);
    if (size < 1 || size > 4) { this._error(GL.INVALID_VALUE); return 0; }
    if (!typeSize) { this._error(GL.INVALID_ENUM); return 0; }
    return typeSize;
  }
  _attribPointer(index, size, type, normalized, stride, offset, integer) {
    index = this._attribIndex(index);
    if (index < 0) return;
    size |= 0; type >>>= 0; stride |= 0;
    offset = Math.trunc(Number(offset)) || 0;
    const typeSize = this._attribComponentBytes(size, type, integer);
    if (!typeSize) return;
    if (stride < 0 || stride > 255 || offset < 0) return this._error(GL.INVALID_VALUE);
    if (stride % typeSize || offset % typeSize) return this._error(GL.INVALID_OPERATION);
    if (!this._arrayBuffer && offset !== 0) return this._error(GL.INVALID_OPERATION);
    const attrib = this._attribs[index];
    const replaced = attrib.buffer;
    attrib.buffer = this._arrayBuffer;
    if (replaced !== attrib.buffer) this._releaseIfUnused(replaced);
    attrib.size = size;
    attrib.type = type;
    attrib.normalized = normalized;
    attrib.stride = stride;
    attrib.offset = offset;
    attrib.integer = integer;
    if (integer) rawGL.vertexAttribIPointer(index, size, type, stride, offset);
    else rawGL.vertexAttribPointer(index, size, type, normalized, stride, offset);
  }
  _vertexAttrib(index, values, count) {
    index = this._attribIndex(index);
    if (index < 0) return;
    const value = this._attribValues[index];
    value[0] = +values[0];
    value[1] = count > 1 ? +values[1] : 0;
    value[2] = count > 2 ? +values[2] : 0;
    value[3] = count > 3 ? +values[3] : 1;
    rawGL.vertexAttrib4f(index, value[0], value[1], value[2], value[3]);
  }
  vertexAttrib1f(index, x) { this._checkArgs('vertexAttrib1f', 2, arguments.length); this._vertexAttrib(index, [x], 1); }
  vertexAttrib2f(index, x, y) { this._checkArgs('vertexAttrib2f', 3, arguments.length); this._vertexAttrib(index, [x, y], 2); }
  vertexAttrib3f(index, x, y, z) { this._checkArgs('vertexAttrib3f', 4, arguments.length); this._vertexAttrib(index, [x, y, z], 3); }
  vertexAttrib4f(index, x, y, z, w) { this._checkArgs('vertexAttrib4f', 5, arguments.length); this._vertexAttrib(index, [x, y, z, w], 4); }
  _vertexAttribv(method, index, values, count) {
    this._checkArgs(method, 2, arguments.length - 2);
    if (this._listLength(values, method) < count) return this._error(GL.INVALID_VALUE);
    this._vertexAttrib(index, values, count);
  }
  vertexAttrib1fv(index, values) { this._vertexAttribv('vertexAttrib1fv', index, values, 1); }
  vertexAttrib2fv(index, values) { this._vertexAttribv('vertexAttrib2fv', index, values, 2); }
  vertexAttrib3fv(index, values) { this._vertexAttribv('vertexAttrib3fv', index, values, 3); }
  vertexAttrib4fv(index, values) { this._vertexAttribv('vertexAttrib4fv', index, values, 4); }
  getVertexAttrib(index, pname) {
    this._checkArgs('getVertexAttrib', 2, arguments.length);
    index = this._attribIndex(index);
    if (index < 0) return null;
    const a = this._attribs[index];
    switch (pname >>> 0) {
      case GL.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING: return a.buffer;
      case GL.VERTEX_ATTRIB_ARRAY_ENABLED: return a.enabled;
      case GL.VERTEX_ATTRIB_ARRAY_SIZE: return a.size;
      case GL.VERTEX_ATTRIB_ARRAY_STRIDE: return a.stride;
      case GL.VERTEX_ATTRIB_ARRAY_TYPE: return a.type;
      case GL.VERTEX_ATTRIB_ARRAY_NORMALIZED: return a.normalized;
      case GL.CURRENT_VERTEX_ATTRIB: return new Float32Array(this._attribValues[index]);
      case EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: if (this._extensionEnabled('ANGLE_instanced_arrays')) return a.divisor; break;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }
  getVertexAttribOffset(index, pname) {
    this._checkArgs('getVertexAttribOffset', 2, arguments.length);
    index = this._attribIndex(index);
    if (index < 0) return 0;
    if ((pname >>> 0) !== GL.VERTEX_ATTRIB_ARRAY_POINTER) { this._error(GL.INVALID_ENUM); return 0; }
    return this._attribs[index].offset;
  }
  // Puts the state of attribute `from` (as the script set it) on GL's
  // attribute `to`; programs whose attributes were moved by
  // bindAttribLocation read their attributes this way while they draw.
  _applyAttrib(to, from) {
    const a = this._attribs[from];
    if (a.buffer) {
      rawGL.bindBuffer(GL.ARRAY_BUFFER, a.buffer._name);
      this._specifyAttribPointer(to, a);
    }
    if (a.enabled && a.buffer) rawGL.enableVertexAttribArray(to); else rawGL.disableVertexAttribArray(to);
    this._applyAttribValue(to, from);
  }
  // How GL is told an attribute array and a generic value (a WebGL 2
  // context adds integer arrays and values, and divisors).
  _specifyAttribPointer(index, a) { rawGL.vertexAttribPointer(index, a.size, a.type, a.normalized, a.stride, a.offset); }
  _sameAttribPointer(a, b) {
    return a.size === b.size && a.type === b.type && a.normalized === b.normalized && a.stride === b.stride && a.offset === b.offset;
  }
  _applyAttribValue(to, from) {
    const value = this._attribValues[from];
    rawGL.vertexAttrib4f(to, value[0], value[1], value[2], value[3]);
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
    if (unit < 0 || unit >= this._textureUnits.length) return this._error(GL.INVALID_ENUM);
    this._activeUnit = unit;
    rawGL.activeTexture(texture >>> 0);
  }
  bindTexture(target, texture) {
    this._checkArgs('bindTexture', 2, arguments.length);
    target >>>= 0;
    if (!this._bindable(texture, WebGLTexture, 'bindTexture', 2)) return;
    const field = this._unitField(target);
    if (!field) return this._error(GL.INVALID_ENUM);
    texture = texture || null;
    if (texture) {
      if (texture._target && texture._target !== target) return this._error(GL.INVALID_OPERATION);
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
  _texParameter(target, pname, param, isFloat) {
    target >>>= 0; pname >>>= 0;
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    const value = isFloat ? +param : param | 0;
    let field;
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: if (VALID.minFilter.indexOf(value) < 0) return this._error(GL.INVALID_ENUM); field = '_minFilter'; break;
      case GL.TEXTURE_MAG_FILTER: if (VALID.magFilter.indexOf(value) < 0) return this._error(GL.INVALID_ENUM); field = '_magFilter'; break;
      case GL.TEXTURE_WRAP_S: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM); field = '_wrapS'; break;
      case GL.TEXTURE_WRAP_T: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM); field = '_wrapT'; break;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
        if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM);
        if (!(value >= 1)) return this._error(GL.INVALID_VALUE);
        field = '_anisotropy';
        break;
      default: return this._error(GL.INVALID_ENUM);
    }
    if (!texture) return this._error(GL.INVALID_OPERATION);
    texture[field] = value;
    if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
  }
  getTexParameter(target, pname) {
    this._checkArgs('getTexParameter', 2, arguments.length);
    target >>>= 0; pname >>>= 0;
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) { this._error(GL.INVALID_ENUM); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION); return null; }
    switch (pname) {
      case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
      case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
      case GL.TEXTURE_WRAP_S: return texture._wrapS;
      case GL.TEXTURE_WRAP_T: return texture._wrapT;
      case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
    }
    this._error(GL.INVALID_ENUM);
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
    return bytesPerPixel(format, type) ? 0 : GL.INVALID_OPERATION;
  }

  // Checks a whole-image upload; answers the bound texture or null.
  _checkTexImage(target, level, internalformat, width, height, border, format, type) {
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) { this._error(GL.INVALID_ENUM); return null; }
    // An internal format WebGL 1 does not know is INVALID_VALUE, before format and type are looked at.
    if (this._formatTypeAccepted(internalformat, GL.UNSIGNED_BYTE) === GL.INVALID_ENUM) { this._error(GL.INVALID_VALUE); return null; }
    const formatError = this._formatTypeAccepted(format, type);
    if (formatError === GL.INVALID_ENUM) { this._error(formatError); return null; }
    const texture = this._boundTexture(target);
    if (!texture) { this._error(GL.INVALID_OPERATION); return null; }
    const max = target === GL.TEXTURE_2D ? this._limits.maxTextureSize : this._limits.maxCubeMapTextureSize;
    if (level < 0 || width < 0 || height < 0 || border !== 0 || (1 << level) > max ||
        width > max >> level || height > max >> level || isCubeFace(target) && width !== height) {
      this._error(GL.INVALID_VALUE);
      return null;
    }
    if (level > 0 && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) { this._error(GL.INVALID_VALUE); return null; }
    if (internalformat !== format || formatError) { this._error(GL.INVALID_OPERATION); return null; }
    if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) && (target !== GL.TEXTURE_2D || level !== 0)) {
      this._error(GL.INVALID_OPERATION);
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
      const texture = this._checkTexImage(target, level, internalformat, width, height, border, format, type);
      if (!texture) return;
      const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
      if (pixels === null || pixels === undefined) {
        // The library zero-fills 4 bytes per texel; larger images get a zero
        // buffer of their own size.
        if (needed <= 4 * width * height) rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
        else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, new Uint8Array(needed));
      } else {
        if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL)) return this._error(GL.INVALID_OPERATION);
        if (!typedArrayMatches(type, pixels) || pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION);
        rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, this._unpackedPixels(pixels, width, height, format, type));
      }
      this._setLevel(texture, target, level, width, height, format, type);
      return;
    }
    const format = arguments[3] >>> 0, type = arguments[4] >>> 0, source = arguments[5];
    const image = this._imageSource('texImage2D', source);
    if (!image) return;
    const texture = this._checkTexImage(target, level, internalformat, image.width, image.height, 0, format, type);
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
      if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE);
      if (!ArrayBuffer.isView(pixels)) throw this._typeError('texSubImage2D', notOfType(9, 'ArrayBufferView'));
    } else {
      format = arguments[4] >>> 0; type = arguments[5] >>> 0;
      image = this._imageSource('texSubImage2D', arguments[6]);
      if (!image) return;
      width = image.width; height = image.height;
    }
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM);
    const formatError = this._formatTypeAccepted(format, type);
    if (formatError === GL.INVALID_ENUM) return this._error(formatError);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const current = this._level(texture, target, level);
    if (level < 0 || xoffset < 0 || yoffset < 0 || width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    if (!current) return this._error(GL.INVALID_OPERATION);
    if (xoffset + width > current.width || yoffset + height > current.height) return this._error(GL.INVALID_VALUE);
    if (formatError || current.format !== format || current.type !== type) return this._error(GL.INVALID_OPERATION);
    if (format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) return this._error(GL.INVALID_OPERATION);
    if (width === 0 || height === 0) return;
    if (image) { this._uploadImage(texture, target, level, format, type, image, [xoffset, yoffset]); return; }
    const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
    if (!typedArrayMatches(type, pixels) || pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION);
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
      return this._error(GL.INVALID_OPERATION);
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
      this._error(GL.INVALID_OPERATION);
    }
  }

  // What an image source argument holds: an asset image, RGBA pixels
  // (ImageData), or a canvas. Throws TypeError for other values.
  _imageSource(method, source) {
    if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
      const image = source._image;
      const bitmap = source instanceof ImageBitmap;
      if (image.pixels) return { kind: 'pixels', rgba: image.pixels, width: image.width, height: image.height, bitmap: bitmap };
      if (image.asset === null) { this._error(GL.INVALID_VALUE); return null; }
      return { kind: 'asset', asset: image.asset, width: image.width, height: image.height, bitmap: bitmap };
    }
    if (isCanvas(source)) {
      return canvasImageSource(source);
    }
    if (source && typeof source === 'object' && (source.data instanceof Uint8ClampedArray || source.data instanceof Uint8Array) &&
        source.width >>> 0 === source.width && source.height >>> 0 === source.height) {
      if (source.data.length < source.width * source.height * 4) { this._error(GL.INVALID_VALUE); return null; }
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
    const premultiply = this._unpackPremultiplyAlpha && !image.bitmap;
    if (image.kind === 'pixels') {
      let rgba = image.rgba;
      if (premultiply) rgba = premultiplyRows(new Uint8Array(rgba.buffer, rgba.byteOffset, width * height * 4), width, height, GL.RGBA, 4);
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
      else this._error(GL.INVALID_VALUE);
      return;
    }
    if (type === GL.FLOAT || type === EXT.HALF_FLOAT_OES) {
      warnOnce('images upload as 8-bit RGBA; a floating-point texture receives them unconverted');
    }
    // The source texels, top row first, in scratch texture `source`.
    let source = s.texture;
    rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
    if (image.kind === 'asset') {
      const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
      if (!Array.isArray(size) || !(size[0] > 0)) {
        rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
        this._error(GL.INVALID_VALUE);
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
    if (wantFlip || premultiply) {
      if (!this._drawTextureInto(s.texture, s.second, width, height, wantFlip, premultiply)) {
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
      this._error(GL.INVALID_OPERATION);
    }
  }

  copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
    this._checkArgs('copyTexImage2D', 8, arguments.length);
    target >>>= 0; level |= 0; internalformat >>>= 0; x |= 0; y |= 0; width |= 0; height |= 0; border |= 0;
    if ([GL.ALPHA, GL.LUMINANCE, GL.LUMINANCE_ALPHA, GL.RGB, GL.RGBA].indexOf(internalformat) < 0) return this._error(GL.INVALID_ENUM);
    const texture = this._checkTexImage(target, level, internalformat, width, height, border, internalformat, GL.UNSIGNED_BYTE);
    if (!texture || this._readFramebufferIncomplete()) return;
    rawGL.copyTexImage2D(target, level, internalformat, x, y, width, height, 0);
    this._setLevel(texture, target, level, width, height, internalformat, GL.UNSIGNED_BYTE);
  }
  copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
    this._checkArgs('copyTexSubImage2D', 8, arguments.length);
    target >>>= 0; level |= 0;
    if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const current = this._level(texture, target, level);
    xoffset |= 0; yoffset |= 0; width |= 0; height |= 0;
    if (level < 0 || xoffset < 0 || yoffset < 0 || width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    if (!current || xoffset + width > current.width || yoffset + height > current.height) return this._error(GL.INVALID_VALUE);
    if (this._readFramebufferIncomplete()) return;
    rawGL.copyTexSubImage2D(target, level, xoffset, yoffset, x | 0, y | 0, width, height);
  }
  generateMipmap(target) {
    this._checkArgs('generateMipmap', 1, arguments.length);
    target >>>= 0;
    if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM);
    const texture = this._boundTexture(target);
    if (!texture) return this._error(GL.INVALID_OPERATION);
    const faces = target === GL.TEXTURE_2D ? [GL.TEXTURE_2D] : CUBE_FACES;
    const base = this._level(texture, faces[0], 0);
    if (!base || !isPowerOfTwo(base.width) || !isPowerOfTwo(base.height) ||
        base.format === GL.DEPTH_COMPONENT || base.format === GL.DEPTH_STENCIL) {
      return this._error(GL.INVALID_OPERATION);
    }
    for (const face of faces) {
      const l = this._level(texture, face, 0);
      if (!l || l.width !== base.width || l.height !== base.height || l.format !== base.format || l.type !== base.type) {
        return this._error(GL.INVALID_OPERATION);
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
    if ((target >>> 0) !== GL.FRAMEBUFFER) return this._error(GL.INVALID_ENUM);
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
    if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0) return this._error(GL.INVALID_ENUM);
    const framebuffer = this._framebuffer;
    if (!framebuffer) return this._error(GL.INVALID_OPERATION);
    if (level !== 0) return this._error(GL.INVALID_VALUE);
    // Detaching (a null texture) ignores textarget; a texture never bound has no target to attach as.
    if (texture && !texture._target) return this._error(GL.INVALID_OPERATION);
    if (texture && textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return this._error(GL.INVALID_ENUM);
    texture = texture || null;
    if (texture && texture._target && (texture._target === GL.TEXTURE_2D) !== (textarget === GL.TEXTURE_2D)) {
      return this._error(GL.INVALID_OPERATION);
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
      return this._error(GL.INVALID_ENUM);
    }
    const framebuffer = this._framebuffer;
    if (!framebuffer) return this._error(GL.INVALID_OPERATION);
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
  // INVALID_FRAMEBUFFER_OPERATION (recorded here; true when so).
  _framebufferIncomplete() {
    if (!this._framebuffer || this.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE) return false;
    this._error(GL.INVALID_FRAMEBUFFER_OPERATION);
    return true;
  }
  // The same for the framebuffer reads come from (one binding here).
  _readFramebufferIncomplete() { return this._framebufferIncomplete(); }
  _readsDrawingBuffer() { return !this._framebuffer; }
  checkFramebufferStatus(target) {
    this._checkArgs('checkFramebufferStatus', 1, arguments.length);
    if ((target >>> 0) !== GL.FRAMEBUFFER) { this._error(GL.INVALID_ENUM); return 0; }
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
    if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM); return null; }
    const framebuffer = this._framebuffer;
    if (!framebuffer) { this._error(GL.INVALID_OPERATION); return null; }
    const at = framebuffer._attachments.get(attachment);
    if (!at) {
      if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
      this._error(GL.INVALID_ENUM);
      return null;
    }
    const isTexture = at.object instanceof WebGLTexture;
    switch (pname) {
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
      case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
      case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }

  createRenderbuffer() {
    const name = this._freeRenderbuffers.length ? this._freeRenderbuffers.pop() : this._owned('renderbuffer', newGLName('renderbuffer'));
    return new WebGLRenderbuffer(CONTEXT_TOKEN, this, name);
  }
  bindRenderbuffer(target, renderbuffer) {
    this._checkArgs('bindRenderbuffer', 2, arguments.length);
    if (!this._bindable(renderbuffer, WebGLRenderbuffer, 'bindRenderbuffer', 2)) return;
    if ((target >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM);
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
    if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM);
    const formats = [GL.RGBA4, GL.RGB565, GL.RGB5_A1, GL.DEPTH_COMPONENT16, GL.STENCIL_INDEX8, GL.DEPTH_STENCIL];
    if (formats.indexOf(internalformat) < 0 && !(internalformat === EXT.SRGB8_ALPHA8_EXT && this._extensionEnabled('EXT_sRGB'))) {
      return this._error(GL.INVALID_ENUM);
    }
    const renderbuffer = this._renderbuffer;
    if (!renderbuffer) return this._error(GL.INVALID_OPERATION);
    if (width < 0 || height < 0 || width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
      return this._error(GL.INVALID_VALUE);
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
    if ((target >>> 0) !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM); return null; }
    if (!this._renderbuffer) this._error(GL.INVALID_OPERATION);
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
    this._error(GL.INVALID_ENUM);
    return null;
  }

  // ----- shaders and programs

  createShader(type) {
    this._checkArgs('createShader', 1, arguments.length);
    type >>>= 0;
    if (type !== GL.VERTEX_SHADER && type !== GL.FRAGMENT_SHADER) { this._error(GL.INVALID_ENUM); return null; }
    const name = this._owned('shader', rawGL.createShader(type));
    if (!name) return null;
    return new WebGLShader(CONTEXT_TOKEN, this, name, type);
  }
  shaderSource(shader, source) {
    this._checkArgs('shaderSource', 2, arguments.length);
    if (!this._check(shader, WebGLShader, 'shaderSource', 1, false)) return;
    shader._source = String(source);
    rawGL.shaderSource(shader._name, this._glslText(shader._source));
  }
  // The text GL compiles: variables zero-initialised. A WebGL 1 context
  // takes GLSL ES 1.00 only: a '#version 300 es' directive goes to GL as
  // '#version 100', where such a shader fails as a browser fails it (Mesa
  // compiles GLSL ES 3.00 even on an OpenGL ES 2.0 context).
  _glslText(source) {
    return zeroInitializeVariables(source).replace(/^(\s*#[ \t]*version[ \t]+)300[ \t]+es\b/, '$1100');
  }
  getShaderSource(shader) {
    this._checkArgs('getShaderSource', 1, arguments.length);
    if (!this._check(shader, WebGLShader, 'getShaderSource', 1, false)) return null;
    return shader._source;
  }
  compileShader(shader) {
    this._checkArgs('compileShader', 1, arguments.length);
    if (!this._check(shader, WebGLShader, 'compileShader', 1, false)) return;
    rawGL.compileShader(shader._name);
    shader._compiledSource = shader._source;
  }
  getShaderParameter(shader, pname) {
    this._checkArgs('getShaderParameter', 2, arguments.length);
    if (!this._check(shader, WebGLShader, 'getShaderParameter', 1, false)) return null;
    switch (pname >>> 0) {
      case GL.SHADER_TYPE: return shader._type;
      case GL.DELETE_STATUS: return shader._deleted;
      case GL.COMPILE_STATUS: return rawGL.getShaderParameter(shader._name, GL.COMPILE_STATUS) !== 0;
      case 0x91b1: if (this._extensionEnabled('KHR_parallel_shader_compile')) return true; break;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }
  getShaderInfoLog(shader) {
    this._checkArgs('getShaderInfoLog', 1, arguments.length);
    if (!this._check(shader, WebGLShader, 'getShaderInfoLog', 1, false)) return null;
    return rawGL.getShaderInfoLog(shader._name);
  }
  getShaderPrecisionFormat(shadertype, precisiontype) {
    this._checkArgs('getShaderPrecisionFormat', 2, arguments.length);
    shadertype >>>= 0; precisiontype >>>= 0;
    if (shadertype !== GL.VERTEX_SHADER && shadertype !== GL.FRAGMENT_SHADER ||
        precisiontype < GL.LOW_FLOAT || precisiontype > GL.HIGH_INT) {
      this._error(GL.INVALID_ENUM);
      return null;
    }
    // _gl cannot ask; these are the IEEE single-precision and 32-bit integer
    // ranges that the GPUs behind the supported devices give for every precision.
    if (precisiontype <= GL.HIGH_FLOAT) return new WebGLShaderPrecisionFormat(CONTEXT_TOKEN, 127, 127, 23);
    return new WebGLShaderPrecisionFormat(CONTEXT_TOKEN, 31, 30, 0);
  }
  deleteShader(shader) {
    if (!this._startDelete(shader, WebGLShader, 'deleteShader')) return;
    this._ownedNames.shader.delete(shader._name);
    rawGL.deleteShader(shader._name);
  }
  isShader(shader) {
    return this._isLive(shader, WebGLShader, 'isShader') && rawGL.isShader(shader._name);
  }
  createProgram() {
    const name = this._owned('program', rawGL.createProgram());
    if (!name) return null;
    return new WebGLProgram(CONTEXT_TOKEN, this, name);
  }
  attachShader(program, shader) {
    this._checkArgs('attachShader', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'attachShader', 1, false) || !this._check(shader, WebGLShader, 'attachShader', 2, false)) return;
    if (program._shaders.some(function (s) { return s._type === shader._type; })) return this._error(GL.INVALID_OPERATION);
    program._shaders.push(shader);
    rawGL.attachShader(program._name, shader._name);
  }
  detachShader(program, shader) {
    this._checkArgs('detachShader', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'detachShader', 1, false) || !this._check(shader, WebGLShader, 'detachShader', 2, false)) return;
    const at = program._shaders.indexOf(shader);
    if (at < 0) return this._error(GL.INVALID_OPERATION);
    program._shaders.splice(at, 1);
    rawGL.detachShader(program._name, shader._name);
  }
  getAttachedShaders(program) {
    this._checkArgs('getAttachedShaders', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'getAttachedShaders', 1, false)) return null;
    return program._shaders.slice();
  }
  bindAttribLocation(program, index, name) {
    this._checkArgs('bindAttribLocation', 3, arguments.length);
    if (!this._check(program, WebGLProgram, 'bindAttribLocation', 1, false)) return;
    index >>>= 0;
    name = String(name);
    if (index >= this._attribs.length || name.length > 256) return this._error(GL.INVALID_VALUE);
    if (/^(gl_|webgl_|_webgl_)/.test(name)) return this._error(GL.INVALID_OPERATION);
    program._bindings.set(name, index);
  }
  linkProgram(program) {
    this._checkArgs('linkProgram', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'linkProgram', 1, false)) return;
    rawGL.linkProgram(program._name);
    program._linkCount++;
    program._linked = null;
    program._linkLog = null;
    if (rawGL.getProgramParameter(program._name, GL.LINK_STATUS) === 0) return;
    const linked = this._activeVariables(program);
    program._linkLog = this._aliasedAttributes(linked);
    if (program._linkLog === null) program._linked = linked;
  }
  // WebGL fails the link of a program whose bound attributes share a
  // location (each matrix takes a location per column).
  _aliasedAttributes(linked) {
    const owners = new Map();
    for (const a of linked.attributes) {
      for (let s = 0; s < TYPE_INFO[a.type].slots; s++) {
        const other = owners.get(a.scriptLocation + s);
        if (other) return "error: attributes '" + other + "' and '" + a.name + "' are bound to the same location " + (a.scriptLocation + s);
        owners.set(a.scriptLocation + s, a.name);
      }
    }
    return null;
  }

  // What a linked program uses: each uniform and attribute declared in its
  // shaders that GL reports a location for, and where the script sees each
  // attribute (bindAttribLocation may move it away from GL's location).
  _activeVariables(program) {
    const found = this._declaredVariables(program);
    const uniforms = found.uniforms, attributes = found.attributes;
    // The rest (bindAttribLocation's moves, the lookup tables) is common to both sources of the lists.
    return this._finishActiveVariables(program, uniforms, attributes);
  }

  // The uniforms and attributes of a linked program, read from its shaders'
  // declarations and confirmed by GL's locations.
  _declaredVariables(program) {
    const p = program._name;
    const uniforms = [];
    const attributes = [];
    const seen = new Set();
    for (const shader of program._shaders) {
      if (shader._compiledSource === null) continue;
      const defines = shader._type === GL.FRAGMENT_SHADER ? { GL_FRAGMENT_PRECISION_HIGH: 1 } : {};
      let declarations;
      try {
        declarations = parseGlslDeclarations(preprocessGlsl(shader._compiledSource, defines));
      } catch (e) {
        warnOnce('could not read the declarations of a shader: ' + e);
        continue;
      }
      for (const declaration of declarations.uniforms) {
        for (const leaf of uniformLeaves(declaration)) {
          if (seen.has(leaf.name) || !leaf.type) continue;
          seen.add(leaf.name);
          const location = rawGL.getUniformLocation(p, leaf.name);
          if (location < 0) continue;
          let size = 1;
          if (leaf.array) {
            const active = function (i) { return rawGL.getUniformLocation(p, leaf.base + '[' + i + ']') >= 0; };
            let low = 1;
            let high = leaf.declaredSize;
            if (high < 0) { high = 2; while (high < 65536 && active(high - 1)) high *= 2; }
            while (low < high) {
              const mid = (low + high + 1) >> 1;
              if (active(mid - 1)) low = mid; else high = mid - 1;
            }
            size = low;
          }
          uniforms.push({ name: leaf.name, base: leaf.base, array: leaf.array, type: leaf.type, size: size, values: null });
        }
      }
      if (shader._type !== GL.VERTEX_SHADER) continue;
      for (const declaration of declarations.attributes) {
        if (typeof declaration.type !== 'string' || attributes.some(function (a) { return a.name === declaration.name; })) continue;
        const location = rawGL.getAttribLocation(p, declaration.name);
        if (location < 0) continue;
        attributes.push({ name: declaration.name, type: GLSL_TYPES[declaration.type], location: location, scriptLocation: location });
      }
    }
    return { uniforms: uniforms, attributes: attributes };
  }

  _finishActiveVariables(program, uniforms, attributes) {
    const p = program._name;
    // Locations requested with bindAttribLocation, the others where nothing
    // requested is, lowest free first.
    const taken = new Set();
    for (const a of attributes) {
      if (!program._bindings.has(a.name)) continue;
      a.scriptLocation = program._bindings.get(a.name);
      for (let s = 0; s < TYPE_INFO[a.type].slots; s++) taken.add(a.scriptLocation + s);
    }
    for (const a of attributes) {
      if (program._bindings.has(a.name)) continue;
      const slots = TYPE_INFO[a.type].slots;
      const free = function (at) { for (let s = 0; s < slots; s++) if (taken.has(at + s)) return false; return true; };
      let at = a.location;
      if (!free(at)) { at = 0; while (!free(at)) at++; }
      a.scriptLocation = at;
      for (let s = 0; s < slots; s++) taken.add(at + s);
    }
    const moved = [];
    for (const a of attributes) {
      for (let s = 0; s < TYPE_INFO[a.type].slots; s++) {
        if (a.scriptLocation !== a.location) moved.push([a.location + s, a.scriptLocation + s]);
      }
    }
    const glCount = rawGL.getProgramParameter(p, GL.ACTIVE_UNIFORMS);
    if (glCount !== uniforms.length) {
      warnOnce('a program has ' + glCount + ' active uniforms by GL and ' + uniforms.length + ' read from its shaders');
    }
    const uniformsByName = new Map();
    for (const u of uniforms) {
      uniformsByName.set(u.name, u);
      if (u.array) uniformsByName.set(u.base, u);
    }
    const attributesByName = new Map(attributes.map(function (a) { return [a.name, a]; }));
    return { uniforms: uniforms, uniformsByName: uniformsByName, attributes: attributes, attributesByName: attributesByName, moved: moved };
  }

  getProgramParameter(program, pname) {
    this._checkArgs('getProgramParameter', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getProgramParameter', 1, false)) return null;
    switch (pname >>> 0) {
      case GL.DELETE_STATUS: return program._deleted;
      case GL.LINK_STATUS: return program._linked !== null;
      case GL.VALIDATE_STATUS: return rawGL.getProgramParameter(program._name, GL.VALIDATE_STATUS) !== 0;
      case GL.ATTACHED_SHADERS: return program._shaders.length;
      case GL.ACTIVE_ATTRIBUTES: return program._linked ? program._linked.attributes.length : 0;
      case GL.ACTIVE_UNIFORMS: return program._linked ? program._linked.uniforms.length : 0;
      case 0x91b1: if (this._extensionEnabled('KHR_parallel_shader_compile')) return true; break;
    }
    this._error(GL.INVALID_ENUM);
    return null;
  }
  getProgramInfoLog(program) {
    this._checkArgs('getProgramInfoLog', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'getProgramInfoLog', 1, false)) return null;
    return program._linkLog !== null ? program._linkLog : rawGL.getProgramInfoLog(program._name);
  }
  validateProgram(program) {
    this._checkArgs('validateProgram', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'validateProgram', 1, false)) return;
    rawGL.validateProgram(program._name);
  }
  useProgram(program) {
    this._checkArgs('useProgram', 1, arguments.length);
    if (!this._check(program, WebGLProgram, 'useProgram', 1, true, GL.INVALID_OPERATION)) return;
    program = program || null;
    if (program && !program._linked) return this._error(GL.INVALID_OPERATION);
    this._program = program;
    rawGL.useProgram(glName(program));
  }
  isProgram(program) {
    return this._isLive(program, WebGLProgram, 'isProgram') && rawGL.isProgram(program._name);
  }
  deleteProgram(program) {
    if (!this._startDelete(program, WebGLProgram, 'deleteProgram')) return;
    this._ownedNames.program.delete(program._name);
    rawGL.deleteProgram(program._name);
  }
  getActiveUniform(program, index) {
    this._checkArgs('getActiveUniform', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getActiveUniform', 1, false)) return null;
    const list = program._linked ? program._linked.uniforms : [];
    index >>>= 0;
    if (index >= list.length) { this._error(GL.INVALID_VALUE); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, list[index].size);
  }
  getActiveAttrib(program, index) {
    this._checkArgs('getActiveAttrib', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getActiveAttrib', 1, false)) return null;
    const list = program._linked ? program._linked.attributes : [];
    index >>>= 0;
    if (index >= list.length) { this._error(GL.INVALID_VALUE); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, 1);
  }
  _checkVariableName(name) {
    if (name.length > 256) { this._error(GL.INVALID_VALUE); return false; }
    return !/^(webgl_|_webgl_)/.test(name);
  }
  getAttribLocation(program, name) {
    this._checkArgs('getAttribLocation', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getAttribLocation', 1, false)) return -1;
    name = String(name);
    if (!this._checkVariableName(name)) return -1;
    if (!program._linked) { this._error(GL.INVALID_OPERATION); return -1; }
    const attribute = program._linked.attributesByName.get(name);
    if (attribute) return attribute.scriptLocation;
    return program._linked.moved.length ? -1 : rawGL.getAttribLocation(program._name, name);
  }
  getUniformLocation(program, name) {
    this._checkArgs('getUniformLocation', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniformLocation', 1, false)) return null;
    name = String(name);
    if (!this._checkVariableName(name)) return null;
    if (!program._linked) { this._error(GL.INVALID_OPERATION); return null; }
    const location = rawGL.getUniformLocation(program._name, name);
    if (location < 0) return null;
    let uniform = program._linked.uniformsByName.get(name) || null;
    let element = 0;
    const indexed = /^(.*)\[(\d+)\]$/.exec(name);
    if (indexed && (!uniform || uniform.name !== name || uniform.array)) {
      const base = program._linked.uniformsByName.get(indexed[1]);
      if (base && base.array) { uniform = base; element = parseInt(indexed[2], 10); }
    }
    return new WebGLUniformLocation(CONTEXT_TOKEN, program, location, uniform, element);
  }

  // ----- uniforms. Values are also kept for getUniform, which _gl lacks.

  // The GL location to set, or -1 after recording an error; null and
  // undefined locations are ignored, as in WebGL.
  _uniformLocation(location, method, kind, components) {
    if (location === null || location === undefined) return -1;
    if (!(location instanceof WebGLUniformLocation)) throw this._typeError(method, notOfType(1, 'WebGLUniformLocation'));
    const program = this._program;
    if (!program || location._program !== program || location._linkCount !== program._linkCount) {
      this._error(GL.INVALID_OPERATION);
      return -1;
    }
    if (location._uniform && !uniformSetterFits(location._uniform, kind, components)) {
      this._error(GL.INVALID_OPERATION);
      return -1;
    }
    return location._location;
  }
  _rememberUniform(location, values, count) {
    const uniform = location._uniform;
    if (!uniform) return;
    const info = TYPE_INFO[uniform.type];
    if (!uniform.values) {
      const Values = info.kind === 'i' || info.kind === 's' ? Int32Array : info.kind === 'u' ? Uint32Array : Float32Array;
      uniform.values = new Values(info.components * uniform.size);
    }
    const start = location._element * info.components;
    const n = Math.min(count * info.components, uniform.values.length - start);
    for (let i = 0; i < n; i++) {
      const v = values[i];
      uniform.values[start + i] = info.kind === 'b' ? (v ? 1 : 0) : v;
    }
  }
  _samplerValuesValid(location, values, n) {
    const uniform = location._uniform;
    if (!uniform || TYPE_INFO[uniform.type].kind !== 's') return true;
    for (let i = 0; i < n; i++) {
      if (values[i] < 0 || values[i] >= this._textureUnits.length) { this._error(GL.INVALID_VALUE); return false; }
    }
    return true;
  }
  _uniformScalars(method, location, kind, values) {
    const gl = this._uniformLocation(location, method, kind, values.length);
    if (gl < 0) return;
    if (kind === 'i') {
      for (let i = 0; i < values.length; i++) values[i] |= 0;
      if (!this._samplerValuesValid(location, values, values.length)) return;
    } else {
      for (let i = 0; i < values.length; i++) values[i] = +values[i];
    }
    switch (kind + values.length) {
      case 'f1': rawGL.uniform1f(gl, values[0]); break;
      case 'f2': rawGL.uniform2f(gl, values[0], values[1]); break;
      case 'f3': rawGL.uniform3f(gl, values[0], values[1], values[2]); break;
      case 'f4': rawGL.uniform4f(gl, values[0], values[1], values[2], values[3]); break;
      case 'i1': rawGL.uniform1i(gl, values[0]); break;
      case 'i2': rawGL.uniform2i(gl, values[0], values[1]); break;
      case 'i3': rawGL.uniform3i(gl, values[0], values[1], values[2]); break;
      case 'i4': rawGL.uniform4i(gl, values[0], values[1], values[2], values[3]); break;
    }
    this._rememberUniform(location, values, 1);
  }
  uniform1f(location, x) { this._checkArgs('uniform1f', 2, arguments.length); this._uniformScalars('uniform1f', location, 'f', [x]); }
  uniform2f(location, x, y) { this._checkArgs('uniform2f', 3, arguments.length); this._uniformScalars('uniform2f', location, 'f', [x, y]); }
  uniform3f(location, x, y, z) { this._checkArgs('uniform3f', 4, arguments.length); this._uniformScalars('uniform3f', location, 'f', [x, y, z]); }
  uniform4f(location, x, y, z, w) { this._checkArgs('uniform4f', 5, arguments.length); this._uniformScalars('uniform4f', location, 'f', [x, y, z, w]); }
  uniform1i(location, x) { this._checkArgs('uniform1i', 2, arguments.length); this._uniformScalars('uniform1i', location, 'i', [x]); }
  uniform2i(location, x, y) { this._checkArgs('uniform2i', 3, arguments.length); this._uniformScalars('uniform2i', location, 'i', [x, y]); }
  uniform3i(location, x, y, z) { this._checkArgs('uniform3i', 4, arguments.length); this._uniformScalars('uniform3i', location, 'i', [x, y, z]); }
  uniform4i(location, x, y, z, w) { this._checkArgs('uniform4i', 5, arguments.length); this._uniformScalars('uniform4i', location, 'i', [x, y, z, w]); }

  _uniformVector(method, location, kind, components, values, transpose) {
    const length = this._listLength(values, method);
    const gl = this._uniformLocation(location, method, kind, components);
    if (gl < 0) return;
    const per = kind === 'm' ? components * components : components;
    if (kind === 'm' && transpose) return this._error(GL.INVALID_VALUE);
    if (length === 0 || length % per) return this._error(GL.INVALID_VALUE);
    const count = length / per;
    const uniform = location._uniform;
    if (uniform && !uniform.array && count > 1) return this._error(GL.INVALID_OPERATION);
    const data = kind === 'i' ? intArray(values) : floatArray(values);
    if (kind === 'i' && !this._samplerValuesValid(location, data, data.length)) return;
    switch (method) {
      case 'uniform1fv': rawGL.uniform1fv(gl, data); break;
      case 'uniform2fv': rawGL.uniform2fv(gl, data); break;
      case 'uniform3fv': rawGL.uniform3fv(gl, data); break;
      case 'uniform4fv': rawGL.uniform4fv(gl, data); break;
      case 'uniform1iv': rawGL.uniform1iv(gl, data); break;
      case 'uniform2iv': rawGL.uniform2iv(gl, data); break;
      case 'uniform3iv': rawGL.uniform3iv(gl, data); break;
      case 'uniform4iv': rawGL.uniform4iv(gl, data); break;
      case 'uniformMatrix2fv': rawGL.uniformMatrix2fv(gl, false, data); break;
      case 'uniformMatrix3fv': rawGL.uniformMatrix3fv(gl, false, data); break;
      case 'uniformMatrix4fv': rawGL.uniformMatrix4fv(gl, false, data); break;
    }
    this._rememberUniform(location, data, count);
  }
  uniform1fv(location, v) { this._checkArgs('uniform1fv', 2, arguments.length); this._uniformVector('uniform1fv', location, 'f', 1, v); }
  uniform2fv(location, v) { this._checkArgs('uniform2fv', 2, arguments.length); this._uniformVector('uniform2fv', location, 'f', 2, v); }
  uniform3fv(location, v) { this._checkArgs('uniform3fv', 2, arguments.length); this._uniformVector('uniform3fv', location, 'f', 3, v); }
  uniform4fv(location, v) { this._checkArgs('uniform4fv', 2, arguments.length); this._uniformVector('uniform4fv', location, 'f', 4, v); }
  uniform1iv(location, v) { this._checkArgs('uniform1iv', 2, arguments.length); this._uniformVector('uniform1iv', location, 'i', 1, v); }
  uniform2iv(location, v) { this._checkArgs('uniform2iv', 2, arguments.length); this._uniformVector('uniform2iv', location, 'i', 2, v); }
  uniform3iv(location, v) { this._checkArgs('uniform3iv', 2, arguments.length); this._uniformVector('uniform3iv', location, 'i', 3, v); }
  uniform4iv(location, v) { this._checkArgs('uniform4iv', 2, arguments.length); this._uniformVector('uniform4iv', location, 'i', 4, v); }
  uniformMatrix2fv(location, transpose, v) { this._checkArgs('uniformMatrix2fv', 3, arguments.length); this._uniformVector('uniformMatrix2fv', location, 'm', 2, v, transpose); }
  uniformMatrix3fv(location, transpose, v) { this._checkArgs('uniformMatrix3fv', 3, arguments.length); this._uniformVector('uniformMatrix3fv', location, 'm', 3, v, transpose); }
  uniformMatrix4fv(location, transpose, v) { this._checkArgs('uniformMatrix4fv', 3, arguments.length); this._uniformVector('uniformMatrix4fv', location, 'm', 4, v, transpose); }

  getUniform(program, location) {
    this._checkArgs('getUniform', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniform', 1, false)) return null;
    if (!(location instanceof WebGLUniformLocation)) throw this._typeError('getUniform', notOfType(2, 'WebGLUniformLocation'));
    if (location._program !== program || location._linkCount !== program._linkCount || !program._linked) {
      this._error(GL.INVALID_OPERATION);
      return null;
    }
    const uniform = location._uniform;
    if (!uniform) { warnOnce('getUniform of a uniform the context could not type answers null'); return null; }
    const info = TYPE_INFO[uniform.type];
    const start = location._element * info.components;
    const stored = uniform.values;
    const read = function (i) { return stored ? stored[start + i] : 0; };
    if (info.components === 1) {
      if (info.kind === 'b') return read(0) !== 0;
      return read(0);
    }
    const values = [];
    for (let i = 0; i < info.components; i++) values.push(read(i));
    if (info.kind === 'b') return values.map(function (v) { return v !== 0; });
    if (info.kind === 'i') return new Int32Array(values);
    if (info.kind === 'u') return new Uint32Array(values);
    return new Float32Array(values);
  }

  // ----- drawing

  // WebGL's checks before a draw: a linked program, no enabled attribute
  // without a buffer, and no attribute read beyond its buffer.
  // lastVertex: the highest vertex read (-1: none); instances: how many are
  // drawn, which bounds what attributes with a divisor read.
  // Front and back stencil settings must match only with the stencil test
  // on (whether or not the framebuffer has a stencil buffer, as in Chromium),
  // compared on 8 stencil bits (a reference clamped to them).
  _stencilFacesAgree() {
    if (!this._enabled.get(GL.STENCIL_TEST)) return true;
    const front = this._stencil[0], back = this._stencil[1];
    if (front.ref === back.ref && front.valueMask === back.valueMask && front.writeMask === back.writeMask) return true;
    const max = 0xff;
    const clamp = function (ref) { return Math.min(Math.max(ref, 0), max); };
    return clamp(front.ref) === clamp(back.ref) && (front.valueMask & max) === (back.valueMask & max) &&
      (front.writeMask & max) === (back.writeMask & max);
  }
  _checkDraw(lastVertex, instances) {
    const program = this._program;
    if (!program || !program._linked) { this._error(GL.INVALID_OPERATION); return false; }
    if (!this._stencilFacesAgree()) { this._error(GL.INVALID_OPERATION); return false; }
    const attribs = this._attribs;
    for (let i = 0; i < attribs.length; i++) {
      if (attribs[i].enabled && !attribs[i].buffer) { this._error(GL.INVALID_OPERATION); return false; }
    }
    if (this._divisorsSet) {
      let divided = 0, undivided = 0;
      for (let i = 0; i < attribs.length; i++) if (attribs[i].enabled) { if (attribs[i].divisor) divided++; else undivided++; }
      // Some enabled array must advance per vertex.
      if (divided && !undivided) { this._error(GL.INVALID_OPERATION); return false; }
    }
    if (lastVertex < 0) return true;
    for (const attribute of program._linked.attributes) {
      for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
        const a = attribs[attribute.scriptLocation + s];
        if (!a || !a.enabled) continue;
        const last = a.divisor ? Math.ceil(instances / a.divisor) - 1 : lastVertex;
        if (last < 0) continue;
        const elementBytes = this._attribElementBytes(a);
        const stride = a.stride || elementBytes;
        if (a.offset + last * stride + elementBytes > a.buffer._size) { this._error(GL.INVALID_OPERATION); return false; }
      }
    }
    return true;
  }
  _attribElementBytes(a) { return a.size * attribTypeSize(a.type); }
  // Makes the draw `times` times (instances that no attribute tells apart).
  _drawWithProgramAttributes(draw, times) {
    const moved = this._program._linked.moved;
    if (!moved.length) { for (let i = 0; i < times; i++) draw(); return; }
    for (const pair of moved) this._applyAttrib(pair[0], pair[1]);
    try {
      for (let i = 0; i < times; i++) draw();
    } finally {
      for (const pair of moved) this._applyAttrib(pair[0], pair[0]);
      rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
    }
  }
  drawArrays(mode, first, count) {
    this._checkArgs('drawArrays', 3, arguments.length);
    this._drawArrays(mode, first, count, 1);
  }
  drawElements(mode, count, type, offset) {
    this._checkArgs('drawElements', 4, arguments.length);
    this._drawElements(mode, count, type, offset, 1);
  }
  _drawArrays(mode, first, count, instances) {
    mode >>>= 0; first |= 0; count |= 0; instances |= 0;
    if (mode > GL.TRIANGLE_FAN) return this._error(GL.INVALID_ENUM);
    if (first < 0 || count < 0 || instances < 0) return this._error(GL.INVALID_VALUE);
    if (!this._checkDraw(count && instances ? first + count - 1 : -1, instances) || count === 0 || instances === 0) return;
    if (!this._framebuffer) this._presented = false;
    this._issueDrawArrays(mode, first, count, instances);
  }
  // The GL draws of a checked draw call: here instances are drawn one by
  // one (OpenGL ES 2.0 has no instanced draws).
  _issueDrawArrays(mode, first, count, instances) {
    if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawArrays(mode, first, count); }, instances); return; }
    const self = this;
    this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawArrays(mode, first, count); }); }, 1);
  }
  _issueDrawElements(mode, count, type, offset, instances) {
    if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawElements(mode, count, type, offset); }, instances); return; }
    const self = this;
    this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawElements(mode, count, type, offset); }); }, 1);
  }
  // Bytes of an index type (0: not one the context takes).
  _indexBytes(type) {
    if (type === GL.UNSIGNED_BYTE) return 1;
    if (type === GL.UNSIGNED_SHORT) return 2;
    if (type === GL.UNSIGNED_INT && this._extensionEnabled('OES_element_index_uint')) return 4;
    return 0;
  }
  _drawElements(mode, count, type, offset, instances) {
    mode >>>= 0; count |= 0; type >>>= 0; instances |= 0;
    offset = Math.trunc(Number(offset)) || 0;
    if (mode > GL.TRIANGLE_FAN) return this._error(GL.INVALID_ENUM);
    const indexBytes = this._indexBytes(type);
    if (!indexBytes) return this._error(GL.INVALID_ENUM);
    if (count < 0 || offset < 0 || instances < 0) return this._error(GL.INVALID_VALUE);
    if (offset % indexBytes) return this._error(GL.INVALID_OPERATION);
    const elements = this._elementArrayBuffer;
    // No index is read when count is 0, so the range is not checked then.
    if (!elements || count && offset + count * indexBytes > elements._size) return this._error(GL.INVALID_OPERATION);
    if (!this._checkDraw(count && instances ? this._maxIndex(elements, indexBytes, offset, count) : -1, instances) || count === 0 || instances === 0) return;
    if (!this._framebuffer) this._presented = false;
    this._issueDrawElements(mode, count, type, offset, instances);
  }

  // ----- instancing (ANGLE_instanced_arrays), emulated: one draw per
  // instance, each attribute with a divisor given as a constant value read
  // from the copy of its buffer.

  _vertexAttribDivisor(index, divisor, argumentCount) {
    this._checkArgs('ANGLEInstancedArrays.vertexAttribDivisorANGLE', 2, argumentCount);
    index = this._attribIndex(index);
    if (index < 0) return;
    this._attribs[index].divisor = divisor >>> 0;
    if (divisor >>> 0) this._divisorsSet = true;
  }
  // The enabled attributes with a divisor that the program reads, with the
  // GL location each is read at.
  _dividedAttributes() {
    const found = [];
    const linked = this._program._linked;
    for (const attribute of linked.attributes) {
      for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
        const a = this._attribs[attribute.scriptLocation + s];
        if (a && a.enabled && a.divisor) found.push({ location: attribute.location + s, script: attribute.scriptLocation + s, attrib: a });
      }
    }
    return found;
  }
  _drawInstances(instances, draw) {
    const divided = this._dividedAttributes();
    if (!divided.length) {
      for (let i = 0; i < instances; i++) draw();
      return;
    }
    for (const d of divided) rawGL.disableVertexAttribArray(d.location);
    try {
      for (let i = 0; i < instances; i++) {
        for (const d of divided) {
          const v = instanceValue(d.attrib, Math.floor(i / d.attrib.divisor));
          rawGL.vertexAttrib4f(d.location, v[0], v[1], v[2], v[3]);
        }
        draw();
      }
    } finally {
      for (const d of divided) {
        rawGL.enableVertexAttribArray(d.location);
        const value = this._attribValues[d.script];
        rawGL.vertexAttrib4f(d.location, value[0], value[1], value[2], value[3]);
      }
    }
  }
  _maxIndex(buffer, indexBytes, offset, count) {
    const key = indexBytes + ':' + offset + ':' + count;
    if (!buffer._maxIndexCache) buffer._maxIndexCache = new Map();
    const cached = buffer._maxIndexCache.get(key);
    if (cached !== undefined) return cached;
    const shadow = buffer._shadow;
    const Type = indexBytes === 1 ? Uint8Array : indexBytes === 2 ? Uint16Array : Uint32Array;
    const indices = new Type(shadow.buffer, shadow.byteOffset + offset, count);
    // With primitive restart (WebGL 2) the type's largest value is no index.
    const restart = this._primitiveRestart ? (indexBytes === 1 ? 0xff : indexBytes === 2 ? 0xffff : 0xffffffff) : -1;
    let max = 0;
    for (let i = 0; i < indices.length; i++) if (indices[i] > max && indices[i] !== restart) max = indices[i];
    if (buffer._maxIndexCache.size > 64) buffer._maxIndexCache.clear();
    buffer._maxIndexCache.set(key, max);
    return max;
  }

  // Reads through _gl.readPixels, clipped to the framebuffer: bytes for
  // pixels outside it are left as they were, as WebGL asks.
  readPixels(x, y, width, height, format, type, pixels) {
    this._checkArgs('readPixels', 7, arguments.length);
    x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
    if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE);
    if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
    if ([GL.ALPHA, GL.RGB, GL.RGBA].indexOf(format) < 0) return this._error(GL.INVALID_ENUM);
    // FLOAT is a readPixels type only with a float colour buffer extension.
    const floatRead = this._extensionEnabled('OES_texture_float') || this._extensionEnabled('WEBGL_color_buffer_float');
    if ([GL.UNSIGNED_BYTE, GL.UNSIGNED_SHORT_5_6_5, GL.UNSIGNED_SHORT_4_4_4_4, GL.UNSIGNED_SHORT_5_5_5_1].indexOf(type) < 0 &&
        !(type === GL.FLOAT && floatRead)) {
      return this._error(GL.INVALID_ENUM);
    }
    if (format !== GL.RGBA || type !== GL.UNSIGNED_BYTE) return this._error(GL.INVALID_OPERATION);
    if (!(pixels instanceof Uint8Array)) return this._error(GL.INVALID_OPERATION);
    if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE);
    const needed = imageByteSize(width, height, 4, this._packAlignment);
    if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION);
    if (this._readFramebufferIncomplete()) return;
    if (width === 0 || height === 0) return;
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
      case GL.MAX_TEXTURE_IMAGE_UNITS: return this._linkedLimits().maxTextureImageUnits;
      case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS: return this._linkedLimits().maxVertexTextureImageUnits;
      case GL.MAX_VERTEX_UNIFORM_VECTORS: return this._linkedLimits().maxVertexUniformVectors;
      case GL.MAX_FRAGMENT_UNIFORM_VECTORS: return this._linkedLimits().maxFragmentUniformVectors;
      case GL.MAX_VARYING_VECTORS: return this._linkedLimits().maxVaryingVectors;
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
    this._error(GL.INVALID_ENUM);
    return null;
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
