package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import com.sun.net.httpserver.HttpServer;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.Function;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** Image replies decoded into bitmaps: JPEG made by cjpeg, PNG, large JPEGs at small sizes, damaged images. */
class BitmapTest {
    private static HttpServer server;
    private static final Map<String, byte[]> images = new ConcurrentHashMap<>();
    private static Glinto glinto;

    @BeforeAll
    static void start() throws Exception {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", exchange -> {
            byte[] body = images.get(exchange.getRequestURI().getPath());
            exchange.sendResponseHeaders(body == null ? 404 : 200, body == null ? -1 : body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                if (body != null) {
                    out.write(body);
                }
            }
        });
        server.start();
        glinto = new Glinto();
        glinto.start();
        images.put("/small.jpg", Images.jpeg(640, 480));
        images.put("/alpha.png", Images.png(300, 200));
    }

    @AfterAll
    static void stop() {
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        if (server != null) {
            server.stop(0);
        }
    }

    /** What the handler of an image request decodes; the request must succeed. */
    private static <T> T decode(String path, Function<GlintoResponse, T> read) throws Exception {
        AtomicReference<T> seen = new AtomicReference<>();
        AtomicReference<Integer> status = new AtomicReference<>();
        GlintoCall call = glinto.getPhotoByUrl("http://127.0.0.1:" + server.getAddress().getPort() + path, -1, 0, r -> {
            status.set(r.status());
            seen.set(read.apply(r));
        });
        assertTrue(call.await(60, TimeUnit.SECONDS));
        assertEquals(0, status.get(), path);
        return seen.get();
    }

    private static void assertClose(int expected, int actual, int tolerance, String where) {
        for (int shift = 0; shift < 32; shift += 8) {
            int e = (expected >>> shift) & 0xff;
            int a = (actual >>> shift) & 0xff;
            assertTrue(Math.abs(e - a) <= tolerance, where + String.format(": %08x, not near %08x", actual, expected));
        }
    }

    @Test
    void aJpegDecodesToItsSizeAndColours() throws Exception {
        Bitmap bitmap = decode("/small.jpg", GlintoResponse::bitmap);
        assertNotNull(bitmap);
        assertEquals(640, bitmap.getWidth());
        assertEquals(480, bitmap.getHeight());
        for (int[] p : new int[][] {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}, {100, 400}, {555, 77}}) {
            assertClose(0xff000000 | Images.rgb(p[0], p[1], 640, 480), bitmap.getPixel(p[0], p[1]), 8,
                    "pixel " + p[0] + "," + p[1]);
        }
    }

    @Test
    void aPngDecodesExactlyWithItsAlpha() throws Exception {
        Bitmap bitmap = decode("/alpha.png", GlintoResponse::bitmap);
        assertNotNull(bitmap);
        assertEquals(300, bitmap.getWidth());
        assertEquals(200, bitmap.getHeight());
        for (int[] p : new int[][] {{0, 0}, {299, 0}, {0, 199}, {299, 199}, {150, 100}, {17, 181}}) {
            assertEquals((Images.alpha(p[0], 300) << 24) | Images.rgb(p[0], p[1], 300, 200), bitmap.getPixel(p[0], p[1]),
                    "pixel " + p[0] + "," + p[1]);
        }
    }

    @Test
    void resizingAndAGivenBitmap() throws Exception {
        // Fit within 320 x 320: the aspect kept; exact and crop give the asked size.
        assertArrayEquals(new int[] {320, 240}, decode("/small.jpg", r -> size(r.bitmap(null, 320, 320,
                GlintoResponse.RESIZE_FIT))));
        assertArrayEquals(new int[] {100, 50}, decode("/small.jpg", r -> size(r.bitmap(null, 100, 50,
                GlintoResponse.RESIZE_EXACT))));
        assertArrayEquals(new int[] {90, 90}, decode("/alpha.png", r -> size(r.bitmap(null, 90, 90,
                GlintoResponse.RESIZE_CROP))));
        Bitmap given = Bitmap.createBitmap(64, 64, Bitmap.Config.ARGB_8888);
        Bitmap filled = decode("/small.jpg", r -> r.bitmap(given, 0, 0, GlintoResponse.RESIZE_FIT));
        assertSame(given, filled);
        // 640 x 480 fitted into 64 x 64: 64 x 48, centred, the border transparent.
        assertEquals(0, given.getPixel(32, 2) >>> 24);
        assertEquals(0xff, given.getPixel(32, 32) >>> 24);
    }

    /**
     * A 12-megapixel JPEG asked for at 1024 px: decoded through DCT scaling. At exactly half
     * its size the result is what libjpeg's own scaled decode gives (djpeg -scale 1/2) to the
     * last bit, which a full decode scaled down afterwards would not be.
     */
    @Test
    void aLargeJpegIsDecodedNoLargerThanNeeded() throws Exception {
        byte[] large = Images.jpeg(4000, 3000, true);
        images.put("/large.jpg", large);
        assertArrayEquals(new int[] {1024, 768}, decode("/large.jpg", r -> size(r.bitmap(null, 1024, 1024,
                GlintoResponse.RESIZE_FIT))));
        Bitmap half = decode("/large.jpg", r -> r.bitmap(null, 2000, 1500, GlintoResponse.RESIZE_EXACT));
        assertNotNull(half);
        int[] reference = djpegHalf(large);
        int differing = 0;
        for (int y = 0; y < 1500; y += 7) {
            for (int x = 0; x < 2000; x += 5) {
                if ((half.getPixel(x, y) & 0xffffff) != reference[y * 2000 + x]) {
                    differing++;
                }
            }
        }
        assertEquals(0, differing, "pixels unlike libjpeg's own half-size decode");
    }

    /** djpeg -scale 1/2 of a JPEG, as 0xRRGGBB per pixel. */
    private static int[] djpegHalf(byte[] jpeg) throws Exception {
        Process djpeg = new ProcessBuilder("djpeg", "-scale", "1/2", "-ppm").redirectError(
                ProcessBuilder.Redirect.INHERIT).start();
        Thread feed = new Thread(() -> {
            try (OutputStream in = djpeg.getOutputStream()) {
                in.write(jpeg);
            } catch (java.io.IOException e) {
                throw new IllegalStateException(e);
            }
        });
        feed.start();
        byte[] ppm;
        try (InputStream out = djpeg.getInputStream()) {
            ppm = out.readAllBytes();
        }
        feed.join();
        assertTrue(djpeg.waitFor(60, TimeUnit.SECONDS));
        String header = new String(ppm, 0, 32, StandardCharsets.US_ASCII);
        String[] fields = header.split("\\s+", 5);
        assertEquals("P6", fields[0]);
        int width = Integer.parseInt(fields[1]);
        int height = Integer.parseInt(fields[2]);
        int offset = ppm.length - width * height * 3;
        int[] pixels = new int[width * height];
        for (int i = 0; i < pixels.length; i++) {
            int at = offset + 3 * i;
            pixels[i] = ((ppm[at] & 0xff) << 16) | ((ppm[at + 1] & 0xff) << 8) | (ppm[at + 2] & 0xff);
        }
        return pixels;
    }

    private static int[] size(Bitmap bitmap) {
        return bitmap == null ? null : new int[] {bitmap.getWidth(), bitmap.getHeight()};
    }

    /** Damaged or cut images, and bodies that are no image, give no bitmap. */
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"truncated JPEG", "JPEG without its end", "damaged JPEG", "truncated PNG",
        "PNG with a bad checksum", "text"})
    void damagedImagesGiveNoBitmap(String kind) throws Exception {
        byte[] jpeg = images.get("/small.jpg");
        byte[] png = images.get("/alpha.png");
        byte[] body = switch (kind) {
            case "truncated JPEG" -> Arrays.copyOf(jpeg, jpeg.length / 2);
            case "JPEG without its end" -> Arrays.copyOf(jpeg, jpeg.length - 2);
            case "damaged JPEG" -> damage(jpeg, jpeg.length / 3);
            case "truncated PNG" -> Arrays.copyOf(png, png.length * 2 / 3);
            case "PNG with a bad checksum" -> damage(png, png.length / 2);
            default -> "not an image at all".getBytes(StandardCharsets.UTF_8);
        };
        String path = "/damaged-" + kind.replace(' ', '-');
        images.put(path, body);
        assertNull(decode(path, GlintoResponse::bitmap), kind);
    }

    private static byte[] damage(byte[] image, int at) {
        byte[] out = image.clone();
        for (int i = at; i < at + 64; i++) {
            out[i] = (byte) 0xff;
        }
        return out;
    }

    @Test
    void aHandleOutlivingItsListenerDecodesNothing() throws Exception {
        long handle = decode("/small.jpg", GlintoResponse::handle);
        Probe later = new Probe();
        for (int i = 0; i < 1000 && later.native_getContent(handle) != null; i++) {
            Thread.sleep(1);
        }
        assertNull(later.native_getBitmap(handle, null, 0, 0, 0));
        assertNull(later.native_getBitmap(0, null, 0, 0, 0));
    }
}
