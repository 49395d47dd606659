package com.kelva.mobile.client.android.share.glinto;

/** The experiments assigned to the user. */
public final class GlintoExperiment extends GlintoModel {
    GlintoExperiment(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoExperiment.natives
    native int native_getShowAds(long p0);
    native boolean native_setShowAds(long p0, int p1);
    native GlintoExperiment native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
