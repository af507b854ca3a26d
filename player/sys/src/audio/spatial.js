// ---------------------------------------------------------------------------
// PannerNode: equal-power panning around the context's listener, with
// distance and cone gains (HRTF is asked for but pans as equal-power).

import { audioKey, ownValue, slot } from './buffer.js';
import { AudioNode, audioNodeOptions, checkContext, failedToSet, paramOption } from './nodes.js';
import { FLOAT_MAX, finiteArgument } from './params.js';

const DISTANCE_MODELS = ['linear', 'inverse', 'exponential'];

class PannerNode extends AudioNode {
  constructor(context, options) {
    checkContext('PannerNode', context);
    super(audioKey, context, 'panner', 0, 1, 1, { count: 2, mode: 'clamped-max', maxCount: 2 });
    const names = ['positionX', 'positionY', 'positionZ', 'orientationX', 'orientationY', 'orientationZ'];
    const defaults = [0, 0, 0, 1, 0, 0];
    for (let i = 0; i < names.length; i++) {
      ownValue(this, names[i], this[slot.makeParam](i, defaults[i], -FLOAT_MAX, FLOAT_MAX));
    }
    const p = this[slot.node];
    p.panningModel = 'equalpower';
    p.distanceModel = 'inverse';
    p.refDistance = 1;
    p.maxDistance = 10000;
    p.rolloffFactor = 1;
    p.coneInnerAngle = 360;
    p.coneOuterAngle = 360;
    p.coneOuterGain = 0;
    audioNodeOptions(this, options);
    if (options) {
      for (const key of ['panningModel', 'distanceModel', 'refDistance', 'maxDistance', 'rolloffFactor', 'coneInnerAngle', 'coneOuterAngle',
        'coneOuterGain']) {
        if (options[key] !== undefined) this[key] = options[key];
      }
      for (const name of names) paramOption(this[name], options, name);
    }
  }
  get panningModel() { return this[slot.node].panningModel; }
  set panningModel(value) {
    value = String(value);
    if (value === 'equalpower' || value === 'HRTF') this[slot.node].panningModel = value;
  }
  get distanceModel() { return this[slot.node].distanceModel; }
  set distanceModel(value) {
    const index = DISTANCE_MODELS.indexOf(String(value));
    if (index < 0) return;
    this[slot.node].distanceModel = DISTANCE_MODELS[index];
    this[slot.property]('distanceModel', index);
  }
  [slot.range](name, value, check, message) {
    value = finiteArgument('PannerNode', null, value);
    if (!check(value)) throw new RangeError(failedToSet(name, 'PannerNode', message.replace('%', String(value))));
    this[slot.node][name] = value;
    this[slot.property](name, value);
  }
  get refDistance() { return this[slot.node].refDistance; }
  set refDistance(v) { this[slot.range]('refDistance', v, function (x) { return x >= 0; }, 'The refDistance provided (%) is less than the minimum bound (0).'); }
  get maxDistance() { return this[slot.node].maxDistance; }
  set maxDistance(v) { this[slot.range]('maxDistance', v, function (x) { return x > 0; }, 'The maxDistance provided (%) is less than or equal to the minimum bound (0).'); }
  get rolloffFactor() { return this[slot.node].rolloffFactor; }
  set rolloffFactor(v) { this[slot.range]('rolloffFactor', v, function (x) { return x >= 0; }, 'The rolloffFactor provided (%) is less than the minimum bound (0).'); }
  get coneInnerAngle() { return this[slot.node].coneInnerAngle; }
  set coneInnerAngle(v) { this[slot.range]('coneInnerAngle', v, function () { return true; }, ''); }
  get coneOuterAngle() { return this[slot.node].coneOuterAngle; }
  set coneOuterAngle(v) { this[slot.range]('coneOuterAngle', v, function () { return true; }, ''); }
  get coneOuterGain() { return this[slot.node].coneOuterGain; }
  set coneOuterGain(v) {
    this[slot.range]('coneOuterGain', v, function (x) { return x >= 0 && x <= 1; }, 'The coneOuterGain provided (%) is outside the range [0, 1].');
  }
  setPosition(x, y, z) {
    this.positionX.value = x;
    this.positionY.value = y;
    this.positionZ.value = z;
  }
  setOrientation(x, y, z) {
    this.orientationX.value = x;
    this.orientationY.value = y;
    this.orientationZ.value = z;
  }
}

export { PannerNode };
