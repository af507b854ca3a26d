// ---------------------------------------------------------------------------
// Sprites on the GPU: a run of drawImage calls from one image, each under
// its own transform and globalAlpha, is kept here and given to the GPU
// backend as one draw (a quad a sprite, tinted with its alpha) instead of a
// save, concat, image draw and restore each. A game's tile map and sprite
// loop are such runs; one draw costs the script and the backend a small part
// of a thousand single ones. A run whose sprites are all turned and scaled
// alike in both directions is a drawAtlas (each quad a rotation, a scale and
// a move of its source rectangle); one with any other transform (mirrored,
// stretched, skewed) is drawVertices of the quads' corners.
//
// - A run belongs to the context whose target is active (gpu.js): it is
//   drawn before anything else reaches that context's canvas (any other
//   draw, a clip, a restore, a read), before another target becomes the
//   active one and before the target's work is sent to GL, so draws keep
//   their order.
// - Only plain draws join a run: source-over, no shadow, no mipmaps.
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
// Quads of one drawVertices (16-bit indices).
const MAX_QUADS = 16383;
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
    this.general = false;   // a sprite's transform is no rotation and scale
    this.affine = null;     // a, b, c, d, e, f a sprite: its rectangle's corner to the canvas
    this.transforms = null; // a, b, e, f a sprite, for drawAtlas
    this.rects = null;
    this.colors = null;
    this.paint = null;
    this.sampling = { filter: null, mipmap: CK.MipmapMode.None };
  }
  grow() {
    const capacity = Math.max(FIRST_CAPACITY, this.capacity * 2);
    const affine = new Float64Array(capacity * 6), rects = new Float32Array(capacity * 4), colors = new Uint32Array(capacity);
    if (this.count) {
      affine.set(this.affine.subarray(0, this.count * 6));
      rects.set(this.rects.subarray(0, this.count * 4));
      colors.set(this.colors.subarray(0, this.count));
    }
    this.affine = affine;
    this.transforms = new Float32Array(capacity * 4);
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
    if (run.general) {
      for (let first = 0; first < count; first += MAX_QUADS) drawQuads(run, canvas, image, first, Math.min(count, first + MAX_QUADS));
    } else {
      const a = run.affine, t = run.transforms;
      for (let i = 0; i < count; i++) {
        t[i * 4] = a[i * 6]; t[i * 4 + 1] = a[i * 6 + 1]; t[i * 4 + 2] = a[i * 6 + 4]; t[i * 4 + 3] = a[i * 6 + 5];
      }
      canvas.drawAtlas(image, run.rects.subarray(0, count * 4), t.subarray(0, count * 4), run.paint,
        CK.BlendMode.Modulate, run.colors.subarray(0, count), run.sampling);
    }
  } finally {
    run.general = false;
    image.delete();
  }
}

// Sprites first..end - 1 of a run as triangles: each quad's corners on the
// canvas, its rectangle's corners in the image (an image shader's
// coordinates) and its colour.
function drawQuads(run, canvas, image, first, end) {
  const CK = run.CK;
  const n = end - first;
  const positions = new Float32Array(n * 8), texels = new Float32Array(n * 8), colors = new Uint32Array(n * 4);
  const indices = new Uint16Array(n * 6);
  const a = run.affine, r = run.rects;
  for (let q = 0; q < n; q++) {
    const i = first + q, m = i * 6, k = q * 8;
    const w = r[i * 4 + 2] - r[i * 4], h = r[i * 4 + 3] - r[i * 4 + 1];
    const e = a[m + 4], f = a[m + 5];
    positions[k] = e; positions[k + 1] = f;
    positions[k + 2] = a[m] * w + e; positions[k + 3] = a[m + 1] * w + f;
    positions[k + 4] = a[m] * w + a[m + 2] * h + e; positions[k + 5] = a[m + 1] * w + a[m + 3] * h + f;
    positions[k + 6] = a[m + 2] * h + e; positions[k + 7] = a[m + 3] * h + f;
    texels[k] = r[i * 4]; texels[k + 1] = r[i * 4 + 1];
    texels[k + 2] = r[i * 4 + 2]; texels[k + 3] = r[i * 4 + 1];
    texels[k + 4] = r[i * 4 + 2]; texels[k + 5] = r[i * 4 + 3];
    texels[k + 6] = r[i * 4]; texels[k + 7] = r[i * 4 + 3];
    colors.fill(run.colors[i], q * 4, q * 4 + 4);
    const v = q * 4, j = q * 6;
    indices[j] = v; indices[j + 1] = v + 1; indices[j + 2] = v + 2;
    indices[j + 3] = v; indices[j + 4] = v + 2; indices[j + 5] = v + 3;
  }
  const vertices = CK.MakeVertices(CK.VertexMode.Triangles, positions, texels, colors, indices);
  const shader = image.makeShaderOptions(CK.TileMode.Clamp, CK.TileMode.Clamp, run.filter, CK.MipmapMode.None);
  run.paint.setShader(shader);
  try {
    canvas.drawVertices(vertices, CK.BlendMode.Modulate, run.paint);
  } finally {
    run.paint.setShader(null);
    shader.delete();
    vertices.delete();
  }
}

// A pending run into `target`, which goes: dropped.
function dropPendingSprites(state, target) {
  const run = state.sprites;
  if (!run || !run.count || run.target !== target) return;
  run.count = 0;
  run.general = false;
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
  // The sprite's rectangle, from its corner, to the canvas: x' = a u + c v + e, y' = b u + d v + f.
  const kx = dw / sw, ky = dh / sh;
  const a = m[0] * kx, b = m[1] * kx, c = m[2] * ky, d = m[3] * ky;
  const norm = Math.abs(a) + Math.abs(b) + Math.abs(c) + Math.abs(d), det = a * d - b * c;
  if (!(Math.abs(det) > 1e-12 * norm * norm) || !isFinite(norm)) return false;
  const similar = Math.abs(d - a) <= SIMILAR * norm && Math.abs(c + b) <= SIMILAR * norm;
  const CK = context._CK;
  const turned = !((m[1] === 0 && m[2] === 0) || (m[0] === 0 && m[3] === 0));
  if (turned) {
    // Edge pixels are partly covered within half a pixel of the edge; the
    // filter mixes texels within one texel of where such a pixel samples.
    // Half a pixel is at most 0.5 / (the smaller scale) texels, and that
    // scale is at least |det| over the matrix's norm.
    const least = similar ? Math.sqrt(a * a + b * b) : Math.abs(det) / Math.sqrt(a * a + b * b + c * c + d * d);
    const band = Math.ceil(0.5 / least + 0.5);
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
  if (!similar) run.general = true;
  const i = run.count * 4, at = run.count * 6;
  const t = run.affine, r = run.rects;
  t[at] = a;
  t[at + 1] = b;
  t[at + 2] = c;
  t[at + 3] = d;
  t[at + 4] = m[0] * dx + m[2] * dy + m[4];
  t[at + 5] = m[1] * dx + m[3] * dy + m[5];
  r[i] = sx;
  r[i + 1] = sy;
  r[i + 2] = sx + sw;
  r[i + 3] = sy + sh;
  run.colors[run.count] = ((Math.round(255 * s.globalAlpha) << 24) | 0xffffff) >>> 0;
  run.count++;
  return true;
}

export { batchSprite, drawPendingSprites, dropPendingSprites, readNoEdges };
