// ---------------------------------------------------------------------------
// PannerNode: equal-power panning around the context's listener, with
// distance and cone gains (HRTF is asked for but pans as equal-power).

import { audioKey } from './buffer.js';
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
      Object.defineProperty(this, names[i], { value: this._makeParam(i, defaults[i], -FLOAT_MAX, FLOAT_MAX), enumerable: true });
    }
    const p = this._node;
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
  get panningModel() { return this._node.panningModel; }
  set panningModel(value) {
    value = String(value);
    if (value === 'equalpower' || value === 'HRTF') this._node.panningModel = value;
  }
  get distanceModel() { return this._node.distanceModel; }
  set distanceModel(value) {
    const index = DISTANCE_MODELS.indexOf(String(value));
    if (index < 0) return;
    this._node.distanceModel = DISTANCE_MODELS[index];
    this._property('distanceModel', index);
  }
  _range(name, value, check, message) {
    value = finiteArgument('PannerNode', null, value);
    if (!check(value)) throw new RangeError(failedToSet(name, 'PannerNode', message.replace('%', String(value))));
    this._node[name] = value;
    this._property(name, value);
  }
  get refDistance() { return this._node.refDistance; }
  set refDistance(v) { this._range('refDistance', v, function (x) { return x >= 0; }, 'The refDistance provided (%) is less than the minimum bound (0).'); }
  get maxDistance() { return this._node.maxDistance; }
  set maxDistance(v) { this._range('maxDistance', v, function (x) { return x > 0; }, 'The maxDistance provided (%) is less than or equal to the minimum bound (0).'); }
  get rolloffFactor() { return this._node.rolloffFactor; }
  set rolloffFactor(v) { this._range('rolloffFactor', v, function (x) { return x >= 0; }, 'The rolloffFactor provided (%) is less than the minimum bound (0).'); }
  get coneInnerAngle() { return this._node.coneInnerAngle; }
  set coneInnerAngle(v) { this._range('coneInnerAngle', v, function () { return true; }, ''); }
  get coneOuterAngle() { return this._node.coneOuterAngle; }
  set coneOuterAngle(v) { this._range('coneOuterAngle', v, function () { return true; }, ''); }
  get coneOuterGain() { return this._node.coneOuterGain; }
  set coneOuterGain(v) {
    this._range('coneOuterGain', v, function (x) { return x >= 0 && x <= 1; }, 'The coneOuterGain provided (%) is outside the range [0, 1].');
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
