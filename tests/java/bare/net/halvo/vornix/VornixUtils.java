package net.halvo.vornix;

/**
 * The host utility class of an app whose host has no network: the fixed
 * methods only, none of the optional net* ones. Put before the application's
 * classes on a test's class path, it stands in for the full one.
 */
public final class VornixUtils {
    private static volatile VornixHost host;

    private VornixUtils() {}

    public static void install(VornixHost h) { host = h; }

    public static VornixHost host() { return host; }

    public static void error(String exception, String scriptName, int line) { host.error(exception, scriptName, line); }
    public static byte[] readAsset(String name) { return host.readAsset(name); }
    public static int[] texImage2D(int target, int level, byte[] image, int alwaysZero) { return host.texImage2D(target, level, image, alwaysZero); }
    public static int[] getImageDimensions(String name) { return host.getImageDimensions(name); }
    public static void log(String message) { host.log(message); }
    public static String storeGetString(String key) { return host.storeGetString(key); }
    public static void storeSetString(String key, String value) { host.storeSetString(key, value); }
    public static void storeRemove(String key) { host.storeRemove(key); }
    public static void vibrate(String text) { host.vibrate(text); }
    public static void execute(String text) { host.execute(text); }
    public static void handleAudio(int channel, String name, boolean loop, int command) { host.handleAudio(channel, name, loop, command); }
    public static void paymentInit(String text) { host.paymentInit(text); }
    public static String paymentGetType() { return host.paymentGetType(); }
    public static void paymentExit() { host.paymentExit(); }
    public static boolean paymentRequestPayment(String text) { return host.paymentRequestPayment(text); }
    public static int paymentCheckReceipt(String text) { return host.paymentCheckReceipt(text); }
}
