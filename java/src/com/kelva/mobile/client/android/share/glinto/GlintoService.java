package com.kelva.mobile.client.android.share.glinto;

/** An external service that photos can be shared to. */
public final class GlintoService extends GlintoModel {
    GlintoService(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoService.natives
    native boolean native_privateGuestPassRequired(long p0);
    native boolean native_friendGuestPassRequired(long p0);
    native boolean native_familyGuestPassRequired(long p0);
    native boolean native_guestPassRequired(long p0);
    native java.lang.String native_getType(long p0);
    native boolean native_canShare(long p0);
    native java.lang.String native_getName(long p0);
    native java.lang.String native_getTitle(long p0);
    native int native_getTypeId(long p0);
    native java.lang.String native_getServiceId(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
