package net.halvo.vornix.player;

import java.util.Arrays;
import java.util.Objects;

/** The small check library of the player's Java tests: failures are listed, and any fails the run. */
final class Check {
    private static int failures;
    private static String group = "";

    private Check() {}

    static void group(String name) { group = name; }

    static void that(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL [" + group + "] " + what);
        }
    }

    static void equal(Object expected, Object actual, String what) {
        boolean same = expected instanceof int[] && actual instanceof int[]
            ? Arrays.equals((int[]) expected, (int[]) actual)
            : expected instanceof byte[] && actual instanceof byte[]
            ? Arrays.equals((byte[]) expected, (byte[]) actual)
            : Objects.equals(expected, actual);
        if (!same) {
            that(false, what + ": expected " + show(expected) + ", got " + show(actual));
        }
    }

    static void contains(String haystack, String needle, String what) {
        that(haystack.contains(needle), what + ": '" + needle + "' not in:\n" + haystack);
    }

    static void lacks(String haystack, String needle, String what) {
        that(!haystack.contains(needle), what + ": '" + needle + "' unexpectedly in:\n" + haystack);
    }

    private static String show(Object o) {
        if (o instanceof int[]) return Arrays.toString((int[]) o);
        if (o instanceof byte[]) return ((byte[]) o).length + " bytes " + Arrays.toString(Arrays.copyOf((byte[]) o, 16));
        if (o instanceof String) return "'" + o + "'";
        return String.valueOf(o);
    }

    /** Runs one group of checks; an exception counts as a failure of the group. */
    static void run(String name, ThrowingRunnable body) {
        group(name);
        try {
            body.run();
        } catch (Throwable e) {
            failures++;
            System.out.println("FAIL [" + name + "] threw " + e);
            e.printStackTrace(System.out);
        }
    }

    interface ThrowingRunnable {
        void run() throws Exception;
    }

    static int failures() { return failures; }
}
