package net.halvo.vornix.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

import net.halvo.vornix.VornixHost;
import net.halvo.vornix.VornixUtils;

/**
 * The tests' host: records every call with its arguments and answers as the
 * test sets. Driven from the C++ harness through its static methods.
 */
public final class RecordingHost implements VornixHost {
    private static final RecordingHost INSTANCE = new RecordingHost();

    private final List<String[]> calls = new ArrayList<>();
    private final Map<String, byte[]> assets = new HashMap<>();
    private final Map<String, String> store = new HashMap<>();
    private final Map<String, int[]> dimensions = new HashMap<>();
    private final Set<String> throwing = new HashSet<>();
    private int[] texImageAnswer = {0, 0};
    private boolean texImageAnswerNull = false;
    private String paymentType = null;
    private boolean paymentApproves = false;
    private int receiptResult = 0;
    private boolean netOnline = true;
    private boolean netTakes = true;
    private final java.util.ArrayDeque<byte[]> netBatches = new java.util.ArrayDeque<>();

    // ---- control, from the harness ----
    public static void install() { VornixUtils.install(INSTANCE); }
    public static void putAsset(String name, byte[] content) { INSTANCE.assets.put(name, content); }
    public static void removeAsset(String name) { INSTANCE.assets.remove(name); }
    public static void putStored(String key, String value) {
        if (value == null) INSTANCE.store.remove(key); else INSTANCE.store.put(key, value);
    }
    public static String stored(String key) { return INSTANCE.store.get(key); }
    public static void putDimensions(String name, int[] answer) { INSTANCE.dimensions.put(name, answer); }
    public static void setTexImageAnswer(int[] answer) {
        INSTANCE.texImageAnswer = answer;
        INSTANCE.texImageAnswerNull = answer == null;
    }
    public static void setPaymentType(String type) { INSTANCE.paymentType = type; }
    public static void setPaymentApproves(boolean approves) { INSTANCE.paymentApproves = approves; }
    public static void setReceiptResult(int result) { INSTANCE.receiptResult = result; }
    /** Makes the named host method throw (a bug in an app's host class); "*" for all. */
    public static void throwFrom(String method) { INSTANCE.throwing.add(method); }
    public static void setNetOnline(boolean online) { INSTANCE.netOnline = online; }
    /** Whether netRequest, netSocketOpen and netSocketSend take what they are given. */
    public static void setNetTakes(boolean takes) { INSTANCE.netTakes = takes; }
    /** The next answer of netPoll (after those queued before); null answers null. */
    public static void queueNetBatch(byte[] batch) { INSTANCE.netBatches.add(batch == null ? new byte[0] : batch); }
    public static String[][] calls() { return INSTANCE.calls.toArray(new String[0][]); }
    public static void clearCalls() { INSTANCE.calls.clear(); }

    // ---- the host ----
    private void record(String method, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
        if (throwing.contains(method) || throwing.contains("*")) {
            throw new IllegalStateException("host fault in " + method);
        }
    }

    private static String bytes(byte[] b) {
        if (b == null) return "null";
        return "bytes[" + b.length + "]:" + new String(b, StandardCharsets.ISO_8859_1);
    }

    @Override public void error(String exception, String scriptName, int line) {
        record("error", exception, scriptName, Integer.toString(line));
    }
    @Override public byte[] readAsset(String name) {
        record("readAsset", name);
        byte[] content = assets.get(name);
        return content != null ? content : new byte[0];
    }
    @Override public int[] texImage2D(int target, int level, byte[] image, int alwaysZero) {
        record("texImage2D", Integer.toString(target), Integer.toString(level), bytes(image), Integer.toString(alwaysZero));
        return texImageAnswerNull ? null : texImageAnswer;
    }
    @Override public int[] getImageDimensions(String name) {
        record("getImageDimensions", name);
        return dimensions.get(name);
    }
    @Override public void log(String message) { record("log", message); }
    @Override public String storeGetString(String key) {
        record("storeGetString", key);
        return store.get(key);
    }
    @Override public void storeSetString(String key, String value) {
        record("storeSetString", key, value);
        store.put(key, value);
    }
    @Override public void storeRemove(String key) {
        record("storeRemove", key);
        store.remove(key);
    }
    @Override public void vibrate(String text) { record("vibrate", text); }
    @Override public void execute(String text) { record("execute", text); }
    @Override public void handleAudio(int channel, String name, boolean loop, int command) {
        record("handleAudio", Integer.toString(channel), name, Boolean.toString(loop), Integer.toString(command));
    }
    @Override public void paymentInit(String text) { record("paymentInit", text); }
    @Override public String paymentGetType() {
        record("paymentGetType");
        return paymentType;
    }
    @Override public void paymentExit() { record("paymentExit"); }
    @Override public boolean paymentRequestPayment(String text) {
        record("paymentRequestPayment", text);
        return paymentApproves;
    }
    @Override public int paymentCheckReceipt(String text) {
        record("paymentCheckReceipt", text);
        return receiptResult;
    }
    @Override public boolean netOnline() {
        record("netOnline");
        return netOnline;
    }
    @Override public boolean netRequest(int id, String method, String url, String headers, byte[] body,
                                        int timeoutMillis, int mostBodyBytes, boolean followRedirects) {
        record("netRequest", Integer.toString(id), method, url, headers, bytes(body), Integer.toString(timeoutMillis),
               Integer.toString(mostBodyBytes), Boolean.toString(followRedirects));
        return netTakes;
    }
    @Override public boolean netSocketOpen(int id, String url, String protocols) {
        record("netSocketOpen", Integer.toString(id), url, protocols);
        return netTakes;
    }
    @Override public boolean netSocketSend(int id, byte[] data, boolean text) {
        record("netSocketSend", Integer.toString(id), bytes(data), Boolean.toString(text));
        return netTakes;
    }
    @Override public void netSocketClose(int id, int code, String reason) {
        record("netSocketClose", Integer.toString(id), Integer.toString(code), reason);
    }
    @Override public void netCancel(int id) { record("netCancel", Integer.toString(id)); }
    @Override public byte[] netPoll() {
        record("netPoll");
        byte[] batch = netBatches.poll();
        return batch == null || batch.length == 0 ? null : batch;
    }
}
