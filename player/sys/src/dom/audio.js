// ---------------------------------------------------------------------------
// Media elements. With the library's sound (its _audio extensions), an
// element's file is decoded and played through the page's Web Audio engine
// (audio/media.js): duration, currentTime and seeking, ended, loop, volume,
// muted, playbackRate and an error event for a file that cannot be read.
// Without them, sound goes over _audio.handle(channel, name, loop, command),
// one channel per element: 0 play, 1 stop, 2 pause, 3 resume, 4 preload, 5
// volume (the name then carries the volume from 0 to 1); that host reports
// nothing back, so duration is unknown there and "ended" never fires.
import { rawAudio } from '../core/raw.js';
import { performanceNow } from '../core/clock.js';
import { resolveURL, assetNameOf } from '../web/assets.js';
import { domTypeError } from '../core/errors.js';
import { warnOnce } from '../core/console.js';
import { deferred } from '../core/deferred.js';
import { Event } from './events.js';
import { HTMLElement } from './nodes.js';
import { DOMException } from './exception.js';
import { queueTask, setTimeout, clearTimeout } from '../web/timers.js';
import { sourceCandidates } from './media-sources.js';

const AUDIO_PLAY = 0, AUDIO_STOP = 1, AUDIO_PAUSE = 2, AUDIO_RESUME = 3, AUDIO_PRELOAD = 4, AUDIO_VOLUME = 5;
let audioChannelCounter = 0;

function audioCommand(channel, name, loop, command) {
  if (typeof rawAudio.handle === 'function') rawAudio.handle(channel, name, loop ? true : false, command);
}

// The page's sound engine, when the library has one.
function soundEngine() { return typeof rawAudio.createContext === 'function' ? deferred('audio') : null; }

class MediaError {
  constructor(code, message) {
    Object.defineProperty(this, '_error', { value: { code: code, message: message } });
  }
  get code() { return this._error.code; }
  get message() { return this._error.message; }
}
MediaError.MEDIA_ERR_ABORTED = 1;
MediaError.MEDIA_ERR_NETWORK = 2;
MediaError.MEDIA_ERR_DECODE = 3;
MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED = 4;

function fire(element, type) { element.dispatchEvent(new Event(type)); }
// Events queued for an element are dropped when it starts loading another
// file (Chromium's load clears the element's queued events).
function fireLater(element, types) {
  const media = element._media;
  const load = media ? media.load : 0;
  queueTask(function () {
    if (media && media.load !== load) return;
    for (const type of types) fire(element, type);
  });
}

// Chromium's media elements: the network states, and how often a playing
// element says where it is.
const NETWORK_EMPTY = 0, NETWORK_IDLE = 1, NETWORK_LOADING = 2, NETWORK_NO_SOURCE = 3;
const TIME_UPDATE_MS = 250;

class HTMLMediaElement extends HTMLElement {
  constructor(tagName, src) {
    super(tagName);
    Object.defineProperty(this, '_media', {
      value: { channel: ++audioChannelCounter, paused: true, started: false, restart: false, volume: 1, muted: false, startedAt: 0, offset: 0,
        asset: null, loop: false, rate: 1, readyState: 0, error: null, ended: false, load: 0, waiting: [], playback: null,
        candidates: [], fromSources: false, source: null, selecting: false, noSource: false,
        network: NETWORK_EMPTY, seeking: false, seek: 0, clock: null, defaultRate: 1, deferred: null, startAfterSeek: false,
        engine: soundEngine() !== null },
    });
    this.preload = 'auto';
    // There are no media streams: srcObject stays null.
    this.srcObject = null;
    this.crossOrigin = null;
    this.controls = false;
    if (src !== undefined) this.src = src;
  }
  get src() { const src = this.getAttribute('src'); return src ? resolveURL(src) || src : ''; }
  set src(value) { this.setAttribute('src', value); }
  get currentSrc() {
    const media = this._media;
    if (media.engine && media.asset !== null) return resolveURL(media.asset) || media.asset;
    return this.src;
  }
  // Reflects the loop attribute, as in Chromium.
  get loop() { return this._media.loop; }
  set loop(value) {
    if (value) this.setAttribute('loop', '');
    else this.removeAttribute('loop');
  }
  _setLoop(loop) {
    const media = this._media;
    if (media.loop === loop) return;
    media.loop = loop;
    if (!media.engine) return;
    if (!media.paused && media.readyState > 0) media.offset = soundEngine().mediaPosition(this);
    soundEngine().setMediaLoop(this, loop);
    if (!media.paused && media.readyState > 0) this._playingClock();
  }
  get autoplay() { return this.hasAttribute('autoplay'); }
  set autoplay(value) {
    if (value) this.setAttribute('autoplay', '');
    else this.removeAttribute('autoplay');
  }
  get defaultPlaybackRate() { return this._media.defaultRate; }
  set defaultPlaybackRate(value) {
    value = Number(value);
    if (!Number.isFinite(value)) throw new TypeError("Failed to set the 'defaultPlaybackRate' property on 'HTMLMediaElement': The provided double value is non-finite.");
    if (this._media.defaultRate === value) return;
    this._media.defaultRate = value;
    fireLater(this, ['ratechange']);
  }
  get playbackRate() { return this._media.rate; }
  set playbackRate(value) {
    value = Number(value);
    if (!Number.isFinite(value)) throw new TypeError("Failed to set the 'playbackRate' property on 'HTMLMediaElement': The provided double value is non-finite.");
    const media = this._media;
    if (media.rate === value) return;
    if (media.engine && !media.paused) {
      const engine = soundEngine();
      media.offset = engine.mediaPosition(this);
      engine.stopSource(this);
      media.rate = value;
      this._startPlaying();
    } else {
      media.rate = value;
    }
    fireLater(this, ['ratechange']);
  }
  get error() { return this._media.error; }
  _attributeChanged(name, value) {
    // The markup's boolean attributes set what their properties give.
    if (name === 'loop') { this._setLoop(value !== null); return; }
    if (name !== 'src') return;
    if (this._media.engine) {
      this._media.candidates = [];
      this._media.fromSources = false;
      this._loadFromEngine(value);
      return;
    }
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
  // A <source> child given to an element without a src starts the choice
  // of its file, once the children inserted with it are there too.
  _childInserted(child) {
    const media = this._media;
    if (!media.engine || child.localName !== 'source' || media.selecting || this.getAttribute('src') !== null || media.asset !== null) return;
    media.selecting = true;
    const element = this;
    queueTask(function () {
      media.selecting = false;
      if (element.getAttribute('src') === null && media.asset === null) element._selectSource();
    });
  }
  // The first of the <source> children's files that reads; the next is
  // tried when one cannot be read. False when there is no <source>.
  _selectSource() {
    const candidates = sourceCandidates(this);
    if (!candidates.length) return false;
    this._media.candidates = candidates;
    this._media.fromSources = true;
    this._nextSource();
    return true;
  }
  // The next candidate loaded; each skipped on the way has its error. With
  // none left the element has no source, and no error: a play() waiting
  // stays waiting and currentSrc names the last file tried, as in Chromium.
  _nextSource() {
    const media = this._media;
    const waiting = media.waiting;
    const paused = media.paused;
    while (media.candidates.length) {
      const candidate = media.candidates.shift();
      if (candidate.src === null) { fireLater(candidate.element, ['error']); continue; }
      media.waiting = [];
      media.source = candidate.element;
      this._loadFromEngine(candidate.src);
      media.waiting = waiting;
      media.paused = paused;
      return;
    }
    media.noSource = true;
  }
  // The file of `value` read and decoded; the element's events follow.
  _loadFromEngine(value) {
    const media = this._media;
    const element = this;
    const engine = soundEngine();
    const load = ++media.load;
    engine.stopSource(this);
    media.paused = true;
    media.offset = 0;
    media.ended = false;
    media.readyState = 0;
    media.error = null;
    media.noSource = false;
    media.seeking = false;
    this._stopClock();
    media.asset = value === null ? null : value;
    media.network = value === null ? NETWORK_EMPTY : NETWORK_NO_SOURCE;
    this._settleWaiting(new DOMException('The play() request was interrupted by a new load request.', 'AbortError'));
    if (value === null) return;
    // The file is chosen once the script that set it is done, after the
    // tasks it queued (a play() right after new Audio(src) says 'play'
    // before 'loadstart', as in Chromium).
    queueTask(function () { queueTask(start); });
    function start() {
      if (media.load !== load) return;
      media.network = NETWORK_LOADING;
      fire(element, 'loadstart');
      // preload="none": nothing more is read until play() or load() asks.
      if (element.preload === 'none' && !element.autoplay && media.paused) {
        media.network = NETWORK_IDLE;
        media.deferred = read;
        return;
      }
      read();
    }
    function read() {
      if (media.load !== load) return;
      media.network = NETWORK_LOADING;
      const web = deferred('web');
      const resource = web.resourceOf(resolveURL(value) || value);
      const bytes = resource === null ? null : resource.kind === 'bytes' ? resource.bytes : web.loadBinaryAsset(resource.asset);
      engine.loadMedia(element, bytes, function (problem) {
        if (media.load !== load) return;
        queueTask(function () {
          if (media.load !== load) return;
          // A <source> that cannot be read has the error; the next is tried,
          // and when none is left the element has no source (and no error).
          if (problem !== null && media.fromSources) {
            warnOnce('audio: ' + value + ' cannot be played: ' + problem);
            fire(media.source, 'error');
            element._nextSource();
            return;
          }
          if (problem !== null) {
            media.network = NETWORK_NO_SOURCE;
            // Chromium's messages: a file it could not fetch, and one its
            // demuxer could not open.
            media.error = new MediaError(MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED, bytes && bytes.length ?
              'PipelineStatus::DEMUXER_ERROR_COULD_NOT_OPEN: FFmpegDemuxer: open context failed' : 'MEDIA_ELEMENT_ERROR: Format error');
            warnOnce('audio: ' + value + ' cannot be played: ' + problem);
            element._settleWaiting(new DOMException('Failed to load because no supported source was found.', 'NotSupportedError'));
            fire(element, 'error');
            return;
          }
          media.readyState = 4;
          media.network = NETWORK_IDLE;
          for (const type of ['durationchange', 'loadedmetadata', 'loadeddata', 'canplay']) fire(element, type);
          // A play() that waited, or autoplay, starts here: 'play' (for
          // autoplay) and 'playing' come before 'canplaythrough', which
          // follows in a task of its own, as in Chromium.
          if (!media.paused || element.autoplay) {
            if (media.paused) {
              media.paused = false;
              fire(element, 'play');
            }
            element._startPlaying();
            fire(element, 'playing');
            element._settleWaiting(null);
          }
          queueTask(function () { if (media.load === load) fire(element, 'canplaythrough'); });
        });
      });
    }
  }
  // Settles the promises of play() calls still waiting: with an error, or
  // (null) fulfilled.
  _settleWaiting(error) {
    const waiting = this._media.waiting;
    this._media.waiting = [];
    for (const w of waiting) {
      if (error) w.reject(error);
      else w.resolve();
    }
  }
  _mediaEnded() {
    const media = this._media;
    media.paused = true;
    media.ended = true;
    this._stopClock();
    fireLater(this, ['timeupdate', 'pause', 'ended']);
  }
  // While playing: a timeupdate every 250 ms, and at each turn of a loop
  // what Chromium says there (it loops by seeking to the start).
  _playingClock() {
    const media = this._media;
    const element = this;
    this._stopClock();
    const engine = soundEngine();
    const duration = engine.mediaDuration(this);
    let left = duration - engine.mediaPosition(this);
    if (left < 0.005) left += duration;  // at a turn: the next one
    const untilTurn = media.loop && media.rate > 0 && duration > 0 ? left / media.rate * 1000 : Infinity;
    const next = Math.min(TIME_UPDATE_MS, untilTurn);
    media.clock = setTimeout(function () {
      media.clock = null;
      if (media.paused) return;
      if (next === untilTurn) {
        fire(element, 'seeking');
        queueTask(function () {
          for (const type of ['timeupdate', 'seeked', 'canplay', 'playing']) fire(element, type);
          queueTask(function () { fire(element, 'canplaythrough'); });
        });
      } else {
        fire(element, 'timeupdate');
      }
      element._playingClock();
    }, Math.max(1, next));
  }
  _stopClock() {
    if (this._media.clock !== null) clearTimeout(this._media.clock);
    this._media.clock = null;
  }
  // A seek: seeking until the task after next, as in Chromium; then where
  // the element is, and (a task later) that it can play again.
  _seekEvents() {
    const media = this._media;
    const element = this;
    const seek = ++media.seek;
    media.seeking = true;
    media.readyState = 1;
    queueTask(function () {
      if (media.seek !== seek) return;
      fire(element, 'seeking');
      queueTask(function () {
        if (media.seek !== seek) return;
        media.seeking = false;
        media.readyState = 4;
        const engine = soundEngine();
        if (media.paused && !media.loop && media.offset >= engine.mediaDuration(element)) media.ended = true;
        // A play() that restarted an element at its end plays from here.
        if (media.startAfterSeek) {
          media.startAfterSeek = false;
          if (!media.paused) element._startPlaying();
        }
        fire(element, 'timeupdate');
        fire(element, 'seeked');
        // It can play again (said even when another seek has begun); a
        // playing element says so again, and a play() that restarted it is
        // fulfilled.
        queueTask(function () {
          fire(element, 'canplay');
          if (!media.paused && !media.seeking) {
            fire(element, 'playing');
            element._settleWaiting(null);
          }
        });
        queueTask(function () { fire(element, 'canplaythrough'); });
      });
    });
  }
  get paused() { return this._media.paused; }
  get ended() { return this._media.engine ? this._media.ended : false; }
  get duration() { return this._media.engine && this._media.readyState > 0 ? soundEngine().mediaDuration(this) : NaN; }
  get readyState() {
    if (this._media.engine) return this._media.readyState;
    return this._media.asset !== null ? 4 : 0;
  }
  get networkState() {
    const media = this._media;
    if (media.engine) return media.error || media.noSource ? NETWORK_NO_SOURCE : media.network;
    return media.asset !== null ? 1 : 0;
  }
  get seeking() { return this._media.seeking; }
  get currentTime() {
    const media = this._media;
    if (media.engine) return media.readyState > 0 && !media.seeking ? soundEngine().mediaPosition(this) : media.offset;
    return media.paused ? media.offset : media.offset + (performanceNow() - media.startedAt) / 1000;
  }
  set currentTime(value) {
    const media = this._media;
    if (media.engine) {
      value = Number(value);
      if (!Number.isFinite(value)) throw new TypeError("Failed to set the 'currentTime' property on 'HTMLMediaElement': The provided double value is non-finite.");
      const engine = soundEngine();
      const loaded = media.readyState > 0 || media.seeking;
      const duration = loaded ? engine.mediaDuration(this) : Infinity;
      const playing = !media.paused && loaded;
      engine.stopSource(this);
      media.offset = Math.max(0, Math.min(value, duration));
      media.ended = false;
      if (playing) {
        engine.startSource(this, this._mediaEnded.bind(this));
        this._playingClock();
      }
      if (loaded) this._seekEvents();
      return;
    }
    // Only a return to the start can be honoured: the next play starts over.
    media.offset = 0;
    media.restart = true;
    if (Number(value) !== 0) warnOnce('audio: seeking is not supported; currentTime = ' + value + ' plays from the start');
    if (!media.paused) this._send(AUDIO_PLAY);
  }
  get volume() { return this._media.volume; }
  set volume(value) {
    value = Number(value);
    if (!(value >= 0 && value <= 1)) throw new DOMException("Failed to set the 'volume' property on 'HTMLMediaElement': The volume provided (" + value + ') is outside the range [0, 1].', 'IndexSizeError');
    if (this._media.volume === value) return;
    this._media.volume = value;
    this._sendVolume();
  }
  get muted() { return this._media.muted; }
  set muted(value) {
    if (this._media.muted === !!value) return;
    this._media.muted = !!value;
    this._sendVolume();
  }
  _sendVolume() {
    const media = this._media;
    if (media.engine) {
      soundEngine().applyVolume(this);
      fireLater(this, ['volumechange']);
      return;
    }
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
    if (media.engine) return this._playFromEngine();
    if (media.asset === null) {
      return Promise.reject(new DOMException('The element has no supported sources.', 'NotSupportedError'));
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
  _playFromEngine() {
    const media = this._media;
    const element = this;
    const waiting = function () {
      return new Promise(function (resolve, reject) { media.waiting.push({ resolve: resolve, reject: reject }); });
    };
    if (media.asset === null && !media.noSource && this.getAttribute('src') === null) this._selectSource();
    // Without a source play() waits for one, as in Chromium; after a load
    // failed it is refused.
    if (media.noSource || (media.asset === null && !media.error)) return waiting();
    if (media.error) return Promise.reject(new DOMException('The element has no supported sources.', 'NotSupportedError'));
    const engine = soundEngine();
    if (!media.paused) return Promise.resolve();
    const loaded = media.readyState > 0 || media.seeking;
    // Played to its end, it starts over by seeking to the start.
    const restart = loaded && (media.ended || media.offset >= engine.mediaDuration(this));
    if (restart) {
      media.offset = 0;
      media.ended = false;
      this._seekEvents();
    }
    media.paused = false;
    media.ended = false;
    fireLater(this, ['play']);
    if (media.deferred) {
      queueTask(media.deferred);
      media.deferred = null;
    }
    if (restart) media.startAfterSeek = true;
    if (!loaded || restart || media.seeking) {
      if (loaded && !restart) this._startPlaying();
      return waiting();
    }
    this._startPlaying();
    // 'playing' and the promise's fulfilment come together, a task after
    // 'play', even when a pause() came between (Chromium had taken the
    // promise out of those a pause rejects).
    return new Promise(function (resolve) {
      queueTask(function () {
        fire(element, 'playing');
        resolve();
      });
    });
  }
  _startPlaying() {
    soundEngine().startSource(this, this._mediaEnded.bind(this));
    this._playingClock();
  }
  pause() {
    const media = this._media;
    if (media.paused) return;
    const element = this;
    if (media.engine) {
      const engine = soundEngine();
      if (media.readyState > 0 && !media.seeking) media.offset = engine.mediaPosition(this);
      engine.stopSource(this);
      this._stopClock();
      media.paused = true;
      this._settleWaiting(new DOMException('The play() request was interrupted by a call to pause().', 'AbortError'));
      fireLater(this, ['timeupdate', 'pause']);
      return;
    }
    media.offset = this.currentTime;
    media.paused = true;
    audioCommand(media.channel, media.asset || '', this.loop, AUDIO_PAUSE);
    queueTask(function () { element.dispatchEvent(new Event('pause')); });
  }
  load() {
    const media = this._media;
    if (media.engine && media.deferred) {
      queueTask(media.deferred);
      media.deferred = null;
      return;
    }
    if (media.engine) {
      if (this.getAttribute('src') === null && this._selectSource()) return;
      this._loadFromEngine(this.getAttribute('src'));
      return;
    }
    if (media.asset !== null) audioCommand(media.channel, media.asset, false, AUDIO_PRELOAD);
  }
  // From what the library's decoders read.
  canPlayType(type) {
    if (typeof rawAudio.canPlayType === 'function') return String(rawAudio.canPlayType(String(type)));
    return /^audio\/(wav|wave|x-wav)\b/i.test(String(type)) ? 'maybe' : '';
  }
}
for (const type of ['loadstart', 'durationchange', 'loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough', 'play', 'playing', 'pause',
  'ended', 'timeupdate', 'seeking', 'seeked', 'volumechange', 'ratechange']) {
  if (!('on' + type in HTMLMediaElement.prototype)) HTMLMediaElement.prototype['on' + type] = null;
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

export { HTMLMediaElement, HTMLAudioElement, HTMLVideoElement, Audio, MediaError };
