// The script-surface fuzzer: calls every native function of every namespace
// with hostile arguments, through the real JVM host, and between the calls
// sends touch, controller and surface reports and changes the host's answers.
//
//   vornix-fuzz [--seed S] [--calls N] [--timeout SECONDS]
//       runs N generated actions in a child process; on a failure it prints
//       the seed and the shortest action sequence found, shrunk by re-running
//       subsets in child processes, and exits 1.
//   vornix-fuzz --child --seed S (--calls N | --only I,J,K) [--print]
//       runs (or, with --print, only prints) the actions themselves.
//   --memory-every N   (either form) the child prints what the process holds
//       every N actions: resident set, process heap, Java heap, the engine's
//       heap and the GL objects alive.
//
// Every action is a pure function of (seed, index) and of the members that
// the global object carries at run time, so any subset replays exactly.
// A run fails on a crash, a sanitizer report, a JVM warning (checked JNI), a
// pending Java exception, an engine that no longer evaluates, or a hang.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <GLES2/gl2.h>
#include <v8.h>

#include "gl/gl.h"
#include "harness/runtime.h"
#include "support/log_capture.h"
#include "support/memory.h"

namespace {

// ---- deterministic randomness ----

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

class Random {
 public:
  Random(uint64_t seed, uint64_t index) : state_(mix(seed * 0x100000001B3ull ^ mix(index))) {}
  uint64_t next() { return state_ = mix(state_); }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  bool chance(uint32_t percent) { return below(100) < percent; }
  template <typename T>
  const T& pick(const std::vector<T>& items) {
    return items[below(static_cast<uint32_t>(items.size()))];
  }

 private:
  uint64_t state_;
};

// ---- what the global object carries ----

struct Surface {
  std::vector<std::string> functions;  // "ns.name", or "alert"
  std::vector<std::string> constants;  // "_gl.NAME"
};

const char* const kNamespaces[] = {"_gl", "_utils", "_audio", "console", "localStorage", "_paymentSystem", "_app"};

// Helpers the generated code uses, defined once per child as globals.
const char kPrelude[] = R"JS(
var __fz = {
  f64: function (hi, lo) { var v = new DataView(new ArrayBuffer(8)); v.setUint32(0, hi); v.setUint32(4, lo); return v.getFloat64(0); },
  holes: function (n) { var a = new Array(n); for (var i = 0; i < n; i += 2) a[i] = i * 1.5; return a; },
  throwingGetter: function (n, at) {
    var a = []; for (var i = 0; i < n; i++) a[i] = i;
    Object.defineProperty(a, at, { get: function () { throw new Error('getter at ' + at); } });
    return a;
  },
  shrinking: function (n) {
    var a = []; for (var i = 0; i < n; i++) a[i] = i;
    Object.defineProperty(a, 0, { get: function () { a.length = 1; for (var k = 0; k < 64; k++) new ArrayBuffer(1024); return 7; } });
    return a;
  },
  growing: function (n) {
    var a = []; for (var i = 0; i < n; i++) a[i] = i;
    Object.defineProperty(a, 1, { get: function () { for (var k = 0; k < 1000; k++) a.push(k); return 3; } });
    return a;
  },
  longArray: function () { var a = []; a.length = 4294967295; return a; },
  sparse: function (n) { var a = []; a[n] = 1; return a; },
  proxy: function () { return new Proxy([1, 2, 3], { get: function (t, k) { if (k === 'length') return 1e9; throw new Error('proxy ' + String(k)); } }); },
  cyclic: function () { var a = [1]; a.push(a); return a; },
  frozenView: function () { var f = new Float32Array(8); Object.freeze(f.buffer); return f; },
  shared: function (n) { return typeof SharedArrayBuffer === 'function' ? new SharedArrayBuffer(n) : new ArrayBuffer(n); },
  // A buffer's memory freed under the views on it, as a transfer frees it.
  detach: function (view) { try { %ArrayBufferDetach(view.buffer); } catch (e) {} },
  // A WebAssembly memory detaches its buffer (and every view on it) when it grows.
  memory: function () {
    try { return new WebAssembly.Memory({ initial: 1, maximum: 64 }); }
    catch (e) { return { buffer: new ArrayBuffer(65536), grow: function () { throw new Error('no memory'); } }; }
  },
  program: function () {
    var vs = _gl.createShader(_gl.VERTEX_SHADER);
    _gl.shaderSource(vs, 'attribute vec4 p; uniform vec4 u[4]; uniform mat4 m; uniform ivec3 k; void main() { gl_Position = m * p + u[0] + vec4(k); }');
    _gl.compileShader(vs);
    var fs = _gl.createShader(_gl.FRAGMENT_SHADER);
    _gl.shaderSource(fs, 'precision mediump float; uniform vec4 c; uniform float f[3]; void main() { gl_FragColor = c * f[2]; }');
    _gl.compileShader(fs);
    var p = _gl.createProgram();
    _gl.attachShader(p, vs); _gl.attachShader(p, fs);
    _gl.linkProgram(p); _gl.useProgram(p);
    return p;
  },
  reentries: 0
};
)JS";

// The enumeration runs in the engine: whatever the library registers is
// fuzzed, the native extensions (not enumerable) included, and a namespace
// without functions fails the run.
Surface enumerate_surface(vxtest::Runtime& rt) {
  std::string code = "(function(){ var out = [], names = [";
  for (const char* ns : kNamespaces) code += std::string("'") + ns + "',";
  code += R"JS(];
    for (var n = 0; n < names.length; n++) {
      var ns = globalThis[names[n]], count = 0;
      for (var key of Object.getOwnPropertyNames(ns)) {
        if (typeof ns[key] === 'function') { out.push('F ' + names[n] + '.' + key); count++; }
        else if (typeof ns[key] === 'number') out.push('C ' + names[n] + '.' + key);
      }
      if (count === 0) throw new Error('no functions on ' + names[n]);
    }
    if (typeof alert === 'function') out.push('F alert'); else throw new Error('no alert');
    return out.join('\n'); })())JS";
  std::string listing = rt.eval(code);
  Surface surface;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("F ", 0) == 0) surface.functions.push_back(line.substr(2));
    if (line.rfind("C ", 0) == 0) surface.constants.push_back(line.substr(2));
  }
  if (surface.functions.size() < 20 || listing.rfind("throw:", 0) == 0) {
    fprintf(stderr, "fuzz: the surface could not be enumerated: %s\n", listing.c_str());
    exit(3);
  }
  // Every function of the registration list, extensions included, is found.
  std::map<std::string, std::string> namespace_of{{"global", ""}};
  std::vector<std::string> listed;
#define VX_NAMESPACE(name, stem) namespace_of[#stem] = #name ".";
#define VX_FUNCTION(owner, name, native) listed.push_back(namespace_of[#owner] + name);
#include "script/namespaces.def"
  for (const std::string& wanted : listed) {
    if (std::find(surface.functions.begin(), surface.functions.end(), wanted) == surface.functions.end()) {
      fprintf(stderr, "fuzz: %s is not on the surface\n", wanted.c_str());
      exit(3);
    }
  }
  return surface;
}

// ---- argument generation: JavaScript expressions ----

// clang-format off
const char* const kNumbers[] = {
    "0", "-0", "1", "-1", "2", "3", "4", "7", "8", "16", "255", "256", "-256", "0.5", "2.9", "-2.9", "1e-300",
    "Number.MIN_VALUE", "2147483647", "-2147483648", "2147483648", "4294967295", "4294967296", "-4294967297",
    "9007199254740991", "-9007199254740992", "9223372036854775807", "9223372036854775808", "-9223372036854775809",
    "1.8446744073709552e19", "1e300", "-1e300", "Number.MAX_VALUE", "NaN", "Infinity", "-Infinity", "65535", "65536",
    "33071", "0x8B30", "0x1406"};
// clang-format on

// clang-format off
const char* const kStrings[] = {
    "''", "'abc'", "'12'", "' 7 '", "'0x10'", "'1e3'", "'-0'", "'NaN'", "'Infinity'", "'\\u0000nul'",
    "'\\uD800 lone'", "'\\uDFFF\\uD800'", "'caf\\u00e9 \\u{1F600}'", "'vornix.js'", "'/Sys/vornix.js'",
    "'../../../../etc/passwd'", "'missing.png'", "'eval:code'", "'x'.repeat(4096)", "'\\u00ff'.repeat(70000)",
    "'%s%s%n%d'", "'{\"json\":[1,2]}'", "'1+1'", "'throw new Error(\"inner\")'", "'syntax error ('",
    "'_gl.clear(16384)'", "'\\n\\r\\t'"};
// clang-format on

const char* const kTypedArrays[] = {"Int8Array",    "Uint8Array",    "Uint8ClampedArray", "Int16Array",
                                    "Uint16Array",  "Int32Array",    "Uint32Array",       "Float32Array",
                                    "Float64Array", "BigInt64Array", "BigUint64Array"};
const int kTypedArraySizes[] = {1, 1, 1, 2, 2, 4, 4, 4, 8, 8, 8};

class Generator {
 public:
  Generator(const Surface& surface, Random& random) : surface_(surface), r_(random) {}

  std::string number() {
    switch (r_.below(5)) {
      case 0: return std::to_string(static_cast<int>(r_.below(65)) - 8);
      case 1: {
        char text[64];
        snprintf(text, sizeof(text), "__fz.f64(%u, %u)", static_cast<unsigned>(r_.next()),
                 static_cast<unsigned>(r_.next()));
        return text;
      }
      case 2: return surface_.constants.empty() ? "0" : r_.pick(surface_.constants);
      default: return kNumbers[r_.below(sizeof(kNumbers) / sizeof(kNumbers[0]))];
    }
  }

  std::string typed_array() {
    int kind = static_cast<int>(r_.below(sizeof(kTypedArrays) / sizeof(kTypedArrays[0])));
    std::string type = kTypedArrays[kind];
    int element = kTypedArraySizes[kind];
    int length = static_cast<int>(r_.pick(std::vector<uint32_t>{0, 1, 2, 3, 4, 9, 16, 17, 64, 1000}));
    switch (r_.below(4)) {
      case 0: return "new " + type + "(" + std::to_string(length) + ")";
      case 1: {  // a view onto the middle of a larger buffer
        int offset = element * static_cast<int>(r_.below(5));
        int bytes = offset + element * length + element * static_cast<int>(r_.below(4));
        return "new " + type + "(new ArrayBuffer(" + std::to_string(bytes) + "), " + std::to_string(offset) + ", " +
               std::to_string(length) + ")";
      }
      case 2: {  // from values, which a BigInt array refuses: then a plain one
        std::string values = "[";
        for (int i = 0; i < std::min(length, 8); ++i) values += number() + ",";
        return "(function(){ try { return new " + type + "(" + values + "]); } catch (e) { return new " + type + "(" +
               std::to_string(length) + "); } })()";
      }
      default: return "new " + type + "(__fz.shared(" + std::to_string(element * length) + "))";
    }
  }

  std::string data_view() {
    int size = static_cast<int>(r_.pick(std::vector<uint32_t>{0, 1, 4, 8, 16, 64}));
    int offset = size > 0 ? static_cast<int>(r_.below(size + 1)) : 0;
    int length = static_cast<int>(r_.below(size - offset + 1));
    return "new DataView(new ArrayBuffer(" + std::to_string(size) + "), " + std::to_string(offset) + ", " +
           std::to_string(length) + ")";
  }

  std::string plain_array(int depth) {
    switch (r_.below(10)) {
      case 0: return "[]";
      case 1: return "__fz.holes(" + std::to_string(r_.below(40)) + ")";
      case 2:
        return "__fz.throwingGetter(" + std::to_string(1 + r_.below(20)) + ", " + std::to_string(r_.below(4)) + ")";
      case 3: return "__fz.shrinking(" + std::to_string(2 + r_.below(100)) + ")";
      case 4: return "__fz.growing(" + std::to_string(2 + r_.below(70)) + ")";
      case 5: return r_.chance(50) ? "__fz.longArray()" : "__fz.sparse(" + std::to_string(r_.below(300000)) + ")";
      case 6: return r_.chance(50) ? "__fz.proxy()" : "__fz.cyclic()";
      default: {
        std::string a = "[";
        int n = static_cast<int>(r_.pick(std::vector<uint32_t>{1, 2, 3, 4, 9, 16, 17, 65}));
        for (int i = 0; i < n; ++i) a += (r_.chance(10) ? value(depth + 1) : number()) + ",";
        return a + "]";
      }
    }
  }

  // An object whose conversion runs script code.
  std::string hostile_object(int depth) {
    switch (r_.below(9)) {
      case 0: return "{ valueOf: function () { throw new Error('valueOf'); } }";
      case 1: return "{ toString: function () { throw 'toString'; }, valueOf: function () { throw 'valueOf'; } }";
      case 2:
        return "{ valueOf: function () { " + (depth < 2 ? call(depth + 1) : "0") + "; return " + number() + "; } }";
      case 3:
        return "{ toString: function () { " + (depth < 2 ? call(depth + 1) : "0") + "; return " + r_.pick(strings()) +
               "; } }";
      case 4: return "{ [Symbol.toPrimitive]: function () { return " + r_.pick(strings()) + "; } }";
      case 5:
        return "{ valueOf: function () { _utils.execScript('" + std::string(depth < 2 ? "_gl.clear(16384); 1" : "1") +
               "'); return " + number() + "; } }";
      case 6: return "{ valueOf: function () { return {}; }, toString: function () { return {}; } }";
      case 7: return "Object.create(null)";
      default: return "new Proxy({}, { get: function () { throw new Error('trap'); } })";
    }
  }

  static const std::vector<std::string>& strings() {
    static const std::vector<std::string> list(std::begin(kStrings), std::end(kStrings));
    return list;
  }

  std::string value(int depth = 0) {
    switch (r_.below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5: return number();
      case 6:
      case 7: return r_.pick(strings());
      case 8: return r_.pick(std::vector<std::string>{"null", "undefined", "true", "false"});
      case 9:
        return r_.pick(std::vector<std::string>{"Symbol('s')", "10n", "-(2n**70n)", "function () {}", "new Date(0)",
                                                "/re/g", "new Error('e')", "globalThis", "_gl", "console",
                                                "new Number(5)", "new String('7')"});
      case 10:
      case 11: return typed_array();
      case 12: return data_view();
      case 13: return "new ArrayBuffer(" + std::to_string(r_.pick(std::vector<uint32_t>{0, 1, 7, 64, 1 << 20})) + ")";
      case 14:
      case 15: return plain_array(depth);
      default: return hostile_object(depth);
    }
  }

  std::string call(int depth = 0) {
    const std::string& function = r_.pick(surface_.functions);
    int count = static_cast<int>(r_.below(10));
    std::string args;
    for (int i = 0; i < count; ++i) args += (i ? ", " : "") + value(depth);
    if (r_.chance(3)) return function + ".call(" + value(depth) + (count ? ", " : "") + args + ")";
    return function + "(" + args + ")";
  }

 private:
  const Surface& surface_;
  Random& r_;
};

// ---- the fast twins, from optimised code ----

// What each parameter of a _gl function's fast twin takes, from the twin's
// own signature: optimised code calls the twin only for arguments of these
// kinds, and goes the regular way (or deoptimises) for any other.
enum class FastParam { kInteger, kNumber, kBoolean, kValue, kNone };

template <typename T>
constexpr FastParam fast_param() {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
    return FastParam::kInteger;
  else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    return FastParam::kNumber;
  else if constexpr (std::is_same_v<T, bool>)
    return FastParam::kBoolean;
  else if constexpr (std::is_same_v<T, v8::Local<v8::Value>>)
    return FastParam::kValue;
  else
    return FastParam::kNone;  // the engine's callback options: no argument
}

struct FastTwin {
  std::string name;
  std::vector<FastParam> params;
};

template <typename R, typename... P>
FastTwin fast_twin(const char* name, R (*)(vx::Receiver, P...)) {
  FastTwin twin{name, {fast_param<P>()...}};
  twin.params.erase(std::remove(twin.params.begin(), twin.params.end(), FastParam::kNone), twin.params.end());
  return twin;
}

const std::vector<FastTwin>& fast_twins() {
  static const std::vector<FastTwin> twins = [] {
    std::vector<FastTwin> out;
#define VX_GL_FAST(name) out.push_back(fast_twin(#name, static_cast<vx::twin_signature::name*>(nullptr)));
#define VX_PASS(name, gl_function) \
  out.push_back(fast_twin(#name, static_cast<vx::PassThrough<gl_function>::Twin*>(nullptr)));
#define VX_PASS_IF(name, gl_function, allowed) VX_PASS(name, gl_function)
#define VX_UNIFORMV(name, gl_function, components) \
  out.push_back(fast_twin(#name, static_cast<vx::UniformTwin<gl_function>*>(nullptr)));
#include "script/namespaces.def"
    return out;
  }();
  return twins;
}

bool takes_value(const FastTwin& twin) {
  return std::find(twin.params.begin(), twin.params.end(), FastParam::kValue) != twin.params.end();
}

// Arguments with which a twin does its work (GL reads the bytes): a
// buffer target and usage, a location of the loop's program whose type
// matches. The loop takes them as its usual values, where it has them.
std::vector<std::string> working_arguments(const FastTwin& twin) {
  const std::string& name = twin.name;
  if (name == "bufferData") return {"_gl.ARRAY_BUFFER", "", "_gl.STREAM_DRAW"};
  if (name == "bufferSubData") return {"_gl.ARRAY_BUFFER", "0", ""};
  if (name.rfind("uniform", 0) != 0) return {};
  const char* uniform = name == "uniform1fv"         ? "'f'"
                        : name == "uniform3iv"       ? "'k'"
                        : name == "uniformMatrix4fv" ? "'m'"
                                                     : "'u'";
  std::vector<std::string> out(twin.params.size());
  out[0] = std::string("_gl.getUniformLocation(program, ") + uniform + ")";
  return out;
}

// One statement: a new function calls `twin`// One statement: a new function calls `twin` from a loop over a list of
// argument lists. It is optimised after a warm-up on arguments the twin
// takes, then meets lists where any argument may be of any kind or range
// (each a reason to deoptimise or to take the regular path), views of every
// kind and offset, views whose buffer is detached before the loop or during
// it (by a step of the list, by growing a WebAssembly memory, or by the
// valueOf of another argument of the same call), and it is optimised again
// after each round, with the feedback of the round before. Each round has
// views of its own, made afresh.
std::string fast_loop(Generator& g, Random& r, const FastTwin& twin, uint64_t seed, uint64_t index) {
  const size_t arity = twin.params.size();
  const bool uniform = twin.name.rfind("uniform", 0) == 0;
  const int kViews = 4;
  std::string views = "var mem = __fz.memory(), v;\nfunction views() { v = [";
  for (int k = 0; k < kViews; ++k) {
    switch (r.below(4)) {
      case 0: {
        const char* kind = kTypedArrays[r.below(9)];  // no BigInt arrays
        views += std::string("new ") + kind + "(mem.buffer, " + std::to_string(8 * r.below(4)) + ", " +
                 std::to_string(r.below(20)) + ")";
        break;
      }
      case 1: views += "new Float32Array(" + std::string(uniform ? "16" : "12") + ")"; break;
      case 2:
        views += "new Uint8Array(" + std::to_string(r.pick(std::vector<uint32_t>{1, 64, 127, 128, 129, 4096})) + ")";
        break;
      default: views += g.typed_array(); break;
    }
    views += ",";
  }
  views += "]; }\n";
  // The view a call mostly takes, and whose buffer its other arguments detach.
  int call_view = 0;
  auto view = [&]() {
    return "v[" + std::to_string(r.chance(70) ? call_view : static_cast<int>(r.below(kViews))) + "]";
  };
  const std::vector<std::string> working = working_arguments(twin);
  // A value the twin takes, of the parameter's kind.
  auto typical_of = [&](FastParam param) -> std::string {
    switch (param) {
      case FastParam::kInteger: return std::to_string(r.below(6));
      case FastParam::kNumber: return r.pick(std::vector<std::string>{"0.5", "1", "-2.25", "0", "3"});
      case FastParam::kBoolean: return r.chance(50) ? "true" : "false";
      default: return view();
    }
  };
  auto typical_at = [&](size_t p) -> std::string {
    if (p < working.size() && !working[p].empty() && r.chance(85)) return working[p];
    return typical_of(twin.params[p]);
  };
  auto hostile = [&](size_t p) -> std::string {
    const FastParam param = twin.params[p];
    switch (r.below(8)) {
      case 0:
      case 1: return g.number();
      case 2: return view();
      case 3: {  // detaches a view's buffer while the call converts its arguments
        std::string detach = r.chance(70) ? "__fz.detach(" + view() + ")" : "try { mem.grow(1); } catch (e) {}";
        return "{ valueOf: function () { " + detach + "; return " + typical_at(p) + "; } }";
      }
      case 4: return param == FastParam::kValue ? g.typed_array() : typical_at(p);
      case 5: return param == FastParam::kValue ? g.data_view() : g.value(2);
      default: return g.value(2);
    }
  };
  auto list = [&](bool warm, int calls) {
    std::string out = "[";
    for (int c = 0; c < calls; ++c) {
      call_view = static_cast<int>(r.below(kViews));
      if (!warm && r.chance(8)) {  // a step between calls
        out += r.chance(60) ? "function () { __fz.detach(" + view() + "); }" : "function () { mem.grow(1); }";
        out += ",";
        continue;
      }
      out += "[";
      for (size_t p = 0; p < arity; ++p) out += (warm || !r.chance(35) ? typical_at(p) : hostile(p)) + ",";
      out += "],";
    }
    return out + "]";
  };
  std::string args;
  for (size_t p = 0; p < arity; ++p) args += (p ? ", " : "") + std::string("a[") + std::to_string(p) + "]";
  std::string script = "(function () {\n";
  script += uniform ? "var program = __fz.program();\n"
                    : "_gl.bindBuffer(_gl.ARRAY_BUFFER, _gl.createBuffer());"
                      " _gl.bufferData(_gl.ARRAY_BUFFER, new Uint8Array(8192), _gl.STREAM_DRAW);\n";
  script += views;
  // Each loop is new to the engine: no feedback from an earlier one.
  script += "var loop = new Function('list', '/* " + std::to_string(seed) + "." + std::to_string(index) +
            " */ var r; for (var i = 0; i < list.length; i++) { var a = list[i];"
            " if (typeof a === \\'function\\') { a(); continue; }"
            " try { r = _gl." +
            twin.name + "(" + args + "); } catch (e) {} } return r;');\n";
  script += "views(); var warm = " + list(true, 4) + ";\n";
  script += "%PrepareFunctionForOptimization(loop); loop(warm); loop(warm);\n";
  script += "%OptimizeFunctionOnNextCall(loop); loop(warm);\n";
  const int rounds = 1 + static_cast<int>(r.below(3));
  for (int round = 0; round < rounds; ++round)
    script +=
        "views(); loop(" + list(false, 8 + static_cast<int>(r.below(24))) + "); %OptimizeFunctionOnNextCall(loop);\n";
  script += uniform ? "_gl.useProgram(0);\n" : "";
  return script + "})()";
}

// ---- actions ----

// A valid program and buffer, so that draw calls reach the driver.
const char kScene[] = R"JS((function () {
  var vs = _gl.createShader(_gl.VERTEX_SHADER);
  _gl.shaderSource(vs, 'attribute vec4 p; uniform vec4 u[4]; void main() { gl_Position = p + u[0]; }');
  _gl.compileShader(vs);
  var fs = _gl.createShader(_gl.FRAGMENT_SHADER);
  _gl.shaderSource(fs, 'precision mediump float; uniform vec4 c; void main() { gl_FragColor = c; }');
  _gl.compileShader(fs);
  var p = _gl.createProgram();
  _gl.attachShader(p, vs); _gl.attachShader(p, fs);
  _gl.bindAttribLocation && _gl.bindAttribLocation(p, 0, 'p');
  _gl.linkProgram(p); _gl.useProgram(p);
  var b = _gl.createBuffer();
  _gl.bindBuffer(_gl.ARRAY_BUFFER, b);
  _gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array([0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1]), _gl.STATIC_DRAW);
  _gl.vertexAttribPointer(0, 4, _gl.FLOAT, false, 0, 0);
  _gl.enableVertexAttribArray(0);
  var e = _gl.createBuffer();
  _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, e);
  _gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2]), _gl.STATIC_DRAW);
  _gl.drawArrays(_gl.TRIANGLES, 0, 3);
  _gl.drawElements(_gl.TRIANGLES, 3, _gl.UNSIGNED_SHORT, 0);
  // Left bound, random draws of two billion vertices take the driver a
  // minute each; random calls still bind the program again now and then.
  _gl.useProgram(0);
})())JS";

struct Action {
  enum Kind { kScript, kTouch, kMultitouch, kController, kSurface, kHostAnswer, kHostFault } kind;
  std::string script;  // kScript: one statement
  int ints[4] = {0, 0, 0, 0};
  double doubles[2] = {0, 0};
  std::vector<bool> buttons;
  std::vector<float> axes;
  bool has_buttons = false, has_axes = false;
  std::string text;
};

double hostile_double(Random& r) {
  const double values[] = {0.0,           -0.0, 1.5,      -7.9,      1e300, -1e300, 2147483648.0,
                           -2147483649.0, NAN,  INFINITY, -INFINITY, 4e9,   12.0,   640.0};
  if (r.chance(20)) {
    uint64_t bits = r.next();
    double d;
    memcpy(&d, &bits, sizeof(d));
    return d;
  }
  return values[r.below(sizeof(values) / sizeof(values[0]))];
}

int hostile_int(Random& r) {
  const int values[] = {0, 1, 2, 3, 4, 5, -1, 2147483647, -2147483647 - 1, 9, 100};
  return values[r.below(sizeof(values) / sizeof(values[0]))];
}

float hostile_float(Random& r) { return static_cast<float>(hostile_double(r)); }

const char* const kHostMethods[] = {"error",
                                    "texImage2D",
                                    "getImageDimensions",
                                    "storeGetString",
                                    "storeSetString",
                                    "storeRemove",
                                    "vibrate",
                                    "execute",
                                    "handleAudio",
                                    "paymentInit",
                                    "paymentGetType",
                                    "paymentExit",
                                    "paymentRequestPayment",
                                    "paymentCheckReceipt"};

Action make_action(const Surface& surface, uint64_t seed, uint64_t index) {
  Random r(seed, index);
  Generator g(surface, r);
  Action a;
  uint32_t roll = r.below(1000);
  if (roll < 860) {
    a.kind = Action::kScript;
    a.script = g.call();
  } else if (roll < 880) {
    // Half of the loops call a twin that takes views.
    const std::vector<FastTwin>& twins = fast_twins();
    std::vector<FastTwin> with_views;
    for (const FastTwin& twin : twins)
      if (takes_value(twin)) with_views.push_back(twin);
    a.kind = Action::kScript;
    a.script = fast_loop(g, r, r.chance(50) ? r.pick(with_views) : r.pick(twins), seed, index);
  } else if (roll < 900) {
    a.kind = Action::kScript;
    a.script = r.chance(50) ? kScene : "_utils.execScript(" + r.pick(Generator::strings()) + ")";
  } else if (roll < 930) {
    a.kind = Action::kTouch;
    a.ints[0] = hostile_int(r);
    a.doubles[0] = hostile_double(r);
    a.doubles[1] = hostile_double(r);
    a.ints[1] = r.below(2);
    a.ints[2] = r.below(2);
  } else if (roll < 950) {
    a.kind = Action::kMultitouch;
    a.ints[0] = hostile_int(r);
    a.doubles[0] = hostile_double(r);
    a.doubles[1] = hostile_double(r);
  } else if (roll < 975) {
    a.kind = Action::kController;
    a.ints[0] = hostile_int(r);
    a.ints[1] = r.below(2);
    a.has_buttons = r.chance(85);
    a.has_axes = r.chance(85);
    int nb = static_cast<int>(r.pick(std::vector<uint32_t>{0, 1, 16, 17, 18, 100}));
    int na = static_cast<int>(r.pick(std::vector<uint32_t>{0, 1, 5, 6, 7, 100}));
    for (int i = 0; i < nb; ++i) a.buttons.push_back(r.chance(50));
    for (int i = 0; i < na; ++i) a.axes.push_back(hostile_float(r));
  } else if (roll < 980) {
    a.kind = Action::kSurface;
    a.ints[0] = hostile_int(r);
    a.ints[1] = hostile_int(r);
  } else if (roll < 998) {
    a.kind = Action::kHostAnswer;
    a.ints[0] = static_cast<int>(r.below(5));
    a.ints[1] = hostile_int(r);
    a.ints[2] = hostile_int(r);
    a.ints[3] = static_cast<int>(r.below(4));
    a.text = r.pick(std::vector<std::string>{"missing.png", "ball.png", "", "a\xc3\xa9"});
  } else {
    a.kind = Action::kHostFault;
    a.text = kHostMethods[r.below(sizeof(kHostMethods) / sizeof(kHostMethods[0]))];
  }
  return a;
}

std::string describe(const Action& a) {
  char text[256];
  switch (a.kind) {
    case Action::kScript: return a.script;
    case Action::kTouch:
      snprintf(text, sizeof(text), "[entry] touch(%d, %.17g, %.17g, %d, %d)", a.ints[0], a.doubles[0], a.doubles[1],
               a.ints[1], a.ints[2]);
      return text;
    case Action::kMultitouch:
      snprintf(text, sizeof(text), "[entry] multitouch(%d, %.17g, %.17g)", a.ints[0], a.doubles[0], a.doubles[1]);
      return text;
    case Action::kController: {
      std::string out = "[entry] controller(" + std::to_string(a.ints[0]) + ", " + std::to_string(a.ints[1]) + ", ";
      out += a.has_buttons ? std::to_string(a.buttons.size()) + " buttons, " : "null, ";
      out += a.has_axes ? std::to_string(a.axes.size()) + " axes)" : "null)";
      return out;
    }
    case Action::kSurface:
      snprintf(text, sizeof(text), "[entry] surfaceChanged(%d, %d)", a.ints[0], a.ints[1]);
      return text;
    case Action::kHostAnswer:
      snprintf(text, sizeof(text), "[host] answer %d with (%d, %d) form %d for '%s'", a.ints[0], a.ints[1], a.ints[2],
               a.ints[3], a.text.c_str());
      return text;
    case Action::kHostFault: return "[host] " + a.text + " throws from now on";
  }
  return "?";
}

void host_answer(vxtest::Runtime& rt, const Action& a) {
  std::vector<int> pair;
  if (a.ints[3] >= 1) pair.push_back(a.ints[1]);
  if (a.ints[3] >= 2) pair.push_back(a.ints[2]);
  if (a.ints[3] >= 3) pair.push_back(7);
  bool null_answer = a.ints[3] == 0;
  switch (a.ints[0]) {
    case 0: rt.set_tex_image_answer(pair, null_answer); break;
    case 1: rt.put_dimensions(a.text, pair, null_answer); break;
    case 2: rt.set_payment_type(null_answer ? nullptr : a.text.c_str()); break;
    case 3: rt.set_payment_approves(a.ints[1] & 1); break;
    default: rt.set_receipt_result(a.ints[1]); break;
  }
}

// ---- the child: runs actions ----

bool healthy(vxtest::Runtime& rt, std::string* why) {
  std::string value = rt.eval("6*7");
  if (value != "42") {
    *why = "the engine no longer evaluates (6*7 gave '" + value + "')";
    return false;
  }
  if (rt.jvm_output().find("WARNING") != std::string::npos) {
    *why = "the JVM warned:\n" + rt.jvm_output();
    return false;
  }
  if (rt.env()->ExceptionCheck()) {
    *why = "a Java exception is pending";
    return false;
  }
  return true;
}

// ---- memory ----

// The engine's heap is read inside the library's own entered isolate: on
// the log line of the harness's result, which the library writes while the
// frame's script runs.
bool engine_heap_wanted = false;
v8::HeapStatistics engine_heap;

void watch_log_for_engine_heap(const char* message) {
  if (!engine_heap_wanted || strstr(message, vxtest::kEvalMark) == nullptr) return;
  if (v8::Isolate* isolate = v8::Isolate::GetCurrent()) {
    isolate->GetHeapStatistics(&engine_heap);
    engine_heap_wanted = false;
  }
}

// GL objects by kind, for counting and for the sweep.
struct GlKind {
  const char* name;
  GLboolean (*is)(GLuint);
  void (*remove)(GLuint);
};
const GlKind kGlKinds[] = {
    {"buffers", glIsBuffer, [](GLuint n) { glDeleteBuffers(1, &n); }},
    {"textures", glIsTexture, [](GLuint n) { glDeleteTextures(1, &n); }},
    {"programs", glIsProgram, [](GLuint n) { glDeleteProgram(n); }},
    {"shaders", glIsShader, [](GLuint n) { glDeleteShader(n); }},
    {"framebuffers", glIsFramebuffer, [](GLuint n) { glDeleteFramebuffers(1, &n); }},
    {"renderbuffers", glIsRenderbuffer, [](GLuint n) { glDeleteRenderbuffers(1, &n); }},
};

// Above every name GL has given out: the next names it gives, and a margin
// for names freed below them.
GLuint gl_name_ceiling() {
  GLuint buffer = 0, texture = 0;
  glGenBuffers(1, &buffer);
  glDeleteBuffers(1, &buffer);
  glGenTextures(1, &texture);
  glDeleteTextures(1, &texture);
  GLuint program = glCreateProgram();
  glDeleteProgram(program);
  return std::max({buffer, texture, program}) + 64;
}

// Calls visit(name) for the names GL may have given out. A script may bind
// a name of its choosing, which GL then makes (bindBufferBase(target, i,
// 2^31) does), and later names follow the largest: the names below a
// window's width and the window below the ceiling are visited, not the
// billions between.
template <typename Visit>
void for_each_name(GLuint ceiling, Visit&& visit) {
  constexpr GLuint kWindow = 1u << 16;
  GLuint low_end = std::min(ceiling, kWindow);
  for (GLuint name = 1; name <= low_end; ++name) visit(name);
  if (ceiling <= kWindow) return;
  for (GLuint name = std::max(low_end + 1, ceiling - kWindow); name <= ceiling && name != 0; ++name) visit(name);
}

std::string gl_objects() {
  GLuint ceiling = gl_name_ceiling();
  std::string out;
  for (const GlKind& kind : kGlKinds) {
    int alive = 0;
    for_each_name(ceiling, [&](GLuint name) { alive += kind.is(name) ? 1 : 0; });
    out += (out.empty() ? "" : " ") + std::string(kind.name) + " " + std::to_string(alive);
  }
  return out;
}

// The generated scripts create GL objects (the scene action alone a program,
// two shaders and two buffers) and seldom delete one: the driver's share of
// them grows without end (llvmpipe keeps about 0.3 MiB a linked program).
// Every kSweepEvery action indices the child deletes them all, as a script
// could; the library keeps no GL state of its own to go stale.
constexpr uint64_t kSweepEvery = 5000;

void delete_gl_objects() {
  GLuint ceiling = gl_name_ceiling();
  glUseProgram(0);
  for (const GlKind& kind : kGlKinds)
    for_each_name(ceiling, [&](GLuint name) {
      if (kind.is(name)) kind.remove(name);
    });
  while (glGetError() != GL_NO_ERROR) {
  }
}

void print_memory(vxtest::Runtime& rt, size_t action) {
  engine_heap_wanted = true;
  rt.eval("0");
  engine_heap_wanted = false;
  vxsupport::JavaHeap java = vxsupport::java_heap(rt.env());
  char sanitizer[96] = "";
  if (vxsupport::sanitizer_heap_mib() >= 0)
    snprintf(sanitizer, sizeof(sanitizer), ", sanitizer heap %.1f MiB (allocated %.1f)",
             vxsupport::sanitizer_heap_mib(), vxsupport::sanitizer_allocated_mib());
  const double mib = 1048576.0;
  fprintf(stderr,
          "fuzz: memory at action %zu: resident %.1f MiB (%s), malloc %.1f MiB%s, java %.1f of %.1f MiB, engine "
          "heap %.1f of %.1f MiB (external %.1f, malloced %.1f, contexts %zu, detached %zu), GL %s\n",
          action, vxsupport::resident_kib() / 1024.0, vxsupport::resident_by_kind().c_str(),
          vxsupport::malloc_in_use_mib(), sanitizer, java.used_mib, java.committed_mib,
          engine_heap.used_heap_size() / mib, engine_heap.total_heap_size() / mib, engine_heap.external_memory() / mib,
          engine_heap.malloced_memory() / mib, engine_heap.number_of_native_contexts(),
          engine_heap.number_of_detached_contexts(), gl_objects().c_str());
}

size_t memory_every = 0;  // --memory-every

int run_child(uint64_t seed, const std::vector<uint64_t>& indices, bool print_only) {
  // A fixed Java heap, of an app's size: by default the JVM may take a
  // quarter of the machine, and it collects the garbage of the host's
  // records late (150 MiB of it after 300,000 actions); a dozen children
  // side by side could take what the machine has.
  if (getenv("JAVA_TOOL_OPTIONS") == nullptr) setenv("JAVA_TOOL_OPTIONS", "-Xms64m -Xmx256m", 1);
  // The loops over the fast twins ask the engine to optimise them, and
  // detach buffers as a transfer would (before the library starts the engine).
  static const char flags[] = "--allow-natives-syntax";
  v8::V8::SetFlagsFromString(flags, sizeof(flags) - 1);
  vxtest::Runtime& rt = vxtest::Runtime::get();
  rt.boot_for_eval(64, 64);
  if (memory_every > 0) vxsupport::capture_log(watch_log_for_engine_heap);
  Surface surface = enumerate_surface(rt);
  if (print_only) {
    for (uint64_t i : indices) printf("  #%" PRIu64 "  %s\n", i, describe(make_action(surface, seed, i)).c_str());
    return 0;
  }
  std::string prelude = rt.eval(kPrelude);
  if (prelude != "undefined") {
    fprintf(stderr, "fuzz: the prelude failed: %s\n", prelude.c_str());
    return 3;
  }
  fprintf(stderr, "fuzz: %zu functions, %zu constants\n", surface.functions.size(), surface.constants.size());
  const size_t kBatch = 25;
  std::string batch;
  size_t batch_first = 0;
  auto flush = [&](size_t next) -> bool {
    std::string why;
    if (!batch.empty()) {
      // Every statement catches its own exceptions: anything else means the
      // batch did not run (a generator bug) or the engine gave up on it.
      std::string result = rt.eval(batch + "'batch ran'");
      batch.clear();
      if (result != "batch ran") {
        fprintf(stderr, "fuzz: FAILED in actions [%zu, %zu): the batch gave %s\n", batch_first, next,
                result.substr(0, 300).c_str());
        return false;
      }
    }
    if (!healthy(rt, &why)) {
      fprintf(stderr, "fuzz: FAILED in actions [%zu, %zu): %s\n", batch_first, next, why.c_str());
      return false;
    }
    batch_first = next;
    return true;
  };
  for (size_t k = 0; k < indices.size(); ++k) {
    Action a = make_action(surface, seed, indices[k]);
    if (k == 0 || k % kBatch == 0) {
      if (!flush(k)) return 1;
      fprintf(stderr, "fuzz: at action %zu\n", k);
    }
    if (k > 0 && indices[k] / kSweepEvery != indices[k - 1] / kSweepEvery) {
      if (!flush(k)) return 1;
      delete_gl_objects();
    }
    if (memory_every > 0 && k % memory_every == 0) {
      if (!flush(k)) return 1;
      print_memory(rt, k);
    }
    if (a.kind == Action::kScript) {
      batch += "try { " + a.script + "; } catch (e) {}\n";
      continue;
    }
    if (!flush(k)) return 1;
    switch (a.kind) {
      case Action::kTouch: rt.touch(a.ints[0], a.doubles[0], a.doubles[1], a.ints[1], a.ints[2]); break;
      case Action::kMultitouch: rt.multitouch(a.ints[0], a.doubles[0], a.doubles[1]); break;
      case Action::kController:
        rt.controller(a.ints[0], a.ints[1], a.has_buttons ? &a.buttons : nullptr, a.has_axes ? &a.axes : nullptr);
        break;
      case Action::kSurface: rt.surface_changed(a.ints[0], a.ints[1]); break;
      case Action::kHostAnswer: host_answer(rt, a); break;
      case Action::kHostFault: rt.throw_from(a.text); break;
      default: break;
    }
  }
  if (!flush(indices.size())) return 1;
  if (memory_every > 0) print_memory(rt, indices.size());
  fprintf(stderr, "fuzz: child ran %zu actions\n", indices.size());
  return 0;
}

// ---- the parent: runs children, shrinks failures ----

struct Outcome {
  bool failed = false;
  std::string signature;  // what kind of failure, to keep shrinking on the same one
  std::string output;
  long failing_batch_end = -1;  // from the child's own progress lines
};

std::string self_path() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "vornix-fuzz";
  path[n] = '\0';
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string signature_of(const std::string& output, int status, bool timed_out) {
  if (timed_out) return "hang";
  for (const char* marker : {"ERROR: AddressSanitizer: ", "ERROR: LeakSanitizer: ", "runtime error: "}) {
    size_t at = output.find(marker);
    if (at != std::string::npos) {
      size_t end = output.find_first_of(" \n", at + strlen(marker));
      return output.substr(at, end - at);
    }
  }
  size_t at = output.find("fuzz: FAILED");
  if (at != std::string::npos) {
    size_t colon = output.find(": ", output.find(')', at));
    return output.substr(colon + 2, output.find_first_of("(\n", colon + 2) - colon - 2);
  }
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

Outcome run(uint64_t seed, const std::vector<uint64_t>& indices, int timeout_seconds, bool print) {
  char list_path[] = "/tmp/vornix-fuzz-list-XXXXXX";
  int list_fd = mkstemp(list_path);
  std::string list;
  for (uint64_t i : indices) list += std::to_string(i) + "\n";
  if (list_fd < 0 || write(list_fd, list.data(), list.size()) != static_cast<ssize_t>(list.size())) {
    perror("fuzz: list file");
    exit(2);
  }
  close(list_fd);
  char log_path[] = "/tmp/vornix-fuzz-log-XXXXXX";
  int log_fd = mkstemp(log_path);
  std::string exe = self_path(), seed_text = std::to_string(seed);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(log_fd, 1);
    dup2(log_fd, 2);
    std::string every = std::to_string(memory_every);
    std::vector<const char*> argv = {exe.c_str(),   "--child", "--seed",         seed_text.c_str(),
                                     "--only-file", list_path, "--memory-every", every.c_str()};
    if (print) argv.push_back("--print");
    argv.push_back(nullptr);
    execv(exe.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(log_fd);
  int status = 0;
  bool timed_out = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Outcome outcome;
  outcome.output = read_file(log_path);
  unlink(list_path);
  unlink(log_path);
  outcome.failed = timed_out || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  if (outcome.failed) {
    outcome.signature = signature_of(outcome.output, status, timed_out);
    // The last batch the child started (or the one it named as failing).
    size_t at = outcome.output.rfind("fuzz: at action ");
    if (at != std::string::npos) outcome.failing_batch_end = atol(outcome.output.c_str() + at + 16) + 25;
    size_t failed = outcome.output.find("fuzz: FAILED in actions [");
    if (failed != std::string::npos) {
      size_t comma = outcome.output.find(", ", failed);
      outcome.failing_batch_end = atol(outcome.output.c_str() + comma + 2);
    }
  }
  return outcome;
}

// Shrinks `failing` to a short sequence that still fails the same way: a
// prefix cut at the batch the child was in, then delta debugging.
std::vector<uint64_t> shrink(uint64_t seed, std::vector<uint64_t> failing, const Outcome& first, int timeout,
                             int budget) {
  auto same = [&](const std::vector<uint64_t>& candidate) {
    if (budget-- <= 0) return false;
    Outcome o = run(seed, candidate, timeout, false);
    return o.failed && o.signature == first.signature;
  };
  if (first.failing_batch_end > 0 && static_cast<size_t>(first.failing_batch_end) < failing.size()) {
    std::vector<uint64_t> prefix(failing.begin(), failing.begin() + first.failing_batch_end);
    if (same(prefix)) failing = prefix;
  }
  size_t chunks = 2;
  while (failing.size() > 1 && budget > 0) {
    size_t size = (failing.size() + chunks - 1) / chunks;
    bool reduced = false;
    for (size_t start = 0; start < failing.size() && budget > 0; start += size) {
      std::vector<uint64_t> complement(failing.begin(), failing.begin() + start);
      complement.insert(complement.end(), failing.begin() + std::min(failing.size(), start + size), failing.end());
      if (!complement.empty() && same(complement)) {
        failing = complement;
        chunks = std::max<size_t>(chunks - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (chunks >= failing.size()) break;
      chunks = std::min(failing.size(), chunks * 2);
    }
  }
  return failing;
}

std::vector<uint64_t> parse_list(std::string text) {
  std::replace(text.begin(), text.end(), ',', '\n');
  std::vector<uint64_t> out;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item))
    if (!item.empty()) out.push_back(strtoull(item.c_str(), nullptr, 10));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  uint64_t calls = 2000;
  int timeout = 600;
  int budget = 80;
  bool child = false, print = false;
  std::vector<uint64_t> only;
  bool have_only = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        fprintf(stderr, "vornix-fuzz: %s wants a value\n", arg.c_str());
        exit(2);
      }
      return argv[++i];
    };
    if (arg == "--seed")
      seed = strtoull(next().c_str(), nullptr, 0);
    else if (arg == "--calls")
      calls = strtoull(next().c_str(), nullptr, 0);
    else if (arg == "--timeout")
      timeout = atoi(next().c_str());
    else if (arg == "--shrink-runs")
      budget = atoi(next().c_str());
    else if (arg == "--memory-every")
      memory_every = strtoull(next().c_str(), nullptr, 0);
    else if (arg == "--child")
      child = true;
    else if (arg == "--print")
      print = true;
    else if (arg == "--only") {
      only = parse_list(next());
      have_only = true;
    } else if (arg == "--only-file") {
      only = parse_list(read_file(next()));
      have_only = true;
    } else {
      fprintf(stderr,
              "usage: vornix-fuzz [--seed S] [--calls N] [--timeout SECONDS] [--shrink-runs N] [--memory-every N]\n"
              "       vornix-fuzz --child --seed S (--calls N | --only I,J,...) [--print] [--memory-every N]\n");
      return 2;
    }
  }
  std::vector<uint64_t> indices = only;
  if (!have_only)
    for (uint64_t i = 0; i < calls; ++i) indices.push_back(i);
  if (child) return run_child(seed, indices, print);

  auto started = std::chrono::steady_clock::now();
  Outcome outcome = run(seed, indices, timeout, false);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!outcome.failed) {
    printf("vornix-fuzz: seed %" PRIu64 ": %zu actions, no failure (%.1f s)\n", seed, indices.size(), seconds);
    return 0;
  }
  printf("vornix-fuzz: seed %" PRIu64 " FAILED (%s) after %.1f s; the child's output:\n", seed,
         outcome.signature.c_str(), seconds);
  std::string tail =
      outcome.output.size() > 6000 ? outcome.output.substr(outcome.output.size() - 6000) : outcome.output;
  printf("%s\n", tail.c_str());
  printf("vornix-fuzz: shrinking (at most %d runs)...\n", budget);
  fflush(stdout);
  std::vector<uint64_t> shortest = shrink(seed, indices, outcome, timeout, budget);
  std::string list;
  for (uint64_t i : shortest) list += (list.empty() ? "" : ",") + std::to_string(i);
  printf("vornix-fuzz: shortest sequence found for seed %" PRIu64 " (%zu actions, %s):\n", seed, shortest.size(),
         outcome.signature.c_str());
  Outcome printed = run(seed, shortest, timeout, true);
  printf("%s", printed.output.c_str());
  printf("vornix-fuzz: replay: %s --child --seed %" PRIu64 " --only %s\n", self_path().c_str(), seed, list.c_str());
  return 1;
}
