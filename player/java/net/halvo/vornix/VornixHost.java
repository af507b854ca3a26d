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
}
