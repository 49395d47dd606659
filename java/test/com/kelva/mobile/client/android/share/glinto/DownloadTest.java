package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.List;
import java.util.Set;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** Photo downloads into files and Java streams, whole or not at all. */
class DownloadTest {
    private static PhotoService service;
    private static Glinto glinto;
    private static GlintoPhoto photo;    // 5001, whose image the service has
    private static GlintoPhoto missing;  // a photo the image host does not know
    private static byte[] image;         // 5001 at size 240
    private Path dir;

    @BeforeAll
    static void start() throws Exception {
        service = PhotoService.start();
        assertEquals(0, TestHooks.setStaticHost(service.url("static")));
        glinto = service.client("alice");
        glinto.start();
        photo = photoOf();
        service.armFault("{\"kind\": \"status\", \"status\": 200, \"api_method\": \"glinto.photos.getInfo\", \"body\": "
                + "\"{\\\"photo\\\": {\\\"id\\\": \\\"999999\\\", \\\"secret\\\": \\\"0badc0de\\\", \\\"server\\\": "
                + "\\\"1\\\", \\\"farm\\\": 1}, \\\"stat\\\": \\\"ok\\\"}\"}");
        missing = photoOf();
        byte[][] seen = new byte[1][];
        glinto.getPhoto(photo, 240, -1, 0, r -> seen[0] = r.content()).await();
        image = seen[0];
        assertNotNull(image);
    }

    private static GlintoPhoto photoOf() throws Exception {
        GlintoPhoto[] seen = new GlintoPhoto[1];
        glinto.getPhotoInfo("5001", null, null, null, r -> seen[0] = r.photo()).await();
        assertNotNull(seen[0]);
        return seen[0];
    }

    @AfterAll
    static void stop() throws Exception {
        Probe.close(photo);
        Probe.close(missing);
        if (glinto != null) {
            glinto.stop();
            glinto.close();
        }
        TestHooks.setStaticHost(null);
        if (service != null) {
            service.close();
        }
    }

    @BeforeEach
    void makeDir() throws IOException {
        dir = Files.createTempDirectory("glinto-download");
    }

    @AfterEach
    void removeDir() throws IOException {
        TestEnv.deleteTree(dir);
    }

    private List<String> files() throws IOException {
        try (Stream<Path> list = Files.list(dir)) {
            return list.map(p -> p.getFileName().toString()).sorted().toList();
        }
    }

    private static Probe download(GlintoPhoto p, Object target) throws Exception {
        Probe probe = new Probe();
        long request = target instanceof String path ? glinto.native_downloadPhoto(p, 240, path, -1, probe)
                : glinto.native_downloadPhoto(p, 240, (StreamTest.Sink) target, -1, probe);
        assertTrue(request != 0, "started nothing");
        probe.await();
        return probe;
    }

    @Test
    void aShorterImageReplacesALongerFileExactly() throws Exception {
        Path target = dir.resolve("photo.jpg");
        byte[] longer = new byte[image.length * 3];
        java.util.Arrays.fill(longer, (byte) 0x5a);
        Files.write(target, longer);
        Files.setPosixFilePermissions(target, PosixFilePermissions.fromString("rw-------"));
        Probe done = download(photo, target.toString());
        assertEquals(0, done.status);
        assertArrayEquals(image, Files.readAllBytes(target), "the file is the image, no stale bytes after it");
        assertEquals(List.of("photo.jpg"), files(), "no temporary file is left");
        Set<PosixFilePermission> mode = Files.getPosixFilePermissions(target);
        assertEquals(PosixFilePermissions.fromString("rw-------"), mode, "the replaced file keeps its mode");
        // A new file appears whole too.
        Path fresh = dir.resolve("fresh.jpg");
        assertEquals(0, download(photo, fresh.toString()).status);
        assertArrayEquals(image, Files.readAllBytes(fresh));
    }

    /** A download that fails leaves the file in place as it was, and nothing beside it. */
    @ParameterizedTest(name = "{0}")
    @ValueSource(strings = {"no such image", "body cut short", "connection reset"})
    void aFailedDownloadLeavesTheFileAsItWas(String failure) throws Exception {
        Path target = dir.resolve("photo.jpg");
        byte[] before = "what was there".getBytes(StandardCharsets.UTF_8);
        Files.write(target, before);
        GlintoPhoto source = photo;
        switch (failure) {
            case "no such image" -> source = missing;
            case "body cut short" -> service.armFault("{\"kind\": \"truncate\", \"path\": \"/\", \"http_method\": \"GET\"}");
            default -> service.armFault("{\"kind\": \"reset\", \"path\": \"/\", \"http_method\": \"GET\"}");
        }
        Probe done = download(source, target.toString());
        assertEquals(1, done.status, failure);
        assertArrayEquals(before, Files.readAllBytes(target), failure);
        assertEquals(List.of("photo.jpg"), files(), failure + ": something was left");
        // Without a file before, nothing appears.
        Files.delete(target);
        if (!failure.equals("no such image")) {
            service.armFault("{\"kind\": \"truncate\", \"path\": \"/\", \"http_method\": \"GET\"}");
        }
        assertEquals(1, download(source, target.toString()).status);
        assertEquals(List.of(), files());
    }

    @Test
    void aDirectoryThatDoesNotExistStartsNothing() throws Exception {
        Probe probe = new Probe();
        assertEquals(0, glinto.native_downloadPhoto(photo, 240, dir.resolve("none/photo.jpg").toString(), -1, probe));
        assertEquals(List.of(), files());
    }

    /** A stream gets the image or a failure, and is closed once, after the listener. */
    @Test
    void aStreamIsClosedOnceWhateverHappens() throws Exception {
        StreamTest.Sink ok = new StreamTest.Sink(Long.MAX_VALUE);
        assertEquals(0, download(photo, ok).status);
        assertArrayEquals(image, ok.bytes.toByteArray());

        StreamTest.Sink notFound = new StreamTest.Sink(Long.MAX_VALUE);
        assertEquals(1, download(missing, notFound).status);

        StreamTest.Sink cut = new StreamTest.Sink(Long.MAX_VALUE);
        service.armFault("{\"kind\": \"truncate\", \"path\": \"/\", \"http_method\": \"GET\"}");
        assertEquals(1, download(photo, cut).status);

        StreamTest.Sink throwing = new StreamTest.Sink(100);
        assertEquals(1, download(photo, throwing).status);

        for (StreamTest.Sink sink : List.of(ok, notFound, cut, throwing)) {
            sink.awaitClosed();
        }
        Thread.sleep(200);
        for (StreamTest.Sink sink : List.of(ok, notFound, cut, throwing)) {
            assertEquals(1, sink.closes.get());
        }

        // Nothing started: the caller's stream stays open.
        StreamTest.Sink refused = new StreamTest.Sink(Long.MAX_VALUE);
        GlintoPhoto closed = photoOf();
        closed.close();
        assertEquals(0, glinto.native_downloadPhoto(closed, 240, refused, -1, new Probe()));
        assertEquals(0, glinto.native_downloadPhoto(null, 240, refused, -1, new Probe()));
        Glinto released = new Glinto();
        released.close();
        assertEquals(0, released.native_downloadPhoto(photo, 240, refused, -1, new Probe()));
        assertEquals(0, released.native_downloadUrl(service.url("static"), refused, -1, new Probe()));
        Thread.sleep(100);
        assertEquals(0, refused.closes.get());
    }
}
