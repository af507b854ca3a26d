// ---------------------------------------------------------------------------
// DynamicsCompressorNode and ConvolverNode.

import { rawAudio } from '../core/raw.js';
import { DOMException } from '../dom/exception.js';
import { AudioBuffer, audioKey, ownValue, slot } from './buffer.js';
import { AudioNode, audioNodeOptions, checkContext, failedToSet, paramOption, sendBuffer } from './nodes.js';

class DynamicsCompressorNode extends AudioNode {
  constructor(context, options) {
    checkContext('DynamicsCompressorNode', context);
    super(audioKey, context, 'compressor', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    const params = [['threshold', -24, -100, 0], ['knee', 30, 0, 40], ['ratio', 12, 1, 20], ['attack', 0.003, 0, 1], ['release', 0.25, 0, 1]];
    params.forEach(function (p, i) {
      ownValue(this, p[0], this[slot.makeParam](i, p[1], p[2], p[3], 'k-rate', true));
    }, this);
    audioNodeOptions(this, options);
    for (const p of params) paramOption(this[p[0]], options, p[0]);
  }
  get reduction() {
    const n = this[slot.node];
    return n.id ? Math.fround(rawAudio.reduction(n.context[slot.graph], n.id)) : 0;
  }
}

class ConvolverNode extends AudioNode {
  constructor(context, options) {
    checkContext('ConvolverNode', context);
    super(audioKey, context, 'convolver', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    this[slot.node].buffer = null;
    this[slot.node].normalize = true;
    audioNodeOptions(this, options);
    if (options && options.disableNormalization !== undefined) this.normalize = !options.disableNormalization;
    if (options && options.buffer !== undefined && options.buffer !== null) this.buffer = options.buffer;
  }
  get normalize() { return this[slot.node].normalize; }
  set normalize(value) {
    this[slot.node].normalize = !!value;
    this[slot.property]('normalize', this[slot.node].normalize ? 1 : 0);
  }
  get buffer() { return this[slot.node].buffer; }
  set buffer(value) {
    if (value !== null && !(value instanceof AudioBuffer)) {
      throw new TypeError(failedToSet('buffer', 'ConvolverNode', "The provided value is not of type 'AudioBuffer'."));
    }
    if (value !== null) {
      const channels = value.numberOfChannels;
      if (channels !== 1 && channels !== 2 && channels !== 4) {
        throw new DOMException(failedToSet('buffer', 'ConvolverNode', 'The buffer must have 1, 2, or 4 channels, not ' + channels), 'NotSupportedError');
      }
      if (value.sampleRate !== this.context.sampleRate) {
        throw new DOMException(failedToSet('buffer', 'ConvolverNode', 'The buffer sample rate of ' + value.sampleRate +
          ' does not match the context rate of ' + this.context.sampleRate + ' Hz.'), 'NotSupportedError');
      }
    }
    this[slot.node].buffer = value;
    if (this[slot.node].id) sendBuffer(this[slot.node], value);
  }
}

export { DynamicsCompressorNode, ConvolverNode };
