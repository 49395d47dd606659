package com.kelva.mobile.client.android.share.glinto;

/**
 * A tag of a photo or of a member. A closed wrapper reads as null, and -1 for the machine-tag flag.
 */
public final class GlintoTag extends GlintoModel {
    GlintoTag(long handle) {
        super(handle);
    }

    /** The tag as its author typed it, or null. */
    public String getRaw() {
        return native_getRaw(handle());
    }

    /** Whether it is a machine tag (namespace:predicate=value): 1 or 0, or -1 when not known. */
    public int getMachineTag() {
        return native_getMachineTag(handle());
    }

    /** The tag's id, or null. */
    public String getId() {
        return native_getId(handle());
    }

    /** The tag as the service normalised it, or null. */
    public String getContent() {
        return native_getContent(handle());
    }

    /** The user name of the member who added it, or null. */
    public String getAuthorName() {
        return native_getAuthorName(handle());
    }

    /** The id of the member who added it, or null. */
    public String getAuthor() {
        return native_getAuthor(handle());
    }

    /**
     * Sets the tag as its author typed it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setRaw(String value) {
        return native_setRaw(handle(), value);
    }

    /**
     * Sets whether it is a machine tag (namespace:predicate=value): 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setMachineTag(int value) {
        return native_setMachineTag(handle(), value);
    }

    /**
     * Sets the tag's id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setId(String value) {
        return native_setId(handle(), value);
    }

    /**
     * Sets the tag as the service normalised it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setContent(String value) {
        return native_setContent(handle(), value);
    }

    /**
     * Sets the user name of the member who added it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setAuthorName(String value) {
        return native_setAuthorName(handle(), value);
    }

    /**
     * Sets the id of the member who added it; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setAuthor(String value) {
        return native_setAuthor(handle(), value);
    }

    /**
     * A new tag with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoTag copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoTag.natives
    native java.lang.String native_getRaw(long p0);
    native int native_getMachineTag(long p0);
    native java.lang.String native_getId(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getAuthorName(long p0);
    native java.lang.String native_getAuthor(long p0);
    native boolean native_setRaw(long p0, java.lang.String p1);
    native boolean native_setMachineTag(long p0, int p1);
    native boolean native_setId(long p0, java.lang.String p1);
    native boolean native_setContent(long p0, java.lang.String p1);
    native boolean native_setAuthorName(long p0, java.lang.String p1);
    native boolean native_setAuthor(long p0, java.lang.String p1);
    native GlintoTag native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
