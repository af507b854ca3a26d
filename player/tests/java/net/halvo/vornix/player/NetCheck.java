package net.halvo.vornix.player;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The player's network host on its own, against the loopback server of the
 * network test (net_server.js), for what a page cannot see: the host's own
 * timeouts, the bytes it holds for a page that does not poll, its caps and
 * its cancels, read from the records poll() gives.
 *
 *   NetCheck HTTP_PORT
 *
 * Every check is printed; the exit status is 1 if any fails.
 */
public final class NetCheck {
    private NetCheck() {}

    private static boolean ok = true;
    private static String base;

    record Event(int kind, int id, int a, int b, String text, byte[] bytes) {}

    static List<Event> decode(byte[] batch) {
        List<Event> events = new ArrayList<>();
        if (batch == null) return events;
        ByteBuffer in = ByteBuffer.wrap(batch);
        while (in.remaining() > 0) {
            int kind = in.get() & 0xff;
            int id = in.getInt();
            int a = in.getInt();
            int b = in.getInt();
            byte[] text = new byte[in.getInt()];
            in.get(text);
            int count = in.getInt();
            byte[] bytes = null;
            if (count >= 0) {
                bytes = new byte[count];
                in.get(bytes);
            }
            events.add(new Event(kind, id, a, b, new String(text, StandardCharsets.UTF_8), bytes));
        }
        return events;
    }

    static void check(boolean condition, String what) {
        System.out.println((condition ? "ok    " : "FAIL  ") + what);
        if (!condition) ok = false;
    }

    /** Polls until an event of `kind` for `id` comes, or `millis` pass; the events seen. */
    static List<Event> pollUntil(Net net, int id, int kind, long millis) throws InterruptedException {
        List<Event> seen = new ArrayList<>();
        long until = System.nanoTime() + millis * 1_000_000L;
        while (System.nanoTime() < until) {
            for (Event e : decode(net.poll())) {
                seen.add(e);
                if (e.id == id && e.kind == kind) return seen;
            }
            Thread.sleep(10);
        }
        return seen;
    }

    static Event find(List<Event> events, int id, int kind) {
        for (Event e : events) if (e.id == id && e.kind == kind) return e;
        return null;
    }

    public static void main(String[] args) throws Exception {
        base = "http://127.0.0.1:" + args[0];
        ByteArrayOutputStream said = new ByteArrayOutputStream();
        Console console = new Console(new PrintStream(said, true), new PrintStream(said, true), false);
        Net net = new Net(console);

        // A server that never answers: the host's own timeout ends it.
        long started = System.nanoTime();
        check(net.request(1, "GET", base + "/hang", "", null, 300, 0, true), "a request is taken");
        Event failed = find(pollUntil(net, 1, Net.FAIL, 10000), 1, Net.FAIL);
        long took = (System.nanoTime() - started) / 1_000_000;
        check(failed != null && failed.a == Net.TIMEOUT && took >= 300 && took < 5000,
            "a server that never answers times out after 300 ms (took " + took + " ms: " + failed + ")");

        // A head, then silence: the same timeout, after the head. The limit
        // leaves a busy machine time to bring the head first.
        net.request(2, "GET", base + "/slow", "", null, 2000, 0, true);
        List<Event> slow = pollUntil(net, 2, Net.FAIL, 10000);
        Event slowFail = find(slow, 2, Net.FAIL);
        check(find(slow, 2, Net.HEAD) != null && slowFail != null && slowFail.a == Net.TIMEOUT,
            "a server silent after its head times out (" + slowFail + ")");

        // A page that does not poll: the host holds a bounded number of bytes,
        // and that wait is no silence of the server's.
        // (The head is taken first, so that a busy machine's slow start is not
        // counted; then the page stays away longer than the timeout.)
        net.request(3, "GET", base + "/huge", "", null, 2000, 0, true);
        List<Event> started3 = pollUntil(net, 3, Net.HEAD, 10000);
        check(find(started3, 3, Net.HEAD) != null, "the endless answer's head comes");
        Thread.sleep(3000);
        long held = 0;
        boolean timedOut = false;
        for (Event e : decode(net.poll())) {
            if (e.id == 3 && e.bytes != null) held += e.bytes.length;
            if (e.id == 3 && e.kind == Net.FAIL) timedOut = true;
        }
        check(held > 0 && held <= Net.WAITING_BYTES + Net.CHUNK_BYTES,
            "an unpolled transfer holds at most " + (Net.WAITING_BYTES + Net.CHUNK_BYTES) + " bytes (held " + held + ")");
        check(!timedOut, "waiting for the page does not time the request out");
        // Polled again, it goes on: the wait was the page's.
        long more = 0;
        long until = System.nanoTime() + 10_000_000_000L; // room for a busy machine
        while (more <= Net.WAITING_BYTES && System.nanoTime() < until) {
            Thread.sleep(10);
            for (Event e : decode(net.poll())) if (e.id == 3 && e.bytes != null) more += e.bytes.length;
        }
        check(more > Net.WAITING_BYTES, "taking the bytes lets the transfer read on (" + more + " more)");
        // Cancelled, it says nothing more.
        net.cancel(3);
        decode(net.poll());
        Thread.sleep(300);
        List<Event> after = decode(net.poll());
        check(after.stream().noneMatch(e -> e.id == 3), "a cancelled transfer sends nothing more (" + after.size() + " events)");

        // Announced as too large: refused before a byte is read.
        net.request(4, "GET", base + "/huge-announced", "", null, 5000, 1 << 20, true);
        Event large = find(pollUntil(net, 4, Net.FAIL, 10000), 4, Net.FAIL);
        check(large != null && large.a == Net.TOO_LARGE, "an announced body over the bound fails as too large (" + large + ")");

        // The cap: requests beyond it are refused at once; the ids taken still end.
        int taken = 0;
        for (int id = 100; id < 100 + Net.MOST_REQUESTS + 5; id++) {
            if (net.request(id, "GET", base + "/hang", "", null, 60000, 0, true)) taken++;
        }
        check(taken == Net.MOST_REQUESTS, "at most " + Net.MOST_REQUESTS + " requests are in flight (" + taken + " taken)");
        check(!net.request(100, "GET", base + "/scores.json", "", null, 60000, 0, true), "an id in flight is not taken twice");
        for (int id = 100; id < 100 + Net.MOST_REQUESTS; id++) net.cancel(id);
        check(net.request(200, "GET", base + "/scores.json", "", null, 5000, 0, true), "a cancelled request frees its place");
        List<Event> scores = pollUntil(net, 200, Net.DONE, 10000);
        Event head = find(scores, 200, Net.HEAD);
        check(head != null && head.a == 200 && head.text.startsWith(base + "/scores.json\n") && head.text.contains("x-served-by: loopback\n"),
            "a head holds the status, the final URL and the headers (" + head + ")");

        // The game ends: everything stops, and nothing more is taken.
        net.request(300, "GET", base + "/hang", "", null, 60000, 0, true);
        net.close();
        check(!net.busy(), "nothing is under way once the network is closed");
        check(!net.request(301, "GET", base + "/scores.json", "", null, 5000, 0, true), "a closed network takes no request");

        System.out.println(ok ? "all network host checks passed" : "some network host checks failed");
        System.exit(ok ? 0 : 1);
    }
}
