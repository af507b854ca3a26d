// Babylon.js on its WebGL 2 path with what only WebGL 2 gives it: shadows
// filtered by percentage-closer filtering (a depth texture compared in the
// shader), thin instances (one instanced draw of 16 boxes from a matrix
// buffer), a physically based material with an image texture and uniform
// buffers for every material.
const canvas = document.getElementById('c');
const engine = new BABYLON.Engine(canvas, false, { preserveDrawingBuffer: false, stencil: true, disableWebGL2Support: false });
requireWebGL2(engine._gl, 'Babylon.js');
const scene = new BABYLON.Scene(engine);
scene.clearColor = new BABYLON.Color4(0.1, 0.15, 0.2, 1);
const camera = new BABYLON.ArcRotateCamera('camera', -Math.PI / 2.5, Math.PI / 3.2, 8, BABYLON.Vector3.Zero(), scene);
new BABYLON.HemisphericLight('sky', new BABYLON.Vector3(0, 1, 0), scene).intensity = 0.4;
const sun = new BABYLON.DirectionalLight('sun', new BABYLON.Vector3(-1, -2, -1), scene);
sun.position = new BABYLON.Vector3(4, 8, 4);
sun.intensity = 1.2;
const shadows = new BABYLON.ShadowGenerator(256, sun);
shadows.usePercentageCloserFiltering = true;
shadows.filteringQuality = BABYLON.ShadowGenerator.QUALITY_MEDIUM;
const sphere = BABYLON.MeshBuilder.CreateSphere('sphere', { diameter: 1.4, segments: 24 }, scene);
sphere.position.set(-1.2, 0.9, 0);
const metal = new BABYLON.PBRMaterial('metal', scene);
metal.albedoColor = new BABYLON.Color3(0.9, 0.4, 0.3);
metal.metallic = 0.2;
metal.roughness = 0.4;
sphere.material = metal;
shadows.addShadowCaster(sphere);
const box = BABYLON.MeshBuilder.CreateBox('box', { size: 1.2 }, scene);
box.position.set(1.2, 0.6, 0);
box.rotation.y = 0.6;
const checker = new BABYLON.PBRMaterial('checker', scene);
checker.albedoTexture = new BABYLON.Texture('checker.png', scene);
checker.metallic = 0;
checker.roughness = 0.8;
box.material = checker;
shadows.addShadowCaster(box);
const small = BABYLON.MeshBuilder.CreateBox('small', { size: 0.35 }, scene);
const green = new BABYLON.StandardMaterial('green', scene);
green.diffuseColor = new BABYLON.Color3(0.3, 0.8, 0.5);
small.material = green;
const matrices = new Float32Array(16 * 16);
for (let i = 0; i < 16; i++) {
  const angle = i / 16 * Math.PI * 2;
  BABYLON.Matrix.RotationY(angle).multiply(BABYLON.Matrix.Translation(Math.cos(angle) * 2.6, 0.18, Math.sin(angle) * 2.6))
    .copyToArray(matrices, i * 16);
}
small.thinInstanceSetBuffer('matrix', matrices, 16);
shadows.addShadowCaster(small);
const ground = BABYLON.MeshBuilder.CreateGround('ground', { width: 7, height: 7 }, scene);
const grey = new BABYLON.StandardMaterial('grey', scene);
grey.diffuseColor = new BABYLON.Color3(0.5, 0.55, 0.5);
grey.specularColor = new BABYLON.Color3(0, 0, 0);
ground.material = grey;
ground.receiveShadows = true;
window.framesDrawn = 0;
engine.runRenderLoop(function () {
  scene.render();
  if (scene.isReady()) window.framesDrawn++;
});
