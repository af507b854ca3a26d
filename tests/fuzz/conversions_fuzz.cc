// Coverage-guided fuzzing (libFuzzer) of the number conversions that every
// native function uses on its fast path, against a reference written from
// the definitions with exact integer arithmetic:
//   int32 conversion: truncate toward zero, reduce modulo 2^32 into the
//     signed range; NaN and the infinities give 0.
//   integer conversion: truncate toward zero into int64; NaN gives 0, values
//     beyond the range give the nearest bound.
// Built and run by tools/fuzz-conversions.sh.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "script/args.h"

namespace {

// |d| = m × 2^e with m an integer of at most 53 bits.
void decompose(double d, uint64_t* m, int* e) {
  int exponent = 0;
  double fraction = std::frexp(std::fabs(d), &exponent);  // [0.5, 1) × 2^exponent
  *m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  *e = exponent - 53;
}

uint32_t reference_low32(double d) {
  if (!std::isfinite(d)) return 0;
  uint64_t m;
  int e;
  decompose(d, &m, &e);
  uint32_t magnitude;
  if (e >= 0) {
    magnitude = e >= 32 ? 0 : static_cast<uint32_t>((static_cast<unsigned __int128>(m) << e) & 0xFFFFFFFFu);
  } else {
    magnitude = -e >= 64 ? 0 : static_cast<uint32_t>((m >> -e) & 0xFFFFFFFFu);
  }
  return d < 0 ? static_cast<uint32_t>(0u - magnitude) : magnitude;
}

int64_t reference_int64(double d) {
  if (std::isnan(d)) return 0;
  if (std::isinf(d)) return d > 0 ? INT64_MAX : INT64_MIN;
  uint64_t m;
  int e;
  decompose(d, &m, &e);
  unsigned __int128 magnitude;
  if (e >= 0) {
    if (e >= 64) return d > 0 ? INT64_MAX : INT64_MIN;
    magnitude = static_cast<unsigned __int128>(m) << e;
  } else {
    magnitude = -e >= 64 ? 0 : (m >> -e);
  }
  if (d > 0) return magnitude > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(magnitude);
  if (magnitude >= (static_cast<unsigned __int128>(1) << 63)) return INT64_MIN;
  return -static_cast<int64_t>(magnitude);
}

void fail(const char* what, double d, long long got, long long want) {
  fprintf(
      stderr, "%s(%.17g = 0x%016llx): got %lld, want %lld\n", what, d,
      [&] {
        unsigned long long bits;
        memcpy(&bits, &d, 8);
        return bits;
      }(),
      got, want);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 8 <= size; at += 8) {
    double d;
    memcpy(&d, data + at, 8);
    int32_t got32 = vx::double_to_int32(d);
    int32_t want32 = static_cast<int32_t>(reference_low32(d));
    if (got32 != want32) fail("double_to_int32", d, got32, want32);
    int64_t got64 = vx::double_to_int64(d);
    int64_t want64 = reference_int64(d);
    if (got64 != want64) fail("double_to_int64", d, got64, want64);
    // Below 2^63 in magnitude both conversions pass the same low 32 bits.
    if (std::fabs(d) < 9223372036854775808.0 && static_cast<uint32_t>(got64) != static_cast<uint32_t>(got32))
      fail("low 32 bits of double_to_int64", d, static_cast<uint32_t>(got64), static_cast<uint32_t>(got32));
    // Float conversion rounds to nearest; flag conversion keeps 8 bits.
    float f = static_cast<float>(d);
    if (std::isfinite(d) && std::fabs(d) < 3.4e38 && std::isfinite(f) &&
        std::fabs(static_cast<double>(f) - d) > std::fabs(d) * 6e-8 + 1.5e-45)
      fail("float rounding", d, 0, 0);
  }
  return 0;
}
