#!/usr/bin/env bash
# --input replays touch and controller reports at given frames.
. "$(dirname "$0")/lib.sh"

# The ship jumps to a tap; x 100.9 and y 80.7 reach the game as 100 and 80, so
# the ship's 4-pixel white border spans x 76 to 79 and its green starts at 80.
cat >"$WORK/tap.txt" <<'TIMELINE'
# a tap, then a drag that ends at (420, 260)
5 tap 0 100.9 80.7
8 down 0 400 250
9 move 0 410 255
9 move 0 420 260
10 up 0 420 260
11 move 0 10 10      # a move after the finger went up does not drag the ship
TIMELINE
run_player tap "$EXAMPLES/sprites" --frames 6 --input "$WORK/tap.txt" --screenshot "$WORK/tap.png"
expect_status tap 0
expect_log tap "reports were after the last frame and never delivered"
pixels tap "$WORK/tap.png" --tolerance 6 100,80=28c850 80,80=28c850 79,80=ffffff 76,80=ffffff 320,240!=28c850

run_player drag "$EXAMPLES/sprites" --frames 12 --input "$WORK/tap.txt" --screenshot "$WORK/drag.png"
expect_status drag 0
expect_no_log drag "never delivered"
pixels drag "$WORK/drag.png" --tolerance 6 420,260=28c850 397,260=ffffff 100,80!=28c850 10,10!=28c850

# Controller reports: controller 0 presses A (0) and start (9) and tilts its
# left stick; controller 2 comes and goes; controller 0 then disconnects and
# keeps its last values, as the library's table does.
cat >"$WORK/pad.txt" <<'TIMELINE'
2 pad 0 connect
3 pad 0 press 0 9
3 pad 0 axis 0 1 1 -0.5
4 pad 2 connect
5 pad 2 disconnect
5 pad 1 press 16
TIMELINE
run_player pad "$EXAMPLES/gamepad" --frames 6 --input "$WORK/pad.txt" --screenshot "$WORK/pad.png"
expect_status pad 0
pixels pad "$WORK/pad.png" --tolerance 1 \
  80,10=00c800 240,10=00c800 400,10=c80000 560,10=c80000 \
  35,55=00dc00 359,55=00dc00 71,55=5a5a5a 611,55=5a5a5a \
  515,110=ffff00 320,110=3c3c3c 223,150=ffff00 320,150=3c3c3c 320,190=ffff00

printf '%s\n' "2 pad 0 connect" "3 pad 0 press 0" "4 pad 0 disconnect" >"$WORK/unplug.txt"
run_player unplug "$EXAMPLES/gamepad" --frames 5 --input "$WORK/unplug.txt" --screenshot "$WORK/unplug.png"
expect_status unplug 0
pixels unplug "$WORK/unplug.png" --tolerance 1 80,10=c80000 35,55=00dc00

# Multitouch coordinate reports reach _touchCoordinatesCallback only.
game=$WORK/touches
game_file "$game" index.js '
var seen = [];
function _touchCoordinatesCallback(p, x, y) { seen.push("multi " + p + " " + x + " " + y); }
function _mouseMoveCallback(p, x, y) { seen.push("move " + p + " " + x + " " + y); }
function _mouseDownCallback(p) { seen.push("down " + p); }
function _mouseUpCallback(p) { seen.push("up " + p); }
var frame = 0;
function _GLDrawFrame() { frame++; if (seen.length) console.log("frame " + frame + ": " + seen.join(", ")); seen = []; }'
game_file "$game" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
printf '%s\n' "2 touch 3 7.9 -2.5" "2 tap 1 5 6" "4 down 0 1 2" "4 up 0 3 4" >"$WORK/touches.txt"
run_player touches "$game" --frames 4 --input "$WORK/touches.txt"
expect_status touches 0
expect_log touches "^\[game\] frame 2: multi 3 7 -2, move 1 5 6, down 1, up 1$"
expect_log touches "^\[game\] frame 4: move 0 1 2, down 0, move 0 3 4, up 0$"
expect_no_log touches "frame [13]:"
finish
