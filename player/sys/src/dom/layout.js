// ---------------------------------------------------------------------------
// Where elements are on the surface, without a layout engine: each element's
// box comes from its own declared style and its containing block, as if it
// were the first child there (siblings do not push each other). CSS pixels
// are the surface's pixels (devicePixelRatio is 1).
//
// - The viewport is the surface. html's box is the viewport; body's is the
//   viewport less body's margins (8px each unless its style says
//   otherwise), at the viewport's height.
// - A box's size is its style's width and height (px, %, vw, vh, vmin, vmax,
//   em, rem, pt, and calc() of sums of those). A canvas with only one of
//   them keeps its drawing buffer's proportions; a canvas with neither is
//   stretched over the surface, unless its style places it (absolute or
//   fixed, or offsets), where it has its drawing buffer's size (and one
//   stretched by left/right, top/bottom takes that).
//   Another element without a width fills its containing block's width, and
//   without a height its containing block's height.
// - position: static and relative boxes sit at their parent's box plus
//   their margins (auto side margins centre a block; a flex parent's
//   justify-content/align-items center or flex-end place its child);
//   absolute boxes in the nearest positioned ancestor's box (else the
//   viewport) by left/top/right/bottom; fixed boxes in the viewport.
//   transform: translate(...) moves a box (% of its own size).
// - Shown: in the document, no display: none on it or above it, visibility
//   (inherited) not hidden or collapse; opacity multiplies down the tree.
//   Stacking: negative z-index, then boxes that are not positioned, then
//   positioned ones with z-index auto or 0, then positive z-index, each in
//   document order; a box inside a positioned ancestor with a z-index
//   stacks with that ancestor.

import { deferred } from '../core/deferred.js';
import { surface } from '../core/surface.js';
import { Element } from './nodes.js';
import { HTMLCanvasElement } from './elements.js';
import { document } from './document.js';
import { BOX_SIDES, documentStyleRules, declaredStyle } from './styles.js';

// A length in px, or null (auto, none, or what is not a length here).
// `base` is what a percentage is of.
function cssLength(value, base) {
  if (value === undefined || value === null) return null;
  const text = String(value).trim().toLowerCase();
  if (text === '' || text === 'auto' || text === 'none') return null;
  const calc = /^calc\((.*)\)$/.exec(text);
  if (calc) {
    // Sums and differences of lengths (the operators need spaces around them).
    const terms = calc[1].split(/\s+([+-])\s+/);
    let total = cssLength(terms[0], base);
    for (let i = 1; i + 1 < terms.length && total !== null; i += 2) {
      const term = cssLength(terms[i + 1], base);
      if (term === null) return null;
      total += terms[i] === '+' ? term : -term;
    }
    return total;
  }
  const m = /^(-?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(px|%|vw|vh|vmin|vmax|em|rem|pt|pc|in|cm|mm|q)?$/.exec(text);
  if (!m) return null;
  const n = parseFloat(m[1]);
  switch (m[2]) {
    case undefined: return n === 0 ? 0 : null;   // a number without a unit is no length (but 0)
    case 'px': return n;
    case '%': return base === null ? null : n * base / 100;
    case 'vw': return n * surface.width / 100;
    case 'vh': return n * surface.height / 100;
    case 'vmin': return n * Math.min(surface.width, surface.height) / 100;
    case 'vmax': return n * Math.max(surface.width, surface.height) / 100;
    case 'em': case 'rem': return n * 16;
    case 'pt': return n * 4 / 3;
    case 'pc': return n * 16;
    case 'in': return n * 96;
    case 'cm': return n * 96 / 2.54;
    case 'mm': return n * 96 / 25.4;
    case 'q': return n * 96 / 101.6;
  }
  return null;
}

function viewportBox() { return { x: 0, y: 0, width: surface.width, height: surface.height }; }

function positionOf(style) {
  const position = String(style.position || 'static').trim().toLowerCase();
  return position === 'absolute' || position === 'fixed' || position === 'relative' || position === 'sticky' ? position : 'static';
}

// The translation of transform: translate(x[, y]) / translateX / translateY
// (other transforms are not applied).
function translationOf(style, width, height) {
  const transform = String(style.transform || '').trim();
  let dx = 0, dy = 0;
  const re = /translate(X|Y|3d)?\(([^)]*)\)/gi;
  let m;
  while ((m = re.exec(transform)) !== null) {
    const args = m[2].split(',').map(function (a) { return a.trim(); });
    const axis = (m[1] || '').toUpperCase();
    if (axis === 'Y') dy += cssLength(args[0], height) || 0;
    else {
      dx += cssLength(args[0], width) || 0;
      if (axis !== 'X' && args.length > 1) dy += cssLength(args[1], height) || 0;
    }
  }
  return [dx, dy];
}

// The box of an element on the surface: { x, y, width, height }, its
// border box (padding and borders are not counted). `rules`: the page's
// style rules, read once for many elements.
function elementBox(element, rules) {
  rules = rules || documentStyleRules();
  if (!(element instanceof Element) || element === document.documentElement) return viewportBox();
  const style = declaredStyle(element, rules);
  const viewport = viewportBox();
  if (element === document.body) {
    const margins = BOX_SIDES.map(function (side) {
      const v = cssLength(style['margin' + side], surface.width);
      return v === null ? 8 : v;
    });
    return { x: margins[3], y: margins[0], width: Math.max(0, surface.width - margins[1] - margins[3]),
      height: Math.max(0, surface.height - margins[0] - margins[2]) };
  }
  const parent = element.parentNode instanceof Element ? element.parentNode : null;
  const position = positionOf(style);
  let container;
  if (position === 'fixed' || !parent) container = viewport;
  else if (position === 'absolute') {
    container = viewport;
    for (let node = parent; node instanceof Element && node !== document.documentElement; node = node.parentNode) {
      if (positionOf(declaredStyle(node, rules)) !== 'static') {
        container = elementBox(node, rules);
        break;
      }
    }
  } else container = elementBox(parent, rules);
  const out = position === 'absolute' || position === 'fixed';
  const isCanvas = element instanceof HTMLCanvasElement;
  const length = function (name, base) { return cssLength(style[name], base); };
  const margin = {};
  for (const side of BOX_SIDES) {
    const text = String(style['margin' + side] || '').trim().toLowerCase();
    margin[side] = text === 'auto' ? 'auto' : cssLength(text, container.width) || 0;
  }
  const m = function (side) { return margin[side] === 'auto' ? 0 : margin[side]; };
  const left = length('left', container.width), right = length('right', container.width);
  const top = length('top', container.height), bottom = length('bottom', container.height);
  let width = length('width', container.width), height = length('height', container.height);
  if (isCanvas) {
    const intrinsicWidth = element.width, intrinsicHeight = element.height;
    if (width === null && out && left !== null && right !== null) width = container.width - left - right - m('Left') - m('Right');
    if (height === null && out && top !== null && bottom !== null) height = container.height - top - bottom - m('Top') - m('Bottom');
    // No size and no place of its own: stretched over the surface. A canvas
    // its style places (absolute, fixed, or offsets) keeps its buffer's size.
    const placed = out || left !== null || right !== null || top !== null || bottom !== null;
    if (width === null && height === null && !placed) return viewport;
    if (width === null && height === null) { width = intrinsicWidth; height = intrinsicHeight; }
    if (width === null) width = intrinsicHeight > 0 ? height * intrinsicWidth / intrinsicHeight : 0;
    if (height === null) height = intrinsicWidth > 0 ? width * intrinsicHeight / intrinsicWidth : 0;
  } else {
    if (width === null) width = container.width - (out && left !== null ? left : 0) - (out && right !== null ? right : 0) - m('Left') - m('Right');
    if (height === null) height = container.height - (out && top !== null ? top : 0) - (out && bottom !== null ? bottom : 0) - m('Top') - m('Bottom');
  }
  width = Math.max(0, width);
  height = Math.max(0, height);
  let x, y;
  if (out) {
    if (left !== null && right !== null && margin.Left === 'auto' && margin.Right === 'auto') x = container.x + left + (container.width - left - right - width) / 2;
    else if (left !== null) x = container.x + left + m('Left');
    else if (right !== null) x = container.x + container.width - right - m('Right') - width;
    else x = (parent ? elementBox(parent, rules).x : 0) + m('Left');
    if (top !== null && bottom !== null && margin.Top === 'auto' && margin.Bottom === 'auto') y = container.y + top + (container.height - top - bottom - height) / 2;
    else if (top !== null) y = container.y + top + m('Top');
    else if (bottom !== null) y = container.y + container.height - bottom - m('Bottom') - height;
    else y = (parent ? elementBox(parent, rules).y : 0) + m('Top');
  } else {
    const parentStyle = parent ? declaredStyle(parent, rules) : {};
    const flex = /flex$/.test(String(parentStyle.display || '').trim().toLowerCase());
    const block = String(style.display || '').trim().toLowerCase() === 'block';
    const place = function (value, free) {
      value = String(value || '').trim().toLowerCase();
      if (value === 'center') return free / 2;
      if (value === 'flex-end' || value === 'end' || value === 'right' || value === 'bottom') return free;
      return 0;
    };
    const column = flex && /^column/.test(String(parentStyle.flexDirection || '').trim().toLowerCase());
    const freeX = container.width - width - m('Left') - m('Right');
    const freeY = container.height - height - m('Top') - m('Bottom');
    if (margin.Left === 'auto' && margin.Right === 'auto' && (block || flex)) x = container.x + (container.width - width) / 2;
    else if (margin.Left === 'auto' && (block || flex)) x = container.x + container.width - width - m('Right');
    else x = container.x + m('Left') + (flex ? place(column ? parentStyle.alignItems : parentStyle.justifyContent, freeX) : 0);
    if (flex && margin.Top === 'auto' && margin.Bottom === 'auto') y = container.y + (container.height - height) / 2;
    else y = container.y + m('Top') + (flex ? place(column ? parentStyle.justifyContent : parentStyle.alignItems, freeY) : 0);
    if (position === 'relative') {
      x += left !== null ? left : right !== null ? -right : 0;
      y += top !== null ? top : bottom !== null ? -bottom : 0;
    }
  }
  const shift = translationOf(style, width, height);
  return { x: x + shift[0], y: y + shift[1], width: width, height: height };
}

// ----- what shows

// The canvases of the document that show, bottom first: [{ canvas, box,
// opacity, pointer, background, imageRendering }]: each with its box, its
// opacity (with its ancestors'), whether it takes pointer events, its own
// background colour and how it is scaled (image-rendering, inherited).
function shownCanvases() { return shownElements(function (element) { return element instanceof HTMLCanvasElement; }); }

// The controls a finger can press: buttons, and links and inputs that act on
// a press, given a width and a height by the page. Their boxes take touches
// before the canvases under them, as the start button a game puts over its
// canvas to begin (and to let sound play). A control sized by its content
// has no box of its own here (there is no text layout): it would cover its
// whole parent, so it takes no touch rather than every touch.
const PRESSED_INPUT_TYPES = new Set(['button', 'submit', 'reset', 'image', 'checkbox', 'radio']);
function isPressable(element, rules) {
  const tag = element.localName;
  let pressable = false;
  if (tag === 'button') pressable = true;
  else if (tag === 'a') pressable = element.hasAttribute('href');
  else if (tag === 'input') pressable = PRESSED_INPUT_TYPES.has(String(element.getAttribute('type') || '').toLowerCase());
  if (!pressable) return false;
  const style = declaredStyle(element, rules);
  const sized = function (value) { return value !== undefined && cssLength(value, surface.width) !== null; };
  return sized(style.width) && sized(style.height);
}

// The shown elements `accept` takes, in paint order (bottom first), each with
// its box, opacity, stacking, whether it takes pointer events and its image
// rendering.
function shownElements(accept) {
  const rules = documentStyleRules();
  const found = [];
  let order = 0;
  (function walk(node, visible, opacity, stacking, pointer, rendering) {
    for (const child of node.childNodes) {
      if (!(child instanceof Element)) continue;
      const style = declaredStyle(child, rules);
      if (String(style.display || '').trim().toLowerCase() === 'none' || child.hidden === true || child.hasAttribute('hidden')) continue;
      const visibility = String(style.visibility || '').trim().toLowerCase();
      const childVisible = visibility === 'hidden' || visibility === 'collapse' ? false : visibility === 'visible' ? true : visible;
      const own = style.opacity === undefined || String(style.opacity).trim() === '' ? 1 : parseFloat(style.opacity);
      const childOpacity = opacity * (isFinite(own) ? Math.min(1, Math.max(0, own)) : 1);
      const pointerEvents = String(style.pointerEvents || '').trim().toLowerCase();
      const childPointer = pointerEvents === '' || pointerEvents === 'inherit' ? pointer : pointerEvents !== 'none';
      const ownRendering = String(style.imageRendering || '').trim().toLowerCase();
      const childRendering = ownRendering && ownRendering !== 'inherit' ? ownRendering : rendering;
      let childStacking = stacking;
      const positioned = positionOf(style) !== 'static';
      const z = parseInt(style.zIndex, 10);
      if (positioned && stacking === null) childStacking = { z: isFinite(z) ? z : 0, positioned: true, root: isFinite(z) };
      else if (positioned && isFinite(z) && stacking !== null && !stacking.root) childStacking = { z: z, positioned: true, root: true };
      if (accept(child) && childVisible && childOpacity > 0) {
        found.push({ canvas: child, element: child, box: elementBox(child, rules), opacity: childOpacity, order: order,
          z: childStacking ? childStacking.z : 0, positioned: !!childStacking, pointer: childPointer,
          background: style.backgroundColor || null, imageRendering: childRendering });
      }
      order++;
      walk(child, childVisible, childOpacity, childStacking, childPointer, childRendering);
    }
  })(document, true, 1, null, true, 'auto');
  // Paint order: negative z, in-flow boxes, positioned at 0, positive z.
  const layer = function (entry) { return entry.z < 0 ? entry.z - 1 : entry.z > 0 ? entry.z + 1 : entry.positioned ? 0.5 : 0; };
  found.sort(function (a, b) { return layer(a) - layer(b) || a.order - b.order; });
  return found;
}

// The topmost shown canvas whose box holds the point (x, y) and which takes
// pointer events, or null.
function canvasAtPoint(x, y) {
  const shown = shownCanvases();
  for (let i = shown.length - 1; i >= 0; i--) {
    const { box, pointer } = shown[i];
    if (pointer && x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height) return shown[i].canvas;
  }
  return null;
}

// What a touch at (x, y) lands on: the topmost shown canvas or control whose
// box holds the point and which takes pointer events, or null.
function pointerTargetAtPoint(x, y) {
  const rules = documentStyleRules();
  const shown = shownElements(function (element) { return element instanceof HTMLCanvasElement || isPressable(element, rules); });
  for (let i = shown.length - 1; i >= 0; i--) {
    const { box, pointer } = shown[i];
    if (pointer && box.width > 0 && box.height > 0 && x >= box.x && y >= box.y && x < box.x + box.width && y < box.y + box.height) return shown[i].element;
  }
  return null;
}

// ----- the page's background

// What paints under the canvases: the root's background, or body's when
// the root has none (as in CSS); its colour as [r, g, b, a] (white when
// neither sets one, as a browser's page), and the image layer (a gradient or
// url(), or null) with its size, position and repeat.
function pageBackground() {
  const rules = documentStyleRules();
  const parseColor = deferred('canvas2d').parseCssColor;
  const layerOf = function (element) {
    if (!element) return null;
    const style = declaredStyle(element, rules);
    const color = style.backgroundColor === undefined ? null : parseColor(style.backgroundColor);
    const image = style.backgroundImage && String(style.backgroundImage).trim() !== 'none' ? String(style.backgroundImage).trim() : null;
    if ((!color || color[3] === 0) && !image) return null;
    return { color: color || [0, 0, 0, 0], image: image, size: String(style.backgroundSize || 'auto').trim(),
      position: String(style.backgroundPosition || '0% 0%').trim(), repeat: String(style.backgroundRepeat || 'repeat').trim().toLowerCase() };
  };
  const layer = layerOf(document.documentElement) || layerOf(document.body);
  if (!layer) return { color: [255, 255, 255, 255], image: null };
  // Under a translucent colour the canvas of the browser is white.
  const c = layer.color;
  const a = c[3] / 255;
  layer.color = [Math.round(c[0] * a + 255 * (1 - a)), Math.round(c[1] * a + 255 * (1 - a)), Math.round(c[2] * a + 255 * (1 - a)), 255];
  return layer;
}

export { cssLength, elementBox, shownCanvases, canvasAtPoint, pointerTargetAtPoint, pageBackground };
