// ---------------------------------------------------------------------------
// Asset names. The page lives at http://localhost/<game file>; URLs on that
// origin and relative URLs name assets of the game, and "/Sys/..." names the
// player's or app's own files.

import { rawUtils } from '../core/raw.js';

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

export { PAGE_ORIGIN, documentPath, bootReadyState, setDocumentPath, setBootReadyState, normalizePath,
  resolveURL, assetNameOf, loadTextAsset, loadScriptText };
