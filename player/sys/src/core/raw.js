// ---------------------------------------------------------------------------
// The raw namespaces, captured before any game script can replace them.

function captureMembers(object) {
  const copy = Object.create(null);
  if (object === null || (typeof object !== 'object' && typeof object !== 'function')) return copy;
  for (const key of Object.getOwnPropertyNames(object)) copy[key] = object[key];
  return copy;
}

const rawGL = captureMembers(global._gl);
const rawUtils = captureMembers(global._utils);
const rawAudio = captureMembers(global._audio);
const rawConsole = captureMembers(global.console);
const rawStorage = captureMembers(global.localStorage);
const rawApp = captureMembers(global._app);

function rawLog(text) {
  if (typeof rawConsole.log === 'function') rawConsole.log(String(text));
}

const noop = function () {};

// Readies a class's constructor or prototype for many properties added at
// start. The engine gives such an object a layout of its own for every
// property added while it is in fast mode, which made the 600 WebGL constants
// cost over ten milliseconds; in dictionary mode (where a property added and
// deleted puts it) each is a table entry. The engine makes a prototype fast
// again on its first use as one.
function beforeManyProperties(object) {
  object.__vornixManyProperties = true;
  delete object.__vornixManyProperties;
}
