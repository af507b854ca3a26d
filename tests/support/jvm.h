// A JVM started through the invocation API on the calling thread, with a
// host class installed and libvornix loaded by the application's class
// VornixLib; and the library's entry points, called through VornixLib as
// an app calls them.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace vxsupport {

struct JvmSettings {
  const char* who;           // names the program in failure messages
  std::string class_path;    // the application's classes and the host's
  const char* host_class;    // e.g. "net/halvo/vornix/test/RecordingHost"; its static install() is called
  bool checked_jni = false;  // -Xcheck:jni
  bool keep_output = false;  // keep what the JVM prints (output()); it reaches stderr too
};

class Jvm {
 public:
  // Aborts, saying why, when the JVM does not start or a class is missing.
  explicit Jvm(const JvmSettings& settings);
  JavaVM* vm() const { return vm_; }
  JNIEnv* env() const { return env_; }
  jclass host_class() const { return host_class_; }
  // Aborts with the exception described when a Java exception is pending.
  void check(const char* what);
  // What the JVM printed, when keep_output is set.
  std::string output() const;

  // The entry points.
  void set_file(const std::u16string& statement);
  void surface_changed(int width, int height);
  void draw_frame();
  void touch(int pointer, double x, double y, bool down, bool up);
  void multitouch(int pointer, double x, double y);
  void controller(int index, bool connected, const std::vector<bool>* buttons, const std::vector<float>* axes);

  // The host's test surface, which every host class here has.
  void put_asset(const std::u16string& name, const std::string& bytes);
  void put_stored(const std::u16string& key, const std::u16string& value);

 private:
  const char* who_;
  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  jclass host_class_ = nullptr;
  jclass lib_class_ = nullptr;
  jmethodID set_file_, surface_changed_, draw_frame_, touch_, multitouch_, controller_;
  jmethodID put_asset_, put_stored_;
};

// A Java string for the length of a scope.
struct JavaText {
  JNIEnv* env;
  jstring ref;
  JavaText(JNIEnv* e, const std::u16string& s);
  JavaText(JNIEnv* e, const std::string& utf8);
  ~JavaText() { env->DeleteLocalRef(ref); }
  JavaText(const JavaText&) = delete;
  JavaText& operator=(const JavaText&) = delete;
};
// A Java string's UTF-16 units; u"<null>" for null.
std::u16string from_java(JNIEnv* env, jstring s);

std::string utf16_to_utf8(const std::u16string& s);  // lone surrogates as \uXXXX
std::u16string utf8_to_utf16(const std::string& s);

}  // namespace vxsupport
