// ---------------------------------------------------------------------------
// Sprites on the GPU: a run of drawImage calls from one image, each under
// its own transform and globalAlpha, is kept here and given to the GPU
// backend as one drawAtlas (a quad a sprite, tinted with its alpha) instead
// of a save, concat, image draw and restore each. A game's tile map and
// sprite loop are such runs; one drawAtlas costs the script and the
// backend a small part of a thousand single draws.
//
// - A run belongs to the context whose target is active (gpu.js): it is
//   drawn before anything else reaches that context's canvas (any other
//   draw, a clip, a restore, a read), before another target becomes the
//   active one and before the target's work is sent to GL, so draws keep
//   their order.
// - Only plain draws join a run: source-over, no shadow, no mipmaps, a
//   transform that turns and scales alike in both directions (a sprite's
//   quad is then a rotation, a scale and a move of its source rectangle).
// - A sprite is drawn with antialiased edges where its transform turns it;
//   drawAtlas has none. So a turned sprite joins a run only where its image
//   is transparent about the edge of its source rectangle, on both sides
//   (the filter reads texels past it), where the edges look the same.

const FIRST_CAPACITY = 64;
// Images larger than this are not read for their edges: their turned
// sprites are drawn one at a time.
const MAX_EDGE_CHECK_PIXELS = 4096 * 4096;
// Relative difference within which two scales count as the same.
const SIMILAR = 1e-6;
// The widest band of texels read around a turned sprite's edge: half a
// pixel on the canvas, in texels, and the texel the filter mixes in. Sprites
// drawn smaller than that needs are drawn one at a time.
const MAX_BAND = 4;
// Alpha that counts as transparent at an edge (out of 255).
const FAINT = 2;

class SpriteRun {
  constructor(CK) {
    this.CK = CK;
    this.target = null;     // the GPU target the run is drawn into
    this.canvas = null;     // and the rasteriser's canvas on it
    this.source = null;     // the image handle the sprites were given with
    this.image = null;      // a handle of the run's own to the same image
    this.filter = null;
    this.count = 0;
    this.capacity = 0;
    this.transforms = null;
    this.rects = null;
    this.colors = null;
    this.paint = null;
    this.sampling = { filter: null, mipmap: CK.MipmapMode.None };
  }
  grow() {
    const capacity = Math.max(FIRST_CAPACITY, this.capacity * 2);
    const transforms = new Float32Array(capacity * 4), rects = new Float32Array(capacity * 4), colors = new Uint32Array(capacity);
    if (this.count) {
      transforms.set(this.transforms.subarray(0, this.count * 4));
      rects.set(this.rects.subarray(0, this.count * 4));
      colors.set(this.colors.subarray(0, this.count));
    }
    this.transforms = transforms;
    this.rects = rects;
    this.colors = colors;
    this.capacity = capacity;
  }
}

function spriteRunOf(state) {
  if (!state.sprites) state.sprites = new SpriteRun(state.CK);
  return state.sprites;
}

// Draws the pending run of the GPU state `state`, if any.
function drawPendingSprites(state) {
  const run = state.sprites;
  if (!run || !run.count) return;
  const CK = run.CK;
  const count = run.count, image = run.image, canvas = run.canvas;
  run.count = 0;
  run.image = run.source = run.target = run.canvas = null;
  if (!run.paint) {
    run.paint = new CK.Paint();
    run.paint.setAntiAlias(false);
  }
  run.sampling.filter = run.filter;
  try {
    canvas.drawAtlas(image, run.rects.subarray(0, count * 4), run.transforms.subarray(0, count * 4), run.paint,
      CK.BlendMode.Modulate, run.colors.subarray(0, count), run.sampling);
  } finally {
    image.delete();
  }
}

// A pending run into `target`, which goes: dropped.
function dropPendingSprites(state, target) {
  const run = state.sprites;
  if (!run || !run.count || run.target !== target) return;
  run.count = 0;
  run.image.delete();
  run.image = run.source = run.target = run.canvas = null;
}

// An image whose edges are not worth reading (made for one draw, or a
// canvas that changes often): its turned sprites are drawn one at a time.
function readNoEdges(image) {
  if (image._edges === undefined) Object.defineProperty(image, '_edges', { value: null, configurable: true });
}

// Whether the texels within `band` of the edges of the rectangle (sx, sy,
// sw, sh) of `image`, on both sides, are (all but) transparent: there a
// single draw's antialiased edge and a run's plain one come out the same.
// The image's alpha is read once; the answers are kept by rectangle.
function transparentEdges(CK, image, sx, sy, sw, sh, band) {
  let edges = image._edges;
  if (edges === undefined) {
    edges = null;
    const width = image.width(), height = image.height();
    if (width * height <= MAX_EDGE_CHECK_PIXELS) {
      const bytes = image.readPixels(0, 0, { width: width, height: height, colorType: CK.ColorType.RGBA_8888,
        alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB });
      if (bytes) {
        const alpha = new Uint8Array(width * height);
        for (let i = 0; i < alpha.length; i++) alpha[i] = bytes[i * 4 + 3];
        edges = { width: width, height: height, alpha: alpha, rects: new Map() };
      }
    }
    Object.defineProperty(image, '_edges', { value: edges, configurable: true });
  }
  if (!edges) return false;
  const w = edges.width, h = edges.height;
  const left = Math.floor(sx), top = Math.floor(sy), right = Math.ceil(sx + sw), bottom = Math.ceil(sy + sh);
  if (left < 0 || top < 0 || right > w || bottom > h || right <= left || bottom <= top) return false;
  // Kept by the rectangle's corner, then by its other corner and the band.
  const corner = top * w + left, end = (bottom * (w + 1) + right) * (MAX_BAND + 1) + band;
  let byEnd = edges.rects.get(corner);
  if (!byEnd) edges.rects.set(corner, byEnd = new Map());
  let clear = byEnd.get(end);
  if (clear === undefined) {
    const alpha = edges.alpha;
    // Columns x0..x1 of rows y0..y1, within the image.
    const clearIn = function (x0, x1, y0, y1) {
      x0 = Math.max(0, x0); y0 = Math.max(0, y0); x1 = Math.min(w, x1); y1 = Math.min(h, y1);
      for (let y = y0; y < y1; y++) {
        for (let x = x0, at = y * w + x0; x < x1; x++, at++) if (alpha[at] > FAINT) return false;
      }
      return true;
    };
    clear = clearIn(left - band, right + band, top - band, top + band) && clearIn(left - band, right + band, bottom - band, bottom + band) &&
      clearIn(left - band, left + band, top, bottom) && clearIn(right - band, right + band, top, bottom);
    byEnd.set(end, clear);
  }
  return clear;
}

// Adds drawImage's sprite (source rectangle sx, sy, sw, sh of `image` onto
// dx, dy, dw, dh under the context's transform, with its globalAlpha and
// filter) to the context's run, or answers false when it must be drawn on
// its own. The context's target is the active one; its globalAlpha leaves
// something to draw.
function batchSprite(context, image, sx, sy, sw, sh, dx, dy, dw, dh, filter) {
  const state = context._gpu;
  const s = context._state;
  const m = s.matrix;
  const kx = dw / sw, ky = dh / sh;
  const scos = m[0] * kx, ssin = m[1] * kx;
  const scale = Math.abs(scos) + Math.abs(ssin);
  if (!(scale > 0) || Math.abs(m[3] * ky - scos) > SIMILAR * scale || Math.abs(m[2] * ky + ssin) > SIMILAR * scale) return false;
  const CK = context._CK;
  const turned = !((m[1] === 0 && m[2] === 0) || (m[0] === 0 && m[3] === 0));
  if (turned) {
    // Edge pixels are partly covered within half a pixel of the edge; the
    // filter mixes texels within one texel of where such a pixel samples.
    const band = Math.ceil(0.5 / Math.sqrt(scos * scos + ssin * ssin) + 0.5);
    if (band > MAX_BAND || !transparentEdges(CK, image, sx, sy, sw, sh, band)) return false;
  }
  const run = spriteRunOf(state);
  if (run.count && (run.target !== context._target || run.filter !== filter || run.source !== image)) drawPendingSprites(state);
  if (!run.count) {
    run.target = context._target;
    run.canvas = context._skCanvas;
    run.source = image;
    run.image = image.clone();
    run.filter = filter;
  }
  if (run.count === run.capacity) run.grow();
  const i = run.count * 4;
  const t = run.transforms, r = run.rects;
  t[i] = scos;
  t[i + 1] = ssin;
  t[i + 2] = m[0] * dx + m[2] * dy + m[4];
  t[i + 3] = m[1] * dx + m[3] * dy + m[5];
  r[i] = sx;
  r[i + 1] = sy;
  r[i + 2] = sx + sw;
  r[i + 3] = sy + sh;
  run.colors[run.count] = ((Math.round(255 * s.globalAlpha) << 24) | 0xffffff) >>> 0;
  run.count++;
  return true;
}

export { batchSprite, drawPendingSprites, dropPendingSprites, readNoEdges };
