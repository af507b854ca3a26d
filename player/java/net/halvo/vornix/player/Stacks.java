package net.halvo.vornix.player;

import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * How a script error's place and stack are shown: places in the game's
 * bundles go through their source maps to the game's own sources, and the
 * frames of the runtime (the player's bootstrap and its groups) are folded
 * into one line, unless --verbose. A report whose own place is in the
 * runtime (a page function that refused the game's arguments) is headed by
 * the game's frame that called it, as a browser's console shows it.
 */
final class Stacks {
    /** A report as shown: the place that heads it ("src/main.js:46") and its stack lines. */
    static final class Shown {
        final String place;
        final List<String> lines;

        Shown(String place, List<String> lines) {
            this.place = place;
            this.lines = lines;
        }
    }

    // "at name (file:line:column)" or "at file:line:column"; "async" frames too.
    private static final Pattern FRAME = Pattern.compile("^at (async )?(?:(.*?) \\()?(.+?):(\\d+):(\\d+)\\)?$");
    private static final Pattern RUNTIME_GROUP = Pattern.compile("vornix-[A-Za-z0-9_.-]+\\.js");

    private final SourceMaps maps; // null: no mapping
    private final boolean verbose;
    private final boolean gameHasOwnBootstrap;

    Stacks(SourceMaps maps, boolean verbose, boolean gameHasOwnBootstrap) {
        this.maps = maps;
        this.verbose = verbose;
        this.gameHasOwnBootstrap = gameHasOwnBootstrap;
    }

    /** Whether a script name is the runtime's own rather than the game's. */
    boolean isRuntime(String script) {
        if (script == null) return false;
        if (script.startsWith(Assets.SYSTEM_PREFIX)) return true;
        if (script.equals("vornix.js")) return !gameHasOwnBootstrap;
        return RUNTIME_GROUP.matcher(script).matches();
    }

    private static final class Frame {
        String text; // the line as shown
        boolean runtime;
        String place; // "file:line" of the frame (mapped), or null
        String script;
        int line;
    }

    Shown show(String script, int line, List<String> stack) {
        List<Frame> frames = new ArrayList<>();
        for (String at : stack) frames.add(frame(at));
        String place = script + ":" + line;
        Frame first = null;
        for (Frame f : frames) {
            if (f.script != null) {
                first = f;
                break;
            }
        }
        boolean headIsRuntime = isRuntime(script) || script == null || script.startsWith("(");
        Frame game = null;
        for (Frame f : frames) {
            if (f.script != null && !f.runtime) {
                game = f;
                break;
            }
        }
        if (headIsRuntime && game != null) {
            place = game.place;
        } else if (first != null && first.script.equals(script) && first.line == line) {
            place = first.place;
        } else if (maps != null && !isRuntime(script)) {
            SourceMaps.Original original = maps.find(script, line, 1);
            if (original != null) place = original.source + ":" + original.line;
        }
        List<String> lines = new ArrayList<>();
        int folded = 0;
        for (Frame f : frames) {
            if (f.runtime && !verbose) {
                folded++;
                continue;
            }
            if (folded > 0) lines.add(foldLine(folded));
            folded = 0;
            lines.add(f.text);
        }
        if (folded > 0) lines.add(foldLine(folded));
        return new Shown(place, lines);
    }

    private static String foldLine(int count) {
        return "... " + count + (count == 1 ? " frame" : " frames") + " of the runtime (--verbose shows them)";
    }

    private Frame frame(String at) {
        Frame f = new Frame();
        f.text = at;
        Matcher m = FRAME.matcher(at);
        if (!m.matches()) return f;
        String async = m.group(1) != null ? m.group(1) : "";
        String name = m.group(2);
        String script = m.group(3);
        int line, column;
        try {
            line = Integer.parseInt(m.group(4));
            column = Integer.parseInt(m.group(5));
        } catch (NumberFormatException e) {
            return f;
        }
        f.runtime = isRuntime(script);
        f.script = script;
        f.line = line;
        f.place = script + ":" + line;
        if (f.runtime || maps == null) return f;
        SourceMaps.Original original = maps.find(script, line, column);
        if (original == null) return f;
        String where = original.source + ":" + original.line + ":" + original.column;
        f.text = "at " + async + (name != null ? name + " (" + where + ")" : where);
        f.place = original.source + ":" + original.line;
        return f;
    }
}
