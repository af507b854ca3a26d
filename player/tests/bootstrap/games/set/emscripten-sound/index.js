// A compiled game's runtime, written after what a C game built for the web
// does with its data and its sound:
// - the data package is fetched and read through the response's stream,
//   chunk by chunk, counting progress, and cut into its files;
// - an audio device opens as an AudioContext (suspended, then resumed), and
//   plays through a ScriptProcessorNode whose callback takes the frames the
//   main loop mixed into a ring (a tone and the package's WAV, read by hand);
// - a second device queues its buffers ahead of the clock on a timer, each a
//   buffer source started where the last one ends;
// - the WAV is also decoded by the browser, through the callback form.
// What worked shows as a row of green squares (red for what did not), so
// the picture is the same in every runtime that does what Chromium does.
(function () {
  'use strict';
  var PACKAGE = 'index.data';
  var FILES = [{ name: 'level.txt', start: 0, end: 16 }, { name: 'blip.wav', start: 16, end: 4470 }];
  var checks = { package: false, level: false, device: false, callbacks: false, mixed: false, queued: false, played: false, decoded: false };
  var files = {};

  function fetchPackage() {
    return fetch(PACKAGE).then(function (response) {
      if (!response.ok) throw new Error(response.status + ': ' + response.url);
      var total = Number(response.headers.get('Content-Length') || 4470);
      var reader = response.body.getReader();
      var chunks = [], loaded = 0;
      function next() {
        return reader.read().then(function (result) {
          if (result.done) return;
          chunks.push(result.value);
          loaded += result.value.length;
          Module.setStatus('Downloading data... (' + loaded + '/' + total + ')');
          return next();
        });
      }
      return next().then(function () {
        var data = new Uint8Array(loaded), at = 0;
        for (var i = 0; i < chunks.length; i++) { data.set(chunks[i], at); at += chunks[i].length; }
        return data;
      });
    });
  }

  // The PCM of a 16-bit WAV file, as float samples.
  function readWav(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var rate = view.getUint32(24, true), count = view.getUint32(40, true) / 2;
    var samples = new Float32Array(count);
    for (var i = 0; i < count; i++) samples[i] = view.getInt16(44 + 2 * i, true) / 32768;
    return { rate: rate, samples: samples };
  }

  // The audio device: a ring the main loop fills and the callback empties.
  var RING = 16384;
  var device = null;
  function openDevice() {
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    var context = new AudioContextClass({ latencyHint: 'interactive' });
    context.suspend();
    var node = context.createScriptProcessor(2048, 0, 2);
    device = { context: context, node: node, ring: new Float32Array(RING * 2), read: 0, written: 0, callbacks: 0, heard: 0, phase: 0,
      wav: readWav(files['blip.wav']), wavAt: 0 };
    node.onaudioprocess = function (e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      device.callbacks++;
      for (var i = 0; i < left.length; i++) {
        if (device.read < device.written) {
          var at = (device.read % RING) * 2;
          left[i] = device.ring[at];
          right[i] = device.ring[at + 1];
          if (left[i] !== 0) device.heard++;
          device.read++;
        } else {
          left[i] = right[i] = 0;
        }
      }
    };
    node.connect(context.destination);
    return context.resume().then(function () { checks.device = context.state === 'running'; });
  }

  // The main loop's share: mix a quiet tone and the blip into the ring, as
  // far ahead as the ring allows.
  function mix() {
    if (!device) return;
    var rate = device.context.sampleRate, step = device.wav.rate / rate;
    while (device.written - device.read < RING - 1) {
      var at = (device.written % RING) * 2;
      var tone = 0.2 * Math.sin(device.phase);
      device.phase += 2 * Math.PI * 440 / rate;
      var blip = 0;
      var index = Math.floor(device.wavAt);
      if (index < device.wav.samples.length) { blip = device.wav.samples[index]; device.wavAt += step; }
      device.ring[at] = tone + blip;
      device.ring[at + 1] = tone - blip;
      device.written++;
    }
  }

  // The second device: buffers queued on a timer, each starting where the
  // one before ends, a tenth of a second ahead of the clock.
  function openQueue() {
    var context = new (window.AudioContext || window.webkitAudioContext)();
    var next = 0, ended = 0, made = 0;
    function queue() {
      if (next < context.currentTime) next = context.currentTime + 0.02;
      while (next < context.currentTime + 0.1 && made < 12) {
        var buffer = context.createBuffer(1, 2048, 44100);
        var data = buffer.getChannelData(0);
        for (var i = 0; i < data.length; i++) data[i] = 0.1 * Math.sin(2 * Math.PI * 330 * (made * 2048 + i) / 44100);
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.onended = function () { ended++; if (ended >= 4) checks.queued = true; };
        source.start(next, 0);
        next += buffer.duration;
        made++;
      }
    }
    setInterval(queue, 25);
    // The package's WAV through the browser's decoder, callbacks only.
    context.decodeAudioData(files['blip.wav'].slice().buffer, function (buffer) {
      checks.decoded = buffer.numberOfChannels === 1 && Math.abs(buffer.duration - 0.1) < 0.002;
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.onended = function () { checks.played = true; };
      source.start();
    }, function (error) { Module.print('decode failed: ' + error); });
  }

  var gl = Module.canvas.getContext('webgl');
  var ORDER = ['package', 'level', 'device', 'callbacks', 'mixed', 'queued', 'played', 'decoded'];
  function draw() {
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(0.1, 0.1, 0.15, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.enable(gl.SCISSOR_TEST);
    for (var i = 0; i < ORDER.length; i++) {
      gl.scissor(12 + i * 38, 100, 30, 40);
      if (checks[ORDER[i]]) gl.clearColor(0.1, 0.8, 0.2, 1); else gl.clearColor(0.8, 0.1, 0.1, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }
  }

  function frame() {
    mix();
    if (device) {
      if (device.callbacks >= 10) checks.callbacks = true;
      if (device.heard > 20000) checks.mixed = true;
    }
    draw();
    requestAnimationFrame(frame);
  }

  fetchPackage().then(function (data) {
    checks.package = data.length === 4470 && Module.statuses.length >= 1;
    for (var i = 0; i < FILES.length; i++) files[FILES[i].name] = data.subarray(FILES[i].start, FILES[i].end);
    checks.level = new TextDecoder().decode(files['level.txt']) === 'level 1\nspeed 3\n';
    return openDevice();
  }).then(function () {
    openQueue();
  }).catch(function (error) { Module.print('start failed: ' + error); });
  requestAnimationFrame(frame);
})();
