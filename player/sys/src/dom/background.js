// ---------------------------------------------------------------------------
// The page's background image layers (html's, else body's), painted with a
// 2D context over the whole surface, which is their positioning area:
// linear-gradient and radial-gradient (angles, sides and corners; circles
// and ellipses with their size keywords or lengths, at a position; colour
// stops in % or px), and url() images (assets, data: and blob: URLs) with
// background-size (auto, cover, contain, lengths), background-position and
// background-repeat. Layers paint from the last to the first, as in CSS.
// conic and repeating gradients are not painted (a warning says so).

import { deferred } from '../core/deferred.js';
import { warnOnce } from '../core/console.js';
import { HTMLImageElement } from './elements.js';
import { splitCssTopLevel } from './styles.js';
import { cssLength } from './layout.js';

function cssAngleOf(text) {
  const m = /^(-?[\d.]+)(deg|rad|grad|turn)$/.exec(text.trim().toLowerCase());
  if (!m) return null;
  const n = parseFloat(m[1]);
  return m[2] === 'deg' ? n : m[2] === 'rad' ? n * 180 / Math.PI : m[2] === 'grad' ? n * 0.9 : n * 360;
}

// Colour stops as [offset 0-1, colour text], positions filled in as CSS
// does: the first at 0, the last at 1, others spread evenly between known
// ones, none before an earlier one.
function gradientStops(parts, length) {
  const stops = [];
  for (const part of parts) {
    const tokens = splitCssTopLevel(part, ' ');
    if (!tokens.length) continue;
    const color = tokens[0];
    const positions = tokens.slice(1).map(function (t) { const px = cssLength(t, length); return px === null ? null : px / (length || 1); });
    if (deferred('canvas2d').parseCssColor(color) === null) continue;   // a colour hint, or no colour
    if (!positions.length) stops.push([null, color]);
    for (const p of positions) stops.push([p, color]);
  }
  if (!stops.length) return stops;
  if (stops[0][0] === null) stops[0][0] = 0;
  if (stops[stops.length - 1][0] === null) stops[stops.length - 1][0] = 1;
  for (let i = 1; i < stops.length; i++) if (stops[i][0] !== null) stops[i][0] = Math.max(stops[i][0], stops[i - 1][0]);
  for (let i = 1; i < stops.length; i++) {
    if (stops[i][0] !== null) continue;
    let j = i;
    while (stops[j][0] === null) j++;
    const from = stops[i - 1][0], to = stops[j][0];
    for (let k = i; k < j; k++) stops[k][0] = from + (to - from) * (k - i + 1) / (j - i + 1);
    i = j;
  }
  return stops;
}

function addStops(gradient, stops) {
  for (const [offset, color] of stops) gradient.addColorStop(Math.min(1, Math.max(0, offset)), color);
}

const SIDE_ANGLES = { top: 0, right: 90, bottom: 180, left: 270 };

function paintLinearGradient(context, args, width, height) {
  let angle = 180;
  let first = args[0] ? args[0].trim().toLowerCase() : '';
  const given = cssAngleOf(first);
  if (given !== null) { angle = given; args = args.slice(1); }
  else if (/^to\s/.test(first)) {
    const sides = first.slice(3).trim().split(/\s+/);
    const corner = Math.atan2(height, width) * 180 / Math.PI;
    const has = function (side) { return sides.indexOf(side) >= 0; };
    if (sides.length === 1) angle = SIDE_ANGLES[sides[0]] !== undefined ? SIDE_ANGLES[sides[0]] : 180;
    else if (has('top') && has('right')) angle = corner;
    else if (has('bottom') && has('right')) angle = 180 - corner;
    else if (has('bottom') && has('left')) angle = 180 + corner;
    else angle = 360 - corner;
    args = args.slice(1);
  }
  const radians = angle * Math.PI / 180;
  const dx = Math.sin(radians), dy = -Math.cos(radians);
  const length = Math.abs(width * dx) + Math.abs(height * dy);
  const cx = width / 2, cy = height / 2;
  const gradient = context.createLinearGradient(cx - dx * length / 2, cy - dy * length / 2, cx + dx * length / 2, cy + dy * length / 2);
  addStops(gradient, gradientStops(args, length));
  context.fillStyle = gradient;
  context.fillRect(0, 0, width, height);
}

function paintRadialGradient(context, args, width, height) {
  let shape = 'ellipse', size = 'farthest-corner', cx = width / 2, cy = height / 2, explicit = null;
  const head = args[0] ? args[0].trim().toLowerCase() : '';
  if (/^(circle|ellipse|closest-side|closest-corner|farthest-side|farthest-corner|at\s)|\sat\s/.test(head) || /^[\d.]+(px|%|em|vw|vh)/.test(head)) {
    args = args.slice(1);
    const at = head.indexOf('at ');
    const shapePart = (at >= 0 ? head.slice(0, at) : head).trim().split(/\s+/).filter(Boolean);
    if (at >= 0) {
      const position = backgroundOffsets(head.slice(at + 3).trim(), width, height, 0, 0);
      cx = position[0];
      cy = position[1];
    }
    const lengths = [];
    for (const token of shapePart) {
      if (token === 'circle' || token === 'ellipse') shape = token;
      else if (/^(closest|farthest)-(side|corner)$/.test(token)) size = token;
      else lengths.push(token);
    }
    if (lengths.length === 1) { shape = shape === 'ellipse' && !shapePart.includes('ellipse') ? 'circle' : shape; explicit = [cssLength(lengths[0], width), cssLength(lengths[0], height)]; }
    if (lengths.length === 2) { shape = 'ellipse'; explicit = [cssLength(lengths[0], width), cssLength(lengths[1], height)]; }
  }
  const sidesX = [cx, width - cx], sidesY = [cy, height - cy];
  let rx, ry;
  if (explicit && explicit[0] !== null) {
    rx = explicit[0];
    ry = shape === 'circle' ? explicit[0] : explicit[1] !== null ? explicit[1] : explicit[0];
  } else {
    const closest = /^closest/.test(size);
    const pick = closest ? Math.min : Math.max;
    const sx = pick(sidesX[0], sidesX[1]), sy = pick(sidesY[0], sidesY[1]);
    if (shape === 'circle') {
      rx = ry = /side$/.test(size) ? pick(sx, sy) : Math.hypot(sx, sy);
    } else if (/side$/.test(size)) {
      rx = sx; ry = sy;
    } else {
      // An ellipse through the corner, with the sides' proportions.
      rx = sx * Math.SQRT2; ry = sy * Math.SQRT2;
    }
  }
  rx = Math.max(rx, 1e-3); ry = Math.max(ry, 1e-3);
  context.save();
  context.translate(cx, cy);
  context.scale(1, ry / rx);
  const gradient = context.createRadialGradient(0, 0, 0, 0, 0, rx);
  addStops(gradient, gradientStops(args, rx));
  context.fillStyle = gradient;
  context.fillRect(-cx, -cy * rx / ry, width, height * rx / ry);
  context.restore();
}

// background-position as the image's top left: keywords, % of the free
// space, lengths.
function backgroundOffsets(position, areaWidth, areaHeight, imageWidth, imageHeight) {
  const tokens = String(position || '0% 0%').trim().toLowerCase().split(/\s+/).filter(Boolean);
  let xToken = '0%', yToken = '0%';
  const keywordX = { left: '0%', center: '50%', right: '100%' };
  const keywordY = { top: '0%', center: '50%', bottom: '100%' };
  if (tokens.length === 1) {
    if (keywordY[tokens[0]] && tokens[0] !== 'center') { xToken = '50%'; yToken = keywordY[tokens[0]]; }
    else { xToken = keywordX[tokens[0]] || tokens[0]; yToken = '50%'; }
  } else if (tokens.length >= 2) {
    let [a, b] = tokens;
    if (keywordY[a] && a !== 'center' || keywordX[b] && b !== 'center') { const t = a; a = b; b = t; }
    xToken = keywordX[a] || a;
    yToken = keywordY[b] || b;
  }
  const offset = function (token, free) {
    if (/%$/.test(token)) return parseFloat(token) / 100 * free;
    const px = cssLength(token, free);
    return px === null ? 0 : px;
  };
  return [offset(xToken, areaWidth - imageWidth), offset(yToken, areaHeight - imageHeight)];
}

// Images of url() layers, by URL, loading or loaded.
const backgroundImages = new Map();

// Paints an image layer; false while its image is still loading.
function paintImageLayer(context, url, size, position, repeat, width, height) {
  let image = backgroundImages.get(url);
  if (!image) {
    image = new HTMLImageElement();
    image.src = url;
    backgroundImages.set(url, image);
  }
  if (!image.complete) return false;
  const natural = [image.naturalWidth, image.naturalHeight];
  if (!(natural[0] > 0 && natural[1] > 0)) return true;   // it failed to load: nothing to paint
  let w = natural[0], h = natural[1];
  const sizeText = String(size || 'auto').trim().toLowerCase();
  if (sizeText === 'cover' || sizeText === 'contain') {
    const scale = (sizeText === 'cover' ? Math.max : Math.min)(width / w, height / h);
    w *= scale; h *= scale;
  } else {
    const parts = sizeText.split(/\s+/);
    const sw = cssLength(parts[0], width), sh = cssLength(parts[1] || 'auto', height);
    if (sw !== null && sh !== null) { w = sw; h = sh; }
    else if (sw !== null) { h = h * sw / w; w = sw; }
    else if (sh !== null) { w = w * sh / h; h = sh; }
  }
  if (!(w > 0 && h > 0)) return true;
  const [x0, y0] = backgroundOffsets(position, width, height, w, h);
  const repeatX = repeat === 'repeat' || repeat === 'repeat-x' || repeat === 'space' || repeat === 'round';
  const repeatY = repeat === 'repeat' || repeat === 'repeat-y' || repeat === 'space' || repeat === 'round';
  const startX = repeatX ? x0 - Math.ceil(x0 / w) * w : x0, startY = repeatY ? y0 - Math.ceil(y0 / h) * h : y0;
  for (let y = startY; y < height && (repeatY || y === startY); y += h) {
    for (let x = startX; x < width && (repeatX || x === startX); x += w) context.drawImage(image, x, y, w, h);
  }
  return true;
}

// Paints every image layer of the background into the 2D context of its
// canvas (the surface's size); false while an image is loading (the page
// paints it again in a later frame).
function paintBackgroundImage(context, background) {
  const width = context.canvas.width, height = context.canvas.height;
  context.clearRect(0, 0, width, height);
  const layers = splitCssTopLevel(background.image, ',');
  const sizes = splitCssTopLevel(background.size || 'auto', ',');
  const positions = splitCssTopLevel(background.position || '0% 0%', ',');
  const repeats = splitCssTopLevel(background.repeat || 'repeat', ',');
  let ready = true;
  for (let i = layers.length - 1; i >= 0; i--) {
    const layer = layers[i];
    const m = /^([a-z-]+)\(([\s\S]*)\)$/i.exec(layer);
    if (!m) continue;
    const kind = m[1].toLowerCase();
    const args = splitCssTopLevel(m[2], ',');
    if (kind === 'linear-gradient') paintLinearGradient(context, args, width, height);
    else if (kind === 'radial-gradient') paintRadialGradient(context, args, width, height);
    else if (kind === 'url') {
      const url = m[2].trim().replace(/^(["'])([\s\S]*)\1$/, '$2');
      ready = paintImageLayer(context, url, sizes[i % sizes.length], positions[i % positions.length], repeats[i % repeats.length], width, height) && ready;
    } else warnOnce('the page background\'s ' + kind + '() is not painted (linear-gradient, radial-gradient and url() are)');
  }
  return ready;
}

export { paintBackgroundImage };
