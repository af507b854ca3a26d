// ---------------------------------------------------------------------------
// IIRFilterNode: a recursive filter of the page's coefficients, rendered by
// the library's node (kind 'iir'), which is given the coefficients one by
// one once made. Its frequency response is computed here from the same
// normalised coefficients.

import { argumentsRequired, domTypeError, failedTo, notOfType } from '../core/errors.js';
import { DOMException } from '../dom/exception.js';
import { audioKey, slot } from './buffer.js';
import { AudioNode, audioNodeOptions, checkContext } from './nodes.js';

const MAX_IIR_COEFFICIENTS = 20;

// A sequence<double> of the page's as Chromium converts it: anything
// iterable, each value a finite number.
function coefficientList(owner, method, value) {
  if (value === null || typeof value !== 'object' || typeof value[Symbol.iterator] !== 'function') {
    throw domTypeError(owner, method, 'The provided value cannot be converted to a sequence.');
  }
  const list = [];
  for (const item of value) {
    const n = Number(item);
    if (!Number.isFinite(n)) throw domTypeError(owner, method, 'The provided double value is non-finite.');
    list.push(n);
  }
  return list;
}

function checkCoefficients(owner, method, feedforward, feedback) {
  if (feedforward.length < 1 || feedforward.length > MAX_IIR_COEFFICIENTS) {
    throw new DOMException(failedTo(owner, method, 'The number of feedforward coefficients provided (' + feedforward.length +
      ') is outside the range [1, ' + MAX_IIR_COEFFICIENTS + '].'), 'NotSupportedError');
  }
  if (feedback.length < 1 || feedback.length > MAX_IIR_COEFFICIENTS) {
    throw new DOMException(failedTo(owner, method, 'The number of feedback coefficients provided (' + feedback.length +
      ') is outside the range [1, ' + MAX_IIR_COEFFICIENTS + '].'), 'NotSupportedError');
  }
  if (feedback[0] === 0) {
    throw new DOMException(failedTo(owner, method, 'First feedback coefficient cannot be zero.'), 'InvalidStateError');
  }
  if (feedforward.every(function (b) { return b === 0; })) {
    throw new DOMException(failedTo(owner, method, 'At least one feedforward coefficient must be non-zero.'), 'InvalidStateError');
  }
}

class IIRFilterNode extends AudioNode {
  constructor(context, options) {
    if (arguments.length < 2) throw domTypeError('IIRFilterNode', null, argumentsRequired(2, arguments.length));
    checkContext('IIRFilterNode', context);
    if (options === null || typeof options !== 'object') {
      throw domTypeError('IIRFilterNode', null, "The provided value is not of type 'IIRFilterOptions'.");
    }
    for (const member of ['feedforward', 'feedback']) {
      if (options[member] === undefined) {
        throw domTypeError('IIRFilterNode', null, "Failed to read the '" + member + "' property from 'IIRFilterOptions': Required member is undefined.");
      }
    }
    const feedforward = coefficientList('IIRFilterNode', null, options.feedforward);
    const feedback = coefficientList('IIRFilterNode', null, options.feedback);
    checkCoefficients('IIRFilterNode', null, feedforward, feedback);
    super(audioKey, context, 'iir', feedforward.length * 64 + feedback.length, 1, 1, { count: 2, mode: 'max' });
    // The library normalises them as it is given them; the response below
    // uses the same.
    for (const b of feedforward) this[slot.property]('feedforward', b);
    for (const a of feedback) this[slot.property]('feedback', a);
    const a0 = feedback[0];
    const n = this[slot.node];
    n.feedforward = feedforward.map(function (b) { return b / a0; });
    n.feedback = feedback.map(function (a, k) { return k === 0 ? 1 : a / a0; });
    audioNodeOptions(this, options);
  }
  getFrequencyResponse(frequencyHz, magResponse, phaseResponse) {
    for (const [i, a] of [[1, frequencyHz], [2, magResponse], [3, phaseResponse]]) {
      if (!(a instanceof Float32Array)) throw domTypeError('IIRFilterNode', 'getFrequencyResponse', notOfType(i, 'Float32Array'));
    }
    // Each array as long as the frequencies', no more, no less.
    const count = frequencyHz.length;
    for (const [name, a] of [['magResponse', magResponse], ['phaseResponse', phaseResponse]]) {
      if (a.length !== count) {
        throw new DOMException(failedTo('IIRFilterNode', 'getFrequencyResponse', 'The ' + name + ' length provided (' + a.length +
          ') is outside the range [' + count + ', ' + count + '].'), 'InvalidAccessError');
      }
    }
    const n = this[slot.node];
    const nyquist = n.context.sampleRate / 2;
    for (let i = 0; i < count; i++) {
      const f = frequencyHz[i] / nyquist;
      if (!(f >= 0 && f <= 1)) { magResponse[i] = NaN; phaseResponse[i] = NaN; continue; }
      // H(z) = B(z) / A(z) at z = e^(i pi f), each polynomial in z^-1 by
      // Horner's rule.
      const w = -Math.PI * f;
      const zr = Math.cos(w), zi = Math.sin(w);
      const num = polynomial(n.feedforward, zr, zi), den = polynomial(n.feedback, zr, zi);
      const d = den[0] * den[0] + den[1] * den[1];
      const hr = (num[0] * den[0] + num[1] * den[1]) / d, hi = (num[1] * den[0] - num[0] * den[1]) / d;
      magResponse[i] = Math.hypot(hr, hi);
      phaseResponse[i] = Math.atan2(hi, hr);
    }
  }
}

// sum c[k] z^k for z = zr + i zi (z standing for e^(-iw), i.e. z^-1).
function polynomial(c, zr, zi) {
  let r = c[c.length - 1], im = 0;
  for (let k = c.length - 2; k >= 0; k--) {
    const nr = r * zr - im * zi + c[k];
    im = r * zi + im * zr;
    r = nr;
  }
  return [r, im];
}

export { IIRFilterNode, MAX_IIR_COEFFICIENTS, checkCoefficients, coefficientList };
