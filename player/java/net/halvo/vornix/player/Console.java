package net.halvo.vornix.player;

import java.io.PrintStream;
import java.util.List;

/**
 * Where the player and the game write their lines. Game output (console.log)
 * and the player's notes go to standard output, script errors and warnings to
 * standard error; each line is flushed at once so that the two streams keep
 * their order when they are merged.
 */
final class Console {
    private final PrintStream out;
    private final PrintStream err;
    private final boolean verbose;
    private volatile int frame; // the frame being drawn; 0 during the boot

    // The last script error, and how often it came again since it was printed.
    private String lastError;
    private int repeats;
    private int repeatFrames; // frames after the first that had it again
    private int lastRepeatFrame;

    Console(PrintStream out, PrintStream err, boolean verbose) {
        this.out = out;
        this.err = err;
        this.verbose = verbose;
    }

    /** A line the game logged. */
    synchronized void game(String text) {
        out.println("[game] " + text);
        out.flush();
    }

    /** A note of the player about what the game asked of it. */
    synchronized void note(String text) {
        out.println("[player] " + text);
        out.flush();
    }

    /** A note shown only with --verbose. */
    synchronized void detail(String text) {
        if (verbose) note(text);
    }

    synchronized void warning(String text) {
        err.println("[warning] " + text);
        err.flush();
    }

    /** The frame being drawn, for counting repeated errors. */
    void frame(int number) { frame = number; }

    /**
     * A script error with the script's stack ("at ..." lines). An error that
     * is the same as the one before is not printed again: how often it came
     * is said once, when another error comes or the run ends.
     */
    synchronized void scriptError(String text, List<String> stack) {
        String key = text + "\n" + String.join("\n", stack);
        int now = frame;
        if (key.equals(lastError)) {
            repeats++;
            if (now != lastRepeatFrame) {
                repeatFrames++;
                lastRepeatFrame = now;
            }
            return;
        }
        endRepeats();
        lastError = key;
        lastRepeatFrame = now;
        // The frame it came in, as the summary and --frame-limit count them.
        err.println("[error] " + text + (now == 0 ? " (boot)" : " (frame " + now + ")"));
        for (String at : stack) err.println("    " + at);
        err.flush();
    }

    /** Says how often the last error came again, if it did. */
    synchronized void endRepeats() {
        if (repeats == 0) return;
        String to = repeatFrames > 0 ? "to frame " + lastRepeatFrame : "in the same frame";
        if (repeats == repeatFrames) {
            err.println("[error] ... repeated on " + repeats + " more frame" + (repeats == 1 ? "" : "s") + " (" + to + ")");
        } else {
            err.println("[error] ... repeated " + repeats + " more time" + (repeats == 1 ? "" : "s") + " ("
                + (repeatFrames > 0 ? "on " + repeatFrames + " more frame" + (repeatFrames == 1 ? "" : "s") + ", " : "")
                + to + ")");
        }
        err.flush();
        repeats = 0;
        repeatFrames = 0;
    }

    /** A line of the player itself, such as the summary or a fatal problem. */
    synchronized void player(String text) {
        out.println("vornix-player: " + text);
        out.flush();
    }

    /** What went wrong with a file, in words ("no such file", "permission denied"). */
    static String why(java.io.IOException e) {
        if (e instanceof java.nio.file.NoSuchFileException) return "no such file";
        if (e instanceof java.nio.file.AccessDeniedException) return "permission denied";
        if (e instanceof java.nio.file.FileSystemException) {
            String reason = ((java.nio.file.FileSystemException) e).getReason();
            if (reason != null) return reason.substring(0, 1).toLowerCase(java.util.Locale.ROOT) + reason.substring(1);
        }
        return e.getMessage() != null ? e.getMessage() : e.toString();
    }

    synchronized void fatal(String text) {
        err.println("vornix-player: " + text);
        err.flush();
    }
}
