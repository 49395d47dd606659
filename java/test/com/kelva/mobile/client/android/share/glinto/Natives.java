package com.kelva.mobile.client.android.share.glinto;

import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

/** The rows of src/jni/natives/*.natives, and the JNI signatures of Java methods. */
final class Natives {
    static final String PACKAGE = "com/kelva/mobile/client/android/share/glinto/";

    record Row(String className, String javaName, String signature, boolean pending, String where) {
        String key() {
            return className + "." + javaName + signature;
        }
    }

    private Natives() {
    }

    static List<Row> read(Path dir) throws IOException {
        List<Row> rows = new ArrayList<>();
        List<Path> files;
        try (Stream<Path> list = Files.list(dir)) {
            files = list.filter(p -> p.toString().endsWith(".natives")).sorted().toList();
        }
        for (Path file : files) {
            String className = null;
            List<String> lines = Files.readAllLines(file);
            for (int i = 0; i < lines.size(); i++) {
                String[] words = lines.get(i).trim().split("\\s+");
                if (words[0].isEmpty() || words[0].startsWith("#") || words[0].equals("table")) {
                    continue;
                }
                if (words[0].equals("class")) {
                    className = words[1];
                    continue;
                }
                String where = file.getFileName() + ":" + (i + 1);
                if (className == null || words.length < 3) {
                    throw new IOException(where + ": cannot read '" + lines.get(i) + "'");
                }
                rows.add(new Row(className, words[0], words[1].replace("Lglinto/", "L" + PACKAGE),
                        java.util.Arrays.asList(words).subList(3, words.length).contains("pending"), where));
            }
        }
        return rows;
    }

    /** The JNI signature of a method, "(J)Ljava/lang/String;" and the like. */
    static String signature(Method m) {
        StringBuilder s = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) {
            s.append(descriptor(p));
        }
        return s.append(')').append(descriptor(m.getReturnType())).toString();
    }

    private static String descriptor(Class<?> c) {
        if (c.isArray()) {
            return "[" + descriptor(c.getComponentType());
        }
        if (c.isPrimitive()) {
            return switch (c.getName()) {
                case "boolean" -> "Z";
                case "byte" -> "B";
                case "char" -> "C";
                case "short" -> "S";
                case "int" -> "I";
                case "long" -> "J";
                case "float" -> "F";
                case "double" -> "D";
                default -> "V";
            };
        }
        return "L" + c.getName().replace('.', '/') + ";";
    }
}
