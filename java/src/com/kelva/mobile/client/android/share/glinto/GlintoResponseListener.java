package com.kelva.mobile.client.android.share.glinto;

/**
 * The Java end of a request started through {@link Glinto}. The library calls
 * {@link #callback} once per request, on the thread that completed it, and the reply
 * natives declared here read the reply through the call-record handle while that call
 * runs; the handle means nothing once it has returned.
 */
abstract class GlintoResponseListener {
    /**
     * The request is done. Called by the library with signature "(JIIIIIIIII)I"; the times
     * are in milliseconds and the sizes in bytes, all 0 when the request has no telemetry.
     *
     * @return ignored
     */
    public abstract int callback(long handle, int status, int code, int dnsTime, int connectTime,
            int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize, int downloadSize);

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoResponseListener.natives
    native GlintoPhoto[] native_getPhotoList(long p0);
    native GlintoPhotoSet[] native_getPhotosetList(long p0);
    native int native_getType(long p0);
    native byte[] native_getContent(long p0);
    native android.graphics.Bitmap native_getBitmap(long p0, android.graphics.Bitmap p1, int p2, int p3, int p4);
    native GlintoPerson native_getUser(long p0);
    native GlintoPhotoExif[] native_getPhotoExifList(long p0);
    native GlintoGallery[] native_getGalleryList(long p0);
    native GlintoGallery native_getGallery(long p0);
    native GlintoPhotoSet native_getPhotoset(long p0);
    native GlintoGroup[] native_getGroupList(long p0);
    native GlintoComment[] native_getCommentList(long p0);
    native GlintoPerson[] native_getFavoriteList(long p0);
    native int native_isRequestCancelled(long p0);
    native int native_isRequestFailedFileRead(long p0);
    native int native_getImportRemainingCount(long p0);
    native java.lang.String native_getStat(long p0);
    native java.lang.String native_getMessage(long p0);
    native int native_getCode(long p0);
    native GlintoPhoto native_getPhotoInfo(long p0);
    native GlintoGroup native_getGroupInfo(long p0);
    native GlintoComment native_getComment(long p0);
    native GlintoActivityComposite native_getActivityComposite(long p0);
    native GlintoPhotoContext native_getPhotoContext(long p0);
    native GlintoCursor native_getCursor(long p0);
    native java.lang.String native_getUrl(long p0);
    native java.lang.String native_getFirstResponseHeader(long p0, java.lang.String p1);
    native java.lang.String native_getParams(long p0);
    native GlintoNotification[] native_getNotifications(long p0);
    native GlintoService[] native_getServiceList(long p0);
    native java.lang.String native_getContentUrl(long p0);
    native boolean native_getBoolean(long p0);
    native GlintoVideoStream[] native_getVideoStreamList(long p0);
    native GlintoErrorInfo[] native_responseGetErrorInfoList(long p0);
    native GlintoGuestPassInfo native_responseGetGuestPassInfo(long p0);
    native GlintoLocation[] native_responseGetLocationList(long p0);
    native GlintoPerson native_responseGetPerson(long p0);
    native GlintoPerson[] native_responseGetPersonList(long p0);
    native GlintoTag[] native_responseGetTagList(long p0);
    native java.lang.String[] native_responseGetTagContentList(long p0);
    native GlintoUploadTicket[] native_responseGetUploadTicketList(long p0);
    native GlintoUserPrefsGeoPerms native_responseGetUserPrefsGeoPerms(long p0);
    native GlintoUserPrefsPrivacy native_responseGetUserPrefsPrivacy(long p0);
    native GlintoUserPrefsSafetyLevel native_responseGetUserPrefsSafetyLevel(long p0);
    native GlintoUserPrefsSafeSearch native_responseGetUserPrefsSafeSearch(long p0);
    native GlintoExperiment native_responseGetExperiment(long p0);
    // END GENERATED NATIVES
}
