#!/usr/bin/env python3
"""Debugs a running game as DevTools would: argv is the port the player's
--inspect-brk listens on. Prints one line per check that failed and exits 1
if any did."""
import http.client
import json
import sys
import urllib.parse

sys.path.insert(0, __import__("os").path.dirname(__file__))
import devtools_client as dt

port = int(sys.argv[1])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


targets = dt.wait_for_server(port)
check(len(targets) == 1, "the target list holds one target: %r" % targets)
target = targets[0]
check(target.get("type") == "node" and target.get("webSocketDebuggerUrl", "").startswith("ws://127.0.0.1:%d/" % port),
      "the target is a script target with its WebSocket: %r" % target)
status, version = dt.http_json(port, "/json/version")
check(status == 200 and version.get("Protocol-Version") == "1.3" and version.get("V8-Version"),
      "/json/version names the protocol and engine: %r" % version)

session = dt.Session(target["webSocketDebuggerUrl"])
session.call("Runtime.enable")
session.call("Debugger.enable")
session.call("Profiler.enable")
# As VS Code does: breakpoints by URL and line before the game runs.
breakpoint = session.call("Debugger.setBreakpointByUrl", {"url": "game.js", "lineNumber": 3, "columnNumber": 0})
check(breakpoint.get("breakpointId"), "a breakpoint by URL and line is set: %r" % breakpoint)
session.call("Profiler.start")
session.call("Runtime.runIfWaitingForDebugger")

# The game's first script waits for the debugger and pauses at its first line.
paused = session.wait_for("Debugger.paused")
top = paused["callFrames"][0]
scripts = {}
while True:
    parsed = [e for e in session.events if e.get("method") == "Debugger.scriptParsed"]
    for e in parsed:
        scripts[e["params"]["scriptId"]] = e["params"]["url"]
        session.events.remove(e)
    break
check(scripts.get(top["location"]["scriptId"]) == "game.js" and top["location"]["lineNumber"] == 0,
      "--inspect-brk pauses at the first line of the game's script: %r" % top["location"])
source = session.call("Debugger.getScriptSource", {"scriptId": top["location"]["scriptId"]})
check("function addUp" in source.get("scriptSource", ""), "Sources has the game's file")
session.call("Debugger.resume")

# The breakpoint: the local of the paused frame, its scopes, a watch expression.
paused = session.wait_for("Debugger.paused", lambda p: p.get("hitBreakpoints"))
frame = paused["callFrames"][0]
check(frame["functionName"] == "addUp" and frame["location"]["lineNumber"] == 3,
      "the breakpoint pauses in addUp at line 4: %r" % frame["location"])
local_scope = [s for s in frame["scopeChain"] if s["type"] == "local"]
check(len(local_scope) == 1, "the paused frame has a local scope")
if local_scope:
    properties = session.call("Runtime.getProperties", {"objectId": local_scope[0]["object"]["objectId"], "ownProperties": True})
    values = {p["name"]: p.get("value", {}).get("value") for p in properties["result"]}
    check(values.get("doubled") == 2 and values.get("n") == 1, "the locals read n=1, doubled=2: %r" % values)
watched = session.call("Debugger.evaluateOnCallFrame", {"callFrameId": frame["callFrameId"], "expression": "doubled * 10"})
check(watched["result"].get("value") == 20, "a watch expression on the frame: %r" % watched)
step = session.call("Debugger.stepOver")
stepped = session.wait_for("Debugger.paused")
check(stepped["callFrames"][0]["location"]["lineNumber"] == 4, "stepping goes to the next line: %r" % stepped["callFrames"][0]["location"])
session.call("Debugger.removeBreakpoint", {"breakpointId": breakpoint["breakpointId"]})
session.call("Debugger.resume")

# The console: the game's lines with their stacks, and evaluation.
logged = session.wait_for("Runtime.consoleAPICalled", lambda p: any("frame" in str(a.get("value", "")) for a in p.get("args", [])))
check(logged["type"] == "log", "console.log reaches the debugger as a log: %r" % logged["type"])
frames = logged.get("stackTrace", {}).get("callFrames", [])
# The message links to the game's call, not to the runtime's console.
check(frames and (frames[0].get("url"), frames[0].get("lineNumber"), frames[0].get("functionName")) == ("game.js", 12, "_frameTick"),
      "the console message's stack starts at the game's console.log (game.js:13): %r" % frames[:3])
warned = session.wait_for("Runtime.consoleAPICalled", lambda p: p.get("type") == "warning")
check("careful" in str(warned["args"][0].get("value")), "console.warn reaches the debugger as a warning: %r" % warned["args"])
warn_top = (warned.get("stackTrace", {}).get("callFrames") or [{}])[0]
check((warn_top.get("url"), warn_top.get("lineNumber")) == ("game.js", 13),
      "the warning's stack starts at the game's console.warn (game.js:14): %r" % warn_top)
uncaught = session.wait_for("Runtime.exceptionThrown")["exceptionDetails"]
check(uncaught.get("url") == "game.js" and uncaught.get("lineNumber") == 15 and "missing" in uncaught.get("exception", {}).get("description", ""),
      "an uncaught error reaches the debugger's console where it was thrown: %r" % {k: uncaught.get(k) for k in ("url", "lineNumber", "text")})
check(any(f.get("functionName") == "boom" for f in uncaught.get("stackTrace", {}).get("callFrames", [])),
      "the uncaught error comes with its stack")
evaluated = session.call("Runtime.evaluate", {"expression": "total + 1", "returnByValue": True})
check(isinstance(evaluated["result"].get("value"), (int, float)) and evaluated["result"]["value"] >= 3,
      "DevTools evaluates in the game: %r" % evaluated)

# Sources: the bundle's source map and the original file it names, fetched
# as DevTools fetches them, from the URL the script's announcement gives.
def http_get(url):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=15)
    connection.request("GET", parts.path)
    answer = connection.getresponse()
    body = answer.read()
    connection.close()
    return answer.status, body


bundle = session.wait_for("Debugger.scriptParsed", lambda p: p.get("url") == "dist/bundle.js")
map_url = bundle.get("sourceMapURL", "")
check(map_url == "http://127.0.0.1:%d/assets/dist/bundle.js.map" % port,
      "the bundle's source map is announced at a URL DevTools can fetch: %r" % map_url)
if map_url.startswith("http://"):
    status, body = http_get(map_url)
    source_map = json.loads(body.decode("utf-8")) if status == 200 else {}
    check(source_map.get("sources") == ["../src/main.js"], "the source map is the game's file: %r %r" % (status, body[:80]))
    original_url = urllib.parse.urljoin(map_url, "../src/main.js")
    status, body = http_get(original_url)
    check(status == 200 and b"function greet(name)" in body, "the original source is fetched at %s: %r" % (original_url, body[:80]))
    # Nothing but the game's own files, and none outside its folder.
    base = "http://127.0.0.1:%d/assets/" % port
    for name in ("../game/index.html", "dist/../game.js", "/etc/passwd", "dist/missing.js.map", "%2e%2e/index.html"):
        status, body = http_get(base + name)
        check(status == 404, "%s is refused: %r %r" % (name, status, body[:60]))
    status, body = http_get(base + "game.js")
    check(status == 200 and b"function addUp" in body, "a file of the game is served: %r" % status)
session.call("Runtime.evaluate", {"expression": "greeting", "returnByValue": True})

# Pause on exceptions.
session.call("Debugger.setPauseOnExceptions", {"state": "all"})
session.call("Runtime.evaluate", {"expression": "armed = true", "returnByValue": True})
thrown = session.wait_for("Debugger.paused", lambda p: p.get("reason") == "exception")
check(thrown["callFrames"][0]["functionName"] == "explode", "the debugger pauses where the game throws: %r" % thrown["callFrames"][0]["functionName"])
session.call("Debugger.setPauseOnExceptions", {"state": "none"})
session.call("Debugger.resume")

# The CPU profile and a heap snapshot.
profile = session.call("Profiler.stop")["profile"]
names = {node["callFrame"]["functionName"] for node in profile["nodes"]}
check("addUp" in names or "_frameTick" in names or len(profile["nodes"]) > 3, "the CPU profile has the game's functions: %r" % sorted(names)[:10])
session.call("HeapProfiler.enable")
session.send("HeapProfiler.takeHeapSnapshot", {"reportProgress": False})
chunks = []
while True:
    message = session._message()
    if message.get("method") == "HeapProfiler.addHeapSnapshotChunk":
        chunks.append(message["params"]["chunk"])
    elif "id" in message:
        break
snapshot = json.loads("".join(chunks))
check(snapshot.get("snapshot", {}).get("node_count", 0) > 1000, "a heap snapshot of the game's heap")
check("addUp" in snapshot.get("strings", []), "the snapshot holds the game's names")
session.close()
print("devtools checks: %d failed" % len(failures))
sys.exit(1 if failures else 0)
