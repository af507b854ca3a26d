/*
 * Draws a moving sprite scene with direct GL calls. The constructor builds the program, textures,
 * index buffer and one vertex buffer per batch, and seeds the motion; frame() then moves each
 * batch's sprites, uploads their vertices and draws them. Both need the same GL context current,
 * and motion_ carries the positions from one frame to the next.
 */
#include "scene.h"

#include <cstdint>

#include "gl_util.h"
#include "sprites.h"

namespace vxbench {

NativeScene::NativeScene(int width, int height) : width_(width), height_(height) {
  program_ = build_program(
      "attribute vec2 position; attribute vec2 uv; uniform mat4 projection; varying vec2 v_uv;\n"
      "void main() { v_uv = uv; gl_Position = projection * vec4(position, 0.0, 1.0); }",
      "precision mediump float; uniform sampler2D image; uniform vec4 tint; varying vec2 v_uv;\n"
      "void main() { gl_FragColor = texture2D(image, v_uv) * tint; }",
      nullptr, 0);
  position_location_ = glGetAttribLocation(program_, "position");
  uv_location_ = glGetAttribLocation(program_, "uv");
  projection_location_ = glGetUniformLocation(program_, "projection");
  tint_location_ = glGetUniformLocation(program_, "tint");
  glUseProgram(program_);
  // Sampler uniforms are set on the program in use, hence after glUseProgram; unit 0 is the one
  // frame() makes active.
  glUniform1i(glGetUniformLocation(program_, "image"), 0);

  make_pixel_projection(width, height, projection_);

  make_sprite_textures(textures_);

  std::vector<uint16_t> indices(kPerBatch * 6);
  for (int q = 0; q < kPerBatch; ++q) {
    // Two triangles share the corners of a quad: q = 1 gives 4, 5, 6 and 4, 6, 7. The indices are
    // 16 bits wide, so 4 * kPerBatch must not exceed 65536.
    const uint16_t quad[6] = {uint16_t(4 * q), uint16_t(4 * q + 1), uint16_t(4 * q + 2),
                              uint16_t(4 * q), uint16_t(4 * q + 2), uint16_t(4 * q + 3)};
    for (int k = 0; k < 6; ++k) indices[6 * q + k] = quad[k];
  }
  glGenBuffers(1, &index_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);

  for (int b = 0; b < kBatches; ++b) {
    // 16 floats a quad: four corners of x, y, u, v. The buffer gets its full size here, since
    // frame() only overwrites its contents.
    vertices_[b].assign(kPerBatch * 16, 0.0f);
    glGenBuffers(1, &buffers_[b]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[b]);
    glBufferData(GL_ARRAY_BUFFER, vertices_[b].size() * 4, vertices_[b].data(), GL_DYNAMIC_DRAW);
  }

  motion_ = make_motion(kQuads, width, height, kSize);
}

void NativeScene::update(int batch, float* vertices) {
  // Limits for a sprite's lower x and y, so that it turns back when its far side would pass the
  // edge.
  const double right = width_ - kSize, bottom = height_ - kSize;
  int first = batch * kPerBatch;
  for (int k = 0; k < kPerBatch; ++k) {
    double* m = &motion_[4 * (first + k)];
    move_sprite(m, right, bottom);
    double x = m[0], y = m[1];
    float* v = vertices + 16 * k;
    v[0] = float(x);
    v[1] = float(y);
    v[2] = 0;
    v[3] = 0;
    v[4] = float(x + kSize);
    v[5] = float(y);
    v[6] = 1;
    v[7] = 0;
    v[8] = float(x + kSize);
    v[9] = float(y + kSize);
    v[10] = 1;
    v[11] = 1;
    v[12] = float(x);
    v[13] = float(y + kSize);
    v[14] = 0;
    v[15] = 1;
  }
}

void NativeScene::frame() {
  glViewport(0, 0, width_, height_);
  glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glUniformMatrix4fv(projection_location_, 1, GL_FALSE, projection_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableVertexAttribArray(position_location_);
  glEnableVertexAttribArray(uv_location_);
  for (int b = 0; b < kBatches; ++b) {
    update(b, vertices_[b].data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[b]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertices_[b].size() * 4, vertices_[b].data());
    // The attribute pointers take the buffer bound at this moment, so they are set again after
    // each bind. A vertex is 16 bytes, with its uv 8 bytes in.
    glVertexAttribPointer(position_location_, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(uv_location_, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glBindTexture(GL_TEXTURE_2D, textures_[b & 1]);
    // The tint shifts with the batch: b = 0 gives green 1 and blue 0.5, b = 4 gives 0.75 for both.
    glUniform4f(tint_location_, 1.0f, float(1 - b / 16.0), float(0.5 + b / 16.0), 0.9f);
    glDrawElements(GL_TRIANGLES, kPerBatch * 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(0));
  }
}

}  // namespace vxbench
