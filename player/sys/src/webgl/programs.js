// ---------------------------------------------------------------------------
// The WebGL 1 context's shaders and programs: compiling, linking and what a
// linked program reports.

import { rawGL } from '../core/raw.js';
import { warnOnce } from '../core/console.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL } from './constants.js';
import { WebGLShader, WebGLProgram, WebGLUniformLocation, WebGLActiveInfo, WebGLShaderPrecisionFormat } from './objects.js';
import { GLSL_TYPES, TYPE_INFO, zeroInitializeVariables, preprocessGlsl, parseGlslDeclarations, uniformLeaves } from './glsl.js';
import { glName, defineMethods, WebGLRenderingContext } from './context.js';

// The characters a name given to bindAttribLocation, getAttribLocation
// and getUniformLocation may hold (others give INVALID_VALUE): printable
// ASCII but " $ ' @ \ and `, and tab, line feed, vertical tab, form feed
// and carriage return. Shader source is not checked: GL's compiler refuses
// what it cannot read, as in Chromium.
const GLSL_NAME_CHARACTERS = /^[\t\n\v\f\r !#%&(-?A-[\]-_a-~]*$/;

defineMethods(WebGLRenderingContext, class {
  // ----- shaders and programs

  createShader(type) {
    this._checkArgs('createShader', 1, arguments.length);
    type >>>= 0;
    if (type !== GL.VERTEX_SHADER && type !== GL.FRAGMENT_SHADER) { this._error(GL.INVALID_ENUM, 'createShader', 'invalid shader type'); return null; }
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
    this._error(GL.INVALID_ENUM, 'getShaderParameter', 'invalid parameter name');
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
      const shaderValid = shadertype === GL.VERTEX_SHADER || shadertype === GL.FRAGMENT_SHADER;
      this._error(GL.INVALID_ENUM, 'getShaderPrecisionFormat', shaderValid ? 'invalid precision type' : 'invalid shader type');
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
    if (program._shaders.some(function (s) { return s._type === shader._type; })) return this._error(GL.INVALID_OPERATION, 'attachShader', 'shader attachment already has shader');
    program._shaders.push(shader);
    rawGL.attachShader(program._name, shader._name);
  }
  detachShader(program, shader) {
    this._checkArgs('detachShader', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'detachShader', 1, false) || !this._check(shader, WebGLShader, 'detachShader', 2, false)) return;
    const at = program._shaders.indexOf(shader);
    if (at < 0) return this._error(GL.INVALID_OPERATION, 'detachShader', 'shader not attached');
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
    if (index >= this._attribs.length || name.length > 256) return this._glError(GL.INVALID_VALUE, 'glBindAttribLocation', 'Index must be less than MAX_VERTEX_ATTRIBS.');
    if (/^(gl_|webgl_|_webgl_)/.test(name)) return this._error(GL.INVALID_OPERATION, 'bindAttribLocation', 'reserved prefix');
    if (!GLSL_NAME_CHARACTERS.test(name)) return this._glError(GL.INVALID_VALUE, 'glBindAttribLocation', 'Name contains invalid characters.');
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
    this._error(GL.INVALID_ENUM, 'getProgramParameter', 'invalid parameter name');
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
    if (program && !program._linked) return this._error(GL.INVALID_OPERATION, 'useProgram', 'program not valid');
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
    if (index >= list.length) { this._glError(GL.INVALID_VALUE, 'glGetActiveUniform', 'Index must be less than program active uniform count.'); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, list[index].size);
  }
  getActiveAttrib(program, index) {
    this._checkArgs('getActiveAttrib', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getActiveAttrib', 1, false)) return null;
    const list = program._linked ? program._linked.attributes : [];
    index >>>= 0;
    if (index >= list.length) { this._glError(GL.INVALID_VALUE, 'glGetActiveAttrib', 'Index must be less than program active uniform count.'); return null; }
    return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, 1);
  }
  _checkVariableName(fn, name) {
    if (name.length > 256) { this._error(GL.INVALID_VALUE, fn, 'location length > 256'); return false; }
    if (!GLSL_NAME_CHARACTERS.test(name)) { this._error(GL.INVALID_VALUE, fn, 'string not ASCII'); return false; }
    return !/^(webgl_|_webgl_)/.test(name);
  }
  getAttribLocation(program, name) {
    this._checkArgs('getAttribLocation', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getAttribLocation', 1, false)) return -1;
    name = String(name);
    if (!this._checkVariableName('getAttribLocation', name)) return -1;
    if (!program._linked) { this._error(GL.INVALID_OPERATION, 'getAttribLocation', 'program not linked'); return -1; }
    const attribute = program._linked.attributesByName.get(name);
    if (attribute) return attribute.scriptLocation;
    return program._linked.moved.length ? -1 : rawGL.getAttribLocation(program._name, name);
  }
  getUniformLocation(program, name) {
    this._checkArgs('getUniformLocation', 2, arguments.length);
    if (!this._check(program, WebGLProgram, 'getUniformLocation', 1, false)) return null;
    name = String(name);
    if (!this._checkVariableName('getUniformLocation', name)) return null;
    if (!program._linked) { this._error(GL.INVALID_OPERATION, 'getUniformLocation', 'program not linked'); return null; }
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
});
