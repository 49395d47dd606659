package com.kelva.mobile.client.android.share.glinto;

/**
 * The result of a request, as its {@link Glinto.ResponseHandler} receives it.
 *
 * <p>The status, HTTP code and telemetry are plain values. {@link #type()} and
 * {@link #content()} read the reply itself, which exists only while the handler runs:
 * afterwards they throw {@link IllegalStateException}. Copy what you need to keep.
 */
public final class GlintoResponse {
    /** The service answered HTTP 200 with "stat" "ok", or a download completed. */
    public static final int STATUS_OK = 0;
    /** The HTTP code was not 200, or the transfer failed or was cancelled (code -1). */
    public static final int STATUS_FAILED = 1;
    /** HTTP 200, but the body was not JSON. */
    public static final int STATUS_UNDECODED = 2;
    /** A JSON reply without "stat". */
    public static final int STATUS_NO_STAT = 3;
    /** A JSON reply whose "stat" was not "ok" (an error reply of the service). */
    public static final int STATUS_NOT_OK = 4;

    private final GlintoResponseListener listener;
    private final long handle;
    private final int status;
    private final int httpCode;
    private final int dnsTime;
    private final int connectTime;
    private final int tlsHandshakeTime;
    private final int firstByteTime;
    private final int totalTime;
    private final int uploadSize;
    private final int downloadSize;
    private volatile boolean valid = true;

    GlintoResponse(GlintoResponseListener listener, long handle, int status, int httpCode, int dnsTime,
            int connectTime, int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize,
            int downloadSize) {
        this.listener = listener;
        this.handle = handle;
        this.status = status;
        this.httpCode = httpCode;
        this.dnsTime = dnsTime;
        this.connectTime = connectTime;
        this.tlsHandshakeTime = tlsHandshakeTime;
        this.firstByteTime = firstByteTime;
        this.totalTime = totalTime;
        this.uploadSize = uploadSize;
        this.downloadSize = downloadSize;
    }

    /** One of the {@code STATUS_} values. */
    public int status() {
        return status;
    }

    /** Whether {@link #status()} is {@link #STATUS_OK}. */
    public boolean isOk() {
        return status == STATUS_OK;
    }

    /** The HTTP response code; -1 when the transfer failed before a response. */
    public int httpCode() {
        return httpCode;
    }

    /** Time spent resolving the host name, in milliseconds. */
    public int dnsTime() {
        return dnsTime;
    }

    /** Time spent connecting, in milliseconds. */
    public int connectTime() {
        return connectTime;
    }

    /** Time spent in the TLS handshake, in milliseconds. */
    public int tlsHandshakeTime() {
        return tlsHandshakeTime;
    }

    /** Time until the first response byte, in milliseconds. */
    public int firstByteTime() {
        return firstByteTime;
    }

    /** Time of the whole transfer, in milliseconds. */
    public int totalTime() {
        return totalTime;
    }

    /** Bytes sent in the request body. */
    public int uploadSize() {
        return uploadSize;
    }

    /** Bytes received in the response body. */
    public int downloadSize() {
        return downloadSize;
    }

    /** What the reply holds, as the starting request declared it; 0 for calls and downloads. */
    public int type() {
        checkValid();
        return listener.native_getType(handle);
    }

    /**
     * The raw response body, as received (a download's body went to its stream instead);
     * null when it was empty.
     */
    public byte[] content() {
        checkValid();
        return listener.native_getContent(handle);
    }

    /** The call-record handle the reply natives take. */
    long handle() {
        return handle;
    }

    void invalidate() {
        valid = false;
    }

    private void checkValid() {
        if (!valid) {
            throw new IllegalStateException("a response can be read only during its handler");
        }
    }
}
