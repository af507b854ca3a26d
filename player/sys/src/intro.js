// vornix.js: the stock bootstrap script.
//
// Built from player/sys/src/ by tools/build-bootstrap.js: edit those files,
// not this one (the test bootstrap_built fails when the two differ).
//
// The library gives scripts raw namespaces: _gl (OpenGL ES 2.0 calls on plain
// integers), _utils, _audio, console, localStorage. This script builds a small
// browser page on top of them, so that games and WebGL libraries written for
// the browser run as they are: window, document with a WebGL canvas, timers and
// animation frames driven by the frame callback, touch/mouse/pointer events,
// gamepads, Web Storage, console, Audio, and a WebGL 1 context that keeps the
// state the raw calls cannot report. Then it loads the game named by _file.
//
// What the raw API cannot provide at all is listed in README-bootstrap.md.
