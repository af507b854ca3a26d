// Phaser 3's Web Audio sound manager: the sound loaded by the scene's
// loader, played through the manager, looped with a pan, faded by a tween
// of its volume (as Phaser games fade), stopped; a faster loop paused and
// resumed.
let scene = null, looped = null, fast = null;
const engine = {
  ready: function () { return scene !== null; },
  time: function () { return scene.sound.context.currentTime; },
  play: function () { scene.sound.play('tone'); },
  loop: function () {
    looped = scene.sound.add('tone', { loop: true, volume: 0.6 });
    looped.setPan(-0.5);
    looped.play();
  },
  fade: function () { scene.tweens.add({ targets: looped, volume: 0.1, duration: 1000, ease: 'Linear' }); },
  stop: function () { looped.stop(); },
  replay: function () { scene.sound.play('tone', { volume: 0.5, pan: 0.7 }); },
  fast: function () {
    fast = scene.sound.add('tone', { loop: true, rate: 1.5, volume: 0.7 });
    fast.play();
  },
  pause: function () { fast.pause(); },
  resume: function () { fast.resume(); },
  end: function () { fast.stop(); },
};
new Phaser.Game({
  type: Phaser.CANVAS,
  canvas: document.getElementById('c'),
  width: 64,
  height: 64,
  banner: false,
  scene: {
    preload: function () { this.load.audio('tone', 'tone.wav'); },
    create: function () {
      if (!(this.sound instanceof Phaser.Sound.WebAudioSoundManager)) console.log('ENGINE-PROBLEM the sound manager is not Web Audio\'s');
      scene = this;
    },
    update: function () { soundTimeline.run(engine); },
  },
});
