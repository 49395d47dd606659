package com.kelva.mobile.client.android.share.glinto;

/** A gallery. */
public final class GlintoGallery extends GlintoModel {
    GlintoGallery(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoGallery.natives
    native java.lang.String native_getCountComments(long p0);
    native java.lang.String native_getCountViews(long p0);
    native java.lang.String native_getCountVideos(long p0);
    native int native_getPrimaryPhotoFarm(long p0);
    native java.lang.String native_getCountPhotos(long p0);
    native int native_getIconFarm(long p0);
    native java.lang.String native_getIconServer(long p0);
    native java.lang.String native_getPrimaryPhotoSecret(long p0);
    native java.lang.String native_getPrimaryPhotoServer(long p0);
    native java.lang.String native_getDescription(long p0);
    native java.lang.String native_getTitle(long p0);
    native java.lang.String native_getDateUpdate(long p0);
    native java.lang.String native_getDateCreate(long p0);
    native java.lang.String native_getPrimaryPhotoId(long p0);
    native java.lang.String native_getUsername(long p0);
    native java.lang.String native_getOwner(long p0);
    native java.lang.String native_getId(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
