#!/usr/bin/env bash
# Storage survives kill -9 at any moment of a loop of writes: every write that
# returned is there afterwards, and the store always opens.
# ctest: timeout=600
. "$(dirname "$0")/lib.sh"

# wait_for_line FILE PATTERN: waits (up to a minute) until FILE has a line matching PATTERN.
wait_for_line() {
  for _ in $(seq 600); do
    grep -E -q -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# kill_soon PID: SIGKILL after a random fraction of a second.
kill_soon() {
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# The store on its own, many times: the writer acknowledges each write after it returned.
store=$WORK/store
acked=-1
for round in $(seq 12); do
  out=$WORK/torture-$round.log
  "$JAVA" -cp "$TEST_CLASSPATH" net.halvo.vornix.player.StoreTorture write "$store" >"$out" 2>&1 &
  pid=$!
  wait_for_line "$out" "^acked" || fail "round $round: the writer acknowledged nothing"
  kill_soon "$pid"
  last=$(grep -E '^acked [0-9]+$' "$out" | tail -1 | cut -d' ' -f2)
  [ -n "$last" ] && acked=$last
  "$JAVA" -cp "$TEST_CLASSPATH" net.halvo.vornix.player.StoreTorture verify "$store" "$acked" >"$WORK/verify-$round.log" 2>&1 ||
    { fail "round $round: after the kill:"; cat "$WORK/verify-$round.log"; }
done
echo "store: $(tail -1 "$WORK/verify-12.log")"

# The same through the library: a game writes localStorage every frame and
# logs each write after it returned; on the next run it checks what it finds.
game=$WORK/writer
game_file "$game" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$game" index.js '
var KEYS = 20;
var last = localStorage.getItem("last");
var n = last === undefined ? 0 : Number(last) + 1;
if (last === undefined) {
  console.log("resume none");
} else {
  var L = Number(last), bad = 0;
  for (var k = 0; k < KEYS; k++) {
    // The last write of key k: n = m with m % KEYS == k, m <= L (none before the first lap).
    var m = L - (((L - k) % KEYS) + KEYS) % KEYS;
    if (m < 0) continue;
    var v = localStorage.getItem("k" + k);
    // The write cut by the kill may have landed before "last" moved on.
    if (v !== "v" + m && v !== "v" + (L + 1)) { bad++; console.log("CORRUPT k" + k + " = " + v + ", wanted v" + m); }
  }
  console.log("resume " + L + (bad ? " corrupt" : " consistent"));
}
function _GLDrawFrame() {
  for (var i = 0; i < 10; i++) {
    localStorage.setItem("k" + (n % KEYS), "v" + n);
    localStorage.setItem("last", String(n));
    console.log("acked " + n);
    n++;
  }
}'
acked=-1
for round in $(seq 6); do
  out=$WORK/game-$round.log
  JAVA_OPTS=-Xcheck:jni "$PLAYER" "$game" --storage "$WORK/game-storage" --frames 100000000 --no-screenshot >"$out" 2>&1 &
  pid=$!
  wait_for_line "$out" "^\[game\] acked" || { fail "round $round: the game acknowledged nothing:"; head -20 "$out"; }
  if [ "$round" -gt 1 ]; then
    resumed=$(grep -E '^\[game\] resume ' "$out" | head -1)
    case "$resumed" in
      *" consistent")
        found=$(echo "$resumed" | cut -d' ' -f3)
        [ "$found" -ge "$acked" ] || fail "round $round: resumed at $found, but $acked was acknowledged" ;;
      *) fail "round $round: after the kill the game found: $resumed"; grep CORRUPT "$out" | head -5 ;;
    esac
  fi
  kill_soon "$pid"
  last=$(grep -E '^\[game\] acked [0-9]+$' "$out" | tail -1 | cut -d' ' -f3)
  [ -n "$last" ] && acked=$last
  if grep -E "WARNING in native method|FATAL ERROR in native method" "$out" >/dev/null; then fail "round $round: JNI warnings"; fi
done
echo "game: last acknowledged write $acked"
finish
