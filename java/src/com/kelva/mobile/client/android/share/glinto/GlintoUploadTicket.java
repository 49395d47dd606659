package com.kelva.mobile.client.android.share.glinto;

/** The state of an asynchronous upload. */
public final class GlintoUploadTicket extends GlintoModel {
    GlintoUploadTicket(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUploadTicket.natives
    native java.lang.String native_getTicket(long p0);
    native int native_getStatus(long p0);
    native java.lang.String native_getPhotoId(long p0);
    native boolean native_getInvalid(long p0);
    native boolean native_setTicket(long p0, java.lang.String p1);
    native boolean native_setStatus(long p0, int p1);
    native boolean native_setPhotoId(long p0, java.lang.String p1);
    native boolean native_setInvalid(long p0, boolean p1);
    native GlintoUploadTicket native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
