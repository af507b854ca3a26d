// ---------------------------------------------------------------------------
// The raw namespaces, captured before any game script can replace them.
//
// A function that the start or the boot calls is written as a parenthesised
// function expression (const f = (function f() {...});): the engine compiles
// it with the script, where a function declaration would be pre-parsed now
// and parsed again at its first call. At start that saves about half a
// millisecond over the dozen functions called then.

// Object.assign copies the enumerable members in one engine call, which at
// start takes a third of the time of a loop over _gl's 400-odd members; the
// native extensions, which are not enumerable and come after them, are
// copied one by one.
const captureMembers = (function captureMembers(object) {
  const copy = Object.create(null);
  if (object === null || (typeof object !== 'object' && typeof object !== 'function')) return copy;
  Object.assign(copy, object);
  const names = Object.getOwnPropertyNames(object);
  const enumerable = Object.keys(object);
  const inOrder = enumerable.length === 0 || names[enumerable.length - 1] === enumerable[enumerable.length - 1];
  for (let i = inOrder ? enumerable.length : 0; i < names.length; i++) copy[names[i]] = object[names[i]];
  return copy;
});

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

export { rawGL, rawUtils, rawAudio, rawStorage, rawApp, rawLog, noop, beforeManyProperties };
