// ---------------------------------------------------------------------------
// AnalyserNode: time-domain and frequency data of its input's last samples,
// which the library keeps as the graph plays.

import { domTypeError, notOfType } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { DOMException } from '../dom/exception.js';
import { audioKey, slot } from './buffer.js';
import { AudioNode, audioNodeOptions, checkContext, failedToSet } from './nodes.js';
import { finiteArgument } from './params.js';

class AnalyserNode extends AudioNode {
  constructor(context, options) {
    checkContext('AnalyserNode', context);
    super(audioKey, context, 'analyser', 0, 1, 1, { count: 2, mode: 'max' });
    const n = this[slot.node];
    n.fftSize = 2048;
    n.minDecibels = -100;
    n.maxDecibels = -30;
    n.smoothingTimeConstant = 0.8;
    audioNodeOptions(this, options);
    if (options) {
      for (const key of ['fftSize', 'maxDecibels', 'minDecibels', 'smoothingTimeConstant']) if (options[key] !== undefined) this[key] = options[key];
    }
  }
  get fftSize() { return this[slot.node].fftSize; }
  set fftSize(value) {
    value = Number(value) >>> 0;
    if (value < 32 || value > 32768 || (value & (value - 1)) !== 0) {
      throw new DOMException(failedToSet('fftSize', 'AnalyserNode', 'The value provided (' + value + ') is not a power of two or is outside the range [32, 32768].'),
        'IndexSizeError');
    }
    this[slot.node].fftSize = value;
  }
  get frequencyBinCount() { return this[slot.node].fftSize / 2; }
  get minDecibels() { return this[slot.node].minDecibels; }
  set minDecibels(value) {
    value = finiteArgument('AnalyserNode', null, value);
    if (value >= this[slot.node].maxDecibels) {
      throw new DOMException(failedToSet('minDecibels', 'AnalyserNode', 'The minDecibels provided (' + value + ') is greater than or equal to the maximum bound (' +
        this[slot.node].maxDecibels + ').'), 'IndexSizeError');
    }
    this[slot.node].minDecibels = value;
  }
  get maxDecibels() { return this[slot.node].maxDecibels; }
  set maxDecibels(value) {
    value = finiteArgument('AnalyserNode', null, value);
    if (value <= this[slot.node].minDecibels) {
      throw new DOMException(failedToSet('maxDecibels', 'AnalyserNode', 'The maxDecibels provided (' + value + ') is less than or equal to the minimum bound (' +
        this[slot.node].minDecibels + ').'), 'IndexSizeError');
    }
    this[slot.node].maxDecibels = value;
  }
  get smoothingTimeConstant() { return this[slot.node].smoothingTimeConstant; }
  set smoothingTimeConstant(value) {
    value = finiteArgument('AnalyserNode', null, value);
    if (!(value >= 0 && value <= 1)) {
      throw new DOMException(failedToSet('smoothingTimeConstant', 'AnalyserNode', 'The smoothing value provided (' + value + ') is outside the range [0, 1].'),
        'IndexSizeError');
    }
    this[slot.node].smoothingTimeConstant = value;
  }
  [slot.read](method, array, type, what) {
    if (!(array instanceof type)) throw domTypeError('AnalyserNode', method, notOfType(1, type.name));
    const n = this[slot.node];
    if (n.id) rawAudio.analyser(n.context[slot.graph], n.id, array, what, n.fftSize, n.smoothingTimeConstant, n.minDecibels, n.maxDecibels);
  }
  getFloatTimeDomainData(array) { this[slot.read]('getFloatTimeDomainData', array, Float32Array, 0); }
  getByteTimeDomainData(array) { this[slot.read]('getByteTimeDomainData', array, Uint8Array, 1); }
  getFloatFrequencyData(array) { this[slot.read]('getFloatFrequencyData', array, Float32Array, 2); }
  getByteFrequencyData(array) { this[slot.read]('getByteFrequencyData', array, Uint8Array, 3); }
}

export { AnalyserNode };
