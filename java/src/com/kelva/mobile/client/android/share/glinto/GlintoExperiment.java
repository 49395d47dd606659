package com.kelva.mobile.client.android.share.glinto;

/**
 * The experiments assigned to the member.
 */
public final class GlintoExperiment extends GlintoModel {
    GlintoExperiment(long handle) {
        super(handle);
    }

    /** Whether ads are to be shown: 1 or 0, or -1 when not known (and for a closed wrapper). */
    public int getShowAds() {
        return native_getShowAds(handle());
    }

    /**
     * Sets whether ads are to be shown.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setShowAds(int value) {
        return native_setShowAds(handle(), value);
    }

    /**
     * A new record with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoExperiment copy() {
        return native_copy(handle());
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
