package net.halvo.vornix.player;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import net.halvo.vornix.VornixHost;

/**
 * The platform services of the desktop player. The library calls these on
 * the render thread inside its entry calls, and none of them may throw: each
 * catches what goes wrong, says so and answers a harmless value.
 */
final class DesktopHost implements VornixHost {
    /** Puts decoded RGBA pixels into the texture bound to target (the GL context, or a test's recorder). */
    interface Uploader {
        void upload(int target, int level, int width, int height, byte[] rgba);
    }

    private final Console console;
    private final Assets assets;
    private final Path storeDir;
    private final Payments payments;
    private final Audio audio;
    private final Uploader uploader;
    private final Net net;

    private Store store;
    private boolean storeFailed;
    private final Map<String, String> unsavedValues = new HashMap<>();
    private int scriptErrors;
    private int outOfMemoryStops;
    private final List<String> executed = new ArrayList<>();
    // The library's last error line (it holds the stack), for the error report that follows it.
    private String errorLogLine;
    // The last asset read and why it gave nothing: the library reads an image right before texImage2D.
    private String lastAsset;
    private String lastAssetProblem;
    private java.util.function.Consumer<String> scriptRead = name -> {};
    private Runnable engineExit = () -> {};
    private java.util.function.Supplier<String> callInProgress = () -> null;
    private String outOfMemoryWhere;
    private Stacks stacks = new Stacks(null, true, false);

    /** The report the library gives when it stopped a call that ran past the call limit. */
    static final String TIME_STOP = "Error: script terminated (it did not return within the call limit)";
    private String timeStopWhere;
    private long timeStopNanos;
    private java.util.function.LongSupplier callTime = () -> 0;

    /** The report the library gives when the engine stopped a script that ran out of memory. */
    static final String OUT_OF_MEMORY_STOP = "Error: script terminated (out of memory)";

    DesktopHost(Console console, Assets assets, Path storeDir, Payments payments, Audio audio, Uploader uploader) {
        this.console = console;
        this.assets = assets;
        this.storeDir = storeDir;
        this.payments = payments;
        this.audio = audio;
        this.uploader = uploader;
        this.net = new Net(console);
    }

    /** The page's network, for the render loop's pacing. */
    Net net() { return net; }

    /**
     * The folder of one game's store under the storage root: the game folder's
     * name and a digest of its full path, so that two games never share a store.
     */
    static Path storeDirFor(Path storageRoot, Path gameRoot) {
        String name = gameRoot.getFileName() == null ? "game" : gameRoot.getFileName().toString();
        name = name.replaceAll("[^A-Za-z0-9._-]", "_");
        try {
            byte[] digest = MessageDigest.getInstance("SHA-256").digest(gameRoot.toString().getBytes(StandardCharsets.UTF_8));
            StringBuilder hex = new StringBuilder();
            for (int i = 0; i < 4; i++) hex.append(String.format("%02x", digest[i]));
            return storageRoot.resolve(name + "-" + hex);
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
    }

    /** The default storage root of this user. */
    static Path defaultStorageRoot() {
        String data = System.getenv("XDG_DATA_HOME");
        Path base = data != null && !data.isEmpty() ? Path.of(data) : Path.of(System.getProperty("user.home"), ".local", "share");
        return base.resolve("vornix").resolve("storage");
    }

    /** How reports' places and stacks are shown (source maps, the runtime's frames folded). */
    void showStacksWith(Stacks stacks) { this.stacks = stacks; }

    int scriptErrors() { return scriptErrors; }

    /** How often the engine stopped a script that ran out of memory. */
    int outOfMemoryStops() { return outOfMemoryStops; }

    /** Called with the name of every script or page the game reads (.js, .html). */
    void onScriptRead(java.util.function.Consumer<String> listener) { scriptRead = listener; }

    /** Names the call into the game in progress, for saying where the script ran out of memory. */
    void namingCallsWith(java.util.function.Supplier<String> current) { callInProgress = current; }

    /** Tells how long the call in progress has run, for saying how long a stopped call ran. */
    void timingCallsWith(java.util.function.LongSupplier running) { callTime = running; }

    /** The call the library stopped for running past the limit, or null. */
    String timeStopWhere() { return timeStopWhere; }

    long timeStopNanos() { return timeStopNanos; }

    /** The call in which the engine first stopped the script for memory, or null. */
    String outOfMemoryWhere() { return outOfMemoryWhere; }

    /** Called when the library says the engine cannot go on and the process exits. */
    void onEngineExit(Runnable listener) { engineExit = listener; }

    /** A line of the library's log: error lines carry the script's stack. */
    void libraryLine(String line) {
        if (line.startsWith("Error calling: ") || line.startsWith("Error compiling/running script: ")) {
            errorLogLine = line;
        }
    }

    /**
     * The "at" lines of the stack in the library's error line, which reads
     * "Error ...: NAME:LINE:EXCEPTION:\nSTACK", STACK beginning with the
     * exception's own text.
     */
    static List<String> stackOf(String logLine, String exception) {
        if (logLine == null) return List.of();
        int start = exception == null ? -1 : logLine.indexOf(exception + ":\n");
        start = start >= 0 ? start + exception.length() + 2 : logLine.indexOf('\n') + 1;
        if (start <= 0) return List.of();
        List<String> frames = new ArrayList<>();
        for (String line : logLine.substring(start).split("\n")) {
            String trimmed = line.strip();
            if (trimmed.startsWith("at ")) frames.add(trimmed);
        }
        return frames;
    }

    List<String> executed() { return Collections.unmodifiableList(executed); }

    void close() {
        net.close();
        audio.close();
        if (store != null) {
            try {
                store.close();
            } catch (IOException e) {
                console.warning("storage: closing the store failed: " + e.getMessage());
            }
        }
    }

    @Override
    public void error(String exception, String scriptName, int line) {
        scriptErrors++;
        String logLine = errorLogLine;
        errorLogLine = null;
        if (OUT_OF_MEMORY_STOP.equals(exception) && outOfMemoryStops++ == 0) outOfMemoryWhere = callInProgress.get();
        if (TIME_STOP.equals(exception) && timeStopWhere == null) {
            String where = callInProgress.get();
            timeStopWhere = where != null ? where : "a call into the game";
            timeStopNanos = callTime.getAsLong();
        }
        try {
            Stacks.Shown shown = stacks.show(scriptName, line, stackOf(logLine, exception));
            console.scriptError(shown.place + ": " + exception, shown.lines);
        } catch (RuntimeException e) {
            // Counting the error is what matters; the line is best effort.
        }
        if ("(engine)".equals(scriptName)) engineExit.run();
    }

    @Override
    public byte[] readAsset(String name) {
        try {
            if (name != null && (name.endsWith(".js") || name.endsWith(".html"))) scriptRead.accept(name);
            byte[] bytes = assets.read(name);
            lastAsset = name;
            lastAssetProblem = assets.lastProblem();
            return bytes;
        } catch (RuntimeException e) {
            console.warning("asset '" + name + "' cannot be read: " + e);
            return new byte[0];
        }
    }

    @Override
    public int[] texImage2D(int target, int level, byte[] image, int alwaysZero) {
        String name = lastAsset;
        String problem = lastAssetProblem;
        lastAsset = null;
        try {
            Images.Decoded decoded = Images.decode(image == null ? new byte[0] : image);
            uploader.upload(target, level, decoded.width, decoded.height, decoded.rgba);
            return new int[] {decoded.width, decoded.height};
        } catch (IOException | RuntimeException | OutOfMemoryError e) {
            int length = image == null ? 0 : image.length;
            if (name == null) {
                console.warning("texImage2D: image of " + length + " bytes not decoded: " + e.getMessage());
            } else if (length == 0 && problem != null) {
                console.warning("texImage2D: image '" + name + "' not decoded: " + problem);
            } else {
                console.warning("texImage2D: image '" + name + "' (" + length + " bytes) not decoded: " + e.getMessage());
            }
            return new int[] {0, 0};
        }
    }

    @Override
    public int[] getImageDimensions(String name) {
        try {
            Assets.Resolved resolved = assets.resolve(name);
            if (resolved.file == null) {
                assets.report(name, resolved);
                console.warning("getImageDimensions: no image '" + name + "': " + resolved.problem);
                return new int[] {0, 0};
            }
            return Images.dimensions(resolved.file);
        } catch (IOException | RuntimeException e) {
            console.warning("getImageDimensions: '" + name + "' not read: " + e.getMessage());
            return new int[] {0, 0};
        }
    }

    @Override
    public void log(String message) {
        String text = String.valueOf(message);
        // The stock bootstrap's own lines (a page's missing script, what it does not support) are warnings.
        if (text.startsWith(BOOTSTRAP_NOTE_PREFIX)) {
            console.detail(BOOTSTRAP_PREFIX + text.substring(BOOTSTRAP_NOTE_PREFIX.length()));
        } else if (text.startsWith(BOOTSTRAP_PREFIX)) {
            console.warning(text);
        } else {
            console.game(text);
        }
    }

    static final String BOOTSTRAP_PREFIX = "vornix.js: ";
    /** The stock bootstrap's notes, shown only with --verbose. */
    static final String BOOTSTRAP_NOTE_PREFIX = "vornix.js: note: ";

    private Store store() {
        if (store == null && !storeFailed) {
            try {
                store = Store.open(storeDir);
                console.detail("storage: " + storeDir + " (" + store.size() + " values)");
                if (store.droppedTail() > 0) {
                    console.warning("storage: dropped " + store.droppedTail() + " bytes of a write cut short by a crash");
                }
            } catch (IOException | RuntimeException e) {
                storeFailed = true;
                console.warning("storage: cannot open " + storeDir + ": " + e.getMessage()
                    + "; values are kept in memory only for this run");
            }
        }
        return store;
    }

    @Override
    public String storeGetString(String key) {
        try {
            // Reading a store that was never written makes no folder for it.
            if (store == null && !storeFailed && !Files.exists(storeDir.resolve(Store.JOURNAL))) return null;
            Store s = store();
            if (s == null) return unsavedValues.get(key);
            return s.get(key);
        } catch (RuntimeException e) {
            console.warning("storage: reading '" + key + "' failed: " + e);
            return null;
        }
    }

    @Override
    public void storeSetString(String key, String value) {
        try {
            Store s = store();
            if (s == null) {
                unsavedValues.put(key, value);
            } else {
                s.set(key, value);
            }
        } catch (IOException | RuntimeException e) {
            console.warning("storage: writing '" + key + "' failed, the value is not kept: " + e.getMessage());
        }
    }

    @Override
    public void storeRemove(String key) {
        try {
            Store s = store();
            if (s == null) {
                unsavedValues.remove(key);
            } else {
                s.remove(key);
            }
        } catch (IOException | RuntimeException e) {
            console.warning("storage: removing '" + key + "' failed: " + e.getMessage());
        }
    }

    @Override
    public void vibrate(String text) {
        console.note("vibrate: " + text);
    }

    @Override
    public void execute(String text) {
        executed.add(text);
        console.note("execute (recorded, not run): " + text);
    }

    @Override
    public void handleAudio(int channel, String name, boolean loop, int command) {
        try {
            audio.handle(channel, name, loop, command);
        } catch (RuntimeException | LinkageError e) {
            console.warning("audio: command " + command + " on channel " + channel + " failed: " + e);
        }
    }

    @Override
    public void paymentInit(String text) {
        payments.init(text);
        console.note("payment: init '" + text + "'");
    }

    @Override
    public String paymentGetType() {
        String type = payments.type();
        console.note("payment: type is '" + type + "'");
        return type;
    }

    @Override
    public void paymentExit() {
        payments.exit();
        console.note("payment: exit");
    }

    @Override
    public boolean paymentRequestPayment(String text) {
        try {
            boolean approved = payments.request(text);
            console.note("payment: request '" + text + "' " + (approved ? "approved" : "denied"));
            return approved;
        } catch (RuntimeException e) {
            console.warning("payment: request '" + text + "' failed: " + e);
            return false;
        }
    }

    @Override
    public int paymentCheckReceipt(String text) {
        try {
            int answer = payments.checkReceipt(text);
            console.note("payment: receipt '" + text + "' checked: " + answer);
            return answer;
        } catch (RuntimeException e) {
            console.warning("payment: receipt '" + text + "' check failed: " + e);
            return 0;
        }
    }

    // The network: none of these may throw into the library either.

    @Override
    public boolean netOnline() {
        try {
            return net.online();
        } catch (RuntimeException e) {
            console.warning("network: the online state cannot be read: " + e);
            return false;
        }
    }

    @Override
    public boolean netRequest(int id, String method, String url, String headers, byte[] body, int timeoutMillis,
                              int mostBodyBytes, boolean followRedirects) {
        try {
            return net.request(id, method, url, headers, body, timeoutMillis, mostBodyBytes, followRedirects);
        } catch (RuntimeException | LinkageError e) {
            console.warning("network: " + method + " " + url + " cannot be made: " + e);
            return false;
        }
    }

    @Override
    public boolean netSocketOpen(int id, String url, String protocols) {
        try {
            return net.socketOpen(id, url, protocols);
        } catch (RuntimeException | LinkageError e) {
            console.warning("network: WebSocket " + url + " cannot be opened: " + e);
            return false;
        }
    }

    @Override
    public boolean netSocketSend(int id, byte[] data, boolean text) {
        try {
            return net.socketSend(id, data, text);
        } catch (RuntimeException e) {
            console.warning("network: sending on WebSocket " + id + " failed: " + e);
            return false;
        }
    }

    @Override
    public void netSocketClose(int id, int code, String reason) {
        try {
            net.socketClose(id, code, reason);
        } catch (RuntimeException e) {
            console.warning("network: closing WebSocket " + id + " failed: " + e);
        }
    }

    @Override
    public void netCancel(int id) {
        try {
            net.cancel(id);
        } catch (RuntimeException e) {
            console.warning("network: cancelling " + id + " failed: " + e);
        }
    }

    @Override
    public byte[] netPoll() {
        try {
            return net.poll();
        } catch (RuntimeException | OutOfMemoryError e) {
            console.warning("network: events lost: " + e);
            return null;
        }
    }
}
