// The test harness: a real JVM (checked JNI) with the recording host, a real
// OpenGL ES context current on this thread (Mesa's newest; a test may make a
// 2.0 one before it boots), and the Android log captured.
// The library boots once per process, so every test runs in a process of
// its own (one CTest test per test case).
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "support/egl_surface.h"
#include "support/jvm.h"
#include "support/log_capture.h"

namespace vxtest {

using LogLine = vxsupport::CapturedLine;

// One recorded host call: the method name, then its arguments as texts.
using HostCall = std::vector<std::string>;

// The harness bootstrap that boot_for_eval installs: each frame runs the
// asset kEvalAsset and reports its value, marked with kEvalMark (which the
// harness recognises its own output by), through the host's log method.
extern const char kEvalAsset[];
extern const char kEvalMark[];
extern const std::string kEvalBootstrap;

using vxsupport::utf16_to_utf8;
using vxsupport::utf8_to_utf16;

class Runtime {
 public:
  // The first call makes the runtime, on a context of `version` (Mesa
  // fixes the version of every context of a process at the first one).
  static Runtime& get(vxsupport::GlesVersion version = vxsupport::GlesVersion::newest);
  JNIEnv* env() const { return env_; }

  // The recording host.
  void put_asset(const std::string& name, const std::string& bytes);
  void remove_asset(const std::string& name);
  void put_stored(const std::string& key, const std::string& value);
  void put_stored_utf16(const std::u16string& key, const std::u16string& value);
  std::u16string stored_utf16(const std::u16string& key, bool* present = nullptr);
  void put_dimensions(const std::string& name, const std::vector<int>& answer, bool null_answer = false);
  void set_tex_image_answer(const std::vector<int>& answer, bool null_answer = false);
  void set_payment_type(const char* type);  // null: the host answers null
  void set_payment_approves(bool approves);
  void set_receipt_result(int result);
  void throw_from(const std::string& method);
  std::vector<HostCall> host_calls();
  std::vector<std::vector<std::u16string>> host_calls_utf16();
  void clear_host_calls();

  // The captured Android log.
  std::vector<LogLine> log();
  std::vector<std::string> log_messages();  // tag "Quillet" only
  void clear_log();

  // What the JVM printed (checked-JNI warnings among it).
  std::string jvm_output();

  // The entry points, called through the Java class as an app would.
  void set_file(const std::string& statement);
  void surface_changed(int width, int height);
  void draw_frame();
  void touch(int pointer, double x, double y, bool down, bool up);
  void multitouch(int pointer, double x, double y);
  void controller(int index, bool connected, const std::vector<bool>* buttons, const std::vector<float>* axes);

  // Boots on the harness bootstrap, whose frames run test code; `extra` is
  // bootstrap text run before it.
  void boot_for_eval(int width = 64, int height = 64, const std::string& extra = "");
  // Runs `code` as a global script inside a frame and gives its value as
  // "<String(value)>", or "throw:<String(exception)>". The log lines and
  // host calls of the harness itself are removed from the records.
  std::string eval(const std::string& code);
  // eval in two steps, for a frame drawn elsewhere (another thread).
  void start_eval(const std::string& code);
  std::string finish_eval();

  // Another context of the process's version, current from now on.
  void make_current_context(int width, int height);

 private:
  explicit Runtime(vxsupport::GlesVersion version);
  void check(const char* what);
  std::unique_ptr<vxsupport::Jvm> jvm_;
  vxsupport::GlesVersion version_;
  jclass host_class_ = nullptr;
  JNIEnv* env_ = nullptr;
  bool records_hold_eval_ = false;  // host records start and end with the harness's own calls
};

// Every test ends with no JNI warning and no pending Java exception.
class VornixTest : public ::testing::Test {
 protected:
  VornixTest() : rt(Runtime::get()) {}
  explicit VornixTest(Runtime& runtime) : rt(runtime) {}
  Runtime& rt;
  void TearDown() override;
};

// The same on an OpenGL ES 2.0 context, which has no ES 3 functions.
class VornixEs2Test : public VornixTest {
 protected:
  VornixEs2Test() : VornixTest(Runtime::get(vxsupport::GlesVersion::es2)) {}
};

// The text of an expression with the harness's "ok" values: EXPECT_JS(expr, "4").
#define EXPECT_JS(code, expected) EXPECT_EQ(rt.eval(code), expected) << "for: " << (code)

}  // namespace vxtest
