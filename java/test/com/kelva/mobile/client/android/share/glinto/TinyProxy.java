package com.kelva.mobile.client.android.share.glinto;

import java.io.IOException;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** tinyproxy through tools/fixtures/tinyproxy.sh on a free loopback port, with its log. */
final class TinyProxy implements AutoCloseable {
    private final Path dir;
    private final int port;
    private final ServerProcess process;

    private TinyProxy(Path dir, int port, ServerProcess process) {
        this.dir = dir;
        this.port = port;
        this.process = process;
    }

    static TinyProxy start() throws IOException, InterruptedException {
        Path dir = Files.createTempDirectory("glinto-tinyproxy");
        int port;
        try (ServerSocket probe = new ServerSocket(0)) {
            port = probe.getLocalPort();
        }
        ServerProcess process = ServerProcess.start(List.of("sh", "tools/fixtures/tinyproxy.sh", dir.toString(),
                Integer.toString(port)), false, dir.resolve("output.log"));
        TinyProxy proxy = new TinyProxy(dir, port, process);
        // tinyproxy prints nothing when it is ready: wait until it accepts.
        for (int i = 0; i < 200; i++) {
            try (Socket s = new Socket()) {
                s.connect(new InetSocketAddress("127.0.0.1", port), 200);
                return proxy;
            } catch (IOException notYet) {
                Thread.sleep(25);
            }
        }
        String output = process.output();
        proxy.close();
        throw new IOException("tinyproxy did not start; its output:\n" + output);
    }

    int port() {
        return port;
    }

    /** What tinyproxy logged so far. */
    String log() throws IOException {
        Path log = dir.resolve("tinyproxy.log");
        return Files.exists(log) ? Files.readString(log, StandardCharsets.UTF_8) : "";
    }

    @Override
    public void close() throws IOException {
        process.close();
        TestEnv.deleteTree(dir);
    }
}
