package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertFalse;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.function.LongFunction;

/**
 * Model objects made from a JSON text by the library's public C parsers (through
 * libglinto_testparser, java/test/native/test_parser.cpp), wrapped as a reply native would
 * wrap them: each handle carries the one reference its wrapper owns.
 */
final class TestParser {
    static {
        // The library first: its load hook binds the model classes' natives.
        System.loadLibrary("kelva_glinto");
        System.loadLibrary("glinto_testparser");
    }

    private TestParser() {
    }

    /**
     * The handles of what the named parser makes of the text: "photo", "photos", "person",
     * "persons", "photoset", "photosets", "group", "groups", "gallery", "galleries", "favorites",
     * "exif", "comments", "activity", "notifications", "cursor", "tags", "services", "streams",
     * "context", "geoPerms", "privacy", "safetyLevel", "safeSearch", "locations", "guestPass",
     * "tickets", "errors" or "experiment"; or "madeComment" ({"id", "content", "date"}) and
     * "madePhoto" ({"id", "uploaded", "posted", "updated"}), made through the C API with 64-bit
     * dates that no parser reads.
     */
    private static native long[] parse(String parser, byte[] json);

    /** The JNI global references the VM holds now, or -1 when it cannot tell. */
    static native int globalReferences();

    /** How many references the model object of the handle has (a wrapper owns one). */
    static native int references(long handle);

    static int references(GlintoModel wrapper) {
        return references(wrapper.handle());
    }

    static <T extends GlintoModel> List<T> all(String parser, String json, LongFunction<T> wrap) {
        List<T> wrapped = new ArrayList<>();
        for (long handle : parse(parser, json.getBytes(StandardCharsets.UTF_8))) {
            wrapped.add(wrap.apply(handle));
        }
        return wrapped;
    }

    /** The first object, the others closed at once. */
    static <T extends GlintoModel> T first(String parser, String json, LongFunction<T> wrap) {
        List<T> wrapped = all(parser, json, wrap);
        assertFalse(wrapped.isEmpty(), "the " + parser + " parser made nothing of " + json);
        GlintoModel.closeAll(wrapped.subList(1, wrapped.size()));
        return wrapped.get(0);
    }
}
