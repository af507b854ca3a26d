/*
 * Starts a JVM inside the process and calls Java static methods on it from C++. The constructor
 * does all the lookups once, and later calls reuse the stored class references and method IDs.
 * Each call converts its arguments to JNI types, invokes the method and then checks for a pending
 * exception, which ends the process. The calls go through the JNIEnv of the constructing thread,
 * so they belong on that thread. Strings cross as UTF-16, and two converters translate to and from
 * UTF-8.
 */
#include "support/jvm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vxsupport {

namespace {

// The JVM prints from its own threads too.
std::mutex output_mutex;
// Shared by the whole process rather than held per Jvm, because the hook that fills it receives no
// context pointer.
std::string output_text;

// Matches the signature of the JVM's "vfprintf" option. The stream argument is ignored, so text
// meant for any stream ends up on stderr as well as in output_text.
jint keep_jvm_output(FILE*, const char* format, va_list args) {
  char buffer[4096];
  int n = vsnprintf(buffer, sizeof(buffer), format, args);
  std::lock_guard<std::mutex> lock(output_mutex);
  output_text += buffer;
  fputs(buffer, stderr);
  return n;
}

}  // namespace

// Order matters here: the JVM must exist before any lookup, and the host's install() runs before
// any entry point can be called.
Jvm::Jvm(const JvmSettings& settings) : who_(settings.who) {
  // The options hold bare pointers into class_path and library, so both strings must stay alive
  // and unchanged until JNI_CreateJavaVM returns.
  std::string class_path = "-Djava.class.path=" + settings.class_path;
  std::string library = std::string("-Dvornix.library=") + VORNIX_LIBRARY_PATH;
  std::vector<JavaVMOption> options;
  options.push_back({const_cast<char*>(class_path.c_str()), nullptr});
  options.push_back({const_cast<char*>(library.c_str()), nullptr});
  if (settings.checked_jni) options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
  if (settings.keep_output)
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(keep_jvm_output)});
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_6;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // With JNI_FALSE an option the JVM does not know makes creation fail, so a mistyped option ends
  // in the abort below instead of being dropped silently.
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
    fprintf(stderr, "%s: the JVM did not start\n", who_);
    abort();
  }
  // FindClass returns a local reference; the global one keeps the class usable, and its method IDs
  // valid, for later calls.
  host_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass(settings.host_class)));
  check(settings.host_class);
  lib_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass("net/halvo/vornix/VornixLib")));
  check("VornixLib (loads libvornix)");
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "install", "()V"));
  check("install");
  set_file_ = env_->GetStaticMethodID(lib_class_, "onSetFile", "(Ljava/lang/String;)V");
  surface_changed_ = env_->GetStaticMethodID(lib_class_, "onSurfaceChanged", "(II)V");
  draw_frame_ = env_->GetStaticMethodID(lib_class_, "onDrawFrame", "()V");
  touch_ = env_->GetStaticMethodID(lib_class_, "onTouchEvent", "(IDDZZ)V");
  multitouch_ = env_->GetStaticMethodID(lib_class_, "onMultitouchCoordinates", "(IDD)V");
  // The signature reads int, boolean, boolean[], float[], returning void. It must agree with the
  // arguments controller() passes, since the compiler cannot check them.
  controller_ = env_->GetStaticMethodID(lib_class_, "onControllerEvent", "(IZ[Z[F)V");
  check("VornixLib's entry points");
  put_asset_ = env_->GetStaticMethodID(host_class_, "putAsset", "(Ljava/lang/String;[B)V");
  put_stored_ = env_->GetStaticMethodID(host_class_, "putStored", "(Ljava/lang/String;Ljava/lang/String;)V");
  check("the host's putAsset and putStored");
}

// A Java exception does not unwind C++ code; it stays pending, and most JNI functions must not be
// called until it is cleared. Hence a check follows each Java call here.
void Jvm::check(const char* what) {
  if (env_->ExceptionCheck()) {
    env_->ExceptionDescribe();
    fprintf(stderr, "%s: Java exception in %s\n", who_, what);
    abort();
  }
}

// Returns a copy made under the lock, as JVM threads may still be appending.
std::string Jvm::output() const {
  std::lock_guard<std::mutex> lock(output_mutex);
  return output_text;
}

void Jvm::set_file(const std::u16string& statement) {
  JavaText text(env_, statement);
  env_->CallStaticVoidMethod(lib_class_, set_file_, text.ref);
  check("onSetFile");
}

void Jvm::surface_changed(int width, int height) {
  env_->CallStaticVoidMethod(lib_class_, surface_changed_, static_cast<jint>(width), static_cast<jint>(height));
  check("onSurfaceChanged");
}

void Jvm::draw_frame() {
  env_->CallStaticVoidMethod(lib_class_, draw_frame_);
  check("onDrawFrame");
}

void Jvm::touch(int pointer, double x, double y, bool down, bool up) {
  // The call is variadic, so the casts give each argument exactly the type that the "(IDDZZ)V"
  // signature promises.
  env_->CallStaticVoidMethod(lib_class_, touch_, static_cast<jint>(pointer), static_cast<jdouble>(x),
                             static_cast<jdouble>(y), static_cast<jboolean>(down), static_cast<jboolean>(up));
  check("onTouchEvent");
}

void Jvm::multitouch(int pointer, double x, double y) {
  env_->CallStaticVoidMethod(lib_class_, multitouch_, static_cast<jint>(pointer), static_cast<jdouble>(x),
                             static_cast<jdouble>(y));
  check("onMultitouchCoordinates");
}

// A null buttons or axes pointer reaches Java as a null array, which differs from passing an empty
// vector.
void Jvm::controller(int index, bool connected, const std::vector<bool>* buttons, const std::vector<float>* axes) {
  jbooleanArray java_buttons = nullptr;
  jfloatArray java_axes = nullptr;
  if (buttons) {
    java_buttons = env_->NewBooleanArray(static_cast<jsize>(buttons->size()));
    // std::vector<bool> packs its elements and offers no data(), so they are widened to one
    // jboolean each first.
    std::vector<jboolean> copy(buttons->begin(), buttons->end());
    env_->SetBooleanArrayRegion(java_buttons, 0, static_cast<jsize>(copy.size()), copy.data());
  }
  if (axes) {
    java_axes = env_->NewFloatArray(static_cast<jsize>(axes->size()));
    env_->SetFloatArrayRegion(java_axes, 0, static_cast<jsize>(axes->size()), axes->data());
  }
  env_->CallStaticVoidMethod(lib_class_, controller_, static_cast<jint>(index), static_cast<jboolean>(connected),
                             java_buttons, java_axes);
  // Native code attached this way has no enclosing Java call whose return would free local
  // references, so they are released by hand. DeleteLocalRef is allowed even with an exception
  // pending.
  if (java_buttons) env_->DeleteLocalRef(java_buttons);
  if (java_axes) env_->DeleteLocalRef(java_axes);
  check("onControllerEvent");
}

// The string serves as a plain byte container: its content is copied without decoding, and zero
// bytes survive.
void Jvm::put_asset(const std::u16string& name, const std::string& bytes) {
  JavaText java_name(env_, name);
  jbyteArray content = env_->NewByteArray(static_cast<jsize>(bytes.size()));
  env_->SetByteArrayRegion(content, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  env_->CallStaticVoidMethod(host_class_, put_asset_, java_name.ref, content);
  env_->DeleteLocalRef(content);
  check("putAsset");
}

void Jvm::put_stored(const std::u16string& key, const std::u16string& value) {
  JavaText k(env_, key), v(env_, value);
  env_->CallStaticVoidMethod(host_class_, put_stored_, k.ref, v.ref);
  check("putStored");
}

JavaText::JavaText(JNIEnv* e, const std::u16string& s)
    : env(e), ref(e->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()))) {}

// Converts first instead of using NewStringUTF, which expects modified UTF-8 and encodes
// characters above U+FFFF differently.
JavaText::JavaText(JNIEnv* e, const std::string& utf8) : JavaText(e, utf8_to_utf16(utf8)) {}

std::u16string from_java(JNIEnv* env, jstring s) {
  if (s == nullptr) return u"<null>";
  const jchar* chars = env->GetStringChars(s, nullptr);
  // The characters need not be zero-terminated, so the length is passed explicitly, and the copy
  // is made before they are released.
  std::u16string out(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(s));
  env->ReleaseStringChars(s, chars);
  return out;
}

std::string utf16_to_utf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra ++i skips the second unit.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // Six characters and the terminator fit, as c is below 0xE000 here.
      char escaped[8];
      snprintf(escaped, sizeof(escaped), "\\u%04X", c);
      out += escaped;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string utf8_to_utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    int len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c >> 5) == 6) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c >> 4) == 14) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC. The bound on
    // i + k stops reading at the end of the string.
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    if (cp >= 0x10000) {
      // The reverse split: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and lower
      // ten bits DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace vxsupport
