// Music on an <audio> element taken into the page's graph, as games with a
// visualizer or a music filter do: created before the element plays, through
// a gain at half and an analyser to the speakers.
const context = new AudioContext();
const music = new Audio();
music.loop = true;
const source = context.createMediaElementSource(music);
const half = context.createGain();
half.gain.value = 0.5;
const analyser = context.createAnalyser();
analyser.fftSize = 2048;
source.connect(half).connect(analyser).connect(context.destination);
music.src = 'tone.ogg';
music.play().then(function () { console.log('SCENE playing, ' + source.numberOfInputs + ' inputs, ' + source.numberOfOutputs + ' output'); },
  function (e) { console.log('SCENE play refused: ' + e.name); });
setTimeout(function () {
  const bins = new Float32Array(analyser.frequencyBinCount);
  analyser.getFloatFrequencyData(bins);
  let loudest = 0;
  for (let i = 1; i < bins.length; i++) if (bins[i] > bins[loudest]) loudest = i;
  const hz = loudest * context.sampleRate / analyser.fftSize;
  console.log('SCENE the analyser hears the element: loudest near 440 or 660 Hz ' + (Math.abs(hz - 440) < 30 || Math.abs(hz - 660) < 30));
}, 1200);
