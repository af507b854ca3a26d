// ---------------------------------------------------------------------------
// Element lookup: descendants in document order, and the selectors of
// querySelector(All), matches and closest.

import { HTML_NAMESPACE, Element } from './nodes.js';

function descendants(root) {
  const out = [];
  (function walk(node) {
    for (const child of node.childNodes) {
      if (child instanceof Element) { out.push(child); walk(child); }
    }
  })(root);
  return out;
}

// HTML elements match a tag name in any case, those of XML documents their own.
function tagMatcher(name) {
  const exact = String(name);
  const upper = exact.toUpperCase();
  return function (e) { return exact === '*' || e.tagName === (e.namespaceURI === HTML_NAMESPACE ? upper : exact); };
}

function classMatcher(names) {
  const wanted = String(names).split(/\s+/).filter(Boolean);
  return function (e) { return wanted.every(function (n) { return e.classList.contains(n); }); };
}

// Selectors: compound selectors (tag, #id, .class, [attr], [attr=value]) joined
// by descendant or child combinators, in comma-separated lists.
function parseSelectorList(text) {
  return String(text).split(',').map(function (part) {
    const chain = [];
    const tokens = part.trim().replace(/\s*>\s*/g, ' > ').split(/\s+/).filter(Boolean);
    let combinator = ' ';
    for (const token of tokens) {
      if (token === '>') { combinator = '>'; continue; }
      chain.push({ combinator: combinator, test: compoundMatcher(token) });
      combinator = ' ';
    }
    if (!chain.length) throw new SyntaxError("'" + text + "' is not a valid selector.");
    return chain;
  });
}

function compoundMatcher(token) {
  const tests = [];
  const re = /(^[a-zA-Z][\w-]*|^\*)|#([\w-]+)|\.([\w-]+)|\[\s*([\w-]+)\s*(?:([~|^$*]?=)\s*(?:"([^"]*)"|'([^']*)'|([^\]\s]*)))?\s*\]/g;
  let match;
  let consumed = 0;
  while ((match = re.exec(token)) !== null) {
    if (match.index !== consumed) break;
    consumed = re.lastIndex;
    if (match[1]) tests.push(tagMatcher(match[1]));
    else if (match[2]) { const id = match[2]; tests.push(function (e) { return e.id === id; }); }
    else if (match[3]) tests.push(classMatcher(match[3]));
    else if (match[4]) {
      const name = match[4];
      const op = match[5];
      const value = match[6] !== undefined ? match[6] : match[7] !== undefined ? match[7] : match[8];
      tests.push(function (e) {
        const actual = e.getAttribute(name);
        if (actual === null) return false;
        if (!op) return true;
        switch (op) {
          case '=': return actual === value;
          case '~=': return actual.split(/\s+/).indexOf(value) >= 0;
          case '^=': return actual.indexOf(value) === 0;
          case '$=': return actual.slice(-value.length) === value;
          case '*=': return actual.indexOf(value) >= 0;
          case '|=': return actual === value || actual.indexOf(value + '-') === 0;
        }
        return false;
      });
    }
  }
  if (consumed !== token.length) throw new SyntaxError("'" + token + "' is not a valid selector.");
  return function (e) { return tests.every(function (t) { return t(e); }); };
}

function matchesChain(element, chain) {
  let i = chain.length - 1;
  if (!chain[i].test(element)) return false;
  let node = element;
  while (i > 0) {
    const combinator = chain[i].combinator;
    i--;
    if (combinator === '>') {
      node = node.parentNode;
      if (!(node instanceof Element) || !chain[i].test(node)) return false;
    } else {
      do { node = node.parentNode; } while (node instanceof Element && !chain[i].test(node));
      if (!(node instanceof Element)) return false;
    }
  }
  return true;
}

function querySelectorAll(root, selector, firstOnly) {
  const chains = parseSelectorList(selector);
  const out = [];
  for (const element of descendants(root)) {
    if (chains.some(function (chain) { return matchesChain(element, chain); })) {
      out.push(element);
      if (firstOnly) break;
    }
  }
  return out;
}

export { descendants, tagMatcher, classMatcher, parseSelectorList, matchesChain, querySelectorAll };
