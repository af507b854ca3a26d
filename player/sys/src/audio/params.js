// ---------------------------------------------------------------------------
// AudioParam: its automation goes to the library's graph (rawAudio.param),
// which renders it sample by sample; a copy of the timeline here answers
// `value` at the context's current time.

import { domTypeError, failedTo } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { DOMException } from '../dom/exception.js';
import { audioKey, ownValue, slot } from './buffer.js';

const PARAM_VALUE = 0, PARAM_SET_AT = 1, PARAM_LINEAR = 2, PARAM_EXPONENTIAL = 3, PARAM_TARGET = 4, PARAM_CANCEL = 5,
  PARAM_HOLD = 6;
const FLOAT_MAX = 3.4028234663852886e38;
const FLOAT_MIN_POSITIVE = 1.401298464324817e-45;

function finiteArgument(owner, method, value) {
  const number = Number(value);
  if (!Number.isFinite(number)) throw domTypeError(owner, method, 'The provided double value is non-finite.');
  return number;
}

function nonNegativeTime(method, time, what) {
  time = finiteArgument('AudioParam', method, time);
  if (time < 0) throw new RangeError(failedTo('AudioParam', method, (what || 'Time') + ' must be a finite non-negative number: ' + time));
  return time;
}

// The value the timeline gives at time t (the library renders the same).
function timelineValue(events, intrinsic, t) {
  let state = { kind: 'hold', value: intrinsic };
  let previousTime = 0;
  const stateAt = function (s, at) {
    if (s.kind === 'target') return s.tau > 0 ? s.target + (s.value - s.target) * Math.exp(-(at - s.start) / s.tau) : s.target;
    if (s.kind === 'curve') {
      const c = s.curve, n = c.length;
      if (at >= s.start + s.duration || n === 1) return c[n - 1];
      const position = Math.max(0, (at - s.start) / s.duration * (n - 1));
      const k = Math.floor(position);
      return k >= n - 1 ? c[n - 1] : c[k] + (c[k + 1] - c[k]) * (position - k);
    }
    return s.value;
  };
  for (const e of events) {
    if (e.type === PARAM_LINEAR || e.type === PARAM_EXPONENTIAL) {
      const v0 = stateAt(state, previousTime);
      if (t < e.time) {
        const span = e.time - previousTime;
        if (span <= 0) return e.value;
        const fraction = (t - previousTime) / span;
        if (e.type === PARAM_LINEAR) return v0 + (e.value - v0) * fraction;
        if (v0 * e.value <= 0) return v0;
        return v0 * Math.pow(e.value / v0, fraction);
      }
      state = { kind: 'hold', value: e.value };
      previousTime = e.time;
      continue;
    }
    if (t < e.time) return stateAt(state, t);
    if (e.type === PARAM_SET_AT) state = { kind: 'hold', value: e.value };
    else if (e.type === PARAM_TARGET) state = { kind: 'target', value: stateAt(state, e.time), start: e.time, target: e.value, tau: e.timeConstant };
    else state = { kind: 'curve', start: e.time, duration: e.duration, curve: e.curve, value: e.curve[e.curve.length - 1] };
    previousTime = e.type === 'curve' ? e.time + e.duration : e.time;
    if (e.curve) previousTime = e.time + e.duration;
  }
  return stateAt(state, t);
}

class AudioParam {
  constructor(key, node, index, defaultValue, minValue, maxValue, automationRate, fixedRate) {
    if (key !== audioKey) throw new TypeError('Illegal constructor');
    Object.defineProperty(this, slot.param, {
      value: { node: node, index: index, defaultValue: defaultValue, minValue: minValue, maxValue: maxValue,
        rate: automationRate, fixedRate: !!fixedRate, intrinsic: defaultValue, events: [] },
    });
  }
  get defaultValue() { return this[slot.param].defaultValue; }
  get minValue() { return this[slot.param].minValue; }
  get maxValue() { return this[slot.param].maxValue; }
  get automationRate() { return this[slot.param].rate; }
  set automationRate(value) {
    value = String(value);
    if (value !== 'a-rate' && value !== 'k-rate') return;
    if (this[slot.param].fixedRate && value !== this[slot.param].rate) {
      throw new DOMException("Failed to set the 'automationRate' property on 'AudioParam': automationRate cannot be changed from " +
        this[slot.param].rate + ' to ' + value, 'InvalidStateError');
    }
    this[slot.param].rate = value;
  }
  get value() {
    const p = this[slot.param];
    const v = p.events.length ? timelineValue(p.events, p.intrinsic, p.node.context.currentTime) : p.intrinsic;
    return Math.fround(Math.min(p.maxValue, Math.max(p.minValue, v)));
  }
  set value(v) {
    const p = this[slot.param];
    v = finiteArgument('AudioParam', null, v);
    if (p.events.length) this[slot.record](PARAM_SET_AT, p.node.context.currentTime, v);
    else p.intrinsic = Math.fround(v);
    this[slot.send](PARAM_VALUE, 0, v, 0);
  }
  [slot.send](type, time, value, extra) {
    const node = this[slot.param].node;
    if (node[slot.node].id) rawAudio.param(node.context[slot.graph], node[slot.node].id, this[slot.param].index, type, time, value, extra);
  }
  [slot.record](type, time, value, extra) {
    const events = this[slot.param].events;
    const e = { type: type, time: time, value: value, timeConstant: extra || 0, curve: null, duration: 0 };
    let at = events.length;
    while (at > 0 && events[at - 1].time > time) at--;
    events.splice(at, 0, e);
    return e;
  }
  setValueAtTime(value, startTime) {
    value = finiteArgument('AudioParam', 'setValueAtTime', value);
    startTime = nonNegativeTime('setValueAtTime', startTime);
    this[slot.record](PARAM_SET_AT, startTime, value);
    this[slot.send](PARAM_SET_AT, startTime, value, 0);
    return this;
  }
  linearRampToValueAtTime(value, endTime) {
    value = finiteArgument('AudioParam', 'linearRampToValueAtTime', value);
    endTime = nonNegativeTime('linearRampToValueAtTime', endTime);
    this[slot.ramp](PARAM_LINEAR, value, endTime);
    return this;
  }
  exponentialRampToValueAtTime(value, endTime) {
    value = finiteArgument('AudioParam', 'exponentialRampToValueAtTime', value);
    endTime = nonNegativeTime('exponentialRampToValueAtTime', endTime);
    if (Math.abs(value) < FLOAT_MIN_POSITIVE) {
      throw new RangeError(failedTo('AudioParam', 'exponentialRampToValueAtTime', 'The float target value provided (' + value +
        ') should not be in the range (' + -FLOAT_MIN_POSITIVE.toExponential(5) + ', ' + FLOAT_MIN_POSITIVE.toExponential(5) + ').'));
    }
    this[slot.ramp](PARAM_EXPONENTIAL, value, endTime);
    return this;
  }
  [slot.ramp](type, value, endTime) {
    const p = this[slot.param];
    if (!p.events.length) this[slot.record](PARAM_SET_AT, p.node.context.currentTime, p.intrinsic);
    this[slot.record](type, endTime, value);
    this[slot.send](type, endTime, value, 0);
  }
  setTargetAtTime(target, startTime, timeConstant) {
    target = finiteArgument('AudioParam', 'setTargetAtTime', target);
    startTime = nonNegativeTime('setTargetAtTime', startTime);
    timeConstant = finiteArgument('AudioParam', 'setTargetAtTime', timeConstant);
    if (timeConstant < 0) {
      throw new RangeError(failedTo('AudioParam', 'setTargetAtTime', 'Time constant must be a finite non-negative number: ' + timeConstant));
    }
    this[slot.record](PARAM_TARGET, startTime, target, timeConstant);
    this[slot.send](PARAM_TARGET, startTime, target, timeConstant);
    return this;
  }
  setValueCurveAtTime(values, startTime, duration) {
    if (values === null || typeof values !== 'object' || typeof values.length !== 'number') {
      throw domTypeError('AudioParam', 'setValueCurveAtTime', "The provided value cannot be converted to a sequence.");
    }
    const curve = new Float32Array(values.length);
    for (let i = 0; i < curve.length; i++) {
      const v = Number(values[i]);
      if (!Number.isFinite(v)) throw domTypeError('AudioParam', 'setValueCurveAtTime', 'The provided float value is non-finite.');
      curve[i] = v;
    }
    startTime = nonNegativeTime('setValueCurveAtTime', startTime);
    duration = finiteArgument('AudioParam', 'setValueCurveAtTime', duration);
    if (!(duration > 0)) {
      throw new RangeError(failedTo('AudioParam', 'setValueCurveAtTime', 'The duration provided (' + duration + ') is less than or equal to the minimum bound (0).'));
    }
    if (curve.length < 2) {
      throw new DOMException(failedTo('AudioParam', 'setValueCurveAtTime', 'The curve length provided (' + curve.length +
        ') is less than the minimum bound (2).'), 'InvalidStateError');
    }
    const e = this[slot.record]('curve', startTime, curve[curve.length - 1]);
    e.curve = curve;
    e.duration = duration;
    const node = this[slot.param].node;
    if (node[slot.node].id) rawAudio.paramCurve(node.context[slot.graph], node[slot.node].id, this[slot.param].index, curve, startTime, duration);
    return this;
  }
  cancelScheduledValues(cancelTime) {
    cancelTime = nonNegativeTime('cancelScheduledValues', cancelTime, 'Cancel time');
    const p = this[slot.param];
    p.events = p.events.filter(function (e) { return e.time < cancelTime; });
    this[slot.send](PARAM_CANCEL, cancelTime, 0, 0);
    return this;
  }
  cancelAndHoldAtTime(cancelTime) {
    cancelTime = nonNegativeTime('cancelAndHoldAtTime', cancelTime, 'Cancel time');
    const p = this[slot.param];
    const held = timelineValue(p.events, p.intrinsic, cancelTime);
    // A ramp under way then ends there, at the value it has reached.
    const next = p.events.find(function (e) { return e.time >= cancelTime; });
    const cut = next && (next.type === PARAM_LINEAR || next.type === PARAM_EXPONENTIAL) ? next.type : PARAM_SET_AT;
    p.events = p.events.filter(function (e) { return e.time < cancelTime; });
    this[slot.record](cut, cancelTime, held);
    this[slot.send](PARAM_HOLD, cancelTime, 0, 0);
    return this;
  }
}

// The listener of a context's spatial panning: position, forward and up.
class AudioListener {
  constructor(key, context) {
    if (key !== audioKey) throw new TypeError('Illegal constructor');
    // The graph's listener is its node 2.
    const owner = { context: context, [slot.node]: { id: context[slot.graph] ? 2 : 0 } };
    const defaults = { positionX: 0, positionY: 0, positionZ: 0, forwardX: 0, forwardY: 0, forwardZ: -1, upX: 0, upY: 1, upZ: 0 };
    let index = 0;
    for (const name of Object.keys(defaults)) {
      ownValue(this, name, new AudioParam(audioKey, owner, index++, defaults[name], -FLOAT_MAX, FLOAT_MAX, 'a-rate'));
    }
  }
  setPosition(x, y, z) {
    this.positionX.value = x;
    this.positionY.value = y;
    this.positionZ.value = z;
  }
  setOrientation(x, y, z, upX, upY, upZ) {
    this.forwardX.value = x;
    this.forwardY.value = y;
    this.forwardZ.value = z;
    this.upX.value = upX;
    this.upY.value = upY;
    this.upZ.value = upZ;
  }
}

export { AudioListener, AudioParam, FLOAT_MAX, finiteArgument };
