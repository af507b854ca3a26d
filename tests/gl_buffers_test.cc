// Buffer uploads, attribute pointers, indexed draws and uniform arrays,
// read back from the GL context.
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gl_fixtures.h"

using vxtest::VornixTest;
using namespace gltest;

namespace {

// Every uniform-array member has an array or matrix uniform to write.
const char kUniformArrays[] =
    "var p = program('uniform vec4 v4[3]; uniform vec2 v2[3]; uniform vec3 v3[5]; uniform float f1[2];"
    " uniform int i1[2]; uniform ivec2 i2[3]; uniform ivec3 i3[2]; uniform ivec4 i4[2];"
    " uniform mat2 m2; uniform mat3 m3; uniform mat4 m4;"
    " void main() {"
    "  vec4 s = v4[0] + v4[1] + v4[2] + vec4(v2[0], v2[1]) + vec4(v2[2], f1[0], f1[1]);"
    "  s += vec4(v3[0] + v3[1] + v3[2] + v3[3] + v3[4], 0.0);"
    "  ivec4 n = ivec4(i1[0], i1[1], i2[0]) + ivec4(i2[1], i2[2]) + ivec4(i3[0], 0) + ivec4(i3[1], 0) + i4[0] + i4[1];"
    "  gl_Position = s + vec4(n) + m4 * vec4(m3 * vec3(m2 * vec2(1.0), 1.0), 1.0);"
    " }', plainFragment);"
    "var L = {}; ['v4', 'v2', 'v3', 'f1', 'i1', 'i2', 'i3', 'i4', 'm2', 'm3', 'm4'].forEach("
    "  n => L[n] = _gl.getUniformLocation(p, n));"
    "function attempt(f) { try { f(); return 'completed'; } catch (e) { return e.message; } }"
    "p";

constexpr float kSentinel = -7.0f;

struct UniformShape {
  GLenum type;
  GLint size;  // array length
  int components;
  bool integer;
};

int components_of(GLenum type) {
  switch (type) {
    case GL_FLOAT:
    case GL_INT: return 1;
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_FLOAT_MAT2: return type == GL_FLOAT_MAT2 ? 4 : 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3: return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
  }
  return 0;
}

std::map<std::string, UniformShape> active_uniforms(GLuint program) {
  std::map<std::string, UniformShape> shapes;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[64];
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
    std::string base(name);
    base = base.substr(0, base.find('['));
    bool integer = type == GL_INT || type == GL_INT_VEC2 || type == GL_INT_VEC3 || type == GL_INT_VEC4;
    shapes[base] = UniformShape{type, size, components_of(type), integer};
  }
  return shapes;
}

std::string element_name(const std::string& base, const UniformShape& shape, int k) {
  return shape.size > 1 ? base + "[" + std::to_string(k) + "]" : base;
}

// Every element of every uniform set to the sentinel.
void reset_uniforms(GLuint program, const std::map<std::string, UniformShape>& shapes) {
  for (auto& [base, shape] : shapes) {
    for (int k = 0; k < shape.size; ++k) {
      GLint location = glGetUniformLocation(program, element_name(base, shape, k).c_str());
      std::vector<GLfloat> f(16, kSentinel);
      std::vector<GLint> i(16, static_cast<GLint>(kSentinel));
      switch (shape.type) {
        case GL_FLOAT: glUniform1fv(location, 1, f.data()); break;
        case GL_FLOAT_VEC2: glUniform2fv(location, 1, f.data()); break;
        case GL_FLOAT_VEC3: glUniform3fv(location, 1, f.data()); break;
        case GL_FLOAT_VEC4: glUniform4fv(location, 1, f.data()); break;
        case GL_INT: glUniform1iv(location, 1, i.data()); break;
        case GL_INT_VEC2: glUniform2iv(location, 1, i.data()); break;
        case GL_INT_VEC3: glUniform3iv(location, 1, i.data()); break;
        case GL_INT_VEC4: glUniform4iv(location, 1, i.data()); break;
        case GL_FLOAT_MAT2: glUniformMatrix2fv(location, 1, GL_FALSE, f.data()); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(location, 1, GL_FALSE, f.data()); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(location, 1, GL_FALSE, f.data()); break;
      }
    }
  }
}

// All elements of one uniform, flattened, as GL holds them.
std::vector<double> read_uniform(GLuint program, const std::string& base, const UniformShape& shape) {
  std::vector<double> values;
  for (int k = 0; k < shape.size; ++k) {
    GLint location = glGetUniformLocation(program, element_name(base, shape, k).c_str());
    GLfloat f[16];
    GLint i[16];
    if (shape.integer) {
      glGetUniformiv(program, location, i);
      values.insert(values.end(), i, i + shape.components);
    } else {
      glGetUniformfv(program, location, f);
      values.insert(values.end(), f, f + shape.components);
    }
  }
  return values;
}

bool same_values(const std::vector<double>& got, const std::vector<double>& expected) {
  if (got.size() != expected.size()) return false;
  for (size_t k = 0; k < got.size(); ++k) {
    if (std::isnan(expected[k]) ? !std::isnan(got[k]) : got[k] != expected[k]) return false;
  }
  return true;
}

std::string text_of(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += (out.empty() ? "" : ",") + (std::isnan(v) ? std::string("NaN") : std::to_string(v));
  return out;
}

constexpr double S = kSentinel;
const double NaN = std::nan("");

}  // namespace

TEST_F(VornixTest, UniformArraysTakeCountsAndElementsFromTheirData) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  GLuint program = static_cast<GLuint>(number(rt.eval(kUniformArrays)));
  ASSERT_NE(program, 0u);
  auto shapes = active_uniforms(program);
  ASSERT_EQ(shapes.size(), 11u);

  struct Case {
    const char* call;
    const char* uniform;
    std::vector<double> expected;  // every element of the uniform; S where untouched
    const char* script_sees = "completed";
    GLenum error = GL_NO_ERROR;
  };
  const Case cases[] = {
      {"_gl.uniform4fv(L.v4, new Float32Array([1, 2, 3, 4, 5, 6, 7, 8]))", "v4", {1, 2, 3, 4, 5, 6, 7, 8, S, S, S, S}},
      {"_gl.uniform2fv(L.v2, [1, 2, 3, 4, 5])", "v2", {1, 2, 3, 4, S, S}},
      {"_gl.uniformMatrix4fv(L.m4, false, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15])", "m4",
       std::vector<double>(16, S)},
      {"_gl.uniformMatrix4fv(L.m4, false, new Float32Array(16).map((x, i) => i))",
       "m4",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      // Typed-array bytes are GL's 32-bit elements as they stand.
      {"_gl.uniform1iv(L.i1, new Float32Array([1.0]))", "i1", {1065353216, S}},
      {"_gl.uniform1fv(L.f1, new Int32Array([0x3f800000, 0x40000000]))", "f1", {1, 2}},
      {"_gl.uniform1fv(L.f1, new Uint8Array([0, 0, 128, 63, 1, 2]))", "f1", {1, S}},
      // A view onto part of a buffer gives the whole buffer from its first byte.
      {"_gl.uniform3fv(L.v3, new Float32Array(12).map((x, i) => i).subarray(3, 6))",
       "v3",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, S, S, S}},
      {"_gl.uniform2fv(L.v2, new DataView(new Float32Array([1, 2, 3, 4, 5, 6]).buffer, 8, 4))",
       "v2",
       {1, 2, 3, 4, 5, 6}},
      {"_gl.uniform4fv(L.v4, new Float32Array([9, 8, 7, 6]).buffer)", "v4", {9, 8, 7, 6, S, S, S, S, S, S, S, S}},
      {"_gl.uniform4iv(L.i4, new Int32Array([1, -2, 3, -4, 5, 6, 7]))", "i4", {1, -2, 3, -4, S, S, S, S}},
      {"_gl.uniform3iv(L.i3, [1, 2, 3, 4, 5, 6])", "i3", {1, 2, 3, 4, 5, 6}},
      {"_gl.uniformMatrix3fv(L.m3, false, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10])", "m3", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      // Transpose by ToBoolean (an OpenGL ES 3 context accepts it).
      {"_gl.uniformMatrix2fv(L.m2, true, [1, 2, 3, 4])", "m2", {1, 3, 2, 4}},
      {"_gl.uniformMatrix2fv(L.m2, 1, [1, 2, 3, 4])", "m2", {1, 3, 2, 4}},
      {"_gl.uniformMatrix2fv(L.m2, 'false', [1, 2, 3, 4])", "m2", {1, 3, 2, 4}},
      {"_gl.uniformMatrix2fv(L.m2, false, [1, 2, 3, 4])", "m2", {1, 2, 3, 4}},
      {"_gl.uniformMatrix2fv(L.m2, 0, [1, 2, 3, 4])", "m2", {1, 2, 3, 4}},
      {"_gl.uniformMatrix2fv(L.m2, '', [1, 2, 3, 4])", "m2", {1, 2, 3, 4}},
      // Plain-array elements by float or int32 conversion; holes are NaN or 0.
      {"_gl.uniform2fv(L.v2, [1, , 3, 4])", "v2", {1, NaN, 3, 4, S, S}},
      {"_gl.uniform2iv(L.i2, [1, , 3, 4])", "i2", {1, 0, 3, 4, S, S}},
      {"_gl.uniform2iv(L.i2, ['7', 2.9, -2.9, true, null, 2**32 + 1])", "i2", {7, 2, -2, 1, 0, 1}},
      {"_gl.uniform2fv(L.v2, ['0.5', null, undefined, { valueOf() { return 2; } }, 0.1, 'x'])",
       "v2",
       {0.5, 0, NaN, 2, 0.1f, NaN}},
      // Longer than the stack copy: GL takes what the uniform holds.
      {"_gl.uniform3fv(L.v3, Array.from({ length: 100 }, (x, i) => i))",
       "v3",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      // Elements that throw: the script sees the error, the element its fallback.
      {"var a = [1, 2, 3, 4]; Object.defineProperty(a, 1, { get() { throw new Error('getter'); } });"
       "attempt(() => _gl.uniform2fv(L.v2, a))",
       "v2",
       {1, NaN, 3, 4, S, S},
       "getter"},
      {"attempt(() => _gl.uniform2iv(L.i2, [5, { valueOf() { throw new Error('element'); } }]))",
       "i2",
       {5, 0, S, S, S, S},
       "element"},
      // Data that is no view, buffer or array: nothing is set.
      {"_gl.uniform4fv(L.v4, 5); _gl.uniform4fv(L.v4, null); _gl.uniform4fv(L.v4);"
       "_gl.uniform4fv(L.v4, 'abcd'); _gl.uniform4fv(L.v4, { length: 4, 0: 1 })",
       "v4", std::vector<double>(12, S)},
      // The location by integer conversion: 2^32 + L is L, 2^32 - 1 is -1.
      {"_gl.uniform1fv(2**32 + L.f1, [3, 4]); _gl.uniform1fv(2**32 - 1, [5, 6])", "f1", {3, 4}},
      // GL refuses several matrices for a uniform that is no array.
      {"_gl.uniformMatrix2fv(L.m2, false, new Float32Array(8))", "m2", {S, S, S, S}, "completed", GL_INVALID_OPERATION},
  };
  for (const Case& c : cases) {
    reset_uniforms(program, shapes);
    drain_errors();
    std::string result = rt.eval(c.call);
    if (std::string(c.script_sees) == "completed") {
      EXPECT_TRUE(result == "undefined" || result == "completed") << c.call << " gave " << result;
    } else {
      EXPECT_EQ(result, c.script_sees) << c.call;
    }
    auto got = read_uniform(program, c.uniform, shapes.at(c.uniform));
    EXPECT_TRUE(same_values(got, c.expected))
        << c.call << "\n  got      " << text_of(got) << "\n  expected " << text_of(c.expected);
    std::vector<GLenum> expected_errors;
    if (c.error != GL_NO_ERROR) expected_errors.push_back(c.error);
    EXPECT_EQ(drain_errors(), expected_errors) << c.call;
  }
}

// A plain array longer than any GL count can take is not copied: no GL
// call, one log line.
TEST_F(VornixTest, PlainArraysBeyondAnyCountAreRefusedWithALogLine) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  GLuint program = static_cast<GLuint>(number(rt.eval(kUniformArrays)));
  ASSERT_NE(program, 0u);
  auto shapes = active_uniforms(program);
  reset_uniforms(program, shapes);
  EXPECT_JS(
      "var huge = [1, 2, 3, 4]; huge.length = 2**28 + 4; _gl.uniform4fv(L.v4, huge);"
      "var longest = []; longest.length = 2**32 - 1; _gl.uniform1iv(L.i1, longest); _gl.getError()",
      "0");
  EXPECT_EQ(rt.log_messages(), (std::vector<std::string>{"uniformv: array of 268435460 elements is too long",
                                                         "uniformv: array of 4294967295 elements is too long"}));
  EXPECT_TRUE(same_values(read_uniform(program, "v4", shapes.at("v4")), std::vector<double>(12, S)));
  EXPECT_TRUE(same_values(read_uniform(program, "i1", shapes.at("i1")), {S, S}));
}

TEST_F(VornixTest, BufferDataUploadsTheWholeBufferBehindTheView) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "var all = new Uint8Array(64).map((x, i) => i);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(all.buffer, 16, 16), _gl.STATIC_DRAW)",
      "undefined");
  std::vector<unsigned char> expected(64);
  for (int i = 0; i < 64; ++i) expected[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
  GLint usage = 0;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
  EXPECT_EQ(usage, GL_STATIC_DRAW);

  // A 16-byte array that owns its buffer lands at offset 8; the rest stays.
  EXPECT_JS("_gl.bufferSubData(_gl.ARRAY_BUFFER, 8, new Uint8Array(16).fill(0xAA))", "undefined");
  for (int i = 8; i < 24; ++i) expected[static_cast<size_t>(i)] = 0xAA;
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
  // A view onto part of a buffer writes that whole buffer at the offset.
  EXPECT_JS(
      "var eight = new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8]);"
      "_gl.bufferSubData(_gl.ARRAY_BUFFER, '40', eight.subarray(6, 7))",
      "undefined");
  for (int i = 0; i < 8; ++i) expected[static_cast<size_t>(40 + i)] = static_cast<unsigned char>(i + 1);
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
  EXPECT_JS("_gl.getError()", "0");
  // Past the end: GL refuses and keeps the contents.
  EXPECT_JS("_gl.bufferSubData(_gl.ARRAY_BUFFER, 60, new Uint8Array(8)); _gl.getError()", "1281");
  EXPECT_JS("_gl.bufferSubData(_gl.ARRAY_BUFFER, -1, new Uint8Array(8)); _gl.getError()", "1281");
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);
  // Offsets near the top of the 64-bit range, where offset + size wraps.
  for (const char* offset : {"2**32 + 8", "2**62", "2**63 - 1024", "2**63", "2**64", "1e300", "Infinity", "'1e300'",
                             "-(2**63)", "-Infinity"}) {
    for (const char* data : {"new Uint8Array(16)", "new Float32Array(256)"}) {
      EXPECT_JS(std::string("_gl.bufferSubData(_gl.ARRAY_BUFFER, ") + offset + ", " + data + "); _gl.getError()",
                "1281")
          << offset;
    }
  }
  EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected);

  // Data that is no typed array or DataView: no GL call at all (the usage
  // would change with one).
  for (const char* data :
       {"[1, 2, 3]", "new ArrayBuffer(8)", "12", "null", "undefined", "'bytes'", "({ length: 8 })"}) {
    EXPECT_JS(std::string("_gl.bufferData(_gl.ARRAY_BUFFER, ") + data +
                  ", _gl.DYNAMIC_DRAW);"
                  "_gl.bufferSubData(_gl.ARRAY_BUFFER, 0, " +
                  data + "); _gl.getError()",
              "0");
    EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), expected) << data;
  }
  EXPECT_JS("_gl.bufferData(_gl.ARRAY_BUFFER)", "undefined");
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
  EXPECT_EQ(usage, GL_STATIC_DRAW);

  // Small arrays whose storage the engine keeps inline, DataViews, floats.
  const std::pair<const char*, std::vector<unsigned char>> uploads[] = {
      {"new Uint8Array([9, 8, 7])", {9, 8, 7}},
      {"new Float32Array([1])", {0, 0, 0x80, 0x3f}},
      {"new DataView(new Uint8Array([5, 6, 7, 8, 9]).buffer, 1, 2)", {5, 6, 7, 8, 9}},
      {"new Uint16Array([0x0102, 0x0304]).subarray(1)", {2, 1, 4, 3}},
      {"new Uint8Array(0)", {}},
  };
  for (auto& [data, bytes] : uploads) {
    EXPECT_JS(std::string("_gl.bufferData(_gl.ARRAY_BUFFER, ") + data + ", _gl.STREAM_DRAW); _gl.getError()", "0");
    EXPECT_EQ(buffer_bytes(GL_ARRAY_BUFFER), bytes) << data;
  }
  // Nothing bound: the call is made and GL refuses it.
  EXPECT_JS(
      "_gl.bindBuffer(_gl.ARRAY_BUFFER, 0); _gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(4), _gl.STATIC_DRAW);"
      "_gl.getError()",
      "1282");
}

// A view whose buffer is detached while a later argument converts (the
// valueOf of the usage growing the WebAssembly memory behind it) gives no
// bytes: the memory it had is never read.
TEST_F(VornixTest, AViewDetachedByAnotherArgumentGivesNoBytes) {
  rt.boot_for_eval();
  const char* const uploads[] = {
      "_gl.bufferData(_gl.ARRAY_BUFFER, view, grows(_gl.DYNAMIC_DRAW))",
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(view.buffer, 8, 16), grows(_gl.DYNAMIC_DRAW))",
      // The view met before: its bytes come the shorter way.
      "_gl.bufferData(_gl.ARRAY_BUFFER, view, _gl.STATIC_DRAW);"
      " _gl.bufferData(_gl.ARRAY_BUFFER, view, grows(_gl.DYNAMIC_DRAW))",
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(4096), _gl.DYNAMIC_DRAW);"
      " _gl.bufferSubData(_gl.ARRAY_BUFFER, grows(0), view)",
  };
  for (const char* upload : uploads) {
    SCOPED_TRACE(upload);
    EXPECT_JS(
        std::string("var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
                    "var memory = new WebAssembly.Memory({initial: 1}), view = new Uint8Array(memory.buffer);"
                    "view.fill(7);"
                    "function grows(value) { return { valueOf: function () { memory.grow(1); return value; } }; }") +
            upload + "; [view.byteLength, _gl.getError()].join()",
        "0,0");
    std::vector<unsigned char> bytes = buffer_bytes(GL_ARRAY_BUFFER);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 7), 0) << "the detached memory was read";
    GLint usage = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    EXPECT_EQ(usage, GL_DYNAMIC_DRAW);
  }
  EXPECT_JS("_gl.bindBuffer(_gl.ARRAY_BUFFER, 0); _gl.getError()", "0");
}

TEST_F(VornixTest, AttributePointersNeedABoundBufferAndPassTheirOffset) {
  rt.boot_for_eval();
  auto attrib = [](GLuint index, GLenum pname) {
    GLint value = -1;
    glGetVertexAttribiv(index, pname, &value);
    return value;
  };
  auto pointer = [](GLuint index) {
    void* value = reinterpret_cast<void*>(-1);
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &value);
    return reinterpret_cast<uintptr_t>(value);
  };
  // No buffer bound: no GL call, so even a size GL would refuse sets no error.
  EXPECT_JS(
      "_gl.vertexAttribPointer(0, 2, _gl.SHORT, true, 8, 12); _gl.vertexAttribPointer(1, 7, 0, 0, -1, 4096);"
      "_gl.getError()",
      "0");
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 0);
  EXPECT_EQ(pointer(0), 0u);
  EXPECT_EQ(pointer(1), 0u);

  EXPECT_JS(
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(64), _gl.STATIC_DRAW);"
      "_gl.vertexAttribPointer(0, 2, _gl.SHORT, true, 8, 12); _gl.getError()",
      "0");
  GLuint buffer = static_cast<GLuint>(number(rt.eval("b")));
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_SIZE), 2);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_SHORT);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), 1);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 8);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffer));
  EXPECT_EQ(pointer(0), 12u);
  // Offsets are integer conversions at pointer width.
  EXPECT_JS(
      "_gl.vertexAttribPointer(2, 4, _gl.FLOAT, false, 0, 2**40 + 4); _gl.vertexAttribPointer(3, 4, _gl.FLOAT,"
      " false, 0, '20.9'); _gl.getError()",
      "0");
  EXPECT_EQ(pointer(2), sizeof(void*) == 8 ? (uint64_t{1} << 40) + 4 : uint64_t{1} << 31);  // see gl_offsets_test
  EXPECT_EQ(pointer(3), 20u);
  // Unbound again: attribute 0 keeps its buffer and offset.
  EXPECT_JS("_gl.bindBuffer(_gl.ARRAY_BUFFER, 0); _gl.vertexAttribPointer(0, 3, _gl.FLOAT, false, 0, 99)", "undefined");
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffer));
  EXPECT_EQ(pointer(0), 12u);
  EXPECT_EQ(attrib(0, GL_VERTEX_ATTRIB_ARRAY_SIZE), 2);
}

TEST_F(VornixTest, DrawElementsNeedsAnIndexBufferAndReadsAtItsOffset) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // No index buffer: no GL call, so GL sees no bad mode either.
  EXPECT_JS(
      "_gl.drawElements(0x1234, 3, _gl.UNSIGNED_SHORT, 0); _gl.drawElements(_gl.TRIANGLES, 3,"
      " _gl.UNSIGNED_SHORT, 4096); _gl.getError()",
      "0");
  EXPECT_JS("program('attribute vec4 position; void main() { gl_Position = position; }', plainFragment) > 0", "true");
  // A triangle that covers the surface; indices 0,0,0 then 0,1,2 from byte 6.
  EXPECT_JS(
      "var vertices = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, vertices);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), _gl.STATIC_DRAW);"
      "_gl.vertexAttribPointer(0, 2, _gl.FLOAT, false, 0, 0); _gl.enableVertexAttribArray(0);"
      "var indices = _gl.createBuffer(); _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices);"
      "_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 0, 0, 0, 1, 2]), _gl.STATIC_DRAW);"
      "_gl.clearColor(0, 0, 0, 0); _gl.clear(_gl.COLOR_BUFFER_BIT);"
      "_gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0); _gl.getError()",
      "0");
  unsigned char pixel[4] = {1, 1, 1, 1};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_JS("_gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 6); _gl.getError()", "0");
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{255, 255, 255, 255}));
  // Offsets whose low 32 bits are 6 name no index, whatever a pointer holds.
  for (const char* offset : {"2**32 + 6", "2**33 + 6", "-(2**32) + 6", "2**32 * 5 + 6"}) {
    EXPECT_JS(std::string("_gl.clear(_gl.COLOR_BUFFER_BIT); _gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, ") +
                  offset + "); _gl.finish()",
              "undefined");
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{0, 0, 0, 0})) << offset;
  }
  drain_errors();
  // With the index buffer bound the call is made: GL judges the mode.
  EXPECT_JS("_gl.drawElements(0x1234, 3, _gl.UNSIGNED_SHORT, 0); _gl.getError()", "1280");
}

// An enabled attribute that no buffer backs has GL's initial null pointer,
// and no _gl call can give it another: drawing then reads no process memory,
// whatever vertex range the script names.
TEST_F(VornixTest, AnAttributeWithoutABufferReadsNoProcessMemory) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // A covering triangle placed where vertex 2^24 of a null vec4 pointer lies.
  void* page = mmap(reinterpret_cast<void*>(0x10000000), 4096, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(page, reinterpret_cast<void*>(0x10000000)) << "the probe page is taken";
  const float triangle[12] = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
  memcpy(page, triangle, sizeof(triangle));
  EXPECT_JS("program('attribute vec4 position; void main() { gl_Position = position; }', plainFragment) > 0", "true");
  EXPECT_JS(
      "_gl.vertexAttribPointer(0, 4, _gl.FLOAT, false, 16, 0x10000000); _gl.enableVertexAttribArray(0);"
      "_gl.clearColor(0, 0, 0, 0); _gl.clear(_gl.COLOR_BUFFER_BIT);"
      "_gl.drawArrays(_gl.TRIANGLES, 0, 3); _gl.drawArrays(_gl.TRIANGLES, 0x1000000, 3);"
      "var indices = _gl.createBuffer(); _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices);"
      "_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint32Array([0x1000000, 0x1000001, 0x1000002]),"
      " _gl.STATIC_DRAW);"
      "_gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_INT, 0); _gl.finish(); _gl.getError()",
      "0");
  void* attribute_pointer = reinterpret_cast<void*>(-1);
  glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attribute_pointer);
  EXPECT_EQ(attribute_pointer, nullptr);
  unsigned char pixel[4] = {1, 1, 1, 1};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{0, 0, 0, 0}));
  munmap(page, 4096);
}
