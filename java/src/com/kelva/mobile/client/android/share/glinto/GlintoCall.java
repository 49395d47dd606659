package com.kelva.mobile.client.android.share.glinto;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * A request in flight, as the methods of {@link Glinto} return it. It tells whether the
 * request has completed, that is whether its handler has returned, and with which status
 * and HTTP code; it follows the transfer's progress and can cancel it.
 *
 * <p>Progress may be read from any thread, also after the request has completed: a
 * request that finished reads its final counts (for a while: the latest thousand finished
 * requests are remembered), never anything freed.
 */
public final class GlintoCall {
    /** The pool a request runs in, which says how it can be cancelled. */
    enum Pool {
        API, PHOTO, UPLOAD
    }

    private final Glinto glinto;
    private final Pool pool;
    private final int tag;
    private final CountDownLatch done = new CountDownLatch(1);
    private volatile long request;
    private volatile int status = -1;
    private volatile int httpCode = -1;

    GlintoCall(Glinto glinto, Pool pool, int tag) {
        this.glinto = glinto;
        this.pool = pool;
        this.tag = tag;
    }

    /** A call of no environment, for a listener that is never started. */
    GlintoCall() {
        this(null, Pool.API, -1);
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

    /** The tag the call was started with; negative for none. */
    public int tag() {
        return tag;
    }

    /** Bytes of the request body sent so far. */
    public long uploadedBytes() {
        return glinto == null ? 0 : glinto.native_getPostProgress(request);
    }

    /** The length of the request body, once the transfer knows it; 0 before. */
    public long uploadLength() {
        return glinto == null ? 0 : glinto.native_getPostLength(request);
    }

    /** Bytes of the response body received so far. */
    public long receivedBytes() {
        return glinto == null ? 0 : glinto.native_getResponseProgress(request);
    }

    /** The announced length of the response body; 0 while unknown. */
    public long responseLength() {
        return glinto == null ? 0 : glinto.native_getResponseLength(request);
    }

    /**
     * Cancels the calls of this call's tag in its pool: every upload of the tag, queued or
     * running, which then completes as cancelled ({@link GlintoResponse#isCancelled()});
     * photo downloads of the tag only while they are still costly (more than 50 KiB to come,
     * or running for over 1.5 s), since a cheap one is better finished and cached. Service
     * calls, and calls started without a tag, cannot be cancelled.
     *
     * @return whether a cancellation was asked for
     */
    public boolean cancel() {
        if (glinto == null || tag < 0 || isDone()) {
            return false;
        }
        return switch (pool) {
            case UPLOAD -> glinto.cancelUploads(tag) > 0;
            case PHOTO -> glinto.cancelPhotos(tag) > 0;
            case API -> false;
        };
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
