// The audio interfaces as a page sees them: every interface's own members
// (accessor or method, which accessors can be set, each method's length) and
// what a fresh instance holds of its own (nothing, in Chromium). The runner
// compares the lists item by item and names every member one side has and
// the other has not.
'use strict';

// Interfaces the player does not make (no worklet thread, no media streams):
// left out on both sides, and listed as such in README-bootstrap.
const NOT_MADE = ['AudioWorklet', 'AudioWorkletNode', 'AudioParamMap', 'AudioSinkInfo', 'MediaStreamAudioDestinationNode',
  'MediaStreamAudioSourceNode', 'MediaStreamTrackAudioSourceNode', 'AudioPlaybackStats',
  // (WebCodecs' audio, not the graph's.)
  'AudioData', 'AudioDecoder', 'AudioEncoder'];
// Members of made interfaces left out for the same reasons.
const MEMBERS_NOT_MADE = ['BaseAudioContext.audioWorklet', 'BaseAudioContext.createMediaStreamSource', 'BaseAudioContext.createMediaStreamDestination',
  'BaseAudioContext.createMediaStreamTrackSource', 'AudioContext.createMediaStreamSource', 'AudioContext.createMediaStreamDestination',
  'AudioContext.createMediaStreamTrackSource', 'AudioContext.sinkId', 'AudioContext.setSinkId', 'AudioContext.onsinkchange', 'AudioContext.playbackStats',
  'AudioContext.playoutStats', 'AudioContext.onerror'];

const INTERFACE_MEMBERS = {
  name: 'interface-members',
  listed: true,
  expression: `Promise.resolve((function () {
    const notMade = ${JSON.stringify(NOT_MADE)};
    const membersNotMade = ${JSON.stringify(MEMBERS_NOT_MADE)};
    const items = [];
    // Every audio interface the window has, found by its prototype chain.
    const names = Object.getOwnPropertyNames(window).filter(function (name) {
      if (!/Audio|Node$|^PeriodicWave$/.test(name)) return false;
      const C = window[name];
      if (typeof C !== 'function' || !C.prototype || name === 'Audio' || notMade.indexOf(name) >= 0) return false;
      return /^(Audio|OfflineAudio|BaseAudio)/.test(name) || (typeof AudioNode === 'function' && C.prototype instanceof AudioNode) ||
        ['PeriodicWave', 'AudioParam', 'AudioBuffer', 'AudioListener'].indexOf(name) >= 0;
    }).sort();
    for (const name of names) {
      const proto = window[name].prototype;
      items.push(name + '(' + window[name].length + ') extends ' + Object.getPrototypeOf(proto).constructor.name);
      if (Object.prototype.hasOwnProperty.call(proto, Symbol.toStringTag)) items.push(name + '[toStringTag]=' + proto[Symbol.toStringTag]);
      for (const member of Object.getOwnPropertyNames(proto).sort()) {
        if (member === 'constructor' || membersNotMade.indexOf(name + '.' + member) >= 0) continue;
        const d = Object.getOwnPropertyDescriptor(proto, member);
        let kind;
        if (d.get || d.set) kind = (d.get ? 'get' : '') + (d.set ? '+set' : '');
        else if (typeof d.value === 'function') kind = 'method(' + d.value.length + ')';
        else kind = 'value ' + typeof d.value;
        items.push(name + '.' + member + ' ' + kind + (d.enumerable ? '' : ' hidden'));
      }
    }
    // What fresh instances hold of their own.
    const c = new OfflineAudioContext(2, 128, 44100);
    const made = {
      OfflineAudioContext: c, AudioBuffer: c.createBuffer(1, 1, 44100), AudioBufferSourceNode: c.createBufferSource(),
      OscillatorNode: c.createOscillator(), ConstantSourceNode: c.createConstantSource(), GainNode: c.createGain(),
      StereoPannerNode: c.createStereoPanner(), PannerNode: c.createPanner(), BiquadFilterNode: c.createBiquadFilter(),
      DelayNode: c.createDelay(), WaveShaperNode: c.createWaveShaper(), ConvolverNode: c.createConvolver(),
      DynamicsCompressorNode: c.createDynamicsCompressor(), AnalyserNode: c.createAnalyser(), ChannelSplitterNode: c.createChannelSplitter(),
      ChannelMergerNode: c.createChannelMerger(), ScriptProcessorNode: c.createScriptProcessor(), PeriodicWave: c.createPeriodicWave([0, 1], [0, 0]),
      AudioParam: c.createGain().gain, AudioListener: c.listener, AudioDestinationNode: c.destination,
      MediaElementAudioSourceNode: new AudioContext().createMediaElementSource(new Audio()), IIRFilterNode: c.createIIRFilter([1], [1]),
    };
    for (const kind of Object.keys(made).sort()) {
      // (EventTarget's list of listeners is the DOM's, on every target.)
      const own = Object.getOwnPropertyNames(made[kind]).filter(function (name) { return name !== '_listeners'; });
      items.push('new ' + kind + ' own: ' + (own.length ? own.sort().join(',') : 'nothing'));
    }
    return items.join('; ');
  })())`,
};

module.exports = { INTERFACE_MEMBERS, NOT_MADE, MEMBERS_NOT_MADE };
