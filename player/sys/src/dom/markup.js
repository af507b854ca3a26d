// ---------------------------------------------------------------------------
// Markup: the page's HTML, innerHTML, outerHTML and insertAdjacentHTML,
// DOMParser and XMLSerializer. The bundled parser reads a text in one pass
// (time linear in its length, whatever is left unclosed) and calls back for
// each tag, text and comment; the builder here puts the page's nodes where a
// browser's tree builder does for the markup games ship: head elements in
// the head until the first element of the body, html, head and body mapped
// to the document's own, fragments without them.

import { htmlparser2 } from 'htmlparser2';
import { deferred } from '../core/deferred.js';
import { domTypeError, notOfType, argumentsRequired } from '../core/errors.js';
import { Node, HTML_NAMESPACE, Text, Comment, Element, HTMLElement } from './nodes.js';
import { HTMLScriptElement } from './elements.js';
import { createElementByName, Document, makeHTMLDocument, document } from './document.js';
import { pageScriptMet } from '../page/loading.js';
import { warnOnce } from '../core/console.js';

const HEAD_ELEMENTS = new Set(['base', 'basefont', 'bgsound', 'link', 'meta', 'noscript', 'script', 'style', 'template', 'title']);
// As in Chromium, elements nested deeper than this go in beside the last
// element at this depth, so that a page of unclosed tags stays a tree whose
// every walk from a node to the root is short.
const MAXIMUM_MARKUP_DEPTH = 512;
const XML_TYPES = new Set(['text/xml', 'application/xml', 'application/xhtml+xml', 'image/svg+xml']);

// Line numbers of offsets into a text, for offsets that only grow: one pass
// over the text in all.
function lineCounter(text) {
  let at = 0, line = 0;
  return function lineOf(offset) {
    for (; at < offset && at < text.length; at++) if (text.charCodeAt(at) === 10) line++;
    return line;
  };
}

// An element of an XML document: its names keep their case, and it is in no
// namespace unless it says so.
function xmlElement(name, attributes) {
  const element = new Element(name);
  element.tagName = element.nodeName = name;
  element.localName = name.slice(name.indexOf(':') + 1);
  element.namespaceURI = attributes[name.indexOf(':') >= 0 ? 'xmlns:' + name.slice(0, name.indexOf(':')) : 'xmlns'] || null;
  return element;
}

// Reads `text` into the node `target` (before the child how.before, when
// given: text a script writes goes in after that script). how: { xml } for an XML document;
// { document } to map html, head and body to that document's own; { page }
// (with document) for the page itself, whose scripts run as they close and
// whose title and style sheets count; else a fragment, whose scripts never run.
function buildMarkup(text, target, how) {
  const doc = how.document || null;
  const stack = [target];
  let bodyStarted = false;
  let parser = null;
  const lineOf = how.page ? lineCounter(text) : null;
  const top = function () { return stack[Math.min(stack.length, MAXIMUM_MARKUP_DEPTH) - 1]; };
  const insert = function (parent, node) {
    if (how.before && parent === target && how.before.parentNode === target) target.insertBefore(node, how.before);
    else parent.appendChild(node);
  };
  // Where an element or text goes: a document's head until the body's first
  // content, which starts the body.
  const parentFor = function (name) {
    const node = top();
    if (!doc || (node !== doc && node !== doc.documentElement && node !== doc.head)) return node;
    if (!bodyStarted && name !== null && HEAD_ELEMENTS.has(name)) return doc.head;
    bodyStarted = true;
    return doc.body;
  };
  const handler = {
    onopentag: function (name, attributes) {
      if (!how.xml && (name === 'html' || name === 'head' || name === 'body')) {
        if (!doc) { stack.push(top()); return; }
        const element = name === 'html' ? doc.documentElement : name === 'head' ? doc.head : doc.body;
        if (name === 'body') bodyStarted = true;
        for (const key of Object.keys(attributes)) if (!element.hasAttribute(key)) element.setAttribute(key, attributes[key]);
        stack.push(element);
        return;
      }
      const element = how.xml ? xmlElement(name, attributes) : createElementByName(name);
      if (element instanceof HTMLScriptElement) {
        element._script.parserInserted = true;
        if (!how.page) element._script.started = true;
        else element._script.line = lineOf(parser.endIndex + 1);
      }
      for (const key of Object.keys(attributes)) element.setAttribute(key, attributes[key]);
      insert(parentFor(how.xml ? null : name), element);
      stack.push(element);
    },
    onclosetag: function (name) {
      const element = stack.pop();
      if (!doc || how.xml) return;
      if (name === 'title' && element.parentNode === doc.head) doc.title = element.textContent.replace(/[\t\n\f\r ]+/g, ' ').trim();
      if (!how.page) return;
      if (name === 'style' && /@font-face/i.test(element.textContent)) deferred('canvas2d').addStyleSheetFontFaces(element.textContent);
      else if (name === 'script' && how.before !== undefined && element.hasAttribute('src')) writtenScripts.push(element);
      else if (name === 'script') pageScriptMet(element, element.textContent, element._script.line);
    },
    ontext: function (data) {
      const node = top();
      if (doc && !how.xml && !bodyStarted && (node === doc || node === doc.documentElement || node === doc.head) && !/[^\t\n\f\r ]/.test(data)) return;
      const parent = how.xml ? node : parentFor(null);
      const last = how.before && parent === target ? how.before.previousSibling : parent.lastChild;
      if (last instanceof Text) last.data += data;
      else insert(parent, new Text(data));
    },
    oncomment: function (data) {
      const node = top();
      insert(node === doc && !how.xml ? doc.documentElement : node, new Comment(data));
    },
  };
  parser = new htmlparser2.Parser(handler, {
    xmlMode: !!how.xml, decodeEntities: true, lowerCaseTags: !how.xml, lowerCaseAttributeNames: !how.xml,
    recognizeSelfClosing: !!how.xml, recognizeCDATA: !!how.xml,
  });
  parser.end(String(text));
}

// document.write while the page loads: the markup goes in right after the
// script that writes it; inline scripts in it run at once, those with src
// once the writing script has returned (runWrittenScripts), as in browsers.
// Once the page has loaded, writing would replace it (document.open), which
// is not done.
const writtenScripts = [];
function runWrittenScripts() {
  while (writtenScripts.length) {
    const element = writtenScripts.shift();
    pageScriptMet(element, element.textContent, 0);
  }
}

function writeMarkup(text) {
  const script = document.currentScript;
  if (document.readyState !== 'loading' || !script || !script._script.parserInserted || !script.parentNode) {
    warnOnce('document.write after the page has loaded would replace the page; the text is ignored');
    return;
  }
  // Each write goes after the last: before what followed the script when it
  // first wrote.
  const state = script._script;
  if (!('writeBefore' in state)) state.writeBefore = script.nextSibling;
  buildMarkup(text, script.parentNode, { document: document, page: true, before: state.writeBefore });
}

// The HTML of a fragment: its nodes in a context element, for innerHTML and
// insertAdjacentHTML.
function parseFragment(text) {
  const holder = new HTMLElement('#fragment');
  buildMarkup(text, holder, {});
  return holder.childNodes.slice();
}

// ----- Serializing, as innerHTML, outerHTML and XMLSerializer do.

const VOID_ELEMENT_NAMES = new Set(['area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'frame', 'hr', 'img', 'input',
  'keygen', 'link', 'meta', 'param', 'source', 'track', 'wbr']);
const RAW_TEXT_PARENTS = new Set(['style', 'script', 'xmp', 'iframe', 'noembed', 'noframes', 'plaintext']);

function escapeMarkup(text, inAttribute, xml) {
  text = String(text).replace(/&/g, '&amp;');
  if (!xml) text = text.replace(/\u00a0/g, '&nbsp;');
  if (inAttribute) return text.replace(/"/g, '&quot;').replace(xml ? /</g : /$^/g, '&lt;');
  return text.replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function serializeNode(node, xml, root) {
  if (node instanceof Text) {
    const parent = node.parentNode;
    return !xml && parent instanceof Element && RAW_TEXT_PARENTS.has(parent.localName) ? node.data : escapeMarkup(node.data, false, xml);
  }
  if (node instanceof Comment) return '<!--' + node.data + '-->';
  if (node instanceof Document) {
    let out = '';
    for (const child of node.childNodes) out += serializeNode(child, xml, true);
    return out;
  }
  if (!(node instanceof Element)) return '';
  const inHTML = node.namespaceURI === HTML_NAMESPACE;
  const name = inHTML ? node.localName : node.tagName;
  let out = '<' + name;
  // As XML, an HTML element says its namespace where its parent's differs.
  if (xml && inHTML && !node._attributes.has('xmlns') && (root !== false || !(node.parentNode instanceof Element) ||
      node.parentNode.namespaceURI !== HTML_NAMESPACE)) {
    out += ' xmlns="' + HTML_NAMESPACE + '"';
  }
  for (const [key, value] of node._attributes) out += ' ' + key + '="' + escapeMarkup(value, true, xml) + '"';
  if (inHTML && VOID_ELEMENT_NAMES.has(name)) return out + (xml ? ' />' : '>');
  if (xml && !inHTML && !node.childNodes.length) return out + '/>';
  return out + '>' + serializeChildren(node, xml) + '</' + name + '>';
}

function serializeChildren(node, xml) {
  let out = '';
  for (const child of node.childNodes) out += serializeNode(child, xml, false);
  return out;
}

// ----- DOMParser and XMLSerializer.

class DOMParser {
  parseFromString(text, type) {
    if (arguments.length < 2) throw domTypeError('DOMParser', 'parseFromString', argumentsRequired(2, arguments.length));
    type = String(type);
    if (type === 'text/html') {
      const doc = makeHTMLDocument();
      buildMarkup(text, doc, { document: doc });
      doc.readyState = 'complete';
      return doc;
    }
    if (!XML_TYPES.has(type)) {
      throw domTypeError('DOMParser', 'parseFromString', "The provided value '" + type + "' is not a valid enum value of type DOMParserSupportedType.");
    }
    const doc = new Document();
    buildMarkup(text, doc, { xml: true });
    doc.contentType = type;
    doc.readyState = 'complete';
    return doc;
  }
}

class XMLSerializer {
  serializeToString(node) {
    if (!(node instanceof Node)) throw domTypeError('XMLSerializer', 'serializeToString', notOfType(1, 'Node'));
    return serializeNode(node, true);
  }
}

export { buildMarkup, writeMarkup, runWrittenScripts, parseFragment, serializeNode, serializeChildren, DOMParser, XMLSerializer };
