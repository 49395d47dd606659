package com.kelva.mobile.client.android.share.glinto;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * A request in flight, as {@link Glinto#call} and {@link Glinto#download} return it. It
 * tells whether the request has completed, that is whether its handler has returned, and
 * with which status and HTTP code.
 */
public final class GlintoCall {
    private final CountDownLatch done = new CountDownLatch(1);
    private volatile long request;
    private volatile int status = -1;
    private volatile int httpCode = -1;

    GlintoCall() {
    }

    /** Whether the handler has returned. */
    public boolean isDone() {
        return done.getCount() == 0;
    }

    /**
     * Waits until the handler has returned. The request must be driven meanwhile: by the
     * started environment, or by another thread calling {@link Glinto#step}.
     */
    public void await() throws InterruptedException {
        done.await();
    }

    /**
     * Waits at most the given time for the handler to return.
     *
     * @return whether it has returned
     */
    public boolean await(long timeout, TimeUnit unit) throws InterruptedException {
        return done.await(timeout, unit);
    }

    /** The status the handler received ({@code GlintoResponse.STATUS_}), -1 until then. */
    public int status() {
        return status;
    }

    /** The HTTP code the handler received, -1 until then. */
    public int httpCode() {
        return httpCode;
    }

    /** The request's handle, valid while the request is in its pool. */
    long request() {
        return request;
    }

    void started(long handle) {
        request = handle;
    }

    void complete(int status, int httpCode) {
        this.status = status;
        this.httpCode = httpCode;
        done.countDown();
    }
}
