package com.kelva.mobile.client.android.share.glinto;

/** The user's default privacy. */
public final class GlintoUserPrefsPrivacy extends GlintoModel {
    GlintoUserPrefsPrivacy(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUserPrefsPrivacy.natives
    native int native_getPrivacy(long p0);
    native java.lang.String native_getNsid(long p0);
    native boolean native_setPrivacy(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native GlintoUserPrefsPrivacy native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
