// ---------------------------------------------------------------------------
// WebGL object wrappers. The GL names are plain integers on the _gl side; the
// wrappers carry what WebGL must know about each object and GL cannot tell.

import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL } from './constants.js';

// Makes the own properties that hold an object's state non-enumerable, so
// that a script listing them sees what a browser's object shows: nothing.
function hideOwnState(object) {
  for (const key of Object.keys(object)) Object.defineProperty(object, key, { enumerable: false });
}

class WebGLObject {
  constructor(token, context, name) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    this._context = context;
    this._name = name;
    this._deleted = false;
  }
}

class WebGLBuffer extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._target = 0;
    this._size = 0;
    this._usage = GL.STATIC_DRAW;
    this._shadow = null;       // element array data, kept for index range checks
    this._version = 0;
    this._maxIndexCache = null;
    this._released = false;    // deleted, and no vertex array holds it any more
    hideOwnState(this);
  }
}

class WebGLTexture extends WebGLObject {
  constructor(token, context) {
    super(token, context, 0);  // named at its first binding, when its target is known
    this._target = 0;
    this._minFilter = GL.NEAREST_MIPMAP_LINEAR;
    this._magFilter = GL.LINEAR;
    this._wrapS = GL.REPEAT;
    this._wrapT = GL.REPEAT;
    this._anisotropy = 1;
    this._levels = new Map();  // image target → [ {width, height, format, type} per level ]
    hideOwnState(this);
  }
}

class WebGLRenderbuffer extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._bound = false;
    this._width = 0;
    this._height = 0;
    this._format = GL.RGBA4;
    this._glFormat = GL.RGBA4;
    hideOwnState(this);
  }
}

class WebGLFramebuffer extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._bound = false;
    this._attachments = new Map();  // attachment point → {object, textarget, level}
    hideOwnState(this);
  }
}

class WebGLShader extends WebGLObject {
  constructor(token, context, name, type) {
    super(token, context, name);
    this._type = type;
    this._source = '';
    this._compiledSource = null;
    hideOwnState(this);
  }
}

class WebGLProgram extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._shaders = [];
    this._bindings = new Map();    // bindAttribLocation requests, applied at the next link
    this._linkCount = 0;
    this._linked = null;           // what the last successful link made active
    this._linkLog = null;          // the context's own reason when it failed a link GL made
    hideOwnState(this);
  }
}

// One vertex attribute's array state, as a vertex array object holds it.
function newAttrib() {
  return { enabled: false, buffer: null, size: 4, type: GL.FLOAT, normalized: false, stride: 0, offset: 0, divisor: 0, integer: false };
}

// A vertex array object's state (WebGL 1's extension's and WebGL 2's own).
function initVertexArray(vertexArray, attribCount) {
  vertexArray._bound = false;
  vertexArray._attribs = [];
  for (let i = 0; i < attribCount; i++) vertexArray._attribs.push(newAttrib());
  vertexArray._elementArrayBuffer = null;
  hideOwnState(vertexArray);
}

class WebGLVertexArrayObjectOES extends WebGLObject {
  constructor(token, context, attribCount) {
    super(token, context, 0);
    initVertexArray(this, attribCount);
  }
}

class WebGLUniformLocation {
  constructor(token, program, location, uniform, element) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    this._program = program;
    this._linkCount = program._linkCount;
    this._location = location;
    this._uniform = uniform;       // the active uniform it belongs to, or null when unknown
    this._element = element;       // index within an array uniform
    hideOwnState(this);
  }
}

// Read-only attributes on the prototype, as a browser's objects have them.
class WebGLActiveInfo {
  constructor(token, name, type, size) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_info', { value: [name, type, size] });
  }
  get name() { return this._info[0]; }
  get type() { return this._info[1]; }
  get size() { return this._info[2]; }
}

class WebGLShaderPrecisionFormat {
  constructor(token, rangeMin, rangeMax, precision) {
    if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, '_format', { value: [rangeMin, rangeMax, precision] });
  }
  get rangeMin() { return this._format[0]; }
  get rangeMax() { return this._format[1]; }
  get precision() { return this._format[2]; }
}

export { hideOwnState, WebGLObject, WebGLBuffer, WebGLTexture, WebGLRenderbuffer, WebGLFramebuffer,
  WebGLShader, WebGLProgram, initVertexArray, WebGLVertexArrayObjectOES, WebGLUniformLocation,
  WebGLActiveInfo, WebGLShaderPrecisionFormat };
