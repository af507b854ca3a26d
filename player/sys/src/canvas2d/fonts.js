// ---------------------------------------------------------------------------
// Fonts for the 2D canvas: the CSS font shorthand, the faces a family name
// finds (the page's own through FontFace, document.fonts and @font-face, then
// the runtime's DejaVu faces under /Sys/fonts/ for the generic families), and
// the typefaces the rasteriser draws them with.

import { rawUtils, noop } from '../core/raw.js';
import { assetNameOf } from '../web/assets.js';
import { warnOnce } from '../core/console.js';
import { EventTarget } from '../dom/events.js';
import { queueTask } from '../web/timers.js';
import { deferred } from '../core/deferred.js';

const FONT_SIZE_KEYWORDS = { 'xx-small': 9, 'x-small': 10, small: 13, medium: 16, large: 18, 'x-large': 24, 'xx-large': 32, 'xxx-large': 48 };
const FONT_WEIGHT_KEYWORDS = { normal: 400, bold: 700, bolder: 700, lighter: 100 };
const FONT_STRETCH_KEYWORDS = ['ultra-condensed', 'extra-condensed', 'condensed', 'semi-condensed', 'semi-expanded', 'expanded', 'extra-expanded', 'ultra-expanded'];
// Sizes relative to the canvas element's font, which is the page's 16px.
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

// The CSS font shorthand as the canvas takes it: { style, weight, variant,
// stretch, size (px), families: [{name, quoted}], text (as serialised) }, or
// null when the text is not a font.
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
  // Serialised as Chromium does: style (oblique as italic), weight, caps,
  // size in pixels, families (names of several words quoted); no stretch.
  const words = [];
  if (font.style !== 'normal') words.push('italic');
  if (font.weight !== 400) words.push(font.weight === 700 ? 'bold' : String(font.weight));
  if (font.variant !== 'normal') words.push(font.variant);
  words.push(formatCssNumber(font.size) + 'px');
  font.text = words.join(' ') + ' ' + families.map(function (f) { return f.quoted || / /.test(f.name) ? '"' + f.name + '"' : f.name; }).join(', ');
  return font;
}

// ----- faces

// The runtime's own faces, by family; the generic families name them.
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

// Page faces by lower-case family: [{ weight, style, face: FontFace }].
const pageFontFaces = new Map();
let fontFaceCounter = 0;

// A face the rasteriser can use: its bytes become a typeface on first use.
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

// The face a parsed font draws with: { record, syntheticBold, syntheticItalic }.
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

// ----- FontFace and document.fonts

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

// The bytes of the first url() of a CSS src descriptor that names
// something the page has: a game asset, an object URL (blob:) or a data:
// URL; null when none does.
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
    // Faces made from bytes are loaded at once, as in a browser.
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
    // Reading takes one task, as a load from the network would.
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

// The faces of a font shorthand's families that the page added.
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

// The @font-face rules of a style sheet's text, added to document.fonts and
// loaded at once, as a page's fonts are when text needs them.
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


export { FONT_STRETCH_KEYWORDS, parseCssFont, resolveFontFace, fontError, fontFaceSet, addStyleSheetFontFaces };
