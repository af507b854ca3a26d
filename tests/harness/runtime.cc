/*
 * Runs the library inside one JVM per process and lets tests set what the Java host answers, call
 * the entry points, and read back what was called and logged. The methods reach the host class
 * through jvm_ or by static JNI calls on env_, each followed by check. Script evaluation needs
 * boot_for_eval first, then start_eval, a drawn frame and finish_eval, which picks the result out
 * of the recorded host calls. The flag records_hold_eval_ links finish_eval to host_calls_utf16,
 * which leaves out the harness's own entries while it is set.
 */
#include "harness/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/egl_surface.h"
#include "support/log_capture.h"

namespace vxtest {

using vxsupport::from_java;
using vxsupport::JavaText;

// This name is pasted between single quotes in the bootstrap script, so it must hold no quote,
// backslash or line break.
const char kEvalAsset[] = "eval:code";
const char kEvalMark[] = "<harness eval>";

// Every frame runs the asset kEvalAsset as a global script and reports its
// value, behind kEvalMark, through the host's log method. It keeps its own
// references, so test code may replace the namespaces' members.
const std::string kEvalBootstrap = std::string(R"JS(
var __vx_load = _utils.loadStringAsset, __vx_log = console.log;
function _GLDrawFrame() {
  var out;
  try { out = 'ok:' + String((0, eval)(__vx_load(')JS") +
                                   kEvalAsset + R"JS('))); }
  catch (e) { try { out = 'throw:' + String(e); } catch (f) { out = 'throw:(no string form)'; } }
  __vx_log(')JS" + kEvalMark + R"JS(' + out);
}
)JS";

// Only the first call's version counts; a later call with another one still gets the existing
// runtime. The object is never deleted, so no JVM teardown runs at process exit.
Runtime& Runtime::get(vxsupport::GlesVersion version) {
  static Runtime* runtime = new Runtime(version);
  return *runtime;
}

// A failed ASSERT returns from this function only. The test is marked as failed, but its caller
// goes on unless it checks for that.
void Runtime::make_current_context(int width, int height) {
  std::string why;
  ASSERT_TRUE(vxsupport::make_current_pbuffer_context(width, height, &why, version_)) << why;
}

// Log capture comes first so that the later steps are already covered by it. Without a context the
// process aborts, since get() has no way to hand back a failure.
Runtime::Runtime(vxsupport::GlesVersion version) : version_(version) {
  vxsupport::capture_log();
  std::string why;
  if (!vxsupport::make_current_pbuffer_context(64, 64, &why, version)) {
    fprintf(stderr, "harness: %s\n", why.c_str());
    abort();
  }
  // A test may put classes of its own first (a host class of another shape).
  const char* first = getenv("VORNIX_HARNESS_CLASSPATH_FIRST");
  // The JVM takes a class from the first path entry that has it, so the test's own classes win. An
  // empty variable counts as unset, because a leading ":" would add the current directory to the
  // class path.
  std::string class_path = first != nullptr && *first != '\0' ? std::string(first) + ":" + VORNIX_TEST_CLASSPATH
                                                              : std::string(VORNIX_TEST_CLASSPATH);
  jvm_.reset(new vxsupport::Jvm({"harness", class_path, "net/halvo/vornix/test/RecordingHost",
                                 /*checked_jni=*/true, /*keep_output=*/true}));
  // A JNIEnv is valid on one thread only, so the methods that use env_ directly must be called on
  // the thread it belongs to.
  env_ = jvm_->env();
  host_class_ = jvm_->host_class();
}

void Runtime::check(const char* what) { jvm_->check(what); }

void Runtime::put_asset(const std::string& name, const std::string& bytes) {
  jvm_->put_asset(utf8_to_utf16(name), bytes);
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

void Runtime::put_stored_utf16(const std::u16string& key, const std::u16string& value) { jvm_->put_stored(key, value); }

std::u16string Runtime::stored_utf16(const std::u16string& key, bool* present) {
  JavaText k(env_, key);
  auto value = static_cast<jstring>(env_->CallStaticObjectMethod(
      host_class_, env_->GetStaticMethodID(host_class_, "stored", "(Ljava/lang/String;)Ljava/lang/String;"), k.ref));
  check("stored");
  // A missing key and a stored empty string both return empty text; only `present` tells them
  // apart.
  if (present) *present = value != nullptr;
  std::u16string out = value ? from_java(env_, value) : u"";
  if (value) env_->DeleteLocalRef(value);
  return out;
}

// Returns a local reference that the caller deletes, or null if null_answer is set, whatever
// `values` holds. An empty vector without null_answer gives an array of length zero, not null.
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
  // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so the
  // reference can go before check looks at the outcome.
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
  // A null pointer is passed on as Java null, while "" becomes an empty Java string.
  jstring value = type ? env_->NewStringUTF(type) : nullptr;
  env_->CallStaticVoidMethod(host_class_,
                             env_->GetStaticMethodID(host_class_, "setPaymentType", "(Ljava/lang/String;)V"), value);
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
      // References are dropped inside the loops because a long record would otherwise pile them
      // up. Checked JNI can warn about that, and TearDown fails on a warning.
      if (part) env_->DeleteLocalRef(part);
    }
    env_->DeleteLocalRef(call);
    out.push_back(parts);
  }
  env_->DeleteLocalRef(calls);
  // Trims the returned copy only; the host's record stays whole. With readAsset "eval:code", log
  // "hi", log "<harness eval>ok:4" the caller gets just log "hi". Only the first and last entries
  // are looked at, so clear the calls after an eval before recording more, or the marked log is no
  // longer last and stays in the list.
  if (records_hold_eval_) {
    std::u16string asset = utf8_to_utf16(kEvalAsset), mark = utf8_to_utf16(kEvalMark);
    if (!out.empty() && out.front().size() == 2 && out.front()[0] == u"readAsset" && out.front()[1] == asset)
      out.erase(out.begin());
    if (!out.empty() && out.back().size() == 2 && out.back()[0] == u"log" && out.back()[1].rfind(mark, 0) == 0)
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
  // Once the record is emptied it holds no harness entries, and a set flag could trim a test's own
  // call.
  records_hold_eval_ = false;
  env_->CallStaticVoidMethod(host_class_, env_->GetStaticMethodID(host_class_, "clearCalls", "()V"));
  check("clearCalls");
}

std::vector<LogLine> Runtime::log() { return vxsupport::log_lines(); }

std::vector<std::string> Runtime::log_messages() {
  std::vector<std::string> out;
  for (auto& line : log())
    if (line.tag == "Quillet") out.push_back(line.message);
  return out;
}

void Runtime::clear_log() { vxsupport::clear_log_lines(); }

std::string Runtime::jvm_output() { return jvm_->output(); }

void Runtime::set_file(const std::string& statement) { jvm_->set_file(utf8_to_utf16(statement)); }

void Runtime::surface_changed(int width, int height) { jvm_->surface_changed(width, height); }

void Runtime::draw_frame() { jvm_->draw_frame(); }

void Runtime::touch(int pointer, double x, double y, bool down, bool up) { jvm_->touch(pointer, x, y, down, up); }

void Runtime::multitouch(int pointer, double x, double y) { jvm_->multitouch(pointer, x, y); }

void Runtime::controller(int index, bool connected, const std::vector<bool>* buttons, const std::vector<float>* axes) {
  jvm_->controller(index, connected, buttons, axes);
}

void Runtime::boot_for_eval(int width, int height, const std::string& extra) {
  // `extra` comes first in the script, so its line numbers in error reports count from 1. The
  // bootstrap picks up the load and log functions after `extra` has run, and its _GLDrawFrame
  // replaces one declared there.
  put_asset("vornix.js", extra + kEvalBootstrap);
  surface_changed(width, height);
  // Cleared after surface_changed, so that what the boot itself logged or called does not show up
  // in the test's records.
  clear_log();
  clear_host_calls();
}

void Runtime::start_eval(const std::string& code) {
  put_asset(kEvalAsset, code);
  clear_log();
  clear_host_calls();
}

std::string Runtime::finish_eval() {
  std::vector<HostCall> calls = host_calls();
  // Set only after host_calls has been read; otherwise the marked log would already be trimmed and
  // no result found. For the same reason a second finish_eval needs a new start_eval.
  records_hold_eval_ = true;
  // The harness's own calls: readAsset first, log last.
  std::string result = "(no result: the frame did not report)";
  if (!calls.empty() && calls.back().size() == 2 && calls.back()[0] == "log" &&
      calls.back()[1].rfind(kEvalMark, 0) == 0) {
    // "<harness eval>ok:4" gives "4", while "<harness eval>throw:Error: x" keeps its prefix and
    // gives "throw:Error: x".
    result = calls.back()[1].substr(strlen(kEvalMark));
    result = result.rfind("ok:", 0) == 0 ? result.substr(3) : result;
  }
  // Its own log lines: the reading of its asset (the first one or two
  // lines name it) and the marked result (the last line).
  vxsupport::remove_log_lines([](size_t i, size_t count, const vxsupport::CapturedLine& line) {
    // Position alone is not enough: a line in one of these places goes only if it also names the
    // asset or the mark, so a test's own second line stays.
    const char* own = i < 2 ? kEvalAsset : i + 1 == count ? kEvalMark : nullptr;
    return own != nullptr && line.message.find(own) != std::string::npos;
  });
  return result;
}

std::string Runtime::eval(const std::string& code) {
  start_eval(code);
  draw_frame();
  return finish_eval();
}

// A fixture that overrides this must call it, or its tests lose both checks.
void VornixTest::TearDown() {
  std::string output = rt.jvm_output();
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the JVM warned:\n" << output;
  EXPECT_FALSE(rt.env()->ExceptionCheck()) << "a Java exception is pending";
}

}  // namespace vxtest
