package com.kelva.mobile.client.android.share.glinto;

/** The paging of a list reply. */
public final class GlintoCursor extends GlintoModel {
    GlintoCursor(long handle) {
        super(handle);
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
