#!/usr/bin/env bash
# The page's network in the player, against loopback servers that this test
# starts (net_server.js, which ends by itself): fetch and XMLHttpRequest
# answers and failures, WebSocket echoes, drops and closes, limits, and a
# game that ends with requests in flight.
# ctest: timeout=300
. "$(dirname "$0")/lib.sh"

here=$(cd "$(dirname "$0")" && pwd)
NODE=${NODE:-node}

# A certificate nobody trusts, for the HTTPS server.
"$(dirname "$JAVA")/keytool" -genkeypair -keystore "$WORK/self-signed.p12" -storetype PKCS12 -storepass secret \
  -keypass secret -alias loopback -keyalg RSA -keysize 2048 -dname CN=127.0.0.1 -ext san=ip:127.0.0.1 \
  -validity 2 >"$WORK/keytool.log" 2>&1 || { fail "keytool:"; cat "$WORK/keytool.log"; finish; }

"$NODE" "$here/net_server.js" --pfx "$WORK/self-signed.p12" --passphrase secret --life 240 >"$WORK/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 100); do grep -q '^ready' "$WORK/server.out" && break; sleep 0.1; done
read -r _ http_port https_port refused_port v6_port <"$WORK/server.out" || true
[ -n "${refused_port:-}" ] || { fail "the loopback server did not start:"; cat "$WORK/server.out"; finish; }
base=http://127.0.0.1:$http_port

# ---- The host on its own: its timeouts, what it holds for a page that does
# not poll, its cap, its cancels and its end.
"$JAVA" -cp "$TEST_CLASSPATH" net.halvo.vornix.player.NetCheck "$http_port" >"$WORK/netcheck.log" 2>&1 ||
  { fail "the network host's checks:"; sed 's/^/    /' "$WORK/netcheck.log"; }

# ---- fetch and XMLHttpRequest: what a game that keeps scores does, and
# every way a server can fail it. Each check logs one line; "all answered"
# comes when every one has.
game=$WORK/http
game_file "$game" index.js "
var base = '$base', pending = 0;
function log(t) { console.log(t); }
function step(promise, ok, bad) {
  pending++;
  promise.then(ok, bad || function (e) { log('unexpected ' + e); }).then(function () { if (--pending === 0) log('all answered'); });
}
step(fetch(base + '/scores.json').then(function (r) {
  log('get ' + r.status + ' ' + r.statusText + ' ' + r.ok + ' ' + r.headers.get('x-served-by') + ' ' + r.type + ' ' + r.url);
  return r.json();
}), function (j) { log('json ' + j.scores[0].name + ' ' + j.scores[1].points); });
step(fetch(base + '/echo', { method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Game-Key': 'k-42' },
  body: JSON.stringify({ score: 42, name: 'åda' }) }).then(function (r) { return r.json(); }),
  function (j) { log('post ' + j.method + ' ' + j.headers['x-game-key'] + ' ' + j.headers['content-type'] + ' ' + j.body); });
step(new Promise(function (resolve) {
  var x = new XMLHttpRequest();
  x.open('GET', base + '/bytes');
  x.responseType = 'arraybuffer';
  x.onload = function () { var b = new Uint8Array(x.response); resolve('xhr bytes ' + x.status + ' ' + b.length + ' ' + b[0] + ' ' + b[128] + ' ' + b[255] + ' ' + x.getResponseHeader('Content-Type')); };
  x.onerror = function () { resolve('xhr bytes error'); };
  x.send();
}), log);
step(fetch('http://127.0.0.1:$refused_port/scores.json'), function () { log('refused answered'); }, function (e) { log('refused ' + e); });
step(fetch(base + '/status/404'), function (r) { log('404 ' + r.status + ' ' + r.ok + ' ' + r.statusText); });
step(fetch(base + '/status/500').then(function (r) { return r.text().then(function (t) { return r.status + ' ' + r.ok + ' ' + t; }); }),
  function (t) { log('500 ' + t); });
step(fetch('https://127.0.0.1:$https_port/scores.json'), function () { log('self-signed accepted'); }, function (e) { log('self-signed refused ' + e); });
step(fetch(base + '/redirect'), function (r) { log('redirect ' + r.status + ' ' + r.redirected + ' ' + r.url); });
step(fetch(base + '/redirect', { redirect: 'manual' }), function (r) { log('manual ' + r.type + ' ' + r.status); });
step(fetch(base + '/redirect', { redirect: 'error' }), function () { log('error mode followed'); }, function (e) { log('error mode ' + e); });
step(fetch(base + '/see-other', { method: 'POST', body: 'gone' }).then(function (r) { return r.json(); }),
  function (j) { log('303 ' + j.method + ' ' + j.query + ' [' + j.body + ']'); });
step(fetch(base + '/redirect-away'), function () { log('left the network'); }, function (e) { log('redirect away ' + e); });
step(fetch(base + '/redirect-loop'), function () { log('loop ended'); }, function (e) { log('redirect loop ' + e); });
step(fetch(base + '/cut').then(function (r) { log('cut head ' + r.status); return r.arrayBuffer(); }),
  function () { log('cut whole'); }, function (e) { log('cut ' + e); });
step(new Promise(function (resolve) {
  var x = new XMLHttpRequest();
  x.open('GET', base + '/cut');
  x.onload = function () { resolve('xhr cut loaded'); };
  x.onerror = function () { resolve('xhr cut error ' + x.readyState + ' ' + x.status); };
  x.send();
}), log);
step(fetch(base + '/slow', { signal: AbortSignal.timeout(400) }).then(function (r) { return r.text(); }),
  function () { log('slow ended'); }, function (e) { log('slow ' + e.name + ': ' + e.message); });
step(new Promise(function (resolve) {
  var x = new XMLHttpRequest(), events = [];
  x.open('GET', base + '/hang');
  x.timeout = 300;
  x.onreadystatechange = function () { events.push('rs' + x.readyState); };
  x.ontimeout = function () { events.push('timeout'); };
  x.onloadend = function () { resolve('xhr timeout ' + events.join(',') + ' ' + x.status); };
  x.send();
}), log);
var controller = new AbortController();
step(fetch(base + '/hang', { signal: controller.signal }), function () { log('aborted answered'); },
  function (e) { log('abort ' + e.name + ' ' + (e instanceof DOMException)); });
setTimeout(function () { controller.abort(); }, 100);
step(fetch(base + '/huge-announced'), function () { log('2 GiB taken'); }, function (e) { log('2 GiB ' + e); });
step(fetch(base + '/huge').then(function (r) { return r.arrayBuffer(); }), function (b) { log('endless taken ' + b.byteLength); },
  function (e) { log('endless ' + e); });
step(new Promise(function (resolve) {
  var x = new XMLHttpRequest(), seen = [];
  x.open('POST', base + '/progress');
  x.upload.onload = function () { seen.push('upload'); };
  x.onprogress = function (e) { if (seen.indexOf('progress') < 0) seen.push('progress'); seen.last = e.loaded + '/' + e.total + ' ' + e.lengthComputable; };
  x.onload = function () { resolve('progress ' + seen.join(',') + ' ' + seen.last + ' ' + x.responseText.length); };
  x.send(new URLSearchParams({ a: '1' }));
}), log);
var form = new FormData();
form.append('player', 'ada');
form.append('save', new Blob([new Uint8Array([0, 1, 2])], { type: 'application/octet-stream' }), 'save.bin');
step(fetch(base + '/echo', { method: 'PUT', body: form }).then(function (r) { return r.json(); }), function (j) {
  log('form ' + j.method + ' ' + /^multipart\\/form-data; boundary=/.test(j.headers['content-type']) + ' ' +
    /name=\"player\"\\r\\n\\r\\nada\\r\\n/.test(j.body) + ' ' + /filename=\"save.bin\"/.test(j.body));
});
step(fetch(base + '/echo', { method: 'POST', body: new Float32Array([1.5]) }).then(function (r) { return r.json(); }),
  function (j) { log('typed body ' + j.bytes.join(',')); });
step(fetch('local.txt').then(function (r) { return r.text(); }), function (t) { log('asset ' + t); });
log('online ' + navigator.onLine);
"
game_file "$game" local.txt "from the game's folder"

run_player http "$game" --frames 3000 --no-screenshot
expect_status http 0
while read -r line; do expect_log http "$line"; done <<LINES
^\[game\] get 200 OK true loopback cors $base/scores.json$
^\[game\] json ada 95$
^\[game\] post POST k-42 application/json \{"score":42,"name":"åda"\}$
^\[game\] xhr bytes 200 256 0 128 255 application/octet-stream$
^\[game\] refused TypeError: Failed to fetch$
^\[warning\] vornix.js: fetch GET http://127.0.0.1:$refused_port/scores.json failed \(network\): cannot connect to 127.0.0.1:$refused_port
^\[game\] 404 404 false Not Found$
^\[game\] 500 500 false status 500$
^\[game\] self-signed refused TypeError: Failed to fetch$
^\[warning\] vornix.js: fetch GET https://127.0.0.1:$https_port/scores.json failed \(tls\): .*certificate is not trusted
^\[game\] redirect 200 true $base/scores.json$
^\[game\] manual opaqueredirect 0$
^\[game\] error mode TypeError: Failed to fetch$
^\[game\] 303 GET \?after=303 \[\]$
^\[game\] redirect away TypeError: Failed to fetch$
^\[warning\] .*redirect-away failed \(redirect\): a redirect to 'file:///etc/hostname', which leaves the network
^\[game\] redirect loop TypeError: Failed to fetch$
^\[warning\] .*redirect-loop failed \(redirect\): more than 20 redirects$
^\[game\] cut head 200$
^\[game\] cut TypeError: network error$
^\[game\] xhr cut error 4 0$
^\[game\] slow TimeoutError: signal timed out$
^\[game\] xhr timeout rs4,timeout 0$
^\[game\] abort AbortError true$
^\[game\] 2 GiB TypeError: Failed to fetch$
^\[warning\] .*huge-announced failed \(too-large\): the response has 2147483648 bytes, more than the 268435456
^\[game\] endless TypeError: network error$
^\[warning\] .*/huge failed \(too-large\): the response has more than the 268435456 bytes
^\[game\] progress upload,progress 4000/4000 true 4000$
^\[game\] form PUT true true true$
^\[game\] typed body 0,0,192,63$
^\[game\] asset from the game's folder$
^\[game\] online true$
^\[game\] all answered$
LINES
expect_no_log http "^\[game\] .*(unexpected|accepted|(refused|aborted) answered|taken|followed|ended$|whole|loaded|left the network)"
# Loopback is exempt from the cleartext warning.
expect_no_log http "cleartext"

# ---- WebSocket: an echo of text and bytes with a clean close, a server
# that closes, one that drops, a refused port, a subprotocol the server
# does not take, and what the page refuses before anything is sent.
ws=ws://127.0.0.1:$http_port
game=$WORK/sockets
game_file "$game" index.js "
function log(t) { console.log(t); }
var echo = new WebSocket('$ws/echo', ['chat', 'other']), got = 0;
echo.binaryType = 'arraybuffer';
echo.onopen = function () {
  log('open ' + echo.readyState + ' ' + echo.protocol + ' ' + echo.url);
  echo.send('hello, ünïcode');
  echo.send(new Uint8Array([1, 2, 3, 250]));
  log('buffered ' + echo.bufferedAmount);
};
echo.onmessage = function (e) {
  log(typeof e.data === 'string' ? 'text ' + e.data + ' from ' + e.origin : 'bytes ' + Array.from(new Uint8Array(e.data)).join(','));
  if (++got === 2) { echo.close(4000, 'game over'); log('closing ' + echo.readyState); }
};
echo.onerror = function () { log('echo error'); };
// A send's completion comes from another thread of the host than the echo it
// caused, so only by the clean close (sent after both) has it surely come.
echo.onclose = function (e) { log('echo close ' + e.code + ' ' + e.reason + ' ' + e.wasClean + ' ' + echo.readyState); log('drained ' + echo.bufferedAmount); };
var blob = new WebSocket('$ws/echo');
blob.onopen = function () { blob.send(new Blob(['blob!'])); };
blob.onmessage = function (e) { log('blob ' + (e.data instanceof Blob) + ' ' + e.data.size); blob.close(); };
blob.onclose = function (e) { log('blob close ' + e.code + ' ' + e.wasClean); };
var server = new WebSocket('$ws/ws-server-close');
server.onclose = function (e) { log('server close ' + e.code + ' ' + e.reason + ' ' + e.wasClean); };
var drop = new WebSocket('$ws/ws-drop'), dropped = [];
drop.onmessage = function (e) { dropped.push('message ' + e.data); };
drop.onerror = function () { dropped.push('error'); };
drop.onclose = function (e) { log('drop ' + dropped.join(', ') + ', close ' + e.code + ' ' + e.wasClean); };
var refused = new WebSocket('ws://127.0.0.1:$refused_port/'), seen = [];
refused.onerror = function () { seen.push('error ' + refused.readyState); };
refused.onclose = function (e) { log('refused ' + seen.join(',') + ' close ' + e.code + ' ' + e.wasClean); };
var unchosen = new WebSocket('$ws/ws-no-protocol', 'chat');
unchosen.onopen = function () { log('unchosen opened'); };
unchosen.onclose = function (e) { log('no protocol close ' + e.code + ' ' + e.wasClean); };
var early = new WebSocket('$ws/echo');
try { early.send('too soon'); } catch (e) { log(e.name + ': ' + e.message); }
early.onclose = function (e) { log('closed early ' + e.code); };
early.close();
for (const bad of [function () { new WebSocket('ftp://127.0.0.1/'); }, function () { new WebSocket('$ws/#part'); },
                   function () { new WebSocket('$ws/', ['a', 'a']); }, function () { echo.close(1001); },
                   function () { echo.close(1000, 'x'.repeat(124)); }]) {
  try { bad(); log('no throw'); } catch (e) { log(e.name + ' (' + e.code + '): ' + e.message); }
}
"
run_player sockets "$game" --frames 2000 --no-screenshot
expect_status sockets 0
while read -r line; do expect_log sockets "$line"; done <<LINES
^\[game\] open 1 chat $ws/echo$
^\[game\] buffered 20$
^\[game\] text hello, ünïcode from $ws$
^\[game\] bytes 1,2,3,250$
^\[game\] drained 0$
^\[game\] closing 2$
^\[game\] echo close 4000 game over true 3$
^\[game\] blob true 5$
^\[game\] blob close 1000 true$
^\[game\] server close 4001 server says bye true$
^\[game\] drop message going away, error, close 1006 false$
^\[game\] refused error 3 close 1006 false$
^\[warning\] vornix.js: WebSocket connection to 'ws://127.0.0.1:$refused_port/' failed: .*connection refused
^\[game\] no protocol close 1006 false$
^\[game\] InvalidStateError: Failed to execute 'send' on 'WebSocket': Still in CONNECTING state.$
^\[game\] closed early 1006$
^\[game\] SyntaxError \(12\): Failed to construct 'WebSocket': The URL's scheme must be either 'http', 'https', 'ws', or 'wss'. 'ftp' is not allowed.$
^\[game\] SyntaxError \(12\): Failed to construct 'WebSocket': The URL contains a fragment identifier \('#part'\). Fragment identifiers are not allowed in WebSocket URLs.$
^\[game\] SyntaxError \(12\): Failed to construct 'WebSocket': The subprotocol 'a' is duplicated.$
^\[game\] InvalidAccessError \(15\): Failed to execute 'close' on 'WebSocket': The close code must be either 1000, or between 3000 and 4999. 1001 is neither.$
^\[game\] SyntaxError \(12\): Failed to execute 'close' on 'WebSocket': The close reason must not be greater than 123 UTF-8 bytes.$
LINES
expect_no_log sockets "^\[game\] (echo error|unchosen opened|no throw)"

# ---- The game ends with requests, a slow body and sockets in flight: the
# player ends at once, cleanly, and says nothing of them.
game=$WORK/in-flight
game_file "$game" index.js "
fetch('$base/hang');
fetch('$base/slow').then(function (r) { return r.text(); });
var x = new XMLHttpRequest(); x.open('GET', '$base/hang'); x.send();
var s = new WebSocket('$ws/echo'); s.onopen = function () { s.send('still here'); console.log('socket open'); };
fetch('$base/huge').then(function (r) { return r.arrayBuffer(); });
"
started=$(date +%s%N)
run_player in-flight "$game" --frames 30 --no-screenshot
took=$(( ($(date +%s%N) - started) / 1000000 ))
expect_status in-flight 0
expect_log in-flight "^vornix-player: 30 frames drawn, 0 script errors"
expect_no_log in-flight "Exception|^\s+at |\[error\]"
[ "$took" -lt 20000 ] || fail "in-flight: the player took $took ms to end with requests in flight"

# ---- Certificates are checked whole, host names included, whatever the JDK
# is told: with the test's certificate made trusted, 127.0.0.1 (its name) is
# reached and localhost (not its name) is refused, although the JDK's own
# switch for skipping host names is set.
game=$WORK/trusted
game_file "$game" index.js "
var left = 2;
function end(t) { console.log(t); if (--left === 0) console.log('certificates done'); }
fetch('https://127.0.0.1:$https_port/scores.json').then(function (r) { end('trusted ' + r.status); }, function (e) { end('trusted failed ' + e); });
fetch('https://localhost:$https_port/scores.json').then(function (r) { end('wrong name ' + r.status); }, function (e) { end('wrong name refused'); });
"
EXTRA_JAVA_OPTS="-Djavax.net.ssl.trustStore=$WORK/self-signed.p12 -Djavax.net.ssl.trustStorePassword=secret -Djavax.net.ssl.trustStoreType=PKCS12 -Djdk.internal.httpclient.disableHostnameVerification=true" \
  run_player trusted "$game" --frames 2000 --no-screenshot
expect_status trusted 0
expect_log trusted "^\\[game\\] trusted 200$"
expect_log trusted "^\\[game\\] wrong name refused$"
expect_log trusted "^\\[warning\\] vornix.js: fetch GET https://localhost:$https_port/scores.json failed \\(tls\\)"
expect_log trusted "^\\[warning\\] network: jdk.internal.httpclient.disableHostnameVerification is ignored"
expect_log trusted "^\\[game\\] certificates done$"

# ---- IPv6 loopback, where the machine has it: a request and a socket.
if [ "${v6_port:-0}" != 0 ]; then
  game=$WORK/ipv6
  game_file "$game" index.js "
  fetch('http://[::1]:$v6_port/scores.json').then(function (r) { return r.json(); })
    .then(function (j) { console.log('v6 get ' + j.scores[0].name); }, function (e) { console.log('v6 get failed ' + e); });
  var s = new WebSocket('ws://[::1]:$v6_port/echo');
  s.onopen = function () { s.send('over v6'); };
  s.onmessage = function (e) { console.log('v6 echo ' + e.data); s.close(); };
  s.onclose = function (e) { console.log('v6 close ' + e.code + ' ' + e.wasClean); };
  "
  run_player ipv6 "$game" --frames 2000 --no-screenshot
  expect_status ipv6 0
  expect_log ipv6 "^\\[game\\] v6 get ada$"
  expect_log ipv6 "^\\[game\\] v6 echo over v6$"
  expect_log ipv6 "^\\[game\\] v6 close 1000 true$"
  expect_no_log ipv6 "cleartext"
else
  echo "note: no ::1 on this machine; the IPv6 loopback checks are left out"
fi

# ---- Cleartext to anything but loopback: said once per host, as Android
# refuses it by default, for requests and sockets alike. (0.0.0.0 is no loopback name; nothing listens on
# that port, so each request fails at once.)
game=$WORK/cleartext
game_file "$game" index.js "
var left = 3;
function end() { if (--left === 0) console.log('cleartext done'); }
fetch('http://0.0.0.0:$refused_port/a').catch(end);
fetch('http://0.0.0.0:$refused_port/b').catch(end);
var s = new WebSocket('ws://0.0.0.0:$refused_port/'); s.onclose = end;
"
run_player cleartext "$game" --frames 300 --no-screenshot
expect_status cleartext 0
expect_log cleartext "^\[game\] cleartext done$"
expect_log cleartext "^\[warning\] network: cleartext http:// to 0.0.0.0; Android refuses cleartext traffic by default"
[ "$(grep -c 'network: cleartext' "$log")" = 1 ] || fail "cleartext: the warning came $(grep -c 'network: cleartext' "$log") times, not once"

finish
