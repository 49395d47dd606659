package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.TreeSet;
import java.util.concurrent.TimeUnit;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.stream.Stream;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/** The library's load hook against the classes of glinto.jar, whole and with parts missing. */
class RegistrationTest {
    private static final String PKG = Natives.PACKAGE.replace('/', '.');
    private static Path scratch;

    @BeforeAll
    static void makeScratch() throws IOException {
        scratch = Files.createTempDirectory("glinto-registration");
    }

    @AfterAll
    static void removeScratch() throws IOException {
        TestEnv.deleteTree(scratch);
    }

    @Test
    void everyDescribedNativeIsDeclaredAndBoundUnlessPending() throws Exception {
        List<Natives.Row> rows = Natives.read(TestEnv.nativesDir());
        Map<String, Method> declared = new HashMap<>();
        for (Class<?> c : packageClasses()) {
            for (Method m : c.getDeclaredMethods()) {
                if (Modifier.isNative(m.getModifiers())) {
                    declared.put(c.getSimpleName() + "." + m.getName() + Natives.signature(m), m);
                }
            }
        }
        TreeSet<String> described = new TreeSet<>();
        rows.forEach(r -> described.add(r.key()));
        assertEquals(rows.size(), described.size(), "a native is described twice");
        assertEquals(described, new TreeSet<>(declared.keySet()), "natives described vs declared in Java");

        Glinto released = new Glinto();
        released.close();
        Map<Class<?>, Object> targets = new HashMap<>();
        List<String> wrong = new ArrayList<>();
        for (Natives.Row row : rows) {
            Method m = declared.get(row.key());
            m.setAccessible(true);
            Object target = targets.computeIfAbsent(m.getDeclaringClass(), c -> handleZeroObject(c, released));
            boolean bound = invoke(m, target);
            if (row.javaName().equals("native_envCreate") && bound) {
                // It made an environment for the released object: give it back.
                released.close();
            }
            if (bound == row.pending()) {
                wrong.add(row.where() + " " + row.key() + (bound ? " is bound but pending" : " is not bound"));
            }
        }
        assertEquals(List.of(), wrong);
        assertTrue(released.isClosed());
    }

    /** A class path, how it departs from glinto.jar, and what loading the library then gives. */
    record Case(String name, String dropClass, String stubSource, String outcome, String logged) {
        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Case> classPaths() {
        String initFailed = "E/glinto::jni: jni state init failed";
        return Stream.of(
                new Case("the whole jar", null, null, "loaded|bound GlintoPhoto|bound GlintoPerson", null),
                new Case("no main class", "Glinto", null, "loaded|unbound GlintoPhoto|unbound GlintoPerson", null),
                new Case("no GlintoVideoStream", "GlintoVideoStream", null, "load failed", initFailed),
                new Case("no GlintoErrorInfo (registers itself)", "GlintoErrorInfo", null, "load failed", initFailed),
                new Case("Glinto without mNativeHandle", null, "public final class Glinto {}", "load failed", initFailed),
                new Case("listener without callback", null, "abstract class GlintoResponseListener {}", "load failed",
                        initFailed),
                new Case("GlintoPhoto without mNativeHandle", null,
                        "public final class GlintoPhoto { GlintoPhoto(long h) {} }", "load failed", initFailed),
                new Case("GlintoTag without (J)V", null, "public final class GlintoTag { GlintoTag() {} }",
                        "load failed", initFailed),
                new Case("GlintoCursor without its natives", null,
                        "public final class GlintoCursor { GlintoCursor(long h) {} }", "load failed",
                        "E/corva::jni: RegisterNatives failed for '" + Natives.PACKAGE + "GlintoCursor'\n"
                                + "E/glinto::jni: Glinto SDK native registration failed"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("classPaths")
    void loadHookWithAClassPath(Case c) throws Exception {
        Path dir = Files.createTempDirectory(scratch, "case");
        String classPath = TestEnv.libraryJar().toString();
        if (c.dropClass() != null) {
            classPath = jarWithout(c.dropClass(), dir.resolve("classes")).toString();
        }
        if (c.stubSource() != null) {
            classPath = compileStub(c.stubSource(), dir.resolve("stub")) + ":" + classPath;
        }
        classPath += ":" + TestEnv.testJar();
        List<String> args = c.outcome().startsWith("loaded") ? List.of("GlintoPhoto", "GlintoPerson") : List.of();
        Process child = new ProcessBuilder(TestEnv.javaCommand(classPath, LoadProbe.class.getName(),
                args.toArray(new String[0]))).redirectError(dir.resolve("stderr").toFile()).start();
        String out = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(child.waitFor(60, TimeUnit.SECONDS), "the child JVM hangs");
        String err = Files.readString(dir.resolve("stderr"));
        // Passed on, for the runner to check for JNI and sanitizer complaints.
        System.err.print(err);
        assertEquals(0, child.exitValue(), "child JVM exit status; its stderr:\n" + err);
        String outcome = String.join("|", out.lines().map(l -> l.startsWith("load failed") ? "load failed" : l).toList());
        assertEquals(c.outcome(), outcome, "stdout:\n" + out + "\nstderr:\n" + err);
        if (c.logged() != null) {
            assertTrue(err.contains(c.logged()), "stderr lacks '" + c.logged() + "':\n" + err);
        } else {
            assertTrue(err.lines().noneMatch(l -> l.startsWith("E/")), "unexpected log lines:\n" + err);
        }
    }

    private static List<Class<?>> packageClasses() throws IOException, ClassNotFoundException {
        List<Class<?>> classes = new ArrayList<>();
        try (JarFile jar = new JarFile(TestEnv.libraryJar().toFile())) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                String name = e.nextElement().getName();
                if (name.startsWith(Natives.PACKAGE) && name.endsWith(".class")) {
                    classes.add(Class.forName(name.substring(0, name.length() - 6).replace('/', '.')));
                }
            }
        }
        return classes;
    }

    /** An object of c on which every native finds "no object": handle 0, or a released environment. */
    private static Object handleZeroObject(Class<?> c, Glinto released) {
        if (c == Glinto.class) {
            return released;
        }
        if (c == GlintoResponseListener.class) {
            return new HandlerListener(r -> { }, new GlintoCall());
        }
        try {
            var constructor = c.getDeclaredConstructor(long.class);
            return constructor.newInstance(0L);
        } catch (ReflectiveOperationException e) {
            throw new AssertionError("no (J)V constructor on " + c, e);
        }
    }

    /** Calls m with zero and null arguments: whether it is bound. */
    private static boolean invoke(Method m, Object target) throws IllegalAccessException {
        Class<?>[] types = m.getParameterTypes();
        Object[] args = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            args[i] = zero(types[i]);
        }
        try {
            m.invoke(target, args);
            return true;
        } catch (InvocationTargetException e) {
            if (e.getCause() instanceof UnsatisfiedLinkError) {
                return false;
            }
            throw new AssertionError(m + " threw", e.getCause());
        }
    }

    private static Object zero(Class<?> type) {
        if (!type.isPrimitive()) {
            return null;
        }
        return switch (type.getName()) {
            case "boolean" -> false;
            case "int" -> 0;
            case "long" -> 0L;
            case "double" -> 0.0;
            case "float" -> 0.0f;
            case "short" -> (short) 0;
            case "byte" -> (byte) 0;
            default -> '\0';
        };
    }

    /** glinto.jar unpacked into dir, without the class named and its nested classes. */
    private static Path jarWithout(String simpleName, Path dir) throws IOException {
        String drop = Natives.PACKAGE + simpleName;
        try (JarFile jar = new JarFile(TestEnv.libraryJar().toFile())) {
            for (Enumeration<JarEntry> e = jar.entries(); e.hasMoreElements();) {
                JarEntry entry = e.nextElement();
                String name = entry.getName();
                if (entry.isDirectory() || name.equals(drop + ".class") || name.startsWith(drop + "$")) {
                    continue;
                }
                Path target = dir.resolve(name);
                Files.createDirectories(target.getParent());
                try (InputStream in = jar.getInputStream(entry)) {
                    Files.copy(in, target);
                }
            }
        }
        return dir;
    }

    /** A class of the package compiled from its body alone, to stand first on a class path. */
    private static Path compileStub(String body, Path dir) throws IOException {
        String name = body.replaceFirst("(?s).*?class (\\w+).*", "$1");
        Path source = dir.resolve("src").resolve(Natives.PACKAGE + name + ".java");
        Files.createDirectories(source.getParent());
        Files.writeString(source, "package " + PKG.substring(0, PKG.length() - 1) + ";\n" + body + "\n");
        Path classes = dir.resolve("classes");
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        int status = javac.run(null, null, null, "-d", classes.toString(), source.toString());
        assertEquals(0, status, "the stub does not compile");
        return classes;
    }
}
