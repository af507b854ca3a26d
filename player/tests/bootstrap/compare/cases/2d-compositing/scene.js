// Every globalCompositeOperation on a cell of its own, transforms with save
// and restore, clipping, and shadows of shapes, strokes and text.
const ctx = document.getElementById('c').getContext('2d');
window.framesDrawn = 0;
const operations = ['source-over', 'source-in', 'source-out', 'source-atop', 'destination-over', 'destination-in',
  'destination-out', 'destination-atop', 'lighter', 'copy', 'xor', 'multiply', 'screen', 'overlay', 'darken', 'lighten',
  'color-dodge', 'color-burn', 'hard-light', 'soft-light', 'difference', 'exclusion', 'hue', 'saturation', 'color', 'luminosity'];
const cell = document.createElement('canvas');
cell.width = 36;
cell.height = 36;
const c = cell.getContext('2d');

function draw() {
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, 320, 240);
  operations.forEach(function (op, i) {
    c.globalCompositeOperation = 'source-over';
    c.clearRect(0, 0, 36, 36);
    c.fillStyle = 'rgba(20, 110, 220, 0.9)';
    c.fillRect(2, 2, 22, 22);
    c.globalCompositeOperation = op;
    c.fillStyle = 'rgba(240, 60, 40, 0.8)';
    c.beginPath();
    c.arc(22, 22, 12, 0, Math.PI * 2);
    c.fill();
    ctx.drawImage(cell, 4 + (i % 9) * 35, 4 + Math.floor(i / 9) * 36);
  });

  // Transforms, save and restore.
  ctx.save();
  ctx.translate(40, 150);
  ctx.rotate(Math.PI / 7);
  ctx.scale(1.4, 0.8);
  ctx.fillStyle = '#3a7';
  ctx.fillRect(-20, -15, 40, 30);
  ctx.save();
  ctx.transform(1, 0.3, -0.2, 1, 10, 0);
  ctx.strokeStyle = '#204';
  ctx.lineWidth = 3;
  ctx.strokeRect(-15, -10, 30, 20);
  ctx.restore();
  ctx.restore();
  ctx.setTransform(1, 0, 0, 1, 90, 120);
  ctx.fillStyle = '#e83';
  ctx.fillRect(0, 0, 20, 20);
  ctx.resetTransform();

  // Clipping: a circle, then a clip inside the clip.
  ctx.save();
  ctx.beginPath();
  ctx.arc(150, 160, 32, 0, Math.PI * 2);
  ctx.clip();
  ctx.fillStyle = '#48c';
  ctx.fillRect(110, 120, 80, 80);
  ctx.beginPath();
  ctx.rect(150, 120, 40, 40);
  ctx.clip();
  ctx.fillStyle = '#fd4';
  ctx.fillRect(110, 120, 80, 80);
  ctx.restore();
  ctx.fillStyle = 'rgba(0, 0, 0, 0.4)';
  ctx.fillRect(185, 125, 10, 70);

  // Shadows.
  ctx.shadowColor = 'rgba(0, 0, 0, 0.6)';
  ctx.shadowBlur = 8;
  ctx.shadowOffsetX = 5;
  ctx.shadowOffsetY = 4;
  ctx.fillStyle = '#c33';
  ctx.fillRect(210, 125, 40, 30);
  ctx.shadowColor = '#36f';
  ctx.shadowBlur = 0;
  ctx.shadowOffsetX = -3;
  ctx.shadowOffsetY = 3;
  ctx.strokeStyle = '#222';
  ctx.lineWidth = 4;
  ctx.beginPath();
  ctx.arc(285, 140, 16, 0, Math.PI * 2);
  ctx.stroke();
  ctx.shadowColor = 'rgba(200, 0, 120, 0.8)';
  ctx.shadowBlur = 4;
  ctx.shadowOffsetX = 2;
  ctx.shadowOffsetY = 2;
  ctx.save();
  ctx.translate(230, 200);
  ctx.rotate(-0.2);
  ctx.fillStyle = '#2b5';
  ctx.fillRect(-25, -15, 50, 30);
  ctx.restore();
  ctx.shadowColor = 'rgba(0, 0, 0, 0)';
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
