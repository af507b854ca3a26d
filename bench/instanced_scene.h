// The instanced sprite scene of js/instanced.js in C++, call for call: the
// native twin of the WebGL 2 frame (OpenGL ES 3.0).
#pragma once

#include <GLES3/gl3.h>

#include <vector>

namespace vxbench {

class NativeInstancedScene {
 public:
  NativeInstancedScene(int width, int height);
  void frame();

 private:
  static constexpr int kSprites = 4000, kBatches = 4, kPerBatch = kSprites / kBatches, kSize = 4;
  void update(int batch, float* instances);
  int width_, height_;
  GLuint program_ = 0, corner_buffer_ = 0, index_buffer_ = 0;
  GLint projection_location_ = -1, tint_location_ = -1;
  GLuint textures_[2] = {};
  GLuint vertex_arrays_[kBatches] = {};
  GLuint buffers_[kBatches] = {};
  std::vector<float> instances_[kBatches];
  std::vector<double> motion_;
  float projection_[16];
};

}  // namespace vxbench
