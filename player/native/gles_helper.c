/*
 * The desktop player's GL context: the native half of
 * net.halvo.vornix.player.Gles.
 *
 * It owns one EGL display, context and surface, made current on the thread
 * that opens them (the player's render thread), either headless (Mesa's
 * surfaceless platform with a pbuffer) or on an X11 window. It also swaps,
 * reads the frame back for screenshots, uploads decoded images for the host's
 * texImage2D and turns X11 events into plain integers for the Java side.
 *
 * The GL functions run on the render thread. In a window, pollEvents runs
 * on the player's event thread (Xlib is made thread-safe by XInitThreads), so
 * that Escape and closing the window are seen while a script is busy; the log
 * capture runs on whatever thread logs, and exitNow on any thread.
 */
#include <jni.h>

#include <android/log.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Event kinds handed to Java by pollEvents, four ints per event. */
enum {
    EVENT_BUTTON_DOWN = 1, /* button, x, y */
    EVENT_BUTTON_UP = 2,   /* button, x, y */
    EVENT_MOTION = 3,      /* button mask, x, y */
    EVENT_KEY_DOWN = 4,    /* keysym */
    EVENT_KEY_UP = 5,      /* keysym */
    EVENT_RESIZE = 6,      /* width, height */
    EVENT_CLOSE = 7,
};

static JavaVM *java_vm;
static EGLDisplay egl_display = EGL_NO_DISPLAY;
static EGLContext egl_context = EGL_NO_CONTEXT;
static EGLSurface egl_surface = EGL_NO_SURFACE;
static Display *x_display;
static Window x_window;
static int x_window_gone; /* destroyed by someone else (xdotool windowclose, a window manager) */
static Atom wm_delete_window;
static int window_width, window_height;
static char last_error[512];

static jstring failure(JNIEnv *env, const char *what) {
    snprintf(last_error, sizeof last_error, "%s (EGL error 0x%04x)", what, (unsigned)eglGetError());
    return (*env)->NewStringUTF(env, last_error);
}

JNIEXPORT jint JNI_OnLoad(JavaVM *vm, void *reserved) {
    (void)reserved;
    java_vm = vm;
    return JNI_VERSION_1_6;
}

/* An X error (such as BadWindow for a window someone else destroyed) is
 * noted, not fatal: Xlib's default handler would end the process with
 * status 1, the status of script errors. */
static int note_x_error(Display *display, XErrorEvent *error) {
    char text[128];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "[warning] X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

static EGLDisplay platform_display(EGLenum platform, void *native_display) {
    PFNEGLGETPLATFORMDISPLAYEXTPROC get_platform_display =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!get_platform_display) return EGL_NO_DISPLAY;
    return get_platform_display(platform, native_display, NULL);
}

/* The OpenGL ES version the contexts are made for: 3 (falling back to 2
 * where EGL has no ES 3 config or context), or 2 with --gles2. */
static int wanted_version = 3;

/* Picks an RGBA8888 config of the ES version for the surface type, preferring
 * one with depth and stencil buffers, as a phone's default surface has. */
static int choose_config_for(EGLint surface_type, EGLint renderable, EGLConfig *config) {
    const EGLint with_depth[] = {
        EGL_SURFACE_TYPE, surface_type, EGL_RENDERABLE_TYPE, renderable,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    const EGLint plain[] = {
        EGL_SURFACE_TYPE, surface_type, EGL_RENDERABLE_TYPE, renderable,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    if (eglChooseConfig(egl_display, with_depth, config, 1, &count) && count > 0) return 1;
    return eglChooseConfig(egl_display, plain, config, 1, &count) && count > 0;
}

static int choose_config(EGLint surface_type, EGLConfig *config) {
    if (wanted_version >= 3 && choose_config_for(surface_type, EGL_OPENGL_ES3_BIT_KHR, config)) return 1;
    wanted_version = 2;
    return choose_config_for(surface_type, EGL_OPENGL_ES2_BIT, config);
}

/* An ES 3 context where it can be had, else ES 2. */
static int make_context(EGLConfig config) {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return 0;
    if (wanted_version >= 3) {
        const EGLint es3[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
        egl_context = eglCreateContext(egl_display, config, EGL_NO_CONTEXT, es3);
        if (egl_context != EGL_NO_CONTEXT) return 1;
    }
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl_context = eglCreateContext(egl_display, config, EGL_NO_CONTEXT, es2);
    return egl_context != EGL_NO_CONTEXT;
}

/* Mesa answers a request for 2.0 with its newest ES version; its version
 * override, read when the display is initialised, makes the 2.0 context a
 * real one (GL_VERSION "OpenGL ES 2.0", no ES 3 functions). */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_forceVersion2(JNIEnv *env, jclass cls) {
    (void)env;
    (void)cls;
    wanted_version = 2;
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
}

/* Returns null on success, else a message saying what failed. */
JNIEXPORT jstring JNICALL Java_net_halvo_vornix_player_Gles_openHeadless(JNIEnv *env, jclass cls, jint width,
                                                                        jint height) {
    (void)cls;
    EGLint major, minor;
    EGLConfig config;
    egl_display = platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (egl_display == EGL_NO_DISPLAY) return failure(env, "no surfaceless EGL display");
    if (!eglInitialize(egl_display, &major, &minor)) return failure(env, "eglInitialize failed");
    if (!choose_config(EGL_PBUFFER_BIT, &config)) return failure(env, "no RGBA8888 OpenGL ES pbuffer config");
    if (!make_context(config)) return failure(env, "eglCreateContext failed");
    const EGLint pbuffer[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    egl_surface = eglCreatePbufferSurface(egl_display, config, pbuffer);
    if (egl_surface == EGL_NO_SURFACE) return failure(env, "eglCreatePbufferSurface failed");
    if (!eglMakeCurrent(egl_display, egl_surface, egl_surface, egl_context)) return failure(env, "eglMakeCurrent failed");
    window_width = width;
    window_height = height;
    return NULL;
}

JNIEXPORT jstring JNICALL Java_net_halvo_vornix_player_Gles_openWindow(JNIEnv *env, jclass cls, jint width,
                                                                      jint height, jstring title) {
    (void)cls;
    EGLint major, minor, visual_id = 0, visual_count = 0;
    EGLConfig config;
    XInitThreads();
    XSetErrorHandler(note_x_error);
    x_display = XOpenDisplay(NULL);
    if (!x_display) {
        snprintf(last_error, sizeof last_error, "cannot open the X display '%s'", XDisplayName(NULL));
        return (*env)->NewStringUTF(env, last_error);
    }
    egl_display = platform_display(EGL_PLATFORM_X11_KHR, x_display);
    if (egl_display == EGL_NO_DISPLAY) return failure(env, "no EGL display on X11");
    if (!eglInitialize(egl_display, &major, &minor)) return failure(env, "eglInitialize failed");
    if (!choose_config(EGL_WINDOW_BIT, &config)) return failure(env, "no RGBA8888 OpenGL ES window config");
    eglGetConfigAttrib(egl_display, config, EGL_NATIVE_VISUAL_ID, &visual_id);

    XVisualInfo wanted;
    memset(&wanted, 0, sizeof wanted);
    wanted.visualid = (VisualID)visual_id;
    XVisualInfo *visual = XGetVisualInfo(x_display, VisualIDMask, &wanted, &visual_count);
    if (!visual) return failure(env, "no X visual for the EGL config");

    Window root = RootWindow(x_display, visual->screen);
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.colormap = XCreateColormap(x_display, root, visual->visual, AllocNone);
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask;
    x_window_gone = 0;
    x_window = XCreateWindow(x_display, root, 0, 0, (unsigned)width, (unsigned)height, 0, visual->depth,
                             InputOutput, visual->visual, CWColormap | CWEventMask, &attributes);
    XFree(visual);

    const char *name = (*env)->GetStringUTFChars(env, title, NULL);
    if (name) {
        XStoreName(x_display, x_window, name);
        (*env)->ReleaseStringUTFChars(env, title, name);
    }
    wm_delete_window = XInternAtom(x_display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x_display, x_window, &wm_delete_window, 1);
    /* Held keys then send one press and one release, not a repeating pair. */
    XkbSetDetectableAutoRepeat(x_display, True, NULL);
    XMapWindow(x_display, x_window);
    XFlush(x_display);

    if (!make_context(config)) return failure(env, "eglCreateContext failed");
    egl_surface = eglCreateWindowSurface(egl_display, config, (EGLNativeWindowType)x_window, NULL);
    if (egl_surface == EGL_NO_SURFACE) return failure(env, "eglCreateWindowSurface failed");
    if (!eglMakeCurrent(egl_display, egl_surface, egl_surface, egl_context)) return failure(env, "eglMakeCurrent failed");
    eglSwapInterval(egl_display, 1);
    window_width = width;
    window_height = height;
    return NULL;
}

JNIEXPORT jstring JNICALL Java_net_halvo_vornix_player_Gles_describe(JNIEnv *env, jclass cls) {
    (void)cls;
    char text[512];
    const char *renderer = (const char *)glGetString(GL_RENDERER);
    const char *version = (const char *)glGetString(GL_VERSION);
    snprintf(text, sizeof text, "%s, %s", renderer ? renderer : "?", version ? version : "?");
    return (*env)->NewStringUTF(env, text);
}

JNIEXPORT jboolean JNICALL Java_net_halvo_vornix_player_Gles_swapBuffers(JNIEnv *env, jclass cls) {
    (void)env;
    (void)cls;
    return eglSwapBuffers(egl_display, egl_surface) ? JNI_TRUE : JNI_FALSE;
}

/* The library writes its lines to the Android log, which on the desktop is
 * standard error. The player takes every line: it shows them only when asked
 * (--verbose), and reads the script's stack from the library's error lines,
 * since the host's error method gets the exception text alone. Those lines are
 * handed to Gles.libraryLine as UTF-8 bytes (log texts need not be the
 * modified UTF-8 that NewStringUTF wants). */
static int show_library_log;
static jclass gles_class;
static jmethodID library_line;

/* The lines the player reads: error reports (with the stack), the end of the
 * bootstrap, and the debugger's (where it listens, when it holds the script). */
static int wanted_line(const char *message) {
    static const char *const prefixes[] = {"Error calling: ", "Error compiling/running script: ",
                                           "HTML5 bootloader returned", "Debugger", "JS: paused in the debugger", "JS: serving the debugger",
                                           "JS: running again after the debugger"};
    for (size_t i = 0; i < sizeof prefixes / sizeof prefixes[0]; i++) {
        if (strncmp(message, prefixes[i], strlen(prefixes[i])) == 0) return 1;
    }
    return 0;
}

static void player_logger(const struct __android_logger_data *data, const char *message) {
    if (show_library_log) __android_log_stderr_logger(data, message);
    JNIEnv *env = NULL;
    if (!library_line || !message || !wanted_line(message) || !java_vm ||
        (*java_vm)->GetEnv(java_vm, (void **)&env, JNI_VERSION_1_6) != JNI_OK)
        return;
    /* A Java exception may be pending while the library logs what a host method did. */
    if ((*env)->ExceptionCheck(env)) return;
    jsize length = (jsize)strlen(message);
    jbyteArray bytes = (*env)->NewByteArray(env, length);
    if (!bytes) {
        (*env)->ExceptionClear(env);
        return;
    }
    (*env)->SetByteArrayRegion(env, bytes, 0, length, (const jbyte *)message);
    (*env)->CallStaticVoidMethod(env, gles_class, library_line, bytes);
    if ((*env)->ExceptionCheck(env)) (*env)->ExceptionClear(env);
    (*env)->DeleteLocalRef(env, bytes);
}

JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_captureLibraryLog(JNIEnv *env, jclass cls, jboolean show) {
    show_library_log = show;
    if (!gles_class) {
        gles_class = (jclass)(*env)->NewGlobalRef(env, cls);
        library_line = (*env)->GetStaticMethodID(env, cls, "libraryLine", "([B)V");
    }
    /* The log library is shared by the whole process: every line reaches the logger. */
    __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
    __android_log_set_logger(player_logger);
}

/* Ends the process at once with `status`, from any thread: the render
 * thread may be inside a script that does not return, so nothing may wait
 * for it, and no exit handler may tear the engine down under it. */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_exitNow(JNIEnv *env, jclass cls, jint status) {
    (void)env;
    (void)cls;
    fflush(NULL);
    _exit(status);
}

/* Sets the window's title (frame times); does nothing headless. */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_setTitle(JNIEnv *env, jclass cls, jstring title) {
    (void)cls;
    if (!x_display || x_window_gone) return;
    const char *name = (*env)->GetStringUTFChars(env, title, NULL);
    if (!name) return;
    XStoreName(x_display, x_window, name);
    XFlush(x_display);
    (*env)->ReleaseStringUTFChars(env, title, name);
}

/* Waits until the frame's GL work is done, so that frame times count it. */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_finish(JNIEnv *env, jclass cls) {
    (void)env;
    (void)cls;
    glFinish();
}

static int put_event(jint *out, int capacity, int count, int kind, int a, int b, int c) {
    if (count >= capacity) return count;
    jint *slot = out + 4 * count;
    slot[0] = kind;
    slot[1] = a;
    slot[2] = b;
    slot[3] = c;
    return count + 1;
}

/* Drains the pending X11 events into `events` (four ints each) and returns
 * how many were written; events beyond the array's room wait for the next
 * call. Headless, there are none. */
JNIEXPORT jint JNICALL Java_net_halvo_vornix_player_Gles_pollEvents(JNIEnv *env, jclass cls, jintArray events) {
    (void)cls;
    if (!x_display) return 0;
    int capacity = (*env)->GetArrayLength(env, events) / 4;
    jint *out = (*env)->GetIntArrayElements(env, events, NULL);
    if (!out) return 0;
    int count = 0;
    while (count < capacity && XPending(x_display) > 0) {
        XEvent event;
        XNextEvent(x_display, &event);
        switch (event.type) {
        case ButtonPress:
            count = put_event(out, capacity, count, EVENT_BUTTON_DOWN, (int)event.xbutton.button, event.xbutton.x,
                              event.xbutton.y);
            break;
        case ButtonRelease:
            count = put_event(out, capacity, count, EVENT_BUTTON_UP, (int)event.xbutton.button, event.xbutton.x,
                              event.xbutton.y);
            break;
        case MotionNotify:
            count = put_event(out, capacity, count, EVENT_MOTION, (int)event.xmotion.state, event.xmotion.x,
                              event.xmotion.y);
            break;
        case KeyPress:
        case KeyRelease: {
            KeySym symbol = XLookupKeysym(&event.xkey, 0);
            count = put_event(out, capacity, count, event.type == KeyPress ? EVENT_KEY_DOWN : EVENT_KEY_UP,
                              (int)symbol, 0, 0);
            break;
        }
        case ConfigureNotify:
            if (event.xconfigure.width != window_width || event.xconfigure.height != window_height) {
                window_width = event.xconfigure.width;
                window_height = event.xconfigure.height;
                count = put_event(out, capacity, count, EVENT_RESIZE, window_width, window_height, 0);
            }
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == x_window) {
                x_window_gone = 1;
                count = put_event(out, capacity, count, EVENT_CLOSE, 0, 0, 0);
            }
            break;
        case ClientMessage:
            if ((Atom)event.xclient.data.l[0] == wm_delete_window)
                count = put_event(out, capacity, count, EVENT_CLOSE, 0, 0, 0);
            break;
        default:
            break;
        }
    }
    (*env)->ReleaseIntArrayElements(env, events, out, 0);
    return count;
}

/* Reads the default framebuffer's RGBA pixels, bottom row first as GL gives
 * them, leaving the script's framebuffer binding and pack alignment as they
 * were. */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_readPixels(JNIEnv *env, jclass cls, jint width, jint height,
                                                                   jbyteArray rgba) {
    (void)cls;
    if ((*env)->GetArrayLength(env, rgba) < (jsize)width * height * 4) return;
    GLint framebuffer = 0, alignment = 4;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    void *pixels = (*env)->GetPrimitiveArrayCritical(env, rgba, NULL);
    if (pixels) {
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        (*env)->ReleasePrimitiveArrayCritical(env, rgba, pixels, 0);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
}

/* Uploads width x height RGBA pixels, top row first, to the texture bound to
 * `target` at `level` on the current context. The unpack alignment a script
 * may have changed is set to 1 for the call and restored. */
JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_texImage2D(JNIEnv *env, jclass cls, jint target, jint level,
                                                                   jint width, jint height, jbyteArray rgba) {
    (void)cls;
    if ((*env)->GetArrayLength(env, rgba) < (jsize)width * height * 4) return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    void *pixels = (*env)->GetPrimitiveArrayCritical(env, rgba, NULL);
    if (pixels) {
        glTexImage2D((GLenum)target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        (*env)->ReleasePrimitiveArrayCritical(env, rgba, pixels, JNI_ABORT);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

JNIEXPORT void JNICALL Java_net_halvo_vornix_player_Gles_close(JNIEnv *env, jclass cls) {
    (void)env;
    (void)cls;
    if (egl_display != EGL_NO_DISPLAY) {
        eglMakeCurrent(egl_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (egl_surface != EGL_NO_SURFACE) eglDestroySurface(egl_display, egl_surface);
        if (egl_context != EGL_NO_CONTEXT) eglDestroyContext(egl_display, egl_context);
        eglTerminate(egl_display);
    }
    egl_display = EGL_NO_DISPLAY;
    egl_context = EGL_NO_CONTEXT;
    egl_surface = EGL_NO_SURFACE;
    if (x_display) {
        if (!x_window_gone) XDestroyWindow(x_display, x_window);
        XCloseDisplay(x_display);
        x_display = NULL;
    }
}
