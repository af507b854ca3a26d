// The conversions read plain numbers inline (small integers and heap
// numbers) and ask the engine for every other value. Both paths must give
// the same bits: each number goes through once as itself (the inline path)
// and once wrapped in a Number object (the engine's path, through valueOf).
#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// Small integers, heap numbers and the odd doubles: signed zero, NaN, the
// infinities, subnormals, values beyond 32 and 64 bits, halves that round.
// clang-format off
const char* const kNumbers[] = {
    "0",          "-0",          "1",           "-1",         "0.5",         "-0.5",        "2.5",
    "-2.9",       "0.1",         "1/3",         "NaN",        "Infinity",    "-Infinity",   "5e-324",
    "-5e-324",    "1e-40",       "3.4028235e38", "3.4028236e38", "1e300",     "-1e300",      "2**31 - 1",
    "2**31",      "-(2**31)",    "-(2**31) - 1", "2**32",      "2**32 + 0.5", "2**53",       "2**53 + 2",
    "-(2**53) - 2", "2**63",     "-(2**63)",    "2**64 + 2**12", "1e20",      "4294967295.9", "-4294967295.9",
};
// clang-format on

const char kProgram[] =
    "var vs = _gl.createShader(_gl.VERTEX_SHADER);"
    "_gl.shaderSource(vs, 'uniform int i; uniform float f; attribute vec4 p;"
    " void main() { gl_Position = p + vec4(float(i), f, 0.0, 0.0); }');"
    "_gl.compileShader(vs);"
    "var fs = _gl.createShader(_gl.FRAGMENT_SHADER);"
    "_gl.shaderSource(fs, 'void main() { gl_FragColor = vec4(1.0); }');"
    "_gl.compileShader(fs);"
    "var program = _gl.createProgram(); _gl.attachShader(program, vs); _gl.attachShader(program, fs);"
    "_gl.linkProgram(program); _gl.useProgram(program);"
    "var buffer = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, buffer);"
    "program + ':' + _gl.getUniformLocation(program, 'i') + ':' + _gl.getUniformLocation(program, 'f')";

struct Seen {
  int32_t int32;        // uniform1i: int32 conversion
  uint32_t float_bits;  // uniform1f: float conversion
  uintptr_t offset;     // vertexAttribPointer's offset: integer conversion at full width
  GLboolean flag;       // depthMask: flag conversion
};

bool operator==(const Seen& a, const Seen& b) {
  return a.int32 == b.int32 && a.float_bits == b.float_bits && a.offset == b.offset && a.flag == b.flag;
}

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{int32 " << s.int32 << ", float bits " << std::hex << s.float_bits << ", offset " << s.offset
             << std::dec << ", flag " << int(s.flag) << "}";
}

}  // namespace

TEST_F(VornixTest, InlineAndEnginePathsOfTheNumberConversionsGiveTheSameBits) {
  rt.boot_for_eval();
  std::string made = rt.eval(kProgram);
  size_t first = made.find(':'), second = made.rfind(':');
  GLuint program = static_cast<GLuint>(std::stoul(made.substr(0, first)));
  GLint int_location = std::stoi(made.substr(first + 1, second - first - 1));
  GLint float_location = std::stoi(made.substr(second + 1));
  ASSERT_GE(int_location, 0) << made;
  ASSERT_GE(float_location, 0) << made;

  auto seen_after = [&](const std::string& value) {
    std::string code = "var x = " + value + "; _gl.uniform1i(" + std::to_string(int_location) + ", x); _gl.uniform1f(" +
                       std::to_string(float_location) + ", x); _gl.vertexAttribPointer(0, 4, _gl.FLOAT, 0, 0, x);" +
                       " _gl.depthMask(x); 'done'";
    EXPECT_EQ(rt.eval(code), "done") << value;
    Seen seen{};
    glGetUniformiv(program, int_location, &seen.int32);
    GLfloat f = 0;
    glGetUniformfv(program, float_location, &f);
    std::memcpy(&seen.float_bits, &f, sizeof(f));
    void* pointer = nullptr;
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    seen.offset = reinterpret_cast<uintptr_t>(pointer);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &seen.flag);
    return seen;
  };

  for (const char* number : kNumbers) {
    // Something else first, so that a call that changed nothing cannot pass.
    seen_after("12345.75");
    Seen inline_path = seen_after(std::string("(") + number + ")");
    seen_after("12345.75");
    Seen engine_path = seen_after(std::string("new Number(") + number + ")");
    EXPECT_EQ(inline_path, engine_path) << number;
  }
  // A spot check that the paths are right, not only alike.
  Seen half = seen_after("-2.9");
  EXPECT_EQ(half.int32, -2);
  float expected = -2.9f;
  uint32_t expected_bits;
  std::memcpy(&expected_bits, &expected, sizeof(expected));
  EXPECT_EQ(half.float_bits, expected_bits);
  EXPECT_EQ(half.offset, static_cast<uintptr_t>(-2));
  EXPECT_EQ(half.flag, 254);  // the low 8 bits of -2, which GL keeps as given
}
