// What the global object carries, in which order, with which attributes.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "harness/runtime.h"

using vxtest::VornixTest;

namespace {

// Gives the same text as a script's Array join for these names: {"a", "b"} becomes "a,b" and an
// empty list becomes "". That is why an expected list built here can be compared directly with the
// result of a join() in a script.
std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

// The constant table, in its order.
const char* const kGlConstants[] = {
#define VX_CONSTANT(name) #name,
#include "gl/constants.def"
#undef VX_CONSTANT
};

// The members of each object, from the registration list itself: first
// what it enumerates, then its native extensions (not enumerable).
struct Members {
  // Both vectors keep the order of the rows in the list, and the tests compare order as well as
  // content. A native object's own names are expected to be the first vector followed by the
  // second.
  std::vector<std::string> enumerable, extensions;
};

// Extension rows count only under the conditions that hold: `always`, and
// `es3` unless the context is a 2.0 one.
std::map<std::string, Members> members_from_the_list(bool es3 = true) {
  // The rows name their owner by stem, while scripts see the namespace name; by_stem translates
  // one into the other. "global" maps to itself so that rows for the global object need no special
  // case.
  std::map<std::string, Members> members;
  std::map<std::string, std::string> by_stem{{"global", "global"}};
  // Both flags describe the position reached in the list. add reads them through its reference
  // capture, so a row's place in the list decides which vector it joins and whether it counts.
  bool extensions = false, registered = true;
  auto add = [&](const std::string& owner, const std::string& name) {
    if (!registered) return;
    // An owner without a recorded stem is filed under its own text, so a namespace row has to come
    // before the rows that use its stem. Otherwise those members would land under a key that the
    // tests do not look up.
    Members& m = members[by_stem.count(owner) ? by_stem[owner] : owner];
    (extensions ? m.extensions : m.enumerable).push_back(name);
  };
  // A condition other than these two counts as not holding, so a new condition in the list needs a
  // case here before its rows are expected.
  auto holds = [&](const std::string& condition) { return condition == "always" || (condition == "es3" && es3); };
// One namespace row does two things: it records the stem for later rows and adds the namespace
// itself as a member of the global object.
#define VX_NAMESPACE(name, stem) \
  by_stem[#stem] = #name;        \
  add("global", #name);
// The owner is turned into a string here but the name is passed on as written, so a row has to
// give the name as a string already.
#define VX_FUNCTION(owner, name, native) add(#owner, name);
// The whole constant table is inserted at the point where this row stands, which is what puts
// constants between the functions listed before and after it.
#define VX_CONSTANTS(stem) \
  for (const char* c : kGlConstants) add(#stem, c);
// From the first such row on, members count as extensions until the end of the list, since nothing
// sets the flag back. Each further row only replaces the condition, so rows skipped under one
// condition do not affect the next group.
#define VX_EXTENSIONS(condition) \
  extensions = true;             \
  registered = holds(#condition);
#include "script/namespaces.def"
  return members;
}

}  // namespace

TEST_F(VornixTest, EveryObjectEnumeratesItsMembersInRegistrationOrder) {
  rt.boot_for_eval();
  auto members = members_from_the_list();
  // The global object: the seven namespaces and alert, then what scripts added.
  EXPECT_JS("Object.keys(globalThis).slice(0, 8).join()", join(members["global"].enumerable));
  for (const char* ns : {"_gl", "_audio", "_utils", "console", "localStorage", "_paymentSystem", "_app"}) {
    // members[ns] creates an empty entry for a name the list does not have, so a namespace missing
    // from the list is compared with "" and fails here unless the object is empty too.
    EXPECT_JS(std::string("Object.keys(") + ns + ").join()", join(members[ns].enumerable));
  }
}

// Extensions come after every enumerable member, hidden from Object.keys
// and for-in, and are otherwise plain data like the rest.
void expect_extensions_after_the_fixed_members(vxtest::Runtime& rt, std::map<std::string, Members>& members) {
  for (const char* ns : {"_gl", "_audio", "_utils", "console", "localStorage", "_paymentSystem", "_app"}) {
    SCOPED_TRACE(ns);
    std::vector<std::string> all = members[ns].enumerable;
    for (auto& name : members[ns].extensions) all.push_back(name);
    EXPECT_JS(std::string("Object.getOwnPropertyNames(") + ns + ").join()", join(all));
    // for-in also walks the prototype chain, so this fails on an inherited enumerable member too,
    // which Object.keys would not show.
    EXPECT_JS(std::string("var seen = []; for (var k in ") + ns + ") seen.push(k); seen.join()",
              join(members[ns].enumerable));
    // The variable o stays a global of the runtime, and the next script reads it. The two checks
    // have to stay in this order.
    EXPECT_JS(std::string("var o = ") + ns +
                  "; Object.getOwnPropertyNames(o).filter(function (n) {"
                  "  return !Object.getOwnPropertyDescriptor(o, n).enumerable; }).join()",
              join(members[ns].extensions));
    EXPECT_JS(
        std::string("Object.getOwnPropertyNames(") + ns +
            ").filter(function (n) {"
            "  var d = Object.getOwnPropertyDescriptor(o, n); return !d.enumerable &&"
            "  !(d.writable && d.configurable && typeof d.value === 'function' && d.value.length === 0); }).join()",
        "");
  }
}

TEST_F(VornixTest, ExtensionsFollowTheFixedMembersWithoutBeingEnumerable) {
  rt.boot_for_eval();
  EXPECT_JS("typeof _gl.texImage3D", "function");
  auto members = members_from_the_list();
  // The names are spelled out here although the list could supply them. Checks derived from the
  // list follow any edit to it, while this one fails when an extension is added, dropped or moved.
  EXPECT_EQ(join(members["_utils"].extensions),
            "loadBinaryAsset,takeUnhandledRejections,setModuleResolver,importModule,reportError,errorPlace,decodeUTF8,"
            "encodeUTF8,"
            "monotonicTime,randomBytes,adjustExternalMemory,netOnline,netRequest,netSocketOpen,netSocketSend,"
            "netSocketClose,netCancel,"
            "netPoll");
  const auto& gl = members["_gl"].extensions;
  // Stops the test before front() is called on an empty vector, and asks for at least one more
  // function after readPixels.
  ASSERT_GT(gl.size(), 1u) << join(gl);
  EXPECT_EQ(gl.front(), "readPixels");
  EXPECT_NE(std::find(gl.begin(), gl.end(), "texImage3D"), gl.end());
  expect_extensions_after_the_fixed_members(rt, members);
}

// On an OpenGL ES 2.0 context the ES 3.0 rows are not registered at all:
// everything else is as on any context.
using vxtest::VornixEs2Test;
TEST_F(VornixEs2Test, AnEs2ContextHasNoEs3Functions) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // rfind with position 0 can match only at the start, so this is a prefix test. Without it the
  // test could run on a newer context, where the missing functions would be blamed on
  // registration.
  ASSERT_EQ(std::string(version).rfind("OpenGL ES 2.0", 0), 0u) << version;
  rt.boot_for_eval();
  auto members = members_from_the_list(/*es3=*/false);
  EXPECT_EQ(join(members["_gl"].extensions), "readPixels");
  EXPECT_EQ(join(members["_utils"].extensions),
            "loadBinaryAsset,takeUnhandledRejections,setModuleResolver,importModule,reportError,errorPlace,decodeUTF8,"
            "encodeUTF8,"
            "monotonicTime,randomBytes,adjustExternalMemory,netOnline,netRequest,netSocketOpen,netSocketSend,"
            "netSocketClose,netCancel,"
            "netPoll");
  EXPECT_JS("typeof _gl.texImage3D + ',' + typeof _gl.bindVertexArray + ',' + ('drawBuffers' in _gl)",
            "undefined,undefined,false");
  expect_extensions_after_the_fixed_members(rt, members);
}

// _gl enumerates the functions listed before its constant table, the
// constants, then the functions listed after it, those in ascending byte
// order (what a plain sort gives). The counts come from the list.
TEST_F(VornixTest, GlKeysAreFunctionsThenTheConstantsThenSortedFunctions) {
  rt.boot_for_eval();
  const std::vector<std::string> keys = members_from_the_list()["_gl"].enumerable;
  const size_t constants = std::size(kGlConstants);
  // If the first constant is not among the keys, find returns the end, leading equals keys.size()
  // and the assertion below stops the test before anything is indexed.
  const size_t leading = std::find(keys.begin(), keys.end(), kGlConstants[0]) - keys.begin();
  ASSERT_LT(leading + constants, keys.size());
  // With 3 leading functions and 10 constants, leading is 3 and after is 13: k[3] is the first
  // constant, k[12] the last, and k[13] the first function behind the table.
  const std::string first = std::to_string(leading), after = std::to_string(leading + constants);
  // k remains defined for the scripts below, which slice it by the two offsets.
  EXPECT_JS("var k = Object.keys(_gl); k.length", std::to_string(keys.size()));
  EXPECT_JS("[k[0], k[" + first + "], k[" + after + " - 1], k[" + after + "], k[k.length - 1]].join()",
            join({keys[0], keys[leading], keys[leading + constants - 1], keys[leading + constants], keys.back()}));
  EXPECT_JS("k.slice(0, " + first + ").concat(k.slice(" + after + ")).every(n => typeof _gl[n] === 'function')",
            "true");
  EXPECT_JS("k.slice(" + first + ", " + after + ").every(n => typeof _gl[n] === 'number')", "true");
  // sort() works in place, so it is given a copy; sorting late itself would make the comparison
  // hold for any order.
  EXPECT_JS("var late = k.slice(" + after + "); late.join() === late.slice().sort().join()", "true");
  EXPECT_JS(
      "Object.keys(_paymentSystem).join() + ' ' + Object.keys(_utils).join() + ' ' + Object.keys(_app).join()",
      "init,getType,exit,requestPayment,checkReceipt loadStringAsset,execScript,getGamepadValues execute,vibrate");
}

TEST_F(VornixTest, FunctionsHaveLengthZeroAndEveryMemberIsPlainData) {
  rt.boot_for_eval();
  // For the global object the names are fixed, because Object.keys(globalThis) would also bring in
  // globals that scripts added. The other objects are asked for their own keys.
  EXPECT_JS(
      "var objects = [globalThis, _gl, _audio, _utils, console, localStorage, _paymentSystem, _app];"
      "var names = ['_gl','_audio','_utils','console','localStorage','_paymentSystem','_app','alert'];"
      "var odd = [];"
      "objects.forEach(function (o, i) {"
      "  (i === 0 ? names : Object.keys(o)).forEach(function (n) {"
      "    var d = Object.getOwnPropertyDescriptor(o, n);"
      "    if (!d.writable || !d.enumerable || !d.configurable) odd.push(n + ' attributes');"
      "    if (typeof d.value === 'function' && d.value.length !== 0) odd.push(n + ' length');"
      "  });"
      "});"
      "odd.join() || 'none'",
      "none");
  EXPECT_JS("typeof alert + alert.length + typeof _gl.viewport + _gl.viewport.length", "function0function0");
  EXPECT_JS("typeof _gl.DEPTH_STENCIL + ' ' + typeof _gl.UNPACK_FLIP_Y_WEBGL", "undefined undefined");
}

TEST_F(VornixTest, GlobalObjectCarriesExactlyItsEightMembersBesidesBuiltIns) {
  rt.boot_for_eval(8, 8, "");
  // Enumerable own members: the eight, then the harness's own globals.
  EXPECT_JS(
      "Object.keys(globalThis).filter(n => !n.startsWith('__vx_') && n !== '_GLDrawFrame' && n !== '_file').join()",
      "_gl,_audio,_utils,console,localStorage,_paymentSystem,_app,alert");
}

TEST_F(VornixTest, ScriptsMayReplaceAndDeleteMembers) {
  rt.boot_for_eval();
  EXPECT_JS("_gl.TRIANGLES = 7; _gl.TRIANGLES", "7");
  EXPECT_JS("_gl.TRIANGLES", "7");  // a later script sees it too
  EXPECT_JS("delete console.log; typeof console.log", "undefined");
  EXPECT_JS("typeof console.log", "undefined");
  EXPECT_JS("delete _gl.viewport; 'viewport' in _gl", "false");
}

TEST_F(VornixTest, WindowSizeIsTheLastReportedAndIgnoresArguments) {
  rt.put_asset("vornix.js",
               "var early = _gl._getWindowWidth() + 'x' + _gl._getWindowHeight();" + vxtest::kEvalBootstrap);
  // The bootstrap and the file are put in place before the first surface_changed, which is what
  // boots the runtime. The value of early shows that the size is already known while the bootstrap
  // itself runs.
  rt.set_file("var statementSaw = _gl._getWindowWidth();");
  rt.surface_changed(320, 240);
  EXPECT_JS("early + ' ' + statementSaw", "320x240 320");
  // A second report changes the size without a new boot. The valueOf in the next script would set
  // touched if the argument were converted.
  rt.surface_changed(1024, 768);
  EXPECT_JS(
      "var touched = false; var w = _gl._getWindowWidth({ valueOf() { touched = true; } });"
      "w + 'x' + _gl._getWindowHeight() + ' ' + touched",
      "1024x768 false");
}
