package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BiFunction;
import java.util.function.Function;
import java.util.function.ToLongFunction;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The reply natives against replies of the local photo service and of the test server. */
class ReplyTest {
    private static PhotoService service;
    private static TestServer server;
    private static Glinto glinto;

    @BeforeAll
    static void start() throws Exception {
        service = PhotoService.start();
        server = TestServer.start();
        glinto = service.client("alice");
        glinto.setResumableUploadEndpoint(service.url("resumable_upload"));
        glinto.start();
    }

    @AfterAll
    static void stop() throws Exception {
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        if (server != null) {
            server.close();
        }
        if (service != null) {
            service.close();
        }
    }

    /** A probe that also reads something of its own inside the callback. */
    static final class Reading extends Probe {
        private final BiFunction<GlintoResponseListener, Long, Object> read;
        volatile Object value;
        volatile long handle;

        Reading(BiFunction<GlintoResponseListener, Long, Object> read) {
            this.read = read;
        }

        @Override
        void inspect(long h) {
            handle = h;
            value = read.apply(this, h);
        }
    }

    private static Reading run(BiFunction<GlintoResponseListener, Long, Object> read,
            ToLongFunction<GlintoResponseListener> start) throws InterruptedException {
        Reading reading = new Reading(read);
        assertTrue(start.applyAsLong(reading) != 0, "started nothing");
        reading.await();
        return reading;
    }

    private static Reading call(BiFunction<GlintoResponseListener, Long, Object> read, String method,
            String... params) throws InterruptedException {
        return run(read, l -> glinto.native_call(l, method, params));
    }

    /** The service's reply to the next call of method, instead of its own. */
    private static void answer(String method, String body) throws Exception {
        service.armFault("{\"kind\": \"status\", \"status\": 200, \"api_method\": \"" + method + "\", \"body\": "
                + quote(body) + "}");
    }

    private static String quote(String text) {
        return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    }

    private static String repeat(int count, Function<Integer, String> element) {
        List<String> out = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            out.add(element.apply(i));
        }
        return String.join(",", out);
    }

    private static String photos(int count) {
        return "{\"photos\": {\"page\": 1, \"pages\": 1, \"perpage\": 500, \"total\": " + count + ", \"photo\": ["
                + repeat(count, i -> "{\"id\": \"" + (90000 + i) + "\", \"owner\": \"10000001@N01\", \"secret\": "
                        + "\"abc\", \"server\": \"7\", \"farm\": 1, \"title\": \"t" + i + "\"}")
                + "]}, \"stat\": \"ok\"}";
    }

    private static long search(GlintoResponseListener l) {
        return glinto.native_getPhotoListBySearch("x", 1, 500, null, null, null, 0, 0, null, null, null, null, null,
                null, l);
    }

    /**
     * Lists far longer than a native's local reference table: every element wrapped, and its
     * local reference deleted at once (-Xcheck:jni complains otherwise).
     */
    @Test
    void listsOfFiveHundredElementsArriveWhole() throws Exception {
        int n = 500;
        answer("glinto.photos.search", photos(n));
        assertEquals(n, run((l, h) -> null, ReplyTest::search).own.get("native_getPhotoList"));

        answer("glinto.people.search", "{\"people\": {\"person\": [" + repeat(n, i -> "{\"nsid\": \"" + (20000 + i)
                + "@N01\", \"username\": \"u" + i + "\"}") + "]}, \"stat\": \"ok\"}");
        Reading people = run((l, h) -> null,
                l -> glinto.native_getPersonListBySearch("u", false, 1, 500, null, null, null, l));
        assertEquals(n, people.own.get("native_responseGetPersonList"));

        answer("glinto.tags.getListUser", "{\"who\": {\"tags\": {\"tag\": [" + repeat(n, i -> "{\"_content\": \"tag"
                + i + "\"}") + "]}}, \"stat\": \"ok\"}");
        Reading texts = run(GlintoResponseListener::native_responseGetTagContentList,
                l -> glinto.native_getUserTagList(null, l));
        String[] tags = (String[]) texts.value;
        assertEquals(n, tags.length);
        for (int i = 0; i < n; i++) {
            assertEquals("tag" + i, tags[i]);
        }
    }

    @Test
    void anEmptyListIsAnEmptyArray() throws Exception {
        answer("glinto.photos.search", photos(0));
        Object list = run(GlintoResponseListener::native_getPhotoList, ReplyTest::search).value;
        assertNotNull(list);
        assertEquals(0, ((GlintoPhoto[]) list).length);
    }

    /** The first header of a name: in any case, followed by a separator, the value after every separator. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(nullValues = "null", value = {
        "location,       the upload's URL",
        "X-UPLOAD-ID,    the upload's id",
        "x-upload,       null",
        "content-typ,    null",
        "content-type,   application/json; charset=utf-8",
        "HTTP/1.1,       200 OK",
        "nope,           null",
        "null,           null",
    })
    void theFirstResponseHeaderOfAName(String name, String expected) throws Exception {
        Reading start = run((l, h) -> l.native_getFirstResponseHeader(h, name),
                l -> glinto.native_resumableUploadStart(l, null, "a.jpg", null, null, 0, 0, 0, 1, -1));
        assertEquals(0, start.status);
        Object json = Json.parse(new String(start.body, StandardCharsets.UTF_8));
        String want = switch (String.valueOf(expected)) {
            case "the upload's URL" -> (String) Json.at(json, "upload", "url");
            case "the upload's id" -> (String) Json.at(json, "upload", "id");
            default -> expected;
        };
        assertEquals(want, start.value);
    }

    @Test
    void theRawBodyArrivesByteExact() throws Exception {
        String path = "/bytes?n=300001&seed=3";
        Reading body = run((l, h) -> l.native_getContent(h), l -> glinto.native_getPhotoByUrl(l, server.url(path), -1,
                0));
        assertEquals(0, body.status);
        assertEquals(4, body.type);
        assertArrayEquals(server.fetch(path), (byte[]) body.value);
        // An empty body is no body.
        Reading empty = run((l, h) -> l.native_getContent(h), l -> glinto.native_getPhotoByUrl(l,
                server.url("/bytes?n=0"), -1, 0));
        assertEquals(0, empty.status);
        assertNull(empty.value);
    }

    /** The reply's status fields and the request's facts. */
    @Test
    void statusAndRequestFacts() throws Exception {
        record Facts(String stat, String message, int code, int remaining, String url, String params, int cancelled,
                int failedRead) {
        }
        BiFunction<GlintoResponseListener, Long, Object> facts = (l, h) -> new Facts(l.native_getStat(h),
                l.native_getMessage(h), l.native_getCode(h), l.native_getImportRemainingCount(h), l.native_getUrl(h),
                l.native_getParams(h), l.native_isRequestCancelled(h), l.native_isRequestFailedFileRead(h));

        Facts missing = (Facts) call(facts, "glinto.photos.getInfo", "photo_id", "4711").value;
        assertEquals("fail", missing.stat());
        assertEquals(1, missing.code());
        assertEquals("Photo not found", missing.message());
        assertEquals(-1, missing.remaining());
        assertTrue(missing.url().startsWith(service.url("rest")), missing.url());
        assertTrue(missing.params().contains("photo_id=4711"), missing.params());
        assertTrue(missing.params().contains("method=glinto.photos.getInfo"), missing.params());
        assertEquals(0, missing.cancelled());
        assertEquals(0, missing.failedRead());

        Facts ok = (Facts) call(facts, "glinto.contacts.import.progress", "service", "email").value;
        assertEquals("ok", ok.stat());
        assertNull(ok.message());
        assertEquals(-1, ok.code());
        assertEquals(0, ok.remaining());

        // An image has no decoded reply: no status fields.
        Facts image = (Facts) run(facts, l -> glinto.native_getPhotoByUrl(l, server.url("/bytes?n=10"), -1, 0)).value;
        assertNull(image.stat());
        assertEquals(-1, image.code());
        assertEquals(-1, image.remaining());
        assertEquals(server.url("/bytes?n=10"), image.url());
        assertNull(image.params());
    }

    /** The cursor reads the paging that the record's type names, wherever that type keeps it. */
    @Test
    void theCursorFollowsTheResponseType() throws Exception {
        BiFunction<GlintoResponseListener, Long, Object> cursor = (l, h) -> {
            GlintoCursor c = l.native_getCursor(h);
            Probe.close(c);
            return c != null;
        };
        assertEquals(true, run(cursor, l -> glinto.native_getPeoplePhotos(l, "10000001@N01", 1, 5)).value);
        assertEquals(true, run(cursor, l -> glinto.native_getContactList(l, 1, 5)).value);
        assertEquals(true, run(cursor, l -> glinto.native_getPhotosetList(l, "10000001@N01", 1, 5)).value);
        // The same photo list reply read as a generic call: type 0 names no list.
        assertEquals(false, call(cursor, "glinto.people.getPhotos", "user_id", "10000001@N01").value);
        assertEquals(false, run(cursor, l -> glinto.native_getPhotoInfo(l, "5001", null, null, null)).value);
    }

    /** A JSON reply that did not decode: status 2, and the typed natives find nothing. */
    @Test
    void aReplyThatDidNotDecode() throws Exception {
        answer("glinto.photos.search", "{\"photos\": [");
        Reading broken = run((l, h) -> l.native_getCode(h), ReplyTest::search);
        assertEquals(2, broken.status);
        assertEquals(200, broken.httpCode);
        assertEquals(3, broken.type);
        assertEquals(0, broken.own.get("native_getPhotoList"));
        assertEquals(-1, broken.value);
    }

    /** Once the listener has returned its handle is dead: every reply native refuses it. */
    @Test
    void aHandleOutlivingItsListenerIsRefused() throws Exception {
        Reading done = run((l, h) -> null, l -> glinto.native_getPeoplePhotos(l, "10000001@N01", 1, 5));
        assertEquals(5, (Integer) done.own.get("native_getPhotoList"));
        long stale = done.handle;
        Probe later = new Probe();
        // The probe's latch opens inside the callback: the handle dies once it has returned.
        for (int i = 0; i < 1000 && later.native_getType(stale) != 0; i++) {
            Thread.sleep(1);
        }
        for (Probe.Reader reader : Probe.READERS) {
            Object value = reader.read().apply(later, stale);
            assertTrue(value == null || Boolean.FALSE.equals(value), reader.name() + " read a dead record");
        }
        assertEquals(0, later.native_getType(stale));
        assertNull(later.native_getContent(stale));
        assertNull(later.native_getStat(stale));
        assertNull(later.native_getUrl(stale));
        assertNull(later.native_getParams(stale));
        assertNull(later.native_getFirstResponseHeader(stale, "content-type"));
        assertNull(later.native_getCursor(stale));
        assertEquals(-1, later.native_getCode(stale));
        assertEquals(-1, later.native_getImportRemainingCount(stale));
        assertEquals(0, later.native_isRequestCancelled(stale));
        assertFalse(later.native_getBoolean(stale));
    }
}
