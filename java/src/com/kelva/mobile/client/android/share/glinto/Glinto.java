package com.kelva.mobile.client.android.share.glinto;

import java.io.OutputStream;
import java.util.Map;
import java.util.Objects;

/**
 * A client of the photo service: one native environment with its endpoints, credentials,
 * connection pools and the looper thread that drives them.
 *
 * <pre>{@code
 * try (Glinto glinto = new Glinto()) {
 *     glinto.setApplication(key, secret);
 *     glinto.setToken(token, tokenSecret);
 *     glinto.start();
 *     GlintoCall call = glinto.call("glinto.photos.getInfo", Map.of("photo_id", id), response -> {
 *         if (response.isOk()) {
 *             byte[] json = response.content();
 *             // ...
 *         }
 *     });
 *     call.await();
 *     glinto.stop();
 * }
 * }</pre>
 *
 * <p>Handlers run on the looper thread once {@link #start()} has run, or on the thread that
 * calls {@link #step(int)} otherwise; they should return quickly, since every transfer of
 * the environment waits meanwhile. Calls may be started from any thread, also from a
 * handler. {@link #close()} must not run while another thread still uses the object, and
 * cannot run from a handler on the looper thread.
 *
 * <p>The proxy and CA bundle settings belong to the process: they apply to every
 * environment, from the next request on.
 */
public final class Glinto implements AutoCloseable {
    static {
        System.loadLibrary("kelva_glinto");
    }

    /** Receives the result of one request. */
    @FunctionalInterface
    public interface ResponseHandler {
        /**
         * The request has completed, failed or was cancelled. The response is readable only
         * until this method returns.
         */
        void onResponse(GlintoResponse response);
    }

    /** The kind of proxy that {@link #setProxy} sets. */
    public enum ProxyType {
        /** No proxy. */
        NONE(0),
        /** An HTTP proxy; HTTPS goes through it with CONNECT. */
        HTTP(1),
        /** A SOCKS4 proxy. */
        SOCKS4(2),
        /** A SOCKS5 proxy. */
        SOCKS5(3);

        final int code;

        ProxyType(int code) {
            this.code = code;
        }
    }

    // The environment's handle, written by native_envCreate and native_envRelease.
    volatile long mNativeHandle;

    /**
     * Creates an environment with the built-in endpoints, no credentials and certificate
     * verification on; it does nothing until {@link #start()} or {@link #step(int)}.
     *
     * @throws IllegalStateException when the environment cannot be created
     */
    public Glinto() {
        if (native_envCreate() == 0) {
            throw new IllegalStateException("cannot create the environment");
        }
    }

    /** Sets the application's OAuth consumer key and secret, with which calls are signed. */
    public void setApplication(String key, String secret) {
        Objects.requireNonNull(key, "key");
        Objects.requireNonNull(secret, "secret");
        checkOpen();
        check(native_setApplication(key, secret) == 0, "set the application credentials");
    }

    /** Sets the user's OAuth token and token secret, replacing the previous pair. */
    public void setToken(String token, String tokenSecret) {
        Objects.requireNonNull(token, "token");
        Objects.requireNonNull(tokenSecret, "tokenSecret");
        checkOpen();
        check(native_setToken(token, tokenSecret) == 0, "set the token");
    }

    /** The user's OAuth token, or null when none is set. */
    public String getToken() {
        checkOpen();
        return native_getToken();
    }

    /** Sets the URL of the REST endpoint; null restores the built-in one. */
    public void setApiEndpoint(String url) {
        checkOpen();
        check(native_setApiEndpoint(url), "set the API endpoint");
    }

    /** Sets the URL of the upload endpoint; null restores the built-in one. */
    public void setUploadEndpoint(String url) {
        checkOpen();
        check(native_setUploadEndpoint(url), "set the upload endpoint");
    }

    /** Sets the URL of the automatic-upload endpoint; null restores the built-in one. */
    public void setAutoUploadEndpoint(String url) {
        checkOpen();
        check(native_setAutoUploadEndpoint(url), "set the auto-upload endpoint");
    }

    /** Sets the URL of the resumable-upload endpoint; null restores the built-in one. */
    public void setResumableUploadEndpoint(String url) {
        checkOpen();
        check(native_setResumableUploadEndpoint(url), "set the resumable-upload endpoint");
    }

    /** Sets the User-Agent of every request; null sends none. */
    public void setUserAgent(String userAgent) {
        checkOpen();
        check(native_setUserAgent(userAgent), "set the user agent");
    }

    /** Keeps resolved host names for the given number of seconds. */
    public void setDnsCacheTimeout(int seconds) {
        checkOpen();
        check(native_envSetDnsCacheTimeout(seconds), "set the DNS cache timeout");
    }

    /**
     * Turns HTTP pipelining of API calls and photo downloads on or off; set it before
     * {@link #start()}.
     *
     * @param threshold the penalty size in bytes beyond which a connection takes no more
     *     pipelined requests
     */
    public void setPipelining(boolean enabled, int threshold) {
        checkOpen();
        check(native_envSetPipelining(enabled, threshold), "set pipelining");
    }

    /** Turns TLS False Start on or off. */
    public void setSslFalseStart(boolean enabled) {
        checkOpen();
        check(native_envSetSslFalseStart(enabled), "set TLS False Start");
    }

    /**
     * Puts a memory cache, and optionally a disk cache, in front of photo downloads,
     * replacing earlier caches; callable at any time.
     *
     * @param memoryBytes the memory cache's limit; negative for the default (20 MiB)
     * @param diskBytes the disk cache's limit; negative for the default (100 MiB)
     * @param discardDisk whether to set aside what the disk directory held
     * @param diskDirectory the disk cache's directory; null for no disk cache
     * @throws IllegalStateException when a cache could not be made (the others are used)
     */
    public void enablePhotoCache(int memoryBytes, int diskBytes, boolean discardDisk, String diskDirectory) {
        checkOpen();
        check(native_envEnablePhotoCache(memoryBytes, diskBytes, discardDisk ? 1 : 0, diskDirectory) == 0,
                "enable the photo cache");
    }

    /**
     * Sets the proxy of every request of the process, from the next request on.
     *
     * @param host the proxy's host; null keeps the host and port set before
     * @param user the proxy user name, or null
     * @param password the proxy password, or null
     */
    public void setProxy(ProxyType type, String host, int port, String user, String password) {
        Objects.requireNonNull(type, "type");
        checkOpen();
        check(native_setProxy(host, port, user, password, type.code), "set the proxy");
    }

    /**
     * Sets the CA bundle file against which every request of the process verifies the
     * server's certificate, from the next request on.
     */
    public void setCaBundle(String path) {
        Objects.requireNonNull(path, "path");
        checkOpen();
        check(native_setCaBundle(path), "set the CA bundle");
    }

    /**
     * Kept for existing callers: the environment always verifies the server's certificate
     * and host name, whatever is passed here.
     */
    public void setSslVerify(boolean verify) {
        checkOpen();
        check(native_setSSLverify(verify ? 1 : 0), "set certificate verification");
    }

    /** Starts the looper thread, which performs the requests and runs their handlers. */
    public void start() {
        checkOpen();
        check(native_envStart() == 0, "start");
    }

    /** Stops the looper thread and waits for it; queued requests stay queued. */
    public void stop() {
        checkOpen();
        check(native_envStop() == 0, "stop");
    }

    /**
     * Drives the requests on the calling thread, for an environment that was not started;
     * handlers of the requests that complete run here.
     *
     * @return the number of transfers still running
     */
    public int step(int maxIterations) {
        checkOpen();
        return native_envStep(maxIterations);
    }

    /**
     * Calls a method of the service, signed with the application's and the user's
     * credentials when they are set.
     *
     * @param method the method's name, for example "glinto.photos.getInfo"
     * @param params the method's parameters, in the map's order; null for none
     * @param handler receives the reply; {@link GlintoResponse#content()} gives its JSON bytes
     * @return the call in flight
     * @throws IllegalStateException when the call cannot be started
     */
    public GlintoCall call(String method, Map<String, String> params, ResponseHandler handler) {
        Objects.requireNonNull(method, "method");
        Objects.requireNonNull(handler, "handler");
        String[] pairs = null;
        if (params != null && !params.isEmpty()) {
            pairs = new String[2 * params.size()];
            int i = 0;
            for (Map.Entry<String, String> e : params.entrySet()) {
                pairs[i++] = Objects.requireNonNull(e.getKey(), "parameter name");
                pairs[i++] = Objects.requireNonNull(e.getValue(), "parameter value");
            }
        }
        checkOpen();
        GlintoCall call = new GlintoCall();
        return started(call, native_call(new HandlerListener(handler, call), method, pairs), "call " + method);
    }

    /**
     * Downloads a URL into a stream. The stream is written on the thread that drives the
     * requests and closed when the transfer ends; a stream that throws ends the transfer
     * with {@link GlintoResponse#STATUS_FAILED}. When the download cannot be started the
     * stream stays open.
     *
     * @param url the URL to fetch with a GET; never answered from the photo cache
     * @param out receives the body
     * @param tag groups downloads for cancellation; negative for none
     * @param handler receives the outcome; the response has no content, the stream had it
     * @return the download in flight
     * @throws IllegalStateException when the download cannot be started
     */
    public GlintoCall download(String url, OutputStream out, int tag, ResponseHandler handler) {
        Objects.requireNonNull(url, "url");
        Objects.requireNonNull(out, "out");
        Objects.requireNonNull(handler, "handler");
        checkOpen();
        GlintoCall call = new GlintoCall();
        return started(call, native_downloadUrl(url, out, tag, new HandlerListener(handler, call)), "download " + url);
    }

    /**
     * Releases the environment: the looper is stopped, and requests still queued complete
     * with {@link GlintoResponse#STATUS_FAILED}. Later calls do nothing.
     *
     * @throws IllegalStateException when called from a handler on the looper thread, which
     *     cannot release the looper it runs on; the environment stays as it was
     */
    @Override
    public void close() {
        if (mNativeHandle == 0) {
            return;
        }
        native_envRelease();
        if (mNativeHandle != 0) {
            throw new IllegalStateException("an environment cannot be closed from its own looper thread");
        }
    }

    /** Whether {@link #close()} has released the environment. */
    public boolean isClosed() {
        return mNativeHandle == 0;
    }

    private GlintoCall started(GlintoCall call, long request, String what) {
        if (request == 0) {
            checkOpen();
            throw new IllegalStateException("cannot " + what);
        }
        call.started(request);
        return call;
    }

    private void checkOpen() {
        if (mNativeHandle == 0) {
            throw new IllegalStateException("the environment is closed");
        }
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            throw new IllegalStateException("cannot " + what);
        }
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/Glinto.natives
    native long native_envCreate();
    native int native_envRelease();
    native int native_envEnablePhotoCache(int p0, int p1, int p2, java.lang.String p3);
    native int native_envStart();
    native int native_envStop();
    native int native_envStep(int p0);
    native boolean native_envSetDnsCacheTimeout(int p0);
    native boolean native_envSetPipelining(boolean p0, int p1);
    native boolean native_envSetSslFalseStart(boolean p0);
    native boolean native_setUserAgent(java.lang.String p0);
    native int native_setApplication(java.lang.String p0, java.lang.String p1);
    native boolean native_setApiEndpoint(java.lang.String p0);
    native boolean native_setUploadEndpoint(java.lang.String p0);
    native boolean native_setAutoUploadEndpoint(java.lang.String p0);
    native boolean native_setResumableUploadEndpoint(java.lang.String p0);
    native long native_login(java.lang.String p0, java.lang.String p1);
    native int native_setToken(java.lang.String p0, java.lang.String p1);
    native java.lang.String native_getToken();
    native boolean native_setProxy(java.lang.String p0, int p1, java.lang.String p2, java.lang.String p3, int p4);
    native boolean native_setCaBundle(java.lang.String p0);
    native boolean native_setSSLverify(int p0);
    native long native_call(GlintoResponseListener p0, java.lang.String p1, java.lang.String[] p2);
    native long native_getPhoto(GlintoResponseListener p0, GlintoPhoto p1, int p2, int p3, int p4);
    native long native_getPhotoByUrl(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_downloadPhoto(GlintoPhoto p0, int p1, java.lang.String p2, int p3, GlintoResponseListener p4);
    native long native_downloadPhoto(GlintoPhoto p0, int p1, java.io.OutputStream p2, int p3, GlintoResponseListener p4);
    native long native_downloadUrl(java.lang.String p0, java.io.OutputStream p1, int p2, GlintoResponseListener p3);
    native long native_resumableUploadStart(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, java.lang.String p4, int p5, int p6, int p7, int p8, int p9);
    native long native_resumableUploadTransferFile(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, int p4, int p5, int p6);
    native long native_uploadBuddyIconFile(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, int p3);
    native long native_uploadFile(GlintoResponseListener p0, boolean p1, java.lang.String p2, java.lang.String p3, java.lang.String p4, java.lang.String p5, int p6, int p7, int p8, int p9, boolean p10, int p11, boolean p12, int p13);
    native long native_uploadCheckDuplicate(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_getContactPhotos(GlintoResponseListener p0, int p1, int p2);
    native long native_getPeoplePhotos(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getPeopleProfilePhotos(GlintoResponseListener p0, java.lang.String p1, boolean p2, int p3, int p4);
    native long native_getPeopleGroups(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getPeoplePublicGroups(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_interestingnessGetList(GlintoResponseListener p0, int p1, int p2, java.lang.String p3, java.lang.String p4);
    native long native_getPhotoExif(GlintoResponseListener p0, java.lang.String p1);
    native long native_getPhotoInfo(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, java.lang.String p4);
    native long native_getGroupInfo(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_removeFavorite(GlintoResponseListener p0, java.lang.String p1);
    native long native_addFavorite(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3);
    native long native_getGalleryInfo(GlintoResponseListener p0, java.lang.String p1);
    native long native_getGalleryList(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getGalleryListForPhoto(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getPhotoFavorites(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, int p4, int p5);
    native long native_getPhotosetInfo(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3);
    native long native_getPhotosetList(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getPhotoComments(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, int p4, int p5);
    native long native_addComment(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, java.lang.String p4);
    native long native_lookUpUser(GlintoResponseListener p0, java.lang.String p1);
    native long native_lookUpGroup(GlintoResponseListener p0, java.lang.String p1);
    native long native_addContact(GlintoResponseListener p0, java.lang.String p1, boolean p2, boolean p3, boolean p4);
    native long native_editContact(GlintoResponseListener p0, java.lang.String p1, boolean p2, boolean p3);
    native long native_getContactList(GlintoResponseListener p0, int p1, int p2);
    native long native_getPublicContactList(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_removeContact(GlintoResponseListener p0, java.lang.String p1);
    native long native_addPhotoToGroupsPool(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_removePhotoToGroupsPool(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_getGroupsPoolPhotos(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, int p3, int p4);
    native long native_getContactActivity(GlintoResponseListener p0, int p1, int p2);
    native long native_getBatchPhotos(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_createPhotoSet(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3);
    native long native_deletePhotoSet(GlintoResponseListener p0, java.lang.String p1);
    native long native_getPeopleTag(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_deletePhotos(GlintoResponseListener p0, java.lang.String p1);
    native long native_addPhotosToAlbum(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_removePhotosFromAlbum(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_setAlbumPrimaryPhoto(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_getPhotosetPhotos(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, int p4, int p5);
    native long native_getGlintoNotifications(GlintoResponseListener p0, int p1, int p2, int p3);
    native long native_getFollowers(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_getFavoritePhotos(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_photoAddTags(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_photoAddViews(GlintoResponseListener p0, java.lang.String[] p1);
    native long native_photoRemoveTag(GlintoResponseListener p0, java.lang.String p1);
    native long native_getPublicPhotos(GlintoResponseListener p0, java.lang.String p1, int p2, int p3);
    native long native_setPhotoPerms(GlintoResponseListener p0, java.lang.String p1, boolean p2, boolean p3, boolean p4, int p5, int p6);
    native long native_getPhotoTagList(GlintoResponseListener p0, java.lang.String p1);
    native long native_getServicesToShare(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, int p3);
    native long native_shareToService(GlintoResponseListener p0, int p1, java.lang.String p2, java.lang.String p3, java.lang.String p4, java.lang.String p5, java.lang.String p6, int p7);
    native long native_shareAlbumToService(GlintoResponseListener p0, int p1, java.lang.String p2, java.lang.String p3, java.lang.String p4, java.lang.String p5, java.lang.String p6, boolean p7, boolean p8, boolean p9);
    native long native_shareConnectToService(GlintoResponseListener p0, int p1, java.lang.String p2);
    native long native_setServiceToken(GlintoResponseListener p0, int p1, java.lang.String p2);
    native long native_importTwitterContacts(GlintoResponseListener p0, int p1);
    native long native_importEmailContacts(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, int p3);
    native long native_importFacebookContacts(GlintoResponseListener p0, java.lang.String p1, boolean p2, boolean p3, boolean p4);
    native long native_getShareServices(GlintoResponseListener p0);
    native long native_getShortUrl(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_getPhotoGuestPass(GlintoResponseListener p0, java.lang.String p1);
    native long native_getAlbumGuestPass(GlintoResponseListener p0, java.lang.String p1, boolean p2, boolean p3, boolean p4);
    native long native_registerPush(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_unregisterPush(GlintoResponseListener p0, java.lang.String p1);
    native long native_getVideoStreamInfo(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2);
    native long native_blockContact(GlintoResponseListener p0, java.lang.String p1);
    native long native_unblockContact(GlintoResponseListener p0, java.lang.String p1);
    native long native_getRecommendedGroups(GlintoResponseListener p0, int p1, int p2);
    native long native_setPhotoMeta(GlintoResponseListener p0, java.lang.String p1, java.lang.String p2, java.lang.String p3);
    native long native_getAddPhotosToGroup(java.lang.String p0, java.lang.String p1, GlintoResponseListener p2);
    native long native_getExperiments(GlintoResponseListener p0);
    native long native_getMembers(java.lang.String p0, int p1, int p2, GlintoResponseListener p3);
    native long native_getGeocodeSuggestions(double p0, double p1, int p2, boolean p3, boolean p4, int p5, GlintoResponseListener p6);
    native long native_getGroupListBySearch(java.lang.String p0, int p1, int p2, java.lang.String p3, int p4, GlintoResponseListener p5);
    native long native_getGuestPassInfo(java.lang.String p0, java.lang.String p1, GlintoResponseListener p2);
    native long native_getImportContacts(java.lang.String p0, GlintoResponseListener p1);
    native long native_getPerson(java.lang.String p0, GlintoResponseListener p1);
    native long native_getPersonListBySearch(java.lang.String p0, boolean p1, int p2, int p3, java.lang.String p4, java.lang.String p5, java.lang.String p6, GlintoResponseListener p7);
    native long native_getPhotoAllContexts(java.lang.String p0, GlintoResponseListener p1);
    native long native_getPhotoListBySearch(java.lang.String p0, int p1, int p2, java.lang.String p3, java.lang.String p4, java.lang.String p5, int p6, int p7, java.lang.String p8, java.lang.String p9, java.lang.String p10, java.lang.String p11, java.lang.String p12, java.lang.String p13, GlintoResponseListener p14);
    native long native_getPhotoSetListBySearch(java.lang.String p0, java.lang.String p1, int p2, int p3, GlintoResponseListener p4);
    native long native_getUploadTickets(java.lang.String p0, GlintoResponseListener p1);
    native long native_getUserPrefsGeoPerms(GlintoResponseListener p0);
    native long native_getUserPrefsPrivacy(GlintoResponseListener p0);
    native long native_getUserPrefsSafetyLevel(GlintoResponseListener p0);
    native long native_getUserPrefsSafeSearch(GlintoResponseListener p0);
    native long native_getUserTagList(java.lang.String p0, GlintoResponseListener p1);
    native long native_setFlagPhoto(java.lang.String p0, GlintoResponseListener p1);
    native long native_setGroupJoin(java.lang.String p0, boolean p1, GlintoResponseListener p2);
    native long native_setGroupJoinRequest(java.lang.String p0, boolean p1, java.lang.String p2, GlintoResponseListener p3);
    native long native_setGroupLeave(java.lang.String p0, boolean p1, boolean p2, GlintoResponseListener p3);
    native long native_setPhotoLocation(java.lang.String p0, double p1, double p2, int p3, java.lang.String p4, java.lang.String p5, GlintoResponseListener p6);
    native long native_setCorrectPhotoLocation(java.lang.String p0, java.lang.String p1, java.lang.String p2, java.lang.String p3, GlintoResponseListener p4);
    native long native_setRemovePhotoLocation(java.lang.String p0, GlintoResponseListener p1);
    native long native_setPhotoSafetyLevel(java.lang.String p0, int p1, boolean p2, GlintoResponseListener p3);
    native long native_setPrefsGeoPerms(boolean p0, int p1, GlintoResponseListener p2);
    native long native_setPrefsPrivacy(int p0, GlintoResponseListener p1);
    native long native_setPrefsSafeSearch(int p0, GlintoResponseListener p1);
    native long native_setPrefsSafetyLevel(int p0, GlintoResponseListener p1);
    native long native_setInvitePhotoToGroup(java.lang.String p0, java.lang.String p1, GlintoResponseListener p2);
    native long native_setInvitePhotoToGroupAccept(java.lang.String p0, java.lang.String p1, java.lang.String p2, GlintoResponseListener p3);
    native long native_setInvitePhotoToGroupDecline(java.lang.String p0, java.lang.String p1, java.lang.String p2, GlintoResponseListener p3);
    native long native_setProfile(java.lang.String p0, java.lang.String p1, java.lang.String p2, GlintoResponseListener p3);
    native long native_setAccountCover(java.lang.String p0, int p1, int p2, int p3, int p4, GlintoResponseListener p5);
    native int native_cancelGetPhoto(int p0);
    native int native_cancelUpload(int p0);
    native java.lang.String native_uploadComputeFileChecksum(java.lang.String p0);
    native long native_getPostLength(long p0);
    native long native_getPostProgress(long p0);
    native long native_getResponseLength(long p0);
    native long native_getResponseProgress(long p0);
    // END GENERATED NATIVES
}
