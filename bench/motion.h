// Sprites that move in straight lines and bounce off the edges of the
// surface, for the native twins of the frame scenes: js/motion.js in C++.
#pragma once

#include <cstddef>
#include <vector>

namespace vxbench {

// x, y, dx, dy of each sprite, in pixels.
inline std::vector<double> make_motion(int count, int width, int height, int size) {
  std::vector<double> motion(static_cast<std::size_t>(count) * 4);
  for (int i = 0; i < count; ++i) {
    motion[4 * i] = (i * 37) % (width - size);
    motion[4 * i + 1] = (i * 91) % (height - size);
    motion[4 * i + 2] = ((i % 7) - 3) * 0.5 + 0.25;
    motion[4 * i + 3] = ((i % 5) - 2) * 0.5 + 0.25;
  }
  return motion;
}

// One step of the sprite at m (x, y, dx, dy); it turns back at an edge.
inline void move_sprite(double* m, double right, double bottom) {
  double x = m[0] + m[2], y = m[1] + m[3];
  if (x < 0 || x > right) { m[2] = -m[2]; x = m[0] + m[2]; }
  if (y < 0 || y > bottom) { m[3] = -m[3]; y = m[1] + m[3]; }
  m[0] = x;
  m[1] = y;
}

}  // namespace vxbench
