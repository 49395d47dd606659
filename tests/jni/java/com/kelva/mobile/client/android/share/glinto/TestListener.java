package com.kelva.mobile.client.android.share.glinto;

/** Records what the library hands to callback, and what the reply natives answer inside it. */
public class TestListener extends GlintoResponseListener {
    public long handle;
    public int status = -1;
    public int code;
    public int calls;
    /** native_getContent inside the callback. */
    public byte[] content;
    /** The thread of every call, in order. */
    public final java.util.List<Thread> threads = new java.util.ArrayList<>();
    /** When set, the callback releases this object's environment and keeps the result. */
    public Glinto releaseInside;
    public int releaseResult = 99;
    /** When set, the callback throws after recording. */
    public boolean fail;

    @Override
    public synchronized int callback(long handle, int status, int code, int dnsTime, int connectTime,
            int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize, int downloadSize) {
        this.handle = handle;
        this.status = status;
        this.code = code;
        content = native_getContent(handle);
        threads.add(Thread.currentThread());
        if (releaseInside != null) {
            releaseResult = releaseInside.native_envRelease();
        }
        calls++;
        notifyAll();
        if (fail) {
            throw new IllegalStateException("listener failure");
        }
        return 0;
    }

    /** Waits until callback has run count times. */
    public synchronized boolean await(int count, long millis) throws InterruptedException {
        long end = System.currentTimeMillis() + millis;
        while (calls < count) {
            long left = end - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }
}
