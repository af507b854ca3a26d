package net.halvo.vornix.player;

import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

/**
 * Checks pixels of a screenshot:
 *
 *   PixelCheck FILE.png [--size WxH] [--tolerance T] X,Y=RRGGBB X,Y!=RRGGBB ...
 *
 * X, Y count from the top-left corner. "=" wants every channel within T
 * (default 2) of the colour, "!=" wants some channel further than T from it.
 * Every check is printed; the exit status is 1 if any fails.
 */
public final class PixelCheck {
    private PixelCheck() {}

    public static void main(String[] args) throws Exception {
        BufferedImage image = ImageIO.read(new File(args[0]));
        if (image == null) {
            System.out.println("FAIL: " + args[0] + " is not an image");
            System.exit(1);
        }
        int tolerance = 2;
        boolean ok = true;
        for (int i = 1; i < args.length; i++) {
            String arg = args[i];
            if (arg.equals("--tolerance")) {
                tolerance = Integer.parseInt(args[++i]);
                continue;
            }
            if (arg.equals("--size")) {
                String[] size = args[++i].split("x");
                boolean fits = image.getWidth() == Integer.parseInt(size[0]) && image.getHeight() == Integer.parseInt(size[1]);
                System.out.println((fits ? "ok   " : "FAIL ") + "size " + image.getWidth() + "x" + image.getHeight()
                    + ", wanted " + args[i]);
                ok &= fits;
                continue;
            }
            boolean negate = arg.contains("!=");
            String[] parts = arg.split("!?=");
            String[] xy = parts[0].split(",");
            int x = Integer.parseInt(xy[0]);
            int y = Integer.parseInt(xy[1]);
            int wanted = Integer.parseInt(parts[1], 16);
            int got = image.getRGB(x, y) & 0xffffff;
            int distance = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                distance = Math.max(distance, Math.abs(((got >> shift) & 0xff) - ((wanted >> shift) & 0xff)));
            }
            boolean pass = negate ? distance > tolerance : distance <= tolerance;
            System.out.println((pass ? "ok   " : "FAIL ") + x + "," + y + " is " + String.format("%06x", got)
                + (negate ? ", wanted anything but " : ", wanted ") + parts[1]);
            ok &= pass;
        }
        System.exit(ok ? 0 : 1);
    }
}
