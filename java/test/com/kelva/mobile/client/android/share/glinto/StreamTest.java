package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Downloads into Java output streams. */
class StreamTest {
    // Not a multiple of the 16 KiB the bridge moves at a time.
    private static final String BODY = "/bytes?n=3150001&seed=7";

    private static TestServer server;
    private static Glinto glinto;

    @BeforeAll
    static void start() throws Exception {
        server = TestServer.start();
        glinto = new Glinto();
        glinto.start();
    }

    @AfterAll
    static void stop() throws Exception {
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        if (server != null) {
            server.close();
        }
    }

    /** Records what it is given, and can be made to fail after some bytes. */
    static final class Sink extends OutputStream {
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        final AtomicInteger closes = new AtomicInteger();
        final CountDownLatch closed = new CountDownLatch(1);
        private final long failAfter;
        volatile Thread writer;

        Sink(long failAfter) {
            this.failAfter = failAfter;
        }

        @Override
        public void write(int b) throws IOException {
            write(new byte[] {(byte) b}, 0, 1);
        }

        @Override
        public void write(byte[] b, int off, int len) throws IOException {
            writer = Thread.currentThread();
            if (bytes.size() + len > failAfter) {
                throw new IOException("sink full");
            }
            bytes.write(b, off, len);
        }

        @Override
        public void close() {
            closes.incrementAndGet();
            closed.countDown();
        }

        // The request releases its channel, which closes the stream, after the handler.
        void awaitClosed() throws InterruptedException {
            assertTrue(closed.await(10, TimeUnit.SECONDS), "the stream was not closed");
        }
    }

    @Test
    void aDownloadArrivesByteExactAndClosesItsStream() throws Exception {
        Sink sink = new Sink(Long.MAX_VALUE);
        Reply reply = Reply.download(glinto, server.url(BODY), sink);
        assertEquals(GlintoResponse.STATUS_OK, reply.status());
        assertEquals(200, reply.httpCode());
        assertArrayEquals(server.fetch(BODY), sink.bytes.toByteArray());
        assertEquals(sink.bytes.size(), reply.downloadSize());
        assertNull(reply.content(), "the body went to the stream");
        assertEquals(reply.thread(), sink.writer, "written on the thread that drives the transfer");
        sink.awaitClosed();
        assertEquals(1, sink.closes.get());
    }

    @Test
    void aStreamThatThrowsEndsItsTransferWithAFailure() throws Exception {
        Sink sink = new Sink(100_000);
        Reply reply = Reply.download(glinto, server.url(BODY), sink);
        assertEquals(GlintoResponse.STATUS_FAILED, reply.status());
        assertTrue(sink.bytes.size() <= 100_000);
        sink.awaitClosed();
        // The exception did not stay pending on the looper thread: the next transfer works.
        Sink next = new Sink(Long.MAX_VALUE);
        assertEquals(GlintoResponse.STATUS_OK, Reply.download(glinto, server.url("/bytes?n=1000"), next).status());
        assertEquals(1000, next.bytes.size());
        assertEquals(1, sink.closes.get());
    }
}
