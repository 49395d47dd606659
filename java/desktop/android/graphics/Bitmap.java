package android.graphics;

/**
 * A desktop stand-in for Android's bitmap, with just what the library needs of it: a width,
 * a height and ARGB pixels, one int per pixel, row by row. Android builds use the platform's
 * class instead.
 */
public final class Bitmap {
    /** The pixel formats; this stand-in stores every one as ARGB_8888. */
    public enum Config {
        ALPHA_8,
        RGB_565,
        ARGB_4444,
        ARGB_8888
    }

    private final int width;
    private final int height;
    private final Config config;
    private final int[] pixels;

    private Bitmap(int width, int height, Config config) {
        this.width = width;
        this.height = height;
        this.config = config;
        this.pixels = new int[Math.multiplyExact(width, height)];
    }

    /**
     * A bitmap of the given size, every pixel transparent black.
     *
     * @throws IllegalArgumentException when a side is not positive
     */
    public static Bitmap createBitmap(int width, int height, Config config) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("bitmap size " + width + "x" + height);
        }
        return new Bitmap(width, height, config == null ? Config.ARGB_8888 : config);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public Config getConfig() {
        return config;
    }

    /** The ARGB value of one pixel. */
    public int getPixel(int x, int y) {
        return pixels[index(x, y)];
    }

    public void setPixel(int x, int y, int color) {
        pixels[index(x, y)] = color;
    }

    /** Copies pixels out, as Android's method of that name does. */
    public void getPixels(int[] out, int offset, int stride, int x, int y, int width, int height) {
        checkRect(x, y, width, height);
        for (int row = 0; row < height; row++) {
            System.arraycopy(pixels, index(x, y + row), out, offset + row * stride, width);
        }
    }

    /** Copies pixels in, as Android's method of that name does. */
    public void setPixels(int[] in, int offset, int stride, int x, int y, int width, int height) {
        checkRect(x, y, width, height);
        for (int row = 0; row < height; row++) {
            System.arraycopy(in, offset + row * stride, pixels, index(x, y + row), width);
        }
    }

    // A row must not run into the next one.
    private void checkRect(int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            index(x, y);
            index(x + width - 1, y + height - 1);
        }
    }

    private int index(int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            throw new IllegalArgumentException("pixel " + x + "," + y + " outside " + width + "x" + height);
        }
        return y * width + x;
    }
}
