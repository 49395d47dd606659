package com.kelva.mobile.client.android.share.glinto;

/**
 * The member's safe-search setting.
 */
public final class GlintoUserPrefsSafeSearch extends GlintoModel {
    GlintoUserPrefsSafeSearch(long handle) {
        super(handle);
    }

    /** Which photos searches show (1 safe, 2 moderate, 3 restricted too); 1 for a closed wrapper. */
    public int getSafeSearch() {
        return native_getSafeSearch(handle());
    }

    /** The member's id, or null. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /**
     * Sets which photos searches show.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setSafeSearch(int value) {
        return native_setSafeSearch(handle(), value);
    }

    /**
     * Sets the member's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setNsid(String value) {
        return native_setNsid(handle(), value);
    }

    /**
     * A new record with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoUserPrefsSafeSearch copy() {
        return native_copy(handle());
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
