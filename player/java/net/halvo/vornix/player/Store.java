package net.halvo.vornix.player;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.HashMap;
import java.util.Map;
import java.util.zip.CRC32;

/**
 * A game's key-value store, kept in one append-only journal file.
 *
 * Every change is one record appended to the journal and forced to the disk
 * before the call returns, so a value is durable once set. A record is
 * [payload length: int][CRC-32 of payload: int][payload]; the payload is an
 * operation byte (SET or REMOVE), the key and, for SET, the value, each text as
 * [char count: int][UTF-16 chars], which keeps any Java string exactly. A crash
 * can only cut the last record short: opening the journal keeps every whole
 * record and cuts off the torn tail.
 *
 * When the journal holds much more than the live entries, it is rewritten:
 * the live entries go to a temporary file, which is forced and then renamed
 * over the journal, and the folder is forced, so that at every moment either
 * the old or the new journal is in place, whole.
 *
 * One process at a time may open a store; a lock file guards it.
 */
final class Store implements AutoCloseable {
    static final String JOURNAL = "store.journal";
    static final String REWRITE = "store.journal.new";
    static final String LOCK = "store.lock";

    private static final byte[] MAGIC = {'V', 'X', 'S', 'T', 'O', 'R', 'E', '1'};
    private static final byte SET = 1;
    private static final byte REMOVE = 2;
    private static final int HEADER = 8; // length and checksum
    private static final long REWRITE_SLACK = 1 << 20;

    private final Path dir;
    private final Map<String, String> entries = new HashMap<>();
    private FileChannel journal;
    private final FileChannel lockChannel;
    private final FileLock lock;
    private long liveBytes; // bytes the live entries would take as records
    private long droppedTail; // bytes of a torn record found on opening

    private Store(Path dir, FileChannel lockChannel, FileLock lock) {
        this.dir = dir;
        this.lockChannel = lockChannel;
        this.lock = lock;
    }

    /** Opens (creating if needed) the store in dir; fails when another process holds it. */
    static Store open(Path dir) throws IOException {
        if (!Files.isDirectory(dir)) {
            Files.createDirectories(dir);
            // The new folder's own entry must reach the disk too, or its journal could vanish with it.
            Path parent = dir.toAbsolutePath().getParent();
            if (parent != null) forceDirectory(parent);
        }
        FileChannel lockChannel = FileChannel.open(dir.resolve(LOCK), StandardOpenOption.CREATE, StandardOpenOption.WRITE);
        FileLock lock;
        try {
            lock = lockChannel.tryLock();
        } catch (OverlappingFileLockException e) {
            lock = null;
        }
        if (lock == null) {
            lockChannel.close();
            throw new IOException("the store in " + dir + " is in use by another player");
        }
        Store store = new Store(dir, lockChannel, lock);
        try {
            store.load();
        } catch (IOException | RuntimeException e) {
            store.close();
            throw e;
        }
        return store;
    }

    /** Bytes of a torn last record that opening cut off (0 after a clean stop). */
    long droppedTail() { return droppedTail; }

    synchronized String get(String key) {
        return entries.get(key);
    }

    synchronized int size() {
        return entries.size();
    }

    /** Every key and its value, by key. */
    synchronized java.util.SortedMap<String, String> values() {
        return new java.util.TreeMap<>(entries);
    }

    synchronized void set(String key, String value) throws IOException {
        if (key == null) key = "";
        if (value == null) value = "";
        append(record(SET, key, value));
        String old = entries.put(key, value);
        if (old != null) liveBytes -= recordSize(key, old);
        liveBytes += recordSize(key, value);
        rewriteIfWasteful();
    }

    synchronized void remove(String key) throws IOException {
        if (key == null) key = "";
        if (!entries.containsKey(key)) return;
        append(record(REMOVE, key, null));
        liveBytes -= recordSize(key, entries.remove(key));
        rewriteIfWasteful();
    }

    @Override
    public synchronized void close() throws IOException {
        try {
            if (journal != null) journal.close();
        } finally {
            journal = null;
            if (lock.isValid()) lock.release();
            lockChannel.close();
        }
    }

    private void load() throws IOException {
        // A rewrite that was cut short never replaced the journal: drop it.
        Files.deleteIfExists(dir.resolve(REWRITE));
        Path path = dir.resolve(JOURNAL);
        boolean fresh = !Files.exists(path);
        journal = FileChannel.open(path, StandardOpenOption.CREATE, StandardOpenOption.READ, StandardOpenOption.WRITE);
        long size = journal.size();
        if (size < MAGIC.length) {
            // New, or created but never given its header before a crash.
            journal.truncate(0);
            journal.write(ByteBuffer.wrap(MAGIC), 0);
            journal.force(true);
            if (fresh) forceDirectory();
            journal.position(MAGIC.length);
            return;
        }
        ByteBuffer content = ByteBuffer.allocate(Math.toIntExact(size));
        while (content.hasRemaining() && journal.read(content, content.position()) >= 0) {}
        content.flip();
        byte[] magic = new byte[MAGIC.length];
        content.get(magic);
        if (!java.util.Arrays.equals(magic, MAGIC)) {
            throw new IOException(path + " is not a store journal");
        }
        long good = content.position();
        while (content.remaining() >= HEADER) {
            int length = content.getInt();
            int checksum = content.getInt();
            if (length < 1 || length > content.remaining()) break;
            byte[] payload = new byte[length];
            content.get(payload);
            if (crc(payload) != checksum || !apply(ByteBuffer.wrap(payload))) break;
            good = content.position();
        }
        if (good < size) {
            droppedTail = size - good;
            journal.truncate(good);
            journal.force(true);
        }
        journal.position(good);
        for (Map.Entry<String, String> e : entries.entrySet()) liveBytes += recordSize(e.getKey(), e.getValue());
    }

    private boolean apply(ByteBuffer payload) {
        try {
            byte op = payload.get();
            String key = text(payload);
            if (op == SET) {
                entries.put(key, text(payload));
            } else if (op == REMOVE) {
                entries.remove(key);
            } else {
                return false;
            }
            return !payload.hasRemaining();
        } catch (RuntimeException e) {
            return false;
        }
    }

    private static String text(ByteBuffer payload) {
        int count = payload.getInt();
        if (count < 0 || count > payload.remaining() / 2) throw new IllegalArgumentException("bad text length");
        char[] chars = new char[count];
        payload.asCharBuffer().get(chars);
        payload.position(payload.position() + 2 * count);
        return new String(chars);
    }

    private static long recordSize(String key, String value) {
        return HEADER + 1 + 4 + 2L * key.length() + 4 + 2L * value.length();
    }

    private static ByteBuffer record(byte op, String key, String value) {
        int payloadLength = 1 + 4 + 2 * key.length() + (value == null ? 0 : 4 + 2 * value.length());
        ByteBuffer payload = ByteBuffer.allocate(payloadLength);
        payload.put(op);
        payload.putInt(key.length());
        for (int i = 0; i < key.length(); i++) payload.putChar(key.charAt(i));
        if (value != null) {
            payload.putInt(value.length());
            for (int i = 0; i < value.length(); i++) payload.putChar(value.charAt(i));
        }
        ByteBuffer record = ByteBuffer.allocate(HEADER + payloadLength);
        record.putInt(payloadLength);
        record.putInt(crc(payload.array()));
        record.put(payload.array());
        record.flip();
        return record;
    }

    private static int crc(byte[] bytes) {
        CRC32 crc = new CRC32();
        crc.update(bytes);
        return (int) crc.getValue();
    }

    private void append(ByteBuffer record) throws IOException {
        if (journal == null) throw new IOException("the store is closed");
        long start = journal.position();
        try {
            while (record.hasRemaining()) journal.write(record);
            journal.force(false);
        } catch (IOException e) {
            // Leave no half record behind for the next append to follow.
            journal.truncate(start);
            journal.position(start);
            throw e;
        }
    }

    private void rewriteIfWasteful() throws IOException {
        long size = journal.position();
        if (size - liveBytes < REWRITE_SLACK || size < 2 * liveBytes) return;
        Path fresh = dir.resolve(REWRITE);
        try {
            try (FileChannel out = FileChannel.open(fresh, StandardOpenOption.CREATE,
                    StandardOpenOption.TRUNCATE_EXISTING, StandardOpenOption.WRITE)) {
                out.write(ByteBuffer.wrap(MAGIC));
                for (Map.Entry<String, String> e : entries.entrySet()) {
                    ByteBuffer record = record(SET, e.getKey(), e.getValue());
                    while (record.hasRemaining()) out.write(record);
                }
                out.force(true);
            }
            Files.move(fresh, dir.resolve(JOURNAL), StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            // The old journal is whole and still open: go on with it, and try again later.
            try {
                Files.deleteIfExists(fresh);
            } catch (IOException ignored) {
                // a leftover is removed when the store is next opened
            }
            return;
        }
        // The new journal is in place: from now on every append must go to it.
        FileChannel old = journal;
        journal = null;
        old.close();
        journal = FileChannel.open(dir.resolve(JOURNAL), StandardOpenOption.READ, StandardOpenOption.WRITE);
        journal.position(journal.size());
        forceDirectory();
    }

    private void forceDirectory() throws IOException {
        forceDirectory(dir);
    }

    private static void forceDirectory(Path folder) throws IOException {
        try (FileChannel channel = FileChannel.open(folder, StandardOpenOption.READ)) {
            channel.force(true);
        }
    }
}
