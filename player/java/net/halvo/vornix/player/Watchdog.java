package net.halvo.vornix.player;

import java.util.Locale;

/**
 * Watches the render thread's calls into the library from a thread of its
 * own. The render thread says which script callback it is about to enter and
 * when it is back; the watchdog's thread looks a few times a second and tells
 * its handler when a callback has run past the frame limit, or past a short
 * grace after the run was asked to stop (a signal, Escape, the window
 * closing). The library cannot be interrupted from outside its one thread, so
 * the handler ends the run from here.
 */
final class Watchdog {
    /** What the watchdog's thread reports; called at most once. */
    interface Handler {
        /** The callback has run for `nanos`, past the frame limit. */
        void overLimit(String callback, long nanos);

        /** A stop was asked for `cause` while the callback has been running for `nanos`. */
        void stuckAtStop(String callback, long nanos, String cause);
    }

    /**
     * How long a callback may go on after a stop before the run ends without
     * it: more than a frame or a boot takes on a loaded machine, little for
     * someone waiting.
     */
    static final long STOP_GRACE_NANOS = 1_000_000_000L;
    private static final long LOOK_EVERY_MILLIS = 20;

    private final long limitNanos; // 0: no limit
    private volatile String callback; // null between entry calls
    private volatile String phase; // a finer place inside the callback, or null
    private volatile long enteredAt;
    private volatile String stopCause;
    private volatile long stopAskedAt;
    // Time the script spent paused in a debugger during the call: not counted.
    private volatile long pausedAt; // 0: not paused
    private volatile long pausedFor;

    Watchdog(double limitSeconds) {
        this.limitNanos = (long) (limitSeconds * 1e9);
    }

    /** The render thread enters a callback, such as "_GLDrawFrame (frame 12)". */
    void enter(String what) {
        phase = null;
        pausedFor = 0;
        enteredAt = System.nanoTime();
        callback = what;
    }

    /** A finer place inside the current callback, such as the script it is running. */
    void phase(String where) {
        phase = where;
    }

    void leave() {
        callback = null;
        phase = null;
    }

    /** The callback in progress as a message names it, or null between calls. */
    String current() {
        String what = callback;
        if (what == null) return null;
        String where = phase;
        return where == null ? what : where + " (in " + what + ")";
    }

    long runningNanos() {
        long now = System.nanoTime();
        long paused = pausedFor + (pausedAt != 0 ? now - pausedAt : 0);
        return now - enteredAt - paused;
    }

    /** A debugger paused the script (true) or let it run again (false). */
    synchronized void debuggerPause(boolean paused) {
        long now = System.nanoTime();
        if (paused && pausedAt == 0) {
            pausedAt = now;
        } else if (!paused && pausedAt != 0) {
            pausedFor += now - pausedAt;
            pausedAt = 0;
        }
    }

    /** The run is asked to end (by `cause`); a callback then gets a short grace. */
    void stopAsked(String cause) {
        if (stopCause != null) return;
        stopAskedAt = System.nanoTime();
        stopCause = cause;
    }

    String stopCause() { return stopCause; }

    void start(Handler handler) {
        Thread thread = new Thread(() -> watch(handler), "vornix-watchdog");
        thread.setDaemon(true);
        thread.start();
    }

    private void watch(Handler handler) {
        while (true) {
            try {
                Thread.sleep(LOOK_EVERY_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
            String what = current();
            if (what == null) continue;
            long now = System.nanoTime();
            long running = runningNanos();
            // The callback may have ended and another begun between the reads.
            if (callback == null) continue;
            String cause = stopCause;
            if (cause != null && now - stopAskedAt >= STOP_GRACE_NANOS
                    && now - Math.max(stopAskedAt, enteredAt) >= STOP_GRACE_NANOS) {
                handler.stuckAtStop(what, running, cause);
                return;
            }
            // The library stops the script of a call past the limit itself; the
            // watchdog ends the run only when that did not end the call.
            if (limitNanos > 0 && pausedAt == 0 && running >= limitNanos + STOP_GRACE_NANOS) {
                handler.overLimit(what, running);
                return;
            }
        }
    }

    static String seconds(long nanos) {
        return String.format(Locale.ROOT, "%.1f s", nanos / 1e9);
    }
}
