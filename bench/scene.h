// The sprite-batch scene of js/scene.js in C++, call for call: its native twin.
#pragma once

#include <GLES2/gl2.h>

#include <vector>

namespace vxbench {

class NativeScene {
 public:
  NativeScene(int width, int height);
  void frame();

 private:
  static constexpr int kQuads = 2000, kBatches = 8, kPerBatch = kQuads / kBatches, kSize = 4;
  void update(int batch, float* vertices);
  int width_, height_;
  GLuint program_ = 0, index_buffer_ = 0;
  GLint position_location_ = -1, uv_location_ = -1;
  GLint projection_location_ = -1, tint_location_ = -1;
  GLuint textures_[2] = {};
  GLuint buffers_[kBatches] = {};
  std::vector<float> vertices_[kBatches];
  std::vector<double> motion_;
  float projection_[16];
};

}  // namespace vxbench
