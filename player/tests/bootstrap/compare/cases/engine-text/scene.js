// pixi.js 7's Text: styles engines use for scores, labels and dialogue
// (fill, stroke, drop shadow, gradient fill, alignment, word wrap, letter
// spacing), each rendered by pixi on a 2D canvas and uploaded as a texture.
window.framesDrawn = 0;
Promise.all([document.fonts.load('20px "Game Sans"'), document.fonts.load('bold 20px "Game Sans"')]).then(function () {
  const app = new PIXI.Application({ view: document.getElementById('c'), width: 320, height: 240, backgroundColor: 0x203040,
    antialias: false, resolution: 1 });
  const texts = [
    ['SCORE 0012340', { fontFamily: 'Game Sans', fontSize: 22, fontWeight: 'bold', fill: 0xffd040, stroke: 0x000000, strokeThickness: 4 }, 10, 8],
    ['Level 3 - the caves', { fontFamily: 'Game Sans', fontSize: 14, fill: 0xffffff }, 10, 42],
    ['Shadowed', { fontFamily: 'Game Sans', fontSize: 26, fill: 0x88ddff, dropShadow: true, dropShadowColor: 0x000000,
      dropShadowDistance: 3, dropShadowBlur: 2, dropShadowAngle: Math.PI / 4 }, 10, 64],
    ['Gradient', { fontFamily: 'Game Sans', fontSize: 30, fontWeight: 'bold', fill: [0xff4040, 0xffff40], stroke: 0x401000,
      strokeThickness: 2 }, 170, 60],
    ['A longer line of dialogue that the text object wraps inside its box, centred.', { fontFamily: 'Game Sans', fontSize: 13,
      fill: 0xe0e0e0, wordWrap: true, wordWrapWidth: 180, align: 'center', lineHeight: 18 }, 10, 110],
    ['S P A C E D', { fontFamily: 'Game Sans', fontSize: 16, fill: 0x90ff90, letterSpacing: 2 }, 200, 120],
    ['right\naligned\nlines', { fontFamily: 'Game Sans', fontSize: 15, fill: 0xffa0d0, align: 'right' }, 240, 160],
  ];
  for (const [content, style, x, y] of texts) {
    const text = new PIXI.Text(content, style);
    text.position.set(x, y);
    app.stage.addChild(text);
  }
  const turned = new PIXI.Text('turned', { fontFamily: 'Game Sans', fontSize: 18, fill: 0xffffff });
  turned.position.set(60, 200);
  turned.anchor.set(0.5);
  turned.rotation = -0.3;
  app.stage.addChild(turned);
  app.ticker.add(function () { window.framesDrawn++; });
});
