package com.kelva.mobile.client.android.share.glinto;

/**
 * A photoset (album): its texts, counts, dates, owner and primary photo.
 *
 * <p>A field that the reply did not give reads as null (texts, objects), -1 (counts, the cover
 * photo's server and farm) or 0 (dates, the farm); a closed wrapper reads as no photoset: null,
 * 0 and false.
 */
public final class GlintoPhotoSet extends GlintoModel {
    GlintoPhotoSet(long handle) {
        super(handle);
    }

    /** Whether it is the set of the member's automatic uploads. */
    public boolean isAutoUploads() {
        return native_isAutoUploads(handle());
    }

    /** Whether the caller may comment on it: 1 or 0, or -1 when the reply did not say. */
    public int canComment() {
        return native_canComment(handle());
    }

    /** When it last changed, in seconds since the epoch, or 0. */
    public long getDateUpdate() {
        return native_getDateUpdate(handle());
    }

    /** When it was created, in seconds since the epoch, or 0. */
    public long getDateCreate() {
        return native_getDateCreate(handle());
    }

    /** How many comments it has, or -1 when the reply did not say. */
    public int getCountComments() {
        return native_getCountComments(handle());
    }

    /** How often it was viewed, or -1 when the reply did not say. */
    public int getCountViews() {
        return native_getCountViews(handle());
    }

    /** How many videos it holds, or -1 when the reply did not say. */
    public int getCountVideos() {
        return native_getCountVideos(handle());
    }

    /** How many photos it holds, or -1 when the reply did not say. */
    public int getCountPhotos() {
        return native_getCountPhotos(handle());
    }

    /** The description, or null when the reply did not give it. */
    public String getDescription() {
        return native_getDescription(handle());
    }

    /** The title, or null when the reply did not give it. */
    public String getTitle() {
        return native_getTitle(handle());
    }

    /** The server of the cover photo, or -1 when the reply did not give it. */
    public int getCoverphotoserver() {
        return native_getCoverphotoserver(handle());
    }

    /** The farm of the cover photo, or -1 when the reply did not give it. */
    public int getCoverphotofarm() {
        return native_getCoverphotofarm(handle());
    }

    /** The image farm of the primary photo, or 0 when the reply did not give it. */
    public int getFarm() {
        return native_getFarm(handle());
    }

    /** The image server of the primary photo, or null when the reply did not give it. */
    public String getServer() {
        return native_getServer(handle());
    }

    /** The secret of the primary photo, or null when the reply did not give it. */
    public String getSecret() {
        return native_getSecret(handle());
    }

    /** The photoset's id. */
    public String getId() {
        return native_getId(handle());
    }

    /**
     * The primary (cover) photo, as a new wrapper with a reference of its own, which stays
     * valid after this one is closed; close it too; null when the reply did not give it.
     */
    public GlintoPhoto getPrimary() {
        return native_getPrimary(handle());
    }

    /**
     * The owner, as a new wrapper with a reference of its own, which stays valid after this one
     * is closed; close it too; null when the reply did not name one.
     */
    public GlintoPerson getOwner() {
        return native_getOwner(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoSet.natives
    native boolean native_isAutoUploads(long p0);
    native int native_canComment(long p0);
    native long native_getDateUpdate(long p0);
    native long native_getDateCreate(long p0);
    native int native_getCountComments(long p0);
    native int native_getCountViews(long p0);
    native int native_getCountVideos(long p0);
    native int native_getCountPhotos(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getTitle(long p0);
    native int native_getCoverphotoserver(long p0);
    native int native_getCoverphotofarm(long p0);
    native int native_getFarm(long p0);
    native java.lang.String native_getServer(long p0);
    native java.lang.String native_getSecret(long p0);
    native java.lang.String native_getId(long p0);
    native GlintoPhoto native_getPrimary(long p0);
    native GlintoPerson native_getOwner(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
