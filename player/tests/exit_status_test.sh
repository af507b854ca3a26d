#!/usr/bin/env bash
# Exit statuses: 0 without script errors, 1 with, 2 for usage errors and game
# folders, input files or screenshot paths that cannot be used; each with a
# clear message. Errors with their stacks; screenshots as PNG or JPEG.
. "$(dirname "$0")/lib.sh"

good=$WORK/good
game_file "$good" index.js 'function _GLDrawFrame() {}'
game_file "$good" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'

run_player help --help
expect_status help 0
expect_log help "^usage: \./vornix run \[GAME_DIR\]"
expect_log help "--input FILE"
expect_log help "exit status: 0"
expect_log help "OpenGL ES context of its own: 3\.0 or later where EGL offers it"

# Usage errors point at the help of the command that started the player.
while IFS='|' read -r name command args wanted; do
  # shellcheck disable=SC2086
  VORNIX_COMMAND=$command run_player "usage-$name" $args
  expect_status "usage-$name" 2
  expect_log "usage-$name" "^Try '$wanted --help'\.$"
done <<CASES
from-vornix|./vornix run|--bogus|\./vornix run
player-itself||--bogus|vornix-player
main-missing|./vornix run|$good --main missing.js --no-screenshot|\./vornix run
CASES
expect_log usage-main-missing "^vornix-player: --main names 'missing\.js', which is not a file of the game folder"
expect_no_log usage-main-missing "running "

# A page none of whose scripts could run says which and why, and fails.
skipped=$WORK/skipped
game_file "$skipped" index.html '<script type="x-shader/x-vertex">void main() {}</script>
<script src="gone.js"></script><script src="https://elsewhere.example/lib.js"></script>'
run_player skipped "$skipped" --frames 2 --no-screenshot
expect_status skipped 1
expect_log skipped "^\[error\] index\.html:1: Error: none of the scripts of the page ran: 'gone\.js' \(missing or empty\), 'https://elsewhere\.example/lib\.js' \(not an asset of the game\) \(boot\)$"
game_file "$skipped" gone.js 'console.log("now it runs");'
run_player skipped-one-runs "$skipped" --frames 2 --no-screenshot
expect_status skipped-one-runs 0
expect_no_log skipped-one-runs "none of the scripts"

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
expect_log thrower "^    at _GLDrawFrame \(index.js:4:[0-9]+\)$"
expect_log thrower "4 frames drawn, 1 script error reported"

# Each error comes with the script's stack; one that comes again on every
# frame is printed once, then counted.
repeater=$WORK/repeater
game_file "$repeater" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$repeater" index.js 'var frame = 0;
function read(thing) { return thing.missing.field; }
function _GLDrawFrame() {
  frame++;
  if (frame <= 50) read({});
  if (frame == 51) throw "plain text";
}
function touched() { throw new Error("touched"); }
var _mouseDownCallback = touched, _mouseUpCallback = touched;'
printf '%s\n' "52 tap 0 1 1" "53 tap 0 1 1" >"$WORK/taps.txt"
run_player repeater "$repeater" --frames 60 --no-screenshot --input "$WORK/taps.txt"
expect_status repeater 1
expect_log repeater "^\[error\] index.js:2: TypeError: Cannot read properties of undefined \(reading 'field'\) \(frame 1\)$"
expect_log repeater "^    at read \(index.js:2:[0-9]+\)$"
expect_log repeater "^    at _GLDrawFrame \(index.js:5:[0-9]+\)$"
expect_log repeater "^\[error\] \.\.\. repeated on 49 more frames \(to frame 50\)$"
expect_log repeater "^\[error\] index.js:6: plain text \(frame 51\)$"
expect_log repeater "^\[error\] index.js:8: Error: touched \(frame 52\)$"
expect_log repeater "^\[error\] \.\.\. repeated 3 more times \(on 1 more frame, to frame 53\)$"
expect_log repeater "60 frames drawn, 55 script errors reported"
[ "$(grep -c "TypeError" "$log")" = 1 ] || fail "repeater: the repeated error was printed again"
game_file "$repeater" index.js 'function _GLDrawFrame() { throw new Error("every frame"); }'
run_player every-frame "$repeater" --frames 120 --no-screenshot
expect_log every-frame "^\[error\] \.\.\. repeated on 119 more frames \(to frame 120\)$"
expect_log every-frame "120 frames drawn, 120 script errors reported"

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
printf '1 tap\377 0 1 1\n' >"$WORK/binary.txt"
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
no-input|$good --input $WORK/none.txt|cannot read the input file '$WORK/none.txt': no such file$
binary-input|$good --input $WORK/binary.txt|cannot read the input file '$WORK/binary.txt': not UTF-8 text at byte 5$
folder-input|$good --input $WORK|cannot read the input file '$WORK': it is a folder$
screenshot-dir|$good --screenshot $WORK|cannot write the screenshot '$WORK': it is a folder$
screenshot-proc|$good --screenshot /proc/x.png|cannot write the screenshot '/proc/x.png': no file can be made there
screenshot-gif|$good --screenshot $WORK/shot.gif|--screenshot writes PNG \(.png\) or JPEG \(.jpg, .jpeg\), not '$WORK/shot.gif'
screenshot-at-none|$good --screenshot-at 3 --no-screenshot|--screenshot-at and --no-screenshot exclude each other
bad-frame-limit|$good --frame-limit soon|--frame-limit wants a number of seconds
bad-input|$good --input $WORK/bad-input.txt|input file $WORK/bad-input.txt:2: unknown action 'swipe'
screenshot-folder|$good --screenshot $WORK/nowhere/shot.png|the screenshot's folder '$WORK/nowhere' does not exist
CASES

# SIGTERM (or Ctrl+C) ends the run after the frame in progress, with its
# screenshot and summary; the status is the signal's.
start_player term "^vornix-player: running" "$good" --frames 100000000 --screenshot "$WORK/term.png"
sleep 0.5
stop_player term TERM
expect_status term 143
expect_log term "^vornix-player: [0-9]+ frames drawn, 0 script errors reported"
expect_log term "screenshot written to $WORK/term.png"
[ -s "$WORK/term.png" ] || fail "term: no screenshot"

# Screenshots as the name says, and of chosen frames besides the last.
run_player formats "$good" --frames 3 --screenshot "$WORK/shot.jpg" --screenshot-at 1,2,7
expect_status formats 0
for frame in 1 2; do expect_log formats "^vornix-player: screenshot written to $WORK/shot-$frame.jpg$"; done
expect_log formats "^\[warning\] frame 7 was never drawn: no screenshot of it$"
for file in shot.jpg shot-1.jpg shot-2.jpg; do
  [ "$(head -c 3 "$WORK/$file" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || fail "formats: $file is not JPEG"
done
[ ! -e "$WORK/shot-7.jpg" ] || fail "formats: a screenshot of a frame never drawn"

(unset DISPLAY; run_player no-display "$good" --window; expect_status no-display 2;
 expect_log no-display "--window needs an X display"; exit $failures) || failures=$((failures + $?))
finish
