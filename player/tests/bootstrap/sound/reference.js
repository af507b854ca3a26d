// What the sound runners that compare with Chromium share: the skip status
// (77, which ctest reports as skipped), finding programs on PATH, and
// finding Chromium.
'use strict';

const fs = require('fs');
const path = require('path');

const SKIP = 77;

function skip(why) {
  console.log('SKIPPED: ' + why);
  process.exit(SKIP);
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch (e) { /* next */ }
    }
  }
  return null;
}

// $CHROMIUM, else the first Chromium on PATH; without one the run is skipped.
function chromiumPathOrSkip() {
  const found = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  if (!found) skip('no Chromium on PATH (Debian: apt-get install chromium)');
  return found;
}

module.exports = { SKIP, skip, findOnPath, chromiumPathOrSkip };
