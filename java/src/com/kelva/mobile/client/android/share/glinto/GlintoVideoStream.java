package com.kelva.mobile.client.android.share.glinto;

/** One playable stream of a video. */
public final class GlintoVideoStream extends GlintoModel {
    GlintoVideoStream(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoVideoStream.natives
    native java.lang.String native_getUrl(long p0);
    native java.lang.String native_getType(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
