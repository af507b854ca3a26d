// The pass-through functions and the constant table of _gl, read back from
// the GL context.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gl/constants.h"
#include "gl_fixtures.h"

using vxtest::VornixTest;
using namespace gltest;

namespace {

// Uniforms that the vertex stage uses, so that none is optimised away.
const char kUniformProgram[] =
    "var p = program('uniform int ui; uniform float uf; uniform vec4 u4; uniform ivec4 i4;"
    " void main() { gl_Position = vec4(float(ui) + uf) + u4 + vec4(i4); }', plainFragment);"
    "var ui = _gl.getUniformLocation(p, 'ui'), uf = _gl.getUniformLocation(p, 'uf');"
    "var u4 = _gl.getUniformLocation(p, 'u4'), i4 = _gl.getUniformLocation(p, 'i4');"
    "[p, ui, uf, u4, i4].join()";

// The names of one linked program as GL knows them. The script keeps the same values in p, ui, uf,
// u4 and i4, so a row can set a uniform from the script and its check can read it back from C++.
struct Program {
  GLuint name;
  GLint ui, uf, u4, i4;
};

// Runs kUniformProgram, which needs the program() and plainFragment helpers to be loaded, and
// reads its joined answer, such as "3,0,1,2,3", back into numbers. The script variables it
// declares stay behind for the rows.
Program build_uniform_program(vxtest::Runtime& rt) {
  std::string made = rt.eval(kUniformProgram);
  // Zeroed first, so that an answer that can't be parsed still leaves defined values.
  Program p{};
  // sscanf returns how many fields it filled. EXPECT is used because gtest's ASSERT macros can't
  // stand in a function that returns a value.
  EXPECT_EQ(sscanf(made.c_str(), "%u,%d,%d,%d,%d", &p.name, &p.ui, &p.uf, &p.u4, &p.i4), 5) << made;
  // A location of -1 would mean that the linker dropped the uniform. GL silently ignores writes to
  // -1, so later checks would fail with no hint of the cause.
  EXPECT_TRUE(p.name != 0 && p.ui >= 0 && p.uf >= 0 && p.u4 >= 0 && p.i4 >= 0) << made;
  return p;
}

// Stencil masks are unsigned 32-bit values, and all ones does not fit a positive GLint. The 64-bit
// query can show it as 0xFFFFFFFF.
GLint64 integer64(GLenum pname) {
  // An unlikely start value, which stays visible if GL refuses the query.
  GLint64 value = -12345;
  glGetInteger64v(pname, &value);
  return value;
}

// NaN is unequal to itself, so an expected vector of NaNs could never match by ==. Each component
// is tested by itself; an empty vector counts as all NaN.
bool all_nan(const std::vector<GLfloat>& values) {
  for (GLfloat v : values)
    if (!std::isnan(v)) return false;
  return true;
}

}  // namespace

// Each row: a script call and what GL holds afterwards.
TEST_F(VornixTest, PassThroughsConvertByParameterType) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // The rows call the uniform functions without useProgram, so this program has to be the current
  // one from here on.
  Program p = build_uniform_program(rt);
  // GL writes as many components as the uniform has, whatever the caller wants, so there is always
  // room for four and the copy is then shortened to n. Components that GL does not write keep -1.
  auto uniform_floats = [&](GLint location, int n) {
    std::vector<GLfloat> v(4, -1.0f);
    glGetUniformfv(p.name, location, v.data());
    v.resize(static_cast<size_t>(n));
    return v;
  };
  // The same for int uniforms; reading them as floats could hide a wrongly rounded value.
  auto uniform_ints = [&](GLint location, int n) {
    std::vector<GLint> v(4, -1);
    glGetUniformiv(p.name, location, v.data());
    v.resize(static_cast<size_t>(n));
    return v;
  };
  struct Row {
    const char* call;
    std::function<void()> check;
  };
  // The rows run in order on one context and build on each other: the row that enables the depth
  // test gives the next one something to disable.
  const Row rows[] = {
      {"_gl.viewport(0, 0, 640.7, 480.2)",
       [] {
         // Fractions are cut off, not rounded: 640.7 becomes 640.
         EXPECT_EQ(integers(GL_VIEWPORT, 4), (std::vector<GLint>{0, 0, 640, 480}));
       }},
      {"_gl.viewport(-10, -20, 100, 100)",
       [] {
         // A negative origin is valid in GL and must keep its sign; only a negative width or
         // height is refused.
         EXPECT_EQ(integers(GL_VIEWPORT, 4), (std::vector<GLint>{-10, -20, 100, 100}));
       }},
      {"_gl.scissor(-3, '7', 2**32 + 9, 5.99)",
       [] {
         // Four conversions in one call: -3 stays, the string '7' becomes 7, 2**32 + 9 wraps
         // modulo 2**32 to 9, and 5.99 is cut to 5.
         EXPECT_EQ(integers(GL_SCISSOR_BOX, 4), (std::vector<GLint>{-3, 7, 9, 5}));
       }},
      {"_gl.colorMask(true, 256, 0, 1)",
       [] {
         // GL writes only 0 or 1 for this query, so a 9 left in the array would show that it wrote
         // nothing.
         GLboolean mask[4] = {9, 9, 9, 9};
         glGetBooleanv(GL_COLOR_WRITEMASK, mask);
         // A GLboolean takes the low 8 bits of the number. 256 has none of them set and turns into
         // 0, although a script would count it as true.
         EXPECT_EQ(std::vector<int>(mask, mask + 4), (std::vector<int>{1, 0, 0, 1}));
       }},
      {"_gl.clearColor(0.25, 0.5, 0.75, 1)",
       [] {
         // These fractions are exact in binary, so comparing floats for equality is sound here.
         EXPECT_EQ(floats(GL_COLOR_CLEAR_VALUE, 4), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1.0f}));
       }},
      // Missing floats are NaN; the clear colour as GL keeps it shows them as
      // NaN (or clamps them to 0), never as the previous colour.
      {"_gl.clearColor()",
       [] {
         for (GLfloat c : floats(GL_COLOR_CLEAR_VALUE, 4)) EXPECT_TRUE(std::isnan(c) || c == 0.0f) << c;
       }},
      {"_gl.uniform4f(u4)", [&] { EXPECT_TRUE(all_nan(uniform_floats(p.u4, 4))); }},
      {"_gl.blendColor(0.5, 2, -1, 0.125)",
       [] {
         // 2 and -1 lie outside the range 0 to 1, and GL versions differ on whether they are
         // clamped. Only the first and last components are compared.
         auto c = floats(GL_BLEND_COLOR, 4);
         EXPECT_EQ(c[0], 0.5f);
         EXPECT_EQ(c[3], 0.125f);
       }},
      {"_gl.enable('2929')", [] { EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)); }},
      {"_gl.disable(2929.9)", [] { EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)); }},
      {"_gl.uniform1i(ui, 3.7)", [&] { EXPECT_EQ(uniform_ints(p.ui, 1), std::vector<GLint>{3}); }},
      {"_gl.uniform1i(ui, -3.7)", [&] { EXPECT_EQ(uniform_ints(p.ui, 1), std::vector<GLint>{-3}); }},
      {"_gl.uniform1f(uf, 0.1)", [&] { EXPECT_EQ(uniform_floats(p.uf, 1), std::vector<GLfloat>{0.1f}); }},
      {"_gl.uniform4i(i4, 2**31, -(2**31) - 1, '12', true)",
       [&] {
         // Integers wrap at 32 bits: 2**31 comes out as the smallest int, and one below -(2**31)
         // as the largest. The string and the boolean become 12 and 1.
         EXPECT_EQ(uniform_ints(p.i4, 4), (std::vector<GLint>{INT32_MIN, INT32_MAX, 12, 1}));
       }},
      {"_gl.stencilMask(0)", [] { EXPECT_EQ(integer64(GL_STENCIL_WRITEMASK), 0); }},
      {"_gl.stencilMask(-1)", [] { EXPECT_EQ(integer64(GL_STENCIL_WRITEMASK), 0xFFFFFFFFll); }},
      {"_gl.stencilMask(0); _gl.stencilMask(4294967295)",
       [] { EXPECT_EQ(integer64(GL_STENCIL_WRITEMASK), 0xFFFFFFFFll); }},
      {"_gl.stencilMaskSeparate(_gl.BACK, 2**32 + 0xF0)",
       [] { EXPECT_EQ(integer64(GL_STENCIL_BACK_WRITEMASK), 0xF0); }},
      // GL's query clamps the reference to the stencil range.
      {"_gl.stencilFunc(_gl.LEQUAL, 200.7, 0x0F)",
       [] {
         EXPECT_EQ(integers(GL_STENCIL_FUNC, 1)[0], GL_LEQUAL);
         // 200.7 is cut to 200, which an 8-bit stencil buffer can hold, so the clamp in the query
         // leaves it alone.
         EXPECT_EQ(integers(GL_STENCIL_REF, 1)[0], 200);
         EXPECT_EQ(integers(GL_STENCIL_VALUE_MASK, 1)[0], 0x0F);
       }},
      // The low 8 bits of -1: Mesa keeps the byte as given.
      {"_gl.depthMask(-1)",
       [] {
         GLboolean mask = 9;
         glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
         // -1 is all ones in binary, and its low byte is 255. The comparison is with that byte and
         // not with GL_TRUE, which is 1.
         EXPECT_EQ(mask, 255);
       }},
      {"_gl.depthMask(512)",
       [] {
         GLboolean mask = 9;
         glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
         // 512 is 0x200, whose low byte is zero, so writing is switched off by a nonzero number.
         EXPECT_EQ(mask, GL_FALSE);
       }},
      {"_gl.lineWidth('2.5')", [] { EXPECT_EQ(floats(GL_LINE_WIDTH, 1)[0], 2.5f); }},
      {"_gl.sampleCoverage(0.3, 257)",
       [] {
         // The script's 0.3 is a double, rounded once to float on its way to GL, which gives the
         // same value as the literal 0.3f.
         EXPECT_EQ(floats(GL_SAMPLE_COVERAGE_VALUE, 1)[0], 0.3f);
         GLboolean invert = 9;
         glGetBooleanv(GL_SAMPLE_COVERAGE_INVERT, &invert);
         // 257 is 0x101: its low byte is 1, hence true.
         EXPECT_EQ(invert, GL_TRUE);
       }},
      {"_gl.blendFuncSeparate(_gl.SRC_ALPHA, _gl.ONE_MINUS_SRC_ALPHA, _gl.ONE, _gl.ZERO)",
       [] {
         // Four different factors, each read back from its own place, so two arguments passed in
         // the wrong order can't go unnoticed.
         EXPECT_EQ(integers(GL_BLEND_SRC_RGB, 1)[0], GL_SRC_ALPHA);
         EXPECT_EQ(integers(GL_BLEND_DST_RGB, 1)[0], GL_ONE_MINUS_SRC_ALPHA);
         EXPECT_EQ(integers(GL_BLEND_SRC_ALPHA, 1)[0], GL_ONE);
         EXPECT_EQ(integers(GL_BLEND_DST_ALPHA, 1)[0], GL_ZERO);
       }},
      {"_gl.blendEquationSeparate(_gl.FUNC_SUBTRACT, _gl.FUNC_REVERSE_SUBTRACT)",
       [] {
         EXPECT_EQ(integers(GL_BLEND_EQUATION_RGB, 1)[0], GL_FUNC_SUBTRACT);
         EXPECT_EQ(integers(GL_BLEND_EQUATION_ALPHA, 1)[0], GL_FUNC_REVERSE_SUBTRACT);
       }},
      {"_gl.depthRangef(0.25, 0.75); _gl.clearDepthf(0.5); _gl.polygonOffset(-1.5, 2)",
       [] {
         EXPECT_EQ(floats(GL_DEPTH_RANGE, 2), (std::vector<GLfloat>{0.25f, 0.75f}));
         EXPECT_EQ(floats(GL_DEPTH_CLEAR_VALUE, 1)[0], 0.5f);
         EXPECT_EQ(floats(GL_POLYGON_OFFSET_FACTOR, 1)[0], -1.5f);
         EXPECT_EQ(floats(GL_POLYGON_OFFSET_UNITS, 1)[0], 2.0f);
       }},
      {"_gl.clearStencil(-(2**32) + 3)", [] { EXPECT_EQ(integers(GL_STENCIL_CLEAR_VALUE, 1)[0], 3); }},
      {"_gl.pixelStorei(_gl.UNPACK_ALIGNMENT, '2')", [] { EXPECT_EQ(integers(GL_UNPACK_ALIGNMENT, 1)[0], 2); }},
      {"_gl.activeTexture(_gl.TEXTURE0 + 3)", [] { EXPECT_EQ(integers(GL_ACTIVE_TEXTURE, 1)[0], GL_TEXTURE3); }},
      {"_gl.hint(_gl.GENERATE_MIPMAP_HINT, _gl.NICEST)",
       [] { EXPECT_EQ(integers(GL_GENERATE_MIPMAP_HINT, 1)[0], GL_NICEST); }},
      {"_gl.cullFace(_gl.FRONT); _gl.frontFace(_gl.CW); _gl.depthFunc(_gl.GEQUAL)",
       [] {
         // Each value differs from GL's initial state (BACK, CCW and LESS), so none of these
         // checks could pass if its call did nothing.
         EXPECT_EQ(integers(GL_CULL_FACE_MODE, 1)[0], GL_FRONT);
         EXPECT_EQ(integers(GL_FRONT_FACE, 1)[0], GL_CW);
         EXPECT_EQ(integers(GL_DEPTH_FUNC, 1)[0], GL_GEQUAL);
       }},
      {"_gl.stencilOpSeparate(_gl.FRONT, _gl.INVERT, _gl.INCR_WRAP, _gl.DECR_WRAP)",
       [] {
         // Without BACK in their names, these queries answer for front faces, the side the call
         // sets.
         EXPECT_EQ(integers(GL_STENCIL_FAIL, 1)[0], GL_INVERT);
         EXPECT_EQ(integers(GL_STENCIL_PASS_DEPTH_FAIL, 1)[0], GL_INCR_WRAP);
         EXPECT_EQ(integers(GL_STENCIL_PASS_DEPTH_PASS, 1)[0], GL_DECR_WRAP);
       }},
      {"_gl.vertexAttrib4f(3, 1, '2', null)",
       [] {
         GLfloat v[4] = {};
         glGetVertexAttribfv(3, GL_CURRENT_VERTEX_ATTRIB, v);
         // The index 3 is followed by three values: 1, the string '2' and null, which converts to
         // 0. The fourth is missing and becomes NaN, not the 1 that GL would use by default.
         EXPECT_EQ(v[0], 1.0f);
         EXPECT_EQ(v[1], 2.0f);
         EXPECT_EQ(v[2], 0.0f);
         EXPECT_TRUE(std::isnan(v[3]));
       }},
  };
  for (const Row& row : rows) {
    // A row with several calls gives the result of its last one, and a pass-through returns
    // undefined.
    EXPECT_JS(row.call, "undefined");
    row.check();
    // Values that were wrapped or cut must still be acceptable to GL. An error here would mean
    // that the call changed nothing, and it would also spill into the next row.
    EXPECT_EQ(drain_errors(), std::vector<GLenum>{}) << row.call;
  }
}

// Every pass-through with recorders in all places: it converts exactly its
// GL parameters, from argument 0 upward, and never an extra argument.
TEST_F(VornixTest, EveryFunctionConvertsItsArgumentsInOrderAndNoExtras) {
  rt.boot_for_eval();
  struct Row {
    const char* name;
    const char* converted;  // the argument places whose valueOf/toString run, in order
  };
  // clang-format off
  const Row rows[] = {
      {"activeTexture", "0"}, {"attachShader", "0,1"}, {"bindBuffer", "0,1"}, {"bindFramebuffer", "0,1"},
      {"bindRenderbuffer", "0,1"}, {"bindTexture", "0,1"}, {"blendColor", "0,1,2,3"}, {"blendEquation", "0"},
      {"blendEquationSeparate", "0,1"}, {"blendFunc", "0,1"}, {"blendFuncSeparate", "0,1,2,3"}, {"clear", "0"},
      {"clearColor", "0,1,2,3"}, {"clearDepthf", "0"}, {"clearStencil", "0"}, {"colorMask", "0,1,2,3"},
      {"compileShader", "0"}, {"copyTexImage2D", "0,1,2,3,4,5,6,7"}, {"copyTexSubImage2D", "0,1,2,3,4,5,6,7"},
      {"cullFace", "0"}, {"deleteProgram", "0"}, {"deleteShader", "0"}, {"depthFunc", "0"}, {"depthMask", "0"},
      {"depthRangef", "0,1"}, {"detachShader", "0,1"}, {"disable", "0"}, {"disableVertexAttribArray", "0"},
      {"drawArrays", "0,1,2"}, {"enable", "0"}, {"enableVertexAttribArray", "0"}, {"finish", ""}, {"flush", ""},
      {"framebufferRenderbuffer", "0,1,2,3"}, {"framebufferTexture2D", "0,1,2,3,4"}, {"frontFace", "0"},
      {"generateMipmap", "0"}, {"hint", "0,1"}, {"lineWidth", "0"}, {"linkProgram", "0"}, {"pixelStorei", "0,1"},
      {"polygonOffset", "0,1"}, {"releaseShaderCompiler", ""}, {"renderbufferStorage", "0,1,2,3"},
      {"sampleCoverage", "0,1"}, {"scissor", "0,1,2,3"}, {"stencilFunc", "0,1,2"}, {"stencilFuncSeparate", "0,1,2,3"},
      {"stencilMask", "0"}, {"stencilMaskSeparate", "0,1"}, {"stencilOp", "0,1,2"}, {"stencilOpSeparate", "0,1,2,3"},
      {"texParameterf", "0,1,2"}, {"texParameteri", "0,1,2"}, {"uniform1f", "0,1"}, {"uniform1i", "0,1"},
      {"uniform2f", "0,1,2"}, {"uniform2i", "0,1,2"}, {"uniform3f", "0,1,2,3"}, {"uniform3i", "0,1,2,3"},
      {"uniform4f", "0,1,2,3,4"}, {"uniform4i", "0,1,2,3,4"}, {"useProgram", "0"}, {"validateProgram", "0"},
      {"vertexAttrib1f", "0,1"}, {"vertexAttrib2f", "0,1,2"}, {"vertexAttrib3f", "0,1,2,3"},
      {"vertexAttrib4f", "0,1,2,3,4"}, {"viewport", "0,1,2,3"},
      // The functions with results, buffers and texts.
      {"createRenderbuffer", ""}, {"createFramebuffer", ""}, {"createBuffer", ""}, {"createTexture", ""},
      {"createProgram", ""}, {"createShader", "0"}, {"getError", ""}, {"checkFramebufferStatus", "0"},
      {"isBuffer", "0"}, {"isEnabled", "0"}, {"isFramebuffer", "0"}, {"isProgram", "0"}, {"isRenderbuffer", "0"},
      {"isShader", "0"}, {"isTexture", "0"}, {"getProgramParameter", "0,1"}, {"getShaderParameter", "0,1"},
      {"getProgramInfoLog", "0"}, {"getShaderInfoLog", "0"}, {"getUniformLocation", "0,1"},
      {"getAttribLocation", "0,1"}, {"shaderSource", "0,1"},
      // Data arguments that are no views or arrays are not converted; the
      // transpose flag is ToBoolean, which runs no script code.
      {"bufferData", "0,2"}, {"bufferSubData", "0,1"}, {"vertexAttribPointer", "0,1,2,3,4,5"},
      {"drawElements", "0,1,2,3"}, {"uniform1fv", "0"}, {"uniform1iv", "0"}, {"uniform2fv", "0"},
      {"uniform2iv", "0"}, {"uniform3fv", "0"}, {"uniform3iv", "0"}, {"uniform4fv", "0"}, {"uniform4iv", "0"},
      {"uniformMatrix2fv", "0"}, {"uniformMatrix3fv", "0"}, {"uniformMatrix4fv", "0"},
      // Ten arguments: the direct form, whose ninth argument is only looked at.
      {"_texImage2D", "0,1,2,3,4,5,6,7"}, {"_getImageDimensions", "0"}, {"_getWindowWidth", ""},
      {"_getWindowHeight", ""},
  };
  // clang-format on
  EXPECT_JS(
      "var order = [];"
      "function v(n) { return { valueOf() { order.push(n); return 0; }, toString() { order.push(n); return 'x'; } }; }"
      "var ten = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map(v); 'ready'",
      "ready");
  // Gathers the quoted names of all rows, as in 'activeTexture','attachShader', and is pasted into
  // a script array below. A function of _gl that has no row is then reported by name.
  std::string listed;
  for (const Row& row : rows) {
    // Each of the ten objects in the array notes its own number when it is converted. valueOf
    // serves numbers and toString serves texts, and both return a plain value, so one conversion
    // leaves one entry. For shaderSource the order reads "0,1"; converting a surplus third
    // argument would make it "0,1,2".
    EXPECT_JS(std::string("order = []; _gl.") + row.name + ".apply(_gl, ten); order.join()", row.converted) << row.name;
    listed += std::string(listed.empty() ? "" : ",") + "'" + row.name + "'";
  }
  // The table above covers every function of _gl.
  EXPECT_JS("var listed = [" + listed +
                "];"
                "Object.keys(_gl).filter(k => typeof _gl[k] === 'function' && !listed.includes(k)).join()",
            "");
  // The image form reads target, level and the name, in that order.
  EXPECT_JS("order = []; _gl._texImage2D(v(0), v(1), v(2), v(3), v(4), v(5), v(6)); order.join()", "0,1,5");
  // The recorders convert to 0 or 'x', which many functions refuse, for instance activeTexture.
  // Those errors are expected side effects, not the subject of this test, and are thrown away.
  drain_errors();
}

// A throwing valueOf: the GL call still happens with the fallback in that
// place, and the script sees the exception afterwards.
TEST_F(VornixTest, ThrowingArgumentPassesItsFallbackAndTheScriptSeesTheError) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // Supplies the uniforms u4 and i4 for the rows, both as script variables and as locations that
  // the checks can query.
  Program p = build_uniform_program(rt);
  // attempt turns the outcome of a call into text: the message if it threw, "completed" if it did
  // not. A swallowed exception would thus show as a wrong answer.
  EXPECT_JS(
      "var bad = { valueOf() { throw new Error('bad') } };"
      "function attempt(f) { try { f(); return 'completed'; } catch (e) { return e.message; } } 'ok'",
      "ok");
  struct Row {
    const char* call;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"_gl.scissor(1, bad, 3, 4)",
       [] {
         // The fallback of an integer is 0. The other three values arrive as given, which proves
         // that the call was made despite the exception.
         EXPECT_EQ(integers(GL_SCISSOR_BOX, 4), (std::vector<GLint>{1, 0, 3, 4}));
       }},
      {"_gl.colorMask(1, 1, bad, 1)",
       [] {
         GLboolean mask[4] = {9, 9, 9, 9};
         glGetBooleanv(GL_COLOR_WRITEMASK, mask);
         // For a GLboolean the fallback is 0 as well, so blue is no longer written.
         EXPECT_EQ(std::vector<int>(mask, mask + 4), (std::vector<int>{1, 1, 0, 1}));
       }},
      {"_gl.uniform4f(u4, 1, bad, 3, 4)",
       [&] {
         GLfloat v[4] = {};
         glGetUniformfv(p.name, p.u4, v);
         EXPECT_EQ(v[0], 1.0f);
         // A float falls back to NaN, the same value a missing argument gives.
         EXPECT_TRUE(std::isnan(v[1]));
         EXPECT_EQ(v[2], 3.0f);
         EXPECT_EQ(v[3], 4.0f);
       }},
      {"_gl.uniform4i(i4, 5, 6, 7, bad)",
       [&] {
         GLint v[4] = {};
         glGetUniformiv(p.name, p.i4, v);
         // The throw comes last here, after three good conversions, and the call still goes ahead
         // with all of them.
         EXPECT_EQ(std::vector<GLint>(v, v + 4), (std::vector<GLint>{5, 6, 7, 0}));
       }},
      {"_gl.stencilMask(0xFF); _gl.stencilMask(bad)", [] { EXPECT_EQ(integers(GL_STENCIL_WRITEMASK, 1)[0], 0); }},
  };
  for (const Row& row : rows) {
    // Both halves matter: the script must see the exception, and the check that follows must find
    // the GL state changed. A call abandoned at the throw would pass the first half only.
    EXPECT_JS(std::string("attempt(() => { ") + row.call + " })", "bad") << row.call;
    row.check();
  }
  // Later arguments are still converted after the one that threw.
  EXPECT_JS(
      "var seen = []; attempt(() => _gl.viewport(bad, { valueOf() { seen.push(1); return 2; } }, 3, 4))"
      " + ':' + seen.join()",
      "bad:1");
  // The first place holds the fallback 0; the 2 comes from the valueOf that ran after the throw.
  EXPECT_EQ(integers(GL_VIEWPORT, 4), (std::vector<GLint>{0, 2, 3, 4}));
}

// The constants: the stated anchors, the place of each group, and the
// header's values.
TEST_F(VornixTest, ConstantsHaveTheHeaderValuesInTableOrder) {
  // The anchors in this test are written out as literal numbers, so they hold independently of
  // vx::kConstants, which the last check relies on.
  rt.boot_for_eval();
  // clang-format off
  const std::pair<const char*, int> anchors[] = {
      {"ES_VERSION_2_0", 1}, {"TRUE", 1}, {"LINES", 1}, {"ONE", 1}, {"FALSE", 0}, {"POINTS", 0}, {"ZERO", 0},
      {"NO_ERROR", 0}, {"NONE", 0}, {"COLOR_BUFFER_BIT", 16384}, {"DEPTH_BUFFER_BIT", 256},
      {"STENCIL_BUFFER_BIT", 1024}, {"TRIANGLES", 4}, {"TEXTURE0", 33984}, {"TEXTURE31", 34015},
      {"ACTIVE_TEXTURE", 34016}, {"FRAMEBUFFER", 36160}, {"INVALID_FRAMEBUFFER_OPERATION", 1286},
      {"BLEND_EQUATION", 32777}, {"BLEND_EQUATION_RGB", 32777}, {"BLEND_EQUATION_ALPHA", 34877},
      {"STENCIL_INDEX", 6401}, {"NUM_COMPRESSED_TEXTURE_FORMATS", 34466}, {"FIXED", 5132},
      {"ACTIVE_UNIFORM_MAX_LENGTH", 35719}, {"ACTIVE_ATTRIBUTE_MAX_LENGTH", 35722}, {"EXTENSIONS", 7939},
      {"INFO_LOG_LENGTH", 35716}, {"SHADER_SOURCE_LENGTH", 35720}, {"SHADER_COMPILER", 36346},
      {"SHADER_BINARY_FORMATS", 36344}, {"NUM_SHADER_BINARY_FORMATS", 36345},
      {"MAX_FRAGMENT_UNIFORM_VECTORS", 36349}, {"STENCIL_INDEX8", 36168}, {"RGB565", 36194},
  };
  // clang-format on
  for (auto& [name, value] : anchors) EXPECT_JS(std::string("_gl.") + name, std::to_string(value));
  // 256 | 16384 is 16640: the bits don't overlap, and the constants work as plain numbers in a
  // mask passed to clear.
  EXPECT_JS("_gl.DEPTH_BUFFER_BIT | _gl.COLOR_BUFFER_BIT", "16640");
  // Scripts reach texture units by adding to TEXTURE0, as the game script does with + 2, so the
  // units must be numbered without gaps: 33984 + 31 = 34015.
  EXPECT_JS("_gl.TEXTURE0 + 31 === _gl.TEXTURE31", "true");
  // WebGL adds these names; OpenGL ES 2.0 does not have them.
  for (const char* name : {"DEPTH_STENCIL", "DEPTH_STENCIL_ATTACHMENT", "UNPACK_FLIP_Y_WEBGL",
                           "UNPACK_PREMULTIPLY_ALPHA_WEBGL", "CONTEXT_LOST_WEBGL", "BROWSER_DEFAULT_WEBGL"})
    EXPECT_JS(std::string("typeof _gl.") + name + " + ('" + name + "' in _gl)", "undefinedfalse");

  // The first name of each group, at its place among the constants
  // (counted from 1), as the table numbers them.
  // clang-format off
  const std::pair<int, const char*> groups[] = {
      {1, "ES_VERSION_2_0"}, {2, "DEPTH_BUFFER_BIT"}, {5, "FALSE"}, {7, "POINTS"}, {14, "ZERO"}, {25, "FUNC_ADD"},
      {31, "BLEND_DST_RGB"}, {40, "ARRAY_BUFFER"}, {50, "FRONT"}, {53, "TEXTURE_2D"}, {63, "NO_ERROR"},
      {68, "CW"}, {70, "LINE_WIDTH"}, {115, "SAMPLE_COVERAGE_INVERT"}, {116, "NUM_COMPRESSED_TEXTURE_FORMATS"},
      {118, "DONT_CARE"}, {122, "BYTE"}, {130, "DEPTH_COMPONENT"}, {136, "UNSIGNED_SHORT_4_4_4_4"},
      {139, "FRAGMENT_SHADER"}, {159, "NEVER"}, {167, "KEEP"}, {174, "VENDOR"}, {178, "NEAREST"},
      {184, "TEXTURE_MAG_FILTER"}, {188, "TEXTURE"}, {198, "TEXTURE0"}, {229, "TEXTURE31"},
      {230, "ACTIVE_TEXTURE"}, {231, "REPEAT"}, {234, "FLOAT_VEC2"}, {249, "VERTEX_ATTRIB_ARRAY_ENABLED"},
      {256, "IMPLEMENTATION_COLOR_READ_TYPE"}, {258, "COMPILE_STATUS"}, {262, "SHADER_BINARY_FORMATS"},
      {264, "LOW_FLOAT"}, {270, "FRAMEBUFFER"}, {302, "MAX_RENDERBUFFER_SIZE"},
      {303, "INVALID_FRAMEBUFFER_OPERATION"},
  };
  // clang-format on
  EXPECT_JS("var constants = Object.keys(_gl).filter(k => typeof _gl[k] === 'number'); constants.length", "303");
  // Object.keys lists names in the order they were added, so a position reveals the table's order.
  // The table counts from 1 and the script from 0: {5, "FALSE"} is looked up at constants[4]. A
  // constant inserted or lost shifts the groups behind it.
  for (auto& [place, name] : groups) EXPECT_JS("constants[" + std::to_string(place - 1) + "]", name);
  // Bounds on all values at once; 36349 is MAX_FRAGMENT_UNIFORM_VECTORS, one of the anchors above.
  EXPECT_JS("constants.every(k => Number.isInteger(_gl[k]) && _gl[k] >= 0 && _gl[k] <= 36349)", "true");

  // Every value is the header's GL_<name>.
  std::string table = "var header = {";
  // Writes the C++ table as a script object, such as {LINES:1,ONE:1,}, where a comma at the end is
  // allowed, so that one script can compare all the values.
  for (const vx::ConstantRow& row : vx::kConstants)
    table += std::string(row.name) + ":" + std::to_string(row.value) + ",";
  table += "}; ";
  // The filter keeps the names whose values differ, so a failure lists them. A constant of _gl
  // that the table lacks is undefined in header and appears as well.
  EXPECT_JS(table + "constants.filter(k => header[k] !== _gl[k]).join()", "");
}

// The constants are plain data: a script may change one, and the library
// passes what the script put there.
TEST_F(VornixTest, AReassignedConstantIsWhatReachesGl) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // The draws below need a current program. This one has no attributes, so no buffer is needed and
  // nothing but the mode can make GL refuse.
  EXPECT_JS("program('void main() { gl_Position = vec4(0.0); }', plainFragment) > 0", "true");
  // The same draw succeeds with the original value 4, so the error further down can only come from
  // the changed constant.
  EXPECT_JS("_gl.drawArrays(_gl.TRIANGLES, 0, 3); _gl.getError()", "0");
  EXPECT_JS("_gl.TRIANGLES = 7; _gl.TRIANGLES", "7");
  // 7 is no primitive mode of OpenGL ES: GL rejects what the script passed.
  EXPECT_JS("_gl.drawArrays(_gl.TRIANGLES, 0, 3); _gl.getError() === _gl.INVALID_ENUM", "true");
  // The refused draw does not put the old value back: the script's own 7 remains.
  EXPECT_JS("_gl.TRIANGLES", "7");
}
