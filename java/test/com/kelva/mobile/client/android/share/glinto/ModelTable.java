package com.kelva.mobile.client.android.share.glinto;

import java.util.ArrayList;
import java.util.List;
import java.util.function.BiPredicate;
import java.util.function.Function;
import java.util.function.LongFunction;
import java.util.function.Supplier;

/**
 * The rows of one model object's accessors: for each native, how the wrapper reaches it,
 * what it gives for a known object and what it gives with handle 0. Setters carry a value
 * that differs from the object's, to store and read back.
 */
final class ModelTable<T extends GlintoModel> {
    record Get<T>(String nativeName, Function<T, Object> read, Object expected, Object atZero) {
    }

    record Put<T>(String nativeName, BiPredicate<T, Object> set, Function<T, Object> get, Object value) {
    }

    final String name;
    final Class<T> type;
    final Supplier<T> make;
    final LongFunction<T> wrap;
    final List<Get<T>> gets = new ArrayList<>();
    final List<Put<T>> puts = new ArrayList<>();
    /** The class's copy, for the classes that have one. */
    Function<T, T> copy;

    ModelTable(String name, Class<T> type, LongFunction<T> wrap, Supplier<T> make) {
        this.name = name;
        this.type = type;
        this.wrap = wrap;
        this.make = make;
    }

    @SuppressWarnings("unchecked")
    ModelTable<T> get(String nativeName, Function<T, ?> read, Object expected, Object atZero) {
        gets.add(new Get<>(nativeName, (Function<T, Object>) read, expected, atZero));
        return this;
    }

    ModelTable<T> text(String nativeName, Function<T, String> read, Object expected) {
        return get(nativeName, read, expected, null);
    }

    ModelTable<T> int32(String nativeName, Function<T, Integer> read, Object expected) {
        return get(nativeName, read, expected, 0);
    }

    ModelTable<T> int64(String nativeName, Function<T, Long> read, Object expected) {
        return get(nativeName, read, expected, 0L);
    }

    ModelTable<T> real(String nativeName, Function<T, Double> read, Object expected) {
        return get(nativeName, read, expected, 0.0);
    }

    ModelTable<T> bool(String nativeName, Function<T, Boolean> read, Object expected) {
        return get(nativeName, read, expected, false);
    }

    /** An object or list getter: null with handle 0. */
    ModelTable<T> held(String nativeName, Function<T, ?> read, Object expected) {
        return get(nativeName, read, expected, null);
    }

    @SuppressWarnings("unchecked")
    <V> ModelTable<T> put(String nativeName, BiPredicate<T, V> set, Function<T, V> get, V value) {
        puts.add(new Put<>(nativeName, (t, v) -> set.test(t, (V) v), (Function<T, Object>) get, value));
        return this;
    }

    ModelTable<T> copy(Function<T, T> copy) {
        this.copy = copy;
        return this;
    }

    /** What a nested wrapper gives, the wrapper closed at once; null for none. */
    static <W extends GlintoModel, R> R with(W wrapper, Function<W, R> read) {
        if (wrapper == null) {
            return null;
        }
        try (wrapper) {
            return read.apply(wrapper);
        }
    }

    /** What each wrapper of a list gives, in order, every wrapper closed; null for no list. */
    static <W extends GlintoModel, R> List<R> each(List<W> wrappers, Function<W, R> read) {
        if (wrappers == null) {
            return null;
        }
        List<R> values = new ArrayList<>();
        try {
            for (W w : wrappers) {
                values.add(w == null ? null : read.apply(w));
            }
        } finally {
            GlintoModel.closeAll(wrappers);
        }
        return values;
    }

    @Override
    public String toString() {
        return name;
    }
}
