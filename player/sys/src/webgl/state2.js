// ---------------------------------------------------------------------------
// The WebGL 2 context's state, query and sync objects, and the queries of
// state (getParameter).

import { rawGL } from '../core/raw.js';
import { queueTask } from '../web/timers.js';
import { CONTEXT_TOKEN } from '../dom/elements.js';
import { GL, EXT } from './constants.js';
import { VALID, glEnum, defineMethods } from './context.js';
import { GL2 } from './constants2.js';
import { WebGLQuery, WebGLSync } from './objects2.js';
import { WEBGL1, VALID2, WebGL2RenderingContext } from './context2.js';

defineMethods(WebGL2RenderingContext, class {
  // ----- state

  enable(cap) {
    this._checkArgs('enable', 1, arguments.length);
    this._setCapability(cap, true);
  }
  disable(cap) {
    this._checkArgs('disable', 1, arguments.length);
    this._setCapability(cap, false);
  }
  _blendEquationValid(mode) { return WEBGL1._blendEquationValid.call(this, mode) || mode === GL2.MIN || mode === GL2.MAX; }
  hint(target, mode) {
    this._checkArgs('hint', 2, arguments.length);
    if ((target >>> 0) === GL2.FRAGMENT_SHADER_DERIVATIVE_HINT) {
      mode >>>= 0;
      if (VALID.hintMode.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'hint', `Enum ${glEnum(mode)} is currently not supported.`);
      this._hints.set(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
      rawGL.hint(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
      return;
    }
    WEBGL1.hint.call(this, target, mode);
  }
  pixelStorei(pname, param) {
    this._checkArgs('pixelStorei', 2, arguments.length);
    const field = VALID2.pixelStore.get(pname >>> 0);
    if (!field) return WEBGL1.pixelStorei.call(this, pname, param);
    param |= 0;
    if (param < 0) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'negative value');
    this[field] = param;
    rawGL.pixelStorei(pname >>> 0, param);
  }

  // ----- queries

  createQuery() {
    const name = this._owned('query', rawGL.createQuery());
    return name ? new WebGLQuery(CONTEXT_TOKEN, this, name) : null;
  }
  deleteQuery(query) {
    if (!this._startDelete(query, WebGLQuery, 'deleteQuery')) return;
    if (query._active) { rawGL.endQuery(query._target); this._activeQueries.set(query._target, null); query._active = false; }
    rawGL.deleteQuery(query._name);
    this._ownedNames.query.delete(query._name);
  }
  isQuery(query) {
    this._checkArgs('isQuery', 1, arguments.length);
    return this._isLive(query, WebGLQuery, 'isQuery') && query._target !== 0 && rawGL.isQuery(query._name);
  }
  _queryTarget(target) {
    target >>>= 0;
    return VALID2.queryTargets.indexOf(target) >= 0 ? target : 0;
  }
  beginQuery(target, query) {
    this._checkArgs('beginQuery', 2, arguments.length);
    if (!this._check(query, WebGLQuery, 'beginQuery', 2, false, GL.INVALID_OPERATION)) return;
    const t = this._queryTarget(target);
    if (!t) return this._error(GL.INVALID_ENUM, 'beginQuery', 'invalid target');
    // The two occlusion targets share one slot.
    const occlusion = t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN;
    const busy = occlusion ? this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE) : this._activeQueries.get(t);
    if (busy || query._active) return this._error(GL.INVALID_OPERATION, 'beginQuery', 'a query is already active for target');
    if (query._target && query._target !== t) return this._error(GL.INVALID_OPERATION, 'beginQuery', 'query type does not match target');
    rawGL.beginQuery(t, query._name);
    query._target = t;
    query._active = true;
    query._available = false;
    this._activeQueries.set(t, query);
  }
  endQuery(target) {
    this._checkArgs('endQuery', 1, arguments.length);
    const t = this._queryTarget(target);
    if (!t) return this._error(GL.INVALID_ENUM, 'endQuery', 'invalid target');
    const query = this._activeQueries.get(t);
    if (!query) return this._error(GL.INVALID_OPERATION, 'endQuery', 'target query is not active');
    rawGL.endQuery(t);
    query._active = false;
    this._activeQueries.set(t, null);
    // Results show to the script from a later task, as WebGL has it.
    query._available = false;
    queueTask(function () { query._available = true; });
  }
  getQuery(target, pname) {
    this._checkArgs('getQuery', 2, arguments.length);
    const t = this._queryTarget(target);
    if (!t) { this._error(GL.INVALID_ENUM, 'getQuery', 'invalid target'); return null; }
    if ((pname >>> 0) !== GL2.CURRENT_QUERY) { this._error(GL.INVALID_ENUM, 'getQuery', 'invalid parameter name'); return null; }
    if (t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN) {
      const query = this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE);
      return query && query._target === t ? query : null;
    }
    return this._activeQueries.get(t);
  }
  getQueryParameter(query, pname) {
    this._checkArgs('getQueryParameter', 2, arguments.length);
    if (!this._check(query, WebGLQuery, 'getQueryParameter', 1, false, GL.INVALID_OPERATION)) return null;
    pname >>>= 0;
    if (pname !== GL2.QUERY_RESULT && pname !== GL2.QUERY_RESULT_AVAILABLE) { this._error(GL.INVALID_ENUM, 'getQueryParameter', 'invalid parameter name'); return null; }
    if (query._active) { this._error(GL.INVALID_OPERATION, 'getQueryParameter', 'query is currently active'); return null; }
    if (!query._target) {
      this._error(GL.INVALID_OPERATION, 'getQueryParameter', "'query' is not a query object yet, since it has't been used by beginQuery");
      return null;
    }
    if (!query._available) return pname === GL2.QUERY_RESULT_AVAILABLE ? false : 0;
    if (pname === GL2.QUERY_RESULT_AVAILABLE) return rawGL.getQueryParameter(query._name, pname) !== 0;
    const result = rawGL.getQueryParameter(query._name, pname);
    return query._target === GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN ? result : result !== 0;
  }

  // ----- syncs

  fenceSync(condition, flags) {
    this._checkArgs('fenceSync', 2, arguments.length);
    if ((condition >>> 0) !== GL2.SYNC_GPU_COMMANDS_COMPLETE) { this._error(GL.INVALID_ENUM, 'fenceSync', 'condition must be SYNC_GPU_COMMANDS_COMPLETE'); return null; }
    if ((flags >>> 0) !== 0) { this._error(GL.INVALID_VALUE, 'fenceSync', 'flags must be zero'); return null; }
    const name = rawGL.fenceSync(GL2.SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!name) return null;
    const sync = new WebGLSync(CONTEXT_TOKEN, this, name);
    queueTask(function () { sync._ready = true; });
    return sync;
  }
  isSync(sync) {
    this._checkArgs('isSync', 1, arguments.length);
    return this._isLive(sync, WebGLSync, 'isSync') && !!rawGL.isSync(sync._name);
  }
  deleteSync(sync) {
    if (!this._startDelete(sync, WebGLSync, 'deleteSync')) return;
    rawGL.deleteSync(sync._name);
  }
  // A sync shows signaled to the script from the task after its fence, as
  // WebGL has it; the GL is asked then.
  _syncSignaled(sync) {
    if (!sync._ready) return false;
    if (!sync._signaled) sync._signaled = rawGL.getSyncParameter(sync._name, GL2.SYNC_STATUS) === GL2.SIGNALED;
    return sync._signaled;
  }
  clientWaitSync(sync, flags, timeout) {
    this._checkArgs('clientWaitSync', 3, arguments.length);
    if (!this._check(sync, WebGLSync, 'clientWaitSync', 1, false, GL.INVALID_OPERATION)) return GL2.WAIT_FAILED;
    if ((flags >>> 0) & ~GL2.SYNC_FLUSH_COMMANDS_BIT) { this._error(GL.INVALID_VALUE, 'clientWaitSync', 'invalid flags'); return GL2.WAIT_FAILED; }
    if (Number(timeout) > 0) { this._error(GL.INVALID_OPERATION, 'clientWaitSync', 'timeout > MAX_CLIENT_WAIT_TIMEOUT_WEBGL'); return GL2.WAIT_FAILED; }
    if (this._syncSignaled(sync)) return GL2.ALREADY_SIGNALED;
    return GL2.TIMEOUT_EXPIRED;
  }
  waitSync(sync, flags, timeout) {
    this._checkArgs('waitSync', 3, arguments.length);
    if (!this._check(sync, WebGLSync, 'waitSync', 1, false, GL.INVALID_OPERATION)) return;
    if ((flags >>> 0) !== 0) return this._error(GL.INVALID_VALUE, 'waitSync', 'invalid flags');
    if (Number(timeout) !== -1) return this._error(GL.INVALID_VALUE, 'waitSync', 'invalid timeout');
    rawGL.waitSync(sync._name, 0, -1);
  }
  getSyncParameter(sync, pname) {
    this._checkArgs('getSyncParameter', 2, arguments.length);
    if (!this._check(sync, WebGLSync, 'getSyncParameter', 1, false, GL.INVALID_OPERATION)) return null;
    switch (pname >>> 0) {
      case GL2.OBJECT_TYPE: return GL2.SYNC_FENCE;
      case GL2.SYNC_CONDITION: return GL2.SYNC_GPU_COMMANDS_COMPLETE;
      case GL2.SYNC_FLAGS: return 0;
      case GL2.SYNC_STATUS: return this._syncSignaled(sync) ? GL2.SIGNALED : GL2.UNSIGNALED;
    }
    this._error(GL.INVALID_ENUM, 'getSyncParameter', 'invalid parameter name');
    return null;
  }

  // ----- queries of state

  getParameter(pname) {
    this._checkArgs('getParameter', 1, arguments.length);
    pname >>>= 0;
    const unit = this._textureUnits[this._activeUnit];
    switch (pname) {
      case GL.VERSION: return 'WebGL 2.0 (OpenGL ES 3.0 vornix)';
      case GL.SHADING_LANGUAGE_VERSION: return 'WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 vornix)';
      case GL.RENDERER: return 'vornix WebGL 2 over OpenGL ES 3.0';
      case GL2.COPY_READ_BUFFER_BINDING: case GL2.COPY_WRITE_BUFFER_BINDING: case GL2.PIXEL_PACK_BUFFER_BINDING:
      case GL2.PIXEL_UNPACK_BUFFER_BINDING: case GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING: case GL2.UNIFORM_BUFFER_BINDING:
        for (const [target, binding] of VALID2.genericTargets) if (binding === pname) return this._genericBuffers.get(target);
        break;
      case GL2.DRAW_FRAMEBUFFER_BINDING: return this._framebuffer;
      case GL2.READ_FRAMEBUFFER_BINDING: return this._readFramebuffer;
      case GL2.READ_BUFFER: {
        const framebuffer = this._readFramebuffer;
        if (!framebuffer) return this._defaultReadBuffer;
        return framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
      }
      case GL2.RASTERIZER_DISCARD: return this._enabled.get(pname);
      case GL2.SAMPLER_BINDING: return unit.sampler;
      case GL2.TEXTURE_BINDING_3D: return unit.texture3D;
      case GL2.TEXTURE_BINDING_2D_ARRAY: return unit.texture2DArray;
      case GL2.TRANSFORM_FEEDBACK_BINDING: return this._transformFeedback === this._defaultTransformFeedback ? null : this._transformFeedback;
      case GL2.TRANSFORM_FEEDBACK_ACTIVE: return this._transformFeedback._active;
      case GL2.TRANSFORM_FEEDBACK_PAUSED: return this._transformFeedback._paused;
      case GL2.VERTEX_ARRAY_BINDING: return this._vertexArray === this._defaultVertexArray ? null : this._vertexArray;
      case GL2.FRAGMENT_SHADER_DERIVATIVE_HINT: return this._hints.get(pname);
      case GL2.MAX_CLIENT_WAIT_TIMEOUT_WEBGL: return 0;
      case GL2.MAX_SERVER_WAIT_TIMEOUT: return 0;
      case GL.IMPLEMENTATION_COLOR_READ_FORMAT: return this._readFormat().format;
      case GL.IMPLEMENTATION_COLOR_READ_TYPE: return this._readFormat().type;
      case GL.MAX_VERTEX_UNIFORM_VECTORS: case GL.MAX_FRAGMENT_UNIFORM_VECTORS: case GL.MAX_VARYING_VECTORS:
      case GL.MAX_TEXTURE_IMAGE_UNITS: case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS:
      case GL2.MAX_3D_TEXTURE_SIZE: case GL2.MAX_ARRAY_TEXTURE_LAYERS: case GL2.MAX_COLOR_ATTACHMENTS:
      case GL2.MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_COMBINED_UNIFORM_BLOCKS:
      case GL2.MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS: case GL2.MAX_DRAW_BUFFERS: case GL2.MAX_ELEMENT_INDEX:
      case GL2.MAX_ELEMENTS_INDICES: case GL2.MAX_ELEMENTS_VERTICES: case GL2.MAX_FRAGMENT_INPUT_COMPONENTS:
      case GL2.MAX_FRAGMENT_UNIFORM_BLOCKS: case GL2.MAX_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_PROGRAM_TEXEL_OFFSET:
      case GL2.MAX_SAMPLES: case GL2.MAX_TEXTURE_LOD_BIAS: case GL2.MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS:
      case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS: case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS:
      case GL2.MAX_UNIFORM_BLOCK_SIZE: case GL2.MAX_UNIFORM_BUFFER_BINDINGS: case GL2.MAX_VARYING_COMPONENTS:
      case GL2.MAX_VERTEX_OUTPUT_COMPONENTS: case GL2.MAX_VERTEX_UNIFORM_BLOCKS: case GL2.MAX_VERTEX_UNIFORM_COMPONENTS:
      case GL2.MIN_PROGRAM_TEXEL_OFFSET: case GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT:
        return this._limit(pname);
      case EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT:
        if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._limit(pname);
        break;
      case EXT.VERTEX_ARRAY_BINDING_OES: case EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES:
        break;
      default: {
        const field = VALID2.pixelStore.get(pname);
        if (field) return this[field];
        if (pname >= GL2.DRAW_BUFFER0 && pname < GL2.DRAW_BUFFER0 + this._limit(GL2.MAX_DRAW_BUFFERS)) {
          const i = pname - GL2.DRAW_BUFFER0;
          if (!this._framebuffer) return i === 0 ? this._defaultDrawBuffers[0] : GL.NONE;
          const list = this._framebuffer._drawBuffers || [GL.COLOR_ATTACHMENT0];
          return i < list.length ? list[i] : GL.NONE;
        }
        return WEBGL1.getParameter.call(this, pname);
      }
    }
    this._error(GL.INVALID_ENUM, 'getParameter', 'invalid parameter name');
    return null;
  }
});
