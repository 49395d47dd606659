package com.kelva.mobile.client.android.share.glinto;

import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.Proxy;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** The HTTP engine's test server (tools/testserver/testserver.py), plain HTTP on loopback. */
final class TestServer implements AutoCloseable {
    private final Path dir;
    private final ServerProcess process;
    private final long port;

    private TestServer(Path dir, ServerProcess process, long port) {
        this.dir = dir;
        this.process = process;
        this.port = port;
    }

    static TestServer start() throws IOException {
        Path dir = Files.createTempDirectory("glinto-testserver");
        ServerProcess process = ServerProcess.start(List.of("python3", "tools/testserver/testserver.py"), false,
                dir.resolve("testserver.log"));
        Object port = Json.at(Json.parse(process.readyLine()), "port");
        return new TestServer(dir, process, (Long) port);
    }

    /** The URL of a path of the server, for example "/bytes?n=10". */
    String url(String path) {
        return "http://127.0.0.1:" + port + path;
    }

    /** The body of a GET, fetched without the library. */
    byte[] fetch(String path) throws IOException {
        HttpURLConnection c = (HttpURLConnection) new URL(url(path)).openConnection(Proxy.NO_PROXY);
        try (InputStream in = c.getInputStream()) {
            return in.readAllBytes();
        } finally {
            c.disconnect();
        }
    }

    @Override
    public void close() throws IOException {
        process.close();
        TestEnv.deleteTree(dir);
    }
}
