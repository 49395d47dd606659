package com.kelva.mobile.client.android.share.glinto;

/** What a guest pass grants. */
public final class GlintoGuestPassInfo extends GlintoModel {
    GlintoGuestPassInfo(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoGuestPassInfo.natives
    native java.lang.String native_getPhotosetId(long p0);
    native java.lang.String native_getPhotoId(long p0);
    native java.lang.String native_getOwnerId(long p0);
    native boolean native_getIsPhotoStream(long p0);
    native boolean native_setPhotosetId(long p0, java.lang.String p1);
    native boolean native_setPhotoId(long p0, java.lang.String p1);
    native boolean native_setOwnerId(long p0, java.lang.String p1);
    native boolean native_setIsPhotoStream(long p0, boolean p1);
    native GlintoGuestPassInfo native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
