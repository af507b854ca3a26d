// ---------------------------------------------------------------------------
// Asset names. The page lives at http://localhost/<game file>; URLs on that
// origin and relative URLs name assets of the game, and "/Sys/..." names the
// player's or app's own files.

const PAGE_ORIGIN = 'http://localhost';
let documentPath = '/index.html';
// The readyState a document made now starts with ('complete' once the boot
// is over: the page group can be compiled after it).
let bootReadyState = 'loading';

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
