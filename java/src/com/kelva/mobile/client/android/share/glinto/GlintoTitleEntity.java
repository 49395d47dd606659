package com.kelva.mobile.client.android.share.glinto;

/**
 * A mention of a member or group inside a photo's title. A closed wrapper reads as null and -1.
 */
public final class GlintoTitleEntity extends GlintoModel {
    GlintoTitleEntity(long handle) {
        super(handle);
    }

    /** The kind of mention: "u" a member, "g" a group, or null. */
    public String getType() {
        return native_getType(handle());
    }

    /** Where the mention starts in the title, in characters, or -1 when not known. */
    public int getOffset() {
        return native_getOffset(handle());
    }

    /** The id of the member or group, or null. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    /** The mention's length in characters, or -1 when not known. */
    public int getLength() {
        return native_getLength(handle());
    }

    /**
     * Sets the kind of mention: "u" a member, "g" a group; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setType(String value) {
        return native_setType(handle(), value);
    }

    /**
     * Sets where the mention starts in the title, in characters.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setOffset(int value) {
        return native_setOffset(handle(), value);
    }

    /**
     * Sets the id of the member or group; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setNsid(String value) {
        return native_setNsid(handle(), value);
    }

    /**
     * Sets the mention's length in characters.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setLength(int value) {
        return native_setLength(handle(), value);
    }

    /**
     * A new mention with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoTitleEntity copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoTitleEntity.natives
    native java.lang.String native_getType(long p0);
    native int native_getOffset(long p0);
    native java.lang.String native_getNsid(long p0);
    native int native_getLength(long p0);
    native boolean native_setType(long p0, java.lang.String p1);
    native boolean native_setOffset(long p0, int p1);
    native boolean native_setNsid(long p0, java.lang.String p1);
    native boolean native_setLength(long p0, int p1);
    native GlintoTitleEntity native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
