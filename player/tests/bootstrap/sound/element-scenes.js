// Scenes for elements.js: each runs in the page (Chromium's and the
// player's) and writes lines with log(); PRELUDE's helpers are in scope.
// (Vorbis in WebM and FLAC in Ogg, which Chromium reads and the player's
// decoders do not, are left out of canPlayType's list: the player answers ""
// for them.)
'use strict';

// The files every scene may read: a tone of 440 Hz left and 660 Hz right.
const FILES = [
  { name: 'tone.wav', rate: 44100, seconds: 0.3, args: ['-c:a', 'pcm_s16le'] },
  { name: 'tone.ogg', rate: 44100, seconds: 0.3, args: ['-c:a', 'libvorbis', '-q:a', '4'] },
  { name: 'tone.mp3', rate: 44100, seconds: 0.3, args: ['-c:a', 'libmp3lame', '-b:a', '128k'] },
  { name: 'tone.m4a', rate: 44100, seconds: 0.3, args: ['-c:a', 'aac', '-b:a', '128k'] },
  { name: 'tone.opus', rate: 48000, seconds: 0.3, args: ['-c:a', 'libopus', '-b:a', '96k'] },
  { name: 'tone.flac', rate: 44100, seconds: 0.3, args: ['-c:a', 'flac'] },
  { name: 'tone.webm', rate: 48000, seconds: 0.3, args: ['-c:a', 'libopus', '-b:a', '96k'] },
  { name: 'long.wav', rate: 44100, seconds: 1.5, args: ['-c:a', 'pcm_s16le'] },
];

const PRELUDE = `
let lines = [];
function log(text) { lines.push(String(text)); }
const EVENTS = ['loadstart', 'durationchange', 'loadedmetadata', 'loadeddata', 'canplay', 'canplaythrough', 'play', 'playing',
  'timeupdate', 'pause', 'seeking', 'seeked', 'ended', 'error', 'volumechange', 'ratechange', 'emptied', 'abort'];
// Logs the element's events in order; a run of timeupdate events is one line
// (how many come depends on the clock).
function watch(a, tag) {
  let last = '';
  for (const type of EVENTS) {
    a.addEventListener(type, function () {
      const line = (tag || 'event') + ' ' + type;
      if (type === 'timeupdate' && last === line) return;
      last = line;
      log(line);
    });
  }
}
function round(v) { return typeof v === 'number' && isFinite(v) ? Math.round(v * 1000) / 1000 : String(v); }
// The element's state; while it plays, currentTime depends on the clock and
// is left out (playing true).
function state(a, tag, playing) {
  log((tag || 'state') + ' paused=' + a.paused + ' ended=' + a.ended + ' readyState=' + a.readyState + ' networkState=' + a.networkState +
    (playing ? '' : ' currentTime=' + round(a.currentTime)) + ' duration=' + round(a.duration) + ' seeking=' + a.seeking +
    ' error=' + (a.error ? a.error.code : null));
}
// Resolves at the count-th event of a type from now.
function untilCount(a, type, count, ms) {
  return new Promise(function (resolve) {
    let seen = 0;
    const timer = setTimeout(function () { log('no ' + count + ' ' + type + ' within ' + ms + ' ms'); done(); }, ms);
    function done() { clearTimeout(timer); a.removeEventListener(type, on); resolve(); }
    function on() { if (++seen === count) done(); }
    a.addEventListener(type, on);
  });
}
// Resolves at the element's next event of one of the types, or logs that it
// did not come within ms milliseconds.
function until(a, types, ms) {
  types = [].concat(types);
  return new Promise(function (resolve) {
    const timer = setTimeout(function () { log('no ' + types.join('/') + ' within ' + ms + ' ms'); done(); }, ms);
    function done() { clearTimeout(timer); for (const t of types) a.removeEventListener(t, on); resolve(); }
    function on() { done(); }
    for (const t of types) a.addEventListener(t, on);
  });
}
function wait(ms) { return new Promise(function (resolve) { setTimeout(resolve, ms); }); }
function outcome(promise) {
  return promise.then(function () { return 'resolved'; }, function (e) { return 'rejected ' + e.name + ': ' + e.message; });
}
`;

// Loading and playing to the end, one scene a codec.
const CODEC_SCENES = ['tone.wav', 'tone.ogg', 'tone.mp3', 'tone.m4a', 'tone.opus', 'tone.flac', 'tone.webm'].map(function (file) {
  return {
    name: 'play-' + file.replace('.', '-'),
    run: `async function () {
      const a = new Audio('${file}');
      state(a, 'new');
      watch(a);
      await until(a, ['canplaythrough', 'error'], 5000);
      state(a, 'loaded');
      const played = a.play();
      state(a, 'play()');
      log('play() ' + await outcome(played));
      await until(a, 'ended', 5000);
      state(a, 'ended');
      await wait(50);
    }`,
  };
});

const SCENES = CODEC_SCENES.concat([
  {
    name: 'seeking',
    run: `async function () {
      const a = new Audio('long.wav');
      watch(a);
      await until(a, 'canplaythrough', 5000);
      a.currentTime = 0.5;
      state(a, 'set 0.5');
      await until(a, 'seeked', 5000);
      state(a, 'seeked');
      await wait(50);
      const playing = until(a, 'playing', 5000);
      log('play() ' + await outcome(a.play()));
      await playing;
      a.currentTime = 1.2;
      log('set 1.2 while playing: seeking=' + a.seeking + ' currentTime=' + round(a.currentTime));
      const ended = until(a, 'ended', 5000);
      await until(a, 'seeked', 5000);
      await ended;
      state(a, 'ended');
      a.currentTime = 0.25;
      state(a, 'set 0.25 after the end');
      await until(a, 'seeked', 5000);
      state(a, 'seeked');
      a.currentTime = 99;
      await until(a, 'seeked', 5000);
      // (Whether Chromium's ended is true here depends on its pipeline's
      // timing: it is not compared.)
      log('set past the end: currentTime=' + round(a.currentTime) + ' duration=' + round(a.duration) + ' paused=' + a.paused +
        ' seeking=' + a.seeking + ' readyState=' + a.readyState);
      await wait(50);
    }`,
  },
  {
    name: 'volume-muted-rate',
    run: `async function () {
      const a = new Audio('tone.ogg');
      await until(a, 'canplaythrough', 5000);
      watch(a);
      a.volume = 0.5;
      a.volume = 0.5;
      a.muted = true;
      a.muted = true;
      a.playbackRate = 2;
      a.playbackRate = 2;
      a.defaultPlaybackRate = 0.5;
      await wait(50);
      log('volume=' + a.volume + ' muted=' + a.muted + ' playbackRate=' + a.playbackRate + ' defaultPlaybackRate=' + a.defaultPlaybackRate);
      try { a.volume = 2; } catch (e) { log('volume 2: ' + e.name + ': ' + e.message); }
      try { a.volume = -0.1; } catch (e) { log('volume -0.1: ' + e.name + ': ' + e.message); }
      try { a.playbackRate = NaN; } catch (e) { log('playbackRate NaN: ' + e.name + ': ' + e.message); }
      try { a.currentTime = Infinity; } catch (e) { log('currentTime Infinity: ' + e.name + ': ' + e.message); }
      log('volume=' + a.volume + ' playbackRate=' + a.playbackRate);
      a.muted = false;
      log('play() ' + await outcome(a.play()));
      await until(a, 'ended', 5000);
      state(a, 'ended at twice the rate');
    }`,
  },
  {
    name: 'loop',
    run: `async function () {
      const a = new Audio('tone.wav');
      a.loop = true;
      log('loop attribute ' + a.getAttribute('loop'));
      watch(a);
      await until(a, 'canplaythrough', 5000);
      const turns = untilCount(a, 'canplaythrough', 2, 5000);
      log('play() ' + await outcome(a.play()));
      // Two turns of the 0.3 s loop (the next is a good 0.2 s away).
      await turns;
      await wait(50);
      log('after two turns paused=' + a.paused + ' ended=' + a.ended + ' within the file: ' + (a.currentTime >= 0 && a.currentTime < a.duration));
      a.pause();
      log('paused ' + a.paused);
      await wait(50);
      a.loop = false;
      log('play() ' + await outcome(a.play()));
      await until(a, 'ended', 5000);
      state(a, 'ended');
    }`,
  },
  {
    name: 'pause-and-resume',
    run: `async function () {
      const a = new Audio('long.wav');
      watch(a);
      await until(a, 'canplaythrough', 5000);
      // (How the promise settles is logged once the events are in: the
      // player runs the tasks of a frame without a microtask checkpoint
      // between them, where Chromium has one after every task.)
      const first = outcome(a.play());
      a.pause();
      state(a, 'paused at once');
      await wait(50);
      log('play() then pause(): ' + await first);
      log('play() ' + await outcome(a.play()));
      await wait(300);
      a.pause();
      a.pause();
      log('paused ' + a.paused + ' between 0.1 and 0.5 s: ' + (a.currentTime > 0.1 && a.currentTime < 0.5));
      const at = a.currentTime;
      await wait(200);
      log('still at the same time: ' + (a.currentTime === at));
      log('play() ' + await outcome(a.play()));
      log('play() while playing ' + await outcome(a.play()));
      await until(a, 'ended', 5000);
      state(a, 'ended');
      const again = outcome(a.play());
      await wait(20);
      log('play() after the end ' + await again);
      log('playing again paused=' + a.paused + ' ended=' + a.ended);
      a.pause();
      await wait(50);
    }`,
  },
  {
    name: 'errors',
    run: `async function () {
      for (const file of ['missing.ogg', 'broken.ogg']) {
        const a = new Audio(file);
        watch(a, file);
        const played = a.play();
        await until(a, 'error', 5000);
        state(a, file);
        log(file + ' error ' + a.error.code + ' ' + (a.error instanceof MediaError) + ' ' + MediaError.MEDIA_ERR_SRC_NOT_SUPPORTED + ' ' + JSON.stringify(a.error.message));
        log(file + ' play() ' + await outcome(played));
        log(file + ' play() again ' + await outcome(a.play()));
      }
      const none = new Audio();
      state(none, 'no src');
      const r = await Promise.race([outcome(none.play()), wait(500).then(function () { return 'pending'; })]);
      log('no src play() ' + r);
    }`,
  },
  {
    name: 'can-play-type',
    run: `async function () {
      const a = document.createElement('audio');
      for (const t of ['audio/wav', 'audio/wave', 'audio/x-wav', 'audio/wav; codecs="1"', 'audio/ogg', 'audio/ogg; codecs="vorbis"',
        'audio/ogg; codecs="opus"', 'audio/mpeg', 'audio/mp3',
        'audio/mpeg; codecs="mp3"', 'audio/mp4', 'audio/mp4; codecs="mp4a.40.2"', 'audio/mp4; codecs="mp4a.40.5"', 'audio/x-m4a',
        'audio/aac', 'audio/flac', 'audio/x-flac', 'audio/webm', 'audio/webm; codecs="opus"', 'audio/midi', 'audio/x-ms-wma', 'video/mp4', 'AUDIO/OGG', 'text/plain', '']) {
        log(JSON.stringify(t) + ' ' + JSON.stringify(a.canPlayType(t)));
      }
    }`,
  },
  {
    name: 'preload-none-then-play',
    run: `async function () {
      const a = new Audio();
      a.preload = 'none';
      watch(a);
      a.src = 'tone.ogg';
      await wait(300);
      state(a, 'preload none');
      log('play() ' + await outcome(a.play()));
      await until(a, 'ended', 5000);
      state(a, 'ended');
    }`,
  },
  {
    name: 'autoplay-and-clone',
    run: `async function () {
      const a = document.createElement('audio');
      a.autoplay = true;
      a.loop = true;
      a.volume = 0.5;
      watch(a, 'original');
      a.src = 'tone.ogg';
      await until(a, 'playing', 5000);
      state(a, 'autoplaying', true);
      const b = a.cloneNode();
      log('clone: src ' + b.src.split('/').pop() + ' loop=' + b.loop + ' autoplay=' + b.autoplay + ' volume=' + b.volume + ' paused=' + b.paused);
      watch(b, 'clone');
      await until(b, 'playing', 5000);
      a.pause();
      b.pause();
      await wait(50);
      state(b, 'clone');
      log('srcObject ' + ('srcObject' in a) + ' ' + a.srcObject);
      const c = new Audio('tone.ogg');
      log('new Audio: ' + (c instanceof HTMLAudioElement) + ' ' + c.tagName + ' preload=' + c.preload + ' src ' + c.src.split('/').pop());
    }`,
  },
]);

module.exports = { SCENES: SCENES, FILES: FILES, PRELUDE: PRELUDE };
