// pixi.js 7's WebGL renderer on WebGL 2 (its preferred environment, asked
// for here): sprites from images, tinted, scaled and rotated, filled shapes,
// a line, a sprite under a graphics mask (the stencil buffer), a filtered
// sprite (a render texture) and a text over a background colour.
PIXI.settings.PREFER_ENV = PIXI.ENV.WEBGL2;
const app = new PIXI.Application({ view: document.getElementById('c'), width: 256, height: 256, backgroundColor: 0x1a2633,
  antialias: false, resolution: 1 });
requireWebGL2(app.renderer.gl, 'pixi.js 7');
window.framesDrawn = 0;
PIXI.Assets.load(['checker.png', 'arrow.png']).then(function (textures) {
  const checker = new PIXI.Sprite(textures['checker.png']);
  checker.position.set(20, 20);
  checker.scale.set(1.5);
  app.stage.addChild(checker);
  const tinted = new PIXI.Sprite(textures['checker.png']);
  tinted.tint = 0x66ccff;
  tinted.position.set(140, 30);
  app.stage.addChild(tinted);
  for (let i = 0; i < 4; i++) {
    const arrow = new PIXI.Sprite(textures['arrow.png']);
    arrow.anchor.set(0.5);
    arrow.position.set(48 + i * 54, 200);
    arrow.rotation = i * Math.PI / 4;
    arrow.alpha = 1 - i * 0.2;
    app.stage.addChild(arrow);
  }
  const shapes = new PIXI.Graphics();
  shapes.beginFill(0xff8844).drawRect(150, 120, 60, 30).endFill();
  shapes.beginFill(0x44dd88).drawCircle(60, 150, 18).endFill();
  shapes.lineStyle(3, 0xffffff).moveTo(100, 140).lineTo(130, 160);
  app.stage.addChild(shapes);
  const masked = new PIXI.Sprite(textures['checker.png']);
  masked.position.set(96, 90);
  const mask = new PIXI.Graphics();
  mask.beginFill(0xffffff).drawPolygon([96, 90, 160, 100, 120, 150]).endFill();
  masked.mask = mask;
  app.stage.addChild(mask, masked);
  const filtered = new PIXI.Sprite(textures['arrow.png']);
  filtered.position.set(210, 80);
  const matrix = new PIXI.ColorMatrixFilter();
  matrix.hue(120, false);
  filtered.filters = [matrix];
  app.stage.addChild(filtered);
  const label = new PIXI.Text('Hello', { fontFamily: 'sans-serif', fontSize: 20, fill: 0xffffff });
  label.position.set(150, 160);
  app.stage.addChild(label);
  app.ticker.add(function () { window.framesDrawn++; });
});
