package com.kelva.mobile.client.android.share.glinto;

/** One event of a notification. */
public final class GlintoEvent extends GlintoModel {
    GlintoEvent(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoEvent.natives
    native java.lang.String native_getGroupName(long p0);
    native java.lang.String native_getGroupId(long p0);
    native java.lang.String native_getService(long p0);
    native long native_getDateadded(long p0);
    native int native_getIconfarm(long p0);
    native java.lang.String native_getCommentid(long p0);
    native java.lang.String native_getContent(long p0);
    native java.lang.String native_getRealname(long p0);
    native int native_getIconserver(long p0);
    native java.lang.String native_getPersonname(long p0);
    native java.lang.String native_getPerson(long p0);
    native java.lang.String native_getUsername(long p0);
    native java.lang.String native_getUser(long p0);
    native java.lang.String native_getType(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
