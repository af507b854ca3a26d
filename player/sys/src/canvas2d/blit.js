// ---------------------------------------------------------------------------
// The common sprite draw done here rather than by the rasteriser: drawImage
// under a transform that only moves and scales (mirrored or not), blended
// source-over, with no shadow and no clip. The rasteriser's filtered image
// draws run its general pipeline one pixel at a time (about 150 ns a pixel in
// WebAssembly without SIMD); this loop gives the same pixels (bilinear or
// nearest sampling as Skia samples, edges on pixel centres as an image draw
// without antialiasing has them) about ten times faster.

// Nearest sampling picks the texel a hair before the pixel centre's
// position, as the rasteriser does.
const NEAREST_NUDGE = 1 / 65536;

// The premultiplied pixels of a rasteriser image, read once and kept.
function imageTexels(CK, image) {
  if (!image._texels) {
    const info = { width: image.width(), height: image.height(), colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
    const bytes = image.readPixels(0, 0, info);
    Object.defineProperty(image, '_texels', { value: bytes ? new Uint32Array(new Uint8Array(bytes).buffer) : null, configurable: true });
  }
  return image._texels;
}

// Draws texels (premultiplied RGBA as 32-bit words, texelWidth wide) of
// source rectangle (sx, sy, sw, sh) into `target` (premultiplied RGBA words,
// width x height) onto the device rectangle that x' = a x + e, y' = d y + f
// makes of (dx, dy, dw, dh), with alpha (0..1), bilinear when `smooth`, else
// nearest. Two channels at a time in one number (red and blue, green and
// alpha), with 8-bit weights: within 2 levels of the rasteriser's floats.
function blitScaled(target, width, height, texels, texelWidth, sx, sy, sw, sh, dx, dy, dw, dh, a, d, e, f, alpha, smooth) {
  const x0d = a * dx + e, x1d = a * (dx + dw) + e;
  const y0d = d * dy + f, y1d = d * (dy + dh) + f;
  const left = Math.max(0, Math.floor(Math.min(x0d, x1d) + 0.5)), right = Math.min(width, Math.floor(Math.max(x0d, x1d) + 0.5));
  const top = Math.max(0, Math.floor(Math.min(y0d, y1d) + 0.5)), bottom = Math.min(height, Math.floor(Math.max(y0d, y1d) + 0.5));
  if (right <= left || bottom <= top) return;
  // Device pixel centre -> source coordinate: u = ku * (x + 0.5) + cu.
  const ku = sw / (dw * a), cu = sx - (e / a + dx) * sw / dw;
  const kv = sh / (dh * d), cv = sy - (f / d + dy) * sh / dh;
  // Samples near the source rectangle's edge take texels past it (as far as
  // the image's edge), as browsers draw image parts.
  const lastColumn = texelWidth - 1, lastRow = texels.length / texelWidth - 1;
  const columns = right - left;
  const column0 = new Int32Array(columns), column1 = new Int32Array(columns), weightX = new Int32Array(columns);
  for (let i = 0; i < columns; i++) {
    const u = ku * (left + i + 0.5) + cu;
    if (smooth) {
      const c = Math.min(Math.max(u - 0.5, 0), lastColumn);
      const c0 = Math.floor(c);
      column0[i] = c0;
      column1[i] = Math.min(c0 + 1, lastColumn);
      weightX[i] = Math.round((c - c0) * 256);
    } else {
      column0[i] = column1[i] = Math.min(Math.max(Math.floor(u - NEAREST_NUDGE), 0), lastColumn);
    }
  }
  const alpha256 = Math.round(alpha * 256);
  for (let y = top; y < bottom; y++) {
    const v = kv * (y + 0.5) + cv;
    let row0, row1, wy;
    if (smooth) {
      const r = Math.min(Math.max(v - 0.5, 0), lastRow);
      const r0 = Math.floor(r);
      row0 = r0 * texelWidth;
      row1 = Math.min(r0 + 1, lastRow) * texelWidth;
      wy = Math.round((r - r0) * 256);
    } else {
      row0 = row1 = Math.min(Math.max(Math.floor(v - NEAREST_NUDGE), 0), lastRow) * texelWidth;
      wy = 0;
    }
    const iwy = 256 - wy;
    let o = y * width + left;
    for (let i = 0; i < columns; i++, o++) {
      let rb, ag;
      if (smooth) {
        const wx = weightX[i], iwx = 256 - wx;
        const p00 = texels[row0 + column0[i]], p01 = texels[row0 + column1[i]];
        const p10 = texels[row1 + column0[i]], p11 = texels[row1 + column1[i]];
        const rbTop = (((p00 & 0xff00ff) * iwx + (p01 & 0xff00ff) * wx) >>> 8) & 0xff00ff;
        const agTop = ((((p00 >>> 8) & 0xff00ff) * iwx + ((p01 >>> 8) & 0xff00ff) * wx) >>> 8) & 0xff00ff;
        const rbBottom = (((p10 & 0xff00ff) * iwx + (p11 & 0xff00ff) * wx) >>> 8) & 0xff00ff;
        const agBottom = ((((p10 >>> 8) & 0xff00ff) * iwx + ((p11 >>> 8) & 0xff00ff) * wx) >>> 8) & 0xff00ff;
        rb = ((rbTop * iwy + rbBottom * wy + 0x800080) >>> 8) & 0xff00ff;
        ag = ((agTop * iwy + agBottom * wy + 0x800080) >>> 8) & 0xff00ff;
      } else {
        const p = texels[row0 + column0[i]];
        rb = p & 0xff00ff;
        ag = (p >>> 8) & 0xff00ff;
      }
      if (alpha256 !== 256) {
        rb = ((rb * alpha256 + 0x800080) >>> 8) & 0xff00ff;
        ag = ((ag * alpha256 + 0x800080) >>> 8) & 0xff00ff;
      }
      const sa = ag >>> 16;
      if (sa === 0) continue;
      if (sa === 255) { target[o] = rb | (ag << 8); continue; }
      const keep = 256 - sa - (sa >> 7);
      const q = target[o];
      const drb = (((q & 0xff00ff) * keep + 0x800080) >>> 8) & 0xff00ff;
      const dag = ((((q >>> 8) & 0xff00ff) * keep + 0x800080) >>> 8) & 0xff00ff;
      target[o] = (rb + drb) | ((ag + dag) << 8);
    }
  }
}
