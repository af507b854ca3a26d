// The OpenGL ES 3.0 functions of _gl, family by family: what each did is
// read back from Mesa (textures, framebuffers, buffers, program state), and
// the ones that take memory take no more than their views hold.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixtures.h"

using vxtest::VornixEs2Test;
using vxtest::VornixTest;
using namespace gltest;

namespace {

const char kEs3Helpers[] = R"JS(
var fullScreen = '#version 300 es\n in vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }';
function triangleCoveringTheSurface(location) {
  var b = _gl.createBuffer();
  _gl.bindBuffer(_gl.ARRAY_BUFFER, b);
  _gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), _gl.STATIC_DRAW);
  _gl.enableVertexAttribArray(location);
  _gl.vertexAttribPointer(location, 2, _gl.FLOAT, 0, 0, 0);
  return b;
}
)JS";

// The ES 3.0 enumerants the scripts below use (the bootstrap's WebGL 2
// context has its own table), from the GLES3 header: GL3.NAME.
// clang-format off
std::string helpers() {
  std::string table = "var GL3 = {";
#define ES3_ENUM(name) table += #name ": " + std::to_string(GL_##name) + ",";
  ES3_ENUM(ALREADY_SIGNALED) ES3_ENUM(COLOR) ES3_ENUM(COLOR_ATTACHMENT1) ES3_ENUM(CONDITION_SATISFIED)
  ES3_ENUM(DRAW_FRAMEBUFFER) ES3_ENUM(MAX_3D_TEXTURE_SIZE) ES3_ENUM(PIXEL_UNPACK_BUFFER) ES3_ENUM(QUERY_RESULT)
  ES3_ENUM(RASTERIZER_DISCARD) ES3_ENUM(RGBA8) ES3_ENUM(SEPARATE_ATTRIBS) ES3_ENUM(SIGNALED) ES3_ENUM(STREAM_READ)
  ES3_ENUM(SYNC_FLUSH_COMMANDS_BIT) ES3_ENUM(SYNC_GPU_COMMANDS_COMPLETE) ES3_ENUM(SYNC_STATUS)
  ES3_ENUM(TEXTURE_2D_ARRAY) ES3_ENUM(TEXTURE_3D) ES3_ENUM(TEXTURE_MAX_LOD) ES3_ENUM(TRANSFORM_FEEDBACK)
  ES3_ENUM(TRANSFORM_FEEDBACK_BUFFER) ES3_ENUM(TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN)
  ES3_ENUM(UNIFORM_BLOCK_BINDING) ES3_ENUM(UNIFORM_BLOCK_DATA_SIZE) ES3_ENUM(UNIFORM_BUFFER)
  ES3_ENUM(UNIFORM_BUFFER_SIZE) ES3_ENUM(UNIFORM_BUFFER_START) ES3_ENUM(UNPACK_IMAGE_HEIGHT) ES3_ENUM(WAIT_FAILED)
#undef ES3_ENUM
  return std::string(kProgramHelpers) + kEs3Helpers + table + "};";
}
// clang-format on

std::vector<unsigned char> read_rgba(int x, int y, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0xEE);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// One layer of a 2D array or 3D texture, through a framebuffer of its own.
std::vector<unsigned char> layer_pixels(GLuint texture, int layer, int width, int height) {
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0, layer);
  std::vector<unsigned char> pixels;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) pixels = read_rgba(0, 0, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return pixels;
}

using Bytes = std::vector<unsigned char>;

}  // namespace

// 3D and array textures: texImage3D and texSubImage3D from views, from an
// unpack buffer at an offset, texStorage3D; views too short for what GL
// would read, and offsets without a buffer, make no GL call.
TEST_F(VornixTest, TexturesOfThreeDimensionsHoldWhatWasUploaded) {
  rt.boot_for_eval(64, 64, helpers());
  // 2x2 texels, 2 layers: layer 0 all 10s, layer 1 all 20s.
  GLuint texture = static_cast<GLuint>(number(rt.eval(
      "var t = _gl.createTexture(); _gl.bindTexture(GL3.TEXTURE_2D_ARRAY, t);"
      "var texels = new Uint8Array(32); texels.fill(10, 0, 16); texels.fill(20, 16, 32);"
      "_gl.texImage3D(GL3.TEXTURE_2D_ARRAY, 0, GL3.RGBA8, 2, 2, 2, 0, _gl.RGBA, _gl.UNSIGNED_BYTE, texels); t")));
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  EXPECT_EQ(layer_pixels(texture, 0, 2, 2), Bytes(16, 10));
  EXPECT_EQ(layer_pixels(texture, 1, 2, 2), Bytes(16, 20));

  // One texel of layer 1 replaced; a view one byte short of a 2x2x2 block
  // (or under a row length that makes GL read further) changes nothing.
  rt.eval(
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 1, 1, 1, 1, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE,"
      " new Uint8Array([1, 2, 3, 4]));"
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 0, 0, 0, 2, 2, 2, _gl.RGBA, _gl.UNSIGNED_BYTE,"
      " new Uint8Array(31));"
      "_gl.pixelStorei(GL3.UNPACK_IMAGE_HEIGHT, 4);"
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 0, 0, 0, 2, 2, 2, _gl.RGBA, _gl.UNSIGNED_BYTE,"
      " new Uint8Array(32));"
      "_gl.pixelStorei(GL3.UNPACK_IMAGE_HEIGHT, 0);"
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 0, 0, 0, 2, 2, 2, _gl.RGBA, _gl.UNSIGNED_BYTE, 0);"
      "_gl.texImage3D(GL3.TEXTURE_2D_ARRAY, 0, GL3.RGBA8, 2, 2, 2, 0, _gl.RGBA, _gl.UNSIGNED_BYTE, 16)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  Bytes layer1(16, 20);
  for (int k = 0; k < 4; ++k) layer1[12 + k] = static_cast<unsigned char>(k + 1);
  EXPECT_EQ(layer_pixels(texture, 1, 2, 2), layer1);
  EXPECT_EQ(layer_pixels(texture, 0, 2, 2), Bytes(16, 10));

  // From an unpack buffer: the bytes at offset 4 become texel (0,0) of layer 0.
  rt.eval(
      "var pbo = _gl.createBuffer(); _gl.bindBuffer(GL3.PIXEL_UNPACK_BUFFER, pbo);"
      "_gl.bufferData(GL3.PIXEL_UNPACK_BUFFER, new Uint8Array([0, 0, 0, 0, 50, 60, 70, 80]), _gl.STATIC_DRAW);"
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 0, 0, 0, 1, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE, 4);"
      "_gl.texSubImage3D(GL3.TEXTURE_2D_ARRAY, 0, 1, 0, 0, 1, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE,"
      " new Uint8Array(4));"
      "_gl.bindBuffer(GL3.PIXEL_UNPACK_BUFFER, 0)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  Bytes layer0(16, 10);
  layer0[0] = 50, layer0[1] = 60, layer0[2] = 70, layer0[3] = 80;
  EXPECT_EQ(layer_pixels(texture, 0, 2, 2), layer0);

  // Immutable storage of a 3D texture, then a sub-image into its last slice.
  GLuint volume = static_cast<GLuint>(
      number(rt.eval("var v = _gl.createTexture(); _gl.bindTexture(GL3.TEXTURE_3D, v);"
                     "_gl.texStorage3D(GL3.TEXTURE_3D, 1, GL3.RGBA8, 1, 1, 3);"
                     "_gl.texSubImage3D(GL3.TEXTURE_3D, 0, 0, 0, 2, 1, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE,"
                     " new Uint8Array([9, 8, 7, 6])); v")));
  glBindTexture(GL_TEXTURE_3D, volume);
  GLint immutable = 0;
  glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
  EXPECT_EQ(immutable, GL_TRUE);
  EXPECT_EQ(layer_pixels(volume, 2, 1, 1), (Bytes{9, 8, 7, 6}));
  // Sizes far beyond GL's limits reach GL as the first size over them.
  rt.eval(
      "_gl.bindTexture(GL3.TEXTURE_3D, _gl.createTexture()); _gl.texImage3D(GL3.TEXTURE_3D, 0, GL3.RGBA8, 1 << 30, 1 "
      "<< 30, 1 << 30, 0, _gl.RGBA,"
      " _gl.UNSIGNED_BYTE, null)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{GL_INVALID_VALUE});
}

// Several colour attachments: drawBuffers routes a shader's outputs,
// clearBuffer* clears one attachment, readBuffer chooses what is read,
// blitFramebuffer copies; a list longer than any GL takes makes no call.
TEST_F(VornixTest, DrawBuffersWriteEachOutputToItsAttachment) {
  rt.boot_for_eval(8, 8, helpers());
  std::string made = rt.eval(
      "var fb = _gl.createFramebuffer(); _gl.bindFramebuffer(_gl.FRAMEBUFFER, fb); var ts = [];"
      "for (var i = 0; i < 2; i++) { var t = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, t);"
      "  _gl.texStorage2D(_gl.TEXTURE_2D, 1, GL3.RGBA8, 8, 8);"
      "  _gl.framebufferTexture2D(_gl.FRAMEBUFFER, _gl.COLOR_ATTACHMENT0 + i, _gl.TEXTURE_2D, t, 0); ts.push(t); }"
      "var p = program(fullScreen, '#version 300 es\\n precision mediump float;"
      " layout(location = 0) out vec4 a; layout(location = 1) out vec4 b;"
      " void main() { a = vec4(1.0, 0.0, 0.0, 1.0); b = vec4(0.0, 0.0, 1.0, 1.0); }');"
      "triangleCoveringTheSurface(_gl.getAttribLocation(p, 'p'));"
      "_gl.drawBuffers([_gl.COLOR_ATTACHMENT0, GL3.COLOR_ATTACHMENT1]);"
      "_gl.drawArrays(_gl.TRIANGLES, 0, 3);"
      "[_gl.checkFramebufferStatus(_gl.FRAMEBUFFER), _gl.getFragDataLocation(p, 'b'), ts].join()");
  EXPECT_EQ(made.substr(0, 7), "36053,1") << made;
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  EXPECT_EQ(read_rgba(3, 3, 1, 1), (Bytes{255, 0, 0, 255}));
  glReadBuffer(GL_COLOR_ATTACHMENT1);
  EXPECT_EQ(read_rgba(3, 3, 1, 1), (Bytes{0, 0, 255, 255}));

  // Attachment 1 cleared to green; a three-value colour (GL reads four)
  // and a 65-entry list make no call.
  rt.eval(
      "_gl.clearBufferfv(GL3.COLOR, 1, new Float32Array([0, 1, 0, 1]));"
      "_gl.clearBufferfv(GL3.COLOR, 0, [0, 0, 0]);"
      "var many = []; for (var i = 0; i < 65; i++) many.push(_gl.NONE); _gl.drawBuffers(many)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  glReadBuffer(GL_COLOR_ATTACHMENT1);
  EXPECT_EQ(read_rgba(3, 3, 1, 1), (Bytes{0, 255, 0, 255}));
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  EXPECT_EQ(read_rgba(3, 3, 1, 1), (Bytes{255, 0, 0, 255}));
  GLint second = 0;
  glGetIntegerv(GL_DRAW_BUFFER1, &second);
  EXPECT_EQ(second, GL_COLOR_ATTACHMENT1);

  // The script's readBuffer and a blit of attachment 1 to the surface.
  rt.eval(
      "_gl.readBuffer(GL3.COLOR_ATTACHMENT1); _gl.bindFramebuffer(GL3.DRAW_FRAMEBUFFER, 0);"
      "_gl.blitFramebuffer(0, 0, 8, 8, 0, 0, 8, 8, _gl.COLOR_BUFFER_BIT, _gl.NEAREST);"
      "_gl.bindFramebuffer(_gl.FRAMEBUFFER, 0)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  EXPECT_EQ(read_rgba(5, 5, 1, 1), (Bytes{0, 255, 0, 255}));

  // A read buffer without an image (NONE on the surface, an empty
  // attachment of a framebuffer): readPixels and copyTexImage2D make no
  // call (Mesa faults in both, where GL would refuse them).
  EXPECT_EQ(rt.eval("var seen = new Uint8Array(4); seen.fill(7); _gl.readBuffer(_gl.NONE);"
                    "_gl.readPixels(0, 0, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE, seen);"
                    "_gl.bindTexture(_gl.TEXTURE_2D, _gl.createTexture());"
                    "_gl.copyTexImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 0, 0, 0, 0, 0);"
                    "_gl.bindFramebuffer(_gl.FRAMEBUFFER, fb); _gl.readBuffer(_gl.COLOR_ATTACHMENT0 + 2);"
                    "_gl.readPixels(0, 0, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE, seen);"
                    "_gl.copyTexImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 0, 0, 4, 4, 0);"
                    "_gl.readBuffer(_gl.COLOR_ATTACHMENT0);"
                    "_gl.copyTexImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 0, 0, 4, 4, 0);"
                    "_gl.readPixels(0, 0, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE, seen); Array.from(seen).join()"),
            "255,0,0,255");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
}

// Uniform buffers: the block's index, size and binding, its contents from
// a buffer bound by range, drawn; getBufferSubData reads a buffer's bytes
// back into a view, within the view and the buffer only.
TEST_F(VornixTest, UniformBlocksReadTheirBuffer) {
  rt.boot_for_eval(8, 8, helpers());
  std::string made = rt.eval(
      "var p = program(fullScreen, '#version 300 es\\n precision mediump float;"
      " layout(std140) uniform Tint { vec4 colour; vec4 unused; }; out vec4 o; void main() { o = colour; }');"
      "triangleCoveringTheSurface(_gl.getAttribLocation(p, 'p'));"
      "var block = _gl.getUniformBlockIndex(p, 'Tint'); _gl.uniformBlockBinding(p, block, 2);"
      "var ub = _gl.createBuffer(); _gl.bindBuffer(GL3.UNIFORM_BUFFER, ub);"
      "var data = new Float32Array(128); data.set([0, 1, 1, 1], 64);"
      "_gl.bufferData(GL3.UNIFORM_BUFFER, data, _gl.DYNAMIC_DRAW);"
      "_gl.bindBufferRange(GL3.UNIFORM_BUFFER, 2, ub, 256, 32);"
      "_gl.drawArrays(_gl.TRIANGLES, 0, 3);"
      "[block, _gl.getActiveUniformBlockParameter(p, block, GL3.UNIFORM_BLOCK_DATA_SIZE),"
      " _gl.getActiveUniformBlockParameter(p, block, GL3.UNIFORM_BLOCK_BINDING),"
      " _gl.getActiveUniformBlockName(p, block), _gl.getIndexedParameter(GL3.UNIFORM_BUFFER_START, 2),"
      " _gl.getIndexedParameter(GL3.UNIFORM_BUFFER_SIZE, 2), _gl.getUniformBlockIndex(p, 'None')].join()");
  EXPECT_EQ(made, "0,32,2,Tint,256,32,4294967295");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  EXPECT_EQ(read_rgba(4, 4, 1, 1), (Bytes{0, 255, 255, 255}));
  GLint offset = -1;
  glGetUniformIndices(static_cast<GLuint>(number(rt.eval("p"))), 1, std::vector<const GLchar*>{"colour"}.data(),
                      reinterpret_cast<GLuint*>(&offset));
  EXPECT_EQ(rt.eval("_gl.getUniformIndices(p, ['colour', 'nothing']).join()"), std::to_string(offset) + ",4294967295");

  // Bytes 256 on, into a view at an offset; a range past the buffer's end
  // leaves the view untouched (GL refuses it).
  EXPECT_EQ(rt.eval("var back = new Float32Array(6); back.fill(-1);"
                    "_gl.getBufferSubData(GL3.UNIFORM_BUFFER, 256, back.subarray(1, 5));"
                    "var past = new Float32Array(2); past.fill(-1);"
                    "_gl.getBufferSubData(GL3.UNIFORM_BUFFER, 508, past);"
                    "Array.from(back).concat(Array.from(past)).join()"),
            "-1,0,1,1,1,-1,-1,-1");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{GL_INVALID_VALUE});
  // Offsets and sizes far beyond any buffer reach GL bounded (a quarter of
  // their range, which no buffer reaches and no sum of two passes): GL
  // refuses them, and the binding stays empty.
  rt.eval("_gl.bindBufferRange(GL3.UNIFORM_BUFFER, 1, ub, 2 ** 64 - 256, 2 ** 70)");
  EXPECT_EQ(drain_errors(), (std::vector<GLenum>{GL_INVALID_VALUE}));
  rt.eval("_gl.copyBufferSubData(GL3.UNIFORM_BUFFER, GL3.UNIFORM_BUFFER, 2 ** 63, 2 ** 63, 2 ** 63)");
  EXPECT_EQ(drain_errors(), (std::vector<GLenum>{GL_INVALID_VALUE}));
  GLint64 size = -1;
  glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, 1, &size);
  EXPECT_EQ(size, 0);
  rt.eval("_gl.copyBufferSubData(GL3.UNIFORM_BUFFER, GL3.UNIFORM_BUFFER, 256, 0, 16)");
  std::vector<unsigned char> bytes = buffer_bytes(GL_UNIFORM_BUFFER);
  ASSERT_EQ(bytes.size(), 512u);
  float first[4];
  memcpy(first, bytes.data(), sizeof first);
  EXPECT_EQ(std::vector<float>(first, first + 4), (std::vector<float>{0, 1, 1, 1}));
}

// Transform feedback: each vertex's output lands in the bound buffer, and
// a query counts the primitives written.
TEST_F(VornixTest, TransformFeedbackCapturesVertexOutputs) {
  rt.boot_for_eval(8, 8, helpers());
  std::string made = rt.eval(
      "var p = _gl.createProgram();"
      "_gl.attachShader(p, shader(_gl.VERTEX_SHADER, '#version 300 es\\n in float x; out float doubled;"
      " void main() { doubled = 2.0 * x; gl_Position = vec4(0.0); }'));"
      "_gl.attachShader(p, shader(_gl.FRAGMENT_SHADER, '#version 300 es\\n precision mediump float; out vec4 o;"
      " void main() { o = vec4(1.0); }'));"
      "_gl.transformFeedbackVaryings(p, ['doubled'], GL3.SEPARATE_ATTRIBS); _gl.linkProgram(p); _gl.useProgram(p);"
      "var vao = _gl.createVertexArray(); _gl.bindVertexArray(vao);"
      "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([1, 2, 3, 4.5]), _gl.STATIC_DRAW);"
      "var x = _gl.getAttribLocation(p, 'x'); _gl.enableVertexAttribArray(x);"
      "_gl.vertexAttribPointer(x, 1, _gl.FLOAT, 0, 0, 0);"
      "var out = _gl.createBuffer(); _gl.bindBuffer(GL3.TRANSFORM_FEEDBACK_BUFFER, out);"
      "_gl.bufferData(GL3.TRANSFORM_FEEDBACK_BUFFER, new Float32Array(4), GL3.STREAM_READ);"
      "var tf = _gl.createTransformFeedback(); _gl.bindTransformFeedback(GL3.TRANSFORM_FEEDBACK, tf);"
      "_gl.bindBufferBase(GL3.TRANSFORM_FEEDBACK_BUFFER, 0, out);"
      "var q = _gl.createQuery(); _gl.enable(GL3.RASTERIZER_DISCARD);"
      "_gl.beginQuery(GL3.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, q);"
      "_gl.beginTransformFeedback(_gl.POINTS); _gl.drawArrays(_gl.POINTS, 0, 4); _gl.endTransformFeedback();"
      "_gl.endQuery(GL3.TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN); _gl.disable(GL3.RASTERIZER_DISCARD);"
      "_gl.bindTransformFeedback(GL3.TRANSFORM_FEEDBACK, 0);"
      "var v = _gl.getTransformFeedbackVarying(p, 0);"
      "[_gl.getProgramParameter(p, _gl.LINK_STATUS), _gl.getQueryParameter(q, GL3.QUERY_RESULT),"
      " _gl.isQuery(q), _gl.isTransformFeedback(tf), _gl.isVertexArray(vao), v[0], v[1] === _gl.FLOAT, v[2]].join()");
  EXPECT_EQ(made, "1,4,true,true,true,1,true,doubled");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  std::vector<unsigned char> bytes = buffer_bytes(GL_TRANSFORM_FEEDBACK_BUFFER);
  ASSERT_EQ(bytes.size(), 16u);
  float captured[4];
  memcpy(captured, bytes.data(), sizeof captured);
  EXPECT_EQ(std::vector<float>(captured, captured + 4), (std::vector<float>{2, 4, 6, 9}));
  rt.eval("_gl.deleteQuery(q); _gl.deleteTransformFeedback(tf); _gl.deleteVertexArray(vao)");
  EXPECT_EQ(rt.eval("[_gl.isQuery(q), _gl.isTransformFeedback(tf), _gl.isVertexArray(vao)].join()"),
            "false,false,false");
}

// Instanced draws: an attribute with a divisor moves each instance; the
// indexed and ranged forms draw alike. Vertex array objects keep their own
// arrays: one whose enabled array has no buffer is never drawn from.
TEST_F(VornixTest, InstancedDrawsPlaceEachInstance) {
  rt.boot_for_eval(8, 2, helpers());
  rt.eval(
      "var p = program('#version 300 es\\n in vec2 corner; in float shift; in uint tint;"
      " flat out uint t; void main() { t = tint; gl_Position = vec4(corner.x * 0.25 - 0.75 + shift, corner.y, 0.0, "
      "1.0); }',"
      " '#version 300 es\\n precision mediump float; flat in uint t; out vec4 o;"
      " void main() { o = vec4(float(t) / 255.0, 1.0, 0.0, 1.0); }');"
      "var vao = _gl.createVertexArray(); _gl.bindVertexArray(vao);"
      "var corners = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, corners);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), _gl.STATIC_DRAW);"
      "var c = _gl.getAttribLocation(p, 'corner'); _gl.enableVertexAttribArray(c);"
      "_gl.vertexAttribPointer(c, 2, _gl.FLOAT, 0, 0, 0);"
      "var shifts = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, shifts);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([0, 0.5, 1.0, 1.5]), _gl.STATIC_DRAW);"
      "var s = _gl.getAttribLocation(p, 'shift'); _gl.enableVertexAttribArray(s);"
      "_gl.vertexAttribPointer(s, 1, _gl.FLOAT, 0, 0, 0); _gl.vertexAttribDivisor(s, 1);"
      "var tints = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, tints);"
      "_gl.bufferData(_gl.ARRAY_BUFFER, new Uint32Array([10, 20, 30, 40]), _gl.STATIC_DRAW);"
      "var t = _gl.getAttribLocation(p, 'tint'); _gl.enableVertexAttribArray(t);"
      "_gl.vertexAttribIPointer(t, 1, _gl.UNSIGNED_INT, 0, 0); _gl.vertexAttribDivisor(t, 1);"
      "_gl.viewport(0, 0, 8, 2); _gl.clearColor(0, 0, 0, 1); _gl.clear(_gl.COLOR_BUFFER_BIT);"
      "_gl.drawArraysInstanced(_gl.TRIANGLE_STRIP, 0, 4, 2);"
      "var indices = _gl.createBuffer(); _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices);"
      "_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 1, 3, 2]), _gl.STATIC_DRAW);"
      "_gl.drawRangeElements(_gl.TRIANGLES, 0, 3, 6, _gl.UNSIGNED_SHORT, 0)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  // Instances 0 and 1 at x 0-1 and 2-3, the ranged draw (instance 0) again
  // at 0-1; 4 onwards empty.
  std::vector<unsigned char> row = read_rgba(0, 0, 8, 1);
  auto pixel = [&](int x) { return Bytes(row.begin() + 4 * x, row.begin() + 4 * x + 4); };
  EXPECT_EQ(pixel(0), (Bytes{10, 255, 0, 255}));
  EXPECT_EQ(pixel(2), (Bytes{20, 255, 0, 255}));
  EXPECT_EQ(pixel(4), (Bytes{0, 0, 0, 255}));
  rt.eval("_gl.drawElementsInstanced(_gl.TRIANGLES, 6, _gl.UNSIGNED_SHORT, 0, 4)");
  row = read_rgba(0, 0, 8, 1);
  EXPECT_EQ(pixel(4), (Bytes{30, 255, 0, 255}));
  EXPECT_EQ(pixel(6), (Bytes{40, 255, 0, 255}));

  // A second vertex array whose enabled array never had a buffer: none of
  // the draws is made (each would read this process's memory at address 0).
  rt.eval(
      "var bare = _gl.createVertexArray(); _gl.bindVertexArray(bare); _gl.enableVertexAttribArray(0);"
      "_gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, indices); _gl.clear(_gl.COLOR_BUFFER_BIT);"
      "_gl.drawArraysInstanced(_gl.TRIANGLES, 0, 3, 1e6);"
      "_gl.drawElementsInstanced(_gl.TRIANGLES, 6, _gl.UNSIGNED_SHORT, 0, 1e6);"
      "_gl.drawRangeElements(_gl.TRIANGLES, 0, 3, 6, _gl.UNSIGNED_SHORT, 0);"
      "_gl.bindBuffer(_gl.ARRAY_BUFFER, 0); _gl.vertexAttribIPointer(1, 1, _gl.INT, 0, 64)");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  row = read_rgba(0, 0, 8, 1);
  EXPECT_EQ(pixel(0), (Bytes{0, 0, 0, 255}));
  GLint pointer_buffer = -1;
  glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &pointer_buffer);
  EXPECT_EQ(pointer_buffer, 0);
}

// Uniforms of ES 3.0 types, by view and by plain array, read back from GL.
TEST_F(VornixTest, UnsignedAndNonSquareUniformsReachTheProgram) {
  rt.boot_for_eval(8, 8, helpers());
  std::string made = rt.eval(
      "var p = program('#version 300 es\\n uniform uvec4 u; uniform uvec2 v[2]; uniform mat2x3 m; uniform mat4x3 n;"
      " void main() { gl_Position = vec4(u) + vec4(v[1], 0.0, 0.0) + vec4(m[1], 0.0) + vec4(n[3], 0.0); }',"
      " '#version 300 es\\n precision mediump float; out vec4 o; void main() { o = vec4(1.0); }');"
      "var u = _gl.getUniformLocation(p, 'u'), v = _gl.getUniformLocation(p, 'v'),"
      " m = _gl.getUniformLocation(p, 'm'), n = _gl.getUniformLocation(p, 'n');"
      "_gl.uniform4ui(u, 1, 4294967295, -1, 2 ** 32 + 7);"
      "_gl.uniform2uiv(v, [5, 6, 7, -2]);"
      "_gl.uniformMatrix2x3fv(m, false, new Float32Array([1, 2, 3, 4, 5, 6]));"
      "var twelve = []; for (var i = 0; i < 12; i++) twelve.push(i / 2); _gl.uniformMatrix4x3fv(n, false, twelve);"
      "[p, u, v, m, n].join()");
  unsigned program = 0;
  int u = -1, v = -1, m = -1, n = -1;
  ASSERT_EQ(sscanf(made.c_str(), "%u,%d,%d,%d,%d", &program, &u, &v, &m, &n), 5) << made;
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});
  GLuint values[4] = {};
  glGetUniformuiv(program, u, values);
  EXPECT_EQ(std::vector<GLuint>(values, values + 4), (std::vector<GLuint>{1, 4294967295u, 4294967295u, 7}));
  glGetUniformuiv(program, v + 1, values);
  EXPECT_EQ(std::vector<GLuint>(values, values + 2), (std::vector<GLuint>{7, 4294967294u}));
  GLfloat matrix[12] = {};
  glGetUniformfv(program, m, matrix);
  EXPECT_EQ(std::vector<GLfloat>(matrix, matrix + 6), (std::vector<GLfloat>{1, 2, 3, 4, 5, 6}));
  glGetUniformfv(program, n, matrix);
  EXPECT_EQ(matrix[11], 5.5f);
  EXPECT_EQ(rt.eval("var a = _gl.getActiveUniform(p, 0); [a.length, typeof a[2]].join()"), "3,string");
}

// Samplers override a texture's own filtering; sync objects are numbers
// naming live GL syncs; one-value queries answer numbers.
TEST_F(VornixTest, SamplersSyncsAndQueriesAnswerFromGl) {
  rt.boot_for_eval(8, 8, helpers());
  EXPECT_EQ(rt.eval("var s = _gl.createSampler(); _gl.samplerParameteri(s, _gl.TEXTURE_MIN_FILTER, _gl.NEAREST);"
                    "_gl.samplerParameterf(s, GL3.TEXTURE_MAX_LOD, 2.5); _gl.bindSampler(3, s);"
                    "[_gl.isSampler(s), _gl.getSamplerParameter(s, _gl.TEXTURE_MIN_FILTER) === _gl.NEAREST,"
                    " _gl.getSamplerParameter(s, GL3.TEXTURE_MAX_LOD)].join()"),
            "true,true,2.5");
  GLint bound = 0;
  glActiveTexture(GL_TEXTURE3);
  glGetIntegerv(GL_SAMPLER_BINDING, &bound);
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(bound, number(rt.eval("s")));
  // Pnames of several values answer the first (GL writes them all into
  // room of the library's): a border colour, a viewport, a colour mask, the
  // list of compressed formats, a compute program's work group size.
  EXPECT_EQ(rt.eval("_gl.viewport(3, 4, 5, 6);"
                    "[_gl.getSamplerParameter(s, 0x1004), _gl.getInteger64(_gl.VIEWPORT),"
                    " _gl.getIndexedParameter(_gl.COLOR_WRITEMASK, 0),"
                    " _gl.getInteger64(_gl.COMPRESSED_TEXTURE_FORMATS) >= 0,"
                    " _gl.getProgramParameter(_gl.createProgram(), 0x8267)].join()"),
            "0,3,1,true,0");
  drain_errors();
  // The device LUID and node mask of memory objects: Mesa asks a driver hook
  // that llvmpipe lacks, and called it would fault. They answer 0.
  EXPECT_EQ(rt.eval("[_gl.getInteger64(0x9599), _gl.getInteger64(0x959A),"
                    " _gl.getIndexedParameter(0x9599, 0), _gl.getIndexedParameter(0x959A, 0)].join()"),
            "0,0,0,0");
  EXPECT_EQ(rt.eval("_gl.deleteSampler(s); _gl.isSampler(s)"), "false");

  EXPECT_EQ(rt.eval("var f = _gl.fenceSync(GL3.SYNC_GPU_COMMANDS_COMPLETE, 0); _gl.finish();"
                    "var w = _gl.clientWaitSync(f, GL3.SYNC_FLUSH_COMMANDS_BIT, 1e15);"
                    "_gl.waitSync(f, 0, -1);"
                    "[f > 0, w === GL3.ALREADY_SIGNALED || w === GL3.CONDITION_SATISFIED, _gl.isSync(f),"
                    " _gl.getSyncParameter(f, GL3.SYNC_STATUS) === GL3.SIGNALED, _gl.isSync(f + 1),"
                    " _gl.clientWaitSync(f + 1, 0, 0) === GL3.WAIT_FAILED].join()"),
            "true,true,true,true,false,true");
  EXPECT_EQ(rt.eval("_gl.deleteSync(f); _gl.deleteSync(f); [_gl.isSync(f), "
                    "_gl.fenceSync(GL3.SYNC_GPU_COMMANDS_COMPLETE, 0) === f].join()"),
            "false,true");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{});

  GLint64 max_3d = 0;
  glGetInteger64v(GL_MAX_3D_TEXTURE_SIZE, &max_3d);
  EXPECT_EQ(rt.eval("_gl.getInteger64(GL3.MAX_3D_TEXTURE_SIZE)"), std::to_string(max_3d));
  const char* first_extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, 0));
  EXPECT_EQ(rt.eval("_gl.getStringi(_gl.EXTENSIONS, 0)"), first_extension);
  EXPECT_EQ(rt.eval("typeof _gl.getStringi(_gl.EXTENSIONS, 1e6)"), "undefined");
  EXPECT_EQ(drain_errors(), std::vector<GLenum>{GL_INVALID_VALUE});
  EXPECT_EQ(rt.eval("var counts = _gl.getInternalformatParameter(_gl.RENDERBUFFER, GL3.RGBA8, _gl.SAMPLES);"
                    "Array.isArray(counts) && counts.every(function (n) { return n > 1; })"),
            "true");
}

// On an OpenGL ES 2.0 context the functions that ask GL for ES 3.0 state on
// an ES 3 context (pixel-store row lengths and skips, unpack and pack
// buffers, the read buffer) ask nothing of the kind: no GL error of the
// library's own, and the pixels arrive.
TEST_F(VornixEs2Test, Es2CallsAskNoEs3State) {
  rt.boot_for_eval(8, 8);
  EXPECT_EQ(rt.eval("_gl.viewport(0, 0, 8, 8); _gl.clearColor(1, 0, 0, 1); _gl.clear(_gl.COLOR_BUFFER_BIT);"
                    "var seen = new Uint8Array(4); _gl.readPixels(0, 0, 1, 1, _gl.RGBA, _gl.UNSIGNED_BYTE, seen);"
                    "var t = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, t);"
                    "_gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 1, 1, 0, _gl.RGBA, _gl.UNSIGNED_BYTE,"
                    " new Uint8Array([1, 2, 3, 4]));"
                    "_gl.copyTexImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 0, 0, 2, 2, 0);"
                    "[Array.from(seen).join(' '), _gl.getError()].join()"),
            "255 0 0 255,0");
  Bytes red;
  for (int k = 0; k < 4; ++k) red.insert(red.end(), {255, 0, 0, 255});
  EXPECT_EQ(texture_pixels(static_cast<GLuint>(number(rt.eval("t"))), 2, 2), red);
}
