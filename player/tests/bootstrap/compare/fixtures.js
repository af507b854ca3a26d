// The files a comparison page needs besides its own: WebGL libraries from
// the npm packages, as classic scripts, and small images made here.
'use strict';

const fs = require('fs');
const path = require('path');

function library(packageDir, name, out) {
  const modules = path.join(packageDir, 'node_modules');
  switch (name) {
    case 'twgl': {
      const dist = path.join(modules, 'twgl.js', 'dist');
      const version = fs.readdirSync(dist).filter(function (d) { return /^\d+\.x$/.test(d); }).sort().pop();
      fs.copyFileSync(path.join(dist, version, 'twgl-full.js'), path.join(out, 'twgl-full.js'));
      return;
    }
    case 'regl':
      fs.copyFileSync(path.join(modules, 'regl', 'dist', 'regl.js'), path.join(out, 'regl.js'));
      return;
    case 'three': {
      // The package ships a CommonJS build: wrapped, it runs as a classic
      // script that leaves THREE on the window.
      const source = fs.readFileSync(path.join(modules, 'three', 'build', 'three.cjs'), 'utf8');
      fs.writeFileSync(path.join(out, 'three.js'),
        '(function () {\nvar module = { exports: {} };\nvar exports = module.exports;\n' + source + '\nwindow.THREE = module.exports;\n})();\n');
      return;
    }
    case 'three-webgl2':
      // A release after r162 (its WebGLRenderer takes only WebGL 2), which
      // ships ES modules only: bundled into a classic script, as a game
      // would bundle it, that leaves THREE on the window.
      require(path.join(modules, 'esbuild')).buildSync({ entryPoints: [path.join(modules, 'three-webgl2', 'build', 'three.module.js')],
        bundle: true, format: 'iife', globalName: 'THREE', outfile: path.join(out, 'three.js'), logLevel: 'warning' });
      return;
    case 'pixi':
      fs.copyFileSync(path.join(modules, 'pixi.js', 'dist', 'pixi.js'), path.join(out, 'pixi.js'));
      return;
    case 'pixi-v8':
      fs.copyFileSync(path.join(modules, 'pixi.js-v8', 'dist', 'pixi.js'), path.join(out, 'pixi.js'));
      return;
    case 'jquery1':
      fs.copyFileSync(path.join(modules, 'jquery1', 'dist', 'jquery.js'), path.join(out, 'jquery.js'));
      return;
    case 'phaser':
      fs.copyFileSync(path.join(modules, 'phaser', 'dist', 'phaser.js'), path.join(out, 'phaser.js'));
      return;
    case 'babylon':
      fs.copyFileSync(path.join(modules, 'babylonjs', 'babylon.max.js'), path.join(out, 'babylon.js'));
      return;
    case 'playcanvas':
      fs.copyFileSync(path.join(modules, 'playcanvas', 'build', 'playcanvas.js'), path.join(out, 'playcanvas.js'));
      return;
    case 'playcanvas-v2':
      // PlayCanvas 2, which takes only WebGL 2 (or WebGPU).
      fs.copyFileSync(path.join(modules, 'playcanvas-v2', 'build', 'playcanvas.js'), path.join(out, 'playcanvas.js'));
      return;
  }
  throw new Error('no library called ' + name);
}

// Images by kind: "checker" (eight by eight squares in four colours, opaque),
// "gradient" (colour ramps with alpha falling from top to bottom), "arrow"
// (an asymmetric shape, so that flips show).
function image(PNG, wanted, out) {
  const size = wanted.size || 64;
  const png = new PNG({ width: size, height: size });
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const i = (y * size + x) * 4;
      let rgba;
      switch (wanted.kind) {
        case 'checker': {
          const cell = ((x >> 3) + (y >> 3)) & 1;
          const quadrant = (x < size / 2 ? 0 : 1) + (y < size / 2 ? 0 : 2);
          const colours = [[230, 60, 40], [40, 180, 70], [50, 90, 220], [240, 200, 40]];
          const c = colours[quadrant];
          rgba = cell ? [c[0], c[1], c[2], 255] : [c[0] >> 2, c[1] >> 2, c[2] >> 2, 255];
          break;
        }
        case 'gradient':
          rgba = [Math.round(255 * x / (size - 1)), Math.round(255 * y / (size - 1)), 160, 255 - Math.round(200 * y / (size - 1))];
          break;
        case 'arrow': {
          const inside = y < size / 2 ? Math.abs(x - size / 2) < y : Math.abs(x - size / 2) < size / 8;
          rgba = inside ? [250, 250, 250, 255] : [20, 30, y < size / 4 ? 200 : 60, 255];
          break;
        }
        default:
          throw new Error('no image kind ' + wanted.kind);
      }
      png.data[i] = rgba[0]; png.data[i + 1] = rgba[1]; png.data[i + 2] = rgba[2]; png.data[i + 3] = rgba[3];
    }
  }
  fs.writeFileSync(path.join(out, wanted.name), PNG.sync.write(png));
}

module.exports = { library: library, image: image };
