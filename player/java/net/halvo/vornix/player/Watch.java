package net.halvo.vornix.player;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardWatchEventKinds;
import java.nio.file.WatchEvent;
import java.nio.file.WatchKey;
import java.nio.file.WatchService;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

/**
 * --watch: plays the game in a child player and plays it again, in a new
 * child, whenever a file in the game's folder changes. The library boots once
 * per process, so every reload is a new process with a fresh engine.
 */
final class Watch {
    private static final long SETTLE_MILLIS = 200; // an editor's save may be several writes
    private static final long STOP_WAIT_SECONDS = 5;

    private final Path gameDir;
    private final List<String> command;
    private final boolean window;
    private final Path screenshot; // may lie in the game folder: its writes are no change
    private final Console console;
    private volatile int signalled;

    private Watch(Path gameDir, List<String> command, boolean window, Path screenshot, Console console) {
        this.gameDir = gameDir;
        this.command = command;
        this.window = window;
        this.screenshot = screenshot;
        this.console = console;
    }

    /** Runs the game under watch until Ctrl+C (or, in a window, until the player is closed). */
    static int run(String[] args, Path gameDir, Options options, Path screenshot, Console console) throws Main.Stop {
        List<String> command = new ArrayList<>();
        command.add(ProcessHandle.current().info().command().orElse(
            Path.of(System.getProperty("java.home"), "bin", "java").toString()));
        command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(Main.class.getName());
        boolean hasGame = options.gameDir != null;
        for (String arg : args) {
            if (!arg.equals("--watch")) command.add(arg);
        }
        if (!hasGame) command.add(gameDir.toString());
        return new Watch(gameDir, command, options.window, screenshot, console).loop();
    }

    private int loop() throws Main.Stop {
        try (WatchService watcher = FileSystems.getDefault().newWatchService()) {
            registerTree(watcher, gameDir);
            Signals.handle(number -> signalled = number, "INT", "TERM");
            console.player("watching " + gameDir + ": a change plays the game again (Ctrl+C ends)");
            Process child = start();
            while (true) {
                String changed = nextChange(watcher, child);
                if (signalled != 0) {
                    stop(child);
                    return 128 + signalled;
                }
                if (changed == null) {
                    // The child ended by itself.
                    int status = child.exitValue();
                    child = null;
                    if (window) return status; // the window was closed: the user is done
                    console.player("watch: the run ended (status " + status + "); waiting for a change");
                    continue;
                }
                stop(child);
                console.player("watch: " + changed + " changed; playing the game again");
                child = start();
            }
        } catch (IOException e) {
            throw new Main.Stop(Main.EXIT_CANNOT_START, "--watch cannot watch '" + gameDir + "': " + Console.why(e));
        }
    }

    private Process start() throws IOException {
        return new ProcessBuilder(command).inheritIO().start();
    }

    /** Ends a child run as Ctrl+C would: it sums up; after a while it is killed. */
    private static void stop(Process child) {
        if (child == null || !child.isAlive()) return;
        child.destroy();
        try {
            if (!child.waitFor(STOP_WAIT_SECONDS, TimeUnit.SECONDS)) child.destroyForcibly().waitFor();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Waits for a change in the game folder (its name relative to the folder),
     * for the child to end or for a signal (null; with no child, only a change
     * or a signal ends the wait).
     */
    private String nextChange(WatchService watcher, Process child) throws IOException {
        while (true) {
            WatchKey key;
            try {
                key = watcher.poll(100, TimeUnit.MILLISECONDS);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return null;
            }
            if (signalled != 0) return null;
            if (key == null) {
                if (child != null && !child.isAlive()) return null;
                continue;
            }
            java.util.List<String> changed = new java.util.ArrayList<>();
            changes(watcher, key, changed);
            if (changed.isEmpty()) continue;
            // Let the rest of a save arrive, and take it with this change.
            long settleUntil = System.nanoTime() + SETTLE_MILLIS * 1_000_000;
            while (System.nanoTime() < settleUntil) {
                WatchKey more;
                try {
                    more = watcher.poll(20, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
                if (more != null) changes(watcher, more, changed);
            }
            return savedFile(gameDir, changed);
        }
    }

    /** Adds the files of the key's events that count as changes to `changed` (new folders are watched too). */
    private void changes(WatchService watcher, WatchKey key, java.util.List<String> changed) throws IOException {
        Path folder = (Path) key.watchable();
        for (WatchEvent<?> event : key.pollEvents()) {
            if (event.kind() == StandardWatchEventKinds.OVERFLOW) {
                changed.add("a file");
                continue;
            }
            Path file = folder.resolve((Path) event.context());
            // Editors' swap and backup files, and the player's own screenshot, are no change of the game.
            if (isEditorsOwn(file.getFileName().toString()) || isScreenshot(file)) continue;
            if (event.kind() == StandardWatchEventKinds.ENTRY_CREATE && Files.isDirectory(file)) registerTree(watcher, file);
            changed.add(gameDir.relativize(file).toString());
        }
        key.reset();
    }

    /**
     * The file a save wrote, of the changes one save made: an editor that
     * saves safely writes a file of its own first and renames it over the
     * game's (and some write a probe file), so the last changed file that is
     * there at the end is the one saved; without one, the first change.
     */
    static String savedFile(Path gameDir, java.util.List<String> changed) {
        for (int i = changed.size() - 1; i >= 0; i--) {
            String name = changed.get(i);
            if (!name.equals("a file") && Files.isRegularFile(gameDir.resolve(name))) return name;
        }
        return changed.get(0);
    }

    /** Files editors make beside the ones they edit: swap, backup, lock and save files. */
    static boolean isEditorsOwn(String name) {
        return name.startsWith(".") || name.startsWith("#") || name.endsWith("~") || name.matches("\\d+")
            || name.endsWith(".swp") || name.endsWith(".swx") || name.endsWith(".swo") || name.endsWith(".tmp")
            || name.endsWith(".kate-swp") || name.contains("___jb_tmp___") || name.contains("___jb_old___")
            || name.contains(".goutputstream-") || name.matches(".*\\.sb-[0-9a-f]+-[A-Za-z0-9]+");
    }

    private boolean isScreenshot(Path file) {
        if (screenshot == null) return false;
        Path shot = screenshot.toAbsolutePath().normalize();
        Path name = shot.getFileName();
        if (name == null || !file.toAbsolutePath().normalize().getParent().equals(shot.getParent())) return false;
        String base = name.toString();
        int dot = base.lastIndexOf('.');
        String stem = dot > 0 ? base.substring(0, dot) : base;
        String candidate = file.getFileName().toString();
        return candidate.equals(base) || candidate.startsWith(stem + "-");
    }

    private static void registerTree(WatchService watcher, Path root) throws IOException {
        try (Stream<Path> folders = Files.walk(root)) {
            for (Path folder : (Iterable<Path>) folders.filter(Files::isDirectory)::iterator) {
                folder.register(watcher, StandardWatchEventKinds.ENTRY_CREATE, StandardWatchEventKinds.ENTRY_MODIFY,
                    StandardWatchEventKinds.ENTRY_DELETE);
            }
        }
    }
}
