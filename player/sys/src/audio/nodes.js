// ---------------------------------------------------------------------------
// AudioNode and the node kinds: each wraps a node of the library's graph
// (rawAudio.createNode) and sends it what script sets. Script that lets a
// node go lets the graph's node go too, once nothing feeds it; a source
// that plays stays until it ends.

import { argumentsRequired, domTypeError, failedTo, notOfType } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { EventTarget } from '../dom/events.js';
import { DOMException } from '../dom/exception.js';
import { AudioBuffer, MAX_AUDIO_CHANNELS, audioKey, ownValue, slot } from './buffer.js';
import { BaseAudioContext } from './context.js';
import { AudioParam, FLOAT_MAX, finiteArgument } from './params.js';

const COUNT_MODES = ['max', 'clamped-max', 'explicit'];
const liveSources = new Map();  // 'graph:node' of started sources, for their ended event
const nodeRegistry = typeof FinalizationRegistry === 'function'
  ? new FinalizationRegistry(function (held) { rawAudio.release(held.graph, held.id); }) : null;

function audioNodeOptions(node, options) {
  if (options === undefined || options === null) return;
  try {
    if (options.channelCount !== undefined) node.channelCount = options.channelCount;
    if (options.channelCountMode !== undefined) node.channelCountMode = options.channelCountMode;
    if (options.channelInterpretation !== undefined) node.channelInterpretation = options.channelInterpretation;
  } catch (e) {
    // A refused option is the constructor's error, as Chromium words it.
    const setter = /^Failed to set the '\w+' property on '\w+': /;
    if (!(e instanceof DOMException) || !setter.test(e.message)) throw e;
    throw new DOMException(failedTo(node[slot.interfaceName](), null, e.message.replace(setter, '')), e.name);
  }
}

function checkContext(owner, context) {
  if (!(context instanceof BaseAudioContext)) throw domTypeError(owner, null, notOfType(1, 'BaseAudioContext'));
}

class AudioNode extends EventTarget {
  constructor(key, context, kind, option, inputs, outputs, channel) {
    super();
    if (key !== audioKey) throw new TypeError('Illegal constructor');
    const id = kind === 'destination' ? 1 : context[slot.graph] ? rawAudio.createNode(context[slot.graph], kind, option) : 0;
    Object.defineProperty(this, slot.node, {
      value: { id: id, context: context, inputs: inputs, outputs: outputs, count: channel.count, mode: channel.mode,
        interpretation: 'speakers', fixedCount: !!channel.fixedCount, fixedMode: !!channel.fixedMode, maxCount: channel.maxCount || MAX_AUDIO_CHANNELS,
        connections: [] },
    });
    if (id && kind !== 'destination' && nodeRegistry) nodeRegistry.register(this, { graph: context[slot.graph], id: id });
  }
  get context() { return this[slot.node].context; }
  get numberOfInputs() { return this[slot.node].inputs; }
  get numberOfOutputs() { return this[slot.node].outputs; }
  get channelCount() { return this[slot.node].count; }
  set channelCount(value) {
    const n = this[slot.node];
    if (n.stereo && Number(value) > 2) {
      throw new DOMException(failedToSet('channelCount', 'AudioNode', 'StereoPanner: channelCount cannot be greater than 2'), 'NotSupportedError');
    }
    value = Number(value) >>> 0;
    if (n.fixedCount && value !== n.count) {
      throw new DOMException(failedToSet('channelCount', this[slot.interfaceName](), 'channelCount cannot be changed from ' + n.count + ' to ' + value),
        n.fixedCountError || 'InvalidStateError');
    }
    if (value < 1 || value > n.maxCount) {
      throw new DOMException(failedToSet('channelCount', 'AudioNode', 'The channel count provided (' + value + ') is outside the range [1, ' +
        n.maxCount + '].'), 'NotSupportedError');
    }
    n.count = value;
    this[slot.sendChannels]();
  }
  get channelCountMode() { return this[slot.node].mode; }
  set channelCountMode(value) {
    value = String(value);
    const n = this[slot.node];
    if (n.stereo && value === 'max') {
      throw new DOMException(failedToSet('channelCountMode', 'AudioNode', "StereoPanner: 'max' is not allowed"), 'NotSupportedError');
    }
    if (COUNT_MODES.indexOf(value) < 0) return;
    if (n.fixedMode && value !== n.mode) {
      throw new DOMException(failedToSet('channelCountMode', this[slot.interfaceName](), "channelCountMode cannot be changed from '" + n.mode +
        "' to '" + value + "'"), n.fixedModeError || 'InvalidStateError');
    }
    n.mode = value;
    this[slot.sendChannels]();
  }
  get channelInterpretation() { return this[slot.node].interpretation; }
  set channelInterpretation(value) {
    value = String(value);
    if (value !== 'speakers' && value !== 'discrete') return;
    this[slot.node].interpretation = value;
    this[slot.sendChannels]();
  }
  [slot.interfaceName]() { return this.constructor.name; }
  [slot.sendChannels]() {
    const n = this[slot.node];
    if (n.id && n.context[slot.graph]) rawAudio.channels(n.context[slot.graph], n.id, n.count, COUNT_MODES.indexOf(n.mode), n.interpretation === 'discrete');
  }
  connect(destination, output, input) {
    const n = this[slot.node];
    if (arguments.length < 1) throw domTypeError('AudioNode', 'connect', argumentsRequired(1, 0));
    output = output === undefined ? 0 : Number(output) >>> 0;
    if (output >= n.outputs) {
      throw new DOMException(failedTo('AudioNode', 'connect', 'output index (' + output + ') exceeds number of outputs (' + n.outputs + ').'), 'IndexSizeError');
    }
    if (destination instanceof AudioParam) {
      const p = destination[slot.param];
      if (p.node.context !== n.context) {
        throw new DOMException(failedTo('AudioNode', 'connect', 'cannot connect to an AudioParam belonging to a different audio context.'), 'InvalidAccessError');
      }
      if (!n.connections.some(function (c) { return c.param === destination && c.output === output; })) {
        n.connections.push({ node: p.node, param: destination, output: output, input: 0 });
      }
      if (n.id && p.node[slot.node].id) rawAudio.connect(n.context[slot.graph], n.id, output, p.node[slot.node].id, 0, p.index);
      return undefined;
    }
    if (!(destination instanceof AudioNode)) throw domTypeError('AudioNode', 'connect', notOfType(1, 'AudioNode'));
    input = input === undefined ? 0 : Number(input) >>> 0;
    const d = destination[slot.node];
    if (d.context !== n.context) {
      throw new DOMException(failedTo('AudioNode', 'connect', 'cannot connect to an AudioNode belonging to a different audio context.'), 'InvalidAccessError');
    }
    if (input >= d.inputs) {
      throw new DOMException(failedTo('AudioNode', 'connect', 'input index (' + input + ') exceeds number of inputs (' + d.inputs + ').'), 'IndexSizeError');
    }
    if (!n.connections.some(function (c) { return c.node === destination && !c.param && c.output === output && c.input === input; })) {
      n.connections.push({ node: destination, param: null, output: output, input: input });
    }
    if (n.id && d.id) rawAudio.connect(n.context[slot.graph], n.id, output, d.id, input, -1);
    return destination;
  }
  disconnect(destination, output, input) {
    const n = this[slot.node];
    const graph = n.context[slot.graph];
    if (arguments.length === 0) {
      n.connections = [];
      if (n.id) rawAudio.disconnect(graph, n.id, -1, -1, -1, -1);
      return;
    }
    if (typeof destination === 'number') {
      output = destination >>> 0;
      if (output >= n.outputs) {
        throw new DOMException(failedTo('AudioNode', 'disconnect', 'The output index provided (' + output + ') is outside the range [0, ' +
          (n.outputs - 1) + '].'), 'IndexSizeError');
      }
      n.connections = n.connections.filter(function (c) { return c.output !== output; });
      if (n.id) rawAudio.disconnect(graph, n.id, output, -1, -1, -1);
      return;
    }
    if (!(destination instanceof AudioNode) && !(destination instanceof AudioParam)) {
      throw domTypeError('AudioNode', 'disconnect', notOfType(1, 'AudioNode'));
    }
    const isParam = destination instanceof AudioParam;
    const target = isParam ? destination[slot.param].node : destination;
    if (output !== undefined) {
      output = Number(output) >>> 0;
      if (output >= n.outputs) {
        throw new DOMException(failedTo('AudioNode', 'disconnect', 'The output index provided (' + output + ') is outside the range [0, ' +
          (n.outputs - 1) + '].'), 'IndexSizeError');
      }
    }
    if (input !== undefined) input = Number(input) >>> 0;
    const matches = function (c) {
      if (isParam ? c.param !== destination : (c.node !== destination || c.param)) return false;
      if (output !== undefined && c.output !== output) return false;
      if (input !== undefined && c.input !== input) return false;
      return true;
    };
    if (!n.connections.some(matches)) {
      throw new DOMException(failedTo('AudioNode', 'disconnect', 'the given destination is not connected.'), 'InvalidAccessError');
    }
    n.connections = n.connections.filter(function (c) { return !matches(c); });
    if (n.id && target[slot.node].id) {
      rawAudio.disconnect(graph, n.id, output === undefined ? -1 : output, target[slot.node].id, isParam || input === undefined ? -1 : input,
        isParam ? destination[slot.param].index : -1);
    }
  }
  [slot.makeParam](index, defaultValue, min, max, rate, fixedRate) {
    return new AudioParam(audioKey, this, index, defaultValue, min, max, rate || 'a-rate', fixedRate);
  }
  [slot.property](name, value) {
    const n = this[slot.node];
    if (n.id && n.context[slot.graph]) rawAudio.property(n.context[slot.graph], n.id, name, value);
  }
}

function failedToSet(property, owner, detail) {
  return "Failed to set the '" + property + "' property on '" + owner + "': " + detail;
}

function paramOption(param, options, name) {
  if (options && options[name] !== undefined) param.value = options[name];
}

class AudioDestinationNode extends AudioNode {
  constructor(key, context, channels) {
    super(key, context, 'destination', 0, 1, 0, { count: channels, mode: 'explicit', maxCount: channels });
  }
  get maxChannelCount() { return this[slot.node].maxCount; }
}

// ----- sources

class AudioScheduledSourceNode extends AudioNode {
  constructor(key, context, kind) {
    super(key, context, kind, 0, 0, 1, { count: 2, mode: 'max' });
    this[slot.node].started = false;
    this[slot.node].stopped = false;
  }
  start(when) {
    const n = this[slot.node];
    if (n.started) throw new DOMException(failedTo('AudioScheduledSourceNode', 'start', 'cannot call start more than once.'), 'InvalidStateError');
    when = when === undefined ? 0 : finiteArgument('AudioScheduledSourceNode', 'start', when);
    if (when < 0) throw new RangeError(failedTo('AudioScheduledSourceNode', 'start', 'The start time provided (' + when + ') is less than the minimum bound (0).'));
    n.started = true;
    this[slot.startAt](when, 0, -1);
  }
  [slot.startAt](when, offset, duration) {
    const n = this[slot.node];
    if (!n.id) return;
    liveSources.set(n.context[slot.graph] + ':' + n.id, this);
    rawAudio.start(n.context[slot.graph], n.id, when, offset, duration);
  }
  stop(when) {
    const n = this[slot.node];
    if (!n.started) throw new DOMException(failedTo('AudioScheduledSourceNode', 'stop', 'cannot call stop without calling start first.'), 'InvalidStateError');
    when = when === undefined ? 0 : finiteArgument('AudioScheduledSourceNode', 'stop', when);
    if (when < 0) throw new RangeError(failedTo('AudioScheduledSourceNode', 'stop', 'The stop time provided (' + when + ') is less than the minimum bound (0).'));
    if (n.id) rawAudio.stop(n.context[slot.graph], n.id, when);
  }
}

class AudioBufferSourceNode extends AudioScheduledSourceNode {
  constructor(context, options) {
    checkContext('AudioBufferSourceNode', context);
    super(audioKey, context, 'bufferSource');
    this[slot.node].buffer = null;
    this[slot.node].loop = false;
    this[slot.node].loopStart = 0;
    this[slot.node].loopEnd = 0;
    ownValue(this, 'playbackRate', this[slot.makeParam](0, 1, -FLOAT_MAX, FLOAT_MAX, 'k-rate', true));
    ownValue(this, 'detune', this[slot.makeParam](1, 0, -FLOAT_MAX, FLOAT_MAX, 'k-rate', true));
    if (options) {
      if (options.buffer !== undefined && options.buffer !== null) this.buffer = options.buffer;
      if (options.loop !== undefined) this.loop = options.loop;
      if (options.loopStart !== undefined) this.loopStart = options.loopStart;
      if (options.loopEnd !== undefined) this.loopEnd = options.loopEnd;
      paramOption(this.playbackRate, options, 'playbackRate');
      paramOption(this.detune, options, 'detune');
    }
  }
  get buffer() { return this[slot.node].buffer; }
  set buffer(value) {
    const n = this[slot.node];
    if (value !== null && !(value instanceof AudioBuffer)) {
      throw new TypeError(failedToSet('buffer', 'AudioBufferSourceNode', "The provided value is not of type 'AudioBuffer'."));
    }
    if (value !== null && n.bufferWasSet) {
      throw new DOMException(failedToSet('buffer', 'AudioBufferSourceNode', 'Cannot set buffer to non-null after it has been already been set to a non-null buffer.'),
        'InvalidStateError');
    }
    if (value !== null) n.bufferWasSet = true;
    n.buffer = value;
    if (n.id) sendBuffer(n, value);
  }
  get loop() { return this[slot.node].loop; }
  set loop(value) { this[slot.node].loop = !!value; this[slot.property]('loop', this[slot.node].loop ? 1 : 0); }
  get loopStart() { return this[slot.node].loopStart; }
  set loopStart(value) { this[slot.node].loopStart = finiteArgument('AudioBufferSourceNode', null, value); this[slot.property]('loopStart', this[slot.node].loopStart); }
  get loopEnd() { return this[slot.node].loopEnd; }
  set loopEnd(value) { this[slot.node].loopEnd = finiteArgument('AudioBufferSourceNode', null, value); this[slot.property]('loopEnd', this[slot.node].loopEnd); }
  start(when, offset, duration) {
    const n = this[slot.node];
    if (n.started) throw new DOMException(failedTo('AudioBufferSourceNode', 'start', 'cannot call start more than once.'), 'InvalidStateError');
    when = when === undefined ? 0 : finiteArgument('AudioBufferSourceNode', 'start', when);
    offset = offset === undefined ? 0 : finiteArgument('AudioBufferSourceNode', 'start', offset);
    if (duration !== undefined) duration = finiteArgument('AudioBufferSourceNode', 'start', duration);
    if (when < 0) throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The start time provided (' + when + ') is less than the minimum bound (0).'));
    if (offset < 0) throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The offset provided (' + offset + ') is less than the minimum bound (0).'));
    if (duration !== undefined && duration < 0) {
      throw new RangeError(failedTo('AudioBufferSourceNode', 'start', 'The duration provided (' + duration + ') is less than the minimum bound (0).'));
    }
    n.started = true;
    // Chromium takes the offset to the nearest frame when the rate shows 1
    // and the detune 0 as start() is called (the values set, not automation
    // yet to be rendered).
    this[slot.property]('offsetToFrame', this.playbackRate[slot.param].intrinsic === 1 && this.detune[slot.param].intrinsic === 0 ? 1 : 0);
    this[slot.startAt](when, offset, duration === undefined ? -1 : duration);
  }
}

function sendBuffer(n, buffer) {
  const graph = n.context[slot.graph];
  if (buffer === null) { rawAudio.buffer(graph, n.id, null, 0, 0, 0); return; }
  const b = buffer[slot.buffer];
  rawAudio.buffer(graph, n.id, b.storage, b.channels.length, b.length, b.sampleRate);
}

const OSCILLATOR_TYPES = ['sine', 'square', 'sawtooth', 'triangle'];

class OscillatorNode extends AudioScheduledSourceNode {
  constructor(context, options) {
    checkContext('OscillatorNode', context);
    super(audioKey, context, 'oscillator');
    const nyquist = context.sampleRate / 2;
    this[slot.node].type = 'sine';
    ownValue(this, 'frequency', this[slot.makeParam](0, 440, -nyquist, nyquist));
    ownValue(this, 'detune', this[slot.makeParam](1, 0, -153600, 153600));
    if (options) {
      if (options.periodicWave !== undefined) this.setPeriodicWave(options.periodicWave);
      else if (options.type !== undefined) {
        if (String(options.type) === 'custom') {
          throw new DOMException(failedTo('OscillatorNode', null, "A PeriodicWave must be specified if the type is set to \"custom\""), 'InvalidStateError');
        }
        this.type = options.type;
      }
      paramOption(this.frequency, options, 'frequency');
      paramOption(this.detune, options, 'detune');
    }
  }
  get type() { return this[slot.node].type; }
  set type(value) {
    value = String(value);
    if (value === 'custom') {
      throw new DOMException(failedToSet('type', 'OscillatorNode', "'type' cannot be set directly to 'custom'.  Use setPeriodicWave() to create a custom Oscillator type."),
        'InvalidStateError');
    }
    const index = OSCILLATOR_TYPES.indexOf(value);
    if (index < 0) return;
    this[slot.node].type = value;
    if (this[slot.node].id) rawAudio.wave(this.context[slot.graph], this[slot.node].id, index);
  }
  setPeriodicWave(wave) {
    if (!(wave instanceof PeriodicWave)) throw domTypeError('OscillatorNode', 'setPeriodicWave', notOfType(1, 'PeriodicWave'));
    this[slot.node].type = 'custom';
    const w = wave[slot.wave];
    if (this[slot.node].id) rawAudio.wave(this.context[slot.graph], this[slot.node].id, w.real, w.imag, w.disableNormalization);
  }
}

class PeriodicWave {
  constructor(context, options) {
    checkContext('PeriodicWave', context);
    const real = options && options.real !== undefined ? Float32Array.from(options.real) : null;
    const imag = options && options.imag !== undefined ? Float32Array.from(options.imag) : null;
    const size = real ? real.length : imag ? imag.length : 2;
    if (real && imag && real.length !== imag.length) {
      throw new DOMException(failedTo('PeriodicWave', null, 'real and imag lengths must be equal: real length = ' + real.length + ', imag length = ' + imag.length + '.'),
        'IndexSizeError');
    }
    if (size < 2) {
      throw new DOMException(failedTo('PeriodicWave', null, 'The length of the real and imag arrays (' + size + ') must be at least 2.'), 'IndexSizeError');
    }
    const r = real || new Float32Array(size);
    let i = imag;
    if (!i) { i = new Float32Array(size); if (!real) i[1] = 1; }
    Object.defineProperty(this, slot.wave, { value: { real: r, imag: i, disableNormalization: !!(options && options.disableNormalization) } });
  }
}

class ConstantSourceNode extends AudioScheduledSourceNode {
  constructor(context, options) {
    checkContext('ConstantSourceNode', context);
    super(audioKey, context, 'constantSource');
    ownValue(this, 'offset', this[slot.makeParam](0, 1, -FLOAT_MAX, FLOAT_MAX));
    paramOption(this.offset, options, 'offset');
  }
}

// ----- processing nodes

class GainNode extends AudioNode {
  constructor(context, options) {
    checkContext('GainNode', context);
    super(audioKey, context, 'gain', 0, 1, 1, { count: 2, mode: 'max' });
    ownValue(this, 'gain', this[slot.makeParam](0, 1, -FLOAT_MAX, FLOAT_MAX));
    audioNodeOptions(this, options);
    paramOption(this.gain, options, 'gain');
  }
}

class StereoPannerNode extends AudioNode {
  constructor(context, options) {
    checkContext('StereoPannerNode', context);
    super(audioKey, context, 'stereoPanner', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    this[slot.node].fixedModeError = 'NotSupportedError';
    this[slot.node].stereo = true;
    ownValue(this, 'pan', this[slot.makeParam](0, 0, -1, 1));
    audioNodeOptions(this, options);
    paramOption(this.pan, options, 'pan');
  }
}

const BIQUAD_TYPES = ['lowpass', 'highpass', 'bandpass', 'lowshelf', 'highshelf', 'peaking', 'notch', 'allpass'];

class BiquadFilterNode extends AudioNode {
  constructor(context, options) {
    checkContext('BiquadFilterNode', context);
    super(audioKey, context, 'biquad', 0, 1, 1, { count: 2, mode: 'max' });
    const nyquist = context.sampleRate / 2;
    this[slot.node].type = 'lowpass';
    ownValue(this, 'frequency', this[slot.makeParam](0, 350, 0, nyquist));
    ownValue(this, 'detune', this[slot.makeParam](1, 0, -153600, 153600));
    ownValue(this, 'Q', this[slot.makeParam](2, 1, -FLOAT_MAX, FLOAT_MAX));
    ownValue(this, 'gain', this[slot.makeParam](3, 0, -FLOAT_MAX, 1541));
    audioNodeOptions(this, options);
    if (options && options.type !== undefined) this.type = options.type;
    paramOption(this.frequency, options, 'frequency');
    paramOption(this.detune, options, 'detune');
    paramOption(this.Q, options, 'Q');
    paramOption(this.gain, options, 'gain');
  }
  get type() { return this[slot.node].type; }
  set type(value) {
    const index = BIQUAD_TYPES.indexOf(String(value));
    if (index < 0) return;
    this[slot.node].type = BIQUAD_TYPES[index];
    this[slot.property]('type', index);
  }
  getFrequencyResponse(frequencyHz, magResponse, phaseResponse) {
    for (const [i, a] of [[1, frequencyHz], [2, magResponse], [3, phaseResponse]]) {
      if (!(a instanceof Float32Array)) throw domTypeError('BiquadFilterNode', 'getFrequencyResponse', notOfType(i, 'Float32Array'));
    }
    if (magResponse.length < frequencyHz.length || phaseResponse.length < frequencyHz.length) {
      throw new DOMException(failedTo('BiquadFilterNode', 'getFrequencyResponse', 'The length of the magnitude or phase array is less than the frequency array.'),
        'InvalidAccessError');
    }
    const nyquist = this.context.sampleRate / 2;
    const c = biquadCoefficients(this[slot.node].type, this.frequency.value * Math.pow(2, this.detune.value / 1200) / nyquist, this.Q.value, this.gain.value);
    for (let i = 0; i < frequencyHz.length; i++) {
      const f = frequencyHz[i] / nyquist;
      if (!(f >= 0 && f <= 1)) { magResponse[i] = NaN; phaseResponse[i] = NaN; continue; }
      const w = Math.PI * f;
      // H(z) at z = e^(iw): (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
      const nr = c.b0 + c.b1 * Math.cos(w) + c.b2 * Math.cos(2 * w), ni = -(c.b1 * Math.sin(w) + c.b2 * Math.sin(2 * w));
      const dr = 1 + c.a1 * Math.cos(w) + c.a2 * Math.cos(2 * w), di = -(c.a1 * Math.sin(w) + c.a2 * Math.sin(2 * w));
      const d = dr * dr + di * di;
      const hr = (nr * dr + ni * di) / d, hi = (ni * dr - nr * di) / d;
      magResponse[i] = Math.hypot(hr, hi);
      phaseResponse[i] = Math.atan2(hi, hr);
    }
  }
}

// The filter's normalised coefficients for a cut-off in [0, 1] of Nyquist
// (the library computes the same for rendering).
function biquadCoefficients(type, cutoff, q, gain) {
  cutoff = Math.min(1, Math.max(0, cutoff));
  let b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  const A = Math.pow(10, gain / 40), w0 = Math.PI * cutoff, cw = Math.cos(w0), sw = Math.sin(w0);
  const inside = cutoff > 0 && cutoff < 1;
  switch (type) {
    case 'lowpass':
      if (cutoff <= 0) b0 = 0;
      else if (cutoff < 1) { const al = sw / (2 * Math.pow(10, q / 20)); b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
      break;
    case 'highpass':
      if (cutoff >= 1) b0 = 0;
      else if (cutoff > 0) { const al = sw / (2 * Math.pow(10, q / 20)); b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
      break;
    case 'bandpass':
      if (!inside) b0 = 0;
      else if (q > 0) { const al = sw / (2 * q); b0 = al; b2 = -al; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
      break;
    case 'lowshelf':
    case 'highshelf': {
      const low = type === 'lowshelf';
      if (low ? cutoff >= 1 : cutoff <= 0) { b0 = A * A; break; }
      if (low ? cutoff <= 0 : cutoff >= 1) break;
      const k = 2 * Math.sqrt(A) * (sw / 2 * Math.SQRT2), s = low ? 1 : -1;
      b0 = A * ((A + 1) - s * (A - 1) * cw + k); b1 = s * 2 * A * ((A - 1) - s * (A + 1) * cw); b2 = A * ((A + 1) - s * (A - 1) * cw - k);
      a0 = (A + 1) + s * (A - 1) * cw + k; a1 = -s * 2 * ((A - 1) + s * (A + 1) * cw); a2 = (A + 1) + s * (A - 1) * cw - k;
      break;
    }
    case 'peaking':
      if (!inside) break;
      if (q <= 0) { b0 = A * A; break; }
      { const al = sw / (2 * q); b0 = 1 + al * A; b1 = -2 * cw; b2 = 1 - al * A; a0 = 1 + al / A; a1 = -2 * cw; a2 = 1 - al / A; }
      break;
    case 'notch':
      if (!inside) break;
      if (q <= 0) { b0 = 0; break; }
      { const al = sw / (2 * q); b0 = 1; b1 = -2 * cw; b2 = 1; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
      break;
    case 'allpass':
      if (!inside) break;
      if (q <= 0) { b0 = -1; break; }
      { const al = sw / (2 * q); b0 = 1 - al; b1 = -2 * cw; b2 = 1 + al; a0 = 1 + al; a1 = -2 * cw; a2 = 1 - al; }
      break;
  }
  return { b0: b0 / a0, b1: b1 / a0, b2: b2 / a0, a1: a1 / a0, a2: a2 / a0 };
}

class DelayNode extends AudioNode {
  constructor(context, options) {
    checkContext('DelayNode', context);
    const max = options && options.maxDelayTime !== undefined ? Number(options.maxDelayTime) : 1;
    if (!(max > 0 && max < 180)) {
      throw new DOMException(failedTo('BaseAudioContext', 'createDelay', 'The max delay time provided (' + max + ') is outside the range (0, 180).'),
        'NotSupportedError');
    }
    super(audioKey, context, 'delay', max, 1, 1, { count: 2, mode: 'max' });
    ownValue(this, 'delayTime', this[slot.makeParam](0, 0, 0, max));
    audioNodeOptions(this, options);
    paramOption(this.delayTime, options, 'delayTime');
  }
}

class WaveShaperNode extends AudioNode {
  constructor(context, options) {
    checkContext('WaveShaperNode', context);
    super(audioKey, context, 'waveShaper', 0, 1, 1, { count: 2, mode: 'max' });
    this[slot.node].curve = null;
    this[slot.node].oversample = 'none';
    audioNodeOptions(this, options);
    if (options && options.curve !== undefined) this.curve = options.curve;
    if (options && options.oversample !== undefined) this.oversample = options.oversample;
  }
  get curve() { return this[slot.node].curve; }
  set curve(value) {
    if (value !== null && !(value instanceof Float32Array)) {
      throw new TypeError(failedToSet('curve', 'WaveShaperNode', "The provided value is not of type 'Float32Array'."));
    }
    if (value !== null && value.length < 2) {
      throw new DOMException(failedToSet('curve', 'WaveShaperNode', 'The curve length provided (' + value.length + ') is less than the minimum bound (2).'),
        'InvalidAccessError');
    }
    if (value !== null && this[slot.node].curve !== null) {
      throw new DOMException(failedToSet('curve', 'WaveShaperNode', 'Cannot set curve more than once.'), 'InvalidStateError');
    }
    this[slot.node].curve = value;
    if (this[slot.node].id) rawAudio.curve(this.context[slot.graph], this[slot.node].id, value);
  }
  get oversample() { return this[slot.node].oversample; }
  set oversample(value) {
    value = String(value);
    if (value === 'none' || value === '2x' || value === '4x') this[slot.node].oversample = value;
  }
}

class ChannelSplitterNode extends AudioNode {
  constructor(context, options) {
    checkContext('ChannelSplitterNode', context);
    const outputs = options && options.numberOfOutputs !== undefined ? Number(options.numberOfOutputs) >>> 0 : 6;
    if (outputs < 1 || outputs > MAX_AUDIO_CHANNELS) {
      throw new DOMException(failedTo('BaseAudioContext', 'createChannelSplitter', 'The number of outputs provided (' + outputs + ') is outside the range [1, ' +
        MAX_AUDIO_CHANNELS + '].'), 'IndexSizeError');
    }
    super(audioKey, context, 'splitter', outputs, 1, outputs, { count: outputs, mode: 'explicit', fixedCount: true, fixedMode: true });
    this[slot.node].interpretation = 'discrete';
  }
}

class ChannelMergerNode extends AudioNode {
  constructor(context, options) {
    checkContext('ChannelMergerNode', context);
    const inputs = options && options.numberOfInputs !== undefined ? Number(options.numberOfInputs) >>> 0 : 6;
    if (inputs < 1 || inputs > MAX_AUDIO_CHANNELS) {
      throw new DOMException(failedTo('BaseAudioContext', 'createChannelMerger', 'The number of inputs provided (' + inputs + ') is outside the range [1, ' +
        MAX_AUDIO_CHANNELS + '].'), 'IndexSizeError');
    }
    super(audioKey, context, 'merger', inputs, inputs, 1, { count: 1, mode: 'explicit', fixedCount: true, fixedMode: true });
  }
}

export { AudioBufferSourceNode, AudioDestinationNode, BiquadFilterNode, ChannelMergerNode, ChannelSplitterNode,
  ConstantSourceNode, DelayNode, GainNode, OscillatorNode, PeriodicWave, StereoPannerNode, WaveShaperNode, liveSources,
  AudioNode, AudioScheduledSourceNode, audioNodeOptions, checkContext, failedToSet, paramOption, sendBuffer };
