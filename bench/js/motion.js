// Sprites that move in straight lines and bounce off the edges of the
// surface, for the frame scenes: x, y, dx, dy of each, in pixels. The C++
// twins move theirs with bench/motion.h, by the same formulas.
function makeMotion(count, width, height, size) {
  var motion = new Float64Array(count * 4);
  for (var i = 0; i < count; i++) {
    motion[4 * i] = (i * 37) % (width - size);
    motion[4 * i + 1] = (i * 91) % (height - size);
    motion[4 * i + 2] = ((i % 7) - 3) * 0.5 + 0.25;
    motion[4 * i + 3] = ((i % 5) - 2) * 0.5 + 0.25;
  }
  return motion;
}

// One step of the sprite whose x is at motion[m]; it turns back at an edge
// (x beyond 0 to right, y beyond 0 to bottom).
function moveSprite(motion, m, right, bottom) {
  var x = motion[m] + motion[m + 2], y = motion[m + 1] + motion[m + 3];
  if (x < 0 || x > right) { motion[m + 2] = -motion[m + 2]; x = motion[m] + motion[m + 2]; }
  if (y < 0 || y > bottom) { motion[m + 3] = -motion[m + 3]; y = motion[m + 1] + motion[m + 3]; }
  motion[m] = x;
  motion[m + 1] = y;
}
