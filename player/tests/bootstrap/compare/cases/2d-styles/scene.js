// Colours in every CSS form, linear, radial and conic gradients, patterns of
// an image and of a canvas in each repetition, and globalAlpha.
const ctx = document.getElementById('c').getContext('2d');
window.framesDrawn = 0;
const image = new Image();
image.src = 'checker.png';
const tile = document.createElement('canvas');
tile.width = 16;
tile.height = 16;
const t = tile.getContext('2d');
t.fillStyle = '#fc3';
t.fillRect(0, 0, 16, 16);
t.fillStyle = '#339';
t.beginPath();
t.arc(8, 8, 5, 0, Math.PI * 2);
t.fill();

const colours = ['red', 'RebeccaPurple', '#0a0', '#08f8', '#123456', '#abcdef80', 'rgb(200, 100, 50)', 'rgba(20, 200, 120, 0.5)',
  'rgb(10% 60% 90%)', 'rgb(255 0 128 / 40%)', 'hsl(200, 80%, 40%)', 'hsla(30, 100%, 50%, 0.7)', 'hsl(300deg 60% 70%)',
  'hwb(90 10% 20%)', 'transparent', 'currentcolor'];

function draw() {
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, 320, 240);
  colours.forEach(function (c, i) {
    ctx.fillStyle = '#777';
    ctx.fillStyle = c;
    ctx.fillRect(10 + (i % 8) * 38, 8 + Math.floor(i / 8) * 24, 34, 20);
  });

  const linear = ctx.createLinearGradient(10, 60, 110, 120);
  linear.addColorStop(0, '#f00');
  linear.addColorStop(0.5, 'rgba(255, 255, 0, 0.5)');
  linear.addColorStop(0.5, '#0c0');
  linear.addColorStop(1, '#00f');
  ctx.fillStyle = linear;
  ctx.fillRect(10, 60, 100, 60);

  const radial = ctx.createRadialGradient(160, 90, 5, 170, 95, 40);
  radial.addColorStop(0, '#fff');
  radial.addColorStop(0.6, '#f80');
  radial.addColorStop(1, 'rgba(120, 0, 60, 0)');
  ctx.fillStyle = radial;
  ctx.fillRect(120, 55, 90, 75);

  const conic = ctx.createConicGradient(Math.PI / 4, 260, 90);
  conic.addColorStop(0, '#e22');
  conic.addColorStop(0.33, '#2e2');
  conic.addColorStop(0.66, '#22e');
  conic.addColorStop(1, '#e22');
  ctx.fillStyle = conic;
  ctx.beginPath();
  ctx.arc(260, 90, 35, 0, Math.PI * 2);
  ctx.fill();

  if (image.complete && image.naturalWidth) {
    const patterns = ['repeat', 'repeat-x', 'repeat-y', 'no-repeat'];
    patterns.forEach(function (r, i) {
      ctx.save();
      ctx.translate(10 + i * 76, 140);
      ctx.fillStyle = ctx.createPattern(image, r);
      ctx.fillRect(0, 0, 70, 45);
      ctx.restore();
    });
  }
  const canvasPattern = ctx.createPattern(tile, 'repeat');
  canvasPattern.setTransform({ a: 1, b: 0.3, c: 0, d: 1, e: 5, f: 0 });
  ctx.fillStyle = canvasPattern;
  ctx.fillRect(10, 192, 120, 40);
  ctx.strokeStyle = linear;
  ctx.lineWidth = 6;
  ctx.strokeRect(145, 195, 60, 34);

  [1, 0.75, 0.5, 0.25].forEach(function (a, i) {
    ctx.globalAlpha = a;
    ctx.fillStyle = '#06c';
    ctx.fillRect(220 + i * 22, 190, 30, 40);
  });
  ctx.globalAlpha = 1;
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
