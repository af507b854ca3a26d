// ---------------------------------------------------------------------------
// The common sprite draw done here rather than by the rasteriser: drawImage
// under a transform that only moves and scales (mirrored or not), blended
// source-over, with no shadow and no clip. The rasteriser's filtered image
// draws run its general pipeline one pixel at a time (about 150 ns a pixel in
// WebAssembly without SIMD); this loop gives the same pixels (bilinear or
// nearest sampling as Skia samples, edges on pixel centres as an image draw
// without antialiasing has them) about ten times faster. Products of two
// lanes go through Math.imul and sums through | 0: they stay 32-bit
// integer arithmetic (the low 32 bits are exact, as no lane overflows).

// Nearest sampling picks the texel a hair before the pixel centre's
// position, as the rasteriser does.
const NEAREST_NUDGE = 1 / 65536;

// Per-column sampling tables, kept between draws (a draw is often small
// and frequent, so new arrays each time would keep the collector busy).
let columnTables = { column0: new Int32Array(256), column1: new Int32Array(256), weightX: new Int32Array(256) };
function columnScratch(columns) {
  if (columnTables.column0.length < columns) {
    columnTables = { column0: new Int32Array(columns), column1: new Int32Array(columns), weightX: new Int32Array(columns) };
  }
  return columnTables;
}

// The premultiplied pixels of a rasteriser image, read once and kept.
function imageTexels(CK, image) {
  if (!image._texels) {
    const info = { width: image.width(), height: image.height(), colorType: CK.ColorType.RGBA_8888,
      alphaType: CK.AlphaType.Premul, colorSpace: CK.ColorSpace.SRGB };
    const bytes = image.readPixels(0, 0, info);
    const texels = bytes ? new Uint32Array(new Uint8Array(bytes).buffer) : null;
    let opaque = !!texels;
    for (let i = 0; opaque && i < texels.length; i++) opaque = texels[i] >>> 24 === 255;
    Object.defineProperty(image, '_texels', { value: texels, configurable: true });
    Object.defineProperty(image, '_opaque', { value: opaque, configurable: true });
  }
  return image._texels;
}

// Draws texels (premultiplied RGBA as 32-bit words, texelWidth wide) of
// source rectangle (sx, sy, sw, sh) into `target` (premultiplied RGBA words,
// width x height) onto the device rectangle that x' = a x + e, y' = d y + f
// makes of (dx, dy, dw, dh), with alpha (0..1), bilinear when `smooth`, else
// nearest. Two channels at a time in one number (red and blue, green and
// alpha), with 8-bit weights: within 2 levels of the rasteriser's floats.
function blitScaled(target, width, height, texels, texelWidth, sx, sy, sw, sh, dx, dy, dw, dh, a, d, e, f, alpha, smooth, opaque) {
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
  const alpha256 = Math.round(alpha * 256);
  // A whole-pixel copy of opaque texels: rows copied as they are.
  const firstU = ku * (left + 0.5) + cu - (smooth ? 0.5 : NEAREST_NUDGE);
  const firstV = kv * (top + 0.5) + cv - (smooth ? 0.5 : NEAREST_NUDGE);
  if (opaque && alpha256 === 256 && ku === 1 && kv === 1 && Math.abs(firstU - Math.round(firstU)) < 1e-6 &&
      Math.abs(firstV - Math.round(firstV)) < 1e-6) {
    const c0 = Math.round(firstU), r0 = Math.round(firstV);
    if (c0 >= 0 && c0 + columns <= texelWidth && r0 >= 0 && r0 + bottom - top <= lastRow + 1) {
      for (let y = top; y < bottom; y++) {
        const from = (r0 + y - top) * texelWidth + c0;
        target.set(texels.subarray(from, from + columns), y * width + left);
      }
      return;
    }
  }
  const scratch = columnScratch(columns);
  const column0 = scratch.column0, column1 = scratch.column1, weightX = scratch.weightX;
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
        const rbTop = (((Math.imul(p00 & 0xff00ff, iwx) + Math.imul(p01 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const agTop = (((Math.imul((p00 >>> 8) & 0xff00ff, iwx) + Math.imul((p01 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const rbBottom = (((Math.imul(p10 & 0xff00ff, iwx) + Math.imul(p11 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const agBottom = (((Math.imul((p10 >>> 8) & 0xff00ff, iwx) + Math.imul((p11 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        rb = (((Math.imul(rbTop, iwy) + Math.imul(rbBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
        ag = (((Math.imul(agTop, iwy) + Math.imul(agBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
      } else {
        const p = texels[row0 + column0[i]];
        rb = p & 0xff00ff;
        ag = (p >>> 8) & 0xff00ff;
      }
      if (alpha256 !== 256) {
        rb = (((Math.imul(rb, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
        ag = (((Math.imul(ag, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
      }
      const sa = ag >>> 16;
      if (sa === 0) continue;
      if (sa === 255) { target[o] = rb | (ag << 8); continue; }
      const keep = 256 - sa - (sa >> 7);
      const q = target[o];
      const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
      const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
      target[o] = (rb + drb) | ((ag + dag) << 8);
    }
  }
}

// Blends one premultiplied source pixel (lanes rb and ag, scaled by
// alpha256 / 256) source-over onto target[o].
function blendWord(target, o, rb, ag, alpha256) {
  if (alpha256 !== 256) {
    rb = (((Math.imul(rb, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
    ag = (((Math.imul(ag, alpha256) + 0x800080) | 0) >>> 8) & 0xff00ff;
  }
  const sa = ag >>> 16;
  if (sa === 0) return;
  if (sa === 255) { target[o] = rb | (ag << 8); return; }
  const keep = 256 - sa - (sa >> 7);
  const q = target[o];
  const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
  const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
  target[o] = (rb + drb) | ((ag + dag) << 8);
}

// The share (0..1) of a pixel on the inner side of an edge, given the
// distance from the pixel's centre to the edge along the edge's unit normal
// (nx, ny), positive inside: the exact area of a unit square cut by a line.
function edgeCoverage(distance, nx, ny) {
  let a = Math.abs(nx), b = Math.abs(ny);
  if (a < b) { const t = a; a = b; b = t; }
  const half = (a + b) / 2;
  if (distance >= half) return 1;
  if (distance <= -half) return 0;
  const straight = (a - b) / 2;
  if (distance >= -straight && distance <= straight) return 0.5 + distance / a;
  const corner = half - Math.abs(distance);
  const cut = corner * corner / (2 * a * b);
  return distance > 0 ? 1 - cut : cut;
}

// (The source-over blend is written out in the two loops rather than called
// as blendWord: a call per pixel costs about a third more on this engine.)

// Draws texels as blitScaled does, under any invertible transform m (a, b,
// c, d, e, f), antialiased at the edges as the rasteriser covers a turned
// rectangle (each edge's exact cut, multiplied at corners), bilinear when
// `smooth`, else nearest, source-over with alpha.
function blitAffine(target, width, height, texels, texelWidth, sx, sy, sw, sh, dx, dy, dw, dh, m, alpha, smooth) {
  const corners = [[dx, dy], [dx + dw, dy], [dx + dw, dy + dh], [dx, dy + dh]].map(function (p) {
    return [m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5]];
  });
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const p of corners) { left = Math.min(left, p[0]); right = Math.max(right, p[0]); top = Math.min(top, p[1]); bottom = Math.max(bottom, p[1]); }
  left = Math.max(0, Math.floor(left)); top = Math.max(0, Math.floor(top));
  right = Math.min(width, Math.ceil(right)); bottom = Math.min(height, Math.ceil(bottom));
  if (right <= left || bottom <= top) return;
  // The four edges as lines: unit normal pointing inside, and offset.
  const area = (corners[1][0] - corners[0][0]) * (corners[3][1] - corners[0][1]) - (corners[1][1] - corners[0][1]) * (corners[3][0] - corners[0][0]);
  const orientation = area > 0 ? 1 : -1;
  const edges = [];
  for (let k = 0; k < 4; k++) {
    const p = corners[k], q = corners[(k + 1) % 4];
    const ex = q[0] - p[0], ey = q[1] - p[1];
    const length = Math.hypot(ex, ey);
    const nx = -ey / length * orientation, ny = ex / length * orientation;
    edges.push([nx, ny, -(nx * p[0] + ny * p[1])]);
  }
  // Device point -> source coordinate (u, v).
  const det = m[0] * m[3] - m[1] * m[2];
  const ia = m[3] / det, ib = -m[1] / det, ic = -m[2] / det, id = m[0] / det;
  const ie = (m[2] * m[5] - m[3] * m[4]) / det, iff = (m[1] * m[4] - m[0] * m[5]) / det;
  const kx = sw / dw, ky = sh / dh;
  const uX = ia * kx, uY = ic * kx, u0 = (ie - dx) * kx + sx;
  const vX = ib * ky, vY = id * ky, v0 = (iff - dy) * ky + sy;
  const lastColumn = texelWidth - 1, lastRow = texels.length / texelWidth - 1;
  const e0 = edges[0], e1 = edges[1], e2 = edges[2], e3 = edges[3];
  for (let y = top; y < bottom; y++) {
    const cy = y + 0.5;
    let o = y * width + left;
    for (let x = left; x < right; x++, o++) {
      const cx = x + 0.5;
      const d0 = e0[0] * cx + e0[1] * cy + e0[2], d1 = e1[0] * cx + e1[1] * cy + e1[2];
      const d2 = e2[0] * cx + e2[1] * cy + e2[2], d3 = e3[0] * cx + e3[1] * cy + e3[2];
      if (d0 <= -1 || d1 <= -1 || d2 <= -1 || d3 <= -1) continue;
      let coverage = 1;
      if (d0 < 1) coverage *= edgeCoverage(d0, e0[0], e0[1]);
      if (d1 < 1) coverage *= edgeCoverage(d1, e1[0], e1[1]);
      if (d2 < 1) coverage *= edgeCoverage(d2, e2[0], e2[1]);
      if (d3 < 1) coverage *= edgeCoverage(d3, e3[0], e3[1]);
      const scale = Math.round(coverage * alpha * 256);
      if (scale <= 0) continue;
      const u = uX * cx + uY * cy + u0, v = vX * cx + vY * cy + v0;
      let rb, ag;
      if (smooth) {
        const c = Math.min(Math.max(u - 0.5, 0), lastColumn), r = Math.min(Math.max(v - 0.5, 0), lastRow);
        const c0 = Math.floor(c), r0 = Math.floor(r);
        const c1 = Math.min(c0 + 1, lastColumn), r1 = Math.min(r0 + 1, lastRow);
        const wx = Math.round((c - c0) * 256), wy = Math.round((r - r0) * 256), iwx = 256 - wx, iwy = 256 - wy;
        const row0 = r0 * texelWidth, row1 = r1 * texelWidth;
        const p00 = texels[row0 + c0], p01 = texels[row0 + c1], p10 = texels[row1 + c0], p11 = texels[row1 + c1];
        const rbTop = (((Math.imul(p00 & 0xff00ff, iwx) + Math.imul(p01 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const agTop = (((Math.imul((p00 >>> 8) & 0xff00ff, iwx) + Math.imul((p01 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const rbBottom = (((Math.imul(p10 & 0xff00ff, iwx) + Math.imul(p11 & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        const agBottom = (((Math.imul((p10 >>> 8) & 0xff00ff, iwx) + Math.imul((p11 >>> 8) & 0xff00ff, wx)) | 0) >>> 8) & 0xff00ff;
        rb = (((Math.imul(rbTop, iwy) + Math.imul(rbBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
        ag = (((Math.imul(agTop, iwy) + Math.imul(agBottom, wy) + 0x800080) | 0) >>> 8) & 0xff00ff;
      } else {
        const p = texels[Math.min(Math.max(Math.floor(v - NEAREST_NUDGE), 0), lastRow) * texelWidth + Math.min(Math.max(Math.floor(u - NEAREST_NUDGE), 0), lastColumn)];
        rb = p & 0xff00ff;
        ag = (p >>> 8) & 0xff00ff;
      }
      if (scale < 256) {
        rb = (((Math.imul(rb, scale) + 0x800080) | 0) >>> 8) & 0xff00ff;
        ag = (((Math.imul(ag, scale) + 0x800080) | 0) >>> 8) & 0xff00ff;
      }
      const sa = ag >>> 16;
      if (sa === 0) continue;
      if (sa === 255) { target[o] = rb | (ag << 8); continue; }
      const keep = 256 - sa - (sa >> 7);
      const q = target[o];
      const drb = (((Math.imul(q & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
      const dag = (((Math.imul((q >>> 8) & 0xff00ff, keep) + 0x800080) | 0) >>> 8) & 0xff00ff;
      target[o] = (rb + drb) | ((ag + dag) << 8);
    }
  }
}

export { imageTexels, blitScaled, blendWord, blitAffine };
