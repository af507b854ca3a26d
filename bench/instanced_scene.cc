/*
 * Draws 4000 moving sprites as four instanced draws of 1000, with the sprite data rewritten on the
 * CPU every frame. The constructor builds the program, the textures and one vertex array per
 * batch, all sharing one corner buffer and one index buffer. Each frame() then moves a batch,
 * uploads its floats and draws it before going on to the next. Positions carry over between frames
 * in motion_, four doubles per sprite. Both steps need a current OpenGL ES 3.0 context.
 */
#include "instanced_scene.h"

#include <cstdint>

#include "gl_util.h"
#include "sprites.h"

namespace vxbench {

NativeInstancedScene::NativeInstancedScene(int width, int height) : width_(width), height_(height) {
  // The layout qualifiers fix locations 0 and 1, which the attribute calls below rely on, so no
  // names are passed. The factor 4.0 on the corner must stay equal to kSize, which update() uses
  // for the edges.
  program_ = build_program(
      "#version 300 es\n"
      "layout(location = 0) in vec2 corner; layout(location = 1) in vec4 sprite;\n"
      "uniform mat4 projection; out vec2 v_uv; out float v_shade;\n"
      "void main() { v_uv = vec2(sprite.z + corner.x * 0.5, corner.y); v_shade = sprite.w;\n"
      "  gl_Position = projection * vec4(sprite.xy + corner * 4.0, 0.0, 1.0); }",
      "#version 300 es\n"
      "precision mediump float; uniform sampler2D image; uniform vec4 tint; in vec2 v_uv; in float v_shade;\n"
      "out vec4 color;\n"
      "void main() { color = texture(image, v_uv) * tint * vec4(v_shade, v_shade, v_shade, 1.0); }",
      nullptr, 0);
  projection_location_ = glGetUniformLocation(program_, "projection");
  tint_location_ = glGetUniformLocation(program_, "tint");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);

  make_pixel_projection(width, height, projection_);

  make_sprite_textures(textures_);

  const float corners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  glGenBuffers(1, &corner_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, corner_buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glGenBuffers(1, &index_buffer_);

  for (int b = 0; b < kBatches; ++b) {
    glGenVertexArrays(1, &vertex_arrays_[b]);
    glBindVertexArray(vertex_arrays_[b]);
    // The index buffer binding belongs to the vertex array, so each one binds it again, though the
    // data is uploaded only once.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    if (b == 0) {
      const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, corner_buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void*>(0));
    instances_[b].assign(kPerBatch * 4, 0.0f);
    glGenBuffers(1, &buffers_[b]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[b]);
    glBufferData(GL_ARRAY_BUFFER, instances_[b].size() * 4, instances_[b].data(), GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(1);
    // The pointer call captures the buffer bound at that moment, so buffers_[b] must be bound
    // first.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(0));
    // Steps the sprite attribute once per instance, while the corner still steps per vertex.
    glVertexAttribDivisor(1, 1);
  }
  glBindVertexArray(0);

  motion_ = make_motion(kSprites, width, height, kSize);
}

void NativeInstancedScene::update(int batch, float* instances) {
  const double right = width_ - kSize, bottom = height_ - kSize;
  // Batch 2, for example, owns sprites 2000 to 2999.
  int first = batch * kPerBatch;
  for (int k = 0; k < kPerBatch; ++k) {
    double* m = &motion_[4 * (first + k)];
    move_sprite(m, right, bottom);
    float* v = instances + 4 * k;
    v[0] = float(m[0]);
    v[1] = float(m[1]);
    // Odd sprites take the right half of the texture, and the shade cycles from 0.5 to 1.0: k = 7
    // gives 0.5 and 0.75.
    v[2] = float((k & 1) * 0.5);
    v[3] = float(0.5 + (k % 5) * 0.125);
  }
}

void NativeInstancedScene::frame() {
  glViewport(0, 0, width_, height_);
  glClearColor(0.05f, 0.1f, 0.1f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glUniformMatrix4fv(projection_location_, 1, GL_FALSE, projection_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (int b = 0; b < kBatches; ++b) {
    update(b, instances_[b].data());
    glBindVertexArray(vertex_arrays_[b]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[b]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, instances_[b].size() * 4, instances_[b].data());
    glBindTexture(GL_TEXTURE_2D, textures_[b & 1]);
    glUniform4f(tint_location_, 1.0f, float(1 - b / 8.0), float(0.5 + b / 8.0), 0.85f);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(0), kPerBatch);
  }
  // Keeps later index buffer or attribute changes out of the last batch's vertex array.
  glBindVertexArray(0);
}

}  // namespace vxbench
