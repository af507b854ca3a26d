package net.halvo.vornix.player;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.ConnectException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.UnknownHostException;
import java.net.http.HttpClient;
import java.net.http.HttpConnectTimeoutException;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.net.http.HttpTimeoutException;
import java.net.http.WebSocket;
import java.nio.ByteBuffer;
import java.nio.channels.UnresolvedAddressException;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.CompletionException;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import javax.net.ssl.SSLException;

/**
 * The player's network: the page's HTTP requests and WebSockets, made with
 * the JDK's HttpClient and WebSocket on threads of their own. The render
 * thread starts and ends transfers and takes what happened with poll(), as
 * one batch of event records (docs/network-host.md); nothing here calls into
 * the library or waits on the render thread.
 *
 * Certificates are checked against the JDK's trust store (on Debian, the
 * system's), with no way to turn that off.
 */
final class Net implements AutoCloseable {
    // Event kinds.
    static final int HEAD = 1;
    static final int DATA = 2;
    static final int DONE = 3;
    static final int FAIL = 4;
    static final int SOCKET_OPEN = 5;
    static final int SOCKET_MESSAGE = 6;
    static final int SOCKET_SENT = 7;
    static final int SOCKET_CLOSED = 8;
    static final int ONLINE = 9;
    static final int OFFLINE = 10;

    // Why a request failed (FAIL's first number).
    static final int NETWORK = 1;
    static final int TIMEOUT = 2;
    static final int TLS = 3;
    static final int TOO_LARGE = 4;
    static final int REDIRECT = 5;
    static final int REFUSED = 6;

    /** Requests in flight and sockets open at once; more are refused. */
    static final int MOST_REQUESTS = 64;
    static final int MOST_SOCKETS = 32;
    /** Redirects followed for one request, as browsers do. */
    static final int MOST_REDIRECTS = 20;
    /** The bytes of one poll's batch (one larger event still goes, alone). */
    static final int BATCH_BYTES = 4 << 20;
    /** A transfer stops reading while this much of it waits for a poll. */
    static final long WAITING_BYTES = 4 << 20;
    /** The bytes of one DATA event. */
    static final int CHUNK_BYTES = 256 << 10;
    /** The largest WebSocket message taken; a larger one closes the socket (1009). */
    static final int MOST_MESSAGE_BYTES = 64 << 20;
    /** How long a socket waits for the server's answer to its close. */
    static final long CLOSE_WAIT_MILLIS = 5000;
    /** How long a socket waits for its opening handshake. */
    static final long SOCKET_CONNECT_MILLIS = 30000;

    private static final String NO_HOST_CHECK = "jdk.internal.httpclient.disableHostnameVerification";

    private final Console console;
    private final ExecutorService workers;
    private final ScheduledExecutorService timer;
    private volatile HttpClient client;
    private final Object clientLock = new Object();
    private final ConcurrentLinkedQueue<Event> events = new ConcurrentLinkedQueue<>();
    private final Map<Integer, Transfer> transfers = new ConcurrentHashMap<>();
    private final Map<Integer, Socket> sockets = new ConcurrentHashMap<>();
    private final Set<String> cleartextWarned = Collections.synchronizedSet(new HashSet<>());
    private final Object activity = new Object();
    private final AtomicInteger news = new AtomicInteger();
    private volatile boolean closed;
    private volatile Boolean online;

    Net(Console console) {
        this.console = console;
        // The JDK's client has a switch that stops it checking host names;
        // a game's certificates are always checked whole.
        if (System.getProperty(NO_HOST_CHECK) != null) {
            System.clearProperty(NO_HOST_CHECK);
            console.warning("network: " + NO_HOST_CHECK + " is ignored: certificates are always checked, host names included");
        }
        ThreadFactory daemons = new ThreadFactory() {
            private final AtomicInteger count = new AtomicInteger();

            @Override
            public Thread newThread(Runnable r) {
                Thread t = new Thread(r, "vornix-net-" + count.incrementAndGet());
                t.setDaemon(true);
                return t;
            }
        };
        workers = Executors.newCachedThreadPool(daemons);
        timer = Executors.newSingleThreadScheduledExecutor(daemons);
        // The first client costs a few hundred milliseconds of class loading:
        // made now, beside the boot, it is ready when the page first asks.
        workers.execute(this::client);
        timer.scheduleWithFixedDelay(this::checkTimeouts, 100, 100, TimeUnit.MILLISECONDS);
        timer.scheduleWithFixedDelay(this::checkOnline, 0, 2, TimeUnit.SECONDS);
    }

    private HttpClient client() {
        HttpClient c = client;
        if (c != null) return c;
        synchronized (clientLock) {
            if (client == null) {
                client = HttpClient.newBuilder()
                    .executor(workers)
                    .followRedirects(HttpClient.Redirect.NEVER)
                    .connectTimeout(Duration.ofSeconds(60))
                    .build();
            }
            return client;
        }
    }

    // ---- what happened, for poll() ----

    private static final class Event {
        final int kind;
        final int id;
        final int a;
        final int b;
        final byte[] text;
        final byte[] bytes;
        final Object owner; // the transfer or socket whose waiting bytes these are

        Event(int kind, int id, int a, int b, String text, byte[] bytes, Object owner) {
            this.kind = kind;
            this.id = id;
            this.a = a;
            this.b = b;
            this.text = text == null ? new byte[0] : text.getBytes(StandardCharsets.UTF_8);
            this.bytes = bytes;
            this.owner = owner;
        }

        int size() { return 21 + text.length + (bytes == null ? 0 : bytes.length); }
    }

    private void post(int kind, int id, int a, int b, String text, byte[] bytes, Object owner) {
        events.add(new Event(kind, id, a, b, text, bytes, owner));
        // A body's bytes pile up until the next poll; every other event is news.
        if (kind != DATA) {
            news.incrementAndGet();
            synchronized (activity) {
                activity.notifyAll();
            }
        }
    }

    /** Whether a request or socket is under way (its events may still come). */
    boolean busy() { return !transfers.isEmpty() || !sockets.isEmpty() || !events.isEmpty(); }

    /**
     * Waits up to millis for news (a response's head or end, a socket's
     * message or close), unless some is waiting already. Bytes of a body
     * do not end the wait: they gather, up to WAITING_BYTES, for one poll.
     */
    void awaitEvent(long millis) {
        if (millis <= 0 || news.get() > 0) return;
        long until = System.nanoTime() + millis * 1_000_000L;
        synchronized (activity) {
            while (news.get() == 0) {
                long left = until - System.nanoTime();
                if (left <= 0) return;
                try {
                    activity.wait(Math.max(1, left / 1_000_000L));
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
            }
        }
    }

    /**
     * The events since the last call, oldest first, as records of: u8 kind,
     * i32 id, i32 a, i32 b, i32 text length, the text's UTF-8, i32 byte count
     * (-1: none), the bytes; big-endian. Null when there are none.
     */
    byte[] poll() {
        if (events.isEmpty()) return null;
        ByteArrayOutputStream buffer = new ByteArrayOutputStream(4096);
        DataOutputStream out = new DataOutputStream(buffer);
        List<Object> drained = new ArrayList<>();
        try {
            Event e;
            while ((e = events.peek()) != null) {
                if (buffer.size() > 0 && buffer.size() + e.size() > BATCH_BYTES) break;
                events.poll();
                if (e.kind != DATA) news.decrementAndGet();
                if (e.owner instanceof Transfer && ((Transfer) e.owner).cancelled) continue;
                if (e.owner instanceof Socket && ((Socket) e.owner).cancelled) continue;
                out.writeByte(e.kind);
                out.writeInt(e.id);
                out.writeInt(e.a);
                out.writeInt(e.b);
                out.writeInt(e.text.length);
                out.write(e.text);
                out.writeInt(e.bytes == null ? -1 : e.bytes.length);
                if (e.bytes != null) out.write(e.bytes);
                if (e.owner != null && e.bytes != null) {
                    if (e.owner instanceof Transfer) ((Transfer) e.owner).waiting.addAndGet(-e.bytes.length);
                    if (e.owner instanceof Socket) ((Socket) e.owner).waiting.addAndGet(-e.bytes.length);
                    drained.add(e.owner);
                }
            }
            out.flush();
        } catch (IOException impossible) {
            throw new IllegalStateException(impossible);
        }
        for (Object owner : drained) {
            if (owner instanceof Transfer) {
                synchronized (owner) {
                    owner.notifyAll();
                }
            } else {
                ((Socket) owner).resumeIfRoom();
            }
        }
        return buffer.size() == 0 ? null : buffer.toByteArray();
    }

    // ---- online ----

    /** Whether a network interface other than loopback is up, as far as the JDK tells. */
    boolean online() {
        Boolean known = online;
        return known != null ? known : interfaceUp();
    }

    private static boolean interfaceUp() {
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            if (all == null) return false;
            for (NetworkInterface i : Collections.list(all)) {
                if (i.isUp() && !i.isLoopback() && i.getInetAddresses().hasMoreElements()) return true;
            }
        } catch (SocketException | RuntimeException e) {
            // unknown: taken as offline
        }
        return false;
    }

    private void checkOnline() {
        boolean now = interfaceUp();
        Boolean before = online;
        online = now;
        if (before != null && before != now) post(now ? ONLINE : OFFLINE, 0, 0, 0, null, null, null);
    }

    // ---- HTTP ----

    private final class Transfer {
        final int id;
        final long timeoutNanos;
        final long mostBytes;
        final boolean follow;
        final AtomicBoolean ended = new AtomicBoolean();
        final AtomicLong waiting = new AtomicLong();
        // Set by cancel(): bytes a reader queued just before it saw the end
        // are dropped rather than handed to the page.
        volatile boolean cancelled;
        volatile long lastProgress = System.nanoTime();
        volatile InputStream body;
        volatile CompletableFuture<?> exchange;
        int redirects;

        Transfer(int id, int timeoutMillis, int mostBytes, boolean follow) {
            this.id = id;
            this.timeoutNanos = timeoutMillis > 0 ? timeoutMillis * 1_000_000L : 0;
            this.mostBytes = mostBytes > 0 ? mostBytes : Integer.MAX_VALUE;
            this.follow = follow;
        }

        /** Ends it with one last event: true for the one caller that may post it. */
        boolean end() {
            if (!ended.compareAndSet(false, true)) return false;
            transfers.remove(id, this);
            abort();
            return true;
        }

        void abort() {
            CompletableFuture<?> f = exchange;
            if (f != null) f.cancel(true);
            InputStream in = body;
            if (in != null) {
                try {
                    in.close();
                } catch (IOException e) {
                    // closing is all that was wanted
                }
            }
            synchronized (this) {
                notifyAll();
            }
        }

        void fail(int reason, String message) {
            if (end()) post(FAIL, id, reason, 0, message, null, null);
        }
    }

    /**
     * Starts a request; its events come through poll(), ending with DONE or
     * FAIL. False when it cannot be taken at all (the player is ending, or
     * too many are in flight).
     */
    boolean request(int id, String method, String url, String headers, byte[] body, int timeoutMillis,
                    int mostBodyBytes, boolean follow) {
        if (closed || transfers.size() >= MOST_REQUESTS || transfers.containsKey(id)) return false;
        Transfer t = new Transfer(id, timeoutMillis, mostBodyBytes, follow);
        transfers.put(id, t);
        URI uri;
        try {
            uri = new URI(url);
        } catch (URISyntaxException e) {
            t.fail(REFUSED, "'" + url + "' is not a URL the network takes: " + e.getReason());
            return true;
        }
        if (!isHttp(uri) || uri.getHost() == null) {
            t.fail(REFUSED, "'" + url + "' is not an http: or https: URL with a host");
            return true;
        }
        warnIfCleartext(uri);
        // The client's first TLS use loads the trust store, which a busy
        // machine stretches to seconds: none of that on the game's thread.
        try {
            workers.execute(() -> send(t, uri, method, headers == null ? "" : headers, body));
        } catch (RejectedExecutionException e) {
            t.fail(REFUSED, "the player is ending");
        }
        return true;
    }

    private static boolean isHttp(URI uri) {
        String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
        return scheme.equals("http") || scheme.equals("https");
    }

    private void send(Transfer t, URI uri, String method, String headers, byte[] body) {
        HttpRequest request;
        try {
            HttpRequest.Builder b = HttpRequest.newBuilder(uri)
                .method(method, body == null ? HttpRequest.BodyPublishers.noBody() : HttpRequest.BodyPublishers.ofByteArray(body));
            // Cleartext HTTP/1.1 straight away: no upgrade offer that servers may trip on.
            if ("http".equalsIgnoreCase(uri.getScheme())) b.version(HttpClient.Version.HTTP_1_1);
            for (String line : headers.split("\n")) {
                int colon = line.indexOf(':');
                if (colon <= 0) continue;
                String name = line.substring(0, colon).trim();
                String value = line.substring(colon + 1).trim();
                try {
                    b.header(name, value);
                } catch (IllegalArgumentException e) {
                    // a header the client sets itself (Host, Connection, Content-Length): left to it
                }
            }
            request = b.build();
        } catch (IllegalArgumentException e) {
            t.fail(REFUSED, "the request cannot be made: " + e.getMessage());
            return;
        }
        t.lastProgress = System.nanoTime();
        CompletableFuture<HttpResponse<InputStream>> exchange;
        try {
            exchange = client().sendAsync(request, HttpResponse.BodyHandlers.ofInputStream());
        } catch (RuntimeException e) {
            t.fail(REFUSED, "the request cannot be made: " + e);
            return;
        }
        t.exchange = exchange;
        if (t.ended.get()) exchange.cancel(true);
        exchange.whenComplete((response, error) -> {
            if (error != null) {
                failFor(t, uri, error);
                return;
            }
            try {
                answered(t, request, method, headers, body, response);
            } catch (RuntimeException e) {
                t.fail(NETWORK, "the response cannot be read: " + e);
            }
        });
    }

    private void answered(Transfer t, HttpRequest request, String method, String headers, byte[] body,
                          HttpResponse<InputStream> response) {
        InputStream in = response.body();
        t.body = in;
        if (t.ended.get()) {
            t.abort();
            return;
        }
        t.lastProgress = System.nanoTime();
        int status = response.statusCode();
        String location = response.headers().firstValue("location").orElse(null);
        if (t.follow && location != null && (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)) {
            closeQuietly(in);
            if (++t.redirects > MOST_REDIRECTS) {
                t.fail(REDIRECT, "more than " + MOST_REDIRECTS + " redirects");
                return;
            }
            URI next;
            try {
                next = response.uri().resolve(new URI(location));
            } catch (URISyntaxException | IllegalArgumentException e) {
                t.fail(REDIRECT, "a redirect to '" + location + "', which is no URL");
                return;
            }
            if (!isHttp(next) || next.getHost() == null) {
                t.fail(REDIRECT, "a redirect to '" + next + "', which leaves the network (only http: and https: are followed)");
                return;
            }
            warnIfCleartext(next);
            // 303, and 301/302 after a POST, go on as a GET without the body.
            boolean toGet = status == 303 && !method.equalsIgnoreCase("HEAD")
                || (status == 301 || status == 302) && method.equalsIgnoreCase("POST");
            if (toGet) {
                send(t, next, "GET", withoutBodyHeaders(headers), null);
            } else {
                send(t, next, method, headers, body);
            }
            return;
        }
        long length = response.headers().firstValueAsLong("content-length").orElse(-1);
        if (length > t.mostBytes) {
            t.fail(TOO_LARGE, "the response has " + length + " bytes, more than the " + t.mostBytes + " a page may take");
            return;
        }
        StringBuilder head = new StringBuilder(response.uri().toString()).append('\n');
        for (Map.Entry<String, List<String>> header : response.headers().map().entrySet()) {
            if (header.getKey().startsWith(":")) continue; // HTTP/2's pseudo-headers
            for (String value : header.getValue()) head.append(header.getKey()).append(": ").append(value).append('\n');
        }
        post(HEAD, t.id, status, t.redirects, head.toString(), null, null);
        // The body is read on a thread of its own: the reads block, and the
        // client's own threads must stay free to deliver the bytes.
        try {
            workers.execute(() -> readBody(t, in));
        } catch (RejectedExecutionException e) {
            t.fail(NETWORK, "the player is ending");
        }
    }

    private static void closeQuietly(InputStream in) {
        try {
            in.close();
        } catch (IOException e) {
            // closing is all that was wanted
        }
    }

    private static String withoutBodyHeaders(String headers) {
        StringBuilder kept = new StringBuilder();
        for (String line : headers.split("\n")) {
            String name = line.contains(":") ? line.substring(0, line.indexOf(':')).trim().toLowerCase(Locale.ROOT) : "";
            if (name.startsWith("content-")) continue;
            kept.append(line).append('\n');
        }
        return kept.toString();
    }

    private void readBody(Transfer t, InputStream in) {
        byte[] buffer = new byte[64 << 10];
        ByteArrayOutputStream chunk = new ByteArrayOutputStream(CHUNK_BYTES);
        long total = 0;
        try {
            while (!t.ended.get()) {
                waitForRoom(t);
                if (t.ended.get()) return;
                int n = in.read(buffer);
                if (n < 0) break;
                t.lastProgress = System.nanoTime();
                total += n;
                if (total > t.mostBytes) {
                    t.fail(TOO_LARGE, "the response has more than the " + t.mostBytes + " bytes a page may take");
                    return;
                }
                chunk.write(buffer, 0, n);
                if (chunk.size() >= CHUNK_BYTES || in.available() == 0) {
                    postData(t, chunk);
                }
            }
            if (chunk.size() > 0) postData(t, chunk);
            if (t.end()) post(DONE, t.id, (int) Math.min(total, Integer.MAX_VALUE), 0, null, null, null);
        } catch (IOException | RuntimeException e) {
            if (t.ended.get()) return;
            String why = e.getMessage() != null ? e.getMessage() : e.toString();
            t.fail(NETWORK, "the connection ended before the response did (" + total + " bytes came): " + why);
        }
    }

    private void postData(Transfer t, ByteArrayOutputStream chunk) {
        byte[] bytes = chunk.toByteArray();
        chunk.reset();
        t.waiting.addAndGet(bytes.length);
        post(DATA, t.id, 0, 0, null, bytes, t);
    }

    // A transfer whose bytes the page has not taken yet stops reading; a
    // wait for the page is no silence of the server's.
    private static void waitForRoom(Transfer t) {
        synchronized (t) {
            while (t.waiting.get() > WAITING_BYTES && !t.ended.get()) {
                try {
                    t.wait(100);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return;
                }
                t.lastProgress = System.nanoTime();
            }
        }
    }

    private void failFor(Transfer t, URI uri, Throwable error) {
        if (t.ended.get()) return;
        Throwable e = error;
        while ((e instanceof CompletionException || e instanceof ExecutionException) && e.getCause() != null) e = e.getCause();
        String where = uri.getHost() + (uri.getPort() >= 0 ? ":" + uri.getPort() : "");
        if (e instanceof HttpConnectTimeoutException || e instanceof HttpTimeoutException) {
            t.fail(TIMEOUT, "no answer from " + where + " in time");
        } else if (sslCause(e) != null) {
            t.fail(TLS, "the secure connection to " + where + " failed: " + describe(sslCause(e)));
        } else if (e instanceof ConnectException) {
            t.fail(NETWORK, "cannot connect to " + where + " (" + (e.getMessage() != null ? e.getMessage() : "connection refused") + ")");
        } else if (e instanceof UnknownHostException || e instanceof UnresolvedAddressException
                   || e.getCause() instanceof UnresolvedAddressException) {
            t.fail(NETWORK, "unknown host " + uri.getHost());
        } else {
            t.fail(NETWORK, "the request to " + where + " failed: " + describe(e));
        }
    }

    private static SSLException sslCause(Throwable e) {
        for (Throwable c = e; c != null; c = c.getCause()) {
            if (c instanceof SSLException) return (SSLException) c;
        }
        return null;
    }

    private static String describe(Throwable e) {
        Throwable root = e;
        while (root.getCause() != null && root.getCause() != root) root = root.getCause();
        String message = root.getMessage() != null ? root.getMessage() : root.getClass().getSimpleName();
        if (message.contains("PKIX path") || message.contains("unable to find valid certification path")) {
            return "the server's certificate is not trusted (" + message + ")";
        }
        return message;
    }

    private void checkTimeouts() {
        long now = System.nanoTime();
        for (Transfer t : transfers.values()) {
            if (t.timeoutNanos > 0 && now - t.lastProgress > t.timeoutNanos) {
                t.fail(TIMEOUT, "the server sent nothing for " + t.timeoutNanos / 1_000_000 + " ms");
            }
        }
    }

    /** Ends a request or socket now, with no more events for it. */
    void cancel(int id) {
        Transfer t = transfers.get(id);
        if (t != null) {
            t.cancelled = true;
            t.end();
        }
        Socket s = sockets.get(id);
        if (s != null) {
            s.cancelled = true;
            s.end();
        }
    }

    private void warnIfCleartext(URI uri) {
        String scheme = uri.getScheme().toLowerCase(Locale.ROOT);
        if (!scheme.equals("http") && !scheme.equals("ws")) return;
        String host = uri.getHost() == null ? "" : uri.getHost().toLowerCase(Locale.ROOT);
        if (isLoopback(host) || !cleartextWarned.add(host)) return;
        console.warning("network: cleartext " + scheme + ":// to " + host + "; Android refuses cleartext traffic by"
            + " default, so on a device this needs " + (scheme.equals("ws") ? "wss://" : "https://")
            + " (or the app's network security configuration)");
    }

    static boolean isLoopback(String host) {
        String h = host.startsWith("[") && host.endsWith("]") ? host.substring(1, host.length() - 1) : host;
        return h.equals("localhost") || h.endsWith(".localhost") || h.equals("::1") || h.equals("0:0:0:0:0:0:0:1")
            || h.matches("127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}");
    }

    // ---- WebSocket ----

    private final class Socket implements WebSocket.Listener {
        final int id;
        final AtomicBoolean ended = new AtomicBoolean();
        final AtomicLong waiting = new AtomicLong();
        volatile boolean cancelled;
        volatile WebSocket ws;
        volatile CompletableFuture<WebSocket> opening;
        CompletableFuture<?> sending = CompletableFuture.completedFuture(null);
        volatile boolean closing;
        private boolean paused;
        private StringBuilder text = new StringBuilder();
        private ByteArrayOutputStream binary = new ByteArrayOutputStream();

        Socket(int id) { this.id = id; }

        boolean end() {
            if (!ended.compareAndSet(false, true)) return false;
            sockets.remove(id, this);
            CompletableFuture<WebSocket> o = opening;
            if (o != null) o.cancel(true);
            WebSocket w = ws;
            if (w != null) w.abort();
            return true;
        }

        void closed(int code, boolean clean, String reason) {
            if (end()) post(SOCKET_CLOSED, id, code, clean ? 1 : 0, reason, null, null);
        }

        @Override
        public void onOpen(WebSocket webSocket) {
            ws = webSocket;
            if (ended.get()) {
                webSocket.abort();
                return;
            }
            post(SOCKET_OPEN, id, 0, 0, webSocket.getSubprotocol(), null, null);
            webSocket.request(1);
        }

        @Override
        public java.util.concurrent.CompletionStage<?> onText(WebSocket webSocket, CharSequence data, boolean last) {
            text.append(data);
            if (text.length() > MOST_MESSAGE_BYTES / 3 && text.toString().getBytes(StandardCharsets.UTF_8).length > MOST_MESSAGE_BYTES) {
                tooBig(webSocket);
                return null;
            }
            if (last) {
                byte[] bytes = text.toString().getBytes(StandardCharsets.UTF_8);
                text = new StringBuilder();
                message(webSocket, bytes, true);
            } else {
                webSocket.request(1);
            }
            return null;
        }

        @Override
        public java.util.concurrent.CompletionStage<?> onBinary(WebSocket webSocket, ByteBuffer data, boolean last) {
            byte[] part = new byte[data.remaining()];
            data.get(part);
            binary.write(part, 0, part.length);
            if (binary.size() > MOST_MESSAGE_BYTES) {
                tooBig(webSocket);
                return null;
            }
            if (last) {
                byte[] bytes = binary.toByteArray();
                binary = new ByteArrayOutputStream();
                message(webSocket, bytes, false);
            } else {
                webSocket.request(1);
            }
            return null;
        }

        private void tooBig(WebSocket webSocket) {
            text = new StringBuilder();
            binary = new ByteArrayOutputStream();
            webSocket.sendClose(1009, "message too big");
            closed(1009, false, "a message of more than " + MOST_MESSAGE_BYTES + " bytes");
        }

        private void message(WebSocket webSocket, byte[] bytes, boolean isText) {
            if (ended.get()) return;
            waiting.addAndGet(bytes.length);
            post(SOCKET_MESSAGE, id, isText ? 1 : 0, 0, null, bytes, this);
            synchronized (this) {
                if (waiting.get() > WAITING_BYTES) {
                    paused = true;
                    return;
                }
            }
            webSocket.request(1);
        }

        void resumeIfRoom() {
            WebSocket w = ws;
            synchronized (this) {
                if (!paused || waiting.get() > WAITING_BYTES || w == null) return;
                paused = false;
            }
            w.request(1);
        }

        @Override
        public java.util.concurrent.CompletionStage<?> onClose(WebSocket webSocket, int statusCode, String reason) {
            // 1006 is no code a server sends: the connection went without a close.
            if (statusCode == 1006) {
                closed(1006, false, "the connection ended without a close");
            } else {
                closed(statusCode, true, reason);
            }
            return null;
        }

        @Override
        public void onError(WebSocket webSocket, Throwable error) {
            closed(1006, false, "the connection failed: " + describe(error));
        }
    }

    /**
     * Opens a WebSocket; SOCKET_OPEN or SOCKET_CLOSED tells how it went.
     * False when it cannot be taken at all.
     */
    boolean socketOpen(int id, String url, String protocols) {
        if (closed || sockets.size() >= MOST_SOCKETS || sockets.containsKey(id)) return false;
        Socket s = new Socket(id);
        sockets.put(id, s);
        URI uri;
        try {
            uri = new URI(url);
        } catch (URISyntaxException e) {
            s.closed(1006, false, "'" + url + "' is no URL: " + e.getReason());
            return true;
        }
        String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
        if (!(scheme.equals("ws") || scheme.equals("wss")) || uri.getHost() == null) {
            s.closed(1006, false, "'" + url + "' is not a ws: or wss: URL with a host");
            return true;
        }
        warnIfCleartext(uri);
        try {
            workers.execute(() -> open(s, uri, protocols));
        } catch (RejectedExecutionException e) {
            s.closed(1006, false, "the player is ending");
        }
        return true;
    }

    // On a worker, as a request's start is (the client's TLS set-up).
    private void open(Socket s, URI uri, String protocols) {
        try {
            WebSocket.Builder b = client().newWebSocketBuilder().connectTimeout(Duration.ofMillis(SOCKET_CONNECT_MILLIS));
            List<String> wanted = new ArrayList<>();
            for (String p : (protocols == null ? "" : protocols).split(",")) if (!p.trim().isEmpty()) wanted.add(p.trim());
            if (!wanted.isEmpty()) b.subprotocols(wanted.get(0), wanted.subList(1, wanted.size()).toArray(new String[0]));
            CompletableFuture<WebSocket> opening = b.buildAsync(uri, s);
            s.opening = opening;
            if (s.ended.get()) opening.cancel(true);
            opening.whenComplete((ws, error) -> {
                if (error == null) return;
                Throwable e = error;
                while ((e instanceof CompletionException || e instanceof ExecutionException) && e.getCause() != null) e = e.getCause();
                String where = uri.getHost() + (uri.getPort() >= 0 ? ":" + uri.getPort() : "");
                String why = e instanceof HttpTimeoutException ? "no answer in time"
                    : e instanceof ConnectException ? "connection refused"
                    : describe(e);
                s.closed(1006, false, "cannot open a WebSocket to " + where + ": " + why);
            });
        } catch (IllegalArgumentException e) {
            s.closed(1006, false, "the WebSocket cannot be made: " + e.getMessage());
        }
    }

    /** Queues a message; SOCKET_SENT tells when its bytes have gone. */
    boolean socketSend(int id, byte[] data, boolean isText) {
        Socket s = sockets.get(id);
        if (s == null || s.ws == null || s.closing || data == null) return false;
        WebSocket ws = s.ws;
        synchronized (s) {
            CompletableFuture<?> next = s.sending.thenCompose(v -> isText
                ? ws.sendText(new String(data, StandardCharsets.UTF_8), true)
                : ws.sendBinary(ByteBuffer.wrap(data), true));
            next.whenComplete((v, error) -> {
                if (error != null) {
                    s.closed(1006, false, "sending failed: " + describe(error));
                } else {
                    post(SOCKET_SENT, id, data.length, 0, null, null, null);
                }
            });
            s.sending = next;
        }
        return true;
    }

    /** Starts the closing handshake, after the messages queued before it. */
    void socketClose(int id, int code, String reason) {
        Socket s = sockets.get(id);
        if (s == null || s.closing) return;
        s.closing = true;
        WebSocket ws = s.ws;
        if (ws == null) {
            s.closed(1006, false, "closed before the connection was made");
            return;
        }
        synchronized (s) {
            s.sending = s.sending.thenCompose(v -> ws.sendClose(code, reason == null ? "" : reason));
        }
        timer.schedule(() -> s.closed(1006, false, "the server did not answer the close in "
            + CLOSE_WAIT_MILLIS + " ms"), CLOSE_WAIT_MILLIS, TimeUnit.MILLISECONDS);
    }

    /** Ends every transfer and socket: the game is over. */
    @Override
    public void close() {
        closed = true;
        for (Transfer t : new ArrayList<>(transfers.values())) t.end();
        for (Socket s : new ArrayList<>(sockets.values())) s.end();
        events.clear();
        news.set(0);
        workers.shutdownNow();
        timer.shutdownNow();
    }
}
