#!/usr/bin/env bash
# The desktop player under the sanitizers: its JVM loads the sanitizer build
# of libvornix and of the player's GL helper, so the sanitizer runtime is
# preloaded into that one java process. -Xcheck:jni is on; any sanitizer
# report, JNI warning or bad exit fails.
#   player_check.sh PLAYER GAME_DIR FRAMES
set -euo pipefail
player=$1 game=$2 frames=$3
runtime=$(${CC:-gcc} -print-file-name=libasan.so)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Leak checking stays off in this process only: there it reports the java
# launcher's own allocations and some it cannot attribute (one-frame stacks
# through code without frame pointers). The test programs check the
# library's leaks.
status=0
LD_PRELOAD=$runtime \
ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:exitcode=66 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
JAVA_OPTS=-Xcheck:jni \
  "$player" "$game" --frames "$frames" --no-screenshot --no-audio >"$log" 2>&1 || status=$?
if [ $status -ne 0 ] || grep -E "ERROR: AddressSanitizer|runtime error:|WARNING in native method|FATAL ERROR in native method|^WARNING: JNI" "$log" >/dev/null; then
  echo "player_check: $game: exit status $status; output:"
  tail -60 "$log"
  exit 1
fi
grep -E "frames drawn" "$log"
