// ---------------------------------------------------------------------------
// The 2D canvas on the GPU: the rasteriser's GPU backend draws every 2D
// context through one WebGL context of this code's own (on an OffscreenCanvas
// that nothing shows), so that draws become GL work as a browser's
// accelerated canvas does, rather than pixels made one at a time on the CPU.
//
// - Each 2D context draws into a target of its own: a framebuffer with a
//   colour texture of the canvas's size (premultiplied, rows bottom first) and
//   a stencil buffer. The backend draws on "framebuffer 0"; the WebGL
//   context's bindFramebuffer makes that the active target's framebuffer.
// - Only the active target has work the backend has not yet sent to GL: a
//   context that draws, reads or snapshots its canvas first makes its target
//   the active one, which sends the previous one's work first. So when the
//   backend binds framebuffer 0, it always means the target the work is for.
// - The compositor shows the texture; getImageData reads it back; drawImage
//   of a 2D canvas draws a GPU copy of it; texImage2D copies it on the GPU.
// - Where the backend cannot be had (no GL, or it fails to start), contexts
//   draw with the raster code into memory as before (context.js).

import { rawUtils } from '../core/raw.js';
import { warnOnce } from '../core/console.js';
import { OffscreenCanvas } from '../dom/elements.js';
import { GL } from '../webgl/constants.js';
import { isWebGLContext, shareGL } from '../webgl/canvases.js';
import { drawPendingSprites, dropPendingSprites } from './sprites.js';

let gpuState = null;

// The backend's state: { CK, gl, handle, gr, active } or null when 2D
// contexts cannot draw with GL (logged once).
function gpu2D(CK) {
  if (gpuState === null) {
    gpuState = { gr: null, active: null, targets: new Set() };
    try {
      startGPU2D(CK, gpuState);
    } catch (e) {
      gpuState.gr = null;
      warnOnce('2D canvases draw without the GPU: ' + (e && e.message ? e.message : String(e)));
    }
  }
  return gpuState.gr ? gpuState : null;
}

const GPU_2D_ATTRIBUTES = { majorVersion: 1, alpha: 1, depth: 0, stencil: 0, antialias: 0, premultipliedAlpha: 1,
  preserveDrawingBuffer: 1, enableExtensionsByDefault: 1 };
// What the backend keeps of textures, glyph atlases and scratch targets.
const GPU_2D_CACHE_BYTES = 96 * 1024 * 1024;

function startGPU2D(CK, state) {
  if (typeof CK.GetWebGLContext !== 'function' || typeof CK.MakeGrContext !== 'function') throw new Error('the rasteriser has no GPU backend');
  const host = new OffscreenCanvas(1, 1);
  Object.defineProperty(host, '_drawsFor2D', { value: true });
  const handle = CK.GetWebGLContext(host, GPU_2D_ATTRIBUTES);
  const gl = host._context;
  if (!handle || !isWebGLContext(gl)) throw new Error('no WebGL context for the backend');
  // Framebuffer 0 of the backend is the active target's.
  Object.defineProperty(gl, 'bindFramebuffer', {
    value: function (target, framebuffer) {
      const bound = framebuffer || (state.active ? state.active.framebuffer : null);
      return Object.getPrototypeOf(this).bindFramebuffer.call(this, target, bound);
    },
    writable: true, configurable: true, enumerable: false,
  });
  const gr = CK.MakeGrContext(handle);
  if (!gr) throw new Error('the GPU backend did not start on this GL');
  gr.setResourceCacheLimitBytes(GPU_2D_CACHE_BYTES);
  state.CK = CK;
  state.host = host;
  state.gl = gl;
  state.handle = handle;
  state.gr = gr;
  shareGL();
  if (!drawsAndReadsBack(state)) {
    state.gr = null;
    gr.delete();
    throw new Error('the GL did not give back what the backend drew');
  }
}

// Whether a colour the backend clears a small target to reads back as
// cleared (a GL without real pixels fails). A clear needs no shader program,
// which GL would compile first.
function drawsAndReadsBack(state) {
  const CK = state.CK;
  const target = makeGPUTarget(state, 4, 4);
  if (!target) return false;
  const canvas = target.surface.getCanvas();
  canvas.clear(CK.Color(32, 64, 160, 1));
  const bytes = canvas.readPixels(0, 0, { width: 4, height: 4, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul,
    colorSpace: CK.ColorSpace.SRGB });
  releaseGPUTarget(state, target);
  if (!bytes) return false;
  const expected = [32, 64, 160, 255];
  for (let i = 0; i < 16; i++) {
    for (let c = 0; c < 4; c++) if (bytes[i * 4 + c] !== expected[c]) return false;
  }
  return true;
}

// Makes `target` the one the backend's framebuffer 0 means, after sending
// the previous one's pending work to GL (its sprites first).
function activateGPUTarget(state, target) {
  if (state.active === target) return;
  drawPendingSprites(state);
  const previous = state.active;
  if (previous && previous.surface) previous.surface.flush();
  state.active = target;
}

// Sends the target's pending work to GL (before GL reads its texture).
function flushGPUTarget(state, target) {
  activateGPUTarget(state, target);
  drawPendingSprites(state);
  if (target.surface) target.surface.flush();
}

// A target of width x height for a 2D context, with the backend's surface on
// it (cleared), or null when GL cannot make one.
function makeGPUTarget(state, width, height) {
  const CK = state.CK;
  const gl = state.gl;
  const texture = gl.createTexture();
  gl.bindTexture(GL.TEXTURE_2D, texture);
  gl.texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
  for (const [pname, value] of [[GL.TEXTURE_MIN_FILTER, GL.LINEAR], [GL.TEXTURE_MAG_FILTER, GL.LINEAR],
    [GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE], [GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE]]) gl.texParameteri(GL.TEXTURE_2D, pname, value);
  const stencil = gl.createRenderbuffer();
  gl.bindRenderbuffer(GL.RENDERBUFFER, stencil);
  gl.renderbufferStorage(GL.RENDERBUFFER, GL.STENCIL_INDEX8, width, height);
  const framebuffer = gl.createFramebuffer();
  const target = { framebuffer: framebuffer, texture: texture, stencil: stencil, width: width, height: height, surface: null };
  activateGPUTarget(state, target);
  gl.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
  gl.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, texture, 0);
  gl.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.STENCIL_ATTACHMENT, GL.RENDERBUFFER, stencil);
  const complete = gl.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
  gl.bindTexture(GL.TEXTURE_2D, null);
  gl.bindRenderbuffer(GL.RENDERBUFFER, null);
  if (complete) target.surface = CK.MakeOnScreenGLSurface(state.gr, width, height, CK.ColorSpace.SRGB, 0, 8);
  if (!target.surface) {
    if (state.active === target) state.active = null;
    freeGPUTargetNames(state, target);
    return null;
  }
  state.targets.add(target);
  heldOutsideTheHeap(target, 1);
  // The backend keeps track of the GL state it set: the bindings changed
  // here it sets again.
  target.surface._resetContext();
  return target;
}

// The engine's collector is told of a target's GPU memory (its colour and
// stencil), so that canvases the page drops are collected as they pile up:
// their JavaScript objects alone are small.
function heldOutsideTheHeap(target, sign) {
  if (typeof rawUtils.adjustExternalMemory === 'function') rawUtils.adjustExternalMemory(sign * target.width * target.height * 5);
}

function freeGPUTargetNames(state, target) {
  const gl = state.gl;
  gl.deleteFramebuffer(target.framebuffer);
  gl.deleteRenderbuffer(target.stencil);
  gl.deleteTexture(target.texture);
  for (const other of state.targets) { other.surface._resetContext(); break; }
}

// A target that is no longer drawn on: its pending work is sent (it would
// otherwise land on the next active target), then it is freed.
function releaseGPUTarget(state, target) {
  if (!target.surface) return;
  dropPendingSprites(state, target);
  if (state.active === target) {
    target.surface.flush();
    state.active = null;
  }
  const surface = target.surface;
  target.surface = null;
  state.targets.delete(target);
  heldOutsideTheHeap(target, -1);
  surface.delete();
  freeGPUTargetNames(state, target);
}

// Transparent black over the whole target, whatever the context's clip.
function clearGPUTarget(state, target) {
  flushGPUTarget(state, target);
  const gl = state.gl;
  gl.bindFramebuffer(GL.FRAMEBUFFER, target.framebuffer);
  gl.disable(GL.SCISSOR_TEST);
  gl.colorMask(true, true, true, true);
  gl.clearColor(0, 0, 0, 0);
  gl.clear(GL.COLOR_BUFFER_BIT);
  target.surface._resetContext();
}

export { gpu2D, activateGPUTarget, flushGPUTarget, makeGPUTarget, releaseGPUTarget, clearGPUTarget };
