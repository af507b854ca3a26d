// Whole frames through the entry points, and every _gl function fed every
// kind of bad value.
#include <string>
#include <vector>

#include "gl_fixtures.h"

using vxtest::HostCall;
using vxtest::VornixTest;
using namespace gltest;

namespace {

// A game in miniature: set up once the surface is known, draw every frame.
const char kGame[] = R"JS(
var state = {};
function _documentLoaded(width, height) {
  var gl = _gl;
  function compile(type, source) {
    var s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    if (gl.getShaderParameter(s, gl.COMPILE_STATUS) !== 1) throw new Error(gl.getShaderInfoLog(s));
    return s;
  }
  var program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER,
      'attribute vec2 position; attribute vec2 uv; uniform mat4 transform; varying vec2 v_uv;' +
      'void main() { v_uv = uv; gl_Position = transform * vec4(position, 0.0, 1.0); }'));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER,
      'precision mediump float; uniform sampler2D image; uniform vec4 tint; varying vec2 v_uv;' +
      'void main() { gl_FragColor = texture2D(image, v_uv) * tint; }'));
  gl.linkProgram(program);
  if (gl.getProgramParameter(program, gl.LINK_STATUS) !== 1) throw new Error(gl.getProgramInfoLog(program));
  state.program = program;
  state.position = gl.getAttribLocation(program, 'position');
  state.uv = gl.getAttribLocation(program, 'uv');
  state.transform = gl.getUniformLocation(program, 'transform');
  state.tint = gl.getUniformLocation(program, 'tint');
  state.image = gl.getUniformLocation(program, 'image');

  // One interleaved quad: x, y, u, v per corner.
  state.vertices = gl.createBuffer();
  gl.bindBuffer(gl.ARRAY_BUFFER, state.vertices);
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(16), gl.STATIC_DRAW);
  gl.bufferSubData(gl.ARRAY_BUFFER, 0, new Float32Array([-1, -1, 0, 0,  1, -1, 1, 0,  1, 1, 1, 1,  -1, 1, 0, 1]));
  state.indices = gl.createBuffer();
  gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, state.indices);
  gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 0, 2, 3]), gl.STATIC_DRAW);

  // 2 × 2 texels: red, green (bottom row), blue, white (top row).
  state.texture = gl.createTexture();
  gl.activeTexture(gl.TEXTURE0 + 2);
  gl.bindTexture(gl.TEXTURE_2D, state.texture);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  gl._texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2, 2, 0, gl.RGBA, gl.UNSIGNED_BYTE,
      new Uint8Array([255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,  255, 255, 255, 255]));
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.viewport(0, 0, width, height);
  state.frames = 0;
}

function _GLDrawFrame() {
  var gl = _gl;
  var scale = state.frames === 0 ? 1 : 0.5;
  state.frames++;
  gl.clearColor(0, 0, 0.25, 1);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.useProgram(state.program);
  gl.bindBuffer(gl.ARRAY_BUFFER, state.vertices);
  gl.vertexAttribPointer(state.position, 2, gl.FLOAT, false, 16, 0);
  gl.vertexAttribPointer(state.uv, 2, gl.FLOAT, false, 16, 8);
  gl.enableVertexAttribArray(state.position);
  gl.enableVertexAttribArray(state.uv);
  gl.uniformMatrix4fv(state.transform, false,
      new Float32Array([scale, 0, 0, 0,  0, scale, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1]));
  if (scale === 1) gl.uniform4fv(state.tint, new Float32Array([1, 1, 1, 1]));
  else gl.uniform4fv(state.tint, [1, 0.5, 0, 1]);
  gl.uniform1i(state.image, 2);
  gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, state.indices);
  gl.drawElements(gl.TRIANGLES, 6, gl.UNSIGNED_SHORT, 0);
  var error = gl.getError();
  if (error !== gl.NO_ERROR) console.log('GL error ' + error);
}
)JS";

// Reads one pixel from whichever framebuffer is bound at the time, so a test that has bound
// another one must go back to framebuffer 0 first. The coordinates are GL's: (0, 0) is the bottom
// left corner, which is why low y values meet the first row of texels the script uploads.
std::vector<int> pixel(int x, int y) {
  // When GL refuses a read it writes nothing, and these start values would come back unchanged. No
  // test expects 1, 2, 3, 4, so a failed read shows up as a failed comparison.
  unsigned char rgba[4] = {1, 2, 3, 4};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Widened to int so that a failed comparison prints numbers and not characters.
  return std::vector<int>(rgba, rgba + 4);
}

}  // namespace

// The script splits its work in two: _documentLoaded compiles, links and uploads, and keeps the
// results in the global state; _GLDrawFrame only uses what it finds there. The frames differ
// through state.frames: the first takes scale 1 and a Float32Array as tint, later ones take scale
// 0.5 and a plain array. Both ways of passing a vec4 are thus judged by the colours they produce.
TEST_F(VornixTest, AGameFrameDrawsItsTexturedQuad) {
  // The script has to be stored before the surface arrives, because the frames need the program,
  // buffers and texture that _documentLoaded makes.
  rt.put_asset("vornix.js", kGame);
  // The script hands this size to gl.viewport, so a position p between -1 and 1 lands at (p + 1) *
  // 32 pixels. Every sample point below follows from that.
  rt.surface_changed(64, 64);
  // What start-up logged or asked of the host is dropped here, so that the two empty lists
  // expected at the end speak for the frames alone.
  rt.clear_log();
  rt.clear_host_calls();
  // With scale 1 the quad reaches from pixel 0 to 64 both ways and hides the clear colour, and the
  // tint of four ones leaves the texels as uploaded.
  rt.draw_frame();
  // Each quarter of the surface shows one texel.
  EXPECT_EQ(pixel(8, 8), (std::vector<int>{255, 0, 0, 255}));
  // At pixel (56, 8) u is 56.5 / 64 = 0.88 and v is 8.5 / 64 = 0.13. NEAREST filtering picks
  // column 1 of row 0, the second texel. Linear filtering would blend neighbours and miss the
  // exact values.
  EXPECT_EQ(pixel(56, 8), (std::vector<int>{0, 255, 0, 255}));
  // Here u is low and v is high: column 0 of row 1, the third texel uploaded. Swapped texture axes
  // would exchange this colour with the one before.
  EXPECT_EQ(pixel(8, 56), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(pixel(56, 56), (std::vector<int>{255, 255, 255, 255}));
  // The second frame: half the size, tinted from a plain array.
  rt.draw_frame();
  // At scale 0.5 the quad covers pixels 16 to 47 only, so this corner shows the clear colour. Its
  // blue of 0.25 becomes 0.25 * 255 = 63.75, stored as 64.
  EXPECT_EQ(pixel(2, 2), (std::vector<int>{0, 0, 64, 255}));
  EXPECT_EQ(pixel(61, 61), (std::vector<int>{0, 0, 64, 255}));
  // Inside the small quad u is (24.5 - 16) / 32 = 0.27, still column 0. Red times the tint (1,
  // 0.5, 0) stays pure red.
  EXPECT_EQ(pixel(24, 24), (std::vector<int>{255, 0, 0, 255}));
  // The green texel is halved by the tint: 255 * 0.5 = 127.5, stored as 128.
  EXPECT_EQ(pixel(40, 24), (std::vector<int>{0, 128, 0, 255}));
  // Blue times a tint without blue gives black. The clear colour would read 64 in blue here, so a
  // zero also proves that the quad was drawn over this point.
  EXPECT_EQ(pixel(24, 40), (std::vector<int>{0, 0, 0, 255}));
  // The white texel returns the tint itself, which checks all its components at once.
  EXPECT_EQ(pixel(40, 40), (std::vector<int>{255, 128, 0, 255}));
  // The script logs any error that getError reports at the end of a frame, so an empty log also
  // means that both frames ran without a GL error.
  EXPECT_EQ(rt.log_messages(), std::vector<std::string>{});
  EXPECT_EQ(rt.host_calls(), std::vector<HostCall>{});
}

// Every function with every kind of bad value, in every place, first on a
// fresh context and then with a program, buffers and a texture bound, so
// that values also reach GL paths past its first checks. The script must
// complete; GL keeps its errors for getError; only the script's own
// throwing values throw.
TEST_F(VornixTest, EveryFunctionSurvivesEveryKindOfBadValue) {
  // All scripts of this test share one set of globals: sweep, call, names and messages are defined
  // by the first and used again by the second. The helpers passed here supply program() and
  // plainFragment for the second.
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // An asset that exists but holds plain text takes the calls that name it past the lookup and on
  // to contents that are no image.
  rt.put_asset("image.png", "not an image");
  // For each function sweep makes one call without arguments, then for each bad value one call
  // with it in all places and one for each single place, up to at least ten, so surplus arguments
  // are covered too. The draw guard uses v | 0, which wraps at 32 bits: 2**31 - 1 is skipped as a
  // count, while 2**32 + 5 is tried because it becomes 5. The names come from _gl itself, so a new
  // function joins without an edit. Reading errors stops at 100, so a getError that stayed nonzero
  // would fail the test and not hang it.
  EXPECT_JS(R"JS(
var throwing = { valueOf() { throw new Error('bad'); }, toString() { throw new Error('bad'); } };
var holes = [1, , 3, , 5, , 7, , 9, , 11, , 13, , 15, ];
var getterThrows = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16];
Object.defineProperty(getterThrows, 2, { get() { throw new Error('bad'); } });
var longArray = new Array(70000).fill(0.5);
var sparseHuge = []; sparseHuge.length = 2**32 - 1;
var badValues = [undefined, NaN, Infinity, -Infinity, 2**31 - 1, -(2**31), 2**32 + 5, 2**53, 2**64, 1e300,
  -1e300, -1, 0.5, '12', 'abc', '', '\u0000', 'x'.repeat(1000), null, true, false, {}, throwing, holes, getterThrows,
  longArray, sparseHuge, [], new Float32Array(new ArrayBuffer(64), 8, 2), new Uint8Array(3), new Uint8Array(0),
  new DataView(new ArrayBuffer(16), 4, 4), new ArrayBuffer(12), new Float64Array(33), function () {}, Symbol('s'),
  10n];
var names = Object.keys(_gl).filter(k => typeof _gl[k] === 'function');
var messages = {};
function call(name, args) {
  try { _gl[name].apply(_gl, args); }
  catch (e) { var m = e instanceof Error ? e.constructor.name + ':' + e.message : String(e); messages[m] = true; }
}
function sweep(base) {
  for (var name of names) {
    call(name, []);
    var args = base[name] || [0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
    for (var v of badValues) {
      if (!((name === 'drawArrays' || name === 'drawElements') && typeof v === 'number' && Math.abs(v | 0) > 1e6))
        call(name, args.map(() => v));
      for (var i = 0; i < Math.max(args.length, 10); i++) {
        // A valid draw of 2^31 vertices is real work of many seconds.
        var count = (name === 'drawArrays' && i === 2) || (name === 'drawElements' && i === 1);
        if (count && typeof v === 'number' && Math.abs(v | 0) > 1e6) continue;
        var a = args.slice();
        a[i] = v;
        call(name, a);
      }
    }
  }
}
var none = {};
sweep(none);
var errors = []; for (var e = _gl.getError(), k = 0; e !== 0 && k < 100; e = _gl.getError(), k++) errors.push(e);
'swept:' + errors.length
)JS",
            "swept:1");
  // One GL error is kept until it is read: the first one.
  EXPECT_JS(
      "Object.keys(messages).sort().join(' | ')",
      "Error:bad | RangeError:Invalid string length | TypeError:Cannot convert a BigInt value to a number | "
      "TypeError:Cannot convert a Symbol value to a number | TypeError:Cannot convert a Symbol value to a string");

  // The same with real objects bound and plausible values in every other place.
  EXPECT_JS(R"JS(
var p = program('attribute vec4 position; uniform vec4 v4[2]; uniform mat4 m4; uniform ivec2 i2;'
  + ' void main() { gl_Position = position + v4[0] + m4[0] + vec4(i2, 0, 0); }', plainFragment);
var v4 = _gl.getUniformLocation(p, 'v4'), m4 = _gl.getUniformLocation(p, 'm4'), i2 = _gl.getUniformLocation(p, 'i2');
var vb = _gl.createBuffer(); _gl.bindBuffer(_gl.ARRAY_BUFFER, vb);
_gl.bufferData(_gl.ARRAY_BUFFER, new Float32Array(64), _gl.STATIC_DRAW);
_gl.vertexAttribPointer(0, 4, _gl.FLOAT, false, 0, 0); _gl.enableVertexAttribArray(0);
var ib = _gl.createBuffer(); _gl.bindBuffer(_gl.ELEMENT_ARRAY_BUFFER, ib);
_gl.bufferData(_gl.ELEMENT_ARRAY_BUFFER, new Uint16Array([0, 1, 2, 3, 4, 5]), _gl.STATIC_DRAW);
var tex = _gl.createTexture(); _gl.bindTexture(_gl.TEXTURE_2D, tex);
_gl._texImage2D(_gl.TEXTURE_2D, 0, _gl.RGBA, 4, 4, 0, _gl.RGBA, _gl.UNSIGNED_BYTE);
var fb = _gl.createFramebuffer(), rb = _gl.createRenderbuffer(), sh = _gl.createShader(_gl.VERTEX_SHADER);
_gl.bindRenderbuffer(_gl.RENDERBUFFER, rb);
var G = _gl, f4 = new Float32Array(4), f16 = new Float32Array(16);
var plausible = {
  activeTexture: [G.TEXTURE1], attachShader: [p, sh], bindBuffer: [G.ARRAY_BUFFER, vb],
  bindFramebuffer: [G.FRAMEBUFFER, 0], bindRenderbuffer: [G.RENDERBUFFER, rb], bindTexture: [G.TEXTURE_2D, tex],
  blendColor: [0, 0, 0, 0], blendEquation: [G.FUNC_ADD], blendEquationSeparate: [G.FUNC_ADD, G.FUNC_ADD],
  blendFunc: [G.ONE, G.ZERO], blendFuncSeparate: [G.ONE, G.ZERO, G.ONE, G.ZERO],
  bufferData: [G.ARRAY_BUFFER, new Float32Array(64), G.STATIC_DRAW], bufferSubData: [G.ARRAY_BUFFER, 0, f4],
  checkFramebufferStatus: [G.FRAMEBUFFER], clear: [G.COLOR_BUFFER_BIT], clearColor: [0, 0, 0, 1],
  clearDepthf: [1], clearStencil: [0], colorMask: [1, 1, 1, 1], compileShader: [sh],
  copyTexImage2D: [G.TEXTURE_2D, 0, G.RGBA, 0, 0, 4, 4, 0], copyTexSubImage2D: [G.TEXTURE_2D, 0, 0, 0, 0, 0, 2, 2],
  createShader: [G.VERTEX_SHADER], cullFace: [G.BACK], depthFunc: [G.LESS], depthMask: [1], depthRangef: [0, 1],
  detachShader: [p, sh], disable: [G.BLEND], disableVertexAttribArray: [1], drawArrays: [G.TRIANGLES, 0, 3],
  drawElements: [G.TRIANGLES, 6, G.UNSIGNED_SHORT, 0], enable: [G.BLEND], enableVertexAttribArray: [0],
  framebufferRenderbuffer: [G.FRAMEBUFFER, G.COLOR_ATTACHMENT0, G.RENDERBUFFER, rb],
  framebufferTexture2D: [G.FRAMEBUFFER, G.COLOR_ATTACHMENT0, G.TEXTURE_2D, tex, 0], frontFace: [G.CCW],
  generateMipmap: [G.TEXTURE_2D], getAttribLocation: [p, 'position'], getProgramInfoLog: [p],
  getProgramParameter: [p, G.LINK_STATUS], getShaderInfoLog: [sh], getShaderParameter: [sh, G.COMPILE_STATUS],
  getUniformLocation: [p, 'v4'], hint: [G.GENERATE_MIPMAP_HINT, G.FASTEST], isEnabled: [G.BLEND],
  lineWidth: [1], linkProgram: [p], pixelStorei: [G.UNPACK_ALIGNMENT, 4], polygonOffset: [0, 0],
  renderbufferStorage: [G.RENDERBUFFER, G.RGBA4, 4, 4], sampleCoverage: [1, 0], scissor: [0, 0, 4, 4],
  shaderSource: [sh, 'void main() {}'], stencilFunc: [G.ALWAYS, 0, 255], stencilFuncSeparate: [G.FRONT, G.ALWAYS, 0, 255],
  stencilMask: [255], stencilMaskSeparate: [G.FRONT, 255], stencilOp: [G.KEEP, G.KEEP, G.KEEP],
  stencilOpSeparate: [G.FRONT, G.KEEP, G.KEEP, G.KEEP], texParameterf: [G.TEXTURE_2D, G.TEXTURE_MIN_FILTER, G.LINEAR],
  texParameteri: [G.TEXTURE_2D, G.TEXTURE_MAG_FILTER, G.NEAREST],
  uniform1f: [v4, 0], uniform1i: [i2, 0], uniform2f: [v4, 0, 0], uniform2i: [i2, 0, 0], uniform3f: [v4, 0, 0, 0],
  uniform3i: [i2, 0, 0, 0], uniform4f: [v4, 0, 0, 0, 0], uniform4i: [i2, 0, 0, 0, 0],
  uniform1fv: [v4, f4], uniform1iv: [i2, [0]], uniform2fv: [v4, f4], uniform2iv: [i2, [0, 0]], uniform3fv: [v4, f4],
  uniform3iv: [i2, [0, 0, 0]], uniform4fv: [v4, f4], uniform4iv: [i2, new Int32Array(4)],
  uniformMatrix2fv: [m4, false, f4], uniformMatrix3fv: [m4, false, new Float32Array(9)],
  uniformMatrix4fv: [m4, false, f16], useProgram: [p], validateProgram: [p], vertexAttrib1f: [1, 0],
  vertexAttrib2f: [1, 0, 0], vertexAttrib3f: [1, 0, 0, 0], vertexAttrib4f: [1, 0, 0, 0, 0],
  vertexAttribPointer: [0, 4, G.FLOAT, false, 0, 0], viewport: [0, 0, 64, 64],
  _texImage2D: [G.TEXTURE_2D, 0, G.RGBA, 4, 4, 0, G.RGBA, G.UNSIGNED_BYTE, null], _getImageDimensions: ['image.png'],
  isBuffer: [vb], isFramebuffer: [fb], isProgram: [p], isRenderbuffer: [rb], isShader: [sh], isTexture: [tex],
};
messages = {};
sweep(plausible);
// The image form too, with a name that exists.
for (var v of badValues) { call('_texImage2D', [v, v, v, v, v, 'image.png']); call('_texImage2D', [G.TEXTURE_2D, 0, 0, 0, 0, v]); }
errors = []; for (var e = _gl.getError(), k = 0; e !== 0 && k < 100; e = _gl.getError(), k++) errors.push(e);
'swept:' + errors.length
)JS",
            "swept:1");
  // The messages were emptied before the second sweep, so this list comes from the bound objects
  // alone, and it equals the first: real objects bring no new kind of exception. Repeats collapse
  // because the text is the key. "bad" comes from the throwing object and getter, the BigInt and
  // Symbol messages from 10n and Symbol('s'). "Invalid string length" comes from sparseHuge, whose
  // 2**32 - 1 empty places would join into more commas than a string can hold.
  EXPECT_JS(
      "Object.keys(messages).sort().join(' | ')",
      "Error:bad | RangeError:Invalid string length | TypeError:Cannot convert a BigInt value to a number | "
      "TypeError:Cannot convert a Symbol value to a number | TypeError:Cannot convert a Symbol value to a string");
  // GL still draws afterwards.
  EXPECT_JS(
      "_gl.bindFramebuffer(_gl.FRAMEBUFFER, 0); _gl.viewport(0, 0, 64, 64); _gl.disable(_gl.SCISSOR_TEST);"
      "_gl.colorMask(1, 1, 1, 1); _gl.clearColor(0, 1, 0, 1); _gl.clear(_gl.COLOR_BUFFER_BIT); _gl.getError()",
      "0");
  // The sweep leaves bindings, masks and the scissor test in any state. The clear can reach this
  // pixel, and pixel() can see it, only because the script just above has bound framebuffer 0,
  // switched the scissor test off and opened all four colour channels.
  EXPECT_EQ(pixel(10, 10), (std::vector<int>{0, 255, 0, 255}));
}
