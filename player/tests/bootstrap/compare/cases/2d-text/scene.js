// Text: faces from @font-face and from FontFace, sizes, bold and synthetic
// italic, fillText and strokeText with maxWidth, every textAlign and
// textBaseline, and measureText's metrics drawn as boxes.
const ctx = document.getElementById('c').getContext('2d');
window.framesDrawn = 0;
const serif = new FontFace('Loaded Serif', 'url(DejaVuSerif.ttf)');
document.fonts.add(serif);
let ready = false;
Promise.all([serif.load(), document.fonts.load('12px "Page Sans"'), document.fonts.load('bold 12px "Page Sans"'),
  document.fonts.load('12px PageMono')]).then(function () { ready = true; });

function draw() {
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, 320, 240);
  if (!ready) { requestAnimationFrame(draw); return; }
  ctx.fillStyle = '#000';
  ctx.font = '10px "Page Sans"';
  ctx.fillText('Ten pixels: The quick brown fox jumps over the lazy dog', 4, 12);
  ctx.font = '16px "Page Sans"';
  ctx.fillText('Sixteen: AVATAR To Wo', 4, 32);
  ctx.font = 'bold 18px "Page Sans"';
  ctx.fillStyle = '#a22';
  ctx.fillText('Bold eighteen', 4, 54);
  ctx.font = 'italic 15px "Page Sans"';
  ctx.fillStyle = '#228';
  ctx.fillText('Italic (made)', 150, 54);
  ctx.font = '22px "Loaded Serif"';
  ctx.fillStyle = '#262';
  ctx.fillText('FontFace serif', 4, 80);
  ctx.font = '13px PageMono';
  ctx.fillStyle = '#000';
  ctx.fillText('mono 0123456789', 170, 78);

  ctx.font = '28px "Page Sans"';
  ctx.lineWidth = 1.5;
  ctx.strokeStyle = '#c50';
  ctx.strokeText('Stroked', 4, 112);
  ctx.fillStyle = '#059';
  ctx.fillText('Squeezed into 90', 140, 112, 90);

  // Alignment about a vertical line, baselines about a horizontal one.
  ctx.strokeStyle = '#f88';
  ctx.lineWidth = 1;
  ctx.beginPath();
  ctx.moveTo(160.5, 120); ctx.lineTo(160.5, 180);
  ctx.moveTo(0, 205.5); ctx.lineTo(320, 205.5);
  ctx.stroke();
  ctx.font = '12px "Page Sans"';
  ctx.fillStyle = '#000';
  ['start', 'end', 'left', 'right', 'center'].forEach(function (align, i) {
    ctx.textAlign = align;
    ctx.fillText(align + ' aligned', 160, 132 + i * 11);
  });
  ctx.textAlign = 'left';
  ['top', 'hanging', 'middle', 'alphabetic', 'ideographic', 'bottom'].forEach(function (baseline, i) {
    ctx.textBaseline = baseline;
    ctx.fillText(baseline.slice(0, 5), 4 + i * 52, 205);
  });
  ctx.textBaseline = 'alphabetic';

  // Metrics as boxes around a measured word.
  ctx.font = '20px "Page Sans"';
  const word = 'Jumpy';
  const m = ctx.measureText(word);
  ctx.fillStyle = 'rgba(0, 120, 255, 0.25)';
  ctx.fillRect(240 - m.actualBoundingBoxLeft, 170 - m.actualBoundingBoxAscent, m.actualBoundingBoxLeft + m.actualBoundingBoxRight,
    m.actualBoundingBoxAscent + m.actualBoundingBoxDescent);
  ctx.fillStyle = 'rgba(255, 0, 0, 0.3)';
  ctx.fillRect(240, 170 - m.fontBoundingBoxAscent, m.width, 1);
  ctx.fillRect(240, 170 + m.fontBoundingBoxDescent, m.width, 1);
  ctx.fillStyle = '#000';
  ctx.fillText(word, 240, 170);
  ctx.font = '9px "Page Sans"';
  ctx.fillText(m.width.toFixed(2) + ' ' + m.actualBoundingBoxAscent + ' ' + m.fontBoundingBoxDescent, 240, 230);
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
