package net.halvo.vornix.player;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import javax.imageio.ImageIO;
import javax.sound.sampled.AudioFileFormat;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;

/**
 * The player's own parts, without the library or a GL context: asset names,
 * the store, the input timeline, images, payments, audio commands, the
 * command line and the host's services.
 */
public final class PlayerUnitTests {
    private PlayerUnitTests() {}

    public static void main(String[] args) throws Exception {
        Check.run("assets", PlayerUnitTests::assets);
        Check.run("store", PlayerUnitTests::store);
        Check.run("store torn tail", PlayerUnitTests::storeTornTail);
        Check.run("store rewrite", PlayerUnitTests::storeRewrite);
        Check.run("input timeline", PlayerUnitTests::inputTimeline);
        Check.run("input timeline errors", PlayerUnitTests::inputTimelineErrors);
        Check.run("source maps", PlayerUnitTests::sourceMaps);
        Check.run("images", PlayerUnitTests::images);
        Check.run("image header only", PlayerUnitTests::imageHeaderOnly);
        Check.run("payments", PlayerUnitTests::payments);
        Check.run("audio commands", PlayerUnitTests::audio);
        Check.run("options", PlayerUnitTests::options);
        Check.run("keyboard and joystick", PlayerUnitTests::keyboardAndJoystick);
        Check.run("host services", PlayerUnitTests::hostServices);
        if (Check.failures() > 0) {
            System.out.println(Check.failures() + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all player unit checks passed");
    }

    // ---- assets

    private static final String REFUSED = "<refused>";
    private static final String MISSING = "<missing>";

    private static void assets() throws Exception {
        Path root = Fixtures.tempDir("vornix-assets");
        Path game = root.resolve("game");
        Path sys = root.resolve("sys");
        Fixtures.write(game.resolve("index.js"), "game index");
        Fixtures.write(game.resolve("vornix.js"), "game bootstrap");
        Fixtures.write(game.resolve("sub/inner.txt"), "inner");
        Fixtures.write(sys.resolve("vornix.js"), "stock bootstrap");
        Fixtures.write(root.resolve("outside/secret.txt"), "secret");
        Fixtures.write(root.resolve("game-twin/index.js"), "twin"); // shares the game folder's name as a prefix
        Files.createSymbolicLink(game.resolve("link-in"), Path.of("sub/inner.txt"));
        Files.createSymbolicLink(game.resolve("link-out"), root.resolve("outside/secret.txt"));
        Files.createSymbolicLink(game.resolve("dir-out"), root.resolve("outside"));
        Files.createSymbolicLink(game.resolve("twin"), root.resolve("game-twin"));
        Files.createSymbolicLink(sys.resolve("to-game"), game.resolve("index.js"));
        Files.createDirectories(game.resolve("empty-dir"));

        Object[][] cases = {
            {"index.js", "game index"},
            {"vornix.js", "game bootstrap"},
            {"/Sys/vornix.js", "stock bootstrap"},
            {"./index.js", "game index"},
            {"sub/inner.txt", "inner"},
            {"sub//inner.txt", "inner"},
            {"sub/../index.js", "game index"},
            {"sub/./inner.txt", "inner"},
            {"link-in", "inner"},
            {"missing.js", MISSING},
            {"sub", MISSING},
            {"empty-dir", MISSING},
            {"", MISSING},
            {"/Sys/missing.js", MISSING},
            {"../outside/secret.txt", REFUSED},
            {"sub/../../outside/secret.txt", REFUSED},
            {"..", REFUSED},
            {"../game/index.js", REFUSED},
            {"/etc/passwd", REFUSED},
            {"/index.js", REFUSED},
            {"//Sys/vornix.js", REFUSED},
            {"/Sys/../game/index.js", REFUSED},
            {"/Sys/../outside/secret.txt", REFUSED},
            {"/Sys/to-game", REFUSED},
            {"link-out", REFUSED},
            {"dir-out/secret.txt", REFUSED},
            {"twin/index.js", REFUSED},
            {"index.js\0.png", REFUSED},
        };
        for (Object[] c : cases) {
            String name = (String) c[0];
            String expected = (String) c[1];
            Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
            Assets assets = new Assets(game, sys, captured.console);
            byte[] content = assets.read(name);
            String shown = "'" + name.replace("\0", "\\0") + "'";
            if (expected.equals(REFUSED) || expected.equals(MISSING)) {
                Check.equal(0, content.length, shown + " answers an empty array");
                Check.equal(expected.equals(REFUSED), assets.resolve(name).refused, shown + " counts as refused");
                if (expected.equals(REFUSED)) {
                    Check.contains(captured.err(), "refused", shown + " logs why it is refused");
                } else {
                    Check.equal("", captured.all(), shown + " is missing quietly without --verbose");
                }
            } else {
                Check.equal(expected, new String(content, StandardCharsets.UTF_8), shown);
                Check.equal("", captured.all(), shown + " logs nothing");
            }
        }

        Fixtures.CapturedConsole verbose = new Fixtures.CapturedConsole(true);
        new Assets(game, sys, verbose.console).read("missing.js");
        Check.contains(verbose.out(), "missing.js", "--verbose names a missing asset");

        Assets noSystem = new Assets(game, root.resolve("no-such-sys"), new Fixtures.CapturedConsole(false).console);
        Check.equal(0, noSystem.read("/Sys/vornix.js").length, "without a system folder /Sys/ names are missing");
        Check.equal("game index", new String(noSystem.read("index.js"), StandardCharsets.UTF_8),
            "without a system folder game assets still read");
    }

    // ---- store

    private static void store() throws Exception {
        Path dir = Fixtures.tempDir("vornix-store").resolve("game");
        String[][] values = {
            {"plain", "value"},
            {"", "empty key"},
            {"empty value", ""},
            {"unicode \u00e9\u4e2d", "\ud83d\ude00 outside the BMP"},
            {"lone surrogate", "a\ud800b"},
            {"nul", "a\0b"},
            {"long", "x".repeat(100_000)},
        };
        try (Store store = Store.open(dir)) {
            Check.equal(null, store.get("plain"), "a new store is empty");
            for (String[] kv : values) store.set(kv[0], kv[1]);
            store.set("plain", "replaced");
            store.set("gone", "soon");
            store.remove("gone");
            store.remove("never there");
            try {
                Store.open(dir).close();
                Check.that(false, "a second open of a store in use fails");
            } catch (IOException e) {
                Check.contains(e.getMessage(), "in use", "the second open says the store is in use");
            }
        }
        try (Store store = Store.open(dir)) {
            for (String[] kv : values) {
                Check.equal(kv[0].equals("plain") ? "replaced" : kv[1], store.get(kv[0]), "reopened value of '" + kv[0] + "'");
            }
            Check.equal(null, store.get("gone"), "a removed key stays removed after reopening");
            Check.equal(values.length, store.size(), "reopened entry count");
            Check.equal(0L, store.droppedTail(), "a clean close leaves no torn tail");
        }

        Path bad = Fixtures.tempDir("vornix-store-bad");
        Files.write(bad.resolve(Store.JOURNAL), "not a journal at all".getBytes(StandardCharsets.UTF_8));
        try {
            Store.open(bad).close();
            Check.that(false, "a foreign file is not taken for a journal");
        } catch (IOException e) {
            Check.contains(e.getMessage(), "not a store journal", "a foreign file is refused");
        }
        Check.equal("not a journal at all", Files.readString(bad.resolve(Store.JOURNAL)), "a foreign file is left untouched");
    }

    /** A crash can cut the last record anywhere: every cut keeps exactly the earlier records. */
    private static void storeTornTail() throws Exception {
        Path dir = Fixtures.tempDir("vornix-store-torn");
        long beforeLast;
        try (Store store = Store.open(dir)) {
            store.set("a", "1");
            store.set("b", "2");
            store.set("a", "3");
            beforeLast = Files.size(dir.resolve(Store.JOURNAL));
            store.set("b", "four");
        }
        byte[] whole = Files.readAllBytes(dir.resolve(Store.JOURNAL));
        for (long cut = beforeLast; cut < whole.length; cut++) {
            Path copy = Fixtures.tempDir("vornix-store-cut");
            Files.write(copy.resolve(Store.JOURNAL), Arrays.copyOf(whole, (int) cut));
            try (Store store = Store.open(copy)) {
                Check.equal("3", store.get("a"), "cut at " + cut + ": a");
                Check.equal("2", store.get("b"), "cut at " + cut + ": b keeps its earlier value");
                Check.equal(cut - beforeLast, store.droppedTail(), "cut at " + cut + ": torn bytes reported");
                store.set("c", "after");
            }
            try (Store store = Store.open(copy)) {
                Check.equal("after", store.get("c"), "cut at " + cut + ": a write after the repair survives");
                Check.equal(0L, store.droppedTail(), "cut at " + cut + ": the repair is final");
            }
        }
        // A flipped bit in the last record is caught by its checksum.
        Path flipped = Fixtures.tempDir("vornix-store-flip");
        byte[] damaged = whole.clone();
        damaged[damaged.length - 2] ^= 0x10;
        Files.write(flipped.resolve(Store.JOURNAL), damaged);
        try (Store store = Store.open(flipped)) {
            Check.equal("2", store.get("b"), "a damaged last record is dropped");
        }
        // A journal created but cut before its header was written opens empty.
        Path headless = Fixtures.tempDir("vornix-store-header");
        Files.write(headless.resolve(Store.JOURNAL), Arrays.copyOf(whole, 3));
        try (Store store = Store.open(headless)) {
            Check.equal(0, store.size(), "a journal cut inside its header opens empty");
            store.set("k", "v");
        }
        try (Store store = Store.open(headless)) {
            Check.equal("v", store.get("k"), "and works afterwards");
        }
    }

    private static void storeRewrite() throws Exception {
        Path dir = Fixtures.tempDir("vornix-store-rewrite");
        String big = "v".repeat(10_000);
        try (Store store = Store.open(dir)) {
            for (int i = 0; i < 400; i++) {
                store.set("counter", big + i);
                store.set("key" + (i % 7), Integer.toString(i));
            }
        }
        long size = Files.size(dir.resolve(Store.JOURNAL));
        Check.that(size < 3 << 20, "rewrites keep the journal small: " + size + " bytes after 8 MB of writes");
        Check.that(!Files.exists(dir.resolve(Store.REWRITE)), "no rewrite file is left behind");
        // A rewrite cut short leaves its temporary file: it is ignored and removed.
        Files.write(dir.resolve(Store.REWRITE), new byte[] {1, 2, 3});
        try (Store store = Store.open(dir)) {
            Check.equal(big + 399, store.get("counter"), "the last value survives the rewrites");
            for (int k = 0; k < 7; k++) {
                int last = 399 - ((399 - k) % 7);
                Check.equal(Integer.toString(last), store.get("key" + k), "key" + k + " after rewrites");
            }
        }
        Check.that(!Files.exists(dir.resolve(Store.REWRITE)), "a stale rewrite file is removed on opening");
    }

    // ---- input timeline

    /** Records the reports a timeline delivers, one line each. */
    static final class Recorder implements InputSink {
        final List<String> lines = new ArrayList<>();

        @Override
        public void touch(int pointer, double x, double y, boolean down, boolean up) {
            lines.add("touch " + pointer + " " + x + " " + y + (down ? " down" : "") + (up ? " up" : ""));
        }

        @Override
        public void multitouch(int pointer, double x, double y) {
            lines.add("multitouch " + pointer + " " + x + " " + y);
        }

        @Override
        public void controller(int index, boolean connected, boolean[] buttons, float[] axes) {
            if (!connected) {
                lines.add("pad " + index + " off" + (buttons == null && axes == null ? "" : " with arrays"));
                return;
            }
            StringBuilder b = new StringBuilder("pad " + index + " on ");
            for (boolean pressed : buttons) b.append(pressed ? '1' : '0');
            b.append(' ').append(Arrays.toString(axes));
            lines.add(b.toString());
        }
    }

    private static void inputTimeline() throws Exception {
        InputTimeline timeline = InputTimeline.parse(List.of(
            "# a finger and a controller",
            "1 down 0 10.9 20   # trailing comment",
            "1 move 0 11 -0.5",
            "",
            "3 up 0 11 21",
            "3 TAP 1 5 6",
            "4 touch 2 7.25 8",
            "5 pad 1 connect",
            "5 pad 1 press 0 16",
            "6 pad 1 axis 0 0.5 5 -1",
            "6 pad 1 release 0",
            "7 pad 1 disconnect",
            "9 pad 3 press 2",
            "20 move 0 1 1"), "test");
        Recorder recorder = new Recorder();
        String[][] expectedByFrame = {
            {"touch 0 10.9 20.0 down", "touch 0 11.0 -0.5"},
            {},
            {"touch 0 11.0 21.0 up", "touch 1 5.0 6.0 down up"},
            {"multitouch 2 7.25 8.0"},
            {"pad 1 on 00000000000000000 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0]",
             "pad 1 on 10000000000000001 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0]"},
            {"pad 1 on 10000000000000001 [0.5, 0.0, 0.0, 0.0, 0.0, -1.0]",
             "pad 1 on 00000000000000001 [0.5, 0.0, 0.0, 0.0, 0.0, -1.0]"},
            {"pad 1 off"},
            {},
            {"pad 3 on 00100000000000000 [0.0, 0.0, 0.0, 0.0, 0.0, 0.0]"},
        };
        for (int frame = 1; frame <= expectedByFrame.length; frame++) {
            recorder.lines.clear();
            timeline.deliverUpTo(frame, recorder);
            Check.equal(Arrays.asList(expectedByFrame[frame - 1]), recorder.lines, "reports of frame " + frame);
        }
        Check.equal(1, timeline.undelivered(), "the report of frame 20 waits");
        recorder.lines.clear();
        timeline.deliverUpTo(25, recorder);
        Check.equal(List.of("touch 0 1.0 1.0"), recorder.lines, "a skipped frame's reports come with the next frame drawn");
        Check.equal(0, timeline.undelivered(), "all delivered");
    }

    private static void sourceMaps() {
        // Segments with negative deltas ('D' is -1), a name field, a line
        // without segments and a segment of one field (no source).
        SourceMaps.SourceMap map = SourceMaps.SourceMap.parse(
            "{\"version\":3,\"sourceRoot\":\"src\",\"sources\":[\"a.js\",\"b\\u002ejs\"],\"names\":[\"run\"],"
                + "\"mappings\":\"AAAA,KAAKA;;ECCA,IAAD,E;A\"}",
            source -> "game/" + source);
        String[][] cases = {
            // generated line, column -> source:line:column name
            {"1", "1", "game/src/a.js:1:1 null"},
            {"1", "5", "game/src/a.js:1:1 null"},
            {"1", "6", "game/src/a.js:1:6 run"},
            {"1", "99", "game/src/a.js:1:6 run"},
            // The original column goes on from the line before (5), then back one.
            {"3", "3", "game/src/b.js:2:6 null"},
            {"3", "7", "game/src/b.js:2:5 null"},
            // Past a segment without a source: the last one with one.
            {"3", "9", "game/src/b.js:2:5 null"},
        };
        for (String[] c : cases) {
            SourceMaps.Original o = map.find(Integer.parseInt(c[0]), Integer.parseInt(c[1]));
            Check.equal(c[2], o == null ? "none" : o.source + ":" + o.line + ":" + o.column + " " + o.name,
                "line " + c[0] + " column " + c[1]);
        }
        Check.that(map.find(2, 1) == null, "a line without mappings maps nowhere");
        Check.that(map.find(9, 1) == null, "a line past the map maps nowhere");
        for (String bad : new String[] {"{\"version\":2,\"mappings\":\"\"}", "{\"version\":3}", "[1,2]",
                "{\"version\":3,\"sources\":[],\"mappings\":\"A!\"}", "{\"version\":3,\"mappings\":\"AA\"}",
                "{\"version\":3,\"mappings\":\"g\"}", "{\"version\":3,\"mappings\":\"AAAA\"", "{\"a\":\"\\u12\"}"}) {
            try {
                SourceMaps.SourceMap.parse(bad, source -> source);
                Check.that(false, "'" + bad + "' is refused");
            } catch (IllegalArgumentException e) {
                Check.that(e.getMessage() != null && !e.getMessage().isEmpty(), "'" + bad + "' is refused with a reason");
            }
        }
        Check.equal("app.js.map", SourceMaps.mappingUrl("code();\n//# sourceMappingURL=old.map\nmore();\n//# sourceMappingURL=app.js.map\n\n"),
            "the last comment names the map");
        Check.equal(null, SourceMaps.mappingUrl("//# sourceMappingURL=early.map\ncode();\n"), "a comment before code is no map's");
        Check.equal("x.map", SourceMaps.mappingUrl("code();\n/*# sourceMappingURL=x.map */"), "the block comment form");
        Check.equal("src/a.ts", SourceMaps.sibling("dist/app.js.map", "../src/a.ts"), "a source beside the map");
        Check.equal("a.ts", SourceMaps.sibling("app.js.map", "webpack://game/a.ts"), "a source of a bundler's own scheme");
    }

    private static void inputTimelineErrors() {
        String[][] cases = {
            {"0 down 0 1 1", "frame 0 is outside 1 to"},
            {"x down 0 1 1", "frame 'x' is not a whole number"},
            {"2 down 0 1", "'down' takes 3 values, found 2"},
            {"2 down 0 1 2 3", "'down' takes 3 values, found 4"},
            {"2 down -1 1 2", "pointer -1 is outside"},
            {"2 down 0 NaN 2", "x 'NaN' is not a number"},
            {"2 jump 0 1 2", "unknown action 'jump'"},
            {"2", "missing action"},
            {"2 pad 4 connect", "controller 4 is outside 0 to 3"},
            {"2 pad 0 press", "'press' needs at least one button"},
            {"2 pad 0 press 17", "button 17 is outside 0 to 16"},
            {"2 pad 0 axis 6 0.5", "axis 6 is outside 0 to 5"},
            {"2 pad 0 axis 0", "'axis' needs pairs"},
            {"2 pad 0 axis 0 1.5", "axis value 1.5 is outside -1 to 1"},
            {"2 pad 0 wiggle", "unknown pad action 'wiggle'"},
            {"2 pad 0 connect now", "'pad' takes 2 values, found 3"},
            {"4 tap 0 10 10\0", "control character U+0000 at column 14"},
            {"4 tap\0 0 10 10", "control character U+0000 at column 6"},
            {"4\u0001 tap 0 10 10", "control character U+0001 at column 2"},
            {"9".repeat(1_000_000) + " tap 0 1 1", "frame '" + "9".repeat(40) + "...' (1000000 characters) is not a whole number"},
            {"2 down 0 " + "1".repeat(1_000_000) + "x 1", "x '" + "1".repeat(40) + "...' (1000001 characters) is not a number"},
        };
        for (String[] c : cases) {
            try {
                InputTimeline.parse(List.of("# first line", c[0]), "test");
                Check.that(false, "'" + c[0] + "' is refused");
            } catch (InputTimeline.FormatException e) {
                Check.contains(e.getMessage(), c[1], "'" + c[0] + "'");
                Check.contains(e.getMessage(), "test:2:", "'" + c[0] + "' names its line");
                Check.that(e.getMessage().length() < 200, "the message of a line of " + c[0].length() + " characters is short");
            }
        }
        try {
            InputTimeline.parse(List.of("5 move 0 1 1", "4 move 0 1 1"), "test");
            Check.that(false, "frames that go back are refused");
        } catch (InputTimeline.FormatException e) {
            Check.contains(e.getMessage(), "test:2: frame 4 comes after frame 5", "frames that go back");
        }
    }

    // ---- images

    static byte[] encode(BufferedImage image, String format) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        Check.that(ImageIO.write(image, format, out), "ImageIO writes " + format);
        return out.toByteArray();
    }

    /** Records uploads instead of making GL calls. */
    static final class UploadRecorder implements DesktopHost.Uploader {
        final List<String> uploads = new ArrayList<>();
        byte[] lastPixels;

        @Override
        public void upload(int target, int level, int width, int height, byte[] rgba) {
            uploads.add(target + " " + level + " " + width + "x" + height);
            lastPixels = rgba;
        }
    }

    private static void images() throws Exception {
        Path game = Fixtures.tempDir("vornix-images");
        BufferedImage small = new BufferedImage(3, 2, BufferedImage.TYPE_INT_ARGB);
        int[] argb = {0xffff0000, 0x8000ff00, 0x000000ff, 0xff102030, 0x40ffffff, 0xff000000};
        small.setRGB(0, 0, 3, 2, argb, 0, 3);
        byte[] png = encode(small, "png");
        Files.write(game.resolve("small.png"), png);
        BufferedImage photo = new BufferedImage(40, 24, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 24; y++) for (int x = 0; x < 40; x++) photo.setRGB(x, y, 0x2060c0);
        byte[] jpeg = encode(photo, "jpg");
        Files.write(game.resolve("photo.jpg"), jpeg);
        Files.write(game.resolve("bad.png"), Arrays.copyOf(png, png.length / 2));
        Fixtures.write(game.resolve("text.png"), "this is no image");

        Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
        UploadRecorder recorder = new UploadRecorder();
        DesktopHost host = host(captured, game, recorder, new Payments());

        Check.equal(new int[] {3, 2}, host.texImage2D(3553, 0, png, 0), "PNG answers [width, height]");
        Check.equal(List.of("3553 0 3x2"), recorder.uploads, "PNG is uploaded to its target and level");
        byte[] expected = {
            (byte) 255, 0, 0, (byte) 255, 0, (byte) 255, 0, (byte) 128, 0, 0, (byte) 255, 0,
            16, 32, 48, (byte) 255, (byte) 255, (byte) 255, (byte) 255, 64, 0, 0, 0, (byte) 255};
        Check.equal(expected, recorder.lastPixels, "straight RGBA, top row first");

        recorder.uploads.clear();
        Check.equal(new int[] {40, 24}, host.texImage2D(34069, 2, jpeg, 0), "JPEG answers [width, height]");
        Check.equal(List.of("34069 2 40x24"), recorder.uploads, "JPEG upload keeps target and level");
        byte[] p = recorder.lastPixels;
        Check.that(Math.abs((p[0] & 0xff) - 0x20) < 8 && Math.abs((p[1] & 0xff) - 0x60) < 8
            && Math.abs((p[2] & 0xff) - 0xc0) < 8 && (p[3] & 0xff) == 255, "JPEG colours survive decoding");

        Check.equal("", captured.all(), "good images log nothing");
        Object[][] undecodable = {
            {"empty", new byte[0]},
            {"no array", null},
            {"text", "this is no image".getBytes(StandardCharsets.UTF_8)},
            {"truncated PNG", Arrays.copyOf(png, png.length / 2)},
            {"PNG signature only", Arrays.copyOf(png, 8)},
        };
        for (Object[] c : undecodable) {
            recorder.uploads.clear();
            captured.clear();
            Check.equal(new int[] {0, 0}, host.texImage2D(3553, 0, (byte[]) c[1], 0), c[0] + " answers [0, 0]");
            Check.equal(List.of(), recorder.uploads, c[0] + " uploads nothing");
            Check.contains(captured.err(), "not decoded", c[0] + " logs why");
        }

        Object[][] dimensions = {
            {"small.png", new int[] {3, 2}},
            {"photo.jpg", new int[] {40, 24}},
            {"text.png", new int[] {0, 0}},
            {"missing.png", new int[] {0, 0}},
            {"../small.png", new int[] {0, 0}},
        };
        for (Object[] c : dimensions) {
            captured.clear();
            Check.equal(c[1], host.getImageDimensions((String) c[0]), "getImageDimensions('" + c[0] + "')");
            if (((int[]) c[1])[0] == 0) Check.contains(captured.err(), (String) c[0], c[0] + " logs why it has no size");
        }
        Check.equal(new int[] {3, 2}, host.getImageDimensions("bad.png"), "a PNG cut after its header still has a size");
    }

    /** Counts the bytes that the image reader takes from the stream. */
    static final class CountingStream extends FilterInputStream {
        long count;

        CountingStream(InputStream in) { super(in); }

        @Override
        public int read() throws IOException {
            int b = super.read();
            if (b >= 0) count++;
            return b;
        }

        @Override
        public int read(byte[] b, int off, int len) throws IOException {
            int n = super.read(b, off, len);
            if (n > 0) count += n;
            return n;
        }
    }

    private static void imageHeaderOnly() throws Exception {
        BufferedImage noise = new BufferedImage(512, 512, BufferedImage.TYPE_INT_RGB);
        Random random = new Random(7);
        for (int y = 0; y < 512; y++) for (int x = 0; x < 512; x++) noise.setRGB(x, y, random.nextInt());
        for (String format : new String[] {"png", "jpg"}) {
            byte[] encoded = encode(noise, format);
            CountingStream counting = new CountingStream(new ByteArrayInputStream(encoded));
            Check.equal(new int[] {512, 512}, Images.dimensions(counting), format + " dimensions");
            Check.that(counting.count < 64 * 1024 && counting.count < encoded.length / 4,
                format + ": reading the size took " + counting.count + " of " + encoded.length + " bytes");
        }
    }

    // ---- payments

    private static void payments() throws Exception {
        Path dir = Fixtures.tempDir("vornix-payments");
        Path config = Fixtures.write(dir.resolve("payments.properties"), String.join("\n",
            "type = test-store",
            "request.default = deny",
            "request.gold100 = approve",
            "receipt.default = -1",
            "receipt.forged = 0",
            "receipt.gold100 = 7"));
        Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
        DesktopHost host = host(captured, dir, new UploadRecorder(), Payments.fromFile(config));
        host.paymentInit("shop");
        Check.equal("test-store", host.paymentGetType(), "configured type");
        Check.equal(true, host.paymentRequestPayment("gold100"), "an approved product");
        Check.equal(false, host.paymentRequestPayment("gems"), "request.default denies");
        Check.equal(7, host.paymentCheckReceipt("gold100"), "a configured receipt answer wins");
        Check.equal(0, host.paymentCheckReceipt("forged"), "a receipt configured invalid");
        Check.equal(-1, host.paymentCheckReceipt("unknown"), "receipt.default");
        host.paymentExit();
        String log = captured.out();
        for (String line : new String[] {"init 'shop'", "type is 'test-store'", "request 'gold100' approved",
                "request 'gems' denied", "receipt 'unknown' checked: -1", "payment: exit"}) {
            Check.contains(log, line, "payments are logged");
        }

        Payments open = new Payments();
        Check.equal("local", open.type(), "the default type");
        Check.equal(true, open.request("anything"), "without a file every request is approved");
        Check.equal(1, open.checkReceipt("anything"), "a product bought in this run has a valid receipt");
        Check.equal(0, open.checkReceipt("never bought"), "other receipts are invalid");

        String[][] bad = {{"request.x = maybe", "approve or deny"}, {"receipt.x = yes", "must be an integer"}};
        for (String[] c : bad) {
            Path file = Fixtures.write(dir.resolve("bad.properties"), c[0]);
            try {
                Payments.fromFile(file);
                Check.that(false, "'" + c[0] + "' is refused");
            } catch (IOException e) {
                Check.contains(e.getMessage(), c[1], "'" + c[0] + "'");
            }
        }
    }

    // ---- audio

    private static void audio() throws Exception {
        Path game = Fixtures.tempDir("vornix-audio");
        AudioFormat format = new AudioFormat(22050, 16, 1, true, false);
        byte[] samples = new byte[2205 * 2];
        try (AudioInputStream in = new AudioInputStream(new ByteArrayInputStream(samples), format, 2205)) {
            AudioSystem.write(in, AudioFileFormat.Type.WAVE, game.resolve("beep.wav").toFile());
        }
        Fixtures.write(game.resolve("noise.wav"), "not a sound");
        Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
        DesktopHost host = host(captured, game, new UploadRecorder(), new Payments());
        Object[][] cases = {
            {0, "beep.wav", true, Audio.PLAY, "audio (no device): play channel 0 'beep.wav' looping", null},
            {1, "beep.wav", false, Audio.PLAY, "play channel 1 'beep.wav'\n", null},
            {1, "", false, Audio.PAUSE, "pause channel 1", null},
            {1, "", false, Audio.RESUME, "resume channel 1", null},
            {1, "0.25", false, Audio.VOLUME, "volume of channel 1 0.25", null},
            {1, "loud", false, Audio.VOLUME, null, "volume 'loud' is not a number"},
            {-1, "", false, Audio.STOP, "stop channel -1", null},
            {0, "beep.wav", false, Audio.PRELOAD, "preload 'beep.wav'", null},
            {2, "noise.wav", false, Audio.PLAY, "play channel 2 'noise.wav'", "is not a sound the player reads"},
            {2, "../beep.wav", false, Audio.PLAY, "play channel 2", "refused"},
            {3, "x", false, 42, null, "unknown command 42"},
        };
        for (Object[] c : cases) {
            captured.clear();
            host.handleAudio((Integer) c[0], (String) c[1], (Boolean) c[2], (Integer) c[3]);
            String what = "handleAudio" + Arrays.toString(c).replace("\n", "");
            if (c[4] != null) Check.contains(captured.out(), (String) c[4], what);
            if (c[5] != null) {
                Check.contains(captured.err(), (String) c[5], what);
            } else {
                Check.equal("", captured.err(), what + " warns of nothing");
            }
        }
    }

    // ---- options

    private static void options() throws Exception {
        Options o = Options.parse(new String[] {"game", "--size", "320x200", "--frames=5", "--screenshot", "s.png",
            "--window", "--input", "in.txt", "--storage=st", "--payments", "p.properties", "--no-audio", "--verbose"});
        Check.equal(Path.of("game"), o.gameDir, "game folder");
        Check.equal(320, o.width, "width");
        Check.equal(200, o.height, "height");
        Check.equal(5, o.frames, "frames");
        Check.equal(Path.of("s.png"), o.screenshot, "screenshot");
        Check.that(o.window && !o.audio && o.verbose, "flags");
        Check.equal(Path.of("in.txt"), o.input, "input");
        Check.equal(Path.of("st"), o.storage, "storage");
        Check.equal(Path.of("p.properties"), o.payments, "payments");
        Options defaults = Options.parse(new String[0]);
        Check.that(defaults.gameDir == null && defaults.frames == -1 && defaults.width == 640 && defaults.height == 480
            && !defaults.window && defaults.audio, "defaults");
        Check.equal(Path.of("--odd"), Options.parse(new String[] {"--", "--odd"}).gameDir, "'--' ends the options");
        Check.that(Options.parse(new String[] {"-h"}).help, "-h asks for help");
        String longest = "x".repeat(54);
        Options realtime = Options.parse(new String[] {"--main", longest, "--realtime"});
        Check.equal(longest, realtime.main, "a main script of 54 bytes fits on the wall clock");
        Check.equal("_file='" + longest + "';", realtime.startStatement(longest), "its start-up statement names it");
        Check.equal(63, realtime.startStatement(longest).length(), "and takes the library's 63 bytes");
        Options fixed = Options.parse(new String[] {"--main", longest.substring(13)});
        Check.equal("_file='" + longest.substring(13) + "';_fixedFps=60;", fixed.startStatement(fixed.main),
            "headless, the statement also fixes the clock");
        Check.equal(63, fixed.startStatement(fixed.main).length(), "in the same 63 bytes");
        Check.that(!Options.parse(new String[] {"--window"}).fixedClock(), "a window runs on the wall clock");
        Options limits = Options.parse(new String[] {"--frame-limit", "0.5", "--screenshot-at=30,10,30", "--continue-after-oom"});
        Check.that(limits.frameLimit == 0.5 && defaults.frameLimit == 10 && limits.continueAfterOom
            && !defaults.continueAfterOom, "frame limit and out-of-memory choice");
        Check.equal(List.of(10, 30), List.copyOf(limits.screenshotAt), "--screenshot-at frames, sorted, once each");
        Object[][] shots = {
            {"shot.png", "png", "shot-7.png"},
            {"dir.d/shot", "png", "dir.d/shot-7"},
            {"Shot.JPG", "jpg", "Shot-7.JPG"},
            {"a.b.jpeg", "jpg", "a.b-7.jpeg"},
            {".hidden", "png", ".hidden-7"},
            {"shot.gif", null, "shot-7.gif"},
        };
        for (Object[] c : shots) {
            Path file = Path.of((String) c[0]);
            Check.equal(c[1], Main.imageFormat(file), c[0] + ": format");
            Check.equal(Path.of((String) c[2]), Main.numbered(file, 7), c[0] + ": the screenshot of frame 7");
        }

        String[][] errors = {
            {"--frames", "needs a value"},
            {"--frames 0", "from 1 to"},
            {"--frames ten", "not 'ten'"},
            {"--size 640", "wants WxH"},
            {"--size 0x10", "from 1 to 8192"},
            {"--size 10x-3", "from 1 to 8192"},
            {"--bogus", "unknown option '--bogus'"},
            {"a b", "more than one game folder"},
            {"--window=yes", "takes no value"},
            {"--screenshot a.png --no-screenshot", "exclude each other"},
            {"--main it's.js", "without quotes"},
            {"--main " + "x".repeat(55) + " --realtime", "at most 54 bytes"},
            {"--main " + "x".repeat(42), "at most 41 bytes (with the fixed clock)"},
            {"--realtime=yes", "takes no value"},
            {"--frame-limit -1", "from 0 (no limit)"},
            {"--frame-limit NaN", "not 'NaN'"},
            {"--screenshot-at 3,,4", "--screenshot-at wants a whole number"},
            {"--screenshot-at 0", "from 1 to"},
            {"--continue-after-oom=no", "takes no value"},
        };
        for (String[] c : errors) {
            try {
                Options.parse(c[0].split(" "));
                Check.that(false, "'" + c[0] + "' is a usage error");
            } catch (Options.UsageException e) {
                Check.contains(e.getMessage(), c[1], "'" + c[0] + "'");
            }
        }
        Check.contains(Options.HELP, "--input FILE", "help names the options");
        Check.contains(Options.HELP, "exit status", "help explains the exit statuses");
    }

    // ---- window input

    private static void keyboardAndJoystick() throws Exception {
        Keyboard keyboard = Keyboard.create();
        Pad pad = new Pad();
        Check.that(!keyboard.apply('m', true, pad) && !pad.connected, "an unmapped key leaves the controller alone");
        Object[][] presses = {
            // keysym, button, axis, axis value
            {(int) 'z', 0, -1, 0f},
            {(int) ' ', 0, -1, 0f},
            {(int) 's', 3, -1, 0f},
            {0xff0d, 9, -1, 0f}, // Return
            {0xff51, 14, 0, -1f}, // Left
            {0xff53, 15, 0, 1f}, // Right
            {0xff52, 12, 1, -1f}, // Up
            {0xff54, 13, 1, 1f}, // Down
            {(int) 'l', -1, 2, 1f},
            {(int) 'i', -1, 3, -1f},
        };
        for (Object[] c : presses) {
            int key = (Integer) c[0], button = (Integer) c[1], axis = (Integer) c[2];
            Pad p = new Pad();
            Keyboard k = Keyboard.create();
            String what = "key 0x" + Integer.toHexString(key);
            Check.that(k.apply(key, true, p) && p.connected, what + " drives controller 0");
            for (int b = 0; b < Pad.BUTTONS; b++) Check.equal(b == button, p.buttons[b], what + " button " + b);
            for (int a = 0; a < Pad.AXES; a++) Check.equal(a == axis ? (Float) c[3] : 0f, p.axes[a], what + " axis " + a);
            k.apply(key, false, p);
            Check.that(button < 0 || !p.buttons[button], what + " released");
            Check.equal(0f, axis < 0 ? 0f : p.axes[axis], what + " released centres the axis");
        }
        keyboard.apply(0xff51, true, pad);
        keyboard.apply(0xff53, true, pad);
        Check.equal(0f, pad.axes[0], "left and right together cancel out");
        keyboard.apply(0xff51, false, pad);
        Check.equal(1f, pad.axes[0], "releasing left leaves right");

        // A joystick device gives 8-byte events: time, value, type (1 button, 2 axis, 0x80 initial), number.
        Path device = Fixtures.tempDir("vornix-joystick").resolve("js0");
        java.nio.ByteBuffer events = java.nio.ByteBuffer.allocate(5 * 8).order(java.nio.ByteOrder.LITTLE_ENDIAN);
        short[][] records = {{1, 0x81, 3}, {0, 0x01, 3}, {1, 0x01, 5}, {-32767, 0x02, 1}, {16384, 0x02, 0}};
        for (short[] r : records) events.putInt(0).putShort(r[0]).put((byte) r[1]).put((byte) r[2]);
        Files.write(device, events.array());
        Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
        Joystick joystick = Joystick.open(device, captured.console);
        Check.that(joystick != null, "a readable device opens");
        Check.that(Joystick.open(device.resolveSibling("js9"), captured.console) == null, "a missing device is no joystick");
        Pad stick = new Pad();
        boolean changed = false;
        for (int i = 0; i < 500 && !(stick.buttons[5] && !stick.connected); i++) {
            changed |= joystick.drainInto(stick);
            Thread.sleep(10);
        }
        Check.that(changed, "the joystick's events change controller 0");
        Check.that(!stick.connected, "the end of the device disconnects it");
        Check.that(!stick.buttons[3] && stick.buttons[5], "button events, the initial state included, in order");
        Check.equal(-32767f / 32767f, stick.axes[1], "axis scaled to -1");
        Check.equal(16384f / 32767f, stick.axes[0], "axis scaled");
        Check.contains(captured.out(), "drives controller 0", "the player says which device it reads");
    }

    // ---- the host

    static DesktopHost host(Fixtures.CapturedConsole captured, Path game, DesktopHost.Uploader uploader, Payments payments)
            throws IOException {
        Assets assets = new Assets(game, null, captured.console);
        Path storeDir = DesktopHost.storeDirFor(Fixtures.tempDir("vornix-host-store"), assets.gameRoot());
        return new DesktopHost(captured.console, assets, storeDir, payments, new Audio(assets, captured.console, false),
            uploader);
    }

    private static void hostServices() throws Exception {
        Path game = Fixtures.tempDir("vornix-host");
        Fixtures.write(game.resolve("index.js"), "// game");
        Fixtures.CapturedConsole captured = new Fixtures.CapturedConsole(false);
        Path storage = Fixtures.tempDir("vornix-host-storage");
        Assets assets = new Assets(game, null, captured.console);
        Path storeDir = DesktopHost.storeDirFor(storage, assets.gameRoot());
        DesktopHost host = new DesktopHost(captured.console, assets, storeDir, new Payments(),
            new Audio(assets, captured.console, false), new UploadRecorder());

        Check.equal(0, host.scriptErrors(), "no errors at first");
        host.error("ReferenceError: x is not defined", "index.js", 12);
        host.error("SyntaxError: Unexpected token", "level.js", 2);
        Check.equal(2, host.scriptErrors(), "errors are counted");
        Check.contains(captured.err(), "index.js:12: ReferenceError: x is not defined", "an error names script and line");

        // The stack comes from the library's error line that comes just before the report.
        String[][] stacks = {
            {"Error calling: _GLDrawFrame:3:Error: boom:\nError: boom\n    at f (index.js:3:9)\n    at _GLDrawFrame (index.js:5:3)",
             "Error: boom", "at f (index.js:3:9)|at _GLDrawFrame (index.js:5:3)"},
            {"Error calling: _GLDrawFrame:3:Error: a:\nb:\nError: a:\nb:\n    at g (x.js:1:1)", "Error: a:\nb:",
             "at g (x.js:1:1)"},
            {"Error calling: _GLDrawFrame:1:plain:\n", "plain", ""},
            {"Error compiling/running script: index.js:2:SyntaxError: Unexpected token '(':\nSyntaxError: Unexpected token '('",
             "SyntaxError: Unexpected token '('", ""},
            {"Error calling: f:1:Error: at the door:\nError: at the door\n    at f (a.js:1:1)", "Error: at the door",
             "at f (a.js:1:1)"},
        };
        for (String[] c : stacks) {
            Check.equal(c[2], String.join("|", DesktopHost.stackOf(c[0], c[1])), "stack of '" + c[1] + "'");
        }
        Check.equal(List.of(), DesktopHost.stackOf(null, "x"), "no log line, no stack");
        captured.clear();
        host.libraryLine(stacks[0][0]);
        host.error("Error: boom", "index.js", 3);
        host.error("Error: boom", "index.js", 3);
        Check.equal("[error] index.js:3: Error: boom (boot)\n    at f (index.js:3:9)\n    at _GLDrawFrame (index.js:5:3)\n"
            + "[error] index.js:3: Error: boom (boot)\n", captured.err().replace(System.lineSeparator(), "\n"),
            "a report prints the stack of the line before it, and only that report");

        host.log("hello from the game");
        Check.contains(captured.out(), "hello from the game", "log prints the line");
        host.vibrate("200");
        Check.contains(captured.out(), "vibrate: 200", "vibrate is logged");

        Path marker = game.resolve("executed-marker");
        host.execute("touch " + marker);
        Check.equal(List.of("touch " + marker), host.executed(), "execute is recorded");
        Check.that(!Files.exists(marker), "execute runs nothing");
        Check.contains(captured.out(), "not run", "execute says it ran nothing");

        Check.equal(null, host.storeGetString("k"), "unknown key answers null");
        Check.that(!Files.exists(storeDir), "the store is made only when a game uses it");
        host.storeSetString("k", "v");
        host.storeSetString("n", "5");
        host.storeRemove("n");
        Check.equal("v", host.storeGetString("k"), "a stored value");
        host.close();
        DesktopHost again = new DesktopHost(captured.console, new Assets(game, null, captured.console), storeDir,
            new Payments(), new Audio(assets, captured.console, false), new UploadRecorder());
        Check.equal("v", again.storeGetString("k"), "the value persists for the next run");
        Check.equal(null, again.storeGetString("n"), "the removal persists too");
        again.close();

        Path other = Fixtures.tempDir("vornix-host-other");
        Check.that(!DesktopHost.storeDirFor(storage, other).equals(storeDir), "another game has another store");
        Check.equal(storeDir, DesktopHost.storeDirFor(storage, assets.gameRoot()), "the same game finds its store again");

        // A store that cannot be opened keeps values in memory for the run, with a warning.
        Path blocked = Fixtures.write(storage.resolve("blocked"), "a file where the store folder should be");
        captured.clear();
        DesktopHost memoryOnly = new DesktopHost(captured.console, assets, blocked.resolve("game"), new Payments(),
            new Audio(assets, captured.console, false), new UploadRecorder());
        memoryOnly.storeSetString("k", "kept");
        Check.equal("kept", memoryOnly.storeGetString("k"), "values are kept in memory when the store cannot open");
        Check.contains(captured.err(), "in memory only", "and the player says so");
        memoryOnly.close();

        Fixtures.CapturedConsole quiet = new Fixtures.CapturedConsole(false);
        Assets quietAssets = new Assets(game, null, quiet.console);
        Check.equal(0, new DesktopHost(quiet.console, quietAssets, storeDir, new Payments(),
            new Audio(quietAssets, quiet.console, false), new UploadRecorder()).readAsset("/etc/passwd").length,
            "the host refuses escapes too");
        Check.contains(quiet.err(), "refused", "and logs it");
        Check.equal("// game", new String(host.readAsset("index.js"), StandardCharsets.UTF_8), "the host reads assets");
    }
}
