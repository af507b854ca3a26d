#!/usr/bin/env bash
# Exit statuses: 0 without script errors, 1 with, 2 for usage errors and game
# folders or input files that cannot be read; each with a clear message.
. "$(dirname "$0")/lib.sh"

good=$WORK/good
game_file "$good" index.js 'function _GLDrawFrame() {}'
game_file "$good" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'

run_player help --help
expect_status help 0
expect_log help "^usage: vornix-player \[GAME_DIR\]"
expect_log help "--input FILE"
expect_log help "exit status: 0"

run_player good "$good" --frames 3 --no-screenshot
expect_status good 0
expect_log good "^vornix-player: 3 frames drawn, 0 script errors reported, frame time median [0-9.]+ ms, p99 [0-9.]+ ms$"

# A script that throws on one frame, and one that does not compile.
thrower=$WORK/thrower
game_file "$thrower" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$thrower" index.js 'var frame = 0;
function _GLDrawFrame() {
  frame++;
  if (frame == 2) throw new Error("frame two went wrong");
}'
run_player thrower "$thrower" --frames 4 --no-screenshot
expect_status thrower 1
expect_log thrower "^\[error\] index.js:4: .*frame two went wrong"
expect_log thrower "4 frames drawn, 1 script error reported"

broken=$WORK/broken
game_file "$broken" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$broken" index.js 'var ok = 1;
function (;'
run_player broken "$broken" --frames 2 --no-screenshot
expect_status broken 1
expect_log broken "^\[error\] index.js:2: SyntaxError"

# Usage errors and unreadable inputs.
mkdir -p "$WORK/empty"
echo "a file" >"$WORK/a-file"
printf '%s\n' "1 tap 0 1 1" "2 swipe 0 1 1" >"$WORK/bad-input.txt"
while IFS='|' read -r name args message; do
  # shellcheck disable=SC2086
  run_player "$name" $args
  expect_status "$name" 2
  expect_log "$name" "^vornix-player: .*$message"
done <<CASES
unknown-option|$good --bogus|unknown option '--bogus'
bad-frames|$good --frames -3|--frames wants a whole number
bad-size|$good --size big|--size wants WxH
two-games|$good $good|more than one game folder
no-folder|$WORK/missing|cannot read the game folder '$WORK/missing': it does not exist
a-file|$WORK/a-file|not a folder
empty-folder|$WORK/empty|neither index.js, index.html nor vornix.js
no-input|$good --input $WORK/none.txt|cannot read the input file
bad-input|$good --input $WORK/bad-input.txt|input file $WORK/bad-input.txt:2: unknown action 'swipe'
screenshot-folder|$good --screenshot $WORK/nowhere/shot.png|the screenshot's folder '$WORK/nowhere' does not exist
CASES

# SIGTERM (or Ctrl+C) ends the run after the frame in progress, with its
# screenshot and summary; the status is the signal's.
log=$WORK/term.log
JAVA_OPTS=-Xcheck:jni "$PLAYER" "$good" --storage "$WORK/storage" --frames 100000000 --screenshot "$WORK/term.png" >"$log" 2>&1 &
pid=$!
for _ in $(seq 600); do grep -q "^vornix-player: running" "$log" && break; sleep 0.1; done
sleep 0.5
kill -TERM "$pid"
wait "$pid"
status=$?
expect_status term 143
expect_log term "^vornix-player: [0-9]+ frames drawn, 0 script errors reported"
expect_log term "screenshot written to $WORK/term.png"
[ -s "$WORK/term.png" ] || fail "term: no screenshot"

(unset DISPLAY; run_player no-display "$good" --window; expect_status no-display 2;
 expect_log no-display "--window needs an X display"; exit $failures) || failures=$((failures + $?))
finish
