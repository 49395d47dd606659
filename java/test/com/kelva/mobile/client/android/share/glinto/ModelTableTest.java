package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertAll;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/** Every accessor of every model class through its row of ModelCases. */
class ModelTableTest {
    /** Tested in ModelEdgeTest: merges take two objects of one id. */
    private static final Set<String> MERGES = Set.of("GlintoPhoto.native_photoMerge", "GlintoPerson.native_personMerge",
            "GlintoGroup.native_groupMerge");

    @AfterAll
    static void stop() throws IOException {
        ModelCases.stop();
    }

    static List<ModelTable<?>> tables() {
        return ModelCases.all();
    }

    static List<ModelTable<?>> tablesWithSetters() {
        return tables().stream().filter(t -> !t.puts.isEmpty()).toList();
    }

    static List<ModelTable<?>> tablesWithCopies() {
        return tables().stream().filter(t -> t.copy != null).toList();
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("tables")
    void everyGetterReadsItsField(ModelTable<?> table) {
        readsAsExpected(table);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("tables")
    void handleZeroReadsAsNoObject(ModelTable<?> table) {
        readsAsNone(table);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("tablesWithSetters")
    void settersStoreWhatTheyAreGivenAndANullTextClears(ModelTable<?> table) {
        storesAndReadsBack(table);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("tablesWithCopies")
    void aCopyReadsAsItsSourceAndLivesOnItsOwn(ModelTable<?> table) {
        copies(table);
    }

    @Test
    void everyModelNativeHasARow() throws IOException {
        Set<String> described = new TreeSet<>();
        for (Natives.Row row : Natives.read(TestEnv.nativesDir())) {
            if (!row.className().equals("Glinto") && !row.className().equals("GlintoResponseListener")
                    && !row.javaName().equals("native_destructor")) {
                described.add(row.className() + "." + row.javaName());
            }
        }
        Set<String> rows = new TreeSet<>(MERGES);
        for (ModelTable<?> table : tables()) {
            String owner = table.type.getSimpleName() + ".";
            table.gets.forEach(r -> rows.add(owner + r.nativeName()));
            table.puts.forEach(r -> rows.add(owner + r.nativeName()));
            if (table.copy != null) {
                rows.add(owner + "native_copy");
            }
        }
        // The destructors run in every test, as close().
        assertEquals(described, rows);
    }

    private static <T extends GlintoModel> void readsAsExpected(ModelTable<T> table) {
        try (T object = table.make.get()) {
            assertAll(table.gets.stream().map(row -> (Executable) () ->
                    assertEquals(row.expected(), row.read().apply(object), row.nativeName())));
        }
    }

    private static <T extends GlintoModel> void readsAsNone(ModelTable<T> table) {
        try (T none = table.wrap.apply(0)) {
            assertAll(table.gets.stream().map(row -> (Executable) () ->
                    assertEquals(row.atZero(), row.read().apply(none), row.nativeName())));
            assertAll(table.puts.stream().map(row -> (Executable) () ->
                    assertFalse(row.set().test(none, row.value()), row.nativeName())));
            if (table.copy != null) {
                assertNull(table.copy.apply(none), "native_copy");
            }
        }
    }

    private static <T extends GlintoModel> void storesAndReadsBack(ModelTable<T> table) {
        try (T object = table.make.get()) {
            // Everything is stored before anything is read: a setter that writes another field shows.
            for (ModelTable.Put<T> row : table.puts) {
                assertNotEquals(row.value(), row.get().apply(object), row.nativeName() + " would store what is there");
                assertTrue(row.set().test(object, row.value()), row.nativeName());
            }
            assertAll(table.puts.stream().map(row -> (Executable) () ->
                    assertEquals(row.value(), row.get().apply(object), row.nativeName())));
            for (ModelTable.Put<T> row : table.puts) {
                if (row.value() instanceof String) {
                    assertTrue(row.set().test(object, null), row.nativeName() + "(null)");
                    assertNull(row.get().apply(object), row.nativeName() + "(null)");
                }
            }
        }
    }

    private static <T extends GlintoModel> void copies(ModelTable<T> table) {
        T source = table.make.get();
        try (T copy = table.copy.apply(source)) {
            assertNotNull(copy);
            assertNotEquals(source.handle(), copy.handle(), "a copy is an object of its own");
            ModelTable.Put<T> change = table.puts.get(0);
            Object before = change.get().apply(source);
            assertTrue(change.set().test(copy, change.value()));
            assertEquals(before, change.get().apply(source), "the source changed with its copy");
            source.close();
            String changed = change.nativeName().replace("native_set", "native_get");
            assertAll(table.gets.stream().filter(row -> !row.nativeName().equals(changed)).map(row -> (Executable) () ->
                    assertEquals(row.expected(), row.read().apply(copy), row.nativeName())));
        } finally {
            source.close();
        }
    }
}
