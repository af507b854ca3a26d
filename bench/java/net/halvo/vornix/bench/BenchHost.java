package net.halvo.vornix.bench;

import java.util.HashMap;
import java.util.Map;

import net.halvo.vornix.VornixHost;
import net.halvo.vornix.VornixUtils;

/**
 * The benchmark's host: answers from memory and does as little as a host can,
 * so that a measured round trip is the library's path and the JVM's call cost.
 * Driven from the benchmark's C++ side through its static methods.
 */
public final class BenchHost implements VornixHost {
    private static final BenchHost INSTANCE = new BenchHost();

    private final Map<String, byte[]> assets = new HashMap<>();
    private final Map<String, String> store = new HashMap<>();
    private static volatile String lastLog = "";
    private static volatile String lastError = null;
    private static int audioCalls = 0;
    private static int logCalls = 0;

    // ---- control, from the benchmark ----
    public static void install() { VornixUtils.install(INSTANCE); }
    public static void putAsset(String name, byte[] content) { INSTANCE.assets.put(name, content); }
    public static void putStored(String key, String value) { INSTANCE.store.put(key, value); }
    public static String lastLog() { return lastLog; }
    public static String lastError() { return lastError; }
    public static int logCalls() { return logCalls; }
    public static int audioCalls() { return audioCalls; }

    /** The twin of every host round trip: a static call that does nothing. */
    public static void nothing() {}

    /** The twin of a string round trip: a static call that takes and gives a text. */
    public static String echo(String text) { return text; }

    // ---- the host ----
    @Override public void error(String exception, String scriptName, int line) {
        lastError = exception + " (" + scriptName + ":" + line + ")";
        System.err.println("bench host: script error: " + lastError);
    }
    @Override public byte[] readAsset(String name) {
        byte[] content = assets.get(name);
        return content != null ? content : new byte[0];
    }
    @Override public int[] texImage2D(int target, int level, byte[] image, int alwaysZero) { return new int[] {0, 0}; }
    @Override public int[] getImageDimensions(String name) { return new int[] {0, 0}; }
    @Override public void log(String message) {
        logCalls++;
        lastLog = message;
    }
    @Override public String storeGetString(String key) { return store.get(key); }
    @Override public void storeSetString(String key, String value) { store.put(key, value); }
    @Override public void storeRemove(String key) { store.remove(key); }
    @Override public void vibrate(String text) {}
    @Override public void execute(String text) {}
    @Override public void handleAudio(int channel, String name, boolean loop, int command) { audioCalls++; }
    @Override public void paymentInit(String text) {}
    @Override public String paymentGetType() { return null; }
    @Override public void paymentExit() {}
    @Override public boolean paymentRequestPayment(String text) { return false; }
    @Override public int paymentCheckReceipt(String text) { return 0; }
}
