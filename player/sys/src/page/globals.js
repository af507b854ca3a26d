// ---------------------------------------------------------------------------
// The globals of the page. Those that a deferred group makes are accessors
// until first read or written: the first read compiles the group, and from
// then on (or from the first write) the global is a plain value. The page
// group's values are its windowGlobals (page/window.js), the other groups'
// their top-level names.

import { noop } from '../core/raw.js';
import { deferred, afterDeferredLoad } from '../core/deferred.js';
import { windowSizeGetter } from '../core/surface.js';
import { PAGE_ORIGIN } from '../web/assets.js';

const GROUP_GLOBALS = [
  ['page', 'document navigator location history screen performance localStorage sessionStorage setTimeout ' +
    'setInterval clearTimeout clearInterval requestAnimationFrame cancelAnimationFrame requestIdleCallback ' +
    'cancelIdleCallback queueMicrotask'],
  ['web', 'fetch'],
  ['page', 'createImageBitmap getComputedStyle matchMedia postMessage'],
  ['web', 'atob btoa'],
  ['page', 'addEventListener removeEventListener dispatchEvent'],
  ['page', 'Event CustomEvent UIEvent MouseEvent WheelEvent PointerEvent TouchEvent Touch KeyboardEvent FocusEvent ' +
    'MessageEvent ErrorEvent ProgressEvent GamepadEvent WebGLContextEvent PromiseRejectionEvent EventTarget Node DocumentFragment CharacterData Text ' +
    'Comment Element HTMLElement Document HTMLDocument Window HTMLCanvasElement HTMLImageElement HTMLScriptElement HTMLMediaElement ' +
    'HTMLAudioElement HTMLVideoElement HTMLBodyElement Image ImageBitmap OffscreenCanvas MutationObserver IntersectionObserver'],
  // The interfaces of the other HTML elements (dom/interfaces.js).
  ['page', 'HTMLInputElement HTMLTextAreaElement HTMLOptionElement HTMLSelectElement HTMLButtonElement HTMLAnchorElement ' +
    'HTMLDivElement HTMLSpanElement HTMLParagraphElement HTMLHtmlElement HTMLHeadElement HTMLTitleElement HTMLMetaElement ' +
    'HTMLLinkElement HTMLStyleElement HTMLBaseElement HTMLLabelElement HTMLFormElement HTMLUListElement HTMLOListElement ' +
    'HTMLLIElement HTMLDListElement HTMLTableElement HTMLTableRowElement HTMLTableCellElement HTMLTableSectionElement ' +
    'HTMLTableCaptionElement HTMLTableColElement HTMLHeadingElement HTMLBRElement HTMLHRElement HTMLPreElement ' +
    'HTMLIFrameElement HTMLSourceElement HTMLPictureElement HTMLTemplateElement HTMLOptGroupElement HTMLDataListElement ' +
    'HTMLFieldSetElement HTMLLegendElement HTMLProgressElement HTMLMeterElement HTMLOutputElement HTMLQuoteElement ' +
    'HTMLModElement HTMLTimeElement HTMLDataElement HTMLMapElement HTMLAreaElement HTMLObjectElement HTMLEmbedElement ' +
    'HTMLParamElement HTMLTrackElement HTMLMenuElement HTMLDialogElement HTMLDetailsElement HTMLSlotElement ' +
    'HTMLFrameSetElement HTMLFrameElement HTMLDirectoryElement HTMLFontElement HTMLMarqueeElement HTMLUnknownElement'],
  ['web', 'Blob File FileReader Worker'],
  ['html', 'DOMParser XMLSerializer'],
  ['page', 'Audio ResizeObserver Storage Gamepad GamepadButton DOMException MediaError'],
  ['audio', 'AudioContext webkitAudioContext OfflineAudioContext BaseAudioContext AudioBuffer AudioNode AudioParam AudioListener ' +
    'AudioDestinationNode AudioScheduledSourceNode AudioBufferSourceNode OscillatorNode ConstantSourceNode GainNode StereoPannerNode ' +
    'BiquadFilterNode IIRFilterNode DelayNode WaveShaperNode ChannelSplitterNode ChannelMergerNode PeriodicWave OfflineAudioCompletionEvent ' +
    'MediaElementAudioSourceNode PannerNode AnalyserNode DynamicsCompressorNode ConvolverNode ScriptProcessorNode AudioProcessingEvent'],
  ['web', 'TextEncoder TextDecoder URL URLSearchParams Headers Request Response XMLHttpRequest XMLHttpRequestUpload ' +
    'XMLHttpRequestEventTarget FormData WebSocket CloseEvent AbortController AbortSignal ReadableStream ReadableStreamDefaultReader ' +
    'ReadableStreamDefaultController'],
  ['platform', 'crypto Crypto SubtleCrypto structuredClone MessageChannel MessagePort BroadcastChannel DOMPoint ' +
    'DOMPointReadOnly DOMMatrix DOMMatrixReadOnly VisualViewport visualViewport indexedDB IDBFactory IDBDatabase ' +
    'IDBTransaction IDBObjectStore IDBIndex IDBCursor IDBCursorWithValue IDBKeyRange IDBRequest IDBOpenDBRequest ' +
    'IDBVersionChangeEvent'],
  ['canvas', 'WebGLRenderingContext WebGLObject WebGLBuffer WebGLTexture WebGLRenderbuffer WebGLFramebuffer ' +
    'WebGLShader WebGLProgram WebGLUniformLocation WebGLActiveInfo WebGLShaderPrecisionFormat'],
  ['webgl2', 'WebGL2RenderingContext WebGLVertexArrayObject WebGLQuery WebGLSampler WebGLSync WebGLTransformFeedback'],
  ['canvas2d', 'CanvasRenderingContext2D OffscreenCanvasRenderingContext2D CanvasGradient CanvasPattern Path2D ImageData TextMetrics FontFace'],
];

// The window's prototype chain, there from the start as in Chromium:
// Window.prototype, then WindowProperties, whose own prototype becomes
// EventTarget.prototype when the page group is compiled (page/window.js).
// The constructor compiles it when first read.
const windowPropertiesObject = Object.create(Object.prototype, { [Symbol.toStringTag]: { value: 'WindowProperties', configurable: true } });
const windowPrototype = Object.create(windowPropertiesObject, {
  constructor: { get: function () { return deferred('page').windowGlobals.Window; }, configurable: true },
  [Symbol.toStringTag]: { value: 'Window', configurable: true },
});
Object.setPrototypeOf(global, windowPrototype);

const plainGlobals = {
  window: global,
  self: global,
  top: global,
  parent: global,
  frames: global,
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
};

function groupGlobals(group) {
  const names = deferred(group);
  return group === 'page' ? names.windowGlobals : names;
}

const settleGlobal = (function settleGlobal(key, value) {
  Object.defineProperty(global, key, { value: value, writable: true, enumerable: true, configurable: true });
});

const defineDeferredGlobal = (function defineDeferredGlobal(key, group) {
  Object.defineProperty(global, key, {
    get: function () {
      const value = groupGlobals(group)[key];
      settleGlobal(key, value);
      return value;
    },
    set: function (value) { settleGlobal(key, value); },
    enumerable: true,
    configurable: true,
  });
});

// Object.prototype.toString names the interface, as libraries test it (a
// prototype that names itself, as Document's does, keeps its name).
function nameInterface(key, value) {
  if (typeof value === 'function' && value.prototype && value.prototype.constructor === value && value.name === key &&
      !Object.prototype.hasOwnProperty.call(value.prototype, Symbol.toStringTag)) {
    Object.defineProperty(value.prototype, Symbol.toStringTag, { value: key, configurable: true });
  }
}

// An assignment makes a plain global (writable, enumerable, configurable) in
// less than half the time of defineProperty on the global object.
for (const key of Object.keys(plainGlobals)) global[key] = plainGlobals[key];
for (const [group, keys] of GROUP_GLOBALS) {
  for (const key of keys.split(' ')) defineDeferredGlobal(key, group);
}
// The interfaces of a deferred group are named when it is compiled, however
// the page first reaches it.
// Interfaces that Chromium names but does not put on the window.
const UNEXPOSED_INTERFACES = [['canvas', 'WebGLVertexArrayObjectOES']];
afterDeferredLoad(function (group, names) {
  for (const [owner, keys] of GROUP_GLOBALS.concat(UNEXPOSED_INTERFACES)) {
    if (owner !== group) continue;
    for (const key of keys.split(' ')) nameInterface(key, group === 'page' ? names.windowGlobals[key] : names[key]);
  }
});

// The engine's SharedArrayBuffer is not a global of a page that is not
// cross-origin isolated, as in Chromium: libraries that find it take threads
// for granted, and workers here share the page's one thread.
delete global.SharedArrayBuffer;

for (const which of ['innerWidth', 'outerWidth']) Object.defineProperty(global, which, { get: windowSizeGetter('width'), set: noop, enumerable: true, configurable: true });
for (const which of ['innerHeight', 'outerHeight']) Object.defineProperty(global, which, { get: windowSizeGetter('height'), set: noop, enumerable: true, configurable: true });

// The console object the library made keeps its identity; its methods format
// as a browser's do (core/console.js, in the page group): each is an accessor
// until first used, and all are plain once the page group is compiled.
const consoleObject = global.console && typeof global.console === 'object' ? global.console : {};
const CONSOLE_METHODS = 'log info debug warn error trace dir dirxml table assert group groupCollapsed groupEnd count ' +
  'countReset time timeLog timeEnd clear profile profileEnd timeStamp';
function settleConsoleMethod(key, value) {
  Object.defineProperty(consoleObject, key, { value: value, writable: true, enumerable: true, configurable: true });
}
for (const key of CONSOLE_METHODS.split(' ')) {
  Object.defineProperty(consoleObject, key, {
    get: function () { return deferred('page').pageConsole[key]; },
    set: function (value) { settleConsoleMethod(key, value); },
    enumerable: true,
    configurable: true,
  });
}
afterDeferredLoad(function (group, names) {
  if (group !== 'page') return;
  for (const key of Object.keys(names.pageConsole)) {
    const now = Object.getOwnPropertyDescriptor(consoleObject, key);
    if (!now || now.get) settleConsoleMethod(key, names.pageConsole[key]);
  }
});
if (global.console !== consoleObject) global.console = consoleObject;

// Handler properties that pages test for ('ontouchstart' in window).
// Those of Chromium's window, and those of a phone's (touch, orientation).
const WINDOW_HANDLERS = ['load', 'unload', 'beforeunload', 'resize', 'error', 'message', 'focus', 'blur', 'visibilitychange',
  'keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'mousemove', 'click', 'dblclick', 'wheel', 'contextmenu',
  'touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel',
  'gamepadconnected', 'gamepaddisconnected', 'orientationchange', 'unhandledrejection', 'rejectionhandled',
  'abort', 'animationend', 'animationiteration', 'animationstart', 'auxclick', 'beforeinput', 'cancel', 'canplay',
  'canplaythrough', 'change', 'close', 'cuechange', 'drag', 'dragend', 'dragenter', 'dragleave', 'dragover', 'dragstart',
  'drop', 'durationchange', 'emptied', 'ended', 'gotpointercapture', 'input', 'invalid', 'loadeddata', 'loadedmetadata',
  'loadstart', 'lostpointercapture', 'mouseenter', 'mouseleave', 'mouseout', 'mouseover', 'mousewheel', 'pause', 'play',
  'playing', 'pointerenter', 'pointerleave', 'pointerout', 'pointerover', 'progress', 'ratechange', 'reset', 'scroll',
  'seeked', 'seeking', 'select', 'selectionchange', 'selectstart', 'stalled', 'submit', 'suspend', 'timeupdate', 'toggle',
  'transitionend', 'volumechange', 'waiting', 'hashchange', 'popstate', 'storage', 'online', 'offline', 'pagehide',
  'pageshow', 'messageerror', 'languagechange', 'afterprint', 'beforeprint'];
// (visibilitychange fires on the document, which has the handler.)
for (const type of WINDOW_HANDLERS) {
  if (type !== 'visibilitychange' && !('on' + type in global)) global['on' + type] = null;
}

// WebAssembly's streaming forms take this page's fetch answers; the others
// are the engine's own, whose compiles end on tasks of the engine that the
// library runs after the boot and each frame.
if (typeof WebAssembly === 'object' && WebAssembly !== null) {
  const wasmCalls = {
    compileStreaming: function (source) { return deferred('web').compileStreaming(source); },
    instantiateStreaming: function (source, imports) { return deferred('web').instantiateStreaming(source, imports); },
  };
  for (const name of Object.keys(wasmCalls)) {
    Object.defineProperty(WebAssembly, name, { value: wasmCalls[name], writable: true, configurable: true, enumerable: false });
  }
}

export { WINDOW_HANDLERS, windowPrototype, windowPropertiesObject };
