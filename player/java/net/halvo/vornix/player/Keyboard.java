package net.halvo.vornix.player;

/** X11 keys as controller 0 in the window: which key is which button or axis. */
final class Keyboard {
    private static final int XK_LEFT = 0xff51, XK_UP = 0xff52, XK_RIGHT = 0xff53, XK_DOWN = 0xff54;
    private static final int XK_RETURN = 0xff0d, XK_BACKSPACE = 0xff08, XK_HOME = 0xff50;

    private final boolean[] held = new boolean[4]; // left, up, right, down
    private final boolean[] stick = new boolean[4]; // j, i, l, k

    private Keyboard() {}

    static Keyboard create() { return new Keyboard(); }

    /** Applies a key press or release to pad; answers whether the key belongs to the controller. */
    boolean apply(int keysym, boolean down, Pad pad) {
        int button = button(keysym);
        if (button >= 0) {
            pad.buttons[button] = down;
        }
        switch (keysym) {
            case XK_LEFT: held[0] = down; break;
            case XK_UP: held[1] = down; break;
            case XK_RIGHT: held[2] = down; break;
            case XK_DOWN: held[3] = down; break;
            case 'j': stick[0] = down; break;
            case 'i': stick[1] = down; break;
            case 'l': stick[2] = down; break;
            case 'k': stick[3] = down; break;
            default:
                if (button < 0) return false;
        }
        pad.axes[0] = axis(held[0], held[2]);
        pad.axes[1] = axis(held[1], held[3]);
        pad.axes[2] = axis(stick[0], stick[2]);
        pad.axes[3] = axis(stick[1], stick[3]);
        pad.connected = true;
        return true;
    }

    private static float axis(boolean negative, boolean positive) {
        return (positive ? 1f : 0f) - (negative ? 1f : 0f);
    }

    private static int button(int keysym) {
        switch (keysym) {
            case 'z': case ' ': return 0;
            case 'x': return 1;
            case 'a': return 2;
            case 's': return 3;
            case 'q': return 4;
            case 'w': return 5;
            case '1': return 6;
            case '2': return 7;
            case XK_BACKSPACE: return 8;
            case XK_RETURN: return 9;
            case XK_UP: return 12;
            case XK_DOWN: return 13;
            case XK_LEFT: return 14;
            case XK_RIGHT: return 15;
            case XK_HOME: return 16;
            default: return -1;
        }
    }
}
