#!/usr/bin/env bash
# Each example runs headless for some frames; its screenshot shows what it draws.
. "$(dirname "$0")/lib.sh"

run_player triangle "$EXAMPLES/triangle" --frames 10 --screenshot "$WORK/triangle.png"
expect_status triangle 0
expect_log triangle "10 frames drawn, 0 script errors reported, frame time median [0-9.]+ ms, p99 [0-9.]+ ms"
expect_log triangle "screenshot written to $WORK/triangle.png"
# Ground in the corners, each vertex colour near its corner, a mix in the middle.
pixels triangle "$WORK/triangle.png" --size 640x480 --tolerance 3 \
  0,0=1a1a4d 639,479=1a1a4d 5,470=1a1a4d \
  --tolerance 24 75,428=ff0000 565,428=00ff00 320,60=0000ff \
  --tolerance 40 320,300=555555

run_player sprites "$EXAMPLES/sprites" --frames 30 --screenshot "$WORK/sprites.png" --size 480x320
expect_status sprites 0
expect_log sprites "sprites: sky.jpg is 64x64"
expect_log sprites "sprites: ball.png is 32x32"
expect_log sprites "sprites: ship.png is 48x48"
expect_no_log sprites "header says"
# The ship (green inside a white border) sits at the centre until touched;
# the sky is a JPEG, darker at the top than at the bottom.
pixels sprites "$WORK/sprites.png" --size 480x320 --tolerance 6 \
  240,160=28c850 218,160=ffffff 240,138=ffffff \
  --tolerance 12 2,2=182860 2,317=18289f

run_player gamepad "$EXAMPLES/gamepad" --frames 3 --screenshot "$WORK/gamepad.png"
expect_status gamepad 0
# No controller: four red strips, grey buttons, markers centred.
pixels gamepad "$WORK/gamepad.png" --size 640x480 --tolerance 1 \
  80,10=c80000 560,10=c80000 35,55=5a5a5a 611,55=5a5a5a 320,110=ffff00 200,110=3c3c3c 300,470=14141e

# A browser-style page (index.html, no index.js) on the stock bootstrap: a
# square at the centre, orange once the screen is tapped.
run_player page "$EXAMPLES/webgl-page" --frames 4 --screenshot "$WORK/page.png"
expect_status page 0
expect_log page "webgl-page: WebGL 1.0"
pixels page "$WORK/page.png" --size 640x480 --tolerance 3 320,240=4ccce6 2,2=141a33 637,477=141a33
printf '%s\n' "2 tap 0 320 240" >"$WORK/page-tap.txt"
run_player page-tap "$EXAMPLES/webgl-page" --frames 4 --input "$WORK/page-tap.txt" --screenshot "$WORK/page-tap.png"
expect_status page-tap 0
pixels page-tap "$WORK/page-tap.png" --size 640x480 --tolerance 3 320,240=ff8c1a

# The whole game of docs/raw-api.md, as the page shows it: the square follows a tap.
docs_game=$WORK/docs-game
mkdir -p "$docs_game"
sed -n '/^## A whole game on the raw API/,$p' "$EXAMPLES/../docs/raw-api.md" | sed -n '/^```js$/,/^```$/p' | sed '1d;$d'   >"$docs_game/index.js"
[ -s "$docs_game/index.js" ] || fail "docs-game: no game found in docs/raw-api.md"
printf '%s\n' "5 tap 0 300 200" >"$WORK/docs-tap.txt"
run_player docs-game "$docs_game" --frames 10 --input "$WORK/docs-tap.txt" --screenshot "$WORK/docs-game.png"
expect_status docs-game 0
pixels docs-game "$WORK/docs-game.png" --size 640x480 --tolerance 3 300,200=ffcc33 262,162=ffcc33 \
  100,100=1a1a33 345,200=1a1a33

# The default game is one of the examples.
run_player default --frames 5 --screenshot "$WORK/default.png"
expect_status default 0
expect_log default "running .*/examples/sprites"
finish
