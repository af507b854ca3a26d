// Offline graphs rendered by Chromium and by the player, sample by sample.
// Each case builds its graph on `ctx` (an OfflineAudioContext of the case's
// channels, length and rate) with the helpers below in scope; `tolerance`
// is the largest difference allowed at any sample, `exact` cases hold
// operations whose every sample is defined to the float.
'use strict';

const fs = require('fs');
const path = require('path');

function fileBase64(name) {
  return fs.readFileSync(path.join(__dirname, 'files', name)).toString('base64');
}

// In scope of every case: a deterministic noise buffer and an impulse.
const HELPERS = `
function noiseBuffer(ctx, channels, length) {
  const b = ctx.createBuffer(channels, length, ctx.sampleRate);
  let seed = 12345;
  for (let c = 0; c < channels; c++) {
    const d = b.getChannelData(c);
    for (let i = 0; i < length; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; d[i] = seed / 0x7fffffff * 2 - 1; }
  }
  return b;
}
function rampBuffer(ctx, length) {
  const b = ctx.createBuffer(1, length, ctx.sampleRate);
  const d = b.getChannelData(0);
  for (let i = 0; i < length; i++) d[i] = i / length;
  return b;
}
function impulse(ctx) {
  const b = ctx.createBuffer(1, 1, ctx.sampleRate);
  b.getChannelData(0)[0] = 1;
  return b;
}
`;

const CASES = [
  {
    name: 'gain-automation', channels: 1, length: 9600, rate: 48000, exact: true, tolerance: 2e-6,
    build: `
      const s = ctx.createConstantSource();
      const g = ctx.createGain();
      g.gain.setValueAtTime(0.25, 0.01);
      g.gain.linearRampToValueAtTime(1, 0.05);
      g.gain.exponentialRampToValueAtTime(0.125, 0.09);
      g.gain.setValueAtTime(0.5, 0.1);
      g.gain.setTargetAtTime(0, 0.11, 0.01);
      g.gain.setValueCurveAtTime(new Float32Array([0, 1, 0.5, 0.75]), 0.16, 0.02);
      g.gain.setValueAtTime(0.3, 0.185);
      g.gain.linearRampToValueAtTime(0.9, 0.195);
      g.gain.cancelScheduledValues(0.19);
      s.connect(g).connect(ctx.destination);
      s.start(0);`,
  },
  {
    name: 'buffer-playback', channels: 2, length: 9600, rate: 48000, exact: true, tolerance: 2e-6,
    build: `
      const b = noiseBuffer(ctx, 2, 2000);
      const a = ctx.createBufferSource();
      a.buffer = b;
      a.connect(ctx.destination);
      a.start(0.001, 0.002);
      a.stop(0.03);
      const l = ctx.createBufferSource();
      l.buffer = rampBuffer(ctx, 1000);
      l.loop = true;
      l.loopStart = 100 / 48000;
      l.loopEnd = 700 / 48000;
      l.connect(ctx.destination);
      l.start(0.05);
      l.stop(0.15);
      const d = ctx.createBufferSource();
      d.buffer = b;
      d.connect(ctx.destination);
      d.start(0.16, 0, 0.01);`,
  },
  {
    name: 'playback-rate', channels: 1, length: 9600, rate: 48000, tolerance: 1e-6,
    build: `
      const r = rampBuffer(ctx, 3000);
      const a = ctx.createBufferSource();
      a.buffer = r;
      a.playbackRate.value = 0.5;
      a.connect(ctx.destination);
      a.start(0);
      const d = ctx.createBufferSource();
      d.buffer = r;
      d.detune.value = 700;
      d.connect(ctx.destination);
      d.start(0.13);`,
  },
  {
    name: 'oscillators', channels: 1, length: 12000, rate: 48000, tolerance: 3e-5,
    build: `
      const types = ['sine', 'square', 'sawtooth', 'triangle'];
      types.forEach(function (type, i) {
        const o = ctx.createOscillator();
        o.type = type;
        o.frequency.value = 220 * (i + 1) + 17;
        const g = ctx.createGain();
        g.gain.value = 0.2;
        o.connect(g).connect(ctx.destination);
        o.start(i * 0.05);
        o.stop(i * 0.05 + 0.1);
      });`,
  },
  {
    name: 'synthesis-through-filter', channels: 2, length: 24000, rate: 44100, tolerance: 1e-4,
    build: `
      const o = ctx.createOscillator();
      o.type = 'sawtooth';
      o.frequency.setValueAtTime(110, 0);
      o.frequency.exponentialRampToValueAtTime(880, 0.4);
      const f = ctx.createBiquadFilter();
      f.type = 'lowpass';
      f.frequency.setValueAtTime(400, 0);
      f.frequency.linearRampToValueAtTime(4000, 0.5);
      f.Q.value = 6;
      const p = ctx.createStereoPanner();
      p.pan.setValueAtTime(-1, 0);
      p.pan.linearRampToValueAtTime(1, 0.5);
      o.connect(f).connect(p).connect(ctx.destination);
      o.start(0);`,
  },
  {
    name: 'biquad-types', channels: 1, length: 8 * 1200, rate: 48000, tolerance: 5e-6,
    build: `
      const types = ['lowpass', 'highpass', 'bandpass', 'lowshelf', 'highshelf', 'peaking', 'notch', 'allpass'];
      const noise = noiseBuffer(ctx, 1, 1200);
      types.forEach(function (type, i) {
        const s = ctx.createBufferSource();
        s.buffer = noise;
        const f = ctx.createBiquadFilter();
        f.type = type;
        f.frequency.value = 1000 + 500 * i;
        f.Q.value = 0.5 + i;
        f.gain.value = 6 - 2 * i;
        s.connect(f).connect(ctx.destination);
        s.start(i * 1200 / 48000);
      });`,
  },
  {
    name: 'stereo-panning', channels: 2, length: 4800, rate: 48000, tolerance: 2e-6,
    build: `
      const mono = ctx.createConstantSource();
      const p1 = ctx.createStereoPanner();
      p1.pan.setValueAtTime(-0.5, 0);
      p1.pan.linearRampToValueAtTime(0.75, 0.05);
      mono.connect(p1).connect(ctx.destination);
      mono.start(0);
      mono.stop(0.05);
      const st = ctx.createBufferSource();
      st.buffer = noiseBuffer(ctx, 2, 2400);
      const p2 = ctx.createStereoPanner();
      p2.pan.setValueAtTime(0.6, 0.05);
      p2.pan.setValueAtTime(-0.3, 0.075);
      st.connect(p2).connect(ctx.destination);
      st.start(0.05);`,
  },
  {
    name: 'mixing-and-modulation', channels: 2, length: 9600, rate: 48000, tolerance: 6e-5,
    build: `
      const carrier = ctx.createOscillator();
      carrier.frequency.value = 300;
      const modulator = ctx.createOscillator();
      modulator.frequency.value = 7;
      const depth = ctx.createGain();
      depth.gain.value = 40;
      modulator.connect(depth).connect(carrier.frequency);
      const split = ctx.createChannelMerger(2);
      carrier.connect(split, 0, 1);
      const c = ctx.createConstantSource();
      c.offset.value = 0.25;
      c.connect(split, 0, 0);
      split.connect(ctx.destination);
      carrier.start(0); modulator.start(0); c.start(0.1);`,
  },
  {
    name: 'delay-feedback', channels: 1, length: 9600, rate: 48000, tolerance: 1e-6,
    build: `
      const s = ctx.createBufferSource();
      s.buffer = impulse(ctx);
      const d = ctx.createDelay(1);
      d.delayTime.value = 0.01;
      const fb = ctx.createGain();
      fb.gain.value = 0.6;
      s.connect(d);
      d.connect(fb).connect(d);
      d.connect(ctx.destination);
      s.connect(ctx.destination);
      s.start(0.002);`,
  },
  {
    name: 'wave-shaper', channels: 1, length: 4800, rate: 48000, tolerance: 3e-5,
    build: `
      const o = ctx.createOscillator();
      o.frequency.value = 500;
      const w = ctx.createWaveShaper();
      const curve = new Float32Array(257);
      for (let i = 0; i < curve.length; i++) { const x = i / 128 - 1; curve[i] = Math.tanh(3 * x); }
      w.curve = curve;
      o.connect(w).connect(ctx.destination);
      o.start(0);`,
  },
  {
    name: 'panner-equal-power', channels: 2, length: 9600, rate: 48000, tolerance: 2e-6,
    build: `
      const s = ctx.createConstantSource();
      const p = ctx.createPanner();
      p.panningModel = 'equalpower';
      p.positionX.setValueAtTime(-3, 0);
      p.positionX.setValueAtTime(2, 0.05);
      p.positionZ.setValueAtTime(-1, 0.1);
      p.positionX.setValueAtTime(0.5, 0.15);
      ctx.listener.positionY.value = 0.5;
      s.connect(p).connect(ctx.destination);
      s.start(0);
      const q = ctx.createPanner();
      q.distanceModel = 'linear';
      q.maxDistance = 20;
      q.positionX.value = 5;
      q.positionZ.value = 5;
      const t = ctx.createBufferSource();
      t.buffer = noiseBuffer(ctx, 2, 4800);
      t.connect(q).connect(ctx.destination);
      t.start(0.1);`,
  },
  {
    name: 'convolver', channels: 2, length: 9600, rate: 48000, tolerance: 2e-5,
    build: `
      const ir = noiseBuffer(ctx, 2, 700);
      const c1 = ctx.createConvolver();
      c1.normalize = false;
      c1.buffer = ir;
      const s = ctx.createBufferSource();
      s.buffer = noiseBuffer(ctx, 1, 2000);
      s.connect(c1).connect(ctx.destination);
      s.start(0);
      const c2 = ctx.createConvolver();
      c2.buffer = noiseBuffer(ctx, 1, 300);
      const o = ctx.createOscillator();
      o.connect(c2).connect(ctx.destination);
      o.start(0.1);`,
  },
  {
    // Pieces of a buffer (start with an offset and a duration) at several
    // rates, as Chromium plays them: the offset taken to the nearest frame
    // where the rate shows 1 at start() (also when automation, not yet
    // rendered, is to change it), else where it falls; the end where the
    // buffer reaches the frame nearest offset + duration (products that come
    // out a hair off a whole frame included). Noise, so that a frame more or
    // less shows.
    name: 'buffer-grains', channels: 1, length: 9600, rate: 48000, tolerance: 3e-6,
    build: `
      const noise = noiseBuffer(ctx, 1, 4800);
      [[1.5, 0, 0.024, 0.0276], [0.75, 0.05, 0.013, 0.02], [1, 0.1, 0.00301, 0.0101], [1.25, 0.13, 0.3 / 7, 1 / 30],
        [1.5, 0.16, 0.02399, 0.01, 'automation'], [1, 0.18, 0.0111, 0.01, 'detune']].forEach(function (g) {
        const s = ctx.createBufferSource();
        s.buffer = noise;
        if (g[4] === 'automation') s.playbackRate.setValueAtTime(g[0], 0);
        else s.playbackRate.value = g[0];
        if (g[4] === 'detune') s.detune.value = 100;
        s.connect(ctx.destination);
        s.start(g[1], g[2], g[3]);
      });`,
  },
  {
    // Compressors as Chromium's: the look-ahead, the attack and the adaptive
    // release through a loud burst, a quiet stretch and silence; a mono
    // input through settings of its own, and stereo noise through the
    // defaults (where PixiJS sound puts one before every sound).
    name: 'compressors', channels: 2, length: 24000, rate: 48000, tolerance: 1e-5,
    build: `
      // A ramp of 218 frames, looped (a 220 Hz sawtooth read exactly).
      const o = ctx.createBufferSource();
      o.buffer = rampBuffer(ctx, 218);
      o.loop = true;
      const level = ctx.createGain();
      level.gain.setValueAtTime(0, 0);
      level.gain.setValueAtTime(0.9, 0.05);
      level.gain.setValueAtTime(0.05, 0.2);
      level.gain.setValueAtTime(0, 0.3);
      level.gain.setValueAtTime(0.6, 0.4);
      const c1 = ctx.createDynamicsCompressor();
      c1.threshold.value = -30;
      c1.knee.value = 10;
      c1.ratio.value = 8;
      c1.attack.value = 0.01;
      c1.release.value = 0.1;
      o.connect(level).connect(c1).connect(ctx.destination);
      o.start(0);
      const n = ctx.createBufferSource();
      n.buffer = noiseBuffer(ctx, 2, 9600);
      const quiet = ctx.createGain();
      quiet.gain.value = 0.5;
      const c2 = ctx.createDynamicsCompressor();
      n.connect(quiet).connect(c2).connect(ctx.destination);
      n.start(0.1);`,
  },
  // Files decoded by decodeAudioData, as Chromium decodes them: `file` is
  // read from files/ (a sine of 440 Hz left and 660 Hz right, 0.5 s at
  // 44.1 kHz, made with sox and each format's reference encoder); at 48 kHz
  // the samples are resampled too.
  { name: 'decode-wav', file: 'tone.wav', channels: 2, length: 1, rate: 44100, exact: true, tolerance: 0 },
  { name: 'decode-vorbis', file: 'tone.ogg', channels: 2, length: 1, rate: 44100, tolerance: 2e-6 },
  { name: 'decode-mp3', file: 'tone.mp3', channels: 2, length: 1, rate: 44100, tolerance: 5e-6 },
  // AAC through the platform's decoder (ffmpeg's AAC encoder made tone.m4a);
  // Opus through the built-in libopus; FLAC, being lossless, exactly.
  { name: 'decode-aac-m4a', file: 'tone.m4a', channels: 2, length: 1, rate: 44100, tolerance: 1e-6 },
  { name: 'decode-opus', file: 'tone.opus', channels: 2, length: 1, rate: 48000, tolerance: 1e-6 },
  // tone.webm: tone.wav through ffmpeg's libopus encoder into WebM.
  { name: 'decode-webm-opus', file: 'tone.webm', channels: 2, length: 1, rate: 48000, tolerance: 1e-6 },
  { name: 'decode-opus-at-44100', file: 'tone.opus', channels: 2, length: 1, rate: 44100, tolerance: 2e-6 },
  { name: 'decode-flac', file: 'tone.flac', channels: 2, length: 1, rate: 44100, exact: true, tolerance: 0 },
  { name: 'decode-vorbis-resampled', file: 'tone.ogg', channels: 2, length: 1, rate: 48000, tolerance: 2e-6 },
];

// Expressions whose answers (texts) must be Chromium's, with `ctx` an
// OfflineAudioContext of 1 channel, 128 frames at 44.1 kHz.
const ANSWERS = [
  {
    // The argument counts libraries read (Howler takes decodeAudioData's
    // promise form when its length is 1).
    name: 'interface-lengths',
    expression: `Promise.resolve(['BaseAudioContext', 'AudioContext', 'OfflineAudioContext', 'AudioNode', 'AudioParam', 'AudioScheduledSourceNode',
      'AudioDestinationNode', 'AudioListener', 'ScriptProcessorNode', 'AnalyserNode', 'AudioBufferSourceNode', 'BiquadFilterNode',
      'ChannelMergerNode', 'ChannelSplitterNode', 'ConstantSourceNode', 'ConvolverNode', 'DelayNode', 'DynamicsCompressorNode', 'GainNode',
      'OscillatorNode', 'PannerNode', 'PeriodicWave', 'StereoPannerNode', 'WaveShaperNode', 'HTMLMediaElement', 'HTMLAudioElement', 'Audio',
      'AudioBuffer', 'MediaElementAudioSourceNode'].map(function (name) {
      const C = window[name];
      const methods = Object.getOwnPropertyNames(C.prototype).filter(function (m) {
        const d = Object.getOwnPropertyDescriptor(C.prototype, m);
        return m !== 'constructor' && m[0] !== '_' && typeof d.value === 'function' &&
          // (Not made here; cloneNode is Node's in Chromium.)
          ['createIIRFilter', 'createMediaStreamSource', 'createMediaStreamDestination', 'addTextTrack', 'captureStream', 'setSinkId',
            'cloneNode'].indexOf(m) < 0;
      }).sort();
      return name + '(' + C.length + ') ' + methods.map(function (m) { return m + ':' + C.prototype[m].length; }).join(' ');
    }).join('; '))`,
  },
  {
    // What a compressor reports it took off: before rendering, after a loud
    // stretch, and as it releases in the silence after (to 0.1 dB).
    name: 'compressor-reduction',
    expression: `(async function () {
      const seen = [];
      for (const seconds of [0.1, 0.3, 0.8]) {
        const c = new OfflineAudioContext(1, Math.round(seconds * 48000), 48000);
        const o = c.createOscillator();
        const level = c.createGain();
        level.gain.setValueAtTime(0, 0);
        level.gain.setValueAtTime(1, 0.02);
        level.gain.setValueAtTime(0, 0.25);
        const k = c.createDynamicsCompressor();
        if (seconds === 0.1) seen.push(k.reduction);
        o.connect(level).connect(k).connect(c.destination);
        o.start(0);
        await c.startRendering();
        seen.push(k.reduction.toFixed(1));
      }
      return seen.join(' ');
    })()`,
  },
  {
    name: 'decode-refused',
    expression: `Promise.all([new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]).buffer, new ArrayBuffer(0)].map(function (bytes) {
      let called = '';
      return ctx.decodeAudioData(bytes, function () { called += 'success '; }, function (e) { called += 'error:' + e.name + ' '; })
        .then(function () { return 'resolved'; }, function (e) { return called + 'rejected:' + e.name + ':' + (e instanceof DOMException); });
    })).then(function (r) { return r.join(' | '); })`,
  },
  {
    name: 'decode-garbage-container',
    expression: `Promise.all(['ftypM4A garbage', 'fLaC not really', 'OggS'.padEnd(28, '\\0') + 'OpusHead and nothing'].map(function (t) {
      const bytes = new Uint8Array(t.length + 4);
      for (let i = 0; i < t.length; i++) bytes[i + 4] = t.charCodeAt(i);
      if (t.startsWith('ftyp')) bytes.set([0, 0, 0, 16]); else bytes.set(Array.from(t.slice(0, 4), function (c) { return c.charCodeAt(0); }));
      return ctx.decodeAudioData(bytes.buffer).then(function () { return 'resolved'; }, function (e) { return e.name; });
    })).then(function (r) { return r.join(' '); })`,
  },
  {
    name: 'can-play-platform-types',
    expression: `Promise.resolve(['audio/mp4', 'audio/mp4; codecs="mp4a.40.2"', 'audio/ogg; codecs="opus"', 'audio/flac',
      'audio/webm', 'audio/webm; codecs="opus"']
      .map(function (t) { return t + '=' + document.createElement('audio').canPlayType(t); }).join(' '))`,
  },
  {
    // Damaged FLAC and Opus files as Chromium reads them: a FLAC frame whose
    // body is wrong but decodes is kept, a broken STREAMINFO refuses the
    // file; any damage to an Opus stream refuses it; an ID3 tag before
    // either is passed over. (Which damaged FLAC frames Chromium's parser
    // drops depends on how it scores chains of frames; a bit changed at 40%
    // of tone.flac loses a frame there and none here.)
    name: 'decode-damaged-files',
    expression: `(function () {
      const files = { flac: '${fileBase64('tone.flac')}', opus: '${fileBase64('tone.opus')}' };
      const variants = {
        whole: function (b) { return b; },
        bitInTheMiddle: function (b) { b[b.length >> 1] ^= 0x10; return b; },
        header20: function (b) { b[20] ^= 0xFF; return b; },
        id3: function (b) { const t = new Uint8Array(b.length + 20); t.set([0x49, 0x44, 0x33, 4, 0, 0, 0, 0, 0, 10]); t.set(b, 20); return t; },
      };
      const jobs = [];
      Object.keys(files).forEach(function (name) {
        Object.keys(variants).forEach(function (v) {
          const b = variants[v](Uint8Array.from(atob(files[name]), function (c) { return c.charCodeAt(0); }));
          jobs.push(ctx.decodeAudioData(b.buffer).then(function (buffer) { return buffer.length + 'x' + buffer.numberOfChannels; },
            function (e) { return e.name; }).then(function (r) { return name + ' ' + v + ': ' + r; }));
        });
      });
      return Promise.all(jobs).then(function (r) { return r.join(', '); });
    })()`,
  },
  {
    name: 'decode-not-a-buffer',
    expression: `ctx.decodeAudioData('x').then(function () { return 'resolved'; }, function (e) { return e.name + ': ' + e.message; })`,
  },
];

module.exports = { CASES: CASES, HELPERS: HELPERS, ANSWERS: ANSWERS };
