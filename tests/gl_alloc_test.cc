// The pass-through and typed-array paths of _gl allocate nothing on the
// heap per call. This executable counts every malloc, calloc and realloc
// of the test thread (the JVM's own threads allocate as they please) and
// compares a loop of N calls with one of 10 N: what the engine host does
// per frame is the same for both, so the difference is what the calls
// themselves allocated. What the GL driver allocates inside a GL call
// (Mesa allocates in every glBufferSubData) is counted apart, by the
// address that called the allocator.
// ctest: plain-malloc
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixtures.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;         // by anything but the GL driver
thread_local long driver_allocations = 0;  // by the GL driver's own code

// Address ranges of the loaded GL implementation, fixed before counting.
struct Range {
  uintptr_t begin, end;
};
Range driver_ranges[64];
int driver_range_count = 0;

bool in_driver(const void* address) {
  auto a = reinterpret_cast<uintptr_t>(address);
  for (int i = 0; i < driver_range_count; ++i)
    if (a >= driver_ranges[i].begin && a < driver_ranges[i].end) return true;
  return false;
}

void count(const void* caller) {
  if (!counting) return;
  if (in_driver(caller)) {
    ++driver_allocations;
  } else {
    ++allocations;
  }
}

int add_driver_object(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  bool driver = strstr(name, "/dri/") || strstr(name, "libGL") || strstr(name, "libgallium") ||
                strstr(name, "libglapi") || strstr(name, "libEGL") || strstr(name, "libLLVM");
  if (!driver) return 0;
  for (int i = 0; i < info->dlpi_phnum && driver_range_count < 64; ++i) {
    const auto& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
    uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    driver_ranges[driver_range_count++] = Range{begin, begin + segment.p_memsz};
  }
  return 0;
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept {
  count(__builtin_return_address(0));
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) noexcept {
  count(__builtin_return_address(0));
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* pointer, size_t size) noexcept {
  count(__builtin_return_address(0));
  return __libc_realloc(pointer, size);
}

using vxtest::VornixTest;
using namespace gltest;

namespace {

long allocations_of(vxtest::Runtime& rt, const std::string& code) {
  allocations = 0;
  driver_allocations = 0;
  counting = true;
  std::string result = rt.eval(code);
  counting = false;
  EXPECT_EQ(result, "undefined") << code;
  return allocations;
}

const char kSetUp[] =
    "var p = program('uniform vec4 u4; uniform mat4 m4; uniform vec4 v4[4];"
    " void main() { gl_Position = u4 + m4 * v4[0] + v4[3]; }', plainFragment);"
    "var u4 = _gl.getUniformLocation(p, 'u4'), m4 = _gl.getUniformLocation(p, 'm4');"
    "var v4 = _gl.getUniformLocation(p, 'v4');"
    "var b = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, b);"
    "_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array(1024), _gl.DYNAMIC_DRAW);"
    "var matrix = new Float32Array(16), large = new Float32Array(256), small = new Float32Array(4);"
    "var bytes = new Uint8Array(4096).subarray(100, 200), plain = [1, 2, 3, 4, 5, 6, 7, 8];"
    "var longName = 'u'.repeat(200);"
    "var loops = {"
    "  uniform4f(n) { for (var i = 0; i < n; i++) _gl.uniform4f(u4, i, 0.5, 2, 3); },"
    "  viewport(n) { for (var i = 0; i < n; i++) _gl.viewport(0, 0, 64 + (i & 1), 64.5); },"
    "  uniformMatrix4fv(n) { for (var i = 0; i < n; i++) _gl.uniformMatrix4fv(m4, false, matrix); },"
    "  bufferSubData(n) { for (var i = 0; i < n; i++) _gl.bufferSubData(_gl.ARRAY_BUFFER, 16, large); },"
    "  bufferSubDataInline(n) { for (var i = 0; i < n; i++) _gl.bufferSubData(_gl.ARRAY_BUFFER, 0, small); },"
    "  bufferSubDataView(n) { for (var i = 0; i < n; i++) _gl.bufferSubData(_gl.ARRAY_BUFFER, 0, bytes); },"
    "  uniform4fvTyped(n) { for (var i = 0; i < n; i++) _gl.uniform4fv(v4, large); },"
    "  uniform4fvPlain(n) { for (var i = 0; i < n; i++) _gl.uniform4fv(v4, plain); },"
    "  frame(n) { for (var i = 0; i < n; i++) { _gl.uniform4f(u4, i, 0.5, 2, 3); _gl.viewport(0, 0, 64, 64);"
    "    _gl.uniformMatrix4fv(m4, false, matrix); _gl.bufferSubData(_gl.ARRAY_BUFFER, 0, large); } },"
    "  longNameLookup(n) { for (var i = 0; i < n; i++) _gl.getUniformLocation(p, longName); },"
    "};"
    "var n = 0; undefined";

struct PerCall {
  double outside_driver, in_driver;
};

// Allocations per call beyond what a loop of N calls already shows.
PerCall allocations_per_call(vxtest::Runtime& rt, const std::string& loop, int n) {
  const std::string run = "loops." + loop + "(n); _gl.getError() ? 'GL error' : undefined";
  // Warm up: the engine compiles and optimises the loop first.
  rt.eval("n = " + std::to_string(10 * n));
  for (int i = 0; i < 3; ++i) allocations_of(rt, run);
  rt.eval("n = " + std::to_string(n));
  long few = allocations_of(rt, run);
  long few_in_driver = driver_allocations;
  rt.eval("n = " + std::to_string(10 * n));
  long many = allocations_of(rt, run);
  long many_in_driver = driver_allocations;
  return PerCall{static_cast<double>(many - few) / (9.0 * n),
                 static_cast<double>(many_in_driver - few_in_driver) / (9.0 * n)};
}

}  // namespace

TEST_F(VornixTest, PassThroughsAndTypedArrayPathsAllocateNothingPerCall) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  ASSERT_EQ(rt.eval(kSetUp), "undefined");
  dl_iterate_phdr(add_driver_object, nullptr);
  ASSERT_GT(driver_range_count, 0);
  const int n = 10000;
  for (const char* loop : {"uniform4f", "viewport", "uniformMatrix4fv", "bufferSubData", "bufferSubDataInline",
                           "bufferSubDataView", "uniform4fvTyped", "uniform4fvPlain", "frame"}) {
    PerCall per_call = allocations_per_call(rt, loop, n);
    EXPECT_LT(per_call.outside_driver, 0.01) << loop;
    printf("%-20s %.4f allocations per call, %.4f more in the GL driver\n", loop, per_call.outside_driver,
           per_call.in_driver);
  }
  // The counter sees a call that does allocate: a name too long for the
  // string conversion's buffer in the call.
  PerCall per_lookup = allocations_per_call(rt, "longNameLookup", n);
  printf("%-20s %.4f allocations per call\n", "longNameLookup", per_lookup.outside_driver);
  EXPECT_GE(per_lookup.outside_driver, 1.0);
}
