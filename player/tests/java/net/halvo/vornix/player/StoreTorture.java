package net.halvo.vornix.player;

import java.nio.file.Path;

/**
 * Writes to a store in an endless loop, printing "acked N" after each write
 * returns, so that a test can kill it with SIGKILL at any moment and then
 * check with "verify" that no acknowledged write was lost:
 *
 *   StoreTorture write DIR     loop: set k(N % 50) = v<N>, then last = N
 *   StoreTorture verify DIR A  A: the last N acknowledged before the kill
 *
 * Each write run goes on from the last value it finds.
 */
public final class StoreTorture {
    private static final int KEYS = 50;

    private StoreTorture() {}

    public static void main(String[] args) throws Exception {
        Path dir = Path.of(args[1]);
        if (args[0].equals("write")) {
            write(dir);
        } else {
            System.exit(verify(dir, Long.parseLong(args[2])) ? 0 : 1);
        }
    }

    private static void write(Path dir) throws Exception {
        try (Store store = Store.open(dir)) {
            String last = store.get("last");
            long n = last == null ? 0 : Long.parseLong(last) + 1;
            String padding = "p".repeat(300); // a few KB per round, so that rewrites happen too
            while (true) {
                store.set("k" + (n % KEYS), "v" + n + padding);
                store.set("last", Long.toString(n));
                System.out.println("acked " + n);
                n++;
            }
        }
    }

    private static boolean verify(Path dir, long acked) throws Exception {
        try (Store store = Store.open(dir)) {
            String lastText = store.get("last");
            if (acked < 0 && lastText == null) return true;
            if (lastText == null) {
                System.out.println("FAIL: no 'last' value, but " + acked + " was acknowledged");
                return false;
            }
            long last = Long.parseLong(lastText);
            boolean ok = true;
            if (last < acked) {
                System.out.println("FAIL: last is " + last + ", but " + acked + " was acknowledged");
                ok = false;
            }
            for (int k = 0; k < KEYS && k <= last + 1; k++) {
                // k(last + 1) may already hold the write that the kill interrupted before 'last' moved on.
                String value = store.get("k" + k);
                long written = last - ((last - k) % KEYS + KEYS) % KEYS;
                boolean fits = value != null && (value.startsWith("v" + written + "p") || value.startsWith("v" + (last + 1) + "p"));
                if (!fits && written >= 0) {
                    System.out.println("FAIL: k" + k + " is " + (value == null ? "missing" : value.substring(0, Math.min(20, value.length())))
                        + ", expected v" + written);
                    ok = false;
                }
            }
            System.out.println("verified: last " + last + ", acknowledged " + acked + ", torn bytes dropped "
                + store.droppedTail());
            return ok;
        }
    }
}
