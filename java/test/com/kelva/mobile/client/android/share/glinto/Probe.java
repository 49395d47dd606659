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
    /** A typed reply native and the response type it answers for. */
    record Reader(String name, int type, BiFunction<GlintoResponseListener, Long, Object> read) {
    }

    static final List<Reader> READERS = List.of(
            new Reader("native_getPhotoInfo", 2, GlintoResponseListener::native_getPhotoInfo),
            new Reader("native_getPhotoList", 3, GlintoResponseListener::native_getPhotoList),
            new Reader("native_getUser", 5, GlintoResponseListener::native_getUser),
            new Reader("native_responseGetPerson", 5, GlintoResponseListener::native_responseGetPerson),
            new Reader("native_getGroupInfo", 6, GlintoResponseListener::native_getGroupInfo),
            new Reader("native_getFavoriteList", 8, GlintoResponseListener::native_getFavoriteList),
            new Reader("native_getPhotoExifList", 9, GlintoResponseListener::native_getPhotoExifList),
            new Reader("native_getPhotoset", 10, GlintoResponseListener::native_getPhotoset),
            new Reader("native_getGallery", 11, GlintoResponseListener::native_getGallery),
            new Reader("native_getGalleryList", 12, GlintoResponseListener::native_getGalleryList),
            new Reader("native_getCommentList", 13, GlintoResponseListener::native_getCommentList),
            new Reader("native_getComment", 13, GlintoResponseListener::native_getComment),
            new Reader("native_getPhotosetList", 14, GlintoResponseListener::native_getPhotosetList),
            new Reader("native_responseGetPersonList", 15, GlintoResponseListener::native_responseGetPersonList),
            new Reader("native_getActivityComposite", 16, GlintoResponseListener::native_getActivityComposite),
            new Reader("native_getGroupList", 17, GlintoResponseListener::native_getGroupList),
            new Reader("native_getNotifications", 18, GlintoResponseListener::native_getNotifications),
            new Reader("native_responseGetTagList", 19, GlintoResponseListener::native_responseGetTagList),
            new Reader("native_getServiceList", 20, GlintoResponseListener::native_getServiceList),
            new Reader("native_getContentUrl", 21, GlintoResponseListener::native_getContentUrl),
            new Reader("native_getBoolean", 22, GlintoResponseListener::native_getBoolean),
            new Reader("native_getVideoStreamList", 23, GlintoResponseListener::native_getVideoStreamList),
            new Reader("native_responseGetUserPrefsGeoPerms", 24,
                    GlintoResponseListener::native_responseGetUserPrefsGeoPerms),
            new Reader("native_responseGetUserPrefsPrivacy", 25,
                    GlintoResponseListener::native_responseGetUserPrefsPrivacy),
            new Reader("native_responseGetUserPrefsSafetyLevel", 26,
                    GlintoResponseListener::native_responseGetUserPrefsSafetyLevel),
            new Reader("native_responseGetLocationList", 27, GlintoResponseListener::native_responseGetLocationList),
            new Reader("native_responseGetUserPrefsSafeSearch", 28,
                    GlintoResponseListener::native_responseGetUserPrefsSafeSearch),
            new Reader("native_responseGetGuestPassInfo", 29, GlintoResponseListener::native_responseGetGuestPassInfo),
            new Reader("native_responseGetUploadTicketList", 30,
                    GlintoResponseListener::native_responseGetUploadTicketList),
            new Reader("native_responseGetErrorInfoList", 31, GlintoResponseListener::native_responseGetErrorInfoList),
            new Reader("native_getPhotoContext", 32, GlintoResponseListener::native_getPhotoContext),
            new Reader("native_responseGetTagContentList", 33,
                    GlintoResponseListener::native_responseGetTagContentList),
            new Reader("native_responseGetExperiment", 34, GlintoResponseListener::native_responseGetExperiment));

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

    @Override
    public int callback(long handle, int status, int code, int dnsTime, int connectTime, int tlsHandshakeTime,
            int firstByteTime, int totalTime, int uploadSize, int downloadSize) {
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
            } else if (value != null && !Boolean.FALSE.equals(value)) {
                foreign.add(reader.name());
            }
            close(value);
        }
        inspect(handle);
        done.countDown();
        return 0;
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
