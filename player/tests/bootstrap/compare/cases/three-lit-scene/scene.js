// three.js's WebGL 1 renderer: Lambert, Phong and Standard materials under
// an ambient, a directional and a point light.
const canvas = document.getElementById('c');
const renderer = new THREE.WebGL1Renderer({ canvas: canvas, antialias: false });
renderer.setPixelRatio(1);
renderer.setSize(256, 256, false);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0x202830);
const camera = new THREE.PerspectiveCamera(45, 1, 0.1, 100);
camera.position.set(0, 1.5, 5);
camera.lookAt(0, 0, 0);
scene.add(new THREE.AmbientLight(0x404040, 1.5));
const sun = new THREE.DirectionalLight(0xffffff, 2.5);
sun.position.set(3, 4, 2);
scene.add(sun);
const lamp = new THREE.PointLight(0xff8844, 8, 10);
lamp.position.set(-2, 1, 2);
scene.add(lamp);
const box = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), new THREE.MeshLambertMaterial({ color: 0x44aa88 }));
box.position.x = -1.3;
box.rotation.set(0.5, 0.7, 0);
scene.add(box);
const ball = new THREE.Mesh(new THREE.SphereGeometry(0.6, 32, 16), new THREE.MeshPhongMaterial({ color: 0xaa4466, shininess: 60 }));
scene.add(ball);
const knot = new THREE.Mesh(new THREE.TorusGeometry(0.45, 0.18, 16, 48), new THREE.MeshStandardMaterial({ color: 0x8888ff, roughness: 0.4, metalness: 0.2 }));
knot.position.x = 1.4;
knot.rotation.x = 0.8;
scene.add(knot);
window.framesDrawn = 0;
function render() {
  renderer.render(scene, camera);
  window.framesDrawn++;
  requestAnimationFrame(render);
}
requestAnimationFrame(render);
