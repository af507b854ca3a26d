// Offsets and sizes around 2^31, 2^32 and 2^62 on every path that hands
// them to GL, with the answers expected where pointers have 64 bits and
// where they have 32 (the same tests run in the 32-bit build): a value that
// does not fit the target's GLintptr, pointer or size_t never reaches GL as
// one that names bytes inside a buffer or a view.
#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl31.h>

#include "gl_fixtures.h"

using vxtest::VornixTest;
using namespace gltest;

namespace {

constexpr bool kPointers64 = sizeof(void*) == 8;
constexpr uint64_t k2To31 = uint64_t{1} << 31;
constexpr uint64_t k2To32 = uint64_t{1} << 32;

}  // namespace

TEST_F(VornixTest, BufferSubDataOffsetsWhoseLowBitsFitNeverWriteThere) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(64).map((x, i) => i), _gl.STATIC_DRAW); _gl.getError()",
      "0");
  std::vector<unsigned char> expected(64);
  for (int i = 0; i < 64; ++i) expected[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  // Each offset's low 32 bits (or its end's) name bytes inside the buffer.
  // clang-format off
  const char* offsets[] = {
      "2**31 - 16", "2**31 - 8",   "2**31",         "2**31 + 8",    "2**32",        "2**32 + 8",   "2**32 + 16",
      "2**33 + 8",  "2**62 - 2**32", "2**62",       "2**62 + 2**12", "2**63",       "-(2**31)",    "-(2**31) - 8",
      "-(2**32) + 8", "-(2**62)",  "2**32 * 3 + 40",
  };
  // clang-format on
  for (const char* offset : offsets) {
    for (const char* data :
         {"new Uint8Array(16).fill(0xEE)", "new Uint8Array(8).fill(0xEE)", "new DataView(new ArrayBuffer(24))"}) {
      EXPECT_JS(std::string("_gl.bufferSubData(_gl.ARRAY_BUFFER, ") + offset + ", " + data + "); _gl.getError()",
                "1281")
          << offset << " with " << data;
    }
  }
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
  // The same data at an offset inside the buffer lands there.
  EXPECT_JS("_gl.bufferSubData(_gl.ARRAY_BUFFER, 8, new Uint8Array(16).fill(0xEE)); _gl.getError()", "0");
  for (int i = 8; i < 24; ++i) expected[static_cast<size_t>(i)] = 0xEE;
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
}

TEST_F(VornixTest, AttributeOffsetsBeyondAPointerPassAsAnOffsetBeyondEveryBuffer) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(64), _gl.STATIC_DRAW); _gl.getError()",
      "0");
  struct Case {
    const char* offset;
    uint64_t with_64_bit_pointers;
    uint64_t with_32_bit_pointers;
  };
  const Case cases[] = {
      {"2**31 - 4", k2To31 - 4, k2To31 - 4},
      {"2**31", k2To31, k2To31},
      {"2**32 - 4", k2To32 - 4, k2To32 - 4},
      {"2**32", k2To32, k2To31},
      {"2**32 + 4", k2To32 + 4, k2To31},
      {"2**62 + 2**12", (uint64_t{1} << 62) + 4096, k2To31},
      {"2**64", UINT64_MAX >> 1, k2To31},  // integer conversion stops at 2^63 - 1
      {"-4", UINT64_MAX - 3, k2To32 - 4},
      {"-(2**31)", UINT64_MAX - k2To31 + 1, k2To31},
      {"-(2**31) - 4", UINT64_MAX - k2To31 - 3, k2To31},
      {"-(2**32) + 4", UINT64_MAX - k2To32 + 5, k2To31},
  };
  for (const Case& c : cases) {
    EXPECT_JS(std::string("_gl.vertexAttribPointer(1, 4, _gl.FLOAT, false, 0, ") + c.offset + "); _gl.getError()", "0");
    void* pointer = nullptr;
    glGetVertexAttribPointerv(1, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)),
              kPointers64 ? c.with_64_bit_pointers : c.with_32_bit_pointers)
        << c.offset;
  }
}

TEST_F(VornixTest, PixelSizesPastWhatMemoryHoldsUploadNoView) {
  rt.boot_for_eval();
  // The bytes GL would read under the unpack state: a row length, skipped
  // rows and pixels make sizes whose low 32 (or 64) bits are small.
  struct Case {
    const char* state;  // pixelStorei calls (reset after)
    const char* image;  // width, height, border, format, type
    const char* bytes;  // bytes GL reads, for the reader
  };
  const Case cases[] = {
      {"_gl.pixelStorei(0x0CF2, 2**29)", "1, 2, 0, 6408, 5121", "2^31 + 4"},
      {"_gl.pixelStorei(0x0CF2, 2**30)", "1, 2, 0, 6408, 5121", "2^32 + 4"},
      {"_gl.pixelStorei(0x0CF2, 2**28)", "1, 2, 0, 6408, 5126", "2^32 + 16"},
      {"_gl.pixelStorei(0x0CF2, 2**30); _gl.pixelStorei(0x0CF3, 2**30)", "1, 1, 0, 6408, 5126", "2^64 + 16"},
      {"_gl.pixelStorei(0x0CF2, 4); _gl.pixelStorei(0x0CF3, 2**28)", "1, 1, 0, 6408, 5121", "2^32 + 4"},
      {"_gl.pixelStorei(0x0CF4, 2**30 - 1)", "1, 1, 0, 6408, 5121", "2^32"},
  };
  GLuint texture =
      static_cast<GLuint>(number(rt.eval("var t = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, t); t")));
  for (const Case& c : cases) {
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    std::string call = std::string(c.state) + "; _gl._texImage2D(3553, 0, 6408, " + c.image +
                       ", new Uint8Array(64).fill(0x33)); var e = _gl.getError();"
                       "_gl.pixelStorei(0x0CF2, 0); _gl.pixelStorei(0x0CF3, 0); _gl.pixelStorei(0x0CF4, 0); e";
    EXPECT_JS(call, "0") << c.bytes;
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(std::vector<GLint>({width, height}), std::vector<GLint>({2, 2})) << c.bytes << " for " << call;
    EXPECT_EQ(texture_pixels(texture, 2, 2), std::vector<unsigned char>(16, 0xFF)) << c.bytes;
  }
}
