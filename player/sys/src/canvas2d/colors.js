// ---------------------------------------------------------------------------
// CSS colours for the 2D canvas: every form a style property takes (names,
// hex, rgb(), hsl(), hwb(), in comma or space syntax), kept as 8-bit RGBA
// and serialised as a browser's canvas does ("#rrggbb", or "rgba(r, g, b, a)"
// with the shortest alpha that names the same 8-bit value).

const CSS_COLOR_NAMES = (function () {
  const packed = 'aliceblue f0f8ff antiquewhite faebd7 aqua 00ffff aquamarine 7fffd4 azure f0ffff beige f5f5dc bisque ffe4c4 ' +
    'black 000000 blanchedalmond ffebcd blue 0000ff blueviolet 8a2be2 brown a52a2a burlywood deb887 cadetblue 5f9ea0 ' +
    'chartreuse 7fff00 chocolate d2691e coral ff7f50 cornflowerblue 6495ed cornsilk fff8dc crimson dc143c cyan 00ffff ' +
    'darkblue 00008b darkcyan 008b8b darkgoldenrod b8860b darkgray a9a9a9 darkgreen 006400 darkgrey a9a9a9 darkkhaki bdb76b ' +
    'darkmagenta 8b008b darkolivegreen 556b2f darkorange ff8c00 darkorchid 9932cc darkred 8b0000 darksalmon e9967a ' +
    'darkseagreen 8fbc8f darkslateblue 483d8b darkslategray 2f4f4f darkslategrey 2f4f4f darkturquoise 00ced1 ' +
    'darkviolet 9400d3 deeppink ff1493 deepskyblue 00bfff dimgray 696969 dimgrey 696969 dodgerblue 1e90ff firebrick b22222 ' +
    'floralwhite fffaf0 forestgreen 228b22 fuchsia ff00ff gainsboro dcdcdc ghostwhite f8f8ff gold ffd700 goldenrod daa520 ' +
    'gray 808080 green 008000 greenyellow adff2f grey 808080 honeydew f0fff0 hotpink ff69b4 indianred cd5c5c indigo 4b0082 ' +
    'ivory fffff0 khaki f0e68c lavender e6e6fa lavenderblush fff0f5 lawngreen 7cfc00 lemonchiffon fffacd lightblue add8e6 ' +
    'lightcoral f08080 lightcyan e0ffff lightgoldenrodyellow fafad2 lightgray d3d3d3 lightgreen 90ee90 lightgrey d3d3d3 ' +
    'lightpink ffb6c1 lightsalmon ffa07a lightseagreen 20b2aa lightskyblue 87cefa lightslategray 778899 ' +
    'lightslategrey 778899 lightsteelblue b0c4de lightyellow ffffe0 lime 00ff00 limegreen 32cd32 linen faf0e6 ' +
    'magenta ff00ff maroon 800000 mediumaquamarine 66cdaa mediumblue 0000cd mediumorchid ba55d3 mediumpurple 9370db ' +
    'mediumseagreen 3cb371 mediumslateblue 7b68ee mediumspringgreen 00fa9a mediumturquoise 48d1cc mediumvioletred c71585 ' +
    'midnightblue 191970 mintcream f5fffa mistyrose ffe4e1 moccasin ffe4b5 navajowhite ffdead navy 000080 oldlace fdf5e6 ' +
    'olive 808000 olivedrab 6b8e23 orange ffa500 orangered ff4500 orchid da70d6 palegoldenrod eee8aa palegreen 98fb98 ' +
    'paleturquoise afeeee palevioletred db7093 papayawhip ffefd5 peachpuff ffdab9 peru cd853f pink ffc0cb plum dda0dd ' +
    'powderblue b0e0e6 purple 800080 rebeccapurple 663399 red ff0000 rosybrown bc8f8f royalblue 4169e1 saddlebrown 8b4513 ' +
    'salmon fa8072 sandybrown f4a460 seagreen 2e8b57 seashell fff5ee sienna a0522d silver c0c0c0 skyblue 87ceeb ' +
    'slateblue 6a5acd slategray 708090 slategrey 708090 snow fffafa springgreen 00ff7f steelblue 4682b4 tan d2b48c ' +
    'teal 008080 thistle d8bfd8 tomato ff6347 turquoise 40e0d0 violet ee82ee wheat f5deb3 white ffffff whitesmoke f5f5f5 ' +
    'yellow ffff00 yellowgreen 9acd32';
  const names = new Map();
  const words = packed.split(' ');
  for (let i = 0; i < words.length; i += 2) {
    const v = parseInt(words[i + 1], 16);
    names.set(words[i], [v >> 16 & 255, v >> 8 & 255, v & 255, 255]);
  }
  names.set('transparent', [0, 0, 0, 0]);
  // A canvas outside any styled element has black as its current colour.
  names.set('currentcolor', [0, 0, 0, 255]);
  return names;
})();

function clampByte(value) {
  return value <= 0 ? 0 : value >= 255 ? 255 : Math.round(value);
}

// A number or percentage of `whole`; NaN when the text is neither.
function cssNumber(text, whole) {
  const m = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(%?)$/i.exec(text);
  if (!m) return NaN;
  const n = parseFloat(m[1]);
  return m[2] ? n / 100 * whole : n;
}

function cssAngleDegrees(text) {
  const m = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)(deg|rad|grad|turn)?$/i.exec(text);
  if (!m) return NaN;
  const n = parseFloat(m[1]);
  switch ((m[2] || 'deg').toLowerCase()) {
    case 'rad': return n * 180 / Math.PI;
    case 'grad': return n * 0.9;
    case 'turn': return n * 360;
    default: return n;
  }
}

function hslToRgb(h, s, l) {
  h = ((h % 360) + 360) % 360 / 360;
  s = Math.min(1, Math.max(0, s));
  l = Math.min(1, Math.max(0, l));
  const q = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const p = 2 * l - q;
  function channel(t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1 / 6) return p + (q - p) * 6 * t;
    if (t < 1 / 2) return q;
    if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
    return p;
  }
  return [channel(h + 1 / 3) * 255, channel(h) * 255, channel(h - 1 / 3) * 255];
}

// The arguments of a colour function: three values and an optional alpha,
// comma-separated or space-separated with "/ alpha".
function colorFunctionArguments(inner) {
  inner = inner.trim();
  let parts;
  let alpha = null;
  if (inner.indexOf(',') >= 0) {
    parts = inner.split(',').map(function (s) { return s.trim(); });
    if (parts.length === 4) alpha = parts.pop();
    if (parts.length !== 3) return null;
  } else {
    const slash = inner.split('/');
    if (slash.length > 2) return null;
    parts = slash[0].trim().split(/\s+/);
    if (slash.length === 2) alpha = slash[1].trim();
    if (parts.length !== 3) return null;
  }
  let a = 1;
  if (alpha !== null) {
    a = cssNumber(alpha, 1);
    if (isNaN(a)) return null;
  }
  return { parts: parts, alpha: Math.min(1, Math.max(0, a)) };
}

// [r, g, b, a] with 8-bit channels, or null when the text is no colour.
function parseCssColor(text) {
  const s = String(text).trim().toLowerCase();
  const named = CSS_COLOR_NAMES.get(s);
  if (named) return named.slice();
  if (s[0] === '#') {
    const hex = s.slice(1);
    if (!/^[0-9a-f]+$/.test(hex)) return null;
    if (hex.length === 3 || hex.length === 4) {
      const out = [];
      for (let i = 0; i < 4; i++) out.push(i < hex.length ? parseInt(hex[i] + hex[i], 16) : 255);
      return out;
    }
    if (hex.length === 6 || hex.length === 8) {
      const out = [];
      for (let i = 0; i < 4; i++) out.push(i * 2 < hex.length ? parseInt(hex.substr(i * 2, 2), 16) : 255);
      return out;
    }
    return null;
  }
  const m = /^(rgba?|hsla?|hwb)\((.*)\)$/.exec(s);
  if (!m) return null;
  const args = colorFunctionArguments(m[2]);
  if (!args) return null;
  const p = args.parts;
  let rgb;
  if (m[1][0] === 'r') {
    const percents = p.filter(function (x) { return x.slice(-1) === '%'; }).length;
    if (percents !== 0 && percents !== 3 && m[2].indexOf(',') >= 0) return null;
    rgb = p.map(function (x) { return x === 'none' ? 0 : cssNumber(x, 255); });
  } else {
    const h = p[0] === 'none' ? 0 : cssAngleDegrees(p[0]);
    const second = p[1] === 'none' ? 0 : cssNumber(p[1], 1);
    const third = p[2] === 'none' ? 0 : cssNumber(p[2], 1);
    if (p[1].slice(-1) !== '%' && m[2].indexOf(',') >= 0) return null;
    if (m[1] === 'hwb') {
      let w = second, b = third;
      if (w + b >= 1) {
        const gray = w / (w + b) * 255;
        rgb = [gray, gray, gray];
      } else {
        rgb = hslToRgb(h, 1, 0.5).map(function (c) { return c * (1 - w - b) + w * 255; });
      }
    } else {
      rgb = hslToRgb(h, second, third);
    }
    if (isNaN(h)) return null;
  }
  if (rgb.some(function (c) { return isNaN(c); })) return null;
  return [clampByte(rgb[0]), clampByte(rgb[1]), clampByte(rgb[2]), clampByte(args.alpha * 255)];
}

function serializeCssColor(rgba) {
  if (rgba[3] === 255) {
    return '#' + ((1 << 24) | (rgba[0] << 16) | (rgba[1] << 8) | rgba[2]).toString(16).slice(1);
  }
  let alpha = '0';
  for (let digits = 1; digits <= 4 && rgba[3] !== 0; digits++) {
    alpha = String(parseFloat((rgba[3] / 255).toFixed(digits)));
    if (Math.round(parseFloat(alpha) * 255) === rgba[3]) break;
  }
  return 'rgba(' + rgba[0] + ', ' + rgba[1] + ', ' + rgba[2] + ', ' + alpha + ')';
}

export { parseCssColor, serializeCssColor };
