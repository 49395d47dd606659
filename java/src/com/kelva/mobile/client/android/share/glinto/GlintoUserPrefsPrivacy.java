package com.kelva.mobile.client.android.share.glinto;

/**
 * The member's default privacy for new photos.
 */
public final class GlintoUserPrefsPrivacy extends GlintoModel {
    GlintoUserPrefsPrivacy(long handle) {
        super(handle);
    }

    /**
     * The default privacy (1 public, 2 friends, 3 family, 4 friends and family, 5 private); 5
     * for a closed wrapper.
     */
    public int getPrivacy() {
        return native_getPrivacy(handle());
    }

    /** The member's id, or null. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /**
     * Sets the default privacy.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setPrivacy(int value) {
        return native_setPrivacy(handle(), value);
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
    public GlintoUserPrefsPrivacy copy() {
        return native_copy(handle());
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
