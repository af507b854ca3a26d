package net.halvo.vornix.player;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.Deque;

/**
 * The game's assets: names resolve within the game folder, and names that
 * begin with "/Sys/" within the player's system folder. No name reaches a
 * file outside these two folders, whether by "..", an absolute path or a
 * symbolic link that leads out; such a name is refused with a warning.
 */
final class Assets {
    static final String SYSTEM_PREFIX = "/Sys/";

    /** The outcome of resolving a name: a file inside a root, or why there is none. */
    static final class Resolved {
        final Path file; // null when refused or missing
        final String problem; // null when file is set
        final boolean refused; // true for names that try to leave the folders

        private Resolved(Path file, String problem, boolean refused) {
            this.file = file;
            this.problem = problem;
            this.refused = refused;
        }

        static Resolved found(Path file) { return new Resolved(file, null, false); }
        static Resolved missing(String why) { return new Resolved(null, why, false); }
        static Resolved refused(String why) { return new Resolved(null, why, true); }
    }

    private final Path gameRoot;
    private final Path systemRoot; // may be null: no system folder
    private final Console console;
    private String lastProblem; // why the last read gave nothing, or null

    Assets(Path gameDir, Path systemDir, Console console) throws IOException {
        this.gameRoot = gameDir.toRealPath();
        this.systemRoot = systemDir != null && Files.isDirectory(systemDir) ? systemDir.toRealPath() : null;
        this.console = console;
    }

    Path gameRoot() { return gameRoot; }

    /** Why the last read answered nothing ("no such file"), or null when it read the file. */
    String lastProblem() { return lastProblem; }

    Resolved resolve(String name) {
        if (name == null) return Resolved.missing("no name");
        if (name.indexOf('\0') >= 0) return Resolved.refused("the name holds a NUL character");
        Path root;
        String relative;
        if (name.startsWith(SYSTEM_PREFIX)) {
            if (systemRoot == null) return Resolved.missing("the player has no system folder");
            root = systemRoot;
            relative = name.substring(SYSTEM_PREFIX.length());
        } else if (name.startsWith("/")) {
            return Resolved.refused("absolute paths are not assets");
        } else {
            root = gameRoot;
            relative = name;
        }
        // Resolve the segments by hand so that ".." can never climb above the root.
        Deque<String> segments = new ArrayDeque<>();
        for (String segment : relative.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".")) continue;
            if (segment.equals("..")) {
                if (segments.isEmpty()) return Resolved.refused("'..' leads out of the folder");
                segments.removeLast();
            } else {
                segments.addLast(segment);
            }
        }
        if (segments.isEmpty()) return Resolved.missing("the name designates the folder itself");
        Path candidate = root;
        for (String segment : segments) candidate = candidate.resolve(segment);
        Path real;
        try {
            real = candidate.toRealPath();
        } catch (NoSuchFileException e) {
            return Resolved.missing("no such file");
        } catch (IOException | SecurityException e) {
            return Resolved.missing("cannot be opened: " + e.getMessage());
        }
        // A symbolic link inside the folder may point anywhere; only its target counts.
        if (!real.startsWith(root)) return Resolved.refused("a symbolic link leads out of the folder");
        if (!Files.isRegularFile(real, LinkOption.NOFOLLOW_LINKS)) return Resolved.missing("not a regular file");
        return Resolved.found(real);
    }

    /** The whole content of the asset, or an empty array after saying why there is none. */
    byte[] read(String name) {
        Resolved resolved = resolve(name);
        lastProblem = resolved.problem;
        if (resolved.file == null) {
            report(name, resolved);
            return new byte[0];
        }
        try {
            return Files.readAllBytes(resolved.file);
        } catch (IOException | OutOfMemoryError | SecurityException e) {
            lastProblem = "cannot be read: " + e;
            console.warning("asset '" + name + "' cannot be read: " + e);
            return new byte[0];
        }
    }

    void report(String name, Resolved resolved) {
        if (resolved.refused) {
            console.warning("asset '" + name + "' refused: " + resolved.problem);
        } else {
            console.detail("asset '" + name + "' not read: " + resolved.problem);
        }
    }
}
