package com.kelva.mobile.client.android.share.glinto;

/** One EXIF entry of a photo. */
public final class GlintoPhotoExif extends GlintoModel {
    GlintoPhotoExif(long handle) {
        super(handle);
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoExif.natives
    native java.lang.String native_getClean(long p0);
    native java.lang.String native_getRaw(long p0);
    native java.lang.String native_getLabel(long p0);
    native java.lang.String native_getTag(long p0);
    native int native_getTagSpaceId(long p0);
    native java.lang.String native_getTagSpace(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
