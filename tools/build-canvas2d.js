#!/usr/bin/env node
// Puts the 2D canvas's rasteriser and fonts into the player's system folder,
// where the stock bootstrap reads them on the first getContext('2d'):
//
//   player/sys/canvas2d/canvaskit.wasm   Skia's raster code (npm canvaskit-wasm,
//                                        pinned by tools/canvas2d/package-lock.json)
//   player/sys/canvas2d/canvaskit.js     its loader, made to start synchronously
//   player/sys/fonts/*.ttf               the DejaVu faces the page's generic
//                                        families name (Debian's fonts-dejavu-core)
//
// These files are made, not committed. The npm package is installed with
// `npm ci` when it is missing. Run by the build; by hand:
//   node tools/build-canvas2d.js [--quiet]
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const root = path.join(__dirname, '..');
const packageDir = path.join(__dirname, 'canvas2d');
const kitDir = path.join(packageDir, 'node_modules', 'canvaskit-wasm', 'bin');
const sysDir = path.join(root, 'player', 'sys');
const FONT_DIR = '/usr/share/fonts/truetype/dejavu';
const FONTS = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf', 'DejaVuSerif.ttf', 'DejaVuSerif-Bold.ttf',
  'DejaVuSansMono.ttf', 'DejaVuSansMono-Bold.ttf'];
const quiet = process.argv.includes('--quiet');

function say(text) { if (!quiet) console.log('build-canvas2d: ' + text); }

function ensurePackage() {
  if (fs.existsSync(path.join(kitDir, 'canvaskit.wasm'))) return;
  say('installing canvaskit-wasm with npm ci');
  const result = spawnSync('npm', ['ci', '--no-audit', '--no-fund'], { cwd: packageDir, stdio: 'inherit' });
  if (result.status !== 0) throw new Error('npm ci failed in ' + packageDir);
}

// The loader is an asynchronous module factory that fetches and compiles the
// code itself. The bootstrap needs the library within getContext('2d'), so the
// two places where it waits for the module are made direct calls of a
// function the bootstrap passes in (instantiateSync: the imports to an
// instance of the module it compiled from the asset's bytes). The factory's
// remaining awaits are in functions that are then never called. Each pattern
// must occur once, so another version of the package fails here rather than
// at run time.
const LOADER_EDITS = [
  ['ie=await (async function(){', 'ie=(function(){'],
  ['(await hb(a)).instance.exports', 'u.instantiateSync(a).exports'],
];

function loader() {
  let text = fs.readFileSync(path.join(kitDir, 'canvaskit.js'), 'utf8');
  for (const [from, to] of LOADER_EDITS) {
    const count = text.split(from).length - 1;
    if (count !== 1) throw new Error('canvaskit.js: "' + from + '" occurs ' + count + ' times, not once (another version?)');
    text = text.replace(from, () => to);
  }
  // Run with _utils.execScript, it hands its factory to the bootstrap through
  // a slot the bootstrap makes for the run and removes after it. It sees no
  // module system, and no TextDecoder: the page's decodes UTF-8 only, and the
  // loader has its own decoding loops.
  return '// Made by tools/build-canvas2d.js from npm canvaskit-wasm (BSD-3-Clause).\n' +
    '__vornixCanvasKitInit = (function () {\nvar module, exports, define, TextDecoder;\n' + text + '\nreturn CanvasKitInit;\n})();\n';
}

function writeIfChanged(file, data) {
  if (fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), Buffer.from(data)) === 0) return;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, data);
  say('wrote ' + path.relative(root, file));
}

function main() {
  ensurePackage();
  writeIfChanged(path.join(sysDir, 'canvas2d', 'canvaskit.wasm'), fs.readFileSync(path.join(kitDir, 'canvaskit.wasm')));
  writeIfChanged(path.join(sysDir, 'canvas2d', 'canvaskit.js'), loader());
  for (const font of FONTS) {
    const from = path.join(FONT_DIR, font);
    if (!fs.existsSync(from)) throw new Error(from + ' is missing (Debian: apt-get install fonts-dejavu-core)');
    writeIfChanged(path.join(sysDir, 'fonts', font), fs.readFileSync(from));
  }
}

try {
  main();
} catch (e) {
  console.error('build-canvas2d: ' + e.message);
  process.exit(1);
}
