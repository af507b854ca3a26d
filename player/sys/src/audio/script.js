// ---------------------------------------------------------------------------
// ScriptProcessorNode. Script runs on the game thread, which the output
// thread never waits for, so audioprocess comes ahead of time, once a frame,
// for every buffer due within the lookahead: each event's outputBuffer is
// then played at its playbackTime through the node (its inputBuffer holds
// silence: the node's input is not read back).

import { failedTo } from '../core/errors.js';
import { rawAudio } from '../core/raw.js';
import { Event, dispatchEventOn } from '../dom/events.js';
import { DOMException } from '../dom/exception.js';
import { MAX_AUDIO_CHANNELS, audioKey, makeAudioBuffer, ownValue, slot } from './buffer.js';
import { AudioNode } from './nodes.js';

const SCRIPT_LOOKAHEAD = 0.1;  // seconds ahead of the audio clock
const scriptProcessors = new Set();

class AudioProcessingEvent extends Event {
  constructor(type, init) {
    super(type, init);
    ownValue(this, 'playbackTime', init && init.playbackTime !== undefined ? init.playbackTime : 0);
    ownValue(this, 'inputBuffer', init ? init.inputBuffer : null);
    ownValue(this, 'outputBuffer', init ? init.outputBuffer : null);
  }
}

class ScriptProcessorNode extends AudioNode {
  constructor(key, context, bufferSize, inputs, outputs) {
    super(key, context, 'script', 0, 1, 1, { count: Math.max(1, inputs), mode: 'explicit', fixedCount: true, fixedMode: true,
      fixedCountError: 'NotSupportedError', fixedModeError: 'NotSupportedError' });
    this[slot.node].bufferSize = bufferSize;
    this[slot.node].inputChannels = inputs;
    this[slot.node].outputChannels = outputs;
    this[slot.node].nextTime = -1;
    scriptProcessors.add(this);
  }
  get bufferSize() { return this[slot.node].bufferSize; }
}

function createScriptProcessor(context, bufferSize, inputs, outputs) {
  bufferSize = bufferSize === undefined || Number(bufferSize) === 0 ? 1024 : Number(bufferSize) >>> 0;
  inputs = inputs === undefined ? 2 : Number(inputs) >>> 0;
  outputs = outputs === undefined ? 2 : Number(outputs) >>> 0;
  if ([256, 512, 1024, 2048, 4096, 8192, 16384].indexOf(bufferSize) < 0) {
    throw new DOMException(failedTo('BaseAudioContext', 'createScriptProcessor', 'buffer size (' + bufferSize +
      ') must be 0 or a power of two between 256 and 16384.'), 'IndexSizeError');
  }
  if (inputs > MAX_AUDIO_CHANNELS || outputs > MAX_AUDIO_CHANNELS || (inputs === 0 && outputs === 0)) {
    throw new DOMException(failedTo('BaseAudioContext', 'createScriptProcessor', 'number of input channels (' + inputs + ') and output channels (' +
      outputs + ') must be at most ' + MAX_AUDIO_CHANNELS + ' and not both zero.'), 'IndexSizeError');
  }
  return new ScriptProcessorNode(audioKey, context, bufferSize, inputs, outputs);
}

// Once a frame: the buffers due soon, asked of script and scheduled.
function runScriptProcessors() {
  for (const node of scriptProcessors) {
    const n = node[slot.node];
    const context = n.context;
    if (context.state === 'closed' || context[slot.context].offline) { scriptProcessors.delete(node); continue; }
    const handler = node.onaudioprocess;
    const listened = typeof handler === 'function' || node._listeners.has('audioprocess');
    if (!listened || context.state !== 'running' || !n.id) continue;
    const rate = context.sampleRate, duration = n.bufferSize / rate, now = context.currentTime;
    if (n.nextTime < now) n.nextTime = now + 2 * 128 / rate;
    while (n.nextTime < now + SCRIPT_LOOKAHEAD + duration) {
      const input = makeAudioBuffer(Math.max(1, n.inputChannels), n.bufferSize, rate, null);
      const output = makeAudioBuffer(Math.max(1, n.outputChannels), n.bufferSize, rate, null);
      dispatchEventOn(node, new AudioProcessingEvent('audioprocess', { playbackTime: n.nextTime, inputBuffer: input, outputBuffer: output }));
      const source = rawAudio.createNode(context[slot.graph], 'bufferSource', 0);
      const b = output[slot.buffer];
      rawAudio.buffer(context[slot.graph], source, b.storage, b.channels.length, b.length, b.sampleRate);
      rawAudio.connect(context[slot.graph], source, 0, n.id, 1, -1);
      rawAudio.start(context[slot.graph], source, n.nextTime, 0, -1);
      rawAudio.release(context[slot.graph], source);
      n.nextTime += duration;
    }
  }
}

export { ScriptProcessorNode, AudioProcessingEvent, createScriptProcessor, runScriptProcessors };
