// A ScriptProcessorNode whose audioprocess writes a 440 Hz sine at half
// amplitude, phase running on from buffer to buffer; an analyser after it.
const ctx = new AudioContext();
const node = ctx.createScriptProcessor(1024, 0, 1);
let phase = 0;
node.onaudioprocess = function (e) {
  const out = e.outputBuffer.getChannelData(0);
  for (let i = 0; i < out.length; i++) {
    out[i] = 0.5 * Math.sin(phase);
    phase += 2 * Math.PI * 440 / ctx.sampleRate;
  }
};
const analyser = ctx.createAnalyser();
node.connect(analyser).connect(ctx.destination);
let frame = 0;
function step() {
  if (++frame === 60) {
    const bins = new Float32Array(analyser.frequencyBinCount);
    analyser.getFloatFrequencyData(bins);
    let best = 0;
    for (let i = 1; i < bins.length; i++) if (bins[i] > bins[best]) best = i;
    console.log('RECORDING-PEAK ' + Math.round(best * ctx.sampleRate / analyser.fftSize));
  }
  requestAnimationFrame(step);
}
requestAnimationFrame(step);
