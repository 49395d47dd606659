package com.kelva.mobile.client.android.share.glinto;

import java.io.IOException;
import java.nio.file.FileVisitResult;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.SimpleFileVisitor;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.ArrayList;
import java.util.List;

/** Where the build put things, as the test command passes them in system properties. */
final class TestEnv {
    private TestEnv() {
    }

    static Path sourceDir() {
        return path("glinto.source.dir");
    }

    static Path nativesDir() {
        return path("glinto.natives.dir");
    }

    /** The library's jar, and the jar of these tests. */
    static Path libraryJar() {
        return path("glinto.jar");
    }

    static Path testJar() {
        return path("glinto.test.jar");
    }

    /** A child JVM as this one runs: same library path, -Xcheck:jni, the given class path. */
    static List<String> javaCommand(String classPath, String mainClass, String... args) {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-cp");
        command.add(classPath);
        command.add(mainClass);
        command.addAll(List.of(args));
        return command;
    }

    static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        Files.walkFileTree(root, new SimpleFileVisitor<>() {
            @Override
            public FileVisitResult visitFile(Path file, BasicFileAttributes attrs) throws IOException {
                Files.delete(file);
                return FileVisitResult.CONTINUE;
            }

            @Override
            public FileVisitResult postVisitDirectory(Path dir, IOException e) throws IOException {
                Files.delete(dir);
                return FileVisitResult.CONTINUE;
            }
        });
    }

    private static Path path(String property) {
        String value = System.getProperty(property);
        if (value == null) {
            throw new IllegalStateException("system property " + property + " is not set (run the tests through ctest)");
        }
        return Path.of(value);
    }
}
