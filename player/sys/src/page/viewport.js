// ---------------------------------------------------------------------------
// window.visualViewport: the part of the page on the screen, which here is
// always the whole surface at scale 1. It fires `resize` when the surface
// does (page/window.js sends it with the window's).

import { surface } from '../core/surface.js';
import { EventTarget, dispatchEventOn } from '../dom/events.js';

const VIEWPORT_KEY = {};
const viewportHandlers = new WeakMap();

class VisualViewport extends EventTarget {
  constructor(key) {
    if (key !== VIEWPORT_KEY) throw new TypeError("Failed to construct 'VisualViewport': Illegal constructor");
    super();
    viewportHandlers.set(this, { resize: null, scroll: null, scrollend: null });
  }
  get width() { return surface.width; }
  get height() { return surface.height; }
  get scale() { return 1; }
  get offsetLeft() { return 0; }
  get offsetTop() { return 0; }
  get pageLeft() { return 0; }
  get pageTop() { return 0; }
}
for (const type of ['resize', 'scroll', 'scrollend']) {
  Object.defineProperty(VisualViewport.prototype, 'on' + type, {
    get: function () { return viewportHandlers.get(this)[type]; },
    set: function (handler) { viewportHandlers.get(this)[type] = typeof handler === 'function' ? handler : null; },
    configurable: true,
  });
}

const visualViewport = new VisualViewport(VIEWPORT_KEY);

function dispatchViewportResize(event) {
  dispatchEventOn(visualViewport, event);
}

export { VisualViewport, visualViewport, dispatchViewportResize };
