// Draws never read an enabled attribute array that has no buffer behind it:
// GL would read it from client memory at an address the counts choose.
#include "gl_fixtures.h"

using vxtest::VornixTest;

namespace {

// A full-surface triangle from a buffer at attribute 0; attribute 5 is
// enabled with no buffer ever given to it.
const char kScene[] =
    "var p = program('attribute vec4 a; void main() { gl_Position = a; }', plainFragment);"
    "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
    "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), _gl.STATIC_DRAW);"
    "_gl.vertexAttribPointer(0, 2, _gl.FLOAT, 0, 0, 0); _gl.enableVertexAttribArray(0);"
    "var e = _gl.createBuffer(); _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, e);"
    "_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), _gl.STATIC_DRAW);"
    "_gl.enableVertexAttribArray(5);"
    "function clear() { _gl.clearColor(0, 0, 0, 0); _gl.clear(_gl.COLOR_BUFFER_BIT); }";

unsigned centre_red() {
  unsigned char pixel[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return pixel[0];
}

}  // namespace

TEST_F(VornixTest, DrawsWithAnEnabledArrayWithoutABufferAreNotMade) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kScene);
  struct Case {
    const char* draw;
    unsigned red;
  } cases[] = {
      {"clear(); _gl.drawArrays(_gl.TRIANGLES, 0, 3)", 0},
      {"clear(); _gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0)", 0},
      // Once the array reads a buffer, or is disabled, the draws are made.
      {"clear(); _gl.disableVertexAttribArray(5); _gl.drawArrays(_gl.TRIANGLES, 0, 3)", 255},
      {"clear(); _gl.enableVertexAttribArray(5); _gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0)", 0},
      {"clear(); _gl.vertexAttribPointer(5, 2, _gl.FLOAT, 0, 0, 0);"
       " _gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0)",
       255},
      {"clear(); _gl.drawArrays(_gl.TRIANGLES, 0, 3)", 255},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(rt.eval(std::string(c.draw) + "; _gl.finish(); _gl.getError()"), "0") << c.draw;
    EXPECT_EQ(centre_red(), c.red) << c.draw;
  }
}

TEST_F(VornixTest, APointerCallThatGlRefusesDoesNotCountAsABuffer) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kScene);
  // Size 7 is refused by GL: attribute 5 still has no buffer.
  EXPECT_JS("_gl.vertexAttribPointer(5, 7, _gl.FLOAT, 0, 0, 0); _gl.getError() === _gl.INVALID_VALUE", "true");
  EXPECT_JS("clear(); _gl.drawArrays(_gl.TRIANGLES, 0, 3); _gl.finish(); _gl.getError()", "0");
  EXPECT_EQ(centre_red(), 0u);
  // An index past the last array: GL's own error only, nothing added.
  EXPECT_JS("_gl.vertexAttribPointer(1000, 2, _gl.FLOAT, 0, 0, 0); [_gl.getError(), _gl.getError()].join()", "1281,0");
}

TEST_F(VornixTest, ANewSurfaceForgetsWhichArraysHadBuffers) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kScene);
  EXPECT_JS(
      "_gl.vertexAttribPointer(5, 2, _gl.FLOAT, 0, 0, 0); clear(); _gl.drawArrays(_gl.TRIANGLES, 0, 3);"
      " _gl.finish(); _gl.getError()",
      "0");
  EXPECT_EQ(centre_red(), 255u);
  // A new context comes with a new surface: the library asks GL again, and
  // on this (same) context the buffers are still there.
  rt.surface_changed(64, 64);
  EXPECT_JS("clear(); _gl.drawArrays(_gl.TRIANGLES, 0, 3); _gl.finish(); _gl.getError()", "0");
  EXPECT_EQ(centre_red(), 255u);
}
