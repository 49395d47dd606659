package com.kelva.mobile.client.android.share.glinto;

/** A mention of a person or group inside a title. */
public final class GlintoTitleEntity extends GlintoModel {
    GlintoTitleEntity(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoTitleEntity.natives
    native java.lang.String native_getType(long p0);
    native int native_getOffset(long p0);
    native java.lang.String native_getNsid(long p0);
    native int native_getLength(long p0);
    native boolean native_setType(long p0, java.lang.String p1);
    native boolean native_setOffset(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native boolean native_setLength(long p0, int p1);
    native GlintoTitleEntity native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
