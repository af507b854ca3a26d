// ---------------------------------------------------------------------------
// The WebGL 1 context's limits: measured where a GL error can tell them,
// the rest when first asked, by linking test programs; once for all contexts.

import { rawGL } from '../core/raw.js';
import { surface } from '../core/surface.js';
import { GL } from './constants.js';
import { defineMethods, WebGLRenderingContext } from './context.js';
import { newGLName } from './canvases.js';

// GL's limits are the same for every context on it: each is measured once,
// by the first context that needs it (the linked ones cost a few dozen test
// links, 25-45 ms, which a second context, such as the 2D canvas's backend,
// would pay again).
let measuredStartLimits = null;
const linkedLimits = new Map();

function linksTestProgram(vertex, fragment) {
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
}

// Counts double from the minimum until a link fails, so no test program
// asks for far more than the GL has (some compilers crash on that). The
// large counts stop there, at a power of two that links, to keep the
// number of test links small; the small ones are searched exactly.
function largestLinking(low, high, accepts, exact) {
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
}

const FRAGMENT_HEAD = 'precision mediump float;\n';
const PLAIN_FRAGMENT = FRAGMENT_HEAD + 'void main() { gl_FragColor = vec4(1.0); }\n';
const PLAIN_VERTEX = 'attribute vec4 p;\nvoid main() { gl_Position = p; }\n';
function samplerSum(n) {
  let s = 'vec4 c = vec4(0.0);\n';
  for (let i = 0; i < n; i++) s += 'c += texture2D(t' + i + ', vec2(0.5));\n';
  let d = '';
  for (let i = 0; i < n; i++) d += 'uniform sampler2D t' + i + ';\n';
  return [d, s];
}

// How each linked limit is measured, given the combined texture units.
const LINKED_LIMIT_MEASURES = {
  maxVertexUniformVectors: function () {
    return largestLinking(128, 8192, function (n) {
      return linksTestProgram('uniform vec4 u[' + n + '];\nattribute float i;\nvoid main() { gl_Position = u[int(i)]; }\n', PLAIN_FRAGMENT);
    });
  },
  maxFragmentUniformVectors: function () {
    return largestLinking(16, 8192, function (n) {
      return linksTestProgram(PLAIN_VERTEX, FRAGMENT_HEAD + 'uniform vec4 u[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\n' +
        'for (int j = 0; j < ' + n + '; j++) c += u[j];\ngl_FragColor = c; }\n');
    });
  },
  maxVaryingVectors: function () {
    return largestLinking(8, 256, function (n) {
      return linksTestProgram('attribute vec4 p;\nvarying vec4 v[' + n + '];\nvoid main() { for (int j = 0; j < ' + n + '; j++) v[j] = p * float(j);\ngl_Position = p; }\n',
        FRAGMENT_HEAD + 'varying vec4 v[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\nfor (int j = 0; j < ' + n + '; j++) c += v[j];\ngl_FragColor = c; }\n');
    }, true);
  },
  maxTextureImageUnits: function (combinedUnits) {
    return largestLinking(8, Math.min(32, combinedUnits), function (n) {
      const parts = samplerSum(n);
      return linksTestProgram(PLAIN_VERTEX, FRAGMENT_HEAD + parts[0] + 'void main() {\n' + parts[1] + 'gl_FragColor = c; }\n');
    }, true);
  },
  maxVertexTextureImageUnits: function (combinedUnits) {
    return largestLinking(1, Math.min(32, combinedUnits), function (n) {
      const parts = samplerSum(n);
      return linksTestProgram(parts[0] + 'attribute vec4 p;\nvoid main() {\n' + parts[1].replace(/texture2D\(([^,]+), vec2\(0\.5\)\)/g, 'texture2DLod($1, vec2(0.5), 0.0)') +
        'gl_Position = p + c; }\n', PLAIN_FRAGMENT);
    }, true);
  },
};

defineMethods(WebGLRenderingContext, class {
  // ----- limits, measured where a GL error can tell them, else the OpenGL
  // ES 2.0 minimums.

  _readLimitsAtStart() {
    if (measuredStartLimits === null) measuredStartLimits = this._measureStartLimits();
    const m = measuredStartLimits;
    this._limits = {
      maxVertexAttribs: m.maxVertexAttribs,
      maxCombinedTextureUnits: m.maxCombinedTextureUnits,
      maxTextureSize: m.maxTextureSize,
      maxCubeMapTextureSize: m.maxTextureSize,
      maxRenderbufferSize: m.maxRenderbufferSize,
      maxViewportDims: Math.max(m.maxTextureSize, m.maxRenderbufferSize, surface.width, surface.height),
    };
  }
  _measureStartLimits() {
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
    return { maxVertexAttribs: maxVertexAttribs, maxCombinedTextureUnits: maxCombinedTextureUnits, maxTextureSize: maxTextureSize,
      maxRenderbufferSize: maxRenderbufferSize };
  }

  // A limit that only a compile and link can tell (uniform vectors, varyings,
  // sampler counts): the largest count a test program links with, measured
  // when first asked.
  _linkedLimit(name) {
    if (!linkedLimits.has(name)) {
      this._collectGLErrors();
      linkedLimits.set(name, LINKED_LIMIT_MEASURES[name](this._limits.maxCombinedTextureUnits));
      this._glErrorsSince();
    }
    return linkedLimits.get(name);
  }
});
