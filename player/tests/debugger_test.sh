#!/usr/bin/env bash
# The player's debugger: a game run with --inspect-brk is debugged over the
# inspector protocol as DevTools would (player/tests/devtools_check.py): the
# target list, a breakpoint by URL and line, the paused frame's locals,
# stepping, the console (its stacks start at the game's call), a bundle's
# source map and its original file served to DevTools, uncaught errors, evaluation, pause on exceptions, a CPU
# profile and a
# heap snapshot; while it is paused the frame limit does not count.
# ctest: timeout=300
. "$(dirname "$0")/lib.sh"

game=$WORK/game
game_file "$game" index.html '<script src="game.js"></script><script src="dist/bundle.js"></script>'
# A bundled script with its source map, and the original the map names.
game_file "$game" src/main.js 'function greet(name) {
  return "hello " + name;
}
window.greeting = greet("bundle");'
game_file "$game" dist/bundle.js 'function greet(n){return "hello "+n}window.greeting=greet("bundle");
//# sourceMappingURL=bundle.js.map'
game_file "$game" dist/bundle.js.map '{"version":3,"file":"bundle.js","sources":["../src/main.js"],"names":[],"mappings":"AAAA"}'
game_file "$game" game.js 'var total = 0;
function addUp(n) {
  var doubled = n * 2;
  total += doubled;
  return total;
}
var armed = false;
function explode() { throw new Error("armed"); }
var frames = 0;
requestAnimationFrame(function _frameTick() {
  frames++;
  addUp(frames);
  console.log("frame " + frames);
  if (frames === 3) console.warn("careful");
  if (armed) { armed = false; try { explode(); } catch (e) {} }
  if (frames === 6) setTimeout(function boom() { null.missing; }, 0);
  requestAnimationFrame(_frameTick);
});'
port=$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import devtools_client; print(devtools_client.free_port())' "$(dirname "$0")")
# A frame limit far below the time the checks hold the game paused.
start_player debugger "^\[player\] Debugger listening on" "$game" --inspect-brk="$port" --frame-limit 1 --no-screenshot
timeout 120 python3 "$(dirname "$0")/devtools_check.py" "$port" >"$WORK/check.log" 2>&1 || {
  fail "the debugger checks:"; sed 's/^/    /' "$WORK/check.log"; sed 's/^/    player: /' "$log" | head -30; }
expect_log debugger "^\[player\] Debugger listening on 127\.0\.0\.1:$port \(ws://127\.0\.0\.1:$port/[0-9a-f-]+\); the game waits for it$"
expect_no_log debugger "has not returned after"
stop_player debugger INT
expect_status debugger 130
expect_log debugger "^\[error\] game\.js:16: TypeError: Cannot read properties of null \(reading 'missing'\) \(frame [0-9]+\)$"

# Without --inspect there is no server.
run_player plain "$game" --frames 2 --no-screenshot
expect_no_log plain "Debugger"
python3 -c 'import socket, sys; s = socket.socket(); sys.exit(0 if s.connect_ex(("127.0.0.1", int(sys.argv[1]))) != 0 else 1)' "$port" ||
  fail "a port is open without --inspect"
finish
