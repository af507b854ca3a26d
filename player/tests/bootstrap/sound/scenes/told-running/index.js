// A wrapper around the page's AudioContext in the way of the one under
// Tone.js: a context that says 'running' the moment it is made is believed
// only once a statechange has told of it, and resume() waits for that.
const native = new AudioContext();
let told = 0;
native.addEventListener('statechange', function () { told++; });
let believed = native.state === 'running' ? 'suspended' : native.state;
native.addEventListener('statechange', function revoke() {
  believed = native.state;
  native.removeEventListener('statechange', revoke);
});
function resume() {
  if (believed !== 'suspended') return native.resume().then(function () { return native.state; });
  return new Promise(function (resolve) {
    native.addEventListener('statechange', function resolveOnce() {
      native.removeEventListener('statechange', resolveOnce);
      resolve(native.state);
    });
  });
}
console.log('SCENE made: ' + native.state + ', told ' + told);
resume().then(function (state) { console.log('SCENE resumed: ' + state + ', told ' + told); });
setTimeout(function () { console.log('SCENE after a second: told ' + told + ', ' + native.state); }, 1000);
