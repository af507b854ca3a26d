// PlayCanvas 2, which draws only on WebGL 2 (or WebGPU): its getting-started
// scene, a lit box with an image texture and a sphere under a camera and a
// directional light, with a ring of 12 boxes drawn by one instanced draw
// (a vertex buffer of instance matrices). PlayCanvas's defaults stand: it
// antialiases by drawing into a framebuffer of four samples, RGB8 for its
// opaque canvas, resolved into the canvas with blitFramebuffer.
const canvas = document.getElementById('c');
const app = new pc.Application(canvas, { graphicsDeviceOptions: { deviceTypes: ['webgl2'] } });
requireWebGL2(app.graphicsDevice.gl, 'PlayCanvas 2');
app.setCanvasFillMode(pc.FILLMODE_NONE, 256, 256);
app.setCanvasResolution(pc.RESOLUTION_FIXED, 256, 256);
app.scene.ambientLight = new pc.Color(0.2, 0.2, 0.25);
const camera = new pc.Entity('camera');
camera.addComponent('camera', { clearColor: new pc.Color(0.1, 0.15, 0.2) });
camera.setPosition(0, 2.5, 6);
camera.lookAt(0, 0, 0);
app.root.addChild(camera);
const light = new pc.Entity('light');
light.addComponent('light', { type: 'directional', color: new pc.Color(1, 1, 1), intensity: 1.2 });
light.setEulerAngles(45, 30, 0);
app.root.addChild(light);
const sphere = new pc.Entity('sphere');
sphere.addComponent('render', { type: 'sphere' });
const red = new pc.StandardMaterial();
red.diffuse = new pc.Color(0.9, 0.3, 0.3);
red.update();
sphere.render.material = red;
sphere.setPosition(-1, 0, 0);
app.root.addChild(sphere);
const ring = new pc.Entity('ring');
ring.addComponent('render', { type: 'box' });
const green = new pc.StandardMaterial();
green.diffuse = new pc.Color(0.3, 0.8, 0.5);
green.update();
ring.render.material = green;
const count = 12;
const matrices = new Float32Array(count * 16);
const transform = new pc.Mat4();
for (let i = 0; i < count; i++) {
  const angle = i / count * Math.PI * 2;
  transform.setTRS(new pc.Vec3(Math.cos(angle) * 2.2, -0.7, Math.sin(angle) * 2.2), new pc.Quat().setFromEulerAngles(0, i * 30, 0),
    new pc.Vec3(0.4, 0.4, 0.4));
  matrices.set(transform.data, i * 16);
}
const instances = new pc.VertexBuffer(app.graphicsDevice, pc.VertexFormat.getDefaultInstancingFormat(app.graphicsDevice), count,
  { data: matrices });
ring.render.meshInstances[0].setInstancing(instances);
app.root.addChild(ring);
window.framesDrawn = 0;
app.assets.loadFromUrl('checker.png', 'texture', function (err, asset) {
  if (err) { console.error('checker.png did not load: ' + err); return; }
  const box = new pc.Entity('box');
  box.addComponent('render', { type: 'box' });
  const material = new pc.StandardMaterial();
  material.diffuseMap = asset.resource;
  material.update();
  box.render.material = material;
  box.setPosition(1.2, 0, 0);
  box.setEulerAngles(20, 35, 0);
  app.root.addChild(box);
  app.on('update', function () { window.framesDrawn++; });
});
app.start();
