// The uniform-array functions (uniform1fv ... uniformMatrix4fv, and WebGL 2's
// unsigned and non-square ones): typed arrays read in place, plain arrays
// copied by a small script function or element by element.
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "gl/gl.h"
#include "gl/view_bytes.h"
#include "host/log.h"

using vx::Args;
using vx::views::known;
using vx::views::KnownView;
using vx::views::ViewBytes;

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
  GLint location = 0;
  GLboolean transpose = GL_FALSE;
  v8::Local<v8::Value> data;
  // (location, transpose, data) for a matrix, (location, data) otherwise.
  if (uniform.matrix) {
    const auto [at, transposed, values] = vx::script_args<GLint, bool, v8::Local<v8::Value>>(args);
    location = at;
    transpose = transposed ? GL_TRUE : GL_FALSE;
    data = values;
  } else {
    const auto [at, values] = vx::script_args<GLint, v8::Local<v8::Value>>(args);
    location = at;
    data = values;
  }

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

#define VX_UNIFORMV(name, gl_function, components)                                             \
  void __##name(const Args& args) { UniformArrayRow<gl_function, components>::regular(args); } \
  const v8::CFunction* vx::fast::name() { return UniformArrayRow<gl_function, components>::fast(); }
#include "script/namespaces.def"
