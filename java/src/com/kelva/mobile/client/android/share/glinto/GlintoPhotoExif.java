package com.kelva.mobile.client.android.share.glinto;

/**
 * One EXIF entry of a photo: its tag and its raw and cleaned values.
 *
 * <p>A closed wrapper reads as null and 0.
 */
public final class GlintoPhotoExif extends GlintoModel {
    GlintoPhotoExif(long handle) {
        super(handle);
    }

    /**
     * The value as the service cleaned it up for display, or null when the reply did not give
     * it.
     */
    public String getClean() {
        return native_getClean(handle());
    }

    /** The value as the file holds it, or null when the reply did not give it. */
    public String getRaw() {
        return native_getRaw(handle());
    }

    /** The tag's label for display, or null when the reply did not give it. */
    public String getLabel() {
        return native_getLabel(handle());
    }

    /** The tag's name, or null when the reply did not give it. */
    public String getTag() {
        return native_getTag(handle());
    }

    /** The number of the tag space, or -1 when the reply did not give it. */
    public int getTagSpaceId() {
        return native_getTagSpaceId(handle());
    }

    /** The tag space ("IFD0", "ExifIFD", ...), or null when the reply did not give it. */
    public String getTagSpace() {
        return native_getTagSpace(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoExif.natives
    native java.lang.String native_getClean(long p0);
    native java.lang.String native_getRaw(long p0);
    native java.lang.String native_getLabel(long p0);
    native java.lang.String native_getTag(long p0);
    native int native_getTagSpaceId(long p0);
    native java.lang.String native_getTagSpace(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
