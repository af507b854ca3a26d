// _gl._texImage2D in its two forms, _gl._getImageDimensions and _gl.readPixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>  // names of the ES 3.0 pixel-store state and types, read when the context has them

#include "gl/gl.h"
#include "services/services.h"

using vx::Args;

namespace {

// Bytes per pixel of a format and type, 0 for a pair this code does not know.
size_t bytes_per_pixel(GLenum format, GLenum type) {
  size_t components = 0;
  switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT: components = 1; break;
    case GL_LUMINANCE_ALPHA: components = 2; break;
    case GL_RGB: components = 3; break;
    case GL_RGBA: components = 4; break;
    // OpenGL ES 3.0 formats (GL refuses them on 2.0, and reads nothing).
    case GL_RED:
    case GL_RED_INTEGER: components = 1; break;
    case GL_RG:
    case GL_RG_INTEGER:
    case GL_DEPTH_STENCIL: components = 2; break;
    case GL_RGB_INTEGER: components = 3; break;
    case GL_RGBA_INTEGER: components = 4; break;
    default: return 0;
  }
  // Packed types hold a whole pixel, whatever the format.
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE: return components;
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1: return 2;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT_OES:
    case GL_HALF_FLOAT: return 2 * components;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: return 4 * components;
    case GL_UNSIGNED_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_10F_11F_11F_REV:
    case GL_UNSIGNED_INT_5_9_9_9_REV:
    case GL_UNSIGNED_INT_24_8: return 4;
    case GL_FLOAT_32_UNSIGNED_INT_24_8_REV: return 8;
    default: return 0;
  }
}

GLint integer_state(GLenum pname) {
  GLint value = 0;
  glGetIntegerv(pname, &value);
  return value;
}

// The pixel-store state that sizes an image in client memory: the unpack
// state for uploads, the pack state for reads.
// Image height and skipped images size 3D uploads; packing has neither (0).
struct PixelStore {
  GLenum alignment, row_length, skip_rows, skip_pixels, buffer_binding, image_height, skip_images;
};
constexpr PixelStore kUnpack = {GL_UNPACK_ALIGNMENT,   GL_UNPACK_ROW_LENGTH,           GL_UNPACK_SKIP_ROWS,
                                GL_UNPACK_SKIP_PIXELS, GL_PIXEL_UNPACK_BUFFER_BINDING, GL_UNPACK_IMAGE_HEIGHT,
                                GL_UNPACK_SKIP_IMAGES};
constexpr PixelStore kPack = {
    GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_PIXEL_PACK_BUFFER_BINDING, 0, 0};

// More client memory than any view or allocation can have: 2^62 bytes where
// size_t has 64 bits, SIZE_MAX where it has 32 (so no size is cut).
constexpr uint64_t kLargestClientMemory = sizeof(size_t) >= 8 ? uint64_t{1} << 62 : SIZE_MAX;

// The depth of a 2D upload, which has no images.
constexpr GLsizei kTwoDimensional = -0x7fffffff - 1;

// The bytes of client memory GL touches for a width × height (× depth) image under
// the pixel-store state, or 0 when that cannot be known (an unknown
// format/type pair, a pixel buffer bound, or sizes beyond what memory can
// hold).
size_t bytes_touched_by_gl(const PixelStore& store, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           bool* knowable, GLsizei depth = kTwoDimensional) {
  *knowable = false;
  size_t pixel = bytes_per_pixel(format, type);
  if (pixel == 0) return 0;
  bool three_dimensional = depth != kTwoDimensional;
  if (width <= 0 || height <= 0 || (three_dimensional && depth <= 0)) {
    *knowable = true;
    return 0;
  }
  size_t row_pixels = static_cast<size_t>(width);
  size_t skip_pixels = 0, skip_rows = 0;
  // Images of a 3D upload: rows per image and images skipped (unpack only).
  uint64_t image_rows = static_cast<uint64_t>(height), skip_images = 0;
  if (vx::context_is_es3()) {
    // "OpenGL ES 3.x": row lengths, skips and pixel buffers exist.
    if (integer_state(store.buffer_binding) != 0) return 0;
    GLint row_length = integer_state(store.row_length);
    if (row_length > 0) row_pixels = static_cast<size_t>(row_length);
    skip_pixels = static_cast<size_t>(integer_state(store.skip_pixels));
    skip_rows = static_cast<size_t>(integer_state(store.skip_rows));
    if (three_dimensional && store.image_height != 0) {
      GLint image_height = integer_state(store.image_height);
      if (image_height > 0) image_rows = static_cast<uint64_t>(image_height);
      skip_images = static_cast<uint64_t>(integer_state(store.skip_images));
    }
  }
  size_t alignment = static_cast<size_t>(integer_state(store.alignment));
  if (alignment == 0) alignment = 1;
  // Each factor is below 2^32: the products are taken in 64 bits, checked.
  uint64_t stride = uint64_t{row_pixels} * pixel;
  stride = (stride + alignment - 1) / alignment * alignment;
  // Each term is below 2^34, and the images' rows below 2^66 only when checked.
  uint64_t images_before_last = three_dimensional ? skip_images + static_cast<uint64_t>(depth) - 1 : 0;
  uint64_t rows_before_last = 0;
  uint64_t last_row = (uint64_t{skip_pixels} + static_cast<uint64_t>(width)) * pixel;
  uint64_t total = 0;
  if (__builtin_mul_overflow(image_rows, images_before_last, &rows_before_last) ||
      __builtin_add_overflow(rows_before_last, uint64_t{skip_rows} + static_cast<uint64_t>(height) - 1,
                             &rows_before_last) ||
      __builtin_mul_overflow(stride, rows_before_last, &total) || __builtin_add_overflow(total, last_row, &total) ||
      total > kLargestClientMemory)
    return 0;
  *knowable = true;
  return static_cast<size_t>(total);
}

// The largest width or height any texture target of this GL takes; 0 when
// GL does not say.
GLint largest_texture_size() {
  GLint size = integer_state(GL_MAX_TEXTURE_SIZE);
  GLint cube_size = integer_state(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
  return size > cube_size ? size : cube_size;
}

void tex_image_direct(const Args& args) {
  auto [target, level, internal_format, width, height, border, format, type] = vx::gl_leading_args<glTexImage2D>(args);

  bool knowable = false;
  size_t needed = bytes_touched_by_gl(kUnpack, width, height, format, type, &knowable);

  // GL answers a width or height beyond its size limits with INVALID_VALUE
  // and reads no pixels. Some drivers fault on sizes far beyond (Mesa's
  // llvmpipe smashes its stack from 2^25 on) before they check: such a size
  // goes to GL as the first one over the limit, which GL refuses alike.
  GLint limit = largest_texture_size();
  bool oversized = limit > 0 && (width > limit || height > limit);
  if (oversized) {
    if (width > limit) width = limit + 1;
    if (height > limit) height = limit + 1;
  }

  v8::Local<v8::Value> pixels = args.Length() > 8 ? args[8] : v8::Local<v8::Value>();
  if (!pixels.IsEmpty() && pixels->IsArrayBufferView()) {
    // Pixels from the script: only when the view holds every byte GL reads.
    auto view = pixels.As<v8::ArrayBufferView>();
    if (!knowable || view->ByteLength() < needed) return;
    if (oversized) {
      glTexImage2D(target, level, internal_format, width, height, border, format, type, nullptr);
      return;
    }
    const unsigned char* start = vx::view_data(view);
    if (start == nullptr && needed > 0) return;
    glTexImage2D(target, level, internal_format, width, height, border, format, type, start);
    return;
  }

  // Zero-filled pixels, sized for what GL reads (at least 4 bytes a pixel).
  // When that size cannot be had GL gets no pixels and errs or leaves the
  // content undefined, but never reads past a buffer.
  void* zeros = nullptr;
  if (knowable && !oversized) {
    // Below 2^64: each size is below 2^31.
    uint64_t four_per_pixel =
        uint64_t{4} * static_cast<uint64_t>(width > 0 ? width : 0) * static_cast<uint64_t>(height > 0 ? height : 0);
    size_t size = needed;
    if (four_per_pixel <= kLargestClientMemory && four_per_pixel > size) size = static_cast<size_t>(four_per_pixel);
    zeros = calloc(size > 0 ? size : 1, 1);
  }
  glTexImage2D(target, level, internal_format, width, height, border, format, type, zeros);
  free(zeros);
}

// The host's [first, second] answer; missing elements read as 0.
void set_dimensions(const Args& args, jintArray answer) {
  jint pair[2] = {0, 0};
  if (answer != nullptr) {
    jsize length = jnienv->GetArrayLength(answer);
    jnienv->GetIntArrayRegion(answer, 0, length < 2 ? length : 2, pair);
  }
  vx::set_int_pair(args, pair[0], pair[1]);
}

void tex_image_from_asset(const Args& args) {
  const auto [target, level] = vx::script_args<GLint, GLint>(args);
  vx::Utf8Arg name(args, 5);
  if (!name) return;
  char* bytes = nullptr;
  int count = vx::readAsset(name.get(), &bytes);
  vx::LocalRef<jbyteArray> image(jnienv->NewByteArray(count));
  if (vx::host_failed("NewByteArray") || !image) {
    free(bytes);
    return;
  }
  jnienv->SetByteArrayRegion(image.get(), 0, count, reinterpret_cast<const jbyte*>(bytes));
  free(bytes);
  // The fourth value has no meaning the library knows of: it is always 0.
  vx::LocalRef<jintArray> answer =
      vx::call_host<vx::HostMethod::texImage2D>(target, level, image.get(), static_cast<jint>(0));
  set_dimensions(args, answer.get());
}

}  // namespace

void __texImage2D(const Args& args) {
  if (args.Length() >= 8) {
    tex_image_direct(args);
  } else {
    tex_image_from_asset(args);
  }
}

void __getImageDimensions(const Args& args) {
  vx::TextArg name(args, 0);
  if (!name) return;
  vx::LocalRef<jintArray> answer = vx::call_host_with_text<vx::HostMethod::getImageDimensions>(name);
  set_dimensions(args, answer.get());
}

// readPixels(x, y, width, height, format, type, pixels): GL writes into the
// view only when it holds every byte GL writes under the pack state;
// otherwise (no view, too short, a pair whose size is unknown, a pack
// buffer bound, a read buffer without an image) no GL call is made.
void __readPixels(const Args& args) {
  const auto [x, y, width, height, format, type] = vx::gl_leading_args<glReadPixels>(args);
  v8::Local<v8::Value> pixels = args[6];
  if (!pixels->IsArrayBufferView() || !vx::read_buffer_has_image()) return;
  bool knowable = false;
  size_t needed = bytes_touched_by_gl(kPack, width, height, format, type, &knowable);
  auto view = pixels.As<v8::ArrayBufferView>();
  if (!knowable || view->ByteLength() < needed) return;
  unsigned char* start = vx::view_data(view);
  if (start == nullptr) {
    if (needed > 0) return;
    // GL answers the sizes it refuses without writing; it still wants an address.
    static unsigned char nowhere[4];
    glReadPixels(x, y, width, height, format, type, nowhere);
    return;
  }
  glReadPixels(x, y, width, height, format, type, start);
}

// The 3D uploads (OpenGL ES 3.0). Their pixels come from a view that holds
// every byte GL reads under the unpack state, or, with a pixel unpack
// buffer bound, from that buffer at a byte offset given as a number (GL
// checks it against the buffer). A texImage3D without pixels (null or
// undefined, no buffer bound) gives GL none: the texture's contents are
// GL's. Anything else makes no GL call.
namespace {

bool unpack_buffer_bound() { return integer_state(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0; }

// The largest width, height or depth of any 3D or array texture; sizes
// beyond go to GL as the first one over it (see tex_image_direct).
GLint largest_volume_size() {
  GLint size = largest_texture_size();
  GLint volume = integer_state(GL_MAX_3D_TEXTURE_SIZE);
  GLint layers = integer_state(GL_MAX_ARRAY_TEXTURE_LAYERS);
  if (volume > size) size = volume;
  return layers > size ? layers : size;
}

void bound_volume(GLsizei* width, GLsizei* height, GLsizei* depth) {
  GLint limit = largest_volume_size();
  if (limit <= 0) return;
  for (GLsizei* size : {width, height, depth})
    if (*size > limit) *size = limit + 1;
}

// Where GL reads `needed` bytes from: a view's bytes, an offset into the
// bound unpack buffer, or null when no pixels are given. False: no call.
bool unpack_source(v8::Local<v8::Value> pixels, bool knowable, size_t needed, bool null_allowed, const void** source) {
  *source = nullptr;
  if (pixels->IsArrayBufferView()) {
    auto view = pixels.As<v8::ArrayBufferView>();
    if (unpack_buffer_bound() || !knowable || view->ByteLength() < needed) return false;
    const unsigned char* start = vx::view_data(view);
    if (start == nullptr) return needed == 0;
    *source = start;
    return true;
  }
  if (pixels->IsNumber()) {
    if (!unpack_buffer_bound()) return false;
    int64_t offset = vx::double_to_int64(pixels.As<v8::Number>()->Value());
    if (offset < 0) offset = -1;  // GL refuses it; a negative pointer would look huge
    *source = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    return true;
  }
  return null_allowed && (pixels->IsNullOrUndefined());
}

}  // namespace

// texImage3D(target, level, internalformat, width, height, depth, border, format, type, pixels)
void __texImage3D(const Args& args) {
  auto [target, level, internal_format, width, height, depth, border, format, type] =
      vx::gl_leading_args<glTexImage3D>(args);
  bool knowable = false;
  size_t needed = bytes_touched_by_gl(kUnpack, width, height, format, type, &knowable, depth);
  const void* source = nullptr;
  if (!unpack_source(args[9], knowable, needed, true, &source)) return;
  bound_volume(&width, &height, &depth);
  glTexImage3D(target, level, internal_format, width, height, depth, border, format, type, source);
}

// texSubImage3D(target, level, x, y, z, width, height, depth, format, type, pixels)
void __texSubImage3D(const Args& args) {
  auto [target, level, x, y, z, width, height, depth, format, type] = vx::gl_leading_args<glTexSubImage3D>(args);
  bool knowable = false;
  size_t needed = bytes_touched_by_gl(kUnpack, width, height, format, type, &knowable, depth);
  const void* source = nullptr;
  if (!unpack_source(args[10], knowable, needed, false, &source)) return;
  bound_volume(&width, &height, &depth);
  glTexSubImage3D(target, level, x, y, z, width, height, depth, format, type, source);
}

// Compressed uploads read imageSize bytes: from a view that holds them, or
// from the bound unpack buffer at an offset.
namespace {
bool compressed_source(v8::Local<v8::Value> data, GLsizei image_size, const void** source) {
  return unpack_source(data, true, image_size > 0 ? static_cast<size_t>(image_size) : 0, false, source);
}
}  // namespace

// compressedTexImage3D(target, level, internalformat, width, height, depth, border, imageSize, data)
void __compressedTexImage3D(const Args& args) {
  auto [target, level, internal_format, width, height, depth, border, image_size] =
      vx::gl_leading_args<glCompressedTexImage3D>(args);
  const void* source = nullptr;
  if (!compressed_source(args[8], image_size, &source)) return;
  bound_volume(&width, &height, &depth);
  glCompressedTexImage3D(target, level, internal_format, width, height, depth, border, image_size, source);
}

// compressedTexSubImage3D(target, level, x, y, z, width, height, depth, format, imageSize, data)
void __compressedTexSubImage3D(const Args& args) {
  auto [target, level, x, y, z, width, height, depth, format, image_size] =
      vx::gl_leading_args<glCompressedTexSubImage3D>(args);
  const void* source = nullptr;
  if (!compressed_source(args[10], image_size, &source)) return;
  bound_volume(&width, &height, &depth);
  glCompressedTexSubImage3D(target, level, x, y, z, width, height, depth, format, image_size, source);
}
