# Shared by the player's shell tests. Needs from CTest: PLAYER (the launcher),
# JAVA, TEST_CLASSPATH (the player's classes and its test classes), EXAMPLES
# (the examples folder) and WORK (a scratch folder of this test).
set -u
failures=0
rm -rf "$WORK"
mkdir -p "$WORK"
# The stock bootstrap, as the player ships it.
export VORNIX_SYS_DIR=${VORNIX_SYS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../sys" && pwd)}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run_player NAME ARGS...: runs the player under -Xcheck:jni (and the JVM
# options in $EXTRA_JAVA_OPTS) with its output in $WORK/NAME.log; sets
# $status. Any JNI warning fails the test.
run_player() {
  local name=$1
  shift
  log=$WORK/$name.log
  JAVA_OPTS="-Xcheck:jni -Dvornix.defaultScreenshot=$WORK/last-frame.png ${EXTRA_JAVA_OPTS:-}" "$PLAYER" --storage "$WORK/storage" "$@" >"$log" 2>&1
  status=$?
  if grep -E "WARNING in native method|FATAL ERROR in native method|^WARNING: JNI" "$log" >/dev/null; then
    fail "$name: JNI check warnings:"
    grep -E -A3 "WARNING in native method|FATAL ERROR in native method|^WARNING: JNI" "$log" | head -20
  fi
}

# start_player NAME READY ARGS...: starts the player in the background under
# -Xcheck:jni, with its output in $WORK/NAME.log, and waits (up to 30 s) for a
# line matching READY; sets $pid and $log. SIGINT reaches it as from a
# terminal (a background job would start with it ignored).
start_player() {
  local name=$1 ready=$2
  shift 2
  log=$WORK/$name.log
  JAVA_OPTS="-Xcheck:jni -Dvornix.defaultScreenshot=$WORK/last-frame.png" python3 -c \
    'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])' \
    "$PLAYER" --storage "$WORK/storage" "$@" >"$log" 2>&1 &
  pid=$!
  wait_for_log "$name" "$ready"
}

# wait_for_log NAME PATTERN: waits (up to 30 s) until $log has a line matching PATTERN.
wait_for_log() {
  for _ in $(seq 300); do grep -E -q -- "$2" "$log" && return; sleep 0.1; done
  fail "$1: no line matching '$2' came"
}

# stop_player NAME SIGNAL: sends SIGNAL to the player of start_player and waits
# for it; sets $status and $took (milliseconds from the signal to the end).
stop_player() {
  local started
  started=$(date +%s%N)
  kill -"$2" "$pid"
  wait "$pid"
  status=$?
  took=$(( ($(date +%s%N) - started) / 1000000 ))
  if grep -E "WARNING in native method|FATAL ERROR in native method|^WARNING: JNI" "$log" >/dev/null; then
    fail "$1: JNI check warnings"
  fi
}

# expect_status NAME WANTED: the last run_player ended with WANTED.
expect_status() {
  if [ "$status" != "$2" ]; then
    fail "$1: exit status $status, wanted $2; output:"
    sed 's/^/    /' "$log" | grep -v '^    Quillet' | head -40
  fi
}

# expect_log NAME PATTERN: the last run's output has a line matching PATTERN (grep -E).
expect_log() {
  grep -E -- "$2" "$log" >/dev/null || { fail "$1: no line matching '$2' in the output:"; sed 's/^/    /' "$log" | grep -v '^    Quillet' | head -40; }
}

expect_no_log() {
  if grep -E -- "$2" "$log" >/dev/null; then
    fail "$1: unexpected line matching '$2':"
    grep -E -- "$2" "$log" | head -5 | sed 's/^/    /'
  fi
}

# pixels NAME FILE.png CHECKS...: see PixelCheck.
pixels() {
  local name=$1
  shift
  "$JAVA" -cp "$TEST_CLASSPATH" net.halvo.vornix.player.PixelCheck "$@" >"$WORK/$name.pixels" 2>&1 ||
    { fail "$name: pixels:"; sed 's/^/    /' "$WORK/$name.pixels"; }
}

# game DIR FILE TEXT: writes a file of a scratch game.
game_file() {
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" >"$1/$2"
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
