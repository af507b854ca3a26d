package net.halvo.vornix.player;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Locale;
import java.util.concurrent.ConcurrentLinkedQueue;
import javax.imageio.ImageIO;
import net.halvo.vornix.VornixLib;
import net.halvo.vornix.VornixUtils;

/**
 * The desktop player: runs a game folder on libvornix as the Android app does,
 * with one render thread that owns the GL context and makes every entry call.
 */
public final class Main {
    static final int EXIT_OK = 0;
    static final int EXIT_SCRIPT_ERRORS = 1;
    static final int EXIT_USAGE = 2;
    static final int EXIT_CANNOT_START = 3;
    static final int EXIT_SCRIPT_STUCK = 4;
    static final int EXIT_OUT_OF_MEMORY = 5;

    /** A problem that ends the run before or while starting, with its exit status. */
    static final class Stop extends Exception {
        private static final long serialVersionUID = 1L;
        final int status;

        Stop(int status, String message) {
            super(message);
            this.status = status;
        }
    }

    private static final int XK_ESCAPE = 0xff1b;

    private final Options options;
    private Path screenshot; // null: none wanted
    private String screenshotFormat; // "png" or "jpg"
    private boolean screenshotFailed;
    private final Console console;
    private Path gameDir;
    private InputTimeline timeline = InputTimeline.empty();
    private Payments payments;
    private DesktopHost host;

    // Owned by the render thread.
    private int width;
    private int height;
    private byte[] lastFrame;
    private int framesDrawn;
    private int frame; // the frame in progress
    private long[] frameNanos = new long[1024];
    private boolean closed;
    private volatile boolean stopRequested; // Ctrl+C or SIGTERM: end after the frame in progress
    private volatile int signalled; // the number of that signal
    private boolean outOfMemoryStop;
    private final Watchdog watchdog;
    private boolean ended; // the run's end is said once, by whichever thread comes first (guarded by this)
    // In a window, the event thread reads X events and hands them to the render thread here.
    private final ConcurrentLinkedQueue<int[]> windowEvents = new ConcurrentLinkedQueue<>();
    private volatile boolean eventsEnd;
    private Thread eventThread;
    private final Pad keyboardPad = new Pad();
    private final Pad joystickPad = new Pad();
    private final Keyboard keyboard = Keyboard.create();
    private Joystick joystick;
    private final boolean[] pointerDown = new boolean[2];

    private Main(Options options, Console console) {
        this.options = options;
        this.console = console;
        this.watchdog = new Watchdog(options.frameLimit);
    }

    public static void main(String[] args) {
        System.exit(run(args));
    }

    static int run(String[] args) {
        Options options;
        try {
            options = Options.parse(args);
        } catch (Options.UsageException e) {
            System.err.println("vornix-player: " + e.getMessage());
            System.err.println(tryHelp());
            return EXIT_USAGE;
        }
        if (options.help) {
            System.out.println(Options.HELP);
            return EXIT_OK;
        }
        Console console = new Console(System.out, System.err, options.verbose);
        Main player = new Main(options, console);
        try {
            player.prepare();
            if (options.watch) return Watch.run(args, player.gameDir, options, player.screenshot, console);
            return player.play();
        } catch (Stop e) {
            console.fatal(e.getMessage());
            if (e.status == EXIT_USAGE) System.err.println(tryHelp());
            return e.status;
        }
    }

    /** Where a usage error points: the command the player was started with ("./vornix run"). */
    static String tryHelp() {
        String command = System.getenv("VORNIX_COMMAND");
        return "Try '" + (command != null && !command.isBlank() ? command : "vornix-player") + " --help'.";
    }

    /** Checks everything that the command line names before any GL or library work starts. */
    private void prepare() throws Stop {
        Path dir = options.gameDir;
        if (dir == null) {
            String fallback = System.getProperty("vornix.defaultGame");
            if (fallback == null || fallback.isEmpty()) throw new Stop(EXIT_USAGE, "no GAME_DIR given and no default game");
            dir = Path.of(fallback);
        }
        if (!Files.exists(dir)) throw new Stop(EXIT_USAGE, "cannot read the game folder '" + dir + "': it does not exist");
        if (!Files.isDirectory(dir)) throw new Stop(EXIT_USAGE, "cannot read the game folder '" + dir + "': not a folder");
        try (var listing = Files.list(dir)) {
            listing.findFirst();
        } catch (IOException | SecurityException e) {
            throw new Stop(EXIT_USAGE, "cannot read the game folder '" + dir + "': " + e.getMessage());
        }
        if (!Files.isRegularFile(dir.resolve("index.js")) && !Files.isRegularFile(dir.resolve("vornix.js"))
                && !Files.isRegularFile(dir.resolve("index.html")) && options.main == null) {
            throw new Stop(EXIT_USAGE,
                    "'" + dir + "' is not a game folder: it has neither index.js, index.html nor vornix.js");
        }
        gameDir = dir;
        if (options.main != null && !options.main.startsWith("/Sys/")) {
            Path main = dir.resolve(options.main).normalize();
            if (!main.startsWith(dir.normalize()) || !Files.isRegularFile(main)) {
                throw new Stop(EXIT_USAGE, "--main names '" + options.main + "', which is not a file of the game folder '"
                    + dir + "'");
            }
        }
        if (options.input != null) {
            try {
                timeline = InputTimeline.read(options.input);
            } catch (IOException e) {
                throw new Stop(EXIT_USAGE, "cannot read the input file '" + options.input + "': " + e.getMessage());
            } catch (InputTimeline.FormatException e) {
                throw new Stop(EXIT_USAGE, "input file " + e.getMessage());
            }
        }
        payments = new Payments();
        if (options.payments != null) {
            try {
                payments = Payments.fromFile(options.payments);
            } catch (IOException | IllegalArgumentException e) {
                throw new Stop(EXIT_USAGE, "cannot read the payments file '" + options.payments + "': " + e.getMessage());
            }
        }
        screenshot = options.screenshot;
        String defaultScreenshot = System.getProperty("vornix.defaultScreenshot");
        if (screenshot == null && (!options.window || !options.screenshotAt.isEmpty()) && !options.noScreenshot) {
            screenshot = Path.of(defaultScreenshot != null && !defaultScreenshot.isEmpty() ? defaultScreenshot
                : System.getProperty("java.io.tmpdir") + "/vornix-last-frame.png");
        }
        if (screenshot != null) {
            Path parent = screenshot.toAbsolutePath().getParent();
            if (parent == null || !Files.isDirectory(parent)) {
                throw new Stop(EXIT_USAGE, "the screenshot's folder '" + parent + "' does not exist");
            }
            screenshotFormat = imageFormat(screenshot);
            if (screenshotFormat == null) {
                throw new Stop(EXIT_USAGE, "--screenshot writes PNG (.png) or JPEG (.jpg, .jpeg), not '" + screenshot + "'");
            }
            checkWritable(screenshot);
            for (int at : options.screenshotAt) checkWritable(numbered(screenshot, at));
        }
        if (options.window) {
            String display = System.getenv("DISPLAY");
            if (display == null || display.isEmpty()) {
                throw new Stop(EXIT_USAGE, "--window needs an X display, and DISPLAY is not set (try xvfb-run)");
            }
        }
    }

    /** The image format a screenshot's name asks for: "png" (also without an extension), "jpg", or null. */
    static String imageFormat(Path file) {
        String name = file.getFileName() == null ? "" : file.getFileName().toString().toLowerCase(Locale.ROOT);
        int dot = name.lastIndexOf('.');
        String extension = dot > 0 ? name.substring(dot + 1) : "";
        switch (extension) {
            case "":
            case "png":
                return "png";
            case "jpg":
            case "jpeg":
                return "jpg";
            default:
                return null;
        }
    }

    /** The screenshot of frame N beside the last one: shot.png gives shot-N.png. */
    static Path numbered(Path file, int frame) {
        String name = file.getFileName().toString();
        int dot = name.lastIndexOf('.');
        String numberedName = dot > 0 ? name.substring(0, dot) + "-" + frame + name.substring(dot) : name + "-" + frame;
        return file.resolveSibling(numberedName);
    }

    /** Makes sure the screenshot can be written before the game runs (a folder, /proc/x.png cannot). */
    private static void checkWritable(Path file) throws Stop {
        if (Files.isDirectory(file)) throw new Stop(EXIT_USAGE, "cannot write the screenshot '" + file + "': it is a folder");
        boolean existed = Files.exists(file);
        try {
            java.nio.channels.FileChannel.open(file, java.nio.file.StandardOpenOption.WRITE,
                java.nio.file.StandardOpenOption.CREATE).close();
            if (!existed) Files.deleteIfExists(file);
        } catch (IOException e) {
            throw new Stop(EXIT_USAGE, "cannot write the screenshot '" + file + "': "
                + (existed ? Console.why(e) : "no file can be made there (" + Console.why(e) + ")"));
        }
    }

    private int play() throws Stop {
        Assets assets;
        try {
            String sys = System.getProperty("vornix.sysDir");
            assets = new Assets(gameDir, sys == null || sys.isEmpty() ? null : Path.of(sys), console);
        } catch (IOException e) {
            throw new Stop(EXIT_USAGE, "cannot read the game folder '" + gameDir + "': " + e.getMessage());
        }
        Path storageRoot = options.storage != null ? options.storage : DesktopHost.defaultStorageRoot();
        Path storeDir = DesktopHost.storeDirFor(storageRoot.toAbsolutePath(), assets.gameRoot());
        Audio audio = new Audio(assets, console, options.audio);
        // The library's sound reads these when the page first makes sound.
        if (options.audioOut != null) System.setProperty("vornix.audioOut", options.audioOut.toAbsolutePath().toString());
        if (!options.audio) System.setProperty("vornix.audio", "off");
        host = new DesktopHost(console, assets, storeDir, payments, audio, Gles::texImage2D);
        VornixUtils.install(host);
        host.showStacksWith(new Stacks(new SourceMaps(assets, console), options.verbose,
            Files.isRegularFile(gameDir.resolve("vornix.js"))));

        host.onScriptRead(this::scriptRead);
        host.onEngineExit(this::engineExits);
        host.namingCallsWith(watchdog::current);
        host.timingCallsWith(watchdog::runningNanos);
        Gles.onLibraryLine(line -> {
            host.libraryLine(line);
            if (line.startsWith("HTML5 bootloader returned")) watchdog.phase("_documentLoaded");
            // The library's debugger: paused time is no part of a call's time.
            if (line.equals("JS: paused in the debugger") || line.equals("JS: serving the debugger")) {
                watchdog.debuggerPause(true);
            }
            if (line.equals("JS: running again after the debugger")) watchdog.debuggerPause(false);
            if (line.startsWith("Debugger listening on ") || line.startsWith("Debugger: ")) console.note(line);
        });

        Stop[] failure = new Stop[1];
        Throwable[] crash = new Throwable[1];
        Thread render = new Thread(null, () -> {
            try {
                renderThread();
            } catch (Stop e) {
                failure[0] = e;
            } catch (Throwable e) {
                crash[0] = e;
            }
        }, "vornix-render", 16L << 20);
        watchdog.start(new Watchdog.Handler() {
            @Override
            public void overLimit(String callback, long nanos) {
                endWhileStuck(callback + " has not returned after " + Watchdog.seconds(nanos) + ", the frame limit"
                    + " (--frame-limit); the run is stopped", EXIT_SCRIPT_STUCK);
            }

            @Override
            public void stuckAtStop(String callback, long nanos, String cause) {
                endWhileStuck("stopped by " + cause + " while " + callback + " was running (for "
                    + Watchdog.seconds(nanos) + ")", signalled != 0 ? 128 + signalled : normalStatus());
            }
        });
        // Ctrl+C and SIGTERM end the run after the frame in progress, with its
        // screenshot and summary; the watchdog ends it if the frame does not end.
        Signals.handle(number -> {
            signalled = number;
            stopRequested = true;
            watchdog.stopAsked(Signals.name(number));
        }, "INT", "TERM");
        render.start();
        while (true) {
            try {
                render.join();
                break;
            } catch (InterruptedException e) {
                // keep waiting: the render thread decides when the run ends
            }
        }
        if (!claimEnd()) waitForTheEnd();
        host.close();
        if (failure[0] != null) throw failure[0];
        if (crash[0] != null) {
            crash[0].printStackTrace();
            throw new Stop(EXIT_CANNOT_START, "the player failed: " + crash[0]);
        }
        console.endRepeats();
        if (outOfMemoryStop) {
            String where = host.outOfMemoryWhere();
            console.fatal("the script ran out of memory" + (where != null ? " in " + where : "") + " and the engine stopped it;"
                + " the run ends here (--continue-after-oom goes on)");
        }
        if (host.timeStopWhere() != null) {
            console.fatal(host.timeStopWhere() + " has not returned after " + Watchdog.seconds(host.timeStopNanos())
                + ", the frame limit (--frame-limit); the run is stopped");
            summary();
            return EXIT_SCRIPT_STUCK;
        }
        summary();
        if (signalled != 0) return 128 + signalled;
        if (screenshotFailed) return EXIT_CANNOT_START;
        return outOfMemoryStop ? EXIT_OUT_OF_MEMORY : normalStatus();
    }

    private int normalStatus() {
        return host.scriptErrors() > 0 ? EXIT_SCRIPT_ERRORS : EXIT_OK;
    }

    /** Whether this thread is the one that says how the run ended. */
    private synchronized boolean claimEnd() {
        if (ended) return false;
        ended = true;
        return true;
    }

    /** Another thread is ending the process; this one has nothing left to say. */
    private static void waitForTheEnd() {
        while (true) {
            try {
                Thread.sleep(Long.MAX_VALUE);
            } catch (InterruptedException e) {
                // go on waiting
            }
        }
    }

    /**
     * Ends the run from outside the render thread, which is inside a script
     * that does not return: the library can only be left by ending the
     * process. There is no screenshot, since only the render thread may read
     * the frame.
     */
    private void endWhileStuck(String message, int status) {
        if (!claimEnd()) return;
        console.endRepeats();
        console.fatal(message);
        if (screenshot != null) console.warning("no screenshot written: the script still holds the render thread");
        summary();
        Gles.exitNow(status);
    }

    /** The library is about to end the process (the engine has no memory left): sum up first. */
    private void engineExits() {
        if (!claimEnd()) return;
        console.endRepeats();
        console.fatal("the engine ran out of memory and the library ends the process (status 70)");
        summary();
    }

    /** The game reads a script or page: the watchdog can then say which one does not return. */
    private void scriptRead(String name) {
        boolean bootstrap = name.equals("vornix.js") || name.equals(Assets.SYSTEM_PREFIX + "vornix.js");
        watchdog.phase((bootstrap ? "the bootstrap " : "the script ") + name);
    }

    private String gameName() {
        Path name = gameDir.toAbsolutePath().normalize().getFileName();
        return name == null ? "game" : name.toString();
    }

    private void renderThread() throws Stop, IOException {
        width = options.width;
        height = options.height;
        String problem;
        try {
            if (options.gles2) Gles.forceVersion2();
            problem = options.window ? Gles.openWindow(width, height, windowTitle())
                : Gles.openHeadless(width, height);
        } catch (UnsatisfiedLinkError e) {
            throw new Stop(EXIT_CANNOT_START, "cannot load the player's GL helper: " + e.getMessage());
        }
        if (problem != null) {
            throw new Stop(EXIT_CANNOT_START, "no OpenGL ES context (" + (options.window ? "window" : "headless")
                + "): " + problem);
        }
        try {
            runGame();
        } finally {
            stopEventThread();
            Gles.close();
        }
    }

    private void runGame() throws Stop, IOException {
        console.detail("GL: " + Gles.describe());
        Gles.captureLibraryLog(options.verbose);
        options.applyEngineSettings();
        try {
            Class.forName(VornixLib.class.getName(), true, Main.class.getClassLoader());
        } catch (ClassNotFoundException | UnsatisfiedLinkError | ExceptionInInitializerError e) {
            Throwable cause = e instanceof ExceptionInInitializerError ? e.getCause() : e;
            throw new Stop(EXIT_CANNOT_START, "cannot load libvornix: " + cause.getMessage());
        }
        console.player("running " + gameDir + " (" + width + "x" + height + (options.window ? ", window" : ", headless") + ")");
        if (options.window && Files.exists(Path.of("/dev/input/js0"))) {
            joystick = Joystick.open(Path.of("/dev/input/js0"), console);
        }
        // A browser-style game folder with a page and no index.js: the page is
        // the main script (the stock bootstrap reads .html files as pages).
        if (options.main == null && !Files.exists(gameDir.resolve("index.js"))
                && Files.isRegularFile(gameDir.resolve("index.html"))) {
            options.main = "index.html";
        }
        // The library's own statement names index.js; the player's says the same
        // when it only adds the fixed clock.
        if (options.main != null || options.fixedClock()) {
            VornixLib.onSetFile(options.startStatement(options.main != null ? options.main : "index.js"));
        }
        if (options.window) startEventThread();
        watchdog.enter("the boot");
        VornixLib.onSurfaceChanged(width, height);
        watchdog.leave();
        outOfMemoryStop = stopsForMemory();

        // With a debugger the game runs until it is stopped, at the display's pace.
        boolean endless = options.window || options.inspectPort > 0;
        int limit = options.frames > 0 ? options.frames : endless ? Integer.MAX_VALUE : Options.DEFAULT_FRAMES;
        long frameBudget = endless ? 1_000_000_000L / 60 : 0;
        // Closing the window ends the run after the frame in progress, which
        // still sees every input that came before the close.
        secondStarted = System.nanoTime();
        for (int frame = 1; frame <= limit && !closed && !outOfMemoryStop && host.timeStopWhere() == null; frame++) {
            long start = System.nanoTime();
            this.frame = frame;
            console.frame(frame);
            if (options.window) pumpWindowEvents();
            timeline.deliverUpTo(frame, libraryInput);
            watchdog.enter("_GLDrawFrame (frame " + frame + ")");
            VornixLib.onDrawFrame();
            watchdog.leave();
            outOfMemoryStop = stopsForMemory();
            boolean stoppedForTime = host.timeStopWhere() != null;
            // The frame time counts the GL work of the frame but not the wait for the display.
            Gles.finish();
            record(System.nanoTime() - start);
            if (System.nanoTime() - secondStarted >= 1_000_000_000L) everySecond();
            // Read once: a stop that arrives later ends the run after the next frame.
            boolean stopping = stopRequested;
            if (screenshot != null && (frame == limit || closed || stopping || outOfMemoryStop || stoppedForTime)) {
                if (lastFrame == null || lastFrame.length != width * height * 4) lastFrame = new byte[width * height * 4];
                Gles.readPixels(width, height, lastFrame);
            } else if (screenshot != null && options.screenshotAt.contains(frame)) {
                byte[] pixels = new byte[width * height * 4];
                Gles.readPixels(width, height, pixels);
                writeScreenshot(numbered(screenshot, frame), pixels);
            }
            if (!Gles.swapBuffers()) console.warning("eglSwapBuffers failed");
            long elapsed = System.nanoTime() - start;
            if (frameBudget > elapsed) {
                sleepNanos(frameBudget - elapsed);
            } else if (frameBudget == 0 && host.net().busy()) {
                // Headless frames go as fast as they can, but not past the
                // network: while a request or socket is under way a frame
                // lasts until the network has news (a head, an end, a
                // message), or a 60th of a second, so the page's clock and
                // the network's keep in step.
                host.net().awaitEvent(Math.max(0, (1_000_000_000L / 60 - elapsed) / 1_000_000));
            }
            if (stopping) break;
        }
        if (timeline.undelivered() > 0) {
            console.warning("input: " + timeline.undelivered() + " reports were after the last frame and never delivered");
        }
        if (screenshot != null) {
            for (int at : options.screenshotAt) {
                if (at > framesDrawn) console.warning("frame " + at + " was never drawn: no screenshot of it");
            }
            if (lastFrame == null) {
                console.warning("no frame was drawn, so no screenshot was written");
            } else {
                writeScreenshot(screenshot, lastFrame);
            }
        }
    }

    private final InputSink libraryInput = new InputSink() {
        @Override
        public void touch(int pointer, double x, double y, boolean down, boolean up) {
            watchdog.enter("a touch callback (_mouseMoveCallback" + (down ? ", _mouseDownCallback" : "")
                + (up ? ", _mouseUpCallback" : "") + "; before frame " + frame + ")");
            VornixLib.onTouchEvent(pointer, x, y, down, up);
            watchdog.leave();
        }

        @Override
        public void multitouch(int pointer, double x, double y) {
            watchdog.enter("a touch callback (_touchCoordinatesCallback; before frame " + frame + ")");
            VornixLib.onMultitouchCoordinates(pointer, x, y);
            watchdog.leave();
        }

        @Override
        public void controller(int index, boolean connected, boolean[] buttons, float[] axes) {
            VornixLib.onControllerEvent(index, connected, buttons, axes);
        }
    };

    /**
     * In a window, X events are read on a thread of their own, so that Escape
     * and closing the window are seen even while a script does not return;
     * the render thread takes the other events from the queue in order.
     */
    private void startEventThread() {
        eventThread = new Thread(() -> {
            int[] events = new int[4 * 64];
            while (!eventsEnd) {
                int count = Gles.pollEvents(events);
                for (int i = 0; i < count; i++) {
                    int[] event = Arrays.copyOfRange(events, 4 * i, 4 * i + 4);
                    if (event[0] == Gles.EVENT_CLOSE) watchdog.stopAsked("closing the window");
                    if (event[0] == Gles.EVENT_KEY_DOWN && event[1] == XK_ESCAPE) watchdog.stopAsked("Escape");
                    windowEvents.add(event);
                }
                if (count == 0) sleepNanos(5_000_000);
            }
        }, "vornix-events");
        eventThread.setDaemon(true);
        eventThread.start();
    }

    private void stopEventThread() {
        if (eventThread == null) return;
        eventsEnd = true;
        while (eventThread.isAlive()) {
            try {
                eventThread.join();
            } catch (InterruptedException e) {
                // the display may only close once the thread is done with it
            }
        }
    }

    private void pumpWindowEvents() {
        boolean padChanged = false;
        for (int[] event; !closed && (event = windowEvents.poll()) != null; ) {
            int kind = event[0], a = event[1], b = event[2], c = event[3];
            switch (kind) {
                case Gles.EVENT_BUTTON_DOWN:
                case Gles.EVENT_BUTTON_UP: {
                    int pointer = a == 1 ? 0 : a == 3 ? 1 : -1; // left, right
                    if (pointer < 0) break;
                    boolean down = kind == Gles.EVENT_BUTTON_DOWN;
                    pointerDown[pointer] = down;
                    libraryInput.touch(pointer, b, c, down, !down);
                    break;
                }
                case Gles.EVENT_MOTION:
                    for (int pointer = 0; pointer < 2; pointer++) {
                        if (pointerDown[pointer]) libraryInput.touch(pointer, b, c, false, false);
                    }
                    break;
                case Gles.EVENT_KEY_DOWN:
                case Gles.EVENT_KEY_UP:
                    if (a == XK_ESCAPE) {
                        closed = true;
                        break;
                    }
                    padChanged |= keyboard.apply(a, kind == Gles.EVENT_KEY_DOWN, keyboardPad);
                    break;
                case Gles.EVENT_RESIZE:
                    width = a;
                    height = b;
                    watchdog.enter("onSurfaceChanged (a resize before frame " + frame + ")");
                    VornixLib.onSurfaceChanged(width, height);
                    watchdog.leave();
                    break;
                case Gles.EVENT_CLOSE:
                    closed = true;
                    break;
                default:
                    break;
            }
        }
        if (joystick != null) padChanged |= joystick.drainInto(joystickPad);
        if (padChanged) controllerZero().report(libraryInput, 0);
    }

    /** After the engine stopped a script that ran out of memory, the run ends (unless asked to go on). */
    private boolean stopsForMemory() {
        return host.outOfMemoryStops() > 0 && !options.continueAfterOom;
    }

    /** Controller 0 as keyboard and joystick drive it together. */
    private Pad controllerZero() {
        Pad merged = joystickPad.copy();
        merged.connected |= keyboardPad.connected;
        for (int i = 0; i < Pad.BUTTONS; i++) merged.buttons[i] |= keyboardPad.buttons[i];
        for (int j = 0; j < Pad.AXES; j++) {
            if (keyboardPad.axes[j] != 0f) merged.axes[j] = keyboardPad.axes[j];
        }
        return merged;
    }

    // The frames of the second in progress, for the window's title and --verbose.
    private long secondStarted = System.nanoTime();
    private int secondFirstFrame;

    /** Once a second: the frame rate and frame times in the window's title, and a line with --verbose. */
    private void everySecond() {
        long now = System.nanoTime();
        long[] times;
        synchronized (this) {
            times = Arrays.copyOfRange(frameNanos, secondFirstFrame, framesDrawn);
        }
        double seconds = (now - secondStarted) / 1e9;
        secondStarted = now;
        secondFirstFrame = framesDrawn;
        if (times.length == 0) return;
        Arrays.sort(times);
        int errors = host.scriptErrors();
        String rate = String.format(Locale.ROOT, "%.0f fps", times.length / seconds);
        String median = String.format(Locale.ROOT, "%.2f ms", times[times.length / 2] / 1e6);
        String errorCount = errors + " script error" + (errors == 1 ? "" : "s");
        if (options.window) Gles.setTitle(windowTitle() + " (" + rate + ", frame " + median + ", " + errorCount + ")");
        console.detail("frame " + framesDrawn + ": " + rate + ", frame time median " + median + ", max "
            + String.format(Locale.ROOT, "%.2f ms", times[times.length - 1] / 1e6) + ", " + errorCount);
    }

    private String windowTitle() {
        return "vornix: " + gameName();
    }

    private synchronized void record(long nanos) {
        if (framesDrawn == frameNanos.length) frameNanos = Arrays.copyOf(frameNanos, frameNanos.length * 2);
        frameNanos[framesDrawn++] = nanos;
    }

    private static void sleepNanos(long nanos) {
        try {
            Thread.sleep(nanos / 1_000_000, (int) (nanos % 1_000_000));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Writes GL's RGBA pixels (bottom row first) of the current size as the file's format; a failure is one line. */
    private void writeScreenshot(Path file, byte[] pixels) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        int[] row = new int[width];
        for (int y = 0; y < height; y++) {
            int source = (height - 1 - y) * width * 4; // GL's rows run bottom up
            for (int x = 0; x < width; x++) {
                int p = source + 4 * x;
                row[x] = (pixels[p] & 0xff) << 16 | (pixels[p + 1] & 0xff) << 8 | (pixels[p + 2] & 0xff);
            }
            image.setRGB(0, y, width, 1, row, 0, width);
        }
        try {
            if (!ImageIO.write(image, screenshotFormat, file.toFile())) throw new IOException("no " + screenshotFormat + " writer");
        } catch (IOException | RuntimeException e) {
            console.fatal("cannot write the screenshot '" + file + "': "
                + (e instanceof IOException ? Console.why((IOException) e) : e.toString()));
            screenshotFailed = true;
            return;
        }
        console.player("screenshot written to " + file);
    }

    private synchronized void summary() {
        long[] sorted = Arrays.copyOf(frameNanos, framesDrawn);
        Arrays.sort(sorted);
        String median = "-";
        String p99 = "-";
        if (sorted.length > 0) {
            long mid = sorted.length % 2 == 1 ? sorted[sorted.length / 2]
                : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
            long high = sorted[(int) Math.ceil(0.99 * sorted.length) - 1];
            median = String.format(Locale.ROOT, "%.2f ms", mid / 1e6);
            p99 = String.format(Locale.ROOT, "%.2f ms", high / 1e6);
        }
        int errors = host.scriptErrors();
        console.player(framesDrawn + " frames drawn, " + errors + " script error" + (errors == 1 ? "" : "s")
            + " reported, frame time median " + median + ", p99 " + p99);
    }
}
