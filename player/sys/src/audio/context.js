// ---------------------------------------------------------------------------
// Audio contexts. A real-time context is a graph that the library's output
// thread renders and plays; an offline one renders all at once when asked.
// What the library tells back (sources that ended, files decoded) is taken
// once a frame and handed to script as tasks.

import { AnalyserNode } from './analysis.js';
import { IIRFilterNode, checkCoefficients, coefficientList } from './iir.js';
import { ConvolverNode, DynamicsCompressorNode } from './dynamics.js';
import { createScriptProcessor, runScriptProcessors } from './script.js';
import { PannerNode } from './spatial.js';

import { fixedFrameStep, performanceNow } from '../core/clock.js';
import { argumentsRequired, domTypeError, failedTo, notOfType } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { Event, EventTarget, dispatchEventOn } from '../dom/events.js';
import { DOMException } from '../dom/exception.js';
import { queueTask } from '../web/timers.js';
import { MAX_AUDIO_CHANNELS, MAX_SAMPLE_RATE, MIN_SAMPLE_RATE, audioKey, checkBufferShape, makeAudioBuffer, mediaDurations, ownValue, slot } from './buffer.js';
import { AudioBufferSourceNode, AudioDestinationNode, BiquadFilterNode, ChannelMergerNode, ChannelSplitterNode,
  ConstantSourceNode, DelayNode, GainNode, OscillatorNode, PeriodicWave, StereoPannerNode, WaveShaperNode, liveSources } from './nodes.js';
import { AudioListener } from './params.js';

const pendingDecodes = new Map();  // job -> { context, resolve, reject, success, failure }
let outputConfigured = false;

function configureOutput() {
  if (outputConfigured) return;
  outputConfigured = true;
  // Headless runs on the fixed clock render exactly as far as the page's
  // clock, so that a recording repeats sample for sample.
  if (typeof rawAudio.configure === 'function') rawAudio.configure(fixedFrameStep > 0);
  rawAudio.clock(performanceNow());
}

function audioAvailable() { return typeof rawAudio.createContext === 'function'; }

// Frames the graph renders at a time.
const RENDER_QUANTUM = 128;

class BaseAudioContext extends EventTarget {
  constructor(key, graph, sampleRate, channels, offline) {
    super();
    if (key !== audioKey) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, slot.graph, { value: graph });
    Object.defineProperty(this, slot.context, { value: { sampleRate: sampleRate, state: 'suspended', offline: offline, renderedTime: 0 } });
    ownValue(this, 'destination', new AudioDestinationNode(audioKey, this, channels));
    ownValue(this, 'listener', new AudioListener(audioKey, this));
  }
  get sampleRate() { return this[slot.context].sampleRate; }
  get currentTime() {
    const c = this[slot.context];
    if (c.offline) return c.renderedTime;
    // A closed real-time context stays at the time it was closed.
    if (c.closedAt !== undefined) return c.closedAt;
    return this[slot.graph] ? rawAudio.contextTime(this[slot.graph]) : 0;
  }
  get renderQuantumSize() { return RENDER_QUANTUM; }
  get state() { return this[slot.context].state; }
  [slot.setState](state) {
    if (this[slot.context].state === state) return;
    this[slot.context].state = state;
    const context = this;
    queueTask(function () { dispatchEventOn(context, new Event('statechange')); });
  }
  createGain() { return new GainNode(this); }
  createBufferSource() { return new AudioBufferSourceNode(this); }
  createOscillator() { return new OscillatorNode(this); }
  createConstantSource() { return new ConstantSourceNode(this); }
  createBiquadFilter() { return new BiquadFilterNode(this); }
  createIIRFilter(feedforward, feedback) {
    if (arguments.length < 2) throw domTypeError('BaseAudioContext', 'createIIRFilter', argumentsRequired(2, arguments.length));
    const forward = coefficientList('BaseAudioContext', 'createIIRFilter', feedforward);
    const back = coefficientList('BaseAudioContext', 'createIIRFilter', feedback);
    checkCoefficients('BaseAudioContext', 'createIIRFilter', forward, back);
    return new IIRFilterNode(this, { feedforward: forward, feedback: back });
  }
  createStereoPanner() { return new StereoPannerNode(this); }
  createDelay(maxDelayTime) { return new DelayNode(this, { maxDelayTime: maxDelayTime === undefined ? 1 : maxDelayTime }); }
  createWaveShaper() { return new WaveShaperNode(this); }
  createPanner() { return new PannerNode(this); }
  createAnalyser() { return new AnalyserNode(this); }
  createDynamicsCompressor() { return new DynamicsCompressorNode(this); }
  createConvolver() { return new ConvolverNode(this); }
  createScriptProcessor(bufferSize, numberOfInputChannels, numberOfOutputChannels) {
    return createScriptProcessor(this, bufferSize, numberOfInputChannels, numberOfOutputChannels);
  }
  createChannelSplitter(numberOfOutputs) { return new ChannelSplitterNode(this, { numberOfOutputs: numberOfOutputs === undefined ? 6 : numberOfOutputs }); }
  createChannelMerger(numberOfInputs) { return new ChannelMergerNode(this, { numberOfInputs: numberOfInputs === undefined ? 6 : numberOfInputs }); }
  createPeriodicWave(real, imag, constraints) {
    return new PeriodicWave(this, { real: real, imag: imag, disableNormalization: !!(constraints && constraints.disableNormalization) });
  }
  createBuffer(numberOfChannels, length, sampleRate) {
    if (arguments.length < 3) throw domTypeError('BaseAudioContext', 'createBuffer', argumentsRequired(3, arguments.length));
    const channels = Number(numberOfChannels) >>> 0, frames = Number(length) >>> 0, rate = Number(sampleRate);
    checkBufferShape('BaseAudioContext', 'createBuffer', channels, frames, rate);
    return makeAudioBuffer(channels, frames, rate, null);
  }
  decodeAudioData(audioData, successCallback, errorCallback) {
    const context = this;
    if (!(audioData instanceof ArrayBuffer)) {
      return Promise.reject(domTypeError('BaseAudioContext', 'decodeAudioData', notOfType(1, 'ArrayBuffer')));
    }
    // The output is configured by the first decode too, not only by the
    // first real-time context: on the fixed clock, a decode then finishes
    // within the frame that asked even when the page has no context that
    // plays (a loader decoding through an OfflineAudioContext alone).
    if (audioAvailable()) configureOutput();
    return new Promise(function (resolve, reject) {
      const job = audioAvailable() ? rawAudio.decode(audioData, context.sampleRate) : 0;
      const entry = { context: context, resolve: resolve, reject: reject, success: successCallback, failure: errorCallback };
      if (!job) { finishDecode(entry, 'sound is not available'); return; }
      pendingDecodes.set(job, entry);
    });
  }
}

function finishDecode(entry, result) {
  queueTask(function () {
    if (typeof result === 'string' || !Array.isArray(result)) {
      const error = new DOMException('Unable to decode audio data', 'EncodingError');
      if (typeof entry.failure === 'function') entry.failure(error);
      entry.reject(error);
      return;
    }
    const buffer = makeAudioBuffer(result[1], result[2], result[0], result[3]);
    if (result[4] > 0) mediaDurations.set(buffer, result[4]);
    if (typeof entry.success === 'function') entry.success(buffer);
    entry.resolve(buffer);
  });
}

class AudioContext extends BaseAudioContext {
  constructor(options) {
    if (options !== undefined && (options === null || typeof options !== 'object')) {
      throw domTypeError('AudioContext', null, "The provided value is not of type 'AudioContextOptions'.");
    }
    const asked = options && options.sampleRate !== undefined ? Number(options.sampleRate) : 0;
    if (options && options.sampleRate !== undefined && !(asked >= MIN_SAMPLE_RATE && asked <= MAX_SAMPLE_RATE)) {
      throw new DOMException(failedTo('AudioContext', null, 'The hardware sample rate provided (' + asked + ') is outside the range [' +
        MIN_SAMPLE_RATE + ', ' + MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
    }
    let graph = 0;
    if (audioAvailable()) {
      configureOutput();
      graph = rawAudio.createContext(asked, 0, 2);
    }
    super(audioKey, graph, 48000, 2, false);
    this[slot.context].state = graph ? 'running' : 'suspended';
    // Chromium answers 'running' at once and still tells of the start with a
    // statechange once the output runs; wrappers wait for that event before
    // they believe the state (standardized-audio-context, under Tone.js).
    if (graph) {
      const context = this;
      queueTask(function () { if (context[slot.context].state === 'running') dispatchEventOn(context, new Event('statechange')); });
    }
    this[slot.context].latencyHint = options && options.latencyHint !== undefined ? options.latencyHint : 'interactive';
  }
  get baseLatency() { return 128 / this.sampleRate; }
  get outputLatency() { return 0.03; }
  getOutputTimestamp() { return { contextTime: this.currentTime, performanceTime: performanceNow() }; }
  resume() {
    const context = this;
    if (this[slot.context].state === 'closed') {
      return Promise.reject(new DOMException(failedTo('AudioContext', 'resume', 'Cannot resume a closed AudioContext.'), 'InvalidStateError'));
    }
    if (this[slot.graph]) rawAudio.suspendContext(this[slot.graph], false);
    return new Promise(function (resolve) { queueTask(function () { context[slot.setState]('running'); resolve(); }); });
  }
  suspend() {
    const context = this;
    if (this[slot.context].state === 'closed') {
      return Promise.reject(new DOMException(failedTo('AudioContext', 'suspend', 'Cannot suspend a closed AudioContext.'), 'InvalidStateError'));
    }
    if (this[slot.graph]) rawAudio.suspendContext(this[slot.graph], true);
    return new Promise(function (resolve) { queueTask(function () { context[slot.setState]('suspended'); resolve(); }); });
  }
  close() {
    const context = this;
    if (this[slot.context].state === 'closed') {
      return Promise.reject(new DOMException(failedTo('AudioContext', 'close', 'Cannot close a closed AudioContext.'), 'InvalidStateError'));
    }
    this[slot.context].closedAt = this.currentTime;
    if (this[slot.graph]) rawAudio.closeContext(this[slot.graph]);
    forgetSources(this[slot.graph]);
    return new Promise(function (resolve) { queueTask(function () { context[slot.setState]('closed'); resolve(); }); });
  }
}
const webkitAudioContext = AudioContext;

class OfflineAudioCompletionEvent extends Event {
  constructor(type, init) {
    super(type, init);
    ownValue(this, 'renderedBuffer', init && init.renderedBuffer ? init.renderedBuffer : null);
  }
}

class OfflineAudioContext extends BaseAudioContext {
  constructor(numberOfChannels, length, sampleRate) {
    let options = numberOfChannels;
    if (arguments.length >= 3) options = { numberOfChannels: numberOfChannels, length: length, sampleRate: sampleRate };
    else if (options === null || typeof options !== 'object') {
      throw domTypeError('OfflineAudioContext', null, "The provided value is not of type 'OfflineAudioContextOptions'.");
    }
    const channels = options.numberOfChannels === undefined ? 1 : Number(options.numberOfChannels) >>> 0;
    const frames = Number(options.length) >>> 0;
    const rate = Number(options.sampleRate);
    if (!(channels >= 1 && channels <= MAX_AUDIO_CHANNELS)) {
      throw new DOMException(failedTo('OfflineAudioContext', null, 'The number of channels provided (' + channels + ') is outside the range [1, ' +
        MAX_AUDIO_CHANNELS + '].'), 'NotSupportedError');
    }
    if (!(frames >= 1)) {
      throw new DOMException(failedTo('OfflineAudioContext', null, 'The number of frames provided (' + frames + ') is less than the minimum bound (1).'),
        'NotSupportedError');
    }
    if (!(rate >= MIN_SAMPLE_RATE && rate <= MAX_SAMPLE_RATE)) {
      throw new DOMException(failedTo('OfflineAudioContext', null, 'The sampleRate provided (' + rate + ') is outside the range [' + MIN_SAMPLE_RATE + ', ' +
        MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
    }
    const graph = audioAvailable() ? rawAudio.createContext(rate, frames, channels) : 0;
    super(audioKey, graph, rate, channels, true);
    this[slot.context].length = frames;
    this[slot.context].channels = channels;
  }
  get length() { return this[slot.context].length; }
  startRendering() {
    const context = this;
    const c = this[slot.context];
    if (c.rendering) {
      return Promise.reject(new DOMException(failedTo('OfflineAudioContext', 'startRendering', 'cannot call startRendering more than once'),
        'InvalidStateError'));
    }
    c.rendering = true;
    c.state = 'running';
    return new Promise(function (resolve, reject) {
      queueTask(function () {
        const samples = context[slot.graph] ? rawAudio.render(context[slot.graph]) : null;
        if (!(samples instanceof ArrayBuffer)) {
          reject(new DOMException('Rendering failed', 'InvalidStateError'));
          return;
        }
        c.renderedTime = c.length / c.sampleRate;
        const buffer = makeAudioBuffer(c.channels, c.length, c.sampleRate, samples);
        context[slot.setState]('closed');
        takeAudioEvents();
        forgetSources(context[slot.graph]);
        dispatchEventOn(context, new OfflineAudioCompletionEvent('complete', { renderedBuffer: buffer }));
        resolve(buffer);
      });
    });
  }
  suspend() { return Promise.reject(new DOMException(failedTo('OfflineAudioContext', 'suspend', 'suspending an offline context is not supported'), 'NotSupportedError')); }
  resume() { return Promise.resolve(); }
}

// The sources of a graph that renders no more, which will not end now: the
// page no longer holds them (nor, through them, the nodes they feed and what
// the library keeps for those, such as an analyser's samples) for their
// `ended` event.
function forgetSources(graph) {
  const prefix = graph + ':';
  for (const key of Array.from(liveSources.keys())) if (key.indexOf(prefix) === 0) liveSources.delete(key);
}

// What the library told since the last look: ended sources fire `ended`,
// finished decodes settle their promises, each as a task.
function takeAudioEvents() {
  if (typeof rawAudio.events !== 'function') return;
  const events = rawAudio.events();
  if (!Array.isArray(events)) return;
  for (let i = 0; i + 2 < events.length; i += 3) {
    const graph = events[i], node = events[i + 1], kind = events[i + 2];
    if (kind === 1) {
      const source = liveSources.get(graph + ':' + node);
      if (!source) continue;
      liveSources.delete(graph + ':' + node);
      queueTask(function () { dispatchEventOn(source, new Event('ended')); });
    } else if (kind === 2) {
      const entry = pendingDecodes.get(graph);
      if (!entry) continue;
      pendingDecodes.delete(graph);
      finishDecode(entry, rawAudio.decoded(graph));
    }
  }
}

// The page's part of sound in a frame: the clock first, so that what the
// frame's script schedules lands at this frame's time.
function audioFrame(now) {
  if (outputConfigured) rawAudio.clock(now);
  takeAudioEvents();
  runScriptProcessors();
}

export { BaseAudioContext, AudioContext, webkitAudioContext, OfflineAudioContext, OfflineAudioCompletionEvent,
  audioFrame };
