// three.js's WebGLRenderer of a release after r162, which takes only WebGL 2:
// a box with an sRGB image texture in a physically based material, an
// InstancedMesh of 25 lit boxes with a colour each, a ground plane, ambient
// and directional light, output in sRGB. GLSL ES 3.00 shaders, vertex array
// objects, instanced draws and sRGB textures are WebGL 2 core here.
const canvas = document.getElementById('c');
const renderer = new THREE.WebGLRenderer({ canvas: canvas, antialias: false });
requireWebGL2(renderer.getContext(), 'three.js');
renderer.setPixelRatio(1);
renderer.setSize(256, 256, false);
const scene = new THREE.Scene();
scene.background = new THREE.Color(0x1c2430);
const camera = new THREE.PerspectiveCamera(45, 1, 0.1, 100);
camera.position.set(0, 4.5, 7.5);
camera.lookAt(0, 0, 0);
scene.add(new THREE.AmbientLight(0xffffff, 0.6));
const sun = new THREE.DirectionalLight(0xffffff, 2.2);
sun.position.set(3, 5, 2);
scene.add(sun);
const ground = new THREE.Mesh(new THREE.PlaneGeometry(9, 9), new THREE.MeshLambertMaterial({ color: 0x556677 }));
ground.rotation.x = -Math.PI / 2;
ground.position.y = -0.5;
scene.add(ground);
const boxes = new THREE.InstancedMesh(new THREE.BoxGeometry(0.5, 0.5, 0.5), new THREE.MeshPhongMaterial({ shininess: 40 }), 25);
const matrix = new THREE.Matrix4();
const colour = new THREE.Color();
for (let i = 0; i < 25; i++) {
  const x = (i % 5) - 2, z = Math.floor(i / 5) - 2;
  matrix.makeRotationY(i * 0.3).setPosition(x * 1.2, Math.sin(i) * 0.25, z * 1.2 - 0.6);
  boxes.setMatrixAt(i, matrix);
  boxes.setColorAt(i, colour.setHSL(i / 25, 0.7, 0.5));
}
scene.add(boxes);
window.framesDrawn = 0;
new THREE.TextureLoader().load('checker.png', function (texture) {
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.magFilter = THREE.NearestFilter;
  const box = new THREE.Mesh(new THREE.BoxGeometry(1.4, 1.4, 1.4),
    new THREE.MeshStandardMaterial({ map: texture, roughness: 0.6, metalness: 0.1 }));
  box.position.set(0, 1.4, 1.6);
  box.rotation.set(0.4, 0.6, 0);
  scene.add(box);
  function render() {
    renderer.render(scene, camera);
    window.framesDrawn++;
    requestAnimationFrame(render);
  }
  requestAnimationFrame(render);
}, undefined, function () { console.error('checker.png did not load'); });
