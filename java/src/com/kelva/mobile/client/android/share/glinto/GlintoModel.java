package com.kelva.mobile.client.android.share.glinto;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * A model object of the service, as a reply gives it to Java.
 *
 * <p>Each wrapper holds one reference to its native object, which stays alive as long as
 * the wrapper is open, also after the reply that produced it is gone. Close the wrapper
 * when done (try-with-resources works); an unclosed wrapper keeps its native object until
 * the process ends. Closing twice does nothing.
 *
 * <p>A getter that returns a model object or a list of them gives new wrappers, each with a
 * reference of its own: they stay valid after this wrapper is closed, and each is closed on
 * its own ({@link #closeAll} closes a list). A closed wrapper reads as no object: its getters
 * answer null, 0 or false (or the value that the class documents), its setters false.
 *
 * <p>A wrapper may be used from any thread, but {@link #close()} must not run while another
 * thread still reads it.
 */
public abstract class GlintoModel implements AutoCloseable {
    // Read by the natives (GetLongField "J"), which treat 0 as "no object". Volatile, so that a
    // getter reads it without taking the lock that close() swaps it under.
    volatile long mNativeHandle;

    GlintoModel(long handle) {
        mNativeHandle = handle;
    }

    /** Gives this wrapper's reference back; later calls do nothing. */
    @Override
    public final void close() {
        long handle;
        synchronized (this) {
            handle = mNativeHandle;
            mNativeHandle = 0;
        }
        if (handle != 0) {
            release(handle);
        }
    }

    /** Whether {@link #close()} has run (or the wrapper never held an object). */
    public final boolean isClosed() {
        return mNativeHandle == 0;
    }

    /** The handle for this class's natives; 0 once closed. */
    final long handle() {
        return mNativeHandle;
    }

    /** Calls the class's destructor native on a handle that is no longer reachable here. */
    abstract void release(long handle);

    /** Closes every wrapper of a list that a getter returned; a null list or element is skipped. */
    public static void closeAll(Iterable<? extends GlintoModel> models) {
        if (models == null) {
            return;
        }
        for (GlintoModel model : models) {
            if (model != null) {
                model.close();
            }
        }
    }

    /** An array that a native returned, as an unmodifiable list; null for null. */
    static <T> List<T> listOf(T[] array) {
        return array == null ? null : Collections.unmodifiableList(Arrays.asList(array));
    }
}
