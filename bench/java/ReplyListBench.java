import com.kelva.mobile.client.android.share.glinto.Glinto;
import com.kelva.mobile.client.android.share.glinto.GlintoPhoto;
import com.sun.net.httpserver.HttpServer;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;

/**
 * The Java half of the 500-photo reply benchmark (bench/reply_list.sh runs both halves on
 * one reply file): a photo search whose reply is the file, served on loopback, and inside
 * its handler {@code GlintoResponse.photos()} (native_getPhotoList: parse, then one Java
 * wrapper per photo) many times over the same decoded reply; the wrappers' close() is timed
 * apart.
 *
 * <pre>
 * java -Djava.library.path=build -cp build/glinto.jar:build/bench/glinto-bench.jar ReplyListBench REPLY_JSON [rounds]
 * </pre>
 *
 * Prints microseconds per list and per photo, best of five blocks of `rounds` rounds after a
 * warm-up block.
 */
public final class ReplyListBench {
    public static void main(String[] args) throws Exception {
        byte[] reply = Files.readAllBytes(Path.of(args[0]));
        int rounds = args.length > 1 ? Integer.parseInt(args[1]) : 200;
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", exchange -> {
            exchange.getResponseHeaders().add("Content-Type", "application/json");
            exchange.sendResponseHeaders(200, reply.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(reply);
            }
        });
        server.start();
        AtomicReference<String> result = new AtomicReference<>("no reply");
        try (Glinto glinto = new Glinto()) {
            glinto.setApiEndpoint("http://127.0.0.1:" + server.getAddress().getPort() + "/services/rest/");
            glinto.start();
            glinto.getPhotoListBySearch("x", 1, 500, null, null, null, 0, 0, null, null, null, null, null, null, r -> {
                double bestList = Double.MAX_VALUE;
                double bestClose = Double.MAX_VALUE;
                int photos = 0;
                for (int block = 0; block < 6; block++) {
                    long listNanos = 0;
                    long closeNanos = 0;
                    for (int i = 0; i < rounds; i++) {
                        long t0 = System.nanoTime();
                        GlintoPhoto[] list = r.photos();
                        long t1 = System.nanoTime();
                        for (GlintoPhoto p : list) {
                            p.close();
                        }
                        long t2 = System.nanoTime();
                        listNanos += t1 - t0;
                        closeNanos += t2 - t1;
                        photos = list.length;
                    }
                    if (block > 0) {  // block 0 warms up
                        bestList = Math.min(bestList, listNanos / 1e3 / rounds);
                        bestClose = Math.min(bestClose, closeNanos / 1e3 / rounds);
                    }
                }
                result.set(String.format(Locale.ROOT, "RESULT photos=%d us_per_list=%.2f us_per_photo=%.3f "
                        + "close_us_per_list=%.2f", photos, bestList, bestList / Math.max(1, photos), bestClose));
            }).await(600, TimeUnit.SECONDS);
            glinto.stop();
        } finally {
            server.stop(0);
        }
        System.out.println(result.get());
        if (!result.get().startsWith("RESULT photos=")) {
            System.exit(1);
        }
    }
}
