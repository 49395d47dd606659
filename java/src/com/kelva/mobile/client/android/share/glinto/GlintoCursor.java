package com.kelva.mobile.client.android.share.glinto;

/**
 * The paging of a list reply. A number that the reply did not give reads as -1; a closed
 * wrapper reads as 0.
 */
public final class GlintoCursor extends GlintoModel {
    GlintoCursor(long handle) {
        super(handle);
    }

    /** How many entries a page holds. */
    public int getPerPage() {
        return native_getPerPage(handle());
    }

    /** The number of this page, from 1. */
    public int getCurrentPage() {
        return native_getCurrentPage(handle());
    }

    /** How many pages there are. */
    public int getPageTotal() {
        return native_getPageTotal(handle());
    }

    /** How many entries there are on all pages. */
    public int getTotal() {
        return native_getTotal(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoCursor.natives
    native int native_getPerPage(long p0);
    native int native_getCurrentPage(long p0);
    native int native_getPageTotal(long p0);
    native int native_getTotal(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
