#!/usr/bin/env bash
# Runs that must end although the game does not: a call into the game that
# never returns (the frame limit), a signal while a script is stuck, and a
# script that keeps running out of memory.
# Its out-of-memory runs take more than a GiB for a few seconds: it runs alone.
# ctest: serial
. "$(dirname "$0")/lib.sh"

# stuck_game DIR WHERE: a game whose WHERE ("boot", "frame", "touch") never returns.
stuck_game() {
  game_file "$1" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
  case "$2" in
    boot) game_file "$1" index.js 'for (;;) {}' ;;
    frame) game_file "$1" index.js 'var n = 0; function _GLDrawFrame() { if (++n == 3) { console.log("frame: stuck"); while (true) {} } }' ;;
    touch) game_file "$1" index.js 'function _GLDrawFrame() {} function _mouseDownCallback() { for (;;) {} }' ;;
  esac
}

# A stuck call is stopped by the library where its script is, at the limit:
# the report names that place (and the frame it came in), the player says
# what did not return, writes the screenshot of the last frame and sums up;
# status 4.
printf '%s\n' "4 tap 0 10 10" >"$WORK/tap.txt"
while IFS='|' read -r name where args message place frames shot; do
  stuck_game "$WORK/$name" "$where"
  started=$(date +%s%N)
  # shellcheck disable=SC2086
  run_player "$name" "$WORK/$name" --frame-limit 1.5 --screenshot "$WORK/$name.png" $args
  took=$(( ($(date +%s%N) - started) / 1000000 ))
  expect_status "$name" 4
  expect_log "$name" "^\[error\] index\.js:1: Error: script terminated \(it did not return within the call limit\) \($place\)$"
  expect_log "$name" "^vornix-player: $message has not returned after (1\.[5-9]|[2-9]\.[0-9]) s, the frame limit \(--frame-limit\); the run is stopped$"
  expect_log "$name" "^vornix-player: $frames frames drawn, 1 script error reported"
  if [ "$shot" = yes ]; then
    [ -s "$WORK/$name.png" ] || fail "$name: no screenshot of the last frame"
  else
    expect_log "$name" "^\[warning\] no frame was drawn, so no screenshot was written"
  fi
  [ "$took" -lt 8000 ] || fail "$name: the run took $took ms"
done <<CASES
boot|boot||the script index\.js \(in the boot\)|boot|0|no
frame|frame||_GLDrawFrame \(frame 3\)|frame 3|3|yes
touch|touch|--input $WORK/tap.txt|a touch callback \(_mouseMoveCallback, _mouseDownCallback, _mouseUpCallback; before frame 4\)|frame 4|4|yes
CASES
log=$WORK/frame.log expect_log frame "^    at _GLDrawFrame \(index\.js:1:[0-9]+\)$"
log=$WORK/touch.log expect_log touch "^    at _mouseDownCallback \(index\.js:1:[0-9]+\)$"

# A page game's stuck frame: the report names the game's function, file and
# line, with the runtime's frames that called it folded.
hung=$WORK/hung
game_file "$hung" index.html '<script>
var frames = 0;
function spin() {
  while (true) {}
}
requestAnimationFrame(function tick() { if (++frames == 2) spin(); requestAnimationFrame(tick); });
</script>'
run_player hung "$hung" --frame-limit 1 --no-screenshot
expect_status hung 4
expect_log hung "^\[error\] index\.html:4: Error: script terminated \(it did not return within the call limit\) \(frame 2\)$"
expect_log hung "^    at spin \(index\.html:4:[0-9]+\)$"
expect_log hung "^    at tick \(index\.html:6:[0-9]+\)$"
expect_log hung "^    \.\.\. [0-9]+ frames of the runtime \(--verbose shows them\)$"

# A slow frame under the limit is no fault; with --frame-limit 0 there is no limit.
slow=$WORK/slow
game_file "$slow" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$slow" index.js 'function _GLDrawFrame() { var end = Date.now() + 1200; while (Date.now() < end) {} }'
run_player slow "$slow" --frames 2 --frame-limit 0 --no-screenshot
expect_status slow 0
expect_log slow "^vornix-player: 2 frames drawn, 0 script errors"
run_player slow-limited "$slow" --frames 2 --frame-limit 1 --no-screenshot
expect_status slow-limited 4
expect_log slow-limited "^vornix-player: _GLDrawFrame \(frame 1\) has not returned after [1-9]\.[0-9] s"
expect_log slow-limited "^    at _GLDrawFrame \(index\.js:1:[0-9]+\)$"

# Signals end a stuck run at once, with the summary and the signal's status.
frame=$WORK/frame
for signal in TERM INT; do
  start_player "signal-$signal" "^vornix-player: running" "$frame" --no-screenshot
  wait_for_log "signal-$signal" "frame: stuck"
  stop_player "signal-$signal" "$signal"
  expect_status "signal-$signal" "$([ $signal = TERM ] && echo 143 || echo 130)"
  expect_log "signal-$signal" "^vornix-player: stopped by SIG$signal while _GLDrawFrame \(frame 3\) was running \(for [0-9.]+ s\)$"
  expect_log "signal-$signal" "^vornix-player: 2 frames drawn, 0 script errors reported"
  # The stop takes at most a second; the bound leaves room for the JVM's exit
  # on a busy machine.
  [ "$took" -lt 4000 ] || fail "signal-$signal: the run took $took ms to end"
done

# A script that runs out of memory on every frame: the first stop ends the
# run (status 5, with the screenshot); --continue-after-oom goes on.
oom=$WORK/oom
game_file "$oom" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$oom" index.js 'var kept = [];
function _GLDrawFrame() { for (;;) kept.push(new Array(100000).fill(1)); }'
run_player oom "$oom" --frames 5 --screenshot "$WORK/oom.png"
expect_status oom 5
expect_log oom "^\[error\] index.js:2: Error: script terminated \(out of memory\) \(frame 1\)$"
expect_log oom "^    at _GLDrawFrame \(index.js:2:[0-9]+\)$"
expect_log oom "^vornix-player: the script ran out of memory in _GLDrawFrame \(frame 1\) and the engine stopped it; the run ends here"
expect_log oom "^vornix-player: 1 frames drawn, 1 script error reported"
[ -s "$WORK/oom.png" ] || fail "oom: no screenshot"
game_file "$oom" index.js 'var kept = [], n = 0;
function _GLDrawFrame() { if (++n == 1) for (;;) kept.push(new Array(100000).fill(1)); kept = []; }'
run_player oom-go-on "$oom" --frames 3 --continue-after-oom --no-screenshot
expect_status oom-go-on 1
expect_log oom-go-on "^vornix-player: 3 frames drawn, 1 script error reported"
# Running out of memory ends the run the same way wherever the page's script
# runs: the report names the filler's file and line (taken where the engine
# stopped it), and the run ends with status 5. The engine's own tasks (a
# finalization callback) hold interrupts back, so their stop is made without
# the place. A phone's small heap (--device-memory) keeps these runs light.
oom_page=$WORK/oom-page
game_file "$oom_page" big.json '[1, 2, 3]'
while IFS='|' read -r name where start; do
  game_file "$oom_page" index.html "<script>
var kept = [];
function fill() { for (;;) kept.push(new Array(100000).fill(1)); }
$start
</script>"
  run_player "oom-$name" "$oom_page" --frames 5 --no-screenshot --device-memory 256 --js-flags=--expose-gc
  expect_status "oom-$name" 5
  if [ "$where" = place ]; then
    expect_log "oom-$name" "^\[error\] index.html:3: Error: script terminated \(out of memory\) \((boot|frame [0-9]+)\)$"
    expect_log "oom-$name" "^    at fill \(index.html:3:[0-9]+\)$"
  else
    expect_log "oom-$name" "^\[error\] .*: Error: script terminated \(out of memory\) \((boot|frame [0-9]+)\)$"
  fi
  expect_log "oom-$name" "^vornix-player: the script ran out of memory in .* and the engine stopped it"
  expect_log "oom-$name" "^vornix-player: [0-9]+ frames drawn, 1 script error reported"
done <<'CASES'
promise-callback|place|Promise.resolve().then(fill);
promise-in-frame|place|requestAnimationFrame(function () { Promise.resolve(1).then(fill); });
microtask|place|queueMicrotask(fill);
timer|place|setTimeout(fill, 10);
event|place|addEventListener('load', fill);
fetched-json|place|fetch('big.json').then(function (r) { return r.json(); }).then(fill);
engine-task|-|var registry = new FinalizationRegistry(fill); (function () { registry.register({}, 1); })(); requestAnimationFrame(function () { gc(); });
CASES
finish
