package com.kelva.mobile.client.android.share.glinto;

/**
 * The member's preference for who sees where photos were taken.
 */
public final class GlintoUserPrefsGeoPerms extends GlintoModel {
    GlintoUserPrefsGeoPerms(long handle) {
        super(handle);
    }

    /** The member's id, or null. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /** Whether the location in a photo's EXIF data becomes its location. */
    public boolean getImportExifLocation() {
        return native_getImportExifLocation(handle());
    }

    /**
     * Who sees where photos were taken (1 only the owner, 2 friends, 3 family, 4 friends and
     * family, 5 contacts, 6 everybody); 6 for a closed wrapper.
     */
    public int getGeoPerms() {
        return native_getGeoPerms(handle());
    }

    /**
     * Sets the member's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setNsid(String value) {
        return native_setNsid(handle(), value);
    }

    /**
     * Sets whether the location in a photo's EXIF data becomes its location.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setImportExifLocation(boolean value) {
        return native_setImportExifLocation(handle(), value);
    }

    /**
     * Sets who sees where photos were taken.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setGeoPerms(int value) {
        return native_setGeoPerms(handle(), value);
    }

    /**
     * A new record with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoUserPrefsGeoPerms copy() {
        return native_copy(handle());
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
