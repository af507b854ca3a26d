// ---------------------------------------------------------------------------
// Canvases and their contexts.
//
// Every canvas can have one context, made by the factory that its type names
// in CONTEXT_FACTORIES (dom/elements.js: 'webgl' and 'experimental-webgl'
// make theirs with makeWebGLContext here; the 2D context adds '2d'). All
// contexts share the one GL context behind _gl:
// - Each WebGL context renders into a framebuffer of its canvas's own (its
//   drawing buffer, at the canvas's width and height), except the one whose
//   canvas alone shows, at the surface's size, over the whole surface: that
//   one draws straight into the surface, with no extra cost (see
//   compositeCanvases).
// - GL state belongs to one user at a time (glOwner). When calls move to
//   another context, claimGL puts that context's whole state on GL. The
//   guards that check this wrap the context's methods only while more than
//   one user needs GL.
// - At the end of each frame the page is composited: its background, then
//   the document's canvases that show, where their styles put them
//   (dom/layout.js).
// - Contexts are held weakly (their canvases too, dom/elements.js): once the
//   page has dropped a canvas and the engine collected it, its context's GL
//   objects and drawing buffer are freed (releaseWebGLRemains), as when the
//   context is lost.

import { rawGL } from '../core/raw.js';
import { deferred, afterDeferredLoad } from '../core/deferred.js';
import { surface } from '../core/surface.js';
import { warnOnce, pageConsole } from '../core/console.js';
import { WebGLContextEvent, dispatchEventOn } from '../dom/events.js';
import { queueTask } from '../web/timers.js';
import { CONTEXT_TOKEN, HTMLCanvasElement, OffscreenCanvas } from '../dom/elements.js';
import { shownCanvases, pageBackground } from '../dom/layout.js';
import { paintBackgroundImage } from '../dom/background.js';
import { GL, EXT } from './constants.js';
import { CUBE_FACES, flipRows, linkedProgram } from './pixels.js';
import { GL_IS_ES3, VALID, glName, WebGLRenderingContext } from './context.js';

const liveContexts = new Set();   // weak references to the WebGL contexts not lost
let screenContextRef = null;      // to the context drawing into the surface

function* liveContextList() {
  for (const ref of liveContexts) {
    const context = ref.deref();
    if (context) yield context;
  }
}
function currentScreenContext() { return screenContextRef ? screenContextRef.deref() || null : null; }

// ----- who holds GL

let glOwner = null;

// Gives GL to `user` (a WebGL context, the compositor, a 2D context drawing
// with GL): the previous user's pending GL errors go to its own list first,
// then the user puts its state on GL (_applyGLState).
function claimGL(user) {
  if (glOwner === user) return;
  releaseGL();
  glOwner = user;
  if (typeof user._applyGLState === 'function') user._applyGLState();
}

// Takes GL from its user: its pending GL errors go to its own list, and a
// WebGL 2 context puts back what the others do not set themselves.
function releaseGL() {
  if (glOwner && typeof glOwner._collectGLErrors === 'function') glOwner._collectGLErrors();
  if (glOwner && typeof glOwner._releaseGL === 'function') glOwner._releaseGL();
  glOwner = null;
}

const plainContextMethods = new Map();
let contextGuards = false;

// The plain method behind each guarded one (WebGL 2's prototype copies WebGL
// 1's members, guarded or not, when its group is compiled).
const plainOfGuarded = new WeakMap();

function guardedContextMethod(plain) {
  const guarded = function () {
    if (glOwner !== this && isWebGLContext(this)) claimGL(this);
    return plain.apply(this, arguments);
  };
  Object.defineProperty(guarded, 'name', { value: plain.name });
  Object.defineProperty(guarded, 'length', { value: plain.length });
  plainOfGuarded.set(guarded, plain);
  return guarded;
}

// The methods of a context prototype that a script calls, by name.
function contextMethods(proto) {
  let methods = plainContextMethods.get(proto);
  if (!methods) {
    methods = new Map();
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (name !== 'constructor' && name[0] !== '_' && typeof d.value === 'function') methods.set(name, plainOfGuarded.get(d.value) || d.value);
    }
    plainContextMethods.set(proto, methods);
  }
  return methods;
}

function guardContextMethods(proto, on) {
  for (const [name, plain] of contextMethods(proto)) {
    Object.defineProperty(proto, name, { value: on ? guardedContextMethod(plain) : plain, writable: true, configurable: true, enumerable: false });
  }
}

// Turns the guards on or off on every method of the contexts' prototypes.
function setContextGuards(on) {
  if (on === contextGuards) return;
  contextGuards = on;
  guardContextMethods(WebGLRenderingContext.prototype, on);
  if (WebGL2Context !== null) guardContextMethods(WebGL2Context.prototype, on);
}

// WebGL 2's context, once its group is compiled (by the first WebGL 2
// context or a script's first use of its interfaces); until then no context
// is one.
let WebGL2Context = null;
afterDeferredLoad(function (group, names) {
  if (group !== 'webgl2') return;
  WebGL2Context = names.WebGL2RenderingContext;
  if (contextGuards) guardContextMethods(WebGL2Context.prototype, true);
});

// A WebGL context of either version.
function isWebGLContext(value) { return value instanceof WebGLRenderingContext || (WebGL2Context !== null && value instanceof WebGL2Context); }

// After GL calls of this code's own: whoever holds GL puts its state back
// on its next call (at once when no guards are on).
function glStateChanged() {
  if (glOwner && typeof glOwner._releaseGL === 'function') glOwner._releaseGL();
  glOwner = null;
  const screenContext = currentScreenContext();
  if (!contextGuards && screenContext) claimGL(screenContext);
}

// Other users of GL (a 2D context that draws with it) call this once.
let sharedGL = false;
function shareGL() { sharedGL = true; setContextGuards(true); }

// Back to one context with nothing else using GL: no guards needed.
function relaxContextGuards() {
  if (liveContexts.size > 1 || compositing || sharedGL) return;
  const screenContext = currentScreenContext();
  if (!screenContext) return;
  claimGL(screenContext);
  setContextGuards(false);
}

// Extension functions reach the context's internals directly: they claim
// GL themselves.
function guardExtension(context, extension) {
  for (const key of Object.keys(extension)) {
    const plain = extension[key];
    if (typeof plain !== 'function') continue;
    extension[key] = function () {
      if (context._lost) return key.indexOf('is') === 0 ? false : key.indexOf('create') === 0 ? null : undefined;
      if (glOwner !== context) claimGL(context);
      return plain.apply(this, arguments);
    };
  }
  return extension;
}

// ----- drawing buffers

const spareDrawingBuffers = [];   // GL names of lost contexts' buffers, for reuse

// The largest drawing buffer: each side at most GL's texture and
// renderbuffer sizes (measured by the first context), and at most
// MAX_DRAWING_BUFFER_AREA pixels, both sides scaled alike past that, as a
// browser clamps a canvas too large for its GPU. drawingBufferWidth and
// drawingBufferHeight tell what a context has.
const MAX_DRAWING_BUFFER_AREA = 4096 * 4096;
let drawingBufferSideLimit = 16384;
function clampedDrawingBufferSize(width, height) {
  let w = Math.min(width, drawingBufferSideLimit), h = Math.min(height, drawingBufferSideLimit);
  if (w * h > MAX_DRAWING_BUFFER_AREA) {
    const scale = Math.sqrt(MAX_DRAWING_BUFFER_AREA / (w * h));
    w = Math.max(1, Math.floor(w * scale));
    h = Math.max(1, Math.floor(h * scale));
  }
  return [w, h];
}

// The drawing buffer of a context: the surface, or a framebuffer with a
// colour texture and a depth/stencil renderbuffer sized like the canvas.
// Its size is the canvas's (clamped) whichever it is: a context is on the
// surface only while its canvas has the surface's size (see
// compositeCanvases). Its kind changes in place (toSurface, offSurface).
function makeDrawingBuffer(canvas) {
  const size = function () { return clampedDrawingBufferSize(canvas._size.width, canvas._size.height); };
  return { direct: false, framebuffer: 0, texture: 0, renderbuffer: 0, allocated: [0, 0],
    width: function () { return size()[0]; }, height: function () { return size()[1]; } };
}

// Gives a framebuffer drawing buffer its GL names (spares first).
function takeDrawingBufferNames(buffer) {
  const names = spareDrawingBuffers.pop() || { framebuffer: rawGL.createFramebuffer(), texture: rawGL.createTexture(), renderbuffer: rawGL.createRenderbuffer() };
  buffer.direct = false;
  buffer.framebuffer = names.framebuffer;
  buffer.texture = names.texture;
  buffer.renderbuffer = names.renderbuffer;
  buffer.allocated = [0, 0];
}

// (Re)allocates a framebuffer drawing buffer at the canvas's size; its
// content is then transparent black, as when a browser resizes a canvas.
function allocateDrawingBuffer(buffer, attributes) {
  if (buffer.direct) return;
  const width = Math.max(buffer.width(), 1), height = Math.max(buffer.height(), 1);
  releaseGL();
  rawGL.bindTexture(GL.TEXTURE_2D, buffer.texture);
  rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE);
  for (const [pname, value] of [[GL.TEXTURE_MIN_FILTER, GL.LINEAR], [GL.TEXTURE_MAG_FILTER, GL.LINEAR],
    [GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE], [GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE]]) rawGL.texParameteri(GL.TEXTURE_2D, pname, value);
  rawGL.bindFramebuffer(GL.FRAMEBUFFER, buffer.framebuffer);
  rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, buffer.texture, 0);
  rawGL.bindRenderbuffer(GL.RENDERBUFFER, buffer.renderbuffer);
  const wantsDepth = attributes.depth || attributes.stencil;
  if (wantsDepth) {
    rawGL.renderbufferStorage(GL.RENDERBUFFER, EXT.DEPTH24_STENCIL8_OES, width, height);
    if (rawGL.getError()) {
      rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.DEPTH_COMPONENT16, width, height);
      rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.DEPTH_ATTACHMENT, GL.RENDERBUFFER, buffer.renderbuffer);
    } else {
      rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.DEPTH_ATTACHMENT, GL.RENDERBUFFER, buffer.renderbuffer);
      rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.STENCIL_ATTACHMENT, GL.RENDERBUFFER, buffer.renderbuffer);
    }
  }
  clearBoundDrawingBuffer(wantsDepth);
  while (rawGL.getError()) { /* this code's own, none of the script's */ }
  buffer.allocated = [width, height];
  // The owner's state is put back on its next call.
  setContextGuards(true);
}

// Clears the bound framebuffer whole to transparent black (depth 1,
// stencil 0), whatever the masks and scissor were: the caller puts its
// user's state back.
function clearBoundDrawingBuffer(depthAndStencil) {
  rawGL.disable(GL.SCISSOR_TEST);
  if (GL_IS_ES3) rawGL.disable(RASTERIZER_DISCARD);
  rawGL.colorMask(true, true, true, true);
  rawGL.depthMask(true);
  rawGL.stencilMask(0xffffffff);
  rawGL.clearColor(0, 0, 0, 0);
  rawGL.clearDepthf(1);
  rawGL.clearStencil(0);
  rawGL.clear(GL.COLOR_BUFFER_BIT | (depthAndStencil ? GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT : 0));
}

// The first drawing into a context's drawing buffer after the frame showed
// it (without preserveDrawingBuffer) starts from a cleared buffer, as in a
// browser. The picture stays shown until then: a page that draws only when
// something changes keeps it. `clearMask`: the clear that the context is
// about to make, when that is what touches the buffer (a clear of
// everything with no scissor and full masks needs no clear of its own).
const RASTERIZER_DISCARD = 0x8c89;   // OpenGL ES 3.0's, which a clear obeys
const FULL_CLEAR = 0x4000 | 0x100 | 0x400;   // COLOR_BUFFER_BIT | DEPTH_BUFFER_BIT | STENCIL_BUFFER_BIT
function drawingBufferTouched(context, clearMask) {
  context._presented = false;
  if (context._lost) return;
  const fullMasks = context._colorMask.every(Boolean) && context._depthMask &&
    context._stencil[0].writeMask >>> 0 === 0xffffffff && context._stencil[1].writeMask >>> 0 === 0xffffffff;
  if (clearMask !== undefined && (clearMask & FULL_CLEAR) === FULL_CLEAR && fullMasks && !context._enabled.get(GL.SCISSOR_TEST) &&
      !(GL_IS_ES3 && context._enabled.get(RASTERIZER_DISCARD))) return;
  if (glOwner !== context) claimGL(context);
  rawGL.bindFramebuffer(GL.FRAMEBUFFER, context._drawingBuffer.framebuffer);
  clearBoundDrawingBuffer(true);
  // The context's own state again.
  if (context._enabled.get(GL.SCISSOR_TEST)) rawGL.enable(GL.SCISSOR_TEST);
  if (GL_IS_ES3 && context._enabled.get(RASTERIZER_DISCARD)) rawGL.enable(RASTERIZER_DISCARD);
  rawGL.colorMask(context._colorMask[0], context._colorMask[1], context._colorMask[2], context._colorMask[3]);
  rawGL.depthMask(context._depthMask);
  rawGL.stencilMaskSeparate(GL.FRONT, context._stencil[0].writeMask);
  rawGL.stencilMaskSeparate(GL.BACK, context._stencil[1].writeMask);
  rawGL.clearColor(context._clearColor[0], context._clearColor[1], context._clearColor[2], context._clearColor[3]);
  rawGL.clearDepthf(context._clearDepth);
  rawGL.clearStencil(context._clearStencil);
  context._restoreFramebufferBinding();
}

function freeDrawingBuffer(buffer) {
  if (buffer.direct || !buffer.framebuffer) return;
  rawGL.bindTexture(GL.TEXTURE_2D, buffer.texture);
  rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
  rawGL.bindRenderbuffer(GL.RENDERBUFFER, buffer.renderbuffer);
  rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.DEPTH_COMPONENT16, 0, 0);
  while (rawGL.getError()) { /* nothing of the script's */ }
  spareDrawingBuffers.push({ framebuffer: buffer.framebuffer, texture: buffer.texture, renderbuffer: buffer.renderbuffer });
  buffer.framebuffer = buffer.texture = buffer.renderbuffer = 0;
  glStateChanged();
}

// GL names of contexts that are gone, emptied, for new objects of any
// context: _gl deletes only programs and shaders. Textures by target (a
// texture name stays with the target it was first bound to).
const spareNames = { buffer: [], framebuffer: [], renderbuffer: [], texture: new Map() };

function newGLName(kind, target) {
  const spare = kind === 'texture' ? spareNames.texture.get(target) : spareNames[kind];
  if (spare && spare.length) return spare.pop();
  switch (kind) {
    case 'buffer': return rawGL.createBuffer();
    case 'texture': return rawGL.createTexture();
    case 'framebuffer': return rawGL.createFramebuffer();
    default: return rawGL.createRenderbuffer();
  }
}

// A texture of `levels` mipmap levels emptied and kept as a spare (one of
// another target than 2D or cube map keeps its storage until it is reused).
function spareTexture(name, target, levels) {
  if (target === GL.TEXTURE_2D || target === GL.TEXTURE_CUBE_MAP) {
    rawGL.bindTexture(target, name);
    for (const image of target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [GL.TEXTURE_2D]) {
      for (let level = 0; level < levels; level++) rawGL._texImage2D(image, level, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
    }
    rawGL.bindTexture(target, 0);
  }
  if (!spareNames.texture.has(target)) spareNames.texture.set(target, []);
  spareNames.texture.get(target).push(name);
}

// The bound framebuffer's OpenGL ES 3.0 state back to GL's defaults: colour
// attachments past the first detached, one draw buffer, read buffer 0.
function resetFramebufferES3() {
  for (let i = 1; i < 8; i++) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0 + i, GL.RENDERBUFFER, 0);
  rawGL.drawBuffers([GL.COLOR_ATTACHMENT0]);
  rawGL.readBuffer(GL.COLOR_ATTACHMENT0);
}

// Every GL name a context held (its remains' names), as nothing can use
// them any more: programs and shaders deleted, the others emptied (no
// attachments, no storage) and kept as spares.
function releaseOwnedNames(remains) {
  const names = remains.names;
  if (glOwner && typeof glOwner._collectGLErrors === 'function') glOwner._collectGLErrors();
  for (const name of names.program) rawGL.deleteProgram(name);
  for (const name of names.shader) rawGL.deleteShader(name);
  for (const name of names.framebuffer) {
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, name);
    for (const point of [GL.COLOR_ATTACHMENT0, GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT]) {
      rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, point, GL.RENDERBUFFER, 0);
    }
    // A WebGL 2 context's: its other colour attachments, draw and read buffers.
    if (GL_IS_ES3) resetFramebufferES3();
    spareNames.framebuffer.push(name);
  }
  // WebGL 2's objects are GL's own, deleted for real.
  for (const name of names.sampler || []) rawGL.deleteSampler(name);
  for (const name of names.query || []) rawGL.deleteQuery(name);
  for (const name of names.transformFeedback || []) rawGL.deleteTransformFeedback(name);
  rawGL.bindFramebuffer(GL.FRAMEBUFFER, 0);
  // Every level of every image goes to 0 x 0: the context's levels died with it.
  let levels = 1;
  for (let size = remains.maxTextureSize; size > 1; size >>= 1) levels++;
  for (const [name, target] of names.texture) spareTexture(name, target, levels);
  for (const name of names.renderbuffer) {
    rawGL.bindRenderbuffer(GL.RENDERBUFFER, name);
    rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.DEPTH_COMPONENT16, 0, 0);
    spareNames.renderbuffer.push(name);
  }
  rawGL.bindRenderbuffer(GL.RENDERBUFFER, 0);
  const empty = new Uint8Array(0);
  for (const name of names.buffer) {
    rawGL.bindBuffer(GL.ARRAY_BUFFER, name);
    rawGL.bufferData(GL.ARRAY_BUFFER, empty, GL.STATIC_DRAW);
    spareNames.buffer.push(name);
  }
  rawGL.bindBuffer(GL.ARRAY_BUFFER, 0);
  for (const kind of Object.keys(names)) names[kind].clear();
  while (rawGL.getError()) { /* nothing of the script's */ }
  glStateChanged();
}

// What a context holds that outlives it unless freed; no reference to the
// context or its canvas, so that they can be collected (dom/elements.js).
// Its drawing buffer's names follow the buffer (toSurface, offSurface).
function webglRemains(context) {
  const buffer = context._drawingBuffer;
  const drawingBuffer = { direct: buffer.direct, framebuffer: buffer.framebuffer, texture: buffer.texture, renderbuffer: buffer.renderbuffer };
  return { release: releaseWebGLRemains, contextRef: new WeakRef(context), drawingBuffer: drawingBuffer,
    names: context._ownedNames, maxTextureSize: Math.max(context._limits.maxTextureSize, context._limits.maxCubeMapTextureSize),
    lost: false };
}
function rememberDrawingBufferNames(context) {
  const buffer = context._drawingBuffer, kept = context._remains.drawingBuffer;
  kept.direct = buffer.direct;
  kept.framebuffer = buffer.framebuffer;
  kept.texture = buffer.texture;
  kept.renderbuffer = buffer.renderbuffer;
}

// The canvas of a context was collected: as when the context is lost, it
// frees what it held and leaves the screen to the next context.
function releaseWebGLRemains(remains) {
  liveContexts.delete(remains.contextRef);
  if (remains.lost) return;
  remains.lost = true;
  freeDrawingBuffer(remains.drawingBuffer);
  releaseOwnedNames(remains);
  if (screenContextRef === remains.contextRef) screenContextRef = null;
  relaxContextGuards();
}

// ----- the WebGL factory

// At most this many WebGL contexts live at once; a new one past it loses
// the oldest, with the warning a browser gives.
const MAX_LIVE_WEBGL_CONTEXTS = 16;

function makeWebGLContext(canvas, attributes, version) {
  // The 2D canvases' own context (canvas2d/gpu.js) is none of the page's:
  // it neither counts nor goes.
  const pageContexts = Array.from(liveContextList()).filter(function (c) { return !c._canvas._drawsFor2D; });
  // Contexts whose canvases were collected but not yet finalized count, as
  // in a browser; the oldest of those alive goes.
  if (liveContexts.size - (Array.from(liveContextList()).length - pageContexts.length) >= MAX_LIVE_WEBGL_CONTEXTS) {
    const oldest = pageContexts[0];
    if (oldest) {
      pageConsole.warn('WARNING: Too many active WebGL contexts. Oldest context will be lost.');
      loseContext(oldest);
    }
  }
  const buffer = makeDrawingBuffer(canvas);
  takeDrawingBufferNames(buffer);
  setContextGuards(true);
  // The new context starts from GL's initial state, which it puts on GL.
  releaseGL();
  const Context = version === 2 ? deferred('webgl2').WebGL2RenderingContext : WebGLRenderingContext;
  const context = new Context(CONTEXT_TOKEN, canvas, attributes, buffer);
  // The clamp stands on GL's sizes, which the first context measured.
  drawingBufferSideLimit = Math.min(context._limits.maxTextureSize, context._limits.maxRenderbufferSize);
  const width = buffer.width(), height = buffer.height();
  context._viewport.set([0, 0, width, height]);
  context._scissor.set([0, 0, width, height]);
  allocateDrawingBuffer(buffer, context._attributes);
  Object.defineProperty(context, '_remains', { value: webglRemains(context) });
  liveContexts.add(context._remains.contextRef);
  claimGL(context);
  return context;
}

// A canvas of a new size: its drawing buffer takes it, cleared. One on the
// surface leaves it for a framebuffer unless the size is still the
// surface's (compositeCanvases brings it back when it can).
function webglCanvasResized(context) {
  if (context._lost) return;
  const buffer = context._drawingBuffer;
  context._presented = false;
  if (buffer.direct) {
    if (buffer.width() === surface.width && buffer.height() === surface.height) return;
    offSurface(context, false);
    return;
  }
  if (buffer.allocated[0] === Math.max(buffer.width(), 1) && buffer.allocated[1] === Math.max(buffer.height(), 1)) return;
  allocateDrawingBuffer(buffer, context._attributes);
}

// The context's drawing buffer becomes the surface, whose picture the
// compositor has just made of it: its framebuffer is freed.
function toSurface(context) {
  const buffer = context._drawingBuffer;
  if (buffer.direct) return;
  if (glOwner === context) releaseGL();
  freeDrawingBuffer({ direct: false, framebuffer: buffer.framebuffer, texture: buffer.texture, renderbuffer: buffer.renderbuffer });
  buffer.direct = true;
  buffer.framebuffer = buffer.texture = buffer.renderbuffer = 0;
  buffer.allocated = [0, 0];
  rememberDrawingBufferNames(context);
  screenContextRef = context._remains.contextRef;
  setContextGuards(true);
}

// The context leaves the surface for a framebuffer of its own, which keeps
// the surface's picture when `keepPicture` (else it starts cleared).
function offSurface(context, keepPicture) {
  const buffer = context._drawingBuffer;
  if (!buffer.direct) return;
  if (glOwner === context) releaseGL();
  takeDrawingBufferNames(buffer);
  allocateDrawingBuffer(buffer, context._attributes);
  if (keepPicture) {
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, 0);
    rawGL.bindTexture(GL.TEXTURE_2D, buffer.texture);
    rawGL.copyTexSubImage2D(GL.TEXTURE_2D, 0, 0, 0, 0, 0, Math.min(buffer.width(), surface.width), Math.min(buffer.height(), surface.height));
    while (rawGL.getError()) { /* this code's own */ }
  }
  rememberDrawingBufferNames(context);
  if (screenContextRef === context._remains.contextRef) screenContextRef = null;
  setContextGuards(true);
}

// After OffscreenCanvas.transferToImageBitmap: the pixels left with the
// bitmap, and the context draws on in a cleared buffer.
function webglBitmapTransferred(context) {
  if (!context._lost) allocateDrawingBuffer(context._drawingBuffer, context._attributes);
}

// ----- lost contexts

// What a lost context's methods answer, by name; everything else answers
// undefined and does nothing.
function lostAnswer(name, context) {
  switch (name) {
    case 'isContextLost': return function () { return true; };
    case 'getError': return function () {
      if (context._lostErrorPending) { context._lostErrorPending = false; return GL.CONTEXT_LOST_WEBGL; }
      return GL.NO_ERROR;
    };
    case 'getAttribLocation': return function () { return -1; };
    case 'checkFramebufferStatus': return function () { return GL.FRAMEBUFFER_UNSUPPORTED; };
    case 'getVertexAttribOffset': return function () { return 0; };
    case 'getFragDataLocation': return function () { return -1; };
    case 'getUniformBlockIndex': return function () { return 0xffffffff; };
    case 'clientWaitSync': return function () { return 0x911d; };   // WAIT_FAILED
  }
  if (/^is/.test(name)) return function () { return false; };
  if (/^(get|create)/.test(name)) return function () { return null; };
  return function () {};
}

function loseContext(context) {
  if (context._lost) return;
  if (glOwner === context) releaseGL();
  const remains = context._remains;
  remains.lost = true;
  freeDrawingBuffer(context._drawingBuffer);
  releaseOwnedNames(remains);
  context._lost = true;
  context._lostErrorPending = true;
  liveContexts.delete(remains.contextRef);
  if (screenContextRef === remains.contextRef) screenContextRef = null;
  for (const name of contextMethods(Object.getPrototypeOf(context)).keys()) {
    Object.defineProperty(context, name, { value: lostAnswer(name, context), writable: true, configurable: true, enumerable: false });
  }
  relaxContextGuards();
  const canvas = context._canvas;
  queueTask(function () {
    dispatchEventOn(canvas, new WebGLContextEvent('webglcontextlost', { statusMessage: '' }));
  });
}

function loseContextExtension(context) {
  return {
    loseContext: function () { loseContext(context); },
    // A lost context stays lost here: its objects are gone with it.
    restoreContext: function () {
      if (!context._lost) context._error(GL.INVALID_OPERATION, 'restoreContext', 'context not lost');
      else warnOnce('WEBGL_lose_context.restoreContext: a lost context is not restored');
    },
  };
}

// ----- canvases as image sources and as pixels

// A canvas as an image source for texImage2D: a framebuffer the GPU copies
// from (a 2D context drawing on the GPU keeps premultiplied pixels in one),
// else what canvasImageSource gives.
function canvasTextureSource(canvas) {
  const context = canvas._context;
  if (!context || typeof context._glSource !== 'function') return canvasImageSource(canvas);
  // Sending the 2D context's pending work takes GL: it goes back to the
  // context that asked, with its state.
  const owner = glOwner;
  const source = context._glSource();
  if (owner && glOwner !== owner) claimGL(owner);
  return source || canvasImageSource(canvas);
}

// A canvas as an image source: its framebuffer (rows bottom first), the
// pixels its 2D context gives, or transparent black.
function canvasImageSource(canvas) {
  const context = canvas._context;
  if (isWebGLContext(context) && !context._lost) {
    const buffer = context._drawingBuffer;
    return { kind: 'framebuffer', framebuffer: buffer.framebuffer, width: buffer.width(), height: buffer.height() };
  }
  if (context && typeof context._imageSource === 'function') return context._imageSource();
  return { kind: 'pixels', rgba: new Uint8Array(canvas.width * canvas.height * 4), width: canvas.width, height: canvas.height };
}

// The canvas's pixels as RGBA with straight alpha, top row first (what a
// 2D context's getImageData would answer), read back through _gl.
function canvasPixels(canvas) {
  const source = canvasImageSource(canvas);
  const width = source.width, height = source.height;
  if (source.kind === 'pixels') return { rgba: new Uint8Array(source.rgba.buffer, source.rgba.byteOffset, width * height * 4), width: width, height: height };
  const rgba = new Uint8Array(width * height * 4);
  const shown = isWebGLContext(canvas._context) && canvas._context._presented;
  if (shown) return { rgba: rgba, width: width, height: height };
  if (typeof rawGL.readPixels === 'function' && width > 0 && height > 0) {
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, source.framebuffer);
    rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
    rawGL.readPixels(0, 0, width, height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
    if (isWebGLContext(glOwner)) {
      rawGL.bindFramebuffer(GL.FRAMEBUFFER, glOwner._framebufferName());
      rawGL.pixelStorei(GL.PACK_ALIGNMENT, glOwner._packAlignment);
    } else {
      glStateChanged();
    }
  }
  const context = canvas._context;
  const flipped = flipRows(rgba, width, height, 4, 1);
  const premultiplied = isWebGLContext(context) && context._attributes.premultipliedAlpha;
  const opaque = isWebGLContext(context) && !context._attributes.alpha;
  for (let i = 0; i < flipped.length; i += 4) {
    const a = flipped[i + 3];
    if (opaque) flipped[i + 3] = 255;
    else if (premultiplied && a > 0 && a < 255) {
      for (let c = 0; c < 3; c++) flipped[i + c] = Math.min(255, Math.round(flipped[i + c] * 255 / a));
    }
  }
  return { rgba: flipped, width: width, height: height };
}

// ----- compositing at the end of each frame
//
// What the surface shows is the page: its background (pageBackground), then
// the document's canvases that show (shownCanvases), bottom first, each in
// its box with its opacity and its own background colour. Canvases outside
// the document never show.
//
// The direct path: when one canvas with a picture shows, a WebGL one at the
// surface's size covering the surface whole, opaque, its context draws
// straight into the surface and nothing is copied. Where its picture is
// transparent the page's background is drawn under it at the frame's end
// (with the surface's alpha); a context that keeps its buffer
// (preserveDrawingBuffer) and whose picture can be transparent composites
// instead, so that what it reads stays its own. Every other page is
// composited: each canvas from its own buffer.

let compositing = false;        // the last frame composited
let shownBefore = false;        // a canvas of the document has shown

// The shown canvases with a picture (a context not lost).
function canvasesWithPictures() {
  return shownCanvases().filter(function (entry) { return entry.canvas._context && !entry.canvas._context._lost; });
}

function coversSurface(box) {
  return box.x === 0 && box.y === 0 && box.width === surface.width && box.height === surface.height;
}

// The entry whose context can draw straight into the surface, or null.
function directEntry(shown, background) {
  if (shown.length !== 1) return null;
  const entry = shown[0];
  const context = entry.canvas._context;
  if (!isWebGLContext(context) || entry.opacity !== 1 || !coversSurface(entry.box)) return null;
  const buffer = context._drawingBuffer;
  if (buffer.width() !== surface.width || buffer.height() !== surface.height) return null;
  const attributes = context._attributes;
  if (attributes.alpha && (!attributes.premultipliedAlpha || attributes.preserveDrawingBuffer)) return null;
  if (attributes.alpha && (ownBackground(entry) || background.image)) return null;
  return entry;
}

// The canvas's own background colour (premultiplied, 0-1), or null.
function ownBackground(entry) {
  if (!entry.background) return null;
  const rgba = deferred('canvas2d').parseCssColor(entry.background);
  if (!rgba || rgba[3] === 0) return null;
  const a = rgba[3] / 255;
  return [rgba[0] / 255 * a, rgba[1] / 255 * a, rgba[2] / 255 * a, a];
}

const COMPOSITE_VERTEX_SHADER = [
  'attribute vec2 position;',
  'uniform vec4 box;',          // left, bottom, right, top in clip space
  'uniform float flip;',
  'varying vec2 at;',
  'void main() {',
  '  at = position * 0.5 + 0.5;',
  '  if (flip > 0.5) at.y = 1.0 - at.y;',
  '  gl_Position = vec4(mix(box.xy, box.zw, position * 0.5 + 0.5), 0.0, 1.0);',
  '}', ''].join('\n');
const COMPOSITE_FRAGMENT_SHADER = [
  'precision mediump float;',
  'uniform sampler2D source;',
  'uniform float premultiply;',
  'uniform float opaque;',
  'uniform vec4 multiply;',    // opacity, or a solid colour over a white texel
  'varying vec2 at;',
  'void main() {',
  '  vec4 color = texture2D(source, at);',
  '  if (opaque > 0.5) color.a = 1.0;',
  '  if (premultiply > 0.5) color.rgb *= color.a;',
  '  gl_FragColor = color * multiply;',
  '}', ''].join('\n');

const compositor = {
  program: 0,
  _applyGLState: function () {
    if (!this.program) {
      const program = linkedProgram(COMPOSITE_VERTEX_SHADER, COMPOSITE_FRAGMENT_SHADER);
      this.program = program;
      this.position = Math.max(rawGL.getAttribLocation(program, 'position'), 0);
      for (const name of ['box', 'flip', 'premultiply', 'opaque', 'multiply', 'source']) this[name + 'Uniform'] = rawGL.getUniformLocation(program, name);
      this.buffer = rawGL.createBuffer();
      this.texture = rawGL.createTexture();
      this.white = rawGL.createTexture();
      rawGL.bindBuffer(GL.ARRAY_BUFFER, this.buffer);
      rawGL.bufferData(GL.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), GL.STATIC_DRAW);
      for (const texture of [this.texture, this.white]) {
        rawGL.bindTexture(GL.TEXTURE_2D, texture);
        for (const [pname, value] of [[GL.TEXTURE_MIN_FILTER, GL.LINEAR], [GL.TEXTURE_MAG_FILTER, GL.LINEAR],
          [GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE], [GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE]]) rawGL.texParameteri(GL.TEXTURE_2D, pname, value);
      }
      rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 1, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
    }
    for (const cap of VALID.capability) rawGL.disable(cap);
    rawGL.enable(GL.BLEND);
    rawGL.blendEquation(GL.FUNC_ADD);
    rawGL.blendFunc(GL.ONE, GL.ONE_MINUS_SRC_ALPHA);
    rawGL.colorMask(true, true, true, true);
    rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 4);
    rawGL.bindFramebuffer(GL.FRAMEBUFFER, 0);
    rawGL.viewport(0, 0, surface.width, surface.height);
    rawGL.useProgram(this.program);
    rawGL.uniform1i(this.sourceUniform, 0);
    rawGL.activeTexture(GL.TEXTURE0);
    rawGL.bindBuffer(GL.ARRAY_BUFFER, this.buffer);
    let attribs = 16;
    for (const context of liveContextList()) attribs = Math.max(attribs, context._limits.maxVertexAttribs);
    for (let i = 0; i < attribs; i++) if (i !== this.position) rawGL.disableVertexAttribArray(i);
    rawGL.vertexAttribPointer(this.position, 2, GL.FLOAT, false, 0, 0);
    rawGL.enableVertexAttribArray(this.position);
    while (rawGL.getError()) { /* indices past the GL's attribute count */ }
  },
  // One quad: `texture` in the surface's box (CSS pixels, top left origin).
  draw: function (texture, box, options) {
    rawGL.bindTexture(GL.TEXTURE_2D, texture);
    if (options.filter) {
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MIN_FILTER, options.filter);
      rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MAG_FILTER, options.filter);
    }
    const w = surface.width || 1, h = surface.height || 1;
    rawGL.uniform4f(this.boxUniform, box.x / w * 2 - 1, 1 - (box.y + box.height) / h * 2, (box.x + box.width) / w * 2 - 1, 1 - box.y / h * 2);
    rawGL.uniform1f(this.flipUniform, options.flip ? 1 : 0);
    rawGL.uniform1f(this.premultiplyUniform, options.premultiply ? 1 : 0);
    rawGL.uniform1f(this.opaqueUniform, options.opaque ? 1 : 0);
    const m = options.multiply;
    rawGL.uniform4f(this.multiplyUniform, m[0], m[1], m[2], m[3]);
    rawGL.drawArrays(GL.TRIANGLE_STRIP, 0, 4);
  },
  fill: function (box, premultipliedColor) {
    this.draw(this.white, box, { multiply: premultipliedColor });
  },
};

// After the compositor drew on the direct path, the context that held GL
// before gets back what the compositor changed, not its whole state (a
// WebGL 1 context: its vertex arrays are its own, GL's is the default one).
function handBackFromCompositor(context) {
  if (!(context instanceof WebGLRenderingContext) || context._lost) { claimGL(context); return; }
  releaseGL();
  for (const [cap, on] of context._enabled) { if (on) rawGL.enable(cap); else rawGL.disable(cap); }
  rawGL.blendEquationSeparate(context._blendEquation[0], context._blendEquation[1]);
  rawGL.blendFuncSeparate(context._blendFunc[0], context._blendFunc[1], context._blendFunc[2], context._blendFunc[3]);
  rawGL.colorMask(context._colorMask[0], context._colorMask[1], context._colorMask[2], context._colorMask[3]);
  rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, context._unpackAlignment);
  rawGL.viewport(context._viewport[0], context._viewport[1], context._viewport[2], context._viewport[3]);
  rawGL.useProgram(glName(context._program));
  rawGL.activeTexture(GL.TEXTURE0);
  rawGL.bindTexture(GL.TEXTURE_2D, glName(context._textureUnits[0].texture2D));
  rawGL.activeTexture(GL.TEXTURE0 + context._activeUnit);
  for (let i = 0; i < context._attribs.length; i++) {
    if (i === compositor.position) context._applyAttrib(i, i);
    else if (context._attribs[i].enabled && context._attribs[i].buffer) rawGL.enableVertexAttribArray(i);
  }
  rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(context._arrayBuffer));
  rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(context._elementArrayBuffer));
  rawGL.bindFramebuffer(GL.FRAMEBUFFER, context._framebufferName());
  while (rawGL.getError()) { /* indices past the GL's attribute count */ }
  glOwner = context;
}

// The filter a canvas of width x height texels is scaled with:
// image-rendering pixelated or crisp-edges takes the nearest texel, as
// browsers do. A canvas shown at its own size on whole pixels takes the
// nearest texel too: each pixel's centre is a texel's, so it is the same
// picture, and GL reads one texel a pixel rather than four.
function canvasFilter(entry, width, height) {
  if (/^(pixelated|crisp-edges|-moz-crisp-edges|optimizespeed)$/.test(entry.imageRendering)) return GL.NEAREST;
  const box = entry.box;
  return box.width === width && box.height === height && Number.isInteger(box.x) && Number.isInteger(box.y) ? GL.NEAREST : GL.LINEAR;
}

// One canvas in its box.
function compositeCanvas(entry) {
  const canvas = entry.canvas, context = canvas._context;
  if (context._unusable) return;   // a 2D canvas with no buffer shows nothing
  const opacity = entry.opacity;
  const own = ownBackground(entry);
  if (own) compositor.fill(entry.box, own.map(function (c) { return c * opacity; }));
  const multiply = [opacity, opacity, opacity, opacity];
  const filter = canvasFilter(entry, context._width, context._height);
  const premultipliedTexture = typeof context._compositeTexture === 'function' ? compositeTextureOf(context) : 0;
  if (premultipliedTexture) {
    // A context that keeps its own texture of premultiplied pixels (the 2D
    // context: rows top first from memory, bottom first drawn on the GPU).
    compositor.draw(premultipliedTexture, entry.box, { flip: context._rowsTopFirst, multiply: multiply, filter: filter });
    return;
  }
  const source = canvasImageSource(canvas);
  if (!(source.width > 0 && source.height > 0)) return;
  const webgl = isWebGLContext(context);
  if (source.kind === 'framebuffer') {
    compositor.draw(webgl ? context._drawingBuffer.texture : source.texture, entry.box, { multiply: multiply, filter: filter,
      premultiply: !(webgl && context._attributes.premultipliedAlpha), opaque: webgl && !context._attributes.alpha });
    return;
  }
  rawGL.bindTexture(GL.TEXTURE_2D, compositor.texture);
  rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, source.width, source.height, 0, GL.RGBA, GL.UNSIGNED_BYTE, source.rgba);
  compositor.draw(compositor.texture, entry.box, { flip: true, premultiply: true, multiply: multiply, filter: filter });
}

// A 2D context's texture for the compositor, which holds GL again after it
// (a context drawing on the GPU sends its pending work first, with GL).
function compositeTextureOf(context) {
  const texture = context._compositeTexture();
  claimGL(compositor);
  return texture;
}

// The page's background over the whole surface: its colour, then its image
// layer (pageBackgroundTexture).
function compositeBackground(background) {
  const c = background.color;
  rawGL.clearColor(c[0] / 255, c[1] / 255, c[2] / 255, 1);
  rawGL.clear(GL.COLOR_BUFFER_BIT);
  const texture = background.image ? pageBackgroundTexture(background) : 0;
  if (texture) {
    compositor.draw(texture, { x: 0, y: 0, width: surface.width, height: surface.height },
      { flip: backgroundLayer.context._rowsTopFirst, multiply: [1, 1, 1, 1] });
  }
}

// At a frame's end the drawing buffers are shown: one without
// preserveDrawingBuffer reads as cleared (toDataURL, toBlob) and is
// cleared when its context next draws (drawingBufferTouched); until then
// its picture stays on the surface.
function presentDrawingBuffers() {
  for (const context of liveContextList()) {
    if (!context._attributes.preserveDrawingBuffer && context._canvas instanceof HTMLCanvasElement) context._presented = true;
  }
}

function compositeCanvases() {
  const shown = canvasesWithPictures();
  if (!shown.length && !shownBefore) {
    // Nothing of the document has shown yet: the surface is what the game
    // drew on it by other means (the raw _gl), left as it is.
    presentDrawingBuffers();
    return;
  }
  shownBefore = shownBefore || shown.length > 0;
  const background = pageBackground();
  const direct = directEntry(shown, background);
  const directContext = direct ? direct.canvas._context : null;
  // A context on the surface that is no longer alone there takes its
  // picture into a framebuffer of its own.
  for (const context of liveContextList()) {
    if (context._drawingBuffer.direct && context !== directContext) offSurface(context, true);
  }
  if (directContext && directContext._drawingBuffer.direct) {
    // The direct path: the page's background under what is transparent.
    if (directContext._attributes.alpha) {
      const owner = glOwner;
      claimGL(compositor);
      rawGL.blendFunc(GL.ONE_MINUS_DST_ALPHA, GL.ONE);
      const c = background.color;
      compositor.fill({ x: 0, y: 0, width: surface.width, height: surface.height }, [c[0] / 255, c[1] / 255, c[2] / 255, 1]);
      rawGL.blendFunc(GL.ONE, GL.ONE_MINUS_SRC_ALPHA);
      while (rawGL.getError()) { /* the compositor's own */ }
      if (owner === directContext) handBackFromCompositor(directContext);
    }
    presentDrawingBuffers();
    compositing = false;
    // Alone on GL, the context's calls go unguarded: its state goes back
    // on GL now.
    relaxContextGuards();
    if (!contextGuards && glOwner !== directContext) claimGL(directContext);
    return;
  }
  compositing = true;
  setContextGuards(true);
  claimGL(compositor);
  compositeBackground(background);
  for (const entry of shown) compositeCanvas(entry);
  while (rawGL.getError()) { /* the compositor's own */ }
  // A canvas that can take the direct path from now on takes it: the
  // surface holds its picture.
  if (directContext) {
    toSurface(directContext);
    compositing = false;
    relaxContextGuards();
  }
  presentDrawingBuffers();
}

// ----- the page's background image layer

let backgroundLayer = null;   // { key, canvas } of the image layer drawn last

// A texture of premultiplied pixels (its rows as the 2D context keeps them) holding the
// background's image layer over the surface, drawn by a 2D context again
// when the declaration or the surface's size changes; 0 when it cannot be
// drawn.
function pageBackgroundTexture(background) {
  const key = [background.image, background.size, background.position, background.repeat, surface.width, surface.height].join('|');
  if (!backgroundLayer || backgroundLayer.key !== key) {
    const canvas = new OffscreenCanvas(Math.max(1, surface.width), Math.max(1, surface.height));
    backgroundLayer = { key: key, canvas: canvas, context: canvas.getContext('2d'), ready: false };
  }
  const layer = backgroundLayer;
  if (!layer.context) return 0;
  if (!layer.ready) {
    try {
      layer.ready = paintBackgroundImage(layer.context, background);
    } catch (e) {
      // A declaration the painter cannot take: the colour alone shows.
      warnOnce('the page background ' + background.image.slice(0, 80) + ' is not painted: ' + (e && e.message));
      layer.ready = true;
    }
  }
  return compositeTextureOf(layer.context);
}

export { glStateChanged, shareGL, guardExtension, newGLName, spareTexture, resetFramebufferES3,
  makeWebGLContext, webglCanvasResized, webglBitmapTransferred, loseContextExtension, canvasImageSource, canvasTextureSource,
  canvasPixels, compositeCanvases, drawingBufferTouched, isWebGLContext };
