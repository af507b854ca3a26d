// ---------------------------------------------------------------------------
// Paths of the 2D canvas: Path2D and the context's current path share the
// path methods. A path is kept in the coordinates its points were given in;
// the context moves its current path when the transform changes, so that it
// stays in the current user space, as browsers keep it.

import { fontError } from './fonts.js';
import { canvasKit } from './kit.js';

const TWO_PI = 2 * Math.PI;

function finiteNumbers() {
  for (let i = 0; i < arguments.length; i++) if (!isFinite(arguments[i])) return false;
  return true;
}

function indexSizeError(method, interfaceName, text) {
  return fontError("Failed to execute '" + method + "' on '" + interfaceName + "': " + text, 'IndexSizeError');
}

// A path under construction: a PathBuilder and the last point given.
class PathState {
  constructor(CK) {
    this.CK = CK;
    this.builder = new CK.PathBuilder();
    this.hasCurrentPoint = false;
    this.lastX = 0;
    this.lastY = 0;
    this.startX = 0;
    this.startY = 0;
  }
  clear() {
    this.builder.reset();
    this.hasCurrentPoint = false;
  }
  moveTo(x, y) {
    this.builder.moveTo(x, y);
    this.hasCurrentPoint = true;
    this.lastX = this.startX = x;
    this.lastY = this.startY = y;
  }
  lineTo(x, y) {
    this.builder.lineTo(x, y);
    this.lastX = x;
    this.lastY = y;
  }
  ensureSubpath(x, y) {
    if (!this.hasCurrentPoint) this.moveTo(x, y);
  }
  close() {
    if (!this.hasCurrentPoint) return;
    this.builder.close();
    this.lastX = this.startX;
    this.lastY = this.startY;
  }
  // Applies matrix m (a, b, c, d, e, f) to the points given so far.
  transform(m) {
    if (!this.hasCurrentPoint) return;
    this.builder.transform([m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
    const x = this.lastX, y = this.lastY;
    this.lastX = m[0] * x + m[2] * y + m[4];
    this.lastY = m[1] * x + m[3] * y + m[5];
    const sx = this.startX, sy = this.startY;
    this.startX = m[0] * sx + m[2] * sy + m[4];
    this.startY = m[1] * sx + m[3] * sy + m[5];
  }
  // An immutable snapshot with the fill rule; the caller deletes it.
  snapshot(fillRule) {
    const path = this.builder.snapshot();
    path.setFillType(fillRule === 'evenodd' ? this.CK.FillType.EvenOdd : this.CK.FillType.Winding);
    return path;
  }
  // One arc of an ellipse centred at the origin of its own frame, as browsers
  // add it: angles brought into one turn, a whole turn as two halves.
  ellipseArc(x, y, rx, ry, start, end, anticlockwise) {
    let newStart = start % TWO_PI;
    if (newStart < 0) newStart += TWO_PI;
    end += newStart - start;
    start = newStart;
    if (!anticlockwise && end - start >= TWO_PI) end = start + TWO_PI;
    else if (anticlockwise && start - end >= TWO_PI) end = start - TWO_PI;
    else if (!anticlockwise && start > end) end = start + (TWO_PI - (start - end) % TWO_PI);
    else if (anticlockwise && start < end) end = start - (TWO_PI - (end - start) % TWO_PI);
    const startX = x + rx * Math.cos(start), startY = y + ry * Math.sin(start);
    if (!rx || !ry || start === end) {
      this.ensureSubpath(startX, startY);
      this.lineTo(startX, startY);
      return;
    }
    const oval = this.CK.LTRBRect(x - rx, y - ry, x + rx, y + ry);
    const startDegrees = start * 180 / Math.PI;
    const sweepDegrees = (end - start) * 180 / Math.PI;
    if (!this.hasCurrentPoint) this.moveTo(startX, startY);
    if (Math.abs(Math.abs(sweepDegrees) - 360) < 1e-4) {
      const half = sweepDegrees > 0 ? 180 : -180;
      this.builder.arcToOval(oval, startDegrees, half, false);
      this.builder.arcToOval(oval, startDegrees + half, half, false);
    } else {
      this.builder.arcToOval(oval, startDegrees, sweepDegrees, false);
    }
    this.lastX = x + rx * Math.cos(end);
    this.lastY = y + ry * Math.sin(end);
  }
}

// The path methods of CanvasPath, on the PathState that path(object) gives.
function definePathMethods(proto, interfaceName, pathOf) {
  const methods = {
    closePath: function () { pathOf(this).close(); },
    moveTo: function (x, y) {
      x = +x; y = +y;
      if (!finiteNumbers(x, y)) return;
      pathOf(this).moveTo(x, y);
    },
    lineTo: function (x, y) {
      x = +x; y = +y;
      if (!finiteNumbers(x, y)) return;
      const path = pathOf(this);
      path.ensureSubpath(x, y);
      path.lineTo(x, y);
    },
    quadraticCurveTo: function (cpx, cpy, x, y) {
      cpx = +cpx; cpy = +cpy; x = +x; y = +y;
      if (!finiteNumbers(cpx, cpy, x, y)) return;
      const path = pathOf(this);
      path.ensureSubpath(cpx, cpy);
      path.builder.quadTo(cpx, cpy, x, y);
      path.lastX = x; path.lastY = y;
    },
    bezierCurveTo: function (cp1x, cp1y, cp2x, cp2y, x, y) {
      cp1x = +cp1x; cp1y = +cp1y; cp2x = +cp2x; cp2y = +cp2y; x = +x; y = +y;
      if (!finiteNumbers(cp1x, cp1y, cp2x, cp2y, x, y)) return;
      const path = pathOf(this);
      path.ensureSubpath(cp1x, cp1y);
      path.builder.cubicTo(cp1x, cp1y, cp2x, cp2y, x, y);
      path.lastX = x; path.lastY = y;
    },
    arcTo: function (x1, y1, x2, y2, radius) {
      x1 = +x1; y1 = +y1; x2 = +x2; y2 = +y2; radius = +radius;
      if (!finiteNumbers(x1, y1, x2, y2, radius)) return;
      if (radius < 0) throw indexSizeError('arcTo', interfaceName, 'The radius provided (' + radius + ') is negative.');
      const path = pathOf(this);
      path.ensureSubpath(x1, y1);
      const x0 = path.lastX, y0 = path.lastY;
      const collinear = Math.abs((x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1)) < 1e-12;
      if ((x0 === x1 && y0 === y1) || (x1 === x2 && y1 === y2) || radius === 0 || collinear) {
        path.lineTo(x1, y1);
        return;
      }
      path.builder.arcToTangent(x1, y1, x2, y2, radius);
      // The arc ends where it touches the line to (x2, y2).
      const ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
      const la = Math.hypot(ax, ay), lb = Math.hypot(bx, by);
      const cos = (ax * bx + ay * by) / (la * lb);
      const distance = radius / Math.tan(Math.acos(Math.max(-1, Math.min(1, cos))) / 2);
      path.lastX = x1 + bx / lb * distance;
      path.lastY = y1 + by / lb * distance;
    },
    arc: function (x, y, radius, startAngle, endAngle, anticlockwise) {
      x = +x; y = +y; radius = +radius; startAngle = +startAngle; endAngle = +endAngle;
      if (!finiteNumbers(x, y, radius, startAngle, endAngle)) return;
      if (radius < 0) throw indexSizeError('arc', interfaceName, 'The radius provided (' + radius + ') is negative.');
      pathOf(this).ellipseArc(x, y, radius, radius, startAngle, endAngle, !!anticlockwise);
    },
    ellipse: function (x, y, radiusX, radiusY, rotation, startAngle, endAngle, anticlockwise) {
      x = +x; y = +y; radiusX = +radiusX; radiusY = +radiusY; rotation = +rotation; startAngle = +startAngle; endAngle = +endAngle;
      if (!finiteNumbers(x, y, radiusX, radiusY, rotation, startAngle, endAngle)) return;
      if (radiusX < 0) throw indexSizeError('ellipse', interfaceName, 'The major-axis radius provided (' + radiusX + ') is negative.');
      if (radiusY < 0) throw indexSizeError('ellipse', interfaceName, 'The minor-axis radius provided (' + radiusY + ') is negative.');
      const path = pathOf(this);
      if (!rotation) {
        path.ellipseArc(x, y, radiusX, radiusY, startAngle, endAngle, !!anticlockwise);
        return;
      }
      const cos = Math.cos(rotation), sin = Math.sin(rotation);
      // Into the ellipse's own frame and back.
      path.transform([cos, -sin, sin, cos, -(cos * x + sin * y), -(-sin * x + cos * y)]);
      path.ellipseArc(0, 0, radiusX, radiusY, startAngle, endAngle, !!anticlockwise);
      path.transform([cos, sin, -sin, cos, x, y]);
    },
    rect: function (x, y, w, h) {
      x = +x; y = +y; w = +w; h = +h;
      if (!finiteNumbers(x, y, w, h)) return;
      const path = pathOf(this);
      path.moveTo(x, y);
      path.lineTo(x + w, y);
      path.lineTo(x + w, y + h);
      path.lineTo(x, y + h);
      path.close();
    },
    roundRect: function (x, y, w, h, radii) {
      x = +x; y = +y; w = +w; h = +h;
      if (!finiteNumbers(x, y, w, h)) return;
      const corners = roundRectRadii(interfaceName, radii === undefined ? 0 : radii);
      if (!corners) return;
      pathOf(this).roundRect(x, y, w, h, corners);
    },
  };
  for (const name of Object.keys(methods)) {
    Object.defineProperty(proto, name, { value: methods[name], writable: true, configurable: true, enumerable: true });
  }
}

// The four corner radii ([x, y] each: top-left, top-right, bottom-right,
// bottom-left) of roundRect's argument, or null when one is not finite.
function roundRectRadii(interfaceName, radii) {
  const list = (radii !== null && typeof radii === 'object' && typeof radii[Symbol.iterator] === 'function') ? Array.from(radii) : [radii];
  if (list.length < 1 || list.length > 4) {
    throw new RangeError("Failed to execute 'roundRect' on '" + interfaceName + "': " + list.length + ' radii provided. Between one and four radii are necessary.');
  }
  const pairs = [];
  for (const r of list) {
    let rx, ry;
    if (r !== null && typeof r === 'object') { rx = +(r.x === undefined ? 0 : r.x); ry = +(r.y === undefined ? 0 : r.y); } else { rx = ry = +r; }
    if (!finiteNumbers(rx, ry)) return null;
    if (rx < 0 || ry < 0) throw new RangeError("Failed to execute 'roundRect' on '" + interfaceName + "': Radius value " + (rx < 0 ? rx : ry) + ' is negative.');
    pairs.push([rx, ry]);
  }
  switch (pairs.length) {
    case 1: return [pairs[0], pairs[0], pairs[0], pairs[0]];
    case 2: return [pairs[0], pairs[1], pairs[0], pairs[1]];
    case 3: return [pairs[0], pairs[1], pairs[2], pairs[1]];
    default: return pairs;
  }
}

PathState.prototype.roundRect = function (x, y, w, h, corners) {
  let [tl, tr, br, bl] = corners.map(function (c) { return c.slice(); });
  let clockwise = true;
  if (w < 0) { x += w; w = -w; [tl, tr] = [tr, tl]; [bl, br] = [br, bl]; clockwise = !clockwise; }
  if (h < 0) { y += h; h = -h; [tl, bl] = [bl, tl]; [tr, br] = [br, tr]; clockwise = !clockwise; }
  // Radii that overlap are scaled down together.
  const scale = Math.min(1, w / (tl[0] + tr[0]) || 1, w / (bl[0] + br[0]) || 1, h / (tl[1] + bl[1]) || 1, h / (tr[1] + br[1]) || 1);
  for (const c of [tl, tr, br, bl]) { c[0] *= scale; c[1] *= scale; }
  const rrect = Float32Array.of(x, y, x + w, y + h, tl[0], tl[1], tr[0], tr[1], br[0], br[1], bl[0], bl[1]);
  this.builder.addRRect(rrect, !clockwise);
  this.hasCurrentPoint = true;
  this.builder.moveTo(x, y);
  this.lastX = this.startX = x;
  this.lastY = this.startY = y;
};

class Path2D {
  constructor(source) {
    const CK = canvasKit();
    if (!CK) throw new TypeError("Failed to construct 'Path2D': the 2D canvas is not available");
    Object.defineProperty(this, '_path', { value: new PathState(CK) });
    if (source instanceof Path2D) {
      this._path.builder.addPath(source._path.snapshot('nonzero'));
      this._path.hasCurrentPoint = source._path.hasCurrentPoint;
      this._path.lastX = source._path.lastX; this._path.lastY = source._path.lastY;
      this._path.startX = source._path.startX; this._path.startY = source._path.startY;
    } else if (source !== undefined) {
      const parsed = CK.Path.MakeFromSVGString(String(source));
      if (parsed) {
        this._path.builder.addPath(parsed);
        this._path.hasCurrentPoint = !parsed.isEmpty();
        parsed.delete();
      }
    }
  }
  addPath(path, transform) {
    if (!(path instanceof Path2D)) throw new TypeError("Failed to execute 'addPath' on 'Path2D': parameter 1 is not of type 'Path2D'.");
    const m = transform ? matrixOfInit(transform) : [1, 0, 0, 1, 0, 0];
    if (!finiteNumbers.apply(null, m)) return;
    const snapshot = path._path.snapshot('nonzero');
    this._path.builder.addPath(snapshot, [m[0], m[2], m[4], m[1], m[3], m[5], 0, 0, 1]);
    snapshot.delete();
    if (path._path.hasCurrentPoint) {
      this._path.hasCurrentPoint = true;
      this._path.lastX = m[0] * path._path.lastX + m[2] * path._path.lastY + m[4];
      this._path.lastY = m[1] * path._path.lastX + m[3] * path._path.lastY + m[5];
    }
  }
}
definePathMethods(Path2D.prototype, 'Path2D', function (p) { return p._path; });

// [a, b, c, d, e, f] of a DOMMatrix2DInit.
function matrixOfInit(init) {
  function pick(a, b, fallback) {
    if (init[a] !== undefined) return +init[a];
    if (init[b] !== undefined) return +init[b];
    return fallback;
  }
  return [pick('a', 'm11', 1), pick('b', 'm12', 0), pick('c', 'm21', 0), pick('d', 'm22', 1), pick('e', 'm41', 0), pick('f', 'm42', 0)];
}

export { finiteNumbers, indexSizeError, PathState, definePathMethods, Path2D, matrixOfInit };
