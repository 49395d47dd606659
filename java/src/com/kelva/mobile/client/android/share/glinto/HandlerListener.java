package com.kelva.mobile.client.android.share.glinto;

/** Hands a completed request to the application's {@link Glinto.ResponseHandler}. */
final class HandlerListener extends GlintoResponseListener {
    private final Glinto.ResponseHandler handler;
    private final GlintoCall call;

    HandlerListener(Glinto.ResponseHandler handler, GlintoCall call) {
        this.handler = handler;
        this.call = call;
    }

    @Override
    public int callback(long handle, int status, int code, int dnsTime, int connectTime,
            int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize, int downloadSize) {
        GlintoResponse response = new GlintoResponse(this, handle, status, code, dnsTime, connectTime,
                tlsHandshakeTime, firstByteTime, totalTime, uploadSize, downloadSize);
        try {
            handler.onResponse(response);
        } catch (Throwable t) {
            // Thrown back into the library it would only be printed and cleared there; the
            // thread's handler is where an application looks for it.
            reportUncaught(t);
        } finally {
            response.invalidate();
            call.complete(status, code);
        }
        return 0;
    }

    private static void reportUncaught(Throwable t) {
        try {
            Thread thread = Thread.currentThread();
            thread.getUncaughtExceptionHandler().uncaughtException(thread, t);
        } catch (Throwable ignored) {
            // Nothing is left to tell.
        }
    }
}
