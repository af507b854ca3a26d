// Pixel conversions behind texture uploads: the formats an RGBA source
// (ImageData) is packed into, the way back used by partial updates, and the
// WebGL unpack flags on typed arrays.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { createPage } = require('./fake-raw-api');

const internals = createPage().global.__vornix;
const GL = internals.constants;
const bytes = function (view) { return Array.from(new Uint8Array(view.buffer, view.byteOffset, view.byteLength)); };

test('RGBA pixels pack into each format and type, rows padded to the alignment', function () {
  const rgba = new Uint8Array([255, 128, 0, 64, 10, 20, 30, 255]);   // two pixels in one row
  const u16 = function (v) { return [v & 255, v >> 8]; };             // little-endian, as the typed arrays here
  const cases = [
    [GL.RGBA, GL.UNSIGNED_BYTE, 4, [255, 128, 0, 64, 10, 20, 30, 255]],
    [GL.RGB, GL.UNSIGNED_BYTE, 4, [255, 128, 0, 10, 20, 30]],
    [GL.RGB, GL.UNSIGNED_BYTE, 8, [255, 128, 0, 10, 20, 30]],
    [GL.LUMINANCE_ALPHA, GL.UNSIGNED_BYTE, 4, [255, 64, 10, 255]],
    [GL.LUMINANCE, GL.UNSIGNED_BYTE, 1, [255, 10]],
    [GL.ALPHA, GL.UNSIGNED_BYTE, 1, [64, 255]],
    [GL.RGB, GL.UNSIGNED_SHORT_5_6_5, 4, u16(31 << 11 | 32 << 5 | 0).concat(u16(1 << 11 | 5 << 5 | 3))],
    [GL.RGBA, GL.UNSIGNED_SHORT_4_4_4_4, 4, u16(15 << 12 | 8 << 8 | 0 << 4 | 4).concat(u16(0 << 12 | 1 << 8 | 1 << 4 | 15))],
    [GL.RGBA, GL.UNSIGNED_SHORT_5_5_5_1, 4, u16(31 << 11 | 16 << 6 | 0 << 1 | 0).concat(u16(1 << 11 | 2 << 6 | 3 << 1 | 1))],
  ];
  for (const [format, type, alignment, expected] of cases) {
    assert.deepStrictEqual(bytes(internals.rgbaToFormat(rgba, 2, 1, format, type, alignment)), expected, format + '/' + type + ' @' + alignment);
  }
  // Two rows of one RGB pixel: the first row is padded to the alignment.
  assert.deepStrictEqual(bytes(internals.rgbaToFormat(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]), 1, 2, GL.RGB, GL.UNSIGNED_BYTE, 4)), [1, 2, 3, 0, 5, 6, 7]);
  // RGBA rows that the alignment pads, and rows it does not (taken as they are).
  assert.deepStrictEqual(bytes(internals.rgbaToFormat(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]), 1, 2, GL.RGBA, GL.UNSIGNED_BYTE, 8)), [1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8]);
  assert.deepStrictEqual(bytes(internals.rgbaToFormat(new Uint8Array([9, 1, 2, 3, 4, 5, 6, 7, 8]).subarray(1), 1, 2, GL.RGBA, GL.UNSIGNED_BYTE, 4)), [1, 2, 3, 4, 5, 6, 7, 8]);
});

test('packed and smaller formats expand back to RGBA, so GL quantizes them to the same values again', function () {
  const rgba = new Uint8Array([255, 128, 0, 64, 10, 20, 30, 255, 0, 255, 77, 200]);
  const expand5 = function (v) { return v << 3 | v >> 2; };
  const cases = [
    [GL.RGBA, GL.UNSIGNED_BYTE, [255, 128, 0, 64, 10, 20, 30, 255, 0, 255, 77, 200]],
    [GL.RGB, GL.UNSIGNED_BYTE, [255, 128, 0, 255, 10, 20, 30, 255, 0, 255, 77, 255]],
    [GL.LUMINANCE_ALPHA, GL.UNSIGNED_BYTE, [255, 255, 255, 64, 10, 10, 10, 255, 0, 0, 0, 200]],
    [GL.LUMINANCE, GL.UNSIGNED_BYTE, [255, 255, 255, 255, 10, 10, 10, 255, 0, 0, 0, 255]],
    [GL.ALPHA, GL.UNSIGNED_BYTE, [0, 0, 0, 64, 0, 0, 0, 255, 0, 0, 0, 200]],
    [GL.RGBA, GL.UNSIGNED_SHORT_4_4_4_4, [255, 136, 0, 68, 0, 17, 17, 255, 0, 255, 68, 204]],
    [GL.RGBA, GL.UNSIGNED_SHORT_5_5_5_1, [255, expand5(16), 0, 0, expand5(1), expand5(2), expand5(3), 255, 0, 255, expand5(9), 255]],
  ];
  for (const [format, type, expected] of cases) {
    const packed = internals.rgbaToFormat(rgba, 3, 1, format, type, 4);
    assert.deepStrictEqual(Array.from(internals.formatToRgba(packed, 3, 1, format, type, 4)), expected, format + '/' + type);
  }
  const rgb565 = internals.rgbaToFormat(rgba, 3, 1, GL.RGB, GL.UNSIGNED_SHORT_5_6_5, 4);
  const back = internals.formatToRgba(rgb565, 3, 1, GL.RGB, GL.UNSIGNED_SHORT_5_6_5, 4);
  assert.deepStrictEqual(bytes(internals.rgbaToFormat(back, 3, 1, GL.RGB, GL.UNSIGNED_SHORT_5_6_5, 4)), bytes(rgb565), '5-6-5 survives the round trip');
});

test('flipping keeps each row and its padding, premultiplying rounds like a browser', function () {
  const rows = new Uint8Array([1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9]);   // three RGB rows, alignment 4
  assert.deepStrictEqual(Array.from(internals.flipRows(rows, 1, 3, 3, 4)), [7, 8, 9, 0, 4, 5, 6, 0, 1, 2, 3]);
  const rgba = new Uint8Array([200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255]);
  assert.deepStrictEqual(Array.from(internals.premultiplyRows(rgba, 3, 1, GL.RGBA, 4)), [100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255]);
  assert.deepStrictEqual(Array.from(internals.premultiplyRows(new Uint8Array([200, 51]), 1, 1, GL.LUMINANCE_ALPHA, 1)), [40, 51]);
  const rgb = new Uint8Array([1, 2, 3]);
  assert.strictEqual(internals.premultiplyRows(rgb, 1, 1, GL.RGB, 1), rgb, 'no alpha, nothing to do');
});
