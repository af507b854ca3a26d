// alert, console, localStorage, _app, _audio and _paymentSystem: log lines,
// host calls, results, texts crossing to Java and back, faults.
#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<HostCall>;
using Calls16 = std::vector<std::vector<std::u16string>>;

namespace {

// One script and what it must leave behind. The lists are compared in full, so an empty log or
// calls means that nothing may be written or called, and a case cannot pass with an extra line.
struct ServiceCase {
  // Evaluated in the runtime shared by the whole table, so variables and stored values outlive the
  // case.
  std::string code;
  // The value of the script as text; an exception that escapes is expected as "throw:" followed by
  // the error's text.
  std::string result;
  Lines log;
  // Each call is the host method's name followed by its arguments as texts, so the number 5 stored
  // by a script appears as "5".
  Calls calls;
};

// Cases run in order and build on each other: one stores 'k' and the next reads it back, so
// reordering a table can break it. The log and the calls, by contrast, are expected to hold just
// what the case itself produced.
void run_cases(vxtest::Runtime& rt, const std::vector<ServiceCase>& cases) {
  for (const ServiceCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(rt.eval(c.code), c.result);
    EXPECT_EQ(rt.log_messages(), c.log);
    EXPECT_EQ(rt.host_calls(), c.calls);
  }
}

}  // namespace

// The position of a log line relative to the output of toString fixes the order of work. alert,
// vibrate and execute write their line before they convert the argument, while console.log has to
// convert first because the line contains the text. Arguments beyond those a service uses must not
// be read, which the toString that throws in second place would reveal.
TEST_F(VornixTest, PageServicesWriteTheirLinesAndCallTheHost) {
  rt.boot_for_eval();
  // Integers for _audio.handle follow script ToInt32: 4294967297 is 2^32 + 1 and arrives as 1,
  // 4294967295 arrives as -1, 2.9 as 2, -2.9 as -2 and '0x10' as 16. The third argument arrives as
  // a boolean: 256, whose low eight bits are zero, is expected as false, while -1 and 1 give true.
  // A missing value is stored as the text "undefined", whereas an unknown key reads as the value
  // undefined; the typeof checks keep the two apart.
  run_cases(
      rt,
      {
          {"alert('x')", "undefined", {"__alert"}, {}},
          {"alert({ toString() { console.log('from toString'); return 'm'; } })",
           "undefined",
           {"__alert", "JS.console: from toString"},
           {{"log", "from toString"}}},
          {"alert()", "undefined", {"__alert"}, {}},
          {"console.log()", "undefined", {"JS.console: undefined"}, {{"log", "undefined"}}},
          {"console.log(12.5)", "undefined", {"JS.console: 12.5"}, {{"log", "12.5"}}},
          {"console.log('a', 'b')", "undefined", {"JS.console: a"}, {{"log", "a"}}},
          {"console.log('a', { toString() { throw new Error('extra read'); } })",
           "undefined",
           {"JS.console: a"},
           {{"log", "a"}}},
          {"console.log('100% %s %d')", "undefined", {"JS.console: 100% %s %d"}, {{"log", "100% %s %d"}}},
          {"console.log(null)", "undefined", {"JS.console: null"}, {{"log", "null"}}},
          {"console.log({ toString() { return 'obj'; } })", "undefined", {"JS.console: obj"}, {{"log", "obj"}}},
          {"String(localStorage.getItem('unknown')) + ' ' + (localStorage.getItem('unknown') === undefined)",
           "undefined true",
           {},
           {{"storeGetString", "unknown"}, {"storeGetString", "unknown"}}},
          {"localStorage.setItem('k')", "undefined", {}, {{"storeSetString", "k", "undefined"}}},
          {"var v = localStorage.getItem('k'); typeof v + ':' + v", "string:undefined", {}, {{"storeGetString", "k"}}},
          {"localStorage.setItem('k', 5)", "undefined", {}, {{"storeSetString", "k", "5"}}},
          {"var v = localStorage.getItem('k'); typeof v + ':' + v + ':' + (v === '5')",
           "string:5:true",
           {},
           {{"storeGetString", "k"}}},
          {"localStorage.setItem()", "undefined", {}, {{"storeSetString", "undefined", "undefined"}}},
          {"localStorage.setItem({ toString() { console.log('key'); return 'k2'; } }, "
           "{ toString() { console.log('value'); return 'v2'; } })",
           "undefined",
           {"JS.console: key", "JS.console: value"},
           {{"log", "key"}, {"log", "value"}, {"storeSetString", "k2", "v2"}}},
          {"localStorage.getItem('k2')", "v2", {}, {{"storeGetString", "k2"}}},
          {"localStorage.removeItem()", "undefined", {}, {{"storeRemove", "undefined"}}},
          {"localStorage.removeItem('k2'); String(localStorage.getItem('k2'))",
           "undefined",
           {},
           {{"storeRemove", "k2"}, {"storeGetString", "k2"}}},
          {"_app.vibrate(200)", "undefined", {"__vibrate"}, {{"vibrate", "200"}}},
          {"_app.vibrate({ toString() { console.log('conv'); return '50'; } })",
           "undefined",
           {"__vibrate", "JS.console: conv"},
           {{"log", "conv"}, {"vibrate", "50"}}},
          {"_app.execute('open:https://example.org/?a=1&b=2')",
           "undefined",
           {"__execute"},
           {{"execute", "open:https://example.org/?a=1&b=2"}}},
          {"_app.execute({ toString() { console.log('conv'); return 'x'; } })",
           "undefined",
           {"__execute", "JS.console: conv"},
           {{"log", "conv"}, {"execute", "x"}}},
          {"_audio.handle()", "undefined", {}, {{"handleAudio", "0", "undefined", "false", "0"}}},
          {"_audio.handle(3, 'x', 256, -1)", "undefined", {}, {{"handleAudio", "3", "x", "false", "-1"}}},
          {"_audio.handle(4294967297, 'y', -1, 4294967295)",
           "undefined",
           {},
           {{"handleAudio", "1", "y", "true", "-1"}}},
          {"_audio.handle(2.9, 7, true, -2.9)", "undefined", {}, {{"handleAudio", "2", "7", "true", "-2"}}},
          {"_audio.handle('12', null, 1, '0x10', 'extra')",
           "undefined",
           {},
           {{"handleAudio", "12", "null", "true", "16"}}},
          {"var order = [];"
           "function arg(n, v) { return { valueOf() { order.push(n); return v; }, toString() { order.push(n); return "
           "String(v); } }; }"
           "_audio.handle(arg('a', 1), arg('b', 'p'), arg('c', 1), arg('d', 2), arg('e', 3)); order.join()",
           "a,b,c,d",
           {},
           {{"handleAudio", "1", "p", "true", "2"}}},
          // A throwing integer conversion gives 0 and the host is still called.
          {"_audio.handle({ valueOf() { throw new Error('id'); } }, 'z', 1, 2)",
           "throw:Error: id",
           {},
           {{"handleAudio", "0", "z", "true", "2"}}},
          // ... and the later conversions still run their script code.
          {"_audio.handle({ valueOf() { throw new Error('id'); } }, { toString() { console.log('path'); return 'p'; } "
           "},"
           " { valueOf() { console.log('flag'); return 1; } }, 2)",
           "throw:Error: id",
           {"JS.console: path", "JS.console: flag"},
           {{"log", "path"}, {"log", "flag"}, {"handleAudio", "0", "p", "true", "2"}}},
      });
}

TEST_F(VornixTest, PaymentFunctionsPassTheirTextsAndAnswers) {
  rt.boot_for_eval();
  // A Java null must reach the script as undefined. The empty string set further down must stay an
  // empty string, so the two answers are tested separately.
  rt.set_payment_type(nullptr);
  // No approval or receipt result has been set yet, so these rows also fix the starting answers of
  // the test host: false and 0. Rows that set either value have to come after this table.
  run_cases(
      rt,
      {
          {"var t = _paymentSystem.getType(); (t === undefined) + ' ' + typeof t",
           "true undefined",
           {"__paymentSystem_getType"},
           {{"paymentGetType"}}},
          {"_paymentSystem.init('config')", "undefined", {"__paymentSystem_init"}, {{"paymentInit", "config"}}},
          {"_paymentSystem.init()", "undefined", {"__paymentSystem_init"}, {{"paymentInit", "undefined"}}},
          {"_paymentSystem.init({ toString() { console.log('conv'); return 'c'; } })",
           "undefined",
           {"__paymentSystem_init", "JS.console: conv"},
           {{"log", "conv"}, {"paymentInit", "c"}}},
          {"_paymentSystem.exit(1)", "undefined", {}, {{"paymentExit"}}},
          {"_paymentSystem.exit({ valueOf() { throw new Error('read'); }, toString() { throw new Error('read'); } })",
           "undefined",
           {},
           {{"paymentExit"}}},
          {"_paymentSystem.requestPayment('item') === false",
           "true",
           {"__paymentSystem_requestPayment"},
           {{"paymentRequestPayment", "item"}}},
          {"_paymentSystem.requestPayment()",
           "false",
           {"__paymentSystem_requestPayment"},
           {{"paymentRequestPayment", "undefined"}}},
          {"_paymentSystem.requestPayment({ toString() { console.log('conv'); return 'gold'; } })",
           "false",
           {"__paymentSystem_requestPayment", "JS.console: conv"},
           {{"log", "conv"}, {"paymentRequestPayment", "gold"}}},
          {"_paymentSystem.checkReceipt('r')", "0", {}, {{"paymentCheckReceipt", "r"}}},
          {"_paymentSystem.checkReceipt()", "0", {}, {{"paymentCheckReceipt", "undefined"}}},
      });

  rt.set_payment_type("");
  run_cases(rt,
            {{"JSON.stringify(_paymentSystem.getType())", "\"\"", {"__paymentSystem_getType"}, {{"paymentGetType"}}}});
  // The second call passes arguments that getType must ignore, and the two calls must each write
  // their line and ask the host again, so the answer is not kept between calls.
  rt.set_payment_type("store");
  run_cases(rt, {{"_paymentSystem.getType() + ' ' + typeof _paymentSystem.getType(1, 2)",
                  "store string",
                  {"__paymentSystem_getType", "__paymentSystem_getType"},
                  {{"paymentGetType"}, {"paymentGetType"}}}});
  // Surrogates as Java holds them (modified UTF-8 from the harness): an
  // astral character and a lone low surrogate.
  rt.set_payment_type("\xED\xA0\xBD\xED\xB8\x80x\xED\xB0\x80");
  // The three-byte groups stand for D83D, DE00 and DC00. The first two have to join into U+1F600,
  // and the last, which has no partner, has to arrive as it is instead of being replaced by
  // U+FFFD.
  run_cases(rt, {{"_paymentSystem.getType() === '\\u{1F600}x\\uDC00'",
                  "true",
                  {"__paymentSystem_getType"},
                  {{"paymentGetType"}}}});

  rt.set_payment_approves(true);
  // The comparison with true and the typeof make sure that a real boolean arrives, since the
  // number 1 would also pass a loose check.
  run_cases(rt, {{"var p = _paymentSystem.requestPayment('item'); (p === true) + ' ' + typeof p",
                  "true boolean",
                  {"__paymentSystem_requestPayment"},
                  {{"paymentRequestPayment", "item"}}}});

  // Covers both ends of a 32-bit signed integer, so a result that lost its sign or some of its
  // bits on the way to the script would show. The smallest value is written as a subtraction
  // because 2147483648 does not fit an int.
  for (int answer : {-1, 1, 2147483647, -2147483647 - 1}) {
    rt.set_receipt_result(answer);
    run_cases(rt, {{"var r = _paymentSystem.checkReceipt('r'); typeof r + ' ' + r",
                    "number " + std::to_string(answer),
                    {},
                    {{"paymentCheckReceipt", "r"}}}});
  }
}

namespace {

// A text made in the engine and the UTF-16 that Java must receive for it.
struct AwkwardText {
  // Shown in the trace when a text fails, since the text itself may be unprintable or a million
  // units long.
  const char* what;
  // Source of a script expression, not the text itself. It is pasted after "var s = " and after
  // "===", so it may use operators that bind tighter than ===, such as +, but not a conditional or
  // a comma.
  std::string js;
  // Written as UTF-16 units because lone surrogates have no valid UTF-8 form, and comparing
  // through UTF-8 could hide a replaced unit.
  std::u16string utf16;
  std::string log_text;  // what "JS.console: " shows; empty: not compared
};

std::vector<AwkwardText> awkward_texts() {
  std::u16string astral_mb;
  // Each character takes two units, so 1 << 19 of them make 1 << 20 units, the same length as the
  // ASCII text below.
  for (int i = 0; i < (1 << 19); ++i) astral_mb += u"\U0001F600";
  std::u16string ascii_mb(1 << 20, u'z');
  // The script side builds the same text from 12345 letters, the NUL and (1 << 20) - 12346
  // letters, which adds up to 1 << 20 units with the NUL at index 12345.
  ascii_mb[12345] = u'\0';
  // Texts with a NUL are built with an explicit length or count, since a plain literal would end
  // at the NUL. In the expected log text a lone surrogate becomes EF BF BD, the UTF-8 form of
  // U+FFFD, and anything from a NUL on is missing. JSON.stringify already writes the NUL and the
  // lone surrogate as escapes, so that text arrives in the log complete.
  return {
      {"astral characters", "'\\u{1F600} and \\u{10FFFF}'", u"\U0001F600 and \U0010FFFF",
       "\xF0\x9F\x98\x80 and \xF4\x8F\xBF\xBF"},
      {"BMP characters", "'caf\\u00e9 \\u4e2d \\uFFFF'", u"caf\u00e9 \u4e2d \uFFFF",
       "caf\xC3\xA9 \xE4\xB8\xAD \xEF\xBF\xBF"},
      {"NUL inside", "'a\\u0000b'", std::u16string(u"a\0b", 3), "a"},
      {"NUL only", "'\\u0000'", std::u16string(1, u'\0'), ""},
      {"lone high surrogate", "'x\\uD800y'", std::u16string{u'x', 0xD800, u'y'}, "x\xEF\xBF\xBDy"},
      {"lone low surrogate first", "'\\uDFFFy'", std::u16string{0xDFFF, u'y'}, "\xEF\xBF\xBDy"},
      {"high surrogate last", "'x\\uDBFF'", std::u16string{u'x', 0xDBFF}, "x\xEF\xBF\xBD"},
      {"surrogates reversed", "'\\uDC00\\uD800'", std::u16string{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"empty", "''", u"", ""},
      {"1 MB of astral characters", "'\\u{1F600}'.repeat(1 << 19)", astral_mb, ""},
      {"1 MB with a NUL", "'z'.repeat(12345) + '\\u0000' + 'z'.repeat((1 << 20) - 12346)", ascii_mb, ""},
      {"JSON of a game state",
       "JSON.stringify({name: '\\u{1F47E} \\u0396', nul: '\\u0000', lone: '\\uDFFF', list: [1, 2.5, null],"
       " nested: {quote: '\"q\"'}})",
       u"{\"name\":\"\U0001F47E \u0396\",\"nul\":\"\\u0000\",\"lone\":\"\\udfff\",\"list\":[1,2.5,null],"
       u"\"nested\":{\"quote\":\"\\\"q\\\"\"}}",
       "{\"name\":\"\xF0\x9F\x91\xBE \xCE\x96\",\"nul\":\"\\u0000\",\"lone\":\"\\udfff\",\"list\":[1,2.5,null],"
       "\"nested\":{\"quote\":\"\\\"q\\\"\"}}"},
  };
}

}  // namespace

TEST_F(VornixTest, AnyTextRoundTripsThroughStorageExactly) {
  rt.boot_for_eval();
  for (const AwkwardText& t : awkward_texts()) {
    SCOPED_TRACE(t.what);
    // The text as key and as value, back through getItem.
    EXPECT_JS("var s = " + t.js +
                  "; localStorage.setItem(s, s); var back = localStorage.getItem(s);"
                  "(back === s) + ' ' + back.length",
              "true " + std::to_string(t.utf16.size()));
    // Checks the units that Java received, not just that the text came back. Two conversions that
    // damage a text in opposite ways would still satisfy the round trip in the script above.
    EXPECT_EQ(rt.host_calls_utf16(), (Calls16{{u"storeSetString", t.utf16, t.utf16}, {u"storeGetString", t.utf16}}));
    bool present = false;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts that can be a million
    // units long.
    EXPECT_TRUE(rt.stored_utf16(t.utf16, &present) == t.utf16);
    // Needed for the empty text: a stored "" and a missing key could otherwise look the same from
    // the returned string alone.
    EXPECT_TRUE(present);
    // A text that Java made reaches the script whole.
    rt.put_stored_utf16(u"from java", t.utf16);
    // Here the text was never converted from script to Java, so this tests the direction from Java
    // to script on its own.
    EXPECT_JS("localStorage.getItem('from java') === " + t.js, "true");
  }
}

TEST_F(VornixTest, AnyTextReachesEveryHostMethodUnchanged) {
  rt.boot_for_eval();
  for (const AwkwardText& t : awkward_texts()) {
    SCOPED_TRACE(t.what);
    // The script calls each service that takes a text once, in the order of the expected list
    // below. It ends with 0 so that its result does not depend on what the last service returns.
    EXPECT_JS("var s = " + t.js +
                  "; console.log(s); _app.vibrate(s); _app.execute(s); _audio.handle(1, s, 1, 2);"
                  "_paymentSystem.init(s); _paymentSystem.requestPayment(s); _paymentSystem.checkReceipt(s);"
                  "localStorage.removeItem(s); 0",
              "0");
    // handleAudio is the one call with other arguments around the text; they show that its
    // neighbours keep their places and their conversions.
    Calls16 expected = {{u"log", t.utf16},
                        {u"vibrate", t.utf16},
                        {u"execute", t.utf16},
                        {u"handleAudio", u"1", t.utf16, u"true", u"2"},
                        {u"paymentInit", t.utf16},
                        {u"paymentRequestPayment", t.utf16},
                        {u"paymentCheckReceipt", t.utf16},
                        {u"storeRemove", t.utf16}};
    EXPECT_TRUE(rt.host_calls_utf16() == expected);
    // The log lines keep their texts, as far as a C string can hold them.
    Lines lines = rt.log_messages();
    // Five of the eight services called above write a log line; _audio.handle, checkReceipt and
    // removeItem write none. Stopping on another count also protects the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    // The length alone decides whether the log text is compared, which leaves out the two texts of
    // 1 << 20 units. The short texts with an empty log_text, the empty one and the lone NUL, are
    // compared and must leave just the prefix.
    if (t.utf16.size() < 1000) {
      EXPECT_EQ(lines[0], "JS.console: " + t.log_text);
    }
    // Lines after the first carry the service's name without its argument, so they are the same
    // for each text.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
              (Lines{"__vibrate", "__execute", "__paymentSystem_init", "__paymentSystem_requestPayment"}));
  }
}

TEST_F(VornixTest, ErrorReportCarriesTheExceptionTextWhole) {
  rt.boot_for_eval();
  EXPECT_JS("_utils.execScript('throw \"\\\\u{1F600}\\\\uD800\\\\u0000end\"', 'e.js')", "undefined");
  Calls16 calls = rt.host_calls_utf16();
  ASSERT_EQ(calls.size(), 1u);
  // The expected text has 7 units: D83D, DE00, D800, the NUL and "end". The length is given
  // because the constructor would otherwise stop at the NUL. The other arguments are the file name
  // passed to execScript and the line of the error.
  EXPECT_TRUE(calls[0] ==
              (std::vector<std::u16string>{u"error", std::u16string(u"\U0001F600\xD800\0end", 7), u"e.js", u"1"}))
      << vxtest::utf16_to_utf8(calls[0][1]);
}

TEST_F(VornixTest, ThrowingConversionMakesNoHostCallAndReachesTheScript) {
  // bad is defined in the boot script, so each case below can use it without defining it again.
  rt.boot_for_eval(8, 8, "var bad = { toString() { throw new Error('bad'); } };");
  const std::string thrown = "throw:Error: bad";
  // Services that write their line before converting still write it here, although no host call
  // follows. For _audio.handle a failed text conversion prevents the call, unlike a failed integer
  // conversion, which passes 0 and still calls. After execScript fails on its file name, typeof
  // ran shows that the script text was not run either.
  run_cases(rt,
            {
                {"alert(bad)", thrown, {"__alert"}, {}},
                {"console.log(bad)", thrown, {}, {}},
                {"console.log(Symbol('s'))", "throw:TypeError: Cannot convert a Symbol value to a string", {}, {}},
                {"localStorage.getItem(bad)", thrown, {}, {}},
                {"localStorage.setItem(bad, 'v')", thrown, {}, {}},
                {"localStorage.setItem('k', bad)", thrown, {}, {}},
                {"localStorage.removeItem(bad)", thrown, {}, {}},
                {"_app.vibrate(bad)", thrown, {"__vibrate"}, {}},
                {"_app.execute(bad)", thrown, {"__execute"}, {}},
                {"_audio.handle(1, bad, 1, 2)", thrown, {}, {}},
                {"_paymentSystem.init(bad)", thrown, {"__paymentSystem_init"}, {}},
                {"_paymentSystem.requestPayment(bad)", thrown, {"__paymentSystem_requestPayment"}, {}},
                {"_paymentSystem.checkReceipt(bad)", thrown, {}, {}},
                {"_utils.loadStringAsset(bad)", thrown, {}, {}},
                {"_utils.execScript(bad, 'x.js')", thrown, {}, {}},
                {"_utils.execScript('var ran = 1;', bad)", thrown, {}, {}},
                {"typeof ran", "undefined", {}, {}},
                // The very object thrown reaches the caller's catch.
                {"var e2 = new Error('own'); try { localStorage.setItem('k', { toString() { throw e2; } }); 'none' }"
                 " catch (e) { e === e2 }",
                 "true",
                 {},
                 {}},
            });
  // Nothing was stored under the key of the failed setItem.
  bool present = true;
  // present starts as true, so the check below passes only if this lookup clears it.
  rt.stored_utf16(u"k", &present);
  EXPECT_FALSE(present);
}

TEST_F(VornixTest, ServicesLeaveNoJavaLocalReferenceBehind) {
  rt.boot_for_eval();
  // Only k0 is stored. The reads alternate between k0 and k1 through i & 1, so half of 100,000
  // reads find a value and the script must return 50000.
  rt.put_stored("k0", "stored value");
  rt.set_payment_type("store");
  // One frame: 100,000 reads (half of them answered), then every other
  // service many times over.
  EXPECT_JS(
      "var n = 0;"
      "for (var i = 0; i < 100000; i++) if (localStorage.getItem('k' + (i & 1)) !== undefined) n++;"
      "for (var i = 0; i < 2000; i++) {"
      "  localStorage.setItem('s' + (i & 7), '\\u{1F600}' + i); localStorage.removeItem('s' + (i & 3));"
      "  _app.vibrate(i); _app.execute('e'); _audio.handle(i, 'p', 1, 2); _paymentSystem.init('c');"
      "  _paymentSystem.getType(); _paymentSystem.exit(); _paymentSystem.requestPayment('x');"
      "  _paymentSystem.checkReceipt('r'); _utils.loadStringAsset('none');"
      "}"
      "for (var i = 0; i < 200; i++) { console.log(i); _utils.execScript('throw ' + i, 'loop.js'); }"
      "n",
      "50000");
  // Local references made during a native call normally live until that call returns to Java, so a
  // leak in one service would pile up within this single frame. The JVM's own output is searched
  // for a warning; the failure message is cut to its first 2000 characters.
  EXPECT_EQ(rt.jvm_output().find("WARNING"), std::string::npos) << rt.jvm_output().substr(0, 2000);
}

namespace {

// Runs every service once per frame and writes what each gave to the log;
// the harness's eval helper cannot serve here, since it needs the host.
const char kEveryService[] = R"JS(
function _GLDrawFrame() {
  var r = [];
  function step(name, f) {
    try { var v = f(); r.push(name + '=' + (typeof v === 'string' ? JSON.stringify(v) : String(v))); }
    catch (e) { r.push(name + ' threw ' + e); }
  }
  step('alert', function () { return alert('a'); });
  step('log', function () { return console.log('c'); });
  step('getItem', function () { return localStorage.getItem('k'); });
  step('setItem', function () { return localStorage.setItem('k', 'w'); });
  step('removeItem', function () { return localStorage.removeItem('k'); });
  step('vibrate', function () { return _app.vibrate(1); });
  step('execute', function () { return _app.execute('x'); });
  step('handle', function () { return _audio.handle(1, 'p', 1, 2); });
  step('init', function () { return _paymentSystem.init('i'); });
  step('getType', function () { return _paymentSystem.getType(); });
  step('exit', function () { return _paymentSystem.exit(); });
  step('request', function () { return _paymentSystem.requestPayment('item'); });
  step('check', function () { return _paymentSystem.checkReceipt('r'); });
  step('load', function () { return _utils.loadStringAsset('a.txt'); });
  step('exec', function () { return _utils.execScript('throw new Error("e")', 'e.js'); });
  console.log('results ' + r.join(' '));
}
// Many faults within one entry call: each must leave no local reference.
function _touchCoordinatesCallback(p, n) {
  for (var i = 0; i < n; i++) {
    console.log(i); localStorage.getItem('k'); localStorage.setItem('k', 'w'); localStorage.removeItem('k');
    _app.vibrate(1); _app.execute('x'); _audio.handle(1, 'p', 1, 2); _paymentSystem.init('i');
    _paymentSystem.getType(); _paymentSystem.exit(); _paymentSystem.requestPayment('item');
    _paymentSystem.checkReceipt('r'); _utils.loadStringAsset('a.txt'); _utils.execScript('throw 1', 'e.js');
  }
}
function _mouseMoveCallback() { throw new Error('move'); }
function _mouseDownCallback(p) { console.log('down ' + p); }
)JS";

}  // namespace

TEST_F(VornixTest, HostFaultsAreLoggedClearedAndTakenAsNoAnswer) {
  // Assets, stored values and host answers are set before surface_changed, which loads and runs
  // the script. Each answer differs from what a fault must give, so the two result lines can be
  // told apart.
  rt.put_asset("vornix.js", kEveryService);
  rt.put_asset("a.txt", "asset text");
  rt.put_stored("k", "v");
  rt.set_payment_type("store");
  rt.set_payment_approves(true);
  rt.set_receipt_result(5);
  rt.surface_changed(8, 8);

  // Without faults first: the answers that a fault must take away.
  rt.clear_log();
  // The frame runs setItem and then removeItem on 'k', so afterwards the stored value is gone.
  rt.draw_frame();
  const std::string normal =
      "JS.console: results alert=undefined log=undefined getItem=\"v\" setItem=undefined removeItem=undefined "
      "vibrate=undefined execute=undefined handle=undefined init=undefined getType=\"store\" exit=undefined "
      "request=true check=5 load=\"asset text\" exec=undefined";
  // The script logs its results as the last step of the frame, so without faults they are the last
  // line of the log.
  EXPECT_EQ(rt.log_messages().back(), normal);

  // Puts back what the first frame removed. Without it getItem would give undefined for a missing
  // key, and the result would say nothing about the fault.
  rt.put_stored("k", "v");
  rt.throw_from("*");
  // The line expected for a fault names the method twice, once from the native side and once in
  // the exception's message, so a fault credited to the wrong method does not match.
  auto fault = [](const std::string& method) {
    return "Host method " + method + " threw: java.lang.IllegalStateException: host fault in " + method;
  };
  // Compared with the normal frame, the answers fall back to the value for no answer: "v" and
  // "store" become undefined, true becomes false, 5 becomes 0 and the asset text becomes "". No
  // step is marked as having thrown, so the Java exception must not turn into a script exception.
  const std::string results =
      "JS.console: results alert=undefined log=undefined getItem=undefined setItem=undefined removeItem=undefined "
      "vibrate=undefined execute=undefined handle=undefined init=undefined getType=undefined exit=undefined "
      "request=false check=0 load=\"\" exec=undefined";
  // The second frame must give exactly the same lines and calls, which shows that the first one
  // left no pending exception or changed state behind.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    rt.clear_log();
    rt.clear_host_calls();
    rt.draw_frame();
    Lines lines = rt.log_messages();
    // 24 lines come from the steps up to the failed error report, and 3 follow it. The exact count
    // has to hold before the list is split and indexed.
    ASSERT_EQ(lines.size(), 27u) << ::testing::PrintToString(lines);
    Lines before_error(lines.begin(), lines.begin() + 24);
    // A service that writes its own line does so before the host fails, so the line and the fault
    // appear as a pair. The error report at index 22 is put in as its own expected value here,
    // because more text follows its first line; its beginning is checked just below.
    EXPECT_EQ(
        before_error,
        (Lines{"__alert", "JS.console: c", fault("log"), fault("storeGetString"), fault("storeSetString"),
               fault("storeRemove"), "__vibrate", fault("vibrate"), "__execute", fault("execute"), fault("handleAudio"),
               "__paymentSystem_init", fault("paymentInit"), "__paymentSystem_getType", fault("paymentGetType"),
               fault("paymentExit"), "__paymentSystem_requestPayment", fault("paymentRequestPayment"),
               fault("paymentCheckReceipt"), "readAsset a.txt", fault("readAsset"), "Loaded string asset 'a.txt'",
               // the error report of the failing execScript, then the host's error
               lines[22], fault("error")}));
    EXPECT_EQ(lines[22].rfind("Error compiling/running script: e.js:1:Error: e:\n", 0), 0u) << lines[22];
    // execScript still writes its closing line after its script failed and the error report to the
    // host failed too. The results line then precedes its own fault, since console.log writes to
    // the log before it calls the host.
    EXPECT_EQ(Lines(lines.begin() + 24, lines.end()), (Lines{"Executed JS", results, fault("log")}));
    // A call is recorded even when the method throws, so these are the same calls as in a frame
    // without faults. substr(12) removes "JS.console: ", which is 12 characters long, because the
    // host receives the text without that prefix.
    EXPECT_EQ(rt.host_calls(), (Calls{{"log", "c"},
                                      {"storeGetString", "k"},
                                      {"storeSetString", "k", "w"},
                                      {"storeRemove", "k"},
                                      {"vibrate", "1"},
                                      {"execute", "x"},
                                      {"handleAudio", "1", "p", "true", "2"},
                                      {"paymentInit", "i"},
                                      {"paymentGetType"},
                                      {"paymentExit"},
                                      {"paymentRequestPayment", "item"},
                                      {"paymentCheckReceipt", "r"},
                                      {"readAsset", "a.txt"},
                                      {"error", "Error: e", "e.js", "1"},
                                      {"log", results.substr(12)}}));
  }
  // A touch report with a faulty host: the callback's error report fails the
  // same way and the report goes on to the next callback.
  rt.clear_log();
  rt.clear_host_calls();
  // This one report runs the move callback, which throws, and then the down callback with pointer
  // 1. If the fault from the error report stayed pending, the second callback or its host call
  // could not go through as expected below.
  rt.touch(1, 0, 0, true, false);
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0].rfind("Error calling: _mouseMoveCallback:", 0), 0u) << lines[0];
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), (Lines{fault("error"), "JS.console: down 1", fault("log")}));

  rt.clear_host_calls();
  // The second argument reaches the callback as n, so the loop runs 1000 times inside one entry
  // call. Each pass makes 14 host calls, the last of them the error report from execScript, and
  // each one faults.
  rt.multitouch(0, 1000, 0);
  EXPECT_EQ(rt.host_calls().size(), 14000u);  // 14 host methods, 1000 times
  EXPECT_EQ(rt.jvm_output().find("WARNING"), std::string::npos) << rt.jvm_output().substr(0, 2000);
}

// The asset exists, so it is the fault and not a missing file that leaves the boot without a
// script. A fault counts as no answer, which makes the boot go on to the second path before it
// runs an empty script.
TEST_F(VornixTest, HostFaultDuringTheBootRunsAnEmptyBootstrap) {
  rt.put_asset("vornix.js", "function _documentLoaded() { console.log('loaded'); }");
  // Has to be set before surface_changed, because the boot and its asset reads take place inside
  // that call.
  rt.throw_from("readAsset");
  rt.surface_changed(8, 8);
  auto fault = [](const std::string& method) {
    return "Host method " + method + " threw: java.lang.IllegalStateException: host fault in " + method;
  };
  // The empty script evaluates to undefined, and the boot still reaches its last line. "loaded" is
  // absent because the asset that defines _documentLoaded was never delivered.
  EXPECT_EQ(rt.log_messages(),
            (Lines{"JNI onSurfaceChanged", "readAsset vornix.js", fault("readAsset"), "readAsset /Sys/vornix.js",
                   fault("readAsset"), "HTML5 bootloader returned: undefined"}));
  // There is no "error" call: the faults are logged on the native side and are not reported to the
  // host as script errors.
  EXPECT_EQ(rt.host_calls(), (Calls{{"readAsset", "vornix.js"}, {"readAsset", "/Sys/vornix.js"}}));
}
