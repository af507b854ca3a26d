// ---------------------------------------------------------------------------
// The window as the page group makes it: the values of the globals that
// page/globals.js puts on the global object on their first use, what the page
// does once the game has run, and its part of every frame.

import { DOMException } from '../dom/exception.js';

import { beforeManyProperties } from '../core/raw.js';
import { deferred, deferredCompiled } from '../core/deferred.js';
import { setBootReadyState } from '../web/assets.js';
import { Storage, nativeStorageBackend, memoryStorageBackend, storageWithNamedProperties } from '../web/storage.js';
import { Event, CustomEvent, UIEvent, MouseEvent, WheelEvent, PointerEvent, Touch, TouchEvent, KeyboardEvent,
  FocusEvent, MessageEvent, ErrorEvent, ProgressEvent, GamepadEvent, WebGLContextEvent, EventTarget,
  dispatchEventOn, tellOfKeyHandlers } from '../dom/events.js';
import { Node, Text, Comment, Element, HTMLElement, illegalConstructor, CharacterData,
  DocumentFragment } from '../dom/nodes.js';
import { runTasks, setTimeout, setInterval, clearTimeout, clearInterval, runTimers, requestAnimationFrame,
  cancelAnimationFrame, runAnimationFrames, requestIdleCallback, cancelIdleCallback, queueMicrotask,
  performance } from '../web/timers.js';
import { canvasesWithContexts, HTMLCanvasElement, OffscreenCanvas, HTMLImageElement, Image, ImageBitmap,
  createImageBitmap, HTMLScriptElement, HTMLBodyElement } from '../dom/elements.js';
import { HTMLMediaElement, HTMLAudioElement, HTMLVideoElement, Audio, MediaError } from '../dom/audio.js';
import { windowNode, Document, document, location, history, screen, getComputedStyle, matchMedia,
  postMessage, HTMLDocument } from '../dom/document.js';
import { ResizeObserver, deliverResizeObservations, MutationObserver, IntersectionObserver,
  deliverIntersections } from '../dom/observers.js';
import { GamepadButton, Gamepad, readControllers, dispatchControllerChanges, navigator } from '../input/gamepad.js';
import { PromiseRejectionEvent, invokeEach, dispatchUnhandledRejections } from './errors.js';
import { WINDOW_HANDLERS, windowPrototype, windowPropertiesObject } from './globals.js';
import { callGameDocumentLoaded, takeRejections } from './entry.js';
import { takeNetworkEvents } from '../web/online.js';
import { elementInterfaces } from '../dom/interfaces.js';

// The window's interface over the prototype chain the start made
// (page/globals.js): WindowProperties now leads to EventTarget.prototype, so
// that `window instanceof Window` and `instanceof EventTarget` hold (reading
// either global compiles this group first).
function Window() { throw illegalConstructor(); }
Object.defineProperty(Window, 'prototype', { value: windowPrototype, writable: false });
Object.defineProperty(windowPrototype, 'constructor', { value: Window, writable: true, configurable: true });
Object.setPrototypeOf(windowPropertiesObject, EventTarget.prototype);

const windowGlobals = {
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
  createImageBitmap: createImageBitmap,
  getComputedStyle: getComputedStyle,
  matchMedia: matchMedia,
  postMessage: postMessage,
  addEventListener: function (type, callback, options) { EventTarget.prototype.addEventListener.call(windowNode, type, callback, options); },
  removeEventListener: function (type, callback, options) { EventTarget.prototype.removeEventListener.call(windowNode, type, callback, options); },
  dispatchEvent: function (event) { return EventTarget.prototype.dispatchEvent.call(windowNode, event); },
  Event: Event, CustomEvent: CustomEvent, UIEvent: UIEvent, MouseEvent: MouseEvent, WheelEvent: WheelEvent,
  PointerEvent: PointerEvent, TouchEvent: TouchEvent, Touch: Touch, KeyboardEvent: KeyboardEvent, FocusEvent: FocusEvent,
  MessageEvent: MessageEvent, ErrorEvent: ErrorEvent, ProgressEvent: ProgressEvent, GamepadEvent: GamepadEvent,
  WebGLContextEvent: WebGLContextEvent, PromiseRejectionEvent: PromiseRejectionEvent, EventTarget: EventTarget,
  Node: Node, DocumentFragment: DocumentFragment, CharacterData: CharacterData, Text: Text, Comment: Comment, Element: Element, HTMLElement: HTMLElement, Document: Document,
  HTMLDocument: HTMLDocument, Window: Window, HTMLBodyElement: HTMLBodyElement, MutationObserver: MutationObserver,
  IntersectionObserver: IntersectionObserver,
  HTMLCanvasElement: HTMLCanvasElement, HTMLImageElement: HTMLImageElement, HTMLScriptElement: HTMLScriptElement,
  HTMLMediaElement: HTMLMediaElement, HTMLAudioElement: HTMLAudioElement, OffscreenCanvas: OffscreenCanvas, HTMLVideoElement: HTMLVideoElement, Image: Image, ImageBitmap: ImageBitmap,
  Audio: Audio, ResizeObserver: ResizeObserver, Storage: Storage, Gamepad: Gamepad, GamepadButton: GamepadButton,
  DOMException: DOMException, MediaError: MediaError,
};

for (const [name, made] of elementInterfaces) windowGlobals[name] = made;
// Handler properties that pages test for ('ontouchstart' in element).
beforeManyProperties(HTMLElement.prototype);
beforeManyProperties(Document.prototype);
for (const type of WINDOW_HANDLERS) {
  if (!('on' + type in HTMLElement.prototype)) HTMLElement.prototype['on' + type] = null;
  if (!('on' + type in Document.prototype)) Document.prototype['on' + type] = null;
}

// Once the game's script has run: DOMContentLoaded, load, and the game's own
// _documentLoaded.
function finishLoading(width, height) {
  document.readyState = 'interactive';
  invokeEach([
    function () { dispatchEventOn(document, new Event('DOMContentLoaded', { bubbles: true })); },
    function () {
      document.readyState = 'complete';
      setBootReadyState('complete');
      const load = new Event('load');
      dispatchEventOn(windowNode, load);
    },
    function () { callGameDocumentLoaded(width, height); },
  ], function (step) { step(); });
}

// The page's part of a frame (page/entry.js has the rest).
function pageFrame(now, resized) {
  tellOfKeyHandlers([global, document, document.body]);
  const controllerChanges = readControllers();
  invokeEach([
    function () { if (deferredCompiled('audio')) deferred('audio').audioFrame(now); },
    function () { dispatchUnhandledRejections(takeRejections()); },
    function () { if (resized) dispatchEventOn(windowNode, new UIEvent('resize')); },
    function () { if (resized && deferredCompiled('platform')) deferred('platform').dispatchViewportResize(new UIEvent('resize')); },
    function () { dispatchControllerChanges(controllerChanges); },
    // Due timers before other tasks: a zero timeout comes before an image or
    // fetch answer, as it does when those take the time of a real load.
    function () { runTimers(now); },
    // What the network finished since the last frame, then the tasks.
    takeNetworkEvents,
    runTasks,
    function () { runAnimationFrames(now); },
    deliverResizeObservations,
    function () { deliverIntersections(now); },
    function () { if (canvasesWithContexts.size) deferred('canvas').compositeCanvases(); },
  ], function (step) { step(); });
}

export { windowGlobals, finishLoading, pageFrame };
