package com.kelva.mobile.client.android.share.glinto;

import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;

/** Test images: smooth gradients, so that a lossy decode stays close to the source. */
final class Images {
    private Images() {
    }

    /** The source colour of a pixel of a width x height image, as 0xRRGGBB. */
    static int rgb(int x, int y, int width, int height) {
        int r = x * 255 / Math.max(1, width - 1);
        int g = y * 255 / Math.max(1, height - 1);
        int b = 255 - (r + g) / 2;
        return (r << 16) | (g << 8) | b;
    }

    /** A baseline JPEG made by cjpeg from the gradient. */
    static byte[] jpeg(int width, int height) throws IOException, InterruptedException {
        return jpeg(width, height, false);
    }

    /**
     * A baseline JPEG made by cjpeg from the gradient, with a fine texture over it when asked:
     * detail that shows how an image was scaled.
     */
    static byte[] jpeg(int width, int height, boolean textured) throws IOException, InterruptedException {
        ByteArrayOutputStream ppm = new ByteArrayOutputStream(width * height * 3 + 32);
        ppm.write(("P6\n" + width + " " + height + "\n255\n").getBytes(StandardCharsets.US_ASCII));
        byte[] row = new byte[width * 3];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int c = rgb(x, y, width, height);
                if (textured && ((x / 3 + y / 5) & 1) == 1) {
                    c ^= 0x303030;
                }
                row[3 * x] = (byte) (c >> 16);
                row[3 * x + 1] = (byte) (c >> 8);
                row[3 * x + 2] = (byte) c;
            }
            ppm.write(row);
        }
        Process cjpeg = new ProcessBuilder("cjpeg", "-quality", "95").redirectError(ProcessBuilder.Redirect.INHERIT)
                .start();
        CompletableFuture<byte[]> out = CompletableFuture.supplyAsync(() -> {
            try (InputStream in = cjpeg.getInputStream()) {
                return in.readAllBytes();
            } catch (IOException e) {
                throw new IllegalStateException(e);
            }
        });
        try (OutputStream in = cjpeg.getOutputStream()) {
            ppm.writeTo(in);
        }
        if (!cjpeg.waitFor(60, TimeUnit.SECONDS) || cjpeg.exitValue() != 0) {
            throw new IOException("cjpeg failed");
        }
        return out.join();
    }

    /** A PNG of the gradient with an alpha channel that falls from left to right. */
    static byte[] png(int width, int height) throws IOException {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                image.setRGB(x, y, (alpha(x, width) << 24) | rgb(x, y, width, height));
            }
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(image, "png", out);
        return out.toByteArray();
    }

    static int alpha(int x, int width) {
        return 255 - x * 200 / Math.max(1, width - 1);
    }
}
