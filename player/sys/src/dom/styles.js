// ---------------------------------------------------------------------------
// Declared styles: the rules of the page's <style> elements and each
// element's own style attribute, as the longhand properties that placing
// canvases and painting the page's background read (dom/layout.js).
//
// What is read: plain rules (selectors as querySelector takes them) in
// source order and by specificity, the element's own style over them,
// !important over both; at-rules (@media, @font-face, @keyframes...) are
// skipped. The shorthands margin, inset, background and
// background-position are cut into their longhands. No property inherits
// here; layout.js walks the ancestors for those that do.

import { cssName } from './nodes.js';
import { descendants, parseSelectorList, matchesChain } from './selectors.js';
import { document } from './document.js';

// A CSS text split at `separator` outside parentheses and quotes (a data:
// URL inside url() holds semicolons and commas).
function splitCssTopLevel(text, separator) {
  const parts = [];
  let depth = 0, quote = '', start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote) { if (c === '\\') i++; else if (c === quote) quote = ''; continue; }
    if (c === '"' || c === "'") quote = c;
    else if (c === '(') depth++;
    else if (c === ')') depth = Math.max(0, depth - 1);
    else if (depth === 0 && (separator === ' ' ? /\s/.test(c) : c === separator)) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts.map(function (p) { return p.trim(); }).filter(function (p) { return p !== ''; });
}

const BOX_SIDES = ['Top', 'Right', 'Bottom', 'Left'];

// One to four values for the four sides, as margin takes them.
function sideValues(value) {
  const v = splitCssTopLevel(value, ' ');
  if (!v.length || v.length > 4) return null;
  return [v[0], v[1] || v[0], v[2] || v[0], v[3] || v[1] || v[0]];
}

function isCssImage(token) { return /^(url|(repeating-)?(linear|radial|conic)-gradient)\(/i.test(token); }

// The background shorthand: each layer's image, position[/size] and
// repeat (comma-separated, as the longhands take them), the last layer's
// colour.
function backgroundLonghands(value) {
  const out = { backgroundColor: 'transparent' };
  const images = [], sizes = [], positions = [], repeats = [];
  for (const layer of splitCssTopLevel(value, ',')) {
    let image = 'none', size = 'auto', repeat = 'repeat';
    const position = [];
    let sizeNext = false;
    for (const token of splitCssTopLevel(layer, ' ')) {
      if (token === '/') { sizeNext = true; continue; }
      if (isCssImage(token) || token === 'none') { image = token; continue; }
      if (/^(repeat|no-repeat|repeat-x|repeat-y|space|round)$/i.test(token)) { repeat = token.toLowerCase(); continue; }
      if (/^(scroll|fixed|local|border-box|padding-box|content-box|text)$/i.test(token)) continue;
      const slash = token.indexOf('/');
      if (slash >= 0) {
        if (slash > 0) position.push(token.slice(0, slash));
        if (token.slice(slash + 1)) size = token.slice(slash + 1);
        sizeNext = !token.slice(slash + 1);
        continue;
      }
      if (sizeNext) { size = size === 'auto' ? token : size + ' ' + token; continue; }
      if (/^(left|right|top|bottom|center)$/i.test(token) || /^-?[\d.]/.test(token)) { position.push(token); continue; }
      out.backgroundColor = token;
    }
    images.push(image);
    sizes.push(size);
    positions.push(position.length ? position.join(' ') : '0% 0%');
    repeats.push(repeat);
  }
  out.backgroundImage = images.every(function (i) { return i === 'none'; }) ? 'none' : images.join(', ');
  out.backgroundSize = sizes.join(', ');
  out.backgroundPosition = positions.join(', ');
  out.backgroundRepeat = repeats.join(', ');
  return out;
}

// A declaration as longhands: { property: value } (camelCase names).
function longhandDeclarations(name, value) {
  const out = {};
  if (name === 'margin' || name === 'padding') {
    const sides = sideValues(value);
    if (sides) for (let i = 0; i < 4; i++) out[name + BOX_SIDES[i]] = sides[i];
  } else if (name === 'inset') {
    const sides = sideValues(value);
    if (sides) for (let i = 0; i < 4; i++) out[BOX_SIDES[i].toLowerCase()] = sides[i];
  } else if (name === 'background') {
    Object.assign(out, backgroundLonghands(value));
  } else {
    out[name] = value;
  }
  return out;
}

// ----- style sheets

// Selector specificity as one number: ids, then classes and attributes,
// then element names.
function selectorSpecificity(selector) {
  const ids = (selector.match(/#[\w-]+/g) || []).length;
  const classes = (selector.match(/\.[\w-]+|\[[^\]]*\]|:(?!:)[\w-]+/g) || []).length;
  const names = (selector.replace(/#[\w-]+|\.[\w-]+|\[[^\]]*\]|:+[\w-]+(\([^)]*\))?/g, ' ').match(/(^|[\s>+~])[a-zA-Z][\w-]*/g) || []).length;
  return ids * 1e6 + classes * 1e3 + names;
}

// Rules of one style sheet's text: [{ selector, match, specificity, order,
// declarations: [[property, value, important]] }].
function parseStyleSheet(text) {
  const rules = [];
  const css = String(text).replace(/\/\*[\s\S]*?\*\//g, '');
  let at = 0;
  while (at < css.length) {
    const open = css.indexOf('{', at);
    if (open < 0) break;
    const prelude = css.slice(at, open).trim();
    // The block's end, counting nested blocks (of @media and the like).
    let depth = 1, end = open + 1;
    for (; end < css.length && depth; end++) {
      if (css[end] === '{') depth++;
      else if (css[end] === '}') depth--;
    }
    const body = css.slice(open + 1, end - 1);
    at = end;
    if (prelude[0] === '@' || !prelude) continue;
    const declarations = [];
    for (const part of splitCssTopLevel(body, ';')) {
      const colon = part.indexOf(':');
      if (colon <= 0) continue;
      let value = part.slice(colon + 1).trim();
      const important = /!\s*important$/i.test(value);
      if (important) value = value.replace(/!\s*important$/i, '').trim();
      const longhands = longhandDeclarations(cssName(part.slice(0, colon).trim().toLowerCase()), value);
      for (const property of Object.keys(longhands)) declarations.push([property, longhands[property], important]);
    }
    for (const selector of splitCssTopLevel(prelude, ',')) {
      let chains;
      try {
        chains = parseSelectorList(selector.replace(/:root\b/g, 'html'));
      } catch (e) {
        continue;   // a selector this page's matching does not know: the rule is left out
      }
      rules.push({ selector: selector, chains: chains, specificity: selectorSpecificity(selector), declarations: declarations });
    }
  }
  return rules;
}

// The rules of every <style> element in the document, in document order,
// parsed again only when a sheet's text changed.
const parsedStyleSheets = new WeakMap();   // style element → { text, rules }
function documentStyleRules() {
  const rules = [];
  for (const element of descendants(document)) {
    if (element.localName !== 'style') continue;
    const text = element.textContent;
    let parsed = parsedStyleSheets.get(element);
    if (!parsed || parsed.text !== text) {
      parsed = { text: text, rules: parseStyleSheet(text) };
      parsedStyleSheets.set(element, parsed);
    }
    for (const rule of parsed.rules) rules.push(rule);
  }
  return rules;
}

function ruleMatches(rule, element) {
  for (const chain of rule.chains) {
    try {
      if (matchesChain(element, chain)) return true;
    } catch (e) { /* a selector that cannot match */ }
  }
  return false;
}

// The element's declared longhands: the rules that match it, by
// specificity then order, its own style over them, !important over all.
// `rules` may be given for many elements at once.
function declaredStyle(element, rules) {
  rules = rules || documentStyleRules();
  const matched = [];
  for (let i = 0; i < rules.length; i++) if (ruleMatches(rules[i], element)) matched.push({ rule: rules[i], order: i });
  matched.sort(function (a, b) { return a.rule.specificity - b.rule.specificity || a.order - b.order; });
  const out = {};
  const important = {};
  for (const { rule } of matched) {
    for (const [property, value, isImportant] of rule.declarations) {
      if (isImportant) important[property] = value;
      else out[property] = value;
    }
  }
  const own = element.style;
  if (own) {
    // Longhands set on the element win over its shorthands.
    const names = Object.keys(own);
    for (const pass of [0, 1]) {
      for (const name of names) {
        const value = own[name];
        if (value === undefined || value === null || String(value) === '') continue;
        const longhands = longhandDeclarations(name, String(value).replace(/!\s*important$/i, '').trim());
        const shorthand = Object.keys(longhands).length !== 1 || !(name in longhands);
        if (shorthand !== (pass === 0)) continue;
        Object.assign(out, longhands);
      }
    }
  }
  return Object.assign(out, important);
}

export { splitCssTopLevel, BOX_SIDES, longhandDeclarations, documentStyleRules, declaredStyle };
