package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.function.BiFunction;

/**
 * A listener that reads the whole reply while its callback runs: the status, the type, the
 * body, and what every typed reply native gives for it. Model objects are closed once seen.
 */
class Probe extends GlintoResponseListener {
    /** A typed reply native, the reader of GlintoResponse over it, and the response type it answers for. */
    record Reader(String name, String response, int type, BiFunction<GlintoResponseListener, Long, Object> read) {
    }

    static final List<Reader> READERS = List.of(
            new Reader("native_getPhotoInfo", "photo", 2, GlintoResponseListener::native_getPhotoInfo),
            new Reader("native_getPhotoList", "photos", 3, GlintoResponseListener::native_getPhotoList),
            new Reader("native_getUser", "user", 5, GlintoResponseListener::native_getUser),
            new Reader("native_responseGetPerson", "person", 5, GlintoResponseListener::native_responseGetPerson),
            new Reader("native_getGroupInfo", "group", 6, GlintoResponseListener::native_getGroupInfo),
            new Reader("native_getFavoriteList", "favorites", 8, GlintoResponseListener::native_getFavoriteList),
            new Reader("native_getPhotoExifList", "exif", 9, GlintoResponseListener::native_getPhotoExifList),
            new Reader("native_getPhotoset", "photoset", 10, GlintoResponseListener::native_getPhotoset),
            new Reader("native_getGallery", "gallery", 11, GlintoResponseListener::native_getGallery),
            new Reader("native_getGalleryList", "galleries", 12, GlintoResponseListener::native_getGalleryList),
            new Reader("native_getCommentList", "comments", 13, GlintoResponseListener::native_getCommentList),
            new Reader("native_getComment", "comment", 13, GlintoResponseListener::native_getComment),
            new Reader("native_getPhotosetList", "photosets", 14, GlintoResponseListener::native_getPhotosetList),
            new Reader("native_responseGetPersonList", "persons", 15, GlintoResponseListener::native_responseGetPersonList),
            new Reader("native_getActivityComposite", "activity", 16, GlintoResponseListener::native_getActivityComposite),
            new Reader("native_getGroupList", "groups", 17, GlintoResponseListener::native_getGroupList),
            new Reader("native_getNotifications", "notifications", 18, GlintoResponseListener::native_getNotifications),
            new Reader("native_responseGetTagList", "tags", 19, GlintoResponseListener::native_responseGetTagList),
            new Reader("native_getServiceList", "services", 20, GlintoResponseListener::native_getServiceList),
            new Reader("native_getContentUrl", "contentUrl", 21, GlintoResponseListener::native_getContentUrl),
            new Reader("native_getBoolean", "isDuplicate", 22, GlintoResponseListener::native_getBoolean),
            new Reader("native_getVideoStreamList", "videoStreams", 23, GlintoResponseListener::native_getVideoStreamList),
            new Reader("native_responseGetUserPrefsGeoPerms", "geoPerms", 24,
                    GlintoResponseListener::native_responseGetUserPrefsGeoPerms),
            new Reader("native_responseGetUserPrefsPrivacy", "privacy", 25,
                    GlintoResponseListener::native_responseGetUserPrefsPrivacy),
            new Reader("native_responseGetUserPrefsSafetyLevel", "safetyLevel", 26,
                    GlintoResponseListener::native_responseGetUserPrefsSafetyLevel),
            new Reader("native_responseGetLocationList", "locations", 27, GlintoResponseListener::native_responseGetLocationList),
            new Reader("native_responseGetUserPrefsSafeSearch", "safeSearch", 28,
                    GlintoResponseListener::native_responseGetUserPrefsSafeSearch),
            new Reader("native_responseGetGuestPassInfo", "guestPassInfo", 29, GlintoResponseListener::native_responseGetGuestPassInfo),
            new Reader("native_responseGetUploadTicketList", "uploadTickets", 30,
                    GlintoResponseListener::native_responseGetUploadTicketList),
            new Reader("native_responseGetErrorInfoList", "errors", 31, GlintoResponseListener::native_responseGetErrorInfoList),
            new Reader("native_getPhotoContext", "photoContext", 32, GlintoResponseListener::native_getPhotoContext),
            new Reader("native_responseGetTagContentList", "tagTexts", 33,
                    GlintoResponseListener::native_responseGetTagContentList),
            new Reader("native_responseGetExperiment", "experiment", 34, GlintoResponseListener::native_responseGetExperiment));

    private final CountDownLatch done = new CountDownLatch(1);
    volatile int status = -1;
    volatile int httpCode;
    volatile int type = -1;
    volatile byte[] body;
    volatile String stat;
    /** What each reader of the record's own type gave: an array's length, 1 for an object, 0 for null; the text or flag as it is. */
    final Map<String, Object> own = new LinkedHashMap<>();
    /** The readers of other types that gave anything but null or false. */
    final List<String> foreign = new ArrayList<>();
    volatile Thread thread;

    /** The readers of GlintoResponse that disagreed with their native. */
    final List<String> disagreeing = new ArrayList<>();

    @Override
    public int callback(long handle, int status, int code, int dnsTime, int connectTime, int tlsHandshakeTime,
            int firstByteTime, int totalTime, int uploadSize, int downloadSize) {
        record(handle, status, code, null);
        return 0;
    }

    /** As a handler of the public API: the response's readers are compared with their natives. */
    Glinto.ResponseHandler handler() {
        return r -> record(r.handle(), r.status(), r.httpCode(), r);
    }

    private void record(long handle, int status, int code, GlintoResponse response) {
        this.thread = Thread.currentThread();
        this.status = status;
        this.httpCode = code;
        this.body = native_getContent(handle);
        this.stat = native_getStat(handle);
        int recordType = native_getType(handle);
        this.type = recordType;
        for (Reader reader : READERS) {
            Object value = reader.read().apply(this, handle);
            if (reader.type() == recordType) {
                own.put(reader.name(), shape(value));
                if (response != null) {
                    Object viaResponse = viaResponse(response, reader.response());
                    if (!shape(viaResponse).equals(shape(value))) {
                        disagreeing.add(reader.response());
                    }
                    close(viaResponse);
                }
            } else if (value != null && !Boolean.FALSE.equals(value)) {
                foreign.add(reader.name());
            }
            close(value);
        }
        inspect(handle);
        done.countDown();
    }

    private static Object viaResponse(GlintoResponse response, String reader) {
        try {
            return GlintoResponse.class.getMethod(reader).invoke(response);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError("GlintoResponse." + reader, e);
        }
    }

    /** More reading inside the callback, for subclasses. */
    void inspect(long handle) {
    }

    void await() throws InterruptedException {
        assertTrue(done.await(60, TimeUnit.SECONDS), "the listener was not called");
    }

    boolean called() {
        return done.getCount() == 0;
    }

    static Object shape(Object value) {
        if (value instanceof Object[] array) {
            for (Object element : array) {
                if (element == null) {
                    return "an array with a null element";
                }
            }
            return array.length;
        }
        if (value instanceof GlintoModel) {
            return 1;
        }
        return value == null ? 0 : value;
    }

    static void close(Object value) {
        if (value instanceof GlintoModel model) {
            model.close();
        } else if (value instanceof Object[] array) {
            for (Object element : array) {
                close(element);
            }
        }
    }
}
