// ---------------------------------------------------------------------------
// Media elements played through the library's graphs: an element's file is
// decoded once, and each stretch of playing is a buffer source from the
// current position through the element's gain (its volume), into a context
// of the page's own (or the context of a MediaElementAudioSourceNode made
// for it).

import { domTypeError, failedTo, notOfType } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { HTMLMediaElement } from '../dom/audio.js';
import { DOMException } from '../dom/exception.js';
import { audioKey, mediaDurations, ownValue, slot } from './buffer.js';
import { AudioContext } from './context.js';
import { AudioNode } from './nodes.js';

let mediaContextValue = null;
function mediaContext() {
  if (mediaContextValue === null) mediaContextValue = new AudioContext();
  return mediaContextValue;
}

// What playing an element holds, beside the element's own _media record.
function playback(element) {
  const m = element._media;
  if (!m.playback) m.playback = { buffer: null, duration: NaN, source: null, gain: null, startedAt: 0, routeContext: null, routeNode: null };
  return m.playback;
}

// Decodes the element's bytes; done(error) when it has a buffer or cannot.
function loadMedia(element, bytes, done) {
  const p = playback(element);
  stopSource(element);
  p.buffer = null;
  if (!bytes || !bytes.length) { done('the file is missing or empty'); return; }
  const copy = new Uint8Array(bytes).buffer;
  mediaContext().decodeAudioData(copy).then(function (buffer) {
    p.buffer = buffer;
    // The element's duration is the container's where it says otherwise
    // (Ogg), as Chromium's is.
    p.duration = mediaDurations.get(buffer) || buffer.duration;
    done(null);
  }, function () { done('the file is in no format the decoders read'); });
}

function mediaDuration(element) {
  const p = playback(element);
  return p.buffer ? p.duration : NaN;
}

function contextOf(p) { return p.routeContext || mediaContext(); }

function mediaPosition(element) {
  const p = playback(element);
  const m = element._media;
  if (!p.source || !p.buffer) return m.offset;
  const t = m.offset + (contextOf(p).currentTime - p.startedAt) * m.rate;
  if (element.loop) return p.buffer.duration > 0 ? t % p.buffer.duration : 0;
  return Math.min(t, p.duration);
}

function applyVolume(element) {
  const p = playback(element);
  const m = element._media;
  if (p.gain) p.gain.gain.value = m.muted ? 0 : m.volume;
}

// Plays from the element's offset; onEnd runs when a stretch that was not
// stopped reaches the end.
function startSource(element, onEnd) {
  const p = playback(element);
  const m = element._media;
  if (!p.buffer) return;
  const context = contextOf(p);
  if (!p.gain || p.gain.context !== context) {
    if (p.gain) p.gain.disconnect();
    p.gain = context.createGain();
    // A MediaElementAudioSourceNode has no inputs a page can connect to: the
    // element's gain feeds it inside the graph.
    if (p.routeNode) rawAudio.connect(context[slot.graph], p.gain[slot.node].id, 0, p.routeNode[slot.node].id, 0, -1);
    else p.gain.connect(context.destination);
  }
  applyVolume(element);
  const source = context.createBufferSource();
  source.buffer = p.buffer;
  source.loop = !!element.loop;
  source.playbackRate.value = m.rate;
  source.connect(p.gain);
  source.onended = function () {
    if (p.source !== source) return;
    p.source = null;
    m.offset = p.duration;
    onEnd();
  };
  const duration = p.buffer.duration;
  const offset = m.offset >= duration ? 0 : Math.max(0, m.offset);
  m.offset = offset;
  p.startedAt = context.currentTime;
  p.source = source;
  source.start(0, offset);
}

function stopSource(element) {
  const p = playback(element);
  if (!p.source) return;
  const source = p.source;
  p.source = null;
  source.stop();
}

function setMediaLoop(element, loop) {
  const p = playback(element);
  if (p.source) p.source.loop = !!loop;
}

// A MediaElementAudioSourceNode: the element's sound goes into its context
// through this node from now on, and no longer to the speakers directly.
class MediaElementAudioSourceNode extends AudioNode {
  constructor(context, options) {
    if (!(context instanceof AudioContext)) throw domTypeError('MediaElementAudioSourceNode', null, notOfType(1, 'AudioContext'));
    const element = options ? options.mediaElement : undefined;
    if (!(element instanceof HTMLMediaElement)) {
      throw domTypeError('MediaElementAudioSourceNode', null, "Failed to read the 'mediaElement' property from 'MediaElementAudioSourceOptions': " +
        "Failed to convert value to 'HTMLMediaElement'.");
    }
    const p = playback(element);
    if (p.routeNode) {
      throw new DOMException(failedTo('AudioContext', 'createMediaElementSource', 'HTMLMediaElement already connected previously to a different ' +
        'MediaElementSourceNode.'), 'InvalidStateError');
    }
    super(audioKey, context, 'gain', 0, 0, 1, { count: 2, mode: 'max' });
    ownValue(this, 'mediaElement', element);
    const playing = !!p.source;
    if (playing) element._media.offset = mediaPosition(element);
    stopSource(element);
    p.routeContext = context;
    p.routeNode = this;
    if (playing) startSource(element, element._mediaEnded.bind(element));
  }
}

AudioContext.prototype.createMediaElementSource = function createMediaElementSource(mediaElement) {
  return new MediaElementAudioSourceNode(this, { mediaElement: mediaElement });
};

export { MediaElementAudioSourceNode, loadMedia, mediaDuration, mediaPosition, applyVolume, startSource, stopSource,
  setMediaLoop };
