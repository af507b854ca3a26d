/*
 * Gives the calling thread an OpenGL ES context with no window system, by walking EGL's setup in
 * its required order: display, config, context, pbuffer, make current. Each step uses the handles
 * from the ones before, so the first failure ends the walk with a reason. The requested version
 * steers three places that must agree: Mesa's environment override, the config's renderable type
 * and the context's client version.
 */
#include "support/egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

namespace vxsupport {

bool make_current_pbuffer_context(int width, int height, std::string* why, GlesVersion version) {
  // Writes through why only on failure, so on success the caller's string keeps its old content.
  auto fail = [why](const char* what) {
    *why = what;
    return false;
  };
  // Mesa answers every ES request with its newest version unless told
  // otherwise; it reads the override when the display is first initialised.
  if (version == GlesVersion::es2) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
  } else {
    // Clears a value left by an earlier es2 request or inherited from the environment.
    unsetenv("MESA_GLES_VERSION_OVERRIDE");
  }
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_platform_display == nullptr) return fail("no eglGetPlatformDisplayEXT");
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return fail("no EGL surfaceless display");
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      version == GlesVersion::es2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES3_BIT_KHR,
                                      EGL_RED_SIZE,
                                      8,
                                      EGL_GREEN_SIZE,
                                      8,
                                      EGL_BLUE_SIZE,
                                      8,
                                      EGL_ALPHA_SIZE,
                                      8,
                                      EGL_DEPTH_SIZE,
                                      16,
                                      EGL_STENCIL_SIZE,
                                      8,
                                      EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // eglChooseConfig succeeds even when nothing matches, leaving count at 0, so the count is tested
  // too.
  if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count != 1)
    return fail("no ES pbuffer config");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI(EGL_OPENGL_ES_API) failed");
  // Client version 3 is a minimum: the driver may return a later compatible one, such as 3.2.
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version == GlesVersion::es2 ? 2 : 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) return fail("no ES context");
  const EGLint surface_attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, surface_attributes);
  if (surface == EGL_NO_SURFACE) return fail("no pbuffer surface");
  if (!eglMakeCurrent(display, surface, surface, context)) return fail("eglMakeCurrent failed");
  return true;
}

}  // namespace vxsupport
