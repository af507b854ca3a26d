// A game on Phaser 3's CANVAS renderer, which draws everything with a 2D
// context: a tiled background, 240 sprites (moved, scaled, flipped, turned,
// faded, tinted), shapes and text objects. Placed once: every frame draws
// the same picture.
window.framesDrawn = 0;
Promise.all([document.fonts.load('16px "Game Sans"'), document.fonts.load('bold 16px "Game Sans"')]).then(function () {
  new Phaser.Game({
    type: Phaser.CANVAS,
    canvas: document.getElementById('c'),
    width: 480,
    height: 320,
    backgroundColor: '#102030',
    banner: false,
    scene: {
      preload: function () {
        this.load.image('ship', 'ship.png');
        this.load.image('tiles', 'tiles.png');
      },
      create: function () {
        this.add.tileSprite(240, 160, 480, 320, 'tiles').setAlpha(0.6);
        for (let i = 0; i < 240; i++) {
          const ship = this.add.image((i * 97) % 500 - 10 + (i % 7) / 7, (i * 61) % 340 - 10 + (i % 4) / 4, 'ship');
          switch (i % 6) {
            case 1: ship.setScale(1.5); break;
            case 2: ship.setFlipX(true); break;
            case 3: ship.setAngle(i * 7); break;
            case 4: ship.setAlpha(0.5); break;
            case 5: ship.setTint(0x66ccff); break;
          }
        }
        this.add.rectangle(400, 40, 120, 50, 0x000000, 0.6);
        this.add.circle(420, 270, 30, 0x44dd88);
        this.add.triangle(60, 280, 0, 40, 20, 0, 40, 40, 0xff8844);
        const graphics = this.add.graphics();
        graphics.lineStyle(3, 0xffffff, 1);
        graphics.strokeRoundedRect(300, 230, 80, 50, 10);
        this.add.text(350, 22, 'SCORE 4210', { fontFamily: 'Game Sans', fontSize: '16px', fontStyle: 'bold', color: '#ffd040' });
        this.add.text(350, 44, 'Lives 3', { fontFamily: 'Game Sans', fontSize: '13px', color: '#ffffff', stroke: '#000', strokeThickness: 3 });
      },
      update: function () { window.framesDrawn++; },
    },
  });
});
