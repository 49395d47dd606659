package com.kelva.mobile.client.android.share.glinto;

/** The user's safe-search setting. */
public final class GlintoUserPrefsSafeSearch extends GlintoModel {
    GlintoUserPrefsSafeSearch(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUserPrefsSafeSearch.natives
    native int native_getSafeSearch(long p0);
    native java.lang.String native_getNsid(long p0);
    native boolean native_setSafeSearch(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native GlintoUserPrefsSafeSearch native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
