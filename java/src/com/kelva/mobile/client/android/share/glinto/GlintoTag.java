package com.kelva.mobile.client.android.share.glinto;

/** A tag. */
public final class GlintoTag extends GlintoModel {
    GlintoTag(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoTag.natives
    native java.lang.String native_getRaw(long p0);
    native int native_getMachineTag(long p0);
    native java.lang.String native_getId(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getAuthorName(long p0);
    native java.lang.String native_getAuthor(long p0);
    native boolean native_setRaw(long p0, java.lang.String p1);
    native boolean native_setMachineTag(long p0, int p1);
    native boolean native_setId(long p0, java.lang.String p1);
    native boolean native_setContent(long p0, java.lang.String p1);
    native boolean native_setAuthorName(long p0, java.lang.String p1);
    native boolean native_setAuthor(long p0, java.lang.String p1);
    native GlintoTag native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
