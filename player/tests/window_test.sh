#!/usr/bin/env bash
# --window: an X11 window (here on Xvfb), the mouse as the touch screen, the
# keyboard as controller 0, resizing, and Escape ending the run.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"

run_player triangle "$EXAMPLES/triangle" --window --frames 20 --screenshot "$WORK/triangle.png"
expect_status triangle 0
expect_log triangle "running .*triangle \(640x480, window\)"
expect_log triangle "20 frames drawn, 0 script errors reported"
pixels triangle "$WORK/triangle.png" --size 640x480 --tolerance 3 0,0=1a1a4d 639,479=1a1a4d \
  --tolerance 24 75,428=ff0000 565,428=00ff00 320,60=0000ff

# start_windowed NAME TITLE READY ARGS...: starts the player in the background
# and waits for its window and for the game's line READY (logged at its boot,
# so that input sent next is not taken for input during the boot); sets $pid
# and $wid.
start_windowed() {
  local name=$1 title=$2 ready=$3
  shift 3
  log=$WORK/$name.log
  JAVA_OPTS="-Xcheck:jni -Dvornix.defaultScreenshot=$WORK/last-frame.png" "$PLAYER" --storage "$WORK/storage" \
    --window "$@" >"$log" 2>&1 &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title( \(|\$)" | head -1)
  [ -n "$wid" ] || fail "$name: no window named '$title' appeared"
  for _ in $(seq 300); do grep -q -- "$ready" "$log" && break; sleep 0.1; done
  grep -q -- "$ready" "$log" || fail "$name: the game did not log '$ready'"
}

# wait_player NAME: waits for the player to end by itself; sets $status.
wait_player() {
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$1: the player did not end"
    kill -9 "$pid"
  fi
  wait "$pid"
  status=$?
  if grep -E "WARNING in native method|FATAL ERROR in native method|^WARNING: JNI" "$log" >/dev/null; then
    fail "$1: JNI check warnings"
  fi
}

# The left button is pointer 0: a click moves the ship, a drag pulls it along.
# One xdotool call keeps the events in order; Escape ends the run after the
# frame in progress, which has seen them all.
start_windowed mouse "vornix: sprites" "ship.png is" "$EXAMPLES/sprites" --screenshot "$WORK/mouse.png"
xdotool mousemove --window "$wid" 200 150 click 1 \
  mousemove --window "$wid" 300 200 mousedown 1 mousemove --window "$wid" 350 220 mouseup 1 \
  mousemove --window "$wid" 500 400 key Escape
wait_player mouse
expect_status mouse 0
pixels mouse "$WORK/mouse.png" --size 640x480 --tolerance 6 350,220=28c850 327,220=ffffff 200,150!=28c850

# Keys drive controller 0; resizing the window reports the new surface size.
# Without a window manager the keys go to the window under the pointer, so the
# pointer stays inside the window at both sizes.
start_windowed keys "vornix: gamepad" "press keys" "$EXAMPLES/gamepad" --screenshot "$WORK/keys.png"
xdotool mousemove --window "$wid" 200 250 keydown z keydown Right keydown Return \
  windowsize "$wid" 400 300 key Escape
wait_player keys
expect_status keys 0
pixels keys "$WORK/keys.png" --size 400x300 --tolerance 1 \
  80,10=00c800 240,10=c80000 35,55=00dc00 71,55=5a5a5a 359,55=00dc00 323,55=5a5a5a

# Escape and closing the window end a run at once even while a script does not
# return; so does a window that someone else destroys (xdotool windowclose).
stuck=$WORK/stuck
game_file "$stuck" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$stuck" index.js 'console.log("stuck: ready");
function _GLDrawFrame() {} function _mouseDownCallback() { console.log("stuck: looping"); for (;;) {} }'
while IFS='|' read -r name action message; do
  start_windowed "$name" "vornix: stuck" "stuck: ready" "$stuck" --no-screenshot
  xdotool mousemove --window "$wid" 100 100 click 1
  # The stop must come while the callback loops, however busy the machine.
  for _ in $(seq 300); do grep -q "stuck: looping" "$log" && break; sleep 0.1; done
  grep -q "stuck: looping" "$log" || fail "$name: the touch callback did not start"
  case "$action" in
    escape) xdotool key --window "$wid" Escape ;;
    close) xdotool windowclose "$wid" ;;
    signal) kill -TERM "$pid" ;;
  esac
  started=$(date +%s%N)
  wait_player "$name"
  took=$(( ($(date +%s%N) - started) / 1000000 ))
  # The stop itself takes well under a second; the log line below shows the
  # callback was cut, not finished. The bound only catches a run that waits
  # for the loop, and leaves room for the JVM's exit on a heavily loaded
  # machine (4.7 s was seen at a load average of 74).
  [ "$took" -lt 15000 ] || fail "$name: the run took $took ms to end"
  expect_status "$name" "$([ "$action" = signal ] && echo 143 || echo 0)"
  expect_log "$name" "^vornix-player: stopped by $message while a touch callback \(_mouseMoveCallback, _mouseDownCallback; before frame [0-9]+\) was running"
  expect_log "$name" "^vornix-player: [0-9]+ frames drawn, 0 script errors reported"
  expect_no_log "$name" "X error|BadWindow|BadDrawable"
done <<CASES
stuck-escape|escape|Escape
stuck-close|close|closing the window
stuck-signal|signal|SIGTERM
CASES

# A window destroyed by someone else ends a run that is not stuck, after the
# frame in progress, with its summary.
# Before that, the title shows the frame rate, frame time and errors of the last second.
start_windowed destroyed "vornix: triangle" "triangle: 640x480" "$EXAMPLES/triangle" --no-screenshot
# The title changes once a second of frames has passed; a busy machine may
# take longer to get there.
for _ in $(seq 100); do
  title=$(xdotool getwindowname "$wid")
  [[ "$title" == "vornix: triangle" ]] || break
  sleep 0.1
done
[[ "$title" =~ ^"vornix: triangle ("[0-9]+" fps, frame "[0-9.]+" ms, 0 script errors)"$ ]] ||
  fail "destroyed: the title is '$title'"
xdotool windowclose "$wid"
wait_player destroyed
expect_status destroyed 0
expect_log destroyed "^vornix-player: [0-9]+ frames drawn, 0 script errors reported"

# --watch in a window: closing the window ends the watch with the run's status.
start_windowed watch-window "vornix: triangle" "triangle: 640x480" "$EXAMPLES/triangle" --watch --no-screenshot
xdotool windowclose "$wid"
wait_player watch-window
expect_status watch-window 0
expect_log watch-window "^vornix-player: watching .*triangle: a change plays the game again"
expect_log watch-window "^vornix-player: [0-9]+ frames drawn, 0 script errors reported"
expect_no_log watch-window "waiting for a change"
finish
