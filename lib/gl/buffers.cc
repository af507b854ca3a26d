// Buffer uploads, attribute pointers and indexed draws.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "gl/gl.h"
#include "gl/view_bytes.h"
#include "host/log.h"

using vx::Args;
using vx::views::known;
using vx::views::KnownView;
using vx::views::ViewBytes;

namespace {

bool buffer_bound(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return name != 0;
}

// Byte offsets on the fast path come as numbers, converted here exactly as
// integer conversion converts numbers.
int64_t fast_offset(double offset) { return vx::double_to_int64(offset); }

// Whether GL can be told the size of these bytes: where GLsizeiptr has 32
// bits a longer view would pass as a negative or cut size.
bool size_fits_length(size_t length) { return length <= static_cast<size_t>(std::numeric_limits<GLsizeiptr>::max()); }

// No buffer holds 2^62 bytes, so GL refuses every offset from there on.
// Larger offsets go to GL as that one: drivers add the size to the offset
// (Mesa does, unchecked) and, past 2^63, the sum wraps below the buffer's
// end and the bytes are written far outside it.
constexpr int64_t kBeyondEveryBuffer = int64_t{1} << 62;

// The offset GL gets for `length` bytes at `offset`. Where GLintptr has 32
// bits, an offset outside its range would lose its high bits (2^32 + 16
// would write at 16), and one whose end is past its range makes the
// driver's sum wrap: such offsets go as -1, which GL refuses alike before
// adding anything. Where it has 64 bits neither happens below 2^62.
GLintptr sub_data_offset(int64_t offset, size_t length) {
  if (offset > kBeyondEveryBuffer) offset = kBeyondEveryBuffer;
  constexpr int64_t kLowest = std::numeric_limits<GLintptr>::min();
  constexpr int64_t kHighest = std::numeric_limits<GLintptr>::max();
  if (offset < kLowest || offset > kHighest - static_cast<int64_t>(length)) return -1;
  return static_cast<GLintptr>(offset);
}

// A byte offset as the pointer GL takes for it. With 64-bit pointers every
// offset passes as it is (negative ones in the upper half). With 32-bit
// pointers an offset outside their range would lose its high bits and could
// name a byte inside the buffer: it passes as 2^31, beyond every buffer
// (GLsizeiptr holds at most 2^31 - 1 bytes).
const void* offset_pointer(int64_t offset) {
  if (sizeof(uintptr_t) < sizeof(int64_t) && (offset < std::numeric_limits<intptr_t>::min() ||
                                              offset > static_cast<int64_t>(std::numeric_limits<uintptr_t>::max())))
    offset = int64_t{1} << 31;
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
}

// The GL calls of the rows below, inlined into each native function and
// its fast twin.

// A data argument that is no typed array or DataView makes no GL call:
// there are no bytes to give.
V8_INLINE void upload_buffer_data(GLenum target, const void* data, size_t length, GLenum usage) {
  if (!size_fits_length(length)) return;
  glBufferData(target, static_cast<GLsizeiptr>(length), length ? data : nullptr, usage);
}

V8_INLINE void upload_buffer_data(GLenum target, const ViewBytes& bytes, GLenum usage) {
  if (bytes.present) upload_buffer_data(target, bytes.data, bytes.length, usage);
}

V8_INLINE void upload_buffer_sub_data(GLenum target, int64_t offset, const void* data, size_t length) {
  if (!size_fits_length(length)) return;
  glBufferSubData(target, sub_data_offset(offset, length), static_cast<GLsizeiptr>(length), data);
}

V8_INLINE void upload_buffer_sub_data(GLenum target, int64_t offset, const ViewBytes& bytes) {
  if (bytes.present) upload_buffer_sub_data(target, offset, bytes.data, bytes.length);
}

// Without a bound buffer GL would take the offset as an address in this
// process: that call is not made.
V8_INLINE void attribute_pointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                 int64_t offset) {
  if (!buffer_bound(GL_ARRAY_BUFFER_BINDING)) return;
  glVertexAttribPointer(index, size, type, normalized, stride, offset_pointer(offset));
  vx::note_attribute_pointer(index);
}

V8_INLINE void draw_elements(GLenum mode, GLsizei count, GLenum type, int64_t offset) {
  if (!buffer_bound(GL_ELEMENT_ARRAY_BUFFER_BINDING) || !vx::enabled_arrays_have_buffers()) return;
  glDrawElements(mode, count, type, offset_pointer(offset));
}

// OpenGL ES 3.0: integer attribute arrays and the instanced and ranged
// draws, under the same conditions as their ES 2.0 kin.
V8_INLINE void integer_attribute_pointer(GLuint index, GLint size, GLenum type, GLsizei stride, int64_t offset) {
  if (!buffer_bound(GL_ARRAY_BUFFER_BINDING)) return;
  glVertexAttribIPointer(index, size, type, stride, offset_pointer(offset));
  vx::note_attribute_pointer(index);
}

bool elements_drawable() { return buffer_bound(GL_ELEMENT_ARRAY_BUFFER_BINDING) && vx::enabled_arrays_have_buffers(); }

}  // namespace

void __vertexAttribIPointer(const Args& args) {
  const auto [index, size, type, stride, offset] = vx::gl_args<glVertexAttribIPointer>(args);
  integer_attribute_pointer(index, size, type, stride, offset);
}

void __drawElementsInstanced(const Args& args) {
  const auto [mode, count, type, offset, instances] = vx::gl_args<glDrawElementsInstanced>(args);
  if (elements_drawable()) glDrawElementsInstanced(mode, count, type, offset_pointer(offset), instances);
}

void __drawRangeElements(const Args& args) {
  const auto [mode, start, end, count, type, offset] = vx::gl_args<glDrawRangeElements>(args);
  if (elements_drawable()) glDrawRangeElements(mode, start, end, count, type, offset_pointer(offset));
}

// getBufferSubData(target, offset, view): the buffer's bytes from `offset`
// into the whole view, read through a mapping (GL checks the range against
// the buffer; a range it refuses maps nothing and leaves the view as it was).
void __getBufferSubData(const Args& args) {
  const auto [target, offset, data] = vx::script_args<GLenum, int64_t, v8::Local<v8::Value>>(args);
  if (!data->IsArrayBufferView()) return;
  auto view = data.As<v8::ArrayBufferView>();
  size_t length = view->ByteLength();
  if (length == 0 || !size_fits_length(length)) return;
  unsigned char* start = vx::view_data(view);
  if (start == nullptr) return;
  GLintptr at = sub_data_offset(offset, length);
  void* mapped = glMapBufferRange(target, at, static_cast<GLsizeiptr>(length), GL_MAP_READ_BIT);
  if (mapped == nullptr) return;
  memcpy(start, mapped, length);
  glUnmapBuffer(target);
}

// The handles these functions make (a view's buffer) go with the scope
// that the engine keeps around every native call: no scope of their own.
// The usage is converted before the view's bytes are taken, although it
// follows them: its valueOf could detach the view's buffer (a WebAssembly
// memory that grows) and leave the bytes taken pointing at memory the view
// no longer has. Taking bytes runs no script, so scripts see the same order.
void __bufferData(const Args& args) {
  const auto [target, data, usage] = vx::script_args<GLenum, v8::Local<v8::Value>, GLenum>(args);
  ViewBytes bytes(data, false);
  upload_buffer_data(target, bytes, usage);
}

void __bufferSubData(const Args& args) {
  const auto [target, offset, data] = vx::script_args<GLenum, int64_t, v8::Local<v8::Value>>(args);
  ViewBytes bytes(data, false);
  upload_buffer_sub_data(target, offset, bytes);
}

void __vertexAttribPointer(const Args& args) {
  const auto [index, size, type, normalized, stride, offset] = vx::gl_args<glVertexAttribPointer>(args);
  attribute_pointer(index, size, type, normalized, stride, offset);
}

void __drawElements(const Args& args) {
  const auto [mode, count, type, offset] = vx::gl_args<glDrawElements>(args);
  draw_elements(mode, count, type, offset);
}

// The fast twins: numbers come converted as in the regular functions
// above, views as they are.
namespace {

// A view met before takes the look-up alone; every other value is read
// out of line, so that the path a loop takes stays short.
V8_NOINLINE void buffer_data_first_sight(uint32_t target, v8::Local<v8::Value> data, uint32_t usage,
                                         v8::FastApiCallbackOptions& options) {
  ViewBytes bytes(data, false, true);
  if (bytes.regular_path_needed) {
    options.fallback = true;
    return;
  }
  upload_buffer_data(target, bytes, usage);
}

void fast_buffer_data(vx::Receiver, uint32_t target, v8::Local<v8::Value> data, uint32_t usage,
                      v8::FastApiCallbackOptions& options) {
  if (const KnownView* seen = known(data)) return upload_buffer_data(target, seen->data, seen->length, usage);
  buffer_data_first_sight(target, data, usage, options);
}

V8_NOINLINE void buffer_sub_data_first_sight(uint32_t target, double offset, v8::Local<v8::Value> data,
                                             v8::FastApiCallbackOptions& options) {
  ViewBytes bytes(data, false, true);
  if (bytes.regular_path_needed) {
    options.fallback = true;
    return;
  }
  upload_buffer_sub_data(target, fast_offset(offset), bytes);
}

void fast_buffer_sub_data(vx::Receiver, uint32_t target, double offset, v8::Local<v8::Value> data,
                          v8::FastApiCallbackOptions& options) {
  if (const KnownView* seen = known(data))
    return upload_buffer_sub_data(target, fast_offset(offset), seen->data, seen->length);
  buffer_sub_data_first_sight(target, offset, data, options);
}

void fast_attribute_pointer(vx::Receiver, uint32_t index, int32_t size, uint32_t type, int32_t normalized,
                            uint32_t stride, double offset) {
  attribute_pointer(index, size, type, static_cast<GLboolean>(normalized), static_cast<GLsizei>(stride),
                    fast_offset(offset));
}

void fast_draw_elements(vx::Receiver, uint32_t mode, uint32_t count, uint32_t type, double offset) {
  draw_elements(mode, static_cast<GLsizei>(count), type, fast_offset(offset));
}

}  // namespace

static_assert(std::is_same_v<decltype(fast_buffer_data), vx::twin_signature::bufferData>);
static_assert(std::is_same_v<decltype(fast_buffer_sub_data), vx::twin_signature::bufferSubData>);
static_assert(std::is_same_v<decltype(fast_attribute_pointer), vx::twin_signature::vertexAttribPointer>);
static_assert(std::is_same_v<decltype(fast_draw_elements), vx::twin_signature::drawElements>);
const v8::CFunction* vx::fast::bufferData() { return vx::fast_function_info<fast_buffer_data>(); }
const v8::CFunction* vx::fast::bufferSubData() { return vx::fast_function_info<fast_buffer_sub_data>(); }
const v8::CFunction* vx::fast::vertexAttribPointer() { return vx::fast_function_info<fast_attribute_pointer>(); }
const v8::CFunction* vx::fast::drawElements() { return vx::fast_function_info<fast_draw_elements>(); }
