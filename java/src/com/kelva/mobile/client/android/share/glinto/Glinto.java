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
 * <p>Every service method has a method here that starts it and returns the
 * {@link GlintoCall} in flight; the handler reads the typed result through the reader of
 * {@link GlintoResponse} that the method names. Strings not marked as required may be null,
 * which leaves their parameter out; a required one that is null throws
 * {@link NullPointerException}, and a call that cannot be started (a closed environment,
 * an argument the service layer refuses) throws {@link IllegalStateException}. Page
 * numbers start at 1.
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
        String[] arguments = pairs;
        return start(GlintoCall.Pool.API, -1, "call " + method, handler,
                listener -> native_call(listener, method, arguments));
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
        return start(GlintoCall.Pool.PHOTO, tag, "download " + url, handler,
                listener -> native_downloadUrl(url, out, tag, listener));
    }

    // ---- Photos, downloads and uploads ----

    /**
     * The image of a photo at a size (its longest side in pixels), through the photo cache when it
     * is enabled. {@code tag} (0 or more) groups photo requests for {@link #cancelPhotos}; {@code
     * cacheHints} are the pool's cache hints (1 evict first, 2 skip the lookup, 4 do not store, 8
     * cache only). Read the reply with {@link GlintoResponse#content()}.
     *
     * <p>Required (not null): {@code photo}.
     */
    public GlintoCall getPhoto(GlintoPhoto photo, int size, int tag, int cacheHints, ResponseHandler handler) {
        Objects.requireNonNull(photo, "photo");
        return start(GlintoCall.Pool.PHOTO, tag, "getPhoto", handler,
                listener -> native_getPhoto(listener, photo, size, tag, cacheHints));
    }

    /**
     * The image at a URL, through the photo cache when it is enabled; {@code tag} and {@code
     * cacheHints} as for {@link #getPhoto}. Read the reply with {@link GlintoResponse#content()}.
     *
     * <p>Required (not null): {@code url}.
     */
    public GlintoCall getPhotoByUrl(String url, int tag, int cacheHints, ResponseHandler handler) {
        Objects.requireNonNull(url, "url");
        return start(GlintoCall.Pool.PHOTO, tag, "getPhotoByUrl", handler,
                listener -> native_getPhotoByUrl(listener, url, tag, cacheHints));
    }

    /**
     * Downloads a photo at a size into a file. The file appears whole or not at all: the image is
     * written to a temporary file in the same directory, which replaces {@code path} when the
     * download has succeeded (before the handler runs); a download that fails leaves {@code path}
     * as it was and no other file behind. The response has no content.
     *
     * <p>Required (not null): {@code photo}, {@code path}.
     */
    public GlintoCall downloadPhoto(GlintoPhoto photo, int size, String path, int tag,
            ResponseHandler handler) {
        Objects.requireNonNull(photo, "photo");
        Objects.requireNonNull(path, "path");
        return start(GlintoCall.Pool.PHOTO, tag, "downloadPhoto", handler,
                listener -> native_downloadPhoto(photo, size, path, tag, listener));
    }

    /**
     * Downloads a photo at a size into a stream, which is written on the thread that drives the
     * requests and closed when the transfer ends (a stream that throws ends it with {@link
     * GlintoResponse#STATUS_FAILED}); when the download cannot be started the stream stays open.
     * The response has no content.
     *
     * <p>Required (not null): {@code photo}, {@code out}.
     */
    public GlintoCall downloadPhoto(GlintoPhoto photo, int size, OutputStream out, int tag,
            ResponseHandler handler) {
        Objects.requireNonNull(photo, "photo");
        Objects.requireNonNull(out, "out");
        return start(GlintoCall.Pool.PHOTO, tag, "downloadPhoto", handler,
                listener -> native_downloadPhoto(photo, size, out, tag, listener));
    }

    /**
     * Starts a resumable upload: posts the photo's metadata ({@code safetyLevel}, {@code
     * contentType}, {@code hidden} sent when not 0; {@code privacy} a sum of 1 public, 2 friends, 4
     * family). The reply ({@link GlintoResponse#content()}, JSON) names the upload's id and the URL
     * its ranges go to; its headers are kept ({@link GlintoResponse#header}).
     */
    public GlintoCall resumableUploadStart(String userId, String name, String title, String tags,
            int safetyLevel, int contentType, int hidden, int privacy, int tag, ResponseHandler handler) {
        return start(GlintoCall.Pool.UPLOAD, tag, "resumableUploadStart", handler,
                listener -> native_resumableUploadStart(listener, userId, name, title, tags, safetyLevel,
                        contentType, hidden, privacy, tag));
    }

    /**
     * Sends one range of a file to a resumable upload: {@code length} bytes from {@code offset}
     * (shortened at the end of the file) to the upload's URL, for the upload {@code id}.
     *
     * <p>Required (not null): {@code path}, {@code url}, {@code id}.
     */
    public GlintoCall resumableUploadTransferFile(String path, String url, String id, int offset, int length,
            int tag, ResponseHandler handler) {
        Objects.requireNonNull(path, "path");
        Objects.requireNonNull(url, "url");
        Objects.requireNonNull(id, "id");
        return start(GlintoCall.Pool.UPLOAD, tag, "resumableUploadTransferFile", handler,
                listener -> native_resumableUploadTransferFile(listener, path, url, id, offset, length, tag));
    }

    /**
     * Uploads the file at {@code path} as the member's buddy icon, named {@code fileName}.
     *
     * <p>Required (not null): {@code path}.
     */
    public GlintoCall uploadBuddyIconFile(String path, String fileName, int tag, ResponseHandler handler) {
        Objects.requireNonNull(path, "path");
        return start(GlintoCall.Pool.UPLOAD, tag, "uploadBuddyIconFile", handler,
                listener -> native_uploadBuddyIconFile(listener, path, fileName, tag));
    }

    /**
     * Uploads a photo or video from a file as a multipart form: {@code name} the file's name,
     * {@code title} and {@code tags} sent when not empty, {@code privacy} a sum of 1 public, 2
     * friends, 4 family; {@code async} answers with a ticket ({@link #getUploadTickets}) instead of
     * waiting for the photo. The reply is the service's upload answer ({@link
     * GlintoResponse#content()}).
     *
     * <p>Required (not null): {@code path}.
     */
    public GlintoCall uploadFile(boolean async, String path, String name, String title, String tags,
            int safetyLevel, int contentType, int hidden, int privacy, boolean autoUpload, int datePosted,
            boolean shouldDedup, int tag, ResponseHandler handler) {
        Objects.requireNonNull(path, "path");
        return start(GlintoCall.Pool.UPLOAD, tag, "uploadFile", handler,
                listener -> native_uploadFile(listener, async, path, name, title, tags, safetyLevel, contentType,
                        hidden, privacy, autoUpload, datePosted, shouldDedup, tag));
    }

    // ---- Service methods ----

    /**
     * Asks whether the service already has a photo with the given content checksums ({@link
     * #fileChecksum}) among the member's photos ({@code glinto.photos.upload.checkDuplicate}). Read
     * the reply with {@link GlintoResponse#isDuplicate()}.
     */
    public GlintoCall uploadCheckDuplicate(String userId, String photoHashes, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "uploadCheckDuplicate", handler,
                listener -> native_uploadCheckDuplicate(listener, userId, photoHashes));
    }

    /**
     * The latest photos of the member's contacts: {@code count} photos, one per contact when {@code
     * singlePhoto} is not 0 ({@code glinto.photos.getContactsPhotos}). Read the reply with {@link
     * GlintoResponse#photos()}.
     */
    public GlintoCall getContactPhotos(int count, int singlePhoto, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getContactPhotos", handler,
                listener -> native_getContactPhotos(listener, count, singlePhoto));
    }

    /**
     * The photos of a member ({@code glinto.people.getPhotos}). Read the reply with {@link
     * GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPeoplePhotos(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPeoplePhotos", handler,
                listener -> native_getPeoplePhotos(listener, userId, page, perPage));
    }

    /**
     * The photos a member's profile shows, public ones only when {@code publicOnly} ({@code
     * glinto.people.getProfilePhotos}). Read the reply with {@link GlintoResponse#activity()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPeopleProfilePhotos(String userId, boolean publicOnly, int page, int perPage,
            ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPeopleProfilePhotos", handler,
                listener -> native_getPeopleProfilePhotos(listener, userId, publicOnly, page, perPage));
    }

    /**
     * The groups a member belongs to ({@code glinto.people.getGroups}). Read the reply with {@link
     * GlintoResponse#groups()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPeopleGroups(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPeopleGroups", handler,
                listener -> native_getPeopleGroups(listener, userId, page, perPage));
    }

    /**
     * The public groups a member belongs to ({@code glinto.people.getPublicGroups}). Read the reply
     * with {@link GlintoResponse#groups()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPeoplePublicGroups(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPeoplePublicGroups", handler,
                listener -> native_getPeoplePublicGroups(listener, userId, page, perPage));
    }

    /**
     * The most interesting photos of a day ({@code date} "YYYY-MM-DD", null for the latest) ({@code
     * glinto.interestingness.getList}). Read the reply with {@link GlintoResponse#photos()}.
     */
    public GlintoCall interestingnessGetList(int page, int perPage, String date, String extras,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "interestingnessGetList", handler,
                listener -> native_interestingnessGetList(listener, page, perPage, date, extras));
    }

    /**
     * The EXIF entries of a photo ({@code glinto.photos.getExif}). Read the reply with {@link
     * GlintoResponse#exif()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoExif(String photoId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoExif", handler,
                listener -> native_getPhotoExif(listener, photoId));
    }

    /**
     * The description of a photo; {@code secret} or a guest pass (owner and code) give access to a
     * photo the member may not see otherwise ({@code glinto.photos.getInfo}). Read the reply with
     * {@link GlintoResponse#photo()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoInfo(String photoId, String secret, String guestPassOwner, String guestPassCode,
            ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoInfo", handler,
                listener -> native_getPhotoInfo(listener, photoId, secret, guestPassOwner, guestPassCode));
    }

    /**
     * The description of a group, in a language ("fr-fr") or the default one ({@code
     * glinto.groups.getInfo}). Read the reply with {@link GlintoResponse#group()}.
     *
     * <p>Required (not null): {@code groupId}.
     */
    public GlintoCall getGroupInfo(String groupId, String language, ResponseHandler handler) {
        Objects.requireNonNull(groupId, "groupId");
        return start(GlintoCall.Pool.API, -1, "getGroupInfo", handler,
                listener -> native_getGroupInfo(listener, groupId, language));
    }

    /**
     * Takes a photo out of the member's favorites ({@code glinto.favorites.remove}). The reply's
     * status is all it says.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall removeFavorite(String photoId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "removeFavorite", handler,
                listener -> native_removeFavorite(listener, photoId));
    }

    /**
     * Marks a photo as one of the member's favorites ({@code glinto.favorites.add}). The reply's
     * status is all it says.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall addFavorite(String photoId, String guestPassOwner, String guestPassCode,
            ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "addFavorite", handler,
                listener -> native_addFavorite(listener, photoId, guestPassOwner, guestPassCode));
    }

    /**
     * The description of a gallery ({@code glinto.galleries.getInfo}). Read the reply with {@link
     * GlintoResponse#gallery()}.
     *
     * <p>Required (not null): {@code galleryId}.
     */
    public GlintoCall getGalleryInfo(String galleryId, ResponseHandler handler) {
        Objects.requireNonNull(galleryId, "galleryId");
        return start(GlintoCall.Pool.API, -1, "getGalleryInfo", handler,
                listener -> native_getGalleryInfo(listener, galleryId));
    }

    /**
     * The galleries of a member ({@code glinto.galleries.getList}). Read the reply with {@link
     * GlintoResponse#galleries()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getGalleryList(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getGalleryList", handler,
                listener -> native_getGalleryList(listener, userId, page, perPage));
    }

    /**
     * The galleries a photo is in ({@code glinto.galleries.getListForPhoto}). Read the reply with
     * {@link GlintoResponse#galleries()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getGalleryListForPhoto(String photoId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getGalleryListForPhoto", handler,
                listener -> native_getGalleryListForPhoto(listener, photoId, page, perPage));
    }

    /**
     * The members who marked a photo as a favorite ({@code glinto.photos.getFavorites}). Read the
     * reply with {@link GlintoResponse#favorites()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoFavorites(String photoId, String guestPassOwner, String guestPassCode, int page,
            int perPage, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoFavorites", handler,
                listener -> native_getPhotoFavorites(listener, photoId, guestPassOwner, guestPassCode, page, perPage));
    }

    /**
     * The description of a photoset ({@code glinto.photosets.getInfo}). Read the reply with {@link
     * GlintoResponse#photoset()}.
     *
     * <p>Required (not null): {@code photosetId}.
     */
    public GlintoCall getPhotosetInfo(String photosetId, String guestPassOwner, String guestPassCode,
            ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        return start(GlintoCall.Pool.API, -1, "getPhotosetInfo", handler,
                listener -> native_getPhotosetInfo(listener, photosetId, guestPassOwner, guestPassCode));
    }

    /**
     * The photosets of a member ({@code glinto.photosets.getList}). Read the reply with {@link
     * GlintoResponse#photosets()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPhotosetList(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPhotosetList", handler,
                listener -> native_getPhotosetList(listener, userId, page, perPage));
    }

    /**
     * The comments on a photo ({@code glinto.photos.comments.getList}). Read the reply with {@link
     * GlintoResponse#comments()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoComments(String photoId, String guestPassOwner, String guestPassCode, int page,
            int perPage, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoComments", handler,
                listener -> native_getPhotoComments(listener, photoId, guestPassOwner, guestPassCode, page, perPage));
    }

    /**
     * Comments on a photo ({@code glinto.photos.comments.addComment}). Read the reply with {@link
     * GlintoResponse#comments()}.
     *
     * <p>Required (not null): {@code photoId}, {@code commentText}.
     */
    public GlintoCall addComment(String photoId, String guestPassOwner, String guestPassCode,
            String commentText, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(commentText, "commentText");
        return start(GlintoCall.Pool.API, -1, "addComment", handler,
                listener -> native_addComment(listener, photoId, guestPassOwner, guestPassCode, commentText));
    }

    /**
     * The member whose profile or photos page is at a URL ({@code glinto.urls.lookupUser}). Read
     * the reply with {@link GlintoResponse#person()}.
     *
     * <p>Required (not null): {@code url}.
     */
    public GlintoCall lookUpUser(String url, ResponseHandler handler) {
        Objects.requireNonNull(url, "url");
        return start(GlintoCall.Pool.API, -1, "lookUpUser", handler, listener -> native_lookUpUser(listener, url));
    }

    /**
     * The group whose page is at a URL ({@code glinto.urls.lookupGroup}). Read the reply with
     * {@link GlintoResponse#group()}.
     *
     * <p>Required (not null): {@code url}.
     */
    public GlintoCall lookUpGroup(String url, ResponseHandler handler) {
        Objects.requireNonNull(url, "url");
        return start(GlintoCall.Pool.API, -1, "lookUpGroup", handler, listener -> native_lookUpGroup(listener, url));
    }

    /**
     * Adds a member to the member's contacts, as friend and family as given, without telling them
     * when {@code silent} ({@code glinto.contacts.add}). Read the reply with {@link
     * GlintoResponse#person()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall addContact(String userId, boolean isFriend, boolean isFamily, boolean silent,
            ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "addContact", handler,
                listener -> native_addContact(listener, userId, isFriend, isFamily, silent));
    }

    /**
     * Changes whether a contact is friend and family ({@code glinto.contacts.edit}). Read the reply
     * with {@link GlintoResponse#person()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall editContact(String userId, boolean isFriend, boolean isFamily, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "editContact", handler,
                listener -> native_editContact(listener, userId, isFriend, isFamily));
    }

    /**
     * The member's contacts ({@code glinto.contacts.getList}). Read the reply with {@link
     * GlintoResponse#persons()}.
     */
    public GlintoCall getContactList(int page, int perPage, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getContactList", handler,
                listener -> native_getContactList(listener, page, perPage));
    }

    /**
     * The public contacts of a member ({@code glinto.contacts.getPublicList}). Read the reply with
     * {@link GlintoResponse#persons()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPublicContactList(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPublicContactList", handler,
                listener -> native_getPublicContactList(listener, userId, page, perPage));
    }

    /**
     * Takes a member out of the member's contacts ({@code glinto.contacts.remove}). Read the reply
     * with {@link GlintoResponse#person()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall removeContact(String userId, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "removeContact", handler,
                listener -> native_removeContact(listener, userId));
    }

    /**
     * Adds a photo to a group's pool ({@code glinto.groups.pools.add}). The reply's status is all
     * it says.
     *
     * <p>Required (not null): {@code photoId}, {@code groupId}.
     */
    public GlintoCall addPhotoToGroupsPool(String photoId, String groupId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(groupId, "groupId");
        return start(GlintoCall.Pool.API, -1, "addPhotoToGroupsPool", handler,
                listener -> native_addPhotoToGroupsPool(listener, photoId, groupId));
    }

    /**
     * Takes a photo out of a group's pool ({@code glinto.groups.pools.remove}). The reply's status
     * is all it says.
     *
     * <p>Required (not null): {@code photoId}, {@code groupId}.
     */
    public GlintoCall removePhotoToGroupsPool(String photoId, String groupId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(groupId, "groupId");
        return start(GlintoCall.Pool.API, -1, "removePhotoToGroupsPool", handler,
                listener -> native_removePhotoToGroupsPool(listener, photoId, groupId));
    }

    /**
     * The photos of a group's pool, of one member when {@code userId} is given ({@code
     * glinto.groups.pools.getPhotos}). Read the reply with {@link GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code groupId}.
     */
    public GlintoCall getGroupsPoolPhotos(String groupId, String userId, int page, int perPage,
            ResponseHandler handler) {
        Objects.requireNonNull(groupId, "groupId");
        return start(GlintoCall.Pool.API, -1, "getGroupsPoolPhotos", handler,
                listener -> native_getGroupsPoolPhotos(listener, groupId, userId, page, perPage));
    }

    /**
     * What the member's contacts did lately ({@code glinto.activity.getContactsPhotos}). Read the
     * reply with {@link GlintoResponse#activity()}.
     */
    public GlintoCall getContactActivity(int page, int perPage, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getContactActivity", handler,
                listener -> native_getContactActivity(listener, page, perPage));
    }

    /**
     * The photos of one batch of an activity feed ({@code glinto.activity.getBatchPhotos}). Read
     * the reply with {@link GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code batchId}.
     */
    public GlintoCall getBatchPhotos(String batchId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(batchId, "batchId");
        return start(GlintoCall.Pool.API, -1, "getBatchPhotos", handler,
                listener -> native_getBatchPhotos(listener, batchId, page, perPage));
    }

    /**
     * Creates a photoset with a primary photo ({@code glinto.photosets.create}). Read the reply
     * with {@link GlintoResponse#photoset()}.
     *
     * <p>Required (not null): {@code title}, {@code primaryPhotoId}.
     */
    public GlintoCall createPhotoSet(String title, String description, String primaryPhotoId,
            ResponseHandler handler) {
        Objects.requireNonNull(title, "title");
        Objects.requireNonNull(primaryPhotoId, "primaryPhotoId");
        return start(GlintoCall.Pool.API, -1, "createPhotoSet", handler,
                listener -> native_createPhotoSet(listener, title, description, primaryPhotoId));
    }

    /**
     * Deletes a photoset (not its photos) ({@code glinto.photosets.delete}). The reply's status is
     * all it says.
     *
     * <p>Required (not null): {@code photosetId}.
     */
    public GlintoCall deletePhotoSet(String photosetId, ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        return start(GlintoCall.Pool.API, -1, "deletePhotoSet", handler,
                listener -> native_deletePhotoSet(listener, photosetId));
    }

    /**
     * The members marked in a photo ({@code glinto.photos.people.getList}). Read the reply with
     * {@link GlintoResponse#persons()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPeopleTag(String photoId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPeopleTag", handler,
                listener -> native_getPeopleTag(listener, photoId, page, perPage));
    }

    /**
     * Deletes photos (ids separated by commas) ({@code glinto.photos.delete}). The reply's status
     * is all it says.
     *
     * <p>Required (not null): {@code photoIds}.
     */
    public GlintoCall deletePhotos(String photoIds, ResponseHandler handler) {
        Objects.requireNonNull(photoIds, "photoIds");
        return start(GlintoCall.Pool.API, -1, "deletePhotos", handler,
                listener -> native_deletePhotos(listener, photoIds));
    }

    /**
     * Adds photos (ids separated by commas) to a photoset ({@code glinto.photosets.addPhoto}). The
     * reply's status is all it says.
     *
     * <p>Required (not null): {@code photosetId}, {@code photoIds}.
     */
    public GlintoCall addPhotosToAlbum(String photosetId, String photoIds, ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        Objects.requireNonNull(photoIds, "photoIds");
        return start(GlintoCall.Pool.API, -1, "addPhotosToAlbum", handler,
                listener -> native_addPhotosToAlbum(listener, photosetId, photoIds));
    }

    /**
     * Takes photos (ids separated by commas) out of a photoset ({@code
     * glinto.photosets.removePhotos}). The reply's status is all it says.
     *
     * <p>Required (not null): {@code photosetId}, {@code photoIds}.
     */
    public GlintoCall removePhotosFromAlbum(String photosetId, String photoIds, ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        Objects.requireNonNull(photoIds, "photoIds");
        return start(GlintoCall.Pool.API, -1, "removePhotosFromAlbum", handler,
                listener -> native_removePhotosFromAlbum(listener, photosetId, photoIds));
    }

    /**
     * Sets the primary photo of a photoset ({@code glinto.photosets.setPrimaryPhoto}). The reply's
     * status is all it says.
     *
     * <p>Required (not null): {@code photosetId}, {@code photoId}.
     */
    public GlintoCall setAlbumPrimaryPhoto(String photosetId, String photoId, ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "setAlbumPrimaryPhoto", handler,
                listener -> native_setAlbumPrimaryPhoto(listener, photosetId, photoId));
    }

    /**
     * The photos of a photoset; a guest pass (owner and code) opens one the member may not see
     * otherwise ({@code glinto.photosets.getPhotos}). Read the reply with {@link
     * GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code photosetId}.
     */
    public GlintoCall getPhotosetPhotos(String photosetId, String guestPassOwner, String guestPassCode,
            int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(photosetId, "photosetId");
        return start(GlintoCall.Pool.API, -1, "getPhotosetPhotos", handler,
                listener -> native_getPhotosetPhotos(listener, photosetId, guestPassOwner, guestPassCode, page,
                        perPage));
    }

    /**
     * The member's recent notifications, with at most {@code perObject} events per object (0: all)
     * ({@code glinto.activity.recentByType}). Read the reply with {@link
     * GlintoResponse#notifications()}.
     */
    public GlintoCall getGlintoNotifications(int page, int perPage, int perObject, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getGlintoNotifications", handler,
                listener -> native_getGlintoNotifications(listener, page, perPage, perObject));
    }

    /**
     * The members who have a member among their contacts ({@code glinto.contacts.getReverseList}).
     * Read the reply with {@link GlintoResponse#persons()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getFollowers(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getFollowers", handler,
                listener -> native_getFollowers(listener, userId, page, perPage));
    }

    /**
     * The favorite photos of a member; null for the member's own ({@code
     * glinto.favorites.getList}). Read the reply with {@link GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getFavoritePhotos(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getFavoritePhotos", handler,
                listener -> native_getFavoritePhotos(listener, userId, page, perPage));
    }

    /**
     * Adds tags to a photo, as a member types them (quotes keep words together) ({@code
     * glinto.photos.addTags}). Read the reply with {@link GlintoResponse#tags()}.
     *
     * <p>Required (not null): {@code photoId}, {@code tags}.
     */
    public GlintoCall photoAddTags(String photoId, String tags, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(tags, "tags");
        return start(GlintoCall.Pool.API, -1, "photoAddTags", handler,
                listener -> native_photoAddTags(listener, photoId, tags));
    }

    /**
     * Reports that the member viewed photos; null ids are skipped, and at least one id must be left
     * ({@code glinto.photos.addView}). The reply's status is all it says.
     *
     * <p>Required (not null): {@code photoIds}.
     */
    public GlintoCall photoAddViews(String[] photoIds, ResponseHandler handler) {
        Objects.requireNonNull(photoIds, "photoIds");
        return start(GlintoCall.Pool.API, -1, "photoAddViews", handler,
                listener -> native_photoAddViews(listener, photoIds));
    }

    /**
     * Removes a tag (by its id) from its photo ({@code glinto.photos.removeTag}). The reply's
     * status is all it says.
     *
     * <p>Required (not null): {@code tagId}.
     */
    public GlintoCall photoRemoveTag(String tagId, ResponseHandler handler) {
        Objects.requireNonNull(tagId, "tagId");
        return start(GlintoCall.Pool.API, -1, "photoRemoveTag", handler,
                listener -> native_photoRemoveTag(listener, tagId));
    }

    /**
     * The public photos of a member ({@code glinto.people.getPublicPhotos}). Read the reply with
     * {@link GlintoResponse#photos()}.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall getPublicPhotos(String userId, int page, int perPage, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "getPublicPhotos", handler,
                listener -> native_getPublicPhotos(listener, userId, page, perPage));
    }

    /**
     * Sets who may see photos (ids separated by commas) and who may comment on them and add
     * metadata ({@code glinto.photos.setPerms}). The reply's status is all it says.
     *
     * <p>Required (not null): {@code photoIds}.
     */
    public GlintoCall setPhotoPerms(String photoIds, boolean isPublic, boolean isFriend, boolean isFamily,
            int permComment, int permAddMeta, ResponseHandler handler) {
        Objects.requireNonNull(photoIds, "photoIds");
        return start(GlintoCall.Pool.API, -1, "setPhotoPerms", handler,
                listener -> native_setPhotoPerms(listener, photoIds, isPublic, isFriend, isFamily, permComment,
                        permAddMeta));
    }

    /**
     * The tags of a photo ({@code glinto.tags.getListPhoto}). Read the reply with {@link
     * GlintoResponse#tags()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoTagList(String photoId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoTagList", handler,
                listener -> native_getPhotoTagList(listener, photoId));
    }

    /**
     * The sharing services a photo, photoset or group ({@code itemKind} 0, 1, 2) can be shared to
     * ({@code glinto.sharing.canShare}). Read the reply with {@link GlintoResponse#services()}.
     *
     * <p>Required (not null): {@code itemId}.
     */
    public GlintoCall getServicesToShare(String itemId, String ownerId, int itemKind, ResponseHandler handler) {
        Objects.requireNonNull(itemId, "itemId");
        return start(GlintoCall.Pool.API, -1, "getServicesToShare", handler,
                listener -> native_getServicesToShare(listener, itemId, ownerId, itemKind));
    }

    /**
     * Shares a photo, photoset or group ({@code itemKind} 0, 1, 2) to a connected service ({@code
     * glinto.sharing.post}). The reply's status is all it says.
     */
    public GlintoCall shareToService(int serviceTypeId, String serviceId, String itemId, String ownerId,
            String title, String message, int itemKind, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "shareToService", handler,
                listener -> native_shareToService(listener, serviceTypeId, serviceId, itemId, ownerId, title,
                        message, itemKind));
    }

    /**
     * Shares a photoset to a connected service, to the audiences given ({@code
     * glinto.sharing.post}). The reply's status is all it says.
     */
    public GlintoCall shareAlbumToService(int serviceTypeId, String serviceId, String setId, String ownerId,
            String title, String message, boolean isFamily, boolean isFriend, boolean isPrivate,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "shareAlbumToService", handler,
                listener -> native_shareAlbumToService(listener, serviceTypeId, serviceId, setId, ownerId, title,
                        message, isFamily, isFriend, isPrivate));
    }

    /**
     * Starts connecting a sharing service: the reply gives the URL to open ({@code
     * glinto.sharing.connect}). Read the reply with {@link GlintoResponse#contentUrl()}.
     *
     * <p>Required (not null): {@code callbackUrl}.
     */
    public GlintoCall shareConnectToService(int serviceTypeId, String callbackUrl, ResponseHandler handler) {
        Objects.requireNonNull(callbackUrl, "callbackUrl");
        return start(GlintoCall.Pool.API, -1, "shareConnectToService", handler,
                listener -> native_shareConnectToService(listener, serviceTypeId, callbackUrl));
    }

    /**
     * Gives the service the member's token of a sharing service ({@code glinto.sharing.setToken}).
     * The reply's status is all it says.
     */
    public GlintoCall setServiceToken(int serviceTypeId, String token, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setServiceToken", handler,
                listener -> native_setServiceToken(listener, serviceTypeId, token));
    }

    /**
     * Imports the member's contacts from the second network ({@code
     * glinto.contacts.import.twitter}). Read the reply with {@link GlintoResponse#persons()}.
     */
    public GlintoCall importTwitterContacts(int async, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "importTwitterContacts", handler,
                listener -> native_importTwitterContacts(listener, async));
    }

    /**
     * Imports contacts by e-mail address (addresses and names separated by commas) ({@code
     * glinto.contacts.import.email}). Read the reply with {@link GlintoResponse#persons()}.
     *
     * <p>Required (not null): {@code emails}, {@code names}.
     */
    public GlintoCall importEmailContacts(String emails, String names, int async, ResponseHandler handler) {
        Objects.requireNonNull(emails, "emails");
        Objects.requireNonNull(names, "names");
        return start(GlintoCall.Pool.API, -1, "importEmailContacts", handler,
                listener -> native_importEmailContacts(listener, emails, names, async));
    }

    /**
     * Imports the member's contacts from the first network with its access token ({@code
     * glinto.contacts.import.facebook}). Read the reply with {@link GlintoResponse#persons()}.
     */
    public GlintoCall importFacebookContacts(String accessToken, boolean async, boolean lite,
            boolean checkBlacklist, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "importFacebookContacts", handler,
                listener -> native_importFacebookContacts(listener, accessToken, async, lite, checkBlacklist));
    }

    /**
     * The sharing services the member has connected ({@code glinto.sharing.getServices}). Read the
     * reply with {@link GlintoResponse#services()}.
     */
    public GlintoCall getShareServices(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getShareServices", handler,
                listener -> native_getShareServices(listener));
    }

    /**
     * The short URL of an item ({@code itemType} "photo", "set", ...) ({@code
     * glinto.urls.shortenFor}). Read the reply with {@link GlintoResponse#contentUrl()}.
     *
     * <p>Required (not null): {@code itemType}, {@code itemId}.
     */
    public GlintoCall getShortUrl(String itemType, String itemId, ResponseHandler handler) {
        Objects.requireNonNull(itemType, "itemType");
        Objects.requireNonNull(itemId, "itemId");
        return start(GlintoCall.Pool.API, -1, "getShortUrl", handler,
                listener -> native_getShortUrl(listener, itemType, itemId));
    }

    /**
     * A guest pass for a photo: the reply gives its URL ({@code glinto.sharing.createGuestpass}).
     * Read the reply with {@link GlintoResponse#contentUrl()}.
     *
     * <p>Required (not null): {@code photoId}.
     */
    public GlintoCall getPhotoGuestPass(String photoId, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        return start(GlintoCall.Pool.API, -1, "getPhotoGuestPass", handler,
                listener -> native_getPhotoGuestPass(listener, photoId));
    }

    /**
     * A guest pass for a photoset, for the audiences given: the reply gives its URL ({@code
     * glinto.sharing.createGuestpass}). Read the reply with {@link GlintoResponse#contentUrl()}.
     *
     * <p>Required (not null): {@code setId}.
     */
    public GlintoCall getAlbumGuestPass(String setId, boolean isFamily, boolean isFriend, boolean isPrivate,
            ResponseHandler handler) {
        Objects.requireNonNull(setId, "setId");
        return start(GlintoCall.Pool.API, -1, "getAlbumGuestPass", handler,
                listener -> native_getAlbumGuestPass(listener, setId, isFamily, isFriend, isPrivate));
    }

    /**
     * Registers a device for push notifications ({@code glinto.push.android.register}). The reply's
     * status is all it says.
     *
     * <p>Required (not null): {@code consumerUri}, {@code version}.
     */
    public GlintoCall registerPush(String consumerUri, String version, ResponseHandler handler) {
        Objects.requireNonNull(consumerUri, "consumerUri");
        Objects.requireNonNull(version, "version");
        return start(GlintoCall.Pool.API, -1, "registerPush", handler,
                listener -> native_registerPush(listener, consumerUri, version));
    }

    /**
     * Unregisters a device from push notifications ({@code glinto.push.android.unregister}). The
     * reply's status is all it says.
     *
     * <p>Required (not null): {@code consumerUri}.
     */
    public GlintoCall unregisterPush(String consumerUri, ResponseHandler handler) {
        Objects.requireNonNull(consumerUri, "consumerUri");
        return start(GlintoCall.Pool.API, -1, "unregisterPush", handler,
                listener -> native_unregisterPush(listener, consumerUri));
    }

    /**
     * The streams of a video, with the video's secret ({@code glinto.video.getStreamInfo}). Read
     * the reply with {@link GlintoResponse#videoStreams()}.
     *
     * <p>Required (not null): {@code photoId}, {@code secret}.
     */
    public GlintoCall getVideoStreamInfo(String photoId, String secret, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(secret, "secret");
        return start(GlintoCall.Pool.API, -1, "getVideoStreamInfo", handler,
                listener -> native_getVideoStreamInfo(listener, photoId, secret));
    }

    /**
     * Blocks a member ({@code glinto.contacts.block}). The reply's status is all it says.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall blockContact(String userId, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "blockContact", handler,
                listener -> native_blockContact(listener, userId));
    }

    /**
     * Unblocks a member. The reply's status is all it says.
     *
     * <p>Required (not null): {@code userId}.
     */
    public GlintoCall unblockContact(String userId, ResponseHandler handler) {
        Objects.requireNonNull(userId, "userId");
        return start(GlintoCall.Pool.API, -1, "unblockContact", handler,
                listener -> native_unblockContact(listener, userId));
    }

    /**
     * Groups the service recommends to the member ({@code glinto.groups.recommendations}). Read the
     * reply with {@link GlintoResponse#groups()}.
     */
    public GlintoCall getRecommendedGroups(int page, int perPage, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getRecommendedGroups", handler,
                listener -> native_getRecommendedGroups(listener, page, perPage));
    }

    /**
     * Sets the title and description of a photo ({@code glinto.photos.setMeta}). Read the reply
     * with {@link GlintoResponse#photo()}.
     *
     * <p>Required (not null): {@code photoId}, {@code title}, {@code description}.
     */
    public GlintoCall setPhotoMeta(String photoId, String title, String description, ResponseHandler handler) {
        Objects.requireNonNull(photoId, "photoId");
        Objects.requireNonNull(title, "title");
        Objects.requireNonNull(description, "description");
        return start(GlintoCall.Pool.API, -1, "setPhotoMeta", handler,
                listener -> native_setPhotoMeta(listener, photoId, title, description));
    }

    /**
     * Adds photos (ids separated by commas) to a group's pool, each with its own outcome ({@code
     * glinto.groups.pools.add}). Read the reply with {@link GlintoResponse#errors()}.
     */
    public GlintoCall getAddPhotosToGroup(String groupId, String photoIds, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getAddPhotosToGroup", handler,
                listener -> native_getAddPhotosToGroup(groupId, photoIds, listener));
    }

    /**
     * The experiments the member takes part in ({@code glinto.people.getFlagsForBuckets}). Read the
     * reply with {@link GlintoResponse#experiment()}.
     */
    public GlintoCall getExperiments(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getExperiments", handler, listener -> native_getExperiments(listener));
    }

    /**
     * The members of a group ({@code glinto.groups.members.getList}). Read the reply with {@link
     * GlintoResponse#persons()}.
     */
    public GlintoCall getMembers(String groupId, int page, int perPage, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getMembers", handler,
                listener -> native_getMembers(groupId, page, perPage, listener));
    }

    /**
     * Places near a point, with venues and safe ones as asked, at most {@code limit} ({@code
     * glinto.geocode.getSuggestions}). Read the reply with {@link GlintoResponse#locations()}.
     */
    public GlintoCall getGeocodeSuggestions(double latitude, double longitude, int accuracy, boolean venues,
            boolean safe, int limit, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getGeocodeSuggestions", handler,
                listener -> native_getGeocodeSuggestions(latitude, longitude, accuracy, venues, safe, limit, listener));
    }

    /**
     * Groups found by text, among a member's when {@code userId} is given ({@code
     * glinto.groups.search}). Read the reply with {@link GlintoResponse#groups()}.
     */
    public GlintoCall getGroupListBySearch(String text, int page, int perPage, String userId, int safeSearch,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getGroupListBySearch", handler,
                listener -> native_getGroupListBySearch(text, page, perPage, userId, safeSearch, listener));
    }

    /**
     * What a guest pass (owner and code) shows ({@code glinto.guestpass.getInfo}). Read the reply
     * with {@link GlintoResponse#guestPassInfo()}.
     */
    public GlintoCall getGuestPassInfo(String guestPassOwner, String guestPassCode, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getGuestPassInfo", handler,
                listener -> native_getGuestPassInfo(guestPassOwner, guestPassCode, listener));
    }

    /**
     * The progress of a contact import from a service ("email", ...) ({@code
     * glinto.contacts.import.progress}). Read the reply with {@link GlintoResponse#persons()}.
     */
    public GlintoCall getImportContacts(String service, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getImportContacts", handler,
                listener -> native_getImportContacts(service, listener));
    }

    /**
     * The profile of a member ({@code glinto.people.getInfo}). Read the reply with {@link
     * GlintoResponse#person()}.
     */
    public GlintoCall getPerson(String userId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getPerson", handler, listener -> native_getPerson(userId, listener));
    }

    /**
     * Members found by name, exactly when {@code exact} ({@code glinto.people.search}). Read the
     * reply with {@link GlintoResponse#persons()}.
     */
    public GlintoCall getPersonListBySearch(String userName, boolean exact, int page, int perPage,
            String userId, String sort, String extras, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getPersonListBySearch", handler,
                listener -> native_getPersonListBySearch(userName, exact, page, perPage, userId, sort, extras,
                        listener));
    }

    /**
     * The photosets and groups a photo is in ({@code glinto.photos.getAllContexts}). Read the reply
     * with {@link GlintoResponse#photoContext()}.
     */
    public GlintoCall getPhotoAllContexts(String photoId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getPhotoAllContexts", handler,
                listener -> native_getPhotoAllContexts(photoId, listener));
    }

    /**
     * Photos found by text and filters; every filter left null is not applied ({@code
     * glinto.photos.search}). Read the reply with {@link GlintoResponse#photos()}.
     */
    public GlintoCall getPhotoListBySearch(String text, int page, int perPage, String userId, String tags,
            String tagMode, int privacyFilter, int safeSearch, String sort, String woeId, String placeId,
            String latitude, String longitude, String radius, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getPhotoListBySearch", handler,
                listener -> native_getPhotoListBySearch(text, page, perPage, userId, tags, tagMode, privacyFilter,
                        safeSearch, sort, woeId, placeId, latitude, longitude, radius, listener));
    }

    /**
     * Photosets found by text, among a member's when {@code userId} is given ({@code
     * glinto.photosets.search}). Read the reply with {@link GlintoResponse#photosets()}.
     */
    public GlintoCall getPhotoSetListBySearch(String userId, String text, int page, int perPage,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getPhotoSetListBySearch", handler,
                listener -> native_getPhotoSetListBySearch(userId, text, page, perPage, listener));
    }

    /**
     * The state of asynchronous uploads (tickets separated by commas) ({@code
     * glinto.photos.upload.checkTickets}). Read the reply with {@link
     * GlintoResponse#uploadTickets()}.
     */
    public GlintoCall getUploadTickets(String tickets, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUploadTickets", handler,
                listener -> native_getUploadTickets(tickets, listener));
    }

    /**
     * The member's geo preferences. Read the reply with {@link GlintoResponse#geoPerms()}.
     */
    public GlintoCall getUserPrefsGeoPerms(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUserPrefsGeoPerms", handler,
                listener -> native_getUserPrefsGeoPerms(listener));
    }

    /**
     * The member's privacy preference. Read the reply with {@link GlintoResponse#privacy()}.
     */
    public GlintoCall getUserPrefsPrivacy(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUserPrefsPrivacy", handler,
                listener -> native_getUserPrefsPrivacy(listener));
    }

    /**
     * The member's safety-level preference. Read the reply with {@link
     * GlintoResponse#safetyLevel()}.
     */
    public GlintoCall getUserPrefsSafetyLevel(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUserPrefsSafetyLevel", handler,
                listener -> native_getUserPrefsSafetyLevel(listener));
    }

    /**
     * The member's safe-search preference. Read the reply with {@link GlintoResponse#safeSearch()}.
     */
    public GlintoCall getUserPrefsSafeSearch(ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUserPrefsSafeSearch", handler,
                listener -> native_getUserPrefsSafeSearch(listener));
    }

    /**
     * The tags a member uses; null for the member's own ({@code glinto.tags.getListUser}). Read the
     * reply with {@link GlintoResponse#tagTexts()}.
     */
    public GlintoCall getUserTagList(String userId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "getUserTagList", handler,
                listener -> native_getUserTagList(userId, listener));
    }

    /**
     * Flags a photo for the moderators ({@code glinto.moderation.flagPhoto}). The reply's status is
     * all it says.
     */
    public GlintoCall setFlagPhoto(String photoId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setFlagPhoto", handler,
                listener -> native_setFlagPhoto(photoId, listener));
    }

    /**
     * Joins a group, accepting its rules when {@code acceptRules} ({@code glinto.groups.join}). The
     * reply's status is all it says.
     */
    public GlintoCall setGroupJoin(String groupId, boolean acceptRules, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setGroupJoin", handler,
                listener -> native_setGroupJoin(groupId, acceptRules, listener));
    }

    /**
     * Asks to join a group that admits by invitation, with a message ({@code
     * glinto.groups.joinRequest}). The reply's status is all it says.
     */
    public GlintoCall setGroupJoinRequest(String groupId, boolean acceptRules, String message,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setGroupJoinRequest", handler,
                listener -> native_setGroupJoinRequest(groupId, acceptRules, message, listener));
    }

    /**
     * Leaves a group, taking the member's photos out of its pool when {@code deletePhotos} ({@code
     * glinto.groups.leave}). The reply's status is all it says.
     */
    public GlintoCall setGroupLeave(String groupId, boolean deletePhotos, boolean confirmLeave,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setGroupLeave", handler,
                listener -> native_setGroupLeave(groupId, deletePhotos, confirmLeave, listener));
    }

    /**
     * Sets where a photo was taken, at a venue or a place when given ({@code
     * glinto.photos.geo.setLocation}). The reply's status is all it says.
     */
    public GlintoCall setPhotoLocation(String photoId, double latitude, double longitude, int accuracy,
            String venueId, String woeId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPhotoLocation", handler,
                listener -> native_setPhotoLocation(photoId, latitude, longitude, accuracy, venueId, woeId, listener));
    }

    /**
     * Corrects the place of a photo ({@code glinto.photos.geo.correctLocation}). The reply's status
     * is all it says.
     */
    public GlintoCall setCorrectPhotoLocation(String photoId, String placeId, String woeId, String venueId,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setCorrectPhotoLocation", handler,
                listener -> native_setCorrectPhotoLocation(photoId, placeId, woeId, venueId, listener));
    }

    /**
     * Removes the location of a photo ({@code glinto.photos.geo.removeLocation}). The reply's
     * status is all it says.
     */
    public GlintoCall setRemovePhotoLocation(String photoId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setRemovePhotoLocation", handler,
                listener -> native_setRemovePhotoLocation(photoId, listener));
    }

    /**
     * Sets the safety level of a photo, and whether it is hidden from public searches ({@code
     * glinto.photos.setSafetyLevel}). The reply's status is all it says.
     */
    public GlintoCall setPhotoSafetyLevel(String photoId, int safetyLevel, boolean hidden,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPhotoSafetyLevel", handler,
                listener -> native_setPhotoSafetyLevel(photoId, safetyLevel, hidden, listener));
    }

    /**
     * Sets who may see where the member's photos were taken, and whether the location is read from
     * EXIF. The reply's status is all it says.
     */
    public GlintoCall setPrefsGeoPerms(boolean importExif, int geoPerms, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPrefsGeoPerms", handler,
                listener -> native_setPrefsGeoPerms(importExif, geoPerms, listener));
    }

    /**
     * Sets the member's default privacy. The reply's status is all it says.
     */
    public GlintoCall setPrefsPrivacy(int privacy, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPrefsPrivacy", handler,
                listener -> native_setPrefsPrivacy(privacy, listener));
    }

    /**
     * Sets the member's safe-search preference. The reply's status is all it says.
     */
    public GlintoCall setPrefsSafeSearch(int safeSearch, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPrefsSafeSearch", handler,
                listener -> native_setPrefsSafeSearch(safeSearch, listener));
    }

    /**
     * Sets the member's default safety level. The reply's status is all it says.
     */
    public GlintoCall setPrefsSafetyLevel(int safetyLevel, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setPrefsSafetyLevel", handler,
                listener -> native_setPrefsSafetyLevel(safetyLevel, listener));
    }

    /**
     * Invites another member's photo to a group ({@code glinto.groups.invite.photo.invite}). The
     * reply's status is all it says.
     */
    public GlintoCall setInvitePhotoToGroup(String groupId, String photoId, ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setInvitePhotoToGroup", handler,
                listener -> native_setInvitePhotoToGroup(groupId, photoId, listener));
    }

    /**
     * Accepts an invitation of one of the member's photos to a group ({@code
     * glinto.groups.invite.photo.accept}). The reply's status is all it says.
     */
    public GlintoCall setInvitePhotoToGroupAccept(String groupId, String photoId, String userId,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setInvitePhotoToGroupAccept", handler,
                listener -> native_setInvitePhotoToGroupAccept(groupId, photoId, userId, listener));
    }

    /**
     * Declines an invitation of a photo to a group. The reply's status is all it says.
     */
    public GlintoCall setInvitePhotoToGroupDecline(String groupId, String photoId, String userId,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setInvitePhotoToGroupDecline", handler,
                listener -> native_setInvitePhotoToGroupDecline(groupId, photoId, userId, listener));
    }

    /**
     * Sets the member's website and description ({@code glinto.profile.setProfile}). The reply's
     * status is all it says.
     */
    public GlintoCall setProfile(String websiteUrl, String websiteName, String description,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setProfile", handler,
                listener -> native_setProfile(websiteUrl, websiteName, description, listener));
    }

    /**
     * Sets the member's cover photo and the part of it shown ({@code
     * glinto.coverphoto.setAccountCover}). The reply's status is all it says.
     */
    public GlintoCall setAccountCover(String photoId, int x, int y, int width, int height,
            ResponseHandler handler) {
        return start(GlintoCall.Pool.API, -1, "setAccountCover", handler,
                listener -> native_setAccountCover(photoId, x, y, width, height, listener));
    }

    // ---- Cancellation and checksums ----

    /**
     * Cancels the photo downloads of a tag ({@link #getPhoto}, {@link #getPhotoByUrl},
     * {@link #downloadPhoto}, {@link #download}) that are still costly: more than 50 KiB to
     * come, or running for over 1.5 s; cheaper ones finish and are cached.
     *
     * @return the number of downloads asked to stop; -1 for a negative tag or a closed
     *     environment
     */
    public int cancelPhotos(int tag) {
        return native_cancelGetPhoto(tag);
    }

    /**
     * Cancels every upload of a tag, queued or running; each completes as cancelled
     * ({@link GlintoResponse#isCancelled()}).
     *
     * @return the number of uploads cancelled; -1 for a negative tag or a closed environment
     */
    public int cancelUploads(int tag) {
        return native_cancelUpload(tag);
    }

    /**
     * The content checksum by which the service recognises a photo it already has
     * ({@link #uploadCheckDuplicate}): 32 lowercase hexadecimal digits of an MD5 digest (of a
     * JPEG's image data only, so that edited metadata keeps it).
     *
     * @return the checksum, or null when the file cannot be read or is no complete image
     */
    public String fileChecksum(String path) {
        Objects.requireNonNull(path, "path");
        return native_uploadComputeFileChecksum(path);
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

    /** Starts a request through its native, which gets the call's listener. */
    @FunctionalInterface
    private interface Starter {
        long start(GlintoResponseListener listener);
    }

    private GlintoCall start(GlintoCall.Pool pool, int tag, String what, ResponseHandler handler, Starter starter) {
        Objects.requireNonNull(handler, "handler");
        checkOpen();
        GlintoCall call = new GlintoCall(this, pool, tag);
        long request = starter.start(new HandlerListener(handler, call));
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
