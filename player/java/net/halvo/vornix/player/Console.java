package net.halvo.vornix.player;

import java.io.PrintStream;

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

    synchronized void scriptError(String text) {
        err.println("[error] " + text);
        err.flush();
    }

    /** A line of the player itself, such as the summary or a fatal problem. */
    synchronized void player(String text) {
        out.println("vornix-player: " + text);
        out.flush();
    }

    synchronized void fatal(String text) {
        err.println("vornix-player: " + text);
        err.flush();
    }
}
