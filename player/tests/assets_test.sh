#!/usr/bin/env bash
# Asset names through the library: game folder, system folder, escapes refused,
# images that do not decode.
. "$(dirname "$0")/lib.sh"

outside=$WORK/outside
mkdir -p "$outside"
echo "secret" >"$outside/secret.txt"

# A game whose own bootstrap reads good and bad names and reports their lengths.
game=$WORK/game
game_file "$game" vornix.js '
console.log("game bootstrap runs");
var names = ["data/level.txt", "../outside/secret.txt", "data/../../outside/secret.txt", "/etc/hostname",
             "link-out", "linked-dir/secret.txt", "/Sys/../outside/secret.txt", "missing.txt"];
for (var i = 0; i < names.length; i++) {
  console.log("length of " + names[i] + ": " + _utils.loadStringAsset(names[i]).length);
}
console.log("stock from the game: " + _utils.loadStringAsset("/Sys/vornix.js").length);
function _documentLoaded(w, h) {
  console.log("bad image: " + _gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, _gl.RGBA, _gl.UNSIGNED_BYTE, "bad.png"));
  console.log("missing image: " + _gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, _gl.RGBA, _gl.UNSIGNED_BYTE, "none.png"));
  console.log("escaping image: " + _gl._getImageDimensions("../outside/secret.txt"));
  console.log("bad image size: " + _gl._getImageDimensions("bad.png"));
  console.log("good image: " + _gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, _gl.RGBA, _gl.UNSIGNED_BYTE, "ball.png"));
  console.log("good image size: " + _gl._getImageDimensions("ball.png"));
}'
game_file "$game" data/level.txt "0123456789"
game_file "$game" bad.png "this is not a PNG"
cp "$EXAMPLES/sprites/ball.png" "$game/ball.png"
ln -s "$outside/secret.txt" "$game/link-out"
ln -s "$outside" "$game/linked-dir"
mkdir -p "$WORK/sys"
game_file "$WORK/sys" vornix.js 'console.log("stock bootstrap runs");'
export VORNIX_SYS_DIR=$WORK/sys

run_player escapes "$game" --frames 2
expect_status escapes 0
expect_log escapes "^\[game\] game bootstrap runs$"
expect_no_log escapes "stock bootstrap runs"
expect_log escapes "^\[game\] length of data/level.txt: 11$"
for name in ../outside/secret.txt data/../../outside/secret.txt /etc/hostname link-out linked-dir/secret.txt \
    /Sys/../outside/secret.txt missing.txt; do
  expect_log escapes "^\[game\] length of $name: 0$"
done
for name in ../outside/secret.txt data/../../outside/secret.txt /etc/hostname link-out linked-dir/secret.txt \
    /Sys/../outside/secret.txt; do
  expect_log escapes "^\[warning\] asset '$name' refused: "
done
expect_no_log escapes "asset 'missing.txt' refused"
expect_log escapes "^\[game\] stock from the game: $(wc -c <"$WORK/sys/vornix.js")$"
expect_log escapes "^\[game\] bad image: 0,0$"
expect_log escapes "^\[game\] missing image: 0,0$"
expect_log escapes "^\[game\] escaping image: 0,0$"
expect_log escapes "^\[game\] bad image size: 0,0$"
expect_log escapes "^\[game\] good image: 32,32$"
expect_log escapes "^\[game\] good image size: 32,32$"
expect_log escapes "^\[warning\] texImage2D: image 'bad.png' \(18 bytes\) not decoded"
expect_log escapes "^\[warning\] texImage2D: image 'none.png' not decoded: no such file$"
expect_log escapes "getImageDimensions: 'bad.png' not read"
expect_log escapes "0 script errors reported"

# Without a bootstrap of its own, the game gets the system folder's.
plain=$WORK/plain
game_file "$plain" index.js '// nothing'
run_player stock "$plain" --frames 1
expect_status stock 0
expect_log stock "^\[game\] stock bootstrap runs$"
# --main names another main script in the start-up statement.
game_file "$plain" vornix.js '_utils.execScript(_utils.loadStringAsset(_file), _file);'
game_file "$plain" level2.js 'console.log("main script " + _file);'
run_player main "$plain" --frames 1 --main level2.js
expect_status main 0
expect_log main "^\[game\] main script level2.js$"

# A page on the stock bootstrap whose script is missing: the bootstrap's
# warning names it, on standard error.
page=$WORK/page
game_file "$page" index.html '<html><body><script src="missing.js"></script><script src="here.js"></script></body></html>'
game_file "$page" here.js 'console.log("here runs");'
VORNIX_SYS_DIR=$SYS_DIR run_player page "$page" --frames 1 --no-screenshot
expect_status page 0
expect_log page "^\[warning\] vornix.js: no script 'missing.js'$"
expect_log page "^\[game\] here runs$"
expect_no_log page "^\[game\] vornix.js"
# A zero byte in a script: the raw reader's text ends there, so the page
# refuses the script with a SyntaxError at the zero's line and byte offset
# (status 1) instead of running the part before it and reporting success.
# The other scripts of the page still run.
nul=$WORK/nul
while IFS='|' read -r name main file text line offset; do
  rm -rf "$nul"
  game_file "$nul" index.html '<script>console.log("first script runs")</script><script src="a.js"></script><script>console.log("last script runs")</script>'
  printf "$text" >"$nul/$file"
  VORNIX_SYS_DIR=$SYS_DIR run_player "nul-$name" "$nul" --frames 1 --no-screenshot $main
  expect_status "nul-$name" 1
  expect_log "nul-$name" "^\[error\] $file:$line: SyntaxError: Invalid or unexpected token: a NUL byte at byte offset $offset \(line $line, "
  expect_no_log "nul-$name" "before the zero runs"
  [ "$file" = a.js ] && expect_log "nul-$name" "^\[game\] last script runs$"
done <<'CASES'
main-script|--main=main.js|main.js|console.log("before the zero runs");\nvar s = "a\0b";\n|2|47
page-script||a.js|console.log("before the zero runs");\n\n\0|3|38
in-a-string||a.js|var s = "\0"; console.log("before the zero runs");|1|9
CASES
finish
