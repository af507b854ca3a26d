// ---------------------------------------------------------------------------
// Starting the game: its script runs under its own name; a page (an .html
// game) goes to the page's reader (page/loading.js).

import { rawUtils, rawLog } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { setDocumentPath, normalizePath, loadScriptText } from '../web/assets.js';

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

export { runScriptText, runGame };
