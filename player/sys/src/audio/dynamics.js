// ---------------------------------------------------------------------------
// DynamicsCompressorNode and ConvolverNode.

import { rawAudio } from '../core/raw.js';
import { DOMException } from '../dom/exception.js';
import { AudioBuffer, audioKey } from './buffer.js';
import { AudioNode, audioNodeOptions, checkContext, failedToSet, paramOption, sendBuffer } from './nodes.js';

class DynamicsCompressorNode extends AudioNode {
  constructor(context, options) {
    checkContext('DynamicsCompressorNode', context);
    super(audioKey, context, 'compressor', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    const params = [['threshold', -24, -100, 0], ['knee', 30, 0, 40], ['ratio', 12, 1, 20], ['attack', 0.003, 0, 1], ['release', 0.25, 0, 1]];
    params.forEach(function (p, i) {
      Object.defineProperty(this, p[0], { value: this._makeParam(i, p[1], p[2], p[3], 'k-rate', true), enumerable: true });
    }, this);
    audioNodeOptions(this, options);
    for (const p of params) paramOption(this[p[0]], options, p[0]);
  }
  get reduction() {
    const n = this._node;
    return n.id ? Math.fround(rawAudio.reduction(n.context._graph, n.id)) : 0;
  }
}

class ConvolverNode extends AudioNode {
  constructor(context, options) {
    checkContext('ConvolverNode', context);
    super(audioKey, context, 'convolver', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    this._node.buffer = null;
    this._node.normalize = true;
    audioNodeOptions(this, options);
    if (options && options.disableNormalization !== undefined) this.normalize = !options.disableNormalization;
    if (options && options.buffer !== undefined && options.buffer !== null) this.buffer = options.buffer;
  }
  get normalize() { return this._node.normalize; }
  set normalize(value) {
    this._node.normalize = !!value;
    this._property('normalize', this._node.normalize ? 1 : 0);
  }
  get buffer() { return this._node.buffer; }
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
    this._node.buffer = value;
    if (this._node.id) sendBuffer(this._node, value);
  }
}

export { DynamicsCompressorNode, ConvolverNode };
