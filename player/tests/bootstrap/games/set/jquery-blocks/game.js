// A block breaker in the style of jQuery-era canvas games: the canvas and the
// score are made from markup with jQuery, the ball bounces for a fixed number
// of frames and then the picture stays, so any browser's last frame is alike.
$(function () {
  var $canvas = $('<canvas width="400" height="300" id="board"></canvas>');
  $('#stage').append($canvas);
  var ctx = $canvas[0].getContext('2d');
  var blocks = [];
  for (var row = 0; row < 4; row++) {
    for (var col = 0; col < 8; col++) blocks.push({ x: 10 + col * 48, y: 20 + row * 22, alive: true, colour: ['#e33', '#e93', '#3c3', '#39e'][row] });
  }
  var ball = { x: 200, y: 200, dx: 3, dy: -3 };
  var paddle = { x: 160 };
  var score = 0;
  var frame = 0;
  $(document).on('keydown', function (e) { if (e.which === 37) paddle.x -= 10; if (e.which === 39) paddle.x += 10; });
  if (!$.support || typeof $.support.opacity !== 'boolean') throw new Error('jQuery found no support flags');

  function step() {
    ball.x += ball.dx;
    ball.y += ball.dy;
    if (ball.x < 6 || ball.x > 394) ball.dx = -ball.dx;
    if (ball.y < 6) ball.dy = -ball.dy;
    paddle.x = Math.max(0, Math.min(320, ball.x - 40));
    if (ball.y > 270 && ball.y < 280 && ball.x > paddle.x && ball.x < paddle.x + 80) ball.dy = -Math.abs(ball.dy);
    if (ball.y > 300) { ball.y = 200; ball.dy = -3; }
    $.each(blocks, function (i, b) {
      if (b.alive && ball.x > b.x && ball.x < b.x + 44 && ball.y > b.y && ball.y < b.y + 18) {
        b.alive = false;
        ball.dy = -ball.dy;
        score += 10;
      }
    });
    $('#hud .score').text(score);
  }

  function draw() {
    ctx.fillStyle = '#112';
    ctx.fillRect(0, 0, 400, 300);
    $.each($.grep(blocks, function (b) { return b.alive; }), function (i, b) {
      ctx.fillStyle = b.colour;
      ctx.fillRect(b.x, b.y, 44, 18);
    });
    ctx.fillStyle = '#ddd';
    ctx.fillRect(paddle.x, 280, 80, 8);
    ctx.beginPath();
    ctx.arc(ball.x, ball.y, 6, 0, Math.PI * 2);
    ctx.fill();
    ctx.fillStyle = '#fd4';
    ctx.fillRect(0, 296, Math.min(400, Number($('#hud .score').text()) * 2), 4);
  }

  (function loop() {
    if (frame < 150) { step(); frame++; }
    draw();
    requestAnimationFrame(loop);
  })();
});
