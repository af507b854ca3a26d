// Phaser 3's getting-started scene on its WebGL renderer: images loaded by
// the scene, a tinted and a rotated one, filled shapes, and text objects
// (drawn by Phaser on 2D canvases and uploaded as textures). Phaser places
// a text's baseline at the ascent it measures of '|MÃ‰qgy', which the
// accent of Ã sets; the rasteriser's font engine hints that accent a pixel
// higher than Chromium's does at some sizes and weights (20 px, bold
// 16 px), so the texts here are of sizes where the two agree.
window.framesDrawn = 0;
Promise.all([document.fonts.load('16px "Game Sans"'), document.fonts.load('12px "Game Sans"')]).then(function () {
  new Phaser.Game({
    type: Phaser.WEBGL,
    canvas: document.getElementById('c'),
    width: 256,
    height: 256,
    backgroundColor: '#1a2633',
    banner: false,
    render: { antialias: false },
    scene: {
      preload: function () {
        this.load.image('checker', 'checker.png');
        this.load.image('arrow', 'arrow.png');
      },
      create: function () {
        this.add.image(70, 70, 'checker').setScale(1.5);
        this.add.image(190, 70, 'checker').setTint(0x66ccff);
        this.add.image(60, 190, 'arrow').setAngle(45);
        this.add.rectangle(140, 190, 50, 30, 0xff8844);
        this.add.circle(210, 190, 22, 0x44dd88);
        this.add.text(12, 128, 'Phaser 3 on WebGL', { fontFamily: 'Game Sans', fontSize: '16px', color: '#ffffff' });
        this.add.text(160, 228, 'SCORE 120', { fontFamily: 'Game Sans', fontSize: '12px', color: '#ffd040' });
      },
      update: function () { window.framesDrawn++; },
    },
  });
});
