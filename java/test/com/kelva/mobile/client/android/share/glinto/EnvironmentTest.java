package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/** Creating, configuring, driving and releasing an environment from Java. */
class EnvironmentTest {
    private static PhotoService service;
    private static TinyProxy proxy;
    private static String alice;

    @BeforeAll
    static void startServers() throws Exception {
        service = PhotoService.start();
        proxy = TinyProxy.start();
        alice = (String) service.user("alice").get("nsid");
    }

    @AfterAll
    static void stopServers() throws Exception {
        if (proxy != null) {
            proxy.close();
        }
        if (service != null) {
            service.close();
        }
    }

    @Test
    void settingsAreTakenAndTokensRoundTrip() throws Exception {
        Path cache = Files.createTempDirectory("glinto-photocache");
        try (Glinto glinto = new Glinto()) {
            glinto.setApplication(service.consumerKey(), service.consumerSecret());
            glinto.setUserAgent("glinto-java-tests/1");
            glinto.setUserAgent(null);
            glinto.setDnsCacheTimeout(60);
            glinto.setPipelining(true, 65536);
            glinto.setSslFalseStart(true);
            glinto.setSslVerify(false);
            glinto.setApiEndpoint(service.url("rest"));
            glinto.setApiEndpoint(null);
            glinto.setUploadEndpoint(service.url("upload"));
            glinto.setAutoUploadEndpoint(service.url("auto_upload"));
            glinto.setResumableUploadEndpoint(service.url("resumable_upload"));
            glinto.enablePhotoCache(1 << 20, 4 << 20, true, cache.toString());

            assertEquals(null, glinto.getToken());
            // Modified UTF-8 on the JNI side encodes each surrogate on its own.
            for (String token : List.of("72157600000000001-5c8e2a1f9d3b7046", "façade-ß", "写真-トークン",
                    "\uD83D\uDCF7 \uD834\uDD1E \uD840\uDC0E")) {
                glinto.setToken(token, "secret of " + token);
                assertEquals(token, glinto.getToken());
            }
        } finally {
            TestEnv.deleteTree(cache);
        }
    }

    @Test
    void aClosedEnvironmentRefusesEverything() {
        Glinto glinto = new Glinto();
        glinto.close();
        glinto.close();
        assertTrue(glinto.isClosed());
        List<Executable> uses = List.of(
                () -> glinto.setApplication("k", "s"),
                () -> glinto.setToken("t", "s"),
                glinto::getToken,
                () -> glinto.setApiEndpoint(null),
                () -> glinto.setUserAgent("x"),
                () -> glinto.setDnsCacheTimeout(1),
                () -> glinto.enablePhotoCache(-1, -1, false, null),
                () -> glinto.setCaBundle(service.caFile()),
                glinto::start,
                glinto::stop,
                () -> glinto.step(1),
                () -> glinto.call("glinto.people.getInfo", Map.of(), r -> { }),
                () -> glinto.download(service.url("base"), new ByteArrayOutputStream(), -1, r -> { }));
        for (Executable use : uses) {
            assertThrows(IllegalStateException.class, use);
        }
    }

    @Test
    void callsGoThroughTheProxyVerifiedAgainstTheCaBundleWithTheToken() throws Exception {
        try (Glinto glinto = service.client("alice")) {
            glinto.start();
            glinto.setProxy(Glinto.ProxyType.HTTP, "127.0.0.1", proxy.port(), null, null);
            try {
                long since = service.lastSeq();
                Reply ok = Reply.call(glinto, "glinto.people.getGroups", Map.of("user_id", alice));
                assertEquals(GlintoResponse.STATUS_OK, ok.status());
                assertEquals(200, ok.httpCode());
                String https = service.url("base").replaceFirst("^https://", "");
                assertTrue(proxy.log().contains("CONNECT " + https), "tinyproxy saw no CONNECT to " + https
                        + ":\n" + proxy.log());
                List<Object> seen = service.requests(since, "/services/rest");
                assertEquals(1, seen.size());
                assertEquals(alice, Json.at(seen.get(0), "user"));

                // Another CA than the service's: the handshake fails.
                glinto.setCaBundle("/etc/ssl/certs/ca-certificates.crt");
                Reply refused = Reply.call(glinto, "glinto.people.getGroups", Map.of("user_id", alice));
                assertEquals(GlintoResponse.STATUS_FAILED, refused.status());
                assertEquals(-1, refused.httpCode());
            } finally {
                glinto.setProxy(Glinto.ProxyType.NONE, null, 0, null, null);
                glinto.setCaBundle(service.caFile());
                glinto.stop();
            }
        }
    }

    @Test
    void stepDrivesAnEnvironmentThatWasNotStarted() throws Exception {
        try (Glinto glinto = service.client("alice")) {
            AtomicReference<Reply> seen = new AtomicReference<>();
            GlintoCall call = glinto.call("glinto.people.getInfo", Map.of("user_id", alice), r -> seen.set(Reply.of(r)));
            long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
            while (!call.isDone() && System.nanoTime() < deadline) {
                glinto.step(10);
            }
            assertTrue(call.isDone());
            assertSame(Thread.currentThread(), seen.get().thread());
            assertEquals(GlintoResponse.STATUS_OK, seen.get().status());
            assertEquals(call.status(), seen.get().status());
        }
    }

    @Test
    void closingFromAHandlerOnTheLooperThreadIsRefused() throws Exception {
        Glinto glinto = service.client("alice");
        glinto.start();
        AtomicReference<Object> outcome = new AtomicReference<>();
        GlintoCall call = glinto.call("glinto.people.getInfo", Map.of("user_id", alice), r -> {
            try {
                glinto.close();
                outcome.set("closed");
            } catch (IllegalStateException e) {
                outcome.set(e);
            }
        });
        assertTrue(call.await(30, TimeUnit.SECONDS));
        assertTrue(outcome.get() instanceof IllegalStateException, "close from the looper: " + outcome.get());
        assertFalse(glinto.isClosed());
        Reply after = Reply.call(glinto, "glinto.people.getInfo", Map.of("user_id", alice));
        assertEquals(GlintoResponse.STATUS_OK, after.status());
        assertNotEquals(Thread.currentThread(), after.thread());
        glinto.stop();
        glinto.close();
        assertTrue(glinto.isClosed());
    }
}
