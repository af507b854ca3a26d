// GL objects, name tests, errors, parameter queries, info logs, locations
// and shader sources, read back from the GL context.
#include <string>
#include <vector>

#include "gl_fixtures.h"

using vxtest::VornixTest;
using namespace gltest;

namespace {

// Fetches the whole log directly from GL, without the cut that the script's getShaderInfoLog
// makes, so that tests can compare the two.
std::string shader_log(GLuint shader) {
  // GL writes nothing for a name it refuses, so the length then stays 0 and the result is empty.
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports counts the closing NUL and is 0 when there is no log. One byte is kept
  // in that case, already NUL, so that the buffer is never empty.
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  // Going through c_str() ends the result at the first NUL; returning log itself would keep the
  // terminator as a character and break comparisons with script strings.
  return log.c_str();
}

// Returns the source as GL stored it. GL cuts anything beyond 4095 bytes to fit the buffer, so
// sources compared through this helper have to be shorter.
std::string shader_source(GLuint shader) {
  std::string source(4096, '\0');
  GLsizei length = 0;
  glGetShaderSource(shader, static_cast<GLsizei>(source.size()), &length, source.data());
  // The length leaves out the NUL. It stays 0 if GL refuses the name, which gives an empty string.
  return source.substr(0, static_cast<size_t>(length));
}

}  // namespace

TEST_F(VornixTest, CreatedNamesAreFreshAndArgumentsIgnored) {
  // In the script below, touched counts runs of the probe's valueOf. It must stay 0 although each
  // create function gets the probe as an argument.
  rt.boot_for_eval();
  EXPECT_JS(
      "var touched = 0; var probe = { valueOf() { touched++; return 5; } };"
      "var names = ['createTexture', 'createBuffer', 'createFramebuffer', 'createRenderbuffer'].map("
      "  f => [_gl[f](probe), _gl[f](probe, probe)]);"
      "names.every(([a, b]) => typeof a === 'number' && a > 0 && b > 0 && a !== b) + ':' + touched",
      "true:0");
  // The names are GL's: binding one makes it a texture, buffer, and so on.
  std::string texture = rt.eval("names[0][0]");
  // A generated name becomes a texture only when it is first bound. This binds the first name from
  // C++ and leaves the second alone, hence "true,false" from the script afterwards.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(number(texture)));
  EXPECT_TRUE(glIsTexture(static_cast<GLuint>(number(texture))));
  EXPECT_JS("_gl.isTexture(names[0][0]) + ',' + _gl.isTexture(names[0][1])", "true,false");
  // The last three answers are for names that can't be objects: 0, a number never generated, and a
  // missing argument.
  EXPECT_JS(
      "_gl.bindBuffer(_gl.ARRAY_BUFFER, names[1][0]); _gl.bindFramebuffer(_gl.FRAMEBUFFER, names[2][0]);"
      "_gl.bindRenderbuffer(_gl.RENDERBUFFER, names[3][0]);"
      "[_gl.isBuffer(names[1][0]), _gl.isFramebuffer(names[2][0]), _gl.isRenderbuffer(names[3][0]),"
      " _gl.isBuffer(0), _gl.isFramebuffer(999999), _gl.isRenderbuffer()].join()",
      "true,true,true,false,false,false");
  // Framebuffer 0 comes back first because the script before left an empty one bound. Programs and
  // shaders, unlike the names above, are objects as soon as they are created.
  EXPECT_JS(
      "_gl.bindFramebuffer(_gl.FRAMEBUFFER, 0); [_gl.createProgram(), _gl.createShader(_gl.VERTEX_SHADER),"
      " _gl.createShader(_gl.FRAGMENT_SHADER)].every(n => n > 0)",
      "true");
  // A shader type GL does not know: no shader, and the error is left for getError.
  EXPECT_JS("[_gl.createShader(1234), _gl.getError(), _gl.createShader(), _gl.getError()].join()", "0,1280,0,1280");
  // GL numbers programs and shaders from one shared set, so a name of one kind is never also valid
  // as the other.
  EXPECT_JS(
      "var pr = _gl.createProgram(), sh = _gl.createShader(_gl.VERTEX_SHADER);"
      "[_gl.isProgram(pr), _gl.isShader(sh), _gl.isProgram(sh), _gl.isShader(pr)].join()",
      "true,true,false,false");
}

TEST_F(VornixTest, ErrorsAndFramebufferStatusAreGlsCodes) {
  rt.boot_for_eval();
  EXPECT_JS("_gl.getError()", "0");
  // Reading an error clears it, so the second getError must answer 0. 1280 is INVALID_ENUM, the
  // answer to an unknown capability.
  EXPECT_JS("_gl.enable(0x1234); [_gl.getError(), _gl.getError()].join()", "1280,0");
  // 1281 is INVALID_VALUE: the argument is of the right kind but a width must be above zero.
  EXPECT_JS("_gl.lineWidth(-1); [_gl.getError(), _gl.getError()].join()", "1281,0");
  EXPECT_JS("_gl.isEnabled(_gl.BLEND)", "false");
  EXPECT_JS("_gl.enable(_gl.BLEND); _gl.isEnabled(_gl.BLEND)", "true");
  EXPECT_JS("_gl.disable(_gl.BLEND); _gl.isEnabled(_gl.BLEND)", "false");
  EXPECT_JS("typeof _gl.isEnabled(_gl.BLEND)", "boolean");
  EXPECT_JS("_gl.checkFramebufferStatus(_gl.FRAMEBUFFER) === _gl.FRAMEBUFFER_COMPLETE", "true");
  // 7 is no framebuffer target. GL answers 0, which is none of the status codes, and records the
  // error.
  EXPECT_JS("[_gl.checkFramebufferStatus(7), _gl.getError()].join()", "0,1280");
  // A framebuffer with nothing attached.
  EXPECT_JS(
      "_gl.bindFramebuffer(_gl.FRAMEBUFFER, _gl.createFramebuffer());"
      "_gl.checkFramebufferStatus(_gl.FRAMEBUFFER) === _gl.FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT",
      "true");
}

TEST_F(VornixTest, ParameterQueriesAnswerNumbers) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // The type is part of the answer because scripts compare the status with 1 by ===, as the game
  // script does; a boolean, which WebGL returns, would fail there.
  EXPECT_JS(
      "var good = shader(_gl.VERTEX_SHADER, 'void main() { gl_Position = vec4(1.0); }');"
      "var status = _gl.getShaderParameter(good, _gl.COMPILE_STATUS); typeof status + ':' + status",
      "number:1");
  EXPECT_JS(
      "var broken = shader(_gl.FRAGMENT_SHADER, 'void main() { nothing(); }');"
      "_gl.getShaderParameter(broken, _gl.COMPILE_STATUS)",
      "0");
  // 35633 and 35632 are VERTEX_SHADER and FRAGMENT_SHADER. The final 0 says that the shader is not
  // marked for deletion.
  EXPECT_JS(
      "[_gl.getShaderParameter(good, _gl.SHADER_TYPE), _gl.getShaderParameter(broken, _gl.SHADER_TYPE),"
      " _gl.getShaderParameter(good, _gl.DELETE_STATUS)].join()",
      "35633,35632,0");
  // All three inputs feed gl_Position. An unused one could be dropped by the linker, and the
  // counts of two attributes and one uniform would no longer hold.
  EXPECT_JS(
      "var p = program('attribute vec4 a; attribute vec4 b; uniform vec4 u;"
      " void main() { gl_Position = a + b + u; }', plainFragment);"
      "[_gl.getProgramParameter(p, _gl.LINK_STATUS), _gl.getProgramParameter(p, _gl.ATTACHED_SHADERS),"
      " _gl.getProgramParameter(p, _gl.ACTIVE_ATTRIBUTES), _gl.getProgramParameter(p, _gl.ACTIVE_UNIFORMS)].join()",
      "1,2,2,1");
  EXPECT_JS("_gl.validateProgram(p); _gl.getProgramParameter(p, _gl.VALIDATE_STATUS)", "1");
  // Names and parameters GL refuses: GL writes nothing and the answer is 0.
  const char* refused[] = {
      "_gl.getShaderParameter(999999, _gl.COMPILE_STATUS)", "_gl.getShaderParameter(good, 0x1234)",
      "_gl.getProgramParameter(999999, _gl.LINK_STATUS)",   "_gl.getProgramParameter(good, _gl.LINK_STATUS)",
      "_gl.getProgramParameter(p, _gl.COMPILE_STATUS)",     "_gl.getShaderParameter()"};
  for (const char* call : refused) {
    EXPECT_JS(call, "0");
    // Exactly one error per call shows that the call reached GL and was refused there. Draining
    // also clears it, so the next call starts clean.
    EXPECT_EQ(drain_errors().size(), 1u) << call;
  }
}

TEST_F(VornixTest, InfoLogsAreCutTo255BytesAndEmptyWhenThereIsNone) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // Mesa names the undeclared identifier in each message: the log grows long.
  GLuint broken = static_cast<GLuint>(
      number(rt.eval("var long = shader(_gl.FRAGMENT_SHADER, 'void main() { ' +"
                     " [1, 2, 3, 4].map(i => 'undeclared_identifier_with_a_long_name_' + i + '();').join(' ') + ' }');"
                     "long")));
  std::string full = shader_log(broken);
  // A log shorter than the limit would prove nothing about the cut, so the test stops here if the
  // driver writes too little.
  ASSERT_GT(full.size(), 300u) << full;
  EXPECT_JS("var cut = _gl.getShaderInfoLog(long); cut.length", "255");
  // The cut keeps the beginning of the log, byte for byte.
  EXPECT_JS("cut", full.substr(0, 255));

  EXPECT_JS(
      "var good = shader(_gl.VERTEX_SHADER, 'void main() { gl_Position = vec4(1.0); }');"
      "JSON.stringify(_gl.getShaderInfoLog(good))",
      "\"\"");
  // GL itself holds no log for this shader, so the empty string above hides nothing.
  EXPECT_EQ(shader_log(static_cast<GLuint>(number(rt.eval("good")))), "");
  // A program that fails to link has a log; one that linked has none.
  EXPECT_JS(
      "var unlinked = _gl.createProgram(); _gl.attachShader(unlinked, good); _gl.linkProgram(unlinked);"
      "_gl.getProgramParameter(unlinked, _gl.LINK_STATUS) + ':' + (_gl.getProgramInfoLog(unlinked).length > 0)",
      "0:true");
  EXPECT_JS(
      "var linked = program('void main() { gl_Position = vec4(1.0); }', plainFragment);"
      "JSON.stringify(_gl.getProgramInfoLog(linked))",
      "\"\"");
  // Objects of the wrong kind or none at all: GL writes no log, the answer is ''.
  for (const char* call : {"_gl.getShaderInfoLog(999999)", "_gl.getShaderInfoLog(linked)",
                           "_gl.getProgramInfoLog(good)", "_gl.getProgramInfoLog()"}) {
    // JSON.stringify turns an empty string into two visible quotes, so it can't be confused with
    // undefined or null.
    EXPECT_JS(std::string("JSON.stringify(") + call + ")", "\"\"");
    EXPECT_EQ(drain_errors().size(), 1u) << call;
  }
}

TEST_F(VornixTest, LocationsAndSourcesStopAtNulAndTakeTheTextUndefined) {
  rt.boot_for_eval(64, 64, kProgramHelpers);
  // Locations are the driver's choice, so the test asks only for 0 or more. The names must all be
  // used in gl_Position, or they might have no location.
  EXPECT_JS(
      "var p = program('attribute vec4 position; uniform vec4 tint; uniform float undefined;"
      " void main() { gl_Position = position * tint * undefined; }', plainFragment);"
      "[_gl.getUniformLocation(p, 'tint') >= 0, _gl.getAttribLocation(p, 'position') >= 0].join()",
      "true,true");
  // Each lookup sees its own kind only: tint is a uniform and position an attribute, so asking the
  // wrong way round gives -1, just as an absent name does.
  EXPECT_JS(
      "[_gl.getUniformLocation(p, 'absent'), _gl.getAttribLocation(p, 'absent'),"
      " _gl.getAttribLocation(p, 'tint'), _gl.getUniformLocation(p, 'position')].join()",
      "-1,-1,-1,-1");
  // The doubled backslash leaves \0 for the script to turn into a NUL. The lookup ends there and
  // finds plain tint.
  EXPECT_JS("_gl.getUniformLocation(p, 'tint\\0junk') === _gl.getUniformLocation(p, 'tint')", "true");
  EXPECT_JS("_gl.getAttribLocation(p, 'position\\0') === _gl.getAttribLocation(p, 'position')", "true");
  // A missing name is the text "undefined", which this program declares.
  EXPECT_JS("_gl.getUniformLocation(p) === _gl.getUniformLocation(p, 'undefined') && _gl.getUniformLocation(p) >= 0",
            "true");
  // A name without a string form is looked up by nobody; the script sees why.
  EXPECT_JS(
      "var badName = { toString() { throw new Error('no name'); } };"
      "var found = 'none'; try { found = _gl.getUniformLocation(p, badName); } catch (e) { found += e.message; }"
      "found",
      "noneno name");
  // The expected text is "none" followed by the message "no name": r still held its first value
  // when the exception arrived, so the call returned nothing.
  EXPECT_JS("var r = 'none'; try { r = _gl.getAttribLocation(p, badName); } catch (e) { r += e.message; } r",
            "noneno name");
  EXPECT_JS("_gl.getUniformLocation(999999, 'tint') + ':' + _gl.getError()", "-1:1281");

  // Sources: up to a NUL; a missing source is the text "undefined".
  std::string shader = rt.eval(
      "var s = _gl.createShader(_gl.VERTEX_SHADER);"
      "_gl.shaderSource(s, 'void main() { gl_Position = vec4(1.0); }\\0 not GLSL at all');"
      "_gl.compileShader(s); s");
  GLuint s = static_cast<GLuint>(number(shader));
  // Had the words after the NUL reached GL, they would show here and the compile below would fail.
  EXPECT_EQ(shader_source(s), "void main() { gl_Position = vec4(1.0); }");
  EXPECT_JS("_gl.getShaderParameter(s, _gl.COMPILE_STATUS)", "1");
  EXPECT_JS("_gl.shaderSource(s, 'void main() { gl_Position = vec4(\\u00e9); }'); 'set'", "set");
  // The character U+00E9 arrives as the two bytes C3 A9, so sources are passed as UTF-8. The text
  // is only stored, never compiled.
  EXPECT_EQ(shader_source(s), "void main() { gl_Position = vec4(\xc3\xa9); }");
  EXPECT_JS("_gl.shaderSource(s)", "undefined");
  EXPECT_EQ(shader_source(s), "undefined");
  // A source without a string form leaves the shader's source as it was.
  EXPECT_JS("try { _gl.shaderSource(s, badName); 'none' } catch (e) { e.message }", "no name");
  // The conversion threw, and the source set by the call before is still in place.
  EXPECT_EQ(shader_source(s), "undefined");
  EXPECT_JS("_gl.getError()", "0");
}
