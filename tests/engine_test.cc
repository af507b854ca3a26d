// The engine host: completion values, error reports, nesting, the context.
#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<HostCall>;

// The completion value of the bootstrap, as the boot logs it.
class CompletionValue : public VornixTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// Each case is a fresh boot whose whole bootstrap is the parameter's first text, so the completion
// value is that of its last value-producing statement. The line is looked for at the end of the
// log, after whatever else the boot wrote.
TEST_P(CompletionValue, IsLoggedAsText) {
  rt.put_asset("vornix.js", GetParam().first);
  rt.surface_changed(8, 8);
  EXPECT_EQ(rt.log_messages().back(), std::string("HTML5 bootloader returned: ") + GetParam().second);
}

// The names are picked by position, so this list must keep the order and length of the Values list
// below: index 3, for example, is the café text and is named Unicode. A case added there needs a
// name here, or the index runs past the array. The test framework wants the names unique and free
// of spaces and punctuation.
std::string completion_case_name(const ::testing::TestParamInfo<std::pair<const char*, const char*>>& info) {
  static const char* const names[] = {"Sum", "Empty", "Declaration", "Unicode", "ThrowingToString", "NullPrototype"};
  return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Texts, CompletionValue,
                         ::testing::Values(std::make_pair("1+1", "2"), std::make_pair("", "undefined"),
                                           std::make_pair("function f() { return 3; }", "undefined"),
                                           std::make_pair("'caf\\u00e9 \\u{1F600}'", "café 😀"),
                                           // A completion value whose toString throws has no string form.
                                           std::make_pair("({ toString() { throw new Error('no'); } })",
                                                          "(no string form)"),
                                           std::make_pair("Object.create(null)", "(no string form)")),
                         completion_case_name);

TEST_F(VornixTest, SyntaxErrorIsReportedOnceWithNameAndLine) {
  rt.boot_for_eval();
  EXPECT_JS("_utils.execScript('var a = 1;\\nvar b = 2;\\nvar = 3;', 'third.js')", "undefined");
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 2u);
  // The stack trace is the error's own stack property: where the compile was asked for.
  EXPECT_EQ(lines[0].rfind("Error compiling/running script: third.js:3:SyntaxError: Unexpected token '=':\n"
                           "SyntaxError: Unexpected token '='\n",
                           0),
            0u)
      << lines[0];
  // This line follows a failed compile too, so it marks the end of the run and not its success.
  EXPECT_EQ(lines[1], "Executed JS");
  EXPECT_EQ(rt.host_calls(), (Calls{{"error", "SyntaxError: Unexpected token '='", "third.js", "3"}}));
}

TEST_F(VornixTest, GlobalsOfOneRunAreSeenByTheNext) {
  rt.boot_for_eval(8, 8, "var fromBootstrap = 'b';");
  EXPECT_JS("var fromFirst = 1; fromBootstrap", "b");
  EXPECT_JS("fromFirst + 1", "2");
  // The nested run has finished when execScript returns, so the next statement can already read
  // its global: 1 + 41 = 42.
  EXPECT_JS("_utils.execScript('var fromNested = fromFirst + 41;', 'n.js'); fromNested", "42");
}

TEST_F(VornixTest, CallbackDefinedInBootstrapReportsFunctionAndScriptName) {
  rt.boot_for_eval(8, 8, "function _mouseMoveCallback(p, x, y) {\n  throw new Error('move ' + p);\n}\n");
  rt.touch(7, 1, 2, false, false);
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(
      lines[0].rfind(
          "Error calling: _mouseMoveCallback:2:Error: move 7:\nError: move 7\n    at _mouseMoveCallback (vornix.js:2:",
          0),
      0u)
      << lines[0];
  EXPECT_EQ(rt.host_calls(), (Calls{{"error", "Error: move 7", "vornix.js", "2"}}));
}

TEST_F(VornixTest, ThrownNonObjectsHaveTheirTextAndNoStack) {
  rt.boot_for_eval();
  rt.clear_log();
  EXPECT_JS("_utils.execScript('throw \"plain text\"', 's.js')", "undefined");
  // A primitive has no stack property, so the report ends right after the text. Index 0 is the
  // newest report in each of these checks because an evaluation starts with an empty log.
  EXPECT_EQ(rt.log_messages()[0], "Error compiling/running script: s.js:1:plain text:\n");
  EXPECT_JS("_utils.execScript('throw 42', 'n.js')", "undefined");
  EXPECT_EQ(rt.log_messages()[0], "Error compiling/running script: n.js:1:42:\n");
  EXPECT_JS("_utils.execScript('throw Object.create(null)', 'o.js')", "undefined");
  // No string form of its own: the engine's message text stands in.
  EXPECT_EQ(rt.log_messages()[0], "Error compiling/running script: o.js:1:[object Object]:\n");
  EXPECT_EQ(rt.host_calls()[0], (HostCall{"error", "[object Object]", "o.js", "1"}));
}

TEST_F(VornixTest, ReportConvertsTheExceptionOnceForLogAndHost) {
  rt.boot_for_eval();
  // A thrown object whose string form changes on every conversion: the log
  // line and the host's error method get the text of the one conversion.
  EXPECT_JS(
      "var conversions = 0; _utils.execScript('throw { toString() { return \"text \" + ++conversions; } }', "
      "'t.js'); conversions",
      "1");
  EXPECT_EQ(rt.log_messages()[0], "Error compiling/running script: t.js:1:text 1:\n");
  EXPECT_EQ(rt.host_calls()[0], (HostCall{"error", "text 1", "t.js", "1"}));
}

TEST_F(VornixTest, ExceptionWhoseStackGetterThrowsIsStillReported) {
  rt.boot_for_eval();
  EXPECT_JS(
      "_utils.execScript('var e = new Error(\"odd\"); Object.defineProperty(e, \"stack\", "
      "{ get() { throw 1; } }); throw e;', 'g.js')",
      "undefined");
  EXPECT_EQ(rt.log_messages()[0], "Error compiling/running script: g.js:1:Error: odd:\n");
}

TEST_F(VornixTest, GlobalWhoseGetterThrowsIsReportedNotCalled) {
  rt.boot_for_eval(8, 8,
                   "Object.defineProperty(globalThis, '_touchCoordinatesCallback', "
                   "{ get() { throw new Error('getter'); } });");
  rt.multitouch(1, 2, 3);
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Error calling: _touchCoordinatesCallback:1:Error: getter:\n", 0), 0u) << lines[0];
  // The engine is left clean: the next frame runs.
  EXPECT_JS("1 + 2", "3");
}

TEST_F(VornixTest, CallingANonFunctionGlobalChangesNothing) {
  // One global holds a number and the other undefined, and the move callback is not defined at
  // all. The touch below sets both flags, so it comes to all three.
  rt.boot_for_eval(8, 8, "var _mouseDownCallback = 5; var _mouseUpCallback;");
  rt.touch(0, 0, 0, true, true);
  EXPECT_TRUE(rt.log_messages().empty());
  EXPECT_TRUE(rt.host_calls().empty());
}

TEST_F(VornixTest, NewArrayBuffersAreZeroFilled) {
  rt.boot_for_eval();
  EXPECT_JS("var b = new Uint8Array(new ArrayBuffer(16)); b.length + ':' + b.every(v => v === 0)", "16:true");
  // 1 << 20 doubles take 8 MiB, against the 16 bytes above.
  EXPECT_JS("new Float64Array(1 << 20).every(v => v === 0)", "true");
}

TEST_F(VornixTest, NestedRunsReportTheirOwnErrorsAndTheOuterGoesOn) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var after = [];"
      "_utils.execScript(\"after.push(1); _utils.execScript('null.x', 'inner.js'); after.push(2);"
      " throw new Error('outer');\", 'outer.js');"
      "after.push(3); after.join()",
      "1,2,3");
  Calls calls = rt.host_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][0], "error");
  EXPECT_EQ(calls[0][2], "inner.js");
  EXPECT_EQ(calls[1], (HostCall{"error", "Error: outer", "outer.js", "1"}));
}

TEST_F(VornixTest, ErrorCaughtAtTheStackLimitIsStillReportedWithItsText) {
  rt.boot_for_eval();
  // At the deepest point there is no stack left to run toString: the report
  // still carries the error's text and the script's name.
  EXPECT_JS(
      "function deep() { try { return deep(); } catch (e) {"
      " _utils.execScript('throw new RangeError(\"at the limit\")', 'limit.js'); return 0; } }"
      "deep(); 'done'",
      "done");
  auto calls = rt.host_calls();
  ASSERT_FALSE(calls.empty());
  for (auto& call : calls) {
    ASSERT_EQ(call[0], "error");
    EXPECT_NE(call[1], "(exception without a string form)");
  }
}

TEST_F(VornixTest, RunawayRecursionIsARangeError) {
  rt.boot_for_eval();
  EXPECT_JS("function down(n) { return down(n + 1) + 1; } try { down(0) } catch (e) { e.constructor.name }",
            "RangeError");
  EXPECT_JS("_utils.execScript('function f() { f(); } f();', 'deep.js')", "undefined");
  EXPECT_EQ(rt.log_messages()[0].rfind(
                "Error compiling/running script: deep.js:1:RangeError: Maximum call stack size exceeded", 0),
            0u);
}

TEST_F(VornixTest, ConsoleIsTheLibrarysNotTheEngines) {
  rt.boot_for_eval();
  EXPECT_JS("Object.keys(console).join() + ' ' + console.log.length", "log 0");
  EXPECT_JS("typeof console.warn", "undefined");
  EXPECT_JS("console.log('ours'); 0", "0");
  EXPECT_EQ(rt.host_calls(), (Calls{{"log", "ours"}}));
}

// Rejections no handler took wait for _utils.takeUnhandledRejections, which
// answers them as [promise, reason, stack] triples, oldest first, and
// forgets them.
TEST_F(VornixTest, UnhandledRejectionsWaitUntilThePageTakesThem) {
  rt.boot_for_eval();
  struct Case {
    const char* code;
    const char* taken;
  } cases[] = {
      {"var p1 = Promise.reject(new Error('first')); (async function () { throw new RangeError('second'); })(); 0",
       "2 Error: first,RangeError: second true"},
      // Taken once: the list is then empty.
      {"0", "0 "},
      // A handler that comes later takes the rejection back.
      {"var p2 = Promise.reject(3); p2.catch(function () {}); Promise.reject(4).then(null, function () {}); 0", "0 "},
      {"new Promise(function (resolve, reject) { reject(undefined); }); Promise.resolve(5); 0", "1 undefined true"},
      // At most 256 wait; the oldest go first.
      {"for (var i = 0; i < 300; i++) Promise.reject(i); 0", "256 44,45,46 true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_JS(c.code, "0");
    EXPECT_JS(
        "var r = _utils.takeUnhandledRejections();"
        "r.length + ' ' + r.slice(0, 3).map(function (pair) { return String(pair[1]); }).join() +"
        "(r.length ? ' ' + r.every(function (pair) { return pair[0] instanceof Promise && pair.length === 3; }) : '')",
        c.taken);
  }
  // A reason that is no Error comes with the stack of where the promise was
  // rejected; an Error has its own, and a rejection outside any script none.
  EXPECT_JS(
      "function rejecter(value) { return new Promise(function (resolve, reject) { reject(value); }); }"
      "function outer() { rejecter('plain'); rejecter(new TypeError('own')); } outer();"
      "var r = _utils.takeUnhandledRejections();"
      "[/^    at eval .*\\n    at rejecter .*\\n    at outer /.test(r[0][2]), r[1][2]].join()",
      "true,");
  // Arguments are neither read nor converted.
  EXPECT_JS(
      "var touched = false; _utils.takeUnhandledRejections({ valueOf() { touched = true; } }).length + ' ' + touched",
      "0 false");
}
