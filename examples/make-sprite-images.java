// Draws the images of the sprites example: java make-sprite-images.java
// (run from examples/). The images are committed; this only remakes them.
import java.awt.image.BufferedImage;
import java.io.File;
import javax.imageio.ImageIO;

public class MakeSpriteImages {
    public static void main(String[] args) throws Exception {
        BufferedImage ball = new BufferedImage(32, 32, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                boolean inside = dx * dx + dy * dy <= 15 * 15;
                ball.setRGB(x, y, inside ? 0xffe62828 : 0x00000000);
            }
        }
        ImageIO.write(ball, "png", new File("sprites/ball.png"));

        BufferedImage ship = new BufferedImage(48, 48, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < 48; y++) {
            for (int x = 0; x < 48; x++) {
                boolean border = x < 4 || y < 4 || x >= 44 || y >= 44;
                ship.setRGB(x, y, border ? 0xffffffff : 0xff28c850);
            }
        }
        ImageIO.write(ship, "png", new File("sprites/ship.png"));

        BufferedImage sky = new BufferedImage(64, 64, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++) {
                int blue = 96 + y;
                sky.setRGB(x, y, (24 << 16) | (40 << 8) | blue);
            }
        }
        ImageIO.write(sky, "jpg", new File("sprites/sky.jpg"));
    }
}
