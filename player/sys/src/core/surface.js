// ---------------------------------------------------------------------------
// The drawing surface, whose size is the page's (innerWidth, screen, the
// screen's canvas).

import { rawGL } from './raw.js';

const surface = {
  width: typeof rawGL._getWindowWidth === 'function' ? rawGL._getWindowWidth() | 0 : 0,
  height: typeof rawGL._getWindowHeight === 'function' ? rawGL._getWindowHeight() | 0 : 0,
};

const windowSizeGetter = (function windowSizeGetter(which) { return function () { return surface[which]; }; });

// True when the surface has a new size since the last frame.
function updateSurfaceSize() {
  const width = typeof rawGL._getWindowWidth === 'function' ? rawGL._getWindowWidth() | 0 : surface.width;
  const height = typeof rawGL._getWindowHeight === 'function' ? rawGL._getWindowHeight() | 0 : surface.height;
  if (width === surface.width && height === surface.height) return false;
  surface.width = width;
  surface.height = height;
  return true;
}

export { surface, windowSizeGetter, updateSurfaceSize };
