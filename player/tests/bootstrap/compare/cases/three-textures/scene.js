// Textures the three.js way: TextureLoader images (flipped on upload, as
// three.js does by default), a DataTexture, and a transparent sprite. The
// textures stay in no colour space: sRGB image textures in WebGL 1 need
// EXT_sRGB or a 2D canvas, which the runtime does not offer.
const canvas = document.getElementById('c');
const renderer = new THREE.WebGL1Renderer({ canvas: canvas, antialias: false });
renderer.setPixelRatio(1);
renderer.setSize(256, 256, false);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0x303030);
const camera = new THREE.OrthographicCamera(-2, 2, 2, -2, 0.1, 10);
camera.position.z = 5;
const nearest = function (texture) {
  texture.magFilter = THREE.NearestFilter;
  texture.minFilter = THREE.NearestFilter;
  return texture;
};
const data = new Uint8Array(8 * 8 * 4);
for (let i = 0; i < 64; i++) {
  const on = ((i & 7) + (i >> 3)) & 1;
  data.set(on ? [250, 240, 60, 255] : [60, 30, 120, 255], i * 4);
}
const dataTexture = nearest(new THREE.DataTexture(data, 8, 8));
dataTexture.needsUpdate = true;
window.framesDrawn = 0;
const loader = new THREE.TextureLoader();
let pending = 2;
const images = {};
for (const name of ['checker.png', 'arrow.png']) {
  loader.load(name, function (texture) {
    images[name] = nearest(texture);
    if (--pending === 0) start();
  }, undefined, function (e) { console.error('could not load ' + name); });
}
function start() {
  const plane = new THREE.PlaneGeometry(1.8, 1.8);
  const quads = [
    [images['checker.png'], -1, 1],
    [images['arrow.png'], 1, 1],
    [dataTexture, -1, -1],
  ];
  for (const q of quads) {
    const mesh = new THREE.Mesh(plane, new THREE.MeshBasicMaterial({ map: q[0] }));
    mesh.position.set(q[1], q[2], 0);
    scene.add(mesh);
  }
  const sprite = new THREE.Sprite(new THREE.SpriteMaterial({ map: images['arrow.png'], color: 0xff8080, opacity: 0.7, transparent: true }));
  sprite.scale.set(1.6, 1.6, 1);
  sprite.position.set(1, -1, 1);
  sprite.material.rotation = 0.6;
  scene.add(sprite);
  function render() {
    renderer.render(scene, camera);
    window.framesDrawn++;
    requestAnimationFrame(render);
  }
  requestAnimationFrame(render);
}
