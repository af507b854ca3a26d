package net.halvo.vornix;

/**
 * The native entry points of libvornix. Every call must come from the one
 * render thread that holds the current OpenGL ES context.
 *
 * The library is loaded from the path in the system property
 * "vornix.library" when it is set, else by System.loadLibrary("vornix").
 */
public final class VornixLib {
    static {
        String path = System.getProperty("vornix.library");
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("vornix");
        }
    }

    private VornixLib() {}

    /** Replaces the start-up statement (at most 63 bytes of UTF-8). */
    public static native void onSetFile(String statement);

    /** Reports the drawing surface; the first report boots the script world. */
    public static native void onSurfaceChanged(int width, int height);

    /** Announces a frame: calls the script function _GLDrawFrame. */
    public static native void onDrawFrame();

    public static native void onTouchEvent(int pointer, double x, double y, boolean down, boolean up);

    public static native void onMultitouchCoordinates(int pointer, double x, double y);

    public static native void onControllerEvent(int index, boolean connected, boolean[] buttons, float[] axes);
}
