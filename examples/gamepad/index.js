// Shows the state of the game controllers, drawn with scissored clears only.
// Top strip: one quarter per controller, green when connected, red when not.
// Below: controller 0's 17 buttons (grey released, green pressed) and its six
// axes as tracks with a yellow marker at the axis value.
var state = new Float32Array(96);
var width = 0;
var height = 0;

// A filled rectangle in pixels from the top-left corner.
function rect(left, top, w, h, r, g, b) {
  _gl.scissor(left, height - top - h, w, h);
  _gl.clearColor(r / 255, g / 255, b / 255, 1);
  _gl.clear(_gl.COLOR_BUFFER_BIT);
}

function _documentLoaded(w, h) {
  console.log("gamepad: press keys in the window, or replay a timeline with --input");
}

function _GLDrawFrame() {
  width = _gl._getWindowWidth();
  height = _gl._getWindowHeight();
  _utils.getGamepadValues(state);
  _gl.viewport(0, 0, width, height);
  _gl.disable(_gl.SCISSOR_TEST);
  _gl.clearColor(20 / 255, 20 / 255, 30 / 255, 1);
  _gl.clear(_gl.COLOR_BUFFER_BIT);
  _gl.enable(_gl.SCISSOR_TEST);
  for (var c = 0; c < 4; c++) {
    var connected = state[24 * c] != 0;
    rect(c * 160 + 4, 0, 152, 20, connected ? 0 : 200, connected ? 200 : 0, 0);
  }
  for (var i = 0; i < 17; i++) {
    var pressed = state[1 + i] != 0;
    rect(20 + i * 36, 40, 30, 30, pressed ? 0 : 90, pressed ? 220 : 90, pressed ? 0 : 90);
  }
  for (var j = 0; j < 6; j++) {
    var value = Math.max(-1, Math.min(1, state[18 + j]));
    rect(120, 100 + j * 40, 400, 20, 60, 60, 60);
    rect(Math.round(315 + value * 195), 100 + j * 40, 10, 20, 255, 255, 0);
  }
  _gl.disable(_gl.SCISSOR_TEST);
}
