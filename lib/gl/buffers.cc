// Buffer uploads, attribute pointers, indexed draws and uniform arrays.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "gl/gl.h"
#include "host/log.h"

using vx::Args;

namespace {

// The whole buffers behind the views given last that have one, held weakly.
// A view's buffer is fixed for the view's life, and the buffer's memory
// stays where it is until the buffer is detached, which leaves every view
// on it empty: a view met again costs one engine call (its length, to see
// that it is not detached) instead of five. A buffer whose length scripts
// can change (a resizable one) is never held: its length is read anew.
struct KnownView {
  v8::Global<v8::Value> view;
  const void* data = nullptr;
  size_t length = 0;
};
// Like the engine, they live until the process ends: never destroyed, so
// no handle is released at exit.
constexpr unsigned kKnownViews = 4;
KnownView* const known_views = new KnownView[kKnownViews];
unsigned next_known_view = 0;
// The one found last, looked at first: a loop that uploads one view again
// and again finds it at once.
const KnownView* last_known = known_views;

V8_NOINLINE const KnownView* find_known(v8::Local<v8::Value> value) {
  for (unsigned i = 0; i < kKnownViews; ++i) {
    if (known_views[i].view == value) return last_known = &known_views[i];
  }
  return nullptr;
}

V8_INLINE const KnownView* known(v8::Local<v8::Value> value) {
  const KnownView* found = last_known;
  if (V8_UNLIKELY(!(found->view == value))) {
    found = find_known(value);
    if (found == nullptr) return nullptr;
  }
  return value.As<v8::ArrayBufferView>()->ByteLength() != 0 ? found : nullptr;
}

// Whether scripts can change the length of `buffer` while views on it stay
// attached. Engines before 11 offer no resizable buffers (the feature is
// behind a flag the library does not set) and their interface cannot tell.
bool length_can_change(v8::Local<v8::ArrayBuffer> buffer) {
#if VX_V8_AT_LEAST(11, 0)
  return buffer->MaxByteLength() != buffer->ByteLength();
#else
  (void)buffer;
  return false;
#endif
}

void remember(v8::Local<v8::Value> value, v8::Local<v8::ArrayBuffer> buffer, const void* data, size_t length) {
  if (length_can_change(buffer)) return;
  KnownView& slot = known_views[next_known_view++ % kKnownViews];
  slot.view.Reset(v8::Isolate::GetCurrent(), value);
  slot.view.SetWeak();
  slot.data = data;
  slot.length = length;
}

// The last views given whose storage the engine kept inline, held weakly.
// Such a view has no buffer to remember, and the fast path may not make
// one; a view given again is given a buffer of its own on the regular path
// and remembered then, so that from the third upload on it costs what any
// view met again costs.
KnownView* const inline_views = new KnownView[kKnownViews];
unsigned next_inline_view = 0;

bool given_inline_before(v8::Local<v8::Value> value) {
  for (unsigned i = 0; i < kKnownViews; ++i)
    if (inline_views[i].view == value) return true;
  return false;
}

void note_inline(v8::Local<v8::Value> value) {
  KnownView& slot = inline_views[next_inline_view++ % kKnownViews];
  slot.view.Reset(v8::Isolate::GetCurrent(), value);
  slot.view.SetWeak();
}

// Bytes of a view without copying its buffer. A small typed array that the
// engine keeps inline has no separate buffer yet, and then the view spans
// its whole buffer from byte 0: its contents are copied out to `scratch`
// rather than making the engine allocate a buffer for it. The copy also
// tells the view's length when it is shorter than `scratch` (inline arrays
// are far shorter): one engine call fewer than asking for the length first.
//
// On the fast path there is no handle scope of the engine's around the
// call, and nothing may be allocated in the engine's heap: the handles the
// engine makes here (the buffer, and those of its own copy) get a scope of
// their own, opened only for a view not met before, and a view whose buffer
// the engine would have to make (inline, but as long as `scratch` or
// longer) is left to the regular path (`regular_path_needed`).
struct ViewBytes {
  const void* data = nullptr;
  size_t length = 0;
  bool present = false;
  bool regular_path_needed = false;
  alignas(16) unsigned char scratch[128];

  ViewBytes(v8::Local<v8::Value> value, bool accept_array_buffer, bool fast_path = false) {
    if (const KnownView* seen = known(value)) {
      data = seen->data;
      length = seen->length;
      present = true;
    } else if (value->IsArrayBufferView()) {
      if (fast_path) {
        v8::HandleScope scope(v8::Isolate::GetCurrent());
        read_view(value, true);
      } else {
        read_view(value, false);
      }
    } else if (accept_array_buffer && value->IsArrayBuffer()) {
      whole_buffer(value.As<v8::ArrayBuffer>());
      present = true;
    }
  }

 private:
  void read_view(v8::Local<v8::Value> value, bool fast_path) {
    auto view = value.As<v8::ArrayBufferView>();
    if (!view->HasBuffer()) {
      if (given_inline_before(value)) {
        if (fast_path) {
          regular_path_needed = true;
          return;
        }
        v8::Local<v8::ArrayBuffer> buffer = view->Buffer();
        whole_buffer(buffer);
        remember(value, buffer, data, length);
        present = true;
        return;
      }
      size_t copied = view->CopyContents(scratch, sizeof(scratch));
      if (copied < sizeof(scratch)) {
        length = copied;
        data = scratch;
        note_inline(value);
      } else if (fast_path) {
        regular_path_needed = true;
        return;
      } else {
        whole_buffer(view->Buffer());
      }
    } else {
      v8::Local<v8::ArrayBuffer> buffer = view->Buffer();
      whole_buffer(buffer);
      remember(value, buffer, data, length);
    }
    present = true;
  }

  void whole_buffer(v8::Local<v8::ArrayBuffer> buffer) {
    data = vx::buffer_data(buffer);
    length = buffer->ByteLength();
  }
};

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
  if (sizeof(uintptr_t) < sizeof(int64_t) &&
      (offset < std::numeric_limits<intptr_t>::min() ||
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
V8_INLINE void attribute_pointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, int64_t offset) {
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

bool elements_drawable() {
  return buffer_bound(GL_ELEMENT_ARRAY_BUFFER_BINDING) && vx::enabled_arrays_have_buffers();
}

}  // namespace

void __vertexAttribIPointer(const Args& args) {
  GLuint index = vx::uint32_arg(args, 0);
  GLint size = vx::int32_arg(args, 1);
  GLenum type = vx::uint32_arg(args, 2);
  GLsizei stride = static_cast<GLsizei>(vx::uint32_arg(args, 3));
  int64_t offset = vx::int64_arg(args, 4);
  integer_attribute_pointer(index, size, type, stride, offset);
}

void __drawElementsInstanced(const Args& args) {
  GLenum mode = vx::uint32_arg(args, 0);
  GLsizei count = static_cast<GLsizei>(vx::uint32_arg(args, 1));
  GLenum type = vx::uint32_arg(args, 2);
  int64_t offset = vx::int64_arg(args, 3);
  GLsizei instances = static_cast<GLsizei>(vx::uint32_arg(args, 4));
  if (elements_drawable()) glDrawElementsInstanced(mode, count, type, offset_pointer(offset), instances);
}

void __drawRangeElements(const Args& args) {
  GLenum mode = vx::uint32_arg(args, 0);
  GLuint start = vx::uint32_arg(args, 1);
  GLuint end = vx::uint32_arg(args, 2);
  GLsizei count = static_cast<GLsizei>(vx::uint32_arg(args, 3));
  GLenum type = vx::uint32_arg(args, 4);
  int64_t offset = vx::int64_arg(args, 5);
  if (elements_drawable()) glDrawRangeElements(mode, start, end, count, type, offset_pointer(offset));
}

// getBufferSubData(target, offset, view): the buffer's bytes from `offset`
// into the whole view, read through a mapping (GL checks the range against
// the buffer; a range it refuses maps nothing and leaves the view as it was).
void __getBufferSubData(const Args& args) {
  GLenum target = vx::uint32_arg(args, 0);
  int64_t offset = vx::int64_arg(args, 1);
  v8::Local<v8::Value> data = args[2];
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
  GLenum target = vx::uint32_arg(args, 0);
  GLenum usage = vx::uint32_arg(args, 2);
  ViewBytes bytes(args[1], false);
  upload_buffer_data(target, bytes, usage);
}

void __bufferSubData(const Args& args) {
  GLenum target = vx::uint32_arg(args, 0);
  int64_t offset = vx::int64_arg(args, 1);
  ViewBytes bytes(args[2], false);
  upload_buffer_sub_data(target, offset, bytes);
}

void __vertexAttribPointer(const Args& args) {
  GLuint index = vx::uint32_arg(args, 0);
  GLint size = vx::int32_arg(args, 1);
  GLenum type = vx::uint32_arg(args, 2);
  GLboolean normalized = vx::flag_arg(args, 3);
  GLsizei stride = static_cast<GLsizei>(vx::uint32_arg(args, 4));
  int64_t offset = vx::int64_arg(args, 5);
  attribute_pointer(index, size, type, normalized, stride, offset);
}

void __drawElements(const Args& args) {
  GLenum mode = vx::uint32_arg(args, 0);
  GLsizei count = static_cast<GLsizei>(vx::uint32_arg(args, 1));
  GLenum type = vx::uint32_arg(args, 2);
  int64_t offset = vx::int64_arg(args, 3);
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

namespace {
// Arrays known to read a buffer: set only after GL confirms the binding.
// No _gl call deletes a buffer, so a bit once set stays true for the context.
uint64_t arrays_with_buffer = 0;
GLint array_count = -1;
}  // namespace

namespace vx {

void forget_attribute_pointers() {
  arrays_with_buffer = 0;
  array_count = -1;
}

static GLint attribute_array_count() {
  if (array_count < 0) {
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &array_count);
    if (array_count > 64) array_count = 64;
    if (array_count < 0) array_count = 0;
  }
  return array_count;
}

void note_attribute_pointer(GLuint index) {
  // Past the last array GL made no change (and a query would add an error).
  if (index >= static_cast<GLuint>(attribute_array_count())) return;
  GLint buffer = 0;
  glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
  if (buffer != 0) arrays_with_buffer |= uint64_t{1} << index;
}

bool enabled_arrays_have_buffers() {
  GLint count = attribute_array_count();
  for (GLint i = 0; i < count; ++i) {
    if (arrays_with_buffer & (uint64_t{1} << i)) continue;
    GLint enabled = 0;
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    if (!enabled) continue;
    note_attribute_pointer(static_cast<GLuint>(i));
    if (!(arrays_with_buffer & (uint64_t{1} << i))) return false;
  }
  return true;
}

}  // namespace vx


namespace {

using vx::UniformFunction;

// n elements go to GL as n / components uniforms.
template <auto gl_function, int components>
V8_INLINE void upload_uniforms(GLint location, GLsizei n, GLboolean transpose, const void* elements) {
  using Function = UniformFunction<decltype(gl_function)>;
  auto values = static_cast<const typename Function::Element*>(elements);
  if constexpr (Function::kMatrix) {
    gl_function(location, n / components, transpose, values);
  } else {
    gl_function(location, n / components, values);
  }
}

// One uniform-array function: how its elements are read and handed to GL.
// Unsigned elements are read as int32, whose bits are those of uint32.
struct UniformArray {
  bool matrix;
  bool integers;
  void (*upload)(GLint location, GLsizei n, GLboolean transpose, const void* elements);
};

template <auto gl_function, int components>
constexpr UniformArray kUniformArray = {
    UniformFunction<decltype(gl_function)>::kMatrix,
    !std::is_same_v<typename UniformFunction<decltype(gl_function)>::Element, GLfloat>,
    upload_uniforms<gl_function, components>};

// Plain arrays of up to this many elements are copied on the stack.
constexpr uint32_t kStackElements = 64;
// GL takes a GLsizei count: longer arrays cannot be passed whole.
constexpr uint32_t kMaxElements = 1u << 28;


// Plain arrays of up to kStackElements elements are copied by a small
// script function into typed arrays kept for the purpose: the engine's
// compiled loop reads elements far faster than one engine call each. The
// stores convert exactly as int32 and float conversion do; an element whose
// getter or valueOf throws passes the fallback (NaN, which an Int32Array
// stores as 0), the rest are still read, and the last exception is held for
// the calling script.
const char kCopyElements[] =
    "(function (source, target, n) {"
    "  var thrown, threw = false;"
    "  for (var i = 0; i < n; i++) {"
    "    try { target[i] = source[i]; } catch (e) { target[i] = NaN; threw = true; thrown = e; }"
    "  }"
    "  if (threw) throw thrown;"
    "})";

struct ScriptCopy {
  v8::Global<v8::Function> copy;
  v8::Global<v8::Float32Array> floats;
  v8::Global<v8::Int32Array> integers;
  void* data = nullptr;
  bool in_use = false;  // a getter may set another uniform meanwhile
  bool unavailable = false;
};
ScriptCopy script_copy;

bool prepare_script_copy(v8::Isolate* isolate, v8::Local<v8::Context> context) {
  if (!script_copy.copy.IsEmpty()) return true;
  if (script_copy.unavailable) return false;
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> source;
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> function;
  if (!v8::String::NewFromUtf8(isolate, kCopyElements).ToLocal(&source) ||
      !v8::Script::Compile(context, source).ToLocal(&script) || !script->Run(context).ToLocal(&function) ||
      !function->IsFunction()) {
    script_copy.unavailable = true;
    return false;
  }
  v8::Local<v8::ArrayBuffer> buffer = v8::ArrayBuffer::New(isolate, 4 * kStackElements);
  script_copy.copy.Reset(isolate, function.As<v8::Function>());
  script_copy.floats.Reset(isolate, v8::Float32Array::New(buffer, 0, kStackElements));
  script_copy.integers.Reset(isolate, v8::Int32Array::New(buffer, 0, kStackElements));
  script_copy.data = vx::buffer_data(buffer);
  return true;
}

// The n elements as 32-bit values, or null when the copy is not to be had
// here (too many elements, or a copy already in progress further up).
const void* copy_in_script(v8::Isolate* isolate, v8::Local<v8::Array> array, uint32_t n, bool integers) {
  if (n > kStackElements || script_copy.in_use) return nullptr;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!prepare_script_copy(isolate, context)) return nullptr;
  script_copy.in_use = true;
  v8::Local<v8::Value> target = integers ? v8::Local<v8::Value>(script_copy.integers.Get(isolate))
                                         : v8::Local<v8::Value>(script_copy.floats.Get(isolate));
  v8::Local<v8::Value> argv[3] = {array, target, v8::Integer::NewFromUnsigned(isolate, n)};
  v8::Local<v8::Function> copy = script_copy.copy.Get(isolate);
  vx::NativeCall::held(isolate, [&] { return copy->Call(context, v8::Undefined(isolate), 3, argv); });
  return script_copy.data;
}

void release_script_copy() { script_copy.in_use = false; }

}  // namespace

// The shared worker of the uniform-array functions.
void __uniformv(const Args& args, const UniformArray& uniform) {
  v8::Isolate* isolate = args.GetIsolate();
  GLint location = static_cast<GLint>(vx::uint32_arg(args, 0));
  GLboolean transpose = GL_FALSE;
  int data_index = 1;
  if (uniform.matrix) {
    transpose = vx::boolean_arg(args, 1) ? GL_TRUE : GL_FALSE;
    data_index = 2;
  }
  v8::Local<v8::Value> data = args[data_index];

  ViewBytes bytes(data, true);
  if (bytes.present) {
    // Typed-array bytes are read in place as 32-bit elements, unconverted.
    GLsizei n = static_cast<GLsizei>(bytes.length / 4 < kMaxElements ? bytes.length / 4 : kMaxElements);
    if (bytes.data != nullptr) uniform.upload(location, n, transpose, bytes.data);
    return;
  }
  // Neither bytes nor a plain array: no uniform values to set.
  if (!data->IsArray()) return;
  // Reading a plain array makes handles for its elements: a scope of its own.
  v8::HandleScope scope(isolate);

  v8::Local<v8::Array> array = data.As<v8::Array>();
  uint32_t n = array->Length();
  if (n > kMaxElements) {
    vx::log("uniformv: array of %u elements is too long", n);
    return;
  }
  const void* copied = copy_in_script(isolate, array, n, uniform.integers);
  if (copied != nullptr) {
    uniform.upload(location, static_cast<GLsizei>(n), transpose, copied);
    release_script_copy();
    return;
  }
  union Element {
    GLint i;
    GLfloat f;
  };
  Element stack_elements[kStackElements];
  Element* elements = stack_elements;
  if (n > kStackElements) {
    elements = static_cast<Element*>(malloc(sizeof(Element) * n));
    if (elements == nullptr) {
      vx::log("uniformv: no memory for %u elements", n);
      return;
    }
  }
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  // One try-catch for the whole copy: an element whose getter throws has no
  // value and passes the fallback, and the next elements are still read.
  vx::NativeCall::held(isolate, [&] {
    for (uint32_t k = 0; k < n; ++k) {
      v8::Local<v8::Value> element;
      if (!array->Get(context, k).ToLocal(&element)) element = v8::Undefined(isolate);
      if (uniform.integers) {
        elements[k].i = vx::int32_of(isolate, element);
      } else {
        elements[k].f = static_cast<GLfloat>(vx::number_of(isolate, element));
      }
    }
    return 0;
  });
  uniform.upload(location, static_cast<GLsizei>(n), transpose, elements);
  if (elements != stack_elements) free(elements);
}

namespace {

// A uniform-array row: its native function and its fast twin. The twin
// takes views and ArrayBuffers as __uniformv does; plain arrays, whose
// elements may run script code, go the regular way.
template <auto gl_function, int components>
struct UniformArrayRow {
  static constexpr const UniformArray& kUniform = kUniformArray<gl_function, components>;

  static void regular(const Args& args) { __uniformv(args, kUniform); }

  // Typed-array bytes are read in place as 32-bit elements, unconverted.
  static V8_INLINE void upload_bytes(uint32_t location, GLboolean transpose, const void* data, size_t length) {
    GLsizei n = static_cast<GLsizei>(length / 4 < kMaxElements ? length / 4 : kMaxElements);
    if (data != nullptr) upload_uniforms<gl_function, components>(static_cast<GLint>(location), n, transpose, data);
  }
  // A view met before takes the look-up alone; every other value is read
  // out of line, as for the buffer uploads.
  static V8_NOINLINE void first_sight(uint32_t location, GLboolean transpose, v8::Local<v8::Value> data,
                                      v8::FastApiCallbackOptions& options) {
    ViewBytes bytes(data, true, true);
    if (bytes.present) {
      upload_bytes(location, transpose, bytes.data, bytes.length);
    } else if (bytes.regular_path_needed || data->IsArray()) {
      options.fallback = true;
    }
  }
  static V8_INLINE void fast_upload(uint32_t location, GLboolean transpose, v8::Local<v8::Value> data,
                                    v8::FastApiCallbackOptions& options) {
    if (const KnownView* seen = known(data)) return upload_bytes(location, transpose, seen->data, seen->length);
    first_sight(location, transpose, data, options);
  }
  static void fast_vector(vx::Receiver, uint32_t location, v8::Local<v8::Value> data,
                          v8::FastApiCallbackOptions& options) {
    fast_upload(location, GL_FALSE, data, options);
  }
  // The transpose flag comes by boolean conversion, which the engine makes.
  static void fast_matrix(vx::Receiver, uint32_t location, bool transpose, v8::Local<v8::Value> data,
                          v8::FastApiCallbackOptions& options) {
    fast_upload(location, transpose ? GL_TRUE : GL_FALSE, data, options);
  }
  static_assert(std::is_same_v<decltype(fast_vector), vx::twin_signature::uniformVector>);
  static_assert(std::is_same_v<decltype(fast_matrix), vx::twin_signature::uniformMatrix>);
  static const v8::CFunction* fast() {
    if constexpr (kUniform.matrix) {
      return vx::fast_function_info<fast_matrix>();
    } else {
      return vx::fast_function_info<fast_vector>();
    }
  }
};

}  // namespace

#define VX_UNIFORMV(name, gl_function, components)                                           \
  void __##name(const Args& args) { UniformArrayRow<gl_function, components>::regular(args); } \
  const v8::CFunction* vx::fast::name() { return UniformArrayRow<gl_function, components>::fast(); }
#include "script/namespaces.def"
