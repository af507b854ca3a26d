#include "stack.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <android/log.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

namespace vxbench {

namespace {

bool recording = false;
std::vector<LogStamp> recorded;

// Error lines always reach stderr: a benchmark that ran into a script error
// measured something else.
void capture_log(const struct __android_logger_data*, const char* message) {
  if (message == nullptr) return;
  if (recording) recorded.push_back({now_ns(), message});
  if (strncmp(message, "Error ", 6) == 0 || strstr(message, "threw") != nullptr)
    fprintf(stderr, "vornix-bench: library log: %s\n", message);
}

void make_current_context(int width, int height) {
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display =
      get_platform_display ? get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                           : EGL_NO_DISPLAY;
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                      EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                      EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8, EGL_NONE};
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  const EGLint surface_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) ||
      !eglChooseConfig(display, config_attributes, &config, 1, &count) || count != 1 ||
      !eglBindAPI(EGL_OPENGL_ES_API)) {
    fprintf(stderr, "vornix-bench: no EGL surfaceless display with an ES 2 pbuffer config\n");
    exit(1);
  }
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attributes);
  if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
    fprintf(stderr, "vornix-bench: could not make an ES 2 context current\n");
    exit(1);
  }
}

}  // namespace

double now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

InstructionCounter::InstructionCounter() {
  perf_event_attr attr;
  memset(&attr, 0, sizeof(attr));
  attr.type = PERF_TYPE_HARDWARE;
  attr.size = sizeof(attr);
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
  if (fd_ >= 0) close(fd_);
}

long long InstructionCounter::read() const {
  long long count = -1;
  if (fd_ < 0 || ::read(fd_, &count, sizeof(count)) != sizeof(count)) return -1;
  return count;
}

long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

BootProbes& boot_probes() {
  static BootProbes probes;
  return probes;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fprintf(stderr, "vornix-bench: cannot read %s\n", path.c_str());
    exit(1);
  }
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Stack::Stack() {
  __android_log_set_logger(capture_log);
  make_current_context(kSurfaceWidth, kSurfaceHeight);

  std::string classpath = std::string("-Djava.class.path=") + VORNIX_BENCH_CLASSPATH;
  std::string library = std::string("-Dvornix.library=") + VORNIX_LIBRARY_PATH;
  JavaVMOption options[2];
  options[0].optionString = const_cast<char*>(classpath.c_str());
  options[1].optionString = const_cast<char*>(library.c_str());
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_6;
  args.nOptions = 2;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env_), &args) != JNI_OK) {
    fprintf(stderr, "vornix-bench: the JVM did not start\n");
    exit(1);
  }
  host_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass("net/halvo/vornix/bench/BenchHost")));
  check("BenchHost");
  lib_class_ = static_cast<jclass>(env_->NewGlobalRef(env_->FindClass("net/halvo/vornix/VornixLib")));
  check("VornixLib (loads libvornix)");
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "install", "()V"));
  check("install");
  draw_frame_ = env_->GetStaticMethodID(lib_class_, "onDrawFrame", "()V");
  touch_event_ = env_->GetStaticMethodID(lib_class_, "onTouchEvent", "(IDDZZ)V");
  check("VornixLib methods");
}

void Stack::check(const char* what) {
  if (env_->ExceptionCheck()) {
    env_->ExceptionDescribe();
    fprintf(stderr, "vornix-bench: Java exception in %s\n", what);
    exit(1);
  }
}

void Stack::put_asset(const std::string& name, const std::string& bytes) {
  jstring java_name = env_->NewStringUTF(name.c_str());
  jbyteArray content = env_->NewByteArray(static_cast<jsize>(bytes.size()));
  env_->SetByteArrayRegion(content, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "putAsset", "(Ljava/lang/String;[B)V"),
                             java_name, content);
  env_->DeleteLocalRef(content);
  env_->DeleteLocalRef(java_name);
  check("putAsset");
}

void Stack::put_stored(const std::string& key, const std::string& value) {
  jstring k = env_->NewStringUTF(key.c_str());
  jstring v = env_->NewStringUTF(value.c_str());
  env_->CallStaticVoidMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "putStored", "(Ljava/lang/String;Ljava/lang/String;)V"), k, v);
  env_->DeleteLocalRef(k);
  env_->DeleteLocalRef(v);
  check("putStored");
}

namespace {
std::string text_of(JNIEnv* env, jstring s) {
  if (s == nullptr) return "";
  const char* chars = env->GetStringUTFChars(s, nullptr);
  std::string out = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(s, chars);
  env->DeleteLocalRef(s);
  return out;
}
}  // namespace

std::string Stack::last_log() {
  auto s = static_cast<jstring>(
      env_->CallStaticObjectMethod(host_class_, env_->GetStaticMethodID(host_class_, "lastLog", "()Ljava/lang/String;")));
  check("lastLog");
  return text_of(env_, s);
}

std::string Stack::last_error() {
  auto s = static_cast<jstring>(env_->CallStaticObjectMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "lastError", "()Ljava/lang/String;")));
  check("lastError");
  return text_of(env_, s);
}

std::string Stack::java_property(const char* name) {
  jclass system = env_->FindClass("java/lang/System");
  jstring key = env_->NewStringUTF(name);
  auto value = static_cast<jstring>(env_->CallStaticObjectMethod(
      system, env_->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;"), key));
  check("System.getProperty");
  env_->DeleteLocalRef(key);
  env_->DeleteLocalRef(system);
  return text_of(env_, value);
}

void Stack::surface_changed(int width, int height) {
  env_->CallStaticVoidMethod(lib_class_, env_->GetStaticMethodID(lib_class_, "onSurfaceChanged", "(II)V"), width,
                             height);
  check("onSurfaceChanged");
}

void Stack::draw_frame() {
  env_->CallStaticVoidMethod(lib_class_, draw_frame_);
  check("onDrawFrame");
}

void Stack::touch_move(int pointer, int x, int y) {
  env_->CallStaticVoidMethod(lib_class_, touch_event_, static_cast<jint>(pointer), static_cast<jdouble>(x),
                             static_cast<jdouble>(y), JNI_FALSE, JNI_FALSE);
  check("onTouchEvent");
}

void Stack::record_log(bool on) { recording = on; }

std::vector<LogStamp> Stack::take_log() {
  std::vector<LogStamp> out;
  out.swap(recorded);
  return out;
}

}  // namespace vxbench
