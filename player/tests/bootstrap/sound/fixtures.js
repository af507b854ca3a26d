// Sound files as games ship them, made at test time with ffmpeg from a
// tone of the file's channels and rate (each channel its own pitch), so
// that the repository holds no more than the command that makes each one.
// One row a file: its ffmpeg output options, the tone's channels, rate and
// length, and the rate of the context that decodes it (a different rate is
// resampled as decodeAudioData resamples).
'use strict';

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

// The tone: channel c is a sine of 330 + 110 c Hz at 0.5 - 0.05 c, so that
// channels swapped or mixed show.
function tone(channels, rate, seconds) {
  const parts = [];
  for (let c = 0; c < channels; c++) parts.push((0.5 - 0.05 * c).toFixed(2) + '*sin(2*PI*' + (330 + 110 * c) + '*t)');
  return ['-f', 'lavfi', '-i', 'aevalsrc=' + parts.join('|') + ':s=' + rate + ':d=' + seconds];
}

const MADE = [
  // WAV: every integer width, float, the extensible header, chunks before
  // and after the samples, more channels, odd rates.
  { file: 'u8-mono-22050.wav', channels: 1, rate: 22050, args: ['-c:a', 'pcm_u8'], tolerance: 0 },
  { file: 's16-stereo-48000.wav', channels: 2, rate: 48000, args: ['-c:a', 'pcm_s16le'], tolerance: 0 },
  { file: 's24-stereo-44100.wav', channels: 2, rate: 44100, args: ['-c:a', 'pcm_s24le'], tolerance: 0 },
  { file: 's32-stereo-44100.wav', channels: 2, rate: 44100, args: ['-c:a', 'pcm_s32le'], tolerance: 0 },
  { file: 'f32-stereo-44100.wav', channels: 2, rate: 44100, args: ['-c:a', 'pcm_f32le'], tolerance: 0 },
  // Chromium refuses 64-bit float.
  { file: 'f64-mono-44100.wav', channels: 1, rate: 44100, args: ['-c:a', 'pcm_f64le'], tolerance: 0 },
  { file: 'alaw-mono-8000.wav', channels: 1, rate: 8000, args: ['-c:a', 'pcm_alaw'], tolerance: 0 },
  { file: 'mulaw-mono-8000.wav', channels: 1, rate: 8000, args: ['-c:a', 'pcm_mulaw'], tolerance: 0 },
  { file: 'extensible-s16-stereo.wav', channels: 2, rate: 44100, args: ['-c:a', 'pcm_s16le', '-rf64', 'never', '-write_peak', 'off'],
    extensible: true, tolerance: 0 },
  { file: 's16-6ch-48000.wav', channels: 6, rate: 48000, args: ['-c:a', 'pcm_s16le'], tolerance: 0 },
  { file: 's16-3ch-44100.wav', channels: 3, rate: 44100, args: ['-c:a', 'pcm_s16le'], tolerance: 0 },
  { file: 'list-info-s16.wav', channels: 2, rate: 44100, args: ['-c:a', 'pcm_s16le', '-metadata', 'title=Theme', '-metadata', 'artist=Band'],
    trailer: true, tolerance: 0 },
  { file: 's16-mono-11025.wav', channels: 1, rate: 11025, args: ['-c:a', 'pcm_s16le'], tolerance: 0 },
  { file: 's16-mono-37800.wav', channels: 1, rate: 37800, args: ['-c:a', 'pcm_s16le'], tolerance: 0 },
  // Resampled to the context's rate: up, down, and an odd ratio.
  { file: 's16-mono-22050.wav', channels: 1, rate: 22050, context: 44100, args: ['-c:a', 'pcm_s16le'], tolerance: 2e-6 },
  { file: 's16-stereo-48000.wav', channels: 2, rate: 48000, context: 44100, args: ['-c:a', 'pcm_s16le'], tolerance: 2e-6 },
  { file: 's16-stereo-44100.wav', channels: 2, rate: 44100, context: 48000, args: ['-c:a', 'pcm_s16le'], tolerance: 2e-6 },
  { file: 's16-mono-37800.wav', channels: 1, rate: 37800, context: 48000, args: ['-c:a', 'pcm_s16le'], tolerance: 2e-6 },
  { file: 'f32-stereo-96000.wav', channels: 2, rate: 96000, context: 44100, args: ['-c:a', 'pcm_f32le'], tolerance: 2e-6 },
  // Ogg Vorbis: qualities, rates, mono, comments, and a chained file (a
  // second stream after the first, of half the length at half the level):
  // both streams, and between them the 576 frames where Chromium's decoder
  // overlaps the first's last block with the second's first, which are
  // silence here and compared for the length only. (Chromium's decoding of
  // 5.1 Vorbis mixes its channels into noise: it is not compared.)
  { file: 'chained-stereo-44100.ogg', channels: 2, rate: 44100, args: ['-c:a', 'libvorbis', '-q:a', '4'], chained: true,
    unlikeRange: [13102, 13678], tolerance: 2e-6 },
  { file: 'q0-stereo-44100.ogg', channels: 2, rate: 44100, args: ['-c:a', 'libvorbis', '-q:a', '0'], tolerance: 2e-6 },
  { file: 'q6-stereo-48000.ogg', channels: 2, rate: 48000, args: ['-c:a', 'libvorbis', '-q:a', '6'], tolerance: 2e-6 },
  { file: 'q10-stereo-44100.ogg', channels: 2, rate: 44100, args: ['-c:a', 'libvorbis', '-q:a', '10'], tolerance: 2e-6 },
  { file: 'q3-mono-22050.ogg', channels: 1, rate: 22050, args: ['-c:a', 'libvorbis', '-q:a', '3'], tolerance: 2e-6 },
  { file: 'comments-stereo-44100.ogg', channels: 2, rate: 44100,
    args: ['-c:a', 'libvorbis', '-q:a', '4', '-metadata', 'title=Theme', '-metadata', 'LOOPSTART=1000', '-metadata', 'comment=' + 'x'.repeat(3000)],
    tolerance: 2e-6 },
  { file: 'q4-mono-22050.ogg', channels: 1, rate: 22050, context: 44100, args: ['-c:a', 'libvorbis', '-q:a', '4'], tolerance: 2e-6 },
  // MP3: constant and variable bit rates with their ID3v2 tag and
  // Xing/Info frame (the encoder's delay and padding), without either,
  // mono, MPEG-2 rates.
  { file: 'cbr128-stereo-44100.mp3', channels: 2, rate: 44100, args: ['-c:a', 'libmp3lame', '-b:a', '128k'], tolerance: 5e-6 },
  { file: 'vbr-stereo-44100.mp3', channels: 2, rate: 44100, args: ['-c:a', 'libmp3lame', '-q:a', '4'], tolerance: 5e-6 },
  { file: 'cbr64-mono-22050.mp3', channels: 1, rate: 22050, args: ['-c:a', 'libmp3lame', '-b:a', '64k'], tolerance: 5e-6 },
  { file: 'vbr-mono-48000.mp3', channels: 1, rate: 48000, args: ['-c:a', 'libmp3lame', '-q:a', '6'], tolerance: 5e-6 },
  { file: 'no-xing-stereo-44100.mp3', channels: 2, rate: 44100, args: ['-c:a', 'libmp3lame', '-b:a', '128k', '-write_xing', '0'], tolerance: 5e-6 },
  { file: 'no-tags-stereo-44100.mp3', channels: 2, rate: 44100,
    args: ['-c:a', 'libmp3lame', '-b:a', '96k', '-id3v2_version', '0', '-write_id3v1', '1'], tolerance: 5e-6 },
  // The last frame's main data said to begin further back than the bit
  // reservoir reaches (as some encoders' last frames do), and an ID3v1 tag
  // after it: the frame still counts for the length (ours is silence, where
  // Chromium's decoder makes what it can of it).
  { file: 'reservoir-id3v1-mono-44100.mp3', channels: 1, rate: 44100, args: ['-c:a', 'libmp3lame', '-b:a', '64k', '-write_id3v1', '1'],
    lastFrameBeyondReservoir: true, unlike: 1152, tolerance: 5e-6 },
  { file: 'cbr32-mono-8000.mp3', channels: 1, rate: 8000, args: ['-c:a', 'libmp3lame', '-b:a', '32k'], tolerance: 5e-6 },
  { file: 'cbr64-mono-22050.mp3', channels: 1, rate: 22050, context: 44100, args: ['-c:a', 'libmp3lame', '-b:a', '64k'], tolerance: 5e-6 },
  // AAC-LC in .m4a at several rates, and raw ADTS.
  { file: 'aac-stereo-44100.m4a', channels: 2, rate: 44100, args: ['-c:a', 'aac', '-b:a', '128k'], tolerance: 1e-6 },
  { file: 'aac-mono-22050.m4a', channels: 1, rate: 22050, args: ['-c:a', 'aac', '-b:a', '48k'], tolerance: 1e-6 },
  { file: 'aac-stereo-48000.m4a', channels: 2, rate: 48000, args: ['-c:a', 'aac', '-b:a', '160k'], tolerance: 1e-6 },
  { file: 'aac-stereo-44100.aac', channels: 2, rate: 44100, args: ['-c:a', 'aac', '-b:a', '128k', '-f', 'adts'], tolerance: 1e-6 },
  { file: 'aac-stereo-44100.m4a', channels: 2, rate: 44100, context: 48000, args: ['-c:a', 'aac', '-b:a', '128k'], tolerance: 2e-6 },
  // Opus (always decoded at 48 kHz) and FLAC.
  { file: 'opus-stereo.opus', channels: 2, rate: 48000, args: ['-c:a', 'libopus', '-b:a', '96k'], tolerance: 1e-6 },
  { file: 'opus-mono-from-44100.opus', channels: 1, rate: 44100, context: 48000, args: ['-c:a', 'libopus', '-b:a', '48k'], tolerance: 1e-6 },
  { file: 'flac16-stereo-44100.flac', channels: 2, rate: 44100, args: ['-c:a', 'flac'], tolerance: 0 },
  { file: 'flac24-mono-48000.flac', channels: 1, rate: 48000, args: ['-c:a', 'flac', '-sample_fmt', 's32'], tolerance: 0 },
];

// The cases of the table, in the shape of graphs.js's decode cases.
const SECONDS = 0.3;
const MADE_CASES = MADE.map(function (m) {
  const context = m.context || (/\.opus$/.test(m.file) ? 48000 : m.rate);
  return {
    name: 'decode-' + m.file.replace(/\.[a-z0-9]+$/, '') + '-' + m.file.split('.').pop() + (m.context ? '-at-' + m.context : ''),
    made: m.file, channels: m.channels, length: 1, rate: context, tolerance: m.tolerance, unlike: m.unlike, unlikeRange: m.unlikeRange,
  };
});

function ffmpeg(args, why) {
  const r = spawnSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y'].concat(args), { encoding: 'utf8' });
  if (r.status !== 0) throw new Error('ffmpeg could not make ' + why + ': ' + (r.error ? r.error.message : r.stderr));
}

// A WAV file whose format is WAVE_FORMAT_EXTENSIBLE (ffmpeg writes it only
// for more than two channels or wide samples): the plain header rewritten.
function toExtensible(bytes) {
  const fmtAt = bytes.indexOf('fmt ', 12, 'latin1');
  const size = bytes.readUInt32LE(fmtAt + 4);
  const fmt = bytes.subarray(fmtAt + 8, fmtAt + 8 + 16);
  const ext = Buffer.alloc(40);
  fmt.copy(ext, 0, 0, 16);
  ext.writeUInt16LE(0xFFFE, 0);
  ext.writeUInt16LE(22, 16);
  ext.writeUInt16LE(fmt.readUInt16LE(14), 18);
  ext.writeUInt32LE(3, 20);  // front left and right
  Buffer.from('0100000000001000800000aa00389b71', 'hex').copy(ext, 24);
  const head = Buffer.alloc(8);
  head.write('fmt ', 0, 'latin1');
  head.writeUInt32LE(40, 4);
  const out = Buffer.concat([bytes.subarray(0, fmtAt), head, ext, bytes.subarray(fmtAt + 8 + size)]);
  out.writeUInt32LE(out.length - 8, 4);
  return out;
}

// A chunk after the samples (a cue list, as editors leave them), with its
// pad byte, so a reader must stop at the data chunk's end.
function withTrailer(bytes) {
  const cue = Buffer.alloc(8 + 29 + 1);
  cue.write('junk', 0, 'latin1');
  cue.writeUInt32LE(29, 4);
  cue.fill(0x7f, 8, 37);
  const out = Buffer.concat([bytes, cue]);
  out.writeUInt32LE(out.length - 8, 4);
  return out;
}

// The MP3 frames of a file (after its ID3v2 tag, before an ID3v1 tag), as
// [offset, length] pairs.
function mp3Frames(bytes) {
  let at = bytes.toString('latin1', 0, 3) === 'ID3' ?
    10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f)) : 0;
  const end = bytes.length >= 128 && bytes.toString('latin1', bytes.length - 128, bytes.length - 125) === 'TAG' ? bytes.length - 128 : bytes.length;
  const frames = [];
  while (at + 4 <= end && bytes[at] === 0xff && (bytes[at + 1] & 0xe0) === 0xe0) {
    const mpeg1 = (bytes[at + 1] & 0x18) === 0x18;
    const kbps = (mpeg1 ? [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320] :
      [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160])[bytes[at + 2] >> 4];
    const rate = [44100, 48000, 32000][(bytes[at + 2] >> 2) & 3] / (mpeg1 ? 1 : 2);
    const length = Math.floor((mpeg1 ? 144 : 72) * kbps * 1000 / rate) + ((bytes[at + 2] >> 1) & 1);
    if (!length || at + length > end) break;
    frames.push([at, length]);
    at += length;
  }
  return frames;
}

// The last frame's main_data_begin (the first 9 bits of its side
// information, after the header and a CRC if it has one) set to 511 bytes.
function lastFrameBeyondReservoir(bytes) {
  const frames = mp3Frames(bytes);
  const [at] = frames[frames.length - 1];
  const side = at + 4 + ((bytes[at + 1] & 1) ? 0 : 2);
  const out = Buffer.from(bytes);
  out[side] = 0xff;
  out[side + 1] |= 0x80;
  return out;
}

// Makes every file of the table into `dir` (once a run), answering the
// folder.
function makeFixtures(dir) {
  fs.mkdirSync(dir, { recursive: true });
  for (const m of MADE) {
    const file = path.join(dir, m.file);
    if (fs.existsSync(file)) continue;
    // Made under a passing name and renamed when whole, so that a run cut
    // short leaves no half file for the next to take.
    const making = path.join(dir, 'making-' + m.file);
    const source = tone(m.channels, m.rate, SECONDS);
    const format = m.args.indexOf('-f') >= 0 ? [] : ['-f', { wav: 'wav', ogg: 'ogg', mp3: 'mp3', m4a: 'mp4', opus: 'ogg', flac: 'flac' }[m.file.split('.').pop()]];
    ffmpeg(source.concat(m.args, format, [making]), m.file);
    if (m.chained) {
      const second = path.join(dir, 'making-second-' + m.file);
      ffmpeg(tone(m.channels, m.rate, SECONDS / 2).concat(['-af', 'volume=0.5'], m.args, format, [second]), m.file);
      fs.writeFileSync(making, Buffer.concat([fs.readFileSync(making), fs.readFileSync(second)]));
      fs.rmSync(second);
    }
    if (m.extensible) fs.writeFileSync(making, toExtensible(fs.readFileSync(making)));
    if (m.trailer) fs.writeFileSync(making, withTrailer(fs.readFileSync(making)));
    if (m.lastFrameBeyondReservoir) fs.writeFileSync(making, lastFrameBeyondReservoir(fs.readFileSync(making)));
    fs.renameSync(making, file);
  }
  return dir;
}

module.exports = { MADE_CASES: MADE_CASES, makeFixtures: makeFixtures };
