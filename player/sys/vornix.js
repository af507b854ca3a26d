// vornix.js: the stock bootstrap script.
//
// Built from player/sys/src/ by tools/build-bootstrap.js: edit those files,
// not this one (the test bootstrap_built fails when the two differ).
//
// The library gives scripts raw namespaces: _gl (OpenGL ES 2.0 calls on plain
// integers), _utils, _audio, console, localStorage. This script builds a small
// browser page on top of them, so that games and WebGL libraries written for
// the browser run as they are: window, document with a WebGL canvas, timers and
// animation frames driven by the frame callback, touch/mouse/pointer events,
// gamepads, Web Storage, console, Audio, and a WebGL 1 context that keeps the
// state the raw calls cannot report. Then it loads the game named by _file.
//
// What the raw API cannot provide at all is listed in README-bootstrap.md.

(function (global) {
'use strict';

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

// ---------------------------------------------------------------------------
// Groups of source files compiled on first use. The build keeps the text of
// a group (named in src/ORDER) out of what the engine compiles at start: it
// puts the text in the comment of a function, DEFERRED_TEXT[name], whose body
// the engine skips. deferred(name) compiles and runs the text in this scope
// the first time and answers the group's top-level names; code outside the
// group reaches them only through it (the build checks that). A group
// compiled inside another (DEFERRED_INSIDE[name], "deferred NAME inside
// OUTER" in src/ORDER) runs in that group's scope, through the outer group's
// evaluateInside (which the build adds to it), so it names the outer group's
// top-level names directly.

const DEFERRED_TEXT = Object.create(null);
const DEFERRED_INSIDE = Object.create(null);
const deferredGroups = new Map();
// Functions (group name, its names) run once a group has been compiled.
const deferredHooks = [];
// Captured before a game can replace them: the text is read from the
// function's source, and only the engine's own eval runs it in this scope.
const functionText = Function.prototype.toString;
const intrinsicEval = global.eval;

function evaluateHere() {
  return eval(arguments[0]);
}

function deferred(name) {
  let names = deferredGroups.get(name);
  if (names !== undefined) return names;
  const text = functionText.call(DEFERRED_TEXT[name]);
  // The build writes '*/' inside the text as '*%/'.
  const source = text.slice(text.indexOf('/*') + 3, text.lastIndexOf('*/')).split('*%/').join('*/');
  const outer = DEFERRED_INSIDE[name];
  const evaluate = outer === undefined ? evaluateHere : deferred(outer).evaluateInside;
  const gameEval = global.eval;
  if (gameEval !== intrinsicEval) global.eval = intrinsicEval;
  try {
    names = evaluate(source);
  } finally {
    if (gameEval !== intrinsicEval) global.eval = gameEval;
  }
  deferredGroups.set(name, names);
  for (const hook of deferredHooks) hook(name, names);
  return names;
}

const deferredCompiled = (function deferredCompiled(name) {
  return deferredGroups.has(name);
});

const afterDeferredLoad = (function afterDeferredLoad(hook) {
  deferredHooks.push(hook);
});

// ---------------------------------------------------------------------------
// Clock. performance.now comes from the system's monotonic clock
// (_utils.monotonicTime) in microseconds, and never goes backwards; where the
// library has no such clock it comes from Date.now, in milliseconds.
//
// A host can fix the clock for runs that must repeat exactly (the desktop
// player does so headless): a start-up statement that sets _fixedFps, such as
// _file='index.js';_fixedFps=60; makes every frame start 1000/_fixedFps ms
// after the one before whatever the wall clock does, and the boot at 0. The
// timestamps of animation frames and the timers follow the frames. Within a
// frame each read of performance.now moves the clock on by FIXED_READ_STEP, so
// that a loop that works "until 4 ms have passed" ends, after the same number
// of turns on every run; a frame whose reads pass the next frame's start
// pushes that start on. Date stays the wall clock.

const fixedFrameStep = typeof global._fixedFps === 'number' && global._fixedFps > 0 && global._fixedFps <= 1000
  ? 1000 / global._fixedFps : 0;
const FIXED_READ_STEP = 0.005;
const monotonicTime = typeof rawUtils.monotonicTime === 'function' && typeof rawUtils.monotonicTime() === 'number'
  ? rawUtils.monotonicTime : null;
const timeOrigin = Date.now();
const monotonicOrigin = monotonicTime !== null ? monotonicTime() : 0;

// The clock's value now, in ms from the start.
let lastNow = 0;
// With a fixed clock: the current frame's start and the reads made since.
let frameStart = 0;
let readsInFrame = 0;

function wallNow() {
  if (monotonicTime === null) return Date.now() - timeOrigin;
  return Math.floor((monotonicTime() - monotonicOrigin) * 1000) / 1000;
}

// The clock as the page's own code reads it (event timestamps, media times),
// without moving it.
function performanceNow() {
  if (fixedFrameStep) return lastNow;
  const t = wallNow();
  if (t > lastNow) lastNow = t;
  return lastNow;
}

// performance.now(): with a fixed clock, each read moves it on.
function pagePerformanceNow() {
  if (!fixedFrameStep) return performanceNow();
  const t = lastNow;
  readsInFrame++;
  lastNow = frameStart + readsInFrame * FIXED_READ_STEP;
  return t;
}

// What timers count from: the frame's start with a fixed clock (so that a
// timer set for one frame's time is due in the next frame, however many
// reads came first), the clock otherwise.
function timerClock() {
  return fixedFrameStep ? frameStart : performanceNow();
}

// Called at the start of every frame.
let fixedFrames = 0;
function advanceFixedClock() {
  if (!fixedFrameStep) return;
  const scheduled = ++fixedFrames * fixedFrameStep;
  frameStart = scheduled > lastNow ? scheduled : lastNow;
  lastNow = frameStart;
  readsInFrame = 0;
}

// ---------------------------------------------------------------------------
// The drawing surface, whose size is the page's (innerWidth, screen, the
// screen's canvas).

const surface = {
  width: typeof rawGL._getWindowWidth === 'function' ? rawGL._getWindowWidth() | 0 : 0,
  height: typeof rawGL._getWindowHeight === 'function' ? rawGL._getWindowHeight() | 0 : 0,
};

const windowSizeGetter = (function windowSizeGetter(which) { return function () { return surface[which]; }; });

// True when the surface has a new size since the last frame.
function updateSurfaceSize() {
  const width = typeof rawGL._getWindowWidth === 'function' ? rawGL._getWindowWidth() | 0 : surface.width;
  const height = typeof rawGL._getWindowHeight === 'function' ? rawGL._getWindowHeight() | 0 : surface.height;
  if (width === surface.width && height === surface.height) return false;
  surface.width = width;
  surface.height = height;
  return true;
}

// ---------------------------------------------------------------------------
// Asset names. The page lives at http://localhost/<game file>; URLs on that
// origin and relative URLs name assets of the game, and "/Sys/..." names the
// player's or app's own files.

const PAGE_ORIGIN = 'http://localhost';
let documentPath = '/index.html';
// The readyState a document made now starts with ('complete' once the boot
// is over: the page group can be compiled after it).
let bootReadyState = 'loading';
// Set by the files that load the page and end the boot.
function setDocumentPath(path) { documentPath = path; }
function setBootReadyState(state) { bootReadyState = state; }

const normalizePath = (function normalizePath(path) {
  const out = [];
  for (const segment of path.split('/')) {
    if (segment === '' || segment === '.') continue;
    if (segment === '..') { out.pop(); continue; }
    out.push(segment);
  }
  return '/' + out.join('/');
});

// The absolute URL of `url` on the page, or null for other origins and schemes.
function resolveURL(url) {
  url = String(url).trim();
  const cut = url.search(/[?#]/);
  const suffix = cut >= 0 ? url.slice(cut) : '';
  let path = cut >= 0 ? url.slice(0, cut) : url;
  if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(path)) {
    if (path.toLowerCase().indexOf(PAGE_ORIGIN + '/') !== 0 && path.toLowerCase() !== PAGE_ORIGIN) return null;
    path = path.slice(PAGE_ORIGIN.length) || '/';
  } else if (path.indexOf('//') === 0) {
    return null;
  } else if (path[0] !== '/') {
    path = documentPath.slice(0, documentPath.lastIndexOf('/') + 1) + path;
  }
  path = normalizePath(path);
  return PAGE_ORIGIN + path + suffix;
}

function assetNameOf(url) {
  const absolute = resolveURL(url);
  if (absolute === null) return null;
  let path = absolute.slice(PAGE_ORIGIN.length);
  const cut = path.search(/[?#]/);
  if (cut >= 0) path = path.slice(0, cut);
  try { path = decodeURIComponent(path); } catch (e) { /* keep it as written */ }
  if (path.indexOf('/Sys/') === 0) return path;
  return path.slice(1);
}

const loadTextAsset = (function loadTextAsset(name) {
  const text = typeof rawUtils.loadStringAsset === 'function' ? rawUtils.loadStringAsset(name) : '';
  return typeof text === 'string' ? text : '';
});

// The text of a script (or page) asset, whole, or null. The raw reader ends
// a text at its first zero byte, and a script run without the rest would
// fail later or not at all with nothing said: such a script is refused
// here, with a SyntaxError reported under its own name at the line and byte
// of the zero, as the engine reports a script that does not compile.
const loadScriptText = (function loadScriptText(name) {
  const text = loadTextAsset(name);
  if (typeof rawUtils.loadBinaryAsset !== 'function') return text;
  const bytes = new Uint8Array(rawUtils.loadBinaryAsset(name));
  const zero = bytes.indexOf(0);
  if (zero < 0) return text;
  const before = text.split('\n');
  const message = 'Invalid or unexpected token: a NUL byte at byte offset ' + zero + ' (line ' + before.length + ', column ' +
    (before[before.length - 1].length + 1) + "); the script is not run, since the rest of it would be lost";
  if (typeof rawUtils.execScript === 'function') {
    rawUtils.execScript('\n'.repeat(before.length - 1) + 'throw new SyntaxError(' + JSON.stringify(message) + ');', name);
  }
  return null;
});

// ---------------------------------------------------------------------------
// ES modules: where a specifier leads. The library compiles and links the
// modules (_utils.importModule, and the engine's import()); it asks this
// resolver for the asset and URL of every import. Specifiers resolve as in a
// browser: URLs relative to the importing module (or, for import() in a
// classic script, to that script), "/..." from the game's root, and bare
// names through the page's import maps (page/modules.js fills them).

// The page's import map, merged from its <script type="importmap"> elements:
// imports (specifier -> URL) and scopes (URL prefix -> imports).
const importMap = { imports: Object.create(null), scopes: Object.create(null) };

// The URL of a script name (an asset name, as scripts run under) or a URL.
function moduleBaseURL(base) {
  base = String(base);
  if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(base)) return base;
  return PAGE_ORIGIN + encodeURI(base[0] === '/' ? base : '/' + base);
}

// `url` against `base`, as the URL parser joins them, on the page's origin
// and others alike.
function joinURL(url, base) {
  if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(url)) return url;
  const origin = /^[a-zA-Z][a-zA-Z0-9+.-]*:\/\/[^/?#]*/.exec(base);
  const baseOrigin = origin ? origin[0] : PAGE_ORIGIN;
  if (url.indexOf('//') === 0) return baseOrigin.slice(0, baseOrigin.indexOf(':') + 1) + url;
  const cut = url.search(/[?#]/);
  const suffix = cut >= 0 ? url.slice(cut) : '';
  let path = cut >= 0 ? url.slice(0, cut) : url;
  if (path === '' && suffix !== '') {
    const basePath = base.slice(baseOrigin.length).replace(/[?#].*$/, '');
    return baseOrigin + (basePath || '/') + suffix;
  }
  if (path[0] !== '/') {
    const basePath = base.slice(baseOrigin.length).replace(/[?#].*$/, '');
    path = basePath.slice(0, basePath.lastIndexOf('/') + 1) + path;
  }
  const trailing = /\/\.{0,2}$/.test(path) && path !== '/' ? '/' : '';
  const normal = normalizePath(path);
  return baseOrigin + normal + (trailing && normal !== '/' ? trailing : '') + suffix;
}

// A specifier that is a URL or a relative reference, as a URL; null for a
// bare one.
function specifierAsURL(specifier, base) {
  if (/^(\/|\.\/|\.\.\/)/.test(specifier)) return joinURL(specifier, base);
  if (/^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(specifier)) return specifier;
  return null;
}

// The URL one map of imports gives a specifier (exact, or the longest
// prefix that ends in "/"); undefined when it names none. null blocks it.
function mappedURL(imports, specifier) {
  if (Object.prototype.hasOwnProperty.call(imports, specifier)) return imports[specifier];
  let best = null;
  for (const key in imports) {
    if (key[key.length - 1] === '/' && specifier.indexOf(key) === 0 && (best === null || key.length > best.length)) best = key;
  }
  if (best === null) return undefined;
  const target = imports[best];
  return target === null ? null : joinURL(specifier.slice(best.length), target);
}

function resolveModuleURL(specifier, base) {
  const baseURL = moduleBaseURL(base);
  const asURL = specifierAsURL(specifier, baseURL);
  const key = asURL !== null ? asURL : specifier;
  const scopes = Object.keys(importMap.scopes).filter(function (prefix) {
    return prefix === baseURL || (prefix[prefix.length - 1] === '/' && baseURL.indexOf(prefix) === 0);
  }).sort(function (a, b) { return b.length - a.length; });
  for (const prefix of scopes) {
    const url = mappedURL(importMap.scopes[prefix], key);
    if (url !== undefined) return blockedOr(url, specifier);
  }
  const url = mappedURL(importMap.imports, key);
  if (url !== undefined) return blockedOr(url, specifier);
  if (asURL !== null) return asURL;
  throw new TypeError('Failed to resolve module specifier "' + specifier +
    '". Relative references must start with either "/", "./", or "../".');
}

function blockedOr(url, specifier) {
  if (url === null) throw new TypeError('Failed to resolve module specifier "' + specifier + '": the import map blocks it.');
  return url;
}

// The library's resolver: [asset name, URL].
const resolveModule = (function resolveModule(specifier, base) {
  const url = resolveModuleURL(String(specifier), base);
  const asset = assetNameOf(url);
  if (asset === null) throw new TypeError("Failed to load module script: '" + url + "' is not one of the game's files");
  return [asset, url];
});

if (typeof rawUtils.setModuleResolver === 'function') rawUtils.setModuleResolver(resolveModule);

// The deferred group 'page' (core/errors.js, core/console.js, web/storage.js, dom/exception.js, dom/events.js, dom/nodes.js, dom/observers.js, dom/selectors.js, dom/styles.js, dom/layout.js, dom/background.js, web/timers.js, dom/elements.js, dom/media-sources.js, dom/audio.js, dom/interfaces.js, dom/document.js, input/touch.js, input/gamepad.js, page/modules.js, page/loading.js, page/errors.js, web/online.js, page/window.js): compiled on first use by
// deferred('page').
DEFERRED_TEXT.page = function () {/*





function failedTo(owner, method, detail) {
const what = method === null ? "Failed to construct '" + owner + "'" : "Failed to execute '" + method + "' on '" + owner + "'";
return what + ': ' + detail;
}

function domTypeError(owner, method, detail) {
return new TypeError(failedTo(owner, method, detail));
}

function notOfType(parameter, typeName) {
return 'parameter ' + parameter + " is not of type '" + typeName + "'.";
}

function argumentsRequired(count, actual) {
return count + (count === 1 ? ' argument' : ' arguments') + ' required, but only ' + actual + ' present.';
}





function inspect(value, depth, seen) {
if (value === null) return 'null';
switch (typeof value) {
case 'undefined': return 'undefined';
case 'string': return depth === 0 ? value : "'" + value.replace(/\\/g, '\\\\').replace(/'/g, "\\'").replace(/\n/g, '\\n') + "'";
case 'number': return Object.is(value, -0) ? '-0' : String(value);
case 'bigint': return String(value) + 'n';
case 'boolean': return String(value);
case 'symbol': return value.toString();
case 'function': return '\u0192 ' + (value.name || '(anonymous)') + '()';
}
if (value instanceof Error) {
const head = String(value.name) + (value.message ? ': ' + value.message : '');
const stack = typeof value.stack === 'string' ? value.stack : '';
return stack.indexOf(head) === 0 ? stack : head;
}
if (seen.indexOf(value) >= 0) return '[Circular]';
if (depth > 2) return Array.isArray(value) ? '[\u2026]' : '{\u2026}';
seen = seen.concat([value]);
try {
if (Array.isArray(value)) {
const parts = [];
const shown = Math.min(value.length, 100);
for (let i = 0; i < shown; i++) parts.push(i in value ? inspect(value[i], depth + 1, seen) : 'empty');
if (value.length > shown) parts.push('\u2026 ' + (value.length - shown) + ' more');
return (depth === 0 && value.length > 1 ? '(' + value.length + ') ' : '') + '[' + parts.join(', ') + ']';
}
if (ArrayBuffer.isView(value) && !(value instanceof DataView)) {
const parts = [];
const shown = Math.min(value.length, 100);
for (let i = 0; i < shown; i++) parts.push(inspect(value[i], depth + 1, seen));
if (value.length > shown) parts.push('\u2026 ' + (value.length - shown) + ' more');
return value.constructor.name + '(' + value.length + ') [' + parts.join(', ') + ']';
}
if (value instanceof ArrayBuffer) return 'ArrayBuffer(' + value.byteLength + ')';
if (value instanceof Map) {
const parts = [];
for (const [k, v] of value) parts.push(inspect(k, depth + 1, seen) + ' => ' + inspect(v, depth + 1, seen));
return 'Map(' + value.size + ') {' + parts.join(', ') + '}';
}
if (value instanceof Set) {
const parts = [];
for (const v of value) parts.push(inspect(v, depth + 1, seen));
return 'Set(' + value.size + ') {' + parts.join(', ') + '}';
}
if (value instanceof Date) return isNaN(value.getTime()) ? 'Invalid Date' : value.toISOString();
if (value instanceof RegExp) return String(value);
if (typeof Node === 'function' && value instanceof Node && typeof value.nodeName === 'string') {
return '<' + value.nodeName.toLowerCase() + (value.id ? ' id="' + value.id + '"' : '') + '>';
}
const parts = [];
const keys = Object.keys(value);
for (const key of keys.slice(0, 100)) {
let shownValue;
try { shownValue = inspect(value[key], depth + 1, seen); } catch (e) { shownValue = '(\u2026)'; }
parts.push((/^[A-Za-z_$][\w$]*$/.test(key) ? key : "'" + key + "'") + ': ' + shownValue);
}
if (keys.length > 100) parts.push('\u2026');
const ctor = value.constructor;
const prefix = ctor && typeof ctor === 'function' && ctor !== Object && ctor.name ? ctor.name + ' ' : '';
return prefix + '{' + parts.join(', ') + '}';
} catch (e) {
return '[object]';
}
}

function formatConsoleArguments(args) {
const out = [];
let rest = 0;
if (typeof args[0] === 'string' && args.length > 1 && args[0].indexOf('%') >= 0) {
let next = 1;
const text = args[0].replace(/%([sdifoOc%])/g, function (match, code) {
if (code === '%') return '%';
if (next >= args.length) return match;
const arg = args[next++];
switch (code) {
case 's': return typeof arg === 'string' ? arg : inspect(arg, 1, []);
case 'd': case 'i': {
if (typeof arg === 'symbol') return 'NaN';
const n = Number(arg);
return String(isNaN(n) ? NaN : Math.trunc(n));
}
case 'f': return typeof arg === 'symbol' ? 'NaN' : String(Number(arg));
case 'o': case 'O': return inspect(arg, 1, []);
case 'c': return '';
}
return match;
});
out.push(text);
rest = next;
} else if (args.length > 0) {
out.push(inspect(args[0], 0, []));
rest = 1;
}
for (let i = rest; i < args.length; i++) out.push(inspect(args[i], 0, []));
return out.join(' ');
}

const consoleState = { indent: '', counts: new Map(), timers: new Map() };

function consoleWrite(prefix, args) {
let text = formatConsoleArguments(args);
if (consoleState.indent) text = consoleState.indent + text.replace(/\n/g, '\n' + consoleState.indent);
rawLog(prefix + text);
}

const pageConsole = {
log: function () { consoleWrite('', arguments); },
info: function () { consoleWrite('', arguments); },
debug: function () { consoleWrite('', arguments); },
warn: function () { consoleWrite('warning: ', arguments); },
error: function () { consoleWrite('error: ', arguments); },
trace: function () {
const stack = String(new Error().stack || '').split('\n').slice(2).join('\n');
consoleWrite('', Array.prototype.concat.apply([], [Array.from(arguments), ['\n' + stack]]));
},
dir: function (value) { consoleWrite('', [inspect(value, 1, [])]); },
dirxml: function () { consoleWrite('', arguments); },
table: function () { consoleWrite('', arguments); },
assert: function (condition) {
if (condition) return;
const rest = Array.prototype.slice.call(arguments, 1);
if (typeof rest[0] === 'string') rest[0] = 'Assertion failed: ' + rest[0];
else rest.unshift('Assertion failed');
consoleWrite('error: ', rest);
},
group: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
groupCollapsed: function () { if (arguments.length) consoleWrite('', arguments); consoleState.indent += '  '; },
groupEnd: function () { consoleState.indent = consoleState.indent.slice(2); },
count: function (label) {
label = label === undefined ? 'default' : String(label);
const n = (consoleState.counts.get(label) || 0) + 1;
consoleState.counts.set(label, n);
consoleWrite('', [label + ': ' + n]);
},
countReset: function (label) { consoleState.counts.delete(label === undefined ? 'default' : String(label)); },
time: function (label) { consoleState.timers.set(label === undefined ? 'default' : String(label), performanceNow()); },
timeLog: function (label) {
label = label === undefined ? 'default' : String(label);
const start = consoleState.timers.get(label);
if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms'].concat(Array.prototype.slice.call(arguments, 1)));
},
timeEnd: function (label) {
label = label === undefined ? 'default' : String(label);
const start = consoleState.timers.get(label);
if (start === undefined) return pageConsole.warn("Timer '" + label + "' does not exist");
consoleState.timers.delete(label);
consoleWrite('', [label + ': ' + (performanceNow() - start) + ' ms']);
},
clear: noop,
profile: noop,
profileEnd: noop,
timeStamp: noop,
};


const warnedOnce = new Set();
function warnOnce(text) {
if (warnedOnce.has(text)) return;
warnedOnce.add(text);
rawLog('vornix.js: ' + text);
}


function noteOnce(text) {
if (warnedOnce.has(text)) return;
warnedOnce.add(text);
rawLog('vornix.js: note: ' + text);
}






const STORAGE_INDEX_KEY = '__vornix_storage_keys__';

function requireArguments(count, actual, what) {
if (actual < count) throw domTypeError('Storage', what, argumentsRequired(count, actual));
}



const storageBackends = new WeakMap();

class Storage {
constructor(backend) {
if (backend === undefined || backend === null || typeof backend.get !== 'function') throw new TypeError('Illegal constructor');
storageBackends.set(this, backend);
}
get _backend() { return storageBackends.get(this); }
get length() { return this._backend.keys().length; }
key(index) {
requireArguments(1, arguments.length, 'key');
const keys = this._backend.keys();
index = Number(index) >>> 0;
return index < keys.length ? keys[index] : null;
}
getItem(key) {
requireArguments(1, arguments.length, 'getItem');
const value = this._backend.get(`${key}`);
return value === undefined || value === null ? null : value;
}
setItem(key, value) {
requireArguments(2, arguments.length, 'setItem');
this._backend.set(`${key}`, `${value}`);
}
removeItem(key) {
requireArguments(1, arguments.length, 'removeItem');
this._backend.remove(`${key}`);
}
clear() { this._backend.clear(); }
}







const INDEX_SEGMENT = 256;

function indexSegmentKey(n) { return n === 0 ? STORAGE_INDEX_KEY : STORAGE_INDEX_KEY + n; }


function isIndexKey(key) {
return key === STORAGE_INDEX_KEY || (key.indexOf(STORAGE_INDEX_KEY) === 0 && /^\d+$/.test(key.slice(STORAGE_INDEX_KEY.length))) ||
key.indexOf('__vornix_idb__') === 0;
}



const DEFAULT_STORAGE_QUOTA = 10 * 1024 * 1024;
function storageQuota() {
const quota = global._storageQuota;
return typeof quota === 'number' && quota >= 0 ? quota : DEFAULT_STORAGE_QUOTA;
}
function itemBytes(key, value) { return 2 * (key.length + value.length); }

function quotaExceeded(key) {
const message = failedTo('Storage', 'setItem', "Setting the value of '" + key + "' exceeded the quota.");
if (typeof global.DOMException === 'function') return new global.DOMException(message, 'QuotaExceededError');
const error = new Error(message);
error.name = 'QuotaExceededError';
return error;
}

function nativeStorageBackend() {
let segments = null;        // arrays of keys
let segmentOf = null;       // key -> its segment
let keyList = null;         // every key in order, made again after a change
let used = -1;              // bytes the items take, counted at the first write

function readText(key) {
let text;
try { text = rawStorage.getItem ? rawStorage.getItem(key) : undefined; } catch (e) { text = undefined; }
return typeof text === 'string' ? text : null;
}
function writeSegment(n) {
if (!rawStorage.setItem) return;
const keys = segments[n];
if (keys.length || n + 1 < segments.length) rawStorage.setItem(indexSegmentKey(n), JSON.stringify(keys));
else if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(n));
}
function load() {
if (segments !== null) return;
segments = [];
segmentOf = new Map();
let oversized = false;
for (let n = 0; ; n++) {
const text = readText(indexSegmentKey(n));
if (text === null) break;
let list = [];
try { list = JSON.parse(text); } catch (e) { list = []; }
if (!Array.isArray(list)) list = [];
const keys = [];

for (const key of list) if (typeof key === 'string' && !segmentOf.has(key)) { segmentOf.set(key, n); keys.push(key); }
segments.push(keys);
if (keys.length > INDEX_SEGMENT) oversized = true;
}
if (oversized) splitSegments();
}


function splitSegments() {
const all = [].concat.apply([], segments);
const old = segments.length;
segments = [];
for (let i = 0; i < all.length; i += INDEX_SEGMENT) segments.push(all.slice(i, i + INDEX_SEGMENT));
segmentOf = new Map();
segments.forEach(function (keys, n) { for (const key of keys) segmentOf.set(key, n); });
for (let n = segments.length - 1; n >= 0; n--) writeSegment(n);
for (let n = segments.length; n < old; n++) if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(n));
}
function usage() {
if (used < 0) {
used = 0;
for (const keys of segments) for (const key of keys) { const value = readText(key); if (value !== null) used += itemBytes(key, value); }
}
return used;
}
return {
get: function (key) {
if (isIndexKey(key) || !rawStorage.getItem) return null;
return readText(key);
},
set: function (key, value) {
if (isIndexKey(key)) throw new Error("vornix.js: the storage key '" + key + "' is reserved");
load();
const known = segmentOf.has(key);
const old = known ? readText(key) : null;
const after = usage() - (old !== null ? itemBytes(key, old) : 0) + itemBytes(key, value);
if (after > storageQuota() && after > usage()) throw quotaExceeded(key);
if (rawStorage.setItem) rawStorage.setItem(key, value);
used = after;
if (known) return;
let n = segments.length - 1;
if (n < 0 || segments[n].length >= INDEX_SEGMENT) { segments.push([]); n++; }
segments[n].push(key);
segmentOf.set(key, n);
keyList = null;
writeSegment(n);
},
remove: function (key) {
if (isIndexKey(key)) return;
load();
const n = segmentOf.get(key);
if (used >= 0 && n !== undefined) { const old = readText(key); if (old !== null) used -= itemBytes(key, old); }
if (rawStorage.removeItem) rawStorage.removeItem(key);
if (n === undefined) return;
segments[n].splice(segments[n].indexOf(key), 1);
segmentOf.delete(key);
keyList = null;
writeSegment(n);

while (segments.length && segments[segments.length - 1].length === 0) {
segments.pop();
if (rawStorage.removeItem) rawStorage.removeItem(indexSegmentKey(segments.length));
}
},
keys: function () {
load();
if (keyList === null) keyList = [].concat.apply([], segments);
return keyList;
},
clear: function () {
load();
if (rawStorage.removeItem) {
for (const keys of segments) for (const key of keys) rawStorage.removeItem(key);
for (let n = segments.length - 1; n >= 0; n--) rawStorage.removeItem(indexSegmentKey(n));
}
segments = [];
segmentOf = new Map();
keyList = null;
used = 0;
},
};
}

function memoryStorageBackend() {
const map = new Map();
return {
get: function (key) { return map.has(key) ? map.get(key) : null; },
set: function (key, value) { map.set(key, value); },
remove: function (key) { map.delete(key); },
keys: function () { return Array.from(map.keys()); },
clear: function () { map.clear(); },
};
}



function storageWithNamedProperties(backend) {
const storage = new Storage(backend);
return new Proxy(storage, {
get: function (target, name, receiver) {
if (typeof name === 'symbol' || name in target) {
const value = Reflect.get(target, name, target);
return typeof value === 'function' ? value.bind(target) : value;
}
return backend.get(name);
},
set: function (target, name, value) {
if (typeof name === 'symbol' || name in Storage.prototype) return Reflect.set(target, name, value);
backend.set(name, `${value}`);
return true;
},
has: function (target, name) {
if (typeof name === 'symbol' || name in target) return name in target;
return backend.get(name) !== null;
},
deleteProperty: function (target, name) {
if (typeof name === 'symbol' || name in target) return Reflect.deleteProperty(target, name);
backend.remove(name);
return true;
},
ownKeys: function () { return backend.keys(); },
getOwnPropertyDescriptor: function (target, name) {
if (typeof name === 'symbol') return undefined;
const value = backend.get(name);
if (value === null) return undefined;
return { value: value, writable: true, enumerable: true, configurable: true };
},
defineProperty: function (target, name, descriptor) {
if (typeof name === 'symbol') return false;
backend.set(name, `${descriptor.value}`);
return true;
},
});
}





const DOM_EXCEPTION_CODES = {
IndexSizeError: 1, HierarchyRequestError: 3, WrongDocumentError: 4, InvalidCharacterError: 5, NoModificationAllowedError: 7,
NotFoundError: 8, NotSupportedError: 9, InvalidStateError: 11, SyntaxError: 12, InvalidModificationError: 13, NamespaceError: 14,
InvalidAccessError: 15, TypeMismatchError: 17, SecurityError: 18, NetworkError: 19, AbortError: 20, URLMismatchError: 21,
QuotaExceededError: 22, TimeoutError: 23, InvalidNodeTypeError: 24, DataCloneError: 25,
};

class DOMException extends Error {
constructor(message, name) {
super(message === undefined ? '' : String(message));
Object.defineProperty(this, '_name', { value: name === undefined ? 'Error' : String(name) });
}
get name() { return this._name; }
get code() { return DOM_EXCEPTION_CODES[this._name] || 0; }
}
for (const name of Object.keys(DOM_EXCEPTION_CODES)) {

const constant = name.replace(/Error$/, '').replace(/([a-z])([A-Z])|([A-Z])([A-Z][a-z])/g, '$1$3_$2$4').toUpperCase() + '_ERR';
Object.defineProperty(DOMException, constant, { value: DOM_EXCEPTION_CODES[name], enumerable: true });
Object.defineProperty(DOMException.prototype, constant, { value: DOM_EXCEPTION_CODES[name], enumerable: true });
}




class Event {
constructor(type, init) {
if (arguments.length < 1) throw domTypeError('Event', null, argumentsRequired(1, 0));
init = init || {};
this.type = String(type);
this.bubbles = !!init.bubbles;
this.cancelable = !!init.cancelable;
this.composed = !!init.composed;
this.defaultPrevented = false;
this.isTrusted = false;
this.timeStamp = performanceNow();
this.target = null;
this.currentTarget = null;
this.eventPhase = 0;
this.returnValue = true;
Object.defineProperty(this, '_flags', { value: { stop: false, stopImmediate: false, passive: false, dispatching: false }, writable: true });
}
get srcElement() { return this.target; }
get cancelBubble() { return this._flags.stop; }
set cancelBubble(value) { if (value) this._flags.stop = true; }
preventDefault() {
if (this.cancelable && !this._flags.passive) { this.defaultPrevented = true; this.returnValue = false; }
}
stopPropagation() { this._flags.stop = true; }
stopImmediatePropagation() { this._flags.stop = true; this._flags.stopImmediate = true; }
composedPath() {
const path = [];
for (let node = this.target; node; node = node._eventParent ? node._eventParent() : null) path.push(asWindow(node));
return path;
}
initEvent(type, bubbles, cancelable) {
this.type = String(type);
this.bubbles = !!bubbles;
this.cancelable = !!cancelable;
}
}
Event.NONE = 0;
Event.CAPTURING_PHASE = 1;
Event.AT_TARGET = 2;
Event.BUBBLING_PHASE = 3;

class CustomEvent extends Event {
constructor(type, init) {
super(type, init);
this.detail = init && init.detail !== undefined ? init.detail : null;
}
}

class UIEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
this.view = init.view || null;
this.detail = init.detail || 0;
}
}

class MouseEvent extends UIEvent {
constructor(type, init) {
super(type, init);
init = init || {};
this.screenX = init.screenX || 0;
this.screenY = init.screenY || 0;
this.clientX = init.clientX || 0;
this.clientY = init.clientY || 0;
this.pageX = init.pageX !== undefined ? init.pageX : this.clientX;
this.pageY = init.pageY !== undefined ? init.pageY : this.clientY;
this.offsetX = init.offsetX !== undefined ? init.offsetX : this.clientX;
this.offsetY = init.offsetY !== undefined ? init.offsetY : this.clientY;
this.movementX = init.movementX || 0;
this.movementY = init.movementY || 0;
this.button = init.button || 0;
this.buttons = init.buttons || 0;
this.ctrlKey = !!init.ctrlKey;
this.shiftKey = !!init.shiftKey;
this.altKey = !!init.altKey;
this.metaKey = !!init.metaKey;
this.relatedTarget = init.relatedTarget || null;
}
get x() { return this.clientX; }
get y() { return this.clientY; }
get which() { return this.button + 1; }
getModifierState() { return false; }
}

class WheelEvent extends MouseEvent {
constructor(type, init) {
super(type, init);
init = init || {};
this.deltaX = init.deltaX || 0;
this.deltaY = init.deltaY || 0;
this.deltaZ = init.deltaZ || 0;
this.deltaMode = init.deltaMode || 0;
}
}

class PointerEvent extends MouseEvent {
constructor(type, init) {
super(type, init);
init = init || {};
this.pointerId = init.pointerId || 0;
this.width = init.width || 1;
this.height = init.height || 1;
this.pressure = init.pressure || 0;
this.tangentialPressure = 0;
this.tiltX = 0;
this.tiltY = 0;
this.twist = 0;
this.pointerType = init.pointerType || '';
this.isPrimary = !!init.isPrimary;
}
getCoalescedEvents() { return [this]; }
getPredictedEvents() { return []; }
}

class Touch {
constructor(init) {
init = init || {};
this.identifier = init.identifier;
this.target = init.target || null;
this.clientX = init.clientX || 0;
this.clientY = init.clientY || 0;
this.pageX = init.pageX !== undefined ? init.pageX : this.clientX;
this.pageY = init.pageY !== undefined ? init.pageY : this.clientY;
this.screenX = init.screenX !== undefined ? init.screenX : this.clientX;
this.screenY = init.screenY !== undefined ? init.screenY : this.clientY;
this.radiusX = init.radiusX !== undefined ? init.radiusX : 1;
this.radiusY = init.radiusY !== undefined ? init.radiusY : 1;
this.rotationAngle = init.rotationAngle || 0;
this.force = init.force !== undefined ? init.force : 1;
}
}

function touchList(touches) {
const list = touches.slice();
Object.defineProperty(list, 'item', { value: function (i) { return this[i] || null; } });
return list;
}

class TouchEvent extends UIEvent {
constructor(type, init) {
super(type, init);
init = init || {};
this.touches = touchList(init.touches || []);
this.targetTouches = touchList(init.targetTouches || []);
this.changedTouches = touchList(init.changedTouches || []);
this.ctrlKey = !!init.ctrlKey;
this.shiftKey = !!init.shiftKey;
this.altKey = !!init.altKey;
this.metaKey = !!init.metaKey;
}
}

class KeyboardEvent extends UIEvent {
constructor(type, init) {
super(type, init);
init = init || {};
this.key = init.key || '';
this.code = init.code || '';
this.location = init.location || 0;
this.repeat = !!init.repeat;
this.keyCode = init.keyCode || 0;
this.charCode = init.charCode || 0;
this.ctrlKey = !!init.ctrlKey;
this.shiftKey = !!init.shiftKey;
this.altKey = !!init.altKey;
this.metaKey = !!init.metaKey;
}
get which() { return this.keyCode; }
getModifierState() { return false; }
}

class FocusEvent extends UIEvent {}

class MessageEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
this.data = init.data !== undefined ? init.data : null;
this.origin = init.origin || '';
this.lastEventId = '';
this.source = init.source || null;
this.ports = [];
}
}

class ErrorEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
this.message = init.message || '';
this.filename = init.filename || '';
this.lineno = init.lineno || 0;
this.colno = init.colno || 0;
this.error = init.error;
}
}

class ProgressEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
this.lengthComputable = !!init.lengthComputable;
this.loaded = init.loaded || 0;
this.total = init.total || 0;
}
}

class GamepadEvent extends Event {
constructor(type, init) {
super(type, init);
this.gamepad = init && init.gamepad || null;
}
}

class WebGLContextEvent extends Event {
constructor(type, init) {
super(type, init);
this.statusMessage = init && init.statusMessage || '';
}
}

function listenerOptions(options) {
if (typeof options === 'boolean') return { capture: options, once: false, passive: false };
options = options || {};
return { capture: !!options.capture, once: !!options.once, passive: !!options.passive };
}



const KEY_EVENTS = new Set(['keydown', 'keyup', 'keypress']);
let toldOfKeys = false;
function tellOfKeys(type) {
if (toldOfKeys) return;
toldOfKeys = true;
rawLog('vornix.js: the page listens for ' + type + ', but no key events come on this runtime (a phone has no ' +
"keyboard); the player's window keys reach the game as controller 0 (navigator.getGamepads()[0]: arrows, " +
'z x a s, return, backspace; ./vornix run --help lists them)');
}


function tellOfKeyHandlers(targets) {
if (toldOfKeys) return;
for (const target of targets) {
if (!target) continue;
for (const type of KEY_EVENTS) {
if (typeof target['on' + type] === 'function') { tellOfKeys(type); return; }
}
}
}

class EventTarget {
constructor() {
Object.defineProperty(this, '_listeners', { value: new Map(), writable: true });
}
addEventListener(type, callback, options) {
if (callback === null || callback === undefined) return;
if (typeof callback !== 'function' && typeof callback !== 'object') {
throw domTypeError('EventTarget', 'addEventListener', notOfType(2, 'Object'));
}
const opts = listenerOptions(options);
type = String(type);
if (KEY_EVENTS.has(type)) tellOfKeys(type);
let list = this._listeners.get(type);
if (!list) { list = []; this._listeners.set(type, list); }
for (const entry of list) if (entry.callback === callback && entry.capture === opts.capture) return;
list.push({ callback: callback, capture: opts.capture, once: opts.once, passive: opts.passive, removed: false });
}
removeEventListener(type, callback, options) {
const capture = listenerOptions(options).capture;
const list = this._listeners.get(String(type));
if (!list) return;
for (let i = 0; i < list.length; i++) {
if (list[i].callback === callback && list[i].capture === capture) {
list[i].removed = true;
list.splice(i, 1);
return;
}
}
}
dispatchEvent(event) {
if (!(event instanceof Event)) {
throw domTypeError('EventTarget', 'dispatchEvent', notOfType(1, 'Event'));
}
if (event._flags.dispatching) throw new Error('InvalidStateError: The event is already being dispatched.');
return dispatchEventOn(this, event);
}
_eventParent() { return null; }
}



function asWindow(node) { return node === windowNode ? global : node; }




function dispatchEventOn(target, event) {
const path = [];
for (let node = target; node; node = node._eventParent()) path.push(node);
const steps = [];
for (let i = path.length - 1; i > 0; i--) steps.push({ node: path[i], phase: Event.CAPTURING_PHASE, capture: true });
steps.push({ node: target, phase: Event.AT_TARGET, capture: true });
steps.push({ node: target, phase: Event.AT_TARGET, capture: false });
if (event.bubbles) for (let i = 1; i < path.length; i++) steps.push({ node: path[i], phase: Event.BUBBLING_PHASE, capture: false });

const calls = [];
for (const step of steps) {
const list = step.node._listeners.get(event.type);
if (list) for (const entry of list.slice()) if (entry.capture === step.capture) calls.push({ step: step, entry: entry });
if (!step.capture) {
const handler = asWindow(step.node)['on' + event.type];
if (typeof handler === 'function') calls.push({ step: step, handler: handler });
}
}
event.target = asWindow(target);
event._flags.dispatching = true;
let stoppedAt = null;
try {
invokeEach(calls, function (call) {
const node = call.step.node;
const self = asWindow(node);
if (event._flags.stopImmediate || (event._flags.stop && stoppedAt !== node)) return;
if (call.entry && call.entry.removed) return;
event.currentTarget = self;
event.eventPhase = call.step.phase;
try {
if (call.handler) {
const result = call.handler.call(self, event);
if (result === false && event.type !== 'mouseover' && event.type !== 'error') event.preventDefault();
return;
}
const entry = call.entry;
if (entry.once) node.removeEventListener(event.type, entry.callback, { capture: entry.capture });
event._flags.passive = entry.passive;
if (typeof entry.callback === 'function') entry.callback.call(self, event);
else if (entry.callback && typeof entry.callback.handleEvent === 'function') entry.callback.handleEvent(event);
} finally {
event._flags.passive = false;
if (event._flags.stop && stoppedAt === null) stoppedAt = node;
}
});
} finally {
event._flags.dispatching = false;
event.currentTarget = null;
event.eventPhase = Event.NONE;
}
return !event.defaultPrevented;
}




function makeStyle() {
const style = {};
Object.defineProperties(style, {
setProperty: { value: function (name, value) { this[cssName(name)] = value === null ? '' : String(value); } },
getPropertyValue: { value: function (name) { const v = this[cssName(name)]; return v === undefined ? '' : String(v); } },
removeProperty: { value: function (name) { const key = cssName(name); const v = this[key]; delete this[key]; return v === undefined ? '' : String(v); } },
cssText: {
get: function () {
return Object.keys(this).map(function (k) { return k.replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }) + ': ' + this[k] + ';'; }, this).join(' ');
},
set: function (text) {
for (const k of Object.keys(this)) delete this[k];
for (const part of String(text).split(';')) {
const at = part.indexOf(':');
if (at > 0) this[cssName(part.slice(0, at).trim())] = part.slice(at + 1).trim();
}
},
},
});
return style;
}

function cssName(name) {
return String(name).replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); });
}





function illegalConstructor() { return new TypeError('Illegal constructor'); }

class Node extends EventTarget {
constructor(nodeType, nodeName) {
if (nodeType === undefined) throw illegalConstructor();
super();
this.nodeType = nodeType;
this.nodeName = nodeName;
this.parentNode = null;
this.childNodes = [];
}
get ownerDocument() { return this === document ? null : document; }
get baseURI() { return documentBaseURI(); }
get parentElement() { return this.parentNode instanceof Element ? this.parentNode : null; }
get firstChild() { return this.childNodes[0] || null; }
get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; }
get nextSibling() {
if (!this.parentNode) return null;
const siblings = this.parentNode.childNodes;
return siblings[siblings.indexOf(this) + 1] || null;
}
get previousSibling() {
if (!this.parentNode) return null;
const siblings = this.parentNode.childNodes;
const at = siblings.indexOf(this);
return at > 0 ? siblings[at - 1] : null;
}
get isConnected() {
let node = this;
while (node.parentNode) node = node.parentNode;
return node === document;
}
get textContent() {
let text = '';
for (const child of this.childNodes) if (child.nodeType !== 8) text += child.textContent;
return text;
}
set textContent(text) {
const removed = this.childNodes;
for (const child of removed) child.parentNode = null;
this.childNodes = [];
if (mutationObservers.size && removed.length) queueMutation('childList', this, { removedNodes: removed });
if (text !== null && text !== undefined && String(text) !== '') this.appendChild(new Text(String(text)));
}
hasChildNodes() { return this.childNodes.length > 0; }
getRootNode() {
let node = this;
while (node.parentNode) node = node.parentNode;
return node;
}
isSameNode(other) { return this === other; }
isEqualNode(other) {
if (!(other instanceof Node) || other.nodeType !== this.nodeType || other.nodeName !== this.nodeName) return false;
if (this instanceof CharacterData && this.data !== other.data) return false;
if (this instanceof Element) {
if (this._attributes.size !== other._attributes.size) return false;
for (const [key, value] of this._attributes) if (other._attributes.get(key) !== value) return false;
}
if (this.childNodes.length !== other.childNodes.length) return false;
return this.childNodes.every(function (child, i) { return child.isEqualNode(other.childNodes[i]); });
}

compareDocumentPosition(other) {
if (!(other instanceof Node)) throw domTypeError('Node', 'compareDocumentPosition', notOfType(1, 'Node'));
if (other === this) return 0;
const path = function (node) { const up = []; for (; node; node = node.parentNode) up.unshift(node); return up; };
const a = path(this), b = path(other);
if (a[0] !== b[0]) return 1 | 32 | (a[0] === this ? 2 : 4);
let i = 0;
while (i < a.length && i < b.length && a[i] === b[i]) i++;
if (i === a.length) return 16 | 4;
if (i === b.length) return 8 | 2;
const siblings = a[i - 1].childNodes;
return siblings.indexOf(b[i]) > siblings.indexOf(a[i]) ? 4 : 2;
}
normalize() {
for (let i = 0; i < this.childNodes.length; i++) {
const child = this.childNodes[i];
if (child instanceof Text) {
while (this.childNodes[i + 1] instanceof Text) { child.appendData(this.childNodes[i + 1].data); this.removeChild(this.childNodes[i + 1]); }
if (child.data === '') { this.removeChild(child); i--; }
} else {
child.normalize();
}
}
}
contains(other) {
for (let node = other; node; node = node.parentNode) if (node === this) return true;
return false;
}
appendChild(child) { return this.insertBefore(child, null); }
insertBefore(child, reference) {
if (!(child instanceof Node)) throw domTypeError('Node', 'insertBefore', notOfType(1, 'Node'));

if (child instanceof DocumentFragment) {
if (reference && reference.parentNode !== this) throw new Error('NotFoundError: The node before which the new node is to be inserted is not a child of this node.');
for (const node of child.childNodes.slice()) this.insertBefore(node, reference);
return child;
}
if (child.contains(this)) throw new Error('HierarchyRequestError: The new child element contains the parent.');
if (child.parentNode) child.parentNode.removeChild(child);
const at = reference ? this.childNodes.indexOf(reference) : -1;
if (reference && at < 0) throw new Error('NotFoundError: The node before which the new node is to be inserted is not a child of this node.');
if (at < 0) this.childNodes.push(child); else this.childNodes.splice(at, 0, child);
child.parentNode = this;
if (mutationObservers.size) queueMutation('childList', this, { addedNodes: [child], previousSibling: child.previousSibling, nextSibling: reference || null });
if (child.isConnected) connectedSubtree(child);
if (this._childInserted !== undefined) this._childInserted(child);
return child;
}
removeChild(child) {
const at = this.childNodes.indexOf(child);
if (at < 0) throw new Error('NotFoundError: The node to be removed is not a child of this node.');
const previous = at > 0 ? this.childNodes[at - 1] : null;
this.childNodes.splice(at, 1);
child.parentNode = null;
if (mutationObservers.size) queueMutation('childList', this, { removedNodes: [child], previousSibling: previous, nextSibling: this.childNodes[at] || null });
return child;
}
replaceChild(child, old) {
this.insertBefore(child, old);
return this.removeChild(old);
}


cloneNode(deep) {
let copy;
if (this instanceof Text) copy = new Text(this.data);
else if (this instanceof Comment) copy = new Comment(this.data);
else if (this instanceof Document) copy = new Document();
else if (this.namespaceURI === HTML_NAMESPACE) copy = createElementByName(this.localName);
else {
copy = new Element(this.tagName);
copy.tagName = copy.nodeName = this.tagName;
copy.localName = this.localName;
copy.namespaceURI = this.namespaceURI;
}
if (this instanceof Element) {
for (const [key, value] of this._attributes) copy.setAttribute(key, value);
}
if (deep) for (const child of this.childNodes) copy.appendChild(child.cloneNode(true));
return copy;
}
_eventParent() { return this.parentNode || null; }
}
const NODE_TYPES = ['ELEMENT_NODE', 'ATTRIBUTE_NODE', 'TEXT_NODE', 'CDATA_SECTION_NODE', 'ENTITY_REFERENCE_NODE', 'ENTITY_NODE',
'PROCESSING_INSTRUCTION_NODE', 'COMMENT_NODE', 'DOCUMENT_NODE', 'DOCUMENT_TYPE_NODE', 'DOCUMENT_FRAGMENT_NODE', 'NOTATION_NODE'];
NODE_TYPES.forEach(function (name, i) {
Object.defineProperty(Node, name, { value: i + 1, enumerable: true });
Object.defineProperty(Node.prototype, name, { value: i + 1, enumerable: true });
});
const HTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';



class CharacterData extends Node {
constructor(nodeType, nodeName, data) {
if (nodeType === undefined) throw illegalConstructor();
super(nodeType, nodeName);
this._data = data === undefined ? '' : String(data);
}
get data() { return this._data; }
set data(value) {
value = value === null ? '' : String(value);
const old = this._data;
this._data = value;
if (mutationObservers.size) queueMutation('characterData', this, { oldValue: old });
}
get textContent() { return this._data; }
set textContent(text) { this.data = text; }
get nodeValue() { return this._data; }
set nodeValue(text) { this.data = text; }
get length() { return this._data.length; }
appendData(text) { this.data = this._data + String(text); }
substringData(offset, count) { return this._data.substr(offset >>> 0, count >>> 0); }
insertData(offset, text) { this.replaceData(offset, 0, text); }
deleteData(offset, count) { this.replaceData(offset, count, ''); }
replaceData(offset, count, text) {
offset = offset >>> 0;
if (offset > this._data.length) throw new Error("IndexSizeError: Failed to execute 'replaceData' on 'CharacterData': The offset " + offset + ' is greater than the node\'s length (' + this._data.length + ').');
this.data = this._data.slice(0, offset) + String(text) + this._data.slice(offset + (count >>> 0));
}
}

class Text extends CharacterData {
constructor(data) { super(3, '#text', data); }
get wholeText() { return this._data; }
splitText(offset) {
offset = offset >>> 0;
const rest = new Text(this._data.slice(offset));
this.data = this._data.slice(0, offset);
if (this.parentNode) this.parentNode.insertBefore(rest, this.nextSibling);
return rest;
}
}

class Comment extends CharacterData {
constructor(data) { super(8, '#comment', data); }
}

function classList(element) {
const tokens = function () { return String(element.className).split(/\s+/).filter(Boolean); };
return {
contains: function (name) { return tokens().indexOf(String(name)) >= 0; },
add: function () {
const list = tokens();
for (const name of arguments) if (list.indexOf(String(name)) < 0) list.push(String(name));
element.className = list.join(' ');
},
remove: function () {
const drop = Array.from(arguments, String);
element.className = tokens().filter(function (t) { return drop.indexOf(t) < 0; }).join(' ');
},
toggle: function (name, force) {
const has = this.contains(name);
const want = force === undefined ? !has : !!force;
if (want && !has) this.add(name);
if (!want && has) this.remove(name);
return want;
},
get length() { return tokens().length; },
item: function (i) { return tokens()[i] || null; },
toString: function () { return String(element.className); },
};
}

class Element extends Node {
constructor(tagName) {
if (tagName === undefined) throw illegalConstructor();
super(1, String(tagName).toUpperCase());
this.tagName = this.nodeName;
this.localName = String(tagName).toLowerCase();
this.namespaceURI = HTML_NAMESPACE;
Object.defineProperty(this, '_attributes', { value: new Map() });
this.style = makeStyle();
this.classList = classList(this);
}
get id() { return this.getAttribute('id') || ''; }
set id(value) { this.setAttribute('id', value); }
get className() { return this.getAttribute('class') || ''; }
set className(value) { this.setAttribute('class', value); }
get children() { return this.childNodes.filter(function (c) { return c instanceof Element; }); }
get childElementCount() { return this.children.length; }
get firstElementChild() { return this.children[0] || null; }
get lastElementChild() { const c = this.children; return c[c.length - 1] || null; }

get attributes() {
const element = this;
const list = Array.from(this._attributes.keys(), function (name) { return element.getAttributeNode(name); });
for (const node of list) if (!(node.name in list)) list[node.name] = node;
Object.defineProperties(list, {
item: { value: function (i) { return list[i] || null; } },
getNamedItem: { value: function (name) { return element.getAttributeNode(name); } },
});
return list;
}

_attributeName(name) { return this.namespaceURI === HTML_NAMESPACE ? String(name).toLowerCase() : String(name); }
getAttribute(name) {
const value = this._attributes.get(this._attributeName(name));
return value === undefined ? null : value;
}
getAttributeNames() { return Array.from(this._attributes.keys()); }
getAttributeNode(name) {
const key = this._attributeName(name);
const element = this;
if (!this._attributes.has(key)) return null;
return {
name: key, nodeName: key, specified: true, ownerElement: element,
get value() { const v = element._attributes.get(key); return v === undefined ? '' : v; },
set value(v) { element.setAttribute(key, v); },
get nodeValue() { return this.value; },
};
}
setAttribute(name, value) {
name = this._attributeName(name);
if (mutationObservers.size) queueMutation('attributes', this, { attributeName: name, oldValue: this.getAttribute(name) });
this._attributes.set(name, String(value));
if (name === 'style') this.style.cssText = String(value);

if (/^on[a-z]+$/.test(name)) this[name] = new Function('event', String(value));
this._attributeChanged(name, String(value));
}
removeAttribute(name) {
name = this._attributeName(name);
if (mutationObservers.size && this._attributes.has(name)) queueMutation('attributes', this, { attributeName: name, oldValue: this.getAttribute(name) });
this._attributes.delete(name);
if (name === 'style') this.style.cssText = '';
this._attributeChanged(name, null);
}
hasAttribute(name) { return this._attributes.has(this._attributeName(name)); }
hasAttributes() { return this._attributes.size > 0; }
toggleAttribute(name, force) {
const has = this.hasAttribute(name);
const want = force === undefined ? !has : !!force;
if (want && !has) this.setAttribute(name, '');
if (!want && has) this.removeAttribute(name);
return want;
}
_attributeChanged() {}
get innerHTML() { return deferred('html').serializeChildren(this, this.namespaceURI !== HTML_NAMESPACE); }
set innerHTML(text) {
text = text === null ? '' : String(text);
if (RAW_TEXT_ELEMENTS.has(this.localName) || text.indexOf('<') < 0 && text.indexOf('&') < 0) { this.textContent = text; return; }
this.textContent = '';
for (const node of deferred('html').parseFragment(text)) this.appendChild(node);
}
get outerHTML() { return deferred('html').serializeNode(this, this.namespaceURI !== HTML_NAMESPACE); }
set outerHTML(text) {
const parent = this.parentNode;
if (!parent) return;
if (parent instanceof Document) throw new Error("NoModificationAllowedError: Failed to set the 'outerHTML' property on 'Element': This element's parent is of type '#document', which is not an element node.");
for (const node of deferred('html').parseFragment(String(text))) parent.insertBefore(node, this);
parent.removeChild(this);
}
insertAdjacentHTML(position, text) {
if (arguments.length < 2) throw domTypeError('Element', 'insertAdjacentHTML', argumentsRequired(2, arguments.length));
this._insertAdjacent('insertAdjacentHTML', position, deferred('html').parseFragment(String(text)));
}
insertAdjacentText(position, text) {
if (arguments.length < 2) throw domTypeError('Element', 'insertAdjacentText', argumentsRequired(2, arguments.length));
this._insertAdjacent('insertAdjacentText', position, [new Text(String(text))]);
}
insertAdjacentElement(position, element) {
if (arguments.length < 2) throw domTypeError('Element', 'insertAdjacentElement', argumentsRequired(2, arguments.length));
if (!(element instanceof Element)) throw domTypeError('Element', 'insertAdjacentElement', notOfType(2, 'Element'));
return this._insertAdjacent('insertAdjacentElement', position, [element]) ? element : null;
}
_insertAdjacent(call, position, nodes) {
const where = String(position).toLowerCase();
const parent = this.parentNode;
if (where === 'beforebegin' || where === 'afterend') {
if (!parent || parent instanceof Document) {
if (call === 'insertAdjacentElement') return false;
throw new Error("NoModificationAllowedError: Failed to execute '" + call + "' on 'Element': The element has no parent.");
}
const before = where === 'beforebegin' ? this : this.nextSibling;
for (const node of nodes) parent.insertBefore(node, before);
} else if (where === 'afterbegin') {
const first = this.firstChild;
for (const node of nodes) this.insertBefore(node, first);
} else if (where === 'beforeend') {
for (const node of nodes) this.appendChild(node);
} else {
throw new Error("SyntaxError: Failed to execute '" + call + "' on 'Element': The value provided ('" + String(position) +
"') is not one of 'beforeBegin', 'afterBegin', 'beforeEnd', or 'afterEnd'.");
}
return true;
}


get clientWidth() { return this.isConnected ? Math.round(elementBox(this).width) : 0; }
get clientHeight() { return this.isConnected ? Math.round(elementBox(this).height) : 0; }
get clientLeft() { return 0; }
get clientTop() { return 0; }
get scrollWidth() { return this.clientWidth; }
get scrollHeight() { return this.clientHeight; }
get scrollLeft() { return 0; }
set scrollLeft(v) {}
get scrollTop() { return 0; }
set scrollTop(v) {}
getBoundingClientRect() {
if (!this.isConnected) return rect(0, 0, 0, 0);
const box = elementBox(this);
return rect(box.x, box.y, box.width, box.height);
}
getClientRects() { return [this.getBoundingClientRect()]; }
querySelector(selector) { return querySelectorAll(this, selector, true)[0] || null; }
querySelectorAll(selector) { return querySelectorAll(this, selector, false); }
getElementsByTagName(name) { return descendants(this).filter(tagMatcher(name)); }
getElementsByClassName(names) { return descendants(this).filter(classMatcher(names)); }
matches(selector) { return parseSelectorList(selector).some(function (chain) { return matchesChain(this, chain); }, this); }
closest(selector) {
for (let node = this; node instanceof Element; node = node.parentNode) if (node.matches(selector)) return node;
return null;
}
focus() {}
blur() {}
click() { this.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true })); }
scrollIntoView() {}
setPointerCapture() {}
releasePointerCapture() {}
hasPointerCapture() { return false; }
requestPointerLock() {}
requestFullscreen() { return Promise.resolve(); }
animate() { return { cancel: noop, finish: noop, play: noop, pause: noop }; }
}

class HTMLElement extends Element {
constructor(tagName) {
super(tagName);
this.hidden = false;
this.tabIndex = -1;
}



get innerText() {
if (!this.isConnected) return this.textContent;
const walk = function (node) {
if (node instanceof Text) return node.data;
if (node instanceof Element && node.localName === 'br') return '\n';
let text = '';
for (const child of node.childNodes) if (child.nodeType !== 8) text += walk(child);
return text;
};
return walk(this);
}
set innerText(text) {
text = text === null ? '' : String(text);
this.textContent = '';
text.split('\n').forEach(function (line, i) {
if (i > 0) this.appendChild(createElementByName('br'));
if (line) this.appendChild(new Text(line));
}, this);
}

get dataset() {
const element = this;
const attributeOf = function (key) { return 'data-' + String(key).replace(/[A-Z]/g, function (c) { return '-' + c.toLowerCase(); }); };
const keyOf = function (name) { return name.slice(5).replace(/-([a-z])/g, function (m, c) { return c.toUpperCase(); }); };
return new Proxy({}, {
get: function (target, key) { return typeof key === 'string' ? (element.getAttribute(attributeOf(key)) === null ? undefined : element.getAttribute(attributeOf(key))) : undefined; },
set: function (target, key, value) { element.setAttribute(attributeOf(key), value); return true; },
has: function (target, key) { return element.hasAttribute(attributeOf(key)); },
deleteProperty: function (target, key) { element.removeAttribute(attributeOf(key)); return true; },
ownKeys: function () { return Array.from(element._attributes.keys()).filter(function (n) { return n.startsWith('data-'); }).map(keyOf); },
getOwnPropertyDescriptor: function (target, key) {
const value = element.getAttribute(attributeOf(key));
return value === null ? undefined : { value: value, writable: true, enumerable: true, configurable: true };
},
});
}
get title() { return this.getAttribute('title') || ''; }
set title(value) { this.setAttribute('title', value); }
get lang() { return this.getAttribute('lang') || ''; }
set lang(value) { this.setAttribute('lang', value); }
get offsetWidth() { return this.clientWidth; }
get offsetHeight() { return this.clientHeight; }
get offsetLeft() { return this.isConnected ? Math.round(elementBox(this).x) : 0; }
get offsetTop() { return this.isConnected ? Math.round(elementBox(this).y) : 0; }
get offsetParent() { return this.parentNode === document ? null : this.parentNode; }
}


function nodeOfArguments(items) {
const nodes = Array.from(items, function (item) { return item instanceof Node ? item : new Text(item); });
if (nodes.length === 1) return nodes[0];
const fragment = new DocumentFragment();
for (const node of nodes) fragment.appendChild(node);
return fragment;
}



const PARENT_NODE_MEMBERS = {
get children() { return this.childNodes.filter(function (c) { return c instanceof Element; }); },
get childElementCount() { return this.children.length; },
get firstElementChild() { return this.children[0] || null; },
get lastElementChild() { const c = this.children; return c[c.length - 1] || null; },
append() { this.appendChild(nodeOfArguments(arguments)); },
prepend() { this.insertBefore(nodeOfArguments(arguments), this.firstChild); },
replaceChildren() {
const node = nodeOfArguments(arguments);
while (this.firstChild) this.removeChild(this.firstChild);
this.appendChild(node);
},
getElementById(id) {
id = String(id);
return descendants(this).find(function (e) { return e.id === id; }) || null;
},
querySelector(selector) { return querySelectorAll(this, selector, true)[0] || null; },
querySelectorAll(selector) { return querySelectorAll(this, selector, false); },
};
const CHILD_NODE_MEMBERS = {
get nextElementSibling() {
for (let node = this.nextSibling; node; node = node.nextSibling) if (node instanceof Element) return node;
return null;
},
get previousElementSibling() {
for (let node = this.previousSibling; node; node = node.previousSibling) if (node instanceof Element) return node;
return null;
},
remove() { if (this.parentNode) this.parentNode.removeChild(this); },
before() { if (this.parentNode) this.parentNode.insertBefore(nodeOfArguments(arguments), this); },
after() { if (this.parentNode) this.parentNode.insertBefore(nodeOfArguments(arguments), this.nextSibling); },
replaceWith() {
const parent = this.parentNode;
if (!parent) return;
const node = nodeOfArguments(arguments);
parent.insertBefore(node, this);
if (this.parentNode === parent) parent.removeChild(this);
},
};
function addMembers(target, members) {
for (const key of Object.keys(Object.getOwnPropertyDescriptors(members))) {
if (Object.prototype.hasOwnProperty.call(target.prototype, key)) continue;
const descriptor = Object.getOwnPropertyDescriptor(members, key);
descriptor.enumerable = false;
Object.defineProperty(target.prototype, key, descriptor);
}
}

class DocumentFragment extends Node {
constructor() { super(11, '#document-fragment'); }
getElementById(id) { return PARENT_NODE_MEMBERS.getElementById.call(this, id); }
}
addMembers(DocumentFragment, PARENT_NODE_MEMBERS);
addMembers(Element, PARENT_NODE_MEMBERS);
addMembers(Element, CHILD_NODE_MEMBERS);
addMembers(CharacterData, CHILD_NODE_MEMBERS);


const RAW_TEXT_ELEMENTS = new Set(['script', 'style', 'textarea', 'title', 'xmp']);

function rect(x, y, width, height) {
return { x: x, y: y, left: x, top: y, width: width, height: height, right: x + width, bottom: y + height, toJSON: function () { return this; } };
}







const resizeObservers = new Set();

function resizeEntry(target) {
const width = target.clientWidth, height = target.clientHeight;
const size = [{ inlineSize: width, blockSize: height }];
return {
target: target,
contentRect: rect(0, 0, width, height),
contentBoxSize: size,
borderBoxSize: size,
devicePixelContentBoxSize: size,
};
}

class ResizeObserver {
constructor(callback) {
if (typeof callback !== 'function') throw domTypeError('ResizeObserver', null, "The callback provided as parameter 1 is not a function.");
Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map() } });
}
observe(target) {
if (!(target instanceof Element)) throw domTypeError('ResizeObserver', 'observe', notOfType(1, 'Element'));
this._observer.targets.set(target, null);
resizeObservers.add(this);
}
unobserve(target) {
this._observer.targets.delete(target);
if (!this._observer.targets.size) resizeObservers.delete(this);
}
disconnect() {
this._observer.targets.clear();
resizeObservers.delete(this);
}
}

function deliverResizeObservations() {
if (!resizeObservers.size) return;
invokeEach(Array.from(resizeObservers), function (observer) {
const state = observer._observer;
const entries = [];
for (const [target, last] of state.targets) {
const size = target.clientWidth + 'x' + target.clientHeight;
if (size === last) continue;
state.targets.set(target, size);
entries.push(resizeEntry(target));
}
if (entries.length) state.callback.call(observer, entries, observer);
});
}






const mutationObservers = new Set();
let mutationDeliveryQueued = false;

const MUTATION_OPTIONS = ['childList', 'attributes', 'characterData', 'subtree', 'attributeOldValue', 'characterDataOldValue'];

function mutationRecord(type, target, details) {
return {
type: type,
target: target,
addedNodes: details.addedNodes || [],
removedNodes: details.removedNodes || [],
previousSibling: details.previousSibling || null,
nextSibling: details.nextSibling || null,
attributeName: details.attributeName === undefined ? null : details.attributeName,
attributeNamespace: null,
oldValue: null,
};
}



function queueMutation(type, target, details) {
for (const observer of mutationObservers) {
const state = observer._observer;
for (let node = target; node; node = node.parentNode) {
const options = state.targets.get(node);
if (!options || (node !== target && !options.subtree) || !options[type]) continue;
if (type === 'attributes' && options.attributeFilter && options.attributeFilter.indexOf(details.attributeName) < 0) continue;
const record = mutationRecord(type, target, details);
if ((type === 'attributes' && options.attributeOldValue) || (type === 'characterData' && options.characterDataOldValue)) {
record.oldValue = details.oldValue === undefined ? null : details.oldValue;
}
state.records.push(record);
if (!mutationDeliveryQueued) {
mutationDeliveryQueued = true;
queueMicrotask(deliverMutations);
}
break;
}
}
}

function deliverMutations() {
mutationDeliveryQueued = false;
invokeEach(Array.from(mutationObservers), function (observer) {
const records = observer.takeRecords();
if (records.length) observer._observer.callback.call(observer, records, observer);
});
}

class MutationObserver {
constructor(callback) {
if (typeof callback !== 'function') throw domTypeError('MutationObserver', null, 'The callback provided as parameter 1 is not a function.');
Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map(), records: [] } });
}
observe(target, options) {
if (!(target instanceof Node)) throw domTypeError('MutationObserver', 'observe', notOfType(1, 'Node'));
const given = options === undefined || options === null ? {} : Object(options);
const chosen = {};
for (const key of MUTATION_OPTIONS) chosen[key] = !!given[key];
chosen.attributeFilter = given.attributeFilter === undefined ? null : Array.from(given.attributeFilter, String);

if (given.attributes === undefined && (chosen.attributeOldValue || chosen.attributeFilter)) chosen.attributes = true;
if (given.characterData === undefined && chosen.characterDataOldValue) chosen.characterData = true;
const failed = "Failed to execute 'observe' on 'MutationObserver': ";
if (chosen.attributeOldValue && !chosen.attributes) throw new TypeError(failed + "The options object may only set 'attributeOldValue' to true when 'attributes' is true or not present.");
if (chosen.attributeFilter && !chosen.attributes) throw new TypeError(failed + "The options object may only set 'attributeFilter' when 'attributes' is true or not present.");
if (chosen.characterDataOldValue && !chosen.characterData) throw new TypeError(failed + "The options object may only set 'characterDataOldValue' to true when 'characterData' is true or not present.");
if (!chosen.childList && !chosen.attributes && !chosen.characterData) {
throw new TypeError(failed + "The options object must set at least one of 'attributes', 'characterData', or 'childList' to true.");
}
this._observer.targets.set(target, chosen);
mutationObservers.add(this);
}
takeRecords() {
const records = this._observer.records;
this._observer.records = [];
return records;
}
disconnect() {
this._observer.targets.clear();
this._observer.records = [];
mutationObservers.delete(this);
}
}







const intersectionObservers = new Set();

class IntersectionObserver {
constructor(callback, options) {
if (typeof callback !== 'function') throw domTypeError('IntersectionObserver', null, 'The callback provided as parameter 1 is not a function.');
const given = options === undefined || options === null ? {} : Object(options);
const thresholds = given.threshold === undefined ? [0] : [].concat(given.threshold).map(Number);
for (const t of thresholds) {
if (!(t >= 0 && t <= 1)) throw new RangeError("Failed to construct 'IntersectionObserver': Threshold values must be numbers between 0 and 1");
}
Object.defineProperty(this, '_observer', { value: { callback: callback, targets: new Map() } });
this.root = given.root === undefined ? null : given.root;
this.rootMargin = given.rootMargin === undefined ? '0px 0px 0px 0px' : String(given.rootMargin);
this.thresholds = thresholds.sort(function (a, b) { return a - b; });
}
observe(target) {
if (!(target instanceof Element)) throw domTypeError('IntersectionObserver', 'observe', notOfType(1, 'Element'));
if (!this._observer.targets.has(target)) this._observer.targets.set(target, null);
intersectionObservers.add(this);
}
unobserve(target) {
this._observer.targets.delete(target);
if (!this._observer.targets.size) intersectionObservers.delete(this);
}
disconnect() {
this._observer.targets.clear();
intersectionObservers.delete(this);
}
takeRecords() { return []; }
}

function deliverIntersections(now) {
if (!intersectionObservers.size) return;
invokeEach(Array.from(intersectionObservers), function (observer) {
const state = observer._observer;
const entries = [];
for (const [target, last] of state.targets) {
const inside = target.isConnected;
if (inside === last) continue;
state.targets.set(target, inside);
const box = target.getBoundingClientRect();
const viewport = rect(0, 0, surface.width, surface.height);
entries.push({
time: now, target: target, rootBounds: viewport, boundingClientRect: box,
intersectionRect: inside ? box : rect(0, 0, 0, 0), isIntersecting: inside, intersectionRatio: inside ? 1 : 0, isVisible: false,
});
}
if (entries.length) state.callback.call(observer, entries, observer);
});
}





function descendants(root) {
const out = [];
(function walk(node) {
for (const child of node.childNodes) {
if (child instanceof Element) { out.push(child); walk(child); }
}
})(root);
return out;
}


function tagMatcher(name) {
const exact = String(name);
const upper = exact.toUpperCase();
return function (e) { return exact === '*' || e.tagName === (e.namespaceURI === HTML_NAMESPACE ? upper : exact); };
}

function classMatcher(names) {
const wanted = String(names).split(/\s+/).filter(Boolean);
return function (e) { return wanted.every(function (n) { return e.classList.contains(n); }); };
}



function parseSelectorList(text) {
return String(text).split(',').map(function (part) {
const chain = [];
const tokens = part.trim().replace(/\s*>\s*%/g, ' > ').split(/\s+/).filter(Boolean);
let combinator = ' ';
for (const token of tokens) {
if (token === '>') { combinator = '>'; continue; }
chain.push({ combinator: combinator, test: compoundMatcher(token) });
combinator = ' ';
}
if (!chain.length) throw new SyntaxError("'" + text + "' is not a valid selector.");
return chain;
});
}

function compoundMatcher(token) {
const tests = [];
const re = /(^[a-zA-Z][\w-]*|^\*)|#([\w-]+)|\.([\w-]+)|\[\s*([\w-]+)\s*(?:([~|^$*]?=)\s*(?:"([^"]*)"|'([^']*)'|([^\]\s]*)))?\s*\]/g;
let match;
let consumed = 0;
while ((match = re.exec(token)) !== null) {
if (match.index !== consumed) break;
consumed = re.lastIndex;
if (match[1]) tests.push(tagMatcher(match[1]));
else if (match[2]) { const id = match[2]; tests.push(function (e) { return e.id === id; }); }
else if (match[3]) tests.push(classMatcher(match[3]));
else if (match[4]) {
const name = match[4];
const op = match[5];
const value = match[6] !== undefined ? match[6] : match[7] !== undefined ? match[7] : match[8];
tests.push(function (e) {
const actual = e.getAttribute(name);
if (actual === null) return false;
if (!op) return true;
switch (op) {
case '=': return actual === value;
case '~=': return actual.split(/\s+/).indexOf(value) >= 0;
case '^=': return actual.indexOf(value) === 0;
case '$=': return actual.slice(-value.length) === value;
case '*=': return actual.indexOf(value) >= 0;
case '|=': return actual === value || actual.indexOf(value + '-') === 0;
}
return false;
});
}
}
if (consumed !== token.length) throw new SyntaxError("'" + token + "' is not a valid selector.");
return function (e) { return tests.every(function (t) { return t(e); }); };
}

function matchesChain(element, chain) {
let i = chain.length - 1;
if (!chain[i].test(element)) return false;
let node = element;
while (i > 0) {
const combinator = chain[i].combinator;
i--;
if (combinator === '>') {
node = node.parentNode;
if (!(node instanceof Element) || !chain[i].test(node)) return false;
} else {
do { node = node.parentNode; } while (node instanceof Element && !chain[i].test(node));
if (!(node instanceof Element)) return false;
}
}
return true;
}

function querySelectorAll(root, selector, firstOnly) {
const chains = parseSelectorList(selector);
const out = [];
for (const element of descendants(root)) {
if (chains.some(function (chain) { return matchesChain(element, chain); })) {
out.push(element);
if (firstOnly) break;
}
}
return out;
}















function splitCssTopLevel(text, separator) {
const parts = [];
let depth = 0, quote = '', start = 0;
for (let i = 0; i < text.length; i++) {
const c = text[i];
if (quote) { if (c === '\\') i++; else if (c === quote) quote = ''; continue; }
if (c === '"' || c === "'") quote = c;
else if (c === '(') depth++;
else if (c === ')') depth = Math.max(0, depth - 1);
else if (depth === 0 && (separator === ' ' ? /\s/.test(c) : c === separator)) {
parts.push(text.slice(start, i));
start = i + 1;
}
}
parts.push(text.slice(start));
return parts.map(function (p) { return p.trim(); }).filter(function (p) { return p !== ''; });
}

const BOX_SIDES = ['Top', 'Right', 'Bottom', 'Left'];


function sideValues(value) {
const v = splitCssTopLevel(value, ' ');
if (!v.length || v.length > 4) return null;
return [v[0], v[1] || v[0], v[2] || v[0], v[3] || v[1] || v[0]];
}

function isCssImage(token) { return /^(url|(repeating-)?(linear|radial|conic)-gradient)\(/i.test(token); }




function backgroundLonghands(value) {
const out = { backgroundColor: 'transparent' };
const images = [], sizes = [], positions = [], repeats = [];
for (const layer of splitCssTopLevel(value, ',')) {
let image = 'none', size = 'auto', repeat = 'repeat';
const position = [];
let sizeNext = false;
for (const token of splitCssTopLevel(layer, ' ')) {
if (token === '/') { sizeNext = true; continue; }
if (isCssImage(token) || token === 'none') { image = token; continue; }
if (/^(repeat|no-repeat|repeat-x|repeat-y|space|round)$/i.test(token)) { repeat = token.toLowerCase(); continue; }
if (/^(scroll|fixed|local|border-box|padding-box|content-box|text)$/i.test(token)) continue;
const slash = token.indexOf('/');
if (slash >= 0) {
if (slash > 0) position.push(token.slice(0, slash));
if (token.slice(slash + 1)) size = token.slice(slash + 1);
sizeNext = !token.slice(slash + 1);
continue;
}
if (sizeNext) { size = size === 'auto' ? token : size + ' ' + token; continue; }
if (/^(left|right|top|bottom|center)$/i.test(token) || /^-?[\d.]/.test(token)) { position.push(token); continue; }
out.backgroundColor = token;
}
images.push(image);
sizes.push(size);
positions.push(position.length ? position.join(' ') : '0% 0%');
repeats.push(repeat);
}
out.backgroundImage = images.every(function (i) { return i === 'none'; }) ? 'none' : images.join(', ');
out.backgroundSize = sizes.join(', ');
out.backgroundPosition = positions.join(', ');
out.backgroundRepeat = repeats.join(', ');
return out;
}


function longhandDeclarations(name, value) {
const out = {};
if (name === 'margin' || name === 'padding') {
const sides = sideValues(value);
if (sides) for (let i = 0; i < 4; i++) out[name + BOX_SIDES[i]] = sides[i];
} else if (name === 'inset') {
const sides = sideValues(value);
if (sides) for (let i = 0; i < 4; i++) out[BOX_SIDES[i].toLowerCase()] = sides[i];
} else if (name === 'background') {
Object.assign(out, backgroundLonghands(value));
} else {
out[name] = value;
}
return out;
}





function selectorSpecificity(selector) {
const ids = (selector.match(/#[\w-]+/g) || []).length;
const classes = (selector.match(/\.[\w-]+|\[[^\]]*\]|:(?!:)[\w-]+/g) || []).length;
const names = (selector.replace(/#[\w-]+|\.[\w-]+|\[[^\]]*\]|:+[\w-]+(\([^)]*\))?/g, ' ').match(/(^|[\s>+~])[a-zA-Z][\w-]*%/g) || []).length;
return ids * 1e6 + classes * 1e3 + names;
}



function parseStyleSheet(text) {
const rules = [];
const css = String(text).replace(/\/\*[\s\S]*?\*\//g, '');
let at = 0;
while (at < css.length) {
const open = css.indexOf('{', at);
if (open < 0) break;
const prelude = css.slice(at, open).trim();

let depth = 1, end = open + 1;
for (; end < css.length && depth; end++) {
if (css[end] === '{') depth++;
else if (css[end] === '}') depth--;
}
const body = css.slice(open + 1, end - 1);
at = end;
if (prelude[0] === '@' || !prelude) continue;
const declarations = [];
for (const part of splitCssTopLevel(body, ';')) {
const colon = part.indexOf(':');
if (colon <= 0) continue;
let value = part.slice(colon + 1).trim();
const important = /!\s*important$/i.test(value);
if (important) value = value.replace(/!\s*important$/i, '').trim();
const longhands = longhandDeclarations(cssName(part.slice(0, colon).trim().toLowerCase()), value);
for (const property of Object.keys(longhands)) declarations.push([property, longhands[property], important]);
}
for (const selector of splitCssTopLevel(prelude, ',')) {
let chains;
try {
chains = parseSelectorList(selector.replace(/:root\b/g, 'html'));
} catch (e) {
continue;   // a selector this page's matching does not know: the rule is left out
}
rules.push({ selector: selector, chains: chains, specificity: selectorSpecificity(selector), declarations: declarations });
}
}
return rules;
}



const parsedStyleSheets = new WeakMap();   // style element \u2192 { text, rules }
function documentStyleRules() {
const rules = [];
for (const element of descendants(document)) {
if (element.localName !== 'style') continue;
const text = element.textContent;
let parsed = parsedStyleSheets.get(element);
if (!parsed || parsed.text !== text) {
parsed = { text: text, rules: parseStyleSheet(text) };
parsedStyleSheets.set(element, parsed);
}
for (const rule of parsed.rules) rules.push(rule);
}
return rules;
}

function ruleMatches(rule, element) {
for (const chain of rule.chains) {
try {
if (matchesChain(element, chain)) return true;
} catch (e) { /* a selector that cannot match *%/ }
}
return false;
}




function declaredStyle(element, rules) {
rules = rules || documentStyleRules();
const matched = [];
for (let i = 0; i < rules.length; i++) if (ruleMatches(rules[i], element)) matched.push({ rule: rules[i], order: i });
matched.sort(function (a, b) { return a.rule.specificity - b.rule.specificity || a.order - b.order; });
const out = {};
const important = {};
for (const { rule } of matched) {
for (const [property, value, isImportant] of rule.declarations) {
if (isImportant) important[property] = value;
else out[property] = value;
}
}
const own = element.style;
if (own) {

const names = Object.keys(own);
for (const pass of [0, 1]) {
for (const name of names) {
const value = own[name];
if (value === undefined || value === null || String(value) === '') continue;
const longhands = longhandDeclarations(name, String(value).replace(/!\s*important$/i, '').trim());
const shorthand = Object.keys(longhands).length !== 1 || !(name in longhands);
if (shorthand !== (pass === 0)) continue;
Object.assign(out, longhands);
}
}
}
return Object.assign(out, important);
}

































function cssLength(value, base) {
if (value === undefined || value === null) return null;
const text = String(value).trim().toLowerCase();
if (text === '' || text === 'auto' || text === 'none') return null;
const calc = /^calc\((.*)\)$/.exec(text);
if (calc) {

const terms = calc[1].split(/\s+([+-])\s+/);
let total = cssLength(terms[0], base);
for (let i = 1; i + 1 < terms.length && total !== null; i += 2) {
const term = cssLength(terms[i + 1], base);
if (term === null) return null;
total += terms[i] === '+' ? term : -term;
}
return total;
}
const m = /^(-?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(px|%|vw|vh|vmin|vmax|em|rem|pt|pc|in|cm|mm|q)?$/.exec(text);
if (!m) return null;
const n = parseFloat(m[1]);
switch (m[2]) {
case undefined: return n === 0 ? 0 : null;   // a number without a unit is no length (but 0)
case 'px': return n;
case '%': return base === null ? null : n * base / 100;
case 'vw': return n * surface.width / 100;
case 'vh': return n * surface.height / 100;
case 'vmin': return n * Math.min(surface.width, surface.height) / 100;
case 'vmax': return n * Math.max(surface.width, surface.height) / 100;
case 'em': case 'rem': return n * 16;
case 'pt': return n * 4 / 3;
case 'pc': return n * 16;
case 'in': return n * 96;
case 'cm': return n * 96 / 2.54;
case 'mm': return n * 96 / 25.4;
case 'q': return n * 96 / 101.6;
}
return null;
}

function viewportBox() { return { x: 0, y: 0, width: surface.width, height: surface.height }; }

function positionOf(style) {
const position = String(style.position || 'static').trim().toLowerCase();
return position === 'absolute' || position === 'fixed' || position === 'relative' || position === 'sticky' ? position : 'static';
}



function translationOf(style, width, height) {
const transform = String(style.transform || '').trim();
let dx = 0, dy = 0;
const re = /translate(X|Y|3d)?\(([^)]*)\)/gi;
let m;
while ((m = re.exec(transform)) !== null) {
const args = m[2].split(',').map(function (a) { return a.trim(); });
const axis = (m[1] || '').toUpperCase();
if (axis === 'Y') dy += cssLength(args[0], height) || 0;
else {
dx += cssLength(args[0], width) || 0;
if (axis !== 'X' && args.length > 1) dy += cssLength(args[1], height) || 0;
}
}
return [dx, dy];
}




function elementBox(element, rules) {
rules = rules || documentStyleRules();
if (!(element instanceof Element) || element === document.documentElement) return viewportBox();
const style = declaredStyle(element, rules);
const viewport = viewportBox();
if (element === document.body) {
const margins = BOX_SIDES.map(function (side) {
const v = cssLength(style['margin' + side], surface.width);
return v === null ? 8 : v;
});
return { x: margins[3], y: margins[0], width: Math.max(0, surface.width - margins[1] - margins[3]),
height: Math.max(0, surface.height - margins[0] - margins[2]) };
}
const parent = element.parentNode instanceof Element ? element.parentNode : null;
const position = positionOf(style);
let container;
if (position === 'fixed' || !parent) container = viewport;
else if (position === 'absolute') {
container = viewport;
for (let node = parent; node instanceof Element && node !== document.documentElement; node = node.parentNode) {
if (positionOf(declaredStyle(node, rules)) !== 'static') {
container = elementBox(node, rules);
break;
}
}
} else container = elementBox(parent, rules);
const out = position === 'absolute' || position === 'fixed';
const isCanvas = element instanceof HTMLCanvasElement;
const length = function (name, base) { return cssLength(style[name], base); };
const margin = {};
for (const side of BOX_SIDES) {
const text = String(style['margin' + side] || '').trim().toLowerCase();
margin[side] = text === 'auto' ? 'auto' : cssLength(text, container.width) || 0;
}
const m = function (side) { return margin[side] === 'auto' ? 0 : margin[side]; };
const left = length('left', container.width), right = length('right', container.width);
const top = length('top', container.height), bottom = length('bottom', container.height);
let width = length('width', container.width), height = length('height', container.height);
if (isCanvas) {
const intrinsicWidth = element.width, intrinsicHeight = element.height;
if (width === null && out && left !== null && right !== null) width = container.width - left - right - m('Left') - m('Right');
if (height === null && out && top !== null && bottom !== null) height = container.height - top - bottom - m('Top') - m('Bottom');


const placed = out || left !== null || right !== null || top !== null || bottom !== null;
if (width === null && height === null && !placed) return viewport;
if (width === null && height === null) { width = intrinsicWidth; height = intrinsicHeight; }
if (width === null) width = intrinsicHeight > 0 ? height * intrinsicWidth / intrinsicHeight : 0;
if (height === null) height = intrinsicWidth > 0 ? width * intrinsicHeight / intrinsicWidth : 0;
} else {
if (width === null) width = container.width - (out && left !== null ? left : 0) - (out && right !== null ? right : 0) - m('Left') - m('Right');
if (height === null) height = container.height - (out && top !== null ? top : 0) - (out && bottom !== null ? bottom : 0) - m('Top') - m('Bottom');
}
width = Math.max(0, width);
height = Math.max(0, height);
let x, y;
if (out) {
if (left !== null && right !== null && margin.Left === 'auto' && margin.Right === 'auto') x = container.x + left + (container.width - left - right - width) / 2;
else if (left !== null) x = container.x + left + m('Left');
else if (right !== null) x = container.x + container.width - right - m('Right') - width;
else x = (parent ? elementBox(parent, rules).x : 0) + m('Left');
if (top !== null && bottom !== null && margin.Top === 'auto' && margin.Bottom === 'auto') y = container.y + top + (container.height - top - bottom - height) / 2;
else if (top !== null) y = container.y + top + m('Top');
else if (bottom !== null) y = container.y + container.height - bottom - m('Bottom') - height;
else y = (parent ? elementBox(parent, rules).y : 0) + m('Top');
} else {
const parentStyle = parent ? declaredStyle(parent, rules) : {};
const flex = /flex$/.test(String(parentStyle.display || '').trim().toLowerCase());
const block = String(style.display || '').trim().toLowerCase() === 'block';
const place = function (value, free) {
value = String(value || '').trim().toLowerCase();
if (value === 'center') return free / 2;
if (value === 'flex-end' || value === 'end' || value === 'right' || value === 'bottom') return free;
return 0;
};
const column = flex && /^column/.test(String(parentStyle.flexDirection || '').trim().toLowerCase());
const freeX = container.width - width - m('Left') - m('Right');
const freeY = container.height - height - m('Top') - m('Bottom');
if (margin.Left === 'auto' && margin.Right === 'auto' && (block || flex)) x = container.x + (container.width - width) / 2;
else if (margin.Left === 'auto' && (block || flex)) x = container.x + container.width - width - m('Right');
else x = container.x + m('Left') + (flex ? place(column ? parentStyle.alignItems : parentStyle.justifyContent, freeX) : 0);
if (flex && margin.Top === 'auto' && margin.Bottom === 'auto') y = container.y + (container.height - height) / 2;
else y = container.y + m('Top') + (flex ? place(column ? parentStyle.justifyContent : parentStyle.alignItems, freeY) : 0);
if (position === 'relative') {
x += left !== null ? left : right !== null ? -right : 0;
y += top !== null ? top : bottom !== null ? -bottom : 0;
}
}
const shift = translationOf(style, width, height);
return { x: x + shift[0], y: y + shift[1], width: width, height: height };
}







function shownCanvases() {
const rules = documentStyleRules();
const found = [];
let order = 0;
(function walk(node, visible, opacity, stacking, pointer, rendering) {
for (const child of node.childNodes) {
if (!(child instanceof Element)) continue;
const style = declaredStyle(child, rules);
if (String(style.display || '').trim().toLowerCase() === 'none' || child.hidden === true || child.hasAttribute('hidden')) continue;
const visibility = String(style.visibility || '').trim().toLowerCase();
const childVisible = visibility === 'hidden' || visibility === 'collapse' ? false : visibility === 'visible' ? true : visible;
const own = style.opacity === undefined || String(style.opacity).trim() === '' ? 1 : parseFloat(style.opacity);
const childOpacity = opacity * (isFinite(own) ? Math.min(1, Math.max(0, own)) : 1);
const pointerEvents = String(style.pointerEvents || '').trim().toLowerCase();
const childPointer = pointerEvents === '' || pointerEvents === 'inherit' ? pointer : pointerEvents !== 'none';
const ownRendering = String(style.imageRendering || '').trim().toLowerCase();
const childRendering = ownRendering && ownRendering !== 'inherit' ? ownRendering : rendering;
let childStacking = stacking;
const positioned = positionOf(style) !== 'static';
const z = parseInt(style.zIndex, 10);
if (positioned && stacking === null) childStacking = { z: isFinite(z) ? z : 0, positioned: true, root: isFinite(z) };
else if (positioned && isFinite(z) && stacking !== null && !stacking.root) childStacking = { z: z, positioned: true, root: true };
if (child instanceof HTMLCanvasElement && childVisible && childOpacity > 0) {
found.push({ canvas: child, box: elementBox(child, rules), opacity: childOpacity, order: order,
z: childStacking ? childStacking.z : 0, positioned: !!childStacking, pointer: childPointer,
background: style.backgroundColor || null, imageRendering: childRendering });
}
order++;
walk(child, childVisible, childOpacity, childStacking, childPointer, childRendering);
}
})(document, true, 1, null, true, 'auto');

const layer = function (entry) { return entry.z < 0 ? entry.z - 1 : entry.z > 0 ? entry.z + 1 : entry.positioned ? 0.5 : 0; };
found.sort(function (a, b) { return layer(a) - layer(b) || a.order - b.order; });
return found;
}



function canvasAtPoint(x, y) {
const shown = shownCanvases();
for (let i = shown.length - 1; i >= 0; i--) {
const { box, pointer } = shown[i];
if (pointer && x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height) return shown[i].canvas;
}
return null;
}







function pageBackground() {
const rules = documentStyleRules();
const parseColor = deferred('canvas2d').parseCssColor;
const layerOf = function (element) {
if (!element) return null;
const style = declaredStyle(element, rules);
const color = style.backgroundColor === undefined ? null : parseColor(style.backgroundColor);
const image = style.backgroundImage && String(style.backgroundImage).trim() !== 'none' ? String(style.backgroundImage).trim() : null;
if ((!color || color[3] === 0) && !image) return null;
return { color: color || [0, 0, 0, 0], image: image, size: String(style.backgroundSize || 'auto').trim(),
position: String(style.backgroundPosition || '0% 0%').trim(), repeat: String(style.backgroundRepeat || 'repeat').trim().toLowerCase() };
};
const layer = layerOf(document.documentElement) || layerOf(document.body);
if (!layer) return { color: [255, 255, 255, 255], image: null };

const c = layer.color;
const a = c[3] / 255;
layer.color = [Math.round(c[0] * a + 255 * (1 - a)), Math.round(c[1] * a + 255 * (1 - a)), Math.round(c[2] * a + 255 * (1 - a)), 255];
return layer;
}











function cssAngleOf(text) {
const m = /^(-?[\d.]+)(deg|rad|grad|turn)$/.exec(text.trim().toLowerCase());
if (!m) return null;
const n = parseFloat(m[1]);
return m[2] === 'deg' ? n : m[2] === 'rad' ? n * 180 / Math.PI : m[2] === 'grad' ? n * 0.9 : n * 360;
}




function gradientStops(parts, length) {
const stops = [];
for (const part of parts) {
const tokens = splitCssTopLevel(part, ' ');
if (!tokens.length) continue;
const color = tokens[0];
const positions = tokens.slice(1).map(function (t) { const px = cssLength(t, length); return px === null ? null : px / (length || 1); });
if (deferred('canvas2d').parseCssColor(color) === null) continue;   // a colour hint, or no colour
if (!positions.length) stops.push([null, color]);
for (const p of positions) stops.push([p, color]);
}
if (!stops.length) return stops;
if (stops[0][0] === null) stops[0][0] = 0;
if (stops[stops.length - 1][0] === null) stops[stops.length - 1][0] = 1;
for (let i = 1; i < stops.length; i++) if (stops[i][0] !== null) stops[i][0] = Math.max(stops[i][0], stops[i - 1][0]);
for (let i = 1; i < stops.length; i++) {
if (stops[i][0] !== null) continue;
let j = i;
while (stops[j][0] === null) j++;
const from = stops[i - 1][0], to = stops[j][0];
for (let k = i; k < j; k++) stops[k][0] = from + (to - from) * (k - i + 1) / (j - i + 1);
i = j;
}
return stops;
}

function addStops(gradient, stops) {
for (const [offset, color] of stops) gradient.addColorStop(Math.min(1, Math.max(0, offset)), color);
}

const SIDE_ANGLES = { top: 0, right: 90, bottom: 180, left: 270 };

function paintLinearGradient(context, args, width, height) {
let angle = 180;
let first = args[0] ? args[0].trim().toLowerCase() : '';
const given = cssAngleOf(first);
if (given !== null) { angle = given; args = args.slice(1); }
else if (/^to\s/.test(first)) {
const sides = first.slice(3).trim().split(/\s+/);
const corner = Math.atan2(height, width) * 180 / Math.PI;
const has = function (side) { return sides.indexOf(side) >= 0; };
if (sides.length === 1) angle = SIDE_ANGLES[sides[0]] !== undefined ? SIDE_ANGLES[sides[0]] : 180;
else if (has('top') && has('right')) angle = corner;
else if (has('bottom') && has('right')) angle = 180 - corner;
else if (has('bottom') && has('left')) angle = 180 + corner;
else angle = 360 - corner;
args = args.slice(1);
}
const radians = angle * Math.PI / 180;
const dx = Math.sin(radians), dy = -Math.cos(radians);
const length = Math.abs(width * dx) + Math.abs(height * dy);
const cx = width / 2, cy = height / 2;
const gradient = context.createLinearGradient(cx - dx * length / 2, cy - dy * length / 2, cx + dx * length / 2, cy + dy * length / 2);
addStops(gradient, gradientStops(args, length));
context.fillStyle = gradient;
context.fillRect(0, 0, width, height);
}

function paintRadialGradient(context, args, width, height) {
let shape = 'ellipse', size = 'farthest-corner', cx = width / 2, cy = height / 2, explicit = null;
const head = args[0] ? args[0].trim().toLowerCase() : '';
if (/^(circle|ellipse|closest-side|closest-corner|farthest-side|farthest-corner|at\s)|\sat\s/.test(head) || /^[\d.]+(px|%|em|vw|vh)/.test(head)) {
args = args.slice(1);
const at = head.indexOf('at ');
const shapePart = (at >= 0 ? head.slice(0, at) : head).trim().split(/\s+/).filter(Boolean);
if (at >= 0) {
const position = backgroundOffsets(head.slice(at + 3).trim(), width, height, 0, 0);
cx = position[0];
cy = position[1];
}
const lengths = [];
for (const token of shapePart) {
if (token === 'circle' || token === 'ellipse') shape = token;
else if (/^(closest|farthest)-(side|corner)$/.test(token)) size = token;
else lengths.push(token);
}
if (lengths.length === 1) { shape = shape === 'ellipse' && !shapePart.includes('ellipse') ? 'circle' : shape; explicit = [cssLength(lengths[0], width), cssLength(lengths[0], height)]; }
if (lengths.length === 2) { shape = 'ellipse'; explicit = [cssLength(lengths[0], width), cssLength(lengths[1], height)]; }
}
const sidesX = [cx, width - cx], sidesY = [cy, height - cy];
let rx, ry;
if (explicit && explicit[0] !== null) {
rx = explicit[0];
ry = shape === 'circle' ? explicit[0] : explicit[1] !== null ? explicit[1] : explicit[0];
} else {
const closest = /^closest/.test(size);
const pick = closest ? Math.min : Math.max;
const sx = pick(sidesX[0], sidesX[1]), sy = pick(sidesY[0], sidesY[1]);
if (shape === 'circle') {
rx = ry = /side$/.test(size) ? pick(sx, sy) : Math.hypot(sx, sy);
} else if (/side$/.test(size)) {
rx = sx; ry = sy;
} else {

rx = sx * Math.SQRT2; ry = sy * Math.SQRT2;
}
}
rx = Math.max(rx, 1e-3); ry = Math.max(ry, 1e-3);
context.save();
context.translate(cx, cy);
context.scale(1, ry / rx);
const gradient = context.createRadialGradient(0, 0, 0, 0, 0, rx);
addStops(gradient, gradientStops(args, rx));
context.fillStyle = gradient;
context.fillRect(-cx, -cy * rx / ry, width, height * rx / ry);
context.restore();
}



function backgroundOffsets(position, areaWidth, areaHeight, imageWidth, imageHeight) {
const tokens = String(position || '0% 0%').trim().toLowerCase().split(/\s+/).filter(Boolean);
let xToken = '0%', yToken = '0%';
const keywordX = { left: '0%', center: '50%', right: '100%' };
const keywordY = { top: '0%', center: '50%', bottom: '100%' };
if (tokens.length === 1) {
if (keywordY[tokens[0]] && tokens[0] !== 'center') { xToken = '50%'; yToken = keywordY[tokens[0]]; }
else { xToken = keywordX[tokens[0]] || tokens[0]; yToken = '50%'; }
} else if (tokens.length >= 2) {
let [a, b] = tokens;
if (keywordY[a] && a !== 'center' || keywordX[b] && b !== 'center') { const t = a; a = b; b = t; }
xToken = keywordX[a] || a;
yToken = keywordY[b] || b;
}
const offset = function (token, free) {
if (/%$/.test(token)) return parseFloat(token) / 100 * free;
const px = cssLength(token, free);
return px === null ? 0 : px;
};
return [offset(xToken, areaWidth - imageWidth), offset(yToken, areaHeight - imageHeight)];
}


const backgroundImages = new Map();


function paintImageLayer(context, url, size, position, repeat, width, height) {
let image = backgroundImages.get(url);
if (!image) {
image = new HTMLImageElement();
image.src = url;
backgroundImages.set(url, image);
}
if (!image.complete) return false;
const natural = [image.naturalWidth, image.naturalHeight];
if (!(natural[0] > 0 && natural[1] > 0)) return true;   // it failed to load: nothing to paint
let w = natural[0], h = natural[1];
const sizeText = String(size || 'auto').trim().toLowerCase();
if (sizeText === 'cover' || sizeText === 'contain') {
const scale = (sizeText === 'cover' ? Math.max : Math.min)(width / w, height / h);
w *= scale; h *= scale;
} else {
const parts = sizeText.split(/\s+/);
const sw = cssLength(parts[0], width), sh = cssLength(parts[1] || 'auto', height);
if (sw !== null && sh !== null) { w = sw; h = sh; }
else if (sw !== null) { h = h * sw / w; w = sw; }
else if (sh !== null) { w = w * sh / h; h = sh; }
}
if (!(w > 0 && h > 0)) return true;
const [x0, y0] = backgroundOffsets(position, width, height, w, h);
const repeatX = repeat === 'repeat' || repeat === 'repeat-x' || repeat === 'space' || repeat === 'round';
const repeatY = repeat === 'repeat' || repeat === 'repeat-y' || repeat === 'space' || repeat === 'round';
const startX = repeatX ? x0 - Math.ceil(x0 / w) * w : x0, startY = repeatY ? y0 - Math.ceil(y0 / h) * h : y0;
for (let y = startY; y < height && (repeatY || y === startY); y += h) {
for (let x = startX; x < width && (repeatX || x === startX); x += w) context.drawImage(image, x, y, w, h);
}
return true;
}




function paintBackgroundImage(context, background) {
const width = context.canvas.width, height = context.canvas.height;
context.clearRect(0, 0, width, height);
const layers = splitCssTopLevel(background.image, ',');
const sizes = splitCssTopLevel(background.size || 'auto', ',');
const positions = splitCssTopLevel(background.position || '0% 0%', ',');
const repeats = splitCssTopLevel(background.repeat || 'repeat', ',');
let ready = true;
for (let i = layers.length - 1; i >= 0; i--) {
const layer = layers[i];
const m = /^([a-z-]+)\(([\s\S]*)\)$/i.exec(layer);
if (!m) continue;
const kind = m[1].toLowerCase();
const args = splitCssTopLevel(m[2], ',');
if (kind === 'linear-gradient') paintLinearGradient(context, args, width, height);
else if (kind === 'radial-gradient') paintRadialGradient(context, args, width, height);
else if (kind === 'url') {
const url = m[2].trim().replace(/^(["'])([\s\S]*)\1$/, '$2');
ready = paintImageLayer(context, url, sizes[i % sizes.length], positions[i % positions.length], repeats[i % repeats.length], width, height) && ready;
} else warnOnce('the page background\'s ' + kind + '() is not painted (linear-gradient, radial-gradient and url() are)');
}
return ready;
}




let taskQueue = [];
function queueTask(task) { taskQueue.push(task); }

function runTasks() {
const tasks = taskQueue;
taskQueue = [];
invokeEach(tasks, function (task) { task(); });
}





const timers = new Map();
const timerHeap = [];
let clearedInHeap = 0;
let timerIdCounter = 0;
let timerOrderCounter = 0;

function timerBefore(a, b) { return a.due < b.due || (a.due === b.due && a.order < b.order); }

function heapPush(timer) {
let i = timerHeap.length;
timerHeap.push(timer);
while (i > 0) {
const parent = (i - 1) >> 1;
if (!timerBefore(timer, timerHeap[parent])) break;
timerHeap[i] = timerHeap[parent];
i = parent;
}
timerHeap[i] = timer;
}

function heapPop() {
const top = timerHeap[0];
const last = timerHeap.pop();
if (timerHeap.length) {
let i = 0;
const n = timerHeap.length;
for (;;) {
const left = 2 * i + 1;
if (left >= n) break;
const child = left + 1 < n && timerBefore(timerHeap[left + 1], timerHeap[left]) ? left + 1 : left;
if (!timerBefore(timerHeap[child], last)) break;
timerHeap[i] = timerHeap[child];
i = child;
}
timerHeap[i] = last;
}
return top;
}

function isLive(timer) { return timers.get(timer.id) === timer; }


function dropClearedTimers() {
if (clearedInHeap < 1024 || clearedInHeap * 2 < timerHeap.length) return;
const live = timerHeap.filter(isLive);
timerHeap.length = 0;
clearedInHeap = 0;
live.sort(function (a, b) { return timerBefore(a, b) ? -1 : timerBefore(b, a) ? 1 : 0; });
for (const timer of live) timerHeap.push(timer);
}

function timerCallback(handler) {
if (typeof handler === 'function') return handler;
const code = String(handler);
return function () { (0, eval)(code); };
}

function addTimer(handler, delay, args, repeat) {
const id = ++timerIdCounter;
delay = Number(delay);
if (!(delay > 0)) delay = 0;
const timer = {
id: id,
callback: timerCallback(handler),
args: args,
due: timerClock() + delay,
interval: repeat ? delay : -1,
order: ++timerOrderCounter,
};
timers.set(id, timer);
heapPush(timer);
return id;
}

function setTimeout(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), false); }
function setInterval(handler, delay) { return addTimer(handler, delay, Array.prototype.slice.call(arguments, 2), true); }
function clearTimeout(id) {
if (timers.delete(Number(id))) {
clearedInHeap++;
dropClearedTimers();
}
}
const clearInterval = clearTimeout;



function runTimers(now) {
const due = [];
while (timerHeap.length && timerHeap[0].due <= now) {
const timer = heapPop();
if (isLive(timer)) due.push(timer);
else clearedInHeap--;
}
invokeEach(due, function (timer) {
if (!isLive(timer)) { clearedInHeap--; return; }
if (timer.interval < 0) {
timers.delete(timer.id);
} else {
timer.due = now + timer.interval;
timer.order = ++timerOrderCounter;
heapPush(timer);
}
timer.callback.apply(global, timer.args);
});
}

let animationCallbacks = new Map();
let runningAnimationCallbacks = null;
let animationIdCounter = 0;

function requestAnimationFrame(callback) {
if (typeof callback !== 'function') {
throw domTypeError('Window', 'requestAnimationFrame', notOfType(1, 'Function'));
}
const id = ++animationIdCounter;
animationCallbacks.set(id, callback);
return id;
}

function cancelAnimationFrame(id) {
id = Number(id);
animationCallbacks.delete(id);
if (runningAnimationCallbacks) runningAnimationCallbacks.delete(id);
}

function runAnimationFrames(timestamp) {
runningAnimationCallbacks = animationCallbacks;
animationCallbacks = new Map();
const running = runningAnimationCallbacks;
try {
invokeEach(Array.from(running.keys()), function (id) {
const callback = running.get(id);
if (!callback) return;
running.delete(id);
callback.call(global, timestamp);
});
} finally {
runningAnimationCallbacks = null;
}
}

let idleIdCounter = 0;
const idleTimers = new Map();
function requestIdleCallback(callback, options) {
const id = ++idleIdCounter;
const timeout = options && options.timeout > 0 ? options.timeout : 0;
idleTimers.set(id, setTimeout(function () {
idleTimers.delete(id);
callback({ didTimeout: false, timeRemaining: function () { return 0; } });
}, timeout));
return id;
}
function cancelIdleCallback(id) {
const timer = idleTimers.get(id);
if (timer !== undefined) clearTimeout(timer);
idleTimers.delete(id);
}

function queueMicrotask(callback) {
if (typeof callback !== 'function') throw domTypeError('Window', 'queueMicrotask', notOfType(1, 'Function'));
Promise.resolve().then(callback);
}

const performance = {
timeOrigin: timeOrigin,
now: pagePerformanceNow,
mark: function (name) { return { name: String(name), entryType: 'mark', startTime: performanceNow(), duration: 0 }; },
measure: function (name) { return { name: String(name), entryType: 'measure', startTime: 0, duration: 0 }; },
clearMarks: noop,
clearMeasures: noop,
getEntries: function () { return []; },
getEntriesByName: function () { return []; },
getEntriesByType: function () { return []; },
toJSON: function () { return { timeOrigin: timeOrigin }; },
};




const CONTEXT_TOKEN = {};




const CONTEXT_FACTORIES = new Map();
const canvasesWithContexts = new Set();





const droppedCanvases = new FinalizationRegistry(function (remains) {
canvasesWithContexts.delete(remains.canvasRef);
remains.release(remains);
});


function* liveCanvasesWithContexts() {
for (const ref of canvasesWithContexts) {
const canvas = ref.deref();
if (canvas) yield canvas;
}
}
function webglContextOnFirstUse(canvas, attributes) {
return deferred('canvas').makeWebGLContext(canvas, attributes, 1);
}


function webgl2ContextOnFirstUse(canvas, attributes) {
if (typeof rawGL.bindVertexArray !== 'function') return null;
return deferred('canvas').makeWebGLContext(canvas, attributes, 2);
}
CONTEXT_FACTORIES.set('webgl', webglContextOnFirstUse);
CONTEXT_FACTORIES.set('experimental-webgl', webglContextOnFirstUse);
CONTEXT_FACTORIES.set('webgl2', webgl2ContextOnFirstUse);
function isWebGLFactory(factory) { return factory === webglContextOnFirstUse || factory === webgl2ContextOnFirstUse; }
CONTEXT_FACTORIES.set('2d', function (canvas, attributes) { return deferred('canvas2d').make2DContext(canvas, attributes); });



function initCanvas(canvas, width, height) {
Object.defineProperty(canvas, '_size', { value: { width: width, height: height } });
Object.defineProperty(canvas, '_context', { value: null, writable: true });
Object.defineProperty(canvas, '_contextFactory', { value: null, writable: true });
}


function canvasResized(canvas) {
const context = canvas._context;
if (!context) return;
if (isWebGLFactory(canvas._contextFactory)) deferred('canvas').webglCanvasResized(context);
else if (typeof context._canvasResized === 'function') context._canvasResized();
}



function canvasContext(canvas, type, attributes) {
const factory = CONTEXT_FACTORIES.get(type) || null;
if (canvas._context) return factory === canvas._contextFactory ? canvas._context : null;
if (!factory) {
if (type === '2d') warnOnce("canvas.getContext('2d') is not supported; it answers null");
return null;
}
const context = factory(canvas, attributes === null || typeof attributes !== 'object' ? {} : attributes);
if (context) {
canvas._context = context;
canvas._contextFactory = factory;
const canvasRef = new WeakRef(canvas);
canvasesWithContexts.add(canvasRef);
if (context._remains) {
context._remains.canvasRef = canvasRef;
droppedCanvases.register(canvas, context._remains);
}
}
return context || null;
}


function canvasPNG(canvas) {
const { encodePNG } = deferred('web');
const pixels = canvas._context ? deferred('canvas').canvasPixels(canvas) : { rgba: new Uint8Array(canvas.width * canvas.height * 4), width: canvas.width, height: canvas.height };
return encodePNG(pixels.rgba, pixels.width, pixels.height);
}

class HTMLCanvasElement extends HTMLElement {
constructor() {
super('canvas');
initCanvas(this, 300, 150);
}



get width() { return this._size.width; }
set width(value) { this._setSize('width', value); }
get height() { return this._size.height; }
set height(value) { this._setSize('height', value); }
_setSize(which, value) {
this._size[which] = Number(value) >>> 0;
this._resized();
}
_attributeChanged(name, value) {
super._attributeChanged(name, value);
if (name === 'width' || name === 'height') {
const n = value === null ? NaN : parseInt(value, 10);
this._size[name] = n >= 0 ? n : name === 'width' ? 300 : 150;
this._resized();
}
}
_resized() { canvasResized(this); }
getContext(type, attributes) {
if (arguments.length < 1) throw domTypeError('HTMLCanvasElement', 'getContext', argumentsRequired(1, 0));
return canvasContext(this, String(type), attributes);
}

toDataURL() {
if (this.width === 0 || this.height === 0 || this._context && this._context._unusable) return 'data:,';
return 'data:image/png;base64,' + deferred('web').bytesToBase64(canvasPNG(this));
}
toBlob(callback) {
if (typeof callback !== 'function') throw new TypeError("Failed to execute 'toBlob' on 'HTMLCanvasElement': parameter 1 is not of type 'BlobCallback'.");
const blob = this.width > 0 && this.height > 0 ? new (deferred('web').Blob)([canvasPNG(this)], { type: 'image/png' }) : null;
queueTask(function () { callback(blob); });
}
}





const OFFSCREEN_CONTEXT_TYPES = ['2d', 'bitmaprenderer', 'webgl', 'webgl2', 'webgpu'];

function offscreenSize(value, failed) {
const n = Number(value);
if (!isFinite(n)) throw new TypeError(failed + ": Value is not of type 'unsigned long long'.");
if (n < 0 || n > Number.MAX_SAFE_INTEGER) throw new TypeError(failed + ": Value is outside the 'unsigned long long' value range.");
return Math.min(Math.trunc(n), 0xffffffff);
}

class OffscreenCanvas extends EventTarget {
constructor(width, height) {
if (arguments.length < 2) throw new TypeError("Failed to construct 'OffscreenCanvas': 2 arguments required, but only " + arguments.length + ' present.');
super();
const failed = "Failed to construct 'OffscreenCanvas'";
initCanvas(this, offscreenSize(width, failed), offscreenSize(height, failed));
}
get width() { return this._size.width; }
set width(value) { this._size.width = offscreenSize(value, "Failed to set the 'width' property on 'OffscreenCanvas'"); canvasResized(this); }
get height() { return this._size.height; }
set height(value) { this._size.height = offscreenSize(value, "Failed to set the 'height' property on 'OffscreenCanvas'"); canvasResized(this); }
getContext(type, attributes) {
if (arguments.length < 1) throw domTypeError('OffscreenCanvas', 'getContext', argumentsRequired(1, 0));
type = String(type);
if (OFFSCREEN_CONTEXT_TYPES.indexOf(type) < 0) {
throw domTypeError('OffscreenCanvas', 'getContext', "The provided value '" + type + "' is not a valid enum value of type OffscreenRenderingContextType.");
}
return canvasContext(this, type, attributes);
}

transferToImageBitmap() {
if (!this._context) throw new Error("InvalidStateError: Failed to execute 'transferToImageBitmap' on 'OffscreenCanvas': Cannot transfer an ImageBitmap from an OffscreenCanvas with no context");
const pixels = deferred('canvas').canvasPixels(this);
if (isWebGLFactory(this._contextFactory)) deferred('canvas').webglBitmapTransferred(this._context);
else if (typeof this._context._clearBitmap === 'function') this._context._clearBitmap();
return new ImageBitmap(CONTEXT_TOKEN, { asset: null, pixels: pixels.rgba, width: pixels.width, height: pixels.height });
}

convertToBlob() {
const canvas = this;
return new Promise(function (resolve, reject) {
if (canvas.width === 0 || canvas.height === 0) {
reject(new Error("IndexSizeError: Failed to execute 'convertToBlob' on 'OffscreenCanvas': The size of the OffscreenCanvas is zero."));
return;
}
const blob = new (deferred('web').Blob)([canvasPNG(canvas)], { type: 'image/png' });
queueTask(function () { resolve(blob); });
});
}
}


function isCanvas(value) { return value instanceof HTMLCanvasElement || value instanceof OffscreenCanvas; }

class HTMLImageElement extends HTMLElement {
constructor(width, height) {
super('img');
Object.defineProperty(this, '_image', { value: { asset: null, pixels: null, readBack: null, width: 0, height: 0, complete: true, sequence: 0, failed: false } });
this.crossOrigin = null;
this.decoding = 'auto';
this.loading = 'eager';
this.alt = '';
if (width !== undefined) this.width = width;
if (height !== undefined) this.height = height;
}
get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
set src(value) { this.setAttribute('src', value); }
get currentSrc() { return this._image.asset !== null || this._image.pixels !== null ? this.src : ''; }
get width() { const w = this.getAttribute('width'); return w !== null ? parseInt(w, 10) >>> 0 : this._image.width; }
set width(value) { this.setAttribute('width', Number(value) >>> 0); }
get height() { const h = this.getAttribute('height'); return h !== null ? parseInt(h, 10) >>> 0 : this._image.height; }
set height(value) { this.setAttribute('height', Number(value) >>> 0); }
get naturalWidth() { return this._image.width; }
get naturalHeight() { return this._image.height; }
get complete() { return this._image.complete; }
_attributeChanged(name, value) {
if (name === 'src') this._startLoad(value);
}



_startLoad(value) {
const image = this._image;
const sequence = ++image.sequence;
image.asset = null;
image.pixels = null;
image.readBack = null;
image.width = 0;
image.height = 0;
image.failed = false;
if (value === null || value === '') { image.complete = true; return; }
image.complete = false;
const element = this;
queueTask(function () {
if (image.sequence !== sequence) return;
const loaded = loadImageResource(value);
image.complete = true;
if (loaded) {
image.asset = loaded.asset;
image.pixels = loaded.pixels;
image.width = loaded.width;
image.height = loaded.height;
element.dispatchEvent(new Event('load'));
} else {
image.failed = true;
element.dispatchEvent(new Event('error'));
}
});
}
decode() {
const element = this;
return new Promise(function (resolve, reject) {
const settle = function () {
if (element._image.asset !== null || element._image.pixels !== null) resolve();
else reject(new Error('EncodingError: The source image cannot be decoded.'));
};
if (element._image.complete) { queueTask(settle); return; }
element.addEventListener('load', settle, { once: true });
element.addEventListener('error', settle, { once: true });
});
}
}

function Image(width, height) {
if (!new.target) throw domTypeError('Image', null, "Please use the 'new' operator.");
return new HTMLImageElement(width, height);
}
Image.prototype = HTMLImageElement.prototype;



function loadImageResource(url) {
const { resourceOf } = deferred('web');
const resource = resourceOf(url);
if (resource === null) {
warnOnce("images load from the game's assets, data: and object URLs only, not from '" + String(url).slice(0, 80) + "'");
return null;
}
const asset = resource.asset;
if (asset !== null && asset !== undefined && typeof rawGL._getImageDimensions === 'function') {
const dimensions = rawGL._getImageDimensions(asset);
if (Array.isArray(dimensions) && dimensions[0] > 0 && dimensions[1] > 0) {
return { asset: asset, pixels: null, width: dimensions[0] | 0, height: dimensions[1] | 0 };
}

if (/\.svgz?$/i.test(asset)) warnOnce('SVG images are not drawn (' + asset + '); the image fires error');
return null;
}
if (resource.kind !== 'bytes') return null;
const decoded = decodeImageBytes(resource.bytes, resource.type, String(url).slice(0, 60));
return decoded ? { asset: null, pixels: decoded.rgba, width: decoded.width, height: decoded.height } : null;
}

function looksLikeSVG(bytes, type) {
if (/svg/i.test(type || '')) return true;
const head = String.fromCharCode.apply(null, bytes.subarray(0, 256));
return /^\s*(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*)*(<!DOCTYPE svg[^>]*>\s*)?<svg[\s>]/i.test(head);
}




function decodeImageBytes(bytes, type, what) {
const png = deferred('web').decodePNG(bytes);
if (png) return png;
if (looksLikeSVG(bytes, type)) {
warnOnce('SVG images are not drawn (' + what + '); the image fires error');
return null;
}
const decoded = deferred('canvas2d').decodeEncodedImage(bytes);
if (!decoded) {
const text = 'an image could not be decoded (' + what + ', ' + (type || 'no type') + '): it is none of PNG, JPEG, GIF, WebP and BMP';


if (bytes.length <= FORMAT_PROBE_BYTES && /^image\/(webp|avif|jxl|heic|heif)$/i.test(type || '')) noteOnce(text);
else warnOnce(text);
}
return decoded;
}



const FORMAT_PROBE_BYTES = 2048;




let readBackObjects = null;
function imagePixels(image) {
const state = image._image;
if (state.pixels) return { rgba: state.pixels, width: state.width, height: state.height };
if (state.asset === null) return null;
if (!state.readBack) {
const { GL, glStateChanged } = deferred('canvas');
if (!readBackObjects) readBackObjects = { texture: rawGL.createTexture(), framebuffer: rawGL.createFramebuffer() };
const texture = readBackObjects.texture, framebuffer = readBackObjects.framebuffer;
rawGL.bindTexture(GL.TEXTURE_2D, texture);
const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, state.asset);
const rgba = new Uint8Array(state.width * state.height * 4);
if (Array.isArray(size) && size[0] > 0 && typeof rawGL.readPixels === 'function') {
rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, texture, 0);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
rawGL.readPixels(0, 0, state.width, state.height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
}
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
while (rawGL.getError()) { /* this code's own *%/ }
glStateChanged();

state.readBack = rgba;
}
return { rgba: state.readBack, width: state.width, height: state.height };
}



class ImageBitmap {
constructor(token, image) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_image', { value: image });
}
get width() { return this._image.width; }
get height() { return this._image.height; }
close() {
const image = this._image;
image.asset = null;
image.pixels = null;
image.width = 0;
image.height = 0;
}
}


function bitmapImageOf(source) {
if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
const state = source._image;
if (state.asset === null && state.pixels === null) return null;
return { asset: state.asset, pixels: state.pixels, width: state.width, height: state.height };
}
if (source instanceof deferred('web').Blob) {
if (source._asset !== null) {
const dimensions = typeof rawGL._getImageDimensions === 'function' ? rawGL._getImageDimensions(source._asset) : null;
if (Array.isArray(dimensions) && dimensions[0] > 0 && dimensions[1] > 0) {
return { asset: source._asset, pixels: null, width: dimensions[0] | 0, height: dimensions[1] | 0 };
}
}
const decoded = decodeImageBytes(source._bytes, source.type, 'a Blob');
return decoded ? { asset: null, pixels: decoded.rgba, width: decoded.width, height: decoded.height } : null;
}
if (isCanvas(source)) {
const pixels = deferred('canvas').canvasPixels(source);
return { asset: null, pixels: pixels.rgba, width: pixels.width, height: pixels.height };
}
if (source && typeof source === 'object' && source.data && source.width >>> 0 === source.width && source.height >>> 0 === source.height &&
source.data.length >= source.width * source.height * 4) {
return { asset: null, pixels: new Uint8Array(source.data.buffer, source.data.byteOffset, source.width * source.height * 4).slice(), width: source.width, height: source.height };
}
return undefined;
}

function createImageBitmap(source, a, b, c, d, e) {
const options = typeof a === 'object' && a !== null ? a : typeof e === 'object' && e !== null ? e : {};
return new Promise(function (resolve, reject) {
const image = bitmapImageOf(source);
if (image === undefined) throw new TypeError("Failed to execute 'createImageBitmap' on 'Window': The provided value is not of type '(Blob or HTMLCanvasElement or HTMLImageElement or ImageBitmap or ImageData)'.");
queueTask(function () {
if (image === null) { reject(new Error('InvalidStateError: The source image could not be decoded.')); return; }



image.premultiplied = options.premultiplyAlpha !== 'none';
if (options.imageOrientation === 'flipY') {
const { flipRows } = deferred('canvas');
let rgba = image.pixels;
if (!rgba) {
const read = imagePixels({ _image: { asset: image.asset, pixels: null, readBack: null, width: image.width, height: image.height } });
rgba = read ? read.rgba : new Uint8Array(image.width * image.height * 4);
}
image.pixels = flipRows(new Uint8Array(rgba), image.width, image.height, 4, 1);
image.asset = null;
}
resolve(new ImageBitmap(CONTEXT_TOKEN, image));
});
});
}

class HTMLScriptElement extends HTMLElement {
constructor() {
super('script');
Object.defineProperty(this, '_script', { value: { started: false, parserInserted: false } });
this.async = true;
this.defer = false;
this.crossOrigin = null;
}
get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
set src(value) { this.setAttribute('src', value); }
get type() { return this.getAttribute('type') || ''; }
set type(value) { this.setAttribute('type', value); }
get noModule() { return this.hasAttribute('nomodule'); }
set noModule(value) { if (value) this.setAttribute('nomodule', ''); else this.removeAttribute('nomodule'); }
static supports(type) { return ['classic', 'module', 'importmap'].indexOf(String(type)) >= 0; }
get text() { return this.textContent; }
set text(value) { this.textContent = value; }
_isClassicScript() {
const type = this.type.trim().toLowerCase();
return type === '' || type === 'text/javascript' || type === 'application/javascript';
}


_connected() {
const state = this._script;
if (state.started || state.parserInserted) return;
if (isModuleScript(this)) { connectedModuleScript(this); return; }
if (isImportMap(this)) { state.started = true; readImportMap(this.textContent, documentURL()); return; }
if (!this._isClassicScript() || this.hasAttribute('nomodule')) return;
const src = this.getAttribute('src');
if (src === null && this.textContent === '') return;
state.started = true;
const element = this;
if (src === null) {
runScriptElement(element, element.textContent, documentPath.slice(1));
return;
}
queueTask(function () {
const { text, name } = classicScriptSource(src);
if (text === null) {
element.dispatchEvent(new Event('error'));
return;
}
if (text === '') {
rawLog("vornix.js: no script '" + src + "'");
element.dispatchEvent(new Event('error'));
return;
}
runScriptElement(element, text, name);
element.dispatchEvent(new Event('load'));
});
}
}






function classicScriptSource(src) {
const url = String(src).trim();
if (/^(blob|data):/i.test(url)) {
const { resourceOf, utf8Decode } = deferred('web');
const resource = resourceOf(url);
return { text: resource && resource.kind === 'bytes' ? utf8Decode(resource.bytes) : '', name: url };
}
const name = assetNameOf(url);
return { text: name === null ? '' : loadScriptText(name), name: name };
}



const BODY_WINDOW_HANDLERS = ['afterprint', 'beforeprint', 'beforeunload', 'blur', 'error', 'focus', 'hashchange',
'languagechange', 'load', 'message', 'messageerror', 'offline', 'online', 'pagehide', 'pageshow', 'popstate',
'rejectionhandled', 'resize', 'scroll', 'storage', 'unhandledrejection', 'unload'];

class HTMLBodyElement extends HTMLElement {
constructor() { super('body'); }
setAttribute(name, value) {
const key = String(name).toLowerCase();
if (key.startsWith('on') && BODY_WINDOW_HANDLERS.indexOf(key.slice(2)) >= 0) {
this._attributes.set(key, String(value));
global[key] = key === 'onerror' ? new Function('event', 'source', 'lineno', 'colno', 'error', String(value)) : new Function('event', String(value));
return;
}
super.setAttribute(name, value);
}
}
for (const type of BODY_WINDOW_HANDLERS) {
Object.defineProperty(HTMLBodyElement.prototype, 'on' + type, {
get: function () { return global['on' + type] === undefined ? null : global['on' + type]; },
set: function (value) { global['on' + type] = typeof value === 'function' || (value !== null && typeof value === 'object') ? value : null; },
configurable: true,
});
}

function runScriptElement(element, text, name) {
const previous = document.currentScript;
document.currentScript = element;
try {
runScriptText(text, name);
} finally {
document.currentScript = previous;
}
}

function connectedSubtree(node) {
if (node instanceof HTMLScriptElement) node._connected();
for (const child of node.childNodes.slice()) connectedSubtree(child);
}







function sourceCandidates(element) {
const candidates = [];
for (const child of element.childNodes) {
if (child.localName !== 'source') continue;
const src = child.getAttribute('src');
const type = child.getAttribute('type');
const readable = src !== null && src !== '' && (type === null || type === '' || element.canPlayType(type) !== '');
candidates.push({ element: child, src: readable ? src : null });
}
return candidates;
}










const AUDIO_PLAY = 0, AUDIO_STOP = 1, AUDIO_PAUSE = 2, AUDIO_RESUME = 3, AUDIO_PRELOAD = 4, AUDIO_VOLUME = 5;
let audioChannelCounter = 0;

function audioCommand(channel, name, loop, command) {
if (typeof rawAudio.handle === 'function') rawAudio.handle(channel, name, loop ? true : false, command);
}


function soundEngine() { return typeof rawAudio.createContext === 'function' ? deferred('audio') : null; }

class MediaError {
constructor(code, message) {
Object.defineProperty(this, '_error', { value: { code: code, message: message } });
}
get code() { return this._error.code; }
get message() { return this._error.message; }
}
MediaError.MEDIA_ERR_ABORTED = 1;
MediaError.MEDIA_ERR_NETWORK = 2;
MediaError.MEDIA_ERR_DECODE = 3;
MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED = 4;

function fire(element, type) { element.dispatchEvent(new Event(type)); }
function fireLater(element, types) {
queueTask(function () { for (const type of types) fire(element, type); });
}

class HTMLMediaElement extends HTMLElement {
constructor(tagName, src) {
super(tagName);
Object.defineProperty(this, '_media', {
value: { channel: ++audioChannelCounter, paused: true, started: false, restart: false, volume: 1, muted: false, startedAt: 0, offset: 0,
asset: null, loop: false, rate: 1, readyState: 0, error: null, ended: false, load: 0, waiting: [], playback: null,
candidates: [], fromSources: false, source: null, selecting: false, noSource: false,
engine: soundEngine() !== null },
});
this.autoplay = false;
this.preload = 'auto';
this.defaultPlaybackRate = 1;
this.crossOrigin = null;
this.controls = false;
if (src !== undefined) this.src = src;
}
get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
set src(value) { this.setAttribute('src', value); }
get currentSrc() {
const media = this._media;
if (media.engine && media.asset !== null) return resolveURL(media.asset) || media.asset;
return this.src;
}
get loop() { return this._media.loop; }
set loop(value) {
this._media.loop = !!value;
if (this._media.engine) soundEngine().setMediaLoop(this, this._media.loop);
}
get playbackRate() { return this._media.rate; }
set playbackRate(value) {
value = Number(value);
if (!Number.isFinite(value)) throw new TypeError("Failed to set the 'playbackRate' property on 'HTMLMediaElement': The provided double value is non-finite.");
const media = this._media;
if (media.rate === value) return;
if (media.engine && !media.paused) {
const engine = soundEngine();
media.offset = engine.mediaPosition(this);
engine.stopSource(this);
media.rate = value;
engine.startSource(this, this._mediaEnded.bind(this));
} else {
media.rate = value;
}
fireLater(this, ['ratechange']);
}
get error() { return this._media.error; }
_attributeChanged(name, value) {

if (name === 'loop' || name === 'autoplay') { this[name] = value !== null; return; }
if (name !== 'src') return;
if (this._media.engine) {
this._media.candidates = [];
this._media.fromSources = false;
this._loadFromEngine(value);
return;
}
const media = this._media;
if (media.started) audioCommand(media.channel, '', false, AUDIO_STOP);
media.paused = true;
media.started = false;
media.offset = 0;
media.asset = value === null ? null : assetNameOf(value);
if (media.asset !== null && this.preload !== 'none') audioCommand(media.channel, media.asset, false, AUDIO_PRELOAD);
const element = this;
if (media.asset !== null) {
queueTask(function () {
element.dispatchEvent(new Event('loadedmetadata'));
element.dispatchEvent(new Event('loadeddata'));
element.dispatchEvent(new Event('canplay'));
element.dispatchEvent(new Event('canplaythrough'));
if (element.autoplay) element.play();
});
}
}


_childInserted(child) {
const media = this._media;
if (!media.engine || child.localName !== 'source' || media.selecting || this.getAttribute('src') !== null || media.asset !== null) return;
media.selecting = true;
const element = this;
queueTask(function () {
media.selecting = false;
if (element.getAttribute('src') === null && media.asset === null) element._selectSource();
});
}


_selectSource() {
const candidates = sourceCandidates(this);
if (!candidates.length) return false;
this._media.candidates = candidates;
this._media.fromSources = true;
this._nextSource();
return true;
}



_nextSource() {
const media = this._media;
const waiting = media.waiting;
const paused = media.paused;
while (media.candidates.length) {
const candidate = media.candidates.shift();
if (candidate.src === null) { fireLater(candidate.element, ['error']); continue; }
media.waiting = [];
media.source = candidate.element;
this._loadFromEngine(candidate.src);
media.waiting = waiting;
media.paused = paused;
return;
}
media.noSource = true;
}

_loadFromEngine(value) {
const media = this._media;
const element = this;
const engine = soundEngine();
const load = ++media.load;
engine.stopSource(this);
media.paused = true;
media.offset = 0;
media.ended = false;
media.readyState = 0;
media.error = null;
media.noSource = false;
media.asset = value === null ? null : value;
this._settleWaiting(new DOMException('The play() request was interrupted by a new load request.', 'AbortError'));
if (value === null) return;
queueTask(function () {
if (media.load !== load) return;
fire(element, 'loadstart');
const web = deferred('web');
const resource = web.resourceOf(resolveURL(value) || value);
const bytes = resource === null ? null : resource.kind === 'bytes' ? resource.bytes : web.loadBinaryAsset(resource.asset);
engine.loadMedia(element, bytes, function (problem) {
if (media.load !== load) return;
queueTask(function () {
if (media.load !== load) return;


if (problem !== null && media.fromSources) {
warnOnce('audio: ' + value + ' cannot be played: ' + problem);
fire(media.source, 'error');
element._nextSource();
return;
}
if (problem !== null) {
media.error = new MediaError(MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED, 'MEDIA_ELEMENT_ERROR: Format error');
warnOnce('audio: ' + value + ' cannot be played: ' + problem);
element._settleWaiting(new DOMException('Failed to load because no supported source was found.', 'NotSupportedError'));
fire(element, 'error');
return;
}
media.readyState = 4;
for (const type of ['durationchange', 'loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough']) fire(element, type);
if (!media.paused || element.autoplay) {
media.paused = true;
element.play();
}
});
});
});
}


_settleWaiting(error) {
const waiting = this._media.waiting;
this._media.waiting = [];
for (const w of waiting) {
if (error) w.reject(error);
else w.resolve();
}
}
_mediaEnded() {
const media = this._media;
media.paused = true;
media.ended = true;
fireLater(this, ['timeupdate', 'pause', 'ended']);
}
get paused() { return this._media.paused; }
get ended() { return this._media.engine ? this._media.ended : false; }
get duration() { return this._media.engine && this._media.readyState > 0 ? soundEngine().mediaDuration(this) : NaN; }
get readyState() {
if (this._media.engine) return this._media.readyState;
return this._media.asset !== null ? 4 : 0;
}
get networkState() {
if (this._media.engine) return this._media.error || this._media.noSource ? 3 : this._media.asset !== null ? 1 : 0;
return this._media.asset !== null ? 1 : 0;
}
get seeking() { return false; }
get currentTime() {
const media = this._media;
if (media.engine) return media.readyState > 0 ? soundEngine().mediaPosition(this) : media.offset;
return media.paused ? media.offset : media.offset + (performanceNow() - media.startedAt) / 1000;
}
set currentTime(value) {
const media = this._media;
if (media.engine) {
value = Number(value);
if (!Number.isFinite(value)) throw new TypeError("Failed to set the 'currentTime' property on 'HTMLMediaElement': The provided double value is non-finite.");
const engine = soundEngine();
const duration = media.readyState > 0 ? engine.mediaDuration(this) : Infinity;
const playing = !media.paused && media.readyState > 0;
engine.stopSource(this);
media.offset = Math.max(0, Math.min(value, duration));
media.ended = false;
if (playing) engine.startSource(this, this._mediaEnded.bind(this));
if (media.readyState > 0) fireLater(this, ['seeking', 'timeupdate', 'seeked']);
return;
}

media.offset = 0;
media.restart = true;
if (Number(value) !== 0) warnOnce('audio: seeking is not supported; currentTime = ' + value + ' plays from the start');
if (!media.paused) this._send(AUDIO_PLAY);
}
get volume() { return this._media.volume; }
set volume(value) {
value = Number(value);
if (!(value >= 0 && value <= 1)) throw new DOMException("Failed to set the 'volume' property on 'HTMLMediaElement': The volume provided (" + value + ') is outside the range [0, 1].', 'IndexSizeError');
if (this._media.volume === value) return;
this._media.volume = value;
this._sendVolume();
}
get muted() { return this._media.muted; }
set muted(value) {
if (this._media.muted === !!value) return;
this._media.muted = !!value;
this._sendVolume();
}
_sendVolume() {
const media = this._media;
if (media.engine) {
soundEngine().applyVolume(this);
fireLater(this, ['volumechange']);
return;
}
audioCommand(media.channel, String(media.muted ? 0 : media.volume), false, AUDIO_VOLUME);
}
_send(command) {
const media = this._media;
if (command === AUDIO_PLAY) { media.startedAt = performanceNow(); media.offset = 0; media.restart = false; media.started = true; }
audioCommand(media.channel, media.asset || '', this.loop, command);
}
play() {
const media = this._media;
const element = this;
if (media.engine) return this._playFromEngine();
if (media.asset === null) {
return Promise.reject(new DOMException('The element has no supported sources.', 'NotSupportedError'));
}
if (media.paused) {
this._send(media.started && !media.restart ? AUDIO_RESUME : AUDIO_PLAY);
if (media.started) media.startedAt = performanceNow();
media.paused = false;
queueTask(function () { element.dispatchEvent(new Event('play')); element.dispatchEvent(new Event('playing')); });
} else if (!this.loop || media.restart) {

this._send(AUDIO_PLAY);
}
return Promise.resolve();
}
_playFromEngine() {
const media = this._media;
const element = this;
if (media.asset === null && !media.noSource && this.getAttribute('src') === null) this._selectSource();
if (media.noSource) return new Promise(function (resolve, reject) { media.waiting.push({ resolve: resolve, reject: reject }); });
if (media.error || media.asset === null) {
return Promise.reject(new DOMException(media.error ? 'Failed to load because no supported source was found.' :
'The element has no supported sources.', 'NotSupportedError'));
}
const engine = soundEngine();
if (!media.paused) return Promise.resolve();
media.paused = false;
if (media.ended || (media.readyState > 0 && media.offset >= engine.mediaDuration(this))) media.offset = 0;
media.ended = false;
fireLater(this, ['play']);
if (media.readyState === 0) {
return new Promise(function (resolve, reject) { media.waiting.push({ resolve: resolve, reject: reject }); });
}
engine.startSource(this, this._mediaEnded.bind(this));
fireLater(this, ['playing']);
queueTask(function () { element._settleWaiting(null); });
return Promise.resolve();
}
pause() {
const media = this._media;
if (media.paused) return;
const element = this;
if (media.engine) {
const engine = soundEngine();
if (media.readyState > 0) media.offset = engine.mediaPosition(this);
engine.stopSource(this);
media.paused = true;
this._settleWaiting(new DOMException('The play() request was interrupted by a call to pause().', 'AbortError'));
fireLater(this, ['timeupdate', 'pause']);
return;
}
media.offset = this.currentTime;
media.paused = true;
audioCommand(media.channel, media.asset || '', this.loop, AUDIO_PAUSE);
queueTask(function () { element.dispatchEvent(new Event('pause')); });
}
load() {
const media = this._media;
if (media.engine) {
if (this.getAttribute('src') === null && this._selectSource()) return;
this._loadFromEngine(this.getAttribute('src'));
return;
}
if (media.asset !== null) audioCommand(media.channel, media.asset, false, AUDIO_PRELOAD);
}

canPlayType(type) {
if (typeof rawAudio.canPlayType === 'function') return String(rawAudio.canPlayType(String(type)));
return /^audio\/(wav|wave|x-wav)\b/i.test(String(type)) ? 'maybe' : '';
}
cloneNode() {
const copy = new this.constructor();
if (this.getAttribute('src') !== null) copy.src = this.getAttribute('src');
copy.loop = this.loop;
copy._media.volume = this._media.volume;
if (copy._media.volume !== 1) copy._sendVolume();
return copy;
}
}
for (const type of ['loadstart', 'durationchange', 'loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough', 'play', 'playing', 'pause',
'ended', 'timeupdate', 'seeking', 'seeked', 'volumechange', 'ratechange']) {
if (!('on' + type in HTMLMediaElement.prototype)) HTMLMediaElement.prototype['on' + type] = null;
}

class HTMLAudioElement extends HTMLMediaElement {
constructor(src) { super('audio', src); }
}


class HTMLVideoElement extends HTMLMediaElement {
constructor() {
super('video');
this.videoWidth = 0;
this.videoHeight = 0;
this.playsInline = false;
}
canPlayType() { return ''; }
play() { return Promise.reject(new Error('NotSupportedError: video is not supported')); }
}

function Audio(src) {
if (!new.target) throw domTypeError('Audio', null, "Please use the 'new' operator.");
return new HTMLAudioElement(src);
}
Audio.prototype = HTMLAudioElement.prototype;







class HTMLInputElement extends HTMLElement {
constructor(tagName) {
super(tagName);
Object.defineProperty(this, '_control', { value: { value: null, checked: null } });
}
get type() {
const type = (this.getAttribute('type') || '').toLowerCase();
return INPUT_TYPES.indexOf(type) >= 0 ? type : 'text';
}
set type(value) { this.setAttribute('type', value); }
get defaultValue() { return this.getAttribute('value') || ''; }
set defaultValue(value) { this.setAttribute('value', value); }
get value() {
if (this._control.value !== null) return this._control.value;
const given = this.getAttribute('value');
if (given !== null) return given;
return this.type === 'checkbox' || this.type === 'radio' ? 'on' : '';
}
set value(value) { this._control.value = value === null ? '' : String(value); }
get checked() { return this._control.checked !== null ? this._control.checked : this.hasAttribute('checked'); }
set checked(value) { this._control.checked = !!value; }
get defaultChecked() { return this.hasAttribute('checked'); }
get disabled() { return this.hasAttribute('disabled'); }
set disabled(value) { if (value) this.setAttribute('disabled', ''); else this.removeAttribute('disabled'); }
get name() { return this.getAttribute('name') || ''; }
set name(value) { this.setAttribute('name', value); }
get placeholder() { return this.getAttribute('placeholder') || ''; }
set placeholder(value) { this.setAttribute('placeholder', value); }
select() {}
setSelectionRange() {}
}
const INPUT_TYPES = ['hidden', 'text', 'search', 'tel', 'url', 'email', 'password', 'date', 'month', 'week', 'time', 'datetime-local',
'number', 'range', 'color', 'checkbox', 'radio', 'file', 'submit', 'image', 'reset', 'button'];


class HTMLTextAreaElement extends HTMLElement {
constructor(tagName) {
super(tagName);
Object.defineProperty(this, '_control', { value: { value: null } });
}
get defaultValue() { return this.textContent; }
set defaultValue(value) { this.textContent = value; }
get value() { return this._control.value !== null ? this._control.value : this.textContent; }
set value(value) { this._control.value = value === null ? '' : String(value); }
get type() { return 'textarea'; }
select() {}
setSelectionRange() {}
}

class HTMLOptionElement extends HTMLElement {
get value() { const v = this.getAttribute('value'); return v !== null ? v : this.textContent.trim(); }
set value(value) { this.setAttribute('value', value); }
get text() { return this.textContent; }
set text(value) { this.textContent = value; }
get selected() { return this.hasAttribute('selected'); }
set selected(value) { if (value) this.setAttribute('selected', ''); else this.removeAttribute('selected'); }
}

class HTMLSelectElement extends HTMLElement {
get options() { return this.getElementsByTagName('option'); }
get selectedIndex() {
const options = this.options;
const at = options.findIndex(function (o) { return o.selected; });
return at >= 0 ? at : options.length ? 0 : -1;
}
get value() { const o = this.options[this.selectedIndex]; return o ? o.value : ''; }
get type() { return this.hasAttribute('multiple') ? 'select-multiple' : 'select-one'; }
}

class HTMLButtonElement extends HTMLElement {
get type() {
const type = (this.getAttribute('type') || '').toLowerCase();
return type === 'reset' || type === 'button' ? type : 'submit';
}
set type(value) { this.setAttribute('type', value); }
get disabled() { return this.hasAttribute('disabled'); }
set disabled(value) { if (value) this.setAttribute('disabled', ''); else this.removeAttribute('disabled'); }
}



class HTMLAnchorElement extends HTMLElement {
get href() {
const href = this.getAttribute('href');
if (href === null) return '';
try { return new (deferred('web').URL)(href, documentBaseURI()).href; } catch (e) { return href; }
}
set href(value) { this.setAttribute('href', value); }
_part(name) {
const href = this.href;
if (href === '') return '';
try { return new (deferred('web').URL)(href)[name]; } catch (e) { return ''; }
}
get protocol() { return this._part('protocol') || ':'; }
get host() { return this._part('host'); }
get hostname() { return this._part('hostname'); }
get port() { return this._part('port'); }
get pathname() { return this._part('pathname'); }
get search() { return this._part('search'); }
get hash() { return this._part('hash'); }
get origin() { return this._part('origin'); }
toString() { return this.href; }
}


const PLAIN_ELEMENT_INTERFACES = [
['HTMLDivElement', 'div'], ['HTMLSpanElement', 'span'], ['HTMLParagraphElement', 'p'], ['HTMLHtmlElement', 'html'],
['HTMLHeadElement', 'head'], ['HTMLTitleElement', 'title'], ['HTMLMetaElement', 'meta'], ['HTMLLinkElement', 'link'],
['HTMLStyleElement', 'style'], ['HTMLBaseElement', 'base'], ['HTMLLabelElement', 'label'], ['HTMLFormElement', 'form'],
['HTMLUListElement', 'ul'], ['HTMLOListElement', 'ol'], ['HTMLLIElement', 'li'], ['HTMLDListElement', 'dl'],
['HTMLTableElement', 'table'], ['HTMLTableRowElement', 'tr'], ['HTMLTableCellElement', 'td th'],
['HTMLTableSectionElement', 'tbody thead tfoot'], ['HTMLTableCaptionElement', 'caption'], ['HTMLTableColElement', 'col colgroup'],
['HTMLHeadingElement', 'h1 h2 h3 h4 h5 h6'], ['HTMLBRElement', 'br'], ['HTMLHRElement', 'hr'], ['HTMLPreElement', 'pre listing xmp'],
['HTMLIFrameElement', 'iframe'], ['HTMLSourceElement', 'source'], ['HTMLPictureElement', 'picture'], ['HTMLTemplateElement', 'template'],
['HTMLOptGroupElement', 'optgroup'], ['HTMLDataListElement', 'datalist'], ['HTMLFieldSetElement', 'fieldset'],
['HTMLLegendElement', 'legend'], ['HTMLProgressElement', 'progress'], ['HTMLMeterElement', 'meter'], ['HTMLOutputElement', 'output'],
['HTMLQuoteElement', 'blockquote q'], ['HTMLModElement', 'ins del'], ['HTMLTimeElement', 'time'], ['HTMLDataElement', 'data'],
['HTMLMapElement', 'map'], ['HTMLAreaElement', 'area'], ['HTMLObjectElement', 'object'], ['HTMLEmbedElement', 'embed'],
['HTMLParamElement', 'param'], ['HTMLTrackElement', 'track'], ['HTMLMenuElement', 'menu'], ['HTMLDialogElement', 'dialog'],
['HTMLDetailsElement', 'details'], ['HTMLSlotElement', 'slot'], ['HTMLFrameSetElement', 'frameset'], ['HTMLFrameElement', 'frame'],
['HTMLDirectoryElement', 'dir'], ['HTMLFontElement', 'font'], ['HTMLMarqueeElement', 'marquee'], ['HTMLUnknownElement', ''],
];



const HTML_ELEMENT_TAGS = new Set(('abbr address article aside b bdi bdo cite code dd dfn dt em figcaption figure footer header ' +
'hgroup i kbd main mark nav noscript rp rt ruby s samp search section small strong sub summary sup u var wbr acronym ' +
'basefont big center nobr noembed noframes plaintext rb rtc strike tt').split(' '));


const elementInterfaces = new Map([['HTMLInputElement', HTMLInputElement], ['HTMLTextAreaElement', HTMLTextAreaElement],
['HTMLOptionElement', HTMLOptionElement], ['HTMLSelectElement', HTMLSelectElement], ['HTMLButtonElement', HTMLButtonElement],
['HTMLAnchorElement', HTMLAnchorElement]]);
const elementClassOfTag = new Map([['input', HTMLInputElement], ['textarea', HTMLTextAreaElement], ['option', HTMLOptionElement],
['select', HTMLSelectElement], ['button', HTMLButtonElement], ['a', HTMLAnchorElement]]);
for (const [name, tags] of PLAIN_ELEMENT_INTERFACES) {
const made = ({ [name]: class extends HTMLElement {} })[name];
elementInterfaces.set(name, made);
for (const tag of tags.split(' ')) if (tag) elementClassOfTag.set(tag, made);
}
const HTMLUnknownElement = elementInterfaces.get('HTMLUnknownElement');



function plainElementOfTag(name) {
const made = elementClassOfTag.get(name);
if (made) return new made(name);
return HTML_ELEMENT_TAGS.has(name) || name.indexOf('-') >= 0 || name[0] === '#' ? new HTMLElement(name) : new HTMLUnknownElement(name);
}




function createElementByName(name) {
switch (String(name).toLowerCase()) {
case 'canvas': return new HTMLCanvasElement();
case 'img': return new HTMLImageElement();
case 'script': return new HTMLScriptElement();
case 'audio': return new HTMLAudioElement();
case 'video': return new HTMLVideoElement();
case 'body': return new HTMLBodyElement();
case 'iframe': {

warnOnce('<iframe> is not supported: its page is not loaded, and contentWindow and contentDocument are null');
const frame = plainElementOfTag('iframe');
frame.contentWindow = null;
frame.contentDocument = null;
return frame;
}
default: return plainElementOfTag(String(name).toLowerCase());
}
}

const windowNode = Object.create(EventTarget.prototype);
Object.defineProperty(windowNode, '_listeners', { value: new Map() });
windowNode._eventParent = function () { return null; };

class Document extends Node {
constructor() {
super(9, '#document');
this.readyState = bootReadyState;
this.visibilityState = 'visible';
this.hidden = false;
this.currentScript = null;
this.fullscreenElement = null;
this.pointerLockElement = null;
this.fullscreenEnabled = false;
this.characterSet = 'UTF-8';
this.compatMode = 'CSS1Compat';
this.cookie = '';
this.referrer = '';
this.title = '';
}
get documentElement() { return this.childNodes.find(function (c) { return c instanceof Element; }) || null; }
get head() { const html = this.documentElement; return html && html.childNodes.find(function (c) { return c.localName === 'head'; }) || null; }
get body() { const html = this.documentElement; return html && html.childNodes.find(function (c) { return c.localName === 'body'; }) || null; }
get defaultView() { return global; }
get location() { return global.location; }
get URL() { return global.location.href; }
get activeElement() { return this.body; }
createElement(name) { return createElementByName(name); }


createElementNS(namespace, name) {
if (namespace === HTML_NAMESPACE) return createElementByName(String(name).replace(/^.*:/, ''));
const element = new Element(String(name));
element.tagName = element.nodeName = String(name);
element.localName = String(name).replace(/^.*:/, '');
element.namespaceURI = namespace === null || namespace === undefined || namespace === '' ? null : String(namespace);
return element;
}
createTextNode(text) { return new Text(text); }
createComment(text) { return new Comment(text); }
write() { deferred('html').writeMarkup(Array.prototype.join.call(arguments, '')); }
writeln() { deferred('html').writeMarkup(Array.prototype.join.call(arguments, '') + '\n'); }
open() { return this; }
close() {}
get implementation() { return domImplementation; }
createDocumentFragment() { return new DocumentFragment(); }
createEvent(kind) {
const e = new Event('');
if (/mouse/i.test(kind)) Object.setPrototypeOf(e, MouseEvent.prototype);
return e;
}
getElementById(id) {
id = String(id);
return descendants(this).find(function (e) { return e.id === id; }) || null;
}
getElementsByTagName(name) { return descendants(this).filter(tagMatcher(name)); }
getElementsByClassName(names) { return descendants(this).filter(classMatcher(names)); }
getElementsByName(name) { return descendants(this).filter(function (e) { return e.getAttribute('name') === String(name); }); }
querySelector(selector) { return querySelectorAll(this, selector, true)[0] || null; }
querySelectorAll(selector) { return querySelectorAll(this, selector, false); }
hasFocus() { return true; }
exitPointerLock() {}
exitFullscreen() { return Promise.resolve(); }
elementFromPoint(x, y) { return inputTarget(Number(x) || 0, Number(y) || 0); }
_eventParent() { return windowNode; }
}





function documentBaseURI() {
if (/\.html?$/i.test(documentPath)) return PAGE_ORIGIN + documentPath;
return PAGE_ORIGIN + documentPath.slice(0, documentPath.lastIndexOf('/') + 1);
}

addMembers(Document, PARENT_NODE_MEMBERS);


class HTMLDocument extends Document {
constructor(token) {
if (token !== CONTEXT_TOKEN) throw illegalConstructor();
super();
}
}


function makeHTMLDocument() {
const made = new HTMLDocument(CONTEXT_TOKEN);
const html = createElementByName('html');
html.appendChild(createElementByName('head'));
html.appendChild(createElementByName('body'));
made.appendChild(html);
return made;
}

const domImplementation = {
createHTMLDocument: function (title) {
const made = makeHTMLDocument();
made.readyState = 'complete';
if (title !== undefined) {
const element = createElementByName('title');
element.textContent = String(title);
made.head.appendChild(element);
made.title = String(title);
}
return made;
},
createDocument: function (namespace, name) {
const made = new Document();
made.readyState = 'complete';
if (name) made.appendChild(made.createElementNS(namespace, name));
return made;
},
hasFeature: function () { return true; },
};



const document = new HTMLDocument(CONTEXT_TOKEN);
(function buildDocument() {
const html = createElementByName('html');
html.appendChild(createElementByName('head'));
html.appendChild(createElementByName('body'));
document.appendChild(html);
})();

Object.defineProperty(document, 'fonts', { get: function () { return deferred('canvas2d').fontFaceSet; }, enumerable: true, configurable: true });

const location = {
get href() { return PAGE_ORIGIN + documentPath; },
set href(value) { warnOnce('navigation is not supported (location.href = ' + value + ')'); },
protocol: 'http:',
host: 'localhost',
hostname: 'localhost',
port: '',
origin: PAGE_ORIGIN,
get pathname() { return documentPath; },
search: '',
hash: '',
assign: function (url) { warnOnce('navigation is not supported (location.assign ' + url + ')'); },
replace: function (url) { warnOnce('navigation is not supported (location.replace ' + url + ')'); },
reload: function () { warnOnce('location.reload is not supported'); },
toString: function () { return this.href; },
};

const history = {
length: 1,
state: null,
pushState: function (state) { this.state = state; },
replaceState: function (state) { this.state = state; },
back: noop,
forward: noop,
go: noop,
};

const screen = {
get width() { return surface.width; },
get height() { return surface.height; },
get availWidth() { return surface.width; },
get availHeight() { return surface.height; },
colorDepth: 24,
pixelDepth: 24,
orientation: {
get type() { return surface.width >= surface.height ? 'landscape-primary' : 'portrait-primary'; },
angle: 0,
addEventListener: noop,
removeEventListener: noop,
lock: function () { return Promise.reject(new Error('NotSupportedError: screen.orientation.lock is not supported')); },
unlock: noop,
},
};




const COMPUTED_DEFAULTS = {
display: 'inline', position: 'static', visibility: 'visible', opacity: '1', boxSizing: 'content-box',
overflow: 'visible', transform: 'none', zIndex: 'auto', pointerEvents: 'auto', touchAction: 'auto',
cursor: 'auto', direction: 'ltr', fontSize: '16px', fontFamily: 'sans-serif', lineHeight: 'normal',
};
for (const side of ['Top', 'Right', 'Bottom', 'Left']) {
COMPUTED_DEFAULTS['margin' + side] = '0px';
COMPUTED_DEFAULTS['padding' + side] = '0px';
COMPUTED_DEFAULTS['border' + side + 'Width'] = '0px';
}

function getComputedStyle(element) {
if (!(element instanceof Element)) throw domTypeError('Window', 'getComputedStyle', notOfType(1, 'Element'));
const style = makeStyle();
Object.assign(style, COMPUTED_DEFAULTS);
if (element.localName === 'div' || element.localName === 'body' || element.localName === 'html') style.display = 'block';
Object.assign(style, declaredStyle(element));
style.width = element.clientWidth + 'px';
style.height = element.clientHeight + 'px';
return style;
}

function matchMedia(query) {
return {
matches: false,
media: String(query),
onchange: null,
addListener: noop,
removeListener: noop,
addEventListener: noop,
removeEventListener: noop,
dispatchEvent: function () { return true; },
};
}

function postMessage(data) {
queueTask(function () {
dispatchEventOn(windowNode, new MessageEvent('message', { data: data, origin: PAGE_ORIGIN, source: global }));
});
}






const activeTouches = new Map();    // pointer \u2192 touch record
const hoverPositions = new Map();   // pointer \u2192 [x, y] while not down
let touchIdentifierCounter = 0;
let lastMouse = [0, 0];



function inputTarget(x, y) {
return canvasAtPoint(x, y) || document.body || document.documentElement || document;
}


function offsetIn(target, x, y) {
if (!(target instanceof Element)) return [x, y];
const box = elementBox(target);
return [x - box.x, y - box.y];
}

function touchObject(record) {
return new Touch({ identifier: record.identifier, target: record.target, clientX: record.x, clientY: record.y });
}

function dispatchTouch(type, changed) {
const all = Array.from(activeTouches.values());
const touches = all.map(touchObject);
const changedTouch = touchObject(changed);
const event = new TouchEvent(type, {
bubbles: true,
cancelable: type !== 'touchcancel',
composed: true,
view: global,
touches: touches,
targetTouches: all.filter(function (r) { return r.target === changed.target; }).map(touchObject),
changedTouches: [changedTouch],
});
dispatchEventOn(changed.target, event);
return event;
}

function dispatchPointer(type, record, buttons, pointerType, primary) {
const event = new PointerEvent(type, {
bubbles: true,
cancelable: true,
composed: true,
view: global,
pointerId: record.pointerId,
pointerType: pointerType,
isPrimary: primary,
clientX: record.x,
clientY: record.y,
screenX: record.x,
screenY: record.y,
offsetX: offsetIn(record.target, record.x, record.y)[0],
offsetY: offsetIn(record.target, record.x, record.y)[1],
button: type === 'pointermove' ? -1 : 0,
buttons: buttons,
pressure: buttons ? 0.5 : 0,
movementX: record.dx || 0,
movementY: record.dy || 0,
});
dispatchEventOn(record.target, event);
return event;
}

function dispatchMouse(type, target, x, y, buttons) {
const event = new MouseEvent(type, {
bubbles: true,
cancelable: true,
composed: true,
view: global,
clientX: x,
clientY: y,
screenX: x,
screenY: y,
offsetX: offsetIn(target, x, y)[0],
offsetY: offsetIn(target, x, y)[1],
movementX: x - lastMouse[0],
movementY: y - lastMouse[1],
button: 0,
buttons: buttons,
detail: type === 'click' || type === 'mousedown' || type === 'mouseup' ? 1 : 0,
});
lastMouse = [x, y];
dispatchEventOn(target, event);
return event;
}

function touchMoved(pointer, x, y) {
const record = activeTouches.get(pointer);
if (!record) {
const previous = hoverPositions.get(pointer);
hoverPositions.set(pointer, [x, y]);
if (pointer === 0 && (!previous || previous[0] !== x || previous[1] !== y)) {
const target = inputTarget(x, y);
const hover = { pointerId: 1, x: x, y: y, target: target, dx: previous ? x - previous[0] : 0, dy: previous ? y - previous[1] : 0 };
dispatchPointer('pointermove', hover, 0, 'mouse', true);
dispatchMouse('mousemove', target, x, y, 0);
}
return;
}
if (record.x === x && record.y === y) return;
record.dx = x - record.x;
record.dy = y - record.y;
record.x = x;
record.y = y;
invokeEach([
function () { dispatchPointer('pointermove', record, 1, 'touch', record.primary); },
function () { dispatchTouch('touchmove', record); },
function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mousemove', record.target, x, y, 1); },
], function (step) { step(); });
}

function touchDown(pointer) {
if (activeTouches.has(pointer)) return;
const at = hoverPositions.get(pointer) || [0, 0];
hoverPositions.delete(pointer);
const identifier = touchIdentifierCounter++;
const record = {
identifier: identifier,
pointerId: identifier + 2,
x: at[0],
y: at[1],
dx: 0,
dy: 0,
target: inputTarget(at[0], at[1]),
primary: pointer === 0,
mouseSuppressed: false,
};
activeTouches.set(pointer, record);
invokeEach([
function () { if (dispatchPointer('pointerdown', record, 1, 'touch', record.primary).defaultPrevented) record.mouseSuppressed = true; },
function () { if (dispatchTouch('touchstart', record).defaultPrevented) record.mouseSuppressed = true; },
function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mousedown', record.target, record.x, record.y, 1); },
], function (step) { step(); });
}

function touchUp(pointer) {
const record = activeTouches.get(pointer);
if (!record) return;
activeTouches.delete(pointer);
hoverPositions.set(pointer, [record.x, record.y]);
invokeEach([
function () { dispatchPointer('pointerup', record, 0, 'touch', record.primary); },
function () { if (dispatchTouch('touchend', record).defaultPrevented) record.mouseSuppressed = true; },
function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('mouseup', record.target, record.x, record.y, 0); },
function () { if (record.primary && !record.mouseSuppressed) dispatchMouse('click', record.target, record.x, record.y, 0); },
], function (step) { step(); });
}






const CONTROLLERS = 4;
const CONTROLLER_FLOATS = 24;
const controllerTable = new Float32Array(CONTROLLERS * CONTROLLER_FLOATS);
const gamepads = [null, null, null, null];
const BUTTON_PRESS_THRESHOLD = 0.1;

class GamepadButton {
constructor() { this.pressed = false; this.touched = false; this.value = 0; }
}

class Gamepad {
constructor(index) {
this.id = 'Vornix controller ' + index + ' (STANDARD GAMEPAD)';
this.index = index;
this.connected = true;
this.mapping = 'standard';
this.timestamp = performanceNow();
this.axes = [0, 0, 0, 0];
this.buttons = [];
for (let i = 0; i < 17; i++) this.buttons.push(new GamepadButton());
this.vibrationActuator = null;
this.hapticActuators = [];
}
}

function readControllers() {
if (typeof rawUtils.getGamepadValues !== 'function') return [];
controllerTable.fill(0);
rawUtils.getGamepadValues(controllerTable);
const changes = [];
for (let c = 0; c < CONTROLLERS; c++) {
const base = c * CONTROLLER_FLOATS;
const connected = controllerTable[base] !== 0;
let pad = gamepads[c];
if (!connected) {
if (pad) { pad.connected = false; gamepads[c] = null; changes.push(['gamepaddisconnected', pad]); }
continue;
}
if (!pad) { pad = new Gamepad(c); gamepads[c] = pad; changes.push(['gamepadconnected', pad]); }
let changed = false;
for (let b = 0; b < 17; b++) {
let value = controllerTable[base + 1 + b];
if (b === 6) value = Math.max(value, controllerTable[base + 22]);
if (b === 7) value = Math.max(value, controllerTable[base + 23]);
const button = pad.buttons[b];
if (button.value !== value) {
changed = true;
button.value = value;
button.pressed = value > BUTTON_PRESS_THRESHOLD;
button.touched = button.pressed;
}
}
for (let a = 0; a < 4; a++) {
const value = controllerTable[base + 18 + a];
if (pad.axes[a] !== value) { pad.axes[a] = value; changed = true; }
}
if (changed) pad.timestamp = performanceNow();
}
return changes;
}

function dispatchControllerChanges(changes) {
invokeEach(changes, function (change) {
dispatchEventOn(windowNode, new GamepadEvent(change[0], { gamepad: change[1] }));
});
}

const navigator = {
userAgent: 'Mozilla/5.0 (Linux; Android) AppleWebKit/537.36 (KHTML, like Gecko) Mobile vornix/1.0',
appName: 'Netscape',
appVersion: '5.0 (Linux; Android) vornix/1.0',
appCodeName: 'Mozilla',
product: 'Gecko',
vendor: '',
platform: 'Linux',
language: 'en-US',
languages: ['en-US', 'en'],
get onLine() { return networkOnline(); },
cookieEnabled: false,
hardwareConcurrency: 1,
maxTouchPoints: 5,
pdfViewerEnabled: false,
webdriver: false,
doNotTrack: null,
getGamepads: function () {
readControllers();
return gamepads.slice();
},
vibrate: function (pattern) {
const text = Array.isArray(pattern) ? pattern.map(function (v) { return Number(v) >>> 0; }).join(',') : String(Number(pattern) >>> 0);
if (typeof rawApp.vibrate === 'function') rawApp.vibrate(text);
return true;
},
sendBeacon: function (url, data) { return deferred('web').sendBeacon(url, data); },
javaEnabled: function () { return false; },
};









function isModuleScript(element) {
return element.type.trim().toLowerCase() === 'module';
}

function isImportMap(element) {
return element.type.trim().toLowerCase() === 'importmap';
}


const parsedModuleScripts = [];
let moduleScriptStarted = false;




function readImportMap(text, baseURL) {
if (moduleScriptStarted) {
reportConsoleError('An import map is added after module script load was triggered.');
return;
}
let parsed;
try {
parsed = JSON.parse(text);
} catch (e) {
reportConsoleError('Failed to parse import map: ' + e.message);
return;
}
if (parsed === null || typeof parsed !== 'object' || Array.isArray(parsed)) {
reportConsoleError('Failed to parse import map: the top-level value needs to be a JSON object.');
return;
}
const normalise = function (imports, into) {
if (imports === null || typeof imports !== 'object') return;
for (const specifier of Object.keys(imports)) {
const key = specifierAsURL(specifier, baseURL) || specifier;
if (Object.prototype.hasOwnProperty.call(into, key)) continue;
const target = imports[specifier];
const url = typeof target === 'string' ? specifierAsURL(target, baseURL) : null;
if (url === null) reportConsoleError('Ignored an import map value of "' + specifier + '": invalid URL.');
into[key] = url;
}
};
normalise(parsed.imports, importMap.imports);
if (parsed.scopes !== null && typeof parsed.scopes === 'object') {
for (const prefix of Object.keys(parsed.scopes)) {
const scopeURL = joinURL(prefix, baseURL);
if (!importMap.scopes[scopeURL]) importMap.scopes[scopeURL] = Object.create(null);
normalise(parsed.scopes[prefix], importMap.scopes[scopeURL]);
}
}
}

function reportConsoleError(text) {
rawLog('vornix.js: ' + text);
}

function documentURL() {
return PAGE_ORIGIN + documentPath;
}


function parsedModuleScript(element, text, line) {
parsedModuleScripts.push({ element: element, text: text, line: line });
}

function runParsedModuleScripts() {
const scripts = parsedModuleScripts.splice(0, parsedModuleScripts.length);
for (const script of scripts) runModuleScript(script.element, script.text, script.line);
}


function connectedModuleScript(element) {
const src = element.getAttribute('src');
if (src === null && element.textContent === '') return;
element._script.started = true;
queueTask(function () { runModuleScript(element, src === null ? element.textContent : null, 0); });
}

function runModuleScript(element, inlineText, line) {
moduleScriptStarted = true;
element._script.started = true;
if (typeof rawUtils.importModule !== 'function') {
warnOnce("module scripts are not run: this library has no module interface (_utils.importModule)");
return;
}
const src = element.getAttribute('src');
let promise;
if (src !== null) {
const url = resolveURL(src);
const asset = url === null ? null : assetNameOf(url);
if (asset === null) {
moduleScriptFailedToLoad(element, "the module script '" + src + "' is not one of the game's files");
return;
}
promise = rawUtils.importModule(asset, url);
} else {
promise = rawUtils.importModule(documentPath.slice(1), documentURL(), '\n'.repeat(line) + inlineText);
}
if (promise === null || typeof promise !== 'object' || typeof promise.then !== 'function') return;
promise.then(function () {
if (src !== null) element.dispatchEvent(new Event('load'));
}, function (error) {
if (error instanceof TypeError && /^Failed to load module script: /.test(error.message)) {
moduleScriptFailedToLoad(element, error.message.replace(/^Failed to load module script: /, ''));
return;
}
reportModuleError(error);
if (src !== null) element.dispatchEvent(new Event('load'));
});
}

function moduleScriptFailedToLoad(element, why) {
reportConsoleError('Failed to load module script: ' + why);
element.dispatchEvent(new Event('error'));
}





function reportModuleError(error) {
let where = errorLocation(error);



if (where.filename === '' || /(^|\/)vornix(-[\w-]+)?\.js$/.test(where.filename)) {
const place = typeof rawUtils.errorPlace === 'function' ? rawUtils.errorPlace(error) : undefined;
if (Array.isArray(place)) where = { filename: place[0], lineno: place[1], colno: place[2] };
}
if (exceptionHandledByPage(error, where)) return;
if (typeof rawUtils.reportError === 'function') rawUtils.reportError(error, where.filename, where.lineno);
}










function loadPage(name, html) {
setDocumentPath('/' + name);
pageScripts.ran = 0;
pageScripts.skipped = [];
deferred('html').buildMarkup(html, document, { document: document, page: true });
runParsedModuleScripts();
if (pageScripts.ran === 0 && pageScripts.skipped.length > 0) reportNoScriptRan(name);
}




const pageScripts = { ran: 0, skipped: [] };

function reportNoScriptRan(name) {
const which = pageScripts.skipped.map(function (s) { return "'" + s.src + "' (" + s.why + ')'; }).join(', ');
const message = 'none of the scripts of the page ran: ' + which;
rawLog('vornix.js: ' + name + ': ' + message);
if (typeof rawUtils.execScript === 'function') rawUtils.execScript('throw new Error(' + JSON.stringify(message) + ');', name);
}




function pageScriptMet(element, body, line) {
if (isImportMap(element)) { readImportMap(body, documentURL()); return; }
if (isModuleScript(element)) { pageScripts.ran++; parsedModuleScript(element, body, line); return; }

if (!element._isClassicScript() || element.hasAttribute('nomodule')) return;
element._script.started = true;
const src = element.getAttribute('src');
if (src !== null) {
const { text, name: asset } = classicScriptSource(src);
if (text === null) {
pageScripts.skipped.push({ src: src, why: 'it holds a NUL byte' });
element.dispatchEvent(new Event('error'));
} else if (text === '') {
rawLog("vornix.js: no script '" + src + "'");
pageScripts.skipped.push({ src: src, why: asset === null ? 'not an asset of the game' : 'missing or empty' });
element.dispatchEvent(new Event('error'));
} else {
pageScripts.ran++;
runScriptElement(element, text, asset);
element.dispatchEvent(new Event('load'));
}
} else {

pageScripts.ran++;
runScriptElement(element, '\n'.repeat(line) + body, documentPath.slice(1));
}

deferred('html').runWrittenScripts();
}






class PromiseRejectionEvent extends Event {
constructor(type, init) {
super(type, init);
if (!init || !('promise' in init)) throw domTypeError('PromiseRejectionEvent', null, "required member promise is undefined.");
this.promise = init.promise;
this.reason = init.reason;
}
}






function invokeEach(items, invoke, start) {
let i = start || 0;
let finished = false;
try {
for (; i < items.length; i++) {
if (!pageListensForErrors()) { invoke(items[i]); continue; }
try {
invoke(items[i]);
} catch (e) {
if (!exceptionHandledByPage(e)) throw e;
}
}
finished = true;
} finally {
if (!finished) invokeEach(items, invoke, i + 1);
}
}

const errorsShownToPage = new WeakSet();

function pageListensForErrors() {
if (typeof global.onerror === 'function') return true;
const listeners = windowNode._listeners.get('error');
return !!(listeners && listeners.length);
}


function errorLocation(error) {
const stack = error !== null && typeof error === 'object' ? String(error.stack || '') : '';
const frame = /(?:\(|at )([^\s()]+):(\d+):(\d+)\)?/.exec(stack.split('\n').slice(1).join('\n'));
return frame ? { filename: frame[1], lineno: +frame[2], colno: +frame[3] } : { filename: '', lineno: 0, colno: 0 };
}





function exceptionHandledByPage(exception, place) {

if (exception instanceof UncaughtInPromise) return false;
const isObject = exception !== null && (typeof exception === 'object' || typeof exception === 'function');
if (isObject) {
if (errorsShownToPage.has(exception)) return false;
errorsShownToPage.add(exception);
}
const where = place || errorLocation(exception);
const message = 'Uncaught ' + (exception instanceof Error ? exception.name + ': ' + exception.message : String(exception));
let handled = false;
const handler = global.onerror;
if (typeof handler === 'function') {
try { handled = handler.call(global, message, where.filename, where.lineno, where.colno, exception) === true; } catch (e) { /* shown nowhere, as its own *%/ }
}
const event = new ErrorEvent('error', { message: message, filename: where.filename, lineno: where.lineno, colno: where.colno, error: exception, cancelable: true });

global.onerror = null;
try {
dispatchEventOn(windowNode, event);
} catch (e) {

} finally {
if (global.onerror === null) global.onerror = handler;
}
return handled || event.defaultPrevented;
}





function dispatchUnhandledRejections(rejections) {
if (!rejections.length) return;
invokeEach(rejections, function (pair) {
const event = new PromiseRejectionEvent('unhandledrejection', { promise: pair[0], reason: pair[1], cancelable: true });
dispatchEventOn(windowNode, event);
if (event.defaultPrevented) return;
throw new UncaughtInPromise(pair[1], pair[2]);
});
}





class UncaughtInPromise {
constructor(reason, rejectedAt) {
let text;
try { text = reason instanceof Error ? reason.name + ': ' + reason.message : String(reason); } catch (e) { text = '(a reason without a string form)'; }
this.text = 'Uncaught (in promise) ' + text;
let frames = '';
if (reason instanceof Error) {
const stack = String(reason.stack || '');
const at = stack.search(/\n\s+at /);
frames = at >= 0 ? stack.slice(at) : '';
} else if (typeof rejectedAt === 'string' && rejectedAt) {
frames = '\n' + rejectedAt;
}
this.stack = this.text + frames;
}
toString() { return this.text; }
}






let hostOnline = null;

function networkOnline() {
if (hostOnline === null) hostOnline = typeof rawUtils.netOnline === 'function' && rawUtils.netOnline() === true;
return hostOnline;
}

function setHostOnline(online) {
const before = networkOnline();
hostOnline = online;
if (before !== online) dispatchEventOn(windowNode, new Event(online ? 'online' : 'offline'));
}




function takeNetworkEvents() {
if (typeof rawUtils.netPoll !== 'function') return;
const batch = rawUtils.netPoll();
if (batch instanceof ArrayBuffer) deferred('web').deliverNetworkEvents(batch);
}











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

beforeManyProperties(HTMLElement.prototype);
beforeManyProperties(Document.prototype);
for (const type of WINDOW_HANDLERS) {
if (!('on' + type in HTMLElement.prototype)) HTMLElement.prototype['on' + type] = null;
if (!('on' + type in Document.prototype)) Document.prototype['on' + type] = null;
}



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


function pageFrame(now, resized) {
tellOfKeyHandlers([global, document, document.body]);
const controllerChanges = readControllers();
invokeEach([
function () { if (deferredCompiled('audio')) deferred('audio').audioFrame(now); },
function () { dispatchUnhandledRejections(takeRejections()); },
function () { if (resized) dispatchEventOn(windowNode, new UIEvent('resize')); },
function () { if (resized && deferredCompiled('platform')) deferred('platform').dispatchViewportResize(new UIEvent('resize')); },
function () { dispatchControllerChanges(controllerChanges); },


function () { runTimers(now); },

takeNetworkEvents,
runTasks,
function () { runAnimationFrames(now); },
deliverResizeObservations,
function () { deliverIntersections(now); },
function () { if (canvasesWithContexts.size) deferred('canvas').compositeCanvases(); },
], function (step) { step(); });
}
function evaluateInside() { return eval(arguments[0]); }
({ failedTo: failedTo, domTypeError: domTypeError, notOfType: notOfType, argumentsRequired: argumentsRequired,
  inspect: inspect, formatConsoleArguments: formatConsoleArguments, consoleState: consoleState,
  consoleWrite: consoleWrite, pageConsole: pageConsole, warnedOnce: warnedOnce, warnOnce: warnOnce,
  noteOnce: noteOnce, STORAGE_INDEX_KEY: STORAGE_INDEX_KEY, requireArguments: requireArguments,
  storageBackends: storageBackends, Storage: Storage, INDEX_SEGMENT: INDEX_SEGMENT,
  indexSegmentKey: indexSegmentKey, isIndexKey: isIndexKey, DEFAULT_STORAGE_QUOTA: DEFAULT_STORAGE_QUOTA,
  storageQuota: storageQuota, itemBytes: itemBytes, quotaExceeded: quotaExceeded,
  nativeStorageBackend: nativeStorageBackend, memoryStorageBackend: memoryStorageBackend,
  storageWithNamedProperties: storageWithNamedProperties, DOM_EXCEPTION_CODES: DOM_EXCEPTION_CODES,
  DOMException: DOMException, Event: Event, CustomEvent: CustomEvent, UIEvent: UIEvent,
  MouseEvent: MouseEvent, WheelEvent: WheelEvent, PointerEvent: PointerEvent, Touch: Touch,
  touchList: touchList, TouchEvent: TouchEvent, KeyboardEvent: KeyboardEvent, FocusEvent: FocusEvent,
  MessageEvent: MessageEvent, ErrorEvent: ErrorEvent, ProgressEvent: ProgressEvent,
  GamepadEvent: GamepadEvent, WebGLContextEvent: WebGLContextEvent, listenerOptions: listenerOptions,
  KEY_EVENTS: KEY_EVENTS, toldOfKeys: toldOfKeys, tellOfKeys: tellOfKeys,
  tellOfKeyHandlers: tellOfKeyHandlers, EventTarget: EventTarget, asWindow: asWindow,
  dispatchEventOn: dispatchEventOn, makeStyle: makeStyle, cssName: cssName,
  illegalConstructor: illegalConstructor, Node: Node, NODE_TYPES: NODE_TYPES, HTML_NAMESPACE: HTML_NAMESPACE,
  CharacterData: CharacterData, Text: Text, Comment: Comment, classList: classList, Element: Element,
  HTMLElement: HTMLElement, nodeOfArguments: nodeOfArguments, PARENT_NODE_MEMBERS: PARENT_NODE_MEMBERS,
  CHILD_NODE_MEMBERS: CHILD_NODE_MEMBERS, addMembers: addMembers, DocumentFragment: DocumentFragment,
  RAW_TEXT_ELEMENTS: RAW_TEXT_ELEMENTS, rect: rect, resizeObservers: resizeObservers,
  resizeEntry: resizeEntry, ResizeObserver: ResizeObserver,
  deliverResizeObservations: deliverResizeObservations, mutationObservers: mutationObservers,
  mutationDeliveryQueued: mutationDeliveryQueued, MUTATION_OPTIONS: MUTATION_OPTIONS,
  mutationRecord: mutationRecord, queueMutation: queueMutation, deliverMutations: deliverMutations,
  MutationObserver: MutationObserver, intersectionObservers: intersectionObservers,
  IntersectionObserver: IntersectionObserver, deliverIntersections: deliverIntersections,
  descendants: descendants, tagMatcher: tagMatcher, classMatcher: classMatcher,
  parseSelectorList: parseSelectorList, compoundMatcher: compoundMatcher, matchesChain: matchesChain,
  querySelectorAll: querySelectorAll, splitCssTopLevel: splitCssTopLevel, BOX_SIDES: BOX_SIDES,
  sideValues: sideValues, isCssImage: isCssImage, backgroundLonghands: backgroundLonghands,
  longhandDeclarations: longhandDeclarations, selectorSpecificity: selectorSpecificity,
  parseStyleSheet: parseStyleSheet, parsedStyleSheets: parsedStyleSheets,
  documentStyleRules: documentStyleRules, ruleMatches: ruleMatches, declaredStyle: declaredStyle,
  cssLength: cssLength, viewportBox: viewportBox, positionOf: positionOf, translationOf: translationOf,
  elementBox: elementBox, shownCanvases: shownCanvases, canvasAtPoint: canvasAtPoint,
  pageBackground: pageBackground, cssAngleOf: cssAngleOf, gradientStops: gradientStops, addStops: addStops,
  SIDE_ANGLES: SIDE_ANGLES, paintLinearGradient: paintLinearGradient,
  paintRadialGradient: paintRadialGradient, backgroundOffsets: backgroundOffsets,
  backgroundImages: backgroundImages, paintImageLayer: paintImageLayer,
  paintBackgroundImage: paintBackgroundImage, taskQueue: taskQueue, queueTask: queueTask, runTasks: runTasks,
  timers: timers, timerHeap: timerHeap, clearedInHeap: clearedInHeap, timerIdCounter: timerIdCounter,
  timerOrderCounter: timerOrderCounter, timerBefore: timerBefore, heapPush: heapPush, heapPop: heapPop,
  isLive: isLive, dropClearedTimers: dropClearedTimers, timerCallback: timerCallback, addTimer: addTimer,
  setTimeout: setTimeout, setInterval: setInterval, clearTimeout: clearTimeout, clearInterval: clearInterval,
  runTimers: runTimers, animationCallbacks: animationCallbacks,
  runningAnimationCallbacks: runningAnimationCallbacks, animationIdCounter: animationIdCounter,
  requestAnimationFrame: requestAnimationFrame, cancelAnimationFrame: cancelAnimationFrame,
  runAnimationFrames: runAnimationFrames, idleIdCounter: idleIdCounter, idleTimers: idleTimers,
  requestIdleCallback: requestIdleCallback, cancelIdleCallback: cancelIdleCallback,
  queueMicrotask: queueMicrotask, performance: performance, CONTEXT_TOKEN: CONTEXT_TOKEN,
  CONTEXT_FACTORIES: CONTEXT_FACTORIES, canvasesWithContexts: canvasesWithContexts,
  droppedCanvases: droppedCanvases, liveCanvasesWithContexts: liveCanvasesWithContexts,
  webglContextOnFirstUse: webglContextOnFirstUse, webgl2ContextOnFirstUse: webgl2ContextOnFirstUse,
  isWebGLFactory: isWebGLFactory, initCanvas: initCanvas, canvasResized: canvasResized,
  canvasContext: canvasContext, canvasPNG: canvasPNG, HTMLCanvasElement: HTMLCanvasElement,
  OFFSCREEN_CONTEXT_TYPES: OFFSCREEN_CONTEXT_TYPES, offscreenSize: offscreenSize,
  OffscreenCanvas: OffscreenCanvas, isCanvas: isCanvas, HTMLImageElement: HTMLImageElement, Image: Image,
  loadImageResource: loadImageResource, looksLikeSVG: looksLikeSVG, decodeImageBytes: decodeImageBytes,
  FORMAT_PROBE_BYTES: FORMAT_PROBE_BYTES, readBackObjects: readBackObjects, imagePixels: imagePixels,
  ImageBitmap: ImageBitmap, bitmapImageOf: bitmapImageOf, createImageBitmap: createImageBitmap,
  HTMLScriptElement: HTMLScriptElement, classicScriptSource: classicScriptSource,
  BODY_WINDOW_HANDLERS: BODY_WINDOW_HANDLERS, HTMLBodyElement: HTMLBodyElement,
  runScriptElement: runScriptElement, connectedSubtree: connectedSubtree, sourceCandidates: sourceCandidates,
  AUDIO_PLAY: AUDIO_PLAY, audioChannelCounter: audioChannelCounter, audioCommand: audioCommand,
  soundEngine: soundEngine, MediaError: MediaError, fire: fire, fireLater: fireLater,
  HTMLMediaElement: HTMLMediaElement, HTMLAudioElement: HTMLAudioElement, HTMLVideoElement: HTMLVideoElement,
  Audio: Audio, AUDIO_STOP: AUDIO_STOP, AUDIO_PAUSE: AUDIO_PAUSE, AUDIO_RESUME: AUDIO_RESUME,
  AUDIO_PRELOAD: AUDIO_PRELOAD, AUDIO_VOLUME: AUDIO_VOLUME, HTMLInputElement: HTMLInputElement,
  INPUT_TYPES: INPUT_TYPES, HTMLTextAreaElement: HTMLTextAreaElement, HTMLOptionElement: HTMLOptionElement,
  HTMLSelectElement: HTMLSelectElement, HTMLButtonElement: HTMLButtonElement,
  HTMLAnchorElement: HTMLAnchorElement, PLAIN_ELEMENT_INTERFACES: PLAIN_ELEMENT_INTERFACES,
  HTML_ELEMENT_TAGS: HTML_ELEMENT_TAGS, elementInterfaces: elementInterfaces,
  elementClassOfTag: elementClassOfTag, HTMLUnknownElement: HTMLUnknownElement,
  plainElementOfTag: plainElementOfTag, createElementByName: createElementByName, windowNode: windowNode,
  Document: Document, documentBaseURI: documentBaseURI, HTMLDocument: HTMLDocument,
  makeHTMLDocument: makeHTMLDocument, domImplementation: domImplementation, document: document,
  location: location, history: history, screen: screen, COMPUTED_DEFAULTS: COMPUTED_DEFAULTS,
  getComputedStyle: getComputedStyle, matchMedia: matchMedia, postMessage: postMessage,
  activeTouches: activeTouches, hoverPositions: hoverPositions,
  touchIdentifierCounter: touchIdentifierCounter, lastMouse: lastMouse, inputTarget: inputTarget,
  offsetIn: offsetIn, touchObject: touchObject, dispatchTouch: dispatchTouch,
  dispatchPointer: dispatchPointer, dispatchMouse: dispatchMouse, touchMoved: touchMoved,
  touchDown: touchDown, touchUp: touchUp, CONTROLLERS: CONTROLLERS, CONTROLLER_FLOATS: CONTROLLER_FLOATS,
  controllerTable: controllerTable, gamepads: gamepads, BUTTON_PRESS_THRESHOLD: BUTTON_PRESS_THRESHOLD,
  GamepadButton: GamepadButton, Gamepad: Gamepad, readControllers: readControllers,
  dispatchControllerChanges: dispatchControllerChanges, navigator: navigator, isModuleScript: isModuleScript,
  isImportMap: isImportMap, parsedModuleScripts: parsedModuleScripts,
  moduleScriptStarted: moduleScriptStarted, readImportMap: readImportMap,
  reportConsoleError: reportConsoleError, documentURL: documentURL, parsedModuleScript: parsedModuleScript,
  runParsedModuleScripts: runParsedModuleScripts, connectedModuleScript: connectedModuleScript,
  runModuleScript: runModuleScript, moduleScriptFailedToLoad: moduleScriptFailedToLoad,
  reportModuleError: reportModuleError, loadPage: loadPage, pageScripts: pageScripts,
  reportNoScriptRan: reportNoScriptRan, pageScriptMet: pageScriptMet,
  PromiseRejectionEvent: PromiseRejectionEvent, invokeEach: invokeEach, errorsShownToPage: errorsShownToPage,
  pageListensForErrors: pageListensForErrors, errorLocation: errorLocation,
  exceptionHandledByPage: exceptionHandledByPage, dispatchUnhandledRejections: dispatchUnhandledRejections,
  UncaughtInPromise: UncaughtInPromise, hostOnline: hostOnline, networkOnline: networkOnline,
  setHostOnline: setHostOnline, takeNetworkEvents: takeNetworkEvents, Window: Window,
  windowGlobals: windowGlobals, finishLoading: finishLoading, pageFrame: pageFrame,
  evaluateInside: evaluateInside, });
//# sourceURL=vornix-page.js
*/};

// The deferred group 'html' ((bundle htmlparser2), dom/markup.js): compiled on first use by
// deferred('html').
DEFERRED_TEXT.html = function () {/*
const htmlparser2 = (()=>{var O=Object.defineProperty;var dt=Object.getOwnPropertyDescriptor;var Rt=Object.getOwnPropertyNames;var mt=Object.prototype.hasOwnProperty;var xt=(e,t,i)=>t in e?O(e,t,{enumerable:true,configurable:true,writable:true,value:i}):e[t]=i;var bt=(e,t)=>{for(var i in t)O(e,i,{get:t[i],enumerable:true})};var gt=(e,t,i,a)=>{if(t&&typeof t==="object"||typeof t==="function"){for(let r of Rt(t))if(!mt.call(e,r)&&r!==i)O(e,r,{get:()=>t[r],enumerable:!(a=dt(t,r))||a.enumerable})}return e};var wt=e=>gt(O({},"__esModule",{value:true}),e);var h=(e,t,i)=>xt(e,typeof t!=="symbol"?t+"":t,i);var yt={};bt(yt,{Parser:()=>G});var vt=[8364,0,8218,402,8222,8230,8224,8225,710,8240,352,8249,338,0,381,0,0,8216,8217,8220,8221,8226,8211,8212,732,8482,353,8250,339,0,382,376];function et(e){return e===0||e>=55296&&e<=57343||e>1114111}function it(e){if(et(e)){return 65533}if(e>=128&&e<=159){return vt[e-128]||e}return e}function st(e){return et(e)?65533:e}var N=(()=>{const e=new Uint8Array(127);let t=0;for(let i=33;i<=126;i++){if(i!==34&&i!==36&&i!==92){e[i]=t++}}return e})();function at(e,t,i,a,r,f){const c=91;const l=e.length;const d=f*(c-1);let u=0;const p=()=>{const x=N[e.charCodeAt(u++)];return x<f?x:x*c-d+N[e.charCodeAt(u++)]};const B=i-a;const D=i+r;const m=new Int32Array(D);m.fill(-1,a,f);m.fill(-1,f+B,D);const T=new Int32Array(D);const A=new Int32Array(D);function j(x,I){let g=0;let S=I;const k=I+x;while(S<k){const y=N[e.charCodeAt(u++)];if(y<89){g+=y;m[S++]=g}else if(y===89){let L=N[e.charCodeAt(u++)]+2;while(L--)m[S++]=++g}else{const L=N[e.charCodeAt(u++)];g+=89+(L<90?L*c+N[e.charCodeAt(u++)]:N[e.charCodeAt(u++)]*8281+N[e.charCodeAt(u++)]*c+N[e.charCodeAt(u++)]);m[S++]=g}}}j(a,0);j(B,f);const C=new Int32Array(r*2);let W=0;let Z=0;function Q(x,I){for(let g=0;g<x;g++){const S=I+g;const k=p();const y=p();C[Z*2]=k;C[Z*2+1]=y;Z+=1;T[S]=W;const L=(m[k]<0?A[k]:1)+(m[y]<0?A[y]:1);A[S]=L;W+=L}}Q(r-f+a,f+B);Q(f-a,a);const Y=new Uint16Array(W);let $=0;for(let x=0;x<Z;x++){for(let I=0;I<2;I++){const g=C[x*2+I];const S=m[g];if(S<0){let k=T[g];const y=k+A[g];while(k<y)Y[$++]=Y[k++]}else{Y[$++]=S}}}const P=new Uint16Array(t);let tt=0;while(u<l){let x=N[e.charCodeAt(u++)];if(x>=f){x=x*c-d+N[e.charCodeAt(u++)]}const I=m[x];if(I<0){let g=T[x];const S=g+A[x];while(g<S)P[tt++]=Y[g++]}else{P[tt++]=I}}return P}var F=at("!}.&u%}'&}*'~!6*)%&,~!J~!J~%L~y<~!R,~~%Lu~~#GD~~#|)1#%}^%}2%+#.##%##%}&%##%'#%##&%#%#'%#&#%#&#'#%%#&#%##%#)%''%&%#%#'%#%%#%%}%%%#%#&(23#%%#&-%0%('1#(##%#'##+%'*.:1}#%#6-+(%'%%#%%%}#L'2351&('%}&/N'(0(/*-%(%%}#'+&T%7.2}#&%&#%#36/5##%&%%#&#%%#))2%%##%&&'0~!#*+&'%1~!%).'3q?&%'1~!.##%6(~!+%%%(Gw'rT~!E#<nA%#jZ~!H%(~!42##~!*31&~!G%U~#)5~#`3~!J~!Z~%]~%Y~%C~!q~!u~#kz~%#~!6'~!D~!U~!?~#T~!c%~!G#'~%7|~!G~!J~!G&~#pb~(Df}#%}*&}#%##%##%##&#-}&'#'&%#.++}%mI,#,@&(}*%}*'%&##&#%##%}&0}#.},U},%}+%}&%}#%##&}B%(}(%}+%)})%##%#&}&%##%&}<%}>%#%&}*%}(%}9%}/%})%}*%}*%}?&}&%}3%}&*#%})%#%#)}#&#-#+*%E%%'%'#%}#*V##&##I}#&&##%&%#&&Qf%%))w/0+&%#(#.%-''''++++7}>%4'',##1,#%#&%##&#'##&#*#9)%&%}#*}%,#+P(%A&%#'&##wSD',9E00#y#@}(+}&%&>~!#~!X}#*}(&&}(&}(,%}%&#+&}#&}I%#%}%)#(},'%#*}4%%#%}(''}#/##(##),%-##%%)#&}(.}&%#&}%%}*&#%},&&}&%}#%*'#%})%}D&}&%}-&}6&#&}-,%}#%})-(~+`~,=?~I9'9%~!,#%})%})%}@%}?%}(~!?~#<~#pP~#BG~#=1#%K+~#?#~%;)~#A~#mF1~#A'~'X%'~#lR~#N~'N~#r~#m#-~#i'?%#'%~#B%##%,%#~#_%#0%~#]732~,w~2+#:&#%&'0%&>%}#>##F+)#%&&#(+_}4&}-%}(&}@&}O7Fdf0@+/v4}&WU##&/0#&'('B#%}.%}'+#%}#%%&#&%#%##+#&#)#6#'#.},%}c%},%#%##%&#&%#&~#>'*-.%##%##%}#%%}%'~#)D1}#%*&~#_%%'(~#S2%'.}#~#=##*'*-%}&'%'##&&~'E%.#&~#M4}%%##&'%#~#O1##%&#'+~#<B%##%%'%+~#;#@%}#&%#&&%#(~#H1}'%'##&&~#?A}&'~#D#%32}'&&&&~#[}'(#%}'~#;C})&}%%#%~#=&%,3}%'(#%%~#^'#&&)#%'~#Y%-~#d-%'~#^%%&#&&&}#~#b~2t*&'~&(~&@~0%~e~3}%*''0})&}+~!9##-}#%-hD*)1fC#%/&/fB#40~!+#)*4~!+~!K'&:~!/*7~!.#~!H~!L':~%x&~!H#~!*~%1~!I#~!+A~#p'~!F~~#-#~,,(~.Z~!V~%;'B'mq-W~!N~%I%#&&#&}#%},%%}'%}+X#%}#&}(%}'%}<%}#%}%%'}'%}:~![)9@~%>~#UA%-%##&~!C%~!-.9:~!1~!-^2/:a~!y,D*J#-5)/4~%23,~#G~!L1~!0X3`~!2+~!!0-~&E~!W~!o,>Y&]~%cZx_&~#O*9#A#'#+I'%#)~!0B*-5A+-((F&*M#)(-7-5+'-3a5Vi~!Y~!?+[)%3),ERHm~!+:D,VG.+)?fB%%*(%)'(#&80%1'8`K8?`+'Z#&O&'H5#*9)A%%5&3))0%39+.*7#()&&*=4@**L)<'_&*+..;(#*+)./&0#3)%')-8(4ixD(&.}%,('aI:,)%,k2231T)I'#/-W7,/'Q#.'Y24+h')37</31&83##&0#),H(?'&?/1##%#&&#%''-%&&&#(&''&#.-'%#%%(,')*'&#&#'##%(%(#%('#&##%%%%('%#%#%%#%#&%##h>w+v<ayvyvcg.uuhKr}g/v|g>u9i[~>g5uI~=RvdwEg;v/g;uk!!TTSx]@RT!U!#!@VBRUU!'UTe-d0c`e&gSdicedFcrdTaqb.kYcAohdYd@a3e+d}dMdtd.aJ#bqcK`dle/e.e'dwdPdodddjbEb}ogd^ofdpduc6j?l%d{drdqc)d7bacOdQ%T#Y)X.sR[yH>6Vyv3[xwLu>vo'!*.[yBacahoj>6Rew3[xqdZa#!a&#^(X-[yG>6Vyu3[xvg3sEr|g.u/Ri9db0T#^(Xa)!-[y;>6Vylg4wKs{JwNZt3@3r=c4Z([xlg;wKt!cpq's@v7A'*a(a+!-a#[y<3Dt?3Dt'>6Vym3[xmg9rxsNJwLZt4~?r?db1T#`-!(Xa,!0[yS>6Vz%NuQs.g4wKtnJwNZtS@3r>c4Z([y%g;wKtrdga8!a(!#&T*Y-Xa#!a0<or[yc3Dtq>6Vz43[y3JwNZtf@3s!Ju}!%Dti:pm3c_%X#tjB5pkd6q!r]u?voC'*-a.a2!0a&a+[yI3DtI3Ds~3DtH>6Vyw3[xx;:s#~<5pKJwNZtE@3r~d`a)!a2T#a.(!+U.X1[yT3Dt`3Dtv>6Vz&3[y&g9rxwzcxstPu.<rAJwLZtT~?r@dZa%!a.&^*Za(/Reu[ya>6Vz23[y1g3sEr}wkg{NuQRg{ci(U#5@b`~,cg#U(2WnH5wugcRh7dX#T(Y,a'Ta!!a,[yZ<]mj>6Vz,3[y+Pv#5ReZKu+=,%!H}7ABwkaS?Rh:BcW(X#<]mrj:ubv/ARekdg%!(!a.*Ta(Y.X1!#sP>Rl*Dt6[y>>6Vyo3Wf*jOvuumvuRgRJuq*!:9<B@bX~3jVv&v@s@5Re[d/rQt{uAvo&a&a*)a2!,0Wf!3Dt0=Bs'>6Re}3[xy~<5s%JwJZt1~Gs)c;&!#2sJkNuXvzq7rxu,Re8dka4!a8(aEZ+a@Y.X1Xa)[yd=Bs(3DtP>6Vz53[y4cX#X&Re:avRe9~<5s&JwJZtQ~Gs*i^rzvdRg+Jv{%!2sbB@bX}kdga,!Za?&^*T1/!a'Dt+[y6>6Vyf3Wf%g/u;s4hGu6?Rh-JvZ,!c%#&RoX54Rivj7uyvf8RgTKvZB%*!2sGh<vu5Rgq<=C::9bb~#dZ#T&Ta6Y.X*Dt>[y93Wf)coZ(T,6VyifluvRgC@95@B@bX~/hFu34cC#T,k/unq8w8Q5RkUklwQuzunq8w8Q5Rk8d/rJu?v8w9)-&!a0a;a&aIWejg3sEr/h1s<DtDJvyZqY5aws3Jvy!&Wei~Hr1:au5@Bag>23E~5c:Z&bX};kKv?w&unuVu5Rjc;>bs)#~@:Rh.=ay<a]C;b`}Vd6s/t{uAvoaxa()!a,a7%-a#a2Dt,[yF2Wo[>6Vyt3[xuNuPRi&NuPwpi#RoWh?vf8Ri%Jv]!%Ri:KvxD!.'2WeAjZu`q9rxu,Re7woeAg-unLq(qA_/*2Wg_g3u5q^9:4E}/jTrxrzv=Wkkd~0UX#^^Xa-a1a5T&a=U1a'*aEa]!a*aPaA-adok[y54Rn>;:p3~Dp5g9rpsFNvZqjg3uJp4~<5p0Pw;5qlJwNZt*@3p1Pw:5p/Ou!5p2JvG'!6Vye=<qnJvh_[xhg3v,Rh3kOwOw-sDuev/Re^dha[a%!%!a+#Ta7)-5TaCaO!aka!a)sf[yb2>Rl!9ARiq5E}Qg=ucRkBE|oJrJ_@Wk~@Wk{JrJ_@Wk|@WkyJrJ_@Wk}@WkzJvO_[y2g-vMRmiKuYC!)&>Ri;>Ri<@3RkNc](X#@9Rk=g5vuRmhKvDB!+'=]meg3u4Rmgd)#Y'Vz3CARmfd`a+!%T'!+#Ta1Ta6TaM-sTDt9[yA9sYd'%Y#s[[xpj:ueunaXRgEjRq,v-vuqdd2'`#6Rev<32@5>:2<E}5xIo9a*X#Y(;5RePJvD_g>vyRgNj8w)v8<wggs:RgXiZt|vjx,hSq3ah!-(~@:Ro/Ou!5RhWj^v(pyw8unRhUdx-UY#^Ua.a3a70!)%UX1TaDa)'omRiRRhE[y:3Dsz=Br,>6Vyj3[xkg6ruwjcqsrPw;5r*Ku]D'Zt-@3r(~?r.i[vwv]dU1a--U#`a4(g/vsRhPOu!5RhLj:rmu9Wo!~@:wdh@g/vsRiTjXuvvNr}:RhBj^v(pyw8unRn]dz1UYa'a+^Y(!aETZalaRY.Ta?a4[yDJw1!#qLsW>6Vyrfzq-pLflpwRe|Js>%!Dt@3Dt&Jvy_[xs~HrnjMuwpsw'RecKu+D#'!t<~Grl~?rjg5u-x,gwp{ah!-(~@:Rg~Ou!5Rh'jXuvvNr}:Rh#cW#X/c;&!#2sLi[v7u7RgpJv)(!iLrxu,Re6j7v@s@5Se[e7d`aW!Za(a`T.a#!a3!&aDa-!9)Dt_=6s+3[x~~DR|h~DS6avhGun5RkZj3w)v-]mkKunB!&*]kb97R|i<ARk<c:Z(6Vy}Juh'!wziMRoS:F|vkLuauJv5vtvQRh1d='T+Y#VyO~DR|jcF#T'7R|g97R|kJv3'!ay<Rj,Jvh&!:ReXcsa6*a+#a#_aIRf9aLRf?c,Z&Rf5Rf7c.Z&Rf;Rf>cQ#%T'p-Rf8Rf=ct#%'(*!,p,Rf4p+Rf6Rf:Rf<d~'Ua%U*^UYa(!a,-!#a4YaTalaEX0a8a<Weo3Dt/3Dsx=Br93Wen~Dr;~<5p<JwNZt2@3p=Pw:5p;Ou!5r3c7&!#:p>3Ds}KvGB)_6Vyk2sM=<r7x'eovA(!hFu1ARf}cV#X&@r5j6rvwQa^Rf3c=Za'wkghJv__g;unRggA53B9=b^}%j6uduo5Jq;!(hIv%2Re`Ou4ARe_e%a#^^^Xa&!a*a2!&a6YaP!*ad!#a:aE/5Rn?[y@>6Vyp;:pE~DrY~<5pBJwNZt8@3pCh=rt3rWPw:5pAJup_[xoNuPpF9c!#'45pD5ARn)d8#X'X*3@rU72s]h>v<<sSjJpqvewOJq/(!hNw'5ReBk0s2u3w/w'5ReE5@Jq.!a+JQ!&WeU23d(#Y&RjG5]jBk!u7w&u0udARjEe#+^^^Ub#!a2/a`Z(agT1!a-a;|@TaG!aS[yV=Re~fow'RguNuPRe?bz#'>RoUWeL>:Cbb|?JwPZtVg6ruRmzJvD'!6Vz(g/vmRh~Jvy_[y(g9voRgyx*cy(#2>Ri2B9b]~9kIw9u7rluJu3Rg]dI#a%UY'@=p%CAx.gQZ&RhwwygtRm{x5g_Z'+ABqR9Woa=Bp&dV#^*Xa'!&@o{g4v]Rk;Jv{!%Rk[wkkiA5RkiwwfUB=x,fUuqC&*!>RfTg8v0RfV~ARfSd;rJsAuAv9wR'ae+/aO!a@aza/a#[yQ@Wg!2Wemg3sEr0JvB_g>uvReWg2v+Re=KupB_+[y!2AbY~-~Hr2AJwD!(h<~El>h<~El?Kun@+_:9b`}Kg-v/Ri3g;vtwyk_9]k_d=&T#*U.6qh@Ab`|K9:H|CJv[!&3Dtex'fDwC%!Rf[9WlMd[(^X,!a%Z06Vz!@WgBg=v~Rgvg,QRe@awd,#Y+jTv|Q~EfWj]uNr|~FRfXdy#Y&^Ua%!aO.!(a)Ua;=!a@aKap!a-,a!Ta]a[rSa]p?[y82sK=Bq~;:p:~<5p8Pw:5p7d'#Y'Wf(;RnRi[u4w&RgJJvG'!6Vyh=<r#ijuuv/sIKuYD'ZtG@3p9~Gr&d2#`(g<vtRgFj`u5w&rqpxRf2CJuY!+:wfnTOu!5Rg}jNs1ucv&RfwJvA!&3@q|BDcC#T,k/unq8w8Q5RkTklwQuzunq8w8Q5Rk9dga#!a'!a=#a0!:+Tb*b@aO.a4!aba8aFJv^}?!VyR~Dr<g;u%Rn.~<5p[x'e`wNZtR@3p]Pw:5pZhNvjBp.woe_g5u-r4JwF!%DtO3:ooc7&!#:p^3DtpLuGw(!+%)Dtk6Vz#2sd=<r8d'#Y([y#<x3gJt`w@!)%}MRiowzikRij=]ilxAf3,U(#B2Rf#g0v-Rm[ck{`U#]giKv3>)!&6Ri154s,KuGB_%@r68r:dJ|t`#X(9<E|u2@H|rx3gJu?w'!+'1Nu7Reg4=H~+9<wxgY95Rm]xLggZ-`(X}U2:Ri4h<uOawRmsJv__5@bb{jbV~3dka#a'a]!,#a+U=a>b6a3b%!/aKa/)!arwve^VyJ;:pR~DpTg3uJpS~<5pOPw;5qmPw:5pNOu!5pQJvG'!6Vyx=<qoJvA!{~Jup!%@qk7Rn/KvyD!}''[xz;>wkh'?Rh,x8gyt`w5D!&),(SgyccRgztJ@3pPB5p#d'(Y#<]mmifubw&RgoJvE&!82s^JvF&!8Rf,ADb]~;x=h'rNu]vK!,%'*0RnORh)4Rh*AqQg-vaRnNg;wHwkh'ba~4cE#Ta*x3gctyw@'!+%RnFRnD<4Rn@hFvK5RnCxWg[#`&a0Ua()`1Rm75Rg[c]%X#qi8Rg^NvdRj>BwzgZauwji7Rm6A4wgg]d1#&(*,.0a#Rm;Rm<Rm=Rm>Rm?Rm@RmARmBe%#^^^Xaea?aC/b+(,!a+a#!a/!>a&Ta<aKbD!2wphBRnk[yPw}hE|.=Br-3Dtm>6Vy~g6urRf.x,hPrNav!%'RnqRo%Ro#Nu;q[Pw;5r+JwNZtM@3r)d'#Y'Weh;xChL#`&RnmRnoKu}>%(!Rne~Bs-;2wjcussJv+'!aYSO}6@B<5?ba~8LrNvj!.%*ROwungw~ng~:9;Ri^>wtnig;wHRnixDh@|(UZ.x1h@|)!#:2<H|*xHn]#-UX'3Ro)z=iT}6ARns=Bwsn_wpnaRncw]aR(#UXa&Ua*a/=]iPd'#Y&Ro'WnXf{QRm2hNvj]nZd`'T~&1`{|`#9b]{}c:'!#Wl{>@=be}]?cl{{U#:5Abb}Jds#^YaF!a*b4a#a3aPa>&Tb!bH!*a_!Eau?/a&RjY<]gj>6Vz*;:pe~DrZg,QRj1JwNZtX@wihspcJvZ&!VyX9WmOJu|!|N2WmHJvh&!]ht~Bpbcn&T(!#RmQ<s7Nu;padH#X'`+WmJ@>RmKCARhnKup=!)&Wf+:RhqNuPpf9c!#'45pd5AwghpARn(Ls@w!%,)!RmP@Wfe<E|IJva!&WmNg8vsRmLd`*.`#Y'Xa!axRn*]hrA8Rhug5s@rXg8u!RmMd8#X'X*3@rV72smdI*#UY&RmICARho~GsgxVgd)Ta'U-Y&Xa!T#RnEWnA@Wffg1uDRi0hFvK5RnBxGnG&#`%owp)@wsf+bX}Ze-*1!a*^^^Ua|!#a.aq&Ya2!a>.a6!a:aO`aJDtL[y`@Wg#>6Vz12@wzoYRoZNuPRi!NuPRhzg=ucRi,@=b`{Yg=ucRi-ACJvB!&Sh[ebSh]ebi`wUuFRm4Jw2_[y0JvB!.<Ju(!&SoG}6Shd}6<Ju(!&SoH}6She}6Kur@._g5vHRieJvx!{L2G{Kx6gd'T#?Rh82Wi5cZ#X(g1w)Rm5dW-Y(Ta#!a)!#aYa=wnfE=su2>>bU{0j9udv:<svj8uQv-7RgHdE%#^'sq9sp=>Bb_{TJv`!&g/r|snj6v(us5d,#Y(56H}[978H}]Jw5!&g1rushJvB!+j;v{u5?zDhd}6}bj;v{u5?zDhe}6}ce*#`(^^^a[aea!=!a6a*aoXb1a.!aAbL!b>,b'aL!aV@Wf|2Wlg3[y/JwNZt^@3piPw:5pgJunZou3@rsJva&!Vy_g<v~Rm#JvG'!6Vz0=<r{Ju{%!:pj@WfsiXuJu3Rm:JvZ&!WfA~Bph@c4Z&Dtwax5rubx(#:awRk1@d,#Y&RfjRfid1#,Y(@Wfp2Wlrg5s@ryKu[@!,'=]ig9wlk?Rk>g5u-rqJvy'!@9RkQcH(T#=>Ri~@<wkj(Wj(KuZB*!&<7rw@9RkRcH(T#=>Ri}@<wkj)Wj)dg(Ta2Xa9X#`-!a*CARhg@@=I}d9x;c~#X%so=<sj>2@@=aybb}XjWv0Q~EfEj3vLv;<d,#Y(56H}`978H}_dgaPaFa'a/!#a3Y0a_a;a|!1(a7-[yE3[xt;:pJNvZrrg3uJrvJwNZt=@3pIh=rt3rxPw:5pGOu!5rpJvG'!6Vys=<rz@c4Z&Dt(ax5rtJvZ!&~BpH@wsfNg-vaRlNci*U#=<wei<F}a5@Jq.!a*JQ!%@qZ23d(#Y&RjH5]jCk!u7w&u0udARjFd/prq=tyvpaEa(a:.!a1aZ(@@=I}:9wpd%=<sX55w_h}@@=I{t=ay<aU@@=I}T=ay<2@@=I})?C9:9au@9Cb]}DP~=x-fAZ(2Wl1=ay<aU@@=I}>5@d##Y+jTv|vV~EfFj]uNpn~FRfGdgaK!Z2&!a8a-Tb({E!acTbM*!a(DtY[yYd'%Y#sl[y*hHvh>Re5x2c{Z}.j4uCvcawRiMd+#X+_x&d!},<5RkX;2Hzw@x,gavfB-!{CcF&T#Roe;RodwWbBg5urRgaKvHC*_6Vz+<4opieuew&Rmq@d]&Y)X,T#X0Rh}<BqP=4qS9:ReMg/ujReNJw0!/<Jui%!bd{kawwnemRelAxUa?a3#*.&UX(Ya+a/RhvRnQ<o}9Wmtd-#Y&RgSRmw9;Rmxay=Rmyg-vaRmuxEhSrNu,v-voC!%(aR.a(a7+1Ro1>Ro5CE{A9b]{@;5x#eO{:g;urRi+KrNA!%(Ro3>Ro79;Ri_Ku@>{;&!x%gX|{KunA_+g5QRj/g3u5Rj#g>uERj%wio/xRhS&!,!#^1U}wba{8>>@=be}qC@:D5ba{7Ku+A&!}x?ba}t>>@=be}se(aA^^^Uat!b0#{pa+awUazbGa#aLb9bgaWac'a5TbS=Br!d1#`%scp_Jvl!#rT>Re0JvX&!VyN=H{Fcm#U&:pY=ReaJv2&!]h0=]nUJvG'!6Vy|=<r%JrM_=]h2@Wlud'#)U'Wf'b]{i=]h/Jvh!&~BpWg=v]RnMx+ny#'Nu;pVwjnu=]nwxJnx,T#`&Reqwjnt=]nvieu9vrRjLLuYwP(#+!th@wih5pX~Gr'g5v/Rh4KunA'!-CARnP@wwiN:Rm_9x'cvw>!|l=<saKvAA!0&3@q}>w^e1bp#&Re2Re3BDx7gH#T|f5H|eKuZ>!%(:qNAH{]Jv6!+3B2B9=b^{X<5<B92:E{ZLvhwA(a;a%!igQuyRmad+#Y}m@3Rh5d8#X'X*:AqUAHzmaxwbh<aXRnVcF}RT#Nw&cj#U(BWnug/vsRntdka)(a3+.Zb7aYYan1!bVa@Xa}[y^@b[{G=H{+hFu73Rj&Pv#5ReQcK%T#sig1v{Rj'Ku+D#'!t]~Grm~?rkKuMB!01d5#`'Vy.ta3Dtu~Hroc8#'{^45s85AwZbP&!#Rn!wghxWn#KvEA!)&2RlA2RlBx:h|#(T,=]j09Wobz>x]z/@awRoTd+#Y(az]hFhCrm4d,#Y+jTv|Q~EfMj]uNr|~FRfOdCa!Xa9_X#@<plJvf!%b`{(9;Rgwc;.!#2x7cw#T|UDb]|T5Ju={(!=@E{&Jv)&!Ab`{'awJvf!~*>>@=be{#KuY>!+&4Ezyi[ugv&RjIdea+T)#UXa&T-T&a!Rh9auRmW=]kLg5vuRn+g3u4Rn-Ow6ARn,hHus5xNk?#UX(U~)/g8v0RkD~AwkkF?Ri.OuNBwkkA?Ri/d|a2`a*^UYa.!aBTZaTa'Xa;!(!2!-a#b2[yC>6Vyq3[xr2Wi?g1rusVh%s?DtF~<5rbJs;%!DtBfswKtCj[uvuSsEu3RgVx3o:u+wN'*Zt;@3rd~Grh~?rfg8w)Lq)qE&-a%!>bI|`jWv0vV~EfCjTv|vV~Ef@j]uNpn~FRfBcK#T']gWNu7x,k7q4ai(0!hHv8<RhmkMu9vrsBuev/RhlCJvB!,g<v{wchh~@:Rhji[vrv{wchi~@:RhkdS&a5UY#Ta!RgPwwiI5BwciI~@:Rh`x'iJvj'!5]iJPu8Bwch]~@:Rhach)U#h3rp]gLh@t|Ax,hTq3ah!-(~@:Ro0Ou!5RhXj^v(pyw8unRhVd|)`,^UYas!a?/a2Z'a^Ta{Tb7Ta(a#!a,Wf&9sZ3DtAadamov=Bqt3[xig8vsRm~>waiL2b`{QJv*_Ouv2qgj<v]v2BqfdR'X*X#Y-@3qr~Gqv~?p6hHv-]glPup5Lq+q?_%*b_{qF{n9b^{rOu4ARhpKvCD!+&~Bqp:5Dbb}nwoiKl&unuTuBv]v+ueunaXRf0=Jvh!0nKufu8v1w&w7q%w&uHrz:Rgnj5w,uxDJq/(!hNw'5ReCk0s2u3w/w'5ReFd>Za&!*UaA=<wkgsRnSJv^!%Refifw3vyRgOKu_B'!,<]gkiiu:w&Rh<=C@a^<B57@2F{[<B5@aW:=3away9A5aW=<B=C@a^<B57@2F{Ie-#`(^^^bCara.b8aza6!/bZ,!adTbnTbOb+aFaS!aAT9@Wf~2Wli3Dtl2@d,#Y&RfnRfmJwJZtN~GqyJva&!VyMg<v~Rm%iXuJu3Rm9Jv[_=]ih9wlkDRkCd1#`(@Wg>2Wls3cH#T(@<Rj*=>Ri|b~'#23s9h<~El.d'#Y&Dtxi^rzvdRl#d*#U%(o|B2s`hJwSaxRmDKv4B&!1:Rmdd5#`'Vx}to~Hq{x'f1v3(!BA5ba|bJv_&!Wfug1v]ReIdO+U/Y#&G}-8wze=Rh{g1v]ReHg/uQRf/by#)ibQwERl/cH#T(@<Rj+=>Ri{cNu+vlax-!(#a0qa9<Rii2;;bU{H;x<i=&X#Rk`<4wwi=C9H~8xAI(Y#<azRi@45wXI<B9;5bb~7dL(X#Xa(+!aL6Vy{g5QqOau:5au2@ay547EzbxOcU(UX-T#Ta#:Cbb|A?wjh/b_|SOw6ARgtihr}u7Rhy<d1#T)X1@@=I|~=ay<2@@=aybb}Sj3vLv;<d,#Y(56H}A978H}@dGpvs@uAu`vcw9*!aFa+ai%(b!aXa8.a?a[ozWey=sU2@G}Nch&U#Rf_WexKu+D#'!t:~Gr`~?r^j]uNr|~FRg*j^psurwJt|RmcKv)@&!)7Rkv~Br[@wxfO:Rl3co#U'6Rezj_q#vIuavjRltwzeyh@vr5JqD0!>aY?C9:9au@9Cb]}9cl#U*5;5<H||jbuus1ucv&Rfvg1v~d/pppzqFr^a--a~!aMat1(hFv;Wiz@@=Izoj5uuv-7Rix~Cw`fk2WlVcZ#X,k)u3vWs@u2]ktg;wEx'fBq(_2Wg/jTv|vV~EfoJv]!15x'hzqG!(P~EfU~CRl_j6v(us5x4i-#T(2WmZ?C2F|d>Kq<aj1!*jTqIsBv=Wl`~Cw`fi2WlWj`v0u*~>RlR=c>Z,k#u3vWs@u2]kr<c1Z+jTqIsBv=Wla~Cw`fm2WlXdmb3!a{(arZa`bkTa%TbQTa-a9+c'!aM!/[yL=Bqug.w'RifhFvyDRj.g>vgwyk^9]k^Jv3_@WfbAARkhJw2_[x|JvB_wkoIRoKwkoJRoLd'(Y#<]gm=<9<H|yd'%_X#skDtb3awwqkgNulRkgdB#^',9:p'hJwSaxRmEBwVb8@4=H|qLu+w50&!)@3qs~?pU>Awwn;;Rn=c:Z'ARn<=<qwKvC@!/&~BqqJv6!&]eVb^z^xRge'/a%+^`#Sge}6<4Rn3=]n0Pw2>Rn8Jw0!&>Rn:>Rn6cY#a7+!a&=<wkaNw~h3z_c5Z{=wjh#=]nLKv^D!&)Vyz=bW|swYb<WetcG#T(2wxa@qVx@gD#Y&b^|V5JwG&!5bb|pg/w&RgD@x=kHs=uAvn!a%%/'+RmSRh694Ro`g-vaRmRhHv-]mlxCcS#`&ba~.5cD#Ta)P~=d,#Y(56H{>978H{Dd_#{2^Y%_+qbbb{6g3sERhsbU{?dfa.,`a(Xa<!aiX#(55RiG54RiHcI#T'WiU3RiVNvdwtfcRlKNvdd,#Y&RlHRlExQgf.1*^T'X#Sgf}6Wn4=]hfPrk>Rn7Jw0!&>Rn5>Rn9Lunw?&a2!,5<oq@@wqfdRlJj5Q~=d,#Y(~ARfcOuN]fdDKw;ay(}i!547E}j?cI#T(@5bV}iCbV}hdv(^^Tb?a40,b##Tbo!a*bR!a<b|a/!aKai!aU[yK=]o^g:v>ReGJwPZtK<7Rh+h<~El,Pv#5ReR@awwxjCg,ulRjDJv6&!]j!z?aQeeg>w=Sh<eeJw;!&axEzOg,Qosc!#*:wkeJ]eJ>x'h-u(!%Ro.w~h.zPdNZ(X,Ya![x{;9ReY;wkgxRiF:x?ap#Y&RmUg<s2Rkod]+UY0TZ'!a&A9sw<=bczLNvuw{gqzNhJwSaxRmCKuLay!#&s_Rf-55b^{uJvZa!!c%#(55Ri654wmiu5RiuawLu,vp!+}^%b_}Y9;wkgxba}o>A9:=b^}zKuh=a''!3awRk3c*'!#aHRk6c+Z&Rk5Rk4Jv)&!awRjSawd9*`#0?C2@EzMj8u<uJ5RmbjQrquJu3x,k>uq@_+=ayb^|W~ARkEOuN]k@7dhzV^X/X&a-#zRzSb`zXcJzTT#2WkVKvDBzW!%FzY9;5bbzWjQrquJu3Jw3%!b`zU=ayb^zQd:#X(T-a!6Vyywxh}=b]{Jg=u1RiAdGp~qHtzv!w(wA+a+a;<!aJaYai'anasb(=azRmV:Cbb{MLq2vb!%')RjuRjrRjtRjqx3jnqCw3!%')Rk(Rk+Rk&Rk)Lq2vb!%')Rj{RjxRjzRjwLq2vb!%')RjsRjpRjfRjex3jcqCw3!%')Rk'Rk*RjkRjl9<CbbzfOu4ARhxLq2vb!%')RjyRjvRjhRjgx=joq*uKvb!%')+-Rk.Rk%Rj~Rk-Rk#Rj}x=jdq*uKvb!%')+-Rk,Rk!Rj|RjmRjjRjidAq&qKs@uAv8Aa.'*-a@a&0!aM@a5[y73Dsy3Ds|3Dt):wxgI2sHJwJZt.~Gqxwsf0ikrzt}Rl0Jvy_[xj~HqzKv_A|D!&WfP8axRoVcf,U#k(v]v+ueunaXRf1Ju}'!g8u#Ri=jQw!sCunLprq>!,')~<5qeGzq9F{W=c##%s5au:5aU3CBE|;d4#X(D!a&6Vygx(b;#(=]ed?C2F{N<capoq2r[a&!aPa9,'Pw;5s:@@=I|,55w_h|@@=IzcP~=x'fCqB_2Wl2>aU@@=I|1OuNBc1Z+jTqIsBv=Wlc~Cw`fl2WlZ~AcTa%!Z+jTqIsBv=Wlb~Cw`fh2WlYk+uNqJsBv=WlSg,u3dca3#UXaMYa)TaB-=cM|7T#<bI}l5@B932:aV2G{BOuNBJq:|M!5Ezt=<B=C@a^<B57@2F{v>cB{/T#=ay<bI{3Jv6!a.6BKq0ah&+!5E}HP~Ef{978BaU@@=Iza<7d#.Y#978BaU@@=IzH~AJq0!(@@=IzG978BaU@@=IzFe,aU*Y&^^^bvJb,b:bFad!a,c2Ta>aL.bo6!a#CbTa'T#Re{2Wlh2@G{yg6t~Ro_NvdRfticuRQRllJv3&!x&c|zs@Jw3!%RflwpfkRlpKuL;%(!Re<@G|C2GzdhIvuBwgjAg-u0RjAKQB%!(GzZ@G|5NuuRl7d='T+Y#Vy[g<v~Rm!==G|>JvA!)@wma=]m1ifuaw&RmnLs@vT'!|/+[y,g:v>ReTJw1!#qX=x!eC{bLu+wT&)ZtZauq_~Graci&U#F|89:r_Lupvq!.)&2RlG8RfaC=x!eF{_h?rpWlmd&'!#X|&]k::xJey#`'T|+<E|&2@H|%dE#(^,g;u.RiEg6vjRiC9xCkA{O|zY#g=ucRmXKs0@!&*@G|m@awRknJuh!,3d(}gY}eJvj!%Rm):Jw3!%Rm+Rm-Ls0w(&!a(a#@b[|6cZ#X'7RkxWgAOu4ARn'dH'U#Y*Vz-Wm'CARm}d]*#a%^a*T'aK!a<9bV{PC=p*Jw4!&SgxcbB5r]idw(wBRmF7xFkt#&`(Rm/Rm8E|!JuY_9:Rl5=wrgr2:bbxd@xXfB(a*#T+!.X0X1Ta/a'T&RlDRfL>RlyARl9b[z[>RfZ:RlL:RfRwlg/ARl;9;RlxKv,A/!%7s69<74=BA5ba{-8Bde#`a<XaKYa1,a'P~=wxfB2bZ}}?C972@@=I}r8@55B9;5bb}G978B2@@=aybb}3j3vLv;<Jw3&!>Rfk=ayb^}4~Ad1#`*@@=aybb{w2@>==<bbz]dx+UY#^UaF!a9!bB'Ya1.!ajXa#%olRhD[y=3Dt#Ov5BrHKuMB%!(Rf^Wep~HrJwkiQjKr|~FRg)Ku+D#'!t5~GrF~?rDdV)UY,Z/_7RkuG{<~BrBg,rlsO:235B@bX}|d?a1!#`(6Vyn5@d##Y+jTv|vV~EfIj]uNpn~FRfH7Lq2vb1!a9-978BaU@@=Iz9978BbU}#~AJq0!(@@=Iz8978BaU@@=Iz7~AJQ|}!978BbU}!JvkaK!AdUa21-U#`a+(g/vsRn~Ou!5RPj:rmu9WhOjXuvvNr}:RhAj^v(pyw8unRn[kPr}p|u7vwv]RiSBd;pppzq@qHQa?(b.!a.a`@.|xa(hFv;Wiyj5uuv-7Riw~Cw`fg2WlU978BbU|wOuNBJqG!(P~EfD~CRlQcZ#X,k)u3vWs@u2]ksg;wEx'f@q1_2Wg.j]uNpn~FRfqJv]!15x'h{qG!(@@=IzK~CRl^j6v(us5x4i,#T(2WmY?C2F{1>Kq<aj1!*jTqIsBv=Wld~Cw`fj2Wl[j`v0u*~>RlT=c>Z,k#u3vWs@u2]kq<c1Z+jTqIsBv=Wle~Cw`fn2Wl]dn1#c(a(b^a2!b/bAT(bj!aDa7bu,a_a{c0!2T0g:v>ReD2@G{42@G{5~DpM~<5rc=Bx6i>{RT#RnI@zCx]y]z:2Jv[!zr5Awyk]9]k]dD(Y+X#6Vz.g=wKtgwhaCwgmTWj2Lu,w%_+/[y-B;b^xeg3u3Rj-2@bX{*KrJ<!+'@Wg(g?QRlC@Jv`!%b[zIwsfII}8JQ_@w|kW|=Jv(%!AqcOuNBJvEzh!bYzjLs@wP#(0!oy@>RkdJwMZtc3Dtd@BcG#T'9bWxg2@2Fznd*#Y+;2x'c}w<zizixNgwa#Z'U+!/!a'!a+w~g~z6wcn{Rn}wcnzRn|5Rh%=]nJg5vuRmvNvdRlvcprJu}w*az*a#!%.a.'Bot9qT]kj@Wg'ay2Gzv@Jv`!%b[zEwsfHI}1;ck#Ux`<Cbbx_Lu+w!a&0*!wko*wwo,So,}6Juqxf!E}PigQuyRm`d3(`#8>Rn%:A5B;bZ~%KvhCa!a2!x>k7#Uxb@b{#xaRk7Jw0!)>wwhlShl}6>wwhmShm}6CJvB!.x'hhvj{!!5Bwkhhbaz}x'hivjz~!5Bwkhibaz|xEhTrNu,v-vpD!a%&/)a3a.,%Ro2t[CE{)@3re9b]{%wjo09:rgc:Z&Ro6=<riifuaw&RmoKrNA!%(Ro4>Ro89;Ri`dSaL'UYzxZb)7Rka3xRhT&!,!#^1U}vbaz{>>@=be}yC@:D5bazzKu+A&!}{?ba}y>>@=be}wxBh[t`u~vJvr!%a!a()a,a0a4RoC=]o;Ju(!%RoGRhdwjh`=]oAg>w#Ro?g5vuRo=NvdRl|Ku]C.!&;RoEJvB!%RoORoMBx'h[v+_?w~h`}~5?w~hd~!xKh]oiptu-utv.vp!#%&a30a@a'a+(a/aOp(o~p!RoDJu(!%RoHRhewjha=]oBNvdRl}g>w#Ro@g5vuRo>c[#X']o<CauRoRAd-#Y':RkpauRoQKu]C.!&;RoFJvB!%RoNRoPBx'h]v+_?w~ha}t5?w~he}ue!/UbhYacXaW^Tc&a;b:a-c/#b&aja1(!cL+!bKbt!bmcRc9aIc?8[yW3Dtt94Rg`Jv}!&SiRMzBhEebShEMNuPRe>x7gL#TzuwjirRipc<Z&>on;>z=h-MSh.Mwqczx'a7vj&!>Re4@=ResJt__NuPRi*NuPRi)j]uNr|~FRfzKrJ>_+@Wfy@Wf]2WocKrJ<!+'@Wg%g/QRl@@Jv`!&awRl<wsfFIzgLu(w*!.*&ShBMwvhIRhI9;RhNx1hK'!#Sn]Mx1hK~0!#:2<H~7cNu+w7D*'1ZtW>Rn1~?rOc:Z&Rn2=<rQ<7wjh&=BSnLMc]#X(6Vz)w[b=a!U#9wzgMc3#&(RgMRitRis<x,gKt`ax!&+SioM=BSilMc3#&(RgKRinRimKurB,!&SiQMzBhDebShDM6BJQ!(P~Efx978B2@@=I}WLrJw!!,a*&@G}O@9wkibRid@@x'fKwC!&SlDMSfLMjUv~Q~EfKKv3@a+!(hFv-]mpx/hYZ(C5RiWz<o/MwkhY?So/M@x,gbvfB*&!SgEM:SoeeehFu3:Rgbda(,^TZa)X/7Sg[eb:2RgI~BrMC@wgkc:wwkcRerx3h(uUvK!&*,SnOM4Sh*MArRg;wHRh(x=h;rJvPwI!a4',a'0@Wg&=BSh/Mg>w=Rh=g3w*wwgGRgGcW(X#;Sg}M2Gzk@Jv`!&awRl=wsfGIz`dKZ*T'Y-:RhR7RhQg5u-p`j6v(us5d,#Y+~Awkia?RicOuNBwkibba}Ld6p~tyu_vbAa'a+!a/'a3aEa8a!>Sh,ebJv{!&Sh@ebSaReb9;SgwebNuPRi(NvdRl)NuPRi'hHu^<Rm^Jvv_@Wl(g;u1Si/ebKu'B&!*Sh?eb@Wl'z@aPeb95Si.ebcpputyvjB)!,&a+0a%ShAMWeK@G}C@WfJ9;RhMwvhH9w{ia}ix,hJvRA1(!zAn[MRhHx1hJ~*!#hFv(BSn[MBJQ!(@@=I~'978B2@@=I}2db.Ua<'X}+T#a0XaG2G}E;wkg|wuh!Rh!x,hZu,@)!&So0MVy)C5RiXACJvB!&5RiY5RiZg8w)cG}*T#2@bU}=KsA>(!a.3wkhZba~(x,h^u(A!&(SoCMRhb5Bz=h[eb?w~hb~6x,h_u(A!&(SoDMRhc5Bz=h]eb?w~hc~6e)aA1T#T,^^^c-bMb&blcPaP(a/!0!bA=b5c@a(!bfbrc#2afwmhARnjwchORnp2Wlf3DtsNvdRl-2@wpa<]m0bx(#:awRk2@Jw3!%RfhwpfgRlnKQB%!(G{V@G|'NuuRl6d='T+Y#VyUg<v~Rl~==G|<Jv+'!aYShC}6@B<5?ba~8@Jw3'!g2QRljhLrpWlOd+#Y'g.w'rIg>w*wgj@g-u0Rj@Lu+wT&)ZtUauq]~GrGci&U#F|39:rELrNvj!.%*RhCwunfw~nf~:9;Ri]>wtnhg;wHRnhx3hDs@v~!/+'@Wfr@9RkSNu&Rlo=@<5GzoKs0@_+@Wl+@awRkmJuh!-3d(}pY#qWJvj!%Rm(:Jw3!%Rm,Rm*de&!1U-U#`)Re;@G|.@9Ri82@wjfvRlq=@<5GzpLvOvr!).&2RlF8Rf`C=x!eE{.Jw3_g2QRlkhLrpWlPde(!#U{s,UXa*Ta'[y'g:v>ReS;x0PZ&RnlRnn~HrKJw1}f!=x!eB|2w]aP(#Xa&a*Ta.Ua2a7=]iOd'#Y&Ro&WnWg;u.RiDg6vjRiBNvdRlzhNvj]nYJuW_2Wm3x)kFze{9d])!a.!,Y01!#&aC!a3RndC=ox~BrC@2b^{pg,rlse7x'ksuq!%Rm.E{xidw(wBRmGx9o+)X#wwo-So-}69:Rl4@xSf@a#XZ'X)X,Ta(/ARl8b[xc>RfY:RlI:RfQwlg.ARl:9;Rlwdn'#^XafaQa1X1TaHTa)@b[{zcZ#X'7RkwWg@Ou4ARn&x)kG#{,g7u/RkGdH'U#Y*Vz'Wm&CARm|bx#(A]gUbUzJj9Q~=d,#Y(56H}l978H{U7d,0#U*2>ABb_xZ978BbU{e~AJQ{g!978BbU{hxMh?ad{oUYZ.x1h?{l!#:2<H{mx3n[t{vl!,&a%3Ro(z=iS}6ARnr=Bwsn^wvn`Rnbd`*T}B0!#^X'BG{c9b]{a>>@=be}F?JvS!&BG{d7BG}(Bde#`a1X,Ya@!a'P~=wxf@2bZ}I56B2@@=aybb}08@55B9;5bb}<j3vLv;<Jw3&!>Rfg=ayb^}&OuNBKuLA!)a!P~=x#fD{f2@>==<bbzl?C972@@=Ix^d6rSu,v7w*C(0a)a6#B+a%!sQ[y?3Dt%3[xn~<5rLOu!5p@Ku+D#'!t7~GrP~?rNKvlaya7'!h+v-5qMg=t|cd,U#5AAaa5Abb{S@52B5@a[@52B5Gx[iXueu;d<#`a(!/549C;ag>23ExY5@Dah89b^~689Jv)!~2b[~1Lv'w(%*!a#bX|aPrmawRe]keu7uhv-q6rxu,q`xTo]/a5aU!bNaDXbi!b-!ao!b<bwA!#5@B932:aV2G|:d-)Y#hJrL>RhG<7@C5<H|_=Cau:5aj5@B932:bJ|ng>vIbs)#?C2F|9jPv0w.vISh-MKvUaz(.!9ABbb|[5;5<H|Eg>unwfh;9:4E|YjQsBt|vjx'hYq3!(?C2F|J:2<BaY?C2F|GOu!5x,g|p{ah!-(?C2F|c9:4E|OjXuvvNr}:Rh&i[w*t|cd+U#jJvsu)vsSn~Mkfrmu9p}u7vwv]So!McW#Xa!ax5@A5aY:5;5<H|>kJv~vYrquJu3x4ib#T)2@SmZM?C2F|Bj:rmu9@xPhI(a*a#U#`a3-5Abb|L~@:RhK9:4E|0@52B5G|#C::aY?C2F|-:2<BaY?C2F|.5Jvk!a)javYrquJu3x4ia#T)2@SmYM?C2F|HAxPhH(!a#U#`a*-5Abb|4~@:RhJ9:4E|R@52B5G|F:2<BaY?C2F|Sc^#Xa2j=Qq5CJvB!-g<v{z;hhM?C2F|Zi[vrv{z;hiM?C2F|XKsA>!a)-g<v{z;h[eb?C2F|]i[vrv{z;h]eb?C2F|^iZu.vix,hZq3ah!.(?C2F|QOu!5ShXM:2<BaY?C2F|P",13494,2713,49,25,61);var X=new Uint16Array([512,26465,29036,7,0,2,4,116,24638,116,24636,8693,29807,24610,621,1,0,0,3,112,24614,111,115,24615]);var b;(function(e){e[e["VALUE_LENGTH"]=49152]="VALUE_LENGTH";e[e["FLAG13"]=8192]="FLAG13";e[e["BRANCH_LENGTH"]=8064]="BRANCH_LENGTH";e[e["JUMP_TABLE"]=127]="JUMP_TABLE";e[e["VALUE_MASK"]=8191]="VALUE_MASK"})(b||(b={}));var v;(function(e){e[e["AMP"]=38]="AMP";e[e["NUM"]=35]="NUM";e[e["SEMI"]=59]="SEMI";e[e["EQUALS"]=61]="EQUALS";e[e["ZERO"]=48]="ZERO";e[e["NINE"]=57]="NINE";e[e["LOWER_A"]=97]="LOWER_A";e[e["LOWER_X"]=120]="LOWER_X"})(v||(v={}));var H=32;function nt(e){return e-v.ZERO>>>0<=9}function At(e){return(e|H)-v.LOWER_A>>>0<=5}function Tt(e){return(e|H)-v.LOWER_A>>>0<=25}function pt(e){return e===v.EQUALS||Tt(e)||nt(e)}var w;(function(e){e[e["EntityStart"]=0]="EntityStart";e[e["NumericStart"]=1]="NumericStart";e[e["NumericDecimal"]=2]="NumericDecimal";e[e["NumericHex"]=3]="NumericHex";e[e["NamedEntity"]=4]="NamedEntity"})(w||(w={}));var E;(function(e){e[e["Legacy"]=0]="Legacy";e[e["Strict"]=1]="Strict";e[e["Attribute"]=2]="Attribute"})(E||(E={}));var K=class{constructor(t,i,a){h(this,"decodeTree");h(this,"emitCodePoint");h(this,"errors");h(this,"state",w.EntityStart);h(this,"consumed",1);h(this,"result",0);h(this,"treeIndex",0);h(this,"excess",1);h(this,"decodeMode",E.Strict);h(this,"runConsumed",0);this.decodeTree=t;this.emitCodePoint=i;this.errors=a}startEntity(t){this.decodeMode=t;this.state=w.EntityStart;this.result=0;this.treeIndex=0;this.excess=1;this.consumed=1;this.runConsumed=0}write(t,i){switch(this.state){case w.EntityStart:{if(t.charCodeAt(i)===v.NUM){this.state=w.NumericStart;this.consumed+=1;return this.stateNumericStart(t,i+1)}this.state=w.NamedEntity;return this.stateNamedEntity(t,i)}case w.NumericStart:{return this.stateNumericStart(t,i)}case w.NumericDecimal:{return this.stateNumericDecimal(t,i)}case w.NumericHex:{return this.stateNumericHex(t,i)}default:{return this.stateNamedEntity(t,i)}}}stateNumericStart(t,i){if(i>=t.length){return-1}if((t.charCodeAt(i)|H)===v.LOWER_X){this.state=w.NumericHex;this.consumed+=1;return this.stateNumericHex(t,i+1)}this.state=w.NumericDecimal;return this.stateNumericDecimal(t,i)}stateNumericHex(t,i){const a=t.length;let{result:r}=this;let{consumed:f}=this;while(i<a){const c=t.charCodeAt(i);if(nt(c)||At(c)){const l=c<=v.NINE?c-v.ZERO:(c|H)-v.LOWER_A+10;r=r*16+l;f+=1;i+=1}else{this.result=r;this.consumed=f;return this.emitNumericEntity(c,3)}}this.result=r;this.consumed=f;return-1}stateNumericDecimal(t,i){const a=t.length;let{result:r}=this;let{consumed:f}=this;while(i<a){const c=t.charCodeAt(i)-v.ZERO;if(c>>>0>9){this.result=r;this.consumed=f;return this.emitNumericEntity(c+v.ZERO,2)}r=r*10+c;f+=1;i+=1}this.result=r;this.consumed=f;return-1}emitNumericEntity(t,i){if(this.consumed<=i){this.errors?.absenceOfDigitsInNumericCharacterReference(this.consumed);return 0}if(t===v.SEMI){this.consumed+=1}else if(this.decodeMode===E.Strict){return 0}this.emitCodePoint((this.decodeTree===X?st:it)(this.result),this.consumed);if(this.errors){if(t!==v.SEMI){this.errors.missingSemicolonAfterCharacterReference()}this.errors.validateNumericCharacterReference(this.result)}return this.consumed}flushAndEmitLegacyOrReject(t,i,a,r){this.consumed=t;this.excess=i;return this.result===0||this.decodeMode===E.Attribute&&(r===0||i>1||pt(a))?0:this.emitNotTerminatedNamedEntity()}stateNamedEntity(t,i){const{decodeTree:a}=this;const r=t.length;const f=this.decodeMode===E.Strict;let{treeIndex:c}=this;let{excess:l}=this;let{consumed:d}=this;let u=a[c];while(i<r){while((u&(b.VALUE_LENGTH|b.FLAG13))===0&&(u&b.JUMP_TABLE)!==0){const m=t.charCodeAt(i);const T=u&b.JUMP_TABLE;const A=(u&b.BRANCH_LENGTH)>>7;if(A===0){if(m!==T){return this.flushAndEmitLegacyOrReject(d,l,m,0)}c+=1}else{const j=m-T;if(j>>>0>=A){return this.flushAndEmitLegacyOrReject(d,l,m,0)}const C=a[c+1+j];if(C===0){return this.flushAndEmitLegacyOrReject(d,l,m,0)}c=c+A+C&65535}u=a[c];i+=1;l+=1;if(i>=r)break}if(i>=r)break;if((u&(b.VALUE_LENGTH|b.FLAG13))===b.FLAG13){const m=(u&b.BRANCH_LENGTH)>>7;let{runConsumed:T}=this;if(T===0){const A=t.charCodeAt(i);if(A!==(u&b.JUMP_TABLE)){return this.flushAndEmitLegacyOrReject(d,l,A,0)}i+=1;l+=1;T=1}while(T<m){if(i>=r){this.treeIndex=c;this.excess=l;this.consumed=d;this.runConsumed=T;return-1}const A=T-1;const j=a[c+1+(A>>1)];const C=j>>((A&1)<<3)&255;const W=t.charCodeAt(i);if(W!==C){this.runConsumed=0;return this.flushAndEmitLegacyOrReject(d,l,W,0)}i+=1;l+=1;T+=1}this.runConsumed=0;c+=1+(m>>1);u=a[c];continue}const p=u>>>14;const B=t.charCodeAt(i);if(p!==0){if(!f&&(u&b.FLAG13)===0){this.result=c;d+=l-1;l=1}if(B===v.SEMI){return this.emitNamedEntityData(c,p,d+l)}if(p===1){return this.flushAndEmitLegacyOrReject(d,l,B,p)}}const D=St(a,u,c+(p||1),B);if(D<0){return this.flushAndEmitLegacyOrReject(d,l,B,p)}c=D;u=a[c];i+=1;l+=1}if(!f&&u>>>14!==0&&(u&b.FLAG13)===0){this.result=c;d+=l-1;l=1}this.treeIndex=c;this.excess=l;this.consumed=d;return-1}emitNotTerminatedNamedEntity(){const{result:t,decodeTree:i}=this;const a=i[t]>>>14;this.emitNamedEntityData(t,a,this.consumed);this.errors?.missingSemicolonAfterCharacterReference();return this.consumed}emitNamedEntityData(t,i,a){const{decodeTree:r}=this;this.emitCodePoint(i===1?r[t]&b.VALUE_MASK:r[t+1],a);if(i===3){this.emitCodePoint(r[t+2],a)}return a}end(){switch(this.state){case w.NamedEntity:{return this.result!==0&&(this.decodeMode!==E.Attribute||this.result===this.treeIndex)?this.emitNotTerminatedNamedEntity():0}case w.NumericDecimal:{return this.emitNumericEntity(0,2)}case w.NumericHex:{return this.emitNumericEntity(0,3)}case w.NumericStart:{this.errors?.absenceOfDigitsInNumericCharacterReference(this.consumed);return 0}default:{return 0}}}};function St(e,t,i,a){const r=(t&b.BRANCH_LENGTH)>>7;const f=t&b.JUMP_TABLE;if(f){if(r===0){return a===f?i:-1}const d=a-f;if(d>>>0>=r)return-1;const u=e[i+d];return u===0?-1:i+r+u-1&65535}if(r===0)return-1;const c=r+1>>1;const l=i+c+r;for(let d=0;d<r;d++){const u=e[i+(d>>1)];const p=u>>((d&1)<<3)&255;if(p===a){const B=i+c+d;return l+e[B]&65535}if(p>a)return-1}return-1}var n;(function(e){e[e["Tab"]=9]="Tab";e[e["NewLine"]=10]="NewLine";e[e["FormFeed"]=12]="FormFeed";e[e["CarriageReturn"]=13]="CarriageReturn";e[e["Space"]=32]="Space";e[e["ExclamationMark"]=33]="ExclamationMark";e[e["Number"]=35]="Number";e[e["Amp"]=38]="Amp";e[e["SingleQuote"]=39]="SingleQuote";e[e["DoubleQuote"]=34]="DoubleQuote";e[e["Dash"]=45]="Dash";e[e["Slash"]=47]="Slash";e[e["Zero"]=48]="Zero";e[e["Nine"]=57]="Nine";e[e["Semi"]=59]="Semi";e[e["Lt"]=60]="Lt";e[e["Eq"]=61]="Eq";e[e["Gt"]=62]="Gt";e[e["Questionmark"]=63]="Questionmark";e[e["UpperA"]=65]="UpperA";e[e["LowerA"]=97]="LowerA";e[e["UpperF"]=70]="UpperF";e[e["LowerF"]=102]="LowerF";e[e["UpperZ"]=90]="UpperZ";e[e["LowerZ"]=122]="LowerZ";e[e["LowerX"]=120]="LowerX";e[e["OpeningSquareBracket"]=91]="OpeningSquareBracket"})(n||(n={}));var s;(function(e){e[e["Text"]=1]="Text";e[e["BeforeTagName"]=2]="BeforeTagName";e[e["InTagName"]=3]="InTagName";e[e["InSelfClosingTag"]=4]="InSelfClosingTag";e[e["BeforeClosingTagName"]=5]="BeforeClosingTagName";e[e["InClosingTagName"]=6]="InClosingTagName";e[e["AfterClosingTagName"]=7]="AfterClosingTagName";e[e["BeforeAttributeName"]=8]="BeforeAttributeName";e[e["InAttributeName"]=9]="InAttributeName";e[e["AfterAttributeName"]=10]="AfterAttributeName";e[e["BeforeAttributeValue"]=11]="BeforeAttributeValue";e[e["InAttributeValueDq"]=12]="InAttributeValueDq";e[e["InAttributeValueSq"]=13]="InAttributeValueSq";e[e["InAttributeValueNq"]=14]="InAttributeValueNq";e[e["BeforeDeclaration"]=15]="BeforeDeclaration";e[e["InDeclaration"]=16]="InDeclaration";e[e["InProcessingInstruction"]=17]="InProcessingInstruction";e[e["BeforeComment"]=18]="BeforeComment";e[e["CDATASequence"]=19]="CDATASequence";e[e["DeclarationSequence"]=20]="DeclarationSequence";e[e["InSpecialComment"]=21]="InSpecialComment";e[e["InCommentLike"]=22]="InCommentLike";e[e["SpecialStartSequence"]=23]="SpecialStartSequence";e[e["InSpecialTag"]=24]="InSpecialTag";e[e["InPlainText"]=25]="InPlainText";e[e["InEntity"]=26]="InEntity"})(s||(s={}));function U(e){return e===n.Space||e===n.NewLine||e===n.Tab||e===n.FormFeed||e===n.CarriageReturn}function M(e){return e===n.Slash||e===n.Gt||U(e)}function It(e){return e>=n.LowerA&&e<=n.LowerZ||e>=n.UpperA&&e<=n.UpperZ}var q;(function(e){e[e["NoValue"]=0]="NoValue";e[e["Unquoted"]=1]="Unquoted";e[e["Single"]=2]="Single";e[e["Double"]=3]="Double"})(q||(q={}));var o={Empty:new Uint8Array(0),Cdata:new Uint8Array([67,68,65,84,65,91]),CdataEnd:new Uint8Array([93,93,62]),CommentEnd:new Uint8Array([45,45,33,62]),Doctype:new Uint8Array([100,111,99,116,121,112,101]),IframeEnd:new Uint8Array([60,47,105,102,114,97,109,101]),NoembedEnd:new Uint8Array([60,47,110,111,101,109,98,101,100]),NoframesEnd:new Uint8Array([60,47,110,111,102,114,97,109,101,115]),Plaintext:new Uint8Array([60,47,112,108,97,105,110,116,101,120,116]),ScriptEnd:new Uint8Array([60,47,115,99,114,105,112,116]),StyleEnd:new Uint8Array([60,47,115,116,121,108,101]),TitleEnd:new Uint8Array([60,47,116,105,116,108,101]),TextareaEnd:new Uint8Array([60,47,116,101,120,116,97,114,101,97]),XmpEnd:new Uint8Array([60,47,120,109,112])};var Nt=new Map([[o.IframeEnd[2],o.IframeEnd],[o.NoembedEnd[2],o.NoembedEnd],[o.Plaintext[2],o.Plaintext],[o.ScriptEnd[2],o.ScriptEnd],[o.TitleEnd[2],o.TitleEnd],[o.XmpEnd[2],o.XmpEnd]]);var V=class{constructor({xmlMode:t=false,decodeEntities:i=true,recognizeSelfClosing:a=t},r){h(this,"cbs");h(this,"state",s.Text);h(this,"buffer","");h(this,"sectionStart",0);h(this,"index",0);h(this,"entityStart",0);h(this,"baseState",s.Text);h(this,"isSpecial",false);h(this,"running",true);h(this,"offset",0);h(this,"xmlMode");h(this,"decodeEntities");h(this,"recognizeSelfClosing");h(this,"entityDecoder");h(this,"currentSequence",o.Empty);h(this,"sequenceIndex",0);this.cbs=r;this.xmlMode=t;this.decodeEntities=i;this.recognizeSelfClosing=a;this.entityDecoder=new K(t?X:F,(f,c)=>this.emitCodePoint(f,c))}reset(){this.state=s.Text;this.buffer="";this.sectionStart=0;this.index=0;this.baseState=s.Text;this.isSpecial=false;this.currentSequence=o.Empty;this.sequenceIndex=0;this.running=true;this.offset=0}write(t){this.offset+=this.buffer.length;this.buffer=t;this.parse()}end(){if(this.running)this.finish()}pause(){this.running=false}resume(){this.running=true;if(this.index<this.buffer.length+this.offset){this.parse()}}stateText(t){if(t===n.Lt||!this.decodeEntities&&this.fastForwardTo(n.Lt)){if(this.index>this.sectionStart){this.cbs.ontext(this.sectionStart,this.index)}this.state=s.BeforeTagName;this.sectionStart=this.index}else if(this.decodeEntities&&t===n.Amp){this.startEntity()}}enterTagBody(){if(this.currentSequence===o.Plaintext){this.currentSequence=o.Empty;this.state=s.InPlainText}else if(this.isSpecial){this.state=s.InSpecialTag;this.sequenceIndex=0}else{this.state=s.Text}}stateSpecialStartSequence(t){const i=t|32;if(this.sequenceIndex<this.currentSequence.length){if(i===this.currentSequence[this.sequenceIndex]){this.sequenceIndex++;return}if(this.sequenceIndex===3){if(this.currentSequence===o.ScriptEnd&&i===o.StyleEnd[3]){this.currentSequence=o.StyleEnd;this.sequenceIndex=4;return}if(this.currentSequence===o.TitleEnd&&i===o.TextareaEnd[3]){this.currentSequence=o.TextareaEnd;this.sequenceIndex=4;return}}else if(this.sequenceIndex===4&&this.currentSequence===o.NoembedEnd&&i===o.NoframesEnd[4]){this.currentSequence=o.NoframesEnd;this.sequenceIndex=5;return}}else if(M(t)){this.sequenceIndex=0;this.state=s.InTagName;this.stateInTagName(t);return}this.isSpecial=false;this.currentSequence=o.Empty;this.sequenceIndex=0;this.state=s.InTagName;this.stateInTagName(t)}stateCDATASequence(t){if(t===o.Cdata[this.sequenceIndex]){if(++this.sequenceIndex===o.Cdata.length){this.state=s.InCommentLike;this.currentSequence=o.CdataEnd;this.sequenceIndex=0;this.sectionStart=this.index+1}}else{this.sequenceIndex=0;if(this.xmlMode){this.state=s.InDeclaration;this.stateInDeclaration(t)}else{this.state=s.InSpecialComment;this.stateInSpecialComment(t)}}}fastForwardTo(t){while(++this.index<this.buffer.length+this.offset){if(this.buffer.charCodeAt(this.index-this.offset)===t){return true}}this.index=this.buffer.length+this.offset-1;return false}emitComment(t){this.cbs.oncomment(this.sectionStart,this.index,t);this.sequenceIndex=0;this.sectionStart=this.index+1;this.state=s.Text}stateInCommentLike(t){if(!this.xmlMode&&this.currentSequence===o.CommentEnd&&this.sequenceIndex<=1&&this.index===this.sectionStart+this.sequenceIndex&&t===n.Gt){this.emitComment(this.sequenceIndex)}else if(this.currentSequence===o.CommentEnd&&this.sequenceIndex===2&&t===n.Gt){this.emitComment(2)}else if(this.currentSequence===o.CommentEnd&&this.sequenceIndex===this.currentSequence.length-1&&t!==n.Gt){this.sequenceIndex=Number(t===n.Dash)}else if(t===this.currentSequence[this.sequenceIndex]){if(++this.sequenceIndex===this.currentSequence.length){if(this.currentSequence===o.CdataEnd){this.cbs.oncdata(this.sectionStart,this.index,2)}else{this.cbs.oncomment(this.sectionStart,this.index,3)}this.sequenceIndex=0;this.sectionStart=this.index+1;this.state=s.Text}}else if(this.sequenceIndex===0){if(this.fastForwardTo(this.currentSequence[0])){this.sequenceIndex=1}}else if(t!==this.currentSequence[this.sequenceIndex-1]){this.sequenceIndex=0}}isTagStartChar(t){return this.xmlMode?!M(t):It(t)}stateInSpecialTag(t){if(this.sequenceIndex===this.currentSequence.length){if(M(t)){const i=this.index-this.currentSequence.length;if(this.sectionStart<i){const a=this.index;this.index=i;this.cbs.ontext(this.sectionStart,i);this.index=a}this.isSpecial=false;this.sectionStart=i+2;this.stateInClosingTagName(t);return}this.sequenceIndex=0}if((t|32)===this.currentSequence[this.sequenceIndex]){this.sequenceIndex+=1}else if(this.sequenceIndex===0){if(this.currentSequence===o.TitleEnd||this.currentSequence===o.TextareaEnd){if(this.decodeEntities&&t===n.Amp){this.startEntity()}}else if(this.fastForwardTo(n.Lt)){this.sequenceIndex=1}}else{this.sequenceIndex=Number(t===n.Lt)}}stateBeforeTagName(t){if(t===n.ExclamationMark){this.state=s.BeforeDeclaration;this.sectionStart=this.index+1}else if(t===n.Questionmark){if(this.xmlMode){this.state=s.InProcessingInstruction;this.sequenceIndex=0;this.sectionStart=this.index+1}else{this.state=s.InSpecialComment;this.sectionStart=this.index}}else if(this.isTagStartChar(t)){this.sectionStart=this.index;const i=this.xmlMode||this.cbs.isInForeignContext?.()?void 0:Nt.get(t|32);if(i===void 0){this.state=s.InTagName}else{this.isSpecial=true;this.currentSequence=i;this.sequenceIndex=3;this.state=s.SpecialStartSequence}}else if(t===n.Slash){this.state=s.BeforeClosingTagName}else{this.state=s.Text;this.stateText(t)}}stateInTagName(t){if(M(t)){this.cbs.onopentagname(this.sectionStart,this.index);this.sectionStart=-1;this.state=s.BeforeAttributeName;this.stateBeforeAttributeName(t)}}stateBeforeClosingTagName(t){if(U(t)){if(this.xmlMode){}else{this.state=s.InSpecialComment;this.sectionStart=this.index}}else if(t===n.Gt){this.state=s.Text;if(!this.xmlMode){this.sectionStart=this.index+1}}else{this.state=this.isTagStartChar(t)?s.InClosingTagName:s.InSpecialComment;this.sectionStart=this.index}}stateInClosingTagName(t){if(M(t)){this.cbs.onclosetag(this.sectionStart,this.index);this.sectionStart=-1;this.state=s.AfterClosingTagName;this.stateAfterClosingTagName(t)}}stateAfterClosingTagName(t){if(t===n.Gt||this.fastForwardTo(n.Gt)){this.state=s.Text;this.sectionStart=this.index+1}}stateBeforeAttributeName(t){if(t===n.Gt){this.cbs.onopentagend(this.index);this.enterTagBody();this.sectionStart=this.index+1}else if(t===n.Slash){this.state=s.InSelfClosingTag}else if(!U(t)){this.state=s.InAttributeName;this.sectionStart=this.index}}stateInSelfClosingTag(t){if(t===n.Gt){this.cbs.onselfclosingtag(this.index);this.sectionStart=this.index+1;if(!this.recognizeSelfClosing){this.enterTagBody();return}this.state=s.Text;this.isSpecial=false;this.currentSequence=o.Empty}else if(!U(t)){this.state=s.BeforeAttributeName;this.stateBeforeAttributeName(t)}}stateInAttributeName(t){if(t===n.Eq||M(t)){this.cbs.onattribname(this.sectionStart,this.index);this.sectionStart=this.index;this.state=s.AfterAttributeName;this.stateAfterAttributeName(t)}}stateAfterAttributeName(t){if(t===n.Eq){this.state=s.BeforeAttributeValue}else if(t===n.Slash||t===n.Gt){this.cbs.onattribend(q.NoValue,this.sectionStart);this.sectionStart=-1;this.state=s.BeforeAttributeName;this.stateBeforeAttributeName(t)}else if(!U(t)){this.cbs.onattribend(q.NoValue,this.sectionStart);this.state=s.InAttributeName;this.sectionStart=this.index}}stateBeforeAttributeValue(t){if(t===n.DoubleQuote){this.state=s.InAttributeValueDq;this.sectionStart=this.index+1}else if(t===n.SingleQuote){this.state=s.InAttributeValueSq;this.sectionStart=this.index+1}else if(!U(t)){this.sectionStart=this.index;this.state=s.InAttributeValueNq;this.stateInAttributeValueNoQuotes(t)}}handleInAttributeValue(t,i){if(t===i||!this.decodeEntities&&this.fastForwardTo(i)){this.cbs.onattribdata(this.sectionStart,this.index);this.sectionStart=-1;this.cbs.onattribend(i===n.DoubleQuote?q.Double:q.Single,this.index+1);this.state=s.BeforeAttributeName}else if(this.decodeEntities&&t===n.Amp){this.startEntity()}}stateInAttributeValueDoubleQuotes(t){this.handleInAttributeValue(t,n.DoubleQuote)}stateInAttributeValueSingleQuotes(t){this.handleInAttributeValue(t,n.SingleQuote)}stateInAttributeValueNoQuotes(t){if(U(t)||t===n.Gt){this.cbs.onattribdata(this.sectionStart,this.index);this.sectionStart=-1;this.cbs.onattribend(q.Unquoted,this.index);this.state=s.BeforeAttributeName;this.stateBeforeAttributeName(t)}else if(this.decodeEntities&&t===n.Amp){this.startEntity()}}stateBeforeDeclaration(t){if(t===n.OpeningSquareBracket){this.state=s.CDATASequence;this.sequenceIndex=0}else if(this.xmlMode){this.state=t===n.Dash?s.BeforeComment:s.InDeclaration}else if((t|32)===o.Doctype[0]){this.state=s.DeclarationSequence;this.currentSequence=o.Doctype;this.sequenceIndex=1}else if(t===n.Gt){this.cbs.oncomment(this.sectionStart,this.index,0);this.state=s.Text;this.sectionStart=this.index+1}else if(t===n.Dash){this.state=s.BeforeComment}else{this.state=s.InSpecialComment}}stateDeclarationSequence(t){if(this.sequenceIndex===this.currentSequence.length){this.state=s.InDeclaration;this.stateInDeclaration(t)}else if((t|32)===this.currentSequence[this.sequenceIndex]){this.sequenceIndex+=1}else if(t===n.Gt){this.cbs.oncomment(this.sectionStart,this.index,0);this.state=s.Text;this.sectionStart=this.index+1}else{this.state=s.InSpecialComment}}stateInDeclaration(t){if(t===n.Gt||this.fastForwardTo(n.Gt)){this.cbs.ondeclaration(this.sectionStart,this.index);this.state=s.Text;this.sectionStart=this.index+1}}stateInProcessingInstruction(t){if(t===n.Questionmark){this.sequenceIndex=1}else if(t===n.Gt&&this.sequenceIndex===1){this.cbs.onprocessinginstruction(this.sectionStart,this.index-1);this.sequenceIndex=0;this.state=s.Text;this.sectionStart=this.index+1}else{this.sequenceIndex=Number(this.fastForwardTo(n.Questionmark))}}stateBeforeComment(t){if(t===n.Dash){this.state=s.InCommentLike;this.currentSequence=o.CommentEnd;this.sequenceIndex=0;this.sectionStart=this.index+1}else if(this.xmlMode){this.state=s.InDeclaration}else if(t===n.Gt){this.cbs.oncomment(this.sectionStart,this.index,0);this.state=s.Text;this.sectionStart=this.index+1}else{this.state=s.InSpecialComment}}stateInSpecialComment(t){if(t===n.Gt||this.fastForwardTo(n.Gt)){this.cbs.oncomment(this.sectionStart,this.index,0);this.state=s.Text;this.sectionStart=this.index+1}}startEntity(){this.baseState=this.state;this.state=s.InEntity;this.entityStart=this.index;this.entityDecoder.startEntity(this.xmlMode?E.Strict:this.baseState===s.Text||this.baseState===s.InSpecialTag?E.Legacy:E.Attribute)}stateInEntity(){const t=this.index-this.offset;const i=this.entityDecoder.write(this.buffer,t);if(i>=0){this.state=this.baseState;if(i===0){this.index-=1}}else{if(t<this.buffer.length&&this.buffer.charCodeAt(t)===n.Amp){this.state=this.baseState;this.index-=1;return}this.index=this.offset+this.buffer.length-1}}cleanup(){if(this.running&&this.sectionStart!==this.index){if(this.state===s.Text||this.state===s.InPlainText||this.state===s.InSpecialTag&&this.sequenceIndex===0){this.cbs.ontext(this.sectionStart,this.index);this.sectionStart=this.index}else if(this.state===s.InAttributeValueDq||this.state===s.InAttributeValueSq||this.state===s.InAttributeValueNq){this.cbs.onattribdata(this.sectionStart,this.index);this.sectionStart=this.index}}}shouldContinue(){return this.index<this.buffer.length+this.offset&&this.running}parse(){while(this.shouldContinue()){const t=this.buffer.charCodeAt(this.index-this.offset);switch(this.state){case s.Text:{this.stateText(t);break}case s.InPlainText:{this.index=this.buffer.length+this.offset-1;break}case s.SpecialStartSequence:{this.stateSpecialStartSequence(t);break}case s.InSpecialTag:{this.stateInSpecialTag(t);break}case s.CDATASequence:{this.stateCDATASequence(t);break}case s.DeclarationSequence:{this.stateDeclarationSequence(t);break}case s.InAttributeValueDq:{this.stateInAttributeValueDoubleQuotes(t);break}case s.InAttributeName:{this.stateInAttributeName(t);break}case s.InCommentLike:{this.stateInCommentLike(t);break}case s.InSpecialComment:{this.stateInSpecialComment(t);break}case s.BeforeAttributeName:{this.stateBeforeAttributeName(t);break}case s.InTagName:{this.stateInTagName(t);break}case s.InClosingTagName:{this.stateInClosingTagName(t);break}case s.BeforeTagName:{this.stateBeforeTagName(t);break}case s.AfterAttributeName:{this.stateAfterAttributeName(t);break}case s.InAttributeValueSq:{this.stateInAttributeValueSingleQuotes(t);break}case s.BeforeAttributeValue:{this.stateBeforeAttributeValue(t);break}case s.BeforeClosingTagName:{this.stateBeforeClosingTagName(t);break}case s.AfterClosingTagName:{this.stateAfterClosingTagName(t);break}case s.InAttributeValueNq:{this.stateInAttributeValueNoQuotes(t);break}case s.InSelfClosingTag:{this.stateInSelfClosingTag(t);break}case s.InDeclaration:{this.stateInDeclaration(t);break}case s.BeforeDeclaration:{this.stateBeforeDeclaration(t);break}case s.BeforeComment:{this.stateBeforeComment(t);break}case s.InProcessingInstruction:{this.stateInProcessingInstruction(t);break}case s.InEntity:{this.stateInEntity();break}}this.index++}this.cleanup()}finish(){if(this.state===s.InEntity){this.entityDecoder.end();this.state=this.baseState}this.handleTrailingData();this.cbs.onend()}handleTrailingCommentLikeData(t){if(this.state!==s.InCommentLike){return false}if(this.currentSequence===o.CdataEnd){if(this.xmlMode){if(this.sectionStart<t){this.cbs.oncdata(this.sectionStart,t,0)}}else{const i=this.sectionStart-o.Cdata.length-1;this.cbs.oncomment(i,t,0)}}else{const i=this.xmlMode?0:Math.min(this.sequenceIndex,o.CommentEnd.length-1);this.cbs.oncomment(this.sectionStart,t,i)}return true}handleTrailingMarkupDeclaration(t){if(this.xmlMode){switch(this.state){case s.InSpecialComment:case s.BeforeComment:case s.CDATASequence:case s.DeclarationSequence:case s.InDeclaration:{this.cbs.ontext(this.sectionStart,t);return true}default:{return false}}}switch(this.state){case s.BeforeDeclaration:case s.InSpecialComment:case s.BeforeComment:case s.CDATASequence:{this.cbs.oncomment(this.sectionStart,t,0);return true}case s.DeclarationSequence:{if(this.sequenceIndex!==o.Doctype.length){this.cbs.oncomment(this.sectionStart,t,0)}return true}case s.InDeclaration:{return true}default:{return false}}}handleTrailingData(){const t=this.buffer.length+this.offset;if(this.handleTrailingCommentLikeData(t)||this.handleTrailingMarkupDeclaration(t)){return}if(this.sectionStart>=t){return}switch(this.state){case s.InTagName:case s.BeforeAttributeName:case s.BeforeAttributeValue:case s.AfterAttributeName:case s.InAttributeName:case s.InAttributeValueSq:case s.InAttributeValueDq:case s.InAttributeValueNq:case s.InClosingTagName:{break}default:{this.cbs.ontext(this.sectionStart,t)}}}emitCodePoint(t,i){if(this.baseState!==s.Text&&this.baseState!==s.InSpecialTag){if(this.sectionStart<this.entityStart){this.cbs.onattribdata(this.sectionStart,this.entityStart)}this.sectionStart=this.entityStart+i;this.index=this.sectionStart-1;this.cbs.onattribentity(t)}else{if(this.sectionStart<this.entityStart){this.cbs.ontext(this.sectionStart,this.entityStart)}this.sectionStart=this.entityStart+i;this.index=this.sectionStart-1;this.cbs.ontextentity(t,this.sectionStart)}}};var{fromCodePoint:rt}=String;var _=new Set(["input","option","optgroup","select","button","datalist","textarea"]);var R=new Set(["p"]);var z=new Set(["h1","h2","h3","h4","h5","h6","p"]);var ht=new Set(["thead","tbody"]);var ot=new Set(["dd","dt"]);var ct=new Set(["rt","rp"]);var Et=new Map([["tr",new Set(["tr","th","td"])],["th",new Set(["th"])],["td",new Set(["thead","th","td"])],["body",new Set(["head","link","script"])],["a",new Set(["a"])],["li",new Set(["li"])],["p",R],["h1",z],["h2",z],["h3",z],["h4",z],["h5",z],["h6",z],["select",_],["input",_],["output",_],["button",_],["datalist",_],["textarea",_],["option",new Set(["option"])],["optgroup",new Set(["optgroup","option"])],["dd",ot],["dt",ot],["address",R],["article",R],["aside",R],["blockquote",R],["details",R],["div",R],["dl",R],["fieldset",R],["figcaption",R],["figure",R],["footer",R],["form",R],["header",R],["hr",R],["main",R],["nav",R],["ol",R],["pre",R],["section",R],["table",R],["ul",R],["rt",ct],["rp",ct],["tbody",ht],["tfoot",ht]]);var ut="doctype";var qt=new Set(["area","base","basefont","br","col","command","embed","frame","hr","img","input","isindex","keygen","link","meta","param","source","track","wbr"]);var Bt=new Set(["math","svg"]);var ft=new Set(["mi","mo","mn","ms","mtext","annotation-xml","foreignObject","desc","title"]);var lt=new Map([["altglyph","altGlyph"],["altglyphdef","altGlyphDef"],["altglyphitem","altGlyphItem"],["animatecolor","animateColor"],["animatemotion","animateMotion"],["animatetransform","animateTransform"],["clippath","clipPath"],["feblend","feBlend"],["fecolormatrix","feColorMatrix"],["fecomponenttransfer","feComponentTransfer"],["fecomposite","feComposite"],["feconvolvematrix","feConvolveMatrix"],["fediffuselighting","feDiffuseLighting"],["fedisplacementmap","feDisplacementMap"],["fedistantlight","feDistantLight"],["fedropshadow","feDropShadow"],["feflood","feFlood"],["fefunca","feFuncA"],["fefuncb","feFuncB"],["fefuncg","feFuncG"],["fefuncr","feFuncR"],["fegaussianblur","feGaussianBlur"],["feimage","feImage"],["femerge","feMerge"],["femergenode","feMergeNode"],["femorphology","feMorphology"],["feoffset","feOffset"],["fepointlight","fePointLight"],["fespecularlighting","feSpecularLighting"],["fespotlight","feSpotLight"],["fetile","feTile"],["feturbulence","feTurbulence"],["foreignobject","foreignObject"],["glyphref","glyphRef"],["lineargradient","linearGradient"],["radialgradient","radialGradient"],["textpath","textPath"]]);var J;(function(e){e[e["None"]=0]="None";e[e["Svg"]=1]="Svg";e[e["MathML"]=2]="MathML"})(J||(J={}));var kt=/\s|\//;var G=class{constructor(t,i={}){h(this,"options");h(this,"startIndex",0);h(this,"endIndex",0);h(this,"openTagStart",0);h(this,"tagname","");h(this,"attribname","");h(this,"attribvalue","");h(this,"attribs",null);h(this,"stack",[]);h(this,"foreignContext");h(this,"cbs");h(this,"lowerCaseTagNames");h(this,"lowerCaseAttributeNames");h(this,"recognizeSelfClosing");h(this,"htmlMode");h(this,"tokenizer");h(this,"buffers",[]);h(this,"bufferOffset",0);h(this,"writeIndex",0);h(this,"ended",false);this.options=i;this.cbs=t??{};this.htmlMode=!this.options.xmlMode;this.lowerCaseTagNames=i.lowerCaseTags??this.htmlMode;this.lowerCaseAttributeNames=i.lowerCaseAttributeNames??this.htmlMode;this.recognizeSelfClosing=i.recognizeSelfClosing??!this.htmlMode;this.tokenizer=new(i.Tokenizer??V)(this.options,this);this.foreignContext=[J.None];this.cbs.onparserinit?.(this)}ontext(t,i){const a=this.getSlice(t,i);this.endIndex=i-1;this.cbs.ontext?.(a);this.startIndex=i}ontextentity(t,i){this.endIndex=i-1;this.cbs.ontext?.(rt(t));this.startIndex=i}isInForeignContext(){return this.foreignContext[0]!==J.None}isVoidElement(t){return this.htmlMode&&qt.has(t)}readTagName(t,i){const a=this.lowerCaseTagNames?this.getSlice(t,i).toLowerCase():this.getSlice(t,i);if(!(this.lowerCaseTagNames&&this.htmlMode)){return a}if(this.foreignContext[0]===J.Svg){return lt.get(a)??a}if(this.foreignContext.length>1){const r=lt.get(a);if(r!==void 0&&this.stack.includes(r)){return r}}if(!this.isInForeignContext()){return a==="image"?"img":a}return a}onopentagname(t,i){this.endIndex=i;this.emitOpenTag(this.readTagName(t,i))}emitOpenTag(t){this.openTagStart=this.startIndex;this.tagname=t;if(this.htmlMode&&t==="form"&&this.stack.includes("form")){this.tagname="";return}const i=this.htmlMode&&Et.get(t);if(i){while(this.stack.length>0&&i.has(this.stack[0])){this.popElement(true)}}if(!this.isVoidElement(t)){this.stack.unshift(t);if(this.htmlMode){if(t==="svg"){this.foreignContext.unshift(J.Svg)}else if(t==="math"){this.foreignContext.unshift(J.MathML)}else if(ft.has(t)){this.foreignContext.unshift(J.None)}}}this.cbs.onopentagname?.(t);if(this.cbs.onopentag)this.attribs={}}endOpenTag(t){this.startIndex=this.openTagStart;if(this.attribs){this.cbs.onopentag?.(this.tagname,this.attribs,t);this.attribs=null}if(this.cbs.onclosetag&&this.isVoidElement(this.tagname)){this.cbs.onclosetag(this.tagname,true)}this.tagname=""}onopentagend(t){this.endIndex=t;this.endOpenTag(false);this.startIndex=t+1}onclosetag(t,i){this.endIndex=i;const a=this.readTagName(t,i);if(!this.isVoidElement(a)){const r=this.stack.indexOf(a);if(r!==-1){for(let f=0;f<r;f++){this.popElement(true)}this.popElement(false)}else if(this.htmlMode&&a==="p"){this.emitOpenTag("p");this.closeCurrentTag(true)}}else if(this.htmlMode&&a==="br"){this.cbs.onopentagname?.("br");this.cbs.onopentag?.("br",{},true);this.cbs.onclosetag?.("br",false)}this.startIndex=i+1}onselfclosingtag(t){this.endIndex=t;if(this.recognizeSelfClosing||this.isInForeignContext()){this.closeCurrentTag(false);this.startIndex=t+1}else{this.onopentagend(t)}}popElement(t){const i=this.stack.shift();if(this.htmlMode&&(Bt.has(i)||ft.has(i))){this.foreignContext.shift()}this.cbs.onclosetag?.(i,t)}closeCurrentTag(t){const i=this.tagname;this.endOpenTag(t);if(this.stack[0]===i){this.popElement(!t)}}onattribname(t,i){this.startIndex=t;const a=this.getSlice(t,i);this.attribname=this.lowerCaseAttributeNames?a.toLowerCase():a}onattribdata(t,i){this.attribvalue+=this.getSlice(t,i)}onattribentity(t){this.attribvalue+=rt(t)}onattribend(t,i){this.endIndex=i;this.cbs.onattribute?.(this.attribname,this.attribvalue,t===q.Double?'"':t===q.Single?"'":t===q.NoValue?void 0:null);if(this.attribs&&!Object.hasOwn(this.attribs,this.attribname)){this.attribs[this.attribname]=this.attribvalue}this.attribvalue=""}getInstructionName(t){const i=t.search(kt);let a=i<0?t:t.substr(0,i);if(this.lowerCaseTagNames){a=a.toLowerCase()}return a}ondeclaration(t,i){this.endIndex=i;const a=this.getSlice(t,i);if(this.cbs.onprocessinginstruction){const r=this.htmlMode?this.lowerCaseTagNames?ut:a.slice(0,ut.length):this.getInstructionName(a);this.cbs.onprocessinginstruction(`!${r}`,`!${a}`)}this.startIndex=i+1}onprocessinginstruction(t,i){this.endIndex=i;const a=this.getSlice(t,i);if(this.cbs.onprocessinginstruction){const r=this.getInstructionName(a);this.cbs.onprocessinginstruction(`?${r}`,`?${a}`)}this.startIndex=i+1}oncomment(t,i,a){this.endIndex=i;this.cbs.oncomment?.(this.getSlice(t,i-a));this.cbs.oncommentend?.();this.startIndex=i+1}oncdata(t,i,a){this.endIndex=i;const r=this.getSlice(t,i-a);if(!this.htmlMode||this.options.recognizeCDATA){this.cbs.oncdatastart?.();this.cbs.ontext?.(r);this.cbs.oncdataend?.()}else if(this.isInForeignContext()){this.cbs.ontext?.(r)}else{this.cbs.oncomment?.(`[CDATA[${r}]]`);this.cbs.oncommentend?.()}this.startIndex=i+1}onend(){if(this.cbs.onclosetag){this.endIndex=this.startIndex;for(let t=0;t<this.stack.length;t++){this.cbs.onclosetag(this.stack[t],true)}}this.cbs.onend?.()}reset(){this.cbs.onreset?.();this.tokenizer.reset();this.tagname="";this.attribname="";this.attribvalue="";this.attribs=null;this.stack.length=0;this.startIndex=0;this.endIndex=0;this.cbs.onparserinit?.(this);this.buffers.length=0;this.foreignContext.length=0;this.foreignContext.unshift(J.None);this.bufferOffset=0;this.writeIndex=0;this.ended=false}parseComplete(t){this.reset();this.end(t)}getSlice(t,i){if(t===i){return""}while(t-this.bufferOffset>=this.buffers[0].length){this.shiftBuffer()}let a=this.buffers[0].slice(t-this.bufferOffset,i-this.bufferOffset);while(i-this.bufferOffset>this.buffers[0].length){this.shiftBuffer();a+=this.buffers[0].slice(0,i-this.bufferOffset)}return a}shiftBuffer(){this.bufferOffset+=this.buffers[0].length;this.writeIndex--;this.buffers.shift()}write(t){if(this.ended){this.cbs.onerror?.(new Error(".write() after done!"));return}this.buffers.push(t);if(this.tokenizer.running){this.tokenizer.write(t);this.writeIndex++}}end(t){if(this.ended){this.cbs.onerror?.(new Error(".end() after done!"));return}if(t)this.write(t);this.ended=true;this.tokenizer.end()}pause(){this.tokenizer.pause()}resume(){this.tokenizer.resume();while(this.tokenizer.running&&this.writeIndex<this.buffers.length){this.tokenizer.write(this.buffers[this.writeIndex++])}if(this.ended)this.tokenizer.end()}};return wt(yt);})();










const HEAD_ELEMENTS = new Set(['base', 'basefont', 'bgsound', 'link', 'meta', 'noscript', 'script', 'style', 'template', 'title']);



const MAXIMUM_MARKUP_DEPTH = 512;
const XML_TYPES = new Set(['text/xml', 'application/xml', 'application/xhtml+xml', 'image/svg+xml']);



function lineCounter(text) {
let at = 0, line = 0;
return function lineOf(offset) {
for (; at < offset && at < text.length; at++) if (text.charCodeAt(at) === 10) line++;
return line;
};
}



function xmlElement(name, attributes) {
const element = new Element(name);
element.tagName = element.nodeName = name;
element.localName = name.slice(name.indexOf(':') + 1);
element.namespaceURI = attributes[name.indexOf(':') >= 0 ? 'xmlns:' + name.slice(0, name.indexOf(':')) : 'xmlns'] || null;
return element;
}






function buildMarkup(text, target, how) {
const doc = how.document || null;
const stack = [target];
let bodyStarted = false;
let parser = null;
const lineOf = how.page ? lineCounter(text) : null;
const top = function () { return stack[Math.min(stack.length, MAXIMUM_MARKUP_DEPTH) - 1]; };
const insert = function (parent, node) {
if (how.before && parent === target && how.before.parentNode === target) target.insertBefore(node, how.before);
else parent.appendChild(node);
};


const parentFor = function (name) {
const node = top();
if (!doc || (node !== doc && node !== doc.documentElement && node !== doc.head)) return node;
if (!bodyStarted && name !== null && HEAD_ELEMENTS.has(name)) return doc.head;
bodyStarted = true;
return doc.body;
};
const handler = {
onopentag: function (name, attributes) {
if (!how.xml && (name === 'html' || name === 'head' || name === 'body')) {
if (!doc) { stack.push(top()); return; }
const element = name === 'html' ? doc.documentElement : name === 'head' ? doc.head : doc.body;
if (name === 'body') bodyStarted = true;
for (const key of Object.keys(attributes)) if (!element.hasAttribute(key)) element.setAttribute(key, attributes[key]);
stack.push(element);
return;
}
const element = how.xml ? xmlElement(name, attributes) : createElementByName(name);
if (element instanceof HTMLScriptElement) {
element._script.parserInserted = true;
if (!how.page) element._script.started = true;
else element._script.line = lineOf(parser.endIndex + 1);
}
for (const key of Object.keys(attributes)) element.setAttribute(key, attributes[key]);
insert(parentFor(how.xml ? null : name), element);
stack.push(element);
},
onclosetag: function (name) {
const element = stack.pop();
if (!doc || how.xml) return;
if (name === 'title' && element.parentNode === doc.head) doc.title = element.textContent.replace(/[\t\n\f\r ]+/g, ' ').trim();
if (!how.page) return;
if (name === 'style' && /@font-face/i.test(element.textContent)) deferred('canvas2d').addStyleSheetFontFaces(element.textContent);
else if (name === 'script' && how.before !== undefined && element.hasAttribute('src')) writtenScripts.push(element);
else if (name === 'script') pageScriptMet(element, element.textContent, element._script.line);
},
ontext: function (data) {
const node = top();
if (doc && !how.xml && !bodyStarted && (node === doc || node === doc.documentElement || node === doc.head) && !/[^\t\n\f\r ]/.test(data)) return;
const parent = how.xml ? node : parentFor(null);
const last = how.before && parent === target ? how.before.previousSibling : parent.lastChild;
if (last instanceof Text) last.data += data;
else insert(parent, new Text(data));
},
oncomment: function (data) {
const node = top();
insert(node === doc && !how.xml ? doc.documentElement : node, new Comment(data));
},
};
parser = new htmlparser2.Parser(handler, {
xmlMode: !!how.xml, decodeEntities: true, lowerCaseTags: !how.xml, lowerCaseAttributeNames: !how.xml,
recognizeSelfClosing: !!how.xml, recognizeCDATA: !!how.xml,
});
parser.end(String(text));
}






const writtenScripts = [];
function runWrittenScripts() {
while (writtenScripts.length) {
const element = writtenScripts.shift();
pageScriptMet(element, element.textContent, 0);
}
}

function writeMarkup(text) {
const script = document.currentScript;
if (document.readyState !== 'loading' || !script || !script._script.parserInserted || !script.parentNode) {
warnOnce('document.write after the page has loaded would replace the page; the text is ignored');
return;
}


const state = script._script;
if (!('writeBefore' in state)) state.writeBefore = script.nextSibling;
buildMarkup(text, script.parentNode, { document: document, page: true, before: state.writeBefore });
}



function parseFragment(text) {
const holder = new HTMLElement('#fragment');
buildMarkup(text, holder, {});
return holder.childNodes.slice();
}



const VOID_ELEMENT_NAMES = new Set(['area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'frame', 'hr', 'img', 'input',
'keygen', 'link', 'meta', 'param', 'source', 'track', 'wbr']);
const RAW_TEXT_PARENTS = new Set(['style', 'script', 'xmp', 'iframe', 'noembed', 'noframes', 'plaintext']);

function escapeMarkup(text, inAttribute, xml) {
text = String(text).replace(/&/g, '&amp;');
if (!xml) text = text.replace(/\u00a0/g, '&nbsp;');
if (inAttribute) return text.replace(/"/g, '&quot;').replace(xml ? /</g : /$^/g, '&lt;');
return text.replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function serializeNode(node, xml, root) {
if (node instanceof Text) {
const parent = node.parentNode;
return !xml && parent instanceof Element && RAW_TEXT_PARENTS.has(parent.localName) ? node.data : escapeMarkup(node.data, false, xml);
}
if (node instanceof Comment) return '<!--' + node.data + '-->';
if (node instanceof Document) {
let out = '';
for (const child of node.childNodes) out += serializeNode(child, xml, true);
return out;
}
if (!(node instanceof Element)) return '';
const inHTML = node.namespaceURI === HTML_NAMESPACE;
const name = inHTML ? node.localName : node.tagName;
let out = '<' + name;

if (xml && inHTML && !node._attributes.has('xmlns') && (root !== false || !(node.parentNode instanceof Element) ||
node.parentNode.namespaceURI !== HTML_NAMESPACE)) {
out += ' xmlns="' + HTML_NAMESPACE + '"';
}
for (const [key, value] of node._attributes) out += ' ' + key + '="' + escapeMarkup(value, true, xml) + '"';
if (inHTML && VOID_ELEMENT_NAMES.has(name)) return out + (xml ? ' />' : '>');
if (xml && !inHTML && !node.childNodes.length) return out + '/>';
return out + '>' + serializeChildren(node, xml) + '</' + name + '>';
}

function serializeChildren(node, xml) {
let out = '';
for (const child of node.childNodes) out += serializeNode(child, xml, false);
return out;
}



class DOMParser {
parseFromString(text, type) {
if (arguments.length < 2) throw domTypeError('DOMParser', 'parseFromString', argumentsRequired(2, arguments.length));
type = String(type);
if (type === 'text/html') {
const doc = makeHTMLDocument();
buildMarkup(text, doc, { document: doc });
doc.readyState = 'complete';
return doc;
}
if (!XML_TYPES.has(type)) {
throw domTypeError('DOMParser', 'parseFromString', "The provided value '" + type + "' is not a valid enum value of type DOMParserSupportedType.");
}
const doc = new Document();
buildMarkup(text, doc, { xml: true });
doc.contentType = type;
doc.readyState = 'complete';
return doc;
}
}

class XMLSerializer {
serializeToString(node) {
if (!(node instanceof Node)) throw domTypeError('XMLSerializer', 'serializeToString', notOfType(1, 'Node'));
return serializeNode(node, true);
}
}
({ htmlparser2: htmlparser2, HEAD_ELEMENTS: HEAD_ELEMENTS, MAXIMUM_MARKUP_DEPTH: MAXIMUM_MARKUP_DEPTH,
  XML_TYPES: XML_TYPES, lineCounter: lineCounter, xmlElement: xmlElement, buildMarkup: buildMarkup,
  writtenScripts: writtenScripts, runWrittenScripts: runWrittenScripts, writeMarkup: writeMarkup,
  parseFragment: parseFragment, VOID_ELEMENT_NAMES: VOID_ELEMENT_NAMES, RAW_TEXT_PARENTS: RAW_TEXT_PARENTS,
  escapeMarkup: escapeMarkup, serializeNode: serializeNode, serializeChildren: serializeChildren,
  DOMParser: DOMParser, XMLSerializer: XMLSerializer, });
//# sourceURL=vornix-html.js
*/};
DEFERRED_INSIDE.html = 'page';

// The deferred group 'audio' (audio/buffer.js, audio/params.js, audio/nodes.js, audio/spatial.js, audio/analysis.js, audio/dynamics.js, audio/script.js, audio/context.js, audio/media.js): compiled on first use by
// deferred('audio').
DEFERRED_TEXT.audio = function () {/*





const audioKey = {};
const MIN_SAMPLE_RATE = 3000, MAX_SAMPLE_RATE = 768000, MAX_AUDIO_CHANNELS = 32;

function checkBufferShape(owner, method, channels, length, sampleRate) {
if (!(channels >= 1 && channels <= MAX_AUDIO_CHANNELS)) {
throw new DOMException(failedTo(owner, method, 'The number of channels provided (' + channels + ') is outside the range [1, ' +
MAX_AUDIO_CHANNELS + '].'), 'NotSupportedError');
}
if (!(length >= 1)) {
throw new DOMException(failedTo(owner, method, 'The number of frames provided (' + length +
') is less than or equal to the minimum bound (0).'), 'NotSupportedError');
}
if (!(sampleRate >= MIN_SAMPLE_RATE && sampleRate <= MAX_SAMPLE_RATE)) {
throw new DOMException(failedTo(owner, method, 'The sample rate provided (' + sampleRate + ') is outside the range [' +
MIN_SAMPLE_RATE + ', ' + MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
}
}

function makeAudioBuffer(channels, length, sampleRate, storage) {
const buffer = Object.create(AudioBuffer.prototype);
initAudioBuffer(buffer, channels, length, sampleRate, storage);
return buffer;
}

function initAudioBuffer(buffer, channels, length, sampleRate, storage) {
const bytes = storage || new ArrayBuffer(channels * length * 4);
const views = [];
for (let c = 0; c < channels; c++) views.push(new Float32Array(bytes, c * length * 4, length));
Object.defineProperty(buffer, '_buffer', { value: { storage: bytes, channels: views, length: length, sampleRate: sampleRate } });
}

class AudioBuffer {
constructor(options) {
if (options === null || typeof options !== 'object') {
throw domTypeError('AudioBuffer', null, "1 argument required, but only 0 present.");
}
if (options.length === undefined) throw domTypeError('AudioBuffer', null, "Failed to read the 'length' property from 'AudioBufferOptions': Required member is undefined.");
if (options.sampleRate === undefined) throw domTypeError('AudioBuffer', null, "Failed to read the 'sampleRate' property from 'AudioBufferOptions': Required member is undefined.");
const channels = options.numberOfChannels === undefined ? 1 : Math.floor(Number(options.numberOfChannels));
const length = Math.floor(Number(options.length));
const sampleRate = Number(options.sampleRate);
checkBufferShape('AudioBuffer', null, channels, length, sampleRate);
initAudioBuffer(this, channels, length, sampleRate, null);
}
get sampleRate() { return this._buffer.sampleRate; }
get length() { return this._buffer.length; }
get duration() { return this._buffer.length / this._buffer.sampleRate; }
get numberOfChannels() { return this._buffer.channels.length; }
getChannelData(channel) {
const views = this._buffer.channels;
channel = Number(channel) >>> 0;
if (arguments.length < 1) throw domTypeError('AudioBuffer', 'getChannelData', argumentsRequired(1, 0));
if (channel >= views.length) {
throw new DOMException(failedTo('AudioBuffer', 'getChannelData', 'channel index (' + channel + ') exceeds number of channels (' +
views.length + ')'), 'IndexSizeError');
}
return views[channel];
}
copyFromChannel(destination, channel, start) {
if (!(destination instanceof Float32Array)) throw domTypeError('AudioBuffer', 'copyFromChannel', notOfType(1, 'Float32Array'));
const source = this._channelFor('copyFromChannel', channel);
start = start === undefined ? 0 : Number(start) >>> 0;
if (start >= source.length) return;
destination.set(source.subarray(start, start + Math.min(destination.length, source.length - start)));
}
copyToChannel(source, channel, start) {
if (!(source instanceof Float32Array)) throw domTypeError('AudioBuffer', 'copyToChannel', notOfType(1, 'Float32Array'));
const target = this._channelFor('copyToChannel', channel);
start = start === undefined ? 0 : Number(start) >>> 0;
if (start >= target.length) return;
target.set(source.subarray(0, Math.min(source.length, target.length - start)), start);
}
_channelFor(method, channel) {
const views = this._buffer.channels;
channel = Number(channel) >>> 0;
if (channel >= views.length) {
throw new DOMException(failedTo('AudioBuffer', method, 'The channelNumber provided (' + channel + ') is outside the range [0, ' +
(views.length - 1) + '].'), 'IndexSizeError');
}
return views[channel];
}
}






const PARAM_VALUE = 0, PARAM_SET_AT = 1, PARAM_LINEAR = 2, PARAM_EXPONENTIAL = 3, PARAM_TARGET = 4, PARAM_CANCEL = 5,
PARAM_HOLD = 6;
const FLOAT_MAX = 3.4028234663852886e38;
const FLOAT_MIN_POSITIVE = 1.401298464324817e-45;

function finiteArgument(owner, method, value) {
const number = Number(value);
if (!Number.isFinite(number)) throw domTypeError(owner, method, 'The provided double value is non-finite.');
return number;
}

function nonNegativeTime(method, time, what) {
time = finiteArgument('AudioParam', method, time);
if (time < 0) throw new RangeError(failedTo('AudioParam', method, (what || 'Time') + ' must be a finite non-negative number: ' + time));
return time;
}


function timelineValue(events, intrinsic, t) {
let state = { kind: 'hold', value: intrinsic };
let previousTime = 0;
const stateAt = function (s, at) {
if (s.kind === 'target') return s.tau > 0 ? s.target + (s.value - s.target) * Math.exp(-(at - s.start) / s.tau) : s.target;
if (s.kind === 'curve') {
const c = s.curve, n = c.length;
if (at >= s.start + s.duration || n === 1) return c[n - 1];
const position = Math.max(0, (at - s.start) / s.duration * (n - 1));
const k = Math.floor(position);
return k >= n - 1 ? c[n - 1] : c[k] + (c[k + 1] - c[k]) * (position - k);
}
return s.value;
};
for (const e of events) {
if (e.type === PARAM_LINEAR || e.type === PARAM_EXPONENTIAL) {
const v0 = stateAt(state, previousTime);
if (t < e.time) {
const span = e.time - previousTime;
if (span <= 0) return e.value;
const fraction = (t - previousTime) / span;
if (e.type === PARAM_LINEAR) return v0 + (e.value - v0) * fraction;
if (v0 * e.value <= 0) return v0;
return v0 * Math.pow(e.value / v0, fraction);
}
state = { kind: 'hold', value: e.value };
previousTime = e.time;
continue;
}
if (t < e.time) return stateAt(state, t);
if (e.type === PARAM_SET_AT) state = { kind: 'hold', value: e.value };
else if (e.type === PARAM_TARGET) state = { kind: 'target', value: stateAt(state, e.time), start: e.time, target: e.value, tau: e.timeConstant };
else state = { kind: 'curve', start: e.time, duration: e.duration, curve: e.curve, value: e.curve[e.curve.length - 1] };
previousTime = e.type === 'curve' ? e.time + e.duration : e.time;
if (e.curve) previousTime = e.time + e.duration;
}
return stateAt(state, t);
}

class AudioParam {
constructor(key, node, index, defaultValue, minValue, maxValue, automationRate, fixedRate) {
if (key !== audioKey) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_param', {
value: { node: node, index: index, defaultValue: defaultValue, minValue: minValue, maxValue: maxValue,
rate: automationRate, fixedRate: !!fixedRate, intrinsic: defaultValue, events: [] },
});
}
get defaultValue() { return this._param.defaultValue; }
get minValue() { return this._param.minValue; }
get maxValue() { return this._param.maxValue; }
get automationRate() { return this._param.rate; }
set automationRate(value) {
value = String(value);
if (value !== 'a-rate' && value !== 'k-rate') return;
if (this._param.fixedRate && value !== this._param.rate) {
throw new DOMException("Failed to set the 'automationRate' property on 'AudioParam': automationRate cannot be changed from " +
this._param.rate + ' to ' + value, 'InvalidStateError');
}
this._param.rate = value;
}
get value() {
const p = this._param;
const v = p.events.length ? timelineValue(p.events, p.intrinsic, p.node.context.currentTime) : p.intrinsic;
return Math.fround(Math.min(p.maxValue, Math.max(p.minValue, v)));
}
set value(v) {
const p = this._param;
v = finiteArgument('AudioParam', null, v);
if (p.events.length) this._record(PARAM_SET_AT, p.node.context.currentTime, v);
else p.intrinsic = Math.fround(v);
this._send(PARAM_VALUE, 0, v, 0);
}
_send(type, time, value, extra) {
const node = this._param.node;
if (node._node.id) rawAudio.param(node.context._graph, node._node.id, this._param.index, type, time, value, extra);
}
_record(type, time, value, extra) {
const events = this._param.events;
const e = { type: type, time: time, value: value, timeConstant: extra || 0, curve: null, duration: 0 };
let at = events.length;
while (at > 0 && events[at - 1].time > time) at--;
events.splice(at, 0, e);
return e;
}
setValueAtTime(value, startTime) {
value = finiteArgument('AudioParam', 'setValueAtTime', value);
startTime = nonNegativeTime('setValueAtTime', startTime);
this._record(PARAM_SET_AT, startTime, value);
this._send(PARAM_SET_AT, startTime, value, 0);
return this;
}
linearRampToValueAtTime(value, endTime) {
value = finiteArgument('AudioParam', 'linearRampToValueAtTime', value);
endTime = nonNegativeTime('linearRampToValueAtTime', endTime);
this._ramp(PARAM_LINEAR, value, endTime);
return this;
}
exponentialRampToValueAtTime(value, endTime) {
value = finiteArgument('AudioParam', 'exponentialRampToValueAtTime', value);
endTime = nonNegativeTime('exponentialRampToValueAtTime', endTime);
if (Math.abs(value) < FLOAT_MIN_POSITIVE) {
throw new RangeError(failedTo('AudioParam', 'exponentialRampToValueAtTime', 'The float target value provided (' + value +
') should not be in the range (' + -FLOAT_MIN_POSITIVE.toExponential(5) + ', ' + FLOAT_MIN_POSITIVE.toExponential(5) + ').'));
}
this._ramp(PARAM_EXPONENTIAL, value, endTime);
return this;
}
_ramp(type, value, endTime) {
const p = this._param;
if (!p.events.length) this._record(PARAM_SET_AT, p.node.context.currentTime, p.intrinsic);
this._record(type, endTime, value);
this._send(type, endTime, value, 0);
}
setTargetAtTime(target, startTime, timeConstant) {
target = finiteArgument('AudioParam', 'setTargetAtTime', target);
startTime = nonNegativeTime('setTargetAtTime', startTime);
timeConstant = finiteArgument('AudioParam', 'setTargetAtTime', timeConstant);
if (timeConstant < 0) {
throw new RangeError(failedTo('AudioParam', 'setTargetAtTime', 'Time constant must be a finite non-negative number: ' + timeConstant));
}
this._record(PARAM_TARGET, startTime, target, timeConstant);
this._send(PARAM_TARGET, startTime, target, timeConstant);
return this;
}
setValueCurveAtTime(values, startTime, duration) {
if (values === null || typeof values !== 'object' || typeof values.length !== 'number') {
throw domTypeError('AudioParam', 'setValueCurveAtTime', "The provided value cannot be converted to a sequence.");
}
const curve = new Float32Array(values.length);
for (let i = 0; i < curve.length; i++) {
const v = Number(values[i]);
if (!Number.isFinite(v)) throw domTypeError('AudioParam', 'setValueCurveAtTime', 'The provided float value is non-finite.');
curve[i] = v;
}
startTime = nonNegativeTime('setValueCurveAtTime', startTime);
duration = finiteArgument('AudioParam', 'setValueCurveAtTime', duration);
if (!(duration > 0)) {
throw new RangeError(failedTo('AudioParam', 'setValueCurveAtTime', 'The duration provided (' + duration + ') is less than or equal to the minimum bound (0).'));
}
if (curve.length < 2) {
throw new DOMException(failedTo('AudioParam', 'setValueCurveAtTime', 'The curve length provided (' + curve.length +
') is less than the minimum bound (2).'), 'InvalidStateError');
}
const e = this._record('curve', startTime, curve[curve.length - 1]);
e.curve = curve;
e.duration = duration;
const node = this._param.node;
if (node._node.id) rawAudio.paramCurve(node.context._graph, node._node.id, this._param.index, curve, startTime, duration);
return this;
}
cancelScheduledValues(cancelTime) {
cancelTime = nonNegativeTime('cancelScheduledValues', cancelTime, 'Cancel time');
const p = this._param;
p.events = p.events.filter(function (e) { return e.time < cancelTime; });
this._send(PARAM_CANCEL, cancelTime, 0, 0);
return this;
}
cancelAndHoldAtTime(cancelTime) {
cancelTime = nonNegativeTime('cancelAndHoldAtTime', cancelTime, 'Cancel time');
const p = this._param;
const held = timelineValue(p.events, p.intrinsic, cancelTime);

const next = p.events.find(function (e) { return e.time >= cancelTime; });
const cut = next && (next.type === PARAM_LINEAR || next.type === PARAM_EXPONENTIAL) ? next.type : PARAM_SET_AT;
p.events = p.events.filter(function (e) { return e.time < cancelTime; });
this._record(cut, cancelTime, held);
this._send(PARAM_HOLD, cancelTime, 0, 0);
return this;
}
}


class AudioListener {
constructor(key, context) {
if (key !== audioKey) throw new TypeError('Illegal constructor');

const owner = { context: context, _node: { id: context._graph ? 2 : 0 } };
const defaults = { positionX: 0, positionY: 0, positionZ: 0, forwardX: 0, forwardY: 0, forwardZ: -1, upX: 0, upY: 1, upZ: 0 };
let index = 0;
for (const name of Object.keys(defaults)) {
Object.defineProperty(this, name, { value: new AudioParam(audioKey, owner, index++, defaults[name], -FLOAT_MAX, FLOAT_MAX, 'a-rate'), enumerable: true });
}
}
setPosition(x, y, z) {
this.positionX.value = x;
this.positionY.value = y;
this.positionZ.value = z;
}
setOrientation(x, y, z, upX, upY, upZ) {
this.forwardX.value = x;
this.forwardY.value = y;
this.forwardZ.value = z;
this.upX.value = upX;
this.upY.value = upY;
this.upZ.value = upZ;
}
}







const COUNT_MODES = ['max', 'clamped-max', 'explicit'];
const liveSources = new Map();  // 'graph:node' of started sources, for their ended event
const nodeRegistry = typeof FinalizationRegistry === 'function'
? new FinalizationRegistry(function (held) { rawAudio.release(held.graph, held.id); }) : null;

function audioNodeOptions(node, options) {
if (options === undefined || options === null) return;
if (options.channelCount !== undefined) node.channelCount = options.channelCount;
if (options.channelCountMode !== undefined) node.channelCountMode = options.channelCountMode;
if (options.channelInterpretation !== undefined) node.channelInterpretation = options.channelInterpretation;
}

function checkContext(owner, context) {
if (!(context instanceof BaseAudioContext)) throw domTypeError(owner, null, notOfType(1, 'BaseAudioContext'));
}

class AudioNode extends EventTarget {
constructor(key, context, kind, option, inputs, outputs, channel) {
super();
if (key !== audioKey) throw new TypeError('Illegal constructor');
const id = kind === 'destination' ? 1 : context._graph ? rawAudio.createNode(context._graph, kind, option) : 0;
Object.defineProperty(this, '_node', {
value: { id: id, context: context, inputs: inputs, outputs: outputs, count: channel.count, mode: channel.mode,
interpretation: 'speakers', fixedCount: !!channel.fixedCount, fixedMode: !!channel.fixedMode, maxCount: channel.maxCount || MAX_AUDIO_CHANNELS,
connections: [] },
});
if (id && kind !== 'destination' && nodeRegistry) nodeRegistry.register(this, { graph: context._graph, id: id });
}
get context() { return this._node.context; }
get numberOfInputs() { return this._node.inputs; }
get numberOfOutputs() { return this._node.outputs; }
get channelCount() { return this._node.count; }
set channelCount(value) {
const n = this._node;
value = Number(value) >>> 0;
if (n.fixedCount && value !== n.count) {
throw new DOMException(failedToSet('channelCount', this._interfaceName(), 'channelCount cannot be changed from ' + n.count + ' to ' + value),
n.fixedCountError || 'InvalidStateError');
}
if (value < 1 || value > n.maxCount) {
throw new DOMException(failedToSet('channelCount', 'AudioNode', 'The channel count provided (' + value + ') is outside the range [1, ' +
n.maxCount + '].'), 'NotSupportedError');
}
n.count = value;
this._sendChannels();
}
get channelCountMode() { return this._node.mode; }
set channelCountMode(value) {
value = String(value);
if (COUNT_MODES.indexOf(value) < 0) return;
const n = this._node;
if (n.fixedMode && value !== n.mode) {
throw new DOMException(failedToSet('channelCountMode', this._interfaceName(), "channelCountMode cannot be changed from '" + n.mode +
"' to '" + value + "'"), n.fixedModeError || 'InvalidStateError');
}
n.mode = value;
this._sendChannels();
}
get channelInterpretation() { return this._node.interpretation; }
set channelInterpretation(value) {
value = String(value);
if (value !== 'speakers' && value !== 'discrete') return;
this._node.interpretation = value;
this._sendChannels();
}
_interfaceName() { return this.constructor.name; }
_sendChannels() {
const n = this._node;
if (n.id && n.context._graph) rawAudio.channels(n.context._graph, n.id, n.count, COUNT_MODES.indexOf(n.mode), n.interpretation === 'discrete');
}
connect(destination, output, input) {
const n = this._node;
if (arguments.length < 1) throw domTypeError('AudioNode', 'connect', argumentsRequired(1, 0));
output = output === undefined ? 0 : Number(output) >>> 0;
if (output >= n.outputs) {
throw new DOMException(failedTo('AudioNode', 'connect', 'output index (' + output + ') exceeds number of outputs (' + n.outputs + ').'), 'IndexSizeError');
}
if (destination instanceof AudioParam) {
const p = destination._param;
if (p.node.context !== n.context) {
throw new DOMException(failedTo('AudioNode', 'connect', 'cannot connect to an AudioParam belonging to a different audio context.'), 'InvalidAccessError');
}
if (!n.connections.some(function (c) { return c.param === destination && c.output === output; })) {
n.connections.push({ node: p.node, param: destination, output: output, input: 0 });
}
if (n.id && p.node._node.id) rawAudio.connect(n.context._graph, n.id, output, p.node._node.id, 0, p.index);
return undefined;
}
if (!(destination instanceof AudioNode)) throw domTypeError('AudioNode', 'connect', notOfType(1, 'AudioNode'));
input = input === undefined ? 0 : Number(input) >>> 0;
const d = destination._node;
if (d.context !== n.context) {
throw new DOMException(failedTo('AudioNode', 'connect', 'cannot connect to an AudioNode belonging to a different audio context.'), 'InvalidAccessError');
}
if (input >= d.inputs) {
throw new DOMException(failedTo('AudioNode', 'connect', 'input index (' + input + ') exceeds number of inputs (' + d.inputs + ').'), 'IndexSizeError');
}
if (!n.connections.some(function (c) { return c.node === destination && !c.param && c.output === output && c.input === input; })) {
n.connections.push({ node: destination, param: null, output: output, input: input });
}
if (n.id && d.id) rawAudio.connect(n.context._graph, n.id, output, d.id, input, -1);
return destination;
}
disconnect(destination, output, input) {
const n = this._node;
const graph = n.context._graph;
if (arguments.length === 0) {
n.connections = [];
if (n.id) rawAudio.disconnect(graph, n.id, -1, -1, -1, -1);
return;
}
if (typeof destination === 'number') {
output = destination >>> 0;
if (output >= n.outputs) {
throw new DOMException(failedTo('AudioNode', 'disconnect', 'The output index provided (' + output + ') is outside the range [0, ' +
(n.outputs - 1) + '].'), 'IndexSizeError');
}
n.connections = n.connections.filter(function (c) { return c.output !== output; });
if (n.id) rawAudio.disconnect(graph, n.id, output, -1, -1, -1);
return;
}
if (!(destination instanceof AudioNode) && !(destination instanceof AudioParam)) {
throw domTypeError('AudioNode', 'disconnect', notOfType(1, 'AudioNode'));
}
const isParam = destination instanceof AudioParam;
const target = isParam ? destination._param.node : destination;
if (output !== undefined) {
output = Number(output) >>> 0;
if (output >= n.outputs) {
throw new DOMException(failedTo('AudioNode', 'disconnect', 'The output index provided (' + output + ') is outside the range [0, ' +
(n.outputs - 1) + '].'), 'IndexSizeError');
}
}
if (input !== undefined) input = Number(input) >>> 0;
const matches = function (c) {
if (isParam ? c.param !== destination : (c.node !== destination || c.param)) return false;
if (output !== undefined && c.output !== output) return false;
if (input !== undefined && c.input !== input) return false;
return true;
};
if (!n.connections.some(matches)) {
throw new DOMException(failedTo('AudioNode', 'disconnect', 'the given destination is not connected.'), 'InvalidAccessError');
}
n.connections = n.connections.filter(function (c) { return !matches(c); });
if (n.id && target._node.id) {
rawAudio.disconnect(graph, n.id, output === undefined ? -1 : output, target._node.id, isParam || input === undefined ? -1 : input,
isParam ? destination._param.index : -1);
}
}
_makeParam(index, defaultValue, min, max, rate, fixedRate) {
return new AudioParam(audioKey, this, index, defaultValue, min, max, rate || 'a-rate', fixedRate);
}
_property(name, value) {
const n = this._node;
if (n.id && n.context._graph) rawAudio.property(n.context._graph, n.id, name, value);
}
}

function failedToSet(property, owner, detail) {
return "Failed to set the '" + property + "' property on '" + owner + "': " + detail;
}

function paramOption(param, options, name) {
if (options && options[name] !== undefined) param.value = options[name];
}

class AudioDestinationNode extends AudioNode {
constructor(key, context, channels) {
super(key, context, 'destination', 0, 1, 0, { count: channels, mode: 'explicit', maxCount: channels });
}
get maxChannelCount() { return this._node.maxCount; }
}



class AudioScheduledSourceNode extends AudioNode {
constructor(key, context, kind) {
super(key, context, kind, 0, 0, 1, { count: 2, mode: 'max' });
this._node.started = false;
this._node.stopped = false;
}
start(when) {
const n = this._node;
if (n.started) throw new DOMException(failedTo('AudioScheduledSourceNode', 'start', 'cannot call start more than once.'), 'InvalidStateError');
when = when === undefined ? 0 : finiteArgument('AudioScheduledSourceNode', 'start', when);
if (when < 0) throw new RangeError(failedTo('AudioScheduledSourceNode', 'start', 'The start time provided (' + when + ') is less than the minimum bound (0).'));
n.started = true;
this._startAt(when, 0, -1);
}
_startAt(when, offset, duration) {
const n = this._node;
if (!n.id) return;
liveSources.set(n.context._graph + ':' + n.id, this);
rawAudio.start(n.context._graph, n.id, when, offset, duration);
}
stop(when) {
const n = this._node;
if (!n.started) throw new DOMException(failedTo('AudioScheduledSourceNode', 'stop', 'cannot call stop without calling start first.'), 'InvalidStateError');
when = when === undefined ? 0 : finiteArgument('AudioScheduledSourceNode', 'stop', when);
if (when < 0) throw new RangeError(failedTo('AudioScheduledSourceNode', 'stop', 'The stop time provided (' + when + ') is less than the minimum bound (0).'));
if (n.id) rawAudio.stop(n.context._graph, n.id, when);
}
}
AudioScheduledSourceNode.prototype.onended = null;

class AudioBufferSourceNode extends AudioScheduledSourceNode {
constructor(context, options) {
checkContext('AudioBufferSourceNode', context);
super(audioKey, context, 'bufferSource');
this._node.buffer = null;
this._node.loop = false;
this._node.loopStart = 0;
this._node.loopEnd = 0;
Object.defineProperty(this, 'playbackRate', { value: this._makeParam(0, 1, -FLOAT_MAX, FLOAT_MAX, 'k-rate', true), enumerable: true });
Object.defineProperty(this, 'detune', { value: this._makeParam(1, 0, -FLOAT_MAX, FLOAT_MAX, 'k-rate', true), enumerable: true });
if (options) {
if (options.buffer !== undefined && options.buffer !== null) this.buffer = options.buffer;
if (options.loop !== undefined) this.loop = options.loop;
if (options.loopStart !== undefined) this.loopStart = options.loopStart;
if (options.loopEnd !== undefined) this.loopEnd = options.loopEnd;
paramOption(this.playbackRate, options, 'playbackRate');
paramOption(this.detune, options, 'detune');
}
}
get buffer() { return this._node.buffer; }
set buffer(value) {
const n = this._node;
if (value !== null && !(value instanceof AudioBuffer)) {
throw new TypeError(failedToSet('buffer', 'AudioBufferSourceNode', "The provided value is not of type 'AudioBuffer'."));
}
if (value !== null && n.bufferWasSet) {
throw new DOMException(failedToSet('buffer', 'AudioBufferSourceNode', 'Cannot set buffer to non-null after it has been already been set to a non-null buffer.'),
'InvalidStateError');
}
if (value !== null) n.bufferWasSet = true;
n.buffer = value;
if (n.id) sendBuffer(n, value);
}
get loop() { return this._node.loop; }
set loop(value) { this._node.loop = !!value; this._property('loop', this._node.loop ? 1 : 0); }
get loopStart() { return this._node.loopStart; }
set loopStart(value) { this._node.loopStart = finiteArgument('AudioBufferSourceNode', null, value); this._property('loopStart', this._node.loopStart); }
get loopEnd() { return this._node.loopEnd; }
set loopEnd(value) { this._node.loopEnd = finiteArgument('AudioBufferSourceNode', null, value); this._property('loopEnd', this._node.loopEnd); }
start(when, offset, duration) {
const n = this._node;
if (n.started) throw new DOMException(failedTo('AudioBufferSourceNode', 'start', 'cannot call start more than once.'), 'InvalidStateError');
when = when === undefined ? 0 : finiteArgument('AudioBufferSourceNode', 'start', when);
offset = offset === undefined ? 0 : finiteArgument('AudioBufferSourceNode', 'start', offset);
if (duration !== undefined) duration = finiteArgument('AudioBufferSourceNode', 'start', duration);
if (when < 0) throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The start time provided (' + when + ') is less than the minimum bound (0).'));
if (offset < 0) throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The offset provided (' + offset + ') is less than the minimum bound (0).'));
if (duration !== undefined && duration < 0) {
throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The duration provided (' + duration + ') is less than the minimum bound (0).'));
}
n.started = true;
this._startAt(when, offset, duration === undefined ? -1 : duration);
}
}

function sendBuffer(n, buffer) {
const graph = n.context._graph;
if (buffer === null) { rawAudio.buffer(graph, n.id, null, 0, 0, 0); return; }
const b = buffer._buffer;
rawAudio.buffer(graph, n.id, b.storage, b.channels.length, b.length, b.sampleRate);
}

const OSCILLATOR_TYPES = ['sine', 'square', 'sawtooth', 'triangle'];

class OscillatorNode extends AudioScheduledSourceNode {
constructor(context, options) {
checkContext('OscillatorNode', context);
super(audioKey, context, 'oscillator');
const nyquist = context.sampleRate / 2;
this._node.type = 'sine';
Object.defineProperty(this, 'frequency', { value: this._makeParam(0, 440, -nyquist, nyquist), enumerable: true });
Object.defineProperty(this, 'detune', { value: this._makeParam(1, 0, -153600, 153600), enumerable: true });
if (options) {
if (options.periodicWave !== undefined) this.setPeriodicWave(options.periodicWave);
else if (options.type !== undefined) {
if (String(options.type) === 'custom') {
throw new DOMException(failedTo('OscillatorNode', null, "A PeriodicWave must be specified if the type is set to \"custom\""), 'InvalidStateError');
}
this.type = options.type;
}
paramOption(this.frequency, options, 'frequency');
paramOption(this.detune, options, 'detune');
}
}
get type() { return this._node.type; }
set type(value) {
value = String(value);
if (value === 'custom') {
throw new DOMException(failedToSet('type', 'OscillatorNode', "'type' cannot be set directly to 'custom'.  Use setPeriodicWave() to create a custom Oscillator type."),
'InvalidStateError');
}
const index = OSCILLATOR_TYPES.indexOf(value);
if (index < 0) return;
this._node.type = value;
if (this._node.id) rawAudio.wave(this.context._graph, this._node.id, index);
}
setPeriodicWave(wave) {
if (!(wave instanceof PeriodicWave)) throw domTypeError('OscillatorNode', 'setPeriodicWave', notOfType(1, 'PeriodicWave'));
this._node.type = 'custom';
const w = wave._wave;
if (this._node.id) rawAudio.wave(this.context._graph, this._node.id, w.real, w.imag, w.disableNormalization);
}
}

class PeriodicWave {
constructor(context, options) {
checkContext('PeriodicWave', context);
const real = options && options.real !== undefined ? Float32Array.from(options.real) : null;
const imag = options && options.imag !== undefined ? Float32Array.from(options.imag) : null;
const size = real ? real.length : imag ? imag.length : 2;
if (real && imag && real.length !== imag.length) {
throw new DOMException(failedTo('PeriodicWave', null, 'real and imag lengths must be equal: real length = ' + real.length + ', imag length = ' + imag.length + '.'),
'IndexSizeError');
}
if (size < 2) {
throw new DOMException(failedTo('PeriodicWave', null, 'The length of the real and imag arrays (' + size + ') must be at least 2.'), 'IndexSizeError');
}
const r = real || new Float32Array(size);
let i = imag;
if (!i) { i = new Float32Array(size); if (!real) i[1] = 1; }
Object.defineProperty(this, '_wave', { value: { real: r, imag: i, disableNormalization: !!(options && options.disableNormalization) } });
}
}

class ConstantSourceNode extends AudioScheduledSourceNode {
constructor(context, options) {
checkContext('ConstantSourceNode', context);
super(audioKey, context, 'constantSource');
Object.defineProperty(this, 'offset', { value: this._makeParam(0, 1, -FLOAT_MAX, FLOAT_MAX), enumerable: true });
paramOption(this.offset, options, 'offset');
}
}



class GainNode extends AudioNode {
constructor(context, options) {
checkContext('GainNode', context);
super(audioKey, context, 'gain', 0, 1, 1, { count: 2, mode: 'max' });
Object.defineProperty(this, 'gain', { value: this._makeParam(0, 1, -FLOAT_MAX, FLOAT_MAX), enumerable: true });
audioNodeOptions(this, options);
paramOption(this.gain, options, 'gain');
}
}

class StereoPannerNode extends AudioNode {
constructor(context, options) {
checkContext('StereoPannerNode', context);
super(audioKey, context, 'stereoPanner', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
this._node.fixedModeError = 'NotSupportedError';
Object.defineProperty(this, 'pan', { value: this._makeParam(0, 0, -1, 1), enumerable: true });
audioNodeOptions(this, options);
paramOption(this.pan, options, 'pan');
}
set channelCountMode(value) {
if (String(value) === 'max') {
throw new DOMException(failedToSet('channelCountMode', 'AudioNode', "StereoPanner: 'max' is not allowed"), 'NotSupportedError');
}
super.channelCountMode = value;
}
get channelCountMode() { return super.channelCountMode; }
set channelCount(value) {
if (Number(value) > 2) {
throw new DOMException(failedToSet('channelCount', 'AudioNode', 'StereoPanner: channelCount cannot be greater than 2'), 'NotSupportedError');
}
super.channelCount = value;
}
get channelCount() { return super.channelCount; }
}

const BIQUAD_TYPES = ['lowpass', 'highpass', 'bandpass', 'lowshelf', 'highshelf', 'peaking', 'notch', 'allpass'];

class BiquadFilterNode extends AudioNode {
constructor(context, options) {
checkContext('BiquadFilterNode', context);
super(audioKey, context, 'biquad', 0, 1, 1, { count: 2, mode: 'max' });
const nyquist = context.sampleRate / 2;
this._node.type = 'lowpass';
Object.defineProperty(this, 'frequency', { value: this._makeParam(0, 350, 0, nyquist), enumerable: true });
Object.defineProperty(this, 'detune', { value: this._makeParam(1, 0, -153600, 153600), enumerable: true });
Object.defineProperty(this, 'Q', { value: this._makeParam(2, 1, -FLOAT_MAX, FLOAT_MAX), enumerable: true });
Object.defineProperty(this, 'gain', { value: this._makeParam(3, 0, -FLOAT_MAX, 1541), enumerable: true });
audioNodeOptions(this, options);
if (options && options.type !== undefined) this.type = options.type;
paramOption(this.frequency, options, 'frequency');
paramOption(this.detune, options, 'detune');
paramOption(this.Q, options, 'Q');
paramOption(this.gain, options, 'gain');
}
get type() { return this._node.type; }
set type(value) {
const index = BIQUAD_TYPES.indexOf(String(value));
if (index < 0) return;
this._node.type = BIQUAD_TYPES[index];
this._property('type', index);
}
getFrequencyResponse(frequencyHz, magResponse, phaseResponse) {
for (const [i, a] of [[1, frequencyHz], [2, magResponse], [3, phaseResponse]]) {
if (!(a instanceof Float32Array)) throw domTypeError('BiquadFilterNode', 'getFrequencyResponse', notOfType(i, 'Float32Array'));
}
if (magResponse.length < frequencyHz.length || phaseResponse.length < frequencyHz.length) {
throw new DOMException(failedTo('BiquadFilterNode', 'getFrequencyResponse', 'The length of the magnitude or phase array is less than the frequency array.'),
'InvalidAccessError');
}
const nyquist = this.context.sampleRate / 2;
const c = biquadCoefficients(this._node.type, this.frequency.value * Math.pow(2, this.detune.value / 1200) / nyquist, this.Q.value, this.gain.value);
for (let i = 0; i < frequencyHz.length; i++) {
const f = frequencyHz[i] / nyquist;
if (!(f >= 0 && f <= 1)) { magResponse[i] = NaN; phaseResponse[i] = NaN; continue; }
const w = Math.PI * f;

const nr = c.b0 + c.b1 * Math.cos(w) + c.b2 * Math.cos(2 * w), ni = -(c.b1 * Math.sin(w) + c.b2 * Math.sin(2 * w));
const dr = 1 + c.a1 * Math.cos(w) + c.a2 * Math.cos(2 * w), di = -(c.a1 * Math.sin(w) + c.a2 * Math.sin(2 * w));
const d = dr * dr + di * di;
const hr = (nr * dr + ni * di) / d, hi = (ni * dr - nr * di) / d;
magResponse[i] = Math.hypot(hr, hi);
phaseResponse[i] = Math.atan2(hi, hr);
}
}
}



function biquadCoefficients(type, cutoff, q, gain) {
cutoff = Math.min(1, Math.max(0, cutoff));
let b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
const A = Math.pow(10, gain / 40), w0 = Math.PI * cutoff, cw = Math.cos(w0), sw = Math.sin(w0);
const inside = cutoff > 0 && cutoff < 1;
switch (type) {
case 'lowpass':
if (cutoff <= 0) b0 = 0;
else if (cutoff < 1) { const al = sw / (2 * Math.pow(10, q / 20)); b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
break;
case 'highpass':
if (cutoff >= 1) b0 = 0;
else if (cutoff > 0) { const al = sw / (2 * Math.pow(10, q / 20)); b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
break;
case 'bandpass':
if (!inside) b0 = 0;
else if (q > 0) { const al = sw / (2 * q); b0 = al; b2 = -al; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
break;
case 'lowshelf':
case 'highshelf': {
const low = type === 'lowshelf';
if (low ? cutoff >= 1 : cutoff <= 0) { b0 = A * A; break; }
if (low ? cutoff <= 0 : cutoff >= 1) break;
const k = 2 * Math.sqrt(A) * (sw / 2 * Math.SQRT2), s = low ? 1 : -1;
b0 = A * ((A + 1) - s * (A - 1) * cw + k); b1 = s * 2 * A * ((A - 1) - s * (A + 1) * cw); b2 = A * ((A + 1) - s * (A - 1) * cw - k);
a0 = (A + 1) + s * (A - 1) * cw + k; a1 = -s * 2 * ((A - 1) + s * (A + 1) * cw); a2 = (A + 1) + s * (A - 1) * cw - k;
break;
}
case 'peaking':
if (!inside) break;
if (q <= 0) { b0 = A * A; break; }
{ const al = sw / (2 * q); b0 = 1 + al * A; b1 = -2 * cw; b2 = 1 - al * A; a0 = 1 + al / A; a1 = -2 * cw; a2 = 1 - al / A; }
break;
case 'notch':
if (!inside) break;
if (q <= 0) { b0 = 0; break; }
{ const al = sw / (2 * q); b0 = 1; b1 = -2 * cw; b2 = 1; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
break;
case 'allpass':
if (!inside) break;
if (q <= 0) { b0 = -1; break; }
{ const al = sw / (2 * q); b0 = 1 - al; b1 = -2 * cw; b2 = 1 + al; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
break;
}
return { b0: b0 / a0, b1: b1 / a0, b2: b2 / a0, a1: a1 / a0, a2: a2 / a0 };
}

class DelayNode extends AudioNode {
constructor(context, options) {
checkContext('DelayNode', context);
const max = options && options.maxDelayTime !== undefined ? Number(options.maxDelayTime) : 1;
if (!(max > 0 && max < 180)) {
throw new DOMException(failedTo('BaseAudioContext', 'createDelay', 'The max delay time provided (' + max + ') is outside the range (0, 180).'),
'NotSupportedError');
}
super(audioKey, context, 'delay', max, 1, 1, { count: 2, mode: 'max' });
Object.defineProperty(this, 'delayTime', { value: this._makeParam(0, 0, 0, max), enumerable: true });
audioNodeOptions(this, options);
paramOption(this.delayTime, options, 'delayTime');
}
}

class WaveShaperNode extends AudioNode {
constructor(context, options) {
checkContext('WaveShaperNode', context);
super(audioKey, context, 'waveShaper', 0, 1, 1, { count: 2, mode: 'max' });
this._node.curve = null;
this._node.oversample = 'none';
audioNodeOptions(this, options);
if (options && options.curve !== undefined) this.curve = options.curve;
if (options && options.oversample !== undefined) this.oversample = options.oversample;
}
get curve() { return this._node.curve; }
set curve(value) {
if (value !== null && !(value instanceof Float32Array)) {
throw new TypeError(failedToSet('curve', 'WaveShaperNode', "The provided value is not of type 'Float32Array'."));
}
if (value !== null && value.length < 2) {
throw new DOMException(failedToSet('curve', 'WaveShaperNode', 'The curve length provided (' + value.length + ') is less than the minimum bound (2).'),
'InvalidAccessError');
}
if (value !== null && this._node.curve !== null) {
throw new DOMException(failedToSet('curve', 'WaveShaperNode', 'Cannot set curve more than once.'), 'InvalidStateError');
}
this._node.curve = value;
if (this._node.id) rawAudio.curve(this.context._graph, this._node.id, value);
}
get oversample() { return this._node.oversample; }
set oversample(value) {
value = String(value);
if (value === 'none' || value === '2x' || value === '4x') this._node.oversample = value;
}
}

class ChannelSplitterNode extends AudioNode {
constructor(context, options) {
checkContext('ChannelSplitterNode', context);
const outputs = options && options.numberOfOutputs !== undefined ? Number(options.numberOfOutputs) >>> 0 : 6;
if (outputs < 1 || outputs > MAX_AUDIO_CHANNELS) {
throw new DOMException(failedTo('BaseAudioContext', 'createChannelSplitter', 'The number of outputs provided (' + outputs + ') is outside the range [1, ' +
MAX_AUDIO_CHANNELS + '].'), 'IndexSizeError');
}
super(audioKey, context, 'splitter', outputs, 1, outputs, { count: outputs, mode: 'explicit', fixedCount: true, fixedMode: true });
this._node.interpretation = 'discrete';
}
}

class ChannelMergerNode extends AudioNode {
constructor(context, options) {
checkContext('ChannelMergerNode', context);
const inputs = options && options.numberOfInputs !== undefined ? Number(options.numberOfInputs) >>> 0 : 6;
if (inputs < 1 || inputs > MAX_AUDIO_CHANNELS) {
throw new DOMException(failedTo('BaseAudioContext', 'createChannelMerger', 'The number of inputs provided (' + inputs + ') is outside the range [1, ' +
MAX_AUDIO_CHANNELS + '].'), 'IndexSizeError');
}
super(audioKey, context, 'merger', inputs, inputs, 1, { count: 1, mode: 'explicit', fixedCount: true, fixedMode: true });
}
}





const DISTANCE_MODELS = ['linear', 'inverse', 'exponential'];

class PannerNode extends AudioNode {
constructor(context, options) {
checkContext('PannerNode', context);
super(audioKey, context, 'panner', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
const names = ['positionX', 'positionY', 'positionZ', 'orientationX', 'orientationY', 'orientationZ'];
const defaults = [0, 0, 0, 1, 0, 0];
for (let i = 0; i < names.length; i++) {
Object.defineProperty(this, names[i], { value: this._makeParam(i, defaults[i], -FLOAT_MAX, FLOAT_MAX), enumerable: true });
}
const p = this._node;
p.panningModel = 'equalpower';
p.distanceModel = 'inverse';
p.refDistance = 1;
p.maxDistance = 10000;
p.rolloffFactor = 1;
p.coneInnerAngle = 360;
p.coneOuterAngle = 360;
p.coneOuterGain = 0;
audioNodeOptions(this, options);
if (options) {
for (const key of ['panningModel', 'distanceModel', 'refDistance', 'maxDistance', 'rolloffFactor', 'coneInnerAngle', 'coneOuterAngle',
'coneOuterGain']) {
if (options[key] !== undefined) this[key] = options[key];
}
for (const name of names) paramOption(this[name], options, name);
}
}
get panningModel() { return this._node.panningModel; }
set panningModel(value) {
value = String(value);
if (value === 'equalpower' || value === 'HRTF') this._node.panningModel = value;
}
get distanceModel() { return this._node.distanceModel; }
set distanceModel(value) {
const index = DISTANCE_MODELS.indexOf(String(value));
if (index < 0) return;
this._node.distanceModel = DISTANCE_MODELS[index];
this._property('distanceModel', index);
}
_range(name, value, check, message) {
value = finiteArgument('PannerNode', null, value);
if (!check(value)) throw new RangeError(failedToSet(name, 'PannerNode', message.replace('%', String(value))));
this._node[name] = value;
this._property(name, value);
}
get refDistance() { return this._node.refDistance; }
set refDistance(v) { this._range('refDistance', v, function (x) { return x >= 0; }, 'The refDistance provided (%) is less than the minimum bound (0).'); }
get maxDistance() { return this._node.maxDistance; }
set maxDistance(v) { this._range('maxDistance', v, function (x) { return x > 0; }, 'The maxDistance provided (%) is less than or equal to the minimum bound (0).'); }
get rolloffFactor() { return this._node.rolloffFactor; }
set rolloffFactor(v) { this._range('rolloffFactor', v, function (x) { return x >= 0; }, 'The rolloffFactor provided (%) is less than the minimum bound (0).'); }
get coneInnerAngle() { return this._node.coneInnerAngle; }
set coneInnerAngle(v) { this._range('coneInnerAngle', v, function () { return true; }, ''); }
get coneOuterAngle() { return this._node.coneOuterAngle; }
set coneOuterAngle(v) { this._range('coneOuterAngle', v, function () { return true; }, ''); }
get coneOuterGain() { return this._node.coneOuterGain; }
set coneOuterGain(v) {
this._range('coneOuterGain', v, function (x) { return x >= 0 && x <= 1; }, 'The coneOuterGain provided (%) is outside the range [0, 1].');
}
setPosition(x, y, z) {
this.positionX.value = x;
this.positionY.value = y;
this.positionZ.value = z;
}
setOrientation(x, y, z) {
this.orientationX.value = x;
this.orientationY.value = y;
this.orientationZ.value = z;
}
}





class AnalyserNode extends AudioNode {
constructor(context, options) {
checkContext('AnalyserNode', context);
super(audioKey, context, 'analyser', 0, 1, 1, { count: 2, mode: 'max' });
const n = this._node;
n.fftSize = 2048;
n.minDecibels = -100;
n.maxDecibels = -30;
n.smoothingTimeConstant = 0.8;
audioNodeOptions(this, options);
if (options) {
for (const key of ['fftSize', 'maxDecibels', 'minDecibels', 'smoothingTimeConstant']) if (options[key] !== undefined) this[key] = options[key];
}
}
get fftSize() { return this._node.fftSize; }
set fftSize(value) {
value = Number(value) >>> 0;
if (value < 32 || value > 32768 || (value & (value - 1)) !== 0) {
throw new DOMException(failedToSet('fftSize', 'AnalyserNode', 'The value provided (' + value + ') is not a power of two or is outside the range [32, 32768].'),
'IndexSizeError');
}
this._node.fftSize = value;
}
get frequencyBinCount() { return this._node.fftSize / 2; }
get minDecibels() { return this._node.minDecibels; }
set minDecibels(value) {
value = finiteArgument('AnalyserNode', null, value);
if (value >= this._node.maxDecibels) {
throw new DOMException(failedToSet('minDecibels', 'AnalyserNode', 'The minDecibels provided (' + value + ') is greater than or equal to the maximum bound (' +
this._node.maxDecibels + ').'), 'IndexSizeError');
}
this._node.minDecibels = value;
}
get maxDecibels() { return this._node.maxDecibels; }
set maxDecibels(value) {
value = finiteArgument('AnalyserNode', null, value);
if (value <= this._node.minDecibels) {
throw new DOMException(failedToSet('maxDecibels', 'AnalyserNode', 'The maxDecibels provided (' + value + ') is less than or equal to the minimum bound (' +
this._node.minDecibels + ').'), 'IndexSizeError');
}
this._node.maxDecibels = value;
}
get smoothingTimeConstant() { return this._node.smoothingTimeConstant; }
set smoothingTimeConstant(value) {
value = finiteArgument('AnalyserNode', null, value);
if (!(value >= 0 && value <= 1)) {
throw new DOMException(failedToSet('smoothingTimeConstant', 'AnalyserNode', 'The smoothing value provided (' + value + ') is outside the range [0, 1].'),
'IndexSizeError');
}
this._node.smoothingTimeConstant = value;
}
_read(method, array, type, what) {
if (!(array instanceof type)) throw domTypeError('AnalyserNode', method, notOfType(1, type.name));
const n = this._node;
if (n.id) rawAudio.analyser(n.context._graph, n.id, array, what, n.fftSize, n.smoothingTimeConstant, n.minDecibels, n.maxDecibels);
}
getFloatTimeDomainData(array) { this._read('getFloatTimeDomainData', array, Float32Array, 0); }
getByteTimeDomainData(array) { this._read('getByteTimeDomainData', array, Uint8Array, 1); }
getFloatFrequencyData(array) { this._read('getFloatFrequencyData', array, Float32Array, 2); }
getByteFrequencyData(array) { this._read('getByteFrequencyData', array, Uint8Array, 3); }
}




class DynamicsCompressorNode extends AudioNode {
constructor(context, options) {
checkContext('DynamicsCompressorNode', context);
super(audioKey, context, 'compressor', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
const params = [['threshold', -24, -100, 0], ['knee', 30, 0, 40], ['ratio', 12, 1, 20], ['attack', 0.003, 0, 1], ['release', 0.25, 0, 1]];
params.forEach(function (p, i) {
Object.defineProperty(this, p[0], { value: this._makeParam(i, p[1], p[2], p[3], 'k-rate', true), enumerable: true });
}, this);
audioNodeOptions(this, options);
for (const p of params) paramOption(this[p[0]], options, p[0]);
}
get reduction() {
const n = this._node;
return n.id ? Math.fround(rawAudio.reduction(n.context._graph, n.id)) : 0;
}
}

class ConvolverNode extends AudioNode {
constructor(context, options) {
checkContext('ConvolverNode', context);
super(audioKey, context, 'convolver', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
this._node.buffer = null;
this._node.normalize = true;
audioNodeOptions(this, options);
if (options && options.disableNormalization !== undefined) this.normalize = !options.disableNormalization;
if (options && options.buffer !== undefined && options.buffer !== null) this.buffer = options.buffer;
}
get normalize() { return this._node.normalize; }
set normalize(value) {
this._node.normalize = !!value;
this._property('normalize', this._node.normalize ? 1 : 0);
}
get buffer() { return this._node.buffer; }
set buffer(value) {
if (value !== null && !(value instanceof AudioBuffer)) {
throw new TypeError(failedToSet('buffer', 'ConvolverNode', "The provided value is not of type 'AudioBuffer'."));
}
if (value !== null) {
const channels = value.numberOfChannels;
if (channels !== 1 && channels !== 2 && channels !== 4) {
throw new DOMException(failedToSet('buffer', 'ConvolverNode', 'The buffer must have 1, 2, or 4 channels, not ' + channels), 'NotSupportedError');
}
if (value.sampleRate !== this.context.sampleRate) {
throw new DOMException(failedToSet('buffer', 'ConvolverNode', 'The buffer sample rate of ' + value.sampleRate +
' does not match the context rate of ' + this.context.sampleRate + ' Hz.'), 'NotSupportedError');
}
}
this._node.buffer = value;
if (this._node.id) sendBuffer(this._node, value);
}
}








const SCRIPT_LOOKAHEAD = 0.1;  // seconds ahead of the audio clock
const scriptProcessors = new Set();

class AudioProcessingEvent extends Event {
constructor(type, init) {
super(type, init);
this.playbackTime = init && init.playbackTime !== undefined ? init.playbackTime : 0;
this.inputBuffer = init ? init.inputBuffer : null;
this.outputBuffer = init ? init.outputBuffer : null;
}
}

class ScriptProcessorNode extends AudioNode {
constructor(key, context, bufferSize, inputs, outputs) {
super(key, context, 'script', 0, 1, 1, { count: Math.max(1, inputs), mode: 'explicit', fixedCount: true, fixedMode: true,
fixedCountError: 'NotSupportedError', fixedModeError: 'NotSupportedError' });
this._node.bufferSize = bufferSize;
this._node.inputChannels = inputs;
this._node.outputChannels = outputs;
this._node.nextTime = -1;
scriptProcessors.add(this);
}
get bufferSize() { return this._node.bufferSize; }
}
ScriptProcessorNode.prototype.onaudioprocess = null;

function createScriptProcessor(context, bufferSize, inputs, outputs) {
bufferSize = bufferSize === undefined || Number(bufferSize) === 0 ? 1024 : Number(bufferSize) >>> 0;
inputs = inputs === undefined ? 2 : Number(inputs) >>> 0;
outputs = outputs === undefined ? 2 : Number(outputs) >>> 0;
if ([256, 512, 1024, 2048, 4096, 8192, 16384].indexOf(bufferSize) < 0) {
throw new DOMException(failedTo('BaseAudioContext', 'createScriptProcessor', 'buffer size (' + bufferSize +
') must be 0 or a power of two between 256 and 16384.'), 'IndexSizeError');
}
if (inputs > MAX_AUDIO_CHANNELS || outputs > MAX_AUDIO_CHANNELS || (inputs === 0 && outputs === 0)) {
throw new DOMException(failedTo('BaseAudioContext', 'createScriptProcessor', 'number of input channels (' + inputs + ') and output channels (' +
outputs + ') must be at most ' + MAX_AUDIO_CHANNELS + ' and not both zero.'), 'IndexSizeError');
}
return new ScriptProcessorNode(audioKey, context, bufferSize, inputs, outputs);
}


function runScriptProcessors() {
for (const node of scriptProcessors) {
const n = node._node;
const context = n.context;
if (context.state === 'closed' || context._context.offline) { scriptProcessors.delete(node); continue; }
const handler = node.onaudioprocess;
const listened = typeof handler === 'function' || node._listeners.has('audioprocess');
if (!listened || context.state !== 'running' || !n.id) continue;
const rate = context.sampleRate, duration = n.bufferSize / rate, now = context.currentTime;
if (n.nextTime < now) n.nextTime = now + 2 * 128 / rate;
while (n.nextTime < now + SCRIPT_LOOKAHEAD + duration) {
const input = makeAudioBuffer(Math.max(1, n.inputChannels), n.bufferSize, rate, null);
const output = makeAudioBuffer(Math.max(1, n.outputChannels), n.bufferSize, rate, null);
dispatchEventOn(node, new AudioProcessingEvent('audioprocess', { playbackTime: n.nextTime, inputBuffer: input, outputBuffer: output }));
const source = rawAudio.createNode(context._graph, 'bufferSource', 0);
const b = output._buffer;
rawAudio.buffer(context._graph, source, b.storage, b.channels.length, b.length, b.sampleRate);
rawAudio.connect(context._graph, source, 0, n.id, 1, -1);
rawAudio.start(context._graph, source, n.nextTime, 0, -1);
rawAudio.release(context._graph, source);
n.nextTime += duration;
}
}
}








const pendingDecodes = new Map();  // job -> { context, resolve, reject, success, failure }
let outputConfigured = false;

function configureOutput() {
if (outputConfigured) return;
outputConfigured = true;


if (typeof rawAudio.configure === 'function') rawAudio.configure(fixedFrameStep > 0);
rawAudio.clock(performanceNow());
}

function audioAvailable() { return typeof rawAudio.createContext === 'function'; }

class BaseAudioContext extends EventTarget {
constructor(key, graph, sampleRate, channels, offline) {
super();
if (key !== audioKey) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_graph', { value: graph });
Object.defineProperty(this, '_context', { value: { sampleRate: sampleRate, state: 'suspended', offline: offline, renderedTime: 0 } });
Object.defineProperty(this, 'destination', { value: new AudioDestinationNode(audioKey, this, channels), enumerable: true });
Object.defineProperty(this, 'listener', { value: new AudioListener(audioKey, this), enumerable: true });
}
get sampleRate() { return this._context.sampleRate; }
get currentTime() {
if (this._context.offline) return this._context.renderedTime;
return this._graph ? rawAudio.contextTime(this._graph) : 0;
}
get state() { return this._context.state; }
_setState(state) {
if (this._context.state === state) return;
this._context.state = state;
const context = this;
queueTask(function () { dispatchEventOn(context, new Event('statechange')); });
}
createGain() { return new GainNode(this); }
createBufferSource() { return new AudioBufferSourceNode(this); }
createOscillator() { return new OscillatorNode(this); }
createConstantSource() { return new ConstantSourceNode(this); }
createBiquadFilter() { return new BiquadFilterNode(this); }
createStereoPanner() { return new StereoPannerNode(this); }
createDelay(maxDelayTime) { return new DelayNode(this, { maxDelayTime: maxDelayTime === undefined ? 1 : maxDelayTime }); }
createWaveShaper() { return new WaveShaperNode(this); }
createPanner() { return new PannerNode(this); }
createAnalyser() { return new AnalyserNode(this); }
createDynamicsCompressor() { return new DynamicsCompressorNode(this); }
createConvolver() { return new ConvolverNode(this); }
createScriptProcessor(bufferSize, numberOfInputChannels, numberOfOutputChannels) {
return createScriptProcessor(this, bufferSize, numberOfInputChannels, numberOfOutputChannels);
}
createChannelSplitter(numberOfOutputs) { return new ChannelSplitterNode(this, { numberOfOutputs: numberOfOutputs === undefined ? 6 : numberOfOutputs }); }
createChannelMerger(numberOfInputs) { return new ChannelMergerNode(this, { numberOfInputs: numberOfInputs === undefined ? 6 : numberOfInputs }); }
createPeriodicWave(real, imag, constraints) {
return new PeriodicWave(this, { real: real, imag: imag, disableNormalization: !!(constraints && constraints.disableNormalization) });
}
createBuffer(numberOfChannels, length, sampleRate) {
if (arguments.length < 3) throw domTypeError('BaseAudioContext', 'createBuffer', argumentsRequired(3, arguments.length));
const channels = Number(numberOfChannels) >>> 0, frames = Number(length) >>> 0, rate = Number(sampleRate);
checkBufferShape('BaseAudioContext', 'createBuffer', channels, frames, rate);
return makeAudioBuffer(channels, frames, rate, null);
}
decodeAudioData(audioData, successCallback, errorCallback) {
const context = this;
if (!(audioData instanceof ArrayBuffer)) {
return Promise.reject(domTypeError('BaseAudioContext', 'decodeAudioData', notOfType(1, 'ArrayBuffer')));
}




if (audioAvailable()) configureOutput();
return new Promise(function (resolve, reject) {
const job = audioAvailable() ? rawAudio.decode(audioData, context.sampleRate) : 0;
const entry = { context: context, resolve: resolve, reject: reject, success: successCallback, failure: errorCallback };
if (!job) { finishDecode(entry, 'sound is not available'); return; }
pendingDecodes.set(job, entry);
});
}
}
BaseAudioContext.prototype.onstatechange = null;

function finishDecode(entry, result) {
queueTask(function () {
if (typeof result === 'string' || !Array.isArray(result)) {
const error = new DOMException('Unable to decode audio data', 'EncodingError');
if (typeof entry.failure === 'function') entry.failure(error);
entry.reject(error);
return;
}
const buffer = makeAudioBuffer(result[1], result[2], result[0], result[3]);
if (typeof entry.success === 'function') entry.success(buffer);
entry.resolve(buffer);
});
}

class AudioContext extends BaseAudioContext {
constructor(options) {
if (options !== undefined && (options === null || typeof options !== 'object')) {
throw domTypeError('AudioContext', null, "The provided value is not of type 'AudioContextOptions'.");
}
const asked = options && options.sampleRate !== undefined ? Number(options.sampleRate) : 0;
if (options && options.sampleRate !== undefined && !(asked >= MIN_SAMPLE_RATE && asked <= MAX_SAMPLE_RATE)) {
throw new DOMException(failedTo('AudioContext', null, 'The hardware sample rate provided (' + asked + ') is outside the range [' +
MIN_SAMPLE_RATE + ', ' + MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
}
let graph = 0;
if (audioAvailable()) {
configureOutput();
graph = rawAudio.createContext(asked, 0, 2);
}
super(audioKey, graph, 48000, 2, false);
this._context.state = graph ? 'running' : 'suspended';
this._context.latencyHint = options && options.latencyHint !== undefined ? options.latencyHint : 'interactive';
}
get baseLatency() { return 128 / this.sampleRate; }
get outputLatency() { return 0.03; }
getOutputTimestamp() { return { contextTime: this.currentTime, performanceTime: performanceNow() }; }
resume() {
const context = this;
if (this._context.state === 'closed') {
return Promise.reject(new DOMException(failedTo('AudioContext', 'resume', 'Cannot resume a closed AudioContext.'), 'InvalidStateError'));
}
if (this._graph) rawAudio.suspendContext(this._graph, false);
return new Promise(function (resolve) { queueTask(function () { context._setState('running'); resolve(); }); });
}
suspend() {
const context = this;
if (this._context.state === 'closed') {
return Promise.reject(new DOMException(failedTo('AudioContext', 'suspend', 'Cannot suspend a closed AudioContext.'), 'InvalidStateError'));
}
if (this._graph) rawAudio.suspendContext(this._graph, true);
return new Promise(function (resolve) { queueTask(function () { context._setState('suspended'); resolve(); }); });
}
close() {
const context = this;
if (this._context.state === 'closed') {
return Promise.reject(new DOMException(failedTo('AudioContext', 'close', 'Cannot close a closed AudioContext.'), 'InvalidStateError'));
}
this._context.closedAt = this.currentTime;
if (this._graph) rawAudio.closeContext(this._graph);
forgetSources(this._graph);
return new Promise(function (resolve) { queueTask(function () { context._setState('closed'); resolve(); }); });
}
get currentTime() {
if (this._context.closedAt !== undefined) return this._context.closedAt;
return super.currentTime;
}
}
const webkitAudioContext = AudioContext;

class OfflineAudioCompletionEvent extends Event {
constructor(type, init) {
super(type, init);
this.renderedBuffer = init && init.renderedBuffer ? init.renderedBuffer : null;
}
}

class OfflineAudioContext extends BaseAudioContext {
constructor(numberOfChannels, length, sampleRate) {
let options = numberOfChannels;
if (arguments.length >= 3) options = { numberOfChannels: numberOfChannels, length: length, sampleRate: sampleRate };
else if (options === null || typeof options !== 'object') {
throw domTypeError('OfflineAudioContext', null, "The provided value is not of type 'OfflineAudioContextOptions'.");
}
const channels = options.numberOfChannels === undefined ? 1 : Number(options.numberOfChannels) >>> 0;
const frames = Number(options.length) >>> 0;
const rate = Number(options.sampleRate);
if (!(channels >= 1 && channels <= MAX_AUDIO_CHANNELS)) {
throw new DOMException(failedTo('OfflineAudioContext', null, 'The number of channels provided (' + channels + ') is outside the range [1, ' +
MAX_AUDIO_CHANNELS + '].'), 'NotSupportedError');
}
if (!(frames >= 1)) {
throw new DOMException(failedTo('OfflineAudioContext', null, 'The number of frames provided (' + frames + ') is less than the minimum bound (1).'),
'NotSupportedError');
}
if (!(rate >= MIN_SAMPLE_RATE && rate <= MAX_SAMPLE_RATE)) {
throw new DOMException(failedTo('OfflineAudioContext', null, 'The sampleRate provided (' + rate + ') is outside the range [' + MIN_SAMPLE_RATE + ', ' +
MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
}
const graph = audioAvailable() ? rawAudio.createContext(rate, frames, channels) : 0;
super(audioKey, graph, rate, channels, true);
this._context.length = frames;
this._context.channels = channels;
}
get length() { return this._context.length; }
startRendering() {
const context = this;
const c = this._context;
if (c.rendering) {
return Promise.reject(new DOMException(failedTo('OfflineAudioContext', 'startRendering', 'cannot call startRendering more than once'),
'InvalidStateError'));
}
c.rendering = true;
c.state = 'running';
return new Promise(function (resolve, reject) {
queueTask(function () {
const samples = context._graph ? rawAudio.render(context._graph) : null;
if (!(samples instanceof ArrayBuffer)) {
reject(new DOMException('Rendering failed', 'InvalidStateError'));
return;
}
c.renderedTime = c.length / c.sampleRate;
const buffer = makeAudioBuffer(c.channels, c.length, c.sampleRate, samples);
context._setState('closed');
takeAudioEvents();
forgetSources(context._graph);
dispatchEventOn(context, new OfflineAudioCompletionEvent('complete', { renderedBuffer: buffer }));
resolve(buffer);
});
});
}
suspend() { return Promise.reject(new DOMException(failedTo('OfflineAudioContext', 'suspend', 'suspending an offline context is not supported'), 'NotSupportedError')); }
resume() { return Promise.resolve(); }
}
OfflineAudioContext.prototype.oncomplete = null;





function forgetSources(graph) {
const prefix = graph + ':';
for (const key of Array.from(liveSources.keys())) if (key.indexOf(prefix) === 0) liveSources.delete(key);
}



function takeAudioEvents() {
if (typeof rawAudio.events !== 'function') return;
const events = rawAudio.events();
if (!Array.isArray(events)) return;
for (let i = 0; i + 2 < events.length; i += 3) {
const graph = events[i], node = events[i + 1], kind = events[i + 2];
if (kind === 1) {
const source = liveSources.get(graph + ':' + node);
if (!source) continue;
liveSources.delete(graph + ':' + node);
queueTask(function () { dispatchEventOn(source, new Event('ended')); });
} else if (kind === 2) {
const entry = pendingDecodes.get(graph);
if (!entry) continue;
pendingDecodes.delete(graph);
finishDecode(entry, rawAudio.decoded(graph));
}
}
}



function audioFrame(now) {
if (outputConfigured) rawAudio.clock(now);
takeAudioEvents();
runScriptProcessors();
}








let mediaContextValue = null;
function mediaContext() {
if (mediaContextValue === null) mediaContextValue = new AudioContext();
return mediaContextValue;
}


function playback(element) {
const m = element._media;
if (!m.playback) m.playback = { buffer: null, source: null, gain: null, startedAt: 0, routeContext: null, routeNode: null };
return m.playback;
}


function loadMedia(element, bytes, done) {
const p = playback(element);
stopSource(element);
p.buffer = null;
if (!bytes || !bytes.length) { done('the file is missing or empty'); return; }
const copy = new Uint8Array(bytes).buffer;
mediaContext().decodeAudioData(copy).then(function (buffer) {
p.buffer = buffer;
done(null);
}, function () { done('the file is in no format the decoders read'); });
}

function mediaDuration(element) {
const p = playback(element);
return p.buffer ? p.buffer.duration : NaN;
}

function contextOf(p) { return p.routeContext || mediaContext(); }

function mediaPosition(element) {
const p = playback(element);
const m = element._media;
if (!p.source || !p.buffer) return m.offset;
const duration = p.buffer.duration;
const t = m.offset + (contextOf(p).currentTime - p.startedAt) * m.rate;
if (element.loop) return duration > 0 ? t % duration : 0;
return Math.min(t, duration);
}

function applyVolume(element) {
const p = playback(element);
const m = element._media;
if (p.gain) p.gain.gain.value = m.muted ? 0 : m.volume;
}



function startSource(element, onEnd) {
const p = playback(element);
const m = element._media;
if (!p.buffer) return;
const context = contextOf(p);
if (!p.gain || p.gain.context !== context) {
if (p.gain) p.gain.disconnect();
p.gain = context.createGain();
p.gain.connect(p.routeNode || context.destination);
}
applyVolume(element);
const source = context.createBufferSource();
source.buffer = p.buffer;
source.loop = !!element.loop;
source.playbackRate.value = m.rate;
source.connect(p.gain);
source.onended = function () {
if (p.source !== source) return;
p.source = null;
m.offset = p.buffer.duration;
onEnd();
};
const duration = p.buffer.duration;
const offset = m.offset >= duration ? 0 : Math.max(0, m.offset);
m.offset = offset;
p.startedAt = context.currentTime;
p.source = source;
source.start(0, offset);
}

function stopSource(element) {
const p = playback(element);
if (!p.source) return;
const source = p.source;
p.source = null;
source.stop();
}

function setMediaLoop(element, loop) {
const p = playback(element);
if (p.source) p.source.loop = !!loop;
}



class MediaElementAudioSourceNode extends AudioNode {
constructor(context, options) {
if (!(context instanceof AudioContext)) throw domTypeError('MediaElementAudioSourceNode', null, notOfType(1, 'AudioContext'));
const element = options ? options.mediaElement : undefined;
if (!(element instanceof HTMLMediaElement)) {
throw domTypeError('MediaElementAudioSourceNode', null, "Failed to read the 'mediaElement' property from 'MediaElementAudioSourceOptions': " +
"Failed to convert value to 'HTMLMediaElement'.");
}
const p = playback(element);
if (p.routeNode) {
throw new DOMException(failedTo('AudioContext', 'createMediaElementSource', 'HTMLMediaElement already connected previously to a different ' +
'MediaElementSourceNode.'), 'InvalidStateError');
}
super(audioKey, context, 'gain', 0, 0, 1, { count: 2, mode: 'max' });
Object.defineProperty(this, 'mediaElement', { value: element, enumerable: true });
const playing = !!p.source;
if (playing) element._media.offset = mediaPosition(element);
stopSource(element);
p.routeContext = context;
p.routeNode = this;
if (playing) startSource(element, element._mediaEnded.bind(element));
}
}

AudioContext.prototype.createMediaElementSource = function createMediaElementSource(mediaElement) {
return new MediaElementAudioSourceNode(this, { mediaElement: mediaElement });
};
({ audioKey: audioKey, MIN_SAMPLE_RATE: MIN_SAMPLE_RATE, checkBufferShape: checkBufferShape,
  makeAudioBuffer: makeAudioBuffer, initAudioBuffer: initAudioBuffer, AudioBuffer: AudioBuffer,
  MAX_SAMPLE_RATE: MAX_SAMPLE_RATE, MAX_AUDIO_CHANNELS: MAX_AUDIO_CHANNELS, PARAM_VALUE: PARAM_VALUE,
  FLOAT_MAX: FLOAT_MAX, FLOAT_MIN_POSITIVE: FLOAT_MIN_POSITIVE, finiteArgument: finiteArgument,
  nonNegativeTime: nonNegativeTime, timelineValue: timelineValue, AudioParam: AudioParam,
  AudioListener: AudioListener, PARAM_SET_AT: PARAM_SET_AT, PARAM_LINEAR: PARAM_LINEAR,
  PARAM_EXPONENTIAL: PARAM_EXPONENTIAL, PARAM_TARGET: PARAM_TARGET, PARAM_CANCEL: PARAM_CANCEL,
  PARAM_HOLD: PARAM_HOLD, COUNT_MODES: COUNT_MODES, liveSources: liveSources, nodeRegistry: nodeRegistry,
  audioNodeOptions: audioNodeOptions, checkContext: checkContext, AudioNode: AudioNode,
  failedToSet: failedToSet, paramOption: paramOption, AudioDestinationNode: AudioDestinationNode,
  AudioScheduledSourceNode: AudioScheduledSourceNode, AudioBufferSourceNode: AudioBufferSourceNode,
  sendBuffer: sendBuffer, OSCILLATOR_TYPES: OSCILLATOR_TYPES, OscillatorNode: OscillatorNode,
  PeriodicWave: PeriodicWave, ConstantSourceNode: ConstantSourceNode, GainNode: GainNode,
  StereoPannerNode: StereoPannerNode, BIQUAD_TYPES: BIQUAD_TYPES, BiquadFilterNode: BiquadFilterNode,
  biquadCoefficients: biquadCoefficients, DelayNode: DelayNode, WaveShaperNode: WaveShaperNode,
  ChannelSplitterNode: ChannelSplitterNode, ChannelMergerNode: ChannelMergerNode,
  DISTANCE_MODELS: DISTANCE_MODELS, PannerNode: PannerNode, AnalyserNode: AnalyserNode,
  DynamicsCompressorNode: DynamicsCompressorNode, ConvolverNode: ConvolverNode,
  SCRIPT_LOOKAHEAD: SCRIPT_LOOKAHEAD, scriptProcessors: scriptProcessors,
  AudioProcessingEvent: AudioProcessingEvent, ScriptProcessorNode: ScriptProcessorNode,
  createScriptProcessor: createScriptProcessor, runScriptProcessors: runScriptProcessors,
  pendingDecodes: pendingDecodes, outputConfigured: outputConfigured, configureOutput: configureOutput,
  audioAvailable: audioAvailable, BaseAudioContext: BaseAudioContext, finishDecode: finishDecode,
  AudioContext: AudioContext, webkitAudioContext: webkitAudioContext,
  OfflineAudioCompletionEvent: OfflineAudioCompletionEvent, OfflineAudioContext: OfflineAudioContext,
  forgetSources: forgetSources, takeAudioEvents: takeAudioEvents, audioFrame: audioFrame,
  mediaContextValue: mediaContextValue, mediaContext: mediaContext, playback: playback, loadMedia: loadMedia,
  mediaDuration: mediaDuration, contextOf: contextOf, mediaPosition: mediaPosition, applyVolume: applyVolume,
  startSource: startSource, stopSource: stopSource, setMediaLoop: setMediaLoop,
  MediaElementAudioSourceNode: MediaElementAudioSourceNode, });
//# sourceURL=vornix-audio.js
*/};
DEFERRED_INSIDE.audio = 'page';

// The deferred group 'platform' (web/crypto.js, web/messaging.js, web/geometry.js, page/viewport.js, web/indexeddb-records.js, web/indexeddb.js): compiled on first use by
// deferred('platform').
DEFERRED_TEXT.platform = function () {/*






const CRYPTO_KEY = {};
const MOST_RANDOM_BYTES = 65536;

const INTEGER_ARRAYS = ['Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array',
'Uint32Array', 'BigInt64Array', 'BigUint64Array'];

function fillRandomBytes(bytes) {
if (typeof rawUtils.randomBytes === 'function') { rawUtils.randomBytes(bytes); return; }
warnOnce('crypto: this library gives no system random numbers; Math.random stands in');
for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(Math.random() * 256);
}

function viewTypeName(view) {
return Object.prototype.toString.call(view).slice(8, -1);
}

class Crypto {
constructor(key) {
if (key !== CRYPTO_KEY) throw new TypeError("Failed to construct 'Crypto': Illegal constructor");
}
get subtle() { return subtle; }
getRandomValues(array) {
if (arguments.length < 1) throw domTypeError('Crypto', 'getRandomValues', '1 argument required, but only 0 present.');
if (!ArrayBuffer.isView(array)) throw domTypeError('Crypto', 'getRandomValues', notOfType(1, 'ArrayBufferView'));
const kind = viewTypeName(array);
if (INTEGER_ARRAYS.indexOf(kind) < 0) {
throw new DOMException(failedTo('Crypto', 'getRandomValues', "The provided ArrayBufferView is of type '" +
kind.replace(/Array$/, '') + "', which is not an integer array type."), 'TypeMismatchError');
}
if (array.byteLength > MOST_RANDOM_BYTES) {
throw new DOMException(failedTo('Crypto', 'getRandomValues', "The ArrayBufferView's byte length (" + array.byteLength +
') exceeds the number of bytes of entropy available via this API (' + MOST_RANDOM_BYTES + ').'), 'QuotaExceededError');
}
fillRandomBytes(new Uint8Array(array.buffer, array.byteOffset, array.byteLength));
return array;
}
randomUUID() {
const b = new Uint8Array(16);
fillRandomBytes(b);
b[6] = b[6] & 0x0f | 0x40;
b[8] = b[8] & 0x3f | 0x80;
const hex = Array.from(b, function (x) { return (x + 256).toString(16).slice(1); }).join('');
return hex.slice(0, 8) + '-' + hex.slice(8, 12) + '-' + hex.slice(12, 16) + '-' + hex.slice(16, 20) + '-' + hex.slice(20);
}
get [Symbol.toStringTag]() { return 'Crypto'; }
}



function hashPaddedBlocks(bytes, blockSize, lengthBytes) {
const total = Math.ceil((bytes.length + 1 + lengthBytes) / blockSize) * blockSize;
const out = new Uint8Array(total);
out.set(bytes);
out[bytes.length] = 0x80;
const bits = bytes.length * 8;
const view = new DataView(out.buffer);
view.setUint32(total - 4, bits >>> 0);
view.setUint32(total - 8, Math.floor(bits / 4294967296));
return view;
}

function rotateRight32(x, n) { return (x >>> n) | (x << (32 - n)); }

function sha1(bytes) {
const view = hashPaddedBlocks(bytes, 64, 8);
const h = [0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0];
const w = new Int32Array(80);
for (let at = 0; at < view.byteLength; at += 64) {
for (let i = 0; i < 16; i++) w[i] = view.getInt32(at + 4 * i);
for (let i = 16; i < 80; i++) { const x = w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16]; w[i] = (x << 1) | (x >>> 31); }
let [a, b, c, d, e] = h;
for (let i = 0; i < 80; i++) {
const f = i < 20 ? (b & c) | (~b & d) : i < 40 ? b ^ c ^ d : i < 60 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
const k = i < 20 ? 0x5a827999 : i < 40 ? 0x6ed9eba1 : i < 60 ? 0x8f1bbcdc : 0xca62c1d6;
const t = (((a << 5) | (a >>> 27)) + f + e + k + w[i]) | 0;
e = d; d = c; c = (b << 30) | (b >>> 2); b = a; a = t;
}
h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0; h[4] = (h[4] + e) | 0;
}
return bigEndianWords(h);
}

const SHA256_K = [
0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2];

function sha256(bytes) {
const view = hashPaddedBlocks(bytes, 64, 8);
const h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
const w = new Int32Array(64);
for (let at = 0; at < view.byteLength; at += 64) {
for (let i = 0; i < 16; i++) w[i] = view.getInt32(at + 4 * i);
for (let i = 16; i < 64; i++) {
const s0 = rotateRight32(w[i - 15], 7) ^ rotateRight32(w[i - 15], 18) ^ (w[i - 15] >>> 3);
const s1 = rotateRight32(w[i - 2], 17) ^ rotateRight32(w[i - 2], 19) ^ (w[i - 2] >>> 10);
w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
}
let [a, b, c, d, e, f, g, hh] = h;
for (let i = 0; i < 64; i++) {
const t1 = (hh + (rotateRight32(e, 6) ^ rotateRight32(e, 11) ^ rotateRight32(e, 25)) + ((e & f) ^ (~e & g)) + SHA256_K[i] + w[i]) | 0;
const t2 = ((rotateRight32(a, 2) ^ rotateRight32(a, 13) ^ rotateRight32(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) | 0;
hh = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
}
const add = [a, b, c, d, e, f, g, hh];
for (let i = 0; i < 8; i++) h[i] = (h[i] + add[i]) | 0;
}
return bigEndianWords(h);
}

function bigEndianWords(words) {
const out = new ArrayBuffer(words.length * 4);
const view = new DataView(out);
words.forEach(function (word, i) { view.setUint32(4 * i, word >>> 0); });
return out;
}



const SHA512_K = [
'428a2f98d728ae22', '7137449123ef65cd', 'b5c0fbcfec4d3b2f', 'e9b5dba58189dbbc', '3956c25bf348b538', '59f111f1b605d019',
'923f82a4af194f9b', 'ab1c5ed5da6d8118', 'd807aa98a3030242', '12835b0145706fbe', '243185be4ee4b28c', '550c7dc3d5ffb4e2',
'72be5d74f27b896f', '80deb1fe3b1696b1', '9bdc06a725c71235', 'c19bf174cf692694', 'e49b69c19ef14ad2', 'efbe4786384f25e3',
'0fc19dc68b8cd5b5', '240ca1cc77ac9c65', '2de92c6f592b0275', '4a7484aa6ea6e483', '5cb0a9dcbd41fbd4', '76f988da831153b5',
'983e5152ee66dfab', 'a831c66d2db43210', 'b00327c898fb213f', 'bf597fc7beef0ee4', 'c6e00bf33da88fc2', 'd5a79147930aa725',
'06ca6351e003826f', '142929670a0e6e70', '27b70a8546d22ffc', '2e1b21385c26c926', '4d2c6dfc5ac42aed', '53380d139d95b3df',
'650a73548baf63de', '766a0abb3c77b2a8', '81c2c92e47edaee6', '92722c851482353b', 'a2bfe8a14cf10364', 'a81a664bbc423001',
'c24b8b70d0f89791', 'c76c51a30654be30', 'd192e819d6ef5218', 'd69906245565a910', 'f40e35855771202a', '106aa07032bbd1b8',
'19a4c116b8d2d0c8', '1e376c085141ab53', '2748774cdf8eeb99', '34b0bcb5e19b48a8', '391c0cb3c5c95a63', '4ed8aa4ae3418acb',
'5b9cca4f7763e373', '682e6ff3d6b2b8a3', '748f82ee5defb2fc', '78a5636f43172f60', '84c87814a1f0ab72', '8cc702081a6439ec',
'90befffa23631e28', 'a4506cebde82bde9', 'bef9a3f7b2c67915', 'c67178f2e372532b', 'ca273eceea26619c', 'd186b8c721c0c207',
'eada7dd6cde0eb1e', 'f57d4f7fee6ed178', '06f067aa72176fba', '0a637dc5a2c898a6', '113f9804bef90dae', '1b710b35131c471b',
'28db77f523047d84', '32caab7b40c72493', '3c9ebe0a15c9bebc', '431d67c49c100d4c', '4cc5d4becb3e42b6', '597f299cfc657e2a',
'5fcb6fab3ad6faec', '6c44198c4a475817'].map(function (hex) { return BigInt('0x' + hex); });
const SHA512_START = ['6a09e667f3bcc908', 'bb67ae8584caa73b', '3c6ef372fe94f82b', 'a54ff53a5f1d36f1', '510e527fade682d1',
'9b05688c2b3e6c1f', '1f83d9abfb41bd6b', '5be0cd19137e2179'];
const SHA384_START = ['cbbb9d5dc1059ed8', '629a292a367cd507', '9159015a3070dd17', '152fecd8f70e5939', '67332667ffc00b31',
'8eb44a8768581511', 'db0c2e0d64f98fa7', '47b5481dbefa4fa4'];

function sha512Family(bytes, start, words) {
const view = hashPaddedBlocks(bytes, 128, 16);
const mask = (1n << 64n) - 1n;
const rot = function (x, n) { return ((x >> BigInt(n)) | (x << BigInt(64 - n))) & mask; };
const h = start.map(function (hex) { return BigInt('0x' + hex); });
const w = new Array(80);
for (let at = 0; at < view.byteLength; at += 128) {
for (let i = 0; i < 16; i++) w[i] = view.getBigUint64(at + 8 * i);
for (let i = 16; i < 80; i++) {
const s0 = rot(w[i - 15], 1) ^ rot(w[i - 15], 8) ^ (w[i - 15] >> 7n);
const s1 = rot(w[i - 2], 19) ^ rot(w[i - 2], 61) ^ (w[i - 2] >> 6n);
w[i] = (w[i - 16] + s0 + w[i - 7] + s1) & mask;
}
let [a, b, c, d, e, f, g, hh] = h;
for (let i = 0; i < 80; i++) {
const t1 = (hh + (rot(e, 14) ^ rot(e, 18) ^ rot(e, 41)) + ((e & f) ^ (~e & mask & g)) + SHA512_K[i] + w[i]) & mask;
const t2 = ((rot(a, 28) ^ rot(a, 34) ^ rot(a, 39)) + ((a & b) ^ (a & c) ^ (b & c))) & mask;
hh = g; g = f; f = e; e = (d + t1) & mask; d = c; c = b; b = a; a = (t1 + t2) & mask;
}
const add = [a, b, c, d, e, f, g, hh];
for (let i = 0; i < 8; i++) h[i] = (h[i] + add[i]) & mask;
}
const out = new ArrayBuffer(words * 8);
const outView = new DataView(out);
for (let i = 0; i < words; i++) outView.setBigUint64(8 * i, h[i]);
return out;
}

const DIGESTS = {
'SHA-1': sha1,
'SHA-256': sha256,
'SHA-384': function (bytes) { return sha512Family(bytes, SHA384_START, 6); },
'SHA-512': function (bytes) { return sha512Family(bytes, SHA512_START, 8); },
};

function bytesOfBufferSource(data, method) {
if (data instanceof ArrayBuffer) return new Uint8Array(data.slice(0));
if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
throw domTypeError('SubtleCrypto', method, notOfType(2, '(ArrayBuffer or ArrayBufferView)'));
}

class SubtleCrypto {
constructor(key) {
if (key !== CRYPTO_KEY) throw new TypeError("Failed to construct 'SubtleCrypto': Illegal constructor");
}
digest(algorithm, data) {
try {
const name = typeof algorithm === 'string' ? algorithm : algorithm && algorithm.name;
const digest = DIGESTS[String(name).toUpperCase()];
const bytes = bytesOfBufferSource(data, 'digest');
if (!digest) throw new DOMException(failedTo('SubtleCrypto', 'digest', 'Algorithm: Unrecognized name'), 'NotSupportedError');
return Promise.resolve(digest(bytes));
} catch (e) {
return Promise.reject(e);
}
}
get [Symbol.toStringTag]() { return 'SubtleCrypto'; }
}
for (const method of ['encrypt', 'decrypt', 'sign', 'verify', 'generateKey', 'deriveKey', 'deriveBits', 'importKey', 'exportKey',
'wrapKey', 'unwrapKey']) {
Object.defineProperty(SubtleCrypto.prototype, method, {
value: function () {
return Promise.reject(new DOMException(failedTo('SubtleCrypto', method, 'this runtime offers digest only'), 'NotSupportedError'));
},
writable: true, configurable: true,
});
}

const subtle = new SubtleCrypto(CRYPTO_KEY);
const crypto = new Crypto(CRYPTO_KEY);







const PORT_KEY = {};

function dataCloneError(value, owner, method) {
let shown;
try { shown = typeof value === 'symbol' ? value.toString() : typeof value === 'function' ? String(value) : '#<' + (value && value.constructor && value.constructor.name || 'Object') + '>'; } catch (e) { shown = 'The value'; }
return new DOMException(failedTo(owner, method, shown + ' could not be cloned.'), 'DataCloneError');
}

const CLONED_ERROR_KINDS = { Error: Error, EvalError: EvalError, RangeError: RangeError, ReferenceError: ReferenceError,
SyntaxError: SyntaxError, TypeError: TypeError, URIError: URIError };




function cloneValue(value, owner, method) {
const memory = new Map();
const web = deferred('web');
function copy(v) {
if (v === null || (typeof v !== 'object' && typeof v !== 'function')) {
if (typeof v === 'symbol') throw dataCloneError(v, owner, method);
return v;
}
if (memory.has(v)) return memory.get(v);
if (typeof v === 'function') throw dataCloneError(v, owner, method);
const tag = Object.prototype.toString.call(v).slice(8, -1);
let out;
if (Array.isArray(v)) {
out = new Array(v.length);
memory.set(v, out);
for (const key of Object.keys(v)) out[key] = copy(v[key]);
return out;
}
switch (tag) {
case 'Boolean': out = Object(Boolean.prototype.valueOf.call(v)); break;
case 'Number': out = Object(Number.prototype.valueOf.call(v)); break;
case 'String': out = Object(String.prototype.valueOf.call(v)); break;
case 'BigInt': out = Object(BigInt.prototype.valueOf.call(v)); break;
case 'Date': out = new Date(Date.prototype.getTime.call(v)); break;
case 'RegExp': out = new RegExp(v.source, v.flags); break;
case 'ArrayBuffer': out = ArrayBuffer.prototype.slice.call(v, 0); break;
case 'DataView': out = new DataView(copy(v.buffer), v.byteOffset, v.byteLength); break;
default:
if (ArrayBuffer.isView(v)) {
out = new (Object.getPrototypeOf(v).constructor)(copy(v.buffer), v.byteOffset, v.length);
} else if (v instanceof Map) {
out = new Map();
memory.set(v, out);
for (const [key, item] of v) out.set(copy(key), copy(item));
return out;
} else if (v instanceof Set) {
out = new Set();
memory.set(v, out);
for (const item of v) out.add(copy(item));
return out;
} else if (v instanceof Error) {
const name = Object.prototype.hasOwnProperty.call(CLONED_ERROR_KINDS, v.name) ? v.name : 'Error';
out = new CLONED_ERROR_KINDS[name](v.message);
if (typeof v.stack === 'string') out.stack = v.stack;
} else if (web.Blob && v instanceof web.Blob) {
out = v instanceof web.File ? new web.File([v], v.name, { type: v.type, lastModified: v.lastModified }) : v.slice(0, v.size, v.type);
} else if (tag === 'Object' || Object.getPrototypeOf(v) === null) {
if (v instanceof EventTarget || (typeof Promise === 'function' && v instanceof Promise)) throw dataCloneError(v, owner, method);
out = {};
memory.set(v, out);
for (const key of Object.keys(v)) out[key] = copy(v[key]);
return out;
} else {
throw dataCloneError(v, owner, method);
}
}
memory.set(v, out);
return out;
}
return copy(value);
}

function structuredClone(value) {
if (arguments.length < 1) throw domTypeError('Window', 'structuredClone', '1 argument required, but only 0 present.');
return cloneValue(value, 'Window', 'structuredClone');
}



const portStates = new WeakMap();

class MessagePort extends EventTarget {
constructor(key) {
if (key !== PORT_KEY) throw new TypeError("Failed to construct 'MessagePort': Illegal constructor");
super();
portStates.set(this, { other: null, started: false, closed: false, queue: [], onmessage: null });
}
postMessage(message) {
const state = portStates.get(this);
const data = cloneValue(message, 'MessagePort', 'postMessage');
if (state.closed || !state.other) return;
const target = state.other;
portStates.get(target).queue.push(data);
deliverPortMessagesSoon(target);
}
start() {
const state = portStates.get(this);
if (state.started) return;
state.started = true;
deliverPortMessagesSoon(this);
}
close() {
const state = portStates.get(this);
state.closed = true;
state.queue.length = 0;
if (state.other) portStates.get(state.other).other = null;
state.other = null;
}
get onmessage() { return portStates.get(this).onmessage; }
set onmessage(handler) {
portStates.get(this).onmessage = typeof handler === 'function' ? handler : null;

this.start();
}
}

function deliverPortMessagesSoon(port) {
const state = portStates.get(port);
if (!state.started || state.closed || !state.queue.length || state.pending) return;
state.pending = true;
queueTask(function () {
state.pending = false;
while (state.started && !state.closed && state.queue.length) {
const data = state.queue.shift();
dispatchEventOn(port, new MessageEvent('message', { data: data }));
}
});
}

class MessageChannel {
constructor() {
const port1 = new MessagePort(PORT_KEY), port2 = new MessagePort(PORT_KEY);
portStates.get(port1).other = port2;
portStates.get(port2).other = port1;
Object.defineProperty(this, 'port1', { value: port1, enumerable: true });
Object.defineProperty(this, 'port2', { value: port2, enumerable: true });
}
}



const channelsByName = new Map();
const channelStates = new WeakMap();

class BroadcastChannel extends EventTarget {
constructor(name) {
if (arguments.length < 1) throw domTypeError('BroadcastChannel', null, '1 argument required, but only 0 present.');
super();
name = String(name);
channelStates.set(this, { name: name, closed: false, onmessage: null });
if (!channelsByName.has(name)) channelsByName.set(name, new Set());
channelsByName.get(name).add(this);
}
get name() { return channelStates.get(this).name; }
postMessage(message) {
const state = channelStates.get(this);
if (state.closed) throw new DOMException(failedTo('BroadcastChannel', 'postMessage', 'Channel is closed'), 'InvalidStateError');
const data = cloneValue(message, 'BroadcastChannel', 'postMessage');
const others = Array.from(channelsByName.get(state.name) || []).filter((channel) => channel !== this);
for (const channel of others) {

const copy = cloneValue(data, 'BroadcastChannel', 'postMessage');
queueTask(function () {
if (!channelStates.get(channel).closed) dispatchEventOn(channel, new MessageEvent('message', { data: copy, origin: 'http://localhost' }));
});
}
}
close() {
const state = channelStates.get(this);
state.closed = true;
const set = channelsByName.get(state.name);
if (set) set.delete(this);
}
get onmessage() { return channelStates.get(this).onmessage; }
set onmessage(handler) { channelStates.get(this).onmessage = typeof handler === 'function' ? handler : null; }
}






const MATRIX_KEYS = ['m11', 'm12', 'm13', 'm14', 'm21', 'm22', 'm23', 'm24', 'm31', 'm32', 'm33', 'm34', 'm41', 'm42', 'm43', 'm44'];
const pointValues = new WeakMap();
const matrixValues = new WeakMap();

class DOMPointReadOnly {
constructor(x, y, z, w) {
pointValues.set(this, [x === undefined ? 0 : +x, y === undefined ? 0 : +y, z === undefined ? 0 : +z, w === undefined ? 1 : +w]);
}
static fromPoint(other) {
other = other || {};
return new this(other.x, other.y, other.z, other.w);
}
get x() { return pointValues.get(this)[0]; }
get y() { return pointValues.get(this)[1]; }
get z() { return pointValues.get(this)[2]; }
get w() { return pointValues.get(this)[3]; }
matrixTransform(matrix) {
const m = matrixValues.get(matrix instanceof DOMMatrixReadOnly ? matrix : DOMMatrixReadOnly.fromMatrix(matrix)).m;
const [x, y, z, w] = pointValues.get(this);
return new DOMPoint(m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w);
}
toJSON() { return { x: this.x, y: this.y, z: this.z, w: this.w }; }
}

class DOMPoint extends DOMPointReadOnly {
get x() { return pointValues.get(this)[0]; }
set x(v) { pointValues.get(this)[0] = +v; }
get y() { return pointValues.get(this)[1]; }
set y(v) { pointValues.get(this)[1] = +v; }
get z() { return pointValues.get(this)[2]; }
set z(v) { pointValues.get(this)[2] = +v; }
get w() { return pointValues.get(this)[3]; }
set w(v) { pointValues.get(this)[3] = +v; }
}

const IDENTITY_MATRIX = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];


function matrixProduct(a, b) {
const out = new Array(16);
for (let col = 0; col < 4; col++) {
for (let row = 0; row < 4; row++) {
let sum = 0;
for (let k = 0; k < 4; k++) sum += a[k * 4 + row] * b[col * 4 + k];
out[col * 4 + row] = sum;
}
}
return out;
}

function matrixFromInit(init, owner) {
if (init === undefined) return { m: IDENTITY_MATRIX.slice(), is2D: true };
if (typeof init === 'string') {
if (init.trim() === '' || init.trim() === 'none') return { m: IDENTITY_MATRIX.slice(), is2D: true };
const m = /^\s*matrix(3d)?\(([^)]*)\)\s*$/.exec(init);
if (!m) throw new SyntaxError(failedTo(owner, null, "Failed to parse '" + init + "'."));
return matrixFromInit(m[2].split(',').map(Number), owner);
}
if (Array.isArray(init) || ArrayBuffer.isView(init)) {
const list = Array.from(init, Number);
if (list.length === 6) return { m: [list[0], list[1], 0, 0, list[2], list[3], 0, 0, 0, 0, 1, 0, list[4], list[5], 0, 1], is2D: true };
if (list.length === 16) return { m: list, is2D: false };
throw domTypeError(owner, null, 'The sequence must contain 6 elements for a 2D matrix or 16 elements for a 3D matrix.');
}
throw domTypeError(owner, null, "The provided value is not of type '(DOMString or sequence<unrestricted double>)'.");
}

class DOMMatrixReadOnly {
constructor(init) {
matrixValues.set(this, matrixFromInit(init, new.target === DOMMatrix ? 'DOMMatrix' : 'DOMMatrixReadOnly'));
}
static fromMatrix(other) {
if (other instanceof DOMMatrixReadOnly) {
const v = matrixValues.get(other);
return matrixOfValues(this, v.m.slice(), v.is2D);
}
other = other || {};
const is2D = other.is2D !== undefined ? !!other.is2D :
['m13', 'm14', 'm23', 'm24', 'm31', 'm32', 'm34', 'm43'].every(function (k) { return !other[k]; }) &&
(other.m33 === undefined || other.m33 === 1) && (other.m44 === undefined || other.m44 === 1);
const m = IDENTITY_MATRIX.slice();
const alias = { m11: 'a', m12: 'b', m21: 'c', m22: 'd', m41: 'e', m42: 'f' };
MATRIX_KEYS.forEach(function (key, i) {
const value = other[key] !== undefined ? other[key] : alias[key] !== undefined ? other[alias[key]] : undefined;
if (value !== undefined) m[i] = +value;
});
return matrixOfValues(this, m, is2D);
}
static fromFloat32Array(array) { return new this(Array.from(array)); }
static fromFloat64Array(array) { return new this(Array.from(array)); }
get a() { return matrixValues.get(this).m[0]; }
get b() { return matrixValues.get(this).m[1]; }
get c() { return matrixValues.get(this).m[4]; }
get d() { return matrixValues.get(this).m[5]; }
get e() { return matrixValues.get(this).m[12]; }
get f() { return matrixValues.get(this).m[13]; }
get is2D() { return matrixValues.get(this).is2D; }
get isIdentity() { const m = matrixValues.get(this).m; return m.every(function (v, i) { return v === IDENTITY_MATRIX[i]; }); }
multiply(other) { return DOMMatrix.fromMatrix(this).multiplySelf(other); }
translate(tx, ty, tz) { return DOMMatrix.fromMatrix(this).translateSelf(tx, ty, tz); }
scale(sx, sy, sz, ox, oy, oz) { return DOMMatrix.fromMatrix(this).scaleSelf(sx, sy, sz, ox, oy, oz); }
scaleNonUniform(sx, sy) { return DOMMatrix.fromMatrix(this).scaleSelf(sx, sy === undefined ? 1 : sy, 1); }
rotate(rx, ry, rz) { return DOMMatrix.fromMatrix(this).rotateSelf(rx, ry, rz); }
rotateAxisAngle(x, y, z, angle) { return DOMMatrix.fromMatrix(this).rotateAxisAngleSelf(x, y, z, angle); }
skewX(sx) { return DOMMatrix.fromMatrix(this).skewXSelf(sx); }
skewY(sy) { return DOMMatrix.fromMatrix(this).skewYSelf(sy); }
flipX() { return this.multiply(new DOMMatrix([-1, 0, 0, 1, 0, 0])); }
flipY() { return this.multiply(new DOMMatrix([1, 0, 0, -1, 0, 0])); }
inverse() { return DOMMatrix.fromMatrix(this).invertSelf(); }
transformPoint(point) { return DOMPointReadOnly.fromPoint(point).matrixTransform(this); }
toFloat32Array() { return new Float32Array(matrixValues.get(this).m); }
toFloat64Array() { return new Float64Array(matrixValues.get(this).m); }
toJSON() {
const out = { a: this.a, b: this.b, c: this.c, d: this.d, e: this.e, f: this.f };
MATRIX_KEYS.forEach((key) => { out[key] = this[key]; });
out.is2D = this.is2D;
out.isIdentity = this.isIdentity;
return out;
}
toString() {
const v = matrixValues.get(this);
const list = v.is2D ? [v.m[0], v.m[1], v.m[4], v.m[5], v.m[12], v.m[13]] : v.m;
return (v.is2D ? 'matrix(' : 'matrix3d(') + list.join(', ') + ')';
}
}
MATRIX_KEYS.forEach(function (key, i) {
Object.defineProperty(DOMMatrixReadOnly.prototype, key, { get: function () { return matrixValues.get(this).m[i]; }, configurable: true });
});

function matrixOfValues(Kind, m, is2D) {
const matrix = Object.create(Kind.prototype);
matrixValues.set(matrix, { m: m, is2D: is2D });
return matrix;
}

class DOMMatrix extends DOMMatrixReadOnly {
multiplySelf(other) {
const o = other instanceof DOMMatrixReadOnly ? other : DOMMatrixReadOnly.fromMatrix(other);
const v = matrixValues.get(this), w = matrixValues.get(o);
v.m = matrixProduct(v.m, w.m);
v.is2D = v.is2D && w.is2D;
return this;
}
preMultiplySelf(other) {
const o = other instanceof DOMMatrixReadOnly ? other : DOMMatrixReadOnly.fromMatrix(other);
const v = matrixValues.get(this), w = matrixValues.get(o);
v.m = matrixProduct(w.m, v.m);
v.is2D = v.is2D && w.is2D;
return this;
}
translateSelf(tx, ty, tz) {
tx = +(tx || 0); ty = +(ty || 0); tz = +(tz || 0);
const t = IDENTITY_MATRIX.slice();
t[12] = tx; t[13] = ty; t[14] = tz;
return applyToMatrix(this, t, tz === 0);
}
scaleSelf(sx, sy, sz, ox, oy, oz) {
sx = sx === undefined ? 1 : +sx; sy = sy === undefined ? sx : +sy; sz = sz === undefined ? 1 : +sz;
ox = +(ox || 0); oy = +(oy || 0); oz = +(oz || 0);
this.translateSelf(ox, oy, oz);
const s = IDENTITY_MATRIX.slice();
s[0] = sx; s[5] = sy; s[10] = sz;
applyToMatrix(this, s, sz === 1);
return this.translateSelf(-ox, -oy, -oz);
}
rotateSelf(rx, ry, rz) {
if (ry === undefined && rz === undefined) { rz = rx === undefined ? 0 : rx; rx = 0; ry = 0; }
rx = +(rx || 0); ry = +(ry || 0); rz = +(rz || 0);
if (rz) this.rotateAxisAngleSelf(0, 0, 1, rz);
if (ry) this.rotateAxisAngleSelf(0, 1, 0, ry);
if (rx) this.rotateAxisAngleSelf(1, 0, 0, rx);
return this;
}
rotateAxisAngleSelf(x, y, z, angle) {
x = +(x || 0); y = +(y || 0); z = +(z || 0);
const length = Math.hypot(x, y, z);
if (!length) return this;
x /= length; y /= length; z /= length;
const [c, s] = cosineAndSine(+(angle || 0));
const t = 1 - c;
const r = [t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0, t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,
t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0, 0, 0, 0, 1];
return applyToMatrix(this, r, x === 0 && y === 0);
}
skewXSelf(sx) {
const k = IDENTITY_MATRIX.slice();
k[4] = Math.tan((+(sx || 0)) * Math.PI / 180);
return applyToMatrix(this, k, true);
}
skewYSelf(sy) {
const k = IDENTITY_MATRIX.slice();
k[1] = Math.tan((+(sy || 0)) * Math.PI / 180);
return applyToMatrix(this, k, true);
}
invertSelf() {
const v = matrixValues.get(this);
const inverse = matrixInverse(v.m);
if (inverse === null) { v.m = v.m.map(function () { return NaN; }); v.is2D = false; }
else v.m = inverse;
return this;
}
setMatrixValue(text) {
const v = matrixFromInit(String(text), 'DOMMatrix');
matrixValues.set(this, v);
return this;
}
}
for (const [key, i] of [['a', 0], ['b', 1], ['c', 4], ['d', 5], ['e', 12], ['f', 13]].concat(MATRIX_KEYS.map(function (k, i) { return [k, i]; }))) {
Object.defineProperty(DOMMatrix.prototype, key, {
get: function () { return matrixValues.get(this).m[i]; },
set: function (value) {
const v = matrixValues.get(this);
v.m[i] = +value;
if ([2, 3, 6, 7, 8, 9, 11, 14].indexOf(i) >= 0 && +value !== 0) v.is2D = false;
if ((i === 10 || i === 15) && +value !== 1) v.is2D = false;
},
configurable: true,
});
}


function cosineAndSine(degrees) {
const turn = ((degrees % 360) + 360) % 360;
if (turn === 0) return [1, 0];
if (turn === 90) return [0, 1];
if (turn === 180) return [-1, 0];
if (turn === 270) return [0, -1];
const rad = degrees * Math.PI / 180;
return [Math.cos(rad), Math.sin(rad)];
}

function applyToMatrix(matrix, by, keeps2D) {
const v = matrixValues.get(matrix);
v.m = matrixProduct(v.m, by);
v.is2D = v.is2D && keeps2D;
return matrix;
}


function matrixInverse(m) {
const inv = new Array(16);
inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
const det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
if (!det || !isFinite(det)) return null;
return inv.map(function (x) { return x / det; });
}






const VIEWPORT_KEY = {};
const viewportHandlers = new WeakMap();

class VisualViewport extends EventTarget {
constructor(key) {
if (key !== VIEWPORT_KEY) throw new TypeError("Failed to construct 'VisualViewport': Illegal constructor");
super();
viewportHandlers.set(this, { resize: null, scroll: null, scrollend: null });
}
get width() { return surface.width; }
get height() { return surface.height; }
get scale() { return 1; }
get offsetLeft() { return 0; }
get offsetTop() { return 0; }
get pageLeft() { return 0; }
get pageTop() { return 0; }
}
for (const type of ['resize', 'scroll', 'scrollend']) {
Object.defineProperty(VisualViewport.prototype, 'on' + type, {
get: function () { return viewportHandlers.get(this)[type]; },
set: function (handler) { viewportHandlers.get(this)[type] = typeof handler === 'function' ? handler : null; },
configurable: true,
});
}

const visualViewport = new VisualViewport(VIEWPORT_KEY);

function dispatchViewportResize(event) {
dispatchEventOn(visualViewport, event);
}






const IDB_PREFIX = '__vornix_idb__';
const IDB_SEGMENT = 256;
const IDB_KEY = {};

function idbError(name, owner, method, detail) {
return new DOMException(failedTo(owner, method, detail), name);
}



function idbStoreRead(key) {
let text;
try { text = rawStorage.getItem ? rawStorage.getItem(key) : undefined; } catch (e) { text = undefined; }
return typeof text === 'string' ? text : null;
}
function idbStoreWrite(key, text) { if (rawStorage.setItem) rawStorage.setItem(key, text); }
function idbStoreRemove(key) { if (rawStorage.removeItem) rawStorage.removeItem(key); }

function idbDatabaseListKey() { return IDB_PREFIX + 'databases'; }
function idbSchemaKey(db) { return IDB_PREFIX + 'schema/' + db; }
function idbSegmentKey(db, store, n) { return IDB_PREFIX + 'keys/' + JSON.stringify([db, store]) + '/' + n; }
function idbRecordKey(db, store, encodedKey) { return IDB_PREFIX + 'value/' + JSON.stringify([db, store]) + '/' + encodedKey; }

function idbReadJSON(key, fallback) {
const text = idbStoreRead(key);
if (text === null) return fallback;
try { return JSON.parse(text); } catch (e) { return fallback; }
}




function idbBytesToBase64(bytes) {
let binary = '';
for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
return deferred('web').btoa(binary);
}
function idbBase64ToBytes(text) {
const binary = deferred('web').atob(text);
const bytes = new Uint8Array(binary.length);
for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
return bytes;
}

function idbEncodeValue(value) {
const seen = new Map();
const web = deferred('web');
function encode(v) {
if (v === undefined) return ['u'];
if (v === null || typeof v === 'boolean' || typeof v === 'string') return v;
if (typeof v === 'number') return Number.isFinite(v) && !Object.is(v, -0) ? v : ['N', String(v)];
if (typeof v === 'bigint') return ['I', String(v)];
if (seen.has(v)) return ['#', seen.get(v)];
const id = seen.size;
seen.set(v, id);
const tag = Object.prototype.toString.call(v).slice(8, -1);
if (Array.isArray(v)) return ['A', id, v.length, Object.keys(v).map(function (k) { return [k, encode(v[k])]; })];
if (tag === 'Date') return ['D', id, v.getTime()];
if (tag === 'RegExp') return ['R', id, v.source, v.flags];
if (tag === 'ArrayBuffer') return ['B', id, idbBytesToBase64(new Uint8Array(v))];
if (ArrayBuffer.isView(v)) return ['V', id, tag, encode(v.buffer), v.byteOffset, tag === 'DataView' ? v.byteLength : v.length];
if (v instanceof Map) return ['M', id, Array.from(v, function (pair) { return [encode(pair[0]), encode(pair[1])]; })];
if (v instanceof Set) return ['S', id, Array.from(v, encode)];
if (tag === 'Boolean' || tag === 'Number' || tag === 'String') return ['P', id, tag, encode(v.valueOf())];
if (v instanceof Error) return ['E', id, v.name, v.message];
if (web.Blob && v instanceof web.Blob) return ['L', id, v.type, idbBytesToBase64(v._bytes), v instanceof web.File ? v.name : null];
return ['O', id, Object.keys(v).map(function (k) { return [k, encode(v[k])]; })];
}
return JSON.stringify(encode(value));
}

function idbDecodeValue(text) {
const made = [];
const web = deferred('web');
function decode(e) {
if (!Array.isArray(e)) return e;
switch (e[0]) {
case 'u': return undefined;
case 'N': return Number(e[1]);
case 'I': return BigInt(e[1]);
case '#': return made[e[1]];
case 'A': { const a = new Array(e[2]); made[e[1]] = a; for (const [k, v] of e[3]) a[k] = decode(v); return a; }
case 'D': return (made[e[1]] = new Date(e[2]));
case 'R': return (made[e[1]] = new RegExp(e[2], e[3]));
case 'B': return (made[e[1]] = idbBase64ToBytes(e[2]).buffer);
case 'V': {
const buffer = decode(e[3]);
const Kind = e[2] === 'DataView' ? DataView : global[e[2]];
return (made[e[1]] = new Kind(buffer, e[4], e[5]));
}
case 'M': { const m = new Map(); made[e[1]] = m; for (const [k, v] of e[2]) m.set(decode(k), decode(v)); return m; }
case 'S': { const s = new Set(); made[e[1]] = s; for (const v of e[2]) s.add(decode(v)); return s; }
case 'P': return (made[e[1]] = Object(decode(e[3])));
case 'E': { const kind = global[e[2]] && global[e[2]].prototype instanceof Error ? global[e[2]] : Error; return (made[e[1]] = new kind(e[3])); }
case 'L': {
const bytes = idbBase64ToBytes(e[3]);
return (made[e[1]] = e[4] !== null ? new web.File([bytes], e[4], { type: e[2] }) : new web.Blob([bytes], { type: e[2] }));
}
case 'O': { const o = {}; made[e[1]] = o; for (const [k, v] of e[2]) o[k] = decode(v); return o; }
}
return undefined;
}
return decode(JSON.parse(text));
}





function idbKeyForm(key, seen) {
if (typeof key === 'number') return Number.isNaN(key) ? null : [1, key];
if (typeof key === 'string') return [3, key];
const tag = Object.prototype.toString.call(key).slice(8, -1);
if (tag === 'Date') { const t = key.getTime(); return Number.isNaN(t) ? null : [2, t]; }
if (tag === 'ArrayBuffer') return [4, Array.from(new Uint8Array(key))];
if (ArrayBuffer.isView(key)) return [4, Array.from(new Uint8Array(key.buffer, key.byteOffset, key.byteLength))];
if (Array.isArray(key)) {
seen = seen || new Set();
if (seen.has(key)) return null;
seen.add(key);
const items = [];
for (let i = 0; i < key.length; i++) { const f = idbKeyForm(key[i], seen); if (f === null) return null; items.push(f); }
return [5, items];
}
return null;
}

function idbCompareForms(a, b) {
if (a[0] !== b[0]) return a[0] < b[0] ? -1 : 1;
if (a[0] === 4 || a[0] === 5) {
for (let i = 0; i < Math.min(a[1].length, b[1].length); i++) {
const c = a[0] === 4 ? a[1][i] - b[1][i] : idbCompareForms(a[1][i], b[1][i]);
if (c) return c < 0 ? -1 : 1;
}
return a[1].length - b[1].length < 0 ? -1 : a[1].length === b[1].length ? 0 : 1;
}
return a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0;
}


function idbKeyOfForm(form) {
switch (form[0]) {
case 1: case 3: return form[1];
case 2: return new Date(form[1]);
case 4: return new Uint8Array(form[1]).buffer;
default: return form[1].map(idbKeyOfForm);
}
}

function idbRequireKey(key, owner, method) {
const form = idbKeyForm(key);
if (form === null) throw idbError('DataError', owner, method, 'The parameter is not a valid key.');
return form;
}


function idbValueAtPath(value, path) {
if (Array.isArray(path)) return path.map(function (p) { return idbValueAtPath(value, p); });
if (path === '') return value;
let v = value;
for (const part of String(path).split('.')) {
if (v === null || v === undefined || typeof v !== 'object' && typeof v !== 'string') return undefined;
if (part === 'length' && (typeof v === 'string' || Array.isArray(v))) { v = v.length; continue; }
if (!Object.prototype.hasOwnProperty.call(Object(v), part)) return undefined;
v = v[part];
}
return v;
}
function idbSetAtPath(value, path, key) {
const parts = String(path).split('.');
let v = value;
for (let i = 0; i < parts.length - 1; i++) {
if (v[parts[i]] === undefined) v[parts[i]] = {};
v = v[parts[i]];
}
v[parts[parts.length - 1]] = key;
}



class IDBKeyRange {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBKeyRange': Illegal constructor");
}
static only(value) { return idbMakeRange(value, value, false, false, 'only'); }
static lowerBound(lower, idbOpen) { return idbMakeRange(lower, undefined, !!idbOpen, true, 'lowerBound'); }
static upperBound(upper, idbOpen) { return idbMakeRange(undefined, upper, true, !!idbOpen, 'upperBound'); }
static bound(lower, upper, lowerOpen, upperOpen) {
const range = idbMakeRange(lower, upper, !!lowerOpen, !!upperOpen, 'bound');
const c = idbCompareForms(range._lowerForm, range._upperForm);
if (c > 0 || (c === 0 && (lowerOpen || upperOpen))) throw idbError('DataError', 'IDBKeyRange', 'bound', 'The lower key is greater than the upper key.');
return range;
}
includes(key) { return idbRangeHolds(this, idbRequireKey(key, 'IDBKeyRange', 'includes')); }
}

function idbMakeRange(lower, upper, lowerOpen, upperOpen, method) {
const range = Object.create(IDBKeyRange.prototype);
const lowerForm = lower === undefined ? null : idbRequireKey(lower, 'IDBKeyRange', method);
const upperForm = upper === undefined ? null : idbRequireKey(upper, 'IDBKeyRange', method);
Object.defineProperties(range, {
_lowerForm: { value: lowerForm }, _upperForm: { value: upperForm },
lower: { value: lowerForm && idbKeyOfForm(lowerForm), enumerable: true },
upper: { value: upperForm && idbKeyOfForm(upperForm), enumerable: true },
lowerOpen: { value: lowerOpen, enumerable: true }, upperOpen: { value: upperOpen, enumerable: true },
});
return range;
}

function idbRangeHolds(range, form) {
if (range._lowerForm) { const c = idbCompareForms(form, range._lowerForm); if (c < 0 || (c === 0 && range.lowerOpen)) return false; }
if (range._upperForm) { const c = idbCompareForms(form, range._upperForm); if (c > 0 || (c === 0 && range.upperOpen)) return false; }
return true;
}


function idbQueryRange(query, owner, method) {
if (query === undefined || query === null) return null;
if (query instanceof IDBKeyRange) return query;
const form = idbRequireKey(query, owner, method);
const range = Object.create(IDBKeyRange.prototype);
Object.defineProperties(range, { _lowerForm: { value: form }, _upperForm: { value: form }, lowerOpen: { value: false }, upperOpen: { value: false } });
return range;
}























const idbOpenDatabases = new Map();

function idbStoreOfSchema(dbName, name, schema) {
return { db: dbName, name: name, keyPath: schema.keyPath === undefined ? null : schema.keyPath, autoIncrement: !!schema.autoIncrement,
next: schema.next || 1, indexes: new Map(Object.entries(schema.indexes || {})), records: new Map(), segments: [], segmentOf: new Map() };
}

function idbLoadDatabase(name) {
if (idbOpenDatabases.has(name)) return idbOpenDatabases.get(name);
const schema = idbReadJSON(idbSchemaKey(name), null);
const db = { name: name, version: schema ? schema.version : 0, stores: new Map(), connections: new Set(), exists: !!schema };
if (schema) {
for (const storeName of Object.keys(schema.stores || {})) {
const store = idbStoreOfSchema(name, storeName, schema.stores[storeName]);
for (let n = 0; ; n++) {
const keys = idbReadJSON(idbSegmentKey(name, storeName, n), null);
if (!Array.isArray(keys)) break;
store.segments.push([]);
for (const encoded of keys) {
if (typeof encoded !== 'string' || store.records.has(encoded)) continue;
const text = idbStoreRead(idbRecordKey(name, storeName, encoded));
if (text === null) continue;
store.records.set(encoded, text);
store.segments[n].push(encoded);
store.segmentOf.set(encoded, n);
}
}
db.stores.set(storeName, store);
}
}
idbOpenDatabases.set(name, db);
return db;
}

function idbSaveSchema(db) {
const stores = {};
for (const [name, store] of db.stores) {
stores[name] = { keyPath: store.keyPath, autoIncrement: store.autoIncrement, next: store.next, indexes: Object.fromEntries(store.indexes) };
}
idbStoreWrite(idbSchemaKey(db.name), JSON.stringify({ version: db.version, stores: stores }));
const names = idbReadJSON(idbDatabaseListKey(), []);
if (names.indexOf(db.name) < 0) { names.push(db.name); idbStoreWrite(idbDatabaseListKey(), JSON.stringify(names)); }
db.exists = true;
}

function idbWriteSegment(store, n) {
const keys = store.segments[n];
if (keys.length || n + 1 < store.segments.length) idbStoreWrite(idbSegmentKey(store.db, store.name, n), JSON.stringify(keys));
else idbStoreRemove(idbSegmentKey(store.db, store.name, n));
}


function idbPutRecord(store, encoded, text) {
if (text === null) {
if (!store.records.has(encoded)) return;
store.records.delete(encoded);
idbStoreRemove(idbRecordKey(store.db, store.name, encoded));
const n = store.segmentOf.get(encoded);
store.segmentOf.delete(encoded);
const list = store.segments[n];
list.splice(list.indexOf(encoded), 1);
idbWriteSegment(store, n);
while (store.segments.length && !store.segments[store.segments.length - 1].length) {
store.segments.pop();
idbStoreRemove(idbSegmentKey(store.db, store.name, store.segments.length));
}
return;
}
const known = store.records.has(encoded);
store.records.set(encoded, text);
idbStoreWrite(idbRecordKey(store.db, store.name, encoded), text);
if (known) return;
let n = store.segments.length - 1;
if (n < 0 || store.segments[n].length >= IDB_SEGMENT) { store.segments.push([]); n++; }
store.segments[n].push(encoded);
store.segmentOf.set(encoded, n);
idbWriteSegment(store, n);
}

function idbRemoveStoreRecords(store) {
for (const encoded of Array.from(store.records.keys())) idbStoreRemove(idbRecordKey(store.db, store.name, encoded));
for (let n = store.segments.length - 1; n >= 0; n--) idbStoreRemove(idbSegmentKey(store.db, store.name, n));
store.records.clear();
store.segments = [];
store.segmentOf.clear();
}


function idbSortedRecords(store, range) {
const out = [];
for (const encoded of store.records.keys()) {
const form = JSON.parse(encoded);
if (!range || idbRangeHolds(range, form)) out.push([form, encoded]);
}
out.sort(function (a, b) { return idbCompareForms(a[0], b[0]); });
return out;
}


function idbIndexEntries(store, index, range) {
const out = [];
for (const [encoded, text] of store.records) {
const value = idbDecodeValue(text);
const at = idbValueAtPath(value, index.keyPath);
const keys = index.multiEntry && Array.isArray(at) ? at : [at];
const primary = JSON.parse(encoded);
const taken = new Set();
for (const k of keys) {
const form = idbKeyForm(k);
if (form === null) continue;
const id = JSON.stringify(form);
if (taken.has(id)) continue;
taken.add(id);
if (!range || idbRangeHolds(range, form)) out.push([form, primary, encoded]);
}
}
out.sort(function (a, b) { return idbCompareForms(a[0], b[0]) || idbCompareForms(a[1], b[1]); });
return out;
}



class IDBVersionChangeEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
this.oldVersion = init.oldVersion || 0;
this.newVersion = init.newVersion === undefined ? null : init.newVersion;
}
}

const idbRequestStates = new WeakMap();

class IDBRequest extends EventTarget {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBRequest': Illegal constructor");
super();
idbRequestStates.set(this, { readyState: 'pending', result: undefined, error: null, source: null, transaction: null });
this.onsuccess = null;
this.onerror = null;
}
get readyState() { return idbRequestStates.get(this).readyState; }
get result() {
const state = idbRequestStates.get(this);
if (state.readyState !== 'done') throw new DOMException("Failed to read the 'result' property from 'IDBRequest': The request has not finished.", 'InvalidStateError');
return state.result;
}
get error() { return idbRequestStates.get(this).error; }
get source() { return idbRequestStates.get(this).source; }
get transaction() { return idbRequestStates.get(this).transaction; }
}

class IDBOpenDBRequest extends IDBRequest {
constructor(key) {
super(key);
this.onupgradeneeded = null;
this.onblocked = null;
}
}

function idbNewRequest(Kind, source, transaction) {
const request = new Kind(IDB_KEY);
const state = idbRequestStates.get(request);
state.source = source;
state.transaction = transaction;
return request;
}

function idbSucceed(request, result) {
const state = idbRequestStates.get(request);
state.readyState = 'done';
state.result = result;
state.error = null;
dispatchEventOn(request, new Event('success'));
}



function idbFail(request, error) {
const state = idbRequestStates.get(request);
state.readyState = 'done';
state.result = undefined;
state.error = error;
const event = new Event('error', { bubbles: true, cancelable: true });
dispatchEventOn(request, event);
const transaction = state.transaction;
if (!event.defaultPrevented && transaction) {
dispatchEventOn(transaction, new Event('error', { bubbles: true, cancelable: true }));
const connection = idbTransactionStates.get(transaction).db;
if (connection) dispatchEventOn(connection, new Event('error', { bubbles: true, cancelable: true }));
}
return event.defaultPrevented;
}



const idbTransactionStates = new WeakMap();

class IDBTransaction extends EventTarget {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBTransaction': Illegal constructor");
super();
this.oncomplete = null;
this.onerror = null;
this.onabort = null;
}
get db() { return idbTransactionStates.get(this).db; }
get mode() { return idbTransactionStates.get(this).mode; }
get error() { return idbTransactionStates.get(this).error; }
get durability() { return 'default'; }
get objectStoreNames() { return idbNameList(idbTransactionStates.get(this).storeNames); }
objectStore(name) {
const state = idbTransactionStates.get(this);
if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'objectStore', 'The transaction has finished.');
name = String(name);
if (state.storeNames.indexOf(name) < 0 || !state.database.stores.has(name)) {
throw idbError('NotFoundError', 'IDBTransaction', 'objectStore', 'The specified object store was not found.');
}
if (!state.handles.has(name)) state.handles.set(name, idbMakeObjectStore(this, state.database.stores.get(name)));
return state.handles.get(name);
}
abort() {
const state = idbTransactionStates.get(this);
if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'abort', 'The transaction has finished.');
idbAbortTransaction(this, null);
}
commit() {
const state = idbTransactionStates.get(this);
if (state.finished) throw idbError('InvalidStateError', 'IDBTransaction', 'commit', 'The transaction has finished.');
state.commitAsked = true;
}
}

function idbNewTransaction(connection, database, storeNames, mode) {
const transaction = new IDBTransaction(IDB_KEY);
idbTransactionStates.set(transaction, { db: connection, database: database, storeNames: storeNames, mode: mode, error: null,
queue: [], undo: [], handles: new Map(), finished: false, scheduled: false, onFinish: null });
idbScheduleTransaction(transaction);
return transaction;
}

function idbScheduleTransaction(transaction) {
const state = idbTransactionStates.get(transaction);
if (state.scheduled || state.finished) return;
state.scheduled = true;
queueTask(function () { idbRunTransaction(transaction); });
}



function idbRunTransaction(transaction) {
const state = idbTransactionStates.get(transaction);
state.scheduled = false;
if (state.finished) return;
if (!state.queue.length) {
if (!state.idleOnce && !state.commitAsked) { state.idleOnce = true; idbScheduleTransaction(transaction); return; }
idbFinishTransaction(transaction);
return;
}
state.idleOnce = false;
while (state.queue.length && !state.finished) {
const [request, operation] = state.queue.shift();
let result, error = null;
try { result = operation(); } catch (e) { error = e; }
if (error === null) {
try { idbSucceed(request, result); } catch (e) { idbAbortTransaction(transaction, null); throw e; }
} else if (!idbFail(request, error)) {
idbAbortTransaction(transaction, error);
}
}
idbScheduleTransaction(transaction);
}

function idbFinishTransaction(transaction) {
const state = idbTransactionStates.get(transaction);
state.finished = true;
state.undo.length = 0;
dispatchEventOn(transaction, new Event('complete'));
if (state.onFinish) state.onFinish(true);
}

function idbAbortTransaction(transaction, error) {
const state = idbTransactionStates.get(transaction);
if (state.finished) return;
state.finished = true;
state.error = error;

for (let i = state.undo.length - 1; i >= 0; i--) state.undo[i]();
state.undo.length = 0;
const pending = state.queue.splice(0, state.queue.length);
queueTask(function () {
for (const [request] of pending) {
const r = idbRequestStates.get(request);
r.readyState = 'done';
r.error = idbError('AbortError', 'IDBTransaction', null, 'The transaction was aborted.');
dispatchEventOn(request, new Event('error', { bubbles: true, cancelable: true }));
}
dispatchEventOn(transaction, new Event('abort'));
if (state.onFinish) state.onFinish(false);
});
}



function idbQueueRequest(transaction, source, owner, method, operation) {
const state = idbTransactionStates.get(transaction);
if (state.finished) throw idbError('TransactionInactiveError', owner, method, 'The transaction has finished.');
const request = idbNewRequest(IDBRequest, source, transaction);
state.queue.push([request, operation]);
idbScheduleTransaction(transaction);
return request;
}

function idbRequireWritable(transaction, owner, method) {
if (idbTransactionStates.get(transaction).mode === 'readonly') throw idbError('ReadOnlyError', owner, method, 'The transaction is read-only.');
}



function idbNameList(names) {
const list = names.slice().sort();
Object.defineProperty(list, 'contains', { value: function (name) { return list.indexOf(String(name)) >= 0; } });
Object.defineProperty(list, 'item', { value: function (i) { return i < list.length ? list[i] : null; } });
return list;
}

class IDBObjectStore {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBObjectStore': Illegal constructor");
}
get name() { return this._store.name; }
get keyPath() { return this._store.keyPath; }
get autoIncrement() { return this._store.autoIncrement; }
get indexNames() { return idbNameList(Array.from(this._store.indexes.keys())); }
get transaction() { return this._transaction; }
put(value, key) { return this._write(value, key, false, 'put'); }
add(value, key) { return this._write(value, key, true, 'add'); }
_write(value, key, mustBeNew, method) {
const store = this._store, transaction = this._transaction;
idbRequireWritable(transaction, 'IDBObjectStore', method);
if (store.keyPath !== null && key !== undefined) throw idbError('DataError', 'IDBObjectStore', method, 'The object store uses in-line keys and the key parameter was provided.');

const clone = idbDecodeValue(idbEncodeValue(value));
let form = null;
if (store.keyPath !== null) {
const at = idbValueAtPath(clone, store.keyPath);
if (at !== undefined) form = idbRequireKey(at, 'IDBObjectStore', method);
else if (!store.autoIncrement) throw idbError('DataError', 'IDBObjectStore', method, 'Evaluating the object store\'s key path did not yield a value.');
} else if (key !== undefined) {
form = idbRequireKey(key, 'IDBObjectStore', method);
} else if (!store.autoIncrement) {
throw idbError('DataError', 'IDBObjectStore', method, 'The object store uses out-of-line keys and has no key generator and the key parameter was not provided.');
}
return idbQueueRequest(transaction, this, 'IDBObjectStore', method, function () {
let useForm = form;
if (useForm === null) {
useForm = [1, store.next++];
if (store.keyPath !== null) idbSetAtPath(clone, store.keyPath, useForm[1]);
} else if (store.autoIncrement && useForm[0] === 1 && useForm[1] >= store.next) {
store.next = Math.floor(useForm[1]) + 1;
}
const encoded = JSON.stringify(useForm);
if (mustBeNew && store.records.has(encoded)) throw idbError('ConstraintError', 'IDBObjectStore', method, 'Key already exists in the object store.');
for (const [name, index] of store.indexes) {
if (!index.unique) continue;
const mine = idbKeyForm(idbValueAtPath(clone, index.keyPath));
if (mine === null) continue;
for (const entry of idbIndexEntries(store, index, null)) {
if (entry[2] !== encoded && idbCompareForms(entry[0], mine) === 0) {
throw idbError('ConstraintError', 'IDBObjectStore', method, "Unable to add key to index '" + name + "': at least one key does not satisfy the uniqueness requirements.");
}
}
}
idbRemember(transaction, store, encoded);
idbPutRecord(store, encoded, idbEncodeValue(clone));
if (store.autoIncrement) idbSaveSchema(idbTransactionStates.get(transaction).database);
return idbKeyOfForm(useForm);
});
}
get(query) {
const range = idbRequireRange(query, 'IDBObjectStore', 'get');
const store = this._store;
return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'get', function () {
const first = idbSortedRecords(store, range)[0];
return first ? idbDecodeValue(store.records.get(first[1])) : undefined;
});
}
getKey(query) {
const range = idbRequireRange(query, 'IDBObjectStore', 'getKey');
const store = this._store;
return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'getKey', function () {
const first = idbSortedRecords(store, range)[0];
return first ? idbKeyOfForm(first[0]) : undefined;
});
}
getAll(query, count) { return this._list(query, count, 'getAll', function (store, r) { return idbDecodeValue(store.records.get(r[1])); }); }
getAllKeys(query, count) { return this._list(query, count, 'getAllKeys', function (store, r) { return idbKeyOfForm(r[0]); }); }
_list(query, count, method, make) {
const range = idbQueryRange(query, 'IDBObjectStore', method);
const store = this._store;
const most = count === undefined || count === 0 ? Infinity : count >>> 0;
return idbQueueRequest(this._transaction, this, 'IDBObjectStore', method, function () {
return idbSortedRecords(store, range).slice(0, most).map(function (r) { return make(store, r); });
});
}
count(query) {
const range = idbQueryRange(query, 'IDBObjectStore', 'count');
const store = this._store;
return idbQueueRequest(this._transaction, this, 'IDBObjectStore', 'count', function () { return idbSortedRecords(store, range).length; });
}
delete(query) {
idbRequireWritable(this._transaction, 'IDBObjectStore', 'delete');
const range = idbRequireRange(query, 'IDBObjectStore', 'delete');
const store = this._store, transaction = this._transaction;
return idbQueueRequest(transaction, this, 'IDBObjectStore', 'delete', function () {
for (const r of idbSortedRecords(store, range)) { idbRemember(transaction, store, r[1]); idbPutRecord(store, r[1], null); }
return undefined;
});
}
clear() {
idbRequireWritable(this._transaction, 'IDBObjectStore', 'clear');
const store = this._store, transaction = this._transaction;
return idbQueueRequest(transaction, this, 'IDBObjectStore', 'clear', function () {
for (const encoded of Array.from(store.records.keys())) { idbRemember(transaction, store, encoded); idbPutRecord(store, encoded, null); }
return undefined;
});
}
openCursor(query, direction) { return idbOpenCursor(this, this._store, null, query, direction, true, 'IDBObjectStore'); }
openKeyCursor(query, direction) { return idbOpenCursor(this, this._store, null, query, direction, false, 'IDBObjectStore'); }
createIndex(name, keyPath, options) {
const state = idbTransactionStates.get(this._transaction);
if (state.mode !== 'versionchange') throw idbError('InvalidStateError', 'IDBObjectStore', 'createIndex', 'The database is not running a version change transaction.');
name = String(name);
if (this._store.indexes.has(name)) throw idbError('ConstraintError', 'IDBObjectStore', 'createIndex', "An index with the specified name already exists.");
options = options || {};
const index = { keyPath: keyPath, unique: !!options.unique, multiEntry: !!options.multiEntry };
const store = this._store;
store.indexes.set(name, index);
state.undo.push(function () { store.indexes.delete(name); });
idbSaveSchema(state.database);
return this.index(name);
}
deleteIndex(name) {
const state = idbTransactionStates.get(this._transaction);
if (state.mode !== 'versionchange') throw idbError('InvalidStateError', 'IDBObjectStore', 'deleteIndex', 'The database is not running a version change transaction.');
name = String(name);
const index = this._store.indexes.get(name);
if (!index) throw idbError('NotFoundError', 'IDBObjectStore', 'deleteIndex', 'The specified index was not found.');
const store = this._store;
store.indexes.delete(name);
state.undo.push(function () { store.indexes.set(name, index); });
idbSaveSchema(state.database);
}
index(name) {
name = String(name);
const index = this._store.indexes.get(name);
if (!index) throw idbError('NotFoundError', 'IDBObjectStore', 'index', 'The specified index was not found.');
const handle = Object.create(IDBIndex.prototype);
Object.defineProperties(handle, { _store: { value: this._store }, _index: { value: index }, _name: { value: name },
objectStore: { value: this }, _transaction: { value: this._transaction } });
return handle;
}
}

function idbMakeObjectStore(transaction, store) {
const handle = Object.create(IDBObjectStore.prototype);
Object.defineProperties(handle, { _store: { value: store }, _transaction: { value: transaction } });
return handle;
}

function idbRequireRange(query, owner, method) {
if (query === undefined) throw domTypeError(owner, method, '1 argument required, but only 0 present.');
return idbQueryRange(query, owner, method);
}


function idbRemember(transaction, store, encoded) {
const before = store.records.has(encoded) ? store.records.get(encoded) : null;
idbTransactionStates.get(transaction).undo.push(function () { idbPutRecord(store, encoded, before); });
}

class IDBIndex {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBIndex': Illegal constructor");
}
get name() { return this._name; }
get keyPath() { return this._index.keyPath; }
get unique() { return this._index.unique; }
get multiEntry() { return this._index.multiEntry; }
get(query) { return this._first(query, 'get', true); }
getKey(query) { return this._first(query, 'getKey', false); }
_first(query, method, withValue) {
const range = idbRequireRange(query, 'IDBIndex', method);
const store = this._store, index = this._index;
return idbQueueRequest(this._transaction, this, 'IDBIndex', method, function () {
const first = idbIndexEntries(store, index, range)[0];
if (!first) return undefined;
return withValue ? idbDecodeValue(store.records.get(first[2])) : idbKeyOfForm(first[1]);
});
}
getAll(query, count) { return this._list(query, count, 'getAll', true); }
getAllKeys(query, count) { return this._list(query, count, 'getAllKeys', false); }
_list(query, count, method, withValue) {
const range = idbQueryRange(query, 'IDBIndex', method);
const store = this._store, index = this._index;
const most = count === undefined || count === 0 ? Infinity : count >>> 0;
return idbQueueRequest(this._transaction, this, 'IDBIndex', method, function () {
return idbIndexEntries(store, index, range).slice(0, most).map(function (e) { return withValue ? idbDecodeValue(store.records.get(e[2])) : idbKeyOfForm(e[1]); });
});
}
count(query) {
const range = idbQueryRange(query, 'IDBIndex', 'count');
const store = this._store, index = this._index;
return idbQueueRequest(this._transaction, this, 'IDBIndex', 'count', function () { return idbIndexEntries(store, index, range).length; });
}
openCursor(query, direction) { return idbOpenCursor(this, this._store, this._index, query, direction, true, 'IDBIndex'); }
openKeyCursor(query, direction) { return idbOpenCursor(this, this._store, this._index, query, direction, false, 'IDBIndex'); }
}



class IDBCursor {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBCursor': Illegal constructor");
}
get source() { return this._c.source; }
get direction() { return this._c.direction; }
get key() { return this._c.entry ? idbKeyOfForm(this._c.entry[0]) : undefined; }
get primaryKey() { return this._c.entry ? idbKeyOfForm(this._c.index ? this._c.entry[1] : this._c.entry[0]) : undefined; }
get request() { return this._c.request; }
continue(key) {
const c = this._c;
if (!c.gotValue) throw idbError('InvalidStateError', 'IDBCursor', 'continue', 'The cursor is being iterated or has iterated past its end.');
const target = key === undefined ? null : idbRequireKey(key, 'IDBCursor', 'continue');
c.gotValue = false;
idbRequeueCursor(this, function (entry) { return target === null || (c.backwards ? idbCompareForms(entry[0], target) <= 0 : idbCompareForms(entry[0], target) >= 0); }, 1);
}
advance(count) {
count = Number(count);
if (!(count >= 1)) throw domTypeError('IDBCursor', 'advance', 'A count argument with value 0 (zero) was supplied, must be greater than 0.');
const c = this._c;
if (!c.gotValue) throw idbError('InvalidStateError', 'IDBCursor', 'advance', 'The cursor is being iterated or has iterated past its end.');
c.gotValue = false;
idbRequeueCursor(this, function () { return true; }, Math.floor(count));
}
delete() {
const c = this._c;
idbRequireWritable(c.transaction, 'IDBCursor', 'delete');
const encoded = c.index ? c.entry[2] : c.entry[1];
return idbQueueRequest(c.transaction, this, 'IDBCursor', 'delete', function () {
idbRemember(c.transaction, c.store, encoded);
idbPutRecord(c.store, encoded, null);
return undefined;
});
}
update(value) {
const c = this._c;
idbRequireWritable(c.transaction, 'IDBCursor', 'update');
const encoded = c.index ? c.entry[2] : c.entry[1];
const clone = idbDecodeValue(idbEncodeValue(value));
if (c.store.keyPath !== null) {
const at = idbKeyForm(idbValueAtPath(clone, c.store.keyPath));
if (at === null || JSON.stringify(at) !== encoded) throw idbError('DataError', 'IDBCursor', 'update', 'The effective object store of this cursor uses in-line keys and evaluating the key path of the value parameter results in a different value than the cursor\'s effective key.');
}
return idbQueueRequest(c.transaction, this, 'IDBCursor', 'update', function () {
idbRemember(c.transaction, c.store, encoded);
idbPutRecord(c.store, encoded, idbEncodeValue(clone));
return idbKeyOfForm(JSON.parse(encoded));
});
}
}
class IDBCursorWithValue extends IDBCursor {
get value() { return this._c.entry ? idbDecodeValue(this._c.store.records.get(this._c.index ? this._c.entry[2] : this._c.entry[1])) : undefined; }
}

function idbOpenCursor(source, store, index, query, direction, withValue, owner) {
const range = idbQueryRange(query, owner, withValue ? 'idbOpenCursor' : 'openKeyCursor');
direction = direction === undefined ? 'next' : String(direction);
if (['next', 'nextunique', 'prev', 'prevunique'].indexOf(direction) < 0) {
throw domTypeError(owner, withValue ? 'idbOpenCursor' : 'openKeyCursor', "The provided value '" + direction + "' is not a valid enum value of type IDBCursorDirection.");
}
const transaction = source._transaction;
const cursor = Object.create((withValue ? IDBCursorWithValue : IDBCursor).prototype);
const c = { source: source, direction: direction, store: store, index: index, range: range, transaction: transaction,
backwards: direction.indexOf('prev') === 0, unique: /unique$/.test(direction), position: null, entry: null, gotValue: false, request: null };
Object.defineProperty(cursor, '_c', { value: c });
const request = idbQueueRequest(transaction, source, owner, withValue ? 'idbOpenCursor' : 'openKeyCursor', function () { return idbStepCursor(cursor, function () { return true; }, 1); });
c.request = request;
return request;
}



function idbStepCursor(cursor, wanted, steps) {
const c = cursor._c;
let entries = c.index ? idbIndexEntries(c.store, c.index, c.range) : idbSortedRecords(c.store, c.range);
if (c.backwards) entries = entries.reverse();
const compare = function (a, b) { return idbCompareForms(a[0], b[0]) || (c.index ? idbCompareForms(a[1], b[1]) : 0); };
let found = null;
for (const entry of entries) {
if (c.position !== null) {
const order = compare(entry, c.position);
if (c.backwards ? order >= 0 : order <= 0) continue;
if (c.unique && idbCompareForms(entry[0], c.position[0]) === 0) continue;
}
if (!wanted(entry)) continue;
if (--steps > 0) { c.position = entry; continue; }
found = entry;
break;
}
c.entry = found;
if (found) c.position = found;
c.gotValue = !!found;
return found ? cursor : null;
}

function idbRequeueCursor(cursor, wanted, steps) {
const c = cursor._c;
const state = idbTransactionStates.get(c.transaction);
if (state.finished) throw idbError('TransactionInactiveError', 'IDBCursor', 'continue', 'The transaction has finished.');
const r = idbRequestStates.get(c.request);
r.readyState = 'pending';
state.queue.push([c.request, function () { return idbStepCursor(cursor, wanted, steps); }]);
idbScheduleTransaction(c.transaction);
}



const idbConnectionStates = new WeakMap();

class IDBDatabase extends EventTarget {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBDatabase': Illegal constructor");
super();
this.onabort = null;
this.onclose = null;
this.onerror = null;
this.onversionchange = null;
}
get name() { return idbConnectionStates.get(this).database.name; }
get version() { return idbConnectionStates.get(this).version; }
get objectStoreNames() { return idbNameList(Array.from(idbConnectionStates.get(this).database.stores.keys())); }
createObjectStore(name, options) {
const state = idbConnectionStates.get(this);
const upgrade = state.upgrade;
if (!upgrade) throw idbError('InvalidStateError', 'IDBDatabase', 'createObjectStore', 'The database is not running a version change transaction.');
name = String(name);
const database = state.database;
if (database.stores.has(name)) throw idbError('ConstraintError', 'IDBDatabase', 'createObjectStore', 'An object store with the specified name already exists.');
options = options || {};
const keyPath = options.keyPath === undefined || options.keyPath === null ? null : Array.isArray(options.keyPath) ? options.keyPath.map(String) : String(options.keyPath);
if (options.autoIncrement && (keyPath === '' || Array.isArray(keyPath))) {
throw idbError('InvalidAccessError', 'IDBDatabase', 'createObjectStore', 'The autoIncrement option was set but the keyPath option was empty or an array.');
}
const store = idbStoreOfSchema(database.name, name, { keyPath: keyPath, autoIncrement: !!options.autoIncrement });
database.stores.set(name, store);
const tState = idbTransactionStates.get(upgrade);
tState.storeNames.push(name);
tState.undo.push(function () { idbRemoveStoreRecords(store); database.stores.delete(name); idbSaveSchema(database); });
idbSaveSchema(database);
return upgrade.objectStore(name);
}
deleteObjectStore(name) {
const state = idbConnectionStates.get(this);
if (!state.upgrade) throw idbError('InvalidStateError', 'IDBDatabase', 'deleteObjectStore', 'The database is not running a version change transaction.');
name = String(name);
const database = state.database;
const store = database.stores.get(name);
if (!store) throw idbError('NotFoundError', 'IDBDatabase', 'deleteObjectStore', 'The specified object store was not found.');
const records = new Map(store.records);
idbRemoveStoreRecords(store);
database.stores.delete(name);
idbTransactionStates.get(state.upgrade).undo.push(function () {
database.stores.set(name, store);
for (const [encoded, text] of records) idbPutRecord(store, encoded, text);
idbSaveSchema(database);
});
idbSaveSchema(database);
}
transaction(storeNames, mode) {
const state = idbConnectionStates.get(this);
if (state.closed) throw idbError('InvalidStateError', 'IDBDatabase', 'transaction', 'The database connection is closing.');
if (state.upgrade && !idbTransactionStates.get(state.upgrade).finished) {
throw idbError('InvalidStateError', 'IDBDatabase', 'transaction', 'A version change transaction is running.');
}
const names = typeof storeNames === 'string' ? [storeNames] : Array.from(storeNames || [], String);
if (!names.length) throw idbError('InvalidAccessError', 'IDBDatabase', 'transaction', 'The storeNames parameter was empty.');
for (const name of names) {
if (!state.database.stores.has(name)) throw idbError('NotFoundError', 'IDBDatabase', 'transaction', 'One of the specified object stores was not found.');
}
mode = mode === undefined ? 'readonly' : String(mode);
if (mode !== 'readonly' && mode !== 'readwrite') {
throw domTypeError('IDBDatabase', 'transaction', "The provided value '" + mode + "' is not a valid enum value of type IDBTransactionMode.");
}
return idbNewTransaction(this, state.database, names, mode);
}
close() {
const state = idbConnectionStates.get(this);
state.closed = true;
state.database.connections.delete(this);
}
}



function idbOpen(name, version) {
if (arguments.length < 1) throw domTypeError('IDBFactory', 'idbOpen', '1 argument required, but only 0 present.');
name = String(name);
if (version !== undefined) {
version = Number(version);
if (!(version >= 1) || version > Number.MAX_SAFE_INTEGER) throw domTypeError('IDBFactory', 'idbOpen', "Value is outside the 'unsigned long long' value range.");
version = Math.floor(version);
}
const request = idbNewRequest(IDBOpenDBRequest, null, null);
queueTask(function () {
const database = idbLoadDatabase(name);
const wanted = version === undefined ? Math.max(database.version, 1) : version;
if (wanted < database.version) {
idbFail(request, idbError('VersionError', 'IDBFactory', 'idbOpen', 'The requested version (' + wanted + ') is less than the existing version (' + database.version + ').'));
return;
}
const connection = new IDBDatabase(IDB_KEY);
idbConnectionStates.set(connection, { database: database, version: database.version, upgrade: null, closed: false });
database.connections.add(connection);
if (wanted === database.version) { idbConnectionStates.get(connection).version = wanted; idbSucceed(request, connection); return; }

for (const other of Array.from(database.connections)) {
if (other !== connection) dispatchEventOn(other, new IDBVersionChangeEvent('versionchange', { oldVersion: database.version, newVersion: wanted }));
}
const oldVersion = database.version;
const upgrade = idbNewTransaction(connection, database, Array.from(database.stores.keys()), 'versionchange');
const connectionState = idbConnectionStates.get(connection);
connectionState.upgrade = upgrade;
connectionState.version = wanted;
database.version = wanted;
idbSaveSchema(database);
idbTransactionStates.get(upgrade).undo.unshift(function () {
database.version = oldVersion;
connectionState.version = oldVersion;
if (oldVersion === 0) idbDeleteDatabaseNow(name); else idbSaveSchema(database);
});
idbTransactionStates.get(upgrade).onFinish = function (committed) {
connectionState.upgrade = null;
idbRequestStates.get(request).transaction = null;
if (committed) idbSucceed(request, connection);
else idbFail(request, idbError('AbortError', 'IDBFactory', 'idbOpen', 'The version change transaction was aborted.'));
};
const r = idbRequestStates.get(request);
r.readyState = 'done';
r.result = connection;
r.transaction = upgrade;
dispatchEventOn(request, new IDBVersionChangeEvent('upgradeneeded', { oldVersion: oldVersion, newVersion: wanted }));
});
return request;
}

function idbDeleteDatabaseNow(name) {
const database = idbLoadDatabase(name);
for (const store of database.stores.values()) idbRemoveStoreRecords(store);
database.stores.clear();
idbStoreRemove(idbSchemaKey(name));
const names = idbReadJSON(idbDatabaseListKey(), []).filter(function (n) { return n !== name; });
if (names.length) idbStoreWrite(idbDatabaseListKey(), JSON.stringify(names)); else idbStoreRemove(idbDatabaseListKey());
idbOpenDatabases.delete(name);
return database.version;
}

class IDBFactory {
constructor(key) {
if (key !== IDB_KEY) throw new TypeError("Failed to construct 'IDBFactory': Illegal constructor");
}
open(name, version) { return idbOpen.apply(null, arguments); }
deleteDatabase(name) {
if (arguments.length < 1) throw domTypeError('IDBFactory', 'deleteDatabase', '1 argument required, but only 0 present.');
name = String(name);
const request = idbNewRequest(IDBOpenDBRequest, null, null);
queueTask(function () {
const database = idbLoadDatabase(name);
for (const connection of Array.from(database.connections)) {
dispatchEventOn(connection, new IDBVersionChangeEvent('versionchange', { oldVersion: database.version, newVersion: null }));
}
const oldVersion = idbDeleteDatabaseNow(name);
const r = idbRequestStates.get(request);
r.readyState = 'done';
r.result = undefined;
dispatchEventOn(request, new IDBVersionChangeEvent('success', { oldVersion: oldVersion, newVersion: null }));
});
return request;
}
databases() {
const names = idbReadJSON(idbDatabaseListKey(), []);
return Promise.resolve(names.map(function (name) { return { name: name, version: idbLoadDatabase(name).version }; }));
}
cmp(first, second) {
return idbCompareForms(idbRequireKey(first, 'IDBFactory', 'cmp'), idbRequireKey(second, 'IDBFactory', 'cmp'));
}
}

const indexedDB = new IDBFactory(IDB_KEY);
({ CRYPTO_KEY: CRYPTO_KEY, MOST_RANDOM_BYTES: MOST_RANDOM_BYTES, INTEGER_ARRAYS: INTEGER_ARRAYS,
  fillRandomBytes: fillRandomBytes, viewTypeName: viewTypeName, Crypto: Crypto,
  hashPaddedBlocks: hashPaddedBlocks, rotateRight32: rotateRight32, sha1: sha1, SHA256_K: SHA256_K,
  sha256: sha256, bigEndianWords: bigEndianWords, SHA512_K: SHA512_K, SHA512_START: SHA512_START,
  SHA384_START: SHA384_START, sha512Family: sha512Family, DIGESTS: DIGESTS,
  bytesOfBufferSource: bytesOfBufferSource, SubtleCrypto: SubtleCrypto, subtle: subtle, crypto: crypto,
  PORT_KEY: PORT_KEY, dataCloneError: dataCloneError, CLONED_ERROR_KINDS: CLONED_ERROR_KINDS,
  cloneValue: cloneValue, structuredClone: structuredClone, portStates: portStates, MessagePort: MessagePort,
  deliverPortMessagesSoon: deliverPortMessagesSoon, MessageChannel: MessageChannel,
  channelsByName: channelsByName, channelStates: channelStates, BroadcastChannel: BroadcastChannel,
  MATRIX_KEYS: MATRIX_KEYS, pointValues: pointValues, matrixValues: matrixValues,
  DOMPointReadOnly: DOMPointReadOnly, DOMPoint: DOMPoint, IDENTITY_MATRIX: IDENTITY_MATRIX,
  matrixProduct: matrixProduct, matrixFromInit: matrixFromInit, DOMMatrixReadOnly: DOMMatrixReadOnly,
  matrixOfValues: matrixOfValues, DOMMatrix: DOMMatrix, cosineAndSine: cosineAndSine,
  applyToMatrix: applyToMatrix, matrixInverse: matrixInverse, VIEWPORT_KEY: VIEWPORT_KEY,
  viewportHandlers: viewportHandlers, VisualViewport: VisualViewport, visualViewport: visualViewport,
  dispatchViewportResize: dispatchViewportResize, IDB_PREFIX: IDB_PREFIX, IDB_SEGMENT: IDB_SEGMENT,
  IDB_KEY: IDB_KEY, idbError: idbError, idbStoreRead: idbStoreRead, idbStoreWrite: idbStoreWrite,
  idbStoreRemove: idbStoreRemove, idbDatabaseListKey: idbDatabaseListKey, idbSchemaKey: idbSchemaKey,
  idbSegmentKey: idbSegmentKey, idbRecordKey: idbRecordKey, idbReadJSON: idbReadJSON,
  idbBytesToBase64: idbBytesToBase64, idbBase64ToBytes: idbBase64ToBytes, idbEncodeValue: idbEncodeValue,
  idbDecodeValue: idbDecodeValue, idbKeyForm: idbKeyForm, idbCompareForms: idbCompareForms,
  idbKeyOfForm: idbKeyOfForm, idbRequireKey: idbRequireKey, idbValueAtPath: idbValueAtPath,
  idbSetAtPath: idbSetAtPath, IDBKeyRange: IDBKeyRange, idbMakeRange: idbMakeRange,
  idbRangeHolds: idbRangeHolds, idbQueryRange: idbQueryRange, idbOpenDatabases: idbOpenDatabases,
  idbStoreOfSchema: idbStoreOfSchema, idbLoadDatabase: idbLoadDatabase, idbSaveSchema: idbSaveSchema,
  idbWriteSegment: idbWriteSegment, idbPutRecord: idbPutRecord, idbRemoveStoreRecords: idbRemoveStoreRecords,
  idbSortedRecords: idbSortedRecords, idbIndexEntries: idbIndexEntries,
  IDBVersionChangeEvent: IDBVersionChangeEvent, idbRequestStates: idbRequestStates, IDBRequest: IDBRequest,
  IDBOpenDBRequest: IDBOpenDBRequest, idbNewRequest: idbNewRequest, idbSucceed: idbSucceed, idbFail: idbFail,
  idbTransactionStates: idbTransactionStates, IDBTransaction: IDBTransaction,
  idbNewTransaction: idbNewTransaction, idbScheduleTransaction: idbScheduleTransaction,
  idbRunTransaction: idbRunTransaction, idbFinishTransaction: idbFinishTransaction,
  idbAbortTransaction: idbAbortTransaction, idbQueueRequest: idbQueueRequest,
  idbRequireWritable: idbRequireWritable, idbNameList: idbNameList, IDBObjectStore: IDBObjectStore,
  idbMakeObjectStore: idbMakeObjectStore, idbRequireRange: idbRequireRange, idbRemember: idbRemember,
  IDBIndex: IDBIndex, IDBCursor: IDBCursor, IDBCursorWithValue: IDBCursorWithValue,
  idbOpenCursor: idbOpenCursor, idbStepCursor: idbStepCursor, idbRequeueCursor: idbRequeueCursor,
  idbConnectionStates: idbConnectionStates, IDBDatabase: IDBDatabase, idbOpen: idbOpen,
  idbDeleteDatabaseNow: idbDeleteDatabaseNow, IDBFactory: IDBFactory, indexedDB: indexedDB, });
//# sourceURL=vornix-platform.js
*/};
DEFERRED_INSIDE.platform = 'page';

// The deferred group 'web' (web/encoding.js, web/url.js, web/abort.js, web/formdata.js, web/network.js, web/streams.js, web/fetch.js, web/xhr.js, web/websocket.js, web/binary.js, web/worker.js): compiled on first use by
// deferred('web').
DEFERRED_TEXT.web = function () {/*








function utf8EncodeInScript(text) {
const bytes = new Uint8Array(text.length * 3);
let n = 0;
for (let i = 0; i < text.length; i++) {
let code = text.charCodeAt(i);
if (code >= 0xd800 && code < 0xdc00 && i + 1 < text.length) {
const low = text.charCodeAt(i + 1);
if (low >= 0xdc00 && low < 0xe000) { code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00); i++; }
else code = 0xfffd;
} else if (code >= 0xd800 && code < 0xe000) {
code = 0xfffd;
}
if (code < 0x80) bytes[n++] = code;
else if (code < 0x800) { bytes[n++] = 0xc0 | code >> 6; bytes[n++] = 0x80 | code & 63; }
else if (code < 0x10000) { bytes[n++] = 0xe0 | code >> 12; bytes[n++] = 0x80 | code >> 6 & 63; bytes[n++] = 0x80 | code & 63; }
else { bytes[n++] = 0xf0 | code >> 18; bytes[n++] = 0x80 | code >> 12 & 63; bytes[n++] = 0x80 | code >> 6 & 63; bytes[n++] = 0x80 | code & 63; }
}
return bytes.slice(0, n);
}

function utf8Encode(text) {
text = String(text);
if (typeof rawUtils.encodeUTF8 === 'function') {
const buffer = rawUtils.encodeUTF8(text);
if (buffer instanceof ArrayBuffer) return new Uint8Array(buffer);
}
return utf8EncodeInScript(text);
}




function sequenceOf(b) {
if (b < 0x80) return [1, 0, 0];
if (b >= 0xc2 && b < 0xe0) return [2, 0x80, 0xbf];
if (b === 0xe0) return [3, 0xa0, 0xbf];
if (b === 0xed) return [3, 0x80, 0x9f];
if (b > 0xe0 && b < 0xf0) return [3, 0x80, 0xbf];
if (b === 0xf0) return [4, 0x90, 0xbf];
if (b === 0xf4) return [4, 0x80, 0x8f];
if (b > 0xf0 && b < 0xf4) return [4, 0x80, 0xbf];
return [0, 0, 0];
}



function firstIllFormed(bytes, allowCut) {
for (let i = 0; i < bytes.length;) {
const b = bytes[i];
if (b < 0x80) { i++; continue; }
const [length, low, high] = sequenceOf(b);
if (length === 0) return i;
for (let k = 1; k < length; k++) {
if (i + k >= bytes.length) return allowCut ? -1 : i;
const c = bytes[i + k];
if (k === 1 ? c < low || c > high : (c & 0xc0) !== 0x80) return i;
}
i += length;
}
return -1;
}


function unfinishedTail(bytes) {
for (let back = 1; back <= 3 && back <= bytes.length; back++) {
const b = bytes[bytes.length - back];
if ((b & 0xc0) === 0x80) continue;
const [length, low, high] = sequenceOf(b);
if (length <= back) return 0;
if (back > 1) {
const second = bytes[bytes.length - back + 1];
if (second < low || second > high) return 0;
}
return back;
}
return 0;
}

function utf8DecodeInScript(bytes) {
const parts = [];
let units = [];
const flush = function () { parts.push(String.fromCharCode.apply(null, units)); units = []; };
for (let i = 0; i < bytes.length;) {
const b = bytes[i];
if (b < 0x80) { units.push(b); i++; }
else {
const [length, low, high] = sequenceOf(b);
let code = length === 2 ? b & 31 : length === 3 ? b & 15 : b & 7;
let k = 1;
for (; k < length && i + k < bytes.length; k++) {
const c = bytes[i + k];
if (k === 1 ? c < low || c > high : (c & 0xc0) !== 0x80) break;
code = code << 6 | c & 63;
}
if (length === 0 || k < length) { units.push(0xfffd); i += Math.max(k, 1); }
else if (code < 0x10000) { units.push(code); i += length; }
else { code -= 0x10000; units.push(0xd800 + (code >> 10), 0xdc00 + (code & 1023)); i += length; }
}
if (units.length >= 8192) flush();
}
flush();
return parts.join('');
}



function utf8Decode(bytes, keepBOM) {
let start = 0;
if (!keepBOM && bytes.length >= 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) start = 3;
const view = start ? bytes.subarray(start) : bytes;
if (typeof rawUtils.decodeUTF8 === 'function') {
const text = rawUtils.decodeUTF8(view);
if (typeof text !== 'string') throw new RangeError('Invalid string length');
return text;
}
return utf8DecodeInScript(view);
}

class TextEncoder {
get encoding() { return 'utf-8'; }
encode(text) { return utf8Encode(text === undefined ? '' : text); }
encodeInto(text, destination) {
if (!(destination instanceof Uint8Array)) throw domTypeError('TextEncoder', 'encodeInto', notOfType(2, 'Uint8Array'));
text = String(text);
const bytes = utf8Encode(text);

let written = Math.min(bytes.length, destination.length);
while (written > 0 && written < bytes.length && (bytes[written] & 0xc0) === 0x80) written--;
destination.set(bytes.subarray(0, written));
const read = utf8Decode(bytes.subarray(0, written), true).length;
return { read: read, written: written };
}
}

const decoderStates = new WeakMap();

class TextDecoder {
constructor(label, options) {
const name = label === undefined ? 'utf-8' : String(label).trim().toLowerCase();
if (name !== 'utf-8' && name !== 'utf8' && name !== 'unicode-1-1-utf-8') throw new RangeError(failedTo('TextDecoder', null, "The encoding label provided ('" + label + "') is invalid."));
options = options || {};
decoderStates.set(this, { fatal: !!options.fatal, ignoreBOM: !!options.ignoreBOM, pending: null, started: false });
}
get encoding() { return 'utf-8'; }
get fatal() { return decoderStates.get(this).fatal; }
get ignoreBOM() { return decoderStates.get(this).ignoreBOM; }
decode(input, options) {
const state = decoderStates.get(this);
let bytes;
if (input === undefined) bytes = new Uint8Array(0);
else if (input instanceof ArrayBuffer) bytes = new Uint8Array(input);
else if (ArrayBuffer.isView(input)) bytes = new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
else throw domTypeError('TextDecoder', 'decode', notOfType(1, 'ArrayBuffer'));
const stream = !!(options && options.stream);
if (state.pending) {
const joined = new Uint8Array(state.pending.length + bytes.length);
joined.set(state.pending);
joined.set(bytes, state.pending.length);
bytes = joined;
state.pending = null;
}
if (stream) {
const tail = unfinishedTail(bytes);
if (tail) { state.pending = bytes.slice(bytes.length - tail); bytes = bytes.subarray(0, bytes.length - tail); }
}
if (state.fatal && firstIllFormed(bytes, false) >= 0) {
state.pending = null;
state.started = false;
throw new TypeError(failedTo('TextDecoder', 'decode', 'The encoded data was not valid for encoding utf-8'));
}

const keepBOM = state.ignoreBOM || state.started;
state.started = stream && (state.started || bytes.length > 0);
if (!stream) state.started = false;
return utf8Decode(bytes, keepBOM);
}
}

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
function btoa(text) {
text = String(text);
let out = '';
for (let i = 0; i < text.length; i += 3) {
const a = text.charCodeAt(i), b = text.charCodeAt(i + 1), c = text.charCodeAt(i + 2);
if (a > 255 || b > 255 || c > 255) throw new Error('InvalidCharacterError: ' + failedTo('Window', 'btoa', 'The string to be encoded contains characters outside of the Latin1 range.'));
const n = a << 16 | (b || 0) << 8 | (c || 0);
out += BASE64[n >> 18 & 63] + BASE64[n >> 12 & 63] + (i + 1 < text.length ? BASE64[n >> 6 & 63] : '=') + (i + 2 < text.length ? BASE64[n & 63] : '=');
}
return out;
}
function atob(text) {
text = String(text).replace(/[\t\n\f\r ]/g, '');
if (text.length % 4 === 0) text = text.replace(/==?$/, '');
if (text.length % 4 === 1 || /[^A-Za-z0-9+/]/.test(text)) throw new Error('InvalidCharacterError: ' + failedTo('Window', 'atob', 'The string to be decoded is not correctly encoded.'));
let out = '';
let bits = 0, count = 0;
for (let i = 0; i < text.length; i++) {
bits = bits << 6 | BASE64.indexOf(text[i]);
count += 6;
if (count >= 8) { count -= 8; out += String.fromCharCode(bits >> count & 255); }
}
return out;
}




class URLSearchParams {
constructor(init) {
Object.defineProperty(this, '_pairs', { value: [], writable: true });
if (typeof init === 'string') {
for (const part of init.replace(/^\?/, '').split('&')) {
if (!part) continue;
const at = part.indexOf('=');
const decode = function (t) { try { return decodeURIComponent(t.replace(/\+/g, ' ')); } catch (e) { return t; } };
this._pairs.push(at < 0 ? [decode(part), ''] : [decode(part.slice(0, at)), decode(part.slice(at + 1))]);
}
} else if (init && typeof init === 'object') {
for (const key of Object.keys(init)) this._pairs.push([key, String(init[key])]);
}
}
get(name) { const pair = this._pairs.find(function (p) { return p[0] === String(name); }); return pair ? pair[1] : null; }
getAll(name) { return this._pairs.filter(function (p) { return p[0] === String(name); }).map(function (p) { return p[1]; }); }
has(name) { return this._pairs.some(function (p) { return p[0] === String(name); }); }
append(name, value) { this._pairs.push([String(name), String(value)]); }
set(name, value) { this.delete(name); this.append(name, value); }
delete(name) { this._pairs = this._pairs.filter(function (p) { return p[0] !== String(name); }); }
forEach(callback) { for (const p of this._pairs) callback(p[1], p[0], this); }
keys() { return this._pairs.map(function (p) { return p[0]; })[Symbol.iterator](); }
values() { return this._pairs.map(function (p) { return p[1]; })[Symbol.iterator](); }
entries() { return this._pairs.map(function (p) { return [p[0], p[1]]; })[Symbol.iterator](); }
[Symbol.iterator]() { return this.entries(); }
toString() {
const encode = function (t) { return encodeURIComponent(t).replace(/%20/g, '+'); };
return this._pairs.map(function (p) { return encode(p[0]) + '=' + encode(p[1]); }).join('&');
}
}



class URL {
constructor(url, base) {
url = String(url);
let absolute = /^[a-zA-Z][a-zA-Z0-9+.-]*:/.test(url) ? url : null;
if (absolute === null) {
const root = base === undefined ? PAGE_ORIGIN + documentPath : new URL(base).href;
const m = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(\/\/[^\/?#]*)?([^?#]*)/.exec(root);
if (!m) throw domTypeError('URL', null, 'Invalid URL');
if (url.indexOf('//') === 0) absolute = m[1] + url;
else if (url[0] === '/') absolute = m[1] + (m[2] || '') + url;
else if (url[0] === '?') absolute = m[1] + (m[2] || '') + m[3] + url;
else if (url[0] === '#') absolute = root.replace(/#.*$/, '') + url;
else absolute = m[1] + (m[2] || '') + m[3].slice(0, m[3].lastIndexOf('/') + 1) + url;
}

const parts = /^([a-zA-Z][a-zA-Z0-9+.-]*:)(?:\/\/([^\/?#@]*@)?(\[[0-9a-fA-F:.]*\]|[^\/?#:]*)(?::(\d*))?)?([^?#]*)(\?[^#]*)?(#.*)?$/.exec(absolute);
if (!parts) throw domTypeError('URL', null, 'Invalid URL');
this.protocol = parts[1].toLowerCase();
this.username = '';
this.password = '';
this.hostname = (parts[3] || '').toLowerCase();
this.port = parts[4] || '';
const hierarchical = absolute.slice(parts[1].length, parts[1].length + 2) === '//';
this.pathname = hierarchical ? normalizePath(parts[5] || '/') + ((parts[5] || '').slice(-1) === '/' && parts[5].length > 1 ? '/' : '') : parts[5];
if (hierarchical && this.pathname === '//') this.pathname = '/';
this.hash = parts[7] && parts[7] !== '#' ? parts[7] : '';
this.searchParams = new URLSearchParams(parts[6] || '');
Object.defineProperty(this, '_search', { value: parts[6] && parts[6] !== '?' ? parts[6] : '', writable: true });
Object.defineProperty(this, '_hierarchical', { value: hierarchical });
}
get search() { return this._search; }
set search(value) { value = String(value); this._search = value && value[0] !== '?' ? '?' + value : value; this.searchParams = new URLSearchParams(value); }
get host() { return this.hostname + (this.port ? ':' + this.port : ''); }
get origin() { return this._hierarchical ? this.protocol + '//' + this.host : 'null'; }
get href() { return this.protocol + (this._hierarchical ? '//' + this.host : '') + this.pathname + this.search + this.hash; }
toString() { return this.href; }
toJSON() { return this.href; }
static createObjectURL(blob) { return createObjectURL(blob); }
static revokeObjectURL(url) { revokeObjectURL(url); }
}






function domException(name, owner, method, detail) {
return new DOMException(failedTo(owner, method, detail), name);
}

class AbortSignal extends EventTarget {
constructor(key) {
if (key !== ABORT_SIGNAL_KEY) throw new TypeError("Failed to construct 'AbortSignal': Illegal constructor");
super();
Object.defineProperty(this, '_state', { value: { aborted: false, reason: undefined } });
}
get aborted() { return this._state.aborted; }
get reason() { return this._state.reason; }
throwIfAborted() { if (this._state.aborted) throw this._state.reason; }
static abort(reason) {
const signal = new AbortSignal(ABORT_SIGNAL_KEY);
signal._state.aborted = true;
signal._state.reason = reason === undefined ? new DOMException('signal is aborted without reason', 'AbortError') : reason;
return signal;
}
static timeout(milliseconds) {
const delay = Number(milliseconds);
if (!(delay >= 0) || delay > Number.MAX_SAFE_INTEGER) {
throw domTypeError('AbortSignal', 'timeout', "Value is outside the 'unsigned long long' value range.");
}
const signal = new AbortSignal(ABORT_SIGNAL_KEY);
setTimeout(function () { abortSignal(signal, new DOMException('signal timed out', 'TimeoutError')); }, delay);
return signal;
}
static any(signals) {
if (signals === null || typeof signals !== 'object' || typeof signals[Symbol.iterator] !== 'function') {
throw domTypeError('AbortSignal', 'any', 'The provided value cannot be converted to a sequence.');
}
const list = Array.from(signals);
for (const s of list) if (!(s instanceof AbortSignal)) throw domTypeError('AbortSignal', 'any', "Failed to convert value to 'AbortSignal'.");
const combined = new AbortSignal(ABORT_SIGNAL_KEY);
const already = list.find(function (s) { return s.aborted; });
if (already) {
combined._state.aborted = true;
combined._state.reason = already.reason;
return combined;
}
for (const s of list) onAbort(s, function () { abortSignal(combined, s.reason); });
return combined;
}
}
const ABORT_SIGNAL_KEY = {};
AbortSignal.prototype.onabort = null;


function abortSignal(signal, reason) {
if (signal._state.aborted) return;
signal._state.aborted = true;
signal._state.reason = reason === undefined ? new DOMException('signal is aborted without reason', 'AbortError') : reason;
dispatchEventOn(signal, new Event('abort'));
}



function onAbort(signal, callback) {
if (signal._state.aborted) { callback(); return noop; }
const listener = function () { callback(); };
signal.addEventListener('abort', listener, { once: true });
return function () { signal.removeEventListener('abort', listener); };
}

class AbortController {
constructor() {
Object.defineProperty(this, '_signal', { value: new AbortSignal(ABORT_SIGNAL_KEY) });
}
get signal() { return this._signal; }
abort(reason) { abortSignal(this._signal, reason); }
}




class FormData {
constructor(form) {
if (form !== undefined) throw domTypeError('FormData', null, notOfType(1, 'HTMLFormElement'));
Object.defineProperty(this, '_entries', { value: [], writable: true });
}
append(name, value, filename) {
if (arguments.length < 2) throw domTypeError('FormData', 'append', argumentsRequired(2, arguments.length));
this._entries.push(formEntry(name, value, filename, arguments.length));
}
set(name, value, filename) {
if (arguments.length < 2) throw domTypeError('FormData', 'set', argumentsRequired(2, arguments.length));
const entry = formEntry(name, value, filename, arguments.length);
const at = this._entries.findIndex(function (e) { return e[0] === entry[0]; });
if (at < 0) { this._entries.push(entry); return; }
this._entries = this._entries.filter(function (e, i) { return e[0] !== entry[0] || i === at; });
this._entries[at] = entry;
}
get(name) { const e = this._entries.find(function (e) { return e[0] === String(name); }); return e ? e[1] : null; }
getAll(name) { return this._entries.filter(function (e) { return e[0] === String(name); }).map(function (e) { return e[1]; }); }
has(name) { return this._entries.some(function (e) { return e[0] === String(name); }); }
delete(name) { this._entries = this._entries.filter(function (e) { return e[0] !== String(name); }); }
forEach(callback, thisArg) { for (const e of this._entries.slice()) callback.call(thisArg, e[1], e[0], this); }
entries() { return this._entries.map(function (e) { return [e[0], e[1]]; })[Symbol.iterator](); }
keys() { return this._entries.map(function (e) { return e[0]; })[Symbol.iterator](); }
values() { return this._entries.map(function (e) { return e[1]; })[Symbol.iterator](); }
[Symbol.iterator]() { return this.entries(); }
}


function formEntry(name, value, filename, count) {
name = String(name);
if (value instanceof Blob) {
const fileName = count > 2 ? String(filename) : value instanceof File ? value.name : 'blob';
if (!(value instanceof File) || count > 2) value = new File([value], fileName, { type: value.type });
return [name, value];
}
return [name, String(value)];
}



function multipartBody(form) {
let boundary = '----VornixFormBoundary';
const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
for (let i = 0; i < 16; i++) boundary += alphabet[Math.floor(Math.random() * alphabet.length)];
const escapeName = function (text) {
return text.replace(/\r\n|\r|\n/g, '\r\n').replace(/\n/g, '%0A').replace(/\r/g, '%0D').replace(/"/g, '%22');
};
const parts = [];
for (const entry of form._entries) {
let head = '--' + boundary + '\r\nContent-Disposition: form-data; name="' + escapeName(entry[0]) + '"';
if (entry[1] instanceof Blob) {
head += '; filename="' + escapeName(entry[1].name) + '"\r\nContent-Type: ' + (entry[1].type || 'application/octet-stream');
parts.push(utf8Encode(head + '\r\n\r\n'), entry[1]._bytes, utf8Encode('\r\n'));
} else {
parts.push(utf8Encode(head + '\r\n\r\n' + entry[1].replace(/\r\n|\r|\n/g, '\r\n') + '\r\n'));
}
}
parts.push(utf8Encode('--' + boundary + '--\r\n'));
let size = 0;
for (const p of parts) size += p.length;
const bytes = new Uint8Array(size);
let at = 0;
for (const p of parts) { bytes.set(p, at); at += p.length; }
return { bytes: bytes, type: 'multipart/form-data; boundary=' + boundary };
}











const NET_EVENT = { HEAD: 1, DATA: 2, DONE: 3, FAIL: 4, SOCKET_OPEN: 5, SOCKET_MESSAGE: 6, SOCKET_SENT: 7,
SOCKET_CLOSED: 8, ONLINE: 9, OFFLINE: 10 };
const NET_FAILURE_NAMES = { 1: 'network', 2: 'timeout', 3: 'tls', 4: 'too-large', 5: 'redirect', 6: 'refused' };



const MOST_RESPONSE_BYTES = 256 * 1024 * 1024;

const NETWORK_IDLE_TIMEOUT_MS = 60000;

const MOST_REQUESTS_PER_HOST = 6;
const MOST_REQUESTS = 32;
const MOST_SOCKETS = 32;

let netIdCounter = 0;

const netHandlers = new Map();

const queuedRequests = [];
const requestsPerHost = new Map();
let requestsInFlight = 0;
let hostHasNoNetworkSaid = false;

function nextNetId() {
netIdCounter = netIdCounter >= 0x7fffffff ? 1 : netIdCounter + 1;
return netIdCounter;
}


function hostHasNetwork() {
return typeof rawUtils.netRequest === 'function' && typeof rawUtils.netOnline === 'function' &&
rawUtils.netOnline() !== undefined;
}


function sayNoNetwork(what) {
if (hostHasNoNetworkSaid) return;
hostHasNoNetworkSaid = true;
rawLog('vornix.js: ' + what + ' fails: this app\'s host has no network (its VornixUtils lacks the net* methods)');
}



function isNetworkURL(url) {
const text = String(url).trim();
if (!/^https?:\/\//i.test(text) && text.indexOf('//') !== 0) return false;
return resolveURL(text) === null;
}

function networkURLOf(url) {
const text = String(url).trim();
return new URL(text.indexOf('//') === 0 ? 'http:' + text : text).href;
}





function startRequest(request) {
request.id = nextNetId();
request.host = (/^[a-z]+:\/\/([^\/?#]*)/i.exec(request.url) || ['', ''])[1].toLowerCase();
request.handler.request = request;
netHandlers.set(request.id, request.handler);
if (requestsInFlight >= MOST_REQUESTS || (requestsPerHost.get(request.host) || 0) >= MOST_REQUESTS_PER_HOST) {
queuedRequests.push(request);
} else {
sendRequest(request);
}
return request.id;
}

function sendRequest(request) {
request.sent = true;
requestsInFlight++;
requestsPerHost.set(request.host, (requestsPerHost.get(request.host) || 0) + 1);
let taken = false;
if (hostHasNetwork()) {
taken = rawUtils.netRequest(request.id, request.method, request.url, request.headers, request.body,
NETWORK_IDLE_TIMEOUT_MS, MOST_RESPONSE_BYTES, request.follow) === true;
if (!taken) failLater(request.id, 6, 'the host took no more requests');
} else {
sayNoNetwork(request.method + ' ' + request.url);
failLater(request.id, 6, 'this app has no network');
}
}


function failLater(id, reason, message) {
queueTask(function () { deliverNetworkEvent({ kind: NET_EVENT.FAIL, id: id, a: reason, b: 0, text: message, data: null }); });
}


function releaseRequest(id) {
const handler = netHandlers.get(id);
netHandlers.delete(id);
const at = queuedRequests.findIndex(function (r) { return r.id === id; });
if (at >= 0) { queuedRequests.splice(at, 1); return; }
if (!handler || !handler.request || !handler.request.sent || handler.request.released) return;
handler.request.released = true;
requestsInFlight--;
const host = handler.request.host;
requestsPerHost.set(host, requestsPerHost.get(host) - 1);
if (requestsPerHost.get(host) === 0) requestsPerHost.delete(host);
for (let i = 0; i < queuedRequests.length && requestsInFlight < MOST_REQUESTS; i++) {
const next = queuedRequests[i];
if ((requestsPerHost.get(next.host) || 0) >= MOST_REQUESTS_PER_HOST) continue;
queuedRequests.splice(i, 1);
i--;
sendRequest(next);
}
}


function cancelRequest(id) {
const handler = netHandlers.get(id);
if (!handler) return;
if (handler.request && handler.request.sent && typeof rawUtils.netCancel === 'function') rawUtils.netCancel(id);
releaseRequest(id);
}




let socketsOpen = 0;
function openSocket(url, protocols, handler) {
const id = nextNetId();
netHandlers.set(id, handler);
handler.counted = true;
socketsOpen++;
const closeLater = function (message) {
queueTask(function () { deliverNetworkEvent({ kind: NET_EVENT.SOCKET_CLOSED, id: id, a: 1006, b: 0, text: message, data: null }); });
};
if (!hostHasNetwork()) {
sayNoNetwork('WebSocket ' + url);
closeLater('this app has no network');
} else if (socketsOpen > MOST_SOCKETS) {
closeLater('too many WebSockets are open (at most ' + MOST_SOCKETS + ')');
} else if (rawUtils.netSocketOpen(id, url, protocols) !== true) {
closeLater('the host took no more WebSockets');
}
return id;
}

function forgetSocket(id) {
const handler = netHandlers.get(id);
if (!handler) return;
netHandlers.delete(id);
if (handler.counted) socketsOpen--;
}

function cancelSocket(id) {
if (!netHandlers.has(id)) return;
if (typeof rawUtils.netCancel === 'function') rawUtils.netCancel(id);
forgetSocket(id);
}




function decodeNetworkEvents(buffer) {
const view = new DataView(buffer);
const bytes = new Uint8Array(buffer);
const events = [];
let at = 0;
while (at + 17 <= bytes.length) {
const kind = view.getUint8(at);
const id = view.getInt32(at + 1);
const a = view.getInt32(at + 5);
const b = view.getInt32(at + 9);
const textLength = view.getInt32(at + 13);
at += 17;
if (textLength < 0 || at + textLength + 4 > bytes.length) break;
const text = textLength > 0 ? utf8Decode(bytes.subarray(at, at + textLength)) : '';
at += textLength;
const count = view.getInt32(at);
at += 4;
let data = null;
if (count >= 0) {
if (at + count > bytes.length) break;
data = bytes.subarray(at, at + count);
at += count;
}
events.push({ kind: kind, id: id, a: a, b: b, text: text, data: data });
}
return events;
}


function deliverNetworkEvents(buffer) {
invokeEach(decodeNetworkEvents(buffer), deliverNetworkEvent);
}

function deliverNetworkEvent(event) {
if (event.kind === NET_EVENT.ONLINE || event.kind === NET_EVENT.OFFLINE) {
setHostOnline(event.kind === NET_EVENT.ONLINE);
return;
}
const handler = netHandlers.get(event.id);
if (!handler) return;
switch (event.kind) {
case NET_EVENT.HEAD: handler.head(event.a, event.b, event.text); break;
case NET_EVENT.DATA: handler.data(event.data || new Uint8Array(0)); break;
case NET_EVENT.DONE: releaseRequest(event.id); handler.done(); break;
case NET_EVENT.FAIL: releaseRequest(event.id); handler.fail(NET_FAILURE_NAMES[event.a] || 'network', event.text); break;
case NET_EVENT.SOCKET_OPEN: handler.open(event.text); break;
case NET_EVENT.SOCKET_MESSAGE: handler.message(event.a === 1, event.data || new Uint8Array(0)); break;
case NET_EVENT.SOCKET_SENT: handler.sent(event.a); break;
case NET_EVENT.SOCKET_CLOSED: forgetSocket(event.id); handler.closed(event.a, event.b === 1, event.text); break;
default: break;
}
}



function parseResponseHead(text) {
const lines = text.split('\n');
const headers = [];
for (let i = 1; i < lines.length; i++) {
const colon = lines[i].indexOf(':');
if (colon > 0) headers.push([lines[i].slice(0, colon).trim().toLowerCase(), lines[i].slice(colon + 1).trim()]);
}
return { url: lines[0], headers: headers };
}


class ByteSink {
constructor(expected) {
this.bytes = new Uint8Array(expected > 0 && expected <= MOST_RESPONSE_BYTES ? expected : 16384);
this.length = 0;
}
add(chunk) {
if (this.length + chunk.length > this.bytes.length) {
let size = this.bytes.length * 2;
while (size < this.length + chunk.length) size *= 2;
const grown = new Uint8Array(Math.min(size, Math.max(MOST_RESPONSE_BYTES, this.length + chunk.length)));
grown.set(this.bytes.subarray(0, this.length));
this.bytes = grown;
}
this.bytes.set(chunk, this.length);
this.length += chunk.length;
}
take() { return this.length === this.bytes.length ? this.bytes : this.bytes.slice(0, this.length); }
}



const STATUS_TEXTS = {
100: 'Continue', 101: 'Switching Protocols', 200: 'OK', 201: 'Created', 202: 'Accepted',
203: 'Non-Authoritative Information', 204: 'No Content', 205: 'Reset Content', 206: 'Partial Content',
300: 'Multiple Choices', 301: 'Moved Permanently', 302: 'Found', 303: 'See Other', 304: 'Not Modified',
307: 'Temporary Redirect', 308: 'Permanent Redirect', 400: 'Bad Request', 401: 'Unauthorized',
402: 'Payment Required', 403: 'Forbidden', 404: 'Not Found', 405: 'Method Not Allowed', 406: 'Not Acceptable',
407: 'Proxy Authentication Required', 408: 'Request Timeout', 409: 'Conflict', 410: 'Gone', 411: 'Length Required',
412: 'Precondition Failed', 413: 'Payload Too Large', 414: 'URI Too Long', 415: 'Unsupported Media Type',
416: 'Range Not Satisfiable', 417: 'Expectation Failed', 418: "I'm a teapot", 422: 'Unprocessable Entity',
425: 'Too Early', 426: 'Upgrade Required', 428: 'Precondition Required', 429: 'Too Many Requests',
431: 'Request Header Fields Too Large', 451: 'Unavailable For Legal Reasons', 500: 'Internal Server Error',
501: 'Not Implemented', 502: 'Bad Gateway', 503: 'Service Unavailable', 504: 'Gateway Timeout',
505: 'HTTP Version Not Supported', 511: 'Network Authentication Required',
};



function forbiddenRequestHeader(name) {
return /^(accept-charset|accept-encoding|access-control-request-headers|access-control-request-method|connection|content-length|cookie|cookie2|date|dnt|expect|host|keep-alive|origin|referer|set-cookie|te|trailer|transfer-encoding|upgrade|via)$/.test(name) ||
/^(proxy-|sec-)/.test(name);
}

const HTTP_TOKEN = /^[!#$%&'*+\-.^_`|~0-9A-Za-z]+$/;




function normalizedMethod(method, owner, call) {
const text = String(method);
if (!HTTP_TOKEN.test(text)) throw domTypeError(owner, call, "'" + text + "' is not a valid HTTP method.");
const upper = text.toUpperCase();
if (upper === 'CONNECT' || upper === 'TRACE' || upper === 'TRACK') {
throw domTypeError(owner, call, "'" + text + "' HTTP method is unsupported.");
}
return ['DELETE', 'GET', 'HEAD', 'OPTIONS', 'POST', 'PUT'].indexOf(upper) >= 0 ? upper : text;
}


function requestBodyOf(body) {
if (body === undefined || body === null) return { bytes: null, type: null };
if (typeof body === 'string') return { bytes: utf8Encode(body), type: 'text/plain;charset=UTF-8' };
if (body instanceof URLSearchParams) return { bytes: utf8Encode(body.toString()), type: 'application/x-www-form-urlencoded;charset=UTF-8' };
if (body instanceof FormData) return multipartBody(body);
if (body instanceof Blob) return { bytes: body._bytes, type: body.type || null };
if (body instanceof ArrayBuffer) return { bytes: new Uint8Array(body.slice(0)), type: null };
if (ArrayBuffer.isView(body)) return { bytes: new Uint8Array(body.buffer.slice(body.byteOffset, body.byteOffset + body.byteLength)), type: null };
return { bytes: utf8Encode(String(body)), type: 'text/plain;charset=UTF-8' };
}


function requestHeaderText(pairs) {
let text = '';
for (const pair of pairs) if (!forbiddenRequestHeader(pair[0])) text += pair[0] + ': ' + pair[1] + '\n';
return text;
}


function sayNetworkFailure(what, reason, message) {
rawLog('vornix.js: ' + what + ' failed (' + reason + '): ' + message);
}








const streamKey = {};

function streamTypeError(method, detail) { return domTypeError('ReadableStream', method, detail); }

function settleReads(s) {
while (s.reads.length && s.queue.length) s.reads.shift().resolve({ value: s.queue.shift(), done: false });
if (s.state === 'closed' && !s.queue.length) {
while (s.reads.length) s.reads.shift().resolve({ value: undefined, done: true });
}
}

function errorStream(s, reason) {
if (s.state !== 'readable') return;
s.state = 'errored';
s.error = reason;
s.queue.length = 0;
while (s.reads.length) s.reads.shift().reject(reason);
if (s.reader) s.reader._reader.closedReject(reason);
}

function closeStream(s) {
s.state = 'closed';
settleReads(s);
if (s.reader && !s.queue.length) s.reader._reader.closedResolve(undefined);
}



function pullIfNeeded(s) {
if (!s.started || s.state !== 'readable' || s.closeRequested || typeof s.source.pull !== 'function') return;
if (!s.reads.length && s.queue.length >= s.highWaterMark) return;
if (s.pulling) { s.pullAgain = true; return; }
s.pulling = true;
let result;
try { result = s.source.pull.call(s.source, s.controller); } catch (e) { errorStream(s, e); return; }
Promise.resolve(result).then(function () {
s.pulling = false;
if (s.pullAgain) { s.pullAgain = false; pullIfNeeded(s); }
}, function (e) { errorStream(s, e); });
}

class ReadableStreamDefaultController {
constructor(key, s) {
if (key !== streamKey) throw domTypeError('ReadableStreamDefaultController', null, 'Illegal constructor');
Object.defineProperty(this, '_stream', { value: s });
}
get desiredSize() {
const s = this._stream;
if (s.state === 'errored') return null;
if (s.state === 'closed') return 0;
return s.highWaterMark - s.queue.length;
}
enqueue(chunk) {
const s = this._stream;
if (s.state !== 'readable' || s.closeRequested) {
throw domTypeError('ReadableStreamDefaultController', 'enqueue', 'Cannot enqueue a chunk into a readable stream that is closed or has been requested to be closed');
}
s.queue.push(chunk);
settleReads(s);
pullIfNeeded(s);
}
close() {
const s = this._stream;
if (s.state !== 'readable' || s.closeRequested) {
throw domTypeError('ReadableStreamDefaultController', 'close', 'Cannot close a readable stream that is closed or has been requested to be closed');
}
s.closeRequested = true;
closeStream(s);
}
error(reason) { errorStream(this._stream, reason); }
}

class ReadableStream {
constructor(underlyingSource, strategy) {
const source = underlyingSource === undefined || underlyingSource === null ? {} : underlyingSource;
if (typeof source !== 'object' && typeof source !== 'function') {
throw domTypeError('ReadableStream', null, "The provided value is not of type 'UnderlyingSource'.");
}
if (source.type !== undefined) throw streamTypeError(null, 'Byte streams (type \'' + String(source.type) + '\') are not supported.');
const mark = strategy && strategy.highWaterMark !== undefined ? Number(strategy.highWaterMark) : 1;
if (!(mark >= 0)) throw new RangeError("Failed to construct 'ReadableStream': Cannot create a stream with a negative or NaN high-water mark");
const s = { state: 'readable', queue: [], reads: [], reader: null, error: undefined, source: source, highWaterMark: mark,
started: false, pulling: false, pullAgain: false, closeRequested: false, disturbed: false, controller: null };
Object.defineProperty(this, '_stream', { value: s });
s.controller = new ReadableStreamDefaultController(streamKey, s);
const started = typeof source.start === 'function' ? source.start.call(source, s.controller) : undefined;
Promise.resolve(started).then(function () { s.started = true; pullIfNeeded(s); }, function (e) { errorStream(s, e); });
}
get locked() { return this._stream.reader !== null; }
getReader(options) {
if (options && options.mode !== undefined) {
throw streamTypeError('getReader', 'Cannot use a BYOB reader with a non-byte stream');
}
if (this.locked) {
throw streamTypeError('getReader', 'ReadableStreamDefaultReader constructor can only accept readable streams that are not yet locked to a reader');
}
return new ReadableStreamDefaultReader(this);
}
cancel(reason) {
if (this.locked) return Promise.reject(streamTypeError('cancel', 'Cannot cancel a locked stream'));
return cancelStream(this._stream, reason);
}
values(options) { return streamIterator(this, !!(options && options.preventCancel)); }
[Symbol.asyncIterator](options) { return this.values(options); }
}
Object.defineProperty(ReadableStream.prototype, Symbol.toStringTag, { value: 'ReadableStream', configurable: true });

function cancelStream(s, reason) {
s.disturbed = true;
if (s.state === 'closed') return Promise.resolve(undefined);
if (s.state === 'errored') return Promise.reject(s.error);
s.queue.length = 0;
closeStream(s);
let result;
try { result = typeof s.source.cancel === 'function' ? s.source.cancel.call(s.source, reason) : undefined; } catch (e) { return Promise.reject(e); }
return Promise.resolve(result).then(function () { return undefined; });
}

class ReadableStreamDefaultReader {
constructor(stream) {
if (!(stream instanceof ReadableStream)) {
throw domTypeError('ReadableStreamDefaultReader', null, "parameter 1 is not of type 'ReadableStream'.");
}
const s = stream._stream;
if (s.reader !== null) {
throw domTypeError('ReadableStreamDefaultReader', null, 'ReadableStreamDefaultReader constructor can only accept readable streams that are not yet locked to a reader');
}
const r = { stream: s, closed: null, closedResolve: null, closedReject: null };
r.closed = new Promise(function (resolve, reject) { r.closedResolve = resolve; r.closedReject = reject; });
r.closed.catch(function () {});  // a closed promise nobody watches is no unhandled rejection
Object.defineProperty(this, '_reader', { value: r });
s.reader = this;
if (s.state === 'closed') r.closedResolve(undefined);
else if (s.state === 'errored') r.closedReject(s.error);
}
get closed() { return this._reader.closed; }
read() {
const s = this._reader.stream;
if (s === null) return Promise.reject(domTypeError('ReadableStreamDefaultReader', 'read', 'This readable stream reader has been released and cannot be used to read from its previous owner stream'));
s.disturbed = true;
if (s.state === 'errored') return Promise.reject(s.error);
return new Promise(function (resolve, reject) {
s.reads.push({ resolve: resolve, reject: reject });
settleReads(s);
pullIfNeeded(s);
});
}
releaseLock() {
const r = this._reader;
const s = r.stream;
if (s === null) return;
const released = new TypeError('Releasing Default reader');
while (s.reads.length) s.reads.shift().reject(released);
if (s.state === 'readable') r.closedReject(released);
s.reader = null;
r.stream = null;
}
cancel(reason) {
const s = this._reader.stream;
if (s === null) return Promise.reject(domTypeError('ReadableStreamDefaultReader', 'cancel', 'This readable stream reader has been released and cannot be used to cancel its previous owner stream'));
return cancelStream(s, reason);
}
}


function streamIterator(stream, preventCancel) {
const reader = stream.getReader();
return {
next: function () {
return reader.read().then(function (result) { if (result.done) reader.releaseLock(); return result; });
},
return: function (value) {
const done = preventCancel ? Promise.resolve() : reader.cancel(value);
return done.then(function () { reader.releaseLock(); return { value: value, done: true }; });
},
[Symbol.asyncIterator]: function () { return this; },
};
}


function bodyStream(bytesPromise) {
return new ReadableStream({
pull: function (controller) {
return bytesPromise().then(function (bytes) {
if (bytes && bytes.length) controller.enqueue(new Uint8Array(bytes));
controller.close();
});
},
}, { highWaterMark: 0 });
}

function streamDisturbed(stream) { return stream._stream.disturbed; }



function readAllBytes(stream) {
const reader = stream.getReader();
const chunks = [];
let length = 0;
function next() {
return reader.read().then(function (result) {
if (result.done) {
const bytes = new Uint8Array(length);
let at = 0;
for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
return bytes;
}

if (!(result.value instanceof Uint8Array)) throw new TypeError('Failed to fetch');
chunks.push(result.value);
length += result.value.length;
return next();
});
}
return next();
}











function headerName(name, method) {
const text = String(name);
if (!HTTP_TOKEN.test(text)) throw domTypeError('Headers', method, "Invalid name");
return text.toLowerCase();
}


function headerValue(value, method) {
const text = String(value).replace(/^[\t\n\r ]+|[\t\n\r ]+$/g, '');
if (/[\0\r\n]/.test(text)) throw domTypeError('Headers', method, 'Invalid value');
if (/[^\x00-\xff]/.test(text)) throw domTypeError('Headers', method, 'String contains non ISO-8859-1 code point.');
return text;
}

class Headers {
constructor(init) {
Object.defineProperty(this, '_map', { value: new Map() });
if (init === undefined || init === null) return;
if (init instanceof Headers) {
for (const [name, value] of init._map) this._map.set(name, value);
return;
}
if (typeof init !== 'object' && typeof init !== 'function') {
throw domTypeError('Headers', null, "The provided value is not of type '(record<ByteString, ByteString> or sequence<sequence<ByteString>>)'.");
}
if (typeof init[Symbol.iterator] === 'function') {
for (const pair of init) {
const list = pair !== null && typeof pair === 'object' && typeof pair[Symbol.iterator] === 'function' ? Array.from(pair) : [];
if (list.length !== 2) throw domTypeError('Headers', null, 'Invalid value');
this.append(list[0], list[1]);
}
} else {
for (const key of Object.keys(init)) this.append(key, init[key]);
}
}
append(name, value) {
const key = headerName(name, 'append');
const text = headerValue(value, 'append');
const had = this._map.get(key);
this._map.set(key, had === undefined ? text : had + ', ' + text);
}
set(name, value) { this._map.set(headerName(name, 'set'), headerValue(value, 'set')); }
get(name) { const v = this._map.get(headerName(name, 'get')); return v === undefined ? null : v; }
has(name) { return this._map.has(headerName(name, 'has')); }
delete(name) { this._map.delete(headerName(name, 'delete')); }
getSetCookie() { return []; }
forEach(callback, thisArg) {
if (typeof callback !== 'function') throw domTypeError('Headers', 'forEach', notOfType(1, 'Function'));
for (const [name, value] of this.entries()) callback.call(thisArg, value, name, this);
}

entries() { return Array.from(this._map).sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; })[Symbol.iterator](); }
keys() { return Array.from(this.entries(), function (e) { return e[0]; })[Symbol.iterator](); }
values() { return Array.from(this.entries(), function (e) { return e[1]; })[Symbol.iterator](); }
[Symbol.iterator]() { return this.entries(); }
}

function contentTypeOf(name) {
const ext = String(name).toLowerCase().replace(/^.*\./, '');
return { json: 'application/json', js: 'text/javascript', html: 'text/html', txt: 'text/plain', glsl: 'text/plain',
vert: 'text/plain', frag: 'text/plain', xml: 'text/xml', css: 'text/css', svg: 'image/svg+xml', wasm: 'application/wasm',
png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp' }[ext] || 'application/octet-stream';
}





function wasmBytesOf(source, method) {
return Promise.resolve(source).then(function (response) {
if (!(response instanceof Response)) throw domTypeError('WebAssembly', method, "An argument must be provided, which must be a Response or Promise<Response> object");
if (!response.ok) throw domTypeError('WebAssembly', method, 'HTTP status code is not ok');
if (String(response.headers.get('content-type') || '').split(';')[0].trim() !== 'application/wasm') {
throw domTypeError('WebAssembly', method, "Incorrect response MIME type. Expected 'application/wasm'.");
}
return response.arrayBuffer();
});
}
function compileStreaming(source) {
return wasmBytesOf(source, 'compileStreaming').then(function (bytes) { return WebAssembly.compile(bytes); });
}
function instantiateStreaming(source, imports) {
return wasmBytesOf(source, 'instantiateStreaming').then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
}





function bodyOf(owner, bytes, pending) {
Object.defineProperty(owner, '_body', { value: { bytes: bytes, pending: pending || null, used: false, stream: null } });
}

const BodyMethods = {
get bodyUsed() { return this._body.used; },


get body() {
const body = this._body;
if (body.stream) return body.stream;
if (body.bytes === null && !body.pending) return null;
if (!body.stream) {
body.stream = bodyStream(function () {
body.used = true;
return body.pending || Promise.resolve(body.bytes || new Uint8Array(0));
});
if (body.used) body.stream.getReader();
}
return body.stream;
},
_consume(method) {
const owner = this.constructor.name;
if (this._body.stream && this._body.stream.locked) return Promise.reject(domTypeError(owner, method, 'body stream is locked'));
if (this._body.used || (this._body.stream && streamDisturbed(this._body.stream))) {
return Promise.reject(domTypeError(owner, method, 'body stream already read'));
}
this._body.used = true;
if (this._body.fromStream) return readAllBytes(this._body.stream);

if (this._body.stream) this._body.stream.getReader();
return this._body.pending || Promise.resolve(this._body.bytes || new Uint8Array(0));
},
text() { return this._consume('text').then(utf8Decode); },
json() { return this._consume('json').then(function (bytes) { return JSON.parse(utf8Decode(bytes)); }); },
arrayBuffer() { return this._consume('arrayBuffer').then(function (bytes) { return bytes.slice().buffer; }); },
bytes() { return this._consume('bytes').then(function (bytes) { return bytes.slice(); }); },
blob() {
const owner = this;
return this._consume('blob').then(function (bytes) {
const type = owner.headers.get('content-type') || '';
return owner._asset ? assetBlob(owner._asset, bytes, type) : new Blob([bytes], { type: type });
});
},
formData() {
return this._consume('formData').then(function (bytes) {
return Promise.reject(new TypeError("Failed to execute 'formData' on 'Response': Failed to fetch"));
});
},
};

function withBodyMethods(klass) {
for (const name of Object.getOwnPropertyNames(BodyMethods)) {
Object.defineProperty(klass.prototype, name, Object.getOwnPropertyDescriptor(BodyMethods, name));
}
}

class Request {
constructor(input, init) {
if (arguments.length < 1) throw domTypeError('Request', null, argumentsRequired(1, 0));
init = init || {};
const from = input instanceof Request ? input : null;
const url = from ? from.url : requestURLOf(String(input), 'Request', null);
const method = init.method !== undefined ? normalizedMethod(init.method, 'Request', null) : from ? from.method : 'GET';
const headers = new Headers(init.headers !== undefined ? init.headers : from ? from.headers : undefined);
let bytes = from && init.body === undefined ? from._body.bytes : null;
if (init.body !== undefined && init.body !== null) {
if (method === 'GET' || method === 'HEAD') throw domTypeError('Request', null, 'Request with GET/HEAD method cannot have body.');
const body = requestBodyOf(init.body);
bytes = body.bytes;
if (body.type !== null && !headers.has('content-type')) headers.set('content-type', body.type);
}
const redirect = init.redirect !== undefined ? String(init.redirect) : from ? from.redirect : 'follow';
if (['follow', 'error', 'manual'].indexOf(redirect) < 0) {
throw domTypeError('Request', null, "The provided value '" + redirect + "' is not a valid enum value of type RequestRedirect.");
}
const signal = init.signal !== undefined ? init.signal : from ? from.signal : null;
Object.defineProperty(this, '_request', { value: { url: url, method: method, headers: headers, redirect: redirect,
signal: signal || null, keepalive: !!init.keepalive } });
bodyOf(this, bytes, null);
}
get url() { return this._request.url; }
get method() { return this._request.method; }
get headers() { return this._request.headers; }
get redirect() { return this._request.redirect; }
get signal() { return this._request.signal; }
get mode() { return 'cors'; }
get credentials() { return 'same-origin'; }
get cache() { return 'default'; }
get destination() { return ''; }
get referrer() { return 'about:client'; }
get keepalive() { return this._request.keepalive; }
get _asset() { return null; }
clone() {
if (this._body.used) throw domTypeError('Request', 'clone', 'Request body is already used');
return new Request(this, { body: this._body.bytes === null ? undefined : this._body.bytes });
}
}
withBodyMethods(Request);



function requestURLOf(url, owner, method) {
if (/^(data|blob):/i.test(url)) return url;
if (isNetworkURL(url)) {
try { return networkURLOf(url); } catch (e) { throw domTypeError(owner, method, 'Failed to parse URL from ' + url); }
}

const resolved = resolveURL(url);
return resolved === null ? url : resolved;
}

class Response {
constructor(body, init) {
init = init || {};
const status = init.status === undefined ? 200 : Number(init.status);
if (!init._internal && !(status >= 200 && status <= 599)) {
throw new RangeError("Failed to construct 'Response': The status provided (" + status + ') is outside the range [200, 599].');
}
const headers = init.headers instanceof Headers && init._internal ? init.headers : new Headers(init.headers);
let bytes = null;
const fromStream = body instanceof ReadableStream;
if (init._bytes !== undefined) {
bytes = init._bytes;
} else if (fromStream) {
if (body.locked || streamDisturbed(body)) throw domTypeError('Response', null, 'Response body object should not be disturbed or locked');
} else if (body !== undefined && body !== null) {
const prepared = requestBodyOf(body);
bytes = prepared.bytes;
if (prepared.type !== null && !headers.has('content-type')) headers.set('content-type', prepared.type);
}
Object.defineProperty(this, '_response', { value: {
status: status, statusText: init.statusText === undefined ? '' : String(init.statusText), headers: headers,
url: init.url || '', type: init.type || 'default', redirected: !!init.redirected } });
Object.defineProperty(this, '_asset', { value: init._asset || null });
bodyOf(this, bytes, init._pending);

if (fromStream) Object.assign(this._body, { stream: body, fromStream: true });
}
get status() { return this._response.status; }
get statusText() { return this._response.statusText; }
get ok() { return this._response.status >= 200 && this._response.status < 300; }
get headers() { return this._response.headers; }
get url() { return this._response.url; }
get type() { return this._response.type; }
get redirected() { return this._response.redirected; }
clone() {
if (this._body.used) throw new TypeError("Failed to execute 'clone' on 'Response': Response body is already used");
const r = this._response;
return new Response(null, { _internal: true, status: r.status, statusText: r.statusText, headers: new Headers(r.headers),
url: r.url, type: r.type, redirected: r.redirected, _asset: this._asset, _bytes: this._body.bytes,
_pending: this._body.pending });
}
static error() { return new Response(null, { _internal: true, status: 0, type: 'error' }); }
static json(data, init) {
const text = JSON.stringify(data);
if (text === undefined) throw domTypeError('Response', 'json', 'The data is not JSON serializable');
const headers = new Headers(init && init.headers);
if (!headers.has('content-type')) headers.set('content-type', 'application/json');
return new Response(text, Object.assign({}, init, { headers: headers }));
}
static redirect(url, status) {
status = status === undefined ? 302 : Number(status);
if ([301, 302, 303, 307, 308].indexOf(status) < 0) throw new RangeError("Failed to execute 'redirect' on 'Response': Invalid status code");
return new Response(null, { _internal: true, status: status, headers: { location: String(url) } });
}
}
withBodyMethods(Response);




function fetchResource(url) {
const resource = resourceOf(url);
if (resource === null) return null;
if (resource.kind === 'bytes') return { status: 200, bytes: resource.bytes, type: resource.type, asset: resource.asset };
const bytes = loadBinaryAsset(resource.asset);
return { status: bytes.length ? 200 : 404, bytes: bytes, type: resource.type, asset: bytes.length ? resource.asset : null };
}




function outgoingHeaders(headers) {
const pairs = Array.from(headers._map);
if (!headers._map.has('accept')) pairs.push(['accept', '*%/*']);
if (!headers._map.has('user-agent')) pairs.push(['user-agent', navigator.userAgent]);
return requestHeaderText(pairs);
}


function responseHeadersOf(pairs) {
const headers = new Headers();
for (const [name, value] of pairs) {
if (name === 'set-cookie' || name === 'set-cookie2') continue;
const had = headers._map.get(name);
headers._map.set(name, had === undefined ? value : had + ', ' + value);
}
return headers;
}

function isRedirectStatus(status) { return status === 301 || status === 302 || status === 303 || status === 307 || status === 308; }

function fetch(input, init) {
let request;
try {
request = new Request(input, init);
} catch (e) {
return Promise.reject(e);
}
const r = request._request;
if (r.signal && r.signal.aborted) return Promise.reject(r.signal.reason);
if (isNetworkURL(r.url)) return fetchFromNetwork(request);
return new Promise(function (resolve, reject) {
queueTask(function () {
if (r.signal && r.signal.aborted) { reject(r.signal.reason); return; }
const found = r.method === 'GET' || r.method === 'HEAD' ? fetchResource(r.url) : null;
if (found === null) {
reject(new TypeError('Failed to fetch'));
return;
}
resolve(new Response(null, { _internal: true, _bytes: r.method === 'HEAD' ? new Uint8Array(0) : found.bytes,
status: found.status, statusText: found.status === 200 ? 'OK' : 'Not Found', url: r.url, type: 'basic',
headers: new Headers({ 'content-type': found.type, 'content-length': String(found.bytes.length) }), _asset: found.asset }));
});
});
}



function fetchFromNetwork(request) {
const r = request._request;
const what = 'fetch ' + r.method + ' ' + r.url;
return new Promise(function (resolve, reject) {
let response = null;
let sink = null;
let settleBody = null;
let failBody = null;
let finished = false;
let stopAbort = noop;
let id = 0;
const end = function (error) {
if (finished) return;
finished = true;
stopAbort();
if (response === null) reject(error);
else failBody(error);
};
const handler = {
head: function (status, redirects, text) {
if (finished) return;
const head = parseResponseHead(text);
const headers = responseHeadersOf(head.headers);
if (r.redirect !== 'follow' && isRedirectStatus(status) && headers.has('location')) {
cancelRequest(id);
if (r.redirect === 'manual') {
finished = true;
stopAbort();
resolve(new Response(null, { _internal: true, status: 0, url: head.url, type: 'opaqueredirect', _bytes: new Uint8Array(0) }));
} else {
sayNetworkFailure(what, 'redirect', 'the answer is a redirect, and the request says redirect: "error"');
end(new TypeError('Failed to fetch'));
}
return;
}
sink = new ByteSink(Number(headers.get('content-length')) || 0);
const pending = new Promise(function (settle, fail) { settleBody = settle; failBody = fail; });

pending.catch(noop);
response = new Response(null, { _internal: true, status: status, statusText: STATUS_TEXTS[status] || '',
headers: headers, url: head.url, type: 'cors', redirected: redirects > 0, _pending: pending });
resolve(response);
},
data: function (bytes) { if (sink !== null && !finished) sink.add(bytes); },
done: function () {
if (finished) return;
finished = true;
stopAbort();
if (response === null) reject(new TypeError('Failed to fetch'));
else settleBody(sink.take());
},
fail: function (reason, message) {
if (finished) return;
sayNetworkFailure(what, reason, message);
end(new TypeError(response === null ? 'Failed to fetch' : 'network error'));
},
};
id = startRequest({ method: r.method, url: r.url, headers: outgoingHeaders(r.headers), body: request._body.bytes,
follow: r.redirect === 'follow', handler: handler });
if (r.signal) stopAbort = onAbort(r.signal, function () { cancelRequest(id); end(r.signal.reason); });
});
}



function sendBeacon(url, data) {
const target = String(url);
if (!isNetworkURL(target) || !hostHasNetwork()) return false;
let request;
try {
request = new Request(target, { method: 'POST', body: data === undefined ? null : data, keepalive: true });
} catch (e) {
return false;
}
if (request._body.bytes !== null && request._body.bytes.length > 65536) return false;
fetchFromNetwork(request).catch(noop);
return true;
}







const XHR_STATES = { UNSENT: 0, OPENED: 1, HEADERS_RECEIVED: 2, LOADING: 3, DONE: 4 };
const XHR_RESPONSE_TYPES = ['', 'arraybuffer', 'blob', 'document', 'json', 'text'];

function xhrError(name, method, detail) {
return new DOMException(failedTo('XMLHttpRequest', method, detail), name);
}

class XMLHttpRequestEventTarget extends EventTarget {}
for (const type of ['loadstart', 'progress', 'abort', 'error', 'load', 'timeout', 'loadend']) {
XMLHttpRequestEventTarget.prototype['on' + type] = null;
}
class XMLHttpRequestUpload extends XMLHttpRequestEventTarget {}

class XMLHttpRequest extends XMLHttpRequestEventTarget {
constructor() {
super();
Object.defineProperty(this, '_xhr', { value: freshXhrState(0) });
Object.defineProperty(this, '_upload', { value: new XMLHttpRequestUpload() });
}
get upload() { return this._upload; }
get readyState() { return this._xhr.readyState; }
get status() { return this._xhr.status; }
get statusText() { return this._xhr.statusText; }
get responseURL() { return this._xhr.responseURL; }
get responseXML() { return null; }
get withCredentials() { return this._xhr.withCredentials; }
set withCredentials(value) { this._xhr.withCredentials = !!value; }
get timeout() { return this._xhr.timeout; }
set timeout(value) {
const x = this._xhr;
x.timeout = Math.max(0, Math.trunc(Number(value)) || 0);
if (x.sent && !x.async) return;
if (x.sent) armXhrTimeout(this);
}
get responseType() { return this._xhr.responseType; }
set responseType(value) {
const x = this._xhr;
if (x.readyState === XHR_STATES.LOADING || x.readyState === XHR_STATES.DONE) {
throw new DOMException("Failed to set the 'responseType' property on 'XMLHttpRequest': The response type cannot be set if the object's state is LOADING or DONE.", 'InvalidStateError');
}
if (XHR_RESPONSE_TYPES.indexOf(String(value)) >= 0) x.responseType = String(value);
}
get responseText() {
const x = this._xhr;
if (x.responseType !== '' && x.responseType !== 'text') {
throw new DOMException("Failed to read the 'responseText' property from 'XMLHttpRequest': The value is only accessible if the object's 'responseType' is '' or 'text' (was '" + x.responseType + "').", 'InvalidStateError');
}
if (x.readyState !== XHR_STATES.LOADING && x.readyState !== XHR_STATES.DONE) return '';
if (x.error || x.sink === null) return '';
if (x.text === null || x.textLength !== x.sink.length) {
x.text = xhrText(x, x.sink.bytes.subarray(0, x.sink.length));
x.textLength = x.sink.length;
}
return x.text;
}
get response() {
const x = this._xhr;
if (x.responseType === '' || x.responseType === 'text') return this.responseText;
if (x.readyState !== XHR_STATES.DONE || x.error) return null;
if (x.response === undefined) x.response = xhrResponseOf(x);
return x.response;
}
open(method, url, async) {
if (arguments.length < 2) throw new TypeError(failedTo('XMLHttpRequest', 'open', '2 arguments required, but only ' + arguments.length + ' present.'));
const normalized = normalizedMethod(method, 'XMLHttpRequest', 'open');
const target = requestURLOf(String(url), 'XMLHttpRequest', 'open');
stopXhrTransfer(this);
const x = this._xhr;
const kept = { responseType: x.responseType, timeout: x.timeout, withCredentials: x.withCredentials };
Object.assign(x, freshXhrState(x.generation + 1), kept);
x.method = normalized;
x.url = target;
x.async = async === undefined || !!async;
x.readyState = XHR_STATES.OPENED;
dispatchEventOn(this, new Event('readystatechange'));
}
setRequestHeader(name, value) {
const x = this._xhr;
if (x.readyState !== XHR_STATES.OPENED || x.sent) {
throw xhrError('InvalidStateError', 'setRequestHeader', "The object's state must be OPENED.");
}
const key = String(name);
if (!HTTP_TOKEN.test(key)) throw xhrError('SyntaxError', 'setRequestHeader', "'" + key + "' is not a valid HTTP header field name.");
const text = String(value).replace(/^[\t\n\r ]+|[\t\n\r ]+$/g, '');
if (/[\0\r\n]/.test(text) || /[^\x00-\xff]/.test(text)) {
throw xhrError('SyntaxError', 'setRequestHeader', "'" + text + "' is not a valid HTTP header field value.");
}
if (forbiddenRequestHeader(key.toLowerCase())) {
rawLog('vornix.js: Refused to set unsafe header "' + key + '"');
return;
}
x.headers.append(key, text);
}
overrideMimeType(mime) {
const x = this._xhr;
if (x.readyState === XHR_STATES.LOADING || x.readyState === XHR_STATES.DONE) {
throw xhrError('InvalidStateError', 'overrideMimeType', "MimeType cannot be overridden when the state is LOADING or DONE.");
}
x.mime = String(mime);
}
getResponseHeader(name) {
const x = this._xhr;
if (x.readyState < XHR_STATES.HEADERS_RECEIVED || x.error) return null;
return x.responseHeaders.get(String(name).toLowerCase());
}
getAllResponseHeaders() {
const x = this._xhr;
if (x.readyState < XHR_STATES.HEADERS_RECEIVED || x.error) return '';
let text = '';
for (const [name, value] of x.responseHeaders) text += name + ': ' + value + '\r\n';
return text;
}
send(body) {
const x = this._xhr;
if (x.readyState !== XHR_STATES.OPENED || x.sent) throw xhrError('InvalidStateError', 'send', "The object's state must be OPENED.");
const withBody = x.method !== 'GET' && x.method !== 'HEAD' && body !== undefined && body !== null;
const prepared = withBody ? requestBodyOf(body) : { bytes: null, type: null };
if (prepared.type !== null && !x.headers.has('content-type')) x.headers.set('content-type', prepared.type);
x.sent = true;
x.uploadDone = !withBody;
x.uploadTotal = prepared.bytes ? prepared.bytes.length : 0;
const xhr = this;
const generation = x.generation;
const network = isNetworkURL(x.url);
if (!x.async) {
if (network) {
rawLog('vornix.js: a synchronous XMLHttpRequest cannot reach the network here (' + x.method + ' ' + x.url + '); make it asynchronous');
x.readyState = XHR_STATES.DONE;
x.error = true;
x.sent = false;
throw xhrError('NetworkError', 'send', "Failed to load '" + x.url + "'.");
}

readXhrAsset(xhr, generation, true);
return;
}
fireXhrProgress(this, 'loadstart', 0, 0, false);
if (!x.uploadDone && uploadWatched(this)) fireXhrProgress(this._upload, 'loadstart', 0, x.uploadTotal, true);
if (x.generation !== generation || !x.sent) return;
x.sendTime = Date.now();
armXhrTimeout(this);
if (network) {
x.id = startRequest({ method: x.method, url: x.url, headers: outgoingHeaders(x.headers), body: prepared.bytes,
follow: true, handler: xhrHandler(this, generation) });
} else {
queueTask(function () { readXhrAsset(xhr, generation, false); });
}
}
abort() {
const x = this._xhr;
const generation = x.generation;
stopXhrTransfer(this);
if ((x.readyState === XHR_STATES.OPENED && x.sent) || x.readyState === XHR_STATES.HEADERS_RECEIVED ||
x.readyState === XHR_STATES.LOADING) {
endXhrWithError(this, 'abort');
}
if (x.generation !== generation) return;
if (x.readyState === XHR_STATES.DONE) {
x.readyState = XHR_STATES.UNSENT;
x.status = 0;
x.statusText = '';
x.error = true;
}
}
}
Object.assign(XMLHttpRequest, XHR_STATES);
Object.assign(XMLHttpRequest.prototype, XHR_STATES);
XMLHttpRequest.prototype.onreadystatechange = null;

function freshXhrState(generation) {
return { generation: generation, readyState: XHR_STATES.UNSENT, status: 0, statusText: '', responseURL: '',
responseType: '', timeout: 0, withCredentials: false, method: 'GET', url: '', async: true, headers: new Headers(),
sent: false, id: 0, timer: 0, sendTime: 0, sink: null, text: null, textLength: 0, response: undefined,
responseHeaders: new Map(), asset: null, total: 0, lengthComputable: false, error: false, mime: null,
uploadDone: true, uploadTotal: 0 };
}

function uploadWatched(xhr) {
const upload = xhr._upload;
if (upload._listeners.size) return true;
for (const type of ['loadstart', 'progress', 'abort', 'error', 'load', 'timeout', 'loadend']) {
if (typeof upload['on' + type] === 'function') return true;
}
return false;
}

function fireXhrProgress(target, type, loaded, total, lengthComputable) {
dispatchEventOn(target, new ProgressEvent(type, { loaded: loaded, total: total, lengthComputable: lengthComputable }));
}


function stopXhrTransfer(xhr) {
const x = xhr._xhr;
if (x.id) cancelRequest(x.id);
x.id = 0;
if (x.timer) clearTimeout(x.timer);
x.timer = 0;
}

function armXhrTimeout(xhr) {
const x = xhr._xhr;
if (x.timer) clearTimeout(x.timer);
x.timer = 0;
if (!x.timeout || !x.sent) return;
const generation = x.generation;
x.timer = setTimeout(function () {
if (x.generation !== generation || !x.sent) return;
stopXhrTransfer(xhr);
endXhrWithError(xhr, 'timeout');
}, Math.max(0, x.sendTime + x.timeout - Date.now()));
}


function endXhrWithError(xhr, type) {
const x = xhr._xhr;
const generation = x.generation;
if (x.timer) clearTimeout(x.timer);
x.timer = 0;
x.id = 0;
x.sent = false;
x.error = true;
x.readyState = XHR_STATES.DONE;
x.status = 0;
x.statusText = '';
x.responseHeaders = new Map();
const steps = [function () { dispatchEventOn(xhr, new Event('readystatechange')); }];
if (!x.uploadDone) {
x.uploadDone = true;
if (uploadWatched(xhr)) {
steps.push(function () { fireXhrProgress(xhr._upload, type, 0, 0, false); });
steps.push(function () { fireXhrProgress(xhr._upload, 'loadend', 0, 0, false); });
}
}
steps.push(function () { fireXhrProgress(xhr, type, 0, 0, false); });
steps.push(function () { fireXhrProgress(xhr, 'loadend', 0, 0, false); });

invokeEach(steps, function (step) { if (x.generation === generation) step(); });
}


function xhrHandler(xhr, generation) {
const x = xhr._xhr;
const current = function () { return x.generation === generation && x.sent; };
return {
head: function (status, redirects, text) {
if (!current()) return;
const head = parseResponseHead(text);
xhrHeadersReceived(xhr, status, STATUS_TEXTS[status] || '', head.url, responseHeadersOf(head.headers));
},
data: function (bytes) {
if (!current()) return;
x.sink.add(bytes);
if (x.readyState === XHR_STATES.HEADERS_RECEIVED) x.readyState = XHR_STATES.LOADING;
invokeEach([
function () { dispatchEventOn(xhr, new Event('readystatechange')); },
function () { if (current()) fireXhrProgress(xhr, 'progress', x.sink.length, x.total, x.lengthComputable); },
], function (step) { if (current()) step(); });
},
done: function () {
if (!current()) return;
x.id = 0;
xhrDone(xhr);
},
fail: function (reason, message) {
if (!current()) return;
sayNetworkFailure('XMLHttpRequest ' + x.method + ' ' + x.url, reason, message);
endXhrWithError(xhr, 'error');
},
};
}

function xhrHeadersReceived(xhr, status, statusText, url, headers) {
const x = xhr._xhr;
const generation = x.generation;
x.status = status;
x.statusText = statusText;
x.responseURL = url;
x.responseHeaders = new Map(headers.entries());
const length = Number(headers.get('content-length'));
x.lengthComputable = length > 0 && String(length) === String(headers.get('content-length')).trim();
x.total = x.lengthComputable ? length : 0;
x.sink = new ByteSink(x.total);
x.readyState = XHR_STATES.HEADERS_RECEIVED;
const steps = [];
if (!x.uploadDone) {
x.uploadDone = true;
if (uploadWatched(xhr)) {
for (const type of ['progress', 'load', 'loadend']) {
steps.push(function () { fireXhrProgress(xhr._upload, type, x.uploadTotal, x.uploadTotal, true); });
}
}
}
steps.push(function () { dispatchEventOn(xhr, new Event('readystatechange')); });
invokeEach(steps, function (step) { if (x.generation === generation) step(); });
}

function xhrDone(xhr) {
const x = xhr._xhr;
const generation = x.generation;
if (x.timer) clearTimeout(x.timer);
x.timer = 0;
x.sent = false;
x.readyState = XHR_STATES.DONE;
invokeEach(['readystatechange', 'load', 'loadend'], function (type) {
if (x.generation !== generation) return;
if (type === 'readystatechange') dispatchEventOn(xhr, new Event(type));
else fireXhrProgress(xhr, type, x.sink ? x.sink.length : 0, x.lengthComputable ? x.total : x.sink ? x.sink.length : 0, true);
});
}



function readXhrAsset(xhr, generation, synchronous) {
const x = xhr._xhr;
if (x.generation !== generation || !x.sent) return;
const found = fetchResource(x.url);
if (found === null) {
if (synchronous) {
x.readyState = XHR_STATES.DONE;
x.error = true;
x.sent = false;
throw xhrError('NetworkError', 'send', "Failed to load '" + x.url + "'.");
}
endXhrWithError(xhr, 'error');
return;
}
x.asset = found.asset;
const headers = new Headers({ 'content-type': found.type, 'content-length': String(found.bytes.length) });
if (synchronous) {
x.status = found.status;
x.statusText = found.status === 200 ? 'OK' : 'Not Found';
x.responseURL = x.url;
x.responseHeaders = new Map(headers.entries());
x.total = found.bytes.length;
x.lengthComputable = true;
x.sink = new ByteSink(x.total);
x.sink.add(found.bytes);
x.readyState = XHR_STATES.DONE;
x.sent = false;
dispatchEventOn(xhr, new Event('readystatechange'));
invokeEach(['load', 'loadend'], function (type) { fireXhrProgress(xhr, type, x.total, x.total, true); });
return;
}
xhrHeadersReceived(xhr, found.status, found.status === 200 ? 'OK' : 'Not Found', x.url, headers);
if (x.generation !== generation) return;
const handler = xhrHandler(xhr, generation);
if (found.bytes.length) handler.data(found.bytes);
handler.done();
}




function xhrText(x, bytes) {
const type = x.mime !== null ? x.mime : x.responseHeaders.get('content-type') || '';
if (!/;\s*charset\s*=\s*"?x-user-defined"?\s*(;|$)/i.test(type)) return utf8Decode(bytes);
let text = '';
for (let at = 0; at < bytes.length; at += 8192) {
const piece = bytes.subarray(at, Math.min(bytes.length, at + 8192));
text += String.fromCharCode.apply(null, Array.from(piece, function (b) { return b < 0x80 ? b : 0xf700 + b; }));
}
return text;
}

function xhrResponseOf(x) {
const bytes = x.sink ? x.sink.take() : new Uint8Array(0);
const type = x.mime || x.responseHeaders.get('content-type') || '';
switch (x.responseType) {
case 'arraybuffer': return bytes.slice().buffer;
case 'blob': return x.asset ? assetBlob(x.asset, bytes, type) : new Blob([bytes], { type: type });
case 'json':
try { return bytes.length ? JSON.parse(utf8Decode(bytes)) : null; } catch (e) { return null; }
default: return null;
}
}




class CloseEvent extends Event {
constructor(type, init) {
super(type, init);
init = init || {};
Object.defineProperty(this, '_close', { value: {
wasClean: !!init.wasClean, code: init.code === undefined ? 0 : Number(init.code) & 0xffff,
reason: init.reason === undefined ? '' : String(init.reason) } });
}
get wasClean() { return this._close.wasClean; }
get code() { return this._close.code; }
get reason() { return this._close.reason; }
}

const SOCKET_STATES = { CONNECTING: 0, OPEN: 1, CLOSING: 2, CLOSED: 3 };



function socketURLOf(url) {
let parsed;
try {
parsed = new URL(String(url), PAGE_ORIGIN + documentPath);
} catch (e) {
throw domException('SyntaxError', 'WebSocket', null, "The URL '" + String(url) + "' is invalid.");
}
const scheme = { 'ws:': 'ws:', 'wss:': 'wss:', 'http:': 'ws:', 'https:': 'wss:' }[parsed.protocol];
if (!scheme) {
throw domException('SyntaxError', 'WebSocket', null, "The URL's scheme must be either 'http', 'https', 'ws', or 'wss'. '" +
parsed.protocol.slice(0, -1) + "' is not allowed.");
}
if (parsed.hash) {
throw domException('SyntaxError', 'WebSocket', null, "The URL contains a fragment identifier ('" + parsed.hash +
"'). Fragment identifiers are not allowed in WebSocket URLs.");
}
if (!parsed.hostname) throw domException('SyntaxError', 'WebSocket', null, "The URL '" + String(url) + "' is invalid.");
return scheme + '//' + parsed.host + parsed.pathname + parsed.search;
}

function socketProtocolsOf(protocols) {
if (protocols === undefined) return [];
const list = typeof protocols === 'string' ? [protocols]
: protocols !== null && typeof protocols === 'object' && typeof protocols[Symbol.iterator] === 'function'
? Array.from(protocols, String) : [String(protocols)];
const seen = new Set();
for (const protocol of list) {
if (!HTTP_TOKEN.test(protocol)) throw domException('SyntaxError', 'WebSocket', null, "The subprotocol '" + protocol + "' is invalid.");
if (seen.has(protocol)) throw domException('SyntaxError', 'WebSocket', null, "The subprotocol '" + protocol + "' is duplicated.");
seen.add(protocol);
}
return list;
}

class WebSocket extends EventTarget {
constructor(url, protocols) {
if (arguments.length < 1) throw domTypeError('WebSocket', null, argumentsRequired(1, 0));
super();
const href = socketURLOf(url);
const wanted = socketProtocolsOf(protocols);
const socket = this;
const state = { readyState: SOCKET_STATES.CONNECTING, bufferedAmount: 0, protocol: '', binaryType: 'blob',
url: href, id: 0, wanted: wanted, failed: false };
Object.defineProperty(this, '_socket', { value: state });
state.id = openSocket(href, wanted.join(','), {
open: function (protocol) { socketOpened(socket, protocol); },
message: function (isText, bytes) { socketMessage(socket, isText, bytes); },
sent: function (count) { state.bufferedAmount = Math.max(0, state.bufferedAmount - count); },
closed: function (code, clean, reason) { socketClosed(socket, code, clean, reason); },
});
}
get url() { return this._socket.url; }
get readyState() { return this._socket.readyState; }
get bufferedAmount() { return this._socket.bufferedAmount; }
get protocol() { return this._socket.protocol; }
get extensions() { return ''; }
get binaryType() { return this._socket.binaryType; }
set binaryType(value) {
if (value === 'blob' || value === 'arraybuffer') this._socket.binaryType = value;
}
send(data) {
if (arguments.length < 1) throw domTypeError('WebSocket', 'send', argumentsRequired(1, 0));
const state = this._socket;
if (state.readyState === SOCKET_STATES.CONNECTING) {
throw domException('InvalidStateError', 'WebSocket', 'send', 'Still in CONNECTING state.');
}
const isText = !(data instanceof ArrayBuffer || ArrayBuffer.isView(data) || data instanceof Blob);
const bytes = isText ? utf8Encode(String(data)) : data instanceof Blob ? data._bytes
: data instanceof ArrayBuffer ? new Uint8Array(data.slice(0))
: new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));

state.bufferedAmount += bytes.length;
if (state.readyState !== SOCKET_STATES.OPEN) {
rawLog('vornix.js: WebSocket is already in CLOSING or CLOSED state.');
return;
}
if (rawUtils.netSocketSend(state.id, bytes, isText) !== true) {
failSocket(this, 'the host did not take the message');
}
}
close(code, reason) {
const state = this._socket;
if (code !== undefined) {
code = Number(code) & 0xffff;
if (code !== 1000 && (code < 3000 || code > 4999)) {
throw domException('InvalidAccessError', 'WebSocket', 'close',
'The close code must be either 1000, or between 3000 and 4999. ' + code + ' is neither.');
}
}
const reasonText = reason === undefined ? '' : String(reason);
if (utf8Encode(reasonText).length > 123) {
throw domException('SyntaxError', 'WebSocket', 'close', 'The close reason must not be greater than 123 UTF-8 bytes.');
}
if (state.readyState === SOCKET_STATES.CLOSING || state.readyState === SOCKET_STATES.CLOSED) return;
if (state.readyState === SOCKET_STATES.CONNECTING) {
failSocket(this, 'WebSocket is closed before the connection is established.');
return;
}
state.readyState = SOCKET_STATES.CLOSING;
rawUtils.netSocketClose(state.id, code === undefined ? 1000 : code, reasonText);
}
}
Object.assign(WebSocket, SOCKET_STATES);
Object.assign(WebSocket.prototype, SOCKET_STATES);
for (const type of ['open', 'message', 'error', 'close']) WebSocket.prototype['on' + type] = null;

function socketOpened(socket, protocol) {
const state = socket._socket;
if (state.readyState !== SOCKET_STATES.CONNECTING) return;
if (state.wanted.length && state.wanted.indexOf(protocol) < 0) {
failSocket(socket, "Error during WebSocket handshake: Sent non-empty 'Sec-WebSocket-Protocol' header but no response was received");
return;
}
state.readyState = SOCKET_STATES.OPEN;
state.protocol = protocol;
dispatchEventOn(socket, new Event('open'));
}

function socketMessage(socket, isText, bytes) {
const state = socket._socket;
if (state.readyState !== SOCKET_STATES.OPEN && state.readyState !== SOCKET_STATES.CLOSING) return;
const data = isText ? utf8Decode(bytes)
: state.binaryType === 'arraybuffer' ? bytes.slice().buffer : new Blob([bytes]);
const origin = state.url.replace(/^(wss?:\/\/[^\/?#]*).*$/, '$1');
dispatchEventOn(socket, new MessageEvent('message', { data: data, origin: origin }));
}

function socketClosed(socket, code, clean, reason) {
const state = socket._socket;
if (state.readyState === SOCKET_STATES.CLOSED) return;
state.readyState = SOCKET_STATES.CLOSED;
if (!clean) {
rawLog("vornix.js: WebSocket connection to '" + state.url + "' failed: " + reason);
dispatchEventOn(socket, new Event('error'));
}
dispatchEventOn(socket, new CloseEvent('close', clean ? { wasClean: true, code: code, reason: reason }
: { wasClean: false, code: 1006, reason: '' }));
}



function failSocket(socket, message) {
const state = socket._socket;
if (state.failed || state.readyState === SOCKET_STATES.CLOSED) return;
state.failed = true;
cancelSocket(state.id);
state.readyState = SOCKET_STATES.CLOSING;
queueTask(function () { socketClosed(socket, 1006, false, message); });
}







class Blob {
constructor(parts, options) {
const chunks = [];
let size = 0;
let asset = null;
if (parts !== undefined && parts !== null) {
if (typeof parts !== 'object' || typeof parts[Symbol.iterator] !== 'function') {
throw new TypeError("Failed to construct 'Blob': The provided value cannot be converted to a sequence.");
}
for (const part of parts) {
let bytes;
if (part instanceof Blob) { bytes = part._bytes; if (asset === null && chunks.length === 0) asset = part._asset; }
else if (part instanceof ArrayBuffer) bytes = new Uint8Array(part.slice(0));
else if (ArrayBuffer.isView(part)) bytes = new Uint8Array(part.buffer.slice(part.byteOffset, part.byteOffset + part.byteLength));
else bytes = utf8Encode(String(part));
chunks.push(bytes);
size += bytes.length;
}
}
const bytes = chunks.length === 1 ? chunks[0] : new Uint8Array(size);
if (chunks.length !== 1) {
let at = 0;
for (const c of chunks) { bytes.set(c, at); at += c.length; }
}
if (chunks.length !== 1) asset = null;
const type = options && options.type !== undefined ? String(options.type) : '';
Object.defineProperty(this, '_bytes', { value: bytes });
Object.defineProperty(this, '_asset', { value: asset, writable: true });
Object.defineProperty(this, '_type', { value: /^[\x20-\x7e]*$/.test(type) ? type.toLowerCase() : '' });
}
get size() { return this._bytes.length; }
get type() { return this._type; }
slice(start, end, type) {
const size = this._bytes.length;
const clamp = function (v, d) { v = v === undefined ? d : Math.trunc(Number(v)) || 0; return v < 0 ? Math.max(size + v, 0) : Math.min(v, size); };
const from = clamp(start, 0), to = clamp(end, size);
return new Blob([this._bytes.subarray(from, Math.max(from, to))], { type: type === undefined ? '' : type });
}
arrayBuffer() { return Promise.resolve(this._bytes.slice().buffer); }
text() { return Promise.resolve(utf8Decode(this._bytes)); }
}

class File extends Blob {
constructor(parts, name, options) {
if (arguments.length < 2) throw new TypeError("Failed to construct 'File': 2 arguments required, but only " + arguments.length + ' present.');
super(parts, options);
Object.defineProperty(this, '_fileName', { value: String(name) });
Object.defineProperty(this, '_lastModified', { value: options && options.lastModified !== undefined ? Number(options.lastModified) : Date.now() });
}
get name() { return this._fileName; }
get lastModified() { return this._lastModified; }
}


function assetBlob(name, bytes, type) {
const blob = new Blob([bytes], { type: type });
blob._asset = name;
return blob;
}

class FileReader extends EventTarget {
constructor() {
super();
this.readyState = 0;
this.result = null;
this.error = null;
Object.defineProperty(this, '_reading', { value: 0, writable: true });
}
_read(blob, method, convert) {
if (!(blob instanceof Blob)) throw new TypeError("Failed to execute '" + method + "' on 'FileReader': parameter 1 is not of type 'Blob'.");
if (this.readyState === 1) throw new Error("InvalidStateError: Failed to execute '" + method + "' on 'FileReader': The object is already busy reading Blobs.");
this.readyState = 1;
this.result = null;
const reader = this;
const reading = ++this._reading;
queueTask(function () {
if (reader._reading !== reading) return;
const total = blob.size;
dispatchEventOn(reader, new ProgressEvent('loadstart', { loaded: 0, total: total, lengthComputable: true }));
reader.result = convert(blob);
reader.readyState = 2;
invokeEach(['progress', 'load', 'loadend'], function (type) {
dispatchEventOn(reader, new ProgressEvent(type, { loaded: total, total: total, lengthComputable: true }));
});
});
}
readAsArrayBuffer(blob) { this._read(blob, 'readAsArrayBuffer', function (b) { return b._bytes.slice().buffer; }); }
readAsText(blob) { this._read(blob, 'readAsText', function (b) { return utf8Decode(b._bytes); }); }
readAsDataURL(blob) { this._read(blob, 'readAsDataURL', function (b) { return 'data:' + (b.type || 'application/octet-stream') + ';base64,' + bytesToBase64(b._bytes); }); }
readAsBinaryString(blob) { this._read(blob, 'readAsBinaryString', function (b) { return bytesToLatin1(b._bytes); }); }
abort() {
if (this.readyState !== 1) return;
this._reading++;
this.readyState = 2;
this.result = null;
const reader = this;
invokeEach(['abort', 'loadend'], function (type) { dispatchEventOn(reader, new ProgressEvent(type, {})); });
}
}
FileReader.EMPTY = 0;
FileReader.LOADING = 1;
FileReader.DONE = 2;
for (const type of ['loadstart', 'progress', 'load', 'abort', 'error', 'loadend']) FileReader.prototype['on' + type] = null;



const objectURLs = new Map();
let objectURLCounter = 0;

function createObjectURL(blob) {
if (!(blob instanceof Blob)) throw new TypeError("Failed to execute 'createObjectURL' on 'URL': Overload resolution failed.");
const url = 'blob:' + PAGE_ORIGIN + '/' + (++objectURLCounter).toString(16).padStart(8, '0') + '-vornix';
objectURLs.set(url, blob);
return url;
}
function revokeObjectURL(url) { objectURLs.delete(String(url)); }




function parseDataURL(url) {
const match = /^data:([^,]*?)(;base64)?,(.*)$/is.exec(String(url));
if (!match) return null;
const type = match[1] ? match[1].split(';')[0].trim().toLowerCase() : 'text/plain';
let bytes;
if (match[2]) {
try { bytes = base64ToBytes(decodeURIComponent(match[3])); } catch (e) { return null; }
} else {
let text;
try { text = decodeURIComponent(match[3]); } catch (e) { text = match[3]; }
bytes = utf8Encode(text);
}
return { type: type, bytes: bytes };
}


function resourceOf(url) {
url = String(url);
if (/^data:/i.test(url)) {
const data = parseDataURL(url);
return data ? { kind: 'bytes', bytes: data.bytes, type: data.type, asset: null } : null;
}
if (/^blob:/i.test(url)) {
const blob = objectURLs.get(url);
return blob ? { kind: 'bytes', bytes: blob._bytes, type: blob.type, asset: blob._asset } : null;
}
const name = assetNameOf(url);
return name === null ? null : { kind: 'asset', asset: name, type: contentTypeOf(name) };
}


function loadBinaryAsset(name) {
if (typeof rawUtils.loadBinaryAsset === 'function') {
const buffer = rawUtils.loadBinaryAsset(name);
if (buffer instanceof ArrayBuffer) return new Uint8Array(buffer);
}

return utf8Encode(loadTextAsset(name));
}



function bytesToLatin1(bytes) {
let out = '';
for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
return out;
}
function bytesToBase64(bytes) { return btoa(bytesToLatin1(bytes)); }
function base64ToBytes(text) {
const binary = atob(text);
const bytes = new Uint8Array(binary.length);
for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
return bytes;
}



const CRC_TABLE = (function () {
const table = new Int32Array(256);
for (let n = 0; n < 256; n++) {
let c = n;
for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
table[n] = c;
}
return table;
})();

function crc32(bytes, start, end) {
let c = -1;
for (let i = start; i < end; i++) c = CRC_TABLE[(c ^ bytes[i]) & 255] ^ (c >>> 8);
return (c ^ -1) >>> 0;
}



function encodePNG(rgba, width, height) {
const raw = new Uint8Array((width * 4 + 1) * height);
for (let y = 0; y < height; y++) raw.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
const blocks = Math.max(1, Math.ceil(raw.length / 65535));
const zlib = new Uint8Array(2 + raw.length + blocks * 5 + 4);
zlib[0] = 0x78; zlib[1] = 0x01;
let at = 2;
for (let b = 0; b < blocks; b++) {
const from = b * 65535, length = Math.min(65535, raw.length - from);
zlib[at++] = b === blocks - 1 ? 1 : 0;
zlib[at++] = length & 255; zlib[at++] = length >> 8;
zlib[at++] = ~length & 255; zlib[at++] = (~length >> 8) & 255;
zlib.set(raw.subarray(from, from + length), at);
at += length;
}
let a = 1, bsum = 0;
for (let i = 0; i < raw.length; i++) { a = (a + raw[i]) % 65521; bsum = (bsum + a) % 65521; }
const adler = (bsum << 16 | a) >>> 0;
zlib[at++] = adler >>> 24; zlib[at++] = adler >>> 16 & 255; zlib[at++] = adler >>> 8 & 255; zlib[at++] = adler & 255;
const header = new Uint8Array(13);
const view = new DataView(header.buffer);
view.setUint32(0, width); view.setUint32(4, height);
header[8] = 8; header[9] = 6;
const chunks = [['IHDR', header], ['IDAT', zlib], ['IEND', new Uint8Array(0)]];
let total = 8;
for (const c of chunks) total += 12 + c[1].length;
const png = new Uint8Array(total);
png.set([137, 80, 78, 71, 13, 10, 26, 10]);
let p = 8;
for (const [type, data] of chunks) {
const dv = new DataView(png.buffer);
dv.setUint32(p, data.length);
for (let i = 0; i < 4; i++) png[p + 4 + i] = type.charCodeAt(i);
png.set(data, p + 8);
dv.setUint32(p + 8 + data.length, crc32(png, p + 4, p + 8 + data.length));
p += 12 + data.length;
}
return png;
}


function inflate(data) {
let pos = 2, bit = 0;
let out = new Uint8Array(Math.max(1024, data.length * 4));
let length = 0;
const need = function (n) {
if (length + n <= out.length) return;
const bigger = new Uint8Array(Math.max(out.length * 2, length + n));
bigger.set(out.subarray(0, length));
out = bigger;
};
const bits = function (n) {
let v = 0;
for (let i = 0; i < n; i++) {
if (pos >= data.length) throw new Error('inflate: data ends early');
v |= ((data[pos] >> bit) & 1) << i;
if (++bit === 8) { bit = 0; pos++; }
}
return v;
};
const table = function (lengths) {
const counts = new Uint16Array(16), offsets = new Uint16Array(16);
for (const l of lengths) counts[l]++;
counts[0] = 0;
for (let i = 1; i < 16; i++) offsets[i] = offsets[i - 1] + counts[i - 1];
const symbols = new Uint16Array(lengths.length);
for (let i = 0; i < lengths.length; i++) if (lengths[i]) symbols[offsets[lengths[i]]++] = i;
return { counts: counts, symbols: symbols };
};
const decode = function (t) {
let code = 0, first = 0, index = 0;
for (let len = 1; len < 16; len++) {
code |= bits(1);
const count = t.counts[len];
if (code - first < count) return t.symbols[index + code - first];
index += count; first += count; first <<= 1; code <<= 1;
}
throw new Error('inflate: bad code');
};
const LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
const LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
const DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
const DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
let fixed = null;
for (;;) {
const last = bits(1), type = bits(2);
if (type === 0) {
if (bit) { bit = 0; pos++; }
const n = data[pos] | data[pos + 1] << 8;
pos += 4;
need(n);
out.set(data.subarray(pos, pos + n), length);
length += n;
pos += n;
} else if (type === 1 || type === 2) {
let lit, dist;
if (type === 1) {
if (!fixed) {
const l = new Uint8Array(288);
l.fill(8, 0, 144); l.fill(9, 144, 256); l.fill(7, 256, 280); l.fill(8, 280, 288);
fixed = [table(l), table(new Uint8Array(30).fill(5))];
}
lit = fixed[0]; dist = fixed[1];
} else {
const hlit = bits(5) + 257, hdist = bits(5) + 1, hclen = bits(4) + 4;
const order = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
const codeLengths = new Uint8Array(19);
for (let i = 0; i < hclen; i++) codeLengths[order[i]] = bits(3);
const lengthTable = table(codeLengths);
const lengths = new Uint8Array(hlit + hdist);
for (let i = 0; i < hlit + hdist;) {
const sym = decode(lengthTable);
if (sym < 16) lengths[i++] = sym;
else if (sym === 16) { const prev = lengths[i - 1]; for (let r = bits(2) + 3; r > 0; r--) lengths[i++] = prev; }
else if (sym === 17) i += bits(3) + 3;
else i += bits(7) + 11;
}
lit = table(lengths.subarray(0, hlit));
dist = table(lengths.subarray(hlit));
}
for (;;) {
const sym = decode(lit);
if (sym < 256) { need(1); out[length++] = sym; continue; }
if (sym === 256) break;
const li = sym - 257;
if (li >= 29) throw new Error('inflate: bad length');
const n = LENGTH_BASE[li] + bits(LENGTH_EXTRA[li]);
const di = decode(dist);
if (di >= 30) throw new Error('inflate: bad distance');
const back = DIST_BASE[di] + bits(DIST_EXTRA[di]);
if (back > length) throw new Error('inflate: distance too far');
need(n);
for (let i = 0; i < n; i++, length++) out[length] = out[length - back];
}
} else {
throw new Error('inflate: bad block type');
}
if (last) break;
}
return out.subarray(0, length);
}




function decodePNG(bytes) {
if (bytes.length < 8 || bytes[0] !== 137 || bytes[1] !== 80 || bytes[2] !== 78 || bytes[3] !== 71) return null;
const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
let width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
let palette = null, transparency = null;
const idat = [];
for (let p = 8; p + 8 <= bytes.length;) {
const size = view.getUint32(p);
const type = String.fromCharCode(bytes[p + 4], bytes[p + 5], bytes[p + 6], bytes[p + 7]);
const data = bytes.subarray(p + 8, p + 8 + size);
if (type === 'IHDR') { width = view.getUint32(p + 8); height = view.getUint32(p + 12); depth = data[8]; colour = data[9]; interlace = data[12]; }
else if (type === 'PLTE') palette = data;
else if (type === 'tRNS') transparency = data;
else if (type === 'IDAT') idat.push(data);
else if (type === 'IEND') break;
p += 12 + size;
}
if (!width || !height || interlace || (depth !== 8 && depth !== 16 && !(colour === 3 || colour === 0))) return null;
let total = 0;
for (const d of idat) total += d.length;
const compressed = new Uint8Array(total);
let at = 0;
for (const d of idat) { compressed.set(d, at); at += d.length; }
let raw;
try { raw = inflate(compressed); } catch (e) { return null; }
const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
if (!channels) return null;
const bitsPerPixel = channels * depth;
const stride = Math.ceil(width * bitsPerPixel / 8);
const bpp = Math.max(1, bitsPerPixel >> 3);
if (raw.length < (stride + 1) * height) return null;
const lines = new Uint8Array(stride * height);
for (let y = 0; y < height; y++) {
const filter = raw[y * (stride + 1)];
const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
const outAt = y * stride;
for (let x = 0; x < stride; x++) {
const a = x >= bpp ? lines[outAt + x - bpp] : 0;
const b = y > 0 ? lines[outAt - stride + x] : 0;
const c = x >= bpp && y > 0 ? lines[outAt - stride + x - bpp] : 0;
let v = line[x];
switch (filter) {
case 1: v += a; break;
case 2: v += b; break;
case 3: v += (a + b) >> 1; break;
case 4: { const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c); v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; break; }
}
lines[outAt + x] = v;
}
}
const rgba = new Uint8Array(width * height * 4);
const sample = function (y, index) {
if (depth === 8) return lines[y * stride + index];
if (depth === 16) return lines[y * stride + index * 2];
const perByte = 8 / depth;
const byte = lines[y * stride + Math.floor(index / perByte)];
return (byte >> (8 - depth * (index % perByte + 1))) & ((1 << depth) - 1);
};
const scale = depth < 8 ? 255 / ((1 << depth) - 1) : 1;
for (let y = 0; y < height; y++) {
for (let x = 0; x < width; x++) {
const o = (y * width + x) * 4;
if (colour === 3) {
const index = sample(y, x);
rgba[o] = palette ? palette[index * 3] : 0; rgba[o + 1] = palette ? palette[index * 3 + 1] : 0; rgba[o + 2] = palette ? palette[index * 3 + 2] : 0;
rgba[o + 3] = transparency && index < transparency.length ? transparency[index] : 255;
} else if (colour === 0 || colour === 4) {
const g = Math.round(sample(y, x * channels) * scale);
rgba[o] = rgba[o + 1] = rgba[o + 2] = g;
rgba[o + 3] = colour === 4 ? sample(y, x * channels + 1) : 255;
} else {
rgba[o] = sample(y, x * channels); rgba[o + 1] = sample(y, x * channels + 1); rgba[o + 2] = sample(y, x * channels + 2);
rgba[o + 3] = colour === 6 ? sample(y, x * channels + 3) : 255;
}
}
}
return { rgba: rgba, width: width, height: height };
}







class Worker extends EventTarget {
constructor(url) {
super();
if (arguments.length < 1) throw new TypeError("Failed to construct 'Worker': 1 argument required, but only 0 present.");
const found = fetchResource(String(url));
if (found === null || found.status !== 200) throw new Error("SecurityError: Failed to construct 'Worker': Script at '" + url + "' cannot be accessed.");
const worker = this;
const scope = new EventTarget();
Object.defineProperty(this, '_worker', { value: { scope: scope, closed: false } });
scope.onmessage = null;
scope.self = scope;
scope.postMessage = function (data) {
if (worker._worker.closed) return;
queueTask(function () {
dispatchEventOn(worker, new MessageEvent('message', { data: data }));
});
};
scope.close = function () { worker._worker.closed = true; };
scope.importScripts = function () {
for (const name of arguments) {
const script = fetchResource(String(name));
if (script) runWorkerScript(scope, utf8Decode(script.bytes));
}
};
this.onmessage = null;
this.onerror = null;
const source = utf8Decode(found.bytes);
queueTask(function () { if (!worker._worker.closed) runWorkerScript(scope, source); });
}
postMessage(data) {
const state = this._worker;
queueTask(function () {
if (state.closed) return;
dispatchEventOn(state.scope, new MessageEvent('message', { data: data }));
});
}
terminate() { this._worker.closed = true; }
}

function runWorkerScript(scope, source) {


const run = new Function('__workerScope', 'with (__workerScope) {\n' + source + '\n}');
run.call(scope, scope);
}
({ utf8EncodeInScript: utf8EncodeInScript, utf8Encode: utf8Encode, sequenceOf: sequenceOf,
  firstIllFormed: firstIllFormed, unfinishedTail: unfinishedTail, utf8DecodeInScript: utf8DecodeInScript,
  utf8Decode: utf8Decode, TextEncoder: TextEncoder, decoderStates: decoderStates, TextDecoder: TextDecoder,
  BASE64: BASE64, btoa: btoa, atob: atob, URLSearchParams: URLSearchParams, URL: URL,
  domException: domException, AbortSignal: AbortSignal, ABORT_SIGNAL_KEY: ABORT_SIGNAL_KEY,
  abortSignal: abortSignal, onAbort: onAbort, AbortController: AbortController, FormData: FormData,
  formEntry: formEntry, multipartBody: multipartBody, NET_EVENT: NET_EVENT,
  NET_FAILURE_NAMES: NET_FAILURE_NAMES, MOST_RESPONSE_BYTES: MOST_RESPONSE_BYTES,
  NETWORK_IDLE_TIMEOUT_MS: NETWORK_IDLE_TIMEOUT_MS, MOST_REQUESTS_PER_HOST: MOST_REQUESTS_PER_HOST,
  MOST_REQUESTS: MOST_REQUESTS, MOST_SOCKETS: MOST_SOCKETS, netIdCounter: netIdCounter,
  netHandlers: netHandlers, queuedRequests: queuedRequests, requestsPerHost: requestsPerHost,
  requestsInFlight: requestsInFlight, hostHasNoNetworkSaid: hostHasNoNetworkSaid, nextNetId: nextNetId,
  hostHasNetwork: hostHasNetwork, sayNoNetwork: sayNoNetwork, isNetworkURL: isNetworkURL,
  networkURLOf: networkURLOf, startRequest: startRequest, sendRequest: sendRequest, failLater: failLater,
  releaseRequest: releaseRequest, cancelRequest: cancelRequest, socketsOpen: socketsOpen,
  openSocket: openSocket, forgetSocket: forgetSocket, cancelSocket: cancelSocket,
  decodeNetworkEvents: decodeNetworkEvents, deliverNetworkEvents: deliverNetworkEvents,
  deliverNetworkEvent: deliverNetworkEvent, parseResponseHead: parseResponseHead, ByteSink: ByteSink,
  STATUS_TEXTS: STATUS_TEXTS, forbiddenRequestHeader: forbiddenRequestHeader, HTTP_TOKEN: HTTP_TOKEN,
  normalizedMethod: normalizedMethod, requestBodyOf: requestBodyOf, requestHeaderText: requestHeaderText,
  sayNetworkFailure: sayNetworkFailure, streamKey: streamKey, streamTypeError: streamTypeError,
  settleReads: settleReads, errorStream: errorStream, closeStream: closeStream, pullIfNeeded: pullIfNeeded,
  ReadableStreamDefaultController: ReadableStreamDefaultController, ReadableStream: ReadableStream,
  cancelStream: cancelStream, ReadableStreamDefaultReader: ReadableStreamDefaultReader,
  streamIterator: streamIterator, bodyStream: bodyStream, streamDisturbed: streamDisturbed,
  readAllBytes: readAllBytes, headerName: headerName, headerValue: headerValue, Headers: Headers,
  contentTypeOf: contentTypeOf, wasmBytesOf: wasmBytesOf, compileStreaming: compileStreaming,
  instantiateStreaming: instantiateStreaming, bodyOf: bodyOf, BodyMethods: BodyMethods,
  withBodyMethods: withBodyMethods, Request: Request, requestURLOf: requestURLOf, Response: Response,
  fetchResource: fetchResource, outgoingHeaders: outgoingHeaders, responseHeadersOf: responseHeadersOf,
  isRedirectStatus: isRedirectStatus, fetch: fetch, fetchFromNetwork: fetchFromNetwork,
  sendBeacon: sendBeacon, XHR_STATES: XHR_STATES, XHR_RESPONSE_TYPES: XHR_RESPONSE_TYPES, xhrError: xhrError,
  XMLHttpRequestEventTarget: XMLHttpRequestEventTarget, XMLHttpRequestUpload: XMLHttpRequestUpload,
  XMLHttpRequest: XMLHttpRequest, freshXhrState: freshXhrState, uploadWatched: uploadWatched,
  fireXhrProgress: fireXhrProgress, stopXhrTransfer: stopXhrTransfer, armXhrTimeout: armXhrTimeout,
  endXhrWithError: endXhrWithError, xhrHandler: xhrHandler, xhrHeadersReceived: xhrHeadersReceived,
  xhrDone: xhrDone, readXhrAsset: readXhrAsset, xhrText: xhrText, xhrResponseOf: xhrResponseOf,
  CloseEvent: CloseEvent, SOCKET_STATES: SOCKET_STATES, socketURLOf: socketURLOf,
  socketProtocolsOf: socketProtocolsOf, WebSocket: WebSocket, socketOpened: socketOpened,
  socketMessage: socketMessage, socketClosed: socketClosed, failSocket: failSocket, Blob: Blob, File: File,
  assetBlob: assetBlob, FileReader: FileReader, objectURLs: objectURLs, objectURLCounter: objectURLCounter,
  createObjectURL: createObjectURL, revokeObjectURL: revokeObjectURL, parseDataURL: parseDataURL,
  resourceOf: resourceOf, loadBinaryAsset: loadBinaryAsset, bytesToLatin1: bytesToLatin1,
  bytesToBase64: bytesToBase64, base64ToBytes: base64ToBytes, CRC_TABLE: CRC_TABLE, crc32: crc32,
  encodePNG: encodePNG, inflate: inflate, decodePNG: decodePNG, Worker: Worker,
  runWorkerScript: runWorkerScript, });
//# sourceURL=vornix-web.js
*/};
DEFERRED_INSIDE.web = 'page';

// The deferred group 'canvas' (webgl/constants.js, webgl/objects.js, webgl/glsl.js, webgl/pixels.js, webgl/extensions.js, webgl/context.js, webgl/limits.js, webgl/state.js, webgl/buffers.js, webgl/drawing.js, webgl/extensions/angle_instanced_arrays.js, webgl/textures.js, webgl/framebuffers.js, webgl/programs.js, webgl/uniforms.js, webgl/extensions/probe.js, webgl/canvases.js): compiled on first use by
// deferred('canvas').
DEFERRED_TEXT.canvas = function () {/*




const WEBGL_CONSTANTS = (function () {
const table = {};
const text =
'DEPTH_BUFFER_BIT 100 STENCIL_BUFFER_BIT 400 COLOR_BUFFER_BIT 4000 POINTS 0 LINES 1 LINE_LOOP 2 LINE_STRIP 3 ' +
'TRIANGLES 4 TRIANGLE_STRIP 5 TRIANGLE_FAN 6 ZERO 0 ONE 1 SRC_COLOR 300 ONE_MINUS_SRC_COLOR 301 SRC_ALPHA 302 ' +
'ONE_MINUS_SRC_ALPHA 303 DST_ALPHA 304 ONE_MINUS_DST_ALPHA 305 DST_COLOR 306 ONE_MINUS_DST_COLOR 307 ' +
'SRC_ALPHA_SATURATE 308 FUNC_ADD 8006 BLEND_EQUATION 8009 BLEND_EQUATION_RGB 8009 BLEND_EQUATION_ALPHA 883D ' +
'FUNC_SUBTRACT 800A FUNC_REVERSE_SUBTRACT 800B BLEND_DST_RGB 80C8 BLEND_SRC_RGB 80C9 BLEND_DST_ALPHA 80CA ' +
'BLEND_SRC_ALPHA 80CB CONSTANT_COLOR 8001 ONE_MINUS_CONSTANT_COLOR 8002 CONSTANT_ALPHA 8003 ' +
'ONE_MINUS_CONSTANT_ALPHA 8004 BLEND_COLOR 8005 ARRAY_BUFFER 8892 ELEMENT_ARRAY_BUFFER 8893 ' +
'ARRAY_BUFFER_BINDING 8894 ELEMENT_ARRAY_BUFFER_BINDING 8895 STREAM_DRAW 88E0 STATIC_DRAW 88E4 DYNAMIC_DRAW 88E8 ' +
'BUFFER_SIZE 8764 BUFFER_USAGE 8765 CURRENT_VERTEX_ATTRIB 8626 FRONT 404 BACK 405 FRONT_AND_BACK 408 ' +
'CULL_FACE B44 BLEND BE2 DITHER BD0 STENCIL_TEST B90 DEPTH_TEST B71 SCISSOR_TEST C11 POLYGON_OFFSET_FILL 8037 ' +
'SAMPLE_ALPHA_TO_COVERAGE 809E SAMPLE_COVERAGE 80A0 NO_ERROR 0 INVALID_ENUM 500 INVALID_VALUE 501 ' +
'INVALID_OPERATION 502 OUT_OF_MEMORY 505 CW 900 CCW 901 LINE_WIDTH B21 ALIASED_POINT_SIZE_RANGE 846D ' +
'ALIASED_LINE_WIDTH_RANGE 846E CULL_FACE_MODE B45 FRONT_FACE B46 DEPTH_RANGE B70 DEPTH_WRITEMASK B72 ' +
'DEPTH_CLEAR_VALUE B73 DEPTH_FUNC B74 STENCIL_CLEAR_VALUE B91 STENCIL_FUNC B92 STENCIL_FAIL B94 ' +
'STENCIL_PASS_DEPTH_FAIL B95 STENCIL_PASS_DEPTH_PASS B96 STENCIL_REF B97 STENCIL_VALUE_MASK B93 ' +
'STENCIL_WRITEMASK B98 STENCIL_BACK_FUNC 8800 STENCIL_BACK_FAIL 8801 STENCIL_BACK_PASS_DEPTH_FAIL 8802 ' +
'STENCIL_BACK_PASS_DEPTH_PASS 8803 STENCIL_BACK_REF 8CA3 STENCIL_BACK_VALUE_MASK 8CA4 STENCIL_BACK_WRITEMASK 8CA5 ' +
'VIEWPORT BA2 SCISSOR_BOX C10 COLOR_CLEAR_VALUE C22 COLOR_WRITEMASK C23 UNPACK_ALIGNMENT CF5 PACK_ALIGNMENT D05 ' +
'MAX_TEXTURE_SIZE D33 MAX_VIEWPORT_DIMS D3A SUBPIXEL_BITS D50 RED_BITS D52 GREEN_BITS D53 BLUE_BITS D54 ' +
'ALPHA_BITS D55 DEPTH_BITS D56 STENCIL_BITS D57 POLYGON_OFFSET_UNITS 2A00 POLYGON_OFFSET_FACTOR 8038 ' +
'TEXTURE_BINDING_2D 8069 SAMPLE_BUFFERS 80A8 SAMPLES 80A9 SAMPLE_COVERAGE_VALUE 80AA SAMPLE_COVERAGE_INVERT 80AB ' +
'COMPRESSED_TEXTURE_FORMATS 86A3 DONT_CARE 1100 FASTEST 1101 NICEST 1102 GENERATE_MIPMAP_HINT 8192 BYTE 1400 ' +
'UNSIGNED_BYTE 1401 SHORT 1402 UNSIGNED_SHORT 1403 INT 1404 UNSIGNED_INT 1405 FLOAT 1406 DEPTH_COMPONENT 1902 ' +
'ALPHA 1906 RGB 1907 RGBA 1908 LUMINANCE 1909 LUMINANCE_ALPHA 190A UNSIGNED_SHORT_4_4_4_4 8033 ' +
'UNSIGNED_SHORT_5_5_5_1 8034 UNSIGNED_SHORT_5_6_5 8363 FRAGMENT_SHADER 8B30 VERTEX_SHADER 8B31 ' +
'MAX_VERTEX_ATTRIBS 8869 MAX_VERTEX_UNIFORM_VECTORS 8DFB MAX_VARYING_VECTORS 8DFC ' +
'MAX_COMBINED_TEXTURE_IMAGE_UNITS 8B4D MAX_VERTEX_TEXTURE_IMAGE_UNITS 8B4C MAX_TEXTURE_IMAGE_UNITS 8872 ' +
'MAX_FRAGMENT_UNIFORM_VECTORS 8DFD SHADER_TYPE 8B4F DELETE_STATUS 8B80 LINK_STATUS 8B82 VALIDATE_STATUS 8B83 ' +
'ATTACHED_SHADERS 8B85 ACTIVE_UNIFORMS 8B86 ACTIVE_ATTRIBUTES 8B89 SHADING_LANGUAGE_VERSION 8B8C ' +
'CURRENT_PROGRAM 8B8D NEVER 200 LESS 201 EQUAL 202 LEQUAL 203 GREATER 204 NOTEQUAL 205 GEQUAL 206 ALWAYS 207 ' +
'KEEP 1E00 REPLACE 1E01 INCR 1E02 DECR 1E03 INVERT 150A INCR_WRAP 8507 DECR_WRAP 8508 VENDOR 1F00 RENDERER 1F01 ' +
'VERSION 1F02 NEAREST 2600 LINEAR 2601 NEAREST_MIPMAP_NEAREST 2700 LINEAR_MIPMAP_NEAREST 2701 ' +
'NEAREST_MIPMAP_LINEAR 2702 LINEAR_MIPMAP_LINEAR 2703 TEXTURE_MAG_FILTER 2800 TEXTURE_MIN_FILTER 2801 ' +
'TEXTURE_WRAP_S 2802 TEXTURE_WRAP_T 2803 TEXTURE_2D DE1 TEXTURE 1702 TEXTURE_CUBE_MAP 8513 ' +
'TEXTURE_BINDING_CUBE_MAP 8514 TEXTURE_CUBE_MAP_POSITIVE_X 8515 TEXTURE_CUBE_MAP_NEGATIVE_X 8516 ' +
'TEXTURE_CUBE_MAP_POSITIVE_Y 8517 TEXTURE_CUBE_MAP_NEGATIVE_Y 8518 TEXTURE_CUBE_MAP_POSITIVE_Z 8519 ' +
'TEXTURE_CUBE_MAP_NEGATIVE_Z 851A MAX_CUBE_MAP_TEXTURE_SIZE 851C ACTIVE_TEXTURE 84E0 REPEAT 2901 ' +
'CLAMP_TO_EDGE 812F MIRRORED_REPEAT 8370 FLOAT_VEC2 8B50 FLOAT_VEC3 8B51 FLOAT_VEC4 8B52 INT_VEC2 8B53 ' +
'INT_VEC3 8B54 INT_VEC4 8B55 BOOL 8B56 BOOL_VEC2 8B57 BOOL_VEC3 8B58 BOOL_VEC4 8B59 FLOAT_MAT2 8B5A ' +
'FLOAT_MAT3 8B5B FLOAT_MAT4 8B5C SAMPLER_2D 8B5E SAMPLER_CUBE 8B60 VERTEX_ATTRIB_ARRAY_ENABLED 8622 ' +
'VERTEX_ATTRIB_ARRAY_SIZE 8623 VERTEX_ATTRIB_ARRAY_STRIDE 8624 VERTEX_ATTRIB_ARRAY_TYPE 8625 ' +
'VERTEX_ATTRIB_ARRAY_NORMALIZED 886A VERTEX_ATTRIB_ARRAY_POINTER 8645 VERTEX_ATTRIB_ARRAY_BUFFER_BINDING 889F ' +
'IMPLEMENTATION_COLOR_READ_TYPE 8B9A IMPLEMENTATION_COLOR_READ_FORMAT 8B9B COMPILE_STATUS 8B81 LOW_FLOAT 8DF0 ' +
'MEDIUM_FLOAT 8DF1 HIGH_FLOAT 8DF2 LOW_INT 8DF3 MEDIUM_INT 8DF4 HIGH_INT 8DF5 FRAMEBUFFER 8D40 RENDERBUFFER 8D41 ' +
'RGBA4 8056 RGB5_A1 8057 RGB565 8D62 DEPTH_COMPONENT16 81A5 STENCIL_INDEX8 8D48 RGB8 8051 RGBA8 8058 ' +
'DEPTH_STENCIL 84F9 RENDERBUFFER_WIDTH 8D42 RENDERBUFFER_HEIGHT 8D43 RENDERBUFFER_INTERNAL_FORMAT 8D44 ' +
'RENDERBUFFER_RED_SIZE 8D50 RENDERBUFFER_GREEN_SIZE 8D51 RENDERBUFFER_BLUE_SIZE 8D52 RENDERBUFFER_ALPHA_SIZE 8D53 ' +
'RENDERBUFFER_DEPTH_SIZE 8D54 RENDERBUFFER_STENCIL_SIZE 8D55 FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE 8CD0 ' +
'FRAMEBUFFER_ATTACHMENT_OBJECT_NAME 8CD1 FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL 8CD2 ' +
'FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE 8CD3 COLOR_ATTACHMENT0 8CE0 DEPTH_ATTACHMENT 8D00 ' +
'STENCIL_ATTACHMENT 8D20 DEPTH_STENCIL_ATTACHMENT 821A NONE 0 FRAMEBUFFER_COMPLETE 8CD5 ' +
'FRAMEBUFFER_INCOMPLETE_ATTACHMENT 8CD6 FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT 8CD7 ' +
'FRAMEBUFFER_INCOMPLETE_DIMENSIONS 8CD9 FRAMEBUFFER_UNSUPPORTED 8CDD FRAMEBUFFER_BINDING 8CA6 ' +
'RENDERBUFFER_BINDING 8CA7 MAX_RENDERBUFFER_SIZE 84E8 INVALID_FRAMEBUFFER_OPERATION 506 ' +
'UNPACK_FLIP_Y_WEBGL 9240 UNPACK_PREMULTIPLY_ALPHA_WEBGL 9241 CONTEXT_LOST_WEBGL 9242 ' +
'UNPACK_COLORSPACE_CONVERSION_WEBGL 9243 BROWSER_DEFAULT_WEBGL 9244';
const words = text.split(' ');
for (let i = 0; i < words.length; i += 2) table[words[i]] = parseInt(words[i + 1], 16);
for (let i = 0; i < 32; i++) table['TEXTURE' + i] = 0x84c0 + i;
return table;
})();

const GL = WEBGL_CONSTANTS;


const EXT = {
HALF_FLOAT_OES: 0x8d61,
FRAGMENT_SHADER_DERIVATIVE_HINT_OES: 0x8b8b,
MIN_EXT: 0x8007,
MAX_EXT: 0x8008,
TEXTURE_MAX_ANISOTROPY_EXT: 0x84fe,
MAX_TEXTURE_MAX_ANISOTROPY_EXT: 0x84ff,
UNSIGNED_INT_24_8_WEBGL: 0x84fa,
DEPTH24_STENCIL8_OES: 0x88f0,
SRGB_EXT: 0x8c40,
SRGB_ALPHA_EXT: 0x8c42,
SRGB8_ALPHA8_EXT: 0x8c43,
FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT: 0x8210,
VERTEX_ARRAY_BINDING_OES: 0x85b5,
VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: 0x88fe,
UNMASKED_VENDOR_WEBGL: 0x9245,
UNMASKED_RENDERER_WEBGL: 0x9246,
};







function hideOwnState(object) {
for (const key of Object.keys(object)) Object.defineProperty(object, key, { enumerable: false });
}

class WebGLObject {
constructor(token, context, name) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
this._context = context;
this._name = name;
this._deleted = false;
}
}

class WebGLBuffer extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._target = 0;
this._size = 0;
this._usage = GL.STATIC_DRAW;
this._shadow = null;       // element array data, kept for index range checks
this._version = 0;
this._maxIndexCache = null;
this._released = false;    // deleted, and no vertex array holds it any more
hideOwnState(this);
}
}

class WebGLTexture extends WebGLObject {
constructor(token, context) {
super(token, context, 0);  // named at its first binding, when its target is known
this._target = 0;
this._minFilter = GL.NEAREST_MIPMAP_LINEAR;
this._magFilter = GL.LINEAR;
this._wrapS = GL.REPEAT;
this._wrapT = GL.REPEAT;
this._anisotropy = 1;
this._levels = new Map();  // image target \u2192 [ {width, height, format, type} per level ]
hideOwnState(this);
}
}

class WebGLRenderbuffer extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._bound = false;
this._width = 0;
this._height = 0;
this._format = GL.RGBA4;
this._glFormat = GL.RGBA4;
hideOwnState(this);
}
}

class WebGLFramebuffer extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._bound = false;
this._attachments = new Map();  // attachment point \u2192 {object, textarget, level}
hideOwnState(this);
}
}

class WebGLShader extends WebGLObject {
constructor(token, context, name, type) {
super(token, context, name);
this._type = type;
this._source = '';
this._compiledSource = null;
hideOwnState(this);
}
}

class WebGLProgram extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._shaders = [];
this._bindings = new Map();    // bindAttribLocation requests, applied at the next link
this._linkCount = 0;
this._linked = null;           // what the last successful link made active
this._linkLog = null;          // the context's own reason when it failed a link GL made
hideOwnState(this);
}
}


function newAttrib() {
return { enabled: false, buffer: null, size: 4, type: GL.FLOAT, normalized: false, stride: 0, offset: 0, divisor: 0, integer: false };
}


function initVertexArray(vertexArray, attribCount) {
vertexArray._bound = false;
vertexArray._attribs = [];
for (let i = 0; i < attribCount; i++) vertexArray._attribs.push(newAttrib());
vertexArray._elementArrayBuffer = null;
hideOwnState(vertexArray);
}

class WebGLVertexArrayObjectOES extends WebGLObject {
constructor(token, context, attribCount) {
super(token, context, 0);
initVertexArray(this, attribCount);
}
}

class WebGLUniformLocation {
constructor(token, program, location, uniform, element) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
this._program = program;
this._linkCount = program._linkCount;
this._location = location;
this._uniform = uniform;       // the active uniform it belongs to, or null when unknown
this._element = element;       // index within an array uniform
hideOwnState(this);
}
}


class WebGLActiveInfo {
constructor(token, name, type, size) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_info', { value: [name, type, size] });
}
get name() { return this._info[0]; }
get type() { return this._info[1]; }
get size() { return this._info[2]; }
}

class WebGLShaderPrecisionFormat {
constructor(token, rangeMin, rangeMax, precision) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_format', { value: [rangeMin, rangeMax, precision] });
}
get rangeMin() { return this._format[0]; }
get rangeMax() { return this._format[1]; }
get precision() { return this._format[2]; }
}











const GLSL_TYPES = {
float: GL.FLOAT, vec2: GL.FLOAT_VEC2, vec3: GL.FLOAT_VEC3, vec4: GL.FLOAT_VEC4,
int: GL.INT, ivec2: GL.INT_VEC2, ivec3: GL.INT_VEC3, ivec4: GL.INT_VEC4,
bool: GL.BOOL, bvec2: GL.BOOL_VEC2, bvec3: GL.BOOL_VEC3, bvec4: GL.BOOL_VEC4,
mat2: GL.FLOAT_MAT2, mat3: GL.FLOAT_MAT3, mat4: GL.FLOAT_MAT4,
sampler2D: GL.SAMPLER_2D, samplerCube: GL.SAMPLER_CUBE,
};



const TYPE_INFO = (function () {
const info = {};
const add = function (type, kind, components, slots) { info[type] = { kind: kind, components: components, slots: slots }; };
add(GL.FLOAT, 'f', 1, 1); add(GL.FLOAT_VEC2, 'f', 2, 1); add(GL.FLOAT_VEC3, 'f', 3, 1); add(GL.FLOAT_VEC4, 'f', 4, 1);
add(GL.INT, 'i', 1, 1); add(GL.INT_VEC2, 'i', 2, 1); add(GL.INT_VEC3, 'i', 3, 1); add(GL.INT_VEC4, 'i', 4, 1);
add(GL.BOOL, 'b', 1, 1); add(GL.BOOL_VEC2, 'b', 2, 1); add(GL.BOOL_VEC3, 'b', 3, 1); add(GL.BOOL_VEC4, 'b', 4, 1);
add(GL.FLOAT_MAT2, 'm', 4, 2); add(GL.FLOAT_MAT3, 'm', 9, 3); add(GL.FLOAT_MAT4, 'm', 16, 4);
add(GL.SAMPLER_2D, 's', 1, 1); add(GL.SAMPLER_CUBE, 's', 1, 1);
return info;
})();

const GLSL_TOKEN = /([A-Za-z_]\w*)|(0[xX][0-9a-fA-F]+[uU]?|\d+\.?\d*(?:[eE][+-]?\d+)?[a-zA-Z]?|\.\d+(?:[eE][+-]?\d+)?[a-zA-Z]?)|(##|#|&&|\|\||\^\^|<<|>>|[<>=!+\-*\/%&|^]=|\+\+|--|[{}()\[\];,=.+\-*\/%<>!~^&|?:])|(\S)/g;

function glslTokens(text) {
const tokens = [];
GLSL_TOKEN.lastIndex = 0;
let match;
while ((match = GLSL_TOKEN.exec(text)) !== null) tokens.push(match[0]);
return tokens;
}

function stripGlslComments(source) {
let out = '';
let i = 0;
const n = source.length;
while (i < n) {
const c = source[i];
if (c === '/' && source[i + 1] === '/') {
while (i < n && source[i] !== '\n') i++;
out += ' ';
} else if (c === '/' && source[i + 1] === '*') {
i += 2;
out += ' ';
while (i < n && !(source[i] === '*' && source[i + 1] === '/')) { if (source[i] === '\n') out += '\n'; i++; }
i += 2;
} else {
out += c;
i++;
}
}
return out.replace(/\\\r?\n/g, '');
}






function zeroValueOf(type) {
switch (type) {
case 'float': return '0.0';
case 'int': return '0';
case 'bool': return 'false';
case 'uint': return '0u';
}
const vector = /^([ibu]?)vec[234]$/.exec(type);
if (vector) return type + '(' + { '': '0.0', i: '0', b: 'false', u: '0u' }[vector[1]] + ')';
return type + '(0.0)';
}

function zeroInitializeVariables(source) {
const blocks = [];   // 'struct' or 'block' for every open brace
let pendingStruct = false;
const declaration = /^(\s*)((?:(?:highp|mediump|lowp)\s+)?)(float|int|uint|bool|[ibu]?vec[234]|mat[234](?:x[234])?)\s+([A-Za-z_]\w*(?:\s*,\s*[A-Za-z_]\w*)*)\s*$/;

const interfaceBlock = /\b(struct|(?:uniform|in|out|buffer)\s+[A-Za-z_]\w*\s*$)/;
const statement = function (text) {
if (blocks[blocks.length - 1] === 'struct') return text;
return text.replace(declaration, function (all, space, precision, type, names) {
const zero = zeroValueOf(type);
return space + precision + type + ' ' + names.split(',').map(function (n) { return n.trim() + ' = ' + zero; }).join(', ');
});
};
return stripGlslComments(source).split('\n').map(function (line) {
if (/^\s*#/.test(line)) return line;
let out = '', segment = '';
for (const c of line) {
if (c === ';') { out += statement(segment) + ';'; segment = ''; }
else if (c === '{') { blocks.push(pendingStruct || interfaceBlock.test(segment) ? 'struct' : 'block'); pendingStruct = false; out += segment + c; segment = ''; }
else if (c === '}') { blocks.pop(); out += segment + c; segment = ''; }
else segment += c;
}
if (interfaceBlock.test(segment)) pendingStruct = true;
return out + segment;
}).join('\n');
}

function isIdentifier(token) { return /^[A-Za-z_]\w*$/.test(token); }



function expandMacros(tokens, macros, disabled) {
const out = [];
for (let i = 0; i < tokens.length; i++) {
const token = tokens[i];
const macro = isIdentifier(token) && !disabled.has(token) ? macros.get(token) : undefined;
if (!macro) { out.push(token); continue; }
if (macro.params === null) {
disabled.add(token);
for (const t of expandMacros(macro.body, macros, disabled)) out.push(t);
disabled.delete(token);
continue;
}
if (tokens[i + 1] !== '(') { out.push(token); continue; }
const args = [];
let depth = 0;
let current = [];
let j = i + 2;
for (; j < tokens.length; j++) {
const t = tokens[j];
if (t === '(') depth++;
if (t === ')') {
if (depth === 0) break;
depth--;
}
if (t === ',' && depth === 0) { args.push(current); current = []; continue; }
current.push(t);
}
if (j >= tokens.length) { out.push(token); continue; }
if (current.length || args.length) args.push(current);
const expandedArgs = args.map(function (a) { return expandMacros(a, macros, disabled); });
const body = [];
for (let k = 0; k < macro.body.length; k++) {
const t = macro.body[k];
const p = macro.params.indexOf(t);
if (p >= 0) { for (const a of expandedArgs[p] || []) body.push(a); }
else if (t !== '##') body.push(t);
}
disabled.add(token);
for (const t of expandMacros(body, macros, disabled)) out.push(t);
disabled.delete(token);
i = j;
}
return out;
}


function evaluateIntegerExpression(tokens, lookup) {
let pos = 0;
const peek = function () { return tokens[pos]; };
const next = function () { return tokens[pos++]; };
const BINARY = {
'||': 1, '&&': 2, '|': 3, '^': 4, '&': 5, '==': 6, '!=': 6, '<': 7, '>': 7, '<=': 7, '>=': 7,
'<<': 8, '>>': 8, '+': 9, '-': 9, '*': 10, '/': 10, '%': 10,
};
function primary() {
const t = next();
if (t === undefined) throw new SyntaxError('unexpected end of expression');
if (t === '(') { const v = ternary(); if (next() !== ')') throw new SyntaxError('missing )'); return v; }
if (t === '-') return -primary() | 0;
if (t === '+') return primary();
if (t === '!') return primary() ? 0 : 1;
if (t === '~') return ~primary();
if (/^0[xX]/.test(t)) return parseInt(t, 16) | 0;
if (/^\d/.test(t)) return (/^0\d/.test(t) ? parseInt(t, 8) : parseInt(t, 10)) | 0;
if (isIdentifier(t)) {
if (t === 'true') return 1;
if (t === 'false') return 0;
const v = lookup ? lookup(t) : undefined;
return v === undefined ? 0 : v | 0;
}
throw new SyntaxError('unexpected ' + t);
}
function binary(minimum) {
let left = primary();
for (;;) {
const op = peek();
const precedence = BINARY[op];
if (precedence === undefined || precedence < minimum) return left;
next();
const right = binary(precedence + 1);
switch (op) {
case '||': left = left || right ? 1 : 0; break;
case '&&': left = left && right ? 1 : 0; break;
case '|': left |= right; break;
case '^': left ^= right; break;
case '&': left &= right; break;
case '==': left = left === right ? 1 : 0; break;
case '!=': left = left !== right ? 1 : 0; break;
case '<': left = left < right ? 1 : 0; break;
case '>': left = left > right ? 1 : 0; break;
case '<=': left = left <= right ? 1 : 0; break;
case '>=': left = left >= right ? 1 : 0; break;
case '<<': left <<= right; break;
case '>>': left >>= right; break;
case '+': left = left + right | 0; break;
case '-': left = left - right | 0; break;
case '*': left = Math.imul(left, right); break;
case '/': left = right ? left / right | 0 : 0; break;
case '%': left = right ? left % right | 0 : 0; break;
}
}
}
function ternary() {
const condition = binary(1);
if (peek() !== '?') return condition;
next();
const a = ternary();
if (next() !== ':') throw new SyntaxError('missing :');
const b = ternary();
return condition ? a : b;
}
const value = ternary();
if (pos !== tokens.length) throw new SyntaxError('unexpected ' + tokens[pos]);
return value;
}



function preprocessGlsl(source, predefined) {
const macros = new Map();
macros.set('GL_ES', { params: null, body: ['1'] });
macros.set('__VERSION__', { params: null, body: ['100'] });
for (const name of Object.keys(predefined || {})) macros.set(name, { params: null, body: glslTokens(String(predefined[name])) });
const lines = stripGlslComments(String(source)).split('\n');
const stack = [];   // {active, taken, parentActive}
let active = true;
const out = [];
for (let number = 0; number < lines.length; number++) {
const line = lines[number];
const directive = /^\s*#\s*(\w*)(.*)$/.exec(line);
if (!directive) {
if (active) {
const tokens = glslTokens(line);
out.push(tokens.length && macros.size ? expandMacros(tokens, macros, new Set()).join(' ') : tokens.join(' '));
} else {
out.push('');
}
continue;
}
out.push('');
const name = directive[1];
const rest = directive[2];
const condition = function () {
const tokens = glslTokens(rest);
const replaced = [];
for (let i = 0; i < tokens.length; i++) {
if (tokens[i] === 'defined') {
let id = tokens[i + 1];
if (id === '(') { id = tokens[i + 2]; i += 3; } else { i += 1; }
replaced.push(macros.has(id) ? '1' : '0');
} else {
replaced.push(tokens[i]);
}
}
try {
return evaluateIntegerExpression(expandMacros(replaced, macros, new Set()), null) !== 0;
} catch (e) {
return false;
}
};
switch (name) {
case 'ifdef':
case 'ifndef':
case 'if': {
let value = false;
if (active) {
const id = rest.trim().split(/\s+/)[0];
value = name === 'ifdef' ? macros.has(id) : name === 'ifndef' ? !macros.has(id) : condition();
}
stack.push({ parentActive: active, taken: value });
active = active && value;
break;
}
case 'elif': {
const top = stack[stack.length - 1];
if (!top) break;
if (top.parentActive && !top.taken && condition()) { top.taken = true; active = true; }
else active = false;
break;
}
case 'else': {
const top = stack[stack.length - 1];
if (!top) break;
active = top.parentActive && !top.taken;
top.taken = true;
break;
}
case 'endif': {
const top = stack.pop();
if (top) active = top.parentActive;
break;
}
case 'define': {
if (!active) break;
const m = /^\s+([A-Za-z_]\w*)(\(([^)]*)\))?(.*)$/.exec(rest);
if (!m) break;
const params = m[2] ? m[3].split(',').map(function (p) { return p.trim(); }).filter(Boolean) : null;
macros.set(m[1], { params: params, body: glslTokens(m[4]) });
break;
}
case 'undef':
if (active) macros.delete(rest.trim());
break;
default:

break;
}
}
return out.join('\n');
}



function parseGlslDeclarations(text) {
const tokens = glslTokens(text);
const structs = new Map();
const constants = new Map();
const uniforms = [];
const attributes = [];
const QUALIFIERS = { invariant: 1, const: 1, uniform: 1, attribute: 1, varying: 1, highp: 1, mediump: 1, lowp: 1 };

function evaluateSize(expression) {
if (!expression.length) return 0;
try {
return evaluateIntegerExpression(expression, function (name) { return constants.get(name); });
} catch (e) {
return 0;
}
}



function readStatement(list, start) {
const statement = [];
let i = start;
while (i < list.length) {
const t = list[i];
if (t === ';') return [statement, i + 1, false];
if (t === '{') {
const isStruct = statement.indexOf('struct') >= 0 && statement.indexOf('(') < 0;
let depth = 1;
const body = [];
i++;
while (i < list.length && depth > 0) {
if (list[i] === '{') depth++;
else if (list[i] === '}') { depth--; if (depth === 0) break; }
body.push(list[i]);
i++;
}
i++;
if (!isStruct) return [statement, i, true];
statement.push({ body: body });
continue;
}
statement.push(t);
i++;
}
return [statement, i, false];
}

function parseMembers(body) {
const members = [];
let i = 0;
while (i < body.length) {
const read = readStatement(body, i);
i = read[1];
const declaration = parseStatement(read[0]);
if (declaration) for (const d of declaration.declarators) members.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
}
return members;
}



function parseStatement(statement) {
let i = 0;
const qualifiers = [];
while (i < statement.length && typeof statement[i] === 'string' && QUALIFIERS[statement[i]]) qualifiers.push(statement[i++]);
if (statement[i] === 'precision') return null;
let type = statement[i++];
if (type === 'struct') {
let name = null;
if (typeof statement[i] === 'string' && isIdentifier(statement[i])) name = statement[i++];
const body = statement[i++];
if (!body || typeof body !== 'object') return null;
type = { name: name, members: parseMembers(body.body) };
if (name) structs.set(name, type);
} else if (typeof type !== 'string' || !isIdentifier(type)) {
return null;
} else if (structs.has(type)) {
type = structs.get(type);
} else if (!(type in GLSL_TYPES)) {
return null;
}
const declarators = [];
while (i < statement.length) {
const name = statement[i++];
if (typeof name !== 'string' || !isIdentifier(name)) return null;
if (statement[i] === '(') return null;   // a function prototype
let arraySize = 0;
if (statement[i] === '[') {
const expression = [];
i++;
let depth = 0;
while (i < statement.length && !(statement[i] === ']' && depth === 0)) {
if (statement[i] === '[') depth++;
if (statement[i] === ']') depth--;
expression.push(statement[i++]);
}
i++;
arraySize = evaluateSize(expression);
if (arraySize <= 0) arraySize = -1;   // unknown: the program probes it
}
let initializer = null;
if (statement[i] === '=') {
initializer = [];
i++;
let depth = 0;
while (i < statement.length && !(statement[i] === ',' && depth === 0)) {
if (statement[i] === '(') depth++;
if (statement[i] === ')') depth--;
initializer.push(statement[i++]);
}
}
declarators.push({ name: name, arraySize: arraySize, initializer: initializer });
if (statement[i] === ',') i++;
else if (i < statement.length) return null;
}
return { qualifiers: qualifiers, type: type, declarators: declarators };
}

let i = 0;
while (i < tokens.length) {
const read = readStatement(tokens, i);
i = read[1];
if (read[2]) continue;   // a function body
const declaration = parseStatement(read[0]);
if (!declaration) continue;
const q = declaration.qualifiers;
for (const d of declaration.declarators) {
if (q.indexOf('uniform') >= 0) uniforms.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
else if (q.indexOf('attribute') >= 0) attributes.push({ name: d.name, type: declaration.type, arraySize: d.arraySize });
else if (q.indexOf('const') >= 0 && declaration.type === 'int' && d.initializer) {
try {
constants.set(d.name, evaluateIntegerExpression(d.initializer, function (n) { return constants.get(n); }));
} catch (e) {

}
}
}
}
return { uniforms: uniforms, attributes: attributes };
}



function uniformLeaves(declaration) {
const leaves = [];
(function walk(prefix, type, arraySize) {
if (typeof type === 'string') {
const glType = GLSL_TYPES[type];
if (arraySize) leaves.push({ base: prefix, name: prefix + '[0]', type: glType, declaredSize: arraySize, array: true });
else leaves.push({ base: prefix, name: prefix, type: glType, declaredSize: 1, array: false });
return;
}
if (arraySize > 0) {
for (let i = 0; i < arraySize; i++) for (const m of type.members) walk(prefix + '[' + i + '].' + m.name, m.type, m.arraySize);
} else if (arraySize === 0) {
for (const m of type.members) walk(prefix + '.' + m.name, m.type, m.arraySize);
}
})(declaration.name, declaration.type, declaration.arraySize);
return leaves;
}






function isPowerOfTwo(n) { return n > 0 && (n & (n - 1)) === 0; }

const CUBE_FACES = [GL.TEXTURE_CUBE_MAP_POSITIVE_X, GL.TEXTURE_CUBE_MAP_NEGATIVE_X, GL.TEXTURE_CUBE_MAP_POSITIVE_Y,
GL.TEXTURE_CUBE_MAP_NEGATIVE_Y, GL.TEXTURE_CUBE_MAP_POSITIVE_Z, GL.TEXTURE_CUBE_MAP_NEGATIVE_Z];

function isCubeFace(target) { return target >= GL.TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL.TEXTURE_CUBE_MAP_NEGATIVE_Z; }

function formatComponents(format) {
switch (format) {
case GL.ALPHA: case GL.LUMINANCE: case GL.DEPTH_COMPONENT: case GL.DEPTH_STENCIL: return 1;
case GL.LUMINANCE_ALPHA: return 2;
case GL.RGB: case EXT.SRGB_EXT: return 3;
case GL.RGBA: case EXT.SRGB_ALPHA_EXT: return 4;
}
return 0;
}


function bytesPerPixel(format, type) {
switch (type) {
case GL.UNSIGNED_BYTE: return formatComponents(format);
case GL.UNSIGNED_SHORT_5_6_5: return format === GL.RGB ? 2 : 0;
case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1: return format === GL.RGBA ? 2 : 0;
case GL.FLOAT: return 4 * formatComponents(format);
case EXT.HALF_FLOAT_OES: return 2 * formatComponents(format);
case GL.UNSIGNED_SHORT: return format === GL.DEPTH_COMPONENT ? 2 : 0;
case GL.UNSIGNED_INT: return format === GL.DEPTH_COMPONENT ? 4 : 0;
case EXT.UNSIGNED_INT_24_8_WEBGL: return format === GL.DEPTH_STENCIL ? 4 : 0;
}
return 0;
}


function imageByteSize(width, height, pixelBytes, alignment) {
if (width === 0 || height === 0) return 0;
const row = width * pixelBytes;
const stride = Math.ceil(row / alignment) * alignment;
return stride * (height - 1) + row;
}

function typedArrayMatches(type, view) {
switch (type) {
case GL.UNSIGNED_BYTE: return view instanceof Uint8Array || view instanceof Uint8ClampedArray;
case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1:
case GL.UNSIGNED_SHORT: case EXT.HALF_FLOAT_OES: return view instanceof Uint16Array;
case GL.FLOAT: return view instanceof Float32Array;
case GL.UNSIGNED_INT: case EXT.UNSIGNED_INT_24_8_WEBGL: return view instanceof Uint32Array;
}
return false;
}



function arrayTypeMismatch(type) {
switch (type) {
case 0x1401: return 'type UNSIGNED_BYTE but ArrayBufferView not Uint8Array or Uint8ClampedArray';
case 0x1400: return 'type BYTE but ArrayBufferView not Int8Array';
case 0x1402: return 'type SHORT but ArrayBufferView not Int16Array';
case 0x140b: case EXT.HALF_FLOAT_OES: return 'type HALF_FLOAT_OES but ArrayBufferView is not NULL and not Uint16Array';
case 0x1404: return 'type INT but ArrayBufferView not Int32Array';
case GL.FLOAT: return 'type FLOAT but ArrayBufferView not Float32Array';
case GL.UNSIGNED_SHORT: case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1:
return 'type UNSIGNED_SHORT but ArrayBufferView not Uint16Array';
}
return 'type UNSIGNED_INT but ArrayBufferView not Uint32Array';
}


function ownedBytes(data) {
if (data instanceof ArrayBuffer) return new Uint8Array(data);
if (data.byteOffset === 0 && data.byteLength === data.buffer.byteLength) return data;
return new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
}

function floatArray(values) {
if (values instanceof Float32Array && values.byteOffset === 0 && values.byteLength === values.buffer.byteLength) return values;
return new Float32Array(values);
}

function intArray(values) {
if (values instanceof Int32Array && values.byteOffset === 0 && values.byteLength === values.buffer.byteLength) return values;
return new Int32Array(values);
}


function flipRows(bytes, width, height, pixelBytes, alignment) {
const row = width * pixelBytes;
const stride = Math.ceil(row / alignment) * alignment;
const out = new Uint8Array(bytes.length);
for (let y = 0; y < height; y++) {
out.set(bytes.subarray(y * stride, y * stride + row), (height - 1 - y) * stride);
}
return out;
}



function premultiplyRows(bytes, width, height, format, alignment) {
const components = format === GL.RGBA ? 4 : format === GL.LUMINANCE_ALPHA ? 2 : 0;
if (!components) return bytes;
const row = width * components;
const stride = Math.ceil(row / alignment) * alignment;
const out = new Uint8Array(bytes);
for (let y = 0; y < height; y++) {
for (let i = y * stride, end = y * stride + row; i < end; i += components) {
const a = out[i + components - 1];
for (let c = 0; c < components - 1; c++) out[i + c] = Math.round(out[i + c] * a / 255);
}
}
return out;
}



function rgbaToFormat(rgba, width, height, format, type, alignment) {
const pixelBytes = bytesPerPixel(format, type);
const row = width * pixelBytes;
const stride = Math.ceil(row / alignment) * alignment;

if (format === GL.RGBA && type === GL.UNSIGNED_BYTE && stride === row) return new Uint8Array(rgba.buffer, rgba.byteOffset, row * height);
const out = new Uint8Array(imageByteSize(width, height, pixelBytes, alignment));
const view = new DataView(out.buffer);
const little = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
for (let y = 0; y < height; y++) {
for (let x = 0; x < width; x++) {
const s = (y * width + x) * 4;
const r = rgba[s], g = rgba[s + 1], b = rgba[s + 2], a = rgba[s + 3];
const d = y * stride + x * pixelBytes;
switch (type) {
case GL.UNSIGNED_BYTE:
switch (format) {
case GL.RGBA: out[d] = r; out[d + 1] = g; out[d + 2] = b; out[d + 3] = a; break;
case GL.RGB: out[d] = r; out[d + 1] = g; out[d + 2] = b; break;
case GL.LUMINANCE_ALPHA: out[d] = r; out[d + 1] = a; break;
case GL.LUMINANCE: out[d] = r; break;
case GL.ALPHA: out[d] = a; break;
}
break;
case GL.UNSIGNED_SHORT_5_6_5: view.setUint16(d, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3, little); break;
case GL.UNSIGNED_SHORT_4_4_4_4: view.setUint16(d, (r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4, little); break;
case GL.UNSIGNED_SHORT_5_5_5_1: view.setUint16(d, (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | a >> 7, little); break;
case GL.FLOAT: {
const values = format === GL.RGBA ? [r, g, b, a] : format === GL.RGB ? [r, g, b] : format === GL.LUMINANCE_ALPHA ? [r, a] : format === GL.LUMINANCE ? [r] : [a];
for (let c = 0; c < values.length; c++) view.setFloat32(d + 4 * c, values[c] / 255, little);
break;
}
}
}
}
return out;
}



function formatToRgba(bytes, width, height, format, type, alignment) {
const pixelBytes = bytesPerPixel(format, type);
const stride = Math.ceil(width * pixelBytes / alignment) * alignment;
const out = new Uint8Array(width * height * 4);
const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
const little = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;
for (let y = 0; y < height; y++) {
for (let x = 0; x < width; x++) {
const s = y * stride + x * pixelBytes;
const d = (y * width + x) * 4;
let r = 0, g = 0, b = 0, a = 255;
if (type === GL.UNSIGNED_BYTE) {
switch (format) {
case GL.RGBA: r = bytes[s]; g = bytes[s + 1]; b = bytes[s + 2]; a = bytes[s + 3]; break;
case GL.RGB: r = bytes[s]; g = bytes[s + 1]; b = bytes[s + 2]; break;
case GL.LUMINANCE_ALPHA: r = g = b = bytes[s]; a = bytes[s + 1]; break;
case GL.LUMINANCE: r = g = b = bytes[s]; break;
case GL.ALPHA: a = bytes[s]; break;
}
} else {
const v = view.getUint16(s, little);
if (type === GL.UNSIGNED_SHORT_5_6_5) {
r = (v >> 11) << 3 | (v >> 11) >> 2; g = (v >> 5 & 63) << 2 | (v >> 5 & 63) >> 4; b = (v & 31) << 3 | (v & 31) >> 2;
} else if (type === GL.UNSIGNED_SHORT_4_4_4_4) {
r = (v >> 12) * 17; g = (v >> 8 & 15) * 17; b = (v >> 4 & 15) * 17; a = (v & 15) * 17;
} else {
r = (v >> 11) << 3 | (v >> 11) >> 2; g = (v >> 6 & 31) << 3 | (v >> 6 & 31) >> 2; b = (v >> 1 & 31) << 3 | (v >> 1 & 31) >> 2; a = v & 1 ? 255 : 0;
}
}
out[d] = r; out[d + 1] = g; out[d + 2] = b; out[d + 3] = a;
}
}
return out;
}



function linkedProgram(vertexSource, fragmentSource) {
const vs = rawGL.createShader(GL.VERTEX_SHADER);
const fs = rawGL.createShader(GL.FRAGMENT_SHADER);
rawGL.shaderSource(vs, vertexSource);
rawGL.shaderSource(fs, fragmentSource);
rawGL.compileShader(vs);
rawGL.compileShader(fs);
const program = rawGL.createProgram();
rawGL.attachShader(program, vs);
rawGL.attachShader(program, fs);
rawGL.linkProgram(program);
rawGL.deleteShader(vs);
rawGL.deleteShader(fs);
return program;
}

const BLIT_VERTEX_SHADER = 'attribute vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n';
const BLIT_FRAGMENT_SHADER = [
'#ifdef GL_FRAGMENT_PRECISION_HIGH',
'precision highp float;',
'#else',
'precision mediump float;',
'#endif',
'uniform sampler2D source;',
'uniform vec2 size;',
'uniform vec2 origin;',
'uniform float flip;',
'uniform float premultiply;',
'void main() {',
'  vec2 at = gl_FragCoord.xy - origin;',
'  if (flip > 0.5) at.y = size.y - at.y;',
'  vec4 color = texture2D(source, at / size);',
'  if (premultiply > 0.5) color.rgb *= color.a;',
'  else if (premultiply < -0.5 && color.a > 0.0) color.rgb /= color.a;',
'  gl_FragColor = color;',
'}',
''].join('\n');



function makeOpaque(bytes, start, width, height, stride) {
for (let row = 0; row < height; row++) {
for (let i = start + row * stride + 3, end = i + width * 4; i < end; i += 4) bytes[i] = 255;
}
}






const EXTENSIONS = {
OES_standard_derivatives: function () {
return { FRAGMENT_SHADER_DERIVATIVE_HINT_OES: EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES };
},
EXT_shader_texture_lod: function () { return {}; },
EXT_frag_depth: function () { return {}; },
OES_texture_float: function () { return {}; },
OES_texture_half_float: function () { return { HALF_FLOAT_OES: EXT.HALF_FLOAT_OES }; },
WEBGL_color_buffer_float: function () {
return { RGBA32F_EXT: 0x8814, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
},
EXT_color_buffer_half_float: function () {
return { RGBA16F_EXT: 0x881a, RGB16F_EXT: 0x881b, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
},
WEBGL_depth_texture: function () { return { UNSIGNED_INT_24_8_WEBGL: EXT.UNSIGNED_INT_24_8_WEBGL }; },
EXT_sRGB: function () {
return { SRGB_EXT: EXT.SRGB_EXT, SRGB_ALPHA_EXT: EXT.SRGB_ALPHA_EXT, SRGB8_ALPHA8_EXT: EXT.SRGB8_ALPHA8_EXT,
FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT: EXT.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING_EXT };
},
EXT_texture_filter_anisotropic: function () {
return { TEXTURE_MAX_ANISOTROPY_EXT: EXT.TEXTURE_MAX_ANISOTROPY_EXT, MAX_TEXTURE_MAX_ANISOTROPY_EXT: EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT };
},
OES_element_index_uint: function () { return {}; },
EXT_blend_minmax: function () { return { MIN_EXT: EXT.MIN_EXT, MAX_EXT: EXT.MAX_EXT }; },


ANGLE_instanced_arrays: function (context) {
context._keepArrayShadows = true;
return {
VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE,
vertexAttribDivisorANGLE: function (index, divisor) { context._vertexAttribDivisor(index, divisor, arguments.length); },
drawArraysInstancedANGLE: function (mode, first, count, primcount) {
checkArgs('ANGLEInstancedArrays.drawArraysInstancedANGLE', 4, arguments.length);
context._drawArrays('drawArraysInstancedANGLE', mode, first, count, primcount);
},
drawElementsInstancedANGLE: function (mode, count, type, offset, primcount) {
checkArgs('ANGLEInstancedArrays.drawElementsInstancedANGLE', 5, arguments.length);
context._drawElements('drawElementsInstancedANGLE', mode, count, type, offset, primcount);
},
};
},
OES_vertex_array_object: function (context) {
return {
VERTEX_ARRAY_BINDING_OES: EXT.VERTEX_ARRAY_BINDING_OES,
createVertexArrayOES: function () { return context._createVertexArray(); },
deleteVertexArrayOES: function (vertexArray) { context._deleteVertexArray(vertexArray); },
isVertexArrayOES: function (vertexArray) { return context._isVertexArray(vertexArray); },
bindVertexArrayOES: function (vertexArray) { context._bindVertexArray(vertexArray); },
};
},
WEBGL_lose_context: function (context) { return loseContextExtension(context); },

KHR_parallel_shader_compile: function () {
return { COMPLETION_STATUS_KHR: 0x91b1, maxShaderCompilerThreadsKHR: function () {} };
},
WEBGL_debug_shaders: function (context) {
return {
getTranslatedShaderSource: function (shader) {
if (!context._check(shader, WebGLShader, 'WebGLDebugShaders.getTranslatedShaderSource', 1, false)) return null;
return shader._compiledSource === null ? '' : shader._compiledSource;
},
};
},
};







function glName(object) { return object ? object._name : 0; }



const GL_IS_ES3 = typeof rawGL.bindVertexArray === 'function';

const VALID = {
blendEquation: [GL.FUNC_ADD, GL.FUNC_SUBTRACT, GL.FUNC_REVERSE_SUBTRACT],
blendFactor: [GL.ZERO, GL.ONE, GL.SRC_COLOR, GL.ONE_MINUS_SRC_COLOR, GL.DST_COLOR, GL.ONE_MINUS_DST_COLOR,
GL.SRC_ALPHA, GL.ONE_MINUS_SRC_ALPHA, GL.DST_ALPHA, GL.ONE_MINUS_DST_ALPHA, GL.CONSTANT_COLOR,
GL.ONE_MINUS_CONSTANT_COLOR, GL.CONSTANT_ALPHA, GL.ONE_MINUS_CONSTANT_ALPHA, GL.SRC_ALPHA_SATURATE],
compare: [GL.NEVER, GL.LESS, GL.EQUAL, GL.LEQUAL, GL.GREATER, GL.NOTEQUAL, GL.GEQUAL, GL.ALWAYS],
stencilOp: [GL.KEEP, GL.ZERO, GL.REPLACE, GL.INCR, GL.DECR, GL.INVERT, GL.INCR_WRAP, GL.DECR_WRAP],
face: [GL.FRONT, GL.BACK, GL.FRONT_AND_BACK],
capability: [GL.BLEND, GL.CULL_FACE, GL.DEPTH_TEST, GL.DITHER, GL.POLYGON_OFFSET_FILL,
GL.SAMPLE_ALPHA_TO_COVERAGE, GL.SAMPLE_COVERAGE, GL.SCISSOR_TEST, GL.STENCIL_TEST],
usage: [GL.STREAM_DRAW, GL.STATIC_DRAW, GL.DYNAMIC_DRAW],
hintMode: [GL.FASTEST, GL.NICEST, GL.DONT_CARE],
minFilter: [GL.NEAREST, GL.LINEAR, GL.NEAREST_MIPMAP_NEAREST, GL.LINEAR_MIPMAP_NEAREST, GL.NEAREST_MIPMAP_LINEAR, GL.LINEAR_MIPMAP_LINEAR],
magFilter: [GL.NEAREST, GL.LINEAR],
wrap: [GL.REPEAT, GL.CLAMP_TO_EDGE, GL.MIRRORED_REPEAT],
attachment: [GL.COLOR_ATTACHMENT0, GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT, GL.DEPTH_STENCIL_ATTACHMENT],
};

function attribTypeSize(type) {
switch (type) {
case GL.BYTE: case GL.UNSIGNED_BYTE: return 1;
case GL.SHORT: case GL.UNSIGNED_SHORT: return 2;
case GL.FLOAT: return 4;
}
return 0;
}



function typeError(method, text, owner) {
const dot = method.indexOf('.');
if (dot < 0) return domTypeError(owner || 'WebGLRenderingContext', method, text);
return domTypeError(method.slice(0, dot), method.slice(dot + 1), text);
}


const ERROR_NAMES = new Map([[GL.INVALID_ENUM, 'INVALID_ENUM'], [GL.INVALID_VALUE, 'INVALID_VALUE'],
[GL.INVALID_OPERATION, 'INVALID_OPERATION'], [GL.OUT_OF_MEMORY, 'OUT_OF_MEMORY'],
[GL.INVALID_FRAMEBUFFER_OPERATION, 'INVALID_FRAMEBUFFER_OPERATION'], [GL.CONTEXT_LOST_WEBGL, 'CONTEXT_LOST_WEBGL']]);


const CONSOLE_ERRORS_PER_CONTEXT = 256;
const TOO_MANY_ERRORS = 'WebGL: too many errors, no more errors will be reported to the console for this context.';

const RUNTIME_SCRIPT = /(?:^|\/)vornix(?:-[a-z0-9]+)?\.js$/;
let contextsMade = 0;



function callerLocation() {
let stack = '';
const limit = Error.stackTraceLimit;
try {
Error.stackTraceLimit = 50;
stack = String(new Error().stack);
} catch (error) {
return null;
} finally {
Error.stackTraceLimit = limit;
}
for (const line of stack.split('\n').slice(1)) {
const frame = /\(?([^()\s]+?):(\d+):\d+\)?$/.exec(line.trim());
if (frame && !RUNTIME_SCRIPT.test(frame[1])) return frame[1] + ':' + frame[2];
}
return null;
}




function glFunctionName(fn) {
return /^gl[A-Z]/.test(fn) ? fn : 'gl' + fn[0].toUpperCase() + fn.slice(1);
}


function glEnum(value) {
return '0x' + (value >>> 0).toString(16).toUpperCase().padStart(4, '0');
}

function checkArgs(method, count, actual) {
if (actual < count) throw typeError(method, argumentsRequired(count, actual));
}



function uniformSetterFits(uniform, kind, components) {
const info = TYPE_INFO[uniform.type];
if (!info) return true;
if (kind === 'm') return info.kind === 'm' && info.components === components * components;
if (info.components !== components) return false;
if (info.kind === 'b') return true;
if (info.kind === 's') return kind === 'i';
return info.kind === kind;
}





function defineMethods(target, methods) {
const prototype = target.prototype;
const from = methods.prototype;
for (const key of Reflect.ownKeys(from)) {
if (key === 'constructor') continue;
if (Object.prototype.hasOwnProperty.call(prototype, key)) throw new Error(`${target.name}: ${String(key)} is defined twice`);
Object.defineProperty(prototype, key, Object.getOwnPropertyDescriptor(from, key));
}
}

class WebGLRenderingContext {
constructor(token, canvas, attributes, drawingBuffer) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
this._init(canvas, attributes, drawingBuffer);
}


_init(canvas, attributes, drawingBuffer) {
attributes = attributes || {};
Object.defineProperty(this, '_canvas', { value: canvas });


this._drawingBuffer = drawingBuffer;
this._lost = false;
this._lostErrorPending = false;
this._attributes = {
alpha: attributes.alpha !== false,
depth: attributes.depth !== false,
stencil: !!attributes.stencil,
antialias: false,
premultipliedAlpha: attributes.premultipliedAlpha !== false,
preserveDrawingBuffer: !!attributes.preserveDrawingBuffer,
powerPreference: attributes.powerPreference || 'default',
failIfMajorPerformanceCaveat: !!attributes.failIfMajorPerformanceCaveat,
desynchronized: false,
xrCompatible: false,
};
this._errors = [];


this._consoleErrors = 0;
this._consoleName = '[.WebGL-0x' + (0x1000 * ++contextsMade).toString(16).padStart(12, '0') + ']';
this._limits = null;
this._probed = null;
this._extensions = new Map();     // enabled extension objects by lower-case name
this._freeBuffers = [];
this._freeTextures = new Map([[GL.TEXTURE_2D, []], [GL.TEXTURE_CUBE_MAP, []]]);
this._freeRenderbuffers = [];
this._freeFramebuffers = [];



this._ownedNames = { buffer: new Set(), texture: new Map(), framebuffer: new Set(), renderbuffer: new Set(),
shader: new Set(), program: new Set() };
this._framebuffers = new Set();
this._scratch = null;
this._keepArrayShadows = false;   // set by ANGLE_instanced_arrays
this._divisorsSet = false;        // once any attribute had a divisor
this._packedDepthStencil = null;  // known once the extensions are probed
this._presented = false;          // shown at a frame's end, not drawn since

this._readLimitsAtStart();
this._textureUnits = [];
for (let i = 0; i < this._limits.maxCombinedTextureUnits; i++) this._textureUnits.push({ texture2D: null, cube: null });



this._defaultVertexArray = this._newVertexArray(this._limits.maxVertexAttribs);
this._vertexArray = this._defaultVertexArray;
this._vertexArrays = new Set();
this._attribs = this._vertexArray._attribs;
this._attribValues = [];
for (let i = 0; i < this._limits.maxVertexAttribs; i++) this._attribValues.push(new Float32Array([0, 0, 0, 1]));

this._activeUnit = 0;
this._arrayBuffer = null;
this._framebuffer = null;
this._renderbuffer = null;
this._program = null;
this._viewport = new Int32Array([0, 0, drawingBuffer.width(), drawingBuffer.height()]);
this._scissor = new Int32Array([0, 0, drawingBuffer.width(), drawingBuffer.height()]);
this._clearColor = new Float32Array([0, 0, 0, 0]);
this._clearDepth = 1;
this._clearStencil = 0;
this._colorMask = [true, true, true, true];
this._depthMask = true;
this._enabled = new Map(VALID.capability.map(function (c) { return [c, c === GL.DITHER]; }));
this._blendColor = new Float32Array([0, 0, 0, 0]);
this._blendEquation = [GL.FUNC_ADD, GL.FUNC_ADD];
this._blendFunc = [GL.ONE, GL.ZERO, GL.ONE, GL.ZERO];   // srcRGB, dstRGB, srcAlpha, dstAlpha
this._depthFunc = GL.LESS;
this._depthRange = new Float32Array([0, 1]);
this._cullFace = GL.BACK;
this._frontFace = GL.CCW;
this._lineWidth = 1;
this._polygonOffset = [0, 0];
this._sampleCoverage = [1, false];
this._stencil = [0, 1].map(function () {
return { func: GL.ALWAYS, ref: 0, valueMask: 0xffffffff, fail: GL.KEEP, zfail: GL.KEEP, zpass: GL.KEEP, writeMask: 0xffffffff };
});
this._hints = new Map([[GL.GENERATE_MIPMAP_HINT, GL.DONT_CARE], [EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES, GL.DONT_CARE]]);
this._packAlignment = 4;
this._unpackAlignment = 4;
this._unpackFlipY = false;
this._unpackPremultiplyAlpha = false;
this._unpackColorspaceConversion = GL.BROWSER_DEFAULT_WEBGL;
hideOwnState(this);
}





_owned(kind, name, target) {
if (!name) return name;
if (kind === 'texture') this._ownedNames.texture.set(name, target);
else this._ownedNames[kind].add(name);
return name;
}
_framebufferName() { return this._framebuffer ? this._framebuffer._name : this._drawingBuffer.framebuffer; }




_applyGLState() {
for (const [cap, on] of this._enabled) { if (on) rawGL.enable(cap); else rawGL.disable(cap); }
rawGL.blendColor(this._blendColor[0], this._blendColor[1], this._blendColor[2], this._blendColor[3]);
rawGL.blendEquationSeparate(this._blendEquation[0], this._blendEquation[1]);
rawGL.blendFuncSeparate(this._blendFunc[0], this._blendFunc[1], this._blendFunc[2], this._blendFunc[3]);
rawGL.clearColor(this._clearColor[0], this._clearColor[1], this._clearColor[2], this._clearColor[3]);
rawGL.clearDepthf(this._clearDepth);
rawGL.clearStencil(this._clearStencil);
rawGL.colorMask(this._colorMask[0], this._colorMask[1], this._colorMask[2], this._colorMask[3]);
rawGL.depthMask(this._depthMask);
rawGL.depthFunc(this._depthFunc);
rawGL.depthRangef(this._depthRange[0], this._depthRange[1]);
rawGL.cullFace(this._cullFace);
rawGL.frontFace(this._frontFace);
rawGL.lineWidth(this._lineWidth);
rawGL.polygonOffset(this._polygonOffset[0], this._polygonOffset[1]);
rawGL.sampleCoverage(this._sampleCoverage[0], this._sampleCoverage[1]);
const faces = [GL.FRONT, GL.BACK];
for (let f = 0; f < 2; f++) {
const face = this._stencil[f];
rawGL.stencilFuncSeparate(faces[f], face.func, face.ref, face.valueMask);
rawGL.stencilOpSeparate(faces[f], face.fail, face.zfail, face.zpass);
rawGL.stencilMaskSeparate(faces[f], face.writeMask);
}
for (const [target, mode] of this._hints) rawGL.hint(target, mode);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
rawGL.viewport(this._viewport[0], this._viewport[1], this._viewport[2], this._viewport[3]);
rawGL.scissor(this._scissor[0], this._scissor[1], this._scissor[2], this._scissor[3]);
for (let i = 0; i < this._textureUnits.length; i++) {
rawGL.activeTexture(GL.TEXTURE0 + i);
rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[i].texture2D));
rawGL.bindTexture(GL.TEXTURE_CUBE_MAP, glName(this._textureUnits[i].cube));
}
rawGL.activeTexture(GL.TEXTURE0 + this._activeUnit);
for (let i = 0; i < this._attribs.length; i++) this._applyAttrib(i, i);
rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(this._elementArrayBuffer));
rawGL.useProgram(glName(this._program));
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));

this._glErrorsSince();
}


_restoreFramebufferBinding() { rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName()); }

get _elementArrayBuffer() { return this._vertexArray._elementArrayBuffer; }
set _elementArrayBuffer(buffer) { this._vertexArray._elementArrayBuffer = buffer; }




_interfaceName() { return 'WebGLRenderingContext'; }
_typeError(method, text) { return typeError(method, text, this._interfaceName()); }
_checkArgs(method, count, actual) {
if (actual < count) throw this._typeError(method, argumentsRequired(count, actual));
}
_listLength(values, what) {
if (values === null || typeof values !== 'object' || typeof values.length !== 'number') {
throw this._typeError(what, 'The provided value cannot be converted to a sequence.');
}
return values.length;
}

get canvas() { return this._canvas; }
get drawingBufferWidth() { return this._drawingBuffer.width(); }
get drawingBufferHeight() { return this._drawingBuffer.height(); }
get drawingBufferColorSpace() { return 'srgb'; }
set drawingBufferColorSpace(value) {}
get unpackColorSpace() { return 'srgb'; }
set unpackColorSpace(value) {}






_error(code, fn, reason) {
this._recordError(code);
this._tellConsole(`WebGL: ${ERROR_NAMES.get(code)}: ${fn}: ${reason}`);
}





_glError(code, fn, reason) {
this._recordError(code);
this._tellConsole(`${this._consoleName} GL_${ERROR_NAMES.get(code)}: ${glFunctionName(fn)}: ${reason}`);
}



_clientError(code, fn, reason) {
this._recordError(code);
this._tellConsole(`GL_${ERROR_NAMES.get(code)} : ${glFunctionName(fn)}: ${reason}`);
}

_recordError(code) {
if (this._errors.indexOf(code) < 0) this._errors.push(code);
}



_tellConsole(text) {
if (this._consoleErrors > CONSOLE_ERRORS_PER_CONTEXT) return;
this._consoleErrors++;
if (this._consoleErrors > CONSOLE_ERRORS_PER_CONTEXT) text = TOO_MANY_ERRORS;
const where = callerLocation();
pageConsole.warn(where === null ? text : `${text} (${where})`);
}



_collectGLErrors() {
for (let i = 0; i < 16; i++) {
const code = rawGL.getError();
if (!code) return;

this._recordError(code);
}
}

_glErrorsSince() {
let found = 0;
for (let i = 0; i < 16; i++) {
const code = rawGL.getError();
if (!code) break;
found = found || code;
}
return found;
}



getError() {
if (!this._errors.length) return rawGL.getError();
this._collectGLErrors();
return this._errors.shift();
}

isContextLost() { return this._lost; }





_isLive(object, Type, method) {
if (object === null || object === undefined) return false;
if (!(object instanceof Type)) throw this._typeError(method, notOfType(1, Type.name));
return object._context === this && !object._deleted;
}



_startDelete(object, Type, method) {

if (object instanceof Type && object._context === this && object._deleted) return false;

if (object instanceof Type && object._context !== this) { this._error(GL.INVALID_OPERATION, 'delete', 'object does not belong to this context'); return false; }
if (!this._check(object, Type, method, 1, true)) return false;
if (!object || object._deleted) return false;
object._deleted = true;
return true;
}



_bindable(object, Type, method, parameter) {
return this._check(object, Type, method, parameter, true, GL.INVALID_OPERATION);
}





_check(object, Type, method, parameter, nullable, deletedError) {
if (object === null || object === undefined) {
if (nullable) return true;
throw this._typeError(method, notOfType(parameter, Type.name));
}
if (!(object instanceof Type)) throw this._typeError(method, notOfType(parameter, Type.name));
if (object._context !== this) { this._error(GL.INVALID_OPERATION, method, 'object does not belong to this context'); return false; }


if (object._deleted && !(object === this._program && !deletedError)) {
this._error(deletedError || GL.INVALID_VALUE, method, 'attempt to use a deleted object');
return false;
}
return true;
}
}


beforeManyProperties(WebGLRenderingContext);
beforeManyProperties(WebGLRenderingContext.prototype);
for (const name of Object.keys(WEBGL_CONSTANTS)) {
const descriptor = { value: WEBGL_CONSTANTS[name], enumerable: true };
Object.defineProperty(WebGLRenderingContext, name, descriptor);
Object.defineProperty(WebGLRenderingContext.prototype, name, descriptor);
}





defineMethods(WebGLRenderingContext, class {



_readLimitsAtStart() {
this._collectGLErrors();
const self = this;
const largestAccepted = function (low, high, accepts) {

while (low < high) {
const mid = (low + high + 1) >> 1;
if (accepts(mid)) low = mid; else high = mid - 1;
}
return low;
};
const maxVertexAttribs = largestAccepted(8, 256, function (n) {
rawGL.vertexAttrib4f(n - 1, 0, 0, 0, 1);
return !self._glErrorsSince();
});
const maxCombinedTextureUnits = largestAccepted(8, 256, function (n) {
rawGL.activeTexture(GL.TEXTURE0 + n - 1);
return !self._glErrorsSince();
});
rawGL.activeTexture(GL.TEXTURE0);
const texture = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
rawGL.bindTexture(GL.TEXTURE_2D, texture);
let maxTextureSize = 64;
for (let size = 128; size <= 16384; size *= 2) {
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, size, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
if (self._glErrorsSince()) break;
maxTextureSize = size;
}
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 1, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
rawGL.bindTexture(GL.TEXTURE_2D, 0);
const renderbuffer = this._owned('renderbuffer', newGLName('renderbuffer'));
rawGL.bindRenderbuffer(GL.RENDERBUFFER, renderbuffer);
let maxRenderbufferSize = 1;
for (let size = 64; size <= 16384; size *= 2) {
rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, size, 1);
if (self._glErrorsSince()) break;
maxRenderbufferSize = size;
}
rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, 1, 1);
rawGL.bindRenderbuffer(GL.RENDERBUFFER, 0);
this._freeTextures.get(GL.TEXTURE_2D).push(texture);
this._freeRenderbuffers.push(renderbuffer);
this._glErrorsSince();
this._limits = {
maxVertexAttribs: maxVertexAttribs,
maxCombinedTextureUnits: maxCombinedTextureUnits,
maxTextureSize: maxTextureSize,
maxCubeMapTextureSize: maxTextureSize,
maxRenderbufferSize: maxRenderbufferSize,
maxViewportDims: Math.max(maxTextureSize, maxRenderbufferSize, surface.width, surface.height),
linked: null,   // limits measured by linking test programs, on first use
};
}



_linkedLimits() {
if (this._limits.linked) return this._limits.linked;
this._collectGLErrors();
const links = function (vertex, fragment) {
const vs = rawGL.createShader(GL.VERTEX_SHADER);
const fs = rawGL.createShader(GL.FRAGMENT_SHADER);
const program = rawGL.createProgram();
rawGL.shaderSource(vs, vertex);
rawGL.shaderSource(fs, fragment);
rawGL.compileShader(vs);
rawGL.compileShader(fs);
rawGL.attachShader(program, vs);
rawGL.attachShader(program, fs);
rawGL.linkProgram(program);
const ok = rawGL.getShaderParameter(vs, GL.COMPILE_STATUS) !== 0 && rawGL.getShaderParameter(fs, GL.COMPILE_STATUS) !== 0 &&
rawGL.getProgramParameter(program, GL.LINK_STATUS) !== 0;
rawGL.deleteProgram(program);
rawGL.deleteShader(vs);
rawGL.deleteShader(fs);
return ok;
};
const fragmentHead = 'precision mediump float;\n';




const largest = function (low, high, accepts, exact) {
if (!accepts(low)) return low === 1 ? 0 : low;
let fails = high + 1;
for (let n = low * 2; n <= high; n *= 2) {
if (!accepts(n)) { fails = n; break; }
low = n;
}
if (!exact) return low;
high = Math.min(high, fails - 1);
while (low < high) {
const mid = (low + high + 1) >> 1;
if (accepts(mid)) low = mid; else high = mid - 1;
}
return low;
};
const plainFragment = fragmentHead + 'void main() { gl_FragColor = vec4(1.0); }\n';
const plainVertex = 'attribute vec4 p;\nvoid main() { gl_Position = p; }\n';
const samplerSum = function (n) {
let s = 'vec4 c = vec4(0.0);\n';
for (let i = 0; i < n; i++) s += 'c += texture2D(t' + i + ', vec2(0.5));\n';
let d = '';
for (let i = 0; i < n; i++) d += 'uniform sampler2D t' + i + ';\n';
return [d, s];
};
const limits = {
maxVertexUniformVectors: largest(128, 8192, function (n) {
return links('uniform vec4 u[' + n + '];\nattribute float i;\nvoid main() { gl_Position = u[int(i)]; }\n', plainFragment);
}),
maxFragmentUniformVectors: largest(16, 8192, function (n) {
return links(plainVertex, fragmentHead + 'uniform vec4 u[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\n' +
'for (int j = 0; j < ' + n + '; j++) c += u[j];\ngl_FragColor = c; }\n');
}),
maxVaryingVectors: largest(8, 256, function (n) {
return links('attribute vec4 p;\nvarying vec4 v[' + n + '];\nvoid main() { for (int j = 0; j < ' + n + '; j++) v[j] = p * float(j);\ngl_Position = p; }\n',
fragmentHead + 'varying vec4 v[' + n + '];\nvoid main() { vec4 c = vec4(0.0);\nfor (int j = 0; j < ' + n + '; j++) c += v[j];\ngl_FragColor = c; }\n');
}, true),
maxTextureImageUnits: largest(8, Math.min(32, this._limits.maxCombinedTextureUnits), function (n) {
const parts = samplerSum(n);
return links(plainVertex, fragmentHead + parts[0] + 'void main() {\n' + parts[1] + 'gl_FragColor = c; }\n');
}, true),
maxVertexTextureImageUnits: largest(1, Math.min(32, this._limits.maxCombinedTextureUnits), function (n) {
const parts = samplerSum(n);
return links(parts[0] + 'attribute vec4 p;\nvoid main() {\n' + parts[1].replace(/texture2D\(([^,]+), vec2\(0\.5\)\)/g, 'texture2DLod($1, vec2(0.5), 0.0)') +
'gl_Position = p + c; }\n', plainFragment);
}, true),
};
this._glErrorsSince();
this._limits.linked = limits;
return limits;
}
});





defineMethods(WebGLRenderingContext, class {


_setCapability(cap, on) {
cap >>>= 0;
if (!this._enabled.has(cap)) return this._error(GL.INVALID_ENUM, on ? 'enable' : 'disable', 'invalid capability');
this._enabled.set(cap, on);
if (on) rawGL.enable(cap); else rawGL.disable(cap);
}
enable(cap) { this._checkArgs('enable', 1, arguments.length); this._setCapability(cap, true); }
disable(cap) { this._checkArgs('disable', 1, arguments.length); this._setCapability(cap, false); }
isEnabled(cap) {
cap >>>= 0;
if (!this._enabled.has(cap)) { this._error(GL.INVALID_ENUM, 'isEnabled', 'invalid capability'); return false; }
return this._enabled.get(cap);
}

viewport(x, y, width, height) {
this._checkArgs('viewport', 4, arguments.length);
x |= 0; y |= 0; width |= 0; height |= 0;
if (width < 0 || height < 0) return this._clientError(GL.INVALID_VALUE, 'viewport', 'negative width/height');
this._viewport.set([x, y, width, height]);
rawGL.viewport(x, y, width, height);
}
scissor(x, y, width, height) {
this._checkArgs('scissor', 4, arguments.length);
x |= 0; y |= 0; width |= 0; height |= 0;
if (width < 0) return this._clientError(GL.INVALID_VALUE, 'scissor', 'width < 0');
if (height < 0) return this._clientError(GL.INVALID_VALUE, 'scissor', 'height < 0');
this._scissor.set([x, y, width, height]);
rawGL.scissor(x, y, width, height);
}
clearColor(r, g, b, a) {
this._checkArgs('clearColor', 4, arguments.length);
this._clearColor.set([+r, +g, +b, +a]);
rawGL.clearColor(+r, +g, +b, +a);
}
clearDepth(depth) {
this._checkArgs('clearDepth', 1, arguments.length);
depth = Math.min(1, Math.max(0, +depth));
this._clearDepth = depth;
rawGL.clearDepthf(depth);
}
clearStencil(s) {
this._checkArgs('clearStencil', 1, arguments.length);
this._clearStencil = s | 0;
rawGL.clearStencil(s | 0);
}
clear(mask) {
this._checkArgs('clear', 1, arguments.length);
mask >>>= 0;
if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._error(GL.INVALID_VALUE, 'clear', 'invalid mask');
if (this._framebufferEmpty('clear')) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this, mask);
rawGL.clear(mask);
}
colorMask(r, g, b, a) {
this._checkArgs('colorMask', 4, arguments.length);
this._colorMask = [!!r, !!g, !!b, !!a];
rawGL.colorMask(!!r, !!g, !!b, !!a);
}
depthMask(flag) {
this._checkArgs('depthMask', 1, arguments.length);
this._depthMask = !!flag;
rawGL.depthMask(!!flag);
}
depthFunc(func) {
this._checkArgs('depthFunc', 1, arguments.length);
func >>>= 0;
if (VALID.compare.indexOf(func) < 0) return this._glError(GL.INVALID_ENUM, 'depthFunc', `Enum ${glEnum(func)} is currently not supported.`);
this._depthFunc = func;
rawGL.depthFunc(func);
}
depthRange(zNear, zFar) {
this._checkArgs('depthRange', 2, arguments.length);

if (+zNear > +zFar) return this._error(GL.INVALID_OPERATION, 'depthRange', 'zNear > zFar');
zNear = Math.min(1, Math.max(0, +zNear));
zFar = Math.min(1, Math.max(0, +zFar));
this._depthRange.set([zNear, zFar]);
rawGL.depthRangef(zNear, zFar);
}
cullFace(mode) {
this._checkArgs('cullFace', 1, arguments.length);
mode >>>= 0;
if (VALID.face.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'glCullFace', 'Cull mode not recognized.');
this._cullFace = mode;
rawGL.cullFace(mode);
}
frontFace(mode) {
this._checkArgs('frontFace', 1, arguments.length);
mode >>>= 0;
if (mode !== GL.CW && mode !== GL.CCW) return this._glError(GL.INVALID_ENUM, 'frontFace', `Enum ${glEnum(mode)} is currently not supported.`);
this._frontFace = mode;
rawGL.frontFace(mode);
}
lineWidth(width) {
this._checkArgs('lineWidth', 1, arguments.length);
width = +width;
if (!(width > 0)) return this._glError(GL.INVALID_VALUE, 'glLineWidth', 'Invalid width.');
this._lineWidth = width;
rawGL.lineWidth(width);
}
polygonOffset(factor, units) {
this._checkArgs('polygonOffset', 2, arguments.length);
this._polygonOffset = [+factor, +units];
rawGL.polygonOffset(+factor, +units);
}
sampleCoverage(value, invert) {
this._checkArgs('sampleCoverage', 2, arguments.length);
value = Math.min(1, Math.max(0, +value));
this._sampleCoverage = [value, !!invert];
rawGL.sampleCoverage(value, !!invert);
}
hint(target, mode) {
this._checkArgs('hint', 2, arguments.length);
target >>>= 0; mode >>>= 0;
const known = target === GL.GENERATE_MIPMAP_HINT ||
target === EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES && this._extensionEnabled('OES_standard_derivatives');
if (!known) return this._error(GL.INVALID_ENUM, 'hint', 'invalid target');
if (VALID.hintMode.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'hint', `Enum ${glEnum(mode)} is currently not supported.`);
this._hints.set(target, mode);
rawGL.hint(target, mode);
}
_blendEquationValid(mode) {
return VALID.blendEquation.indexOf(mode) >= 0 || (mode === EXT.MIN_EXT || mode === EXT.MAX_EXT) && this._extensionEnabled('EXT_blend_minmax');
}
blendEquation(mode) {
this._checkArgs('blendEquation', 1, arguments.length);
mode >>>= 0;
if (!this._blendEquationValid(mode)) return this._error(GL.INVALID_ENUM, 'blendEquation', 'invalid mode');
this._blendEquation = [mode, mode];
rawGL.blendEquation(mode);
}
blendEquationSeparate(modeRGB, modeAlpha) {
this._checkArgs('blendEquationSeparate', 2, arguments.length);
modeRGB >>>= 0; modeAlpha >>>= 0;
if (!this._blendEquationValid(modeRGB) || !this._blendEquationValid(modeAlpha)) return this._error(GL.INVALID_ENUM, 'blendEquationSeparate', 'invalid mode');
this._blendEquation = [modeRGB, modeAlpha];
rawGL.blendEquationSeparate(modeRGB, modeAlpha);
}



_blendFactorsValid(fn, src, dst) {
if (VALID.blendFactor.indexOf(src) < 0 || VALID.blendFactor.indexOf(dst) < 0) {
this._glError(GL.INVALID_ENUM, fn, 'Invalid blend function.');
return false;
}
if (dst === GL.SRC_ALPHA_SATURATE) {
this._error(GL.INVALID_ENUM, fn, 'invalid value, WEBGL_blend_func_extended not enabled');
return false;
}
const color = function (f) { return f === GL.CONSTANT_COLOR || f === GL.ONE_MINUS_CONSTANT_COLOR; };
const alpha = function (f) { return f === GL.CONSTANT_ALPHA || f === GL.ONE_MINUS_CONSTANT_ALPHA; };
if (color(src) && alpha(dst) || alpha(src) && color(dst)) {
this._error(GL.INVALID_OPERATION, fn, 'incompatible src and dst');
return false;
}
return true;
}
blendFunc(src, dst) {
this._checkArgs('blendFunc', 2, arguments.length);
src >>>= 0; dst >>>= 0;
if (!this._blendFactorsValid('blendFunc', src, dst)) return;
this._blendFunc = [src, dst, src, dst];
rawGL.blendFunc(src, dst);
}
blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha) {
this._checkArgs('blendFuncSeparate', 4, arguments.length);
srcRGB >>>= 0; dstRGB >>>= 0; srcAlpha >>>= 0; dstAlpha >>>= 0;
if (!this._blendFactorsValid('blendFuncSeparate', srcRGB, dstRGB)) return;
if (VALID.blendFactor.indexOf(srcAlpha) < 0 || VALID.blendFactor.indexOf(dstAlpha) < 0) return this._glError(GL.INVALID_ENUM, 'blendFuncSeparate', 'Invalid blend function.');
if (dstAlpha === GL.SRC_ALPHA_SATURATE) return this._error(GL.INVALID_ENUM, 'blendFuncSeparate', 'invalid value, WEBGL_blend_func_extended not enabled');
this._blendFunc = [srcRGB, dstRGB, srcAlpha, dstAlpha];
rawGL.blendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
}
blendColor(r, g, b, a) {
this._checkArgs('blendColor', 4, arguments.length);
this._blendColor.set([+r, +g, +b, +a]);
rawGL.blendColor(+r, +g, +b, +a);
}
_stencilFaces(face) {
face >>>= 0;
if (face === GL.FRONT) return [0];
if (face === GL.BACK) return [1];
if (face === GL.FRONT_AND_BACK) return [0, 1];
return null;
}
stencilFunc(func, ref, mask) {
this._checkArgs('stencilFunc', 3, arguments.length);
this._stencilFunc('stencilFunc', GL.FRONT_AND_BACK, func, ref, mask);
}
stencilFuncSeparate(face, func, ref, mask) {
this._checkArgs('stencilFuncSeparate', 4, arguments.length);
this._stencilFunc('stencilFuncSeparate', face, func, ref, mask);
}
_stencilFunc(fn, face, func, ref, mask) {
const faces = this._stencilFaces(face);
func >>>= 0;
if (!faces) return this._error(GL.INVALID_ENUM, fn, 'invalid face');
if (VALID.compare.indexOf(func) < 0) return this._error(GL.INVALID_ENUM, fn, 'invalid function');
for (const f of faces) { this._stencil[f].func = func; this._stencil[f].ref = ref | 0; this._stencil[f].valueMask = mask >>> 0; }
rawGL.stencilFuncSeparate(face >>> 0, func, ref | 0, mask >>> 0);
}
stencilMask(mask) {
this._checkArgs('stencilMask', 1, arguments.length);
this.stencilMaskSeparate(GL.FRONT_AND_BACK, mask);
}
stencilMaskSeparate(face, mask) {
this._checkArgs('stencilMaskSeparate', 2, arguments.length);
const faces = this._stencilFaces(face);
if (!faces) return this._error(GL.INVALID_ENUM, 'stencilMaskSeparate', 'invalid face');
for (const f of faces) this._stencil[f].writeMask = mask >>> 0;
rawGL.stencilMaskSeparate(face >>> 0, mask >>> 0);
}
stencilOp(fail, zfail, zpass) {
this._checkArgs('stencilOp', 3, arguments.length);
this._stencilOp('stencilOp', GL.FRONT_AND_BACK, fail, zfail, zpass);
}
stencilOpSeparate(face, fail, zfail, zpass) {
this._checkArgs('stencilOpSeparate', 4, arguments.length);
this._stencilOp('stencilOpSeparate', face, fail, zfail, zpass);
}
_stencilOp(fn, face, fail, zfail, zpass) {
const faces = this._stencilFaces(face);
fail >>>= 0; zfail >>>= 0; zpass >>>= 0;
if (!faces || VALID.stencilOp.indexOf(fail) < 0 || VALID.stencilOp.indexOf(zfail) < 0 || VALID.stencilOp.indexOf(zpass) < 0) {
return this._glError(GL.INVALID_ENUM, fn, 'Invalid stencil.');
}
for (const f of faces) { this._stencil[f].fail = fail; this._stencil[f].zfail = zfail; this._stencil[f].zpass = zpass; }
rawGL.stencilOpSeparate(face >>> 0, fail, zfail, zpass);
}
pixelStorei(pname, param) {
this._checkArgs('pixelStorei', 2, arguments.length);
pname >>>= 0;
switch (pname) {
case GL.PACK_ALIGNMENT:
case GL.UNPACK_ALIGNMENT:
param |= 0;
if (param !== 1 && param !== 2 && param !== 4 && param !== 8) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'invalid parameter for alignment');
if (pname === GL.PACK_ALIGNMENT) this._packAlignment = param; else this._unpackAlignment = param;
rawGL.pixelStorei(pname, param);
return;
case GL.UNPACK_FLIP_Y_WEBGL: this._unpackFlipY = !!param; return;
case GL.UNPACK_PREMULTIPLY_ALPHA_WEBGL: this._unpackPremultiplyAlpha = !!param; return;
case GL.UNPACK_COLORSPACE_CONVERSION_WEBGL:
param >>>= 0;
if (param !== GL.NONE && param !== GL.BROWSER_DEFAULT_WEBGL) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'invalid parameter for UNPACK_COLORSPACE_CONVERSION_WEBGL');
this._unpackColorspaceConversion = param;
return;
}
this._error(GL.INVALID_ENUM, 'pixelStorei', 'invalid parameter name');
}

compressedTexImage2D(target, level, internalformat) {
this._checkArgs('compressedTexImage2D', 7, arguments.length);
this._error(GL.INVALID_ENUM, 'compressedTexImage2D', 'invalid format');
}
compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
this._error(GL.INVALID_ENUM, 'compressedTexSubImage2D', 'invalid format');
}
get drawingBufferFormat() { return GL.RGBA8; }

drawingBufferStorage(format, width, height) {
this._checkArgs('drawingBufferStorage', 3, arguments.length);
if ((format >>> 0) !== GL.RGBA8) return this._error(GL.INVALID_ENUM, 'drawingBufferStorage', 'invalid internalformat');
if ((width | 0) !== this.drawingBufferWidth || (height | 0) !== this.drawingBufferHeight) {
warnOnce('the drawing buffer keeps the size of its canvas; drawingBufferStorage(' + width + ', ' + height + ') is ignored');
}
}
finish() { rawGL.finish(); }
flush() { rawGL.flush(); }
getContextAttributes() { return Object.assign({}, this._attributes); }



_colorBits() {
const framebuffer = this._framebuffer;
if (!framebuffer) return [8, 8, 8, this._attributes.alpha ? 8 : 0, this._attributes.depth ? 24 : 0, this._attributes.stencil ? 8 : 0];
const bits = [0, 0, 0, 0, 0, 0];
const color = framebuffer._attachments.get(GL.COLOR_ATTACHMENT0);
if (color && color.object instanceof WebGLTexture) {
const level = this._level(color.object, color.textarget, color.level);
if (level) {
const size = level.type === GL.FLOAT ? 32 : level.type === EXT.HALF_FLOAT_OES ? 16 : 8;
const packed = { [GL.UNSIGNED_SHORT_5_6_5]: [5, 6, 5, 0], [GL.UNSIGNED_SHORT_4_4_4_4]: [4, 4, 4, 4], [GL.UNSIGNED_SHORT_5_5_5_1]: [5, 5, 5, 1] }[level.type];
if (packed) { bits[0] = packed[0]; bits[1] = packed[1]; bits[2] = packed[2]; bits[3] = packed[3]; }
else {
const c = formatComponents(level.format);
if (level.format === GL.ALPHA) bits[3] = size;
else { bits[0] = size; if (c >= 3) { bits[1] = bits[2] = size; } if (c === 4 || level.format === GL.LUMINANCE_ALPHA) bits[3] = size; }
}
}
} else if (color && color.object instanceof WebGLRenderbuffer) {
const table = { [GL.RGBA4]: [4, 4, 4, 4], [GL.RGB565]: [5, 6, 5, 0], [GL.RGB5_A1]: [5, 5, 5, 1], [EXT.SRGB8_ALPHA8_EXT]: [8, 8, 8, 8] }[color.object._format];
if (table) for (let i = 0; i < 4; i++) bits[i] = table[i];
}
const depthOf = function (at) {
if (!at) return [0, 0];
if (at.object instanceof WebGLRenderbuffer) {
if (at.object._format === GL.DEPTH_COMPONENT16) return [16, 0];
if (at.object._format === GL.STENCIL_INDEX8) return [0, 8];
if (at.object._format === GL.DEPTH_STENCIL) return at.object._glFormat === EXT.DEPTH24_STENCIL8_OES ? [24, 8] : [16, 0];
}
return at.object instanceof WebGLTexture ? [24, 8] : [0, 0];
};
const a = framebuffer._attachments;
const d = depthOf(a.get(GL.DEPTH_ATTACHMENT)), s = depthOf(a.get(GL.STENCIL_ATTACHMENT)), ds = depthOf(a.get(GL.DEPTH_STENCIL_ATTACHMENT));
bits[4] = Math.max(d[0], ds[0]);
bits[5] = Math.max(s[1], ds[1]);
return bits;
}

getParameter(pname) {
this._checkArgs('getParameter', 1, arguments.length);
pname >>>= 0;
const unit = this._textureUnits[this._activeUnit];
switch (pname) {
case GL.ACTIVE_TEXTURE: return GL.TEXTURE0 + this._activeUnit;
case GL.ALIASED_LINE_WIDTH_RANGE: return new Float32Array([1, 1]);
case GL.ALIASED_POINT_SIZE_RANGE: return new Float32Array([1, 1]);
case GL.RED_BITS: return this._colorBits()[0];
case GL.GREEN_BITS: return this._colorBits()[1];
case GL.BLUE_BITS: return this._colorBits()[2];
case GL.ALPHA_BITS: return this._colorBits()[3];
case GL.DEPTH_BITS: return this._colorBits()[4];
case GL.STENCIL_BITS: return this._colorBits()[5];
case GL.ARRAY_BUFFER_BINDING: return this._arrayBuffer;
case GL.ELEMENT_ARRAY_BUFFER_BINDING: return this._elementArrayBuffer;
case GL.FRAMEBUFFER_BINDING: return this._framebuffer;
case GL.RENDERBUFFER_BINDING: return this._renderbuffer;
case GL.CURRENT_PROGRAM: return this._program;
case GL.TEXTURE_BINDING_2D: return unit.texture2D;
case GL.TEXTURE_BINDING_CUBE_MAP: return unit.cube;
case GL.BLEND: case GL.CULL_FACE: case GL.DEPTH_TEST: case GL.DITHER: case GL.POLYGON_OFFSET_FILL:
case GL.SAMPLE_ALPHA_TO_COVERAGE: case GL.SAMPLE_COVERAGE: case GL.SCISSOR_TEST: case GL.STENCIL_TEST:
return this._enabled.get(pname);
case GL.BLEND_COLOR: return new Float32Array(this._blendColor);
case GL.BLEND_EQUATION_RGB: return this._blendEquation[0];
case GL.BLEND_EQUATION_ALPHA: return this._blendEquation[1];
case GL.BLEND_SRC_RGB: return this._blendFunc[0];
case GL.BLEND_DST_RGB: return this._blendFunc[1];
case GL.BLEND_SRC_ALPHA: return this._blendFunc[2];
case GL.BLEND_DST_ALPHA: return this._blendFunc[3];
case GL.COLOR_CLEAR_VALUE: return new Float32Array(this._clearColor);
case GL.COLOR_WRITEMASK: return this._colorMask.slice();
case GL.COMPRESSED_TEXTURE_FORMATS: return new Uint32Array(0);
case GL.CULL_FACE_MODE: return this._cullFace;
case GL.DEPTH_CLEAR_VALUE: return this._clearDepth;
case GL.DEPTH_FUNC: return this._depthFunc;
case GL.DEPTH_RANGE: return new Float32Array(this._depthRange);
case GL.DEPTH_WRITEMASK: return this._depthMask;
case GL.FRONT_FACE: return this._frontFace;
case GL.GENERATE_MIPMAP_HINT: return this._hints.get(pname);
case GL.IMPLEMENTATION_COLOR_READ_FORMAT: return GL.RGBA;
case GL.IMPLEMENTATION_COLOR_READ_TYPE: return GL.UNSIGNED_BYTE;
case GL.LINE_WIDTH: return this._lineWidth;
case GL.MAX_COMBINED_TEXTURE_IMAGE_UNITS: return this._limits.maxCombinedTextureUnits;
case GL.MAX_CUBE_MAP_TEXTURE_SIZE: return this._limits.maxCubeMapTextureSize;
case GL.MAX_RENDERBUFFER_SIZE: return this._limits.maxRenderbufferSize;
case GL.MAX_TEXTURE_SIZE: return this._limits.maxTextureSize;
case GL.MAX_VERTEX_ATTRIBS: return this._limits.maxVertexAttribs;
case GL.MAX_VIEWPORT_DIMS: return new Int32Array([this._limits.maxViewportDims, this._limits.maxViewportDims]);
case GL.MAX_TEXTURE_IMAGE_UNITS: return this._linkedLimits().maxTextureImageUnits;
case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS: return this._linkedLimits().maxVertexTextureImageUnits;
case GL.MAX_VERTEX_UNIFORM_VECTORS: return this._linkedLimits().maxVertexUniformVectors;
case GL.MAX_FRAGMENT_UNIFORM_VECTORS: return this._linkedLimits().maxFragmentUniformVectors;
case GL.MAX_VARYING_VECTORS: return this._linkedLimits().maxVaryingVectors;
case GL.PACK_ALIGNMENT: return this._packAlignment;
case GL.UNPACK_ALIGNMENT: return this._unpackAlignment;
case GL.POLYGON_OFFSET_FACTOR: return this._polygonOffset[0];
case GL.POLYGON_OFFSET_UNITS: return this._polygonOffset[1];
case GL.SAMPLE_BUFFERS: return 0;
case GL.SAMPLES: return 0;
case GL.SAMPLE_COVERAGE_VALUE: return this._sampleCoverage[0];
case GL.SAMPLE_COVERAGE_INVERT: return this._sampleCoverage[1];
case GL.SCISSOR_BOX: return new Int32Array(this._scissor);
case GL.VIEWPORT: return new Int32Array(this._viewport);
case GL.STENCIL_CLEAR_VALUE: return this._clearStencil;
case GL.STENCIL_FUNC: return this._stencil[0].func;
case GL.STENCIL_REF: return this._stencil[0].ref;
case GL.STENCIL_VALUE_MASK: return this._stencil[0].valueMask;
case GL.STENCIL_WRITEMASK: return this._stencil[0].writeMask;
case GL.STENCIL_FAIL: return this._stencil[0].fail;
case GL.STENCIL_PASS_DEPTH_FAIL: return this._stencil[0].zfail;
case GL.STENCIL_PASS_DEPTH_PASS: return this._stencil[0].zpass;
case GL.STENCIL_BACK_FUNC: return this._stencil[1].func;
case GL.STENCIL_BACK_REF: return this._stencil[1].ref;
case GL.STENCIL_BACK_VALUE_MASK: return this._stencil[1].valueMask;
case GL.STENCIL_BACK_WRITEMASK: return this._stencil[1].writeMask;
case GL.STENCIL_BACK_FAIL: return this._stencil[1].fail;
case GL.STENCIL_BACK_PASS_DEPTH_FAIL: return this._stencil[1].zfail;
case GL.STENCIL_BACK_PASS_DEPTH_PASS: return this._stencil[1].zpass;
case GL.SUBPIXEL_BITS: return 4;
case GL.UNPACK_FLIP_Y_WEBGL: return this._unpackFlipY;
case GL.UNPACK_PREMULTIPLY_ALPHA_WEBGL: return this._unpackPremultiplyAlpha;
case GL.UNPACK_COLORSPACE_CONVERSION_WEBGL: return this._unpackColorspaceConversion;
case GL.VENDOR: return 'vornix';
case GL.RENDERER: return 'vornix WebGL over OpenGL ES 2.0';
case GL.VERSION: return 'WebGL 1.0 (OpenGL ES 2.0 vornix)';
case GL.SHADING_LANGUAGE_VERSION: return 'WebGL GLSL ES 1.0 (OpenGL ES GLSL ES 1.0 vornix)';
case EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES:
if (this._extensionEnabled('OES_standard_derivatives')) return this._hints.get(pname);
break;
case EXT.VERTEX_ARRAY_BINDING_OES:
if (this._extensionEnabled('OES_vertex_array_object')) return this._vertexArray === this._defaultVertexArray ? null : this._vertexArray;
break;
case EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT:

if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return 2;
break;
}
this._error(GL.INVALID_ENUM, 'getParameter', 'invalid parameter name');
return null;
}
});




defineMethods(WebGLRenderingContext, class {


createBuffer() {
const name = this._freeBuffers.length ? this._freeBuffers.pop() : this._owned('buffer', newGLName('buffer'));
return new WebGLBuffer(CONTEXT_TOKEN, this, name);
}
bindBuffer(target, buffer) {
this._checkArgs('bindBuffer', 2, arguments.length);
target >>>= 0;
if (!this._bindable(buffer, WebGLBuffer, 'bindBuffer', 2)) return;
if (target !== GL.ARRAY_BUFFER && target !== GL.ELEMENT_ARRAY_BUFFER) return this._error(GL.INVALID_ENUM, 'bindBuffer', 'invalid target');
buffer = buffer || null;
if (buffer) {
if (buffer._target && buffer._target !== target) return this._error(GL.INVALID_OPERATION, 'bindBuffer', this._targetConflict(buffer._target));
buffer._target = target;
}
rawGL.bindBuffer(target, glName(buffer));
if (target === GL.ARRAY_BUFFER) { this._arrayBuffer = buffer; return; }
const replaced = this._elementArrayBuffer;
this._elementArrayBuffer = buffer;
if (replaced !== buffer) this._releaseIfUnused(replaced);
}


_targetConflict(first) { return 'buffers can not be used with multiple targets'; }
_boundBuffer(target) {
target >>>= 0;
if (target === GL.ARRAY_BUFFER) return [target, this._arrayBuffer];
if (target === GL.ELEMENT_ARRAY_BUFFER) return [target, this._elementArrayBuffer];
return [0, null];
}
bufferData(target, data, usage) {
this._checkArgs('bufferData', 3, arguments.length);
const bound = this._boundBuffer(target);
usage >>>= 0;
let bytes;
if (data === null) return this._error(GL.INVALID_VALUE, 'bufferData', 'no data');
if (data instanceof ArrayBuffer || ArrayBuffer.isView(data)) {
bytes = ownedBytes(data);
} else {
const size = Math.trunc(Number(data)) || 0;
if (!bound[0]) return this._error(GL.INVALID_ENUM, 'bufferData', 'invalid target');
if (size < 0) return this._error(GL.INVALID_VALUE, 'bufferData', 'size < 0');
try { bytes = new Uint8Array(size); } catch (e) { return this._error(GL.OUT_OF_MEMORY, 'bufferData', 'out of memory'); }
}
if (!bound[0] || !this._usageValid(usage)) return this._error(GL.INVALID_ENUM, 'bufferData', 'invalid usage');
const buffer = bound[1];
if (!buffer) return this._error(GL.INVALID_OPERATION, 'bufferData', 'no buffer');
rawGL.bufferData(bound[0], bytes, usage);
buffer._size = bytes.byteLength;
buffer._usage = usage;
buffer._version++;
buffer._maxIndexCache = null;
if (this._keepsShadow(buffer)) {
buffer._shadow = bytes === data || bytes.buffer === data ? new Uint8Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)) :
new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
}
}
_usageValid(usage) { return VALID.usage.indexOf(usage) >= 0; }


_keepsShadow(buffer) { return buffer._target === GL.ELEMENT_ARRAY_BUFFER || this._keepArrayShadows; }
bufferSubData(target, offset, data) {
this._checkArgs('bufferSubData', 3, arguments.length);
const bound = this._boundBuffer(target);
if (!bound[0]) return this._error(GL.INVALID_ENUM, 'bufferSubData', 'invalid target');
const buffer = bound[1];
if (!buffer) return this._error(GL.INVALID_OPERATION, 'bufferSubData', 'no buffer');
offset = Math.trunc(Number(offset)) || 0;
if (data === null || data === undefined) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'no data');
if (!(data instanceof ArrayBuffer || ArrayBuffer.isView(data))) throw this._typeError('bufferSubData', notOfType(3, 'ArrayBuffer'));
if (offset < 0) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'offset < 0');
const length = data.byteLength;
if (offset + length > buffer._size) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'buffer overflow');
const bytes = ownedBytes(data);
rawGL.bufferSubData(bound[0], offset, bytes);
buffer._version++;
buffer._maxIndexCache = null;
if (buffer._shadow) buffer._shadow.set(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength), offset);
}
getBufferParameter(target, pname) {
this._checkArgs('getBufferParameter', 2, arguments.length);
const bound = this._boundBuffer(target);
pname >>>= 0;
if (!bound[0]) { this._error(GL.INVALID_ENUM, 'getBufferParameter', 'invalid target'); return null; }
if (pname !== GL.BUFFER_SIZE && pname !== GL.BUFFER_USAGE) { this._error(GL.INVALID_ENUM, 'getBufferParameter', 'invalid parameter name'); return null; }
if (!bound[1]) { this._error(GL.INVALID_OPERATION, 'getBufferParameter', 'no buffer'); return null; }
return pname === GL.BUFFER_SIZE ? bound[1]._size : bound[1]._usage;
}
isBuffer(buffer) {
return this._isLive(buffer, WebGLBuffer, 'isBuffer') && buffer._target !== 0 && rawGL.isBuffer(buffer._name);
}




deleteBuffer(buffer) {
if (!this._startDelete(buffer, WebGLBuffer, 'deleteBuffer')) return;
if (this._arrayBuffer === buffer) { rawGL.bindBuffer(GL.ARRAY_BUFFER, 0); this._arrayBuffer = null; }
if (this._elementArrayBuffer === buffer) { rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, 0); this._elementArrayBuffer = null; }
for (const attrib of this._attribs) if (attrib.buffer === buffer) attrib.buffer = null;
this._releaseIfUnused(buffer);
}

_releaseIfUnused(buffer) {
if (!buffer || !buffer._deleted || buffer._released) return;
for (const vertexArray of [this._defaultVertexArray].concat(Array.from(this._vertexArrays))) {
if (vertexArray._elementArrayBuffer === buffer) return;
for (const attrib of vertexArray._attribs) if (attrib.buffer === buffer) return;
}
buffer._released = true;
if (buffer._target) {
const current = buffer._target === GL.ARRAY_BUFFER ? this._arrayBuffer : this._elementArrayBuffer;
rawGL.bindBuffer(buffer._target, buffer._name);
rawGL.bufferData(buffer._target, new Uint8Array(0), GL.STATIC_DRAW);
rawGL.bindBuffer(buffer._target, glName(current));
}
buffer._shadow = null;
this._freeBuffers.push(buffer._name);
}
});







function invalidDrawMode(mode) {
return mode === 0xe ? 'GL_EXT_tessellation_shader extension not enabled.' : 'Invalid draw mode.';
}

defineMethods(WebGLRenderingContext, class {





_newVertexArray(attribCount) { return new WebGLVertexArrayObjectOES(CONTEXT_TOKEN, this, attribCount); }
_vertexArrayCall(name) { return 'OESVertexArrayObject.' + name + 'OES'; }
_createVertexArray() {
const vertexArray = this._newVertexArray(this._attribs.length);
this._vertexArrays.add(vertexArray);
return vertexArray;
}
_isVertexArray(vertexArray) {
return this._isLive(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('isVertexArray')) && vertexArray._bound;
}
_deleteVertexArray(vertexArray) {
if (!this._startDelete(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('deleteVertexArray'))) return;
if (this._vertexArray === vertexArray) this._bindVertexArray(null);
this._vertexArrays.delete(vertexArray);
this._releaseIfUnused(vertexArray._elementArrayBuffer);
for (const attrib of vertexArray._attribs) this._releaseIfUnused(attrib.buffer);
}
_bindVertexArray(vertexArray) {
if (!this._bindable(vertexArray, this._defaultVertexArray.constructor, this._vertexArrayCall('bindVertexArray'), 1)) return;
const next = vertexArray || this._defaultVertexArray;
const previous = this._vertexArray;
if (next === previous) return;
next._bound = true;
for (let i = 0; i < next._attribs.length; i++) {
const to = next._attribs[i], from = previous._attribs[i];
if (to.buffer && (to.buffer !== from.buffer || !this._sameAttribPointer(to, from))) {
rawGL.bindBuffer(GL.ARRAY_BUFFER, to.buffer._name);
this._specifyAttribPointer(i, to);
}
if (to.enabled !== from.enabled) { if (to.enabled) rawGL.enableVertexAttribArray(i); else rawGL.disableVertexAttribArray(i); }
}
rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
if (next._elementArrayBuffer !== previous._elementArrayBuffer) rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(next._elementArrayBuffer));
this._vertexArray = next;
this._attribs = next._attribs;
}





_attribIndex(fn, index) {
index >>>= 0;
if (index < this._attribs.length) return index;
if (/^vertexAttribI?[1-4]/.test(fn)) this._glError(GL.INVALID_VALUE, fn, 'Index must be less than MAX_VERTEX_ATTRIBS.');
else this._error(GL.INVALID_VALUE, fn, 'index out of range');
return -1;
}
enableVertexAttribArray(index) {
this._checkArgs('enableVertexAttribArray', 1, arguments.length);
index = this._attribIndex('enableVertexAttribArray', index);
if (index < 0) return;
this._attribs[index].enabled = true;
rawGL.enableVertexAttribArray(index);
}
disableVertexAttribArray(index) {
this._checkArgs('disableVertexAttribArray', 1, arguments.length);
index = this._attribIndex('disableVertexAttribArray', index);
if (index < 0) return;
this._attribs[index].enabled = false;
rawGL.disableVertexAttribArray(index);
}
vertexAttribPointer(index, size, type, normalized, stride, offset) {
this._checkArgs('vertexAttribPointer', 6, arguments.length);
this._attribPointer('vertexAttribPointer', index, size, type, !!normalized, stride, offset, false);
}


_attribComponentBytes(fn, size, type) {
const typeSize = attribTypeSize(type);
if (size < 1 || size > 4) { this._glError(GL.INVALID_VALUE, fn, 'Vertex attribute size must be 1, 2, 3, or 4.'); return 0; }
if (!typeSize) { this._glError(GL.INVALID_ENUM, fn, 'Invalid type.'); return 0; }
return typeSize;
}


_attribPointer(fn, index, size, type, normalized, stride, offset, integer) {
index = this._attribIndex(fn, index);
if (index < 0) return;
size |= 0; type >>>= 0; stride |= 0;
offset = Math.trunc(Number(offset)) || 0;
if (offset < 0) return this._error(GL.INVALID_VALUE, fn, 'offset < 0');
if (!this._arrayBuffer && offset !== 0) return this._error(GL.INVALID_OPERATION, fn, 'no ARRAY_BUFFER is bound and offset is non-zero');
const typeSize = this._attribComponentBytes(fn, size, type, integer);
if (!typeSize) return;
if (stride < 0) return this._glError(GL.INVALID_VALUE, fn, 'Negative stride.');
if (stride > 255) return this._glError(GL.INVALID_VALUE, fn, 'Stride is over the maximum stride allowed by WebGL.');
if (stride % typeSize) return this._glError(GL.INVALID_OPERATION, fn, 'Stride must be a multiple of the passed in datatype.');
if (offset % typeSize) return this._glError(GL.INVALID_OPERATION, fn, 'Offset must be a multiple of the passed in datatype.');
const attrib = this._attribs[index];
const replaced = attrib.buffer;
attrib.buffer = this._arrayBuffer;
if (replaced !== attrib.buffer) this._releaseIfUnused(replaced);
attrib.size = size;
attrib.type = type;
attrib.normalized = normalized;
attrib.stride = stride;
attrib.offset = offset;
attrib.integer = integer;
if (integer) rawGL.vertexAttribIPointer(index, size, type, stride, offset);
else rawGL.vertexAttribPointer(index, size, type, normalized, stride, offset);
}
_vertexAttrib(fn, index, values, count) {
index = this._attribIndex(fn, index);
if (index < 0) return;
const value = this._attribValues[index];
value[0] = +values[0];
value[1] = count > 1 ? +values[1] : 0;
value[2] = count > 2 ? +values[2] : 0;
value[3] = count > 3 ? +values[3] : 1;
rawGL.vertexAttrib4f(index, value[0], value[1], value[2], value[3]);
}
vertexAttrib1f(index, x) { this._checkArgs('vertexAttrib1f', 2, arguments.length); this._vertexAttrib('vertexAttrib1f', index, [x], 1); }
vertexAttrib2f(index, x, y) { this._checkArgs('vertexAttrib2f', 3, arguments.length); this._vertexAttrib('vertexAttrib2f', index, [x, y], 2); }
vertexAttrib3f(index, x, y, z) { this._checkArgs('vertexAttrib3f', 4, arguments.length); this._vertexAttrib('vertexAttrib3f', index, [x, y, z], 3); }
vertexAttrib4f(index, x, y, z, w) { this._checkArgs('vertexAttrib4f', 5, arguments.length); this._vertexAttrib('vertexAttrib4f', index, [x, y, z, w], 4); }
_vertexAttribv(method, index, values, count) {
this._checkArgs(method, 2, arguments.length - 2);
if (this._listLength(values, method) < count) return this._error(GL.INVALID_VALUE, method, 'invalid array');
this._vertexAttrib(method, index, values, count);
}
vertexAttrib1fv(index, values) { this._vertexAttribv('vertexAttrib1fv', index, values, 1); }
vertexAttrib2fv(index, values) { this._vertexAttribv('vertexAttrib2fv', index, values, 2); }
vertexAttrib3fv(index, values) { this._vertexAttribv('vertexAttrib3fv', index, values, 3); }
vertexAttrib4fv(index, values) { this._vertexAttribv('vertexAttrib4fv', index, values, 4); }
getVertexAttrib(index, pname) {
this._checkArgs('getVertexAttrib', 2, arguments.length);
index = this._attribIndex('getVertexAttrib', index);
if (index < 0) return null;
const a = this._attribs[index];
switch (pname >>> 0) {
case GL.VERTEX_ATTRIB_ARRAY_BUFFER_BINDING: return a.buffer;
case GL.VERTEX_ATTRIB_ARRAY_ENABLED: return a.enabled;
case GL.VERTEX_ATTRIB_ARRAY_SIZE: return a.size;
case GL.VERTEX_ATTRIB_ARRAY_STRIDE: return a.stride;
case GL.VERTEX_ATTRIB_ARRAY_TYPE: return a.type;
case GL.VERTEX_ATTRIB_ARRAY_NORMALIZED: return a.normalized;
case GL.CURRENT_VERTEX_ATTRIB: return new Float32Array(this._attribValues[index]);
case EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: if (this._extensionEnabled('ANGLE_instanced_arrays')) return a.divisor; break;
}
this._error(GL.INVALID_ENUM, 'getVertexAttrib', 'invalid parameter name');
return null;
}
getVertexAttribOffset(index, pname) {
this._checkArgs('getVertexAttribOffset', 2, arguments.length);
index = this._attribIndex('getVertexAttribOffset', index);
if (index < 0) return 0;
if ((pname >>> 0) !== GL.VERTEX_ATTRIB_ARRAY_POINTER) { this._glError(GL.INVALID_ENUM, 'glGetVertexAttribPointervRobustANGLE', 'The <pname> is unknown.'); return 0; }
return this._attribs[index].offset;
}



_applyAttrib(to, from) {
const a = this._attribs[from];
if (a.buffer) {
rawGL.bindBuffer(GL.ARRAY_BUFFER, a.buffer._name);
this._specifyAttribPointer(to, a);
}
if (a.enabled && a.buffer) rawGL.enableVertexAttribArray(to); else rawGL.disableVertexAttribArray(to);
this._applyAttribValue(to, from);
}


_specifyAttribPointer(index, a) { rawGL.vertexAttribPointer(index, a.size, a.type, a.normalized, a.stride, a.offset); }
_sameAttribPointer(a, b) {
return a.size === b.size && a.type === b.type && a.normalized === b.normalized && a.stride === b.stride && a.offset === b.offset;
}
_applyAttribValue(to, from) {
const value = this._attribValues[from];
rawGL.vertexAttrib4f(to, value[0], value[1], value[2], value[3]);
}










_stencilFacesAgree() {
if (!this._enabled.get(GL.STENCIL_TEST)) return true;
const front = this._stencil[0], back = this._stencil[1];
if (front.ref === back.ref && front.valueMask === back.valueMask && front.writeMask === back.writeMask) return true;
const max = 0xff;
const clamp = function (ref) { return Math.min(Math.max(ref, 0), max); };
return clamp(front.ref) === clamp(back.ref) && (front.valueMask & max) === (back.valueMask & max) &&
(front.writeMask & max) === (back.writeMask & max);
}


_programInUse(fn) {
const program = this._program;
if (program && program._linked) return true;
this._error(GL.INVALID_OPERATION, fn, 'no valid shader program in use');
return false;
}


_framebufferEmpty(fn) {
if (!this._framebuffer || this._framebuffer._attachments.size) return false;
this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, 'Framebuffer is incomplete: No attachments and default size is zero.');
return true;
}


_feedbackLoop() {
const framebuffer = this._framebuffer;
if (!framebuffer) return false;
const attached = new Set();
for (const at of framebuffer._attachments.values()) if (at.object instanceof WebGLTexture) attached.add(at.object);
if (!attached.size) return false;
for (const uniform of this._program._linked.uniforms) {
const info = TYPE_INFO[uniform.type];
if (!info || info.kind !== 's') continue;
for (let e = 0; e < uniform.size; e++) {
const unit = this._textureUnits[uniform.values ? uniform.values[e] : 0];
if (!unit) continue;
for (const field of ['texture2D', 'cube', 'texture3D', 'texture2DArray']) if (unit[field] && attached.has(unit[field])) return true;
}
}
return false;
}
_checkDraw(fn, lastVertex, instances) {
const program = this._program;
if (this._framebufferEmpty(fn)) return false;
if (this._feedbackLoop()) {
this._glError(GL.INVALID_OPERATION, fn, 'Feedback loop formed between Framebuffer and active Texture.');
return false;
}
if (!this._stencilFacesAgree()) {
this._glError(GL.INVALID_OPERATION, fn, 'Stencil reference and mask values must be the same for front facing and back facing triangles.');
return false;
}
const attribs = this._attribs;
for (let i = 0; i < attribs.length; i++) {
if (attribs[i].enabled && !attribs[i].buffer) { this._error(GL.INVALID_OPERATION, fn, 'no buffer is bound to enabled attribute'); return false; }
}
if (this._divisorsSet) {
let divided = 0, undivided = 0;
for (let i = 0; i < attribs.length; i++) if (attribs[i].enabled) { if (attribs[i].divisor) divided++; else undivided++; }

if (divided && !undivided) { this._glError(GL.INVALID_OPERATION, fn, 'At least one enabled attribute must have a divisor of zero.'); return false; }
}
if (lastVertex < 0) return true;
for (const attribute of program._linked.attributes) {
for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
const a = attribs[attribute.scriptLocation + s];
if (!a || !a.enabled) continue;
const last = a.divisor ? Math.ceil(instances / a.divisor) - 1 : lastVertex;
if (last < 0) continue;
const elementBytes = this._attribElementBytes(a);
const stride = a.stride || elementBytes;
if (a.offset + last * stride + elementBytes > a.buffer._size) { this._glError(GL.INVALID_OPERATION, fn, 'Vertex buffer is not big enough for the draw call'); return false; }
}
}
return true;
}
_attribElementBytes(a) { return a.size * attribTypeSize(a.type); }

_drawWithProgramAttributes(draw, times) {
const moved = this._program._linked.moved;
if (!moved.length) { for (let i = 0; i < times; i++) draw(); return; }
for (const pair of moved) this._applyAttrib(pair[0], pair[1]);
try {
for (let i = 0; i < times; i++) draw();
} finally {
for (const pair of moved) this._applyAttrib(pair[0], pair[0]);
rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
}
}
drawArrays(mode, first, count) {
this._checkArgs('drawArrays', 3, arguments.length);
this._drawArrays('drawArrays', mode, first, count, 1);
}
drawElements(mode, count, type, offset) {
this._checkArgs('drawElements', 4, arguments.length);
this._drawElements('drawElements', mode, count, type, offset, 1);
}


_drawArrays(fn, mode, first, count, instances) {
mode >>>= 0; first |= 0; count |= 0; instances |= 0;
if (!this._programInUse(fn)) return;
if (count < 0) return this._clientError(GL.INVALID_VALUE, fn, 'count < 0');
if (instances < 0) return this._clientError(GL.INVALID_VALUE, fn, 'primcount < 0');
if (mode > GL.TRIANGLE_FAN) return this._glError(GL.INVALID_ENUM, fn, invalidDrawMode(mode));
if (first < 0) return this._glError(GL.INVALID_VALUE, fn, 'Negative start.');
if (!this._checkDraw(fn, count && instances ? first + count - 1 : -1, instances) || count === 0 || instances === 0) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
this._issueDrawArrays(mode, first, count, instances);
}


_issueDrawArrays(mode, first, count, instances) {
if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawArrays(mode, first, count); }, instances); return; }
const self = this;
this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawArrays(mode, first, count); }); }, 1);
}
_issueDrawElements(mode, count, type, offset, instances) {
if (!this._divisorsSet) { this._drawWithProgramAttributes(function () { rawGL.drawElements(mode, count, type, offset); }, instances); return; }
const self = this;
this._drawWithProgramAttributes(function () { self._drawInstances(instances, function () { rawGL.drawElements(mode, count, type, offset); }); }, 1);
}

_indexBytes(type) {
if (type === GL.UNSIGNED_BYTE) return 1;
if (type === GL.UNSIGNED_SHORT) return 2;
if (type === GL.UNSIGNED_INT && this._extensionEnabled('OES_element_index_uint')) return 4;
return 0;
}
_drawElements(fn, mode, count, type, offset, instances) {
mode >>>= 0; count |= 0; type >>>= 0; instances |= 0;
offset = Math.trunc(Number(offset)) || 0;
const indexBytes = this._indexBytes(type);
if (type === GL.UNSIGNED_INT && !indexBytes) return this._error(GL.INVALID_ENUM, fn, 'invalid type');
if (offset < 0) return this._error(GL.INVALID_VALUE, fn, 'offset < 0');
if (!this._programInUse(fn)) return;
if (count < 0) return this._clientError(GL.INVALID_VALUE, fn, 'count < 0');
if (instances < 0) return this._clientError(GL.INVALID_VALUE, fn, 'primcount < 0');
if (mode > GL.TRIANGLE_FAN) return this._glError(GL.INVALID_ENUM, fn, invalidDrawMode(mode));
if (!indexBytes) return this._glError(GL.INVALID_ENUM, fn, 'Invalid enum provided.');
const elements = this._elementArrayBuffer;
if (!elements) return this._glError(GL.INVALID_OPERATION, fn, 'Must have element array buffer bound.');
if (offset % indexBytes) return this._glError(GL.INVALID_OPERATION, fn, 'Offset must be a multiple of the passed in datatype.');

if (count && offset + count * indexBytes > elements._size) return this._glError(GL.INVALID_OPERATION, fn, 'Insufficient buffer size.');
if (!this._checkDraw(fn, count && instances ? this._maxIndex(elements, indexBytes, offset, count) : -1, instances) || count === 0 || instances === 0) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
this._issueDrawElements(mode, count, type, offset, instances);
}

_maxIndex(buffer, indexBytes, offset, count) {
const key = indexBytes + ':' + offset + ':' + count;
if (!buffer._maxIndexCache) buffer._maxIndexCache = new Map();
const cached = buffer._maxIndexCache.get(key);
if (cached !== undefined) return cached;
const shadow = buffer._shadow;
const Type = indexBytes === 1 ? Uint8Array : indexBytes === 2 ? Uint16Array : Uint32Array;
const indices = new Type(shadow.buffer, shadow.byteOffset + offset, count);

const restart = this._primitiveRestart ? (indexBytes === 1 ? 0xff : indexBytes === 2 ? 0xffff : 0xffffffff) : -1;
let max = 0;
for (let i = 0; i < indices.length; i++) if (indices[i] > max && indices[i] !== restart) max = indices[i];
if (buffer._maxIndexCache.size > 64) buffer._maxIndexCache.clear();
buffer._maxIndexCache.set(key, max);
return max;
}


});









function instanceValue(a, element) {
const value = [0, 0, 0, 1];
const shadow = a.buffer._shadow;
if (!shadow) {
warnOnce('ANGLE_instanced_arrays: a buffer filled before the extension was enabled gives its instances zeros');
return [0, 0, 0, 0];
}
const bytes = attribTypeSize(a.type);
const view = new DataView(shadow.buffer, shadow.byteOffset, shadow.byteLength);
const at = a.offset + element * (a.stride || a.size * bytes);
for (let c = 0; c < a.size; c++) {
const p = at + c * bytes;
let v;
switch (a.type) {
case GL.BYTE: v = view.getInt8(p); if (a.normalized) v = (2 * v + 1) / 255; break;
case GL.UNSIGNED_BYTE: v = view.getUint8(p); if (a.normalized) v /= 255; break;
case GL.SHORT: v = view.getInt16(p, true); if (a.normalized) v = (2 * v + 1) / 65535; break;
case GL.UNSIGNED_SHORT: v = view.getUint16(p, true); if (a.normalized) v /= 65535; break;
default: v = view.getFloat32(p, true);
}
value[c] = v;
}
return value;
}

defineMethods(WebGLRenderingContext, class {




_vertexAttribDivisor(index, divisor, argumentCount) {
this._checkArgs('ANGLEInstancedArrays.vertexAttribDivisorANGLE', 2, argumentCount);
index = this._attribIndex('vertexAttribDivisorANGLE', index);
if (index < 0) return;
this._attribs[index].divisor = divisor >>> 0;
if (divisor >>> 0) this._divisorsSet = true;
}


_dividedAttributes() {
const found = [];
const linked = this._program._linked;
for (const attribute of linked.attributes) {
for (let s = 0; s < TYPE_INFO[attribute.type].slots; s++) {
const a = this._attribs[attribute.scriptLocation + s];
if (a && a.enabled && a.divisor) found.push({ location: attribute.location + s, script: attribute.scriptLocation + s, attrib: a });
}
}
return found;
}
_drawInstances(instances, draw) {
const divided = this._dividedAttributes();
if (!divided.length) {
for (let i = 0; i < instances; i++) draw();
return;
}
for (const d of divided) rawGL.disableVertexAttribArray(d.location);
try {
for (let i = 0; i < instances; i++) {
for (const d of divided) {
const v = instanceValue(d.attrib, Math.floor(i / d.attrib.divisor));
rawGL.vertexAttrib4f(d.location, v[0], v[1], v[2], v[3]);
}
draw();
}
} finally {
for (const d of divided) {
rawGL.enableVertexAttribArray(d.location);
const value = this._attribValues[d.script];
rawGL.vertexAttrib4f(d.location, value[0], value[1], value[2], value[3]);
}
}
}
});





defineMethods(WebGLRenderingContext, class {



_scratchObjects() {
if (this._scratch) return this._scratch;
const texture = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
const second = this._owned('texture', newGLName('texture', GL.TEXTURE_2D), GL.TEXTURE_2D);
for (const t of [texture, second]) {
rawGL.bindTexture(GL.TEXTURE_2D, t);
rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MIN_FILTER, GL.NEAREST);
rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_MAG_FILTER, GL.NEAREST);
rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE);
rawGL.texParameteri(GL.TEXTURE_2D, GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE);
}
rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[this._activeUnit].texture2D));
this._scratch = { texture: texture, second: second, framebuffer: this._owned('framebuffer', newGLName('framebuffer')), program: 0, buffer: 0 };
return this._scratch;
}

_blitProgram() {
const scratch = this._scratchObjects();
if (scratch.program) return scratch;
const program = this._owned('program', linkedProgram(BLIT_VERTEX_SHADER, BLIT_FRAGMENT_SHADER));
scratch.program = program;
scratch.position = rawGL.getAttribLocation(program, 'position');
scratch.source = rawGL.getUniformLocation(program, 'source');
scratch.size = rawGL.getUniformLocation(program, 'size');
scratch.origin = rawGL.getUniformLocation(program, 'origin');
scratch.flip = rawGL.getUniformLocation(program, 'flip');
scratch.premultiply = rawGL.getUniformLocation(program, 'premultiply');
scratch.buffer = this._owned('buffer', newGLName('buffer'));
rawGL.bindBuffer(GL.ARRAY_BUFFER, scratch.buffer);
rawGL.bufferData(GL.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), GL.STATIC_DRAW);
rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
return scratch;
}






_drawTextureInto(from, to, width, height, flip, premultiply, into) {
const s = this._blitProgram();
const unit = this._textureUnits[this._activeUnit];
const level = into ? into.level : 0, x = into ? into.x : 0, y = into ? into.y : 0;
rawGL.bindTexture(GL.TEXTURE_2D, to);
if (!into) rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE);
rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, to, level);
const complete = s.position >= 0 && rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
if (complete) {
const enabled = [];
for (const [cap, on] of this._enabled) if (on && cap !== GL.DITHER) { enabled.push(cap); rawGL.disable(cap); }
rawGL.colorMask(true, true, true, true);
rawGL.viewport(x, y, width, height);
rawGL.useProgram(s.program);
rawGL.uniform1i(s.source, this._activeUnit);
rawGL.uniform2f(s.size, width, height);
rawGL.uniform2f(s.origin, x, y);
rawGL.uniform1f(s.flip, flip ? 1 : 0);
rawGL.uniform1f(s.premultiply, premultiply);
rawGL.bindTexture(GL.TEXTURE_2D, from);
rawGL.bindBuffer(GL.ARRAY_BUFFER, s.buffer);
rawGL.vertexAttribPointer(s.position, 2, GL.FLOAT, false, 0, 0);
if (GL_IS_ES3) rawGL.vertexAttribDivisor(s.position, 0);
rawGL.enableVertexAttribArray(s.position);
rawGL.drawArrays(GL.TRIANGLES, 0, 3);
this._applyAttrib(s.position, s.position);
rawGL.bindBuffer(GL.ARRAY_BUFFER, glName(this._arrayBuffer));
rawGL.useProgram(glName(this._program));
rawGL.viewport(this._viewport[0], this._viewport[1], this._viewport[2], this._viewport[3]);
rawGL.colorMask(this._colorMask[0], this._colorMask[1], this._colorMask[2], this._colorMask[3]);
for (const cap of enabled) rawGL.enable(cap);
}
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
this._restoreFramebufferBinding();
rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
return complete;
}



_copyTextureInto(from, target, level, x, y, width, height) {
const s = this._scratchObjects();
rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, from, 0);
const complete = rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
if (complete) rawGL.copyTexSubImage2D(target, level, x, y, 0, 0, width, height);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
this._restoreFramebufferBinding();
return complete;
}



createTexture() { return new WebGLTexture(CONTEXT_TOKEN, this); }
_textureName(texture, target) {
if (!texture._name) {
const free = target ? this._freeTextures.get(target) : null;
texture._name = free && free.length ? free.pop() : this._owned('texture', newGLName('texture', target), target);
}
return texture._name;
}
activeTexture(texture) {
this._checkArgs('activeTexture', 1, arguments.length);
const unit = (texture >>> 0) - GL.TEXTURE0;
if (unit < 0 || unit >= this._textureUnits.length) return this._error(GL.INVALID_ENUM, 'activeTexture', 'texture unit out of range');
this._activeUnit = unit;
rawGL.activeTexture(texture >>> 0);
}
bindTexture(target, texture) {
this._checkArgs('bindTexture', 2, arguments.length);
target >>>= 0;
if (!this._bindable(texture, WebGLTexture, 'bindTexture', 2)) return;
const field = this._unitField(target);
if (!field) return this._error(GL.INVALID_ENUM, 'bindTexture', 'invalid target');
texture = texture || null;
if (texture) {
if (texture._target && texture._target !== target) return this._error(GL.INVALID_OPERATION, 'bindTexture', 'textures can not be used with multiple targets');
this._textureName(texture, target);
texture._target = target;
}
rawGL.bindTexture(target, glName(texture));
this._textureUnits[this._activeUnit][field] = texture;
}


_unitField(target) { return target === GL.TEXTURE_2D ? 'texture2D' : target === GL.TEXTURE_CUBE_MAP ? 'cube' : null; }
_boundTexture(target) {
const unit = this._textureUnits[this._activeUnit];
if (target === GL.TEXTURE_2D) return unit.texture2D;
if (target === GL.TEXTURE_CUBE_MAP || isCubeFace(target)) return unit.cube;
return undefined;
}
isTexture(texture) {
return this._isLive(texture, WebGLTexture, 'isTexture') && texture._target !== 0 && rawGL.isTexture(texture._name);
}
deleteTexture(texture) {
if (!this._startDelete(texture, WebGLTexture, 'deleteTexture')) return;
this._detachEverywhere(texture);
const active = this._activeUnit;
for (let i = 0; i < this._textureUnits.length; i++) {
const unit = this._textureUnits[i];
if (unit.texture2D !== texture && unit.cube !== texture) continue;
rawGL.activeTexture(GL.TEXTURE0 + i);
if (unit.texture2D === texture) { rawGL.bindTexture(GL.TEXTURE_2D, 0); unit.texture2D = null; }
if (unit.cube === texture) { rawGL.bindTexture(GL.TEXTURE_CUBE_MAP, 0); unit.cube = null; }
}
rawGL.activeTexture(GL.TEXTURE0 + active);
if (!texture._target) return;

const unit = this._textureUnits[active];
rawGL.bindTexture(texture._target, texture._name);
for (const [imageTarget, levels] of texture._levels) {
for (let level = 0; level < levels.length; level++) {
if (levels[level]) rawGL._texImage2D(imageTarget, level, GL.RGBA, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE);
}
}
rawGL.bindTexture(texture._target, glName(texture._target === GL.TEXTURE_2D ? unit.texture2D : unit.cube));
this._glErrorsSince();

if (!this._attachedAnywhere(texture) && !texture._immutable) this._freeTextures.get(texture._target).push(texture._name);
}
_level(texture, target, level) {
const levels = texture._levels.get(target);
return levels ? levels[level] || null : null;
}
_setLevel(texture, target, level, width, height, format, type) {
let levels = texture._levels.get(target);
if (!levels) { levels = []; texture._levels.set(target, levels); }
levels[level] = { width: width, height: height, format: format, type: type };
}
texParameterf(target, pname, param) { this._checkArgs('texParameterf', 3, arguments.length); this._texParameter(target, pname, param, true); }
texParameteri(target, pname, param) { this._checkArgs('texParameteri', 3, arguments.length); this._texParameter(target, pname, param, false); }


_texParameter(target, pname, param, isFloat) {
target >>>= 0; pname >>>= 0;
const fn = isFloat ? 'texParameterf' : 'texParameteri';
if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid target');
const texture = this._boundTexture(target);
const value = isFloat ? +param : param | 0;
let field;
switch (pname) {
case GL.TEXTURE_MIN_FILTER: if (VALID.minFilter.indexOf(value) < 0) return this._glError(GL.INVALID_ENUM, fn, 'Texture filter not recognized.'); field = '_minFilter'; break;
case GL.TEXTURE_MAG_FILTER: if (VALID.magFilter.indexOf(value) < 0) return this._glError(GL.INVALID_ENUM, fn, 'Texture filter not recognized.'); field = '_magFilter'; break;
case GL.TEXTURE_WRAP_S: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter'); field = '_wrapS'; break;
case GL.TEXTURE_WRAP_T: if (VALID.wrap.indexOf(value) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter'); field = '_wrapT'; break;
case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter, EXT_texture_filter_anisotropic not enabled');
if (!(value >= 1)) return this._glError(GL.INVALID_VALUE, fn, 'Parameter outside of bounds.');
field = '_anisotropy';
break;
default: return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter name');
}
if (!texture) return this._error(GL.INVALID_OPERATION, 'texParameter', 'no texture bound to target');
texture[field] = value;
if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
}
getTexParameter(target, pname) {
this._checkArgs('getTexParameter', 2, arguments.length);
target >>>= 0; pname >>>= 0;
if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) { this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid target'); return null; }
const texture = this._boundTexture(target);
if (!texture) { this._error(GL.INVALID_OPERATION, 'getTexParameter', 'no texture bound to target'); return null; }
switch (pname) {
case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
case GL.TEXTURE_WRAP_S: return texture._wrapS;
case GL.TEXTURE_WRAP_T: return texture._wrapT;
case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
}
this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid parameter name');
return null;
}

_formatTypeAccepted(format, type) {
switch (format) {
case GL.ALPHA: case GL.RGB: case GL.RGBA: case GL.LUMINANCE: case GL.LUMINANCE_ALPHA: break;
case GL.DEPTH_COMPONENT: case GL.DEPTH_STENCIL: if (!this._extensionEnabled('WEBGL_depth_texture')) return GL.INVALID_ENUM; break;
case EXT.SRGB_EXT: case EXT.SRGB_ALPHA_EXT: if (!this._extensionEnabled('EXT_sRGB')) return GL.INVALID_ENUM; break;
default: return GL.INVALID_ENUM;
}
switch (type) {
case GL.UNSIGNED_BYTE: case GL.UNSIGNED_SHORT_5_6_5: case GL.UNSIGNED_SHORT_4_4_4_4: case GL.UNSIGNED_SHORT_5_5_5_1: break;
case GL.FLOAT: if (!this._extensionEnabled('OES_texture_float')) return GL.INVALID_ENUM; break;
case EXT.HALF_FLOAT_OES: if (!this._extensionEnabled('OES_texture_half_float')) return GL.INVALID_ENUM; break;
case GL.UNSIGNED_SHORT: case GL.UNSIGNED_INT: case EXT.UNSIGNED_INT_24_8_WEBGL:
if (!this._extensionEnabled('WEBGL_depth_texture')) return GL.INVALID_ENUM;
break;
default: return GL.INVALID_ENUM;
}

const depthType = type === GL.UNSIGNED_SHORT || type === GL.UNSIGNED_INT || type === EXT.UNSIGNED_INT_24_8_WEBGL;
if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) !== depthType) return GL.INVALID_OPERATION;
if (format === GL.DEPTH_STENCIL && type !== EXT.UNSIGNED_INT_24_8_WEBGL || format === GL.DEPTH_COMPONENT && type === EXT.UNSIGNED_INT_24_8_WEBGL) {
return GL.INVALID_OPERATION;
}
return bytesPerPixel(format, type) ? 0 : GL.INVALID_OPERATION;
}



_formatOrTypeReason(format) {
return this._formatTypeAccepted(format, GL.UNSIGNED_BYTE) === GL.INVALID_ENUM ? 'invalid format' : 'invalid type';
}




_checkTexImage(fn, target, level, internalformat, width, height, border, format, type) {
if (target !== GL.TEXTURE_2D && !isCubeFace(target)) { this._error(GL.INVALID_ENUM, fn, 'invalid texture target'); return null; }

if (internalformat === 0) { this._glError(GL.INVALID_VALUE, 'glTexImage2DRobustANGLE', `Invalid internal format ${glEnum(0)}.`); return null; }
if (this._formatTypeAccepted(internalformat, GL.UNSIGNED_BYTE) === GL.INVALID_ENUM) { this._error(GL.INVALID_VALUE, fn, 'invalid internalformat'); return null; }
const formatError = this._formatTypeAccepted(format, type);
if (formatError === GL.INVALID_ENUM) { this._error(formatError, fn, this._formatOrTypeReason(format)); return null; }
const texture = this._boundTexture(target);
if (!texture) { this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target'); return null; }
const max = target === GL.TEXTURE_2D ? this._limits.maxTextureSize : this._limits.maxCubeMapTextureSize;
const client = fn === 'copyTexImage2D';
let invalid = null;
if (level < 0) invalid = 'level < 0';
else if (Math.pow(2, level) > max) invalid = 'level out of range';
else if (width < 0 || height < 0) invalid = client ? (width < 0 ? 'width < 0' : 'height < 0') : 'width, height or depth < 0';
else if (width > max >> level || height > max >> level) invalid = 'width or height out of range';
else if (isCubeFace(target) && width !== height) invalid = 'width != height for cube map';
else if (border !== 0) invalid = client ? 'border GL_INVALID_VALUE' : 'border != 0';
if (invalid !== null) {
if (client && /^(width|height|border) /.test(invalid)) this._clientError(GL.INVALID_VALUE, fn, invalid);
else this._error(GL.INVALID_VALUE, fn, invalid);
return null;
}
if (level > 0 && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) { this._glError(GL.INVALID_VALUE, 'glTexImage2DRobustANGLE', 'The texture is a non-power-of-two texture.'); return null; }
if (internalformat !== format) { this._glError(GL.INVALID_OPERATION, 'glTexImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.'); return null; }
if (formatError) { this._glError(GL.INVALID_OPERATION, 'glTexImage2DRobustANGLE', 'Invalid format and type combination.'); return null; }
if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) && (target !== GL.TEXTURE_2D || level !== 0)) {
this._error(GL.INVALID_OPERATION, fn, target !== GL.TEXTURE_2D ? 'invalid target for depth texture' : 'level must be 0 for depth formats');
return null;
}
return texture;
}


_unpackedPixels(pixels, width, height, format, type) {
const pixelBytes = bytesPerPixel(format, type);
let bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, imageByteSize(width, height, pixelBytes, this._unpackAlignment));
if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE) bytes = premultiplyRows(bytes, width, height, format, this._unpackAlignment);
if (this._unpackFlipY && height > 1) bytes = flipRows(bytes, width, height, pixelBytes, this._unpackAlignment);
return bytes;
}

texImage2D(target, level, internalformat) {
const count = arguments.length;
if (count !== 6 && count !== 9) {
throw this._typeError('texImage2D', 'Valid arities are: [6, 9], but ' + count + ' arguments provided.');
}
target >>>= 0; level |= 0; internalformat >>>= 0;
if (count === 9) {
const width = arguments[3] | 0, height = arguments[4] | 0, border = arguments[5] | 0;
const format = arguments[6] >>> 0, type = arguments[7] >>> 0, pixels = arguments[8];
if (pixels !== null && pixels !== undefined && !ArrayBuffer.isView(pixels)) throw this._typeError('texImage2D', notOfType(9, 'ArrayBufferView'));
const texture = this._checkTexImage('texImage2D', target, level, internalformat, width, height, border, format, type);
if (!texture) return;
const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
if (pixels === null || pixels === undefined) {


if (needed <= 4 * width * height) rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, new Uint8Array(needed));
} else {
if ((format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL)) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'format can not be set, only rendered to');
if (!typedArrayMatches(type, pixels)) return this._error(GL.INVALID_OPERATION, 'texImage2D', arrayTypeMismatch(type));
if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'ArrayBufferView not big enough for request');
rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, this._unpackedPixels(pixels, width, height, format, type));
}
this._setLevel(texture, target, level, width, height, format, type);
return;
}
const format = arguments[3] >>> 0, type = arguments[4] >>> 0, source = arguments[5];
const image = this._imageSource('texImage2D', source);
if (!image) return;
const texture = this._checkTexImage('texImage2D', target, level, internalformat, image.width, image.height, 0, format, type);
if (!texture) return;
this._uploadImage(texture, target, level, format, type, image, null);
}

texSubImage2D(target, level, xoffset, yoffset) {
const count = arguments.length;
if (count !== 7 && count !== 9) {
throw this._typeError('texSubImage2D', 'Valid arities are: [7, 9], but ' + count + ' arguments provided.');
}
target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0;
let width, height, format, type, pixels = null, image = null;
if (count === 9) {
width = arguments[4] | 0; height = arguments[5] | 0; format = arguments[6] >>> 0; type = arguments[7] >>> 0; pixels = arguments[8];
if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'no pixels');
if (!ArrayBuffer.isView(pixels)) throw this._typeError('texSubImage2D', notOfType(9, 'ArrayBufferView'));
} else {
format = arguments[4] >>> 0; type = arguments[5] >>> 0;
image = this._imageSource('texSubImage2D', arguments[6]);
if (!image) return;
width = image.width; height = image.height;
}
if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'texSubImage2D', 'invalid texture target');
const formatError = this._formatTypeAccepted(format, type);
if (formatError === GL.INVALID_ENUM) return this._error(formatError, 'texSubImage2D', this._formatOrTypeReason(format));
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'no texture bound to target');
const current = this._level(texture, target, level);
if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'level < 0');
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'width, height or depth < 0');
if (xoffset < 0 || yoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'size < 0');
if (!current) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
if (xoffset + width > current.width || yoffset + height > current.height) {
return this._glError(GL.INVALID_VALUE, image ? 'glCopySubTextureCHROMIUM' : 'glTexSubImage2DRobustANGLE', 'Offset overflows texture dimensions.');
}
if (formatError || current.format !== format || current.type !== type) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
if (format === GL.DEPTH_COMPONENT || format === GL.DEPTH_STENCIL) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'format can not be set, only rendered to');
if (width === 0 || height === 0) return;
if (image) { this._uploadImage(texture, target, level, format, type, image, [xoffset, yoffset]); return; }
const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
if (!typedArrayMatches(type, pixels)) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', arrayTypeMismatch(type));
if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'ArrayBufferView not big enough for request');
const bytes = this._unpackedPixels(pixels, width, height, format, type);
if (xoffset === 0 && yoffset === 0 && width === current.width && height === current.height) {

rawGL._texImage2D(target, level, format, width, height, 0, format, type, bytes);
return;
}


if (type === GL.FLOAT || type === EXT.HALF_FLOAT_OES) {
warnOnce('texSubImage2D of part of a floating-point texture is not supported');
return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'part of a floating-point texture can not be replaced here');
}
const rgba = formatToRgba(bytes, width, height, format, type, this._unpackAlignment);
const s = this._scratchObjects();
const unit = this._textureUnits[this._activeUnit];
rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 4);
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, width, height, 0, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
if (!this._copyTextureInto(s.texture, target, level, xoffset, yoffset, width, height)) {
warnOnce('texSubImage2D could not copy through a framebuffer');
this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'the texels could not be copied into place');
}
}



_imageSource(method, source) {
if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
const image = source._image;
const bitmap = source instanceof ImageBitmap;
const premultiplied = bitmap && image.premultiplied === true;
if (image.pixels) return { kind: 'pixels', rgba: image.pixels, width: image.width, height: image.height, bitmap: bitmap, premultiplied: premultiplied };
if (image.asset === null) { this._error(GL.INVALID_VALUE, method, 'no image'); return null; }
return { kind: 'asset', asset: image.asset, width: image.width, height: image.height, bitmap: bitmap, premultiplied: premultiplied };
}
if (isCanvas(source)) {
return canvasTextureSource(source);
}
if (source && typeof source === 'object' && (source.data instanceof Uint8ClampedArray || source.data instanceof Uint8Array) &&
source.width >>> 0 === source.width && source.height >>> 0 === source.height) {
if (source.data.length < source.width * source.height * 4) { this._error(GL.INVALID_VALUE, method, 'ImageData too small for its size'); return null; }
return { kind: 'pixels', rgba: source.data, width: source.width, height: source.height };
}
throw this._typeError(method, "The provided value is not of type '(ImageBitmap or ImageData or HTMLImageElement or HTMLCanvasElement or HTMLVideoElement)'.");
}





_uploadImage(texture, target, level, format, type, image, at) {
const width = image.width, height = image.height;
const flip = this._unpackFlipY && !image.bitmap;

const premultiply = image.bitmap ? image.premultiplied === true : this._unpackPremultiplyAlpha;
if (image.kind === 'pixels') {



const kept = premultiply ? image.premultipliedRGBA : undefined;
let rgba = kept || image.rgba;
if (premultiply && !kept) rgba = premultiplyRows(new Uint8Array(rgba.buffer, rgba.byteOffset, width * height * 4), width, height, GL.RGBA, 4);
if (flip) rgba = flipRows(new Uint8Array(rgba.buffer, rgba.byteOffset, width * height * 4), width, height, 4, 4);
const bytes = rgbaToFormat(rgba, width, height, format, type, this._unpackAlignment);
const saved = [this._unpackFlipY, this._unpackPremultiplyAlpha];
this._unpackFlipY = false;
this._unpackPremultiplyAlpha = false;
try {
const view = type === GL.UNSIGNED_BYTE ? bytes : type === GL.FLOAT ? new Float32Array(bytes.buffer) : new Uint16Array(bytes.buffer);
if (at) this.texSubImage2D(target, level, at[0], at[1], width, height, format, type, view);
else this.texImage2D(target, level, format, width, height, 0, format, type, view);
} finally {
this._unpackFlipY = saved[0];
this._unpackPremultiplyAlpha = saved[1];
}
return;
}
const s = this._scratchObjects();
const unit = this._textureUnits[this._activeUnit];
const plain = !flip && !premultiply && format === GL.RGBA && type === GL.UNSIGNED_BYTE;
if (image.kind === 'asset' && plain && !at) {
const size = rawGL._texImage2D(target, level, format, format, type, image.asset);
if (Array.isArray(size) && size[0] > 0) this._setLevel(texture, target, level, size[0] | 0, size[1] | 0, GL.RGBA, GL.UNSIGNED_BYTE);
else this._error(GL.INVALID_VALUE, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be decoded');
return;
}
if (type === GL.FLOAT || type === EXT.HALF_FLOAT_OES) {
warnOnce('images upload as 8-bit RGBA; a floating-point texture receives them unconverted');
}


const alpha = image.premultipliedPixels ? (premultiply ? 0 : -1) : (premultiply ? 1 : 0);
if (image.texture && target === GL.TEXTURE_2D && format === GL.RGBA && type === GL.UNSIGNED_BYTE && (level === 0 || GL_IS_ES3)) {
const bound = this._boundTexture(target);




const had = this._level(texture, target, level);
const sameLevel = had !== null && had.width === width && had.height === height && had.format === format && had.type === type &&
(had.internalformat === undefined || had.internalformat === GL.RGBA || had.internalformat === GL.RGBA8);
if (!at && !sameLevel) {
rawGL.bindTexture(GL.TEXTURE_2D, glName(bound));
rawGL._texImage2D(target, level, format, width, height, 0, format, type);
this._setLevel(texture, target, level, width, height, format, type);
}
if (this._drawTextureInto(image.texture, glName(bound), width, height, !flip, alpha, { level: level, x: at ? at[0] : 0, y: at ? at[1] : 0 })) return;
}

let source = s.texture;
rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
if (image.kind === 'asset') {
const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
if (!Array.isArray(size) || !(size[0] > 0)) {
rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
this._error(GL.INVALID_VALUE, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be decoded');
return;
}
} else {


rawGL.bindFramebuffer(GL.FRAMEBUFFER, image.framebuffer);
rawGL.copyTexImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 0, 0, width, height, 0);
this._restoreFramebufferBinding();
}
const wantFlip = image.kind === 'framebuffer' ? !flip : flip;


if (wantFlip || alpha) {
if (!this._drawTextureInto(s.texture, s.second, width, height, wantFlip, alpha)) {
warnOnce('could not flip or premultiply an image through a framebuffer; it uploads unchanged');
} else {
source = s.second;
}
}
rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));
if (!at) {
const bound = this._boundTexture(target);
rawGL.bindTexture(target === GL.TEXTURE_2D ? GL.TEXTURE_2D : GL.TEXTURE_CUBE_MAP, glName(bound));
const needed = imageByteSize(width, height, bytesPerPixel(format, type), this._unpackAlignment);
if (needed <= 4 * width * height) rawGL._texImage2D(target, level, format, width, height, 0, format, type);
else rawGL._texImage2D(target, level, format, width, height, 0, format, type, new Uint8Array(needed));
this._setLevel(texture, target, level, width, height, format, type);
}
if (!this._copyTextureInto(source, target, level, at ? at[0] : 0, at ? at[1] : 0, width, height)) {
warnOnce('could not copy an image into a texture of this format');
this._error(GL.INVALID_OPERATION, at ? 'texSubImage2D' : 'texImage2D', 'the image could not be copied into a texture of this format');
}
}

copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
this._checkArgs('copyTexImage2D', 8, arguments.length);
target >>>= 0; level |= 0; internalformat >>>= 0; x |= 0; y |= 0; width |= 0; height |= 0; border |= 0;
if ([GL.ALPHA, GL.LUMINANCE, GL.LUMINANCE_ALPHA, GL.RGB, GL.RGBA].indexOf(internalformat) < 0) return this._error(GL.INVALID_ENUM, 'copyTexImage2D', 'invalid internalformat');
const texture = this._checkTexImage('copyTexImage2D', target, level, internalformat, width, height, border, internalformat, GL.UNSIGNED_BYTE);
if (!texture || this._readFramebufferIncomplete('copyTexImage2D')) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
rawGL.copyTexImage2D(target, level, internalformat, x, y, width, height, 0);
this._setLevel(texture, target, level, width, height, internalformat, GL.UNSIGNED_BYTE);
}
copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
this._checkArgs('copyTexSubImage2D', 8, arguments.length);
target >>>= 0; level |= 0;
if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'copyTexSubImage2D', 'invalid texture target');
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage2D', 'no texture bound to target');
const current = this._level(texture, target, level);
xoffset |= 0; yoffset |= 0; width |= 0; height |= 0;
if (level < 0) return this._error(GL.INVALID_VALUE, 'copyTexSubImage2D', 'level < 0');
if (width < 0) return this._clientError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'width < 0');
if (height < 0) return this._clientError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'height < 0');
if (xoffset < 0 || yoffset < 0) return this._glError(GL.INVALID_VALUE, 'copyTexSubImage2D', 'Negative offset.');
if (!current || xoffset + width > current.width || yoffset + height > current.height) return this._glError(GL.INVALID_VALUE, 'glCopyTexSubImage2D', 'Offset overflows texture dimensions.');
if (this._readFramebufferIncomplete('copyTexSubImage2D')) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
rawGL.copyTexSubImage2D(target, level, xoffset, yoffset, x | 0, y | 0, width, height);
}
generateMipmap(target) {
this._checkArgs('generateMipmap', 1, arguments.length);
target >>>= 0;
if (target !== GL.TEXTURE_2D && target !== GL.TEXTURE_CUBE_MAP) return this._error(GL.INVALID_ENUM, 'generateMipmap', 'invalid target');
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'generateMipmap', 'no texture bound to target');
const faces = target === GL.TEXTURE_2D ? [GL.TEXTURE_2D] : CUBE_FACES;
const base = this._level(texture, faces[0], 0);
if (!base || base.format === GL.DEPTH_COMPONENT || base.format === GL.DEPTH_STENCIL) {
return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
}
if (!isPowerOfTwo(base.width) || !isPowerOfTwo(base.height)) return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'The texture is a non-power-of-two texture.');
for (const face of faces) {
const l = this._level(texture, face, 0);
if (!l || l.width !== base.width || l.height !== base.height || l.format !== base.format || l.type !== base.type) {
return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Cube map texture is not cube complete.');
}
}
rawGL.generateMipmap(target);
for (const face of faces) {
let w = base.width, h = base.height, level = 0;
while (w > 1 || h > 1) {
w = Math.max(1, w >> 1); h = Math.max(1, h >> 1); level++;
this._setLevel(texture, face, level, w, h, base.format, base.type);
}
}
}
});







function incompleteReason(status) {
return status === GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT ? 'Framebuffer is incomplete: No attachments and default size is zero.' :
'Framebuffer is incomplete.';
}

defineMethods(WebGLRenderingContext, class {


createFramebuffer() {
const name = this._freeFramebuffers.length ? this._freeFramebuffers.pop() : this._owned('framebuffer', newGLName('framebuffer'));
const framebuffer = new WebGLFramebuffer(CONTEXT_TOKEN, this, name);
this._framebuffers.add(framebuffer);
return framebuffer;
}
bindFramebuffer(target, framebuffer) {
this._checkArgs('bindFramebuffer', 2, arguments.length);
if (!this._bindable(framebuffer, WebGLFramebuffer, 'bindFramebuffer', 2)) return;
if ((target >>> 0) !== GL.FRAMEBUFFER) return this._error(GL.INVALID_ENUM, 'bindFramebuffer', 'invalid target');
framebuffer = framebuffer || null;
if (framebuffer) framebuffer._bound = true;
this._framebuffer = framebuffer;
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
}
isFramebuffer(framebuffer) {
return this._isLive(framebuffer, WebGLFramebuffer, 'isFramebuffer') && framebuffer._bound && rawGL.isFramebuffer(framebuffer._name);
}
deleteFramebuffer(framebuffer) {
if (!this._startDelete(framebuffer, WebGLFramebuffer, 'deleteFramebuffer')) return;
this._framebuffers.delete(framebuffer);
if (framebuffer._bound) {

rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer._name);
const points = new Set([GL.COLOR_ATTACHMENT0, GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT].concat(Array.from(framebuffer._attachments.keys())));
points.delete(GL.DEPTH_STENCIL_ATTACHMENT);
for (const point of points) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, point, GL.RENDERBUFFER, 0);
framebuffer._attachments.clear();
if (this._framebuffer === framebuffer) this._framebuffer = null;
this._restoreFramebufferBinding();
}
this._freeFramebuffers.push(framebuffer._name);
}
_attachedAnywhere(object) {
for (const framebuffer of this._framebuffers) {
for (const attachment of framebuffer._attachments.values()) if (attachment.object === object) return true;
}
return false;
}

_detachEverywhere(object) {
const framebuffer = this._framebuffer;
if (!framebuffer) return;
for (const [point, attachment] of Array.from(framebuffer._attachments)) {
if (attachment.object !== object) continue;
for (const glPoint of point === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [point]) {
rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, glPoint, GL.RENDERBUFFER, 0);
}
framebuffer._attachments.delete(point);
}
}
framebufferTexture2D(target, attachment, textarget, texture, level) {
this._checkArgs('framebufferTexture2D', 5, arguments.length);
target >>>= 0; attachment >>>= 0; textarget >>>= 0; level |= 0;
if (!this._check(texture, WebGLTexture, 'framebufferTexture2D', 4, true, GL.INVALID_OPERATION)) return;
if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0) return this._error(GL.INVALID_ENUM, 'framebufferTexture2D', 'invalid attachment');
const framebuffer = this._framebuffer;
if (!framebuffer) return this._error(GL.INVALID_OPERATION, 'framebufferTexture2D', 'no framebuffer bound');
if (level !== 0) return this._glError(GL.INVALID_VALUE, 'glFramebufferTexture2D', 'Mipmap level must be 0 when attaching a texture.');

if (texture && !texture._target) return this._glError(GL.INVALID_OPERATION, 'glFramebufferTexture2D', 'No Texture is bound to the specified target.');
if (texture && textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return this._glError(GL.INVALID_ENUM, 'glFramebufferTexture2D', 'Invalid or unsupported texture target.');
texture = texture || null;
if (texture && texture._target && (texture._target === GL.TEXTURE_2D) !== (textarget === GL.TEXTURE_2D)) {
return this._glError(GL.INVALID_OPERATION, 'glFramebufferTexture2D', 'Textarget must match the texture target type.');
}
const name = texture ? this._textureName(texture, 0) : 0;
for (const point of attachment === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [attachment]) {
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, point, texture ? textarget : GL.TEXTURE_2D, name, 0);
}
this._recordAttachment(framebuffer, attachment, texture ? { object: texture, textarget: textarget, level: 0 } : null);
}
framebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer) {
this._checkArgs('framebufferRenderbuffer', 4, arguments.length);
target >>>= 0; attachment >>>= 0; renderbuffertarget >>>= 0;
if (!this._check(renderbuffer, WebGLRenderbuffer, 'framebufferRenderbuffer', 4, true, GL.INVALID_OPERATION)) return;
if (target !== GL.FRAMEBUFFER || VALID.attachment.indexOf(attachment) < 0 || renderbuffertarget !== GL.RENDERBUFFER) {
return this._error(GL.INVALID_ENUM, 'framebufferRenderbuffer', 'invalid target');
}
const framebuffer = this._framebuffer;
if (!framebuffer) return this._error(GL.INVALID_OPERATION, 'framebufferRenderbuffer', 'no framebuffer bound');
renderbuffer = renderbuffer || null;
let points = [attachment];
if (attachment === GL.DEPTH_STENCIL_ATTACHMENT) {
points = renderbuffer && renderbuffer._glFormat === GL.DEPTH_COMPONENT16 ? [GL.DEPTH_ATTACHMENT] : [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT];
if (points.length === 1) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.STENCIL_ATTACHMENT, GL.RENDERBUFFER, 0);
}
for (const point of points) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, point, GL.RENDERBUFFER, glName(renderbuffer));
this._recordAttachment(framebuffer, attachment, renderbuffer ? { object: renderbuffer, textarget: 0, level: 0 } : null);
}
_recordAttachment(framebuffer, point, attachment) {
if (attachment) framebuffer._attachments.set(point, attachment);
else framebuffer._attachments.delete(point);

if (point === GL.DEPTH_STENCIL_ATTACHMENT) {
framebuffer._attachments.delete(GL.DEPTH_ATTACHMENT);
framebuffer._attachments.delete(GL.STENCIL_ATTACHMENT);
} else if (point === GL.DEPTH_ATTACHMENT || point === GL.STENCIL_ATTACHMENT) {
const both = framebuffer._attachments.get(GL.DEPTH_STENCIL_ATTACHMENT);
if (both) {
framebuffer._attachments.delete(GL.DEPTH_STENCIL_ATTACHMENT);
const other = point === GL.DEPTH_ATTACHMENT ? GL.STENCIL_ATTACHMENT : GL.DEPTH_ATTACHMENT;
framebuffer._attachments.set(other, both);
}
}
}



_framebufferIncomplete(fn) {
const status = this._framebuffer ? this.checkFramebufferStatus(GL.FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
if (status === GL.FRAMEBUFFER_COMPLETE) return false;
this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
return true;
}

_readFramebufferIncomplete(fn) { return this._framebufferIncomplete(fn); }
_readsDrawingBuffer() { return !this._framebuffer; }
checkFramebufferStatus(target) {
this._checkArgs('checkFramebufferStatus', 1, arguments.length);
if ((target >>> 0) !== GL.FRAMEBUFFER) { this._error(GL.INVALID_ENUM, 'checkFramebufferStatus', 'invalid target'); return 0; }
const framebuffer = this._framebuffer;
if (!framebuffer) return GL.FRAMEBUFFER_COMPLETE;

const a = framebuffer._attachments;
if (!a.size) return GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT;
const both = a.get(GL.DEPTH_STENCIL_ATTACHMENT);
if (both && (a.has(GL.DEPTH_ATTACHMENT) || a.has(GL.STENCIL_ATTACHMENT))) return GL.FRAMEBUFFER_UNSUPPORTED;
const formatAt = function (point) {
const at = a.get(point);
if (!at || !(at.object instanceof WebGLRenderbuffer)) return 0;
return at.object._format;
};
if (formatAt(GL.DEPTH_ATTACHMENT) && formatAt(GL.DEPTH_ATTACHMENT) !== GL.DEPTH_COMPONENT16 ||
formatAt(GL.STENCIL_ATTACHMENT) && formatAt(GL.STENCIL_ATTACHMENT) !== GL.STENCIL_INDEX8 ||
both && both.object instanceof WebGLRenderbuffer && both.object._format !== GL.DEPTH_STENCIL) {
return GL.FRAMEBUFFER_INCOMPLETE_ATTACHMENT;
}
return rawGL.checkFramebufferStatus(GL.FRAMEBUFFER);
}
getFramebufferAttachmentParameter(target, attachment, pname) {
this._checkArgs('getFramebufferAttachmentParameter', 3, arguments.length);
target >>>= 0; attachment >>>= 0; pname >>>= 0;
if (target !== GL.FRAMEBUFFER) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid target'); return null; }
if (VALID.attachment.indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
const framebuffer = this._framebuffer;
if (!framebuffer) { this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'no framebuffer bound'); return null; }
const at = framebuffer._attachments.get(attachment);
if (!at) {
if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
return null;
}
const isTexture = at.object instanceof WebGLTexture;
switch (pname) {
case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
}
this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
return null;
}

createRenderbuffer() {
const name = this._freeRenderbuffers.length ? this._freeRenderbuffers.pop() : this._owned('renderbuffer', newGLName('renderbuffer'));
return new WebGLRenderbuffer(CONTEXT_TOKEN, this, name);
}
bindRenderbuffer(target, renderbuffer) {
this._checkArgs('bindRenderbuffer', 2, arguments.length);
if (!this._bindable(renderbuffer, WebGLRenderbuffer, 'bindRenderbuffer', 2)) return;
if ((target >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'bindRenderbuffer', 'invalid target');
renderbuffer = renderbuffer || null;
if (renderbuffer) renderbuffer._bound = true;
this._renderbuffer = renderbuffer;
rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(renderbuffer));
}
isRenderbuffer(renderbuffer) {
return this._isLive(renderbuffer, WebGLRenderbuffer, 'isRenderbuffer') && renderbuffer._bound && rawGL.isRenderbuffer(renderbuffer._name);
}
deleteRenderbuffer(renderbuffer) {
if (!this._startDelete(renderbuffer, WebGLRenderbuffer, 'deleteRenderbuffer')) return;
this._detachEverywhere(renderbuffer);
if (this._renderbuffer === renderbuffer) this._renderbuffer = null;
if (renderbuffer._bound) {
rawGL.bindRenderbuffer(GL.RENDERBUFFER, renderbuffer._name);
rawGL.renderbufferStorage(GL.RENDERBUFFER, GL.RGBA4, 0, 0);
rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
}
if (!this._attachedAnywhere(renderbuffer)) this._freeRenderbuffers.push(renderbuffer._name);
}
renderbufferStorage(target, internalformat, width, height) {
this._checkArgs('renderbufferStorage', 4, arguments.length);
target >>>= 0; internalformat >>>= 0; width |= 0; height |= 0;
if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'renderbufferStorage', 'invalid target');
const formats = [GL.RGBA4, GL.RGB565, GL.RGB5_A1, GL.DEPTH_COMPONENT16, GL.STENCIL_INDEX8, GL.DEPTH_STENCIL];
if (formats.indexOf(internalformat) < 0 && !(internalformat === EXT.SRGB8_ALPHA8_EXT && this._extensionEnabled('EXT_sRGB'))) {
return this._error(GL.INVALID_ENUM, 'renderbufferStorage', 'invalid internalformat');
}
const renderbuffer = this._renderbuffer;
if (!renderbuffer) return this._error(GL.INVALID_OPERATION, 'renderbufferStorage', 'no bound renderbuffer');
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'renderbufferStorage', 'size < 0');
if (width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
return this._glError(GL.INVALID_VALUE, 'renderbufferStorage', 'Desired resource size is greater than max renderbuffer size.');
}
let glFormat = internalformat;
if (internalformat === GL.DEPTH_STENCIL) {
this._probeExtensions();
glFormat = this._packedDepthStencil ? EXT.DEPTH24_STENCIL8_OES : GL.DEPTH_COMPONENT16;
if (!this._packedDepthStencil) warnOnce('DEPTH_STENCIL renderbuffers have no stencil here: the GL lacks packed depth-stencil');
}
rawGL.renderbufferStorage(GL.RENDERBUFFER, glFormat, width, height);
this._storedRenderbuffer(renderbuffer, width, height, internalformat, glFormat);
}

_storedRenderbuffer(renderbuffer, width, height, format, glFormat) {
renderbuffer._width = width;
renderbuffer._height = height;
renderbuffer._format = format;
renderbuffer._glFormat = glFormat;
}

_queriedRenderbuffer(target) {
if ((target >>> 0) !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM, 'getRenderbufferParameter', 'invalid target'); return null; }
if (!this._renderbuffer) this._error(GL.INVALID_OPERATION, 'getRenderbufferParameter', 'no renderbuffer bound');
return this._renderbuffer;
}
getRenderbufferParameter(target, pname) {
this._checkArgs('getRenderbufferParameter', 2, arguments.length);
pname >>>= 0;
const rb = this._queriedRenderbuffer(target);
if (!rb) return null;
const sizes = {};
sizes[GL.RGBA4] = [4, 4, 4, 4, 0, 0];
sizes[GL.RGB565] = [5, 6, 5, 0, 0, 0];
sizes[GL.RGB5_A1] = [5, 5, 5, 1, 0, 0];
sizes[GL.DEPTH_COMPONENT16] = [0, 0, 0, 0, 16, 0];
sizes[GL.STENCIL_INDEX8] = [0, 0, 0, 0, 0, 8];
sizes[GL.DEPTH_STENCIL] = rb._glFormat === EXT.DEPTH24_STENCIL8_OES ? [0, 0, 0, 0, 24, 8] : [0, 0, 0, 0, 16, 0];
sizes[EXT.SRGB8_ALPHA8_EXT] = [8, 8, 8, 8, 0, 0];
const s = rb._width && rb._height ? sizes[rb._format] : [0, 0, 0, 0, 0, 0];
switch (pname) {
case GL.RENDERBUFFER_WIDTH: return rb._width;
case GL.RENDERBUFFER_HEIGHT: return rb._height;
case GL.RENDERBUFFER_INTERNAL_FORMAT: return rb._format;
case GL.RENDERBUFFER_RED_SIZE: return s[0];
case GL.RENDERBUFFER_GREEN_SIZE: return s[1];
case GL.RENDERBUFFER_BLUE_SIZE: return s[2];
case GL.RENDERBUFFER_ALPHA_SIZE: return s[3];
case GL.RENDERBUFFER_DEPTH_SIZE: return s[4];
case GL.RENDERBUFFER_STENCIL_SIZE: return s[5];
}
this._error(GL.INVALID_ENUM, 'getRenderbufferParameter', 'invalid parameter name');
return null;
}


readPixels(x, y, width, height, format, type, pixels) {
this._checkArgs('readPixels', 7, arguments.length);
x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
if ([GL.ALPHA, GL.RGB, GL.RGBA].indexOf(format) < 0) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid format');

const floatRead = this._extensionEnabled('OES_texture_float') || this._extensionEnabled('WEBGL_color_buffer_float');
if ([GL.UNSIGNED_BYTE, GL.UNSIGNED_SHORT_5_6_5, GL.UNSIGNED_SHORT_4_4_4_4, GL.UNSIGNED_SHORT_5_5_5_1].indexOf(type) < 0 &&
!(type === GL.FLOAT && floatRead)) {
return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid type');
}
if (format !== GL.RGBA || type !== GL.UNSIGNED_BYTE) return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Invalid format and type combination.');
if (!(pixels instanceof Uint8Array)) return this._error(GL.INVALID_OPERATION, 'readPixels', 'type UNSIGNED_BYTE but ArrayBufferView not Uint8Array or Uint8ClampedArray');
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'readPixels', 'invalid dimensions');
const needed = imageByteSize(width, height, 4, this._packAlignment);
if (pixels.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'readPixels', 'buffer is not large enough for dimensions');
if (this._readFramebufferIncomplete('glReadPixelsRobustANGLE')) return;
if (width === 0 || height === 0) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
const size = this._readFramebufferSize();
const x0 = Math.max(x, 0), y0 = Math.max(y, 0);
const x1 = Math.min(x + width, size[0]), y1 = Math.min(y + height, size[1]);
if (x1 <= x0 || y1 <= y0) return;
if (typeof rawGL.readPixels !== 'function') {
warnOnce('readPixels is missing from _gl; the pixels read as zero');
new Uint8Array(pixels.buffer, pixels.byteOffset, needed).fill(0);
return;
}
const stride = imageByteSize(width, 2, 4, this._packAlignment) - imageByteSize(width, 1, 4, this._packAlignment);
const bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, needed);

const opaque = !this._attributes.alpha && this._readsDrawingBuffer();
if (x0 === x && y0 === y && x1 === x + width && y1 === y + height) {
rawGL.readPixels(x, y, width, height, GL.RGBA, GL.UNSIGNED_BYTE, bytes);
if (opaque) makeOpaque(bytes, 0, width, height, stride);
return;
}

const inside = new Uint8Array((x1 - x0) * (y1 - y0) * 4);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
rawGL.readPixels(x0, y0, x1 - x0, y1 - y0, GL.RGBA, GL.UNSIGNED_BYTE, inside);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
const rowBytes = (x1 - x0) * 4;
for (let row = 0; row < y1 - y0; row++) {
bytes.set(inside.subarray(row * rowBytes, (row + 1) * rowBytes), (y0 - y + row) * stride + (x0 - x) * 4);
}
if (opaque) makeOpaque(bytes, (y0 - y) * stride + (x0 - x) * 4, x1 - x0, y1 - y0, stride);
}

_readFramebufferSize() {
const framebuffer = this._framebuffer;
if (!framebuffer) return [this.drawingBufferWidth, this.drawingBufferHeight];
const color = framebuffer._attachments.get(GL.COLOR_ATTACHMENT0);
if (color && color.object instanceof WebGLTexture) {
const level = this._level(color.object, color.textarget, color.level);
return level ? [level.width, level.height] : [0, 0];
}
if (color && color.object instanceof WebGLRenderbuffer) return [color.object._width, color.object._height];
return [0, 0];
}
});










const GLSL_NAME_CHARACTERS = /^[\t\n\v\f\r !#%&(-?A-[\]-_a-~]*$/;

defineMethods(WebGLRenderingContext, class {


createShader(type) {
this._checkArgs('createShader', 1, arguments.length);
type >>>= 0;
if (type !== GL.VERTEX_SHADER && type !== GL.FRAGMENT_SHADER) { this._error(GL.INVALID_ENUM, 'createShader', 'invalid shader type'); return null; }
const name = this._owned('shader', rawGL.createShader(type));
if (!name) return null;
return new WebGLShader(CONTEXT_TOKEN, this, name, type);
}
shaderSource(shader, source) {
this._checkArgs('shaderSource', 2, arguments.length);
if (!this._check(shader, WebGLShader, 'shaderSource', 1, false)) return;
shader._source = String(source);
rawGL.shaderSource(shader._name, this._glslText(shader._source));
}




_glslText(source) {
return zeroInitializeVariables(source).replace(/^(\s*#[ \t]*version[ \t]+)300[ \t]+es\b/, '$1100');
}
getShaderSource(shader) {
this._checkArgs('getShaderSource', 1, arguments.length);
if (!this._check(shader, WebGLShader, 'getShaderSource', 1, false)) return null;
return shader._source;
}
compileShader(shader) {
this._checkArgs('compileShader', 1, arguments.length);
if (!this._check(shader, WebGLShader, 'compileShader', 1, false)) return;
rawGL.compileShader(shader._name);
shader._compiledSource = shader._source;
}
getShaderParameter(shader, pname) {
this._checkArgs('getShaderParameter', 2, arguments.length);
if (!this._check(shader, WebGLShader, 'getShaderParameter', 1, false)) return null;
switch (pname >>> 0) {
case GL.SHADER_TYPE: return shader._type;
case GL.DELETE_STATUS: return shader._deleted;
case GL.COMPILE_STATUS: return rawGL.getShaderParameter(shader._name, GL.COMPILE_STATUS) !== 0;
case 0x91b1: if (this._extensionEnabled('KHR_parallel_shader_compile')) return true; break;
}
this._error(GL.INVALID_ENUM, 'getShaderParameter', 'invalid parameter name');
return null;
}
getShaderInfoLog(shader) {
this._checkArgs('getShaderInfoLog', 1, arguments.length);
if (!this._check(shader, WebGLShader, 'getShaderInfoLog', 1, false)) return null;
return rawGL.getShaderInfoLog(shader._name);
}
getShaderPrecisionFormat(shadertype, precisiontype) {
this._checkArgs('getShaderPrecisionFormat', 2, arguments.length);
shadertype >>>= 0; precisiontype >>>= 0;
if (shadertype !== GL.VERTEX_SHADER && shadertype !== GL.FRAGMENT_SHADER ||
precisiontype < GL.LOW_FLOAT || precisiontype > GL.HIGH_INT) {
const shaderValid = shadertype === GL.VERTEX_SHADER || shadertype === GL.FRAGMENT_SHADER;
this._error(GL.INVALID_ENUM, 'getShaderPrecisionFormat', shaderValid ? 'invalid precision type' : 'invalid shader type');
return null;
}


if (precisiontype <= GL.HIGH_FLOAT) return new WebGLShaderPrecisionFormat(CONTEXT_TOKEN, 127, 127, 23);
return new WebGLShaderPrecisionFormat(CONTEXT_TOKEN, 31, 30, 0);
}
deleteShader(shader) {
if (!this._startDelete(shader, WebGLShader, 'deleteShader')) return;
this._ownedNames.shader.delete(shader._name);
rawGL.deleteShader(shader._name);
}
isShader(shader) {
return this._isLive(shader, WebGLShader, 'isShader') && rawGL.isShader(shader._name);
}
createProgram() {
const name = this._owned('program', rawGL.createProgram());
if (!name) return null;
return new WebGLProgram(CONTEXT_TOKEN, this, name);
}
attachShader(program, shader) {
this._checkArgs('attachShader', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'attachShader', 1, false) || !this._check(shader, WebGLShader, 'attachShader', 2, false)) return;
if (program._shaders.some(function (s) { return s._type === shader._type; })) return this._error(GL.INVALID_OPERATION, 'attachShader', 'shader attachment already has shader');
program._shaders.push(shader);
rawGL.attachShader(program._name, shader._name);
}
detachShader(program, shader) {
this._checkArgs('detachShader', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'detachShader', 1, false) || !this._check(shader, WebGLShader, 'detachShader', 2, false)) return;
const at = program._shaders.indexOf(shader);
if (at < 0) return this._error(GL.INVALID_OPERATION, 'detachShader', 'shader not attached');
program._shaders.splice(at, 1);
rawGL.detachShader(program._name, shader._name);
}
getAttachedShaders(program) {
this._checkArgs('getAttachedShaders', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'getAttachedShaders', 1, false)) return null;
return program._shaders.slice();
}
bindAttribLocation(program, index, name) {
this._checkArgs('bindAttribLocation', 3, arguments.length);
if (!this._check(program, WebGLProgram, 'bindAttribLocation', 1, false)) return;
index >>>= 0;
name = String(name);
if (index >= this._attribs.length || name.length > 256) return this._glError(GL.INVALID_VALUE, 'glBindAttribLocation', 'Index must be less than MAX_VERTEX_ATTRIBS.');
if (/^(gl_|webgl_|_webgl_)/.test(name)) return this._error(GL.INVALID_OPERATION, 'bindAttribLocation', 'reserved prefix');
if (!GLSL_NAME_CHARACTERS.test(name)) return this._glError(GL.INVALID_VALUE, 'glBindAttribLocation', 'Name contains invalid characters.');
program._bindings.set(name, index);
}
linkProgram(program) {
this._checkArgs('linkProgram', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'linkProgram', 1, false)) return;
rawGL.linkProgram(program._name);
program._linkCount++;
program._linked = null;
program._linkLog = null;
if (rawGL.getProgramParameter(program._name, GL.LINK_STATUS) === 0) return;
const linked = this._activeVariables(program);
program._linkLog = this._aliasedAttributes(linked);
if (program._linkLog === null) program._linked = linked;
}


_aliasedAttributes(linked) {
const owners = new Map();
for (const a of linked.attributes) {
for (let s = 0; s < TYPE_INFO[a.type].slots; s++) {
const other = owners.get(a.scriptLocation + s);
if (other) return "error: attributes '" + other + "' and '" + a.name + "' are bound to the same location " + (a.scriptLocation + s);
owners.set(a.scriptLocation + s, a.name);
}
}
return null;
}




_activeVariables(program) {
const found = this._declaredVariables(program);
const uniforms = found.uniforms, attributes = found.attributes;

return this._finishActiveVariables(program, uniforms, attributes);
}



_declaredVariables(program) {
const p = program._name;
const uniforms = [];
const attributes = [];
const seen = new Set();
for (const shader of program._shaders) {
if (shader._compiledSource === null) continue;
const defines = shader._type === GL.FRAGMENT_SHADER ? { GL_FRAGMENT_PRECISION_HIGH: 1 } : {};
let declarations;
try {
declarations = parseGlslDeclarations(preprocessGlsl(shader._compiledSource, defines));
} catch (e) {
warnOnce('could not read the declarations of a shader: ' + e);
continue;
}
for (const declaration of declarations.uniforms) {
for (const leaf of uniformLeaves(declaration)) {
if (seen.has(leaf.name) || !leaf.type) continue;
seen.add(leaf.name);
const location = rawGL.getUniformLocation(p, leaf.name);
if (location < 0) continue;
let size = 1;
if (leaf.array) {
const active = function (i) { return rawGL.getUniformLocation(p, leaf.base + '[' + i + ']') >= 0; };
let low = 1;
let high = leaf.declaredSize;
if (high < 0) { high = 2; while (high < 65536 && active(high - 1)) high *= 2; }
while (low < high) {
const mid = (low + high + 1) >> 1;
if (active(mid - 1)) low = mid; else high = mid - 1;
}
size = low;
}
uniforms.push({ name: leaf.name, base: leaf.base, array: leaf.array, type: leaf.type, size: size, values: null });
}
}
if (shader._type !== GL.VERTEX_SHADER) continue;
for (const declaration of declarations.attributes) {
if (typeof declaration.type !== 'string' || attributes.some(function (a) { return a.name === declaration.name; })) continue;
const location = rawGL.getAttribLocation(p, declaration.name);
if (location < 0) continue;
attributes.push({ name: declaration.name, type: GLSL_TYPES[declaration.type], location: location, scriptLocation: location });
}
}
return { uniforms: uniforms, attributes: attributes };
}

_finishActiveVariables(program, uniforms, attributes) {
const p = program._name;


const taken = new Set();
for (const a of attributes) {
if (!program._bindings.has(a.name)) continue;
a.scriptLocation = program._bindings.get(a.name);
for (let s = 0; s < TYPE_INFO[a.type].slots; s++) taken.add(a.scriptLocation + s);
}
for (const a of attributes) {
if (program._bindings.has(a.name)) continue;
const slots = TYPE_INFO[a.type].slots;
const free = function (at) { for (let s = 0; s < slots; s++) if (taken.has(at + s)) return false; return true; };
let at = a.location;
if (!free(at)) { at = 0; while (!free(at)) at++; }
a.scriptLocation = at;
for (let s = 0; s < slots; s++) taken.add(at + s);
}
const moved = [];
for (const a of attributes) {
for (let s = 0; s < TYPE_INFO[a.type].slots; s++) {
if (a.scriptLocation !== a.location) moved.push([a.location + s, a.scriptLocation + s]);
}
}
const glCount = rawGL.getProgramParameter(p, GL.ACTIVE_UNIFORMS);
if (glCount !== uniforms.length) {
warnOnce('a program has ' + glCount + ' active uniforms by GL and ' + uniforms.length + ' read from its shaders');
}
const uniformsByName = new Map();
for (const u of uniforms) {
uniformsByName.set(u.name, u);
if (u.array) uniformsByName.set(u.base, u);
}
const attributesByName = new Map(attributes.map(function (a) { return [a.name, a]; }));
return { uniforms: uniforms, uniformsByName: uniformsByName, attributes: attributes, attributesByName: attributesByName, moved: moved };
}

getProgramParameter(program, pname) {
this._checkArgs('getProgramParameter', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getProgramParameter', 1, false)) return null;
switch (pname >>> 0) {
case GL.DELETE_STATUS: return program._deleted;
case GL.LINK_STATUS: return program._linked !== null;
case GL.VALIDATE_STATUS: return rawGL.getProgramParameter(program._name, GL.VALIDATE_STATUS) !== 0;
case GL.ATTACHED_SHADERS: return program._shaders.length;
case GL.ACTIVE_ATTRIBUTES: return program._linked ? program._linked.attributes.length : 0;
case GL.ACTIVE_UNIFORMS: return program._linked ? program._linked.uniforms.length : 0;
case 0x91b1: if (this._extensionEnabled('KHR_parallel_shader_compile')) return true; break;
}
this._error(GL.INVALID_ENUM, 'getProgramParameter', 'invalid parameter name');
return null;
}
getProgramInfoLog(program) {
this._checkArgs('getProgramInfoLog', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'getProgramInfoLog', 1, false)) return null;
return program._linkLog !== null ? program._linkLog : rawGL.getProgramInfoLog(program._name);
}
validateProgram(program) {
this._checkArgs('validateProgram', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'validateProgram', 1, false)) return;
rawGL.validateProgram(program._name);
}
useProgram(program) {
this._checkArgs('useProgram', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'useProgram', 1, true, GL.INVALID_OPERATION)) return;
program = program || null;
if (program && !program._linked) return this._error(GL.INVALID_OPERATION, 'useProgram', 'program not valid');
this._program = program;
rawGL.useProgram(glName(program));
}
isProgram(program) {
return this._isLive(program, WebGLProgram, 'isProgram') && rawGL.isProgram(program._name);
}
deleteProgram(program) {
if (!this._startDelete(program, WebGLProgram, 'deleteProgram')) return;
this._ownedNames.program.delete(program._name);
rawGL.deleteProgram(program._name);
}
getActiveUniform(program, index) {
this._checkArgs('getActiveUniform', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getActiveUniform', 1, false)) return null;
const list = program._linked ? program._linked.uniforms : [];
index >>>= 0;
if (index >= list.length) { this._glError(GL.INVALID_VALUE, 'glGetActiveUniform', 'Index must be less than program active uniform count.'); return null; }
return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, list[index].size);
}
getActiveAttrib(program, index) {
this._checkArgs('getActiveAttrib', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getActiveAttrib', 1, false)) return null;
const list = program._linked ? program._linked.attributes : [];
index >>>= 0;
if (index >= list.length) { this._glError(GL.INVALID_VALUE, 'glGetActiveAttrib', 'Index must be less than program active uniform count.'); return null; }
return new WebGLActiveInfo(CONTEXT_TOKEN, list[index].name, list[index].type, 1);
}
_checkVariableName(fn, name) {
if (name.length > 256) { this._error(GL.INVALID_VALUE, fn, 'location length > 256'); return false; }
if (!GLSL_NAME_CHARACTERS.test(name)) { this._error(GL.INVALID_VALUE, fn, 'string not ASCII'); return false; }
return !/^(webgl_|_webgl_)/.test(name);
}
getAttribLocation(program, name) {
this._checkArgs('getAttribLocation', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getAttribLocation', 1, false)) return -1;
name = String(name);
if (!this._checkVariableName('getAttribLocation', name)) return -1;
if (!program._linked) { this._error(GL.INVALID_OPERATION, 'getAttribLocation', 'program not linked'); return -1; }
const attribute = program._linked.attributesByName.get(name);
if (attribute) return attribute.scriptLocation;
return program._linked.moved.length ? -1 : rawGL.getAttribLocation(program._name, name);
}
getUniformLocation(program, name) {
this._checkArgs('getUniformLocation', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getUniformLocation', 1, false)) return null;
name = String(name);
if (!this._checkVariableName('getUniformLocation', name)) return null;
if (!program._linked) { this._error(GL.INVALID_OPERATION, 'getUniformLocation', 'program not linked'); return null; }
const location = rawGL.getUniformLocation(program._name, name);
if (location < 0) return null;
let uniform = program._linked.uniformsByName.get(name) || null;
let element = 0;
const indexed = /^(.*)\[(\d+)\]$/.exec(name);
if (indexed && (!uniform || uniform.name !== name || uniform.array)) {
const base = program._linked.uniformsByName.get(indexed[1]);
if (base && base.array) { uniform = base; element = parseInt(indexed[2], 10); }
}
return new WebGLUniformLocation(CONTEXT_TOKEN, program, location, uniform, element);
}
});




defineMethods(WebGLRenderingContext, class {




_uniformLocation(location, method, kind, components) {
if (location === null || location === undefined) return -1;
if (!(location instanceof WebGLUniformLocation)) throw this._typeError(method, notOfType(1, 'WebGLUniformLocation'));
const program = this._program;
if (!program || location._program !== program || location._linkCount !== program._linkCount) {
this._error(GL.INVALID_OPERATION, method, 'location is not from the associated program');
return -1;
}
if (location._uniform && !uniformSetterFits(location._uniform, kind, components)) {
this._glError(GL.INVALID_OPERATION, method, kind === 'm' ? 'Uniform type does not match uniform method.' : 'Uniform size does not match uniform method.');
return -1;
}
return location._location;
}
_rememberUniform(location, values, count) {
const uniform = location._uniform;
if (!uniform) return;
const info = TYPE_INFO[uniform.type];
if (!uniform.values) {
const Values = info.kind === 'i' || info.kind === 's' ? Int32Array : info.kind === 'u' ? Uint32Array : Float32Array;
uniform.values = new Values(info.components * uniform.size);
}
const start = location._element * info.components;
const n = Math.min(count * info.components, uniform.values.length - start);
for (let i = 0; i < n; i++) {
const v = values[i];
uniform.values[start + i] = info.kind === 'b' ? (v ? 1 : 0) : v;
}
}
_samplerValuesValid(fn, location, values, n) {
const uniform = location._uniform;
if (!uniform || TYPE_INFO[uniform.type].kind !== 's') return true;
for (let i = 0; i < n; i++) {
if (values[i] < 0 || values[i] >= this._textureUnits.length) { this._glError(GL.INVALID_VALUE, fn, 'Sampler uniform value out of range.'); return false; }
}
return true;
}
_uniformScalars(method, location, kind, values) {
const gl = this._uniformLocation(location, method, kind, values.length);
if (gl < 0) return;
if (kind === 'i') {
for (let i = 0; i < values.length; i++) values[i] |= 0;
if (!this._samplerValuesValid(method, location, values, values.length)) return;
} else {
for (let i = 0; i < values.length; i++) values[i] = +values[i];
}
switch (kind + values.length) {
case 'f1': rawGL.uniform1f(gl, values[0]); break;
case 'f2': rawGL.uniform2f(gl, values[0], values[1]); break;
case 'f3': rawGL.uniform3f(gl, values[0], values[1], values[2]); break;
case 'f4': rawGL.uniform4f(gl, values[0], values[1], values[2], values[3]); break;
case 'i1': rawGL.uniform1i(gl, values[0]); break;
case 'i2': rawGL.uniform2i(gl, values[0], values[1]); break;
case 'i3': rawGL.uniform3i(gl, values[0], values[1], values[2]); break;
case 'i4': rawGL.uniform4i(gl, values[0], values[1], values[2], values[3]); break;
}
this._rememberUniform(location, values, 1);
}
uniform1f(location, x) { this._checkArgs('uniform1f', 2, arguments.length); this._uniformScalars('uniform1f', location, 'f', [x]); }
uniform2f(location, x, y) { this._checkArgs('uniform2f', 3, arguments.length); this._uniformScalars('uniform2f', location, 'f', [x, y]); }
uniform3f(location, x, y, z) { this._checkArgs('uniform3f', 4, arguments.length); this._uniformScalars('uniform3f', location, 'f', [x, y, z]); }
uniform4f(location, x, y, z, w) { this._checkArgs('uniform4f', 5, arguments.length); this._uniformScalars('uniform4f', location, 'f', [x, y, z, w]); }
uniform1i(location, x) { this._checkArgs('uniform1i', 2, arguments.length); this._uniformScalars('uniform1i', location, 'i', [x]); }
uniform2i(location, x, y) { this._checkArgs('uniform2i', 3, arguments.length); this._uniformScalars('uniform2i', location, 'i', [x, y]); }
uniform3i(location, x, y, z) { this._checkArgs('uniform3i', 4, arguments.length); this._uniformScalars('uniform3i', location, 'i', [x, y, z]); }
uniform4i(location, x, y, z, w) { this._checkArgs('uniform4i', 5, arguments.length); this._uniformScalars('uniform4i', location, 'i', [x, y, z, w]); }

_uniformVector(method, location, kind, components, values, transpose) {
const length = this._listLength(values, method);
const gl = this._uniformLocation(location, method, kind, components);
if (gl < 0) return;
const per = kind === 'm' ? components * components : components;
if (kind === 'm' && transpose) return this._error(GL.INVALID_VALUE, method, 'transpose not FALSE');
if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
if (length % per) return this._error(GL.INVALID_VALUE, method, 'invalid size');
const count = length / per;
const uniform = location._uniform;
if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');
const data = kind === 'i' ? intArray(values) : floatArray(values);
if (kind === 'i' && !this._samplerValuesValid(method, location, data, data.length)) return;
switch (method) {
case 'uniform1fv': rawGL.uniform1fv(gl, data); break;
case 'uniform2fv': rawGL.uniform2fv(gl, data); break;
case 'uniform3fv': rawGL.uniform3fv(gl, data); break;
case 'uniform4fv': rawGL.uniform4fv(gl, data); break;
case 'uniform1iv': rawGL.uniform1iv(gl, data); break;
case 'uniform2iv': rawGL.uniform2iv(gl, data); break;
case 'uniform3iv': rawGL.uniform3iv(gl, data); break;
case 'uniform4iv': rawGL.uniform4iv(gl, data); break;
case 'uniformMatrix2fv': rawGL.uniformMatrix2fv(gl, false, data); break;
case 'uniformMatrix3fv': rawGL.uniformMatrix3fv(gl, false, data); break;
case 'uniformMatrix4fv': rawGL.uniformMatrix4fv(gl, false, data); break;
}
this._rememberUniform(location, data, count);
}
uniform1fv(location, v) { this._checkArgs('uniform1fv', 2, arguments.length); this._uniformVector('uniform1fv', location, 'f', 1, v); }
uniform2fv(location, v) { this._checkArgs('uniform2fv', 2, arguments.length); this._uniformVector('uniform2fv', location, 'f', 2, v); }
uniform3fv(location, v) { this._checkArgs('uniform3fv', 2, arguments.length); this._uniformVector('uniform3fv', location, 'f', 3, v); }
uniform4fv(location, v) { this._checkArgs('uniform4fv', 2, arguments.length); this._uniformVector('uniform4fv', location, 'f', 4, v); }
uniform1iv(location, v) { this._checkArgs('uniform1iv', 2, arguments.length); this._uniformVector('uniform1iv', location, 'i', 1, v); }
uniform2iv(location, v) { this._checkArgs('uniform2iv', 2, arguments.length); this._uniformVector('uniform2iv', location, 'i', 2, v); }
uniform3iv(location, v) { this._checkArgs('uniform3iv', 2, arguments.length); this._uniformVector('uniform3iv', location, 'i', 3, v); }
uniform4iv(location, v) { this._checkArgs('uniform4iv', 2, arguments.length); this._uniformVector('uniform4iv', location, 'i', 4, v); }
uniformMatrix2fv(location, transpose, v) { this._checkArgs('uniformMatrix2fv', 3, arguments.length); this._uniformVector('uniformMatrix2fv', location, 'm', 2, v, transpose); }
uniformMatrix3fv(location, transpose, v) { this._checkArgs('uniformMatrix3fv', 3, arguments.length); this._uniformVector('uniformMatrix3fv', location, 'm', 3, v, transpose); }
uniformMatrix4fv(location, transpose, v) { this._checkArgs('uniformMatrix4fv', 3, arguments.length); this._uniformVector('uniformMatrix4fv', location, 'm', 4, v, transpose); }

getUniform(program, location) {
this._checkArgs('getUniform', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getUniform', 1, false)) return null;
if (!(location instanceof WebGLUniformLocation)) throw this._typeError('getUniform', notOfType(2, 'WebGLUniformLocation'));
if (location._program !== program || location._linkCount !== program._linkCount || !program._linked) {
this._error(GL.INVALID_OPERATION, 'getUniform', 'location is not from the associated program');
return null;
}
const uniform = location._uniform;
if (!uniform) { warnOnce('getUniform of a uniform the context could not type answers null'); return null; }
const info = TYPE_INFO[uniform.type];
const start = location._element * info.components;
const stored = uniform.values;
const read = function (i) { return stored ? stored[start + i] : 0; };
if (info.components === 1) {
if (info.kind === 'b') return read(0) !== 0;
return read(0);
}
const values = [];
for (let i = 0; i < info.components; i++) values.push(read(i));
if (info.kind === 'b') return values.map(function (v) { return v !== 0; });
if (info.kind === 'i') return new Int32Array(values);
if (info.kind === 'u') return new Uint32Array(values);
return new Float32Array(values);
}
});





defineMethods(WebGLRenderingContext, class {



_probeExtensions() {
if (this._probed) return this._probed;
this._collectGLErrors();
const self = this;
const probed = new Map();
const compiles = function (source) {
const shader = rawGL.createShader(GL.FRAGMENT_SHADER);
rawGL.shaderSource(shader, source);
rawGL.compileShader(shader);
const ok = rawGL.getShaderParameter(shader, GL.COMPILE_STATUS) !== 0;
rawGL.deleteShader(shader);
return ok;
};
const scratch = this._scratchObjects();
const unit = this._textureUnits[this._activeUnit];
rawGL.bindTexture(GL.TEXTURE_2D, scratch.texture);
const texImageWorks = function (format, type, pixels) {
rawGL._texImage2D(GL.TEXTURE_2D, 0, format, 1, 1, 0, format, type, pixels);
return !self._glErrorsSince();
};
const renderable = function () {
rawGL.bindFramebuffer(GL.FRAMEBUFFER, scratch.framebuffer);
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, scratch.texture, 0);
const ok = rawGL.checkFramebufferStatus(GL.FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
self._restoreFramebufferBinding();
self._glErrorsSince();
return ok;
};
probed.set('OES_standard_derivatives', compiles('#extension GL_OES_standard_derivatives : require\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(dFdx(gl_FragCoord.x)); }\n'));
probed.set('EXT_shader_texture_lod', compiles('#extension GL_EXT_shader_texture_lod : require\nprecision mediump float;\nuniform sampler2D s;\nvoid main() { gl_FragColor = texture2DLodEXT(s, vec2(0.5), 0.0); }\n'));
probed.set('EXT_frag_depth', compiles('#extension GL_EXT_frag_depth : require\nprecision mediump float;\nvoid main() { gl_FragDepthEXT = 0.5; gl_FragColor = vec4(1.0); }\n'));
const floatTextures = texImageWorks(GL.RGBA, GL.FLOAT, new Float32Array(4));
probed.set('OES_texture_float', floatTextures);
probed.set('WEBGL_color_buffer_float', floatTextures && renderable());
const halfFloatTextures = texImageWorks(GL.RGBA, EXT.HALF_FLOAT_OES, new Uint16Array(4));
probed.set('OES_texture_half_float', halfFloatTextures);
probed.set('EXT_color_buffer_half_float', halfFloatTextures && renderable());
probed.set('WEBGL_depth_texture',
texImageWorks(GL.DEPTH_COMPONENT, GL.UNSIGNED_SHORT, new Uint16Array(2)) &&
texImageWorks(GL.DEPTH_STENCIL, EXT.UNSIGNED_INT_24_8_WEBGL, new Uint32Array(1)));


probed.set('EXT_sRGB', false);
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, 1, 1, 0, GL.RGBA, GL.UNSIGNED_BYTE);
rawGL.texParameterf(GL.TEXTURE_2D, EXT.TEXTURE_MAX_ANISOTROPY_EXT, 1);
probed.set('EXT_texture_filter_anisotropic', !this._glErrorsSince());
rawGL.bindTexture(GL.TEXTURE_2D, glName(unit.texture2D));

const indices = this._owned('buffer', newGLName('buffer'));
rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, indices);
rawGL.bufferData(GL.ELEMENT_ARRAY_BUFFER, new Uint32Array(1), GL.STATIC_DRAW);
rawGL.drawElements(GL.POINTS, 0, GL.UNSIGNED_INT, 0);
probed.set('OES_element_index_uint', !this._glErrorsSince());
rawGL.bindBuffer(GL.ELEMENT_ARRAY_BUFFER, glName(this._elementArrayBuffer));
this._freeBuffers.push(indices);
rawGL.blendEquation(EXT.MIN_EXT);
probed.set('EXT_blend_minmax', !this._glErrorsSince());
rawGL.blendEquationSeparate(this._blendEquation[0], this._blendEquation[1]);
const rb = this._owned('renderbuffer', newGLName('renderbuffer'));
rawGL.bindRenderbuffer(GL.RENDERBUFFER, rb);
rawGL.renderbufferStorage(GL.RENDERBUFFER, EXT.DEPTH24_STENCIL8_OES, 1, 1);
this._packedDepthStencil = !this._glErrorsSince();
rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
this._freeRenderbuffers.push(rb);
probed.set('OES_vertex_array_object', true);
probed.set('ANGLE_instanced_arrays', true);
probed.set('KHR_parallel_shader_compile', true);
probed.set('WEBGL_lose_context', true);
probed.set('WEBGL_debug_shaders', true);
this._glErrorsSince();
this._probed = probed;
return probed;
}

getSupportedExtensions() {
const names = [];
for (const [name, ok] of this._probeExtensions()) if (ok) names.push(name);
return names;
}

getExtension(name) {
if (arguments.length < 1) this._checkArgs('getExtension', 1, 0);
const wanted = String(name).toLowerCase();
if (this._extensions.has(wanted)) return this._extensions.get(wanted);
let canonical = null;
for (const [known, ok] of this._probeExtensions()) if (ok && known.toLowerCase() === wanted) canonical = known;
if (canonical === null) return null;
const extension = guardExtension(this, this._makeExtension(canonical));
this._extensions.set(wanted, extension);
return extension;
}

_extensionEnabled(name) { return this._extensions.has(name.toLowerCase()); }

_makeExtension(name) { return EXTENSIONS[name](this); }
});

























const liveContexts = new Set();   // weak references to the WebGL contexts not lost
let screenContextRef = null;      // to the context drawing into the surface

function* liveContextList() {
for (const ref of liveContexts) {
const context = ref.deref();
if (context) yield context;
}
}
function currentScreenContext() { return screenContextRef ? screenContextRef.deref() || null : null; }



let glOwner = null;




function claimGL(user) {
if (glOwner === user) return;
releaseGL();
glOwner = user;
if (typeof user._applyGLState === 'function') user._applyGLState();
}



function releaseGL() {
if (glOwner && typeof glOwner._collectGLErrors === 'function') glOwner._collectGLErrors();
if (glOwner && typeof glOwner._releaseGL === 'function') glOwner._releaseGL();
glOwner = null;
}

const plainContextMethods = new Map();
let contextGuards = false;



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


function setContextGuards(on) {
if (on === contextGuards) return;
contextGuards = on;
guardContextMethods(WebGLRenderingContext.prototype, on);
if (WebGL2Context !== null) guardContextMethods(WebGL2Context.prototype, on);
}




let WebGL2Context = null;
afterDeferredLoad(function (group, names) {
if (group !== 'webgl2') return;
WebGL2Context = names.WebGL2RenderingContext;
if (contextGuards) guardContextMethods(WebGL2Context.prototype, true);
});


function isWebGLContext(value) { return value instanceof WebGLRenderingContext || (WebGL2Context !== null && value instanceof WebGL2Context); }



function glStateChanged() {
if (glOwner && typeof glOwner._releaseGL === 'function') glOwner._releaseGL();
glOwner = null;
const screenContext = currentScreenContext();
if (!contextGuards && screenContext) claimGL(screenContext);
}


let sharedGL = false;
function shareGL() { sharedGL = true; setContextGuards(true); }


function relaxContextGuards() {
if (liveContexts.size > 1 || compositing || sharedGL) return;
const screenContext = currentScreenContext();
if (!screenContext) return;
claimGL(screenContext);
setContextGuards(false);
}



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



const spareDrawingBuffers = [];   // GL names of lost contexts' buffers, for reuse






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






function makeDrawingBuffer(canvas) {
const size = function () { return clampedDrawingBufferSize(canvas._size.width, canvas._size.height); };
return { direct: false, framebuffer: 0, texture: 0, renderbuffer: 0, allocated: [0, 0],
width: function () { return size()[0]; }, height: function () { return size()[1]; } };
}


function takeDrawingBufferNames(buffer) {
const names = spareDrawingBuffers.pop() || { framebuffer: rawGL.createFramebuffer(), texture: rawGL.createTexture(), renderbuffer: rawGL.createRenderbuffer() };
buffer.direct = false;
buffer.framebuffer = names.framebuffer;
buffer.texture = names.texture;
buffer.renderbuffer = names.renderbuffer;
buffer.allocated = [0, 0];
}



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
while (rawGL.getError()) { /* this code's own, none of the script's *%/ }
buffer.allocated = [width, height];

setContextGuards(true);
}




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
while (rawGL.getError()) { /* nothing of the script's *%/ }
spareDrawingBuffers.push({ framebuffer: buffer.framebuffer, texture: buffer.texture, renderbuffer: buffer.renderbuffer });
buffer.framebuffer = buffer.texture = buffer.renderbuffer = 0;
glStateChanged();
}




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



function resetFramebufferES3() {
for (let i = 1; i < 8; i++) rawGL.framebufferRenderbuffer(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0 + i, GL.RENDERBUFFER, 0);
rawGL.drawBuffers([GL.COLOR_ATTACHMENT0]);
rawGL.readBuffer(GL.COLOR_ATTACHMENT0);
}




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

if (GL_IS_ES3) resetFramebufferES3();
spareNames.framebuffer.push(name);
}

for (const name of names.sampler || []) rawGL.deleteSampler(name);
for (const name of names.query || []) rawGL.deleteQuery(name);
for (const name of names.transformFeedback || []) rawGL.deleteTransformFeedback(name);
rawGL.bindFramebuffer(GL.FRAMEBUFFER, 0);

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
while (rawGL.getError()) { /* nothing of the script's *%/ }
glStateChanged();
}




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



function releaseWebGLRemains(remains) {
liveContexts.delete(remains.contextRef);
if (remains.lost) return;
remains.lost = true;
freeDrawingBuffer(remains.drawingBuffer);
releaseOwnedNames(remains);
if (screenContextRef === remains.contextRef) screenContextRef = null;
relaxContextGuards();
}





const MAX_LIVE_WEBGL_CONTEXTS = 16;

function makeWebGLContext(canvas, attributes, version) {


const pageContexts = Array.from(liveContextList()).filter(function (c) { return !c._canvas._drawsFor2D; });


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

releaseGL();
const Context = version === 2 ? deferred('webgl2').WebGL2RenderingContext : WebGLRenderingContext;
const context = new Context(CONTEXT_TOKEN, canvas, attributes, buffer);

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
while (rawGL.getError()) { /* this code's own *%/ }
}
rememberDrawingBufferNames(context);
if (screenContextRef === context._remains.contextRef) screenContextRef = null;
setContextGuards(true);
}



function webglBitmapTransferred(context) {
if (!context._lost) allocateDrawingBuffer(context._drawingBuffer, context._attributes);
}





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

restoreContext: function () {
if (!context._lost) context._error(GL.INVALID_OPERATION, 'restoreContext', 'context not lost');
else warnOnce('WEBGL_lose_context.restoreContext: a lost context is not restored');
},
};
}






function canvasTextureSource(canvas) {
const context = canvas._context;
if (!context || typeof context._glSource !== 'function') return canvasImageSource(canvas);


const owner = glOwner;
const source = context._glSource();
if (owner && glOwner !== owner) claimGL(owner);
return source || canvasImageSource(canvas);
}



function canvasImageSource(canvas) {
const context = canvas._context;
if (isWebGLContext(context) && !context._lost) {
const buffer = context._drawingBuffer;
return { kind: 'framebuffer', framebuffer: buffer.framebuffer, width: buffer.width(), height: buffer.height() };
}
if (context && typeof context._imageSource === 'function') return context._imageSource();
return { kind: 'pixels', rgba: new Uint8Array(canvas.width * canvas.height * 4), width: canvas.width, height: canvas.height };
}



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

















let compositing = false;        // the last frame composited
let shownBefore = false;        // a canvas of the document has shown


function canvasesWithPictures() {
return shownCanvases().filter(function (entry) { return entry.canvas._context && !entry.canvas._context._lost; });
}

function coversSurface(box) {
return box.x === 0 && box.y === 0 && box.width === surface.width && box.height === surface.height;
}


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
while (rawGL.getError()) { /* indices past the GL's attribute count *%/ }
},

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
while (rawGL.getError()) { /* indices past the GL's attribute count *%/ }
glOwner = context;
}



function canvasFilter(entry) {
return /^(pixelated|crisp-edges|-moz-crisp-edges|optimizespeed)$/.test(entry.imageRendering) ? GL.NEAREST : GL.LINEAR;
}


function compositeCanvas(entry) {
const canvas = entry.canvas, context = canvas._context;
if (context._unusable) return;   // a 2D canvas with no buffer shows nothing
const opacity = entry.opacity;
const own = ownBackground(entry);
if (own) compositor.fill(entry.box, own.map(function (c) { return c * opacity; }));
const multiply = [opacity, opacity, opacity, opacity];
const filter = canvasFilter(entry);
const premultipliedTexture = typeof context._compositeTexture === 'function' ? compositeTextureOf(context) : 0;
if (premultipliedTexture) {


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



function compositeTextureOf(context) {
const texture = context._compositeTexture();
claimGL(compositor);
return texture;
}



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





function presentDrawingBuffers() {
for (const context of liveContextList()) {
if (!context._attributes.preserveDrawingBuffer && context._canvas instanceof HTMLCanvasElement) context._presented = true;
}
}

function compositeCanvases() {
const shown = canvasesWithPictures();
if (!shown.length && !shownBefore) {


presentDrawingBuffers();
return;
}
shownBefore = shownBefore || shown.length > 0;
const background = pageBackground();
const direct = directEntry(shown, background);
const directContext = direct ? direct.canvas._context : null;


for (const context of liveContextList()) {
if (context._drawingBuffer.direct && context !== directContext) offSurface(context, true);
}
if (directContext && directContext._drawingBuffer.direct) {

if (directContext._attributes.alpha) {
const owner = glOwner;
claimGL(compositor);
rawGL.blendFunc(GL.ONE_MINUS_DST_ALPHA, GL.ONE);
const c = background.color;
compositor.fill({ x: 0, y: 0, width: surface.width, height: surface.height }, [c[0] / 255, c[1] / 255, c[2] / 255, 1]);
rawGL.blendFunc(GL.ONE, GL.ONE_MINUS_SRC_ALPHA);
while (rawGL.getError()) { /* the compositor's own *%/ }
if (owner === directContext) handBackFromCompositor(directContext);
}
presentDrawingBuffers();
compositing = false;


relaxContextGuards();
if (!contextGuards && glOwner !== directContext) claimGL(directContext);
return;
}
compositing = true;
setContextGuards(true);
claimGL(compositor);
compositeBackground(background);
for (const entry of shown) compositeCanvas(entry);
while (rawGL.getError()) { /* the compositor's own *%/ }


if (directContext) {
toSurface(directContext);
compositing = false;
relaxContextGuards();
}
presentDrawingBuffers();
}



let backgroundLayer = null;   // { key, canvas } of the image layer drawn last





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

warnOnce('the page background ' + background.image.slice(0, 80) + ' is not painted: ' + (e && e.message));
layer.ready = true;
}
}
return compositeTextureOf(layer.context);
}
function evaluateInside() { return eval(arguments[0]); }
({ WEBGL_CONSTANTS: WEBGL_CONSTANTS, GL: GL, EXT: EXT, hideOwnState: hideOwnState, WebGLObject: WebGLObject,
  WebGLBuffer: WebGLBuffer, WebGLTexture: WebGLTexture, WebGLRenderbuffer: WebGLRenderbuffer,
  WebGLFramebuffer: WebGLFramebuffer, WebGLShader: WebGLShader, WebGLProgram: WebGLProgram,
  newAttrib: newAttrib, initVertexArray: initVertexArray,
  WebGLVertexArrayObjectOES: WebGLVertexArrayObjectOES, WebGLUniformLocation: WebGLUniformLocation,
  WebGLActiveInfo: WebGLActiveInfo, WebGLShaderPrecisionFormat: WebGLShaderPrecisionFormat,
  GLSL_TYPES: GLSL_TYPES, TYPE_INFO: TYPE_INFO, GLSL_TOKEN: GLSL_TOKEN, glslTokens: glslTokens,
  stripGlslComments: stripGlslComments, zeroValueOf: zeroValueOf,
  zeroInitializeVariables: zeroInitializeVariables, isIdentifier: isIdentifier, expandMacros: expandMacros,
  evaluateIntegerExpression: evaluateIntegerExpression, preprocessGlsl: preprocessGlsl,
  parseGlslDeclarations: parseGlslDeclarations, uniformLeaves: uniformLeaves, isPowerOfTwo: isPowerOfTwo,
  CUBE_FACES: CUBE_FACES, isCubeFace: isCubeFace, formatComponents: formatComponents,
  bytesPerPixel: bytesPerPixel, imageByteSize: imageByteSize, typedArrayMatches: typedArrayMatches,
  arrayTypeMismatch: arrayTypeMismatch, ownedBytes: ownedBytes, floatArray: floatArray, intArray: intArray,
  flipRows: flipRows, premultiplyRows: premultiplyRows, rgbaToFormat: rgbaToFormat,
  formatToRgba: formatToRgba, linkedProgram: linkedProgram, BLIT_VERTEX_SHADER: BLIT_VERTEX_SHADER,
  BLIT_FRAGMENT_SHADER: BLIT_FRAGMENT_SHADER, makeOpaque: makeOpaque, EXTENSIONS: EXTENSIONS, glName: glName,
  GL_IS_ES3: GL_IS_ES3, VALID: VALID, attribTypeSize: attribTypeSize, typeError: typeError,
  ERROR_NAMES: ERROR_NAMES, CONSOLE_ERRORS_PER_CONTEXT: CONSOLE_ERRORS_PER_CONTEXT,
  TOO_MANY_ERRORS: TOO_MANY_ERRORS, RUNTIME_SCRIPT: RUNTIME_SCRIPT, contextsMade: contextsMade,
  callerLocation: callerLocation, glFunctionName: glFunctionName, glEnum: glEnum, checkArgs: checkArgs,
  uniformSetterFits: uniformSetterFits, defineMethods: defineMethods,
  WebGLRenderingContext: WebGLRenderingContext, invalidDrawMode: invalidDrawMode,
  instanceValue: instanceValue, incompleteReason: incompleteReason,
  GLSL_NAME_CHARACTERS: GLSL_NAME_CHARACTERS, liveContexts: liveContexts, screenContextRef: screenContextRef,
  liveContextList: liveContextList, currentScreenContext: currentScreenContext, glOwner: glOwner,
  claimGL: claimGL, releaseGL: releaseGL, plainContextMethods: plainContextMethods,
  contextGuards: contextGuards, plainOfGuarded: plainOfGuarded, guardedContextMethod: guardedContextMethod,
  contextMethods: contextMethods, guardContextMethods: guardContextMethods,
  setContextGuards: setContextGuards, WebGL2Context: WebGL2Context, isWebGLContext: isWebGLContext,
  glStateChanged: glStateChanged, sharedGL: sharedGL, shareGL: shareGL,
  relaxContextGuards: relaxContextGuards, guardExtension: guardExtension,
  spareDrawingBuffers: spareDrawingBuffers, MAX_DRAWING_BUFFER_AREA: MAX_DRAWING_BUFFER_AREA,
  drawingBufferSideLimit: drawingBufferSideLimit, clampedDrawingBufferSize: clampedDrawingBufferSize,
  makeDrawingBuffer: makeDrawingBuffer, takeDrawingBufferNames: takeDrawingBufferNames,
  allocateDrawingBuffer: allocateDrawingBuffer, clearBoundDrawingBuffer: clearBoundDrawingBuffer,
  RASTERIZER_DISCARD: RASTERIZER_DISCARD, FULL_CLEAR: FULL_CLEAR, drawingBufferTouched: drawingBufferTouched,
  freeDrawingBuffer: freeDrawingBuffer, spareNames: spareNames, newGLName: newGLName,
  spareTexture: spareTexture, resetFramebufferES3: resetFramebufferES3, releaseOwnedNames: releaseOwnedNames,
  webglRemains: webglRemains, rememberDrawingBufferNames: rememberDrawingBufferNames,
  releaseWebGLRemains: releaseWebGLRemains, MAX_LIVE_WEBGL_CONTEXTS: MAX_LIVE_WEBGL_CONTEXTS,
  makeWebGLContext: makeWebGLContext, webglCanvasResized: webglCanvasResized, toSurface: toSurface,
  offSurface: offSurface, webglBitmapTransferred: webglBitmapTransferred, lostAnswer: lostAnswer,
  loseContext: loseContext, loseContextExtension: loseContextExtension,
  canvasTextureSource: canvasTextureSource, canvasImageSource: canvasImageSource, canvasPixels: canvasPixels,
  compositing: compositing, shownBefore: shownBefore, canvasesWithPictures: canvasesWithPictures,
  coversSurface: coversSurface, directEntry: directEntry, ownBackground: ownBackground,
  COMPOSITE_VERTEX_SHADER: COMPOSITE_VERTEX_SHADER, COMPOSITE_FRAGMENT_SHADER: COMPOSITE_FRAGMENT_SHADER,
  compositor: compositor, handBackFromCompositor: handBackFromCompositor, canvasFilter: canvasFilter,
  compositeCanvas: compositeCanvas, compositeTextureOf: compositeTextureOf,
  compositeBackground: compositeBackground, presentDrawingBuffers: presentDrawingBuffers,
  compositeCanvases: compositeCanvases, backgroundLayer: backgroundLayer,
  pageBackgroundTexture: pageBackgroundTexture, evaluateInside: evaluateInside, });
//# sourceURL=vornix-canvas.js
*/};
DEFERRED_INSIDE.canvas = 'page';

// The deferred group 'webgl2' (webgl/constants2.js, webgl/objects2.js, webgl/glsl2.js, webgl/formats2.js, webgl/context2.js, webgl/state2.js, webgl/buffers2.js, webgl/drawing2.js, webgl/textures2.js, webgl/framebuffers2.js, webgl/programs2.js, webgl/uniforms2.js, webgl/extensions/probe2.js, webgl/interface2.js): compiled on first use by
// deferred('webgl2').
DEFERRED_TEXT.webgl2 = function () {/*





const WEBGL2_CONSTANTS = (function () {
const table = {};
const text =
'READ_BUFFER C02 UNPACK_ROW_LENGTH CF2 UNPACK_SKIP_ROWS CF3 UNPACK_SKIP_PIXELS CF4 PACK_ROW_LENGTH D02 ' +
'PACK_SKIP_ROWS D03 PACK_SKIP_PIXELS D04 COLOR 1800 DEPTH 1801 STENCIL 1802 RED 1903 RGB10_A2 8059 ' +
'TEXTURE_BINDING_3D 806A UNPACK_SKIP_IMAGES 806D UNPACK_IMAGE_HEIGHT 806E TEXTURE_3D 806F TEXTURE_WRAP_R 8072 ' +
'MAX_3D_TEXTURE_SIZE 8073 UNSIGNED_INT_2_10_10_10_REV 8368 MAX_ELEMENTS_VERTICES 80E8 MAX_ELEMENTS_INDICES 80E9 ' +
'TEXTURE_MIN_LOD 813A TEXTURE_MAX_LOD 813B TEXTURE_BASE_LEVEL 813C TEXTURE_MAX_LEVEL 813D MIN 8007 MAX 8008 ' +
'DEPTH_COMPONENT24 81A6 MAX_TEXTURE_LOD_BIAS 84FD TEXTURE_COMPARE_MODE 884C TEXTURE_COMPARE_FUNC 884D ' +
'CURRENT_QUERY 8865 QUERY_RESULT 8866 QUERY_RESULT_AVAILABLE 8867 STREAM_READ 88E1 STREAM_COPY 88E2 ' +
'STATIC_READ 88E5 STATIC_COPY 88E6 DYNAMIC_READ 88E9 DYNAMIC_COPY 88EA MAX_DRAW_BUFFERS 8824 DRAW_BUFFER0 8825 ' +
'DRAW_BUFFER1 8826 DRAW_BUFFER2 8827 DRAW_BUFFER3 8828 DRAW_BUFFER4 8829 DRAW_BUFFER5 882A DRAW_BUFFER6 882B ' +
'DRAW_BUFFER7 882C DRAW_BUFFER8 882D DRAW_BUFFER9 882E DRAW_BUFFER10 882F DRAW_BUFFER11 8830 DRAW_BUFFER12 8831 ' +
'DRAW_BUFFER13 8832 DRAW_BUFFER14 8833 DRAW_BUFFER15 8834 MAX_FRAGMENT_UNIFORM_COMPONENTS 8B49 ' +
'MAX_VERTEX_UNIFORM_COMPONENTS 8B4A SAMPLER_3D 8B5F SAMPLER_2D_SHADOW 8B62 FRAGMENT_SHADER_DERIVATIVE_HINT 8B8B ' +
'PIXEL_PACK_BUFFER 88EB PIXEL_UNPACK_BUFFER 88EC PIXEL_PACK_BUFFER_BINDING 88ED ' +
'PIXEL_UNPACK_BUFFER_BINDING 88EF FLOAT_MAT2x3 8B65 FLOAT_MAT2x4 8B66 FLOAT_MAT3x2 8B67 FLOAT_MAT3x4 8B68 ' +
'FLOAT_MAT4x2 8B69 FLOAT_MAT4x3 8B6A SRGB 8C40 SRGB8 8C41 SRGB8_ALPHA8 8C43 COMPARE_REF_TO_TEXTURE 884E ' +
'RGBA32F 8814 RGB32F 8815 RGBA16F 881A RGB16F 881B VERTEX_ATTRIB_ARRAY_INTEGER 88FD ' +
'MAX_ARRAY_TEXTURE_LAYERS 88FF MIN_PROGRAM_TEXEL_OFFSET 8904 MAX_PROGRAM_TEXEL_OFFSET 8905 ' +
'MAX_VARYING_COMPONENTS 8B4B TEXTURE_2D_ARRAY 8C1A TEXTURE_BINDING_2D_ARRAY 8C1D R11F_G11F_B10F 8C3A ' +
'UNSIGNED_INT_10F_11F_11F_REV 8C3B RGB9_E5 8C3D UNSIGNED_INT_5_9_9_9_REV 8C3E ' +
'TRANSFORM_FEEDBACK_BUFFER_MODE 8C7F MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS 8C80 ' +
'TRANSFORM_FEEDBACK_VARYINGS 8C83 TRANSFORM_FEEDBACK_BUFFER_START 8C84 TRANSFORM_FEEDBACK_BUFFER_SIZE 8C85 ' +
'TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN 8C88 RASTERIZER_DISCARD 8C89 ' +
'MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS 8C8A MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS 8C8B ' +
'INTERLEAVED_ATTRIBS 8C8C SEPARATE_ATTRIBS 8C8D TRANSFORM_FEEDBACK_BUFFER 8C8E ' +
'TRANSFORM_FEEDBACK_BUFFER_BINDING 8C8F RGBA32UI 8D70 RGB32UI 8D71 RGBA16UI 8D76 RGB16UI 8D77 RGBA8UI 8D7C ' +
'RGB8UI 8D7D RGBA32I 8D82 RGB32I 8D83 RGBA16I 8D88 RGB16I 8D89 RGBA8I 8D8E RGB8I 8D8F RED_INTEGER 8D94 ' +
'RGB_INTEGER 8D98 RGBA_INTEGER 8D99 SAMPLER_2D_ARRAY 8DC1 SAMPLER_2D_ARRAY_SHADOW 8DC4 SAMPLER_CUBE_SHADOW 8DC5 ' +
'UNSIGNED_INT_VEC2 8DC6 UNSIGNED_INT_VEC3 8DC7 UNSIGNED_INT_VEC4 8DC8 INT_SAMPLER_2D 8DCA INT_SAMPLER_3D 8DCB ' +
'INT_SAMPLER_CUBE 8DCC INT_SAMPLER_2D_ARRAY 8DCF UNSIGNED_INT_SAMPLER_2D 8DD2 UNSIGNED_INT_SAMPLER_3D 8DD3 ' +
'UNSIGNED_INT_SAMPLER_CUBE 8DD4 UNSIGNED_INT_SAMPLER_2D_ARRAY 8DD7 DEPTH_COMPONENT32F 8CAC ' +
'DEPTH32F_STENCIL8 8CAD FLOAT_32_UNSIGNED_INT_24_8_REV 8DAD FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING 8210 ' +
'FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE 8211 FRAMEBUFFER_ATTACHMENT_RED_SIZE 8212 ' +
'FRAMEBUFFER_ATTACHMENT_GREEN_SIZE 8213 FRAMEBUFFER_ATTACHMENT_BLUE_SIZE 8214 ' +
'FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE 8215 FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE 8216 ' +
'FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE 8217 FRAMEBUFFER_DEFAULT 8218 UNSIGNED_INT_24_8 84FA DEPTH24_STENCIL8 88F0 ' +
'UNSIGNED_NORMALIZED 8C17 DRAW_FRAMEBUFFER_BINDING 8CA6 READ_FRAMEBUFFER 8CA8 DRAW_FRAMEBUFFER 8CA9 ' +
'READ_FRAMEBUFFER_BINDING 8CAA RENDERBUFFER_SAMPLES 8CAB FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER 8CD4 ' +
'MAX_COLOR_ATTACHMENTS 8CDF COLOR_ATTACHMENT1 8CE1 COLOR_ATTACHMENT2 8CE2 COLOR_ATTACHMENT3 8CE3 ' +
'COLOR_ATTACHMENT4 8CE4 COLOR_ATTACHMENT5 8CE5 COLOR_ATTACHMENT6 8CE6 COLOR_ATTACHMENT7 8CE7 ' +
'COLOR_ATTACHMENT8 8CE8 COLOR_ATTACHMENT9 8CE9 COLOR_ATTACHMENT10 8CEA COLOR_ATTACHMENT11 8CEB ' +
'COLOR_ATTACHMENT12 8CEC COLOR_ATTACHMENT13 8CED COLOR_ATTACHMENT14 8CEE COLOR_ATTACHMENT15 8CEF ' +
'FRAMEBUFFER_INCOMPLETE_MULTISAMPLE 8D56 MAX_SAMPLES 8D57 HALF_FLOAT 140B RG 8227 RG_INTEGER 8228 R8 8229 ' +
'RG8 822B R16F 822D R32F 822E RG16F 822F RG32F 8230 R8I 8231 R8UI 8232 R16I 8233 R16UI 8234 R32I 8235 ' +
'R32UI 8236 RG8I 8237 RG8UI 8238 RG16I 8239 RG16UI 823A RG32I 823B RG32UI 823C VERTEX_ARRAY_BINDING 85B5 ' +
'R8_SNORM 8F94 RG8_SNORM 8F95 RGB8_SNORM 8F96 RGBA8_SNORM 8F97 SIGNED_NORMALIZED 8F9C COPY_READ_BUFFER 8F36 ' +
'COPY_WRITE_BUFFER 8F37 COPY_READ_BUFFER_BINDING 8F36 COPY_WRITE_BUFFER_BINDING 8F37 UNIFORM_BUFFER 8A11 ' +
'UNIFORM_BUFFER_BINDING 8A28 UNIFORM_BUFFER_START 8A29 UNIFORM_BUFFER_SIZE 8A2A MAX_VERTEX_UNIFORM_BLOCKS 8A2B ' +
'MAX_FRAGMENT_UNIFORM_BLOCKS 8A2D MAX_COMBINED_UNIFORM_BLOCKS 8A2E MAX_UNIFORM_BUFFER_BINDINGS 8A2F ' +
'MAX_UNIFORM_BLOCK_SIZE 8A30 MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS 8A31 ' +
'MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS 8A33 UNIFORM_BUFFER_OFFSET_ALIGNMENT 8A34 ACTIVE_UNIFORM_BLOCKS 8A36 ' +
'UNIFORM_TYPE 8A37 UNIFORM_SIZE 8A38 UNIFORM_BLOCK_INDEX 8A3A UNIFORM_OFFSET 8A3B UNIFORM_ARRAY_STRIDE 8A3C ' +
'UNIFORM_MATRIX_STRIDE 8A3D UNIFORM_IS_ROW_MAJOR 8A3E UNIFORM_BLOCK_BINDING 8A3F UNIFORM_BLOCK_DATA_SIZE 8A40 ' +
'UNIFORM_BLOCK_ACTIVE_UNIFORMS 8A42 UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES 8A43 ' +
'UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER 8A44 UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER 8A46 ' +
'INVALID_INDEX FFFFFFFF MAX_VERTEX_OUTPUT_COMPONENTS 9122 MAX_FRAGMENT_INPUT_COMPONENTS 9125 ' +
'MAX_SERVER_WAIT_TIMEOUT 9111 OBJECT_TYPE 9112 SYNC_CONDITION 9113 SYNC_STATUS 9114 SYNC_FLAGS 9115 ' +
'SYNC_FENCE 9116 SYNC_GPU_COMMANDS_COMPLETE 9117 UNSIGNALED 9118 SIGNALED 9119 ALREADY_SIGNALED 911A ' +
'TIMEOUT_EXPIRED 911B CONDITION_SATISFIED 911C WAIT_FAILED 911D SYNC_FLUSH_COMMANDS_BIT 1 ' +
'VERTEX_ATTRIB_ARRAY_DIVISOR 88FE ANY_SAMPLES_PASSED 8C2F ANY_SAMPLES_PASSED_CONSERVATIVE 8D6A ' +
'SAMPLER_BINDING 8919 RGB10_A2UI 906F INT_2_10_10_10_REV 8D9F TRANSFORM_FEEDBACK 8E22 ' +
'TRANSFORM_FEEDBACK_PAUSED 8E23 TRANSFORM_FEEDBACK_ACTIVE 8E24 TRANSFORM_FEEDBACK_BINDING 8E25 ' +
'TEXTURE_IMMUTABLE_FORMAT 912F MAX_ELEMENT_INDEX 8D6B TEXTURE_IMMUTABLE_LEVELS 82DF TIMEOUT_IGNORED -1 ' +
'MAX_CLIENT_WAIT_TIMEOUT_WEBGL 9247';
const words = text.split(' ');
for (let i = 0; i < words.length; i += 2) {

table[words[i]] = words[i + 1] === '-1' ? -1 : parseInt(words[i + 1], 16);
}
return table;
})();

const GL2 = Object.assign({}, WEBGL_CONSTANTS, WEBGL2_CONSTANTS);


const ES3 = {
PRIMITIVE_RESTART_FIXED_INDEX: 0x8d69,
EXTENSIONS: 0x1f03,
NUM_EXTENSIONS: 0x821d,
TEXTURE_MAX_ANISOTROPY_EXT: 0x84fe,
MAX_TEXTURE_MAX_ANISOTROPY_EXT: 0x84ff,
TIME_ELAPSED_EXT: 0x88bf,
TIMESTAMP_EXT: 0x8e28,
GPU_DISJOINT_EXT: 0x8fbb,
QUERY_COUNTER_BITS_EXT: 0x8864,
};






class WebGLVertexArrayObject extends WebGLObject {
constructor(token, context, attribCount) {
super(token, context, 0);
initVertexArray(this, attribCount);
}
}

class WebGLQuery extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._target = 0;
this._active = false;
this._available = false;   // results show from the task after the query ended, as WebGL has it
hideOwnState(this);
}
}

class WebGLSampler extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._parameters = new Map();
hideOwnState(this);
}
}

class WebGLSync extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._signaled = false;    // seen signaled by the script, from the task after the fence
this._ready = false;
hideOwnState(this);
}
}

class WebGLTransformFeedback extends WebGLObject {
constructor(token, context, name) {
super(token, context, name);
this._bound = false;
this._active = false;
this._paused = false;
this._program = null;
this._buffers = [];        // indexed TRANSFORM_FEEDBACK_BUFFER bindings: {buffer, offset, size}
hideOwnState(this);
}
}





Object.assign(GLSL_TYPES, {
uint: GL2.UNSIGNED_INT, uvec2: GL2.UNSIGNED_INT_VEC2, uvec3: GL2.UNSIGNED_INT_VEC3, uvec4: GL2.UNSIGNED_INT_VEC4,
mat2x3: GL2.FLOAT_MAT2x3, mat2x4: GL2.FLOAT_MAT2x4, mat3x2: GL2.FLOAT_MAT3x2, mat3x4: GL2.FLOAT_MAT3x4,
mat4x2: GL2.FLOAT_MAT4x2, mat4x3: GL2.FLOAT_MAT4x3, mat2x2: GL.FLOAT_MAT2, mat3x3: GL.FLOAT_MAT3, mat4x4: GL.FLOAT_MAT4,
sampler3D: GL2.SAMPLER_3D, sampler2DArray: GL2.SAMPLER_2D_ARRAY, sampler2DShadow: GL2.SAMPLER_2D_SHADOW,
samplerCubeShadow: GL2.SAMPLER_CUBE_SHADOW, sampler2DArrayShadow: GL2.SAMPLER_2D_ARRAY_SHADOW,
isampler2D: GL2.INT_SAMPLER_2D, isampler3D: GL2.INT_SAMPLER_3D, isamplerCube: GL2.INT_SAMPLER_CUBE,
isampler2DArray: GL2.INT_SAMPLER_2D_ARRAY, usampler2D: GL2.UNSIGNED_INT_SAMPLER_2D, usampler3D: GL2.UNSIGNED_INT_SAMPLER_3D,
usamplerCube: GL2.UNSIGNED_INT_SAMPLER_CUBE, usampler2DArray: GL2.UNSIGNED_INT_SAMPLER_2D_ARRAY,
});



(function () {
const add = function (type, kind, components, slots) { TYPE_INFO[type] = { kind: kind, components: components, slots: slots }; };
add(GL2.UNSIGNED_INT, 'u', 1, 1); add(GL2.UNSIGNED_INT_VEC2, 'u', 2, 1); add(GL2.UNSIGNED_INT_VEC3, 'u', 3, 1); add(GL2.UNSIGNED_INT_VEC4, 'u', 4, 1);
for (const [type, columns, rows] of [[GL2.FLOAT_MAT2x3, 2, 3], [GL2.FLOAT_MAT2x4, 2, 4], [GL2.FLOAT_MAT3x2, 3, 2],
[GL2.FLOAT_MAT3x4, 3, 4], [GL2.FLOAT_MAT4x2, 4, 2], [GL2.FLOAT_MAT4x3, 4, 3]]) add(type, 'm', columns * rows, columns);
for (const type of [GL2.SAMPLER_3D, GL2.SAMPLER_2D_ARRAY, GL2.SAMPLER_2D_SHADOW, GL2.SAMPLER_CUBE_SHADOW, GL2.SAMPLER_2D_ARRAY_SHADOW,
GL2.INT_SAMPLER_2D, GL2.INT_SAMPLER_3D, GL2.INT_SAMPLER_CUBE, GL2.INT_SAMPLER_2D_ARRAY, GL2.UNSIGNED_INT_SAMPLER_2D,
GL2.UNSIGNED_INT_SAMPLER_3D, GL2.UNSIGNED_INT_SAMPLER_CUBE, GL2.UNSIGNED_INT_SAMPLER_2D_ARRAY]) add(type, 's', 1, 1);
})();








const FORMATS2 = (function () {
const table = new Map();

const rows = [
'R8 RED UNSIGNED_BYTE n 8.0.0.0.0.0 c y', 'R8_SNORM RED BYTE n 8.0.0.0.0.0 - y',
'R16F RED HALF_FLOAT,FLOAT f 16.0.0.0.0.0 f y', 'R32F RED FLOAT f 32.0.0.0.0.0 f f',
'R8UI RED_INTEGER UNSIGNED_BYTE u 8.0.0.0.0.0 c -', 'R8I RED_INTEGER BYTE i 8.0.0.0.0.0 c -',
'R16UI RED_INTEGER UNSIGNED_SHORT u 16.0.0.0.0.0 c -', 'R16I RED_INTEGER SHORT i 16.0.0.0.0.0 c -',
'R32UI RED_INTEGER UNSIGNED_INT u 32.0.0.0.0.0 c -', 'R32I RED_INTEGER INT i 32.0.0.0.0.0 c -',
'RG8 RG UNSIGNED_BYTE n 8.8.0.0.0.0 c y', 'RG8_SNORM RG BYTE n 8.8.0.0.0.0 - y',
'RG16F RG HALF_FLOAT,FLOAT f 16.16.0.0.0.0 f y', 'RG32F RG FLOAT f 32.32.0.0.0.0 f f',
'RG8UI RG_INTEGER UNSIGNED_BYTE u 8.8.0.0.0.0 c -', 'RG8I RG_INTEGER BYTE i 8.8.0.0.0.0 c -',
'RG16UI RG_INTEGER UNSIGNED_SHORT u 16.16.0.0.0.0 c -', 'RG16I RG_INTEGER SHORT i 16.16.0.0.0.0 c -',
'RG32UI RG_INTEGER UNSIGNED_INT u 32.32.0.0.0.0 c -', 'RG32I RG_INTEGER INT i 32.32.0.0.0.0 c -',
'RGB8 RGB UNSIGNED_BYTE n 8.8.8.0.0.0 c y', 'SRGB8 RGB UNSIGNED_BYTE n 8.8.8.0.0.0 - y',
'RGB565 RGB UNSIGNED_BYTE,UNSIGNED_SHORT_5_6_5 n 5.6.5.0.0.0 c y', 'RGB8_SNORM RGB BYTE n 8.8.8.0.0.0 - y',
'R11F_G11F_B10F RGB UNSIGNED_INT_10F_11F_11F_REV,HALF_FLOAT,FLOAT f 11.11.10.0.0.0 f y',
'RGB9_E5 RGB UNSIGNED_INT_5_9_9_9_REV,HALF_FLOAT,FLOAT f 9.9.9.0.0.0 - y',
'RGB16F RGB HALF_FLOAT,FLOAT f 16.16.16.0.0.0 - y', 'RGB32F RGB FLOAT f 32.32.32.0.0.0 - f',
'RGB8UI RGB_INTEGER UNSIGNED_BYTE u 8.8.8.0.0.0 - -', 'RGB8I RGB_INTEGER BYTE i 8.8.8.0.0.0 - -',
'RGB16UI RGB_INTEGER UNSIGNED_SHORT u 16.16.16.0.0.0 - -', 'RGB16I RGB_INTEGER SHORT i 16.16.16.0.0.0 - -',
'RGB32UI RGB_INTEGER UNSIGNED_INT u 32.32.32.0.0.0 - -', 'RGB32I RGB_INTEGER INT i 32.32.32.0.0.0 - -',
'RGBA8 RGBA UNSIGNED_BYTE n 8.8.8.8.0.0 c y', 'SRGB8_ALPHA8 RGBA UNSIGNED_BYTE n 8.8.8.8.0.0 c y',
'RGBA8_SNORM RGBA BYTE n 8.8.8.8.0.0 - y',
'RGB5_A1 RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_5_5_5_1,UNSIGNED_INT_2_10_10_10_REV n 5.5.5.1.0.0 c y',
'RGBA4 RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_4_4_4_4 n 4.4.4.4.0.0 c y',
'RGB10_A2 RGBA UNSIGNED_INT_2_10_10_10_REV n 10.10.10.2.0.0 c y',
'RGBA16F RGBA HALF_FLOAT,FLOAT f 16.16.16.16.0.0 f y', 'RGBA32F RGBA FLOAT f 32.32.32.32.0.0 f f',
'RGBA8UI RGBA_INTEGER UNSIGNED_BYTE u 8.8.8.8.0.0 c -', 'RGBA8I RGBA_INTEGER BYTE i 8.8.8.8.0.0 c -',
'RGB10_A2UI RGBA_INTEGER UNSIGNED_INT_2_10_10_10_REV u 10.10.10.2.0.0 c -',
'RGBA16UI RGBA_INTEGER UNSIGNED_SHORT u 16.16.16.16.0.0 c -', 'RGBA16I RGBA_INTEGER SHORT i 16.16.16.16.0.0 c -',
'RGBA32UI RGBA_INTEGER UNSIGNED_INT u 32.32.32.32.0.0 c -', 'RGBA32I RGBA_INTEGER INT i 32.32.32.32.0.0 c -',
'DEPTH_COMPONENT16 DEPTH_COMPONENT UNSIGNED_SHORT,UNSIGNED_INT d 0.0.0.0.16.0 d -',
'DEPTH_COMPONENT24 DEPTH_COMPONENT UNSIGNED_INT d 0.0.0.0.24.0 d -',
'DEPTH_COMPONENT32F DEPTH_COMPONENT FLOAT d 0.0.0.0.32.0 d -',
'DEPTH24_STENCIL8 DEPTH_STENCIL UNSIGNED_INT_24_8 d 0.0.0.0.24.8 d -',
'DEPTH32F_STENCIL8 DEPTH_STENCIL FLOAT_32_UNSIGNED_INT_24_8_REV d 0.0.0.0.32.8 d -',

'RGB RGB UNSIGNED_BYTE,UNSIGNED_SHORT_5_6_5 n 8.8.8.0.0.0 c y',
'RGBA RGBA UNSIGNED_BYTE,UNSIGNED_SHORT_4_4_4_4,UNSIGNED_SHORT_5_5_5_1 n 8.8.8.8.0.0 c y',
'LUMINANCE_ALPHA LUMINANCE_ALPHA UNSIGNED_BYTE n 8.0.0.8.0.0 - y', 'LUMINANCE LUMINANCE UNSIGNED_BYTE n 8.0.0.0.0.0 - y',
'ALPHA ALPHA UNSIGNED_BYTE n 0.0.0.8.0.0 - y',
];
for (const row of rows) {
const f = row.split(' ');
table.set(GL2[f[0]], {
name: f[0], format: GL2[f[1]], types: f[2].split(',').map(function (t) { return GL2[t]; }), kind: f[3],
bits: f[4].split('.').map(Number), renders: f[5], filters: f[6], sized: f[0] !== f[1],
});
}
return table;
})();



const RENDERBUFFER_ONLY_FORMATS2 = new Map([
[GL2.STENCIL_INDEX8, { name: 'STENCIL_INDEX8', kind: 'd', bits: [0, 0, 0, 0, 0, 8], renders: 'd' }],
[GL2.DEPTH_STENCIL, { name: 'DEPTH_STENCIL', kind: 'd', bits: [0, 0, 0, 0, 24, 8], renders: 'd' }],
]);


function formatComponents2(format) {
switch (format) {
case GL2.RED: case GL2.RED_INTEGER: case GL2.ALPHA: case GL2.LUMINANCE: case GL2.DEPTH_COMPONENT: return 1;
case GL2.RG: case GL2.RG_INTEGER: case GL2.LUMINANCE_ALPHA: case GL2.DEPTH_STENCIL: return 2;
case GL2.RGB: case GL2.RGB_INTEGER: return 3;
case GL2.RGBA: case GL2.RGBA_INTEGER: return 4;
}
return 0;
}


function bytesPerPixel2(format, type) {
switch (type) {
case GL2.UNSIGNED_BYTE: case GL2.BYTE: return format === GL2.DEPTH_STENCIL ? 0 : formatComponents2(format);
case GL2.UNSIGNED_SHORT: case GL2.SHORT: case GL2.HALF_FLOAT: return format === GL2.DEPTH_STENCIL ? 0 : 2 * formatComponents2(format);
case GL2.UNSIGNED_INT: case GL2.INT: case GL2.FLOAT: return format === GL2.DEPTH_STENCIL ? 0 : 4 * formatComponents2(format);
case GL2.UNSIGNED_SHORT_5_6_5: case GL2.UNSIGNED_SHORT_4_4_4_4: case GL2.UNSIGNED_SHORT_5_5_5_1: return 2;
case GL2.UNSIGNED_INT_2_10_10_10_REV: case GL2.UNSIGNED_INT_10F_11F_11F_REV: case GL2.UNSIGNED_INT_5_9_9_9_REV:
case GL2.UNSIGNED_INT_24_8: return 4;
case GL2.FLOAT_32_UNSIGNED_INT_24_8_REV: return 8;
}
return 0;
}


function typedArrayFor2(type) {
switch (type) {
case GL2.BYTE: return Int8Array;
case GL2.UNSIGNED_BYTE: return Uint8Array;
case GL2.SHORT: return Int16Array;
case GL2.UNSIGNED_SHORT: case GL2.UNSIGNED_SHORT_5_6_5: case GL2.UNSIGNED_SHORT_4_4_4_4: case GL2.UNSIGNED_SHORT_5_5_5_1:
case GL2.HALF_FLOAT: return Uint16Array;
case GL2.INT: return Int32Array;
case GL2.UNSIGNED_INT: case GL2.UNSIGNED_INT_2_10_10_10_REV: case GL2.UNSIGNED_INT_10F_11F_11F_REV:
case GL2.UNSIGNED_INT_5_9_9_9_REV: case GL2.UNSIGNED_INT_24_8: return Uint32Array;
case GL2.FLOAT: return Float32Array;
}
return null;
}

function typedArrayMatches2(type, view) {
const Type = typedArrayFor2(type);
if (!Type) return false;
return view instanceof Type || Type === Uint8Array && view instanceof Uint8ClampedArray;
}


function toHalfFloat(value) {
const f = new Float32Array([value]);
const bits = new Uint32Array(f.buffer)[0];
const sign = bits >>> 16 & 0x8000;
const exponent = (bits >>> 23 & 0xff) - 127 + 15;
if (exponent >= 31) return sign | 0x7c00;
if (exponent <= 0) return sign | Math.round((bits & 0x7fffff | 0x800000) / Math.pow(2, 14 - exponent));
return sign | exponent << 10 | Math.round((bits & 0x7fffff) / 0x2000);
}




function rgbaToFormat2(rgba, width, height, format, type) {
const channels = { [GL2.RED]: [0], [GL2.RG]: [0, 1], [GL2.RGB]: [0, 1, 2], [GL2.RGBA]: [0, 1, 2, 3],
[GL2.LUMINANCE]: [0], [GL2.LUMINANCE_ALPHA]: [0, 3], [GL2.ALPHA]: [3] }[format];
if (!channels) return null;
if (type === GL2.UNSIGNED_SHORT_5_6_5 || type === GL2.UNSIGNED_SHORT_4_4_4_4 || type === GL2.UNSIGNED_SHORT_5_5_5_1) {
return rgbaToFormat(rgba, width, height, format, type, 1);
}
const count = width * height;
const n = channels.length;
let out;
if (type === GL2.UNSIGNED_BYTE) out = new Uint8Array(count * n);
else if (type === GL2.FLOAT) out = new Float32Array(count * n);
else if (type === GL2.HALF_FLOAT) out = new Uint16Array(count * n);
else return null;
for (let i = 0; i < count; i++) {
for (let c = 0; c < n; c++) {
const v = rgba[i * 4 + channels[c]];
out[i * n + c] = type === GL2.UNSIGNED_BYTE ? v : type === GL2.FLOAT ? v / 255 : toHalfFloat(v / 255);
}
}
return new Uint8Array(out.buffer);
}

















const WEBGL1 = WebGLRenderingContext.prototype;

const VALID2 = {
usage: [GL2.STREAM_DRAW, GL2.STATIC_DRAW, GL2.DYNAMIC_DRAW, GL2.STREAM_READ, GL2.STATIC_READ, GL2.DYNAMIC_READ,
GL2.STREAM_COPY, GL2.STATIC_COPY, GL2.DYNAMIC_COPY],

genericTargets: new Map([[GL2.COPY_READ_BUFFER, GL2.COPY_READ_BUFFER_BINDING], [GL2.COPY_WRITE_BUFFER, GL2.COPY_WRITE_BUFFER_BINDING],
[GL2.PIXEL_PACK_BUFFER, GL2.PIXEL_PACK_BUFFER_BINDING], [GL2.PIXEL_UNPACK_BUFFER, GL2.PIXEL_UNPACK_BUFFER_BINDING],
[GL2.TRANSFORM_FEEDBACK_BUFFER, GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING], [GL2.UNIFORM_BUFFER, GL2.UNIFORM_BUFFER_BINDING]]),
textureTargets: [GL2.TEXTURE_2D, GL2.TEXTURE_CUBE_MAP, GL2.TEXTURE_3D, GL2.TEXTURE_2D_ARRAY],
attribTypes: new Map([[GL2.BYTE, 1], [GL2.UNSIGNED_BYTE, 1], [GL2.SHORT, 2], [GL2.UNSIGNED_SHORT, 2], [GL2.INT, 4],
[GL2.UNSIGNED_INT, 4], [GL2.HALF_FLOAT, 2], [GL2.FLOAT, 4], [GL2.INT_2_10_10_10_REV, 4], [GL2.UNSIGNED_INT_2_10_10_10_REV, 4]]),
integerAttribTypes: [GL2.BYTE, GL2.UNSIGNED_BYTE, GL2.SHORT, GL2.UNSIGNED_SHORT, GL2.INT, GL2.UNSIGNED_INT],

pixelStore: new Map([[GL2.PACK_ROW_LENGTH, '_packRowLength'], [GL2.PACK_SKIP_ROWS, '_packSkipRows'],
[GL2.PACK_SKIP_PIXELS, '_packSkipPixels'], [GL2.UNPACK_ROW_LENGTH, '_unpackRowLength'],
[GL2.UNPACK_IMAGE_HEIGHT, '_unpackImageHeight'], [GL2.UNPACK_SKIP_ROWS, '_unpackSkipRows'],
[GL2.UNPACK_SKIP_PIXELS, '_unpackSkipPixels'], [GL2.UNPACK_SKIP_IMAGES, '_unpackSkipImages']]),
queryTargets: [GL2.ANY_SAMPLES_PASSED, GL2.ANY_SAMPLES_PASSED_CONSERVATIVE, GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN],
};



function viewRange(view, srcOffset, length) {
srcOffset >>>= 0; length >>>= 0;
const count = view instanceof DataView ? view.byteLength : view.length;
if (srcOffset > count || length && srcOffset + length > count) return null;
const elementBytes = view instanceof DataView ? 1 : view.BYTES_PER_ELEMENT;
const n = length || count - srcOffset;
return new Uint8Array(view.buffer, view.byteOffset + srcOffset * elementBytes, n * elementBytes);
}

class WebGL2RenderingContext {
constructor(token, canvas, attributes, drawingBuffer) {
if (token !== CONTEXT_TOKEN) throw new TypeError('Illegal constructor');
this._init(canvas, attributes, drawingBuffer);
}

_init(canvas, attributes, drawingBuffer) {
WEBGL1._init.call(this, canvas, attributes, drawingBuffer);
this._enabled.set(GL2.RASTERIZER_DISCARD, false);
this._hints.set(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, GL.DONT_CARE);
for (const unit of this._textureUnits) { unit.texture3D = null; unit.texture2DArray = null; unit.sampler = null; }
this._freeTextures.set(GL2.TEXTURE_3D, []);
this._freeTextures.set(GL2.TEXTURE_2D_ARRAY, []);
this._genericBuffers = new Map();
for (const target of VALID2.genericTargets.keys()) this._genericBuffers.set(target, null);
this._uniformBufferBindings = [];
for (let i = 0; i < this._limit(GL2.MAX_UNIFORM_BUFFER_BINDINGS); i++) this._uniformBufferBindings.push({ buffer: null, offset: 0, size: 0 });


this._attribValueKinds = this._attribs.map(function () { return 'f'; });
this._attribIntegers = this._attribs.map(function () { return new Uint32Array(4); });
this._readFramebuffer = null;
this._defaultDrawBuffers = [GL.BACK];
this._defaultReadBuffer = GL.BACK;
this._defaultTransformFeedback = new WebGLTransformFeedback(CONTEXT_TOKEN, this, 0);
this._defaultTransformFeedback._buffers = this._newTransformFeedbackBindings();
this._transformFeedback = this._defaultTransformFeedback;
this._activeQueries = new Map();
for (const target of VALID2.queryTargets) this._activeQueries.set(target, null);

this._primitiveRestart = true;
for (const field of VALID2.pixelStore.values()) this[field] = 0;
Object.assign(this._ownedNames, { sampler: new Set(), query: new Set(), transformFeedback: new Set() });
hideOwnState(this);
}

_interfaceName() { return 'WebGL2RenderingContext'; }


_limit(pname) {
if (!this._limits.es3) this._limits.es3 = new Map();
if (!this._limits.es3.has(pname)) this._limits.es3.set(pname, rawGL.getInteger64(pname));
return this._limits.es3.get(pname);
}
_newTransformFeedbackBindings() {
const bindings = [];
for (let i = 0; i < this._limit(GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS); i++) bindings.push({ buffer: null, offset: 0, size: 0 });
return bindings;
}



_applyGLState() {
WEBGL1._applyGLState.call(this);
if (this._primitiveRestart) rawGL.enable(ES3.PRIMITIVE_RESTART_FIXED_INDEX);
for (let i = 0; i < this._textureUnits.length; i++) {
const unit = this._textureUnits[i];
rawGL.activeTexture(GL.TEXTURE0 + i);
rawGL.bindTexture(GL2.TEXTURE_3D, glName(unit.texture3D));
rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, glName(unit.texture2DArray));
rawGL.bindSampler(i, glName(unit.sampler));
}
rawGL.activeTexture(GL.TEXTURE0 + this._activeUnit);
for (const [target, buffer] of this._genericBuffers) rawGL.bindBuffer(target, glName(buffer));
for (let i = 0; i < this._uniformBufferBindings.length; i++) this._applyIndexedBinding(GL2.UNIFORM_BUFFER, i, this._uniformBufferBindings[i]);
for (const [pname, field] of VALID2.pixelStore) rawGL.pixelStorei(pname, this[field]);
this._applyDefaultBuffers(this._defaultDrawBuffers[0], this._defaultReadBuffer);
const feedback = this._transformFeedback;
rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, feedback._name);
if (feedback === this._defaultTransformFeedback) {
for (let i = 0; i < feedback._buffers.length; i++) this._applyIndexedBinding(GL2.TRANSFORM_FEEDBACK_BUFFER, i, feedback._buffers[i]);
}
if (feedback._active && !feedback._paused) rawGL.resumeTransformFeedback();
rawGL.bindBuffer(GL2.TRANSFORM_FEEDBACK_BUFFER, glName(this._genericBuffers.get(GL2.TRANSFORM_FEEDBACK_BUFFER)));
rawGL.bindBuffer(GL2.UNIFORM_BUFFER, glName(this._genericBuffers.get(GL2.UNIFORM_BUFFER)));
this._glErrorsSince();
}
_applyIndexedBinding(target, index, binding) {
if (binding.buffer && binding.size) rawGL.bindBufferRange(target, index, binding.buffer._name, binding.offset, binding.size);
else rawGL.bindBufferBase(target, index, glName(binding.buffer));
}




_releaseGL() {
const feedback = this._transformFeedback;
if (feedback._active && !feedback._paused) rawGL.pauseTransformFeedback();
rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, 0);
rawGL.disable(GL2.RASTERIZER_DISCARD);
rawGL.disable(ES3.PRIMITIVE_RESTART_FIXED_INDEX);
for (let i = 0; i < this._textureUnits.length; i++) if (this._textureUnits[i].sampler) rawGL.bindSampler(i, 0);
for (const target of [GL2.PIXEL_PACK_BUFFER, GL2.PIXEL_UNPACK_BUFFER]) rawGL.bindBuffer(target, 0);
for (const pname of VALID2.pixelStore.keys()) rawGL.pixelStorei(pname, 0);
for (let i = 0; i < this._attribs.length; i++) if (this._attribs[i].divisor) rawGL.vertexAttribDivisor(i, 0);
this._applyDefaultBuffers(GL.BACK, GL.BACK);
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._drawingBuffer.framebuffer);

this._glErrorsSince();
}



_onDrawingBuffer(buffer) { return this._drawingBuffer.direct || buffer === GL.NONE ? buffer : GL.COLOR_ATTACHMENT0; }
_applyDefaultBuffers(draw, read) {
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._drawingBuffer.framebuffer);
rawGL.drawBuffers([this._onDrawingBuffer(draw)]);
rawGL.readBuffer(this._onDrawingBuffer(read));
this._restoreFramebufferBinding();
}
_restoreFramebufferBinding() {
rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
}
_readFramebufferName() { return this._readFramebuffer ? this._readFramebuffer._name : this._drawingBuffer.framebuffer; }
}





defineMethods(WebGL2RenderingContext, class {


enable(cap) {
this._checkArgs('enable', 1, arguments.length);
this._setCapability(cap, true);
}
disable(cap) {
this._checkArgs('disable', 1, arguments.length);
this._setCapability(cap, false);
}
_blendEquationValid(mode) { return WEBGL1._blendEquationValid.call(this, mode) || mode === GL2.MIN || mode === GL2.MAX; }
hint(target, mode) {
this._checkArgs('hint', 2, arguments.length);
if ((target >>> 0) === GL2.FRAGMENT_SHADER_DERIVATIVE_HINT) {
mode >>>= 0;
if (VALID.hintMode.indexOf(mode) < 0) return this._glError(GL.INVALID_ENUM, 'hint', `Enum ${glEnum(mode)} is currently not supported.`);
this._hints.set(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
rawGL.hint(GL2.FRAGMENT_SHADER_DERIVATIVE_HINT, mode);
return;
}
WEBGL1.hint.call(this, target, mode);
}
pixelStorei(pname, param) {
this._checkArgs('pixelStorei', 2, arguments.length);
const field = VALID2.pixelStore.get(pname >>> 0);
if (!field) return WEBGL1.pixelStorei.call(this, pname, param);
param |= 0;
if (param < 0) return this._error(GL.INVALID_VALUE, 'pixelStorei', 'negative value');
this[field] = param;
rawGL.pixelStorei(pname >>> 0, param);
}



createQuery() {
const name = this._owned('query', rawGL.createQuery());
return name ? new WebGLQuery(CONTEXT_TOKEN, this, name) : null;
}
deleteQuery(query) {
if (!this._startDelete(query, WebGLQuery, 'deleteQuery')) return;
if (query._active) { rawGL.endQuery(query._target); this._activeQueries.set(query._target, null); query._active = false; }
rawGL.deleteQuery(query._name);
this._ownedNames.query.delete(query._name);
}
isQuery(query) {
this._checkArgs('isQuery', 1, arguments.length);
return this._isLive(query, WebGLQuery, 'isQuery') && query._target !== 0 && rawGL.isQuery(query._name);
}
_queryTarget(target) {
target >>>= 0;
return VALID2.queryTargets.indexOf(target) >= 0 ? target : 0;
}
beginQuery(target, query) {
this._checkArgs('beginQuery', 2, arguments.length);
if (!this._check(query, WebGLQuery, 'beginQuery', 2, false, GL.INVALID_OPERATION)) return;
const t = this._queryTarget(target);
if (!t) return this._error(GL.INVALID_ENUM, 'beginQuery', 'invalid target');

const occlusion = t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN;
const busy = occlusion ? this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE) : this._activeQueries.get(t);
if (busy || query._active) return this._error(GL.INVALID_OPERATION, 'beginQuery', 'a query is already active for target');
if (query._target && query._target !== t) return this._error(GL.INVALID_OPERATION, 'beginQuery', 'query type does not match target');
rawGL.beginQuery(t, query._name);
query._target = t;
query._active = true;
query._available = false;
this._activeQueries.set(t, query);
}
endQuery(target) {
this._checkArgs('endQuery', 1, arguments.length);
const t = this._queryTarget(target);
if (!t) return this._error(GL.INVALID_ENUM, 'endQuery', 'invalid target');
const query = this._activeQueries.get(t);
if (!query) return this._error(GL.INVALID_OPERATION, 'endQuery', 'target query is not active');
rawGL.endQuery(t);
query._active = false;
this._activeQueries.set(t, null);

query._available = false;
queueTask(function () { query._available = true; });
}
getQuery(target, pname) {
this._checkArgs('getQuery', 2, arguments.length);
const t = this._queryTarget(target);
if (!t) { this._error(GL.INVALID_ENUM, 'getQuery', 'invalid target'); return null; }
if ((pname >>> 0) !== GL2.CURRENT_QUERY) { this._error(GL.INVALID_ENUM, 'getQuery', 'invalid parameter name'); return null; }
if (t !== GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN) {
const query = this._activeQueries.get(GL2.ANY_SAMPLES_PASSED) || this._activeQueries.get(GL2.ANY_SAMPLES_PASSED_CONSERVATIVE);
return query && query._target === t ? query : null;
}
return this._activeQueries.get(t);
}
getQueryParameter(query, pname) {
this._checkArgs('getQueryParameter', 2, arguments.length);
if (!this._check(query, WebGLQuery, 'getQueryParameter', 1, false, GL.INVALID_OPERATION)) return null;
pname >>>= 0;
if (pname !== GL2.QUERY_RESULT && pname !== GL2.QUERY_RESULT_AVAILABLE) { this._error(GL.INVALID_ENUM, 'getQueryParameter', 'invalid parameter name'); return null; }
if (query._active) { this._error(GL.INVALID_OPERATION, 'getQueryParameter', 'query is currently active'); return null; }
if (!query._target) {
this._error(GL.INVALID_OPERATION, 'getQueryParameter', "'query' is not a query object yet, since it has't been used by beginQuery");
return null;
}
if (!query._available) return pname === GL2.QUERY_RESULT_AVAILABLE ? false : 0;
if (pname === GL2.QUERY_RESULT_AVAILABLE) return rawGL.getQueryParameter(query._name, pname) !== 0;
const result = rawGL.getQueryParameter(query._name, pname);
return query._target === GL2.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN ? result : result !== 0;
}



fenceSync(condition, flags) {
this._checkArgs('fenceSync', 2, arguments.length);
if ((condition >>> 0) !== GL2.SYNC_GPU_COMMANDS_COMPLETE) { this._error(GL.INVALID_ENUM, 'fenceSync', 'condition must be SYNC_GPU_COMMANDS_COMPLETE'); return null; }
if ((flags >>> 0) !== 0) { this._error(GL.INVALID_VALUE, 'fenceSync', 'flags must be zero'); return null; }
const name = rawGL.fenceSync(GL2.SYNC_GPU_COMMANDS_COMPLETE, 0);
if (!name) return null;
const sync = new WebGLSync(CONTEXT_TOKEN, this, name);
queueTask(function () { sync._ready = true; });
return sync;
}
isSync(sync) {
this._checkArgs('isSync', 1, arguments.length);
return this._isLive(sync, WebGLSync, 'isSync') && !!rawGL.isSync(sync._name);
}
deleteSync(sync) {
if (!this._startDelete(sync, WebGLSync, 'deleteSync')) return;
rawGL.deleteSync(sync._name);
}


_syncSignaled(sync) {
if (!sync._ready) return false;
if (!sync._signaled) sync._signaled = rawGL.getSyncParameter(sync._name, GL2.SYNC_STATUS) === GL2.SIGNALED;
return sync._signaled;
}
clientWaitSync(sync, flags, timeout) {
this._checkArgs('clientWaitSync', 3, arguments.length);
if (!this._check(sync, WebGLSync, 'clientWaitSync', 1, false, GL.INVALID_OPERATION)) return GL2.WAIT_FAILED;
if ((flags >>> 0) & ~GL2.SYNC_FLUSH_COMMANDS_BIT) { this._error(GL.INVALID_VALUE, 'clientWaitSync', 'invalid flags'); return GL2.WAIT_FAILED; }
if (Number(timeout) > 0) { this._error(GL.INVALID_OPERATION, 'clientWaitSync', 'timeout > MAX_CLIENT_WAIT_TIMEOUT_WEBGL'); return GL2.WAIT_FAILED; }
if (this._syncSignaled(sync)) return GL2.ALREADY_SIGNALED;
return GL2.TIMEOUT_EXPIRED;
}
waitSync(sync, flags, timeout) {
this._checkArgs('waitSync', 3, arguments.length);
if (!this._check(sync, WebGLSync, 'waitSync', 1, false, GL.INVALID_OPERATION)) return;
if ((flags >>> 0) !== 0) return this._error(GL.INVALID_VALUE, 'waitSync', 'invalid flags');
if (Number(timeout) !== -1) return this._error(GL.INVALID_VALUE, 'waitSync', 'invalid timeout');
rawGL.waitSync(sync._name, 0, -1);
}
getSyncParameter(sync, pname) {
this._checkArgs('getSyncParameter', 2, arguments.length);
if (!this._check(sync, WebGLSync, 'getSyncParameter', 1, false, GL.INVALID_OPERATION)) return null;
switch (pname >>> 0) {
case GL2.OBJECT_TYPE: return GL2.SYNC_FENCE;
case GL2.SYNC_CONDITION: return GL2.SYNC_GPU_COMMANDS_COMPLETE;
case GL2.SYNC_FLAGS: return 0;
case GL2.SYNC_STATUS: return this._syncSignaled(sync) ? GL2.SIGNALED : GL2.UNSIGNALED;
}
this._error(GL.INVALID_ENUM, 'getSyncParameter', 'invalid parameter name');
return null;
}



getParameter(pname) {
this._checkArgs('getParameter', 1, arguments.length);
pname >>>= 0;
const unit = this._textureUnits[this._activeUnit];
switch (pname) {
case GL.VERSION: return 'WebGL 2.0 (OpenGL ES 3.0 vornix)';
case GL.SHADING_LANGUAGE_VERSION: return 'WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 vornix)';
case GL.RENDERER: return 'vornix WebGL 2 over OpenGL ES 3.0';
case GL2.COPY_READ_BUFFER_BINDING: case GL2.COPY_WRITE_BUFFER_BINDING: case GL2.PIXEL_PACK_BUFFER_BINDING:
case GL2.PIXEL_UNPACK_BUFFER_BINDING: case GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING: case GL2.UNIFORM_BUFFER_BINDING:
for (const [target, binding] of VALID2.genericTargets) if (binding === pname) return this._genericBuffers.get(target);
break;
case GL2.DRAW_FRAMEBUFFER_BINDING: return this._framebuffer;
case GL2.READ_FRAMEBUFFER_BINDING: return this._readFramebuffer;
case GL2.READ_BUFFER: {
const framebuffer = this._readFramebuffer;
if (!framebuffer) return this._defaultReadBuffer;
return framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
}
case GL2.RASTERIZER_DISCARD: return this._enabled.get(pname);
case GL2.SAMPLER_BINDING: return unit.sampler;
case GL2.TEXTURE_BINDING_3D: return unit.texture3D;
case GL2.TEXTURE_BINDING_2D_ARRAY: return unit.texture2DArray;
case GL2.TRANSFORM_FEEDBACK_BINDING: return this._transformFeedback === this._defaultTransformFeedback ? null : this._transformFeedback;
case GL2.TRANSFORM_FEEDBACK_ACTIVE: return this._transformFeedback._active;
case GL2.TRANSFORM_FEEDBACK_PAUSED: return this._transformFeedback._paused;
case GL2.VERTEX_ARRAY_BINDING: return this._vertexArray === this._defaultVertexArray ? null : this._vertexArray;
case GL2.FRAGMENT_SHADER_DERIVATIVE_HINT: return this._hints.get(pname);
case GL2.MAX_CLIENT_WAIT_TIMEOUT_WEBGL: return 0;
case GL2.MAX_SERVER_WAIT_TIMEOUT: return 0;
case GL.IMPLEMENTATION_COLOR_READ_FORMAT: return this._readFormat().format;
case GL.IMPLEMENTATION_COLOR_READ_TYPE: return this._readFormat().type;
case GL.MAX_VERTEX_UNIFORM_VECTORS: case GL.MAX_FRAGMENT_UNIFORM_VECTORS: case GL.MAX_VARYING_VECTORS:
case GL.MAX_TEXTURE_IMAGE_UNITS: case GL.MAX_VERTEX_TEXTURE_IMAGE_UNITS:
case GL2.MAX_3D_TEXTURE_SIZE: case GL2.MAX_ARRAY_TEXTURE_LAYERS: case GL2.MAX_COLOR_ATTACHMENTS:
case GL2.MAX_COMBINED_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_COMBINED_UNIFORM_BLOCKS:
case GL2.MAX_COMBINED_VERTEX_UNIFORM_COMPONENTS: case GL2.MAX_DRAW_BUFFERS: case GL2.MAX_ELEMENT_INDEX:
case GL2.MAX_ELEMENTS_INDICES: case GL2.MAX_ELEMENTS_VERTICES: case GL2.MAX_FRAGMENT_INPUT_COMPONENTS:
case GL2.MAX_FRAGMENT_UNIFORM_BLOCKS: case GL2.MAX_FRAGMENT_UNIFORM_COMPONENTS: case GL2.MAX_PROGRAM_TEXEL_OFFSET:
case GL2.MAX_SAMPLES: case GL2.MAX_TEXTURE_LOD_BIAS: case GL2.MAX_TRANSFORM_FEEDBACK_INTERLEAVED_COMPONENTS:
case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS: case GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_COMPONENTS:
case GL2.MAX_UNIFORM_BLOCK_SIZE: case GL2.MAX_UNIFORM_BUFFER_BINDINGS: case GL2.MAX_VARYING_COMPONENTS:
case GL2.MAX_VERTEX_OUTPUT_COMPONENTS: case GL2.MAX_VERTEX_UNIFORM_BLOCKS: case GL2.MAX_VERTEX_UNIFORM_COMPONENTS:
case GL2.MIN_PROGRAM_TEXEL_OFFSET: case GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT:
return this._limit(pname);
case EXT.MAX_TEXTURE_MAX_ANISOTROPY_EXT:
if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._limit(pname);
break;
case EXT.VERTEX_ARRAY_BINDING_OES: case EXT.FRAGMENT_SHADER_DERIVATIVE_HINT_OES:
break;
default: {
const field = VALID2.pixelStore.get(pname);
if (field) return this[field];
if (pname >= GL2.DRAW_BUFFER0 && pname < GL2.DRAW_BUFFER0 + this._limit(GL2.MAX_DRAW_BUFFERS)) {
const i = pname - GL2.DRAW_BUFFER0;
if (!this._framebuffer) return i === 0 ? this._defaultDrawBuffers[0] : GL.NONE;
const list = this._framebuffer._drawBuffers || [GL.COLOR_ATTACHMENT0];
return i < list.length ? list[i] : GL.NONE;
}
return WEBGL1.getParameter.call(this, pname);
}
}
this._error(GL.INVALID_ENUM, 'getParameter', 'invalid parameter name');
return null;
}
});




defineMethods(WebGL2RenderingContext, class {


_usageValid(usage) { return VALID2.usage.indexOf(usage) >= 0; }

_keepsShadow(buffer) { return buffer._target !== GL.ARRAY_BUFFER; }
bindBuffer(target, buffer) {
this._checkArgs('bindBuffer', 2, arguments.length);
target >>>= 0;
if (!VALID2.genericTargets.has(target)) return this._bindBuffer(target, buffer);
if (!this._bindable(buffer, WebGLBuffer, 'bindBuffer', 2)) return;
buffer = buffer || null;
if (buffer && !this._bufferTargetAllowed('bindBuffer', buffer, target)) return;
rawGL.bindBuffer(target, glName(buffer));
this._genericBuffers.set(target, buffer);
}


_bindBuffer(target, buffer) {
if (target === GL.ARRAY_BUFFER && buffer instanceof WebGLBuffer && buffer._context === this && !buffer._deleted && !buffer._target) {
buffer._target = GL.ARRAY_BUFFER;
buffer._shadow = null;
}
WEBGL1.bindBuffer.call(this, target, buffer);
}


_bufferTargetAllowed(fn, buffer, target) {

if (target === GL2.COPY_READ_BUFFER || target === GL2.COPY_WRITE_BUFFER) return true;
const kind = target === GL.ELEMENT_ARRAY_BUFFER ? GL.ELEMENT_ARRAY_BUFFER : GL.ARRAY_BUFFER;
if (buffer._target && buffer._target !== kind) { this._error(GL.INVALID_OPERATION, fn, this._targetConflict(buffer._target)); return false; }
buffer._target = kind;
if (kind === GL.ARRAY_BUFFER) buffer._shadow = null;
return true;
}
_targetConflict(first) {
return first === GL.ELEMENT_ARRAY_BUFFER ? 'element array buffers can not be bound to a different target' :
'buffers bound to non ELEMENT_ARRAY_BUFFER targets can not be bound to ELEMENT_ARRAY_BUFFER target';
}
_boundBuffer(target) {
target >>>= 0;
if (VALID2.genericTargets.has(target)) return [target, this._genericBuffers.get(target)];
return WEBGL1._boundBuffer.call(this, target);
}
bufferData(target, data, usage, srcOffset, length) {
this._checkArgs('bufferData', 3, arguments.length);
if (arguments.length > 3 && ArrayBuffer.isView(data)) {
const range = viewRange(data, srcOffset, length);
if (!range) return this._error(GL.INVALID_VALUE, 'bufferData', 'srcOffset + length too large');
data = range;
}
WEBGL1.bufferData.call(this, target, data, usage);
}
bufferSubData(target, offset, data, srcOffset, length) {
this._checkArgs('bufferSubData', 3, arguments.length);
if (arguments.length > 3 && ArrayBuffer.isView(data)) {
const range = viewRange(data, srcOffset, length);
if (!range) return this._error(GL.INVALID_VALUE, 'bufferSubData', 'srcOffset + length too large');
data = range;
}
WEBGL1.bufferSubData.call(this, target, offset, data);
}
getBufferSubData(target, srcByteOffset, dstBuffer, dstOffset, length) {
this._checkArgs('getBufferSubData', 3, arguments.length);
const bound = this._boundBuffer(target);
if (!ArrayBuffer.isView(dstBuffer)) throw this._typeError('getBufferSubData', notOfType(3, 'ArrayBufferView'));
if (!bound[0]) return this._error(GL.INVALID_ENUM, 'getBufferSubData', 'invalid target');
const buffer = bound[1];
if (!buffer) return this._error(GL.INVALID_OPERATION, 'getBufferSubData', 'no buffer');
const offset = Math.trunc(Number(srcByteOffset)) || 0;
if (offset < 0) return this._error(GL.INVALID_VALUE, 'getBufferSubData', 'srcByteOffset < 0');
const range = viewRange(dstBuffer, dstOffset || 0, length || 0);
if (!range) return this._error(GL.INVALID_VALUE, 'getBufferSubData', 'overflow of dstData');
if (offset + range.byteLength > buffer._size) return this._glError(GL.INVALID_VALUE, 'glMapBufferRange', 'Mapped range does not fit into buffer dimensions.');
if (bound[0] === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) {
return this._error(GL.INVALID_OPERATION, 'getBufferSubData', 'buffer in use for transform feedback');
}
if (range.byteLength) rawGL.getBufferSubData(bound[0], offset, range);
}
copyBufferSubData(readTarget, writeTarget, readOffset, writeOffset, size) {
this._checkArgs('copyBufferSubData', 5, arguments.length);
const read = this._boundBuffer(readTarget), write = this._boundBuffer(writeTarget);
if (!read[0] || !write[0]) return this._error(GL.INVALID_ENUM, 'copyBufferSubData', 'invalid target');
if (!read[1] || !write[1]) return this._error(GL.INVALID_OPERATION, 'copyBufferSubData', 'no buffer');
readOffset = Math.trunc(Number(readOffset)) || 0;
writeOffset = Math.trunc(Number(writeOffset)) || 0;
size = Math.trunc(Number(size)) || 0;
if (readOffset < 0 || writeOffset < 0 || size < 0 || readOffset + size > read[1]._size || writeOffset + size > write[1]._size) {
return this._error(GL.INVALID_VALUE, 'copyBufferSubData', 'buffer overflow');
}
if (read[1] === write[1] && Math.abs(readOffset - writeOffset) < size) return this._glError(GL.INVALID_VALUE, 'glCopyBufferSubData', 'The read and write copy regions alias memory.');
if ((read[1]._target === GL.ELEMENT_ARRAY_BUFFER) !== (write[1]._target === GL.ELEMENT_ARRAY_BUFFER)) {
return this._error(GL.INVALID_OPERATION, 'copyBufferSubData', 'Cannot copy into an element buffer destination from a non-element buffer source');
}
rawGL.copyBufferSubData(read[0], write[0], readOffset, writeOffset, size);
this._bufferChanged(write[0], write[1], writeOffset, size);
}


_bufferChanged(target, buffer, offset, size) {
buffer._version++;
buffer._maxIndexCache = null;
if (buffer._shadow && size > 0) rawGL.getBufferSubData(target, offset, new Uint8Array(buffer._shadow.buffer, buffer._shadow.byteOffset + offset, size));
}
deleteBuffer(buffer) {
const live = buffer instanceof WebGLBuffer && buffer._context === this && !buffer._deleted;
WEBGL1.deleteBuffer.call(this, buffer);
if (!live || !buffer._deleted) return;
for (const [target, bound] of this._genericBuffers) {
if (bound === buffer) { this._genericBuffers.set(target, null); rawGL.bindBuffer(target, 0); }
}
for (let i = 0; i < this._uniformBufferBindings.length; i++) {
const b = this._uniformBufferBindings[i];
if (b.buffer === buffer) { b.buffer = null; b.offset = b.size = 0; rawGL.bindBufferBase(GL2.UNIFORM_BUFFER, i, 0); }
}
const feedback = this._transformFeedback._buffers;
for (let i = 0; i < feedback.length; i++) {
if (feedback[i].buffer === buffer) { feedback[i].buffer = null; feedback[i].offset = feedback[i].size = 0; rawGL.bindBufferBase(GL2.TRANSFORM_FEEDBACK_BUFFER, i, 0); }
}
}
bindBufferBase(target, index, buffer) {
this._checkArgs('bindBufferBase', 3, arguments.length);
this._bindIndexed('bindBufferBase', target, index, buffer, 0, 0, false);
}
bindBufferRange(target, index, buffer, offset, size) {
this._checkArgs('bindBufferRange', 5, arguments.length);
this._bindIndexed('bindBufferRange', target, index, buffer, offset, size, true);
}
_bindIndexed(method, target, index, buffer, offset, size, ranged) {
target >>>= 0; index >>>= 0;
if (!this._bindable(buffer, WebGLBuffer, method, 3)) return;
buffer = buffer || null;
let bindings;
if (target === GL2.UNIFORM_BUFFER) bindings = this._uniformBufferBindings;
else if (target === GL2.TRANSFORM_FEEDBACK_BUFFER) bindings = this._transformFeedback._buffers;
else return this._error(GL.INVALID_ENUM, method, 'invalid target');
if (index >= bindings.length) return this._error(GL.INVALID_VALUE, method, 'index out of range');
offset = Math.trunc(Number(offset)) || 0;
size = Math.trunc(Number(size)) || 0;
if (ranged && buffer && (offset < 0 || size <= 0)) return this._glError(GL.INVALID_VALUE, method, 'Invalid buffer binding size.');
if (ranged && target === GL2.UNIFORM_BUFFER && offset % this._limit(GL2.UNIFORM_BUFFER_OFFSET_ALIGNMENT)) {
return this._glError(GL.INVALID_VALUE, method, 'Offset must be multiple of value of UNIFORM_BUFFER_OFFSET_ALIGNMENT.');
}
if (ranged && target === GL2.TRANSFORM_FEEDBACK_BUFFER && (offset % 4 || size % 4)) return this._glError(GL.INVALID_VALUE, method, 'Offset and size must be multiple of 4.');
if (target === GL2.TRANSFORM_FEEDBACK_BUFFER && this._transformFeedback._active) {
return this._glError(GL.INVALID_OPERATION, method, 'Attempt to bind a transform feedback buffer while transform feedback is active.');
}
if (buffer && !this._bufferTargetAllowed(method, buffer, target)) return;
if (ranged && buffer) rawGL.bindBufferRange(target, index, buffer._name, offset, size);
else rawGL.bindBufferBase(target, index, glName(buffer));
bindings[index] = { buffer: buffer, offset: ranged ? offset : 0, size: ranged ? size : 0 };
this._genericBuffers.set(target, buffer);
}
getIndexedParameter(target, index) {
this._checkArgs('getIndexedParameter', 2, arguments.length);
target >>>= 0; index >>>= 0;
let bindings, field;
switch (target) {
case GL2.UNIFORM_BUFFER_BINDING: bindings = this._uniformBufferBindings; field = 'buffer'; break;
case GL2.UNIFORM_BUFFER_START: bindings = this._uniformBufferBindings; field = 'offset'; break;
case GL2.UNIFORM_BUFFER_SIZE: bindings = this._uniformBufferBindings; field = 'size'; break;
case GL2.TRANSFORM_FEEDBACK_BUFFER_BINDING: bindings = this._transformFeedback._buffers; field = 'buffer'; break;
case GL2.TRANSFORM_FEEDBACK_BUFFER_START: bindings = this._transformFeedback._buffers; field = 'offset'; break;
case GL2.TRANSFORM_FEEDBACK_BUFFER_SIZE: bindings = this._transformFeedback._buffers; field = 'size'; break;
default: this._error(GL.INVALID_ENUM, 'getIndexedParameter', 'invalid parameter name'); return null;
}
if (index >= bindings.length) { this._error(GL.INVALID_VALUE, 'getIndexedParameter', 'index out of range'); return null; }
return bindings[index][field];
}
});




defineMethods(WebGL2RenderingContext, class {


_newVertexArray(attribCount) { return new WebGLVertexArrayObject(CONTEXT_TOKEN, this, attribCount); }
_vertexArrayCall(name) { return name; }
createVertexArray() { return this._createVertexArray(); }
deleteVertexArray(vertexArray) { this._checkArgs('deleteVertexArray', 1, arguments.length); this._deleteVertexArray(vertexArray); }
isVertexArray(vertexArray) { this._checkArgs('isVertexArray', 1, arguments.length); return this._isVertexArray(vertexArray); }
bindVertexArray(vertexArray) { this._checkArgs('bindVertexArray', 1, arguments.length); this._bindVertexArray(vertexArray); }



_specifyAttribPointer(index, a) {
if (a.integer) rawGL.vertexAttribIPointer(index, a.size, a.type, a.stride, a.offset);
else rawGL.vertexAttribPointer(index, a.size, a.type, a.normalized, a.stride, a.offset);
rawGL.vertexAttribDivisor(index, a.divisor);
}
_sameAttribPointer(a, b) { return WEBGL1._sameAttribPointer.call(this, a, b) && a.integer === b.integer && a.divisor === b.divisor; }
_applyAttribValue(to, from) {
const bits = this._attribIntegers[from];
switch (this._attribValueKinds[from]) {
case 'i': rawGL.vertexAttribI4i(to, bits[0] | 0, bits[1] | 0, bits[2] | 0, bits[3] | 0); break;
case 'u': rawGL.vertexAttribI4ui(to, bits[0], bits[1], bits[2], bits[3]); break;
default: WEBGL1._applyAttribValue.call(this, to, from);
}
}
_attribElementBytes(a) {
if (a.type === GL2.INT_2_10_10_10_REV || a.type === GL2.UNSIGNED_INT_2_10_10_10_REV) return 4;
return a.size * VALID2.attribTypes.get(a.type);
}
_vertexAttrib(fn, index, values, count) {
const at = index >>> 0;
WEBGL1._vertexAttrib.call(this, fn, index, values, count);
if (at < this._attribs.length) this._attribValueKinds[at] = 'f';
}
vertexAttribIPointer(index, size, type, stride, offset) {
this._checkArgs('vertexAttribIPointer', 5, arguments.length);
this._attribPointer('vertexAttribIPointer', index, size, type, false, stride, offset, true);
}
_attribComponentBytes(fn, size, type, integer) {
const typeSize = VALID2.attribTypes.get(type);
if (!typeSize || integer && VALID2.integerAttribTypes.indexOf(type) < 0) { this._glError(GL.INVALID_ENUM, fn, 'Invalid type.'); return 0; }
if (size < 1 || size > 4) { this._glError(GL.INVALID_VALUE, fn, 'Vertex attribute size must be 1, 2, 3, or 4.'); return 0; }
const packed = type === GL2.INT_2_10_10_10_REV || type === GL2.UNSIGNED_INT_2_10_10_10_REV;
if (packed && size !== 4) {
this._glError(GL.INVALID_OPERATION, fn, 'Type is INT_2_10_10_10_REV or UNSIGNED_INT_2_10_10_10_REV and size is not 4.');
return 0;
}
return typeSize;
}
vertexAttribDivisor(index, divisor) {
this._checkArgs('vertexAttribDivisor', 2, arguments.length);
index = this._attribIndex('vertexAttribDivisor', index);
if (index < 0) return;
this._attribs[index].divisor = divisor >>> 0;
rawGL.vertexAttribDivisor(index, divisor >>> 0);
}
_vertexAttribI(method, index, values, kind) {
index = this._attribIndex(method, index);
if (index < 0) return;
const bits = this._attribIntegers[index];
for (let i = 0; i < 4; i++) bits[i] = values[i] >>> 0;
this._attribValueKinds[index] = kind;
this._applyAttribValue(index, index);
}
vertexAttribI4i(index, x, y, z, w) { this._checkArgs('vertexAttribI4i', 5, arguments.length); this._vertexAttribI('vertexAttribI4i', index, [x, y, z, w], 'i'); }
vertexAttribI4ui(index, x, y, z, w) { this._checkArgs('vertexAttribI4ui', 5, arguments.length); this._vertexAttribI('vertexAttribI4ui', index, [x, y, z, w], 'u'); }
vertexAttribI4iv(index, values) {
this._checkArgs('vertexAttribI4iv', 2, arguments.length);
if (this._listLength(values, 'vertexAttribI4iv') < 4) return this._error(GL.INVALID_VALUE, 'vertexAttribI4iv', 'invalid array');
this._vertexAttribI('vertexAttribI4iv', index, Array.prototype.slice.call(values, 0, 4), 'i');
}
vertexAttribI4uiv(index, values) {
this._checkArgs('vertexAttribI4uiv', 2, arguments.length);
if (this._listLength(values, 'vertexAttribI4uiv') < 4) return this._error(GL.INVALID_VALUE, 'vertexAttribI4uiv', 'invalid array');
this._vertexAttribI('vertexAttribI4uiv', index, Array.prototype.slice.call(values, 0, 4), 'u');
}
getVertexAttrib(index, pname) {
this._checkArgs('getVertexAttrib', 2, arguments.length);
const at = index >>> 0;
if (at < this._attribs.length) {
switch (pname >>> 0) {
case GL2.VERTEX_ATTRIB_ARRAY_DIVISOR: return this._attribs[at].divisor;
case GL2.VERTEX_ATTRIB_ARRAY_INTEGER: return !!this._attribs[at].integer;
case GL.CURRENT_VERTEX_ATTRIB: {
const kind = this._attribValueKinds[at];
if (kind === 'i') return new Int32Array(this._attribIntegers[at].slice().buffer);
if (kind === 'u') return this._attribIntegers[at].slice();
break;
}
case EXT.VERTEX_ATTRIB_ARRAY_DIVISOR_ANGLE: return this._attribs[at].divisor;
}
}
return WEBGL1.getVertexAttrib.call(this, index, pname);
}



_indexBytes(type) {
if (type === GL.UNSIGNED_BYTE) return 1;
if (type === GL.UNSIGNED_SHORT) return 2;
if (type === GL.UNSIGNED_INT) return 4;
return 0;
}
_issueDrawArrays(mode, first, count, instances) {
this._drawWithProgramAttributes(function () {
if (instances === 1) rawGL.drawArrays(mode, first, count);
else rawGL.drawArraysInstanced(mode, first, count, instances);
}, 1);
}
_issueDrawElements(mode, count, type, offset, instances) {
this._drawWithProgramAttributes(function () {
if (instances === 1) rawGL.drawElements(mode, count, type, offset);
else rawGL.drawElementsInstanced(mode, count, type, offset, instances);
}, 1);
}
drawArraysInstanced(mode, first, count, instances) {
this._checkArgs('drawArraysInstanced', 4, arguments.length);
this._drawArrays('drawArraysInstanced', mode, first, count, instances);
}
drawElementsInstanced(mode, count, type, offset, instances) {
this._checkArgs('drawElementsInstanced', 5, arguments.length);
this._drawElements('drawElementsInstanced', mode, count, type, offset, instances);
}
drawRangeElements(mode, start, end, count, type, offset) {
this._checkArgs('drawRangeElements', 6, arguments.length);
if ((end >>> 0) < (start >>> 0)) return this._clientError(GL.INVALID_VALUE, 'drawRangeElements', 'end < start');
this._drawElements('drawRangeElements', mode, count, type, offset, 1);
}
_checkDraw(fn, lastVertex, instances) {
if (!WEBGL1._checkDraw.call(this, fn, lastVertex, instances)) return false;
const feedback = this._transformFeedback;
if (feedback._active && !feedback._paused && feedback._program !== this._program) {
this._glError(GL.INVALID_OPERATION, fn, 'The active program has changed since transform feedback began.');
return false;
}

const blocksBacked = this._uniformBlocksBacked();
if (!blocksBacked || !this._attribKindsMatch()) {
if (!this._framebufferIncomplete(fn)) {
this._glError(GL.INVALID_OPERATION, fn, !blocksBacked ? 'It is undefined behaviour to have a used but unbound uniform buffer.' :
'Vertex shader input type does not match the type of the bound vertex attribute.');
}
return false;
}
return true;
}


_uniformBlocksBacked() {
const blocks = this._program._linked.blocks;
if (!blocks) return true;
for (const block of blocks) {
const bound = this._uniformBufferBindings[block.binding];
if (!bound || !bound.buffer) return false;
const room = bound.buffer._size - bound.offset;
if ((bound.size ? Math.min(bound.size, room) : room) < block.size) return false;
}
return true;
}



_attribKindsMatch() {
for (const attribute of this._program._linked.attributes) {
const info = TYPE_INFO[attribute.type];
const wanted = info.kind === 'i' || info.kind === 'u' ? info.kind : 'f';
for (let s = 0; s < info.slots; s++) {
const at = attribute.scriptLocation + s;
const a = this._attribs[at];
if (!a) continue;
const given = !a.enabled ? this._attribValueKinds[at] : !a.integer ? 'f' :
a.type === GL.BYTE || a.type === GL.SHORT || a.type === GL.INT ? 'i' : 'u';
if (given !== wanted) return false;
}
}
return true;
}



createTransformFeedback() {
const name = this._owned('transformFeedback', rawGL.createTransformFeedback());
if (!name) return null;
const feedback = new WebGLTransformFeedback(CONTEXT_TOKEN, this, name);
feedback._buffers = this._newTransformFeedbackBindings();
return feedback;
}
deleteTransformFeedback(feedback) {
if (feedback instanceof WebGLTransformFeedback && feedback._context === this && !feedback._deleted && feedback._active) {
return this._error(GL.INVALID_OPERATION, 'deleteTransformFeedback', 'attempt to delete an active transform feedback object');
}
if (!this._startDelete(feedback, WebGLTransformFeedback, 'deleteTransformFeedback')) return;
if (this._transformFeedback === feedback) this._transformFeedback = this._defaultTransformFeedback;
rawGL.deleteTransformFeedback(feedback._name);
this._ownedNames.transformFeedback.delete(feedback._name);
}
isTransformFeedback(feedback) {
this._checkArgs('isTransformFeedback', 1, arguments.length);
return this._isLive(feedback, WebGLTransformFeedback, 'isTransformFeedback') && feedback._bound && rawGL.isTransformFeedback(feedback._name);
}
bindTransformFeedback(target, feedback) {
this._checkArgs('bindTransformFeedback', 2, arguments.length);
if (!this._bindable(feedback, WebGLTransformFeedback, 'bindTransformFeedback', 2)) return;
if ((target >>> 0) !== GL2.TRANSFORM_FEEDBACK) return this._error(GL.INVALID_ENUM, 'bindTransformFeedback', 'target must be TRANSFORM_FEEDBACK');
const current = this._transformFeedback;
if (current._active && !current._paused) {
return this._error(GL.INVALID_OPERATION, 'bindTransformFeedback', 'transform feedback is active and not paused');
}
const next = feedback || this._defaultTransformFeedback;
rawGL.bindTransformFeedback(GL2.TRANSFORM_FEEDBACK, next._name);
next._bound = true;
this._transformFeedback = next;
}
beginTransformFeedback(primitiveMode) {
this._checkArgs('beginTransformFeedback', 1, arguments.length);
primitiveMode >>>= 0;
if (primitiveMode !== GL.POINTS && primitiveMode !== GL.LINES && primitiveMode !== GL.TRIANGLES) return this._error(GL.INVALID_ENUM, 'beginTransformFeedback', 'invalid transform feedback primitive mode');
const feedback = this._transformFeedback;
const program = this._program;
if (feedback._active || !program || !program._linked) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'no program object is active');
const varyings = program._feedbackVaryings || { names: [], mode: GL2.INTERLEAVED_ATTRIBS };
if (!varyings.names.length) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'current active program does not specify any transform feedback varyings to record');
const needed = varyings.mode === GL2.INTERLEAVED_ATTRIBS ? 1 : varyings.names.length;
for (let i = 0; i < needed; i++) {
if (!feedback._buffers[i].buffer) return this._error(GL.INVALID_OPERATION, 'beginTransformFeedback', 'not all transform feedback buffers are bound');
}
this._collectGLErrors();
rawGL.beginTransformFeedback(primitiveMode);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, 'beginTransformFeedback', 'Transform feedback could not begin.');
feedback._active = true;
feedback._paused = false;
feedback._program = program;
}
endTransformFeedback() {
const feedback = this._transformFeedback;
if (!feedback._active) return this._error(GL.INVALID_OPERATION, 'endTransformFeedback', 'transform feedback is not active');
rawGL.endTransformFeedback();
feedback._active = false;
feedback._paused = false;
feedback._program = null;
for (const b of feedback._buffers) if (b.buffer) b.buffer._version++;
for (const b of feedback._buffers) if (b.buffer && b.buffer._shadow) this._bufferChanged(GL2.TRANSFORM_FEEDBACK_BUFFER, b.buffer, 0, 0);
}
pauseTransformFeedback() {
const feedback = this._transformFeedback;
if (!feedback._active || feedback._paused) return this._error(GL.INVALID_OPERATION, 'pauseTransformFeedback', 'transform feedback is not active');
rawGL.pauseTransformFeedback();
feedback._paused = true;
}
resumeTransformFeedback() {
const feedback = this._transformFeedback;
if (!feedback._active || !feedback._paused || feedback._program !== this._program) return this._error(GL.INVALID_OPERATION, 'resumeTransformFeedback', 'the current program is not the same as when beginTransformFeedback was called');
rawGL.resumeTransformFeedback();
feedback._paused = false;
}
transformFeedbackVaryings(program, varyings, bufferMode) {
this._checkArgs('transformFeedbackVaryings', 3, arguments.length);
if (!this._check(program, WebGLProgram, 'transformFeedbackVaryings', 1, false)) return;
const length = this._listLength(varyings, 'transformFeedbackVaryings');
bufferMode >>>= 0;
if (bufferMode !== GL2.INTERLEAVED_ATTRIBS && bufferMode !== GL2.SEPARATE_ATTRIBS) return this._error(GL.INVALID_ENUM, 'transformFeedbackVaryings', 'invalid buffer mode');
const names = [];
for (let i = 0; i < length; i++) names.push(String(varyings[i]));
if (bufferMode === GL2.SEPARATE_ATTRIBS && names.length > this._limit(GL2.MAX_TRANSFORM_FEEDBACK_SEPARATE_ATTRIBS)) {
return this._error(GL.INVALID_VALUE, 'transformFeedbackVaryings', 'too many varyings');
}
rawGL.transformFeedbackVaryings(program._name, names, bufferMode);
program._pendingFeedbackVaryings = { names: names, mode: bufferMode };
}
getTransformFeedbackVarying(program, index) {
this._checkArgs('getTransformFeedbackVarying', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getTransformFeedbackVarying', 1, false)) return null;
const count = program._linked && program._feedbackVaryings ? program._feedbackVaryings.names.length : 0;
if ((index >>> 0) >= count) { this._error(GL.INVALID_VALUE, 'getTransformFeedbackVarying', 'invalid index'); return null; }
const info = rawGL.getTransformFeedbackVarying(program._name, index >>> 0);
if (!info) { this._error(GL.INVALID_VALUE, 'getTransformFeedbackVarying', 'invalid index'); return null; }
return new WebGLActiveInfo(CONTEXT_TOKEN, info[2], info[1], info[0]);
}
});






const SAMPLER_PARAMETERS = [GL.TEXTURE_MIN_FILTER, GL.TEXTURE_MAG_FILTER, GL.TEXTURE_WRAP_S, GL.TEXTURE_WRAP_T, GL2.TEXTURE_WRAP_R,
GL2.TEXTURE_COMPARE_MODE, GL2.TEXTURE_COMPARE_FUNC, GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD];

defineMethods(WebGL2RenderingContext, class {


_textureTargetOf(target) {
if (VALID2.textureTargets.indexOf(target) >= 0) return target;
if (isCubeFace(target)) return GL.TEXTURE_CUBE_MAP;
return 0;
}
_unitField(target) {
if (target === GL2.TEXTURE_3D) return 'texture3D';
if (target === GL2.TEXTURE_2D_ARRAY) return 'texture2DArray';
return WEBGL1._unitField.call(this, target);
}
_boundTexture(target) {
const unit = this._textureUnits[this._activeUnit];
if (target === GL2.TEXTURE_3D) return unit.texture3D;
if (target === GL2.TEXTURE_2D_ARRAY) return unit.texture2DArray;
return WEBGL1._boundTexture.call(this, target);
}
deleteTexture(texture) {
const live = texture instanceof WebGLTexture && texture._context === this && !texture._deleted;
const target = live ? texture._target : 0;
if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) {
return WEBGL1.deleteTexture.call(this, texture);
}
if (!this._startDelete(texture, WebGLTexture, 'deleteTexture')) return;
this._detachEverywhere(texture);
const active = this._activeUnit;
for (let i = 0; i < this._textureUnits.length; i++) {
const unit = this._textureUnits[i];
const field = target === GL2.TEXTURE_3D ? 'texture3D' : 'texture2DArray';
if (unit[field] !== texture) continue;
rawGL.activeTexture(GL.TEXTURE0 + i);
rawGL.bindTexture(target, 0);
unit[field] = null;
}
rawGL.activeTexture(GL.TEXTURE0 + active);

if (texture._immutable) return;
rawGL.bindTexture(target, texture._name);
for (let level = 0; level < (texture._levels.get(target) || []).length; level++) {
rawGL.texImage3D(target, level, GL.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
}
rawGL.bindTexture(target, glName(this._boundTexture(target)));
this._glErrorsSince();
if (!this._attachedAnywhere(texture)) this._freeTextures.get(target).push(texture._name);
}
_setLevel2(texture, target, level, width, height, depth, internalformat, format, type) {
let levels = texture._levels.get(target);
if (!levels) { levels = []; texture._levels.set(target, levels); }
levels[level] = { width: width, height: height, depth: depth, internalformat: internalformat, format: format, type: type };
}
_texParameter(target, pname, param, isFloat) {
target >>>= 0; pname >>>= 0;
const fn = isFloat ? 'texParameterf' : 'texParameteri';
if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid target');
const texture = this._boundTexture(target);
const value = isFloat ? +param : param | 0;
switch (pname) {
case GL.TEXTURE_MIN_FILTER: case GL.TEXTURE_MAG_FILTER: case GL.TEXTURE_WRAP_S: case GL.TEXTURE_WRAP_T:
if (target === GL.TEXTURE_2D || target === GL.TEXTURE_CUBE_MAP) return WEBGL1._texParameter.call(this, target, pname, param, isFloat);
break;
case EXT.TEXTURE_MAX_ANISOTROPY_EXT:
if (!this._extensionEnabled('EXT_texture_filter_anisotropic')) return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter, EXT_texture_filter_anisotropic not enabled');
if (!(value >= 1)) return this._glError(GL.INVALID_VALUE, fn, 'Parameter outside of bounds.');
break;
case GL2.TEXTURE_WRAP_R: case GL2.TEXTURE_COMPARE_MODE: case GL2.TEXTURE_COMPARE_FUNC:
case GL2.TEXTURE_MIN_LOD: case GL2.TEXTURE_MAX_LOD: case GL2.TEXTURE_BASE_LEVEL: case GL2.TEXTURE_MAX_LEVEL:
break;
default: return this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter name');
}
if (!texture) return this._error(GL.INVALID_OPERATION, 'texParameter', 'no texture bound to target');
this._collectGLErrors();
if (isFloat) rawGL.texParameterf(target, pname, value); else rawGL.texParameteri(target, pname, value);
if (!this._glErrorsSince()) texture._parameters2 = Object.assign(texture._parameters2 || {}, { [pname]: value });
else if (pname === GL2.TEXTURE_WRAP_R) this._error(GL.INVALID_ENUM, 'texParameter', 'invalid parameter');
else if (pname === GL2.TEXTURE_BASE_LEVEL) this._glError(GL.INVALID_VALUE, fn, 'Negative base level.');
else if (pname === GL2.TEXTURE_MAX_LEVEL) this._glError(GL.INVALID_VALUE, fn, 'Negative max level.');
else this._glError(GL.INVALID_ENUM, fn, 'Unknown parameter value.');
if (pname === GL.TEXTURE_MIN_FILTER) texture._minFilter = value;
else if (pname === GL.TEXTURE_MAG_FILTER) texture._magFilter = value;
else if (pname === GL.TEXTURE_WRAP_S) texture._wrapS = value;
else if (pname === GL.TEXTURE_WRAP_T) texture._wrapT = value;
else if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT) texture._anisotropy = value;
}
getTexParameter(target, pname) {
this._checkArgs('getTexParameter', 2, arguments.length);
target >>>= 0; pname >>>= 0;
if (VALID2.textureTargets.indexOf(target) < 0) { this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid target'); return null; }
const texture = this._boundTexture(target);
if (!texture) { this._error(GL.INVALID_OPERATION, 'getTexParameter', 'no texture bound to target'); return null; }
const set = texture._parameters2 || {};
const given = function (fallback) { return pname in set ? set[pname] : fallback; };
switch (pname) {
case GL.TEXTURE_MIN_FILTER: return texture._minFilter;
case GL.TEXTURE_MAG_FILTER: return texture._magFilter;
case GL.TEXTURE_WRAP_S: return texture._wrapS;
case GL.TEXTURE_WRAP_T: return texture._wrapT;
case GL2.TEXTURE_WRAP_R: return given(GL.REPEAT);
case GL2.TEXTURE_COMPARE_MODE: return given(GL.NONE);
case GL2.TEXTURE_COMPARE_FUNC: return given(GL.LEQUAL);
case GL2.TEXTURE_MIN_LOD: return given(-1000);
case GL2.TEXTURE_MAX_LOD: return given(1000);
case GL2.TEXTURE_BASE_LEVEL: return given(0);
case GL2.TEXTURE_MAX_LEVEL: return given(1000);
case GL2.TEXTURE_IMMUTABLE_FORMAT: return !!texture._immutable;
case GL2.TEXTURE_IMMUTABLE_LEVELS: return texture._immutable ? texture._immutable.levels : 0;
case EXT.TEXTURE_MAX_ANISOTROPY_EXT: if (this._extensionEnabled('EXT_texture_filter_anisotropic')) return texture._anisotropy;
}
this._error(GL.INVALID_ENUM, 'getTexParameter', 'invalid parameter name');
return null;
}




_formatError(internalformat, format, type) {
const entry = FORMATS2.get(internalformat);
if (!entry) return { code: GL.INVALID_VALUE, reason: 'invalid internalformat' };
if (!formatComponents2(format) || !bytesPerPixel2(format, type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) {
if (!VALID2.attribTypes.has(type) && !typedArrayFor2(type)) return { code: GL.INVALID_ENUM, reason: 'invalid type' };
}
if (!typedArrayFor2(type) && type !== GL2.FLOAT_32_UNSIGNED_INT_24_8_REV) return { code: GL.INVALID_ENUM, reason: 'invalid type' };
if (!formatComponents2(format)) return { code: GL.INVALID_ENUM, reason: 'invalid format' };
if (entry.format !== format || entry.types.indexOf(type) < 0) return { code: GL.INVALID_OPERATION, reason: 'Invalid combination of format, type and internalFormat.' };
return null;
}


_checkImage(fn, target, level, internalformat, width, height, depth, border, format, type, dimensions) {
const textureTarget = this._textureTargetOf(target);
const wanted = dimensions === 3 ? textureTarget === GL2.TEXTURE_3D || textureTarget === GL2.TEXTURE_2D_ARRAY :
target === GL.TEXTURE_2D || isCubeFace(target);
if (!wanted) { this._error(GL.INVALID_ENUM, fn, 'invalid texture target'); return null; }
const error = this._formatError(internalformat, format, type);
if (error && error.code !== GL.INVALID_OPERATION) { this._error(error.code, fn, error.reason); return null; }
const texture = this._boundTexture(target);
if (!texture) { this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target'); return null; }
const max = textureTarget === GL2.TEXTURE_3D ? this._limit(GL2.MAX_3D_TEXTURE_SIZE) : this._limits.maxTextureSize;
const maxDepth = textureTarget === GL2.TEXTURE_2D_ARRAY ? this._limit(GL2.MAX_ARRAY_TEXTURE_LAYERS) : max;
let invalid = null;
if (level < 0) invalid = 'level < 0';
else if (Math.pow(2, level) > max) invalid = 'level out of range';
else if (width < 0 || height < 0 || depth < 0) invalid = 'width, height or depth < 0';
else if (width > max >> level || height > max >> level) invalid = 'width or height out of range';
else if (depth > (textureTarget === GL2.TEXTURE_3D ? max >> level : maxDepth)) invalid = 'depth out of range';
else if (isCubeFace(target) && width !== height) invalid = 'width != height for cube map';
else if (border !== 0) invalid = 'border != 0';
if (invalid !== null) { this._error(GL.INVALID_VALUE, fn, invalid); return null; }
const robust = glFunctionName(fn) + 'RobustANGLE';
if (error) { this._glError(error.code, robust, error.reason); return null; }
if (texture._immutable) { this._glError(GL.INVALID_OPERATION, robust, 'Texture is immutable.'); return null; }
const kind = FORMATS2.get(internalformat).kind;
if (kind === 'd' && (textureTarget === GL2.TEXTURE_3D)) {
this._glError(GL.INVALID_OPERATION, robust, 'Format cannot be GL_DEPTH_COMPONENT or GL_DEPTH_STENCIL if target is GL_TEXTURE_3D.');
return null;
}
return texture;
}

_unpackBytes(width, height, depth, format, type) {
if (!width || !height || !depth) return 0;
const pixel = bytesPerPixel2(format, type);
const rowPixels = this._unpackRowLength || width;
const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
const imageRows = this._unpackImageHeight || height;
const rows = (this._unpackSkipImages + depth - 1) * imageRows + this._unpackSkipRows + height - 1;
return rows * stride + (this._unpackSkipPixels + width) * pixel;
}


_pixelSource(method, value, srcOffset, position, width, height, depth, format, type) {
const unpackBuffer = this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER);
const bound = 'a buffer is bound to PIXEL_UNPACK_BUFFER';
if (typeof value === 'number') {
if (!unpackBuffer) { this._error(GL.INVALID_OPERATION, method, 'no bound PIXEL_UNPACK_BUFFER'); return undefined; }
const offset = Math.trunc(value) || 0;
if (offset < 0) { this._error(GL.INVALID_VALUE, method, 'offset < 0'); return undefined; }
const Type = typedArrayFor2(type);
const robust = glFunctionName(method) + 'RobustANGLE';
if (Type && offset % Type.BYTES_PER_ELEMENT) {
this._glError(GL.INVALID_OPERATION, robust, 'Data is not evenly divisible into the number of bytes needed to store in memory a datum indicated by type.');
return undefined;
}
if (offset + this._unpackBytes(width, height, depth, format, type) > unpackBuffer._size) {
this._glError(GL.INVALID_OPERATION, robust, 'The provided parameters overflow with the provided buffer.');
return undefined;
}
return { offset: offset };
}
if (value === null || value === undefined) {
if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
return null;
}
if (ArrayBuffer.isView(value)) {
if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
if (!typedArrayMatches2(type, value)) { this._error(GL.INVALID_OPERATION, method, arrayTypeMismatch(type)); return undefined; }
const range = viewRange(value, srcOffset || 0, 0);
if (!range) { this._error(GL.INVALID_VALUE, method, 'srcOffset is out of range'); return undefined; }
if (range.byteLength < this._unpackBytes(width, height, depth, format, type)) { this._error(GL.INVALID_OPERATION, method, 'ArrayBufferView not big enough for request'); return undefined; }
return { bytes: range };
}
if (unpackBuffer) { this._error(GL.INVALID_OPERATION, method, bound); return undefined; }
const image = this._imageSource(method, value);
return image ? { image: image } : undefined;
}


_flaggedBytes(bytes, width, height, depth, format, type) {
if (!this._unpackFlipY && !this._unpackPremultiplyAlpha) return bytes;
if (this._unpackRowLength || this._unpackSkipRows || this._unpackSkipPixels || this._unpackImageHeight || this._unpackSkipImages || depth > 1) {
warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL apply only to tightly laid out 2D uploads here');
return bytes;
}
const pixel = bytesPerPixel2(format, type);
let out = new Uint8Array(bytes.buffer, bytes.byteOffset, imageByteSize(width, height, pixel, this._unpackAlignment));
if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, this._unpackAlignment);
if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, this._unpackAlignment);
return out;
}

texImage2D(target, level, internalformat) {
const count = arguments.length;
if (count === 6) {
target >>>= 0; level |= 0; internalformat >>>= 0;
const format = arguments[3] >>> 0, type = arguments[4] >>> 0;
const image = this._imageSource('texImage2D', arguments[5]);
if (!image) return;

if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION, 'texImage2D', 'a buffer is bound to PIXEL_UNPACK_BUFFER');
return this._texImage2DFrom(target, level, internalformat, image.width, image.height, 0, format, type, { image: image });
}
if (count < 9 || count > 10) throw this._typeError('texImage2D', 'Valid arities are: [6, 9, 10], but ' + count + ' arguments provided.');
target >>>= 0; level |= 0; internalformat >>>= 0;
const width = arguments[3] | 0, height = arguments[4] | 0, border = arguments[5] | 0;
const format = arguments[6] >>> 0, type = arguments[7] >>> 0;
const value = arguments[8];
if (value !== null && value !== undefined && typeof value !== 'number' && !ArrayBuffer.isView(value) && typeof value !== 'object') {
throw this._typeError('texImage2D', notOfType(9, 'ArrayBufferView'));
}
const texture = this._checkImage('texImage2D', target, level, internalformat, width, height, 1, border, format, type, 2);
if (!texture) return;
const source = this._pixelSource('texImage2D', value, arguments[9], null, width, height, 1, format, type);
if (source === undefined) return;
this._texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture);
}
_texImage2DFrom(target, level, internalformat, width, height, border, format, type, source, texture) {
if (!texture) texture = this._checkImage('texImage2D', target, level, internalformat, width, height, 1, border, format, type, 2);
if (!texture) return;
if (source && source.image) {
const image = source.image;
if (image.width !== width || image.height !== height) return this._error(GL.INVALID_VALUE, 'texImage2D', 'the image is not of the size given');
if ((internalformat === GL.RGBA || internalformat === GL2.RGBA8) && format === GL.RGBA && type === GL.UNSIGNED_BYTE) {


const sampler = this._textureUnits[this._activeUnit].sampler;
if (sampler) rawGL.bindSampler(this._activeUnit, 0);
try {
WEBGL1._uploadImage.call(this, texture, target, level, format, type, image, null);
} finally {
if (sampler) rawGL.bindSampler(this._activeUnit, sampler._name);
}
const made = this._level(texture, target, level);
if (made) this._setLevel2(texture, target, level, made.width, made.height, 1, internalformat, format, type);
return;
}
const bytes = this._imageBytes(image, format, type);
if (!bytes) return;
source = { bytes: bytes, packed: true };
}
this._collectGLErrors();
if (source && source.offset) {
this._fromUnpackOffset(source.offset, this._unpackBytes(width, height, 1, format, type), function () {
rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
});
} else if (source && source.bytes) {
const bytes = source.packed ? source.bytes : this._flaggedBytes(source.bytes, width, height, 1, format, type);
if (source.packed) this._withTightUnpack(function () { rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes); });
else rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type, bytes);
} else {
rawGL._texImage2D(target, level, internalformat, width, height, 0, format, type);
}
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, 'glTexImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
this._setLevel2(texture, target, level, width, height, 1, internalformat, format, type);
}



_fromUnpackOffset(offset, size, upload) {
const s = this._scratchObjects();
if (!s.unpack) s.unpack = this._owned('buffer', newGLName('buffer'));
rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, s.unpack);
rawGL.bufferData(GL2.COPY_WRITE_BUFFER, new Uint8Array(size), GL2.STREAM_DRAW);
rawGL.copyBufferSubData(GL2.PIXEL_UNPACK_BUFFER, GL2.COPY_WRITE_BUFFER, offset, 0, size);
rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, s.unpack);
try {
upload();
} finally {
rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)));
rawGL.bindBuffer(GL2.COPY_WRITE_BUFFER, glName(this._genericBuffers.get(GL2.COPY_WRITE_BUFFER)));
}
}


_withTightUnpack(upload) {
rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, 1);
for (const pname of VALID2.pixelStore.keys()) if (pname >= GL2.UNPACK_ROW_LENGTH || pname === GL2.UNPACK_SKIP_IMAGES || pname === GL2.UNPACK_IMAGE_HEIGHT) rawGL.pixelStorei(pname, 0);
try { upload(); } finally {
rawGL.pixelStorei(GL.UNPACK_ALIGNMENT, this._unpackAlignment);
for (const [pname, field] of VALID2.pixelStore) rawGL.pixelStorei(pname, this[field]);
}
}


_imageBytes(image, format, type) {
const rgba = this._imageRgba(image);
if (!rgba) return null;
const bytes = rgbaToFormat2(rgba, image.width, image.height, format, type);
if (!bytes) { this._error(GL.INVALID_OPERATION, 'texImage2D', 'an image can not be converted to this format and type'); return null; }
return bytes;
}


_imageRgba(image) {
const width = image.width, height = image.height;
let rgba;
if (image.kind === 'pixels') {
rgba = new Uint8Array(image.rgba.buffer, image.rgba.byteOffset, width * height * 4);
} else {
const s = this._scratchObjects();
rawGL.bindFramebuffer(GL.FRAMEBUFFER, s.framebuffer);
let framebuffer = image.framebuffer;
if (image.kind === 'asset') {
rawGL.bindTexture(GL.TEXTURE_2D, s.texture);
const size = rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, GL.RGBA, GL.UNSIGNED_BYTE, image.asset);
rawGL.bindTexture(GL.TEXTURE_2D, glName(this._textureUnits[this._activeUnit].texture2D));
if (!Array.isArray(size) || !(size[0] > 0)) {
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
this._error(GL.INVALID_VALUE, 'texImage2D', 'the image could not be decoded');
return null;
}
rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, s.texture, 0);
framebuffer = s.framebuffer;
}
rgba = new Uint8Array(width * height * 4);
rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer);
rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, 1);
for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, 0);
rawGL.readPixels(0, 0, width, height, GL.RGBA, GL.UNSIGNED_BYTE, rgba);
rawGL.pixelStorei(GL.PACK_ALIGNMENT, this._packAlignment);
for (const pname of [GL2.PACK_ROW_LENGTH, GL2.PACK_SKIP_ROWS, GL2.PACK_SKIP_PIXELS]) rawGL.pixelStorei(pname, this[VALID2.pixelStore.get(pname)]);
rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, glName(this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER)));
if (image.kind === 'asset') rawGL.framebufferTexture2D(GL.FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.TEXTURE_2D, 0, 0);
rawGL.bindFramebuffer(GL.FRAMEBUFFER, this._framebufferName());
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());

if (image.kind === 'framebuffer') rgba = flipRows(rgba, width, height, 4, 1);


if (image.premultipliedPixels && !this._unpackPremultiplyAlpha) rgba = unpremultiplyRows(rgba);
}
const flip = this._unpackFlipY && !image.bitmap;

const premultiply = image.bitmap ? image.premultiplied === true : this._unpackPremultiplyAlpha && image.kind !== 'framebuffer';
if (premultiply) rgba = premultiplyRows(rgba, width, height, GL.RGBA, 1);
if (flip) rgba = flipRows(rgba, width, height, 4, 1);
return rgba;
}

texSubImage2D(target, level, xoffset, yoffset) {
const count = arguments.length;
target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0;
let width, height, format, type, source;
if (count === 7) {
format = arguments[4] >>> 0; type = arguments[5] >>> 0;
const image = this._imageSource('texSubImage2D', arguments[6]);
if (!image) return;
width = image.width; height = image.height;
if (this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER)) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'a buffer is bound to PIXEL_UNPACK_BUFFER');
source = { image: image };
} else if (count === 9 || count === 10) {
width = arguments[4] | 0; height = arguments[5] | 0; format = arguments[6] >>> 0; type = arguments[7] >>> 0;
const value = arguments[8];
if (value === null || value === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'no pixels');
source = this._pixelSource('texSubImage2D', value, arguments[9], null, width, height, 1, format, type);
if (source === undefined) return;
} else {
throw this._typeError('texSubImage2D', 'Valid arities are: [7, 9, 10], but ' + count + ' arguments provided.');
}
if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'texSubImage2D', 'invalid texture target');
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage2D', 'no texture bound to target');
const current = this._level(texture, target, level);
if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'level < 0');
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'width, height or depth < 0');
if (xoffset < 0 || yoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage2D', 'size < 0');
if (!current || current.internalformat === undefined) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Level of detail outside of range.');
if (xoffset + width > current.width || yoffset + height > current.height) return this._glError(GL.INVALID_VALUE, 'glTexSubImage2DRobustANGLE', 'Offset overflows texture dimensions.');
const error = this._formatError(current.internalformat, format, type);
if (error && error.code === GL.INVALID_ENUM) return this._error(error.code, 'texSubImage2D', error.reason);
if (error) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
if (width === 0 || height === 0) return;
let bytes;
if (source.image) {
bytes = this._imageBytes(source.image, format, type);
if (!bytes) return;
} else if (source.bytes) {
bytes = this._tightBytes(source.bytes, width, height, format, type);
} else {
bytes = source.offset;
}
this._subImage2D(texture, target, level, xoffset, yoffset, width, height, current, format, type, bytes);
}

_tightBytes(bytes, width, height, format, type) {
const pixel = bytesPerPixel2(format, type);
const row = width * pixel;
const rowPixels = this._unpackRowLength || width;
const stride = Math.ceil(rowPixels * pixel / this._unpackAlignment) * this._unpackAlignment;
let out = new Uint8Array(row * height);
const start = this._unpackSkipRows * stride + this._unpackSkipPixels * pixel;
for (let y = 0; y < height; y++) out.set(bytes.subarray(start + y * stride, start + y * stride + row), y * row);
if (this._unpackPremultiplyAlpha && type === GL.UNSIGNED_BYTE && format === GL.RGBA) out = premultiplyRows(out, width, height, format, 1);
if (this._unpackFlipY && height > 1) out = flipRows(out, width, height, pixel, 1);
return out;
}






_subImage2D(texture, target, level, x, y, width, height, current, format, type, pixels) {
const whole = x === 0 && y === 0 && width === current.width && height === current.height;
const fromBuffer = typeof pixels === 'number';
const self = this;
this._collectGLErrors();
if (whole && !texture._immutable) {
const upload = function () { rawGL._texImage2D(target, level, current.internalformat, width, height, 0, format, type, fromBuffer ? undefined : pixels); };
if (fromBuffer) this._fromUnpackOffset(pixels, this._unpackBytes(width, height, 1, format, type), upload);
else this._withTightUnpack(upload);
const failed = this._glErrorsSince();
if (failed) this._glError(failed, 'glTexSubImage2DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
return;
}
const s = this._scratchObjects();
if (!s.layers) s.layers = this._owned('texture', newGLName('texture', GL2.TEXTURE_2D_ARRAY), GL2.TEXTURE_2D_ARRAY);
const unit = this._textureUnits[this._activeUnit];
rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, s.layers);


const unpackBuffer = glName(this._genericBuffers.get(GL2.PIXEL_UNPACK_BUFFER));
rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, 0);
this._withTightUnpack(function () {
rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, current.internalformat, width, height, 1, 0, format, type, null);
if (!fromBuffer) rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
});
rawGL.bindBuffer(GL2.PIXEL_UNPACK_BUFFER, unpackBuffer);
if (fromBuffer) {
rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, 0);
rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, 0);
rawGL.texSubImage3D(GL2.TEXTURE_2D_ARRAY, 0, 0, 0, 0, width, height, 1, format, type, pixels);
rawGL.pixelStorei(GL2.UNPACK_IMAGE_HEIGHT, this._unpackImageHeight);
rawGL.pixelStorei(GL2.UNPACK_SKIP_IMAGES, this._unpackSkipImages);
}
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, s.framebuffer);
rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, s.layers, 0, 0);
rawGL.readBuffer(GL.COLOR_ATTACHMENT0);
const complete = rawGL.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) === GL.FRAMEBUFFER_COMPLETE;
if (complete) rawGL.copyTexSubImage2D(target, level, x, y, 0, 0, width, height);
rawGL.framebufferTextureLayer(GL2.READ_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, 0, 0, 0);
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
rawGL.texImage3D(GL2.TEXTURE_2D_ARRAY, 0, GL2.RGBA8, 0, 0, 0, 0, GL.RGBA, GL.UNSIGNED_BYTE, null);
rawGL.bindTexture(GL2.TEXTURE_2D_ARRAY, glName(unit.texture2DArray));
const failed = this._glErrorsSince();
if (!complete || failed) {
warnOnce('texSubImage2D of part of a ' + FORMATS2.get(current.internalformat).name + ' texture is not supported');
self._error(GL.INVALID_OPERATION, 'texSubImage2D', 'part of a texture of this format can not be replaced here');
}
}

texStorage2D(target, levels, internalformat, width, height) {
this._checkArgs('texStorage2D', 5, arguments.length);
this._texStorage(2, target, levels, internalformat, width, height, 1);
}
texStorage3D(target, levels, internalformat, width, height, depth) {
this._checkArgs('texStorage3D', 6, arguments.length);
this._texStorage(3, target, levels, internalformat, width, height, depth);
}
_texStorage(dimensions, target, levels, internalformat, width, height, depth) {
target >>>= 0; levels |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0;
const targets = dimensions === 2 ? [GL.TEXTURE_2D, GL.TEXTURE_CUBE_MAP] : [GL2.TEXTURE_3D, GL2.TEXTURE_2D_ARRAY];
const fn = dimensions === 2 ? 'texStorage2D' : 'texStorage3D';
if (targets.indexOf(target) < 0) {
return this._glError(GL.INVALID_ENUM, fn, `The ${glEnum(target)} <target> is not supported in the current context or its dimensionality does not match the command.`);
}
const entry = FORMATS2.get(internalformat);
if (!entry || !entry.sized) {
return this._glError(GL.INVALID_ENUM, fn, 'The <internalformat> is not a sized or compressed texture format or it is unsupported in the current context.');
}
const texture = this._boundTexture(target);
if (!texture) return this._glError(GL.INVALID_OPERATION, fn, 'Zero is bound to target.');
if (levels <= 0) return this._glError(GL.INVALID_VALUE, fn, 'The <levels> value is not positive.');
if (width <= 0 || height <= 0 || depth <= 0) return this._glError(GL.INVALID_VALUE, fn, 'One or more image dimensions are not positive.');
if (texture._immutable) return this._glError(GL.INVALID_OPERATION, fn, 'Texture is immutable.');
if (levels > Math.floor(Math.log2(Math.max(width, height, target === GL2.TEXTURE_3D ? depth : 1))) + 1) {
return this._glError(GL.INVALID_OPERATION, fn, 'The <levels> value is greater than the maximum possible for the texture target, internal format, or dimensions.');
}
this._collectGLErrors();
if (dimensions === 2) rawGL.texStorage2D(target, levels, internalformat, width, height);
else rawGL.texStorage3D(target, levels, internalformat, width, height, depth);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, fn, failed === GL.OUT_OF_MEMORY ? 'Out of memory.' : 'Invalid texture storage.');
texture._immutable = { levels: levels };

this._ownedNames.texture.delete(texture._name);
const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
for (const face of faces) {
let w = width, h = height, d = depth;
for (let level = 0; level < levels; level++) {
this._setLevel2(texture, face, level, w, h, d, internalformat, entry.format, entry.types[0]);
w = Math.max(1, w >> 1); h = Math.max(1, h >> 1);
if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
}
}
}

texImage3D(target, level, internalformat, width, height, depth, border, format, type, source, srcOffset) {
this._checkArgs('texImage3D', 10, arguments.length);
target >>>= 0; level |= 0; internalformat >>>= 0; width |= 0; height |= 0; depth |= 0; border |= 0; format >>>= 0; type >>>= 0;
const texture = this._checkImage('texImage3D', target, level, internalformat, width, height, depth, border, format, type, 3);
if (!texture) return;
const pixels = this._pixels3D('texImage3D', source, srcOffset, width, height, depth, format, type);
if (pixels === undefined) return;
this._collectGLErrors();
rawGL.texImage3D(target, level, internalformat, width, height, depth, 0, format, type, pixels);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, 'glTexImage3DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
this._setLevel2(texture, target, level, width, height, depth, internalformat, format, type);
}
texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, source, srcOffset) {
this._checkArgs('texSubImage3D', 11, arguments.length);
target >>>= 0; level |= 0; xoffset |= 0; yoffset |= 0; zoffset |= 0; width |= 0; height |= 0; depth |= 0; format >>>= 0; type >>>= 0;
if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM, 'texSubImage3D', 'invalid texture target');
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'texSubImage3D', 'no texture bound to target');
const current = this._level(texture, target, level);
if (level < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'level < 0');
if (width < 0 || height < 0 || depth < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'width, height or depth < 0');
if (xoffset < 0 || yoffset < 0 || zoffset < 0) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'size < 0');
if (!current) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage3DRobustANGLE', 'Level of detail outside of range.');
if (xoffset + width > current.width || yoffset + height > current.height || zoffset + depth > current.depth) return this._glError(GL.INVALID_VALUE, 'glTexSubImage3DRobustANGLE', 'Offset overflows texture dimensions.');
const error = this._formatError(current.internalformat, format, type);
if (error && error.code === GL.INVALID_ENUM) return this._error(error.code, 'texSubImage3D', error.reason);
if (error) return this._glError(GL.INVALID_OPERATION, 'glTexSubImage3DRobustANGLE', 'Invalid combination of format, type and internalFormat.');
if (source === null || source === undefined) return this._error(GL.INVALID_VALUE, 'texSubImage3D', 'no pixels');
const pixels = this._pixels3D('texSubImage3D', source, srcOffset, width, height, depth, format, type);
if (pixels === undefined) return;
rawGL.texSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels);
}


_pixels3D(method, value, srcOffset, width, height, depth, format, type) {
const source = this._pixelSource(method, value, srcOffset, null, width, height, depth, format, type);
if (source === undefined) return undefined;
if (source === null) return null;
if (source.offset !== undefined) return source.offset;
if (source.bytes) {
if (this._unpackFlipY || this._unpackPremultiplyAlpha) warnOnce('UNPACK_FLIP_Y_WEBGL and UNPACK_PREMULTIPLY_ALPHA_WEBGL do not apply to 3D uploads here');
return source.bytes;
}
warnOnce(method + ' from an image source is not supported');
this._error(GL.INVALID_OPERATION, method, 'an image source can not be uploaded to a 3D texture here');
return undefined;
}
copyTexSubImage3D(target, level, xoffset, yoffset, zoffset, x, y, width, height) {
this._checkArgs('copyTexSubImage3D', 9, arguments.length);
target >>>= 0;
if (target !== GL2.TEXTURE_3D && target !== GL2.TEXTURE_2D_ARRAY) return this._error(GL.INVALID_ENUM, 'copyTexSubImage3D', 'invalid texture target');
if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage3D', 'no texture bound to target');
if (this._readFramebufferIncomplete('copyTexSubImage3D')) return;
rawGL.copyTexSubImage3D(target, level | 0, xoffset | 0, yoffset | 0, zoffset | 0, x | 0, y | 0, width | 0, height | 0);
}
copyTexImage2D(target, level, internalformat, x, y, width, height, border) {
this._checkArgs('copyTexImage2D', 8, arguments.length);
target >>>= 0; level |= 0; internalformat >>>= 0;
const entry = FORMATS2.get(internalformat);
if (!entry) return this._error(GL.INVALID_ENUM, 'copyTexImage2D', 'invalid internalformat');
const texture = this._checkImage('copyTexImage2D', target, level, internalformat, width | 0, height | 0, 1, border | 0, entry.format, entry.types[0], 2);
if (!texture || this._readFramebufferIncomplete('copyTexImage2D')) return;
this._collectGLErrors();
rawGL.copyTexImage2D(target, level, internalformat, x | 0, y | 0, width | 0, height | 0, 0);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, 'copyTexImage2D', 'Invalid copy texture format combination.');
this._setLevel2(texture, target, level, width | 0, height | 0, 1, internalformat, entry.format, entry.types[0]);
}
copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height) {
this._checkArgs('copyTexSubImage2D', 8, arguments.length);
target >>>= 0;
if (target !== GL.TEXTURE_2D && !isCubeFace(target)) return this._error(GL.INVALID_ENUM, 'copyTexSubImage2D', 'invalid texture target');
if (!this._boundTexture(target)) return this._error(GL.INVALID_OPERATION, 'copyTexSubImage2D', 'no texture bound to target');
if (this._readFramebufferIncomplete('copyTexSubImage2D')) return;
rawGL.copyTexSubImage2D(target, level | 0, xoffset | 0, yoffset | 0, x | 0, y | 0, width | 0, height | 0);
}
generateMipmap(target) {
this._checkArgs('generateMipmap', 1, arguments.length);
target >>>= 0;
if (VALID2.textureTargets.indexOf(target) < 0) return this._error(GL.INVALID_ENUM, 'generateMipmap', 'invalid target');
const texture = this._boundTexture(target);
if (!texture) return this._error(GL.INVALID_OPERATION, 'generateMipmap', 'no texture bound to target');
const faces = target === GL.TEXTURE_CUBE_MAP ? CUBE_FACES : [target];
const base = this._level(texture, faces[0], 0);
if (!base) return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
const entry = FORMATS2.get(base.internalformat);
if (!entry || entry.kind === 'd' || entry.kind === 'u' || entry.kind === 'i' || entry.renders === '-' && entry.sized || entry.filters !== 'y' && !(entry.filters === 'f' && this._extensionEnabled('OES_texture_float_linear'))) {
return this._glError(GL.INVALID_OPERATION, 'generateMipmap', 'Texture format does not support mipmap generation.');
}
this._collectGLErrors();
rawGL.generateMipmap(target);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, 'generateMipmap', 'Cube map texture is not cube complete.');
for (const face of faces) {
let w = base.width, h = base.height, d = base.depth, level = 0;
while (w > 1 || h > 1 || target === GL2.TEXTURE_3D && d > 1) {
w = Math.max(1, w >> 1); h = Math.max(1, h >> 1); if (target === GL2.TEXTURE_3D) d = Math.max(1, d >> 1);
level++;
if (!texture._immutable || level < texture._immutable.levels) this._setLevel2(texture, face, level, w, h, d, base.internalformat, base.format, base.type);
}
}
}
compressedTexImage2D(target, level, internalformat) {
this._checkArgs('compressedTexImage2D', 7, arguments.length);
this._error(GL.INVALID_ENUM, 'compressedTexImage2D', 'invalid format');
}
compressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format) {
this._checkArgs('compressedTexSubImage2D', 8, arguments.length);
this._error(GL.INVALID_ENUM, 'compressedTexSubImage2D', 'invalid format');
}

compressedTexImage3D(target, level, internalformat) {
this._checkArgs('compressedTexImage3D', 8, arguments.length);
this._noCompressedFormat('compressedTexImage3D', target);
}
compressedTexSubImage3D(target, level, xoffset, yoffset, zoffset, width, height, depth, format) {
this._checkArgs('compressedTexSubImage3D', 10, arguments.length);
this._noCompressedFormat('compressedTexSubImage3D', target);
}

_noCompressedFormat(fn, target) {
target >>>= 0;
if ((target === GL2.TEXTURE_3D || target === GL2.TEXTURE_2D_ARRAY) && !this._boundTexture(target)) {
return this._error(GL.INVALID_OPERATION, fn, 'no texture bound to target');
}
this._error(GL.INVALID_ENUM, fn, 'invalid format');
}



createSampler() {
const name = this._owned('sampler', rawGL.createSampler());
return name ? new WebGLSampler(CONTEXT_TOKEN, this, name) : null;
}
deleteSampler(sampler) {
if (!this._startDelete(sampler, WebGLSampler, 'deleteSampler')) return;
for (let i = 0; i < this._textureUnits.length; i++) if (this._textureUnits[i].sampler === sampler) this._textureUnits[i].sampler = null;
rawGL.deleteSampler(sampler._name);
this._ownedNames.sampler.delete(sampler._name);
}
isSampler(sampler) {
this._checkArgs('isSampler', 1, arguments.length);
return this._isLive(sampler, WebGLSampler, 'isSampler') && rawGL.isSampler(sampler._name);
}
bindSampler(unit, sampler) {
this._checkArgs('bindSampler', 2, arguments.length);
if (!this._bindable(sampler, WebGLSampler, 'bindSampler', 2)) return;
unit >>>= 0;
if (unit >= this._textureUnits.length) return this._error(GL.INVALID_VALUE, 'bindSampler', 'texture unit out of range');
sampler = sampler || null;
rawGL.bindSampler(unit, glName(sampler));
this._textureUnits[unit].sampler = sampler;
}
samplerParameteri(sampler, pname, param) {
this._checkArgs('samplerParameteri', 3, arguments.length);
this._samplerParameter('samplerParameteri', sampler, pname, param | 0, false);
}
samplerParameterf(sampler, pname, param) {
this._checkArgs('samplerParameterf', 3, arguments.length);
this._samplerParameter('samplerParameterf', sampler, pname, +param, true);
}
_samplerParameter(method, sampler, pname, value, isFloat) {

if (sampler instanceof WebGLSampler && sampler._context === this && sampler._deleted) {
return this._error(GL.INVALID_OPERATION, 'samplerParameter', 'attempt to use a deleted object');
}
if (!this._check(sampler, WebGLSampler, method, 1, false, GL.INVALID_OPERATION)) return;
pname >>>= 0;
if (pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && !this._extensionEnabled('EXT_texture_filter_anisotropic')) {
return this._error(GL.INVALID_ENUM, 'samplerParameter', 'invalid parameter name');
}


this._collectGLErrors();
if (isFloat) rawGL.samplerParameterf(sampler._name, pname, value); else rawGL.samplerParameteri(sampler._name, pname, value);
const failed = this._glErrorsSince();
if (failed) this._error(failed, 'samplerParameter', SAMPLER_PARAMETERS.indexOf(pname) < 0 ? 'invalid parameter name' : 'invalid parameter');
}
getSamplerParameter(sampler, pname) {
this._checkArgs('getSamplerParameter', 2, arguments.length);
if (!this._check(sampler, WebGLSampler, 'getSamplerParameter', 1, false, GL.INVALID_OPERATION)) return null;
pname >>>= 0;
const floats = [GL2.TEXTURE_MIN_LOD, GL2.TEXTURE_MAX_LOD, EXT.TEXTURE_MAX_ANISOTROPY_EXT];
if (SAMPLER_PARAMETERS.indexOf(pname) < 0 && !(pname === EXT.TEXTURE_MAX_ANISOTROPY_EXT && this._extensionEnabled('EXT_texture_filter_anisotropic'))) {
this._error(GL.INVALID_ENUM, 'getSamplerParameter', 'invalid parameter name');
return null;
}
const value = rawGL.getSamplerParameter(sampler._name, pname);
return floats.indexOf(pname) >= 0 ? value : value | 0;
}
});



function unpremultiplyRows(rgba) {
for (let i = 0; i < rgba.length; i += 4) {
const a = rgba[i + 3];
if (a === 0 || a === 255) continue;
for (let c = 0; c < 3; c++) rgba[i + c] = Math.min(255, Math.round(rgba[i + c] * 255 / a));
}
return rgba;
}





defineMethods(WebGL2RenderingContext, class {



_attachmentValid(attachment) {
if (VALID.attachment.indexOf(attachment) >= 0) return true;
return attachment > GL.COLOR_ATTACHMENT0 && attachment < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS);
}
bindFramebuffer(target, framebuffer) {
this._checkArgs('bindFramebuffer', 2, arguments.length);
if (!this._bindable(framebuffer, WebGLFramebuffer, 'bindFramebuffer', 2)) return;
target >>>= 0;
if (target !== GL.FRAMEBUFFER && target !== GL2.DRAW_FRAMEBUFFER && target !== GL2.READ_FRAMEBUFFER) return this._error(GL.INVALID_ENUM, 'bindFramebuffer', 'invalid target');
framebuffer = framebuffer || null;
if (framebuffer) framebuffer._bound = true;
if (target !== GL2.READ_FRAMEBUFFER) {
this._framebuffer = framebuffer;
rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
}
if (target !== GL2.DRAW_FRAMEBUFFER) {
this._readFramebuffer = framebuffer;
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
}
}
deleteFramebuffer(framebuffer) {
const live = framebuffer instanceof WebGLFramebuffer && framebuffer._context === this && !framebuffer._deleted;
const wasRead = live && this._readFramebuffer === framebuffer;

if (live && framebuffer._bound) {
rawGL.bindFramebuffer(GL.FRAMEBUFFER, framebuffer._name);
resetFramebufferES3();
this._restoreFramebufferBinding();
}
WEBGL1.deleteFramebuffer.call(this, framebuffer);
if (wasRead && framebuffer._deleted) {
this._readFramebuffer = null;
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
}
}

_targetFramebuffer(target) {
target >>>= 0;
if (target === GL.FRAMEBUFFER || target === GL2.DRAW_FRAMEBUFFER) return [GL2.DRAW_FRAMEBUFFER, this._framebuffer];
if (target === GL2.READ_FRAMEBUFFER) return [GL2.READ_FRAMEBUFFER, this._readFramebuffer];
return [0, null];
}
framebufferTexture2D(target, attachment, textarget, texture, level) {
this._checkArgs('framebufferTexture2D', 5, arguments.length);
this._attach('framebufferTexture2D', target, attachment, texture, function (glTarget, point, name) {
rawGL.framebufferTexture2D(glTarget, point, texture ? textarget >>> 0 : GL.TEXTURE_2D, name, level | 0);
}, function (t) {
textarget >>>= 0;
if (textarget !== GL.TEXTURE_2D && !isCubeFace(textarget)) return [GL.INVALID_ENUM, 'Invalid or unsupported texture target.', true];
if (t._target !== (textarget === GL.TEXTURE_2D ? GL.TEXTURE_2D : GL.TEXTURE_CUBE_MAP)) return [GL.INVALID_OPERATION, 'Textarget must match the texture target type.', true];
if ((level | 0) < 0) return [GL.INVALID_VALUE, 'Level of detail outside of range.', true];
return null;
}, { textarget: textarget >>> 0, level: level | 0, layer: 0 });
}
framebufferTextureLayer(target, attachment, texture, level, layer) {
this._checkArgs('framebufferTextureLayer', 5, arguments.length);
this._attach('framebufferTextureLayer', target, attachment, texture, function (glTarget, point, name) {
rawGL.framebufferTextureLayer(glTarget, point, name, level | 0, layer | 0);
}, function (t) {
if (t._target !== GL2.TEXTURE_3D && t._target !== GL2.TEXTURE_2D_ARRAY) return [GL.INVALID_OPERATION, 'invalid texture type'];
if ((layer | 0) < 0) return [GL.INVALID_VALUE, 'layer out of range'];
if ((level | 0) < 0) return [GL.INVALID_VALUE, 'Level of detail outside of range.', true];
return null;
}, { textarget: 0, level: level | 0, layer: layer | 0 }, 3);
}
framebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer) {
this._checkArgs('framebufferRenderbuffer', 4, arguments.length);
if (!this._check(renderbuffer, WebGLRenderbuffer, 'framebufferRenderbuffer', 4, true, GL.INVALID_OPERATION)) return;
if ((renderbuffertarget >>> 0) !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, 'framebufferRenderbuffer', 'invalid target');
this._attach('framebufferRenderbuffer', target, attachment, renderbuffer, function (glTarget, point, name) {
rawGL.framebufferRenderbuffer(glTarget, point, GL.RENDERBUFFER, name);
}, null, { textarget: 0, level: 0, layer: 0 });
}



_attach(method, target, attachment, object, attach, check, where, objectParameter) {
attachment >>>= 0;
const isRenderbuffer = method === 'framebufferRenderbuffer';
if (!isRenderbuffer && !this._check(object, WebGLTexture, method, objectParameter || 4, true, GL.INVALID_OPERATION)) return;
const bound = this._targetFramebuffer(target);
if (!bound[0]) return this._error(GL.INVALID_ENUM, method, 'invalid target');
if (!this._attachmentValid(attachment)) return this._error(GL.INVALID_ENUM, method, 'invalid attachment');
const framebuffer = bound[1];
if (!framebuffer) return this._error(GL.INVALID_OPERATION, method, 'no framebuffer bound');
object = object || null;
if (object && !isRenderbuffer) {
if (!object._target) return this._glError(GL.INVALID_OPERATION, method, 'No Texture is bound to the specified target.');
const error = check(object);
if (error && error[2]) return this._glError(error[0], method, error[1]);
if (error) return this._error(error[0], method, error[1]);
}
const name = object ? (isRenderbuffer ? object._name : this._textureName(object, 0)) : 0;
const points = attachment === GL.DEPTH_STENCIL_ATTACHMENT ? [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT] : [attachment];
for (const point of points) attach(bound[0], point, name);
this._recordAttachment(framebuffer, attachment, object ? Object.assign({ object: object }, where) : null);
}
checkFramebufferStatus(target) {
this._checkArgs('checkFramebufferStatus', 1, arguments.length);
const bound = this._targetFramebuffer(target);
if (!bound[0]) { this._error(GL.INVALID_ENUM, 'checkFramebufferStatus', 'invalid target'); return 0; }
const framebuffer = bound[1];
if (!framebuffer) return GL.FRAMEBUFFER_COMPLETE;
const a = framebuffer._attachments;
if (!a.size) return GL.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT;
const both = a.get(GL.DEPTH_STENCIL_ATTACHMENT);
const depth = a.get(GL.DEPTH_ATTACHMENT), stencil = a.get(GL.STENCIL_ATTACHMENT);

if (!both && depth && stencil && depth.object !== stencil.object) return GL.FRAMEBUFFER_UNSUPPORTED;
return rawGL.checkFramebufferStatus(bound[0]);
}
_framebufferIncomplete(fn) {
const status = this._framebuffer ? this.checkFramebufferStatus(GL2.DRAW_FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
if (status === GL.FRAMEBUFFER_COMPLETE) return false;
this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
return true;
}
_readFramebufferIncomplete(fn) {
const status = this._readFramebuffer ? this.checkFramebufferStatus(GL2.READ_FRAMEBUFFER) : GL.FRAMEBUFFER_COMPLETE;
if (status === GL.FRAMEBUFFER_COMPLETE) return false;
this._glError(GL.INVALID_FRAMEBUFFER_OPERATION, fn, incompleteReason(status));
return true;
}
getFramebufferAttachmentParameter(target, attachment, pname) {
this._checkArgs('getFramebufferAttachmentParameter', 3, arguments.length);
attachment >>>= 0; pname >>>= 0;
const bound = this._targetFramebuffer(target);
if (!bound[0]) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid target'); return null; }
const framebuffer = bound[1];
if (!framebuffer) {

if ([GL.BACK, GL2.DEPTH, GL2.STENCIL].indexOf(attachment) < 0) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL2.FRAMEBUFFER_DEFAULT;
const bits = this._colorBits();
switch (pname) {
case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: return attachment === GL.BACK ? bits[0] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE: return attachment === GL.BACK ? bits[1] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: return attachment === GL.BACK ? bits[2] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE: return attachment === GL.BACK ? bits[3] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: return attachment === GL2.DEPTH ? bits[4] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: return attachment === GL2.STENCIL ? bits[5] : 0;
case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: return GL2.UNSIGNED_NORMALIZED;
case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: return GL.LINEAR;
}
this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
return null;
}
if (!this._attachmentValid(attachment)) { this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid attachment'); return null; }
const at = framebuffer._attachments.get(attachment);
if (!at) {
if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) return GL.NONE;
if (pname === GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME) return null;
this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'invalid parameter name');
return null;
}
const isTexture = at.object instanceof WebGLTexture;
switch (pname) {
case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE: return isTexture ? GL.TEXTURE : GL.RENDERBUFFER;
case GL.FRAMEBUFFER_ATTACHMENT_OBJECT_NAME: return at.object;
case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL: if (isTexture) return at.level; break;
case GL.FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE: if (isTexture) return isCubeFace(at.textarget) ? at.textarget : 0; break;
case GL2.FRAMEBUFFER_ATTACHMENT_TEXTURE_LAYER: if (isTexture) return at.layer || 0; break;
case GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_GREEN_SIZE:
case GL2.FRAMEBUFFER_ATTACHMENT_BLUE_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE:
case GL2.FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE: case GL2.FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE: {
const bits = this._attachmentBits(at);
return bits[pname - GL2.FRAMEBUFFER_ATTACHMENT_RED_SIZE];
}
case GL2.FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE: {
if (attachment === GL.DEPTH_STENCIL_ATTACHMENT) {
this._error(GL.INVALID_OPERATION, 'getFramebufferAttachmentParameter', 'component type can not be queried for DEPTH_STENCIL_ATTACHMENT');
return null;
}
const entry = this._attachmentFormat(at);
if (!entry) return GL.NONE;
return { n: GL2.UNSIGNED_NORMALIZED, f: GL.FLOAT, u: GL.UNSIGNED_INT, i: GL.INT, d: entry.name.indexOf('32F') >= 0 ? GL.FLOAT : GL2.UNSIGNED_NORMALIZED }[entry.kind];
}
case GL2.FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING: {
const entry = this._attachmentFormat(at);
return entry && /^SRGB/.test(entry.name) ? GL2.SRGB : GL.LINEAR;
}
}
this._error(GL.INVALID_ENUM, 'getFramebufferAttachmentParameter', 'invalid parameter name');
return null;
}
_attachmentFormat(at) {
if (at.object instanceof WebGLRenderbuffer) return FORMATS2.get(at.object._format) || RENDERBUFFER_ONLY_FORMATS2.get(at.object._format) || null;
const level = this._level(at.object, at.textarget || at.object._target, at.level);
return level && level.internalformat !== undefined ? FORMATS2.get(level.internalformat) : null;
}
_attachmentBits(at) {
const entry = this._attachmentFormat(at);
return entry ? entry.bits : [0, 0, 0, 0, 0, 0];
}
_colorBits() {
const framebuffer = this._framebuffer;
if (!framebuffer) return WEBGL1._colorBits.call(this);
const bits = [0, 0, 0, 0, 0, 0];
const a = framebuffer._attachments;
const color = a.get(GL.COLOR_ATTACHMENT0);
if (color) { const b = this._attachmentBits(color); for (let i = 0; i < 4; i++) bits[i] = b[i]; }
for (const point of [GL.DEPTH_ATTACHMENT, GL.STENCIL_ATTACHMENT, GL.DEPTH_STENCIL_ATTACHMENT]) {
const at = a.get(point);
if (!at) continue;
const b = this._attachmentBits(at);
if (point !== GL.STENCIL_ATTACHMENT) bits[4] = Math.max(bits[4], b[4]);
if (point !== GL.DEPTH_ATTACHMENT) bits[5] = Math.max(bits[5], b[5]);
}
return bits;
}
_readsDrawingBuffer() { return !this._readFramebuffer; }
_readFramebufferSize() {
const framebuffer = this._readFramebuffer;
if (!framebuffer) return [this.drawingBufferWidth, this.drawingBufferHeight];
const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
const color = framebuffer._attachments.get(point);
if (color && color.object instanceof WebGLTexture) {
const level = this._level(color.object, color.textarget || color.object._target, color.level);
return level ? [level.width, level.height] : [0, 0];
}
if (color && color.object instanceof WebGLRenderbuffer) return [color.object._width, color.object._height];
return [0, 0];
}
blitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter) {
this._checkArgs('blitFramebuffer', 10, arguments.length);
mask >>>= 0; filter >>>= 0;
if (filter !== GL.NEAREST && filter !== GL.LINEAR) return this._glError(GL.INVALID_ENUM, 'glBlitFramebuffer', 'Invalid blit filter.');
if (mask & ~(GL.COLOR_BUFFER_BIT | GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT)) return this._glError(GL.INVALID_VALUE, 'glBlitFramebuffer', 'Invalid blit mask.');
if (mask & (GL.DEPTH_BUFFER_BIT | GL.STENCIL_BUFFER_BIT) && filter !== GL.NEAREST) return this._glError(GL.INVALID_OPERATION, 'glBlitFramebuffer', 'Only nearest filtering can be used when blitting buffers other than the color buffer.');
if (this._framebufferIncomplete('blitFramebuffer') || this._readFramebufferIncomplete('blitFramebuffer')) return;
const source = mask & GL.COLOR_BUFFER_BIT && !this._framebuffer ? this._multisampledReadColour() : null;
if (source) {



if (source._glFormat !== (this._attributes.alpha ? GL2.RGBA8 : GL2.RGB8)) {
return this._glError(GL.INVALID_OPERATION, 'blitFramebuffer', 'Attempt to resolve a multisampled framebuffer into one of another format.');
}
if (source._glFormat !== GL2.RGBA8) {
if (this._presented) drawingBufferTouched(this);
this._blitThroughResolve(source, [srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0], mask, filter);
return;
}
}
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
rawGL.blitFramebuffer(srcX0 | 0, srcY0 | 0, srcX1 | 0, srcY1 | 0, dstX0 | 0, dstY0 | 0, dstX1 | 0, dstY1 | 0, mask, filter);
}

_multisampledReadColour() {
const framebuffer = this._readFramebuffer;
if (!framebuffer) return null;
const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
const colour = framebuffer._attachments.get(point);
return colour && colour.object instanceof WebGLRenderbuffer && colour.object._samples > 0 ? colour.object : null;
}




_blitThroughResolve(source, rect, mask, filter) {
if (!this._resolveTarget) {
this._resolveTarget = { framebuffer: this._owned('framebuffer', newGLName('framebuffer')),
renderbuffer: this._owned('renderbuffer', newGLName('renderbuffer')), format: 0, width: 0, height: 0 };
}
const target = this._resolveTarget;
rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, target.framebuffer);
if (target.format !== source._glFormat || target.width !== source._width || target.height !== source._height) {
rawGL.bindRenderbuffer(GL.RENDERBUFFER, target.renderbuffer);
rawGL.renderbufferStorage(GL.RENDERBUFFER, source._glFormat, source._width, source._height);
rawGL.bindRenderbuffer(GL.RENDERBUFFER, glName(this._renderbuffer));
rawGL.framebufferRenderbuffer(GL2.DRAW_FRAMEBUFFER, GL.COLOR_ATTACHMENT0, GL.RENDERBUFFER, target.renderbuffer);
target.format = source._glFormat; target.width = source._width; target.height = source._height;
}
rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[0], rect[1], rect[2], rect[3], GL.COLOR_BUFFER_BIT, GL.NEAREST);
rawGL.bindFramebuffer(GL2.DRAW_FRAMEBUFFER, this._framebufferName());
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, target.framebuffer);
rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], GL.COLOR_BUFFER_BIT, filter);
rawGL.bindFramebuffer(GL2.READ_FRAMEBUFFER, this._readFramebufferName());
const rest = mask & ~GL.COLOR_BUFFER_BIT;
if (rest) rawGL.blitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[4], rect[5], rect[6], rect[7], rest, filter);
}
drawBuffers(buffers) {
this._checkArgs('drawBuffers', 1, arguments.length);
const length = this._listLength(buffers, 'drawBuffers');
const list = [];
for (let i = 0; i < length; i++) list.push(Number(buffers[i]) >>> 0);
if (list.length > this._limit(GL2.MAX_DRAW_BUFFERS)) return this._error(GL.INVALID_VALUE, 'drawBuffers', 'more than max draw buffers');
const framebuffer = this._framebuffer;
if (!framebuffer) {
if (list.length !== 1) return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'the number of buffers is not 1');
if (list[0] !== GL.BACK && list[0] !== GL.NONE) return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'BACK or NONE');
this._defaultDrawBuffers = list;
rawGL.drawBuffers([this._onDrawingBuffer(list[0])]);
return;
}
for (let i = 0; i < list.length; i++) {
if (list[i] !== GL.NONE && list[i] !== GL.COLOR_ATTACHMENT0 + i) {
if (list[i] === GL.BACK || list[i] >= GL.COLOR_ATTACHMENT0 && list[i] < GL.COLOR_ATTACHMENT0 + 16) {
return this._error(GL.INVALID_OPERATION, 'drawBuffers', 'COLOR_ATTACHMENTi_EXT or NONE');
}
return this._error(GL.INVALID_ENUM, 'drawBuffers', 'invalid buffer');
}
}
framebuffer._drawBuffers = list;
rawGL.drawBuffers(list);
}
readBuffer(src) {
this._checkArgs('readBuffer', 1, arguments.length);
src >>>= 0;
const framebuffer = this._readFramebuffer;
if (!framebuffer) {
if (src !== GL.BACK && src !== GL.NONE) {
return this._error(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + 16 ? GL.INVALID_OPERATION : GL.INVALID_ENUM, 'readBuffer', 'invalid read buffer');
}
this._defaultReadBuffer = src;
rawGL.readBuffer(this._onDrawingBuffer(src));
return;
}
if (src !== GL.NONE && !(src >= GL.COLOR_ATTACHMENT0 && src < GL.COLOR_ATTACHMENT0 + this._limit(GL2.MAX_COLOR_ATTACHMENTS))) {
return this._error(src === GL.BACK ? GL.INVALID_OPERATION : GL.INVALID_ENUM, 'readBuffer', 'invalid read buffer');
}
framebuffer._readBuffer = src;
rawGL.readBuffer(src);
}
invalidateFramebuffer(target, attachments) {
this._checkArgs('invalidateFramebuffer', 2, arguments.length);
this._invalidate('invalidateFramebuffer', target, attachments, null);
}
invalidateSubFramebuffer(target, attachments, x, y, width, height) {
this._checkArgs('invalidateSubFramebuffer', 6, arguments.length);
this._invalidate('invalidateSubFramebuffer', target, attachments, [x | 0, y | 0, width | 0, height | 0]);
}
_invalidate(method, target, attachments, rect) {
const length = this._listLength(attachments, method);
const bound = this._targetFramebuffer(target);
if (!bound[0]) return this._error(GL.INVALID_ENUM, method, 'invalid target');
if (rect && rect[2] < 0) return this._clientError(GL.INVALID_VALUE, method, 'width < 0');
if (rect && rect[3] < 0) return this._clientError(GL.INVALID_VALUE, method, 'height < 0');
const list = [];
for (let i = 0; i < length; i++) {
const a = Number(attachments[i]) >>> 0;
const valid = bound[1] ? this._attachmentValid(a) : a === GL2.COLOR || a === GL2.DEPTH || a === GL2.STENCIL;
if (!valid) return this._error(GL.INVALID_ENUM, method, 'invalid attachment');
list.push(a);
}

}

_clearBuffer(method, buffer, drawbuffer, values, srcOffset, kind) {
buffer >>>= 0; drawbuffer |= 0;
const length = this._listLength(values, method);
srcOffset >>>= 0;
const needed = buffer === GL2.COLOR ? 4 : 1;
const named = { [GL2.COLOR]: 'GL_COLOR_EXT', [GL2.DEPTH]: 'GL_DEPTH_EXT', [GL2.STENCIL]: 'GL_STENCIL_EXT' }[buffer] || glEnum(buffer);
if (buffer !== GL2.COLOR && buffer !== GL2.DEPTH && buffer !== GL2.STENCIL ||
kind === 'f' && buffer === GL2.STENCIL || kind !== 'f' && buffer === GL2.DEPTH || kind === 'u' && buffer !== GL2.COLOR) {
return this._clientError(GL.INVALID_ENUM, method, 'buffer was ' + named);
}
if (length - srcOffset < needed || srcOffset > length) return this._error(GL.INVALID_VALUE, method, 'invalid array size / srcOffset');
if (buffer !== GL2.COLOR && drawbuffer !== 0) return this._glError(GL.INVALID_VALUE, method, 'Draw buffer must be zero when using depth or stencil.');
if (drawbuffer < 0 || drawbuffer >= this._limit(GL2.MAX_DRAW_BUFFERS)) return this._glError(GL.INVALID_VALUE, method, 'Index must be less than MAX_DRAW_BUFFERS.');
if (this._framebufferIncomplete(method)) return;
const part = Array.prototype.slice.call(values, srcOffset, srcOffset + needed);
const data = kind === 'f' ? new Float32Array(part) : kind === 'i' ? new Int32Array(part) : new Uint32Array(part);
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
if (kind === 'f') rawGL.clearBufferfv(buffer, drawbuffer, data);
else if (kind === 'i') rawGL.clearBufferiv(buffer, drawbuffer, data);
else rawGL.clearBufferuiv(buffer, drawbuffer, data);
}
clearBufferfv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferfv', 3, arguments.length); this._clearBuffer('clearBufferfv', buffer, drawbuffer, values, srcOffset, 'f'); }
clearBufferiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferiv', 3, arguments.length); this._clearBuffer('clearBufferiv', buffer, drawbuffer, values, srcOffset, 'i'); }
clearBufferuiv(buffer, drawbuffer, values, srcOffset) { this._checkArgs('clearBufferuiv', 3, arguments.length); this._clearBuffer('clearBufferuiv', buffer, drawbuffer, values, srcOffset, 'u'); }
clearBufferfi(buffer, drawbuffer, depth, stencil) {
this._checkArgs('clearBufferfi', 4, arguments.length);
if ((buffer >>> 0) !== GL2.DEPTH_STENCIL) return this._glError(GL.INVALID_ENUM, 'clearBufferfi', `Enum ${glEnum(buffer)} is currently not supported.`);
if ((drawbuffer | 0) !== 0) return this._glError(GL.INVALID_VALUE, 'clearBufferfi', 'Draw buffer must be zero when using depth or stencil.');
if (this._framebufferIncomplete('clearBufferfi')) return;
if (!this._framebuffer && this._presented) drawingBufferTouched(this);
rawGL.clearBufferfi(GL2.DEPTH_STENCIL, 0, +depth, stencil | 0);
}



renderbufferStorage(target, internalformat, width, height) {
this._checkArgs('renderbufferStorage', 4, arguments.length);
this._renderbufferStorage('renderbufferStorage', target, 0, internalformat, width, height);
}
renderbufferStorageMultisample(target, samples, internalformat, width, height) {
this._checkArgs('renderbufferStorageMultisample', 5, arguments.length);
this._renderbufferStorage('renderbufferStorageMultisample', target, samples, internalformat, width, height);
}

_unrenderableReason(internalformat) {
const entry = FORMATS2.get(internalformat) || RENDERBUFFER_ONLY_FORMATS2.get(internalformat);
if (entry && entry.renders === 'f') return 'EXT_color_buffer_float not enabled';
if (entry && /_SNORM$/.test(entry.name)) return 'EXT_render_snorm not enabled';
return 'invalid internalformat';
}
_renderbufferRenders(internalformat) {
const entry = FORMATS2.get(internalformat) || RENDERBUFFER_ONLY_FORMATS2.get(internalformat);
if (!entry || !entry.sized && internalformat !== GL.DEPTH_STENCIL && entry !== RENDERBUFFER_ONLY_FORMATS2.get(internalformat)) return false;
if (entry.renders === 'c' || entry.renders === 'd') return true;
return entry.renders === 'f' && this._extensionEnabled('EXT_color_buffer_float') ||
entry.renders === 'f' && /16F/.test(entry.name) && this._extensionEnabled('EXT_color_buffer_half_float');
}
_renderbufferStorage(method, target, samples, internalformat, width, height) {
target >>>= 0; samples |= 0; internalformat >>>= 0; width |= 0; height |= 0;
if (target !== GL.RENDERBUFFER) return this._error(GL.INVALID_ENUM, method, 'invalid target');
if (!this._renderbufferRenders(internalformat)) return this._error(GL.INVALID_ENUM, method, this._unrenderableReason(internalformat));
const renderbuffer = this._renderbuffer;
if (!renderbuffer) return this._error(GL.INVALID_OPERATION, method, 'no bound renderbuffer');
if (samples < 0) return this._error(GL.INVALID_VALUE, method, 'samples < 0');
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, method, 'size < 0');
if (width > this._limits.maxRenderbufferSize || height > this._limits.maxRenderbufferSize) {
return this._glError(GL.INVALID_VALUE, method, 'Desired resource size is greater than max renderbuffer size.');
}
const entry = FORMATS2.get(internalformat);
if (samples > 0 && entry && (entry.kind === 'u' || entry.kind === 'i')) return this._error(GL.INVALID_OPERATION, method, 'for integer formats, samples > 0');
if (samples > this._limit(GL2.MAX_SAMPLES)) {
return this._glError(GL.INVALID_OPERATION, method, 'Samples value is negative or greater than maximum supported value for the format.');
}
const glFormat = internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat;
this._collectGLErrors();
if (samples) rawGL.renderbufferStorageMultisample(GL.RENDERBUFFER, samples, glFormat, width, height);
else rawGL.renderbufferStorage(GL.RENDERBUFFER, glFormat, width, height);
const failed = this._glErrorsSince();
if (failed) return this._glError(failed, method, failed === GL.OUT_OF_MEMORY ? 'Out of memory.' : 'Invalid renderbuffer storage.');
this._storedRenderbuffer(renderbuffer, width, height, internalformat, glFormat);
renderbuffer._samples = samples;
}
getRenderbufferParameter(target, pname) {
this._checkArgs('getRenderbufferParameter', 2, arguments.length);
pname >>>= 0;
const rb = this._queriedRenderbuffer(target);
if (!rb) return null;
if (pname === GL2.RENDERBUFFER_SAMPLES) return rb._samples || 0;
if (pname >= GL.RENDERBUFFER_RED_SIZE && pname <= GL.RENDERBUFFER_STENCIL_SIZE) {
const entry = FORMATS2.get(rb._format) || RENDERBUFFER_ONLY_FORMATS2.get(rb._format);
if (!entry || !rb._width || !rb._height) return 0;
return entry.bits[[GL.RENDERBUFFER_RED_SIZE, GL.RENDERBUFFER_GREEN_SIZE, GL.RENDERBUFFER_BLUE_SIZE, GL.RENDERBUFFER_ALPHA_SIZE,
GL.RENDERBUFFER_DEPTH_SIZE, GL.RENDERBUFFER_STENCIL_SIZE].indexOf(pname)];
}
return WEBGL1.getRenderbufferParameter.call(this, target, pname);
}
getInternalformatParameter(target, internalformat, pname) {
this._checkArgs('getInternalformatParameter', 3, arguments.length);
target >>>= 0; internalformat >>>= 0; pname >>>= 0;
if (target !== GL.RENDERBUFFER) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid target'); return null; }
if (pname !== GL2.SAMPLES) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid parameter name'); return null; }
if (!this._renderbufferRenders(internalformat)) { this._error(GL.INVALID_ENUM, 'getInternalformatParameter', 'invalid internalformat'); return null; }
const entry = FORMATS2.get(internalformat);
if (entry && (entry.kind === 'u' || entry.kind === 'i')) return new Int32Array(0);
const samples = rawGL.getInternalformatParameter(GL.RENDERBUFFER, internalformat === GL.DEPTH_STENCIL ? GL2.DEPTH24_STENCIL8 : internalformat, GL2.SAMPLES);
return new Int32Array(Array.isArray(samples) ? samples : samples ? [samples] : []);
}



readPixels(x, y, width, height, format, type, pixels, dstOffset) {
this._checkArgs('readPixels', 7, arguments.length);
x |= 0; y |= 0; width |= 0; height |= 0; format >>>= 0; type >>>= 0;
const packBuffer = this._genericBuffers.get(GL2.PIXEL_PACK_BUFFER);
const intoBuffer = typeof pixels === 'number';
if (intoBuffer !== !!packBuffer) {
if (!intoBuffer && (pixels === null || pixels === undefined)) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
if (!intoBuffer && !ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
return this._error(GL.INVALID_OPERATION, 'readPixels', intoBuffer ? 'no PIXEL_PACK buffer bound' : 'PIXEL_PACK buffer should not be bound');
}
let range = null;
if (!intoBuffer) {
if (pixels === null || pixels === undefined) return this._error(GL.INVALID_VALUE, 'readPixels', 'no destination ArrayBufferView');
if (!ArrayBuffer.isView(pixels)) throw this._typeError('readPixels', notOfType(7, 'ArrayBufferView'));
const plain = format === GL.RGBA && type === GL.UNSIGNED_BYTE && !dstOffset && !this._packRowLength && !this._packSkipRows && !this._packSkipPixels;
if (plain) return WEBGL1.readPixels.call(this, x, y, width, height, format, type, pixels);
}
if (!formatComponents2(format)) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid format');
if (!typedArrayFor2(type)) return this._error(GL.INVALID_ENUM, 'readPixels', 'invalid type');
if (!intoBuffer) {
range = viewRange(pixels, dstOffset || 0, 0);
if (!range) return this._error(GL.INVALID_VALUE, 'readPixels', 'destination offset out of range');
} else if (pixels < 0) {
return this._error(GL.INVALID_VALUE, 'readPixels', 'offset < 0');
}
if (this._readFramebufferIncomplete('glReadPixelsRobustANGLE')) return;
const read = this._readFormat();
const accepted = format === GL.RGBA && (type === GL.UNSIGNED_BYTE && read.kind === 'n' || type === GL.FLOAT && read.kind === 'f' ||
type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
format === GL.RGBA_INTEGER && (type === GL.UNSIGNED_INT && read.kind === 'u' || type === GL.INT && read.kind === 'i') ||
format === read.format && type === read.type;
if (!accepted) return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Invalid format and type combination.');
if (!intoBuffer && !typedArrayMatches2(type, pixels)) return this._error(GL.INVALID_OPERATION, 'readPixels', arrayTypeMismatch(type));
if (width < 0 || height < 0) return this._error(GL.INVALID_VALUE, 'readPixels', 'invalid dimensions');
const offset = intoBuffer ? Math.trunc(pixels) || 0 : 0;
if (intoBuffer && offset % typedArrayFor2(type).BYTES_PER_ELEMENT) {
return this._glError(GL.INVALID_OPERATION, 'glReadPixelsRobustANGLE', 'Offset must be a multiple of the passed in datatype.');
}
if (!width || !height) return;
const pixel = bytesPerPixel2(format, type);
const stride = Math.ceil((this._packRowLength || width) * pixel / this._packAlignment) * this._packAlignment;
const needed = (this._packSkipRows + height - 1) * stride + (this._packSkipPixels + width) * pixel;
if (intoBuffer ? offset + needed > packBuffer._size : range.byteLength < needed) return this._error(GL.INVALID_OPERATION, 'readPixels', 'buffer is not large enough for dimensions');

const size = this._readFramebufferSize();
if (x < 0 || y < 0 || x + width > size[0] || y + height > size[1]) {
warnOnce('readPixels of a rectangle beyond the framebuffer in this format reads what GL gives outside it');
}
if (!intoBuffer) return rawGL.readPixels(x, y, width, height, format, type, range);



const bytes = new Uint8Array(needed);
rawGL.getBufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, 0);
rawGL.readPixels(x, y, width, height, format, type, bytes);
rawGL.bindBuffer(GL2.PIXEL_PACK_BUFFER, packBuffer._name);
rawGL.bufferSubData(GL2.PIXEL_PACK_BUFFER, offset, bytes);
packBuffer._version++;
packBuffer._maxIndexCache = null;
if (packBuffer._shadow) packBuffer._shadow.set(bytes, offset);
}


_readFormat() {
const framebuffer = this._readFramebuffer;
if (!framebuffer) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
const point = framebuffer._readBuffer === undefined ? GL.COLOR_ATTACHMENT0 : framebuffer._readBuffer;
const at = framebuffer._attachments.get(point);
const entry = at ? this._attachmentFormat(at) : null;
if (!entry) return { kind: 'n', format: GL.RGBA, type: GL.UNSIGNED_BYTE };
return { kind: entry.kind, format: entry.format, type: entry.types[0] };
}
});




defineMethods(WebGL2RenderingContext, class {


_glslText(source) { return zeroInitializeVariables(source); }
linkProgram(program) {
this._checkArgs('linkProgram', 1, arguments.length);
if (!this._check(program, WebGLProgram, 'linkProgram', 1, false)) return;
const feedback = this._transformFeedback;
if (feedback._active && feedback._program === program) {
return this._glError(GL.INVALID_OPERATION, 'linkProgram', 'Cannot link program while program is associated with an active transform feedback object.');
}
WEBGL1.linkProgram.call(this, program);
if (!program._linked) return;
program._feedbackVaryings = program._pendingFeedbackVaryings || null;

const blocks = [];
const count = rawGL.getProgramParameter(program._name, GL2.ACTIVE_UNIFORM_BLOCKS);
for (let i = 0; i < count; i++) {
blocks.push({ size: rawGL.getActiveUniformBlockParameter(program._name, i, GL2.UNIFORM_BLOCK_DATA_SIZE),
binding: rawGL.getActiveUniformBlockParameter(program._name, i, GL2.UNIFORM_BLOCK_BINDING) });
}
program._linked.blocks = blocks;
}
_declaredVariables(program) {
const p = program._name;
const uniforms = [];
const attributes = [];
const uniformCount = rawGL.getProgramParameter(p, GL.ACTIVE_UNIFORMS);
for (let i = 0; i < uniformCount; i++) {
const info = rawGL.getActiveUniform(p, i);
if (!info) continue;
const size = info[0], type = info[1], name = info[2];
const array = /\[0\]$/.test(name);
uniforms.push({ name: name, base: array ? name.slice(0, -3) : name, array: array, type: type, size: size, values: null });
}
const attributeCount = rawGL.getProgramParameter(p, GL.ACTIVE_ATTRIBUTES);
for (let i = 0; i < attributeCount; i++) {
const info = rawGL.getActiveAttrib(p, i);
if (!info || /^gl_/.test(info[2])) continue;
const location = rawGL.getAttribLocation(p, info[2]);
attributes.push({ name: info[2], type: info[1], location: location, scriptLocation: location });
}
return { uniforms: uniforms, attributes: attributes };
}
getProgramParameter(program, pname) {
this._checkArgs('getProgramParameter', 2, arguments.length);
switch (pname >>> 0) {
case GL2.ACTIVE_UNIFORM_BLOCKS:
case GL2.TRANSFORM_FEEDBACK_BUFFER_MODE:
case GL2.TRANSFORM_FEEDBACK_VARYINGS:
if (!this._check(program, WebGLProgram, 'getProgramParameter', 1, false)) return null;
if ((pname >>> 0) === GL2.ACTIVE_UNIFORM_BLOCKS) return program._linked ? rawGL.getProgramParameter(program._name, pname >>> 0) : 0;
if ((pname >>> 0) === GL2.TRANSFORM_FEEDBACK_VARYINGS) return program._linked && program._feedbackVaryings ? program._feedbackVaryings.names.length : 0;
return program._linked && program._feedbackVaryings ? program._feedbackVaryings.mode : GL2.INTERLEAVED_ATTRIBS;
}
return WEBGL1.getProgramParameter.call(this, program, pname);
}
getFragDataLocation(program, name) {
this._checkArgs('getFragDataLocation', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getFragDataLocation', 1, false)) return -1;
name = String(name);
if (!this._checkVariableName('getFragDataLocation', name)) return -1;
if (!program._linked) { this._glError(GL.INVALID_OPERATION, 'glGetFragDataLocation', 'Program not linked.'); return -1; }
return rawGL.getFragDataLocation(program._name, name);
}
_linkedProgram(program, method) {
if (!this._check(program, WebGLProgram, method, 1, false)) return false;
if (!program._linked) { this._error(GL.INVALID_OPERATION, method, 'program not linked'); return false; }
return true;
}
getUniformBlockIndex(program, name) {
this._checkArgs('getUniformBlockIndex', 2, arguments.length);
if (!this._check(program, WebGLProgram, 'getUniformBlockIndex', 1, false)) return GL2.INVALID_INDEX;
name = String(name);
if (!this._checkVariableName('getUniformBlockIndex', name)) return GL2.INVALID_INDEX;
return rawGL.getUniformBlockIndex(program._name, name) >>> 0;
}
_uniformBlockIndex(fn, program, index) {
index >>>= 0;
if (index >= rawGL.getProgramParameter(program._name, GL2.ACTIVE_UNIFORM_BLOCKS)) { this._error(GL.INVALID_VALUE, fn, 'invalid uniform block index'); return -1; }
return index;
}
getActiveUniformBlockName(program, index) {
this._checkArgs('getActiveUniformBlockName', 2, arguments.length);
if (!this._linkedProgram(program, 'getActiveUniformBlockName')) return null;
index = this._uniformBlockIndex('getActiveUniformBlockName', program, index);
if (index < 0) return null;
const name = rawGL.getActiveUniformBlockName(program._name, index);
return typeof name === 'string' ? name : null;
}
getActiveUniformBlockParameter(program, index, pname) {
this._checkArgs('getActiveUniformBlockParameter', 3, arguments.length);
if (!this._linkedProgram(program, 'getActiveUniformBlockParameter')) return null;
pname >>>= 0;
const known = [GL2.UNIFORM_BLOCK_BINDING, GL2.UNIFORM_BLOCK_DATA_SIZE, GL2.UNIFORM_BLOCK_ACTIVE_UNIFORMS,
GL2.UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, GL2.UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, GL2.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER];
if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM, 'getActiveUniformBlockParameter', 'invalid parameter name'); return null; }
index = this._uniformBlockIndex('getActiveUniformBlockParameter', program, index);
if (index < 0) return null;
const value = rawGL.getActiveUniformBlockParameter(program._name, index, pname);
switch (pname) {
case GL2.UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES: return new Uint32Array(value || []);
case GL2.UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER: case GL2.UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER: return value !== 0;
}
return value;
}
getUniformIndices(program, names) {
this._checkArgs('getUniformIndices', 2, arguments.length);
const length = this._listLength(names, 'getUniformIndices');
if (!this._linkedProgram(program, 'getUniformIndices')) return null;
const list = [];
for (let i = 0; i < length; i++) list.push(String(names[i]));
const indices = rawGL.getUniformIndices(program._name, list);
return Array.from(indices || [], function (i) { return i >>> 0; });
}
getActiveUniforms(program, indices, pname) {
this._checkArgs('getActiveUniforms', 3, arguments.length);
const length = this._listLength(indices, 'getActiveUniforms');
if (!this._linkedProgram(program, 'getActiveUniforms')) return null;
pname >>>= 0;
const known = [GL2.UNIFORM_TYPE, GL2.UNIFORM_SIZE, GL2.UNIFORM_BLOCK_INDEX, GL2.UNIFORM_OFFSET, GL2.UNIFORM_ARRAY_STRIDE,
GL2.UNIFORM_MATRIX_STRIDE, GL2.UNIFORM_IS_ROW_MAJOR];
if (known.indexOf(pname) < 0) { this._error(GL.INVALID_ENUM, 'getActiveUniforms', 'invalid parameter name'); return null; }
const count = rawGL.getProgramParameter(program._name, GL.ACTIVE_UNIFORMS);
const list = [];
for (let i = 0; i < length; i++) {
const index = Number(indices[i]) >>> 0;
if (index >= count) { this._error(GL.INVALID_VALUE, 'getActiveUniforms', 'uniform index greater than ACTIVE_UNIFORMS'); return null; }
list.push(index);
}
const values = [];

for (let start = 0; start < list.length; start += 64) {
const part = rawGL.getActiveUniforms(program._name, list.slice(start, start + 64), pname) || [];
for (const v of part) values.push(v);
}
if (pname === GL2.UNIFORM_IS_ROW_MAJOR) return values.map(function (v) { return v !== 0; });
if (pname === GL2.UNIFORM_BLOCK_INDEX) return values.map(function (v) { return v; });
return values;
}
uniformBlockBinding(program, index, binding) {
this._checkArgs('uniformBlockBinding', 3, arguments.length);
if (!this._linkedProgram(program, 'uniformBlockBinding')) return;
index = this._uniformBlockIndex('uniformBlockBinding', program, index);
if (index < 0) return;
if ((binding >>> 0) >= this._uniformBufferBindings.length) return this._glError(GL.INVALID_VALUE, 'glUniformBlockBinding', 'Index must be less than MAX_UNIFORM_BUFFER_BINDINGS.');
rawGL.uniformBlockBinding(program._name, index, binding >>> 0);
if (program._linked.blocks && program._linked.blocks[index]) program._linked.blocks[index].binding = binding >>> 0;
}
});





defineMethods(WebGL2RenderingContext, class {


_uniformUnsigned(method, location, values) {
const gl = this._uniformLocation(location, method, 'u', values.length);
if (gl < 0) return;
const v = values.map(function (x) { return x >>> 0; });
switch (values.length) {
case 1: rawGL.uniform1ui(gl, v[0]); break;
case 2: rawGL.uniform2ui(gl, v[0], v[1]); break;
case 3: rawGL.uniform3ui(gl, v[0], v[1], v[2]); break;
case 4: rawGL.uniform4ui(gl, v[0], v[1], v[2], v[3]); break;
}
this._rememberUniform(location, v, 1);
}
uniform1ui(location, x) { this._checkArgs('uniform1ui', 2, arguments.length); this._uniformUnsigned('uniform1ui', location, [x]); }
uniform2ui(location, x, y) { this._checkArgs('uniform2ui', 3, arguments.length); this._uniformUnsigned('uniform2ui', location, [x, y]); }
uniform3ui(location, x, y, z) { this._checkArgs('uniform3ui', 4, arguments.length); this._uniformUnsigned('uniform3ui', location, [x, y, z]); }
uniform4ui(location, x, y, z, w) { this._checkArgs('uniform4ui', 5, arguments.length); this._uniformUnsigned('uniform4ui', location, [x, y, z, w]); }


_uniformValues(method, values, srcOffset, srcLength) {
const length = this._listLength(values, method);
srcOffset >>>= 0; srcLength >>>= 0;
if (srcOffset > length || srcLength && srcOffset + srcLength > length) { this._error(GL.INVALID_VALUE, method, 'invalid srcOffset'); return null; }
if (!srcOffset && !srcLength) return values;
return Array.prototype.slice.call(values, srcOffset, srcLength ? srcOffset + srcLength : length);
}
_uniformArray(method, location, kind, components, values, srcOffset, srcLength) {
const part = this._uniformValues(method, values, srcOffset, srcLength);
if (part === null) return;
if (kind !== 'u') return this._uniformVector(method, location, kind, components, part);
const length = part.length;
const gl = this._uniformLocation(location, method, kind, components);
if (gl < 0) return;
if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
if (length % components) return this._error(GL.INVALID_VALUE, method, 'invalid size');
const count = length / components;
const uniform = location._uniform;
if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');

const unsigned = Uint32Array.from(part, function (x) { return x >>> 0; });
const data = new Int32Array(unsigned.buffer);
switch (components) {
case 1: rawGL.uniform1uiv(gl, data); break;
case 2: rawGL.uniform2uiv(gl, data); break;
case 3: rawGL.uniform3uiv(gl, data); break;
case 4: rawGL.uniform4uiv(gl, data); break;
}
this._rememberUniform(location, unsigned, count);
}
uniform1fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1fv', 2, arguments.length); this._uniformArray('uniform1fv', location, 'f', 1, v, srcOffset, srcLength); }
uniform2fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2fv', 2, arguments.length); this._uniformArray('uniform2fv', location, 'f', 2, v, srcOffset, srcLength); }
uniform3fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3fv', 2, arguments.length); this._uniformArray('uniform3fv', location, 'f', 3, v, srcOffset, srcLength); }
uniform4fv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4fv', 2, arguments.length); this._uniformArray('uniform4fv', location, 'f', 4, v, srcOffset, srcLength); }
uniform1iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1iv', 2, arguments.length); this._uniformArray('uniform1iv', location, 'i', 1, v, srcOffset, srcLength); }
uniform2iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2iv', 2, arguments.length); this._uniformArray('uniform2iv', location, 'i', 2, v, srcOffset, srcLength); }
uniform3iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3iv', 2, arguments.length); this._uniformArray('uniform3iv', location, 'i', 3, v, srcOffset, srcLength); }
uniform4iv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4iv', 2, arguments.length); this._uniformArray('uniform4iv', location, 'i', 4, v, srcOffset, srcLength); }
uniform1uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform1uiv', 2, arguments.length); this._uniformArray('uniform1uiv', location, 'u', 1, v, srcOffset, srcLength); }
uniform2uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform2uiv', 2, arguments.length); this._uniformArray('uniform2uiv', location, 'u', 2, v, srcOffset, srcLength); }
uniform3uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform3uiv', 2, arguments.length); this._uniformArray('uniform3uiv', location, 'u', 3, v, srcOffset, srcLength); }
uniform4uiv(location, v, srcOffset, srcLength) { this._checkArgs('uniform4uiv', 2, arguments.length); this._uniformArray('uniform4uiv', location, 'u', 4, v, srcOffset, srcLength); }
uniformMatrix2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2fv', location, 2, 2, transpose, v, srcOffset, srcLength); }
uniformMatrix3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3fv', location, 3, 3, transpose, v, srcOffset, srcLength); }
uniformMatrix4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4fv', location, 4, 4, transpose, v, srcOffset, srcLength); }
uniformMatrix2x3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2x3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2x3fv', location, 2, 3, transpose, v, srcOffset, srcLength); }
uniformMatrix3x2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3x2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3x2fv', location, 3, 2, transpose, v, srcOffset, srcLength); }
uniformMatrix2x4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix2x4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix2x4fv', location, 2, 4, transpose, v, srcOffset, srcLength); }
uniformMatrix4x2fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4x2fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4x2fv', location, 4, 2, transpose, v, srcOffset, srcLength); }
uniformMatrix3x4fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix3x4fv', 3, arguments.length); this._uniformMatrix('uniformMatrix3x4fv', location, 3, 4, transpose, v, srcOffset, srcLength); }
uniformMatrix4x3fv(location, transpose, v, srcOffset, srcLength) { this._checkArgs('uniformMatrix4x3fv', 3, arguments.length); this._uniformMatrix('uniformMatrix4x3fv', location, 4, 3, transpose, v, srcOffset, srcLength); }

_uniformMatrix(method, location, columns, rows, transpose, values, srcOffset, srcLength) {
const part = this._uniformValues(method, values, srcOffset, srcLength);
if (part === null) return;
const per = columns * rows;
const length = part.length;
const gl = this._uniformMatrixLocation(location, method, per);
if (gl < 0) return;
if (length === 0) return this._error(GL.INVALID_VALUE, method, 'no array');
if (length % per) return this._error(GL.INVALID_VALUE, method, 'invalid size');
const count = length / per;
const uniform = location._uniform;
if (uniform && !uniform.array && count > 1) return this._glError(GL.INVALID_OPERATION, method, 'Only array uniforms may have count > 1.');
const data = floatArray(part);
switch (method) {
case 'uniformMatrix2fv': rawGL.uniformMatrix2fv(gl, !!transpose, data); break;
case 'uniformMatrix3fv': rawGL.uniformMatrix3fv(gl, !!transpose, data); break;
case 'uniformMatrix4fv': rawGL.uniformMatrix4fv(gl, !!transpose, data); break;
case 'uniformMatrix2x3fv': rawGL.uniformMatrix2x3fv(gl, !!transpose, data); break;
case 'uniformMatrix3x2fv': rawGL.uniformMatrix3x2fv(gl, !!transpose, data); break;
case 'uniformMatrix2x4fv': rawGL.uniformMatrix2x4fv(gl, !!transpose, data); break;
case 'uniformMatrix4x2fv': rawGL.uniformMatrix4x2fv(gl, !!transpose, data); break;
case 'uniformMatrix3x4fv': rawGL.uniformMatrix3x4fv(gl, !!transpose, data); break;
case 'uniformMatrix4x3fv': rawGL.uniformMatrix4x3fv(gl, !!transpose, data); break;
}
this._rememberUniform(location, data, count);
}
_uniformMatrixLocation(location, method, components) {
if (location === null || location === undefined) return -1;
if (!(location instanceof WebGLUniformLocation)) throw this._typeError(method, notOfType(1, 'WebGLUniformLocation'));
const program = this._program;
if (!program || location._program !== program || location._linkCount !== program._linkCount) {
this._error(GL.INVALID_OPERATION, method, 'location is not from the associated program');
return -1;
}
const info = location._uniform ? TYPE_INFO[location._uniform.type] : null;
if (info && (info.kind !== 'm' || info.components !== components)) { this._glError(GL.INVALID_OPERATION, method, 'Uniform type does not match uniform method.'); return -1; }
return location._location;
}
});






const WEBGL2_EXTENSION_SOURCES = [
['EXT_color_buffer_float', 'GL_EXT_color_buffer_float'],
['EXT_color_buffer_half_float', 'GL_EXT_color_buffer_half_float'],
['EXT_float_blend', 'GL_EXT_float_blend'],
['EXT_texture_filter_anisotropic', 'GL_EXT_texture_filter_anisotropic'],
['OES_texture_float_linear', 'GL_OES_texture_float_linear'],
['KHR_parallel_shader_compile', null],
['WEBGL_debug_shaders', null],
['WEBGL_lose_context', null],
];

const WEBGL2_EXTENSIONS = {
EXT_color_buffer_float: function () { return {}; },
EXT_color_buffer_half_float: function () {
return { RGBA16F_EXT: 0x881a, RGB16F_EXT: 0x881b, FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE_EXT: 0x8211, UNSIGNED_NORMALIZED_EXT: 0x8c17 };
},
EXT_float_blend: function () { return {}; },
OES_texture_float_linear: function () { return {}; },
EXT_texture_filter_anisotropic: EXTENSIONS.EXT_texture_filter_anisotropic,
KHR_parallel_shader_compile: EXTENSIONS.KHR_parallel_shader_compile,
WEBGL_debug_shaders: EXTENSIONS.WEBGL_debug_shaders,
WEBGL_lose_context: EXTENSIONS.WEBGL_lose_context,
};

defineMethods(WebGL2RenderingContext, class {


_probeExtensions() {
if (this._probed) return this._probed;
const names = new Set();
const count = rawGL.getInteger64(ES3.NUM_EXTENSIONS);
for (let i = 0; i < count; i++) {
const name = rawGL.getStringi(ES3.EXTENSIONS, i);
if (typeof name === 'string') names.add(name);
}
this._glErrorsSince();
const probed = new Map();
for (const [name, source] of WEBGL2_EXTENSION_SOURCES) probed.set(name, source === null || names.has(source));
this._probed = probed;
return probed;
}
_makeExtension(name) { return WEBGL2_EXTENSIONS[name](this); }
});










beforeManyProperties(WebGL2RenderingContext);
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext, name, { value: GL2[name], enumerable: true });





beforeManyProperties(WebGL2RenderingContext.prototype);
for (const key of Reflect.ownKeys(WEBGL1)) {
if (key === 'constructor' || key === Symbol.toStringTag || Object.prototype.hasOwnProperty.call(WebGL2RenderingContext.prototype, key)) continue;
Object.defineProperty(WebGL2RenderingContext.prototype, key, Object.getOwnPropertyDescriptor(WEBGL1, key));
}
for (const name of Object.keys(GL2)) Object.defineProperty(WebGL2RenderingContext.prototype, name, { value: GL2[name], enumerable: true });
({ WEBGL2_CONSTANTS: WEBGL2_CONSTANTS, GL2: GL2, ES3: ES3, WebGLVertexArrayObject: WebGLVertexArrayObject,
  WebGLQuery: WebGLQuery, WebGLSampler: WebGLSampler, WebGLSync: WebGLSync,
  WebGLTransformFeedback: WebGLTransformFeedback, FORMATS2: FORMATS2,
  RENDERBUFFER_ONLY_FORMATS2: RENDERBUFFER_ONLY_FORMATS2, formatComponents2: formatComponents2,
  bytesPerPixel2: bytesPerPixel2, typedArrayFor2: typedArrayFor2, typedArrayMatches2: typedArrayMatches2,
  toHalfFloat: toHalfFloat, rgbaToFormat2: rgbaToFormat2, WEBGL1: WEBGL1, VALID2: VALID2,
  viewRange: viewRange, WebGL2RenderingContext: WebGL2RenderingContext,
  SAMPLER_PARAMETERS: SAMPLER_PARAMETERS, unpremultiplyRows: unpremultiplyRows,
  WEBGL2_EXTENSION_SOURCES: WEBGL2_EXTENSION_SOURCES, WEBGL2_EXTENSIONS: WEBGL2_EXTENSIONS, });
//# sourceURL=vornix-webgl2.js
*/};
DEFERRED_INSIDE.webgl2 = 'canvas';

// The deferred group 'canvas2d' (canvas2d/colors.js, canvas2d/fonts.js, canvas2d/kit.js, canvas2d/paths.js, canvas2d/styles.js, canvas2d/blit.js, canvas2d/gpu.js, canvas2d/context.js, canvas2d/text.js, canvas2d/glyphs.js, canvas2d/uploads.js): compiled on first use by
// deferred('canvas2d').
DEFERRED_TEXT.canvas2d = function () {/*






const CSS_COLOR_NAMES = (function () {
const packed = 'aliceblue f0f8ff antiquewhite faebd7 aqua 00ffff aquamarine 7fffd4 azure f0ffff beige f5f5dc bisque ffe4c4 ' +
'black 000000 blanchedalmond ffebcd blue 0000ff blueviolet 8a2be2 brown a52a2a burlywood deb887 cadetblue 5f9ea0 ' +
'chartreuse 7fff00 chocolate d2691e coral ff7f50 cornflowerblue 6495ed cornsilk fff8dc crimson dc143c cyan 00ffff ' +
'darkblue 00008b darkcyan 008b8b darkgoldenrod b8860b darkgray a9a9a9 darkgreen 006400 darkgrey a9a9a9 darkkhaki bdb76b ' +
'darkmagenta 8b008b darkolivegreen 556b2f darkorange ff8c00 darkorchid 9932cc darkred 8b0000 darksalmon e9967a ' +
'darkseagreen 8fbc8f darkslateblue 483d8b darkslategray 2f4f4f darkslategrey 2f4f4f darkturquoise 00ced1 ' +
'darkviolet 9400d3 deeppink ff1493 deepskyblue 00bfff dimgray 696969 dimgrey 696969 dodgerblue 1e90ff firebrick b22222 ' +
'floralwhite fffaf0 forestgreen 228b22 fuchsia ff00ff gainsboro dcdcdc ghostwhite f8f8ff gold ffd700 goldenrod daa520 ' +
'gray 808080 green 008000 greenyellow adff2f grey 808080 honeydew f0fff0 hotpink ff69b4 indianred cd5c5c indigo 4b0082 ' +
'ivory fffff0 khaki f0e68c lavender e6e6fa lavenderblush fff0f5 lawngreen 7cfc00 lemonchiffon fffacd lightblue add8e6 ' +
'lightcoral f08080 lightcyan e0ffff lightgoldenrodyellow fafad2 lightgray d3d3d3 lightgreen 90ee90 lightgrey d3d3d3 ' +
'lightpink ffb6c1 lightsalmon ffa07a lightseagreen 20b2aa lightskyblue 87cefa lightslategray 778899 ' +
'lightslategrey 778899 lightsteelblue b0c4de lightyellow ffffe0 lime 00ff00 limegreen 32cd32 linen faf0e6 ' +
'magenta ff00ff maroon 800000 mediumaquamarine 66cdaa mediumblue 0000cd mediumorchid ba55d3 mediumpurple 9370db ' +
'mediumseagreen 3cb371 mediumslateblue 7b68ee mediumspringgreen 00fa9a mediumturquoise 48d1cc mediumvioletred c71585 ' +
'midnightblue 191970 mintcream f5fffa mistyrose ffe4e1 moccasin ffe4b5 navajowhite ffdead navy 000080 oldlace fdf5e6 ' +
'olive 808000 olivedrab 6b8e23 orange ffa500 orangered ff4500 orchid da70d6 palegoldenrod eee8aa palegreen 98fb98 ' +
'paleturquoise afeeee palevioletred db7093 papayawhip ffefd5 peachpuff ffdab9 peru cd853f pink ffc0cb plum dda0dd ' +
'powderblue b0e0e6 purple 800080 rebeccapurple 663399 red ff0000 rosybrown bc8f8f royalblue 4169e1 saddlebrown 8b4513 ' +
'salmon fa8072 sandybrown f4a460 seagreen 2e8b57 seashell fff5ee sienna a0522d silver c0c0c0 skyblue 87ceeb ' +
'slateblue 6a5acd slategray 708090 slategrey 708090 snow fffafa springgreen 00ff7f steelblue 4682b4 tan d2b48c ' +
'teal 008080 thistle d8bfd8 tomato ff6347 turquoise 40e0d0 violet ee82ee wheat f5deb3 white ffffff whitesmoke f5f5f5 ' +
'yellow ffff00 yellowgreen 9acd32';
const names = new Map();
const words = packed.split(' ');
for (let i = 0; i < words.length; i += 2) {
const v = parseInt(words[i + 1], 16);
names.set(words[i], [v >> 16 & 255, v >> 8 & 255, v & 255, 255]);
}
names.set('transparent', [0, 0, 0, 0]);

names.set('currentcolor', [0, 0, 0, 255]);
return names;
})();

function clampByte(value) {
return value <= 0 ? 0 : value >= 255 ? 255 : Math.round(value);
}


function cssNumber(text, whole) {
const m = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(%?)$/i.exec(text);
if (!m) return NaN;
const n = parseFloat(m[1]);
return m[2] ? n / 100 * whole : n;
}

function cssAngleDegrees(text) {
const m = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(deg|rad|grad|turn)?$/i.exec(text);
if (!m) return NaN;
const n = parseFloat(m[1]);
switch ((m[2] || 'deg').toLowerCase()) {
case 'rad': return n * 180 / Math.PI;
case 'grad': return n * 0.9;
case 'turn': return n * 360;
default: return n;
}
}

function hslToRgb(h, s, l) {
h = ((h % 360) + 360) % 360 / 360;
s = Math.min(1, Math.max(0, s));
l = Math.min(1, Math.max(0, l));
const q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
const p = 2 * l - q;
function channel(t) {
if (t < 0) t += 1;
if (t > 1) t -= 1;
if (t < 1 / 6) return p + (q - p) * 6 * t;
if (t < 1 / 2) return q;
if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
return p;
}
return [channel(h + 1 / 3) * 255, channel(h) * 255, channel(h - 1 / 3) * 255];
}



function colorFunctionArguments(inner) {
inner = inner.trim();
let parts;
let alpha = null;
if (inner.indexOf(',') >= 0) {
parts = inner.split(',').map(function (s) { return s.trim(); });
if (parts.length === 4) alpha = parts.pop();
if (parts.length !== 3) return null;
} else {
const slash = inner.split('/');
if (slash.length > 2) return null;
parts = slash[0].trim().split(/\s+/);
if (slash.length === 2) alpha = slash[1].trim();
if (parts.length !== 3) return null;
}
let a = 1;
if (alpha !== null) {
a = cssNumber(alpha, 1);
if (isNaN(a)) return null;
}
return { parts: parts, alpha: Math.min(1, Math.max(0, a)) };
}


function parseCssColor(text) {
const s = String(text).trim().toLowerCase();
const named = CSS_COLOR_NAMES.get(s);
if (named) return named.slice();
if (s[0] === '#') {
const hex = s.slice(1);
if (!/^[0-9a-f]+$/.test(hex)) return null;
if (hex.length === 3 || hex.length === 4) {
const out = [];
for (let i = 0; i < 4; i++) out.push(i < hex.length ? parseInt(hex[i] + hex[i], 16) : 255);
return out;
}
if (hex.length === 6 || hex.length === 8) {
const out = [];
for (let i = 0; i < 4; i++) out.push(i * 2 < hex.length ? parseInt(hex.substr(i * 2, 2), 16) : 255);
return out;
}
return null;
}
const m = /^(rgba?|hsla?|hwb)\((.*)\)$/.exec(s);
if (!m) return null;
const args = colorFunctionArguments(m[2]);
if (!args) return null;
const p = args.parts;
let rgb;
if (m[1][0] === 'r') {
const percents = p.filter(function (x) { return x.slice(-1) === '%'; }).length;
if (percents !== 0 && percents !== 3 && m[2].indexOf(',') >= 0) return null;
rgb = p.map(function (x) { return x === 'none' ? 0 : cssNumber(x, 255); });
} else {
const h = p[0] === 'none' ? 0 : cssAngleDegrees(p[0]);
const second = p[1] === 'none' ? 0 : cssNumber(p[1], 1);
const third = p[2] === 'none' ? 0 : cssNumber(p[2], 1);
if (p[1].slice(-1) !== '%' && m[2].indexOf(',') >= 0) return null;
if (m[1] === 'hwb') {
let w = second, b = third;
if (w + b >= 1) {
const gray = w / (w + b) * 255;
rgb = [gray, gray, gray];
} else {
rgb = hslToRgb(h, 1, 0.5).map(function (c) { return c * (1 - w - b) + w * 255; });
}
} else {
rgb = hslToRgb(h, second, third);
}
if (isNaN(h)) return null;
}
if (rgb.some(function (c) { return isNaN(c); })) return null;
return [clampByte(rgb[0]), clampByte(rgb[1]), clampByte(rgb[2]), clampByte(args.alpha * 255)];
}

function serializeCssColor(rgba) {
if (rgba[3] === 255) {
return '#' + ((1 << 24) | (rgba[0] << 16) | (rgba[1] << 8) | rgba[2]).toString(16).slice(1);
}
let alpha = '0';
for (let digits = 1; digits <= 4 && rgba[3] !== 0; digits++) {
alpha = String(parseFloat((rgba[3] / 255).toFixed(digits)));
if (Math.round(parseFloat(alpha) * 255) === rgba[3]) break;
}
return 'rgba(' + rgba[0] + ', ' + rgba[1] + ', ' + rgba[2] + ', ' + alpha + ')';
}







const FONT_SIZE_KEYWORDS = { 'xx-small': 9, 'x-small': 10, small: 13, medium: 16, large: 18, 'x-large': 24, 'xx-large': 32, 'xxx-large': 48 };
const FONT_WEIGHT_KEYWORDS = { normal: 400, bold: 700, bolder: 700, lighter: 100 };
const FONT_STRETCH_KEYWORDS = ['ultra-condensed', 'extra-condensed', 'condensed', 'semi-condensed', 'semi-expanded', 'expanded', 'extra-expanded', 'ultra-expanded'];

const CANVAS_ELEMENT_FONT_SIZE = 16;

function splitFontFamilies(text) {
const out = [];
const re = /\s*(?:"((?:[^"\\]|\\.)*)"|'((?:[^'\\]|\\.)*)'|([^,"']+))\s*(?:,|$)/g;
let m;
let consumed = 0;
while (consumed < text.length && (m = re.exec(text)) !== null && m[0].length) {
if (m.index !== consumed) return null;
consumed = m.index + m[0].length;
if (m[3] !== undefined) {
const name = m[3].trim().replace(/\s+/g, ' ');
if (!name || /^[0-9]/.test(name)) return null;
out.push({ name: name, quoted: false });
} else {
out.push({ name: m[1] !== undefined ? m[1] : m[2], quoted: true });
}
}
return consumed >= text.trim().length + (text.length - text.trimEnd().length) && out.length ? out : null;
}

function fontSizePixels(value, unit) {
switch (unit) {
case 'px': return value;
case 'pt': return value * 4 / 3;
case 'pc': return value * 16;
case 'in': return value * 96;
case 'cm': return value * 96 / 2.54;
case 'mm': return value * 96 / 25.4;
case 'q': return value * 96 / 101.6;
case 'em': case 'rem': return value * CANVAS_ELEMENT_FONT_SIZE;
case '%': return value * CANVAS_ELEMENT_FONT_SIZE / 100;
case 'ex': return value * CANVAS_ELEMENT_FONT_SIZE / 2;
case 'ch': return value * CANVAS_ELEMENT_FONT_SIZE / 2;
default: return NaN;
}
}

function formatCssNumber(n) {
return String(Number(n.toPrecision(6)));
}




function parseCssFont(text) {
const source = String(text).trim();
if (!source || /^(inherit|initial|unset|revert)$/i.test(source)) return null;
const sizeRe = /(^|\s)(xx-small|x-small|small|medium|large|x-large|xx-large|xxx-large|larger|smaller|(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?(px|pt|pc|in|cm|mm|q|em|rem|ex|ch|%))(\s*\/\s*(?:normal|[^\s]+))?\s+(.+)$/i;
const m = sizeRe.exec(source);
if (!m) return null;
const prefix = source.slice(0, m.index + m[1].length).trim();
const families = splitFontFamilies(m[5]);
if (!families) return null;
const font = { style: 'normal', weight: 400, variant: 'normal', stretch: 'normal', size: 0, families: families };
const seen = {};
for (const word of prefix ? prefix.toLowerCase().split(/\s+/) : []) {
if (word === 'normal') continue;
if ((word === 'italic' || word === 'oblique') && !seen.style) { font.style = word; seen.style = true; continue; }
if (word === 'small-caps' && !seen.variant) { font.variant = word; seen.variant = true; continue; }
if (FONT_STRETCH_KEYWORDS.indexOf(word) >= 0 && !seen.stretch) { font.stretch = word; seen.stretch = true; continue; }
if (!seen.weight && (word in FONT_WEIGHT_KEYWORDS || /^\d+$/.test(word))) {
const w = word in FONT_WEIGHT_KEYWORDS ? FONT_WEIGHT_KEYWORDS[word] : parseInt(word, 10);
if (w < 1 || w > 1000) return null;
font.weight = w;
seen.weight = true;
continue;
}
return null;
}
const sizeText = m[2].toLowerCase();
if (sizeText in FONT_SIZE_KEYWORDS) font.size = FONT_SIZE_KEYWORDS[sizeText];
else if (sizeText === 'larger') font.size = CANVAS_ELEMENT_FONT_SIZE * 1.2;
else if (sizeText === 'smaller') font.size = CANVAS_ELEMENT_FONT_SIZE / 1.2;
else font.size = fontSizePixels(parseFloat(sizeText), m[3].toLowerCase());
if (!(font.size >= 0) || !isFinite(font.size)) return null;


const words = [];
if (font.style !== 'normal') words.push('italic');
if (font.weight !== 400) words.push(font.weight === 700 ? 'bold' : String(font.weight));
if (font.variant !== 'normal') words.push(font.variant);
words.push(formatCssNumber(font.size) + 'px');
font.text = words.join(' ') + ' ' + families.map(function (f) { return f.quoted || / /.test(f.name) ? '"' + f.name + '"' : f.name; }).join(', ');
return font;
}




const SYSTEM_FONT_FILES = {
'dejavu sans': { 400: '/Sys/fonts/DejaVuSans.ttf', 700: '/Sys/fonts/DejaVuSans-Bold.ttf' },
'dejavu serif': { 400: '/Sys/fonts/DejaVuSerif.ttf', 700: '/Sys/fonts/DejaVuSerif-Bold.ttf' },
'dejavu sans mono': { 400: '/Sys/fonts/DejaVuSansMono.ttf', 700: '/Sys/fonts/DejaVuSansMono-Bold.ttf' },
};
const GENERIC_FAMILIES = {
'sans-serif': 'dejavu sans', serif: 'dejavu serif', monospace: 'dejavu sans mono', cursive: 'dejavu sans',
fantasy: 'dejavu sans', 'system-ui': 'dejavu sans', 'ui-sans-serif': 'dejavu sans', 'ui-serif': 'dejavu serif',
'ui-monospace': 'dejavu sans mono', math: 'dejavu sans', emoji: 'dejavu sans',
};
const DEFAULT_FONT_FAMILY = 'dejavu sans';


const pageFontFaces = new Map();
let fontFaceCounter = 0;


function makeFaceRecord(bytes) {
return { id: 'vornix-face-' + (++fontFaceCounter), bytes: bytes, typeface: null, registered: false };
}

const systemFaceRecords = new Map();
function systemFace(family, weight) {
const files = SYSTEM_FONT_FILES[family];
const key = files[weight >= 600 ? 700 : 400];
let record = systemFaceRecords.get(key);
if (!record) {
const bytes = typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(key) : null;
record = makeFaceRecord(bytes && bytes.byteLength ? bytes : null);
if (!record.bytes) warnOnce('the font ' + key + ' could not be read; text in it does not draw');
systemFaceRecords.set(key, record);
}
return { record: record, syntheticBold: false, syntheticItalic: false };
}

function closestPageFace(faces, weight, italic) {
let best = null;
let bestScore = Infinity;
for (const entry of faces) {
if (entry.face.status !== 'loaded' || !entry.face._record) continue;
const styleMismatch = (entry.italic !== italic) ? 10000 : 0;
const score = styleMismatch + Math.abs(entry.weight - weight) + (entry.weight < weight && weight > 500 ? 500 : 0);
if (score < bestScore) { best = entry; bestScore = score; }
}
return best;
}


function resolveFontFace(font) {
const italic = font.style !== 'normal';
for (const family of font.families) {
const key = family.name.toLowerCase();
const faces = pageFontFaces.get(key);
if (faces) {
const entry = closestPageFace(faces, font.weight, italic);
if (entry) {
return { record: entry.face._record, syntheticBold: font.weight >= 600 && entry.weight < 600, syntheticItalic: italic && !entry.italic };
}
}
const system = !family.quoted && GENERIC_FAMILIES[key] ? GENERIC_FAMILIES[key] : SYSTEM_FONT_FILES[key] ? key : null;
if (system) {
const face = systemFace(system, font.weight);
face.syntheticItalic = italic;
return face;
}
}
const face = systemFace(DEFAULT_FONT_FAMILY, font.weight);
face.syntheticItalic = italic;
return face;
}



function fontFaceWeight(text) {
const t = String(text).trim().toLowerCase().split(/\s+/)[0];
if (t in FONT_WEIGHT_KEYWORDS) return FONT_WEIGHT_KEYWORDS[t];
const n = parseInt(t, 10);
return n >= 1 && n <= 1000 ? n : 400;
}

function fontError(message, name) {
if (typeof global.DOMException === 'function') return new global.DOMException(message, name);
const error = new Error(message);
error.name = name;
return error;
}

function isBinarySource(source) {
return source instanceof ArrayBuffer || ArrayBuffer.isView(source);
}

function bytesOfSource(source) {
if (source instanceof ArrayBuffer) return source.slice(0);
return source.buffer.slice(source.byteOffset, source.byteOffset + source.byteLength);
}




function bytesOfFontSource(text) {
const re = /url\(\s*(?:"([^"]*)"|'([^']*)'|([^)\s]*))\s*\)/g;
let m;
while ((m = re.exec(text)) !== null) {
const url = m[1] !== undefined ? m[1] : m[2] !== undefined ? m[2] : m[3];
if (/^(blob|data):/i.test(url)) {
const resource = deferred('web').resourceOf(url);
if (resource === null) continue;
if (resource.kind === 'bytes') return resource.bytes.buffer.slice(resource.bytes.byteOffset, resource.bytes.byteOffset + resource.bytes.byteLength);
if (resource.asset !== null && typeof rawUtils.loadBinaryAsset === 'function') return rawUtils.loadBinaryAsset(resource.asset);
continue;
}
const name = assetNameOf(url);
if (name !== null) return typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(name) : null;
}
return null;
}

class FontFace {
constructor(family, source, descriptors) {
if (arguments.length < 2) throw new TypeError("Failed to construct 'FontFace': 2 arguments required, but only " + arguments.length + ' present.');
descriptors = descriptors || {};
Object.defineProperty(this, '_record', { value: null, writable: true });
Object.defineProperty(this, '_source', { value: isBinarySource(source) ? bytesOfSource(source) : String(source) });
Object.defineProperty(this, '_loaded', { value: null, writable: true });
this.family = String(family).replace(/^\s*["']|["']\s*$/g, '');
this.style = descriptors.style !== undefined ? String(descriptors.style) : 'normal';
this.weight = descriptors.weight !== undefined ? String(descriptors.weight) : 'normal';
this.stretch = descriptors.stretch !== undefined ? String(descriptors.stretch) : 'normal';
this.unicodeRange = descriptors.unicodeRange !== undefined ? String(descriptors.unicodeRange) : 'U+0-10FFFF';
this.variant = 'normal';
this.featureSettings = 'normal';
this.display = descriptors.display !== undefined ? String(descriptors.display) : 'auto';
this.status = 'unloaded';

if (isBinarySource(source)) this._settle(this._source);
}
_settle(bytes) {
if (bytes && bytes.byteLength) {
this._record = makeFaceRecord(bytes);
this.status = 'loaded';
} else {
this.status = 'error';
}
}
get loaded() {
if (!this._loaded) {
const face = this;
this._loaded = new Promise(function (resolve, reject) {
if (face.status === 'loaded') resolve(face);
else if (face.status === 'error') reject(fontError('A network error occurred.', 'NetworkError'));
else face._waiters = [resolve, reject];
});
this._loaded.catch(noop);
}
return this._loaded;
}
load() {
const face = this;
const promise = this.loaded;
if (this.status !== 'unloaded') return promise;
this.status = 'loading';

queueTask(function () {
face._settle(bytesOfFontSource(face._source));
if (face.status === 'error') warnOnce('the font ' + face._source + ' could not be read');
const waiters = face._waiters;
face._waiters = null;
if (waiters) {
if (face.status === 'loaded') waiters[0](face);
else waiters[1](fontError('A network error occurred.', 'NetworkError'));
}
fontSetChanged();
});
return promise;
}
}

const documentFontFaces = new Set();
function registerPageFontFace(face) {
const key = face.family.toLowerCase();
if (!pageFontFaces.has(key)) pageFontFaces.set(key, []);
const list = pageFontFaces.get(key);
if (list.some(function (entry) { return entry.face === face; })) return;
list.push({ face: face, weight: fontFaceWeight(face.weight), italic: /italic|oblique/i.test(face.style) });
}
function unregisterPageFontFace(face) {
const list = pageFontFaces.get(face.family.toLowerCase());
if (!list) return;
const i = list.findIndex(function (entry) { return entry.face === face; });
if (i >= 0) list.splice(i, 1);
}

let fontSetReady = null;
function fontSetChanged() {
if (!fontSetReady) return;
for (const face of documentFontFaces) if (face.status === 'loading') return;
const resolve = fontSetReady.resolve;
fontSetReady = null;
resolve(fontFaceSet);
}


function pageFacesOfFont(text) {
const font = parseCssFont(text);
if (!font) throw fontError("Could not resolve '" + text + "' as a font.", 'SyntaxError');
const faces = [];
for (const family of font.families) {
for (const face of documentFontFaces) if (face.family.toLowerCase() === family.name.toLowerCase()) faces.push(face);
}
return faces;
}

const fontFaceSet = Object.create(EventTarget.prototype, {
add: { value: function (face) {
if (!(face instanceof FontFace)) throw new TypeError("Failed to execute 'add' on 'FontFaceSet': parameter 1 is not of type 'FontFace'.");
documentFontFaces.add(face);
registerPageFontFace(face);
return this;
} },
delete: { value: function (face) {
unregisterPageFontFace(face);
return documentFontFaces.delete(face);
} },
clear: { value: function () {
for (const face of documentFontFaces) unregisterPageFontFace(face);
documentFontFaces.clear();
} },
has: { value: function (face) { return documentFontFaces.has(face); } },
forEach: { value: function (callback, thisArg) { for (const face of Array.from(documentFontFaces)) callback.call(thisArg, face, face, this); } },
values: { value: function () { return documentFontFaces.values(); } },
keys: { value: function () { return documentFontFaces.values(); } },
entries: { value: function () { return Array.from(documentFontFaces, function (f) { return [f, f]; })[Symbol.iterator](); } },
[Symbol.iterator]: { value: function () { return documentFontFaces.values(); } },
size: { get: function () { return documentFontFaces.size; } },
status: { get: function () {
for (const face of documentFontFaces) if (face.status === 'loading') return 'loading';
return 'loaded';
} },
ready: { get: function () {
if (this.status === 'loaded') return Promise.resolve(this);
if (!fontSetReady) {
let resolve;
const promise = new Promise(function (r) { resolve = r; });
fontSetReady = { promise: promise, resolve: resolve };
}
return fontSetReady.promise;
} },
load: { value: function (font) {
let faces;
try { faces = pageFacesOfFont(font); } catch (e) { return Promise.reject(e); }
return Promise.all(faces.map(function (face) { return face.load(); }));
} },
check: { value: function (font) {
return pageFacesOfFont(font).every(function (face) { return face.status === 'loaded'; });
} },
onloading: { value: null, writable: true },
onloadingdone: { value: null, writable: true },
onloadingerror: { value: null, writable: true },
});



function addStyleSheetFontFaces(cssText) {
const re = /@font-face\s*\{([^}]*)\}/gi;
let m;
while ((m = re.exec(String(cssText))) !== null) {
const descriptors = {};
for (const declaration of m[1].split(';')) {
const colon = declaration.indexOf(':');
if (colon < 0) continue;
descriptors[declaration.slice(0, colon).trim().toLowerCase()] = declaration.slice(colon + 1).trim();
}
if (!descriptors['font-family'] || !descriptors.src) continue;
const face = new FontFace(descriptors['font-family'], descriptors.src, {
weight: descriptors['font-weight'], style: descriptors['font-style'], stretch: descriptors['font-stretch'],
});
fontFaceSet.add(face);
face.load();
}
}







const CANVASKIT_CODE = '/Sys/canvas2d/canvaskit.wasm';
const CANVASKIT_LOADER = '/Sys/canvas2d/canvaskit.js';
let canvasKitState = null;

function loadCanvasKit() {
const bytes = typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(CANVASKIT_CODE) : null;
if (!(bytes instanceof ArrayBuffer) || !bytes.byteLength) throw new Error(CANVASKIT_CODE + ' could not be read');
const loader = loadTextAsset(CANVASKIT_LOADER);
if (!loader) throw new Error(CANVASKIT_LOADER + ' could not be read');
const module = new WebAssembly.Module(bytes);

Object.defineProperty(global, '__vornixCanvasKitInit', { value: undefined, writable: true, configurable: true, enumerable: false });
let factory;
try {
rawUtils.execScript(loader, CANVASKIT_LOADER);
factory = global.__vornixCanvasKitInit;
} finally {
delete global.__vornixCanvasKitInit;
}
if (typeof factory !== 'function') throw new Error(CANVASKIT_LOADER + ' did not run');

const kit = { instantiateSync: function (imports) { return new WebAssembly.Instance(module, imports); } };
const started = factory(kit);
if (started && typeof started.catch === 'function') {
started.catch(function (e) { warnOnce('the rasteriser failed to start: ' + (e && e.message ? e.message : String(e))); });
}
if (typeof kit.MakeRasterDirectSurface !== 'function') throw new Error('the rasteriser did not start');
return kit;
}


function canvasKit() {
if (!canvasKitState) {
canvasKitState = { kit: null };
try {
canvasKitState.kit = loadCanvasKit();
} catch (e) {
warnOnce('the 2D canvas is not available: ' + (e && e.message ? e.message : String(e)));
}
}
return canvasKitState.kit;
}






function decodeEncodedImage(bytes) {
const CK = canvasKit();
if (!CK || typeof CK.MakeImageFromEncoded !== 'function') return null;
const image = CK.MakeImageFromEncoded(bytes);
if (!image) return null;
try {
const width = image.width(), height = image.height();
const pixels = image.readPixels(0, 0, { width: width, height: height, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB });
return pixels ? { rgba: new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength), width: width, height: height } : null;
} finally {
image.delete();
}
}



let textShaping = null;
function shapingCollection(CK) {
if (!textShaping) {
const provider = CK.TypefaceFontProvider.Make();
const collection = CK.FontCollection.Make();
collection.setDefaultFontManager(provider);
textShaping = { provider: provider, collection: collection, builders: new Map() };
}
return textShaping;
}



function faceTypeface(CK, record) {
if (!record.bytes) return null;
if (!record.typeface) {
record.typeface = CK.Typeface.MakeTypefaceFromData(record.bytes);
if (!record.typeface) {
warnOnce('a font could not be read as TrueType/OpenType; text in it does not draw');
record.bytes = null;
return null;
}
shapingCollection(CK).provider.registerFont(record.bytes, record.id);
}
return record.typeface;
}




const PARAGRAPH_BUILDERS_KEPT = 16;
function paragraphBuilder(CK, record, size) {
const builders = shapingCollection(CK).builders;
const key = record.id + '/' + size;
let builder = builders.get(key);
if (builder) {
builders.delete(key);
} else {
const style = new CK.ParagraphStyle({
textStyle: { fontFamilies: [record.id], fontSize: size },
maxLines: 1,
textHeightBehavior: CK.TextHeightBehavior.All,
});
builder = CK.ParagraphBuilder.MakeFromFontCollection(style, shapingCollection(CK).collection);
if (builders.size >= PARAGRAPH_BUILDERS_KEPT) {
const oldest = builders.keys().next().value;
builders.get(oldest).delete();
builders.delete(oldest);
}
}
builders.set(key, builder);
return builder;
}




function shapeText(CK, record, size, text) {
const builder = paragraphBuilder(CK, record, size);
builder.reset();


builder.addText(text + '\u2060');
const paragraph = builder.build();
paragraph.layout(1e9);
const lines = paragraph.getShapedLines();
const glyphs = [];
const positions = [];
let width = 0;
for (const line of lines) {
for (const run of line.runs) {
const n = run.glyphs.length;
const baseline = run.positions[1];
for (let i = 0; i < n; i++) {
glyphs.push(run.glyphs[i]);
positions.push(run.positions[2 * i], run.positions[2 * i + 1] - baseline);
}
width = Math.max(width, run.positions[2 * n]);
}
}
paragraph.delete();
glyphs.pop();
positions.length = glyphs.length * 2;
return { glyphs: Uint16Array.from(glyphs), positions: Float32Array.from(positions), width: width };
}







const TWO_PI = 2 * Math.PI;

function finiteNumbers() {
for (let i = 0; i < arguments.length; i++) if (!isFinite(arguments[i])) return false;
return true;
}

function indexSizeError(method, interfaceName, text) {
return fontError("Failed to execute '" + method + "' on '" + interfaceName + "': " + text, 'IndexSizeError');
}


class PathState {
constructor(CK) {
this.CK = CK;
this.builder = new CK.PathBuilder();
this.hasCurrentPoint = false;
this.lastX = 0;
this.lastY = 0;
this.startX = 0;
this.startY = 0;
}
clear() {
this.builder.reset();
this.hasCurrentPoint = false;
}
moveTo(x, y) {
this.builder.moveTo(x, y);
this.hasCurrentPoint = true;
this.lastX = this.startX = x;
this.lastY = this.startY = y;
}
lineTo(x, y) {
this.builder.lineTo(x, y);
this.lastX = x;
this.lastY = y;
}
ensureSubpath(x, y) {
if (!this.hasCurrentPoint) this.moveTo(x, y);
}
close() {
if (!this.hasCurrentPoint) return;
this.builder.close();
this.lastX = this.startX;
this.lastY = this.startY;
}

transform(m) {
if (!this.hasCurrentPoint) return;
this.builder.transform([m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
const x = this.lastX, y = this.lastY;
this.lastX = m[0] * x + m[2] * y + m[4];
this.lastY = m[1] * x + m[3] * y + m[5];
const sx = this.startX, sy = this.startY;
this.startX = m[0] * sx + m[2] * sy + m[4];
this.startY = m[1] * sx + m[3] * sy + m[5];
}

snapshot(fillRule) {
const path = this.builder.snapshot();
path.setFillType(fillRule === 'evenodd' ? this.CK.FillType.EvenOdd : this.CK.FillType.Winding);
return path;
}


ellipseArc(x, y, rx, ry, start, end, anticlockwise) {
let newStart = start % TWO_PI;
if (newStart < 0) newStart += TWO_PI;
end += newStart - start;
start = newStart;
if (!anticlockwise && end - start >= TWO_PI) end = start + TWO_PI;
else if (anticlockwise && start - end >= TWO_PI) end = start - TWO_PI;
else if (!anticlockwise && start > end) end = start + (TWO_PI - (start - end) % TWO_PI);
else if (anticlockwise && start < end) end = start - (TWO_PI - (end - start) % TWO_PI);
const startX = x + rx * Math.cos(start), startY = y + ry * Math.sin(start);
if (!rx || !ry || start === end) {
this.ensureSubpath(startX, startY);
this.lineTo(startX, startY);
return;
}
const oval = this.CK.LTRBRect(x - rx, y - ry, x + rx, y + ry);
const startDegrees = start * 180 / Math.PI;
const sweepDegrees = (end - start) * 180 / Math.PI;
if (!this.hasCurrentPoint) this.moveTo(startX, startY);
if (Math.abs(Math.abs(sweepDegrees) - 360) < 1e-4) {
const half = sweepDegrees > 0 ? 180 : -180;
this.builder.arcToOval(oval, startDegrees, half, false);
this.builder.arcToOval(oval, startDegrees + half, half, false);
} else {
this.builder.arcToOval(oval, startDegrees, sweepDegrees, false);
}
this.lastX = x + rx * Math.cos(end);
this.lastY = y + ry * Math.sin(end);
}
}


function definePathMethods(proto, interfaceName, pathOf) {
const methods = {
closePath: function () { pathOf(this).close(); },
moveTo: function (x, y) {
x = +x; y = +y;
if (!finiteNumbers(x, y)) return;
pathOf(this).moveTo(x, y);
},
lineTo: function (x, y) {
x = +x; y = +y;
if (!finiteNumbers(x, y)) return;
const path = pathOf(this);
path.ensureSubpath(x, y);
path.lineTo(x, y);
},
quadraticCurveTo: function (cpx, cpy, x, y) {
cpx = +cpx; cpy = +cpy; x = +x; y = +y;
if (!finiteNumbers(cpx, cpy, x, y)) return;
const path = pathOf(this);
path.ensureSubpath(cpx, cpy);
path.builder.quadTo(cpx, cpy, x, y);
path.lastX = x; path.lastY = y;
},
bezierCurveTo: function (cp1x, cp1y, cp2x, cp2y, x, y) {
cp1x = +cp1x; cp1y = +cp1y; cp2x = +cp2x; cp2y = +cp2y; x = +x; y = +y;
if (!finiteNumbers(cp1x, cp1y, cp2x, cp2y, x, y)) return;
const path = pathOf(this);
path.ensureSubpath(cp1x, cp1y);
path.builder.cubicTo(cp1x, cp1y, cp2x, cp2y, x, y);
path.lastX = x; path.lastY = y;
},
arcTo: function (x1, y1, x2, y2, radius) {
x1 = +x1; y1 = +y1; x2 = +x2; y2 = +y2; radius = +radius;
if (!finiteNumbers(x1, y1, x2, y2, radius)) return;
if (radius < 0) throw indexSizeError('arcTo', interfaceName, 'The radius provided (' + radius + ') is negative.');
const path = pathOf(this);
path.ensureSubpath(x1, y1);
const x0 = path.lastX, y0 = path.lastY;
const collinear = Math.abs((x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1)) < 1e-12;
if ((x0 === x1 && y0 === y1) || (x1 === x2 && y1 === y2) || radius === 0 || collinear) {
path.lineTo(x1, y1);
return;
}
path.builder.arcToTangent(x1, y1, x2, y2, radius);

const ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
const la = Math.hypot(ax, ay), lb = Math.hypot(bx, by);
const cos = (ax * bx + ay * by) / (la * lb);
const distance = radius / Math.tan(Math.acos(Math.max(-1, Math.min(1, cos))) / 2);
path.lastX = x1 + bx / lb * distance;
path.lastY = y1 + by / lb * distance;
},
arc: function (x, y, radius, startAngle, endAngle, anticlockwise) {
x = +x; y = +y; radius = +radius; startAngle = +startAngle; endAngle = +endAngle;
if (!finiteNumbers(x, y, radius, startAngle, endAngle)) return;
if (radius < 0) throw indexSizeError('arc', interfaceName, 'The radius provided (' + radius + ') is negative.');
pathOf(this).ellipseArc(x, y, radius, radius, startAngle, endAngle, !!anticlockwise);
},
ellipse: function (x, y, radiusX, radiusY, rotation, startAngle, endAngle, anticlockwise) {
x = +x; y = +y; radiusX = +radiusX; radiusY = +radiusY; rotation = +rotation; startAngle = +startAngle; endAngle = +endAngle;
if (!finiteNumbers(x, y, radiusX, radiusY, rotation, startAngle, endAngle)) return;
if (radiusX < 0) throw indexSizeError('ellipse', interfaceName, 'The major-axis radius provided (' + radiusX + ') is negative.');
if (radiusY < 0) throw indexSizeError('ellipse', interfaceName, 'The minor-axis radius provided (' + radiusY + ') is negative.');
const path = pathOf(this);
if (!rotation) {
path.ellipseArc(x, y, radiusX, radiusY, startAngle, endAngle, !!anticlockwise);
return;
}
const cos = Math.cos(rotation), sin = Math.sin(rotation);

path.transform([cos, -sin, sin, cos, -(cos * x + sin * y), -(-sin * x + cos * y)]);
path.ellipseArc(0, 0, radiusX, radiusY, startAngle, endAngle, !!anticlockwise);
path.transform([cos, sin, -sin, cos, x, y]);
},
rect: function (x, y, w, h) {
x = +x; y = +y; w = +w; h = +h;
if (!finiteNumbers(x, y, w, h)) return;
const path = pathOf(this);
path.moveTo(x, y);
path.lineTo(x + w, y);
path.lineTo(x + w, y + h);
path.lineTo(x, y + h);
path.close();
},
roundRect: function (x, y, w, h, radii) {
x = +x; y = +y; w = +w; h = +h;
if (!finiteNumbers(x, y, w, h)) return;
const corners = roundRectRadii(interfaceName, radii === undefined ? 0 : radii);
if (!corners) return;
pathOf(this).roundRect(x, y, w, h, corners);
},
};
for (const name of Object.keys(methods)) {
Object.defineProperty(proto, name, { value: methods[name], writable: true, configurable: true, enumerable: true });
}
}



function roundRectRadii(interfaceName, radii) {
const list = (radii !== null && typeof radii === 'object' && typeof radii[Symbol.iterator] === 'function') ? Array.from(radii) : [radii];
if (list.length < 1 || list.length > 4) {
throw new RangeError("Failed to execute 'roundRect' on '" + interfaceName + "': " + list.length + ' radii provided. Between one and four radii are necessary.');
}
const pairs = [];
for (const r of list) {
let rx, ry;
if (r !== null && typeof r === 'object') { rx = +(r.x === undefined ? 0 : r.x); ry = +(r.y === undefined ? 0 : r.y); } else { rx = ry = +r; }
if (!finiteNumbers(rx, ry)) return null;
if (rx < 0 || ry < 0) throw new RangeError("Failed to execute 'roundRect' on '" + interfaceName + "': Radius value " + (rx < 0 ? rx : ry) + ' is negative.');
pairs.push([rx, ry]);
}
switch (pairs.length) {
case 1: return [pairs[0], pairs[0], pairs[0], pairs[0]];
case 2: return [pairs[0], pairs[1], pairs[0], pairs[1]];
case 3: return [pairs[0], pairs[1], pairs[2], pairs[1]];
default: return pairs;
}
}

PathState.prototype.roundRect = function (x, y, w, h, corners) {
let [tl, tr, br, bl] = corners.map(function (c) { return c.slice(); });
let clockwise = true;
if (w < 0) { x += w; w = -w; [tl, tr] = [tr, tl]; [bl, br] = [br, bl]; clockwise = !clockwise; }
if (h < 0) { y += h; h = -h; [tl, bl] = [bl, tl]; [tr, br] = [br, tr]; clockwise = !clockwise; }

const scale = Math.min(1, w / (tl[0] + tr[0]) || 1, w / (bl[0] + br[0]) || 1, h / (tl[1] + bl[1]) || 1, h / (tr[1] + br[1]) || 1);
for (const c of [tl, tr, br, bl]) { c[0] *= scale; c[1] *= scale; }
const rrect = Float32Array.of(x, y, x + w, y + h, tl[0], tl[1], tr[0], tr[1], br[0], br[1], bl[0], bl[1]);
this.builder.addRRect(rrect, !clockwise);
this.hasCurrentPoint = true;
this.builder.moveTo(x, y);
this.lastX = this.startX = x;
this.lastY = this.startY = y;
};

class Path2D {
constructor(source) {
const CK = canvasKit();
if (!CK) throw new TypeError("Failed to construct 'Path2D': the 2D canvas is not available");
Object.defineProperty(this, '_path', { value: new PathState(CK) });
if (source instanceof Path2D) {
this._path.builder.addPath(source._path.snapshot('nonzero'));
this._path.hasCurrentPoint = source._path.hasCurrentPoint;
this._path.lastX = source._path.lastX; this._path.lastY = source._path.lastY;
this._path.startX = source._path.startX; this._path.startY = source._path.startY;
} else if (source !== undefined) {
const parsed = CK.Path.MakeFromSVGString(String(source));
if (parsed) {
this._path.builder.addPath(parsed);
this._path.hasCurrentPoint = !parsed.isEmpty();
parsed.delete();
}
}
}
addPath(path, transform) {
if (!(path instanceof Path2D)) throw new TypeError("Failed to execute 'addPath' on 'Path2D': parameter 1 is not of type 'Path2D'.");
const m = transform ? matrixOfInit(transform) : [1, 0, 0, 1, 0, 0];
if (!finiteNumbers.apply(null, m)) return;
const snapshot = path._path.snapshot('nonzero');
this._path.builder.addPath(snapshot, [m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
snapshot.delete();
if (path._path.hasCurrentPoint) {
this._path.hasCurrentPoint = true;
this._path.lastX = m[0] * path._path.lastX + m[2] * path._path.lastY + m[4];
this._path.lastY = m[1] * path._path.lastX + m[3] * path._path.lastY + m[5];
}
}
}
definePathMethods(Path2D.prototype, 'Path2D', function (p) { return p._path; });


function matrixOfInit(init) {
function pick(a, b, fallback) {
if (init[a] !== undefined) return +init[a];
if (init[b] !== undefined) return +init[b];
return fallback;
}
return [pick('a', 'm11', 1), pick('b', 'm12', 0), pick('c', 'm21', 0), pick('d', 'm22', 1), pick('e', 'm41', 0), pick('f', 'm42', 0)];
}





const GRADIENT_TOKEN = {};

class CanvasGradient {
constructor(token, kind, geometry) {
if (token !== GRADIENT_TOKEN) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_kind', { value: kind });
Object.defineProperty(this, '_geometry', { value: geometry });
Object.defineProperty(this, '_stops', { value: [] });
Object.defineProperty(this, '_shader', { value: null, writable: true });
}
addColorStop(offset, color) {
offset = +offset;
if (!(offset >= 0 && offset <= 1)) {
throw indexSizeError('addColorStop', 'CanvasGradient', 'The provided value (' + offset + ') is outside the range (0.0, 1.0).');
}
const rgba = parseCssColor(color);
if (!rgba) throw fontError("Failed to execute 'addColorStop' on 'CanvasGradient': The value provided ('" + color + "') could not be parsed as a color.", 'SyntaxError');

let i = this._stops.length;
while (i > 0 && this._stops[i - 1].offset > offset) i--;
this._stops.splice(i, 0, { offset: offset, rgba: rgba });
if (this._shader) { this._shader.delete(); this._shader = null; }
}

_makeShader(CK) {
if (this._shader) return this._shader;
const stops = this._stops;
if (!stops.length) return null;
const colors = new Float32Array(stops.length * 4);
const positions = [];
stops.forEach(function (s, i) {
colors.set([s.rgba[0] / 255, s.rgba[1] / 255, s.rgba[2] / 255, s.rgba[3] / 255], i * 4);
positions.push(s.offset);
});
const g = this._geometry;

const flags = 0;
if (this._kind === 'linear') {
this._shader = CK.Shader.MakeLinearGradient([g[0], g[1]], [g[2], g[3]], colors, positions, CK.TileMode.Clamp, null, flags);
} else if (this._kind === 'radial') {
this._shader = CK.Shader.MakeTwoPointConicalGradient([g[0], g[1]], g[2], [g[3], g[4]], g[5], colors, positions, CK.TileMode.Clamp, null, flags);
} else {

const degrees = g[0] * 180 / Math.PI;
const m = CK.Matrix.multiply(CK.Matrix.translated(g[1], g[2]), CK.Matrix.rotated(g[0]));
this._shader = CK.Shader.MakeSweepGradient(0, 0, colors, positions, CK.TileMode.Clamp, m, flags, 0, 360);
void degrees;
}
return this._shader;
}

_single() { return this._stops.length === 1 ? this._stops[0].rgba : null; }
}

const PATTERN_TOKEN = {};

class CanvasPattern {
constructor(token, image, repetition) {
if (token !== PATTERN_TOKEN) throw new TypeError('Illegal constructor');
Object.defineProperty(this, '_image', { value: image });
Object.defineProperty(this, '_repetition', { value: repetition });
Object.defineProperty(this, '_matrix', { value: [1, 0, 0, 1, 0, 0], writable: true });
}
setTransform(transform) {
const m = transform === undefined ? [1, 0, 0, 1, 0, 0] : matrixOfInit(transform);
if (finiteNumbers.apply(null, m)) this._matrix = m;
}
_makeShader(CK, smoothing) {
const r = this._repetition;
const tx = r === 'repeat' || r === 'repeat-x' ? CK.TileMode.Repeat : CK.TileMode.Decal;
const ty = r === 'repeat' || r === 'repeat-y' ? CK.TileMode.Repeat : CK.TileMode.Decal;
const m = this._matrix;
return this._image.makeShaderOptions(tx, ty, smoothing ? CK.FilterMode.Linear : CK.FilterMode.Nearest, CK.MipmapMode.None,
[m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
}
}

function imageDataError(text) {
return fontError("Failed to construct 'ImageData': " + text, 'IndexSizeError');
}

class ImageData {
constructor(a, b, c, d) {
let data, width, height;
if (a instanceof Uint8ClampedArray) {
data = a;
width = b >>> 0;
if (!width || data.length % 4 || (data.length / 4) % width) {
throw imageDataError('The input data length is not a multiple of (4 * width).');
}
height = c === undefined ? data.length / 4 / width : c >>> 0;
if (height * width * 4 !== data.length) throw imageDataError('The input data length is not equal to (4 * width * height).');
void d;
} else {
if (arguments.length < 2) throw new TypeError("Failed to construct 'ImageData': 2 arguments required, but only " + arguments.length + ' present.');
width = Math.abs(Math.trunc(+a) || 0);
height = Math.abs(Math.trunc(+b) || 0);
if (!width || !height) throw imageDataError('The source ' + (!width ? 'width' : 'height') + ' is zero or not a number.');
data = new Uint8ClampedArray(width * height * 4);
}
Object.defineProperty(this, 'data', { value: data, enumerable: true });
Object.defineProperty(this, 'width', { value: width, enumerable: true });
Object.defineProperty(this, 'height', { value: height, enumerable: true });
Object.defineProperty(this, 'colorSpace', { value: 'srgb', enumerable: true });
}
}














const NEAREST_NUDGE = 1 / 65536;



let columnTables = { column0: new Int32Array(256), column1: new Int32Array(256), weightX: new Int32Array(256) };
function columnScratch(columns) {
if (columnTables.column0.length < columns) {
columnTables = { column0: new Int32Array(columns), column1: new Int32Array(columns), weightX: new Int32Array(columns) };
}
return columnTables;
}


function imageTexels(CK, image) {
if (!image._texels) {
const info = { width: image.width(), height: image.height(), colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
const bytes = image.readPixels(0, 0, info);
const texels = bytes ? new Uint32Array(new Uint8Array(bytes).buffer) : null;
let opaque = !!texels;
for (let i = 0; opaque && i < texels.length; i++) opaque = texels[i] >>> 24 === 255;
Object.defineProperty(image, '_texels', { value: texels, configurable: true });
Object.defineProperty(image, '_opaque', { value: opaque, configurable: true });
}
return image._texels;
}







function blitScaled(target, width, height, texels, texelWidth, sx, sy, sw, sh, dx, dy, dw, dh, a, d, e, f, alpha, smooth, opaque) {
const x0d = a * dx + e, x1d = a * (dx + dw) + e;
const y0d = d * dy + f, y1d = d * (dy + dh) + f;
const left = Math.max(0, Math.floor(Math.min(x0d, x1d) + 0.5)), right = Math.min(width, Math.floor(Math.max(x0d, x1d) + 0.5));
const top = Math.max(0, Math.floor(Math.min(y0d, y1d) + 0.5)), bottom = Math.min(height, Math.floor(Math.max(y0d, y1d) + 0.5));
if (right <= left || bottom <= top) return;

const ku = sw / (dw * a), cu = sx - (e / a + dx) * sw / dw;
const kv = sh / (dh * d), cv = sy - (f / d + dy) * sh / dh;


const lastColumn = texelWidth - 1, lastRow = texels.length / texelWidth - 1;
const columns = right - left;
const alpha256 = Math.round(alpha * 256);

const firstU = ku * (left + 0.5) + cu - (smooth ? 0.5 : NEAREST_NUDGE);
const firstV = kv * (top + 0.5) + cv - (smooth ? 0.5 : NEAREST_NUDGE);
if (opaque && alpha256 === 256 && ku === 1 && kv === 1 && Math.abs(firstU - Math.round(firstU)) < 1e-6 &&
Math.abs(firstV - Math.round(firstV)) < 1e-6) {
const c0 = Math.round(firstU), r0 = Math.round(firstV);
if (c0 >= 0 && c0 + columns <= texelWidth && r0 >= 0 && r0 + bottom - top <= lastRow + 1) {
for (let y = top; y < bottom; y++) {
const from = (r0 + y - top) * texelWidth + c0;
target.set(texels.subarray(from, from + columns), y * width + left);
}
return;
}
}
const scratch = columnScratch(columns);
const column0 = scratch.column0, column1 = scratch.column1, weightX = scratch.weightX;
for (let i = 0; i < columns; i++) {
const u = ku * (left + i + 0.5) + cu;
if (smooth) {
const c = Math.min(Math.max(u - 0.5, 0), lastColumn);
const c0 = Math.floor(c);
column0[i] = c0;
column1[i] = Math.min(c0 + 1, lastColumn);
weightX[i] = Math.round((c - c0) * 256);
} else {
column0[i] = column1[i] = Math.min(Math.max(Math.floor(u - NEAREST_NUDGE), 0), lastColumn);
}
}
for (let y = top; y < bottom; y++) {
const v = kv * (y + 0.5) + cv;
let row0, row1, wy;
if (smooth) {
const r = Math.min(Math.max(v - 0.5, 0), lastRow);
const r0 = Math.floor(r);
row0 = r0 * texelWidth;
row1 = Math.min(r0 + 1, lastRow) * texelWidth;
wy = Math.round((r - r0) * 256);
} else {
row0 = row1 = Math.min(Math.max(Math.floor(v - NEAREST_NUDGE), 0), lastRow) * texelWidth;
wy = 0;
}
const iwy = 256 - wy;
let o = y * width + left;
for (let i = 0; i < columns; i++, o++) {
let rb, ag;
if (smooth) {
const wx = weightX[i], iwx = 256 - wx;
const p00 = texels[row0 + column0[i]], p01 = texels[row0 + column1[i]];
const p10 = texels[row1 + column0[i]], p11 = texels[row1 + column1[i]];
const rbTop = (((Math.imul(p00 & 0xff00ff, iwx) + Math.imul(p01 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const agTop = (((Math.imul((p00 >>> 8) & 0xff00ff, iwx) + Math.imul((p01 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const rbBottom = (((Math.imul(p10 & 0xff00ff, iwx) + Math.imul(p11 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const agBottom = (((Math.imul((p10 >>> 8) & 0xff00ff, iwx) + Math.imul((p11 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
rb = (((Math.imul(rbTop, iwy) + Math.imul(rbBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
ag = (((Math.imul(agTop, iwy) + Math.imul(agBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
} else {
const p = texels[row0 + column0[i]];
rb = p & 0xff00ff;
ag = (p >>> 8) & 0xff00ff;
}
if (alpha256 !== 256) {
rb = (((Math.imul(rb, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
ag = (((Math.imul(ag, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
}
const sa = ag >>> 16;
if (sa === 0) continue;
if (sa === 255) { target[o] = rb | (ag << 8); continue; }
const keep = 256 - sa - (sa >> 7);
const q = target[o];
const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
target[o] = (rb + drb) | ((ag + dag) << 8);
}
}
}



function blendWord(target, o, rb, ag, alpha256) {
if (alpha256 !== 256) {
rb = (((Math.imul(rb, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
ag = (((Math.imul(ag, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
}
const sa = ag >>> 16;
if (sa === 0) return;
if (sa === 255) { target[o] = rb | (ag << 8); return; }
const keep = 256 - sa - (sa >> 7);
const q = target[o];
const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
target[o] = (rb + drb) | ((ag + dag) << 8);
}




function edgeCoverage(distance, nx, ny) {
let a = Math.abs(nx), b = Math.abs(ny);
if (a < b) { const t = a; a = b; b = t; }
const half = (a + b) / 2;
if (distance >= half) return 1;
if (distance <= -half) return 0;
const straight = (a - b) / 2;
if (distance >= -straight && distance <= straight) return 0.5 + distance / a;
const corner = half - Math.abs(distance);
const cut = corner * corner / (2 * a * b);
return distance > 0 ? 1 - cut : cut;
}








function blitAffine(target, width, height, texels, texelWidth, sx, sy, sw, sh, dx, dy, dw, dh, m, alpha, smooth) {
const corners = [[dx, dy], [dx + dw, dy], [dx + dw, dy + dh], [dx, dy + dh]].map(function (p) {
return [m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5]];
});
let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
for (const p of corners) { left = Math.min(left, p[0]); right = Math.max(right, p[0]); top = Math.min(top, p[1]); bottom = Math.max(bottom, p[1]); }
left = Math.max(0, Math.floor(left)); top = Math.max(0, Math.floor(top));
right = Math.min(width, Math.ceil(right)); bottom = Math.min(height, Math.ceil(bottom));
if (right <= left || bottom <= top) return;

const area = (corners[1][0] - corners[0][0]) * (corners[3][1] - corners[0][1]) - (corners[1][1] - corners[0][1]) * (corners[3][0] - corners[0][0]);
const orientation = area > 0 ? 1 : -1;
const edges = [];
for (let k = 0; k < 4; k++) {
const p = corners[k], q = corners[(k + 1) % 4];
const ex = q[0] - p[0], ey = q[1] - p[1];
const length = Math.hypot(ex, ey);
const nx = -ey / length * orientation, ny = ex / length * orientation;
edges.push([nx, ny, -(nx * p[0] + ny * p[1])]);
}

const det = m[0] * m[3] - m[1] * m[2];
const ia = m[3] / det, ib = -m[1] / det, ic = -m[2] / det, id = m[0] / det;
const ie = (m[2] * m[5] - m[3] * m[4]) / det, iff = (m[1] * m[4] - m[0] * m[5]) / det;
const kx = sw / dw, ky = sh / dh;
const uX = ia * kx, uY = ic * kx, u0 = (ie - dx) * kx + sx;
const vX = ib * ky, vY = id * ky, v0 = (iff - dy) * ky + sy;
const lastColumn = texelWidth - 1, lastRow = texels.length / texelWidth - 1;
const e0 = edges[0], e1 = edges[1], e2 = edges[2], e3 = edges[3];
for (let y = top; y < bottom; y++) {
const cy = y + 0.5;
let o = y * width + left;
for (let x = left; x < right; x++, o++) {
const cx = x + 0.5;
const d0 = e0[0] * cx + e0[1] * cy + e0[2], d1 = e1[0] * cx + e1[1] * cy + e1[2];
const d2 = e2[0] * cx + e2[1] * cy + e2[2], d3 = e3[0] * cx + e3[1] * cy + e3[2];
if (d0 <= -1 || d1 <= -1 || d2 <= -1 || d3 <= -1) continue;
let coverage = 1;
if (d0 < 1) coverage *= edgeCoverage(d0, e0[0], e0[1]);
if (d1 < 1) coverage *= edgeCoverage(d1, e1[0], e1[1]);
if (d2 < 1) coverage *= edgeCoverage(d2, e2[0], e2[1]);
if (d3 < 1) coverage *= edgeCoverage(d3, e3[0], e3[1]);
const scale = Math.round(coverage * alpha * 256);
if (scale <= 0) continue;
const u = uX * cx + uY * cy + u0, v = vX * cx + vY * cy + v0;
let rb, ag;
if (smooth) {
const c = Math.min(Math.max(u - 0.5, 0), lastColumn), r = Math.min(Math.max(v - 0.5, 0), lastRow);
const c0 = Math.floor(c), r0 = Math.floor(r);
const c1 = Math.min(c0 + 1, lastColumn), r1 = Math.min(r0 + 1, lastRow);
const wx = Math.round((c - c0) * 256), wy = Math.round((r - r0) * 256), iwx = 256 - wx, iwy = 256 - wy;
const row0 = r0 * texelWidth, row1 = r1 * texelWidth;
const p00 = texels[row0 + c0], p01 = texels[row0 + c1], p10 = texels[row1 + c0], p11 = texels[row1 + c1];
const rbTop = (((Math.imul(p00 & 0xff00ff, iwx) + Math.imul(p01 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const agTop = (((Math.imul((p00 >>> 8) & 0xff00ff, iwx) + Math.imul((p01 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const rbBottom = (((Math.imul(p10 & 0xff00ff, iwx) + Math.imul(p11 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
const agBottom = (((Math.imul((p10 >>> 8) & 0xff00ff, iwx) + Math.imul((p11 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
rb = (((Math.imul(rbTop, iwy) + Math.imul(rbBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
ag = (((Math.imul(agTop, iwy) + Math.imul(agBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
} else {
const p = texels[Math.min(Math.max(Math.floor(v - NEAREST_NUDGE), 0), lastRow) * texelWidth + Math.min(Math.max(Math.floor(u - NEAREST_NUDGE), 0), lastColumn)];
rb = p & 0xff00ff;
ag = (p >>> 8) & 0xff00ff;
}
if (scale < 256) {
rb = (((Math.imul(rb, scale) + 0x800080) | 0) >>> 8) & 0xff00ff;
ag = (((Math.imul(ag, scale) + 0x800080) | 0) >>> 8) & 0xff00ff;
}
const sa = ag >>> 16;
if (sa === 0) continue;
if (sa === 255) { target[o] = rb | (ag << 8); continue; }
const keep = 256 - sa - (sa >> 7);
const q = target[o];
const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
target[o] = (rb + drb) | ((ag + dag) << 8);
}
}
}




















let gpuState = null;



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

const GPU_2D_CACHE_BYTES = 96 * 1024 * 1024;

function startGPU2D(CK, state) {
if (typeof CK.GetWebGLContext !== 'function' || typeof CK.MakeGrContext !== 'function') throw new Error('the rasteriser has no GPU backend');
const host = new OffscreenCanvas(1, 1);
Object.defineProperty(host, '_drawsFor2D', { value: true });
const handle = CK.GetWebGLContext(host, GPU_2D_ATTRIBUTES);
const gl = host._context;
if (!handle || !isWebGLContext(gl)) throw new Error('no WebGL context for the backend');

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



function activateGPUTarget(state, target) {
if (state.active === target) return;
const previous = state.active;
if (previous && previous.surface) previous.surface.flush();
state.active = target;
}


function flushGPUTarget(state, target) {
activateGPUTarget(state, target);
if (target.surface) target.surface.flush();
}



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


target.surface._resetContext();
return target;
}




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



function releaseGPUTarget(state, target) {
if (!target.surface) return;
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









const CONTEXT_2D_TOKEN = {};

const COMPOSITE_OPERATIONS = {
'source-over': 'SrcOver', 'source-in': 'SrcIn', 'source-out': 'SrcOut', 'source-atop': 'SrcATop',
'destination-over': 'DstOver', 'destination-in': 'DstIn', 'destination-out': 'DstOut', 'destination-atop': 'DstATop',
lighter: 'Plus', copy: 'Src', xor: 'Xor', multiply: 'Multiply', screen: 'Screen', overlay: 'Overlay', darken: 'Darken',
lighten: 'Lighten', 'color-dodge': 'ColorDodge', 'color-burn': 'ColorBurn', 'hard-light': 'HardLight',
'soft-light': 'SoftLight', difference: 'Difference', exclusion: 'Exclusion', hue: 'Hue', saturation: 'Saturation',
color: 'Color', luminosity: 'Luminosity',
};


const FULL_CANVAS_OPERATIONS = new Set(['source-in', 'source-out', 'destination-in', 'destination-atop', 'copy']);
const LINE_CAPS = { butt: 'Butt', round: 'Round', square: 'Square' };
const LINE_JOINS = { miter: 'Miter', round: 'Round', bevel: 'Bevel' };
const TEXT_ALIGNS = ['start', 'end', 'left', 'right', 'center'];
const TEXT_BASELINES = ['top', 'hanging', 'middle', 'alphabetic', 'ideographic', 'bottom'];
const DEFAULT_FONT = '10px sans-serif';

function defaultState2D() {
return {
fill: { rgba: [0, 0, 0, 255] }, stroke: { rgba: [0, 0, 0, 255] },
lineWidth: 1, lineCap: 'butt', lineJoin: 'miter', miterLimit: 10, dash: [], dashOffset: 0,
shadowOffsetX: 0, shadowOffsetY: 0, shadowBlur: 0, shadowColor: [0, 0, 0, 0],
globalAlpha: 1, composite: 'source-over', smoothing: true, smoothingQuality: 'low',
font: parseCssFont(DEFAULT_FONT), textAlign: 'start', textBaseline: 'alphabetic', direction: 'inherit',
letterSpacing: '0px', wordSpacing: '0px', fontKerning: 'auto', fontStretch: 'normal', fontVariantCaps: 'normal',
textRendering: 'auto', lang: 'inherit', filter: 'none', matrix: [1, 0, 0, 1, 0, 0], clipped: false, ownClip: false,
};
}

function copyState2D(s) {
const copy = Object.assign({}, s);
copy.dash = s.dash.slice();
copy.matrix = s.matrix.slice();
return copy;
}

function multiplyMatrix(m, n) {
return [
m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5],
];
}

function invertMatrix(m) {
const det = m[0] * m[3] - m[1] * m[2];
if (!det || !isFinite(det)) return null;
return [m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det, (m[1] * m[4] - m[0] * m[5]) / det];
}

function skMatrix(m) { return [m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]; }

function styleToValue(style) {
if (style.gradient) return style.gradient;
if (style.pattern) return style.pattern;
return serializeCssColor(style.rgba);
}

function contextError(method, text, name) {
return fontError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': " + text, name);
}


let unpremultiplyTable = null;
function unpremultiplyFactors() {
if (!unpremultiplyTable) {
unpremultiplyTable = new Float64Array(256);
for (let a = 1; a < 256; a++) unpremultiplyTable[a] = 255 / a;
}
return unpremultiplyTable;
}




function decodedImage(CK, image) {
if (image.decoded && image.decoded.sequence === image.sequence && image.decoded.pixels === image.pixels) return image.decoded.image;
let decoded = null;
if (image.pixels) {
decoded = CK.MakeImage({ width: image.width, height: image.height, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, image.pixels, image.width * 4);
} else {
const bytes = typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(image.asset) : null;
const encoded = bytes && bytes.byteLength ? CK.MakeImageFromEncoded(bytes) : null;
if (encoded) {

const info = { width: encoded.width(), height: encoded.height(), colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
const pixels = encoded.readPixels(0, 0, info);
encoded.delete();
if (pixels) decoded = CK.MakeImage(info, pixels, info.width * 4);
}
if (!decoded) {
const pixels = imagePixels({ _image: image });
if (pixels) decoded = CK.MakeImage({ width: pixels.width, height: pixels.height, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, pixels.rgba, pixels.width * 4);
}
}
if (!decoded) warnOnce('an image could not be decoded for a 2D canvas; it draws nothing');
if (image.decoded && image.decoded.image) image.decoded.image.delete();
Object.defineProperty(image, 'decoded', { value: { sequence: image.sequence, pixels: image.pixels, image: decoded }, writable: true, configurable: true });
return decoded;
}


function temporaryImage(CK, pixels) {
if (!pixels || !pixels.width || !pixels.height) return null;
const image = CK.MakeImage({ width: pixels.width, height: pixels.height, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB }, pixels.rgba, pixels.width * 4);
return image ? { image: image, width: pixels.width, height: pixels.height, temporary: true } : null;
}




const KEPT_PAINT_SETTINGS = ['setAntiAlias', 'setShader', 'setPathEffect', 'setImageFilter', 'setMaskFilter', 'setBlendMode',
'setDither', 'setColorInt', 'setStyle', 'setStrokeWidth', 'setStrokeCap', 'setStrokeJoin', 'setStrokeMiter'];
function settingsKeepingPaint(CK) {
const paint = new CK.Paint();
const last = new Map();
for (const name of KEPT_PAINT_SETTINGS) {
const plain = paint[name];
Object.defineProperty(paint, name, { value: function (value) {
if (last.has(name) && last.get(name) === value) return;
last.set(name, value);
plain.call(this, value);
} });
}

for (const name of ['setAlphaf', 'setColor', 'setColorComponents']) {
const plain = paint[name];
Object.defineProperty(paint, name, { value: function () {
last.delete('setColorInt');
return plain.apply(this, arguments);
} });
}
return paint;
}


function canvasText(text) {
return String(text).replace(/[\t\n\f\r\v]/g, ' ');
}


const MAX_CANVAS_SIDE = 65535;
const MAX_CANVAS_AREA = 16384 * 16384;

class CanvasRenderingContext2D {
constructor(token, canvas, attributes) {
if (token !== CONTEXT_2D_TOKEN) throw new TypeError('Illegal constructor');
const CK = canvasKit();
Object.defineProperty(this, '_CK', { value: CK });
Object.defineProperty(this, '_canvas', { value: canvas });
Object.defineProperty(this, '_attributes', { value: {
alpha: !(attributes && attributes.alpha === false), colorSpace: 'srgb', desynchronized: false,
willReadFrequently: !!(attributes && attributes.willReadFrequently),
} });
Object.defineProperty(this, '_state', { value: defaultState2D(), writable: true });
Object.defineProperty(this, '_stack', { value: [], writable: true });
Object.defineProperty(this, '_path', { value: new PathState(CK) });
Object.defineProperty(this, '_paint', { value: settingsKeepingPaint(CK) });
Object.defineProperty(this, '_surface', { value: null, writable: true });




Object.defineProperty(this, '_gpu', { value: this._attributes.willReadFrequently ? null : gpu2D(CK), writable: true });
Object.defineProperty(this, '_target', { value: null, writable: true });
Object.defineProperty(this, '_skCanvas', { value: null, writable: true });
Object.defineProperty(this, '_words', { value: null, writable: true });
Object.defineProperty(this, '_pixels', { value: null, writable: true });
Object.defineProperty(this, '_unusable', { value: false, writable: true });
Object.defineProperty(this, '_width', { value: 0, writable: true });
Object.defineProperty(this, '_height', { value: 0, writable: true });
Object.defineProperty(this, '_version', { value: 0, writable: true });
Object.defineProperty(this, '_snapshot', { value: null, writable: true });
Object.defineProperty(this, '_fonts', { value: new Map() });


Object.defineProperty(this, '_remains', { value: { release: release2DRemains, CK: CK, paint: this._paint,
paths: [this._path], fonts: this._fonts, surface: null, pixels: null, snapshot: null, texture: 0, gpu: this._gpu, target: null } });
this._reset();
}
get canvas() { return this._canvas; }
getContextAttributes() { return Object.assign({}, this._attributes); }



_reset() {
const CK = this._CK;
let width = Math.max(1, this._canvas.width >>> 0), height = Math.max(1, this._canvas.height >>> 0);




let unusable = width > MAX_CANVAS_SIDE || height > MAX_CANVAS_SIDE || width * height > MAX_CANVAS_AREA;
if (unusable) width = height = 1;
this._startsInMemory(width, height);
if (this._surface && width === this._width && height === this._height) {
this._canvasOf().restoreToCount(1);
this._canvasOf().clear(CK.TRANSPARENT);
} else {
if (this._gpu) this._newGPUTarget(width, height);
if (!this._gpu) {
try {
this._newRasterSurface(width, height);
} catch (e) {
warnOnce('a 2D canvas of ' + width + 'x' + height + ' has no buffer (' + (e && e.message) + '): it draws nothing');
this._newRasterSurface(1, 1);
width = height = 1;
unusable = true;
}
}
this._width = width;
this._height = height;
this._skCanvas = this._surface.getCanvas();
}
this._unusable = unusable;

this._canvasOf().save();
if (!this._attributes.alpha) this._canvasOf().clear(CK.BLACK);
this._state = defaultState2D();
this._stack = [];
this._path.clear();
this._changed();
}
_newGPUTarget(width, height) {
if (this._target) releaseGPUTarget(this._gpu, this._target);
this._target = this._remains.target = makeGPUTarget(this._gpu, width, height);
this._surface = this._remains.surface = this._target ? this._target.surface : null;
if (!this._target) {
warnOnce('a 2D canvas of ' + width + 'x' + height + ' could not have a GL target; it draws without the GPU');
this._gpu = this._remains.gpu = null;
}
}
_newRasterSurface(width, height) {
const CK = this._CK;
if (this._pixels) { this._surface.delete(); CK.Free(this._pixels); }
this._pixels = CK.Malloc(Uint8Array, width * height * 4);
this._pixels.toTypedArray().fill(0);
this._surface = CK.MakeRasterDirectSurface({ width: width, height: height, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB }, this._pixels, width * 4);
this._remains.surface = this._surface;
this._remains.pixels = this._pixels;
}
_canvasOf() {
if (this._gpu) activateGPUTarget(this._gpu, this._target);
return this._skCanvas;
}
_changed() {
this._version++;
if (this._snapshot) { this._snapshot.delete(); this._snapshot = null; this._remains.snapshot = null; }
}


_premultipliedPixels() {
return new Uint8Array(this._CK.HEAPU8.buffer, this._pixels.byteOffset, this._width * this._height * 4);
}


_pixelWords() {
const buffer = this._CK.HEAPU8.buffer;
let words = this._words;
if (!words || words.buffer !== buffer || words.byteOffset !== this._pixels.byteOffset || words.length !== this._width * this._height) {
words = new Uint32Array(buffer, this._pixels.byteOffset, this._width * this._height);
this._words = words;
}
return words;
}



_compositeTexture() {
if (this._gpu) {
flushGPUTarget(this._gpu, this._target);
return glName(this._target.texture);
}
if (!this._texture) {
Object.defineProperty(this, '_texture', { value: newGLName('texture', GL.TEXTURE_2D) });
this._remains.texture = this._texture;
Object.defineProperty(this, '_shownVersion', { value: -1, writable: true });
rawGL.bindTexture(GL.TEXTURE_2D, this._texture);
for (const [pname, value] of [[GL.TEXTURE_MIN_FILTER, GL.LINEAR], [GL.TEXTURE_MAG_FILTER, GL.LINEAR],
[GL.TEXTURE_WRAP_S, GL.CLAMP_TO_EDGE], [GL.TEXTURE_WRAP_T, GL.CLAMP_TO_EDGE]]) rawGL.texParameteri(GL.TEXTURE_2D, pname, value);
}
if (this._shownVersion !== this._version) {
this._shownVersion = this._version;
rawGL.bindTexture(GL.TEXTURE_2D, this._texture);
rawGL._texImage2D(GL.TEXTURE_2D, 0, GL.RGBA, this._width, this._height, 0, GL.RGBA, GL.UNSIGNED_BYTE, this._premultipliedPixels());
}
return this._texture;
}
_canvasResized() { this._reset(); }


_clearBitmap() {
this._changed();
if (this._gpu) clearGPUTarget(this._gpu, this._target);
else this._premultipliedPixels().fill(0);
}

get _rowsTopFirst() { return !this._gpu; }

_image() {
if (!this._snapshot) this._snapshot = this._remains.snapshot = this._snapshotNow();
return this._snapshot;
}


_snapshotNow() {
if (!this._gpu) return this._surface.makeImageSnapshot();
activateGPUTarget(this._gpu, this._target);
const image = this._surface.makeImageSnapshot();
this._surface.flush();
return image;
}

_readStraight(x, y, width, height) {
const out = new Uint8ClampedArray(width * height * 4);
if (this._unusable) return out;
const left = Math.max(0, x), top = Math.max(0, y);
const right = Math.min(this._width, x + width), bottom = Math.min(this._height, y + height);
if (right <= left || bottom <= top) return out;


let words, stride, originX, originY;
if (this._gpu) {
const CK = this._CK;
flushGPUTarget(this._gpu, this._target);
const bytes = this._skCanvas.readPixels(left, top, { width: right - left, height: bottom - top, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB });
if (!bytes) return out;
words = new Uint32Array(bytes.buffer, bytes.byteOffset, (right - left) * (bottom - top));
stride = right - left; originX = left; originY = top;
} else {
words = this._pixelWords();
stride = this._width; originX = 0; originY = 0;
}
const outWords = new Uint32Array(out.buffer);
const factors = unpremultiplyFactors();
for (let r = top; r < bottom; r++) {
let o = (r - y) * width + (left - x);
const row = (r - originY) * stride - originX;
for (let i = row + left, end = row + right; i < end; i++, o++) {
const p = words[i];
const a = p >>> 24;
if (a === 255) { outWords[o] = p; continue; }
if (a === 0) continue;

const k = factors[a];
out[o * 4] = (p & 255) * k;
out[o * 4 + 1] = (p >>> 8 & 255) * k;
out[o * 4 + 2] = (p >>> 16 & 255) * k;
out[o * 4 + 3] = a;
}
}
return out;
}





save() {
const copy = copyState2D(this._state);
copy.ownClip = false;
this._stack.push(this._state);
this._state = copy;
}
restore() {
if (!this._stack.length) return;
const before = this._state.matrix;
if (this._state.ownClip) this._canvasOf().restore();
this._state = this._stack.pop();
this._pathFollowsMatrix(before);
}
reset() {
this._canvasOf().restoreToCount(1);
this._reset();
}
isContextLost() { return false; }

drawFocusIfNeeded() {}



_setMatrix(m) {
const before = this._state.matrix;
this._state.matrix = m;
this._pathFollowsMatrix(before);
}
_pathFollowsMatrix(before) {
const after = this._state.matrix;
if (!this._path.hasCurrentPoint || before.every(function (v, i) { return v === after[i]; })) return;
const inverse = invertMatrix(after);
if (inverse) this._path.transform(multiplyMatrix(inverse, before));
}
scale(x, y) {
x = +x; y = +y;
if (finiteNumbers(x, y)) this._setMatrix(multiplyMatrix(this._state.matrix, [x, 0, 0, y, 0, 0]));
}
rotate(angle) {
angle = +angle;
if (!isFinite(angle)) return;
const c = Math.cos(angle), s = Math.sin(angle);
this._setMatrix(multiplyMatrix(this._state.matrix, [c, s, -s, c, 0, 0]));
}
translate(x, y) {
x = +x; y = +y;
if (finiteNumbers(x, y)) this._setMatrix(multiplyMatrix(this._state.matrix, [1, 0, 0, 1, x, y]));
}
transform(a, b, c, d, e, f) {
const m = [+a, +b, +c, +d, +e, +f];
if (finiteNumbers.apply(null, m)) this._setMatrix(multiplyMatrix(this._state.matrix, m));
}
setTransform(a, b, c, d, e, f) {
let m;
if (arguments.length === 0) m = [1, 0, 0, 1, 0, 0];
else if (arguments.length === 1 && a !== null && typeof a === 'object') m = matrixOfInit(a);
else m = [+a, +b, +c, +d, +e, +f];
if (finiteNumbers.apply(null, m)) this._setMatrix(m);
}
resetTransform() { this._setMatrix([1, 0, 0, 1, 0, 0]); }
getTransform() {
const m = this._state.matrix;
const init = { a: m[0], b: m[1], c: m[2], d: m[3], e: m[4], f: m[5] };
return typeof global.DOMMatrix === 'function' ? new global.DOMMatrix([m[0], m[1], m[2], m[3], m[4], m[5]]) :
Object.assign(init, { m11: m[0], m12: m[1], m21: m[2], m22: m[3], m41: m[4], m42: m[5], is2D: true,
isIdentity: m[0] === 1 && m[1] === 0 && m[2] === 0 && m[3] === 1 && m[4] === 0 && m[5] === 0 });
}



get globalAlpha() { return this._state.globalAlpha; }
set globalAlpha(v) { v = +v; if (v >= 0 && v <= 1) this._state.globalAlpha = v; }
get globalCompositeOperation() { return this._state.composite; }
set globalCompositeOperation(v) { v = String(v); if (v in COMPOSITE_OPERATIONS) this._state.composite = v; }
get imageSmoothingEnabled() { return this._state.smoothing; }
set imageSmoothingEnabled(v) { this._state.smoothing = !!v; }
get imageSmoothingQuality() { return this._state.smoothingQuality; }
set imageSmoothingQuality(v) { v = String(v); if (v === 'low' || v === 'medium' || v === 'high') this._state.smoothingQuality = v; }
get fillStyle() { return styleToValue(this._state.fill); }
set fillStyle(v) { const s = this._styleOf(v); if (s) this._state.fill = s; }
get strokeStyle() { return styleToValue(this._state.stroke); }
set strokeStyle(v) { const s = this._styleOf(v); if (s) this._state.stroke = s; }
_styleOf(v) {
if (v instanceof CanvasGradient) return { gradient: v };
if (v instanceof CanvasPattern) return { pattern: v };
const rgba = parseCssColor(v);
return rgba ? { rgba: rgba } : null;
}
get shadowOffsetX() { return this._state.shadowOffsetX; }
set shadowOffsetX(v) { v = +v; if (isFinite(v)) this._state.shadowOffsetX = v; }
get shadowOffsetY() { return this._state.shadowOffsetY; }
set shadowOffsetY(v) { v = +v; if (isFinite(v)) this._state.shadowOffsetY = v; }
get shadowBlur() { return this._state.shadowBlur; }
set shadowBlur(v) { v = +v; if (v >= 0 && isFinite(v)) this._state.shadowBlur = v; }
get shadowColor() { return serializeCssColor(this._state.shadowColor); }
set shadowColor(v) { const rgba = parseCssColor(v); if (rgba) this._state.shadowColor = rgba; }
get filter() { return this._state.filter; }
set filter(v) {
v = String(v);
if (v !== 'none') warnOnce('CanvasRenderingContext2D.filter is not supported; it stays "none"');
}



get lineWidth() { return this._state.lineWidth; }
set lineWidth(v) { v = +v; if (v > 0 && isFinite(v)) this._state.lineWidth = v; }
get lineCap() { return this._state.lineCap; }
set lineCap(v) { v = String(v); if (v in LINE_CAPS) this._state.lineCap = v; }
get lineJoin() { return this._state.lineJoin; }
set lineJoin(v) { v = String(v); if (v in LINE_JOINS) this._state.lineJoin = v; }
get miterLimit() { return this._state.miterLimit; }
set miterLimit(v) { v = +v; if (v > 0 && isFinite(v)) this._state.miterLimit = v; }
get lineDashOffset() { return this._state.dashOffset; }
set lineDashOffset(v) { v = +v; if (isFinite(v)) this._state.dashOffset = v; }
setLineDash(segments) {
if (segments === null || typeof segments !== 'object' || typeof segments[Symbol.iterator] !== 'function') {
throw new TypeError("Failed to execute 'setLineDash' on 'CanvasRenderingContext2D': The provided value cannot be converted to a sequence.");
}
const list = Array.from(segments, Number);
if (list.some(function (n) { return !(n >= 0) || !isFinite(n); })) return;
this._state.dash = list.length % 2 ? list.concat(list) : list;
}
getLineDash() { return this._state.dash.slice(); }



get font() { return this._state.font.text; }
set font(v) { const f = parseCssFont(v); if (f) this._state.font = f; }
get textAlign() { return this._state.textAlign; }
set textAlign(v) { v = String(v); if (TEXT_ALIGNS.indexOf(v) >= 0) this._state.textAlign = v; }
get textBaseline() { return this._state.textBaseline; }
set textBaseline(v) { v = String(v); if (TEXT_BASELINES.indexOf(v) >= 0) this._state.textBaseline = v; }
get direction() { return this._state.direction; }
set direction(v) { v = String(v); if (v === 'ltr' || v === 'rtl' || v === 'inherit') this._state.direction = v; }
get letterSpacing() { return this._state.letterSpacing; }
set letterSpacing(v) { if (/^\s*-?(\d+\.?\d*|\.\d+)px\s*$/.test(String(v))) this._state.letterSpacing = String(v).trim(); }
get wordSpacing() { return this._state.wordSpacing; }
set wordSpacing(v) { if (/^\s*-?(\d+\.?\d*|\.\d+)px\s*$/.test(String(v))) this._state.wordSpacing = String(v).trim(); }
get fontKerning() { return this._state.fontKerning; }
set fontKerning(v) { v = String(v); if (v === 'auto' || v === 'normal' || v === 'none') this._state.fontKerning = v; }
get fontStretch() { return this._state.fontStretch; }
set fontStretch(v) { v = String(v); if (v === 'normal' || FONT_STRETCH_KEYWORDS.indexOf(v) >= 0) this._state.fontStretch = v; }
get fontVariantCaps() { return this._state.fontVariantCaps; }
set fontVariantCaps(v) { this._state.fontVariantCaps = String(v); }
get textRendering() { return this._state.textRendering; }
set textRendering(v) { this._state.textRendering = String(v); }
get lang() { return this._state.lang; }
set lang(v) { this._state.lang = String(v); }



createLinearGradient(x0, y0, x1, y1) {
const g = [+x0, +y0, +x1, +y1];
if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createLinearGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
return new CanvasGradient(GRADIENT_TOKEN, 'linear', g);
}
createRadialGradient(x0, y0, r0, x1, y1, r1) {
const g = [+x0, +y0, +r0, +x1, +y1, +r1];
if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createRadialGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
if (g[2] < 0 || g[5] < 0) throw contextError('createRadialGradient', 'The ' + (g[2] < 0 ? 'r0' : 'r1') + ' provided is less than 0.', 'IndexSizeError');
return new CanvasGradient(GRADIENT_TOKEN, 'radial', g);
}
createConicGradient(startAngle, x, y) {
const g = [+startAngle, +x, +y];
if (!finiteNumbers.apply(null, g)) throw new TypeError("Failed to execute 'createConicGradient' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
return new CanvasGradient(GRADIENT_TOKEN, 'conic', g);
}
createPattern(image, repetition) {
const source = this._sourceImage('createPattern', image);
if (!source) return null;
const r = repetition === null || repetition === undefined || repetition === '' ? 'repeat' : String(repetition);
if (['repeat', 'repeat-x', 'repeat-y', 'no-repeat'].indexOf(r) < 0) {
throw contextError('createPattern', "The provided type ('" + r + "') is not one of 'repeat', 'no-repeat', 'repeat-x', or 'repeat-y'.", 'SyntaxError');
}

const CK = this._CK;
const image2 = source.copy ? source.copy() : source.image;
void CK;
return new CanvasPattern(PATTERN_TOKEN, image2, r);
}





_paintFor(style, stroke) {
const CK = this._CK;
const s = this._state;
const paint = this._paint;
paint.setAntiAlias(true);
paint.setShader(null);
paint.setPathEffect(null);
paint.setImageFilter(null);
paint.setMaskFilter(null);
paint.setBlendMode(CK.BlendMode.SrcOver);

paint.setDither(!!style.gradient);
if (style.rgba) {
const a = Math.round(style.rgba[3] * s.globalAlpha);
if (style.rgba[3] && !a && s.composite === 'source-over') return null;
paint.setColorInt(CK.ColorAsInt(style.rgba[0], style.rgba[1], style.rgba[2], a));
} else {
const single = style.gradient ? style.gradient._single() : null;
if (single) {
paint.setColorInt(CK.ColorAsInt(single[0], single[1], single[2], Math.round(single[3] * s.globalAlpha)));
} else {
const shader = style.gradient ? style.gradient._makeShader(CK) : style.pattern._makeShader(CK, s.smoothing);
if (!shader) return null;
paint.setColorInt(CK.ColorAsInt(0, 0, 0, 255));
paint.setAlphaf(s.globalAlpha);
paint.setShader(shader);
if (style.pattern) shader.delete();
}
}
if (stroke) {
paint.setStyle(CK.PaintStyle.Stroke);
paint.setStrokeWidth(s.lineWidth);
paint.setStrokeCap(CK.StrokeCap[LINE_CAPS[s.lineCap]]);
paint.setStrokeJoin(CK.StrokeJoin[LINE_JOINS[s.lineJoin]]);
paint.setStrokeMiter(s.miterLimit);
if (s.dash.length && s.dash.some(function (d) { return d > 0; })) {
const effect = CK.PathEffect.MakeDash(s.dash, s.dashOffset);
paint.setPathEffect(effect);
effect.delete();
}
} else {
paint.setStyle(CK.PaintStyle.Fill);
}
return paint;
}

_shadowVisible() {
const s = this._state;
return s.shadowColor[3] > 0 && (s.shadowBlur > 0 || s.shadowOffsetX !== 0 || s.shadowOffsetY !== 0);
}




_draw(paint, draw, device) {
if (!paint) return;
const CK = this._CK;
const s = this._state;
const canvas = this._canvasOf();
const blend = CK.BlendMode[COMPOSITE_OPERATIONS[s.composite]];
const full = FULL_CANVAS_OPERATIONS.has(s.composite);
const m = skMatrix(device ? [1, 0, 0, 1, 0, 0] : s.matrix);
if (full) {
const layer = new CK.Paint();
layer.setBlendMode(blend);
canvas.saveLayer(layer);
layer.delete();
} else {
paint.setBlendMode(blend);
}
if (this._shadowVisible()) {
const sigma = s.shadowBlur / 2;
const c = s.shadowColor;
const filter = CK.ImageFilter.MakeDropShadowOnly(s.shadowOffsetX, s.shadowOffsetY, sigma, sigma,
CK.Color(c[0], c[1], c[2], c[3] / 255), null);
const layer = new CK.Paint();
layer.setImageFilter(filter);
if (!full) layer.setBlendMode(blend);
canvas.saveLayer(layer);
const blendBefore = full ? null : blend;
paint.setBlendMode(CK.BlendMode.SrcOver);
canvas.save();
canvas.concat(m);
draw(canvas, paint, CK.BlendMode.SrcOver);
canvas.restore();
canvas.restore();
layer.delete();
filter.delete();
if (blendBefore !== null) paint.setBlendMode(blendBefore);
}
canvas.save();
canvas.concat(m);
draw(canvas, paint, full ? CK.BlendMode.SrcOver : blend);
canvas.restore();
if (full) canvas.restore();
this._changed();
}



clearRect(x, y, w, h) {
x = +x; y = +y; w = +w; h = +h;
if (!finiteNumbers(x, y, w, h) || !w || !h || this._clearedIntoMemory(x, y, w, h)) return;
const CK = this._CK;
const paint = this._paint;
paint.setShader(null); paint.setPathEffect(null); paint.setImageFilter(null); paint.setMaskFilter(null);
paint.setStyle(CK.PaintStyle.Fill);
paint.setAntiAlias(true);
paint.setColorInt(0);
paint.setBlendMode(CK.BlendMode.Clear);
const canvas = this._canvasOf();
canvas.save();
canvas.concat(skMatrix(this._state.matrix));
canvas.drawRect(CK.LTRBRect(Math.min(x, x + w), Math.min(y, y + h), Math.max(x, x + w), Math.max(y, y + h)), paint);
canvas.restore();
this._changed();
}
fillRect(x, y, w, h) {
x = +x; y = +y; w = +w; h = +h;
if (!finiteNumbers(x, y, w, h) || !w || !h) return;
const CK = this._CK;
const rect = CK.LTRBRect(Math.min(x, x + w), Math.min(y, y + h), Math.max(x, x + w), Math.max(y, y + h));
this._draw(this._paintFor(this._state.fill, false), function (canvas, paint) { canvas.drawRect(rect, paint); });
}
strokeRect(x, y, w, h) {
x = +x; y = +y; w = +w; h = +h;
if (!finiteNumbers(x, y, w, h)) return;
const path = new PathState(this._CK);
if (!w && !h) return;
if (!w || !h) {
path.moveTo(x, y);
path.lineTo(x + w, y + h);
} else {
path.moveTo(x, y); path.lineTo(x + w, y); path.lineTo(x + w, y + h); path.lineTo(x, y + h); path.close();
}
this._strokePath(path);
path.builder.delete();
}



beginPath() { this._path.clear(); }
_pathArgument(method, path, rule) {
if (path instanceof Path2D) return { path: path._path, rule: rule };
return { path: this._path, rule: path };
}
_fillRule(method, rule) {
if (rule === undefined) return 'nonzero';
rule = String(rule);
if (rule !== 'nonzero' && rule !== 'evenodd') {
throw new TypeError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': The provided value '" + rule + "' is not a valid enum value of type CanvasFillRule.");
}
return rule;
}
fill(path, rule) {
const a = this._pathArgument('fill', path, rule);
const fillRule = this._fillRule('fill', a.rule);
if (!a.path.hasCurrentPoint) return;
const snapshot = a.path.snapshot(fillRule);
this._draw(this._paintFor(this._state.fill, false), function (canvas, paint) { canvas.drawPath(snapshot, paint); });
snapshot.delete();
}
stroke(path) {
this._strokePath(path instanceof Path2D ? path._path : this._path);
}
_strokePath(pathState) {
if (!pathState.hasCurrentPoint) return;
const snapshot = pathState.snapshot('nonzero');
this._draw(this._paintFor(this._state.stroke, true), function (canvas, paint) { canvas.drawPath(snapshot, paint); });
snapshot.delete();
}
clip(path, rule) {
const a = this._pathArgument('clip', path, rule);
const fillRule = this._fillRule('clip', a.rule);
const CK = this._CK;
const canvas = this._canvasOf();

const snapshot = a.path.snapshot(fillRule);
const builder = new CK.PathBuilder(snapshot);
snapshot.delete();
builder.transform(skMatrix(this._state.matrix));
const device = builder.snapshot();
builder.delete();
device.setFillType(fillRule === 'evenodd' ? CK.FillType.EvenOdd : CK.FillType.Winding);
if (!this._state.ownClip) {
canvas.save();
this._state.ownClip = true;
}
canvas.clipPath(device, CK.ClipOp.Intersect, true);
device.delete();
this._state.clipped = true;
}
isPointInPath(path, x, y, rule) {
let state, px, py, r;
if (path instanceof Path2D) { state = path._path; px = +x; py = +y; r = rule; } else { state = this._path; px = +path; py = +x; r = y; }
const fillRule = this._fillRule('isPointInPath', r);
if (!finiteNumbers(px, py) || !state.hasCurrentPoint) return false;
const inverse = invertMatrix(this._state.matrix);
if (!inverse) return false;
const ux = inverse[0] * px + inverse[2] * py + inverse[4], uy = inverse[1] * px + inverse[3] * py + inverse[5];
const snapshot = state.snapshot(fillRule);
const inside = snapshot.contains(ux, uy);
snapshot.delete();
return inside;
}
isPointInStroke(path, x, y) {
let state, px, py;
if (path instanceof Path2D) { state = path._path; px = +x; py = +y; } else { state = this._path; px = +path; py = +x; }
if (!finiteNumbers(px, py) || !state.hasCurrentPoint) return false;
const inverse = invertMatrix(this._state.matrix);
if (!inverse) return false;
const ux = inverse[0] * px + inverse[2] * py + inverse[4], uy = inverse[1] * px + inverse[3] * py + inverse[5];
const CK = this._CK;
const s = this._state;
const snapshot = state.snapshot('nonzero');
const stroked = snapshot.makeStroked({ width: s.lineWidth, miter_limit: s.miterLimit,
cap: CK.StrokeCap[LINE_CAPS[s.lineCap]], join: CK.StrokeJoin[LINE_JOINS[s.lineJoin]] });
const inside = stroked ? stroked.contains(ux, uy) : false;
snapshot.delete();
if (stroked) stroked.delete();
return inside;
}





_sourceImage(method, source) {
const CK = this._CK;
if (source instanceof HTMLImageElement || source instanceof ImageBitmap) {
const image = source._image;
if (image.asset === null && image.pixels === null) {
if (image.failed) throw contextError(method, 'The HTMLImageElement provided is in the \'broken\' state.', 'InvalidStateError');
return null;
}
if (!image.width || !image.height) return null;
const decoded = decodedImage(CK, image);
return decoded ? { image: decoded, width: decoded.width(), height: decoded.height() } : null;
}
if (isCanvas(source)) {
if (!source.width || !source.height) throw contextError(method, 'The image argument is a canvas element with a width or height of 0.', 'InvalidStateError');
const context = source._context;
if (context instanceof CanvasRenderingContext2D) {
return { image: context._image(), width: context._width, height: context._height, copy: function () { return context._snapshotNow(); } };
}
return temporaryImage(CK, canvasPixels(source));
}
if (source instanceof ImageData) return temporaryImage(CK, { rgba: source.data, width: source.width, height: source.height });
throw new TypeError("Failed to execute '" + method + "' on 'CanvasRenderingContext2D': The provided value is not of type '(CSSImageValue or HTMLCanvasElement or HTMLImageElement or HTMLVideoElement or ImageBitmap or OffscreenCanvas or SVGImageElement or VideoFrame)'.");
}
drawImage(image, a, b, c, d, e, f, g, h) {
const n = arguments.length;
if (n < 3) throw new TypeError("Failed to execute 'drawImage' on 'CanvasRenderingContext2D': 3 arguments required, but only " + n + ' present.');
if (n !== 3 && n !== 5 && n !== 9) {
throw new TypeError("Failed to execute 'drawImage' on 'CanvasRenderingContext2D': Valid arities are: [3, 5, 9], but " + n + ' arguments provided.');
}
const source = this._sourceImage('drawImage', image);
if (!source) return;
let sx = 0, sy = 0, sw = source.width, sh = source.height, dx, dy, dw, dh;
if (n === 3) { dx = +a; dy = +b; dw = sw; dh = sh; } else if (n === 5) { dx = +a; dy = +b; dw = +c; dh = +d; } else {
sx = +a; sy = +b; sw = +c; sh = +d; dx = +e; dy = +f; dw = +g; dh = +h;
}
if (!finiteNumbers(sx, sy, sw, sh, dx, dy, dw, dh) || !sw || !sh || !dw || !dh) { if (source.temporary) source.image.delete(); return; }

if (sw < 0) { sx += sw; sw = -sw; }
if (sh < 0) { sy += sh; sh = -sh; }
if (dw < 0) { dx += dw; dw = -dw; }
if (dh < 0) { dy += dh; dh = -dh; }

const scaleX = dw / sw, scaleY = dh / sh;
const left = Math.max(sx, 0), top = Math.max(sy, 0);
const right = Math.min(sx + sw, source.width), bottom = Math.min(sy + sh, source.height);
if (right <= left || bottom <= top) { if (source.temporary) source.image.delete(); return; }
dx += (left - sx) * scaleX; dy += (top - sy) * scaleY;
dw = (right - left) * scaleX; dh = (bottom - top) * scaleY;
sx = left; sy = top; sw = right - left; sh = bottom - top;
this._drawImageRect(source.image, sx, sy, sw, sh, dx, dy, dw, dh);
if (source.temporary) source.image.delete();
}
_drawImageRect(image, sx, sy, sw, sh, dx, dy, dw, dh) {
const CK = this._CK;
const s = this._state;
const m = s.matrix;
let filter = CK.FilterMode.Nearest, mipmap = CK.MipmapMode.None;
if (s.smoothing) {
filter = CK.FilterMode.Linear;
if (s.smoothingQuality !== 'low') mipmap = CK.MipmapMode.Linear;
}

if (!this._gpu && s.composite === 'source-over' && !s.clipped && mipmap === CK.MipmapMode.None && !this._shadowVisible()) {
const texels = imageTexels(CK, image);
const det = m[0] * m[3] - m[1] * m[2];
if (texels && det) {
const target = this._pixelWords();
if (m[1] === 0 && m[2] === 0) {
blitScaled(target, this._width, this._height, texels, image.width(), sx, sy, sw, sh, dx, dy, dw, dh,
m[0], m[3], m[4], m[5], s.globalAlpha, s.smoothing, image._opaque);
} else {
blitAffine(target, this._width, this._height, texels, image.width(), sx, sy, sw, sh, dx, dy, dw, dh, m, s.globalAlpha, s.smoothing);
}
this._changed();
return;
}
}
const paint = this._paintFor({ rgba: [0, 0, 0, 255] }, false);
if (!paint) return;

paint.setAntiAlias(!((m[1] === 0 && m[2] === 0) || (m[0] === 0 && m[3] === 0)));
const src = CK.XYWHRect(sx, sy, sw, sh), dst = CK.XYWHRect(dx, dy, dw, dh);
this._draw(paint, function (canvas, p) { canvas.drawImageRectOptions(image, src, dst, filter, mipmap, p); });
}



createImageData(a, b) {
if (a instanceof ImageData) return new ImageData(a.width, a.height);
if (arguments.length < 2) throw new TypeError("Failed to execute 'createImageData' on 'CanvasRenderingContext2D': 2 arguments required, but only " + arguments.length + ' present.');
const w = Math.abs(Math.trunc(+a) || 0), h = Math.abs(Math.trunc(+b) || 0);
if (!w || !h) throw contextError('createImageData', 'The source ' + (!w ? 'width' : 'height') + ' is zero or not a number.', 'IndexSizeError');
return new ImageData(w, h);
}
getImageData(sx, sy, sw, sh) {
if (arguments.length < 4) throw new TypeError("Failed to execute 'getImageData' on 'CanvasRenderingContext2D': 4 arguments required, but only " + arguments.length + ' present.');
sx = Math.trunc(+sx); sy = Math.trunc(+sy); sw = Math.trunc(+sw); sh = Math.trunc(+sh);
if (!finiteNumbers(sx, sy, sw, sh)) throw new TypeError("Failed to execute 'getImageData' on 'CanvasRenderingContext2D': The provided double value is non-finite.");
if (!sw || !sh) throw contextError('getImageData', 'The source ' + (!sw ? 'width' : 'height') + ' is 0.', 'IndexSizeError');
if (sw < 0) { sx += sw; sw = -sw; }
if (sh < 0) { sy += sh; sh = -sh; }
return new ImageData(this._readStraight(sx, sy, sw, sh), sw, sh);
}
putImageData(imageData, dx, dy, dirtyX, dirtyY, dirtyWidth, dirtyHeight) {
if (!(imageData instanceof ImageData)) throw new TypeError("Failed to execute 'putImageData' on 'CanvasRenderingContext2D': parameter 1 is not of type 'ImageData'.");
dx = Math.trunc(+dx); dy = Math.trunc(+dy);
let x0 = 0, y0 = 0, x1 = imageData.width, y1 = imageData.height;
if (arguments.length >= 7) {
let rx = Math.trunc(+dirtyX), ry = Math.trunc(+dirtyY), rw = Math.trunc(+dirtyWidth), rh = Math.trunc(+dirtyHeight);
if (!finiteNumbers(rx, ry, rw, rh)) return;
if (rw < 0) { rx += rw; rw = -rw; }
if (rh < 0) { ry += rh; rh = -rh; }
x0 = Math.max(0, rx); y0 = Math.max(0, ry); x1 = Math.min(imageData.width, rx + rw); y1 = Math.min(imageData.height, ry + rh);
}
if (!finiteNumbers(dx, dy)) return;

x0 = Math.max(x0, -dx); y0 = Math.max(y0, -dy);
x1 = Math.min(x1, this._width - dx); y1 = Math.min(y1, this._height - dy);
if (x1 <= x0 || y1 <= y0) return;
const w = x1 - x0, hgt = y1 - y0;
const rows = new Uint8Array(w * hgt * 4);
for (let r = 0; r < hgt; r++) {
const from = ((y0 + r) * imageData.width + x0) * 4;
rows.set(imageData.data.subarray(from, from + w * 4), r * w * 4);
}
const CK = this._CK;
this._canvasOf().writePixels(rows, w, hgt, dx + x0, dy + y0, CK.AlphaType.Unpremul, CK.ColorType.RGBA_8888, CK.ColorSpace.SRGB);
this._changed();
}
}

definePathMethods(CanvasRenderingContext2D.prototype, 'CanvasRenderingContext2D', function (context) {


if (invertMatrix(context._state.matrix)) return context._path;
if (!context._discardedPath) {
Object.defineProperty(context, '_discardedPath', { value: new PathState(context._CK) });
context._remains.paths.push(context._discardedPath);
}
context._discardedPath.clear();
return context._discardedPath;
});



function release2DRemains(remains) {
if (remains.snapshot) remains.snapshot.delete();

if (remains.target) releaseGPUTarget(remains.gpu, remains.target);
else if (remains.surface) remains.surface.delete();
if (remains.pixels) remains.CK.Free(remains.pixels);
remains.paint.delete();
for (const path of remains.paths) path.builder.delete();
for (const font of remains.fonts.values()) font.delete();
if (remains.texture) {
spareTexture(remains.texture, GL.TEXTURE_2D, 1);
glStateChanged();
}
}


function make2DContext(canvas, attributes) {
if (!canvasKit()) return null;
const kind = canvas instanceof OffscreenCanvas ? OffscreenCanvasRenderingContext2D : CanvasRenderingContext2D;
return new kind(CONTEXT_2D_TOKEN, canvas, attributes);
}


class OffscreenCanvasRenderingContext2D extends CanvasRenderingContext2D {}








const SHAPED_TEXT_CACHE_SIZE = 256;








const TEXT_MASK_GAMMA = 0.56;

const TEXT_LARGEST_MASK = 256;
const maskTables = new Map();



function maskTable(rgba) {
const g = TEXT_MASK_GAMMA;
const luma = 0.2126 * Math.pow(rgba[0] / 255, g) + 0.7152 * Math.pow(rgba[1] / 255, g) + 0.0722 * Math.pow(rgba[2] / 255, g);
const src = Math.round(Math.pow(luma, 1 / g) * 255) / 255;
let table = maskTables.get(src);
if (table) return table;
table = new Float32Array(256);
const dst = 1 - src;
const linSrc = Math.pow(src, g), linDst = Math.pow(dst, g);
for (let i = 0; i < 256; i++) {
const a = i / 255;
if (Math.abs(src - dst) < 1 / 256) { table[i] = a; continue; }
const out = Math.pow(linSrc * a + (1 - a) * linDst, 1 / g);
table[i] = Math.min(1, Math.max(0, (out - dst) / (src - dst)));
}
maskTables.set(src, table);
return table;
}


function textScratch(context, width, height) {
const CK = context._CK;
let scratch = context._textScratch;
if (!scratch || scratch.width < width || scratch.height < height) {
if (scratch) { scratch.surface.delete(); CK.Free(scratch.memory); }
const w = Math.max(width, scratch ? scratch.width : 0, 64), h = Math.max(height, scratch ? scratch.height : 0, 32);

const memory = CK.Malloc(Uint8Array, w * h * 4);
const surface = CK.MakeRasterDirectSurface({ width: w, height: h, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul,
colorSpace: CK.ColorSpace.SRGB }, memory, w * 4);
scratch = { surface: surface, canvas: surface.getCanvas(), memory: memory, width: w, height: h };
if (!context._textScratch) Object.defineProperty(context, '_textScratch', { value: scratch, writable: true });
else context._textScratch = scratch;
}
return scratch;
}




function drawCorrectedText(context, layout, frame, rgba, localBounds) {
const CK = context._CK;
const state = context._state;
const m = multiplyMatrix(state.matrix, frame);
if (Math.hypot(m[0], m[1]) * state.font.size > TEXT_LARGEST_MASK || Math.hypot(m[2], m[3]) * state.font.size > TEXT_LARGEST_MASK) return false;

let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
for (const [x, y] of [[localBounds[0], localBounds[1]], [localBounds[2], localBounds[1]], [localBounds[0], localBounds[3]], [localBounds[2], localBounds[3]]]) {
const dx = m[0] * x + m[2] * y + m[4], dy = m[1] * x + m[3] * y + m[5];
left = Math.min(left, dx); right = Math.max(right, dx); top = Math.min(top, dy); bottom = Math.max(bottom, dy);
}
left = Math.max(0, Math.floor(left)); top = Math.max(0, Math.floor(top));
right = Math.min(context._width, Math.ceil(right)); bottom = Math.min(context._height, Math.ceil(bottom));
if (!(right > left && bottom > top)) return true;
const width = right - left, height = bottom - top;
const scratch = textScratch(context, width, height);
const canvas = scratch.canvas;
canvas.save();
canvas.clipRect(CK.LTRBRect(0, 0, width, height), CK.ClipOp.Intersect, false);
canvas.clear(CK.TRANSPARENT);
canvas.concat(skMatrix([m[0], m[1], m[2], m[3], m[4] - left, m[5] - top]));
const paint = new CK.Paint();
paint.setAntiAlias(true);

paint.setColorInt(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], 255));
canvas.drawGlyphs(layout.glyphs, layout.positions, 0, 0, layout.font, paint);
paint.delete();
canvas.restore();
const info = { width: width, height: height, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
const coverage = new Uint8Array(CK.HEAPU8.buffer, scratch.memory.byteOffset, scratch.width * scratch.height * 4);
const table = maskTable(rgba);
const alpha = rgba[3] / 255 * state.globalAlpha;

const shades = new Uint32Array(256);
for (let c = 1; c < 256; c++) {
const a = table[c] * alpha;
shades[c] = (Math.round(255 * a) << 24 | Math.round(rgba[2] * a) << 16 | Math.round(rgba[1] * a) << 8 | Math.round(rgba[0] * a)) >>> 0;
}
const direct = !context._gpu && state.composite === 'source-over' && !state.clipped && !context._shadowVisible();


const target = direct ? context._pixelWords() : null;
const out = direct ? null : new Uint32Array(width * height);
for (let y = 0; y < height; y++) {
let from = y * scratch.width * 4 + 3;
let o = direct ? (top + y) * context._width + left : y * width;
for (let x = 0; x < width; x++, from += 4, o++) {
const c = coverage[from];
if (!c) continue;
const p = shades[c];
if (direct) blendWord(target, o, p & 0xff00ff, (p >>> 8) & 0xff00ff, 256);
else out[o] = p;
}
}
if (direct) {
context._changed();
return true;
}
const image = CK.MakeImage(info, new Uint8Array(out.buffer), width * 4);
if (!image) return true;
const imagePaint = context._paintFor({ rgba: [0, 0, 0, 255] }, false);
if (imagePaint) {
imagePaint.setAntiAlias(false);
context._draw(imagePaint, function (c, p) { c.drawImage(image, left, top, p); }, true);
}
image.delete();
return true;
}

class TextMetrics {
constructor(values) {
for (const key of Object.keys(values)) Object.defineProperty(this, key, { value: values[key], enumerable: true });
}
}


function rasterFont(context, face, size) {
const CK = context._CK;
const typeface = faceTypeface(CK, face.record);
if (!typeface) return null;
const key = face.record.id + '/' + size + '/' + face.syntheticBold + '/' + face.syntheticItalic;
let font = context._fonts.get(key);
if (!font) {
font = new CK.Font(typeface, size);
font._key = key;
font.setEdging(CK.FontEdging.AntiAlias);
font.setHinting(CK.FontHinting.Slight);
font.setSubpixel(true);
font.setLinearMetrics(true);
if (face.syntheticBold) font.setEmbolden(true);
if (face.syntheticItalic) font.setSkewX(-0.25);
const metrics = font.getMetrics();
font._ascent = Math.round(-metrics.ascent);
font._descent = Math.round(metrics.descent);


const share = emAscentShare(face.record, -metrics.ascent, metrics.descent);
font._emAscent = Math.round(size * share * 64) / 64;
font._emDescent = size - font._emAscent;
context._fonts.set(key, font);
}
return font;
}

const shapedTexts = new Map();
function shapedText(CK, face, size, text) {
const key = face.record.id + '/' + size + '/' + text;
let shaped = shapedTexts.get(key);
if (shaped) {
shapedTexts.delete(key);
} else {
shaped = shapeText(CK, face.record, size, text);
if (shapedTexts.size >= SHAPED_TEXT_CACHE_SIZE) shapedTexts.delete(shapedTexts.keys().next().value);
}
shapedTexts.set(key, shaped);
return shaped;
}


function baselineShift(baseline, font) {
switch (baseline) {
case 'top': return font._emAscent;
case 'hanging': return font._ascent * 4 / 5;
case 'middle': return (font._emAscent - font._emDescent) / 2;
case 'bottom': return -font._emDescent;
case 'ideographic': return -font._descent;
default: return 0;
}
}




function emAscentShare(record, ascent, descent) {
if (record.emAscentShare === undefined) {
let share = ascent / (ascent + descent);
try {
const view = new DataView(record.bytes);
const tables = view.getUint16(4);
for (let i = 0; i < tables; i++) {
const entry = 12 + 16 * i;
if (view.getUint32(entry) !== 0x4f532f32) continue;  // 'OS/2'
const at = view.getUint32(entry + 8);
const typoAscender = view.getInt16(at + 68), typoDescender = view.getInt16(at + 70);
if (typoAscender - typoDescender > 0) share = typoAscender / (typoAscender - typoDescender);
}
} catch (e) {

}
record.emAscentShare = share;
}
return record.emAscentShare;
}

function letterSpacingPixels(text) {
const n = parseFloat(text);
return isFinite(n) ? n : 0;
}


function layoutText(context, text) {
const CK = context._CK;
const state = context._state;
const face = resolveFontFace(state.font);
const size = state.font.size;
const font = rasterFont(context, face, size);
if (!font) return null;
const shaped = shapedText(CK, face, size, canvasText(text));
let positions = shaped.positions;
let width = shaped.width;
const spacing = letterSpacingPixels(state.letterSpacing);
if (spacing) {
positions = positions.slice();
for (let i = 0; i < shaped.glyphs.length; i++) positions[2 * i] += i * spacing;
width += shaped.glyphs.length * spacing;
}
return { font: font, glyphs: shaped.glyphs, positions: positions, width: width };
}

function alignedStart(state, width) {
const rtl = state.direction === 'rtl';
switch (state.textAlign) {
case 'center': return -width / 2;
case 'right': return -width;
case 'end': return rtl ? 0 : -width;
case 'start': return rtl ? -width : 0;
default: return 0;
}
}

CanvasRenderingContext2D.prototype._drawText = function (method, text, x, y, maxWidth, stroke) {
x = +x; y = +y;
if (!finiteNumbers(x, y)) return;
if (maxWidth !== undefined) {
maxWidth = +maxWidth;
if (!(maxWidth > 0) || !isFinite(maxWidth)) return;
}
const layout = layoutText(this, text);
if (!layout || !layout.glyphs.length) return;
const state = this._state;
const squeeze = maxWidth !== undefined && maxWidth < layout.width ? maxWidth / layout.width : 1;
const originX = x + alignedStart(state, layout.width * squeeze);
const originY = y + baselineShift(state.textBaseline, layout.font);
const style = stroke ? state.stroke : state.fill;
const font = layout.font;
const size = state.font.size;
const frame = [squeeze, 0, 0, 1, originX, originY];
if (!stroke && style.rgba && !this._shadowVisible()) {
const bounds = [-size, -font._ascent - size, layout.width + size, font._descent + size];

if (this._gpu && squeeze === 1 && drawAtlasText(this, layout, originX, originY, style.rgba, font._key)) return;
if (drawCorrectedText(this, layout, frame, style.rgba, bounds)) return;
}


const positions = new Float32Array(layout.positions.length);
for (let i = 0; i < positions.length; i += 2) {
positions[i] = originX + layout.positions[i] * squeeze;
positions[i + 1] = originY + layout.positions[i + 1];
}
const paint = this._paintFor(style, stroke);
if (squeeze !== 1) font.setScaleX(squeeze);
this._draw(paint, function (canvas, p) { canvas.drawGlyphs(layout.glyphs, positions, 0, 0, font, p); });
if (squeeze !== 1) font.setScaleX(1);
};

CanvasRenderingContext2D.prototype.fillText = function (text, x, y, maxWidth) {
if (arguments.length < 3) throw new TypeError("Failed to execute 'fillText' on 'CanvasRenderingContext2D': 3 arguments required, but only " + arguments.length + ' present.');
this._drawText('fillText', text, x, y, maxWidth, false);
};

CanvasRenderingContext2D.prototype.strokeText = function (text, x, y, maxWidth) {
if (arguments.length < 3) throw new TypeError("Failed to execute 'strokeText' on 'CanvasRenderingContext2D': 3 arguments required, but only " + arguments.length + ' present.');
this._drawText('strokeText', text, x, y, maxWidth, true);
};

CanvasRenderingContext2D.prototype.measureText = function (text) {
if (arguments.length < 1) throw new TypeError("Failed to execute 'measureText' on 'CanvasRenderingContext2D': 1 argument required, but only 0 present.");
const state = this._state;
const layout = layoutText(this, text);
if (!layout) return new TextMetrics({ width: 0 });
const font = layout.font;
const shift = baselineShift(state.textBaseline, font);
const dx = alignedStart(state, layout.width);
let left = 0, top = 0, right = 0, bottom = 0;
if (layout.glyphs.length) {
const bounds = font.getGlyphBounds(layout.glyphs, null);
left = Infinity; top = Infinity; right = -Infinity; bottom = -Infinity;
for (let i = 0; i < layout.glyphs.length; i++) {
const l = bounds[4 * i], t = bounds[4 * i + 1], r = bounds[4 * i + 2], b = bounds[4 * i + 3];
if (r <= l || b <= t) continue;
const px = layout.positions[2 * i], py = layout.positions[2 * i + 1];
left = Math.min(left, px + l); right = Math.max(right, px + r);
top = Math.min(top, py + t); bottom = Math.max(bottom, py + b);
}
if (left === Infinity) left = top = right = bottom = 0;
}
return new TextMetrics({
width: layout.width,
actualBoundingBoxLeft: -(left + dx),
actualBoundingBoxRight: right + dx,
actualBoundingBoxAscent: -top - shift,
actualBoundingBoxDescent: bottom + shift,
fontBoundingBoxAscent: font._ascent - shift,
fontBoundingBoxDescent: font._descent + shift,
alphabeticBaseline: -shift,
hangingBaseline: font._ascent * 4 / 5 - shift,
ideographicBaseline: -font._descent - shift,
});
};











const GLYPH_ATLAS_SIZE = 1024;
const GLYPH_ATLAS_GAP = 1;


const GLYPH_PHASES = 4;

let glyphAtlasState = null;

function glyphAtlas(CK) {
if (!glyphAtlasState) {
glyphAtlasState = { CK: CK, pixels: new Uint8Array(GLYPH_ATLAS_SIZE * GLYPH_ATLAS_SIZE * 4), entries: new Map(),
x: 0, y: 0, rowHeight: 0, image: null, dirty: false, scratch: null };
}
return glyphAtlasState;
}


function clearGlyphAtlas(atlas) {
atlas.pixels.fill(0);
atlas.entries.clear();
atlas.x = atlas.y = atlas.rowHeight = 0;
atlas.dirty = true;
}


function placeInGlyphAtlas(atlas, w, h) {
if (w + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE || h + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) return null;
if (atlas.x + w + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) {
atlas.x = 0;
atlas.y += atlas.rowHeight;
atlas.rowHeight = 0;
}
if (atlas.y + h + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) return null;
const at = [atlas.x, atlas.y];
atlas.x += w + GLYPH_ATLAS_GAP;
atlas.rowHeight = Math.max(atlas.rowHeight, h + GLYPH_ATLAS_GAP);
return at;
}


function glyphScratch(atlas, width, height) {
const CK = atlas.CK;
let scratch = atlas.scratch;
if (!scratch || scratch.width < width || scratch.height < height) {
if (scratch) { scratch.surface.delete(); CK.Free(scratch.memory); }
const w = Math.max(width, scratch ? scratch.width : 0, 64), h = Math.max(height, scratch ? scratch.height : 0, 64);
const memory = CK.Malloc(Uint8Array, w * h * 4);
const surface = CK.MakeRasterDirectSurface({ width: w, height: h, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul,
colorSpace: CK.ColorSpace.SRGB }, memory, w * 4);
scratch = atlas.scratch = { surface: surface, canvas: surface.getCanvas(), memory: memory, width: w, height: h };
}
return scratch;
}






function glyphEntry(atlas, font, fontKey, glyph, phase, rgba, table) {
const key = fontKey + '/' + glyph + '/' + phase + '/' + rgba[0] + ',' + rgba[1] + ',' + rgba[2];
let entry = atlas.entries.get(key);
if (entry) return entry;
const CK = atlas.CK;
const glyphs = Uint16Array.of(glyph);
const bounds = font.getGlyphBounds(glyphs, null);
const offset = phase / GLYPH_PHASES;


const left = Math.floor(bounds[0] + offset) - 2, top = Math.floor(bounds[1]) - 2;
const right = Math.ceil(bounds[2] + offset) + 2, bottom = Math.ceil(bounds[3]) + 2;
const w = right - left, h = bottom - top;
if (!(bounds[2] > bounds[0] && bounds[3] > bounds[1]) || w <= 0 || h <= 0) {
entry = { sx: 0, sy: 0, w: 0, h: 0, left: 0, top: 0 };
atlas.entries.set(key, entry);
return entry;
}
let at = placeInGlyphAtlas(atlas, w, h);
if (!at) return null;
const scratch = glyphScratch(atlas, w, h);
const canvas = scratch.canvas;
canvas.save();
canvas.clipRect(CK.LTRBRect(0, 0, w, h), CK.ClipOp.Intersect, false);
canvas.clear(CK.TRANSPARENT);
const paint = new CK.Paint();
paint.setAntiAlias(true);
paint.setColorInt(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], 255));
canvas.drawGlyphs(glyphs, Float32Array.of(-left + offset, -top), 0, 0, font, paint);
paint.delete();
canvas.restore();
const coverage = new Uint8Array(CK.HEAPU8.buffer, scratch.memory.byteOffset, scratch.width * scratch.height * 4);
const pixels = atlas.pixels;
for (let y = 0; y < h; y++) {
let from = y * scratch.width * 4 + 3;
let o = ((at[1] + y) * GLYPH_ATLAS_SIZE + at[0]) * 4;
for (let x = 0; x < w; x++, from += 4, o += 4) {
const c = coverage[from];
if (!c) continue;
const a = Math.round(255 * table[c]);
pixels[o] = pixels[o + 1] = pixels[o + 2] = pixels[o + 3] = a;
}
}
entry = { sx: at[0], sy: at[1], w: w, h: h, left: left, top: top };
atlas.entries.set(key, entry);
atlas.dirty = true;
return entry;
}


function glyphAtlasImage(atlas) {
if (atlas.dirty || !atlas.image) {
const CK = atlas.CK;
if (atlas.image) atlas.image.delete();
atlas.image = CK.MakeImage({ width: GLYPH_ATLAS_SIZE, height: GLYPH_ATLAS_SIZE, colorType: CK.ColorType.RGBA_8888,
alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB }, atlas.pixels, GLYPH_ATLAS_SIZE * 4);
atlas.dirty = false;
}
return atlas.image;
}





function drawAtlasText(context, layout, originX, originY, rgba, fontKey) {
const m = context._state.matrix;
if (m[0] !== 1 || m[1] !== 0 || m[2] !== 0 || m[3] !== 1) return false;
const CK = context._CK;
const atlas = glyphAtlas(CK);
const table = maskTable(rgba);
const n = layout.glyphs.length;
const rects = new Float32Array(n * 4), transforms = new Float32Array(n * 4);
let count = 0;
for (let attempt = 0; attempt < 2; attempt++) {
count = 0;
let full = false;
for (let i = 0; i < n; i++) {
const px = m[4] + originX + layout.positions[2 * i] + 1 / (2 * GLYPH_PHASES);
const py = m[5] + originY + layout.positions[2 * i + 1];
const whole = Math.floor(px);
const phase = Math.min(GLYPH_PHASES - 1, Math.floor((px - whole) * GLYPH_PHASES));
const entry = glyphEntry(atlas, layout.font, fontKey, layout.glyphs[i], phase, rgba, table);
if (!entry) { full = true; break; }
if (!entry.w) continue;
rects[count * 4] = entry.sx; rects[count * 4 + 1] = entry.sy;
rects[count * 4 + 2] = entry.sx + entry.w; rects[count * 4 + 3] = entry.sy + entry.h;
transforms[count * 4] = 1; transforms[count * 4 + 1] = 0;
transforms[count * 4 + 2] = whole + entry.left; transforms[count * 4 + 3] = Math.floor(py + 0.5) + entry.top;
count++;
}
if (!full) break;
if (attempt === 1) return false;
clearGlyphAtlas(atlas);
}
if (!count) return true;
const image = glyphAtlasImage(atlas);
if (!image) return false;
const alpha = Math.round(rgba[3] * context._state.globalAlpha);
if (!alpha && context._state.composite === 'source-over') return true;
const colors = new Uint32Array(count).fill(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], alpha) >>> 0);
const paint = context._paintFor({ rgba: [0, 0, 0, 255] }, false);
if (!paint) return true;
paint.setAntiAlias(false);
const sampling = { filter: CK.FilterMode.Nearest, mipmap: CK.MipmapMode.None };
context._draw(paint, function (c, p) {
c.drawAtlas(image, rects.subarray(0, count * 4), transforms.subarray(0, count * 4), p, CK.BlendMode.Modulate, colors, sampling);
}, true);
return true;
}

















const TEXTURE_SOURCE_MEMORY_AREA = 1024 * 1024;





CanvasRenderingContext2D.prototype._imageSource = function () {
const context = this, width = this._width, height = this._height;
if (this._gpu) {
flushGPUTarget(this._gpu, this._target);
return { kind: 'pixels', rgba: new Uint8Array(this._readStraight(0, 0, width, height).buffer), width: width, height: height };
}
const source = { kind: 'pixels', width: width, height: height, premultipliedRGBA: this._premultipliedPixels() };
Object.defineProperty(source, 'rgba', { configurable: true, enumerable: true, get: function () {
const rgba = new Uint8Array(context._readStraight(0, 0, width, height).buffer);
Object.defineProperty(source, 'rgba', { value: rgba, enumerable: true });
return rgba;
} });
return source;
};




CanvasRenderingContext2D.prototype._glSource = function () {
if (!this._gpu) return null;
if (!this._uploaded) Object.defineProperty(this, '_uploaded', { value: true });
flushGPUTarget(this._gpu, this._target);
return { kind: 'framebuffer', framebuffer: glName(this._target.framebuffer), texture: glName(this._target.texture),
width: this._width, height: this._height, premultipliedPixels: true };
};




CanvasRenderingContext2D.prototype._startsInMemory = function (width, height) {
if (!this._gpu || !this._uploaded || width * height > TEXTURE_SOURCE_MEMORY_AREA) return false;
releaseGPUTarget(this._gpu, this._target);
this._target = this._remains.target = null;
this._surface = this._remains.surface = null;
this._gpu = this._remains.gpu = null;
return true;
};





CanvasRenderingContext2D.prototype._clearedIntoMemory = function (x, y, w, h) {
if (!this._gpu || !this._uploaded || this._state.clipped || !this._attributes.alpha) return false;
const m = this._state.matrix;
if (m[1] !== 0 || m[2] !== 0) return false;
const xs = [m[0] * x + m[4], m[0] * (x + w) + m[4]], ys = [m[3] * y + m[5], m[3] * (y + h) + m[5]];
if (Math.min(xs[0], xs[1]) > 0 || Math.min(ys[0], ys[1]) > 0 || Math.max(xs[0], xs[1]) < this._width || Math.max(ys[0], ys[1]) < this._height) return false;
if (!this._startsInMemory(this._width, this._height)) return false;
try {
this._newRasterSurface(this._width, this._height);
} catch (e) {
warnOnce('a 2D canvas of ' + this._width + 'x' + this._height + ' has no buffer (' + (e && e.message) + '): it draws nothing');
this._newRasterSurface(1, 1);
this._width = this._height = 1;
this._unusable = true;
}
this._skCanvas = this._surface.getCanvas();

this._skCanvas.save();
this._changed();
return true;
};
({ CSS_COLOR_NAMES: CSS_COLOR_NAMES, clampByte: clampByte, cssNumber: cssNumber,
  cssAngleDegrees: cssAngleDegrees, hslToRgb: hslToRgb, colorFunctionArguments: colorFunctionArguments,
  parseCssColor: parseCssColor, serializeCssColor: serializeCssColor, FONT_SIZE_KEYWORDS: FONT_SIZE_KEYWORDS,
  FONT_WEIGHT_KEYWORDS: FONT_WEIGHT_KEYWORDS, FONT_STRETCH_KEYWORDS: FONT_STRETCH_KEYWORDS,
  CANVAS_ELEMENT_FONT_SIZE: CANVAS_ELEMENT_FONT_SIZE, splitFontFamilies: splitFontFamilies,
  fontSizePixels: fontSizePixels, formatCssNumber: formatCssNumber, parseCssFont: parseCssFont,
  SYSTEM_FONT_FILES: SYSTEM_FONT_FILES, GENERIC_FAMILIES: GENERIC_FAMILIES,
  DEFAULT_FONT_FAMILY: DEFAULT_FONT_FAMILY, pageFontFaces: pageFontFaces, fontFaceCounter: fontFaceCounter,
  makeFaceRecord: makeFaceRecord, systemFaceRecords: systemFaceRecords, systemFace: systemFace,
  closestPageFace: closestPageFace, resolveFontFace: resolveFontFace, fontFaceWeight: fontFaceWeight,
  fontError: fontError, isBinarySource: isBinarySource, bytesOfSource: bytesOfSource,
  bytesOfFontSource: bytesOfFontSource, FontFace: FontFace, documentFontFaces: documentFontFaces,
  registerPageFontFace: registerPageFontFace, unregisterPageFontFace: unregisterPageFontFace,
  fontSetReady: fontSetReady, fontSetChanged: fontSetChanged, pageFacesOfFont: pageFacesOfFont,
  fontFaceSet: fontFaceSet, addStyleSheetFontFaces: addStyleSheetFontFaces, CANVASKIT_CODE: CANVASKIT_CODE,
  CANVASKIT_LOADER: CANVASKIT_LOADER, canvasKitState: canvasKitState, loadCanvasKit: loadCanvasKit,
  canvasKit: canvasKit, decodeEncodedImage: decodeEncodedImage, textShaping: textShaping,
  shapingCollection: shapingCollection, faceTypeface: faceTypeface,
  PARAGRAPH_BUILDERS_KEPT: PARAGRAPH_BUILDERS_KEPT, paragraphBuilder: paragraphBuilder, shapeText: shapeText,
  TWO_PI: TWO_PI, finiteNumbers: finiteNumbers, indexSizeError: indexSizeError, PathState: PathState,
  definePathMethods: definePathMethods, roundRectRadii: roundRectRadii, Path2D: Path2D,
  matrixOfInit: matrixOfInit, GRADIENT_TOKEN: GRADIENT_TOKEN, CanvasGradient: CanvasGradient,
  PATTERN_TOKEN: PATTERN_TOKEN, CanvasPattern: CanvasPattern, imageDataError: imageDataError,
  ImageData: ImageData, NEAREST_NUDGE: NEAREST_NUDGE, columnTables: columnTables,
  columnScratch: columnScratch, imageTexels: imageTexels, blitScaled: blitScaled, blendWord: blendWord,
  edgeCoverage: edgeCoverage, blitAffine: blitAffine, gpuState: gpuState, gpu2D: gpu2D,
  GPU_2D_ATTRIBUTES: GPU_2D_ATTRIBUTES, GPU_2D_CACHE_BYTES: GPU_2D_CACHE_BYTES, startGPU2D: startGPU2D,
  drawsAndReadsBack: drawsAndReadsBack, activateGPUTarget: activateGPUTarget, flushGPUTarget: flushGPUTarget,
  makeGPUTarget: makeGPUTarget, heldOutsideTheHeap: heldOutsideTheHeap,
  freeGPUTargetNames: freeGPUTargetNames, releaseGPUTarget: releaseGPUTarget, clearGPUTarget: clearGPUTarget,
  CONTEXT_2D_TOKEN: CONTEXT_2D_TOKEN, COMPOSITE_OPERATIONS: COMPOSITE_OPERATIONS,
  FULL_CANVAS_OPERATIONS: FULL_CANVAS_OPERATIONS, LINE_CAPS: LINE_CAPS, LINE_JOINS: LINE_JOINS,
  TEXT_ALIGNS: TEXT_ALIGNS, TEXT_BASELINES: TEXT_BASELINES, DEFAULT_FONT: DEFAULT_FONT,
  defaultState2D: defaultState2D, copyState2D: copyState2D, multiplyMatrix: multiplyMatrix,
  invertMatrix: invertMatrix, skMatrix: skMatrix, styleToValue: styleToValue, contextError: contextError,
  unpremultiplyTable: unpremultiplyTable, unpremultiplyFactors: unpremultiplyFactors,
  decodedImage: decodedImage, temporaryImage: temporaryImage, KEPT_PAINT_SETTINGS: KEPT_PAINT_SETTINGS,
  settingsKeepingPaint: settingsKeepingPaint, canvasText: canvasText, MAX_CANVAS_SIDE: MAX_CANVAS_SIDE,
  MAX_CANVAS_AREA: MAX_CANVAS_AREA, CanvasRenderingContext2D: CanvasRenderingContext2D,
  release2DRemains: release2DRemains, make2DContext: make2DContext,
  OffscreenCanvasRenderingContext2D: OffscreenCanvasRenderingContext2D,
  SHAPED_TEXT_CACHE_SIZE: SHAPED_TEXT_CACHE_SIZE, TEXT_MASK_GAMMA: TEXT_MASK_GAMMA,
  TEXT_LARGEST_MASK: TEXT_LARGEST_MASK, maskTables: maskTables, maskTable: maskTable,
  textScratch: textScratch, drawCorrectedText: drawCorrectedText, TextMetrics: TextMetrics,
  rasterFont: rasterFont, shapedTexts: shapedTexts, shapedText: shapedText, baselineShift: baselineShift,
  emAscentShare: emAscentShare, letterSpacingPixels: letterSpacingPixels, layoutText: layoutText,
  alignedStart: alignedStart, GLYPH_ATLAS_SIZE: GLYPH_ATLAS_SIZE, GLYPH_ATLAS_GAP: GLYPH_ATLAS_GAP,
  GLYPH_PHASES: GLYPH_PHASES, glyphAtlasState: glyphAtlasState, glyphAtlas: glyphAtlas,
  clearGlyphAtlas: clearGlyphAtlas, placeInGlyphAtlas: placeInGlyphAtlas, glyphScratch: glyphScratch,
  glyphEntry: glyphEntry, glyphAtlasImage: glyphAtlasImage, drawAtlasText: drawAtlasText,
  TEXTURE_SOURCE_MEMORY_AREA: TEXTURE_SOURCE_MEMORY_AREA, });
//# sourceURL=vornix-canvas2d.js
*/};
DEFERRED_INSIDE.canvas2d = 'canvas';

// ---------------------------------------------------------------------------
// Starting the game: its script runs under its own name; a page (an .html
// game) goes to the page's reader (page/loading.js).

const runScriptText = (function runScriptText(source, name) {
  if (typeof rawUtils.execScript === 'function') rawUtils.execScript(source, name);
});

const runGame = (function runGame() {
  const file = typeof global._file === 'string' && global._file ? global._file : 'index.js';
  if (/\.html?$/i.test(file)) {
    const html = loadScriptText(file);
    if (html === null) return;
    if (html === '') rawLog("vornix.js: the game page '" + file + "' is missing or empty");
    else deferred('page').loadPage(file, html);
    return;
  }
  // A folder with both index.html and index.js is a page that loads its
  // script (as compilers to WebAssembly write them): the page is the game.
  if (file === 'index.js') {
    const html = loadScriptText('index.html');
    if (html === null) return;
    if (html !== '') { deferred('page').loadPage('index.html', html); return; }
  }
  const text = loadScriptText(file);
  if (text === null) return;
  if (text === '') { rawLog("vornix.js: the game script '" + file + "' is missing or empty"); return; }
  setDocumentPath(normalizePath('/' + file));
  runScriptText(text, file);
});

// ---------------------------------------------------------------------------
// The globals of the page. Those that a deferred group makes are accessors
// until first read or written: the first read compiles the group, and from
// then on (or from the first write) the global is a plain value. The page
// group's values are its windowGlobals (page/window.js), the other groups'
// their top-level names.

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
    'BiquadFilterNode DelayNode WaveShaperNode ChannelSplitterNode ChannelMergerNode PeriodicWave OfflineAudioCompletionEvent ' +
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

// ---------------------------------------------------------------------------
// The functions the library calls. Until the game first uses the page (a
// page global, a window handler, a touch), the page group is not compiled:
// nothing of the page can be waiting for an event or a frame.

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
})(this);
