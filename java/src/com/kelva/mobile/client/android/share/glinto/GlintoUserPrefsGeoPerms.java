package com.kelva.mobile.client.android.share.glinto;

/** The user's geo privacy preference. */
public final class GlintoUserPrefsGeoPerms extends GlintoModel {
    GlintoUserPrefsGeoPerms(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUserPrefsGeoPerms.natives
    native java.lang.String native_getNsid(long p0);
    native boolean native_getImportExifLocation(long p0);
    native int native_getGeoPerms(long p0);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native boolean native_setImportExifLocation(long p0, boolean p1);
    native boolean native_setGeoPerms(long p0, int p1);
    native GlintoUserPrefsGeoPerms native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
