package net.halvo.vornix.player;

import java.nio.file.Path;
import java.nio.file.Paths;

/** The player's command line. */
final class Options {
    static final int DEFAULT_FRAMES = 120;
    static final int DEFAULT_WIDTH = 640;
    static final int DEFAULT_HEIGHT = 480;
    static final double DEFAULT_FRAME_LIMIT = 10;
    static final int FIXED_FPS = 60;
    /** The memory of a typical phone, in MB: its script heap is the default. */
    static final int DEFAULT_DEVICE_MEMORY = 4096;
    static final int DEFAULT_INSPECT_PORT = 9229;

    static final String HELP = String.join("\n",
        "usage: ./vornix run [GAME_DIR] [options]   (the player itself: vornix-player)",
        "",
        "Runs a game on libvornix, the native library of the Android app, with an",
        "OpenGL ES context of its own: 3.0 or later where EGL offers it (so pages get",
        "WebGL 2), 2.0 with --gles2, as the app's devices give. GAME_DIR is the game's",
        "folder: it plays the part of the app's assets (index.js or index.html, images,",
        "sounds, and optionally the game's own vornix.js bootstrap, which then wins over",
        "the player's stock one). Without GAME_DIR the bundled default example runs.",
        "",
        "Headless (the default), the game draws N frames off screen and the player exits.",
        "With --window it draws in an X11 window until the window is closed (or N frames,",
        "when --frames is given); the mouse is the touch screen (left button pointer 0,",
        "right button pointer 1) and the keyboard or /dev/input/js0 is controller 0",
        "(arrows: d-pad and left stick; z/space x a s: buttons 0-3; q w: shoulders;",
        "1 2: triggers; backspace: back; return: start; i j k l: right stick).",
        "Escape or closing the window ends the run.",
        "",
        "options:",
        "  --size WxH         surface size in pixels (default " + DEFAULT_WIDTH + "x" + DEFAULT_HEIGHT + ")",
        "  --frames N         number of frames to draw (headless default " + DEFAULT_FRAMES + ")",
        "  --screenshot FILE  write the last frame drawn to FILE, as PNG (.png) or JPEG",
        "                     (.jpg, .jpeg); headless, the default is last-frame.png in",
        "                     the player's build folder",
        "  --screenshot-at N[,M...]  also write frames N, M... to FILE-N.png, FILE-M.png",
        "  --no-screenshot    write no screenshot",
        "  --window           draw in an X11 window on $DISPLAY",
        "  --input FILE       replay a timeline of touch and controller reports",
        "                     (format: player/README.md)",
        "  --main SCRIPT      the game's main script instead of index.js (the start-up",
        "                     statement becomes _file='SCRIPT';)",
        "  --realtime         headless, let the page's clock follow the wall clock; by",
        "                     default each frame advances it by 1/" + FIXED_FPS + " s, so that runs",
        "                     repeat exactly (the statement then ends _fixedFps=" + FIXED_FPS + ";)",
        "  --gles2            an OpenGL ES 2.0 context (by default 3.0 or later where",
        "                     EGL offers it, so pages can have WebGL 2)",
        "  --storage DIR      keep the games' localStorage under DIR, one folder per game",
        "                     (default $XDG_DATA_HOME/vornix/storage, else",
        "                     ~/.local/share/vornix/storage)",
        "  --storage-quota N  the bytes a game's localStorage may hold (keys and values,",
        "                     two bytes a character); by default Chromium's 10 MiB (the",
        "                     statement then ends _storageQuota=N;)",
        "  --payments FILE    answers of the local payment provider (properties file,",
        "                     format: player/README.md); default: approve everything",
        "  --frame-limit S    stop the run when a call into the game (the boot, a frame,",
        "                     a touch callback) has not returned after S seconds",
        "                     (default " + seconds(DEFAULT_FRAME_LIMIT) + "; 0: no limit)",
        "  --continue-after-oom  go on after the engine stopped the script for running",
        "                     out of memory (by default the run ends there)",
        "  --watch            play the game again, in a new player process, whenever a",
        "                     file in its folder changes (Ctrl+C ends; in a window, so",
        "                     does closing it)",
        "  --device-memory MB play as a device with MB of memory: the engine's script",
        "                     heap for such a device, and ArrayBuffers together get at",
        "                     most MB (default " + DEFAULT_DEVICE_MEMORY + ", a typical phone's; 0: the desktop",
        "                     engine's own limits)",
        "  --js-flags=FLAGS   pass engine flags, such as --js-flags=\"--expose-gc\"",
        "  --inspect[=PORT]   let Chrome DevTools or VS Code debug the game over the",
        "                     inspector protocol on 127.0.0.1:PORT (default " + DEFAULT_INSPECT_PORT + ")",
        "  --inspect-brk[=PORT]  the same, paused before the first line of script until",
        "                     a debugger resumes it",
        "  --no-audio         log sound commands instead of playing them, and keep the",
        "                     page's Web Audio and <audio> off the sound device",
        "  --audio-out FILE   record everything the page's sound plays to FILE, a WAV file",
        "                     (stereo, 32-bit float, 48 kHz, from the page's time 0); on the",
        "                     fixed clock it is sample-exact and two runs record the same bytes",
        "  --verbose          also show the library's log (tag Quillet), missing assets,",
        "                     every sound command, and the frame rate once a second",
        "  -h, --help         show this help",
        "",
        "At the end one summary line gives the frames drawn, the script errors reported",
        "and the frame time (median and 99th percentile).",
        "",
        "exit status: 0 no script error was reported; 1 at least one script error was",
        "reported; 2 usage error, or a game folder, input file or screenshot path that",
        "cannot be used; 3 the player could not start (no OpenGL ES context, library not",
        "loadable) or could not write the screenshot; 4 a call into the game did not",
        "return within --frame-limit; 5 the script ran out of memory; 70 the engine had",
        "no memory left at all; 128+N ended by signal N (130 Ctrl+C, 143 SIGTERM).");

    /** A problem with the command line: exit status 2. */
    static final class UsageException extends Exception {
        private static final long serialVersionUID = 1L;

        UsageException(String message) { super(message); }
    }

    boolean help;
    Path gameDir;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    int frames = -1; // -1: the mode's default
    Path screenshot;
    boolean noScreenshot;
    boolean window;
    Path input;
    String main;
    Path storage;
    /** --storage-quota: the page's localStorage quota in bytes; -1 for the bootstrap's default. */
    long storageQuota = -1;
    Path payments;
    Path audioOut;
    boolean audio = true;
    boolean verbose;
    double frameLimit = DEFAULT_FRAME_LIMIT;
    java.util.SortedSet<Integer> screenshotAt = new java.util.TreeSet<>();
    boolean continueAfterOom;
    boolean realtime;
    boolean gles2;
    boolean watch;
    int deviceMemory = DEFAULT_DEVICE_MEMORY;
    String jsFlags;
    int inspectPort; // 0: no inspector
    boolean inspectBreak;

    static Options parse(String[] args) throws UsageException {
        Options o = new Options();
        boolean optionsEnded = false;
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (optionsEnded || !arg.startsWith("-") || arg.equals("-")) {
                if (o.gameDir != null) throw new UsageException("more than one game folder given: '" + o.gameDir + "' and '" + arg + "'");
                o.gameDir = path(arg, "GAME_DIR");
                continue;
            }
            String name = arg;
            String value = null;
            int eq = arg.indexOf('=');
            if (arg.startsWith("--") && eq > 0) {
                name = arg.substring(0, eq);
                value = arg.substring(eq + 1);
            }
            switch (name) {
                case "--":
                    optionsEnded = true;
                    break;
                case "-h":
                case "--help":
                    o.help = true;
                    break;
                case "--window":
                    o.window = true;
                    break;
                case "--no-audio":
                    o.audio = false;
                    break;
                case "--no-screenshot":
                    o.noScreenshot = true;
                    break;
                case "--verbose":
                    o.verbose = true;
                    break;
                case "--continue-after-oom":
                    o.continueAfterOom = true;
                    break;
                case "--frame-limit": {
                    String text = value != null ? value : next(args, ++i, name);
                    double limit = Double.NaN;
                    try {
                        limit = Double.parseDouble(text.trim());
                    } catch (NumberFormatException e) {
                        // reported below
                    }
                    if (!(limit >= 0 && limit <= 86400)) {
                        throw new UsageException("--frame-limit wants a number of seconds from 0 (no limit) to 86400, not '"
                            + text + "'");
                    }
                    o.frameLimit = limit;
                    break;
                }
                case "--size": {
                    String size = value != null ? value : next(args, ++i, name);
                    String[] parts = size.split("[xX]", -1);
                    if (parts.length != 2) throw new UsageException("--size wants WxH, such as 640x480, not '" + size + "'");
                    o.width = positive(parts[0], "--size width", 8192);
                    o.height = positive(parts[1], "--size height", 8192);
                    break;
                }
                case "--frames":
                    o.frames = positive(value != null ? value : next(args, ++i, name), "--frames", Integer.MAX_VALUE);
                    break;
                case "--screenshot":
                    o.screenshot = path(value != null ? value : next(args, ++i, name), name);
                    break;
                case "--screenshot-at": {
                    String list = value != null ? value : next(args, ++i, name);
                    for (String item : list.split(",", -1)) o.screenshotAt.add(positive(item, "--screenshot-at", Integer.MAX_VALUE));
                    break;
                }
                case "--input":
                    o.input = path(value != null ? value : next(args, ++i, name), name);
                    break;
                case "--main": {
                    String script = value != null ? value : next(args, ++i, name);
                    if (script.isEmpty() || script.contains("'") || script.contains("\\")
                            || script.chars().anyMatch(c -> c < 0x20)) {
                        throw new UsageException("--main wants a script name without quotes, backslashes or control "
                            + "characters, not '" + script + "'");
                    }
                    o.main = script;
                    break;
                }
                case "--realtime":
                    o.realtime = true;
                    break;
                case "--gles2":
                    o.gles2 = true;
                    break;
                case "--watch":
                    o.watch = true;
                    break;
                case "--storage":
                    o.storage = path(value != null ? value : next(args, ++i, name), name);
                    break;
                case "--storage-quota":
                    o.storageQuota = whole(value != null ? value : next(args, ++i, name), name, 0, Integer.MAX_VALUE);
                    break;
                case "--device-memory":
                    o.deviceMemory = whole(value != null ? value : next(args, ++i, name), name, 0, 1 << 24);
                    break;
                case "--js-flags":
                    o.jsFlags = value != null ? value : next(args, ++i, name);
                    break;
                case "--inspect":
                case "--inspect-brk":
                    o.inspectPort = value != null ? whole(value, name, 1, 65535) : DEFAULT_INSPECT_PORT;
                    o.inspectBreak = name.equals("--inspect-brk");
                    break;
                case "--payments":
                    o.payments = path(value != null ? value : next(args, ++i, name), name);
                    break;
                case "--audio-out":
                    o.audioOut = path(value != null ? value : next(args, ++i, name), name);
                    break;
                default:
                    throw new UsageException("unknown option '" + arg + "'");
            }
            if (value != null && (name.equals("--window") || name.equals("--no-audio") || name.equals("--verbose")
                    || name.equals("--no-screenshot") || name.equals("--continue-after-oom") || name.equals("--realtime")
                    || name.equals("--watch") || name.equals("--gles2")
                    || name.equals("--help"))) {
                throw new UsageException("option '" + name + "' takes no value");
            }
        }
        if (o.noScreenshot && o.screenshot != null) throw new UsageException("--screenshot and --no-screenshot exclude each other");
        // The library keeps at most 63 bytes of start-up statement.
        if (o.main != null && o.startStatement(o.main).getBytes(java.nio.charset.StandardCharsets.UTF_8).length > 63) {
            throw new UsageException("--main wants a script name of at most "
                + (63 - o.startStatement("").length()) + " bytes" + (o.fixedClock() ? " (with the fixed clock)" : "")
                + ", not '" + o.main + "'");
        }
        if (o.noScreenshot && !o.screenshotAt.isEmpty()) throw new UsageException("--screenshot-at and --no-screenshot exclude each other");
        return o;
    }

    /** Headless runs step the page's clock by a fixed 1/60 s a frame, unless --realtime. */
    boolean fixedClock() { return !window && !realtime; }

    /**
     * The start-up statement: it names the game's main script, as the app's
     * default names index.js, and with the fixed clock tells the stock
     * bootstrap the frame rate its clock follows.
     */
    String startStatement(String mainScript) {
        return "_file='" + mainScript + "';" + (fixedClock() ? "_fixedFps=" + FIXED_FPS + ";" : "")
            + (storageQuota >= 0 ? "_storageQuota=" + storageQuota + ";" : "");
    }

    /** Seconds as the help and messages write them: 10 s, 0.5 s. */
    static String seconds(double value) {
        return (value == Math.rint(value) ? String.valueOf((long) value) : String.valueOf(value)) + " s";
    }

    private static String next(String[] args, int i, String option) throws UsageException {
        if (i >= args.length) throw new UsageException("option '" + option + "' needs a value");
        return args[i];
    }

    private static int positive(String text, String what, int max) throws UsageException {
        try {
            int value = Integer.parseInt(text.trim());
            if (value >= 1 && value <= max) return value;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new UsageException(what + " wants a whole number from 1 to " + max + ", not '" + text + "'");
    }

    private static int whole(String text, String what, int min, int max) throws UsageException {
        try {
            int value = Integer.parseInt(text.trim());
            if (value >= min && value <= max) return value;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new UsageException(what + " wants a whole number from " + min + " to " + max + ", not '" + text + "'");
    }

    /**
     * What the library reads as its engine settings (Java system properties
     * of this process), set before it is loaded.
     */
    void applyEngineSettings() {
        if (deviceMemory > 0) System.setProperty("vornix.deviceMemory", String.valueOf(deviceMemory));
        else System.clearProperty("vornix.deviceMemory");
        if (jsFlags != null && !jsFlags.isBlank()) System.setProperty("vornix.jsFlags", jsFlags);
        // The library stops a call past the limit where its script is (the
        // report then says where); the player's watchdog ends a call that
        // even that does not end.
        if (frameLimit > 0) System.setProperty("vornix.callLimit", String.valueOf(frameLimit));
        if (inspectPort > 0) System.setProperty("vornix.inspect", (inspectBreak ? "brk:" : "") + inspectPort);
    }

    private static Path path(String text, String what) throws UsageException {
        if (text.isEmpty()) throw new UsageException(what + " wants a path, not an empty text");
        try {
            return Paths.get(text);
        } catch (java.nio.file.InvalidPathException e) {
            throw new UsageException(what + ": '" + text + "' is not a path");
        }
    }
}
