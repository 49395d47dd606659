package com.kelva.mobile.client.android.share.glinto;

/**
 * A video's processing state and dimensions. A field not known, and every field of a closed
 * wrapper, reads as -1.
 */
public final class GlintoVideoInfo extends GlintoModel {
    GlintoVideoInfo(long handle) {
        super(handle);
    }

    /** The width in pixels, or -1. */
    public int getWidth() {
        return native_getWidth(handle());
    }

    /** Whether the video is ready to play: 1 or 0, or -1. */
    public int getReady() {
        return native_getReady(handle());
    }

    /** Whether it is waiting to be processed: 1 or 0, or -1. */
    public int getPending() {
        return native_getPending(handle());
    }

    /** The height in pixels, or -1. */
    public int getHeight() {
        return native_getHeight(handle());
    }

    /** Whether processing failed: 1 or 0, or -1. */
    public int getFailed() {
        return native_getFailed(handle());
    }

    /** The length in seconds, or -1. */
    public int getDuration() {
        return native_getDuration(handle());
    }

    /**
     * Sets the width in pixels.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setWidth(int value) {
        return native_setWidth(handle(), value);
    }

    /**
     * Sets whether the video is ready to play: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setReady(int value) {
        return native_setReady(handle(), value);
    }

    /**
     * Sets whether it is waiting to be processed: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setPending(int value) {
        return native_setPending(handle(), value);
    }

    /**
     * Sets the height in pixels.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setHeight(int value) {
        return native_setHeight(handle(), value);
    }

    /**
     * Sets whether processing failed: 1 or 0.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setFailed(int value) {
        return native_setFailed(handle(), value);
    }

    /**
     * Sets the length in seconds.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setDuration(int value) {
        return native_setDuration(handle(), value);
    }

    /**
     * A new record with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoVideoInfo copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoVideoInfo.natives
    native int native_getWidth(long p0);
    native int native_getReady(long p0);
    native int native_getPending(long p0);
    native int native_getHeight(long p0);
    native int native_getFailed(long p0);
    native int native_getDuration(long p0);
    native boolean native_setWidth(long p0, int p1);
    native boolean native_setReady(long p0, int p1);
    native boolean native_setPending(long p0, int p1);
    native boolean native_setHeight(long p0, int p1);
    native boolean native_setFailed(long p0, int p1);
    native boolean native_setDuration(long p0, int p1);
    native GlintoVideoInfo native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
