// Rectangles, every path segment, both fill rules, and strokes with each
// width, cap, join, miter limit and dash pattern.
const ctx = document.getElementById('c').getContext('2d');
window.framesDrawn = 0;

function draw() {
  ctx.fillStyle = '#f4f1e8';
  ctx.fillRect(0, 0, 320, 240);
  ctx.clearRect(300, 0, 20, 20);
  ctx.fillStyle = '#2a6';
  ctx.fillRect(10.5, 10.25, 40, 30);
  ctx.strokeStyle = '#124';
  ctx.lineWidth = 3;
  ctx.strokeRect(60, 10, 40, 30);

  // Lines, quadratic and cubic curves, arcTo, arcs, ellipses, rect, roundRect.
  ctx.beginPath();
  ctx.moveTo(110, 40);
  ctx.lineTo(125, 10);
  ctx.quadraticCurveTo(140, 50, 155, 10);
  ctx.bezierCurveTo(165, 0, 175, 60, 190, 20);
  ctx.arcTo(210, 10, 210, 40, 12);
  ctx.lineTo(210, 45);
  ctx.lineWidth = 2;
  ctx.strokeStyle = '#a23';
  ctx.stroke();

  ctx.beginPath();
  ctx.arc(240, 30, 18, 0.3, Math.PI * 1.6);
  ctx.closePath();
  ctx.fillStyle = '#36c';
  ctx.fill();
  ctx.beginPath();
  ctx.arc(280, 30, 15, 0, Math.PI * 2, true);
  ctx.moveTo(305, 30);
  ctx.arc(280, 30, 25, 0, -Math.PI * 0.75, true);
  ctx.stroke();

  ctx.beginPath();
  ctx.ellipse(40, 80, 30, 14, Math.PI / 6, 0, Math.PI * 2);
  ctx.fillStyle = '#c80';
  ctx.fill();
  ctx.beginPath();
  ctx.ellipse(110, 80, 30, 14, -0.4, Math.PI * 0.2, Math.PI * 1.3, false);
  ctx.stroke();

  ctx.beginPath();
  ctx.rect(150, 60, 40, 35);
  ctx.roundRect(200, 60, 50, 35, [10, 4, 14, 0]);
  ctx.roundRect(260, 60, 50, 35, 12);
  ctx.fillStyle = 'rgba(90, 40, 160, 0.8)';
  ctx.fill();

  // Fill rules on a self-overlapping star and nested squares.
  function star(cx, cy) {
    ctx.beginPath();
    for (let i = 0; i < 5; i++) {
      const a = -Math.PI / 2 + i * 4 * Math.PI / 5;
      ctx.lineTo(cx + 28 * Math.cos(a), cy + 28 * Math.sin(a));
    }
    ctx.closePath();
  }
  ctx.fillStyle = '#d33';
  star(40, 140);
  ctx.fill('nonzero');
  star(105, 140);
  ctx.fill('evenodd');
  ctx.beginPath();
  ctx.rect(140, 112, 56, 56);
  ctx.rect(152, 124, 32, 32);
  ctx.fillStyle = '#385';
  ctx.fill('evenodd');
  const path = new Path2D('M210 115 h50 v50 h-50 z M222 127 v26 h26 v-26 z');
  ctx.fillStyle = '#58c';
  ctx.fill(path);
  ctx.strokeStyle = '#000';
  ctx.lineWidth = 1;
  ctx.stroke(path);

  // Caps, joins, miter limit, dashes.
  const caps = ['butt', 'round', 'square'];
  ctx.strokeStyle = '#234';
  ctx.lineWidth = 8;
  caps.forEach(function (cap, i) {
    ctx.lineCap = cap;
    ctx.beginPath();
    ctx.moveTo(20, 190 + i * 16);
    ctx.lineTo(80, 190 + i * 16);
    ctx.stroke();
  });
  ctx.lineCap = 'butt';
  const joins = ['miter', 'round', 'bevel'];
  joins.forEach(function (join, i) {
    ctx.lineJoin = join;
    ctx.beginPath();
    ctx.moveTo(100 + i * 40, 230);
    ctx.lineTo(115 + i * 40, 185);
    ctx.lineTo(130 + i * 40, 230);
    ctx.stroke();
  });
  ctx.lineJoin = 'miter';
  ctx.miterLimit = 2;
  ctx.beginPath();
  ctx.moveTo(225, 230);
  ctx.lineTo(235, 185);
  ctx.lineTo(245, 230);
  ctx.stroke();
  ctx.miterLimit = 10;
  ctx.lineWidth = 3;
  ctx.setLineDash([10, 5, 2, 5]);
  ctx.lineDashOffset = 3;
  ctx.beginPath();
  ctx.moveTo(260, 185);
  ctx.lineTo(310, 185);
  ctx.arc(285, 212, 20, 0, Math.PI * 2);
  ctx.stroke();
  ctx.setLineDash([]);
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
