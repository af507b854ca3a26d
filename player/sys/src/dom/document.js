// ---------------------------------------------------------------------------
// Document and window.

import { noop } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { surface } from '../core/surface.js';
import { PAGE_ORIGIN, documentPath, bootReadyState } from '../web/assets.js';
import { domTypeError, notOfType } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { Event, MouseEvent, MessageEvent, EventTarget, dispatchEventOn } from './events.js';
import { makeStyle, Node, Text, Element, Comment, illegalConstructor, DocumentFragment, addMembers, PARENT_NODE_MEMBERS, HTML_NAMESPACE } from './nodes.js';
import { descendants, tagMatcher, classMatcher, querySelectorAll } from './selectors.js';
import { queueTask } from '../web/timers.js';
import { HTMLCanvasElement, HTMLImageElement, HTMLScriptElement, HTMLBodyElement, CONTEXT_TOKEN } from './elements.js';
import { HTMLAudioElement, HTMLVideoElement } from './audio.js';
import { inputTarget } from '../input/touch.js';
import { plainElementOfTag } from './interfaces.js';
import { declaredStyle } from './styles.js';

function createElementByName(name) {
  switch (String(name).toLowerCase()) {
    case 'canvas': return new HTMLCanvasElement();
    case 'img': return new HTMLImageElement();
    case 'script': return new HTMLScriptElement();
    case 'audio': return new HTMLAudioElement();
    case 'video': return new HTMLVideoElement();
    case 'body': return new HTMLBodyElement();
    case 'iframe': {
      // A page inside the page would need a window of its own.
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
  // An HTML element for the HTML namespace; in any other (SVG, MathML, a
  // document's own) an element whose names keep their case.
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

// The URL relative URLs of the page resolve against: the page's own, or for
// a game that is a script, the folder the script is in (where a browser's
// page around it would be), so that libraries joining a base and a name get
// the asset's URL.
function documentBaseURI() {
  if (/\.html?$/i.test(documentPath)) return PAGE_ORIGIN + documentPath;
  return PAGE_ORIGIN + documentPath.slice(0, documentPath.lastIndexOf('/') + 1);
}

addMembers(Document, PARENT_NODE_MEMBERS);

// The page's document and those DOMParser and createHTMLDocument make.
class HTMLDocument extends Document {
  constructor(token) {
    if (token !== CONTEXT_TOKEN) throw illegalConstructor();
    super();
  }
}

// An HTML document with its html, head and body.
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

// (The page's own is made before its tree: inserting a node asks whether
// it is now in the page's document.)
const document = new HTMLDocument(CONTEXT_TOKEN);
(function buildDocument() {
  const html = createElementByName('html');
  html.appendChild(createElementByName('head'));
  html.appendChild(createElementByName('body'));
  document.appendChild(html);
})();
// The page's font faces belong to the 2D canvas group (canvas2d/fonts.js).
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

// What a browser computes for the properties pages read: the element's
// declared style (dom/styles.js) over the initial values, and the size of
// its box (dom/layout.js).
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

export { createElementByName, windowNode, Document, documentBaseURI, document, location, history, screen,
  getComputedStyle, matchMedia, postMessage, HTMLDocument, makeHTMLDocument };
