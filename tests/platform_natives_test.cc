// _utils.decodeUTF8, _utils.encodeUTF8, _utils.monotonicTime,
// _utils.randomBytes and _utils.adjustExternalMemory.
#include "harness/runtime.h"

using vxtest::VornixTest;

TEST_F(VornixTest, DecodeUTF8ReadsEveryByteAndReplacesIllFormedSequences) {
  rt.boot_for_eval();
  // Each case: bytes (as a list) and the JSON of the text.
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"[104, 105]", "\"hi\""},
      {"[97, 0, 98]", "\"a\\u0000b\""},            // a zero byte is a character
      {"[0xEF, 0xBB, 0xBF, 65]", "\"\\ufeffA\""},  // a BOM is kept (TextDecoder drops it)
      {"[0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80]", "\"\\u00e9\\ud83d\\ude00\""},
      {"[0xC0, 0x80]", "\"\\ufffd\\ufffd\""},                            // overlong
      {"[0xED, 0xA0, 0x80]", "\"\\ufffd\\ufffd\\ufffd\""},               // an encoded surrogate
      {"[0xE2, 0x82, 65]", "\"\\ufffdA\""},                              // a sequence cut short
      {"[0xF4, 0x90, 0x80, 0x80]", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // beyond U+10FFFF
      {"[0xFF]", "\"\\ufffd\""},
      {"[]", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::string bytes = c.bytes;
    auto json = [](const std::string& expr) {
      return "JSON.stringify(" + expr +
             ").replace(/[\\u007f-\\uffff]/g, function (ch) {"
             " return '\\\\u' + ch.charCodeAt(0).toString(16).padStart(4, '0'); })";
    };
    EXPECT_JS(json("_utils.decodeUTF8(new Uint8Array(" + bytes + "))"), c.text);
    EXPECT_JS(json("_utils.decodeUTF8(new Uint8Array(" + bytes + ").buffer)"), c.text);
    // A view's own range only, wherever it sits in its buffer.
    EXPECT_JS(json("(function (b) { var all = new Uint8Array(b.length + 6); all.fill(120); all.set(b, 3);"
                   " return _utils.decodeUTF8(new DataView(all.buffer, 3, b.length)); })(" +
                   bytes + ")"),
              c.text);
  }
  EXPECT_JS("[_utils.decodeUTF8(), _utils.decodeUTF8('abc'), _utils.decodeUTF8({ length: 2 })].join('|')", "||");
  // A long text comes whole, in one piece.
  EXPECT_JS(
      "var big = new Uint8Array(3 << 20); big.fill(0x61); for (var i = 0; i < big.length; i += 1000) big[i] = 0x0a;"
      "var t = _utils.decodeUTF8(big); [t.length, t.split('\\n').length - 1].join()",
      "3145728,3146");
}

TEST_F(VornixTest, EncodeUTF8GivesTheBytesOfTheStringConversion) {
  rt.boot_for_eval();
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"'hi'", "104,105"},
      {"'\\u00e9\\ud83d\\ude00'", "195,169,240,159,152,128"},
      {"'\\ud800x'", "239,191,189,120"},  // a lone surrogate
      {"'a\\u0000b'", "97,0,98"},
      {"12.5", "49,50,46,53"},
      {"''", ""},
      {"undefined", "117,110,100,101,102,105,110,101,100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_JS(std::string("var b = _utils.encodeUTF8(") + c.text +
                  "); (b instanceof ArrayBuffer) + ' ' + new Uint8Array(b).join()",
              std::string("true ") + c.bytes);
  }
  EXPECT_JS("var s = 'x\\u4e2d'.repeat(100000); _utils.decodeUTF8(_utils.encodeUTF8(s)) === s", "true");
  EXPECT_JS("try { _utils.encodeUTF8({ toString() { throw new Error('no text'); } }); 'none' } catch (e) { e.message }",
            "no text");
}

TEST_F(VornixTest, MonotonicTimeHasMicrosecondsAndNeverGoesBack) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var t = [], fraction = false, back = false;"
      "for (var i = 0; i < 2000; i++) t.push(_utils.monotonicTime());"
      "for (var i = 1; i < t.length; i++) { if (t[i] < t[i - 1]) back = true; if (t[i] % 1 !== 0) fraction = true; }"
      "[typeof t[0], back, fraction, t[t.length - 1] - t[0] < 1000].join()",
      "number,false,true,true");
  // It follows the wall clock's pace.
  EXPECT_JS(
      "var m0 = _utils.monotonicTime(), d0 = Date.now(); while (Date.now() - d0 < 30) {}"
      "var elapsed = _utils.monotonicTime() - m0; elapsed >= 29 && elapsed < 1000",
      "true");
}

TEST_F(VornixTest, RandomBytesFillsTheViewsOwnRange) {
  rt.boot_for_eval();
  EXPECT_JS(
      "var all = new Uint8Array(96); _utils.randomBytes(all.subarray(16, 80));"
      "var zeroOutside = true;"
      "for (var i = 0; i < 96; i++) if ((i < 16 || i >= 80) && all[i] !== 0) zeroOutside = false;"
      "var inside = all.slice(16, 80), distinct = new Set(inside).size;"
      "[zeroOutside, distinct > 20].join()",
      "true,true");
  EXPECT_JS(
      "var a = new Uint32Array(8), b = new Uint32Array(8); _utils.randomBytes(a); _utils.randomBytes(b);"
      "a.join() !== b.join()",
      "true");
  EXPECT_JS(
      "var plain = [0, 0]; _utils.randomBytes(plain); _utils.randomBytes(new ArrayBuffer(4)); _utils.randomBytes();"
      "plain.join()",
      "0,0");
}

// Each call answers the engine's own count of memory held outside its heap
// (what its collector sees), from where the count stood: changes add up,
// truncated; the count stays within 0 and 1 TiB; anything but a finite
// number changes nothing and runs no script.
TEST_F(VornixTest, AdjustExternalMemoryChangesTheEnginesCountWithinItsBounds) {
  rt.boot_for_eval();
  EXPECT_JS("var base = _utils.adjustExternalMemory(0); typeof base === 'number' && base >= 0", "true");
  struct Case {
    const char* argument;
    const char* count;  // afterwards, as an expression of base
  } cases[] = {
      {"1000", "base + 1000"},
      {"-400", "base + 600"},
      {"2.9", "base + 602"},
      {"'500'", "base + 602"},
      {"NaN", "base + 602"},
      {"Infinity", "base + 602"},
      {"{ valueOf: function () { throw new Error('ran'); } }", "base + 602"},
      {"", "base + 602"},
      {"-1e15", "0"},
      {"1e20", "1099511627776"},
      {"-1e20", "0"},
      {"base", "base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_JS(std::string("_utils.adjustExternalMemory(") + c.argument + ") === " + c.count, "true");
    EXPECT_JS(std::string("_utils.adjustExternalMemory(0) === ") + c.count, "true");
  }
}
