package net.halvo.vornix.player;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * A Linux joystick device (/dev/input/js0), read by a daemon thread of its own;
 * the render thread applies what it read to a Pad between frames. Buttons and
 * axes keep the device's numbering; axes are scaled to -1 to 1.
 */
final class Joystick {
    private static final int BUTTON = 0x01;
    private static final int AXIS = 0x02;
    private static final int INITIAL = 0x80;

    private final ConcurrentLinkedQueue<int[]> events = new ConcurrentLinkedQueue<>();
    private volatile boolean lost;

    /** Starts reading the device, or answers null when there is none. */
    static Joystick open(Path device, Console console) {
        if (!Files.isReadable(device)) return null;
        InputStream in;
        try {
            in = Files.newInputStream(device);
        } catch (IOException e) {
            return null;
        }
        Joystick joystick = new Joystick();
        Thread reader = new Thread(() -> joystick.read(in), "vornix-joystick");
        reader.setDaemon(true);
        reader.start();
        console.note("joystick: " + device + " drives controller 0");
        return joystick;
    }

    private void read(InputStream in) {
        byte[] event = new byte[8]; // u32 time, s16 value, u8 type, u8 number
        try (in) {
            while (in.readNBytes(event, 0, 8) == 8) {
                int value = (short) ((event[4] & 0xff) | (event[5] << 8));
                int type = event[6] & 0xff & ~INITIAL;
                int number = event[7] & 0xff;
                events.add(new int[] {type, number, value});
            }
        } catch (IOException e) {
            // The device went away.
        }
        lost = true;
    }

    /** Applies the events read so far to pad; answers whether anything changed. */
    boolean drainInto(Pad pad) {
        boolean changed = false;
        int[] e;
        while ((e = events.poll()) != null) {
            if (e[0] == BUTTON && e[1] < Pad.BUTTONS) {
                pad.buttons[e[1]] = e[2] != 0;
            } else if (e[0] == AXIS && e[1] < Pad.AXES) {
                pad.axes[e[1]] = Math.max(-1f, e[2] / 32767f);
            } else {
                continue;
            }
            pad.connected = true;
            changed = true;
        }
        if (lost && pad.connected) {
            pad.connected = false;
            changed = true;
        }
        return changed;
    }
}
