// A 2D-canvas game as such games are written: a tiled background, a few
// hundred sprites (moving, scaled, mirrored, turned, faded), shapes, and a
// text overlay, redrawn every frame. Frame n is the same in every browser.
const canvas = document.getElementById('c');
const ctx = canvas.getContext('2d');
const ship = new Image();
ship.src = 'ship.png';
const tiles = new Image();
tiles.src = 'tiles.png';
let fontsReady = false;
document.fonts.load('bold 16px "Game Sans"').then(function () { return document.fonts.load('12px "Game Sans"'); }).then(function () { fontsReady = true; });
const SPRITES = 400;
let frame = 0;
window.framesDrawn = 0;

function spriteAt(i, t) {
  const x = (i * 97 + t * (1 + i % 5)) % 680 - 20;
  const y = (i * 61 + t * (i % 3)) % 500 - 10;
  return { x: x + (i % 7) / 7, y: y + (i % 4) / 4 };
}

function draw() {
  if (!(ship.complete && ship.naturalWidth && tiles.complete && tiles.naturalWidth && fontsReady)) { requestAnimationFrame(draw); return; }
  const t = Math.min(frame, 2);
  for (let y = 0; y < 480; y += 64) for (let x = 0; x < 640; x += 64) ctx.drawImage(tiles, x, y);
  ctx.fillStyle = 'rgba(0, 0, 30, 0.35)';
  ctx.fillRect(0, 0, 640, 480);
  for (let i = 0; i < SPRITES; i++) {
    const p = spriteAt(i, t);
    const kind = i % 8;
    if (kind < 4) {
      ctx.drawImage(ship, p.x, p.y);
    } else if (kind === 4) {
      ctx.drawImage(ship, p.x, p.y, 48, 48);
    } else if (kind === 5) {
      ctx.save();
      ctx.translate(p.x + 16, p.y);
      ctx.scale(-1, 1);
      ctx.drawImage(ship, -16, 0, 32, 32);
      ctx.restore();
    } else if (kind === 6) {
      ctx.globalAlpha = 0.5;
      ctx.drawImage(ship, 8, 8, 16, 16, p.x, p.y, 24, 24);
      ctx.globalAlpha = 1;
    } else {
      ctx.save();
      ctx.translate(p.x + 16, p.y + 16);
      ctx.rotate((i + t) * 0.05);
      ctx.drawImage(ship, -16, -16);
      ctx.restore();
    }
  }
  // Shapes: health bars and a radar.
  for (let i = 0; i < 12; i++) {
    ctx.fillStyle = '#400';
    ctx.fillRect(20 + i * 50, 440, 40, 8);
    ctx.fillStyle = i % 3 ? '#2c2' : '#fc2';
    ctx.fillRect(20 + i * 50, 440, 40 * ((i * 7 + t) % 10) / 10, 8);
  }
  ctx.strokeStyle = 'rgba(120, 255, 120, 0.8)';
  ctx.lineWidth = 2;
  ctx.beginPath();
  ctx.arc(580, 60, 40, 0, Math.PI * 2);
  ctx.moveTo(580, 60);
  ctx.lineTo(580 + 40 * Math.cos(t * 0.1), 60 + 40 * Math.sin(t * 0.1));
  ctx.stroke();
  // Text overlay.
  ctx.fillStyle = 'rgba(0, 0, 0, 0.6)';
  ctx.fillRect(10, 10, 200, 50);
  ctx.fillStyle = '#fff';
  ctx.font = 'bold 16px "Game Sans"';
  ctx.textBaseline = 'top';
  ctx.fillText('SCORE ' + String(1000 + t * 37).padStart(7, '0'), 20, 18);
  ctx.font = '12px "Game Sans"';
  ctx.fillStyle = '#9cf';
  ctx.fillText('Wave 3   Lives 4   Frame ' + t, 20, 40);
  ctx.textBaseline = 'alphabetic';
  frame++;
  window.framesDrawn++;
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
