// Touch forwarding and the controller table.
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using Lines = std::vector<std::string>;
using Calls = std::vector<HostCall>;

namespace {

// Every callback notes its name and all of its arguments with their types.
const char kRecordingCallbacks[] = R"JS(
var seen = [];
function note(name, args) {
  seen.push(name + '(' + Array.prototype.map.call(args, function (a) {
    return Number.isInteger(a) ? String(a) : typeof a + ':' + String(a);
  }).join(',') + ')');
}
function _mouseMoveCallback() { note('move', arguments); }
function _mouseDownCallback() { note('down', arguments); }
function _mouseUpCallback() { note('up', arguments); }
function _touchCoordinatesCallback() { note('touch', arguments); }
)JS";

// The script's value is its last expression, `s`. Emptying `seen` in the same script lets the next
// case start from nothing.
const char kSeen[] = "var s = seen.join(' '); seen = []; s";

}  // namespace

// Move gets the pointer and both coordinates, down and up the pointer alone. The rows with -5 and
// 2147483647 show that the pointer is passed on as a plain 32-bit number, not checked against a
// range of fingers.
TEST_F(VornixTest, TouchCallsMoveThenDownThenUpWithTheSamePointer) {
  rt.boot_for_eval(8, 8, kRecordingCallbacks);
  struct Case {
    int pointer;
    bool down, up;
    const char* calls;
  } cases[] = {
      {3, true, true, "move(3,1,2) down(3) up(3)"},
      {0, false, false, "move(0,1,2)"},
      {7, true, false, "move(7,1,2) down(7)"},
      {-5, false, true, "move(-5,1,2) up(-5)"},
      {2147483647, true, true, "move(2147483647,1,2) down(2147483647) up(2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    rt.touch(c.pointer, 1.0, 2.0, c.down, c.up);
    // The log and host calls have to be read before EXPECT_JS, because each eval clears both
    // records when it starts.
    EXPECT_TRUE(rt.log_messages().empty()) << ::testing::PrintToString(rt.log_messages());
    EXPECT_TRUE(rt.host_calls().empty());
    EXPECT_JS(kSeen, c.calls);
  }
}

// The expected rule is that of Java's cast from double to int: cut toward zero, NaN to 0, and
// anything out of range to the nearest limit. So 10.9 gives 10, -3.7 gives -3 and 1e12 gives
// 2147483647. A bare C++ cast is undefined for NaN and for the out-of-range rows, and wrapping
// would turn 2147483648.0 into -2147483648.
TEST_F(VornixTest, TouchCoordinatesAreTruncatedInto32Bits) {
  rt.boot_for_eval(8, 8, kRecordingCallbacks);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, y;
    const char* calls;
  } cases[] = {
      {10.9, -0.5, "move(1,10,0)"},
      {-3.7, 0.99, "move(1,-3,0)"},
      {nan, -nan, "move(1,0,0)"},
      {1e12, -1e12, "move(1,2147483647,-2147483648)"},
      {2147483647.9, -2147483648.9, "move(1,2147483647,-2147483648)"},
      {2147483648.0, -2147483649.0, "move(1,2147483647,-2147483648)"},
      {inf, -inf, "move(1,2147483647,-2147483648)"},
      {-0.0, 1e-300, "move(1,0,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    // With down and up both false, the move is the only callback to expect.
    rt.touch(1, c.x, c.y, false, false);
    EXPECT_JS(kSeen, c.calls);
    // The multitouch path converts the same way.
    rt.multitouch(1, c.x, c.y);
    // Swaps the first four characters, so "move(1,10,0)" becomes "touch(1,10,0)".
    EXPECT_JS(kSeen, std::string(c.calls).replace(0, 4, "touch"));
  }
  // Negative zero never reaches a script: the coordinates are integers.
  EXPECT_JS("var last; _mouseMoveCallback = function (p, x, y) { last = [x, y]; }; 0", "0");
  // Cutting -0.25 toward zero in floating point would leave -0, which String prints as "0", so the
  // recorded texts above could not show it. Object.is tells the two zeros apart.
  rt.touch(1, -0.25, -0.0, false, false);
  EXPECT_JS("Object.is(last[0], 0) && Object.is(last[1], 0)", "true");
}

TEST_F(VornixTest, MultitouchCallsOnlyTheCoordinatesCallback) {
  rt.boot_for_eval(8, 8, kRecordingCallbacks);
  rt.multitouch(4, 7.8, -1.2);
  rt.multitouch(5, 0, 300);
  // 7.8 becomes 7 and -1.2 becomes -1. No "move" may appear, although that callback is defined
  // too.
  EXPECT_JS(kSeen, "touch(4,7,-1) touch(5,0,300)");
  EXPECT_TRUE(rt.log_messages().empty());
}

TEST_F(VornixTest, OnlyTheDefinedCallbacksAreCalled) {
  // Joining all arguments also shows that up receives nothing but the pointer.
  rt.boot_for_eval(8, 8, "var ups = []; function _mouseUpCallback() { ups.push([].slice.call(arguments).join()); }");
  rt.touch(5, 1, 2, true, true);
  rt.touch(6, 1, 2, true, false);
  rt.multitouch(7, 1, 2);
  EXPECT_TRUE(rt.log_messages().empty()) << ::testing::PrintToString(rt.log_messages());
  EXPECT_TRUE(rt.host_calls().empty());
  // Only the first report has `up` set, so only pointer 5 arrives. The absent callbacks are passed
  // over without a log line or an error call to the host.
  EXPECT_JS("ups.join(' ')", "5");
}

TEST_F(VornixTest, ThrowingMoveCallbackIsReportedOnceAndDownStillRuns) {
  rt.boot_for_eval(8, 8,
                   "var downs = [];\n"
                   "function _mouseMoveCallback(p) { throw new Error('move ' + p); }\n"
                   "function _mouseDownCallback(p) { downs.push(p); }\n"
                   "function _mouseUpCallback(p) { downs.push('up' + p); throw new TypeError('up ' + p); }\n");
  rt.touch(3, 1, 1, true, false);
  Lines lines = rt.log_messages();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  // Only the start is compared, as more text follows the line break.
  EXPECT_EQ(lines[0].rfind("Error calling: _mouseMoveCallback:2:Error: move 3:\n", 0), 0u) << lines[0];
  // The host's error call carries the exception text, the script's name and the line, here
  // recorded as the text "2".
  EXPECT_EQ(rt.host_calls(), (Calls{{"error", "Error: move 3", "vornix.js", "2"}}));
  EXPECT_JS("downs.join()", "3");

  // Two throwing callbacks in one report: two reports, in call order.
  rt.clear_log();
  // The eval just above left its own entries in the host record. New errors would follow its
  // marked log, which would then no longer be last and would stay in the list.
  rt.clear_host_calls();
  rt.touch(4, 1, 1, true, true);
  EXPECT_EQ(rt.host_calls(),
            (Calls{{"error", "Error: move 4", "vornix.js", "2"}, {"error", "TypeError: up 4", "vornix.js", "4"}}));
  EXPECT_EQ(rt.log_messages().size(), 2u);
  // The up callback stores its entry before it throws, so "up4" is there even though the call
  // failed.
  EXPECT_JS("downs.join()", "3,4,up4");
}

TEST_F(VornixTest, TouchCallbacksMayDrawAndReachTheHost) {
  rt.boot_for_eval(8, 8, "function _mouseDownCallback(p) { _gl.clearColor(1, 0, 0, 1); console.log('down ' + p); }");
  rt.touch(9, 0, 0, true, false);
  // One console.log shows up twice: in the Android log with the "JS.console: " prefix and as a
  // host call with the bare text.
  EXPECT_EQ(rt.log_messages(), Lines{"JS.console: down 9"});
  EXPECT_EQ(rt.host_calls(), (Calls{{"log", "down 9"}}));
}

TEST_F(VornixTest, TouchReportsBeforeTheBootAreDropped) {
  // The bootstrap is in place but has not run: nothing may reach it.
  rt.put_asset("vornix.js",
               std::string(kRecordingCallbacks) + "function _GLDrawFrame() { console.log(seen.join(' ') || 'none'); }");
  // Needs a bootstrap with its own _GLDrawFrame, as eval works only after boot_for_eval; the
  // script reports through console.log instead.
  rt.touch(1, 2, 3, true, true);
  rt.multitouch(1, 2, 3);
  EXPECT_TRUE(rt.log_messages().empty()) << ::testing::PrintToString(rt.log_messages());
  EXPECT_TRUE(rt.host_calls().empty());
  rt.surface_changed(8, 8);
  rt.clear_log();
  rt.clear_host_calls();
  rt.draw_frame();
  // "none" means `seen` was still empty, so the early reports were not queued for delivery after
  // the boot either.
  EXPECT_EQ(rt.host_calls(), (Calls{{"log", "none"}}));
  // From the boot on, reports are forwarded.
  rt.clear_host_calls();
  rt.touch(1, 2, 3, false, true);
  rt.draw_frame();
  // This script never empties `seen`, so the text is the full history: one move and one up, with
  // nothing from before the boot.
  EXPECT_EQ(rt.host_calls(), (Calls{{"log", "move(1,2,3) up(1)"}}));
}

// ---- The controller table ----

namespace {

using Table = std::vector<float>;

// The whole table as the script sees it, bit for bit.
Table table(vxtest::Runtime& rt) {
  // The table is four records of 24 floats: the connected flag at 0, 17 buttons at 1 to 17 and six
  // axes at 18 to 23. The values travel as whole numbers holding their bits, so 1.0 arrives as
  // 1065353216; as decimal text, -0 and the payload of a NaN would be lost. Being an eval, this
  // clears the log and host records.
  std::string text = rt.eval(
      "var t = new Float32Array(96); _utils.getGamepadValues(t); Array.from(new Uint32Array(t.buffer)).join(',')");
  Table out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    uint32_t bits = static_cast<uint32_t>(std::stoul(item));
    float value;
    // Copies the bits as they are; a cast would convert the number instead.
    memcpy(&value, &bits, sizeof(value));
    out.push_back(value);
  }
  EXPECT_EQ(out.size(), 96u) << text;
  // The size check above does not stop the test, so this keeps callers that index all 96 elements
  // within bounds.
  out.resize(96);
  return out;
}

// Bit-for-bit comparison that names each differing element.
void expect_table(vxtest::Runtime& rt, const Table& expected) {
  Table actual = table(rt);
  for (size_t i = 0; i < 96; ++i) {
    // With == a NaN would differ from itself and -0 would equal 0; comparing bytes avoids both.
    EXPECT_EQ(memcmp(&actual[i], &expected[i], sizeof(float)), 0)
        << "element " << i << ": " << actual[i] << ", expected " << expected[i];
  }
}

// A record with every element set, so that what a report leaves alone shows.
void fill_record(vxtest::Runtime& rt, Table& model, int controller, float axis_value) {
  // Exactly one record's worth: 17 buttons and six axes.
  std::vector<bool> buttons(17, true);
  std::vector<float> axes(6, axis_value);
  rt.controller(controller, true, &buttons, &axes);
  // The model is updated along with the report. `controller` must be 0 to 3 here, since nothing
  // checks the pointer: controller 2 starts at element 48, and 4 would already be past the end.
  float* record = model.data() + 24 * controller;
  record[0] = 1.0f;
  for (int i = 1; i <= 17; ++i) record[i] = 1.0f;
  for (int j = 18; j < 24; ++j) record[j] = axis_value;
}

}  // namespace

TEST_F(VornixTest, ControllerReportSetsItsRecordOnly) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  // Before any report the whole table reads as zeros.
  expect_table(rt, model);

  std::vector<bool> buttons = {true, false, true};
  std::vector<float> axes = {0.5f, -1.0f};
  rt.controller(2, true, &buttons, &axes);
  // Record 2 starts at 48, so button 0 is element 49, button 2 is 51 and the axes start at 48 + 18
  // = 66. Button 1 was reported as false, so element 50 stays 0.
  model[48] = 1.0f;
  model[49] = 1.0f;
  model[51] = 1.0f;
  model[66] = 0.5f;
  model[67] = -1.0f;
  expect_table(rt, model);

  // Disconnected, with no arrays: only the flag changes.
  rt.controller(2, false, nullptr, nullptr);
  // The buttons and axes keep their last values after a disconnect.
  model[48] = 0.0f;
  expect_table(rt, model);
  EXPECT_TRUE(rt.log_messages().empty());
  EXPECT_TRUE(rt.host_calls().empty());
}

TEST_F(VornixTest, ControllerReportLeavesWhatItDoesNotCarry) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  // Each record gets its own axis value, 9 to 12, so data written to the wrong record shows.
  for (int c = 0; c < 4; ++c) fill_record(rt, model, c, 9.0f + c);
  expect_table(rt, model);

  struct Case {
    const char* what;
    int controller;
    bool connected;
    std::vector<bool> buttons;
    std::vector<float> axes;
  } cases[] = {
      {"the example over a full record", 2, true, {true, false, true}, {0.5f, -1.0f}},
      {"10 buttons, no axes", 1, true, std::vector<bool>(10, false), {}},
      {"no buttons, 1 axis", 3, true, {}, {-2.5f}},
      {"disconnected with arrays", 0, false, std::vector<bool>(17, false), std::vector<float>(6, 0.0f)},
      {"connected again, nothing carried", 0, true, {}, {}},
  };
  // The cases build on each other, as neither table nor model is reset. Controller 0 is
  // disconnected first and then connected with nothing carried, which must bring its old buttons
  // and axes back into view unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.controller(c.controller, c.connected, &c.buttons, &c.axes);
    float* record = model.data() + 24 * c.controller;
    record[0] = c.connected ? 1.0f : 0.0f;
    // A disconnecting report changes the flag alone, even if it brings arrays.
    if (c.connected) {
      for (size_t i = 0; i < c.buttons.size(); ++i) record[1 + i] = c.buttons[i] ? 1.0f : 0.0f;
      for (size_t j = 0; j < c.axes.size(); ++j) record[18 + j] = c.axes[j];
    }
    expect_table(rt, model);
  }
}

TEST_F(VornixTest, FullReportFillsTheRecordBitForBit) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  std::vector<bool> buttons;
  // Gives true, false, true repeated, so buttons 1, 4, 7, 10, 13 and 16 are up and a shift by one
  // place would be noticed.
  for (int i = 0; i < 17; ++i) buttons.push_back(i % 3 != 1);
  float tiny = std::numeric_limits<float>::denorm_min();
  float payload_nan;
  uint32_t nan_bits = 0x7FC01234u;
  memcpy(&payload_nan, &nan_bits, sizeof(payload_nan));
  // These values expose a conversion on the way: the sign of -0, the smallest denormal and the NaN
  // payload survive only if the bits are copied untouched.
  std::vector<float> axes = {-0.0f, 1.0f / 3.0f, tiny, payload_nan, std::numeric_limits<float>::infinity(), -0.75f};
  rt.controller(1, true, &buttons, &axes);
  model[24] = 1.0f;
  // Record 1 starts at 24, which puts its buttons at 25 to 41 and its axes at 42 to 47.
  for (int i = 0; i < 17; ++i) model[25 + i] = buttons[i] ? 1.0f : 0.0f;
  for (int j = 0; j < 6; ++j) model[42 + j] = axes[j];
  expect_table(rt, model);
}

TEST_F(VornixTest, ExtraButtonsAndAxesAreIgnored) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  // Records 1 and 3 are filled because they lie right behind 0 and 2. Forty buttons written from
  // element 1 would run to element 40, well into record 1, and their zeros would show among its
  // ones.
  fill_record(rt, model, 1, 5.0f);
  fill_record(rt, model, 3, 6.0f);
  // Button and axis values that spilled over would land in the next record
  // (or beyond the table for the last one).
  std::vector<bool> buttons(40, false);
  std::vector<float> axes(30, -4.0f);
  for (int c : {0, 2}) {
    rt.controller(c, true, &buttons, &axes);
    float* record = model.data() + 24 * c;
    record[0] = 1.0f;
    for (int j = 18; j < 24; ++j) record[j] = -4.0f;
  }
  expect_table(rt, model);
  // Of 20 buttons the last three would fall on the first three axes, elements 90 to 92, if they
  // were not cut off. Of the nine axes only 1 to 6 are kept.
  std::vector<bool> twenty(20, true);
  std::vector<float> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  rt.controller(3, true, &twenty, &nine);
  for (int i = 1; i <= 17; ++i) model[72 + i] = 1.0f;
  for (int j = 0; j < 6; ++j) model[90 + j] = static_cast<float>(j + 1);
  expect_table(rt, model);
}

TEST_F(VornixTest, ReportForAControllerOutsideTheTableChangesNothing) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  for (int c = 0; c < 4; ++c) fill_record(rt, model, c, 2.0f + c);
  std::vector<bool> buttons(17, false);
  std::vector<float> axes(6, -8.0f);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int. The huge
  // values also matter because 24 times such an index would overflow.
  for (int index : {-1, 4, 1000, -1000, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(index);
    rt.controller(index, true, &buttons, &axes);
    // The disconnecting form has to refuse a bad index as well, since it still writes a flag.
    rt.controller(index, false, nullptr, nullptr);
    expect_table(rt, model);
  }
}

TEST_F(VornixTest, GamepadValuesFillTheBufferBehindAnyView) {
  rt.boot_for_eval();
  Table model(96, 0.0f);
  for (int c = 0; c < 4; ++c) fill_record(rt, model, c, 0.25f + c);
  // The script's own copy of the table, to compare views with.
  EXPECT_JS(
      "var whole = new Float32Array(96); _utils.getGamepadValues(whole);"
      "function same(a, b) { return a.length === b.length && a.every(function (v, i) { return Object.is(v, b[i]); }); }"
      "function bytes(view) { return new Uint8Array(view.buffer); }"
      "[whole[0], whole[18], whole[24], whole[95]].join()",
      "1,0.25,1,3.25");
  // The rule behind these rows: the copy starts at the first byte of the view's buffer, whatever
  // the view's offset or type, and ends after 384 bytes (96 floats of 4 bytes) or at the buffer's
  // end. A buffer of 3 bytes therefore gets part of one float.
  struct Case {
    const char* code;
    const char* result;
  } cases[] = {
      {"var r = _utils.getGamepadValues(new Float32Array(96)); String(r)", "undefined"},
      {"var a = new Float32Array(24); _utils.getGamepadValues(a); same(a, whole.subarray(0, 24))", "true"},
      {"var u = new Uint8Array(8); _utils.getGamepadValues(u); same(u, bytes(whole).subarray(0, 8))", "true"},
      {"var u = new Uint8Array(3); _utils.getGamepadValues(u); same(u, bytes(whole).subarray(0, 3))", "true"},
      // A view onto the middle of a buffer: the whole buffer is filled from its first byte.
      {"var b = new Float32Array(96); var s = b.subarray(30, 40); _utils.getGamepadValues(s);"
       "same(b, whole) + ' ' + s[0] + ' ' + s.length",
       "true 1 10"},
      {"var b = new ArrayBuffer(384); _utils.getGamepadValues(new DataView(b, 100, 4)); same(bytes({buffer: b}), "
       "bytes(whole))",
       "true"},
      {"var b = new ArrayBuffer(384); _utils.getGamepadValues(new Int16Array(b, 2, 1)); same(new Float32Array(b), "
       "whole)",
       "true"},
      // A longer buffer receives the 384 bytes of the table and keeps the rest.
      {"var big = new Float32Array(200).fill(7); _utils.getGamepadValues(big);"
       "same(big.subarray(0, 96), whole) + ' ' + big.subarray(96).every(function (v) { return v === 7; })",
       "true true"},
      {"var big = new Uint8Array(385).fill(9); _utils.getGamepadValues(big.subarray(384));"
       "same(big.subarray(0, 384), bytes(whole)) + ' ' + big[384]",
       "true 9"},
      {"var e = new Float32Array(0); _utils.getGamepadValues(e); e.length", "0"},
      {"var s = new Float32Array(new SharedArrayBuffer(384)); _utils.getGamepadValues(s); same(s, whole)", "true"},
  };
  // The rows use `whole`, `same` and `bytes`, which the first script above left as globals, so
  // that script must run before them.
  for (const Case& c : cases) EXPECT_JS(c.code, c.result);

  // An argument that is no view receives nothing and nothing is thrown.
  const char* no_views[] = {"new ArrayBuffer(384)",
                            "new Array(96).fill(0)",
                            "({length: 96, buffer: new ArrayBuffer(384)})",
                            "'text'",
                            "384",
                            "null",
                            "undefined"};
  for (const char* argument : no_views) {
    // JSON shows changes to arrays and plain objects but gives "{}" for an ArrayBuffer whatever
    // its bytes are, so buffers are also checked to be all zero. The table starts with a 1, so a
    // copy into them would be seen.
    EXPECT_JS(
        std::string("var arg = ") + argument +
            "; var before = JSON.stringify(arg); _utils.getGamepadValues(arg);"
            "var buffer = arg && arg.buffer || arg;"
            "(buffer instanceof ArrayBuffer ? new Uint8Array(buffer).every(function (v) { return v === 0; }) : true)"
            " && JSON.stringify(arg) === before",
        "true");
  }
  // Leaving the argument out altogether must not throw either.
  EXPECT_JS("String(_utils.getGamepadValues())", "undefined");
  EXPECT_TRUE(rt.log_messages().empty());
  EXPECT_TRUE(rt.host_calls().empty());
}

TEST_F(VornixTest, ControllerReportBeforeTheBootIsLostAndLaterOnesKept) {
  std::vector<bool> buttons(17, true);
  std::vector<float> axes(6, 1.5f);
  rt.controller(3, true, &buttons, &axes);
  rt.controller(0, true, &buttons, &axes);
  rt.boot_for_eval();
  Table model(96, 0.0f);
  // The early reports had every button pressed, so an all-zero table shows they were dropped.
  expect_table(rt, model);
  std::vector<bool> one = {true};
  rt.controller(3, true, &one, &axes);
  model[72] = 1.0f;
  model[73] = 1.0f;
  // Only button 0 was reported this time, so elements 74 to 89 must stay 0; ones there would come
  // from the report made before the boot.
  for (int j = 90; j < 96; ++j) model[j] = 1.5f;
  expect_table(rt, model);
}
