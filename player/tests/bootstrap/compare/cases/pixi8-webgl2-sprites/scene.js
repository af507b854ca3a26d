// pixi.js 8's getting-started scene on its WebGL renderer, which takes a
// WebGL 2 context when there is one (preferWebGLVersion 2, the default):
// sprites from images, tinted, scaled and rotated, filled and stroked shapes,
// a line and a text over a background colour.
window.framesDrawn = 0;
(async function () {
  const app = new PIXI.Application();
  await app.init({ canvas: document.getElementById('c'), width: 256, height: 256, background: 0x1a2633, antialias: false,
    resolution: 1, preference: 'webgl', preferWebGLVersion: 2 });
  requireWebGL2(app.renderer.gl, 'pixi.js 8');
  const textures = await PIXI.Assets.load(['checker.png', 'arrow.png']);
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
  shapes.rect(150, 120, 60, 30).fill(0xff8844);
  shapes.circle(60, 150, 18).fill(0x44dd88);
  shapes.roundRect(100, 100, 36, 24, 6).fill({ color: 0x8866ff, alpha: 0.8 }).stroke({ width: 2, color: 0xffffff });
  shapes.moveTo(100, 140).lineTo(130, 160).stroke({ width: 3, color: 0xffffff });
  app.stage.addChild(shapes);
  const label = new PIXI.Text({ text: 'Hello', style: { fontFamily: 'sans-serif', fontSize: 20, fill: 0xffffff } });
  label.position.set(150, 160);
  app.stage.addChild(label);
  app.ticker.add(function () { window.framesDrawn++; });
})();
