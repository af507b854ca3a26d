package net.halvo.vornix.player;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CoderResult;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/**
 * A timeline of input reports to replay at given frames (--input FILE), so
 * that a game's input can be tested without a window. One report per line:
 *
 *   FRAME down P X Y       pointer P goes down at (X, Y)      touch, down
 *   FRAME move P X Y       pointer P moves to (X, Y)          touch
 *   FRAME up P X Y         pointer P goes up at (X, Y)        touch, up
 *   FRAME tap P X Y        down and up in one report          touch, down and up
 *   FRAME touch P X Y      a multitouch coordinate report     multitouch
 *   FRAME pad C connect    controller C connected, all released and centred
 *   FRAME pad C disconnect
 *   FRAME pad C press B...    buttons B (0-16) pressed
 *   FRAME pad C release B...  buttons B released
 *   FRAME pad C axis J V [J V...]  axis J (0-5) set to V (-1 to 1)
 *
 * FRAME counts from 1: the reports of frame F are delivered in file order
 * right before the F-th frame is drawn. Frames may not go back. A pad report
 * sends controller C's whole state; press, release and axis also mark it
 * connected. Blank lines and text after '#' are ignored.
 */
final class InputTimeline {
    /** One report, with the frame it belongs to. */
    static final class Event {
        final int frame;
        final int line;
        final String text;
        private final Delivery delivery;

        Event(int frame, int line, String text, Delivery delivery) {
            this.frame = frame;
            this.line = line;
            this.text = text;
            this.delivery = delivery;
        }

        void deliver(InputSink sink) { delivery.to(sink); }
    }

    interface Delivery {
        void to(InputSink sink);
    }

    static final class FormatException extends Exception {
        private static final long serialVersionUID = 1L;

        FormatException(String where, int line, String message) {
            super(where + ":" + line + ": " + message);
        }
    }

    private final List<Event> events;
    private int next;

    private InputTimeline(List<Event> events) {
        this.events = events;
    }

    static InputTimeline empty() { return new InputTimeline(Collections.emptyList()); }

    /** Reads the file; an IOException's message says plainly what is wrong ("no such file"). */
    static InputTimeline read(Path file) throws IOException, FormatException {
        byte[] bytes;
        try {
            if (Files.isDirectory(file)) throw new IOException("it is a folder");
            bytes = Files.readAllBytes(file);
        } catch (IOException e) {
            throw new IOException(Console.why(e), e);
        }
        return parse(List.of(utf8(bytes).split("\r?\n", -1)), file.toString());
    }

    /** The bytes as UTF-8 text; else an IOException that gives the offset of the first bad byte. */
    static String utf8(byte[] bytes) throws IOException {
        CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
            .onMalformedInput(CodingErrorAction.REPORT).onUnmappableCharacter(CodingErrorAction.REPORT);
        ByteBuffer in = ByteBuffer.wrap(bytes);
        CharBuffer out = CharBuffer.allocate(bytes.length);
        CoderResult result = decoder.decode(in, out, true);
        if (result.isError()) throw new IOException("not UTF-8 text at byte " + in.position());
        decoder.flush(out);
        return out.flip().toString();
    }

    /** A word of the file as a message quotes it: a long one by its start and length. */
    static String quote(String word) {
        final int most = 40;
        if (word.length() <= most) return "'" + word + "'";
        return "'" + word.substring(0, most) + "...' (" + word.length() + " characters)";
    }

    static InputTimeline parse(List<String> lines, String where) throws FormatException {
        List<Event> events = new ArrayList<>();
        Pad[] pads = new Pad[4];
        for (int i = 0; i < pads.length; i++) pads[i] = new Pad();
        int lastFrame = 1;
        for (int n = 0; n < lines.size(); n++) {
            int lineNumber = n + 1;
            String line = lines.get(n);
            int hash = line.indexOf('#');
            if (hash >= 0) line = line.substring(0, hash);
            // trim() would take control characters (a NUL) for blanks.
            for (int c = 0; c < line.length(); c++) {
                char ch = line.charAt(c);
                if (ch < 0x20 && ch != '\t' && ch != '\r' || ch == 0x7f) {
                    throw new FormatException(where, lineNumber, String.format(Locale.ROOT,
                        "control character U+%04X at column %d (words are separated by blanks)", (int) ch, c + 1));
                }
            }
            line = line.strip();
            if (line.isEmpty()) continue;
            String[] words = line.split("\\s+");
            Parser p = new Parser(words, where, lineNumber);
            int frame = p.integer(0, "frame", 1, Integer.MAX_VALUE);
            if (frame < lastFrame) {
                throw new FormatException(where, lineNumber, "frame " + frame + " comes after frame " + lastFrame);
            }
            lastFrame = frame;
            String action = p.word(1, "action").toLowerCase(Locale.ROOT);
            Delivery delivery;
            switch (action) {
                case "down":
                case "move":
                case "up":
                case "tap": {
                    p.count(5);
                    int pointer = p.integer(2, "pointer", 0, Integer.MAX_VALUE);
                    double x = p.number(3, "x");
                    double y = p.number(4, "y");
                    boolean down = action.equals("down") || action.equals("tap");
                    boolean up = action.equals("up") || action.equals("tap");
                    delivery = sink -> sink.touch(pointer, x, y, down, up);
                    break;
                }
                case "touch": {
                    p.count(5);
                    int pointer = p.integer(2, "pointer", 0, Integer.MAX_VALUE);
                    double x = p.number(3, "x");
                    double y = p.number(4, "y");
                    delivery = sink -> sink.multitouch(pointer, x, y);
                    break;
                }
                case "pad": {
                    int index = p.integer(2, "controller", 0, 3);
                    Pad pad = pads[index];
                    String what = p.word(3, "pad action").toLowerCase(Locale.ROOT);
                    switch (what) {
                        case "connect":
                            p.count(4);
                            pads[index] = pad = new Pad();
                            pad.connected = true;
                            break;
                        case "disconnect":
                            p.count(4);
                            pad.connected = false;
                            break;
                        case "press":
                        case "release":
                            if (words.length < 5) throw p.error(quote(what) + " needs at least one button");
                            for (int w = 4; w < words.length; w++) {
                                pad.buttons[p.integer(w, "button", 0, Pad.BUTTONS - 1)] = what.equals("press");
                            }
                            pad.connected = true;
                            break;
                        case "axis":
                            if (words.length < 6 || (words.length - 4) % 2 != 0) {
                                throw p.error("'axis' needs pairs of axis number and value");
                            }
                            for (int w = 4; w < words.length; w += 2) {
                                int axis = p.integer(w, "axis", 0, Pad.AXES - 1);
                                double value = p.number(w + 1, "axis value");
                                if (value < -1 || value > 1) throw p.error("axis value " + value + " is outside -1 to 1");
                                pad.axes[axis] = (float) value;
                            }
                            pad.connected = true;
                            break;
                        default:
                            throw p.error("unknown pad action " + quote(what) + " (connect, disconnect, press, release, axis)");
                    }
                    Pad state = pad.copy();
                    delivery = sink -> state.report(sink, index);
                    break;
                }
                default:
                    throw p.error("unknown action " + quote(action) + " (down, move, up, tap, touch, pad)");
            }
            events.add(new Event(frame, lineNumber, line, delivery));
        }
        return new InputTimeline(events);
    }

    List<Event> events() { return Collections.unmodifiableList(events); }

    /** Delivers the reports of the given frame (and any earlier one not yet delivered); answers how many. */
    int deliverUpTo(int frame, InputSink sink) {
        int delivered = 0;
        while (next < events.size() && events.get(next).frame <= frame) {
            events.get(next++).deliver(sink);
            delivered++;
        }
        return delivered;
    }

    /** The reports that were never delivered because the run ended first. */
    int undelivered() { return events.size() - next; }

    private static final class Parser {
        private final String[] words;
        private final String where;
        private final int line;

        Parser(String[] words, String where, int line) {
            this.words = words;
            this.where = where;
            this.line = line;
        }

        FormatException error(String message) { return new FormatException(where, line, message); }

        void count(int expected) throws FormatException {
            if (words.length != expected) {
                throw error(quote(words[1]) + " takes " + (expected - 2) + " values, found " + (words.length - 2));
            }
        }

        String word(int i, String what) throws FormatException {
            if (i >= words.length) throw error("missing " + what);
            return words[i];
        }

        int integer(int i, String what, int min, int max) throws FormatException {
            String w = word(i, what);
            int value;
            try {
                value = Integer.parseInt(w);
            } catch (NumberFormatException e) {
                throw error(what + " " + quote(w) + " is not a whole number");
            }
            if (value < min || value > max) {
                throw error(what + " " + value + " is outside " + min + " to " + max);
            }
            return value;
        }

        double number(int i, String what) throws FormatException {
            String w = word(i, what);
            try {
                double value = Double.parseDouble(w);
                if (Double.isNaN(value) || Double.isInfinite(value)) throw new NumberFormatException();
                return value;
            } catch (NumberFormatException e) {
                throw error(what + " " + quote(w) + " is not a number");
            }
        }
    }
}
