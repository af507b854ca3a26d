// What the native twins of the frame scenes share: js/sprites.js in C++.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vxbench {

// Two 16x16 RGBA textures, sampled nearest.
inline void make_sprite_textures(GLuint textures[2]) {
  for (int t = 0; t < 2; ++t) {
    uint8_t pixels[16 * 16 * 4];
    for (int q = 0; q < 16 * 16; ++q) {
      pixels[4 * q] = static_cast<uint8_t>(t ? 255 : (q * 7) & 255);
      pixels[4 * q + 1] = static_cast<uint8_t>(t ? (q * 3) & 255 : 128);
      pixels[4 * q + 2] = static_cast<uint8_t>((q * 11) & 255);
      pixels[4 * q + 3] = 255;
    }
    glGenTextures(1, &textures[t]);
    glBindTexture(GL_TEXTURE_2D, textures[t]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
}

// The orthographic projection of the surface's pixels, y down.
inline void make_pixel_projection(int width, int height, float projection[16]) {
  const float p[16] = {2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i) projection[i] = p[i];
}

// Sprites that move in straight lines and bounce off the edges of the
// surface: x, y, dx, dy of each, in pixels.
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
  if (x < 0 || x > right) {
    m[2] = -m[2];
    x = m[0] + m[2];
  }
  if (y < 0 || y > bottom) {
    m[3] = -m[3];
    y = m[1] + m[3];
  }
  m[0] = x;
  m[1] = y;
}

}  // namespace vxbench
