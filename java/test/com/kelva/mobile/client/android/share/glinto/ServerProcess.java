package com.kelva.mobile.client.android.share.glinto;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;

/**
 * A server started by a test: its stdout goes to a log file and its first line is the ready
 * line, its stderr to a second file beside it; and it ends when {@link #close()} closes its stdin. A server that
 * does not watch its stdin itself runs under a shell that kills it then, so that a test JVM
 * that dies leaves no server behind either.
 */
final class ServerProcess implements AutoCloseable {
    private static final int START_SECONDS = 20;

    private final Process process;
    private final Path log;
    private final CompletableFuture<String> firstLine = new CompletableFuture<>();

    private ServerProcess(Process process, Path log) {
        this.process = process;
        this.log = log;
        Thread drain = new Thread(this::drain, "server output " + log.getFileName());
        drain.setDaemon(true);
        drain.start();
    }

    static ServerProcess start(List<String> argv, boolean watchesStdin, Path log) throws IOException {
        List<String> command = new ArrayList<>();
        if (!watchesStdin) {
            command.addAll(List.of("sh", "-c", "\"$@\" & child=$!; read ignored; kill $child 2>/dev/null; wait $child", "sh"));
        }
        command.addAll(argv);
        ProcessBuilder builder = new ProcessBuilder(command).redirectError(errorLog(log).toFile());
        builder.directory(TestEnv.sourceDir().toFile());
        builder.environment().put("PYTHONDONTWRITEBYTECODE", "1");
        builder.environment().put("PYTHONUNBUFFERED", "1");
        return new ServerProcess(builder.start(), log);
    }

    /** The first line of output, waiting for it. */
    String readyLine() throws IOException {
        try {
            return firstLine.get(START_SECONDS, TimeUnit.SECONDS);
        } catch (Exception e) {
            close();
            throw new IOException("no ready line from the server; its output:\n" + output(), e);
        }
    }

    /** What the server wrote so far, stdout then stderr. */
    String output() {
        StringBuilder text = new StringBuilder();
        for (Path file : List.of(log, errorLog(log))) {
            try {
                text.append(Files.readString(file, StandardCharsets.UTF_8));
            } catch (IOException e) {
                text.append("(").append(file).append(": ").append(e).append(")\n");
            }
        }
        return text.toString();
    }

    private static Path errorLog(Path log) {
        return log.resolveSibling(log.getFileName() + ".stderr");
    }

    private void drain() {
        try (BufferedReader in = new BufferedReader(new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
                Writer out = Files.newBufferedWriter(log, StandardCharsets.UTF_8)) {
            String line;
            while ((line = in.readLine()) != null) {
                firstLine.complete(line);
                out.write(line);
                out.write('\n');
                out.flush();
            }
        } catch (IOException e) {
            firstLine.completeExceptionally(e);
        }
        firstLine.completeExceptionally(new IOException("server exited"));
    }

    @Override
    public void close() {
        try {
            process.getOutputStream().close();
            if (!process.waitFor(10, TimeUnit.SECONDS)) {
                process.destroyForcibly().waitFor();
            }
        } catch (IOException | InterruptedException e) {
            process.destroyForcibly();
        }
    }
}
