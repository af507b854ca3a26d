// The OpenGL ES 3.0 functions that are no plain pass-through: lists of
// values and names, queries with answers of their own shape, sync objects,
// and the condition they are all registered under.
#include <cstring>
#include <memory>
#include <vector>

#include "gl/gl.h"
#include "script/registration.h"

// After gl/gl.h, which includes the GL headers this one extends.
#include <GLES2/gl2ext.h>  // the memory-object pnames refused below

using vx::Args;

bool vx::context_is_es3() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' && version[10] <= '9';
}

bool vx::when::es3() { return context_is_es3(); }

bool vx::read_buffer_has_image() {
  if (!context_is_es3()) return true;  // one colour buffer, always read
  GLint buffer = GL_NONE;
  glGetIntegerv(GL_READ_BUFFER, &buffer);
  if (buffer == GL_NONE) return false;
  GLint framebuffer = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  if (framebuffer == 0) return true;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, static_cast<GLenum>(buffer),
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  return type != GL_NONE;
}

namespace {

// Up to kMaxValues 32-bit values from a view (its bytes read in place as
// 32-bit elements, unconverted, as the uniform arrays read them) or a plain
// array (each element by int32 or number conversion). The count, or -1 for
// anything else and for longer lists: then no GL call is made.
constexpr int kMaxValues = 64;
// Queries answer the first value GL writes. Some pnames write several (a
// sampler's border colour four, a colour mask four): GL gets room for this many.
constexpr int kMostValues = 16;
union Value {
  GLint i;
  GLuint u;
  GLfloat f;
};
int read_values(v8::Isolate* isolate, v8::Local<v8::Value> data, bool floats, Value* out) {
  if (data->IsArrayBufferView()) {
    auto view = data.As<v8::ArrayBufferView>();
    size_t n = view->ByteLength() / 4;
    if (n > kMaxValues) return -1;
    view->CopyContents(out, n * 4);
    return static_cast<int>(n);
  }
  if (!data->IsArray()) return -1;
  v8::HandleScope scope(isolate);
  v8::Local<v8::Array> array = data.As<v8::Array>();
  uint32_t n = array->Length();
  if (n > kMaxValues) return -1;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  vx::NativeCall::held(isolate, [&] {
    for (uint32_t k = 0; k < n; ++k) {
      v8::Local<v8::Value> element;
      if (!array->Get(context, k).ToLocal(&element)) element = v8::Undefined(isolate);
      if (floats) {
        out[k].f = static_cast<GLfloat>(vx::number_of(isolate, element));
      } else {
        out[k].i = vx::int32_of(isolate, element);
      }
    }
    return 0;
  });
  return static_cast<int>(n);
}

void set_number(const Args& args, double value) { args.GetReturnValue().Set(value); }

v8::Local<v8::Array> integer_array(v8::Isolate* isolate, const GLint* values, int n) {
  v8::Local<v8::Array> array = v8::Array::New(isolate, n);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  for (int k = 0; k < n; ++k)
    if (array->Set(context, static_cast<uint32_t>(k), v8::Integer::New(isolate, values[k])).IsNothing()) break;
  return array;
}

// Texts of a plain array of at most kMaxNames elements, each by string
// conversion; false when it is no array, too long, or an element has no
// string form (its exception is then held for the script).
constexpr uint32_t kMaxNames = 256;
struct Names {
  std::vector<std::unique_ptr<vx::Utf8Arg>> texts;
  std::vector<const GLchar*> pointers;
  bool read(v8::Isolate* isolate, v8::Local<v8::Value> data) {
    if (!data->IsArray()) return false;
    v8::Local<v8::Array> array = data.As<v8::Array>();
    uint32_t n = array->Length();
    if (n > kMaxNames) return false;
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    for (uint32_t k = 0; k < n; ++k) {
      v8::Local<v8::Value> element;
      bool got = vx::NativeCall::held(isolate, [&] { return array->Get(context, k).ToLocal(&element); });
      if (!got) return false;
      texts.emplace_back(new vx::Utf8Arg(isolate, element));
      if (!*texts.back()) return false;
      pointers.push_back(texts.back()->get());
    }
    return true;
  }
};

}  // namespace

// drawBuffers(list), invalidateFramebuffer(target, list),
// invalidateSubFramebuffer(target, list, x, y, width, height).
void __drawBuffers(const Args& args) {
  Value values[kMaxValues];
  int n = read_values(args.GetIsolate(), args[0], false, values);
  if (n >= 0) glDrawBuffers(n, &values[0].u);
}

void __invalidateFramebuffer(const Args& args) {
  GLenum target = vx::uint32_arg(args, 0);
  Value values[kMaxValues];
  int n = read_values(args.GetIsolate(), args[1], false, values);
  if (n >= 0) glInvalidateFramebuffer(target, n, &values[0].u);
}

void __invalidateSubFramebuffer(const Args& args) {
  GLenum target = vx::uint32_arg(args, 0);
  Value values[kMaxValues];
  int n = read_values(args.GetIsolate(), args[1], false, values);
  GLint x = vx::int32_arg(args, 2), y = vx::int32_arg(args, 3);
  GLsizei width = vx::int32_arg(args, 4), height = vx::int32_arg(args, 5);
  if (n >= 0) glInvalidateSubFramebuffer(target, n, &values[0].u, x, y, width, height);
}

// clearBuffer{fv,iv,uiv}(buffer, drawbuffer, values): GL reads four values
// for a colour buffer and one for depth or stencil; fewer given make no call.
namespace {
template <typename T>
void clear_buffer(const Args& args, void (*clear)(GLenum, GLint, const T*)) {
  const auto [buffer, drawbuffer] = vx::script_args<GLenum, GLint>(args);
  Value values[kMaxValues];
  int n = read_values(args.GetIsolate(), args[2], std::is_same_v<T, GLfloat>, values);
  if (n < (buffer == GL_COLOR ? 4 : 1)) return;
  clear(buffer, drawbuffer, reinterpret_cast<const T*>(values));
}
}  // namespace
void __clearBufferfv(const Args& args) { clear_buffer<GLfloat>(args, glClearBufferfv); }
void __clearBufferiv(const Args& args) { clear_buffer<GLint>(args, glClearBufferiv); }
void __clearBufferuiv(const Args& args) { clear_buffer<GLuint>(args, glClearBufferuiv); }

// Objects of ES 3.0 are deleted one at a time, like the names they were made as.
namespace {
template <void (*remove)(GLsizei, const GLuint*)>
void delete_name(const Args& args) {
  auto [name] = vx::script_args<GLuint>(args);
  remove(1, &name);
}
}  // namespace
void __deleteSampler(const Args& args) { delete_name<glDeleteSamplers>(args); }
void __deleteQuery(const Args& args) { delete_name<glDeleteQueries>(args); }
void __deleteTransformFeedback(const Args& args) { delete_name<glDeleteTransformFeedbacks>(args); }

// Another vertex array object has arrays of its own: what is known of the
// arrays' buffers is forgotten (deleting the bound one binds the default).
void __bindVertexArray(const Args& args) {
  const auto [array] = vx::gl_args<glBindVertexArray>(args);
  glBindVertexArray(array);
  vx::forget_attribute_pointers();
}
void __deleteVertexArray(const Args& args) {
  delete_name<glDeleteVertexArrays>(args);
  vx::forget_attribute_pointers();
}

// Names in programs.
void __getUniformBlockIndex(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  const auto [program] = vx::script_args<GLuint>(args);
  vx::Utf8Arg name(args, 1);
  args.GetReturnValue().Set(name ? glGetUniformBlockIndex(program, name.get()) : GL_INVALID_INDEX);
}

void __getFragDataLocation(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  const auto [program] = vx::script_args<GLuint>(args);
  vx::Utf8Arg name(args, 1);
  vx::set_integer(args, name ? glGetFragDataLocation(program, name.get()) : -1);
}

void __getActiveUniformBlockName(const Args& args) {
  const auto [program, index] = vx::script_args<GLuint, GLuint>(args);
  char buffer[256];
  buffer[0] = '\0';
  GLsizei length = 0;
  glGetActiveUniformBlockName(program, index, sizeof(buffer), &length, buffer);
  buffer[sizeof(buffer) - 1] = '\0';
  vx::set_string(args, buffer);
}

// getActiveUniformBlockParameter(program, index, pname): a number, or for
// UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES an array of the block's uniforms.
void __getActiveUniformBlockParameter(const Args& args) {
  const auto [program, index, pname] = vx::script_args<GLuint, GLuint, GLenum>(args);
  if (pname != GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES) {
    GLint values[kMostValues] = {};
    glGetActiveUniformBlockiv(program, index, pname, values);
    vx::set_integer(args, values[0]);
    return;
  }
  GLint count = 0;
  glGetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
  if (count <= 0 || count > 4096) return;
  std::vector<GLint> indices(static_cast<size_t>(count), 0);
  glGetActiveUniformBlockiv(program, index, pname, indices.data());
  args.GetReturnValue().Set(integer_array(args.GetIsolate(), indices.data(), count));
}

// [size, type, name] of an active uniform, attribute or transform feedback
// varying; undefined when GL names none.
namespace {
template <void (*describe)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)>
void active_variable(const Args& args) {
  const auto [program, index] = vx::script_args<GLuint, GLuint>(args);
  char name[256];
  name[0] = '\0';
  GLsizei length = 0;
  GLint size = 0;
  GLenum type = 0;
  describe(program, index, sizeof(name), &length, &size, &type, name);
  name[sizeof(name) - 1] = '\0';
  if (type == 0) return;
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::String> text;
  if (!v8::String::NewFromUtf8(isolate, name).ToLocal(&text)) return;
  v8::Local<v8::Value> elements[3] = {v8::Integer::New(isolate, size), v8::Integer::NewFromUnsigned(isolate, type),
                                      text};
  args.GetReturnValue().Set(v8::Array::New(isolate, elements, 3));
}
}  // namespace
void __getActiveUniform(const Args& args) { active_variable<glGetActiveUniform>(args); }
void __getActiveAttrib(const Args& args) { active_variable<glGetActiveAttrib>(args); }
void __getTransformFeedbackVarying(const Args& args) { active_variable<glGetTransformFeedbackVarying>(args); }

// transformFeedbackVaryings(program, names, bufferMode)
void __transformFeedbackVaryings(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  GLuint program = vx::uint32_arg(args, 0);
  Names names;
  bool read = names.read(args.GetIsolate(), args[1]);
  GLenum mode = vx::uint32_arg(args, 2);
  if (!read) return;
  glTransformFeedbackVaryings(program, static_cast<GLsizei>(names.pointers.size()), names.pointers.data(), mode);
}

// getUniformIndices(program, names): the indices, GL_INVALID_INDEX for a
// name that is no active uniform.
void __getUniformIndices(const Args& args) {
  v8::HandleScope scope(args.GetIsolate());
  GLuint program = vx::uint32_arg(args, 0);
  Names names;
  if (!names.read(args.GetIsolate(), args[1])) return;
  GLsizei n = static_cast<GLsizei>(names.pointers.size());
  std::vector<GLuint> indices(names.pointers.size() + 1, GL_INVALID_INDEX);
  glGetUniformIndices(program, n, names.pointers.data(), indices.data());
  v8::Isolate* isolate = args.GetIsolate();
  v8::Local<v8::Array> array = v8::Array::New(isolate, n);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  for (GLsizei k = 0; k < n; ++k)
    if (array->Set(context, static_cast<uint32_t>(k), v8::Integer::NewFromUnsigned(isolate, indices[k])).IsNothing())
      return;
  args.GetReturnValue().Set(array);
}

// getActiveUniforms(program, indices, pname): one integer per index.
void __getActiveUniforms(const Args& args) {
  GLuint program = vx::uint32_arg(args, 0);
  Value indices[kMaxValues];
  int n = read_values(args.GetIsolate(), args[1], false, indices);
  GLenum pname = vx::uint32_arg(args, 2);
  if (n < 0) return;
  GLint values[kMaxValues] = {};
  glGetActiveUniformsiv(program, n, &indices[0].u, pname, values);
  args.GetReturnValue().Set(integer_array(args.GetIsolate(), values, n));
}

// Queries with one value for an answer. A query GL refuses writes nothing;
// the answer is then 0.
// The device LUID and node mask (memory objects on Windows) are no state of
// OpenGL ES 3.0: Mesa asks the driver for them through a hook that drivers
// without Windows devices leave null (llvmpipe does), and calls it anyway.
// They answer 0 with no GL call.
namespace {
bool asks_missing_driver_hook(GLenum pname) { return pname == GL_DEVICE_LUID_EXT || pname == GL_DEVICE_NODE_MASK_EXT; }
}  // namespace

// getInteger64(pname): the first value. The lists of formats are as long
// as their counts say; every other pname writes at most kMostValues.
void __getInteger64(const Args& args) {
  const auto [pname] = vx::script_args<GLenum>(args);
  GLenum count_pname = pname == GL_COMPRESSED_TEXTURE_FORMATS ? GL_NUM_COMPRESSED_TEXTURE_FORMATS
                       : pname == GL_PROGRAM_BINARY_FORMATS   ? GL_NUM_PROGRAM_BINARY_FORMATS
                       : pname == GL_SHADER_BINARY_FORMATS    ? GL_NUM_SHADER_BINARY_FORMATS
                                                              : GL_NONE;
  if (asks_missing_driver_hook(pname)) {
    set_number(args, 0);
    return;
  }
  GLint count = 0;
  if (count_pname != GL_NONE) glGetIntegerv(count_pname, &count);
  std::vector<GLint64> values(static_cast<size_t>(count > 0 ? count : 0) + kMostValues, 0);
  glGetInteger64v(pname, values.data());
  set_number(args, static_cast<double>(values[0]));
}

void __getIndexedParameter(const Args& args) {
  const auto [target, index] = vx::script_args<GLenum, GLuint>(args);
  GLint64 values[kMostValues] = {};
  if (!asks_missing_driver_hook(target)) glGetInteger64i_v(target, index, values);
  set_number(args, static_cast<double>(values[0]));
}

// (object or target, pname) to the first value GL writes.
namespace {
template <typename F>
struct QueryValue;
template <typename T>
struct QueryValue<void (*)(GLuint, GLenum, T*)> {
  using Type = T;
};
template <auto query>
void one_value(const Args& args) {
  const auto [object, pname] = vx::script_args<GLuint, GLenum>(args);
  typename QueryValue<decltype(query)>::Type values[kMostValues] = {};
  query(object, pname, values);
  set_number(args, static_cast<double>(values[0]));
}
}  // namespace
void __getSamplerParameter(const Args& args) { one_value<glGetSamplerParameterfv>(args); }
void __getQuery(const Args& args) { one_value<glGetQueryiv>(args); }
void __getQueryParameter(const Args& args) { one_value<glGetQueryObjectuiv>(args); }

void __getStringi(const Args& args) {
  const auto [name, index] = vx::gl_args<glGetStringi>(args);
  const char* text = reinterpret_cast<const char*>(glGetStringi(name, index));
  if (text != nullptr) vx::set_string(args, text);
}

// getInternalformatParameter(target, internalformat, pname): for SAMPLES
// the array of sample counts, else a number.
void __getInternalformatParameter(const Args& args) {
  const auto [target, internal_format, pname] = vx::script_args<GLenum, GLenum, GLenum>(args);
  if (pname != GL_SAMPLES) {
    GLint value = 0;
    glGetInternalformativ(target, internal_format, pname, 1, &value);
    vx::set_integer(args, value);
    return;
  }
  GLint count = 0;
  glGetInternalformativ(target, internal_format, GL_NUM_SAMPLE_COUNTS, 1, &count);
  GLint samples[kMaxValues] = {};
  if (count < 0) count = 0;
  if (count > kMaxValues) count = kMaxValues;
  if (count > 0) glGetInternalformativ(target, internal_format, GL_SAMPLES, count, samples);
  args.GetReturnValue().Set(integer_array(args.GetIsolate(), samples, count));
}

// Sync objects are GL pointers: scripts hold them as numbers, indices into
// a table of the ones alive (from 1; 0 is none). A number that names no
// live sync reaches GL as no sync, which GL refuses.
namespace {
constexpr size_t kMaxSyncs = 4096;
std::vector<GLsync> syncs;

GLsync sync_of(uint32_t id) { return id >= 1 && id <= syncs.size() ? syncs[id - 1] : nullptr; }
}  // namespace

void __fenceSync(const Args& args) {
  const auto [condition, flags] = vx::gl_args<glFenceSync>(args);
  size_t slot = 0;
  while (slot < syncs.size() && syncs[slot] != nullptr) ++slot;
  if (slot == kMaxSyncs) {
    vx::set_integer(args, 0);
    return;
  }
  GLsync sync = glFenceSync(condition, flags);
  if (sync == nullptr) {
    vx::set_integer(args, 0);
    return;
  }
  if (slot == syncs.size()) syncs.push_back(nullptr);
  syncs[slot] = sync;
  vx::set_integer(args, static_cast<int32_t>(slot + 1));
}

void __deleteSync(const Args& args) {
  const auto [id] = vx::script_args<GLuint>(args);
  if (id < 1 || id > syncs.size() || syncs[id - 1] == nullptr) return;
  glDeleteSync(syncs[id - 1]);
  syncs[id - 1] = nullptr;
}

void __isSync(const Args& args) {
  const auto [id] = vx::script_args<GLuint>(args);
  GLsync sync = sync_of(id);
  vx::set_boolean(args, sync != nullptr && glIsSync(sync));
}

// clientWaitSync(sync, flags, timeout in ns): the wait is cut at one
// second, so that no script can stop the thread for longer.
void __clientWaitSync(const Args& args) {
  auto [id, flags, timeout] = vx::script_args<GLuint, GLbitfield, int64_t>(args);
  GLsync sync = sync_of(id);
  constexpr int64_t kLongestWait = 1000000000;
  if (timeout < 0) timeout = 0;
  if (timeout > kLongestWait) timeout = kLongestWait;
  if (sync == nullptr) {
    vx::set_integer(args, GL_WAIT_FAILED);
    return;
  }
  args.GetReturnValue().Set(glClientWaitSync(sync, flags, static_cast<GLuint64>(timeout)));
}

// waitSync(sync, flags, timeout): GL takes TIMEOUT_IGNORED alone, which
// scripts write -1.
void __waitSync(const Args& args) {
  const auto [id, flags, timeout] = vx::script_args<GLuint, GLbitfield, int64_t>(args);
  GLsync sync = sync_of(id);
  if (sync != nullptr) glWaitSync(sync, flags, static_cast<GLuint64>(timeout));
}

void __getSyncParameter(const Args& args) {
  const auto [id, pname] = vx::script_args<GLuint, GLenum>(args);
  GLsync sync = sync_of(id);
  GLint value = 0;
  if (sync != nullptr) glGetSynciv(sync, pname, 1, nullptr, &value);
  vx::set_integer(args, value);
}
