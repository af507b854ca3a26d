package net.halvo.vornix.player;

/**
 * The player's GL context, made by its native helper (libvornixplayer). The
 * context is current on the thread that opened it, which must then make every
 * GL call here and every entry call of the library; pollEvents, setTitle,
 * exitNow and the log capture may run on other threads.
 *
 * The helper is loaded from the path in the system property
 * "vornix.player.library" when it is set, else by
 * System.loadLibrary("vornixplayer").
 */
final class Gles {
    static {
        String path = System.getProperty("vornix.player.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("vornixplayer");
        }
    }

    /** Kinds of the events that pollEvents writes, four ints per event. */
    static final int EVENT_BUTTON_DOWN = 1; // button, x, y
    static final int EVENT_BUTTON_UP = 2; // button, x, y
    static final int EVENT_MOTION = 3; // button mask, x, y
    static final int EVENT_KEY_DOWN = 4; // keysym
    static final int EVENT_KEY_UP = 5; // keysym
    static final int EVENT_RESIZE = 6; // width, height
    static final int EVENT_CLOSE = 7;

    private Gles() {}

    /** Makes the next context an OpenGL ES 2.0 one; by default it is 3.0 or later where EGL has one. */
    static native void forceVersion2();

    /** Opens a surfaceless display with a width x height pbuffer; null on success, else why not. */
    static native String openHeadless(int width, int height);

    /** Opens an X11 window of width x height on $DISPLAY; null on success, else why not. */
    static native String openWindow(int width, int height, String title);

    /** GL_RENDERER and GL_VERSION of the current context. */
    static native String describe();

    static native boolean swapBuffers();

    /** Waits until the GL work issued so far is done. */
    static native void finish();

    /** Writes pending window events into events (4 ints each); answers how many. */
    static native int pollEvents(int[] events);

    /** Reads the default framebuffer as RGBA, bottom row first. */
    static native void readPixels(int width, int height, byte[] rgba);

    /** Uploads RGBA pixels, top row first, to the texture bound to target. */
    static native void texImage2D(int target, int level, int width, int height, byte[] rgba);

    static native void close();

    /**
     * Takes every line of the Android log (the library's lines, tag "Quillet")
     * and hands its error reports and the end of the bootstrap to the listener
     * set with onLibraryLine; `show` also writes every line to standard error
     * as the log library does by default.
     */
    static native void captureLibraryLog(boolean show);

    /** Ends the process at once with `status`, whatever any thread is doing. */
    static native void exitNow(int status);

    /** Sets the window's title (nothing headless). */
    static native void setTitle(String title);

    private static volatile java.util.function.Consumer<String> libraryLines = line -> {};

    static void onLibraryLine(java.util.function.Consumer<String> listener) { libraryLines = listener; }

    /** Called by the native log capture with one line's UTF-8 bytes. */
    @SuppressWarnings("unused")
    private static void libraryLine(byte[] utf8) {
        try {
            libraryLines.accept(new String(utf8, java.nio.charset.StandardCharsets.UTF_8));
        } catch (RuntimeException e) {
            // A log line must never fail the library's call that wrote it.
        }
    }
}
