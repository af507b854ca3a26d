// ---------------------------------------------------------------------------
// Filled text on the GPU from a glyph atlas: each glyph's corrected coverage
// (text.js) is rasterised once, for each quarter-pixel phase it is drawn at
// and each text luminance, into an atlas image that the GPU backend keeps as
// a texture; a text call is then one drawAtlas of quads tinted with the
// text's colour. Glyph masks come out as the rasteriser makes them for the
// whole line (horizontal positions rounded to quarter pixels, vertical ones
// to whole pixels), so the pixels match the line drawn at once, but where
// the antialiased edges of two glyphs overlap.

import { maskTable } from './text.js';

const GLYPH_ATLAS_SIZE = 1024;
const GLYPH_ATLAS_GAP = 1;
// Subpixel phases of a glyph's horizontal position, as the rasteriser
// quantises them.
const GLYPH_PHASES = 4;

let glyphAtlasState = null;

function glyphAtlas(CK) {
  if (!glyphAtlasState) {
    glyphAtlasState = { CK: CK, pixels: new Uint8Array(GLYPH_ATLAS_SIZE * GLYPH_ATLAS_SIZE * 4), entries: new Map(),
      x: 0, y: 0, rowHeight: 0, image: null, dirty: false, scratch: null };
  }
  return glyphAtlasState;
}

// Empties the atlas (when it is full): entries are made again as drawn.
function clearGlyphAtlas(atlas) {
  atlas.pixels.fill(0);
  atlas.entries.clear();
  atlas.x = atlas.y = atlas.rowHeight = 0;
  atlas.dirty = true;
}

// A place of w x h in the atlas, or null when it is full.
function placeInGlyphAtlas(atlas, w, h) {
  if (w + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE || h + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) return null;
  if (atlas.x + w + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) {
    atlas.x = 0;
    atlas.y += atlas.rowHeight;
    atlas.rowHeight = 0;
  }
  if (atlas.y + h + GLYPH_ATLAS_GAP > GLYPH_ATLAS_SIZE) return null;
  const at = [atlas.x, atlas.y];
  atlas.x += w + GLYPH_ATLAS_GAP;
  atlas.rowHeight = Math.max(atlas.rowHeight, h + GLYPH_ATLAS_GAP);
  return at;
}

// The scratch raster surface glyphs are drawn on (width x height at least).
function glyphScratch(atlas, width, height) {
  const CK = atlas.CK;
  let scratch = atlas.scratch;
  if (!scratch || scratch.width < width || scratch.height < height) {
    if (scratch) { scratch.surface.delete(); CK.Free(scratch.memory); }
    const w = Math.max(width, scratch ? scratch.width : 0, 64), h = Math.max(height, scratch ? scratch.height : 0, 64);
    const memory = CK.Malloc(Uint8Array, w * h * 4);
    const surface = CK.MakeRasterDirectSurface({ width: w, height: h, colorType: CK.ColorType.RGBA_8888, alphaType: CK.AlphaType.Premul,
      colorSpace: CK.ColorSpace.SRGB }, memory, w * 4);
    scratch = atlas.scratch = { surface: surface, canvas: surface.getCanvas(), memory: memory, width: w, height: h };
  }
  return scratch;
}

// The atlas entry of one glyph of `font` (fontKey names it) at a phase, for
// text of colour rgba (the rasteriser's masks depend on it too), its
// coverage corrected by `table`: { sx, sy, w, h, left, top } (left and top
// place the mask from the glyph's whole-pixel origin), w 0 for a glyph with
// no pixels; null when the atlas has no room.
function glyphEntry(atlas, font, fontKey, glyph, phase, rgba, table) {
  const key = fontKey + '/' + glyph + '/' + phase + '/' + rgba[0] + ',' + rgba[1] + ',' + rgba[2];
  let entry = atlas.entries.get(key);
  if (entry) return entry;
  const CK = atlas.CK;
  const glyphs = Uint16Array.of(glyph);
  const bounds = font.getGlyphBounds(glyphs, null);
  const offset = phase / GLYPH_PHASES;
  // The mask's box around the outline, a pixel wider each way for hinting
  // and antialiasing.
  const left = Math.floor(bounds[0] + offset) - 2, top = Math.floor(bounds[1]) - 2;
  const right = Math.ceil(bounds[2] + offset) + 2, bottom = Math.ceil(bounds[3]) + 2;
  const w = right - left, h = bottom - top;
  if (!(bounds[2] > bounds[0] && bounds[3] > bounds[1]) || w <= 0 || h <= 0) {
    entry = { sx: 0, sy: 0, w: 0, h: 0, left: 0, top: 0 };
    atlas.entries.set(key, entry);
    return entry;
  }
  let at = placeInGlyphAtlas(atlas, w, h);
  if (!at) return null;
  const scratch = glyphScratch(atlas, w, h);
  const canvas = scratch.canvas;
  canvas.save();
  canvas.clipRect(CK.LTRBRect(0, 0, w, h), CK.ClipOp.Intersect, false);
  canvas.clear(CK.TRANSPARENT);
  const paint = new CK.Paint();
  paint.setAntiAlias(true);
  paint.setColorInt(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], 255));
  canvas.drawGlyphs(glyphs, Float32Array.of(-left + offset, -top), 0, 0, font, paint);
  paint.delete();
  canvas.restore();
  const coverage = new Uint8Array(CK.HEAPU8.buffer, scratch.memory.byteOffset, scratch.width * scratch.height * 4);
  const pixels = atlas.pixels;
  for (let y = 0; y < h; y++) {
    let from = y * scratch.width * 4 + 3;
    let o = ((at[1] + y) * GLYPH_ATLAS_SIZE + at[0]) * 4;
    for (let x = 0; x < w; x++, from += 4, o += 4) {
      const c = coverage[from];
      if (!c) continue;
      const a = Math.round(255 * table[c]);
      pixels[o] = pixels[o + 1] = pixels[o + 2] = pixels[o + 3] = a;
    }
  }
  entry = { sx: at[0], sy: at[1], w: w, h: h, left: left, top: top };
  atlas.entries.set(key, entry);
  atlas.dirty = true;
  return entry;
}

// The atlas as an image of the backend, made again after glyphs were added.
function glyphAtlasImage(atlas) {
  if (atlas.dirty || !atlas.image) {
    const CK = atlas.CK;
    if (atlas.image) atlas.image.delete();
    atlas.image = CK.MakeImage({ width: GLYPH_ATLAS_SIZE, height: GLYPH_ATLAS_SIZE, colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB }, atlas.pixels, GLYPH_ATLAS_SIZE * 4);
    atlas.dirty = false;
  }
  return atlas.image;
}

// Draws a line of glyphs in colour rgba (with the context's globalAlpha)
// from the atlas, its glyph origins at (originX + positions) under a
// transform that only moves. Answers false when it cannot (the atlas is full
// even when emptied, or the transform turns or scales).
function drawAtlasText(context, layout, originX, originY, rgba, fontKey) {
  const m = context._state.matrix;
  if (m[0] !== 1 || m[1] !== 0 || m[2] !== 0 || m[3] !== 1) return false;
  const CK = context._CK;
  const atlas = glyphAtlas(CK);
  const table = maskTable(rgba);
  const n = layout.glyphs.length;
  const rects = new Float32Array(n * 4), transforms = new Float32Array(n * 4);
  let count = 0;
  for (let attempt = 0; attempt < 2; attempt++) {
    count = 0;
    let full = false;
    for (let i = 0; i < n; i++) {
      const px = m[4] + originX + layout.positions[2 * i] + 1 / (2 * GLYPH_PHASES);
      const py = m[5] + originY + layout.positions[2 * i + 1];
      const whole = Math.floor(px);
      const phase = Math.min(GLYPH_PHASES - 1, Math.floor((px - whole) * GLYPH_PHASES));
      const entry = glyphEntry(atlas, layout.font, fontKey, layout.glyphs[i], phase, rgba, table);
      if (!entry) { full = true; break; }
      if (!entry.w) continue;
      rects[count * 4] = entry.sx; rects[count * 4 + 1] = entry.sy;
      rects[count * 4 + 2] = entry.sx + entry.w; rects[count * 4 + 3] = entry.sy + entry.h;
      transforms[count * 4] = 1; transforms[count * 4 + 1] = 0;
      transforms[count * 4 + 2] = whole + entry.left; transforms[count * 4 + 3] = Math.floor(py + 0.5) + entry.top;
      count++;
    }
    if (!full) break;
    if (attempt === 1) return false;
    clearGlyphAtlas(atlas);
  }
  if (!count) return true;
  const image = glyphAtlasImage(atlas);
  if (!image) return false;
  const alpha = Math.round(rgba[3] * context._state.globalAlpha);
  if (!alpha && context._state.composite === 'source-over') return true;
  const colors = new Uint32Array(count).fill(CK.ColorAsInt(rgba[0], rgba[1], rgba[2], alpha) >>> 0);
  const paint = context._paintFor({ rgba: [0, 0, 0, 255] }, false);
  if (!paint) return true;
  paint.setAntiAlias(false);
  const sampling = { filter: CK.FilterMode.Nearest, mipmap: CK.MipmapMode.None };
  context._draw(paint, function (c, p) {
    c.drawAtlas(image, rects.subarray(0, count * 4), transforms.subarray(0, count * 4), p, CK.BlendMode.Modulate, colors, sampling);
  }, true);
  return true;
}

export { drawAtlasText };
