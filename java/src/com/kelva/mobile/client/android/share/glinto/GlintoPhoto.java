package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * A photo or video, with its owner, sizes, visibility, permissions, dates and location.
 *
 * <p>A reply gives some fields and not others: a field it did not give reads as null (texts,
 * objects, lists), -1 (counts and flags), 0 (dates, dimensions, enumerations) or 0.0
 * (coordinates). A closed wrapper reads as no photo: null, 0, 0.0 and false, and -1 for the
 * available sizes.
 *
 * <p>The flags ({@link #canComment()} and the others that answer an int) are 1 or 0 as the
 * reply set them, and -1 when it did not say.
 *
 * <p>Dates are seconds since the epoch as the low 32 bits of the library's 64-bit value: a date
 * after January 2038 reads as a negative number, from which {@link Integer#toUnsignedLong(int)}
 * recovers it (until 2106).
 */
public final class GlintoPhoto extends GlintoModel {
    /** The bits of {@link #getAvailableSizes()}: a square of 75 pixels. */
    public static final int SIZE_SQUARE = 0x800;
    /** A square of 150 pixels. */
    public static final int SIZE_LARGE_SQUARE = 0x400;
    /** A thumbnail, 100 pixels on the longest side. */
    public static final int SIZE_THUMBNAIL = 0x200;
    /** 240 pixels on the longest side. */
    public static final int SIZE_SMALL = 0x100;
    /** 320 pixels on the longest side. */
    public static final int SIZE_SMALL_320 = 0x80;
    /** 500 pixels on the longest side. */
    public static final int SIZE_MEDIUM = 0x40;
    /** 640 pixels on the longest side. */
    public static final int SIZE_MEDIUM_640 = 0x20;
    /** 800 pixels on the longest side. */
    public static final int SIZE_MEDIUM_800 = 0x10;
    /** 1024 pixels on the longest side. */
    public static final int SIZE_LARGE = 0x8;
    /** 1600 pixels on the longest side. */
    public static final int SIZE_LARGE_1600 = 0x4;
    /** 2048 pixels on the longest side. */
    public static final int SIZE_LARGE_2048 = 0x2;
    /** The original. */
    public static final int SIZE_ORIGINAL = 0x1;

    GlintoPhoto(long handle) {
        super(handle);
    }

    /** The id of the venue where it was taken, or null when the reply did not give it. */
    public String getVenueId() {
        return native_getVenueId(handle());
    }

    /**
     * The Where On Earth id of the place (the venue's when there is one), or null when the
     * reply did not give it.
     */
    public String getWoeId() {
        return native_getWoeId(handle());
    }

    /** The place id of where it was taken, or null when the reply did not give it. */
    public String getPlaceId() {
        return native_getPlaceId(handle());
    }

    /** The neighbourhood where it was taken, or null when the reply did not give it. */
    public String getNeighbourhood() {
        return native_getNeighbourhood(handle());
    }

    /** The region where it was taken, or null when the reply did not give it. */
    public String getRegion() {
        return native_getRegion(handle());
    }

    /** The locality (town or city) where it was taken, or null when the reply did not give it. */
    public String getLocality() {
        return native_getLocality(handle());
    }

    /** The name of the venue where it was taken, or null when the reply did not give it. */
    public String getVenue() {
        return native_getVenue(handle());
    }

    /** The longitude in degrees, or 0.0 when the reply did not give it. */
    public double getLongitude() {
        return native_getLongitude(handle());
    }

    /** The latitude in degrees, or 0.0 when the reply did not give it. */
    public double getLatitude() {
        return native_getLatitude(handle());
    }

    /** A video's length in seconds, or -1 when the reply did not give it. */
    public int getVideoDuration() {
        return native_getVideoDuration(handle());
    }

    /** Whether the service has finished processing it. */
    public boolean isMediaReady() {
        return native_isMediaReady(handle());
    }

    /** Whether people are marked in it: 1 or 0, or -1 when the reply did not say. */
    public int hasPeople() {
        return native_hasPeople(handle());
    }

    /** Whether the caller may make it a favorite: 1 or 0, or -1 when the reply did not say. */
    public int canFavorite() {
        return native_canFavorite(handle());
    }

    /** Whether the caller may comment on it: 1 or 0, or -1 when the reply did not say. */
    public int canComment() {
        return native_canComment(handle());
    }

    /** Whether the caller may add tags and notes: 1 or 0, or -1 when the reply did not say. */
    public int canAddMetadata() {
        return native_canAddMetadata(handle());
    }

    /** Whether anyone may comment on it: 1 or 0, or -1 when the reply did not say. */
    public int canPublicComment() {
        return native_canPublicComment(handle());
    }

    /** Whether anyone may add tags and notes: 1 or 0, or -1 when the reply did not say. */
    public int canPublicAddMetadata() {
        return native_canPublicAddMetadata(handle());
    }

    /**
     * Who may comment, as the owner set it (0 nobody, 1 friends and family, 2 contacts, 3
     * everybody), or -1 when the reply did not say.
     */
    public int isPermissionToComment() {
        return native_isPermissionToComment(handle());
    }

    /**
     * Who may add tags and notes, as the owner set it (0 to 3 as for comments), or -1 when the
     * reply did not say.
     */
    public int isPermissionToAddMetadata() {
        return native_isPermissionToAddMetadata(handle());
    }

    /** Whether everybody may see it: 1 or 0, or -1 when the reply did not say. */
    public int isPublic() {
        return native_isPublic(handle());
    }

    /** Whether the caller may share it: 1 or 0, or -1 when the reply did not say. */
    public int canShare() {
        return native_canShare(handle());
    }

    /** Whether the caller may order prints of it: 1 or 0, or -1 when the reply did not say. */
    public int canPrint() {
        return native_canPrint(handle());
    }

    /** Whether the caller may blog it: 1 or 0, or -1 when the reply did not say. */
    public int canBlog() {
        return native_canBlog(handle());
    }

    /** Whether the caller may download it: 1 or 0, or -1 when the reply did not say. */
    public int canDownload() {
        return native_canDownload(handle());
    }

    /** Whether the owner's friends may see it: 1 or 0, or -1 when the reply did not say. */
    public int isFriend() {
        return native_isFriend(handle());
    }

    /** Whether the owner's family may see it: 1 or 0, or -1 when the reply did not say. */
    public int isFamily() {
        return native_isFamily(handle());
    }

    /** Whether it is one of the caller's favorites: 1 or 0, or -1 when the reply did not say. */
    public int isFavorite() {
        return native_isFavorite(handle());
    }

    /** The original's height in pixels, or 0 when the reply did not give it. */
    public int getOriginalHeight() {
        return native_getOriginalHeight(handle());
    }

    /** The original's width in pixels, or 0 when the reply did not give it. */
    public int getOriginalWidth() {
        return native_getOriginalWidth(handle());
    }

    /** The height in pixels of the largest size the reply gave, or 0. */
    public int getHeight() {
        return native_getHeight(handle());
    }

    /** The width in pixels of the largest size the reply gave, or 0. */
    public int getWidth() {
        return native_getWidth(handle());
    }

    /** How many members made it a favorite, or -1 when the reply did not say. */
    public int getFavCount() {
        return native_getFavCount(handle());
    }

    /** How often it was viewed, or -1 when the reply did not say. */
    public int getViewCount() {
        return native_getViewCount(handle());
    }

    /** How many comments it has, or -1 when the reply did not say. */
    public int getCommentCount() {
        return native_getCommentCount(handle());
    }

    /** The title, or null when the reply did not give it. */
    public String getTitle() {
        return native_getTitle(handle());
    }

    /**
     * The image sizes the service renders of it, a set of the {@code SIZE_} bits, or -1 when
     * the reply did not list them.
     */
    public int getAvailableSizes() {
        return native_getAvailableSizes(handle());
    }

    /** The description, or null when the reply did not give it. */
    public String getDescription() {
        return native_getDescription(handle());
    }

    /** The secret that the address of its images holds. */
    public String getSecret() {
        return native_getSecret(handle());
    }

    /** The photo's id. */
    public String getId() {
        return native_getId(handle());
    }

    /** The image server that holds it. */
    public String getServer() {
        return native_getServer(handle());
    }

    /** The original's file format ("jpg", "png", ...), or null when the reply did not give it. */
    public String getOriginalFormat() {
        return native_getOriginalFormat(handle());
    }

    /** The secret of the original's address, or null when the reply did not give it. */
    public String getOriginalSecret() {
        return native_getOriginalSecret(handle());
    }

    /**
     * When it was taken, as the service writes it ("2020-01-02 04:55:54"), or null when the
     * reply did not give it.
     */
    public String getTakenDate() {
        return native_getTakenDate(handle());
    }

    /** When it was uploaded, in seconds since the epoch (see the class comment), or 0. */
    public int getUploadedDate() {
        return native_getUploadedDate(handle());
    }

    /** When it last changed, in seconds since the epoch (see the class comment), or 0. */
    public int getLastUpdated() {
        return native_getLastUpdated(handle());
    }

    /** When it was posted, in seconds since the epoch (see the class comment), or 0. */
    public int getPostedDate() {
        return native_getPostedDate(handle());
    }

    /** The license's number, or -1 when the reply did not give it. */
    public int getLicense() {
        return native_getLicense(handle());
    }

    /** The moderation mode, or -1 when the reply did not give it. */
    public int getModerationMode() {
        return native_getModerationMode(handle());
    }

    /** Whether it is hidden from public searches (1 or 0), or -1 when the reply did not say. */
    public int getHiddenInfo() {
        return native_getHiddenInfo(handle());
    }

    /** The content type (1 photo, 2 screenshot, 3 other), or -1 when the reply did not give it. */
    public int getContentType() {
        return native_getContentType(handle());
    }

    /** The safety level (0 safe, 1 moderate, 2 restricted), or -1 when the reply did not give it. */
    public int getSafetyLevel() {
        return native_getSafetyLevel(handle());
    }

    /** The rotation in degrees, or -1 when the reply did not give it. */
    public int getRotation() {
        return native_getRotation(handle());
    }

    /** How precise the taken date is (0 to the second, 4 month, 6 year, 8 circa), or -1. */
    public int getTakenGranularity() {
        return native_getTakenGranularity(handle());
    }

    /** The image farm that holds it. */
    public int getFarm() {
        return native_getFarm(handle());
    }

    /**
     * The address of its image whose longest side is about {@code size} pixels, falling back to
     * a smaller size when the larger one is not known; a video gives its still image. Null for
     * a closed wrapper.
     */
    public String getUrl(int size) {
        return native_getUrl(handle(), size);
    }

    /** Whether it is a video. */
    public boolean isVideo() {
        return native_isVideo(handle());
    }

    /**
     * The owner, as a new wrapper with a reference of its own, which stays valid after this one
     * is closed; close it too; null when the reply did not name one.
     */
    public GlintoPerson getOwner() {
        return native_getOwner(handle());
    }

    /**
     * A video's processing state and dimensions, as a new wrapper with a reference of its own,
     * which stays valid after this one is closed; close it too; null when the reply did not
     * give them.
     */
    public GlintoVideoInfo getVideoInfo() {
        return native_getVideoInfo(handle());
    }

    /**
     * The members and groups that the title mentions: new wrappers, each with a reference of
     * its own (close each), in order; null when the reply did not give them.
     */
    public List<GlintoTitleEntity> getTitleEntityList() {
        return listOf(native_getTitleEntityList(handle()));
    }

    /**
     * The services it may be shared to: new wrappers, each with a reference of its own (close
     * each), in order; null when the reply did not give them.
     */
    public List<GlintoService> getShareServices() {
        return listOf(native_getShareServices(handle()));
    }

    /**
     * Some of the members who made it a favorite: new wrappers, each with a reference of its
     * own (close each), in order; null when the reply did not give them.
     */
    public List<GlintoPerson> getFaves() {
        return listOf(native_getFaves(handle()));
    }

    /**
     * Some of its comments: new wrappers, each with a reference of its own (close each), in
     * order; null when the reply did not give them.
     */
    public List<GlintoComment> getComments() {
        return listOf(native_getComments(handle()));
    }

    /**
     * Fills what this photo does not know from another description of the same photo (the same
     * id), without overwriting what it knows; the larger pair of dimensions wins.
     * @return true when merged; false when the ids differ, either wrapper is closed, or memory
     * ran out (what was merged stays merged)
     */
    public boolean merge(GlintoPhoto source) {
        return native_photoMerge(handle(), source == null ? 0 : source.handle()) == 0;
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhoto.natives
    native java.lang.String native_getVenueId(long p0);
    native java.lang.String native_getWoeId(long p0);
    native java.lang.String native_getPlaceId(long p0);
    native java.lang.String native_getNeighbourhood(long p0);
    native java.lang.String native_getRegion(long p0);
    native java.lang.String native_getLocality(long p0);
    native java.lang.String native_getVenue(long p0);
    native double native_getLongitude(long p0);
    native double native_getLatitude(long p0);
    native int native_getVideoDuration(long p0);
    native boolean native_isMediaReady(long p0);
    native int native_hasPeople(long p0);
    native int native_canFavorite(long p0);
    native int native_canComment(long p0);
    native int native_canAddMetadata(long p0);
    native int native_canPublicComment(long p0);
    native int native_canPublicAddMetadata(long p0);
    native int native_isPermissionToComment(long p0);
    native int native_isPermissionToAddMetadata(long p0);
    native int native_isPublic(long p0);
    native int native_canShare(long p0);
    native int native_canPrint(long p0);
    native int native_canBlog(long p0);
    native int native_canDownload(long p0);
    native int native_isFriend(long p0);
    native int native_isFamily(long p0);
    native int native_isFavorite(long p0);
    native int native_getOriginalHeight(long p0);
    native int native_getOriginalWidth(long p0);
    native int native_getHeight(long p0);
    native int native_getWidth(long p0);
    native int native_getFavCount(long p0);
    native int native_getViewCount(long p0);
    native int native_getCommentCount(long p0);
    native java.lang.String native_getTitle(long p0);
    native int native_getAvailableSizes(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getSecret(long p0);
    native java.lang.String native_getId(long p0);
    native java.lang.String native_getServer(long p0);
    native java.lang.String native_getOriginalFormat(long p0);
    native java.lang.String native_getOriginalSecret(long p0);
    native java.lang.String native_getTakenDate(long p0);
    native int native_getUploadedDate(long p0);
    native int native_getLastUpdated(long p0);
    native int native_getPostedDate(long p0);
    native int native_getLicense(long p0);
    native int native_getModerationMode(long p0);
    native int native_getHiddenInfo(long p0);
    native int native_getContentType(long p0);
    native int native_getSafetyLevel(long p0);
    native int native_getRotation(long p0);
    native int native_getTakenGranularity(long p0);
    native int native_getFarm(long p0);
    native java.lang.String native_getUrl(long p0, int p1);
    native boolean native_isVideo(long p0);
    native GlintoPerson native_getOwner(long p0);
    native GlintoVideoInfo native_getVideoInfo(long p0);
    native GlintoTitleEntity[] native_getTitleEntityList(long p0);
    native GlintoService[] native_getShareServices(long p0);
    native GlintoPerson[] native_getFaves(long p0);
    native GlintoComment[] native_getComments(long p0);
    native int native_photoMerge(long p0, long p1);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
