// _gl._texImage2D in its direct and image forms, and
// _gl._getImageDimensions: texels read back through a framebuffer, host
// calls and log lines from the recording host.
#include <string>
#include <vector>

#include "gl_fixtures.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using namespace gltest;

namespace {

using Calls = std::vector<HostCall>;
using Lines = std::vector<std::string>;

// A texture bound to TEXTURE_2D in the script, filled with 0xFF texels from
// here, so that an upload that does nothing shows.
GLuint filled_texture(vxtest::Runtime& rt, int width, int height) {
  GLuint texture =
      static_cast<GLuint>(number(rt.eval("var t = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, t); t")));
  std::vector<unsigned char> white(static_cast<size_t>(width) * height * 4, 0xFF);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  return texture;
}

bool all_bytes(const std::vector<unsigned char>& bytes, unsigned char value) {
  if (bytes.empty()) return false;
  for (unsigned char b : bytes)
    if (b != value) return false;
  return true;
}

}  // namespace

TEST_F(VornixTest, DirectFormCreatesAZeroTextureWhateverTheNinthArgument) {
  rt.boot_for_eval();
  // Eight arguments, a null ninth, and ninth arguments that are no view.
  for (const char* tail : {"", ", null", ", undefined", ", 7", ", 'pixels'", ", [1, 2, 3, 4]", ", new ArrayBuffer(8)",
                           ", null, 'extra'"}) {
    GLuint texture = filled_texture(rt, 256, 128);
    EXPECT_JS(std::string("_gl._texImage2D(3553, 0, 6408, 256, 128, 0, 6408, 5121") + tail + ")", "undefined") << tail;
    EXPECT_TRUE(all_bytes(texture_pixels(texture, 256, 128), 0)) << tail;
    EXPECT_EQ(rt.log_messages(), Lines{}) << tail;
    EXPECT_EQ(rt.host_calls(), Calls{}) << tail;
    EXPECT_EQ(drain_errors(), std::vector<GLenum>{}) << tail;
  }
  // Every parameter by int32 conversion, GLenum and GLsizei ones included.
  GLuint texture = filled_texture(rt, 4, 4);
  EXPECT_JS("_gl._texImage2D('3553', 0.9, 6408 + 2**32, '4', 4.5, -0, 6408, 5121 - 2**32)", "undefined");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 4, 4), 0));
  EXPECT_JS("_gl.getError()", "0");
  // Other formats and types get enough zero bytes too.
  for (const char* args : {"3553, 0, 6407, 33, 17, 0, 6407, 5121", "3553, 0, 6409, 5, 3, 0, 6409, 5121",
                           "3553, 0, 6408, 7, 7, 0, 6408, 32819", "3553, 0, 6408, 3, 3, 0, 6408, 5126"}) {
    EXPECT_JS(std::string("_gl.pixelStorei(_gl.UNPACK_ALIGNMENT, 8); _gl._texImage2D(") + args + "); _gl.getError()",
              "0");
  }
}

TEST_F(VornixTest, DirectFormUploadsATypedArrayThatHoldsEveryByte) {
  rt.boot_for_eval();
  // 2 × 2 RGBA from byte 4 of a larger buffer: the view's own bytes.
  GLuint texture = filled_texture(rt, 2, 2);
  EXPECT_JS(
      "var bytes = new Uint8Array(24).map((x, i) => i * 10);"
      "_gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, bytes.subarray(4, 20)); _gl.getError()",
      "0");
  std::vector<unsigned char> expected;
  for (int i = 4; i < 20; ++i) expected.push_back(static_cast<unsigned char>(i * 10));
  EXPECT_EQ(texture_pixels(texture, 2, 2), expected);
  // A DataView and a Uint32Array (bytes as they lie in memory).
  EXPECT_JS(
      "_gl._texImage2D(3553, 0, 6408, 1, 1, 0, 6408, 5121, new DataView(new Uint8Array([1, 2, 3, 4, 5]).buffer, 1))",
      "undefined");
  EXPECT_EQ(texture_pixels(texture, 1, 1), (std::vector<unsigned char>{2, 3, 4, 5}));
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 1, 1, 0, 6408, 5121, new Uint32Array([0x04030201]))", "undefined");
  EXPECT_EQ(texture_pixels(texture, 1, 1), (std::vector<unsigned char>{1, 2, 3, 4}));

  // Too short by one byte: no GL call, the texture keeps what it held.
  texture = filled_texture(rt, 2, 2);
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, new Uint8Array(16).subarray(1)); _gl.getError()", "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 2), 0xFF));
  // The unpack alignment counts: 3 × 2 RGB rows of 9 bytes padded to 12 need
  // 21 bytes at alignment 4, 18 at alignment 1.
  const std::tuple<int, int, bool> rgb_cases[] = {{4, 21, true}, {4, 20, false}, {1, 18, true}, {1, 17, false}};
  for (auto& [alignment, length, uploads] : rgb_cases) {
    texture = filled_texture(rt, 3, 2);
    std::string call = "_gl.pixelStorei(_gl.UNPACK_ALIGNMENT, " + std::to_string(alignment) +
                       "); _gl._texImage2D(3553, 0, 6407, 3, 2, 0, 6407, 5121, new Uint8Array(" +
                       std::to_string(length) + ").fill(0x40)); _gl.getError()";
    EXPECT_JS(call, "0");
    auto texels = texture_pixels(texture, 3, 2);
    ASSERT_EQ(texels.size(), 24u);
    // The first and the last texel's red; alpha reads 1.0 either way.
    EXPECT_EQ(texels[0], uploads ? 0x40 : 0xFF) << call;
    EXPECT_EQ(texels[20], uploads ? 0x40 : 0xFF) << call;
  }
  // Packed 16-bit texels: 2 bytes each.
  texture = filled_texture(rt, 2, 1);
  EXPECT_JS(
      "_gl.pixelStorei(_gl.UNPACK_ALIGNMENT, 1);"
      "_gl._texImage2D(3553, 0, 6408, 2, 1, 0, 6408, 32819, new Uint8Array(3)); _gl.getError()",
      "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 1), 0xFF));
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 2, 1, 0, 6408, 32819, new Uint16Array([0, 0])); _gl.getError()", "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 1), 0));
  // A pair GL refuses, with a view: GL's answer rather than a guess at sizes.
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 2, 1, 0, 0x1234, 5121, new Uint8Array(64)); _gl.getError()", "0");
  EXPECT_EQ(rt.log_messages(), Lines{});
}

// The context is OpenGL ES 3, where pixelStorei and bindBuffer also reach
// row lengths, skips and unpack buffers: a view must still hold every byte
// that GL reads under them.
TEST_F(VornixTest, TypedArrayUploadsCountTheUnpackStateScriptsCanSet) {
  rt.boot_for_eval();
  struct Case {
    const char* state;  // pixelStorei calls before the upload (reset after)
    int length;         // bytes in the view
    bool uploads;
  };
  // 2 × 2 RGBA at alignment 1: 16 bytes; a skipped row adds 8, a skipped
  // pixel 4, a row length of 3 pixels 4 more for the first row.
  const Case cases[] = {
      {"", 16, true},
      {"", 15, false},
      {"_gl.pixelStorei(0x0CF3, 1)", 24, true},  // UNPACK_SKIP_ROWS
      {"_gl.pixelStorei(0x0CF3, 1)", 23, false},
      {"_gl.pixelStorei(0x0CF4, 1)", 20, true},  // UNPACK_SKIP_PIXELS
      {"_gl.pixelStorei(0x0CF4, 1)", 19, false},
      {"_gl.pixelStorei(0x0CF2, 3)", 20, true},  // UNPACK_ROW_LENGTH
      {"_gl.pixelStorei(0x0CF2, 3)", 19, false},
      {"_gl.pixelStorei(0x0CF2, 3); _gl.pixelStorei(0x0CF3, 2); _gl.pixelStorei(0x0CF4, 1)", 48, true},
      {"_gl.pixelStorei(0x0CF2, 3); _gl.pixelStorei(0x0CF3, 2); _gl.pixelStorei(0x0CF4, 1)", 47, false},
  };
  for (const Case& c : cases) {
    GLuint texture = filled_texture(rt, 2, 2);
    std::string call = std::string("_gl.pixelStorei(_gl.UNPACK_ALIGNMENT, 1); ") + c.state +
                       "; _gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, new Uint8Array(" +
                       std::to_string(c.length) +
                       ").fill(0x33)); var e = _gl.getError();"
                       "_gl.pixelStorei(0x0CF2, 0); _gl.pixelStorei(0x0CF3, 0); _gl.pixelStorei(0x0CF4, 0); e";
    EXPECT_JS(call, "0");
    EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 2), c.uploads ? 0x33 : 0xFF)) << call;
  }
  // With an unpack buffer bound GL reads from that buffer, not from the
  // view: the view is not uploaded; without one the zero-filled form takes
  // its bytes from the buffer, which GL bounds itself.
  GLuint texture = filled_texture(rt, 2, 2);
  EXPECT_JS(
      "var unpack = _gl.createBuffer(); _gl.bindBuffer(0x88EC, unpack);"
      "_gl.bufferData(0x88EC, new Uint8Array(16).fill(0x22), _gl.STATIC_DRAW);"
      "_gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, new Uint8Array(64)); _gl.getError()",
      "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 2), 0xFF));
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121); _gl.getError()", "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 2), 0x22));
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 4, 4, 0, 6408, 5121); _gl.getError()", "1282");
  EXPECT_JS("_gl.bindBuffer(0x88EC, 0); _gl._texImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121); _gl.getError()", "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, 2, 2), 0));
}

TEST_F(VornixTest, HugeDirectSizesLeaveAGlErrorAndNothingElse) {
  rt.boot_for_eval();
  GLuint texture = filled_texture(rt, 2, 2);
  // Sizes by int32 conversion, and what GL makes of them: 4 × 65536 × 65536
  // is 0 in 32 bits, 46341² overflows a signed product, 2^25 and more fault
  // some drivers, 1e300 and Infinity are 0.
  struct Size {
    const char* size;
    const char* error;
    const char* error_with_short_view;  // 0: too short, no GL call
  };
  // clang-format off
  const Size sizes[] = {
      {"65536, 65536", "1281", "0"}, {"46341, 46341", "1281", "0"}, {"2**31 - 1, 2**31 - 1", "1281", "0"},
      {"2**25, 1", "1281", "0"},     {"1, 2**25", "1281", "0"},     {"2**32 + 65536, 65536", "1281", "0"},
      {"16385, 1", "1281", "0"},     {"1e300, 1e300", "0", "0"},    {"Infinity, NaN", "0", "0"},
      // Negative sizes read no bytes: even a short view goes to GL, which refuses.
      {"-1, 4", "1281", "1281"},     {"4, -(2**31)", "1281", "1281"},
  };
  // clang-format on
  for (auto& [size, error, error_with_short_view] : sizes) {
    for (const char* tail : {"", ", null"}) {
      std::string call = std::string("_gl._texImage2D(3553, 0, 6408, ") + size + ", 0, 6408, 5121" + tail + ")";
      EXPECT_JS(call + "; _gl.getError()", error) << call;
    }
    // Levels above 0 and cube faces have the same limits or smaller ones.
    EXPECT_JS(std::string("_gl._texImage2D(3553, 3, 6408, ") + size + ", 0, 6408, 5121); _gl.getError()", error);
    EXPECT_JS(std::string("_gl.bindTexture(_gl.TEXTURE_CUBE_MAP, _gl.createTexture());"
                          "_gl._texImage2D(_gl.TEXTURE_CUBE_MAP_POSITIVE_X, 0, 6408, ") +
                  size + ", 0, 6408, 5121); _gl.bindTexture(_gl.TEXTURE_2D, t); _gl.getError()",
              error);
    EXPECT_JS(std::string("_gl._texImage2D(3553, 0, 6408, ") + size +
                  ", 0, 6408, 5121, new Uint8Array(16));"
                  " _gl.getError()",
              error_with_short_view);
  }
  // A view that holds every byte of a size beyond the limit: GL refuses it.
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 2**25, 1, 0, 6408, 5121, new Uint8Array(2**27)); _gl.getError()", "1281");
  // The largest texture GL takes along a row still uploads.
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, " + std::to_string(limit) + ", 1, 0, 6408, 5121); _gl.getError()", "0");
  EXPECT_TRUE(all_bytes(texture_pixels(texture, limit, 1), 0));
  EXPECT_EQ(rt.log_messages(), Lines{});
}

TEST_F(VornixTest, ImageFormHandsTheAssetToTheHostAndAnswersItsDimensions) {
  rt.boot_for_eval();
  rt.put_asset("sprites/hero.png", "PNG\x01 bytes");
  rt.set_tex_image_answer({17, 9});
  EXPECT_JS(
      "var d = _gl._texImage2D(3553, 0, 6408, 6408, 5121, 'sprites/hero.png');"
      "[Array.isArray(d), d.length, typeof d[0], d.join()].join()",
      "true,2,number,17,9");
  EXPECT_EQ(rt.host_calls(),
            (Calls{{"readAsset", "sprites/hero.png"}, {"texImage2D", "3553", "0", "bytes[10]:PNG\x01 bytes", "0"}}));
  EXPECT_EQ(rt.log_messages(), Lines{"readAsset sprites/hero.png"});

  // Arguments 2 to 4 and 6 are never read; seven arguments are the image form.
  EXPECT_JS(
      "var touched = []; function v(n) { return { valueOf() { touched.push(n); return 0; } }; }"
      "_gl._texImage2D(3553, '1', v(2), v(3), v(4), 'sprites/hero.png', v(6)).join() + ':' + touched.join()",
      "17,9:");
  EXPECT_EQ(rt.host_calls(),
            (Calls{{"readAsset", "sprites/hero.png"}, {"texImage2D", "3553", "1", "bytes[10]:PNG\x01 bytes", "0"}}));
  // Target and level by int32 conversion.
  EXPECT_JS("_gl._texImage2D(34069 + 2**32, -1.5, 0, 0, 0, 'sprites/hero.png').length", "2");
  EXPECT_EQ(rt.host_calls()[1], (HostCall{"texImage2D", "34069", "-1", "bytes[10]:PNG\x01 bytes", "0"}));

  // A missing asset reaches the host as no bytes; fewer than six arguments
  // name the asset "undefined".
  EXPECT_JS("_gl._texImage2D(3553, 0, 6408, 6408, 5121, 'missing.png').join()", "17,9");
  EXPECT_EQ(rt.host_calls(), (Calls{{"readAsset", "missing.png"}, {"texImage2D", "3553", "0", "bytes[0]:", "0"}}));
  EXPECT_EQ(rt.log_messages(), Lines{"readAsset missing.png"});
  EXPECT_JS("_gl._texImage2D(3553, 0).join()", "17,9");
  EXPECT_EQ(rt.host_calls(), (Calls{{"readAsset", "undefined"}, {"texImage2D", "3553", "0", "bytes[0]:", "0"}}));

  // What the host answers decides the pair; nothing beyond its answer is read.
  const std::pair<std::vector<int>, const char*> answers[] = {
      {{640, 480, 99}, "640,480"}, {{5}, "5,0"}, {{}, "0,0"}, {{-1, 2147483647}, "-1,2147483647"}};
  for (auto& [answer, pair] : answers) {
    rt.set_tex_image_answer(answer);
    EXPECT_JS("_gl._texImage2D(3553, 0, 0, 0, 0, 'sprites/hero.png').join()", pair);
  }
  rt.set_tex_image_answer({}, true);
  EXPECT_JS("var n = _gl._texImage2D(3553, 0, 0, 0, 0, 'sprites/hero.png'); Array.isArray(n) + n.join()", "true0,0");
  // A host that throws: the fault is logged, the answer taken as absent.
  rt.throw_from("texImage2D");
  EXPECT_JS("_gl._texImage2D(3553, 0, 0, 0, 0, 'sprites/hero.png').join()", "0,0");
  rt.eval("");  // the logged fault belongs to the call above
}

TEST_F(VornixTest, ImageNameWithoutStringFormCallsNoHost) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var bad = { toString() { throw new Error('no name'); } };"
      "var r = 'none'; try { r = _gl._texImage2D(3553, 0, 0, 0, 0, bad); } catch (e) { r += ':' + e.message; } r",
      "none:no name");
  EXPECT_EQ(rt.host_calls(), Calls{});
  EXPECT_JS("r = 'none'; try { r = _gl._getImageDimensions(bad); } catch (e) { r += ':' + e.message; } r",
            "none:no name");
  EXPECT_EQ(rt.host_calls(), Calls{});
}

TEST_F(VornixTest, ImageDimensionsComeFromTheHostWithoutALogLine) {
  rt.boot_for_eval();
  rt.put_dimensions("art/b\xc3\xa9t\xc3\xa9 1.png", {128, 64});
  EXPECT_JS("var d = _gl._getImageDimensions('art/b\\u00e9t\\u00e9 1.png'); Array.isArray(d) + ':' + d.join()",
            "true:128,64");
  EXPECT_EQ(rt.host_calls(), (Calls{{"getImageDimensions", "art/b\xc3\xa9t\xc3\xa9 1.png"}}));
  EXPECT_EQ(rt.log_messages(), Lines{});
  // Unknown to the host (it answers null), short and long answers.
  EXPECT_JS("_gl._getImageDimensions('nothing.png').join()", "0,0");
  rt.put_dimensions("one.png", {3});
  rt.put_dimensions("three.png", {3, 4, 5});
  EXPECT_JS("_gl._getImageDimensions('one.png').join() + ' ' + _gl._getImageDimensions('three.png').join()", "3,0 3,4");
  EXPECT_JS("_gl._getImageDimensions().join()", "0,0");
  EXPECT_EQ(rt.host_calls(), (Calls{{"getImageDimensions", "undefined"}}));
  EXPECT_EQ(rt.log_messages(), Lines{});
}

// _gl.readPixels reads the bound framebuffer into a view, and only into one
// that holds every byte GL writes under the pack state.
TEST_F(VornixTest, ReadPixelsWritesOnlyIntoAViewThatHoldsEveryByte) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var fb = _gl.createFramebuffer(); _gl.bindFramebuffer(_gl.FRAMEBUFFER, fb);"
      "var target = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, target);"
      "_gl._texImage2D(3553, 0, 6408, 4, 4, 0, 6408, 5121);"
      "_gl.framebufferTexture2D(_gl.FRAMEBUFFER, _gl.COLOR_ATTACHMENT0, _gl.TEXTURE_2D, target, 0);"
      "_gl.clearColor(0.2, 0.4, 0.6, 0.8); _gl.clear(_gl.COLOR_BUFFER_BIT);"
      "function read(length, offset, call) {"
      "  var all = new Uint8Array(length + offset + 2).fill(0xEE);"
      "  var view = all.subarray(offset, offset + length);"
      "  call(view); return _gl.getError() + ':' + Array.from(all).join(' ');"
      "}"
      "_gl.getError()",
      "0");
  const std::string pixel = "51 102 153 204";
  struct Case {
    const char* state;  // pixelStorei calls before the read (reset after)
    const char* call;   // reads into `view`
    int length, offset;
    std::string bytes;  // GL's error, then every byte of the larger array
  };
  const Case cases[] = {
      // One pixel at offset 3 of a larger array: the bytes beside it stay.
      {"", "_gl.readPixels(1, 1, 1, 1, 6408, 5121, view)", 4, 3, "0:238 238 238 " + pixel + " 238 238"},
      {"", "_gl.readPixels(0, 0, 2, 1, 6408, 5121, view)", 8, 0, "0:" + pixel + " " + pixel + " 238 238"},
      // One byte short: no GL call.
      {"", "_gl.readPixels(0, 0, 2, 1, 6408, 5121, view)", 7, 0, "0:238 238 238 238 238 238 238 238 238"},
      // Rows of 4 bytes padded to 8: two rows need 12 bytes.
      {"_gl.pixelStorei(_gl.PACK_ALIGNMENT, 8)", "_gl.readPixels(0, 0, 1, 2, 6408, 5121, view)", 12, 0,
       "0:" + pixel + " 238 238 238 238 " + pixel + " 238 238"},
      {"_gl.pixelStorei(_gl.PACK_ALIGNMENT, 8)", "_gl.readPixels(0, 0, 1, 2, 6408, 5121, view)", 11, 0,
       "0:238 238 238 238 238 238 238 238 238 238 238 238 238"},
      // OpenGL ES 3's pack row length and skips count too (0x0D02 to 0x0D04).
      {"_gl.pixelStorei(0x0D02, 2)", "_gl.readPixels(0, 0, 1, 2, 6408, 5121, view)", 12, 0,
       "0:" + pixel + " 238 238 238 238 " + pixel + " 238 238"},
      {"_gl.pixelStorei(0x0D02, 2)", "_gl.readPixels(0, 0, 1, 2, 6408, 5121, view)", 11, 0,
       "0:238 238 238 238 238 238 238 238 238 238 238 238 238"},
      {"_gl.pixelStorei(0x0D04, 1)", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, view)", 7, 0,
       "0:238 238 238 238 238 238 238 238 238"},
      {"_gl.pixelStorei(0x0D03, 1)", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, view)", 8, 0,
       "0:238 238 238 238 " + pixel + " 238 238"},
      // Views of other kinds, in the bytes as they lie in memory.
      {"", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, new DataView(view.buffer, view.byteOffset, 4))", 4, 1,
       "0:238 " + pixel + " 238 238"},
      {"", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, new Uint32Array(view.buffer, 0, 1))", 4, 0,
       "0:" + pixel + " 238 238"},
      // Nothing to write into: no GL call.
      {"", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, view.buffer)", 4, 0, "0:238 238 238 238 238 238"},
      {"", "_gl.readPixels(0, 0, 1, 1, 6408, 5121, Array.from(view))", 4, 0, "0:238 238 238 238 238 238"},
      {"", "_gl.readPixels(0, 0, 1, 1, 6408, 5121)", 4, 0, "0:238 238 238 238 238 238"},
      // A pair of unknown size: no call rather than a guess.
      {"", "_gl.readPixels(0, 0, 1, 1, 0x1234, 5121, view)", 4, 0, "0:238 238 238 238 238 238"},
      // Sizes GL refuses go to GL, which writes nothing: an empty view is enough.
      {"", "_gl.readPixels(0, 0, -1, 1, 6408, 5121, view)", 0, 0, "1281:238 238"},
      {"", "_gl.readPixels(0, 0, 1, -(2**31), 6408, 5121, view)", 0, 0, "1281:238 238"},
      // Every argument by int32 conversion.
      {"", "_gl.readPixels('1', 1.9, 1 + 2**32, '1', 6408 - 2**32, 5121, view)", 4, 0, "0:" + pixel + " 238 238"},
  };
  for (const Case& c : cases) {
    std::string code = std::string("var r = read(") + std::to_string(c.length) + ", " + std::to_string(c.offset) +
                       ", function (view) { " + c.state + "; " + c.call +
                       "; });"
                       "_gl.pixelStorei(_gl.PACK_ALIGNMENT, 4); _gl.pixelStorei(0x0D02, 0);"
                       "_gl.pixelStorei(0x0D03, 0); _gl.pixelStorei(0x0D04, 0); r";
    EXPECT_JS(code, c.bytes);
  }
  // With a pack buffer bound GL writes into that buffer, not the view.
  EXPECT_JS(
      "var pack = _gl.createBuffer(); _gl.bindBuffer(0x88EB, pack);"
      "_gl.bufferData(0x88EB, 16, _gl.STREAM_READ);"
      "var r = read(4, 0, function (view) { _gl.readPixels(0, 0, 1, 1, 6408, 5121, view); });"
      "_gl.bindBuffer(0x88EB, 0); r",
      "0:238 238 238 238 238 238");
  // A throwing conversion reaches the script.
  EXPECT_JS(
      "try { _gl.readPixels({ valueOf() { throw new Error('x'); } }, 0, 1, 1, 6408, 5121, new Uint8Array(4));"
      " 'none' } catch (e) { e.message }",
      "x");
  EXPECT_EQ(rt.log_messages(), Lines{});
}
