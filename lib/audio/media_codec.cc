// AAC in MP4/M4A on Android, through the platform's own decoders: the media
// NDK's AMediaExtractor reads the container and AMediaCodec decodes, both
// from libmediandk.so, loaded at first use (the library links nothing new
// and loads on every API level). The extractor reads the bytes from memory
// through an AMediaDataSource where the platform has one (Android 9, API
// 28); below that from a memory file (memfd), or, on kernels without one,
// from an unlinked file in the app's cache folder (java.io.tmpdir).
//
// The decoder's priming and padding are cut as the container says (its
// encoder delay and padding, then its duration), so that the sound has the
// length Chromium gives it on the desktop.
#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "audio/decoders.h"
#include "audio/trim.h"
#include "host/entry_call.h"

namespace vx::audio {

namespace {

// The media NDK's C interface, declared as its headers have it.
struct AMediaExtractor;
struct AMediaCodec;
struct AMediaFormat;
struct AMediaDataSource;
// The library fills this in through a pointer, so the order and widths of the fields have to match
// the NDK's own struct exactly.
struct AMediaCodecBufferInfo {
  int32_t offset;
  int32_t size;
  int64_t presentation_time_us;
  uint32_t flags;
};
constexpr uint32_t kEndOfStream = 4;          // AMEDIACODEC_BUFFER_FLAG_END_OF_STREAM
// Dequeue calls return either a buffer index, zero or above, or a negative status such as this
// one, so the sign is tested before the value is used as an index.
constexpr ssize_t kOutputFormatChanged = -2;  // AMEDIACODEC_INFO_OUTPUT_FORMAT_CHANGED
constexpr int32_t kPcm16 = 2, kPcmFloat = 4;  // AudioFormat.ENCODING_PCM_16BIT, _FLOAT
using ReadAt = ssize_t (*)(void*, int64_t, void*, size_t);
using GetSize = ssize_t (*)(void*);
using Close = void (*)(void*);

// One entry per function; the table drives the declarations and the
// look-ups. The last column: whether the library needs it (the data source
// functions came with API 28).
#define VX_MEDIA_FUNCTIONS(X)                                                                                \
  X(AMediaExtractor_new, AMediaExtractor* (*)(), true)                                                       \
  X(AMediaExtractor_delete, int32_t (*)(AMediaExtractor*), true)                                             \
  X(AMediaExtractor_setDataSourceFd, int32_t (*)(AMediaExtractor*, int, int64_t, int64_t), true)             \
  X(AMediaExtractor_getTrackCount, size_t (*)(AMediaExtractor*), true)                                       \
  X(AMediaExtractor_getTrackFormat, AMediaFormat* (*)(AMediaExtractor*, size_t), true)                       \
  X(AMediaExtractor_selectTrack, int32_t (*)(AMediaExtractor*, size_t), true)                                \
  X(AMediaExtractor_readSampleData, ssize_t (*)(AMediaExtractor*, uint8_t*, size_t), true)                   \
  X(AMediaExtractor_getSampleTime, int64_t (*)(AMediaExtractor*), true)                                      \
  X(AMediaExtractor_advance, bool (*)(AMediaExtractor*), true)                                               \
  X(AMediaFormat_delete, int32_t (*)(AMediaFormat*), true)                                                   \
  X(AMediaFormat_getString, bool (*)(AMediaFormat*, const char*, const char**), true)                        \
  X(AMediaFormat_getInt32, bool (*)(AMediaFormat*, const char*, int32_t*), true)                             \
  X(AMediaFormat_getInt64, bool (*)(AMediaFormat*, const char*, int64_t*), true)                             \
  X(AMediaFormat_setInt32, void (*)(AMediaFormat*, const char*, int32_t), true)                              \
  X(AMediaCodec_createDecoderByType, AMediaCodec* (*)(const char*), true)                                    \
  X(AMediaCodec_configure, int32_t (*)(AMediaCodec*, const AMediaFormat*, void*, void*, uint32_t), true)     \
  X(AMediaCodec_start, int32_t (*)(AMediaCodec*), true)                                                      \
  X(AMediaCodec_stop, int32_t (*)(AMediaCodec*), true)                                                       \
  X(AMediaCodec_delete, int32_t (*)(AMediaCodec*), true)                                                     \
  X(AMediaCodec_dequeueInputBuffer, ssize_t (*)(AMediaCodec*, int64_t), true)                                \
  X(AMediaCodec_getInputBuffer, uint8_t* (*)(AMediaCodec*, size_t, size_t*), true)                           \
  X(AMediaCodec_queueInputBuffer, int32_t (*)(AMediaCodec*, size_t, long, size_t, uint64_t, uint32_t), true) \
  X(AMediaCodec_dequeueOutputBuffer, ssize_t (*)(AMediaCodec*, AMediaCodecBufferInfo*, int64_t), true)       \
  X(AMediaCodec_getOutputBuffer, uint8_t* (*)(AMediaCodec*, size_t, size_t*), true)                          \
  X(AMediaCodec_getOutputFormat, AMediaFormat* (*)(AMediaCodec*), true)                                      \
  X(AMediaCodec_releaseOutputBuffer, int32_t (*)(AMediaCodec*, size_t, bool), true)                          \
  X(AMediaExtractor_setDataSourceCustom, int32_t (*)(AMediaExtractor*, AMediaDataSource*), false)            \
  X(AMediaDataSource_new, AMediaDataSource* (*)(), false)                                                    \
  X(AMediaDataSource_delete, void (*)(AMediaDataSource*), false)                                             \
  X(AMediaDataSource_setUserdata, void (*)(AMediaDataSource*, void*), false)                                 \
  X(AMediaDataSource_setReadAt, void (*)(AMediaDataSource*, ReadAt), false)                                  \
  X(AMediaDataSource_setGetSize, void (*)(AMediaDataSource*, GetSize), false)                                \
  X(AMediaDataSource_setClose, void (*)(AMediaDataSource*, Close), false)

// Lets the table hand over a function pointer type as plain text: "R (*)(A) name" is not a valid
// declaration, while "Function<R (*)(A)> name" is.
template <typename T>
using Function = T;

// The looked-up functions, one pointer per table row under the function's own name. A pointer may
// be used only once ok is set, and the data source ones only once custom_source is set too.
struct Media {
#define VX_DECLARE(name, type, needed) Function<type> name = nullptr;
  VX_MEDIA_FUNCTIONS(VX_DECLARE)
#undef VX_DECLARE
  bool ok = false;
  // True only when every optional function was found, so a partly present data source interface
  // counts as absent.
  bool custom_source = false;
};

// Loads the library on the first call, from whichever thread that is; call_once makes other
// threads wait until the table is filled. A failed load is not tried again and leaves ok false.
const Media& media() {
  static Media m;
  static std::once_flag once;
  std::call_once(once, [] {
    // The handle is never closed, because the pointers in the table stay valid only while the
    // library is loaded.
    void* library = dlopen("libmediandk.so", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    bool needed_found = true, optional_found = true;
// Each row clears one of the two flags when its symbol is missing. The &= does not stop at the
// first failure, so the remaining rows are still looked up.
#define VX_LOOK_UP(name, type, needed)                    \
  m.name = reinterpret_cast<type>(dlsym(library, #name)); \
  (needed ? needed_found : optional_found) &= m.name != nullptr;
    VX_MEDIA_FUNCTIONS(VX_LOOK_UP)
#undef VX_LOOK_UP
    m.ok = needed_found;
    m.custom_source = optional_found;
  });
  return m;
}

// The app's cache folder, which the decoder thread cannot ask Java for.
std::mutex& folder_mutex() {
  static std::mutex m;
  return m;
}
// Read and written only with folder_mutex held. The string is allocated once and never destroyed,
// so a decoder thread still running at process exit does not touch a dead object.
std::string& temporary_folder() {
  static auto* folder = new std::string();
  return *folder;
}

// A borrowed view of the caller's bytes, given to the data source callbacks as their user pointer.
// It owns nothing and must outlive the extractor that reads through it.
struct Memory {
  const unsigned char* bytes;
  size_t size;
};

// Copies what is left from the offset, up to the size asked for. With 1000 bytes in memory, a read
// of 64 at offset 990 gives 10, and one at offset 1000 gives -1, which is how the end is reported.
ssize_t read_at(void* user, int64_t offset, void* buffer, size_t size) {
  const auto* m = static_cast<const Memory*>(user);
  if (size == 0) return 0;
  if (offset < 0 || static_cast<uint64_t>(offset) >= m->size) return -1;
  // The check above has put offset below m->size, so this subtraction cannot wrap around.
  const size_t n = std::min(size, m->size - static_cast<size_t>(offset));
  memcpy(buffer, m->bytes + offset, n);
  return static_cast<ssize_t>(n);
}
ssize_t size_of(void* user) { return static_cast<ssize_t>(static_cast<const Memory*>(user)->size); }
// Nothing to release here: the bytes belong to the caller of decode_platform.
void close_source(void*) {}

// A file holding the bytes, already unlinked where it has a name; -1 when
// none could be made.
int file_of(const unsigned char* bytes, size_t size) {
  int fd = -1;
#ifdef __NR_memfd_create
  // Called by number, so that no libc wrapper is needed. A kernel that lacks the call returns an
  // error, and the cache folder is tried next.
  fd = static_cast<int>(syscall(__NR_memfd_create, "vornix-decode", 1u /* MFD_CLOEXEC */));
#endif
  if (fd < 0) {
    std::string folder;
    {
      // The folder is copied under the lock so that the mutex is not held during the file work
      // below.
      std::lock_guard<std::mutex> lock(folder_mutex());
      folder = temporary_folder();
    }
    if (folder.empty()) return -1;
    std::string name = folder + "/vornix-decode-XXXXXX";
    // mkstemp writes the chosen letters over the X's in place, so name must be writable and
    // afterwards holds the real path that unlink needs.
    fd = mkstemp(name.data());
    if (fd < 0) return -1;
    // The open descriptor keeps the data alive without a name, so the space is given back once the
    // last descriptor closes, even if the process dies midway.
    unlink(name.c_str());
  }
  size_t done = 0;
  // write may take fewer bytes than offered, so the loop carries on from where the last one
  // stopped.
  while (done < size) {
    ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return fd;
}

// Integers to floats as Chromium scales them.
float from_s16(int16_t v) { return static_cast<float>(v) * (v < 0 ? 1.0f / 32768.0f : 1.0f / 32767.0f); }

}  // namespace

bool platform_codecs_available() { return media().ok; }

// Has to run on a thread where jnienv is set, before a decode that may need the cache folder. Once
// a folder is stored, later calls return at once; while it is empty, each call asks again.
void prepare_platform_decoding() {
  std::lock_guard<std::mutex> lock(folder_mutex());
  if (!temporary_folder().empty() || jnienv == nullptr) return;
  JNIEnv* env = jnienv;
  jclass system = env->FindClass("java/lang/System");
  if (system != nullptr) {
    jmethodID get = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = env->NewStringUTF("java.io.tmpdir");
    if (get != nullptr && key != nullptr) {
      auto value = static_cast<jstring>(env->CallStaticObjectMethod(system, get, key));
      // After a Java exception the returned value must not be used, so the exception is checked
      // first.
      if (!env->ExceptionCheck() && value != nullptr) {
        if (const char* chars = env->GetStringUTFChars(value, nullptr)) {
          temporary_folder() = chars;
          env->ReleaseStringUTFChars(value, chars);
        }
      }
      // Local references otherwise last until the native frame returns to Java, which may be a
      // long time for a caller that keeps running script.
      if (value != nullptr) env->DeleteLocalRef(value);
    }
    if (key != nullptr) env->DeleteLocalRef(key);
    env->DeleteLocalRef(system);
  }
  // A failed look-up or call leaves its exception pending, and most JNI calls are not allowed in
  // that state, so it is cleared before returning to the caller.
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// Opens the bytes, picks a track, runs the codec until its end-of-stream buffer comes out, then
// trims the result. Samples are appended, so interleaved should come in empty. On false, the three
// outputs may hold partial values and are not to be used.
bool decode_platform(const unsigned char* bytes, size_t size, std::vector<float>& interleaved, int& channels,
                     double& rate) {
  const Media& api = media();
  if (!api.ok || size == 0) return false;
  AMediaExtractor* extractor = api.AMediaExtractor_new();
  if (extractor == nullptr) return false;
  Memory memory{bytes, size};
  AMediaDataSource* source = nullptr;
  int fd = -1;
  bool opened = false;
  // The file is used when the data source interface is absent or no source could be created. If a
  // created source is refused by the extractor, opened stays false and the file is not tried.
  if (api.custom_source && (source = api.AMediaDataSource_new()) != nullptr) {
    // The extractor keeps reading through this pointer while decoding, so memory stays a local of
    // this function and the extractor is deleted before it goes out of scope.
    api.AMediaDataSource_setUserdata(source, &memory);
    api.AMediaDataSource_setReadAt(source, read_at);
    api.AMediaDataSource_setGetSize(source, size_of);
    api.AMediaDataSource_setClose(source, close_source);
    opened = api.AMediaExtractor_setDataSourceCustom(extractor, source) == 0;
  } else if ((fd = file_of(bytes, size)) >= 0) {
    opened = api.AMediaExtractor_setDataSourceFd(extractor, fd, 0, static_cast<int64_t>(size)) == 0;
  }
  // The first audio track.
  AMediaFormat* format = nullptr;
  // Points into a string owned by the format, so the format must stay alive until the decoder has
  // been created from it.
  const char* mime = nullptr;
  size_t track = 0;
  // A source that did not open counts as zero tracks, so the code falls through to the shared
  // clean-up. On a match the loop breaks with track and format both describing the chosen track.
  for (size_t count = opened ? api.AMediaExtractor_getTrackCount(extractor) : 0; track < count; track++) {
    format = api.AMediaExtractor_getTrackFormat(extractor, track);
    if (format != nullptr && api.AMediaFormat_getString(format, "mime", &mime) && mime != nullptr &&
        strncmp(mime, "audio/", 6) == 0)
      break;
    if (format != nullptr) api.AMediaFormat_delete(format);
    // Reset so that a non-null format after the loop means an audio track was found.
    format = nullptr;
  }
  int32_t track_channels = 0, track_rate = 0, delay = 0, padding = 0;
  int64_t duration_us = -1;
  AMediaCodec* codec = nullptr;
  if (format != nullptr && api.AMediaFormat_getInt32(format, "channel-count", &track_channels) &&
      api.AMediaFormat_getInt32(format, "sample-rate", &track_rate) && track_channels > 0 && track_rate > 0) {
    // These three keys are optional: their results are ignored, and a missing one leaves the
    // starting value of -1 or 0 in place.
    api.AMediaFormat_getInt64(format, "durationUs", &duration_us);
    api.AMediaFormat_getInt32(format, "encoder-delay", &delay);
    api.AMediaFormat_getInt32(format, "encoder-padding", &padding);
    // Float samples where the decoder can give them (API 24).
    api.AMediaFormat_setInt32(format, "pcm-encoding", kPcmFloat);
    codec = api.AMediaCodec_createDecoderByType(mime);
  }
  bool ok = false;
  // The order matters: the track is selected before samples are read, and the codec is configured
  // before it is started. Any failure leaves ok false and skips the decoding.
  if (codec != nullptr && api.AMediaExtractor_selectTrack(extractor, track) == 0 &&
      api.AMediaCodec_configure(codec, format, nullptr, nullptr, 0) == 0 && api.AMediaCodec_start(codec) == 0) {
    // Provisional values from the container; the decoder's own output format replaces them below
    // if it differs.
    channels = track_channels;
    rate = track_rate;
    // The float request is only a wish, so samples are read as 16-bit until the decoder reports
    // another encoding.
    int32_t encoding = kPcm16;
    bool input_done = false, output_done = false;
    ok = true;
    // A decoder that makes no progress for two seconds has failed.
    auto last_progress = std::chrono::steady_clock::now();
    // Each turn feeds at most one input buffer and drains at most one output buffer. The codec has
    // a limited number of both, so feeding everything first would stall it.
    while (ok && !output_done) {
      if (!input_done) {
        // The timeout is in microseconds: up to 2 ms here and 2 ms for the output, which keeps the
        // loop from spinning while the codec works.
        const ssize_t in = api.AMediaCodec_dequeueInputBuffer(codec, 2000);
        if (in >= 0) {
          size_t capacity = 0;
          uint8_t* buffer = api.AMediaCodec_getInputBuffer(codec, static_cast<size_t>(in), &capacity);
          const ssize_t n = buffer ? api.AMediaExtractor_readSampleData(extractor, buffer, capacity) : -1;
          if (n < 0) {
            // A negative read means no samples are left. The empty buffer with the flag tells the
            // codec to flush what it still holds; the loop then goes on only to drain output.
            api.AMediaCodec_queueInputBuffer(codec, static_cast<size_t>(in), 0, 0, 0, kEndOfStream);
            input_done = true;
          } else {
            // The time belongs to the sample the extractor now stands on, so it is read before
            // advance moves on.
            const int64_t time = api.AMediaExtractor_getSampleTime(extractor);
            api.AMediaCodec_queueInputBuffer(codec, static_cast<size_t>(in), 0, static_cast<size_t>(n),
                                             static_cast<uint64_t>(time < 0 ? 0 : time), 0);
            api.AMediaExtractor_advance(extractor);
          }
          last_progress = std::chrono::steady_clock::now();
        }
      }
      AMediaCodecBufferInfo info{};
      const ssize_t out = api.AMediaCodec_dequeueOutputBuffer(codec, &info, 2000);
      if (out >= 0) {
        size_t capacity = 0;
        const uint8_t* buffer = api.AMediaCodec_getOutputBuffer(codec, static_cast<size_t>(out), &capacity);
        // The signs are checked before the casts, since a negative value would turn into a huge
        // size_t. A buffer that fails the test adds no samples but is still released below.
        if (buffer != nullptr && info.offset >= 0 && info.size >= 0 &&
            static_cast<size_t>(info.offset) + static_cast<size_t>(info.size) <= capacity) {
          const uint8_t* p = buffer + info.offset;
          if (encoding == kPcmFloat) {
            const size_t n = static_cast<size_t>(info.size) / sizeof(float);
            const size_t base = interleaved.size();
            interleaved.resize(base + n);
            // Copied bytewise because p need not be aligned for float. A buffer of 8192 bytes adds
            // 2048 floats, which is 1024 stereo frames.
            memcpy(interleaved.data() + base, p, n * sizeof(float));
          } else {
            for (size_t i = 0; i + 1 < static_cast<size_t>(info.size); i += 2) {
              int16_t v;
              memcpy(&v, p + i, 2);
              // Both ends of the range land exactly on full scale: -32768 becomes -1.0 and 32767
              // becomes 1.0.
              interleaved.push_back(from_s16(v));
            }
          }
        }
        // The buffer goes back to the codec here, so its samples must have been copied out before
        // this call.
        api.AMediaCodec_releaseOutputBuffer(codec, static_cast<size_t>(out), false);
        // Tested after the copy, because the buffer that carries the flag may also carry the last
        // samples.
        if (info.flags & kEndOfStream) output_done = true;
        last_progress = std::chrono::steady_clock::now();
      } else if (out == kOutputFormatChanged) {
        if (AMediaFormat* now = api.AMediaCodec_getOutputFormat(codec)) {
          // Keys missing from the new format keep the current channel count and rate, but the
          // encoding falls back to 16-bit.
          int32_t c = channels, r = static_cast<int32_t>(rate), e = kPcm16;
          api.AMediaFormat_getInt32(now, "channel-count", &c);
          api.AMediaFormat_getInt32(now, "sample-rate", &r);
          if (!api.AMediaFormat_getInt32(now, "pcm-encoding", &e)) e = kPcm16;
          api.AMediaFormat_delete(now);
          // The layout may change only before the first samples.
          if ((c != channels || r != rate) && !interleaved.empty()) ok = false;
          if (c < 1 || r < 1 || (e != kPcm16 && e != kPcmFloat)) ok = false;
          channels = c;
          rate = r;
          // The encoding may change at any point, since each buffer is converted to float as it
          // arrives.
          encoding = e;
        }
      } else if (std::chrono::steady_clock::now() - last_progress > std::chrono::seconds(2)) {
        // Reached for the other negative results, such as no output being ready yet. Accepted
        // input also renews last_progress, so only a stall on both sides ends the decode.
        ok = false;
      }
    }
    api.AMediaCodec_stop(codec);
  }
  if (codec != nullptr) api.AMediaCodec_delete(codec);
  if (format != nullptr) api.AMediaFormat_delete(format);
  // The extractor goes before the source and the descriptor, because it reads through them.
  api.AMediaExtractor_delete(extractor);
  if (source != nullptr) api.AMediaDataSource_delete(source);
  if (fd >= 0) close(fd);
  // Also guards the division by width below.
  if (!ok || channels < 1) return false;
  // The encoder's priming and padding, then the container's duration.
  const size_t width = static_cast<size_t>(channels);
  const KeptFrames kept = kept_frames(interleaved.size() / width, delay, padding, duration_us, rate);
  // kept.end counts from the original start, so the tail is cut before the front. With first 1024,
  // end 5000 and two channels, 10000 samples remain, then 2048 are erased, leaving 3976 frames.
  interleaved.resize(kept.end * width);
  interleaved.erase(interleaved.begin(), interleaved.begin() + static_cast<ptrdiff_t>(kept.first * width));
  // A file whose samples are all trimmed away counts as a failed decode.
  return !interleaved.empty();
}

}  // namespace vx::audio
