// ---------------------------------------------------------------------------
// The globals of the page.

// A global whose value is a name of a deferred group: the first read compiles
// the group, and from then on (or from the first write) it is a plain global.
class DeferredGlobal {
  constructor(group) { this.group = group; }
}
function deferredGlobal(group) { return new DeferredGlobal(group); }

function defineDeferredGlobal(key, group) {
  const settle = function (value) {
    Object.defineProperty(global, key, { value: value, writable: true, enumerable: true, configurable: true });
  };
  Object.defineProperty(global, key, {
    get: function () {
      const value = deferred(group)[key];
      settle(value);
      return value;
    },
    set: settle,
    enumerable: true,
    configurable: true,
  });
}

const pageGlobals = {
  window: global,
  self: global,
  top: global,
  parent: global,
  frames: global,
  document: document,
  navigator: navigator,
  location: location,
  history: history,
  screen: screen,
  performance: performance,
  localStorage: storageWithNamedProperties(nativeStorageBackend()),
  sessionStorage: storageWithNamedProperties(memoryStorageBackend()),
  setTimeout: setTimeout,
  setInterval: setInterval,
  clearTimeout: clearTimeout,
  clearInterval: clearInterval,
  requestAnimationFrame: requestAnimationFrame,
  cancelAnimationFrame: cancelAnimationFrame,
  requestIdleCallback: requestIdleCallback,
  cancelIdleCallback: cancelIdleCallback,
  queueMicrotask: queueMicrotask,
  importScripts: importScripts,
  fetch: deferredGlobal('web'),
  createImageBitmap: createImageBitmap,
  getComputedStyle: getComputedStyle,
  matchMedia: matchMedia,
  postMessage: postMessage,
  atob: deferredGlobal('web'),
  btoa: deferredGlobal('web'),
  addEventListener: function (type, callback, options) { EventTarget.prototype.addEventListener.call(windowNode, type, callback, options); },
  removeEventListener: function (type, callback, options) { EventTarget.prototype.removeEventListener.call(windowNode, type, callback, options); },
  dispatchEvent: function (event) { return EventTarget.prototype.dispatchEvent.call(windowNode, event); },
  confirm: function () { return false; },
  prompt: function () { return null; },
  open: function () { return null; },
  close: noop,
  focus: noop,
  blur: noop,
  print: noop,
  stop: noop,
  scroll: noop,
  scrollTo: noop,
  scrollBy: noop,
  devicePixelRatio: 1,
  scrollX: 0,
  scrollY: 0,
  pageXOffset: 0,
  pageYOffset: 0,
  screenX: 0,
  screenY: 0,
  screenLeft: 0,
  screenTop: 0,
  isSecureContext: true,
  origin: PAGE_ORIGIN,
  name: '',
  closed: false,
  Event: Event, CustomEvent: CustomEvent, UIEvent: UIEvent, MouseEvent: MouseEvent, WheelEvent: WheelEvent,
  PointerEvent: PointerEvent, TouchEvent: TouchEvent, Touch: Touch, KeyboardEvent: KeyboardEvent, FocusEvent: FocusEvent,
  MessageEvent: MessageEvent, ErrorEvent: ErrorEvent, ProgressEvent: ProgressEvent, GamepadEvent: GamepadEvent,
  WebGLContextEvent: WebGLContextEvent, PromiseRejectionEvent: PromiseRejectionEvent, EventTarget: EventTarget,
  Node: Node, Text: Text, Element: Element, HTMLElement: HTMLElement, Document: Document, HTMLDocument: Document,
  HTMLCanvasElement: HTMLCanvasElement, HTMLImageElement: HTMLImageElement, HTMLScriptElement: HTMLScriptElement,
  HTMLMediaElement: HTMLMediaElement, HTMLAudioElement: HTMLAudioElement, HTMLVideoElement: HTMLVideoElement, Image: Image, ImageBitmap: ImageBitmap,
  Blob: deferredGlobal('web'), File: deferredGlobal('web'), FileReader: deferredGlobal('web'), Worker: deferredGlobal('web'), Audio: Audio, ResizeObserver: ResizeObserver,
  Storage: Storage, Gamepad: Gamepad, GamepadButton: GamepadButton,
  TextEncoder: deferredGlobal('web'), TextDecoder: deferredGlobal('web'), URL: deferredGlobal('web'), URLSearchParams: deferredGlobal('web'), Headers: deferredGlobal('web'), Response: deferredGlobal('web'), XMLHttpRequest: deferredGlobal('web'),
  WebGLRenderingContext: deferredGlobal('canvas'), WebGLObject: deferredGlobal('canvas'), WebGLBuffer: deferredGlobal('canvas'),
  WebGLTexture: deferredGlobal('canvas'), WebGLRenderbuffer: deferredGlobal('canvas'), WebGLFramebuffer: deferredGlobal('canvas'),
  WebGLShader: deferredGlobal('canvas'), WebGLProgram: deferredGlobal('canvas'), WebGLUniformLocation: deferredGlobal('canvas'),
  WebGLActiveInfo: deferredGlobal('canvas'), WebGLShaderPrecisionFormat: deferredGlobal('canvas'),
  WebGLVertexArrayObjectOES: deferredGlobal('canvas'),
  CanvasRenderingContext2D: deferredGlobal('canvas'), CanvasGradient: deferredGlobal('canvas'), CanvasPattern: deferredGlobal('canvas'),
  Path2D: deferredGlobal('canvas'), ImageData: deferredGlobal('canvas'), TextMetrics: deferredGlobal('canvas'),
  FontFace: deferredGlobal('canvas'),
};

// Object.prototype.toString names the interface, as libraries test it.
function nameInterface(key, value) {
  if (typeof value === 'function' && value.prototype && value.prototype.constructor === value && value.name === key) {
    Object.defineProperty(value.prototype, Symbol.toStringTag, { value: key, configurable: true });
  }
}

for (const key of Object.keys(pageGlobals)) {
  if (pageGlobals[key] instanceof DeferredGlobal) {
    defineDeferredGlobal(key, pageGlobals[key].group);
    continue;
  }
  Object.defineProperty(global, key, { value: pageGlobals[key], writable: true, enumerable: true, configurable: true });
  nameInterface(key, pageGlobals[key]);
}
// The interfaces of a deferred group are named when it is compiled, however
// the page first reaches it.
afterDeferredLoad(function (group, names) {
  for (const key of Object.keys(pageGlobals)) {
    if (pageGlobals[key] instanceof DeferredGlobal && pageGlobals[key].group === group) nameInterface(key, names[key]);
  }
});
Object.defineProperty(Document.prototype, Symbol.toStringTag, { value: 'HTMLDocument', configurable: true });

for (const which of ['innerWidth', 'outerWidth']) Object.defineProperty(global, which, { get: windowSizeGetter('width'), set: noop, enumerable: true, configurable: true });
for (const which of ['innerHeight', 'outerHeight']) Object.defineProperty(global, which, { get: windowSizeGetter('height'), set: noop, enumerable: true, configurable: true });

// The console object the library made keeps its identity; its methods now
// format as a browser's do.
const consoleObject = global.console && typeof global.console === 'object' ? global.console : {};
for (const key of Object.keys(pageConsole)) consoleObject[key] = pageConsole[key];
if (global.console !== consoleObject) global.console = consoleObject;

// Handler properties that pages test for ('ontouchstart' in window).
const HANDLERS = ['load', 'unload', 'beforeunload', 'resize', 'error', 'message', 'focus', 'blur', 'visibilitychange',
  'keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'click', 'dblclick', 'wheel', 'contextmenu',
  'touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel',
  'gamepadconnected', 'gamepaddisconnected', 'orientationchange', 'unhandledrejection', 'rejectionhandled'];
beforeManyProperties(HTMLElement.prototype);
beforeManyProperties(Document.prototype);
for (const type of HANDLERS) {
  if (!('on' + type in global)) global['on' + type] = null;
  if (!('on' + type in HTMLElement.prototype)) HTMLElement.prototype['on' + type] = null;
  if (!('on' + type in Document.prototype)) Document.prototype['on' + type] = null;
}

// WebAssembly's promise forms compile synchronously here: the engine's own
// finish on tasks of its platform that the library never runs, so their
// promises would never settle. The streaming forms take this page's fetch
// answers.
if (typeof WebAssembly === 'object' && WebAssembly !== null) {
  const Module = WebAssembly.Module, Instance = WebAssembly.Instance;
  const wasmCalls = {
    compile: function (bytes) { return new Promise(function (resolve) { resolve(new Module(bytes)); }); },
    instantiate: function (source, imports) {
      return new Promise(function (resolve) {
        if (source instanceof Module) { resolve(new Instance(source, imports)); return; }
        const module = new Module(source);
        resolve({ module: module, instance: new Instance(module, imports) });
      });
    },
    compileStreaming: function (source) { return deferred('web').compileStreaming(source); },
    instantiateStreaming: function (source, imports) { return deferred('web').instantiateStreaming(source, imports); },
  };
  for (const name of Object.keys(wasmCalls)) {
    Object.defineProperty(WebAssembly, name, { value: wasmCalls[name], writable: true, configurable: true, enumerable: false });
  }
}
