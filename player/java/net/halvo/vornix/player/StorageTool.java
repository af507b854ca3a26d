package net.halvo.vornix.player;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import java.util.SortedMap;

/**
 * `./vornix storage GAME [--clear] [--storage DIR]`: lists the values a game
 * saved with localStorage, or clears them. The store is the one the player
 * opens for that game folder, under the same root, and it is opened the same
 * way: never while a player has it.
 */
public final class StorageTool {
    private static final int SHOWN_CHARACTERS = 200;

    private StorageTool() {}

    public static void main(String[] args) {
        System.exit(run(args, System.out, System.err));
    }

    static int run(String[] args, PrintStream out, PrintStream err) {
        Path game = null;
        Path root = null;
        boolean clear = false;
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("--clear")) {
                clear = true;
            } else if (arg.equals("--storage") && i + 1 < args.length) {
                root = Path.of(args[++i]);
            } else if (arg.startsWith("--storage=")) {
                root = Path.of(arg.substring("--storage=".length()));
            } else if (!arg.startsWith("-") && game == null) {
                game = Path.of(arg);
            } else {
                err.println("usage: vornix storage GAME_DIR [--clear] [--storage DIR]");
                return Main.EXIT_USAGE;
            }
        }
        if (game == null) {
            err.println("usage: vornix storage GAME_DIR [--clear] [--storage DIR]");
            return Main.EXIT_USAGE;
        }
        if (!Files.isDirectory(game)) {
            err.println("vornix storage: '" + game + "' is not a game folder");
            return Main.EXIT_USAGE;
        }
        Path dir;
        try {
            Path storageRoot = (root != null ? root : DesktopHost.defaultStorageRoot()).toAbsolutePath();
            dir = DesktopHost.storeDirFor(storageRoot, game.toRealPath());
        } catch (IOException e) {
            err.println("vornix storage: cannot read '" + game + "': " + Console.why(e));
            return Main.EXIT_USAGE;
        }
        // Listing a game that never saved anything makes no store for it.
        if (!Files.exists(dir.resolve(Store.JOURNAL))) {
            out.println("vornix storage: " + game + " has no saved values (its store would be " + dir + ")");
            return Main.EXIT_OK;
        }
        try (Store store = Store.open(dir)) {
            SortedMap<String, String> values = store.values();
            if (clear) {
                for (String key : values.keySet()) store.remove(key);
                out.println("vornix storage: " + game + ": " + values.size() + " value" + (values.size() == 1 ? "" : "s")
                    + " cleared in " + dir);
                return Main.EXIT_OK;
            }
            out.println("vornix storage: " + game + ": " + values.size() + " value" + (values.size() == 1 ? "" : "s")
                + " in " + dir);
            for (Map.Entry<String, String> entry : values.entrySet()) {
                out.println("  " + quoted(entry.getKey()) + " = " + quoted(entry.getValue()));
            }
            return Main.EXIT_OK;
        } catch (IOException e) {
            err.println("vornix storage: " + Console.why(e));
            return Main.EXIT_CANNOT_START;
        }
    }

    /** A text as one line: quoted, control characters escaped, long ones cut with their length. */
    static String quoted(String text) {
        StringBuilder line = new StringBuilder("\"");
        int shown = Math.min(text.length(), SHOWN_CHARACTERS);
        for (int i = 0; i < shown; i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': line.append("\\\""); break;
                case '\\': line.append("\\\\"); break;
                case '\n': line.append("\\n"); break;
                case '\t': line.append("\\t"); break;
                default:
                    if (c < 0x20 || c == 0x7f) {
                        line.append(String.format("\\u%04x", (int) c));
                    } else {
                        line.append(c);
                    }
            }
        }
        line.append('"');
        if (text.length() > shown) line.append("... (").append(text.length()).append(" characters)");
        return line.toString();
    }
}
