// ---------------------------------------------------------------------------
// Script loading: an HTML page runs its <script> elements in document order
// and keeps its canvases. (importScripts belongs to worker scopes only: a
// library that finds it on the window takes the page for a worker.)

function decodeEntities(text) {
  return text.replace(/&(#x[0-9a-fA-F]+|#\d+|amp|lt|gt|quot|apos|nbsp);/g, function (m, code) {
    switch (code) {
      case 'amp': return '&';
      case 'lt': return '<';
      case 'gt': return '>';
      case 'quot': return '"';
      case 'apos': return "'";
      case 'nbsp': return '\u00a0';
    }
    return String.fromCodePoint(code[1] === 'x' ? parseInt(code.slice(2), 16) : parseInt(code.slice(1), 10));
  });
}

function parseAttributes(text) {
  const attributes = [];
  const re = /([^\s=\/>]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g;
  let m;
  while ((m = re.exec(text)) !== null) {
    attributes.push([m[1].toLowerCase(), decodeEntities(m[2] !== undefined ? m[2] : m[3] !== undefined ? m[3] : m[4] !== undefined ? m[4] : '')]);
  }
  return attributes;
}

const VOID_ELEMENTS = { area: 1, base: 1, br: 1, col: 1, embed: 1, hr: 1, img: 1, input: 1, link: 1, meta: 1, source: 1, track: 1, wbr: 1 };

// A small HTML reader: elements with their attributes go into the document
// (html, head and body are the document's own); classic scripts run as the
// parser meets them, under the page's name for inline ones, with their line
// numbers kept.
function loadPage(name, html) {
  documentPath = '/' + name;
  const titleMatch = /<title[^>]*>([\s\S]*?)<\/title>/i.exec(html);
  if (titleMatch) document.title = decodeEntities(titleMatch[1].trim());
  let current = document.body;
  const re = /<!--[\s\S]*?-->|<!\w[^>]*>|<\/\s*([a-zA-Z][\w-]*)\s*>|<([a-zA-Z][\w-]*)((?:[^>"']|"[^"]*"|'[^']*')*)>/g;
  let m;
  while ((m = re.exec(html)) !== null) {
    if (m[1]) {
      const tag = m[1].toLowerCase();
      for (let node = current; node && node !== document; node = node.parentNode) {
        if (node.localName === tag) { current = node.parentNode && node.parentNode !== document ? node.parentNode : document.body; break; }
      }
      if (tag === 'head') current = document.body;
      continue;
    }
    if (!m[2]) continue;
    const tag = m[2].toLowerCase();
    const attributes = parseAttributes(m[3].replace(/\/\s*$/, ''));
    if (tag === 'html' || tag === 'head' || tag === 'body') {
      const element = tag === 'html' ? document.documentElement : tag === 'head' ? document.head : document.body;
      for (const [k, v] of attributes) element.setAttribute(k, v);
      current = tag === 'head' ? document.head : document.body;
      continue;
    }
    if (tag === 'title' || tag === 'style') {
      const close = new RegExp('</' + tag + '\\s*>', 'ig');
      close.lastIndex = re.lastIndex;
      const end = close.exec(html);
      const css = tag === 'style' ? html.slice(re.lastIndex, end ? end.index : html.length) : '';
      if (/@font-face/i.test(css)) deferred('canvas2d').addStyleSheetFontFaces(css);
      re.lastIndex = end ? close.lastIndex : html.length;
      continue;
    }
    const element = createElementByName(tag);
    if (element instanceof HTMLScriptElement) element._script.parserInserted = true;
    for (const [k, v] of attributes) element.setAttribute(k, v);
    current.appendChild(element);
    if (tag === 'script') {
      const close = /<\/script\s*>/ig;
      close.lastIndex = re.lastIndex;
      const end = close.exec(html);
      const body = html.slice(re.lastIndex, end ? end.index : html.length);
      re.lastIndex = end ? close.lastIndex : html.length;
      element.textContent = body;
      if (!element._isClassicScript()) {
        if (element.type.trim().toLowerCase() === 'module') warnOnce('module scripts are not supported; classic scripts are');
        continue;
      }
      element._script.started = true;
      const src = element.getAttribute('src');
      if (src !== null) {
        const asset = assetNameOf(src);
        const text = asset === null ? '' : loadTextAsset(asset);
        if (text === '') {
          rawLog("vornix.js: no script '" + src + "'");
          element.dispatchEvent(new Event('error'));
        } else {
          runScriptElement(element, text, asset);
          element.dispatchEvent(new Event('load'));
        }
      } else {
        // Blank lines put the inline script's lines where they are in the page.
        const line = html.slice(0, m.index + m[0].length).split('\n').length - 1;
        runScriptElement(element, '\n'.repeat(line) + body, name);
      }
      continue;
    }
    if (!VOID_ELEMENTS[tag] && !/\/\s*$/.test(m[3])) current = element;
  }
}
