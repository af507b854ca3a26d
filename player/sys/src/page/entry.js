// ---------------------------------------------------------------------------
// The functions the library calls.

function updateSurfaceSize() {
  const width = typeof rawGL._getWindowWidth === 'function' ? rawGL._getWindowWidth() | 0 : surface.width;
  const height = typeof rawGL._getWindowHeight === 'function' ? rawGL._getWindowHeight() | 0 : surface.height;
  if (width === surface.width && height === surface.height) return false;
  surface.width = width;
  surface.height = height;
  return true;
}

let booted = false;

function documentLoaded(width, height) {
  if (booted) return;
  booted = true;
  surface.width = width | 0;
  surface.height = height | 0;
  try {
    runGame();
  } finally {
    document.readyState = 'interactive';
    invokeEach([
      function () { dispatchEventOn(document, new Event('DOMContentLoaded', { bubbles: true })); },
      function () {
        document.readyState = 'complete';
        const load = new Event('load');
        dispatchEventOn(windowNode, load);
      },
      // A game written against the raw callbacks defines its own
      // _documentLoaded; it gets the call it was waiting for.
      function () {
        if (typeof global._documentLoaded === 'function' && global._documentLoaded !== documentLoaded) {
          global._documentLoaded(width, height);
        }
      },
    ], function (step) { step(); });
  }
}

function drawFrame() {
  advanceFixedClock();
  const now = performanceNow();
  const resized = updateSurfaceSize();
  const controllerChanges = readControllers();
  invokeEach([
    dispatchUnhandledRejections,
    function () { if (resized) dispatchEventOn(windowNode, new UIEvent('resize')); },
    function () { dispatchControllerChanges(controllerChanges); },
    // Due timers before other tasks: a zero timeout comes before an image or
    // fetch answer, as it does when those take the time of a real load.
    function () { runTimers(now); },
    runTasks,
    function () { runAnimationFrames(now); },
    deliverResizeObservations,
    function () { if (canvasesWithContexts.size) deferred('canvas').compositeCanvases(); },
  ], function (step) { step(); });
}

global._documentLoaded = documentLoaded;
global._GLDrawFrame = drawFrame;
global._mouseMoveCallback = function (pointer, x, y) { touchMoved(pointer | 0, x | 0, y | 0); };
global._mouseDownCallback = function (pointer) { touchDown(pointer | 0); };
global._mouseUpCallback = function (pointer) { touchUp(pointer | 0); };
global._touchCoordinatesCallback = function (pointer, x, y) { touchMoved(pointer | 0, x | 0, y | 0); };

// Internals for the bootstrap's own tests and for debugging, out of the way.
// Those of the canvas group compile it when first read.
Object.defineProperty(global, '__vornix', {
  value: Object.freeze({
    version: '1.0',
    get preprocessGlsl() { return deferred('canvas').preprocessGlsl; },
    get zeroInitializeVariables() { return deferred('canvas').zeroInitializeVariables; },
    get parseGlslDeclarations() { return deferred('canvas').parseGlslDeclarations; },
    get uniformLeaves() { return deferred('canvas').uniformLeaves; },
    formatConsoleArguments: formatConsoleArguments,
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
