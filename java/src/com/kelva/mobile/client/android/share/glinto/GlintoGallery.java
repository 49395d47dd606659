package com.kelva.mobile.client.android.share.glinto;

/**
 * A gallery: a curated collection of other members' photos.
 *
 * <p>The service gives its counts and dates as texts, and the gallery keeps them so. A field that
 * the reply did not give reads as null, or -1 for the two farms; a closed wrapper reads as null
 * and 0.
 */
public final class GlintoGallery extends GlintoModel {
    GlintoGallery(long handle) {
        super(handle);
    }

    /** How many comments it has, as the service wrote it, or null when the reply did not give it. */
    public String getCountComments() {
        return native_getCountComments(handle());
    }

    /** How often it was viewed, as the service wrote it, or null when the reply did not give it. */
    public String getCountViews() {
        return native_getCountViews(handle());
    }

    /** How many videos it holds, as the service wrote it, or null when the reply did not give it. */
    public String getCountVideos() {
        return native_getCountVideos(handle());
    }

    /** The image farm of the primary photo, or -1 when the reply did not give it. */
    public int getPrimaryPhotoFarm() {
        return native_getPrimaryPhotoFarm(handle());
    }

    /** How many photos it holds, as the service wrote it, or null when the reply did not give it. */
    public String getCountPhotos() {
        return native_getCountPhotos(handle());
    }

    /** The farm of the owner's icon, or -1 when the reply did not give it. */
    public int getIconFarm() {
        return native_getIconFarm(handle());
    }

    /** The server of the owner's icon, or null when the reply did not give it. */
    public String getIconServer() {
        return native_getIconServer(handle());
    }

    /** The secret of the primary photo, or null when the reply did not give it. */
    public String getPrimaryPhotoSecret() {
        return native_getPrimaryPhotoSecret(handle());
    }

    /** The image server of the primary photo, or null when the reply did not give it. */
    public String getPrimaryPhotoServer() {
        return native_getPrimaryPhotoServer(handle());
    }

    /** The description, or null when the reply did not give it. */
    public String getDescription() {
        return native_getDescription(handle());
    }

    /** The title, or null when the reply did not give it. */
    public String getTitle() {
        return native_getTitle(handle());
    }

    /**
     * When it last changed, in seconds since the epoch as the service wrote them, or null when
     * the reply did not give it.
     */
    public String getDateUpdate() {
        return native_getDateUpdate(handle());
    }

    /**
     * When it was created, in seconds since the epoch as the service wrote them, or null when
     * the reply did not give it.
     */
    public String getDateCreate() {
        return native_getDateCreate(handle());
    }

    /** The id of the primary photo, or null when the reply did not give it. */
    public String getPrimaryPhotoId() {
        return native_getPrimaryPhotoId(handle());
    }

    /** The owner's user name, or null when the reply did not give it. */
    public String getUsername() {
        return native_getUsername(handle());
    }

    /** The owner's id, or null when the reply did not give it. */
    public String getOwner() {
        return native_getOwner(handle());
    }

    /** The gallery's id, or null when the reply did not give it. */
    public String getId() {
        return native_getId(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoGallery.natives
    native java.lang.String native_getCountComments(long p0);
    native java.lang.String native_getCountViews(long p0);
    native java.lang.String native_getCountVideos(long p0);
    native int native_getPrimaryPhotoFarm(long p0);
    native java.lang.String native_getCountPhotos(long p0);
    native int native_getIconFarm(long p0);
    native java.lang.String native_getIconServer(long p0);
    native java.lang.String native_getPrimaryPhotoSecret(long p0);
    native java.lang.String native_getPrimaryPhotoServer(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getTitle(long p0);
    native java.lang.String native_getDateUpdate(long p0);
    native java.lang.String native_getDateCreate(long p0);
    native java.lang.String native_getPrimaryPhotoId(long p0);
    native java.lang.String native_getUsername(long p0);
    native java.lang.String native_getOwner(long p0);
    native java.lang.String native_getId(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
