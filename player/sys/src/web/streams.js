// ---------------------------------------------------------------------------
// ReadableStream, with its default reader and controller: what a Response's
// body is. Loaders read a download through response.body.getReader() to
// report its progress (Emscripten's file packager does, with no fallback).
// Chunks are queued as they come; a pull is asked for while reads wait or the
// queue is under its high-water mark (1 chunk unless the strategy says).

import { domTypeError } from '../core/errors.js';

const streamKey = {};

function streamTypeError(method, detail) { return domTypeError('ReadableStream', method, detail); }

function settleReads(s) {
  while (s.reads.length && s.queue.length) s.reads.shift().resolve({ value: s.queue.shift(), done: false });
  if (s.state === 'closed' && !s.queue.length) {
    while (s.reads.length) s.reads.shift().resolve({ value: undefined, done: true });
  }
}

function errorStream(s, reason) {
  if (s.state !== 'readable') return;
  s.state = 'errored';
  s.error = reason;
  s.queue.length = 0;
  while (s.reads.length) s.reads.shift().reject(reason);
  if (s.reader) s.reader._reader.closedReject(reason);
}

function closeStream(s) {
  s.state = 'closed';
  settleReads(s);
  if (s.reader && !s.queue.length) s.reader._reader.closedResolve(undefined);
}

// Asks the source for more while someone waits for a chunk or the queue is
// short, one pull at a time.
function pullIfNeeded(s) {
  if (!s.started || s.state !== 'readable' || s.closeRequested || typeof s.source.pull !== 'function') return;
  if (!s.reads.length && s.queue.length >= s.highWaterMark) return;
  if (s.pulling) { s.pullAgain = true; return; }
  s.pulling = true;
  let result;
  try { result = s.source.pull.call(s.source, s.controller); } catch (e) { errorStream(s, e); return; }
  Promise.resolve(result).then(function () {
    s.pulling = false;
    if (s.pullAgain) { s.pullAgain = false; pullIfNeeded(s); }
  }, function (e) { errorStream(s, e); });
}

class ReadableStreamDefaultController {
  constructor(key, s) {
    if (key !== streamKey) throw domTypeError('ReadableStreamDefaultController', null, 'Illegal constructor');
    Object.defineProperty(this, '_stream', { value: s });
  }
  get desiredSize() {
    const s = this._stream;
    if (s.state === 'errored') return null;
    if (s.state === 'closed') return 0;
    return s.highWaterMark - s.queue.length;
  }
  enqueue(chunk) {
    const s = this._stream;
    if (s.state !== 'readable' || s.closeRequested) {
      throw domTypeError('ReadableStreamDefaultController', 'enqueue', 'Cannot enqueue a chunk into a readable stream that is closed or has been requested to be closed');
    }
    s.queue.push(chunk);
    settleReads(s);
    pullIfNeeded(s);
  }
  close() {
    const s = this._stream;
    if (s.state !== 'readable' || s.closeRequested) {
      throw domTypeError('ReadableStreamDefaultController', 'close', 'Cannot close a readable stream that is closed or has been requested to be closed');
    }
    s.closeRequested = true;
    closeStream(s);
  }
  error(reason) { errorStream(this._stream, reason); }
}

class ReadableStream {
  constructor(underlyingSource, strategy) {
    const source = underlyingSource === undefined || underlyingSource === null ? {} : underlyingSource;
    if (typeof source !== 'object' && typeof source !== 'function') {
      throw domTypeError('ReadableStream', null, "The provided value is not of type 'UnderlyingSource'.");
    }
    if (source.type !== undefined) throw streamTypeError(null, 'Byte streams (type \'' + String(source.type) + '\') are not supported.');
    const mark = strategy && strategy.highWaterMark !== undefined ? Number(strategy.highWaterMark) : 1;
    if (!(mark >= 0)) throw new RangeError("Failed to construct 'ReadableStream': Cannot create a stream with a negative or NaN high-water mark");
    const s = { state: 'readable', queue: [], reads: [], reader: null, error: undefined, source: source, highWaterMark: mark,
      started: false, pulling: false, pullAgain: false, closeRequested: false, disturbed: false, controller: null };
    Object.defineProperty(this, '_stream', { value: s });
    s.controller = new ReadableStreamDefaultController(streamKey, s);
    const started = typeof source.start === 'function' ? source.start.call(source, s.controller) : undefined;
    Promise.resolve(started).then(function () { s.started = true; pullIfNeeded(s); }, function (e) { errorStream(s, e); });
  }
  get locked() { return this._stream.reader !== null; }
  getReader(options) {
    if (options && options.mode !== undefined) {
      throw streamTypeError('getReader', 'Cannot use a BYOB reader with a non-byte stream');
    }
    if (this.locked) {
      throw streamTypeError('getReader', 'ReadableStreamDefaultReader constructor can only accept readable streams that are not yet locked to a reader');
    }
    return new ReadableStreamDefaultReader(this);
  }
  cancel(reason) {
    if (this.locked) return Promise.reject(streamTypeError('cancel', 'Cannot cancel a locked stream'));
    return cancelStream(this._stream, reason);
  }
  values(options) { return streamIterator(this, !!(options && options.preventCancel)); }
  [Symbol.asyncIterator](options) { return this.values(options); }
}
Object.defineProperty(ReadableStream.prototype, Symbol.toStringTag, { value: 'ReadableStream', configurable: true });

function cancelStream(s, reason) {
  s.disturbed = true;
  if (s.state === 'closed') return Promise.resolve(undefined);
  if (s.state === 'errored') return Promise.reject(s.error);
  s.queue.length = 0;
  closeStream(s);
  let result;
  try { result = typeof s.source.cancel === 'function' ? s.source.cancel.call(s.source, reason) : undefined; } catch (e) { return Promise.reject(e); }
  return Promise.resolve(result).then(function () { return undefined; });
}

class ReadableStreamDefaultReader {
  constructor(stream) {
    if (!(stream instanceof ReadableStream)) {
      throw domTypeError('ReadableStreamDefaultReader', null, "parameter 1 is not of type 'ReadableStream'.");
    }
    const s = stream._stream;
    if (s.reader !== null) {
      throw domTypeError('ReadableStreamDefaultReader', null, 'ReadableStreamDefaultReader constructor can only accept readable streams that are not yet locked to a reader');
    }
    const r = { stream: s, closed: null, closedResolve: null, closedReject: null };
    r.closed = new Promise(function (resolve, reject) { r.closedResolve = resolve; r.closedReject = reject; });
    r.closed.catch(function () {});  // a closed promise nobody watches is no unhandled rejection
    Object.defineProperty(this, '_reader', { value: r });
    s.reader = this;
    if (s.state === 'closed') r.closedResolve(undefined);
    else if (s.state === 'errored') r.closedReject(s.error);
  }
  get closed() { return this._reader.closed; }
  read() {
    const s = this._reader.stream;
    if (s === null) return Promise.reject(domTypeError('ReadableStreamDefaultReader', 'read', 'This readable stream reader has been released and cannot be used to read from its previous owner stream'));
    s.disturbed = true;
    if (s.state === 'errored') return Promise.reject(s.error);
    return new Promise(function (resolve, reject) {
      s.reads.push({ resolve: resolve, reject: reject });
      settleReads(s);
      pullIfNeeded(s);
    });
  }
  releaseLock() {
    const r = this._reader;
    const s = r.stream;
    if (s === null) return;
    const released = new TypeError('Releasing Default reader');
    while (s.reads.length) s.reads.shift().reject(released);
    if (s.state === 'readable') r.closedReject(released);
    s.reader = null;
    r.stream = null;
  }
  cancel(reason) {
    const s = this._reader.stream;
    if (s === null) return Promise.reject(domTypeError('ReadableStreamDefaultReader', 'cancel', 'This readable stream reader has been released and cannot be used to cancel its previous owner stream'));
    return cancelStream(s, reason);
  }
}

// for await (const chunk of stream): a reader, released at the end.
function streamIterator(stream, preventCancel) {
  const reader = stream.getReader();
  return {
    next: function () {
      return reader.read().then(function (result) { if (result.done) reader.releaseLock(); return result; });
    },
    return: function (value) {
      const done = preventCancel ? Promise.resolve() : reader.cancel(value);
      return done.then(function () { reader.releaseLock(); return { value: value, done: true }; });
    },
    [Symbol.asyncIterator]: function () { return this; },
  };
}

// A body's stream: its bytes as one chunk, once they have all come.
function bodyStream(bytesPromise) {
  return new ReadableStream({
    pull: function (controller) {
      return bytesPromise().then(function (bytes) {
        if (bytes && bytes.length) controller.enqueue(new Uint8Array(bytes));
        controller.close();
      });
    },
  }, { highWaterMark: 0 });
}

function streamDisturbed(stream) { return stream._stream.disturbed; }

// Every chunk of a stream joined, as a body made of a stream is read
// (three.js's loaders wrap a download in one to count its progress).
function readAllBytes(stream) {
  const reader = stream.getReader();
  const chunks = [];
  let length = 0;
  function next() {
    return reader.read().then(function (result) {
      if (result.done) {
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
        return bytes;
      }
      // (Chromium's words for a chunk that is not bytes.)
      if (!(result.value instanceof Uint8Array)) throw new TypeError('Failed to fetch');
      chunks.push(result.value);
      length += result.value.length;
      return next();
    });
  }
  return next();
}

export { ReadableStream, ReadableStreamDefaultReader, ReadableStreamDefaultController, bodyStream, streamDisturbed, readAllBytes };
