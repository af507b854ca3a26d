// ---------------------------------------------------------------------------
// The object wrappers WebGL 2 adds. Vertex arrays are kept by the context as
// WebGL 1's OES_vertex_array_object ones are; queries, samplers, syncs and
// transform feedbacks are GL's own objects (syncs are the library's numbers).

import { hideOwnState, WebGLObject, initVertexArray } from './objects.js';

class WebGLVertexArrayObject extends WebGLObject {
  constructor(token, context, attribCount) {
    super(token, context, 0);
    initVertexArray(this, attribCount);
  }
}

class WebGLQuery extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._target = 0;
    this._active = false;
    this._available = false;   // results show from the task after the query ended, as WebGL has it
    hideOwnState(this);
  }
}

class WebGLSampler extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._parameters = new Map();
    hideOwnState(this);
  }
}

class WebGLSync extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._signaled = false;    // seen signaled by the script, from the task after the fence
    this._ready = false;
    hideOwnState(this);
  }
}

class WebGLTransformFeedback extends WebGLObject {
  constructor(token, context, name) {
    super(token, context, name);
    this._bound = false;
    this._active = false;
    this._paused = false;
    this._program = null;
    this._buffers = [];        // indexed TRANSFORM_FEEDBACK_BUFFER bindings: {buffer, offset, size}
    hideOwnState(this);
  }
}

export { WebGLVertexArrayObject, WebGLQuery, WebGLSampler, WebGLSync, WebGLTransformFeedback };
