package com.kelva.mobile.client.android.share.glinto;

/**
 * What a guest pass grants: a photo, a photoset or the owner's whole photostream.
 *
 * <p>A closed wrapper reads as null and false.
 */
public final class GlintoGuestPassInfo extends GlintoModel {
    GlintoGuestPassInfo(long handle) {
        super(handle);
    }

    /** The photoset it grants, or null. */
    public String getPhotosetId() {
        return native_getPhotosetId(handle());
    }

    /** The photo it grants, or null. */
    public String getPhotoId() {
        return native_getPhotoId(handle());
    }

    /** The id of the member who made it, or null. */
    public String getOwnerId() {
        return native_getOwnerId(handle());
    }

    /** Whether it grants the owner's whole photostream. */
    public boolean getIsPhotoStream() {
        return native_getIsPhotoStream(handle());
    }

    /**
     * Sets the photoset it grants; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setPhotosetId(String value) {
        return native_setPhotosetId(handle(), value);
    }

    /**
     * Sets the photo it grants; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setPhotoId(String value) {
        return native_setPhotoId(handle(), value);
    }

    /**
     * Sets the id of the member who made it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setOwnerId(String value) {
        return native_setOwnerId(handle(), value);
    }

    /**
     * Sets whether it grants the owner's whole photostream.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setIsPhotoStream(boolean value) {
        return native_setIsPhotoStream(handle(), value);
    }

    /**
     * A new record with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoGuestPassInfo copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoGuestPassInfo.natives
    native java.lang.String native_getPhotosetId(long p0);
    native java.lang.String native_getPhotoId(long p0);
    native java.lang.String native_getOwnerId(long p0);
    native boolean native_getIsPhotoStream(long p0);
    native boolean native_setPhotosetId(long p0, java.lang.String p1);
    native boolean native_setPhotoId(long p0, java.lang.String p1);
    native boolean native_setOwnerId(long p0, java.lang.String p1);
    native boolean native_setIsPhotoStream(long p0, boolean p1);
    native GlintoGuestPassInfo native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
