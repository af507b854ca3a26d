#!/usr/bin/env bash
# A longer run of the script-surface fuzzer, under the sanitizer build.
#   tools/fuzz.sh [ACTIONS_PER_SEED] [FIRST_SEED] [SEEDS]
# defaults: 200,000 actions for each of seeds 100..(100+nproc-1), run side
# by side. A failure prints its seed and the shortest sequence found, with
# the command that replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}
asan=${VORNIX_ASAN_BUILD:-$build-asan}
calls=${1:-200000}
first=${2:-100}
seeds=${3:-$(nproc)}
"$root/tools/install.sh" >&2
[ -f "$asan/CMakeCache.txt" ] || cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_SANITIZE=ON >&2
cmake --build "$asan" -j"$(nproc)" --target vornix-fuzz >&2
logs=$(mktemp -d)
pids=()
for ((seed = first; seed < first + seeds; seed++)); do
  "$asan/tests/fuzz/vornix-fuzz" --seed "$seed" --calls "$calls" --timeout 7200 >"$logs/$seed.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
cat "$logs"/*.log
rm -rf "$logs"
exit $status
