package com.kelva.mobile.client.android.share.glinto;

/** A photo or video, with its owner, sizes, visibility, permissions, dates and location. */
public final class GlintoPhoto extends GlintoModel {
    GlintoPhoto(long handle) {
        super(handle);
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
