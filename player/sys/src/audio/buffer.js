// ---------------------------------------------------------------------------
// AudioBuffer: the channels live in one ArrayBuffer, channel after channel,
// whose storage the library's graphs read as they play (as Chromium's do:
// writes to getChannelData reach a buffer that plays).

import { argumentsRequired, domTypeError, failedTo, notOfType } from '../core/errors.js';
import { DOMException } from '../dom/exception.js';

const audioKey = {};

// What the audio objects keep for themselves lives under these symbols, and
// their attributes' values (params, a context's destination, handlers) in a
// record read by accessors on the prototypes: a page sees only the members
// Chromium's objects have, and instances with no names of their own.
const slot = Object.freeze({
  node: Symbol('node'), graph: Symbol('graph'), param: Symbol('param'), context: Symbol('context'), buffer: Symbol('buffer'),
  wave: Symbol('wave'), values: Symbol('values'), makeParam: Symbol('makeParam'), send: Symbol('send'), property: Symbol('property'),
  record: Symbol('record'), range: Symbol('range'), setState: Symbol('setState'), read: Symbol('read'), sendChannels: Symbol('sendChannels'),
  startAt: Symbol('startAt'), ramp: Symbol('ramp'), interfaceName: Symbol('interfaceName'), channelFor: Symbol('channelFor'),
});

function attributeValues(object) {
  let values = object[slot.values];
  if (values === undefined) {
    values = Object.create(null);
    Object.defineProperty(object, slot.values, { value: values });
  }
  return values;
}

// An attribute whose value an object is given once made (its params, say).
function ownValue(object, name, value) {
  attributeValues(object)[name] = value;
}
const MIN_SAMPLE_RATE = 3000, MAX_SAMPLE_RATE = 768000, MAX_AUDIO_CHANNELS = 32;

function checkBufferShape(owner, method, channels, length, sampleRate) {
  if (!(channels >= 1 && channels <= MAX_AUDIO_CHANNELS)) {
    throw new DOMException(failedTo(owner, method, 'The number of channels provided (' + channels + ') is outside the range [1, ' +
      MAX_AUDIO_CHANNELS + '].'), 'NotSupportedError');
  }
  if (!(length >= 1)) {
    throw new DOMException(failedTo(owner, method, 'The number of frames provided (' + length +
      ') is less than or equal to the minimum bound (0).'), 'NotSupportedError');
  }
  if (!(sampleRate >= MIN_SAMPLE_RATE && sampleRate <= MAX_SAMPLE_RATE)) {
    throw new DOMException(failedTo(owner, method, 'The sample rate provided (' + sampleRate + ') is outside the range [' +
      MIN_SAMPLE_RATE + ', ' + MAX_SAMPLE_RATE + '].'), 'NotSupportedError');
  }
}

function makeAudioBuffer(channels, length, sampleRate, storage) {
  const buffer = Object.create(AudioBuffer.prototype);
  initAudioBuffer(buffer, channels, length, sampleRate, storage);
  return buffer;
}

function initAudioBuffer(buffer, channels, length, sampleRate, storage) {
  const bytes = storage || new ArrayBuffer(channels * length * 4);
  const views = [];
  for (let c = 0; c < channels; c++) views.push(new Float32Array(bytes, c * length * 4, length));
  Object.defineProperty(buffer, slot.buffer, { value: { storage: bytes, channels: views, length: length, sampleRate: sampleRate } });
}

class AudioBuffer {
  constructor(options) {
    if (options === null || typeof options !== 'object') {
      throw domTypeError('AudioBuffer', null, "1 argument required, but only 0 present.");
    }
    if (options.length === undefined) throw domTypeError('AudioBuffer', null, "Failed to read the 'length' property from 'AudioBufferOptions': Required member is undefined.");
    if (options.sampleRate === undefined) throw domTypeError('AudioBuffer', null, "Failed to read the 'sampleRate' property from 'AudioBufferOptions': Required member is undefined.");
    const channels = options.numberOfChannels === undefined ? 1 : Math.floor(Number(options.numberOfChannels));
    const length = Math.floor(Number(options.length));
    const sampleRate = Number(options.sampleRate);
    checkBufferShape('AudioBuffer', null, channels, length, sampleRate);
    initAudioBuffer(this, channels, length, sampleRate, null);
  }
  get sampleRate() { return this[slot.buffer].sampleRate; }
  get length() { return this[slot.buffer].length; }
  get duration() { return this[slot.buffer].length / this[slot.buffer].sampleRate; }
  get numberOfChannels() { return this[slot.buffer].channels.length; }
  getChannelData(channel) {
    const views = this[slot.buffer].channels;
    channel = Number(channel) >>> 0;
    if (arguments.length < 1) throw domTypeError('AudioBuffer', 'getChannelData', argumentsRequired(1, 0));
    if (channel >= views.length) {
      throw new DOMException(failedTo('AudioBuffer', 'getChannelData', 'channel index (' + channel + ') exceeds number of channels (' +
        views.length + ')'), 'IndexSizeError');
    }
    return views[channel];
  }
  copyFromChannel(destination, channel, start) {
    if (!(destination instanceof Float32Array)) throw domTypeError('AudioBuffer', 'copyFromChannel', notOfType(1, 'Float32Array'));
    const source = this[slot.channelFor]('copyFromChannel', channel);
    start = start === undefined ? 0 : Number(start) >>> 0;
    if (start >= source.length) return;
    destination.set(source.subarray(start, start + Math.min(destination.length, source.length - start)));
  }
  copyToChannel(source, channel, start) {
    if (!(source instanceof Float32Array)) throw domTypeError('AudioBuffer', 'copyToChannel', notOfType(1, 'Float32Array'));
    const target = this[slot.channelFor]('copyToChannel', channel);
    start = start === undefined ? 0 : Number(start) >>> 0;
    if (start >= target.length) return;
    target.set(source.subarray(0, Math.min(source.length, target.length - start)), start);
  }
  [slot.channelFor](method, channel) {
    const views = this[slot.buffer].channels;
    channel = Number(channel) >>> 0;
    if (channel >= views.length) {
      throw new DOMException(failedTo('AudioBuffer', method, 'The channelNumber provided (' + channel + ') is outside the range [0, ' +
        (views.length - 1) + '].'), 'IndexSizeError');
    }
    return views[channel];
  }
}

// The duration a media element gives a decoded file, where its container
// says otherwise than its samples (buffers of decodeAudioData, by buffer).
const mediaDurations = new WeakMap();

export { AudioBuffer, MAX_AUDIO_CHANNELS, MAX_SAMPLE_RATE, MIN_SAMPLE_RATE, attributeValues, audioKey, checkBufferShape, makeAudioBuffer, mediaDurations, ownValue, slot };
