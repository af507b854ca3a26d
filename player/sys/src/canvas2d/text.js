// ---------------------------------------------------------------------------
// Text on the 2D canvas: shaped with kerning and ligatures (the rasteriser's
// HarfBuzz), placed by textAlign, textBaseline and maxWidth, measured with
// the metrics browsers give, and drawn with glyph outlines rasterised as a
// browser's software canvas draws them (grey-scale antialiasing, slight
// hinting, glyph origins on whole pixels).

import { resolveFontFace } from './fonts.js';
import { faceTypeface, shapeText } from './kit.js';
import { finiteNumbers } from './paths.js';
import { blendWord } from './blit.js';
import { multiplyMatrix, skMatrix, canvasText, CanvasRenderingContext2D } from './context.js';
import { drawAtlasText } from './glyphs.js';

const SHAPED_TEXT_CACHE_SIZE = 256;

// Browsers correct the coverage of glyph masks for the text's luminance
// (dark text is drawn heavier, light text lighter), as Skia's mask gamma does;
// the rasteriser here draws plain coverage. So filled text in a plain colour
// is drawn as coverage into a scratch surface, the coverage is corrected here
// through a table, and the result is put down as an image: the same curve as
// Skia's, with the exponent that matches Chromium's text on this system
// (fitted on text of eight grey levels over black and white).
const TEXT_MASK_GAMMA = 0.56;
// Glyphs this large are drawn as paths, without the correction, as in Skia.
const TEXT_LARGEST_MASK = 256;
const maskTables = new Map();

// The corrected coverage (0..1) of each raw coverage 0..255 for text of
// colour rgba.
function maskTable(rgba) {
  const g = TEXT_MASK_GAMMA;
  const luma = 0.2126 * Math.pow(rgba[0] / 255, g) + 0.7152 * Math.pow(rgba[1] / 255, g) + 0.0722 * Math.pow(rgba[2] / 255, g);
  const src = Math.round(Math.pow(luma, 1 / g) * 255) / 255;
  let table = maskTables.get(src);
  if (table) return table;
  table = new Float32Array(256);
  const dst = 1 - src;
  const linSrc = Math.pow(src, g), linDst = Math.pow(dst, g);
  for (let i = 0; i < 256; i++) {
    const a = i / 255;
    if (Math.abs(src - dst) < 1 / 256) { table[i] = a; continue; }
    const out = Math.pow(linSrc * a + (1 - a) * linDst, 1 / g);
    table[i] = Math.min(1, Math.max(0, (out - dst) / (src - dst)));
  }
  maskTables.set(src, table);
  return table;
}

// A scratch surface of at least width x height for text coverage.
function textScratch(context, width, height) {
  const CK = context._CK;
  let scratch = context._textScratch;
  if (!scratch || scratch.width < width || scratch.height < height) {
    if (scratch) { scratch.surface.delete(); CK.Free(scratch.memory); }
    const w = Math.max(width, scratch ? scratch.width : 0, 64), h = Math.max(height, scratch ? scratch.height : 0, 32);
    // Premultiplied, in memory of its own: the coverage is read from there.
    const memory = CK.Malloc(Uint8Array, w * h * 4);
    const surface = CK.MakeRasterDirectSurface({ width: w, height: h, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul,
      colorSpace: CK.ColorSpace.SRGB }, memory, w * 4);
    scratch = { surface: surface, canvas: surface.getCanvas(), memory: memory, width: w, height: h };
    if (!context._textScratch) Object.defineProperty(context, '_textScratch', { value: scratch, writable: true });
    else context._textScratch = scratch;
  }
  return scratch;
}

// Draws glyphs, already placed by `frame` (a matrix from the text's own
// coordinates to user space), in colour rgba with corrected coverage.
// Answers false when the text is not drawn this way.
function drawCorrectedText(context, layout, frame, rgba, localBounds) {
  const CK = context._CK;
  const state = context._state;
  const m = multiplyMatrix(state.matrix, frame);
  if (Math.hypot(m[0], m[1]) * state.font.size > TEXT_LARGEST_MASK || Math.hypot(m[2], m[3]) * state.font.size > TEXT_LARGEST_MASK) return false;
  // The text's box on the canvas, in whole pixels.
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const [x, y] of [[localBounds[0], localBounds[1]], [localBounds[2], localBounds[1]], [localBounds[0], localBounds[3]], [localBounds[2], localBounds[3]]]) {
    const dx = m[0] * x + m[2] * y + m[4], dy = m[1] * x + m[3] * y + m[5];
    left = Math.min(left, dx); right = Math.max(right, dx); top = Math.min(top, dy); bottom = Math.max(bottom, dy);
  }
  left = Math.max(0, Math.floor(left)); top = Math.max(0, Math.floor(top));
  right = Math.min(context._width, Math.ceil(right)); bottom = Math.min(context._height, Math.ceil(bottom));
  if (!(right > left && bottom > top)) return true;
  const width = right - left, height = bottom - top;
  const scratch = textScratch(context, width, height);
  const canvas = scratch.canvas;
  canvas.save();
  canvas.clipRect(CK.LTRBRect(0, 0, width, height), CK.ClipOp.Intersect, false);
  canvas.clear(CK.TRANSPARENT);
  canvas.concat(skMatrix([m[0], m[1], m[2], m[3], m[4] - left, m[5] - top]));
  const paint = new CK.Paint();
  paint.setAntiAlias(true);
  // In the text's own colour: the rasteriser's glyph masks depend on it.
  paint.setColorInt(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], 255));
  canvas.drawGlyphs(layout.glyphs, layout.positions, 0, 0, layout.font, paint);
  paint.delete();
  canvas.restore();
  const info = { width: width, height: height, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
  const coverage = new Uint8Array(CK.HEAPU8.buffer, scratch.memory.byteOffset, scratch.width * scratch.height * 4);
  const table = maskTable(rgba);
  const alpha = rgba[3] / 255 * state.globalAlpha;
  // The text's premultiplied pixels for each coverage value.
  const shades = new Uint32Array(256);
  for (let c = 1; c < 256; c++) {
    const a = table[c] * alpha;
    shades[c] = (Math.round(255 * a) << 24 | Math.round(rgba[2] * a) << 16 | Math.round(rgba[1] * a) << 8 | Math.round(rgba[0] * a)) >>> 0;
  }
  const direct = !context._gpu && state.composite === 'source-over' && !state.clipped && !context._shadowVisible();
  // Blended here, as the sprite loop blends (blit.js), or made an image for
  // the rasteriser to composite.
  const target = direct ? context._pixelWords() : null;
  const out = direct ? null : new Uint32Array(width * height);
  for (let y = 0; y < height; y++) {
    let from = y * scratch.width * 4 + 3;
    let o = direct ? (top + y) * context._width + left : y * width;
    for (let x = 0; x < width; x++, from += 4, o++) {
      const c = coverage[from];
      if (!c) continue;
      const p = shades[c];
      if (direct) blendWord(target, o, p & 0xff00ff, (p >>> 8) & 0xff00ff, 256);
      else out[o] = p;
    }
  }
  if (direct) {
    context._changed();
    return true;
  }
  const image = CK.MakeImage(info, new Uint8Array(out.buffer), width * 4);
  if (!image) return true;
  const imagePaint = context._paintFor({ rgba: [0, 0, 0, 255] }, false);
  if (imagePaint) {
    imagePaint.setAntiAlias(false);
    context._draw(imagePaint, function (c, p) { c.drawImage(image, left, top, p); }, true);
  }
  image.delete();
  return true;
}

class TextMetrics {
  constructor(values) {
    for (const key of Object.keys(values)) Object.defineProperty(this, key, { value: values[key], enumerable: true });
  }
}

// The rasteriser's font for a resolved face at a size.
function rasterFont(context, face, size) {
  const CK = context._CK;
  const typeface = faceTypeface(CK, face.record);
  if (!typeface) return null;
  const key = face.record.id + '/' + size + '/' + face.syntheticBold + '/' + face.syntheticItalic;
  let font = context._fonts.get(key);
  if (!font) {
    font = new CK.Font(typeface, size);
    font._key = key;
    font.setEdging(CK.FontEdging.AntiAlias);
    font.setHinting(CK.FontHinting.Slight);
    font.setSubpixel(true);
    font.setLinearMetrics(true);
    if (face.syntheticBold) font.setEmbolden(true);
    if (face.syntheticItalic) font.setSkewX(-0.25);
    const metrics = font.getMetrics();
    font._ascent = Math.round(-metrics.ascent);
    font._descent = Math.round(metrics.descent);
    // The em box, for the top, middle and bottom baselines: the face's
    // typographic ascent and descent scaled to the size, in 64ths.
    const share = emAscentShare(face.record, -metrics.ascent, metrics.descent);
    font._emAscent = Math.round(size * share * 64) / 64;
    font._emDescent = size - font._emAscent;
    context._fonts.set(key, font);
  }
  return font;
}

const shapedTexts = new Map();
function shapedText(CK, face, size, text) {
  const key = face.record.id + '/' + size + '/' + text;
  let shaped = shapedTexts.get(key);
  if (shaped) {
    shapedTexts.delete(key);
  } else {
    shaped = shapeText(CK, face.record, size, text);
    if (shapedTexts.size >= SHAPED_TEXT_CACHE_SIZE) shapedTexts.delete(shapedTexts.keys().next().value);
  }
  shapedTexts.set(key, shaped);
  return shaped;
}

// Where the alphabetic baseline lies below the anchor's y for a textBaseline.
function baselineShift(baseline, font) {
  switch (baseline) {
    case 'top': return font._emAscent;
    case 'hanging': return font._ascent * 4 / 5;
    case 'middle': return (font._emAscent - font._emDescent) / 2;
    case 'bottom': return -font._emDescent;
    case 'ideographic': return -font._descent;
    default: return 0;
  }
}

// The share of the em above the baseline: the OS/2 table's typographic
// ascender over ascender plus descender, or the same of the face's metrics
// when it has no such table.
function emAscentShare(record, ascent, descent) {
  if (record.emAscentShare === undefined) {
    let share = ascent / (ascent + descent);
    try {
      const view = new DataView(record.bytes);
      const tables = view.getUint16(4);
      for (let i = 0; i < tables; i++) {
        const entry = 12 + 16 * i;
        if (view.getUint32(entry) !== 0x4f532f32) continue;  // 'OS/2'
        const at = view.getUint32(entry + 8);
        const typoAscender = view.getInt16(at + 68), typoDescender = view.getInt16(at + 70);
        if (typoAscender - typoDescender > 0) share = typoAscender / (typoAscender - typoDescender);
      }
    } catch (e) {
      // A table past the end of the bytes: the metrics' share stands.
    }
    record.emAscentShare = share;
  }
  return record.emAscentShare;
}

function letterSpacingPixels(text) {
  const n = parseFloat(text);
  return isFinite(n) ? n : 0;
}

// Everything a text call needs: the font, glyphs, positions and width.
function layoutText(context, text) {
  const CK = context._CK;
  const state = context._state;
  const face = resolveFontFace(state.font);
  const size = state.font.size;
  const font = rasterFont(context, face, size);
  if (!font) return null;
  const shaped = shapedText(CK, face, size, canvasText(text));
  let positions = shaped.positions;
  let width = shaped.width;
  const spacing = letterSpacingPixels(state.letterSpacing);
  if (spacing) {
    positions = positions.slice();
    for (let i = 0; i < shaped.glyphs.length; i++) positions[2 * i] += i * spacing;
    width += shaped.glyphs.length * spacing;
  }
  return { font: font, glyphs: shaped.glyphs, positions: positions, width: width };
}

function alignedStart(state, width) {
  const rtl = state.direction === 'rtl';
  switch (state.textAlign) {
    case 'center': return -width / 2;
    case 'right': return -width;
    case 'end': return rtl ? 0 : -width;
    case 'start': return rtl ? -width : 0;
    default: return 0;
  }
}

CanvasRenderingContext2D.prototype._drawText = function (method, text, x, y, maxWidth, stroke) {
  x = +x; y = +y;
  if (!finiteNumbers(x, y)) return;
  if (maxWidth !== undefined) {
    maxWidth = +maxWidth;
    if (!(maxWidth > 0) || !isFinite(maxWidth)) return;
  }
  const layout = layoutText(this, text);
  if (!layout || !layout.glyphs.length) return;
  const state = this._state;
  const squeeze = maxWidth !== undefined && maxWidth < layout.width ? maxWidth / layout.width : 1;
  const originX = x + alignedStart(state, layout.width * squeeze);
  const originY = y + baselineShift(state.textBaseline, layout.font);
  const style = stroke ? state.stroke : state.fill;
  const font = layout.font;
  const size = state.font.size;
  const frame = [squeeze, 0, 0, 1, originX, originY];
  if (!stroke && style.rgba && !this._shadowVisible()) {
    const bounds = [-size, -font._ascent - size, layout.width + size, font._descent + size];
    // On the GPU, from the glyph atlas where it can (glyphs.js).
    if (this._gpu && squeeze === 1 && drawAtlasText(this, layout, originX, originY, style.rgba, font._key)) return;
    if (drawCorrectedText(this, layout, frame, style.rgba, bounds)) return;
  }
  // Glyphs placed in user space, so that gradients and patterns stay where
  // the style put them; maxWidth narrows the glyphs themselves.
  const positions = new Float32Array(layout.positions.length);
  for (let i = 0; i < positions.length; i += 2) {
    positions[i] = originX + layout.positions[i] * squeeze;
    positions[i + 1] = originY + layout.positions[i + 1];
  }
  const paint = this._paintFor(style, stroke);
  if (squeeze !== 1) font.setScaleX(squeeze);
  this._draw(paint, function (canvas, p) { canvas.drawGlyphs(layout.glyphs, positions, 0, 0, font, p); });
  if (squeeze !== 1) font.setScaleX(1);
};

CanvasRenderingContext2D.prototype.fillText = function (text, x, y, maxWidth) {
  if (arguments.length < 3) throw new TypeError("Failed to execute 'fillText' on 'CanvasRenderingContext2D': 3 arguments required, but only " + arguments.length + ' present.');
  this._drawText('fillText', text, x, y, maxWidth, false);
};

CanvasRenderingContext2D.prototype.strokeText = function (text, x, y, maxWidth) {
  if (arguments.length < 3) throw new TypeError("Failed to execute 'strokeText' on 'CanvasRenderingContext2D': 3 arguments required, but only " + arguments.length + ' present.');
  this._drawText('strokeText', text, x, y, maxWidth, true);
};

CanvasRenderingContext2D.prototype.measureText = function (text) {
  if (arguments.length < 1) throw new TypeError("Failed to execute 'measureText' on 'CanvasRenderingContext2D': 1 argument required, but only 0 present.");
  const state = this._state;
  const layout = layoutText(this, text);
  if (!layout) return new TextMetrics({ width: 0 });
  const font = layout.font;
  const shift = baselineShift(state.textBaseline, font);
  const dx = alignedStart(state, layout.width);
  let left = 0, top = 0, right = 0, bottom = 0;
  if (layout.glyphs.length) {
    const bounds = font.getGlyphBounds(layout.glyphs, null);
    left = Infinity; top = Infinity; right = -Infinity; bottom = -Infinity;
    for (let i = 0; i < layout.glyphs.length; i++) {
      const l = bounds[4 * i], t = bounds[4 * i + 1], r = bounds[4 * i + 2], b = bounds[4 * i + 3];
      if (r <= l || b <= t) continue;
      const px = layout.positions[2 * i], py = layout.positions[2 * i + 1];
      left = Math.min(left, px + l); right = Math.max(right, px + r);
      top = Math.min(top, py + t); bottom = Math.max(bottom, py + b);
    }
    if (left === Infinity) left = top = right = bottom = 0;
  }
  return new TextMetrics({
    width: layout.width,
    actualBoundingBoxLeft: -(left + dx),
    actualBoundingBoxRight: right + dx,
    actualBoundingBoxAscent: -top - shift,
    actualBoundingBoxDescent: bottom + shift,
    fontBoundingBoxAscent: font._ascent - shift,
    fontBoundingBoxDescent: font._descent + shift,
    alphabeticBaseline: -shift,
    hangingBaseline: font._ascent * 4 / 5 - shift,
    ideographicBaseline: -font._descent - shift,
  });
};

export { maskTable };
