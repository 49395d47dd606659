package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.ref.WeakReference;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Service calls started from Java and their handlers. */
class CallTest {
    private static PhotoService service;
    private static Glinto glinto;
    private static String alice;

    @BeforeAll
    static void start() throws Exception {
        service = PhotoService.start();
        alice = (String) service.user("alice").get("nsid");
        glinto = service.client("alice");
        glinto.start();
    }

    @AfterAll
    static void stop() throws Exception {
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        if (service != null) {
            service.close();
        }
    }

    @Test
    void aSignedCallReachesItsHandlerOnTheLooperThread() throws Exception {
        long since = service.lastSeq();
        Reply reply = Reply.call(glinto, "glinto.people.getGroups", Map.of("user_id", alice));
        assertEquals(GlintoResponse.STATUS_OK, reply.status());
        assertEquals(200, reply.httpCode());
        assertNotEquals(Thread.currentThread(), reply.thread());
        assertTrue(reply.thread().isDaemon(), "the looper thread is attached as a daemon");
        assertEquals(0, reply.type());
        assertEquals("ok", Json.at(reply.json(), "stat"));
        // Telemetry of a GET: nothing sent, the body received, each phase within the total.
        assertEquals(0, reply.uploadSize());
        assertEquals(reply.content().length, reply.downloadSize());
        for (int phase : new int[] {reply.dnsTime(), reply.connectTime(), reply.tlsHandshakeTime(), reply.firstByteTime()}) {
            assertTrue(0 <= phase && phase <= reply.totalTime(), "telemetry " + reply);
        }
        List<Object> seen = service.requests(since, "/services/rest");
        assertEquals(1, seen.size());
        assertEquals(alice, Json.at(seen.get(0), "user"));
        assertEquals(service.consumerKey(), Json.at(seen.get(0), "consumer"));
    }

    /** A reply the service is made to give, and the status the handler receives for it. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "stat ok in capitals | {\"kind\": \"status\", \"status\": 200, \"body\": \"{\\\"stat\\\": \\\"OK\\\"}\"} | 0 | 200",
        "HTTP 503            | {\"kind\": \"status\", \"status\": 503}                                          | 1 | 503",
        "body cut short      | {\"kind\": \"truncate\"}                                                         | 1 | -1",
        "not JSON            | {\"kind\": \"status\", \"status\": 200, \"body\": \"<rsp stat=ok/>\"}             | 2 | 200",
        "no stat             | {\"kind\": \"status\", \"status\": 200, \"body\": \"{\\\"person\\\": {}}\"}      | 3 | 200",
        "stat okay           | {\"kind\": \"status\", \"status\": 200, \"body\": \"{\\\"stat\\\": \\\"okay\\\"}\"} | 4 | 200",
        "an error reply      | {\"kind\": \"status\", \"status\": 200, \"body\": \"{\\\"stat\\\": \\\"fail\\\", \\\"code\\\": 1}\"} | 4 | 200",
    })
    void theStatusSaysWhatTheReplyWas(String name, String fault, int status, int httpCode) throws Exception {
        String method = "glinto.test." + name.replace(' ', '_');
        service.armFault(fault.replaceFirst("\\}$", ", \"api_method\": \"" + method + "\"}"));
        Reply reply = Reply.call(glinto, method, null);
        assertEquals(status, reply.status(), "status");
        assertEquals(httpCode, reply.httpCode(), "HTTP code");
    }

    @Test
    void aResponseIsReadableOnlyDuringItsHandler() throws Exception {
        AtomicReference<GlintoResponse> kept = new AtomicReference<>();
        GlintoCall call = glinto.call("glinto.people.getInfo", Map.of("user_id", alice), kept::set);
        assertTrue(call.await(30, TimeUnit.SECONDS));
        GlintoResponse response = kept.get();
        assertEquals(GlintoResponse.STATUS_OK, response.status());
        assertThrows(IllegalStateException.class, response::content);
        assertThrows(IllegalStateException.class, response::type);
        // The call record behind the handle is gone: the natives refuse it.
        GlintoResponseListener listener = new HandlerListener(r -> { }, new GlintoCall());
        // The call completes inside the handler's callback, a moment before the handle dies.
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        while (listener.native_getContent(response.handle()) != null && System.nanoTime() < deadline) {
            Thread.sleep(1);
        }
        assertEquals(0, listener.native_getType(response.handle()));
        assertNull(listener.native_getContent(response.handle()));
    }

    @Test
    void noReferenceToTheHandlerOrTheEnvironmentOutlivesACall() throws Exception {
        for (WeakReference<?> ref : callAndForget()) {
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
            while (ref.get() != null && System.nanoTime() < deadline) {
                System.gc();
                Thread.sleep(20);
            }
            assertNull(ref.get(), "still reachable after the call");
        }
    }

    // In a method of its own, so that no local variable of the test keeps the objects alive.
    private static List<WeakReference<?>> callAndForget() throws Exception {
        Glinto owner = service.client("alice");
        owner.start();
        Glinto.ResponseHandler handler = new Glinto.ResponseHandler() {
            @Override
            public void onResponse(GlintoResponse response) {
            }
        };
        GlintoCall call = owner.call("glinto.people.getInfo", Map.of("user_id", alice), handler);
        assertTrue(call.await(30, TimeUnit.SECONDS));
        // A call the native refuses (no method) must let go of its listener at once.
        GlintoResponseListener refused = new HandlerListener(handler, new GlintoCall());
        assertEquals(0, owner.native_call(refused, null, null));
        owner.stop();
        owner.close();
        return List.of(new WeakReference<>(handler), new WeakReference<>(refused), new WeakReference<>(owner));
    }

    @Test
    void aThrowingHandlerGoesToTheThreadsUncaughtHandler() throws Exception {
        AtomicReference<Thread> looper = new AtomicReference<>();
        Reply.call(glinto, "glinto.people.getInfo", Map.of("user_id", alice));
        GlintoCall first = glinto.call("glinto.people.getInfo", Map.of("user_id", alice), r -> looper.set(Thread.currentThread()));
        assertTrue(first.await(30, TimeUnit.SECONDS));
        AtomicReference<Throwable> caught = new AtomicReference<>();
        Thread.UncaughtExceptionHandler previous = looper.get().getUncaughtExceptionHandler();
        looper.get().setUncaughtExceptionHandler((t, e) -> caught.set(e));
        try {
            GlintoCall call = glinto.call("glinto.people.getInfo", Map.of("user_id", alice), r -> {
                throw new IllegalArgumentException("from the handler");
            });
            assertTrue(call.await(30, TimeUnit.SECONDS));
            assertEquals(GlintoResponse.STATUS_OK, call.status());
            assertEquals("from the handler", caught.get().getMessage());
        } finally {
            looper.get().setUncaughtExceptionHandler(previous);
        }
        assertEquals(GlintoResponse.STATUS_OK, Reply.call(glinto, "glinto.people.getInfo", Map.of("user_id", alice)).status());
    }

    @Test
    void callsFromManyThreadsCompleteOnOneDaemonThread() throws Exception {
        int threads = 8;
        int perThread = 125;
        Set<Thread> seen = ConcurrentHashMap.newKeySet();
        AtomicInteger ok = new AtomicInteger();
        CountDownLatch done = new CountDownLatch(threads * perThread);
        ExecutorService callers = Executors.newFixedThreadPool(threads);
        try {
            List<Future<?>> started = new java.util.ArrayList<>();
            for (int t = 0; t < threads; t++) {
                started.add(callers.submit(() -> {
                    for (int i = 0; i < perThread; i++) {
                        glinto.call("glinto.people.getInfo", Map.of("user_id", alice), r -> {
                            seen.add(Thread.currentThread());
                            if (r.isOk()) {
                                ok.incrementAndGet();
                            }
                            done.countDown();
                        });
                    }
                }));
            }
            for (Future<?> f : started) {
                f.get();
            }
            assertTrue(done.await(90, TimeUnit.SECONDS), done.getCount() + " calls did not complete");
        } finally {
            callers.shutdown();
        }
        assertEquals(threads * perThread, ok.get());
        assertEquals(1, seen.size(), "handler threads: " + seen);
        assertTrue(seen.iterator().next().isDaemon());
    }

    @Test
    void textOutsideTheBasicPlaneReachesTheServiceAndComesBack() throws Exception {
        Reply photos = Reply.call(glinto, "glinto.people.getPhotos", Map.of("user_id", alice));
        String photoId = (String) Json.at(photos.json(), "photos", "photo", 0, "id");
        assertNotNull(photoId, "alice has no photo");
        String title = "Fjällräven \uD83D\uDCF7 \uD834\uDD1E 写真 \uD840\uDC0E";
        Map<String, String> meta = new LinkedHashMap<>();
        meta.put("photo_id", photoId);
        meta.put("title", title);
        Reply set = Reply.call(glinto, "glinto.photos.setMeta", meta);
        assertEquals(GlintoResponse.STATUS_OK, set.status(), "setMeta: " + new String(set.content()));
        Reply info = Reply.call(glinto, "glinto.photos.getInfo", Map.of("photo_id", photoId));
        assertEquals(title, Json.at(info.json(), "photo", "title", "_content"));
    }
}
