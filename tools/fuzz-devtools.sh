#!/usr/bin/env bash
# Coverage-guided fuzzing of the debugger's wire (HTTP request heads and
# WebSocket frames, lib/script/devtools_protocol.cc) with libFuzzer (clang),
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz-devtools.sh [RUNS]   (default 1,000,000 inputs; 0: until stopped)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}-fuzz-devtools
runs=${1:-1000000}
mkdir -p "$build/corpus"
clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/lib" "$root/tests/fuzz/devtools_fuzz.cc" "$root/lib/script/devtools_protocol.cc" -o "$build/devtools_fuzz"
# Seeds: an upgrade request, and a masked text frame, a fragmented message
# with a ping between its parts, and a close.
printf 'GET /abc HTTP/1.1\r\nHost: 127.0.0.1:9229\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n' >"$build/corpus/upgrade"
printf '\x03\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58' >"$build/corpus/text"
printf '\x02\x01\x83\x01\x02\x03\x04\x60\x60\x60\x89\x80\x01\x02\x03\x04\x80\x82\x01\x02\x03\x04\x62\x63\x88\x80\x00\x00\x00\x00' >"$build/corpus/fragments"
if [ "$runs" = 0 ]; then runs=-1; fi
cd "$build"
rm -f crash-* leak-* timeout-* oom-*
status=0
./devtools_fuzz -runs="$runs" -max_len=4096 -print_final_stats=1 corpus >log.txt 2>&1 || status=$?
grep -E 'stat::number_of_executed_units|Done|ERROR|SUMMARY' log.txt || true
if [ $status -ne 0 ]; then
  echo "fuzz-devtools: FAILED (exit $status; the input is in $build/crash-*; log $build/log.txt)"
  exit 1
fi
echo "fuzz-devtools: ok"
