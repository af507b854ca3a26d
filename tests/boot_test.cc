// Start-up: the statement, the boot sequence, later surface reports, frames.
#include <android/log.h>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<HostCall>;

// The expected log fixes the order: the bootstrap is read and run, its completion value is logged,
// and only then is _documentLoaded called, with the surface size as numbers.
TEST_F(VornixTest, BootRunsInOrderWithItsLogLines) {
  // `seen` is filled while the bootstrap itself runs, so it shows that _file and the window size
  // are already set by then, not just by the time _documentLoaded is called.
  rt.put_asset("vornix.js",
               "var seen = [typeof _file, _file, _gl._getWindowWidth(), _gl._getWindowHeight()].join();"
               "function _documentLoaded(w, h) { console.log('loaded ' + w + 'x' + h + ' ' + typeof w + ' ' + seen); }"
               "'boot value'");
  rt.surface_changed(320, 200);
  Lines expected = {"JNI onSurfaceChanged", "readAsset vornix.js", "HTML5 bootloader returned: boot value",
                    "JS.console: loaded 320x200 number string,index.js,320,200"};
  EXPECT_EQ(rt.log_messages(), expected);
  for (auto& line : rt.log()) EXPECT_EQ(line.priority, ANDROID_LOG_INFO);
  EXPECT_EQ(rt.host_calls(),
            (Calls{{"readAsset", "vornix.js"}, {"log", "loaded 320x200 number string,index.js,320,200"}}));
}

TEST_F(VornixTest, StatementOf63BytesRunsWhole) {
  // The text around the padding takes 22 bytes, so 41 x's bring the statement to exactly the 63
  // allowed. Reading back a length of 41 shows that nothing was cut off.
  std::string statement = "_file='a.js';var s='" + std::string(63 - 22, 'x') + "';";
  ASSERT_EQ(statement.size(), 63u);
  rt.set_file(statement);
  rt.boot_for_eval();
  EXPECT_JS("_file + ' ' + s.length", "a.js 41");
}

TEST_F(VornixTest, StatementLongerThan63BytesIsRefusedAndThePreviousKept) {
  rt.set_file("_file='first.js';");
  // 31 bytes before the padding, 60 of padding and 2 after it make the 93 that the refusal
  // reports.
  rt.set_file("_file='second.js';var padding='" + std::string(60, 'p') + "';");
  EXPECT_EQ(rt.log_messages()[0], "JNI onSetFile");
  // Index 2, because each of the two set_file calls first logs its own JNI line.
  EXPECT_EQ(rt.log_messages()[2], "JNI onSetFile: statement of 93 bytes refused (at most 63)");
  rt.boot_for_eval();
  EXPECT_JS("_file", "first.js");
  EXPECT_JS("typeof padding", "undefined");
}

TEST_F(VornixTest, StatementSetAfterTheBootNeverRuns) {
  rt.boot_for_eval();
  rt.set_file("_file='late.js'; var late = 1;");
  // The whole log is this one line, so the late statement is neither refused aloud nor reported as
  // an error; the next check shows that it had no effect.
  EXPECT_EQ(rt.log_messages(), Lines{"JNI onSetFile"});
  EXPECT_JS("_file + ' ' + typeof late", "index.js undefined");
}

TEST_F(VornixTest, FailingStatementIsReportedUnderItsOwnText) {
  rt.set_file("throw new Error('early');");
  rt.put_asset("vornix.js", "'ran'");
  rt.surface_changed(8, 8);
  Lines lines = rt.log_messages();
  ASSERT_GE(lines.size(), 3u);
  // Matching at position 0 is a starts-with test, which leaves the rest of the stack trace open.
  // The statement's own text stands where a script's file name would.
  EXPECT_EQ(lines[2].rfind("Error compiling/running script: throw new Error('early');:1:Error: early:\n", 0), 0u)
      << ::testing::PrintToString(lines);
  // The error comes before any readAsset call, so the statement runs before the bootstrap is read,
  // and its failure doesn't stop the boot.
  EXPECT_EQ(rt.host_calls()[0], (HostCall{"error", "Error: early", "throw new Error('early');", "1"}));
  EXPECT_EQ(lines.back(), "HTML5 bootloader returned: ran");
}

TEST_F(VornixTest, LaterSurfaceReportOnlyUpdatesTheSize) {
  rt.boot_for_eval(100, 50, "var loads = []; function _documentLoaded(w, h) { loads.push(w + 'x' + h); }");
  std::vector<bool> buttons = {true};
  // Reported before the resize so that the ones at t[24] and t[25] show controller state surviving
  // a later surface report.
  rt.controller(1, true, &buttons, nullptr);
  rt.surface_changed(640, 480);
  EXPECT_EQ(rt.log_messages(), Lines{"JNI onSurfaceChanged"});
  // No host call means the bootstrap isn't read a second time; `loads` holding a single 100x50
  // shows that _documentLoaded isn't repeated either.
  EXPECT_TRUE(rt.host_calls().empty());
  EXPECT_JS(
      "var t = new Float32Array(96); _utils.getGamepadValues(t);"
      "[loads.join(), _gl._getWindowWidth(), _gl._getWindowHeight(), t[24], t[25]].join()",
      "100x50,640,480,1,1");
}

TEST_F(VornixTest, ControllerReportBeforeTheBootIsGoneAfterIt) {
  std::vector<bool> buttons = {true, true};
  std::vector<float> axes = {0.5f};
  rt.controller(0, true, &buttons, &axes);
  rt.boot_for_eval();
  EXPECT_JS("var t = new Float32Array(96); _utils.getGamepadValues(t); t.some(v => v !== 0)", "false");
}

TEST_F(VornixTest, FallbackBootstrapRunsUnderTheNameVornixJs) {
  // The throw stands on the second line, so the reported line number 2 can be told from a default
  // of 1.
  rt.put_asset("/Sys/vornix.js", "var x = 1;\nthrow new TypeError('in fallback');");
  rt.surface_changed(8, 8);
  Lines expected_start = {"JNI onSurfaceChanged", "readAsset vornix.js", "readAsset /Sys/vornix.js"};
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), expected_start);
  EXPECT_EQ(lines[3].rfind(
                "Error compiling/running script: vornix.js:2:TypeError: in fallback:\nTypeError: in fallback\n", 0),
            0u)
      << lines[3];
  EXPECT_EQ(lines[4], "HTML5 bootloader returned: (error)");
  EXPECT_EQ(rt.host_calls().back(), (HostCall{"error", "TypeError: in fallback", "vornix.js", "2"}));
}

TEST_F(VornixTest, NoBootstrapAnywhereRunsTheEmptyText) {
  rt.surface_changed(8, 8);
  Lines expected = {"JNI onSurfaceChanged", "readAsset vornix.js", "readAsset /Sys/vornix.js",
                    "HTML5 bootloader returned: undefined"};
  EXPECT_EQ(rt.log_messages(), expected);
  rt.clear_log();
  rt.draw_frame();  // no _GLDrawFrame: nothing is called and nothing written
  rt.touch(0, 1, 1, true, true);
  EXPECT_TRUE(rt.log_messages().empty());
}

TEST_F(VornixTest, FailedBootstrapStillCallsWhatItDefinedBeforeFailing) {
  rt.put_asset("vornix.js", "function _documentLoaded(w, h) { console.log('loaded ' + w); }\nnull.boom;");
  rt.surface_changed(12, 34);
  Lines lines = rt.log_messages();
  // The throw costs the bootstrap its completion value, but the function declaration was already
  // in place before null.boom ran, so the callback is still found and called.
  EXPECT_EQ(lines[lines.size() - 2], "HTML5 bootloader returned: (error)");
  EXPECT_EQ(lines.back(), "JS.console: loaded 12");
}

TEST_F(VornixTest, ThrowingCallbacksAreReportedAndCalledAgain) {
  rt.put_asset("vornix.js",
               "var frames = 0;\n"
               "function _documentLoaded() { throw new Error('load'); }\n"
               "function _GLDrawFrame() { frames++; throw new RangeError('frame ' + frames); }");
  rt.surface_changed(8, 8);
  rt.draw_frame();
  rt.draw_frame();
  Lines lines = rt.log_messages();
  // Three lines from the boot (surface, read, returned value), then one error for _documentLoaded
  // and one for each of the two frames.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3].rfind(
                "Error calling: _documentLoaded:2:Error: load:\nError: load\n    at _documentLoaded (vornix.js:2:", 0),
            0u)
      << lines[3];
  EXPECT_EQ(lines[4].rfind("Error calling: _GLDrawFrame:3:RangeError: frame 1:\n", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("Error calling: _GLDrawFrame:3:RangeError: frame 2:\n", 0), 0u) << lines[5];
  Calls calls = rt.host_calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], (HostCall{"error", "Error: load", "vornix.js", "2"}));
  EXPECT_EQ(calls[3], (HostCall{"error", "RangeError: frame 2", "vornix.js", "3"}));
}

TEST_F(VornixTest, FrameBeforeTheBootDoesNothing) {
  // The asset is in place before the early calls, so their silence comes from the missing boot and
  // not from a missing callback.
  rt.put_asset("vornix.js", "function _GLDrawFrame() { console.log('frame'); }");
  rt.draw_frame();
  rt.touch(0, 1, 2, true, false);
  rt.multitouch(1, 1, 2);
  EXPECT_TRUE(rt.log_messages().empty());
  EXPECT_TRUE(rt.host_calls().empty());
  rt.surface_changed(8, 8);
  rt.clear_log();
  rt.draw_frame();
  EXPECT_EQ(rt.log_messages(), Lines{"JS.console: frame"});
}

TEST_F(VornixTest, BootstrapWithoutCallbacksWritesNothingForThem) {
  // One name holds a number and the other is declared but undefined: neither can be called, and
  // both must be passed over without a TypeError being reported.
  rt.put_asset("vornix.js", "var _GLDrawFrame = 5; var _documentLoaded;");
  rt.surface_changed(8, 8);
  EXPECT_EQ(rt.log_messages().back(), "HTML5 bootloader returned: undefined");
  rt.clear_log();
  rt.draw_frame();
  EXPECT_TRUE(rt.log_messages().empty());
  // clear_log leaves the host calls in place, so this count covers the boot as well as the frame;
  // a reported error would have made it 2.
  EXPECT_EQ(rt.host_calls().size(), 1u);  // the bootstrap read only
}
