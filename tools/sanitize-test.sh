#!/usr/bin/env bash
# The second half of the test command: the library, the tests, the fuzzer
# and the player's GL helper built with AddressSanitizer and
# UndefinedBehaviorSanitizer (LeakSanitizer on) and run, then the bounded
# fuzz runs. Any report fails.
#   tools/sanitize-test.sh [CTEST_ARGS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}
asan=${VORNIX_ASAN_BUILD:-$build-asan}
jobs=$(nproc)

echo "== sanitizer build ($asan)" >&2
if [ ! -f "$asan/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_SANITIZE=ON >&2
fi
cmake --build "$asan" -j"$jobs" >&2

# The player's own tests (player/tests, labelled no-sanitizer) start plain
# java processes, which cannot load sanitizer-built libraries; they run in
# the normal build. Here the player runs under the sanitizers through
# tests/sanitize (sanitized_player_*), which preloads the runtime; tests
# that stand in for malloc are not built here (see tests/CMakeLists.txt).
echo "== tests under the sanitizers (the script fuzzer among them)" >&2
(cd "$asan" && ctest --output-on-failure -j"$jobs" -LE no-sanitizer "$@")

echo "== coverage-guided fuzzing of the debugger's wire (HTTP heads, WebSocket frames)" >&2
VORNIX_BUILD=$build "$root/tools/fuzz-devtools.sh" "${VORNIX_DEVTOOLS_RUNS:-1000000}"

echo "== coverage-guided fuzzing of the number conversions" >&2
VORNIX_BUILD=$build "$root/tools/fuzz-conversions.sh" "${VORNIX_CONVERSION_RUNS:-2000000}"
