// ---------------------------------------------------------------------------
// The functions the library calls. Until the game first uses the page (a
// page global, a window handler, a touch), the page group is not compiled:
// nothing of the page can be waiting for an event or a frame.

import { rawUtils } from '../core/raw.js';
import { deferredGroups, deferred, deferredCompiled } from '../core/deferred.js';
import { performanceNow, advanceFixedClock, keepDateOnWallClock } from '../core/clock.js';
import { surface, updateSurfaceSize } from '../core/surface.js';
import { setBootReadyState, resolveURL, assetNameOf } from '../web/assets.js';
import { runGame } from './game.js';
import { WINDOW_HANDLERS } from './globals.js';

let booted = false;

function windowHandlerSet() {
  for (const type of WINDOW_HANDLERS) if (typeof global['on' + type] === 'function') return true;
  return false;
}

function pageInUse() {
  return deferredCompiled('page') || windowHandlerSet();
}

// A game written against the raw callbacks defines its own _documentLoaded;
// it gets the call it was waiting for.
const callGameDocumentLoaded = (function callGameDocumentLoaded(width, height) {
  if (typeof global._documentLoaded === 'function' && global._documentLoaded !== documentLoaded) {
    global._documentLoaded(width, height);
  }
});

function takeRejections() {
  if (typeof rawUtils.takeUnhandledRejections !== 'function') return [];
  const rejections = rawUtils.takeUnhandledRejections();
  return Array.isArray(rejections) ? rejections : [];
}

const documentLoaded = (function documentLoaded(width, height) {
  if (booted) return;
  booted = true;
  surface.width = width | 0;
  surface.height = height | 0;
  try {
    runGame();
  } finally {
    // A game with a frame function of its own keeps the clock out of our
    // hands, and its Date on the wall clock.
    if (global._GLDrawFrame !== drawFrame) keepDateOnWallClock();
    // Of the window's handlers, only onload has an event to come here.
    if (deferredCompiled('page') || typeof global.onload === 'function') {
      deferred('page').finishLoading(width, height);
    } else {
      setBootReadyState('complete');
      callGameDocumentLoaded(width, height);
    }
  }
});

function drawFrame() {
  advanceFixedClock();
  const now = performanceNow();
  const resized = updateSurfaceSize();
  if (pageInUse()) {
    deferred('page').pageFrame(now, resized);
    return;
  }
  const rejections = takeRejections();
  if (rejections.length) deferred('page').dispatchUnhandledRejections(rejections);
}

global._documentLoaded = documentLoaded;
global._GLDrawFrame = drawFrame;
global._mouseMoveCallback = function (pointer, x, y) { deferred('page').touchMoved(pointer | 0, x | 0, y | 0); };
global._mouseDownCallback = function (pointer) { deferred('page').touchDown(pointer | 0); };
global._mouseUpCallback = function (pointer) { deferred('page').touchUp(pointer | 0); };
global._touchCoordinatesCallback = function (pointer, x, y) { deferred('page').touchMoved(pointer | 0, x | 0, y | 0); };

// Internals for the bootstrap's own tests and for debugging, out of the way.
// Those of a deferred group compile it when first read.
Object.defineProperty(global, '__vornix', {
  value: Object.freeze({
    version: '1.0',
    get preprocessGlsl() { return deferred('canvas').preprocessGlsl; },
    get zeroInitializeVariables() { return deferred('canvas').zeroInitializeVariables; },
    get parseGlslDeclarations() { return deferred('canvas').parseGlslDeclarations; },
    get uniformLeaves() { return deferred('canvas').uniformLeaves; },
    get formatConsoleArguments() { return deferred('page').formatConsoleArguments; },
    resolveURL: resolveURL,
    assetNameOf: assetNameOf,
    get rgbaToFormat() { return deferred('canvas').rgbaToFormat; },
    get formatToRgba() { return deferred('canvas').formatToRgba; },
    get flipRows() { return deferred('canvas').flipRows; },
    get premultiplyRows() { return deferred('canvas').premultiplyRows; },
    get constants() { return deferred('canvas').WEBGL_CONSTANTS; },
    get compiledGroups() { return Array.from(deferredGroups.keys()); },
  }),
  enumerable: false,
});

return 'vornix.js: page ready, ' + surface.width + 'x' + surface.height;

export { callGameDocumentLoaded, takeRejections };
