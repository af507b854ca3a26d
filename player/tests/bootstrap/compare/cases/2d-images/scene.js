// drawImage in its three forms from images and canvases, scaled with and
// without smoothing, flipped and turned; getImageData, putImageData and
// createImageData.
const ctx = document.getElementById('c').getContext('2d');
window.framesDrawn = 0;
const names = ['checker.png', 'gradient.png', 'arrow.png'];
const images = names.map(function (name) { const i = new Image(); i.src = name; return i; });
const offscreen = document.createElement('canvas');
offscreen.width = 40;
offscreen.height = 30;
const o = offscreen.getContext('2d');
o.fillStyle = '#246';
o.fillRect(0, 0, 40, 30);
o.fillStyle = 'rgba(255, 200, 0, 0.7)';
o.beginPath();
o.arc(20, 15, 12, 0, Math.PI * 2);
o.fill();

function draw() {
  ctx.fillStyle = '#ddd';
  ctx.fillRect(0, 0, 320, 240);
  if (!images.every(function (i) { return i.complete && i.naturalWidth; })) { requestAnimationFrame(draw); return; }
  const [checker, gradient, arrow] = images;
  ctx.drawImage(checker, 4, 4);
  ctx.drawImage(gradient, 40.5, 4.25);
  ctx.drawImage(arrow, 76, 4, 48, 48);
  ctx.drawImage(checker, 8, 8, 16, 16, 130, 4, 48, 48);
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(arrow, 184, 4, 48, 48);
  ctx.drawImage(gradient, 0, 0, 32, 32, 238, 4, 20, 20);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'medium';
  ctx.drawImage(checker, 262, 4, 20, 20);
  ctx.imageSmoothingQuality = 'low';
  // A source rectangle past the image's edge, and negative sizes.
  ctx.drawImage(checker, 16, 16, 40, 40, 4, 60, 50, 50);
  ctx.drawImage(arrow, 32, 32, -32, -32, 60, 60, 40, 40);
  // From canvases, with alpha and transforms.
  ctx.drawImage(offscreen, 110, 60);
  ctx.globalAlpha = 0.5;
  ctx.drawImage(offscreen, 150, 60, 80, 60);
  ctx.globalAlpha = 1;
  ctx.save();
  ctx.translate(270, 90);
  ctx.rotate(0.5);
  ctx.drawImage(arrow, -20, -20, 40, 40);
  ctx.restore();
  ctx.save();
  ctx.scale(-1, 1);
  ctx.drawImage(arrow, -300, 130, 30, 30);
  ctx.restore();

  // Pixels: read a block, change it and put it back elsewhere, with a dirty
  // rectangle, and write made ones.
  const block = ctx.getImageData(4, 4, 32, 32);
  for (let i = 0; i < block.data.length; i += 4) block.data[i] = 255 - block.data[i];
  ctx.putImageData(block, 4, 130);
  ctx.putImageData(block, 40, 130, 8, 8, 16, 24);
  const made = ctx.createImageData(40, 20);
  for (let y = 0; y < 20; y++) {
    for (let x = 0; x < 40; x++) {
      const i = (y * 40 + x) * 4;
      made.data[i] = x * 6; made.data[i + 1] = y * 12; made.data[i + 2] = 200; made.data[i + 3] = 120 + x * 3;
    }
  }
  ctx.putImageData(made, 80, 130);
  const copy = new ImageData(new Uint8ClampedArray(made.data), 40);
  ctx.putImageData(copy, 80, 155);
  const edge = ctx.getImageData(300, 220, 40, 40);
  ctx.putImageData(edge, 130, 180);
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
