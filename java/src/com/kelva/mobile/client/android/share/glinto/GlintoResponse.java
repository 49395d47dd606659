package com.kelva.mobile.client.android.share.glinto;

import android.graphics.Bitmap;

/**
 * The result of a request, as its {@link Glinto.ResponseHandler} receives it.
 *
 * <p>The status, HTTP code and telemetry are plain values. Every other method reads the
 * reply itself, which exists only while the handler runs: afterwards they throw
 * {@link IllegalStateException}. Copy what you need to keep.
 *
 * <p>The typed readers parse the reply into model objects, each call anew. They answer
 * only for the kind of reply that the starting method declared (each method of
 * {@link Glinto} names its reader): on any other reply they give null, or false. The
 * model objects they return are the caller's and stay valid after the handler; close them
 * when done ({@link GlintoModel#close()}).
 *
 * <pre>{@code
 * glinto.getPhotoInfo(id, null, null, null, response -> {
 *     try (GlintoPhoto photo = response.photo()) {
 *         if (photo != null) {
 *             show(photo);
 *         }
 *     }
 * });
 * }</pre>
 */
public final class GlintoResponse {
    /** The service answered HTTP 200 with "stat" "ok", or a download completed. */
    public static final int STATUS_OK = 0;
    /** The HTTP code was not 200, or the transfer failed or was cancelled (code -1). */
    public static final int STATUS_FAILED = 1;
    /** HTTP 200, but the body was not JSON. */
    public static final int STATUS_UNDECODED = 2;
    /** A JSON reply without "stat". */
    public static final int STATUS_NO_STAT = 3;
    /** A JSON reply whose "stat" was not "ok" (an error reply of the service). */
    public static final int STATUS_NOT_OK = 4;

    /**
     * {@link #bitmap} mode: the image keeps its aspect and shrinks to fit within the width and
     * height (0: no limit on that side); never enlarged. Into a given bitmap: scaled, up or
     * down, to the largest size inside it, centred, the border transparent.
     */
    public static final int RESIZE_FIT = 0;
    /** {@link #bitmap} mode: exactly the width and height (a 0 side follows the aspect), stretched. */
    public static final int RESIZE_EXACT = 1;
    /** {@link #bitmap} mode: exactly the width and height, the image scaled to cover them, centred. */
    public static final int RESIZE_CROP = 2;

    private final GlintoResponseListener listener;
    private final long handle;
    private final int status;
    private final int httpCode;
    private final int dnsTime;
    private final int connectTime;
    private final int tlsHandshakeTime;
    private final int firstByteTime;
    private final int totalTime;
    private final int uploadSize;
    private final int downloadSize;
    private volatile boolean valid = true;

    GlintoResponse(GlintoResponseListener listener, long handle, int status, int httpCode, int dnsTime,
            int connectTime, int tlsHandshakeTime, int firstByteTime, int totalTime, int uploadSize,
            int downloadSize) {
        this.listener = listener;
        this.handle = handle;
        this.status = status;
        this.httpCode = httpCode;
        this.dnsTime = dnsTime;
        this.connectTime = connectTime;
        this.tlsHandshakeTime = tlsHandshakeTime;
        this.firstByteTime = firstByteTime;
        this.totalTime = totalTime;
        this.uploadSize = uploadSize;
        this.downloadSize = downloadSize;
    }

    /** One of the {@code STATUS_} values. */
    public int status() {
        return status;
    }

    /** Whether {@link #status()} is {@link #STATUS_OK}. */
    public boolean isOk() {
        return status == STATUS_OK;
    }

    /** The HTTP response code; -1 when the transfer failed before a response. */
    public int httpCode() {
        return httpCode;
    }

    /** Time spent resolving the host name, in milliseconds. */
    public int dnsTime() {
        return dnsTime;
    }

    /** Time spent connecting, in milliseconds. */
    public int connectTime() {
        return connectTime;
    }

    /** Time spent in the TLS handshake, in milliseconds. */
    public int tlsHandshakeTime() {
        return tlsHandshakeTime;
    }

    /** Time until the first response byte, in milliseconds. */
    public int firstByteTime() {
        return firstByteTime;
    }

    /** Time of the whole transfer, in milliseconds. */
    public int totalTime() {
        return totalTime;
    }

    /** Bytes sent in the request body. */
    public int uploadSize() {
        return uploadSize;
    }

    /** Bytes received in the response body. */
    public int downloadSize() {
        return downloadSize;
    }

    /**
     * What the reply holds, as the starting method declared it: 0 for calls, downloads and
     * uploads, 4 for images, 7 for replies whose status is all; the typed readers answer
     * only their own kind.
     */
    public int type() {
        checkValid();
        return listener.native_getType(handle);
    }

    /**
     * The raw response body, as received (a download's body went to its stream instead);
     * null when it was empty.
     */
    public byte[] content() {
        checkValid();
        return listener.native_getContent(handle);
    }

    /**
     * The body decoded as a JPEG or PNG image ({@link Glinto#getPhoto} and the like). A JPEG is
     * decoded no larger than needed, so a large photo asked for at a small size is never
     * decoded whole. EXIF orientation is not applied.
     *
     * @param into a bitmap to decode into, whose size replaces width and height; null for a
     *     new ARGB_8888 bitmap
     * @param width the width, a limit or exact as the mode says
     * @param height the height, a limit or exact as the mode says
     * @param mode {@link #RESIZE_FIT}, {@link #RESIZE_EXACT} or {@link #RESIZE_CROP}
     * @return the bitmap ({@code into} when given), or null when there is no body or it is no
     *     complete JPEG or PNG
     */
    public Bitmap bitmap(Bitmap into, int width, int height, int mode) {
        checkValid();
        return listener.native_getBitmap(handle, into, width, height, mode);
    }

    /** The body decoded as a JPEG or PNG image at its own size; null when it is none. */
    public Bitmap bitmap() {
        return bitmap(null, 0, 0, RESIZE_FIT);
    }

    /** Whether the request was cancelled (by its tag) before it completed. */
    public boolean isCancelled() {
        checkValid();
        return listener.native_isRequestCancelled(handle) != 0;
    }

    /** Whether an upload failed because its source delivered fewer bytes than it announced. */
    public boolean failedFileRead() {
        checkValid();
        return listener.native_isRequestFailedFileRead(handle) != 0;
    }

    /** The reply's "stat" ("ok", "fail"); null when the reply was not JSON or had none. */
    public String stat() {
        checkValid();
        return listener.native_getStat(handle);
    }

    /** The service's error message of a failed reply; null when there is none. */
    public String message() {
        checkValid();
        return listener.native_getMessage(handle);
    }

    /** The service's error code of a failed reply; -1 when there is none or no JSON reply. */
    public int code() {
        checkValid();
        return listener.native_getCode(handle);
    }

    /** The contacts still to import, of a contact import's progress; -1 when not given. */
    public int importRemainingCount() {
        checkValid();
        return listener.native_getImportRemainingCount(handle);
    }

    /** The URL that was requested. */
    public String url() {
        checkValid();
        return listener.native_getUrl(handle);
    }

    /**
     * The request's parameters as a query string (percent-encoded, OAuth ones included);
     * null when it had none.
     */
    public String params() {
        checkValid();
        return listener.native_getParams(handle);
    }

    /**
     * The value of the first response header of that name (in any case); null when there
     * is none. Only requests that keep their headers have any: resumable upload starts.
     */
    public String header(String name) {
        checkValid();
        return listener.native_getFirstResponseHeader(handle, name);
    }

    /**
     * The reply's paging: of a list reply of photos, galleries, comments, photosets,
     * people, groups or notifications; null for other replies.
     */
    public GlintoCursor cursor() {
        checkValid();
        return listener.native_getCursor(handle);
    }

    /** The photos of a photo list reply. */
    public GlintoPhoto[] photos() {
        checkValid();
        return listener.native_getPhotoList(handle);
    }

    /** The photo of a photo reply ({@link Glinto#getPhotoInfo}, {@link Glinto#setPhotoMeta}). */
    public GlintoPhoto photo() {
        checkValid();
        return listener.native_getPhotoInfo(handle);
    }

    /** The photosets of a photoset list reply. */
    public GlintoPhotoSet[] photosets() {
        checkValid();
        return listener.native_getPhotosetList(handle);
    }

    /** The photoset of a photoset reply. */
    public GlintoPhotoSet photoset() {
        checkValid();
        return listener.native_getPhotoset(handle);
    }

    /** The member of a person reply, as the service describes a profile. */
    public GlintoPerson person() {
        checkValid();
        return listener.native_responseGetPerson(handle);
    }

    /** The member of a person reply, as a user record ("user" rather than "person"). */
    public GlintoPerson user() {
        checkValid();
        return listener.native_getUser(handle);
    }

    /** The members of a person list reply. */
    public GlintoPerson[] persons() {
        checkValid();
        return listener.native_responseGetPersonList(handle);
    }

    /** The members who marked a photo as a favorite. */
    public GlintoPerson[] favorites() {
        checkValid();
        return listener.native_getFavoriteList(handle);
    }

    /** The EXIF entries of a photo. */
    public GlintoPhotoExif[] exif() {
        checkValid();
        return listener.native_getPhotoExifList(handle);
    }

    /** The galleries of a gallery list reply. */
    public GlintoGallery[] galleries() {
        checkValid();
        return listener.native_getGalleryList(handle);
    }

    /** The gallery of a gallery reply. */
    public GlintoGallery gallery() {
        checkValid();
        return listener.native_getGallery(handle);
    }

    /** The groups of a group list reply. */
    public GlintoGroup[] groups() {
        checkValid();
        return listener.native_getGroupList(handle);
    }

    /** The group of a group reply. */
    public GlintoGroup group() {
        checkValid();
        return listener.native_getGroupInfo(handle);
    }

    /** The comments of a comment reply. */
    public GlintoComment[] comments() {
        checkValid();
        return listener.native_getCommentList(handle);
    }

    /** The comment of a comment reply ({@link Glinto#addComment}). */
    public GlintoComment comment() {
        checkValid();
        return listener.native_getComment(handle);
    }

    /** The activities, people and photos of an activity reply. */
    public GlintoActivityComposite activity() {
        checkValid();
        return listener.native_getActivityComposite(handle);
    }

    /** The photosets and groups a photo is in. */
    public GlintoPhotoContext photoContext() {
        checkValid();
        return listener.native_getPhotoContext(handle);
    }

    /** The notifications of a notification reply. */
    public GlintoNotification[] notifications() {
        checkValid();
        return listener.native_getNotifications(handle);
    }

    /** The sharing services of a services reply. */
    public GlintoService[] services() {
        checkValid();
        return listener.native_getServiceList(handle);
    }

    /** The URL of a reply that gives one: a short URL, a guest pass, a service connection. */
    public String contentUrl() {
        checkValid();
        return listener.native_getContentUrl(handle);
    }

    /** Whether a duplicate check found the first photo already uploaded. */
    public boolean isDuplicate() {
        checkValid();
        return listener.native_getBoolean(handle);
    }

    /** The streams of a video. */
    public GlintoVideoStream[] videoStreams() {
        checkValid();
        return listener.native_getVideoStreamList(handle);
    }

    /** The per-photo errors of a batch reply ({@link Glinto#getAddPhotosToGroup}); null when all went well. */
    public GlintoErrorInfo[] errors() {
        checkValid();
        return listener.native_responseGetErrorInfoList(handle);
    }

    /** What a guest pass shows. */
    public GlintoGuestPassInfo guestPassInfo() {
        checkValid();
        return listener.native_responseGetGuestPassInfo(handle);
    }

    /** The places of a geocoding reply. */
    public GlintoLocation[] locations() {
        checkValid();
        return listener.native_responseGetLocationList(handle);
    }

    /** The tags of a tag reply. */
    public GlintoTag[] tags() {
        checkValid();
        return listener.native_responseGetTagList(handle);
    }

    /** The texts of a member's tag list. */
    public String[] tagTexts() {
        checkValid();
        return listener.native_responseGetTagContentList(handle);
    }

    /** The upload tickets of a ticket check. */
    public GlintoUploadTicket[] uploadTickets() {
        checkValid();
        return listener.native_responseGetUploadTicketList(handle);
    }

    /** The member's geo preferences. */
    public GlintoUserPrefsGeoPerms geoPerms() {
        checkValid();
        return listener.native_responseGetUserPrefsGeoPerms(handle);
    }

    /** The member's privacy preference. */
    public GlintoUserPrefsPrivacy privacy() {
        checkValid();
        return listener.native_responseGetUserPrefsPrivacy(handle);
    }

    /** The member's safety-level preference. */
    public GlintoUserPrefsSafetyLevel safetyLevel() {
        checkValid();
        return listener.native_responseGetUserPrefsSafetyLevel(handle);
    }

    /** The member's safe-search preference. */
    public GlintoUserPrefsSafeSearch safeSearch() {
        checkValid();
        return listener.native_responseGetUserPrefsSafeSearch(handle);
    }

    /** The experiments the member takes part in. */
    public GlintoExperiment experiment() {
        checkValid();
        return listener.native_responseGetExperiment(handle);
    }

    /** The call-record handle the reply natives take. */
    long handle() {
        return handle;
    }

    void invalidate() {
        valid = false;
    }

    private void checkValid() {
        if (!valid) {
            throw new IllegalStateException("a response can be read only during its handler");
        }
    }
}
