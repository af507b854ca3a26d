// ---------------------------------------------------------------------------
// The audio interfaces' shape as Chromium's: the attributes each object is
// given once made (read through accessors on the prototype), the event
// handler attributes, every member enumerable, and the argument counts.
// A function's length counts the arguments it requires, not those our
// wrappers name. Libraries read them (Howler takes decodeAudioData's promise
// form when its length is 1). One table: the interface, the method (null
// for the constructor), the count.

import { AnalyserNode } from './analysis.js';
import { AudioBuffer, attributeValues } from './buffer.js';
import { AudioContext, BaseAudioContext, OfflineAudioCompletionEvent, OfflineAudioContext } from './context.js';
import { ConvolverNode, DynamicsCompressorNode } from './dynamics.js';
import { AudioBufferSourceNode, AudioDestinationNode, AudioNode, AudioScheduledSourceNode, BiquadFilterNode, ChannelMergerNode, ChannelSplitterNode,
  ConstantSourceNode, DelayNode, GainNode, OscillatorNode, PeriodicWave, StereoPannerNode, WaveShaperNode } from './nodes.js';
import { AudioListener, AudioParam } from './params.js';
import { IIRFilterNode } from './iir.js';
import { AudioProcessingEvent, ScriptProcessorNode } from './script.js';
import { MediaElementAudioSourceNode } from './media.js';
import { PannerNode } from './spatial.js';
import { Audio, HTMLAudioElement, HTMLMediaElement } from '../dom/audio.js';

const AUDIO_LENGTHS = [
  [BaseAudioContext, null, 0], [AudioContext, null, 0], [OfflineAudioContext, null, 1], [AudioNode, null, 0], [AudioParam, null, 0],
  [AudioScheduledSourceNode, null, 0], [AudioDestinationNode, null, 0], [AudioListener, null, 0], [ScriptProcessorNode, null, 0],
  [AnalyserNode, null, 1], [AudioBufferSourceNode, null, 1], [BiquadFilterNode, null, 1], [ChannelMergerNode, null, 1],
  [ChannelSplitterNode, null, 1], [ConstantSourceNode, null, 1], [ConvolverNode, null, 1], [DelayNode, null, 1],
  [DynamicsCompressorNode, null, 1], [GainNode, null, 1], [OscillatorNode, null, 1], [PannerNode, null, 1], [PeriodicWave, null, 1],
  [StereoPannerNode, null, 1], [WaveShaperNode, null, 1], [IIRFilterNode, null, 2], [BaseAudioContext, 'createIIRFilter', 2], [HTMLMediaElement, null, 0], [HTMLAudioElement, null, 0], [Audio, null, 0],
  [BaseAudioContext, 'decodeAudioData', 1], [BaseAudioContext, 'createChannelMerger', 0], [BaseAudioContext, 'createChannelSplitter', 0],
  [BaseAudioContext, 'createDelay', 0], [BaseAudioContext, 'createPeriodicWave', 2], [BaseAudioContext, 'createScriptProcessor', 0],
  [OfflineAudioContext, 'suspend', 1], [AudioBuffer, 'copyFromChannel', 2], [AudioBuffer, 'copyToChannel', 2],
  [AudioNode, 'connect', 1], [AudioNode, 'disconnect', 0], [AudioScheduledSourceNode, 'start', 0], [AudioScheduledSourceNode, 'stop', 0],
  [AudioBufferSourceNode, 'start', 0],
];

// Read-only attributes whose value each object is given as it is made.
const AUDIO_ATTRIBUTES = [
  [BaseAudioContext, ['destination', 'listener']], [AudioBufferSourceNode, ['playbackRate', 'detune']], [OscillatorNode, ['frequency', 'detune']],
  [ConstantSourceNode, ['offset']], [GainNode, ['gain']], [StereoPannerNode, ['pan']], [BiquadFilterNode, ['frequency', 'detune', 'Q', 'gain']],
  [DelayNode, ['delayTime']], [DynamicsCompressorNode, ['threshold', 'knee', 'ratio', 'attack', 'release']],
  [PannerNode, ['positionX', 'positionY', 'positionZ', 'orientationX', 'orientationY', 'orientationZ']],
  [AudioListener, ['positionX', 'positionY', 'positionZ', 'forwardX', 'forwardY', 'forwardZ', 'upX', 'upY', 'upZ']],
  [MediaElementAudioSourceNode, ['mediaElement']], [OfflineAudioCompletionEvent, ['renderedBuffer']],
  [AudioProcessingEvent, ['playbackTime', 'inputBuffer', 'outputBuffer']],
];
// Event handler attributes: a function or an object is kept, anything else
// is null.
const AUDIO_HANDLERS = [
  [BaseAudioContext, 'onstatechange'], [OfflineAudioContext, 'oncomplete'], [AudioScheduledSourceNode, 'onended'],
  [ScriptProcessorNode, 'onaudioprocess'],
];

function illegalInvocation(object, owner) {
  return object === null || (typeof object !== 'object' && typeof object !== 'function') || !(object instanceof owner);
}

for (const [owner, names] of AUDIO_ATTRIBUTES) {
  for (const name of names) {
    Object.defineProperty(owner.prototype, name, {
      get: { [name]() {
        if (illegalInvocation(this, owner)) throw new TypeError('Illegal invocation');
        return attributeValues(this)[name];
      } }[name],
      configurable: true,
    });
  }
}
for (const [owner, name] of AUDIO_HANDLERS) {
  Object.defineProperty(owner.prototype, name, {
    get: { [name]() {
      if (illegalInvocation(this, owner)) throw new TypeError('Illegal invocation');
      const value = attributeValues(this)[name];
      return value === undefined ? null : value;
    } }[name],
    set: { [name](value) {
      if (illegalInvocation(this, owner)) throw new TypeError('Illegal invocation');
      attributeValues(this)[name] = value !== null && (typeof value === 'object' || typeof value === 'function') ? value : null;
    } }[name],
    configurable: true,
  });
}

// Interface members are enumerable, as Web IDL makes them.
for (const owner of [BaseAudioContext, AudioContext, OfflineAudioContext, AudioNode, AudioParam, AudioScheduledSourceNode, AudioDestinationNode,
  AudioListener, ScriptProcessorNode, AnalyserNode, AudioBufferSourceNode, BiquadFilterNode, ChannelMergerNode, ChannelSplitterNode,
  ConstantSourceNode, ConvolverNode, DelayNode, DynamicsCompressorNode, GainNode, OscillatorNode, PannerNode, PeriodicWave, StereoPannerNode,
  WaveShaperNode, IIRFilterNode, AudioBuffer, MediaElementAudioSourceNode, OfflineAudioCompletionEvent, AudioProcessingEvent]) {
  for (const name of Object.getOwnPropertyNames(owner.prototype)) {
    if (name === 'constructor') continue;
    const d = Object.getOwnPropertyDescriptor(owner.prototype, name);
    if (!d.enumerable) Object.defineProperty(owner.prototype, name, { enumerable: true });
  }
}

for (const [owner, method, length] of AUDIO_LENGTHS) {
  const target = method === null ? owner : owner.prototype[method];
  if (typeof target === 'function') Object.defineProperty(target, 'length', { value: length });
}

export { AUDIO_ATTRIBUTES, AUDIO_HANDLERS, AUDIO_LENGTHS };
