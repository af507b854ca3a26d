// A Web Audio tone from 0.5 s to 0.7 s of the context's time (1 kHz, half
// amplitude), and an <audio> element's Ogg sound (440 Hz left, 660 Hz
// right, half a second) played at 1 s of the page's time.
const ctx = new AudioContext();
const tone = ctx.createOscillator();
tone.frequency.value = 1000;
const half = ctx.createGain();
half.gain.value = 0.5;
tone.connect(half).connect(ctx.destination);
tone.start(0.5);
tone.stop(0.7);
const element = new Audio('tone.ogg');
element.addEventListener('error', function () { console.log('RECORDING-PROBLEM the element could not read its file'); });
element.addEventListener('ended', function () { console.log('RECORDING-ENDED ' + element.currentTime.toFixed(3) + ' ' + element.paused); });
setTimeout(function () { element.play(); }, 1000);
// The file's samples at the output's rate, as the recording must hold them
// from the element's start.
fetch('tone.ogg').then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
  return new OfflineAudioContext(2, 1, 48000).decodeAudioData(bytes);
}).then(function (decoded) {
  const all = new Float32Array(2 * decoded.length);
  all.set(decoded.getChannelData(0), 0);
  all.set(decoded.getChannelData(1), decoded.length);
  const bytes = new Uint8Array(all.buffer);
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  console.log('RECORDING-DECODED ' + decoded.length + ' ' + btoa(text));
});
