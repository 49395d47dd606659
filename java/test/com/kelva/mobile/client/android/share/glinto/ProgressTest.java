package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Progress of requests polled from other threads, and cancellation by tag. */
class ProgressTest {
    private static PhotoService service;
    private static TestServer server;
    private static Glinto glinto;
    private static Path scratch;

    @BeforeAll
    static void start() throws Exception {
        service = PhotoService.start();
        server = TestServer.start();
        glinto = service.client("alice");
        glinto.setResumableUploadEndpoint(service.url("resumable_upload"));
        glinto.start();
        scratch = Files.createTempDirectory("glinto-progress");
    }

    @AfterAll
    static void stop() throws Exception {
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        for (AutoCloseable c : new AutoCloseable[] {server, service}) {
            if (c != null) {
                c.close();
            }
        }
        if (scratch != null) {
            TestEnv.deleteTree(scratch);
        }
    }

    private static Path file(String name, int length) throws Exception {
        Path path = scratch.resolve(name);
        byte[] block = new byte[1 << 20];
        new Random(length).nextBytes(block);
        try (OutputStream out = Files.newOutputStream(path)) {
            for (int left = length; left > 0; left -= block.length) {
                out.write(block, 0, Math.min(left, block.length));
            }
        }
        return path;
    }

    /** A resumable upload's id and range URL. */
    private static String[] startUpload(Glinto through) throws Exception {
        AtomicReference<String[]> seen = new AtomicReference<>();
        through.resumableUploadStart(null, "big.bin", null, null, 0, 0, 0, 1, -1, r -> {
            Object json = Json.parse(new String(r.content(), StandardCharsets.UTF_8));
            seen.set(new String[] {(String) Json.at(json, "upload", "id"), (String) Json.at(json, "upload", "url")});
        }).await();
        assertNotNull(seen.get());
        return seen.get();
    }

    @Test
    void progressOfA64MiBUploadRisesToItsTotalAndStaysThere() throws Exception {
        int total = 64 << 20;
        Path big = file("big.bin", total);
        String[] upload = startUpload(glinto);
        // The service pauses halfway, so that the poller sees the transfer in the middle.
        service.armFault("{\"kind\": \"stall_upload\", \"ms\": 300, \"path\": \"/services/resumable\"}");
        AtomicReference<Integer> status = new AtomicReference<>();
        GlintoCall call = glinto.resumableUploadTransferFile(big.toString(), upload[1], upload[0], 0, total, -1,
                r -> status.set(r.status()));
        List<long[]> samples = new ArrayList<>();
        while (!call.isDone()) {
            samples.add(new long[] {call.uploadedBytes(), call.uploadLength()});
        }
        assertTrue(call.await(60, TimeUnit.SECONDS));
        assertEquals(0, status.get());
        long previous = 0;
        boolean midway = false;
        for (long[] s : samples) {
            assertTrue(s[0] >= previous, "progress fell from " + previous + " to " + s[0]);
            assertTrue(s[0] <= total && (s[1] == 0 || s[1] == total), "sample " + s[0] + "/" + s[1]);
            midway |= s[0] > 0 && s[0] < total;
            previous = s[0];
        }
        assertTrue(midway, "no sample in the middle of " + samples.size());
        // The request is gone: its handle reads the final counts, through the call and the native.
        assertEquals(total, call.uploadedBytes());
        assertEquals(total, call.uploadLength());
        assertEquals(total, glinto.native_getPostProgress(call.request()));
        assertTrue(call.receivedBytes() > 0, "the range's reply");
        // Values that name no request read 0.
        for (long other : new long[] {0, -1, 12345, call.request() + (1L << 32), Long.MAX_VALUE}) {
            assertEquals(0, glinto.native_getPostProgress(other), "handle " + other);
            assertEquals(0, glinto.native_getResponseLength(other), "handle " + other);
        }
    }

    /**
     * Handles polled from another thread while their requests complete, many of them before
     * their starting native has returned: live counts, then the final ones, never freed
     * memory (the ASan build watches).
     */
    @Test
    void handlesOfFinishedRequestsReadTheirFinalCounts() throws Exception {
        ConcurrentLinkedQueue<GlintoCall> calls = new ConcurrentLinkedQueue<>();
        AtomicBoolean starting = new AtomicBoolean(true);
        AtomicReference<Throwable> failed = new AtomicReference<>();
        Thread poller = new Thread(() -> {
            try {
                while (starting.get()) {
                    for (GlintoCall c : calls) {
                        long received = c.receivedBytes();
                        long length = c.responseLength();
                        assertTrue(received >= 0 && length >= 0);
                        c.uploadedBytes();
                    }
                }
            } catch (Throwable t) {
                failed.set(t);
            }
        });
        poller.start();
        int n = 200;
        for (int i = 0; i < n; i++) {
            calls.add(glinto.getPhotoByUrl(server.url("/bytes?n=" + (1000 + i)), -1, 0, r -> { }));
        }
        for (GlintoCall c : calls) {
            assertTrue(c.await(60, TimeUnit.SECONDS));
        }
        starting.set(false);
        poller.join();
        if (failed.get() != null) {
            throw new AssertionError(failed.get());
        }
        int i = 0;
        for (GlintoCall c : calls) {
            assertEquals(1000 + i, c.receivedBytes(), "call " + i);
            assertEquals(1000 + i, c.responseLength(), "call " + i);
            i++;
        }
    }

    /** A probe that notes whether its request was cancelled. */
    static final class Cancelled extends Probe {
        volatile boolean cancelled;

        @Override
        void inspect(long handle) {
            cancelled = native_isRequestCancelled(handle) != 0;
        }
    }

    @Test
    void cancellingATagEndsItsQueuedAndRunningRequests() throws Exception {
        Path four = file("four.bin", 4 << 20);
        String[] upload = startUpload(glinto);
        // Three ranges of tag 7 run, stalled in the service until they are cancelled; two more
        // wait for a connection (three per host), and then one of tag 8.
        service.armFault("{\"kind\": \"stall_upload\", \"ms\": 30000, \"path\": \"/services/resumable\", \"count\": 3}");
        List<GlintoCall> seven = new ArrayList<>();
        List<Cancelled> sevenProbes = new ArrayList<>();
        for (int i = 0; i < 5; i++) {
            Cancelled probe = new Cancelled();
            long request = glinto.native_resumableUploadTransferFile(probe, four.toString(), upload[1], upload[0], 0,
                    4 << 20, 7);
            assertTrue(request != 0);
            GlintoCall call = new GlintoCall(glinto, GlintoCall.Pool.UPLOAD, 7);
            call.started(request);
            seven.add(call);
            sevenProbes.add(probe);
        }
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
        while ((!service.armedFaults().isEmpty() || seven.stream().filter(c -> c.uploadedBytes() > 0).count() < 3)
                && System.nanoTime() < deadline) {
            Thread.sleep(5);
        }
        assertEquals(List.of(), service.armedFaults(), "the stalls were not all taken");
        assertEquals(3, seven.stream().filter(c -> c.uploadedBytes() > 0).count(), "running");
        // Queued behind them (a waiting call goes first, so only now).
        AtomicReference<Boolean> eightCancelled = new AtomicReference<>();
        GlintoCall eight = glinto.resumableUploadTransferFile(four.toString(), upload[1], upload[0], 0, 4 << 20, 8,
                r -> eightCancelled.set(r.isCancelled()));
        assertFalse(eight.isDone());
        assertTrue(seven.get(0).cancel());
        for (Cancelled probe : sevenProbes) {
            probe.await();
            assertEquals(1, probe.status);
            assertEquals(-1, probe.httpCode);
            assertTrue(probe.cancelled, "not cancelled");
        }
        assertTrue(eight.await(30, TimeUnit.SECONDS));
        assertEquals(0, eight.status());
        assertFalse(eightCancelled.get());
        assertFalse(eight.cancel(), "a finished call cancels nothing");

        // Queued: an environment that nobody drives holds them until they are cancelled.
        try (Glinto idle = service.client("alice")) {
            idle.setResumableUploadEndpoint(service.url("resumable_upload"));
            long since = service.lastSeq();
            List<Cancelled> queued = new ArrayList<>();
            for (int i = 0; i < 2; i++) {
                Cancelled probe = new Cancelled();
                assertTrue(idle.native_resumableUploadTransferFile(probe, four.toString(), upload[1], upload[0], 0,
                        4 << 20, 7) != 0);
                queued.add(probe);
            }
            assertEquals(2, idle.cancelUploads(7));
            for (int i = 0; i < 100 && !queued.stream().allMatch(Probe::called); i++) {
                idle.step(1);
            }
            for (Cancelled probe : queued) {
                assertTrue(probe.called());
                assertTrue(probe.cancelled, "not cancelled");
                assertEquals(1, probe.status);
            }
            assertEquals(List.of(), service.requests(since, "/services/resumable"), "a cancelled upload was sent");
        }

        // Photo downloads go only while they are still costly: a long one stalled halfway.
        AtomicReference<Boolean> photoCancelled = new AtomicReference<>();
        GlintoCall photo = glinto.getPhotoByUrl(server.url("/bytes?n=2000000&stall=20&stall_after=100000"), 5, 0,
                r -> photoCancelled.set(r.isCancelled()));
        deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
        while (photo.receivedBytes() == 0 && System.nanoTime() < deadline) {
            Thread.sleep(5);
        }
        assertTrue(photo.cancel());
        assertTrue(photo.await(10, TimeUnit.SECONDS), "the stalled download was not cancelled");
        assertTrue(photoCancelled.get());
        assertEquals(-1, glinto.cancelPhotos(-1));
        assertEquals(-1, glinto.cancelUploads(-1));
    }

    @Test
    void aFileChecksumIsItsMd5InHex() throws Exception {
        Path text = scratch.resolve("a.txt");
        Files.writeString(text, "hello world");
        String expected = java.util.HexFormat.of().formatHex(
                java.security.MessageDigest.getInstance("MD5").digest(Files.readAllBytes(text)));
        assertEquals(expected, glinto.fileChecksum(text.toString()));
        // A JPEG counts by its image data only; a file that cannot be read has none.
        Path jpeg = scratch.resolve("a.jpg");
        Files.write(jpeg, Images.jpeg(64, 48));
        assertTrue(glinto.fileChecksum(jpeg.toString()).matches("[0-9a-f]{32}"));
        assertEquals(null, glinto.native_uploadComputeFileChecksum(scratch.resolve("none.jpg").toString()));
        assertEquals(null, glinto.native_uploadComputeFileChecksum(null));
    }
}
