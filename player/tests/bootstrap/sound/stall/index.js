// A 440 Hz tone for 1.5 s while the game thread works 10 ms a frame, stalls
// for half a second in one frame and makes garbage enough for collections.
const ctx = new AudioContext();
const tone = ctx.createOscillator();
tone.frequency.value = 440;
const half = ctx.createGain();
half.gain.value = 0.5;
tone.connect(half).connect(ctx.destination);
tone.start(0);
tone.stop(1.5);
let frame = 0;
let keep = [];
// The garbage stays bounded however fast the machine is: a half-second stall
// on a quiet machine made some 600 MB live, which the heap's limit refuses.
function busy(ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    keep.push(new Array(64).fill(frame));
    if (keep.length > 20000) keep = [];
  }
}
function step() {
  frame++;
  busy(frame === 20 ? 500 : 10);
  requestAnimationFrame(step);
}
requestAnimationFrame(step);
