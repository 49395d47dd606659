package com.kelva.mobile.client.android.share.glinto;

/**
 * One playable stream of a video. A closed wrapper reads as null.
 */
public final class GlintoVideoStream extends GlintoModel {
    GlintoVideoStream(long handle) {
        super(handle);
    }

    /** The stream's address, or null when the reply did not give it. */
    public String getUrl() {
        return native_getUrl(handle());
    }

    /** The stream's kind ("mobile", "hd", ...), or null when the reply did not give it. */
    public String getType() {
        return native_getType(handle());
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
