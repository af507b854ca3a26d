// ---------------------------------------------------------------------------
// The argument counts the audio interfaces report, as Chromium's do: a
// function's length counts the arguments it requires, not those our
// wrappers name. Libraries read them (Howler takes decodeAudioData's promise
// form when its length is 1). One table: the interface, the method (null
// for the constructor), the count.

import { AnalyserNode } from './analysis.js';
import { AudioBuffer } from './buffer.js';
import { AudioContext, BaseAudioContext, OfflineAudioContext } from './context.js';
import { ConvolverNode, DynamicsCompressorNode } from './dynamics.js';
import { AudioBufferSourceNode, AudioDestinationNode, AudioNode, AudioScheduledSourceNode, BiquadFilterNode, ChannelMergerNode, ChannelSplitterNode,
  ConstantSourceNode, DelayNode, GainNode, OscillatorNode, PeriodicWave, StereoPannerNode, WaveShaperNode } from './nodes.js';
import { AudioListener, AudioParam } from './params.js';
import { ScriptProcessorNode } from './script.js';
import { PannerNode } from './spatial.js';
import { Audio, HTMLAudioElement, HTMLMediaElement } from '../dom/audio.js';

const AUDIO_LENGTHS = [
  [BaseAudioContext, null, 0], [AudioContext, null, 0], [OfflineAudioContext, null, 1], [AudioNode, null, 0], [AudioParam, null, 0],
  [AudioScheduledSourceNode, null, 0], [AudioDestinationNode, null, 0], [AudioListener, null, 0], [ScriptProcessorNode, null, 0],
  [AnalyserNode, null, 1], [AudioBufferSourceNode, null, 1], [BiquadFilterNode, null, 1], [ChannelMergerNode, null, 1],
  [ChannelSplitterNode, null, 1], [ConstantSourceNode, null, 1], [ConvolverNode, null, 1], [DelayNode, null, 1],
  [DynamicsCompressorNode, null, 1], [GainNode, null, 1], [OscillatorNode, null, 1], [PannerNode, null, 1], [PeriodicWave, null, 1],
  [StereoPannerNode, null, 1], [WaveShaperNode, null, 1], [HTMLMediaElement, null, 0], [HTMLAudioElement, null, 0], [Audio, null, 0],
  [BaseAudioContext, 'decodeAudioData', 1], [BaseAudioContext, 'createChannelMerger', 0], [BaseAudioContext, 'createChannelSplitter', 0],
  [BaseAudioContext, 'createDelay', 0], [BaseAudioContext, 'createPeriodicWave', 2], [BaseAudioContext, 'createScriptProcessor', 0],
  [OfflineAudioContext, 'suspend', 1], [AudioBuffer, 'copyFromChannel', 2], [AudioBuffer, 'copyToChannel', 2],
  [AudioNode, 'connect', 1], [AudioNode, 'disconnect', 0], [AudioScheduledSourceNode, 'start', 0], [AudioScheduledSourceNode, 'stop', 0],
  [AudioBufferSourceNode, 'start', 0],
];

for (const [owner, method, length] of AUDIO_LENGTHS) {
  const target = method === null ? owner : owner.prototype[method];
  if (typeof target === 'function') Object.defineProperty(target, 'length', { value: length });
}

export { AUDIO_LENGTHS };
