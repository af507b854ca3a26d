// ---------------------------------------------------------------------------
// The drawing state of a 2D context, which save() pushes and restore()
// pops. A state is an object of one shape whose fields are set in its
// constructor, so that the engine keeps it as a plain record: a sprite
// loop saves and restores hundreds of times a frame. Its arrays (the
// transform, the dash list) are never changed in place, only replaced, so a
// saved state shares them with the one it was copied from.

import { parseCssFont } from './fonts.js';

const DEFAULT_FONT = '10px sans-serif';
const IDENTITY_2D = Object.freeze([1, 0, 0, 1, 0, 0]);

class State2D {
  constructor(from) {
    this.fill = from.fill;
    this.stroke = from.stroke;
    this.lineWidth = from.lineWidth;
    this.lineCap = from.lineCap;
    this.lineJoin = from.lineJoin;
    this.miterLimit = from.miterLimit;
    this.dash = from.dash;
    this.dashOffset = from.dashOffset;
    this.shadowOffsetX = from.shadowOffsetX;
    this.shadowOffsetY = from.shadowOffsetY;
    this.shadowBlur = from.shadowBlur;
    this.shadowColor = from.shadowColor;
    this.globalAlpha = from.globalAlpha;
    this.composite = from.composite;
    this.smoothing = from.smoothing;
    this.smoothingQuality = from.smoothingQuality;
    this.font = from.font;
    this.textAlign = from.textAlign;
    this.textBaseline = from.textBaseline;
    this.direction = from.direction;
    this.letterSpacing = from.letterSpacing;
    this.wordSpacing = from.wordSpacing;
    this.fontKerning = from.fontKerning;
    this.fontStretch = from.fontStretch;
    this.fontVariantCaps = from.fontVariantCaps;
    this.textRendering = from.textRendering;
    this.lang = from.lang;
    this.filter = from.filter;
    this.matrix = from.matrix;
    // Whether a clip applies, and whether this state set one of its own
    // (the rasteriser's save that holds it is undone by this state's restore).
    this.clipped = from.clipped;
    this.ownClip = false;
  }
}

function defaultState2D() {
  return new State2D({
    fill: { rgba: [0, 0, 0, 255] }, stroke: { rgba: [0, 0, 0, 255] },
    lineWidth: 1, lineCap: 'butt', lineJoin: 'miter', miterLimit: 10, dash: [], dashOffset: 0,
    shadowOffsetX: 0, shadowOffsetY: 0, shadowBlur: 0, shadowColor: [0, 0, 0, 0],
    globalAlpha: 1, composite: 'source-over', smoothing: true, smoothingQuality: 'low',
    font: parseCssFont(DEFAULT_FONT), textAlign: 'start', textBaseline: 'alphabetic', direction: 'inherit',
    letterSpacing: '0px', wordSpacing: '0px', fontKerning: 'auto', fontStretch: 'normal', fontVariantCaps: 'normal',
    textRendering: 'auto', lang: 'inherit', filter: 'none', matrix: IDENTITY_2D, clipped: false,
  });
}

function isIdentityMatrix(m) {
  return m === IDENTITY_2D || (m[0] === 1 && m[1] === 0 && m[2] === 0 && m[3] === 1 && m[4] === 0 && m[5] === 0);
}

function sameMatrix(m, n) {
  return m === n || (m[0] === n[0] && m[1] === n[1] && m[2] === n[2] && m[3] === n[3] && m[4] === n[4] && m[5] === n[5]);
}

export { State2D, defaultState2D, isIdentityMatrix, sameMatrix, IDENTITY_2D };
