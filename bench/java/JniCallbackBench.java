import com.kelva.mobile.client.android.share.glinto.Glinto;
import com.kelva.mobile.client.android.share.glinto.GlintoResponse;
import java.lang.management.ManagementFactory;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The Java half of the per-callback cost from Java (bench/jni_callback.sh runs both halves
 * against one photo service): N signed service calls through {@link Glinto#call}, with
 * `window` calls in flight, each handler checking the reply and starting the next call, as
 * bench/jni_callback_bench.cpp does through glintoEnv_apiCall.
 *
 * <pre>
 * java -Djava.library.path=build -cp build/glinto.jar:build/bench/glinto-bench.jar JniCallbackBench \
 *     REST_URL CA_FILE KEY SECRET TOKEN TOKEN_SECRET USER_ID [calls] [window] [ok|failed]
 * </pre>
 *
 * The last argument is the outcome every call must have: "failed" for a REST_URL where
 * nothing listens, which leaves out the service's own time. Prints calls/s, wall and CPU microseconds per call (the whole process, so JIT and GC
 * count), after a warm-up round of the same size.
 */
public final class JniCallbackBench {
    private final Glinto glinto;
    private final Map<String, String> params;
    private final int calls;
    private final boolean expectOk;
    private final AtomicInteger started = new AtomicInteger();
    private final AtomicInteger failures = new AtomicInteger();
    private final CountDownLatch completed;

    private JniCallbackBench(Glinto glinto, String user, int calls, boolean expectOk) {
        this.glinto = glinto;
        this.params = Map.of("user_id", user);
        this.calls = calls;
        this.expectOk = expectOk;
        this.completed = new CountDownLatch(calls);
    }

    private boolean run(int window) throws InterruptedException {
        for (int i = 0; i < window && i < calls; i++) {
            startNext();
        }
        completed.await();
        return failures.get() == 0;
    }

    private void startNext() {
        if (started.getAndIncrement() >= calls) {
            return;
        }
        try {
            glinto.call("glinto.people.getInfo", params, this::completed);
        } catch (IllegalStateException e) {
            if (expectOk) {
                failures.incrementAndGet();
            }
            completed.countDown();
        }
    }

    private void completed(GlintoResponse response) {
        if (response.isOk() != expectOk) {
            failures.incrementAndGet();
        }
        startNext();
        completed.countDown();
    }

    private static double cpuSeconds() {
        var os = (com.sun.management.OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean();
        return os.getProcessCpuTime() / 1e9;
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 7) {
            System.err.println("usage: JniCallbackBench REST_URL CA_FILE KEY SECRET TOKEN TOKEN_SECRET USER_ID"
                    + " [calls] [window] [ok|failed]");
            System.exit(2);
        }
        int calls = args.length > 7 ? Integer.parseInt(args[7]) : 2000;
        int window = args.length > 8 ? Integer.parseInt(args[8]) : 8;
        boolean expectOk = args.length <= 9 || !args[9].equals("failed");
        try (Glinto glinto = new Glinto()) {
            glinto.setApiEndpoint(args[0]);
            glinto.setCaBundle(args[1]);
            glinto.setApplication(args[2], args[3]);
            glinto.setToken(args[4], args[5]);
            glinto.start();
            // Warm-up: connections, TLS sessions and the JIT.
            boolean ok = new JniCallbackBench(glinto, args[6], calls, expectOk).run(window);
            double cpu = cpuSeconds();
            long start = System.nanoTime();
            ok = new JniCallbackBench(glinto, args[6], calls, expectOk).run(window) && ok;
            double seconds = (System.nanoTime() - start) / 1e9;
            cpu = cpuSeconds() - cpu;
            glinto.stop();
            if (!ok) {
                System.err.println("java: some calls had another outcome than expected");
                System.exit(1);
            }
            System.out.printf(Locale.ROOT, "java: %d calls, %d in flight: %.0f calls/s, %.1f us per call, %.1f us CPU per call%n",
                    calls, window, calls / seconds, 1e6 * seconds / calls, 1e6 * cpu / calls);
            System.out.printf(Locale.ROOT, "RESULT us_per_call=%.3f cpu_us_per_call=%.3f%n", 1e6 * seconds / calls, 1e6 * cpu / calls);
        }
    }
}
