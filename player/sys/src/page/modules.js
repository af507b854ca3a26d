// ---------------------------------------------------------------------------
// Module scripts and import maps on the page. As in browsers, the page's
// module scripts run once the document is parsed, in document order, after
// its classic scripts and before DOMContentLoaded; a module script added by
// a script runs in a later task. Their errors reach the page's `error` event
// and, unhandled, the library's report with the module's file and line; a
// module that cannot be had fires `error` on its element.

import { importMap, joinURL, specifierAsURL } from '../core/modules.js';
import { rawLog, rawUtils } from '../core/raw.js';
import { PAGE_ORIGIN, assetNameOf, documentPath, resolveURL } from '../web/assets.js';
import { queueTask } from '../web/timers.js';
import { Event } from '../dom/events.js';
import { errorLocation, exceptionHandledByPage } from './errors.js';
import { warnOnce } from '../core/console.js';

function isModuleScript(element) {
  return element.type.trim().toLowerCase() === 'module';
}

function isImportMap(element) {
  return element.type.trim().toLowerCase() === 'importmap';
}

// Module scripts found by the parser, run when it is done.
const parsedModuleScripts = [];
let moduleScriptStarted = false;

// A <script type="importmap">: its imports and scopes join the page's map,
// the first definition of a specifier winning. Too late once a module
// script has started, as in browsers.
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

// The parser met a module script (inline text with the line it starts on).
function parsedModuleScript(element, text, line) {
  parsedModuleScripts.push({ element: element, text: text, line: line });
}

function runParsedModuleScripts() {
  const scripts = parsedModuleScripts.splice(0, parsedModuleScripts.length);
  for (const script of scripts) runModuleScript(script.element, script.text, script.line);
}

// A module script added by a running script.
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

// What a module threw, as an uncaught exception: the page's `error` event
// first, then the library's report, placed where the error arose (its
// stack's first frame, or, for a SyntaxError in a module's text, where the
// engine says).
function reportModuleError(error) {
  let where = errorLocation(error);
  // The bootstrap's own frames (vornix.js, vornix-GROUP.js) are where the
  // loader met the error, not where it arose: the engine knows better (a
  // SyntaxError's place in the module's text).
  if (where.filename === '' || /(^|\/)vornix(-[\w-]+)?\.js$/.test(where.filename)) {
    const place = typeof rawUtils.errorPlace === 'function' ? rawUtils.errorPlace(error) : undefined;
    if (Array.isArray(place)) where = { filename: place[0], lineno: place[1], colno: place[2] };
  }
  if (exceptionHandledByPage(error, where)) return;
  if (typeof rawUtils.reportError === 'function') rawUtils.reportError(error, where.filename, where.lineno);
}

export { connectedModuleScript, documentURL, isImportMap, isModuleScript, parsedModuleScript, readImportMap, runParsedModuleScripts };
