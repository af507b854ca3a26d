package net.halvo.vornix.player;

import java.util.Arrays;

/**
 * The state of one game controller as the player reports it: the 17 buttons
 * and 6 axes that the library's controller record holds, in the standard
 * gamepad layout (buttons 0-3 A B X Y, 4-5 shoulders, 6-7 triggers, 8 back,
 * 9 start, 10-11 stick presses, 12-15 up down left right, 16 home; axes 0-1
 * left stick x y, 2-3 right stick x y, 4-5 triggers).
 */
final class Pad {
    static final int BUTTONS = 17;
    static final int AXES = 6;

    boolean connected;
    final boolean[] buttons = new boolean[BUTTONS];
    final float[] axes = new float[AXES];

    void report(InputSink sink, int index) {
        if (connected) {
            sink.controller(index, true, Arrays.copyOf(buttons, BUTTONS), Arrays.copyOf(axes, AXES));
        } else {
            sink.controller(index, false, null, null);
        }
    }

    Pad copy() {
        Pad copy = new Pad();
        copy.connected = connected;
        System.arraycopy(buttons, 0, copy.buttons, 0, BUTTONS);
        System.arraycopy(axes, 0, copy.axes, 0, AXES);
        return copy;
    }
}
