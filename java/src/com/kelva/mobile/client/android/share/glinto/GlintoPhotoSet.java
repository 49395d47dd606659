package com.kelva.mobile.client.android.share.glinto;

/** A photoset (album). */
public final class GlintoPhotoSet extends GlintoModel {
    GlintoPhotoSet(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoSet.natives
    native boolean native_isAutoUploads(long p0);
    native int native_canComment(long p0);
    native long native_getDateUpdate(long p0);
    native long native_getDateCreate(long p0);
    native int native_getCountComments(long p0);
    native int native_getCountViews(long p0);
    native int native_getCountVideos(long p0);
    native int native_getCountPhotos(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getTitle(long p0);
    native int native_getCoverphotoserver(long p0);
    native int native_getCoverphotofarm(long p0);
    native int native_getFarm(long p0);
    native java.lang.String native_getServer(long p0);
    native java.lang.String native_getSecret(long p0);
    native java.lang.String native_getId(long p0);
    native GlintoPhoto native_getPrimary(long p0);
    native GlintoPerson native_getOwner(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
