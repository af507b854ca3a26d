// The sound scenes, run alike by the library's page (bench/sound_worker.cc)
// and by headless Chromium (bench/chromium/sound.js):
// - decoding: decodeAudioData of each file (bench/sound/make-files.sh makes
//   them) into an OfflineAudioContext at 48 kHz, in milliseconds per second
//   of audio: the median of a few decodes of a fresh copy each;
// - mixing: 32 voices, each a looping buffer (44.1 kHz noise, so that each
//   voice resamples) through a gain, a stereo panner and a lowpass filter of
//   its own, rendered offline at 48 kHz, in milliseconds per second of audio;
// - the same voices in a real-time AudioContext (the library only: its output
//   thread's CPU is read against the audio clock).

var SOUND_FILES = [
  ['wav', 'sound.wav'],
  ['wav-44k', 'sound-44k.wav'],
  ['vorbis', 'sound.ogg'],
  ['opus', 'sound.opus'],
  ['mp3', 'sound.mp3'],
  ['aac', 'sound.m4a'],
  ['flac', 'sound.flac'],
];
var SOUND_VOICES = 32;
var SOUND_RATE = 48000;
var SOUND_DECODES = 5;  // decodes of each file per round
var SOUND_MIX_SECONDS = 5;  // audio each offline mix renders

function soundMedian(values) {
  var sorted = values.slice().sort(function (a, b) { return a - b; });
  return sorted[sorted.length >> 1];
}

function soundLoad(name) {
  return fetch(name).then(function (response) {
    if (!response.ok) throw new Error('cannot load ' + name + ' (' + response.status + ')');
    return response.arrayBuffer();
  });
}

// The voices, started at once, into the context's destination.
function soundVoices(context) {
  var noise = context.createBuffer(1, 44100, 44100);
  var samples = noise.getChannelData(0);
  var seed = 1;
  for (var i = 0; i < samples.length; i++) {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    samples[i] = seed / 0x7fffffff - 0.5;
  }
  for (var v = 0; v < SOUND_VOICES; v++) {
    var source = context.createBufferSource();
    source.buffer = noise;
    source.loop = true;
    source.playbackRate.value = 0.75 + v / 64;
    var gain = context.createGain();
    gain.gain.value = 1 / SOUND_VOICES;
    var panner = context.createStereoPanner();
    panner.pan.value = v / 16 - 1;
    var filter = context.createBiquadFilter();
    filter.frequency.value = 500 + 100 * v;
    source.connect(gain).connect(panner).connect(filter).connect(context.destination);
    source.start(v * 0.01);
  }
}

// Per round: ms of decodeAudioData per second of audio for each file (the
// median of SOUND_DECODES), and ms per second of audio for SOUND_MIX_SECONDS
// of the voices rendered offline. Resolves to { decode: { name: [per round] },
// mix: [per round], failed: [names] }.
function soundBench(rounds) {
  var decodes = SOUND_DECODES, mixSeconds = SOUND_MIX_SECONDS;
  var files = {};
  var out = { decode: {}, mix: [], failed: [] };
  var decodeContext = new OfflineAudioContext(2, 128, SOUND_RATE);
  function decodeOnce(bytes) {
    var copy = bytes.slice(0);
    var start = performance.now();
    return decodeContext.decodeAudioData(copy).then(function (buffer) {
      return (performance.now() - start) / buffer.duration;
    });
  }
  function decodeFile(name, times) {
    var chain = Promise.resolve();
    for (var i = 0; i < decodes; i++) chain = chain.then(function () { return decodeOnce(files[name]).then(function (t) { times.push(t); }); });
    return chain;
  }
  function mixOnce() {
    var context = new OfflineAudioContext(2, SOUND_RATE * mixSeconds, SOUND_RATE);
    soundVoices(context);
    var start = performance.now();
    return context.startRendering().then(function () { return (performance.now() - start) / mixSeconds; });
  }
  // A file that does not decode here (a codec the platform lacks) is left
  // out of the rows and named in out.failed.
  function round() {
    var chain = Promise.resolve();
    SOUND_FILES.forEach(function (file) {
      var times = [];
      chain = chain.then(function () {
        if (out.failed.indexOf(file[0]) >= 0) return;
        return decodeFile(file[0], times).then(function () {
          (out.decode[file[0]] = out.decode[file[0]] || []).push(soundMedian(times));
        }, function () { out.failed.push(file[0]); delete out.decode[file[0]]; });
      });
    });
    return chain.then(mixOnce).then(function (ms) { out.mix.push(ms); });
  }
  var chain = Promise.all(SOUND_FILES.map(function (file) {
    return soundLoad(file[1]).then(function (bytes) { files[file[0]] = bytes; });
  }));
  // A round first that is not kept: the engines' compilers and the decoders' libraries warm up.
  chain = chain.then(round).then(function () { out = { decode: {}, mix: [], failed: out.failed }; });
  for (var r = 0; r < rounds; r++) chain = chain.then(round);
  return chain.then(function () { return out; });
}

// The voices in a real-time context; its clock in seconds comes back from
// the function returned.
function soundRealtime() {
  var context = new AudioContext();
  soundVoices(context);
  return function () { return context.currentTime; };
}
