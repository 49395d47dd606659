package com.kelva.mobile.client.android.share.glinto;

/** The photosets and groups a photo belongs to. */
public final class GlintoPhotoContext extends GlintoModel {
    GlintoPhotoContext(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoContext.natives
    native GlintoGroup[] native_getGroupList(long p0);
    native GlintoPhotoSet[] native_getAlbumList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
