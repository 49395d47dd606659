package com.kelva.mobile.client.android.share.glinto;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.Proxy;
import java.net.URL;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;

/**
 * The local photo service (tools/photoservice/serve.py) over HTTPS with its own test CA, with
 * the credentials of its config.json and its request log.
 *
 * <pre>{@code
 * try (PhotoService service = PhotoService.start(); Glinto glinto = service.client()) { ... }
 * }</pre>
 */
final class PhotoService implements AutoCloseable {
    private final Path dir;
    private final ServerProcess process;
    private final Map<String, Object> ready;
    private final Map<String, Object> config;

    private PhotoService(Path dir, ServerProcess process, Map<String, Object> ready, Map<String, Object> config) {
        this.dir = dir;
        this.process = process;
        this.ready = ready;
        this.config = config;
    }

    @SuppressWarnings("unchecked")
    static PhotoService start() throws IOException {
        Path dir = Files.createTempDirectory("glinto-photoservice");
        ServerProcess process = ServerProcess.start(List.of("python3", "tools/photoservice/serve.py", "--port", "0",
                "--tls-dir", dir.resolve("tls").toString(), "--watch-stdin"), true, dir.resolve("photoservice.log"));
        Map<String, Object> ready = (Map<String, Object>) Json.parse(process.readyLine());
        Path configFile = Path.of((String) ready.get("config"));
        Map<String, Object> config = (Map<String, Object>) Json.parse(Files.readString(configFile, StandardCharsets.UTF_8));
        return new PhotoService(dir, process, ready, config);
    }

    /** A URL of the ready line's "urls" (HTTPS): "rest", "static", "base", ... */
    String url(String name) {
        return (String) Json.at(ready, "urls", name);
    }

    /** The same over plain HTTP. */
    String httpUrl(String name) {
        return (String) Json.at(ready, "http_urls", name);
    }

    String caFile() {
        return (String) ready.get("ca_file");
    }

    String consumerKey() {
        return (String) Json.at(config, "consumers", 0, "key");
    }

    String consumerSecret() {
        return (String) Json.at(config, "consumers", 0, "secret");
    }

    /** A user of config.json by user name: "nsid", "token", "token_secret", ... */
    @SuppressWarnings("unchecked")
    Map<String, Object> user(String username) {
        for (Object u : (List<Object>) config.get("users")) {
            if (username.equals(((Map<String, Object>) u).get("username"))) {
                return (Map<String, Object>) u;
            }
        }
        throw new IllegalArgumentException("no user " + username + " in the service's config.json");
    }

    /**
     * An environment for this service as the given user: its REST endpoint, its CA (a
     * process-wide setting), the test consumer and the user's token.
     */
    Glinto client(String username) {
        Glinto glinto = new Glinto();
        glinto.setApiEndpoint(url("rest"));
        glinto.setCaBundle(caFile());
        glinto.setApplication(consumerKey(), consumerSecret());
        Map<String, Object> user = user(username);
        glinto.setToken((String) user.get("token"), (String) user.get("token_secret"));
        return glinto;
    }

    /** Logged requests after sequence number since whose path starts with prefix. */
    @SuppressWarnings("unchecked")
    List<Object> requests(long since, String prefix) throws IOException {
        String query = "since=" + since + "&path=" + URLEncoder.encode(prefix, StandardCharsets.UTF_8);
        return (List<Object>) Json.at(Json.parse(control("requests?" + query)), "requests");
    }

    /** The sequence number of the latest logged request. */
    long lastSeq() throws IOException {
        return (Long) Json.at(Json.parse(control("requests?since=" + Long.MAX_VALUE / 2)), "last");
    }

    /** Arms a fault of tools/photoservice/faults.py, described in JSON. */
    void armFault(String json) throws IOException {
        control("fault", json);
    }

    /** The faults armed and not yet used up. */
    @SuppressWarnings("unchecked")
    List<Object> armedFaults() throws IOException {
        Object faults = Json.parse(control("faults"));
        return faults instanceof List ? (List<Object>) faults : (List<Object>) Json.at(faults, "faults");
    }

    private String control(String target) throws IOException {
        return control(target, null);
    }

    private String control(String target, String postBody) throws IOException {
        HttpURLConnection c = (HttpURLConnection) new URL(httpUrl("control") + target).openConnection(Proxy.NO_PROXY);
        if (postBody != null) {
            c.setDoOutput(true);
            c.setRequestMethod("POST");
            c.setRequestProperty("Content-Type", "application/json");
            try (OutputStream out = c.getOutputStream()) {
                out.write(postBody.getBytes(StandardCharsets.UTF_8));
            }
        }
        try (InputStream in = c.getInputStream()) {
            return new String(in.readAllBytes(), StandardCharsets.UTF_8);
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
