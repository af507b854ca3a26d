// ---------------------------------------------------------------------------
// Text on the 2D canvas: shaped with kerning and ligatures (the rasteriser's
// HarfBuzz), placed by textAlign, textBaseline and maxWidth, measured with
// the metrics browsers give, and drawn with glyph outlines rasterised as a
// browser's software canvas draws them (grey-scale antialiasing, slight
// hinting, glyph origins on whole pixels).

const SHAPED_TEXT_CACHE_SIZE = 256;

// Browsers correct the coverage of glyph masks for the text's luminance
// (dark text is drawn heavier, light text lighter), as Skia's mask gamma does.
// The rasteriser here draws plain coverage, so filled text in a plain colour
// is drawn opaque in a layer, and the layer is put down through a blender
// that corrects its coverage and blends source-over: the same curve, with the
// exponent that matches Chromium's text on this system (fitted on text of
// eight grey levels over black and white).
const TEXT_MASK_GAMMA = 0.56;
const TEXT_GAMMA_BLENDER = [
  'uniform float src;',
  'uniform float dst;',
  'uniform float linSrc;',
  'uniform float linDst;',
  'uniform float invGamma;',
  'uniform float alpha;',
  'half4 main(half4 s, half4 d) {',
  '  float a = s.a;',
  '  if (a <= 0.0) return d;',
  '  float r = a;',
  '  if (abs(src - dst) >= 1.0 / 256.0) {',
  '    float o = pow(linSrc * a + (1.0 - a) * linDst, invGamma);',
  '    r = clamp((o - dst) / (src - dst), 0.0, 1.0);',
  '  }',
  '  half4 c = s * half(r / a * alpha);',
  '  return c + d * (1.0 - c.a);',
  '}',
].join('\n');

let textGammaEffect = null;
// The blender that draws text of colour rgba at an alpha, or null.
function textGammaBlender(CK, rgba, alpha) {
  if (textGammaEffect === null) {
    textGammaEffect = CK.RuntimeEffect.MakeForBlender(TEXT_GAMMA_BLENDER, function (e) { warnOnce('text blender: ' + e); }) || false;
    if (!textGammaEffect) warnOnce('text is drawn without the mask correction');
  }
  if (!textGammaEffect) return null;
  const g = TEXT_MASK_GAMMA;
  const luma = 0.2126 * Math.pow(rgba[0] / 255, g) + 0.7152 * Math.pow(rgba[1] / 255, g) + 0.0722 * Math.pow(rgba[2] / 255, g);
  const src = Math.pow(luma, 1 / g);
  const dst = 1 - src;
  return textGammaEffect.makeBlender([src, dst, Math.pow(src, g), Math.pow(dst, g), 1 / g, alpha]);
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
    font.setEdging(CK.FontEdging.AntiAlias);
    font.setHinting(CK.FontHinting.Slight);
    font.setSubpixel(true);
    font.setLinearMetrics(true);
    if (face.syntheticBold) font.setEmbolden(true);
    if (face.syntheticItalic) font.setSkewX(-0.25);
    const metrics = font.getMetrics();
    font._ascent = Math.round(-metrics.ascent);
    font._descent = Math.round(metrics.descent);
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
    case 'top': return font._ascent;
    case 'hanging': return font._ascent * 4 / 5;
    case 'middle': return (font._ascent - font._descent) / 2;
    case 'bottom': case 'ideographic': return -font._descent;
    default: return 0;
  }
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
  const paint = this._paintFor(style, stroke);
  if (!paint) return;
  const CK = this._CK;
  const corrected = !stroke && style.rgba;
  const size = state.font.size;
  const font = layout.font;
  const bounds = CK.LTRBRect(-size, -font._ascent - size, layout.width + size, font._descent + size);
  const self = this;
  this._draw(paint, function (canvas, p, blend) {
    canvas.save();
    canvas.translate(originX, originY);
    if (squeeze !== 1) canvas.scale(squeeze, 1);
    const blender = corrected ? textGammaBlender(CK, style.rgba, style.rgba[3] / 255 * self._state.globalAlpha) : null;
    if (blender) {
      // Opaque glyphs in a layer put down through the blender; in one more
      // layer for other blend modes.
      const sourceOver = blend === CK.BlendMode.SrcOver;
      if (!sourceOver) {
        const outer = new CK.Paint();
        outer.setBlendMode(blend);
        canvas.saveLayer(outer, bounds);
        outer.delete();
      }
      const layer = new CK.Paint();
      layer.setBlender(blender);
      canvas.saveLayer(layer, bounds);
      layer.delete();
      const colour = p.getColor();
      p.setColor(CK.Color4f(colour[0], colour[1], colour[2], 1));
      p.setBlendMode(CK.BlendMode.SrcOver);
      canvas.drawGlyphs(layout.glyphs, layout.positions, 0, 0, font, p);
      p.setColor(colour);
      p.setBlendMode(blend);
      canvas.restore();
      if (!sourceOver) canvas.restore();
      blender.delete();
    } else {
      canvas.drawGlyphs(layout.glyphs, layout.positions, 0, 0, font, p);
    }
    canvas.restore();
  });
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
