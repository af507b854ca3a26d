// PixiJS sound: the sound added to the library and loaded; instances
// played with options, the loop panned by a stereo filter, and faded by
// setting its volume from the shared ticker as a game does (the library
// has no fade of its own); a faster loop paused and resumed.
let loaded = false, looped = null, fading = null, fast = null;
PIXI.sound.add('tone', { url: 'tone.wav', preload: true, loaded: function (error) {
  if (error) console.log('ENGINE-PROBLEM ' + error);
  else loaded = true;
} });
const engine = {
  ready: function () { return loaded; },
  time: function () { return PIXI.sound.context.audioContext.currentTime; },
  play: function () { PIXI.sound.play('tone'); },
  loop: function () {
    looped = PIXI.sound.play('tone', { loop: true, volume: 0.6, filters: [new PIXI.sound.filters.StereoFilter(-0.5)] });
  },
  fade: function () { fading = { elapsed: 0 }; },
  stop: function () {
    fading = null;
    looped.stop();
  },
  replay: function () { PIXI.sound.play('tone', { volume: 0.5, filters: [new PIXI.sound.filters.StereoFilter(0.7)] }); },
  fast: function () { fast = PIXI.sound.play('tone', { loop: true, speed: 1.5, volume: 0.7 }); },
  pause: function () { fast.paused = true; },
  resume: function () { fast.paused = false; },
  end: function () { fast.stop(); },
};
PIXI.Ticker.shared.add(function (ticker) {
  soundTimeline.run(engine);
  if (fading) {
    fading.elapsed += PIXI.Ticker.shared.deltaMS;
    looped.volume = 0.6 + (0.1 - 0.6) * Math.min(1, fading.elapsed / 1000);
  }
});
