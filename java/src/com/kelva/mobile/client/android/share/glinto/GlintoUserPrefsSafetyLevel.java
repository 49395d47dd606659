package com.kelva.mobile.client.android.share.glinto;

/**
 * The member's default safety level for new photos.
 */
public final class GlintoUserPrefsSafetyLevel extends GlintoModel {
    GlintoUserPrefsSafetyLevel(long handle) {
        super(handle);
    }

    /** The default safety level (1 safe, 2 moderate, 3 restricted); 1 for a closed wrapper. */
    public int getSafetyLevel() {
        return native_getSafetyLevel(handle());
    }

    /** The member's id, or null. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /**
     * Sets the default safety level.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setSafetyLevel(int value) {
        return native_setSafetyLevel(handle(), value);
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
    public GlintoUserPrefsSafetyLevel copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUserPrefsSafetyLevel.natives
    native int native_getSafetyLevel(long p0);
    native java.lang.String native_getNsid(long p0);
    native boolean native_setSafetyLevel(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native GlintoUserPrefsSafetyLevel native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
