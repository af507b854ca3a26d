// ---------------------------------------------------------------------------
// The 2D canvas's rasteriser: Skia's raster code compiled to WebAssembly (npm
// canvaskit-wasm, copied into /Sys/canvas2d/ by tools/build-canvas2d.js). It
// is compiled on the first getContext('2d'), not at boot: about 7 MB of code.

import { rawUtils } from '../core/raw.js';
import { loadTextAsset } from '../web/assets.js';
import { warnOnce } from '../core/console.js';

const CANVASKIT_CODE = '/Sys/canvas2d/canvaskit.wasm';
const CANVASKIT_LOADER = '/Sys/canvas2d/canvaskit.js';
let canvasKitState = null;

function loadCanvasKit() {
  const bytes = typeof rawUtils.loadBinaryAsset === 'function' ? rawUtils.loadBinaryAsset(CANVASKIT_CODE) : null;
  if (!(bytes instanceof ArrayBuffer) || !bytes.byteLength) throw new Error(CANVASKIT_CODE + ' could not be read');
  const loader = loadTextAsset(CANVASKIT_LOADER);
  if (!loader) throw new Error(CANVASKIT_LOADER + ' could not be read');
  const module = new WebAssembly.Module(bytes);
  // The loader hands its factory over through this slot, made for the run.
  Object.defineProperty(global, '__vornixCanvasKitInit', { value: undefined, writable: true, configurable: true, enumerable: false });
  let factory;
  try {
    rawUtils.execScript(loader, CANVASKIT_LOADER);
    factory = global.__vornixCanvasKitInit;
  } finally {
    delete global.__vornixCanvasKitInit;
  }
  if (typeof factory !== 'function') throw new Error(CANVASKIT_LOADER + ' did not run');
  // The factory fills in `kit` before it returns (see the build script).
  const kit = { instantiateSync: function (imports) { return new WebAssembly.Instance(module, imports); } };
  const started = factory(kit);
  if (started && typeof started.catch === 'function') {
    started.catch(function (e) { warnOnce('the rasteriser failed to start: ' + (e && e.message ? e.message : String(e))); });
  }
  if (typeof kit.MakeRasterDirectSurface !== 'function') throw new Error('the rasteriser did not start');
  return kit;
}

// The rasteriser, or null (logged once) when it cannot be had.
function canvasKit() {
  if (!canvasKitState) {
    canvasKitState = { kit: null };
    try {
      canvasKitState.kit = loadCanvasKit();
    } catch (e) {
      warnOnce('the 2D canvas is not available: ' + (e && e.message ? e.message : String(e)));
    }
  }
  return canvasKitState.kit;
}

// ----- images from bytes

// An encoded image (PNG, JPEG, GIF's first frame, WebP, BMP, ICO) decoded by
// the rasteriser's codecs: { rgba (straight alpha, top row first), width,
// height }, or null when they take it for none.
function decodeEncodedImage(bytes) {
  const CK = canvasKit();
  if (!CK || typeof CK.MakeImageFromEncoded !== 'function') return null;
  const image = CK.MakeImageFromEncoded(bytes);
  if (!image) return null;
  try {
    const width = image.width(), height = image.height();
    const pixels = image.readPixels(0, 0, { width: width, height: height, colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Unpremul, colorSpace: CK.ColorSpace.SRGB });
    return pixels ? { rgba: new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.byteLength), width: width, height: height } : null;
  } finally {
    image.delete();
  }
}

// ----- typefaces and text shaping

let textShaping = null;
function shapingCollection(CK) {
  if (!textShaping) {
    const provider = CK.TypefaceFontProvider.Make();
    const collection = CK.FontCollection.Make();
    collection.setDefaultFontManager(provider);
    textShaping = { provider: provider, collection: collection, builders: new Map() };
  }
  return textShaping;
}

// The typeface of a face record, registered for shaping under the record's
// own name; null when the bytes are no font.
function faceTypeface(CK, record) {
  if (!record.bytes) return null;
  if (!record.typeface) {
    record.typeface = CK.Typeface.MakeTypefaceFromData(record.bytes);
    if (!record.typeface) {
      warnOnce('a font could not be read as TrueType/OpenType; text in it does not draw');
      record.bytes = null;
      return null;
    }
    shapingCollection(CK).provider.registerFont(record.bytes, record.id);
  }
  return record.typeface;
}

// A paragraph builder for text in a face at a size, kept for the faces and
// sizes used last: made anew, it is a third of the time of shaping a short
// line (an engine's text object shapes a new score or time every frame).
const PARAGRAPH_BUILDERS_KEPT = 16;
function paragraphBuilder(CK, record, size) {
  const builders = shapingCollection(CK).builders;
  const key = record.id + '/' + size;
  let builder = builders.get(key);
  if (builder) {
    builders.delete(key);
  } else {
    const style = new CK.ParagraphStyle({
      textStyle: { fontFamilies: [record.id], fontSize: size },
      maxLines: 1,
      textHeightBehavior: CK.TextHeightBehavior.All,
    });
    builder = CK.ParagraphBuilder.MakeFromFontCollection(style, shapingCollection(CK).collection);
    if (builders.size >= PARAGRAPH_BUILDERS_KEPT) {
      const oldest = builders.keys().next().value;
      builders.get(oldest).delete();
      builders.delete(oldest);
    }
  }
  builders.set(key, builder);
  return builder;
}

// Glyphs and positions of one line of text in a face at a size, shaped with
// kerning and ligatures as a browser shapes it: { glyphs, positions (x, y
// pairs), width, runs: [{ start, end }] }.
function shapeText(CK, record, size, text) {
  const builder = paragraphBuilder(CK, record, size);
  builder.reset();
  // A word joiner after the text keeps its trailing spaces in the line (the
  // line breaker drops them); its one glyph, of no width, is left out.
  builder.addText(text + '\u2060');
  const paragraph = builder.build();
  paragraph.layout(1e9);
  const lines = paragraph.getShapedLines();
  const glyphs = [];
  const positions = [];
  let width = 0;
  for (const line of lines) {
    for (const run of line.runs) {
      const n = run.glyphs.length;
      const baseline = run.positions[1];
      for (let i = 0; i < n; i++) {
        glyphs.push(run.glyphs[i]);
        positions.push(run.positions[2 * i], run.positions[2 * i + 1] - baseline);
      }
      width = Math.max(width, run.positions[2 * n]);
    }
  }
  paragraph.delete();
  glyphs.pop();
  positions.length = glyphs.length * 2;
  return { glyphs: Uint16Array.from(glyphs), positions: Float32Array.from(positions), width: width };
}

export { canvasKit, faceTypeface, shapeText, decodeEncodedImage };
