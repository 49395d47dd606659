import java.io.BufferedReader;
import java.io.FileInputStream;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.security.KeyStore;
import java.security.cert.Certificate;
import java.security.cert.CertificateFactory;
import java.util.Arrays;
import java.util.Collections;
import java.util.Locale;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;
import javax.net.ssl.X509TrustManager;
import okhttp3.Call;
import okhttp3.Callback;
import okhttp3.ConnectionPool;
import okhttp3.Dispatcher;
import okhttp3.OkHttpClient;
import okhttp3.Protocol;
import okhttp3.Request;
import okhttp3.Response;

/**
 * The OkHttp half of bench/okhttp.sh: the same GETs as the engine's half, driven from the
 * C++ side (bench/okhttp_bench.cpp) over stdin so that the two alternate round by round
 * while this JVM stays warm.
 *
 * <pre>
 * java -cp okhttp.jar:okio.jar:. OkHttpBench URL CA_PEM h1|h2 CONCURRENCY sync|async
 * </pre>
 *
 * Reads "run N" lines; for each it performs N GETs with CONCURRENCY in flight and answers
 * "RESULT seconds cpu_seconds failures protocol", the CPU time being the whole process's
 * (every JVM thread: callers, OkHttp's, JIT and GC). "sync" keeps CONCURRENCY threads
 * each calling execute() in a loop; "async" keeps CONCURRENCY calls enqueued, each
 * completion enqueueing the next. "quit" or the end of input ends it.
 */
public final class OkHttpBench {
    private static X509TrustManager trust(String caPem) throws Exception {
        KeyStore store = KeyStore.getInstance(KeyStore.getDefaultType());
        store.load(null, null);
        try (InputStream in = new FileInputStream(caPem)) {
            int i = 0;
            for (Certificate c : CertificateFactory.getInstance("X.509").generateCertificates(in))
                store.setCertificateEntry("ca" + i++, c);
        }
        TrustManagerFactory factory = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        factory.init(store);
        return (X509TrustManager) factory.getTrustManagers()[0];
    }

    private static final class Run {
        final AtomicInteger issued = new AtomicInteger();
        final AtomicInteger failures = new AtomicInteger();
        volatile String protocol = "none";
        CountDownLatch done;
    }

    private static void consume(Response response, Run run) throws java.io.IOException {
        try (Response r = response) {
            byte[] body = r.body().bytes();
            if (r.code() != 200 || body.length != 1024) run.failures.incrementAndGet();
            run.protocol = r.protocol().toString();
        }
    }

    private static void runSync(OkHttpClient client, Request request, int total, int concurrency, Run run)
            throws InterruptedException {
        Thread[] threads = new Thread[concurrency];
        for (int t = 0; t < concurrency; t++) {
            threads[t] = new Thread(() -> {
                while (run.issued.getAndIncrement() < total) {
                    try {
                        consume(client.newCall(request).execute(), run);
                    } catch (Exception e) {
                        run.failures.incrementAndGet();
                    }
                }
            });
            threads[t].start();
        }
        for (Thread t : threads) t.join();
    }

    private static void runAsync(OkHttpClient client, Request request, int total, int concurrency, Run run)
            throws InterruptedException {
        run.done = new CountDownLatch(total);
        Callback callback = new Callback() {
            @Override
            public void onFailure(Call call, java.io.IOException e) {
                run.failures.incrementAndGet();
                next(call);
            }

            @Override
            public void onResponse(Call call, Response response) {
                try {
                    consume(response, run);
                } catch (Exception e) {
                    run.failures.incrementAndGet();
                }
                next(call);
            }

            private void next(Call call) {
                if (run.issued.getAndIncrement() < total) client.newCall(request).enqueue(this);
                run.done.countDown();
            }
        };
        for (int i = 0; i < concurrency && run.issued.getAndIncrement() < total; i++)
            client.newCall(request).enqueue(callback);
        run.done.await();
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 5) {
            System.err.println("usage: OkHttpBench URL CA_PEM h1|h2 CONCURRENCY sync|async");
            System.exit(2);
        }
        String url = args[0];
        boolean h2 = args[2].equals("h2");
        int concurrency = Integer.parseInt(args[3]);
        boolean async = args[4].equals("async");

        X509TrustManager trustManager = trust(args[1]);
        SSLContext tls = SSLContext.getInstance("TLS");
        tls.init(null, new X509TrustManager[] {trustManager}, null);
        Dispatcher dispatcher = new Dispatcher();
        dispatcher.setMaxRequests(concurrency);
        dispatcher.setMaxRequestsPerHost(concurrency);
        OkHttpClient client = new OkHttpClient.Builder()
                .sslSocketFactory(tls.getSocketFactory(), trustManager)
                .protocols(h2 ? Arrays.asList(Protocol.HTTP_2, Protocol.HTTP_1_1)
                              : Collections.singletonList(Protocol.HTTP_1_1))
                .dispatcher(dispatcher)
                .connectionPool(new ConnectionPool(Math.max(5, concurrency), 5, TimeUnit.MINUTES))
                .build();
        Request request = new Request.Builder().url(url).build();
        com.sun.management.OperatingSystemMXBean os =
                (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();

        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        for (String line; (line = in.readLine()) != null && !line.equals("quit");) {
            if (!line.startsWith("run ")) continue;
            int total = Integer.parseInt(line.substring(4).trim());
            Run run = new Run();
            long cpu = os.getProcessCpuTime();
            long start = System.nanoTime();
            if (async)
                runAsync(client, request, total, concurrency, run);
            else
                runSync(client, request, total, concurrency, run);
            double seconds = (System.nanoTime() - start) / 1e9;
            double cpuSeconds = (os.getProcessCpuTime() - cpu) / 1e9;
            System.out.printf(Locale.ROOT, "RESULT %.6f %.6f %d %s%n", seconds, cpuSeconds, run.failures.get(),
                    run.protocol);
            System.out.flush();
        }
        client.dispatcher().executorService().shutdown();
        client.connectionPool().evictAll();
    }
}
