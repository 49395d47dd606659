package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * One item of an activity feed: a batch of a member's recent photos.
 *
 * <p>A closed wrapper reads as null and 0.
 */
public final class GlintoActivity extends GlintoModel {
    GlintoActivity(long handle) {
        super(handle);
    }

    /**
     * When the batch was made, in seconds since the epoch as the low 32 bits of the library's
     * 64-bit value ({@link Integer#toUnsignedLong(int)} recovers a date after January 2038), or
     * 0.
     */
    public int getTime() {
        return native_getTime(handle());
    }

    /** The batch's id, or null when the reply did not give it. */
    public String getBatchId() {
        return native_getBatchId(handle());
    }

    /** The id of the member whose photos these are. */
    public String getOwnerId() {
        return native_getOwnerId(handle());
    }

    /** Whether the service recommends the item: 1 or 0, or -1 when the reply did not say. */
    public int isRecommended() {
        return native_isRecommended(handle());
    }

    /** How many photos the batch has, or -1 when the reply did not say. */
    public int getRecentPhotoCount() {
        return native_getRecentPhotoCount(handle());
    }

    /**
     * The ids of the batch's photos, in order (empty when it has none); null for a closed
     * wrapper.
     */
    public List<String> getPhotoIdList() {
        return listOf(native_getPhotoIdList(handle()));
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoActivity.natives
    native int native_getTime(long p0);
    native java.lang.String native_getBatchId(long p0);
    native java.lang.String native_getOwnerId(long p0);
    native int native_isRecommended(long p0);
    native int native_getRecentPhotoCount(long p0);
    native java.lang.String[] native_getPhotoIdList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
