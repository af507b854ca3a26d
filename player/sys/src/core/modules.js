// ---------------------------------------------------------------------------
// ES modules: where a specifier leads. The library compiles and links the
// modules (_utils.importModule, and the engine's import()); it asks this
// resolver for the asset and URL of every import. Specifiers resolve as in a
// browser: URLs relative to the importing module (or, for import() in a
// classic script, to that script), "/..." from the game's root, and bare
// names through the page's import maps (page/modules.js fills them).

import { PAGE_ORIGIN, assetNameOf, normalizePath } from '../web/assets.js';
import { rawUtils } from './raw.js';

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

export { importMap, joinURL, specifierAsURL };
