// three.js's WebGL 2 renderer of a release after r162 with what WebGL 2 makes
// core: a shadow map in a depth texture sampled through sampler2DShadow with
// hardware comparison (PCFShadowMap), a half-float render target (drawable
// through EXT_color_buffer_float) of four samples (a multisampled
// renderbuffer resolved into its texture by blitFramebuffer) shown on a
// plane, ACES tone mapping, fog, a transparent physically based sphere and
// vertex colours.
const canvas = document.getElementById('c');
const renderer = new THREE.WebGLRenderer({ canvas: canvas, antialias: false });
requireWebGL2(renderer.getContext(), 'three.js');
renderer.setPixelRatio(1);
renderer.setSize(256, 256, false);
renderer.shadowMap.enabled = true;
renderer.shadowMap.type = THREE.PCFShadowMap;
renderer.toneMapping = THREE.ACESFilmicToneMapping;

const inner = new THREE.Scene();
inner.background = new THREE.Color(0x113355);
const innerCamera = new THREE.PerspectiveCamera(50, 1, 0.1, 10);
innerCamera.position.set(0, 0, 3);
const colours = new THREE.BufferGeometry();
colours.setAttribute('position', new THREE.Float32BufferAttribute([-1, -1, 0, 1, -1, 0, 0, 1, 0], 3));
colours.setAttribute('color', new THREE.Float32BufferAttribute([1, 0, 0, 0, 1, 0, 0, 0, 1], 3));
inner.add(new THREE.Mesh(colours, new THREE.MeshBasicMaterial({ vertexColors: true })));
const target = new THREE.WebGLRenderTarget(64, 64, { samples: 4, type: THREE.HalfFloatType, minFilter: THREE.NearestFilter,
  magFilter: THREE.NearestFilter });

const scene = new THREE.Scene();
scene.background = new THREE.Color(0x8899aa);
scene.fog = new THREE.Fog(0x8899aa, 6, 14);
const camera = new THREE.PerspectiveCamera(45, 1, 0.1, 50);
camera.position.set(3, 4, 6);
camera.lookAt(0, 0, 0);
scene.add(new THREE.HemisphereLight(0xffffff, 0x444444, 1.5));
const sun = new THREE.DirectionalLight(0xffffff, 2.5);
sun.position.set(-3, 3, 2);
sun.castShadow = true;
sun.shadow.mapSize.set(256, 256);
sun.shadow.camera.left = -3; sun.shadow.camera.right = 3; sun.shadow.camera.top = 3; sun.shadow.camera.bottom = -3;
scene.add(sun);
const ground = new THREE.Mesh(new THREE.PlaneGeometry(12, 12), new THREE.MeshStandardMaterial({ color: 0x55aa55, roughness: 0.9 }));
ground.rotation.x = -Math.PI / 2;
ground.receiveShadow = true;
scene.add(ground);
const cube = new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), new THREE.MeshStandardMaterial({ color: 0xdd8844, roughness: 0.5 }));
cube.position.set(-0.8, 0.5, 0);
cube.castShadow = true;
cube.receiveShadow = true;
scene.add(cube);
const glass = new THREE.Mesh(new THREE.SphereGeometry(0.6, 24, 16),
  new THREE.MeshStandardMaterial({ color: 0x66aaff, transparent: true, opacity: 0.5, roughness: 0.2, metalness: 0.3 }));
glass.position.set(0.6, 0.6, 1.4);
glass.castShadow = true;
scene.add(glass);
const screen = new THREE.Mesh(new THREE.PlaneGeometry(1.6, 1.6), new THREE.MeshBasicMaterial({ map: target.texture }));
screen.position.set(1.0, 1.0, -0.5);
screen.castShadow = true;
scene.add(screen);
window.framesDrawn = 0;
function render() {
  renderer.setRenderTarget(target);
  renderer.render(inner, innerCamera);
  renderer.setRenderTarget(null);
  renderer.render(scene, camera);
  window.framesDrawn++;
  requestAnimationFrame(render);
}
requestAnimationFrame(render);
