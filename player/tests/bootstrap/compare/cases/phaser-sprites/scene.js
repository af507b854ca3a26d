// Phaser 3's getting-started scene on its WebGL renderer: images loaded by
// the scene, a tinted and a rotated one, and filled shapes.
window.framesDrawn = 0;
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
    },
    update: function () { window.framesDrawn++; },
  },
});
