#!/usr/bin/env bash
# How script errors read: places go through the game's source maps to its own
# sources, the runtime's frames are folded (all shown with --verbose), a
# report thrown inside the runtime is headed by the game's frame that called
# it, an unhandled rejection says "Uncaught (in promise)" with the place it
# was made, and every error line names the frame it came in.
. "$(dirname "$0")/lib.sh"

# A bundle (esbuild's output for src/util.js and src/main.js) with its map
# beside it: the error is made in util.js line 3, called from main.js.
bundle() {
  game_file "$1" dist/bundle.js '(() => {
  // src/util.js
  function explode(what) {
    throw new Error("boom: " + what);
  }

  // src/main.js
  function step(n) {
    if (n === 2) explode("frame " + n);
  }
  var frames = 0;
  requestAnimationFrame(function tick() {
    frames++;
    step(frames);
    requestAnimationFrame(tick);
  });
})();'
}
MAP='{"version":3,"sources":["../src/util.js","../src/main.js"],"mappings":";;AAAO,WAAS,QAAQ,MAAM;AAE5B,UAAM,IAAI,MAAM,WAAW,IAAI;AAAA,EACjC;;;ACDA,WAAS,KAAK,GAAG;AACf,QAAI,MAAM,EAAG,SAAQ,WAAW,CAAC;AAAA,EACnC;AAEA,MAAI,SAAS;AACb,wBAAsB,SAAS,OAAO;AACpC;AACA,SAAK,MAAM;AACX,0BAAsB,IAAI;AAAA,EAC5B,CAAC;","names":[]}'

while IFS='|' read -r name how; do
  dir=$WORK/$name
  bundle "$dir"
  case "$how" in
    file) printf '%s\n' '//# sourceMappingURL=bundle.js.map' >>"$dir/dist/bundle.js"; printf '%s' "$MAP" >"$dir/dist/bundle.js.map" ;;
    data) printf '//# sourceMappingURL=data:application/json;charset=utf-8;base64,%s\n' "$(printf '%s' "$MAP" | base64 -w0)" >>"$dir/dist/bundle.js" ;;
  esac
  game_file "$dir" index.html '<script src="dist/bundle.js"></script>'
  run_player "map-$name" "$dir" --frames 3 --no-screenshot
  expect_status "map-$name" 1
  if [ "$how" = none ]; then
    expect_log "map-$name" "^\[error\] dist/bundle.js:4: Error: boom: frame 2 \(frame 2\)$"
    expect_log "map-$name" "^    at explode \(dist/bundle.js:4:11\)$"
  else
    expect_log "map-$name" "^\[error\] src/util.js:3: Error: boom: frame 2 \(frame 2\)$"
    expect_log "map-$name" "^    at explode \(src/util.js:3:9\)$"
    expect_log "map-$name" "^    at step \(src/main.js:4:16\)$"
    expect_log "map-$name" "^    at tick \(src/main.js:10:3\)$"
  fi
  expect_log "map-$name" "^    \.\.\. [0-9]+ frames of the runtime \(--verbose shows them\)$"
  expect_no_log "map-$name" "vornix(-[a-z0-9]+)?\.js:"
done <<'CASES'
file|file
data|data
none|none
CASES

# --verbose shows the runtime's frames too.
run_player map-verbose "$WORK/file" --frames 3 --no-screenshot --verbose
expect_log map-verbose "^    at step \(src/main.js:4:16\)$"
expect_log map-verbose "^    at [A-Za-z]+ \(vornix-page\.js:[0-9]+:[0-9]+\)$"
expect_no_log map-verbose "frames of the runtime"

# A map that is no map: the bundle's own places, and a warning that says why.
broken=$WORK/broken
bundle "$broken"
printf '%s\n' '//# sourceMappingURL=bundle.js.map' >>"$broken/dist/bundle.js"
printf '%s' '{"version":3,"sources":["a.js"],"mappings":"A!A"}' >"$broken/dist/bundle.js.map"
game_file "$broken" index.html '<script src="dist/bundle.js"></script>'
run_player map-broken "$broken" --frames 3 --no-screenshot
expect_log map-broken "^\[warning\] source map of dist/bundle.js not used: "
expect_log map-broken "^\[error\] dist/bundle.js:4: Error: boom: frame 2 \(frame 2\)$"

# An error the runtime throws for the game (a DOM call with bad arguments) is
# headed by the game's line that made the call, in the boot and in a frame.
runtime=$WORK/runtime
game_file "$runtime" index.html '<script>
new Event();
</script>
<script>
requestAnimationFrame(function draw() {
  document.body.appendChild("not a node");
});
</script>'
run_player runtime "$runtime" --frames 2 --no-screenshot
expect_status runtime 1
expect_log runtime "^\[error\] index\.html:2: TypeError: Failed to construct 'Event': 1 argument required, but only 0 present\. \(boot\)$"
expect_log runtime "^\[error\] index\.html:6: TypeError: Failed to execute '[A-Za-z]+' on 'Node': .* \(frame 1\)$"
expect_log runtime "^    at draw \(index\.html:6:[0-9]+\)$"

# Unhandled rejections: an Error with its own stack; a plain value with the
# stack of where the promise was rejected; a handled one says nothing.
rejections=$WORK/rejections
game_file "$rejections" index.html '<script>
function load(name) {
  return new Promise(function (resolve, reject) { reject("no asset " + name); });
}
function boot() { load("level1"); }
boot();
async function later() { throw new TypeError("bad level"); }
requestAnimationFrame(function () { later(); });
Promise.reject(new Error("handled")).catch(function () {});
addEventListener("unhandledrejection", function (event) { if (event.reason === "quiet") event.preventDefault(); });
Promise.reject("quiet");
</script>'
run_player rejections "$rejections" --frames 3 --no-screenshot
expect_status rejections 1
expect_log rejections "^\[error\] index\.html:3: Uncaught \(in promise\) no asset level1 \(frame 1\)$"
expect_log rejections "^    at load \(index\.html:3:[0-9]+\)$"
expect_log rejections "^    at boot \(index\.html:5:[0-9]+\)$"
expect_log rejections "^\[error\] index\.html:7: Uncaught \(in promise\) TypeError: bad level \(frame 2\)$"
expect_log rejections "^    at later \(index\.html:7:[0-9]+\)$"
expect_log rejections "^vornix-player: 3 frames drawn, 2 script errors reported"
expect_no_log rejections "handled|quiet"
# A page's probe of the image formats the browser decodes (a tiny data:
# image): a WebP one loads, as in Chromium; one of a format that is not
# decoded (AVIF) is a note for --verbose; a real image it cannot show stays
# a warning.
probe=$WORK/probe
big=$(head -c 3000 /dev/zero | base64 -w0)
game_file "$probe" index.html "<script>
var webp = new Image(); webp.onload = function () { console.log('webp ' + webp.width + 'x' + webp.height); };
webp.src = 'data:image/webp;base64,UklGRiIAAABXRUJQVlA4IBYAAAAwAQCdASoBAAEADsD+JaQAA3AAAAAA';
var avif = new Image(); avif.onerror = function () { console.log('no avif'); };
avif.src = 'data:image/avif;base64,AAAAIGZ0eXBhdmlmAAAAAGF2aWZtaWYx';
</script>"
run_player probe "$probe" --frames 2 --no-screenshot
expect_log probe "^\[game\] webp 1x1$"
expect_log probe "^\[game\] no avif$"
expect_no_log probe "could not be decoded"
run_player probe-verbose "$probe" --frames 2 --no-screenshot --verbose
expect_log probe-verbose "^\[player\] vornix\.js: an image could not be decoded \(data:image/avif;base64,AAAAIGZ0eXBhdmlmAAAAAGF2aWZtaWYx, image/avif\): it is none of PNG, JPEG, GIF, WebP and BMP$"
game_file "$probe" index.html "<script>new Image().src = 'data:image/webp;base64,$big';</script>"
run_player probe-real "$probe" --frames 2 --no-screenshot
expect_log probe-real "^\[warning\] vornix\.js: an image could not be decoded \(data:image/webp;base64,A+, image/webp\): it is none of PNG, JPEG, GIF, WebP and BMP$"

# A page that waits for key events is told once that none come and where the
# window's keys go; by listeners or by handler properties.
for how in 'addEventListener("keydown", function () {}); document.addEventListener("keyup", function () {});' \
           'document.onkeyup = function () {}; window.onkeydown = function () {};'; do
  keys=$WORK/keys
  game_file "$keys" index.html "<script>$how</script>"
  run_player keys "$keys" --frames 3 --no-screenshot
  expect_status keys 0
  [ "$(grep -c "no key events come on this runtime" "$log")" = 1 ] || fail "keys: not told once ($how): $(cat "$log")"
  expect_log keys "^\[warning\] vornix\.js: the page listens for key(down|up), but no key events come on this runtime \(a phone has no keyboard\); the player's window keys reach the game as controller 0"
done
game_file "$keys" index.html '<script>addEventListener("pointerdown", function () {});</script>'
run_player no-keys "$keys" --frames 3 --no-screenshot
expect_no_log no-keys "key events"
finish
