// How native functions convert their arguments, seen through GL state and
// the host: the same table of values for every conversion.
#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;

namespace {

// Checks how script arguments become C++ values by calling a native function from script and
// reading the effect back outside it, from GL queries or the recorded host calls. The table's
// expressions go in turn through uniform1i and stencilMask, polygonOffset, and depthMask, and each
// result is held against the matching column of the row. The remaining tests cover viewport
// rectangles, strings, a throwing valueOf, the order of conversion and typed array views. Each
// test boots first; script globals and GL state then carry over from one evaluation to the next,
// so a query shows what the latest call left.
struct Case {
  const char* argument;  // script expression
  // Written as the signed reading of those 32 bits: 4294967295 stands as -1 and 2147483648 as
  // -2147483648.
  int64_t integer;       // low 32 bits expected from integer/int32 conversion
  double number;         // expected number conversion (NaN allowed)
  // The low byte of the truncated integer, unsigned: -2.9 becomes -2 and so 254, while 256 becomes
  // 0.
  int flag;              // expected flag conversion
};

// Values that the conversions must agree on, the odd ones included.
const Case kCases[] = {
    {"undefined", 0, NAN, 0},
    {"null", 0, 0, 0},
    {"4294967295", -1, 4294967295.0, 255},
    {"-1", -1, -1, 255},
    {"4294967296", 0, 4294967296.0, 0},
    {"2.9", 2, 2.9, 2},
    {"-2.9", -2, -2.9, 254},
    {"256", 256, 256, 0},
    {"NaN", 0, NAN, 0},
    {"Infinity", 0, INFINITY, 0},
    {"-Infinity", 0, -INFINITY, 0},
    {"'12'", 12, 12, 12},
    {"' 0x10 '", 16, 16, 16},
    {"'abc'", 0, NAN, 0},
    {"true", 1, 1, 1},
    {"false", 0, 0, 0},
    {"[7]", 7, 7, 7},
    {"({ valueOf() { return 3.5; } })", 3, 3.5, 3},
    {"2147483648", -2147483648LL, 2147483648.0, 0},
    {"-2147483649", 2147483647, -2147483649.0, 255},
    {"1e20", 1661992960, 1e20, 0},                       // 1e20 mod 2^32
    {"2**64 + 2**12", 4096, 18446744073709555712.0, 0},  // beyond 2^63: the low 32 bits of the exact integer
    {"-(2**53) - 2", -2, -9007199254740994.0, 254},
};

}  // namespace

// A program with an int uniform: glGetUniformiv reads back all 32 bits.
const char kIntUniformProgram[] =
    "var vs = _gl.createShader(_gl.VERTEX_SHADER);"
    "_gl.shaderSource(vs, 'uniform int u; void main() { gl_Position = vec4(float(u)); }');"
    "_gl.compileShader(vs);"
    "var fs = _gl.createShader(_gl.FRAGMENT_SHADER);"
    "_gl.shaderSource(fs, 'void main() { gl_FragColor = vec4(1.0); }');"
    "_gl.compileShader(fs);"
    "var program = _gl.createProgram(); _gl.attachShader(program, vs); _gl.attachShader(program, fs);"
    "_gl.linkProgram(program); _gl.useProgram(program);"
    "var u = _gl.getUniformLocation(program, 'u'); program + ':' + u";

// Each expression is evaluated twice in one run, once per conversion, and both results are derived
// from the same integer column. The script's u is the global that the program set-up left behind.
TEST_F(VornixTest, IntegerAndInt32ConversionsAgreeOnEveryValue) {
  rt.boot_for_eval();
  std::string made = rt.eval(kIntUniformProgram);
  GLuint program = static_cast<GLuint>(std::stoul(made.substr(0, made.find(':'))));
  GLint location = std::stoi(made.substr(made.find(':') + 1));
  // GL ignores uniform1i at location -1 without an error, so a missing uniform has to stop the
  // test here.
  ASSERT_GE(location, 0) << made;
  for (const Case& c : kCases) {
    // uniform1i takes a GLint (int32 conversion); stencilMask a GLuint
    // (integer conversion), which GL's integer query clamps to 2^31 - 1.
    ASSERT_EQ(rt.eval(std::string("_gl.uniform1i(u, ") + c.argument + "); _gl.stencilMask(" + c.argument + ")"),
              "undefined");
    GLint value = 0, mask = 0;
    glGetUniformiv(program, location, &value);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &mask);
    EXPECT_EQ(value, static_cast<int32_t>(c.integer)) << c.argument;
    uint32_t bits = static_cast<uint32_t>(c.integer);
    // For the row "-1" the bits are 0xFFFFFFFF, so the query is expected to give 2147483647; for
    // "2.9" they are 2 and come back unchanged.
    EXPECT_EQ(static_cast<uint32_t>(mask), bits > 0x7FFFFFFFu ? 0x7FFFFFFFu : bits) << c.argument;
  }
}

// Fractions are dropped, not rounded: 640.7 gives 640. A negative origin is legal in GL, unlike a
// negative width or height, so it must arrive with its sign.
TEST_F(VornixTest, ViewportTakesNegativeOriginsAndTruncatedSizes) {
  rt.boot_for_eval();
  EXPECT_JS("_gl.viewport(0, 0, 640.7, 480.2)", "undefined");
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 640, 480}));
  EXPECT_JS("_gl.viewport(-10, -20, 100, 100)", "undefined");
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{-10, -20, 100, 100}));
}

TEST_F(VornixTest, FloatConversionRoundsTheNumberTo32Bits) {
  rt.boot_for_eval();
  for (const Case& c : kCases) {
    ASSERT_EQ(rt.eval(std::string("_gl.polygonOffset(") + c.argument + ", 0)"), "undefined");
    GLfloat factor = 0;
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
    float expected = static_cast<float>(c.number);
    // NaN equals nothing, itself included, so rows such as undefined and 'abc' need isnan in place
    // of EXPECT_EQ.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(factor)) << c.argument;
    } else {
      // Exact equality is meant, since both sides are the same double rounded to a float:
      // 4294967295 needs 32 significant bits, a float holds 24, and both become 4294967296.
      EXPECT_EQ(factor, expected) << c.argument;
    }
  }
  ASSERT_EQ(rt.eval("_gl.polygonOffset(0.1, 0)"), "undefined");
  GLfloat factor = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  EXPECT_EQ(factor, 0.1f);
}

TEST_F(VornixTest, FlagConversionKeepsTheLow8Bits) {
  rt.boot_for_eval();
  for (const Case& c : kCases) {
    ASSERT_EQ(rt.eval(std::string("_gl.depthMask(") + c.argument + ")"), "undefined");
    // Starts as neither GL_FALSE nor GL_TRUE; if the query wrote nothing, 2 would count as set and
    // the rows with flag 0 would fail.
    GLboolean mask = 2;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    // Only zero against nonzero is compared. The row "256" matters most: it is truthy in script,
    // yet its low byte is 0 and the mask must be off.
    EXPECT_EQ(mask != GL_FALSE, c.flag != 0) << c.argument;
  }
}

TEST_F(VornixTest, StringConversionIsToStringOfTheArgument) {
  rt.boot_for_eval();
  // clang-format off
  const std::pair<const char*, std::string> cases[] = {
      {"", "undefined"},        {"undefined", "undefined"}, {"null", "null"},       {"12.5", "12.5"},
      {"-0", "0"},              {"1e21", "1e+21"},           {"[1, [2, 3]]", "1,2,3"}, {"({})", "[object Object]"},
      {"Symbol.iterator.description", "Symbol.iterator"},    {"'a\\u0000b'", std::string("a\0b", 3)}};
  // clang-format on
  for (auto& [argument, text] : cases) {
    // The first row's empty argument makes this console.log(), so a missing argument must read as
    // "undefined".
    rt.eval(std::string("console.log(") + argument + ")");
    auto calls = rt.host_calls();
    ASSERT_EQ(calls.size(), 1u) << argument;
    // The expected text of the last row is built with its length, 3, so the comparison also covers
    // what follows the embedded null character.
    EXPECT_EQ(calls[0], (HostCall{"log", text})) << argument;
  }
  // A symbol has no string form: ToString throws, no host call is made.
  EXPECT_EQ(rt.eval("console.log(Symbol('s'))"), "throw:TypeError: Cannot convert a Symbol value to a string");
  EXPECT_TRUE(rt.host_calls().empty());
}

// A failed conversion doesn't cancel the native call: it goes ahead with a fallback, 0 for an
// integer and NaN for a float, and the script then sees the exception.
TEST_F(VornixTest, ThrowingValueOfGivesTheFallbackAndReachesTheScript) {
  rt.boot_for_eval();
  EXPECT_JS(
      "_gl.viewport(5, 6, 7, 8);"
      "var bad = { valueOf() { throw new Error('bad value'); } };"
      "try { _gl.viewport(bad, 2, 30, 40); 'no exception' } catch (e) { String(e) }",
      "Error: bad value");
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The earlier viewport of 5, 6, 7, 8 makes the change visible: x fell back to 0, and the
  // arguments after the throwing one were still converted and applied.
  EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 2, 30, 40}));
  EXPECT_JS("try { _gl.polygonOffset(bad, 3); 'none' } catch (e) { e.message }", "bad value");
  GLfloat factor = 0;
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
  EXPECT_TRUE(std::isnan(factor));
}

// Each v(n) records n when its valueOf runs, so the list shows which arguments were converted and
// in what order. Viewport takes four, which leaves v(4) and v(5) untouched.
TEST_F(VornixTest, ArgumentsConvertInOrderAndExtrasAreNeverRead) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var order = []; function v(n) { return { valueOf() { order.push(n); return n; } }; }"
      "_gl.viewport(v(0), v(1), v(2), v(3), v(4), v(5)); order.join()",
      "0,1,2,3");
  EXPECT_JS("order = []; _gl.finish(v(1), v(2), v(3)); _gl._getWindowWidth(v(9)); order.length", "0");
}

// Each view passed covers a single float, at byte offset 120 and then 380, of a 384-byte buffer.
// Filling with 7 first means that all 96 elements can read zero only if the write ignored the
// view's offset and length.
TEST_F(VornixTest, BufferContentsSpanTheWholeBufferFromItsFirstByte) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var all = new Float32Array(96); var view = all.subarray(30, 31);"
      "_utils.getGamepadValues(view); all.length",
      "96");
  // Nothing reported yet: the table is zero, written over the whole buffer.
  EXPECT_JS("all.fill(7); _utils.getGamepadValues(all.subarray(95)); all.every(v => v === 0)", "true");
}
