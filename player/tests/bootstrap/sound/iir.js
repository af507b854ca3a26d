// IIRFilterNode against Chromium: filters of every shape rendered offline
// sample by sample, the frequency response, and the refusals of wrong
// coefficients with their errors.
'use strict';

const IIR_CASES = [
  {
    // Noise through: a first-order lowpass; a second-order filter whose first
    // feedback coefficient is not 1 (normalised); a 20-tap moving average (feedforward
    // longer than feedback); nine poles at 0.5 (feedback longer); a stereo
    // source through one filter (a state per channel). Each in its own
    // stretch, with the tail of the one before ringing into it.
    name: 'iir-filters', channels: 2, length: 5 * 1500, rate: 48000, tolerance: 2e-6,
    build: `
      const binomial = function (n, p) {
        const c = [1];
        for (let i = 0; i < n; i++) { c.push(0); for (let k = c.length - 1; k > 0; k--) c[k] -= p * c[k - 1]; }
        return c;
      };
      const filters = [
        [[0.1, 0.1], [1, -0.8]],
        [[0.5, 1, 0.5], [2, -1.2, 0.5]],
        [new Array(20).fill(0.05), [1]],
        [[0.002], binomial(9, 0.5)],
        [[0.3, -0.2, 0.1], [1, -0.5, 0.25]],
      ];
      const mono = noiseBuffer(ctx, 1, 1500), stereo = noiseBuffer(ctx, 2, 1500);
      filters.forEach(function (coefficients, i) {
        const s = ctx.createBufferSource();
        s.buffer = i === 4 ? stereo : mono;
        const f = ctx.createIIRFilter(coefficients[0], coefficients[1]);
        s.connect(f).connect(ctx.destination);
        s.start(i * 1500 / 48000);
      });`,
  },
  {
    // Made with the constructor from typed arrays, fed a tone that changes
    // level and an impulse, with channelCount 1 (a mono mix of the stereo
    // input).
    name: 'iir-constructed', channels: 1, length: 4096, rate: 44100, tolerance: 2e-6,
    build: `
      const f = new IIRFilterNode(ctx, { feedforward: new Float64Array([1, -1]), feedback: new Float32Array([1, -0.99]), channelCount: 1,
        channelCountMode: 'explicit' });
      const o = ctx.createOscillator();
      o.frequency.value = 440;
      const level = ctx.createGain();
      level.gain.setValueAtTime(0.2, 0);
      level.gain.linearRampToValueAtTime(1, 0.05);
      const merge = ctx.createChannelMerger(2);
      o.connect(level).connect(merge, 0, 0);
      const i = ctx.createBufferSource();
      i.buffer = impulse(ctx);
      i.connect(merge, 0, 1);
      i.start(0.03);
      merge.connect(f).connect(ctx.destination);
      o.start(0);`,
  },
];

const IIR_ANSWERS = [
  {
    // The response at frequencies below 0, at 0, inside, at Nyquist and past
    // it, of a normalised second-order filter and of a long one.
    name: 'iir-response',
    expression: `Promise.resolve([[[0.5, 1, 0.5], [2, -1.2, 0.5]], [[1, 2, 3, 4, 5, 6, 7, 8], [1, 0.1, -0.2]]].map(function (c) {
      const f = ctx.createIIRFilter(c[0], c[1]);
      const hz = new Float32Array([-1, 0, 100, 1000, 5000, 12345.5, 22050, 22051]);
      const mag = new Float32Array(hz.length), phase = new Float32Array(hz.length);
      f.getFrequencyResponse(hz, mag, phase);
      return Array.from(mag).map(function (v) { return v.toPrecision(5); }).join(',') + ' / ' +
        Array.from(phase).map(function (v) { return v.toPrecision(5); }).join(',');
    }).join('; '))`,
  },
  {
    // Wrong coefficients and arguments, each with its error's name and text.
    name: 'iir-refused',
    expression: `Promise.resolve([
      function () { return ctx.createIIRFilter([1]); },
      function () { return ctx.createIIRFilter([], [1]); },
      function () { return ctx.createIIRFilter(new Array(21).fill(1), [1]); },
      function () { return ctx.createIIRFilter([1], []); },
      function () { return ctx.createIIRFilter([1], new Array(21).fill(1)); },
      function () { return ctx.createIIRFilter([1], [0, 1]); },
      function () { return ctx.createIIRFilter([0, 0], [1]); },
      function () { return ctx.createIIRFilter([1, NaN], [1]); },
      function () { return ctx.createIIRFilter([1], [1, Infinity]); },
      function () { return ctx.createIIRFilter(1, [1]); },
      function () { return ctx.createIIRFilter([1], 'ab'); },
      function () { return new IIRFilterNode(ctx); },
      function () { return new IIRFilterNode(ctx, { feedforward: [1] }); },
      function () { return new IIRFilterNode(ctx, { feedback: [1] }); },
      function () { return new IIRFilterNode(ctx, { feedforward: [1], feedback: [0] }); },
      function () { return new IIRFilterNode({}, { feedforward: [1], feedback: [1] }); },
      function () { return new IIRFilterNode(ctx, { feedforward: [1], feedback: [1], channelCount: 0 }); },
      function () { ctx.createIIRFilter([1], [1]).getFrequencyResponse(new Float32Array(2), new Float32Array(1), new Float32Array(2)); },
      function () { ctx.createIIRFilter([1], [1]).getFrequencyResponse(new Float32Array(2), new Float32Array(2), new Float32Array(1)); },
      function () { ctx.createIIRFilter([1], [1]).getFrequencyResponse([1], new Float32Array(1), new Float32Array(1)); },
      function () {
        const m = new Float32Array(3).fill(7), p = new Float32Array(4).fill(7);
        ctx.createIIRFilter([1], [1]).getFrequencyResponse(new Float32Array(2), m, p);
        return m.join(',') + ' ' + p.join(',');
      },
      function () { return ctx.createIIRFilter(new Float32Array([1, 2]), [1, 0.5]).numberOfInputs; },
    ].map(function (call) {
      try { return 'ok ' + call(); } catch (e) { return e.name + ': ' + e.message; }
    }).join(' | '))`,
  },
];

module.exports = { IIR_CASES, IIR_ANSWERS };
