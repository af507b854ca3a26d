// Engine and host faults: runaway recursion (also on a thread with a small
// stack), errors thrown by every callback and deep inside nested script
// runs, scripts that exhaust memory, and a host whose every method throws.
// Each ends in an error report or in a logged exit that the host is told
// of, and the checked JVM sees nothing wrong.
//
// The cases exhaust the script heap, and the engine's collector judges its
// progress by time: they run alone, not beside a full machine. They set an
// engine flag (a small script heap) before the boot.
// ctest: serial timeout=300 engine
#include <android/log.h>
#include <pthread.h>
#include <v8.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::Runtime;
using vxtest::VornixTest;

namespace {

std::vector<HostCall> calls_named(Runtime& rt, const std::string& method) {
  std::vector<HostCall> out;
  for (auto& call : rt.host_calls())
    if (!call.empty() && call[0] == method) out.push_back(call);
  return out;
}

int lines_starting(Runtime& rt, const std::string& prefix) {
  int n = 0;
  for (auto& line : rt.log_messages())
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

struct RecursionCase {
  const char* what;
  const char* code;
  const char* expected;  // the frame's value, or its start when ending in "*"
  int reports;           // error reports (host error calls) the case makes
};

// Ways a script recurses without end: in script, through native functions
// (a conversion's valueOf, a nested script run, host calls on every level),
// and inside the engine's own builtins.
const RecursionCase kRecursions[] = {
    {"plain recursion", "function f() { return f() + 1; } f()", "throw:RangeError: Maximum call stack size exceeded",
     0},
    {"through valueOf of a native's argument", "function g() { _gl.clearColor({ valueOf: g }); } g()",
     "throw:RangeError: Maximum call stack size exceeded", 0},
    {"through nested script runs", "function h() { _utils.execScript('h()', 'nested.js'); } h(); 'went on'", "went on",
     1},
    {"with a host call on every level", "function k(n) { console.log('level ' + n); return k(n + 1); } k(0)",
     "throw:RangeError: Maximum call stack size exceeded", 0},
    {"through localStorage on every level",
     "function s(n) { localStorage.setItem('depth', String(n)); return s(n + 1) + localStorage.getItem('depth'); } "
     "s(0)",
     "throw:RangeError: Maximum call stack size exceeded", 0},
    {"in JSON.stringify of deep nesting", "var a = []; for (var i = 0; i < 1e6; i++) a = [a]; JSON.stringify(a).length",
     "throw:RangeError: Maximum call stack size exceeded", 0},
    {"deep nesting as a uniform array",
     "var b = []; for (var i = 0; i < 1e6; i++) b = [b]; _gl.uniform1fv(0, [b]); 'went on'", "*", 0},
};

bool matches(const std::string& value, const char* expected) {
  std::string e = expected;
  if (!e.empty() && e.back() == '*') return value.rfind(e.substr(0, e.size() - 1), 0) == 0;
  return value == e;
}

}  // namespace

TEST_F(VornixTest, RunawayRecursionEndsInARangeErrorAndTheEngineGoesOn) {
  rt.boot_for_eval();
  for (const RecursionCase& c : kRecursions) {
    std::string value = rt.eval(c.code);
    EXPECT_TRUE(matches(value, c.expected)) << c.what << ": " << value;
    auto errors = calls_named(rt, "error");
    EXPECT_EQ(errors.size(), static_cast<size_t>(c.reports)) << c.what;
    for (auto& error : errors) EXPECT_EQ(error[1], "RangeError: Maximum call stack size exceeded") << c.what;
    EXPECT_JS("6*7", "42") << c.what;
  }
}

TEST_F(VornixTest, RunawayRecursionInACallbackIsReportedAndFramesGoOn) {
  rt.put_asset("vornix.js",
               "var frames = 0;\n"
               "function _GLDrawFrame() { frames++; console.log('frame ' + frames); deeper(); }\n"
               "function deeper() { return deeper() + 1; }\n");
  rt.surface_changed(32, 32);
  rt.clear_log();
  rt.clear_host_calls();
  rt.draw_frame();
  rt.draw_frame();
  auto errors = calls_named(rt, "error");
  ASSERT_EQ(errors.size(), 2u);
  for (auto& error : errors)
    EXPECT_EQ(error, (HostCall{"error", "RangeError: Maximum call stack size exceeded", "vornix.js", "3"}));
  EXPECT_EQ(calls_named(rt, "log"), (std::vector<HostCall>{{"log", "frame 1"}, {"log", "frame 2"}}));
  EXPECT_EQ(lines_starting(rt, "Error calling: _GLDrawFrame:3:RangeError: Maximum call stack size exceeded"), 2);
}

// ---- a render thread with a small stack ----

namespace {

// A thread of `stack_bytes` attached to the JVM that runs the tasks handed
// to it one at a time, as a render thread runs the entry calls.
class SmallStackThread {
 public:
  explicit SmallStackThread(size_t stack_bytes) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stack_bytes);
    started_ = pthread_create(&thread_, &attr, &SmallStackThread::main, this) == 0;
    pthread_attr_destroy(&attr);
  }
  ~SmallStackThread() {
    run(nullptr);
    if (started_) pthread_join(thread_, nullptr);
  }
  bool started() const { return started_; }
  JNIEnv* env() const { return env_; }

  // Runs `task` on the thread and waits for it; a null task ends the thread.
  void run(std::function<void()> task) {
    if (!started_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = task ? std::move(task) : std::function<void()>([this] { stop_ = true; });
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

  size_t stack_size_seen() const { return stack_size_seen_; }

 private:
  static void* main(void* self) {
    static_cast<SmallStackThread*>(self)->loop();
    return nullptr;
  }
  void loop() {
    JavaVM* vm = nullptr;
    jsize count = 0;
    JNI_GetCreatedJavaVMs(&vm, 1, &count);
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("small-stack render thread"), nullptr};
    vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), &attach);
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* low;
      pthread_attr_getstack(&attr, &low, &stack_size_seen_);
      pthread_attr_destroy(&attr);
    }
    // The GL context of a render thread: one of its own, made current here.
    Runtime::get().make_current_context(64, 64);
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return pending_; });
      task_();
      pending_ = false;
      changed_.notify_all();
      if (stop_) break;
    }
    vm->DetachCurrentThread();
  }

  pthread_t thread_{};
  bool started_ = false;
  JNIEnv* env_ = nullptr;
  size_t stack_size_seen_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> task_;
  bool pending_ = false;
  bool stop_ = false;
};

void call_lib(JNIEnv* env, const char* method, const char* signature, ...) {
  jclass lib = env->FindClass("net/halvo/vornix/VornixLib");
  ASSERT_NE(lib, nullptr);
  jmethodID id = env->GetStaticMethodID(lib, method, signature);
  ASSERT_NE(id, nullptr);
  va_list args;
  va_start(args, signature);
  env->CallStaticVoidMethodV(lib, id, args);
  va_end(args);
  EXPECT_FALSE(env->ExceptionCheck()) << method << " left a Java exception";
  env->ExceptionClear();
  env->DeleteLocalRef(lib);
}

// The harness's eval, with the frame drawn on `thread`.
std::string eval_on(Runtime& rt, SmallStackThread& thread, const std::string& code) {
  rt.start_eval(code);
  thread.run([&] { call_lib(thread.env(), "onDrawFrame", "()V"); });
  return rt.finish_eval();
}

void run_recursions_on(Runtime& rt, SmallStackThread& thread) {
  for (const RecursionCase& c : kRecursions) {
    std::string value = eval_on(rt, thread, c.code);
    EXPECT_TRUE(matches(value, c.expected)) << c.what << ": " << value;
    for (auto& error : calls_named(rt, "error"))
      EXPECT_EQ(error[1], "RangeError: Maximum call stack size exceeded") << c.what;
    EXPECT_EQ(eval_on(rt, thread, "6*7"), "42") << c.what;
  }
}

constexpr size_t kSmallStack = 256 * 1024;

}  // namespace

TEST_F(VornixTest, RunawayRecursionOnA256KiBRenderThreadAfterABootOnAnother) {
  rt.boot_for_eval();
  EXPECT_JS("function f() { return f() + 1; } f()", "throw:RangeError: Maximum call stack size exceeded");
  SmallStackThread thread(kSmallStack);
  ASSERT_TRUE(thread.started());
  EXPECT_LE(thread.stack_size_seen(), kSmallStack + 64 * 1024);
  run_recursions_on(rt, thread);
  // And back on the first thread, whose stack is larger.
  EXPECT_JS("function f2() { return f2() + 1; } f2()", "throw:RangeError: Maximum call stack size exceeded");
}

TEST_F(VornixTest, BootAndRunawayRecursionOnA256KiBRenderThread) {
  SmallStackThread thread(kSmallStack);
  ASSERT_TRUE(thread.started());
  rt.put_asset("vornix.js", vxtest::kEvalBootstrap);
  thread.run([&] { call_lib(thread.env(), "onSurfaceChanged", "(II)V", 64, 64); });
  EXPECT_EQ(eval_on(rt, thread, "_gl.clear(_gl.COLOR_BUFFER_BIT); _gl.getError()"), "0");
  run_recursions_on(rt, thread);
}

// ---- errors in callbacks and nested runs ----

TEST_F(VornixTest, AnErrorThrownInEveryCallbackIsReportedAndTheNextCallsGoOn) {
  // Each callback throws a value of another kind on each call.
  rt.put_asset("vornix.js", R"JS(var calls = 0;
function thrown(where) {
  calls++;
  switch (calls % 4) {
    case 0: throw new TypeError(where);
    case 1: throw where;
    case 2: throw { toString: function () { throw new Error('no text'); } };
    default: throw null;
  }
}
function _documentLoaded(w, h) { thrown('documentLoaded'); }
function _GLDrawFrame() { thrown('frame'); }
function _mouseMoveCallback(p, x, y) { thrown('move'); }
function _mouseDownCallback(p) { thrown('down'); }
function _mouseUpCallback(p) { thrown('up'); }
function _touchCoordinatesCallback(p, x, y) { thrown('coordinates'); }
)JS");
  rt.clear_host_calls();
  rt.surface_changed(40, 30);
  rt.draw_frame();
  rt.touch(0, 1.5, 2.5, true, true);
  rt.multitouch(1, 3.0, 4.0);
  rt.draw_frame();
  rt.touch(0, 1.5, 2.5, false, false);
  auto errors = calls_named(rt, "error");
  // _documentLoaded, a frame, move, down, up, coordinates, a frame, move;
  // an object without a string form is reported by the engine's message.
  const char* expected[] = {"documentLoaded", "[object Object]", "null", "TypeError: down", "up", "[object Object]",
                            "null",           "TypeError: move"};
  ASSERT_EQ(errors.size(), 8u);
  for (size_t i = 0; i < errors.size(); ++i) {
    EXPECT_EQ(errors[i][1], expected[i]) << "report " << i;
    EXPECT_EQ(errors[i][2], "vornix.js") << "report " << i;
  }
  const char* callbacks[] = {"_documentLoaded",    "_GLDrawFrame",     "_mouseMoveCallback",
                             "_mouseDownCallback", "_mouseUpCallback", "_touchCoordinatesCallback"};
  int reported = 0;
  for (const char* name : callbacks) reported += lines_starting(rt, std::string("Error calling: ") + name + ":");
  EXPECT_EQ(reported, 8);
  // The engine is still whole: the callbacks still run and count.
  rt.draw_frame();
  EXPECT_EQ(calls_named(rt, "error").size(), 9u);
}

TEST_F(VornixTest, AnErrorTenNestedScriptRunsDeepIsReportedOnceAndEveryLevelGoesOn) {
  rt.boot_for_eval();
  EXPECT_JS(R"JS(
    var levels = [];
    function nested(n) {
      if (n === 0) return "levels.push('innermost'); throw new Error('ten levels down'); levels.push('not here')";
      return "_utils.execScript(" + JSON.stringify(nested(n - 1)) + ", 'level" + n + ".js'); levels.push(" + n + ")";
    }
    _utils.execScript(nested(9), 'level10.js');
    levels.join())JS",
            "innermost,1,2,3,4,5,6,7,8,9");
  auto errors = calls_named(rt, "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], (HostCall{"error", "Error: ten levels down", "level1.js", "1"}));
  EXPECT_EQ(lines_starting(rt, "Error compiling/running script: level1.js:1:Error: ten levels down"), 1);
  EXPECT_EQ(lines_starting(rt, "Executed JS"), 10);
}

// ---- out of memory ----

namespace {

// A small script heap, so that exhausting it takes a moment; the library's
// handling does not depend on the size. Set before the engine starts.
void use_small_script_heap() {
  const char flags[] = "--max-old-space-size=96";
  v8::V8::SetFlagsFromString(flags, sizeof(flags) - 1);
}

}  // namespace

TEST_F(VornixTest, ScriptsThatExhaustTheScriptHeapAreTerminatedReportedAndTheEngineGoesOn) {
  use_small_script_heap();
  rt.boot_for_eval();
  // Each grower keeps many small tables rather than one huge one: a single
  // table that outgrows what is left of the heap cannot be stopped (the
  // engine fails that one allocation outright; see below).
  const char* growers[] = {
      "(function () { var all = []; for (;;) { var o = {}; for (var i = 0; i < 4000; i++) o['k' + i] = i; all.push(o); "
      "} })()",
      "(function () { var a = []; for (;;) a.push(new Array(1000).fill(1.5)); })()",
      "(function () { var a = []; for (var i = 0; ; i++) a.push('text ' + i + ' '.repeat(i % 100)); })()",
      "(function () { var all = []; for (;;) { var m = new Map(); for (var i = 0; i < 4000; i++) m.set(i, { i: i }); "
      "all.push(m); } })()",
  };
  for (int round = 0; round < 2; ++round) {
    for (const char* code : growers) {
      // The frame's own try-catch cannot stop a termination: the frame ends
      // without a value and the report comes from the frame's call.
      EXPECT_EQ(rt.eval(code), "(no result: the frame did not report)") << code;
      EXPECT_EQ(calls_named(rt, "error"),
                (std::vector<HostCall>{{"error", "Error: script terminated (out of memory)", "(unknown script)", "0"}}))
          << code;
      EXPECT_EQ(lines_starting(rt, "Error calling: _GLDrawFrame:0:Error: script terminated (out of memory)"), 1)
          << code;
      int stopping = 0;
      for (auto& line : rt.log_messages())
        if (line.rfind("JS: ", 0) == 0 && line.find("; terminating the script") != std::string::npos) ++stopping;
      EXPECT_GE(stopping, 1) << code;
      EXPECT_JS("6*7", "42") << code;
      EXPECT_JS("new Array(100000).fill(7).length", "100000") << code;
    }
  }
}

TEST_F(VornixTest, ScriptsThatExceedEngineSizeLimitsGetARangeError) {
  use_small_script_heap();
  rt.boot_for_eval();
  EXPECT_JS("var s = 'x'; for (;;) s = s + s;", "throw:RangeError: Invalid string length");
  EXPECT_JS("new Float64Array(2**33).length", "throw:RangeError: Invalid typed array length: 8589934592");
  EXPECT_JS("new Array(2**32)", "throw:RangeError: Invalid array length");
  EXPECT_JS("6*7", "42");
}

namespace {
void log_to_stderr(const struct __android_logger_data* data, const char* message) {
  fprintf(stderr, "[%s] %s\n", data->tag ? data->tag : "", message ? message : "");
}
}  // namespace

TEST_F(VornixTest, MemoryTheEngineCannotGetEndsTheProcessWithALogLineAndTheHostTold) {
  // One builtin call that allocates without end never returns to script,
  // so the termination cannot take effect: the engine runs out of memory.
  // The host's error method throws here, which shows in the log that the
  // library called it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  use_small_script_heap();
  rt.boot_for_eval();
  EXPECT_EXIT(
      {
        __android_log_set_logger(log_to_stderr);
        rt.throw_from("error");
        rt.eval("new Array(1e9).fill(0)");
      },
      ::testing::ExitedWithCode(70),
      "JS: out of memory \\([^)]*\\); the process exits\n"
      "(.|\n)*Host method error threw: java.lang.IllegalStateException: host fault in error");
}

// ---- a host whose every method throws ----

TEST_F(VornixTest, BootAndFramesGoOnWhenEveryHostMethodThrows) {
  rt.throw_from("*");
  // The bootstrap cannot be read; the start-up statement defines the frame.
  rt.set_file("var n=0;function _GLDrawFrame(){n++;console.log(n);_x()}");
  rt.surface_changed(16, 16);
  for (int i = 0; i < 3; ++i) rt.draw_frame();
  // Every host call was made (and threw): both bootstrap reads, then per
  // frame the log and the error report of the call of the missing _x.
  std::vector<HostCall> expected = {{"readAsset", "vornix.js"}, {"readAsset", "/Sys/vornix.js"}};
  for (int i = 1; i <= 3; ++i) {
    expected.push_back({"log", std::to_string(i)});
    expected.push_back({"error", "ReferenceError: _x is not defined",
                        "var n=0;function _GLDrawFrame(){n++;console.log(n);_x()}", "1"});
  }
  EXPECT_EQ(rt.host_calls(), expected);
  EXPECT_EQ(lines_starting(rt, "Host method readAsset threw: java.lang.IllegalStateException: host fault in readAsset"),
            2);
  EXPECT_EQ(lines_starting(rt, "Host method log threw: java.lang.IllegalStateException"), 3);
  EXPECT_EQ(lines_starting(rt, "Host method error threw: java.lang.IllegalStateException"), 3);
  EXPECT_EQ(lines_starting(rt, "HTML5 bootloader returned: undefined"), 1);
}

TEST_F(VornixTest, AThrowingHostAnswersAsAbsentInsideScripts) {
  rt.boot_for_eval();
  rt.put_stored("k", "v");
  // Fixed by the harness: its own readAsset and log must keep working, so
  // every other method throws.
  for (const char* method : {"error", "texImage2D", "getImageDimensions", "storeGetString", "storeSetString",
                             "storeRemove", "vibrate", "execute", "handleAudio", "paymentInit", "paymentGetType",
                             "paymentExit", "paymentRequestPayment", "paymentCheckReceipt"})
    rt.throw_from(method);
  EXPECT_JS(
      "[localStorage.getItem('k'), localStorage.setItem('k', 'w'), localStorage.removeItem('k'),"
      " _app.vibrate('1'), _app.execute('x'), _audio.handle(1, 'a.ogg', true, 2)].map(String).join()",
      "undefined,undefined,undefined,undefined,undefined,undefined");
  EXPECT_JS(
      "[_paymentSystem.getType(), _paymentSystem.requestPayment('p'), "
      "_paymentSystem.checkReceipt('r')].map(String).join()",
      "undefined,false,0");
  EXPECT_JS("String(_gl._getImageDimensions('a.png'))", "0,0");
  EXPECT_JS("String(_gl._texImage2D(3553, 0, 6408, 6408, 5121, 'a.png'))", "0,0");
  EXPECT_JS("_utils.execScript('throw new Error(\"reported to a throwing host\")'); 6*7", "42");
  EXPECT_EQ(lines_starting(rt, "Host method error threw: "), 1);
}
