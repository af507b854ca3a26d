// What the library keeps for an analyser's and a compressor's readings
// lives as long as script holds the node: here nodes of an offline context
// fed by a looping source still playing when the rendering ends, and of a
// real-time context that was closed, are dropped and collected, and their
// readings must go; nodes still held keep theirs. Needs gc()
// (--js-flags=--expose-gc). Prints METERS lines.

// What the bootstrap keeps under a symbol of its own, found by the symbol's
// name (the page sees no such member).
function internal(object, name) {
  const key = Object.getOwnPropertySymbols(object).find(function (s) { return s.description === name; });
  return object[key];
}

// Whether the library still has readings for the analyser and the compressor.
function readings(m) {
  const data = new Float32Array(256).fill(7);
  _audio.analyser(m.graph, m.analyser, data, 0, 256, 0.8, -100, -30);
  return (data.some(function (v) { return v !== 7; }) ? 'analyser' : '-') + ' ' + (_audio.reduction(m.graph, m.compressor) < 0 ? 'compressor' : '-');
}

// A looping loud source through a compressor and an analyser; answers the
// nodes and what names them in the library.
function meteredGraph(context) {
  const buffer = context.createBuffer(1, 512, context.sampleRate);
  buffer.getChannelData(0).fill(0.9);
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.loop = true;
  const compressor = context.createDynamicsCompressor();
  const analyser = context.createAnalyser();
  source.connect(compressor).connect(analyser).connect(context.destination);
  source.start();
  return { nodes: [source, compressor, analyser], graph: internal(context, 'graph'), analyser: internal(analyser, 'node').id,
    compressor: internal(compressor, 'node').id };
}

let dropped = [];
const kept = [];
let frames = 0, waited = 0;

async function setUp() {
  const offline = new OfflineAudioContext(1, 4096, 8000);
  const held = new OfflineAudioContext(1, 4096, 8000);
  const live = new AudioContext();
  const graphs = { offline: meteredGraph(offline), held: meteredGraph(held), live: meteredGraph(live) };
  await Promise.all([offline.startRendering(), held.startRendering()]);
  // The real-time context plays until its compressor has turned the level down.
  while (_audio.reduction(graphs.live.graph, graphs.live.compressor) >= 0) await new Promise(function (r) { setTimeout(r, 10); });
  await live.close();
  for (const name of Object.keys(graphs)) console.log('METERS ' + name + ' before: ' + readings(graphs[name]));
  dropped = [graphs.offline, graphs.live].map(function (m) { return { graph: m.graph, analyser: m.analyser, compressor: m.compressor, name: m === graphs.live ? 'live' : 'offline' }; });
  kept.push(graphs.held);
  graphs.offline.nodes = graphs.live.nodes = null;
}

setUp().catch(function (e) { console.log('METERS failed ' + e); });

function _frame() {
  if (!dropped.length) return;
  gc();
  waited++;
  const left = dropped.filter(function (m) { return readings(m) !== '- -'; });
  if (left.length === 0 || waited === 100) {
    for (const m of dropped) console.log('METERS ' + m.name + ' after: ' + readings(m));
    console.log('METERS held after: ' + readings(kept[0]));
    dropped = [];
  }
}
(function loop() { frames++; _frame(); requestAnimationFrame(loop); })();
