#!/usr/bin/env bash
# A longer run of the script-surface fuzzer, under the sanitizer build.
#   tools/fuzz.sh [ACTIONS_PER_SEED] [FIRST_SEED] [SEEDS]
# defaults: 200,000 actions for each of seeds 100, 101, ..., as many seeds as
# run side by side on this machine: one per core, and no more than the
# memory available when it starts holds (VORNIX_FUZZ_MIB per process, by
# default 800 MiB and 0.4 MiB per 1,000 actions: a sanitizer-built child
# levels off near 700 MiB). More seeds than that wait for a free place;
# fuzz.sh runs started side by side share the places. A failure prints its
# seed and the shortest sequence found, with the command that replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}
asan=${VORNIX_ASAN_BUILD:-$build-asan}
calls=${1:-200000}
first=${2:-100}

cores=$(nproc)
per_process_mib=${VORNIX_FUZZ_MIB:-$((800 + calls / 2500))}
available_mib=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
places=$((available_mib / per_process_mib))
((places > cores)) && places=$cores
((places < 1)) && places=1
seeds=${3:-$places}
echo "fuzz.sh: $seeds seeds of $calls actions, at most $places side by side ($cores cores, $available_mib MiB" \
  "available, about $per_process_mib MiB each)" >&2

"$root/tools/install.sh" >&2
[ -f "$asan/CMakeCache.txt" ] || cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIX_SANITIZE=ON >&2
cmake --build "$asan" -j"$cores" --target vornix-fuzz >&2

# A place is a lock file: a seed runs while it holds one, so that fuzz.sh
# runs side by side together stay within the places of the first.
places_dir=${TMPDIR:-/tmp}/vornix-fuzz-places
mkdir -p "$places_dir"
run_seed() {
  local seed=$1 place fd
  for (( ; ; )); do
    for ((place = 0; place < places; place++)); do
      exec {fd}>>"$places_dir/$place"
      if flock -n "$fd"; then
        local status=0
        "$asan/tests/fuzz/vornix-fuzz" --seed "$seed" --calls "$calls" --timeout 7200 >"$logs/$seed.log" 2>&1 ||
          status=$?
        exec {fd}>&-
        return $status
      fi
      exec {fd}>&-
    done
    sleep 1
  done
}

logs=$(mktemp -d)
status=0
running=0
for ((seed = first; seed < first + seeds; seed++)); do
  run_seed "$seed" &
  running=$((running + 1))
  if ((running >= places)); then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
cat "$logs"/*.log
rm -rf "$logs"
exit $status
