package net.halvo.vornix;

/**
 * The platform services behind VornixUtils. An application (or the desktop
 * player, or a test) installs one with VornixUtils.install; every method runs
 * on the render thread, synchronously, inside a native entry call.
 */
public interface VornixHost {
    void error(String exception, String scriptName, int line);
    byte[] readAsset(String name);
    int[] texImage2D(int target, int level, byte[] image, int alwaysZero);
    int[] getImageDimensions(String name);
    void log(String message);
    String storeGetString(String key);
    void storeSetString(String key, String value);
    void storeRemove(String key);
    void vibrate(String text);
    void execute(String text);
    void handleAudio(int channel, String name, boolean loop, int command);
    void paymentInit(String text);
    String paymentGetType();
    void paymentExit();
    boolean paymentRequestPayment(String text);
    int paymentCheckReceipt(String text);

    // The network (docs/network-host.md). A host without one keeps these:
    // offline, every request and socket refused, nothing to tell.
    default boolean netOnline() { return false; }
    default boolean netRequest(int id, String method, String url, String headers, byte[] body,
                               int timeoutMillis, int mostBodyBytes, boolean followRedirects) {
        return false;
    }
    default boolean netSocketOpen(int id, String url, String protocols) { return false; }
    default boolean netSocketSend(int id, byte[] data, boolean text) { return false; }
    default void netSocketClose(int id, int code, String reason) {}
    default void netCancel(int id) {}
    default byte[] netPoll() { return null; }
}
