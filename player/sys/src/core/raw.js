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

// Runs invoke(item) for every item even when some of them throw. The last
// exception thrown propagates once all have run, from where it was thrown,
// so that the library's error report names the game's file and line.
function invokeEach(items, invoke, start) {
  let i = start || 0;
  let finished = false;
  try {
    for (; i < items.length; i++) invoke(items[i]);
    finished = true;
  } finally {
    if (!finished) invokeEach(items, invoke, i + 1);
  }
}
