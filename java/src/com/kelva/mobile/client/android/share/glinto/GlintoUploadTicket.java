package com.kelva.mobile.client.android.share.glinto;

/**
 * The state of an asynchronous upload. A closed wrapper reads as null, 0 and false.
 */
public final class GlintoUploadTicket extends GlintoModel {
    GlintoUploadTicket(long handle) {
        super(handle);
    }

    /** The ticket's id. */
    public String getTicket() {
        return native_getTicket(handle());
    }

    /** How far the upload is: 0 not yet done, 1 done, 2 failed. */
    public int getStatus() {
        return native_getStatus(handle());
    }

    /** The new photo's id once the upload is done, or null. */
    public String getPhotoId() {
        return native_getPhotoId(handle());
    }

    /** Whether the service does not know the ticket. */
    public boolean getInvalid() {
        return native_getInvalid(handle());
    }

    /**
     * Sets the ticket's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setTicket(String value) {
        return native_setTicket(handle(), value);
    }

    /**
     * Sets how far the upload is.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setStatus(int value) {
        return native_setStatus(handle(), value);
    }

    /**
     * Sets the new photo's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setPhotoId(String value) {
        return native_setPhotoId(handle(), value);
    }

    /**
     * Sets whether the service does not know the ticket.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setInvalid(boolean value) {
        return native_setInvalid(handle(), value);
    }

    /**
     * A new ticket with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoUploadTicket copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoUploadTicket.natives
    native java.lang.String native_getTicket(long p0);
    native int native_getStatus(long p0);
    native java.lang.String native_getPhotoId(long p0);
    native boolean native_getInvalid(long p0);
    native boolean native_setTicket(long p0, java.lang.String p1);
    native boolean native_setStatus(long p0, int p1);
    native boolean native_setPhotoId(long p0, java.lang.String p1);
    native boolean native_setInvalid(long p0, boolean p1);
    native GlintoUploadTicket native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
