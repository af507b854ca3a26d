// Babylon.js's getting-started scene: a sphere and a textured box on a
// ground under a hemispheric and a directional light.
const canvas = document.getElementById('c');
const engine = new BABYLON.Engine(canvas, false, { preserveDrawingBuffer: false, stencil: true });
const scene = new BABYLON.Scene(engine);
scene.clearColor = new BABYLON.Color4(0.1, 0.15, 0.2, 1);
const camera = new BABYLON.ArcRotateCamera('camera', -Math.PI / 2.5, Math.PI / 3, 7, BABYLON.Vector3.Zero(), scene);
new BABYLON.HemisphericLight('sky', new BABYLON.Vector3(0, 1, 0), scene).intensity = 0.6;
const sun = new BABYLON.DirectionalLight('sun', new BABYLON.Vector3(-1, -2, -1), scene);
sun.intensity = 0.7;
const sphere = BABYLON.MeshBuilder.CreateSphere('sphere', { diameter: 1.5, segments: 24 }, scene);
sphere.position.set(-1, 0.75, 0);
const red = new BABYLON.StandardMaterial('red', scene);
red.diffuseColor = new BABYLON.Color3(0.9, 0.3, 0.3);
sphere.material = red;
const box = BABYLON.MeshBuilder.CreateBox('box', { size: 1.2 }, scene);
box.position.set(1.2, 0.6, 0);
box.rotation.y = 0.6;
const checker = new BABYLON.StandardMaterial('checker', scene);
checker.diffuseTexture = new BABYLON.Texture('checker.png', scene);
box.material = checker;
const ground = BABYLON.MeshBuilder.CreateGround('ground', { width: 6, height: 6 }, scene);
const grey = new BABYLON.StandardMaterial('grey', scene);
grey.diffuseColor = new BABYLON.Color3(0.5, 0.55, 0.5);
grey.specularColor = new BABYLON.Color3(0, 0, 0);
ground.material = grey;
window.framesDrawn = 0;
engine.runRenderLoop(function () {
  scene.render();
  if (scene.isReady()) window.framesDrawn++;
});
