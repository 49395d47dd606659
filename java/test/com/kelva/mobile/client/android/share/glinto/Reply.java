package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;

/** What a handler saw, copied while it ran, and the call that waits for one. */
record Reply(int status, int httpCode, int dnsTime, int connectTime, int tlsHandshakeTime, int firstByteTime,
        int totalTime, int uploadSize, int downloadSize, int type, byte[] content, Thread thread) {

    static Reply of(GlintoResponse r) {
        return new Reply(r.status(), r.httpCode(), r.dnsTime(), r.connectTime(), r.tlsHandshakeTime(),
                r.firstByteTime(), r.totalTime(), r.uploadSize(), r.downloadSize(), r.type(), r.content(),
                Thread.currentThread());
    }

    /** A call through a started environment, waited for. */
    static Reply call(Glinto glinto, String method, Map<String, String> params) throws InterruptedException {
        AtomicReference<Reply> seen = new AtomicReference<>();
        return waitFor(glinto.call(method, params, r -> seen.set(of(r))), seen, method);
    }

    /** A download through a started environment, waited for. */
    static Reply download(Glinto glinto, String url, OutputStream out) throws InterruptedException {
        AtomicReference<Reply> seen = new AtomicReference<>();
        return waitFor(glinto.download(url, out, -1, r -> seen.set(of(r))), seen, url);
    }

    private static Reply waitFor(GlintoCall call, AtomicReference<Reply> seen, String what) throws InterruptedException {
        assertTrue(call.await(60, TimeUnit.SECONDS), "no reply to " + what);
        assertNotNull(seen.get(), "the handler of " + what + " did not run");
        return seen.get();
    }

    /** The body as JSON. */
    Object json() {
        assertNotNull(content, "no body");
        return Json.parse(new String(content, StandardCharsets.UTF_8));
    }
}
