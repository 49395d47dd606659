package com.kelva.mobile.client.android.share.glinto;

/** An activity list with the photos and people it refers to. */
public final class GlintoActivityComposite extends GlintoModel {
    GlintoActivityComposite(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoActivityComposite.natives
    native GlintoActivity[] native_getActivityList(long p0);
    native GlintoPhoto[] native_getPhotoList(long p0);
    native GlintoPerson[] native_getPersonList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
