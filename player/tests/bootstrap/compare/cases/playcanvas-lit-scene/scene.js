// PlayCanvas's getting-started scene on WebGL 1: a lit box with an image
// texture and a sphere, a camera and a directional light.
const canvas = document.getElementById('c');
const app = new pc.Application(canvas, { graphicsDeviceOptions: { preferWebGl2: false, antialias: false } });
app.setCanvasFillMode(pc.FILLMODE_NONE, 256, 256);
app.setCanvasResolution(pc.RESOLUTION_FIXED, 256, 256);
app.scene.ambientLight = new pc.Color(0.2, 0.2, 0.25);
const camera = new pc.Entity('camera');
camera.addComponent('camera', { clearColor: new pc.Color(0.1, 0.15, 0.2) });
camera.setPosition(0, 1.5, 5);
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
window.framesDrawn = 0;
app.assets.loadFromUrl('checker.png', 'texture', function (err, asset) {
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
