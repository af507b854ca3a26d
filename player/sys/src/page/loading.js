// ---------------------------------------------------------------------------
// Script loading: an HTML page runs its <script> elements in document order
// and keeps its canvases. (importScripts belongs to worker scopes only: a
// library that finds it on the window takes the page for a worker.)

import { rawLog, rawUtils } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { documentPath, setDocumentPath } from '../web/assets.js';
import { Event } from '../dom/events.js';
import { runScriptElement, classicScriptSource } from '../dom/elements.js';
import { document } from '../dom/document.js';
import { documentURL, isImportMap, isModuleScript, parsedModuleScript, readImportMap, runParsedModuleScripts } from './modules.js';

// The page: the bundled parser's tree goes into the document (html, head and
// body are the document's own); classic scripts run as the parser meets
// their end tag, under the page's name for inline ones, with their line
// numbers kept; module scripts run when it is done (page/modules.js).
function loadPage(name, html) {
  setDocumentPath('/' + name);
  pageScripts.ran = 0;
  pageScripts.skipped = [];
  deferred('html').buildMarkup(html, document, { document: document, page: true });
  runParsedModuleScripts();
  if (pageScripts.ran === 0 && pageScripts.skipped.length > 0) reportNoScriptRan(name);
}

// The page's scripts that ran and those it had to skip (with why): a page
// none of whose scripts could run is a game that does not start, and says so
// as a script error of the page.
const pageScripts = { ran: 0, skipped: [] };

function reportNoScriptRan(name) {
  const which = pageScripts.skipped.map(function (s) { return "'" + s.src + "' (" + s.why + ')'; }).join(', ');
  const message = 'none of the scripts of the page ran: ' + which;
  rawLog('vornix.js: ' + name + ': ' + message);
  if (typeof rawUtils.execScript === 'function') rawUtils.execScript('throw new Error(' + JSON.stringify(message) + ');', name);
}

// A script element of the page, at its end tag: a classic one runs now (one
// with src from its asset, fired load or error), a module one when the page
// is read, an import map joins the page's.
function pageScriptMet(element, body, line) {
  if (isImportMap(element)) { readImportMap(body, documentURL()); return; }
  if (isModuleScript(element)) { pageScripts.ran++; parsedModuleScript(element, body, line); return; }
  // A page that has modules skips the scripts meant for browsers without.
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
    // Blank lines put the inline script's lines where they are in the page.
    pageScripts.ran++;
    runScriptElement(element, '\n'.repeat(line) + body, documentPath.slice(1));
  }
  // Scripts with src that this one wrote (document.write) run now.
  deferred('html').runWrittenScripts();
}

export { loadPage, pageScriptMet };
