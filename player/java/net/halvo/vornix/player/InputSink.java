package net.halvo.vornix.player;

/** Where input reports go: the library's entry points, or a recorder in tests. */
interface InputSink {
    void touch(int pointer, double x, double y, boolean down, boolean up);

    void multitouch(int pointer, double x, double y);

    void controller(int index, boolean connected, boolean[] buttons, float[] axes);
}
