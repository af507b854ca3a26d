package net.halvo.vornix.player;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Iterator;
import javax.imageio.ImageIO;
import javax.imageio.ImageReader;
import javax.imageio.stream.ImageInputStream;

/**
 * Image decoding for textures, by the JDK's ImageIO (PNG, JPEG, and whatever
 * else it reads). Pixels come out as straight (not premultiplied) RGBA bytes,
 * top row first; dimensions are [width, height].
 */
final class Images {
    /** A decoded image; pixels holds width * height * 4 bytes. */
    static final class Decoded {
        final int width;
        final int height;
        final byte[] rgba;

        Decoded(int width, int height, byte[] rgba) {
            this.width = width;
            this.height = height;
            this.rgba = rgba;
        }
    }

    static {
        // Decoding must not try to reach a display, nor cache on disk.
        System.setProperty("java.awt.headless", "true");
        ImageIO.setUseCache(false);
    }

    private Images() {}

    /** Decodes encoded image bytes; throws with the reason when they are not an image it can read. */
    static Decoded decode(byte[] encoded) throws IOException {
        if (encoded.length == 0) throw new IOException("no bytes (missing or empty asset)");
        BufferedImage image;
        try {
            image = ImageIO.read(new ByteArrayInputStream(encoded));
        } catch (RuntimeException e) {
            throw new IOException("damaged image: " + e, e);
        }
        if (image == null) throw new IOException("not an image format that the player reads");
        int width = image.getWidth();
        int height = image.getHeight();
        int[] argb = image.getRGB(0, 0, width, height, null, 0, width);
        byte[] rgba = new byte[argb.length * 4];
        for (int i = 0; i < argb.length; i++) {
            int p = argb[i];
            rgba[4 * i] = (byte) (p >>> 16);
            rgba[4 * i + 1] = (byte) (p >>> 8);
            rgba[4 * i + 2] = (byte) p;
            rgba[4 * i + 3] = (byte) (p >>> 24);
        }
        return new Decoded(width, height, rgba);
    }

    /**
     * The [width, height] of the image file, read from its header only: the
     * reader stops once it knows the size, and no pixel is decoded.
     */
    static int[] dimensions(Path file) throws IOException {
        try (InputStream in = Files.newInputStream(file)) {
            return dimensions(in);
        }
    }

    static int[] dimensions(InputStream in) throws IOException {
        try (ImageInputStream stream = ImageIO.createImageInputStream(in)) {
            if (stream == null) throw new IOException("cannot open an image stream");
            Iterator<ImageReader> readers = ImageIO.getImageReaders(stream);
            if (!readers.hasNext()) throw new IOException("not an image format that the player reads");
            ImageReader reader = readers.next();
            try {
                reader.setInput(stream, true, true);
                return new int[] {reader.getWidth(0), reader.getHeight(0)};
            } catch (RuntimeException e) {
                throw new IOException("damaged image header: " + e, e);
            } finally {
                reader.dispose();
            }
        }
    }
}
