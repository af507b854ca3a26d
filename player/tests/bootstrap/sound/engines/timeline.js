// The steps every engine's page takes, at set frames of the page's clock
// (frame k at k/60 s): a sound played once; the same sound looped, quieter
// and to the left; that loop faded down over a second; the loop stopped in
// the middle of its fade; the sound played once more, quieter and to the
// right; then the sound looped again, faster (1.5 times its rate), paused,
// resumed where it was, and stopped. Each page gives its engine's way of doing each step and calls
// soundTimeline.run from the engine's own frame loop. A step logs its frame
// and the engine's AudioContext time; one that comes after its frame (the
// sound not yet loaded) logs that it was late.
(function () {
  'use strict';
  const STEPS = [[20, 'play'], [50, 'loop'], [110, 'fade'], [150, 'stop'], [165, 'replay'],
    [200, 'fast'], [225, 'pause'], [245, 'resume'], [280, 'end']];
  const FRAME_MS = 1000 / 60;
  let frame = 0;
  // The frame number, from the animation frames' timestamps; this callback
  // is asked for before any engine's, so it runs first in every frame.
  function count(timestamp) {
    frame = Math.round(timestamp / FRAME_MS);
    requestAnimationFrame(count);
  }
  requestAnimationFrame(count);
  let next = 0;
  window.soundTimeline = {
    steps: STEPS,
    get frame() { return frame; },
    run: function (engine) {
      while (next < STEPS.length && frame >= STEPS[next][0]) {
        const [at, name] = STEPS[next];
        if (frame > at || !engine.ready()) {
          console.log('ENGINE-STEP ' + name + ' late (frame ' + frame + ', ready ' + engine.ready() + ')');
        } else {
          engine[name]();
          console.log('ENGINE-STEP ' + name + ' frame ' + frame + ' time ' + engine.time().toFixed(6));
        }
        next++;
      }
    },
  };
})();
