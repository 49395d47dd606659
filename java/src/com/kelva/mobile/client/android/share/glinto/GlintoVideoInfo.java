package com.kelva.mobile.client.android.share.glinto;

/** A video's processing state and dimensions. */
public final class GlintoVideoInfo extends GlintoModel {
    GlintoVideoInfo(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoVideoInfo.natives
    native int native_getWidth(long p0);
    native int native_getReady(long p0);
    native int native_getPending(long p0);
    native int native_getHeight(long p0);
    native int native_getFailed(long p0);
    native int native_getDuration(long p0);
    native boolean native_setWidth(long p0, int p1);
    native boolean native_setReady(long p0, int p1);
    native boolean native_setPending(long p0, int p1);
    native boolean native_setHeight(long p0, int p1);
    native boolean native_setFailed(long p0, int p1);
    native boolean native_setDuration(long p0, int p1);
    native GlintoVideoInfo native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
