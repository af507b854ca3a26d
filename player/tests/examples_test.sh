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

# Headless runs step the page's clock by 1/60 s a frame: a square that moves
# with the animation frames' time is at the same place in every run (frame 15
# at 250 ms, frame 30 at 500 ms: x = 0.3 px per ms).
timed=$WORK/timed
game_file "$timed" index.html '<html><body><canvas id="c"></canvas><script>
var canvas = document.getElementById("c");
canvas.width = innerWidth; canvas.height = innerHeight;
var gl = canvas.getContext("webgl");
gl.enable(gl.SCISSOR_TEST);
function frame(t) {
  gl.scissor(0, 0, 640, 480); gl.clearColor(0, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  gl.scissor(Math.floor(t * 0.3) % 600, 200, 40, 40); gl.clearColor(1, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>'
for run in 1 2; do
  run_player "timed-$run" "$timed" --frames 30 --screenshot "$WORK/timed-$run.png" --screenshot-at 15
  expect_status "timed-$run" 0
done
cmp -s "$WORK/timed-1.png" "$WORK/timed-2.png" || fail "timed: two runs drew different last frames"
cmp -s "$WORK/timed-1-15.png" "$WORK/timed-2-15.png" || fail "timed: two runs drew different frames 15"
pixels timed "$WORK/timed-1.png" --size 640x480 --tolerance 1 150,270=ffff00 189,241=ffff00 148,260=000000 191,260=000000
pixels timed-15 "$WORK/timed-1-15.png" --size 640x480 --tolerance 1 75,270=ffff00 114,241=ffff00 73,260=000000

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
