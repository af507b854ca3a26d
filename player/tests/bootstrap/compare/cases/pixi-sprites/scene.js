// pixi.js 7's getting-started scene on its WebGL renderer: sprites from
// images, tinted, scaled and rotated, over a background colour.
const app = new PIXI.Application({ view: document.getElementById('c'), width: 256, height: 256, backgroundColor: 0x1a2633,
  antialias: false, resolution: 1 });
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
  app.ticker.add(function () { window.framesDrawn++; });
});
