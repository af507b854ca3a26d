#!/usr/bin/env bash
# What a game developer reaches for: ./vornix new (the starter game), the
# storage tool, --watch, and --verbose's line per second.
. "$(dirname "$0")/lib.sh"
vornix=$EXAMPLES/../vornix

# The starter game: a page with WebGL, one image and touch; a tap moves the
# ball there and is counted in localStorage.
starter=$WORK/my-game
"$vornix" new "$starter" >"$WORK/new.log" 2>&1 || fail "new: status $?: $(cat "$WORK/new.log")"
for file in index.html game.js ball.png; do [ -s "$starter/$file" ] || fail "new: no $file"; done
"$vornix" new "$starter" >"$WORK/new-again.log" 2>&1
[ $? = 2 ] && grep -q "exists and is not empty" "$WORK/new-again.log" || fail "new: a folder with a game in it was not refused"
printf '%s\n' "10 tap 0 100 100" "20 tap 0 500 400" "30 tap 0 100 100" >"$WORK/taps.txt"
run_player starter "$starter" --frames 120 --input "$WORK/taps.txt" --screenshot "$WORK/starter.png" --screenshot-at 5
expect_status starter 0
expect_log starter "^\[game\] game: ball.png is 32x32$"
# The ball (red, as ball.png) starts at the centre and ends where the last tap was.
pixels starter-start "$WORK/starter-5.png" --size 640x480 --tolerance 40 320,240=e62828 --tolerance 3 100,100=1a1f40
pixels starter-end "$WORK/starter.png" --size 640x480 --tolerance 40 100,100=e62828 --tolerance 3 320,240=1a1f40

# The storage tool lists what the game saved and clears it; it refuses a store in use.
storage() {
  VORNIX_PLAYER_MAIN=net.halvo.vornix.player.StorageTool "$PLAYER" "$@" --storage "$WORK/storage" >"$WORK/storage.log" 2>&1
  status=$?
  log=$WORK/storage.log
}
storage "$starter"
expect_status storage-list 0
# The page's Web Storage keeps its list of keys beside the values.
expect_log storage-list "^vornix storage: .*my-game: 2 values in $WORK/storage/my-game-[0-9a-f]{8}$"
expect_log storage-list '^  "taps" = "3"$'
expect_log storage-list '^  "__vornix_storage_keys__" = "\[\\"taps\\"\]"$'
game_file "$WORK/odd" index.js 'localStorage.setItem("long", new Array(301).join("x")); localStorage.setItem("line", "a\nb\"c");'
run_player odd "$WORK/odd" --frames 1 --no-screenshot
storage "$WORK/odd"
expect_log storage-odd '^  "line" = "a\\nb\\"c"$'
expect_log storage-odd '^  "long" = "x{200}"\.\.\. \(300 characters\)$'
storage "$starter" --clear
expect_status storage-clear 0
expect_log storage-clear "my-game: 2 values cleared"
storage "$starter"
expect_log storage-cleared "my-game: 0 values in"
storage "$WORK/never-saved-game-folder-is-missing"
expect_status storage-missing 2
mkdir -p "$WORK/quiet"
storage "$WORK/quiet"
expect_status storage-none 0
expect_log storage-none "quiet has no saved values"
[ ! -e "$WORK/storage/quiet-"* ] || fail "storage-none: listing made a store"
game_file "$WORK/busy" index.js 'localStorage.setItem("k", "v"); console.log("busy: saved"); function _GLDrawFrame() {}'
start_player busy "^vornix-player: running" "$WORK/busy" --frames 100000000 --no-screenshot
busy=$pid
wait_for_log busy "busy: saved"
storage "$WORK/busy"
expect_status storage-busy 3
expect_log storage-busy "in use by another player"
pid=$busy log=$WORK/busy.log
stop_player busy TERM

# --watch plays the game again, in a new process, when a file of its folder
# changes; the screenshot it writes into the folder is no change.
watched=$WORK/watched
game_file "$watched" index.js 'console.log("level " + _utils.loadStringAsset("level.txt"));'
game_file "$watched" level.txt "one"
start_player watch "waiting for a change" "$watched" --watch --frames 2 --screenshot "$watched/shot.png"
sleep 0.5
game_file "$watched" level.txt "two"
wait_for_log watch "^\[game\] level two"
for _ in $(seq 300); do [ "$(grep -c "frames drawn" "$log")" -ge 2 ] && break; sleep 0.1; done
sleep 0.5
# A save as sed -i and safe-saving editors make it: a file of its own,
# renamed over the game's. The change named is the game's file.
sed -i 's/two/three/' "$watched/level.txt"
wait_for_log watch "^\[game\] level three"
for _ in $(seq 300); do [ "$(grep -c "frames drawn" "$log")" -ge 3 ] && break; sleep 0.1; done
sleep 0.5
stop_player watch TERM
expect_status watch 143
expect_log watch "^vornix-player: watching .*watched: a change plays the game again"
expect_log watch "^\[game\] level one$"
expect_log watch "^vornix-player: watch: level.txt changed; playing the game again$"
expect_log watch "^\[game\] level two$"
[ "$(grep -c "^vornix-player: watch: level.txt changed; playing the game again$" "$log")" = 2 ] ||
  fail "watch: the saves are not both named level.txt: $(grep "watch: " "$log")"
[ "$(grep -c "frames drawn" "$log")" = 3 ] || fail "watch: not three runs: $(grep -c "frames drawn" "$log")"

# --verbose says once a second how the frames go.
game_file "$WORK/slow" index.js 'function _GLDrawFrame() { var end = Date.now() + 40; while (Date.now() < end) {} }'
run_player verbose "$WORK/slow" --frames 60 --verbose --no-screenshot
expect_log verbose "^\[player\] frame [0-9]+: [0-9]+ fps, frame time median ([3-9][0-9]|[1-9][0-9]{2})\.[0-9]{2} ms, max [0-9.]+ ms, 0 script errors$"
finish
