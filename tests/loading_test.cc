// _utils.loadStringAsset and _utils.execScript.
#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<HostCall>;

// Each case is checked three ways: the value the script gets, the two log lines, and the single
// host call. A missing asset, an empty one and one that starts with a zero byte all give the same
// empty string, so a script cannot tell them apart by the value.
TEST_F(VornixTest, LoadStringAssetGivesTheTextUpToItsFirstZeroByte) {
  rt.boot_for_eval();
  // This is 29 bytes of UTF-8 but 26 UTF-16 units in the script: é takes two bytes and one unit,
  // the emoji four bytes and two units. The emoji starts at index 23, which the codePointAt case
  // reads.
  rt.put_asset("level.txt", "first line\nsecond caf\xC3\xA9 \xF0\x9F\x98\x80\n");
  // The explicit length keeps the bytes after the zero; built from the bare literal, the string
  // would end at "abc" and the case would prove nothing.
  rt.put_asset("cut.bin", std::string("abc\0def", 7));
  rt.put_asset("zero-first.bin", std::string("\0abc", 4));
  rt.put_asset("empty.txt", "");
  rt.put_asset("big.txt", std::string(1 << 20, 'q'));
  rt.put_asset("caf\xC3\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD.txt", "named");
  // The name is the text the host is asked for, not always an asset put above: a call without an
  // argument asks for "undefined", and the number 42 asks for "42".
  struct Case {
    const char* name;
    const char* code;
    std::string result;
  } cases[] = {
      {"level.txt", "_utils.loadStringAsset('level.txt')", "first line\nsecond caf\xC3\xA9 \xF0\x9F\x98\x80\n"},
      {"level.txt", "var t = _utils.loadStringAsset('level.txt'); t.length + ' ' + t.codePointAt(23).toString(16)",
       "26 1f600"},
      {"cut.bin", "JSON.stringify(_utils.loadStringAsset('cut.bin'))", "\"abc\""},
      {"zero-first.bin", "JSON.stringify(_utils.loadStringAsset('zero-first.bin'))", "\"\""},
      {"empty.txt", "JSON.stringify(_utils.loadStringAsset('empty.txt'))", "\"\""},
      {"missing.txt", "JSON.stringify(_utils.loadStringAsset('missing.txt'))", "\"\""},
      {"big.txt", "var b = _utils.loadStringAsset('big.txt'); b.length + ' ' + /^q+$/.test(b)", "1048576 true"},
      {"undefined", "JSON.stringify(_utils.loadStringAsset())", "\"\""},
      // Names beyond ASCII reach the host as the same characters.
      {"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD.txt", "_utils.loadStringAsset('caf\\u00e9 \\u{1F600} \\u4e2d.txt')",
       "named"},
      {"42", "typeof _utils.loadStringAsset(42)", "string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_JS(c.code, c.result);
    std::string name = c.name;
    // A missing asset logs the same "Loaded" line as a found one. The comparison is exact, so
    // entries of an earlier case must be gone by now.
    EXPECT_EQ(rt.log_messages(), (Lines{"readAsset " + name, "Loaded string asset '" + name + "'"}));
    EXPECT_EQ(rt.host_calls(), (Calls{{"readAsset", name}}));
  }
}

// Unlike the string loader, zero bytes neither end the data nor get dropped, and bytes above 127
// arrive unchanged.
TEST_F(VornixTest, LoadBinaryAssetGivesEveryByteInAnArrayBuffer) {
  rt.boot_for_eval();
  // The literal is split because a hex escape takes in every hex digit after it: "\x80abc" would
  // be read as one escape. The length 8 counts the written zero at the end.
  rt.put_asset("model.bin", std::string("\0\x01\xFF\x80"
                                        "abc\0",
                                        8));
  rt.put_asset("empty.bin", "");
  rt.put_asset("big.bin", std::string(1 << 20, '\x7F'));
  rt.put_asset("caf\xC3\xA9.bin", "named");
  struct Case {
    const char* name;
    const char* code;
    const char* result;
    // The byte count expected in the log line. It is 0 for an empty asset, a missing one and names
    // that match none.
    int bytes;
  } cases[] = {
      {"model.bin",
       "var b = _utils.loadBinaryAsset('model.bin'), first = b;"
       "[b instanceof ArrayBuffer, b.byteLength, new Uint8Array(b).join(' ')].join()",
       "true,8,0 1 255 128 97 98 99 0", 8},
      {"empty.bin", "var b = _utils.loadBinaryAsset('empty.bin'); b instanceof ArrayBuffer && b.byteLength", "0", 0},
      {"missing.bin", "_utils.loadBinaryAsset('missing.bin').byteLength", "0", 0},
      {"big.bin", "new Uint8Array(_utils.loadBinaryAsset('big.bin')).every(x => x === 127)", "true", 1 << 20},
      // Each call gives a buffer of its own, which the script may write.
      {"model.bin",
       "var c = new Uint8Array(_utils.loadBinaryAsset('model.bin')); c[0] = 9;"
       "c[0] + ' ' + new Uint8Array(first)[0]",
       "9 0", 8},
      {"caf\xC3\xA9.bin", "String.fromCharCode.apply(null, new Uint8Array(_utils.loadBinaryAsset('caf\\u00e9.bin')))",
       "named", 5},
      {"undefined", "_utils.loadBinaryAsset().byteLength", "0", 0},
      {"42", "_utils.loadBinaryAsset(42).byteLength", "0", 0},
  };
  // The order of the cases matters: the first leaves its buffer in the global "first", and a later
  // one writes 9 into a fresh buffer and checks that "first" still starts with 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_JS(c.code, c.result);
    std::string name = c.name;
    EXPECT_EQ(rt.log_messages(), (Lines{"readAsset " + name,
                                        "Loaded binary asset '" + name + "' (" + std::to_string(c.bytes) + " bytes)"}));
    EXPECT_EQ(rt.host_calls(), (Calls{{"readAsset", name}}));
  }
  // The name is converted before the host is asked, so an exception from toString reaches the
  // script's own catch and no asset is read.
  EXPECT_JS(
      "try { _utils.loadBinaryAsset({ toString() { throw new Error('no name'); } }); 'none' }"
      " catch (e) { e.message }",
      "no name");
  EXPECT_TRUE(rt.host_calls().empty());
}

// Declarations made by the script become globals (g1 + g2() is 5 + 6 = 11), while a local of the
// calling function stays out of its sight. The value of its last expression is dropped, so the
// call gives undefined.
TEST_F(VornixTest, ExecScriptRunsInTheGlobalScopeAndDropsItsValue) {
  rt.boot_for_eval();
  struct Case {
    const char* code;
    const char* result;
  } cases[] = {
      {"_utils.execScript('var g1 = 5; function g2() { return 6; }', 'defs.js'); g1 + g2()", "11"},
      {"(function () { var secret = 1; _utils.execScript('var seen = typeof secret;', 's.js'); return seen; })()",
       "undefined"},
      {"String(_utils.execScript('1+1', 'sum.js'))", "undefined"},
      {"String(_utils.execScript('g1 = 7; g1', 'again.js')) + ' ' + g1", "undefined 7"},
      // Arguments beyond the name are neither read nor converted.
      {"_utils.execScript('var g3 = 1;', 'x.js', { toString() { throw new Error('read'); } }); g3", "1"},
      {"_utils.execScript(); typeof undefined", "undefined"},
  };
  // All cases share one global scope: the one that sets g1 to 7 changes the variable declared by
  // the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_JS(c.code, c.result);
    EXPECT_EQ(rt.log_messages(), Lines{"Executed JS"});
    // Script errors reach the host as an "error" call, so an empty list also shows that no case
    // failed quietly, not even the call without arguments.
    EXPECT_TRUE(rt.host_calls().empty());
  }
}

TEST_F(VornixTest, ExecScriptErrorsNameTheScriptAndLine) {
  rt.boot_for_eval();
  struct Case {
    const char* code;
    // The call holds "error", the message, the script's name and the line as text. The name is
    // "undefined" when none was passed, and a thrown string is its own message, without an error
    // type before it.
    HostCall error;
    // Just the start of the log entry, up to its first newline; what follows is left open.
    const char* log_start;
  } cases[] = {
      {"_utils.execScript('var a = 1;\\nvar = 2;', 'level.js')",
       {"error", "SyntaxError: Unexpected token '='", "level.js", "2"},
       "Error compiling/running script: level.js:2:SyntaxError: Unexpected token '=':\n"},
      {"_utils.execScript('var a = 1;\\n\\nthrow new RangeError(\"deep\");', 'level.js')",
       {"error", "RangeError: deep", "level.js", "3"},
       "Error compiling/running script: level.js:3:RangeError: deep:\n"},
      {"_utils.execScript('null.x')",
       {"error", "TypeError: Cannot read properties of null (reading 'x')", "undefined", "1"},
       "Error compiling/running script: undefined:1:TypeError: Cannot read properties of null (reading 'x'):\n"},
      {"_utils.execScript('\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n\\n}', '\\u{1F3AE} level.js')",
       {"error", "SyntaxError: Unexpected token '}'", "\xF0\x9F\x8E\xAE level.js", "12"},
       "Error compiling/running script: \xF0\x9F\x8E\xAE level.js:12:SyntaxError: Unexpected token '}':\n"},
      {"_utils.execScript('throw \"\\u{1F600}\"', 'caf\\u00e9.js')",
       {"error", "\xF0\x9F\x98\x80", "caf\xC3\xA9.js", "1"},
       "Error compiling/running script: caf\xC3\xA9.js:1:\xF0\x9F\x98\x80:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The caller carries on after the call as after a successful run.
    EXPECT_JS(std::string("var r = ") + c.code + "; 'after ' + r", "after undefined");
    Lines lines = rt.log_messages();
    // An ASSERT, since the lines are indexed below and a shorter list would be read past its end.
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // rfind with position 0 can match just at the start, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind(c.log_start, 0), 0u) << lines[0];
    // The closing line is logged after a failure too, so it does not mean that the script
    // succeeded.
    EXPECT_EQ(lines[1], "Executed JS");
    EXPECT_EQ(rt.host_calls(), Calls{c.error});
  }
}

TEST_F(VornixTest, NestedExecScriptsReportTheirOwnErrors) {
  rt.boot_for_eval();
  // Level k runs level k + 1, notes that it is back, then fails on its line 2
  // under its own name.
  EXPECT_JS(
      "var back = [];"
      "function level(k) {"
      "  var inner = k < 10 ? '_utils.execScript(' + JSON.stringify(level(k + 1)) + ', \"level' + (k + 1) + '.js\"); ' "
      ": '';"
      "  return inner + 'back.push(' + k + ');\\nnull.f' + k + '();';"
      "}"
      "_utils.execScript(level(1), 'level1.js');"
      "back.join()",
      "10,9,8,7,6,5,4,3,2,1");
  Calls calls = rt.host_calls();
  Lines lines = rt.log_messages();
  ASSERT_EQ(calls.size(), 10u);
  ASSERT_EQ(lines.size(), 20u) << ::testing::PrintToString(lines);
  for (int i = 0; i < 10; ++i) {
    int k = 10 - i;  // the innermost fails first
    std::string name = "level" + std::to_string(k) + ".js";
    std::string text = "TypeError: Cannot read properties of null (reading 'f" + std::to_string(k) + "')";
    EXPECT_EQ(calls[i], (HostCall{"error", text, name, "2"}));
    EXPECT_EQ(lines[2 * i].rfind("Error compiling/running script: " + name + ":2:" + text + ":\n", 0), 0u)
        << lines[2 * i];
    EXPECT_EQ(lines[2 * i + 1], "Executed JS");
  }
}
