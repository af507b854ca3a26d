#include "harness/runtime.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace vxtest {

namespace {

std::mutex output_mutex;
std::string jvm_text;
std::vector<LogLine> captured;

jint capture_jvm_output(FILE*, const char* format, va_list args) {
  char buffer[4096];
  int n = vsnprintf(buffer, sizeof(buffer), format, args);
  std::lock_guard<std::mutex> lock(output_mutex);
  jvm_text += buffer;
  fputs(buffer, stderr);
  return n;
}

void capture_log(const struct __android_logger_data* data, const char* message) {
  std::lock_guard<std::mutex> lock(output_mutex);
  captured.push_back({data->priority, data->tag ? data->tag : "", message ? message : ""});
}

}  // namespace

// The harness bootstrap: every frame runs the asset "eval:code" as a global
// script and reports its value through the host's log method. It keeps its
// own references, so test code may replace the namespaces' members.
const char kEvalBootstrap[] = R"JS(
var __vx_load = _utils.loadStringAsset, __vx_log = console.log;
function _GLDrawFrame() {
  var out;
  try { out = 'ok:' + String((0, eval)(__vx_load('eval:code'))); }
  catch (e) { try { out = 'throw:' + String(e); } catch (f) { out = 'throw:(no string form)'; } }
  __vx_log(out);
}
)JS";

std::string utf16_to_utf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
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
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
    else { cp = c & 0x07; len = 4; }
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += len;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

Runtime& Runtime::get() {
  static Runtime* runtime = new Runtime();
  return *runtime;
}

void Runtime::make_current_context(int width, int height) {
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  ASSERT_NE(get_platform_display, nullptr);
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  ASSERT_TRUE(eglInitialize(display, nullptr, nullptr));
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                      EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                      EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  ASSERT_TRUE(eglChooseConfig(display, config_attributes, &config, 1, &count));
  ASSERT_EQ(count, 1);
  ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  ASSERT_NE(context, EGL_NO_CONTEXT);
  const EGLint surface_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attributes);
  ASSERT_NE(surface, EGL_NO_SURFACE);
  ASSERT_TRUE(eglMakeCurrent(display, surface, surface, context));
}

Runtime::Runtime() {
  __android_log_set_logger(capture_log);
  make_current_context(64, 64);

  std::string classpath = std::string("-Djava.class.path=") + VORNIX_TEST_CLASSPATH;
  std::string library = std::string("-Dvornix.library=") + VORNIX_LIBRARY_PATH;
  JavaVMOption options[4];
  options[0].optionString = const_cast<char*>("-Xcheck:jni");
  options[1].optionString = const_cast<char*>(classpath.c_str());
  options[2].optionString = const_cast<char*>(library.c_str());
  options[3].optionString = const_cast<char*>("vfprintf");
  options[3].extraInfo = reinterpret_cast<void*>(capture_jvm_output);
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_6;
  args.nOptions = 4;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
    fprintf(stderr, "harness: the JVM did not start\n");
    abort();
  }
  host_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass("net/halvo/vornix/test/RecordingHost")));
  check("RecordingHost");
  lib_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass("net/halvo/vornix/VornixLib")));
  check("VornixLib (loads libvornix)");
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "install", "()V"));
  check("install");
}

void Runtime::check(const char* what) {
  if (env_->ExceptionCheck()) {
    env_->ExceptionDescribe();
    fprintf(stderr, "harness: Java exception in %s\n", what);
    abort();
  }
}

namespace {
struct JavaText {
  JNIEnv* env;
  jstring ref;
  JavaText(JNIEnv* e, const std::u16string& s)
      : env(e), ref(e->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()))) {}
  JavaText(JNIEnv* e, const std::string& s) : JavaText(e, utf8_to_utf16(s)) {}
  ~JavaText() { env->DeleteLocalRef(ref); }
};

std::u16string from_java(JNIEnv* env, jstring s) {
  if (s == nullptr) return u"<null>";
  const jchar* chars = env->GetStringChars(s, nullptr);
  std::u16string out(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(s));
  env->ReleaseStringChars(s, chars);
  return out;
}
}  // namespace

void Runtime::put_asset(const std::string& name, const std::string& bytes) {
  JavaText java_name(env_, name);
  jbyteArray content = env_->NewByteArray(static_cast<jsize>(bytes.size()));
  env_->SetByteArrayRegion(content, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "putAsset", "(Ljava/lang/String;[B)V"),
                             java_name.ref, content);
  env_->DeleteLocalRef(content);
  check("putAsset");
}

void Runtime::remove_asset(const std::string& name) {
  JavaText java_name(env_, name);
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "removeAsset", "(Ljava/lang/String;)V"),
                             java_name.ref);
  check("removeAsset");
}

void Runtime::put_stored(const std::string& key, const std::string& value) {
  put_stored_utf16(utf8_to_utf16(key), utf8_to_utf16(value));
}

void Runtime::put_stored_utf16(const std::u16string& key, const std::u16string& value) {
  JavaText k(env_, key), v(env_, value);
  env_->CallStaticVoidMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "putStored", "(Ljava/lang/String;Ljava/lang/String;)V"), k.ref,
      v.ref);
  check("putStored");
}

std::u16string Runtime::stored_utf16(const std::u16string& key, bool* present) {
  JavaText k(env_, key);
  auto value = static_cast<jstring>(env_->CallStaticObjectMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "stored", "(Ljava/lang/String;)Ljava/lang/String;"), k.ref));
  check("stored");
  if (present) *present = value != nullptr;
  std::u16string out = value ? from_java(env_, value) : u"";
  if (value) env_->DeleteLocalRef(value);
  return out;
}

static jintArray int_array(JNIEnv* env, const std::vector<int>& values, bool null_answer) {
  if (null_answer) return nullptr;
  jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
  std::vector<jint> copy(values.begin(), values.end());
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
  return array;
}

void Runtime::put_dimensions(const std::string& name, const std::vector<int>& answer, bool null_answer) {
  JavaText java_name(env_, name);
  jintArray array = int_array(env_, answer, null_answer);
  env_->CallStaticVoidMethod(host_class_,
                             env_->GetStaticMethodID(host_class_, "putDimensions", "(Ljava/lang/String;[I)V"),
                             java_name.ref, array);
  if (array) env_->DeleteLocalRef(array);
  check("putDimensions");
}

void Runtime::set_tex_image_answer(const std::vector<int>& answer, bool null_answer) {
  jintArray array = int_array(env_, answer, null_answer);
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "setTexImageAnswer", "([I)V"), array);
  if (array) env_->DeleteLocalRef(array);
  check("setTexImageAnswer");
}

void Runtime::set_payment_type(const char* type) {
  jstring value = type ? env_->NewStringUTF(type) : nullptr;
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "setPaymentType", "(Ljava/lang/String;)V"),
                             value);
  if (value) env_->DeleteLocalRef(value);
  check("setPaymentType");
}

void Runtime::set_payment_approves(bool approves) {
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "setPaymentApproves", "(Z)V"),
                             static_cast<jboolean>(approves));
  check("setPaymentApproves");
}

void Runtime::set_receipt_result(int result) {
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "setReceiptResult", "(I)V"),
                             static_cast<jint>(result));
  check("setReceiptResult");
}

void Runtime::throw_from(const std::string& method) {
  JavaText name(env_, method);
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "throwFrom", "(Ljava/lang/String;)V"),
                             name.ref);
  check("throwFrom");
}

std::vector<std::vector<std::u16string>> Runtime::host_calls_utf16() {
  auto calls = static_cast<jobjectArray>(env_->CallStaticObjectMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "calls", "()[[Ljava/lang/String;")));
  check("calls");
  std::vector<std::vector<std::u16string>> out;
  jsize n = env_->GetArrayLength(calls);
  for (jsize i = 0; i < n; ++i) {
    auto call = static_cast<jobjectArray>(env_->GetObjectArrayElement(calls, i));
    std::vector<std::u16string> parts;
    jsize m = env_->GetArrayLength(call);
    for (jsize k = 0; k < m; ++k) {
      auto part = static_cast<jstring>(env_->GetObjectArrayElement(call, k));
      parts.push_back(from_java(env_, part));
      if (part) env_->DeleteLocalRef(part);
    }
    env_->DeleteLocalRef(call);
    out.push_back(parts);
  }
  env_->DeleteLocalRef(calls);
  if (records_hold_eval_) {
    if (!out.empty() && out.front().size() == 2 && out.front()[0] == u"readAsset" && out.front()[1] == u"eval:code")
      out.erase(out.begin());
    if (!out.empty() && out.back().size() == 2 && out.back()[0] == u"log" &&
        (out.back()[1].rfind(u"ok:", 0) == 0 || out.back()[1].rfind(u"throw:", 0) == 0))
      out.pop_back();
  }
  return out;
}

std::vector<HostCall> Runtime::host_calls() {
  std::vector<HostCall> out;
  for (auto& call : host_calls_utf16()) {
    HostCall c;
    for (auto& part : call) c.push_back(utf16_to_utf8(part));
    out.push_back(c);
  }
  return out;
}

void Runtime::clear_host_calls() {
  records_hold_eval_ = false;
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "clearCalls", "()V"));
  check("clearCalls");
}

std::vector<LogLine> Runtime::log() {
  std::lock_guard<std::mutex> lock(output_mutex);
  return captured;
}

std::vector<std::string> Runtime::log_messages() {
  std::vector<std::string> out;
  for (auto& line : log())
    if (line.tag == "Quillet") out.push_back(line.message);
  return out;
}

void Runtime::clear_log() {
  std::lock_guard<std::mutex> lock(output_mutex);
  captured.clear();
}

std::string Runtime::jvm_output() {
  std::lock_guard<std::mutex> lock(output_mutex);
  return jvm_text;
}

void Runtime::set_file(const std::string& statement) {
  JavaText text(env_, statement);
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onSetFile", "(Ljava/lang/String;)V"),
                             text.ref);
  check("onSetFile");
}

void Runtime::surface_changed(int width, int height) {
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onSurfaceChanged", "(II)V"), width,
                             height);
  check("onSurfaceChanged");
}

void Runtime::draw_frame() {
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onDrawFrame", "()V"));
  check("onDrawFrame");
}

void Runtime::touch(int pointer, double x, double y, bool down, bool up) {
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onTouchEvent", "(IDDZZ)V"), pointer, x,
                             y, static_cast<jboolean>(down), static_cast<jboolean>(up));
  check("onTouchEvent");
}

void Runtime::multitouch(int pointer, double x, double y) {
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onMultitouchCoordinates", "(IDD)V"),
                             pointer, x, y);
  check("onMultitouchCoordinates");
}

void Runtime::controller(int index, bool connected, const std::vector<bool>* buttons, const std::vector<float>* axes) {
  jbooleanArray java_buttons = nullptr;
  jfloatArray java_axes = nullptr;
  if (buttons) {
    java_buttons = env_->NewBooleanArray(static_cast<jsize>(buttons->size()));
    std::vector<jboolean> copy(buttons->begin(), buttons->end());
    env_->SetBooleanArrayRegion(java_buttons, 0, static_cast<jsize>(copy.size()), copy.data());
  }
  if (axes) {
    java_axes = env_->NewFloatArray(static_cast<jsize>(axes->size()));
    env_->SetFloatArrayRegion(java_axes, 0, static_cast<jsize>(axes->size()), axes->data());
  }
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onControllerEvent", "(IZ[Z[F)V"), index,
                             static_cast<jboolean>(connected), java_buttons, java_axes);
  if (java_buttons) env_->DeleteLocalRef(java_buttons);
  if (java_axes) env_->DeleteLocalRef(java_axes);
  check("onControllerEvent");
}

void Runtime::boot_for_eval(int width, int height, const std::string& extra) {
  put_asset("vornix.js", extra + kEvalBootstrap);
  surface_changed(width, height);
  clear_log();
  clear_host_calls();
}

std::string Runtime::eval(const std::string& code) {
  put_asset("eval:code", code);
  clear_log();
  clear_host_calls();
  draw_frame();
  std::vector<HostCall> calls = host_calls();
  records_hold_eval_ = true;
  // The harness's own calls: readAsset first, log last.
  std::string result = "(no result: the frame did not report)";
  if (!calls.empty() && calls.back().size() == 2 && calls.back()[0] == "log") {
    result = calls.back()[1];
    result = result.rfind("ok:", 0) == 0 ? result.substr(3) : result;
  }
  std::vector<LogLine> lines = log();
  std::lock_guard<std::mutex> lock(output_mutex);
  captured.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& m = lines[i].message;
    bool own = (i < 2 && (m == "readAsset eval:code" || m == "Loaded string asset 'eval:code'")) ||
               (i + 1 == lines.size() && m.rfind("JS.console: ", 0) == 0);
    if (!own) captured.push_back(lines[i]);
  }
  return result;
}

void VornixTest::TearDown() {
  std::string output = rt.jvm_output();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the JVM warned:\n" << output;
  EXPECT_FALSE(rt.env()->ExceptionCheck()) << "a Java exception is pending";
}

}  // namespace vxtest
