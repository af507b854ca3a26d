// The engine's own tasks, run where the boot and each frame have done their
// script work: finalization callbacks of collected objects, the ends of
// WebAssembly's asynchronous compiles, and the microtasks they queue. Their
// script errors are reported as failed calls are.
// The cases collect garbage on demand, so they set the engine flag that
// gives scripts gc() before the boot.
// ctest: engine
#include <v8.h>

#include <algorithm>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Calls = std::vector<HostCall>;

namespace {

class EngineTaskTest : public VornixTest {
 protected:
  void SetUp() override {
    static const char flags[] = "--expose-gc";
    v8::V8::SetFlagsFromString(flags, sizeof(flags) - 1);
  }

  // Boots on `bootstrap` and forgets what the boot recorded.
  void boot(const std::string& bootstrap) {
    rt.put_asset("vornix.js", bootstrap);
    rt.surface_changed(16, 16);
  }

  std::vector<std::string> logged() {
    std::vector<std::string> texts;
    for (const HostCall& call : rt.host_calls())
      if (call[0] == "log") texts.push_back(call[1]);
    return texts;
  }
};

// A page that drops an object on frame 1 and collects it; the registry's
// callback says what it was given.
const char kFinalizingPage[] = R"JS(
var frames = 0;
var registry = new FinalizationRegistry(function (held) {
  console.log('collected ' + held + ' after frame ' + frames);
  Promise.resolve().then(function () { console.log('microtask of ' + held); });
  if (held === 'thrower') throw new Error('cleanup of ' + held);
});
function drop(held) { registry.register({ big: new Array(100) }, held); }
function _GLDrawFrame() {
  frames++;
  console.log('frame ' + frames);
  if (frames === 1) { drop('first'); gc(); }
  if (frames === 3) { drop('thrower'); gc(); }
}
)JS";

}  // namespace

TEST_F(EngineTaskTest, FinalizationCallbacksRunAtTheEndOfTheFrameThatCollected) {
  boot(kFinalizingPage);
  rt.clear_host_calls();
  rt.draw_frame();
  // The frame's own work first, then the callback and the microtask it queued.
  EXPECT_EQ(logged(), (std::vector<std::string>{"frame 1", "collected first after frame 1", "microtask of first"}));
  rt.clear_host_calls();
  rt.draw_frame();
  EXPECT_EQ(logged(), (std::vector<std::string>{"frame 2"}));
}

TEST_F(EngineTaskTest, AThrowingFinalizationCallbackIsReportedOnceAndFramesGoOn) {
  boot(kFinalizingPage);
  rt.draw_frame();
  rt.draw_frame();
  rt.clear_log();
  rt.clear_host_calls();
  rt.draw_frame();
  EXPECT_EQ(rt.host_calls(), (Calls{{"log", "frame 3"},
                                    {"log", "collected thrower after frame 3"},
                                    {"error", "Error: cleanup of thrower", "vornix.js", "6"},
                                    {"log", "microtask of thrower"}}));
  std::vector<std::string> lines;
  for (const std::string& line : rt.log_messages())
    if (line.rfind("Error", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Error calling: (engine task):6:Error: cleanup of thrower:\n"
                           "Error: cleanup of thrower\n    at vornix.js:6:33\n",
                           0),
            0u)
      << lines[0];
  rt.clear_host_calls();
  rt.draw_frame();
  EXPECT_EQ(logged(), (std::vector<std::string>{"frame 4"}));
}

// A module whose export "ans" answers 42.
const char kAnswerModule[] =
    "new Uint8Array([0,97,115,109,1,0,0,0, 1,5,1,96,0,1,127, 3,2,1,0, 7,7,1,3,97,110,115,0,0, 10,6,1,4,0,65,42,11])";

TEST_F(EngineTaskTest, WebAssemblyPromisesSettleInTheCallThatStartedTheCompile) {
  boot(std::string("var bytes = ") + kAnswerModule + R"JS(;
function _documentLoaded() {
  WebAssembly.instantiate(bytes).then(function (r) { console.log('boot: ' + r.instance.exports.ans()); });
}
var frames = 0;
function _GLDrawFrame() {
  frames++;
  console.log('frame ' + frames);
  if (frames === 1) {
    WebAssembly.compile(bytes)
      .then(function (m) { return WebAssembly.instantiate(m); })
      .then(function (i) { console.log('frame 1: ' + i.exports.ans()); });
    WebAssembly.compile(new Uint8Array([1, 2, 3])).catch(function (e) { console.log('refused: ' + e.name); });
  }
}
)JS");
  // Settled before the boot returns, whatever the engine's threads were doing.
  std::vector<std::string> at_boot = logged();
  ASSERT_FALSE(at_boot.empty());
  EXPECT_EQ(at_boot.back(), "boot: 42");
  rt.clear_host_calls();
  rt.draw_frame();
  std::vector<std::string> frame = logged();
  std::sort(frame.begin() + 1, frame.end());  // the two compiles end in either order
  EXPECT_EQ(frame, (std::vector<std::string>{"frame 1", "frame 1: 42", "refused: CompileError"}));
}
