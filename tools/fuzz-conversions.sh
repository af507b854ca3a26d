#!/usr/bin/env bash
# Coverage-guided fuzzing of the number conversions with libFuzzer (clang),
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz-conversions.sh [RUNS]   (default 2,000,000 inputs; 0: until stopped)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}-fuzz-conversions
runs=${1:-2000000}
mkdir -p "$build/corpus"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/lib" -isystem "$root/build/third_party/libnode/usr/include/node" \
  -idirafter "$root/build/third_party/libnode/usr/include/nodejs/deps/v8/include" \
  "$root/tests/fuzz/conversions_fuzz.cc" -o "$build/conversions_fuzz"
# Seeds: the values the conversions treat specially, as little-endian
# doubles: 0, -0, ±2.9, 2^31, -2^31-1, 2^32, 2^53, ±2^63, 2^64, 1e300, ±inf,
# NaN, the smallest subnormal, 4294967295.5, -4294967296.5.
printf '%b' '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x33\x33\x33\x33\x33\x33\x07\x40\x33\x33\x33\x33\x33\x33\x07\xc0\x00\x00\x00\x00\x00\x00\xe0\x41\x00\x00\x20\x00\x00\x00\xe0\xc1\x00\x00\x00\x00\x00\x00\xf0\x41\x00\x00\x00\x00\x00\x00\x40\x43\x00\x00\x00\x00\x00\x00\xe0\x43\x00\x00\x00\x00\x00\x00\xe0\xc3\x00\x00\x00\x00\x00\x00\xf0\x43\x9c\x75\x00\x88\x3c\xe4\x37\x7e\x00\x00\x00\x00\x00\x00\xf0\x7f\x00\x00\x00\x00\x00\x00\xf0\xff\x00\x00\x00\x00\x00\x00\xf8\x7f\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\xf0\xff\xff\xff\xef\x41\x00\x00\x08\x00\x00\x00\xf0\xc1' >"$build/corpus/specials"
if [ "$runs" = 0 ]; then runs=-1; fi
cd "$build"
rm -f crash-* leak-* timeout-* oom-*
status=0
./conversions_fuzz -runs="$runs" -max_len=64 -print_final_stats=1 corpus >log.txt 2>&1 || status=$?
grep -E 'stat::number_of_executed_units|Done|ERROR|got .*want|SUMMARY' log.txt || true
if [ $status -ne 0 ]; then
  echo "fuzz-conversions: FAILED (exit $status; the input is in $build/crash-*; log $build/log.txt)"
  exit 1
fi
echo "fuzz-conversions: ok"
