// ES modules through _utils.setModuleResolver and _utils.importModule, the
// engine's import() and import.meta, and _utils.reportError.
#include "harness/runtime.h"

using vxtest::HostCall;
using vxtest::VornixTest;

namespace {

// A resolver as a page would give: relative and root-relative specifiers
// against the base URL, which is the importing module's URL or the name of
// the classic script calling import(); bare ones through a small map.
const char kResolver[] =
    "function join(specifier, base) {"
    "  var cut = specifier.search(/[?#]/), suffix = cut < 0 ? '' : specifier.slice(cut);"
    "  var path = (cut < 0 ? specifier : specifier.slice(0, cut));"
    "  var parts = path[0] === '/' ? [] : base.slice('http://localhost/'.length).split('/').slice(0, -1);"
    "  path.split('/').forEach(function (p) { if (p === '..') parts.pop(); else if (p && p !== '.') parts.push(p); });"
    "  return 'http://localhost/' + parts.join('/') + suffix;"
    "}"
    "var resolved = [];"
    "_utils.setModuleResolver(function (specifier, base) {"
    "  resolved.push(specifier + ' from ' + base);"
    "  var map = { 'shared': '/lib/shared.js' };"
    "  if (map[specifier]) specifier = map[specifier];"
    "  else if (!/^\\.{0,2}\\//.test(specifier)) throw new TypeError('bare ' + specifier);"
    "  if (base.indexOf('http://localhost/') !== 0) base = 'http://localhost/' + base;"
    "  var url = join(specifier, base);"
    "  return [decodeURIComponent(url.slice('http://localhost/'.length).replace(/[?#].*/, '')), url];"
    "});"
    "var settled = {};"
    "function keep(key, promise) {"
    "  promise.then(function (ns) { settled[key] = 'ok ' + Object.keys(ns).join(','); },"
    "               function (e) { settled[key] = 'failed ' + e; });"
    "}";

// Runs `code` in a frame whose own report is not read: import() loads in a
// microtask, after the frame's code (and its report) are done.
void run_in_a_frame(vxtest::Runtime& rt, const std::string& code) {
  rt.start_eval(code);
  rt.draw_frame();
}

}  // namespace

TEST_F(VornixTest, ImportModuleRunsAGraphOnceAndGivesItsNamespace) {
  rt.boot_for_eval();
  rt.put_asset("main.js",
               "import { twice } from './lib/math.js';\n"
               "import { count } from '/lib/counter.js';\n"
               "import * as again from '../lib/counter.js?same';\n"
               "import shared from 'shared';\n"
               "export const answer = twice(21);\n"
               "export const runs = [count, again.count, shared].join();\n");
  rt.put_asset("lib/math.js", "import { count } from './counter.js';\nexport function twice(x) { return 2 * x; }\n");
  rt.put_asset("lib/counter.js",
               "globalThis.counterRuns = (globalThis.counterRuns || 0) + 1;\nexport const count = counterRuns;\n");
  rt.put_asset("lib/shared.js", "export default 'shared ' + import.meta.url;\n");
  EXPECT_JS(
      std::string(kResolver) +
          "var main; _utils.importModule('main.js', 'http://localhost/main.js').then(function (ns) { main = ns; });"
          "typeof main",
      "undefined");
  EXPECT_JS("[main.answer, main.runs, counterRuns, Object.prototype.toString.call(main)].join(' ')",
            "42 1,2,shared http://localhost/lib/shared.js 2 [object Module]");
  // ?same is a URL of its own: a second instance of the same asset.
  EXPECT_JS("resolved.join('; ')",
            "./lib/math.js from http://localhost/main.js; /lib/counter.js from http://localhost/main.js; "
            "../lib/counter.js?same from http://localhost/main.js; shared from http://localhost/main.js; "
            "./counter.js from http://localhost/lib/math.js");
  // A module already made is not read or run again.
  rt.clear_host_calls();
  EXPECT_JS(
      "_utils.importModule('main.js', 'http://localhost/main.js').then(function (ns) { settled.again = ns === main; });"
      "'started'",
      "started");
  EXPECT_JS("settled.again + ' ' + counterRuns", "true 2");
  for (const HostCall& call : rt.host_calls()) EXPECT_NE(call[0], "readAsset") << call[1];
}

TEST_F(VornixTest, ModulesAwaitAtTheTopAndKnowTheirOwnURL) {
  rt.boot_for_eval();
  rt.put_asset("waits.js",
               "export let phase = 'before';\n"
               "await new Promise(function (resolve) { globalThis.letGo = resolve; });\n"
               "phase = 'after';\n"
               "export const meta = [import.meta.url, import.meta.resolve('./x/y.js')].join(' ');\n");
  EXPECT_JS(std::string(kResolver) +
                "keep('waits', _utils.importModule('waits.js', 'http://localhost/waits.js'));"
                "typeof letGo + ' ' + settled.waits",
            "function undefined");
  EXPECT_JS("settled.waits + ''", "undefined");
  EXPECT_JS("letGo(); 'released'", "released");
  EXPECT_JS("settled.waits", "ok meta,phase");
  EXPECT_JS("var w; _utils.importModule('waits.js', 'http://localhost/waits.js').then(function (ns) { w = ns; }); 0",
            "0");
  EXPECT_JS("w.phase + ' ' + w.meta", "after http://localhost/waits.js http://localhost/x/y.js");
}

TEST_F(VornixTest, DynamicImportWorksFromClassicScriptsAndModules) {
  rt.boot_for_eval();
  rt.put_asset("levels/one.js", "export const name = 'one';\nexport const next = () => import('./two.js');\n");
  rt.put_asset("levels/two.js", "export const name = 'two';\n");
  // The classic script's name is its base, as its asset name. The module
  // is not run before the code after import() has run.
  run_in_a_frame(rt,
                 std::string(kResolver) +
                     "_utils.execScript(\"var one, order = []; import('./levels/one.js').then(function (ns) { one = ns;"
                     " order.push('loaded'); }); order.push('after import()');\", 'game.js');");
  EXPECT_JS("one.name + ' ' + order.join()", "one after import(),loaded");
  run_in_a_frame(rt, "var two; one.next().then(function (ns) { two = ns; });");
  EXPECT_JS("two.name + ' ' + resolved.slice(-1)[0]", "two ./two.js from levels/one.js");
  // A module that imports itself while it runs gets itself, run.
  rt.put_asset("self.js", "export const me = 'self';\nexport const again = import('./self.js');\n");
  run_in_a_frame(
      rt,
      "var self; import('./self.js').then(function (ns) { return ns.again; }).then(function (ns) { self = ns.me; });");
  EXPECT_JS("self", "self");
  struct Case {
    const char* specifier;
    const char* result;
  } cases[] = {
      {"./missing.js", "failed TypeError: Failed to fetch dynamically imported module: http://localhost/missing.js"},
      {"nowhere", "failed TypeError: bare nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specifier);
    run_in_a_frame(rt, std::string("keep('d', import('") + c.specifier + "'));");
    EXPECT_JS("settled.d", c.result);
  }
}

TEST_F(VornixTest, ModuleFailuresRejectWithWhatFailedAndReportWhereTheyArose) {
  rt.boot_for_eval();
  rt.put_asset("broken.js", "import './syntax.js';\n");
  rt.put_asset("syntax.js", "export const a = 1;\n\nexport const = 2;\n");
  rt.put_asset("throws.js",
               "export const a = 1;\nfunction fail() {\n  throw new RangeError('level ' + a);\n}\nfail();\n");
  rt.put_asset("lost.js", "import { x } from './nothere.js';\n");
  rt.put_asset("wrong-name.js", "import { nope } from './throws.js';\n");
  EXPECT_JS(std::string(kResolver) + "0", "0");
  // The engine places a SyntaxError in the module's text (errorPlace gives
  // its column too: 14 for "const =", 10 for the name "nope"); a place read
  // from an error's stack is given.
  struct Case {
    const char* name;
    const char* result;
    const char* place;
    HostCall report;
  } cases[] = {
      {"broken.js",
       "failed SyntaxError: Unexpected token '='",
       "",
       {"error", "SyntaxError: Unexpected token '='", "syntax.js", "3"}},
      {"throws.js",
       "failed RangeError: level 1",
       ", 'throws.js', 3",
       {"error", "RangeError: level 1", "throws.js", "3"}},
      {"lost.js",
       "failed TypeError: Failed to load module script: no asset for http://localhost/nothere.js",
       ", 'lost.js', 1",
       {"error", "TypeError: Failed to load module script: no asset for http://localhost/nothere.js", "lost.js", "1"}},
      {"wrong-name.js",
       "failed SyntaxError: The requested module './throws.js' does not provide an export named 'nope'",
       "",
       {"error", "SyntaxError: The requested module './throws.js' does not provide an export named 'nope'",
        "wrong-name.js", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    EXPECT_JS("var failure; _utils.importModule('" + name + "', 'http://localhost/" + name +
                  "').catch(function (e) { failure = e; }); 0",
              "0");
    EXPECT_JS("'failed ' + failure", c.result);
    if (name == "throws.js") {
      EXPECT_JS("/throws\\.js:3:/.test(failure.stack)", "true");
    }
    rt.clear_host_calls();
    if (*c.place == '\0') {
      EXPECT_JS("_utils.errorPlace(failure).join()",
                c.report[2] + "," + c.report[3] + (name == "broken.js" ? ",14" : ",10"));
    }
    EXPECT_JS(std::string("_utils.reportError(failure") + c.place + "); 0", "0");
    EXPECT_EQ(rt.host_calls(), (std::vector<HostCall>{c.report}));
  }
  // A module that threw stays failed with the same error; inline texts run
  // every time, under the name given.
  EXPECT_JS("var f2; _utils.importModule('throws.js', 'http://localhost/throws.js').catch(function (e) { f2 = e; }); 0",
            "0");
  EXPECT_JS("f2 === failure || f2.message", "level 1");
  EXPECT_JS(
      "var runs = 0, inline = [];"
      "for (var i = 0; i < 2; i++) _utils.importModule('index.html', 'http://localhost/index.html',"
      "  '\\n\\nruns++; export default import.meta.url;').then(function (ns) { inline.push(ns.default); });"
      "0",
      "0");
  EXPECT_JS("runs + ' ' + inline.join()", "2 http://localhost/index.html,http://localhost/index.html");
}

TEST_F(VornixTest, ImportWithoutAResolverIsRejectedAndNothingIsRead) {
  rt.boot_for_eval();
  rt.put_asset("a.js", "export default 1;\n");
  auto expect_nothing_read = [&] {
    for (const HostCall& call : rt.host_calls()) {
      if (call[1] != vxtest::kEvalAsset) EXPECT_NE(call[0], "readAsset") << call[1];
    }
  };
  run_in_a_frame(rt, "var why; import('./a.js').catch(function (e) { why = String(e); });");
  expect_nothing_read();
  EXPECT_JS("why", "TypeError: Failed to resolve module specifier \"./a.js\": this page has no module loader");
  // A resolver that answers something else than [name, url] is refused too.
  run_in_a_frame(rt,
                 "_utils.setModuleResolver(function () { return 'a.js'; });"
                 "import('./a.js').catch(function (e) { why = String(e); });");
  expect_nothing_read();
  EXPECT_JS("why", "TypeError: Failed to resolve module specifier \"./a.js\"");
  // Asked for while modules are being linked (from the resolver), a module
  // is refused, not linked inside the linking.
  rt.put_asset("b.js", "import './c.js';\nexport default 2;\n");
  rt.put_asset("c.js", "export default 3;\n");
  EXPECT_JS(
      "var inner; _utils.setModuleResolver(function (s) {"
      "  if (s === './c.js') _utils.importModule('b.js', 'http://localhost/b.js').catch(function (e) { inner = "
      "String(e); });"
      "  return [s.slice(2), 'http://localhost/' + s.slice(2)]; });"
      "var outer; _utils.importModule('b.js', 'http://localhost/b.js').then(function (ns) { outer = ns.default; }); 0",
      "0");
  EXPECT_JS("outer + ' ' + inner", "2 TypeError: Failed to import a module while it is being linked or run");
}
