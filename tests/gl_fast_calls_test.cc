// Optimised code calls the fast twins of the _gl functions directly. Each
// family (pass-through, checked rows, results, typed arrays) is called with
// the same arguments from an optimised function and from one the optimiser
// never compiles: GL must end in the same state, the optimised call must
// reach GL through another caller (the twin), and every rule of the binding
// must hold on both paths.
//
// The GL functions below stand in front of GL's own: this program exports
// them, so the library's calls reach them first. Each records its caller and
// arguments, then calls GL.
// ctest: engine gl-stand-ins
#include <dlfcn.h>
#include <v8.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "gl_fixtures.h"

using vxtest::VornixTest;

namespace {

struct GlCall {
  std::string function;
  const void* caller;
  std::vector<double> arguments;
};
std::vector<GlCall> recorded;

template <typename F>
F gl_itself(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

template <typename... A>
void record(const char* function, const void* caller, A... arguments) {
  recorded.push_back({function, caller, {static_cast<double>(arguments)...}});
}

double address(const void* pointer) { return static_cast<double>(reinterpret_cast<intptr_t>(pointer)); }

}  // namespace

// The stand-ins. `caller` is the return address: the native function or
// its twin (or the optimised code, where the twin's call became a jump).
#define VX_STAND_IN(name, params, ...)                       \
  extern "C" void name params {                              \
    record(#name, __builtin_return_address(0), __VA_ARGS__); \
    static auto itself = gl_itself<void(*) params>(#name);   \
    itself(ARGS_##name);                                     \
  }
#define ARGS_glViewport x, y, width, height
VX_STAND_IN(glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), x, y, width, height)
#define ARGS_glBlendColor r, g, b, a
VX_STAND_IN(glBlendColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), r, g, b, a)
#define ARGS_glColorMask r, g, b, a
VX_STAND_IN(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), r, g, b, a)
#define ARGS_glStencilMask mask
VX_STAND_IN(glStencilMask, (GLuint mask), mask)
#define ARGS_glDrawArrays mode, first, count
VX_STAND_IN(glDrawArrays, (GLenum mode, GLint first, GLsizei count), mode, first, count)
#define ARGS_glDrawElements mode, count, type, indices
VX_STAND_IN(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), mode, count, type,
            address(indices))
#define ARGS_glVertexAttribPointer index, size, type, normalized, stride, pointer
VX_STAND_IN(glVertexAttribPointer,
            (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer), index,
            size, type, normalized, stride, address(pointer))
#define ARGS_glBufferData target, size, data, usage
VX_STAND_IN(glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), target, size, usage)
#define ARGS_glBufferSubData target, offset, size, data
VX_STAND_IN(glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data), target, offset, size)
// It also counts the handles the engine holds at each call: a fast twin
// must leave none behind, there being no scope of the engine's around it.
std::vector<int> handles_at_uniform4fv;
extern "C" void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) {
  record("glUniform4fv", __builtin_return_address(0), location, count);
  handles_at_uniform4fv.push_back(v8::HandleScope::NumberOfHandles(v8::Isolate::GetCurrent()));
  static auto itself = gl_itself<void (*)(GLint, GLsizei, const GLfloat*)>("glUniform4fv");
  itself(location, count, value);
}
#define ARGS_glUniform3iv location, count, value
VX_STAND_IN(glUniform3iv, (GLint location, GLsizei count, const GLint* value), location, count)
#define ARGS_glUniformMatrix4fv location, count, transpose, value
VX_STAND_IN(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value), location,
            count, transpose)
#define ARGS_glGenBuffers n, buffers
VX_STAND_IN(glGenBuffers, (GLsizei n, GLuint* buffers), n)
#define ARGS_glBindBufferRange target, index, buffer, offset, size
VX_STAND_IN(glBindBufferRange, (GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size), target,
            index, buffer, offset, size)
// The mark between the warm-up and the call compared.
#define ARGS_glHint target, mode
VX_STAND_IN(glHint, (GLenum target, GLenum mode), target, mode)

extern "C" GLboolean glIsEnabled(GLenum capability) {
  record("glIsEnabled", __builtin_return_address(0), capability);
  static auto itself = gl_itself<GLboolean (*)(GLenum)>("glIsEnabled");
  return itself(capability);
}

namespace {

// hot(body, warm, now) compiles `body` (a function of the array `a`) with
// the optimiser after running it on `warm`, then runs it on `now` and
// answers whether it was still optimised code then. cold(body, now) runs it
// in a function the optimiser never compiles. `warm` and `now` hold values
// of the same kinds (small integers, other numbers, objects), so that the
// optimised code keeps to its assumptions about the array.
const char kPaths[] = R"JS(
var results = {}, made = 0;
// Each function is new to the engine, never one its caches hold.
function compiled(body) { return new Function('a', '/* ' + made++ + ' */' + body); }
function mark() { _gl.hint(_gl.GENERATE_MIPMAP_HINT, _gl.DONT_CARE); }
function hot(body, warm, now) {
  var f = compiled(body);
  %PrepareFunctionForOptimization(f);
  f(warm); f(warm);
  %OptimizeFunctionOnNextCall(f);
  f(warm);
  mark();
  results.hot = f(now);
  var status = %GetOptimizationStatus(f);
  return (status & 16) !== 0 && (status & 64) !== 0;
}
function cold(body, now) {
  var f = compiled(body);
  %NeverOptimizeFunction(f);
  mark();
  results.cold = f(now);
  return true;
}
)JS";

class FastCallTest : public VornixTest {
 protected:
  void SetUp() override {
    // Before the library starts the engine, which then adds its own flag.
    static const char flags[] = "--allow-natives-syntax";
    v8::V8::SetFlagsFromString(flags, sizeof(flags) - 1);
  }

  // One call of a family: the state GL is left in is read by `state`
  // after `reset` has put GL back where it was.
  struct Case {
    const char* what;
    std::string reset;     // script run before each path
    std::string body;      // the calls, reading their arguments from `a`
    std::string warm;      // arguments for the optimiser's warm-up
    std::string now;       // the arguments compared
    const char* function;  // the GL function the call reaches, if it makes one
  };

  struct Outcome {
    std::vector<GlCall> calls;  // of `function`, after the warm-up
    std::vector<double> state;
    std::string result;
  };

  Outcome run(const Case& c, bool optimised, const std::function<std::vector<double>()>& state) {
    rt.eval(c.reset + "; while (_gl.getError() !== 0) {}");
    recorded.clear();
    std::string call = optimised ? "hot(" + quoted(c.body) + ", " + c.warm + ", " + c.now + ")"
                                 : "cold(" + quoted(c.body) + ", " + c.now + ")";
    EXPECT_JS(call, "true") << c.what << (optimised ? ": not optimised code at the end" : "");
    Outcome outcome;
    for (const GlCall& g : recorded) {
      if (g.function == "glHint") outcome.calls.clear();
      if (g.function == c.function) outcome.calls.push_back(g);
    }
    outcome.state = state();
    outcome.result = rt.eval(std::string("String(results.") + (optimised ? "hot" : "cold") + ")");
    return outcome;
  }

  // Both paths on the same arguments: the same GL calls with the same
  // arguments, the same state and result, and the optimised call through
  // another caller. `made` says whether the arguments compared make a GL call.
  void compare(const Case& c, bool made, const std::function<std::vector<double>()>& state) {
    SCOPED_TRACE(c.what);
    Outcome slow = run(c, false, state);
    Outcome fast = run(c, true, state);
    EXPECT_EQ(fast.state, slow.state);
    EXPECT_EQ(fast.result, slow.result);
    ASSERT_EQ(slow.calls.size(), made ? 1u : 0u) << c.function;
    ASSERT_EQ(fast.calls.size(), made ? 1u : 0u) << c.function;
    if (!made) return;
    const GlCall& slow_call = slow.calls.back();
    const GlCall& fast_call = fast.calls.back();
    EXPECT_EQ(fast_call.arguments, slow_call.arguments);
    EXPECT_NE(fast_call.caller, slow_call.caller) << "the optimised call took the regular path";
  }

  static std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("\\'") : std::string(1, ch);
    return out + "'";
  }

  static std::function<std::vector<double>()> integers(GLenum pname, int count) {
    return [=] {
      std::vector<double> out;
      for (GLint v : gltest::integers(pname, count)) out.push_back(v);
      return out;
    };
  }
  static std::function<std::vector<double>()> floats(GLenum pname, int count) {
    return [=] {
      std::vector<double> out;
      for (GLfloat v : gltest::floats(pname, count)) out.push_back(v);
      return out;
    };
  }
  static std::vector<double> no_state() { return {}; }
};

}  // namespace

// Numbers of every kind take the fast path and convert as on the regular
// one: fractions, values past 2^32 and 2^63, negative values for unsigned
// parameters, NaN and infinities, float rounding, flags of 256 and -1.
TEST_F(FastCallTest, PassThroughsConvertNumbersAsTheRegularPathDoes) {
  rt.boot_for_eval(64, 64, kPaths);
  const Case cases[] = {
      {"viewport", "_gl.viewport(0, 0, 1, 1)", "_gl.viewport(a[0], a[1], a[2], a[3])", "[2, 3, 4, 5.5]",
       "[1.9, 2 ** 32 + 3, 20.99, 2 ** 64 + 2 ** 12]", "glViewport"},
      {"viewport, NaN and infinities", "_gl.viewport(0, 0, 1, 1)", "_gl.viewport(a[0], a[1], a[2], a[3])",
       "[2.5, 3.5, 4.5, 5.5]", "[NaN, -Infinity, Infinity, -0]", "glViewport"},
      {"blendColor", "_gl.blendColor(0, 0, 0, 0)", "_gl.blendColor(a[0], a[1], a[2], a[3])", "[0.5, 0.5, 0.5, 0.5]",
       "[0.1, 1 / 3, 0.7, 1e-50]", "glBlendColor"},
      {"colorMask", "_gl.colorMask(1, 1, 1, 1)", "_gl.colorMask(a[0], a[1], a[2], a[3])", "[1, 0, 1, 0.5]",
       "[256, -1, 0.5, 2 ** 32 + 1]", "glColorMask"},
      {"stencilMask", "_gl.stencilMask(0)", "_gl.stencilMask(a[0])", "[7]", "[-2]", "glStencilMask"},
      {"stencilMask, past 2^32", "_gl.stencilMask(0)", "_gl.stencilMask(a[0])", "[7.5]", "[2 ** 33 + 2 ** 31 + 5.5]",
       "glStencilMask"},
  };
  compare(cases[0], true, integers(GL_VIEWPORT, 4));
  compare(cases[1], true, integers(GL_VIEWPORT, 4));
  compare(cases[2], true, floats(GL_BLEND_COLOR, 4));
  compare(cases[3], true, integers(GL_COLOR_WRITEMASK, 4));
  compare(cases[4], true, integers(GL_STENCIL_WRITEMASK, 1));
  compare(cases[5], true, integers(GL_STENCIL_WRITEMASK, 1));
}

// Byte offsets and sizes (GLintptr, GLsizeiptr) come to the fast twin as
// numbers and are bounded as on the regular path: values past 2^62 and 2^64
// reach GL as a quarter of the range on both.
TEST_F(FastCallTest, WideOffsetsAreBoundedAlikeOnBothPaths) {
  rt.boot_for_eval(64, 64, kPaths);
  const std::string reset =
      "var ub = ub || _gl.createBuffer(); _gl.bindBuffer(0x8A11, ub);"
      "_gl.bufferData(0x8A11, new Uint8Array(1024), _gl.STATIC_DRAW); _gl.bindBufferBase(0x8A11, 1, 0)";
  auto range = [] {
    GLint64 start = -1, size = -1;
    glGetInteger64i_v(GL_UNIFORM_BUFFER_START, 1, &start);
    glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, 1, &size);
    return std::vector<double>{static_cast<double>(start), static_cast<double>(size)};
  };
  compare({"bindBufferRange", reset, "_gl.bindBufferRange(0x8A11, 1, a[0], a[1], a[2])", "[ub, 512.5, 64.5]",
           "[ub, 256.75, 128.9]", "glBindBufferRange"},
          true, range);
  compare({"bindBufferRange, beyond every buffer", reset, "_gl.bindBufferRange(0x8A11, 1, a[0], a[1], a[2])",
           "[ub, 512.5, 64.5]", "[ub, 2 ** 64 + 512, -(2 ** 70)]", "glBindBufferRange"},
          true, no_state);  // GL refuses it: the range stays the warm-up's on one path
  auto last = std::find_if(recorded.rbegin(), recorded.rend(),
                           [](const GlCall& g) { return g.function == "glBindBufferRange"; });
  ASSERT_NE(last, recorded.rend());
  EXPECT_EQ(last->arguments[3], static_cast<double>(std::numeric_limits<GLintptr>::max() / 4));
  EXPECT_EQ(last->arguments[4], -static_cast<double>(std::numeric_limits<GLintptr>::max() / 4));
}

TEST_F(FastCallTest, ResultsAreTheRegularPathsResults) {
  rt.boot_for_eval(64, 64, kPaths);
  compare({"isEnabled", "_gl.enable(_gl.BLEND)", "return _gl.isEnabled(a[0])", "[_gl.DEPTH_TEST]", "[_gl.BLEND]",
           "glIsEnabled"},
          true, no_state);
  compare({"isEnabled, off", "_gl.disable(_gl.BLEND)", "return _gl.isEnabled(a[0])", "[_gl.DEPTH_TEST + 0.5]",
           "[_gl.BLEND + 2 ** 32]", "glIsEnabled"},
          true, no_state);
  // Names differ from call to call: the result is a new name of the type.
  compare({"createBuffer", "", "var b = _gl.createBuffer(); return typeof b + (b > 0) + _gl.isBuffer(b)", "[]", "[]",
           "glGenBuffers"},
          true, no_state);
  compare({"getError", "", "_gl.enable(a[0]); return _gl.getError()", "[_gl.BLEND]", "[0x1234]", "glIsEnabled"}, false,
          no_state);
}

namespace {

// A full-surface triangle drawn from buffers at attribute 0, indices bound;
// attribute 5 enabled without a buffer unless the case gives it one.
const char kScene[] = R"JS(
var p = program('attribute vec4 a; void main() { gl_Position = a; }', plainFragment);
var vertices = _gl.createBuffer(), indices = _gl.createBuffer();
_gl.bindBuffer(_gl.ARRAY_BUFFER, vertices);
_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), _gl.STATIC_DRAW);
_gl.vertexAttribPointer(0, 2, _gl.FLOAT, 0, 0, 0); _gl.enableVertexAttribArray(0);
_gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices);
_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), _gl.STATIC_DRAW);
function clear() { _gl.clearColor(0, 0, 0, 0); _gl.clear(_gl.COLOR_BUFFER_BIT); }
)JS";

std::vector<double> centre_pixel() {
  unsigned char pixel[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return {double(pixel[0]), double(pixel[1]), double(pixel[2]), double(pixel[3])};
}

}  // namespace

// The draw guard, the buffer checks and the offsets hold on the fast path.
TEST_F(FastCallTest, CheckedRowsKeepTheirRulesOnTheFastPath) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kScene + kPaths);
  const std::string draw_arrays = "clear(); _gl.drawArrays(a[0], a[1], a[2]); _gl.finish()";
  const std::string draw_elements = "clear(); _gl.drawElements(a[0], a[1], a[2], a[3]); _gl.finish()";
  // An enabled array with no buffer: no draw; then with one: the draw.
  compare({"drawArrays, array 5 without a buffer", "_gl.enableVertexAttribArray(5)", draw_arrays, "[_gl.POINTS, 0, 1]",
           "[_gl.TRIANGLES, 0, 3]", "glDrawArrays"},
          false, centre_pixel);
  compare({"drawElements, array 5 without a buffer", "_gl.enableVertexAttribArray(5)", draw_elements,
           "[_gl.POINTS, 1, _gl.UNSIGNED_SHORT, 0]", "[_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0]", "glDrawElements"},
          false, centre_pixel);
  compare({"drawArrays", "_gl.disableVertexAttribArray(5)", draw_arrays, "[_gl.POINTS, 0.5, 1]",
           "[_gl.TRIANGLES, 0.5, 3.5]", "glDrawArrays"},
          true, centre_pixel);
  compare(
      {"drawElements", "_gl.disableVertexAttribArray(5)", draw_elements, "[_gl.POINTS, 1.5, _gl.UNSIGNED_SHORT, 0.5]",
       "[_gl.TRIANGLES, 3.9, _gl.UNSIGNED_SHORT + 2 ** 32, 0.5]", "glDrawElements"},
      true, centre_pixel);
  // No element buffer: the offset would be an address in this process.
  compare({"drawElements without an element buffer", "_gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, 0)", draw_elements,
           "[_gl.POINTS, 1, _gl.UNSIGNED_SHORT, 8]", "[_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 4096]", "glDrawElements"},
          false, centre_pixel);
  compare({"drawElements, the element buffer again", "_gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices)", draw_elements,
           "[_gl.POINTS, 1, _gl.UNSIGNED_SHORT, 0]", "[_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0]", "glDrawElements"},
          true, centre_pixel);
  auto pointer_state = [] {
    GLint values[4] = {};
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_SIZE, &values[0]);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &values[1]);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &values[2]);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    return std::vector<double>{double(values[0]), double(values[1]), double(values[2]), address(pointer)};
  };
  const std::string pointer = "_gl.vertexAttribPointer(a[0], a[1], a[2], a[3], a[4], a[5])";
  compare({"vertexAttribPointer without an array buffer", "_gl.bindBuffer(_gl.ARRAY_BUFFER, 0)", pointer,
           "[3, 2, _gl.FLOAT, 0, 8, 16]", "[3, 3, _gl.FLOAT, 1, 12, 64]", "glVertexAttribPointer"},
          false, pointer_state);
  compare({"vertexAttribPointer", "_gl.bindBuffer(_gl.ARRAY_BUFFER, vertices)", pointer,
           "[3, 2, _gl.FLOAT, 0, 8, 16.5]", "[3.5, 3.9, _gl.FLOAT, 257, 12.5, 2 ** 33 + 0.5]", "glVertexAttribPointer"},
          true, pointer_state);
}

namespace {

const char kUniforms[] = R"JS(
var p = program('uniform vec4 u4; uniform mat4 m; uniform ivec3 i3;'
                + ' void main() { gl_Position = m * u4 + vec4(i3, 0.0); }', plainFragment);
var u4 = _gl.getUniformLocation(p, 'u4'), m = _gl.getUniformLocation(p, 'm'), i3 = _gl.getUniformLocation(p, 'i3');
var shared = new ArrayBuffer(64);
new Float32Array(shared).forEach(function (x, i, all) { all[i] = i + 0.25; });
var data = _gl.createBuffer();
)JS";

}  // namespace

// Views give the bytes of their whole buffer, on both paths; plain arrays
// go the regular way from the fast twin; anything else makes no call.
TEST_F(FastCallTest, TypedArraysGiveTheSameBytesOnBothPaths) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kUniforms + kPaths);
  const GLuint program = static_cast<GLuint>(gltest::number(rt.eval("p")));
  const GLint u4 = gltest::number(rt.eval("u4")), m = gltest::number(rt.eval("m")), i3 = gltest::number(rt.eval("i3"));
  auto uniform = [program](GLint location, int count, bool integer) {
    return [=] {
      std::vector<double> out;
      if (integer) {
        GLint values[16] = {};
        glGetUniformiv(program, location, values);
        for (int i = 0; i < count; ++i) out.push_back(values[i]);
      } else {
        GLfloat values[16] = {};
        glGetUniformfv(program, location, values);
        for (int i = 0; i < count; ++i) out.push_back(values[i]);
      }
      return out;
    };
  };
  const std::string reset4 = "_gl.uniform4f(u4, 0, 0, 0, 0)";
  compare({"uniform4fv, a small Float32Array", reset4, "_gl.uniform4fv(a[0], a[1])", "[u4, new Float32Array(4)]",
           "[u4, new Float32Array([1.5, -2, 3e10, 0.1])]", "glUniform4fv"},
          true, uniform(u4, 4, false));
  // A view onto the middle of a larger buffer: the whole buffer, from byte 0.
  compare({"uniform4fv, a view onto part of a buffer", reset4, "_gl.uniform4fv(a[0], a[1])",
           "[u4, new Float32Array(8).subarray(4)]", "[u4, new Float32Array(shared, 32, 4)]", "glUniform4fv"},
          true, uniform(u4, 4, false));
  compare({"uniform4fv, an ArrayBuffer", reset4, "_gl.uniform4fv(a[0], a[1])", "[u4, new ArrayBuffer(16)]",
           "[u4, shared]", "glUniform4fv"},
          true, uniform(u4, 4, false));
  // Calls from one optimised loop leave no handles behind, for inline views
  // and for views with a buffer of their own.
  for (const char* view : {"new Float32Array(4)", "new Float32Array(64).subarray(4, 8)"}) {
    SCOPED_TRACE(view);
    handles_at_uniform4fv.clear();
    EXPECT_JS(std::string("var v = ") + view +
                  "; hot('for (var i = 0; i < 3000; i++) _gl.uniform4fv(a[0], a[1])', [u4, v], [u4, v])",
              "true");
    ASSERT_GE(handles_at_uniform4fv.size(), 3000u);
    EXPECT_LE(handles_at_uniform4fv.back() - handles_at_uniform4fv[handles_at_uniform4fv.size() - 3000], 8);
  }
  // A plain array, whose elements may run script code, is the regular path's.
  Outcome plain_slow = run({"plain", reset4, "_gl.uniform4fv(a[0], a[1])", "",
                            "[u4, [1, 2, 3, {valueOf() { return 4.5; }}]]", "glUniform4fv"},
                           false, uniform(u4, 4, false));
  Outcome plain_fast = run({"plain", reset4, "_gl.uniform4fv(a[0], a[1])", "[u4, [5, 6, 7, 8]]",
                            "[u4, [1, 2, 3, {valueOf() { return 4.5; }}]]", "glUniform4fv"},
                           true, uniform(u4, 4, false));
  EXPECT_EQ(plain_fast.state, (std::vector<double>{1, 2, 3, 4.5}));
  EXPECT_EQ(plain_fast.state, plain_slow.state);
  ASSERT_FALSE(plain_fast.calls.empty());
  EXPECT_EQ(plain_fast.calls.back().caller, plain_slow.calls.back().caller);
  // Neither a view, an ArrayBuffer nor an array: no call.
  compare({"uniform4fv, a text", reset4, "_gl.uniform4fv(a[0], a[1])", "[u4, new Float32Array(4)]", "[u4, 'no bytes']",
           "glUniform4fv"},
          false, uniform(u4, 4, false));
  compare({"uniform3iv", "_gl.uniform3i(i3, 0, 0, 0)", "_gl.uniform3iv(a[0], a[1])", "[i3, new Int32Array(3)]",
           "[i3, new Int32Array([-7, 2 ** 31 - 1, 9])]", "glUniform3iv"},
          true, uniform(i3, 3, true));
  const std::string identity = "_gl.uniformMatrix4fv(m, false, new Float32Array(16))";
  compare({"uniformMatrix4fv", identity, "_gl.uniformMatrix4fv(a[0], a[1], a[2])", "[m, false, new Float32Array(16)]",
           "[m, false, new Float32Array(shared)]", "glUniformMatrix4fv"},
          true, uniform(m, 16, false));
  // Boolean conversion of the transpose flag: any non-zero number is true.
  compare({"uniformMatrix4fv, transposed", identity, "_gl.uniformMatrix4fv(a[0], a[1], a[2])",
           "[m, true, new Float32Array(16)]", "[m, 0.5, new Float32Array(shared)]", "glUniformMatrix4fv"},
          true, uniform(m, 16, false));

  // Buffer uploads: the whole buffer behind the view, offsets beyond every
  // buffer as 2^62, and no call for data that is not a view.
  auto buffer_state = [] { return std::vector<double>{}; };
  const std::string bind =
      "_gl.bindBuffer(_gl.ARRAY_BUFFER, data); _gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(96), _gl.DYNAMIC_DRAW)";
  compare(
      {"bufferData", bind, "_gl.bufferData(a[0], a[1], a[2])", "[_gl.ARRAY_BUFFER, new Uint8Array(8), _gl.STATIC_DRAW]",
       "[_gl.ARRAY_BUFFER, new Uint8Array(shared, 16, 8), _gl.DYNAMIC_DRAW + 2 ** 32]", "glBufferData"},
      true, [] {
        std::vector<unsigned char> bytes = gltest::buffer_bytes(GL_ARRAY_BUFFER);
        return std::vector<double>(bytes.begin(), bytes.end());
      });
  compare({"bufferData, an array", bind, "_gl.bufferData(a[0], a[1], a[2])",
           "[_gl.ARRAY_BUFFER, new Uint8Array(8), _gl.STATIC_DRAW]", "[_gl.ARRAY_BUFFER, [1, 2, 3], _gl.STATIC_DRAW]",
           "glBufferData"},
          false, buffer_state);
  compare({"bufferSubData", bind, "_gl.bufferSubData(a[0], a[1], a[2])", "[_gl.ARRAY_BUFFER, 0, new Uint8Array(8)]",
           "[_gl.ARRAY_BUFFER, 16.75, new Float32Array(shared, 4, 2)]", "glBufferSubData"},
          true, [] {
            std::vector<unsigned char> bytes = gltest::buffer_bytes(GL_ARRAY_BUFFER);
            return std::vector<double>(bytes.begin(), bytes.end());
          });
  compare(
      {"bufferSubData past every buffer", bind, "_gl.bufferSubData(a[0], a[1], a[2]); return _gl.getError()",
       "[_gl.ARRAY_BUFFER, 8, new Uint8Array(8)]", "[_gl.ARRAY_BUFFER, 2 ** 70, new Uint8Array(8)]", "glBufferSubData"},
      true, buffer_state);
  // A view met before whose buffer was detached since (a WebAssembly
  // memory that grew) gives no bytes: its old memory is never read.
  const std::string detached =
      bind +
      "; var memory = new WebAssembly.Memory({initial: 1}), old = new Uint8Array(memory.buffer, 8, 16);"
      " _gl.bufferData(_gl.ARRAY_BUFFER, old, _gl.STATIC_DRAW); memory.grow(1)";
  compare({"bufferData, a detached view", detached, "_gl.bufferData(a[0], a[1], a[2])",
           "[_gl.ARRAY_BUFFER, new Uint8Array(8), _gl.STATIC_DRAW]", "[_gl.ARRAY_BUFFER, old, _gl.STATIC_DRAW]",
           "glBufferData"},
          true, [] {
            GLint size = -1;
            glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
            return std::vector<double>{double(size)};
          });
  GLint size = -1;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  EXPECT_EQ(size, 0);
  EXPECT_JS("old.byteLength + ' ' + memory.buffer.byteLength", "0 131072");
  EXPECT_JS(
      "hot('_gl.bufferSubData(a[0], a[1], a[2])', [_gl.ARRAY_BUFFER, 0, new Uint8Array(8)],"
      " [_gl.ARRAY_BUFFER, 2 ** 70, new Uint8Array(8)]) && _gl.getError() === _gl.INVALID_VALUE",
      "true");
  ASSERT_FALSE(recorded.empty());
  // Where GLintptr has 32 bits such an offset goes as -1 (see gl_offsets_test).
  EXPECT_EQ(recorded.back().arguments[1], sizeof(GLintptr) == 8 ? std::ldexp(1.0, 62) : -1.0);
}

// Views met again, in any order, give the bytes of their own whole buffer
// from optimised code: more views than are held, each uploaded after
// others, some twice in a row. Each buffer holds its own index.
TEST_F(FastCallTest, ViewsMetAgainGiveTheirOwnBuffers) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kPaths);
  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "var views = [];"
      "for (var k = 0; k < 6; k++) views.push(new Uint8Array(new Uint8Array(128 + 16 * k).fill(k + 1).buffer, 16, 8));"
      "function upload(view) { _gl.bufferData(_gl.ARRAY_BUFFER, view, _gl.STATIC_DRAW); }"
      "function update(view) { _gl.bufferSubData(_gl.ARRAY_BUFFER, 0, view); }"
      "%PrepareFunctionForOptimization(upload); %PrepareFunctionForOptimization(update);"
      "upload(views[0]); update(views[0]); %OptimizeFunctionOnNextCall(upload); %OptimizeFunctionOnNextCall(update);"
      "upload(views[0]); update(views[0]); _gl.getError()",
      "0");
  const int order[] = {0, 1, 1, 2, 0, 3, 4, 5, 1, 5, 5, 2, 0, 4, 3, 3, 1};
  for (int k : order) {
    SCOPED_TRACE(k);
    std::string view = "views[" + std::to_string(k) + "]";
    EXPECT_JS("upload(" + view + "); (%GetOptimizationStatus(upload) & 16) !== 0", "true");
    std::vector<unsigned char> whole(128 + 16 * k, static_cast<unsigned char>(k + 1));
    EXPECT_EQ(gltest::buffer_bytes(GL_ARRAY_BUFFER), whole);
    EXPECT_JS("_gl.bufferData(_gl.ARRAY_BUFFER, 256, _gl.STATIC_DRAW); update(" + view +
                  "); (%GetOptimizationStatus(update) & 16) !== 0",
              "true");
    std::vector<unsigned char> written = gltest::buffer_bytes(GL_ARRAY_BUFFER);
    ASSERT_GE(written.size(), whole.size());
    EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.begin() + whole.size()), whole);
  }
  // A view's buffer keeps its length while the view is attached: the
  // buffers behind views are held with their lengths on that ground. This
  // engine ignores the option that makes an ArrayBuffer resizable; where an
  // engine honours it, such buffers are not held and their length is read
  // at each call.
  if (rt.eval("typeof new ArrayBuffer(8, {maxByteLength: 64}).resize") == "undefined") {
    EXPECT_JS("new ArrayBuffer(8, {maxByteLength: 64}).byteLength", "8");
  } else {
    EXPECT_JS(
        "var rab = new ArrayBuffer(64, {maxByteLength: 65536}), fixed = new Uint8Array(rab, 0, 16);"
        "upload(fixed); rab.resize(4096); upload(fixed); _gl.getError()",
        "0");
    EXPECT_EQ(gltest::buffer_bytes(GL_ARRAY_BUFFER).size(), 4096u);
    EXPECT_JS("rab.resize(16); upload(fixed); rab.byteLength", "16");
    EXPECT_EQ(gltest::buffer_bytes(GL_ARRAY_BUFFER).size(), 16u);
  }
}

// A small array whose storage the engine keeps inline is given a buffer of
// its own at its second upload, and is known from then on: at every upload
// from optimised code it gives its bytes as they are then, and none once its
// buffer is detached.
TEST_F(FastCallTest, AnInlineViewUploadedAgainGivesItsBytesAsTheyAreThen) {
  rt.boot_for_eval(64, 64, std::string(gltest::kProgramHelpers) + kPaths);
  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "var views = [new Uint8Array(8), new Uint8Array(8)];"
      "function upload(view) { _gl.bufferData(_gl.ARRAY_BUFFER, view, _gl.STATIC_DRAW); }"
      "%PrepareFunctionForOptimization(upload); upload(new Uint8Array(8)); upload(new Uint8Array(8));"
      "%OptimizeFunctionOnNextCall(upload); upload(new Uint8Array(8)); _gl.getError()",
      "0");
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    int view = round % 2;  // two views in turn, each known once given twice
    EXPECT_JS("views[" + std::to_string(view) + "].fill(" + std::to_string(round) + "); upload(views[" +
                  std::to_string(view) + "]); (%GetOptimizationStatus(upload) & 16) !== 0",
              "true");
    EXPECT_EQ(gltest::buffer_bytes(GL_ARRAY_BUFFER), std::vector<unsigned char>(8, static_cast<unsigned char>(round)));
  }
  EXPECT_JS("%ArrayBufferDetach(views[0].buffer); upload(views[0]); views[0].byteLength", "0");
  EXPECT_EQ(gltest::buffer_bytes(GL_ARRAY_BUFFER), std::vector<unsigned char>());
  EXPECT_JS("_gl.bindBuffer(_gl.ARRAY_BUFFER, 0); _gl.getError()", "0");
}
