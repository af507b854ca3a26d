// ---------------------------------------------------------------------------
// Sound over _audio.handle(channel, name, loop, command), one channel per
// element. Commands: 0 play, 1 stop, 2 pause, 3 resume, 4 preload, 5 volume
// (the name then carries the volume from 0 to 1). The host reports nothing
// back, so duration is unknown and "ended" never fires.
import { rawAudio } from '../core/raw.js';
import { performanceNow } from '../core/clock.js';
import { resolveURL, assetNameOf } from '../web/assets.js';
import { domTypeError } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { Event } from './events.js';
import { HTMLElement } from './nodes.js';
import { queueTask } from '../web/timers.js';

const AUDIO_PLAY = 0, AUDIO_STOP = 1, AUDIO_PAUSE = 2, AUDIO_RESUME = 3, AUDIO_PRELOAD = 4, AUDIO_VOLUME = 5;
let audioChannelCounter = 0;

function audioCommand(channel, name, loop, command) {
  if (typeof rawAudio.handle === 'function') rawAudio.handle(channel, name, loop ? true : false, command);
}

class HTMLMediaElement extends HTMLElement {
  constructor(tagName, src) {
    super(tagName);
    Object.defineProperty(this, '_media', {
      value: { channel: ++audioChannelCounter, paused: true, started: false, restart: false, volume: 1, muted: false, startedAt: 0, offset: 0, asset: null },
    });
    this.loop = false;
    this.autoplay = false;
    this.preload = 'auto';
    this.playbackRate = 1;
    this.defaultPlaybackRate = 1;
    this.crossOrigin = null;
    this.controls = false;
    if (src !== undefined) this.src = src;
  }
  get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
  set src(value) { this.setAttribute('src', value); }
  get currentSrc() { return this.src; }
  _attributeChanged(name, value) {
    if (name !== 'src') return;
    const media = this._media;
    if (media.started) audioCommand(media.channel, '', false, AUDIO_STOP);
    media.paused = true;
    media.started = false;
    media.offset = 0;
    media.asset = value === null ? null : assetNameOf(value);
    if (media.asset !== null && this.preload !== 'none') audioCommand(media.channel, media.asset, false, AUDIO_PRELOAD);
    const element = this;
    if (media.asset !== null) {
      queueTask(function () {
        element.dispatchEvent(new Event('loadedmetadata'));
        element.dispatchEvent(new Event('loadeddata'));
        element.dispatchEvent(new Event('canplay'));
        element.dispatchEvent(new Event('canplaythrough'));
        if (element.autoplay) element.play();
      });
    }
  }
  get paused() { return this._media.paused; }
  get ended() { return false; }
  get duration() { return NaN; }
  get readyState() { return this._media.asset !== null ? 4 : 0; }
  get networkState() { return this._media.asset !== null ? 1 : 0; }
  get seeking() { return false; }
  get currentTime() {
    const media = this._media;
    return media.paused ? media.offset : media.offset + (performanceNow() - media.startedAt) / 1000;
  }
  set currentTime(value) {
    // Only a return to the start can be honoured: the next play starts over.
    const media = this._media;
    media.offset = 0;
    media.restart = true;
    if (Number(value) !== 0) warnOnce('audio: seeking is not supported; currentTime = ' + value + ' plays from the start');
    if (!media.paused) this._send(AUDIO_PLAY);
  }
  get volume() { return this._media.volume; }
  set volume(value) {
    value = Number(value);
    if (!(value >= 0 && value <= 1)) throw new RangeError("Failed to set the 'volume' property on 'HTMLMediaElement': The volume provided (" + value + ') is outside the range [0, 1].');
    this._media.volume = value;
    this._sendVolume();
  }
  get muted() { return this._media.muted; }
  set muted(value) { this._media.muted = !!value; this._sendVolume(); }
  _sendVolume() {
    const media = this._media;
    audioCommand(media.channel, String(media.muted ? 0 : media.volume), false, AUDIO_VOLUME);
  }
  _send(command) {
    const media = this._media;
    if (command === AUDIO_PLAY) { media.startedAt = performanceNow(); media.offset = 0; media.restart = false; media.started = true; }
    audioCommand(media.channel, media.asset || '', this.loop, command);
  }
  play() {
    const media = this._media;
    const element = this;
    if (media.asset === null) {
      return Promise.reject(new Error('NotSupportedError: The element has no supported sources.'));
    }
    if (media.paused) {
      this._send(media.started && !media.restart ? AUDIO_RESUME : AUDIO_PLAY);
      if (media.started) media.startedAt = performanceNow();
      media.paused = false;
      queueTask(function () { element.dispatchEvent(new Event('play')); element.dispatchEvent(new Event('playing')); });
    } else if (!this.loop || media.restart) {
      // Playing already, or ended unseen: a one-shot sound starts over.
      this._send(AUDIO_PLAY);
    }
    return Promise.resolve();
  }
  pause() {
    const media = this._media;
    if (media.paused) return;
    media.offset = this.currentTime;
    media.paused = true;
    audioCommand(media.channel, media.asset || '', this.loop, AUDIO_PAUSE);
    const element = this;
    queueTask(function () { element.dispatchEvent(new Event('pause')); });
  }
  load() {
    const media = this._media;
    if (media.asset !== null) audioCommand(media.channel, media.asset, false, AUDIO_PRELOAD);
  }
  canPlayType(type) { return /^audio\/(wav|wave|x-wav)\b/i.test(String(type)) ? 'maybe' : ''; }
  cloneNode() {
    const copy = new this.constructor();
    if (this.getAttribute('src') !== null) copy.src = this.getAttribute('src');
    copy.loop = this.loop;
    copy._media.volume = this._media.volume;
    if (copy._media.volume !== 1) copy._sendVolume();
    return copy;
  }
}

class HTMLAudioElement extends HTMLMediaElement {
  constructor(src) { super('audio', src); }
}

// There is no video: every type answers '' and nothing plays.
class HTMLVideoElement extends HTMLMediaElement {
  constructor() {
    super('video');
    this.videoWidth = 0;
    this.videoHeight = 0;
    this.playsInline = false;
  }
  canPlayType() { return ''; }
  play() { return Promise.reject(new Error('NotSupportedError: video is not supported')); }
}

function Audio(src) {
  if (!new.target) throw domTypeError('Audio', null, "Please use the 'new' operator.");
  return new HTMLAudioElement(src);
}
Audio.prototype = HTMLAudioElement.prototype;

export { HTMLMediaElement, HTMLAudioElement, HTMLVideoElement, Audio };
