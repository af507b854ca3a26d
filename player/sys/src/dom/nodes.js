// ---------------------------------------------------------------------------
// The page: one document whose size is the drawing surface's.

import { noop } from '../core/raw.js';
import { deferred } from '../core/deferred.js';
import { domTypeError, notOfType, argumentsRequired } from '../core/errors.js';
import { MouseEvent, EventTarget } from './events.js';
import { descendants, tagMatcher, classMatcher, parseSelectorList, matchesChain, querySelectorAll } from './selectors.js';
import { connectedSubtree } from './elements.js';
import { elementBox } from './layout.js';
import { createElementByName, Document, documentBaseURI, document } from './document.js';
import { mutationObservers, queueMutation } from './observers.js';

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

// The page's own code makes nodes with their type and name; a script's
// `new Node()` (or Element, HTMLElement, CharacterData) is refused, as in
// browsers, where only the concrete kinds (Text, Comment, Document) are made
// with new.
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
  // Where another node is: the bits of DOCUMENT_POSITION_*, in tree order.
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
    // A fragment gives its children, in order, and stays empty.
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
  // A copy without a parent: an element with its attributes (and with deep,
  // its descendants), a text or a comment with its data.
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

// Text and comments: their data, and the calls that edit it (each change is
// a mutation observers see).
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
  // The attributes as a NamedNodeMap: by index and by name.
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
  // Attribute names of HTML elements are lower case; in XML they keep theirs.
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
    // Event handler attributes compile to handler functions, as in a page.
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
  // The element's box as dom/layout.js places it (rounded as a browser
  // rounds client sizes); elements outside the document have none.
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
  // There is no layout: the text as it is (with a line break for each <br>
  // in the document, as a browser renders it; a detached element's is its
  // text content), and a text set with its line breaks as <br> elements.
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
  // data-* attributes by their names without the prefix, in camel case.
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

// Nodes or texts as one node: a fragment of them when there are several.
function nodeOfArguments(items) {
  const nodes = Array.from(items, function (item) { return item instanceof Node ? item : new Text(item); });
  if (nodes.length === 1) return nodes[0];
  const fragment = new DocumentFragment();
  for (const node of nodes) fragment.appendChild(node);
  return fragment;
}

// What a node with children has (elements, documents, fragments) and what a
// node with a parent has (elements, texts, comments), as in browsers.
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

// Elements whose content is text, never markup.
const RAW_TEXT_ELEMENTS = new Set(['script', 'style', 'textarea', 'title', 'xmp']);

function rect(x, y, width, height) {
  return { x: x, y: y, left: x, top: y, width: width, height: height, right: x + width, bottom: y + height, toJSON: function () { return this; } };
}

export { makeStyle, cssName, Node, HTML_NAMESPACE, Text, Comment, Element, HTMLElement, rect,
  illegalConstructor, CharacterData, DocumentFragment, addMembers, PARENT_NODE_MEMBERS };
