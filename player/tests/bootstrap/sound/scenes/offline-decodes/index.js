// A loader that decodes its sounds with an OfflineAudioContext alone, one
// after the other, and no real-time context: on the fixed clock each file is
// ready within a frame or two of being asked for, on every run.
let frame = 0;
(function count() { frame++; requestAnimationFrame(count); })();
fetch('tone.ogg').then(function (response) { return response.arrayBuffer(); }).then(function (bytes) {
  const context = new OfflineAudioContext(2, 1, 48000);
  const waits = [];
  function next(i) {
    if (i === 8) { console.log('SCENE decoded 8 in turn; frames waited ' + waits.join(',')); return; }
    const asked = frame;
    context.decodeAudioData(bytes.slice(0)).then(function (buffer) {
      waits.push(frame - asked);
      if (buffer.sampleRate !== 48000 || Math.abs(buffer.duration - 0.5) > 0.01) console.log('SCENE wrong buffer ' + buffer.sampleRate + ' ' + buffer.duration);
      next(i + 1);
    }, function (e) { console.log('SCENE failed ' + e); });
  }
  next(0);
});
