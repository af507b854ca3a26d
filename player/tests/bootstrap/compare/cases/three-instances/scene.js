// three.js's WebGL 1 renderer drawing an InstancedMesh (ANGLE_instanced_arrays):
// 25 lit boxes, each with a matrix and a colour of its own.
const canvas = document.getElementById('c');
const renderer = new THREE.WebGL1Renderer({ canvas: canvas, antialias: false });
renderer.setPixelRatio(1);
renderer.setSize(256, 256, false);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0x202830);
const camera = new THREE.PerspectiveCamera(45, 1, 0.1, 100);
camera.position.set(0, 4, 7);
camera.lookAt(0, 0, 0);
scene.add(new THREE.AmbientLight(0x404040, 1.5));
const sun = new THREE.DirectionalLight(0xffffff, 2.5);
sun.position.set(3, 4, 2);
scene.add(sun);
const boxes = new THREE.InstancedMesh(new THREE.BoxGeometry(0.6, 0.6, 0.6), new THREE.MeshLambertMaterial(), 25);
const matrix = new THREE.Matrix4();
const colour = new THREE.Color();
for (let i = 0; i < 25; i++) {
  const x = (i % 5) - 2, z = Math.floor(i / 5) - 2;
  matrix.makeRotationY(i * 0.3).setPosition(x * 1.1, Math.sin(i) * 0.3, z * 1.1);
  boxes.setMatrixAt(i, matrix);
  boxes.setColorAt(i, colour.setHSL(i / 25, 0.7, 0.5));
}
scene.add(boxes);
window.framesDrawn = 0;
function render() {
  renderer.render(scene, camera);
  window.framesDrawn++;
  requestAnimationFrame(render);
}
requestAnimationFrame(render);
