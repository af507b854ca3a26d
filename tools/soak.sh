#!/usr/bin/env bash
# The soak: 100,000 frames (or N) of a scene that allocates on every frame,
# with touch, controller and storage traffic, through the real JVM host with
# checked JNI. Prints the resident-memory curve and checks its bounds.
#   tools/soak.sh [FRAMES] [vornix-soak options]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORNIX_BUILD:-$root/build/default}
frames=${1:-100000}
[ $# -gt 0 ] && shift
"$root/tools/install.sh" >&2
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j"$(nproc)" --target vornix-soak >&2
exec "$build/tests/soak/vornix-soak" --frames "$frames" --samples 100 "$@"
