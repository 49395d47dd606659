package com.kelva.mobile.client.android.share.glinto;

/** A comment on a photo. */
public final class GlintoComment extends GlintoModel {
    GlintoComment(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoComment.natives
    native long native_getDatecreate(long p0);
    native java.lang.String native_getPremlink(long p0);
    native java.lang.String native_getPathalias(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getId(long p0);
    native GlintoPerson native_getAuthor(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
