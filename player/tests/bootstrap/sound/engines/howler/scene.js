// Howler on Web Audio: one Howl, whose sounds are played by id; the loop
// panned with the stereo plugin and faded with Howler's fade (a ramp of the
// sound's gain, and an interval that follows it); a faster loop paused and
// played on from where it was.
let loaded = false, loopId = 0, fastId = 0;
const tone = new Howl({ src: ['tone.wav'], onload: function () { loaded = true; } });
const engine = {
  ready: function () { return loaded; },
  time: function () { return Howler.ctx.currentTime; },
  play: function () {
    if (!Howler.usingWebAudio) console.log('ENGINE-PROBLEM Howler is not on Web Audio');
    tone.play();
  },
  loop: function () {
    loopId = tone.play();
    tone.loop(true, loopId);
    tone.volume(0.6, loopId);
    tone.stereo(-0.5, loopId);
  },
  fade: function () { tone.fade(0.6, 0.1, 1000, loopId); },
  stop: function () { tone.stop(loopId); },
  replay: function () {
    const id = tone.play();
    tone.volume(0.5, id);
    tone.stereo(0.7, id);
  },
  fast: function () {
    fastId = tone.play();
    tone.loop(true, fastId);
    tone.rate(1.5, fastId);
    tone.volume(0.7, fastId);
  },
  pause: function () { tone.pause(fastId); },
  resume: function () { tone.play(fastId); },
  end: function () { tone.stop(fastId); },
};
function frame() {
  soundTimeline.run(engine);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
