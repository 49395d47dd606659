package com.kelva.mobile.client.android.share.glinto;

/** One item of an activity feed. */
public final class GlintoActivity extends GlintoModel {
    GlintoActivity(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoActivity.natives
    native int native_getTime(long p0);
    native java.lang.String native_getBatchId(long p0);
    native java.lang.String native_getOwnerId(long p0);
    native int native_isRecommended(long p0);
    native int native_getRecentPhotoCount(long p0);
    native java.lang.String[] native_getPhotoIdList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
